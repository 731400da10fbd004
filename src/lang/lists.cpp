/*
 * Implements linked lists of reference-counted values: building, access by position, search,
 * insertion, removal, sorting, freeing and display. A cell holds one count on its element and one
 * on its next cell, while a list held by a plain variable is not counted, so a freshly built list
 * has a first cell at count 0. Building functions share elements rather than copy them.
 * Destructive ones relink cells in place and move the counts along, and since the first cell may
 * change, the caller must store their result. Functions that go through verif_liste raise an error
 * on a non-list; those that go through cellule treat it as empty.
 */
#include "lang/lists.h"

#include "base/texts.h"
#include "lang/objects.h"
#include "platform/random_source.h"

#include <exception>
#include <vector>

namespace valdore {

namespace {

// nil and a value of another kind both give nullptr, so a loop started from here simply does not
// run for either.
inline Liste* cellule(Alo* v) {
  return v && v->genre() == Genre::liste ? static_cast<Liste*>(v) : nullptr;
}
inline const Liste* cellule(const Alo* v) {
  return v && v->genre() == Genre::liste ? static_cast<const Liste*>(v) : nullptr;
}

// Dereference through a temporary variable (fields are typed, dereferencer takes Alo*&).
inline void rendre(Alo* v) { dereferencer(v); }

// Builds a new list from the front, keeping a pointer to its last cell.
struct Constructeur {
  Alo* tete = nullptr;
  Liste* queue = nullptr;
  // The first cell stays at count 0 because only the caller's variable will hold it; each later
  // cell gets its one count from the cell before it.
  void ajouter(Alo* element) {
    Liste* c = new Liste();
    c->element = element;
    incr_compte(element);
    if (queue) {
      queue->suivant = c;
      incr_compte(c);
    } else {
      tete = c;
    }
    queue = c;
  }
};

Liste* derniere_cellule(Liste* c) {
  while (c && c->suivant) c = c->suivant;
  return c;
}

// Unlinks cell c (whose previous cell is prec, nullptr for the first one) from the list l;
// result the new first cell. The hold of c on its next cell goes to the previous cell (or to
// the caller's variable); c is then freed with its element when nothing else holds it, and
// left intact, still linked to its next cell, when something else does.
Alo* detacher(Alo* l, Liste* prec, Liste* c) {
  Liste* suivant = c->suivant;
  // When c->compte equals this number, the list is the sole holder and c can go. The first cell
  // has no previous cell, and the variable holding it is uncounted, hence 0.
  int tenue = prec ? 1 : 0;  // the hold of the list on c
  if (c->compte == tenue) {
    // c is cut from the rest first, so that freeing it cannot run on down the list.
    c->suivant = nullptr;
    if (prec) {
      // Taking B out of (A B C) leaves C at count 1: the hold that B had on it is now A's, so no
      // count is changed for C.
      prec->suivant = suivant;  // c's hold on suivant passes to prec
      decr_compte(c);
    } else {
      decr_compte(suivant);  // the caller's variable now holds suivant, uncounted
    }
    Alo* v = c;
    liberer(v);
  } else if (prec) {
    prec->suivant = suivant;
    // c survives and still points to suivant, which therefore has two holders from now on. A
    // shared first cell needs no change at all: the caller just moves on to suivant.
    incr_compte(suivant);
    decr_compte(c);
  }
  return prec ? l : suivant;
}

// Frees the cells from l without freeing their elements. `attendu` is the count that the
// walk itself accounts for on the current cell (0 for a cell held by a variable, 1 for a cell
// held by a cell being freed); a cell counted more is held elsewhere: the walk gives back
// its own hold and stops there.
void liberer_cellules_tenues(Alo* l, int attendu, bool recursif) {
  // With memory recovery off, cells are neither freed nor uncounted.
  if (!recuperation_memoire()) return;
  Liste* c = cellule(l);
  while (c) {
    if (c->compte == COMPTE_PERMANENT) return;
    // For a first cell attendu is 0, so a single counted hold is enough to keep the whole list.
    // Further on, a cell at count 2 loses the hold of its freed predecessor and stays with its
    // other holder.
    if (c->compte > attendu) {
      if (attendu > 0) decr_compte(c);
      return;
    }
    Liste* suivant = c->suivant;
    Alo* element = c->element;
    c->suivant = nullptr;
    c->element = nullptr;
    // The nested list is held by the cell being freed, hence an expected count of 1; if it is also
    // held elsewhere, the recursive call only gives that hold back.
    if (recursif && cellule(element))
      liberer_cellules_tenues(element, 1, true);
    else
      decr_compte(element);  // never freed here: its owner frees it
    delete c;
    c = suivant;
    // From the second cell on, the cell just freed accounts for one hold.
    attendu = 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The cell class

Liste::Liste() { compter_cree(Genre::liste); }
Liste::~Liste() { compter_libere(Genre::liste); }

std::string Liste::en_texte(const std::string& options) const {
  std::string r;
  ajouter_texte(r, options);
  return r;
}

// The options go down to the elements, so nested lists are written with the same settings. A nil
// element has no object to call and is written as an empty list.
void Liste::ajouter_texte(std::string& r, const std::string& options) const {
  ajouter_prefixe_compte(r, options, compte);
  r += '(';
  for (const Liste* c = this; c; c = c->suivant) {
    if (c != this) r += ' ';
    if (c->element)
      c->element->ajouter_texte(r, options);
    else
      r += "()";
  }
  r += ')';
}

// Both lists must run out together. When autre is nil or not a list, b starts as nullptr and the
// result is false.
bool Liste::egal(const Alo* autre) const {
  const Liste* a = this;
  const Liste* b = cellule(autre);
  while (a && b) {
    if (!egal_alo(a->element, b->element)) return false;
    a = a->suivant;
    b = b->suivant;
  }
  return !a && !b;
}

bool Liste::egal_souple(const Alo* autre) const {
  const Liste* a = this;
  const Liste* b = cellule(autre);
  while (a && b) {
    if (!egal_souple_alo(a->element, b->element)) return false;
    a = a->suivant;
    b = b->suivant;
  }
  return !a && !b;
}

// The first pair of elements that differ decides. (1 2) comes before (1), since the second list
// runs out first; two equal lists give false both ways, as a strict order needs.
bool Liste::inferieur(const Alo* autre) const {
  const Liste* a = this;
  const Liste* b = cellule(autre);
  while (true) {
    if (!b) return false;
    if (!egal_souple_alo(a->element, b->element)) return inf(a->element, b->element);
    // inf of the rests: nil sorts after every list, so a list comes before its prefix.
    if (!a->suivant) return false;
    if (!b->suivant) return true;
    a = a->suivant;
    b = b->suivant;
  }
}

// ---------------------------------------------------------------------------------------
// Cells

bool listep(const Alo* v) { return !v || v->genre() == Genre::liste; }
bool consp(const Alo* v) { return v && v->genre() == Genre::liste; }

// nil is accepted and comes back as nullptr, so callers must test the result before using it.
Liste* verif_liste(const std::string& contexte, Alo* v) {
  if (!listep(v)) erreur_alo(contexte + ", l'argument n'est pas une liste", v);
  return static_cast<Liste*>(v);
}

Liste* verif_liste_non_vide(const std::string& contexte, Alo* v) {
  if (!v) erreur_alo(contexte + ", l'argument est une liste vide", v);
  if (!consp(v)) erreur_alo(contexte + ", l'argument n'est pas une liste", v);
  return static_cast<Liste*>(v);
}

// Elements are numbered from 0 in the message; 0 is also reported when v itself is not a list.
void verif_liste_de_listes(const std::string& contexte, Alo* v) {
  auto echec = [&](int n, Alo* x) {
    erreur_alo(contexte + ", le " + std::to_string(n) + "e suivant de la liste n'est pas une liste",
               x);
  };
  if (!listep(v)) echec(0, v);
  int n = 0;
  for (Liste* c = cellule(v); c; c = c->suivant, ++n)
    if (!listep(c->element)) echec(n, c->element);
}

// nil elements are let through and an empty list qualifies; a nested list or a value of a kind not
// named below makes it false.
bool liste_d_atomes(const Alo* v) {
  if (!listep(v)) return false;
  for (const Liste* c = cellule(v); c; c = c->suivant) {
    const Alo* e = c->element;
    if (!e) continue;
    Genre g = e->genre();
    if (g != Genre::symbole && g != Genre::entier && g != Genre::moment && g != Genre::chaine)
      return false;
  }
  return true;
}

// An empty list qualifies, as there is no element to refuse.
bool liste_d_entiers(const Alo* v) {
  if (!listep(v)) return false;
  for (const Liste* c = cellule(v); c; c = c->suivant)
    if (!est_entier(c->element)) return false;
  return true;
}

// car of nil is nil, and so is cdr of nil, which lets the combined forms below run past the end of
// a short list.
Alo* car(Alo* l) {
  Liste* c = verif_liste("car", l);
  return c ? c->element : nullptr;
}

Alo* cdr(Alo* l) {
  Liste* c = verif_liste("cdr", l);
  return c ? c->suivant : nullptr;
}

Alo* caar(Alo* l) { return car(car(l)); }
Alo* cadr(Alo* l) { return car(cdr(l)); }
// On (1 2) the second cdr gives nil and so does the result; a non-list met on the way raises an
// error instead.
Alo* caddr(Alo* l) { return car(cdr(cdr(l))); }
Alo* cddr(Alo* l) { return cdr(cdr(l)); }
Alo* cdar(Alo* l) { return cdr(car(l)); }

// The tail l is shared, not copied: it gains a hold from the new cell, and a later change in place
// to l shows through both lists. The new cell itself starts at count 0.
Alo* cons(Alo* element, Alo* l) {
  Liste* suite = verif_liste("cons", l);
  Liste* c = new Liste();
  c->element = element;
  incr_compte(element);
  c->suivant = suite;
  incr_compte(suite);
  return c;
}

Alo* cons(Etranger* element, Alo* l) {
  // Checked before ovni is called, so that a bad list raises its error before a wrapper has been
  // made.
  verif_liste("cons", l);
  return cons(element ? static_cast<Alo*>(ovni(element)) : nullptr, l);
}

Alo* rplaca(Alo* cell, Alo* valeur) {
  Liste* c = verif_liste_non_vide("rplaca", cell);
  // The new value is counted before the old one is given back; otherwise putting back the same
  // value could free it in between.
  incr_compte(valeur);
  Alo* ancien = c->element;
  c->element = valeur;
  rendre(ancien);
  return c;
}

Alo* rplaca(Alo* cell, Etranger* valeur) {
  verif_liste_non_vide("rplaca", cell);
  return rplaca(cell, valeur ? static_cast<Alo*>(ovni(valeur)) : nullptr);
}

// Stores without touching the counts of the old or the new value: the caller answers for both
// holds.
Alo* rplaca_so(Alo* cell, Alo* valeur) {
  Liste* c = verif_liste_non_vide("rplaca_so", cell);
  c->element = valeur;
  return c;
}

Alo* rplacd(Alo* cell, Alo* l) {
  Liste* c = verif_liste_non_vide("rplacd", cell);
  Liste* suite = verif_liste("rplacd", l);
  // Counted first for the same reason as in rplaca. When l is a new cell placed before the old
  // tail, the tail goes to two holds in cons and back to one here.
  incr_compte(suite);
  Alo* ancien = c->suivant;
  c->suivant = suite;
  rendre(ancien);
  return c;
}

// ---------------------------------------------------------------------------------------
// Building

Alo* liste1(Alo* e1) { return cons(e1, nullptr); }
// Built from the last element backwards, so each cell is held once by its predecessor and the
// first is left at count 0.
Alo* liste2(Alo* e1, Alo* e2) { return cons(e1, liste1(e2)); }
Alo* liste3(Alo* e1, Alo* e2, Alo* e3) { return cons(e1, liste2(e2, e3)); }
Alo* liste4(Alo* e1, Alo* e2, Alo* e3, Alo* e4) { return cons(e1, liste3(e2, e3, e4)); }
Alo* liste5(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5) {
  return cons(e1, liste4(e2, e3, e4, e5));
}
Alo* liste6(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6) {
  return cons(e1, liste5(e2, e3, e4, e5, e6));
}
Alo* liste7(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6, Alo* e7) {
  return cons(e1, liste6(e2, e3, e4, e5, e6, e7));
}
Alo* liste8(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6, Alo* e7, Alo* e8) {
  return cons(e1, liste7(e2, e3, e4, e5, e6, e7, e8));
}
Alo* liste9(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6, Alo* e7, Alo* e8, Alo* e9) {
  return cons(e1, liste8(e2, e3, e4, e5, e6, e7, e8, e9));
}

// Walks to the end on each call, so its cost grows with the list. A non-empty list is changed in
// place and returned; an empty one gives a new cell, which the caller must store.
Alo* add(Alo* l, Alo* valeur) {
  Liste* tete = verif_liste("add", l);
  Alo* c = cons(valeur, nullptr);
  if (!tete) return c;
  Liste* dern = derniere_cellule(tete);
  dern->suivant = static_cast<Liste*>(c);
  incr_compte(c);
  return l;
}

Alo* add(Alo* l, Etranger* valeur) {
  verif_liste("add", l);
  return add(l, valeur ? static_cast<Alo*>(ovni(valeur)) : nullptr);
}

// nil items are kept as nil elements, so positions in the list match those in the vector.
Alo* TListToListe(const std::vector<Alo*>& items) {
  Constructeur b;
  for (Alo* e : items) b.ajouter(e);
  return b.tete;
}

Alo* TListToListeSansNil(const std::vector<Alo*>& items) {
  Constructeur b;
  for (Alo* e : items)
    if (e) b.ajouter(e);
  return b.tete;
}

// Only the space separates words, and runs of spaces give no empty word: " a  b " gives two
// elements, "a" and "b".
Alo* StrToListeMots(const std::string& texte) {
  Constructeur b;
  size_t i = 0;
  while (i < texte.size()) {
    while (i < texte.size() && texte[i] == ' ') ++i;
    if (i >= texte.size()) break;
    size_t f = texte.find(' ', i);
    if (f == std::string::npos) f = texte.size();
    b.ajouter(StrToChaine(texte.substr(i, f - i)));
    i = f;
  }
  return b.tete;
}

// Copies the cells only; the elements are shared and gain one hold each.
Alo* copylist(Alo* l) {
  Constructeur b;
  for (Liste* c = verif_liste("copylist", l); c; c = c->suivant) b.ajouter(c->element);
  return b.tete;
}

// Copies the cells of a and shares those of b. When one of the two is empty, the other is returned
// itself, not a copy, so the result cannot be assumed to be a new list.
Alo* append(Alo* a, Alo* b) {
  Liste* la = verif_liste("append", a);
  Liste* lb = verif_liste("append", b);
  if (!la) return b;
  if (!lb) return a;
  Constructeur r;
  for (Liste* c = la; c; c = c->suivant) r.ajouter(c->element);
  r.queue->suivant = lb;
  incr_compte(lb);
  return r.tete;
}

// Copying b keeps the result from sharing cells with it, even when a is empty. With b empty, a
// itself comes back.
Alo* append_copie(Alo* a, Alo* b) {
  verif_liste("append_copie", a);
  Alo* copie = copylist(b);
  return append(a, copie);
}

// Hangs b on the last cell of a without copying. The two must not share cells: joining a list to
// itself would make a loop that the walks here never leave.
Alo* nconc(Alo* a, Alo* b) {
  Liste* la = verif_liste("nconc", a);
  Liste* lb = verif_liste("nconc", b);
  if (!la) return b;
  if (!lb) return a;
  Liste* dern = derniere_cellule(la);
  dern->suivant = lb;
  incr_compte(lb);
  return a;
}

// Joins the sub-lists in place and uses up the outer list: ((1 2) () (3)) gives (1 2 3), made of
// the same inner cells.
Alo* concatener(Alo* listes) {
  Liste* externe = verif_liste("concatener", listes);
  // All elements are checked before a link is changed, so an error leaves every list as it was.
  for (Liste* c = externe; c; c = c->suivant) verif_liste("concatener", c->element);
  Alo* resultat = nullptr;
  Liste* dern = nullptr;
  for (Liste* c = externe; c; c = c->suivant) {
    Liste* sous = static_cast<Liste*>(c->element);
    if (!sous) continue;
    if (!resultat) {
      resultat = sous;
    } else {
      dern->suivant = sous;
      // For now this sub-list is held by its outer cell and by the joined list; freeing the outer
      // cells brings it back to one hold.
      incr_compte(sous);
    }
    dern = derniere_cellule(sous);
  }
  // The outer cells go; their holds on the sub-lists are given back, so the joined list
  // ends with count 0 (held by the caller) when nothing else held its first sub-list.
  liberer_cellules_tenues(externe, 0, false);
  return resultat;
}

namespace {
// Only true sub-lists are opened. A nil element is kept as an element: ((1 (2)) () 3) gives (1 2
// () 3).
void aplatir_dans(Constructeur& b, Liste* c) {
  for (; c; c = c->suivant) {
    if (Liste* sous = cellule(c->element))
      aplatir_dans(b, sous);
    else
      b.ajouter(c->element);
  }
}
}  // namespace

Alo* aplatir(Alo* l) {
  Constructeur b;
  aplatir_dans(b, verif_liste("aplatir", l));
  return b.tete;
}

// Makes new cells and leaves l unchanged; compare nreverse, which turns the links of the existing
// ones.
Alo* reverse(Alo* l) {
  Alo* r = nullptr;
  for (Liste* c = verif_liste("reverse", l); c; c = c->suivant) r = cons(c->element, r);
  return r;
}

Alo* nreverse(Alo* l) {
  Liste* c = verif_liste("nreverse", l);
  if (!c) return nullptr;
  // The old first cell will be held by the cell that came after it, so it gains a count here, and
  // the new first cell loses its own at the end. The cells between keep one hold throughout; for a
  // single cell the two steps cancel out.
  incr_compte(c);
  Liste* prec = nullptr;
  while (c) {
    Liste* suivant = c->suivant;
    c->suivant = prec;
    prec = c;
    c = suivant;
  }
  decr_compte(prec);
  return prec;
}

// Nested lists get new cells at every depth, while values that are not lists are shared with the
// original.
Alo* copytree(Alo* v) {
  Liste* l = cellule(v);
  if (!l) return v;
  Constructeur b;
  for (Liste* c = l; c; c = c->suivant) b.ajouter(copytree(c->element));
  return b.tete;
}

// A list shorter than n is copied whole, and n of 0 or less gives nil.
Alo* firstn(Alo* l, int n) {
  Constructeur b;
  Liste* c = verif_liste("firstn", l);
  for (int i = 0; c && i < n; ++i, c = c->suivant) b.ajouter(c->element);
  return b.tete;
}

Alo* firstn_chaque(Alo* listes, int n) {
  Constructeur b;
  for (Liste* c = verif_liste("firstn_chaque", listes); c; c = c->suivant) {
    Alo* f = firstn(c->element, n);
    b.ajouter(f);
  }
  return b.tete;
}

// ---------------------------------------------------------------------------------------
// Access by position

int longueur(const Alo* l) {
  int n = 0;
  for (const Liste* c = cellule(l); c; c = c->suivant) ++n;
  return n;
}

// Gives the cell itself, not a copy, so changes made through it reach l. Positions count from 0; a
// negative one or one past the end gives nil.
Alo* nthcdr(Alo* l, int n) {
  if (n < 0) return nullptr;
  Liste* c = cellule(l);
  for (int i = 0; c && i < n; ++i) c = c->suivant;
  return c;
}

Alo* nieme(Alo* l, int n) {
  Liste* c = cellule(nthcdr(l, n));
  return c ? c->element : nullptr;
}

Alo* nieme2(Alo* l, int n) { return nieme(l, n); }
int32_t nieme_entier(Alo* l, int n) { return EntToInt(nieme(l, n)); }
std::string nieme_texte(Alo* l, int n) { return AloToTexte(nieme(l, n)); }
// The default also replaces an element that is present but whose text is empty.
std::string nieme_texte_defaut(Alo* l, int n, const std::string& defaut) {
  std::string t = nieme_texte(l, n);
  return t.empty() ? defaut : t;
}

namespace {
// The cell at n, adding cells with nil elements as needed; the list must be non-empty.
Liste* cellule_allongee(Liste* c, int n) {
  // Reaching position 3 of (a) adds three cells and gives (a () () ()); each new cell is counted
  // once for its predecessor.
  for (int i = 0; i < n; ++i) {
    if (!c->suivant) {
      Liste* nouvelle = new Liste();
      c->suivant = nouvelle;
      incr_compte(nouvelle);
    }
    c = c->suivant;
  }
  return c;
}
}  // namespace

// l is taken by reference because an empty list has no cell to change and must be given a first
// one.
void set_nieme(Alo*& l, int n, Alo* valeur) {
  Liste* tete = verif_liste("set_nieme", l);
  if (n < 0) return;
  if (!tete) {
    l = cons(nullptr, nullptr);
    tete = static_cast<Liste*>(l);
  }
  rplaca(cellule_allongee(tete, n), valeur);
}

void mettre_nieme(Alo*& l, int n, Alo* valeur) {
  // Storing nil where nothing is found would only lengthen the list with empty cells, so it is
  // skipped.
  if (!valeur && !nieme(l, n)) return;
  set_nieme(l, n, valeur);
}

void set_nieme_so(Alo* l, int n, Alo* valeur) {
  Liste* tete = verif_liste("set_nieme_so", l);
  // l is passed by value, so a new first cell could not reach the caller: an empty list is left
  // alone.
  if (n < 0 || !tete) return;
  rplaca_so(cellule_allongee(tete, n), valeur);
}

void mettre_nieme_so(Alo* l, int n, Alo* valeur) {
  if (!valeur && !nieme(l, n)) return;
  set_nieme_so(l, n, valeur);
}

// A nil or absent element counts as 0: adding 3 at position 2 of (5) gives (5 () 3). An element
// that is not an integer is left as it is.
void incr_nieme(Alo* l, int n, int32_t d) {
  Liste* tete = verif_liste("incr_nieme", l);
  if (n < 0 || !tete) return;
  Alo* x = nieme(l, n);
  if (x && !est_entier(x)) return;
  // The local variable is enough, since the list is known to be non-empty and set_nieme then keeps
  // its first cell.
  Alo* var = l;
  set_nieme(var, n, x ? plus_entier(x, d) : IntToEnt(d));
}

// nil sub-lists are passed over, but an element that is neither nil nor a list raises an error in
// rplaca, after the earlier ones have been changed.
void rplaca_chaque(Alo* listes, Alo* valeur) {
  for (Liste* c = verif_liste("rplaca_chaque", listes); c; c = c->suivant)
    if (c->element) rplaca(c->element, valeur);
}

// A sub-list too short for position b is lengthened: with a 0 and b 3, (x y) becomes (x y () x).
void copier_colonne(Alo* listes, int a, int b) {
  for (Liste* c = verif_liste("copier_colonne", listes); c; c = c->suivant) {
    Alo* sous = c->element;
    Alo* var = sous;
    mettre_nieme(var, b, nieme(sous, a));
    if (var != sous) rplaca(c, var);  // an empty sub-list became a new list
  }
}

// With i 1 and j 2, (a b c d) becomes (a c () d): b is dropped, c moves left and its old place is
// emptied. The moved elements change cell but not count. If the list ends before j, its last cell
// is the one emptied.
void decaler_gauche(Alo* l, int i, int j) {
  if (j < i || i < 0) return;
  Liste* c = cellule(nthcdr(l, i));
  if (!c) return;
  Alo* ote = c->element;
  int pos = i;
  while (pos < j && c->suivant) {
    c->element = c->suivant->element;
    c = c->suivant;
    ++pos;
  }
  c->element = nullptr;
  // The dropped element lost its holder cell: give the hold back (it is never freed here,
  // the caller may still use it).
  decr_compte(ote);
}

// Moves the non-nil elements of i..j to the front of that range in their order: (a () b () c) over
// 0..4 becomes (a b c () ()). Counts do not change, as each element still has one cell.
void tasser(Alo* l, int i, int j) {
  if (i >= j || i < 0) return;
  Liste* ecriture = cellule(nthcdr(l, i));
  Liste* lecture = ecriture;
  for (int pos = i; lecture && pos <= j; ++pos, lecture = lecture->suivant) {
    Alo* e = lecture->element;
    if (!e) continue;
    // Emptied before the write below, because both pointers are on the same cell until a nil has
    // been met.
    lecture->element = nullptr;
    ecriture->element = e;
    ecriture = ecriture->suivant;
  }
}

// Keeps the first n elements. With n 0 the whole list is given up and nil returned, so the caller
// must store the result.
Alo* tronquer(Alo* l, int n) {
  Liste* tete = verif_liste("tronquer", l);
  if (n < 0 || !tete) return l;
  if (n == 0) {
    Alo* v = l;
    dereferencer(v);
    return nullptr;
  }
  Liste* c = cellule(nthcdr(l, n - 1));
  if (!c || !c->suivant) return l;
  Alo* reste = c->suivant;
  c->suivant = nullptr;
  rendre(reste);
  return l;
}

// (1 2 3) cut at 1 gives (1), with queue set to (2 3). The queue carries a counted hold in both
// cases, which the caller must give back; it is nil when the list has no more than n elements.
Alo* couper(Alo* l, int n, Alo*& queue) {
  queue = nullptr;
  Liste* tete = verif_liste("couper", l);
  if (n < 0 || !tete) return l;
  if (n == 0) {
    queue = l;
    incr_compte(l);
    return nullptr;
  }
  Liste* c = cellule(nthcdr(l, n - 1));
  if (!c || !c->suivant) return l;
  queue = c->suivant;  // keeps the hold that c had on it
  c->suivant = nullptr;
  return l;
}

Alo* dernier(Alo* l) {
  Liste* c = derniere_cellule(cellule(l));
  return c ? c->element : nullptr;
}

// A list of fewer than two elements gives nil.
Alo* avant_dernier(Alo* l) {
  Liste* c = cellule(l);
  if (!c || !c->suivant) return nullptr;
  while (c->suivant->suivant) c = c->suivant;
  return c->element;
}

Alo* dernier_non_nil(Alo* l) {
  Alo* r = nullptr;
  for (Liste* c = cellule(l); c; c = c->suivant)
    if (c->element) r = c->element;
  return r;
}

// Gives -1 when there is no non-nil element.
int indice_dernier_non_nil(Alo* l) {
  int r = -1, i = 0;
  for (Liste* c = cellule(l); c; c = c->suivant, ++i)
    if (c->element) r = i;
  return r;
}

int nombre_non_nil(Alo* l) {
  int n = 0;
  for (Liste* c = cellule(l); c; c = c->suivant)
    if (c->element) ++n;
  return n;
}

int nombre_nommes(Alo* l) {
  int n = 0;
  for (Liste* c = cellule(l); c; c = c->suivant)
    if (get_prop(c->element, sym_nom())) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------
// Search

Alo* memq(Alo* valeur, Alo* l) {
  Etranger* e = contenu_ovni(valeur);
  for (Liste* c = cellule(l); c; c = c->suivant) {
    if (c->element == valeur) return c;
    if (e && contenu_ovni(c->element) == e) return c;
  }
  return nullptr;
}

Alo* memq(Etranger* valeur, Alo* l) {
  // A null object stands for nil, so this looks for the first nil element.
  if (!valeur) return memq(static_cast<Alo*>(nullptr), l);
  for (Liste* c = cellule(l); c; c = c->suivant)
    if (contenu_ovni(c->element) == valeur) return c;
  return nullptr;
}

Alo* member(Alo* valeur, Alo* l) {
  for (Liste* c = cellule(l); c; c = c->suivant)
    if (egal_souple_alo(c->element, valeur)) return c;
  return nullptr;
}

bool member_entier(int32_t n, Alo* l) { return member(IntToEnt(n), l) != nullptr; }

// x may be a list or a single value. nil counts as the empty list, so nothing belongs to it, not
// even nil.
bool appartient_ou_egal(Alo* valeur, Alo* x) {
  if (listep(x)) return memq(valeur, x) != nullptr;
  return valeur == x;
}

// Looks at l itself and at every depth, by pointer identity alone; unlike memq it does not look
// inside wrappers.
bool apparait_dans(Alo* valeur, Alo* l) {
  if (valeur == l) return true;
  for (Liste* c = cellule(l); c; c = c->suivant) {
    if (c->element == valeur) return true;
    if (cellule(c->element) && apparait_dans(valeur, c->element)) return true;
  }
  return false;
}

int position(Alo* valeur, Alo* l) {
  int i = 0;
  for (Liste* c = cellule(l); c; c = c->suivant, ++i)
    if (egal_souple_alo(c->element, valeur)) return i;
  return -1;
}

// Elements that are not lists, nil included, are passed over. The sub-list itself is returned, so
// the caller can change the entry in place.
Alo* assoc(Alo* cle, Alo* listes) {
  for (Liste* c = cellule(listes); c; c = c->suivant) {
    Liste* sous = cellule(c->element);
    if (sous && egal_souple_alo(sous->element, cle)) return sous;
  }
  return nullptr;
}

// Tests that the elements of b are all in a, not the reverse; an empty b gives true.
bool inclus(Alo* a, Alo* b) {
  for (Liste* c = cellule(b); c; c = c->suivant)
    if (!memq(c->element, a)) return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// Removing and inserting

Alo* del1q(Alo* l, Alo* valeur) {
  // prec follows one cell behind, since detacher needs it to relink. Only the first match goes,
  // and if that is the first cell the list starts at another one.
  Liste* prec = nullptr;
  for (Liste* c = verif_liste("del1q", l); c; prec = c, c = c->suivant)
    if (c->element == valeur) return detacher(l, prec, c);
  return l;
}

Alo* del1q(Alo* l, Etranger* valeur) {
  if (!valeur) return del1q(l, static_cast<Alo*>(nullptr));
  Liste* prec = nullptr;
  for (Liste* c = verif_liste("del1q", l); c; prec = c, c = c->suivant)
    if (contenu_ovni(c->element) == valeur) return detacher(l, prec, c);
  return l;
}

Alo* del1q_eq(Alo* l, Alo* valeur) {
  Liste* prec = nullptr;
  for (Liste* c = verif_liste("del1q_eq", l); c; prec = c, c = c->suivant)
    if (egal_souple_alo(c->element, valeur)) return detacher(l, prec, c);
  return l;
}

Alo* del_nth(Alo* l, int n) {
  Liste* c = verif_liste("del_nth", l);
  if (n < 0) return l;
  Liste* prec = nullptr;
  for (int i = 0; c && i < n; ++i) {
    prec = c;
    c = c->suivant;
  }
  // A position past the end removes nothing.
  if (!c) return l;
  return detacher(l, prec, c);
}

// A position past the end adds at the end: x at 1 in (a b) gives (a x b), and at 5 gives (a b x).
// At 0 or less the new cell comes first, so the result must be stored.
Alo* ins_nth(Alo* l, int n, Alo* valeur) {
  Liste* tete = verif_liste("ins_nth", l);
  if (n <= 0 || !tete) return cons(valeur, l);
  Liste* prec = tete;
  for (int i = 1; i < n && prec->suivant; ++i) prec = prec->suivant;
  rplacd(prec, cons(valeur, prec->suivant));
  return l;
}

// The first k elements stay in front and are never compared, and the rest must already be in
// order. With an ascending comparison and k 0, inserting 4 in (1 3 5) gives (1 3 4 5); a value the
// comparison does not put before an equal one goes after it.
Alo* insere_trie(Comparaison comparaison, int k, Alo* parametre, Alo* l, Alo* valeur) {
  Liste* tete = verif_liste_non_vide("insere_trie", l);
  Liste* prec = tete;
  if (k <= 0) {
    if (comparaison(parametre, valeur, tete->element)) {
      // The value goes first while the first cell stays the first cell.
      rplacd(tete, cons(tete->element, tete->suivant));
      // The new second cell already holds the old element, so replacing it here cannot free it.
      rplaca(tete, valeur);
      return l;
    }
  } else {
    for (int i = 1; i < k && prec->suivant; ++i) prec = prec->suivant;
  }
  while (prec->suivant && !comparaison(parametre, valeur, prec->suivant->element))
    prec = prec->suivant;
  rplacd(prec, cons(valeur, prec->suivant));
  return l;
}

// Adds at the front, and nil is never added.
Alo* adjoin(Alo* valeur, Alo* l) {
  if (valeur && !member(valeur, l)) return cons(valeur, l);
  return l;
}

// Adds at the end and, unlike adjoin, does not refuse nil.
Alo* ajouter_si_absent(Alo* l, Alo* valeur) {
  if (!member(valeur, l)) return add(l, valeur);
  return l;
}

namespace {
// Walks the tree depth first and adds each non-nil leaf not yet present: (1 (2 1) ()) joined to
// (2) gives (2 1). l is a reference because add may have to make its first cell.
void union_dans(Alo*& l, Liste* c) {
  for (; c; c = c->suivant) {
    if (Liste* sous = cellule(c->element))
      union_dans(l, sous);
    else if (c->element && !member(c->element, l))
      l = add(l, c->element);
  }
}
}  // namespace

Alo* union_arbre(Alo* arbre, Alo* l) {
  verif_liste("union_arbre", l);
  if (Liste* c = cellule(arbre))
    union_dans(l, c);
  else if (arbre && !member(arbre, l))
    l = add(l, arbre);
  return l;
}

// Gives a new list in the same order; l is not changed.
Alo* filtrer(Predicat predicat, Alo* parametre, Alo* l) {
  Constructeur b;
  for (Liste* c = verif_liste("filtrer", l); c; c = c->suivant)
    if (predicat(parametre, c->element)) b.ajouter(c->element);
  return b.tete;
}

// ---------------------------------------------------------------------------------------
// Sorting

namespace {

bool comparer_couples(Alo*, Alo* a, Alo* b) {
  Alo* ca = car(a);
  Alo* cb = car(b);
  // Equal first elements are decided by the second ones.
  if (egal_souple_alo(ca, cb)) return inf(cadr(a), cadr(b));
  return inf(ca, cb);
}
bool comparer_car(Alo*, Alo* a, Alo* b) { return inf(car(a), car(b)); }
// n is the position to compare, handed through as the sort's parameter.
bool comparer_nieme(Alo* n, Alo* a, Alo* b) {
  int i = EntToInt(n);
  return inf(nieme(a, i), nieme(b, i));
}

}  // namespace

// Sorts an array of elements and then relinks the existing cells in that order, so no cell is made
// and elements keep their counts. Another cell may come first, so the caller must store the
// result.
Alo* trier(Comparaison comparaison, Alo* parametre, Alo* l) {
  Liste* tete = verif_liste("trier", l);
  if (!tete) return nullptr;
  // The merge of the cells' order on an array of the elements, each with its position: the
  // comparison reads the element where the merge holds it, with no look-up.
  struct Element {
    Alo* valeur;
    uint32_t position;
  };
  std::vector<Element> t;
  t.reserve(static_cast<size_t>(longueur(tete)));
  for (Liste* c = tete; c; c = c->suivant)
    t.push_back({c->element, static_cast<uint32_t>(t.size())});
  const size_t n = t.size();
  // An error in the comparison is kept instead of crossing the merge. The comparisons left then
  // answer false without calling it, and the error is raised again once the list is whole.
  std::exception_ptr echec;
  auto inferieur = [comparaison, parametre, &echec](const Element& a, const Element& b) {
    if (echec) return false;
    try {
      return comparaison(parametre, a.valeur, b.valeur);
    } catch (...) {
      echec = std::current_exception();
      return false;
    }
  };
  if (n > 1) {
    std::vector<Element> tampon(n);
    detail_tri::trier_indices(t.data(), tampon.data(), n, false, inferieur);
  }
  std::vector<uint32_t> ordre(n);
  // ordre[i] is the old position of the cell that comes i-th: sorting (30 10 20) upwards gives 1,
  // 2, 0.
  for (size_t i = 0; i < n; ++i) ordre[i] = t[i].position;
  return relier_apres_tri(tete, ordre, echec);
}

Alo* relier_apres_tri(Alo* l, const std::vector<uint32_t>& ordre, const std::exception_ptr& echec) {
  if (!echec) return relier_dans_ordre(l, ordre);
  // After a failure the old first cell, which the caller's variable still holds, stays first:
  // the sorted chain is turned round it.
  const size_t n = ordre.size();
  std::vector<uint32_t> tourne;
  size_t debut = 0;
  while (debut < n && ordre[debut] != 0) ++debut;
  // Turning the order 2 0 3 1 gives 0 3 1 2: cell 0 comes first again and no cell is lost, though
  // the list is not sorted.
  for (size_t i = 0; i < n; ++i) tourne.push_back(ordre[(debut + i) % n]);
  relier_dans_ordre(l, tourne);
  std::rethrow_exception(echec);
}

// ordre must hold each position from 0 to the length minus one exactly once. Only its length is
// checked; a repeated position would lose a cell or make a loop.
Alo* relier_dans_ordre(Alo* l, const std::vector<uint32_t>& ordre) {
  Liste* tete = verif_liste("relier_dans_ordre", l);
  if (!tete) return nullptr;
  std::vector<Liste*> cellules;
  cellules.reserve(ordre.size());
  // The cells are gathered before relinking, which overwrites the links needed to find them.
  for (Liste* c = tete; c; c = c->suivant) cellules.push_back(c);
  if (ordre.size() != cellules.size())
    erreur_alo("relier_dans_ordre, l'ordre n'a pas la longueur de la liste", l);
  // Every cell stays held once: by the cell before it, or by the caller for the first one.
  Liste* nouvelle = cellules[ordre[0]];
  if (nouvelle != tete) {
    // The old first cell now follows another one and gains its hold; the new first cell loses the
    // hold of its former predecessor. For the others the hold just changes hands.
    incr_compte(tete);
    decr_compte(nouvelle);
  }
  for (size_t i = 0; i + 1 < ordre.size(); ++i)
    cellules[ordre[i]]->suivant = cellules[ordre[i + 1]];
  cellules[ordre.back()]->suivant = nullptr;
  return nouvelle;
}

Alo* trier_inf(Alo* l) {
  Liste* tete = verif_liste("trier", l);
  if (!tete) return nullptr;
  // Texts are folded once rather than at each comparison.
  std::vector<Alo*> elements;
  std::vector<TextePlie> plies;
  for (Liste* c = tete; c; c = c->suivant) {
    elements.push_back(c->element);
    const bool texte = c->element && c->element->genre() == Genre::chaine;
    // An empty entry is added for elements that are not texts, so that plies and elements keep the
    // same indices.
    plies.push_back(texte ? plier_texte(static_cast<Chaine*>(c->element)->texte) : TextePlie{});
  }
  const bool latin = alphabet_latin();
  return trier_par_positions(tete, [&](uint32_t a, uint32_t b) {
    const TextePlie& ta = plies[a];
    const TextePlie& tb = plies[b];
    // The folded forms serve only when both sides are texts; any other pair goes to inf.
    if (ta.texte && tb.texte) return inferieur_plie(ta, tb, latin);
    return inf(elements[a], elements[b]);
  });
}

Alo* trier_couples(Alo* l) { return trier(comparer_couples, nullptr, l); }
Alo* trier_par_car(Alo* l) { return trier(comparer_car, nullptr, l); }
Alo* trier_par_nieme(Alo* l, int n) { return trier(comparer_nieme, IntToEnt(n), l); }

Alo* liste_hasard(Alo* l) {
  std::vector<Liste*> cellules;
  for (Liste* c = verif_liste("liste_hasard", l); c; c = c->suivant) cellules.push_back(c);
  SourceHasard& hasard = SourceHasard::commune();
  // Shuffles from the end: each place takes an element drawn among those not yet placed, itself
  // included. Elements are swapped rather than cells, so the first cell and all counts stay the
  // same.
  for (size_t i = cellules.size(); i > 1; --i) {
    size_t j = static_cast<size_t>(hasard.entier(static_cast<int64_t>(i)));
    std::swap(cellules[i - 1]->element, cellules[j]->element);
  }
  return l;
}

// ---------------------------------------------------------------------------------------
// Freeing cells

void liberer_cellules(Alo*& l) {
  // The variable's own hold is uncounted, hence 0. A list that something else holds stays whole,
  // but the variable is set to nil either way.
  liberer_cellules_tenues(l, 0, false);
  l = nullptr;
}

// Also frees the cells of nested lists; the elements that are not lists only lose a hold.
void liberer_cellules_rec(Alo*& l) {
  liberer_cellules_tenues(l, 0, true);
  l = nullptr;
}

// ---------------------------------------------------------------------------------------
// Display texts

namespace {
// Puts a space before every element, the first included, so ListeToStr writes (1 (2) ()) as "( 1 (
// 2) ())", unlike en_texte.
void liste_vers_texte(std::string& r, Liste* c) {
  for (; c; c = c->suivant) {
    r += ' ';
    if (Liste* sous = cellule(c->element)) {
      r += '(';
      liste_vers_texte(r, sous);
      r += ')';
    } else if (!c->element) {
      r += "()";
    } else {
      r += AloToTexte(c->element);
    }
  }
}
}  // namespace

std::string ListeToStr(Alo* l) {
  // A value that is not a list is shown as itself, without parentheses; nil goes on and gives
  // "()".
  if (l && !cellule(l)) return AloToTexte(l);
  std::string r = "(";
  liste_vers_texte(r, cellule(l));
  r += ')';
  return r;
}

// The text of a non-empty list starts with a space: (1 2) gives " 1 2". nil gives an empty text.
std::string ListeToStrSansParentheses(Alo* l) {
  if (l && !cellule(l)) return AloToTexte(l);
  std::string r;
  liste_vers_texte(r, cellule(l));
  return r;
}

}  // namespace valdore
