// The tables' answers to the pistes: the day summary, the next match of a piste over the
// tables of the current day (a table of the fourth day included), the matches in progress,
// the reply for a piste without match, the tables of a day and who can reach a slot.
#include "lang/lists.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "tables/constitution.h"
#include "tables/piste_queries.h"
#include "tables/propagation.h"
#include "tables/table_fixture.h"

namespace valdore {
namespace {

class RequetesPistes : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    t_ = tireurs(16, {"Lyon", "Nice"});
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    classement_poules(t_);
    ASSERT_TRUE(constituer());
    a16_ = get_tableau(StrToSym("a16"));
  }
  // Match n of the table on the piste at the hour (nil: none).
  static void planifier(Alo* t, int n, const char* piste, const char* heure) {
    put_prop(match_no(t, n), StrToChaine(piste), StrToSym("piste_no"));
    put_prop(match_no(t, n), heure ? StrToAlo(std::string("\"~") + heure + "\"") : nullptr,
             StrToSym("heure"));
  }
  std::vector<Alo*> t_;
  Alo* a16_ = nullptr;
};

TEST_F(RequetesPistes, WithoutHoursNoMatchIsProposed) {
  planifier(a16_, 1, "3", nullptr);
  Alo* nom = nullptr;
  Alo* match = nullptr;
  bool utilisee = true;
  int numero = 7;
  EXPECT_FALSE(prochain_match_piste("3", nom, match, utilisee, numero));
  EXPECT_EQ(calculer_jour_courant().jour_courant, 100);
  EXPECT_FALSE(utilisee);
  EXPECT_EQ(numero, 0);
  EXPECT_EQ(calculer_jour_courant().tables_sans_heure_par_jour[0],
            nom_phase_tableau(StrToSym("a16")));
  std::string fin = texte("no_tableau_this_piste");
  if (!fin.empty() && fin.back() == '.') fin.pop_back();
  EXPECT_EQ(texte_match_suivant_piste("3", utilisee),
            "|voicimatchsuivanttableau|3|||" + fin + " (3)|");
  std::string fin2 = texte("no_match_this_piste");
  if (!fin2.empty() && fin2.back() == '.') fin2.pop_back();
  EXPECT_EQ(texte_match_suivant_piste("3", true),
            "|voicimatchsuivanttableau|3|||" + fin2 + " (3)|");
}

TEST_F(RequetesPistes, TheEarliestMatchOfThePisteComesFirstAndEqualHoursKeepTheFirst) {
  planifier(a16_, 2, " Piste 3 ", "10:20");
  planifier(a16_, 5, "piste 3", "10:00");
  planifier(a16_, 6, "PISTE 3", "10:00");
  planifier(a16_, 7, "piste 4", "09:00");
  Alo* nom = nullptr;
  Alo* match = nullptr;
  bool utilisee = false;
  int numero = 0;
  ASSERT_TRUE(prochain_match_piste("Piste 3", nom, match, utilisee, numero));
  EXPECT_EQ(numero, 5);
  EXPECT_EQ(match, match_no(a16_, 5));
  EXPECT_TRUE(utilisee);
  EXPECT_EQ(calculer_jour_courant().jour_courant, 0);
  // In progress on the piste: the three matches, numbered and named.
  Alo* en_cours = matchs_en_cours_piste("piste 3");
  EXPECT_EQ(longueur(en_cours), 3);
  EXPECT_EQ(get_prop_entier(car(en_cours), StrToSym("numero")), 2);
  EXPECT_EQ(get_prop(car(en_cours), StrToSym("nomtab")), StrToSym("a16"));
  liberer(en_cours);
  // Match 5 fenced: match 6.
  resultat(a16_, 5, 0);
  ASSERT_TRUE(prochain_match_piste("piste 3", nom, match, utilisee, numero));
  EXPECT_EQ(numero, 6);
  EXPECT_EQ(heure_debut_tableau(StrToSym("a16")), get_prop(match_no(a16_, 7), StrToSym("heure")));
  EXPECT_EQ(heure_debut_tableau(nullptr), nullptr);
}

// A table of the fourth day is offered to the pistes on that day (its day was counted as the
// third, which it never equals).
TEST_F(RequetesPistes, ATableOfTheFourthDayIsOfferedOnItsDay) {
  put_prop(a16_, IntToEnt(4), StrToSym("jour"));
  planifier(a16_, 3, "3", "09:00");
  planifier(a16_, 4, "3", nullptr);
  Alo* nom = nullptr;
  Alo* match = nullptr;
  bool utilisee = false;
  int numero = 0;
  ASSERT_TRUE(prochain_match_piste("3", nom, match, utilisee, numero));
  EXPECT_EQ(numero, 3);
  const JourTableaux& j = calculer_jour_courant();
  EXPECT_EQ(j.jour_courant, 4);
  EXPECT_EQ(j.dernier_jour, 4);
  // The texts of tables without hours put it with the third day.
  EXPECT_EQ(j.tables_sans_heure_par_jour[2], nom_phase_tableau(StrToSym("a16")));
  EXPECT_EQ(tableaux_par_jour(false, false, 4, get_prop(match_no(a16_, 3), StrToSym("heure"))),
            std::vector<Alo*>{StrToSym("a16")});
  EXPECT_TRUE(
      tableaux_par_jour(false, false, 2, get_prop(match_no(a16_, 3), StrToSym("heure"))).empty());
}

TEST_F(RequetesPistes, AMatchWithAByeOrAnEmptyPlaceIsNeverInProgress) {
  Alo* l = liste_match(match_no(a16_, 1));
  Alo* a8 = get_tableau(StrToSym("a8"));
  EXPECT_TRUE(match_a_tirer(liste_match(match_no(a8, 1))));  // empty places count
  poser(l, M_TIREUR2, sym_nobody());
  poser(l, M_VAINQUEUR, nullptr);
  EXPECT_FALSE(match_a_tirer(l));
  planifier(a8, 1, "3", "11:00");
  Alo* en_cours = matchs_en_cours_piste("3");
  EXPECT_EQ(en_cours, nullptr);
}

TEST_F(RequetesPistes, TheTablesOfferedAndWhoCanReachASlot) {
  // From the first table in progress: it and the two after it.
  EXPECT_EQ(tableaux_par_jour(false, false, -1, nullptr),
            (std::vector<Alo*>{StrToSym("a16"), StrToSym("a8"), StrToSym("a4")}));
  EXPECT_EQ(tableau_precedent(StrToSym("a8")), StrToSym("a16"));
  EXPECT_EQ(tableau_precedent(StrToSym("a16")), nullptr);
  // Slot 0 of A8's first match waits for A16's first match: both its competitors' clubs.
  Alo* clubs = tireurs_possibles(StrToSym("a8"), StrToSym("club1"), 0, 0);
  Alo* l = liste_match(match_no(a16_, 1));
  EXPECT_EQ(
      longueur(clubs),
      get_prop(nieme(l, 0), StrToSym("club1")) == get_prop(nieme(l, 1), StrToSym("club1")) ? 1 : 2);
  liberer(clubs);
  Alo* aff = tireurs_possibles(StrToSym("a16"), nullptr, 0, 0);
  EXPECT_EQ(longueur(aff), 1);
  EXPECT_EQ(longueur(car(aff)), 3);
  liberer(aff);
}

}  // namespace
}  // namespace valdore
