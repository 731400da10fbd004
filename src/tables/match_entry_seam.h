// The opening of the match entry window, as the tables window, the pools window and the
// piste windows ask for it: saisir_match (kind, cards-only mode, code). The kinds are match
// (result of a table match), matchPoule (result of a pool bout), piste (piste and time of a
// table match) and arbitre (its referees); with a code the bout is loaded at once.
//
// Nothing happens until start-up installs the window (installer_fenetres_saisie_match).
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// Shows the entry window modally; returns when it is closed.
void saisir_match(Alo* sorte, bool cartons_seuls, const std::string& code);
using OuvertureSaisieMatch =
    std::function<void(Alo* sorte, bool cartons_seuls, const std::string& code)>;
// Installs the window's opening (an empty function puts the do-nothing one back).
void installer_saisie_match(OuvertureSaisieMatch ouverture);

}  // namespace valdore
