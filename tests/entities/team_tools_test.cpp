// Team tools: teams made from the fencers' clubs (by the club object, so two clubs of one
// name make two teams) and never twice, the members that count, the series and points of
// the teams and their switches, the wheelchair categories.
#include "base/texts.h"
#include "entities/entity_fixture.h"
#include "entities/field_tools.h"
#include "entities/team_tools.h"
#include "entities/windows/table_menus.h"
#include "platform/menu.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

// Runs the team tools on small tables in a team competition, by direct calls, click handlers and
// menu entries. The helpers club, tireur and equipe build an entity, link it to others by object
// and insert it in its table, where the tools then find it. Results are read back from the
// entities' properties. A tool that asks a question takes its answer from dialogues_, so that
// answer must be queued before the call.
class OutilsEquipes : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    effacer_dialogues_affiches();
    fixer_alphabet_latin(true);
    dictionnaire_integre(SorteCompetition::par_equipes)->installer();
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    // The tables come before the two leagues, which are inserted through fiche_table and need
    // theirs to exist.
    for (const char* c : {"nation", "ligue", "club", "equipe", "tireur"}) table(c);
    nord = entite("ligue", "[nom \"NORD\"]");
    sud = entite("ligue", "[nom \"SUD\"]");
    fiche_table(StrToSym("ligue"))->inserer_ligne(nord);
    fiche_table(StrToSym("ligue"))->inserer_ligne(sud);
  }
  // Dereferences the lookup directly, so the class must be one of the five created in SetUp.
  TFicheEntites& t(const char* c) { return *fiche_table(StrToSym(c)); }
  Alo* club(const char* nom, Alo* ligue) {
    Alo* c = entite("club", std::string("[nom \"") + nom + "\"]");
    put_prop(c, ligue, StrToSym("ligue1"));
    t("club").inserer_ligne(c);
    return c;
  }
  // The links are set before the row goes in; left at their defaults, they give a fencer with no
  // club or no team. The parameters hide the methods club and equipe inside this body.
  Alo* tireur(const std::string& champs, Alo* club = nullptr, Alo* equipe = nullptr) {
    Alo* e = entite("tireur", champs);
    put_prop(e, club, StrToSym("club1"));
    put_prop(e, equipe, StrToSym("equipe"));
    t("tireur").inserer_ligne(e);
    return e;
  }
  Alo* equipe(const char* nom) {
    Alo* e = entite("equipe", std::string("[nom \"") + nom + "\"] [presence present]");
    t("equipe").inserer_ligne(e);
    return e;
  }
  Alo* nord = nullptr;
  Alo* sud = nullptr;
};

TEST_F(OutilsEquipes, TeamsByClubFollowTheClubObject) {
  Alo* a = club("ESCRIME", nord);
  Alo* b = club("ESCRIME", sud);
  Alo* x = tireur("[nom \"X\"]", a);
  Alo* y = tireur("[nom \"Y\"]", b);
  Alo* z = tireur("[nom \"Z\"]", a);
  dialogues_.ajouter_reponse(repondre_choix(1));
  Attribution1Click(t("tireur"));
  // Three fencers in two clubs: X and Z share the first, Y is alone in its namesake, so two teams.
  EXPECT_EQ(nb_entites(StrToSym("equipe")), 2);
  EXPECT_NE(get_prop(x, StrToSym("equipe")), get_prop(y, StrToSym("equipe")));
  EXPECT_EQ(get_prop(x, StrToSym("equipe")), get_prop(z, StrToSym("equipe")));
  // The new team also takes over the league of its club.
  EXPECT_EQ(get_prop(get_prop(y, StrToSym("equipe")), StrToSym("ligue1")), sud);
  // Twice: no second team.
  Alo* w = tireur("[nom \"W\"]", b);
  // W is the one fencer still without a team, hence 1; W joins the team already made for that
  // club.
  EXPECT_EQ(attribuer_equipes(StrToSym("club1")), 1);
  EXPECT_EQ(nb_entites(StrToSym("equipe")), 2);
  EXPECT_EQ(get_prop(w, StrToSym("equipe")), get_prop(y, StrToSym("equipe")));
  // A team typed by hand with the club's name and no club is taken.
  Alo* c = club("CERCLE", nord);
  Alo* main = equipe("CERCLE");
  Alo* v = tireur("[nom \"V\"]", c);
  attribuer_equipes(StrToSym("club1"));
  EXPECT_EQ(get_prop(v, StrToSym("equipe")), main);
  // Taking the team over also ties it to the club, which it lacked when typed by hand.
  EXPECT_EQ(get_prop(main, StrToSym("club1")), c);
}

TEST_F(OutilsEquipes, MembersThatCount) {
  Alo* l = nullptr;
  std::vector<Alo*> f;
  for (const char* s : {"masculin", "masculin", "feminin", "masculin", "feminin"}) {
    Alo* e = entite("tireur", std::string("[sexe ") + s + "]");
    f.push_back(e);
  }
  // cons adds at the head, so walking f backwards gives a list in the order of f.
  for (auto it = f.rbegin(); it != f.rend(); ++it) l = cons(*it, l);
  Alo* m = membres_calcul(l);
  EXPECT_EQ(longueur(m), 3);
  // Frees the cells of the result alone, as the fencers are still needed through l.
  liberer_cellules(m);
  put_prop(competition_, StrToSym("mixte"), sym_sexe());
  put_prop(competition_, StrToSym("epee"), StrToSym("arme"));
  m = membres_calcul(l);
  // Two of each sex count, in list order: the men at 0 and 1 and the women at 2 and 4. The third
  // man, at 3, is passed over.
  ASSERT_EQ(longueur(m), 4);
  EXPECT_EQ(nieme(m, 0), f[0]);
  EXPECT_EQ(nieme(m, 1), f[1]);
  EXPECT_EQ(nieme(m, 2), f[2]);
  EXPECT_EQ(nieme(m, 3), f[4]);
  liberer_cellules(m);
  liberer(l);
}

TEST_F(OutilsEquipes, SeriesAndPointsFromTheFencers) {
  Alo* e = equipe("E");
  for (int s : {30, 4, 12, 9})
    tireur("[nom \"T" + std::to_string(s) + "\"] [serie " + std::to_string(s) + "] [points 1.5]",
           nullptr, e);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  ASSERT_TRUE(calculer_series_points_equipes(StrToSym("serie"), false));
  // The total comes first, then the series it is made of, in rising order: 4 + 9 + 12 = 25. The 30
  // is left out as the fourth.
  EXPECT_EQ(ListeToStr(get_prop(e, StrToSym("serie"))), "( 25 4 9 12)");
  EXPECT_TRUE(
      get_prop(description_champ(StrToSym("equipe"), StrToSym("serie")), StrToSym("sans_saisie")));
  EXPECT_TRUE(marques_calcul_equipes().series);
  nonCalculSerieClick();
  EXPECT_FALSE(marques_calcul_equipes().series);
  // Switching off keeps the total, which now reads as a plain integer, and lifts sans_saisie from
  // the field.
  EXPECT_EQ(EntToInt(get_prop(e, StrToSym("serie"))), 25);
  EXPECT_FALSE(
      get_prop(description_champ(StrToSym("equipe"), StrToSym("serie")), StrToSym("sans_saisie")));

  dialogues_.ajouter_reponse(repondre(resultats::oui));
  ASSERT_TRUE(calculer_series_points_equipes(StrToSym("points"), false));
  // Three fencers count here too: 3 x 1.5 = 4.5, where four would give 6.
  EXPECT_NEAR(DecToReal(get_prop(e, StrToSym("points"))), 4.5, 1e-9);

  // No: the computation switched off, nothing computed.
  put_prop(competition_, sym_vrai(), StrToSym("calcul_serie_avec_tireurs"));
  // A value the computation could not give, since the fencers add up to 25; finding 7 afterwards
  // proves that nothing was computed.
  put_prop(e, IntToEnt(7), StrToSym("serie"));
  dialogues_.ajouter_reponse(repondre(resultats::non));
  // Answering no still returns true, so the result does not tell whether the series were computed.
  EXPECT_TRUE(calculer_series_points_equipes(StrToSym("serie"), false));
  EXPECT_FALSE(get_prop(competition_, StrToSym("calcul_serie_avec_tireurs")));
  EXPECT_EQ(EntToInt(get_prop(e, StrToSym("serie"))), 7);
}

TEST_F(OutilsEquipes, TheTeamAndEditMenus) {
  Menu menu("MenuEquipe");
  remplir_menu_equipes(t("equipe"), menu);
  ElementMenu* oui = menu.trouver("calculerseries1")->trouver("ouiCalculSerie");
  ElementMenu* non = menu.trouver("calculerseries1")->trouver("nonCalculSerie");
  ASSERT_TRUE(oui && non);
  EXPECT_TRUE(non->coche());
  // The team is added after the menu was filled, so the click has to read the table as it stands
  // at that moment.
  Alo* e = equipe("E");
  tireur("[nom \"A\"] [serie 3]", nullptr, e);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  oui->sur_clic();
  EXPECT_TRUE(oui->coche());
  EXPECT_FALSE(non->coche());
  // With a single fencer the total equals that fencer's series: 3, then the list holding 3.
  EXPECT_EQ(ListeToStr(get_prop(e, StrToSym("serie"))), "( 3 3)");

  Menu edition("MenuEdition");
  remplir_menu_outils_champs(t("tireur"), edition);
  EXPECT_TRUE(edition.trouver("mettre1")->visible());
  Menu edition_equipes("MenuEditionEquipes");
  remplir_menu_outils_champs(t("equipe"), edition_equipes);
  EXPECT_FALSE(edition_equipes.trouver("mettre1")->visible());
  EXPECT_TRUE(edition_equipes.trouver("agglomrer1")->visible());
}

TEST_F(OutilsEquipes, WheelchairCategories) {
  Alo* e = equipe("E");
  tireur("[nom \"A\"] [presence present] [handicat \"a\"]", nullptr, e);
  tireur("[nom \"B\"] [presence present]", nullptr, e);
  tireur("[nom \"C\"] [presence absent]", nullptr, e);
  // B alone is counted: present without a category. A has one, in lower case, and C has none but
  // is absent.
  EXPECT_EQ(verifier_categories_handisport(), 1);
}

}  // namespace
}  // namespace valdore
