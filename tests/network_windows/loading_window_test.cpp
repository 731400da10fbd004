// The loading window of an auxiliary station follows the data client: shown over the main
// window when the load starts, the class being loaded and the progress as the classes
// arrive, hidden when the load is complete; an offscreen screenshot of it during the load.
#include "network/data_client.h"
#include "network/data_packets.h"
#include "network/windows/loading_window.h"
#include "platform/qt/qt_form.h"
#include "support/language_setup.h"
#include "support/screenshots.h"
#include "support/service_guard.h"

#include <QImage>
#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(FenetreChargement, FollowsTheLoadAndHidesWhenItIsComplete) {
  essai::GardeServices garde;
  essai::preparer_langage_et_textes();
  TFicheUDPdata f;
  FenetreQt fen(f);
  ClientDonnees client;
  std::vector<std::string> envoyes;
  client.envoyer = [&](const std::string&, int, const std::string& t) { envoyes.push_back(t); };
  client.port_principal = 50100;
  client.adresse_principal = "127.0.0.1";
  brancher_fenetre_chargement(client, f, [] { return std::pair<int, int>(10, 20); });
  client.init_les_classes_a_mettre_a_jour();
  client.debut_chargement();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.gauche(), 260);
  EXPECT_EQ(f.haut(), 270);
  EXPECT_EQ(f.Label1.legende(), texte_maj("chargement"));
  EXPECT_EQ(f.progression(), 0);

  client.client_demande_maj();
  EXPECT_EQ(f.LabelChargt.legende(), texte_maj("competition")) << "the class being loaded";
  for (const char* c : {"competition", "tireur", "arbitre", "club", "ligue", "nation"})
    client.noter_classe_recue(c, false);
  EXPECT_EQ(f.progression(), 6 * 100 / 17);
  const std::string png = essai::capturer(fen, "auxiliary_loading_window");
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  for (const std::string& c : catalogue_classes()) client.noter_classe_recue(c, false);
  EXPECT_FALSE(f.visible()) << "hidden once the load is complete";
  // A whole load from the web service that came to nothing hides it too.
  client.debut_chargement();
  ASSERT_TRUE(f.visible());
  client.cacher_chargement();
  EXPECT_FALSE(f.visible());
}

}  // namespace
}  // namespace valdore

#include "network/windows/offers_window.h"
#include "platform/qt/qt_dialogs.h"
#include "support/modal_window.h"

namespace valdore {
namespace {

// The offers window: a common-data request broadcast, the answers listed as they arrive,
// closed by its Cancel button.
TEST(FenetreOffres, ListsTheAnswersOfTheRequestAndClosesOnCancel) {
  essai::GardeServices garde;
  essai::preparer_langage_et_textes();
  DialoguesQt dialogues;
  installer_dialogues(&dialogues);
  Decouverte d;
  std::vector<std::string> diffuses;
  d.ouvrir_port = [] { return 50100; };
  d.diffuser = [&](int p, const std::string& t) {
    diffuses.push_back(std::to_string(p) + " " + t);
  };
  d.ordinateur = [] { return std::string("POSTE1"); };
  TFicheChoixCompeUDP f(d);
  bool annule = false;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheChoixCompeUDP>(
      [&] { f.choisir(); },
      [&](DialogueFicheQt& dq, TFicheChoixCompeUDP& w) {
        EXPECT_EQ(diffuses.size(), 9u);
        EXPECT_NE(diffuses[0].find("|DemandeCommonData|&numero=0&|"), std::string::npos);
        MessageStation m;
        m.ordinateur = "BASE";
        m.port = 50102;
        m.commande = "OkCommonData";
        m.arguments = "&CommonData=cd1&titre=Base / Ligue&numero=0&";
        d.traiter(m, "10.0.0.4");
        EXPECT_EQ(w.ListBox1.nombre(), 1);
        EXPECT_EQ(w.ListBox1.texte(0),
                  "BASE 10.0.0.4:50102 |CommonData=cd1|titre=Base / Ligue|numero=0|");
        dq.synchroniser();
        EXPECT_FALSE(essai::capturer(dq, "offers_window").empty());
        essai::cliquer_bouton(dq, w.BtnAnnuler);
        annule = !dq.isVisible();
      }));
  EXPECT_TRUE(annule) << "Cancel closes the window";
  installer_dialogues(nullptr);
}

}  // namespace
}  // namespace valdore
