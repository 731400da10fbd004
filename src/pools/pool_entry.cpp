#include "pools/pool_entry.h"

#include "base/seams.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "competition/current_competition.h"
#include "pools/formula.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"

namespace valdore {

namespace {

Symbole* cle(const char* n) { return StrToSym(n); }

// The word of the key: the text of key + "%" when the language has one, else of the key;
// empty when the language has neither.
std::string mot_de(const std::string& k) {
  for (const std::string& c : {k + "%", k}) {
    const std::string brut = texte_brut(c);
    if (!brut.empty() && brut.front() == '?' && brut.back() == '?') continue;
    const std::string t = texte(c);
    if (!t.empty()) return t;
  }
  return std::string();
}

bool lettre_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char maj_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter of a word: its first letter when free, else its next free letter, else the
// first free letter of the alphabet; the letter is then taken.
char prendre_lettre(const std::string& mot, char repli, std::string& prises) {
  std::string lettres;
  for (char c : mot)
    if (lettre_ascii(c)) lettres += maj_ascii(c);
  if (lettres.empty()) lettres = std::string(1, maj_ascii(repli));
  char choisie = 0;
  for (char c : lettres)
    if (prises.find(c) == std::string::npos) {
      choisie = c;
      break;
    }
  for (char c = 'A'; !choisie && c <= 'Z'; ++c)
    if (prises.find(c) == std::string::npos) choisie = c;
  if (!choisie) choisie = lettres.front();
  prises += choisie;
  return choisie;
}

}  // namespace

LettresGrille lettres_de_mots(const std::string& victoire, const std::string& defaite, const std::string& abandon,
                              const std::string& exclusion, const std::string& forfait) {
  LettresGrille l;
  std::string prises = "W";  // the victory with a typed score
  l.victoire = prendre_lettre(victoire, 'v', prises);
  l.defaite = prendre_lettre(defaite, 'd', prises);
  l.abandon = prendre_lettre(abandon, 'a', prises);
  l.exclusion = prendre_lettre(exclusion, 'e', prises);
  l.forfait = prendre_lettre(forfait, 'f', prises);
  return l;
}

LettresGrille lettres_grille() {
  return lettres_de_mots(mot_de("victoire"), mot_de("defaite"), mot_de("abandon"), mot_de("exclusion"),
                         mot_de("forfait"));
}

char touche_saisie(char touche) {
  static const std::string rangee = "\xE0&\xE9\"'(-\xE8_\xE7";
  const size_t i = rangee.find(touche);
  if (touche != 0 && i != std::string::npos) return static_cast<char>('0' + i);
  return maj_ascii(touche);
}

std::string texte_cellule(Alo* cellule, const LettresGrille& l) {
  Alo* s = car(cellule);
  Alo* score = nieme(cellule, 1);
  const std::string touches = score ? AloToTexte(score) : std::string();
  if (s == cle("***")) return "***";
  if (s == cle("c")) return "#" + touches;
  if (s == cle("d")) return touches;
  if (s == cle("w")) return std::string(1, l.victoire) + touches;
  if (s == cle("v")) return std::string(1, l.victoire);
  if (s == cle("a")) return std::string(1, l.abandon);
  if (s == cle("z")) return std::string(1, l.exclusion);
  if (s == cle("f")) return std::string(1, l.forfait);
  if (s == cle("xx")) return "X";
  return std::string();
}

void adapter_touches_tour(int tour, int n) {
  Alo* objet_tour = tour_de_poules_no(tour);
  for (int p = 1; p <= nb_poules_tour(tour); ++p) {
    Alo* poule = get_poule(tour, p, "modif_ntouches");
    if (!poule) continue;
    for (Alo* r = grille_poule(poule); consp(r); r = cdr(r))
      for (Alo* c = car(r); consp(c); c = cdr(c)) {
        Alo* cellule = car(c);
        if (!consp(cellule)) continue;
        Alo* s = car(cellule);
        Alo* score = nieme(cellule, 1);
        const bool trop = score && score->genre() == Genre::entier && EntToInt(score) > n;
        if (s != cle("v") && !trop) continue;
        if (s == cle("w")) set_nieme_so(cellule, 0, cle("v"));
        Alo* l = cellule;
        mettre_nieme(l, 1, IntToEnt(n));
      }
    calcule_poule(poule, objet_tour, true);
  }
  marquer_modifiee();
}

// ---- seams ----

namespace {
OuvertureSaisiePoule& ouverture_poule() {
  static OuvertureSaisiePoule o;
  return o;
}
ChoixMatchPoule& choix_installe() {
  static ChoixMatchPoule c;
  return c;
}
}  // namespace

void ouvrir_saisie_poule(bool resultats, int tour, int poule) {
  if (ouverture_poule()) ouverture_poule()(resultats, tour, poule);
}
void installer_ouverture_saisie_poule(OuvertureSaisiePoule o) {
  noter_couture("installer_ouverture_saisie_poule", static_cast<bool>(o));
  ouverture_poule() = std::move(o);
}

BoutChoisi choisir_match_poule(const std::string& libelle, Alo* poule, int tour) {
  return choix_installe().donne ? choix_installe().donne(libelle, poule, tour) : BoutChoisi{};
}
BoutChoisi choisir_match_poule_libre(const std::string& libelle, int tour) {
  return choix_installe().libre ? choix_installe().libre(libelle, tour) : BoutChoisi{};
}
void installer_choix_match_poule(ChoixMatchPoule c) {
  noter_couture("installer_choix_match_poule", c.donne || c.libre,
                membres_vides({{"donne", static_cast<bool>(c.donne)}, {"libre", static_cast<bool>(c.libre)}}));
  choix_installe() = std::move(c);
}

}  // namespace valdore
