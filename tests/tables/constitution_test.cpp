// Constitution of the tables from the ranking after the pools: a formula with two series
// fenced to its finals and reopened, the choice of the table size, the qualified of a table
// with a tie at the cut, entrants tied at the exemption cut, and the random swaps of pairs of
// seeds.
#include "lang/messages.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/propagation.h"
#include "tables/table_fixture.h"

namespace valdore {
namespace {

class Constitution : public essai::TableauxEssai {
 protected:
  // Every real match of the table won by the better seed, carried down; then its state.
  static void jouer(Alo* t) {
    int n = 0;
    for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
      ++n;
      Alo* l = liste_match(car(c));
      if (!match_a_deux_tireurs(l)) continue;
      resultat(t, n, nieme_entier(l, M_RANG1) < nieme_entier(l, M_RANG2) ? 0 : 1);
      ASSERT_TRUE(propage_resultat(t, n, false));
    }
    calcul_etat_tableau(t, true);
  }
  // Name, state and winners of every cached table, for comparing two loads.
  static std::string image() {
    std::vector<std::string> lignes;
    for (Alo* t : cache_tableaux()) {
      std::string l = AloToTexte(get_prop(t, sym_nom())) + " " +
                      AloToTexte(get_prop(t, StrToSym("etat"))) + ":";
      for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
        Alo* lm = liste_match(car(c));
        l += " " + AloToTexte(nieme(lm, 0)) + "/" + AloToTexte(nieme(lm, 1)) + ">" +
             AloToTexte(nieme(lm, 4));
      }
      lignes.push_back(l);
    }
    std::sort(lignes.begin(), lignes.end());
    std::string r;
    for (const std::string& l : lignes) r += l + "\n";
    return r;
  }
};

TEST_F(Constitution, TwoSeriesAreConstitutedFencedAndReopened) {
  std::vector<Alo*> t = tireurs(19);
  serie("a", 32, 2, "((classement_initial 1 19))");
  serie("b", 8, 2, "((battus_tableau a16))");
  put_prop(description("a16"), StrToSym("b8"), StrToSym("destination_battus"));
  classement_poules(t);
  put_prop(tours_[0], IntToEnt(19), StrToSym("entites_fin"));

  ASSERT_TRUE(constituer());
  EXPECT_EQ(longueur(classement_stocke("clastab_initial")), 19);
  EXPECT_EQ(longueur(classement_stocke("clastab_init_a")), 19);
  EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("tableaux"));
  EXPECT_EQ(get_prop(formule_, StrToSym("etatTour")), StrToSym("en_cours"));
  Alo* a32 = get_tableau(StrToSym("a32"));
  // Seed 1 has a bye and already stands in A16; seed 14 meets seed 19.
  Alo* l1 = liste_match(match_no(a32, 1));
  EXPECT_EQ(nieme(l1, 0), t[0]);
  EXPECT_TRUE(est_nobody(nieme(l1, 1)));
  EXPECT_EQ(nieme(liste_match(match_no(tableau_en_cache(StrToSym("a16")), 1)), 0), t[0]);
  EXPECT_EQ(get_prop(a32, StrToSym("etat")), StrToSym("en_cours"));
  Alo* rang = get_prop(t[13], StrToSym("RangInitClas"));
  EXPECT_EQ(nieme_entier(rang, 0), 14);
  EXPECT_EQ(nieme_entier(rang, 1), 14);
  ASSERT_EQ(tableaux_a_faire().size(), 0u);

  jouer(a32);
  jouer(get_tableau(StrToSym("a16")));
  // The losers' series waits for the end of A16, then is constituted from its losers.
  std::vector<Alo*> a_faire = tableaux_a_faire();
  ASSERT_EQ(a_faire.size(), 1u);
  EXPECT_EQ(AloToTexte(a_faire[0]), "b8");
  ASSERT_TRUE(constituer());
  Alo* b8 = get_tableau(StrToSym("b8"));
  // The losers of A16 are seeds 9..16, ordered by their initial rank.
  EXPECT_EQ(nieme(liste_match(match_no(b8, 1)), 0), t[8]);
  EXPECT_EQ(nieme(liste_match(match_no(b8, 1)), 1), t[15]);
  for (const char* n : {"a8", "a4", "a2", "b8", "b4", "b2"}) jouer(get_tableau(StrToSym(n)));
  EXPECT_EQ(nieme(liste_match(match_no(get_tableau(StrToSym("a2")), 1)), M_VAINQUEUR), t[0]);
  EXPECT_EQ(nieme(liste_match(match_no(get_tableau(StrToSym("b2")), 1)), M_VAINQUEUR), t[8]);
  for (const char* n : {"a32", "a16", "a8", "a4", "a2", "b8", "b4", "b2"})
    EXPECT_EQ(get_prop(get_tableau(StrToSym(n)), StrToSym("etat")), StrToSym("termine")) << n;

  ASSERT_TRUE(sauver_tableaux_modifies());
  const std::string avant = image();
  vider_cache_tableaux();
  initialisation_donnees_tableaux("ouvrir");
  EXPECT_EQ(image(), avant);

  // A secondary station following the main computer's files reads the same tables.
  vider_cache_tableaux();
  fixer_mode_auxiliaire(true);
  for (const char* n : {"a32", "a16", "a8", "a4", "a2", "b8", "b4", "b2"})
    ASSERT_NE(get_tableau(StrToSym(n)), nullptr);
  EXPECT_EQ(image(), avant);
}

TEST_F(Constitution, TheSmallestTableThatHoldsTheEntrantsIsUsed) {
  std::vector<Alo*> t = tireurs(15);
  serie("a", 32, 2, "((classement_initial 1 19))");
  classement_poules(t);
  ASSERT_TRUE(constituer());
  EXPECT_TRUE(get_prop(description("a32"), StrToSym("inactif")));
  Alo* a16 = get_tableau(StrToSym("a16"));
  EXPECT_EQ(get_prop(a16, StrToSym("etat")), StrToSym("en_cours"));
  EXPECT_EQ(AloToTexte(tableaux_actifs().front()), "a16");
}

TEST_F(Constitution, AnInitialRangeTooShortStopsTheInitialRanking) {
  std::vector<Alo*> t = tireurs(12);
  serie("a", 16, 2, "((classement_initial 1 10))");
  classement_poules(t);
  bool ok = true;
  EXPECT_EQ(classement_initial_tableaux(ok), nullptr);
  EXPECT_FALSE(ok);
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_NE(port_.montres.back().find("10"), std::string::npos);
}

TEST_F(Constitution, WinnersTiedAtTheCutAllQualify) {
  std::vector<Alo*> t = tireurs(32);
  Alo* q = serie("q", 32, 32, "((classement_initial 1 32))");
  put_prop(q, IntToEnt(12), StrToSym("qualifies"));
  // Ranks 1..32, except that seeds 12 and 13 share rank 12.
  std::vector<int> rangs;
  for (int i = 1; i <= 32; ++i) rangs.push_back(i == 13 ? 12 : i);
  classement_poules(t, rangs);
  bool ok = false;
  classement_initial_tableaux(ok);
  ASSERT_TRUE(ok);
  initialisation_donnees_tableaux("essai");
  Alo* q32 = get_tableau(StrToSym("q32"));
  // Match k: seeds k and 33 - k; the better seed wins.
  for (int k = 1; k <= 16; ++k) {
    Alo* l = liste_match(match_no(q32, k));
    poser(l, 0, t[static_cast<size_t>(k - 1)]);
    poser(l, 1, t[static_cast<size_t>(32 - k)]);
    resultat(q32, k, 0);
  }
  Alo *el = nullptr, *cu = nullptr, *qu = nullptr, *ex = nullptr;
  EXPECT_EQ(qualifies_du_tableau(true, StrToSym("q32"), el, cu, qu, ex, false), 0);
  EXPECT_EQ(longueur(qu), 13);
  EXPECT_EQ(longueur(cu), 3);
  EXPECT_EQ(longueur(el), 16);
  EXPECT_EQ(nieme(car(cu), 2), t[13]);
  EXPECT_EQ(get_prop_entier(q, StrToSym("qualifies")), 13);
  for (Alo* l : {el, cu, qu, ex}) liberer(l);

  // A series taking the losers of Q32 takes the winners beyond the cut first.
  serie("r", 32, 2, "((battus_tableau q32))");
  put_prop(formule_, StrToSym("tableaux"), StrToSym("etat"));
  put_prop(formule_, StrToSym("en_cours"), StrToSym("etatTour"));
  vider_cache_tableaux();
  initialisation_donnees_tableaux("essai");
  q32 = get_tableau(StrToSym("q32"));
  for (int k = 1; k <= 16; ++k) {
    Alo* l = liste_match(match_no(q32, k));
    poser(l, 0, t[static_cast<size_t>(k - 1)]);
    poser(l, 1, t[static_cast<size_t>(32 - k)]);
    resultat(q32, k, 0);
  }
  // The loser of match 16 lost by forfeit: he comes last, without a rank of his own.
  Alo* l16 = liste_match(match_no(q32, 16));
  poser(l16, M_RESULTAT2, StrToSym("forfait"));
  ASSERT_TRUE(constituer_tableau(StrToSym("r32"), StrToSym("en_cours")));
  Alo* entrants = classement_stocke("clastab_init_r");
  ASSERT_EQ(longueur(entrants), 19);
  EXPECT_EQ(nieme(car(entrants), 2), t[13]);
  EXPECT_EQ(nieme_entier(car(entrants), 1), 1);
  EXPECT_EQ(nieme(nieme(entrants, 3), 2), t[17]);
  EXPECT_EQ(nieme(dernier(entrants), 2), t[16]);
}

// Two entrants ranked first after the pools, one place exempted: the barrage at the
// exemption cut sees them tied (the renumbering of the entrants keeps equal ranks), and the
// exempted are those it kept.
TEST_F(Constitution, EntrantsTiedAtTheExemptionCutGoToItsBarrageTied) {
  std::vector<Alo*> t = tireurs(8);
  Alo* a = serie("a", 8, 2, "((classement_initial 1 8))");
  put_prop(a, IntToEnt(1), StrToSym("entites_exemptees"));
  classement_poules(t, {1, 1, 3, 4, 5, 6, 7, 8});
  // A stand-in of the barrage: records what it was given, keeps the second tied entrant.
  std::string vu;
  PortClassements port;
  port.barrage = [&](bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                     const std::string&, const std::string&, const std::string& legende,
                     int coupe) {
    vu += std::string(demander ? "ask " : "") + std::to_string(coupe) + " " + legende + ":";
    for (Alo* c = lignes; consp(c); c = cdr(c)) vu += " " + AloToTexte(nieme(car(c), 1));
    std::vector<Alo*> v;
    for (Alo* c = lignes; consp(c); c = cdr(c)) v.push_back(car(c));
    int egaux = 0;
    for (Alo* l : v) {
      if (nieme_entier(l, 1) != 1) continue;
      if (++egaux == 2) {
        rplaca(l, bon);
      } else {
        rplaca(l, mauvais);
        mettre_nieme(l, 1, IntToEnt(2));
      }
    }
    // Sorted as the barrage sorts them: the exempted first.
    std::stable_partition(v.begin(), v.end(), [bon](Alo* l) { return car(l) == bon; });
    liberer_cellules(lignes);
    lignes = TListToListe(v);
    ok = true;
    return coupe;
  };
  installer_port_classements(port);
  ASSERT_TRUE(constituer());
  installer_port_classements(PortClassements{});
  Alo* args = liste1(IntToEnt(1));
  EXPECT_EQ(vu, "ask 1 " + message("barrage_tableau", args) + ": 1 1 3 4 5 6 7 8");
  liberer(args);
  Alo* entrants = classement_stocke("clastab_init_a");
  ASSERT_EQ(longueur(entrants), 8);
  EXPECT_EQ(AloToTexte(car(car(entrants))), "x");
  EXPECT_EQ(nieme(car(entrants), 2), t[1]);
  EXPECT_EQ(AloToTexte(nieme(entrants, 1)), "(q 2 " + AloToTexte(t[0]) + " 1)");
  EXPECT_EQ(nieme(car(get_prop(get_tableau(StrToSym("a8")), StrToSym("exempte"))), 2), t[1]);
  EXPECT_EQ(get_prop_entier(a, StrToSym("entites_exemptees")), 1);
}

TEST_F(Constitution, BoundsOfThePairSwaps) {
  struct Cas {
    int d, de, a;
  };
  for (const Cas& c : {Cas{13, 5, 12}, Cas{8, 5, 8}, Cas{6, 1, 6}, Cas{40, 5, 16}}) {
    int de = 0, a = 0;
    bornes_hasard_par_2(c.d, de, a);
    EXPECT_EQ(de, c.de) << c.d;
    EXPECT_EQ(a, c.a) << c.d;
  }
}

TEST_F(Constitution, TypedBoundsOfThePairSwapsStayWithinTheEntrants) {
  std::vector<Alo*> t = tireurs(6);
  std::vector<Alo*> lignes;
  for (Alo* e : t) lignes.push_back(garder(liste3(StrToSym("q"), IntToEnt(1), e)));
  // Bounds typed beyond the entrants on both sides: only the pairs (1,2) (3,4) (5,6) exist.
  port_.reponses = {true, false, true};
  std::vector<Alo*> v = lignes;
  EXPECT_EQ(echanger_par_paires(v, -3, 40, false), 2);
  EXPECT_EQ(port_.montres.size(), 3u);
  EXPECT_EQ(v[0], lignes[1]);
  EXPECT_EQ(v[2], lignes[2]);
  EXPECT_EQ(v[4], lignes[5]);
  // A first seed beyond the entrants gives no pair.
  EXPECT_EQ(echanger_par_paires(v, 7, 8, true), 0);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

class HasardPar2 : public essai::TableauxEssai {
 protected:
  // The championship and the category of the competition.
  class Poules : public essai::ServicesPoulesEssai {
   public:
    std::string championnat_, categorie;
    bool championnat_fie() override { return championnat_ == "fie"; }
    bool championnat_efc() override { return championnat_ == "efc"; }
    std::string texte_prop_competition() override { return categorie; }
  } poules_;
};

TEST_F(HasardPar2, TheDefaultAnswerFollowsTheChampionship) {
  installer_services_poules(&poules_);
  struct Cas {
    const char *championnat, *categorie;
    bool defaut;
  };
  for (const Cas& c : {Cas{"efc", "senior", true}, Cas{"efc", "cadet", false}, Cas{"fie", "", true},
                       Cas{"", "senior", false}}) {
    poules_.championnat_ = c.championnat;
    poules_.categorie = c.categorie;
    EXPECT_EQ(demander_hasard_par_2(), c.defaut) << c.championnat << " " << c.categorie;
  }
  EXPECT_NE(port_.montres.front().find("EFC"), std::string::npos);
}

TEST_F(HasardPar2, DirectEntrantsComeBeforeThePools) {
  std::vector<Alo*> t = tireurs(6);
  serie("a", 8, 2, "((classement_initial 1 8))");
  classement_poules({t[2], t[3], t[4], t[5]});
  put_prop(formule_, StrToSym("oui"), StrToSym("entree_progressive"));
  installer_port_classements(PortClassements{nullptr, nullptr,
                                             [&t]() -> Alo* {
                                               return liste2(
                                                   liste3(StrToSym("q"), IntToEnt(1), t[0]),
                                                   liste3(StrToSym("q"), IntToEnt(2), t[1]));
                                             },
                                             nullptr});
  bool ok = false;
  Alo* initial = classement_initial_tableaux(ok);
  installer_port_classements(PortClassements{});
  ASSERT_TRUE(ok);
  ASSERT_EQ(longueur(initial), 6);
  EXPECT_EQ(nieme(nieme(initial, 1), 2), t[1]);
  EXPECT_EQ(nieme(nieme(initial, 2), 2), t[2]);
  EXPECT_EQ(nieme_entier(nieme(initial, 2), 1), 3);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

class CompositionsEquipes : public essai::TableauxEssai {
 protected:
  class Crochets : public essai::CrochetsEssai {
   public:
    Alo* incomplete = nullptr;
    bool controle_equipe(Alo* equipe, Composition& c) override {
      c.presents = equipe == incomplete ? 2 : 3;
      return true;
    }
  } crochets_equipes_;
};

TEST_F(CompositionsEquipes, ATeamWithTooFewMembersIsReportedAndTheTableMadeAllTheSame) {
  std::vector<Alo*> t = tireurs(4);
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  crochets_equipes_.dossier = dossier_.chemin();
  crochets_equipes_.incomplete = t[2];
  installer_crochets_tableaux(&crochets_equipes_);
  serie("a", 4, 2, "((classement_initial 1 4))");
  classement_poules(t);
  ASSERT_TRUE(constituer());
  bool vu = false;
  for (const std::string& m : port_.montres) vu = vu || m.find(": 1 ") != std::string::npos;
  EXPECT_TRUE(vu);
  EXPECT_EQ(get_prop(get_tableau(StrToSym("a4")), StrToSym("etat")), StrToSym("en_cours"));
}

}  // namespace
}  // namespace valdore
