// Who starts a table of a mixed team event, as the order sheet fetches it when it loads a
// match: asked once and kept on the table, drawn without asking in official-rules mode,
// cancelled without storing anything, and with the wheelchair category of a mixed-weapon
// event.
#include "competition/current_competition.h"
#include "lang/symbol_lookup.h"
#include "platform/random_source.h"
#include "tables/table_fixture.h"
#include "tables/team_matches.h"

#include <string>

namespace valdore {
namespace {

// The scripted port, with a cancel button that the test may press.
class PortAnnulable : public essai::PortTableaux {
 public:
  int annulations = 0;  // the next choices cancelled
  int choix_montres = 0;
  void choix_gen(const std::string& t, const std::string& c, bool avec_annuler, bool& confirme,
                 std::string& l, int& indice) override {
    ++choix_montres;
    if (annulations > 0) {
      --annulations;
      montres.push_back(t);
      confirme = false;
      return;
    }
    PortTableaux::choix_gen(t, c, avec_annuler, confirme, l, indice);
  }
};

class QuiCommence : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_interaction(&port_annulable_);
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    put_prop(competition_, sym("mixte"), sym("sexe"));
    serie("a", 4, 2, "((classement_initial 1 4))");
    initialisation_donnees_tableaux("essai");
    put_prop(description("a4"), StrToChaine("tableau de 4"), sym("nom_etendu"));
    a4_ = get_tableau(sym("a4"));
  }
  PortAnnulable port_annulable_;
  Alo* a4_ = nullptr;
};

TEST_F(QuiCommence, TheChoiceIsAskedOnceToldAndKeptOnTheTable) {
  port_annulable_.choix_faits.push_back(2);  // boys
  EXPECT_EQ(qui_commence_tableau(sym("a4"), false, false, true), sym("masculin"));
  EXPECT_EQ(get_prop(a4_, sym("d_abord")), sym("masculin"));
  ASSERT_EQ(port_annulable_.montres.size(), 2u);
  EXPECT_EQ(port_annulable_.montres[0], texte_maj("qui_commence"));
  EXPECT_EQ(port_annulable_.montres[1], "Tableau de 4 : " + texte("garcons_commencent"));
  EXPECT_GT(crochets_.changements, 0);
  // Set once: given back without asking.
  EXPECT_EQ(qui_commence_tableau(sym("a4"), false, false, true), sym("masculin"));
  EXPECT_EQ(port_annulable_.choix_montres, 1);
}

TEST_F(QuiCommence, ACancelStoresNothingOrIsAskedAgainWhenCancellingIsNotAllowed) {
  port_annulable_.annulations = 1;
  EXPECT_EQ(qui_commence_tableau(sym("a4"), true, false, false), nullptr);
  EXPECT_EQ(get_prop(a4_, sym("d_abord")), nullptr);
  port_annulable_.annulations = 2;
  port_annulable_.choix_faits.push_back(1);  // girls, at the third showing
  EXPECT_EQ(qui_commence_tableau(sym("a4"), false, false, false), sym("feminin"));
  EXPECT_EQ(port_annulable_.choix_montres, 4);
}

TEST_F(QuiCommence, OfficialRulesModeDrawsWithoutAskingAndTheDrawIsEven) {
  put_prop(competition_, sym("vrai"), sym("modeFIE"));
  int filles = 0;
  for (int k = 0; k < 200; ++k) {
    put_prop(a4_, nullptr, sym("d_abord"));
    Alo* d = qui_commence_tableau(sym("a4"), false, false, false);
    ASSERT_TRUE(d == sym("feminin") || d == sym("masculin"));
    if (d == sym("feminin")) ++filles;
  }
  EXPECT_EQ(port_annulable_.choix_montres, 0);
  EXPECT_GT(filles, 60);
  EXPECT_LT(filles, 140);
  fixer_mode_FIE(false);
}

TEST_F(QuiCommence, AMixedWeaponTableAlsoChoosesItsStartingCategory) {
  put_prop(competition_, sym("mixte"), sym("arme"));
  port_annulable_.choix_faits.push_back(1);  // girls
  port_annulable_.choix_faits.push_back(2);  // category B
  Alo* categorie = nullptr;
  EXPECT_EQ(qui_commence_tableau(sym("a4"), false, false, true, &categorie), sym("feminin"));
  EXPECT_EQ(categorie, sym("B"));
  EXPECT_EQ(get_prop(a4_, sym("cat_d_abord")), sym("B"));
  ASSERT_FALSE(port_annulable_.montres.empty());
  EXPECT_EQ(port_annulable_.montres.back(),
            "Tableau de 4 : " + texte("filles_commencent") + ", Category B first");
}

}  // namespace
}  // namespace valdore
