// The splitter: dragging it resizes its target along the bar's axis, grows the control above
// (or left of) a bar aligned after it and shrinks the one below a bar aligned to the bottom,
// never below the minimum, lets the window adjust the new size, and does nothing disabled.
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "platform/splitter.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(Separateur, DraggingResizesItsTargetWithinTheMinimum) {
  Fiche f("Fiche1");
  f.fixer_taille(400, 500);
  Panneau haut("PanelHaut"), reste("PanelReste"), bas("PanelBas");
  Separateur s("Splitter1"), s2("Splitter2");
  for (Controle* c : std::initializer_list<Controle*>{&haut, &s, &bas, &s2, &reste}) f.ajouter(*c);
  haut.fixer_alignement(Alignement::haut);
  haut.fixer_hauteur(100);
  bas.fixer_alignement(Alignement::bas);
  bas.fixer_hauteur(100);
  s2.fixer_alignement(Alignement::bas);
  reste.fixer_alignement(Alignement::client);
  s.fixer_cible(&haut);
  s2.fixer_cible(&bas);
  s.fixer_taille_min(60);
  int deplacements = 0;
  s.sur_deplacement = [&] { ++deplacements; };
  struct Cas {
    Separateur* barre;
    int distance;
    Panneau* cible;
    int attendu;
  } cas[] = {
      {&s, 40, &haut, 140},   // down: the panel above grows
      {&s, -200, &haut, 60},  // far up: stops at the minimum
      {&s2, -30, &bas, 130},  // a bar at the bottom moved up: the panel below grows
      {&s2, 200, &bas, 30},   // the default minimum
  };
  for (const Cas& c : cas) {
    c.barre->glisser_par_utilisateur(c.distance);
    EXPECT_EQ(c.cible->hauteur(), c.attendu) << c.barre->nom() << " " << c.distance;
  }
  EXPECT_EQ(deplacements, 2);
  EXPECT_EQ(s.haut(), haut.bas()) << "the bar follows its target in the layout";
  // The window's adjustment, then a disabled bar.
  s.sur_redimension_possible = [](int& t) { t = t / 10 * 10; };
  s.glisser_par_utilisateur(17);
  EXPECT_EQ(haut.hauteur(), 70);
  s.fixer_actif(false);
  s.glisser_par_utilisateur(50);
  EXPECT_EQ(haut.hauteur(), 70);
}

}  // namespace
}  // namespace valdore
