/*
 * Gives panels, labels and buttons their state changes and clicks. Setters return early when
 * nothing changes, otherwise they store the value and signal the aspect touched; a label also
 * measures itself again.
 */
#include "platform/simple_controls.h"

#include "platform/form.h"

#include <cmath>

namespace valdore {

void Panneau::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

void Panneau::cliquer() {
  if (!actif() || !est_montre()) return;
  if (sur_clic) sur_clic();
}

Etiquette::Etiquette(std::string nom) : Controle(std::move(nom)) { mesurer(); }

void Etiquette::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
  mesurer();
}

void Etiquette::fixer_taille_auto(bool a) {
  if (a == taille_auto_) return;
  taille_auto_ = a;
  mesurer();
}

void Etiquette::fixer_alignement_texte(AlignementTexte a) {
  if (a == alignement_texte_) return;
  alignement_texte_ = a;
  signaler(Aspect::apparence);
}

void Etiquette::mesurer() {
  if (!taille_auto_) return;
  const MesureurTexte& m = mesureur_texte();
  // Sizes are rounded up so that the text fits: a width of 41.2 gives 42.
  fixer_taille(static_cast<int>(std::ceil(m.largeur(police(), legende_))),
               static_cast<int>(std::ceil(m.hauteur(police()))));
}

void Bouton::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

void Bouton::fixer_image(const std::string& xpm) {
  if (xpm == image_) return;
  image_ = xpm;
  signaler(Aspect::texte);
}

void Bouton::cliquer() {
  if (!actif() || !est_montre()) return;
  // Locals only after the handler: it may destroy the button.
  Fiche* f = fiche();
  const int r = resultat_modal;
  if (f && r != 0) f->resultat_modal_ = r;
  if (sur_clic) {
    // The copy keeps the running handler alive if it replaces sur_clic or destroys the button.
    auto handler = sur_clic;
    handler();
  }
  // The form's present value is used, not r: with r = 2, a handler that sets 0 leaves the form
  // open, and one that sets 5 passes 5.
  if (f && r != 0 && f->resultat_modal() != 0) f->fixer_resultat_modal(f->resultat_modal());
}

}  // namespace valdore
