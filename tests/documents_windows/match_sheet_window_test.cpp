// The match-sheet selection as a person uses it, from the tables window's Doc menu: the table
// in progress offered, the kinds of bouts, a range typed in lower case and checked as it is
// typed (a reversed range refused), two ranges added together without repeats, the order and
// its page breaks, and the chosen bouts written into the match-sheet model; a model whose
// page-break choice is out of range opens on "page full".
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/match_sheet_choice.h"
#include "documents/windows/match_sheet_window.h"
#include "documents_windows/tables_doc_menu.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "platform/qt/qt_dialogs.h"
#include "pools/pool_documents.h"
#include "support/document_stand_ins.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/constitution.h"
#include "tables/match_codes.h"
#include "tables/table_fixture.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/windows/tables_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace valdore {
namespace {

// The documents layer kept as models handed over; the match-sheet selection is the dialog.
class DocumentsFeuilles : public essai::DocumentsRecus {
 public:
  bool choisir_feuilles_match(Alo* m) override {
    return fiche_choix_feuilles_matchs().choisir_feuilles(m);
  }
};

void cliquer(DialogueFicheQt& d, const Controle& c) { essai::cliquer_bouton_ou_case(d, c); }
using essai::choisir_radio;

class FeuillesMatchsEssai : public essai::DocumentsTableauxEssai {
 protected:
  void SetUp() override {
    DocumentsTableauxEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_services_documents(&docs_);
    installer_fenetre_tableaux();
    fixer_competition_ouverte(true);
    table_de_64();
  }
  void TearDown() override {
    fenetre_tableaux().raz_affichage();
    fenetre_tableaux().cacher();
    installer_services_documents(nullptr);
    installer_dialogues(nullptr);
    fixer_competition_ouverte(false);
    setqq(sym("feuille_match"), nullptr);
    DocumentsTableauxEssai::TearDown();
  }
  // The tables window's Doc menu, its match-sheet item; `actions` run on the dialog.
  bool par_menu(const std::function<void(DialogueFicheQt&, TFicheChoixFeuillesMatchs&)>& actions) {
    FenetreQt fen(fenetre_tableaux());
    QAction* item = action(menu_doc(fen), texte_maj("feuilles_ma") + "...");
    EXPECT_NE(item, nullptr);
    if (!item) return false;
    const bool montre =
        essai::agir_sur_fenetre<TFicheChoixFeuillesMatchs>([&] { item->trigger(); }, actions);
    fermer_menus();
    return montre;
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_;
  DocumentsFeuilles docs_;
};

TEST_F(FeuillesMatchsEssai, TwoRangesAddedGiveTheirDistinctBoutsInTheChosenOrder) {
  std::vector<std::string> attendus;
  ASSERT_TRUE(par_menu([&](DialogueFicheQt& d, TFicheChoixFeuillesMatchs& f) {
    ASSERT_EQ(f.tableaux, (std::vector<Alo*>{sym("a64")}));
    EXPECT_TRUE(f.RadioEnCours.coche());
    // The bouts waiting for their sheet first.
    ASSERT_FALSE(matchs_a_imprimer_tableau(sym("a64")).empty());
    EXPECT_EQ(f.RadioGroupSorte.indice(), 0);
    EXPECT_EQ(f.offerts, matchs_a_imprimer_tableau(sym("a64")));
    // All bouts but the byes' (32 - 14 with two fencers here).
    choisir_radio(d, f.RadioGroupSorte, 3);
    ASSERT_EQ(f.offerts.size(), 18u);
    ASSERT_EQ(f.Memo1.lignes().size(), 2u);
    EXPECT_EQ(f.EditDe.saisie(), majuscules(f.offerts.front()));
    EXPECT_EQ(f.EditA.saisie(), majuscules(f.offerts.back()));
    const std::vector<std::string> o = f.offerts;
    // A reversed range is refused as it is typed; lower case is accepted.
    essai::taper_champ(d, f.EditDe, o[5]);
    essai::taper_champ(d, f.EditA, o[2]);
    EXPECT_EQ(f.LabelNombre.legende(), texte("erreur"));
    EXPECT_EQ(f.LabelNombre.police().couleur, couleurs::rouge);
    essai::taper_champ(d, f.EditDe, o[2]);
    essai::taper_champ(d, f.EditA, o[5]);
    EXPECT_EQ(f.LabelNombre.legende(), "4 " + texte("matchs"));
    EXPECT_EQ(f.LabelNombre.police().couleur, couleurs::bleu);
    cliquer(d, f.BtnAjouter);
    essai::taper_champ(d, f.EditDe, o[4]);
    essai::taper_champ(d, f.EditA, o[7]);
    cliquer(d, f.BtnAjouter);
    EXPECT_EQ(f.cumul, std::vector<std::string>(o.begin() + 2, o.begin() + 8));
    EXPECT_EQ(f.LabelNbCumule.legende(), "6 " + texte("matchs"));
    EXPECT_FALSE(f.BtnOK.visible()) << "the cumulative OK replaces the single one";
    // By number: the page breaks when full.
    choisir_radio(d, f.RadioGroupOrdre, 0);
    EXPECT_EQ(f.RadioGroupSaut.indice(), 2);
    EXPECT_FALSE(essai::capturer(d, "match_sheet_choice").empty());
    attendus = f.cumul;
    cliquer(d, f.BtnOK2);
  }));
  ASSERT_EQ(docs_.ouverts, 1);
  Alo* m = docs_.dernier;
  EXPECT_EQ(get_prop(m, sym("type")), sym("match_sheets"));
  EXPECT_EQ(get_prop(m, sym("ordre")), sym("numero"));
  EXPECT_EQ(get_prop_entier(m, sym("critereSaut")), 2);
  std::vector<std::string> codes;
  for (Alo* c = get_prop(m, sym("les_entites_a_imp")); consp(c); c = cdr(c))
    codes.push_back(AloToTexte(car(c)));
  std::sort(attendus.begin(), attendus.end(), [](const std::string& a, const std::string& b) {
    return decode_code_match(a).numero < decode_code_match(b).numero;
  });
  EXPECT_EQ(codes, attendus);
}

TEST_F(FeuillesMatchsEssai, AnInvalidRangeOrCancelMakesNoSheets) {
  put_prop(modele_partage("feuille_match"), IntToEnt(5), sym("critereSaut"));
  ASSERT_TRUE(par_menu([&](DialogueFicheQt& d, TFicheChoixFeuillesMatchs& f) {
    EXPECT_EQ(f.RadioGroupSaut.indice(), 2) << "a choice beyond the last opens on page full";
    essai::taper_champ(d, f.EditA, "zz9");
    cliquer(d, f.BtnOK);
  }));
  EXPECT_EQ(docs_.ouverts, 0);
  ASSERT_TRUE(par_menu(
      [&](DialogueFicheQt& d, TFicheChoixFeuillesMatchs& f) { cliquer(d, f.BtnAnnuler); }));
  EXPECT_EQ(docs_.ouverts, 0);
}

TEST_F(FeuillesMatchsEssai, PagesBreakOnAChangeOfTheOrderCriterion) {
  Alo* t = get_tableau(sym("a64"));
  auto code = [](int n) { return minuscules(code_match(StrToSym("a64"), n)); };
  auto piste = [&](int n, const char* p) {
    put_prop(match_no(t, n), StrToChaine(p), sym("piste_no"));
  };
  piste(1, "2");
  piste(2, "3");
  piste(3, "3");
  put_prop(match_no(t, 4), StrToAlo("\"~10:00\""), sym("heure"));
  struct Cas {
    const char* critere;
    int un, deux;
    bool nouveau;
  } cas[] = {
      {"heure", 1, 2, true},    // no time on either: by piste, 2 then 3
      {"heure", 2, 3, false},   // no time, the same piste
      {"heure", 3, 4, true},    // only one has a time
      {"piste", 2, 3, false},   // the same piste
      {"piste", 5, 6, false},   // neither has a piste
      {"piste", 4, 5, false},   // neither has a piste (a time does not count)
      {"arbitre", 1, 2, true},  // no referee on either: by piste
      {"numero", 2, 3, true},   // every bout its page
  };
  for (const Cas& c : cas)
    EXPECT_EQ(change_de_groupe(c.critere, code(c.un), code(c.deux)), c.nouveau)
        << c.critere << " " << c.un;
  Alo* g = grouper_feuilles({code(1), code(2), code(3)}, "piste", 1);
  EXPECT_EQ(longueur(g), 2);
  EXPECT_EQ(longueur(car(g)), 1);
  liberer(g);
  g = grouper_feuilles({code(1), code(2), code(3)}, "piste", 0);
  EXPECT_EQ(longueur(g), 3);
  liberer(g);
}

}  // namespace
}  // namespace valdore
