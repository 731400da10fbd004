/*
 * Compares before writing, and counts before the lines are moved into the memo; a 250-character
 * line counts 3, an empty one 1.
 */
#include "pools/windows/summary_memo.h"

#include "pools/phase_summary.h"

#include <utility>
#include <vector>

namespace valdore {

int memo_si_change(Memo& memo, const std::string& texte) {
  std::vector<std::string> lignes = lignes_memo(texte);
  if (memo.lignes() == lignes) return -1;
  int n = 0;
  for (const std::string& l : lignes) n += static_cast<int>(l.size() / 100) + 1;
  memo.fixer_lignes(std::move(lignes));
  return n;
}

}  // namespace valdore
