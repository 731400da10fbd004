// The publication window shown through the Qt binding over the stand-in web service, with
// the helpers of its tests: typing into a field, a menu item clicked through the menu bar,
// the connection by the window's own fields and button.
#pragma once

#include "platform/qt/qt_form.h"
#include "support/modal_window.h"
#include "web/pool_web_pages.h"
#include "web/web_entry_options.h"
#include "web/web_fixture.h"
#include "web/windows/publication_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace valdore::essai {

class FenetrePublication : public PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    EtatConnexionWeb& e = connexion().etat();
    e.organisation.clear();
    e.evenement.clear();
    e.competition.clear();
    e.mot_de_passe.clear();
    f_ = std::make_unique<TFicheHTTP>(services());
    fen_ = std::make_unique<FenetreQt>(*f_);
    f_->montrer_fiche_http();
    fen_->show();
    fen_->synchroniser();
  }
  void TearDown() override {
    fen_.reset();
    f_.reset();
    options_pages_web().arbitres_toujours = false;
    PublicationEssai::TearDown();
  }

  void taper(const ZoneSaisie& z, const std::string& t) {
    auto* ligne = qobject_cast<QLineEdit*>(fen_->widget_de(z));
    ASSERT_NE(ligne, nullptr);
    ligne->setFocus();
    QTest::keyClicks(ligne, QString::fromLatin1(t.c_str()));
    QApplication::processEvents();
  }
  // Opens the menu of the bar by the mouse and clicks the item in it.
  void cliquer_menu(ElementMenu& menu, ElementMenu& element) {
    fen_->synchroniser();
    QMenuBar* barre = fen_->menuBar();
    QAction* a = fen_->action_de(menu);
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(a).center());
    QApplication::processEvents();
    QMenu* m = fen_->menu_de(menu);
    for (int i = 0; i < 20 && m && !m->isVisible(); ++i) QTest::qWait(20);
    ASSERT_TRUE(m && m->isVisible());
    QAction* e = fen_->action_de(element);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isVisible() && e->isEnabled());
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(e).center());
    QApplication::processEvents();
  }
  void connecter_par_la_fenetre() {
    taper(f_->EditOrganisme, "Cercle #1");
    taper(f_->EditPass, "secret");
    taper(f_->EditEvent, "open");
    taper(f_->EditCompe, "epee");
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    cliquer_bouton(*fen_, f_->BtnConnexionWeb);
    attendre_reponse();
    QApplication::processEvents();
  }

  std::unique_ptr<TFicheHTTP> f_;
  std::unique_ptr<FenetreQt> fen_;
};

}  // namespace valdore::essai
