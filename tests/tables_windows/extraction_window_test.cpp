// The extraction dialog as a person uses it: opened by the File menu's command through its
// seam, shown modally and driven by real keys and clicks: the ranks typed, the categories
// and sexes panel shown by clearing "all" (competitors of no known category then stay out),
// Extract showing the kept fencers renumbered, Save writing the base (checked by xmllint)
// and closing; Save disabled while nobody is kept; a picture of the dialog.
#include "base/text_helpers.h"
#include "lang/dates.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/extraction.h"
#include "tables/table_fixture.h"
#include "tables/windows/extraction_window.h"
#include "tables_windows/on_screen.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

namespace valdore {
namespace {

// The Qt dialogs with the save dialog answered by the test.
class DialoguesEnregistrement : public DialoguesQt {
 public:
  std::string chemin;
  int demandes = 0;
  std::optional<std::string> fichier(const DemandeFichier&) override {
    ++demandes;
    return chemin;
  }
};

class ExtractionEcran : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_fenetre_extraction();
    put_prop(competition_, garder(nouvelle_date(27, 12, 2026)), sym("date"));
    put_prop(formule_courante(), sym("termine"), sym("etat"));
    t_ = tireurs(6);
    put_prop(t_[2], sym_feminin(), sym_sexe());
    Alo* l = nullptr;
    for (int i = 5; i >= 0; --i)
      l = cons(liste3(sym("e"), IntToEnt(i + 1), t_[static_cast<size_t>(i)]), l);
    stocker_classement("clas_gene", 1, l);
    dialogues_.chemin = dossier_ / "base.xml";
  }
  void TearDown() override { CompetitionEssai::TearDown(); }
  bool ouvrir(const std::function<void(DialogueFicheQt&, TFicheExtraire&)>& actions) {
    return essai::sur_ecran([] { Extraction1Click(); },
                            [&](DialogueFicheQt& d) { actions(d, fiche_extraire()); });
  }
  static void cliquer(DialogueFicheQt& d, const Controle& c) { essai::cliquer_controle(d, c); }
  static void taper(DialogueFicheQt& d, const Controle& champ, const char* texte) {
    QWidget* w = d.widget_de(champ);
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QTest::keyClicks(w, texte);
  }

  essai::GardeServices garde_;
  DialoguesEnregistrement dialogues_;
  std::vector<Alo*> t_;
};

TEST_F(ExtractionEcran, TheOrganiserExtractsRanksTwoToFourRenumberedAndSavesThem) {
  ASSERT_TRUE(ouvrir([&](DialogueFicheQt& d, TFicheExtraire& f) {
    EXPECT_EQ(f.LabelEtat.legende(), majuscule_initiale(texte("compe_finie")));
    ASSERT_EQ(f.RadioGroup1.elements().size(), 1u);  // one ranked at the end: the general ranking
    EXPECT_EQ(f.RadioGroup1.indice(), 0);
    EXPECT_FALSE(f.BtnEnregistrer.actif());
    EXPECT_FALSE(f.Panel3.visible());
    EXPECT_EQ(f.EditAjouter->saisie(), "0");
    taper(d, *f.EditDeRang, "2");
    taper(d, *f.EditARang, "4");
    QTest::keyClick(d.widget_de(*f.EditAjouter), Qt::Key_Backspace);
    taper(d, *f.EditAjouter, "100");
    cliquer(d, f.CheckBoxTous);
    EXPECT_TRUE(f.Panel3.visible());
    cliquer(d, f.CheckFemme);
    cliquer(d, f.BtnExtraire);
    // The generated fencers have no category: with the panel in use only the boxes decide,
    // so every category is let through by making the choice "all" again.
    EXPECT_TRUE(f.resultat().empty());
    EXPECT_FALSE(f.BtnEnregistrer.actif());
    cliquer(d, f.CheckBoxTous);
    EXPECT_FALSE(f.Panel3.visible());
    cliquer(d, f.BtnExtraire);
    ASSERT_EQ(f.resultat().size(), 3u);
    EXPECT_NE(f.Memo1.texte().find("102)  T002"), std::string::npos) << f.Memo1.texte();
    EXPECT_NE(f.Memo1.texte().find("104)  T004"), std::string::npos);
    EXPECT_TRUE(f.BtnEnregistrer.actif());
    EXPECT_FALSE(essai::capturer(d, "extraction_dialog").empty());
    cliquer(d, f.BtnEnregistrer);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(dialogues_.demandes, 1);
  EXPECT_EQ(std::system(("xmllint --noout '" + dialogues_.chemin + "' 2>/dev/null").c_str()), 0);
}

TEST_F(ExtractionEcran, NobodyKeptLeavesSaveDisabled) {
  ASSERT_TRUE(ouvrir([&](DialogueFicheQt& d, TFicheExtraire& f) {
    taper(d, *f.EditDeRang, "50");
    cliquer(d, f.BtnExtraire);
    EXPECT_TRUE(f.resultat().empty());
    EXPECT_NE(f.Memo1.texte().find("---  "), std::string::npos);
    EXPECT_FALSE(f.BtnEnregistrer.actif());
    d.close();
  }));
  EXPECT_EQ(dialogues_.demandes, 0);
}

}  // namespace
}  // namespace valdore
