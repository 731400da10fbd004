/*
 * Turns a pool's grid of bouts into ranking rows, a fill percentage and a completeness flag,
 * stored as properties of the pool. calcule_poule does the computing; maj_complete_poule calls it
 * for one changed pool and recalculer_poules for the whole current round, and both keep the
 * competition's poules_a_saisir in step. The qualifiers are settled by a replaceable function,
 * qualifier_par_rang unless another is installed. The computation also rewrites the grid, because
 * withdrawals have to be spread before anything is summed.
 */
#include "pools/pool_results.h"

#include "base/code_page.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/station_state.h"
#include "entities/entity_editing.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/pool_entry.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"

#include <vector>

namespace valdore {

namespace {

// The static sits inside the function so that it is built on first use, whichever caller comes
// first; the reference returned lets the installer replace it in place.
BarragePoule& barrage_installe() {
  static BarragePoule b = qualifier_par_rang;
  return b;
}

bool retrait(Alo* symbole) {
  return symbole == sym("a") || symbole == sym("z") || symbole == sym("f");
}

// A grid cell is a list with the bout's symbol first and its touches second; a null symbol means
// that no result is entered there.
Alo* symbole_de(Alo* cellule) { return car(cellule); }
Alo* touches_de(Alo* cellule) { return cadr(cellule); }

void poser(Alo* grille, int i, int j, Alo* cellule) {
  Alo* rangee = nieme(grille, i);
  if (consp(rangee))
    set_nieme(rangee, j, cellule);
  else
    liberer(cellule);  // a grid with a missing row (a damaged file): the cell goes nowhere
}

}  // namespace

// An empty function puts the default back, so the stored one can be called without a test. The
// seam is noted before the move, while barrage still tells whether it holds something.
void installer_barrage_poule(BarragePoule barrage) {
  noter_couture("installer_barrage_poule", static_cast<bool>(barrage));
  barrage_installe() = barrage ? std::move(barrage) : BarragePoule(qualifier_par_rang);
}

// Nothing reads this constant; it exists for its initialiser, which registers the storage when the
// program starts.
[[maybe_unused]] const bool instantane_barrage_poule = enregistrer_instantane_couture(
    "installer_barrage_poule", instantane_stockage(&barrage_installe));

// Ties at the cut go through together: with a cut of 3 and ranks 1, 2, 3, 3, four rows get q. A
// cut of 0 qualifies nobody. It has nothing to ask, so it cannot be cancelled.
bool qualifier_par_rang(Alo* lignes_triees, int coupe) {
  for (Alo* c = lignes_triees; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    if (est_hors_combat(nieme(l, COL_STATUT))) continue;
    Alo* rang = nieme(l, COL_RANG);
    if (coupe > 0 && rang && EntToInt(rang) <= coupe) set_nieme(l, COL_STATUT, sym("q"));
  }
  return true;
}

bool calcule_poule(Alo* poule, Alo* tour, bool marquer) {
  Alo* feuille = get_prop(poule, sym("les_tir_feuille"));
  const int n = longueur(feuille);
  Alo* grille = grille_poule(poule);
  // Indexed by row; null means that the entity is still active. The later steps all rely on it,
  // even after the grid has been rewritten.
  std::vector<Alo*> statut(static_cast<size_t>(n), nullptr);
  // 1. Withdrawals: the last withdrawal cell of each row.
  for (int q = 0; q < n; ++q)
    for (int j = 0; j < n; ++j)
      if (j != q && retrait(symbole_de(nieme(nieme(grille, q), j))))
        statut[static_cast<size_t>(q)] = symbole_de(nieme(nieme(grille, q), j));
  // 2. Spread them over the grid.
  for (int q = 0; q < n; ++q) {
    Alo* st = statut[static_cast<size_t>(q)];
    if (!st) continue;
    for (int j = 0; j < n; ++j) {
      if (j == q) continue;
      poser(grille, q, j, liste2(st, nullptr));
      // The opponent's cell becomes xx, which the sums ignore, unless it holds a withdrawal of its
      // own: overwriting that would lose the mark of a second withdrawn entity.
      if (!retrait(symbole_de(nieme(nieme(grille, j), q))))
        poser(grille, j, q, liste2(sym("xx"), nullptr));
    }
  }
  // 3. Statuses: an active entity whose withdrawal this grid had set is normal again; the
  // grid's withdrawn entities are remembered for the next computation.
  Alo* avant = get_prop(poule, sym("statuts_de_grille"));
  Alo* retires = nullptr;
  int actifs = 0;
  {
    int q = 0;
    for (Alo* c = feuille; consp(c); c = cdr(c), ++q) {
      if (statut[static_cast<size_t>(q)]) {
        retires = cons(car(c), retires);
      } else {
        ++actifs;
        // Only entities that the previous computation had listed are reset, so a status that came
        // from elsewhere is not wiped.
        if (memq(car(c), avant)) changer_statut(car(c), sym("normal"));
      }
    }
  }
  put_prop(poule, nreverse(retires), sym("statuts_de_grille"));
  // Bouts due count active opponents only: six entities with one withdrawn leave 4 each.
  const int dus = actifs > 1 ? actifs - 1 : 0;
  // 4. Sums of the active entities.
  int manquants = 0;
  bool vide = true;
  std::vector<int> m(static_cast<size_t>(n)), v(static_cast<size_t>(n)), td(static_cast<size_t>(n)),
      tr(static_cast<size_t>(n));
  for (int q = 0; q < n; ++q) {
    if (statut[static_cast<size_t>(q)]) continue;
    for (int j = 0; j < n; ++j) {
      if (j == q) continue;
      Alo* a = nieme(nieme(grille, q), j);
      Alo* b = nieme(nieme(grille, j), q);
      if (!symbole_de(a) && !symbole_de(b) && !touches_de(a) && !touches_de(b)) {
        tronquer(a, 3);
        tronquer(b, 3);
      } else {
        vide = false;
      }
      // The cells are read again because the shortening above may have changed them.
      a = nieme(nieme(grille, q), j);
      b = nieme(nieme(grille, j), q);
      // The test needs a symbol on both sides, so a half-entered bout is still missing. Each
      // missing bout is met twice, once from either row, hence the halving below. A bout against a
      // withdrawn entity holds xx and the withdrawal, so it does not count as missing.
      if (!symbole_de(a) || !symbole_de(b) || symbole_de(a) == sym("c") ||
          symbole_de(b) == sym("c")) {
        ++manquants;
        continue;
      }
      Alo* sy = symbole_de(a);
      // Touches received come from the mirror cell. Both v and w count as victories, d only as a
      // bout fenced.
      if (sy == sym("v") || sy == sym("w") || sy == sym("d")) {
        const size_t k = static_cast<size_t>(q);
        ++m[k];
        td[k] += EntToInt(touches_de(a));
        tr[k] += EntToInt(touches_de(b));
        if (sy != sym("d")) ++v[k];
      }
    }
  }
  // 5. Fill percentage.
  manquants /= 2;
  const int total = n * (n - 1) / 2;
  // A pool of 6 has 15 bouts; with 4 missing, 11 * 100 / 15 gives 73. A pool without any bout
  // counts as full.
  int plein = total == 0 ? 100 : (total - manquants) * 100 / total;
  // Integer division can give 0 for a started pool, for example 1 bout of 105; 1 keeps it apart
  // from an untouched one.
  if (plein == 0 && !vide) plein = 1;
  put_prop(poule, IntToEnt(plein), sym("plein"));
  if (plein != 100) put_prop(poule, IntToEnt(0), sym("bloque"));
  // 7. Rows in sheet order.
  const int numero = get_prop_entier(poule, sym("numero"));
  Alo* lignes = nullptr;
  {
    int q = n - 1;
    std::vector<Alo*> entites;
    for (Alo* c = feuille; consp(c); c = cdr(c)) entites.push_back(car(c));
    // Going from the last row to the first makes the consed list come out in sheet order.
    for (; q >= 0; --q) {
      const size_t k = static_cast<size_t>(q);
      Alo* st = statut[k] ? statut[k] : sym("e");
      // An entity alone in its pool has no opponent, so it gets one victory in one bout due
      // instead of zeros.
      Alo* l = n == 1 ? nouvelle_ligne_classement(st, nullptr, entites[k], 1, 1, 0, 0, nullptr, 1,
                                                  numero)
                      : nouvelle_ligne_classement(st, nullptr, entites[k], m[k], v[k], td[k], tr[k],
                                                  nullptr, dus, numero);
      lignes = cons(l, lignes);
    }
  }
  // 8. The pool ranking once every result is in.
  bool complete = false;
  if (manquants == 0) {
    // Sorting a copy of the list leaves lignes in sheet order, while the rows are shared: ranks
    // and statuses set through copie appear in the stored scores.
    Alo* copie = trier_classement(nullptr, copylist(lignes), COL_TIRES);
    numeroter_classement(nullptr, copie, false);
    for (Alo* c = copie; consp(c); c = cdr(c)) {
      Alo* l = car(c);
      set_nieme(l, COL_RANG_POULE, nieme(l, COL_RANG));
    }
    complete = barrage_installe()(copie, get_prop_entier(tour, sym("qualifies_par_poule")));
    // Only the list cells go; the rows still belong to lignes.
    liberer_cellules(copie);
  }
  // 9.
  put_prop(poule, lignes, sym("scores"));
  if (marquer) marquer_modifie(poule, "calcule_poule");
  return complete;
}

bool est_poule_commencee(Alo* poule) {
  Alo* grille = grille_poule(poule);
  int i = 0;
  for (Alo* r = grille; consp(r); r = cdr(r), ++i) {
    int j = 0;
    for (Alo* c = car(r); consp(c); c = cdr(c), ++j) {
      if (i == j) continue;
      if (symbole_de(car(c)) || touches_de(car(c))) {
        // Only the step between 0 and not 0 matters here: a percentage already computed is left
        // alone, and the pool is marked only when plein changes.
        if (get_prop_entier(poule, sym("plein")) == 0) {
          put_prop(poule, IntToEnt(1), sym("plein"));
          marquer_modifie(poule, "est_poule_commencee");
        }
        return true;
      }
    }
  }
  if (get_prop_entier(poule, sym("plein")) != 0) {
    put_prop(poule, IntToEnt(0), sym("plein"));
    marquer_modifie(poule, "est_poule_commencee");
  }
  return false;
}

bool maj_complete_poule(Alo* poule, Alo* tour, int numero) {
  Alo* competition = competition_courante();
  const bool avant = get_prop(poule, sym("complete")) != nullptr;
  const bool complete = calcule_poule(poule, tour, true);
  // The computation has already stored the scores; the list and the state file concern
  // completeness only, so they are left alone when it has not changed.
  if (complete == avant) return complete;
  Alo* liste = copylist(get_prop(competition, sym("poules_a_saisir")));
  Alo* n = IntToEnt(numero);
  if (complete)
    liste = del1q(liste, n);
  else if (!memq(n, liste))
    liste = cons(n, liste);
  put_prop(poule, complete ? sym_vrai() : nullptr, sym("complete"));
  put_prop(competition, liste, sym("poules_a_saisir"));
  marquer_modifiee();
  // The auxiliary stations read the pools still to enter from the state file soon.
  demander_ecriture_etat();
  return complete;
}

void recalculer_poules() {
  if (!phase_poules() || etape_phase() == sym("constitution")) return;
  const int tour = tour_phase();
  Alo* ligne_tour = tour_de_poules_formule(tour);
  Alo* a_saisir = nullptr;
  // Counting down makes the consed list run in ascending pool numbers. Pools that cannot be
  // fetched are left out of it.
  for (int i = nb_poules_tour_formule(tour); i >= 1; --i) {
    Alo* p = get_poule(tour, i, "recalculer_poules");
    if (!p) continue;
    const bool complete = calcule_poule(p, ligne_tour, false);
    put_prop(p, complete ? sym_vrai() : nullptr, sym("complete"));
    if (!complete) a_saisir = cons(IntToEnt(i), a_saisir);
  }
  Alo* competition = competition_courante();
  if (!egal_alo(a_saisir, get_prop(competition, sym("poules_a_saisir"))))
    put_prop(competition, a_saisir, sym("poules_a_saisir"));
  else
    liberer(a_saisir);
}

}  // namespace valdore
