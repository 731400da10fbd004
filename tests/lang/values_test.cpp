// Atoms, interning, printing, comparisons, conversions, holder counts and freeing.
#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_pool.h"
#include "lang/values.h"
#include "support/raised_message.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace valdore {
namespace {

// Checks the values of the language from creation to release: how they print, compare and convert,
// when two requests give the same address, and when a holder count lets memory go. The
// table-driven tests mostly store small functions instead of values, so a case builds its values
// when its turn comes and Temp frees them before the next one. Interned integers, symbols and
// unique strings live in process-wide tables and outlast the test that made them, so table sizes
// are compared as differences. The unique-strings mode, memory recovery, the Latin alphabet and
// the error report handler are global too; a value's fate depends on the mode in force when it was
// made or freed, which fixes the order of many steps.
class Valeurs : public TestValeurs {};

// Console lines carry a time stamp before the text.
bool finit_par(const std::string& t, const std::string& fin) {
  // The size test comes first because the subtraction is unsigned: a line shorter than the ending
  // would otherwise give a huge start position and compare would throw.
  return t.size() >= fin.size() && t.compare(t.size() - fin.size(), fin.size(), fin) == 0;
}

// A value made for one case and freed after it.
struct Temp {
  Alo* v;
  explicit Temp(Alo* x) : v(x) {}
  // Interned integers, symbols and nil may be held here too: liberer leaves the first two alone
  // and accepts nil, so the tables below can mix them with values that are really freed.
  ~Temp() { liberer(v); }
};

TEST_F(Valeurs, PrintedTextOfEachAtomUnderOptions) {
  struct Cas {
    // A function rather than a value, so nothing is allocated while the table is built and each
    // case frees exactly what it made.
    std::function<Alo*()> faire;
    std::string options;
    std::string attendu;
  };
  // Without options a decimal is cut, not rounded, to two places: 0.666 gives 0.66, and -0.004
  // keeps its sign as -0.00. "N" puts the holder count in front, 32000 for a permanent integer and
  // 0 for a fresh value, but a symbol shows none. "R" quotes a string, keeps its outer spaces,
  // escapes brackets, braces and backslashes, and turns a line feed or a tab into a space; without
  // it outer spaces are dropped.
  const std::vector<Cas> cas = {
      {[] { return IntToEnt(-42); }, "", "-42"},
      {[] { return IntToEnt(-42); }, "N", "<32000>-42"},
      {[] { return nouveau_decimal(5); }, "", "5.00"},
      {[] { return nouveau_decimal(0.666); }, "", "0.66"},
      {[] { return nouveau_decimal(-1.5); }, "", "-1.50"},
      {[] { return nouveau_decimal(2.675); }, "R", "2.67"},
      {[] { return nouveau_decimal(123456.789); }, "", "123456.78"},
      {[] { return nouveau_decimal(-0.004); }, "", "-0.00"},
      {[] { return nouveau_decimal(0.00001); }, "", "0.00"},
      {[] { return nouveau_decimal(1e15); }, "", "1000000000000000.00"},
      {[] { return nouveau_decimal(-2.5e17); }, "", "-250000000000000000.00"},
      {[] { return nouveau_decimal(5); }, "N", "<0>5.00"},
      {[] { return StrToChaine("a\"b{c}[d]\\e"); }, "", "a\"b{c}[d]\\e"},
      {[] { return StrToChaine("a\"b{c}[d]\\e"); }, "R", "\"a``b\\{c\\}\\[d\\]\\\\e\""},
      {[] { return StrToChaine("l1\nl2\tx"); }, "R", "\"l1 l2 x\""},
      {[] { return StrToChaine("  x  "); }, "", "x"},
      {[] { return StrToChaine(" x "); }, "R", "\" x \""},
      {[] { return StrToChaine("x"); }, "NR", "<0>\"x\""},
      {[] { return StrToSym("Nom Club"); }, "N", "nom_club"},
      {[] { return nullptr; }, "R", "()"},
  };
  for (const Cas& c : cas) {
    Temp t(c.faire());
    EXPECT_EQ(AloToStrOpt(c.options, t.v), c.attendu) << "options '" << c.options << "'";
  }
}

struct Fichier : Etranger {
  int n = 0;
};

TEST_F(Valeurs, ForeignObjectsAreWrappedNotOwned) {
  Fichier f;
  Alo* w = ovni(&f);
  EXPECT_EQ(AloToStr(w), "ovni");
  // Under "R" a wrapper prints like nil, so its text cannot lead back to the foreign object.
  EXPECT_EQ(AloToStrOpt("R", w), "()");
  EXPECT_EQ(AloToStrOpt("N", w), "<0>ovni");
  EXPECT_EQ(etranger_de<Fichier>(w), &f);
  // Asking a value that is not a wrapper for its content gives null instead of raising.
  EXPECT_EQ(contenu_ovni(IntToEnt(1)), nullptr);
  Alo* w2 = ovni(&f);
  EXPECT_FALSE(egal_alo(w, w2));  // two wrappers of one object differ
  EXPECT_TRUE(egal_alo(w, w));
  EXPECT_TRUE(inf(w, w2));
  liberer(w);
  liberer(w2);
  EXPECT_EQ(w, nullptr);
  f.n = 1;  // still alive: freeing a wrapper leaves its object
}

TEST_F(Valeurs, ThreeEqualities) {
  struct Cas {
    std::function<Alo*()> a, b;
    // Expected results of egal_alo, egal_souple_alo and egal_texte, in that order. The rows show
    // the three widening: "Abc" and "abc" differ strictly but match loosely, while a string and a
    // symbol of the same letters match only as text.
    bool egal, souple, texte;
  };
  // These helpers return functions that run later. Capturing the bare pointer is sound because the
  // arguments are literals, which live as long as the program.
  auto ch = [](const char* t) { return [t] { return static_cast<Alo*>(StrToChaine(t)); }; };
  auto dec = [](double x) { return [x] { return static_cast<Alo*>(nouveau_decimal(x)); }; };
  auto ent = [](int n) { return [n] { return static_cast<Alo*>(IntToEnt(n)); }; };
  auto sym = [](const char* t) { return [t] { return static_cast<Alo*>(StrToSym(t)); }; };
  auto rien = [] { return static_cast<Alo*>(nullptr); };
  // Loose and text equality round decimals to hundredths: 0.666 becomes 67 and equals 0.67, while
  // 0.664 becomes 66 and does not. Printing cuts 0.666 to 0.66, so egal_texte cannot be replaced
  // by comparing printed texts. Two new objects are unequal under the three tests, even when both
  // are empty.
  const std::vector<Cas> cas = {
      {rien, rien, true, true, true},
      {rien, ent(0), false, false, false},
      {ent(2), dec(2.0), false, false, false},  // "2" against "2.00"
      {ch("Abc"), ch("abc"), false, true, true},
      {ch("abc"), ch("abc"), true, true, true},
      {ch("abc"), sym("abc"), false, false, true},
      {ch("12"), ent(12), false, false, true},
      {dec(0.666), dec(0.67), false, true, true},
      {dec(0.664), dec(0.67), false, false, false},
      {dec(0.125), dec(0.12), false, true, true},  // 12.5 rounds to even: 12
      {[] { return liste2(IntToEnt(1), StrToChaine("a")); },
       [] { return liste2(IntToEnt(1), StrToChaine("A")); }, false, true, true},
      {[] { return liste2(IntToEnt(1), StrToChaine("a")); }, [] { return liste1(IntToEnt(1)); },
       false, false, false},
      {[] { return creer_objet(); }, [] { return creer_objet(); }, false, false, false},
  };
  int i = 0;
  for (const Cas& c : cas) {
    // Both values belong to the case and are freed at the end of the turn, before the next pair is
    // made.
    Temp a(c.a()), b(c.b());
    EXPECT_EQ(egal_alo(a.v, b.v), c.egal) << "case " << i;
    EXPECT_EQ(egal_souple_alo(a.v, b.v), c.souple) << "case " << i;
    EXPECT_EQ(egal_texte(a.v, b.v), c.texte) << "case " << i;
    ++i;
  }
}

TEST_F(Valeurs, OrderOfValues) {
  struct Cas {
    std::function<Alo*()> a, b;
    // Expected inf(a, b) and inf(b, a). Two false results mean that the order does not separate
    // the values, as for 0.666 and 0.67, even where strict equality would.
    bool ab, ba;
  };
  auto ch = [](const char* t) { return [t] { return static_cast<Alo*>(StrToChaine(t)); }; };
  auto dec = [](double x) { return [x] { return static_cast<Alo*>(nouveau_decimal(x)); }; };
  auto ent = [](int n) { return [n] { return static_cast<Alo*>(IntToEnt(n)); }; };
  auto sym = [](const char* t) { return [t] { return static_cast<Alo*>(StrToSym(t)); }; };
  auto rien = [] { return static_cast<Alo*>(nullptr); };
  // The vector is captured by value because the list is built later, when the argument is gone.
  auto lst = [](std::vector<int> v) {
    return [v] {
      Alo* l = nullptr;
      // cons adds at the front, so walking backwards keeps the written order: {1, 2} makes (2),
      // then (1 2). An empty vector would give nil.
      for (auto it = v.rbegin(); it != v.rend(); ++it) l = cons(IntToEnt(*it), l);
      return l;
    };
  };
  // Integers and decimals compare by value across types, and so do symbols and strings. Digits
  // inside a text count as a number, hence item9 before item10. The list (1 2) comes before (1),
  // which agrees with nil sorting last: after the equal first elements, 2 meets the end of the
  // other list.
  const std::vector<Cas> cas = {
      {rien, rien, false, false},
      {ent(3), rien, true, false},  // nil sorts last
      {ent(2), dec(2.5), true, false},
      {dec(1.99), ent(2), true, false},
      {ent(-5), ent(3), true, false},
      {sym("abc"), ch("ABC"), false, false},
      {sym("abc"), ch("abd"), true, false},
      {sym("item9"), sym("item10"), true, false},
      {ch("item9"), ch("Item10"), true, false},
      {ch("ete"), ch("\xE9t\xE9"), true, false},         // plain before accented
      {ch("\xC9t\xE9"), ch("\xE9t\xE9"), false, false},  // case alone decides nothing
      {ch("\xE9t\xE9"), ch("etf"), true, false},         // accents folded first
      {dec(0.666), dec(0.67), false, false},
      {dec(0.664), dec(0.67), true, false},
      {lst({1, 2}), lst({1, 3}), true, false},
      {lst({1, 2}), lst({1}), true, false},  // a list before its own prefix
      {lst({2}), lst({1, 5}), false, true},
      {[] { return creer_objet(); }, [] { return creer_objet(); }, false, false},
  };
  int i = 0;
  for (const Cas& c : cas) {
    Temp a(c.a()), b(c.b());
    EXPECT_EQ(inf(a.v, b.v), c.ab) << "case " << i;
    EXPECT_EQ(inf(b.v, a.v), c.ba) << "case " << i;
    ++i;
  }
  // Kept in a variable because the comparison raises: the string is still the test's to free once
  // message_de has caught the error.
  Alo* x = StrToChaine("x");
  EXPECT_EQ(message_de([&] { inf(IntToEnt(2), x); }),
            "ERROR: inf : recu deux types diff\xE9rents : entier et chaine pour 2  : x");
  liberer(x);
  // infeg takes nil on the left as not greater than 1, although inf sorts nil after integers. So
  // infeg(a, b) is not the same as the negation of inf(b, a), which would be false here.
  EXPECT_TRUE(infeg(nullptr, IntToEnt(1)));
  EXPECT_TRUE(infeg(IntToEnt(1), IntToEnt(1)));
  EXPECT_FALSE(infeg(IntToEnt(2), IntToEnt(1)));
}

TEST_F(Valeurs, NaturalTextOrder) {
  struct Cas {
    const char *a, *b;
    bool attendu;
  };
  // Case is ignored and digit runs compare as numbers, so 2 comes before 10 in the x10y rows. With
  // equal numbers the one with fewer leading zeros goes first: a1 before a01. The eleven-digit run
  // is not ordered by its numeric value, since it comes before 2. Accents are not folded here,
  // unlike in inf: byte E9 is 233 and follows z, 122, whereas a signed reading would make it
  // negative.
  const Cas cas[] = {
      {"item9", "item10", true},
      {"item10", "item9", false},
      {"Item9", "item10", true},
      {"a1", "a01", true},
      {"a01", "a1", false},
      {"a12345678901", "a2", true},
      {"a2", "a12345678901", false},
      {"x10y2", "x10y10", true},
      {"abc", "ABD", true},
      {"", "a", true},
      {"a", "", false},
      {"abc", "ABC", false},
      {"a b", "ab", true},
      {"z", "\xE9", true},  // bytes compare unsigned
  };
  for (const Cas& c : cas) EXPECT_EQ(inf_naturel(c.a, c.b), c.attendu) << c.a << " / " << c.b;
}

TEST_F(Valeurs, IntegersAndSymbolsAreInterned) {
  // The two calls are compared by address: one value exists per integer, so pointer equality is
  // enough for integers.
  EXPECT_EQ(IntToEnt(7), IntToEnt(7));
  EXPECT_NE(IntToEnt(7), IntToEnt(-7));
  // The smallest integer has no positive counterpart, so an index or hash that negates its
  // argument would fail on it.
  EXPECT_EQ(IntToEnt(INT_MIN)->valeur, INT_MIN);
  EXPECT_EQ(IntToEnt(INT_MIN), IntToEnt(INT_MIN));
  EXPECT_EQ(IntToEnt(7)->compte, COMPTE_PERMANENT);

  // A symbol's name is normalised before the lookup: capitals are lowered and a space becomes an
  // underscore, so both spellings reach the same symbol. An empty name becomes "_".
  EXPECT_EQ(StrToSym("Nom Club"), StrToSym("nom_club"));
  EXPECT_EQ(StrToSym("")->nom, "_");
  // Byte 8A must become 9A, a distance of 16. The usual distance of 32 between capitals and small
  // letters, right for C9 to E9, would give AA.
  EXPECT_EQ(StrToSym("\xC9T\xC9 \x8A")->nom, "\xE9t\xE9_\x9A");  // code-page lower case
  EXPECT_EQ(StrToSym("x")->compte, COMPTE_PERMANENT);
  EXPECT_EQ(sym_vrai(), StrToSym("VRAI"));

  Alo* s = StrToSym("abc");
  // The result 1 does not mean that something was freed: liberer also returns it when it leaves a
  // permanent value alone.
  EXPECT_EQ(liberer(s), 1);
  EXPECT_EQ(s, StrToSym("abc"));  // never freed, variable kept

  // Many names of similar length stay in short chains.
  for (int i = 0; i < 20000; ++i) StrToSym("PN" + std::to_string(i));
  StatistiquesTable st = statistiques_table(TableAtomes::symboles);
  // At least one chain head per entry keeps the average chain at one entry or less; the next check
  // bounds the worst chain, which a poor hash of the shared "PN" prefix would lengthen.
  EXPECT_GE(st.tetes, st.entrees);
  EXPECT_LE(st.plus_longue, 12u);
}

TEST_F(Valeurs, UniqueStringsMode) {
  // Off (as the fixture runs tests): each call a new text with count 0, freed by liberer.
  Alo* a = StrToChaine("meme texte");
  Alo* b = StrToChaine("meme texte");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->compte, 0);
  liberer(a);
  liberer(b);
  EXPECT_EQ(a, nullptr);

  // On: one permanent value per text, never freed.
  EXPECT_TRUE(basculer_chaines_uniques());
  // The toggle just above returned the new mode, not the former one: true when switching on, and
  // false in the last line of this test.
  Alo* c = StrToChaine("meme texte");
  Alo* d = StrToChaine("meme texte");
  EXPECT_EQ(c, d);
  EXPECT_EQ(c->compte, COMPTE_PERMANENT);
  EXPECT_NE(StrToChaine("Meme texte"), c);  // case matters
  // The count is forced to 0 to show that it is not what protects an interned string: liberer must
  // still refuse. The permanent count is put back afterwards, because the value stays in the table
  // for later users.
  fixer_compte(c, 0);
  EXPECT_EQ(liberer(c), 1);
  EXPECT_EQ(c, d);  // an interned text is never freed
  fixer_compte(d, COMPTE_PERMANENT);
  // A text made while the mode was off is still freed once the mode is on.
  fixer_chaines_uniques(false);
  // Made while the mode is off, so it is a separate value that the table does not know, even
  // though the same text is interned.
  Alo* e = StrToChaine("meme texte");
  fixer_chaines_uniques(true);
  liberer(e);
  EXPECT_EQ(e, nullptr);
  EXPECT_FALSE(basculer_chaines_uniques());
}

TEST_F(Valeurs, ShortTextComparisonAndHashSeeEveryByte) {
  // Every length around the word sizes, a difference at each place: equal texts hash alike,
  // the comparison sees every difference and no two of these texts share a hash.
  std::set<uint64_t> haches;
  // Counts the texts built so that it can be set against the number of distinct hashes.
  size_t textes = 0;
  for (size_t n = 0; n <= 20; ++n) {
    const std::string a(n, 'a');
    EXPECT_TRUE(memes_octets(a, std::string(n, 'a'))) << n;
    EXPECT_EQ(hache_texte(a), hache_texte(std::string(n, 'a'))) << n;
    // The longer text begins with the whole of the shorter one, so only the length tells them
    // apart.
    EXPECT_FALSE(memes_octets(a, a + "a")) << n;
    haches.insert(hache_texte(a));
    ++textes;
    for (size_t i = 0; i < n; ++i) {
      std::string b = a;
      b[i] = 'b';
      // Both argument orders are tried, with one differing byte at each position, so a word-wise
      // comparison that misses a head or tail byte is caught.
      EXPECT_FALSE(memes_octets(a, b)) << n << " " << i;
      EXPECT_FALSE(memes_octets(b, a)) << n << " " << i;
      haches.insert(hache_texte(b));
      ++textes;
    }
  }
  // Length n gives one plain text and n altered ones, so lengths 0 to 20 give 21 + 210 = 231
  // texts. They are pairwise distinct, and a smaller set would mean that two share a hash.
  EXPECT_EQ(haches.size(), textes);
}

TEST_F(Valeurs, InternedValuesArePermanentByTheirAddress) {
  fixer_chaines_uniques(true);
  Chaine* interne = chaine_de_vue("valeur permanente par adresse");
  Entier* entier = IntToEnt(987654);
  EXPECT_TRUE(pool_valeurs::est_permanent(interne));
  EXPECT_TRUE(pool_valeurs::est_permanent(entier));
  fixer_chaines_uniques(false);
  // Same text as the interned one, but made with the mode off. The two differ only in where they
  // live, which is what est_permanent has to tell.
  Alo* libre = StrToChaine("valeur permanente par adresse");
  fixer_chaines_uniques(true);
  EXPECT_FALSE(pool_valeurs::est_permanent(libre));
  Objet* o = creer_objet();
  EXPECT_FALSE(pool_valeurs::est_permanent(o));
  // An object freed with them leaves the interned values whole and frees the other one.
  put_prop(o, interne, StrToSym("a"));
  put_prop(o, entier, StrToSym("b"));
  put_prop(o, libre, StrToSym("c"));
  // Freeing the object also frees libre, which it holds as a property name, so libre must not be
  // used or freed after this point.
  Alo* v = o;
  liberer(v);
  EXPECT_EQ(interne->compte, COMPTE_PERMANENT);
  EXPECT_EQ(interne->texte, "valeur permanente par adresse");
  // The mode is still on here, which this lookup needs: with it off a new string would come back
  // instead of the interned one.
  EXPECT_EQ(chaine_de_vue("valeur permanente par adresse"), interne);
  EXPECT_EQ(IntToEnt(987654), entier);
}

TEST_F(Valeurs, InternedTextsAreTheirTextWhateverTheirLengthAndBytes) {
  // Texts close to one another: one a prefix of the other, a NUL byte after the same
  // bytes, equal up to a word's end and longer, long texts differing in their last byte.
  fixer_chaines_uniques(true);
  // The length given with "a\0" is needed: built from the bare literal, the string would stop at
  // the NUL and duplicate "a".
  const std::vector<std::string> textes = {"",
                                           "a",
                                           std::string("a\0", 2),
                                           "ab",
                                           std::string(15, 'x'),
                                           std::string(16, 'x'),
                                           std::string(17, 'x'),
                                           std::string(16, 'x') + "y",
                                           std::string(200, 'x'),
                                           std::string(200, 'x') + "z",
                                           "abcdefghijklmnop",
                                           "abcdefghijklmnoq"};
  // Holds the first address obtained for each text, the reference for the checks made after the
  // table has grown.
  std::vector<Chaine*> premieres;
  for (const std::string& t : textes) premieres.push_back(StrToChaine(t));
  for (size_t i = 0; i < textes.size(); ++i) {
    EXPECT_EQ(premieres[i]->texte, textes[i]) << i;
    // Only earlier entries are compared, which covers each pair once and never sets a value
    // against itself.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(premieres[i], premieres[j]) << i << " " << j;
  }

  // The table doubles many times under new texts: every text keeps its one value, the
  // entries are counted once, and a present text is found within a few slots.
  const size_t avant = statistiques_table(TableAtomes::chaines).entrees;
  std::vector<Chaine*> nombreux;
  for (int i = 0; i < 50000; ++i) nombreux.push_back(StrToChaine("licence " + std::to_string(i)));
  const StatistiquesTable st = statistiques_table(TableAtomes::chaines);
  // A difference, because interned strings stay in the table. It also relies on none of the
  // "licence" texts having been interned before.
  EXPECT_EQ(st.entrees, avant + 50000);
  // At most half of the slots are used, which keeps searches short: on average fewer than two
  // slots.
  EXPECT_GE(st.tetes, 2 * st.entrees);
  EXPECT_LT(st.moyenne, 2.0);
  // A step of 997 samples 51 of the 50000 texts, spread over the whole run, instead of looking
  // them all up again.
  for (int i = 0; i < 50000; i += 997)
    EXPECT_EQ(StrToChaine("licence " + std::to_string(i)), nombreux[static_cast<size_t>(i)]);
  for (size_t i = 0; i < textes.size(); ++i) EXPECT_EQ(StrToChaine(textes[i]), premieres[i]) << i;
  fixer_chaines_uniques(false);
}

TEST_F(Valeurs, TextsInternedTogetherAsOneByOne) {
  // More texts than one group, repeats inside and across groups, texts already interned
  // and texts new to the table: the same values as chaine_de_vue, one new entry per text.
  std::vector<std::string> textes;
  // Numbers 0 to 22, then 0 to 16 again: 40 texts of which 23 are distinct. Position 23 repeats
  // position 0.
  for (int i = 0; i < 40; ++i) textes.push_back("texte en lot " + std::to_string(i % 23));
  textes.push_back("texte en lot final");
  // The views point into the strings of textes, which must not change or grow while they are in
  // use.
  std::vector<std::string_view> vues(textes.begin(), textes.end());
  // Sized beforehand, because chaines_de_vues writes its results through a plain pointer.
  std::vector<Chaine*> r(vues.size());
  std::vector<uint64_t> haches;
  // The caller supplies the hashes, in the order of the views. They come from hache_texte, so that
  // the batch finds what single lookups have stored.
  for (const auto v : vues) haches.push_back(hache_texte(v));

  fixer_chaines_uniques(true);
  // Interned before the entries are counted. That leaves 22 of the 23 numbered texts to add, plus
  // the final one: 23 new entries.
  Chaine* deja = chaine_de_vue("texte en lot 5");
  const size_t avant = statistiques_table(TableAtomes::chaines).entrees;
  chaines_de_vues(vues.data(), haches.data(), vues.size(), r.data());
  EXPECT_EQ(statistiques_table(TableAtomes::chaines).entrees, avant + 23);  // 22 + the last
  for (size_t i = 0; i < vues.size(); ++i) {
    // chaine_de_vue now only finds what the batch stored, so equal addresses prove that both ways
    // share one table.
    EXPECT_EQ(r[i], chaine_de_vue(vues[i])) << i;
    EXPECT_EQ(r[i]->texte, textes[i]);
    EXPECT_EQ(r[i]->compte, COMPTE_PERMANENT);
  }
  EXPECT_EQ(r[5], deja);
  EXPECT_EQ(r[0], r[23]);

  // Mode off: a new text with count 0 for each, freed by liberer.
  fixer_chaines_uniques(false);
  // Only the first three results are replaced; the rest of r still points to interned strings, so
  // the loop that frees must stop at 3.
  chaines_de_vues(vues.data(), haches.data(), 3, r.data());
  EXPECT_NE(r[0], deja);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i]->compte, 0);
    EXPECT_EQ(r[i]->texte, textes[i]);
    // liberer clears the variable it is given, hence a copy: r itself keeps its old pointer, which
    // must not be used afterwards.
    Alo* v = r[i];
    liberer(v);
    EXPECT_EQ(v, nullptr);
  }
}

TEST_F(Valeurs, Conversions) {
  struct Cas {
    std::function<Alo*()> faire;
    // Expected EntToInt and val_entier_texte. The first wants a clean unsigned number that fits,
    // outer spaces allowed, and otherwise gives 0; the second reads as far as it can.
    int32_t ent, val_texte;
  };
  // "4a" gives 0 and 4, "-3" gives 0 and -3. Eleven nines give 0 on one side and are held at
  // INT_MAX on the other. A decimal is 0 for EntToInt, but its whole part 3 for val_entier_texte.
  const std::vector<Cas> cas = {
      {[] { return IntToEnt(12); }, 12, 12},
      {[] { return StrToChaine("42"); }, 42, 42},
      {[] { return StrToChaine(" 42 "); }, 42, 42},
      {[] { return StrToChaine("4a"); }, 0, 4},
      {[] { return StrToChaine(""); }, 0, 0},
      {[] { return StrToChaine("-3"); }, 0, -3},
      {[] { return StrToChaine("99999999999"); }, 0, INT_MAX},
      {[] { return nouveau_decimal(3.75); }, 0, 3},
      {[] { return StrToSym("x1"); }, 0, 0},
      {[] { return nullptr; }, 0, 0},
  };
  int i = 0;
  for (const Cas& c : cas) {
    Temp t(c.faire());
    EXPECT_EQ(EntToInt(t.v), c.ent) << "case " << i;
    EXPECT_EQ(val_entier_texte(t.v), c.val_texte) << "case " << i;
    ++i;
  }
  // Leading spaces are skipped, the sign is read and reading stops at the first letter. A text
  // without digits gives 0, and one out of range is held at the nearest limit.
  EXPECT_EQ(StrToEnt("  -12abc"), IntToEnt(-12));
  EXPECT_EQ(StrToEnt("abc"), IntToEnt(0));
  EXPECT_EQ(StrToEnt("-99999999999")->valeur, INT_MIN);
  EXPECT_EQ(plus_entier(IntToEnt(5), 3), IntToEnt(8));
  EXPECT_EQ(plus_entier(IntToEnt(INT_MAX), 1), IntToEnt(INT_MIN));  // wraps, no overflow
  Alo* s = StrToSym("pas_un_entier");
  // A value that is not an integer comes back unchanged, with nothing added and no error raised,
  // whereas incr_entier counts nil as 0 and gives 1.
  EXPECT_EQ(plus_entier(s, 3), s);
  EXPECT_EQ(incr_entier(nullptr), IntToEnt(1));
  EXPECT_EQ(incr_entier(IntToEnt(9)), IntToEnt(10));

  Temp ch(StrToChaine("Texte"));
  EXPECT_EQ(texte_atome(ch.v), "Texte");
  EXPECT_EQ(texte_atome(StrToSym("Sym")), "sym");
  // An integer has no text of its own here: the result is empty, not "3".
  EXPECT_EQ(texte_atome(IntToEnt(3)), "");
  EXPECT_EQ(AloToSym(ch.v), StrToSym("texte"));
  EXPECT_EQ(SymToStr(StrToSym("abc")), "abc");

  // Nil and 0 both count as true; the false symbol is what gives false.
  EXPECT_TRUE(AloToBool(nullptr));
  EXPECT_FALSE(AloToBool(sym_faux()));
  EXPECT_TRUE(AloToBool(IntToEnt(0)));
  EXPECT_EQ(BoolToAlo(false), sym_faux());
  EXPECT_EQ(BoolToVrai(true), sym_vrai());
  // False becomes nil here, which AloToBool reads as true. A result of BoolToVrai must therefore
  // be tested against nil, while BoolToAlo gives the false symbol that AloToBool understands.
  EXPECT_EQ(BoolToVrai(false), nullptr);
  Temp d(nouveau_decimal(1.25));
  EXPECT_DOUBLE_EQ(DecToReal(d.v), 1.25);
  EXPECT_DOUBLE_EQ(DecToReal(IntToEnt(3)), 0.0);
  EXPECT_TRUE(entier_ou_nil(nullptr));
  EXPECT_FALSE(entier_ou_nil(d.v));
}

TEST_F(Valeurs, HolderCountRules) {
  // Nil has no count to raise: -1 tells this apart from a real count, which is 0 or more.
  EXPECT_EQ(incr_compte(nullptr), -1);
  Alo* d = nouveau_decimal(1);
  EXPECT_EQ(incr_compte(d), 1);
  decr_compte(d);
  decr_compte(d);  // never below 0
  EXPECT_EQ(compte(d), 0);
  // Marking sets a count of 0 to 1 but does not add up, unlike incr_compte: two calls still leave
  // 1.
  marquer_utilise(d);
  marquer_utilise(d);
  EXPECT_EQ(compte(d), 1);
  // One step below the permanent mark: the next increment reaches 32000, and from there neither
  // incr_compte nor decr_compte moves the count.
  fixer_compte(d, 31999);
  EXPECT_EQ(incr_compte(d), COMPTE_PERMANENT);
  EXPECT_EQ(incr_compte(d), COMPTE_PERMANENT);  // never passes 32000
  decr_compte(d);
  EXPECT_EQ(compte(d), COMPTE_PERMANENT);  // never decremented from 32000
  EXPECT_EQ(compte(nullptr), 0);
  // Only an explicit reset brings a permanent value back to 0, without which liberer would leave
  // it in memory.
  fixer_compte(d, 0);
  liberer(d);

  // Permanent list: its first cell and its elements, recursively; later cells keep counts.
  Alo* x = nouveau_decimal(2);
  // Being put in a list gives x a count of 1, and inner gets its own 1 from the outer list on the
  // next line.
  Alo* inner = liste1(x);
  Alo* l = liste2(IntToEnt(1), inner);
  rendre_permanent(l);
  EXPECT_EQ(compte(l), COMPTE_PERMANENT);
  EXPECT_EQ(compte(cdr(l)), 1);
  EXPECT_EQ(compte(inner), COMPTE_PERMANENT);
  EXPECT_EQ(compte(x), COMPTE_PERMANENT);
  Alo* v = l;
  EXPECT_EQ(liberer(v), 1);
  EXPECT_EQ(v, l);
  // Restores the counts that ordinary use would have given: 0 for the list nobody holds, 1 for the
  // two values held by a cell. Otherwise liberer would stop at the permanent ones and leave them
  // allocated.
  fixer_compte(l, 0);
  fixer_compte(inner, 1);
  fixer_compte(x, 1);
  liberer(l);
}

TEST_F(Valeurs, LibererRules) {
  Alo* rien = nullptr;
  EXPECT_EQ(liberer(rien), 1);

  // A list whose first cell is held elsewhere is not freed; liberer_var still clears the
  // variable.
  Alo* l = liste2(nouveau_decimal(1), nouveau_decimal(2));
  // This hold stands for another owner. It is what makes the following liberer do nothing and the
  // later dereferencer free the list.
  incr_compte(l);
  Alo* v = l;
  EXPECT_EQ(liberer(v), 1);
  EXPECT_EQ(v, l);
  // Clears v without freeing the list, still reachable through l, whose count remains 1.
  liberer_var(v);
  EXPECT_EQ(v, nullptr);
  // The counters run on from earlier steps, so the values before the release are noted and only
  // the differences are checked: two cells and two decimals.
  int64_t listes = compteur(Genre::liste).liberes;
  int64_t decimaux = compteur(Genre::decimal).liberes;
  EXPECT_EQ(dereferencer(l), 1);  // count 1 -> 0 -> freed, elements with it
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(compteur(Genre::liste).liberes - listes, 2);
  EXPECT_EQ(compteur(Genre::decimal).liberes - decimaux, 2);

  // A tail held elsewhere survives, with the freed cell's hold given back.
  Alo* queue = liste2(IntToEnt(1), IntToEnt(2));
  incr_compte(queue);  // held by another holder
  // The new cell takes a hold on its tail, raising it from 1 to 2. Freeing the cell gives back
  // that one hold, so the tail stays.
  Alo* tete = cons(IntToEnt(0), queue);
  EXPECT_EQ(compte(queue), 2);
  liberer(tete);
  EXPECT_EQ(compte(queue), 1);
  EXPECT_EQ(AloToStr(queue), "(1 2)");
  // Gives up the last hold, 1 to 0, which frees the tail.
  dereferencer(queue);

  // Memory recovery off: nothing is freed.
  fixer_recuperation_memoire(false);
  Alo* d = nouveau_decimal(3);
  // A copy of the address, to show that liberer did not clear the variable either.
  Alo* garde = d;
  EXPECT_EQ(liberer(d), 1);
  EXPECT_EQ(d, garde);
  // Recovery must be back on before the next call, which this time really frees the decimal.
  fixer_recuperation_memoire(true);
  liberer(d);

  // A value of no known class: a warning, -1, the variable cleared.
  vider_lignes_console();
  Alo* inconnu = new Alo();
  // A second variable, since liberer clears the one it gets but does not delete a value of unknown
  // class; inconnu still allows the delete below.
  Alo* w = inconnu;
  EXPECT_EQ(liberer(w), -1);
  EXPECT_EQ(w, nullptr);
  // A fatal check, because back() on an empty vector is undefined.
  ASSERT_FALSE(lignes_console().empty());
  EXPECT_TRUE(finit_par(lignes_console().back(), "warn: liberer (element)"))
      << lignes_console().back();
  delete inconnu;

  // The guarded forms.
  Alo* e = nouveau_decimal(4);
  liberer_protege(e);
  EXPECT_EQ(e, nullptr);
  Alo* f = nullptr;
  // Nil is accepted and gives 1, like liberer on nil.
  EXPECT_EQ(dereferencer_protege(f), 1);

  // Typed variables.
  Objet* o = creer_objet();
  // Called on an Objet pointer rather than an Alo one: the caller's own variable must still end up
  // null.
  liberer(o);
  EXPECT_EQ(o, nullptr);
}

TEST_F(Valeurs, AffecterListeAndEchanger) {
  Alo* var = nullptr;
  Alo* a = liste1(nouveau_decimal(1));
  // The variable becomes a holder of the list, so its count goes from 0 to 1.
  affecter_liste(var, a);
  EXPECT_EQ(var, a);
  EXPECT_EQ(compte(a), 1);
  int64_t avant = compteur(Genre::liste).liberes;
  Alo* b = liste1(IntToEnt(2));
  // The assignment gives up the hold on the old list, whose count falls from 1 to 0, so it is
  // freed along with the change. From here a is a dead pointer.
  EXPECT_EQ(affecter_liste(var, b), b);
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 1);  // the old list was freed
  EXPECT_EQ(compte(b), 1);
  Alo* autre = nullptr;
  // Only the pointers change places. The hold moves with b, whose count stays 1, so autre is now
  // the variable to release.
  echanger(var, autre);
  EXPECT_EQ(var, nullptr);
  EXPECT_EQ(autre, b);
  EXPECT_EQ(compte(b), 1);
  dereferencer(autre);
}

TEST_F(Valeurs, SymbolsAsVariables) {
  Alo* s = StrToSym("test_variable_setqq");
  Alo* l = liste1(nouveau_decimal(1));
  // The symbol takes a hold on the value and setqq returns that value.
  EXPECT_EQ(setqq(s, l), l);
  EXPECT_EQ(val_symbole(s), l);
  EXPECT_EQ(compte(l), 1);
  // The symbol is the only holder here, so giving up the old hold before taking the new one would
  // free the list that is being stored.
  setqq(s, l);  // the same value again is safe
  EXPECT_EQ(compte(l), 1);
  int64_t avant = compteur(Genre::liste).liberes;
  setqq(s, nullptr);
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 1);

  Alo* m = nouveau_decimal(2);
  setqq(s, m);
  // Clears the symbol without giving back its hold. The test takes over that count of 1 and
  // releases it with dereferencer.
  setqq_nil_brute(s);
  EXPECT_EQ(val_symbole(s), nullptr);
  EXPECT_EQ(compte(m), 1);  // not dereferenced
  dereferencer(m);

  Alo* o = creer_objet();
  // A value that is not a symbol stands for itself.
  EXPECT_EQ(val_symbole(o), o);
  liberer(o);

  Alo* f = liste1(IntToEnt(1));
  set_fonc(s, f);
  EXPECT_EQ(fonc_symbole(s), f);
  EXPECT_EQ(compte(f), 1);
  // Cleared by hand before the release below: the symbol is permanent and would otherwise keep a
  // pointer to a freed list.
  static_cast<Symbole*>(s)->fonction = nullptr;
  dereferencer(f);

  // The error carries the printed form of the wrong argument, where nil shows as ().
  EXPECT_EQ(message_de([] { setqq(IntToEnt(3), nullptr); }),
            "ERROR: setqq, le 1er argument n'est pas un symbole : 3");
  EXPECT_EQ(message_de([] { setqq_nil_brute(nullptr); }),
            "ERROR: setqq_nil_brute, le 1er argument n'est pas un symbole : ()");
  EXPECT_EQ(message_de([] { fonc_symbole(IntToEnt(3)); }),
            "ERROR: fonc_symbole is not a symbole : 3 : 3");
}

// Keeps the reports in order of arrival, so that they can be compared with the errors that caused
// them.
struct WebEnregistreur {
  std::vector<std::string> rapports;
};

TEST_F(Valeurs, SymbolCheckReportsAndRaises) {
  WebEnregistreur web;
  // The handler refers to a local variable, so it has to be removed before this test ends.
  installer_rapport_erreur([&web](const std::string& t) { web.rapports.push_back(t); });
  EXPECT_EQ(message_de([] { SymToStr(nullptr); }), "ERROR: SymToStr is not a symbole is NIL  : ()");
  EXPECT_EQ(message_de([] { SymToStr(IntToEnt(12)); }),
            "ERROR: SymToStr is not a symbole : 12 : 12");
  // An object in the report is named by its kind, never printed: it may hold passwords.
  Alo* o = creer_objet();
  // The string becomes a property name of the object and is freed with it at the end, hence no
  // release of its own.
  Alo* secret = StrToChaine("motdepasse");
  put_prop(o, secret, StrToSym("pass"));
  EXPECT_NE(message_de([&] { SymToStr(o); }), "");
  // Removed before the fatal check that follows, which could leave the test early with the handler
  // still pointing at a dead local.
  installer_rapport_erreur(nullptr);
  ASSERT_EQ(web.rapports.size(), 3u);
  EXPECT_EQ(web.rapports[0], "ERROR  is not a symbole is NIL ");
  EXPECT_EQ(web.rapports[1], "ERROR  is not a symbole : 12");
  EXPECT_EQ(web.rapports[2], "ERROR  is not a symbole : <objet>");
  liberer(o);
}

TEST_F(Valeurs, ErreurAloAppendsPrintedValue) {
  Alo* l = liste2(IntToEnt(1), IntToEnt(2));
  // A plain message gets the "ERROR: " prefix, while one beginning with "warning" is passed on
  // without it.
  EXPECT_EQ(message_de([&] { erreur_alo("message", l); }), "ERROR: message : (1 2)");
  EXPECT_EQ(message_de([] { erreur_alo("warning x", nullptr); }), "warning x : ()");
  // Reporting a value does not take it over: the list is still the caller's to free.
  liberer(l);
}

// Not under the fixture: it resets the counters.
TEST(BilanObjets, WritesCreatedFreedAndRest) {
  init_atomes();
  // Saved because this test needs the mode off, so that its string is counted as created and then
  // freed, and must leave the mode as it found it.
  bool uniques = chaines_uniques();
  fixer_chaines_uniques(false);
  raz_compteurs();
  // The integer must be one that was not interned before: a known one would create nothing and its
  // line would not show 1-0=1. The list itself counts as three cells.
  Alo* l = liste3(nouveau_decimal(1), StrToChaine("a"), IntToEnt(424242));
  vider_lignes_console();
  bilan_objets();
  // A copy, so that it can be checked after the console lines are emptied.
  std::vector<std::string> lignes = lignes_console();
  const std::vector<std::string> attendues = {
      "type : crees-liberes=reste", "   entiers, 1-0=1", "  decimaux, 1-0=1", "   chaines, 1-0=1",
      "    listes, 3-0=3",          "    objets, 0-0=0", "proprietes, 0-0=0", "  symboles, 0-0=0",
      "     dates, 0-0=0",          "   moments, 0-0=0", "    chrono, 0-0=0", "      ovni, 0-0=0",
  };
  ASSERT_EQ(lignes.size(), attendues.size());
  for (size_t i = 0; i < lignes.size(); ++i)
    EXPECT_TRUE(finit_par(lignes[i], " " + attendues[i])) << lignes[i];
  // Frees the three cells, the decimal and the string; the integer stays, being interned.
  liberer(l);
  vider_lignes_console();
  bilan_objets();
  lignes = lignes_console();
  ASSERT_EQ(lignes.size(), 12u);
  EXPECT_TRUE(finit_par(lignes[2], "   decimaux, 1-1=0")) << lignes[2];
  EXPECT_TRUE(finit_par(lignes[4], "     listes, 3-3=0")) << lignes[4];
  fixer_chaines_uniques(uniques);
}

// Texts folded once compare exactly as the texts themselves, loosely and in order, over
// bytes of every kind (accents, digits, superscripts, case), Latin alphabet on and off.
TEST_F(Valeurs, FoldedTextsCompareAsTheTexts) {
  // The literal is cut after \xE8 because a hexadecimal escape takes in the hex digits that
  // follow: the next letter, e, would be read as part of the number.
  const std::string alphabet = std::string(
                                   "aAbzZ09 -\xE9\xC9\xE8"
                                   "e\xB2\xB3\xB9\xFF\xDF\xE7\xC7") +
                               '\x01';
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  uint32_t graine = 11;
  // A small linear generator whose unsigned product wraps at 32 bits. The low 8 bits are dropped
  // because they repeat after short cycles in such generators.
  auto hasard = [&graine](uint32_t m) {
    graine = graine * 1664525u + 1013904223u;
    return (graine >> 8) % m;
  };
  std::vector<std::string> textes;
  for (int i = 0; i < 300; ++i) {
    std::string t;
    // Half the texts begin with the same 8 or 16 bytes (digits among them or not), so that
    // comparisons go past them, a word at a time where they can.
    static const char* const debuts[] = {"DUPONT-A", "dupont-a", "DUPONT-ALEXANDRE",
                                         "DUPONT-A12345678"};
    if (hasard(2) == 0) t = debuts[hasard(4)];
    // Adds 0 to 6 bytes, so some texts are empty or just a shared beginning, which brings equal
    // texts and prefixes into the comparison.
    const uint32_t n = hasard(7);
    for (uint32_t k = 0; k < n; ++k) t += alphabet[hasard(static_cast<uint32_t>(alphabet.size()))];
    textes.push_back(t);
  }
  // Adds the 256 one-byte texts, NUL included, which makes 556 texts and covers byte values that
  // the alphabet leaves out.
  for (int c = 0; c < 256; ++c) textes.push_back(std::string(1, static_cast<char>(c)));
  const bool avant = alphabet_latin();
  for (bool latin : {true, false}) {
    // Set before folding, since the folded forms are rebuilt for each setting and then compared
    // with results obtained under the same one.
    fixer_alphabet_latin(latin);
    std::vector<TextePlie> plies;
    for (const std::string& t : textes) plies.push_back(plier_texte(t));
    // One text in three on the left against the full set on the right: 186 by 556, or 103416 pairs
    // per setting, without the cost of the full square.
    for (size_t i = 0; i < textes.size(); i += 3)
      for (size_t j = 0; j < textes.size(); ++j) {
        // Built directly as local variables, so they go through neither the string table nor
        // liberer.
        Chaine a(textes[i]), b(textes[j]);
        // A fatal check, so a broken folding stops at the first bad pair instead of printing
        // thousands.
        ASSERT_EQ(egal_souple_plie(plies[i], plies[j]), a.egal_souple(&b))
            << textes[i] << " / " << textes[j];
        // The folded order takes the alphabet setting as an argument, and it must match the global
        // one that inferieur is compared under.
        ASSERT_EQ(inferieur_plie(plies[i], plies[j], latin), a.inferieur(&b))
            << textes[i] << " / " << textes[j];
      }
  }
  fixer_alphabet_latin(avant);
}

}  // namespace
}  // namespace valdore
