// Sorting the rows of a table window: only rows whose entity changed are rewritten, the
// selected entity stays selected, the order buttons and menu pick the order, and the order
// menu shows the items of the class.
#include "entities/entity_fixture.h"
#include "entities/sorting.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "platform/menu.h"

namespace valdore {
namespace {

class TriTables : public essai::TablesEssai {
 protected:
  void TearDown() override {
    delete t_;
    essai::TablesEssai::TearDown();
  }
  TFicheEntites& fenetre(std::initializer_list<const char*> noms) {
    t_ = creer_fiche_table(StrToSym("tireur"), 0, 0);
    outils_tables() = OutilsTables{};  // rows stay in the order they are added
    for (const char* n : noms)
      ajouterEntite(t_, entite("tireur", std::string("[nom \"") + n + "\"]"), false);
    installer_tri_tables();
    return *t_;
  }
  std::string noms() {
    std::string s;
    for (int r = 1; r < t_->nb_lignes(); ++r)
      s += AloToTexte(get_prop(t_->entite(r), sym_nom())) + " ";
    return s;
  }
  TFicheEntites* t_ = nullptr;
};

TEST_F(TriTables, OnlyMovedRowsAreRewrittenAndTheSelectionFollows) {
  TFicheEntites& t = fenetre({"A", "D", "C", "B", "E"});
  vue_table(t).StringGrid1.selectionner(0, 2);  // D
  EXPECT_TRUE(a_trier(t));
  EXPECT_EQ(trier_table(t), 2);  // rows 2 and 4 change places; A, C and E stay
  EXPECT_EQ(noms(), "A B C D E ");
  EXPECT_EQ(AloToTexte(get_prop(t.entite(vue_table(t).StringGrid1.ligne()), sym_nom())), "D");
  EXPECT_FALSE(a_trier(t));
  EXPECT_EQ(trier_table(t), 0);
  // The index of keys follows the moved rows.
  Alo* d = t.entite(4);
  EXPECT_EQ(t.ligne_index_cle(EntToInt(get_prop(d, sym_cle()))), 4);
}

TEST_F(TriTables, TheOrderButtonsAndTheMenuChooseTheOrder) {
  TFicheEntites& t = fenetre({"A", "B", "C"});
  put_prop(t.entite(1), IntToEnt(3), StrToSym("serie"));
  put_prop(t.entite(2), IntToEnt(1), StrToSym("serie"));
  put_prop(t.entite(3), IntToEnt(2), StrToSym("serie"));
  CommandesTable& c = *commandes_de(t);
  c.BtnOrdreNum.cliquer();
  EXPECT_EQ(noms(), "B C A ");
  EXPECT_EQ(t.cle_ordre, StrToSym("ordre_serie"));
  c.BtnOrdre.cliquer();
  EXPECT_EQ(c.PopupMenuOrdre.popups_demandes(), 1);
  EXPECT_TRUE(c.PopupMenuOrdre.trouver("parserie")->coche());
  EXPECT_FALSE(c.PopupMenuOrdre.trouver("alpha")->coche());
  c.PopupMenuOrdre.trouver("alpha")->cliquer();
  EXPECT_EQ(noms(), "A B C ");
  EXPECT_TRUE(c.PopupMenuOrdre.trouver("alpha")->coche());
  EXPECT_FALSE(c.PopupMenuOrdre.trouver("parserie")->coche());
}

TEST(MenuOrdre, TheItemsOfEachClass) {
  auto noms = [](const std::vector<ElementOrdre>& v) {
    std::string s;
    for (const ElementOrdre& e : v) s += e.cle + " ";
    return s;
  };
  EXPECT_EQ(noms(elements_menu_ordre("nation", false, false, "")), "ordre_alpha ");
  EXPECT_EQ(
      noms(elements_menu_ordre("tireur", false, false, "")),
      "ordre_alpha ordre_structure ordre_serie ordre_club ordre_ligue ordre_nation ordre_licence "
      "ordre_licence_fie ordre_ID ordre_status ordre_coach ordre_coach_card ordre_points ");
  // Coach orders: fencers of an individual event, teams of a team event.
  EXPECT_EQ(noms(elements_menu_ordre("tireur", false, true, "")).find("coach"), std::string::npos);
  EXPECT_NE(noms(elements_menu_ordre("equipe", false, true, "")).find("ordre_coach "),
            std::string::npos);
  // French federation: CID and region; the league item's caption follows the competition.
  const auto ffe = elements_menu_ordre("club", true, false, "etat");
  EXPECT_NE(noms(ffe).find("ordre_CID ordre_region"), std::string::npos);
  EXPECT_EQ(noms(ffe).find("ordre_club"), std::string::npos);
  for (const ElementOrdre& e : ffe) {
    if (e.cle == "ordre_ligue") EXPECT_EQ(e.legende, "ordre_departements");
  }
  for (const ElementOrdre& e : elements_menu_ordre("arbitre", false, false, "etat")) {
    if (e.cle == "ordre_ligue") EXPECT_EQ(e.legende, "ordre_etat");
  }
}

}  // namespace
}  // namespace valdore
