// Orders of entities and the comparators the sorts use.
#include "dictionary/data_dictionary.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/dates.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "services/pool_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

// These tests pin down how entities are ordered, since the sorts depend on the exact answers of
// the comparators, ties and missing values included. An order is a list of fields, each with its
// direction, read from text like the entities. Comparators are called directly on pairs, or
// through a sort of a list built for the purpose. Entities stay held in gardes_ until TearDown,
// while the list cells belong to each sort and are freed right after it. Later tests cover the
// special comparators for pistes, competitions and ranking triplets, and the column order.
class Ordres : public ::testing::Test {
 protected:
  void SetUp() override {
    init_atomes();
    init_primitives();
    init_symboles();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
  }
  void TearDown() override {
    // Only the test of the structure order installs this hook; it is removed here so that the
    // other tests run without it.
    installer_calcul_code_ligue(nullptr);
    // Backwards, so that a fencer goes before the nations and leagues made earlier for it.
    for (auto it = gardes_.rbegin(); it != gardes_.rend(); ++it) dereferencer(*it);
  }

  template <class T>
  T* garder(T* v) {
    // Matched by the one dereferencer in TearDown.
    incr_compte(v);
    gardes_.push_back(v);
    return v;
  }
  Alo* lire(const std::string& texte) { return garder(StrToAlo(texte)); }
  // An entity read from its text, with a name for the messages.
  Objet* entite(const std::string& texte) { return static_cast<Objet*>(lire(texte)); }

  // The names of the entities sorted along the order, joined by blanks.
  std::string trier_noms(const std::string& ordre, const std::vector<Alo*>& entites) {
    Alo* l = nullptr;
    // cons adds at the front, so walking backwards gives a list in the order of the vector.
    for (auto it = entites.rbegin(); it != entites.rend(); ++it) l = cons(*it, l);
    // The sort may put another cell at the head, so its result replaces l.
    l = trier_selon_ordre(lire(ordre), l);
    std::string r;
    for (Alo* c = l; consp(c); c = cdr(c)) {
      if (!r.empty()) r += " ";
      // A null entity shows as "nil" and an entity without a name as "-", so the expected strings
      // can show where they end up.
      std::string nom = car(c) ? AloToTexte(get_prop(car(c), sym_nom())) : "nil";
      r += nom.empty() ? "-" : nom;
    }
    // Frees the cells only: the entities are still held by the test and may be sorted again.
    liberer_cellules(l);
    return r;
  }

  std::vector<Alo*> gardes_;
};

TEST_F(Ordres, AlphabeticalOrderWithFirstNamesAndMissingNames) {
  Objet* jean = entite("{[nom \"Martin\"] [prenom \"Jean\"]}");
  Objet* anne = entite("{[nom \"martin\"] [prenom \"Anne\"]}");
  Objet* sans_nom = entite("{[prenom \"Zoe\"]}");
  Objet* abel = entite("{[nom \"Abel\"] [prenom \"Yves\"]}");
  Alo* ordre = lire("(nom croissant prenom croissant)");
  // "martin" and "Martin" are equal without regard to case, so the first name decides and Anne
  // comes before Jean.
  EXPECT_TRUE(comparer_selon_ordre(ordre, anne, jean));
  EXPECT_FALSE(comparer_selon_ordre(ordre, jean, anne));
  // A missing name counts as greater than any name here, so it comes last when increasing and, as
  // the second sort shows, first when decreasing.
  EXPECT_TRUE(comparer_selon_ordre(ordre, jean, sans_nom));
  EXPECT_FALSE(comparer_selon_ordre(ordre, sans_nom, jean));
  EXPECT_EQ(trier_noms("(nom croissant prenom croissant)", {sans_nom, jean, abel, anne}),
            "Abel martin Martin -");
  EXPECT_EQ(trier_noms("(nom decroissant)", {abel, sans_nom, jean}), "- Martin Abel");
  // Nil entities go last.
  EXPECT_FALSE(comparer_selon_ordre(ordre, nullptr, jean));
  EXPECT_TRUE(comparer_selon_ordre(ordre, jean, nullptr));
}

TEST_F(Ordres, EqualEntitiesAnswerTrueEitherWay) {
  Objet* a = entite("{[nom \"A\"] [prenom \"B\"]}");
  Objet* b = entite("{[nom \"a\"] [prenom \"b\"]}");
  Alo* ordre = lire("(nom croissant prenom croissant)");
  // True both ways means "not after" rather than "before". Such a comparator suits the merge sort
  // of this code, but not std::sort, which requires false for equal elements.
  EXPECT_TRUE(comparer_selon_ordre(ordre, a, b));
  EXPECT_TRUE(comparer_selon_ordre(ordre, b, a));
  // Integers given in place of entities compare as integers once the order is used up.
  EXPECT_TRUE(comparer_selon_ordre(nullptr, IntToEnt(1), IntToEnt(2)));
  EXPECT_FALSE(comparer_selon_ordre(nullptr, IntToEnt(2), IntToEnt(1)));
}

TEST_F(Ordres, DatesGoLatestFirstInDecreasingOrderAndMissingDatesLast) {
  Objet* ancienne = entite("{[nom \"ancienne\"] [date \"~1/2/2020\"]}");
  Objet* recente = entite("{[nom \"recente\"] [date \"~5/6/2023\"]}");
  Objet* sans = entite("{[nom \"sans\"]}");
  Objet* milieu = entite("{[nom \"milieu\"] [date \"~1/1/2022\"]}");
  // The field date is an exception: only the dated entities change places with the direction,
  // while the undated one stays last.
  EXPECT_EQ(trier_noms("(date decroissant)", {ancienne, sans, recente, milieu}),
            "recente milieu ancienne sans");
  EXPECT_EQ(trier_noms("(date croissant)", {sans, recente, ancienne, milieu}),
            "ancienne milieu recente sans");
  // Other date fields follow the generic rule: a missing one first when decreasing.
  Objet* n1 = entite("{[nom \"n1\"] [date_nais \"~1/2/2000\"]}");
  Objet* n2 = entite("{[nom \"n2\"]}");
  EXPECT_EQ(trier_noms("(date_nais decroissant)", {n1, n2}), "n2 n1");
}

TEST_F(Ordres, SeriesAndLicences) {
  Objet* s1 = entite("{[nom \"s1\"] [serie 1]}");
  Objet* s2 = entite("{[nom \"s2\"] [serie 2]}");
  Objet* s0 = entite("{[nom \"s0\"]}");
  // A missing rank counts as greater than any rank, hence last here and first in the decreasing
  // order.
  EXPECT_EQ(trier_noms("(serie croissant)", {s0, s2, s1}), "s1 s2 s0");
  EXPECT_EQ(trier_noms("(serie decroissant)", {s1, s2, s0}), "s0 s2 s1");

  // Licences compare as lower-case texts, byte by byte: "10" before "9".
  Objet* l10 = entite("{[nom \"l10\"] [licence \"10\"]}");
  Objet* l9 = entite("{[nom \"l9\"] [licence 9]}");
  Objet* l0 = entite("{[nom \"l0\"]}");
  // The licence 9 is an integer but is compared as the text "9", and the character 1 comes before
  // 9. The missing licence goes last.
  EXPECT_EQ(trier_noms("(licence croissant)", {l0, l9, l10}), "l10 l9 l0");
  EXPECT_EQ(trier_noms("(licence decroissant)", {l10, l9}), "l9 l10");

  // A licence typed in capitals against the same licence held as a symbol.
  Objet* texte = entite("{[licence \"AB12\"]}");
  Objet* symbole = entite("{[licence ab12]}");
  Alo* croissant = lire("(licence croissant)");
  Alo* decroissant = lire("(licence decroissant)");
  // Both licences read "ab12" in lower case, yet one is a string and the other a symbol. For such
  // a pair the increasing order answers false both ways and the decreasing order true both ways.
  EXPECT_FALSE(comparer_selon_ordre(croissant, texte, symbole));
  EXPECT_FALSE(comparer_selon_ordre(croissant, symbole, texte));
  EXPECT_TRUE(comparer_selon_ordre(decroissant, texte, symbole));
  EXPECT_TRUE(comparer_selon_ordre(decroissant, symbole, texte));
}

TEST_F(Ordres, StructureOrderFollowsPaths) {
  Objet* fra = entite("{[classe nation] [nom \"FRA\"]}");
  Objet* ita = entite("{[classe nation] [nom \"ITA\"]}");
  Objet* idf = entite("{[classe ligue] [nom \"IDF\"] [cid \"75\"]}");
  Objet* bre = entite("{[classe ligue] [nom \"BRE\"] [cid \"35\"]}");
  auto tireur = [&](const char* nom, Objet* nation, Objet* ligue) {
    Objet* t = entite(std::string("{[classe tireur] [nom \"") + nom + "\"]}");
    put_prop(t, nation, sym("nation1"));
    put_prop(t, ligue, sym("ligue1"));
    return t;
  };
  Objet* a = tireur("A", ita, nullptr);
  Objet* b = tireur("B", fra, idf);
  Objet* c = tireur("C", fra, bre);
  Objet* d = tireur("D", fra, bre);
  Objet* e = tireur("E", nullptr, nullptr);
  Alo* ordre = ordre_de_classe(sym("tireur"), sym("ordre_structure"));
  ASSERT_NE(ordre, nullptr);
  // FRA comes before ITA, and E without a nation goes last. Within FRA the league BRE precedes
  // IDF, and C and D, equal in both, fall back on their names.
  EXPECT_EQ(trier_noms(AloToStrOpt("R", ordre), {a, e, d, b, c}), "C D B A E");
  // A step through something that is not an object gives no value.
  put_prop(e, StrToChaine("---"), sym("nation1"));
  EXPECT_EQ(trier_noms("((nation1 nom) croissant)", {e, a}), "A E");
  // The league codes are computed through the league.
  installer_codes_ligue();
  // C and D share the code 35, ahead of 75 for B, and the name settles the tie.
  EXPECT_EQ(trier_noms("(cid croissant nom croissant)", {b, d, c}), "C D B");
  EXPECT_EQ(ordre_de_classe(sym("tireur"), sym("ordre_inconnu")), nullptr);
}

// Sorting with the values read once per entity gives exactly the order of the merge sort
// under the comparator, equal entities included (ties are frequent here: few names).
TEST_F(Ordres, PrecomputedValuesGiveTheComparatorsOrder) {
  std::vector<Alo*> nations, entites;
  // "FRA" and "fra" are separate entities whose names tie, so the fields after the nation get to
  // decide.
  for (const char* n : {"FRA", "ITA", "fra", "GER"})
    nations.push_back(entite(std::string("{[classe nation] [nom \"") + n + "\"]}"));
  const char* noms[] = {"Dupont", "DUPONT", "Durand", "d\xE9sir\xE9", "Desire",
                        "A10",    "A9",     "",       "Zo\xE9"};
  // A fixed seed, so that a failure can be reproduced.
  uint32_t graine = 3;
  auto hasard = [&graine](uint32_t m) {
    graine = graine * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so they are shifted out before the
    // remainder is taken. The unsigned arithmetic above wraps by definition.
    return (graine >> 8) % m;
  };
  for (int i = 0; i < 300; ++i) {
    Objet* t = entite(std::string("{[classe tireur] [nom \"") + noms[hasard(9)] + "\"] [prenom \"" +
                      noms[hasard(9)] + "\"] [serie " + std::to_string(hasard(5)) + "]}");
    // About one fencer in four has no nation and two in three have no birth date; those with a
    // date share the same one. Missing values and ties thus turn up at every level.
    if (hasard(4)) put_prop(t, nations[hasard(4)], sym("nation1"));
    if (hasard(3) == 0) put_prop(t, lire("\"~12/3/2001\""), sym("date_nais"));
    entites.push_back(t);
  }
  entites.push_back(nullptr);
  // The last two orders cannot separate the entities by value: none has a licence, and the empty
  // order has no field at all. They test the handling of ties and of the null entity alone.
  for (const char* texte : {"((nation1 nom) croissant nom croissant prenom croissant)",
                            "(serie decroissant nom croissant)",
                            "(date_nais decroissant nom croissant)", "(licence croissant)", "()"}) {
    Alo* ordre = lire(texte);
    Alo* l1 = nullptr;
    Alo* l2 = nullptr;
    // Two lists with cells of their own, since a sort rearranges the cells it receives. Both start
    // in the same sequence, or the ties could not be compared.
    for (auto it = entites.rbegin(); it != entites.rend(); ++it) {
      l1 = cons(*it, l1);
      l2 = cons(*it, l2);
    }
    l1 = trier_selon_ordre(ordre, l1);
    l2 = trier(comparer_selon_ordre, ordre, l2);
    std::vector<Alo*> v1, v2;
    for (Alo* c = l1; consp(c); c = cdr(c)) v1.push_back(car(c));
    for (Alo* c = l2; consp(c); c = cdr(c)) v2.push_back(car(c));
    // Pointers are compared, so two equal entities that changed places are enough to fail.
    EXPECT_EQ(v1, v2) << texte;
    liberer_cellules(l1);
    liberer_cellules(l2);
  }
}

TEST_F(Ordres, PairsAreOrderedByTheirFirstElement) {
  Objet* a = entite("{[nom \"a\"]}");
  Objet* b = entite("{[nom \"b\"]}");
  // The second elements run the other way, 9 against 1, so a comparator that looked at them would
  // give the opposite answers.
  Alo* pa = garder(liste2(a, IntToEnt(9)));
  Alo* pb = garder(liste2(b, IntToEnt(1)));
  Alo* ordre = lire("(nom croissant)");
  EXPECT_TRUE(comparer_car_selon_ordre(ordre, pa, pb));
  EXPECT_FALSE(comparer_car_selon_ordre(ordre, pb, pa));
}

TEST_F(Ordres, PisteNamesAreNumbersFirstThenNames) {
  std::vector<Alo*> pistes;
  for (const char* nom : {"B", "10", "", "a", "2", " 03 "})
    pistes.push_back(entite(std::string("{[nom \"") + nom + "\"]}"));
  Alo* l = nullptr;
  for (auto it = pistes.rbegin(); it != pistes.rend(); ++it) l = cons(*it, l);
  l = trier(comparer_pistes, lire("(nom croissant)"), l);
  std::vector<std::string> noms;
  for (Alo* c = l; consp(c); c = cdr(c)) noms.push_back(AloToTexte(get_prop(car(c), sym_nom())));
  liberer_cellules(l);
  // Numbers go by value, which puts 03 between 2 and 10, then names without regard to case, and
  // the empty name last. The name written with blanks around it reads back as "03".
  EXPECT_EQ(noms, (std::vector<std::string>{"2", "03", "10", "a", "B", ""}));

  // The last pair has 20 and 21 digits, more than a 64-bit integer can hold, and must still
  // compare by value: as plain text the 9 would come after the 1.
  struct Cas {
    const char *a, *b;
    bool attendu;
  } cas[] = {{"2", "10", true},
             {"10", "2", false},
             {"9", "a", true},
             {"a", "9", false},
             {"a", "B", true},
             {"B", "a", false},
             {"x", "", true},
             {"", "x", false},
             {"99999999999999999999", "100000000000000000000", true}};
  for (const Cas& c : cas)
    EXPECT_EQ(comparer_textes_numeriques(StrToChaine(c.a), StrToChaine(c.b)), c.attendu)
        << c.a << " / " << c.b;
  // pistes keeps its original sequence, as only the list was sorted: index 1 is "10" and index 4
  // is "2".
  Alo* p1 = pistes[1];
  Alo* p2 = pistes[4];
  EXPECT_TRUE(comparer_pistes(lire("(nom decroissant)"), p1, p2));
  // Without an order the answer is true, although 2 would come before 10 in the increasing one.
  EXPECT_TRUE(comparer_pistes(nullptr, p1, p2));
}

TEST_F(Ordres, CompetitionsByWeaponThenLaterDateFirst) {
  Alo* armes = lire("(fleuret epee sabre)");
  Objet* epee1 = entite("{[nom \"e1\"] [arme epee] [date \"~1/3/2024\"]}");
  Objet* epee2 = entite("{[nom \"e2\"] [arme epee] [date \"~1/5/2024\"]}");
  Objet* fleuret = entite("{[nom \"f\"] [arme fleuret] [date \"~1/1/2020\"]}");
  Objet* autre = entite("{[nom \"x\"] [arme canne]}");
  // The position in the list of weapons comes before the date: foil wins over épée although its
  // competition is four years older.
  EXPECT_TRUE(comparer_arme_puis_date(armes, fleuret, epee1));
  EXPECT_FALSE(comparer_arme_puis_date(armes, epee1, fleuret));
  // With the same weapon the later date goes first, May before March.
  EXPECT_TRUE(comparer_arme_puis_date(armes, epee2, epee1));
  EXPECT_FALSE(comparer_arme_puis_date(armes, epee1, epee2));
  // A weapon that is not in the list goes after those that are.
  EXPECT_FALSE(comparer_arme_puis_date(armes, autre, fleuret));
  EXPECT_TRUE(comparer_arme_puis_date(armes, fleuret, autre));

  Objet* dames = entite("{[sexe feminin] [type_compe par_equipes]}");
  Objet* hommes = entite("{[sexe masculin] [type_compe individuelle]}");
  // Neither entity has a date, so the position in the list alone decides.
  EXPECT_TRUE(comparer_sexe_puis_date(lire("(feminin masculin)"), dames, hommes));
  EXPECT_TRUE(comparer_type_puis_date(lire("(individuelle par_equipes)"), hommes, dames));
  EXPECT_FALSE(comparer_type_puis_date(lire("(individuelle par_equipes)"), dames, hommes));
}

// The status order of the pools decides between statuses.
class PoulesStatuts : public ServicesPoules {
 public:
  bool avant_selon_statut(Alo* a, Alo* b) override {
    static const std::string ordre = "xqeafzvwcd";
    // The earlier letter wins: q at index 1 goes before e at index 2. A status not in the string
    // gives npos, the largest value, and so goes after the known ones.
    return ordre.find(AloToStr(a)) < ordre.find(AloToStr(b));
  }
};

TEST_F(Ordres, RankingTriplets) {
  PoulesStatuts poules;
  installer_services_poules(&poules);
  Objet* alain = entite("{[nom \"Alain\"]}");
  Objet* bruno = entite("{[nom \"Bruno\"]}");
  auto triplet = [&](const char* premier, int valeur, Objet* e) {
    // The text is read as a value, so "1" becomes an integer and "q" a symbol.
    return garder(liste3(StrToAlo(premier), IntToEnt(valeur), e));
  };
  Alo* normal = sym("normal");
  Alo* statut = sym("statut");
  // The first element decides, even though the second elements, 5 and 1, would say the opposite.
  EXPECT_TRUE(comparer_triplets(normal, triplet("1", 5, bruno), triplet("2", 1, alain)));
  // Statuses in the generic order of their names, or in the status order of the pools.
  EXPECT_FALSE(comparer_triplets(normal, triplet("q", 5, bruno), triplet("e", 1, alain)));
  EXPECT_TRUE(comparer_triplets(statut, triplet("q", 5, bruno), triplet("e", 1, alain)));
  EXPECT_FALSE(comparer_triplets(statut, triplet("e", 5, bruno), triplet("q", 1, alain)));
  // With equal first elements the smaller integer goes first, and with equal integers the entity's
  // name decides. Triplets equal throughout answer true.
  EXPECT_TRUE(comparer_triplets(normal, triplet("1", 1, bruno), triplet("1", 2, alain)));
  EXPECT_TRUE(comparer_triplets(normal, triplet("1", 1, alain), triplet("1", 1, bruno)));
  EXPECT_FALSE(comparer_triplets(normal, triplet("1", 1, bruno), triplet("1", 1, alain)));
  EXPECT_TRUE(comparer_triplets(normal, triplet("1", 1, alain), triplet("1", 1, alain)));
  // The services live on this test's stack, so they are uninstalled before they go out of scope.
  installer_services_poules(nullptr);
}

TEST_F(Ordres, ColumnOrderNumbersTheUnnumberedFields) {
  Alo* classe = sym("classe_colonnes");
  setqq(classe, lire("{[a {[no_col 3]}] [b {}] [c {[no_col 1]}] [d {}]}"));
  // The fields b and d have no column number and get 1001 and 1002 in the order of the list,
  // behind the numbered c (1) and a (3). A field the class does not know is dropped.
  Alo* colonnes = ordre_des_colonnes(classe, lire("(a b c d absent)"));
  EXPECT_EQ(ListeToTexte(colonnes), "(c a b d)");
  liberer_cellules(colonnes);
  EXPECT_EQ(EntToInt(get_prop(get_prop(classe, sym("b")), sym("no_col"))), 1001);
  EXPECT_EQ(EntToInt(get_prop(get_prop(classe, sym("d")), sym("no_col"))), 1002);
  // The call also writes each field's own name into its description.
  EXPECT_EQ(get_prop(get_prop(classe, sym("a")), sym("nomchamp")), sym("a"));
  // The numbers stay: a second call keeps them.
  colonnes = ordre_des_colonnes(classe, lire("(d b)"));
  // If the numbers were given afresh, d would come first here; the stored 1001 and 1002 keep b in
  // front.
  EXPECT_EQ(ListeToTexte(colonnes), "(b d)");
  liberer_cellules(colonnes);
  // The symbol outlives the test, so it must not keep pointing at a value released in TearDown.
  setqq(classe, nullptr);
}

}  // namespace
}  // namespace valdore
