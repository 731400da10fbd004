/*
 * Turns values into text that the reader can take back and writes it to files. A value passes
 * through texte_lisible, which puts blanks for control characters, then texte_alo_coupe, which
 * wraps it, and the result goes to a FichierTexte. Callers either hand over a whole value or list
 * of lines, or open with ouvrir_ecriture, write, and finish with fermer_ecr, since closing
 * completes a safe write. The selective object printers append to a string instead. The state kept
 * between calls is the installed file describer.
 */
#include "lang/value_printer.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"

namespace valdore {

namespace {

// The readable text of a value on one line: control characters become blanks.
std::string texte_lisible(const Alo* v) {
  std::string t = AloToStrOpt("R", v);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return t;
}

// The same text appended to the line, with no text of its own: the blanks at either end of
// the value's text trimmed as AloToStrOpt trims them, then its control characters made blanks.
void ajouter_lisible(std::string& ligne, const Alo* v) {
  static const std::string lisible = "R";
  if (!v) {
    ligne += "()";
    return;
  }
  const size_t debut = ligne.size();
  v->ajouter_texte(ligne, lisible);
  if (alphabet_latin()) {
    // The search covers the whole line, so for a value made of blanks it stops before debut, or
    // finds nothing; the line then goes back to its earlier length.
    const size_t fin = ligne.find_last_not_of(' ');
    if (fin == std::string::npos || fin < debut) {
      ligne.resize(debut);
    } else {
      ligne.resize(fin + 1);
      const size_t premier = ligne.find_first_not_of(' ', debut);
      // With " nom " already in the line, debut is 5; appending "  x " gives fin 7 and premier 7,
      // so two characters are erased and " nom x" remains.
      ligne.erase(debut, premier - debut);
    }
  }
  // Done after the trim: a line feed at the end of the value is not trimmed and ends up as a
  // blank.
  for (size_t i = debut; i < ligne.size(); ++i)
    if (static_cast<unsigned char>(ligne[i]) < 32) ligne[i] = ' ';
}

}  // namespace

void texte_alo_coupe(const Alo* v, std::string& sortie) {
  std::string t = texte_lisible(v);
  const bool blanc_devant = !t.empty() && t[0] == ' ';
  size_t d = t.find_first_not_of(' ');
  size_t f = t.find_last_not_of(' ');
  t = d == std::string::npos ? std::string() : t.substr(d, f - d + 1);
  if (blanc_devant) t.insert(0, 1, ' ');
  // "12" becomes " 12  ", and a text of blanks alone, reduced to one blank above, becomes four.
  if (t.size() < 4) t = " " + t + "  ";

  // One walk over the text: a line is cut at the first blank outside a text at column 81
  // or beyond (counted from the start of the line); that blank begins the next line.
  sortie.reserve(sortie.size() + t.size() + t.size() / 40);
  size_t debut_ligne = 0;
  bool dans_texte = false;
  const size_t n = t.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = t[i];
    if (c == '"') {
      // A doubled quote inside a text stands for one quote character, as lire_texte reads it, so
      // both are passed and the text stays open.
      if (dans_texte && i + 1 < n && t[i + 1] == '"') {
        ++i;
        continue;
      }
      dans_texte = !dans_texte;
    } else if (c == ' ' && !dans_texte && i - debut_ligne + 1 >= 81) {
      sortie.append(t, debut_ligne, i - debut_ligne);
      sortie += FIN_LIGNE;
      debut_ligne = i;
    }
  }
  sortie.append(t, debut_ligne, n - debut_ligne);
}

void ecrire_alo(const Alo* v, bool /*brouiller*/, FichierTexte& f, int& /*position_cle*/) {
  std::string t;
  texte_alo_coupe(v, t);
  f.ecrire(t);
}

void ecrire_alo_ln(const Alo* v, bool brouiller, FichierTexte& f, int& position_cle) {
  ecrire_alo(v, brouiller, f, position_cle);
  f.ecrire(FIN_LIGNE);
}

bool ecrire_fichier_alo(bool actif, const std::string& nom_fichier, const Alo* v, bool brouiller) {
  if (!actif) return true;
  try {
    FichierTexte f;
    ouvrir_ecriture_fichier(f, nom_fichier);
    int position = 1;
    ecrire_alo_ln(v, brouiller, f, position);
    // The result of the close decides success, because the safe write is completed there.
    return fermer_fichier(f, nom_fichier);
  } catch (...) {
    return false;
  }
}

bool ouvrir_ecriture(bool actif, const std::string& nom_fichier, bool /*brouiller*/,
                     int& position_cle, FichierTexte& f, ModeEcriture mode) {
  // False also means "not enabled" here, unlike ecrire_fichier_alo, which answers true; the caller
  // must not write or close after false.
  if (!actif) return false;
  try {
    ouvrir_ecriture_fichier(f, nom_fichier, mode);
    position_cle = 1;
    return true;
  } catch (...) {
    return false;
  }
}

bool fermer_ecr(FichierTexte& f) { return fermer_fichier(f, "procedure fermer_ecr"); }

std::string coder_si_besoin(const std::string& ligne, bool /*brouiller*/, int& /*position*/) {
  return ligne;
}

bool ecrire_lignes(const std::vector<std::string>& lignes, const std::string& nom_fichier,
                   ModeEcriture mode) {
  try {
    FichierTexte f;
    ouvrir_ecriture_fichier(f, nom_fichier, mode);
    for (const std::string& l : lignes) f.ecrire_ligne(l);
    return fermer_fichier(f, nom_fichier);
  } catch (...) {
    return false;
  }
}

void ecrire_symbole(Alo* tete, Alo* nom, bool /*brouiller*/, int& /*position_cle*/,
                    FichierTexte& f) {
  if (est_symbole(nom)) {
    f.ecrire_ligne("(" + texte_lisible(tete) + " " + texte_lisible(nom));
    Alo* o = val_symbole(nom);
    if (est_objet(o)) {
      // One line built at a time in the same text (a main file holds thousands of them).
      std::string ligne;
      for (Propriete* p = static_cast<Objet*>(o)->premiere; p; p = p->suivant) {
        // Leaving out an empty property loses nothing on reading back, as lire_propriete sets
        // nothing for a nil value.
        if (!p->valeur || est_ovni(p->valeur)) continue;
        ligne.assign(1, ' ');
        ajouter_lisible(ligne, p->cle);
        ligne += ' ';
        ajouter_lisible(ligne, p->valeur);
        f.ecrire_ligne(ligne);
      }
    }
  }
  f.ecrire_ligne(")  ");
  f.ecrire_ligne("");
}

void objet_texte_selectif(const std::string& options, Alo* objet, Alo* selection,
                          std::string& texte, int& /*position_cle*/, bool /*brouiller*/,
                          int disposition) {
  if (!est_objet(objet)) return;
  // Without the symbol tous, the selection is searched as a list of keys.
  const bool tous = est_symbole(selection) && static_cast<Symbole*>(selection)->nom == "tous";
  texte += "{";
  bool premiere = true;
  for (Propriete* p = static_cast<Objet*>(objet)->premiere; p; p = p->suivant) {
    if (!p->valeur || est_ovni(p->valeur)) continue;
    if (!tous && !memq(p->cle, selection)) continue;
    if (!premiere) texte += " ";
    texte += p->en_texte(options);
    // The separating blank comes after this line end, so with layout 2 two properties give "{[a
    // 1]", " [b 2]" and "} " on three lines.
    if (disposition == 2) texte += "\r\n";
    premiere = false;
  }
  texte += "} ";
  if (disposition > 0) texte += "\r\n";
}

void objet_texte_crochet(Alo* valeur_cle, const std::string& options, Alo* objet,
                         std::string& texte, int& position_cle, bool brouiller, int disposition,
                         Alo* selection) {
  texte += "[" + AloToTexte(valeur_cle) + " ";
  // Adds nothing when objet is not an object, which leaves "[key ] ".
  objet_texte_selectif(options, objet, selection, texte, position_cle, brouiller, disposition);
  texte += "] ";
}

namespace {
std::function<std::string(const std::string&)>& descripteur_fichiers() {
  // Built at the first call, so a describer can be installed while other static objects are still
  // being initialised.
  static std::function<std::string(const std::string&)> f;
  return f;
}
}  // namespace

void installer_description_fichiers(std::function<std::string(const std::string&)> descripteur) {
  // Must come before the move, which leaves descripteur in an unspecified state.
  noter_couture("installer_description_fichiers", static_cast<bool>(descripteur));
  descripteur_fichiers() = std::move(descripteur);
}

std::function<std::string(const std::string&)> description_fichiers_installee() {
  return descripteur_fichiers();
}

std::string description_fichier(const std::string& nom_fichier) {
  try {
    // Calling an empty std::function throws, so the test keeps a missing describer from being
    // logged as an error.
    return descripteur_fichiers() ? descripteur_fichiers()(nom_fichier) : std::string();
  } catch (const std::exception& e) {
    console(std::string("ERROR description_fichier: ") + e.what());
    return "";
  }
}

int somme_octets_2048(const std::string& texte) {
  unsigned long s = 0;
  // Bytes are taken as unsigned, so those above 127 add 128 to 255. Nine bytes of 255 sum to 2295
  // and give 247; wrapping of the sum would not change the result, since 2048 divides the range of
  // unsigned long.
  for (unsigned char c : texte) s += c;
  return static_cast<int>(s % 2048);
}

}  // namespace valdore
