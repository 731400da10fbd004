/*
 * Keeps a table's texts as one vector per column, each as long as the row count, beside sparse
 * tables of cell and row objects and a list of column widths. Operations that add, remove or move
 * rows go through one helper, so that these parallel vectors keep the same length and order. A
 * change of counts is followed by a clamping of the selection to the non-fixed cells, then by a
 * structure notice. Structure and content notices wait while a batch is open; selection, width and
 * appearance notices go out at once.
 */
#include "platform/grid_data.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace valdore {

namespace {
// cellule returns a reference, so its answer for a cell outside the grid must outlive the call.
const std::string vide;
}

DonneesGrille::DonneesGrille(std::string nom) : nom_(std::move(nom)) {
  // The desktop toolkit's defaults: 5 by 5 with one fixed row and one fixed column.
  colonnes_.assign(5, std::vector<std::string>(5));
  largeurs_.assign(5, largeur_defaut_);
  // Held apart from the columns, because a grid with no column has no vector to read the row count
  // from.
  nb_lignes_ = 5;
}

// Applies f to the vectors indexed by row. An empty object vector means that nothing was set
// there, so it is skipped: f may index or insert at a row it does not have. f must be generic,
// since the elements are strings in some vectors and pointers in others.
template <class F>
void DonneesGrille::pour_chaque_vecteur_de_ligne(F f) {
  for (auto& c : colonnes_) f(c);
  for (auto& o : objets_)
    if (!o.empty()) f(o);
  if (!objets_lignes_.empty()) f(objets_lignes_);
}

// The row methods pass column 0, so on a grid without columns they raise the error for any row.
void DonneesGrille::verifier(int col, int ligne) const {
  if (col < 0 || col >= nb_colonnes() || ligne < 0 || ligne >= nb_lignes_)
    throw std::out_of_range("grid " + nom_ + ": no cell (" + std::to_string(col) + ", " +
                            std::to_string(ligne) + ")");
}

void DonneesGrille::signaler_structure() {
  if (maj_ > 0) {
    structure_en_attente_ = true;
    return;
  }
  signaler(Aspect::structure);
}

// A negative col stands for the whole content. Inside a batch the cell is not remembered: the
// batch ends with one general content notice.
void DonneesGrille::signaler_contenu(int col, int ligne) {
  if (maj_ > 0) {
    contenu_en_attente_ = true;
    return;
  }
  if (col < 0)
    signaler(Aspect::contenu);
  else
    signaler(Changement{Aspect::cellule, ligne, col});
}

// Batches nest: after two debut_maj, the first fin_maj brings maj_ from 2 to 1 and tells nothing.
// A call with no batch open is ignored. A structure notice stands for the content changes too.
void DonneesGrille::fin_maj() {
  if (maj_ == 0) return;
  if (--maj_ > 0) return;
  bool s = structure_en_attente_, c = contenu_en_attente_;
  // Cleared before the notices go out, so that an observer which changes the grid in its turn does
  // not find old flags set.
  structure_en_attente_ = contenu_en_attente_ = false;
  if (s)
    signaler(Aspect::structure);
  else if (c)
    signaler(Aspect::contenu);
}

void DonneesGrille::fixer_nb_lignes(int n) {
  if (n < 0) throw std::out_of_range("grid " + nom_ + ": negative row count");
  if (n == nb_lignes_) return;
  nb_lignes_ = n;
  // resize fills new rows with empty texts or null pointers. Shrinking to 0 rows empties the
  // object vectors, which brings them back to the state where nothing is set.
  pour_chaque_vecteur_de_ligne([n](auto& v) { v.resize(static_cast<size_t>(n)); });
  lignes_fixes_ = std::min(lignes_fixes_, n);
  // Comes after both counts are final, since the clamping reads them: going from 5 rows to 3 with
  // current row 4 leaves row 2 current.
  ajuster_selection();
  signaler_structure();
}

void DonneesGrille::fixer_nb_colonnes(int n) {
  if (n < 0) throw std::out_of_range("grid " + nom_ + ": negative column count");
  if (n == nb_colonnes()) return;
  colonnes_.resize(static_cast<size_t>(n),
                   std::vector<std::string>(static_cast<size_t>(nb_lignes_)));
  // objets_ may be shorter than the columns, a missing entry meaning no object; it is therefore
  // cut here but never grown.
  if (objets_.size() > static_cast<size_t>(n)) objets_.resize(static_cast<size_t>(n));
  largeurs_.resize(static_cast<size_t>(n), largeur_defaut_);
  colonnes_fixes_ = std::min(colonnes_fixes_, n);
  ajuster_selection();
  signaler_structure();
}

void DonneesGrille::fixer_lignes_fixes(int n) {
  n = std::clamp(n, 0, nb_lignes_);
  if (n == lignes_fixes_) return;
  lignes_fixes_ = n;
  ajuster_selection();
  signaler_structure();
}

void DonneesGrille::fixer_colonnes_fixes(int n) {
  n = std::clamp(n, 0, nb_colonnes());
  if (n == colonnes_fixes_) return;
  colonnes_fixes_ = n;
  ajuster_selection();
  signaler_structure();
}

// The reference points into the grid: adding, removing or moving rows or columns can invalidate it
// or change its text, so copy the text to keep it.
const std::string& DonneesGrille::cellule(int col, int ligne) const {
  if (col < 0 || col >= nb_colonnes() || ligne < 0 || ligne >= nb_lignes_) return vide;
  return colonnes_[static_cast<size_t>(col)][static_cast<size_t>(ligne)];
}

void DonneesGrille::fixer_cellule(int col, int ligne, const std::string& texte) {
  verifier(col, ligne);
  std::string& c = colonnes_[static_cast<size_t>(col)][static_cast<size_t>(ligne)];
  if (c == texte) return;
  c = texte;
  signaler_contenu(col, ligne);
}

std::vector<std::string> DonneesGrille::ligne(int ligne) const {
  std::vector<std::string> r;
  r.reserve(colonnes_.size());
  for (int c = 0; c < nb_colonnes(); ++c) r.push_back(cellule(c, ligne));
  return r;
}

// Cells beyond the given texts keep theirs. One content notice covers the row, sent even when the
// texts were already the same.
void DonneesGrille::fixer_ligne(int ligne, const std::vector<std::string>& textes) {
  verifier(0, ligne);
  size_t n = std::min(textes.size(), colonnes_.size());
  for (size_t c = 0; c < n; ++c) colonnes_[c][static_cast<size_t>(ligne)] = textes[c];
  signaler_contenu(-1, -1);
}

void DonneesGrille::vider_ligne(int ligne) {
  verifier(0, ligne);
  const auto l = static_cast<size_t>(ligne);
  for (auto& c : colonnes_) c[l].clear();
  for (auto& o : objets_)
    if (!o.empty()) o[l] = nullptr;
  if (!objets_lignes_.empty()) objets_lignes_[l] = nullptr;
  signaler_contenu(-1, -1);
}

// The object vectors go back to empty, their unset state. The objects themselves are not
// destroyed: the grid holds plain pointers and does not own them.
void DonneesGrille::vider() {
  for (auto& c : colonnes_) std::fill(c.begin(), c.end(), std::string());
  objets_.clear();
  objets_lignes_.clear();
  signaler_contenu(-1, -1);
}

void* DonneesGrille::objet(int col, int ligne) const {
  if (col < 0 || static_cast<size_t>(col) >= objets_.size() || ligne < 0 || ligne >= nb_lignes_)
    return nullptr;
  const auto& o = objets_[static_cast<size_t>(col)];
  return o.empty() ? nullptr : o[static_cast<size_t>(ligne)];
}

// Room is made in two steps, and only for a non-null object. On a new 5 by 5 grid, an object in
// column 3 gives objets_ four entries: three empty, and one of 5 pointers. Observers are not told.
void DonneesGrille::fixer_objet(int col, int ligne, void* objet) {
  verifier(col, ligne);
  if (objets_.size() <= static_cast<size_t>(col)) {
    if (!objet) return;
    objets_.resize(static_cast<size_t>(col) + 1);
  }
  auto& o = objets_[static_cast<size_t>(col)];
  if (o.empty()) {
    if (!objet) return;
    o.assign(static_cast<size_t>(nb_lignes_), nullptr);
  }
  o[static_cast<size_t>(ligne)] = objet;
}

void* DonneesGrille::objet_ligne(int ligne) const {
  if (ligne < 0 || ligne >= nb_lignes_ || objets_lignes_.empty()) return nullptr;
  return objets_lignes_[static_cast<size_t>(ligne)];
}

void DonneesGrille::fixer_objet_ligne(int ligne, void* objet) {
  verifier(0, ligne);
  if (objets_lignes_.empty()) {
    if (!objet) return;
    objets_lignes_.assign(static_cast<size_t>(nb_lignes_), nullptr);
  }
  objets_lignes_[static_cast<size_t>(ligne)] = objet;
}

// A null object is refused first; otherwise it would match the first row that has none.
int DonneesGrille::ligne_de_objet(const void* objet) const {
  if (objets_lignes_.empty() || !objet) return -1;
  for (int l = lignes_fixes_; l < nb_lignes_; ++l)
    if (objets_lignes_[static_cast<size_t>(l)] == objet) return l;
  return -1;
}

// An index equal to the row count appends. The fixed count and the current row number do not
// follow the rows: inserting at 0 with one fixed row makes the new row the heading.
void DonneesGrille::inserer_ligne(int index) {
  if (index < 0 || index > nb_lignes_)
    throw std::out_of_range("grid " + nom_ + ": cannot insert a row at " + std::to_string(index));
  const auto i = static_cast<std::ptrdiff_t>(index);
  pour_chaque_vecteur_de_ligne([i](auto& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    v.insert(v.begin() + i, T{});
  });
  ++nb_lignes_;
  ajuster_selection();
  signaler_structure();
}

// Deleting a fixed row leaves the fixed count as it is while enough rows remain, so the next row
// becomes fixed in its place.
void DonneesGrille::supprimer_ligne(int index) {
  verifier(0, index);
  const auto i = static_cast<std::ptrdiff_t>(index);
  pour_chaque_vecteur_de_ligne([i](auto& v) { v.erase(v.begin() + i); });
  --nb_lignes_;
  lignes_fixes_ = std::min(lignes_fixes_, nb_lignes_);
  ajuster_selection();
  signaler_structure();
}

void DonneesGrille::deplacer_ligne(int de, int vers) {
  verifier(0, de);
  verifier(0, vers);
  if (de == vers) return;
  const auto a = static_cast<std::ptrdiff_t>(de), b = static_cast<std::ptrdiff_t>(vers);
  // Moving row 1 to 3 turns A B C D E into A C D B E; moving row 3 to 1 gives A D B C E. The
  // selection keeps its row numbers and does not follow the moved row.
  pour_chaque_vecteur_de_ligne([a, b](auto& v) {
    if (a < b)
      std::rotate(v.begin() + a, v.begin() + a + 1, v.begin() + b + 1);
    else
      std::rotate(v.begin() + b, v.begin() + a, v.begin() + a + 1);
  });
  signaler_contenu(-1, -1);
}

void DonneesGrille::echanger_lignes(int a, int b) {
  verifier(0, a);
  verifier(0, b);
  if (a == b) return;
  const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
  pour_chaque_vecteur_de_ligne([i, j](auto& v) { std::swap(v[i], v[j]); });
  signaler_contenu(-1, -1);
}

void DonneesGrille::ordonner_lignes(int premiere, const std::vector<int>& ordre) {
  const int n = static_cast<int>(ordre.size());
  if (n == 0) return;
  if (premiere < 0 || premiere + n > nb_lignes_)
    throw std::out_of_range("grid " + nom_ + ": rows to reorder outside the grid");
  // n numbers within 0..n-1 and none repeated make a permutation. The whole order is checked
  // before any row moves, so a refused order leaves the grid unchanged.
  std::vector<char> vu(static_cast<size_t>(n), 0);
  for (int k : ordre) {
    if (k < 0 || k >= n || vu[static_cast<size_t>(k)])
      throw std::invalid_argument("grid " + nom_ + ": the new order is not a permutation");
    vu[static_cast<size_t>(k)] = 1;
  }
  const auto p = static_cast<size_t>(premiere);
  pour_chaque_vecteur_de_ligne([&](auto& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    // The rows pass through a temporary vector, as writing in place would overwrite rows still to
    // be read. With premiere 1 and ordre {2, 0, 1}, rows A B C become C A B.
    std::vector<T> tmp;
    tmp.reserve(ordre.size());
    for (int k : ordre) tmp.push_back(std::move(v[p + static_cast<size_t>(k)]));
    std::move(tmp.begin(), tmp.end(), v.begin() + static_cast<std::ptrdiff_t>(p));
  });
  signaler_contenu(-1, -1);
}

int DonneesGrille::largeur_colonne(int col) const {
  if (col < 0 || col >= nb_colonnes()) return 0;
  return largeurs_[static_cast<size_t>(col)];
}

void DonneesGrille::fixer_largeur_colonne(int col, int largeur) {
  if (col < 0 || col >= nb_colonnes())
    throw std::out_of_range("grid " + nom_ + ": no column " + std::to_string(col));
  largeur = std::max(0, largeur);
  if (largeurs_[static_cast<size_t>(col)] == largeur) return;
  largeurs_[static_cast<size_t>(col)] = largeur;
  signaler(Changement{Aspect::largeurs, -1, col});
}

void DonneesGrille::fixer_largeur_colonne_defaut(int l) {
  largeur_defaut_ = std::max(0, l);
  std::fill(largeurs_.begin(), largeurs_.end(), largeur_defaut_);
  signaler(Aspect::largeurs);
}

// Row height has no aspect of its own and is told as a change of widths.
void DonneesGrille::fixer_hauteur_ligne(int h) {
  h = std::max(1, h);
  if (h == hauteur_ligne_) return;
  hauteur_ligne_ = h;
  signaler(Aspect::largeurs);
}

void DonneesGrille::borner_selection(bool garder_plage) {
  // The max keeps the upper bound from falling below the lower one, which std::clamp requires.
  // With one row, itself fixed, lmax is max(1, 0) = 1: the current row is then 1, just past the
  // last row, and reads as empty text.
  const int cmax = std::max(colonnes_fixes_, nb_colonnes() - 1);
  const int lmax = std::max(lignes_fixes_, nb_lignes_ - 1);
  colonne_ = std::clamp(colonne_, colonnes_fixes_, cmax);
  ligne_ = std::clamp(ligne_, lignes_fixes_, lmax);
  if (selection_ligne_) {
    selection_ = {colonnes_fixes_, ligne_, cmax, ligne_};
  } else if (!garder_plage || !selection_.contient(colonne_, ligne_)) {
    // The range shrinks to the current cell when it is not to be kept, or when clamping has moved
    // the current cell out of it.
    selection_ = {colonne_, ligne_, colonne_, ligne_};
  } else {
    // The current cell lies in the range and within the bounds, so clamping the edges to the same
    // bounds keeps it inside.
    selection_.gauche = std::clamp(selection_.gauche, colonnes_fixes_, cmax);
    selection_.droite = std::clamp(selection_.droite, colonnes_fixes_, cmax);
    selection_.haut = std::clamp(selection_.haut, lignes_fixes_, lmax);
    selection_.bas = std::clamp(selection_.bas, lignes_fixes_, lmax);
  }
}

void DonneesGrille::ajuster_selection() {
  const int c0 = colonne_, l0 = ligne_;
  const PlageGrille s0 = selection_;
  borner_selection(selection_plage_);
  if (c0 != colonne_ || l0 != ligne_ || !(s0 == selection_)) signaler(Aspect::selection);
}

// A cell outside the grid raises no error: on a new 5 by 5 grid, (0, 9) selects (1, 4).
void DonneesGrille::selectionner(int col, int ligne) {
  const int c0 = colonne_, l0 = ligne_;
  const PlageGrille s0 = selection_;
  colonne_ = col;
  ligne_ = ligne;
  selection_ = {col, ligne, col, ligne};
  borner_selection(false);
  if (c0 != colonne_ || l0 != ligne_ || !(s0 == selection_)) signaler(Aspect::selection);
}

void DonneesGrille::fixer_selection(const PlageGrille& p) {
  const int c0 = colonne_, l0 = ligne_;
  const PlageGrille s0 = selection_;
  // Corners may come in any order: (3, 4) to (1, 2) becomes columns 1 to 3, rows 2 to 4.
  selection_ = {std::min(p.gauche, p.droite), std::min(p.haut, p.bas), std::max(p.gauche, p.droite),
                std::max(p.haut, p.bas)};
  // The current cell stays when it lies in the new range, else it goes to the range's corner.
  if (!selection_.contient(colonne_, ligne_)) {
    colonne_ = selection_.gauche;
    ligne_ = selection_.haut;
  }
  // The range is kept here whatever selection_plage_ says; with that option off, the next
  // ajuster_selection reduces it to the current cell.
  borner_selection(true);
  if (c0 != colonne_ || l0 != ligne_ || !(s0 == selection_)) signaler(Aspect::selection);
}

void DonneesGrille::fixer_selection_ligne(bool s) {
  if (s == selection_ligne_) return;
  selection_ligne_ = s;
  // Turning the option off leaves the row selected as a range if ranges are allowed, else only the
  // current cell.
  ajuster_selection();
  signaler(Aspect::apparence);
}

void DonneesGrille::fixer_selection_plage(bool s) {
  if (s == selection_plage_) return;
  selection_plage_ = s;
  signaler(Aspect::apparence);
}

void DonneesGrille::fixer_edition(bool e) {
  if (e == edition_) return;
  edition_ = e;
  signaler(Aspect::apparence);
}

void DonneesGrille::deplacer_colonne(int de, int vers) {
  if (de < 0 || vers < 0 || de >= nb_colonnes() || vers >= nb_colonnes())
    throw std::out_of_range("grid " + nom_ + ": no column " + std::to_string(std::max(de, vers)));
  if (de == vers) return;
  // Rotates whole entries, so a column's texts move as one vector without being copied. Moving
  // column 0 to 2 turns widths 10, 20, 30 into 20, 30, 10.
  auto tourner = [de, vers](auto& v) {
    if (v.size() <= static_cast<size_t>(std::max(de, vers))) return;
    const auto a = static_cast<std::ptrdiff_t>(de), b = static_cast<std::ptrdiff_t>(vers);
    if (a < b)
      std::rotate(v.begin() + a, v.begin() + a + 1, v.begin() + b + 1);
    else
      std::rotate(v.begin() + b, v.begin() + a, v.begin() + a + 1);
  };
  tourner(colonnes_);
  if (!objets_.empty()) {
    // Padded with empty entries up to the column count; otherwise tourner would find the vector
    // too short and leave the objects under their old column numbers.
    if (objets_.size() < colonnes_.size()) objets_.resize(colonnes_.size());
    tourner(objets_);
  }
  tourner(largeurs_);
  signaler_structure();
}

}  // namespace valdore
