// Row operations of a table window: the row scan of a deletion, deleting ranges and the
// absent ones, marking presence, the counts, and the row helpers.
#include "entities/entity_fixture.h"
#include "entities/entity_merge.h"
#include "entities/reserve.h"
#include "entities/row_operations.h"
#include "entities/windows/entity_windows.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

// The count given includes the header, so 11 stands for rows 1 to 10. The result lists the old
// numbers of the rows that stay, in their new order, and the function answers true for a row that
// may go.
TEST(PlanSuppression, KeptRowsStayInTheirOrder) {
  // Rows 3..5 of 10, row 4 refused: 8 rows left, row 4's entity now third.
  const auto r = plan_suppression(11, 3, 5, [](int l) { return l != 4; });
  EXPECT_EQ(r, (std::vector<int>{1, 2, 4, 6, 7, 8, 9, 10}));
  EXPECT_EQ(plan_suppression(11, 1, 10, [](int) { return false; }).size(), 10u);
  EXPECT_TRUE(plan_suppression(2, 1, 1, [](int) { return true; }).empty());
  // A table with just its header gives the empty range 1 to 0, and nothing is left to keep.
  EXPECT_TRUE(plan_suppression(1, 1, 0, [](int) { return true; }).empty());
}

// Works on a separate fencer table filled by remplir, with the real search dialogs installed so
// that commands open them as in use.
class OperationsLignes : public essai::TablesEssai {
 protected:
  // The searches of the tables through the search dialog, as start-up installs them.
  void SetUp() override {
    essai::TablesEssai::SetUp();
    installer_dialogues_tables();
  }
  void TearDown() override {
    // The table window was created by remplir and belongs to the fixture, so it is deleted here
    // before the base tear-down. The installed dialogs are then withdrawn.
    delete t_;
    installer_recherche_entite(nullptr);
    installer_recherche_reserve(nullptr);
    installer_selection_multiple(nullptr);
    essai::TablesEssai::TearDown();
  }
  // A fencer table window of n rows named R1 .. Rn, every second one absent.
  TFicheEntites& remplir(int n) {
    t_ = creer_fiche_table(StrToSym("tireur"), 0, 0);
    t_->detachee = true;
    // Names below 10 are padded, R01 to R09, so text order matches row order. Odd rows are present
    // and even rows absent: of 5 rows, 3 are present.
    for (int i = 1; i <= n; ++i)
      ajouterEntite(
          t_,
          entite("tireur", "[nom \"R" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                               "\"] [presence " + (i % 2 ? "present" : "absent") + "]"),
          false);
    return *t_;
  }
  std::vector<std::string> noms() {
    std::vector<std::string> v;
    // Starts at 1 because row 0 is the header and holds no entity.
    for (int r = 1; r < t_->nb_lignes(); ++r)
      v.push_back(AloToTexte(get_prop(t_->entite(r), sym_nom())));
    return v;
  }
  TFicheEntites* t_ = nullptr;
};

TEST_F(OperationsLignes, DeletingARangeKeepsTheRefusedRowsAndRecordsTheKeys) {
  TFicheEntites& t = remplir(10);
  // This mark makes row 4 refuse its deletion, in the middle of the selected range.
  put_prop(t.entite(4), sym_vrai(), StrToSym("bloque"));
  // The keys are read now, since the entities of rows 3 and 5 are gone after the deletion.
  const int32_t cle3 = EntToInt(get_prop(t.entite(3), sym_cle()));
  const int32_t cle5 = EntToInt(get_prop(t.entite(5), sym_cle()));
  vue_table(t).StringGrid1.fixer_selection({0, 3, 0, 5});
  // Answers are used in the order they are queued: first the yes to the question, then the OK to
  // the explanation.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  dialogues_.ajouter_reponse(repondre(resultats::ok));  // why row 4 stays
  BtnSupprClick(t);
  EXPECT_EQ(noms(),
            (std::vector<std::string>{"R01", "R02", "R04", "R06", "R07", "R08", "R09", "R10"}));
  // The keys of deleted entities are gathered on the symbol of their type, in row order. Row 4 was
  // kept, so its key is absent.
  Alo* cles = get_prop(StrToSym("tireur"), StrToSym("cles_supprimees"));
  ASSERT_EQ(longueur(cles), 2);
  EXPECT_EQ(EntToInt(nieme(cles, 0)), cle3);
  EXPECT_EQ(EntToInt(nieme(cles, 1)), cle5);
  // The selection ends on row 3, where the refused R04 now stands after R03 has gone.
  EXPECT_EQ(vue_table(t).StringGrid1.selection().bas, 3);
  EXPECT_FALSE(suppression_en_cours());
}

TEST_F(OperationsLignes, TheAbsentOnesGoAfterAQuestionWhoseDefaultIsNo) {
  TFicheEntites& t = remplir(6);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  supprimerlesabsents1Click(t);
  // Answering no changes nothing: six fencers and the header make 7.
  EXPECT_EQ(t.nb_lignes(), 7);
  // A result of 0 from rfind started at 0 means that the message begins with this text; what
  // follows it is left open.
  EXPECT_EQ(essai::message_dernier_dialogue().rfind(texte("suppressTousAbsents"), 0), 0u);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  supprimerlesabsents1Click(t);
  EXPECT_EQ(noms(), (std::vector<std::string>{"R01", "R03", "R05"}));
  // Everyone present: the question comes, nothing goes.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  supprimerlesabsents1Click(t);
  EXPECT_EQ(noms(), (std::vector<std::string>{"R01", "R03", "R05"}));
}

TEST_F(OperationsLignes, DeletingTheLastRowLeavesTheHeaderAndACountOfNone) {
  TFicheEntites& t = remplir(1);
  vue_table(t).StringGrid1.fixer_selection({0, 1, 0, 1});
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  BtnSupprClick(t);
  EXPECT_EQ(t.nb_lignes(), 1);
  // The stored number counts entities without the header, so it reaches 0 while nb_lignes() is
  // still 1.
  EXPECT_EQ(EntToInt(get_prop(StrToSym("tireur"), StrToSym("nombre"))), 0);
}

TEST_F(OperationsLignes, PresenceOnTheSelectionOrOnEveryRow) {
  TFicheEntites& t = remplir(4);
  vue_table(t).StringGrid1.fixer_selection({0, 2, 0, 3});
  prsent1Click(t);
  // Rows 1 and 3 were present from the start. Marking rows 2 and 3 adds only row 2, hence 3.
  EXPECT_EQ(nb_presents(t), 3);
  TousAbsents1Click(t);
  EXPECT_EQ(nb_presents(t), 0);
  // The table also keeps the count in a field of its own, which must follow the count made over
  // the rows.
  EXPECT_EQ(t.nb_presents, 0);
  // The default is written in the description of the presence field, not on the rows. The two menu
  // entries exclude each other, so ticking one unticks the other.
  prsentpardfaut(t, StrToSym("absent"));
  EXPECT_EQ(
      get_prop(description_champ(StrToSym("tireur"), StrToSym("presence")), StrToSym("defaut")),
      StrToSym("absent"));
  EXPECT_TRUE(commandes_de(t)->element("absentpardfaut1")->coche());
  EXPECT_FALSE(commandes_de(t)->element("prsentpardfaut1")->coche());
}

TEST_F(OperationsLignes, CountsOfTheTop32AndOfAContinent) {
  TFicheEntites& t = remplir(5);
  Alo* europe = entite("nation", "[nom \"FRA\"] [continent \"EUR\"]");
  Alo* sans = entite("nation", "[nom \"XXX\"]");
  const char* series[] = {"[serie 32]", "[serie 33]", "[serie 1]", "[serie 0]", ""};
  for (int r = 1; r <= 5; ++r) {
    Alo* e = t.entite(r);
    put_prop(e, StrToSym("present"), StrToSym("presence"));
    // A temporary record serves to turn the text into a value. The empty text yields a record
    // without serie, so row 5 ends up with none.
    Alo* v = StrToAlo(std::string("{") + series[r - 1] + "}");
    put_prop(e, get_prop(v, StrToSym("serie")), StrToSym("serie"));
    liberer(v);
    put_prop(e, r <= 2 ? europe : sans, StrToSym("nation1"));
  }
  // Done after the loop, which marks every row present. Row 3 would otherwise count with its serie
  // of 1.
  put_prop(t.entite(3), StrToSym("absent"), StrToSym("presence"));
  EXPECT_EQ(nb_dans_32_FIE(t), 1);  // 32 yes; 33, 0, none no; serie 1 is absent
  // Rows 1 and 2 have the nation with continent EUR; the nation of the others has no continent and
  // is not counted.
  EXPECT_EQ(nb_continent(t, "EUR"), 2);
  EXPECT_EQ(nb_continent(t, "ASI"), 0);
}

TEST_F(OperationsLignes, RowHelpers) {
  TFicheEntites& t = remplir(3);
  // A row number out of range is brought back to the nearest entity row: -4 gives 1 and never the
  // header, 99 gives 3.
  selectionner_ligne(t, -4);
  EXPECT_EQ(vue_table(t).StringGrid1.ligne(), 1);
  selectionner_ligne(t, 99);
  EXPECT_EQ(vue_table(t).StringGrid1.ligne(), 3);
  EXPECT_EQ(indice_entite(t, t.entite(2)), 2);
  // Null gives 0, the header's number, so 0 can be read as not found.
  EXPECT_EQ(indice_entite(t, nullptr), 0);
  // Surrounding blanks and case are ignored here. The exact search on the next line ignores case
  // too.
  EXPECT_EQ(dejaCeNom(t, "  r02 "), t.entite(2));
  EXPECT_EQ(entite_par_nom_exact(t, "r03"), t.entite(3));
  EXPECT_EQ(nb_lignes_champ_rempli(t, StrToSym("nom")), 3);
  put_prop(t.entite(1), IntToEnt(40), StrToSym("serie"));
  put_prop(t.entite(2), IntToEnt(4), StrToSym("serie"));
  // The limit itself is allowed: 40 is beyond 32 and is erased, 4 stays.
  effacer_champ_au_dela(t, StrToSym("serie"), 32);
  EXPECT_EQ(get_prop(t.entite(1), StrToSym("serie")), nullptr);
  EXPECT_EQ(EntToInt(get_prop(t.entite(2), StrToSym("serie"))), 4);
}

TEST_F(OperationsLignes, TheCheckInLoopEndsOnTheFirstClosedDialog) {
  TFicheEntites& t = remplir(3);
  // The desk marks two fencers present, then is closed.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TchercheEnt&>(f);
    d.Edit1.taper_texte("r02");
    d.BtnPresent.cliquer();
    // The field is emptied so that the second search does not continue the first text.
    d.Edit1.fixer_saisie("");
    d.Edit1.taper_texte("r04");
    d.ButtonAnnuler.cliquer();
  }));
  pointage2Click(t);
  // Closing the dialog must end the loop. One answer was queued and one was used.
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  EXPECT_EQ(get_prop(t.entite(2), StrToSym("presence")), StrToSym("present"));
  // Rows 1 and 3 were present already and r02 makes 3. Typing r04 adds nobody, as no row has that
  // name and BtnPresent is not pressed again.
  EXPECT_EQ(nb_presents(t), 3);
  EXPECT_NE(commandes_de(t)->StatusPanel1.legende().find('3'), std::string::npos);
}

}  // namespace
}  // namespace valdore
