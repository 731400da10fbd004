// Leak check of values for tests: a snapshot of the created and freed counters, and a test
// fixture that fails a test which leaves values of the freed kinds (lists, objects,
// properties, decimals, texts, dates, times of day, chronos, wrappers) alive.
//
// Interned texts are permanent by design and are not counted as left over. The fixture
// runs the test with unique-strings mode off, so that every text the test makes is a value
// of its own that must be freed; a test may turn the mode on (its interned texts are
// allowed). Modes are restored after each test.
#pragma once

#include "lang/values.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace valdore {

class BilanValeurs {
 public:
  // Takes the snapshot.
  BilanValeurs();
  // "listes +2, objets +1" for every kind whose created minus freed changed since the
  // snapshot; empty when balanced.
  std::string ecarts() const;

 private:
  std::array<int64_t, 12> reste_{};
  int64_t chaines_internees_ = 0;
};

class TestValeurs : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  BilanValeurs* bilan_ = nullptr;
  bool chaines_uniques_ = true;
  bool recuperation_ = true;
};

}  // namespace valdore
