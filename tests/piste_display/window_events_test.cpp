// The piste display's main window driven as a person does, through the toolkit: the
// language window at the first start, the piste button with its question and input box,
// the periods of the timer mode, the console of received texts and the encodings menu, the
// cursor that hides while the mouse rests.
#include "display_support/display_dialogs.h"
#include "display_support/display_texts.h"
#include "frames.h"
#include "piste_display/piste_display_window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace valdore {
namespace {

using affichage::TFicheDial_b;
using affichage::TFicheDialogue;
using lumora::TFicheLangue;

// Runs the window against the real toolkit: SetUp installs the Qt windows and the Qt dialog
// service and writes a small French text file, so that a test can click widgets and read back the
// captions and settings that result.
class FenetreEnQt : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_fenetres_qt();
    installer_dialogues(&dialogues_qt_);
    namespace fs = std::filesystem;
    // The program folder does not exist yet, and an ofstream does not create folders. Binary mode
    // keeps the \r\n line ends exactly as written here.
    fs::create_directories(prog_ + "/Ressources2/Textes");
    std::ofstream(prog_ + "/Ressources2/Textes/textes_fra.txt", std::ios::binary)
        << "#textes_valdore=Francais/fr\r\n#justequitter=quitter\r\n#oui=oui\r\n#non=non\r\n";
  }
  // Puts back the dialog service found at construction, since dialogues_qt_ dies with the fixture
  // and must not stay installed. The texts are emptied so that the next test does not start with
  // those loaded here.
  void TearDown() override {
    installer_dialogues(avant_);
    installer_service_fenetres(nullptr);
    textes_courants_2().vider();
  }
  // The language file chosen beforehand, so that the start shows no language window.
  void langue_choisie() {
    // Ressources1 lies beside the program folder, not inside it: prog_ is d_/Lumora.
    std::filesystem::create_directories(d_ / "Ressources1");
    std::ofstream(d_ / "Ressources1/langLumora.opt", std::ios::binary)
        << prog_ + "/Ressources2/Textes/textes_fra.txt\r\n";
  }
  // Declaration order matters: prog_ is built from d_, and avant_ reads the current service at
  // construction, before SetUp installs dialogues_qt_.
  essai::DossierTemporaire d_;
  const std::string prog_ = d_ / "Lumora";
  ServiceDialogues* avant_ = &dialogues();
  DialoguesQt dialogues_qt_;
};

// The first Initialiser opens the language window and stores the choice as the path of a text
// file. The second, on another window object with the same program folder, finds that file and
// must not ask.
TEST_F(FenetreEnQt, FirstStartAsksTheLanguageOnce) {
  TFicheEcranPiste f;
  EXPECT_TRUE(essai::agir_sur_fenetre<TFicheLangue>([&] { f.Initialiser(prog_); },
                                                    [](DialogueFicheQt& d, TFicheLangue& l) {
                                                      // The choice is made as a user would make it. Choice
                                                      // 3 leads to textes_fra.txt, as the file read below
                                                      // shows.
                                                      l.RGLangues.choisir_par_utilisateur(3);
                                                      essai::cliquer_bouton(d, l.BtnOk);
                                                    }));
  EXPECT_EQ(essai::lire(d_ / "Ressources1/langLumora.opt"),
            prog_ + "/Ressources2/Textes/textes_fra.txt\r\n");
  // The text file holds "quitter" in lower case; the caption puts a capital on it and adds the
  // program's name.
  EXPECT_EQ(f.Quitter1->legende(), "Quitter Lumora");
  TFicheEcranPiste g;
  // Here false is the wanted result: no language window came up to be acted on, so the empty
  // callback has nothing to do.
  EXPECT_FALSE(essai::agir_sur_fenetre<TFicheLangue>([&] { g.Initialiser(prog_); },
                                                     [](DialogueFicheQt&, TFicheLangue&) {}));
}

TEST_F(FenetreEnQt, PisteButtonAsksThenTakesThePiste) {
  langue_choisie();
  TFicheEcranPiste f;
  f.Initialiser(prog_);
  FenetreQt fen(f);
  f.montrer();
  auto changer = [&](const std::string& piste) {
    // Two windows follow from one click, so the calls are nested: the inner one presses the piste
    // button and answers yes to the question, the outer one waits for the input box that comes
    // next and fills it.
    return essai::agir_sur_fenetre<TFicheDial_b>(
        [&] {
          essai::agir_sur_fenetre<TFicheDialogue>(
              [&] { essai::cliquer_bouton(fen, f.BtnPiste); },
              [](DialogueFicheQt& d, TFicheDialogue& q) { essai::cliquer_bouton(d, q.btnOUI); });
        },
        [&](DialogueFicheQt& d, TFicheDial_b& s) {
          auto* e = qobject_cast<QLineEdit*>(d.widget_de(s.Edit1));
          ASSERT_NE(e, nullptr);
          // The box may open with the present piste in it. Selecting and deleting first means that
          // an empty answer really leaves the field empty.
          e->selectAll();
          essai::presser_touche(e, Qt::Key_Delete);
          essai::taper_touches(e, piste);
          essai::cliquer_bouton(d, s.ButtonOk);
        });
  };
  // The spaces around the number are dropped: " 3 " is stored as "3".
  EXPECT_TRUE(changer(" 3 "));
  EXPECT_EQ(f.reglages.filtre_piste, "3");
  EXPECT_EQ(f.BtnPiste.legende(), "Piste = 3");
  // An empty answer is stored as the filter "*", which the caption shows too.
  EXPECT_TRUE(changer(""));
  EXPECT_EQ(f.reglages.filtre_piste, "*");
  EXPECT_EQ(f.BtnPiste.legende(), "Piste = *");
}

TEST_F(FenetreEnQt, TimerPeriodsAreBounded) {
  langue_choisie();
  TFicheEcranPiste f;
  f.Initialiser(prog_);
  FenetreQt fen(f);
  f.montrer();
  // Answers the input boxes as they come, one answer each.
  auto repondre = [&](std::vector<std::string> reponses) {
    // Shared between the timer's handler, which takes answers off the front, and the check after
    // the trigger that none is left.
    auto reste = std::make_shared<std::vector<std::string>>(std::move(reponses));
    QTimer minuterie;
    // Triggering the menu item does not return while an input box is open, so the answers have to
    // come from a timer that runs inside the box's own event loop.
    QObject::connect(&minuterie, &QTimer::timeout, [reste] {
      auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
      auto* s = d ? dynamic_cast<TFicheDial_b*>(d->fiche()) : nullptr;
      // A tick that finds no visible input box, or no answer left, does nothing and leaves the
      // work to a later tick.
      if (!s || reste->empty() || !d->isVisible()) return;
      const std::string texte = reste->front();
      // Taken off before the click, so that a later tick gives the next box the next answer and
      // not this one again.
      reste->erase(reste->begin());
      d->synchroniser();
      auto* e = qobject_cast<QLineEdit*>(d->widget_de(s->Edit1));
      e->selectAll();
      essai::presser_touche(e, Qt::Key_Delete);
      essai::taper_touches(e, texte);
      essai::cliquer_bouton(*d, s->ButtonOk);
    });
    minuterie.start(20);
    fen.action_de(*f.item("PeriodTimer1"))->trigger();
    EXPECT_TRUE(reste->empty());
  };
  // Both answers lie outside the accepted range and are brought to its ends: 2 becomes 4 and 100
  // becomes 60.
  repondre({"2", "100"});
  EXPECT_EQ(f.reglages.periodes_minuterie[0], 4);
  EXPECT_EQ(f.reglages.periodes_minuterie[1], 60);
  // Setting the periods also switches the display to the timer mode.
  EXPECT_EQ(f.reglages.mode_affichage, "T");
  // The second box is still asked after a bad first answer, and its 12 is within the bounds, so it
  // is stored as typed.
  repondre({"1a", "12"});
  EXPECT_EQ(f.reglages.periodes_minuterie[0], 4) << "an answer with a letter changes nothing";
  EXPECT_EQ(f.reglages.periodes_minuterie[1], 12);
}

TEST_F(FenetreEnQt, ConsoleKeepsAHundredLinesAndEncodingsAreTicked) {
  langue_choisie();
  TFicheEcranPiste f;
  f.Initialiser(prog_);
  FenetreQt fen(f);
  f.montrer();
  // Received while the messages are switched off: these three must not open the console.
  for (int i = 0; i < 3; ++i)
    f.recevoir(DatagrammeUdp{"10.0.0.2", 5000, "|EFP1.1|ACK|" + std::to_string(i) + "|"});
  EXPECT_FALSE(f.Console.visible()) << "messages not shown";
  fen.action_de(*f.item("ShowMessages1"))->trigger();
  EXPECT_TRUE(f.reglages.montrer_messages);
  for (int i = 0; i < 150; ++i)
    f.recevoir(DatagrammeUdp{"10.0.0.2", 5000, "|EFP1.1|ACK|" + std::to_string(i) + "|"});
  // Of the 150 messages received since the console was turned on, the memo holds 100 lines, its
  // maximum.
  EXPECT_EQ(f.Console.Memo1.lignes().size(), 100u);
  EXPECT_TRUE(f.Console.visible());
  f.Console.fermer();
  EXPECT_FALSE(f.reglages.montrer_messages) << "closing the console turns the item off";

  fen.action_de(*f.item("CyrillicWindows1251"))->trigger();
  EXPECT_EQ(f.reglages.jeu_caracteres, 204);
  // The ticks are read after this call, which brings them into line with the setting chosen just
  // before.
  f.BtnMenuClick();
  EXPECT_TRUE(f.item("CyrillicWindows1251")->coche());
  EXPECT_FALSE(f.item("DefaultEncoding")->coche());
  fen.action_de(*f.item("VietnameseencodingWindows1258"))->trigger();
  f.BtnMenuClick();
  EXPECT_TRUE(f.item("VietnameseencodingWindows1258")->coche());
  fen.action_de(*f.item("DefaultEncoding"))->trigger();
  f.Console.fixer_visible(false);
}

TEST_F(FenetreEnQt, TheCursorHidesWhileTheMouseRestsWithoutTheTools) {
  langue_choisie();
  // Declared before the window so that it outlives the window's timers, and installed before
  // Initialiser so that they run on this clock.
  HorlogeManuelle horloge;
  installer_horloge(&horloge);
  TFicheEcranPiste f;
  f.Initialiser(prog_);
  FenetreQt fen(f);
  f.montrer();
  fen.synchroniser();
  QWidget* ecran = fen.widget_de(f.ImageEcran);
  ASSERT_NE(ecran, nullptr);
  // Two steps are needed: the manual clock fires the timers that are due, then the toolkit handles
  // the events that they caused.
  auto avancer = [&](int ms) {
    horloge.avancer(ms);
    QApplication::processEvents();
  };
  auto cache = [&] { return ecran->cursor().shape() == Qt::BlankCursor; };
  // With the tools shown the cursor stays, however long the mouse rests.
  avancer(10000);
  EXPECT_FALSE(cache());
  // Hiding the tools hides it; a move brings it back until the mouse has rested 5 s.
  essai::cliquer_bouton(fen, f.BtnFermerOutils);
  QApplication::processEvents();
  EXPECT_TRUE(cache());
  QTest::mouseMove(ecran, QPoint(40, 40));
  QApplication::processEvents();
  EXPECT_FALSE(cache());
  avancer(4500);
  EXPECT_FALSE(cache()) << "resting 4.5 s";
  QTest::mouseMove(ecran, QPoint(60, 70));
  // 9 s have passed since the first move but 4.5 s since the second, so the cursor must still
  // show.
  avancer(4500);
  EXPECT_FALSE(cache()) << "a move restarts the wait";
  // 4.5 s and 1.5 s make 6 s since the last move, past the 5 s of rest.
  avancer(1500);
  EXPECT_TRUE(cache()) << "hidden within 6 s of the last move";
  // A double click on the screen brings the tools and the cursor back.
  QTest::mouseDClick(ecran, Qt::LeftButton, {}, QPoint(60, 70));
  // 8 s is longer than the rest that hid the cursor above; with the tools shown again it must
  // stay.
  avancer(8000);
  EXPECT_TRUE(f.PanelTools.visible());
  EXPECT_FALSE(cache());
  installer_horloge(nullptr);
}

}  // namespace
}  // namespace valdore
