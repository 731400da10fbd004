// The barrage at a cut: when a ranking is cut (the qualifiers of a pool, the qualifiers of a
// round, the exempted of a round or of a table), the rows above the cut get the good status
// and, when rows that share a rank straddle the cut, the user settles who keeps a place: by
// taking them all where that is allowed, or in the barrage dialog that the pools windows
// install (pools/windows/barrage_form.h). The rows are then sorted by status, rank and name.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// The barrage dialog: the tied rows from the tie rank on (rank egalite, at and after its
// first row) start among those that lose a place, with the bad status; true on OK, when the
// rows kept got the good status and the others the bad status and the rank after the kept
// ones. Until one is installed, a tie is not settled (false).
using DialogueBarrage = std::function<bool(
    const std::string& legende, const std::string& message_bon, const std::string& message_mauvais,
    int places, int egalite, Alo* statut_mauvais, Alo* statut_bon, Alo* lignes, bool note_series,
    bool demander_tous)>;
void installer_dialogue_barrage(DialogueBarrage d);
const DialogueBarrage& dialogue_barrage();

// Settles the cut: the number of places taken (the cut, or the number kept when the user
// takes all tied entities or keeps another number); taking all is asked (demander_tous) while
// the formula is in the pools or in the tables (the exemption cut of a table's
// constitution); the rows' statuses updated in place and,
// when ok, the rows replaced by their list sorted by status, rank and name. ok false when the
// user cancelled. Cut 0 changes no status and asks nothing.
int traiter_barrage(bool demander_tous, bool note_series, Alo*& lignes, bool& ok,
                    Alo* statut_mauvais, Alo* statut_bon, const std::string& cle_mauvais,
                    const std::string& cle_bon, const std::string& legende, int coupe);

// The barrages of the pools layer put behind its hooks: the cut of a pool, the exempted of
// a round and the qualified of a round (start-up).
void installer_barrages();

}  // namespace valdore
