// Message composition: arguments put after their marks, brackets agreed with them, and the
// user's data shown as it is.
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

class Messages : public TestValeurs {
 protected:
  void SetUp() override {
    TestValeurs::SetUp();
    liberer_textes(table_principale());
    activer_table(table_principale());
    fixer_alphabet_latin(true);
    ajouter_texte(table_principale(), "tireurs", "^1 tireur[1|s]");
    ajouter_texte(table_principale(), "tireurs2", "^1 tireur[1||s]");
    ajouter_texte(table_principale(), "club", "Club : ^1");
    ajouter_texte(table_principale(), "deux", "^2 et ^1");
    ajouter_texte(table_principale(), "equipe", "(f)\xE9quipe[|s]");
    ajouter_texte(table_principale(), "epee",
                  "(f)\xE9p\xE9"
                  "e");
    ajouter_texte(table_principale(), "choisie", "^1 [1|choisi/choisie|choisis/choisies]");
    ajouter_texte(table_principale(), "tireur", "[tireur/tireuse][|s]");
    ajouter_texte(table_principale(), "etat", "(m)\xE9tat[|s]");
    ajouter_texte(table_principale(), "trouves",
                  "^1 ^2 [2|trouv\xE9/trouv\xE9"
                  "e|trouv\xE9s/trouv\xE9"
                  "es]");
  }
  void TearDown() override {
    liberer_textes(table_principale());
    fixer_alphabet_latin(true);
    TestValeurs::TearDown();
  }
};

TEST_F(Messages, NumbersAgreeTheBracketsBoundToThem) {
  struct Cas {
    const char* cle;
    int nombre;
    const char* attendu;
  } cas[] = {
      {"tireurs", 3, "3 tireur"},  // [1|s]: "s" is the singular, the plural is empty
      {"tireurs2", 3, "3 tireurs"}, {"tireurs2", 1, "1 tireur"},
      {"tireurs2", 0, "0 tireur"},  {"tireurs2", -2, "-2 tireur"},
  };
  for (const Cas& c : cas) EXPECT_EQ(message(c.cle, IntToEnt(c.nombre)), c.attendu) << c.nombre;
  Alo* un = nouveau_decimal(1.0);
  Alo* un_et_demi = nouveau_decimal(1.5);
  EXPECT_EQ(message("tireurs2", un), "1.00 tireur");
  EXPECT_EQ(message("tireurs2", un_et_demi), "1.50 tireurs");
  liberer(un);
  liberer(un_et_demi);
}

TEST_F(Messages, ArgumentsTakeTheirPlacesAndSymbolsAreTranslated) {
  Alo* args = liste2(StrToSym("epee"), StrToSym("pas_une_cle"));
  EXPECT_EQ(message("deux", args),
            "?pas_une_cle? et \xE9p\xE9"
            "e");
  liberer(args);
  EXPECT_EQ(message("absente", IntToEnt(4)), "?absente?");
  EXPECT_EQ(message("club"), "Club : ");
}

TEST_F(Messages, UsersDataIsShownAsItIs) {
  // A club name with a short group in parentheses, brackets and a slash: nothing of it is
  // taken for markup.
  struct Cas {
    const char* donnee;
  } cas[] = {{"PARIS (FR)"}, {"A/B [1|x] ^1 (m)"}, {"(FR) Lyon"}};
  for (const Cas& c : cas) {
    Alo* t = StrToChaine(c.donnee);
    EXPECT_EQ(message("club", t), std::string("Club : ") + c.donnee);
    liberer(t);
  }
  // An entity shows its name.
  Alo* club = creer_objet();
  put_prop(club, StrToChaine("ST-MAUR (94) [ESCRIME]"), sym_nom());
  EXPECT_EQ(message("club", club), "Club : ST-MAUR (94) [ESCRIME]");
  liberer(club);
  // A leading agreement marker of a text argument is agreement, not data.
  Alo* t = StrToChaine("(f+)Lyonnaises");
  EXPECT_EQ(message("choisie", t), "Lyonnaises choisies");
  liberer(t);
}

TEST_F(Messages, WithoutLatinAlphabetOnlyTheMarksGo) {
  fixer_alphabet_latin(false);
  EXPECT_EQ(message("tireurs2", IntToEnt(3)), "3 tireur[1||s]");
  Alo* t = StrToChaine("(f+)x");
  EXPECT_EQ(message("club", t), "Club : (f+)x");
  liberer(t);
}

TEST_F(Messages, ClassDescriptionsGiveTheirTranslatedNoun) {
  // A class description: the object of its class symbol, with type and typetype entite.
  Symbole* equipe = StrToSym("equipe_test");
  ajouter_texte(table_principale(), "equipe_test", "(f)\xE9quipe[|s]");
  put_prop(equipe, equipe, StrToSym("type"));
  put_prop(equipe, StrToSym("entite"), StrToSym("typetype"));
  put_prop(equipe, sym_feminin(), sym_genre());
  EXPECT_EQ(message("club", val_symbole(equipe)), "Club : \xE9quipe");
  EXPECT_EQ(lettre_genre(val_symbole(equipe)), 'f');
  setqq(equipe, nullptr);
}

TEST_F(Messages, CountAndClassNounAgreeWithTheEntity) {
  Alo* tireuse = creer_objet();
  put_prop(tireuse, sym_feminin(), sym_genre());
  EXPECT_EQ(message_nombre("trouves", StrToSym("tireur"), 3, tireuse),
            "3 tireuses trouv\xE9"
            "es");
  EXPECT_EQ(message_nombre("trouves", StrToSym("tireur"), 1, nullptr), "1 tireur trouv\xE9");
  liberer(tireuse);
  // Leagues take the competition's own word for them.
  Symbole* compe = StrToSym("ma_competition");
  if (val_symbole(compe)) GTEST_SKIP() << "a competition is open";
  Alo* c = creer_objet();
  put_prop(c, StrToSym("etat"), StrToSym("texte_ligue"));
  setqq(compe, c);
  EXPECT_EQ(message_nombre("trouves", StrToSym("ligue"), 2, nullptr), "2 \xE9tats trouv\xE9s");
  setqq(compe, nullptr);
}

TEST_F(Messages, GenderHelpers) {
  Alo* p = creer_objet();
  EXPECT_EQ(marque_genre(p), "(m)");
  put_prop(p, StrToSym("autre_chose"), sym_sexe());
  EXPECT_EQ(genre_de(p), nullptr);  // only masculin, feminin and neutre count
  put_prop(p, sym_neutre(), sym_genre());
  EXPECT_EQ(genre_de(p), sym_neutre());
  EXPECT_EQ(marque_accord(p, 2), "(n+)");
  EXPECT_EQ(marque_accord(p, 1), "(n0)");
  EXPECT_EQ(marque_nombre(1), "(0)");
  EXPECT_EQ(marque_nombre(2), "(+)");
  liberer(p);
}

TEST_F(Messages, BracketAgreement) {
  struct Cas {
    const char* crochet;
    const char* argument;
    const char* attendu;
  } cas[] = {
      {"[1|un/une|des]", "(f0)", "une"},
      {"[1|un/une|des]", "(f+)", "des"},
      {"[1|x/y/z|p]", "(n0)", "z"},
      {"[1|x/y]", "(n0)", "x"},  // two forms: the masculine serves for the neuter
      {"[1|a|b]", "", "a"},      // nothing known: singular masculine by inference
      {"[1|^2]", "(+)", "[1|^2]"},
      // A mark of another argument inside: the inner bracket follows the outer argument.
      {"[1|^2 x[|s]]", "(+)3", "^2(+m) xs"},
  };
  for (const Cas& c : cas) EXPECT_EQ(accorder(c.crochet, c.argument), c.attendu) << c.crochet;
  // "[1" also finds "[12".
  EXPECT_EQ(accorder_arg(1, "(+)", "[12|a|b] [1|c|d]"), "b d");
  EXPECT_EQ(inserer_arg(2, "X", "^2 et ^2"), "^2X et ^2X");
}

TEST_F(Messages, SubstitutionKeepsDataAndMarks) {
  Alo* args = liste2(IntToEnt(2), StrToChaine("A (B)"));
  EXPECT_EQ(substituer_args("^1 tireur[1||s] ^2", args), "^1(+)2 tireurs ^2A (B)");
  liberer(args);
  ajouter_texte(table_principale(), "cle_pct", "sans");
  ajouter_texte(table_principale(), "cle_pct%", "avec ^1");
  Alo* cle = StrToSym("cle_pct");
  EXPECT_EQ(message_cle_alo(cle, IntToEnt(5)), "avec 5");
  EXPECT_EQ(message_alo(false, cle, nullptr), "sans");
  Alo* brut = StrToChaine("texte ^1 tel quel");
  EXPECT_EQ(message_alo(true, brut, IntToEnt(7)), "texte 7 tel quel");
  liberer(brut);
}

}  // namespace
}  // namespace valdore
