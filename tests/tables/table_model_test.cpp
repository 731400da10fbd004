// The table model: the seeding order, match queries, the state of a table, empty tables and
// the loading of the series into active tables.
#include "tables/table_fixture.h"
#include "tables/table_model.h"

namespace valdore {
namespace {

using essai::TableauxEssai;

// The expected lists read as bouts taken two by two, the number at each place being the seed that
// stands there: for 4, seeds 1 and 4 meet in match 1, seeds 3 and 2 in match 2.
TEST(OrdrePlacement, StandardBracketPositions) {
  EXPECT_EQ(ordre_placement(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(ordre_placement(4), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(ordre_placement(8), (std::vector<int>{1, 8, 5, 4, 3, 6, 7, 2}));
  EXPECT_EQ(ordre_placement(16),
            (std::vector<int>{1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2}));
  // A size that is no power of two takes the order of the next one up, so 6 gives the 8 places; 1
  // gives the 2 places of a final, the smallest table.
  EXPECT_EQ(ordre_placement(6), ordre_placement(8));
  EXPECT_EQ(ordre_placement(1), ordre_placement(2));
}

TEST(OrdrePlacement, OwnInverseAndFirstRoundSeedsAddUpToSizePlusOne) {
  for (int n : {4, 32, 512}) {
    const std::vector<int> o = ordre_placement(n);
    // Going through the order twice returns to the start: in a table of 4 place 2 holds seed 4 and
    // place 4 holds seed 2. The same list therefore converts places to seeds and seeds to places.
    // Both numbers count from 1, hence the two subtractions when indexing.
    for (int k = 1; k <= n; ++k)
      EXPECT_EQ(o[static_cast<size_t>(o[static_cast<size_t>(k - 1)] - 1)], k);
    // The published rule: in every first-round bout the two seeds add up to N + 1, so the
    // missing highest seeds give the byes to the best seeds.
    for (int k = 0; k < n; k += 2)
      EXPECT_EQ(o[static_cast<size_t>(k)] + o[static_cast<size_t>(k + 1)], n + 1);
  }
}

// googletest names the suite after the fixture class, so this empty class gives these tests a name
// of their own over the shared set-up.
class ModeleTableaux : public TableauxEssai {};

// battu_match has three distinct outcomes: the other competitor when both results are touches, the
// nobody symbol when the bout ended by abandon or forfait, and nil while there is no winner.
// Callers must not confuse the last two.
TEST_F(ModeleTableaux, WinnersAndLosersOfAMatch) {
  std::vector<Alo*> t = tireurs(2);
  struct Cas {
    const char* r1;
    const char* r2;
    int gagnant;  // -1 none
    int battu;    // 0 / 1 competitor, 2 nobody, -1 nil
  };
  for (const Cas& c : {Cas{"15", "10", 0, 1}, Cas{"10", "15", 1, 0}, Cas{"abandon", "()", 1, 2},
                       Cas{"15", "forfait", 0, 2}, Cas{"()", "()", -1, -1}}) {
    // The seven places are the two competitors, their two results, the winner and the two ranks.
    // The winner is stored as the competitor object itself, so a case without one passes null
    // there.
    Alo* l = garder(liste7(t[0], t[1], StrToAlo(c.r1), StrToAlo(c.r2),
                           c.gagnant < 0 ? nullptr : t[static_cast<size_t>(c.gagnant)], IntToEnt(1),
                           IntToEnt(2)));
    Alo* b = battu_match(l);
    if (c.battu == -1)
      EXPECT_EQ(b, nullptr);
    else if (c.battu == 2)
      EXPECT_TRUE(est_nobody(b));
    else
      EXPECT_EQ(b, t[static_cast<size_t>(c.battu)]);
  }
  // A bye already has its winner, so its loser is nobody and not nil, although no result was ever
  // entered.
  Alo* bye = garder(liste7(t[0], sym_nobody(), nullptr, nullptr, t[0], IntToEnt(1), IntToEnt(2)));
  EXPECT_FALSE(match_a_deux_tireurs(bye));
  EXPECT_FALSE(match_sans_exempt(bye));
  EXPECT_TRUE(est_nobody(battu_match(bye)));
}

TEST_F(ModeleTableaux, EmptyTableAndItsStates) {
  std::vector<Alo*> t = tireurs(3);
  serie("a", 4, 2, "((classement_initial 1 4))");
  // The second argument is a limit on the size: 4 places fit under 256, while the call with 2
  // below gives no table at all.
  Alo* tab = garder(creer_tableau(description("a4"), 256));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(get_prop(tab, StrToSym("etat")), StrToSym("vide"));
  EXPECT_EQ(longueur(matches_tableau(tab)), 2);
  EXPECT_EQ(get_prop_entier(match_no(tab, 2), StrToSym("numero")), 2);
  // The ranks come from the seeding order 1, 4, 3, 2, so match 2 is seed 3 against seed 2 and its
  // first rank is 3.
  EXPECT_EQ(nieme_entier(liste_match(match_no(tab, 2)), M_RANG1), 3);
  EXPECT_EQ(creer_tableau(description("a4"), 2), nullptr);

  // One seed placed: preparation; a real match: en_cours; every match won: termine.
  Alo* l1 = liste_match(match_no(tab, 1));
  Alo* l2 = liste_match(match_no(tab, 2));
  poser(l1, M_TIREUR1, t[0]);
  EXPECT_EQ(calcul_etat_tableau(tab, true).etat, StrToSym("preparation"));
  poser(l1, M_TIREUR2, sym_nobody());
  poser(l1, M_VAINQUEUR, t[0]);
  poser(l2, M_TIREUR1, t[1]);
  poser(l2, M_TIREUR2, t[2]);
  put_prop(match_no(tab, 2), IntToEnt(1), StrToSym("bloque"));
  EtatTableau e = calcul_etat_tableau(tab, true);
  EXPECT_EQ(e.etat, StrToSym("en_cours"));
  // The bye of match 1 has a winner but does not count as fenced: the only real bout is match 2,
  // still without a result, so the filling is 0 and not 50.
  EXPECT_EQ(get_prop_entier(tab, StrToSym("plein")), 0);
  // Blocked without a winner: the lock is taken off.
  EXPECT_EQ(get_prop_entier(match_no(tab, 2), StrToSym("bloque")), 0);
  resultat(tab, 2, 1);
  // With the only real bout won and its lock at 2, both percentages below reach 100; unlike the
  // lock without a winner above, this one belongs to a match that has a result.
  put_prop(match_no(tab, 2), IntToEnt(2), StrToSym("bloque"));
  e = calcul_etat_tableau(tab, true);
  EXPECT_EQ(e.etat, StrToSym("termine"));
  EXPECT_TRUE(e.fini_change);
  EXPECT_EQ(get_prop_entier(tab, StrToSym("plein")), 100);
  EXPECT_EQ(get_prop_entier(tab, StrToSym("nbVerifies")), 100);
  EXPECT_EQ(get_prop(tab, StrToSym("etatcopie")), StrToSym("termine"));
  // The change flags compare with the state left by the previous calculation, so a second run on
  // an untouched table reports no change.
  EXPECT_FALSE(calcul_etat_tableau(tab, true).etat_change);
}

// With nobody on both sides there is no bout to fence: the state is termine because every match
// has a winner, yet the filling stays 0.
TEST_F(ModeleTableaux, ATableOfByesWithTheirWinnersIsFinished) {
  serie("a", 2, 2, "((classement_initial 1 2))");
  Alo* tab = garder(creer_tableau(description("a2"), 256));
  Alo* l = liste_match(match_no(tab, 1));
  poser(l, M_TIREUR1, sym_nobody());
  poser(l, M_TIREUR2, sym_nobody());
  poser(l, M_VAINQUEUR, sym_nobody());
  EtatTableau e = calcul_etat_tableau(tab, false);
  EXPECT_EQ(e.etat, StrToSym("termine"));
  EXPECT_EQ(e.etat_place, StrToSym("vide"));
  EXPECT_EQ(get_prop_entier(tab, StrToSym("plein")), 0);
}

TEST_F(ModeleTableaux, LoadingTheSeriesMakesLargerTablesInactive) {
  Alo* a = serie("a", 64, 2, "((classement_initial 1 40))");
  // The exempted entries come off the number of entrants before the first table is chosen: 40 - 8
  // = 32, which fits a32, so a64 is not needed.
  put_prop(a, IntToEnt(8), StrToSym("entites_exemptees"));
  serie("b", 64, 8, "((battus_tableau a64))", "progression_naturelle");
  serie("c", 4, 4, "((battus_tableau a8))");
  charger_suites_tableaux(40);
  EXPECT_TRUE(get_prop(description("a64"), StrToSym("inactif")));
  EXPECT_FALSE(get_prop(description("a32"), StrToSym("inactif")));
  EXPECT_TRUE(get_prop(description("b64"), StrToSym("inactif")));
  std::vector<std::string> actifs;
  for (Alo* n : tableaux_actifs()) actifs.push_back(AloToTexte(n));
  // Active tables come series by series in loading order, each from its largest to its final: five
  // for a, three for b, one for c. The competition object holds the same nine.
  EXPECT_EQ(actifs,
            (std::vector<std::string>{"a32", "a16", "a8", "a4", "a2", "b32", "b16", "b8", "c4"}));
  EXPECT_EQ(longueur(get_prop(competition_, StrToSym("tableauxActifs"))), 9);

  // The last table of the first series stays active even when larger.
  charger_suites_tableaux(1);
  EXPECT_FALSE(get_prop(description("a2"), StrToSym("inactif")));
}

TEST_F(ModeleTableaux, AMissingDescriptionIsReportedAndKeptOut) {
  Alo* a = serie("a", 8, 2, "((classement_initial 1 8))");
  // The list of the series now names a3, which has no description row; the three other names do
  // have one and must still load.
  put_prop(a, liste4(StrToSym("a8"), StrToSym("a4"), StrToSym("a3"), StrToSym("a2")),
           StrToSym("LesTableaux"));
  vider_lignes_console();
  // With 0 as the number of entrants no table is dropped as too large, so a8, a4 and a2 all remain
  // active.
  charger_suites_tableaux(0);
  EXPECT_EQ(tableaux_actifs().size(), 3u);
  int erreurs = 0;
  // Each console line adds 1 when it holds the displayed name, in capitals; a total of 1 proves
  // the error is given once and not repeated.
  for (const std::string& l : lignes_console()) erreurs += l.find("A3") != std::string::npos;
  EXPECT_EQ(erreurs, 1);
}

TEST_F(ModeleTableaux, TablesToDoAndSeriesQueries) {
  tireurs(4);
  serie("a", 4, 2, "((classement_initial 1 4))");
  Alo* b = serie("b", 2, 2, "((battus_tableau a4))");
  serie("c", 2, 2, "((battus_tableau a4))", "progression_naturelle");
  put_prop(description("a4"), StrToSym("c2"), StrToSym("destination_battus"));
  put_prop(formule_, StrToSym("tableaux"), StrToSym("etat"));
  put_prop(formule_, StrToSym("en_cours"), StrToSym("etatTour"));
  initialisation_donnees_tableaux("essai");
  std::vector<Alo*> a_faire = tableaux_a_faire();
  ASSERT_EQ(a_faire.size(), 1u);
  EXPECT_EQ(AloToTexte(a_faire[0]), "a4");
  // b waits for the end of A4; c, in natural progression, is never constituted.
  Alo* a4 = get_tableau(StrToSym("a4"));
  // Byes on both sides, with nobody as winner, finish A4 without any fencing.
  for (int n = 1; n <= 2; ++n) {
    Alo* l = liste_match(match_no(a4, n));
    poser(l, M_TIREUR1, sym_nobody());
    poser(l, M_TIREUR2, sym_nobody());
    poser(l, M_VAINQUEUR, sym_nobody());
  }
  // Writing into the match lists does not touch the table's state; only this calculation turns A4
  // to termine, on which b2 depends.
  calcul_etat_tableau(a4, true);
  a_faire = tableaux_a_faire();
  ASSERT_EQ(a_faire.size(), 1u);
  EXPECT_EQ(AloToTexte(a_faire[0]), "b2");
  // The rest of a series counts the table asked for: a4 and a2 make two.
  EXPECT_EQ(suite_depuis_tableau(StrToSym("a4")).size(), 2u);
  EXPECT_EQ(AloToTexte(tableau_actif_precedent(StrToSym("a2"))), "a4");
  EXPECT_EQ(premier_tableau_actif(b), StrToSym("b2"));
  // One first table for each series, natural progression included: a4, b2 and c2.
  std::vector<Alo*> premiers = premiers_tableaux_des_suites();
  EXPECT_EQ(premiers.size(), 3u);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

class DocumentsTableaux : public essai::TableauxEssai {};

TEST_F(DocumentsTableaux, TablesOfADocumentWithTheNextRound) {
  std::vector<Alo*> t = tireurs(4);
  serie("a", 4, 2, "((classement_initial 1 4))");
  initialisation_donnees_tableaux("essai");
  Alo* a4 = get_tableau(StrToSym("a4"));
  // Match n takes fencers 2n-2 and 2n-1 of the vector: t[0] and t[1] in match 1, t[2] and t[3] in
  // match 2. Only match 1 then gets a result.
  for (int n = 1; n <= 2; ++n) {
    Alo* l = liste_match(match_no(a4, n));
    poser(l, M_TIREUR1, t[static_cast<size_t>(2 * n - 2)]);
    poser(l, M_TIREUR2, t[static_cast<size_t>(2 * n - 1)]);
  }
  resultat(a4, 1, 0);
  // The model names its tables in two forms, a list of symbols and a text separated by spaces; the
  // tables found are put back on the same object under other properties.
  Alo* modele = garder(StrToAlo("{[lesNomstableaux1 (a4)] [nomsTableauxGauche1 \"a4 a2\"]}"));
  preparer_liste_tableaux_a_imprimer(modele);
  Alo* tables = get_prop(modele, StrToSym("lesTableaux1"));
  ASSERT_EQ(longueur(tables), 2);
  // The table named is the cached object itself, not a copy; the second one holds the next round.
  EXPECT_EQ(car(tables), a4);
  // The next round: the winners of matches 1 and 2 paired (the second still unknown).
  Alo* paire = liste_match(car(get_prop(cadr(tables), StrToSym("les_matches"))));
  EXPECT_EQ(car(paire), t[0]);
  EXPECT_EQ(cadr(paire), nullptr);
  // Names given as a text; the last table A2 has one winner, paired with non_match.
  Alo* gauche = get_prop(modele, StrToSym("tableauxGauche1"));
  // Two names give three tables: a4, a2 and the round that follows the last one.
  ASSERT_EQ(longueur(gauche), 3);
  EXPECT_EQ(cadr(liste_match(car(get_prop(nieme(gauche, 2), StrToSym("les_matches"))))),
            StrToSym("non_match"));
  // A position for which the model names no table gets no property.
  EXPECT_EQ(get_prop(modele, StrToSym("tableauxDessous1")), nullptr);
}

}  // namespace
}  // namespace valdore

#include "services/table_services.h"
#include "tables/table_services.h"

namespace valdore {
namespace {

class ServicesMoteur : public essai::TableauxEssai {};

// The calls go through services_tableaux(), so this checks the engine as other layers see it, with
// lists of cells where the engine's own functions return vectors.
TEST_F(ServicesMoteur, TheRestOfTheProgramReachesTheTablesThroughItsPort) {
  tireurs(2);
  serie("a", 4, 2, "((classement_initial 1 4))");
  serie("b", 2, 2, "((battus_tableau a4))", "progression_naturelle");
  installer_services_tableaux_moteur();
  bool cree = false;
  services_tableaux().initialisation_donnees_tableaux("ouvrir", cree);
  EXPECT_TRUE(cree);
  // a4, a2 and b2: a series in natural progression counts among the active tables too.
  EXPECT_EQ(longueur(services_tableaux().tableaux_actifs()), 3);
  Alo* a4 = services_tableaux().get_tableau(StrToSym("a4"));
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(get_prop_entier(a4, StrToSym("taille")), 4);
  EXPECT_EQ(longueur(services_tableaux().suite_depuis_tableau(StrToSym("a2"))), 1);
  Alo* naturelles = services_tableaux().suites_progression_naturelle();
  EXPECT_EQ(longueur(naturelles), 1);
  // The caller owns the cells of this list but not the series in it, so only the cells are freed.
  liberer_cellules(naturelles);
  EXPECT_TRUE(services_tableaux().sauver_tableaux_modifies());
  // The file name carries the table's name in capitals: a4 is written to tableauA4.txt.
  EXPECT_FALSE(essai::lire(dossier_ / "tableauA4.txt").empty());
  installer_services_tableaux(nullptr);
}

}  // namespace
}  // namespace valdore
