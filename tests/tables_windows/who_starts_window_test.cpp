// The who-starts dialog of the tables as a person uses it: opened through the model's seam
// the way the tables window opens it, shown modally and driven by real clicks on its check
// boxes and buttons: the rows of the tables (ready, not ready, already decided), a table
// ticked, OK with its questions, the choice stored; Cancel; a picture of the dialog.
#include "competition/current_competition.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/general_matches.h"
#include "tables/table_fixture.h"
#include "tables/team_matches.h"
#include "tables/windows/who_starts_window.h"
#include "tables_windows/on_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace valdore {
namespace {

class QuiCommenceEcran : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_fenetre_qui_commence();
    vider_matchs_gen();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    put_prop(competition_, sym("mixte"), sym("sexe"));
    for (int k = 0; k < 8; ++k)
      equipes_.push_back(garder(StrToAlo("{[nom \"EQ" + std::to_string(k + 1) + "\"] [cle " +
                                         std::to_string(101 + k) + "]}")));
    for (const char* l : {"a", "b", "c"}) serie(l, 4, 4, "((classement_initial 1 4))");
    initialisation_donnees_tableaux("essai");
    int e = 0;
    for (const char* n : {"a4", "b4", "c4"}) {
      Alo* t = get_tableau(sym(n));
      tableaux_.push_back(t);
      put_prop(description(n), StrToChaine(std::string("tableau ") + n), sym("nom_etendu"));
      put_prop(t, sym("en_cours"), sym("etat"));
      for (int m = 1; m <= 2; ++m) {
        Alo* l = liste_match(match_no(t, m));
        poser(l, M_TIREUR1, equipes_[static_cast<size_t>(e++ % 8)]);
        poser(l, M_TIREUR2, equipes_[static_cast<size_t>(e++ % 8)]);
      }
    }
    poser(liste_match(match_no(tableaux_[1], 2)), M_TIREUR2, nullptr);  // b4 not ready
    put_prop(tableaux_[2], sym("masculin"), sym("d_abord"));            // c4 decided
  }
  void TearDown() override {
    vider_matchs_gen();
    TableauxEssai::TearDown();
  }
  // Opens the dialog as the tables window does and acts on it once it is on screen.
  bool ouvrir(const std::function<void(DialogueFicheQt&, TFicheQuiCommence&)>& actions) {
    return essai::sur_ecran([] { montrer_qui_commence(); },
                            [&](DialogueFicheQt& d) { actions(d, fiche_qui_commence()); });
  }
  static void cliquer(DialogueFicheQt& d, const Controle& c) { essai::cliquer_controle(d, c); }

  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  std::vector<Alo*> equipes_, tableaux_;
};

TEST_F(QuiCommenceEcran, TheOperatorTicksTablesAndDrawsWhoStarts) {
  // Not ready b4 confirmed, the same draw for both, drawn; no low-ranks draw.
  port_.reponses = {true, true, false, false};
  port_.choix_faits = {1};
  ASSERT_TRUE(ouvrir([&](DialogueFicheQt& d, TFicheQuiCommence& f) {
    EXPECT_EQ(f.Label1.legende(), texte("deter_qui_commence"));
    EXPECT_EQ(f.btnOK.legende(), texte("ok"));
    ASSERT_EQ(f.cases.size(), 2u);
    ASSERT_EQ(f.etiquettes.size(), 1u);
    EXPECT_EQ(f.cases[0]->legende(), "Tableau a4 (" + texte("pret") + ")");
    EXPECT_TRUE(f.cases[0]->coche());
    EXPECT_EQ(f.cases[1]->legende(), "Tableau b4");
    EXPECT_FALSE(f.cases[1]->coche());
    EXPECT_EQ(f.etiquettes[0]->legende(), "Tableau c4 (" + texte("deja_fait") + ")");
    EXPECT_EQ(f.cases[0]->haut(), 50);
    EXPECT_EQ(f.cases[1]->haut(), 70);
    EXPECT_EQ(f.etiquettes[0]->gauche(), 25);
    EXPECT_EQ(f.btnOK.haut(), 90 + 30);
    auto* b = qobject_cast<QCheckBox*>(d.widget_de(*f.cases[1]));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isChecked());
    cliquer(d, *f.cases[1]);
    EXPECT_TRUE(f.cases[1]->coche());
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(essai::capturer(d, "who_starts_dialog").empty());
    cliquer(d, f.btnOK);
    EXPECT_FALSE(d.isVisible());
  }));
  Alo* d = get_prop(tableaux_[0], sym("d_abord"));
  EXPECT_TRUE(d == sym("feminin") || d == sym("masculin"));
  EXPECT_EQ(get_prop(tableaux_[1], sym("d_abord")), d);
  EXPECT_EQ(get_prop(tableaux_[2], sym("d_abord")), sym("masculin"));
  EXPECT_TRUE(fiche_qui_commence().cases.empty());  // freed on closing
}

TEST_F(QuiCommenceEcran, CancelDoesNothing) {
  ASSERT_TRUE(ouvrir([&](DialogueFicheQt& d, TFicheQuiCommence& f) { cliquer(d, f.btnAnnuler); }));
  EXPECT_EQ(get_prop(tableaux_[0], sym("d_abord")), nullptr);
  EXPECT_TRUE(port_.montres.empty());
}

}  // namespace
}  // namespace valdore
