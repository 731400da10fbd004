// The slide show of a display station through the Qt binding: a slide-show model opens on the
// whole screen and its timer turns the pages (a blank of four ticks before each turn, back to
// page 1 after the last), a page command handed over by the network reader's thread moves it
// at the next tick (out-of-range, empty and 0 commands ignored), the chrono button takes a
// typed period as 0 (stop) or held to 3..60, the keys typed in the window change the period,
// blank the page and leave the slide show, and the mode buttons place the window; offscreen
// picture of the running slide show.
#include "competition/current_competition.h"
#include "documents/document_fixture.h"
#include "documents/windows/document_window.h"
#include "documents_windows/button_click.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QTest>

#include <thread>

namespace valdore {
namespace {

class DiaporamaEssai : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    fixer_modes_application(true, false, false);
    moteur_documents().init();
    installer_dialogues(&dialogues_);
    installer_fenetre_documents();
  }
  void TearDown() override {
    if (Tfiche_imp* f = fenetre_documents(); f && f->visible()) f->fermer();
    installer_dialogues(nullptr);
    fixer_modes_application(false, false, false);
    DocumentsEssai::TearDown();
  }
  // A slide-show model of a list of 200 fencers, opened; the window under the binding.
  Tfiche_imp& ouvrir_diaporama() {
    tireurs(200);
    Alo* m = modele_liste(StrToSym("tireur"));
    put_prop(m, sym_vrai(), StrToSym("diaporama"));
    put_prop(m, IntToEnt(6), StrToSym("tempo"));
    put_prop(m, IntToEnt(0), StrToSym("ajustement"));
    put_prop(m, StrToChaine("diapo.txt"), StrToSym("modele"));
    services_documents().document_new(m);
    Tfiche_imp* f = fenetre_documents();
    qt_ = std::make_unique<FenetreQt>(*f);
    qt_->show();
    qt_->synchroniser();
    QApplication::processEvents();
    return *f;
  }
  void avancer(int ms) {
    horloge_.avancer(ms);
    QApplication::processEvents();
  }
  DialoguesEnregistres dialogues_;
  std::unique_ptr<FenetreQt> qt_;
};

TEST_F(DiaporamaEssai, TheTimerTurnsThePagesWithABlankAndWrapsToTheFirst) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  ASSERT_GE(m.nbpages, 3);
  EXPECT_TRUE(f.diaporama_en_cours);
  EXPECT_TRUE(f.TimerImp.actif());
  EXPECT_FALSE(f.PanelOutils.visible());
  EXPECT_EQ(f.bordure(), Bordure::aucune);
  EXPECT_EQ(f.largeur(), taille_ecran().largeur);
  // The first tick shows page 1 at once (the opening layout), then 6 s on the page.
  avancer(100);
  EXPECT_EQ(m.page_affichee, 1);
  avancer(5900);
  EXPECT_EQ(m.page_affichee, 1);
  // The page laid out again to the screen 0.25 s after it was placed: the period from there,
  // then the blank, four ticks before the turn.
  avancer(500);
  EXPECT_LT(f.tops, 0);
  EXPECT_EQ(m.page_affichee, 1);
  avancer(400);
  EXPECT_EQ(m.page_affichee, 2);
  essai::capturer(*qt_, "slide_show_running");
  // On to the last page, then back to page 1.
  for (int p = 3; p <= m.nbpages; ++p) {
    avancer(6500);
    EXPECT_EQ(m.page_affichee, p);
  }
  avancer(6500);
  EXPECT_EQ(m.page_affichee, 1);
}

TEST_F(DiaporamaEssai, APageCommandFromTheNetworkThreadMovesThePageAtTheNextTick) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  const int pages = m.nbpages;
  ASSERT_GE(pages, 3);
  auto depuis_le_reseau = [](const std::string& argument) {
    bool garde = false;
    std::thread([&] { garde = services_documents().commande_page_distante(argument); }).join();
    return garde;
  };
  EXPECT_TRUE(depuis_le_reseau("3"));
  EXPECT_EQ(m.page_affichee, 1);  // nothing moves on the reader's thread
  avancer(100);
  EXPECT_EQ(m.page_affichee, 3);
  EXPECT_EQ(f.tops, 1);  // the period starts again
  for (const std::string& a : std::vector<std::string>{"", "0", std::to_string(pages + 1), "99999999999999999999", "x"}) {
    depuis_le_reseau(a);
    avancer(100);
    EXPECT_EQ(m.page_affichee, 3) << a;
  }
  depuis_le_reseau("+");
  avancer(100);
  EXPECT_EQ(m.page_affichee, 4 <= pages ? 4 : 3);
  depuis_le_reseau("-");
  avancer(100);
  EXPECT_EQ(m.page_affichee, 3);
  // Closed, the window's timer stops and the reader keeps nothing more.
  f.fermer();
  EXPECT_FALSE(depuis_le_reseau("2"));
}

TEST_F(DiaporamaEssai, TheChronoButtonTakesATypedPeriodAsStopOrWithinItsRange) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  struct Cas {
    const char* tape;
    int periode;
  } cas[] = {{"0", 0}, {"1", 3}, {"100", 60}, {"12", 12}};
  for (const Cas& c : cas) {
    dialogues_.ajouter_reponse(repondre_champs({c.tape}));
    essai::cliquer_bouton_nomme(*qt_, "BtnChrono");
    EXPECT_EQ(m.tempo, c.periode) << c.tape;
    EXPECT_EQ(f.BtnChrono.legende(), std::to_string(c.periode));
  }
  // A period of 0: the pages stay.
  dialogues_.ajouter_reponse(repondre_champs({"0"}));
  essai::cliquer_bouton_nomme(*qt_, "BtnChrono");
  avancer(100);
  const int page = m.page_affichee;
  avancer(30000);
  EXPECT_EQ(m.page_affichee, page);
  // The period buttons hold it within 3..60.
  essai::cliquer_bouton_nomme(*qt_, "BtnPlus");
  EXPECT_EQ(m.tempo, 3);
  essai::cliquer_bouton_nomme(*qt_, "BtnMoins");
  EXPECT_EQ(m.tempo, 3);
}

TEST_F(DiaporamaEssai, KeysTypedInTheWindowSetThePeriodBlankThePageAndLeaveTheSlideShow) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  QWidget* w = qt_.get();
  QTest::keyClick(w, Qt::Key_7);
  EXPECT_EQ(m.tempo, 7);
  QTest::keyClick(w, Qt::Key_1);
  EXPECT_EQ(m.tempo, 3);
  QTest::keyClick(w, Qt::Key_Plus);
  EXPECT_EQ(m.tempo, 4);
  QTest::keyClick(w, Qt::Key_M);
  EXPECT_EQ(m.tempo, 3);
  QTest::keyClick(w, Qt::Key_Right);
  EXPECT_EQ(m.page_affichee, 2);
  QTest::keyClick(w, Qt::Key_Home);
  EXPECT_EQ(m.page_affichee, 1);
  // Blanked: no page turns.
  QTest::keyClick(w, Qt::Key_Space);
  EXPECT_TRUE(f.page_masquee);
  avancer(10000);
  EXPECT_EQ(m.page_affichee, 1);
  QTest::keyClick(w, Qt::Key_Space);
  EXPECT_FALSE(f.page_masquee);
  // F11 leaves the slide show (the tools come back), F11 again starts it.
  QTest::keyClick(w, Qt::Key_F11);
  EXPECT_FALSE(f.diaporama_en_cours);
  EXPECT_TRUE(f.PanelOutils.visible());
  EXPECT_EQ(f.bordure(), Bordure::redimensionnable);
  QTest::keyClick(w, Qt::Key_F11);
  EXPECT_TRUE(f.diaporama_en_cours);
}

TEST_F(DiaporamaEssai, TheSmallSlideShowTakesThePositionChosenOnTheScreen) {
  fixer_taille_ecran(1920, 1080);
  Tfiche_imp& f = ouvrir_diaporama();
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  dialogues_.ajouter_reponse(repondre_choix(6));
  essai::cliquer_bouton_nomme(*qt_, "BtnPetitDiaporama");
  EXPECT_EQ(f.haut(), 540);
  EXPECT_EQ(f.gauche(), 960);
  EXPECT_EQ(f.hauteur(), 540);
  EXPECT_EQ(f.largeur(), 960);
  EXPECT_TRUE(f.diaporama_en_cours);
  // "---" keeps the window where it is.
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  dialogues_.ajouter_reponse(repondre_choix(7));
  essai::cliquer_bouton_nomme(*qt_, "BtnPetitDiaporama");
  EXPECT_EQ(f.gauche(), 960);
  EXPECT_EQ(f.position_petit_diaporama, 7);
  // The large window: the whole screen, the slide show left.
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  essai::cliquer_bouton_nomme(*qt_, "BtnGrandeFenetre");
  EXPECT_FALSE(f.diaporama_en_cours);
  EXPECT_EQ(f.largeur(), 1920);
  fixer_taille_ecran(1366, 768);
}

}  // namespace
}  // namespace valdore
