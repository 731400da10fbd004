// The deferred preparation of an object made at its first use: what start-up sets reaches the
// object whether the object is made before or after start-up, once per setting.
#include "base/made_on_first_use.h"

#include <gtest/gtest.h>

#include <string>

namespace valdore {
namespace {

struct Objet {
  std::string etat;
  int preparations = 0;
};

TEST(PreparationDifferee, ReachesTheObjectWhenItIsMadeOrAtOnceIfItIsMadeAlready) {
  // Set before the object is made: nothing runs until it is made, then once.
  {
    PreparationDifferee<Objet> p;
    int appels = 0;
    p.fixer([&](Objet& o) {
      ++appels;
      ++o.preparations;
      o.etat = "avant";
    });
    EXPECT_EQ(appels, 0);
    EXPECT_EQ(p.objet(), nullptr);
    Objet o;
    p.faite(o);
    p.faite(o);  // every later use of the object finds it prepared, not prepared again
    EXPECT_EQ(p.objet(), &o);
    EXPECT_EQ(o.etat, "avant");
    EXPECT_EQ(o.preparations, 1);
    // Set again (a second start-up): applied at once to the object made.
    p.fixer([](Objet& x) { x.etat = "apres"; });
    EXPECT_EQ(o.etat, "apres");
  }
  // Made before anything was set: the object stays as made until start-up sets it.
  {
    PreparationDifferee<Objet> p;
    Objet o;
    p.faite(o);
    EXPECT_EQ(o.preparations, 0);
    p.fixer([](Objet& x) { ++x.preparations; });
    EXPECT_EQ(o.preparations, 1);
  }
}

}  // namespace
}  // namespace valdore
