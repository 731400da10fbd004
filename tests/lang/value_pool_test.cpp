// The value pool: blocks of every size are never handed out twice while in use, whatever
// the order of making and freeing; freed blocks are made again before new pages are taken;
// values a reader makes together leave the pages passed over usable by other values.
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_pool.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace valdore {
namespace {

class PoolValeurs : public TestValeurs {};

// A fixed pseudo-random sequence.
uint32_t hasard(uint32_t& graine) {
  graine = graine * 1664525u + 1013904223u;
  return graine >> 8;
}

// A value of one of the pooled sizes that holds the number n, and the number it holds.
Alo* valeur(uint32_t n) {
  switch (n % 5) {
    case 0:
      return nouveau_decimal(n);
    case 1:
      return new Chaine(std::to_string(n));
    case 2:
      return cons(nouveau_decimal(n), nullptr);
    case 3:
      return new Tchrono(0, n % 60, n % 100);
    default: {
      Objet* o = creer_objet();
      put_prop(o, nouveau_decimal(n), sym_cle());
      return o;
    }
  }
}
bool tient(Alo* v, uint32_t n) {
  switch (n % 5) {
    case 0:
      return DecToReal(v) == n;
    case 1:
      return static_cast<Chaine*>(v)->texte == std::to_string(n);
    case 2:
      return DecToReal(car(v)) == n;
    case 3:
      return static_cast<Tchrono*>(v)->secondes == static_cast<int16_t>(n % 60) &&
             static_cast<Tchrono*>(v)->centiemes == static_cast<int16_t>(n % 100);
    default:
      return DecToReal(get_prop(v, sym_cle())) == n;
  }
}

TEST_F(PoolValeurs, LiveValuesKeepTheirBlocksThroughMixedMakingAndFreeing) {
  uint32_t graine = 7;
  std::vector<std::pair<Alo*, uint32_t>> vivantes;
  for (int tour = 0; tour < 6; ++tour) {
    for (int i = 0; i < 20000; ++i) {
      const uint32_t n = hasard(graine);
      vivantes.emplace_back(valeur(n), n);
    }
    // A random half is freed, in random order.
    for (size_t i = vivantes.size(); i > 1; --i)
      std::swap(vivantes[i - 1], vivantes[hasard(graine) % i]);
    for (size_t i = vivantes.size() / 2; i < vivantes.size(); ++i) liberer(vivantes[i].first);
    vivantes.resize(vivantes.size() / 2);
    std::set<Alo*> adresses;
    for (auto& [v, n] : vivantes) {
      ASSERT_TRUE(tient(v, n)) << "round " << tour;
      ASSERT_TRUE(adresses.insert(v).second) << "one block handed out twice";
    }
  }
  for (auto& [v, n] : vivantes) liberer(v);
}

TEST_F(PoolValeurs, FreedBlocksAreMadeAgainBeforeNewPages) {
  auto faire = [] {
    std::vector<Alo*> v;
    for (uint32_t i = 0; i < 50000; ++i) v.push_back(valeur(i));
    return v;
  };
  std::vector<Alo*> v = faire();
  for (Alo*& x : v) liberer(x);
  const size_t pages = pool_valeurs::statistiques().pages;
  for (int tour = 0; tour < 3; ++tour) {
    v = faire();
    for (Alo*& x : v) liberer(x);
  }
  EXPECT_EQ(pool_valeurs::statistiques().pages, pages);
}

TEST_F(PoolValeurs, ValuesMadeTogetherTakePagesOfTheirOwnAndGiveTheOthersBack) {
  // The free blocks of this size that earlier tests left are taken first, so that the pages
  // below are the only ones with room.
  std::vector<Alo*> pris;
  for (const size_t pages = pool_valeurs::statistiques().pages;
       pool_valeurs::statistiques().pages == pages;)
    pris.push_back(nouveau_decimal(0));
  // Pages left half full by earlier work.
  std::vector<Alo*> v;
  for (uint32_t i = 0; i < 40000; ++i) v.push_back(nouveau_decimal(i));
  for (size_t i = 0; i < v.size(); i += 2) liberer(v[i]);
  const size_t avant = pool_valeurs::statistiques().pages;
  std::vector<Alo*> ensemble;
  {
    const pool_valeurs::GardeValeursGroupees groupe;
    for (uint32_t i = 0; i < 6000; ++i) ensemble.push_back(nouveau_decimal(i));
  }
  const size_t apres_groupe = pool_valeurs::statistiques().pages;
  EXPECT_GT(apres_groupe, avant) << "values made together went among the older ones";
  // Ordinary values then fill the half-full pages before any new page is taken.
  std::vector<Alo*> w;
  for (uint32_t i = 0; i < 15000; ++i) w.push_back(nouveau_decimal(i));
  EXPECT_EQ(pool_valeurs::statistiques().pages, apres_groupe) << "the pages passed over were lost";
  for (auto* l : {&v, &w, &ensemble, &pris})
    for (size_t i = 0; i < l->size(); ++i)
      if (l != &v || i % 2) liberer((*l)[i]);
}

}  // namespace
}  // namespace valdore
