// The simulated filling of a mixed-weapons team table: each match gets the line-ups that the
// table's who starts decides before it is won; a table whose who starts is not decided is
// not filled.
#include "lang/symbol_lookup.h"
#include "support/service_guard.h"
#include "tables/table_fixture.h"
#include "tables/table_model.h"
#include "tables/table_redo.h"
#include "tables/table_store.h"

namespace valdore {
namespace {

class RemplissageArmesMixtes : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    put_prop(competition_, sym("mixte"), sym("sexe"));
    put_prop(competition_, sym("mixte"), sym("arme"));
    t_ = tireurs(8);
    const char* sexes[4] = {"masculin", "masculin", "feminin", "feminin"};
    const char* categories[4] = {"A", "B", "A", "B"};
    for (int e = 0; e < 2; ++e) {
      equipes_[e] = garder(StrToAlo(std::string("{[nom \"") + (e == 0 ? "FRANCE" : "ITALIE") +
                                    "\"] [cle " + std::to_string(201 + e) + "]}"));
      for (int k = 0; k < 4; ++k) {
        Alo* t = t_[static_cast<size_t>(4 * e + k)];
        put_prop(t, equipes_[e], sym("equipe"));
        put_prop(t, sym(sexes[k]), sym("sexe"));
        put_prop(t, StrToChaine(categories[k]), sym("handicat"));
        put_prop(t, sym("present"), sym("presence"));
      }
    }
    serie("a", 2, 2, "((classement_initial 1 2))");
    initialisation_donnees_tableaux("essai");
    a2_ = get_tableau(sym("a2"));
    Alo* l = liste_match(match_no(a2_, 1));
    poser(l, M_TIREUR1, equipes_[0]);
    poser(l, M_TIREUR2, equipes_[1]);
  }
  essai::GardeServices garde_;
  std::vector<Alo*> t_;
  Alo* equipes_[2] = {nullptr, nullptr};
  Alo* a2_ = nullptr;
};

TEST_F(RemplissageArmesMixtes, TheLineUpsOfWhoStartsComeBeforeTheWin) {
  // Who starts not decided (and no dialog to ask it): nothing is filled.
  EXPECT_FALSE(remplir_tableau_simule(sym("a2")));
  EXPECT_EQ(nieme(liste_match(match_no(a2_, 1)), M_VAINQUEUR), nullptr);
  // Girls of category A first: each team's four fencers in that order, then the win.
  put_prop(a2_, sym_feminin(), sym("d_abord"));
  put_prop(a2_, StrToChaine("A"), sym("cat_d_abord"));
  ASSERT_TRUE(remplir_tableau_simule(sym("a2")));
  Alo* m = match_no(a2_, 1);
  Alo* tireurs = get_prop(m, sym("tireur"));
  ASSERT_EQ(longueur(tireurs), 2);
  EXPECT_EQ(nieme(nieme(tireurs, 0), 0), t_[2]);  // the woman of category A
  EXPECT_EQ(nieme(nieme(tireurs, 1), 3), t_[5]);  // the man of category B
  EXPECT_EQ(nieme(liste_match(m), M_VAINQUEUR), equipes_[0]);
}

}  // namespace
}  // namespace valdore
