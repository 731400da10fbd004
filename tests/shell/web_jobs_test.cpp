// What the main window asks of the web layer: the timer's publishing and web-service rows,
// the start-up's check of the latest version and its offer, the GET of the web service, the
// visibility of a display station under remote control, the competition menu and the table buttons.
#include "base/texts.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/windows/table_window.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/os.h"
#include "platform/settings.h"
#include "services/web_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/web_open.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"
#include "user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace valdore {
namespace {

// The web layer as the main window sees it: answers set by the test, calls counted.
struct WebEnregistre : ServicesWeb {
  std::map<std::string, int> appels;
  bool html = false, erreurs_libres = false, diffusion = false, distant = false, gestion = true;
  std::string ordre = "1", info_version;
  EtatVersion etat_version = EtatVersion::inconnu;
  void noter(const char* c) { ++appels[c]; }
  int n(const char* c) { return appels.count(c) ? appels[c] : 0; }

  bool HTTPhtmlEnvoi_actif() override { return html; }
  void pomper_matchs_http() override { noter("pomper_matchs_http"); }
  void pomper_fichiers_http() override { noter("pomper_fichiers_http"); }
  void cycle_envoi_brivo() override { noter("cycle_envoi_brivo"); }
  void copier_journaux() override { noter("copier_journaux"); }
  bool file_erreurs_libre() override { return erreurs_libres; }
  void poster_erreur_suivante() override { noter("poster_erreur_suivante"); }
  void publier_etat_compe() override { noter("publier_etat_compe"); }
  void publier_menu_html() override { noter("publier_menu_html"); }
  void lancer_info_maj() override {
    noter("lancer_info_maj");
    if (etat_version == EtatVersion::inconnu) etat_version = EtatVersion::en_cours;
  }
  EtatVersion etat_info_maj() override { return etat_version; }
  std::string info_derniere_version() override { return info_version; }
  void montrer_a_propos(bool toujours) override {
    noter(toujours ? "montrer_a_propos(true)" : "montrer_a_propos(false)");
  }
  void etude_maj() override { noter("etude_maj"); }
  bool connecte_diffusion() override { return diffusion; }
  bool telecommande() override { return distant; }
  std::string session_diffusion() override { return "S 7"; }
  std::string id_systeme_diffusion() override { return "sys&1"; }
  std::string empreinte_diffusion() override { return "d1+g"; }
  std::string ordre_visibilite() override { return ordre; }
  void fixer_ordre_visibilite(const std::string& o) override { ordre = o; }
  bool gestion_visibilite() override { return gestion; }
  int purge = 0;
  int periode_purge_matchs_s() override { return purge; }
  void purger_matchs() override { noter("purger_matchs"); }
  void fixer_gestion_visibilite(bool g) override { gestion = g; }
};

class Web : public ::testing::Test {
 protected:
  void SetUp() override {
    ancien_xdg_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
    installer_dialogues(&dialogues);
    dossiers = essai::dossiers_dans(d);
    demarrage = demarrer_programme(false, dossiers);
    installer_services_entites();
    installer_services_web(&web);
  }
  void TearDown() override {
    raz_etat_poste();
    installer_dialogues(nullptr);
    if (ancien_xdg_.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", ancien_xdg_.c_str(), 1);
  }
  static void ticks(TFicheAppli& f, int n) {
    for (int i = 0; i < n; ++i) f.minuterie().tick();
  }
  essai::GardeServices garde;
  essai::DossierTemporaire d;
  std::string ancien_xdg_;
  DialoguesEnregistres dialogues;
  DossiersAppli dossiers;
  ResultatDemarrage demarrage;
  WebEnregistre web;
};

TEST(GetDirect, TheAnswerIsTrimmedAndAFailureSaysSo) {
  essai::ServeurEssai serveur(
      std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/http_stand_in.py", 2);
  ASSERT_TRUE(serveur.pret());
  EXPECT_EQ(get_direct_http(serveur.adresse("/text?b=%0D%0A%20true%7Cok%20%0D%0A"), 5), "true|ok");
  EXPECT_EQ(get_direct_http(serveur.adresse("/status/500"), 5), "false, ERROR|HTTP 500");
  const std::string refuse = get_direct_http("file:///etc/passwd", 5);
  EXPECT_EQ(refuse.rfind("false, ERROR|", 0), 0u) << refuse;
  EXPECT_EQ(refuse.find("root:"), std::string::npos);
}

TEST_F(Web, StartUpStartsTheDailyVersionCheckAndTheTimerOffersItsAnswerOnce) {
  // Not answered: neither the about box nor the update's study.
  {
    web.etat_version = EtatVersion::inconnu;
    TFicheAppli f(false);
    init_appli(f, dossiers, demarrage);
    EXPECT_EQ(web.n("lancer_info_maj"), 1);
    ticks(f, 250);
    web.etat_version = EtatVersion::non_obtenu;
    ticks(f, 250);
    EXPECT_EQ(web.n("montrer_a_propos(false)"), 0);
    EXPECT_EQ(web.n("etude_maj"), 0);
  }
  // Answered: the about box is given the answer once (it shows itself only for a newer
  // version), then the update list is studied, once.
  web.appels.clear();
  web.etat_version = EtatVersion::inconnu;
  {
    TFicheAppli f(false);
    init_appli(f, dossiers, demarrage);
    EXPECT_EQ(web.n("lancer_info_maj"), 1);
    web.etat_version = EtatVersion::obtenu;
    web.info_version = "V10 10.26 01/06/2024";
    ticks(f, 450);
    EXPECT_EQ(web.n("montrer_a_propos(false)"), 1);
    EXPECT_EQ(web.n("montrer_a_propos(true)"), 0);
    EXPECT_EQ(web.n("etude_maj"), 1);
  }
}

TEST_F(Web, TheTimerStepsThePublishingQueuesOfAnOpenCompetition) {
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  ticks(f, 250);
  // Without a competition: only the rows that need none.
  EXPECT_EQ(web.n("pomper_matchs_http"), 0);
  EXPECT_EQ(web.n("pomper_fichiers_http"), 0);
  EXPECT_GT(web.n("cycle_envoi_brivo"), 0);
  EXPECT_GT(web.n("copier_journaux"), 0);
  EXPECT_EQ(web.n("poster_erreur_suivante"), 0);  // the queue is busy

  web.appels.clear();
  web.erreurs_libres = true;
  Alo* compe = creer_objet();
  setqq(StrToSym("ma_competition"), compe);
  fixer_competition_ouverte(true);
  ticks(f, 200);  // two 2-s periods at speed 5
  EXPECT_GE(web.n("pomper_matchs_http"), 20);
  EXPECT_GE(web.n("pomper_fichiers_http"), 10);
  EXPECT_GE(web.n("poster_erreur_suivante"), 4);
  EXPECT_EQ(web.n("publier_etat_compe"), 0);  // HTML publication off
  web.html = true;
  ticks(f, 200);
  EXPECT_EQ(web.n("publier_etat_compe"), 2);
  fixer_competition_ouverte(false);
  setqq(StrToSym("ma_competition"), nullptr);
}

TEST_F(Web, FinishedLiveMatchesArePurgedEveryPeriodAlsoAfterMidnight) {
  HorlogeManuelle h(DateHeure{2022, 11, 8, 23, 59, 0, 0});
  installer_horloge(&h);
  {
    TFicheAppli f(false);
    web.purge = 20;
    f.evenements_secondes_minutes();  // the first call only remembers the second
    EXPECT_EQ(web.n("purger_matchs"), 0);
    h.fixer_date_heure(DateHeure{2022, 11, 8, 23, 59, 19, 0});
    f.evenements_secondes_minutes();
    EXPECT_EQ(web.n("purger_matchs"), 0);
    h.fixer_date_heure(DateHeure{2022, 11, 8, 23, 59, 20, 0});
    f.evenements_secondes_minutes();
    EXPECT_EQ(web.n("purger_matchs"), 1);
    // Past midnight the second of the day starts again: the count starts again with it.
    h.fixer_date_heure(DateHeure{2022, 11, 9, 0, 0, 5, 0});
    f.evenements_secondes_minutes();
    h.fixer_date_heure(DateHeure{2022, 11, 9, 0, 0, 25, 0});
    f.evenements_secondes_minutes();
    EXPECT_EQ(web.n("purger_matchs"), 2);
    // Period 0: never.
    web.purge = 0;
    h.fixer_date_heure(DateHeure{2022, 11, 9, 0, 5, 0, 0});
    f.evenements_secondes_minutes();
    EXPECT_EQ(web.n("purger_matchs"), 2);
  }
  installer_horloge(nullptr);
}

TEST_F(Web, ADisplayStationReportsItsVisibilityAndAsksBeforeARestoreByTheUser) {
  std::vector<std::string> demandes;
  std::string reponse = "true";
  transport_web().get_direct = [&](const std::string& url) {
    demandes.push_back(url);
    return reponse;
  };
  Reglages::utilisateur().ecrire("Web/adresse_service", "https://service.example");
  TFicheAppli f(true);
  init_appli(f, dossiers, demarrage);
  web.diffusion = web.distant = true;

  // The remote order "0" minimises; any other restores, and that restore asks nothing.
  web.ordre = "0";
  f.appliquer_ordre_visibilite();
  EXPECT_TRUE(f.minimise());
  EXPECT_TRUE(f.minimisee());  // the window itself, not only the program's flag
  web.ordre = "2";
  f.appliquer_ordre_visibilite();
  EXPECT_FALSE(f.minimise());
  EXPECT_FALSE(f.minimisee());
  EXPECT_TRUE(dialogues.montres().empty());
  EXPECT_TRUE(demandes.empty());

  // Restored by the user: the choice; "visible now" keeps the management and reports.
  f.minimiser_par_utilisateur(true);
  dialogues.ajouter_reponse(repondre_choix(1));
  f.minimiser_par_utilisateur(false);
  EXPECT_FALSE(f.minimise());
  EXPECT_EQ(
      essai::choix_dernier_dialogue(),
      (std::vector<std::string>{"DiapoValdore visible now", "DiapoValdore permanently visible"}));
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0],
            "https://service.example/prog/disp_set_display_info.php?System=sys%261&Computer=" +
                encoder_url(nom_ordinateur()) + "&Session=S%207&Visible=1&Pass=d1%2Bg")
      << "the report changes the service's data: it carries the accepted password's digest";
  EXPECT_EQ(web.ordre, "1");
  EXPECT_TRUE(web.gestion);

  // A refusing service is shown; "permanently visible" ends the management: nothing sent.
  reponse = "false|unknown session";
  f.signaler_visibilite();
  EXPECT_EQ(essai::message_dernier_dialogue(), "ERROR: false|unknown session");
  f.minimiser_par_utilisateur(true);
  dialogues.ajouter_reponse(repondre_choix(2));
  f.minimiser_par_utilisateur(false);
  EXPECT_FALSE(web.gestion);
  EXPECT_EQ(demandes.size(), 2u);
  transport_web() = TransportWeb{};
}

TEST_F(Web, TheCompetitionMenuNamesItsSettingsAndTheTableButtonsShowTheirTables) {
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  Alo* compe = creer_objet();
  put_prop(compe, StrToSym("par_equipes"), StrToSym("type_compe"));
  Alo* contexte = creer_objet();
  put_prop(contexte, StrToChaine("FFE"), StrToSym("federation"));
  put_prop(compe, contexte, StrToSym("contexte"));
  Alo* categories = creer_objet();
  put_prop(categories, StrToChaine("fie"), StrToSym("championnat"));
  put_prop(compe, categories, StrToSym("info_categorie"));
  setqq(StrToSym("ma_competition"), compe);
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  auto tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
  auto arbitres = std::make_unique<TFicheEntites>(StrToSym("arbitre"));
  auto equipes = std::make_unique<TFicheEntites>(StrToSym("equipe"));
  equiper_fiche_table(*tireurs, 100, 10);
  equiper_fiche_table(*arbitres, 100, 10);
  equiper_fiche_table(*equipes, 100, 10);
  etat_menus_ouverture();
  // A team event has the teams' button between the other two.
  EXPECT_TRUE(f.BtnEquipes.visible());
  EXPECT_GT(f.BtnArbitres.gauche(), f.BtnEquipes.gauche());
  f.BtnEquipes.cliquer();
  EXPECT_EQ(f.donnee_courante(), "equipe");

  f.Comptition1->cliquer();
  EXPECT_EQ(f.MenuContexte->legende_sans_accelerateur(), texte("Contexte") + " : FFE");
  EXPECT_EQ(f.MenuCategories->legende_sans_accelerateur(), texte("categories") + " : FIE");
  EXPECT_EQ(f.MenuIdReseau->legende_sans_accelerateur(), texte("modif_id_reseau1"));
  EXPECT_TRUE(f.MenuPlacementEquipes->visible());
  EXPECT_TRUE(f.MenuDT->visible());
  // The directing team's command is installed at start-up: usable.
  EXPECT_TRUE(f.MenuDT->actif());
  int clics = 0;
  f.installer_commande("MenuDT", [&] { ++clics; });
  f.Comptition1->cliquer();
  EXPECT_TRUE(f.MenuDT->actif());
  f.MenuDT->cliquer();
  EXPECT_EQ(clics, 1);
  // The general context is named in words; an individual competition has no team placement.
  put_prop(contexte, StrToChaine("Contexte_general"), StrToSym("federation"));
  put_prop(compe, StrToSym("individuelle"), StrToSym("type_compe"));
  f.Comptition1->cliquer();
  EXPECT_EQ(f.MenuContexte->legende_sans_accelerateur(),
            texte("Contexte") + " : " + texte("Contexte_general"));
  EXPECT_FALSE(f.MenuPlacementEquipes->visible());

  // The buttons at the right of the strip; showTable finds a window by its caption.
  EXPECT_TRUE(f.BtnArbitres.visible());
  f.BtnArbitres.cliquer();
  EXPECT_EQ(f.donnee_courante(), "arbitre");
  f.BtnTireurs.cliquer();
  EXPECT_EQ(f.donnee_courante(), "tireur");
  arbitres->fixer_legende("Arbitres - 3");
  ElementMenu element("x", "&arbitres");
  f.showTable(element);
  EXPECT_EQ(f.donnee_courante(), "arbitre");
  ElementMenu autre("y", "&Nations");
  f.showTable(autre);
  EXPECT_EQ(f.donnee_courante(), "arbitre");

  tireurs->fermer();
  arbitres->fermer();
  equipes->fermer();
  etat_menus_fermeture(false, false);
  EXPECT_FALSE(f.BtnArbitres.visible());
  setqq(StrToSym("ma_competition"), nullptr);
}

}  // namespace
}  // namespace valdore
