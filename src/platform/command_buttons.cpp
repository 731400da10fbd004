#include "platform/command_buttons.h"

#include "platform/control.h"

namespace valdore {

namespace {

BoutonCommande* focus_bouton = nullptr;

template <class F>
void parcourir(Conteneur& c, F&& f) {
  for (Controle* e : c.enfants()) {
    if (auto* b = dynamic_cast<BoutonCommande*>(e)) f(*b);
    if (auto* sous = dynamic_cast<Conteneur*>(e)) parcourir(*sous, f);
  }
}

bool utilisable(const BoutonCommande& b) { return b.visible() && b.actif() && b.est_montre(); }

}  // namespace

BoutonCommande::~BoutonCommande() {
  if (focus_bouton == this) focus_bouton = nullptr;
}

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

void BoutonCommande::prendre_focus() {
  if (focus_bouton == this) return;
  BoutonCommande* ancien = focus_bouton;
  focus_bouton = this;
  if (ancien) ancien->signaler(Aspect::selection);
  signaler(Aspect::selection);
}

bool BoutonCommande::a_le_focus() const { return focus_bouton == this; }

BoutonCommande* BoutonCommande::bouton_focus() { return focus_bouton; }

void BoutonCommande::perdre_focus() {
  if (focus_bouton != this) return;
  focus_bouton = nullptr;
  signaler(Aspect::selection);
}

bool touche_entree(Conteneur& fiche) {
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
    if (utilisable(b) && (!premier || b.ordre_tab() < premier->ordre_tab())) premier = &b;
  });
  return premier;
}

}  // namespace valdore
