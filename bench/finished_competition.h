// A finished competition for the benchmarks (400 fencers by default): two rounds of pools of
// 7 and 6 (58 pools at 400), every bout fenced, then a series as large as the next power of two
// (A512 at 400) constituted from the ranking after the pools and played to its final, the
// formula finished. The tables carry their ranking groups and places as the formula's check
// gives them, so that the general ranking ranks every fencer.
#pragma once

#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula_checks.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "round_bench_fixture.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"

#include <string>
#include <vector>

namespace valdore::banc {

constexpr int TIREURS = 400;

struct CompetitionFinie {
  Banc b;
  std::vector<Alo*> lignes_tours;
  explicit CompetitionFinie(int tireurs = TIREURS) : b{tireurs} {
    // As many pools of 7 as make the count with the others of 6.
    const int nb_poules = (tireurs + 6) / 7, grandes = tireurs - 6 * nb_poules;
    int serie = 2;
    while (serie < tireurs) serie *= 2;
    const std::string taille = std::to_string(serie);
    Alo* a =
        b.serie("a", serie, 2, "((classement_initial 1 " + taille + "))", "classement_initial");
    (void)a;
    // The ranking groups and places of the tables, as the formula's check gives them when a
    // formula is loaded or edited.
    calculer_groupes_classement();
    places_tableaux();
    // Two rounds of pools, every bout fenced.
    // The bench's own round row is the first round.
    lignes_tours.push_back(b.tours[0]);
    lignes_tours.push_back(Banc::ligne_formule(*b.table_tours, creer_objet()));
    for (Alo* t : lignes_tours) {
      put_prop(t, IntToEnt(nb_poules), StrToSym("nombre_poules"));
      put_prop(t, IntToEnt(0), StrToSym("qualifies_par_poule"));
      put_prop(t, IntToEnt(tireurs), StrToSym("qualifies_indice"));
    }
    for (Alo* e : b.entites) put_prop(e, sym_vrai(), StrToSym("dans_compe"));
    for (int tour = 1; tour <= 2; ++tour) {
      size_t suivant = 0;
      for (int p = 1; p <= nb_poules; ++p) {
        const int taille = p <= grandes ? 7 : 6;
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
    b.classement(tireurs);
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
