// The result entry commands in the main window's competition menu: each opens its window
// through the model's seam (stand-ins here record the openings), and the pool entries tell
// the user when no round is being fenced.
#include "base/texts.h"
#include "command_fixture.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "pools/pool_entry.h"
#include "shell/entry_commands.h"
#include "shell/main_window.h"
#include "support/shown_dialogs.h"
#include "tables/match_entry_seam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class CommandesSaisie : public essai::CommandesEssai {
 protected:
  // Stand-ins that record the openings, in place of the windows start-up installed.
  void noter_ouvertures() {
    installer_saisie_match([this](Alo* sorte, bool, const std::string& code) {
      ouvertures.push_back(AloToTexte(sorte) + ":" + code);
    });
    installer_ouverture_saisie_poule([this](bool resultats, int tour, int poule) {
      ouvertures.push_back(std::string(resultats ? "grille" : "pistes") + ":" +
                           std::to_string(tour) + ":" + std::to_string(poule));
    });
  }
  std::vector<std::string> ouvertures;
};

TEST_F(CommandesSaisie, TheCompetitionMenuOpensEveryEntryWindow) {
  // The items are those start-up puts in the competition menu.
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  noter_ouvertures();
  const std::vector<std::pair<const char*, const char*>> items = {
      {"SaisiePoules", "menu_saisie_poules"},
      {"PistesArbitresPoules", "menu_pistes_poules"},
      {"SaisieMatchPoule", "menu_saisie_match_poule"},
      {"SaisieMatchTableau", "menu_saisie_match"},
      {"PistesMatchsTableau", "menu_pistes_matchs"}};
  for (const auto& [nom, cle] : items) {
    ASSERT_NE(f.element_menu(nom), nullptr) << nom;
    EXPECT_EQ(f.element_menu(nom)->legende(), texte_maj(cle));
    EXPECT_TRUE(f.element_menu(nom)->visible());
  }
  fixer_competition_ouverte(true);
  Alo* formule = creer_objet();
  setqq(StrToSym("ma_formule"), formule);
  // Not while the round is being composed: the user is told and nothing opens.
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  put_prop(formule, StrToSym("constitution"), StrToSym("etatTour"));
  put_prop(formule, IntToEnt(1), StrToSym("nutour"));
  f.element_menu("SaisiePoules")->sur_clic();
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_moment_saisie_poules"));
  EXPECT_TRUE(ouvertures.empty());
  put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
  for (const auto& [nom, cle] : items) f.element_menu(nom)->sur_clic();
  EXPECT_EQ(ouvertures, (std::vector<std::string>{"grille:0:0", "pistes:0:0",
                                                  "matchpoule:", "match:", "piste:"}));
  // A display station has no entry.
  TFicheAppli diapo(true);
  init_appli(diapo, dossiers, demarrage);
  EXPECT_FALSE(diapo.element_menu("SaisieMatchTableau")->visible());
}

}  // namespace
}  // namespace valdore
