// The detailed entry of a team match: the substitutes' markers in the relay strings, the
// substitution dialogs' checks (with the rules of fencing in official-rules mode), the row
// names, and what closing stores.
#include "lang/symbol_lookup.h"
#include "tables/general_matches.h"
#include "tables/scripted_integers.h"
#include "tables/table_fixture.h"
#include "tables/team_entry.h"

namespace valdore {
namespace {

// Drives the entry of one team match in a small competition of two teams, with port_entiers_
// supplying the typed integers and recording the messages shown. SetUp builds the state the tests
// share: match_ in table a4 with its members, its relay strings and its general match object. The
// tests call preparer on what is stored at that moment, then send substitutions through the
// dialogs into the SaisieRencontre. Nothing reaches the match until memoriser_rencontre, which
// also updates the general match object.
class SaisieEquipes : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_interaction(&port_entiers_);
    vider_matchs_gen();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    t_ = tireurs(12);
    for (int e = 0; e < 2; ++e)
      equipes_[e] = garder(StrToAlo(std::string("{[nom \"EQ") + char('A' + e) + "\"] [cle " +
                                    std::to_string(101 + e) + "]}"));
    for (int k = 0; k < 12; ++k)
      put_prop(t_[static_cast<size_t>(k)], equipes_[k < 6 ? 0 : 1], sym("equipe"));
    serie("a", 4, 2, "((classement_initial 1 4))");
    initialisation_donnees_tableaux("essai");
    a4_ = get_tableau(sym("a4"));
    match_ = match_no(a4_, 1);
    Alo* l = liste_match(match_);
    poser(l, M_TIREUR1, equipes_[0]);
    poser(l, M_TIREUR2, equipes_[1]);
    // Three titulars, then the substitute at index 3. Relay ranks 1 to 3 point into the first list
    // and 4 to 6 into the second, so rank 1 is t_[0] and rank 5 is t_[7].
    put_prop(match_, liste2(liste4(t_[0], t_[1], t_[2], t_[3]), liste4(t_[6], t_[7], t_[8], t_[9])),
             sym("tireur"));
    put_prop(match_, liste2(StrToChaine("312132123"), StrToChaine("654645465")),
             sym("ordre_des_matches"));
    creer_matchs_gen_tableau(nullptr, a4_, 0);
  }
  void TearDown() override {
    vider_matchs_gen();
    TableauxEssai::TearDown();
  }
  bool preparer(SaisieRencontre& e) {
    return preparer_saisie_rencontre(e, "B1", "A4", false, 1, match_, 0, sym("a4"), sym("match"));
  }
  essai::PortEntiers port_entiers_;
  std::vector<Alo*> t_;
  Alo* equipes_[2] = {nullptr, nullptr};
  Alo* a4_ = nullptr;
  Alo* match_ = nullptr;
};

TEST_F(SaisieEquipes, SubstitutesMarkTheRelayString) {
  // The list holds bout numbers counted from 1: places 0 and 1 are the two sides' starts, place 2
  // is the return for side 0. The start bout also decides who is replaced: in 312132123 bout 4 is
  // rank 1, so bouts 4 and 7 become R, while a return at 7 leaves only bout 4 marked. A start of 0
  // or past the last bout marks nothing.
  struct Cas {
    const char* relais;
    const char* remplacement;
    int cote;
    const char* attendu;
  } ordinaires[] = {
      {"312132123", "(4)", 0, "312R32R23"},      {"312132123", "(4 () 7)", 0, "312R32123"},
      {"312132123", "(4 () 4)", 0, "312132123"},  // back at once: unmarked
      {"654645465", "(4 2)", 1, "6R464R46R"},    {"312132123", "(0)", 0, "312132123"},
      {"312132123", "()", 0, "312132123"},       {"3121", "(6)", 0, "3121"}};
  for (const Cas& c : ordinaires) {
    Alo* r = StrToAlo(c.remplacement);
    EXPECT_EQ(ordre_relais_avec_remplacements(c.relais, r, c.cote), c.attendu)
        << c.relais << " " << c.remplacement;
    if (r) liberer(r);
  }
  put_prop(competition_, sym("mixte"), sym("sexe"));
  // In a mixed event place 4 is the girls' start for side 0. Bout 3 is rank 1, giving M in bouts 3
  // and 5; bout 2 is rank 3, giving F in bouts 2 and 6.
  Alo* r = StrToAlo("(3 () () () 2)");
  EXPECT_EQ(ordre_relais_avec_remplacements("23141324", r, 0), "2FM4MF24");
  liberer(r);
  put_prop(competition_, sym("mixte"), sym("arme"));
  EXPECT_EQ(ordre_relais_avec_remplacements("23141324", nullptr, 0), "0");
}

TEST_F(SaisieEquipes, TheMemberOfAMarkedCharacter) {
  // k is the number of titulars per side. A digit gives its index within its own side, so 5 gives
  // 1 when k is 3, and 7 is out of range. Substitutes follow the titulars: R is 3 with three, M
  // and F are 4 and 5 with four. A letter of the other format gives -1.
  struct Cas {
    char c;
    int k, attendu;
  } cas[] = {{'1', 3, 0}, {'5', 3, 1},  {'6', 3, 2}, {'7', 3, -1}, {'R', 3, 3},
             {'r', 3, 3}, {'M', 3, -1}, {'8', 4, 3}, {'M', 4, 4},  {'F', 4, 5},
             {'f', 4, 5}, {'R', 4, -1}, {'X', 4, -1}};
  for (const Cas& c : cas) EXPECT_EQ(membre_de_relais(c.c, c.k), c.attendu) << c.c << c.k;
}

TEST_F(SaisieEquipes, TheWindowDoesNotOpenOnAnUnreadyMatch) {
  {
    put_prop(match_, liste2(liste3(t_[0], t_[1], t_[2]), nullptr), sym("tireur"));
    SaisieRencontre e;
    EXPECT_FALSE(preparer(e));
    EXPECT_EQ(port_entiers_.montres.back(), texte_maj("Feuille_rencontre_non_faite"));
  }
  {
    put_prop(match_, liste2(liste3(t_[0], t_[1], t_[2]), liste3(t_[6], t_[7], t_[8])),
             sym("tireur"));
    // Both sides are now complete, so the refusal comes from the relay strings alone: four bouts
    // where three titulars a side need nine.
    put_prop(match_, liste2(StrToChaine("3121"), StrToChaine("6546")), sym("ordre_des_matches"));
    SaisieRencontre e;
    EXPECT_FALSE(preparer(e));
    EXPECT_EQ(port_entiers_.montres.back(), texte("erreur") + " " + texte("ordre_matches"));
    EXPECT_FALSE(saisir_rencontre("B1", "A4", false, 1, match_, 0, sym("a4"), sym("match")));
  }
}

TEST_F(SaisieEquipes, SubstitutionDialogsCheckTheBoutsAndRowNamesFollow) {
  SaisieRencontre e;
  ASSERT_TRUE(preparer(e));
  EXPECT_EQ(e.cote_droit, 0);
  EXPECT_EQ(e.nom_ligne(0, 3), "4) T001 P");  // bout 4: rank 1
  port_entiers_.entiers = {4};
  EXPECT_TRUE(demander_remplacement(e, 0, false));
  EXPECT_EQ(e.relais_marque(0), "312R32R23");
  EXPECT_EQ(e.nom_ligne(0, 3), "4) T004 P");  // the substitute
  // Out of range: an error, the list unchanged.
  port_entiers_.entiers = {10};
  // The relay string has nine bouts, so 10 is refused and the earlier start of 4 survives.
  EXPECT_FALSE(demander_remplacement(e, 0, false));
  EXPECT_EQ(port_entiers_.montres.back(), texte("erreur"));
  EXPECT_EQ(e.debut(0, false), 4);
  // The titular back at bout 7; a return before the start is refused.
  port_entiers_.entiers = {3};
  EXPECT_FALSE(demander_retour_titulaire(e, 0, false));
  port_entiers_.entiers = {7};
  EXPECT_TRUE(demander_retour_titulaire(e, 0, false));
  EXPECT_EQ(e.relais_marque(0), "312R32123");
  // A start typed 0 removes the start and the return.
  port_entiers_.entiers = {0};
  EXPECT_TRUE(demander_remplacement(e, 0, false));
  EXPECT_EQ(e.remplacement(), nullptr);
  port_entiers_.montres.clear();
  EXPECT_FALSE(demander_retour_titulaire(e, 0, false));
  EXPECT_EQ(port_entiers_.montres.back(), texte_maj("PasUseRemplacant"));
  // A side without a substitute is told so.
  put_prop(match_, liste2(liste3(t_[0], t_[1], t_[2]), liste4(t_[6], t_[7], t_[8], t_[9])),
           sym("tireur"));
  // The entry was prepared with four members on this side, yet the refusal follows the three now
  // stored on the match.
  EXPECT_FALSE(demander_remplacement(e, 0, false));
  EXPECT_EQ(port_entiers_.montres.back(), texte("pasRemplacant"));
}

TEST_F(SaisieEquipes, OfficialRulesAllowOneSubstitutionPerMatch) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  // Four titulars, the boys' and the girls' substitutes.
  Alo* a = TListToListe({t_[0], t_[1], t_[2], t_[3], t_[4], t_[5]});
  Alo* b = TListToListe({t_[6], t_[7], t_[8], t_[9], t_[10], t_[11]});
  put_prop(match_, liste2(a, b), sym("tireur"));
  put_prop(match_, liste2(StrToChaine("23141324"), StrToChaine("57685867")),
           sym("ordre_des_matches"));
  {
    SaisieRencontre e;
    ASSERT_TRUE(preparer(e));
    port_entiers_.entiers = {3, 2};  // boys' substitute from bout 3, girls' from bout 2
    EXPECT_TRUE(demander_remplacement(e, 0, false));
    EXPECT_TRUE(demander_remplacement(e, 0, true));
    EXPECT_EQ(e.relais_marque(0), "2FM4MF24");
    // A girl's rank for the boys' substitute.
    port_entiers_.entiers = {2};
    // Bout 2 of 23141324 is rank 3, a girl, so the boys' substitute cannot start there.
    EXPECT_FALSE(demander_remplacement(e, 0, false));
    EXPECT_EQ(port_entiers_.montres.back(), texte("erreur_gars_fille"));
  }
  put_prop(competition_, sym("vrai"), sym("modeFIE"));
  {
    // The previous entry was never passed to memoriser_rencontre, so this one starts without any
    // substitution.
    SaisieRencontre e;
    ASSERT_TRUE(preparer(e));
    port_entiers_.entiers = {3, 2};
    EXPECT_TRUE(demander_remplacement(e, 0, false));
    // A second substitution in the same match: refused by the rules.
    EXPECT_FALSE(demander_remplacement(e, 0, true));
    EXPECT_EQ(port_entiers_.montres.back(),
              texte_maj("remplacement_hors_regles") + " (" + texte("filles") + ")");
    // 0 means no start: the refused request left nothing behind for the girls.
    EXPECT_EQ(e.debut(0, true), 0);
    // Once the titular is back, the substitute does not come in again.
    port_entiers_.entiers = {5, 7};
    EXPECT_TRUE(demander_retour_titulaire(e, 0, false));
    EXPECT_FALSE(demander_remplacement(e, 0, false));
    EXPECT_EQ(e.debut(0, false), 3);
    EXPECT_EQ(e.retour(0, false), 5);
  }
  put_prop(competition_, nullptr, sym("modeFIE"));
  // The mode is reset here as well as on the competition, so that later tests do not run under
  // official rules.
  fixer_mode_FIE(false);
}

TEST_F(SaisieEquipes, ClosingStoresOnlyWhatChanged) {
  {
    SaisieRencontre e;
    ASSERT_TRUE(preparer(e));
    // Taken before closing, to show that an unchanged entry leaves the general match object's date
    // alone even though the change counter rises.
    const int64_t tampon = services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1));
    const int changements = crochets_.changements;
    memoriser_rencontre(e);
    EXPECT_FALSE(e.scores_changes);
    EXPECT_EQ(get_prop(match_, sym("scores")), nullptr);
    EXPECT_EQ(get_prop(match_, sym("remplacement")), nullptr);
    EXPECT_EQ(get_prop(match_, sym("arbitres_assauts")), nullptr);
    EXPECT_GT(crochets_.changements, changements);  // still marked modified
    EXPECT_EQ(services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1)), tampon);
  }
  {
    SaisieRencontre e;
    ASSERT_TRUE(preparer(e));
    e.scores[0][0] = "5";
    e.scores[1][0] = "3";
    // The surrounding spaces are dropped on storing, so this becomes 10; bouts without a score are
    // stored as empty places, keeping nine per side.
    e.scores[0][1] = " 10 ";
    port_entiers_.entiers = {4};
    ASSERT_TRUE(demander_remplacement(e, 1, false));
    memoriser_rencontre(e);
    EXPECT_TRUE(e.scores_changes);
    EXPECT_EQ(AloToStr(get_prop(match_, sym("scores"))),
              "((5 10 () () () () () () ()) (3 () () () () () () () ()))");
    // Place 1 is the start for side 1, so the empty place before it must be kept: (4) would mean
    // side 0.
    EXPECT_EQ(AloToStr(get_prop(match_, sym("remplacement"))), "(() 4)");
    EXPECT_EQ(AloToStr(get_prop(match_gen_tableau(sym("a4"), 1), sym("remplacement"))), "(() 4)");
  }
}

}  // namespace
}  // namespace valdore
