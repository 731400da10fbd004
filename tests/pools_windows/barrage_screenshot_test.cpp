// The barrage dialog on screen: the tied fencers of a pool's cut in the left list, one moved
// out; both states grabbed offscreen.
#include "platform/qt/qt_form.h"
#include "pools/pool_fixture.h"
#include "pools/windows/barrage_form.h"
#include "support/screenshots.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class BarrageEcran : public PoulesEssai {
 protected:
  // The dialog is installed after the base set-up, so that traiter_barrage finds it when it has
  // tied fencers to settle.
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_fiche_barrage();
  }
  void TearDown() override { PoulesEssai::TearDown(); }
  GardeServices garde_;
};

TEST_F(BarrageEcran, TheTiedFencersAreListedAndMoved) {
  installer_interaction(&port_scripte());
  Alo* club = entite("club", 1, "[nom \"Escrime Lyon\"]");
  Alo* l = nullptr;
  const char* noms[] = {"DUPONT Jean", "MARTIN Paul", "BERNARD Luc", "PETIT Marc"};
  const int rangs[] = {1, 2, 2, 2};
  // Consing from the last fencer to the first leaves the list in rank order, DUPONT first.
  for (int k = 3; k >= 0; --k) {
    Alo* e = tireur(k + 1, noms[k]);
    put_prop(e, club, StrToSym("club1"));
    put_prop(e, IntToEnt(k + 3), StrToSym("serie"));
    l = cons(liste3(StrToSym("e"), IntToEnt(rangs[k]), e), l);
  }
  std::string avant, apres;
  // The reply runs inside traiter_barrage below, while the form is open, and writes to avant and
  // apres by reference.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    auto& b = dynamic_cast<TFicheBarrage&>(f);
    FenetreQt fenetre(b);
    QApplication::processEvents();
    avant = capturer(fenetre, "barrage_dialog");
    // Ranks 1, 2, 2, 2 with a cut at 2 leave one place for three tied fencers, so two must go. The
    // middle entry is moved first, then the top one of the two left: 1 stays and 2 are out, the
    // number OK accepts.
    b.ListBox1.fixer_indice(1);
    b.BtnOUT.cliquer();
    b.ListBox1.fixer_indice(0);
    b.BtnOUT.cliquer();
    QApplication::processEvents();
    apres = capturer(fenetre, "barrage_dialog_moved");
    EXPECT_EQ(b.ListBox1.nombre(), 1);
    EXPECT_EQ(b.ListBox2.nombre(), 2);
    b.btnok.cliquer();
  }));
  bool ok = false;
  traiter_barrage(false, false, l, ok, StrToSym("e"), StrToSym("q"), "pas_qual_poule", "qual_poule",
                  texte("bar_dans_poule"), 2);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(avant.empty());
  EXPECT_FALSE(apres.empty());
  liberer(l);
}

}  // namespace
}  // namespace valdore::essai
