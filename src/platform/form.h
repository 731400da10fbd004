// A form: a top-level window with a caption, a main menu, pop-up menus and child controls.
// Its size is the size of its client area (where the children go); its position is the
// window's place on the screen. A form is shown, hidden, closed, or shown modally through the
// dialog service (so that a test answers it as it answers any other dialog).
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class Menu;
class Bouton;

enum class Bordure : uint8_t { redimensionnable, fixe, aucune };

// The key codes that a form's key preview (Fiche::sur_touche_bas) receives; other keys come
// as 0 with their character.
namespace touches_fiche {
constexpr int gauche = 37, haut = 38, droite = 39, bas = 40, page_haut = 33, page_bas = 34,
              debut = 36, fin = 35, echap = 27, f11 = 122, entree = 13;
}  // namespace touches_fiche

namespace resultats {
// Modal results, as the desktop toolkit numbers them.
constexpr int aucun = 0, ok = 1, annuler = 2, abandonner = 3, reessayer = 4, ignorer = 5, oui = 6,
              non = 7, tous = 8;
}  // namespace resultats

class Fiche : public Conteneur {
 public:
  explicit Fiche(std::string nom);
  ~Fiche() override;

  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);

  // The bar of the form (nullptr for none); the form does not own it.
  Menu* menu_principal() const { return menu_principal_; }
  void fixer_menu_principal(Menu* m);
  // Pop-up menus that the binding must be able to show; not owned.
  void ajouter_menu_popup(Menu& m);
  const std::vector<Menu*>& menus_popup() const { return menus_popup_; }

  // The order in which the Tab key runs through the form's controls (children of the form,
  // at any depth, that outlive the order); controls not named keep the binding's own order
  // after them. Empty: the order in which the children were added.
  const std::vector<Controle*>& ordre_tabulation() const { return ordre_tabulation_; }
  void fixer_ordre_tabulation(std::vector<Controle*> ordre);

  Bordure bordure() const { return bordure_; }
  void fixer_bordure(Bordure b);
  // Placed at the centre of the screen when shown.
  bool centree() const { return centree_; }
  void fixer_centree(bool c) { centree_ = c; }
  // The window makes the widgets of a panel hidden when the window is made (and of all it
  // holds) only when the panel first shows or its widgets are first asked for: a window with
  // many pages and panels hidden at its opening shows quicker.
  bool panneaux_caches_tardifs() const { return panneaux_caches_tardifs_; }
  void fixer_panneaux_caches_tardifs(bool oui) { panneaux_caches_tardifs_ = oui; }

  // Shows the form (the window service makes its window on screen when it has none).
  void montrer();
  // Brings the shown window in front of the others (a dialog hidden behind another window).
  void amener_devant();
  int demandes_premier_plan() const { return premier_plan_; }
  void cacher() { fixer_visible(false); }
  // Asks the close handler (sur_fermeture_demandee); when it agrees the form is hidden, the
  // binding closes its window and sur_fermeture runs. False when the closing was refused.
  bool fermer();

  // Modal showing: the dialog service shows the form and returns its modal result.
  int montrer_modal();
  int resultat_modal() const { return resultat_modal_; }
  // Sets the result; a result other than 0 ends the modal showing.
  void fixer_resultat_modal(int r);

  std::function<bool()> sur_fermeture_demandee;
  std::function<void()> sur_fermeture;
  std::function<void()> sur_activation;
  std::function<void()> sur_redimension;
  // The user minimised or restored the window.
  std::function<void()> sur_minimisation;
  std::function<void()> sur_restauration;
  bool minimisee() const { return minimisee_; }
  // The program minimises or restores the window (a remote order): the same handlers run as
  // when the user does it, and the binding changes the window on screen.
  void minimiser(bool minimisee);

  // Key preview: every key typed in the window reaches the form before its controls. First
  // the key code (a touches_fiche code, 0 for another key) with Ctrl held or not; when that
  // handler does not take it (false), the character the key types (0 when none) goes to
  // sur_caractere. A handler that returns true keeps the key from the control.
  std::function<bool(int code, bool ctrl)> sur_touche_bas;
  std::function<bool(char c, bool ctrl)> sur_caractere;
  bool apercu_touches() const { return sur_touche_bas || sur_caractere; }
  bool touche_par_utilisateur(int code, bool ctrl, char c);

  // What the binding calls when the user acts on the window.
  void activer_par_utilisateur();
  void redimensionner_par_utilisateur(int largeur, int hauteur);
  void deplacer_par_utilisateur(int gauche, int haut);
  void minimiser_par_utilisateur(bool minimisee);

 protected:
  void apres_redimension() override;

 private:
  friend class Bouton;
  std::string legende_;
  Menu* menu_principal_ = nullptr;
  std::vector<Menu*> menus_popup_;
  std::vector<Controle*> ordre_tabulation_;
  Bordure bordure_ = Bordure::redimensionnable;
  bool centree_ = false;
  bool panneaux_caches_tardifs_ = false;
  int resultat_modal_ = 0;
  int premier_plan_ = 0;
  bool minimisee_ = false;
};

// Showing forms that are not modal: a form shown while no window of the binding holds it (a
// table window detached from its page, the help window) gets a window of its own from the
// installed service. Without a service, showing a form only sets its state (tests without a
// screen). The service is not owned; nullptr removes it.
class ServiceFenetres {
 public:
  virtual ~ServiceFenetres() = default;
  virtual void fiche_montree(Fiche& f) = 0;
};
void installer_service_fenetres(ServiceFenetres* s);
ServiceFenetres* service_fenetres();

}  // namespace valdore
