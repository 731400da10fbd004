/*
 * Finds, loads and checks the document models, which are stored as files in one folder for each
 * type under a common root. The loading functions go through lire_modele, except choisir_modele,
 * which reads the file picked in a dialog and applies the same type check. A model that passes is
 * given its file name in the property modele and handed to the caller; one of the wrong type is
 * freed and null comes back. The fixed root and the subfolder remembered for each type last as
 * long as the program runs.
 */
#include "documents/model_files.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "documents/drawing_primitives.h"
#include "entities/table_setup.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "platform/os.h"

#include <algorithm>
#include <map>
#include <vector>

namespace valdore {

namespace {

// An empty text means that no root was fixed, and racine_modeles then works it out at each call.
std::string& racine_fixee() {
  static std::string r;
  return r;
}

// Paths are written with "/" (a "\" of a stored name counts as one too).
std::string joindre(const std::string& a, const std::string& b) {
  // An empty side gives the other one back unchanged, so an optional subfolder can be passed
  // without a test.
  if (b.empty()) return a;
  if (a.empty()) return b;
  std::string r = a;
  if (r.back() != '/') r += '/';
  std::string c = b;
  std::replace(c.begin(), c.end(), '\\', '/');
  return r + c;
}

bool finit_par_txt(const std::string& nom) {
  // The length is tested first because the subtraction would wrap around for a name under four
  // characters.
  return nom.size() >= 4 && en_minuscules(nom.substr(nom.size() - 4)) == ".txt";
}

// Whether the value is a model object of that type (its type as text, any case).
bool modele_du_type(Alo* v, const std::string& type) {
  // The object test comes first, so the property is read only from an object.
  return est_objet(v) &&
         en_minuscules(AloToTexte(get_prop(v, StrToSym("type")))) == en_minuscules(type);
}

}  // namespace

std::string racine_modeles() {
  if (!racine_fixee().empty()) return racine_fixee();
  return joindre(dossier_ressources_table(0), mode_diapo() ? "diapomodels" : "models");
}

void fixer_racine_modeles(const std::string& racine) { racine_fixee() = racine; }

// The caller reads and changes the remembered subfolder through the reference, which stays valid
// when other types are added to the map. Types differing only in case share one entry.
std::string& sous_dossier_modele(const std::string& type) {
  static std::map<std::string, std::string> retenus;
  return retenus[en_minuscules(type)];
}

Alo* lire_modele(bool verifier, const std::string& type, const std::string& nom, int& resultat,
                 bool avec_message) {
  // resultat is 1 when nothing could be loaded, 2 when a value was loaded but is not a model of
  // this type, and 0 on success. Without the check it is 0 even for a null result, so such callers
  // must test the pointer.
  resultat = 1;
  const std::string t = en_minuscules(type);
  Alo* v = charger_fichier_alo(joindre(joindre(racine_modeles(), t), nom), !mode_diapo());
  if (v) resultat = 2;
  if (!verifier) {
    resultat = 0;
    return v;
  }
  if (modele_du_type(v, t)) {
    put_prop(v, StrToChaine(nom), StrToSym("modele"));
    resultat = 0;
    return v;
  }
  if (v) liberer(v);
  if (avec_message) information(texte("mauvais_modele"));
  return nullptr;
}

Alo* charger_modele(const std::string& type, const std::string& nom, bool avec_message,
                    int& resultat) {
  return lire_modele(true, type, nom, resultat, avec_message);
}

Alo* charger_fichier_modele(const std::string& dossier, const std::string& nom) {
  int resultat = 0;
  return lire_modele(false, dossier, nom, resultat, false);
}

Alo* choisir_modele(const std::string& type, std::string& sous_dossier) {
  const std::string dossier_type = joindre(racine_modeles(), type);
  const std::string depart = joindre(dossier_type, sous_dossier);
  // The folder is created beforehand so that the dialog has a place to open in.
  if (!creer_dossier(depart)) creer_repertoire(depart, false);
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  d.titre = texte_maj("charger_modele");
  d.dossier_initial = depart;
  const std::optional<std::string> choisi = choisir_nom_fichier(d);
  if (!choisi) return nullptr;
  std::string chemin = *choisi;
  std::replace(chemin.begin(), chemin.end(), '\\', '/');
  const size_t barre = chemin.rfind('/');
  const std::string dossier = barre == std::string::npos ? std::string() : chemin.substr(0, barre);
  const std::string fichier = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
  const std::string a = en_minuscules(dossier), b = en_minuscules(dossier_type);
  // The character after the common part must be a slash or the end: with the type folder
  // "models/pool", a file in "models/pools" shares the prefix but is outside it. The comparison
  // ignores case, while the subfolder keeps the case it was chosen with.
  if (a.compare(0, b.size(), b) == 0 && (a.size() == b.size() || a[b.size()] == '/'))
    sous_dossier = a.size() == b.size() ? std::string() : dossier.substr(b.size() + 1);
  else
    sous_dossier.clear();
  Alo* v = charger_fichier_alo(chemin, !mode_diapo());
  if (modele_du_type(v, type)) {
    put_prop(v, StrToChaine(fichier), StrToSym("modele"));
    return v;
  }
  if (v) liberer(v);
  information(texte("mauvais_modele"));
  return nullptr;
}

std::vector<std::string> fichiers_modeles(const std::string& type,
                                          const std::string& sous_dossier) {
  const std::string dossier = joindre(joindre(racine_modeles(), type), sous_dossier);
  std::vector<std::string> entrees;
  // Names carry their subfolder, so they can be passed on as they are; joindre turns the backslash
  // into a slash when loading.
  for (const std::string& f : lister_fichiers(dossier))
    if (finit_par_txt(f)) entrees.push_back(sous_dossier.empty() ? f : sous_dossier + "\\" + f);
  // Ascending in the value order of texts.
  std::stable_sort(entrees.begin(), entrees.end(), [](const std::string& x, const std::string& y) {
    // The two texts are built for this comparison alone and must be freed before returning.
    Alo* a = StrToChaine(x);
    Alo* b = StrToChaine(y);
    const bool r = a->inferieur(b);
    liberer(a);
    liberer(b);
    return r;
  });
  return entrees;
}

Alo* charger_modele_nomme(const std::string& nom, const std::string& type) {
  std::string n = nom;
  // Ampersands are removed before the name serves as a file name, so "&Final.txt" loads
  // "Final.txt".
  n.erase(std::remove(n.begin(), n.end(), '&'), n.end());
  int resultat = 0;
  return charger_modele(type, n, true, resultat);
}

}  // namespace valdore
