// The apparatus simulator window of a piste of the manager, by clicks: "GO" plays a whole bout
// of the pool into the piste (NEXT, touches, the end with V/D statuses, the next NEXT), the
// piste records it and its apparatus gets the ACK; the manual controls compose what an
// apparatus sends (scores, P-cards one kind at a time, the end of a tie without priority,
// the period of the timer, the card check boxes). The simulator in its piste's colour and the
// program's character set. What a serial apparatus sends. An offscreen screenshot.
#include "base/character_sets.h"
#include "base/texts.h"
#include "network/apparatus_simulator.h"
#include "network/cyrano_frames.h"
#include "network/frames_fixture.h"
#include "network/network_services.h"
#include "network/result_sender.h"
#include "network/windows/apparatus_simulator_window.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_form.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/windows/piste_window.h"
#include "services/apparatus_link.h"
#include "support/modal_window.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

class Simulateur : public essai::PisteParTrames {
 protected:
  void SetUp() override {
    PisteParTrames::SetUp();
    // The simulator's timer runs on the event loop.
    installer_horloge(&horloge_qt_);
    installer_simulateurs_pistes();
  }
  void TearDown() override {
    qt_.reset();
    fermer_simulateurs();
    simulateurs_pistes() = SimulateursPistes();
    simulation_appareils() = SimulationAppareils();
    installer_horloge(nullptr);
    PisteParTrames::TearDown();
  }
  HorlogeQt horloge_qt_;
  // The piste's simulator as its "Simulation" item shows it.
  TFicheSimuAppPiste* ouvrir(const std::string& piste, int periode) {
    if (!liaison_appareils().panneau_simulation(piste, periode, true)) return nullptr;
    return simulateur_de_piste(piste, false);
  }
  // The simulator on screen.
  static std::unique_ptr<FenetreQt> a_l_ecran(TFicheSimuAppPiste& w) {
    auto qt = std::make_unique<FenetreQt>(w);
    qt->show();
    qt->synchroniser();
    return qt;
  }
  // Piste 1's simulator on screen (qt_) in a pool of 8, its bout asked by its NEXT button;
  // nullptr when it has none.
  TFicheSimuAppPiste* sur_ecran_avec_bout() {
    inscrits_en_poules(8, 1);
    TFicheSimuAppPiste* w = ouvrir("1", 0);
    if (!w) return nullptr;
    qt_ = a_l_ecran(*w);
    essai::cliquer_bouton(*qt_, w->BtnNext);
    return appareil_.attendre_texte("|DISP|1|").empty() ? nullptr : w;
  }
  std::unique_ptr<FenetreQt> qt_;
  static TrameCyrano trame(const TFicheSimuAppPiste& w) {
    TrameCyrano t;
    EXPECT_TRUE(lire_trame(w.EditMessage.saisie(), t)) << w.EditMessage.saisie();
    return t;
  }
};

TEST_F(Simulateur, GoPlaysAWholeBoutIntoAPisteOfTheManager) {
  inscrits_en_poules(8, 1);
  simulation_appareils().pourcentage = 100;
  TFicheSimuAppPiste* w = ouvrir("1", 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TimerSimu.intervalle(), 100);
  FenetreQt qt(*w);
  qt.show();
  qt.synchroniser();
  FichePiste* f = fiche_de_piste(pistes_[0]);
  ASSERT_FALSE(f->match_en_cours());
  essai::cliquer_bouton(qt, w->BtnGoStop);
  EXPECT_EQ(w->BtnGoStop.legende(), "STOP");
  // GO asks for the bout (NEXT): the piste installs it and tells its apparatus.
  ASSERT_FALSE(appareil_.attendre_texte("|DISP|1|").empty());
  ASSERT_TRUE(f->match_en_cours());
  const int numero = f->numero;
  // Touch after touch until one side has 5: recorded, the apparatus acknowledged.
  ASSERT_EQ(appareil_.attendre_texte("|ACK|", 20000), "|EFP1|ACK|1|cip01|%|");
  essai::cliquer_bouton(qt, w->BtnGoStop);
  EXPECT_EQ(w->BtnGoStop.legende(), "GO");
  EXPECT_FALSE(w->en_marche());
  const TrameCyrano fin = trame(*w);
  // The simulator's frame shows the ended bout, unless a slow machine let it ask for the next
  // bout and begin it before STOP was clicked (it asks once the piste has no bout): then the
  // ended bout is known by the piste and its pool below.
  if (fin.g.match == std::to_string(numero)) {
    EXPECT_EQ(fin.g.etat, "E");
    EXPECT_EQ(std::max(std::stoi(fin.droite.score), std::stoi(fin.gauche.score)), 5);
    EXPECT_EQ(fin.droite.statut + fin.gauche.statut, fin.droite.score == "5" ? "VD" : "DV");
  } else {
    EXPECT_NE(fin.g.match, "") << w->EditMessage.saisie();
  }
  EXPECT_EQ(f->precedent.numero, numero);
  // The bout is in its pool, and it alone among the ended ones (a bout begun after it shows
  // as under way): a winner with 5, a loser below.
  const std::string poules = image_poules(1);
  std::vector<std::string> cellules;
  for (size_t p = poules.find(':') + 1; p < poules.size();) {
    const size_t debut = poules.find_first_not_of(" \n", p);
    if (debut == std::string::npos) break;
    p = poules.find_first_of(" \n", debut);
    const std::string cellule = poules.substr(debut, p - debut);
    if (cellule[0] == 'v' || cellule[0] == 'd') cellules.push_back(cellule);
  }
  ASSERT_EQ(cellules.size(), 2u) << poules;
  EXPECT_TRUE((cellules[0] == "v5") != (cellules[1] == "v5")) << poules;
  EXPECT_EQ((cellules[0] == "v5" ? cellules[1] : cellules[0])[0], 'd') << poules;
  // NEXT followed the end: the piste runs its next bout.
  EXPECT_FALSE(appareil_.attendre_texte("|DISP|1|", 1500).empty());
  EXPECT_TRUE(f->match_en_cours());
  EXPECT_NE(f->numero, numero);
  qt.synchroniser();
  EXPECT_FALSE(essai::capturer(qt, "apparatus_simulator").empty());
}

TEST_F(Simulateur, ManualControlsComposeWhatTheApparatusSends) {
  TFicheSimuAppPiste* w = sur_ecran_avec_bout();
  ASSERT_NE(w, nullptr);
  FenetreQt& qt = *qt_;
  // Scores by their buttons: the frame carries them, the right block competitor 1.
  for (int k = 0; k < 3; ++k) essai::cliquer_bouton(qt, w->Button6);
  essai::cliquer_bouton(qt, w->Button4);
  essai::cliquer_bouton(qt, w->Button5);
  essai::cliquer_bouton(qt, w->Button5);  // never below 0
  FichePiste* f = fiche_de_piste(pistes_[0]);
  TrameCyrano t = trame(*w);
  EXPECT_EQ(t.droite.score, "3");
  EXPECT_EQ(t.gauche.score, "0");
  EXPECT_EQ(t.g.etat, "F");
  EXPECT_EQ(t.droite.statut + t.gauche.statut, "UU");
  EXPECT_EQ(t.droite.id, get_prop_texte(f->entite, StrToSym("tireur1")));
  EXPECT_EQ(t.g.type, "I");
  EXPECT_TRUE(essai::attendre([&] { return f->score_droite == 3; }, 1000));
  // The right red P-card by double clicks: 1, 2, then 0; each resets the side's other
  // P-cards.
  qt.synchroniser();
  auto* jaune = qobject_cast<QLineEdit*>(qt.widget_de(w->PanelPDJ));
  auto* rouge = qobject_cast<QLineEdit*>(qt.widget_de(w->PanelPDR));
  ASSERT_TRUE(jaune && rouge);
  QTest::mouseDClick(jaune, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(w->PanelPDJ.saisie(), "1");
  for (const char* attendu : {"1", "2", "0"}) {
    QTest::mouseDClick(rouge, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->PanelPDR.saisie(), attendu);
    EXPECT_EQ(w->PanelPDJ.saisie(), "0");
    EXPECT_EQ(w->PanelPDN.saisie(), "0");
  }
  // Equal scores without priority at "Fin de match": state E, both statuses empty.
  essai::cliquer_bouton(qt, w->Button4);
  essai::cliquer_bouton(qt, w->Button4);
  essai::cliquer_bouton(qt, w->Button4);
  essai::cliquer_bouton(qt, w->BtnFinMatch);
  t = trame(*w);
  EXPECT_EQ(t.g.etat, "E");
  EXPECT_EQ(t.droite.statut + t.gauche.statut, "");
  EXPECT_TRUE(f->match_en_cours());
  // "Inverser" writes the left block first.
  essai::cliquer_bouton(qt, w->BtnInverser);
  t = trame(*w);
  EXPECT_EQ(t.droite.id, get_prop_texte(f->entite, StrToSym("tireur2")));
  // The period typed: 3 ticks every 300 ms, 0 or text every second.
  auto* periode = qobject_cast<QLineEdit*>(qt.widget_de(w->EditPeriod));
  ASSERT_NE(periode, nullptr);
  for (const auto& [texte, ms] :
       {std::pair<const char*, int>{"3", 300}, {"0", 1000}, {"x", 1000}, {"25", 2500}}) {
    periode->setFocus();
    periode->selectAll();
    essai::taper_touches(periode, texte);
    EXPECT_EQ(w->TimerSimu.intervalle(), ms) << texte;
  }
}

// The card check boxes, clicked on screen, each send the score frame of the piste's bout.
TEST_F(Simulateur, TheCardCheckBoxesSendTheScoreFrame) {
  TFicheSimuAppPiste* w = sur_ecran_avec_bout();
  ASSERT_NE(w, nullptr);
  FenetreQt& qt = *qt_;
  essai::cliquer_bouton(qt, w->Button6);
  for (CaseACocher* c : {&w->CheckCartJG, &w->CheckCartRG, &w->CheckCartJD, &w->CheckCartRD}) {
    w->EditMessage.fixer_saisie("");
    const long avant = simulation_appareils().trames;
    QWidget* boite = qt.widget_de(*c);
    ASSERT_NE(boite, nullptr) << c->nom();
    ASSERT_TRUE(boite->isVisible()) << c->nom();
    EXPECT_LE(boite->geometry().right(), w->Panel1.largeur()) << c->nom();
    QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(c->coche()) << c->nom();
    EXPECT_EQ(simulation_appareils().trames, avant + 1) << c->nom();
    const TrameCyrano t = trame(*w);
    EXPECT_EQ(t.g.etat, "F") << c->nom();
    EXPECT_EQ(t.droite.score, "1") << c->nom();
  }
  EXPECT_EQ(w->CheckCartJG.legende(), texte_maj("jaune"));
  EXPECT_EQ(w->CheckCartRD.legende(), texte_maj("rouge"));
}

// Opened from its piste, the simulator is in the colour of the piste window's fencer panels
// and the program's character set is applied to it and what it holds, as the screen shows.
TEST_F(Simulateur, TakesThePisteWindowsColourAndTheProgramsCharacterSet) {
  installer_fenetres_pistes();
  liberer_fenetres_pistes();  // the pistes again, now with their windows
  inscrits_en_poules(8, 1);
  auto* piste = dynamic_cast<TFichePiste*>(fiche_de_piste(pistes_[0])->vue());
  ASSERT_NE(piste, nullptr);
  const Couleur vert = couleur_rvb(0x20, 0xB0, 0x60);
  piste->PanelInfoTir1.fixer_couleur(vert);
  piste->PanelInfoTir2.fixer_couleur(vert);
  // A character-set application that gives the window and every control it holds the font
  // of that set, as a toolkit with font character sets would.
  std::vector<std::string> appliques;
  installer_application_charset([&](Controle& c, int charset) {
    appliques.push_back(c.nom() + ":" + std::to_string(charset));
    std::function<void(Controle&)> police = [&](Controle& k) {
      Police p = k.police();
      p.famille = "Charset " + std::to_string(charset);
      k.fixer_police(p);
      if (auto* conteneur = dynamic_cast<Conteneur*>(&k))
        for (Controle* e : conteneur->enfants()) police(*e);
    };
    police(c);
  });
  fixer_codage_choisi(204, "windows-1251", "Cyrillic");
  TFicheSimuAppPiste* w = ouvrir("1", 0);
  fixer_codage_choisi(CHARSET_DEFAUT, "", "");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(appliques, std::vector<std::string>{"FicheSimuAppPiste:204"});
  EXPECT_EQ(w->couleur(), vert);
  FenetreQt qt(*w);
  qt.show();
  qt.synchroniser();
  QApplication::processEvents();
  // The window's ground, where no control stands, in the piste's colour.
  const QImage image = qt.centralWidget()->grab().toImage();
  EXPECT_EQ(image.pixelColor(w->Panel1.largeur() - 6, 8), QColor(0x20, 0xB0, 0x60));
  EXPECT_EQ(qt.widget_de(w->BtnGoStop)->font().family().toStdString(), "Charset 204");
  EXPECT_EQ(qt.widget_de(w->ScoreDroite)->font().family().toStdString(), "Charset 204");
  // A piste whose window keeps the style's colour gives its simulator the style's.
  piste->PanelInfoTir1.fixer_couleur(COULEUR_DEFAUT);
  fermer_simulateurs();
  w = ouvrir("1", 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->couleur(), COULEUR_DEFAUT);
  fermer_simulateurs();
  liberer_fenetres_pistes();
  installer_fabrique_vue_piste(nullptr);
}

// The simulation on all pistes of the piste table runs each piste's simulator hidden, and
// stops it; the frames it sent are counted.
TEST_F(Simulateur, TheSimulationOnAllPistesRunsTheHiddenSimulators) {
  inscrits_en_poules(8, 1);
  LiaisonAppareils& l = liaison_appareils();
  l.fixer_pourcentage_simulation(100);
  l.raz_compteurs_simulation();
  l.lancer_simulation_piste("1", "127.0.0.1", appareil_.port(), 1, 0);
  TFicheSimuAppPiste* w = simulateur_de_piste("1", false);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->visible());
  EXPECT_TRUE(w->en_marche());
  ASSERT_EQ(appareil_.attendre_texte("|ACK|", 20000), "|EFP1|ACK|1|cip01|%|");
  l.arreter_simulation_piste("1");
  EXPECT_FALSE(w->en_marche());
  EXPECT_GE(l.messages_simules(), 6);
  // A piste the table does not have gets no simulator.
  EXPECT_FALSE(l.panneau_simulation("9", 0, true));
}

// What the piste window of an auxiliary station sending its results by datagram counts of
// a bout the simulator played by itself, as the station's apparatus link gives it: the ticks
// that only moved the chrono and the ticks that scored a touch, both 0 after the reset.
TEST_F(Simulateur, TheStationsCountsTellTheChronoTicksAndTheTouchesOfTheSimulation) {
  inscrits_en_poules(8, 1);
  // Results sent by datagram while the test runs.
  struct ModeUdp {
    ModeUdp() { envoi_resultats().mode_udp = true; }
    ~ModeUdp() { envoi_resultats().mode_udp = false; }
  } udp;
  // Every tick scores: the chrono counter stays at 0, the score counter counts the touches.
  simulation_appareils().pourcentage = 100;
  TFicheSimuAppPiste* w = ouvrir("1", 1);
  ASSERT_NE(w, nullptr);
  const std::unique_ptr<FenetreQt> ecran = a_l_ecran(*w);
  FenetreQt& qt = *ecran;
  essai::cliquer_bouton(qt, w->BtnGoStop);
  ASSERT_FALSE(appareil_.attendre_texte("|ACK|", 20000).empty());
  essai::cliquer_bouton(qt, w->BtnGoStop);
  const LiaisonAppareils::CompteursTermines n = liaison_appareils().compter_termines();
  EXPECT_TRUE(n.udp);
  EXPECT_EQ(n.simulation_chrono, 0);
  EXPECT_GE(n.simulation_score, 5);  // at least the winner's five touches
  EXPECT_EQ(n.simulation_score, simulation_appareils().tics_touche);
  // Few touches: the ticks without one make the chrono counter.
  simulation_appareils().pourcentage = 5;
  essai::cliquer_bouton(qt, w->BtnGoStop);
  const long avant = simulation_appareils().tics_sans_touche;
  QTest::qWait(1500);
  essai::cliquer_bouton(qt, w->BtnGoStop);
  const LiaisonAppareils::CompteursTermines m = liaison_appareils().compter_termines();
  EXPECT_GT(m.simulation_chrono, avant);
  EXPECT_EQ(m.simulation_chrono, simulation_appareils().tics_sans_touche);
  // The piste window's reset.
  liaison_appareils().raz_compteurs_simulation();
  const LiaisonAppareils::CompteursTermines z = liaison_appareils().compter_termines();
  EXPECT_EQ(z.simulation_chrono, 0);
  EXPECT_EQ(z.simulation_score, 0);
}

TEST(SimulateurSerie, TheFramesOfASerialApparatus) {
  EtatSimulateur e;
  e.score_d = 12;
  e.score_g = 7;
  e.priorite = 1;
  e.round = 2;
  e.carte_d[0] = "1";
  e.carte_g[1] = "2";
  EXPECT_EQ(trame_serie_scores(e),
            "\x01\x13ST\x02"
            "012:007\x02"
            "0100\x02"
            "0002\x02"
            "1\x02"
            "02\x04");
  e.score_d = 1234;
  EXPECT_EQ(trame_serie_scores(e).substr(5, 7), "234:007");
  e.rouge = e.blanche_d = true;
  EXPECT_EQ(trame_serie_lampes(e), "\x01\x14R1V0W0w1\x04");
  EXPECT_EQ(trame_serie_chrono("2:5"),
            "\x01\x13R F$\x02\x10"
            "0006   02:05    \x04");
  // The chrono counted down, and back to the default at 0.
  EXPECT_EQ(chrono_moins_une_seconde("01:00", "03:00"), "00:59");
  EXPECT_EQ(chrono_moins_une_seconde("00:00", "03:00"), "03:00");
  EXPECT_EQ(secondes_chrono("75:80"), 59 * 60 + 59);
  EXPECT_EQ(score_serie_suivant(4), 1);
  EXPECT_EQ(score_serie_suivant(2), 3);
  // The rate as shown.
  EXPECT_EQ(texte_cadence(5, 100), "0.5/s");
  EXPECT_EQ(texte_cadence(120, 50), "24.0/s");
  EXPECT_EQ(texte_cadence(3, 0), "*");
  // The touch decision and the end of an automatic bout.
  EXPECT_TRUE(touche_simulee(5, 205, 99));
  EXPECT_FALSE(touche_simulee(5, 206, 0));
  EXPECT_TRUE(touche_simulee(50, 0, 50));
  EXPECT_FALSE(touche_simulee(50, 0, 51));
  EXPECT_TRUE(fin_bout_simule(true, true, 5, 1));
  EXPECT_FALSE(fin_bout_simule(true, false, 14, 1));
  EXPECT_TRUE(fin_bout_simule(false, false, 10, 2));  // the third relay's score: relay 2 ends
  EXPECT_FALSE(fin_bout_simule(false, false, 9, 2));
  EXPECT_TRUE(fin_bout_simule(false, false, 45, 9));
}

}  // namespace
}  // namespace valdore
