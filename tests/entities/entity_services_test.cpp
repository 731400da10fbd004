// What the entities layer installs at start-up for the layers below it: a fencer whose
// league is still a key reaches its league through the open league table, and the path
// accessor computes the federation codes from it.
#include "entities/entity_services.h"
#include "entities/field_values.h"
#include "entity_fixture.h"
#include "lang/objects.h"

namespace valdore::essai {
namespace {

class ServicesEntites : public TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    // As before start-up: nothing installed.
    installer_chercher_entite_par_cle(nullptr);
    installer_calcul_code_ligue(nullptr);
  }
};

TEST_F(ServicesEntites, LeagueCodesAreComputedThroughTheLeagueTable) {
  TFicheEntites& ligues = table("ligue");
  ligues.inserer_ligne(entite("ligue", "[nom \"IDF\"] [cid \"75\"] [region \"Ile-de-France\"]"));
  const int32_t cle = EntToInt(get_prop(par_nom(ligues, "IDF"), sym_cle()));
  TFicheEntites& tireurs = table("tireur");
  tireurs.inserer_ligne(entite("tireur", "[nom \"DUPONT\"] [ligue1 " + std::to_string(cle) + "]"));
  tireurs.inserer_ligne(
      entite("tireur", "[nom \"MARTIN\"] [ligue1 " + std::to_string(cle + 1) + "]"));
  Alo* dupont = par_nom(tireurs, "DUPONT");
  Alo* martin = par_nom(tireurs, "MARTIN");
  ASSERT_NE(dupont, nullptr);
  ASSERT_NE(martin, nullptr);

  // Before: the key stays a key and the codes are nil.
  EXPECT_EQ(EntToInt(ligue_de(dupont)), cle);
  EXPECT_EQ(Gget_prop_l(dupont, StrToSym("cid")), nullptr);

  installer_services_entites();
  EXPECT_EQ(ligue_de(dupont), par_nom(ligues, "IDF"));
  EXPECT_EQ(AloToTexte(Gget_prop_l(dupont, StrToSym("cid"))), "75");
  EXPECT_EQ(AloToTexte(Gget_prop_l(dupont, StrToSym("region"))), "Ile-de-France");
  // A key with no entity in the table stays a key, and gives no codes.
  EXPECT_EQ(EntToInt(ligue_de(martin)), cle + 1);
  EXPECT_EQ(Gget_prop_l(martin, StrToSym("cid")), nullptr);
}

TEST_F(ServicesEntites, WithoutAnOpenTableAKeyStaysAKey) {
  installer_services_entites();
  Alo* seul = entite("tireur", "[nom \"SEUL\"] [ligue1 7]");
  incr_compte(seul);
  EXPECT_EQ(EntToInt(ligue_de(seul)), 7);
  EXPECT_EQ(Gget_prop_l(seul, StrToSym("cid")), nullptr);
  dereferencer(seul);
}

}  // namespace
}  // namespace valdore::essai
