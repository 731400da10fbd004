// The order of bouts: the shipped table against the published orders, the special cases
// for fencers of one nation, the generator and its split over pistes, the choice of a
// pool's order and the order of one piste.
#include "base/console.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "build_paths.h"
#include "pool_fixture.h"
#include "pools/bout_order.h"
#include "pools/number_input.h"
#include "pools/pool_formula_view.h"
#include "support/shown_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>

namespace valdore::essai {
namespace {

using Bouts = std::vector<std::pair<int, int>>;

// Turns "1-4 2-3" into (1,4), (2,3). Items are split on white space, so padding does not matter; a
// side that is not a number makes std::stoi throw.
Bouts lire_bouts(const std::string& texte) {
  Bouts r;
  std::istringstream in(texte);
  std::string item;
  while (in >> item) {
    const size_t t = item.find('-');
    r.emplace_back(std::stoi(item.substr(0, t)), std::stoi(item.substr(t + 1)));
  }
  return r;
}

// Takes the flat list two numbers at a time: (1 4 2 3) gives (1,4), (2,3), and an odd number left
// at the end is dropped. The list is only read, so freeing it stays with the caller.
Bouts bouts_de(Alo* ordre) {
  Bouts r;
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c))
    r.emplace_back(EntToInt(car(c)), EntToInt(cadr(c)));
  return r;
}

// The reverse of lire_bouts. Comparing orders as text makes a failed check print both in readable
// form.
std::string texte_bouts(const Bouts& b) {
  std::string t;
  for (auto [i, j] : b) t += (t.empty() ? "" : " ") + std::to_string(i) + "-" + std::to_string(j);
  return t;
}

// The published orders: the standard ones by pool size, and the special ones by their line.
struct Publie {
  // Keyed by the number of fencers in the pool.
  std::map<int, Bouts> standard;
  Bouts six_trois, six_quatre, sept_trois;
};

// Reads the published orders from the test data. A missing or reworded file gives empty orders
// without an error here, which is why the first test checks the number of sizes before using them.
Publie publie() {
  std::ifstream f(std::string(VALDORE_TEST_DATA_DIR) + "/pools/data/bout-orders.md");
  Publie p;
  std::string ligne;
  // Matches table rows of the form "| 4 | 1-4 2-3 |"; a heading row has letters and does not
  // match.
  const std::regex rangee(R"(^\| (\d+) \| ([0-9 -]+) \|$)");
  std::smatch m;
  while (std::getline(f, ligne)) {
    if (std::regex_match(ligne, m, rangee)) p.standard[std::stoi(m[1])] = lire_bouts(m[2]);
    // The bouts follow the last ": " of the line, so a colon earlier in the sentence does no harm.
    const size_t deux_points = ligne.rfind(": ");
    if (deux_points == std::string::npos) continue;
    const std::string liste = ligne.substr(deux_points + 2);
    // rfind with position 0 can match at the start of the line and nowhere else, which makes it a
    // prefix test.
    if (ligne.rfind("- Pool of 6, three", 0) == 0) p.six_trois = lire_bouts(liste);
    if (ligne.rfind("- Pool of 6, four", 0) == 0) p.six_quatre = lire_bouts(liste);
    if (ligne.rfind("- Pool of 7, three", 0) == 0) p.sept_trois = lire_bouts(liste);
  }
  return p;
}

class OrdreDesMatches : public PoulesEssai {
 protected:
  // Looked up at every call, so that a test which reloads the table gets the new one.
  Alo* table_ordres() { return val_symbole(StrToSym("ordre_des_matches")); }

  // A pool of the given fencers built in round 1 with special cases.
  Alo* poule_de(Alo* entites, bool cas = true) {
    // Passing false for cas leaves the special cases out, for tests that need the plain order of a
    // pool's size.
    Alo* p = poule(1, 1, entites, false, '?', nullptr, nullptr, cas);
    // The fixture holds its own count on the pool until TearDown gives it back, so tests must not
    // release what poule_de returns.
    incr_compte(p);
    poules_.push_back(p);
    return p;
  }

  void TearDown() override {
    // The pools are let go before the base fixture takes down what they were built on.
    for (Alo*& p : poules_) dereferencer(p);
    PoulesEssai::TearDown();
  }

  std::vector<Alo*> poules_;
};

TEST_F(OrdreDesMatches, ShippedTableHoldsEveryPublishedOrderBoutForBout) {
  const Publie p = publie();
  ASSERT_EQ(p.standard.size(), 9u);
  charger_ordre_des_matches();
  for (const auto& [n, attendu] : p.standard) {
    Alo* o = get_prop(table_ordres(), StrToSym("odm" + std::to_string(n)));
    ASSERT_TRUE(liste_d_entiers(o)) << n;
    EXPECT_EQ(texte_bouts(bouts_de(o)), texte_bouts(attendu)) << "pool of " << n;
    // Pairs are kept smaller number first, so that 3-1 and 1-3 count as the same meeting.
    std::set<std::pair<int, int>> paires;
    for (auto [i, j] : bouts_de(o)) {
      EXPECT_TRUE(i >= 1 && i <= n && j >= 1 && j <= n && i != j);
      paires.insert({std::min(i, j), std::max(i, j)});
    }
    EXPECT_EQ(paires.size(), static_cast<size_t>(n * (n - 1) / 2))
        << "every pair once, pool of " << n;
    // The list holds two numbers per bout, 30 for a pool of 6. With the 15 distinct pairs above,
    // that leaves no room for a repeated bout.
    EXPECT_EQ(longueur(o), n * (n - 1)) << n;
  }
  // No published order for 2 and 3, none for wheelchair pools: those are generated.
  for (const char* k : {"odm2", "odm3", "odmw6", "odmwa8", "odmwb8"})
    EXPECT_EQ(get_prop(table_ordres(), StrToSym(k)), nullptr) << k;
}

// Every special case of the shipped table, applied to a pool made of fencers grouped as
// the case describes: the fencers of one nation take the case's places and meet in the
// case's order.
TEST_F(OrdreDesMatches, EverySpecialCaseAppliesToAPoolBuiltForIt) {
  const Publie pub = publie();
  Alo* r = tour(1);
  // put_prop takes the value before the property's name. The groups built below are nations, so
  // the round must place by nation.
  put_prop(r, StrToSym("nation"), StrToSym("critere_placement"));
  charger_ordre_des_matches();
  // One counter numbers nations and fencers alike through every case, so no key is used twice in
  // the test.
  int cas_essayes = 0, cle = 1;
  for (int n = 4; n <= 12; ++n) {
    Alo* liste_cas =
        get_prop(val_symbole(StrToSym("cas_repetition")), StrToSym("cas" + std::to_string(n)));
    ASSERT_TRUE(consp(liste_cas)) << n;
    for (Alo* c = liste_cas; consp(c); c = cdr(c)) {
      Alo* cas = car(c);
      std::vector<int> tailles;
      // The case's cas list gives the group sizes: (2 2) would mean two nations with two fencers
      // each.
      for (Alo* t = get_prop(cas, StrToSym("cas")); consp(t); t = cdr(t))
        tailles.push_back(EntToInt(car(t)));
      // The groups of the case, then fencers each of a nation of their own.
      std::vector<Alo*> tireurs;
      std::vector<int> groupe_de;
      for (size_t g = 0; g < tailles.size(); ++g) {
        Alo* nat = nation(cle, "G" + std::to_string(cle));
        ++cle;
        for (int k = 0; k < tailles[g]; ++k) {
          tireurs.push_back(tireur(cle, "T" + std::to_string(cle), nat));
          groupe_de.push_back(static_cast<int>(g));
          ++cle;
        }
      }
      while (static_cast<int>(tireurs.size()) < n) {
        Alo* nat = nation(cle, "S" + std::to_string(cle));
        ++cle;
        tireurs.push_back(tireur(cle, "T" + std::to_string(cle), nat));
        groupe_de.push_back(-1);
        ++cle;
      }
      // Composition order: the singles first, so that the case must move the groups.
      Alo* entites = nullptr;
      // cons adds at the front, so the list is the reverse of tireurs: the singles added last come
      // first, and the groups start away from their places.
      for (size_t k = 0; k < tireurs.size(); ++k) entites = cons(tireurs[k], entites);
      std::vector<int> tailles_groupes;
      for (int t : tailles) tailles_groupes.push_back(t);
      // Pads the sizes with ones up to the whole pool: a single group of 3 in a pool of 7 becomes
      // 3, 1, 1, 1, 1.
      while (static_cast<int>(tailles_groupes.size()) < n &&
             std::accumulate(tailles_groupes.begin(), tailles_groupes.end(), 0) < n)
        tailles_groupes.push_back(1);
      // Compared by pointer: the search must come back with this very case, so a case hidden
      // behind an earlier one that also fits is caught here.
      ASSERT_EQ(chercher_cas_repetition(n, false, tailles_groupes), cas) << "pool of " << n;

      Alo* p = poule_de(entites);
      // Frees the list's cells but not the fencers, which are still needed for the checks below.
      liberer_cellules(entites);
      ++cas_essayes;
      Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
      ASSERT_EQ(longueur(feuille), n);
      // Each group's members stand at the case's places, group by group (groups of one
      // size in either order): one nation per group of places, a nation of that size.
      Alo* places = get_prop(cas, StrToSym("ordre"));
      std::set<Alo*> nations_vues;
      for (size_t g = 0; g < tailles.size() && consp(places); ++g) {
        Alo* nat = nullptr;
        for (int k = 0; k < tailles[g]; ++k, places = cdr(places)) {
          // Places in the table count from 1, nieme from 0.
          Alo* e = nieme(feuille, EntToInt(car(places)) - 1);
          ASSERT_NE(e, nullptr) << "pool of " << n << ", case " << AloToStr(cas);
          // The first place of the group sets the nation that the group's other places must share.
          if (!nat) nat = get_prop(e, StrToSym("nation1"));
          EXPECT_EQ(get_prop(e, StrToSym("nation1")), nat)
              << "pool of " << n << ", case " << AloToStr(cas);
        }
        int membres = 0;
        for (Alo* e : tireurs) membres += get_prop(e, StrToSym("nation1")) == nat;
        // The nation must have exactly as many fencers as the group, or a part of a larger nation
        // could pass for a smaller one.
        EXPECT_EQ(membres, tailles[g]) << "pool of " << n << ", case " << AloToStr(cas);
        // insert reports false for a nation already seen, so one nation cannot fill two groups.
        EXPECT_TRUE(nations_vues.insert(nat).second);
      }
      Alo* ordre = get_prop(p, StrToSym("ordre_des_matches"));
      // The same pointer is expected: the pool refers to the case's own order and does not copy
      // it.
      EXPECT_EQ(ordre, get_prop(cas, StrToSym("odm")));
      const bool special = get_prop(cas, StrToSym("special")) != nullptr;
      EXPECT_EQ(get_prop(p, StrToSym("type_ordre")), special ? StrToSym("ordre_special") : nullptr);
      // The "*" asks for the bouts of all pistes as one flat list. That list belongs to the
      // caller, so it is freed once bouts_de has copied the numbers out.
      Alo* plat = ordre_des_matches_de(p, "*");
      const Bouts b = bouts_de(plat);
      liberer(plat);
      if (special) {
        // The published special orders are told apart by pool size, then for pools of 6 by whether
        // the first group has four fencers or three.
        const Bouts& attendu =
            n == 7 ? pub.sept_trois : (tailles[0] == 4 ? pub.six_quatre : pub.six_trois);
        EXPECT_EQ(texte_bouts(b), texte_bouts(attendu)) << "pool of " << n;
      } else {
        // Two of a nation meet in the first bouts of the standard order.
        EXPECT_EQ(texte_bouts(b), texte_bouts(pub.standard.at(n)));
        // One opening bout is checked per group: with two groups, bouts 1 and 2 must both be
        // between fencers of one nation.
        for (size_t g = 0; g < tailles.size(); ++g) {
          Alo* a = nieme(feuille, b[g].first - 1);
          Alo* z = nieme(feuille, b[g].second - 1);
          EXPECT_EQ(get_prop(a, StrToSym("nation1")), get_prop(z, StrToSym("nation1")))
              << "pool of " << n << ", bout " << g + 1;
        }
      }
    }
  }
  // A floor on the cases tried, so that a table which lost many of them does not pass for want of
  // anything to check.
  EXPECT_GE(cas_essayes, 27);
}

TEST_F(OrdreDesMatches, CasePatternsConform) {
  // Sizes are compared group by group, and a group the pool does not list counts as one fencer: (2
  // 1) fits {2}, but not {2, 2}, whose second group is too large.
  Alo* deux_un = entiers({2, 1});
  Alo* trois = entiers({3});
  EXPECT_TRUE(structure_conforme(deux_un, {2, 1, 1}));
  EXPECT_TRUE(structure_conforme(deux_un, {2}));
  EXPECT_FALSE(structure_conforme(deux_un, {2, 2}));
  EXPECT_FALSE(structure_conforme(trois, {2, 2}));
  // An empty pattern asks for nothing and so fits; one holding something other than a number does
  // not fit.
  EXPECT_TRUE(structure_conforme(nullptr, {3, 2}));
  Alo* pas_entiers = cons(StrToSym("x"), nullptr);
  EXPECT_FALSE(structure_conforme(pas_entiers, {1}));
  liberer(deux_un);
  liberer(trois);
  liberer(pas_entiers);
}

TEST_F(OrdreDesMatches, GeneratedRoundRobin) {
  // Receives the number of bouts, here 4 * 3 / 2 = 6.
  int nb = 0;
  EXPECT_EQ(engendrer_ordre_chaine(4, nb), "1-4 2-3 3-4 1-2 2-4 3-1");
  EXPECT_EQ(nb, 6);
  // Read two bouts at a time, these are five rounds in which one fencer rests: 1 in the first,
  // then 5, 4, 3 and 2.
  EXPECT_EQ(engendrer_ordre_chaine(5, nb), "2-5 3-4 1-4 2-3 5-3 1-2 4-2 5-1 3-1 4-5");
  EXPECT_EQ(engendrer_ordre_chaine(6, nb),
            "1-6 2-5 3-4 5-6 1-4 2-3 4-6 5-3 1-2 3-6 4-2 5-1 2-6 3-1 4-5");
  EXPECT_EQ(engendrer_ordre_chaine(7, nb),
            "2-7 3-6 4-5 1-6 2-5 3-4 7-5 1-4 2-3 6-4 7-3 1-2 5-3 6-2 7-1 4-2 5-1 6-7 3-1 4-7 5-6");
  EXPECT_EQ(engendrer_ordre_chaine(2, nb), "1-2");
  // Holds the rule for sizes without a written-out order: no pair twice, and n(n - 1)/2 bouts,
  // which is 190 for 20 fencers.
  for (int n = 2; n <= 20; ++n) {
    const Bouts b = lire_bouts(engendrer_ordre_chaine(n, nb));
    std::set<std::pair<int, int>> paires;
    for (auto [i, j] : b) paires.insert({std::min(i, j), std::max(i, j)});
    EXPECT_EQ(paires.size(), b.size()) << n;
    EXPECT_EQ(static_cast<int>(b.size()), n * (n - 1) / 2) << n;
  }
}

TEST_F(OrdreDesMatches, GeneratedOrdersOverSeveralPistes) {
  // The single-piste order of 6 is dealt out in turn: bouts 1, 3, 5 and so on go to the first
  // piste, the others to the second. Its 15 bouts make 8 and 7.
  Alo* deux = ordre_engendre(6, 2);
  ASSERT_EQ(nb_ordres(deux), 2);
  EXPECT_EQ(texte_bouts(bouts_de(car(deux))), "1-6 3-4 1-4 4-6 1-2 4-2 2-6 4-5");
  EXPECT_EQ(texte_bouts(bouts_de(cadr(deux))), "2-5 5-6 2-3 5-3 3-6 5-1 3-1");
  Alo* trois = ordre_engendre(6, 3);
  ASSERT_EQ(nb_ordres(trois), 3);
  EXPECT_EQ(texte_bouts(bouts_de(car(trois))), "1-6 5-6 4-6 3-6 2-6");
  EXPECT_EQ(texte_bouts(bouts_de(cadr(trois))), "2-5 1-4 5-3 4-2 3-1");
  EXPECT_EQ(texte_bouts(bouts_de(caddr(trois))), "3-4 2-3 1-2 5-1 4-5");
  // Three bouts at once would need six fencers, so a pool of 5 falls back to one order of 10
  // bouts, or 20 numbers.
  Alo* cinq = ordre_engendre(5, 3);
  EXPECT_EQ(nb_ordres(cinq), 1);
  EXPECT_EQ(longueur(cinq), 20);
  liberer(deux);
  liberer(trois);
  liberer(cinq);
  // A split where a fencer stands twice in a row fails its check, loudly.
  vider_lignes_console();
  // Taken as two pistes side by side, 1-2 stands beside 1-3, then 3-4 beside 2-4. Fencer 1 and
  // then fencer 4 would be needed on both, which makes the two errors of the message.
  EXPECT_FALSE(verifier_colonnes_ordre({{{1, 2}, {3, 4}}, {{1, 3}, {2, 4}}}, 4, 2));
  bool vu = false;
  for (const std::string& l : lignes_console())
    vu = vu || l.find("2 MATCH ORDER ERRORS for poules of 4 on 2 pistes") != std::string::npos;
  EXPECT_TRUE(vu);
}

TEST_F(OrdreDesMatches, OrdersOfOnePisteAndPisteLetters) {
  charger_ordre_des_matches();
  // A flat list of numbers is one order, while a list whose items are orders, or symbols naming
  // them in the table, has one per piste.
  Alo* simple = entiers({1, 2, 3, 4});
  EXPECT_EQ(nb_ordres(simple), 1);
  EXPECT_EQ(nb_ordres(nullptr), 0);
  Alo* double_ = liste2(StrToSym("odm4"), StrToSym("odm5"));
  EXPECT_EQ(nb_ordres(double_), 2);
  EXPECT_EQ(ordre_pour_lettre(simple, "b"), nullptr);
  Alo* a = ordre_pour_lettre(simple, "a");
  EXPECT_EQ(longueur(a), 4);
  Alo* tous = ordre_pour_lettre(double_, "*");
  // The two orders are joined end to end: 6 bouts for four fencers and 10 for five, at two numbers
  // a bout.
  EXPECT_EQ(longueur(tous), 12 + 20);
  Alo* b = ordre_pour_lettre(double_, "b");
  EXPECT_EQ(texte_bouts(bouts_de(b)), texte_bouts(publie().standard.at(5)));
  // The results are freed beside their sources, so ordre_pour_lettre must hand out new lists and
  // not parts of the ones it was given.
  for (Alo* l : {simple, double_, a, tous, b}) liberer(l);

  Alo* p = creer_objet();
  // The & parts two piste names: the first is letter a, the second b. Case and outer spaces do not
  // count, and an unknown name gives a blank.
  put_prop(p, StrToChaine("Rouge & bleue "), StrToSym("piste_no"));
  EXPECT_EQ(lettre_piste_poule(p, " rouge"), "a");
  EXPECT_EQ(lettre_piste_poule(p, "BLEUE"), "b");
  EXPECT_EQ(lettre_piste_poule(p, "verte"), " ");
  put_prop(p, StrToChaine("Verte"), StrToSym("piste_no"));
  // A pool on one piste has nothing to split, so its name gives "*", the letter that stands for
  // all its bouts.
  EXPECT_EQ(lettre_piste_poule(p, "verte "), "*");
  liberer(p);
}

TEST_F(OrdreDesMatches, PoolsTakeTheTableOrderOrAGeneratedOne) {
  std::vector<Alo*> t;
  for (int i = 1; i <= 6; ++i) t.push_back(tireur(i, "T" + std::to_string(i)));
  tour(1);
  Alo* cinq = entiers({});
  // Built from the last fencer back, because cons adds at the front; T1 ends up first.
  for (int i = 4; i >= 0; --i) cinq = cons(t[static_cast<size_t>(i)], cinq);
  Alo* p5 = poule_de(cinq, false);
  // An order from the table is stored as the symbol naming it, a generated one as the list itself,
  // as the pool of 2 shows next.
  EXPECT_EQ(get_prop(p5, StrToSym("ordre_des_matches")), StrToSym("odm5"));
  EXPECT_EQ(get_prop(p5, StrToSym("type_ordre")), nullptr);
  EXPECT_EQ(get_prop_entier(p5, StrToSym("n_pistes")), 1);
  Alo* deux = liste2(t[0], t[1]);
  Alo* p2 = poule_de(deux, false);
  EXPECT_EQ(texte_bouts(bouts_de(get_prop(p2, StrToSym("ordre_des_matches")))), "1-2");
  EXPECT_EQ(get_prop(p2, StrToSym("type_ordre")), StrToSym("ordre_engendre"));
  // A pool of 6 fenced on 2 pistes, as the round says.
  put_prop(formule_, StrToSym("oui"), StrToSym("poules_dedoublables"));
  // A list of (size pistes) pairs: pools of 6 go on 2 pistes. It is set together with the
  // formula's poules_dedoublables.
  Alo* paires = cons(entiers({6, 2}), nullptr);
  put_prop(tour_de_poules_formule(1), paires, StrToSym("poules_n_pistes"));
  Alo* six = nullptr;
  for (int i = 5; i >= 0; --i) six = cons(t[static_cast<size_t>(i)], six);
  Alo* p6 = poule_de(six, false);
  EXPECT_EQ(nb_ordres_poule(p6), 2);
  EXPECT_EQ(get_prop_entier(p6, StrToSym("n_pistes")), 2);
  EXPECT_EQ(get_prop(p6, StrToSym("type_ordre")), StrToSym("ordre_engendre"));
  // The fencers may be named in either order: 5, 2 finds the bout 2-5.
  EXPECT_EQ(numero_match_poule(p6, 5, 2), 9);  // piste a's 8 bouts, then 2-5 opens piste b
  // The three lists share fencers, so their cells are freed and the fencers left alone.
  for (Alo* l : {cinq, deux, six}) liberer_cellules(l);
}

TEST_F(OrdreDesMatches, PistesOfAPoolSizeAskedUntilInRange) {
  Alo* r = tour(1);
  EXPECT_EQ(poules_sur_n_pistes(r, false, 3, 2, true), 1);  // no question for 3 or less
  // The answers are used in the order they are queued: 9 in the field, OK on the refusal, then 2
  // when the question returns.
  dialogues_.ajouter_reponse(repondre_champs({"9"}));
  dialogues_.ajouter_reponse(repondre(resultats::ok));  // 9 refused with the range
  dialogues_.ajouter_reponse(repondre_champs({"2"}));
  // Two fencers are needed per piste, so a pool of 6 can use 6 / 2 = 3 at most.
  EXPECT_EQ(poules_sur_n_pistes(r, false, 6, 5, true), 2);
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  EXPECT_EQ(message_dialogue(1),
            texte_hors_bornes(majuscule_initiale(texte_pluriel("piste")), 1, 3));
  EXPECT_EQ(message_dernier_dialogue(), message("poules_sur_n_pistes", IntToEnt(6)) + " (1-3)");
  // The answer is kept in the round as a (size pistes) pair, the same form the previous test
  // writes by hand.
  EXPECT_EQ(AloToStr(get_prop(r, StrToSym("poules_n_pistes"))), "((6 2))");
}

TEST_F(OrdreDesMatches, WithoutTheFileEveryOrderIsGenerated) {
  fixer_chemin_ordre_des_matches(chemin("absent.txt"));
  // Drops the table already in memory, so that the load below goes to the new path.
  oublier_ordre_des_matches();
  charger_ordre_des_matches();
  // The table still exists as an object without orders, so looking up a size gives null and the
  // pool's order is generated.
  EXPECT_TRUE(est_objet(table_ordres()));
  EXPECT_EQ(get_prop(table_ordres(), StrToSym("odm5")), nullptr);
  std::vector<Alo*> t;
  for (int i = 1; i <= 5; ++i) t.push_back(tireur(i, "T" + std::to_string(i)));
  tour(1);
  Alo* cinq = nullptr;
  for (int i = 4; i >= 0; --i) cinq = cons(t[static_cast<size_t>(i)], cinq);
  Alo* p = poule_de(cinq);
  int nb = 0;
  EXPECT_EQ(texte_bouts(bouts_de(get_prop(p, StrToSym("ordre_des_matches")))),
            engendrer_ordre_chaine(5, nb));
  liberer_cellules(cinq);
}

TEST_F(OrdreDesMatches, TableValuesWrittenAsItemsAreNormalised) {
  poser(chemin("ordres.txt"), "(def ordre_des_matches odm3 (1-2 3 1 2-3) odmx (7- 4))\r\n");
  fixer_chemin_ordre_des_matches(chemin("ordres.txt"));
  oublier_ordre_des_matches();
  charger_ordre_des_matches();
  // Written items such as 1-2 and bare numbers may be mixed; both end up as the flat list of
  // numbers that bouts_de reads in pairs.
  EXPECT_EQ(AloToStr(get_prop(table_ordres(), StrToSym("odm3"))), "(1 2 3 1 2 3)");
  // A dash with nothing after it gives 0 for the absent number, so "7-" becomes 7 0.
  EXPECT_EQ(AloToStr(get_prop(table_ordres(), StrToSym("odmx"))), "(7 0 4)");
}

}  // namespace
}  // namespace valdore::essai
