// Results received from the auxiliary stations applied on the main computer: every field is
// checked before anything is written, a refused element leaves no trace and is reported with
// its sender, an impossible result or a malformed card slot or referee list is refused with
// its code for table matches and pool bouts alike, an accepted one is applied once (a second
// copy changes nothing), relay bouts
// record substitutions, a blocked match or a verified pool keeps the main computer's result.
#include "lang/dates.h"
#include "lang/messages.h"
#include "lang/symbol_lookup.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "tables/general_matches.h"
#include "tables/received_results.h"
#include "tables/table_fixture.h"
#include "tables/table_services.h"
#include "tables/team_matches.h"

#include <functional>
#include <initializer_list>

namespace valdore {
namespace {

class Reception : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    vider_matchs_gen();
    t_ = tireurs(8);
    serie("a", 4, 2, "((classement_initial 1 4))");
    classement_poules({t_[0], t_[1], t_[2], t_[3]});
    initialisation_donnees_tableaux("essai");
    put_prop(formule_, sym("tableaux"), sym("etat"));
    a4_ = get_tableau(sym("a4"));
    a2_ = get_tableau(sym("a2"));
    Alo* l = liste_match(match_no(a4_, 1));
    poser(l, M_TIREUR1, t_[0]);
    poser(l, M_TIREUR2, t_[3]);
    creer_matchs_gen_tableau(nullptr, a4_, 0);
  }
  void TearDown() override {
    for (Alo*& e : elements_) liberer(e);
    elements_.clear();
    vider_matchs_gen();
    TableauxEssai::TearDown();
  }

  // A Match element with the attributes given (lower-case names, texts).
  Alo* element(std::initializer_list<std::pair<const char*, std::string>> attributs) {
    Alo* e = creer_objet();
    put_prop(e, StrToChaine("127.0.0.9"), sym("ip"));
    put_prop(e, StrToChaine("50100"), sym("port"));
    for (const auto& [k, v] : attributs) put_prop(e, StrToChaine(v), sym(k));
    incr_compte(e);
    elements_.push_back(e);
    return e;
  }
  // Match 1 of A4 won by its first competitor 15-9, with further attributes.
  Alo* victoire(std::initializer_list<std::pair<const char*, std::string>> plus = {}) {
    Alo* e = element({{"poultab", "a4"},
                      {"numero", "1"},
                      {"tireur1", "1"},
                      {"tireur2", "4"},
                      {"score1", "15"},
                      {"score2", "9"},
                      {"statutmatch", "1"},
                      {"chrono", "02:31.00"},
                      {"cartons1", "(1 0 0 0 0 0 0)"},
                      {"lampes1", "(1 0)"}});
    for (const auto& [k, v] : plus) put_prop(e, StrToChaine(v), sym(k));
    return e;
  }
  std::string liste1() { return AloToStr(liste_match(match_no(a4_, 1))); }
  bool console_contient(const std::string& t) {
    for (const std::string& l : console_attente())
      if (l.find(t) != std::string::npos) return true;
    return false;
  }

  std::vector<Alo*> t_, elements_;
  Alo* a4_ = nullptr;
  Alo* a2_ = nullptr;
};

TEST_F(Reception, AWellFormedResultIsAppliedOnceAndPropagated) {
  ResultatRecu r = XML_to_tableau_(victoire(), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(r.compte, 1);
  EXPECT_EQ(r.tableau, a4_);
  Alo* l = liste_match(match_no(a4_, 1));
  EXPECT_EQ(nieme_entier(l, M_RESULTAT1), 15);
  EXPECT_EQ(nieme_entier(l, M_RESULTAT2), 9);
  EXPECT_EQ(nieme(l, M_VAINQUEUR), t_[0]);
  EXPECT_EQ(chrono_texte(nieme(l, 14)), "02:31");
  EXPECT_EQ(nieme_entier(nieme(l, 7), 0), 1);
  // Carried on to the final, and mirrored in the general match object.
  EXPECT_EQ(nieme(liste_match(match_no(a2_, 1)), M_TIREUR1), t_[0]);
  EXPECT_EQ(get_prop(match_gen_tableau(sym("a4"), 1), sym("statut1")), sym("v"));
  const std::string apres = liste1();
  const size_t signalements = crochets_.signalements.size();
  // The same element again: the same match list, and nothing carried again.
  const int64_t tampon = services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1));
  r = XML_to_tableau_(victoire(), nullptr);
  EXPECT_TRUE(r.applique);
  EXPECT_EQ(liste1(), apres);
  EXPECT_EQ(crochets_.signalements.size(), signalements + 1);  // the bracket is told, once
  EXPECT_EQ(services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1)), tampon);
}

TEST_F(Reception, TheLiveRecordAndTheReceptionRowFollowAnAppliedResult) {
  std::string live, ligne;
  SuitesReception suites;
  suites.envoyer_match_live = [&](Alo* e) {
    live = AloToStr(get_prop(e, sym("vainqueur"))) + " " + AloToStr(get_prop(e, sym("resultat1")));
  };
  suites.ajouter_match_recu = [&](const std::string&, int numero, int, Alo* s2, Alo* s1,
                                  const std::string& statut, Alo*, Alo*) {
    ligne = std::to_string(numero) + " " + AloToStr(s1) + "-" + AloToStr(s2) + " " + statut;
  };
  installer_suites_reception(suites);
  ASSERT_TRUE(XML_to_tableau_(victoire(), nullptr).applique);
  installer_suites_reception(SuitesReception{});
  EXPECT_EQ(live, AloToStr(t_[0]) + " 15");
  EXPECT_EQ(ligne, "1 15-9 1");
  // A refused element sends nothing.
  live.clear();
  installer_suites_reception(suites);
  EXPECT_FALSE(XML_to_tableau_(victoire({{"lampes1", "(x)"}}), nullptr).applique);
  installer_suites_reception(SuitesReception{});
  EXPECT_EQ(live, "");
}

TEST_F(Reception, AMalformedChronoCountsAsEmpty) {
  ResultatRecu r = XML_to_tableau_(victoire({{"chrono", "zz:9x"}}), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  Alo* l = liste_match(match_no(a4_, 1));
  EXPECT_EQ(nieme(l, M_VAINQUEUR), t_[0]);
  EXPECT_EQ(nieme(l, 14), nullptr);
}

TEST_F(Reception, ARefusedElementLeavesNoTraceAndIsReportedWithItsSender) {
  const std::string avant = liste1();
  struct Cas {
    const char* champ;
    std::string valeur;
  } cas[] = {{"cartons1", "(1 x 0)"},
             {"cartons2", "(0 0 0 0 0 0 0 1)"},
             {"lampes2", "(1 2 3)"},
             {"lampes1", "(1)"},
             {"score1", "15a"},
             {"statut2", "q"},
             {"arbitres", "(12 \"x\")"},
             {"statutmatch", "7"},
             {"tireur2", "5"},
             {"numero", "3"},
             {"numero", "0"},
             {"poultab", "b4"},
             {"appels_video", "(1 2)"}};
  for (const Cas& c : cas) {
    effacer_console();
    ResultatRecu r = XML_to_tableau_(victoire({{c.champ, c.valeur}}), nullptr);
    EXPECT_FALSE(r.applique) << c.champ << " " << c.valeur;
    EXPECT_EQ(liste1(), avant) << c.champ << " " << c.valeur;
    EXPECT_TRUE(console_contient("ERROR : ")) << c.champ;
    EXPECT_TRUE(console_contient("127.0.0.9:50100")) << c.champ;
  }
  EXPECT_EQ(nieme(liste_match(match_no(a2_, 1)), M_TIREUR1), nullptr);
  EXPECT_EQ(get_prop(t_[0], sym("status")), nullptr);
}

// The result itself, refused with its code: a negative score, a winner with fewer touches,
// two winners (or StatutMatch against the statuses), a card slot or a referee list that is
// not a whole list of integers.
struct CasRefus {
  const char* champ;
  std::string valeur;
  RefusRecu code;
  const char* champ2 = nullptr;
  std::string valeur2 = {};
};
const CasRefus REFUS_TABLE[] = {
    {"score2", "-3", RefusRecu::score_negatif},
    {"score1", "-15", RefusRecu::score_negatif},
    {"score1", "8", RefusRecu::vainqueur_moins_de_touches},
    {"statutmatch", "2", RefusRecu::vainqueur_moins_de_touches},
    {"statut2", "v", RefusRecu::deux_vainqueurs},
    {"statut1", "d", RefusRecu::deux_vainqueurs},
    {"statut1", "w", RefusRecu::deux_vainqueurs, "statut2", "v"},
    {"cartons1", "(1 0", RefusRecu::cartons_malformes},
    {"cartons2", "(1 . 2)", RefusRecu::cartons_malformes},
    {"cartons1", "(1 (0) 0)", RefusRecu::cartons_malformes},
    {"cartons1", "(1 0 0) (2)", RefusRecu::cartons_malformes},
    {"cartons2", "1", RefusRecu::cartons_malformes},
    {"arbitres", "(12", RefusRecu::arbitres_malformes},
    {"arbitres", "(12 -4)", RefusRecu::arbitres_malformes},
    {"arbitresvideo", "(1 . 2)", RefusRecu::arbitres_malformes},
    {"arbitresassauts", "(3 x)", RefusRecu::arbitres_malformes},
    {"arbitres", "12", RefusRecu::arbitres_malformes},
};

TEST_F(Reception, AnImpossibleResultOrAMalformedCardOrRefereeListIsRefusedWithItsCode) {
  const std::string avant = liste1();
  for (const CasRefus& c : REFUS_TABLE) {
    SCOPED_TRACE(std::string(c.champ) + " " + c.valeur);
    Alo* e = victoire({{c.champ, c.valeur}});
    if (c.champ2) put_prop(e, StrToChaine(c.valeur2), sym(c.champ2));
    const ResultatRecu r = XML_to_tableau_(e, nullptr);
    EXPECT_FALSE(r.applique);
    EXPECT_EQ(r.refus, c.code) << r.erreur;
    EXPECT_EQ(liste1(), avant);
  }
  EXPECT_EQ(nieme(liste_match(match_no(a2_, 1)), M_TIREUR1), nullptr);
  // The texts say which field and what came; a winner with fewer touches names the bout.
  Alo* e = victoire({{"score1", "8"}, {"nom1", "AAA"}, {"nom2", "BBB"}});
  EXPECT_EQ(XML_to_tableau_(e, nullptr).erreur, "le vainqueur a le score le plus faible : AAA BBB");
  EXPECT_EQ(XML_to_tableau_(victoire({{"cartons2", "(1 0"}}), nullptr).erreur,
            "bad Cartons2 : (1 0");
  // Well-formed lists of every kind pass; a refusal for another reason has its own code.
  ResultatRecu r = XML_to_tableau_(victoire({{"cartons1", " ( 1  0 0 0 0 0 0 ) "},
                                             {"arbitres", "()"},
                                             {"arbitresvideo", "(7 )"},
                                             {"arbitresassauts", ""}}),
                                   nullptr);
  EXPECT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(r.refus, RefusRecu::aucun);
  EXPECT_EQ(XML_to_tableau_(victoire({{"tireur2", "5"}}), nullptr).refus, RefusRecu::autre);
}

TEST_F(Reception, TheTableMustBeInPlayAndTheMatchReady) {
  effacer_console();
  EXPECT_FALSE(
      XML_to_tableau_(victoire({{"numero", "2"}}), nullptr).applique);  // no competitors yet
  EXPECT_TRUE(console_contient("n'est pas pr"));
  EXPECT_FALSE(XML_to_tableau_(victoire({{"numero", "9"}}), nullptr).applique);
  EXPECT_TRUE(console_contient(texte("bad_num_match")));
  EXPECT_FALSE(XML_to_tableau_(victoire({{"poultab", "z64"}}), nullptr).applique);
  EXPECT_TRUE(console_contient("tableau=nil pour z64"));
  put_prop(formule_, sym("poules"), sym("etat"));
  EXPECT_FALSE(XML_to_tableau_(victoire(), nullptr).applique);
  EXPECT_TRUE(console_contient(texte_maj("tab_pas_ds_tab")));
  EXPECT_FALSE(XML_to_tableau_(nullptr, nullptr).applique);
}

TEST_F(Reception, StatusesEAndMAreExclusionAndMedicalAbandon) {
  ResultatRecu r =
      XML_to_tableau_(victoire({{"statut1", "e"}, {"statutmatch", "2"}, {"score1", ""}}), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  Alo* l = liste_match(match_no(a4_, 1));
  EXPECT_EQ(nieme(l, M_RESULTAT1), sym("exclusion"));
  EXPECT_EQ(nieme(l, M_VAINQUEUR), t_[3]);
  EXPECT_EQ(get_prop(t_[0], sym("status")), sym("exclusion"));
  r = XML_to_tableau_(victoire({{"statut2", "m"}, {"statut1", ""}, {"statutmatch", "1"}}), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(nieme(l, M_RESULTAT2), sym("abandon"));
  EXPECT_EQ(get_prop(t_[3], sym("status")), sym("abandon"));
  EXPECT_EQ(get_prop(t_[3], sym("medical")), sym("oui"));
  EXPECT_EQ(get_prop(t_[0], sym("status")), sym("normal"));
}

TEST_F(Reception, ABlockedDecidedMatchKeepsItsResultAndSendsItAgain) {
  resultat(a4_, 1, 1);
  put_prop(match_no(a4_, 1), IntToEnt(2), sym("bloque"));
  maj_match_gen_tableau(a4_, 1);
  const std::string avant = liste1();
  const int64_t tampon = services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1));
  ResultatRecu r = XML_to_tableau_(victoire(), nullptr);
  EXPECT_TRUE(r.applique);
  EXPECT_EQ(liste1(), avant);
  EXPECT_GT(services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1)), tampon);
}

// Team matches: relay bouts and substitutions.
class ReceptionEquipes : public Reception {
 protected:
  void SetUp() override {
    Reception::SetUp();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    for (int e = 0; e < 2; ++e) {
      equipes_[e] = garder(StrToAlo(std::string("{[nom \"EQ") + char('A' + e) + "\"] [cle " +
                                    std::to_string(101 + e) + "]}"));
    }
    Alo* l = liste_match(match_no(a4_, 1));
    poser(l, M_TIREUR1, equipes_[0]);
    poser(l, M_TIREUR2, equipes_[1]);
    // Line-ups: fencers 1 2 3 and substitute 7 for team A; 4 5 6 and substitute 8 for team B.
    Alo* m = match_no(a4_, 1);
    put_prop(m, liste2(liste4(t_[0], t_[1], t_[2], t_[6]), liste4(t_[3], t_[4], t_[5], t_[7])),
             sym("tireur"));
    put_prop(m, liste2(StrToChaine("312132123"), StrToChaine("654645465")),
             sym("ordre_des_matches"));
  }
  // Relay bout n with the keys of both fencers and the running score.
  Alo* relais(int n, const std::string& k1, const std::string& k2, int a, int b) {
    return element({{"poultab", "a4"},
                    {"numero", "1"},
                    {"numassaut", std::to_string(n)},
                    {"tireur1", k1},
                    {"tireur2", k2},
                    {"score1", std::to_string(a)},
                    {"score2", std::to_string(b)},
                    {"statutmatch", "0"}});
  }
  Alo* equipes_[2] = {nullptr, nullptr};
};

TEST_F(ReceptionEquipes, ARelayBoutWithTheSubstituteRecordsTheSubstitutionOnce) {
  Alo* m = match_no(a4_, 1);
  // Bout 4 is 1-6: fencer 1 of A against fencer 6 of B; the substitute 7 fences for A.
  ResultatRecu r = XML_to_tableau_(relais(4, "7", "6", 18, 15), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(AloToStr(get_prop(m, sym("remplacement"))), "(4 ())");
  EXPECT_EQ(nieme_entier(nieme(get_prop(m, sym("scores")), 0), 3), 18);
  EXPECT_EQ(nieme_entier(nieme(get_prop(m, sym("scores")), 1), 3), 15);
  // Bout 7 (1-4) with the substitute again: the substitution stays at bout 4.
  r = XML_to_tableau_(relais(7, "7", "4", 30, 28), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(AloToStr(get_prop(m, sym("remplacement"))), "(4 ())");
}

TEST_F(ReceptionEquipes, AWrongSubstituteOrRelayNumberChangesNothing) {
  Alo* m = match_no(a4_, 1);
  const std::string avant = liste1();
  // Fencer 8 is B's substitute, not A's: refused before the winner or the scores are set.
  ResultatRecu r = XML_to_tableau_(relais(4, "8", "6", 18, 15), nullptr);
  EXPECT_FALSE(r.applique);
  EXPECT_EQ(liste1(), avant);
  EXPECT_EQ(get_prop(m, sym("scores")), nullptr);
  EXPECT_EQ(get_prop(m, sym("remplacement")), nullptr);
  // A relay bout beyond the relay string (9 bouts).
  put_prop(m, liste2(StrToChaine("31213"), StrToChaine("65464")), sym("ordre_des_matches"));
  r = XML_to_tableau_(relais(7, "1", "4", 30, 28), nullptr);
  EXPECT_FALSE(r.applique);
  EXPECT_EQ(liste1(), avant);
  EXPECT_EQ(get_prop(m, sym("scores")), nullptr);
}

TEST_F(ReceptionEquipes, OfficialRulesRefuseASubstituteBackAfterTheTitularsReturn) {
  Alo* m = match_no(a4_, 1);
  // The substitute replaced fencer 1 from bout 4; fencer 1 came back at bout 7.
  put_prop(m, StrToAlo("(4 () 7)"), sym("remplacement"));
  put_prop(competition_, sym("vrai"), sym("modeFIE"));
  // Bout 9 is 3-5: the substitute in place of fencer 3, a second substitution.
  EXPECT_FALSE(XML_to_tableau_(relais(9, "7", "5", 40, 38), nullptr).applique);
  EXPECT_EQ(get_prop(m, sym("scores")), nullptr);
  put_prop(competition_, nullptr, sym("modeFIE"));
  fixer_mode_FIE(false);
  EXPECT_TRUE(XML_to_tableau_(relais(9, "7", "5", 40, 38), nullptr).applique);
}

TEST_F(ReceptionEquipes, AMixedTeamsFourthTitularAndGirlsSubstituteAreKnown) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  Alo* m = match_no(a4_, 1);
  // Four titulars, the boys' substitute and the girls' substitute of each team.
  std::vector<Alo*> plus = tireurs(20);
  put_prop(m,
           liste2(TListToListe({plus[8], plus[9], plus[10], plus[11], plus[12], plus[13]}),
                  TListToListe({plus[14], plus[15], plus[16], plus[17], plus[18], plus[19]})),
           sym("tireur"));
  put_prop(m, liste2(StrToChaine("23141324"), StrToChaine("57685867")), sym("ordre_des_matches"));
  // Bout 4 is 4-8: the fourth titulars of both teams (keys 12 and 18).
  ResultatRecu r = XML_to_tableau_(relais(4, "12", "18", 20, 16), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(get_prop(m, sym("remplacement")), nullptr);
  // Bout 6 is 3-8: team A's girls' substitute (key 14) fences for rank 3.
  r = XML_to_tableau_(relais(6, "14", "18", 30, 25), nullptr);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(AloToStr(get_prop(m, sym("remplacement"))), "(() () () () 6)");
}

TEST_F(Reception, AStreamOfGoodBadAndRepeatedElementsLeavesEachGoodOneOnce) {
  Alo* l2 = liste_match(match_no(a4_, 2));
  poser(l2, M_TIREUR1, t_[1]);
  poser(l2, M_TIREUR2, t_[2]);
  Alo* bon2 = element({{"poultab", "a4"},
                       {"numero", "2"},
                       {"tireur1", "2"},
                       {"tireur2", "3"},
                       {"score1", "8"},
                       {"score2", "15"},
                       {"statutmatch", "2"}});
  std::vector<std::pair<Alo*, bool>> flot = {
      {victoire(), true},
      {victoire({{"numero", "2"}, {"tireur1", "2"}, {"tireur2", "3"}, {"cartons2", "(9 -1)"}}),
       false},
      {bon2, true},
      {victoire(), true},
      {victoire({{"score2", "16"}, {"lampes2", "(0 0 0)"}}), false},
      {victoire({{"tireur1", "3"}}), false},
      {bon2, true}};
  int signalements = 0;
  for (auto& [e, bon] : flot) {
    const size_t avant = crochets_.signalements.size();
    EXPECT_EQ(XML_to_tableau_(e, nullptr).applique, bon);
    if (crochets_.signalements.size() > avant) ++signalements;
  }
  EXPECT_EQ(signalements, 4);  // only the accepted ones reached the bracket
  Alo* l1 = liste_match(match_no(a4_, 1));
  EXPECT_EQ(nieme_entier(l1, M_RESULTAT2), 9);
  EXPECT_EQ(nieme(l1, M_VAINQUEUR), t_[0]);
  EXPECT_EQ(nieme_entier(l2, M_RESULTAT2), 15);
  EXPECT_EQ(nieme(l2, M_VAINQUEUR), t_[2]);
  Alo* finale = liste_match(match_no(a2_, 1));
  EXPECT_EQ(nieme(finale, M_TIREUR1), t_[0]);
  EXPECT_EQ(nieme(finale, M_TIREUR2), t_[2]);
}

TEST_F(ReceptionEquipes, ARencontreElementStoresLineUpsAndOrder) {
  Alo* m = match_no(a4_, 1);
  put_prop(m, nullptr, sym("tireur"));
  Alo* re = element({{"poultab", "a4"},
                     {"numero", "1"},
                     {"listetireurs", "((3 2 1 ) (6 5 4 ))"},
                     {"ordre_des_matches", "(\"312132123\" \"654645465\")"},
                     {"scores", "(() ())"}});
  ResultatRecu r = XML_to_tableau_(nullptr, re);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(nieme(nieme(get_prop(m, sym("tireur")), 0), 0), t_[2]);
  // A bad relay order: refused, the match as it was.
  Alo* mauvais = element({{"poultab", "a4"},
                          {"numero", "1"},
                          {"listetireurs", "((1 2 3 ) (4 5 6 ))"},
                          {"ordre_des_matches", "(\"3121\")"}});
  EXPECT_FALSE(XML_to_tableau_(nullptr, mauvais).applique);
  EXPECT_EQ(nieme(nieme(get_prop(m, sym("tireur")), 0), 0), t_[2]);
}

// Pool bouts received on the main computer.
class ReceptionPoules : public Reception {
 protected:
  void SetUp() override {
    Reception::SetUp();
    installer_services_pools();
    installer_poules_saisie();
    raz_dossiers_poules();
    const std::string d = dossier_.chemin();
    dossiers_poules().competition = [d] { return d; };
    put_prop(formule_, IntToEnt(5), sym("nombre_touches_poules"));
    put_prop(formule_, sym("poules"), sym("etat"));
    put_prop(formule_, sym("en_cours"), sym("etatTour"));
    put_prop(formule_, IntToEnt(1), sym("nutour"));
    Alo* l = nullptr;
    const std::vector<Alo*> m = membres();
    for (auto it = m.rbegin(); it != m.rend(); ++it) l = cons(*it, l);
    p_ = poule(1, 1, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(1, 1, p_);
  }
  void TearDown() override {
    vider_poules();
    raz_dossiers_poules();
    Reception::TearDown();
  }
  // The entities of pool 1, in place order.
  virtual std::vector<Alo*> membres() { return {t_[0], t_[1], t_[2], t_[3]}; }
  Alo* bout(const std::string& poule) {
    return element({{"poultab", poule},
                    {"numero", "1"},
                    {"place1", "3"},
                    {"place2", "1"},
                    {"tireur1", "3"},
                    {"tireur2", "1"},
                    {"score1", "5"},
                    {"score2", "2"},
                    {"statutmatch", "1"}});
  }
  Alo* p_ = nullptr;
};

TEST_F(ReceptionPoules, APoolBoutIsAppliedUnlessThePoolIsVerified) {
  // The winner was decided on the auxiliary: the main computer's operator is not asked to
  // confirm it (an answer "in progress" would store it unfinished while it is acknowledged).
  port_.montres.clear();
  port_.choix_faits = {2};
  ResultatRecu r = XML_to_poule_(bout("1"));
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_TRUE(port_.montres.empty()) << port_.montres.front();
  port_.choix_faits.clear();
  EXPECT_EQ(AloToStr(nieme(cellule_poule(p_, 2, 0), 0)), "v");
  EXPECT_EQ(EntToInt(nieme(cellule_poule(p_, 2, 0), 1)), 5);
  // Verified: the pool keeps its result, and the refusal names the sender.
  put_prop(p_, IntToEnt(2), sym("bloque"));
  effacer_console();
  Alo* autre = element({{"poultab", "1"},
                        {"numero", "1"},
                        {"place1", "3"},
                        {"place2", "1"},
                        {"tireur1", "3"},
                        {"tireur2", "1"},
                        {"score1", "1"},
                        {"score2", "5"},
                        {"statutmatch", "2"}});
  r = XML_to_poule_(autre);
  EXPECT_FALSE(r.applique);
  EXPECT_EQ(AloToStr(nieme(cellule_poule(p_, 2, 0), 0)), "v");
  EXPECT_EQ(EntToInt(nieme(cellule_poule(p_, 2, 0), 1)), 5);
  EXPECT_TRUE(console_contient("127.0.0.9:50100"));
  // A wrong key is refused too.
  put_prop(p_, IntToEnt(0), sym("bloque"));
  put_prop(autre, StrToChaine("7"), sym("tireur1"));
  EXPECT_FALSE(XML_to_poule_(autre).applique);
  EXPECT_EQ(EntToInt(nieme(cellule_poule(p_, 2, 0), 1)), 5);
}

TEST_F(ReceptionPoules, APoolBoutRefusesTheSameResultsWithTheSameCodesAndAsksNothing) {
  const CasRefus cas[] = {
      {"score2", "-2", RefusRecu::score_negatif},
      {"score1", "1", RefusRecu::vainqueur_moins_de_touches},
      {"statut2", "v", RefusRecu::deux_vainqueurs},
      {"cartons2", "(0 0", RefusRecu::cartons_malformes},
      {"cartons1", "(1 . 0)", RefusRecu::cartons_malformes},
      {"arbitres", "(3", RefusRecu::arbitres_malformes},
      {"arbitresvideo", "(3 (4))", RefusRecu::arbitres_malformes},
  };
  for (const CasRefus& c : cas) {
    SCOPED_TRACE(std::string(c.champ) + " " + c.valeur);
    Alo* e = bout("1");
    put_prop(e, StrToChaine(c.valeur), sym(c.champ));
    port_.montres.clear();
    const ResultatRecu r = XML_to_poule_(e);
    EXPECT_FALSE(r.applique);
    EXPECT_EQ(r.refus, c.code) << r.erreur;
    EXPECT_EQ(nieme(cellule_poule(p_, 2, 0), 0), nullptr);
    EXPECT_TRUE(port_.montres.empty()) << "a received result opens no dialog";
  }
  // A victory on equal touches is a result.
  Alo* e = bout("1");
  put_prop(e, StrToChaine("4"), sym("score1"));
  put_prop(e, StrToChaine("4"), sym("score2"));
  put_prop(e, StrToChaine("v"), sym("statut1"));
  const ResultatRecu r = XML_to_poule_(e);
  EXPECT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(AloToStr(nieme(cellule_poule(p_, 2, 0), 0)), "w");
}

// Team matches of a team pool received on the main computer: four teams in pool 1 of the
// round, each fielding three of the fencers.
class ReceptionPoulesEquipes : public ReceptionPoules {
 protected:
  void SetUp() override {
    ReceptionPoules::SetUp();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    put_prop(tours_.at(0), IntToEnt(1), sym("nombre_poules"));
  }
  std::vector<Alo*> membres() override {
    std::vector<Alo*> equipes;
    for (int e = 0; e < 4; ++e)
      equipes.push_back(garder(StrToAlo(std::string("{[nom \"EQ") + char('A' + e) + "\"] [cle " +
                                        std::to_string(101 + e) + "]}")));
    return equipes;
  }
  // The team match of places 2 and 1 of pool 1, with the attributes given over a valid one.
  Alo* rencontre(std::initializer_list<std::pair<const char*, std::string>> plus = {}) {
    Alo* e = element({{"poultab", "1"},
                      {"numero", "121"},
                      {"listetireurs", "((1 2 3 ) (4 5 6 ))"},
                      {"ordre_des_matches", "(\"312132123\" \"654645465\")"},
                      {"scores", "(() ())"}});
    for (const auto& [k, v] : plus) put_prop(e, v.empty() ? nullptr : StrToChaine(v), sym(k));
    return e;
  }
  Alo* match_21() { return rencontre_de_grille(p_, 1, 2, 1).match; }
};

TEST_F(ReceptionPoulesEquipes, ATeamMatchIsCheckedWhollyBeforeItIsStored) {
  struct Cas {
    const char* quoi;
    std::function<Alo*()> preparer;  // the element, after any change to the competition
    std::string erreur;
    int no_phase = 1;
  } cas[] = {
      {"a code that names no pool match",
       [&] {
         return rencontre({{"numero", "1x"}});
       },
       "XML_to_poule_, mauvais no de match: 1x"},
      {"outside the pools phase",
       [&] {
         put_prop(formule_, sym("tableaux"), sym("etat"));
         return rencontre();
       },
       "match de poule recu, on n'est pas dans les poules"},
      {"another round", [&] { return rencontre(); }, "n'est pas un r\xE9sultat de poule du tour 1",
       2},
      {"a pool beyond the round's",
       [&] {
         return rencontre({{"numero", "221"}});
       },
       "num\xE9ro de poule invalide : 2"},
      {"a place beyond the pool's",
       [&] {
         return rencontre({{"numero", "151"}});
       },
       "num\xE9ro d'entit\xE9 dans la poule invalide : 5"},
      {"a locked pool",
       [&] {
         put_prop(p_, IntToEnt(1), sym("bloque"));
         return rencontre();
       },
       message("poule_bloquee_recu", IntToEnt(1))},
      {"line-ups not two lists",
       [&] {
         return rencontre({{"listetireurs", "(1 2 3)"}});
       },
       "list of fencers with bad structure"},
      {"a line-up key that is no key",
       [&] {
         return rencontre({{"listetireurs", "((1 x 3) (4 5 6))"}});
       },
       "list of fencers with bad structure"},
      {"an order of one side",
       [&] {
         return rencontre({{"ordre_des_matches", "(\"3121\")"}});
       },
       "match order with bad structure"},
      {"no order",
       [&] {
         return rencontre({{"ordre_des_matches", ""}});
       },
       "match order is empty"},
      {"scores not two lists",
       [&] {
         return rencontre({{"scores", "(1 2 3)"}});
       },
       "scores with bad structure"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    put_prop(formule_, sym("poules"), sym("etat"));
    put_prop(p_, IntToEnt(0), sym("bloque"));
    Alo* e = c.preparer();
    effacer_console();
    const ResultatRecu r = XML_to_poule_rencontre_(e, c.no_phase);
    EXPECT_FALSE(r.applique);
    EXPECT_NE(r.erreur.find(c.erreur), std::string::npos) << r.erreur;
    EXPECT_TRUE(console_contient("127.0.0.9:50100")) << "the refusal names its sender";
    for (const char* p : {"tireur", "ordre_des_matches", "scores", "DateModif"})
      EXPECT_EQ(get_prop(match_21(), sym(p)), nullptr) << p << ": nothing written";
  }
  put_prop(formule_, sym("poules"), sym("etat"));
  put_prop(p_, IntToEnt(0), sym("bloque"));

  // Accepted: the line-ups become the fencers, the order and scores are stored, the match is
  // dated and counted finished.
  const ResultatRecu r = XML_to_poule_rencontre_(rencontre(), 1);
  ASSERT_TRUE(r.applique) << r.erreur;
  EXPECT_EQ(r.compte, 1);
  Alo* m = match_21();
  EXPECT_EQ(nieme(nieme(get_prop(m, sym("tireur")), 0), 0), t_[0]);
  EXPECT_EQ(nieme(nieme(get_prop(m, sym("tireur")), 1), 2), t_[5]);
  EXPECT_EQ(AloToTexte(nieme(get_prop(m, sym("ordre_des_matches")), 1)), "654645465");
  EXPECT_NE(get_prop(m, sym("DateModif")), nullptr);
  // The same code in the other order of places names the same team match.
  EXPECT_EQ(rencontre_de_grille(p_, 1, 1, 2).match, m);
}

}  // namespace
}  // namespace valdore
