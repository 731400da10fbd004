// A finished 400-fencer competition for the benchmarks: two rounds of 58 pools of 7 and 6,
// every bout fenced, then an A512 series constituted from the ranking after the pools and
// played to its final, the formula finished.
#pragma once

#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "round_bench_fixture.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"

#include <vector>

namespace valdore::banc {

constexpr int TIREURS = 400, POULES = 58, GRANDES = 52;

struct CompetitionFinie {
  Banc b{TIREURS};
  std::vector<Alo*> lignes_tours;
  CompetitionFinie() {
    Alo* a = b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
    (void)a;
    // Two rounds of pools, every bout fenced.
    // The bench's own round row is the first round.
    lignes_tours.push_back(b.tours[0]);
    lignes_tours.push_back(Banc::ligne_formule(*b.table_tours, creer_objet()));
    for (Alo* t : lignes_tours) {
      put_prop(t, IntToEnt(POULES), StrToSym("nombre_poules"));
      put_prop(t, IntToEnt(0), StrToSym("qualifies_par_poule"));
      put_prop(t, IntToEnt(TIREURS), StrToSym("qualifies_indice"));
    }
    for (Alo* e : b.entites) put_prop(e, sym_vrai(), StrToSym("dans_compe"));
    for (int tour = 1; tour <= 2; ++tour) {
      size_t suivant = 0;
      for (int p = 1; p <= POULES; ++p) {
        const int taille = p <= GRANDES ? 7 : 6;
        Alo* l = nullptr;
        for (int k = taille - 1; k >= 0; --k)
          l = cons(b.entites[suivant + static_cast<size_t>(k)], l);
        suivant += static_cast<size_t>(taille);
        Alo* poule_ = poule(tour, p, l, false, '?', nullptr, nullptr, false);
        liberer_cellules(l);
        for (int i = 0; i < taille; ++i)
          for (int j = i + 1; j < taille; ++j) resultat_bout(poule_, p, i, j);
        mettre_poule_cache(tour, p, poule_);
        maj_complete_poule(poule_, lignes_tours[static_cast<size_t>(tour - 1)], p);
      }
    }
    // The tables: constituted from the ranking after the pools, played to the final.
    b.classement(TIREURS);
    initialisation_donnees_tableaux("banc");
    constituer();
    for (int n = 0; n < 12; ++n) tout_jouer();
    Alo* f = formule_courante();
    put_prop(f, StrToSym("termine"), StrToSym("etat"));
    put_prop(f, nullptr, StrToSym("etatTour"));
  }
  ~CompetitionFinie() {
    vider_poules();
    dereferencer(lignes_tours[1]);
  }
};

}  // namespace valdore::banc
