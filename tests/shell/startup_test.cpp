// Start-up of the tournament manager: options before texts, the language file the options
// name, and a main window whose captions come from the loaded texts.
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "pools/formula_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "ui/help_window.h"
#include "user_folders.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Back to French texts and written options for the other tests of this program.
void revenir_au_francais(const DossiersAppli& dossiers) {
  fixer_ecriture_options_suspendue(false);
  supprimer_fichier(dossiers.ressources1 + "/options.opt");
  supprimer_fichier(dossiers.ressources1 + "/langues.opt");
  fixer_option_texte("textes_valdore", "textes_fra.txt");
  demarrer_programme(false, dossiers);
  EXPECT_EQ(texte("fichier"), "Fichier");
}

TEST(Demarrage, LoadsTheFrenchTextsWhenTheOptionsNameNone) {
  essai::DossierTemporaire d;
  const DossiersAppli dossiers = essai::dossiers_dans(d);
  fixer_option_texte("textes_valdore", "");  // whatever an earlier start of this run read
  const ResultatDemarrage r = demarrer_programme(false, dossiers);
  EXPECT_EQ(r.options.etat, LectureOptions::absent);
  EXPECT_TRUE(dossier_existe(dossiers.ressources1));
  EXPECT_EQ(nom_de(fichier_textes_demarrage(dossiers)), "textes_fra.txt");
  EXPECT_EQ(texte("fichier"), "Fichier");

  // The main window built after start-up shows real captions, and is on screen.
  TFicheAppli f(false);
  for (const auto& e : f.MainMenu1.elements())
    if (e->visible()) {
      EXPECT_NE(e->legende_sans_accelerateur().front(), '?') << e->legende();
    }
  FenetreQt fenetre(f);
  f.montrer();
  EXPECT_FALSE(essai::capturer(fenetre, "valdore_after_startup").empty());

  // The help menu reaches the help window with the general section of the shipped file.
  f.general1->cliquer();
  EXPECT_TRUE(fiche_aide().visible());
  EXPECT_GT(fiche_aide().MemoAide.nombre_lignes(), 2u);
  fiche_aide().cacher();
}

TEST(Demarrage, LoadsTheLanguageFileTheOptionsName) {
  essai::DossierTemporaire d;
  const DossiersAppli dossiers = essai::dossiers_dans(d);
  creer_dossier(dossiers.ressources1);
  essai::poser(dossiers.ressources1 + "/options.opt",
               "(def options\r\n textes_valdore "
               "\"C:\\\\Valdore\\\\Ressources2\\\\Textes\\\\textes_eng.txt\"\r\n)\r\n");
  const ResultatDemarrage r = demarrer_programme(false, dossiers);
  EXPECT_EQ(r.options.etat, LectureOptions::lu);
  EXPECT_EQ(nom_de(fichier_textes_demarrage(dossiers)), "textes_eng.txt");
  EXPECT_EQ(texte("fichier"), "File");
  revenir_au_francais(dossiers);
}

TEST(Demarrage, TellsTheLogsWhetherACompetitionIsOpenAndWhere) {
  essai::DossierTemporaire d;
  const ContexteLogs ancien = contexte_logs();
  contexte_logs() = ContexteLogs{};
  demarrer_programme(false, essai::dossiers_dans(d));
  const ContexteLogs& c = contexte_logs();
  ASSERT_TRUE(c.competition_ouverte && c.dossier_competition && c.role_auxiliaire);

  struct Fenetre : FenetreApplication {
    std::string dossier_competition() override { return "/compes/open"; }
  } fenetre;
  installer_fenetre_application(&fenetre);
  EXPECT_FALSE(c.competition_ouverte());
  EXPECT_EQ(c.dossier_competition(), "");  // no folder while nothing is open
  fixer_competition_ouverte(true);
  EXPECT_TRUE(c.competition_ouverte());
  EXPECT_EQ(c.dossier_competition(), "/compes/open");
  fixer_mode_auxiliaire(true);
  EXPECT_EQ(c.role_auxiliaire(), 1);

  installer_fenetre_application(nullptr);
  raz_etat_poste();
  contexte_logs() = ancien;
}

TEST(Demarrage, PutsTheFormulaAndTheTablesEngineBehindTheirPorts) {
  installer_services_poules(nullptr);
  installer_services_tableaux(nullptr);
  ServicesTableaux* nul = &services_tableaux();
  installer_services_programme();
  EXPECT_NE(dynamic_cast<ServicesFormule*>(&services_poules()), nullptr);
  EXPECT_NE(&services_tableaux(), nul);
  installer_services_poules(nullptr);
  installer_services_tableaux(nullptr);
}

// A damaged options file at start-up: the texts are there before the message, the file is
// kept aside before anything is asked, and the message names its new name.
TEST(Demarrage, ADamagedOptionsFileIsKeptAsideAndTheMessageIsInWords) {
  essai::DossierTemporaire d;
  const DossiersAppli dossiers = essai::dossiers_dans(d);
  creer_dossier(dossiers.ressources1);
  // langues.opt written by an installation elsewhere names the English texts.
  essai::poser(dossiers.ressources1 + "/langues.opt",
               "D:\\Autre\\Ressources2\\Textes\\textes_eng.txt\r\n\r\n");
  essai::poser(dossiers.ressources1 + "/options.opt", "(def options\r\n vitesse_timer 3\r\n (\r\n");
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  effacer_dialogues_affiches();
  const ResultatDemarrage r = demarrer_programme(false, dossiers);
  installer_dialogues(nullptr);
  EXPECT_EQ(nom_de(r.fichier_textes), "textes_eng.txt");
  ASSERT_EQ(r.options.etat, LectureOptions::endommage);
  EXPECT_FALSE(r.options.copie_endommagee.empty());
  EXPECT_TRUE(fichier_existe(r.options.copie_endommagee));
  ASSERT_FALSE(dialogues_affiches().empty());
  for (size_t i = 0; i < dialogues_affiches().size(); ++i)
    EXPECT_EQ(essai::message_dialogue(i).find("?"), std::string::npos)
        << essai::message_dialogue(i);
  EXPECT_NE(essai::message_dernier_dialogue().find(r.options.copie_endommagee), std::string::npos);
  revenir_au_francais(dossiers);
}

TEST(Demarrage, FindsTheFoldersOfAnInstallationFromTheProgramsFolder) {
  essai::DossierTemporaire d;
  creer_dossier(d / "Valdore/Ressources1");
  creer_dossier(d / "Valdore/App/Ressources2");
  creer_dossier(d / "Valdore/App/bin");
  DossiersAppli a;
  // The program in a subfolder of the folder that holds Ressources2.
  ASSERT_TRUE(trouver_dossiers(d / "Valdore/App/bin", a));
  EXPECT_EQ(a.base, d / "Valdore/App");
  EXPECT_EQ(a.application, d / "Valdore");
  EXPECT_EQ(a.ressources1, d / "Valdore/Ressources1");
  EXPECT_EQ(a.competitions, d / "Valdore/Competitions");
  EXPECT_EQ(a.drapeaux, d / "Valdore/Ressources1/Drapeaux");
  // Ressources1 two levels above the base folder.
  creer_dossier(d / "B/x/y/Ressources2");
  creer_dossier(d / "B/Ressources1");
  ASSERT_TRUE(trouver_dossiers(d / "B/x/y", a));
  EXPECT_EQ(a.application, d / "B");
  EXPECT_EQ(trouver_dossiers(d / "B/x/y", a, true), true);
  EXPECT_EQ(a.competitions, d / "B/CommonData");
  // Without the resource folders nothing is found.
  EXPECT_FALSE(trouver_dossiers(d / "ailleurs", a));
}

TEST(Demarrage, AWindowStoredOffScreenComesBackAndMissingResourcesEndTheRun) {
  essai::DossierTemporaire d;
  const DossiersAppli dossiers = essai::dossiers_dans(d);
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  ResultatDemarrage r = demarrer_programme(false, dossiers);
  {
    TFicheAppli f(false);
    f.fixer_limites(5000, 4000, 800, 600);
    init_appli(f, dossiers, r);
    EXPECT_EQ(f.gauche(), 0);
    EXPECT_EQ(f.haut(), 0);
    f.minuterie().arreter();
  }
  r.trouve = false;
  {
    TFicheAppli f(false);
    f.montrer();
    init_appli(f, dossiers, r);
    EXPECT_TRUE(f.arret_en_cours);
    EXPECT_FALSE(f.visible());
    EXPECT_NE(essai::message_dernier_dialogue().find("The application is not correctly installed"),
              std::string::npos);
  }
  installer_dialogues(nullptr);
}

}  // namespace
}  // namespace valdore
