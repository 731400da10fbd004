// The questions of the changes of course on screen, answered by clicks on the dialog
// window's buttons: the simulated filling's red question, then going back to round 1 after
// a pool of round 2 was entered (the red question counting it, then the question itself),
// then redoing round 1; each grabbed offscreen.
#include "base/texts.h"
#include "lang/messages.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools/round_fixture.h"
#include "pools/round_redo.h"
#include "pools/simulated_filling.h"
#include "support/screenshots.h"
#include "support/service_guard.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class QuestionsCours : public TourEssai {
 protected:
  // The next dialog grabbed under that name, its text kept, and the button clicked.
  void repondre(const std::string& nom, const char* bouton) {
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([this, nom, bouton](Fiche& f) {
      FenetreQt fenetre(f);
      fenetre.synchroniser();
      QApplication::processEvents();
      EXPECT_FALSE(capturer(fenetre, nom).empty()) << nom;
      auto* b = fenetre.findChild<QPushButton*>(bouton);
      ASSERT_NE(b, nullptr) << nom;
      b->click();
      QApplication::processEvents();
      captures_.push_back(nom);
    }));
  }
  std::vector<std::string> captures_;
  GardeServices garde_;
};

TEST_F(QuestionsCours, TheRedoBackAndFillingQuestionsAreAnsweredOnScreen) {
  std::vector<Alo*> t = tireurs(8);
  ligne_tour(2, 2, 0, 8);
  ligne_tour(2, 1, 0, 4);
  poule_de(1, 1, {t[0], t[3], t[4], t[7]});
  poule_de(1, 2, {t[1], t[2], t[5], t[6]});
  for (int k : {1, 2}) remplir(poule_en_cache(1, k), 1, k);
  Alo* p1 = poule_de(2, 1, {t[0], t[3], t[4], t[7]});
  poule_de(2, 2, {t[1], t[2], t[5], t[6]});
  put_prop(competition_courante(), liste2(IntToEnt(1), IntToEnt(2)), StrToSym("poules_a_saisir"));
  remplir(p1, 2, 1);
  fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 2);

  // The simulated filling, declined.
  repondre("simulated_filling_question", "btnNON");
  EXPECT_EQ(fiche_poules::remplissageauto1Click(), 0);
  // Back to round 1: one pool already entered.
  repondre("back_red_question", "btnOUI");
  repondre("back_question", "btnOUI");
  ASSERT_TRUE(fiche_poules::RevenirTourNClick());
  EXPECT_EQ(phase(), "poules en_cours 1");
  EXPECT_EQ(poule_en_cache(2, 1), nullptr);
  // Redo round 1: both its pools entered.
  repondre("redo_red_question", "btnOUI");
  repondre("redo_question", "btnOUI");
  ASSERT_TRUE(fiche_poules::RefairePoulesClick());
  EXPECT_EQ(phase(), "poules constitution 1");
  EXPECT_EQ(captures_.size(), 5u);
}

}  // namespace
}  // namespace valdore::essai
