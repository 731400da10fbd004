// The criteria of the referee assignment: the weights read from the positions of the criteria
// bars and the modes, the flags derived from them, the affiliation predicates, and the ranked
// candidates of one row (a weighted penalty per referee).
//
// Pure functions over plain data (assignment_data.h): the search's worker calls them on its
// own copy of the context, never on the window.
#pragma once

#include "referees_pistes/assignment_data.h"

#include <array>
#include <utility>
#include <vector>

namespace valdore {

struct Poids {
  std::array<int, 15> w{};  // indexed by criterion number (0, 7 and 13 stay 0)
  bool niveau_actif[4] = {false, false, false, false},
       niveau_interdit[4] = {false, false, false, false};
  bool groupes = false, zone = false, zone_interdite = false, pistes = false, affi = false;
  bool assez = false, pas_trop = false, moins = false, moins_fort = false;
  int c = 3;
  int operator[](int i) const { return w[static_cast<size_t>(i)]; }
};

// Weights and flags from the bar positions and the modes (integer arithmetic).
Poids lire_poids(const PositionsBarres& b, const ModesAffect& m);

// Sum of weight_k x v_k.
int penalite(const Poids& p, const std::array<int, 15>& v);

// The referee's value at level k (1..4) and the competitors' triple index it is compared with.
Affil valeur_niveau(const ArbitreAffect& a, int k, bool quatre_nations);
int indice_triple(int k, bool quatre_nations);
// True when the referee shares the level's value with a competitor of the row (a level not
// in use never conflicts).
bool conflit_niveau(const ContexteAffect& c, const Poids& p, int arbitre, const LigneAffect& l,
                    int k);
bool conflit_tous_niveaux(const ContexteAffect& c, const Poids& p, int arbitre,
                          const LigneAffect& l);
// How many of the others share an affiliation (levels in use) with the referee.
int compter_memes_affiliations(const ContexteAffect& c, const Poids& p, int arbitre,
                               const std::vector<int>& autres);
// The first shared affiliation level (1..4), 0 when none.
int affiliation_commune(const ContexteAffect& c, const Poids& p, int arbitre,
                        const std::vector<int>& autres);

bool occupe_a_l_heure(const ContexteAffect& c, int heure, const std::vector<int>& cles);
bool deja_sur_piste(const ContexteAffect& c, const std::string& piste,
                    const std::vector<int>& cles);
bool pause_suffisante(const ContexteAffect& c, int heure, const std::string& piste,
                      const std::vector<int>& cles);
// The row's zone for the division D (demi, quart, huitieme), 0 for another D.
int zone_ligne(const LigneAffect& l, int division);
bool dans_zones(const ArbitreAffect& a, int zone);

// The penalty of one referee on one row (false: not a candidate). `zone` is the row's zone
// by index (0: none), `nb_a` its group-A referees, `bas_total` the lower whole target.
bool penalite_candidat(const ContexteAffect& c, const Poids& p, const LigneAffect& l,
                       const Entree& e, const std::vector<int>& cles, int arbitre, int zone,
                       int nb_a, int bas_total, int& pen);
// The row's zone by its index among the rows (the search's reading of the division).
int zone_par_indice(const ContexteAffect& c, int indice, int demi_compte);
// Ranked candidates (penalty, referee) by increasing penalty.
std::vector<std::pair<int, int>> candidats_ligne(const ContexteAffect& c, const Poids& p,
                                                 const EtatAffect& e, const VueArbitres& vue,
                                                 int indice, int bas_total);

}  // namespace valdore
