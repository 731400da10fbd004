/*
 * Holds the state of controls and computes the layout of containers. Setters return early when
 * nothing changes, otherwise they store the value and then signal it. A change to the size,
 * alignment or visibility of an aligned child leads to the parent's disposer, which places the
 * children again through fixer_limites. That call can come back to the same disposer, so a pair of
 * flags turns the nested request into another pass. Parent and child point at each other, and both
 * destructors undo the link.
 */
#include "platform/control.h"

#include "platform/form.h"
#include "platform/menu.h"

#include <algorithm>

namespace valdore {

bool Controle::clic_droit() {
  if (!menu_popup_ || !actif_ || !visible_) return false;
  menu_popup_->montrer_a_la_souris();
  return true;
}

Controle::Controle(std::string nom) : nom_(std::move(nom)) { police_.taille = 9; }

Controle::~Controle() {
  // Takes the control out of the parent's list, which holds plain pointers and would otherwise
  // keep one to a destroyed object.
  if (parent_) parent_->retirer(*this);
}

Fiche* Controle::fiche() {
  Controle* c = this;
  while (c) {
    if (auto* f = dynamic_cast<Fiche*>(c)) return f;
    c = c->parent_;
  }
  return nullptr;
}

void Controle::fixer_limites(int gauche, int haut, int largeur, int hauteur) {
  largeur = std::max(0, largeur);
  hauteur = std::max(0, hauteur);
  if (gauche == gauche_ && haut == haut_ && largeur == largeur_ && hauteur == hauteur_) return;
  bool taille_changee = largeur != largeur_ || hauteur != hauteur_;
  gauche_ = gauche;
  haut_ = haut;
  largeur_ = largeur;
  hauteur_ = hauteur;
  signaler(Aspect::geometrie);
  if (taille_changee) apres_redimension();
  // When the parent itself is placing this child, the call only asks for one more pass. That pass
  // finds the same limits, stops at the comparison above and so ends the loop.
  if (parent_ && alignement_ != Alignement::aucun && taille_changee) parent_->disposer();
}

void Controle::fixer_alignement(Alignement a) {
  if (a == alignement_) return;
  alignement_ = a;
  if (parent_) parent_->disposer();
}

void Controle::fixer_visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  signaler(Aspect::visibilite);
  if (parent_ && alignement_ != Alignement::aucun) parent_->disposer();
}

bool Controle::est_montre() const {
  for (const Controle* c = this; c; c = c->parent_) {
    // The form ends the walk before its own flag is read. A control outside a form is judged by
    // its own flag and those of its containers.
    if (dynamic_cast<const Fiche*>(c)) return true;
    if (!c->visible_) return false;
  }
  return true;
}

void Controle::fixer_actif(bool a) {
  if (a == actif_) return;
  actif_ = a;
  signaler(Aspect::activation);
}

void Controle::fixer_indice(const std::string& t) {
  if (t == indice_) return;
  indice_ = t;
  signaler(Aspect::texte);
}

void Controle::fixer_couleur(Couleur c) {
  if (c == couleur_) return;
  couleur_ = c;
  signaler(Aspect::apparence);
}

void Controle::fixer_police(const Police& p) {
  if (p == police_) return;
  police_ = p;
  signaler(Aspect::apparence);
  apres_police();
}

Conteneur::Conteneur(std::string nom) : Controle(std::move(nom)) {}

Conteneur::~Conteneur() {
  // Children may outlive the container, and their destructors would call retirer on it if parent_
  // were still set.
  for (Controle* c : enfants_) c->parent_ = nullptr;
  enfants_.clear();
}

void Conteneur::ajouter(Controle& enfant) {
  if (enfant.parent_ == this) return;
  // Climbs from this container to the root; meeting the new child there would close a cycle and
  // make the upward walks endless.
  for (Conteneur* p = this; p; p = p->parent_)
    if (p == &enfant) return;  // a container never goes inside itself
  if (enfant.parent_) enfant.parent_->retirer(enfant);
  enfants_.push_back(&enfant);
  enfant.parent_ = this;
  signaler(Aspect::structure);
  disposer();
}

void Conteneur::retirer(Controle& enfant) {
  auto it = std::find(enfants_.begin(), enfants_.end(), &enfant);
  if (it == enfants_.end()) return;
  enfants_.erase(it);
  // Cleared before the signal, so whoever reacts to it sees the child already detached.
  enfant.parent_ = nullptr;
  signaler(Aspect::structure);
  disposer();
}

Controle* Conteneur::trouver(const std::string& nom) const {
  for (Controle* c : enfants_) {
    if (c->nom() == nom) return c;
    if (auto* k = dynamic_cast<Conteneur*>(c))
      if (Controle* r = k->trouver(nom)) return r;
  }
  return nullptr;
}

void Conteneur::disposer() {
  // Asked again while laying out (a child that shows or hides a neighbour when its size
  // changes, as a picture that needs a scroll bar): laid out once more afterwards, a few
  // times at most so that children that keep changing cannot loop for ever.
  if (en_disposition_) {
    a_refaire_ = true;
    return;
  }
  en_disposition_ = true;
  for (int passe = 0; passe < 4; ++passe) {
    a_refaire_ = false;
    disposer_une_fois();
    if (!a_refaire_) break;
  }
  en_disposition_ = false;
}

// The free area runs from (g, h) to (d, b) and shrinks with each strip. In a 200 by 100 container,
// a top child 20 high, a bottom one 10 high and a left one 50 wide leave the client child at (50,
// 20), 150 wide and 70 high.
void Conteneur::disposer_une_fois() {
  int g = 0, h = 0, d = largeur(), b = hauteur();
  auto placer = [&](Alignement a) {
    for (Controle* c : enfants_) {
      if (!c->visible_ || c->alignement_ != a) continue;
      switch (a) {
        case Alignement::haut:
          c->fixer_limites(g, h, std::max(0, d - g), c->hauteur_);
          // Read back after the call, because the child may have changed its own height while
          // being resized.
          h += c->hauteur_;
          break;
        case Alignement::bas:
          c->fixer_limites(g, b - c->hauteur_, std::max(0, d - g), c->hauteur_);
          b -= c->hauteur_;
          break;
        case Alignement::gauche:
          c->fixer_limites(g, h, c->largeur_, std::max(0, b - h));
          g += c->largeur_;
          break;
        case Alignement::droite:
          c->fixer_limites(d - c->largeur_, h, c->largeur_, std::max(0, b - h));
          d -= c->largeur_;
          break;
        case Alignement::client:
          c->fixer_limites(g, h, std::max(0, d - g), std::max(0, b - h));
          break;
        case Alignement::aucun:
          break;
      }
    }
  };
  placer(Alignement::haut);
  placer(Alignement::bas);
  placer(Alignement::gauche);
  placer(Alignement::droite);
  placer(Alignement::client);
}

}  // namespace valdore
