/*
 * Exercises the controls on their own, without a toolkit window: how forms lay out their children,
 * when clicks and closing take effect, how the memo trims its lines and who owns menu items.
 * Handlers are plain callables set by the test, and a recording observer attached to a control
 * counts the changes it announces, by aspect. Parents refer to controls that the test holds as
 * local variables, whereas menu items belong to their menu and end when they are removed.
 */
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(Disposition, AlignedChildrenShareTheClientAreaInToolkitOrder) {
  Fiche f("F");
  f.fixer_taille(400, 300);
  Panneau haut("haut"), bas("bas"), gauche("gauche"), droite("droite"), client("client"),
      libre("libre");
  haut.fixer_hauteur(30);
  bas.fixer_hauteur(20);
  gauche.fixer_largeur(50);
  droite.fixer_largeur(40);
  // Given no alignment, so it must keep these limits whatever its neighbours do.
  libre.fixer_limites(7, 8, 9, 10);
  // Added in an order unlike the layout order: the client child first.
  for (Panneau* p : {&client, &droite, &bas, &libre, &gauche, &haut}) f.ajouter(*p);
  client.fixer_alignement(Alignement::client);
  droite.fixer_alignement(Alignement::droite);
  bas.fixer_alignement(Alignement::bas);
  gauche.fixer_alignement(Alignement::gauche);
  haut.fixer_alignement(Alignement::haut);

  // Top and bottom take the full width first, left and right share the height between them (300 -
  // 30 - 20 = 250), and the client child gets what remains: 400 - 50 - 40 = 310 wide.
  struct Attendu {
    Controle* c;
    int g, h, l, ht;
  } cas[] = {
      {&haut, 0, 0, 400, 30},      {&bas, 0, 280, 400, 20},     {&gauche, 0, 30, 50, 250},
      {&droite, 360, 30, 40, 250}, {&client, 50, 30, 310, 250}, {&libre, 7, 8, 9, 10},
  };
  for (const auto& a : cas) {
    SCOPED_TRACE(a.c->nom());
    EXPECT_EQ(a.c->gauche(), a.g);
    EXPECT_EQ(a.c->haut(), a.h);
    EXPECT_EQ(a.c->largeur(), a.l);
    EXPECT_EQ(a.c->hauteur(), a.ht);
  }

  // Resizing the form, hiding an aligned child, or growing one lays out again.
  f.fixer_taille(500, 400);
  EXPECT_EQ(client.largeur(), 410);
  EXPECT_EQ(bas.haut(), 380);
  // A hidden child gives up its space: the client area starts at 0 and is 400 - 20 = 380 high.
  haut.fixer_visible(false);
  EXPECT_EQ(client.haut(), 0);
  EXPECT_EQ(client.hauteur(), 380);
  bas.fixer_hauteur(100);
  // The bottom panel now takes 100 of the 400, and the top one is still hidden.
  EXPECT_EQ(client.hauteur(), 300);
}

TEST(Disposition, NestedPanelsFollowTheirParentsSize) {
  Fiche f("F");
  f.fixer_taille(300, 200);
  Panneau p("p");
  Panneau dedans("dedans");
  p.fixer_alignement(Alignement::client);
  dedans.fixer_alignement(Alignement::bas);
  dedans.fixer_hauteur(10);
  p.ajouter(dedans);
  f.ajouter(p);
  EXPECT_EQ(dedans.largeur(), 300);
  // Positions are relative to the parent: the panel fills the 200 of the form, and 200 - 10 = 190.
  EXPECT_EQ(dedans.haut(), 190);
  f.fixer_taille(320, 100);
  EXPECT_EQ(dedans.largeur(), 320);
  EXPECT_EQ(dedans.haut(), 90);
}

// A child that shows or hides a neighbour when its own size changes (a picture that needs a
// bar across) is laid out again with the neighbour in place; one that keeps toggling stops.
TEST(Disposition, AChildShowingANeighbourWhileLaidOutIsLaidOutAgain) {
  Fiche f("F");
  f.fixer_taille(300, 200);
  Panneau barre("barre");
  BoiteDessin image("image");
  barre.fixer_alignement(Alignement::bas);
  barre.fixer_hauteur(16);
  barre.fixer_visible(false);
  image.fixer_alignement(Alignement::client);
  f.ajouter(barre);
  f.ajouter(image);
  // Runs during the layout itself, so changing the bar's visibility here asks for another layout
  // while one is under way.
  image.sur_redimension = [&] { barre.fixer_visible(image.largeur() < 250); };
  f.fixer_taille(200, 200);
  EXPECT_TRUE(barre.visible());
  // At 200 wide the picture is under 250, so the bar appears and takes 16 of the height, leaving
  // 184 to both checks.
  EXPECT_EQ(barre.haut(), 184);
  EXPECT_EQ(image.hauteur(), 184);
  f.fixer_taille(400, 200);
  EXPECT_FALSE(barre.visible());
  EXPECT_EQ(image.hauteur(), 200);

  int passes = 0;
  // Each pass changes the height of the picture, which calls the handler again. Without a limit on
  // the passes this would never end.
  image.sur_redimension = [&] {
    ++passes;
    barre.fixer_visible(!barre.visible());
  };
  f.fixer_taille(410, 210);
  EXPECT_LE(passes, 8);
}

TEST(Controles, DestroyedChildLeavesItsParentAndTellsItsObservers) {
  Fiche f("F");
  essai::ObservateurEnregistreur obs_f(f);
  {
    Etiquette e("e");
    essai::ObservateurEnregistreur obs_e(e);
    f.ajouter(e);
    EXPECT_EQ(f.trouver("e"), &e);
  }
  EXPECT_TRUE(f.enfants().empty());
  // One change for the child added and one for the child that left when its block ended.
  EXPECT_EQ(obs_f.compter(Aspect::structure), 2);
  // A container is never put inside itself or its own children.
  Panneau p("p"), q("q");
  p.ajouter(q);
  // Refused without an error: p keeps no parent, so the tree cannot form a loop.
  q.ajouter(p);
  EXPECT_EQ(p.parent(), nullptr);
}

TEST(Controles, LabelTakesTheSizeOfItsTextUnlessFixed) {
  Etiquette e("e");
  e.fixer_legende("A short text");
  const int l1 = e.largeur();
  e.fixer_legende("A much longer text than before");
  EXPECT_GT(e.largeur(), l1);
  EXPECT_GT(e.hauteur(), 0);
  // A copy: the label measures its text again when the font is set through fixer_police, not when
  // this variable changes.
  Police grande = e.police();
  grande.taille = 20;
  const int h1 = e.hauteur();
  e.fixer_police(grande);
  EXPECT_GT(e.hauteur(), h1);
  // From here on the size belongs to the caller, and a new caption no longer changes it.
  e.fixer_taille_auto(false);
  e.fixer_taille(10, 10);
  e.fixer_legende("Another text");
  EXPECT_EQ(e.largeur(), 10);
}

TEST(Controles, ButtonClickRunsOnlyWhenTheUserCouldPressIt) {
  Fiche f("F");
  Panneau p("p");
  Bouton b("b");
  int clics = 0;
  b.sur_clic = [&] { ++clics; };
  p.ajouter(b);
  f.ajouter(p);
  b.cliquer();  // the form itself need not be shown
  b.fixer_actif(false);
  b.cliquer();
  b.fixer_actif(true);
  // The button itself is still visible and enabled; a hidden parent is enough to block the click,
  // so only the first one counts.
  p.fixer_visible(false);  // hidden through its panel
  b.cliquer();
  EXPECT_EQ(clics, 1);
}

TEST(Controles, ButtonModalResultIsSetBeforeTheHandlerWhichMayKeepTheFormOpen) {
  Fiche f("F");
  Bouton ok("ok"), garder("garder");
  ok.resultat_modal = resultats::ok;
  int vu = -1;
  // Reads the form's result from inside the handler, to show that the button's own value was set
  // before the call.
  ok.sur_clic = [&] { vu = f.resultat_modal(); };
  garder.resultat_modal = resultats::ok;
  garder.sur_clic = [&] { f.fixer_resultat_modal(resultats::aucun); };
  f.ajouter(ok);
  f.ajouter(garder);
  essai::ObservateurEnregistreur obs(f);

  garder.cliquer();
  EXPECT_EQ(f.resultat_modal(), resultats::aucun);
  // The result was ok for a moment, but observers are told after the handler, and only if a result
  // remains. Telling them earlier would close the form that the handler wants to keep open.
  EXPECT_EQ(obs.compter(Aspect::resultat_modal), 0);
  ok.cliquer();
  EXPECT_EQ(vu, resultats::ok);
  EXPECT_EQ(obs.compter(Aspect::resultat_modal), 1);
}

TEST(Controles, FormClosingAsksItsHandlerFirst) {
  Fiche f("F");
  f.montrer();
  bool accepter = false;
  int fermetures = 0;
  f.sur_fermeture_demandee = [&] { return accepter; };
  f.sur_fermeture = [&] { ++fermetures; };
  // The refusal leaves the form shown and does not run sur_fermeture, which is counted once, for
  // the second attempt.
  EXPECT_FALSE(f.fermer());
  EXPECT_TRUE(f.visible());
  accepter = true;
  EXPECT_TRUE(f.fermer());
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(fermetures, 1);
}

TEST(Memo, AppendsWithinItsMaximumAndSplitsTextAtAnyLineBreak) {
  Memo m("m");
  essai::ObservateurEnregistreur obs(m);
  m.fixer_max_lignes(3);
  for (const char* l : {"1", "2", "3", "4", "5"}) m.ajouter(l);
  EXPECT_EQ(m.lignes(), (std::vector<std::string>{"3", "4", "5"}));
  // Each line added is announced, including those that made an older line drop out: five
  // announcements for three lines kept.
  EXPECT_EQ(obs.compter(Aspect::ligne_ajoutee), 5);
  EXPECT_EQ(obs.changements.back().ligne, 2);  // index of the new line after trimming

  m.fixer_max_lignes(0);
  // With the limit lifted by 0, the three kinds of line break all split. The break at the end adds
  // no empty fifth line, and texte joins with \r\n without one at the end.
  m.fixer_texte("a\r\nb\rc\nd\r\n");
  EXPECT_EQ(m.lignes(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(m.texte(), "a\r\nb\r\nc\r\nd");
  m.fixer_texte("x\r\n\r\ny");
  EXPECT_EQ(m.lignes(), (std::vector<std::string>{"x", "", "y"}));

  // Lowering the limit trims at once, from the oldest line, so "x" goes.
  m.fixer_max_lignes(2);
  EXPECT_EQ(m.lignes(), (std::vector<std::string>{"", "y"}));
}

TEST(Memo, UserTypingIsRefusedWhenReadOnly) {
  Memo m("m");
  int modifs = 0;
  m.sur_modification = [&] { ++modifs; };
  // Two lines in one edit call the handler once. The refused edit below neither changes the text
  // nor calls it.
  m.modifier_par_utilisateur("typed\nlines");
  EXPECT_EQ(m.nombre_lignes(), 2u);
  m.fixer_lecture_seule(true);
  m.modifier_par_utilisateur("other");
  EXPECT_EQ(m.lignes().front(), "typed");
  EXPECT_EQ(modifs, 1);
}

TEST(Menus, ItemsOwnTheirSubItemsAndAreFoundByName) {
  Menu m("m");
  ElementMenu& fichier = m.ajouter("Fichier1", "&Fichier");
  ElementMenu& ouvrir = fichier.ajouter("Ouvrir1", "&Ouvrir && fermer");
  fichier.ajouter_separateur("N1");
  // Inserted in front, which shifts Ouvrir1 to index 1 and the separator to 2. The reference
  // ouvrir must stay valid through this.
  fichier.inserer(0, "Nouveau1", "Nouveau");
  EXPECT_EQ(m.trouver("Ouvrir1"), &ouvrir);
  EXPECT_EQ(fichier.element(0).nom(), "Nouveau1");
  EXPECT_TRUE(fichier.element(2).est_separateur());
  // A single & marks the shortcut letter and is dropped; a double one stands for a real &.
  EXPECT_EQ(ouvrir.legende_sans_accelerateur(), "Ouvrir & fermer");
  EXPECT_EQ(ouvrir.parent(), &fichier);

  essai::ObservateurEnregistreur obs(ouvrir);
  // Removal destroys the item, so ouvrir must not be used after this line. The observer hears of
  // it once.
  fichier.retirer(ouvrir);
  EXPECT_EQ(m.trouver("Ouvrir1"), nullptr);
  EXPECT_EQ(obs.compter(Aspect::destruction), 1);
}

TEST(Menus, ClickRunsOnlyOnEnabledVisibleItemsAndSurvivesItsOwnRemoval) {
  Menu m("m");
  ElementMenu& e = m.ajouter("e", "E");
  int n = 0;
  e.sur_clic = [&] { ++n; };
  e.cliquer();
  e.fixer_actif(false);
  e.cliquer();
  e.fixer_actif(true);
  e.fixer_visible(false);
  e.cliquer();
  EXPECT_EQ(n, 1);

  // A handler that removes its own item (a list of recent files rebuilt on use).
  ElementMenu& recent = m.ajouter("recent", "R");
  // The handler goes on after removing the item that holds it, and still uses n, which it
  // captured. The click has to keep the handler alive until it returns.
  recent.sur_clic = [&] {
    m.retirer(recent);
    ++n;
  };
  recent.cliquer();
  EXPECT_EQ(n, 2);
  EXPECT_EQ(m.trouver("recent"), nullptr);
}

TEST(Menus, PopupRequestIsRememberedAndTold) {
  Menu p("p");
  essai::ObservateurEnregistreur obs(p);
  p.montrer(120, 45);
  EXPECT_EQ(p.popups_demandes(), 1);
  EXPECT_EQ(p.x_popup(), 120);
  ASSERT_EQ(obs.compter(Aspect::popup), 1);
  // The position travels in the general fields of the change: x as colonne and y as ligne.
  EXPECT_EQ(obs.changements.back().colonne, 120);
  EXPECT_EQ(obs.changements.back().ligne, 45);
}

}  // namespace
}  // namespace valdore
