// The set-up shared by the benchmarks of a round of pools: the language texts and the
// dictionary of an individual competition, an open competition and formula of two rounds,
// 400 fencers in 58 pools (52 of 7, 6 of 6) of the first round by default, or a given
// number of fencers in pools of 7 and 6, in the pool store, with their results filled as far
// as asked (the same results at every run), and the phase of that round being fenced.
#pragma once

#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools_bench_setup.h"
#include "support/language_setup.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore::banc {

namespace fs = std::filesystem;

constexpr int TIREURS_TOUR = 400, POULES_TOUR = 58, GRANDES_POULES = 52;

struct TourDePoules : CompetitionBanc {
  std::vector<Alo*> poules;
  Alo* ligne_tour = nullptr;
  Alo* suite = nullptr;  // the formula's series "A"
  int nombre_poules = POULES_TOUR;
};

// The result of the bout between sheet places i < j of pool p: who wins and the loser's
// touches, mixed so that the ranking has ties and every kind of score.
inline void resultat_bout(Alo* poule, int p, int i, int j) {
  const bool i_gagne = (i * 7 + j * 3 + p) % 3 != 0;
  const int perdant = (i + 2 * j + p) % 5;
  Alo* ri = nieme(grille_poule(poule), i);
  set_nieme(ri, j, liste2(StrToSym(i_gagne ? "v" : "d"), IntToEnt(i_gagne ? 5 : perdant)));
  Alo* rj = nieme(grille_poule(poule), j);
  set_nieme(rj, i, liste2(StrToSym(i_gagne ? "d" : "v"), IntToEnt(i_gagne ? perdant : 5)));
}

// The round; with `part` of every pool's bouts fenced (1 for all), the first bouts of the
// pool's pairs in order. The qualification goes through the ranking alone, three quarters of
// the places (300 for 400 fencers). The pools are as many as pools of 7 and 6 need, or the
// number given. One round a process: the first call makes it.
inline TourDePoules& tour_de_poules(const std::string& nom, double part, int tireurs = TIREURS_TOUR,
                                    int poules = 0) {
  static TourDePoules t = [&] {
    TourDePoules t;
    const int nombre = poules > 0 ? poules : (tireurs + 6) / 7, grandes = tireurs - 6 * nombre;
    t.nombre_poules = nombre;
    Alo* formule = preparer_competition_banc(t, nom);
    for (int i = 1; i <= tireurs; ++i)
      t.tireurs.push_back(entite_banc(t, "tireur", i, "[nom \"T" + std::to_string(i) + "\"]"));
    t.ligne_tour = entite_banc(t, "tour_de_poules", 1,
                               "[nombre_poules " + std::to_string(nombre) +
                                   "] [qualifies_par_poule 0] [qualifies_indice " +
                                   std::to_string(tireurs * 3 / 4) + "] [entites_dans_poules " +
                                   std::to_string(tireurs) + "] [entites_par_poule 7]");
    entite_banc(t, "tour_de_poules", 2,
                "[nombre_poules " + std::to_string(std::max(1, nombre * 2 / 3)) + "]");
    t.suite = entite_banc(t, "suite_tableaux", 1, "[nom \"A\"]");
    put_prop(formule, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule, IntToEnt(1), StrToSym("nutour"));
    size_t suivant = 0;
    for (int p = 1; p <= nombre; ++p) {
      const int taille = p <= grandes ? 7 : 6;
      Alo* l = nullptr;
      for (int k = taille - 1; k >= 0; --k)
        l = cons(t.tireurs[suivant + static_cast<size_t>(k)], l);
      suivant += static_cast<size_t>(taille);
      Alo* poule_ = poule(1, p, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      const int bouts = taille * (taille - 1) / 2;
      int n = 0;
      for (int i = 0; i < taille; ++i)
        for (int j = i + 1; j < taille; ++j)
          if (n++ < static_cast<int>(part * bouts + 0.5)) resultat_bout(poule_, p, i, j);
      mettre_poule_cache(1, p, poule_);
      maj_complete_poule(poule_, t.ligne_tour, p);
      t.poules.push_back(poule_);
    }
    return t;
  }();
  return t;
}

}  // namespace valdore::banc
