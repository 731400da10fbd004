/*
 * Gives made-up results to the pools that still have to be entered, then brings what depends on
 * them up to date. The command works from its own copy of the competition's list of pools to enter
 * and passes each pool to the filler, which writes both cells of each bout and then computes the
 * pool. The pool is then marked modified and its match objects refreshed, while the round, the
 * competition and the windows are told once, after the loop.
 */
#include "pools/simulated_filling.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/random_source.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/round_redo.h"
#include "services/network_services.h"
#include "services/table_services.h"

#include <vector>

namespace valdore {

namespace {}  // namespace

bool remplir_poule_simulee(Alo* p, Alo* tour, int touches, int qualifies_par_poule) {
  (void)qualifies_par_poule;
  const int n = longueur(get_prop(p, sym("les_tir_feuille")));
  grille_poule(p);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      Alo* cellule = cellule_poule(p, i, j);
      if (!cellule) continue;
      // Each bout is met twice, once from each fencer's row, and this test keeps the two cells
      // consistent: for fencers 3 and 1, cell (3,1) gets v and cell (1,3) gets d.
      const bool gagne = i > j;
      set_nieme_so(cellule, 0, sym(gagne ? "v" : "d"));
      Alo* l = cellule;
      const int score = gagne ? touches : static_cast<int>(SourceHasard::commune().entier(touches));
      mettre_nieme(l, 1, IntToEnt(score));
    }
  // Computed with marking; its completeness and the competition's list of pools to enter
  // follow the computation, so that a pool whose barrage was cancelled stays to enter.
  return maj_complete_poule(p, tour, get_prop_entier(p, sym("numero")));
}

namespace fiche_poules {

int remplissageauto1Click() {
  if (estAuxiliaireOuDiapo() || !etat_est("poules", "en_cours")) return 0;
  if (!question_rouge(texte("remp_auto_pou") + "\r" + texte("simu"), false)) return 0;
  const int n = tour_phase();
  Alo* tour = tour_de_poules_formule(n);
  if (!tour) return 0;
  const int qualifies = get_prop_entier(tour, sym("qualifies_par_poule"));
  const int touches = get_prop_entier(formule_des_poules(), sym("nombre_touches_poules"));
  const int poules = nb_poules_tour_formule(n);
  Alo* competition = competition_courante();
  // The numbers are copied out first because the computation that ends each filling can change
  // poules_a_saisir, the very list being walked.
  std::vector<int> a_remplir;
  for (Alo* c = get_prop(competition, sym("poules_a_saisir")); consp(c); c = cdr(c))
    a_remplir.push_back(EntToInt(car(c)));
  int remplies = 0;
  for (int k : a_remplir) {
    if (k < 1 || k > poules) continue;
    Alo* p = get_poule(n, k, "remplissageauto1Click");
    if (!p) continue;
    // A touch count of zero or less in the formula falls back to 5, which also keeps the range of
    // the loser's draw above zero.
    remplir_poule_simulee(p, tour, touches > 0 ? touches : 5, qualifies);
    marquer_modifie(p, "remplissageauto");
    services_tableaux().maj_poule_entiere_TO_match_gen(
        n, k, p, static_cast<int>(services_reseau().date_OED_de(p)));
    ++remplies;
  }
  put_prop(tour, sym_vrai(), sym("ModifWeb"));
  marquer_modifiee();
  if (suites_changement_cours().etat_auxiliaires_change)
    suites_changement_cours().etat_auxiliaires_change();
  if (suites_changement_cours().rafraichir_fenetre_poules)
    suites_changement_cours().rafraichir_fenetre_poules();
  return remplies;
}

}  // namespace fiche_poules

}  // namespace valdore
