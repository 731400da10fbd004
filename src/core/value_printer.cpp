/*
 * Prints values as text and writes them to files, either as one wrapped value, as a symbol with
 * the properties of its object, or as a selection of properties added to a string. Values written
 * to a file first lose their control characters, so that line ends come only from the layout here.
 * The functions that open or write a whole file turn exceptions into a false result. The end of
 * the file makes readable titles from file names and computes a small byte sum.
 */
#include "core/value_printer.h"

#include "core/code_page.h"
#include "core/lists.h"
#include "core/messages.h"
#include "core/objects.h"
#include "core/text_helpers.h"
#include "core/texts.h"
#include "pools/pool_services.h"

namespace valdore {

namespace {

// The readable text of a value on one line: control characters become blanks.
std::string texte_lisible(const Alo* v) {
  std::string t = AloToStrOpt("R", v);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return t;
}

std::string capitaliser(std::string t) {
  if (!t.empty()) t[0] = majuscule_car(t[0]);
  return t;
}

// A text argument of a message, freed after use when texts are not interned.
class ArgumentTexte {
 public:
  // Holds the text value for as long as the message needs it; copying is forbidden because two
  // holders would free the same value twice.
  explicit ArgumentTexte(const std::string& t) : v_(StrToChaine(t)) {}
  ~ArgumentTexte() { liberer(v_); }
  ArgumentTexte(const ArgumentTexte&) = delete;
  ArgumentTexte& operator=(const ArgumentTexte&) = delete;
  Alo* valeur() const { return v_; }

 private:
  Alo* v_;
};

bool commence(const std::string& t, const char* debut) { return t.rfind(debut, 0) == 0; }

}  // namespace

// Appends to sortie without clearing it. Outer blanks are trimmed, except that one leading blank
// is kept if there was any: "   abc " gives " abc".
void texte_alo_coupe(const Alo* v, std::string& sortie) {
  std::string t = texte_lisible(v);
  const bool blanc_devant = !t.empty() && t[0] == ' ';
  size_t d = t.find_first_not_of(' ');
  size_t f = t.find_last_not_of(' ');
  t = d == std::string::npos ? std::string() : t.substr(d, f - d + 1);
  if (blanc_devant) t.insert(0, 1, ' ');
  // Pads very short texts, so "12" becomes " 12  " and an empty text becomes three blanks.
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
      // A doubled quote inside a text is a quote character, not its end; skipping both keeps
      // dans_texte true.
      if (dans_texte && i + 1 < n && t[i + 1] == '"') {
        ++i;
        continue;
      }
      dans_texte = !dans_texte;
    } else if (c == ' ' && !dans_texte && i - debut_ligne + 1 >= 81) {
      // With the line starting at 0, a blank at index 80 is column 81: 80 characters are written
      // and the blank becomes column 1 of the next line. A long quoted text is never split, so a
      // line may run well past 81.
      sortie.append(t, debut_ligne, i - debut_ligne);
      sortie += FIN_LIGNE;
      debut_ligne = i;
    }
  }
  // The rest after the last cut, or the whole text when nothing was cut.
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

bool ecrire_fichier_alo(bool actif, const std::string& nom_fichier, const Alo* v,
                        bool brouiller) {
  // Nothing to write counts as success here, whereas ouvrir_ecriture answers false when inactive,
  // since its caller then has no open file to write to.
  if (!actif) return true;
  try {
    FichierTexte f;
    ouvrir_ecriture_fichier(f, nom_fichier);
    int position = 1;
    ecrire_alo_ln(v, brouiller, f, position);
    // The result of closing is passed on, so a failure reported there also makes the write fail.
    return fermer_fichier(f, nom_fichier);
  } catch (...) {
    return false;
  }
}

bool ouvrir_ecriture(bool actif, const std::string& nom_fichier, bool /*brouiller*/,
                     int& position_cle, FichierTexte& f) {
  if (!actif) return false;
  try {
    ouvrir_ecriture_fichier(f, nom_fichier);
    position_cle = 1;
    return true;
  } catch (...) {
    return false;
  }
}

// No file name is known at this point, so a fixed label takes its place.
bool fermer_ecr(FichierTexte& f) { return fermer_fichier(f, "procedure fermer_ecr"); }

std::string coder_si_besoin(const std::string& ligne, bool /*brouiller*/, int& /*position*/) {
  return ligne;
}

bool ecrire_lignes(const std::vector<std::string>& lignes, const std::string& nom_fichier) {
  try {
    FichierTexte f;
    ouvrir_ecriture_fichier(f, nom_fichier);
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
      for (Propriete* p = static_cast<Objet*>(o)->premiere; p; p = p->suivant) {
        // Properties that are nil or wrap a foreign object such as a window are left out.
        if (!p->valeur || est_ovni(p->valeur)) continue;
        f.ecrire_ligne(" " + texte_lisible(p->cle) + " " + texte_lisible(p->valeur));
      }
    }
  }
  f.ecrire_ligne(")  ");
  f.ecrire_ligne("");
}

// Takes the properties in the object's own order, not that of the selection. With disposition 0
// all stays on one line, 1 adds a line end after the closing brace, and 2 also adds one after each
// property.
void objet_texte_selectif(const std::string& options, Alo* objet, Alo* selection,
                          std::string& texte, int& /*position_cle*/, bool /*brouiller*/,
                          int disposition) {
  if (!est_objet(objet)) return;
  // The symbol tous selects everything; otherwise selection is searched as a list of keys.
  const bool tous = est_symbole(selection) && static_cast<Symbole*>(selection)->nom == "tous";
  texte += "{";
  bool premiere = true;
  for (Propriete* p = static_cast<Objet*>(objet)->premiere; p; p = p->suivant) {
    if (!p->valeur || est_ovni(p->valeur)) continue;
    if (!tous && !memq(p->cle, selection)) continue;
    // The separator depends on what was printed, not on the position, so skipped properties leave
    // no extra blanks. With disposition 2 it begins the next line.
    if (!premiere) texte += " ";
    texte += p->en_texte(options);
    if (disposition == 2) texte += "\r\n";
    premiere = false;
  }
  texte += "} ";
  if (disposition > 0) texte += "\r\n";
}

// Wraps the same text as "[key {...} ] "; a value that is not an object leaves only the key
// between the brackets.
void objet_texte_crochet(Alo* valeur_cle, const std::string& options, Alo* objet,
                         std::string& texte, int& position_cle, bool brouiller,
                         int disposition, Alo* selection) {
  texte += "[" + AloToTexte(valeur_cle) + " ";
  objet_texte_selectif(options, objet, selection, texte, position_cle, brouiller, disposition);
  texte += "] ";
}

std::string description_fichier(const std::string& nom_fichier) {
  const std::string nom = nom_de_fichier(nom_fichier);
  try {
    if (commence(nom, "pouleT")) {
      // Positions count from 1. In "pouleT2P3.txt" the round 2 is read at 7, the P is found at 8
      // and the pool 3 is read at 9.
      int pos = 7;
      const int tour = entier_de_texte_pos(nom, pos);
      if (pos <= static_cast<int>(nom.size()) && nom[static_cast<size_t>(pos - 1)] == 'P') {
        ++pos;
        const int poule = entier_de_texte_pos(nom, pos);
        return capitaliser(message("poule_no", IntToEnt(poule)) + " - " +
                           message("tour_no", IntToEnt(tour)));
      }
      return "";
    }
    if (commence(nom, "claspou_init_")) {
      const ArgumentTexte tour(message("tour_no", IntToEnt(entier_de_texte(nom, 14))));
      return capitaliser(message("clas_init_du", tour.valeur()));
    }
    if (commence(nom, "claspou_fin_")) {
      const ArgumentTexte tour(message("tour_no", IntToEnt(entier_de_texte(nom, 13))));
      return capitaliser(message("clas_du", tour.valeur()));
    }
    if (commence(nom, "clas_fin_poules")) return capitaliser(texte("classement_apres_pou"));
    if (commence(nom, "tableau")) {
      // The part between "tableau" and the first point names the table: "tableauA32.txt" gives
      // A32.
      const size_t point = nom.find('.', 7);
      if (point == std::string::npos) return "";
      return services_poules().nom_phase_tableau(StrToSym(nom.substr(7, point - 7)));
    }
    if (commence(nom, "clastab_initial")) return capitaliser(texte("clas_init_des_tab"));
  } catch (...) {
  }
  // An unknown name and an exception raised on the way both end here with an empty title.
  return "";
}

// The result lies between 0 and 2047 and ignores the order of the bytes: "AB" and "BA" both give
// 65 + 66 = 131.
int somme_octets_2048(const std::string& texte) {
  unsigned long s = 0;
  for (unsigned char c : texte) s += c;
  return static_cast<int>(s % 2048);
}

}  // namespace valdore
