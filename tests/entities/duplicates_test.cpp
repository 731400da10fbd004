// Duplicate detection: the name distance and its acceptance limits, the exact and the
// approximate test over a table, the reserve match, the duplicate report and the count of
// missing or repeated identifiers and bib numbers.
#include "entities/duplicates.h"
#include "entities/entity_fixture.h"
#include "entities/field_values.h"

namespace valdore {
namespace {

class Doublons : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    fixer_alphabet_latin(true);
  }
  void TearDown() override {
    fixer_alphabet_latin(true);
    TablesEssai::TearDown();
  }
  // A fencer table of the clubs A and B with fencers given as field texts (club1 A or B).
  TFicheEntites& tireurs(const std::vector<std::pair<const char*, std::string>>& lignes) {
    TFicheEntites& clubs = table("club");
    clubs.inserer_ligne(entite("club", "[nom \"A\"]"));
    clubs.inserer_ligne(entite("club", "[nom \"B\"]"));
    TFicheEntites& t = table("tireur");
    for (auto& [club, champs] : lignes) {
      Alo* e = entite("tireur", champs);
      put_prop(e, std::string(club) == "A" ? clubs.entite(1) : clubs.entite(2), StrToSym("club1"));
      t.inserer_ligne(e);
    }
    return t;
  }
};

TEST(DistanceNoms, OneWayAndSymmetricDistances) {
  struct Cas {
    const char *a, *b;
    int aller, symetrique;
  };
  for (const Cas& c :
       {Cas{"DUPONT", "DUPONT", 0, 0}, Cas{"DUPONT", "DUPOND", 3, 3},
        Cas{"JEAN-PIERRE", "JEANPIERRE", 12, 1}, Cas{"MARTIN", "MARTINE", 2, 2},
        Cas{"JEAN_LUC", "JEAN.LUC", 3, 3}, Cas{"", "ABC", 6, 6}, Cas{"DUPONT", "dupont", 18, 18}}) {
    EXPECT_EQ(distance_noms(c.a, c.b), c.aller) << c.a << " / " << c.b;
    EXPECT_EQ(distance_symetrique(c.a, c.b), c.symetrique) << c.a << " / " << c.b;
    EXPECT_EQ(distance_symetrique(c.b, c.a), c.symetrique) << c.b << " / " << c.a;
  }
}

TEST(DistanceNoms, TheLimitGrowsWithTheLengthOfTheNames) {
  init_atomes();
  fixer_alphabet_latin(true);
  // Total length 10 and distance 4: within the limit 4 when not strict, beyond 2 when strict.
  EXPECT_EQ(proximite_nom_prenom("ABCDE", "X", " ABC ", "X", false), 4);
  EXPECT_EQ(proximite_nom_prenom("ABCDE", "X", "ABC", "X", true), 1000);
  // k letters A and m letters B against the k letters A: total length 2k + m, distance 2m.
  struct Cas {
    int k, m, strict, large;
  };
  for (const Cas& c : {Cas{4, 2, 1000, 4}, Cas{4, 3, 1000, 6}, Cas{7, 2, 4, 4}, Cas{7, 3, 1000, 6},
                       Cas{11, 2, 4, 4}, Cas{11, 3, 6, 6}, Cas{14, 4, 1000, 8}, Cas{15, 4, 8, 8},
                       Cas{14, 5, 1000, 10}, Cas{14, 9, 1000, 1000}}) {
    const std::string court(static_cast<size_t>(c.k), 'A');
    const std::string long_ = court + std::string(static_cast<size_t>(c.m), 'B');
    EXPECT_EQ(proximite_nom_prenom(long_, "", court, "", true), c.strict) << c.k << "+" << c.m;
    EXPECT_EQ(proximite_nom_prenom(court, "", long_, "", false), c.large) << c.k << "+" << c.m;
  }
}

TEST_F(Doublons, TheExactTestComparesNamesFirstAffiliationAndLicences) {
  TFicheEntites& t = tireurs({{"A", "[nom \"DUPONT\"] [prenom \"Jean\"] [licence_fie \"111\"]"},
                              {"B", "[nom \"DUPONT\"] [prenom \"Jean\"]"},
                              {"A", "[nom \"MARTIN\"] [prenom \"Luc\"] [licence \"9\"]"}});
  auto essai = [&](const char* club, const std::string& champs, int premiere = 1,
                   int a_sauter = -1) {
    Alo* e = entite("tireur", champs);
    put_prop(e, fiche_table(StrToSym("club"))->entite(std::string(club) == "A" ? 1 : 2),
             StrToSym("club1"));
    const int r = dejaNomPrenomMemeAffil(&t, e, premiere, a_sauter);
    liberer(e);
    return r;
  };
  // Blanks and case do not count; the club does.
  EXPECT_EQ(essai("A", "[nom \" dupont \"] [prenom \"JEAN\"] [licence_fie \"111\"]"), 1);
  EXPECT_EQ(essai("B", "[nom \"Dupont\"] [prenom \"Jean\"]"), 2);
  // Two different licences tell two people apart; one missing licence does not.
  EXPECT_EQ(essai("A", "[nom \"DUPONT\"] [prenom \"Jean\"] [licence_fie \"222\"]"), -1);
  EXPECT_EQ(essai("A", "[nom \"MARTIN\"] [prenom \"Luc\"]"), 3);
  EXPECT_EQ(essai("A", "[nom \"MARTIN\"] [prenom \"Luc\"] [licence \"8\"]"), -1);
  // The first row and the row to skip.
  EXPECT_EQ(essai("A", "[nom \"DUPONT\"] [prenom \"Jean\"]", 2), -1);
  EXPECT_EQ(essai("A", "[nom \"DUPONT\"] [prenom \"Jean\"]", 1, 1), -1);
  EXPECT_EQ(essai("A", "[nom \"DUPONT\"] [prenom \"Jean\"]", -5), 1);
  // A name changed and shown again is found under its new name.
  put_prop(t.entite(3), StrToChaine("DURAND"), sym_nom());
  t.afficher_ligne(3);
  EXPECT_EQ(essai("A", "[nom \"DURAND\"] [prenom \"Luc\"]"), 3);
}

TEST_F(Doublons, TheApproximateTestFindsTheNearestNameInTheSameAffiliation) {
  TFicheEntites& t = tireurs({{"A", "[nom \"DUPONT\"] [prenom \"Jean\"]"},
                              {"B", "[nom \"DUPOND\"] [prenom \"Jean\"]"},
                              {"A", "[nom \"DUPONTEL\"] [prenom \"Jean\"]"},
                              {"A", "[nom \"MARTIN\"] [prenom \"Paul\"]"}});
  Alo* e = entite("tireur", "[nom \"DUPOND\"] [prenom \"Jean\"]");
  put_prop(e, fiche_table(StrToSym("club"))->entite(1), StrToSym("club1"));
  // Row 2 is of another club; row 1 is nearer than row 3.
  EXPECT_EQ(DejaPresqueMemeAffil(&t, e, 1, -1), 1);
  EXPECT_EQ(DejaPresqueMemeAffil(&t, e, 1, 1), 3);
  EXPECT_EQ(DejaPresqueMemeAffil(&t, e, 4, -1), -1);
  fixer_alphabet_latin(false);
  EXPECT_EQ(DejaPresqueMemeAffil(&t, e, 1, -1), -1);
  liberer(e);
}

TEST_F(Doublons, ClubsAreComparedWhateverTheirLeagueAndNationsNever) {
  TFicheEntites& ligues = table("ligue");
  ligues.inserer_ligne(entite("ligue", "[nom \"L1\"]"));
  ligues.inserer_ligne(entite("ligue", "[nom \"L2\"]"));
  TFicheEntites& clubs = table("club");
  Alo* a = entite("club", "[nom \"ESCRIME PARIS\"]");
  put_prop(a, ligues.entite(1), StrToSym("ligue1"));
  clubs.inserer_ligne(a);
  Alo* b = entite("club", "[nom \"ESCRIME PARIZ\"]");
  put_prop(b, ligues.entite(2), StrToSym("ligue1"));
  EXPECT_EQ(DejaPresqueMemeAffil(&clubs, b, 1, -1), 1);
  EXPECT_EQ(dejaNomPrenomMemeAffil(&clubs, b, 1, -1), -1);
  liberer(b);
  TFicheEntites& nations = table("nation");
  nations.inserer_ligne(entite("nation", "[nom \"FRA\"]"));
  Alo* n = entite("nation", "[nom \"FRX\"]");
  EXPECT_EQ(DejaPresqueMemeAffil(&nations, n, 1, -1), -1);
  liberer(n);
}

TEST_F(Doublons, TheReportListsEachPairOnceFromItsUpperRow) {
  TFicheEntites& t = tireurs({{"A", "[nom \"DUPONT\"] [prenom \"Jean\"]"},
                              {"A", "[nom \"DUPONT\"] [prenom \"Jean\"]"},
                              {"A", "[nom \"DUPONTE\"] [prenom \"Jean\"]"},
                              {"B", "[nom \"ZORRO\"] [prenom \"Don\"]"}});
  std::vector<std::string> lignes;
  int n = 0;
  lister_doublons(&t, false, lignes, n);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_EQ(lignes[0], "TIREURS, #### DOUBLON ####");
  EXPECT_EQ(lignes[1], texte_affichage(t.entite(1)));
  EXPECT_EQ(lignes[2], texte_affichage(t.entite(2)));
  EXPECT_EQ(lignes[3], "");
  lignes.clear();
  lister_doublons(&t, true, lignes, n);
  EXPECT_EQ(n, 2);  // rows 2 and 3 are near: one possible pair
  ASSERT_EQ(lignes.size(), 8u);
  EXPECT_EQ(lignes[4], "TIREURS, doublon possible");
  EXPECT_EQ(lignes[5], texte_affichage(t.entite(2)));
  EXPECT_EQ(lignes[6], texte_affichage(t.entite(3)));
}

// The report over prepared keys, grouped by affiliation, finds exactly the pairs of the
// row-by-row scan, on generated names with realistic near-duplicates (accents, hyphens,
// swapped names, one-letter typos) spread over a few clubs, some with licences.
TEST_F(Doublons, TheReportFindsExactlyThePairsOfTheRowByRowScan) {
  TFicheEntites& clubs = table("club");
  for (int c = 0; c < 6; ++c)
    clubs.inserer_ligne(entite("club", "[nom \"C" + std::to_string(c) + "\"]"));
  TFicheEntites& t = table("tireur");
  const char* noms[] = {"DUPONT",     "DUPOND",      "MARTIN",     "MARTINE", "LEFEVRE",
                        "LEF\xC8VRE", "JEAN-PIERRE", "JEANPIERRE", "DURAND",  "DURANT",
                        "BERNARD",    "BERNARDI",    "PETIT",      "PETITE"};
  const char* prenoms[] = {"Jean", "Jeanne", "Luc", "Marie", "Anne-Sophie", "Anne Sophie", "Paul"};
  unsigned graine = 12345;
  auto hasard = [&graine](unsigned n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  for (int i = 0; i < 400; ++i) {
    std::string nom = noms[hasard(14)], prenom = prenoms[hasard(7)];
    if (hasard(5) == 0) std::swap(nom, prenom);
    if (hasard(4) == 0) nom[hasard(static_cast<unsigned>(nom.size()))] = 'X';
    // Some licences, so that rows of one name and club are told apart by them.
    const unsigned licence = hasard(6);
    const std::string champ_licence =
        licence < 3 ? " [licence \"L" + std::to_string(licence) + "\"]" : std::string();
    Alo* e = entite("tireur", "[nom \"" + nom + "\"] [prenom \"" + prenom + "\"]" + champ_licence);
    if (hasard(7) != 0)
      put_prop(e, clubs.entite(1 + static_cast<int>(hasard(6))), StrToSym("club1"));
    t.inserer_ligne(e);
  }
  std::vector<std::string> lignes;
  int n = 0;
  lister_doublons(&t, true, lignes, n);
  // The same report from the scan of every row below each row.
  std::vector<std::string> attendues;
  int m = 0;
  for (int r = 1; r < t.nb_lignes(); ++r) {
    Alo* e = t.entite(r);
    int d = dejaNomPrenomMemeAffil(&t, e, r + 1, -1);
    if (d > 0) {
      attendues.push_back("TIREURS, #### DOUBLON ####");
    } else {
      d = DejaPresqueMemeAffil(&t, e, r + 1, -1);
      if (d <= 0) continue;
      attendues.push_back("TIREURS, doublon possible");
    }
    ++m;
    attendues.push_back(texte_affichage(e));
    attendues.push_back(texte_affichage(t.entite(d)));
    attendues.push_back("");
  }
  EXPECT_GT(m, 50);
  EXPECT_EQ(n, m);
  EXPECT_EQ(lignes, attendues);
}

TEST_F(Doublons, MissingAndRepeatedIdentifiersAndBibsAreCountedAndTheFirstTwentyListed) {
  TFicheEntites& t = table("tireur");
  for (int i = 0; i < 25; ++i)
    t.inserer_ligne(entite("tireur", "[nom \"N" + std::to_string(i) + "\"]"));
  std::string sortie;
  EXPECT_EQ(nombreProblemesID(&t, 1, sortie), 25);
  EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\r'), 21);
  const std::string debut = "\rN0 : " + texte("pas_id") + "\rN1 : ";
  EXPECT_EQ(sortie.substr(0, debut.size()), debut);
  EXPECT_EQ(sortie.substr(sortie.size() - 7), "\r......");
  EXPECT_EQ(nombreProblemesID(&t, 0, sortie), 0);
  EXPECT_EQ(sortie, "");

  // Bibs: every fencer got one; two made equal (ignoring blanks and case of the text).
  EXPECT_EQ(nombreProblemesID(&t, 2, sortie), 0);
  put_prop(t.entite(7), IntToEnt(EntToInt(get_prop(t.entite(3), StrToSym("dossard")))),
           StrToSym("dossard"));
  EXPECT_EQ(nombreProblemesID(&t, 2, sortie), 1);
  EXPECT_NE(sortie.find(" : " + texte("dossard_en_double") + " : N2 / N6"), std::string::npos)
      << sortie;
}

TEST_F(Doublons, AnImportedFencerIsFoundInTheReserveOnceTheUserAgrees) {
  TFicheEntites& t = table("tireur");
  TFicheEntites& nations = table("nation");
  nations.inserer_ligne(entite("nation", "[nom \"FRA\"]"));
  nations.inserer_ligne(entite("nation", "[nom \"ITA\"]"));
  Alo* r1 = entite("tireur", "[nom \"DUPONT\"] [prenom \"Jean\"]");
  Alo* r2 = entite("tireur", "[nom \"DUPONTE\"] [prenom \"Jean\"]");
  put_prop(r1, nations.entite(1), StrToSym("nation1"));
  put_prop(r2, nations.entite(2), StrToSym("nation1"));
  affecter_liste(t.liste_reserve, liste2(r1, r2));
  Alo* e = entite("tireur", "[nom \"Dupont \"] [prenom \"Jean\"]");
  put_prop(e, nations.entite(2), StrToSym("nation1"));
  // The same full name (automatic capitals): at once, without a question.
  EXPECT_EQ(chercher_dans_reserve(&t, e, false), r1);
  EXPECT_TRUE(dialogues_affiches().empty());
  // Same nation required: the near one, once the user says yes.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_EQ(chercher_dans_reserve(&t, e, true), r2);
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_EQ(chercher_dans_reserve(&t, e, true), nullptr);
  // Nothing near enough: no question.
  put_prop(e, StrToChaine("TOUT AUTRE NOM"), sym_nom());
  EXPECT_EQ(chercher_dans_reserve(&t, e, false), nullptr);
  EXPECT_EQ(dialogues_affiches().size(), 2u);
  liberer(e);
}

}  // namespace
}  // namespace valdore
