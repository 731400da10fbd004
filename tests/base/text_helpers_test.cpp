// Text helpers: blanks, padding, re-casing and accents under the language settings, filters,
// searching, popping lines, words and fields, the natural order and the phonetic key.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/code_page.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Restores the language settings and the installed character-set rules after each test.
class TextHelpers : public ::testing::Test {
 protected:
  // The present values are read before both settings are forced on. In the other order TearDown
  // would put back true whatever the state had been before the test.
  void SetUp() override {
    latin_ = alphabet_latin();
    capitales_ = majuscules_automatiques();
    fixer_alphabet_latin(true);
    fixer_majuscules_automatiques(true);
  }
  // GoogleTest runs this after a failed expectation too, so a test may leave either setting off
  // without affecting the next one.
  void TearDown() override {
    fixer_alphabet_latin(latin_);
    fixer_majuscules_automatiques(capitales_);
  }

 private:
  essai::GardeServices garde_;  // the transliteration and the ISO 8859-1 test among the services
  bool latin_ = true, capitales_ = true;
};

// The program's texts are in the 8-bit code page: literals are written in UTF-8 here and
// converted.
std::string cp(const std::string& utf8) { return depuis_utf8(utf8); }

using Transformation = std::string (*)(const std::string&);
// Both texts are held in UTF-8 and converted only when compared; the name serves the failure
// message alone.
struct CasTexte {
  const char* nom;
  Transformation f;
  std::string entree, attendu;
};

// Input and expected text both go through cp, so accented letters are compared as single bytes of
// the code page. The message prints the unconverted input, which stays readable on a UTF-8
// terminal. A failing row does not stop the following ones.
void verifier(const std::vector<CasTexte>& cas) {
  for (const CasTexte& c : cas)
    EXPECT_EQ(c.f(cp(c.entree)), cp(c.attendu)) << c.nom << "(" << c.entree << ")";
}

// The width is fixed at 5 because a Transformation takes only the text; this lets the padding
// functions stand in the same tables as the others.
std::string gauche5(const std::string& t) { return cadrer_gauche(t, 5); }
std::string droite5(const std::string& t) { return cadrer_droite(t, 5); }

// Control characters are replaced one for one, so CR LF becomes two blanks and the length is kept.
// The quote trimming takes blanks and quotes mixed together off both ends, but leaves the blank
// and the quote inside a "b.
TEST_F(TextHelpers, BlanksAndControls) {
  verifier({
      {"sans_espaces", sans_espaces, " a b  c ", "abc"},
      {"oter_espaces", oter_espaces, " a\tb ", "a\tb"},
      {"controles_en_espaces", controles_en_espaces, "a\tb\r\nc\x1f", "a b  c "},
      {"reduire_espaces", reduire_espaces, "   a    b   ", "a b"},
      {"reduire_espaces", reduire_espaces, "a b", "a b"},
      {"reduire_espaces", reduire_espaces, "    ", ""},
      {"trim_espaces", trim_espaces, "  a b  ", "a b"},
      {"trim_espaces", trim_espaces, "\ta ", "\ta"},  // only blanks
      {"trim_guillemets", trim_guillemets, " \" \"a \"b\"\"  ", "a \"b"},
      {"trim_guillemets", trim_guillemets, "\"\"", ""},
      {"minuscule_trim", minuscule_trim, "  ÉPÉE Dame ", "épée dame"},
  });
}

// Blanks at the ends go before the width is applied: " abcdefg" gives "abcde", not " abcd". A text
// that is too long loses its end in both directions, so aligning to the right also keeps the first
// five characters.
TEST_F(TextHelpers, Padding) {
  verifier({
      {"cadrer_gauche", gauche5, "  ab ", "ab   "},
      {"cadrer_gauche", gauche5, " abcdefg", "abcde"},
      {"cadrer_droite", droite5, "ab", "   ab"},
      {"cadrer_droite", droite5, "abcdefg", "abcde"},
  });
  // A width of zero or less gives an empty text rather than an error.
  EXPECT_EQ(cadrer_gauche("abc", 0), "");
  EXPECT_EQ(cadrer_gauche("abc", -2), "");

  // Transliteration only while one is installed; the padding is always done.
  EXPECT_EQ(cadrer_translit("  \xD9\xF3\xEA\xE0 ", 8), "\xD9\xF3\xEA\xE0    ");
  // The angle brackets make the order of the steps visible in the results below.
  fixer_translitteration([](const std::string& t) { return "<" + t + ">"; });
  // The text is trimmed to "ab", becomes the four characters "<ab>", then gets two blanks to reach
  // 6.
  EXPECT_EQ(cadrer_translit("  ab ", 6), "<ab>  ");
  // The cut comes after the transliteration: "<abcdef>" is shortened to 4 characters, so the
  // closing bracket is lost.
  EXPECT_EQ(cadrer_translit("abcdef", 4), "<abc");
  fixer_alphabet_latin(false);
  // Outside the Latin alphabet the trimming is skipped, so the leading blank ends up inside the
  // brackets: five characters, then one blank.
  EXPECT_EQ(cadrer_translit(" ab", 6), "< ab> ");
}

// Capitals for each word also lower the remaining letters ("PIERRE" gives "Pierre"), while the
// initial capital leaves them alone ("TOUT" stays). Removing accents gives one character for one,
// so Æ becomes A and Œ becomes O, and the length does not change.
TEST_F(TextHelpers, RecasingAndAccents) {
  verifier({
      {"majuscules_mots", majuscules_mots, "jean-PIERRE o'neil", "Jean-Pierre O'Neil"},
      {"majuscules_mots", majuscules_mots, "élodie_de la tour.x;y:z!w*v\"u,t",
       "Élodie_De La Tour.X;Y:Z!W*V\"U,T"},
      {"majuscules_mots", majuscules_mots, "", ""},
      {"majuscule_initiale", majuscule_initiale, "écrire TOUT", "Écrire TOUT"},
      {"majuscules_auto", majuscules_auto, "Ève dupont-œil", "ÈVE DUPONT-ŒIL"},
      {"sans_accents", sans_accents, "ŠŒšœŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖÙÚÛÜÝ",
       "SOsoYAAAAAAACEEEEIIIIDNOOOOOUUUUY"},
      {"sans_accents", sans_accents, "àáâãäåæçèéêëìíîïñòóôõöùúûüýÿ",
       "aaaaaaaceeeeiiiinooooouuuuyy"},
      // Letters without a plain form in the table stay as they are.
      {"sans_accents", sans_accents, "ØøÞþßð×÷Žž", "ØøÞþßð×÷Žž"},
  });
}

TEST_F(TextHelpers, LanguageSettingsLeaveTextsAlone) {
  const std::string t = cp("  élodie dupont  ");
  fixer_majuscules_automatiques(false);
  EXPECT_EQ(majuscules_mots(t), t);
  EXPECT_EQ(majuscule_initiale(t), t);
  EXPECT_EQ(majuscules_auto(t), t);
  EXPECT_EQ(trim_espaces(t), cp("élodie dupont"));  // automatic capitals do not touch trimming

  // Automatic capitals go back on first, so that the unchanged texts below can only be due to the
  // alphabet setting.
  fixer_majuscules_automatiques(true);
  fixer_alphabet_latin(false);
  const Transformation L[] = {
      sans_espaces,    trim_espaces, trim_guillemets, majuscules_mots, majuscule_initiale,
      majuscules_auto, sans_accents, alphanum_seul,   gauche5,         droite5};
  // Even the padding to 5 returns this 17-character text whole, neither trimmed nor cut.
  for (Transformation f : L) EXPECT_EQ(f(t), t);
  // The helpers not marked for the language still work.
  EXPECT_EQ(oter_espaces(t), cp("élodiedupont"));
  EXPECT_EQ(reduire_espaces(t), cp("élodie dupont"));
  // A field keeps its blanks, since trim_guillemets leaves it alone.
  std::string champs = " a |b";
  EXPECT_EQ(extraire_champ('|', champs), " a ");
}

// A file name loses its slashes, blanks and parentheses but keeps its dots; if only dots remain,
// as with "/./", the result is empty, and nom_fichier_defaut then answers "myfile". In a time,
// digits stay, the separators h, H, comma and point become colons, and the rest goes, hence
// "10:5:" for "10,5 H". At most one question mark is taken off each end, and a lone one is kept.
TEST_F(TextHelpers, FiltersAndReplacements) {
  verifier({
      {"alphanum_seul", alphanum_seul, "Jean-Luc_2 é!.", "Jean-Luc_2"},
      {"nom_fichier_valide", nom_fichier_valide, "Tableau A/1 (final).txt", "TableauA1final.txt"},
      {"nom_fichier_valide", nom_fichier_valide, "../../etc/passwd", "....etcpasswd"},
      {"nom_fichier_valide", nom_fichier_valide, "..", ""},
      {"nom_fichier_valide", nom_fichier_valide, "/./", ""},
      {"nom_fichier_defaut", nom_fichier_defaut, "é è", "myfile"},
      {"nom_fichier_defaut", nom_fichier_defaut, "..", "myfile"},
      {"nom_fichier_defaut", nom_fichier_defaut, "poule_1", "poule_1"},
      {"slash_unix", slash_unix, "a\\b\\c", "a/b/c"},
      {"pipe_en_tiret", pipe_en_tiret, "a|b^c", "a-b^c"},
      {"circonflexe_en_tiret", circonflexe_en_tiret, "a|b^c", "a|b-c"},
      {"tirets_pour_separateurs", tirets_pour_separateurs, "a|b^c_d", "a-b-c_d"},
      {"souligne_en_tiret", souligne_en_tiret, "a_b_", "a-b-"},
      {"sans_esperluette", sans_esperluette, "&Fichier && x", "Fichier  x"},
      {"doubler_apostrophes", doubler_apostrophes, "l'a''b", "l''a''''b"},
      {"normaliser_heure", normaliser_heure, "14h30", "14:30"},
      {"normaliser_heure", normaliser_heure, " 9.15 ", "9:15"},
      {"normaliser_heure", normaliser_heure, "10,5 H", "10:5:"},
      {"normaliser_heure", normaliser_heure, "ab1c2", "12"},
      {"sans_points_interrogation", sans_points_interrogation, "?cle?", "cle"},
      {"sans_points_interrogation", sans_points_interrogation, "?", "?"},
      {"sans_points_interrogation", sans_points_interrogation, "??", ""},
      {"sans_points_interrogation", sans_points_interrogation, "cle?", "cle"},
      {"sans_points_interrogation", sans_points_interrogation, "?cle", "cle"},
      {"sans_points_interrogation", sans_points_interrogation, "a??", "a?"},
  });
  // Only the characters listed are kept besides letters and digits, so the hyphen goes here
  // although alphanum_seul keeps it.
  EXPECT_EQ(garder_alphanum_et("a+b c-d", "+ "), "a+b cd");
  EXPECT_EQ(compter_car('a', "banana"), 3);
  EXPECT_EQ(compter_car2('x', "banana"), 0);
  EXPECT_EQ(remplacer_car("banana", 'a', 'o'), "bonono");
}

// Positions count from 1 and both ends are included. Bounds outside the text are clipped, not
// shifted: 0 to 2 gives "ab", and 5 to 10 gives "ef". An end before the start gives an empty text.
TEST_F(TextHelpers, SousChaine) {
  struct Cas {
    int de, a;
    std::string attendu;
  } cas[] = {{2, 4, "bcd"}, {0, 2, "ab"}, {-3, 1, "a"}, {5, 10, "ef"},
             {6, 6, "f"},   {7, 9, ""},   {4, 3, ""},   {1, 0, ""}};
  for (const Cas& c : cas)
    EXPECT_EQ(sous_chaine("abcdef", c.de, c.a), c.attendu) << c.de << ".." << c.a;
  EXPECT_EQ(sous_chaine("", 1, 1), "");
}

TEST_F(TextHelpers, SearchingWithAndWithoutCase) {
  const std::string epee = cp("Épée Dames");
  EXPECT_TRUE(contient(epee, cp("pée"), false));
  EXPECT_FALSE(contient(epee, cp("ÉPÉE"), false));
  EXPECT_TRUE(contient(epee, cp("ÉPÉE"), true));
  EXPECT_TRUE(contient("abc", "", false));

  // The mark is kept in its own string because a hexadecimal escape takes in every hexadecimal
  // digit after it: written in one literal, the F's of "FFF" would join the last byte.
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_TRUE(commence_par_bom(bom + "<?xml version", "<?xml", false));
  EXPECT_TRUE(commence_par_bom("<?XML", "<?xml", true));
  EXPECT_FALSE(commence_par_bom("<?XML", "<?xml", false));
  EXPECT_TRUE(commence_par_bom(bom + "FFF;x", "fff", true));
  EXPECT_FALSE(commence_par_bom(bom, "a", true));
  EXPECT_FALSE(commence_par_bom("ab", "abc", true));
  EXPECT_TRUE(commence_par_bom(bom, "", false));

  EXPECT_TRUE(finit_par_casse("classement.TXT", ".txt", true));
  EXPECT_FALSE(finit_par_casse("classement.TXT", ".txt", false));
  EXPECT_TRUE(finit_par_casse("classement.txt", ".txt", false));
  EXPECT_FALSE(finit_par_casse("t", ".txt", true));
}

TEST_F(TextHelpers, PoppingLinesAndWords) {
  std::string t = "un\r\ndeux\rtrois\nencore\r\n\r\nfin";
  EXPECT_EQ(extraire_ligne(t), "un");
  EXPECT_EQ(extraire_ligne(t), "deux");
  EXPECT_EQ(extraire_ligne(t), "trois\nencore");  // LF alone does not end a line
  // An empty line and an exhausted text both return "", so a loop must test the remaining text,
  // not the result; here "fin" is still to come.
  EXPECT_EQ(extraire_ligne(t), "");
  EXPECT_EQ(extraire_ligne(t), "fin");
  EXPECT_EQ(t, "");
  EXPECT_EQ(extraire_ligne(t), "");

  std::string m = "  un deux  trois";
  EXPECT_EQ(extraire_mot(m), "un");
  EXPECT_EQ(m, "deux  trois");
  EXPECT_EQ(extraire_mot(m), "deux");
  // Leading blanks are skipped before a word, but only one blank is removed after it.
  EXPECT_EQ(m, " trois");
  EXPECT_EQ(extraire_mot(m), "trois");
  EXPECT_EQ(m, "");
  std::string blancs = "   ";
  EXPECT_EQ(extraire_mot(blancs), "");
  EXPECT_EQ(blancs, "");

  std::vector<std::string> lignes{"deja"};
  // Lines are appended to what the list holds. Unlike extraire_ligne, LF alone ends a line here,
  // and empty lines are left out.
  texte_en_lignes("a\r\nb\n\nc\r", lignes);
  EXPECT_EQ(lignes, (std::vector<std::string>{"deja", "a", "b", "c"}));
  texte_en_lignes("", lignes);
  EXPECT_EQ(lignes.size(), 4u);
}

TEST_F(TextHelpers, KeyValuesAndAttributes) {
  const std::string paires = "|a=1|bb=2|A=3|vide=|";
  EXPECT_EQ(valeur_de_cle(paires, "a"), "1");
  EXPECT_EQ(valeur_de_cle(paires, "bb"), "2");
  EXPECT_EQ(valeur_de_cle(paires, "A"), "3");
  // The whole key must match, so "b" is not found within "bb". A missing key and an empty value
  // give the same result.
  EXPECT_EQ(valeur_de_cle(paires, "b"), "");
  EXPECT_EQ(valeur_de_cle(paires, "vide"), "");
  // A last value without a closing bar runs to the end of the text, and is cut at 255 characters.
  EXPECT_EQ(valeur_de_cle("|x=" + std::string(300, 'v'), "x"), std::string(255, 'v'));

  const std::string balise = "<Tireur ID=\"12\" Nom=\"DE LA TOUR\" Prenom=\"Jean\" Sexe=\"M";
  EXPECT_EQ(attribut_xml(balise, "ID"), "12");
  EXPECT_EQ(attribut_xml(balise, "Nom"), "DE LA TOUR");
  EXPECT_EQ(attribut_xml(balise, "om"), "");  // the name must follow a blank
  EXPECT_EQ(attribut_xml(balise, "Nation"), "");
  // The closing quote is missing here, so the value runs to the end of the text.
  EXPECT_EQ(attribut_xml(balise, "Sexe"), "M");

  std::string a = "x", b = "y";
  echanger_textes(a, b);
  EXPECT_EQ(a + b, "yx");
  echanger_textes2(a, b);
  EXPECT_EQ(a + b, "xy");
  int32_t i = 1, j = 2;
  echanger_entiers(i, j);
  EXPECT_EQ(i * 10 + j, 21);
}

TEST_F(TextHelpers, Fields) {
  std::string t = "\"DUPONT\" ; Jean ;;FRA";
  EXPECT_EQ(extraire_champ(';', t), "DUPONT");
  EXPECT_EQ(extraire_champ(';', t), "Jean");
  EXPECT_EQ(extraire_champ(';', t), "");
  EXPECT_EQ(extraire_champ(';', t), "FRA");
  EXPECT_EQ(t, "");

  // A pair: the second character separates items, the first ends the group and stays.
  std::string g = "a,b;c";
  EXPECT_EQ(extraire_champ2(";,", g), "a");
  EXPECT_EQ(extraire_champ2(";,", g), "b");
  EXPECT_EQ(g, ";c");
  // Once the group end is in front, further calls return "" and remove nothing; a loop waiting for
  // an empty text would never finish.
  EXPECT_EQ(extraire_champ2(";,", g), "");
  EXPECT_EQ(extraire_champ2(";,", g), "");
  EXPECT_EQ(g, ";c");

  std::string r = "x| y |z%suite|2";
  EXPECT_EQ(extraire_champ2("%|", r), "x");
  EXPECT_EQ(extraire_champ2("%|", r), "y");
  EXPECT_EQ(extraire_champ2("%|", r), "z");
  EXPECT_EQ(r, "%suite|2");

  std::string un = "a|b";
  EXPECT_EQ(extraire_champ2("|", un), "a");
  EXPECT_EQ(un, "b");
  std::string rien = "a|b";
  EXPECT_EQ(extraire_champ2("", rien), "a|b");

  EXPECT_EQ(champ_n("|", "a|b|c", 2), "b");
  EXPECT_EQ(champ_n("|", "a|b|c", 3), "c");
  EXPECT_EQ(champ_n("|", "a|b|c", 4), "");
  EXPECT_EQ(champ_n("|", "a|b|c", 0), "");
  EXPECT_EQ(sauter_champs("|", "a|b|c", 2), "c");
  EXPECT_EQ(sauter_champs("|", "a|b|c", 0), "a|b|c");
  // Skipping stops at the group end as well: "1" and "2" are passed, and the semicolon stays in
  // front.
  EXPECT_EQ(sauter_champs(";,", "1,2;3", 2), ";3");
}

// Digit runs compare by value, and at equal value the one with fewer leading zeros comes first.
// Case and accents do not count: "é" and "e" are each not before the other, so they rank as equal.
// Equal texts must give false, as a sort needs a strict order.
TEST_F(TextHelpers, NaturalOrder) {
  struct Cas {
    std::string a, b;
    bool avant;
  } cas[] = {
      {"item9", "Item10", true},
      {"Item10", "item9", false},
      {"a01", "a1", false},
      {"a1", "a01", true},
      {"é", "e", false},
      {"e", "é", false},
      {"Poule 2", "poule 10", true},
      {"x2y", "x10y", true},
      {"ab", "abc", true},
      {"abc", "ab", false},
      {"b", "a1", false},
      {"a-1", "a1", true},  // a digit against another character: their codes decide
      {"", "a", true},
      {"", "", false},
      // Digit runs beyond 32 bits still compare as numbers.
      {"n99999999999999999999", "n100000000000000000000", true},
      {"n100000000000000000000", "n99999999999999999999", false},
      {"n0000000000000000000012", "n13", true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(inferieur_naturel(cp(c.a), cp(c.b)), c.avant) << c.a << " < " << c.b;
}

// In "Mathieu" the h goes and so does the e after the i, giving "matiu"; the same loss of e turns
// "Zoé" into "so" and "Daniele" into "danile". Doubled letters usually shrink to one, but "Wyzz"
// keeps two s.
TEST_F(TextHelpers, PhoneticKey) {
  struct Cas {
    std::string nom, cle;
  } cas[] = {
      {"Philippe", "filipe"},  {"Quentin", "centin"}, {"Mathieu", "matiu"},  {"Kévin", "cevin"},
      {"Jean-Luc", "jeanluc"}, {"Wyzz", "viss"},      {"QUENTIN", "centin"}, {"Aaron", "aron"},
      {"Zoé", "so"},           {"Daniele", "danile"}, {"Maëlle", "male"},    {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(cle_phonetique(cp(c.nom)), c.cle) << c.nom;
  // Spellings that sound alike meet.
  EXPECT_EQ(cle_phonetique("Philippe"), cle_phonetique("Filipe"));
  EXPECT_EQ(cle_phonetique("Mathieu"), cle_phonetique("Matthieu"));

  // Outside iso-8859-1 the name is returned as it is.
  fixer_test_iso_8859_1([] { return false; });
  EXPECT_EQ(cle_phonetique("Philippe"), "Philippe");
  // The changed answer takes effect at the next call, so the key function must not remember the
  // earlier one.
  fixer_test_iso_8859_1([] { return true; });
  EXPECT_EQ(cle_phonetique("Philippe"), "filipe");
}

}  // namespace
}  // namespace valdore
