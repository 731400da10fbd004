// What the tests of a whole day read of the open competition, as its files give it back: the
// phase, every pool's fencers and grid, every active table's matches and the general ranking;
// and the table matches ready to be fenced.
#pragma once

#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "services/pool_services.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace valdore::essai {

// The formula's state and step ("poules en_cours", "termine nil").
inline std::string phase_formule() {
  Alo *etat = nullptr, *sous_etat = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous_etat, tour);
  return AloToTexte(etat) + " " + AloToTexte(sous_etat);
}

// The phase with its round, every pool's fencers and grid, every active table's matches
// (competitors, scores, winner), the general ranking: by key.
inline std::map<std::string, std::string> etat_competition() {
  std::map<std::string, std::string> r;
  Alo *etat = nullptr, *sous_etat = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous_etat, tour);
  r["phase"] = AloToTexte(etat) + " " + AloToTexte(sous_etat) + " " + std::to_string(tour);
  const int tours = services_poules().nb_tours_poules();
  for (int t = 1; t <= tours; ++t)
    for (int n = 1; n <= nb_poules_tour_formule(t); ++n) {
      Alo* p = get_poule(t, n, "etat_competition");
      if (!p) continue;
      std::string texte;
      for (Alo* c = get_prop(p, StrToSym("les_tir_feuille")); consp(c); c = cdr(c))
        texte += AloToTexte(car(c)) + ";";
      texte += AloToTexte(get_prop(p, StrToSym("grille")));
      r["poule " + std::to_string(t) + "." + std::to_string(n)] = texte;
    }
  for (Alo* nom : tableaux_actifs()) {
    std::string texte;
    for (Alo* m = matches_tableau(get_tableau(nom)); consp(m); m = cdr(m)) {
      Alo* l = liste_match(car(m));
      for (int i = 0; i <= M_VAINQUEUR; ++i) texte += AloToTexte(nieme(l, i)) + ",";
      texte += ";";
    }
    r["tableau " + AloToTexte(nom)] = texte;
  }
  std::string gene;
  for (Alo* c = get_fic_clas("clas_gene.txt"); consp(c); c = cdr(c))
    gene += AloToTexte(nieme(car(c), 1)) + " " + AloToTexte(nieme(car(c), 2)) + ";";
  r["clas_gene"] = gene;
  return r;
}

// The matches of the active tables that have their two competitors and no winner: the
// table's name and the match's number in it (from 1).
inline std::vector<std::pair<Alo*, int>> matches_prets() {
  std::vector<std::pair<Alo*, int>> r;
  for (Alo* nom : tableaux_actifs()) {
    int numero = 0;
    for (Alo* m = matches_tableau(get_tableau(nom)); consp(m); m = cdr(m)) {
      ++numero;
      Alo* l = liste_match(car(m));
      Alo* a = nieme(l, M_TIREUR1);
      Alo* b = nieme(l, M_TIREUR1 + 1);
      if (!a || !b || a == StrToSym("nobody") || b == StrToSym("nobody") || nieme(l, M_VAINQUEUR))
        continue;
      r.emplace_back(nom, numero);
    }
  }
  return r;
}

}  // namespace valdore::essai
