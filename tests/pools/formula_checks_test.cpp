// The formula checks: the structure and qualification of a round and their propagation, the
// series names and origins, the coverage of the initial ranking, the tables laid out from
// the series with their destinations, ranked-after relation, groups and places, the reuse of
// descriptions read from a model, and the description check.
#include "base/code_page.h"
#include "base/text_helpers.h"
#include "lang/messages.h"
#include "pools/formula_checks.h"
#include "pools/formula_fixture.h"

#include <functional>
#include <map>
#include <set>

namespace valdore {
namespace {

class ControleFormule : public essai::FormuleEssai {
 protected:
  // The ranks given by every description, as (first rank -> count) over winners and losers.
  static std::map<int, int> places() {
    std::map<int, int> r;
    for (int i = 1; i <= nb_entites(sym("description_tableau")); ++i) {
      Alo* d = entite_ligne(sym("description_tableau"), i);
      if (get_prop(d, sym("groupe_clasmt_vainqueur")))
        r[entier(d, "rang_premier_vainqueur")] += entier(d, "nb_vainqueurs_clas");
      if (get_prop(d, sym("groupe_clasmt_battus")))
        r[entier(d, "rang_premier_battu")] += entier(d, "nb_battus_clas");
    }
    return r;
  }
  // True when the places follow one another from 1 to n without gap or overlap.
  static bool places_contigues(int n) {
    int attendu = 1;
    for (auto [rang, nombre] : places()) {
      if (rang != attendu || nombre <= 0) return false;
      attendu += nombre;
    }
    return attendu == n + 1;
  }
};

// ---------------------------------------------------------------------------------------
// Rounds

struct CasTour {
  const char* champs;
  int dans_poules, poules, taille, par_poule, indice, qualifies, fin;
};

TEST_F(ControleFormule, TheRoundCheckRecomputesTheStructureAndTheQualification) {
  const CasTour cas[] = {
      // 23 in pools of 6 with no pool count: 4 pools; a size below 3 becomes 6
      {"[entites_depart 23] [entites_par_poule 6] [nombre_poules 0]", 23, 4, 6, 0, 0, 0, 0},
      {"[entites_depart 23] [entites_par_poule 2] [nombre_poules 0]", 23, 4, 6, 0, 0, 0, 0},
      // a pool count that fits stays: 23 in 5 pools of 5
      {"[entites_depart 23] [entites_par_poule 5] [nombre_poules 5]", 23, 5, 5, 0, 0, 0, 0},
      // exempted come off the pools and are counted at the end
      {"[entites_depart 40] [entites_exemptees 4] [entites_par_poule 6] [qualifies_indice 20]", 36,
       6, 6, 0, 20, 20, 24},
      // per pool at most the pool size; by index at most what the pools leave
      {"[entites_depart 30] [nombre_poules 5] [entites_par_poule 6] [qualifies_par_poule 8]", 30, 5,
       6, 6, 0, 30, 30},
      {"[entites_depart 30] [nombre_poules 5] [entites_par_poule 6] [qualifies_par_poule 8] "
       "[qualifies_indice 40]",
       30, 5, 6, 6, 0, 30, 30},
      {"[entites_depart 30] [nombre_poules 5] [entites_par_poule 6] [qualifies_par_poule 4] "
       "[qualifies_indice 7]",
       30, 5, 6, 4, 7, 27, 27},
  };
  for (const CasTour& c : cas) {
    SCOPED_TRACE(c.champs);
    Alo* t = ligne("tour_de_poules", std::string("[numero 1] ") + c.champs);
    verifier_tour_de_poules(sym("tour_de_poules"), t, false);
    EXPECT_EQ(entier(t, "entites_dans_poules"), c.dans_poules);
    EXPECT_EQ(entier(t, "nombre_poules"), c.poules);
    EXPECT_EQ(entier(t, "entites_par_poule"), c.taille);
    EXPECT_EQ(entier(t, "qualifies_par_poule"), c.par_poule);
    EXPECT_EQ(entier(t, "qualifies_indice"), c.indice);
    EXPECT_EQ(entier(t, "qualifies"), c.qualifies);
    EXPECT_EQ(entier(t, "entites_fin"), c.fin);
    fiche_table(sym("tour_de_poules"))->vider();
  }
}

// The part qualified by index is what the pools leave, never below 0: 23 in 4 pools of 6
// with 6 qualified per pool leave -1; and a negative typed count is no count either.
TEST_F(ControleFormule, TheQualifiedByIndexAreNeverBelowZero) {
  Alo* t = ligne("tour_de_poules",
                 "[numero 1] [entites_depart 23] [nombre_poules 4] [entites_par_poule 6] "
                 "[qualifies_par_poule 6] [qualifies_indice 3]");
  verifier_tour_de_poules(sym("tour_de_poules"), t, false);
  EXPECT_EQ(entier(t, "qualifies_indice"), 0);
  EXPECT_EQ(entier(t, "qualifies"), 24);
  EXPECT_EQ(entier(t, "entites_fin"), 24);

  put_prop(t, IntToEnt(0), sym("qualifies_par_poule"));
  put_prop(t, IntToEnt(-3), sym("qualifies_indice"));
  verifier_tour_de_poules(sym("tour_de_poules"), t, false);
  EXPECT_EQ(entier(t, "qualifies_indice"), 0);
  EXPECT_EQ(entier(t, "entites_fin"), 0);
}

TEST_F(ControleFormule, AnAdjustedRoundIsToldAndItsEndCountGoesToTheNextRoundAndTheTables) {
  Alo* t1 = ligne("tour_de_poules",
                  "[numero 1] [entites_depart 40] [entites_dans_poules 40] [nombre_poules 7] "
                  "[entites_par_poule 6] [entites_exemptees 0] [qualifies_par_poule 0] "
                  "[qualifies_indice 32] [qualifies 32] [entites_fin 32]");
  Alo* t2 = ligne("tour_de_poules", "[numero 2] [entites_depart 32] [entites_par_poule 6]");
  Alo* a = serie("a", {"classement_initial 1-16"});
  // nothing adjusted, nothing said
  verifier_tour_de_poules(sym("tour_de_poules"), t1, false);
  EXPECT_TRUE(interaction_.messages.empty());

  // from a callback the check runs only with the gate set
  put_prop(t1, IntToEnt(20), sym("qualifies_indice"));
  verifier_tour_de_poules(sym("tour_de_poules"), t1, true);
  EXPECT_EQ(entier(t1, "entites_fin"), 32);

  {
    GardeControle garde(true, false);
    verifier_tour_de_poules(sym("tour_de_poules"), t1, true);
  }
  EXPECT_FALSE(controle_suites_et_tours());
  EXPECT_EQ(entier(t1, "entites_fin"), 20);
  EXPECT_EQ(entier(t2, "entites_depart"), 20);
  EXPECT_EQ(entier(t2, "nombre_poules"), 4);  // the next round went through the check too
  EXPECT_EQ(entier(a, "entites_dans_tableau"), entier(t2, "entites_fin"));
  ASSERT_FALSE(interaction_.messages.empty());
  EXPECT_EQ(interaction_.messages[0], majuscule_initiale(message("ajustement_tour", IntToEnt(1))));

  // with progressive entry the next round keeps its own entrants
  put_prop(formule(), sym("oui"), sym("entree_progressive"));
  put_prop(t1, IntToEnt(10), sym("qualifies_indice"));
  verifier_tour_de_poules(sym("tour_de_poules"), t1, false);
  EXPECT_EQ(entier(t1, "entites_fin"), 10);
  EXPECT_EQ(entier(t2, "entites_depart"), 20);
}

TEST_F(ControleFormule, ALastRoundByLevelQualifiesNobodyByPoolOrIndex) {
  put_prop(formule(), sym("oui"), sym("dernier_tour_par_niveau"));
  Alo* t = ligne("tour_de_poules",
                 "[numero 1] [entites_depart 24] [entites_exemptees 2] [entites_par_poule 6] "
                 "[qualifies_par_poule 2] [qualifies_indice 4]");
  verifier_tour_de_poules(sym("tour_de_poules"), t, false);
  EXPECT_EQ(entier(t, "entites_exemptees"), 0);
  EXPECT_EQ(entier(t, "entites_dans_poules"), 24);
  EXPECT_EQ(entier(t, "qualifies_par_poule"), 0);
  EXPECT_EQ(entier(t, "qualifies_indice"), 0);
  EXPECT_EQ(entier(t, "entites_fin"), 0);
  ASSERT_EQ(interaction_.messages.size(), 1u);
  EXPECT_EQ(interaction_.messages[0].rfind(texte("dernier_tour_par_niveau") + "\r", 0), 0u);
}

TEST_F(ControleFormule, RoundsAlreadyFencedAndPoolsAlreadyMadeAreLeftAlone) {
  Alo* t1 = ligne("tour_de_poules",
                  "[numero 1] [entites_depart 23] [nombre_poules 0] [entites_par_poule 6]");
  Alo* t2 = ligne("tour_de_poules",
                  "[numero 2] [entites_depart 23] [nombre_poules 0] [entites_par_poule 6]");
  fixer_etat_formule(sym("poules"), sym("en_cours"), 2);
  verifier_tour_de_poules(sym("tour_de_poules"), t1, false);
  EXPECT_EQ(entier(t1, "nombre_poules"), 0);
  // the current round whose pools exist keeps its structure, its qualification is computed
  put_prop(t2, IntToEnt(8), sym("qualifies_indice"));
  verifier_tour_de_poules(sym("tour_de_poules"), t2, false);
  EXPECT_EQ(entier(t2, "nombre_poules"), 0);
  EXPECT_EQ(entier(t2, "entites_fin"), 0);  // no pools: nothing to qualify from
}

// ---------------------------------------------------------------------------------------
// Series names, origins and coverage

TEST_F(ControleFormule, SeriesNamesMustBeSingleDistinctLetters) {
  serie("a", {"classement_initial 1-8"});
  serie("ab", {"classement_initial 9-16"});
  serie("\xE9", {"classement_initial 17-24"});
  serie("a", {"classement_initial 25-32"});
  verifier_formule(nullptr, false);
  const std::string c = console_jointe();
  EXPECT_NE(c.find(texte("nom_tab_err") + " : ab"), std::string::npos) << c;
  EXPECT_NE(c.find(texte("nom_tab_err") + " : \xE9"), std::string::npos) << c;
  EXPECT_NE(c.find(texte("nom_tab_dupli") + " : a"), std::string::npos) << c;
  EXPECT_NE(c.find(majuscules("ERROR: " + texte("err_formu_tab"))), std::string::npos);
  EXPECT_EQ(nb_erreurs_formule(), 3);
}

TEST_F(ControleFormule, InitialRangesMustCoverTheRankingOnce) {
  struct Cas {
    const char *a, *b;
    bool inacheve;
    const char* erreur;  // nullptr: no error
  } cas[] = {
      {"classement_initial 1-32", "classement-initial 33-64", false, nullptr},
      {"Classement_Initial 1_32", "classement-initial 33-64", false, nullptr},
      {"classement_initial 1-32", "classement_initial 30-64", false, "tir_tab2fois"},
      {"classement_initial 1-32", "classement_initial 40-64", false, "pas_tir_tab"},
      {"classement_initial 1-32", "classement_initial 40-64", true, nullptr},
      {"classement_initial 2-32", "classement_initial 33-64", false, "pas_tir_tab"},
  };
  for (const Cas& x : cas) {
    SCOPED_TRACE(std::string(x.a) + " / " + x.b);
    fiche_table(sym("suite_tableaux"))->vider();
    put_prop(formule(), x.inacheve ? sym_vrai() : nullptr, sym("inacheve"));
    serie("a", {x.a});
    serie("b", {x.b});
    vider_lignes_console();
    verifier_formule(nullptr, false);
    if (x.erreur) {
      EXPECT_EQ(nb_erreurs_formule(), 1);
      EXPECT_NE(console_jointe().find(texte(x.erreur)), std::string::npos);
    } else {
      EXPECT_EQ(nb_erreurs_formule(), 0) << console_jointe();
    }
  }
}

TEST_F(ControleFormule, WrongOriginsAreReportedAndLeftOut) {
  Alo* a = serie("a", {"classement_initial 1-16", "vainqueurs_suite z", "battus_tableau a3",
                       "battus_tableau", "premiers 1-4"});
  Alo* b = serie("b", {});
  verifier_formule(nullptr, false);
  const std::string c = console_jointe();
  EXPECT_NE(c.find("A, origine2, " + texte("val_err")), std::string::npos) << c;
  EXPECT_NE(c.find(texte("suite_inconnue") + " : z"), std::string::npos) << c;
  EXPECT_NE(c.find("A, origine3, " + texte("val_err")), std::string::npos) << c;
  EXPECT_NE(c.find("A, origine4, " + texte("val_err")), std::string::npos) << c;
  EXPECT_NE(c.find("A, origine5, " + texte("org_err")), std::string::npos) << c;
  EXPECT_NE(c.find("B, " + texte("pas_org")), std::string::npos) << c;
  EXPECT_EQ(AloToStr(get_prop(a, sym("origines"))), "((classement_initial 1 16))");
  EXPECT_EQ(AloToStr(get_prop(a, sym("classement_initial"))), "(1 16)");
  EXPECT_EQ(get_prop(b, sym("origines")), nullptr);
}

// A range must start at rank 1 or later: "-5-10" is no range.
TEST_F(ControleFormule, ARangeWithANegativeFirstRankIsRefused) {
  Alo* a = serie("a", {"classement_initial -5-10"});
  verifier_formule(nullptr, false);
  EXPECT_EQ(get_prop(a, sym("origines")), nullptr);
  EXPECT_EQ(get_prop(a, sym("classement_initial")), nullptr);
  EXPECT_NE(console_jointe().find("A, origine1, " + texte("val_err")), std::string::npos);
  EXPECT_EQ(noms_descriptions(), "");
}

TEST_F(ControleFormule, AQualifiedCountThatIsNoPowerOfTwoIsTold) {
  serie("a", {"classement_initial 1-32"}, 3);
  verifier_formule(nullptr, false);
  ASSERT_EQ(interaction_.messages.size(), 1u);
  EXPECT_EQ(interaction_.messages[0], texte("err_qualifes") + " : 3\r" + texte("zero_puis2"));
}

// ---------------------------------------------------------------------------------------
// Table layout

TEST_F(ControleFormule, ASeriesOfSixtyFourGetsItsTablesTheFinalAndTheSemiFinals) {
  Alo* a = serie("a", {"classement_initial 1-64"});
  EXPECT_TRUE(verifier_formule(nullptr, false));
  EXPECT_EQ(nb_erreurs_formule(), 0) << console_jointe();
  EXPECT_EQ(AloToStr(get_prop(a, sym("LesTableaux"))), "(a64 a32 a16 a8 a4 a2)");
  EXPECT_EQ(entier(a, "nombre_entites"), 64);
  EXPECT_EQ(noms_descriptions(), "a2 a4 a8 a16 a32 a64");
  EXPECT_EQ(texte_de(tab("a64"), "nom_etendu"), "tableau de 64");
  EXPECT_EQ(get_prop(tab("a64"), sym("destination_vainqueurs")), sym("a32"));
  EXPECT_EQ(get_prop(tab("a2"), sym("destination_vainqueurs")), nullptr);
  EXPECT_EQ(entier(tab("a32"), "nombre_entites"), 32);
  EXPECT_EQ(get_prop(tab("a32"), sym("suite")), sym("a"));
  EXPECT_EQ(entier(tab("a32"), "taille"), 32);
  // A2 is the final and gives rank 1; A4 is named the semi-finals
  EXPECT_EQ(entier(tab("a2"), "rang_premier_vainqueur"), 1);
  EXPECT_EQ(texte_de(tab("a2"), "nom_etendu"), texte("finale"));
  EXPECT_EQ(get_prop(tab("a2"), sym("finales")), sym_vrai());
  EXPECT_EQ(texte_de(tab("a4"), "nom_etendu"), texte("demi_finales"));
  EXPECT_EQ(get_prop(competition_, sym("Svainqueur")), sym_vrai());
  // losers ranked by the table they lost in: 2, 3, 5, 9 ... 33
  EXPECT_EQ((std::map<int, int>{{1, 1}, {2, 1}, {3, 2}, {5, 4}, {9, 8}, {17, 16}, {33, 32}}),
            places());
  EXPECT_EQ(entier(tab("a64"), "rang_premier_battu"), 33);
  EXPECT_EQ(nb_classes_fin(), 1);
}

TEST_F(ControleFormule, TheLosersOfTheSemiFinalsPlayForThirdPlace) {
  serie("a", {"classement_initial 1-64"});
  Alo* b = serie("b", {"battus_tableau A4"});
  verifier_formule(nullptr, false);
  EXPECT_EQ(entier(b, "nombre_entites"), 2);
  EXPECT_EQ(AloToStr(get_prop(b, sym("LesTableaux"))), "(b2)");
  EXPECT_EQ(get_prop(tab("a4"), sym("destination_battus")), sym("b2"));
  EXPECT_EQ(entier(tab("b2"), "rang_premier_vainqueur"), 3);
  EXPECT_EQ(get_prop(competition_, sym("troisieme_place")), sym("b2"));
  EXPECT_EQ(texte_de(tab("b2"), "nom_etendu"), texte("troisieme_place"));
  EXPECT_EQ(get_prop(tab("b2"), sym("finales")), sym_vrai());
  EXPECT_EQ(entier(tab("a8"), "rang_premier_battu"), 5);
  EXPECT_TRUE(places_contigues(64));
}

// (letter, origin) of a formula of 32 that ranks every place: the losers of each table of
// size s > 2 form a series of s / 2.
const std::vector<std::pair<std::string, std::string>>& suites_32_places() {
  static const std::vector<std::pair<std::string, std::string>> suites = {
      {"a", "classement_initial 1-32"}, {"b", "battus_tableau a4"},  {"c", "battus_tableau a8"},
      {"d", "battus_tableau c4"},       {"e", "battus_tableau a16"}, {"f", "battus_tableau e8"},
      {"g", "battus_tableau f4"},       {"h", "battus_tableau e4"},  {"i", "battus_tableau a32"},
      {"j", "battus_tableau i16"},      {"k", "battus_tableau j8"},  {"l", "battus_tableau k4"},
      {"m", "battus_tableau j4"},       {"n", "battus_tableau i8"},  {"o", "battus_tableau n4"},
      {"p", "battus_tableau i4"}};
  return suites;
}

// Every place of 32 decided: the losers of every table above the final play on, and so on
// down; the places given follow one another from 1 to 32, each once.
TEST_F(ControleFormule, AFormulaThatRanksEveryPlaceGivesEachPlaceOnce) {
  for (const auto& [lettre, origine] : suites_32_places()) serie(lettre, {origine});
  EXPECT_TRUE(verifier_formule(nullptr, false));
  EXPECT_EQ(nb_erreurs_formule(), 0) << console_jointe();
  EXPECT_EQ(nb_entites(sym("description_tableau")), 31);
  EXPECT_TRUE(places_contigues(32));
  for (auto [rang, nombre] : places()) EXPECT_EQ(nombre, 1) << rang;
  EXPECT_EQ(entier(tab("p2"), "rang_premier_vainqueur"), 19);
  EXPECT_EQ(texte_de(tab("k2"), "nom_etendu"), message("neme_place", IntToEnt(29)));
}

// The layout that the series callback makes after an edit that moves destinations is the
// layout of the edited formula checked afresh: nothing of the walks downstream of the tables
// made before the edit is kept. And every table is ranked after the tables downstream of
// its winners' destination as a plain walk of the written destinations finds them.
TEST_F(ControleFormule, TheLayoutAfterAnEditIsTheEditedFormulasLaidOutAfresh) {
  // The keys the layout derives, by description name (the display names are kept across a
  // rebuild and left out).
  auto disposition = [] {
    std::map<std::string, std::string> r;
    for (int i = 1; i <= nb_entites(sym("description_tableau")); ++i) {
      Alo* d = entite_ligne(sym("description_tableau"), i);
      std::string v;
      for (const char* c :
           {"nombre_entites", "destination_vainqueurs", "destination_battus", "classe_apres",
            "groupe_clasmt_vainqueur", "groupe_clasmt_battus", "rang_premier_vainqueur",
            "nb_vainqueurs_clas", "rang_premier_battu", "nb_battus_clas", "finales"})
        v += std::string(c) + "=" + AloToStr(get_prop(d, sym(c))) + " ";
      r[AloToTexte(get_prop(d, sym_nom()))] = v;
    }
    return r;
  };
  auto cle_minuscules = [](Alo* nom) { return minuscules(AloToTexte(nom)); };
  // The plain walk: both written destinations, recursively, to a depth of 19.
  std::function<void(Alo*, int, std::set<std::string>&)> aval = [&](Alo* nom, int profondeur,
                                                                    std::set<std::string>& r) {
    Alo* d = nom ? description_tableau_de(nom) : nullptr;
    if (!d || profondeur >= 19) return;
    for (const char* c : {"destination_vainqueurs", "destination_battus"})
      if (Alo* suivant = get_prop(d, sym(c))) {
        r.insert(cle_minuscules(suivant));
        aval(suivant, profondeur + 1, r);
      }
  };
  auto apres_les_vainqueurs = [&] {
    for (int i = 1; i <= nb_entites(sym("description_tableau")); ++i) {
      Alo* d = entite_ligne(sym("description_tableau"), i);
      Alo* w = get_prop(d, sym("destination_vainqueurs"));
      if (!w) continue;
      std::set<std::string> attendu{cle_minuscules(w)};
      aval(w, 0, attendu);
      std::set<std::string> apres;
      for (Alo* c = get_prop(d, sym("classe_apres")); c; c = cdr(c))
        apres.insert(cle_minuscules(car(c)));
      for (const std::string& t : attendu)
        EXPECT_TRUE(apres.count(t)) << AloToTexte(get_prop(d, sym_nom())) << " after " << t;
    }
  };

  std::vector<std::pair<std::string, std::string>> suites = suites_32_places();
  std::vector<Alo*> lignes;
  for (const auto& [lettre, origine] : suites) lignes.push_back(serie(lettre, {origine}));
  ASSERT_TRUE(verifier_formule(nullptr, false));
  apres_les_vainqueurs();
  const auto avant = disposition();

  // The losers of a8 and of a16 change places: c takes those of a16, e those of a8, and the
  // series below them follow.
  GardeControle garde(true, false);
  for (const auto& [lettre, origine] :
       std::vector<std::pair<std::string, std::string>>{{"c", "battus_tableau a16"},
                                                        {"e", "battus_tableau a8"},
                                                        {"d", "battus_tableau e4"},
                                                        {"f", "battus_tableau c8"},
                                                        {"h", "battus_tableau c4"}}) {
    const size_t j = static_cast<size_t>(lettre[0] - 'a');
    suites[j].second = origine;
    put_prop(lignes[j], StrToChaine(origine), sym("origine1"));
  }
  put_prop(lignes[7], sym_vrai(), sym("modifie"));
  verifier_suite_tableaux(sym("suite_tableaux"), lignes[7]);
  EXPECT_EQ(nb_erreurs_formule(), 0) << console_jointe();
  EXPECT_TRUE(places_contigues(32));
  apres_les_vainqueurs();
  const auto apres_edition = disposition();
  EXPECT_NE(apres_edition, avant);

  fiche_table(sym("suite_tableaux"))->vider();
  fiche_table(sym("description_tableau"))->vider();
  for (const auto& [lettre, origine] : suites) serie(lettre, {origine});
  ASSERT_TRUE(verifier_formule(nullptr, false));
  EXPECT_EQ(disposition(), apres_edition);
}

TEST_F(ControleFormule, WinnersOfASeriesGoOnToTheSeriesThatTakesThem) {
  Alo* a = serie("a", {"classement_initial 1-32"}, 8);
  Alo* b = serie("b", {"vainqueurs_suite a"});
  verifier_formule(nullptr, false);
  EXPECT_EQ(nb_erreurs_formule(), 0) << console_jointe();
  EXPECT_EQ(AloToStr(get_prop(a, sym("LesTableaux"))), "(a32 a16)");
  EXPECT_EQ(entier(b, "nombre_entites"), 8);
  EXPECT_EQ(AloToStr(get_prop(b, sym("LesTableaux"))), "(b8 b4 b2)");
  EXPECT_EQ(get_prop(a, sym("destination")), sym("b"));
  EXPECT_EQ(get_prop(tab("a16"), sym("destination_vainqueurs")), sym("b8"));
  EXPECT_TRUE(places_contigues(32));
  EXPECT_EQ(entier(tab("a16"), "rang_premier_battu"), 9);
  EXPECT_EQ(entier(tab("a16"), "nb_battus_clas"), 8);
}

TEST_F(ControleFormule, ASeriesTakingLaterRanksIsRankedAfterTheOther) {
  serie("a", {"classement_initial 1-32"});
  serie("b", {"classement_initial 33-64"});
  verifier_formule(nullptr, false);
  EXPECT_NE(member(sym("a32"), get_prop(tab("b32"), sym("classe_apres"))), nullptr);
  EXPECT_EQ(member(sym("b32"), get_prop(tab("a32"), sym("classe_apres"))), nullptr);
  EXPECT_TRUE(places_contigues(64));
  EXPECT_EQ(entier(tab("b2"), "rang_premier_vainqueur"), 33);
  EXPECT_EQ(texte_de(tab("b2"), "nom_etendu"), message("neme_place", IntToEnt(33)));
}

TEST_F(ControleFormule, TwoSeriesTakingTheSameWinnersAreReported) {
  serie("a", {"classement_initial 1-32"}, 8);
  serie("b", {"vainqueurs_suite a"});
  serie("c", {"vainqueurs_suite a"});
  verifier_formule(nullptr, false);
  EXPECT_NE(console_jointe().find(message("dest_vain_dupli", sym("a"))), std::string::npos)
      << console_jointe();
}

TEST_F(ControleFormule, CircularOriginsBuildNoTables) {
  Alo* a = serie("a", {"vainqueurs_suite b"});
  serie("b", {"vainqueurs_suite a"});
  serie("c", {"classement_initial 1-8"});
  EXPECT_FALSE(verifier_formule(nullptr, false));
  EXPECT_NE(console_jointe().find(texte("circu_tab")), std::string::npos);
  EXPECT_NE(console_jointe().find(texte("suites_ok") + " : (c)"), std::string::npos)
      << console_jointe();
  EXPECT_EQ(noms_descriptions(), "c2 c4 c8");
  EXPECT_EQ(get_prop(a, sym("LesTableaux")), nullptr);
  ASSERT_FALSE(interaction_.messages.empty());
  EXPECT_EQ(interaction_.messages.back(), texte("erreur_cal") + "\r" + texte("revoir_formule"));
}

TEST_F(ControleFormule, DescriptionsReadWithAModelAreReusedOrRebuiltWhenSomeAreMissing) {
  serie("a", {"classement_initial 1-8"});
  verifier_formule(nullptr, false);
  // a typed destination stays when the descriptions are reused
  put_prop(tab("a8"), sym("b2"), sym("destination_battus"));
  EXPECT_TRUE(verifier_formule(nullptr, true));
  EXPECT_EQ(get_prop(tab("a8"), sym("destination_battus")), sym("b2"));
  EXPECT_TRUE(interaction_.messages.empty());
  // one missing: rebuilt, and the user told
  TFicheEntites* t = fiche_table(sym("description_tableau"));
  t->supprimer_ligne_entite(t->ligne_index_nom("a4"));
  put_prop(tab("a8"), StrToChaine("quarts de finale"), sym("nom_etendu"));
  EXPECT_TRUE(verifier_formule(nullptr, true));
  EXPECT_EQ(noms_descriptions(), "a2 a4 a8");
  EXPECT_EQ(get_prop(tab("a8"), sym("destination_battus")), nullptr);
  // the name typed by the user survives the rebuild
  EXPECT_EQ(texte_de(tab("a8"), "nom_etendu"), "quarts de finale");
  ASSERT_EQ(interaction_.messages.size(), 1u);
  EXPECT_EQ(interaction_.messages[0], texte("erreur_cal") + "\r" + texte("modif_suites_expli2"));
}

TEST_F(ControleFormule, TheSeriesCallbacksRunOnlyInAStrongModification) {
  Alo* a = serie("a", {"classement_initial 1-8"});
  put_prop(a, sym_vrai(), sym("modifie"));
  verifier_suite_tableaux(sym("suite_tableaux"), a);
  EXPECT_EQ(noms_descriptions(), "");
  GardeControle garde(true, false);
  Alo* nom = description_champ(sym("suite_tableaux"), sym_nom());
  put_prop(nom, sym_vrai(), sym("saisie_bloquee"));
  verifier_suite_tableaux(sym("suite_tableaux"), a);
  EXPECT_EQ(noms_descriptions(), "");
  put_prop(nom, nullptr, sym("saisie_bloquee"));
  verifier_suite_tableaux(sym("suite_tableaux"), a);
  EXPECT_EQ(noms_descriptions(), "a2 a4 a8");
  // a series being added is checked with the others before it is a row
  Alo* b = entite("suite_tableaux", "[nom b] [origine1 \"battus_tableau a8\"] [qualifies 0]");
  EXPECT_TRUE(verifier_ajout_suite_tableaux(sym("suite_tableaux"), b));
  EXPECT_EQ(noms_descriptions(), "a2 a4 a8 b2 b4");
  EXPECT_EQ(compte(b), 0);
  liberer(b);
}

// The entity tables call the checks bound to the formula classes when a row is added.
TEST_F(ControleFormule, RowsAddedThroughTheirTablesAreChecked) {
  GardeControle garde(true, false);
  Alo* t = entite("tour_de_poules", "[numero 1] [entites_depart 23] [entites_par_poule 6]");
  ASSERT_EQ(ajouterEntite(fiche_table(sym("tour_de_poules")), t, true), t);
  EXPECT_EQ(entier(t, "nombre_poules"), 4);
  Alo* a = entite("suite_tableaux", "[nom a] [origine1 \"classement_initial 1-16\"] [qualifies 0]");
  ASSERT_EQ(ajouterEntite(fiche_table(sym("suite_tableaux")), a, true), a);
  EXPECT_EQ(noms_descriptions(), "a2 a4 a8 a16");
  EXPECT_EQ(nb_suites_tableaux(), 1);
}

TEST_F(ControleFormule, TheDescriptionCheckReportsUnknownDestinationsAndRecomputesThePlaces) {
  serie("a", {"classement_initial 1-8"});
  serie("b", {"battus_tableau a4"});
  verifier_formule(nullptr, false);
  GardeControle garde(false, true);
  // the third-place table removed by hand: its losers go nowhere, the places follow
  Alo* a4 = tab("a4");
  put_prop(a4, sym("x4"), sym("destination_battus"));
  put_prop(a4, sym_vrai(), sym("modifie"));
  verifier_description_tableau(sym("description_tableau"), a4);
  EXPECT_NE(console_jointe().find(texte("tab_incorrect_inconnu") + " : x4"), std::string::npos);
  EXPECT_EQ(get_prop(a4, sym("groupe_clasmt_battus")), nullptr);
  put_prop(a4, nullptr, sym("destination_battus"));
  verifier_description_tableau(sym("description_tableau"), a4);
  EXPECT_EQ(entier(a4, "groupe_clasmt_battus"), 5);
  EXPECT_EQ(entier(a4, "rang_premier_battu"), 5);
  EXPECT_EQ(entier(a4, "nb_battus_clas"), 2);
  // a group edit recomputes the places only: groups typed stay
  Alo* v = description_champ(sym("description_tableau"), sym("destination_vainqueurs"));
  put_prop(v, sym_vrai(), sym("saisie_bloquee"));
  Alo* a8 = tab("a8");
  const int g = entier(a8, "groupe_clasmt_battus");
  put_prop(a8, IntToEnt(g + 10), sym("groupe_clasmt_battus"));
  put_prop(a8, sym_vrai(), sym("modifie"));
  verifier_description_tableau(sym("description_tableau"), a8);
  EXPECT_EQ(entier(a8, "groupe_clasmt_battus"), g + 10);
  put_prop(v, nullptr, sym("saisie_bloquee"));
}

TEST_F(ControleFormule, NothingIsCheckedOnAStationThatOpenedTheCompetitionFromTheNetwork) {
  Alo* a = serie("a", {"classement_initial 1-8"});
  fixer_ouvert_client_udp(true);
  verifier_formule(nullptr, false);
  erreur_formule("x", nullptr);
  EXPECT_EQ(get_prop(a, sym("LesTableaux")), nullptr);
  EXPECT_EQ(lignes_console().size(), 0u);
}

}  // namespace
}  // namespace valdore
