// The base of every on-screen control: name, place in its parent, size, alignment, visible and
// enabled flags, hint, colour and font. Containers (forms and panels) hold their children in
// order and lay out the aligned ones, the way the desktop toolkit does: children aligned to
// the top, then the bottom, then the left, then the right take strips of the remaining client
// area in that order, and a child aligned to the client takes what is left. The layout is
// plain state, so that a window's sizes are right in a test without a screen.
//
// Controls do not own one another: a window class holds its controls as members and adds
// them to their containers. A control removes itself from its parent when destroyed.
#pragma once

#include "platform/colours_fonts.h"
#include "platform/observable.h"

#include <string>
#include <vector>

namespace valdore {

class Conteneur;
class Fiche;
class Menu;

enum class Alignement : uint8_t { aucun, haut, bas, gauche, droite, client };

class Controle : public Observable {
 public:
  explicit Controle(std::string nom);
  ~Controle() override;

  const std::string& nom() const { return nom_; }
  Conteneur* parent() const { return parent_; }
  // The form that holds this control (itself for a form), or nullptr.
  Fiche* fiche();

  // Place in the parent's client area and size, in pixels.
  int gauche() const { return gauche_; }
  int haut() const { return haut_; }
  int largeur() const { return largeur_; }
  int hauteur() const { return hauteur_; }
  int droite() const { return gauche_ + largeur_; }
  int bas() const { return haut_ + hauteur_; }
  void fixer_limites(int gauche, int haut, int largeur, int hauteur);
  void fixer_position(int gauche, int haut) { fixer_limites(gauche, haut, largeur_, hauteur_); }
  void fixer_taille(int largeur, int hauteur) { fixer_limites(gauche_, haut_, largeur, hauteur); }
  void fixer_largeur(int l) { fixer_limites(gauche_, haut_, l, hauteur_); }
  void fixer_hauteur(int h) { fixer_limites(gauche_, haut_, largeur_, h); }

  Alignement alignement() const { return alignement_; }
  void fixer_alignement(Alignement a);

  bool visible() const { return visible_; }
  void fixer_visible(bool v);
  // Visible, and so is every container up to its form (the form's own visibility is not
  // asked, so that a window works the same before it is shown and in a test).
  bool est_montre() const;

  bool actif() const { return actif_; }
  void fixer_actif(bool a);

  const std::string& indice() const { return indice_; }  // hint shown under the mouse
  void fixer_indice(const std::string& t);

  Couleur couleur() const { return couleur_; }  // background; COULEUR_DEFAUT for the style's
  void fixer_couleur(Couleur c);
  const Police& police() const { return police_; }
  void fixer_police(const Police& p);

  // The pop-up menu that a right click on the control opens where the mouse is (nullptr for
  // none; not owned).
  Menu* menu_popup() const { return menu_popup_; }
  void fixer_menu_popup(Menu* m) { menu_popup_ = m; }
  // The user's right click (the binding calls it): shows the pop-up menu; false when the
  // control has none.
  bool clic_droit();

 protected:
  // Called after the size changed (containers lay out their children again).
  virtual void apres_redimension() {}
  // Called after the font changed (auto-sized labels measure again).
  virtual void apres_police() {}

 private:
  friend class Conteneur;
  std::string nom_;
  Conteneur* parent_ = nullptr;
  int gauche_ = 0, haut_ = 0, largeur_ = 100, hauteur_ = 25;
  Alignement alignement_ = Alignement::aucun;
  bool visible_ = true;
  bool actif_ = true;
  std::string indice_;
  Couleur couleur_ = COULEUR_DEFAUT;
  Police police_;
  Menu* menu_popup_ = nullptr;
};

class Conteneur : public Controle {
 public:
  explicit Conteneur(std::string nom);
  ~Conteneur() override;

  // Adds a child at the end (taking it from its former parent); nothing when already there.
  void ajouter(Controle& enfant);
  void retirer(Controle& enfant);
  const std::vector<Controle*>& enfants() const { return enfants_; }
  // The descendant of that name, depth first, or nullptr.
  Controle* trouver(const std::string& nom) const;

  // Lays out the aligned children in the client area (the whole control).
  void disposer();

 protected:
  void apres_redimension() override { disposer(); }

 private:
  friend class Controle;
  void disposer_une_fois();
  std::vector<Controle*> enfants_;
  bool en_disposition_ = false;
  bool a_refaire_ = false;
};

}  // namespace valdore
