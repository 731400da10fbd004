// The results of an auxiliary station in the started program: opening a competition as an
// auxiliary shows the sending-mode dialog, and the end of the first load from the main
// computer offers the results its recovery file kept.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "network/data_client.h"
#include "network/network_services.h"
#include "network/windows/send_mode_window.h"
#include "platform/os.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "program_start.h"
#include "support/modal_window.h"
#include "support/scripted_interaction.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace valdore {
namespace {

class ResultatsAuxiliaire : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    avec_xdg_ = xdg != nullptr;
    if (xdg) xdg_avant_ = xdg;
    setenv("XDG_CONFIG_HOME", (programme_.dossier / "config").c_str(), 1);
    // The dialogs on screen, as the program's main puts them.
    installer_dialogues(&qt_);
    competition_ = creer_objet();
    put_prop(competition_, StrToChaine("127.0.0.1"), StrToSym("Ip_session_principale"));
    put_prop(competition_, IntToEnt(50100), StrToSym("Port_session_principale"));
    setqq(StrToSym("ma_competition"), competition_);
    // The opening of the folder itself is stood in for: it opens the competition above.
    programme_.fiche->ouvrir_ceci = [this](const std::string&, bool, bool) {
      fixer_competition_ouverte(reussit_);
      return reussit_;
    };
  }
  void TearDown() override {
    envoi_resultats().mode_udp = false;
    envoi_resultats().termines_sans_ak.clear();
    envoi_resultats().modifie = false;
    fixer_competition_ouverte(false);
    raz_etat_poste();
    setqq(StrToSym("ma_competition"), nullptr);
    setqq(StrToSym("ma_formule"), nullptr);
    installer_dialogues(nullptr);
    if (avec_xdg_)
      setenv("XDG_CONFIG_HOME", xdg_avant_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  essai::ProgrammeDemarre programme_;
  DialoguesQt qt_;
  Alo* competition_ = nullptr;
  bool reussit_ = true;
  std::string xdg_avant_;
  bool avec_xdg_ = false;
};

TEST_F(ResultatsAuxiliaire, OpeningAsAuxiliaryShowsTheSendingModeDialog) {
  // Nothing opened: no dialog.
  reussit_ = false;
  EXPECT_FALSE(essai::agir_sur_fenetre<TFicheModeEnvoi>(
      [&] { programme_.fiche->ouvrir_en_auxiliaire("/compes/a/competition.vdw"); },
      [](DialogueFicheQt&, TFicheModeEnvoi&) {}));
  EXPECT_FALSE(mode_auxiliaire());

  reussit_ = true;
  envoi_resultats().mode_udp = true;
  EXPECT_TRUE(essai::agir_sur_fenetre<TFicheModeEnvoi>(
      [&] { programme_.fiche->ouvrir_en_auxiliaire("/compes/a/competition.vdw"); },
      [](DialogueFicheQt& d, TFicheModeEnvoi& f) {
        // The first showing: the mode of the options (none: file deposit) and the main
        // computer's address that it wrote into the competition.
        EXPECT_EQ(f.RadioGroupMode.indice(), 0);
        EXPECT_FALSE(f.EditIp.visible());
        EXPECT_EQ(f.EditIp.saisie(), "127.0.0.1");
        EXPECT_EQ(f.EditPort.saisie(), "50100");
        essai::cliquer_bouton(d, f.Button1);
        EXPECT_FALSE(d.isVisible());
      }));
  EXPECT_TRUE(mode_auxiliaire());
  EXPECT_FALSE(envoi_resultats().mode_udp);
  EXPECT_EQ(option("envois_valdore_ppal_par_UDP"), nullptr);
}

// Joined over the network as the main computer's UDP client, an auxiliary sends its results
// to that computer by datagram, with no dialog asked.
TEST_F(ResultatsAuxiliaire, TheUdpClientOpeningSendsResultsByDatagramToTheMainComputer) {
  programme_.fiche->ouvrir_client_udp("PRINCIPAL", "127.0.0.1", 9, "paris23");
  ASSERT_TRUE(mode_auxiliaire());
  EXPECT_TRUE(envoi_resultats().mode_udp);
  EXPECT_EQ(envoi_resultats().ip_principal, "127.0.0.1");
  EXPECT_EQ(envoi_resultats().port_principal, 9);
}

// An auxiliary cannot follow the pools of a team competition: the main timer closes the
// competition, and the dialog with it.
TEST_F(ResultatsAuxiliaire, TheDialogEndsWhenTheTeamPoolsCloseTheCompetition) {
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  Alo* formule = creer_objet();
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  put_prop(formule, IntToEnt(1), StrToSym("nutour"));
  setqq(StrToSym("ma_formule"), formule);
  int fermetures = 0;
  programme_.fiche->fermer_competition = [&] {
    ++fermetures;
    fixer_competition_ouverte(false);
  };
  essai::InteractionScriptee port;
  installer_interaction(&port);
  EXPECT_TRUE(essai::agir_sur_fenetre<TFicheModeEnvoi>(
      [&] { programme_.fiche->ouvrir_en_auxiliaire("/compes/a/competition.vdw"); },
      [&](DialogueFicheQt& d, TFicheModeEnvoi&) {
        programme_.fiche->minuterie().tick();
        QApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
      }));
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(port.dernier_texte(), texte("pas_aux_poules_equipes"));
}

TEST_F(ResultatsAuxiliaire, TheEndOfTheFirstLoadOffersTheKeptResults) {
  Alo* formule = creer_objet();
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  put_prop(formule, IntToEnt(1), StrToSym("nutour"));
  setqq(StrToSym("ma_formule"), formule);
  fixer_competition_ouverte(true);
  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  fixer_annonce_principal("paris23", StrToSym("individuelle"));
  envoi_resultats().mode_udp = true;
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?><MatchesRavuder><Matches><Match "
      "PoulTab=\"2\" Numero=\"12\" Tireur1=\"1\" Tireur2=\"2\" Nom1=\"A\" Nom2=\"B\" "
      "Score1=\"5\" Score2=\"1\" /></Matches></MatchesRavuder>";
  const std::string chemin = chemin_matchs_sans_ak();
  ASSERT_FALSE(chemin.empty());
  ASSERT_TRUE(ecrire_fichier_sur(chemin, "2026-03-01 10:15:00\r\n" + doc + "\r\n"));
  essai::InteractionScriptee port;
  installer_interaction(&port);
  port.ajouter_reponse(essai::ReponseScriptee::oui());
  port.ajouter_reponse(essai::ReponseScriptee::oui());
  ClientDonnees& client = services_station_programme().client_donnees();
  ASSERT_TRUE(client.chargement_termine);
  client.chargement_termine();
  ASSERT_FALSE(port.posees().empty());
  EXPECT_EQ(port.texte(0).rfind("This competition was closed last time: 2026-03-01 10:15:00", 0),
            0u)
      << port.texte(0);
  EXPECT_EQ(envoi_resultats().termines_sans_ak, (std::vector<std::string>{doc}));
}

}  // namespace
}  // namespace valdore
