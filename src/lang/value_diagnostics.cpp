/*
 * Builds short texts of values for the console. AloToStrDiag starts a recursive writer that picks
 * a form by the value's kind and appends to one shared string, whose length tells the writer when
 * to stop. Lists and properties recurse, while objects show only identifying fields. The console
 * functions then pass these texts on, and a failure while printing becomes part of the text.
 */
#include "lang/value_diagnostics.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "lang/lists.h"
#include "lang/objects.h"

namespace valdore {

namespace {

constexpr const char* MASQUE = "***";

// Appends to out, stopping once the bound is passed (the caller cuts the text).
void ecrire(const Alo* v, const std::string& options, std::string& out, int profondeur);

// Strictly greater: a text of exactly 300 characters is complete, and the first one beyond makes
// AloToStrDiag cut.
bool plein(const std::string& out) { return out.size() > LONGUEUR_MAX_DIAG; }

void ecrire_propriete(const Propriete* p, const std::string& options, std::string& out,
                      int profondeur) {
  std::string cle = p->cle ? p->cle->nom : "()";
  out += "[" + cle + " ";
  if (cle_de_mot_de_passe(cle)) {
    out += MASQUE;
  } else {
    ecrire(p->valeur, options, out, profondeur + 1);
  }
  out += "]";
}

// Never calls ecrire on a value, so objects that refer to each other cannot loop.
void ecrire_objet(const Objet* o, const std::string& options, std::string& out) {
  // Only the identity of the record: its key and its name (or its class when it has none).
  out += "{";
  bool premier = true;
  bool autres = false;
  bool identifie = false;
  // A first pass is needed because classe may come before cle in property order.
  for (const Propriete* p = o->premiere; p; p = p->suivant) {
    if (p->cle == sym_cle() || p->cle == sym_nom()) identifie = true;
  }
  for (const Propriete* p = o->premiere; p; p = p->suivant) {
    bool garder =
        p->cle == sym_cle() || p->cle == sym_nom() || (!identifie && p->cle == sym_classe());
    if (!garder) {
      autres = true;
      continue;
    }
    if (!premier) out += " ";
    premier = false;
    std::string cle = p->cle->nom;
    out += "[" + cle + " ";
    // A key or a name is an atom; anything else there is shown by its kind only.
    const Alo* v = p->valeur;
    if (v && (v->genre() == Genre::objet || v->genre() == Genre::liste))
      out += v->genre() == Genre::objet ? "{...}" : "(...)";
    else
      out += AloToStrOpt(options, v);
    out += "]";
  }
  // With cle 12 and other properties this gives "{[cle 12] ...}"; with nothing kept, "{...}"
  // without the blank.
  if (autres) out += premier ? "..." : " ...";
  out += "}";
}

void ecrire(const Alo* v, const std::string& options, std::string& out, int profondeur) {
  if (plein(out)) return;
  if (!v) {
    out += "()";
    return;
  }
  switch (v->genre()) {
    case Genre::objet:
      ecrire_objet(static_cast<const Objet*>(v), options, out);
      return;
    case Genre::propriete:
      ecrire_propriete(static_cast<const Propriete*>(v), options, out, profondeur);
      return;
    case Genre::liste: {
      // Bounds nesting: depths 0 to 20 print, deeper lists are abbreviated. Length is bounded by
      // the plein test in the loop, as each further element adds at least a blank.
      if (profondeur > 20) {
        out += "(...)";
        return;
      }
      out += "(";
      bool premier = true;
      for (const Liste* c = static_cast<const Liste*>(v); c; c = c->suivant) {
        if (plein(out)) return;
        if (!premier) out += " ";
        premier = false;
        ecrire(c->element, options, out, profondeur + 1);
      }
      out += ")";
      return;
    }
    default:
      out += AloToStrOpt(options, v);
      return;
  }
}

}  // namespace

bool cle_de_mot_de_passe(const std::string& nom_cle) {
  // Matches anywhere in the lower-cased name, so "MdpAdmin" counts; new fragments must be lower
  // case.
  std::string k = minuscules(nom_cle);
  return k.find("pass") != std::string::npos || k.find("mdp") != std::string::npos ||
         k.find("mot_de_passe") != std::string::npos || k.find("secret") != std::string::npos;
}

std::string AloToStrDiag(const Alo* v, const std::string& options) {
  std::string out;
  try {
    ecrire(v, options, out, 0);
  } catch (...) {
    // What was written before the failure stays in front of this message.
    out += "cannot display argument";
  }
  if (out.size() > LONGUEUR_MAX_DIAG) out = out.substr(0, LONGUEUR_MAX_DIAG) + "...";
  return out;
}

void console_ecrire(const std::string& options, const std::string& texte, const Alo* valeur) {
  if (!valeur) {
    console_ecrire(options, texte);
    return;
  }
  std::string t = texte;
  // The right side is built before t grows, so after a failure t still holds just texte.
  try {
    t += " : " + AloToStrDiag(valeur, options);
  } catch (const std::exception& e) {
    t += std::string(" : <") + e.what() + ">";
  }
  console_ecrire(options, t);
}

void console_liste(Alo* liste) {
  std::vector<std::string> lignes;
  try {
    // consp ends the walk at nil or at a tail that is not a list; lines gathered before a failure
    // are still sent.
    for (Alo* l = liste; consp(l); l = cdr(l)) lignes.push_back(AloToStrDiag(car(l)));
  } catch (const std::exception& e) {
    lignes.push_back(std::string("<") + e.what() + ">");
  }
  console_lignes(lignes);
}

}  // namespace valdore
