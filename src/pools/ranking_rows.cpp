/*
 * Decides which of two ranking rows stands first, sorts a ranking with that rule and writes the
 * resulting ranks back into the rows. Rows are lists, so each is first read into a flat snapshot,
 * and both the ordering test and the tie test work on snapshots. The status predicates feed the
 * snapshot's withdrawn flag, while the status order letters settle rows whose statuses differ.
 * Numbering compares each row only with the last one numbered, so the list must already be sorted
 * with the same option.
 */
#include "pools/ranking_rows.h"

#include "entities/competitor_status.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <array>
#include <cstring>
#include <vector>

namespace valdore {

namespace {

// Looked up once and kept: options and statuses are compared with these symbols by pointer, for
// each pair of rows.
Symbole* s_rang_poule() {
  static Symbole* s = StrToSym("rangPoule");
  return s;
}
Symbole* s_niveaux() {
  static Symbole* s = StrToSym("SrangPoulesNiveaux");
  return s;
}
Symbole* s_x() {
  static Symbole* s = StrToSym("x");
  return s;
}

// The name of a status given as a symbol (empty for anything else).
const std::string& nom_statut(const Alo* statut) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string vide;
  return est_symbole(statut) ? static_cast<const Symbole*>(statut)->nom : vide;
}

// The quick test checks only the first letters of lettre and mot, so groupe must begin like one of
// them. For an exclusion these are z and e: a plain e passes the quick test and is then refused by
// the full comparisons.
bool un_de(const Alo* statut, const char* lettre, const char* mot, const char* groupe) {
  const std::string& n = nom_statut(statut);
  // Most statuses are q or e: the first letter settles them (the comparator asks this of
  // every pair of rows).
  if (n.empty() || (n[0] != lettre[0] && n[0] != mot[0])) return false;
  return n == lettre || n == mot || n == groupe;
}

Alo* col(Alo* ligne, int n) { return nieme(ligne, n); }

// The cells of a ranking row read in one walk, so that comparing or numbering rows does not
// walk the row again for each column (nil past the row's end, as nieme gives).
// With them, what the comparisons ask of them: each cell as an integer (EntToInt) and
// whether the status is out of combat.
constexpr int NB_COLONNES = COL_POULE + 1;
// The arrays and the flag describe the same cells, so a change must go through fixer, which
// updates them together. A snapshot does not follow later writes to its row.
struct Cellules {
  std::array<Alo*, NB_COLONNES> valeurs{};
  std::array<int32_t, NB_COLONNES> entiers{};
  bool hors_combat = false;

  void fixer(int colonne, Alo* v) {
    valeurs[static_cast<size_t>(colonne)] = v;
    entiers[static_cast<size_t>(colonne)] = EntToInt(v);
    if (colonne == COL_STATUT) hors_combat = est_hors_combat(v);
  }
};

// Cells beyond the last known column are ignored; a short row leaves the remaining values nil and
// their integers 0.
Cellules cellules(Alo* ligne) {
  Cellules c;
  int i = 0;
  for (const Liste* l = consp(ligne) ? static_cast<const Liste*>(ligne) : nullptr;
       l && i < NB_COLONNES; l = l->suivant)
    c.fixer(i++, l->element);
  return c;
}

int32_t entier(const Cellules& c, int colonne) { return c.entiers[static_cast<size_t>(colonne)]; }
Alo* cel(const Cellules& c, int colonne) { return c.valeurs[static_cast<size_t>(colonne)]; }

bool meme_statut(Alo* a, Alo* b) { return egal_souple_alo(a, b); }

// Both rows sorted by name: row 1 first when its entity's nom is strictly smaller in byte
// order.
bool avant_par_nom(const Cellules& ligne1, const Cellules& ligne2) {
  const std::string n1 = get_prop_texte(cel(ligne1, COL_ENTITE), sym_nom());
  const std::string n2 = get_prop_texte(cel(ligne2, COL_ENTITE), sym_nom());
  return std::strcmp(n1.c_str(), n2.c_str()) < 0;
}

// V1 * M2 compared with V2 * M1: 1 when row 1 has the better ratio, -1 when row 2, 0 when
// equal. Exact: integers in 64 bits, never a division.
int comparer_ratios(const Cellules& ligne1, const Cellules& ligne2, int colonne) {
  const int64_t v1 = entier(ligne1, COL_VICTOIRES);
  const int64_t v2 = entier(ligne2, COL_VICTOIRES);
  const int64_t m1 = entier(ligne1, colonne);
  const int64_t m2 = entier(ligne2, colonne);
  // With 3 victories in 5 bouts against 2 in 4, a is 3 * 4 = 12 and b is 2 * 5 = 10, so row 1 is
  // better.
  const int64_t a = v1 * m2, b = v2 * m1;
  return a > b ? 1 : (a < b ? -1 : 0);
}

// Widened before subtracting, so the difference of two 32-bit counts cannot overflow.
int64_t indice(const Cellules& ligne) {
  return static_cast<int64_t>(entier(ligne, COL_TD)) - entier(ligne, COL_TR);
}

// The first step that separates the rows decides: level if asked, missing status, withdrawal,
// status order, then rank for exempted rows or, for the others, pool rank if asked, ratio, touch
// difference and touches given. The order matters, since the later steps assume two fencers of
// equal status still in combat.
bool comparer_cellules(Alo* option, const Cellules& ligne1, const Cellules& ligne2, int colonne) {
  // Tested before the status, so even a withdrawn row of level 1 stands before every row of level
  // 2.
  if (option == s_niveaux()) {
    const int32_t n1 = entier(ligne1, COL_POULE), n2 = entier(ligne2, COL_POULE);
    if (n1 != n2) return n1 < n2;
  }
  Alo* s1 = cel(ligne1, COL_STATUT);
  Alo* s2 = cel(ligne2, COL_STATUT);
  // A row without status goes after any row that has one, withdrawn rows included.
  if (!s1 && !s2) return avant_par_nom(ligne1, ligne2);
  if (!s1 || !s2) return s1 != nullptr;
  const bool h1 = ligne1.hors_combat, h2 = ligne2.hors_combat;
  // Withdrawn rows are mixed together by name, whatever the kind of withdrawal; the status order
  // does not separate them.
  if (h1 && h2) return avant_par_nom(ligne1, ligne2);
  if (h1) return false;
  if (h2) return true;
  if (!meme_statut(s1, s2)) return avant_selon_statut(s1, s2);
  if (s1 == s_x() && s2 == s_x()) return entier(ligne1, COL_RANG) <= entier(ligne2, COL_RANG);
  if (option == s_rang_poule()) {
    const int32_t r1 = entier(ligne1, COL_RANG_POULE);
    const int32_t r2 = entier(ligne2, COL_RANG_POULE);
    if (r1 != r2) return r1 < r2;
  }
  const int ratio = comparer_ratios(ligne1, ligne2, colonne);
  if (ratio != 0) return ratio > 0;
  const int64_t i1 = indice(ligne1), i2 = indice(ligne2);
  if (i1 != i2) return i1 > i2;
  return entier(ligne1, COL_TD) >= entier(ligne2, COL_TD);
}

// Follows the comparator's criteria without its name step: two withdrawn rows tie whatever their
// names.
bool ex_aequo_cellules(Alo* option, const Cellules& ligne1, const Cellules& ligne2) {
  if (option == s_niveaux() && entier(ligne1, COL_POULE) != entier(ligne2, COL_POULE)) return false;
  Alo* s1 = cel(ligne1, COL_STATUT);
  Alo* s2 = cel(ligne2, COL_STATUT);
  if (ligne1.hors_combat) return ligne2.hors_combat;
  if (!meme_statut(s1, s2)) return false;
  if (s1 == s_x() && s2 == s_x()) return entier(ligne1, COL_RANG) == entier(ligne2, COL_RANG);
  if (option == s_rang_poule() && entier(ligne1, COL_RANG_POULE) != entier(ligne2, COL_RANG_POULE))
    return false;
  if (comparer_ratios(ligne1, ligne2, COL_TIRES) != 0) return false;
  return indice(ligne1) == indice(ligne2) && entier(ligne1, COL_TD) == entier(ligne2, COL_TD);
}

}  // namespace

bool est_abandon(const Alo* statut) { return un_de(statut, "a", "abandon", "abandon1"); }
bool est_forfait(const Alo* statut) { return un_de(statut, "f", "forfait", "forfait1"); }
bool est_exclusion(const Alo* statut) { return un_de(statut, "z", "exclusion", "exclusion1"); }
bool est_abandon_ou_forfait(const Alo* statut) {
  return est_abandon(statut) || est_forfait(statut);
}
bool est_hors_combat(const Alo* statut) {
  return est_abandon_ou_forfait(statut) || est_exclusion(statut);
}

char lettre_ordre_statut(Alo* statut) {
  Alo* v = statut_vers_affiche(statut);
  // Must come before the general case, which would give X and place xx level with the exempted.
  // The blank is not in the order string, so xx gets position 0, ahead of them all.
  if (nom_statut(v) == "xx") return ' ';
  const std::string t = AloToTexte(v);
  if (t.empty()) return 0;
  const char c = t[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int position_statut(Alo* statut) {
  const char c = lettre_ordre_statut(statut);
  // strchr also finds the terminating zero, so without this test a missing status would get
  // position 11 instead of 0.
  if (c == 0) return 0;
  const char* p = std::strchr(ORDRE_STATUTS, c);
  return p ? static_cast<int>(p - ORDRE_STATUTS) + 1 : 0;
}

bool avant_selon_statut(Alo* statut1, Alo* statut2) {
  return position_statut(statut1) < position_statut(statut2);
}

int32_t colonne_entiere(Alo* ligne, int colonne) { return EntToInt(nieme(ligne, colonne)); }

Alo* nouvelle_ligne_classement(Alo* statut, Alo* rang, Alo* entite, int tires, int victoires,
                               int touches_donnees, int touches_recues, Alo* rang_poule, int dus,
                               int poule) {
  // Built from the last column to the first, since cons adds at the head; the sequence must mirror
  // the column constants.
  Alo* l = cons(IntToEnt(poule), nullptr);
  l = cons(IntToEnt(dus), l);
  l = cons(rang_poule, l);
  l = cons(IntToEnt(touches_recues), l);
  l = cons(IntToEnt(touches_donnees), l);
  l = cons(IntToEnt(victoires), l);
  l = cons(IntToEnt(tires), l);
  l = cons(entite, l);
  l = cons(rang, l);
  return cons(statut, l);
}

// Walks both rows at each call; trier_classement avoids that cost by keeping its snapshots.
bool comparer_lignes_classement(Alo* option, Alo* ligne1, Alo* ligne2, int colonne) {
  return comparer_cellules(option, cellules(ligne1), cellules(ligne2), colonne);
}

bool comparer_lignes_sur_tires(Alo* option, Alo* ligne1, Alo* ligne2) {
  return comparer_lignes_classement(option, ligne1, ligne2, COL_TIRES);
}

bool comparer_lignes_sur_dus(Alo* option, Alo* ligne1, Alo* ligne2) {
  return comparer_lignes_classement(option, ligne1, ligne2, COL_DUS);
}

bool lignes_ex_aequo(Alo* option, Alo* ligne1, Alo* ligne2) {
  return ex_aequo_cellules(option, cellules(ligne1), cellules(ligne2));
}

Alo* trier_classement(Alo* option, Alo* lignes, int colonne) {
  if (!consp(lignes)) return trier(comparer_lignes_sur_tires, option, lignes);
  // The rows' cells are read once, not at each comparison; trier's order, exactly.
  std::vector<Cellules> c;
  // The snapshot at index i belongs to the i-th row of the unsorted list, the position by which
  // the comparison below looks it up.
  for (Alo* r = lignes; consp(r); r = cdr(r)) c.push_back(cellules(car(r)));
  // Any column other than COL_DUS falls back to the bouts with a result.
  const int col = colonne == COL_DUS ? COL_DUS : COL_TIRES;
  return trier_par_positions(
      lignes, [&](uint32_t a, uint32_t b) { return comparer_cellules(option, c[a], c[b], col); });
}

// k is the place of the next numbered row, and rang catches up with it only when a tie ends. For
// two tied rows and a third behind them, the ranks are 1, 1, 3. Skipped rows neither advance k nor
// become the previous row, so they leave no gap and do not break a tie.
void numeroter_classement(Alo* option, Alo* lignes, bool avec_hors_combat) {
  static Symbole* cle_tour_entier = StrToSym("no_premier_tour_entier");
  int32_t rang = 1, k = 1;
  Alo* precedente = nullptr;
  Cellules cellules_precedente{};
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* ligne = car(c);
    const Cellules cellules_ligne = cellules(ligne);
    Alo* statut = cel(cellules_ligne, COL_STATUT);
    bool numerote = !cellules_ligne.hors_combat;
    if (!numerote && avec_hors_combat && !est_exclusion(statut) &&
        get_prop(col(ligne, COL_ENTITE), cle_tour_entier))
      numerote = true;
    if (!numerote) continue;
    if (!precedente || !ex_aequo_cellules(option, cellules_ligne, cellules_precedente)) rang = k;
    set_nieme(ligne, COL_RANG, IntToEnt(rang));
    precedente = ligne;
    cellules_precedente = cellules_ligne;
    // The snapshot was taken before the rank was written. Refreshing it makes the next tie test
    // see the new rank, which counts for exempted rows, as they are compared by rank.
    cellules_precedente.fixer(COL_RANG, nieme(ligne, COL_RANG));
    ++k;
  }
}

void numeroter_classement_complet(Alo* option, Alo* lignes) {
  numeroter_classement(option, lignes, true);
}

}  // namespace valdore
