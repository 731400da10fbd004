// The choice of one pool bout as a person uses it: opened through the model's seam, the bout
// chosen in its drop-down list on screen, OK or cancel clicked; the free form's pool list; a
// picture of the dialog.
#include "base/texts.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/pool_entry.h"
#include "pools/pool_fixture.h"
#include "pools/pool_store.h"
#include "pools/windows/pool_bout_choice.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace valdore {
namespace {

// Runs the choice of a pool bout through a real Qt window and checks what the caller gets back.
// The fixture stores two pools of six fencers in round 1 before a window opens. Each test passes
// agir_sur_fenetre two lambdas: one makes the opening call, the other acts on the window. The
// answer comes back in a BoutChoisi captured by reference and is checked once the window has
// closed.
class ChoixMatchPouleEcran : public essai::PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_choix_match_poule_fenetre();
    tour(2);
    etat("poules", "en_cours", 1);
    for (int p = 1; p <= 2; ++p) {
      Alo* l = nullptr;
      // cons puts each fencer in front, so counting down gives a list in the order 1 to 6. The
      // names are T11 to T16 in pool 1 and T21 to T26 in pool 2.
      for (int i = 6; i >= 1; --i)
        l = cons(tireur(10 * p + i, "T" + std::to_string(10 * p + i)), l);
      Alo* x = poule(1, p, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      mettre_poule_cache(1, p, x);
      poules_.push_back(x);
    }
  }
  void TearDown() override { PoulesEssai::TearDown(); }
  static void choisir(DialogueFicheQt& d, const Controle& c, int i) {
    auto* b = qobject_cast<QComboBox*>(d.widget_de(c));
    ASSERT_NE(b, nullptr);
    b->setCurrentIndex(i);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand.
    emit b->activated(i);
    QApplication::processEvents();
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  std::vector<Alo*> poules_;
};

TEST_F(ChoixMatchPouleEcran, ThePoolsWholeOrderIsListedAndTheChosenBoutGivesItsPlaces) {
  BoutChoisi r;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheChoixMatchPoule>(
      [&] { r = choisir_match_poule("Piste 3", poules_[0], 1); },
      [&](DialogueFicheQt& d, TFicheChoixMatchPoule& f) {
        EXPECT_EQ(f.Label1.legende(), "Piste 3");
        EXPECT_FALSE(f.ComboPoule.visible());
        // Six fencers meeting once each make 6 * 5 / 2 = 15 bouts.
        ASSERT_EQ(f.ComboNoMatch.elements().size(), 15u);
        EXPECT_EQ(f.ComboNoMatch.indice(), -1);
        EXPECT_TRUE(f.Label3.legende().empty());
        // List indices start at 0 and bout numbers at 1, so index 3 is bout 4.
        choisir(d, f.ComboNoMatch, 3);
        EXPECT_EQ(f.Label3.legende(), f.ComboNoMatch.elements()[3]);
        EXPECT_FALSE(essai::capturer(d, "pool_bout_choice").empty());
        essai::cliquer_bouton(d, f.Button1);
      }));
  ASSERT_TRUE(r.accepte);
  EXPECT_EQ(r.numero, 4);
  // The places of the fourth bout of the pool's order, and its text.
  const std::string t = TFicheChoixMatchPoule::textes_bouts(poules_[0])[3];
  EXPECT_EQ(t.substr(0, 2), "4 ");
  // The search starts after the number's space: in "4 1-2 X" it finds position 5, and 5 - 2
  // characters give "1-2".
  EXPECT_EQ(t.substr(2, t.find(' ', 2) - 2),
            std::to_string(r.place1) + "-" + std::to_string(r.place2));
  EXPECT_EQ(numero_match_poule(poules_[0], r.place1, r.place2), 4);
  // Places count from 1 and nieme from 0, hence the - 1 below.
  Alo* feuille = get_prop(poules_[0], sym("les_tir_feuille"));
  EXPECT_NE(t.find(nom_et_nation(nieme(feuille, r.place1 - 1)) + "/" +
                   nom_et_nation(nieme(feuille, r.place2 - 1))),
            std::string::npos);
  // Cancel gives false.
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheChoixMatchPoule>(
      [&] { r = choisir_match_poule("Piste 3", poules_[0], 1); },
      [&](DialogueFicheQt& d, TFicheChoixMatchPoule& f) {
        // A bout is chosen first, so the refusal comes from the cancel button and not from an
        // empty choice. r still holds true from the first window, so the second call must write
        // the false.
        choisir(d, f.ComboNoMatch, 2);
        essai::cliquer_bouton(d, f.Button2);
      }));
  EXPECT_FALSE(r.accepte);
}

TEST_F(ChoixMatchPouleEcran, TheFreeFormChoosesThePoolFirst) {
  BoutChoisi r;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheChoixMatchPoule>(
      [&] { r = choisir_match_poule_libre("Piste 1", 1); },
      [&](DialogueFicheQt& d, TFicheChoixMatchPoule& f) {
        EXPECT_TRUE(f.ComboPoule.visible());
        ASSERT_EQ(f.ComboPoule.elements().size(), 2u);
        EXPECT_EQ(f.ComboPoule.elements()[1], message("poule_no", IntToEnt(2)));
        EXPECT_EQ(f.ComboPoule.indice(), 0);
        choisir(d, f.ComboPoule, 1);
        ASSERT_EQ(f.ComboNoMatch.elements().size(), 15u);
        // Only pool 2 has names containing "T2", so this shows that the bout list followed the
        // pool chosen.
        EXPECT_NE(f.ComboNoMatch.elements()[0].find("T2"), std::string::npos);
        choisir(d, f.ComboNoMatch, 14);
        essai::cliquer_bouton(d, f.Button1);
      }));
  ASSERT_TRUE(r.accepte);
  EXPECT_EQ(r.poule, 2);
  EXPECT_EQ(r.numero, 15);
  EXPECT_EQ(numero_match_poule(poules_[1], r.place1, r.place2), 15);
}

}  // namespace
}  // namespace valdore
