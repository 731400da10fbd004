// The value text syntax: every form of the reader, the line feeder's comments, read errors
// with their line and column, the nesting bound, the printer's options and its 80-column
// wrapping, the round trip of tricky values and the writers.
#include "base/file_helpers.h"
#include "base/scrambler.h"
#include "base/texts.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "support/service_guard.h"
#include "support/value_balance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace valdore {
namespace {

class Syntaxe : public TestValeurs {
 protected:
  // A memory file holding these lines, as if loaded from a file.
  static TMemoryFile fichier(std::vector<std::string> lignes) {
    TMemoryFile f("essai.txt");
    f.lignes = std::move(lignes);
    return f;
  }

  // Every form of the file, printed in readable form and joined by " | ".
  static std::string formes(std::vector<std::string> lignes) {
    TMemoryFile f = fichier(std::move(lignes));
    std::string r;
    for (int i = 0; i < 100; ++i) {
      Alo* v = lire(f);
      if (!v) break;
      if (!r.empty()) r += " | ";
      r += AloToStrOpt("R", v);
      liberer(v);
    }
    return r;
  }

  struct ErreurLue {
    std::string message;
    int ligne = -1;
    int colonne = -1;
    std::string extrait;  // the line shown
    std::string caret;    // the line of "-" and "^"
  };

  static ErreurLue erreur_de(const std::function<void()>& lecture) {
    ErreurLue e;
    try {
      lecture();
      ADD_FAILURE() << "no read error";
    } catch (const erreur_gene& x) {
      e.message = x.message();
      const size_t p = e.message.find("(ligne ");
      if (p != std::string::npos)
        std::sscanf(e.message.c_str() + p, "(ligne %d, colonne %d)", &e.ligne, &e.colonne);
      std::vector<std::string> lignes;
      std::string l;
      std::istringstream in(e.message);
      while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lignes.push_back(l);
      }
      if (lignes.size() >= 2) {
        e.caret = lignes.back();
        e.extrait = lignes[lignes.size() - 2];
      }
    }
    return e;
  }

  static ErreurLue erreur_fichier(std::vector<std::string> lignes) {
    TMemoryFile f = fichier(std::move(lignes));
    ErreurLue e = erreur_de([&] {
      for (int i = 0; i < 100; ++i) {
        Alo* v = lire(f);
        if (!v) break;
        liberer(v);
      }
    });
    EXPECT_EQ(f.colonne, e.colonne) << "the memory file stays where the error stood";
    return e;
  }

  static std::string lu(const std::string& texte) {
    Alo* v = StrToAlo(texte);
    std::string r = AloToStrOpt("R", v);
    liberer(v);
    return r;
  }
};

TEST_F(Syntaxe, EveryFormOfTheReader) {
  struct Cas {
    const char* texte;
    const char* attendu;  // the value printed in readable form
    Genre genre;
  };
  const Cas cas[] = {
      {"()", "()", Genre::alo},
      {"(a B)", "(a b)", Genre::liste},
      {"(a (c 1.50) \"x``y\" \"~12/5/2021\")", "(a (c 1.50) \"x``y\" \"~12/5/2021\")",
       Genre::liste},
      {"( ( ) () )", "(() ())", Genre::liste},
      {"{[nom \"Dupont\"] [rang 3]}", "{[nom \"Dupont\"] [rang 3]}", Genre::objet},
      {"{ [ nom   \"a\" ]   }", "{[nom \"a\"]}", Genre::objet},
      {"{[a] [b ()] [c 1]}", "{[c 1]}", Genre::objet},         // missing and nil values set nothing
      {"{[a 1] [b 2] [a 3]}", "{[a 3] [b 2]}", Genre::objet},  // a repeated key replaces
      {"{}", "{}", Genre::objet},
      {"{[l (1 {[x y]})]}", "{[l (1 {[x y]})]}", Genre::objet},
      {"007", "7", Genre::entier},
      {"+5", "5", Genre::entier},
      {"-12", "-12", Genre::entier},
      {"-2147483648", "-2147483648", Genre::entier},
      {"2147483647", "2147483647", Genre::entier},
      {"1,5", "1.50", Genre::decimal},
      {"-.5", "-0.50", Genre::decimal},
      {"5.", "5.00", Genre::decimal},
      {".25", "0.25", Genre::decimal},
      {"1000000000.5", "1000000000.50", Genre::decimal},
      {"1e5", "1e5", Genre::symbole},
      {"12a", "12a", Genre::symbole},
      {"3.5.6", "3.5.6", Genre::symbole},
      {"+", "+", Genre::symbole},
      {"-", "-", Genre::symbole},
      {"+.", "+.", Genre::symbole},
      {"Nom", "nom", Genre::symbole},
      {"a;b", "a;b", Genre::symbole},  // a text read by StrToAlo has no comments
      {"\"\"", "\"\"", Genre::chaine},
      {"\"a\\[b\\]\\{\\}\\\\\"", "\"a\\[b\\]\\{\\}\\\\\"", Genre::chaine},
      {"\"a\\qb\"", "\"a\\\\qb\"", Genre::chaine},  // another backslash is itself
      {"\"a\"\"b\"", "\"a``b\"", Genre::chaine},    // two double quotes: one
      {"\"~~03:25.4\"", "\"~~03:25.40\"", Genre::chrono},
      {"\"~14:05\"", "\"~14:05\"", Genre::moment},
      {"\"~0\"", "\"~0\"", Genre::date},
      {"\"~xyz\"", "()", Genre::alo},  // unreadable time: nil, no error
      {") ) 5", "5", Genre::entier},   // stray parentheses are passed over
      {"12 word", "12", Genre::entier},
      {"", "()", Genre::alo},
      {"   ", "()", Genre::alo},
      {"a(b", "a", Genre::symbole},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    Alo* v = StrToAlo(c.texte);
    EXPECT_EQ(AloToStrOpt("R", v), c.attendu);
    if (c.genre == Genre::alo)
      EXPECT_EQ(v, nullptr);
    else
      EXPECT_TRUE(v && v->genre() == c.genre);
    liberer(v);
  }
  // Escaped grave accents stay grave accents.
  Alo* g = StrToAlo("\"\\`\\`a\\`\"");
  EXPECT_EQ(texte_atome(g), "``a`");
  liberer(g);
  // A text is one chaine, not a symbol that looks alike.
  Alo* t = StrToAlo("\"nom\"");
  EXPECT_TRUE(est_chaine(t));
  liberer(t);
}

// A bare token ends at every delimiter, whatever its length and its place on the line, and
// at the line's end or its comment: the end is looked for sixteen bytes at a time where the
// memory allows it, byte by byte near the end of the text.
TEST_F(Syntaxe, TokensEndAtEveryDelimiterWhereverTheyStand) {
  const std::string delimiteurs = " \"'()[]{}";
  const std::string lettres = "abcdefghijklmnopqrstuvwxyz0123456789-+._";
  for (size_t longueur = 1; longueur <= 40; ++longueur) {
    const std::string jeton = "z" + lettres.substr(0, longueur - 1);
    const std::string chiffres = std::string("123456789").substr(0, std::min<size_t>(longueur, 9));
    for (size_t blancs = 0; blancs <= 17; ++blancs) {
      const std::string devant(blancs, ' ');
      for (char d : delimiteurs) {
        SCOPED_TRACE(devant + jeton + d);
        EXPECT_EQ(lu(devant + jeton + d + "suite"), jeton);
        EXPECT_EQ(lu(devant + chiffres + d + "suite"), chiffres);
      }
      EXPECT_EQ(lu(devant + jeton), jeton);
      EXPECT_EQ(formes({devant + jeton + ";" + std::string(30, 'c'), devant + chiffres}),
                jeton + " | " + chiffres);
    }
  }
}

// A ";" inside quotes is text and the first one outside quotes starts the comment, wherever
// the quotes and the ";" fall in the blocks of sixteen bytes the feeder looks at.
TEST_F(Syntaxe, SemicolonsInsideAndOutsideQuotesAtEveryPlace) {
  for (size_t decalage = 0; decalage < 20; ++decalage) {
    for (size_t longueur = 1; longueur < 20; ++longueur) {
      std::string ligne = "(" + std::string(decalage, ' ');
      std::string attendu = "(";
      for (size_t k = 0; k < 4; ++k) {
        std::string t(longueur, static_cast<char>('a' + k));
        t.insert(k % longueur, ";");
        ligne += "\"" + t + "\"" + (k == 1 ? "\t" : " ");
        attendu += (k ? " \"" : "\"") + t + "\"";
      }
      ligne += "; (a comment with \" a quote";
      SCOPED_TRACE(ligne);
      EXPECT_EQ(formes({ligne, ")"}), attendu + ")");
    }
  }
}

// Texts of every length with a double quote, a grave accent, a backslash or a brace at every
// place read back as they were printed, alone (the text's end near the end of the memory) and
// on a line of a file followed by a comment; a text that runs past its line is an error.
TEST_F(Syntaxe, TextsWithEscapesAtEveryPlaceReadBack) {
  for (size_t longueur = 0; longueur <= 40; ++longueur) {
    for (const char special : {'"', '`', '\\', '['}) {
      for (size_t place = 0; place <= longueur; ++place) {
        std::string t(longueur, 'x');
        if (longueur > 0) t[(place == longueur ? 0 : place)] = static_cast<char>('a' + place % 26);
        t.insert(place, 1, special);
        Alo* v = StrToChaine(t);
        const std::string ecrit = AloToStrOpt("R", v);
        liberer(v);
        SCOPED_TRACE(ecrit);
        EXPECT_EQ(lu(ecrit), ecrit);
        EXPECT_EQ(formes({"  " + ecrit + " ; \"(", ecrit}), ecrit + " | " + ecrit);
      }
    }
    const ErreurLue e = erreur_fichier({"(\"" + std::string(longueur, 'x'), "\")"});
    EXPECT_EQ(e.message.substr(0, e.message.find(" (ligne")).substr(e.message.find("\r\n") + 2),
              "chaine d\xe9passant la fin de la ligne");
  }
}

TEST_F(Syntaxe, LineFeederCommentsAndMarkers) {
  struct Cas {
    std::vector<std::string> lignes;
    const char* attendu;
  };
  const Cas cas[] = {
      {{"(a ; comment (", "   ; only a comment", "", "\"x;y\" ; c", "b)"}, "(a \"x;y\" b)"},
      {{"(a\tb)"}, "(a b)"},
      {{"\"a\tb\""}, "\"a b\""},
      {{"1 2", "(3", "4)", "x"}, "1 | 2 | (3 4) | x"},
      {{"1", "\x19 ignored", "2"}, "1"},  // the end marker stops the text
      {{"  ", ";", "\t"}, ""},
      {{"{[nom \"a\"] ; the name", " [rang 2]}"}, "{[nom \"a\"] [rang 2]}"},
      {{"\"a\"\"b;c\" d"}, "\"a``b;c\" | d"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attendu);
    EXPECT_EQ(formes(c.lignes), c.attendu);
  }
  // The end of the text gives nil again and again.
  TMemoryFile f = fichier({"1"});
  Alo* v = lire(f);
  EXPECT_EQ(EntToInt(v), 1);
  EXPECT_EQ(lire(f), nullptr);
  EXPECT_EQ(lire(f), nullptr);
}

TEST_F(Syntaxe, ReadErrorsPointAtTheirLineAndColumn) {
  struct Cas {
    std::vector<std::string> lignes;
    const char* message;
    int ligne, colonne;
  };
  const Cas cas[] = {
      {{"(a b", "  (c"}, "EOF pendant une lecture", 3, 1},  // on the end-marker line
      {{"(x \"abc"}, "chaine d\xe9passant la fin de la ligne", 1, 8},
      {{"\"abc ; not a comment"}, "chaine d\xe9passant la fin de la ligne", 1, 21},
      {{"1", "[a 1]"}, "\"[\" en dehors d'un objet", 2, 1},
      {{"{[3 4]}"}, "le nom de propriete is not a symbole : 3", 1, 3},
      {{"{[(1) 4]}"}, "le nom de propriete is not a symbole : (1)", 1, 3},
      {{"2147483648"}, "nombre entier trop grand", 1, 1},
      {{"(1 -2147483649)"}, "nombre entier trop grand", 1, 4},
      {{"(a ]"}, "\")\" attendue", 1, 4},
      {{"(a", " }"}, "\")\" attendue", 2, 2},
      {{"{[a 1 2]}"}, "\"]\" attendu", 1, 7},
      {{"{a}"}, "\"[\" ou \"}\" attendu", 1, 2},
      {{"{[a 1]", ""}, "EOF pendant une lecture", 3, 1},
      {{"'x"}, "caractere inattendu \"'\"", 1, 1},
      {{"(a 'b)"}, "caractere inattendu \"'\"", 1, 4},
      {{"}"}, "caractere inattendu \"}\"", 1, 1},
      {{"]"}, "caractere inattendu \"]\"", 1, 1},
      {{"{[ ]}"}, "caractere inattendu \"]\"", 1, 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    ErreurLue e = erreur_fichier(c.lignes);
    EXPECT_NE(e.message.find("Erreur de lecture dans le fichier essai.txt"), std::string::npos)
        << e.message;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    EXPECT_EQ(e.ligne, c.ligne) << e.message;
    EXPECT_EQ(e.colonne, c.colonne) << e.message;
    EXPECT_EQ(e.caret, std::string(static_cast<size_t>(c.colonne - 1), '-') + "^") << e.message;
  }
}

// The memory file after a read is where the line feeder would have left it: the current
// line with its control characters made blanks up to the comment, column, length, numbers.
TEST_F(Syntaxe, TheMemoryFileIsLeftAsTheLineFeederLeavesIt) {
  const std::vector<std::string> lignes = {"(a", "", "\tb) ; c\x01 d", "  x\x02y"};
  TMemoryFile f = fichier(lignes);
  Alo* v = lire(f);
  EXPECT_EQ(AloToStr(v), "(a b)");
  liberer(v);
  TMemoryFile g = fichier(lignes);
  g.LigneSuivante(true, false);
  g.LigneSuivante(true, false);
  EXPECT_EQ(f.ligne_courante, g.ligne_courante);
  EXPECT_EQ(f.longueur, g.longueur);
  EXPECT_EQ(f.numero_ligne, g.numero_ligne);
  EXPECT_EQ(f.ligne_suivante, g.ligne_suivante);
  EXPECT_EQ(f.colonne, 4);
  EXPECT_EQ(AloToStr(v = lire(f)), "x");
  EXPECT_EQ(AloToStr(v = lire(f)), "y");
  EXPECT_EQ(lire(f), nullptr);
  EXPECT_TRUE(f.a_la_fin());
  EXPECT_EQ(f.numero_ligne, 5);
}

// Texts and names read the same wherever they stand: interned texts are the values
// StrToChaine gives; with texts not interned every text read is a value of its own.
TEST_F(Syntaxe, TextsAndNamesReadAsTheirInterningGives) {
  const std::string texte =
      "(\"PARIS EC\" \"PARIS EC\" Nom NOM \"un texte de plus de seize lettres\" "
      "\"un texte de plus de seize lettres\" \"\" \"\")";
  fixer_chaines_uniques(true);
  Alo* interne = StrToChaine("PARIS EC");
  for (int fois = 0; fois < 2; ++fois) {
    Alo* v = StrToAlo(texte);
    EXPECT_EQ(nieme(v, 0), StrToChaine("PARIS EC"));
    EXPECT_EQ(nieme(v, 1), StrToChaine("PARIS EC"));
    EXPECT_EQ(nieme(v, 2), StrToSym("nom"));
    EXPECT_EQ(nieme(v, 3), StrToSym("nom"));
    EXPECT_EQ(nieme(v, 4), StrToChaine("un texte de plus de seize lettres"));
    EXPECT_EQ(nieme(v, 5), nieme(v, 4));
    EXPECT_EQ(nieme(v, 6), StrToChaine(""));
    EXPECT_EQ(compte(nieme(v, 0)), COMPTE_PERMANENT);
    liberer(v);
  }
  fixer_chaines_uniques(false);
  Alo* v = StrToAlo(texte);
  EXPECT_NE(nieme(v, 0), nieme(v, 1));
  EXPECT_NE(nieme(v, 0), interne) << "a text read is a value of its own";
  EXPECT_EQ(compte(nieme(v, 0)), 1);
  EXPECT_EQ(AloToStr(nieme(v, 1)), "PARIS EC");
  EXPECT_NE(nieme(v, 6), nieme(v, 7));
  liberer(v);
}

// Dates, times of day and chronos come out of the reader as lire_temps makes them.
TEST_F(Syntaxe, TimesReadAsTheirParserMakesThem) {
  struct Cas {
    const char* prefixe;
    char genre;
    const char* texte;
  };
  const Cas cas[] = {
      {"~", '?', "12/5/2021"}, {"~", '?', "1/2/03"},    {"~", '?', "0/0/0"},
      {"~", '?', "31/2/2020"}, {"~", '?', "9:30"},      {"~", '?', "23:75"},
      {"~", '?', "1/2"},       {"~", '?', "12:30:00"},  {"~", '?', "5"},
      {"~", '?', "12345/1/1"}, {"~", '?', "1/2/3/4"},   {"~", '?', "9:30.5"},
      {"~", '?', "1/2:3"},     {"~", '?', " 9:30"},     {"~~", 'C', "05:10.00"},
      {"~~", 'C', "0:00.00"},  {"~~", 'C', "61:75.99"}, {"~~", 'C', "5:10.5"},
      {"~~", 'C', "7.25"},     {"~~", 'C', "5:10"},     {"~~", 'C', "1/2/2003"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.prefixe) + c.texte);
    Alo* lu = StrToAlo(std::string("\"") + c.prefixe + c.texte + "\"");
    Alo* attendu = lire_temps(c.genre, c.texte);
    ASSERT_EQ(lu == nullptr, attendu == nullptr);
    if (lu) {
      EXPECT_EQ(lu->genre(), attendu->genre());
      EXPECT_TRUE(egal_alo(lu, attendu))
          << AloToStrOpt("R", lu) << " " << AloToStrOpt("R", attendu);
    }
    liberer(lu);
    liberer(attendu);
  }
}

// Decimals of 10^9 and more, as the printer writes them, read back from a file as decimals;
// a text typed alone keeps the limit.
TEST_F(Syntaxe, LargeDecimalsRoundTripThroughFiles) {
  for (double x : {1e9, 1000000001.25, -3.5e12, 1e15}) {
    Alo* d = nouveau_decimal(x);
    const std::string texte = AloToStr(d);
    TMemoryFile f("essai.txt");
    f.lignes = {"(a " + texte + ")"};
    Alo* relu = lire(f);
    ASSERT_TRUE(consp(relu)) << texte;
    Alo* v = car(cdr(relu));
    ASSERT_EQ(v->genre(), Genre::decimal) << texte;
    EXPECT_DOUBLE_EQ(static_cast<Decimal*>(v)->valeur, x) << texte;
    liberer(relu);
    liberer(d);
  }
  ErreurLue e = erreur_de([] { StrToAlo("1000000001.0"); });
  EXPECT_NE(e.message.find("nombre decimal trop grand"), std::string::npos) << e.message;
}

TEST_F(Syntaxe, ErrorsInTextsAndOnLongLines) {
  ErreurLue e = erreur_de([] { StrToAlo("(a [b])"); });
  EXPECT_EQ(e.message.rfind("ERROR: Erreur de lecture \r\n", 0), 0u) << e.message;
  EXPECT_EQ(e.colonne, 4);
  EXPECT_EQ(e.extrait, "(a [b])");
  EXPECT_EQ(e.caret, "---^");

  // On a long line the message shows a window of the line with the caret under the
  // offending character, so that the caret survives the message's length limit.
  std::string ligne = "(";
  for (int i = 0; i < 60; ++i) ligne += "abc ";
  const int colonne = static_cast<int>(ligne.size()) + 1;
  ligne += "] ";
  for (int i = 0; i < 30; ++i) ligne += "xyz ";
  e = erreur_fichier({ligne});
  EXPECT_EQ(e.colonne, colonne);
  const size_t sous_caret = e.caret.size() - 1;
  ASSERT_LT(sous_caret, e.extrait.size()) << e.message;
  EXPECT_EQ(e.extrait[sous_caret], ']') << e.message;
  EXPECT_LE(e.message.size(), 300u + 3);
  EXPECT_NE(e.message.find("^"), std::string::npos);
}

TEST_F(Syntaxe, NestingDepthIsBounded) {
  const int max = PROFONDEUR_MAX_LECTURE;
  Alo* v = StrToAlo(std::string(max, '(') + "x" + std::string(max, ')'));
  int profondeur = 0;
  for (Alo* l = v; consp(l); l = car(l)) ++profondeur;
  EXPECT_EQ(profondeur, max);
  liberer(v);
  v = StrToAlo(std::string(max - 1, '(') + "{[a 1]}" + std::string(max - 1, ')'));
  EXPECT_NE(v, nullptr);
  liberer(v);

  ErreurLue e = erreur_de([&] { StrToAlo(std::string(max + 1, '(')); });
  EXPECT_NE(e.message.find("imbrication trop profonde"), std::string::npos) << e.message;
  EXPECT_EQ(e.colonne, max + 1);
  // Deep input of any size fails the same way, without exhausting the stack.
  std::string objets;
  for (int i = 0; i < 100000; ++i) objets += "{[k ";
  e = erreur_de([&] { StrToAlo(objets); });
  EXPECT_NE(e.message.find("imbrication trop profonde"), std::string::npos) << e.message;
}

TEST_F(Syntaxe, FailedReadFreesWhatItMade) {
  // The fixture checks that no list, object, property, text, decimal or date is left.
  const std::vector<std::vector<std::string>> mauvais = {
      {"(a (b {[c (1 2.5 \"t\" \"~1/2/2003\")] [d \"x\"]}", "(e"},
      {"{[a (1 2)] [b {[c 3] [d 4]}] [e 1 2]}"},
      {"{[a 1] [(1 \"k\") 2]}"},
      {"(1.5 \"x\" {[a \"y\"]} ]"},
      {"(a b \"unfinished"},
      {std::string(600, '(')},
  };
  for (const auto& lignes : mauvais) {
    TMemoryFile f = fichier(lignes);
    EXPECT_THROW(lire(f), erreur_gene);
  }
  EXPECT_EQ(StrToAloSur("(1 2 {[a \"b\"] [c 1.5]"), nullptr);
}

TEST_F(Syntaxe, PrinterOptionLetters) {
  Alo* l = StrToAlo("(\"x\" 1.5 \"~12/5/2021\" \"~~01:02.03\" \"~9:05\" sym)");
  EXPECT_EQ(AloToStrOpt("R", l), "(\"x\" 1.50 \"~12/5/2021\" \"~~01:02.03\" \"~9:05\" sym)");
  // Without R: bare, for display only.
  EXPECT_EQ(AloToStrOpt("", l), "(x 1.50  12/5/2021 01:02.03  9:05 sym)");
  // N: the holder count in front of every value but symbols, inside the quotes of times.
  EXPECT_EQ(AloToStrOpt("RN", l),
            "<0>(<1>\"x\" <1>1.50 \"~<1>12/5/2021\" \"~~<1>01:02.03\" \"~<1>9:05\" sym)");
  liberer(l);
}

TEST_F(Syntaxe, WrappingAtEightyColumns) {
  // 30 texts of 10 characters.
  Alo* l = nullptr;
  for (int i = 0; i < 30; ++i) l = cons(StrToChaine("t" + std::string(8, 'a' + i % 26) + "x"), l);
  std::string texte;
  texte_alo_coupe(l, texte);
  std::vector<std::string> lignes;
  size_t d = 0;
  for (size_t p; (p = texte.find("\r\n", d)) != std::string::npos; d = p + 2)
    lignes.push_back(texte.substr(d, p - d));
  lignes.push_back(texte.substr(d));
  ASSERT_GT(lignes.size(), 3u);
  std::string joint;
  for (size_t i = 0; i < lignes.size(); ++i) {
    SCOPED_TRACE(lignes[i]);
    if (i + 1 < lignes.size()) {
      EXPECT_GE(lignes[i].size(), 80u);
    }
    EXPECT_LT(lignes[i].size(), 95u);
    if (i > 0) {
      EXPECT_EQ(lignes[i][0], ' ');
    }
    EXPECT_EQ(std::count(lignes[i].begin(), lignes[i].end(), '"') % 2, 0) << "a text was cut";
    joint += lignes[i];
  }
  EXPECT_EQ(joint, AloToStrOpt("R", l));
  Alo* relu = nullptr;
  {
    TMemoryFile f = fichier(lignes);
    relu = lire(f);
  }
  EXPECT_TRUE(egal_alo(relu, l));
  liberer(relu);
  liberer(l);

  // Blanks inside a text never cut it; a value shorter than 4 characters is padded.
  Alo* t = StrToChaine(std::string(100, 'a') + std::string(50, ' ') + "b");
  Alo* avec_texte = cons(t, cons(IntToEnt(1), nullptr));
  texte.clear();
  texte_alo_coupe(avec_texte, texte);
  EXPECT_EQ(texte.substr(0, texte.find("\r\n")),
            "(\"" + std::string(100, 'a') + std::string(50, ' ') + "b\"");
  liberer(avec_texte);
  texte.clear();
  texte_alo_coupe(IntToEnt(5), texte);
  EXPECT_EQ(texte, " 5  ");
  texte.clear();
  texte_alo_coupe(nullptr, texte);
  EXPECT_EQ(texte, " ()  ");
}

// Values that must survive a save and reload, and those that cannot (with the checks that
// keep them out of the files).
TEST_F(Syntaxe, RoundTripOfTrickyValues) {
  struct Cas {
    const char* nom;
    std::function<Alo*()> faire;
    const char* relu;  // readable form after reading back; nullptr: the value itself
  };
  const Cas cas[] = {
      {"nested list", [] { return StrToAlo("(a b (c 1.50) \"x``y\" \"~12/5/2021\")"); }, nullptr},
      {"object in order", [] { return StrToAlo("{[nom \"Dupont\"] [rang 3]}"); }, nullptr},
      {"brackets and backslash", [] { return StrToChaine("a{b[c\\d]e}f"); }, nullptr},
      {"semicolon", [] { return StrToChaine("a;b ; c"); }, nullptr},
      {"double quote", [] { return StrToChaine("say \"hi\""); }, nullptr},
      {"empty text", [] { return StrToChaine(""); }, nullptr},
      {"blanks only", [] { return StrToChaine("   "); }, nullptr},
      {"blanks around", [] { return StrToChaine("  a  "); }, nullptr},
      {"accented", [] { return StrToChaine("\xe9t\xe9 \xc0 No\xebl"); }, nullptr},
      {"long text", [] { return StrToChaine(std::string(300, 'x') + " " + std::string(90, 'y')); },
       nullptr},
      {"tilde inside", [] { return StrToChaine("a~b"); }, nullptr},
      {"grave accent", [] { return StrToChaine("D`Artagnan"); }, nullptr},
      {"two grave accents", [] { return StrToChaine("a``b"); }, nullptr},
      {"grave beside a quote", [] { return StrToChaine("`\"`"); }, nullptr},
      {"graves at both ends", [] { return StrToChaine("``x```"); }, nullptr},
      {"line end becomes a blank", [] { return StrToChaine("line 1\r\nline 2\tend"); },
       "\"line 1  line 2 end\""},
      {"decimal cut to two", [] { return nouveau_decimal(2.675); }, "2.67"},
      {"negative decimal", [] { return nouveau_decimal(-1.5); }, nullptr},
      {"smallest integer", [] { return IntToEnt(-2147483647 - 1); }, nullptr},
      {"empty date", [] { return new Date(0, 0, 0); }, nullptr},
      {"day without month", [] { return new Date(12, 0, 2021); }, nullptr},
      {"date", [] { return nouvelle_date(5, 3, 2021); }, nullptr},
      {"time", [] { return new Moment(0, 0); }, nullptr},
      {"chrono", [] { return new Tchrono(120, 59, 99); }, nullptr},
      {"symbol", [] { return StrToSym("nom_club"); }, nullptr},
      {"nil", [] { return static_cast<Alo*>(nullptr); }, nullptr},
      {"list with nil", [] { return StrToAlo("(1 () 2)"); }, nullptr},
      {"foreign object", [] { return static_cast<Alo*>(ovni(nullptr)); }, "()"},
      // A text that begins with "~" reads back as a time (or nil): typed texts are kept
      // out by texte_champ_valide.
      {"leading tilde", [] { return StrToChaine("~12:30"); }, "\"~12:30\""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Alo* v = c.faire();
    std::string texte;
    texte_alo_coupe(v, texte);
    std::vector<std::string> lignes;
    size_t d = 0;
    for (size_t p; (p = texte.find("\r\n", d)) != std::string::npos; d = p + 2)
      lignes.push_back(texte.substr(d, p - d));
    lignes.push_back(texte.substr(d));
    TMemoryFile f = fichier(lignes);
    Alo* relu = nullptr;
    ASSERT_NO_THROW(relu = lire(f)) << texte;
    if (c.relu) {
      EXPECT_EQ(AloToStrOpt("R", relu), c.relu);
    } else {
      EXPECT_EQ(AloToStrOpt("R", relu), AloToStrOpt("R", v));
      if (v && v->genre() != Genre::objet) {
        EXPECT_TRUE(egal_alo(v, relu)) << texte;
      }
    }
    EXPECT_EQ(lire(f), nullptr) << "one value, one form";
    liberer(relu);
    liberer(v);
  }
  Alo* tilde = StrToChaine("~12:30");
  Alo* relu = StrToAlo(AloToStrOpt("R", tilde));
  EXPECT_FALSE(est_chaine(relu));
  liberer(relu);
  liberer(tilde);
  EXPECT_FALSE(texte_champ_valide("~12:30"));
  EXPECT_TRUE(texte_champ_valide(" ~12:30"));
  EXPECT_TRUE(texte_champ_valide(""));
  EXPECT_TRUE(texte_champ_valide("a~"));
}

TEST_F(Syntaxe, SymbolNamesThatCannotBeReadBack) {
  struct Cas {
    const char* nom;
    bool valide;
  };
  const Cas cas[] = {
      {"nom_club", true}, {"Nom Club", true}, {"A32", true},   {"e-mail", true}, {"1e5", true},
      {"12a", true},      {"~x", true},       {"a.b.c", true}, {"", false},      {"a(b", false},
      {"a)b", false},     {"a[b", false},     {"a]", false},   {"{a", false},    {"a}", false},
      {"a\"b", false},    {"it's", false},    {"a;b", false},  {"a\tb", false},  {"a\nb", false},
      {"12", false},      {"007", false},     {"+5", false},   {"1,5", false},   {"-.5", false},
      {"5.", false},
  };
  for (const Cas& c : cas) EXPECT_EQ(symbole_valide(c.nom), c.valide) << c.nom;
  // Every name accepted reads back as its symbol.
  for (const Cas& c : cas) {
    if (!c.valide) continue;
    Symbole* s = StrToSym(c.nom);
    Alo* relu = StrToAlo(AloToStrOpt("R", s));
    EXPECT_EQ(relu, s) << c.nom;
  }
}

TEST_F(Syntaxe, WireFieldsAndChecksum) {
  const std::string fil = "|a=12|date=12/5/2021|t=\"x y\"|bad=(|l=(1 2)|e=|";
  Alo* v = lire_valeur_champ(fil, "a");
  EXPECT_EQ(EntToInt(v), 12);
  v = lire_valeur_champ(fil, "date");
  EXPECT_EQ(AloToStrOpt("R", v), "\"~12/5/2021\"");
  liberer(v);
  v = lire_valeur_champ(fil, "t");
  EXPECT_EQ(AloToStr(v), "x y");
  liberer(v);
  v = lire_valeur_champ(fil, "l");
  EXPECT_EQ(AloToStr(v), "(1 2)");
  liberer(v);
  EXPECT_EQ(lire_valeur_champ(fil, "bad"), nullptr);
  EXPECT_EQ(lire_valeur_champ(fil, "e"), nullptr);
  EXPECT_EQ(lire_valeur_champ(fil, "absent"), nullptr);

  EXPECT_EQ(somme_octets_2048(""), 0);
  EXPECT_EQ(somme_octets_2048("abc"), 97 + 98 + 99);
  EXPECT_EQ(somme_octets_2048(std::string(3000, '\xff')), (3000 * 255) % 2048);
}

TEST_F(Syntaxe, SelectedPropertiesOfAnObject) {
  struct Etrange : Etranger {};
  Etrange e;
  Alo* o = StrToAlo("{[a 1] [b \"x\"] [c (1 2)]}");
  put_prop(o, &e, StrToSym("m"));
  Alo* selection = StrToAlo("(a c m)");
  struct Cas {
    Alo* selection;
    int disposition;
    const char* attendu;
  };
  const Cas cas[] = {
      {selection, 0, "{[a 1] [c (1 2)]} "},
      {StrToSym("tous"), 0, "{[a 1] [b \"x\"] [c (1 2)]} "},
      {selection, 1, "{[a 1] [c (1 2)]} \r\n"},
      {selection, 2, "{[a 1]\r\n [c (1 2)]\r\n} \r\n"},
      {nullptr, 0, "{} "},
  };
  for (const Cas& c : cas) {
    std::string t = "<";
    int pos = 1;
    objet_texte_selectif("R", o, c.selection, t, pos, false, c.disposition);
    EXPECT_EQ(t, std::string("<") + c.attendu);
  }
  std::string t;
  int pos = 1;
  objet_texte_selectif("R", IntToEnt(3), StrToSym("tous"), t, pos, false, 0);
  EXPECT_EQ(t, "");
  objet_texte_crochet(IntToEnt(12), "R", o, t, pos, false, 0, selection);
  EXPECT_EQ(t, "[12 {[a 1] [c (1 2)]} ] ");
  liberer(selection);
  liberer(o);
}

// Read errors name a file by the description the competition layer installs; none is
// installed here, and a failing describer gives an empty description.
TEST_F(Syntaxe, DescriptionOfDataFileNamesComesFromTheInstalledDescriber) {
  essai::GardeServices garde;
  EXPECT_EQ(description_fichier("/c/pouleT1P3.txt"), "");
  installer_description_fichiers([](const std::string& n) { return "about " + n; });
  EXPECT_EQ(description_fichier("x.txt"), "about x.txt");
  installer_description_fichiers(
      [](const std::string&) -> std::string { throw erreur_gene("bad"); });
  EXPECT_EQ(description_fichier("x.txt"), "");
}

class SyntaxeFichiers : public Syntaxe {
 protected:
  QTemporaryDir dossier;
  std::string chemin(const std::string& nom) { return dossier.path().toStdString() + "/" + nom; }
  static std::string contenu(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Files left in the folder besides the given ones (temporary files of a failed write).
  size_t nombre_fichiers() {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dossier.path().toStdString())) {
      (void)e;
      ++n;
    }
    return n;
  }
};

TEST_F(SyntaxeFichiers, WriteAndReadAValueFile) {
  Alo* v = StrToAlo("{[nom \"Dupont\"] [liste (1 2 3)] [date \"~1/2/2003\"]}");
  const std::string f = chemin("valeur.txt");
  ASSERT_TRUE(ecrire_fichier_alo(true, f, v, true));
  const std::string ecrit = contenu(f);
  EXPECT_EQ(ecrit, AloToStrOpt("R", v) + "\r\n");  // in clear, whatever the scramble flag
  Alo* relu = lire_fichier_alo(f);
  EXPECT_EQ(AloToStrOpt("R", relu), AloToStrOpt("R", v));
  liberer(relu);
  EXPECT_TRUE(ecrire_fichier_alo(false, chemin("absent.txt"), v, false));
  EXPECT_FALSE(std::filesystem::exists(chemin("absent.txt")));
  EXPECT_EQ(lire_fichier_alo(chemin("missing.txt")), nullptr);
  liberer(v);

  // A file that does not parse reads as nil.
  ASSERT_TRUE(ecrire_lignes({"(1 2", "\"open"}, chemin("bad.txt")));
  EXPECT_EQ(lire_fichier_alo(chemin("bad.txt")), nullptr);
  EXPECT_EQ(lire_fichier_joint(chemin("bad.txt"), "|", false), "(1 2|\"open");
  EXPECT_EQ(lire_fichier_joint(chemin("missing.txt"), "|", false), "");
}

TEST_F(SyntaxeFichiers, AFailedWriteKeepsTheOldFile) {
  const std::string f = chemin("compe.txt");
  Alo* ancien = StrToAlo("(old value)");
  ASSERT_TRUE(ecrire_fichier_alo(true, f, ancien, false));
  const size_t avant = nombre_fichiers();
  // The target is replaced only once the new text is whole on disk: here the rename over
  // the target cannot be done (the target became a folder that holds a file).
  std::filesystem::remove(f);
  std::filesystem::create_directory(f);
  std::ofstream(f + "/keep.txt") << "kept";
  Alo* nouveau = StrToAlo("(new value)");
  EXPECT_FALSE(ecrire_fichier_alo(true, f, nouveau, false));
  EXPECT_EQ(contenu(f + "/keep.txt"), "kept");
  EXPECT_EQ(nombre_fichiers(), avant) << "no temporary file left behind";
  // Into a folder that does not exist: false, nothing raised.
  EXPECT_FALSE(ecrire_fichier_alo(true, chemin("none/x.txt"), nouveau, false));
  EXPECT_FALSE(ecrire_lignes({"a"}, chemin("none/y.txt")));
  liberer(ancien);
  liberer(nouveau);
}

TEST_F(SyntaxeFichiers, DefinitionFormsAndFirstLine) {
  Alo* club = StrToSym("club_essai");
  Alo* o = StrToAlo("{[nom \"Club \"\"A\"\"\"] [rang 3] [l (a b)]}");
  setqq(club, o);
  FichierTexte f;
  int pos = 0;
  ASSERT_TRUE(ouvrir_ecriture(true, chemin("defs.txt"), true, pos, f));
  EXPECT_EQ(pos, 1);
  ecrire_symbole(StrToSym("def"), club, false, pos, f);
  ecrire_symbole(StrToSym("def"), IntToEnt(3), false, pos, f);
  ASSERT_TRUE(fermer_ecr(f));
  EXPECT_EQ(contenu(chemin("defs.txt")),
            "(def club_essai\r\n nom \"Club ``A``\"\r\n rang 3\r\n l (a b)\r\n)  \r\n\r\n"
            ")  \r\n\r\n");
  setqq(club, nullptr);
  // The forms read back.
  TMemoryFile m(chemin("defs.txt"));
  ASSERT_TRUE(m.Charger(false));
  Alo* forme = lire(m);
  EXPECT_EQ(AloToStrOpt("R", forme), "(def club_essai nom \"Club ``A``\" rang 3 l (a b))");
  liberer(forme);
  EXPECT_EQ(lire(m), nullptr);
  FichierTexte g;
  EXPECT_FALSE(ouvrir_ecriture(false, chemin("no.txt"), false, pos, g));

  // First line: clear, or unscrambled after "!".
  ASSERT_TRUE(ecrire_lignes({"; header of a file", "(1)"}, chemin("clair.txt")));
  std::string premiere;
  lire_premiere_ligne_sans_raz(chemin("clair.txt"), premiere);
  EXPECT_EQ(premiere, "; header of a file");
  int p = 1;
  ASSERT_TRUE(ecrire_lignes({"!" + coder_pos(cle_principale(), p, "secret header")},
                            chemin("brouille.txt")));
  lire_premiere_ligne_sans_raz(chemin("brouille.txt"), premiere);
  EXPECT_EQ(premiere, "secret header");
  lire_premiere_ligne_sans_raz(chemin("missing.txt"), premiere);
  EXPECT_EQ(premiere, "");
}

}  // namespace
}  // namespace valdore
