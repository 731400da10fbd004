// The pools phase's commands in the main window's competition menu: there after start-up,
// and telling the user when the phase does not allow them.
#include "base/texts.h"
#include "command_fixture.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "shell/course_commands.h"
#include "shell/main_window.h"
#include "shell/pool_commands.h"
#include "support/shown_dialogs.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

using CommandesPoules = essai::CommandesEssai;

TEST_F(CommandesPoules, ComposingAndClosingLeftTheCompetitionMenuAndRefuseOutOfTurn) {
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  // The pools and tables windows offer them now.
  EXPECT_EQ(f.element_menu("constitution2"), nullptr);
  EXPECT_EQ(f.element_menu("ClotureTourPoules"), nullptr);
  EXPECT_EQ(f.element_menu("ConstitutionTableaux"), nullptr);  // the tables window's
  // No competition open: nothing happens.
  effacer_dialogues_affiches();
  EXPECT_FALSE(commande_constitution_poules());
  EXPECT_FALSE(commande_cloture_tour());
  EXPECT_TRUE(dialogues_affiches().empty());
  // The round's pools already made: the user is told, for each command in its turn.
  fixer_competition_ouverte(true);
  Alo* formule = creer_objet();
  setqq(StrToSym("ma_formule"), formule);
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
  put_prop(formule, IntToEnt(1), StrToSym("nutour"));
  EXPECT_FALSE(commande_constitution_poules());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_moment_constitution"));
  put_prop(formule, StrToSym("constitution"), StrToSym("etatTour"));
  EXPECT_FALSE(commande_cloture_tour());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_moment_cloture"));
  // Before the pools of a formula without rounds of pools: nothing to compose.
  put_prop(formule, StrToSym("debut"), StrToSym("etat"));
  EXPECT_FALSE(commande_constitution_poules());
  EXPECT_EQ(get_prop(formule, StrToSym("etat")), StrToSym("debut"));
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_moment_constitution"));
}

// The commands that change the course of the competition, once installed.
TEST_F(CommandesPoules, TheCompetitionMenuOffersTheChangesOfCourse) {
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  installer_commandes_deroulement(f);
  const std::pair<const char*, const char*> articles[] = {
      {"RefairePoules", "menu_refaire_tour"},
      {"RevenirTourN", "menu_revenir_tour"},
      {"remplissageautoPoules", "menu_remplissage_auto_poules"},
      {"RefaireTableau", "menu_refaire_tableau"},
      {"remplissageautoTableaux", "menu_remplissage_auto_tableaux"},
      {"ModifPoules", "menu_modif_poules"},
  };
  for (const auto& [nom, cle] : articles) {
    ElementMenu* e = f.element_menu(nom);
    ASSERT_NE(e, nullptr) << nom;
    EXPECT_EQ(e->legende(), texte_maj(cle)) << nom;
  }
  // No competition open: nothing happens.
  effacer_dialogues_affiches();
  f.element_menu("RefairePoules")->sur_clic();
  EXPECT_TRUE(dialogues_affiches().empty());
  // In the tables, past their composition: the user is told to go back in the tables.
  fixer_competition_ouverte(true);
  Alo* formule = creer_objet();
  setqq(StrToSym("ma_formule"), formule);
  put_prop(formule, StrToSym("tableaux"), StrToSym("etat"));
  put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
  put_prop(formule, IntToEnt(2), StrToSym("nutour"));
  f.element_menu("RefairePoules")->sur_clic();
  EXPECT_EQ(essai::message_dernier_dialogue(),
            texte("pour_cela") + " " + texte("arriere") + " " + texte("dans_tableaux"));
  f.element_menu("RefaireTableau")->sur_clic();
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_tab_refaisable"));
  f.element_menu("ModifPoules")->sur_clic();
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_moment_cloture"));
}

}  // namespace
}  // namespace valdore
