// The reception window of the main computer and the sending-mode dialog of an auxiliary,
// used by clicks and keys: the received bouts in their order, a row leaving once its bout has
// a winner, the log kept short, the counters reset, the policy chosen, the queue emptied from
// the menu; the dialog refusing a bad address and taking a good one. Offscreen screenshots of
// both.
#include "base/texts.h"
#include "entities/entity_fixture.h"
#include "entities/windows/table_window.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "network/windows/reception_window.h"
#include "network/windows/send_mode_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_table_view.h"
#include "support/field_typing.h"
#include "support/language_setup.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace valdore {
namespace {

// Drives the reception window and the sending-mode dialog through their real Qt widgets, then
// checks both what the controls show and what the underlying objects hold. The reception tests
// share a fixture in which the window refers to a reception object, a network point and a data
// service; bouts are pushed straight into its grid, while log lines, policy and waiting messages
// go through the reception object. The dialog tests run the modal call inside a helper whose
// second function acts while the dialog is open, then read the outcome from the shared sender
// returned by envoi_resultats().
Alo* tireur(const std::string& nom) {
  Objet* o = creer_objet();
  put_prop(o, StrToChaine(nom), StrToSym("nom"));
  return o;
}

// Member order matters: members are built from top to bottom and destroyed in reverse. The window
// takes references to the three objects declared above it and the Qt form wraps the window, so
// neither may move up.
struct FenetreReception : ::testing::Test {
  essai::GardeServices garde;
  ReceptionResultats reception;
  PointReseau point;
  ServiceDonnees service;
  TFicheReception f{reception, point, service};
  FenetreQt fen{f};
  Alo* a = tireur("ALPHA");
  Alo* b = tireur("BRAVO");

  void SetUp() override {
    essai::preparer_langage_et_textes();
    f.init_textes_reception();
    f.montrer_reception();
    fen.show();
    fen.synchroniser();
  }
  // Reads the grid back as "phase#number" strings, top to bottom. Row 0 holds the headings, so
  // reading starts at 1 and a grid of one row gives an empty list.
  std::vector<std::string> lignes() {
    std::vector<std::string> r;
    for (int l = 1; l < f.StringGrid1.nb_lignes(); ++l)
      r.push_back(f.StringGrid1.cellule(0, l) + "#" + f.StringGrid1.cellule(1, l));
    return r;
  }
  // The phase, number and status vary from call to call; the competitors and the values 3 and 4
  // are fixed, and those two are looked for later in columns 5 and 6.
  void recu(const std::string& phase, int numero, const std::string& statut) {
    f.ajouter_match_recu(phase, numero, 0, IntToEnt(3), IntToEnt(4), statut, b, a);
  }
};

TEST_F(FenetreReception, BoutsStandInPhaseAndMatchOrderAndLeaveOnceWon) {
  // The table view chosen by a click on its box.
  auto* boite = qobject_cast<QCheckBox*>(fen.widget_de(f.CheckBoxTable));
  ASSERT_NE(boite, nullptr);
  // The click lands 4 pixels from the left edge at mid-height, where the check mark is drawn, and
  // not in the middle of a widget that may be wider than its text.
  QTest::mouseClick(boite, Qt::LeftButton, Qt::NoModifier, QPoint(4, boite->height() / 2));
  QApplication::processEvents();
  ASSERT_TRUE(f.mode_table());
  EXPECT_TRUE(f.StringGrid1.visible());
  EXPECT_EQ(f.StringGrid1.cellule(0, 0), texte_maj("phase"));

  recu("Poule no 10", 3, "0");
  recu("Poule no 2", 12, "0");
  recu("Poule no 2", 3, "i");
  recu("Poule no 10", 3, "0");  // the same bout again: its row is written over
  // Four calls give three rows, since phase and number together identify a bout. The order is
  // numeric: sorted as text, "Poule 10" would come before "Poule 2", and 12 before 3.
  EXPECT_EQ(lignes(), (std::vector<std::string>{"Poule 2#3", "Poule 2#12", "Poule 10#3"}));
  EXPECT_EQ(f.StringGrid1.cellule(5, 1), "3");
  EXPECT_EQ(f.StringGrid1.cellule(6, 1), "4");
  recu("Poule no 2", 12, "1");  // a winner: the row leaves
  recu("Poule no 2", 3, "3");   // finished without a winner: it stays
  EXPECT_EQ(lignes(), (std::vector<std::string>{"Poule 2#3", "Poule 10#3"}));
  EXPECT_FALSE(essai::capturer(fen, "reception_window").empty());

  // In the tables phase the phases go downwards.
  f.phase_tableaux = [] { return true; };
  // Cutting the grid to its heading row removes the two pool rows left above, so the next list
  // holds table bouts alone.
  f.StringGrid1.fixer_nb_lignes(1);
  recu("Tableau de 8", 1, "0");
  recu("Tableau de 16", 2, "0");
  EXPECT_EQ(lignes(), (std::vector<std::string>{"Tab. 16#2", "Tab. 8#1"}));
  // The text is in a single-byte encoding where E9 is the accented e. The escape ends there
  // because the following "l" is not a hexadecimal digit.
  EXPECT_EQ(phase_abregee("Tableau pr\xE9liminaire de 128"), "Tab. pr\xE9lim. 128");
}

TEST_F(FenetreReception, LogCountersPolicyAndTheQueueFromTheMenu) {
  // With 45 lines for a bound of 41, both the memo and the journal have to drop some. The last
  // line must survive, so the cut falls on older ones.
  for (int i = 1; i <= 45; ++i) reception.ajouter_ligne_reception("ligne " + std::to_string(i));
  EXPECT_LE(f.Memo1.nombre_lignes(), 41u);
  EXPECT_EQ(f.Memo1.lignes().back(), "ligne 45");
  EXPECT_LE(reception.journal.size(), 41u);

  reception.compteurs.perdus = 7;
  reception.compteurs.resultats = 9;
  point.datagrammes_recus = 12;
  // The counters were written directly into the objects, so the labels are refreshed by hand here.
  // After the reset button no such call is made: the click itself must bring the labels to zero.
  f.maj_compteurs_udp();
  EXPECT_EQ(f.LabelPertesUDP.legende(), "Lost: 7");
  essai::cliquer_bouton(fen, f.BtnRAZ);
  EXPECT_EQ(reception.compteurs.perdus, 0);
  EXPECT_EQ(f.LabelUDP.legende(), "Results: 0");
  EXPECT_EQ(f.OtherUDPtotal.legende(), "0");

  // The policy chosen in its list goes to the known auxiliaries every 15 s.
  auto* liste = qobject_cast<QComboBox*>(fen.widget_de(f.ComboQuandEnvoyer));
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(liste->count(), 6);
  liste->setCurrentIndex(3);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand.
  emit liste->activated(3);
  QApplication::processEvents();
  EXPECT_EQ(reception.politique_envoi, 3);
  std::vector<std::string> envoyes;
  int64_t ms = 0;
  // The clock is replaced by a local variable, which lets the test cross the 15 s interval without
  // waiting.
  reception.maintenant_ms = [&] { return ms; };
  reception.envoyer_udp = [&](const std::string& a, int p, const std::string& t) {
    envoyes.push_back(a + ":" + std::to_string(p) + " " + t);
  };
  // Both forms of the announcement name the same address and port, and the broadcast that follows
  // still counts one station. Sent at 0, the policy is held back at 14000 ms and goes again at
  // exactly 15000 ms.
  reception.est_annonce_auxiliaire("|voicimonipcommeauxiliaire|10.0.0.4:50101");
  reception.est_annonce_auxiliaire("10.0.0.4:50101");
  EXPECT_EQ(reception.diffuser_politique("compe1"), 1);
  ms = 14000;
  EXPECT_EQ(reception.diffuser_politique("compe1"), 0);
  ms = 15000;
  EXPECT_EQ(reception.diffuser_politique("compe1"), 1);
  EXPECT_EQ(envoyes.back(), "10.0.0.4:50101 |quandenvoyeraprincipal|compe1|3|");

  // Parameters, then "empty the waiting line now", by the mouse.
  reception.station_approuvee = [](const std::string&, int) { return true; };
  reception.traiter_no_resu("|auxtomain|x", "10.0.0.4", 50101);
  ASSERT_EQ(reception.en_attente(), 1u);
  QMenuBar* barre = fen.menuBar();
  QAction* parametres = fen.action_de(*f.MeParameters);
  ASSERT_NE(parametres, nullptr);
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                    barre->actionGeometry(parametres).center());
  QApplication::processEvents();
  QMenu* menu = fen.menu_de(*f.MeParameters);
  // A popup may appear a little after the click, so the loop allows up to 20 waits of 20 ms, about
  // 400 ms, before the assertion decides.
  for (int attente = 0; attente < 20 && menu && !menu->isVisible(); ++attente) QTest::qWait(20);
  ASSERT_TRUE(menu && menu->isVisible());
  EXPECT_EQ(f.MeEmptytheQueueLimit->legende(), "Limit of the waiting line of RESULTS: 1000");
  QAction* vider = fen.action_de(*f.emptythequeuenow1);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(vider).center());
  QApplication::processEvents();
  EXPECT_EQ(reception.en_attente(), 0u);
}

// The dialog by its controls: a bad address is named and the dialog stays; a good one sets
// the UDP mode, announces the station and stores the choice.
TEST(FenetreModeEnvoi, RefusesABadAddressAndTakesAGoodOne) {
  essai::GardeServices garde;
  essai::preparer_langage_et_textes();
  DialoguesQt dialogues;
  installer_dialogues(&dialogues);
  essai::InteractionScriptee port;
  installer_interaction(&port);
  // The sender is shared beyond this test, so the starting mode is forced here and put back at the
  // end. The dialog must open on file deposit, with the address field hidden.
  envoi_resultats().mode_udp = false;
  TFicheModeEnvoi f;
  int resultat = -1;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheModeEnvoi>(
      [&] { resultat = f.choisir(); },
      [&](DialogueFicheQt& dq, TFicheModeEnvoi& w) {
        EXPECT_FALSE(w.EditIp.visible()) << "file deposit at first";
        QWidget* groupe = dq.widget_de(w.RadioGroupMode);
        ASSERT_NE(groupe, nullptr);
        const QList<QRadioButton*> boutons = groupe->findChildren<QRadioButton*>();
        ASSERT_EQ(boutons.size(), 2);
        QTest::mouseClick(boutons[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QApplication::processEvents();
        dq.synchroniser();
        ASSERT_TRUE(w.EditIp.visible());
        // 300 is above 255, the highest value of an IPv4 part. The port is valid, so the address
        // alone can cause the refusal, which must leave the mode unchanged.
        essai::taper_champ(dq, w.EditIp, "10.0.0.300");
        essai::taper_champ(dq, w.EditPort, "50101");
        essai::cliquer_bouton(dq, w.Button1);
        EXPECT_EQ(port.dernier_texte(), texte("IP_incorrect"));
        EXPECT_TRUE(dq.isVisible());
        EXPECT_FALSE(envoi_resultats().mode_udp);
        EXPECT_FALSE(essai::capturer(dq, "send_mode_dialog").empty());
        // The surrounding spaces must be gone from both the stored address and the field. The port
        // is not typed again: 50101 remains from the refused attempt.
        essai::taper_champ(dq, w.EditIp, " 10.0.0.30 ");
        essai::cliquer_bouton(dq, w.Button1);
      }));
  EXPECT_EQ(resultat, resultats::ok);
  EXPECT_TRUE(envoi_resultats().mode_udp);
  EXPECT_EQ(envoi_resultats().ip_principal, "10.0.0.30");
  EXPECT_EQ(envoi_resultats().port_principal, 50101);
  EXPECT_EQ(f.EditIp.saisie(), "10.0.0.30");
  envoi_resultats().mode_udp = false;
  installer_interaction(nullptr);
  installer_dialogues(nullptr);
}

// The piste window as the sending-mode dialog sees it: only the sending mode's caption.
class VuePistesModeEnvoi : public VueTablePistes {
 public:
  // Keeps the last caption received, the one thing the test reads; the other overrides do nothing
  // or return a neutral value.
  std::string mode;
  void afficher_mode_envoi(const std::string& legende) override { mode = legende; }
  void afficher_panneau_piste(const EtatPanneauPiste&) override {}
  void cacher_panneau_piste() override {}
  void effacer_etat_appareil() override {}
  void ecrire_console(const std::vector<LigneConsolePiste>&) override {}
  void colorer_console(Couleur) override {}
  void vider_console() override {}
  void afficher_erreurs_cyrano(int) override {}
  void afficher_protocole(const std::string&, Couleur) override {}
  void montrer_arret_simulation(bool) override {}
  bool prendre_choix_tous() override { return false; }
  int identifiant_choisi() const override { return 0; }
  void cocher_element(const std::string&, bool) override {}
  void montrer_element(const std::string&, bool) override {}
  bool est_element_cette_piste(const std::string&) const override { return false; }
  void activer_element_cette_piste(const std::string&, bool) override {}
};

using ModeEnvoiPistes = essai::TablesEssai;

// The mode taken by OK is written on the piste window.
TEST_F(ModeEnvoiPistes, TheModeTakenShowsOnThePisteWindow) {
  const std::unique_ptr<TFicheEntites> pistes(creer_fiche_table(StrToSym("piste"), 10, 20));
  // The new window must be the one table_pistes() finds, otherwise the view attached below would
  // belong to a different window.
  ASSERT_EQ(table_pistes(), pistes.get());
  VuePistesModeEnvoi vue;
  attacher_vue_table_pistes(*pistes, &vue);
  envoi_resultats().mode_udp = false;
  DialoguesQt dialogues;
  installer_dialogues(&dialogues);
  TFicheModeEnvoi f;
  int resultat = -1;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheModeEnvoi>(
      [&] { resultat = f.choisir(); },
      [&](DialogueFicheQt& dq, TFicheModeEnvoi& w) {
        const QList<QRadioButton*> boutons =
            dq.widget_de(w.RadioGroupMode)->findChildren<QRadioButton*>();
        ASSERT_EQ(boutons.size(), 2);
        // File deposit is already the current mode, so OK must write the caption even when the
        // choice does not change.
        QTest::mouseClick(boutons[0], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QApplication::processEvents();
        essai::cliquer_bouton(dq, w.Button1);
      }));
  EXPECT_EQ(resultat, resultats::ok);
  EXPECT_EQ(vue.mode, texte_maj("mode_envoi") + " : " + texte("depot_fichiers"));
  // The view is declared after the window and so is destroyed first; detaching it keeps the window
  // from holding a pointer to a dead object.
  attacher_vue_table_pistes(*pistes, nullptr);
}

}  // namespace
}  // namespace valdore
