/*
 * Keeps the lines of a list box, the focused line and the selection, and signals each change to
 * whoever displays the control. Single selection is read from the index alone, multi-selection
 * from a flag on each line, and the selection methods branch on that mode. User actions go through
 * the same state, are ignored while the control is inactive, and call their handler last, so it
 * sees the new selection.
 */
#include "platform/list_box.h"

namespace valdore {

namespace {
// Gives texte() something lasting to refer to when the index is out of range; a temporary string
// would leave the caller a dangling reference.
const std::string vide;
}

const std::string& BoiteListe::texte(int i) const {
  return i >= 0 && i < nombre() ? lignes_[static_cast<size_t>(i)].texte : vide;
}

void* BoiteListe::objet(int i) const {
  return i >= 0 && i < nombre() ? lignes_[static_cast<size_t>(i)].objet : nullptr;
}

void BoiteListe::ajouter(const std::string& t, void* o) { inserer(nombre(), t, o); }

void BoiteListe::inserer(int i, const std::string& t, void* o) {
  if (i < 0 || i > nombre()) i = nombre();
  lignes_.insert(lignes_.begin() + i, Ligne{t, o, false});
  // Keeps the focus on the same line: with index 2, inserting at 1 makes it 3. An index of -1 is
  // never moved, as i is at least 0 here.
  if (indice_ >= i) ++indice_;
  signaler(Aspect::contenu);
}

void BoiteListe::supprimer(int i) {
  if (i < 0 || i >= nombre()) return;
  // Only the pointer to the object goes with the line; the object itself is not freed.
  lignes_.erase(lignes_.begin() + i);
  if (indice_ == i)
    indice_ = -1;
  else if (indice_ > i)
    --indice_;
  signaler(Aspect::contenu);
}

void BoiteListe::fixer_texte(int i, const std::string& t) {
  if (i < 0 || i >= nombre()) return;
  lignes_[static_cast<size_t>(i)].texte = t;
  signaler(Aspect::contenu);
}

void BoiteListe::vider() {
  lignes_.clear();
  indice_ = -1;
  signaler(Aspect::contenu);
}

void BoiteListe::remplacer(std::vector<std::string> textes, std::vector<void*> objets) {
  lignes_.clear();
  lignes_.reserve(textes.size());
  // Lines beyond the end of objets get a null object, and surplus objects are ignored.
  for (size_t i = 0; i < textes.size(); ++i)
    lignes_.push_back(Ligne{std::move(textes[i]), i < objets.size() ? objets[i] : nullptr, false});
  indice_ = -1;
  signaler(Aspect::contenu);
}

void BoiteListe::fixer_multi_selection(bool m) {
  if (m == multi_) return;
  multi_ = m;
  for (Ligne& l : lignes_) l.selectionne = false;
  signaler(Aspect::apparence);
}

void BoiteListe::fixer_indice(int i) {
  if (i < -1 || i >= nombre()) i = -1;
  // In multi-selection the flags are left alone, so moving the focus does not change what is
  // selected.
  if (!multi_)
    for (size_t k = 0; k < lignes_.size(); ++k) lignes_[k].selectionne = static_cast<int>(k) == i;
  indice_ = i;
  signaler(Aspect::selection);
}

bool BoiteListe::selectionne(int i) const {
  if (i < 0 || i >= nombre()) return false;
  return multi_ ? lignes_[static_cast<size_t>(i)].selectionne : i == indice_;
}

void BoiteListe::fixer_selectionne(int i, bool s) {
  if (i < 0 || i >= nombre()) return;
  if (!multi_) {
    // With a single choice, selecting a line replaces the former one, and deselecting a line that
    // is not the chosen one has no effect.
    if (s)
      fixer_indice(i);
    else if (i == indice_)
      fixer_indice(-1);
    return;
  }
  lignes_[static_cast<size_t>(i)].selectionne = s;
  signaler(Aspect::selection);
}

void BoiteListe::tout_selectionner(bool s) {
  if (!multi_) {
    if (!s) fixer_indice(-1);
    return;
  }
  for (Ligne& l : lignes_) l.selectionne = s;
  signaler(Aspect::selection);
}

int BoiteListe::nb_selectionnes() const {
  int n = 0;
  for (int i = 0; i < nombre(); ++i) n += selectionne(i) ? 1 : 0;
  return n;
}

void BoiteListe::fixer_chasse_fixe(bool f) {
  if (f == chasse_fixe_) return;
  chasse_fixe_ = f;
  signaler(Aspect::apparence);
}

void BoiteListe::cliquer_par_utilisateur(int i) {
  if (!actif()) return;
  fixer_indice(i);
  // Adds the clicked line to the selection; lines already selected stay so.
  if (multi_) fixer_selectionne(i, true);
  if (sur_clic) {
    // The handler runs from a copy, so it may replace or clear sur_clic without destroying the
    // function being executed.
    auto h = sur_clic;
    h();
  }
}

void BoiteListe::selectionner_par_utilisateur(const std::vector<int>& choisies, int focus) {
  if (!actif()) return;
  if (multi_) {
    for (Ligne& l : lignes_) l.selectionne = false;
    for (int i : choisies)
      if (i >= 0 && i < nombre()) lignes_[static_cast<size_t>(i)].selectionne = true;
    indice_ = focus >= 0 && focus < nombre() ? focus : -1;
    signaler(Aspect::selection);
  } else {
    // In single selection the focus alone decides, and choisies is not read.
    fixer_indice(focus);
  }
  if (sur_clic) {
    auto h = sur_clic;
    h();
  }
}

void BoiteListe::double_cliquer_par_utilisateur(int i) {
  if (!actif()) return;
  if (i >= 0 && i < nombre() && !selectionne(i)) fixer_selectionne(i, true);
  if (i >= 0 && i < nombre()) indice_ = i;
  if (sur_double_clic) {
    auto h = sur_double_clic;
    h();
  }
}

}  // namespace valdore
