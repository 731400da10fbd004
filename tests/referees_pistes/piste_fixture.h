// The set-up of the pistes tests: a competition with its pools layer (tables/pool_round_fixture.h:
// fencers of a known strength, a round of pools composed and fenced through the program's
// own operations), four manual pistes 1 to 4 in the piste table (the competition's piste
// names "1 2 3 4"), and the state of the pools and tables as a text for comparing two runs.
#pragma once

#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"
#include "referees_pistes/timetable.h"
#include "tables/constitution.h"
#include "tables/pool_round_fixture.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"

#include <algorithm>
#include <string>
#include <vector>

namespace valdore::essai {

class PistesEssai : public TourPoulesEssai {
 protected:
  void SetUp() override {
    TourPoulesEssai::SetUp();
    put_prop(competition_, new Chaine("1 2 3 4"), StrToSym("noms_pistes"));
    TFicheEntites& tp = table("piste");
    pistes_.clear();
    for (const char* n : {"1", "2", "3", "4"}) {
      Alo* e = StrToAlo(std::string("{[piste \"") + n + "\"]}");
      put_prop(e, StrToSym("piste"), sym_classe());
      tp.inserer_ligne(e);
      pistes_.push_back(e);
    }
  }
  void TearDown() override {
    liberer_fenetres_pistes();
    TourPoulesEssai::TearDown();
  }

  // Status and touches of every cell of the round's pools.
  static std::string image_poules(int tour) {
    std::string r;
    for (int k = 1; k <= nb_poules_tour(tour); ++k) {
      Alo* p = get_poule(tour, k, "essai");
      const int n = longueur(get_prop(p, StrToSym("les_tir_feuille")));
      r += "poule " + std::to_string(k) + ":";
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          if (i != j)
            r += " " + AloToTexte(nieme(cellule_poule(p, i, j), 0)) +
                 AloToTexte(nieme(cellule_poule(p, i, j), 1));
      r += "\n";
    }
    return r;
  }
  // Competitors, scores and winner of every match of the cached tables.
  static std::string image_tableaux() {
    std::vector<std::string> lignes;
    for (Alo* t : cache_tableaux()) {
      std::string l = AloToTexte(get_prop(t, sym_nom())) + " " +
                      AloToTexte(get_prop(t, StrToSym("etat"))) + ":";
      for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
        Alo* lm = liste_match(car(c));
        l += " " + AloToTexte(get_prop(nieme(lm, 0), sym_nom())) + "/" +
             AloToTexte(get_prop(nieme(lm, 1), sym_nom())) + "=" + AloToTexte(nieme(lm, 2)) + "/" +
             AloToTexte(nieme(lm, 3)) + ">" + AloToTexte(get_prop(nieme(lm, 4), sym_nom()));
      }
      lignes.push_back(l);
    }
    std::sort(lignes.begin(), lignes.end());
    std::string r;
    for (const std::string& l : lignes) r += l + "\n";
    return r;
  }

  std::vector<Alo*> pistes_;
};

}  // namespace valdore::essai
