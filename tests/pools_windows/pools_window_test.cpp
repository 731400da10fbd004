// The pools window on screen, driven by clicks on its Qt widgets: the board of a round of
// 48 fencers in 8 pools at three zoom levels, a result noted as a received one redrawing its
// pool alone, the ranking proposed once every pool is entered and the round closed by the
// proposed-action button with the ranking the code gives; the remote unlock marking the
// pools it changed; the directorate's authorisation with its motive and history lines; the
// window detached from its tab and attached again; the refresh delays of an auxiliary
// station on the program's clock; the French federation's affiliation items; the fencer
// lists of the round's pools.
#include "base/console.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/windows/table_window.h"
#include "platform/clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "pools/phase_summary.h"
#include "pools/pool_creation.h"
#include "pools/pool_entry.h"
#include "pools/pool_modification.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "pools/round_fixture.h"
#include "pools/round_redo.h"
#include "pools/simulated_filling.h"
#include "pools/windows/pool_entry_grid.h"
#include "pools/windows/pools_window.h"
#include "services/apparatus_link.h"
#include "services/pool_services.h"
#include "services/web_services.h"
#include "support/document_stand_ins.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "ui/dialog_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace valdore::essai {
namespace {

void cliquer(FenetreQt& f, const Controle& c) { cliquer_bouton(f, c); }

// A competition open on the main station with the pools window of the run; the window's
// board emptied and its port put back afterwards.
class AvecFenetrePoules : public TourEssai {
 protected:
  void ouvrir_fenetre() {
    fixer_competition_ouverte(true);
    installer_fenetre_poules();
  }
  void TearDown() override {
    fiche_poules_fenetre().vider_listes_affichage();
    fiche_poules_fenetre().derniere_actualisation = PlateauPoules::JAMAIS;
    fiche_poules_fenetre().BtnActualiser.fixer_actif(true);
    fixer_competition_ouverte(false);
    TourEssai::TearDown();
  }
  // The window on screen, its board built by its refresh button.
  static void afficher(TFichePoules& f, FenetreQt& q) {
    f.montrer();
    q.resize(1200, 800);
    cliquer(q, f.BtnActualiser);
  }
  GardeServices garde_;
};

class FenetrePoulesEssai : public AvecFenetrePoules {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    t_ = tireurs(48);
    ligne_tour(8, 3, 0, 48);
    Alo* a_saisir = nullptr;
    for (int n = 8; n >= 1; --n) a_saisir = cons(IntToEnt(n), a_saisir);
    for (int n = 1; n <= 8; ++n) {
      std::vector<Alo*> m;
      for (int k = 0; k < 6; ++k) m.push_back(t_[static_cast<size_t>(k * 8 + n - 1)]);
      poules_.push_back(poule_de(1, n, m));
    }
    put_prop(competition_courante(), a_saisir, StrToSym("poules_a_saisir"));
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
    ouvrir_fenetre();
  }
  std::vector<Alo*> t_, poules_;
};

TEST_F(FenetrePoulesEssai, TheRoundIsFollowedOnTheBoardAndClosedFromTheWindow) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  ASSERT_EQ(f.plateau.boites.size(), 8u);
  EXPECT_FALSE(f.PanelDeroulement.visible());
  EXPECT_TRUE(f.PanelFixe.visible());
  EXPECT_NE(f.MemoPoules.texte().find(message("poules_a_saisir", {IntToEnt(8)})),
            std::string::npos);
  EXPECT_FALSE(capturer(q, "pools_window_en_cours").empty());

  // Three zoom levels by the zoom buttons: 8, 16 and 28.
  while (f.plateau.police.taille > 8) cliquer(q, f.BtnZoomMoins);
  EXPECT_EQ(f.plateau.police.taille, 8);
  EXPECT_FALSE(capturer(q, "pools_board_zoom_8").empty());
  const int largeur_8 = f.plateau.boites[0].largeur;
  while (f.plateau.police.taille < 16) cliquer(q, f.BtnZoomPlus);
  EXPECT_EQ(f.plateau.police.taille, 16);
  EXPECT_FALSE(capturer(q, "pools_board_zoom_16").empty());
  while (f.plateau.police.taille < 28) cliquer(q, f.BtnZoomPlus);
  EXPECT_EQ(f.plateau.police.taille, 28);
  cliquer(q, f.BtnZoomPlus);  // the top of the ladder stays
  EXPECT_EQ(f.plateau.police.taille, 28);
  EXPECT_GT(f.plateau.boites[0].largeur, largeur_8);
  EXPECT_FALSE(capturer(q, "pools_board_zoom_28").empty());
  while (f.plateau.police.taille > 10) cliquer(q, f.BtnZoomMoins);

  // A result received for pool 2 is noted by the bout store and drawn at the next timer
  // step; only that pool is drawn again.
  const CanevasEnregistreur* avant1 = f.plateau.boites[0].image.get();
  remplir(poules_[1], 1, 2);
  port_fenetre_poules().noter_poule_a_redessiner(2);
  services_poules().poules_maj_affiche_poules();
  EXPECT_EQ(f.plateau.boites[1].pourcentage, 100);
  EXPECT_EQ(f.plateau.boites[0].image.get(), avant1);
  EXPECT_EQ(f.plateau.boites[1].panneau, couleurs::vert);  // followed

  // Every pool entered: the ranking is proposed and the button closes the round.
  for (int n = 1; n <= 8; ++n) {
    remplir(poules_[static_cast<size_t>(n - 1)], 1, n);
    port_fenetre_poules().noter_poule_a_redessiner(n);
  }
  put_prop(competition_courante(), nullptr, StrToSym("poules_a_saisir"));
  services_poules().poules_maj_affiche_poules();
  for (const BoitePoule& b : f.plateau.boites) EXPECT_EQ(b.pourcentage, 100);
  ASSERT_TRUE(f.PanelActionProposee.visible());
  EXPECT_EQ(f.BtnActionProposee.legende(), texte_maj("classement"));
  EXPECT_FALSE(capturer(q, "pools_window_classement").empty());
  cliquer(q, f.BtnActionProposee);
  EXPECT_NE(phase(), "poules en_cours 1");
  const std::string par_fenetre = stocke("claspou_fin_1.txt");
  const std::string phase_fenetre = phase();
  EXPECT_FALSE(par_fenetre.empty());
  EXPECT_TRUE(f.plateau.boites.empty()) << phase();
  EXPECT_FALSE(capturer(q, "pools_window_apres_tour").empty());
  f.cacher();
  // The same round closed through the code gives the same ranking and phase.
  fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
  ASSERT_TRUE(cloturer_tour_poules(false));
  EXPECT_EQ(stocke("claspou_fin_1.txt"), par_fenetre);
  EXPECT_EQ(phase(), phase_fenetre);
}

// The board by the mouse: the lock icon of a finished pool asks its new state, the reduce
// icon folds the box, and a drag moves a board taller than its view.
TEST_F(FenetrePoulesEssai, TheBoardAnswersClicksOnItsIconsAndIsDragged) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  f.montrer();
  q.resize(1200, 800);
  remplir(poules_[0], 1, 1);
  put_prop(poules_[0], IntToEnt(0), StrToSym("numSave"));
  cliquer(q, f.BtnActualiser);
  q.synchroniser();
  QApplication::processEvents();
  QWidget* plateau = q.widget_de(f.PanelMobile);
  ASSERT_NE(plateau, nullptr);
  auto point_icone = [&](int index, int depuis_la_droite) {
    const BoitePoule& b = f.plateau.boites[static_cast<size_t>(index)];
    return QPoint(b.gauche + 4 + (b.largeur - 8) - depuis_la_droite,
                  b.haut + f.plateau.haut + 4 + 5);
  };
  // Lock icon of pool 1 (finished): blocked is chosen.
  dialogues_.ajouter_reponse(repondre_choix(2));
  QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, point_icone(0, 72));
  QApplication::processEvents();
  EXPECT_EQ(get_prop_entier(poules_[0], StrToSym("bloque")), 1);
  EXPECT_GT(get_prop_entier(poules_[0], StrToSym("numSave")), 0);
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  // The same icon on pool 2, not finished, asks nothing.
  QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, point_icone(1, 72));
  EXPECT_EQ(get_prop_entier(poules_[1], StrToSym("bloque")), 0);
  // The reduce icon of pool 2 folds its box.
  const int haute = f.plateau.boites[1].hauteur;
  QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, point_icone(1, 10));
  QApplication::processEvents();
  EXPECT_LT(f.plateau.boites[1].hauteur, haute);
  EXPECT_TRUE(f.plateau.reduites[1]);
  // A tall board dragged upwards by 60 pixels on its background.
  while (f.plateau.police.taille < 28) cliquer(q, f.BtnZoomPlus);
  q.synchroniser();
  QApplication::processEvents();
  ASSERT_GT(f.plateau.hauteur_totale, f.plateau.hauteur_vue);
  const QPoint depart(plateau->width() - 5, 200);
  QTest::mousePress(plateau, Qt::LeftButton, Qt::NoModifier, depart);
  QMouseEvent bouge(QEvent::MouseMove, QPointF(depart.x(), 140),
                    plateau->mapToGlobal(QPointF(depart.x(), 140)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(plateau, &bouge);
  QTest::mouseRelease(plateau, Qt::LeftButton, Qt::NoModifier, QPoint(depart.x(), 140));
  QApplication::processEvents();
  EXPECT_EQ(f.plateau.haut, -60);
  cliquer(q, f.BtnUpTo);
  EXPECT_EQ(f.plateau.haut, 0);
  // The quick search by a pool number marks that pool red and shows it.
  auto* cherche = qobject_cast<QLineEdit*>(q.widget_de(f.EditCherche));
  ASSERT_NE(cherche, nullptr);
  cherche->setFocus();
  taper_touches(cherche, "7");
  q.synchroniser();
  EXPECT_EQ(f.plateau.boites[6].panneau, couleurs::rouge);
  EXPECT_LT(f.plateau.haut, 0);
  EXPECT_EQ(f.plateau.boites[0].panneau, couleurs::face_bouton);
  f.cacher();
}

// A pool typed in the entry grid that the board's edit icon opens, and stored by Enter: the
// board shows the pool's new percentage, colour and state and the gauges count it, as soon
// as the entry window has closed (no refresh asked).
TEST_F(FenetrePoulesEssai, APoolStoredFromTheEntryGridShowsAtOnceOnTheBoard) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  while (f.plateau.police.taille > 10) cliquer(q, f.BtnZoomMoins);
  cliquer(q, f.BitBtnAgrandir);
  q.synchroniser();
  QApplication::processEvents();
  QWidget* plateau = q.widget_de(f.PanelMobile);
  ASSERT_NE(plateau, nullptr);
  ASSERT_EQ(f.plateau.boites[2].pourcentage, 0);
  ASSERT_EQ(f.jauges.completes, 0);
  DialoguesQt dialogues_qt;
  installer_dialogues(&dialogues_qt);
  installer_fenetre_saisie_poule();
  const BoitePoule& b = f.plateau.boites[2];
  const QPoint edition(b.gauche + 4 + (b.largeur - 8) - 46, b.haut + f.plateau.haut + 4 + 5);
  const bool ouverte = agir_sur_fenetre<TFsaisiePou>(
      [&] { QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier, edition); },
      [&](DialogueFicheQt& d, TFsaisiePou& s) {
        ASSERT_TRUE(s.chargee());
        QWidget* g = d.widget_de(s.StringGrid1);
        // The stronger (the higher place) wins every bout 5 to 0.
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j)
            if (i != j) taper_touches(g, i < j ? "v" : "0");
        presser_touche(g, Qt::Key_Return, "\r");
      });
  installer_ouverture_saisie_poule(nullptr);
  installer_dialogues(&dialogues_);
  ASSERT_TRUE(ouverte);
  EXPECT_EQ(get_prop_entier(poules_[2], StrToSym("plein")), 100);
  EXPECT_EQ(f.plateau.boites[2].pourcentage, 100);
  bool titre = false;
  for (const std::string& t : f.plateau.boites[2].image->textes())
    titre = titre || t.find("100%") != std::string::npos;
  EXPECT_TRUE(titre) << "the box's title does not say 100%";
  EXPECT_EQ(f.plateau.boites[2].image->traces().front().brosse, couleur_poule(poules_[2], 100));
  EXPECT_EQ(f.jauges.completes, 1);
  EXPECT_NE(f.MemoPoules.texte().find(message("poules_a_saisir", {IntToEnt(7)})), std::string::npos)
      << f.MemoPoules.texte();
  f.cacher();
}

TEST_F(FenetrePoulesEssai, AllModifiableRemotelyUnlocksAndMarksThePoolsFromItsMenu) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  f.montrer();
  cliquer(q, f.BtnActualiser);
  for (int i : {0, 1}) remplir(poules_[static_cast<size_t>(i)], 1, i + 1);
  put_prop(poules_[0], IntToEnt(1), StrToSym("bloque"));
  put_prop(poules_[0], IntToEnt(0), StrToSym("numSave"));
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& d) {
    FenetreQt q(d);
    q.synchroniser();
    QApplication::processEvents();
    auto* b = q.findChild<QPushButton*>("btnOUI");
    ASSERT_NE(b, nullptr);
    b->click();
    QApplication::processEvents();
  }));
  QAction* a = q.action_de(*f.element("ToutModifiabledistance1"));
  ASSERT_NE(a, nullptr);
  a->trigger();
  QApplication::processEvents();
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u) << "the question was not asked";
  EXPECT_EQ(get_prop_entier(poules_[0], StrToSym("bloque")), 0);
  EXPECT_GT(get_prop_entier(poules_[0], StrToSym("numSave")), 0);
  f.cacher();
}

// The score entry grid opened by the edit icon of a pool on the board is a modal window of
// the phase: while it is open the main timer leaves received results queued.
TEST_F(FenetrePoulesEssai, TheEntryGridOpenedFromTheBoardHoldsTheReceivedResults) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  q.synchroniser();
  QApplication::processEvents();
  QWidget* plateau = q.widget_de(f.PanelMobile);
  ASSERT_NE(plateau, nullptr);
  installer_fenetre_saisie_poule();
  // Every box extended, at the usual size (the window keeps its display for the run).
  while (f.plateau.police.taille > 10) cliquer(q, f.BtnZoomMoins);
  cliquer(q, f.BitBtnAgrandir);
  q.synchroniser();
  QApplication::processEvents();
  std::string ouverte;
  bool tenue = false;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& d) {
    ouverte = d.nom();
    tenue = modification_en_cours();
    d.fixer_resultat_modal(resultats::annuler);
  }));
  const BoitePoule& b = f.plateau.boites[1];
  QTest::mouseClick(plateau, Qt::LeftButton, Qt::NoModifier,
                    QPoint(b.gauche + 4 + (b.largeur - 8) - 46, b.haut + f.plateau.haut + 4 + 5));
  QApplication::processEvents();
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u) << "the entry grid did not open";
  EXPECT_EQ(ouverte, "TFsaisiePou") << [&] {
    std::string t;
    for (const auto& m : dialogues_affiches())
      for (const auto& l : m.lignes) t += " {" + l + "}";
    for (const auto& l : lignes_console()) t += " <" + l + ">";
    return t;
  }();
  EXPECT_TRUE(tenue);
  EXPECT_FALSE(modification_en_cours());
  installer_ouverture_saisie_poule(nullptr);
  f.cacher();
}

// In the official-rules mode the modification of the pools asks the directorate's
// authorisation (its dialog is the shell's, tested there) while the window is held as a
// modal one; refused, the modification does not open; granted, it does.
TEST_F(FenetrePoulesEssai, TheModificationAsksTheDirectorateInTheOfficialRulesMode) {
  std::vector<std::string> demandes;
  bool accorder = false, tenue = false;
  SuitesChangementCours avant = suites_changement_cours();
  SuitesChangementCours s = avant;
  s.autorisation_action_DT = [&](const std::string& h, const std::string&,
                                 const std::string& objet) {
    demandes.push_back(h + " / " + objet);
    tenue = modification_en_cours();
    return accorder;
  };
  installer_suites_changement_cours(s);
  bool ouverte = false;
  installer_modification_poules([&] {
    ouverte = true;
    return false;
  });
  fixer_mode_FIE(true);
  TFichePoules& f = fiche_poules_fenetre();
  f.commande_modification();
  EXPECT_FALSE(ouverte);
  accorder = true;
  f.commande_modification();
  EXPECT_TRUE(ouverte);
  fixer_mode_FIE(false);
  installer_modification_poules(nullptr);
  installer_suites_changement_cours(avant);
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[0].rfind("### MODIFIER LES POULES DU TOUR No 1 / ", 0), 0u) << demandes[0];
  EXPECT_TRUE(tenue);
  EXPECT_FALSE(modification_en_cours());
}

// The window docked in a stand-in main window's pools page, detached by its button into a
// window of its own (placed and sized from the main window, which goes back to its home
// tab), following a result there, closed by its close button, shown again by the tab, and
// attached again by its button.
TEST_F(FenetrePoulesEssai, TheWindowIsDetachedFromItsTabAndAttachedAgainByItsButtons) {
  TFichePoules& f = fiche_poules_fenetre();
  Fiche principale("FicheAppliEssai");
  Panneau page("PanelPagePoules");
  principale.ajouter(page);
  page.fixer_alignement(Alignement::client);
  principale.fixer_limites(100, 50, 1200, 800);
  bool onglet_poules = false;
  int accueil = 0;
  Symbole* onglet_choisi = nullptr;
  const PagesPrincipales pages_avant = pages_principales();
  pages_principales().limites = [&](int& g, int& h, int& l, int& ht) {
    g = principale.gauche();
    h = principale.haut();
    l = principale.largeur();
    ht = principale.hauteur();
  };
  pages_principales().montrer_onglet = [&](Symbole* c, bool) {
    onglet_choisi = c;
    onglet_poules = true;
  };
  SuitesFenetrePoules su;
  su.page_poules = [&] { return &page; };
  su.aller_accueil = [&] {
    ++accueil;
    onglet_poules = false;
  };
  su.onglet_poules_montre = [&] { return onglet_poules; };
  // The pools tab as the main window clicks it.
  su.entrer_page_poules = [&] {
    onglet_poules = true;
    f.lancer_poules(false);
    f.actualiser(true, -1, false);
  };
  installer_suites_fenetre_poules(su);
  FenetreQt qp(principale);
  principale.montrer();
  qp.resize(1300, 900);
  su.entrer_page_poules();
  ASSERT_EQ(f.PanelToutPoules.parent(), &page);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(onglet_choisi, StrToSym("poules"));
  qp.synchroniser();
  ASSERT_TRUE(f.BtnDetacher.est_montre());
  EXPECT_FALSE(f.BtnRattacher.visible());
  const int avant = f.nb_affichages_detaches;
  const int largeur_principale = principale.largeur(), hauteur_principale = principale.hauteur();

  cliquer(qp, f.BtnDetacher);
  ASSERT_TRUE(f.detachee);
  EXPECT_EQ(f.PanelToutPoules.parent(), &f);
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(accueil, 1);
  EXPECT_FALSE(onglet_poules);
  EXPECT_EQ(f.nb_affichages_detaches, avant + 1);
  EXPECT_EQ(f.gauche(), 140);
  EXPECT_EQ(f.haut(), 90);
  if (avant == 0) {
    EXPECT_EQ(f.largeur(), largeur_principale - 80);
    EXPECT_EQ(f.hauteur(), hauteur_principale - 80);
  }
  EXPECT_TRUE(f.BtnRattacher.visible());
  EXPECT_FALSE(f.BtnDetacher.visible());
  FenetreQt q(f);
  q.resize(1200, 800);
  q.synchroniser();
  while (f.plateau.police.taille > 10) cliquer(q, f.BtnZoomMoins);
  // Detached, the board follows a result while the main window shows its home tab.
  remplir(poules_[2], 1, 3);
  port_fenetre_poules().noter_poule_a_redessiner(3);
  services_poules().poules_maj_affiche_poules();
  EXPECT_EQ(f.plateau.boites[2].pourcentage, 100);
  EXPECT_FALSE(capturer(q, "pools_window_detachee").empty());

  // Its close button closes it; the tab shows it again, still detached, its size kept.
  f.fixer_taille(900, 600);
  cliquer(q, f.BitBtn1);
  EXPECT_FALSE(f.visible());
  EXPECT_TRUE(f.detachee);
  su.entrer_page_poules();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.PanelToutPoules.parent(), &f);
  EXPECT_EQ(f.largeur(), 900);

  // Attached by its button: back in the pools page, which is selected.
  onglet_choisi = nullptr;
  q.synchroniser();
  cliquer(q, f.BtnRattacher);
  EXPECT_FALSE(f.detachee);
  EXPECT_EQ(f.PanelToutPoules.parent(), &page);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(onglet_choisi, StrToSym("poules"));
  EXPECT_TRUE(onglet_poules);
  EXPECT_TRUE(f.BtnDetacher.visible());

  pages_principales() = pages_avant;
  installer_suites_fenetre_poules({});
  f.ajouter(f.PanelToutPoules);
  principale.cacher();
}

// A stand-in clock that moves 10 ms at every read of its milliseconds, so that the time a
// rebuild takes is not zero.
class HorlogeQuiAvance : public HorlogeManuelle {
 public:
  int64_t millisecondes() const override {
    return HorlogeManuelle::millisecondes() + 10 * ++lectures_;
  }

 private:
  mutable int64_t lectures_ = 0;
};

// On an auxiliary station reading the main computer's files: the refresh button rebuilds
// the board and waits 5 seconds before it can be pressed again; the main timer rebuilds the
// board by itself 120 seconds after the last refresh; the time spent drawing the board is
// added to the program's display-time counter.
TEST_F(FenetrePoulesEssai, AnAuxiliaryStationRefreshesOnItsDelaysAndTheDrawingTimeIsCounted) {
  HorlogeManuelle h;
  installer_horloge(&h);
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  fixer_mode_auxiliaire(true);
  const std::string applique = "maj_affiche_poules, ActualiserSiBesoin appliqu\xE9";
  auto lignes_appliquees = [&] {
    int n = 0;
    for (const std::string& l : lignes_console()) n += l.find(applique) != std::string::npos;
    return n;
  };
  auto timer = [&] { services_poules().poules_maj_affiche_poules(); };
  q.synchroniser();
  cliquer(q, f.BtnActualiser);
  EXPECT_FALSE(f.BtnActualiser.actif());
  EXPECT_EQ(f.derniere_actualisation, h.millisecondes());
  h.avancer(4999);
  timer();
  EXPECT_FALSE(f.BtnActualiser.actif());
  h.avancer(1);
  timer();
  EXPECT_TRUE(f.BtnActualiser.actif());
  // The timer's own refresh comes at 120 seconds after the last one, not before.
  const int avant = lignes_appliquees();
  h.avancer(114999);
  timer();
  EXPECT_EQ(lignes_appliquees(), avant);
  EXPECT_TRUE(f.BtnActualiser.actif());
  h.avancer(1);
  timer();
  EXPECT_EQ(lignes_appliquees(), avant + 1);
  EXPECT_FALSE(f.BtnActualiser.actif());
  EXPECT_EQ(f.derniere_actualisation, h.millisecondes());
  fixer_mode_auxiliaire(false);
  installer_horloge(nullptr);
  f.derniere_actualisation = PlateauPoules::JAMAIS;
  f.BtnActualiser.fixer_actif(true);

  // The display-time counter grows by what a rebuild and a redraw take on the clock.
  HorlogeQuiAvance qa;
  installer_horloge(&qa);
  int64_t compteur = temps_affichage_ms();
  cliquer(q, f.BtnActualiser);
  EXPECT_GT(temps_affichage_ms(), compteur);
  compteur = temps_affichage_ms();
  port_fenetre_poules().noter_poule_a_redessiner(4);
  timer();
  EXPECT_GT(temps_affichage_ms(), compteur);
  installer_horloge(nullptr);
  f.cacher();
}

// The CID and region items of the affiliation and HTML menus show only for a competition of
// the French federation; chosen, CID becomes the board's affiliation mode.
TEST_F(FenetrePoulesEssai, TheCidAndRegionItemsShowOnlyForTheFrenchFederation) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  q.synchroniser();
  auto fermer_popup = [] {
    while (QWidget* w = QApplication::activePopupWidget()) w->close();
    QApplication::processEvents();
  };
  for (const bool ffe : {false, true}) {
    put_prop(competition_courante(), ffe ? StrToAlo("{[federation \"ffe\"]}") : nullptr,
             StrToSym("contexte"));
    cliquer(q, f.BtnRubriques);
    QApplication::processEvents();
    for (const char* n : {"MenuCID", "MenuRegion"}) {
      QAction* a = q.action_de(*f.element(n));
      ASSERT_NE(a, nullptr) << n;
      EXPECT_EQ(a->isVisible(), ffe) << n;
    }
    EXPECT_TRUE(q.action_de(*f.element("MenuClub"))->isVisible());
    fermer_popup();
    cliquer(q, f.BtnHTML);
    QApplication::processEvents();
    for (const char* n : {"CID1", "region1"})
      EXPECT_EQ(q.action_de(*f.element(n))->isVisible(), ffe) << n;
    EXPECT_TRUE(q.action_de(*f.element("nation1"))->isVisible());
    fermer_popup();
  }
  q.action_de(*f.element("MenuCID"))->trigger();
  QApplication::processEvents();
  EXPECT_EQ(f.plateau.mode_affiliation, 5);
  EXPECT_EQ(get_prop_entier(competition_courante(), StrToSym("affil_affi")), 5);
  EXPECT_TRUE(f.element("MenuCID")->coche());
  // The HTML affiliation item writes the column of the pages.
  q.action_de(*f.element("region1"))->trigger();
  QApplication::processEvents();
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("HTML_tab_affiliation")), "region");
  EXPECT_TRUE(f.element("region1")->coche());
  put_prop(competition_courante(), nullptr, StrToSym("contexte"));
  f.cacher();
}

// The ORIS output as the web layer's settings have it, and the settings window it is asked
// to show.
class WebOris : public ServicesWeb {
 public:
  bool actif = false;
  int fiches = 0;
  bool disponible() const override { return true; }
  bool oris_actif() override { return actif; }
  void montrer_fiche_oris() override { ++fiches; }
};

// The ORIS button of a main station is enabled exactly while an ORIS output is active: the
// set-up and the main timer's refresh read the settings again. Its menu offers the three
// ORIS commands, which say that the ORIS output is not there, and the ORIS settings window.
// An auxiliary station has no ORIS button.
TEST_F(FenetrePoulesEssai, TheOrisButtonFollowsTheOrisOutputAndItsMenuOffersTheOrisCommands) {
  WebOris web;
  installer_services_web(&web);
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  port_fenetre_poules().lancer_poules(false);
  q.synchroniser();
  QWidget* oris = q.widget_de(f.BtnORIS);
  ASSERT_NE(oris, nullptr);
  EXPECT_TRUE(oris->isVisible());
  EXPECT_FALSE(oris->isEnabled());
  EXPECT_EQ(qobject_cast<QPushButton*>(oris)->text(), "ORIS");
  auto timer = [&] {
    services_poules().poules_maj_affiche_poules();
    q.synchroniser();
  };
  web.actif = true;
  timer();
  EXPECT_TRUE(oris->isEnabled());
  auto fermer_popup = [] {
    while (QWidget* w = QApplication::activePopupWidget()) w->close();
    QApplication::processEvents();
  };
  cliquer(q, f.BtnORIS);
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList legendes;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) legendes << a->text().remove('&');
  EXPECT_EQ(legendes,
            QStringList({"Send the Start List of the poules", "Send the ranking of the poules",
                         "Send the results of all the poules",
                         QString::fromLatin1(texte_maj("parametres").c_str())}));
  fermer_popup();
  installer_interaction(&port_scripte());
  for (const char* n : {"SendStartListPoules1", "SendRankingPoules1", "SendResultsPoules1"}) {
    port_scripte().effacer();
    q.action_de(*f.element(n))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(port_scripte().dernier_texte(), texte("oris_pas_disponible")) << n;
  }
  q.action_de(*f.element("ParametresORIS1"))->trigger();
  QApplication::processEvents();
  EXPECT_EQ(web.fiches, 1);
  // Both channels off again: disabled at the next refresh, and at the next set-up.
  web.actif = false;
  timer();
  EXPECT_FALSE(oris->isEnabled());
  web.actif = true;
  port_fenetre_poules().lancer_poules(false);
  q.synchroniser();
  EXPECT_TRUE(oris->isEnabled());
  fixer_mode_auxiliaire(true);
  port_fenetre_poules().lancer_poules(false);
  q.synchroniser();
  EXPECT_FALSE(oris->isVisible());
  // The main station's set-up again, for the tests that follow.
  fixer_mode_auxiliaire(false);
  port_fenetre_poules().lancer_poules(false);
  f.cacher();
}

// On an auxiliary station the label of the results waiting for the main computer's
// acknowledgement stands where the progress button of a main station stands, empty after
// the set-up; it shows the text the piste window's counts step hands it while results go by
// datagram and hides while they go by file deposit. A main station never shows it; the
// explanation of the lock icons is a main station's.
TEST_F(FenetrePoulesEssai, AnAuxiliaryShowsItsResultsWaitingForAcknowledgementInPlaceOfProgress) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  port_fenetre_poules().lancer_poules(false);
  const std::string attente = texte("termine_sans_AR") + ": 3";
  afficher_sans_accuse_ailleurs(true, attente);
  q.synchroniser();
  auto* label = qobject_cast<QLabel*>(q.widget_de(f.LabelSansAR));
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isVisible());
  EXPECT_TRUE(q.widget_de(f.BtnDeroulement)->isVisible());
  // The explanation of the lock icons and of the remote unlock, on a main station only.
  EXPECT_TRUE(q.widget_de(f.BtnCadenasInterro)->isVisible());
  const QPoint progres = q.widget_de(f.BtnDeroulement)->pos();

  fixer_mode_auxiliaire(true);
  port_fenetre_poules().lancer_poules(false);
  q.synchroniser();
  EXPECT_FALSE(q.widget_de(f.BtnDeroulement)->isVisible());
  EXPECT_FALSE(q.widget_de(f.BtnCadenasInterro)->isVisible());
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->parentWidget(), q.widget_de(f.BtnDeroulement)->parentWidget());
  EXPECT_EQ(label->x(), progres.x());
  EXPECT_LT(std::abs(label->y() - progres.y()), q.widget_de(f.BtnDeroulement)->height());
  afficher_sans_accuse_ailleurs(true, attente);
  q.synchroniser();
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), QString::fromLatin1(attente.c_str()));
  // The whole text stays inside the column.
  EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
  EXPECT_FALSE(capturer(q, "pools_window_results_without_acknowledgement").empty());
  afficher_sans_accuse_ailleurs(true, "");
  q.synchroniser();
  EXPECT_EQ(label->text(), "");
  afficher_sans_accuse_ailleurs(false, "");
  q.synchroniser();
  EXPECT_FALSE(label->isVisible());
  // The main station's set-up again, for the tests that follow.
  fixer_mode_auxiliaire(false);
  port_fenetre_poules().lancer_poules(false);
  f.cacher();
}

// The "Document (model)" menu: each model menu lists the model files of its pool document
// when the menu opens; a file, or the model chosen by "according to this model", makes the
// document of its type.
TEST_F(FenetrePoulesEssai, TheModelMenusListTheModelFilesOfEachPoolDocument) {
  DocumentsParModeles docs;
  installer_services_documents(&docs);
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  auto cliquer_item = [&](const std::string& sous_menu, const std::string& item) {
    cliquer(q, f.BtnDocuments);
    cliquer_sous_menu(qobject_cast<QMenu*>(QApplication::activePopupWidget()), sous_menu, item);
  };
  cliquer_item(texte_maj("classement"), "poule_ranking_a.txt");
  cliquer_item(texte_maj("heure_piste"), "time_piste_a.txt");
  cliquer_item(texte_maj("classement"), texte_maj("selon_modele"));
  EXPECT_EQ(docs.types.size(), 3u * 4u);
  EXPECT_EQ(std::vector<std::string>(docs.types.begin(), docs.types.begin() + 4),
            (std::vector<std::string>{"poule_sheets", "poule", "poule_ranking", "time_piste"}));
  // The files are listed once, after the item that chooses one.
  EXPECT_EQ(f.element("MenuClassement")->nombre(), 3u);
  EXPECT_EQ(docs.options,
            (std::vector<std::string>{"poule_ranking poule_ranking_a.txt",
                                      "time_piste time_piste_a.txt", "poule_ranking choisi.txt"}));
  f.cacher();
}

// The fencers of the round's pools: one copy of each pool's sheet order, kept until the next
// full rebuild; none during the composition; any round's lists made anew.
TEST_F(FenetrePoulesEssai, TheFencerListsOfTheRoundsPoolsAreKeptUntilTheBoardIsRebuilt) {
  TFichePoules& f = fiche_poules_fenetre();
  Alo* l = f.TireursDesPoulesDuTour();
  ASSERT_EQ(longueur(l), 8);
  int n = 0;
  for (Alo* c = l; consp(c); c = cdr(c), ++n) {
    Alo* feuille = get_prop(poules_[static_cast<size_t>(n)], StrToSym("les_tir_feuille"));
    EXPECT_TRUE(egal_alo(car(c), feuille)) << n;
    EXPECT_NE(car(c), feuille) << "a copy, not the pool's own list";
  }
  EXPECT_EQ(f.TireursDesPoulesDuTour(), l);
  // A fencer moved between two pools by hand shows after the rebuild that follows.
  Alo* f1 = get_prop(poules_[0], StrToSym("les_tir_feuille"));
  Alo* f2 = get_prop(poules_[1], StrToSym("les_tir_feuille"));
  Alo* a = car(f1);
  rplaca(f1, car(f2));
  rplaca(f2, a);
  EXPECT_EQ(caar(f.TireursDesPoulesDuTour()), a);
  f.actualiser(true, -1, false);
  EXPECT_EQ(car(cadr(f.TireursDesPoulesDuTour())), a);
  Alo* autre = f.EntitesDesPoulesDeCeTour(1);
  EXPECT_NE(autre, f.TireursDesPoulesDuTour());
  EXPECT_TRUE(egal_alo(autre, f.TireursDesPoulesDuTour()));
  liberer_cellules_rec(autre);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  EXPECT_EQ(f.TireursDesPoulesDuTour(), nullptr);
  fixer_etat_formule(StrToSym("tableaux"), StrToSym("constitution"), 1);
  EXPECT_EQ(f.TireursDesPoulesDuTour(), nullptr);
  f.vider_listes_affichage();
}

// A round of 48 fencers run from the pools window alone (composition button, automatic
// filling from the entry menu, the proposed ranking), then the same round run again through
// the code from the same draw: the same rankings and the same pool and ranking files.
class TourParFenetre : public AvecFenetrePoules {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    Alo* fra = nation(1, "FRA");
    for (int k = 1; k <= 48; ++k) {
      Alo* e = tireur(k, "T" + std::to_string(100 + k), fra);
      put_prop(e, IntToEnt(k), StrToSym("serie"));
      put_prop(e, StrToSym("present"), StrToSym("presence"));
    }
    tour(8);
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
    ouvrir_fenetre();
  }
  // The composition's answers: 8 pools, confirmed, 24 qualified.
  void reponses_composition() {
    dialogues_.ajouter_reponse(repondre_champs({"8"}));
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    dialogues_.ajouter_reponse(repondre_champs({"24"}));
  }
  // The files of the round as saved, without their modification stamps (a counter that
  // goes on rising from one run to the next).
  std::string fichiers() {
    EXPECT_TRUE(sauver_poules());
    EXPECT_TRUE(sauver_classements());
    std::string t;
    for (const std::string& nom : {std::string("claspou_fin_1.txt"), std::string("pouleT1P1.txt"),
                                   std::string("pouleT1P8.txt")}) {
      std::ifstream in(chemin(nom), std::ios::binary);
      t += nom + ":" +
           std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) +
           "\n";
    }
    return std::regex_replace(t, std::regex("date_oed( \"|=)[0-9]+"), "date_oed");
  }
};

TEST_F(TourParFenetre, ComposedEnteredAndClosedFromTheWindowAsThroughTheCode) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  afficher(f, q);
  ASSERT_TRUE(f.BtnConstitution.est_montre());
  SourceHasard::commune().semer(7);
  reponses_composition();
  cliquer(q, f.BtnConstitution);
  ASSERT_EQ(phase(), "poules en_cours 1") << [&] {
    std::string t;
    for (const auto& m : dialogues_affiches())
      for (const auto& l : m.lignes) t += " {" + l + "}";
    for (const auto& l : lignes_console()) t += " <" + l + ">";
    return t;
  }();
  ASSERT_EQ(f.plateau.boites.size(), 8u);
  // Every pool filled from the entry menu (the red question answered yes).
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  QAction* remplir = q.action_de(*f.element("remplissageauto1"));
  ASSERT_NE(remplir, nullptr);
  remplir->trigger();
  QApplication::processEvents();
  ASSERT_EQ(get_prop(competition_courante(), StrToSym("poules_a_saisir")), nullptr);
  ASSERT_TRUE(f.PanelActionProposee.visible());
  cliquer(q, f.BtnActionProposee);
  const std::string phase_fenetre = phase(), rangs_fenetre = stocke("claspou_fin_1.txt");
  const std::string fichiers_fenetre = fichiers();
  EXPECT_NE(phase_fenetre, "poules en_cours 1");
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  f.cacher();

  // The same round again through the code, from the same draw.
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  SourceHasard::commune().semer(7);
  reponses_composition();
  ASSERT_TRUE(fiche_poules::constitution2Click());
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_EQ(fiche_poules::remplissageauto1Click(), 8);
  ASSERT_TRUE(cloturer_tour_poules(false));
  EXPECT_EQ(phase(), phase_fenetre);
  EXPECT_EQ(stocke("claspou_fin_1.txt"), rangs_fenetre);
  EXPECT_EQ(fichiers(), fichiers_fenetre);
}

}  // namespace
}  // namespace valdore::essai
