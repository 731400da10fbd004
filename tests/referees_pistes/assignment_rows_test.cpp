// The assignment's rows built from the bouts of a table and the state written back into them.
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_fixture.h"
#include "referees_pistes/assignment_fixture.h"
#include "referees_pistes/assignment_rows.h"
#include "support/service_guard.h"
#include "tables/table_store.h"

namespace valdore {
namespace {

class LignesTableauEssai : public essai::PoulesEssai {
 protected:
  // The cached table is dropped first, while the base fixture is still set up; garde_ is a member,
  // so it outlives both steps.
  void TearDown() override {
    vider_objets_tableaux();
    PoulesEssai::TearDown();
  }
  essai::GardeServices garde_;
};

TEST_F(LignesTableauEssai, BoutsGiveRowsWithTheirQuartersAndTakeTheirReferees) {
  Alo* fra = nation(1, "FRA");
  Alo* ita = nation(2, "ITA");
  Alo* t = creer_objet();
  put_prop(t, StrToSym("A16"), StrToSym("nom"));
  put_prop(t, IntToEnt(16), StrToSym("taille"));
  Alo* matchs = nullptr;
  // cons puts each bout at the head, so counting down from 8 leaves the list in order 1 to 8, and
  // index 2 is bout 3 in the rows and in the list alike.
  for (int k = 8; k >= 1; --k) {
    Alo* t1 = tireur(100 + k, "T" + std::to_string(k), k == 3 ? fra : ita);
    // Bout 8 has the symbol nobody as its second fencer, which makes its row pas_de_match; bout 1
    // carries a winner and becomes termine.
    Alo* t2 = k == 8 ? static_cast<Alo*>(StrToSym("nobody"))
                     : tireur(200 + k, "U" + std::to_string(k), ita);
    matchs = cons(essai::match_a_heure(t1, t2, k == 1 ? t1 : nullptr, k, 10), matchs);
  }
  put_prop(t, matchs, StrToSym("les_matches"));
  mettre_tableau_en_cache(t);
  Alo* r1 = entite("arbitre", 1, "[nom \"R1\"] [presence present]");
  put_prop(r1, fra, StrToSym("nation1"));
  Alo* r2 = entite("arbitre", 2, "[nom \"R2\"] [presence present]");

  ContexteAffect c;
  construire_lignes_tableaux(c, {StrToSym("A16")}, false);
  ASSERT_EQ(c.lignes.size(), 8u);
  EXPECT_EQ(c.lignes[0].etat, termine);
  EXPECT_EQ(c.lignes[7].etat, pas_de_match);
  EXPECT_EQ(c.lignes[2].etat, a_affecter);
  // With 8 bouts a quarter spans two and a half four, so bout 3 falls in quarter 2, half 1 and
  // eighth 3.
  EXPECT_EQ(c.lignes[2].quart, 2);
  EXPECT_EQ(c.lignes[2].demi, 1);
  EXPECT_EQ(c.lignes[2].huitieme, 3);
  EXPECT_EQ(c.lignes[2].heure, 600);
  ajouter_arbitres_presents(c);
  ASSERT_EQ(c.liste.size(), 2u);
  EtatAffect e = etat_initial(c);
  EXPECT_FALSE(e.entrees[0].presente);
  ASSERT_TRUE(e.entrees[2].presente);
  // Places hold indices into c.arbitres: 1 is r2 in the first slot, 0 is r1 in the video slot, and
  // -1 is empty and not written back.
  e.entrees[2].places = {{1, -1, -1, 0}};
  affecter_arbitres_aux_matches(c, e, true, true);
  Alo* m3 = nieme(get_prop(t, StrToSym("les_matches")), 2);
  Alo* stockes = get_prop(m3, StrToSym("arbitre"));
  ASSERT_EQ(longueur(stockes), 1);
  EXPECT_EQ(car(stockes), r2);
  EXPECT_EQ(get_prop(m3, StrToSym("arbitreVideo")), r1);
  // Read again, the stored referees are the opening's state.
  ContexteAffect c2;
  construire_lignes_tableaux(c2, {StrToSym("A16")}, false);
  const EtatAffect e2 = etat_initial(c2);
  // c2 never calls ajouter_arbitres_presents, so its referees come from the bouts; comparing
  // entite avoids relying on equal indices in both contexts.
  EXPECT_EQ(c2.arbitres[static_cast<size_t>(e2.entrees[2].places[0])].entite, r2);
  EXPECT_EQ(c2.arbitres[static_cast<size_t>(e2.entrees[2].places[3])].entite, r1);
}

}  // namespace
}  // namespace valdore
