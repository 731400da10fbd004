// Reworking an assignment state after referees were placed: balancing the referee role in
// individual bouts, swapping two slots on every row, repairing affiliation conflicts by
// exchanges with a referee of another row at the same hour (kept only when they raise the
// quality), and taking conflicting referees off.
//
// All of it works on one state and its plain context; the repair is called by the search's
// worker on its own copy, the rest by the window's buttons on the main thread.
#pragma once

#include "referees_pistes/assignment_evaluation.h"

#include <string>
#include <vector>

namespace valdore {

struct CompteRoles {
  std::vector<int> slot[4], total, roles_arbitre;  // per referee index
  int nb_arbitres = 0, total_roles = 0, total_arbitre = 0;
};
CompteRoles compter_roles(const ContexteAffect& c, const EtatAffect& e);

// One balancing pass (type 1..3); the number of changes. Only individual bouts change.
int passe_equilibrage(const ContexteAffect& c, EtatAffect& e, int type, Alea& alea);
// Passes 1, 2, 3 (stopping after a pass 1 that changes nothing); true when the state changed.
bool equilibrer_roles(const ContexteAffect& c, EtatAffect& e, Alea& alea);

// Swaps slots i and j (0..3) and closes the holes of slots 1..3.
void permuter_slots(Entree& e, int i, int j);
// Slots given as texts "1".."4", or ("4", "123") to move the video referee into the first
// empty referee slot. Returns the number of rows moved; non_deplaces counts full rows left.
int permuter_roles(EtatAffect& e, const std::string& a, const std::string& b, int& non_deplaces);

// Takes conflicting referees off (levels in use, or only forbidding ones); true when some
// row changed.
bool supprimer_conflits(const ContexteAffect& c, const Poids& p, EtatAffect& e,
                        bool interdits_seuls);

// Repairs the recorded conflicts by exchanges at the same hour, at most 21 passes; the
// number of exchanges kept. The quality never goes down.
int reparer_conflits(const ContexteAffect& c, const Poids& p, EtatAffect& e, Alea& alea);

}  // namespace valdore
