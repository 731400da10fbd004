// The merge dialog of the hand merge: the two rows chosen through the entity search, the
// one kept chosen on the dialog, the merge refused for one row or the same row twice.
#include "entities/entity_merge.h"
#include "entities/merge_fixture.h"
#include "entities/windows/merge_dialog.h"
#include "entities/windows/table_view.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"

#include <QApplication>

namespace valdore {
namespace {

using essai::Fusion;

TEST_F(Fusion, HandMergeThroughTheDialog) {
  Alo* a = club("A", nord);
  Alo* b = club("B", sud);
  Alo* x = tireur("X", a);
  // The same row twice, then one row only: refused.
  TAgglo d;
  d.preparer(&t("club"));
  d.ligne1 = 1;
  d.ligne2 = 1;
  EXPECT_FALSE(d.accepter());
  d.ligne2 = 0;
  EXPECT_FALSE(d.accepter());

  // The user picks B then A and keeps the second (A).
  installer_recherche_entite([](TFicheEntites&, const std::string&) { return 2; });
  vue_table(t("club")).StringGrid1.selectionner(0, 1);
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& g = dynamic_cast<TAgglo&>(f);
    g.Button1.cliquer();  // B
    installer_recherche_entite([](TFicheEntites&, const std::string&) { return 1; });
    g.Button2.cliquer();  // A
    EXPECT_TRUE(g.RadioGroup1.visible());
    g.RadioGroup1.choisir_par_utilisateur(1);
    g.Button3.cliquer();
  }));
  installer_choix_agglomeration(choisir_agglomeration_fiche);
  agglomrer1Click(t("club"));
  installer_recherche_entite(nullptr);
  EXPECT_EQ(nb_entites(StrToSym("club")), 1);
  EXPECT_EQ(t("club").entite(1), a);
  EXPECT_EQ(get_prop(x, StrToSym("club1")), a);
  (void)b;
}

TEST_F(Fusion, TheMergeDialogOnScreen) {
  club("CERCLE D'ESCRIME DE LILLE", nord);
  club("CERCLE ESCRIME LILLE", nord);
  TAgglo d;
  vue_table(t("club")).StringGrid1.selectionner(0, 1);
  d.preparer(&t("club"));
  installer_recherche_entite([](TFicheEntites&, const std::string&) { return 2; });
  d.Button2Click();
  installer_recherche_entite(nullptr);
  FenetreQt fenetre(d);
  d.montrer();
  QApplication::processEvents();
  EXPECT_FALSE(essai::capturer(fenetre, "merge_dialog").empty());
}

}  // namespace
}  // namespace valdore
