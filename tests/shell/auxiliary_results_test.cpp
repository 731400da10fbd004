// The results of an auxiliary station in the started program: opening a competition as an
// auxiliary shows the sending-mode dialog, a pool bout typed there goes to the main computer
// as its results document, and the end of the first load from the main computer offers the
// results its recovery file kept.
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "network/data_client.h"
#include "network/network_services.h"
#include "network/result_documents.h"
#include "network/windows/send_mode_window.h"
#include "platform/os.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "program_start.h"
#include "support/modal_window.h"
#include "support/scripted_interaction.h"
#include "tables/bout_results.h"
#include "tables/match_codes.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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
    envoi_resultats().attendre_fin();
    envoi_resultats().file.retirer_si([](const std::string&) { return true; }, SIZE_MAX);
    envoi_resultats().mode_udp = false;
    envoi_resultats().termines_sans_ak.clear();
    dossiers_competition().competition.clear();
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

// A pool bout typed on an auxiliary, in either sending mode, leaves as one results document
// that the main computer's reader takes for that bout: the pool's number, both fencers by
// key in their places, their touches and the winner.
TEST_F(ResultatsAuxiliaire, APoolBoutTypedHereLeavesAsItsResultsDocument) {
  const std::string dossier = programme_.dossier / "compe";
  ASSERT_TRUE(creer_dossier(dossier));
  dossiers_competition().competition = dossier;
  fixer_competition_ouverte(true);
  fixer_mode_auxiliaire(true);
  essai::InteractionScriptee port;
  installer_interaction(&port);
  Alo* feuille = nullptr;
  for (const char* nom : {"CHARLES", "BERNARD", "ARNAUD"}) {
    Alo* t = creer_objet();
    put_prop(t, IntToEnt(static_cast<int>(100 + longueur(feuille))), StrToSym("cle"));
    put_prop(t, StrToChaine(nom), StrToSym("nom"));
    feuille = cons(t, feuille);
  }
  Alo* poule = creer_objet();
  incr_compte(poule);
  put_prop(poule, IntToEnt(2), StrToSym("numero"));
  put_prop(poule, IntToEnt(1), StrToSym("nutour"));
  put_prop(poule, feuille, StrToSym("les_tir_feuille"));

  // The document that the sender took, read as the main computer reads it.
  auto verifier = [&](const std::string& document) {
    SCOPED_TRACE(document);
    DocumentResultats d;
    lire_document_resultats(document, d);
    EXPECT_EQ(d.genre, "match");
    ASSERT_EQ(d.elements.size(), 1u);
    ChampsMatch c;
    int finis = 0;
    lire_champs_match_xml(d.elements[0], c, finis);
    EXPECT_EQ(attribut_document(document, "PoulTab"), "2");
    EXPECT_EQ(c.place1, 1);
    EXPECT_EQ(c.place2, 2);
    // Places from 1 in sheet order: ARNAUD (key 102) first, then BERNARD (key 101).
    EXPECT_EQ(c.tireur1, "102");
    EXPECT_EQ(c.tireur2, "101");
    EXPECT_EQ(c.nom1, "ARNAUD");
    EXPECT_EQ(c.score1, 3);
    EXPECT_EQ(c.score2, 5);
    EXPECT_EQ(c.statut_match, "2");
    EXPECT_EQ(finis, 1);
  };
  // The higher place (2) wins 5 to 3, typed as the entry window stores it.
  auto taper = [&] {
    EtatSaisie s;
    s.sorte = StrToSym("matchPoule");
    s.bout.valide = true;
    s.bout.tour = 1;
    s.bout.poule = 2;
    s.bout.haute = 2;
    s.bout.basse = 1;
    s.bout.touches = 5;
    s.bout.objet = poule;
    s.bout.grille = port_poules_saisie().grille_poule(poule);
    s.bout.tireurs = feuille;
    s.score1 = "5";
    s.score2 = "3";
    // The operator confirms the winner.
    port.ajouter_reponse(essai::ReponseScriptee::choisir(1));
    ASSERT_TRUE(valider_saisie(s)) << port.dernier_texte();
    envoi_resultats().attendre_fin();
  };

  // File deposit: one file in the results folder of the main computer's competition.
  envoi_resultats().mode_udp = false;
  taper();
  const std::vector<std::string> fichiers = lister_fichiers(dossier + "/Resultats", "*.xml");
  ASSERT_EQ(fichiers.size(), 1u);
  const std::optional<std::string> depose = lire_fichier(dossier + "/Resultats/" + fichiers[0]);
  ASSERT_TRUE(depose);
  verifier(*depose);
  EXPECT_EQ(envoi_resultats().nb_non_acquittes(), 0u);

  // By datagram: the bout's document waits in the register for the acknowledgement.
  envoi_resultats().mode_udp = true;
  envoi_resultats().ip_principal = "127.0.0.1";
  envoi_resultats().port_principal = 9;
  taper();
  ASSERT_EQ(envoi_resultats().nb_non_acquittes(), 1u);
  for (const std::string& e : envoi_resultats().termines_sans_ak)
    if (!e.empty()) verifier(e);
  EXPECT_EQ(lister_fichiers(dossier + "/Resultats", "*.xml").size(), 1u);
  dereferencer(poule);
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
