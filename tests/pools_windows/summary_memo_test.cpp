// The pools window's summary memo: rewritten only when its lines change, each line counted
// by its length.
#include "pools/windows/summary_memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

TEST(ResumeMemo, TheMemoIsRewrittenOnlyWhenItsLinesChange) {
  Memo m("MemoPoules");
  EXPECT_EQ(memo_si_change(m, " - Tour 1\r - Poules"), 2);
  EXPECT_EQ(m.lignes(), (std::vector<std::string>{" Tour 1", " Poules"}));
  EXPECT_EQ(memo_si_change(m, " - Tour 1\r - Poules"), -1);
  EXPECT_EQ(memo_si_change(m, std::string(150, 'x')), 2);
}

}  // namespace
}  // namespace valdore
