// Objects and properties: property operations and counts, printed forms, display texts.
#include "base/errors.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "support/raised_message.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace valdore {
namespace {

// Checks the object layer by its printed forms and its hold counts. The cases build objects with
// put_prop, read them back with get_prop or AloToStr, and compare cumulative freeing counters
// before and after an operation. TestValeurs checks the balance of values, so a case must free
// whatever it still owns, and symbols given an object are cleared with setqq.
class Objets : public TestValeurs {};

// Properties print in the order they were added, so one comparison of the printed object checks
// both values and places.
TEST_F(Objets, PutGetDeleteAndOrder) {
  Alo* o = creer_objet();
  EXPECT_EQ(o->compte, 0);
  put_prop(o, IntToEnt(1), sym("a"));
  put_prop(o, IntToEnt(2), sym("b"));
  put_prop(o, IntToEnt(3), sym("c"));
  put_prop(o, IntToEnt(20), sym("b"));  // replacing keeps the place
  // Comparing pointers is enough here: IntToEnt is expected to give the same Alo* for the same
  // number.
  EXPECT_EQ(get_prop(o, sym("b")), IntToEnt(20));
  put_prop(o, nullptr, sym("a"));  // nil deletes
  EXPECT_EQ(get_prop(o, sym("a")), nullptr);
  // The list of names belongs to the caller, who frees it; the object is not affected.
  Alo* cles = TousLesNomProp(o);
  EXPECT_EQ(AloToStr(cles), "(b c)");
  liberer(cles);
  put_prop(o, IntToEnt(1), sym("a"));  // a deleted key comes back at the end
  EXPECT_EQ(AloToStr(o), "{[b 20] [c 3] [a 1]}");
  // Only c is there to delete. An absent key and a nil object are accepted without an error.
  del_prop(o, sym("c"), true);
  del_prop(o, sym("absente"), true);
  del_prop(nullptr, sym("a"), true);
  EXPECT_EQ(AloToStr(o), "{[b 20] [a 1]}");
  EXPECT_EQ(get_prop(nullptr, sym("a")), nullptr);
  EXPECT_EQ(TousLesNomProp(nullptr), nullptr);
  liberer(o);
}

// Several keys deleted in one walk, as put_prop(nil) of each: the others keep their order,
// an absent key is nothing, and the values are freed (TestValeurs checks the balance).
TEST_F(Objets, SeveralKeysDeletedAtOnce) {
  Alo* o = creer_objet();
  // Texts rather than integers, so that each deleted property has a counted value that must be
  // freed.
  for (const char* k : {"a", "b", "c", "d", "e"})
    put_prop(o, StrToChaine(std::string("v") + k), sym(k));
  // The keys are given out of the object's order and cover a middle cell, two neighbours at the
  // end and a missing one; a and c remain, in that order.
  del_props(o, {sym("d"), sym("absente"), sym("b"), sym("e")});
  EXPECT_EQ(AloToStr(o), "{[a va] [c vc]}");
  // An empty key list and a nil object change nothing. The next call then removes every remaining
  // cell, and the object must still print as empty.
  del_props(o, {});
  del_props(nullptr, {sym("a")});
  del_props(o, {sym("a"), sym("c")});
  EXPECT_EQ(AloToStr(o), "{}");
  liberer(o);
}

TEST_F(Objets, SymbolStandsForItsObject) {
  Alo* s = sym("objet_de_test_symbole");
  EXPECT_EQ(get_prop(s, sym("x")), nullptr);  // a symbol without object
  put_prop(s, IntToEnt(5), sym("x"));         // creates its object
  ASSERT_TRUE(est_objet(val_symbole(s)));
  EXPECT_EQ(get_prop(s, sym("x")), IntToEnt(5));
  EXPECT_EQ(get_prop(val_symbole(s), sym("x")), IntToEnt(5));
  // objet_de resolves the symbol to its object. Once setqq has cleared the symbol it returns nil
  // without an error, whereas a nil argument raises one, as ResolutionFailures checks.
  EXPECT_EQ(objet_de(s, "ctx"), val_symbole(s));
  setqq(s, nullptr);  // frees the object
  EXPECT_EQ(objet_de(s, "ctx"), nullptr);
}

// message_de runs each callable and gives the text of the error it raised. The end of each message
// is the printed form of the offending value.
TEST_F(Objets, ResolutionFailures) {
  struct Cas {
    std::function<void()> f;
    std::string attendu;
  };
  Alo* o = creer_objet();
  // Symbols are not resolved everywhere: copyobjet refuses the symbol x, although get_prop and
  // put_prop accept a symbol for its object. A key that is not a symbol is printed twice, hence "2
  // : 2".
  const std::vector<Cas> cas = {
      {[] { get_prop(IntToEnt(3), sym("x")); },
       "ERROR: get_prop sur une chose qui n'est pas un objet : 3"},
      {[] { objet_de(nullptr, "ctx"); }, "ERROR: ctx, l'objet est vide : ()"},
      {[] { verif_objet("ctx", IntToEnt(3)); }, "ERROR: ctx n'est pas un objet : 3"},
      {[] { del_prop(IntToEnt(3), sym("x"), true); },
       "ERROR: del_prop sur une chose qui n'est pas un objet : 3"},
      {[&] { put_prop(o, IntToEnt(1), IntToEnt(2)); }, "ERROR: put_prop is not a symbole : 2 : 2"},
      {[] { copyobjet(IntToEnt(3)); }, "ERROR: copyobjet n'est pas un objet : 3"},
      {[] { copyobjet(sym("x")); }, "ERROR: copyobjet n'est pas un objet : x"},
      {[&] { Gget_prop_l(o, IntToEnt(2)); }, "ERROR: Gget_prop_l is not a symbole : 2 : 2"},
      {[] { copier_champs_affiches(IntToEnt(1), IntToEnt(2)); },
       "ERROR: copier_champs_affiches sur une chose qui n'est pas un objet : 1"},
  };
  for (const Cas& c : cas) EXPECT_EQ(message_de(c.f), c.attendu);
  EXPECT_EQ(verif_objet("ctx", o), o);
  put_prop(nullptr, IntToEnt(1), sym("x"));  // nothing for a nil object or key
  put_prop(o, IntToEnt(1), nullptr);
  // Also proves that the put_prop refused in the table above stored nothing before raising.
  EXPECT_EQ(AloToStr(o), "{}");
  liberer(o);
}

TEST_F(Objets, CountsOfPropertyValues) {
  Alo* o = creer_objet();
  // A new list has no holder; storing it in the property makes the count 1.
  Alo* l = liste1(IntToEnt(1));
  put_prop(o, l, sym("l"));
  EXPECT_EQ(compte(l), 1);
  // Releasing the old value before holding the new one would take this list from 1 to 0 and free
  // it while it is being stored.
  put_prop(o, l, sym("l"));  // the value it already holds: safe
  EXPECT_EQ(compte(l), 1);
  // The counters are cumulative, so each check takes a difference. The list l has one cell, hence
  // a difference of 1 once m replaces it.
  int64_t avant = compteur(Genre::liste).liberes;
  Alo* m = liste1(IntToEnt(2));
  put_prop(o, m, sym("l"));  // the old value is freed
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 1);

  Alo* d = nouveau_decimal(1);
  // The property holds m once and this adds a second hold, so a wrong release would show as 1
  // instead of 2.
  incr_compte(m);
  put_prop_sans_liberer(o, d, sym("l"));  // the old value is not dereferenced
  EXPECT_EQ(compte(m), 2);
  // The property no longer points to m but its count still says 2, so it is put back to 0 by hand
  // before m is freed. The same is done for d below.
  fixer_compte(m, 0);
  liberer(m);
  int64_t proprietes = compteur(Genre::propriete).liberes;
  incr_compte(d);
  del_prop_sans_liberer(o, sym("l"));
  EXPECT_EQ(compte(d), 2);
  EXPECT_EQ(compteur(Genre::propriete).liberes - proprietes, 1);  // the cell itself goes
  fixer_compte(d, 0);
  liberer(d);

  // Freeing an object frees its properties and their values.
  put_prop(o, nouveau_decimal(3), sym("x"));
  // This decimal sits inside a list, so it is reached only if freeing the object goes through the
  // list as well. With the decimal stored directly under x, that makes the 2 expected below.
  put_prop(o, liste1(nouveau_decimal(4)), sym("y"));
  int64_t dec = compteur(Genre::decimal).liberes;
  liberer(o);
  EXPECT_EQ(compteur(Genre::decimal).liberes - dec, 2);
}

// An empty foreign type: enough to be stored as a property value and found again by etranger_de.
struct Memoire : Etranger {};

TEST_F(Objets, PrintedFormsUnderOptionLetters) {
  Alo* club = creer_objet();
  put_prop(club, IntToEnt(3), sym_cle());
  put_prop(club, StrToChaine("Paris"), sym_nom());
  Alo* tireur = creer_objet();
  incr_compte(tireur);  // our variable holds it beside the list below
  put_prop(tireur, IntToEnt(12), sym_cle());
  put_prop(tireur, StrToChaine("Dupont"), sym_nom());
  put_prop(tireur, club, sym("club"));
  Alo* anonyme = creer_objet();
  put_prop(anonyme, club, sym("club"));
  put_prop(anonyme, liste2(tireur, club), sym("membres"));

  struct Cas {
    Alo* v;
    std::string options, attendu;
  };
  // With "0" an entity that has a cle prints as that key, and with "a" one that has a nom prints
  // as its name; "1" and "b" do the same for nested entities only. The object anonyme has neither,
  // so it is always expanded. "R" puts texts in quotes. "N" puts the hold count in front of each
  // value: tireur shows 2 (our variable and the membres list), club 3 (two club properties and
  // that list), and integers show 32000. Adding a holder above changes these expected texts.
  const std::vector<Cas> cas = {
      {tireur, "", "{[cle 12] [nom Dupont] [club {[cle 3] [nom Paris]}]}"},
      {tireur, "R", "{[cle 12] [nom \"Dupont\"] [club {[cle 3] [nom \"Paris\"]}]}"},
      {tireur, "0R", "12"},
      {tireur, "1R", "{[cle 12] [nom \"Dupont\"] [club 3]}"},
      {tireur, "a", "Dupont"},
      {tireur, "aR", "\"Dupont\""},
      {tireur, "b", "{[cle 12] [nom Dupont] [club Paris]}"},
      {tireur, "0N", "<32000>12"},
      {tireur, "N",
       "<2>{[cle <32000>12] [nom <1>Dupont] [club <3>{[cle <32000>3] [nom <1>Paris]}]}"},
      {anonyme, "0R", "{[club 3] [membres (12 3)]}"},
      {anonyme, "aR", "{[club \"Paris\"] [membres (\"Dupont\" \"Paris\")]}"},
      {anonyme, "x",
       "{[club {[cle 3] [nom Paris]}] [membres ({[cle 12] [nom Dupont] [club "
       "{[cle 3] [nom Paris]}]} {[cle 3] [nom Paris]})]}"},
  };
  for (const Cas& c : cas) EXPECT_EQ(AloToStrOpt(c.options, c.v), c.attendu) << c.options;

  // A wrapped foreign object is never printed; the blank after a skipped last property
  // stays.
  Memoire mem;
  Alo* o = creer_objet();
  put_prop(o, IntToEnt(1), sym("a"));
  put_prop(o, &mem, sym("MemoryFile"));
  EXPECT_EQ(AloToStrOpt("R", o), "{[a 1] }");
  // Stored under "MemoryFile" and found under "memoryfile": the case of the key's letters does not
  // matter.
  EXPECT_EQ(etranger_de<Memoire>(get_prop(o, sym("memoryfile"))), &mem);
  put_prop(o, IntToEnt(2), sym("b"));
  EXPECT_EQ(AloToStrOpt("R", o), "{[a 1] [b 2]}");
  // mem is a local variable and not a created value, so its property is taken out before the
  // object is freed.
  put_prop(o, nullptr, sym("MemoryFile"));

  Alo* p = creer_objet();
  put_prop(p, IntToEnt(1), sym("a"));
  // A property cell prints by itself as its bracketed pair, without the braces of the object.
  EXPECT_EQ(static_cast<Objet*>(p)->premiere->en_texte("R"), "[a 1]");
  liberer(p);
  liberer(o);
  // Freeing anonyme gives back the list's hold on tireur, from 2 to 1. dereferencer then drops our
  // own hold, the last one, and club goes with tireur.
  liberer(anonyme);
  dereferencer(tireur);
}

TEST_F(Objets, ConditionalSetters) {
  Alo* o = creer_objet();
  bool change = false;
  put_prop_si_change(o, IntToEnt(1), sym("n"), change);
  EXPECT_TRUE(change);
  // Reset by hand, so that a call which reports no change can be told from the earlier one that
  // did.
  change = false;
  put_prop_si_change(o, IntToEnt(1), sym("n"), change);
  EXPECT_FALSE(change);
  EXPECT_FALSE(put_prop_modif(o, IntToEnt(1), sym("n")));
  EXPECT_TRUE(put_prop_modif(o, IntToEnt(2), sym("n")));
  // Equal in content but a different list. As it is not stored, it still belongs to the test,
  // which frees it.
  Alo* meme = liste1(IntToEnt(1));
  put_prop(o, liste1(IntToEnt(1)), sym("l"));
  EXPECT_FALSE(put_prop_modif(o, meme, sym("l")));  // strictly equal list: not stored
  liberer(meme);

  EXPECT_TRUE(put_prop_texte(o, "Dupont", sym("t")));
  EXPECT_FALSE(put_prop_texte(o, "Dupont", sym("t")));
  EXPECT_TRUE(put_prop_texte(o, "", sym("t")));  // an empty text is stored
  ASSERT_TRUE(est_chaine(get_prop(o, sym("t"))));

  // The property is created as a list by the first call and grows at its end; the second x is
  // already there and is not added again.
  ajouter_prop_liste(o, sym("x"), sym("ens"));
  ajouter_prop_liste(o, sym("y"), sym("ens"));
  ajouter_prop_liste(o, sym("x"), sym("ens"));
  EXPECT_EQ(AloToStr(get_prop(o, sym("ens"))), "(x y)");

  // 2147483647, the largest 32-bit int, is returned when there is no integer to increase, so
  // callers must not take it for a count. With an integer, 4 + 3 = 7 is both returned and stored.
  EXPECT_EQ(incr_prop(o, sym("i"), 1), 2147483647);  // absent
  put_prop(o, IntToEnt(4), sym("i"));
  EXPECT_EQ(incr_prop(o, sym("i"), 3), 7);
  EXPECT_EQ(get_prop(o, sym("i")), IntToEnt(7));
  EXPECT_EQ(incr_prop(o, sym("t"), 1), 2147483647);  // a text is left as it is
  EXPECT_TRUE(est_chaine(get_prop(o, sym("t"))));
  liberer(o);
}

// The comparison is made on the display text: the integer 2 shows as "2", so the property stays an
// integer and is not replaced by a text.
TEST_F(Objets, PutPropTexteSkipsAnEqualDisplayText) {
  Alo* o = creer_objet();
  put_prop(o, IntToEnt(2), sym("n"));
  EXPECT_FALSE(put_prop_texte(o, "2", sym("n")));
  EXPECT_EQ(get_prop(o, sym("n")), IntToEnt(2));
  liberer(o);
}

TEST_F(Objets, Copies) {
  Alo* src = creer_objet();
  Alo* dst = creer_objet();
  put_prop(src, StrToChaine("Dupont"), sym_nom());
  put_prop(dst, IntToEnt(1), sym_nom());
  // The first call replaces 1 by the name; the second finds the same value already there and
  // reports no change.
  EXPECT_TRUE(copier_prop_modif(src, sym_nom(), dst));
  EXPECT_FALSE(copier_prop_modif(src, sym_nom(), dst));
  EXPECT_EQ(get_prop(dst, sym_nom()), get_prop(src, sym_nom()));  // shared, counted
  EXPECT_EQ(compte(get_prop(src, sym_nom())), 2);
  copier_prop(src, sym("absente"), dst);
  put_prop(dst, IntToEnt(1), sym("autre"));
  copier_prop(src, sym("autre"), dst);  // copying an absent property deletes it
  EXPECT_EQ(get_prop(dst, sym("autre")), nullptr);

  put_prop(src, liste2(IntToEnt(1), liste1(IntToEnt(2))), sym("rangs"));
  put_prop(src, IntToEnt(9), sym_cle());
  // The copy has its own properties and top-level lists, but names and nested lists are the same
  // values with one more hold.
  Objet* copie = copyobjet(src);
  EXPECT_EQ(AloToStr(copie), AloToStr(src));
  Alo* l_src = get_prop(src, sym("rangs"));
  Alo* l_copie = get_prop(copie, sym("rangs"));
  EXPECT_NE(l_src, l_copie);              // the list is copied one level
  EXPECT_EQ(cadr(l_src), cadr(l_copie));  // its nested list is shared
  EXPECT_EQ(get_prop(copie, sym_nom()), get_prop(src, sym_nom()));
  // Freeing the copy must only give back its hold on the nested list; the source list still prints
  // whole afterwards.
  liberer(copie);
  EXPECT_EQ(AloToStr(l_src), "(1 (2))");
  liberer(src);
  liberer(dst);
}

TEST_F(Objets, FreeingTheListOfACopyLeavesTheOriginal) {
  Alo* original = creer_objet();
  put_prop(original, liste2(liste2(IntToEnt(1), IntToEnt(2)), liste1(IntToEnt(3))), sym("poules"));
  Objet* copie = copyobjet(original);
  liberer_prop_liste(copie, sym("poules"));
  EXPECT_EQ(get_prop(copie, sym("poules")), nullptr);
  EXPECT_EQ(AloToStr(original), "{[poules ((1 2) (3))]}");
  Alo* l = get_prop(original, sym("poules"));
  // The sublist was held by both top-level lists, so its count was 2 until the copy's list was
  // freed.
  EXPECT_EQ(compte(car(l)), 1);  // the copy's hold was given back
  liberer(copie);

  int64_t avant = compteur(Genre::liste).liberes;
  liberer_prop_liste(original, sym("poules"));
  // Five cells: two in the outer list, two in (1 2) and one in (3). With no other holder left, the
  // sublists are freed too.
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 5);
  liberer_prop_liste(original, sym("absente"));
  put_prop(original, IntToEnt(1), sym("n"));
  liberer_prop_liste(original, sym("n"));  // not a list: kept
  EXPECT_EQ(get_prop(original, sym("n")), IntToEnt(1));
  liberer(original);
}

TEST_F(Objets, CopierLesProprietes) {
  Alo* src = creer_objet();
  put_prop(src, IntToEnt(1), sym("a"));
  put_prop(src, IntToEnt(2), sym("b"));
  Alo* dst = creer_objet();
  put_prop(dst, IntToEnt(9), sym("z"));
  put_prop(dst, IntToEnt(2), sym("b"));
  copier_les_proprietes(src, dst);
  // The destination ends with exactly the source's properties: z is removed, b keeps its place and
  // a is added after it.
  EXPECT_EQ(AloToStr(dst), "{[b 2] [a 1]}");

  // A symbol without an object is accepted as destination and gets one. As a source, the same kind
  // of symbol raises an error, checked below.
  Alo* s = sym("copie_destination_symbole");
  copier_les_proprietes(src, s);
  EXPECT_EQ(AloToStr(val_symbole(s)), "{[a 1] [b 2]}");
  setqq(s, nullptr);
  copier_les_proprietes(src, IntToEnt(3));  // not an object: nothing
  copier_les_proprietes(nullptr, dst);
  EXPECT_EQ(message_de([&] { copier_les_proprietes(sym("sans_objet_du_tout"), dst); }),
            "ERROR: copier_les_proprietes, l'objet est vide : sans_objet_du_tout");
  liberer(src);
  liberer(dst);
}

TEST_F(Objets, CopierChampsAffiches) {
  Alo* classe = sym("classe_de_test_affiches");
  // The class names the fields to copy; rang is not in this list and so does not reach the
  // destination.
  put_prop(classe, liste2(sym("nom"), sym("prenom")), sym("champs_affiches"));
  Alo* src = creer_objet();
  put_prop(src, classe, sym_classe());
  put_prop(src, StrToSym("dupont"), sym_nom());
  put_prop(src, StrToSym("jean"), sym("prenom"));
  put_prop(src, IntToEnt(3), sym("rang"));
  Alo* dst = creer_objet();
  copier_champs_affiches(src, dst);
  EXPECT_EQ(AloToStr(dst), "{[nom dupont] [prenom jean]}");
  copier_champs_affiches(src, sym("sans_objet_affiches"));
  liberer(src);
  liberer(dst);
  // The object created for the class symbol is held by that symbol, so clearing it is what frees
  // the object.
  setqq(classe, nullptr);
}

// Ignores the entity and answers 75 for cid and 11 for any other key, so the result shows that the
// rule was called and with which key.
Alo* cid_de_test(Alo* entite, Symbole* cle) {
  return cle == StrToSym("cid") ? IntToEnt(75) : IntToEnt(11);
}

// The path goes from tireur by club1 to club, then to its name. A single symbol works as a path of
// one step, and a nil value on the way gives nil instead of an error.
TEST_F(Objets, GgetPropLFollowsAPath) {
  Alo* ligue = creer_objet();
  put_prop(ligue, sym("ligue"), sym_classe());
  put_prop(ligue, IntToEnt(1), sym("cid"));
  put_prop(ligue, StrToChaine("IDF"), sym_nom());
  Alo* club = creer_objet();
  put_prop(club, ligue, sym("ligue1"));
  put_prop(club, StrToChaine("Paris"), sym_nom());
  Alo* tireur = creer_objet();
  put_prop(tireur, club, sym("club1"));

  Alo* chemin = liste2(sym("club1"), sym_nom());
  EXPECT_EQ(AloToStr(Gget_prop_l(tireur, chemin)), "Paris");
  liberer(chemin);
  EXPECT_EQ(Gget_prop_l(tireur, sym("club1")), club);
  Alo* vers_nil = liste2(sym("absente"), sym_nom());
  EXPECT_EQ(Gget_prop_l(tireur, vers_nil), nullptr);
  liberer(vers_nil);

  // cid and region are computed by the installed rule, nil until one is installed, but a
  // league reads its own property.
  EXPECT_EQ(Gget_prop_l(tireur, sym("cid")), nullptr);
  installer_calcul_code_ligue(cid_de_test);
  EXPECT_EQ(Gget_prop_l(tireur, sym("cid")), IntToEnt(75));
  EXPECT_EQ(Gget_prop_l(tireur, sym("region")), IntToEnt(11));
  // The class of this object is ligue, so its stored 1 is returned and not the 75 of the rule.
  EXPECT_EQ(Gget_prop_l(ligue, sym("cid")), IntToEnt(1));
  // The installed rule is shared by the whole program; left in place, it would change what later
  // tests read.
  installer_calcul_code_ligue(nullptr);
  // Frees the whole chain: club is held only by tireur, and ligue only by club.
  liberer(tireur);
}

TEST_F(Objets, DisplayTexts) {
  Alo* dupont = creer_objet();
  put_prop(dupont, StrToChaine("Dupont"), sym_nom());
  Alo* sans_nom = creer_objet();
  put_prop(sans_nom, IntToEnt(1), sym("x"));
  // The list holds dupont twice, directly and in its nested list, so freeing the list at the end
  // also frees dupont. sans_nom is not in it and is freed separately.
  Alo* l = liste4(dupont, nullptr, IntToEnt(3), liste1(dupont));

  EXPECT_EQ(AloToTexte(nullptr), "");
  EXPECT_EQ(AloToTexte(dupont), "Dupont");
  EXPECT_EQ(AloToTexte(sans_nom), "{[x 1]}");
  EXPECT_EQ(AloToTexte(l), "(Dupont () 3 (Dupont))");
  // Nil shows as "()" when taken as a list, but as an empty text through AloToTexte.
  EXPECT_EQ(ListeToTexte(nullptr), "()");
  EXPECT_EQ(ListeToStr(l), "( Dupont () 3 ( Dupont))");
  EXPECT_EQ(AloToStrOuZero(nullptr), "0");
  EXPECT_EQ(AloToStrOuZero(IntToEnt(4)), "4");
  EXPECT_EQ(get_prop_texte(dupont, sym_nom()), "Dupont");
  EXPECT_EQ(get_prop_texte_defaut(dupont, sym("absente"), "?"), "?");
  // A property that holds a text such as "Dupont" reads as 0 when asked for as an integer.
  EXPECT_EQ(get_prop_entier(dupont, sym_nom()), 0);
  put_prop(dupont, StrToChaine("\xE9l\xE8ve Ma"), sym("t"));
  // Accented Latin-1 letters change case too: byte E9 becomes C9 and E8 becomes C8.
  EXPECT_EQ(get_prop_majuscule(dupont, sym("t")), "\xC9L\xC8VE MA");
  EXPECT_EQ(get_prop_minuscule(dupont, sym("t")), "\xE9l\xE8ve ma");

  Alo* ab = StrToChaine("ab");
  Alo* d = nouveau_decimal(1.5);
  struct Cas {
    Alo* v;
    int largeur;
    std::string attendu;
  };
  // The width is a minimum: 123456 in 3 columns is not cut. Texts and named entities are padded on
  // the right; numbers, symbols and unnamed objects on the left, so the 7 characters of {[x 1]}
  // get two blanks in front for a width of 9.
  const std::vector<Cas> cas = {
      {IntToEnt(42), 5, "   42"}, {ab, 5, "ab   "},           {nullptr, 3, "   "},
      {dupont, 8, "Dupont  "},    {d, 6, "  1.50"},           {IntToEnt(123456), 3, "123456"},
      {sym("sym"), 5, "  sym"},   {sans_nom, 9, "  {[x 1]}"},
  };
  for (const Cas& c : cas) EXPECT_EQ(AloToTexteCadre(c.v, c.largeur), c.attendu);

  Alo* apostrophe = StrToChaine("l'arbitre");
  // Under "R" the text is put in quotes and its apostrophe is doubled.
  EXPECT_EQ(objet_texte_opt("R", apostrophe), "\"l''arbitre\"");
  liberer(apostrophe);
  liberer(ab);
  liberer(d);
  liberer(l);
  liberer(sans_nom);
}

}  // namespace
}  // namespace valdore
