// The option dialogs of the table documents as a person uses them: the bracket options
// reached from the tables window's item (the table lists, the last table proposed, the
// referees rule, the losers' bracket on the left, OK and the model's keys, cancel), and the
// choice of the ongoing team matches (the range typed kept within the table); pictures.
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "services/document_services.h"
#include "support/document_stand_ins.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/constitution.h"
#include "tables/table_documents.h"
#include "tables/table_fixture.h"
#include "tables/windows/table_document_options.h"
#include "tables_windows/on_screen.h"

#include <QComboBox>
#include <QLineEdit>

namespace valdore {
namespace {

// Runs two option dialogs as real Qt windows over a table of 64 and checks the document model each
// hands on. The fixture constitutes the table and installs docs_ as the document service, so
// accepting a dialog ends in a counter and a last model that the tests read. In each test a first
// callback launches the menu command and a second works the widgets while the dialog is open. The
// dialog services must be installed before a command runs, and the tables constituted before the
// lists can offer them.
class OptionsDocumentsTableaux : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_dialogues_documents_tableaux_fenetres();
    installer_services_documents(&docs_);
    // Ranks 1 to 64 all qualify, so the 40 fencers all enter and 64 - 40 = 24 places stay empty.
    t_ = tireurs(40, {"Lyon", "Nice", "Metz"});
    serie("a", 64, 2, "((classement_initial 1 64))");
    groupes("a", 64);
    classement_poules(t_);
    // A fatal failure here makes the test framework skip the test body, so no dialog opens without
    // tables.
    ASSERT_TRUE(constituer());
  }
  void TearDown() override {
    // These symbols are global and outlive the fixture; a value left in them would carry one
    // test's choices into the next.
    for (const char* m : {"modele_tableau", "rencontre"}) setqq(sym(m), nullptr);
    CompetitionEssai::TearDown();
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  essai::DocumentsRecus docs_;
  std::vector<Alo*> t_;
};

TEST_F(OptionsDocumentsTableaux, TheBracketOptionsProposeTheRunAndWriteTheModel) {
  ASSERT_TRUE(essai::agir_sur_fenetre<TChoixTableauFiche>(
      [&] { EXPECT_TRUE(commande_document_tableaux("MenuTableauADefinir")); },
      [&](DialogueFicheQt& d, TChoixTableauFiche& f) {
        // The names are indexed by the combo's position, so an empty list has to stop the test
        // before the lookup.
        ASSERT_FALSE(f.noms_tableaux.empty());
        EXPECT_EQ(AloToStr(f.noms_tableaux[f.ComboTableau.indice()]), "a64");
        // The table of 64 proposes its second table (32) first; a user's new choice the third.
        ASSERT_GE(f.ComboTabFinal.indice(), 0);
        EXPECT_EQ(AloToStr(f.noms_fin[f.ComboTabFinal.indice()]), "a32");
        essai::choisir_element(d, f.ComboTableau, 0);
        EXPECT_EQ(AloToStr(f.noms_fin[f.ComboTabFinal.indice()]), "a16");
        EXPECT_TRUE(f.PanelJusqua.visible());
        essai::cliquer_controle(d, f.CheckBoxArbitres);
        EXPECT_FALSE(f.PanelJusqua.visible()) << "with the referees, one table alone";
        EXPECT_FALSE(f.PanelPlus.visible());
        // The second click unticks the referees again, so that OK writes the range a64 to a16.
        essai::cliquer_controle(d, f.CheckBoxArbitres);
        essai::cliquer_controle(d, f.CheckBoxPistesToutes);
        EXPECT_FALSE(f.CheckBoxPistes.coche()) << "the two pistes boxes exclude each other";
        EXPECT_FALSE(essai::capturer(d, "table_document_options").empty());
        essai::cliquer_bouton(d, f.Button1);
      }));
  ASSERT_EQ(docs_.ouverts, 1);
  Alo* m = docs_.dernier;
  EXPECT_EQ(get_prop(m, sym("type")), sym("tableau"));
  EXPECT_EQ(AloToStr(get_prop(m, sym("de"))), "a64");
  EXPECT_EQ(AloToStr(get_prop(m, sym("a"))), "a16");
  EXPECT_EQ(get_prop_entier(m, sym("piste")), 2);
  EXPECT_EQ(get_prop_entier(m, sym("NombreMatches")), 1024)
      << "a print without a zone: the whole table";
  EXPECT_EQ(get_prop_entier(m, sym("NumeroPage")), 1);
  // From a64 down to a16 there are three tables: a64, a32 and a16.
  EXPECT_EQ(longueur(get_prop(m, sym("lesNomstableaux1"))), 3);
  EXPECT_EQ(get_prop(m, sym("champs")), sym("champs_info_tab"));
  // Cancel writes nothing and makes no document.
  ASSERT_TRUE(essai::agir_sur_fenetre<TChoixTableauFiche>(
      [&] { commande_document_tableaux("MenuTableauADefinir"); },
      [&](DialogueFicheQt& d, TChoixTableauFiche& f) {
        // The box is ticked so that Cancel has a change to discard; otherwise the check on
        // "arbitre" below would prove nothing.
        essai::cliquer_controle(d, f.CheckBoxArbitres);
        essai::cliquer_bouton(d, f.Button2);
      }));
  // The counter runs on from the first dialog, so 1 means that Cancel added no document.
  EXPECT_EQ(docs_.ouverts, 1);
  EXPECT_EQ(get_prop(val_symbole(sym("modele_tableau")), sym("arbitre")), nullptr);
}

TEST_F(OptionsDocumentsTableaux, TheOngoingTeamMatchesRangeTypedIsKeptWithinTheTable) {
  ASSERT_TRUE(essai::agir_sur_fenetre<TChoixMatchEquipeFiche>(
      [&] { EXPECT_TRUE(commande_document_tableaux("Rencontreencours1")); },
      [&](DialogueFicheQt& d, TChoixMatchEquipeFiche& f) {
        ASSERT_FALSE(f.noms_tableaux.empty());
        // A table of 64 has 64 / 2 = 32 matches, hence the full range as the starting text.
        EXPECT_EQ(f.EditNumMatchs.saisie(), "1-32");
        // Only the upper bound is out of range: 30 is kept and 99999999 comes down to 32.
        essai::taper_champ(d, f.EditNumMatchs, "30-99999999");
        EXPECT_FALSE(essai::capturer(d, "team_match_choice").empty());
        essai::cliquer_bouton(d, f.ButtonOK);
      }));
  ASSERT_EQ(docs_.ouverts, 1);
  Alo* m = docs_.dernier;
  EXPECT_EQ(get_prop(m, sym("type")), sym("team_sheets"));
  EXPECT_EQ(get_prop_entier(m, sym("de")), 30);
  EXPECT_EQ(get_prop_entier(m, sym("a")), 32);
  // Both ends count: matches 30, 31 and 32.
  EXPECT_EQ(longueur(get_prop(m, sym("les_entites_a_imp"))), 3);
}

}  // namespace
}  // namespace valdore
