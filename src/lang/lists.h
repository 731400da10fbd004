// Lists of the object language: the cell class, the cell operations with their holder-count
// rules, and the list library (building, access by position, search, removal and insertion,
// the merge sort, the shuffle, freeing cells).
//
// A list is a chain of Liste cells ending with nil; nil is the empty list. Every operation
// takes and returns lists as Alo* (nil included), since any value may stand where a list is
// expected and the checks are made at run time. A cell counts its element and its next cell:
// in a list built by cons every cell but the first has count 1, the first 0 while only a
// variable holds it. Positions count from 0.
//
// Argument checks raise through erreur_alo with the operation's own name as context:
// "<op>, l'argument n'est pas une liste" or "<op>, l'argument est une liste vide".
#pragma once

#include "lang/values.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace valdore {

class Liste final : public Alo {
 public:
  Liste* suivant = nullptr;  // next cell, counted
  Alo* element = nullptr;    // element, counted
  Liste();
  ~Liste() override;
  Genre genre() const override { return Genre::liste; }
  // The count prefix, "(", the printed elements separated by one blank (nil as "()"), ")".
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
  // Element by element strictly / loosely equal (egal_alo / egal_souple_alo).
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  // When the first elements are loosely equal, inf of the rests; else inf of the first
  // elements. A list comes before its own prefix.
  bool inferieur(const Alo* autre) const override;
};

// A comparison of the sorts: true when a comes strictly before b; the parameter is passed
// through (an order, a mode, a position ...).
using Comparaison = bool (*)(Alo* parametre, Alo* a, Alo* b);
// A filter predicate: true when the element is kept.
using Predicat = bool (*)(Alo* parametre, Alo* element);

// ---------------------------------------------------------------------------------------
// Cells

bool listep(const Alo* v);  // nil or a list
bool consp(const Alo* v);   // a non-empty list
// Raise unless the value is nil or a list / a non-empty list; return the first cell.
Liste* verif_liste(const std::string& contexte, Alo* v);
Liste* verif_liste_non_vide(const std::string& contexte, Alo* v);
// Raises context + ", le " + n + "e suivant de la liste n'est pas une liste" when the value
// is not a list (n = 0) or when its element at position n (from 0) is not a list.
void verif_liste_de_listes(const std::string& contexte, Alo* v);
// nil, or a list whose elements are all nil, symbols, integers, moments or texts.
bool liste_d_atomes(const Alo* v);
// Every element is an integer (true for nil).
bool liste_d_entiers(const Alo* v);

// The first element (a wrapper for a foreign object: see contenu_ovni); nil for nil.
Alo* car(Alo* l);
// The next cell; nil for nil.
Alo* cdr(Alo* l);
Alo* caar(Alo* l);
Alo* cadr(Alo* l);
Alo* caddr(Alo* l);
Alo* cddr(Alo* l);
Alo* cdar(Alo* l);

// A new cell (count 0) holding the element and the list, both counted.
Alo* cons(Alo* element, Alo* l);
Alo* cons(Etranger* element, Alo* l);
inline Alo* cons(std::nullptr_t, Alo* l) { return cons(static_cast<Alo*>(nullptr), l); }
// Replaces the element: the new one is counted first, the old one dereferenced; result the
// cell.
Alo* rplaca(Alo* cellule, Alo* valeur);
Alo* rplaca(Alo* cellule, Etranger* valeur);
inline Alo* rplaca(Alo* cellule, std::nullptr_t) {
  return rplaca(cellule, static_cast<Alo*>(nullptr));
}
// Replaces the element with no counting and no wrapping.
Alo* rplaca_so(Alo* cellule, Alo* valeur);
// Replaces the next cell: the new one counted, the old one dereferenced; result the cell.
Alo* rplacd(Alo* cellule, Alo* l);

// ---------------------------------------------------------------------------------------
// Building

Alo* liste1(Alo* e1);
Alo* liste2(Alo* e1, Alo* e2);
Alo* liste3(Alo* e1, Alo* e2, Alo* e3);
Alo* liste4(Alo* e1, Alo* e2, Alo* e3, Alo* e4);
Alo* liste5(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5);
Alo* liste6(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6);
Alo* liste7(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6, Alo* e7);
Alo* liste8(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6, Alo* e7, Alo* e8);
Alo* liste9(Alo* e1, Alo* e2, Alo* e3, Alo* e4, Alo* e5, Alo* e6, Alo* e7, Alo* e8, Alo* e9);

// Appends one cell at the end (destructive); result the list, or the new cell for nil.
Alo* add(Alo* l, Alo* valeur);
Alo* add(Alo* l, Etranger* valeur);
inline Alo* add(Alo* l, std::nullptr_t) { return add(l, static_cast<Alo*>(nullptr)); }
// A list of the items of a platform pointer list, in order / without the nil items.
Alo* TListToListe(const std::vector<Alo*>& items);
Alo* TListToListeSansNil(const std::vector<Alo*>& items);
// The blank-separated words of the text as a list of texts (StrToChaine).
Alo* StrToListeMots(const std::string& texte);
// Both non-empty: new cells copying a, followed by b itself (shared); otherwise the
// non-empty one itself.
Alo* append(Alo* a, Alo* b);
// append(a, copylist(b)).
Alo* append_copie(Alo* a, Alo* b);
// Destructive: the last cell of a gets b as next (counted); result a, or b when a is nil.
Alo* nconc(Alo* a, Alo* b);
// The sub-lists joined in place, in order; the outer list's cells are freed when nothing
// else holds it.
Alo* concatener(Alo* listes);
// A new flat list of the non-list elements in depth-first order (nil elements kept).
Alo* aplatir(Alo* l);
// A new list in reverse order.
Alo* reverse(Alo* l);
// The same cells relinked in reverse order; result the new first cell.
Alo* nreverse(Alo* l);
// New cells, same elements.
Alo* copylist(Alo* l);
// New cells at every nesting level, same atoms.
Alo* copytree(Alo* v);
// New cells copying the first n elements (all of them when the list is shorter).
Alo* firstn(Alo* l, int n);
// A new list of the firstn of each sub-list.
Alo* firstn_chaque(Alo* listes, int n);

// ---------------------------------------------------------------------------------------
// Access by position

int longueur(const Alo* l);
// The cell at position n; nil for a negative n or past the end.
Alo* nthcdr(Alo* l, int n);
// Its element; nil for a negative n or past the end.
Alo* nieme(Alo* l, int n);
Alo* nieme2(Alo* l, int n);
int32_t nieme_entier(Alo* l, int n);
std::string nieme_texte(Alo* l, int n);
std::string nieme_texte_defaut(Alo* l, int n, const std::string& defaut);
// Nothing for a negative n; an empty list becomes a one-cell list; missing cells (element
// nil) are added up to position n; then rplaca at n.
void set_nieme(Alo*& l, int n, Alo* valeur);
// set_nieme, except that storing nil past the end does not lengthen the list.
void mettre_nieme(Alo*& l, int n, Alo* valeur);
// The same with rplaca_so; on a non-empty list only.
void set_nieme_so(Alo* l, int n, Alo* valeur);
void mettre_nieme_so(Alo* l, int n, Alo* valeur);
// An integer at n gets d added; a nil element (or a missing one in a non-empty list)
// becomes the integer d; any other element is left unchanged.
void incr_nieme(Alo* l, int n, int32_t d);
// rplaca of the value into the first cell of every (non-empty) sub-list.
void rplaca_chaque(Alo* listes, Alo* valeur);
// In every sub-list, mettre_nieme at b of the element at a.
void copier_colonne(Alo* listes, int a, int b);
// For j >= i: the elements at i+1 .. j move one place left, the element at i is dropped
// (its hold given back, never freed), position j becomes nil.
void decaler_gauche(Alo* l, int i, int j);
// For i < j: within positions i .. j the non-nil elements move left over the nil ones,
// keeping their order; the positions left behind become nil.
void tasser(Alo* l, int i, int j);
// Keeps the first n cells and dereferences the rest (freed when nothing else holds it);
// result the list (nil for n = 0); n at or past the length leaves the list unchanged.
Alo* tronquer(Alo* l, int n);
// The same cut, but the tail is handed over in `queue` with one counted hold.
Alo* couper(Alo* l, int n, Alo*& queue);
Alo* dernier(Alo* l);
Alo* avant_dernier(Alo* l);
Alo* dernier_non_nil(Alo* l);
int indice_dernier_non_nil(Alo* l);
int nombre_non_nil(Alo* l);
// How many elements carry a nom property (elements must be objects, symbols or nil).
int nombre_nommes(Alo* l);

// ---------------------------------------------------------------------------------------
// Search (identity = the same value; loose = egal_souple_alo)

// The first cell whose element is the value (two wrappers of one foreign object match).
Alo* memq(Alo* valeur, Alo* l);
Alo* memq(Etranger* valeur, Alo* l);
inline Alo* memq(std::nullptr_t, Alo* l) { return memq(static_cast<Alo*>(nullptr), l); }
// The first cell whose element is loosely equal to the value.
Alo* member(Alo* valeur, Alo* l);
bool member_entier(int32_t n, Alo* l);
// x nil or a list: memq; else identity of value and x.
bool appartient_ou_egal(Alo* valeur, Alo* x);
// The value is the list itself or an element at any depth.
bool apparait_dans(Alo* valeur, Alo* l);
// The position of the first loosely equal element, -1 when none.
int position(Alo* valeur, Alo* l);
// The first sub-list whose first element is loosely equal to the key.
Alo* assoc(Alo* cle, Alo* listes);
// Every element of b is memq in a.
bool inclus(Alo* a, Alo* b);

// ---------------------------------------------------------------------------------------
// Removing and inserting: each returns the possibly new first cell; store it back.

// Unlinks the first cell whose stored element is the value (loosely equal for _eq).
Alo* del1q(Alo* l, Alo* valeur);
Alo* del1q(Alo* l, Etranger* valeur);
inline Alo* del1q(Alo* l, std::nullptr_t) { return del1q(l, static_cast<Alo*>(nullptr)); }
Alo* del1q_eq(Alo* l, Alo* valeur);
// Unlinks the cell at position n; past the end the list is unchanged.
Alo* del_nth(Alo* l, int n);
// A new cell holding the value before position n (at the end past the end).
Alo* ins_nth(Alo* l, int n, Alo* valeur);
// Inserts into a non-empty list sorted after its first k cells; the value goes after the
// elements equal to it and never before the first k; the first cell stays the first cell.
Alo* insere_trie(Comparaison comparaison, int k, Alo* parametre, Alo* l, Alo* valeur);
// A non-nil value not yet a member goes to the front.
Alo* adjoin(Alo* valeur, Alo* l);
// A value not yet a member is added at the end.
Alo* ajouter_si_absent(Alo* l, Alo* valeur);
// Every non-nil non-list element of the nested list, depth-first, not yet a member of the
// list is added at its end; result the list.
Alo* union_arbre(Alo* arbre, Alo* l);
// A new list of the elements for which predicat(parametre, element) holds, in order.
Alo* filtrer(Predicat predicat, Alo* parametre, Alo* l);

// ---------------------------------------------------------------------------------------
// Sorting: a merge sort of the cells in place; result the new first cell. Equal elements do
// not keep their order (a list of equal elements comes out reversed): put the tie-break into
// the comparison when the order matters. When the comparison raises, the sort still relinks
// every cell, puts the old first cell back in front and passes the error on.

Alo* trier(Comparaison comparaison, Alo* parametre, Alo* l);

// The order in which the merge sort of trier puts n elements, as their indices, under a
// comparison of indices: exactly trier's order (equal elements included), on an array. A
// caller that compares precomputed keys of the elements gets trier's result without
// computing the keys at each comparison.
template <class Inferieur>
std::vector<uint32_t> ordre_tri_fusion(size_t n, Inferieur&& inferieur);
// Relinks the cells of the list in that order of their positions (ordre_tri_fusion of its
// length); result the new first cell, held by the caller in place of the old one.
Alo* relier_dans_ordre(Alo* l, const std::vector<uint32_t>& ordre);
// trier over a comparison of the elements' positions in the list; a comparison that raises
// is handled as by trier (every cell relinked, the old first cell back in front, the error
// passed on).
template <class Inferieur>
Alo* trier_par_positions(Alo* l, Inferieur&& inferieur);
Alo* trier_inf(Alo* l);
// inf of the first elements; when they are loosely equal, inf of the second elements.
Alo* trier_couples(Alo* l);
Alo* trier_par_car(Alo* l);
Alo* trier_par_nieme(Alo* l, int n);

// Shuffles the elements in place (a uniform draw from the shared random source); result
// the list.
Alo* liste_hasard(Alo* l);

// ---------------------------------------------------------------------------------------
// Freeing cells without their elements: the elements are never freed (the hold of each
// freed cell on its element is given back). The walk stops at a permanent cell, at anything
// that is not a cell, and at a cell held elsewhere than by the walk (shared by append or by
// a copy). The variable is set to nil.

void liberer_cellules(Alo*& l);
// Also the cells of nested lists.
void liberer_cellules_rec(Alo*& l);

// ---------------------------------------------------------------------------------------
// Display texts: "(" then, for each element, one blank and its display text (nested lists
// the same way, nil as "()"), then ")".

std::string ListeToStr(Alo* l);
std::string ListeToStrSansParentheses(Alo* l);

// ---------------------------------------------------------------------------------------
// The merge sort's order, on arrays

namespace detail_tri {

// Merges the sorted runs a and b (a the first half) as the cells' merge does: on a tie between
// the heads b's goes first; then the current run goes on while the other run's head is not
// below its next element.
// T is what the array holds: an index, or an element with its index (which spares the
// comparison a look-up).
template <class T, class Inferieur>
void fusionner_indices(const T* a, size_t na, const T* b, size_t nb, T* sortie, Inferieur& inf) {
  const T* cour = a;
  size_t ncour = na;
  const T* autre = b;
  size_t nautre = nb;
  if (!inf(a[0], b[0])) {
    std::swap(cour, autre);
    std::swap(ncour, nautre);
  }
  size_t k = 0, ic = 1, io = 0;
  sortie[k++] = cour[0];
  while (ic < ncour) {
    if (inf(autre[io], cour[ic])) {
      // The other run's head comes next; the rest of the current run becomes the other run.
      sortie[k++] = autre[io];
      const T* reste = cour + ic;
      const size_t nreste = ncour - ic;
      cour = autre + io;
      ncour = nautre - io;
      ic = 1;
      autre = reste;
      nautre = nreste;
      io = 0;
    } else {
      sortie[k++] = cour[ic++];
    }
  }
  for (; io < nautre; ++io) sortie[k++] = autre[io];
}

// Sorts t[0, n) into t, or into tampon with vers_tampon; the other array is the scratch
// space (the halves are sorted into it and merged back, so nothing is copied).
template <class T, class Inferieur>
void trier_indices(T* t, T* tampon, size_t n, bool vers_tampon, Inferieur& inf) {
  if (n < 2) {
    if (n == 1 && vers_tampon) tampon[0] = t[0];
    return;
  }
  if (n == 2) {
    // The merge of two single elements, without its set-up: b first unless a is below it.
    const T a = t[0], b = t[1];
    T* sortie = vers_tampon ? tampon : t;
    const bool dans_l_ordre = inf(a, b);
    sortie[0] = dans_l_ordre ? a : b;
    sortie[1] = dans_l_ordre ? b : a;
    return;
  }
  const size_t m = n / 2;
  trier_indices(t, tampon, m, !vers_tampon, inf);
  trier_indices(t + m, tampon + m, n - m, !vers_tampon, inf);
  const T* source = vers_tampon ? t : tampon;
  fusionner_indices(source, m, source + m, n - m, vers_tampon ? tampon : t, inf);
}

}  // namespace detail_tri

// The end of a sort of the list's cells in that order: relinked (result the new first
// cell); after a failure (echec set), relinked with the old first cell in front and the
// error passed on.
Alo* relier_apres_tri(Alo* l, const std::vector<uint32_t>& ordre, const std::exception_ptr& echec);

template <class Inferieur>
std::vector<uint32_t> ordre_tri_fusion(size_t n, Inferieur&& inferieur) {
  std::vector<uint32_t> ordre(n), tampon(n);
  for (size_t i = 0; i < n; ++i) ordre[i] = static_cast<uint32_t>(i);
  if (n > 1) detail_tri::trier_indices(ordre.data(), tampon.data(), n, false, inferieur);
  return ordre;
}

template <class Inferieur>
Alo* trier_par_positions(Alo* l, Inferieur&& inferieur) {
  if (!l) return nullptr;
  const size_t n = static_cast<size_t>(longueur(l));
  std::exception_ptr echec;
  auto sure = [&](uint32_t a, uint32_t b) {
    if (echec) return false;
    try {
      return static_cast<bool>(inferieur(a, b));
    } catch (...) {
      echec = std::current_exception();
      return false;
    }
  };
  return relier_apres_tri(l, ordre_tri_fusion(n, sure), echec);
}

}  // namespace valdore
