// The Qt binding of a menu: the items of a root Menu become the menus of a QMenuBar, or the
// items of a pop-up QMenu. Every item follows its state (caption, check mark, enabled,
// visible, shortcut); choosing an action calls ElementMenu::cliquer, and opening a sub-menu
// calls the cliquer of its item first (so that it can set its items, as on the desktop
// toolkit). Items added or removed are mirrored at once. In a bar, the actions inside a
// sub-menu are made when it first opens or they are asked for (those with a shortcut at once).
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace valdore {

class ElementMenu;
class Menu;
class LienMenu;

class MenuQt {
 public:
  // The menu's items as the menus of a bar.
  MenuQt(Menu& racine, QMenuBar* barre);
  // A pop-up menu (a QMenu parented to the given widget), shown when the Menu asks.
  MenuQt(Menu& racine, QWidget* parent);
  ~MenuQt();
  MenuQt(const MenuQt&) = delete;
  MenuQt& operator=(const MenuQt&) = delete;

  QAction* action_de(const ElementMenu& e) const;
  QMenu* menu_de(const ElementMenu& e) const;
  QMenu* popup() const;
  // A binding made by the pop-up service for one showing: not held by a window.
  void liberer_tenue();
  // Lets go of the menu at once (its window is rebuilt or gone, its showing is over): the
  // items are no longer followed nor called; the binding itself goes after the events under
  // way (platform/qt/qt_lifetime.h), as its destructor hands its widgets over.
  void detacher();

 private:
  friend class LienMenu;
  LienMenu* lien(const ElementMenu* e) const;
  void planifier_reconstruction(ElementMenu* e);
  QObject contexte_;  // context of every connection: none outlives this object
  QPointer<QMenu> popup_;
  const Menu* tenu_ = nullptr;  // the pop-up menu this binding holds for a window
  bool differer_ = false;       // a bar's: the actions inside its sub-menus are made when needed
  std::unordered_map<const ElementMenu*, LienMenu*> liens_;
  std::unique_ptr<LienMenu> racine_;
};

// The pop-up service of the binding: a pop-up menu that no window holds is shown in a QMenu
// of its own, made when it is asked for and dropped once it has closed.
class PopupsQt;
// Installs it (installer_services_qt does); the service lives until the end of the program.
void installer_popups_qt();
// The QMenu on screen for that menu, by either way, or nullptr.
QMenu* popup_montre(const Menu& m);

}  // namespace valdore
