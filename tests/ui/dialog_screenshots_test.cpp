// The program's dialogs and the help window on the offscreen screen, through the Qt binding:
// each dialog kind runs in a real modal Qt dialog (DialoguesQt); a timer that fires inside
// the modal loop takes the screenshot and then acts on the widgets as the user would, so
// the test also proves that timers keep running while a dialog waits.
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/objects.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"
#include "ui/typed_edit_fields.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace valdore {
namespace {

class CapturesDialogues : public ::testing::Test {
 protected:
  essai::GardeServices garde_;
  void SetUp() override {
    init_atomes();
    ASSERT_TRUE(charger_fichier_textes(table_principale(),
                                       dossier_textes_ressources() + "/textes_fra.txt", false,
                                       SorteTextes::principale));
    installer_dialogues(&qt_);
  }
  void TearDown() override {
    while (QWidget* w = QApplication::activeModalWidget()) w->close();
  }

  // While the next modal dialog runs: the screenshot under that name, then the action on
  // the dialog's widgets. Returns the path of the screenshot once the dialog has closed.
  void pendant_le_dialogue(const std::string& nom, std::function<void(QWidget&)> action) {
    chemin_ = std::string();
    QTimer::singleShot(50, [this, nom, action] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d) {
        ADD_FAILURE() << "no modal dialog for " << nom;
        return;
      }
      chemin_ = essai::capturer(*d, nom);
      action(*d);
    });
  }

  static void cliquer(QWidget& d, const char* bouton) {
    auto* b = d.findChild<QPushButton*>(bouton);
    ASSERT_NE(b, nullptr) << bouton;
    ASSERT_TRUE(b->isVisible()) << bouton;
    b->click();
  }

  void verifier_capture(int largeur_min) {
    ASSERT_FALSE(chemin_.empty());
    QImage img(QString::fromStdString(chemin_));
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), largeur_min);
    EXPECT_GT(img.height(), 60);
  }

  DialoguesQt qt_;
  std::string chemin_;
};

TEST_F(CapturesDialogues, InformationWarningAndAttentionAreRealModalDialogs) {
  pendant_le_dialogue("dialogue_information", [](QWidget& d) { cliquer(d, "btnOk"); });
  information(
      "La comp\xE9tition est enregistr\xE9"
      "e.\rLa copie de sauvegarde est faite.");
  verifier_capture(200);

  pendant_le_dialogue("dialogue_attention", [](QWidget& d) { cliquer(d, "btnOk"); });
  attention("Le fichier des tireurs est illisible.");
  verifier_capture(200);

  pendant_le_dialogue("dialogue_avertissement", [](QWidget& d) { cliquer(d, "BtnCancel"); });
  EXPECT_FALSE(
      avertissement("&Importation\rLes tireurs import\xE9s remplaceront la liste actuelle."));
  verifier_capture(200);
}

TEST_F(CapturesDialogues, QuestionAnsweredByTheButtonPressed) {
  pendant_le_dialogue("dialogue_question", [](QWidget& d) { cliquer(d, "btnNON"); });
  EXPECT_FALSE(question("Supprimer les 3 tireurs choisis", true));
  verifier_capture(200);
}

TEST_F(CapturesDialogues, ChoiceTakesTheRadioButtonClicked) {
  pendant_le_dialogue("dialogue_choix", [](QWidget& d) {
    auto boutons = d.findChildren<QRadioButton*>();
    ASSERT_EQ(boutons.size(), 3);
    boutons[2]->click();
    cliquer(d, "btnOk");
  });
  int indice = 1;
  bool confirme = false;
  choix("&Ordre des poules\rChoisissez l'ordre des tireurs dans les poules :",
        "par classement\rpar club\rau hasard", indice, confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(indice, 3);
  verifier_capture(500);
}

// The keyboard alone: the arrow keys move the choice from the preselected option, and Return
// confirms the option chosen (as "Nouvelle comp\xE9tition" asks for the kind of competition).
TEST_F(CapturesDialogues, ReturnConfirmsTheOptionChosenWithTheArrowKeys) {
  for (int voulu : {2, 4, 1}) {
    bool vu = false;
    QTimer::singleShot(50, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      // A failure below closes the dialog, so that the test never waits on it for good.
      struct Fermeture {
        QPointer<QWidget> d;
        const bool& vu;
        ~Fermeture() {
          if (d && !vu) d->close();
        }
      } fermeture{d, vu};
      // On a slow machine (valgrind) the dialog may take its focus after this first look.
      for (int i = 0; i < 500 && !QApplication::focusWidget(); ++i) QTest::qWait(10);
      auto boutons = d->findChildren<QRadioButton*>();
      ASSERT_EQ(boutons.size(), 4);
      auto coche = [&] {
        for (int i = 0; i < boutons.size(); ++i)
          if (boutons[i]->isChecked()) return i + 1;
        return 0;
      };
      EXPECT_EQ(coche(), 1);
      // Down (or Up, back to the first) until the wanted option is checked.
      for (int garde = 0; garde < 8 && coche() != voulu; ++garde) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QKeyEvent k(QEvent::KeyPress, voulu > coche() ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(f, &k);
        QApplication::processEvents();
      }
      ASSERT_EQ(coche(), voulu);
      vu = true;

      QWidget* f = QApplication::focusWidget();
      ASSERT_NE(f, nullptr);
      QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QApplication::sendEvent(f, &entree);
      QApplication::processEvents();
      QTimer::singleShot(0, [reste = QPointer<QWidget>(d)] {
        if (reste && reste->isVisible()) {
          ADD_FAILURE() << "Return did not close the choice";
          reste->close();
        }
      });
    });
    int indice = 1;
    bool confirme = false;
    choix("&Nouvelle comp\xE9tition\rNouvelle comp\xE9tition",
          "individuelle\rpar \xE9quipes\rfichier XML\rweb", indice, confirme);
    EXPECT_TRUE(vu);
    EXPECT_TRUE(confirme) << voulu;
    EXPECT_EQ(indice, voulu);
  }
}

TEST_F(CapturesDialogues, FieldsDialogFiltersTheKeysTypedOnScreen) {
  pendant_le_dialogue("dialogue_champs", [](QWidget& d) {
    auto champs = d.findChildren<QLineEdit*>();
    ASSERT_EQ(champs.size(), 2);
    // The French digit row: "é" stands for 2 in an integer field; letters are dropped.
    champs[0]->setFocus();
    QKeyEvent chiffres(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                       QString::fromUtf8("1\u00e9"));
    QKeyEvent lettre(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(champs[0], &chiffres);
    QApplication::sendEvent(champs[0], &lettre);
    EXPECT_EQ(champs[0]->text(), "12");
    champs[1]->setFocus();
    QKeyEvent quatre(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    QApplication::sendEvent(champs[1], &quatre);
    essai::capturer(d, "dialogue_champs_saisis");
    cliquer(d, "btnOk");
  });
  int e1 = -1, e2 = -1;
  bool confirme = false;
  lire_deux_entiers("Nombre de poules", "Nombre de tireurs par poule", e1, e2, confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(e1, 12);
  EXPECT_EQ(e2, 4);
  verifier_capture(120);
}

TEST_F(CapturesDialogues, PasswordDialogWithItsShowButton) {
  pendant_le_dialogue("dialogue_mot_de_passe", [](QWidget& d) {
    auto champs = d.findChildren<QLineEdit*>();
    ASSERT_EQ(champs.size(), 1);
    champs[0]->setFocus();
    QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "abc_12");
    QApplication::sendEvent(champs[0], &k);
    EXPECT_EQ(champs[0]->echoMode(), QLineEdit::Password);
    cliquer(d, "btnOk");
  });
  std::string mot;
  bool confirme = false;
  saisir_mot_de_passe("Arbitre DUPONT", mot, confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(mot, "abc_12");
  verifier_capture(150);
}

TEST_F(CapturesDialogues, HelpWindowShowsASectionOfTheShippedHelp) {
  const bool options_avant = val_symbole(voc().options) != nullptr;
  put_prop(voc().options, StrToChaine("textes_fra.txt"), StrToSym("textes_valdore"));
  traduire_menu_aide();
  TFicheAide& f = fiche_aide();
  FenetreQt fenetre(f);
  aide("##aide_saisie_gene");
  ASSERT_TRUE(f.visible());
  fenetre.synchroniser();
  const std::string chemin = essai::capturer(fenetre, "fenetre_aide");
  ASSERT_FALSE(chemin.empty());
  QImage img(QString::fromStdString(chemin));
  EXPECT_EQ(img.width(), 768);
  f.fermer();
  put_prop(voc().options, nullptr, StrToSym("textes_valdore"));
  if (!options_avant) setqq(voc().options, nullptr);
}

}  // namespace
}  // namespace valdore
