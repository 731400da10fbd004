// A display station following a channel of the web service's broadcast system, as start-up
// wires it: "See a channel on the Broadcast System" clicked in its file menu connects (the
// organism and the password typed), the channel chosen names the competition the station
// shows and a display model of the service, which the station fetches and shows as a slide
// show; when the channel's model changes on the service, the station's main timer reads the
// channel again in its worker and the document window moves to the new model's page. A
// remote-controlled station's photo slide show takes the placement its remote control asks.
// The stand-in web service of the web tests answers the broadcast requests.
#include "build_paths.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/windows/document_window.h"
#include "entities/competition_storage.h"
#include "lang/objects.h"
#include "photo_show/windows/photo_window.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/display_station_files.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"
#include "user_folders.h"
#include "web/broadcast.h"
#include "web/web_connection.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace valdore {
namespace {

// The list models the service holds, by the class they list.
std::string modele_liste(const char* classe, const char* champ) {
  return std::string("{[type list] [classedebase ") + classe +
         "] [champs champs_doc] [selection selections_doc] [ordre ordres_doc] [ordre_select "
         "ordre_alpha] [selection_select tous] [tempo 60] [champs_info_select (marge_gche " +
         champ + " marge_dte)]} ; " + classe;
}

class CanalDiffusion : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (d_ / "config").c_str(), 1);
    setenv("VALDORE_STANDIN_DIGEST", digest_mot_de_passe("secret", cle_digest()).c_str(), 1);
    serveur_ = std::make_unique<essai::ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                                     "/web/data/web_service_stand_in.py");
    ASSERT_TRUE(serveur_->pret());
    Reglages::utilisateur().ecrire("Web/adresse_service", serveur_->adresse());
    installer_dialogues(&dialogues_);
    installer_horloge(&horloge_);
    dossiers_ = essai::dossiers_dans(d_);
    fichier_ = essai::poser_station_diapo(d_ / "config", d_ / "Competitions/Coupe", 12);
    demarrage_ = demarrer_programme(true, dossiers_);
    installer_fenetres_qt();
    installer_popups_qt();
    for (auto [nom, texte] : {std::pair{"tireurs", modele_liste("tireur", "nomprenom")},
                              {"clubs", modele_liste("club", "nom")}})
      servir("/broadcast/model?Name=" + std::string(nom) + "&text=" + encoder_url(texte));
  }
  void TearDown() override {
    client_diffusion().attendre();
    client_diffusion().reinitialiser();
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    // The slide show ends with its window; the station's mode with the test.
    if (Tfiche_imp* doc = fenetre_documents(); doc && doc->visible()) doc->fermer();
    if (competition_ouverte()) fermer_compe(false, false, false);
    fixer_modes_application(false, false, false);
    raz_etat_poste();
    installer_service_fenetres(nullptr);
    installer_service_popups(nullptr);
    installer_horloge(nullptr);
    installer_dialogues(nullptr);
    Reglages::utilisateur().ecrire("Web/adresse_service", "");
    unsetenv("XDG_CONFIG_HOME");
    QApplication::processEvents();
  }
  void servir(const std::string& requete) { http_get(serveur_->adresse(requete)); }
  // The competition of the channel is the one the station shows (opened as a file, its
  // warning answered yes).
  void ouvrir_competition(TFicheAppli& f) {
    dialogues_.ajouter_reponse(ReponseDialogue::fiche_fermee(resultats::oui));
    ASSERT_TRUE(f.ouvrir_ceci(fichier_, false, false));
    ASSERT_TRUE(competition_ouverte());
  }
  // Registered as remote-controlled session 1 (the organism and password, then the session).
  void telecommander() {
    dialogues_.ajouter_reponse(repondre_champs({"Cercle #1", "secret"}));
    dialogues_.ajouter_reponse(repondre_champs({"1"}));
    client_diffusion().ConnectRemoteControl1Click();
    ASSERT_TRUE(client_diffusion().telecommande());
  }
  void canal(const std::string& modele) {
    servir("/broadcast/channels?list=" +
           encoder_url("|%*Number=3|%*ChannelName=Salle|%*CompeId=coupe01|%*ModelName=" + modele));
  }
  // What the service reports for the display of session 1: channel, remote text, visible.
  void info_affichage(const std::string& placement) {
    servir("/broadcast/display?Session=1&info=" + encoder_url("0|" + placement + "|1"));
  }
  // The class the document window lists, empty when it shows nothing.
  static std::string classe_montree() {
    Tfiche_imp* f = fenetre_documents();
    if (!f || !f->visible()) return "";
    return get_prop_texte(f->moteur().modele, StrToSym("classedebase"));
  }
  // The main timer's ticks over that much of the station's time, the channel's worker given
  // the real time it needs meanwhile.
  void passer(int ms) {
    for (int t = 0; t < ms; t += 200) {
      horloge_.avancer(200);
      QApplication::processEvents();
      QTest::qWait(5);
    }
  }

  essai::GardeServices garde_;
  essai::DossierTemporaire d_;
  std::unique_ptr<essai::ServeurEssai> serveur_;
  DialoguesEnregistres dialogues_;
  HorlogeManuelle horloge_;
  DossiersAppli dossiers_;
  ResultatDemarrage demarrage_;
  std::string fichier_;
};

TEST_F(CanalDiffusion, AChannelShowsItsModelAndItsChangeMovesTheStationsPage) {
  canal("tireurs");
  TFicheAppli f(true);
  init_appli(f, dossiers_, demarrage_);
  FenetreQt fen(f);
  f.montrer();
  ouvrir_competition(f);

  // See a channel: the connection (organism and password), then the channel chosen.
  dialogues_.ajouter_reponse(repondre_champs({"Cercle #1", "secret"}));
  dialogues_.ajouter_reponse(repondre_choix(1));
  QMenuBar* barre = fen.findChild<QMenuBar*>();
  ASSERT_NE(barre, nullptr);
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                    barre->actionGeometry(fen.action_de(*f.Fichier1)).center());
  QMenu* menu = fen.menu_de(*f.Fichier1);
  for (int i = 0; i < 20 && menu && !menu->isVisible(); ++i) QTest::qWait(20);
  ASSERT_TRUE(menu && menu->isVisible());
  QAction* voir = fen.action_de(*f.SeeAChannel1);
  ASSERT_TRUE(voir && voir->isVisible());
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(voir).center());
  QApplication::processEvents();
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  EXPECT_EQ(client_diffusion().systeme(), "cercle #1");
  EXPECT_EQ(client_diffusion().canal_suivi(), 3);
  EXPECT_EQ(client_diffusion().compe_montree(), "coupe01") << "the competition stays open";
  EXPECT_EQ(classe_montree(), "tireur");
  Tfiche_imp* doc = fenetre_documents();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->moteur().typedoc, "list");
  if (FenetreQt* w = fenetre_de_service(*doc)) essai::capturer(*w, "broadcast_channel_fencers");

  // The service gives the channel another model: followed, the station moves to it.
  canal("clubs");
  for (int i = 0; i < 20 && classe_montree() != "club"; ++i) passer(1000);
  EXPECT_EQ(classe_montree(), "club");
  EXPECT_EQ(client_diffusion().modele_montre(), "clubs");
  EXPECT_TRUE(competition_ouverte());
  if (FenetreQt* w = fenetre_de_service(*fenetre_documents()))
    essai::capturer(*w, "broadcast_channel_clubs");
}

// A remote-controlled display station showing its photo slide show: the remote control
// reports a placement for this display, the main timer reads it in its worker, and the slide
// show (and the main window) take that part of the monitor, their tools hidden; a new
// placement on the service moves them again.
TEST_F(CanalDiffusion, TheSlideShowTakesThePlacementTheRemoteControlAsks) {
  // The slide show's pictures, decoder and monitors, put back with the test.
  struct Images {
    LecteurImagesQt lecteur;
    DecodeurImagesQt decodeur;
    Images() {
      installer_lecteur_images(&lecteur);
      installer_decodeur_images(&decodeur);
      installer_ecran_qt();
    }
    ~Images() {
      installer_decodeur_images(nullptr);
      installer_lecteur_images(nullptr);
      fixer_moniteurs({});
    }
  } images;
  TFicheAppli f(true);
  init_appli(f, dossiers_, demarrage_);
  FenetreQt fen(f);
  f.montrer();
  const Moniteur m = moniteurs().front();
  f.fixer_limites(m.gauche + 100, m.haut + 60, 700, 500);
  fen.synchroniser();
  telecommander();
  info_affichage("left=50;width=50");
  // The main timer reads the remote state within a few seconds.
  for (int i = 0; i < 20 && client_diffusion().texte_distant().empty(); ++i) passer(1000);
  ASSERT_EQ(client_diffusion().texte_distant(), "left=50;width=50");

  // The slide show is a window of the toolkit, shown modally.
  DialoguesQt dialogues_qt;
  installer_dialogues(&dialogues_qt);
  bool vu = false;
  auto actions = [&](DialogueFicheQt& d, TFicheDiapoPhotosAppli& s) {
    vu = true;
    ASSERT_TRUE(f.photos_visibles());
    EXPECT_TRUE(s.PanelTools.visible());
    // The right half of the monitor, tools hidden; the main window takes the same rectangle.
    passer(2000);
    auto droite =
        std::make_tuple(m.gauche + m.largeur / 2, m.haut, (50 * m.largeur + 99) / 100, m.hauteur);
    EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()), droite);
    EXPECT_EQ(std::make_tuple(f.gauche(), f.haut(), f.largeur(), f.hauteur()), droite);
    EXPECT_EQ(s.placement_applique(), "left=50;width=50");
    EXPECT_FALSE(s.PanelTools.visible());
    EXPECT_EQ(s.bordure(), Bordure::aucune);
    essai::capturer(d, "photo_slide_show_remote_right_half");
    // The service asks for the lower half: read again (the timer does not read while a
    // dialog of the program is open), the slide show moves at the next tick.
    info_affichage("top=50;height=50");
    client_diffusion().lancer_relecture_telecommande();
    client_diffusion().attendre();
    passer(1200);
    EXPECT_EQ(
        std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
        std::make_tuple(m.gauche, m.haut + m.hauteur / 2, m.largeur, (50 * m.hauteur + 99) / 100));
    EXPECT_EQ(s.placement_applique(), "top=50;height=50");
    essai::capturer(d, "photo_slide_show_remote_lower_half");
    QTest::keyClick(&d, Qt::Key_Escape);
    QApplication::processEvents();
  };
  EXPECT_TRUE(essai::agir_sur_fenetre<TFicheDiapoPhotosAppli>(
      [&] {
        // "Show photos" of the network menu.
        QMenuBar* barre = fen.findChild<QMenuBar*>();
        ASSERT_NE(barre, nullptr);
        QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                          barre->actionGeometry(fen.action_de(*f.Communication1)).center());
        QMenu* q = fen.menu_de(*f.Communication1);
        for (int i = 0; i < 20 && q && !q->isVisible(); ++i) QTest::qWait(20);
        ASSERT_TRUE(q && q->isVisible());
        QAction* a = fen.action_de(*f.MenuPhotos);
        ASSERT_TRUE(a && a->isVisible());
        QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
      },
      std::function<void(DialogueFicheQt&, TFicheDiapoPhotosAppli&)>(actions)));
  EXPECT_TRUE(vu);
}

// A remote-controlled display station whose remote control names a channel and a placement:
// the channel's model is shown as a slide show on that part of the monitor, and when the
// service asks for another placement the station shows the model again there at the main
// timer's next second.
TEST_F(CanalDiffusion, TheDocumentWindowTakesThePlacementTheRemoteControlAsks) {
  installer_ecran_qt();
  TFicheAppli f(true);
  init_appli(f, dossiers_, demarrage_);
  FenetreQt fen(f);
  f.montrer();
  telecommander();
  canal("tireurs");
  ouvrir_competition(f);
  servir("/broadcast/display?Session=1&info=" + encoder_url("3|left=50;width=50|1"));
  for (int i = 0; i < 20 && classe_montree() != "tireur"; ++i) passer(1000);
  ASSERT_EQ(classe_montree(), "tireur");
  Tfiche_imp* doc = fenetre_documents();
  const TailleEcran e = taille_ecran();
  passer(1200);
  EXPECT_EQ(doc->placement_applique(), "left=50;width=50");
  EXPECT_EQ(std::make_tuple(doc->gauche(), doc->largeur()),
            std::make_tuple(e.largeur / 2, (50 * e.largeur + 99) / 100));

  // The lower half asked: read again, the document is shown there within the next seconds.
  servir("/broadcast/display?Session=1&info=" + encoder_url("3|top=50;height=50|1"));
  client_diffusion().lancer_relecture_telecommande();
  client_diffusion().attendre();
  passer(1200);
  EXPECT_EQ(doc->placement_applique(), "top=50;height=50");
  EXPECT_EQ(std::make_tuple(doc->haut(), doc->largeur(), doc->hauteur()),
            std::make_tuple(e.hauteur / 2, e.largeur, (50 * e.hauteur + 99) / 100));
  EXPECT_TRUE(doc->visible());
  EXPECT_EQ(classe_montree(), "tireur");
  if (FenetreQt* w = fenetre_de_service(*doc)) essai::capturer(*w, "broadcast_remote_lower_half");
}

}  // namespace
}  // namespace valdore
