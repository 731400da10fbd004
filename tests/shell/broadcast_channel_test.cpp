// A display station following a channel of the web service's broadcast system, as start-up
// wires it: "See a channel on the Broadcast System" clicked in its file menu connects (the
// organism and the password typed), the channel chosen names the competition the station
// shows and a display model of the service, which the station fetches and shows as a slide
// show; when the channel's model changes on the service, the station's main timer reads the
// channel again in its worker and the document window moves to the new model's page. The
// stand-in web service of the web tests answers the broadcast requests.
#include "build_paths.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/windows/document_window.h"
#include "entities/competition_storage.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/settings.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/display_station_files.h"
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
  void canal(const std::string& modele) {
    servir("/broadcast/channels?list=" +
           encoder_url("|%*Number=3|%*ChannelName=Salle|%*CompeId=coupe01|%*ModelName=" + modele));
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
  // The competition of the channel is the one the station shows (opened as a file, its
  // warning answered yes).
  dialogues_.ajouter_reponse(ReponseDialogue::fiche_fermee(resultats::oui));
  ASSERT_TRUE(f.ouvrir_ceci(fichier_, false, false));
  ASSERT_TRUE(competition_ouverte());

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

}  // namespace
}  // namespace valdore
