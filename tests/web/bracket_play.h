// The tables of the page tests fenced to their end: every match won by the upper competitor.
#pragma once

#include "lang/lists.h"
#include "tables/propagation.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <functional>

namespace valdore::essai {

// Every match of two competitors without a winner in the active tables won by the upper
// competitor, `gagnant` touches to `perdant`, and carried down, pass after pass until the
// tables are fenced (`passes` at most); `avant` sees each match object first.
inline void jouer_tableaux(int gagnant, int perdant, int passes,
                           const std::function<void(Alo*)>& avant = {}) {
  for (int passe = 0; passe < passes; ++passe)
    for (Alo* nom : tableaux_actifs()) {
      Alo* tableau = get_tableau(nom);
      int n = 0;
      for (Alo* c = matches_tableau(tableau); consp(c); c = cdr(c)) {
        ++n;
        Alo* l = liste_match(car(c));
        if (!match_a_deux_tireurs(l) || nieme(l, M_VAINQUEUR)) continue;
        if (avant) avant(car(c));
        poser(l, M_RESULTAT1, IntToEnt(gagnant));
        poser(l, M_RESULTAT2, IntToEnt(perdant));
        poser(l, M_VAINQUEUR, nieme(l, M_TIREUR1));
        propage_resultat(tableau, n, false);
      }
      calcul_etat_tableau(tableau, true);
    }
}

}  // namespace valdore::essai
