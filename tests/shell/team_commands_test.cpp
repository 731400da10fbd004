// The team events' commands in the main window's competition menu: added with their
// captions, doing nothing without a competition, telling the user outside a team
// competition, and opening the who-starts dialog of the tables in one.
#include "base/texts.h"
#include "command_fixture.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "shell/main_window.h"
#include "shell/team_commands.h"
#include "support/shown_dialogs.h"
#include "tables/team_matches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

using CommandesEquipes = essai::CommandesEssai;

TEST_F(CommandesEquipes, TheCompetitionMenuOpensWhoStartsInATeamCompetition) {
  TFicheAppli f(false);
  // The items are those start-up puts in the competition menu.
  init_appli(f, dossiers, demarrage);
  ElementMenu* qui = f.element_menu("QuiCommenceChoix");
  ElementMenu* tableaux = f.element_menu("QuiEst1_4_choix");
  ElementMenu* poules = f.element_menu("QuiEst1_4_poules");
  ASSERT_NE(qui, nullptr);
  ASSERT_NE(tableaux, nullptr);
  ASSERT_NE(poules, nullptr);
  EXPECT_EQ(qui->legende(), texte_maj("menu_qui_commence"));
  EXPECT_TRUE(qui->visible());
  int montres = 0;
  installer_dialogue_qui_commence([&] { ++montres; });
  // No competition open: nothing happens.
  effacer_dialogues_affiches();
  qui->sur_clic();
  tableaux->sur_clic();
  EXPECT_TRUE(dialogues_affiches().empty());
  EXPECT_EQ(montres, 0);
  // An individual competition: the user is told.
  fixer_competition_ouverte(true);
  Alo* c = creer_objet();
  setqq(StrToSym("ma_competition"), c);
  put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
  qui->sur_clic();
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_compe_equipes"));
  EXPECT_EQ(montres, 0);
  // A team competition: the dialog opens.
  put_prop(c, StrToSym("par_equipes"), StrToSym("type_compe"));
  qui->sur_clic();
  EXPECT_EQ(montres, 1);
  // A display station has none of them.
  TFicheAppli diapo(true);
  init_appli(diapo, dossiers, demarrage);
  EXPECT_FALSE(diapo.element_menu("QuiCommenceChoix")->visible());
}

// The order sheet of team matches: in the competition menu of a team competition only,
// shown when the menu opens; during the pools it takes the pools' team matches, afterwards
// the tables'.
TEST_F(CommandesEquipes, TheCompetitionMenuOpensTheOrderSheetInATeamCompetition) {
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  ElementMenu* ordre = f.element_menu("Saisiedelordredesequipes1");
  ASSERT_NE(ordre, nullptr);
  EXPECT_EQ(ordre->legende(), texte_maj("sais_ordre_equipe"));
  std::vector<std::string> ouvertures;
  installer_saisie_ordre_rencontre([&](Alo* sorte, const std::string& code) {
    ouvertures.push_back(AloToTexte(sorte) + ":" + code);
  });
  fixer_competition_ouverte(true);
  Alo* c = creer_objet();
  setqq(StrToSym("ma_competition"), c);
  put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
  f.Comptition1->sur_clic();
  EXPECT_FALSE(ordre->visible());
  put_prop(c, StrToSym("par_equipes"), StrToSym("type_compe"));
  f.Comptition1->sur_clic();
  EXPECT_TRUE(ordre->visible());
  Alo* formule = creer_objet();
  setqq(StrToSym("ma_formule"), formule);
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  ordre->sur_clic();
  put_prop(formule, StrToSym("tableaux"), StrToSym("etat"));
  ordre->sur_clic();
  EXPECT_EQ(ouvertures, (std::vector<std::string>{"matchpoule:", "match:"}));
  setqq(StrToSym("ma_formule"), nullptr);
}

}  // namespace
}  // namespace valdore
