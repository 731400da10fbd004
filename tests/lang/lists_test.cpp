// List cells, their holder counts and the list library.
#include "base/errors.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/random_source.h"
#include "support/raised_message.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valdore {
namespace {

// Checks the list library against small fixtures: lire turns a compact text into cells, the
// operation under test runs on them, and the result is compared as printed text and through its
// holder counts, which comptes_cellules reads and forme_normale predicts. A variable's own hold is
// not counted, so a list ends with liberer while its head has count 0, whereas a hold added with
// incr_compte is given back with dereferencer. Integers and symbols are compared by pointer, which
// relies on equal ones being the same cell. The tests also share running totals of freed cells,
// read as differences, and one common random source, seeded before it is drawn from.
class Listes : public TestValeurs {};

// Conses from the last value to the first, so each new cell goes in front of a finished rest and
// the list keeps the order of the vector. An empty vector gives nil.
Alo* entiers(std::vector<int> v) {
  Alo* l = nullptr;
  for (auto it = v.rbegin(); it != v.rend(); ++it) l = cons(IntToEnt(*it), l);
  return l;
}

// The list read from a compact text: integers, "_" for nil, other words as symbols and
// (...) for nested lists. Enough for the fixtures of these tests.
Alo* lire(const std::string& t, size_t& i);
// Recurses with lire over one shared cursor: i stands on "(" at entry and just past the matching
// ")" at return, so the caller goes on from there. The loop ends at ")" and nowhere else, so
// fixtures must be balanced.
Alo* lire_liste(const std::string& t, size_t& i) {
  std::vector<Alo*> elements;
  ++i;  // (
  while (true) {
    while (t[i] == ' ') ++i;
    if (t[i] == ')') {
      ++i;
      break;
    }
    elements.push_back(lire(t, i));
  }
  return TListToListe(elements);
}
Alo* lire(const std::string& t, size_t& i) {
  if (t[i] == '(') return lire_liste(t, i);
  // The word stops before a blank or a parenthesis, and i is left on that character, not past it.
  // In "(a b)" with i at 1, f is 2 and the word is "a"; after "b" the cursor stands on ")", which
  // lire_liste needs to see to close the list.
  size_t f = t.find_first_of(" ()", i);
  std::string mot = t.substr(i, f - i);
  i = f;
  if (mot == "_") return nullptr;
  // A first digit or "-" makes the whole word a number, so a symbol in a fixture must not begin
  // with either. The cast is needed because isdigit is undefined for negative char values.
  if (isdigit(static_cast<unsigned char>(mot[0])) || mot[0] == '-') return IntToEnt(std::stoi(mot));
  return StrToSym(mot);
}
Alo* lire(const std::string& t) {
  size_t i = 0;
  return lire(t, i);
}

// Counts of every cell of a list, in order.
std::vector<int> comptes_cellules(Alo* l) {
  std::vector<int> r;
  for (Alo* c = l; c; c = cdr(c)) r.push_back(compte(c));
  return r;
}

// The holder-count shape that a list held by a variable must have.
std::vector<int> forme_normale(size_t n) {
  // Each cell after the first is held once, by the cell before it, while the first is held by a
  // variable, which does not count: three cells give 0, 1, 1. The test on n keeps an empty vector
  // from being indexed.
  std::vector<int> r(n, 1);
  if (n) r[0] = 0;
  return r;
}

TEST_F(Listes, CellsAndArgumentChecks) {
  EXPECT_EQ(car(nullptr), nullptr);
  EXPECT_EQ(cdr(nullptr), nullptr);
  EXPECT_EQ(message_de([] { car(IntToEnt(3)); }), "ERROR: car, l'argument n'est pas une liste : 3");
  EXPECT_EQ(message_de([] { cons(nullptr, IntToEnt(3)); }),
            "ERROR: cons, l'argument n'est pas une liste : 3");
  EXPECT_EQ(message_de([] { rplacd(nullptr, nullptr); }),
            "ERROR: rplacd, l'argument est une liste vide : ()");
  EXPECT_EQ(message_de([] { rplaca(StrToSym("x"), nullptr); }),
            "ERROR: rplaca, l'argument n'est pas une liste : x");

  Alo* l = lire("(1 (2 3) 4)");
  EXPECT_EQ(car(l), IntToEnt(1));
  EXPECT_EQ(caar(cdr(l)), IntToEnt(2));
  EXPECT_EQ(AloToStr(cadr(l)), "(2 3)");
  EXPECT_EQ(caddr(l), IntToEnt(4));
  EXPECT_EQ(AloToStr(cddr(l)), "(4)");
  EXPECT_EQ(AloToStr(cdar(cdr(l))), "(3)");
  EXPECT_EQ(message_de([&] { rplacd(l, IntToEnt(5)); }),
            "ERROR: rplacd, l'argument n'est pas une liste : 5");
  EXPECT_TRUE(listep(nullptr));
  EXPECT_FALSE(consp(nullptr));
  EXPECT_TRUE(consp(l));
  EXPECT_FALSE(listep(IntToEnt(1)));
  // The number in the message is the position, from 0, of the first element that is not a list. In
  // (1 (2 3) 4) that is element 0; from the second cell on, (2 3) passes and 4 is element 1.
  EXPECT_EQ(message_de([&] { verif_liste_de_listes("ctx", l); }),
            "ERROR: ctx, le 0e suivant de la liste n'est pas une liste : 1");
  EXPECT_EQ(message_de([&] { verif_liste_de_listes("ctx", cdr(l)); }),
            "ERROR: ctx, le 1e suivant de la liste n'est pas une liste : 4");
  Alo* ll = lire("((1) () (2))");
  // A nil element passes as an empty list. The empty text means that nothing was raised.
  EXPECT_EQ(message_de([&] { verif_liste_de_listes("ctx", ll); }), "");
  liberer(ll);
  liberer(l);
}

TEST_F(Listes, CountsThroughConsRplacaRplacd) {
  Alo* a = nouveau_decimal(1);
  Alo* b = nouveau_decimal(2);
  Alo* l = liste3(a, b, nullptr);
  EXPECT_EQ(comptes_cellules(l), forme_normale(3));
  EXPECT_EQ(compte(a), 1);

  // The count of a goes from 1 to 2 here, so when rplaca gives back the list's hold it falls to 1
  // and a outlives its replacement; c goes from 0 to 1 at the same time.
  incr_compte(a);  // keep a alive past its replacement
  Alo* c = nouveau_decimal(3);
  EXPECT_EQ(rplaca(l, c), l);
  EXPECT_EQ(compte(a), 1);
  EXPECT_EQ(compte(c), 1);
  rplaca(l, c);  // storing the element already held is safe
  EXPECT_EQ(compte(c), 1);
  dereferencer(a);
  EXPECT_EQ(a, nullptr);

  rplaca_so(cdr(l), IntToEnt(9));  // no counting, b keeps its count
  EXPECT_EQ(compte(b), 1);
  // Puts b back before anything else touches the list. In between, b was out of its cell while its
  // count still said 1, and a counting operation on that cell would have given back the wrong
  // hold.
  rplaca_so(cdr(l), b);

  int64_t avant = compteur(Genre::liste).liberes;
  Alo* t = liste1(IntToEnt(7));
  rplacd(l, t);  // the old rest (2 cells) is freed with b
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 2);
  EXPECT_EQ(compte(t), 1);
  EXPECT_EQ(AloToStr(l), "(3.00 7)");
  liberer(l);
}

TEST_F(Listes, PrintedTextAndDisplayTexts) {
  Alo* l = lire("(1 _ (2 (3)) a)");
  EXPECT_EQ(AloToStr(l), "(1 () (2 (3)) a)");
  // With "N" a list is preceded by its holder count: 0 for the outer one, held by the variable,
  // and 1 for each nested one, held by a cell. The cells after a head show no count of their own.
  EXPECT_EQ(AloToStrOpt("N", l), "<0>(<32000>1 () <1>(<32000>2 <1>(<32000>3)) a)");
  EXPECT_EQ(AloToStr(nullptr), "()");
  // ListeToStr writes a blank before each element, hence the one after each opening parenthesis.
  // The variant below drops the outer pair only; nested lists keep theirs.
  EXPECT_EQ(ListeToStr(l), "( 1 () ( 2 ( 3)) a)");
  EXPECT_EQ(ListeToStrSansParentheses(l), " 1 () ( 2 ( 3)) a");
  EXPECT_EQ(ListeToStr(nullptr), "()");
  Alo* ab = lire("(a b)");
  EXPECT_EQ(ListeToStr(ab), "( a b)");
  liberer(ab);
  liberer(l);
  Alo* textes = liste2(StrToChaine("x y"), nullptr);
  EXPECT_EQ(AloToStrOpt("R", textes), "(\"x y\" ())");
  liberer(textes);
}

struct Fichier : Etranger {};

TEST_F(Listes, ForeignObjectInACell) {
  // These live on the stack, so the list must free no more than the wrappers that cons, add and
  // rplaca put around them.
  Fichier f, g;
  Alo* l = cons(&f, nullptr);
  l = add(l, &g);
  EXPECT_EQ(etranger_de<Fichier>(car(l)), &f);
  EXPECT_EQ(etranger_de<Fichier>(cadr(l)), &g);
  EXPECT_EQ(AloToStrOpt("R", l), "(() ())");
  EXPECT_EQ(memq(&g, l), cdr(l));
  // memq compares the wrapped objects and not the wrapper cells, which is why a wrapper that was
  // never in the list still finds the first cell.
  Alo* autre = ovni(&f);  // another wrapper of the same object is found by memq
  EXPECT_EQ(memq(autre, l), l);
  liberer(autre);
  l = del1q(l, &f);
  EXPECT_EQ(etranger_de<Fichier>(car(l)), &g);
  rplaca(l, &f);
  EXPECT_EQ(etranger_de<Fichier>(car(l)), &f);
  liberer(l);  // wrappers freed, objects untouched
}

TEST_F(Listes, Building) {
  struct Cas {
    std::string entree;
    std::function<Alo*(Alo*)> faire;
    bool consomme;  // the operation keeps or frees its input: not freed after
    std::string attendu;
  };
  // Rows worth keeping in mind: aplatir removes the nesting but keeps nil as an element,
  // TListToListeSansNil drops it, and firstn gives what there is when asked for more than the
  // length. Rows marked true hand their input over, so a new row with a wrong flag would free
  // cells twice or leave them behind.
  const std::vector<Cas> cas = {
      {"()",
       [](Alo*) {
         return liste9(IntToEnt(1), IntToEnt(2), IntToEnt(3), IntToEnt(4), IntToEnt(5), IntToEnt(6),
                       IntToEnt(7), IntToEnt(8), IntToEnt(9));
       },
       false, "(1 2 3 4 5 6 7 8 9)"},
      {"()", [](Alo* e) { return add(e, IntToEnt(1)); }, true, "(1)"},
      {"(1 2)", [](Alo* e) { return add(e, IntToEnt(3)); }, true, "(1 2 3)"},
      {"()",
       [](Alo*) {
         return TListToListe({IntToEnt(1), nullptr, IntToEnt(2)});
       },
       false, "(1 () 2)"},
      {"()",
       [](Alo*) {
         return TListToListeSansNil({IntToEnt(1), nullptr, IntToEnt(2)});
       },
       false, "(1 2)"},
      {"()", [](Alo*) { return StrToListeMots("  un  deux trois "); }, false, "(un deux trois)"},
      {"()", [](Alo*) { return StrToListeMots("   "); }, false, "()"},
      {"((1 (2 _)) 3 ())", aplatir, false, "(1 2 () 3 ())"},
      {"(1 2 3)", reverse, false, "(3 2 1)"},
      {"(1 2 3)", [](Alo* e) { return firstn(e, 2); }, false, "(1 2)"},
      {"(1 2 3)", [](Alo* e) { return firstn(e, 5); }, false, "(1 2 3)"},
      {"(1 2 3)", [](Alo* e) { return firstn(e, 0); }, false, "()"},
      {"((1 2 3) (4) ())", [](Alo* e) { return firstn_chaque(e, 2); }, false, "((1 2) (4) ())"},
      {"(1 (2 (3)))", copytree, false, "(1 (2 (3)))"},
      {"((1 2) () (3) (4 5))", concatener, true, "(1 2 3 4 5)"},
      {"(1)", [](Alo* e) { return nconc(e, lire("(2 3)")); }, true, "(1 2 3)"},
      {"()", [](Alo* e) { return nconc(e, lire("(2 3)")); }, true, "(2 3)"},
  };
  for (const Cas& c : cas) {
    Alo* e = lire(c.entree);
    Alo* r = c.faire(e);
    EXPECT_EQ(AloToStr(r), c.attendu);
    // Printed text alone would not show a cell that is still held by the input or has lost a hold;
    // comparing the counts does.
    EXPECT_EQ(comptes_cellules(r), forme_normale(longueur(r))) << c.attendu;
    liberer(r);
    if (!c.consomme) liberer(e);
  }
}

TEST_F(Listes, ConcatenerFreesTheOuterCells) {
  int64_t avant = compteur(Genre::liste).liberes;
  Alo* r = concatener(lire("((1) (2 3))"));
  // Just the two outer cells go. The three inner ones are relinked into the result; copying and
  // freeing them would have made the difference 5.
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 2);
  EXPECT_EQ(AloToStr(r), "(1 2 3)");
  liberer(r);
}

TEST_F(Listes, ElementChecks) {
  struct Cas {
    std::string l;
    bool atomes, entiers;
  };
  // The third row shows that symbols and nil pass as atoms although the list is not one of
  // integers. A nested list fails both checks.
  const Cas cas[] = {
      {"()", true, true},
      {"(1 2)", true, true},
      {"(1 a _)", true, false},
      {"(1 (2))", false, false},
  };
  for (const Cas& c : cas) {
    Alo* l = lire(c.l);
    EXPECT_EQ(liste_d_atomes(l), c.atomes) << c.l;
    EXPECT_EQ(liste_d_entiers(l), c.entiers) << c.l;
    liberer(l);
  }
  // A decimal does not count as an atom here, and the last check shows that an argument that is
  // not a list gives false instead of raising.
  Alo* d = liste1(nouveau_decimal(1));
  EXPECT_FALSE(liste_d_atomes(d));
  liberer(d);
  EXPECT_FALSE(liste_d_atomes(IntToEnt(1)));
}

TEST_F(Listes, CopiesAreIndependentCells) {
  Alo* l = lire("(1 (2 3))");
  Alo* copie = copylist(l);
  Alo* arbre = copytree(l);
  EXPECT_NE(copie, l);
  EXPECT_EQ(cadr(copie), cadr(l));  // one level only
  EXPECT_NE(cadr(arbre), cadr(l));  // every level
  // One hold comes from l and one from copie, which shares its elements. arbre has its own nested
  // cells and adds nothing, so freeing both copies brings the count back to 1.
  EXPECT_EQ(compte(cadr(l)), 2);
  liberer(copie);
  liberer(arbre);
  EXPECT_EQ(compte(cadr(l)), 1);
  liberer(l);
}

TEST_F(Listes, AppendSharesItsSecondList) {
  Alo* a = lire("(1 2)");
  Alo* b = lire("(3 4)");
  EXPECT_EQ(append(a, nullptr), a);  // a itself: changing the result changes a
  EXPECT_EQ(append(nullptr, b), b);
  // The two cells of a are copied and the second copy points at b itself, so b now has one counted
  // hold, from r. append_copie below copies both lists and leaves that count alone.
  Alo* r = append(a, b);
  EXPECT_EQ(AloToStr(r), "(1 2 3 4)");
  EXPECT_NE(r, a);
  EXPECT_EQ(cddr(r), b);
  EXPECT_EQ(compte(b), 1);
  Alo* rc = append_copie(a, b);
  EXPECT_NE(cddr(rc), b);
  EXPECT_EQ(AloToStr(rc), "(1 2 3 4)");
  liberer(rc);
  // Raises b to 2, so that freeing r gives back one hold and stops there. Without it the only
  // counted hold would go and b would be freed along with r.
  incr_compte(b);  // our variable holds b as well
  liberer(r);
  EXPECT_EQ(compte(b), 1);
  EXPECT_EQ(AloToStr(b), "(3 4)");
  dereferencer(b);
  liberer(a);
}

TEST_F(Listes, NreverseKeepsCountsTrue) {
  Alo* l = lire("(1 2 3 4)");
  l = nreverse(l);
  EXPECT_EQ(AloToStr(l), "(4 3 2 1)");
  // The ends change roles: the old first cell goes from 0 to 1 because a cell now holds it, and
  // the old last one from 1 to 0 because the variable does.
  EXPECT_EQ(comptes_cellules(l), forme_normale(4));
  EXPECT_EQ(nreverse(nullptr), nullptr);
  liberer(l);
}

TEST_F(Listes, AccessByPosition) {
  Alo* l = lire("(a _ 3 b _)");
  EXPECT_EQ(longueur(l), 5);
  EXPECT_EQ(longueur(nullptr), 0);
  EXPECT_EQ(nthcdr(l, 0), l);
  // Positions start at 0. A negative one, or one equal to the length, gives nil and no error.
  EXPECT_EQ(nthcdr(l, -1), nullptr);
  EXPECT_EQ(nthcdr(l, 5), nullptr);
  EXPECT_EQ(nieme(l, 2), IntToEnt(3));
  EXPECT_EQ(nieme2(l, 9), nullptr);
  EXPECT_EQ(nieme_entier(l, 2), 3);
  EXPECT_EQ(nieme_texte(l, 3), "b");
  EXPECT_EQ(nieme_texte_defaut(l, 1, "vide"), "vide");
  // nil here is the real last element, not a sign of an empty list. The _non_nil variants skip it
  // and find b at position 3; with nothing but nils the index is -1.
  EXPECT_EQ(dernier(l), nullptr);
  EXPECT_EQ(avant_dernier(l), StrToSym("b"));
  Alo* un = lire("(1)");
  EXPECT_EQ(avant_dernier(un), nullptr);
  EXPECT_EQ(dernier(un), IntToEnt(1));
  liberer(un);
  EXPECT_EQ(dernier_non_nil(l), StrToSym("b"));
  EXPECT_EQ(indice_dernier_non_nil(l), 3);
  Alo* nils = lire("(_ _)");
  EXPECT_EQ(indice_dernier_non_nil(nils), -1);
  liberer(nils);
  EXPECT_EQ(nombre_non_nil(l), 3);
  liberer(l);
}

TEST_F(Listes, SetNiemeAndMettreNieme) {
  struct Cas {
    std::string depart;
    bool mettre;
    int n;
    int valeur;  // 0 = nil
    std::string attendu;
  };
  // The two setters differ when nil goes past the end: set_nieme lengthens the list, mettre_nieme
  // leaves it. For position 5 of (1 2) and the value 4, positions 2 to 4 are filled with nil and 4
  // is stored after them. An empty list grows too, so both must be able to change the caller's
  // variable. A negative position changes nothing.
  const Cas cas[] = {
      {"(1 2)", true, 5, 0, "(1 2)"},  // nil past the end does not lengthen
      {"(1 2)", true, 5, 4, "(1 2 () () () 4)"},
      {"(1 2)", false, 5, 0, "(1 2 () () () ())"},
      {"(1 2)", true, 1, 0, "(1 ())"},
      {"(1 2)", false, -1, 7, "(1 2)"},
      {"()", false, 0, 7, "(7)"},
      {"()", false, 2, 7, "(() () 7)"},
      {"()", true, 2, 0, "()"},
  };
  for (const Cas& c : cas) {
    Alo* l = lire(c.depart);
    Alo* v = c.valeur ? IntToEnt(c.valeur) : nullptr;
    if (c.mettre)
      mettre_nieme(l, c.n, v);
    else
      set_nieme(l, c.n, v);
    EXPECT_EQ(AloToStr(l), c.attendu) << c.depart << " at " << c.n;
    EXPECT_EQ(comptes_cellules(l), forme_normale(longueur(l)));
    liberer(l);
  }
  Alo* vide = nullptr;
  // Unlike set_nieme, the _so form leaves an empty variable empty.
  set_nieme_so(vide, 0, IntToEnt(1));
  EXPECT_EQ(vide, nullptr);
  Alo* l = lire("(1)");
  Alo* d = nouveau_decimal(1);
  set_nieme_so(l, 2, d);
  EXPECT_EQ(compte(d), 0);  // not counted
  // Takes d out again before both are freed: its count is still 0, so the list has no hold on it
  // to give back.
  mettre_nieme_so(l, 2, nullptr);
  EXPECT_EQ(AloToStr(l), "(1 () ())");
  liberer(d);
  liberer(l);
}

TEST_F(Listes, ColumnHelpers) {
  Alo* l = lire("(1 _ a)");
  incr_nieme(l, 0, 5);
  // nil counts as 0, so adding 2 gives 2. Position 4 below lies past the end of three elements:
  // position 3 is filled with nil and 3 is stored after it.
  incr_nieme(l, 1, 2);
  incr_nieme(l, 2, 1);  // a symbol is left unchanged
  incr_nieme(l, 4, 3);
  EXPECT_EQ(AloToStr(l), "(6 2 a () 3)");
  liberer(l);

  Alo* ll = lire("((1 2) (3) ())");
  rplaca_chaque(ll, StrToSym("x"));
  EXPECT_EQ(AloToStr(ll), "((x 2) (x) ())");
  liberer(ll);

  Alo* grille = lire("((1 2 3) (4) ())");
  // Copies column 0 to column 2 in each row. (4) is lengthened to (4 () 4), while the empty row
  // stays empty, having only nil to copy.
  copier_colonne(grille, 0, 2);
  EXPECT_EQ(AloToStr(grille), "((1 2 1) (4 () 4) ())");
  liberer(grille);

  struct Cas {
    std::string depart;
    bool decaler;
    int i, j;
    std::string attendu;
  };
  // decaler_gauche drops the element at i, moves those up to j one place left and puts nil at j:
  // with 1 and 3, (1 2 3 4 5) loses 2, and 5 stays where it is. tasser moves the non-nil elements
  // of i to j to the front of that range in their order, nils after them; the 4 at position 6 lies
  // outside 0 to 5 and does not move. A j past the end stops at the last element, and a j below i
  // changes nothing.
  const Cas cas[] = {
      {"(1 2 3 4 5)", true, 1, 3, "(1 3 4 () 5)"},
      {"(1 2 3)", true, 1, 9, "(1 3 ())"},
      {"(1 2 3)", true, 2, 1, "(1 2 3)"},
      {"(1 2 3)", true, 0, 0, "(() 2 3)"},
      {"(_ 1 _ 2 3 _ 4)", false, 0, 5, "(1 2 3 () () () 4)"},
      {"(1 _ 2)", false, 1, 1, "(1 () 2)"},
      {"(_ _ 2)", false, 0, 9, "(2 () ())"},
  };
  for (const Cas& c : cas) {
    Alo* x = lire(c.depart);
    if (c.decaler)
      decaler_gauche(x, c.i, c.j);
    else
      tasser(x, c.i, c.j);
    EXPECT_EQ(AloToStr(x), c.attendu) << c.depart;
    liberer(x);
  }
  // The element dropped by decaler_gauche is not freed: its hold is given back.
  Alo* d = nouveau_decimal(1);
  Alo* x = liste2(d, IntToEnt(2));
  decaler_gauche(x, 0, 1);
  EXPECT_EQ(compte(d), 0);
  liberer(d);
  liberer(x);
}

TEST_F(Listes, TronquerAndCouper) {
  int64_t avant = compteur(Genre::liste).liberes;
  Alo* l = lire("(1 2 3 4)");
  EXPECT_EQ(tronquer(l, 2), l);
  EXPECT_EQ(AloToStr(l), "(1 2)");
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 2);
  EXPECT_EQ(tronquer(l, 9), l);
  // Cutting at 0 frees the two cells that were left, which brings the total to 4. l now points at
  // freed cells and must not be used or freed.
  EXPECT_EQ(tronquer(l, 0), nullptr);
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 4);

  Alo* m = lire("(1 2 3 4)");
  Alo* queue = nullptr;
  EXPECT_EQ(couper(m, 3, queue), m);
  EXPECT_EQ(AloToStr(m), "(1 2 3)");
  EXPECT_EQ(AloToStr(queue), "(4)");
  EXPECT_EQ(compte(queue), 1);  // handed over with one counted hold
  dereferencer(queue);
  // Cutting at 0 hands over the whole list: nothing remains to return, and queue is the old m with
  // one counted hold. Releasing queue therefore frees it, and m must not be freed as well.
  EXPECT_EQ(couper(m, 0, queue), nullptr);
  EXPECT_EQ(queue, m);
  EXPECT_EQ(compte(m), 1);
  dereferencer(queue);
}

TEST_F(Listes, Search) {
  Alo* texte = StrToChaine("Abc");
  Alo* l = liste4(IntToEnt(1), texte, lire("(k v)"), nullptr);
  Alo* cle = StrToChaine("abc");
  EXPECT_EQ(memq(texte, l), cdr(l));
  EXPECT_EQ(memq(cle, l), nullptr);
  // member finds "Abc" from "abc", where memq above wants the very same element.
  EXPECT_EQ(member(cle, l), cdr(l));  // loose equality
  EXPECT_EQ(memq(nullptr, l), nthcdr(l, 3));
  EXPECT_TRUE(member_entier(1, l));
  EXPECT_FALSE(member_entier(2, l));
  EXPECT_EQ(position(cle, l), 1);
  EXPECT_EQ(position(IntToEnt(5), l), -1);
  // assoc returns the whole sublist (k v), passing over the elements that are not lists. v is not
  // found because only the first element of a sublist is its key.
  EXPECT_EQ(assoc(StrToSym("k"), l), nieme(l, 2));
  EXPECT_EQ(assoc(StrToSym("v"), l), nullptr);
  EXPECT_TRUE(appartient_ou_egal(texte, l));
  EXPECT_TRUE(appartient_ou_egal(IntToEnt(3), IntToEnt(3)));
  EXPECT_FALSE(appartient_ou_egal(IntToEnt(3), IntToEnt(4)));
  EXPECT_TRUE(apparait_dans(StrToSym("v"), l));
  EXPECT_TRUE(apparait_dans(l, l));
  EXPECT_FALSE(apparait_dans(StrToSym("w"), l));
  Alo* sous = liste2(texte, IntToEnt(1));
  // The first argument is the container: each element of sous is in l, whereas l also has (k v)
  // and nil, which sous lacks.
  EXPECT_TRUE(inclus(l, sous));
  EXPECT_FALSE(inclus(sous, l));
  liberer(sous);
  liberer(cle);
  liberer(l);
}

TEST_F(Listes, RemovingAndInserting) {
  struct Cas {
    std::string depart;
    std::function<Alo*(Alo*)> faire;
    std::string attendu;
  };
  // Each operation takes its input over, and the caller must go on with the returned list, since
  // the first cell may change. Past the end, del_nth changes nothing and ins_nth appends. del1q
  // removes the first match only: (1 2 1) becomes (2 1). adjoin adds in front and ignores nil;
  // ajouter_si_absent adds at the end.
  const std::vector<Cas> cas = {
      {"(1 2 3)", [](Alo* l) { return del_nth(l, 0); }, "(2 3)"},
      {"(1 2 3)", [](Alo* l) { return del_nth(l, 1); }, "(1 3)"},
      {"(1 2 3)", [](Alo* l) { return del_nth(l, 2); }, "(1 2)"},
      {"(1 2 3)", [](Alo* l) { return del_nth(l, 3); }, "(1 2 3)"},
      {"(1)", [](Alo* l) { return del_nth(l, 0); }, "()"},
      {"(1 2 1)", [](Alo* l) { return del1q(l, IntToEnt(1)); }, "(2 1)"},
      {"(1 2 3)", [](Alo* l) { return del1q(l, IntToEnt(9)); }, "(1 2 3)"},
      {"(a b)", [](Alo* l) { return del1q_eq(l, StrToSym("b")); }, "(a)"},
      {"(1 2)", [](Alo* l) { return ins_nth(l, 0, IntToEnt(0)); }, "(0 1 2)"},
      {"(1 2)", [](Alo* l) { return ins_nth(l, 1, IntToEnt(9)); }, "(1 9 2)"},
      {"(1 2)", [](Alo* l) { return ins_nth(l, 7, IntToEnt(9)); }, "(1 2 9)"},
      {"()", [](Alo* l) { return ins_nth(l, 3, IntToEnt(9)); }, "(9)"},
      {"(1 2)", [](Alo* l) { return adjoin(IntToEnt(2), l); }, "(1 2)"},
      {"(1 2)", [](Alo* l) { return adjoin(IntToEnt(3), l); }, "(3 1 2)"},
      {"(1 2)", [](Alo* l) { return adjoin(nullptr, l); }, "(1 2)"},
      {"(1 2)", [](Alo* l) { return ajouter_si_absent(l, IntToEnt(3)); }, "(1 2 3)"},
      {"(1 2)", [](Alo* l) { return ajouter_si_absent(l, IntToEnt(1)); }, "(1 2)"},
      {"(1)",
       [](Alo* l) {
         Alo* arbre = lire("((2 (1 3)) _ 2 4)");
         // The tree is walked in depth and its nils are skipped: 2 is added, 1 is already there,
         // then 3 is added, the second 2 is ignored and 4 comes last.
         Alo* r = union_arbre(arbre, l);
         liberer(arbre);
         return r;
       },
       "(1 2 3 4)"},
      {"(1 2 3 4)",
       [](Alo* l) {
         // filtrer returns new cells and leaves its input alone, so this row frees the input
         // itself to behave like the others.
         Alo* r = filtrer([](Alo*, Alo* e) { return EntToInt(e) % 2 == 0; }, nullptr, l);
         liberer(l);
         return r;
       },
       "(2 4)"},
  };
  for (const Cas& c : cas) {
    Alo* l = c.faire(lire(c.depart));
    EXPECT_EQ(AloToStr(l), c.attendu) << c.depart;
    EXPECT_EQ(comptes_cellules(l), forme_normale(longueur(l))) << c.depart;
    liberer(l);
  }
  EXPECT_EQ(message_de([] { del_nth(IntToEnt(1), 0); }),
            "ERROR: del_nth, l'argument n'est pas une liste : 1");
  EXPECT_EQ(message_de([] { ins_nth(StrToSym("a"), 0, nullptr); }),
            "ERROR: ins_nth, l'argument n'est pas une liste : a");
}

TEST_F(Listes, UnlinkingACellHeldElsewhereLeavesItIntact) {
  Alo* l = lire("(1 2 3)");
  Alo* milieu = cdr(l);
  incr_compte(milieu);  // held by another holder as well
  // The first cell gives back its hold on the middle one and takes a hold on the cell of 3. The
  // middle cell survives through the extra hold and must keep its own link to 3, which is why that
  // cell then has two holders.
  l = del_nth(l, 1);
  EXPECT_EQ(AloToStr(l), "(1 3)");
  EXPECT_EQ(AloToStr(milieu), "(2 3)");  // the other holder still sees its list
  EXPECT_EQ(compte(cdr(l)), 2);          // the cell of 3: held by 1 and by 2
  dereferencer(milieu);
  EXPECT_EQ(compte(cdr(l)), 1);
  liberer(l);
}

TEST_F(Listes, MergeSortExactOrderOfEqualElements) {
  struct Cas {
    std::function<Alo*(Alo*)> trier;
    std::string depart, attendu;
  };
  // The merge is not stable, and the rows fix its exact order for ties: (1 a) (1 b) comes out
  // swapped, yet in the row of four the two 1s swap while (2 a) stays before (2 c). nil sorts
  // last, as does a sublist too short to have the position compared. trier_couples settles equal
  // first elements by the second.
  const std::vector<Cas> cas = {
      {trier_inf, "(3 1 2)", "(1 2 3)"},
      {trier_inf, "(5 _ 2 _ 1)", "(1 2 5 () ())"},
      {trier_inf, "(1)", "(1)"},
      {trier_inf, "()", "()"},
      {trier_par_car, "((1 a) (1 b))", "((1 b) (1 a))"},
      {trier_par_car, "((1 a) (1 b) (1 c))", "((1 c) (1 b) (1 a))"},
      {trier_par_car, "((2 a) (1 b) (2 c) (1 d))", "((1 d) (1 b) (2 a) (2 c))"},
      {trier_par_car, "((1 a) (1 b) (1 c) (1 d) (1 e) (1 f) (1 g))",
       "((1 g) (1 f) (1 e) (1 d) (1 c) (1 b) (1 a))"},
      {trier_couples, "((2 b) (1 z) (2 a) (1 y))", "((1 y) (1 z) (2 a) (2 b))"},
      {[](Alo* l) { return trier_par_nieme(l, 1); }, "((a 3) (b 1) (c 2) (d))",
       "((b 1) (c 2) (a 3) (d))"},
  };
  for (const Cas& c : cas) {
    Alo* l = c.trier(lire(c.depart));
    EXPECT_EQ(AloToStr(l), c.attendu) << c.depart;
    EXPECT_EQ(comptes_cellules(l), forme_normale(longueur(l)));
    liberer(l);
  }
  // Objects never come before one another: the list comes out reversed.
  Alo* o1 = creer_objet();
  Alo* o2 = creer_objet();
  Alo* o3 = creer_objet();
  Alo* objets = liste3(o1, o2, o3);
  objets = trier_inf(objets);
  EXPECT_EQ(car(objets), o3);
  EXPECT_EQ(cadr(objets), o2);
  EXPECT_EQ(caddr(objets), o1);
  liberer(objets);
}

TEST_F(Listes, SortComparatorWithParameter) {
  // A descending order chosen by the parameter.
  Comparaison selon = [](Alo* p, Alo* a, Alo* b) { return AloToBool(p) ? inf(b, a) : inf(a, b); };
  // The parameter reaches each comparison as its first argument; true swaps the operands and so
  // reverses the order. The sorted list is then sorted again with false, without a copy, because
  // trier takes it over.
  Alo* l = trier(selon, sym_vrai(), lire("(2 3 1)"));
  EXPECT_EQ(AloToStr(l), "(3 2 1)");
  l = trier(selon, sym_faux(), l);
  EXPECT_EQ(AloToStr(l), "(1 2 3)");
  liberer(l);
}

TEST_F(Listes, FailedSortKeepsEveryCellUnderTheSameVariable) {
  Alo* texte = StrToChaine("x");
  Alo* l = liste4(IntToEnt(3), IntToEnt(1), texte, IntToEnt(2));
  // An exception returns no new list, so the caller has only l to reach the cells. A failed sort
  // must therefore leave the same cell in front with the rest linked behind it, though their order
  // may have changed.
  Alo* tete = l;
  std::string m;
  try {
    trier_inf(l);
  } catch (const erreur_gene& e) {
    m = e.message();
  }
  EXPECT_NE(m.find("inf : recu deux types"), std::string::npos);
  EXPECT_EQ(l, tete);  // the variable still holds the whole list
  EXPECT_EQ(longueur(l), 4);
  EXPECT_EQ(comptes_cellules(l), forme_normale(4));
  EXPECT_TRUE(memq(texte, l));
  EXPECT_TRUE(memq(IntToEnt(1), l));
  EXPECT_TRUE(memq(IntToEnt(2), l));
  EXPECT_TRUE(memq(IntToEnt(3), l));
  liberer(l);
  EXPECT_EQ(message_de([] { trier_inf(IntToEnt(1)); }),
            "ERROR: trier, l'argument n'est pas une liste : 1");
}

bool avant_par_car(Alo*, Alo* a, Alo* b) { return inf(car(a), car(b)); }

// trier over the elements held beside their positions gives exactly the order of the merge
// over positions (trier_par_positions), ties and comparisons that are not strict included,
// and keeps a failing comparison's rules: every cell kept, the old first cell in front.
TEST_F(Listes, SortOfElementsKeepsTheMergeOrderOfPositions) {
  SourceHasard& hasard = SourceHasard::commune();
  // A fixed seed draws the same keys on each run, so a failing size can be reproduced.
  hasard.semer(7);
  const std::vector<Comparaison> comparaisons = {
      [](Alo*, Alo* a, Alo* b) { return inf(car(a), car(b)); },
      // Not strict: true between equal keys.
      [](Alo*, Alo* a, Alo* b) { return !inf(car(b), car(a)); },
      [](Alo* p, Alo* a, Alo* b) {
        // Keys are compared by their remainder: with the parameter 5, keys 2 and 7 are a tie
        // though they differ, so this comparison gives ties between elements that print
        // differently.
        return EntToInt(car(a)) % EntToInt(p) < EntToInt(car(b)) % EntToInt(p);
      },
  };
  for (size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 13, 31, 64, 100, 1000}) {
    for (const Comparaison& comparer : comparaisons) {
      std::vector<Alo*> elements;
      // The second member is the element's position. It makes elements with equal keys differ in
      // the printed text, so a tie settled the other way shows up.
      for (size_t i = 0; i < n; ++i)
        elements.push_back(liste2(IntToEnt(static_cast<int32_t>(hasard.entier(12))),
                                  IntToEnt(static_cast<int32_t>(i))));
      Alo* parametre = IntToEnt(5);
      Alo* attendu = nullptr;
      for (auto it = elements.rbegin(); it != elements.rend(); ++it) attendu = cons(*it, attendu);
      // The copy has its own cells but shares the elements, so both sorts start from the same
      // order and neither disturbs the other's links.
      Alo* l = copylist(attendu);
      attendu = trier_par_positions(attendu, [&](uint32_t a, uint32_t b) {
        // a and b are positions in the original order, so the elements are looked up in the
        // vector, which the sort does not rearrange.
        return comparer(parametre, elements[a], elements[b]);
      });
      l = trier(comparer, parametre, l);
      ASSERT_EQ(AloToStr(l), AloToStr(attendu)) << n;
      EXPECT_EQ(comptes_cellules(l), forme_normale(longueur(l)));
      // Frees the cells of l and its holds on the elements, which attendu still holds; the next
      // line then frees them together with the last cells.
      liberer_cellules(l);
      liberer(attendu);
    }
  }
  // A comparison that raises at its fifth call.
  Alo* l = lire("(5 3 8 1 9 2 7)");
  Alo* tete = l;
  // Static so that the lambda given to trier can count without capturing anything. It is set to 0
  // separately because a static would keep its value if the test ran twice in one process.
  static int appels;
  appels = 0;
  const std::string m = message_de([&] {
    trier(
        [](Alo*, Alo* a, Alo* b) {
          if (++appels == 5) erreur("comparaison impossible");
          return inf(a, b);
        },
        nullptr, l);
  });
  EXPECT_NE(m.find("comparaison impossible"), std::string::npos);
  EXPECT_EQ(appels, 5);  // no comparison after the failure
  EXPECT_EQ(l, tete);
  EXPECT_EQ(longueur(l), 7);
  EXPECT_EQ(comptes_cellules(l), forme_normale(7));
  for (int v : {1, 2, 3, 5, 7, 8, 9}) EXPECT_TRUE(memq(IntToEnt(v), l)) << v;
  liberer(l);
}

TEST_F(Listes, InsereTrie) {
  struct Cas {
    std::string depart;
    int k;
    std::string valeur, attendu;
  };
  // k is the first position the value may take: (0 x) sorts before everything, but with k at 1 it
  // goes in right after (1 a). With k past the end it is appended.
  const Cas cas[] = {
      {"((1 a) (3 b) (5 c))", 0, "(0 x)", "((0 x) (1 a) (3 b) (5 c))"},
      {"((1 a) (3 b) (5 c))", 0, "(4 x)", "((1 a) (3 b) (4 x) (5 c))"},
      {"((1 a) (3 b) (5 c))", 0, "(3 x)", "((1 a) (3 b) (3 x) (5 c))"},  // after its equals
      {"((1 a) (3 b) (5 c))", 0, "(9 x)", "((1 a) (3 b) (5 c) (9 x))"},
      {"((1 a) (3 b) (5 c))", 1, "(0 x)", "((1 a) (0 x) (3 b) (5 c))"},  // never before k
      {"((1 a) (3 b) (5 c))", 2, "(0 x)", "((1 a) (3 b) (0 x) (5 c))"},
      {"((1 a) (3 b))", 5, "(0 x)", "((1 a) (3 b) (0 x))"},
      {"((1 a))", 0, "(1 x)", "((1 a) (1 x))"},
  };
  for (const Cas& c : cas) {
    Alo* l = lire(c.depart);
    Alo* tete = l;
    Alo* v = lire(c.valeur);
    // Holds even in the first row, where (0 x) becomes the first element: the new value must end
    // up in the existing head cell and the old first element in another, so a caller's pointer to
    // the list stays valid. An empty list has no such cell and is refused below.
    EXPECT_EQ(insere_trie(avant_par_car, c.k, nullptr, l, v), tete);  // first cell stays
    EXPECT_EQ(AloToStr(l), c.attendu) << c.valeur << " k=" << c.k;
    EXPECT_EQ(comptes_cellules(l), forme_normale(longueur(l)));
    liberer(l);
  }
  EXPECT_EQ(message_de([] { insere_trie(avant_par_car, 0, nullptr, nullptr, nullptr); }),
            "ERROR: insere_trie, l'argument est une liste vide : ()");
}

TEST_F(Listes, ShuffleIsAUniformPermutation) {
  Alo* un = lire("(7)");
  EXPECT_EQ(AloToStr(liste_hasard(un)), "(7)");
  liberer(un);
  EXPECT_EQ(liste_hasard(nullptr), nullptr);

  // With a fixed seed the counts, and so the verdict on the tolerances below, are the same on each
  // run.
  SourceHasard::commune().semer(12345);
  Alo* l = lire("(1 2 3)");
  std::map<std::string, int> vus;
  const int tirages = 60000;
  // The shuffle works on the list itself, so each draw starts from the order the last one left.
  // The 60000 draws over 6 orders give about 10000 each, and 5% allows 500 either way.
  for (int i = 0; i < tirages; ++i) vus[AloToStr(liste_hasard(l))]++;
  ASSERT_EQ(vus.size(), 6u);  // every order drawn, no element lost or doubled
  for (const auto& [ordre, n] : vus) {
    EXPECT_NEAR(n, tirages / 6, tirages / 6 * 0.05) << ordre;
  }
  EXPECT_EQ(comptes_cellules(l), forme_normale(3));
  liberer(l);

  // Each element lands in each place equally often in a longer list.
  Alo* m = entiers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  std::vector<std::vector<int>> places(10, std::vector<int>(10, 0));
  for (int i = 0; i < 20000; ++i) {
    liste_hasard(m);
    // The values are 0 to 9, so the element found at place p serves as the row index. 20000
    // shuffles over 10 places give about 2000 for each pair, with 200 allowed.
    for (int p = 0; p < 10; ++p) places[EntToInt(nieme(m, p))][p]++;
  }
  for (int e = 0; e < 10; ++e)
    for (int p = 0; p < 10; ++p) EXPECT_NEAR(places[e][p], 2000, 200) << e << " at " << p;
  liberer(m);
}

TEST_F(Listes, LiberCellulesLeavesElementsAndSharedCells) {
  // The elements survive, with the freed cells' holds given back.
  Alo* d = nouveau_decimal(1);
  incr_compte(d);  // held elsewhere
  Alo* l = liste2(d, lire("(1 2)"));
  EXPECT_EQ(compte(d), 2);
  Alo* interne = cadr(l);
  incr_compte(interne);
  // Gives back the list's holds, so d and interne each fall from 2 to 1, and sets the variable to
  // nil. The extra holds taken above are what the two dereferencer calls release.
  liberer_cellules(l);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(compte(d), 1);
  EXPECT_EQ(compte(interne), 1);
  EXPECT_EQ(AloToStr(interne), "(1 2)");
  dereferencer(d);
  dereferencer(interne);

  // A tail shared by append is held by two lists: freeing the appended list's cells stops
  // there and the tail stays whole for its other holder.
  Alo* o = creer_objet();
  Alo* cle = StrToSym("liste_partagee");
  put_prop(o, lire("(3 4)"), cle);
  Alo* b = get_prop(o, cle);
  Alo* a = lire("(1 2)");
  // b is held by the object's property and now also by the second cell of r. Freeing the cells of
  // r takes away that one hold and goes no further.
  Alo* r = append(a, b);
  EXPECT_EQ(compte(b), 2);
  liberer_cellules(r);
  EXPECT_EQ(compte(b), 1);
  EXPECT_EQ(AloToStr(get_prop(o, cle)), "(3 4)");
  liberer(a);
  liberer(o);

  // Nested lists: freed with _rec, unless held elsewhere.
  Alo* partage = lire("(5 6)");
  incr_compte(partage);
  Alo* n = liste3(lire("(1 (2))"), partage, IntToEnt(3));
  int64_t avant = compteur(Genre::liste).liberes;
  liberer_cellules_rec(n);
  EXPECT_EQ(compteur(Genre::liste).liberes - avant, 6);  // 3 + 2 + 1 cells, not the shared 2
  EXPECT_EQ(compte(partage), 1);
  EXPECT_EQ(AloToStr(partage), "(5 6)");
  dereferencer(partage);

  // A permanent cell stops the walk.
  Alo* p = lire("(1 2)");
  Alo* q = cons(IntToEnt(0), p);
  // Replaces the count of 1 that q gave p. The walk from q frees the cell of 0 and stops at p; the
  // count is then set to 0 by hand, because q is gone and p is an ordinary list held by a variable
  // again.
  fixer_compte(p, COMPTE_PERMANENT);
  liberer_cellules(q);
  EXPECT_EQ(AloToStr(p), "(1 2)");
  fixer_compte(p, 0);
  liberer(p);
}

TEST_F(Listes, NombreNommes) {
  Alo* o = creer_objet();
  put_prop(o, StrToSym("dupont"), sym_nom());
  Alo* sans_nom = creer_objet();
  Alo* l = liste4(o, sans_nom, nullptr, o);
  // Counts places in the list and not distinct objects: o stands there twice and counts twice,
  // while the object without a name and the nil add nothing.
  EXPECT_EQ(nombre_nommes(l), 2);
  Alo* mauvais = liste1(IntToEnt(3));
  EXPECT_EQ(message_de([&] { nombre_nommes(mauvais); }),
            "ERROR: get_prop sur une chose qui n'est pas un objet : 3");
  liberer(mauvais);
  liberer(l);
}

}  // namespace
}  // namespace valdore
