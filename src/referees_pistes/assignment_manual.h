// Manual assignment under the fixed rules: which slot a referee taken by hand goes to, the
// checks that refuse it (with the text to show), and the affiliation conflict texts.
//
// The window asks verifier_prise, shows the refusal or the warning question, and on
// acceptance calls placer_a_la_main on a new copy of the state (the old one goes to undo).
#pragma once

#include "referees_pistes/assignment_criteria.h"

#include <string>

namespace valdore {

struct ConflitAffiliation {
  bool bloquant = false;
  std::string texte_bloquant, texte_avertissement;
};
// The levels at which the referee shares a value with the row's competitors: forbidding
// levels give the blocking text, other levels in use the warning text.
ConflitAffiliation conflit_affiliation(const ContexteAffect& c, const Poids& p, int arbitre,
                                       const LigneAffect& l, const std::string& texte_ligue);

struct VerdictPrise {
  bool refus = false;
  std::string message;        // refusal (attention) text
  std::string avertissement;  // a warning to confirm (question) when not refused
  int slot = -1;              // target slot 0..3
};
// The checks, in their order: 8 or more rows already, slot taken, video slot taken, referee
// already on the row, blocking conflict, finished row, row outside the period, same hour;
// then a warning conflict. `ligne` must have an entry.
VerdictPrise verifier_prise(const ContexteAffect& c, const Poids& p, const EtatAffect& e,
                            const VueArbitres& vue, int arbitre, int ligne, bool video,
                            const std::string& texte_ligue);
// Puts the referee in the slot (no checks).
void placer_a_la_main(EtatAffect& e, int ligne, int slot, int arbitre);

}  // namespace valdore
