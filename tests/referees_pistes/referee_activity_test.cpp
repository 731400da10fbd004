// The referee activity: pools counted by role, the weighted total and the shortfall mark.
#include "pools/pool_fixture.h"
#include "referees_pistes/referee_activity.h"
#include "support/service_guard.h"

namespace valdore {
namespace {

TEST(RefereeActivity, ShortfallMarks) {
  const struct {
    int total, moyenne, moins;
  } cas[] = {{34, 50, -2}, {34, 35, 0}, {25, 35, -1}, {19, 35, -2}, {0, 0, 0}};
  for (const auto& c : cas) EXPECT_EQ(marque_moins(c.total, c.moyenne), c.moins) << c.total << " " << c.moyenne;
}

class ActiviteEssai : public essai::PoulesEssai {
 protected:
  essai::GardeServices garde_;
};

TEST_F(ActiviteEssai, PoolsCountByRoleAndTheTotalWeighsThem) {
  tour(3);
  etat("poules", "en_cours", 1);
  Alo* a = entite("arbitre", 1, "[nom \"A\"] [presence present]");
  Alo* b = entite("arbitre", 2, "[nom \"B\"] [presence present]");
  entite("arbitre", 3, "[nom \"C\"] [presence present]");
  for (int p = 1; p <= 3; ++p) {
    Alo* l = cons(tireur(10 + p, "T"), nullptr);
    Alo* x = poule(1, p, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    put_prop(x, cons(a, nullptr), StrToSym("arbitre"));
    if (p == 1) put_prop(x, b, StrToSym("arbitreVideo"));
    mettre_poule_cache(1, p, x);
  }
  Alo* r = calculer_activite_arbitres(3, false, PorteeActivite{}, true);
  EXPECT_EQ(longueur(r), 2);
  liberer_cellules(r);
  EXPECT_EQ(get_prop_entier(a, StrToSym("poules")), 3);
  EXPECT_EQ(get_prop_entier(a, StrToSym("total")), 30);
  EXPECT_EQ(get_prop_entier(b, StrToSym("total")), 2);
  // Video roles only (2): the referee's pools do not raise its counter.
  r = calculer_activite_arbitres(2, false, PorteeActivite{}, false);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(get_prop_entier(a, StrToSym("poules")), 0);
  EXPECT_EQ(get_prop_entier(b, StrToSym("poules")), 1);
  // The round being assigned left out: nobody has anything.
  PorteeActivite sauf;
  sauf.tours_exclus.push_back(1);
  calculer_activite_arbitres(3, true, sauf, false);
  EXPECT_EQ(get_prop_entier(a, StrToSym("total")), 0);
  marquer_arbitres_activite(-1);
  EXPECT_EQ(get_prop(a, StrToSym("poules")), nullptr);
}

}  // namespace
}  // namespace valdore
