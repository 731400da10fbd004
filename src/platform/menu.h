// Menus: a main menu (the bar of a form) or a pop-up menu, made of items that own their
// sub-items. An item has a caption ("&" before the accelerator letter, "-" for a separator),
// a check mark, enabled and visible flags, an optional shortcut text ("Ctrl+N", "F3") and an
// on-click handler. As with the desktop toolkit, an item that has sub-items runs its handler
// when its sub-menu opens, so that it can set the captions and check marks of its items.
#pragma once

#include "platform/observable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

class ElementMenu : public Observable {
 public:
  ElementMenu(std::string nom, std::string legende);
  ~ElementMenu() override;

  const std::string& nom() const { return nom_; }
  ElementMenu* parent() const { return parent_; }

  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);
  // The caption without its accelerator marks ("&&" stands for one "&").
  std::string legende_sans_accelerateur() const;
  bool est_separateur() const { return legende_ == "-"; }

  bool coche() const { return coche_; }
  void fixer_coche(bool c);
  bool actif() const { return actif_; }
  void fixer_actif(bool a);
  bool visible() const { return visible_; }
  void fixer_visible(bool v);
  const std::string& raccourci() const { return raccourci_; }
  void fixer_raccourci(const std::string& r);

  std::function<void()> sur_clic;
  // The user's choice of the item (or the opening of its sub-menu): nothing when the item is
  // disabled or hidden.
  void cliquer();

  // Sub-items, owned by this item.
  ElementMenu& ajouter(const std::string& nom, const std::string& legende);
  ElementMenu& inserer(size_t index, const std::string& nom, const std::string& legende);
  ElementMenu& ajouter_separateur(const std::string& nom) { return ajouter(nom, "-"); }
  void retirer(ElementMenu& e);  // destroys the item
  void vider();
  const std::vector<std::unique_ptr<ElementMenu>>& elements() const { return elements_; }
  size_t nombre() const { return elements_.size(); }
  ElementMenu& element(size_t i) const { return *elements_.at(i); }
  // The descendant of that name, depth first, or nullptr.
  ElementMenu* trouver(const std::string& nom) const;

 private:
  std::string nom_;
  std::string legende_;
  ElementMenu* parent_ = nullptr;
  bool coche_ = false;
  bool actif_ = true;
  bool visible_ = true;
  std::string raccourci_;
  std::vector<std::unique_ptr<ElementMenu>> elements_;
};

// The root of a menu: its items are the top-level menus of a bar, or the items of a pop-up.
class Menu : public ElementMenu {
 public:
  explicit Menu(std::string nom) : ElementMenu(std::move(nom), "") {}

  // Pop-up menus: shows the menu at a point of the screen (pixels). The binding pops it up
  // (the window that holds it, else the pop-up service); without a screen the request is
  // only remembered.
  void montrer(int x, int y);
  // The same where the mouse is (a button's or a right click's menu); (x, y) is remembered
  // and serves where there is no mouse.
  void montrer_a_la_souris(int x = 0, int y = 0);
  int popups_demandes() const { return popups_; }
  int x_popup() const { return x_popup_; }
  int y_popup() const { return y_popup_; }
  bool popup_a_la_souris() const { return a_la_souris_; }

 private:
  void montrer_en(int x, int y, bool a_la_souris);
  int popups_ = 0;
  int x_popup_ = 0, y_popup_ = 0;
  bool a_la_souris_ = false;
};

// Showing a pop-up menu that no window of the binding holds (the menus of a table window
// docked into a page of the main window): the binding installs the service; nullptr removes
// it. a_la_souris: the menu goes where the mouse is, else at (x, y).
class ServicePopups {
 public:
  virtual ~ServicePopups() = default;
  virtual void montrer(Menu& m, int x, int y, bool a_la_souris) = 0;
};
void installer_service_popups(ServicePopups* s);

}  // namespace valdore
