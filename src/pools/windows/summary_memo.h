// The pools window's summary memo: the summary's text shown in a memo, rewritten only when
// its lines change.
#pragma once

#include "platform/memo.h"

#include <string>

namespace valdore {

// Rewrites the memo with the text cut at carriage returns (lignes_memo of pools/phase_summary.h):
// -1 when it already shows those lines, else the number of display lines (each line counts length /
// 100 + 1).
int memo_si_change(Memo& memo, const std::string& texte);

}  // namespace valdore
