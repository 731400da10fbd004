/*
 * Turns translated words and typed keys into the letters and digits of pool results, shows a
 * stored cell as text, and edits or publishes the grids. A cell is a list with a symbol first and
 * a score second, and rendering, capping to a new touch count, live records and the clearing of
 * team details all read that pair. A bout is two mirrored cells, row i column j and row j column
 * i. Two function holders link the model to the entry grid and the bout choice; while they are
 * empty, calls do nothing or return a default BoutChoisi.
 */
#include "pools/pool_entry.h"

#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "services/web_services.h"

#include <algorithm>

namespace valdore {

namespace {

// The word of the key: the text of key + "%" when the language has one, else of the key;
// empty when the language has neither.
std::string mot_de(const std::string& k) {
  for (const std::string& c : {k + "%", k}) {
    const std::string brut = texte_brut(c);
    // A raw text enclosed in question marks counts as missing, so the next key is tried. The
    // emptiness test comes first because front and back need at least one character.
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
  // Only ASCII letters can be candidates, so accented bytes of a code-page word are skipped; a
  // word without any falls back to repli.
  for (char c : mot)
    if (lettre_ascii(c)) lettres += maj_ascii(c);
  if (lettres.empty()) lettres = std::string(1, maj_ascii(repli));
  char choisie = 0;
  for (char c : lettres)
    if (prises.find(c) == std::string::npos) {
      choisie = c;
      break;
    }
  // Reached with choisie still 0 only when every letter of the word is taken; the loop condition
  // stops at the first free letter.
  for (char c = 'A'; !choisie && c <= 'Z'; ++c)
    if (prises.find(c) == std::string::npos) choisie = c;
  if (!choisie) choisie = lettres.front();
  prises += choisie;
  return choisie;
}

}  // namespace

LettresGrille lettres_de_mots(const std::string& victoire, const std::string& defaite,
                              const std::string& abandon, const std::string& exclusion,
                              const std::string& forfait) {
  LettresGrille l;
  // The order of the calls below sets the priority, since each adds its letter to prises. With
  // "Win", "Defeat" and "Drop" as the first three words, W is reserved so victory gets I, defeat
  // gets D and abandon gets R.
  std::string prises = "W";  // the victory with a typed score
  l.victoire = prendre_lettre(victoire, 'v', prises);
  l.defaite = prendre_lettre(defaite, 'd', prises);
  l.abandon = prendre_lettre(abandon, 'a', prises);
  l.exclusion = prendre_lettre(exclusion, 'e', prises);
  l.forfait = prendre_lettre(forfait, 'f', prises);
  return l;
}

LettresGrille lettres_grille() {
  return lettres_de_mots(mot_de("victoire"), mot_de("defaite"), mot_de("abandon"),
                         mot_de("exclusion"), mot_de("forfait"));
}

char touche_saisie(char touche) {
  // The position in this string is the digit, so the order must not change: & is at 1 and gives
  // '1', - is at 6 and gives '6'. The accented keys are single code-page bytes, not UTF-8
  // sequences.
  static const std::string rangee = "\xE0&\xE9\"'(-\xE8_\xE7";
  const size_t i = rangee.find(touche);
  if (touche != 0 && i != std::string::npos) return static_cast<char>('0' + i);
  return maj_ascii(touche);
}

std::string texte_cellule(Alo* cellule, const LettresGrille& l) {
  // Interned once: a page or a sheet asks for every cell of every pool.
  static Symbole *const etoiles = sym("***"), *const c = sym("c"), *const d = sym("d"),
                        *const w = sym("w"), *const v = sym("v"), *const a = sym("a"),
                        *const z = sym("z"), *const f = sym("f"), *const xx = sym("xx");
  // With V as the victory letter, (w 4) gives "V4", (c 3) gives "#3" and (d 2) gives "2". A nil or
  // unknown symbol gives an empty text.
  Alo* s = car(cellule);
  auto touches = [&] {
    Alo* score = nieme(cellule, 1);
    return score ? AloToTexte(score) : std::string();
  };
  if (s == etoiles) return "***";
  if (s == c) return "#" + touches();
  if (s == d) return touches();
  if (s == w) return std::string(1, l.victoire) + touches();
  if (s == v) return std::string(1, l.victoire);
  if (s == a) return std::string(1, l.abandon);
  if (s == z) return std::string(1, l.exclusion);
  if (s == f) return std::string(1, l.forfait);
  if (s == xx) return "X";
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
        // The kind is checked before EntToInt, so a score that is absent or not an integer never
        // counts as too high.
        const bool trop = score && score->genre() == Genre::entier && EntToInt(score) > n;
        if (s != sym("v") && !trop) continue;
        // With n = 4, (v) becomes (v 4), (w 5) becomes (v 4) and (d 5) becomes (d 4), while (w 3)
        // was already skipped and keeps its typed score.
        if (s == sym("w")) set_nieme_so(cellule, 0, sym("v"));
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
  // A local static is built on first use, so the holder is ready even when another file's static
  // initialiser reaches it first.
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
  // Noted before the move, because a moved-from std::function has an unspecified state.
  noter_couture("installer_ouverture_saisie_poule", static_cast<bool>(o));
  ouverture_poule() = std::move(o);
}

[[maybe_unused]] const bool instantane_ouverture_saisie_poule = enregistrer_instantane_couture(
    "installer_ouverture_saisie_poule", instantane_stockage(&ouverture_poule));

BoutChoisi choisir_match_poule(const std::string& libelle, Alo* poule, int tour) {
  return choix_installe().donne ? choix_installe().donne(libelle, poule, tour) : BoutChoisi{};
}
BoutChoisi choisir_match_poule_libre(const std::string& libelle, int tour) {
  return choix_installe().libre ? choix_installe().libre(libelle, tour) : BoutChoisi{};
}
void installer_choix_match_poule(ChoixMatchPoule c) {
  noter_couture("installer_choix_match_poule", c.donne || c.libre,
                membres_vides({{"donne", static_cast<bool>(c.donne)},
                               {"libre", static_cast<bool>(c.libre)}}));
  choix_installe() = std::move(c);
}

[[maybe_unused]] const bool instantane_choix_match_poule = enregistrer_instantane_couture(
    "installer_choix_match_poule", instantane_stockage(&choix_installe));

// ---- live records and team details ----

namespace {

// The status word of a cell's symbol (abandon, exclusion, forfait), or nil.
Alo* statut_de_cellule(Alo* cellule) {
  // Victories, defeats and pending cells have no status and fall through to nil.
  Alo* k = car(cellule);
  if (k == sym("a")) return sym("abandon");
  if (k == sym("z")) return sym("exclusion");
  if (k == sym("f")) return sym("forfait");
  return nullptr;
}

bool victoire(Alo* cellule) { return car(cellule) == sym("v") || car(cellule) == sym("w"); }

}  // namespace

// Places count from 1 while the lists count from 0, hence the i - 1 and j - 1. In pool 3, places 2
// and 5 give bout number 352 in either order, but swapping i and j swaps the two fencers in the
// record. Nothing is sent when a fencer or a cell is missing.
void maj_match_depuis_grille(Alo* poule, int numero, int i, int j) {
  Alo* tireurs = get_prop(poule, sym("les_tir_feuille"));
  Alo* a = nieme(tireurs, i - 1);
  Alo* b = nieme(tireurs, j - 1);
  Alo* ca = cellule_poule(poule, i - 1, j - 1);
  Alo* cb = cellule_poule(poule, j - 1, i - 1);
  if (!a || !b || !ca || !cb) return;
  Alo* e = creer_objet();
  // This reference keeps the record alive through the sending and is given back by dereferencer at
  // the end.
  incr_compte(e);
  put_prop(e, IntToEnt(numero), sym("poule"));
  // The bout's number: pool x 100 + the higher place x 10 + the lower one.
  put_prop(e, IntToEnt(numero * 100 + std::max(i, j) * 10 + std::min(i, j)), sym("numero"));
  put_prop(e, get_prop(poule, sym("piste_no")), sym("piste"));
  put_prop(e, a, sym("tireur1"));
  put_prop(e, b, sym("tireur2"));
  put_prop(e, nieme(ca, 1), sym("resultat1"));
  put_prop(e, nieme(cb, 1), sym("resultat2"));
  put_prop(e, statut_de_cellule(ca), sym("statut1"));
  put_prop(e, statut_de_cellule(cb), sym("statut2"));
  // The winner stays nil when neither cell holds v or w, as in a bout still to be fenced.
  put_prop(e, victoire(ca) ? a : victoire(cb) ? b : nullptr, sym("vainqueur"));
  services_web().envoyer_match_live(e);
  dereferencer(e);
}

void envoyer_matchs_live_poule(Alo* poule, int numero) {
  const int n = longueur(get_prop(poule, sym("les_tir_feuille")));
  // Starting j at i + 1 sends each pair once: 6 fencers make 15 records.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) maj_match_depuis_grille(poule, numero, i, j);
}

void nettoyer_rencontres_vides(Alo* poule) {
  Alo* plus = get_prop(poule, sym("grille_plus"));
  if (!consp(plus)) return;
  const int n = longueur(get_prop(poule, sym("les_tir_feuille")));
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      Alo* ca = cellule_poule(poule, i, j);
      Alo* cb = cellule_poule(poule, j, i);
      // Both cells must exist and be blank; a lone symbol or score on either side keeps the
      // detail.
      const bool vides = ca && cb && !car(ca) && !nieme(ca, 1) && !car(cb) && !nieme(cb, 1);
      if (!vides) continue;
      // The detail may sit on either side of the diagonal, so both places are looked at.
      for (Alo* r : {nieme(nieme(plus, i), j), nieme(nieme(plus, j), i)})
        if (est_objet(r) && get_prop(r, sym("scores"))) put_prop(r, nullptr, sym("scores"));
    }
}

}  // namespace valdore
