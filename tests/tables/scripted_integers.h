// The tables tests' scripted port, also typing the integers queued into the integer dialogs
// (the substitution bouts of the detailed team entry).
#pragma once

#include "tables/table_fixture.h"

#include <deque>
#include <string>

namespace valdore::essai {

class PortEntiers : public PortTableaux {
 public:
  std::deque<int> entiers;
  void lire_entier(const std::string& t, int& v, bool& confirme, bool) override {
    montres.push_back(t);
    confirme = true;
    if (!entiers.empty()) {
      v = entiers.front();
      entiers.pop_front();
    }
  }
};

}  // namespace valdore::essai
