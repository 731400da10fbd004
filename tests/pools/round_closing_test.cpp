// Closing a round of pools: the ranking of the round by the published order, its cut, the
// refusal while a pool is unfinished, the stored rankings of the round and of the next one,
// the phase, the rounds added up, the whole-round marks and the readers of the rankings.
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "pools/round_closing.h"
#include "round_fixture.h"
#include "services/pool_services.h"
#include "support/shown_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace valdore::essai {
namespace {

using ClotureTour = TourEssai;

// The published order: victories over bouts fought (not victories alone), then hits scored
// minus received, then hits scored, across pools of unequal size.
TEST_F(ClotureTour, RanksByVictoryRatioAcrossPoolsOfUnequalSize) {
  std::vector<Alo*> t = tireurs(11);
  ligne_tour(2, 0, 6, 11);
  etat("poules", "en_cours", 1);
  tour(1);  // a second round
  // Pool 1 of six: A 5/5, B 4/5, C 3/5 ... Pool 2 of five: G 4/4, H 3/4, I 2/4 ...
  Alo* p1 = poule_de(1, 1, {t[0], t[1], t[2], t[3], t[4], t[5]});
  Alo* p2 = poule_de(1, 2, {t[6], t[7], t[8], t[9], t[10]});
  remplir(p1, 1, 1, 1);
  remplir(p2, 1, 2, 1);
  // B beaten a second time, by F: 3/5.
  Alo* r = nieme(grille_poule(p1), place(p1, t[5]));
  set_nieme(r, place(p1, t[1]), liste2(StrToSym("v"), IntToEnt(5)));
  Alo* r2 = nieme(grille_poule(p1), place(p1, t[1]));
  set_nieme(r2, place(p1, t[5]), liste2(StrToSym("d"), IntToEnt(4)));
  maj_complete_poule(p1, tour_de_poules_formule(1), 1);

  Alo* l = fermer();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(nombre_, 11);
  // A 5/5 and G 4/4 tie on the ratio; A has the better index. H with 3 of 4 (.75) before
  // B and C with 3 of 5 (.6), B by the index; I with 2 of 4 before D with 2 of 5; E and F
  // with 1 of 5 after J with 1 of 4, E by the index.
  EXPECT_EQ(rangs(l), "q1A q2G q3H q4B q5C q6I e7D e8J e9E e10F e11K");
  liberer(l);
  EXPECT_EQ(stocke("claspou_fin_1.txt"), "q1A q2G q3H q4B q5C q6I e7D e8J e9E e10F e11K");
  EXPECT_EQ(stocke("claspou_init_2.txt"), "q1A q2G q3H q4B q5C q6I");
  EXPECT_EQ(phase(), "poules constitution 2");
  Alo* rt = tour_de_poules_formule(1);
  EXPECT_EQ(get_prop_entier(rt, StrToSym("qualifies")), 6);
  EXPECT_EQ(get_prop_entier(rt, StrToSym("entites_fin")), 6);
  EXPECT_EQ(get_prop(rt, StrToSym("ModifWeb")), sym_vrai());
  EXPECT_EQ(get_prop_entier(entree_classement("claspou_fin_1.txt"), StrToSym("nutour")), 1);
  // Closing again is refused: the round is being constituted.
  EXPECT_EQ(fermer(), nullptr);
}

// Closing used to cut whatever the pools held: a pool with results still to enter was
// ranked on its partial results and the ranking stored.
TEST_F(ClotureTour, UnfinishedOrMissingPoolsAreNamedAndNothingIsStored) {
  std::vector<Alo*> t = tireurs(12);
  ligne_tour(3, 0, 6, 12);
  etat("poules", "en_cours", 1);
  Alo* p1 = poule_de(1, 1, {t[0], t[1], t[2], t[3]});
  Alo* p2 = poule_de(1, 2, {t[4], t[5], t[6], t[7]});
  Alo* p3 = poule_de(1, 3, {t[8], t[9], t[10], t[11]});
  remplir(p1, 1, 1);
  bout(p2, 0, 1, 3);
  maj_complete_poule(p2, tour_de_poules_formule(1), 2);
  maj_complete_poule(p3, tour_de_poules_formule(1), 3);
  EXPECT_EQ(fermer(), nullptr);
  EXPECT_EQ(message_dernier_dialogue(),
            texte("erreur") + " : " + message("poules_pas_finies", StrToChaine("2, 3")));
  remplir(p3, 1, 3);
  EXPECT_EQ(fermer(), nullptr);
  EXPECT_EQ(message_dernier_dialogue(),
            texte("erreur") + " : " + message("poule_pas_finie", StrToChaine("2")));
  EXPECT_EQ(entree_classement("claspou_fin_1.txt"), nullptr);
  EXPECT_EQ(entree_classement("clas_fin_poules.txt"), nullptr);
  EXPECT_EQ(phase(), "poules en_cours 1");
  // The ranking during the round is not refused: it ranks on the bouts due.
  Alo* l = fermer(false);
  EXPECT_NE(l, nullptr);
  liberer(l);
  EXPECT_EQ(entree_classement("claspou_fin_1.txt"), nullptr);
  // A pool missing altogether.
  oter_poule_cache(1, 2);
  EXPECT_EQ(fermer(), nullptr);
  EXPECT_EQ(message_dernier_dialogue(),
            texte("erreur") + " : " + message("poule_no", IntToEnt(2)) + " : " + texte("vide"));
  EXPECT_EQ(phase(), "poules en_cours 1");
}

// Two per pool in pools of six, and four more through the ranking: the best of the others.
TEST_F(ClotureTour, QualifiedInTheirPoolThenTheBestOfTheOthers) {
  std::vector<Alo*> t = tireurs(12);
  ligne_tour(2, 2, 4, 12);
  etat("poules", "en_cours", 1);
  // Pool 2 wins by less: its fencers have worse indices.
  Alo* p1 = poule_de(1, 1, {t[0], t[2], t[4], t[6], t[8], t[10]});
  Alo* p2 = poule_de(1, 2, {t[1], t[3], t[5], t[7], t[9], t[11]});
  remplir(p1, 1, 1, 1);
  remplir(p2, 1, 2, 3);
  Alo* l = fermer();
  // A, B (5/5), C, D (4/5) qualified in their pools; then E, F (3/5), H, G (2/5) by the
  // ranking: in the pool won by less, the losers have the better index.
  EXPECT_EQ(rangs(l), "q1A q2B q3C q4D q5E q6F q7H q8G e9J e10I e11L e12K");
  liberer(l);
  EXPECT_EQ(get_prop_entier(tour_de_poules_formule(1), StrToSym("qualifies")), 8);
  EXPECT_EQ(get_prop_entier(tour_de_poules_formule(1), StrToSym("qualifies_indice")), 4);
}

// Equal at the cut: by default all of them qualify, beyond the announced number; a barrage
// cancelled leaves the round in progress with nothing stored.
TEST_F(ClotureTour, TieAtTheCut) {
  std::vector<Alo*> t = tireurs(6);
  ligne_tour(2, 0, 1, 6);
  etat("poules", "en_cours", 1);
  Alo* p1 = poule_de(1, 1, {t[0], t[2], t[4]});
  Alo* p2 = poule_de(1, 2, {t[1], t[3], t[5]});
  remplir(p1, 1, 1);
  remplir(p2, 1, 2);
  std::string titre;
  int coupe = -1;
  installer_barrage_tour([&](Alo*& lignes, int c, const std::string& t, bool& regle) {
    titre = t;
    coupe = c;
    regle = false;
    return c;
  });
  Alo* l = fermer();
  liberer(l);
  EXPECT_EQ(coupe, 1);
  EXPECT_EQ(titre, texte("y_a_barrage") + " - " + texte("rang") + " : 1");
  EXPECT_EQ(entree_classement("claspou_fin_1.txt"), nullptr);
  EXPECT_EQ(phase(), "poules en_cours 1");
  installer_barrage_tour(nullptr);
  l = fermer();
  EXPECT_EQ(rangs(l), "q1A q1B e3C e3D e5E e5F");
  liberer(l);
  EXPECT_EQ(get_prop_entier(tour_de_poules_formule(1), StrToSym("qualifies")), 2);
  // The last round, no series of tables: the competition is finished.
  EXPECT_EQ(phase(), "termine constitution 1");
  EXPECT_EQ(stocke("clas_fin_poules.txt"), "q1A q1B");
  EXPECT_EQ(get_prop_entier(entree_classement("clas_fin_poules.txt"), StrToSym("nutour")), 100);
}

TEST_F(ClotureTour, LastRoundLeadsToTheTablesOrEndsTheCompetition) {
  std::vector<Alo*> t = tireurs(4);
  entite("suite_tableaux", 1, "[nom \"A\"]");
  Alo* rt = ligne_tour(1, 0, 2, 4);
  etat("poules", "en_cours", 1);
  remplir(poule_de(1, 1, t), 1, 1);
  std::vector<std::string> suites;
  SuitesCloture s;
  s.publier_poules = [&](int tour) { suites.push_back("pages " + std::to_string(tour)); };
  s.classement_general = [&] { suites.push_back("general"); };
  // The immediate save is the main window's.
  struct Fenetre : FenetreApplication {
    std::vector<std::string>& suites;
    explicit Fenetre(std::vector<std::string>& s) : suites(s) {}
    void sauvegarde_immediate(const std::string& trace) override { suites.push_back(trace); }
  } fenetre(suites);
  installer_fenetre_application(&fenetre);
  struct Retour {
    ~Retour() { installer_fenetre_application(nullptr); }
  } retour;
  installer_suites_cloture(s);
  fermer_tour();
  EXPECT_EQ(phase(), "tableaux constitution 1");
  EXPECT_EQ(suites, (std::vector<std::string>{"pages 1", "classementDesPoules"}));
  // No qualified at all: finished, and the general ranking follows.
  etat("poules", "en_cours", 1);
  put_prop(rt, IntToEnt(0), StrToSym("qualifies_indice"));
  suites.clear();
  Alo* l = fermer();
  liberer(l);
  EXPECT_EQ(phase(), "termine constitution 1");
  EXPECT_EQ(suites, (std::vector<std::string>{"pages 1", "general", "classementDesPoules"}));
  EXPECT_EQ(stocke("clas_fin_poules.txt"), "");
}

// The exempted of a round stand ahead of its qualified in the entry ranking of the next.
TEST_F(ClotureTour, ExemptedJoinTheNextRoundAheadOfTheQualified) {
  std::vector<Alo*> t = tireurs(5);
  ligne_tour(1, 0, 2, 4, 1);
  tour(1);
  Alo* init = nullptr;
  init = cons(cons(StrToSym("x"), cons(IntToEnt(1), cons(t[4], nullptr))), init);
  enregistrer_classement("claspou_init_1.txt", 0, init);
  etat("poules", "en_cours", 1);
  remplir(poule_de(1, 1, {t[0], t[1], t[2], t[3]}), 1, 1);
  fermer_tour();
  EXPECT_EQ(stocke("claspou_init_2.txt"), "x1E q2A q3B");
  EXPECT_EQ(get_prop_entier(tour_de_poules_formule(1), StrToSym("entites_fin")), 3);
  // The next round is entered from it: the exempted of round 1 fence round 2.
  bool ok = false;
  dialogues_.ajouter_reponse(repondre(resultats::oui));  // fencers without a nation: go on
  Alo* entrants = entrants_du_tour(2, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(rangs(entrants), "q1E q2A q3B");
  liberer(entrants);
}

// With the last two rounds added up, the last round is cut on the results of both; a
// special ranking by rank in the pool asks first and puts the option back to one round.
TEST_F(ClotureTour, RoundsAddedUpForTheLastCut) {
  std::vector<Alo*> t = tireurs(4);
  ligne_tour(1, 0, 4, 4);
  ligne_tour(1, 0, 2, 4);
  put_prop(formule_, IntToEnt(2), StrToSym("qual_fin_poules_sur"));
  // Round 1 as stored: A 0 of 3 ... D 3 of 3.
  Alo* fin1 = nullptr;
  const int v1[] = {0, 1, 2, 3};
  for (int i = 3; i >= 0; --i)
    fin1 = cons(nouvelle_ligne_classement(StrToSym("q"), IntToEnt(4 - i), t[static_cast<size_t>(i)],
                                          3, v1[i], 5 * v1[i], 10, IntToEnt(4 - i), 3, 1),
                fin1);
  enregistrer_classement("claspou_fin_1.txt", 1, fin1);
  etat("poules", "en_cours", 2);
  remplir(poule_de(2, 1, t), 2, 1);
  // Round 2 alone: A 3/3, B 2/3, C 1/3, D 0/3. Both rounds: everybody 3 of 6, then by
  // index: A 15 - 16, B 17 - 19, C 19 - 22, D 21 - 25.
  Alo* l = fermer();
  ASSERT_NE(l, nullptr);
  Alo* a = ligne_classement_de(t[0], l);
  Alo* d = ligne_classement_de(t[3], l);
  EXPECT_EQ(colonne_entiere(a, COL_TIRES), 6);
  EXPECT_EQ(colonne_entiere(a, COL_VICTOIRES), 3);
  EXPECT_EQ(colonne_entiere(d, COL_VICTOIRES), 3);
  EXPECT_EQ(colonne_entiere(d, COL_TD), 21);
  EXPECT_EQ(colonne_entiere(d, COL_TR), 25);
  EXPECT_EQ(rangs(l), "q1A q2B e3C e4D");
  liberer(l);

  // The special ranking: refused at the question, nothing changes.
  etat("poules", "en_cours", 2);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_EQ(fermer(true, true), nullptr);
  EXPECT_EQ(get_prop_entier(formule_, StrToSym("qual_fin_poules_sur")), 2);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  l = fermer(true, true);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(get_prop_entier(formule_, StrToSym("qual_fin_poules_sur")), 1);
  EXPECT_EQ(colonne_entiere(ligne_classement_de(t[0], l), COL_TIRES), 3);
  EXPECT_EQ(get_prop(tour_de_poules_formule(2), StrToSym("classement_special")),
            StrToSym("rangPoule"));
  liberer(l);
}

// A fencer who fenced a whole round and abandons in the next is ranked; one who abandons in
// the first round is not.
TEST_F(ClotureTour, AbandonAfterAWholeRoundIsRanked) {
  std::vector<Alo*> t = tireurs(8);
  ligne_tour(2, 0, 8, 8);
  ligne_tour(1, 0, 3, 4);
  etat("poules", "en_cours", 1);
  Alo* p1 = poule_de(1, 1, {t[0], t[1], t[2], t[3]});
  Alo* p2 = poule_de(1, 2, {t[4], t[5], t[6], t[7]});
  remplir(p1, 1, 1);
  remplir(p2, 1, 2);
  retrait(p2, t[7], "a");
  maj_complete_poule(p2, tour_de_poules_formule(1), 2);
  Alo* l = fermer();
  EXPECT_EQ(rangs(l), "q1A q2E q3B q4F q5C q6G q7D a()H");
  liberer(l);
  EXPECT_EQ(AloToStr(get_prop(t[7], StrToSym("afe_ici"))), "(a 1 2)");
  EXPECT_EQ(get_prop(t[7], StrToSym("no_premier_tour_entier")), nullptr);

  etat("poules", "en_cours", 2);
  Alo* p3 = poule_de(2, 1, {t[0], t[1], t[2], t[3]});
  remplir(p3, 2, 1);
  retrait(p3, t[1], "a");
  maj_complete_poule(p3, tour_de_poules_formule(2), 1);
  l = fermer();
  EXPECT_EQ(rangs(l), "q1A q2C q3D a4B");
  liberer(l);
  EXPECT_EQ(get_prop_entier(t[1], StrToSym("no_premier_tour_entier")), 1);
}

TEST_F(ClotureTour, RankingOfARoundForExportsIsStable) {
  std::vector<Alo*> t = tireurs(5);
  ligne_tour(1, 0, 2, 4, 1);
  tour(1);
  enregistrer_classement("claspou_init_1.txt", 0,
                         liste1(cons(StrToSym("x"), cons(IntToEnt(1), cons(t[4], nullptr)))));
  etat("poules", "en_cours", 1);
  remplir(poule_de(1, 1, {t[0], t[1], t[2], t[3]}), 1, 1);
  fermer_tour();
  put_prop(t[4], StrToSym("exempte"), StrToSym("groupe"));
  for (int fois = 0; fois < 2; ++fois) {
    Alo* e = classement_fin_tour(1);
    EXPECT_EQ(longueur(e), 1);
    liberer_cellules(e);
    // Shifted by the one exempted; the stored ranking keeps its own ranks.
    EXPECT_EQ(get_prop_entier(t[0], StrToSym("rang")), 2);
    EXPECT_EQ(get_prop_entier(t[3], StrToSym("rang")), 5);
  }
  EXPECT_EQ(stocke("claspou_fin_1.txt"), "q1A q2B e3C e4D");
  // The rows of each kind.
  Alo* q = entites_du_classement('Q', 1);
  EXPECT_EQ(longueur(q), 2);
  liberer_cellules(q);
  Alo* el = lignes_du_classement('E', 1);
  EXPECT_EQ(rangs(el), "e3C e4D");
  liberer_cellules(el);
  Alo* i = lignes_du_classement('I', 1);
  EXPECT_EQ(rangs(i), "x1E");
  EXPECT_EQ(get_prop_entier(t[4], StrToSym("rangInitial")), 1);
  liberer_cellules(i);
}

// The ranking columns of the documents show the rank in the pool for a round ranked by it,
// in the place of the victory ratio.
TEST_F(ClotureTour, RankInPoolColumnFollowsTheRoundsOption) {
  Alo* rt = tour(1);
  Symbole* cle = StrToSym("champs_clas_pou_select");
  Alo* description = classe_installee(StrToSym("tireur"))->objet();
  auto colonnes = [&] { return AloToStr(get_prop(description, cle)); };
  auto lire = [] {
    Alo* l = lignes_du_classement('T', 1);
    liberer_cellules(l);
  };
  const std::string sans = colonnes();
  ASSERT_NE(sans.find("vic_match"), std::string::npos);
  put_prop(rt, StrToSym("rangPoule"), StrToSym("classement_special"));
  lire();
  std::string avec = sans;
  avec.insert(avec.find("vic_match"), "rangpoule ");
  EXPECT_EQ(colonnes(), avec);
  put_prop(rt, nullptr, StrToSym("classement_special"));
  lire();
  EXPECT_EQ(colonnes(), sans);
}

TEST_F(ClotureTour, TitlesLegendAndChoiceOfARound) {
  struct Cas {
    char genre;
    std::string titre;
  };
  const Cas cas[] = {
      {'I', majuscule_initiale(texte("clasmt_origine"))},
      {'X', majuscule_initiale(message("classement_des", StrToChaine(texte("exemptes"))))},
      {'F', majuscule_initiale(texte("classement_apres_pou"))},
      {'T', majuscule_initiale(message("classement_des", StrToChaine(texte("poules"))))},
      {'E', majuscule_initiale(message("classement_des", StrToChaine(texte("elimines"))))},
      {'P', majuscule_initiale(texte_maj("clasmt_prov"))},
      {'Z', ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(titre_classement(c.genre), c.titre) << c.genre;
  EXPECT_EQ(services_poules().titre_classement('F'), titre_classement('F'));
  EXPECT_NE(legende_indicateurs().find(texte("victoires_matches") + "     "), std::string::npos);

  tour(2);
  tour(2);
  tour(2);
  etat("poules", "en_cours", 3);
  EXPECT_EQ(choisir_tour_classement('F'), 3);
  dialogues_.ajouter_reponse(repondre_champs({"2"}));
  EXPECT_EQ(choisir_tour_classement('T'), 2);
  // Q and E of the round in progress do not exist yet: at most round 2.
  dialogues_.ajouter_reponse(repondre_champs({"3"}));
  EXPECT_EQ(choisir_tour_classement('Q'), 0);
  EXPECT_EQ(message_dernier_dialogue(), message("existe_pas", StrToChaine(texte("classement"))));
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  EXPECT_EQ(choisir_tour_classement('T'), 0);
}

// The version of the pool documents: the dialog is offered with the document's kind, name
// and title, the version read again when it changed; inside the composite document no
// dialog.
TEST_F(ClotureTour, VersionOfThePoolDocuments) {
  Alo* rt = tour(1);
  int version = 4;
  std::vector<std::string> vu;
  SuitesCloture s;
  s.lire_version_document = [&](const std::string& nom, Alo* objet, int& v, double& date) {
    vu.push_back("read " + nom + (objet == rt ? "" : " ?"));
    v = version;
    date = 2.5;
  };
  s.gerer_version_document = [&](const std::string& genre, Alo*, const std::string& nom,
                                 const std::string& sous_titre, const std::string& titre) {
    vu.push_back(genre + " " + nom + " " + sous_titre + " | " + titre);
    ++version;
    return true;
  };
  bool global = false;
  s.document_global_en_cours = [&] { return global; };
  installer_suites_cloture(s);
  double date = 0;
  EXPECT_EQ(versionner_document_poules(false, 2, rt, "sub", date), 5);
  EXPECT_EQ(date, 2.5);
  const std::string titre = texte_maj("poules_resu") + " - " + texte_maj("classement") + " - " +
                            message("tour_no", IntToEnt(2));
  EXPECT_EQ(
      vu, (std::vector<std::string>{"read Resu", "Resu PouleResuT2 sub | " + titre, "read Resu"}));
  vu.clear();
  global = true;
  EXPECT_EQ(versionner_document_poules(true, 1, rt, "", date), 5);
  EXPECT_EQ(vu, (std::vector<std::string>{"read Const"}));
}

// The menu command through the pools services: the line in the round's results log, the
// pistes reset, the round closed.
TEST_F(ClotureTour, MenuCommandThroughThePoolsServices) {
  std::vector<Alo*> t = tireurs(4);
  Alo* rt = ligne_tour(1, 0, 2, 4);
  put_prop(rt, IntToEnt(3), StrToSym("NoVersionResu"));
  etat("poules", "en_cours", 1);
  Alo* p = poule_de(1, 1, t);
  bout(p, 0, 1, 1);
  maj_complete_poule(p, rt, 1);
  const std::string d = dossier_.chemin();
  auto dossier_avant = contexte_logs().dossier_competition;
  contexte_logs().dossier_competition = [d] { return d; };
  bool pistes = false;
  SuitesCloture s;
  s.reinitialiser_pistes = [&] { pistes = true; };
  installer_suites_cloture(s);
  EXPECT_FALSE(services_poules().cloturer_tour_poules(false));
  EXPECT_TRUE(pistes);
  remplir(p, 1, 1);
  EXPECT_TRUE(services_poules().cloturer_tour_poules(false));
  EXPECT_EQ(phase(), "termine constitution 1");
  std::ifstream f(chemin("PouleResuT1.log"));
  std::stringstream lu;
  lu << f.rdbuf();
  EXPECT_EQ(lu.str().rfind("3 ", 0), 0u);
  EXPECT_NE(lu.str().find(texte("classement") + ", " + message("tour_no", IntToEnt(1))),
            std::string::npos);
  // Nothing on a display station.
  etat("poules", "en_cours", 1);
  fixer_modes_application(true, false, false);
  EXPECT_FALSE(services_poules().cloturer_tour_poules(false));
  fixer_modes_application(false, false, false);
  EXPECT_EQ(phase(), "poules en_cours 1");
  contexte_logs().dossier_competition = dossier_avant;
}

}  // namespace
}  // namespace valdore::essai
