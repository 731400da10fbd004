// Team composition: the present members of a team counted and tested against the kind of
// team event (ordinary: 3 or 4; mixed: 2 or 3 of each sex; mixed weapons: 2 and 2 with one
// of each sex in wheelchair categories A and B), and the four fencers of a mixed-weapons
// team for one match.
#include "entities/entity_fixture.h"
#include "entities/team_checks.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

// Checks team composition in two ways: the bare rules on hand-made counts, and the full check on a
// team whose fencers sit in the tireur table. The fixture holds one team; membre ties fencers to
// it through their equipe property, and mixte turns the competition into a mixed event. The tests
// change a fencer's presence or category in place and check again, so later expectations rest on
// the earlier steps. The counts travel in a ComptesEquipe that controle_equipe fills and
// message_equipe_invalide reads.
class ControleEquipes : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    tireurs_ = &table("tireur");
    equipe_ = entite("equipe", "[nom \"FRANCE 1\"] [cle 7]");
  }
  // No table takes the team in, so the fixture frees it itself, before the base class clears the
  // rest.
  void TearDown() override {
    liberer(equipe_);
    essai::TablesEssai::TearDown();
  }
  Alo* membre(const std::string& nom, const char* sexe, const char* cat,
              const char* presence = "present") {
    Alo* e = entite("tireur", "[nom \"" + nom + "\"] [sexe " + sexe + "] [handicat \"" + cat +
                                  "\"] [presence " + presence + "] [lateralite droite]");
    // The link is the team object itself, which the field text cannot express, so it is set once
    // the fencer has been built.
    put_prop(e, equipe_, StrToSym("equipe"));
    return ajouterEntite(tireurs_, e, false);
  }
  // Both variants are mixed team events; the weapon alone tells them apart, mixte for mixed
  // weapons and epee for a plain mixed event.
  void mixte(bool armes) {
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    put_prop(competition_, StrToSym("mixte"), sym_sexe());
    put_prop(competition_, StrToSym(armes ? "mixte" : "epee"), StrToSym("arme"));
  }
  TFicheEntites* tireurs_ = nullptr;
  Alo* equipe_ = nullptr;
};

TEST(CompositionEquipes, TheRulesOfEachKindOfEvent) {
  struct Cas {
    SorteEquipes sorte;
    ComptesEquipe c;
    bool valide;
  };
  // The total is derived from the two sexes, so a row cannot contradict itself: comptes(3, 1, ...)
  // gives membres 4.
  auto comptes = [](int h, int f, int ha, int hb, int fa, int fb) {
    ComptesEquipe c;
    c.membres = h + f;
    c.hommes = h;
    c.femmes = f;
    c.hommes_a = ha;
    c.hommes_b = hb;
    c.femmes_a = fa;
    c.femmes_b = fb;
    return c;
  };
  // The rows sit on both sides of the limits. An ordinary 2 + 2 passes on its total of 4, while a
  // mixed 3 + 1 has the same total and fails for its single woman. The second mixed-weapons row
  // has the right sexes but two men in A and none in B.
  const Cas cas[] = {
      {SorteEquipes::ordinaire, comptes(2, 0, 0, 0, 0, 0), false},
      {SorteEquipes::ordinaire, comptes(3, 0, 0, 0, 0, 0), true},
      {SorteEquipes::ordinaire, comptes(2, 2, 0, 0, 0, 0), true},
      {SorteEquipes::ordinaire, comptes(5, 0, 0, 0, 0, 0), false},
      {SorteEquipes::mixte, comptes(3, 1, 0, 0, 0, 0), false},
      {SorteEquipes::mixte, comptes(2, 2, 0, 0, 0, 0), true},
      {SorteEquipes::mixte, comptes(3, 3, 0, 0, 0, 0), true},
      {SorteEquipes::mixte, comptes(4, 2, 0, 0, 0, 0), false},
      {SorteEquipes::armes_mixtes, comptes(2, 2, 1, 1, 1, 1), true},
      {SorteEquipes::armes_mixtes, comptes(2, 2, 2, 0, 1, 1), false},
      {SorteEquipes::armes_mixtes, comptes(3, 1, 1, 1, 1, 0), false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(composition_valide(c.c, c.sorte), c.valide)
        << static_cast<int>(c.sorte) << " " << c.c.hommes << "/" << c.c.femmes;
}

TEST_F(ControleEquipes, AnOrdinaryTeamCountsOnlyItsPresentMembers) {
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  // Added in reverse order, so that finding A at the head further down proves the sort.
  for (const char* n : {"E", "D", "C", "B", "A"}) membre(n, "masculin", "");
  membre("Z", "masculin", "", "absent");
  ComptesEquipe c;
  // Five present is one too many, hence the null, yet the counts are filled in all the same.
  EXPECT_EQ(controle_equipe(equipe_, true, true, c, 0), nullptr);
  EXPECT_EQ(c.membres, 5);
  // With stop on error off the sorted members still come back.
  Alo* l = controle_equipe(equipe_, true, false, c, 1);
  ASSERT_EQ(longueur(l), 5);
  EXPECT_EQ(AloToTexte(car(l)), "A");
  liberer_cellules(l);
  // One absent more: four present, valid.
  put_prop(par_nom(*tireurs_, "E"), StrToSym("absent"), StrToSym("presence"));
  l = controle_equipe(equipe_, true, true, c, 0);
  EXPECT_EQ(longueur(l), 4);
  liberer_cellules(l);
  // The same c went through the earlier calls with five members, so 4 shows that the counts start
  // afresh.
  EXPECT_EQ(c.droitiers, 4);
}

TEST_F(ControleEquipes, MessagesOfInvalidMixedTeams) {
  mixte(false);
  membre("H1", "masculin", "");
  membre("H2", "masculin", "");
  membre("H3", "masculin", "");
  membre("F1", "feminin", "");
  ComptesEquipe c;
  // Three men and one woman would pass as an ordinary team of four; the mixed rule of two per sex
  // refuses them.
  EXPECT_EQ(controle_equipe(equipe_, true, true, c, 2), nullptr);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("erreur_equipe")), std::string::npos)
      << essai::message_dernier_dialogue();

  // Mixed weapons: 2 and 2 but two men in category A.
  mixte(true);
  put_prop(par_nom(*tireurs_, "H3"), StrToSym("absent"), StrToSym("presence"));
  membre("F2", "feminin", "B");
  put_prop(par_nom(*tireurs_, "H1"), StrToChaine("A"), StrToSym("handicat"));
  put_prop(par_nom(*tireurs_, "H2"), StrToChaine("a"), StrToSym("handicat"));
  put_prop(par_nom(*tireurs_, "F1"), StrToChaine("A"), StrToSym("handicat"));
  // Called for the counts it leaves in c, which the message is built from; the returned list is
  // not looked at.
  controle_equipe(equipe_, false, true, c, 0);
  EXPECT_NE(message_equipe_invalide(equipe_, c, SorteEquipes::armes_mixtes)
                .find(texte("categories_fauteuil_ab")),
            std::string::npos);
  // Three men again, with the categories still wrong: the message must now speak of the two men
  // and two women.
  put_prop(par_nom(*tireurs_, "H3"), StrToSym("present"), StrToSym("presence"));
  controle_equipe(equipe_, false, true, c, 0);
  EXPECT_NE(message_equipe_invalide(equipe_, c, SorteEquipes::armes_mixtes)
                .find(texte("deux_gars_deux_filles")),
            std::string::npos);
}

TEST_F(ControleEquipes, TheFourFencersOfAMixedWeaponsMatchInTheirOrder) {
  mixte(true);
  membre("HA", "masculin", "A");
  membre("HB", "masculin", "B");
  membre("FA", "feminin", "a");
  membre("FB", "feminin", "B");
  // The sex and category asked for come first, then the other category of that sex, then the other
  // sex in the same category order. A lower-case b finds the fencer in B.
  Alo* l = equipe_valide_pour_match(equipe_, sym_feminin(), "b");
  ASSERT_EQ(longueur(l), 4);
  EXPECT_EQ(AloToTexte(nieme(l, 0)), "FB");
  EXPECT_EQ(AloToTexte(nieme(l, 1)), "FA");
  EXPECT_EQ(AloToTexte(nieme(l, 2)), "HB");
  EXPECT_EQ(AloToTexte(nieme(l, 3)), "HA");
  liberer_cellules(l);
  put_prop(par_nom(*tireurs_, "HB"), StrToSym("absent"), StrToSym("presence"));
  // With HB away there is no man in B, so no list comes back rather than one of three.
  EXPECT_EQ(equipe_valide_pour_match(equipe_, sym_feminin(), "B"), nullptr);
}

}  // namespace
}  // namespace valdore
