// Objects that outlive their own events: what a handler asks to destroy goes once the
// outermost handler is over, in the order asked; by real events through the binding, a form
// destroyed by its own button, and a pop-up menu whose item opens a modal dialog while the
// menu's binding is dropped, keep their widgets until their handlers have returned.
#include "platform/error_hook.h"
#include "platform/event_guard.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_lifetime.h"
#include "platform/qt/qt_menus.h"
#include "platform/simple_controls.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

TEST(ApresEvenements, RunsAtOnceOutsideAnyHandlerElseAfterTheOutermostInOrder) {
  std::vector<std::string> fait;
  apres_evenements([&] { fait.push_back("at once"); });
  EXPECT_EQ(fait, std::vector<std::string>{"at once"});
  fait.clear();
  {
    GardeEvenement exterieur;
    apres_evenements([&] { fait.push_back("first"); });
    {
      GardeEvenement interieur;
      EXPECT_EQ(profondeur_evenements(), 2);
      apres_evenements([&] {
        fait.push_back("second");
        // Asked while the waiting ones run: in the same turn, after them.
        apres_evenements([&] { fait.push_back("fourth"); });
      });
    }
    EXPECT_TRUE(fait.empty()) << "ran while a handler is on the stack";
    apres_evenements([&] { fait.push_back("third"); });
  }
  EXPECT_EQ(profondeur_evenements(), 0);
  EXPECT_EQ(fait, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST(ApresEvenements, AFailureGoesToTheErrorHandlerAndTheOthersStillRun) {
  std::vector<std::string> erreurs;
  installer_gestionnaire_erreurs(
      [&](const std::string& source, const std::string& m) { erreurs.push_back(m); });
  bool suivant = false;
  proteger("essai", [&] {
    apres_evenements([] { throw std::runtime_error("refused"); });
    apres_evenements([&] { suivant = true; });
  });
  installer_gestionnaire_erreurs(nullptr);
  EXPECT_EQ(erreurs, std::vector<std::string>{"refused"});
  EXPECT_TRUE(suivant);
}

// A form made for one showing: its close button destroys it (as a window class that frees
// itself when it is closed).
struct Passagere : Fiche {
  Bouton fermer_bouton{"BtnFermer"};
  std::unique_ptr<Passagere>* porteur = nullptr;
  Passagere() : Fiche("Passagere") {
    fixer_taille(300, 200);
    fermer_bouton.fixer_limites(10, 10, 100, 25);
    ajouter(fermer_bouton);
    fermer_bouton.sur_clic = [this] {
      fermer();
      porteur->reset();  // this form and its controls are gone when the handler returns
    };
  }
};

TEST(ApresEvenements, AFormDestroyedByItsOwnButtonKeepsItsWidgetsUntilTheClickIsOver) {
  installer_fenetres_qt();
  auto f = std::make_unique<Passagere>();
  f->porteur = &f;
  f->montrer();
  FenetreQt* w = fenetre_de_service(*f);
  ASSERT_NE(w, nullptr);
  w->synchroniser();
  QPointer<QWidget> bouton = w->widget_de(f->fermer_bouton);
  QPointer<FenetreQt> fenetre = w;
  ASSERT_NE(bouton, nullptr);
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(f, nullptr);
  // The window is hidden at once; its widgets go once the event loop runs again.
  EXPECT_TRUE(fenetre && !fenetre->isVisible());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fenetre, nullptr);
  EXPECT_EQ(bouton, nullptr);
  installer_service_fenetres(nullptr);
}

TEST(ApresEvenements, APopupMenuOutlivesTheModalDialogThatItsItemOpens) {
  installer_popups_qt();
  DialoguesQt dialogues;
  installer_dialogues(&dialogues);
  Fiche principale("Principale");
  principale.fixer_taille(400, 300);
  Bouton b("BtnMenu");
  b.fixer_limites(4, 4, 90, 24);
  principale.ajouter(b);
  Menu popup("PopupMenuEssai");
  QPointer<QMenu> q;
  bool vivant_apres_dialogue = false;
  popup.ajouter("Charger1", "Charger").sur_clic = [&] {
    // The dialog's own event loop runs while the menu's click is still being handled: the
    // menu hides, and the binding made for this showing is dropped meanwhile.
    QTimer::singleShot(50, qApp, [] {
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    DemandeMessage d;
    d.titre = "Information";
    d.texte = "22 fiches";
    dialogues.message(d);
    vivant_apres_dialogue = !q.isNull();
  };
  b.sur_clic = [&] { popup.montrer_a_la_souris(10, 10); };
  FenetreQt fen(principale);
  principale.montrer();
  fen.synchroniser();
  QTest::mouseClick(qobject_cast<QPushButton*>(fen.widget_de(b)), Qt::LeftButton);
  QApplication::processEvents();
  q = popup_montre(popup);
  ASSERT_NE(q, nullptr);
  QAction* charger = nullptr;
  for (QAction* a : q->actions())
    if (a->objectName() == "Charger1") charger = a;
  ASSERT_NE(charger, nullptr);
  QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(charger).center());
  EXPECT_TRUE(vivant_apres_dialogue)
      << "the menu was deleted while its own click was being handled";
  // The binding goes first, then the widgets it hands over.
  for (int tour = 0; tour < 3; ++tour) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(q, nullptr) << "the menu of the showing stays after it";
  installer_dialogues(nullptr);
  installer_service_popups(nullptr);
}

TEST(ApresEvenements, NoDialogOpensOverAWindowOnItsWayOut) {
  auto* w = new QWidget;
  w->show();
  w->activateWindow();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
  {
    GardeEvenement garde;
    detruire_apres_evenements(w);
    EXPECT_TRUE(en_fin_de_vie(w));
    EXPECT_NE(parent_de_dialogue(), w);
  }
  QPointer<QWidget> p(w);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
}  // namespace valdore
