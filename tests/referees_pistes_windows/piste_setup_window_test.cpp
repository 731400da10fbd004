// The piste set-up dialog opened from the piste window's menu by the mouse: another piste's
// address refused with the focus on the address, port 0 refused, the piste written on OK;
// the piste table's menu by its button (HELLO to the selected piste, the simulation started
// and stopped); pictures of the dialog and of the piste table with its console.
#include "base/console.h"
#include "competition/options.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "lang/messages.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_serial_port.h"
#include "pools/windows/pools_window.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/piste_screen.h"
#include "referees_pistes/piste_status.h"
#include "referees_pistes/piste_table_menus.h"
#include "referees_pistes/piste_table_view.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/windows/piste_setup_window.h"
#include "referees_pistes/windows/piste_table_window.h"
#include "referees_pistes/windows/piste_window.h"
#include "referees_pistes/windows/serial_settings_window.h"
#include "services/apparatus_link.h"
#include "support/modal_window.h"
#include "support/pseudo_terminals.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"
#include "tables/windows/tables_window.h"
#include "tables_windows/on_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace valdore {
namespace {

void retaper(DialogueFicheQt& d, const Controle& c, const std::string& t) {
  auto* e = qobject_cast<QLineEdit*>(d.widget_de(c));
  ASSERT_NE(e, nullptr) << c.nom();
  e->selectAll();
  essai::taper_touches(e, t);
}

class LiaisonNotee : public LiaisonAppareils {
 public:
  void envoyer_hello(const std::string& piste, const std::string&, int) override {
    hellos.push_back(piste);
  }
  void envoyer_udp(const std::string& a, int port, const std::string& t) override {
    envois.push_back(a + ":" + std::to_string(port) + " " + t);
  }
  std::vector<std::string> envois;
  void raz_compteurs_simulation() override { ++raz; }
  void vider_resultats_non_acquittes() override { ++vidages; }
  CompteursTermines termines{true, 0, 0};
  CompteursTermines compter_termines() override { return termines; }
  void raz_termines() override { ++raz_termines_; }
  int raz_termines_ = 0;
  int nb_erreurs_cyrano() override { return erreurs; }
  void raz_erreurs_cyrano() override { erreurs = 0; }
  int raz = 0, vidages = 0, erreurs = 0;
  void lancer_simulation_piste(const std::string& piste, const std::string&, int, int,
                               int) override {
    simulees.push_back(piste);
  }
  std::vector<std::string> hellos, simulees;
};

// The network as the IP conflicts question sees it.
class ReseauDiffusion : public ServicesReseau {
 public:
  std::vector<std::pair<int, std::string>> diffuses;
  int port_udp() override { return 50103; }
  void diffuser_udp(int p, const std::string& t) override { diffuses.emplace_back(p, t); }
};

class ParametragePistes : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_services_arbitres_pistes();
    installer_fenetres_pistes();
    installer_liaison_appareils(&liaison_);
    installer_interaction(&port_);
    put_prop(pistes_[1], new Chaine("10.0.0.2"), sym("Ip"));
    put_prop(pistes_[1], IntToEnt(50100), sym("port"));
  }
  void TearDown() override {
    liberer_fenetres_pistes();
    installer_liaison_appareils(nullptr);
    installer_fabrique_vue_piste(nullptr);
    installer_fenetre_pistes_heures(nullptr);
    installer_dialogues(nullptr);
    PistesEssai::TearDown();
  }
  void cliquer_menu(FenetreQt& qt, Menu& m, const char* nom) {
    QMenu* menu = qt.menu_de(m);
    ASSERT_NE(menu, nullptr);
    QApplication::processEvents();
    ElementMenu* el = m.trouver(nom);
    ASSERT_NE(el, nullptr) << nom;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(qt.action_de(*el)).center());
    QApplication::processEvents();
  }
  // The piste table shown as a main window.
  std::unique_ptr<FenetreQt> montrer_table(TFicheEntites& t) {
    equiper_fiche_table(t, 0, 0);
    t.afficher_tout();
    auto qt = std::make_unique<FenetreQt>(vue_table(t));
    t.montrer();
    qt->synchroniser();
    return qt;
  }
  // The cell of the table's grid at (column, row) clicked with the mouse, with the modifiers.
  void cliquer_cellule(FenetreQt& qt, TFicheEntites& t, int col, int ligne,
                       Qt::KeyboardModifiers m = Qt::NoModifier) {
    auto* v = qobject_cast<QTableView*>(qt.widget_de(vue_table(t).StringGrid1));
    ASSERT_NE(v, nullptr);
    const QRect r =
        v->visualRect(v->model()->index(ligne - vue_table(t).StringGrid1.lignes_fixes(),
                                        col - vue_table(t).StringGrid1.colonnes_fixes()));
    ASSERT_TRUE(r.isValid());
    QMouseEvent appui(QEvent::MouseButtonPress, r.center(), v->viewport()->mapToGlobal(r.center()),
                      Qt::LeftButton, Qt::LeftButton, m);
    QApplication::sendEvent(v->viewport(), &appui);
    QMouseEvent relache(QEvent::MouseButtonRelease, r.center(),
                        v->viewport()->mapToGlobal(r.center()), Qt::LeftButton, Qt::NoButton, m);
    QApplication::sendEvent(v->viewport(), &relache);
    QApplication::processEvents();
  }
  LiaisonNotee liaison_;
  DialoguesQt dialogues_qt_;
};

TEST_F(ParametragePistes, TheSetUpDialogFromThePisteMenuChecksAndWritesThePiste) {
  FichePiste* f = fiche_de_piste(pistes_[0]);
  auto* w = dynamic_cast<TFichePiste*>(f->vue());
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  QMenuBar* barre = qt.menuBar();
  ElementMenu* item = w->MenuPiste.trouver("Parametrage1");
  ASSERT_NE(item, nullptr);
  bool vu = false;
  ASSERT_TRUE(essai::sur_ecran(
      [&] {
        // The item sits in the bar's overflow of a 560-pixel window: chosen as the
        // keyboard does, through its action.
        QAction* a = qt.action_de(*item);
        ASSERT_NE(a, nullptr);
        if (barre->actionGeometry(a).isValid() && barre->actionGeometry(a).right() < barre->width())
          QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                            barre->actionGeometry(a).center());
        else
          a->trigger();
      },
      [&](DialogueFicheQt& d) {
        TFicheParaPiste& p = fiche_para_piste();
        EXPECT_EQ(p.legende(),
                  "Param\xE9"
                  "trage de fen\xEA"
                  "tre de piste");
        EXPECT_EQ(p.RadioGroupFonct.indice(), 1);  // a new piste opens in network mode
        // Another piste's address: refused, the focus on the address.
        retaper(d, p.EditIP, "10.0.0.2");
        retaper(d, p.EditPortIp, "50100");
        essai::cliquer_controle(d, p.BtnOK);
        EXPECT_EQ(p.champ_a_corriger(), "ip");
        ASSERT_FALSE(port_.montres.empty());
        EXPECT_EQ(port_.montres.back(), texte("dejaIpPiste"));
        // Port 0: refused.
        retaper(d, p.EditIP, "10.0.0.7");
        retaper(d, p.EditPortIp, "0");
        essai::cliquer_controle(d, p.BtnOK);
        EXPECT_EQ(p.champ_a_corriger(), "port");
        // An output list with a port missing: refused.
        retaper(d, p.EditPortIp, "50101");
        essai::cliquer_controle(d, p.CheckBoxSortie);
        d.synchroniser();
        EXPECT_TRUE(d.widget_de(p.EditIPsortie)->isVisible());
        retaper(d, p.EditIPsortie, "192.168.0.12:50100+192.168.0.15");
        essai::cliquer_controle(d, p.BtnOK);
        EXPECT_EQ(p.champ_a_corriger(), "sortie");
        retaper(d, p.EditIPsortie, "192.168.0.12:50100+192.168.0.15:50120");
        retaper(d, p.EditNomPiste, "Rouge");
        d.synchroniser();
        essai::capturer(d, "piste_setup_dialog");
        essai::cliquer_controle(d, p.BtnOK);
        vu = true;
      }));
  EXPECT_TRUE(vu);
  EXPECT_EQ(get_prop_texte(pistes_[0], sym("piste")), "Rouge");
  EXPECT_EQ(get_prop_texte(pistes_[0], sym("Ip")), "10.0.0.7");
  EXPECT_EQ(get_prop_entier(pistes_[0], sym("port")), 50101);
  EXPECT_EQ(get_prop_texte(pistes_[0], sym("IpSortie")), "192.168.0.12:50100+192.168.0.15:50120");
  EXPECT_EQ(get_prop(pistes_[0], sym("Ip2")), nullptr);
  w->cacher();
}

TEST_F(ParametragePistes, ThePisteTableMenuSendsHelloAndRunsTheSimulation) {
  TFicheEntites& t = *table_pistes();
  const std::unique_ptr<FenetreQt> fenetre = montrer_table(t);
  FenetreQt& qt = *fenetre;
  CommandesPiste& c = *commandes_piste(t);
  // HELLO to the selected piste.
  vue_table(t).StringGrid1.selectionner(2, 2);
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "MenuHello");
  EXPECT_EQ(liaison_.hellos, (std::vector<std::string>{get_prop_texte(t.entite(2), sym("piste"))}));
  // The simulation on every piste: the network piste gets its simulator.
  port_.deux.push_back({10, 50});
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "lancerSimuToutes");
  EXPECT_TRUE(simulation_en_cours());
  EXPECT_EQ(liaison_.simulees, (std::vector<std::string>{"2"}));
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "ArreterSimulation1");
  EXPECT_FALSE(simulation_en_cours());
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_NE(port_.montres.back().find("End of simulation"), std::string::npos);
  // A debug switch: on, its item checked; off again.
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "LogCyrano1");
  EXPECT_TRUE(traces_pistes().log_cyrano);
  EXPECT_TRUE(c.element("LogCyrano1")->coche());
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "LogCyrano1");
  EXPECT_FALSE(traces_pistes().log_cyrano);
  // The piste table with its console.
  for (int tic = 0; tic < 3; ++tic) {
    for (int k = 0; k < 40; ++k)
      console_piste(0,
                    "Passage de 1/0 \xE0"
                    " 0/0 : pas de fin de match " +
                        std::to_string(tic * 40 + k));
    ecrire_console_piste_attente(t);
  }
  EXPECT_EQ(c.ConsolePiste.nombre_lignes(), 100u);
  EXPECT_NE(c.ConsolePiste.lignes().back().find(" Passage de 1/0 \xE0"
                                                " 0/0 : pas de fin de match 119"),
            std::string::npos);
  t.afficher_tout();
  QApplication::processEvents();
  EXPECT_FALSE(essai::capturer(qt, "piste_table_console").empty());
  t.cacher();
}

// A bout on the piste of the row: fencers, scores, and the exchange times of its apparatus.
void bout_sur_piste(Alo* e) {
  put_prop(e, IntToEnt(1), sym("PoulTab"));
  put_prop(e, new Chaine("Poule 1"), sym("PoulTabAffi"));
  put_prop(e, IntToEnt(3), sym("numero"));
  put_prop(e, new Chaine("ALPHA"), sym("nom1"));
  put_prop(e, new Chaine("FRA"), sym("nat1"));
  put_prop(e, new Chaine("BETA"), sym("nom2"));
  put_prop(e, new Chaine("ITA"), sym("nat2"));
  put_prop(e, IntToEnt(2), sym("score1"));
  put_prop(e, IntToEnt(1), sym("score2"));
  put_prop(e, sym("fencing"), sym("etatAPP"));
  Alo* alpha = StrToAlo("{[nom \"ALPHA\"] [prenom \"Ann\"] [dossard 12]}");
  put_prop(alpha, sym("tireur"), sym_classe());
  put_prop(e, alpha, sym("entite1"));
}

TEST_F(ParametragePistes, TheStatusPanelShowsTheSelectedPisteAndItsMenuActsOnIt) {
  TFicheEntites& t = *table_pistes();
  const std::unique_ptr<FenetreQt> fenetre = montrer_table(t);
  FenetreQt& qt = *fenetre;
  CommandesPiste& c = *commandes_piste(t);
  // A bout on the second row whose apparatus stays silent 8 s after its DISP and two HELLOs.
  Alo* e = t.entite(2);
  bout_sur_piste(e);
  FichePiste* f = fiche_de_piste(e);
  f->heure_disp = horloge().millisecondes() - 8000;
  f->hello_depuis_disp = 2;
  cliquer_cellule(qt, t, 1, 2);
  qt.synchroniser();
  ASSERT_TRUE(qt.widget_de(c.PanelUnePiste)->isVisible());
  EXPECT_EQ(piste_selectionnee(), f);
  EXPECT_EQ(c.LabNomPiste.legende(), texte_maj("piste") + " " + f->nom);
  EXPECT_EQ(c.LabelTireurs.legende(), "BETA ITA  1 / 2  ALPHA FRA");
  EXPECT_EQ(c.LabelNomPoulTab.legende().rfind("Poule 1 ", 0), 0u);
  EXPECT_NE(c.LabelNomPoulTab.legende().find('3'), std::string::npos);
  EXPECT_EQ(c.PanelUnePiste.couleur(), couleurs_panneau_piste::saumon);
  EXPECT_EQ(c.LabelDureeInactif.legende(), "Inactivity: 8s");
  EXPECT_EQ(c.LabelEtatPiste.legende(), "fencing");
  qt.synchroniser();
  EXPECT_FALSE(essai::capturer(qt, "piste_table_status_panel").empty());
  // Its menu: the stop items enabled; HELLO clears the apparatus state and reaches it.
  essai::cliquer_bouton(qt, c.BtnMenuCettePiste);
  EXPECT_TRUE(c.PopupMenu2.trouver("ArretEnAnnulant2")->actif());
  cliquer_menu(qt, c.PopupMenu2, "MenuHello2");
  EXPECT_EQ(liaison_.hellos, (std::vector<std::string>{f->nom}));
  EXPECT_EQ(get_prop(e, sym("etatAPP")), nullptr);
  EXPECT_EQ(c.LabelDureeInactif.legende(), "Hello");
  // The next row by its button: no match there, the panel sky blue and the stop items off.
  essai::cliquer_bouton(qt, c.BtnRight);
  EXPECT_EQ(ligne_selectionnee(), 3);
  EXPECT_EQ(c.PanelUnePiste.couleur(), couleurs_panneau_piste::ciel);
  EXPECT_FALSE(qt.widget_de(c.LabelDureeInactif)->isVisible());
  essai::cliquer_bouton(qt, c.BtnMenuCettePiste);
  for (const char* n :
       {"ArretEnAnnulant2", "ArretlaisseEncours2", "ArretEnTerminant2", "Arretmatchparabandon2"})
    EXPECT_FALSE(c.PopupMenu2.trouver(n)->actif()) << n;
  EXPECT_TRUE(c.PopupMenu2.trouver("Matchsuivant2")->actif());
  QApplication::activePopupWidget() ? QApplication::activePopupWidget()->close() : false;
  essai::cliquer_bouton(qt, c.BtnLeftTo);
  EXPECT_EQ(ligne_selectionnee(), 1);
  // Two rows selected: the panel hides.
  cliquer_cellule(qt, t, 1, 3, Qt::ShiftModifier);
  qt.synchroniser();
  EXPECT_EQ(vue_table(t).StringGrid1.selection().bas, 3);
  EXPECT_FALSE(qt.widget_de(c.PanelUnePiste)->isVisible());
  EXPECT_EQ(piste_selectionnee(), nullptr);
  t.cacher();
}

TEST_F(ParametragePistes, TheProtocolPanelAndTheMenuSwitchesOfThePisteTable) {
  TFicheEntites& t = *table_pistes();
  const std::unique_ptr<FenetreQt> fenetre = montrer_table(t);
  FenetreQt& qt = *fenetre;
  CommandesPiste& c = *commandes_piste(t);
  fixer_version_cyrano("1.0");
  afficher_protocole_cyrano();
  EXPECT_EQ(c.PanelCyrano.legende(), "Cyrano 1.0");
  // A click on the panel: the choice of the two protocols, the option kept.
  port_.choix_faits.push_back(2);
  QWidget* panneau = qt.widget_de(c.PanelCyrano);
  ASSERT_NE(panneau, nullptr);
  QTest::mouseClick(panneau, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(version_cyrano(), "1.1");
  EXPECT_EQ(option_texte("versionCyrano"), "1.1");
  EXPECT_EQ(c.PanelCyrano.legende(), "Cyrano 1.1 (P-card)");
  EXPECT_EQ(c.PanelCyrano.couleur(), couleur_rvb(0xFF, 0xFF, 0x00));
  fixer_version_cyrano("1.0");
  // The identifier of the fencers by the combo box.
  EXPECT_EQ(c.ComboID.elements(), (std::vector<std::string>{"cle", "ID"}));
  qt.synchroniser();
  auto* combo = qobject_cast<QComboBox*>(qt.widget_de(c.ComboID));
  ASSERT_NE(combo, nullptr);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(identifiant_tireurs(), 1);
  QTest::keyClick(combo, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(identifiant_tireurs(), 0);
  // The items hidden or shown as the switches and the station are; the switches inverted.
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  EXPECT_FALSE(c.element("LogHello1")->visible());
  EXPECT_FALSE(c.element("MettreMarquedanslog1")->visible());
  EXPECT_FALSE(c.element("Modeenvoi1")->visible());
  EXPECT_FALSE(c.element("RemplacantManuel1")->visible());  // individual competition
  EXPECT_EQ(c.element("Tailledesnomscourts2")->legende(),
            texte("TailleNomsCourts") + ": " + std::to_string(taille_noms_courts_option()));
  cliquer_menu(qt, c.PopupMenuPistes, "TraceLumora1");
  EXPECT_TRUE(traces_pistes().trace_lumora);
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  EXPECT_TRUE(c.element("TraceLumora1")->coche());
  EXPECT_TRUE(c.element("MettreMarquedanslog1")->visible());
  EXPECT_FALSE(c.element("LogHello1")->visible());
  cliquer_menu(qt, c.PopupMenuPistes, "CyrillictoLatin1");
  EXPECT_TRUE(traces_pistes().cyrillique);
  EXPECT_EQ(get_prop(competition_, sym("CyrillictoLatin")), sym("vrai"));
  // The IP conflicts question goes out even while broadcasting is off.
  ReseauDiffusion reseau;
  installer_services_reseau(&reseau);
  diffusion_askipconfig() = false;
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "esterconflitsdenoIPetdepistes1");
  EXPECT_FALSE(reseau.diffuses.empty());
  diffusion_askipconfig() = true;
  installer_services_reseau(nullptr);
  for (bool* b : {&traces_pistes().trace_lumora, &traces_pistes().cyrillique}) *b = false;
  t.cacher();
}

TEST_F(ParametragePistes, TheScreenPortOpensAfterItsSettingsAndTheMirrorShowsWhatTheScreenGot) {
  installer_pilote_serie_qt();
  const essai::DossierTemporaire d;
  essai::PaireTerminaux paire(d.chemin());
  ASSERT_TRUE(paire.pret()) << "socat";
  const std::string piste = paire.piste();
  // What the screen got, up to the text awaited.
  std::string recu;
  auto lire = [&](const std::string& attendu) {
    while (recu.find(attendu) == std::string::npos) {
      const std::string r = paire.lire_cote_appareil(1, 3000);
      if (r.empty()) break;
      recu += r;
    }
    return recu;
  };
  Alo* e = pistes_[0];
  bout_sur_piste(e);
  FichePiste* f = fiche_de_piste(e);
  f->score_droite = 2;
  f->lampe_verte = "1";
  f->chrono = "2:41";
  auto* w = dynamic_cast<TFichePiste*>(f->vue());
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  // Cancelled settings: the port stays closed and nothing is mirrored.
  f->port_ecran.reglages.port = piste;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheReglagesPort>(
      [&] { essai::cliquer_bouton(qt, w->BtnConnexionEcran); },
      [&](DialogueFicheQt& dlg, TFicheReglagesPort& r) {
        essai::cliquer_bouton(dlg, r.BtnAnnuler);
      }));
  EXPECT_FALSE(f->port_ecran.ouvert());
  EXPECT_TRUE(f->miroir_ecran.empty());
  // Confirmed at 19200 baud: the port opens, the screen gets a full refresh and the mirror
  // shows what it got.
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheReglagesPort>(
      [&] { essai::cliquer_bouton(qt, w->BtnConnexionEcran); },
      [&](DialogueFicheQt& dlg, TFicheReglagesPort& r) {
        EXPECT_EQ(r.EditPort.saisie(), piste);
        auto* v = qobject_cast<QComboBox*>(dlg.widget_de(r.ComboVitesse));
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->currentText(), "9600");
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Down);
        QApplication::processEvents();
        dlg.synchroniser();
        essai::capturer(dlg, "serial_port_settings_dialog");
        essai::cliquer_bouton(dlg, r.BtnOK);
      }));
  ASSERT_TRUE(f->port_ecran.ouvert()) << f->port_ecran.derniere_erreur();
  EXPECT_EQ(f->port_ecran.reglages.vitesse, 19200);
  EXPECT_EQ(get_prop_texte(e, sym("ComOut")), piste + "(+)");
  std::string tout;
  for (const auto& [n, m] : messages_ecran(*f)) tout += m;
  EXPECT_NE(lire(tout).find(tout), std::string::npos);
  qt.synchroniser();
  EXPECT_EQ(w->NomEPD.legende().substr(0, 5), "ALPHA");
  EXPECT_EQ(w->NoEPD.legende(), "0012");
  EXPECT_EQ(w->EditScoreEPD.saisie(), " 2");
  EXPECT_EQ(w->LabelChronoEP.legende(), "2:41");
  EXPECT_TRUE(qt.widget_de(w->LampeVerteEP)->isVisible());
  EXPECT_FALSE(qt.widget_de(w->LampeRougeEP)->isVisible());
  EXPECT_EQ(w->BtnConnexionEcran.legende(), texte_maj("Deconnexion"));
  EXPECT_FALSE(essai::capturer(qt, "piste_window_screen_mirror").empty());
  // The advertising page and the final mark by their controls.
  essai::cliquer_bouton(qt, w->BtnPUB);
  EXPECT_NE(lire(message_commande_ecran("QPUB1")).find(message_commande_ecran("QPUB1")),
            std::string::npos);
  auto* finale = qobject_cast<QCheckBox*>(qt.widget_de(w->CheckFinale));
  ASSERT_NE(finale, nullptr);
  QTest::mouseClick(finale, Qt::LeftButton, Qt::NoModifier, QPoint(8, finale->height() / 2));
  QApplication::processEvents();
  EXPECT_TRUE(f->finale);
  EXPECT_NE(lire(message_commande_ecran("Q11")).find(message_commande_ecran("Q11")),
            std::string::npos);
  // Clear: the mirror emptied, the clear message sent; closed again by the button.
  essai::cliquer_bouton(qt, w->BtnClear);
  EXPECT_NE(lire(message_effacer_ecran()).find(message_effacer_ecran()), std::string::npos);
  EXPECT_EQ(w->NomEPD.legende(), "");
  essai::cliquer_bouton(qt, w->BtnConnexionEcran);
  EXPECT_FALSE(f->port_ecran.ouvert());
  EXPECT_EQ(get_prop_texte(e, sym("ComOut")), piste + "(-)");
  // The photo commands from the piste's menu go to its piste displays.
  put_prop(e, new Chaine("10.0.0.9:50200"), sym("IpSortie"));
  w->rafraichir();
  EXPECT_EQ(w->MenuPiste.trouver("Lumorais1")->legende(), "Lumora: 10.0.0.9:50200");
  QAction* a = qt.action_de(*w->MenuPiste.trouver("PicturesonLumorauntilnextmatch1"));
  ASSERT_NE(a, nullptr);
  a->trigger();
  QApplication::processEvents();
  EXPECT_EQ(liaison_.envois, (std::vector<std::string>{"10.0.0.9:50200 |EFP1|PHOTO-NEXT|"}));
  w->cacher();
  installer_pilote_serie(nullptr);
}

// The toolkit's dialogs, the colour dialog answering a colour of the test.
class DialoguesCouleur : public DialoguesQt {
 public:
  std::optional<Couleur> couleur(const DemandeCouleur&) override { return couleurs::jaune; }
};

TEST_F(ParametragePistes, TheSetUpDialogOpensTheSerialApparatusPortAfterItsSettings) {
  DialoguesCouleur dialogues;
  installer_dialogues(&dialogues);
  installer_pilote_serie_qt();
  const essai::DossierTemporaire d;
  essai::PaireTerminaux paire(d.chemin());
  ASSERT_TRUE(paire.pret()) << "socat";
  FichePiste* f = fiche_de_piste(pistes_[0]);
  bool vu = false;
  ASSERT_TRUE(essai::sur_ecran([&] { parametrer_fenetre_piste(*f); },
                               [&](DialogueFicheQt& dlg) {
                                 TFicheParaPiste& p = fiche_para_piste();
                                 auto* radio = dlg.widget_de(p.RadioGroupFonct);
                                 ASSERT_NE(radio, nullptr);
                                 auto boutons = radio->findChildren<QAbstractButton*>();
                                 ASSERT_EQ(boutons.size(), 3);
                                 QTest::mouseClick(boutons[2], Qt::LeftButton);
                                 QApplication::processEvents();
                                 dlg.synchroniser();
                                 ASSERT_EQ(p.RadioGroupFonct.indice(), 2);
                                 retaper(dlg, p.EditPortCom, paire.piste());
                                 // The port named: told, its settings asked at 9600 baud, then
                                 // opened.
                                 EXPECT_TRUE(essai::agir_sur_fenetre<TFicheReglagesPort>(
                                     [&] { essai::cliquer_bouton(dlg, p.BtnConnexionComAPP); },
                                     [&](DialogueFicheQt& r, TFicheReglagesPort& reglages) {
                                       EXPECT_EQ(reglages.EditPort.saisie(), paire.piste());
                                       essai::cliquer_bouton(r, reglages.BtnOK);
                                     }));
                                 EXPECT_TRUE(f->port_app.ouvert()) << f->port_app.derniere_erreur();
                                 EXPECT_EQ(p.LabelPortAPP.legende(),
                                           message("connexionPort", new Chaine(paire.piste())));
                                 // The colour of the piste window's fencer panels.
                                 essai::cliquer_controle(dlg, p.BtnCouleur);
                                 auto* w = dynamic_cast<TFichePiste*>(f->vue());
                                 ASSERT_NE(w, nullptr);
                                 EXPECT_EQ(w->PanelInfoTir1.couleur(), couleurs::jaune);
                                 EXPECT_EQ(w->PanelInfoTir2.couleur(), couleurs::jaune);
                                 dlg.synchroniser();
                                 essai::capturer(dlg, "piste_setup_dialog_serial");
                                 essai::cliquer_controle(dlg, p.BtnOK);
                                 vu = true;
                               }));
  EXPECT_TRUE(vu);
  EXPECT_EQ(get_prop_texte(pistes_[0], sym("ComIn")), paire.piste() + "(+)");
  EXPECT_EQ(get_prop(pistes_[0], sym("connecte")), sym("oui"));
  EXPECT_EQ(get_prop(pistes_[0], sym("Ip")), nullptr);
  EXPECT_NE(std::find(port_.montres.begin(), port_.montres.end(),
                      message("ConnexionComPour", new Chaine(paire.piste()))),
            port_.montres.end());
  fermer_ports_piste(*f);
  installer_pilote_serie(nullptr);
  installer_dialogues(&dialogues_qt_);
}

TEST_F(ParametragePistes, TheCounterButtonsTheConsoleAndTheSendingModeOfThePisteTable) {
  TFicheEntites& t = *table_pistes();
  const std::unique_ptr<FenetreQt> fenetre = montrer_table(t);
  FenetreQt& qt = *fenetre;
  CommandesPiste& c = *commandes_piste(t);
  // The Cyrano errors: counted by the tick, explained from 30 on and reset by their button.
  liaison_.erreurs = 35;
  tic_table_pistes();
  qt.synchroniser();
  EXPECT_EQ(c.LabelErrCyrano.legende(), "ERRORS: 35");
  port_.montres.clear();
  essai::cliquer_bouton(qt, c.BtnClearErrorCyr);
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_EQ(port_.montres[0].rfind("Many Cyrano errors", 0), 0u);
  EXPECT_EQ(liaison_.erreurs, 0);
  tic_table_pistes();
  qt.synchroniser();
  EXPECT_FALSE(qt.widget_de(c.BtnClearErrorCyr)->isVisible());
  // The counts of the results sent by datagram, every tick; in file deposit they hide.
  liaison_.termines = {true, 7, 2};
  tic_table_pistes();
  qt.synchroniser();
  EXPECT_EQ(c.LabelFini.legende(), texte_maj("matches_termines") + ": 7");
  EXPECT_EQ(c.LabelSansAR.legende(), texte("termine_sans_AR") + ": 2");
  EXPECT_TRUE(qt.widget_de(c.BtnClearSansAR)->isVisible());
  vue_table_pistes(t)->afficher_mode_envoi(texte_maj("mode_envoi") + " : " + texte("par_UDP"));
  qt.synchroniser();
  EXPECT_EQ(c.LabelModeEnvoi.legende(), texte_maj("mode_envoi") + " : " + texte("par_UDP"));
  EXPECT_FALSE(essai::capturer(qt, "piste_table_result_counts").empty());
  liaison_.termines = {true, 9, 0};
  tic_table_pistes();
  qt.synchroniser();
  EXPECT_EQ(c.LabelFini.legende(), texte_maj("matches_termines") + ": 9");
  EXPECT_EQ(c.LabelSansAR.legende(), "");
  EXPECT_FALSE(qt.widget_de(c.BtnClearSansAR)->isVisible());
  EXPECT_TRUE(qt.widget_de(c.ButtonRAZ)->isVisible());
  liaison_.termines = {false, 0, 0};
  tic_table_pistes();
  qt.synchroniser();
  for (Controle* k : std::initializer_list<Controle*>{&c.LabelFini, &c.LabelSansAR, &c.ButtonRAZ,
                                                      &c.BtnClearSansAR})
    EXPECT_FALSE(qt.widget_de(*k)->isVisible()) << k->nom();
  liaison_.termines = {true, 9, 2};
  tic_table_pistes();
  qt.synchroniser();
  // The simulation counters and the finished count; the finished matches not acknowledged
  // dropped only on yes.
  essai::cliquer_bouton(qt, c.ButtonRAZ);
  EXPECT_EQ(liaison_.raz, 1);
  EXPECT_EQ(liaison_.raz_termines_, 1);
  port_.reponses = {false, true};
  essai::cliquer_bouton(qt, c.BtnClearSansAR);
  EXPECT_EQ(liaison_.vidages, 0);
  essai::cliquer_bouton(qt, c.BtnClearSansAR);
  EXPECT_EQ(liaison_.vidages, 1);
  // The console emptied.
  console_piste(0, "ligne");
  ecrire_console_piste_attente(t);
  ASSERT_EQ(c.ConsolePiste.nombre_lignes(), 1u);
  essai::cliquer_bouton(qt, c.BtnViderConsole);
  EXPECT_EQ(c.ConsolePiste.nombre_lignes(), 0u);
  // The stop button of the simulation, shown while it runs.
  port_.deux.push_back({10, 50});
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  cliquer_menu(qt, c.PopupMenuPistes, "lancerSimuToutes");
  qt.synchroniser();
  ASSERT_TRUE(qt.widget_de(c.ArreterSimuAppareils)->isVisible());
  essai::cliquer_bouton(qt, c.ArreterSimuAppareils);
  EXPECT_FALSE(simulation_en_cours());
  qt.synchroniser();
  EXPECT_FALSE(qt.widget_de(c.ArreterSimuAppareils)->isVisible());
  // On an auxiliary station opened from a folder: the sending mode, not available yet.
  fixer_mode_auxiliaire(true);
  essai::cliquer_bouton(qt, c.BtnMenuPistes);
  EXPECT_TRUE(c.element("Modeenvoi1")->visible());
  port_.montres.clear();
  cliquer_menu(qt, c.PopupMenuPistes, "Modeenvoi1");
  fixer_mode_auxiliaire(false);
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_EQ(port_.montres[0], texte("partie_pas_encore_disponible"));
  t.cacher();
}

// The piste window's counts step, the one reader of the register of results sent by an
// auxiliary station: the pools and tables windows show the same label of the results waiting
// for an acknowledgement, emptied when none waits and hidden while results go by file
// deposit; the received label shows the apparatus simulators' counters (ticks that moved
// only the chrono, ticks that scored) once either is above 0, and keeps its text after they
// are reset.
TEST_F(ParametragePistes, TheCountsStepFeedsThePoolsAndTablesWindowsAndShowsTheSimulation) {
  TFicheEntites& t = *table_pistes();
  const std::unique_ptr<FenetreQt> fenetre = montrer_table(t);
  FenetreQt& qt = *fenetre;
  CommandesPiste& c = *commandes_piste(t);
  installer_fenetre_poules();
  installer_fenetre_tableaux();
  TFichePoules& poules = fiche_poules_fenetre();
  TFicheTableaux& tableaux = fenetre_tableaux();
  FenetreQt qp(poules), qtab(tableaux);
  poules.montrer();
  tableaux.montrer();
  fixer_mode_auxiliaire(true);
  auto tic = [&] {
    tic_table_pistes();
    for (FenetreQt* q : {&qt, &qp, &qtab}) q->synchroniser();
  };
  auto label = [](FenetreQt& q, const Controle& k) {
    return qobject_cast<QLabel*>(q.widget_de(k));
  };
  QLabel* recus = label(qt, c.LabelRecus);
  const std::pair<FenetreQt*, Etiquette*> ailleurs[] = {{&qp, &poules.LabelSansAR},
                                                        {&qtab, &tableaux.LabelSansAR}};
  for (const auto& [q, l] : ailleurs) ASSERT_NE(label(*q, *l), nullptr) << l->nom();
  ASSERT_NE(recus, nullptr);

  liaison_.termines = {true, 7, 2, 12, 3};
  tic();
  const QString attente = QString::fromLatin1((texte("termine_sans_AR") + ": 2").c_str());
  EXPECT_EQ(label(qt, c.LabelSansAR)->text(), attente);
  for (const auto& [q, l] : ailleurs) {
    EXPECT_TRUE(label(*q, *l)->isVisible()) << l->nom();
    EXPECT_EQ(label(*q, *l)->text(), attente) << l->nom();
  }
  EXPECT_EQ(recus->text(), "Simulation, chrono=12 score=3");
  // The longer texts push the labels that follow them along the row: none covers another.
  vue_table_pistes(t)->afficher_mode_envoi(texte_maj("mode_envoi") + " : " + texte("par_UDP"));
  qt.synchroniser();
  const Etiquette* rangee[] = {&c.LabelFini, &c.LabelRecus, &c.LabelSansAR, &c.LabelModeEnvoi};
  for (size_t i = 0; i + 1 < std::size(rangee); ++i)
    EXPECT_LT(label(qt, *rangee[i])->geometry().right(), label(qt, *rangee[i + 1])->x())
        << rangee[i]->nom();
  // The texts themselves end before the choice of all or selected pistes begins.
  EXPECT_LT(label(qt, c.LabelModeEnvoi)->x() +
                label(qt, c.LabelModeEnvoi)
                    ->fontMetrics()
                    .horizontalAdvance(label(qt, c.LabelModeEnvoi)->text()),
            qt.widget_de(c.RadioGroupTous)->x() + 20);
  EXPECT_FALSE(essai::capturer(qt, "piste_table_simulation_counts").empty());

  liaison_.termines = {true, 9, 0, 0, 0};
  tic();
  for (const auto& [q, l] : ailleurs) {
    EXPECT_TRUE(label(*q, *l)->isVisible()) << l->nom();
    EXPECT_EQ(label(*q, *l)->text(), "") << l->nom();
  }
  EXPECT_EQ(recus->text(), "Simulation, chrono=12 score=3");
  liaison_.termines = {true, 9, 0, 40, 0};
  tic();
  EXPECT_EQ(recus->text(), "Simulation, chrono=40 score=0");

  // By file deposit the step ends at once: the labels hide, the received label stays.
  liaison_.termines = {false, 0, 0, 50, 6};
  tic();
  for (const auto& [q, l] : ailleurs) EXPECT_FALSE(label(*q, *l)->isVisible()) << l->nom();
  EXPECT_EQ(recus->text(), "Simulation, chrono=40 score=0");
  fixer_mode_auxiliaire(false);
  poules.cacher();
  tableaux.cacher();
  t.cacher();
}

}  // namespace
}  // namespace valdore
