// The publication window's live bouts and links, used by clicks: the LIVE switch of its menu,
// the live-waiting counter that TimerHTTP keeps at the real number of waiting records, the
// LIVE items that empty the queue and purge the service's matches, the buttons that open the
// service's pages in the browser (the desktop service records them), and the splitter
// between the two logs. An offscreen screenshot of the window with its live panel.
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/desktop.h"
#include "support/screenshots.h"
#include "web_windows/publication_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace valdore {
namespace {

class FenetreLive : public essai::FenetrePublication {
 protected:
  void SetUp() override {
    FenetrePublication::SetUp();
    installer_bureau(&bureau_);
    connecter_par_la_fenetre();
  }
  void TearDown() override {
    installer_bureau(nullptr);
    FenetrePublication::TearDown();
  }
  // A running bout of the pool, its fencers at places i and j.
  void bout(int i, int j, int score) {
    BoutLive b;
    b.piste = "Rouge";
    b.poule = 1;
    b.numero = 100 + 10 * j + i;
    b.a = t_[static_cast<size_t>(i)];
    b.b = t_[static_cast<size_t>(j)];
    b.score_a = IntToEnt(score);
    services().live().envoyer_bout(b);
  }
  // TimerHTTP's period passes on the test's clock.
  void periode() {
    horloge_.avancer(200);
    fen_->synchroniser();
  }

  BureauEnregistreur bureau_;
};

TEST_F(FenetreLive, TheLiveCounterShowsTheWaitingRecordsAndTheLiveItemsEmptyAndPurge) {
  ASSERT_TRUE(connexion().etat().connecte);
  ASSERT_TRUE(f_->MenuLIVE->visible()) << "the stand-in's account allows live bouts";
  EXPECT_TRUE(f_->TimerHTTP.actif());
  EXPECT_TRUE(f_->LabelOFFlive.visible());
  cliquer_menu(*f_->MenuLIVE, *f_->MenuActiverLIVE_O_N);
  ASSERT_TRUE(connexion().HTTPliveEnvoi_actif());
  EXPECT_FALSE(f_->LabelOFFlive.visible());
  bout(0, 1, 1);
  bout(0, 2, 0);
  bout(0, 1, 2);  // the same bout again: still one record for it
  periode();
  EXPECT_EQ(f_->LabelAttenteMatch.legende(), texte("waiting") + ": 2");
  EXPECT_FALSE(essai::capturer(*fen_, "publication_window_live").empty());
  // The LIVE menu offers to empty the queue, with its count.
  cliquer_menu(*f_->MenuLIVE, *f_->ViderFileMatchs1);
  EXPECT_EQ(services().file_matchs().nombre(), 0u);
  periode();
  EXPECT_EQ(f_->LabelAttenteMatch.legende(), texte("waiting") + ": 0");
  // "Suppress ALL matches" asks the service to purge with 0 and 0.
  cliquer_menu(*f_->MenuLIVE, *f_->Suppressfinishedmatches2);
  ASSERT_EQ(services().file_matchs().nombre(), 1u);
  vider(services().file_matchs());
  EXPECT_EQ(lire("/purges"), "0 0");
  // Disconnected, the timer stops.
  essai::cliquer_bouton(*fen_, f_->BtnConnexionWeb);
  EXPECT_FALSE(f_->TimerHTTP.actif());
}

TEST_F(FenetreLive, TheWebButtonsOpenTheServicesPagesInTheBrowser) {
  put_prop(competition_courante(), sym_vrai(), StrToSym("httpbrivoreception"));
  f_->maj_boutons();
  fen_->synchroniser();
  const std::string base = serveur_->adresse();
  for (BoutonCommande* b : {&f_->BtnSiteWebMatchs, &f_->BtnSiteWebFichiers, &f_->BtnSiteWebBrivo,
                            &f_->BtnSiteWebAssistant})
    essai::cliquer_bouton(*fen_, *b);
  EXPECT_FALSE(f_->BtnStatsCompe.visible()) << "the statistics button stays hidden";
  const std::string langue = code_langue_web();
  EXPECT_EQ(bureau_.documents(),
            (std::vector<std::string>{
                base + "/prog/encours.php?org=cercle%20%231&event=open&compe=epee&lang=" + langue,
                base + "/index.php?Organisme=cercle%20%231&Event=open&Compe=epee&lang=" + langue,
                base + "/prog/app.php?id=ab12", base + "/prog/assist/app.php?id=ab12"}));
  for (const std::string& d : bureau_.documents())
    EXPECT_EQ(d.find(digest_), std::string::npos) << "no credential in a page opened";
}

TEST_F(FenetreLive, TheSplitterSharesTheCentralPanelAndKeepsItsShareOnResize) {
  QWidget* barre = fen_->widget_de(f_->SplitterHTTP);
  ASSERT_NE(barre, nullptr);
  const int avant = f_->PanelFichiersPere.hauteur();
  const QPoint milieu = barre->rect().center();
  QTest::mousePress(barre, Qt::LeftButton, Qt::NoModifier, milieu);
  QTest::mouseMove(barre, milieu + QPoint(0, 40));
  QTest::mouseRelease(barre, Qt::LeftButton, Qt::NoModifier, milieu + QPoint(0, 40));
  QApplication::processEvents();
  EXPECT_EQ(f_->PanelFichiersPere.hauteur(), avant + 40);
  EXPECT_EQ(f_->part_fichiers(),
            f_->PanelFichiersPere.hauteur() * 100 / f_->PanelCentral.hauteur());
  // The share stays when the window grows.
  const int part = f_->part_fichiers();
  f_->fixer_taille(f_->largeur(), f_->hauteur() + 200);
  fen_->synchroniser();
  EXPECT_EQ(f_->PanelFichiersPere.hauteur(), f_->PanelCentral.hauteur() * part / 100);
  // Dragged far up, the pages log keeps 60 pixels.
  QWidget* b2 = fen_->widget_de(f_->SplitterHTTP);
  const QPoint m2 = b2->rect().center();
  QTest::mousePress(b2, Qt::LeftButton, Qt::NoModifier, m2);
  QTest::mouseMove(b2, m2 - QPoint(0, 900));
  QTest::mouseRelease(b2, Qt::LeftButton, Qt::NoModifier, m2 - QPoint(0, 900));
  QApplication::processEvents();
  EXPECT_EQ(f_->PanelFichiersPere.hauteur(), 60);
}

}  // namespace
}  // namespace valdore
