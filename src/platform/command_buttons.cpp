/*
 * Finds the button that Enter or Escape presses in a form, and the first one in tab order. All
 * three searches walk the container tree and pass over buttons that are hidden, disabled or inside
 * a hidden container. The key functions then click the button found.
 */
#include "platform/command_buttons.h"

#include "platform/control.h"
#include "platform/edit_box.h"
#include "platform/form.h"

namespace valdore {

namespace {

// Goes depth first in child order, so "first found" means the earliest child, with nested contents
// before later siblings.
template <class F>
void parcourir(Conteneur& c, F&& f) {
  for (Controle* e : c.enfants()) {
    if (auto* b = dynamic_cast<BoutonCommande*>(e)) f(*b);
    if (auto* sous = dynamic_cast<Conteneur*>(e)) parcourir(*sous, f);
  }
}

bool utilisable(const BoutonCommande& b) { return b.visible() && b.actif() && b.est_montre(); }

}  // namespace

void BoutonCommande::fixer_defaut(bool d) {
  if (d == defaut_) return;
  defaut_ = d;
  signaler(Aspect::apparence);
}

void BoutonCommande::fixer_annulation(bool a) { annulation_ = a; }

void BoutonCommande::fixer_ordre_tab(int n) {
  if (n == ordre_tab_) return;
  ordre_tab_ = n;
  signaler(Aspect::apparence);
}

bool touche_entree(Conteneur& fiche) {
  if (auto* f = dynamic_cast<Fiche*>(&fiche))
    if (auto* z = dynamic_cast<ZoneSaisie*>(focus_de(f)); z && z->taper_entree()) return false;
  BoutonCommande* choisi = nullptr;
  parcourir(fiche, [&](BoutonCommande& b) {
    if (b.a_le_focus() && utilisable(b)) choisi = &b;
  });
  if (!choisi)
    parcourir(fiche, [&](BoutonCommande& b) {
      if (!choisi && b.defaut() && utilisable(b)) choisi = &b;
    });
  if (!choisi) return false;
  choisi->cliquer();
  return true;
}

bool touche_echap(Conteneur& fiche) {
  BoutonCommande* choisi = nullptr;
  parcourir(fiche, [&](BoutonCommande& b) {
    if (!choisi && b.annulation() && utilisable(b)) choisi = &b;
  });
  if (!choisi) return false;
  choisi->cliquer();
  return true;
}

BoutonCommande* premier_bouton_tab(Conteneur& fiche) {
  BoutonCommande* premier = nullptr;
  parcourir(fiche, [&](BoutonCommande& b) {
    // The strict comparison keeps the earlier button on a tie: orders 2, 1, 1 give the second
    // button.
    if (utilisable(b) && (!premier || b.ordre_tab() < premier->ordre_tab())) premier = &b;
  });
  return premier;
}

}  // namespace valdore
