#include "platform/qt/qt_menus.h"

#include "platform/error_hook.h"
#include "platform/menu.h"
#include "platform/observable.h"
#include "platform/qt/qt_lifetime.h"
#include "platform/qt/qt_texts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <unordered_set>
#include <vector>

namespace valdore {

namespace {
// The pop-up menus that a window of the binding holds, and how many windows hold each.
std::unordered_map<const Menu*, int>& popups_tenus() {
  static std::unordered_map<const Menu*, int> m;
  return m;
}
// The bindings alive: a handler may end (through a nested event loop) the binding whose
// action called it.
std::unordered_set<const MenuQt*>& menus_vivants() {
  static std::unordered_set<const MenuQt*> m;
  return m;
}
// The pop-up QMenus of every binding, by menu (the last one made).
std::unordered_map<const Menu*, QPointer<QMenu>>& qmenus_popups() {
  static std::unordered_map<const Menu*, QPointer<QMenu>> m;
  return m;
}
}  // namespace

// The binding of one item (or of the root, which has no action of its own). In a menu bar,
// the action of an item inside a sub-menu is made when that sub-menu is first opened, when
// the action is asked for, or at once when the item or one inside it has a shortcut (which
// works only through an action); the menus of the bar itself are made at once.
class LienMenu : public Observateur {
 public:
  // conteneur: the QMenuBar or QMenu that holds this item's action (for the root: the one
  // that holds its items); nullptr while the parent's sub-menu is not made. avant: the
  // action before which this one goes (nullptr: at the end).
  LienMenu(MenuQt& registre, ElementMenu& e, LienMenu* parent, QWidget* conteneur, bool racine,
           QAction* avant = nullptr)
      : registre_(registre), e_(&e), parent_(parent), conteneur_(conteneur), racine_(racine) {
    registre_.liens_[e_] = this;
    e_->ajouter_observateur(this);
    if (!racine_ && conteneur_ &&
        (!parent_ || !registre_.differer_ || parent_->rempli_ || requis(e)))
      creer_action(avant);
    construire_enfants();
  }

  ~LienMenu() override {
    enfants_.clear();
    lacher_element();
    if (!racine_) {
      if (action_ && conteneur_) conteneur_->removeAction(action_);
      // The action or its sub-menu may be the one whose choice is being handled.
      if (sous_menu_)
        detruire_apres_evenements(sous_menu_.data());
      else if (action_)
        detruire_apres_evenements(action_.data());
    }
  }

  // Lets go of the item and of those inside it: the binding no longer follows them nor
  // calls them (the actions stay until the binding goes).
  void detacher() {
    for (auto& enfant : enfants_) enfant->detacher();
    lacher_element();
  }

  void changement(Observable&, const Changement& ch) override {
    if (ch.aspect == Aspect::destruction) {
      registre_.liens_.erase(e_);
      e_ = nullptr;
      if (action_) action_->setVisible(false);
      return;
    }
    if (!e_) return;
    if (ch.aspect == Aspect::popup) {
      if (racine_ && registre_.popup_) {
        const bool souris = static_cast<Menu*>(e_)->popup_a_la_souris();
        registre_.popup_->popup(souris ? QCursor::pos() : QPoint(ch.colonne, ch.ligne));
      }
      return;
    }
    if (ch.aspect == Aspect::structure) {
      const bool veut_sous_menu = !e_->elements().empty();
      if (!racine_ && !action_) {
        // Not made yet: made as it is now when it is needed; a shortcut inside it now needs it.
        if (requis(*e_)) faire();
        construire_enfants();
      } else if (racine_ || (veut_sous_menu && sous_menu_)) {
        construire_enfants();
      } else if (veut_sous_menu != static_cast<bool>(sous_menu_)) {
        // The item turns into a sub-menu or back: its parent makes it again.
        registre_.planifier_reconstruction(e_->parent());
      }
      return;
    }
    if (!action_ && !racine_ && !e_->raccourci().empty()) faire();
    appliquer();
  }

  void appliquer() {
    if (!action_ || !e_) return;
    const QString t = vers_qstring(e_->legende());
    if (e_->est_separateur()) {
      action_->setSeparator(true);
    } else {
      action_->setSeparator(false);
      action_->setText(t);
      if (sous_menu_) sous_menu_->setTitle(t);
    }
    action_->setCheckable(e_->coche());
    action_->setChecked(e_->coche());
    action_->setEnabled(e_->actif());
    action_->setVisible(e_->visible());
    action_->setShortcut(QKeySequence(vers_qstring(e_->raccourci())));
  }

  // Binds the items again, keeping the bindings of the items still there when their order
  // is kept (only the new items' actions are made), otherwise making them all again.
  void construire_enfants() {
    QWidget* ou = racine_ ? conteneur_.data() : static_cast<QWidget*>(sous_menu_.data());
    if (!e_) {
      enfants_.clear();
      return;
    }
    std::unordered_map<const ElementMenu*, std::unique_ptr<LienMenu>> anciens;
    size_t dernier = 0;
    bool dans_l_ordre = true;
    std::unordered_map<const ElementMenu*, size_t> rang;
    for (size_t i = 0; i < enfants_.size(); ++i)
      if (enfants_[i]->e_) rang[enfants_[i]->e_] = i + 1;
    for (const auto& enfant : e_->elements()) {
      auto r = rang.find(enfant.get());
      if (r == rang.end()) continue;
      if (r->second < dernier) dans_l_ordre = false;
      dernier = r->second;
    }
    if (dans_l_ordre)
      for (auto& l : enfants_)
        if (l->e_ && l->sous_menu_attendu() == !l->e_->elements().empty())
          anciens[l->e_] = std::move(l);
    enfants_.clear();  // the items gone (or all, out of order) lose their actions
    std::vector<std::unique_ptr<LienMenu>> nouveaux(e_->elements().size());
    QAction* suivant = nullptr;
    for (size_t i = e_->elements().size(); i-- > 0;) {
      ElementMenu& enfant = *e_->elements()[i];
      auto a = anciens.find(&enfant);
      if (a != anciens.end())
        nouveaux[i] = std::move(a->second);
      else
        nouveaux[i] = std::make_unique<LienMenu>(registre_, enfant, racine_ ? nullptr : this, ou,
                                                 false, suivant);
      if (nouveaux[i]->action_) suivant = nouveaux[i]->action_;
    }
    enfants_ = std::move(nouveaux);
  }

  // Makes this item's action (and its parents' first) where it goes among its siblings.
  void faire() {
    if (racine_ || action_ || !e_) return;
    if (parent_) {
      parent_->faire();
      conteneur_ = parent_->sous_menu_.data();
    }
    if (!conteneur_) return;
    QAction* avant = nullptr;
    if (parent_) {
      bool apres = false;
      for (const auto& f : parent_->enfants_) {
        if (f.get() == this)
          apres = true;
        else if (apres && f->action_) {
          avant = f->action_;
          break;
        }
      }
    }
    creer_action(avant);
    // Its items: those that need an action now get one.
    for (const auto& enfant : enfants_)
      if (enfant->e_ && requis(*enfant->e_)) enfant->faire();
  }

  // Makes the actions of all the items of this sub-menu (it is opening or asked for).
  void remplir() {
    if (rempli_) return;
    faire();
    rempli_ = true;
    for (const auto& enfant : enfants_) enfant->faire();
  }

  QAction* action() const { return action_; }
  QMenu* sous_menu() const { return sous_menu_; }

 private:
  void lacher_element() {
    if (!e_) return;
    e_->retirer_observateur(this);
    registre_.liens_.erase(e_);
    e_ = nullptr;
  }

  // An item whose action must be there from the start: it or an item inside it has a shortcut.
  static bool requis(const ElementMenu& e) {
    if (!e.raccourci().empty()) return true;
    for (const auto& enfant : e.elements())
      if (requis(*enfant)) return true;
    return false;
  }

  // Whether this binding is (or will be) a sub-menu's.
  bool sous_menu_attendu() const {
    return action_ ? static_cast<bool>(sous_menu_) : !e_->elements().empty();
  }

  void creer_action(QAction* avant) {
    MenuQt* reg = &registre_;
    ElementMenu* e = e_;
    if (!e_->elements().empty()) {
      sous_menu_ = new QMenu(conteneur_);
      sous_menu_->setObjectName(vers_qstring(e_->nom()));
      action_ = sous_menu_->menuAction();
      QObject::connect(sous_menu_, &QMenu::aboutToShow, &registre_.contexte_, [reg, e] {
        if (!menus_vivants().count(reg)) return;
        if (LienMenu* l = reg->lien(e)) l->remplir();
        if (reg->lien(e)) proteger(e->nom(), [e] { e->cliquer(); });
      });
    } else {
      action_ = new QAction(conteneur_);
      QObject::connect(action_, &QAction::triggered, &registre_.contexte_, [reg, e] {
        if (!reg->lien(e)) return;
        proteger(e->nom(), [e] { e->cliquer(); });
        // Qt toggles a checkable action by itself: the item's own state decides.
        if (!menus_vivants().count(reg)) return;
        if (LienMenu* l = reg->lien(e)) l->appliquer();
      });
    }
    action_->setObjectName(vers_qstring(e_->nom()));
    conteneur_->insertAction(avant, action_);
    appliquer();
  }

  MenuQt& registre_;
  ElementMenu* e_;
  LienMenu* parent_;  // nullptr for the root and the menus of a bar
  QPointer<QWidget> conteneur_;
  bool racine_;
  bool rempli_ = false;  // every item of this sub-menu has its action
  QPointer<QAction> action_;
  QPointer<QMenu> sous_menu_;
  std::vector<std::unique_ptr<LienMenu>> enfants_;
};

MenuQt::MenuQt(Menu& racine, QMenuBar* barre) {
  menus_vivants().insert(this);
  differer_ = true;
  racine_ = std::make_unique<LienMenu>(*this, racine, nullptr, barre, true);
}

MenuQt::MenuQt(Menu& racine, QWidget* parent) {
  menus_vivants().insert(this);
  popup_ = new QMenu(parent);
  popup_->setObjectName(vers_qstring(racine.nom()));
  racine_ = std::make_unique<LienMenu>(*this, racine, nullptr, popup_.data(), true);
  tenu_ = &racine;
  ++popups_tenus()[tenu_];
  qmenus_popups()[tenu_] = popup_;
}

MenuQt::~MenuQt() {
  detacher();
  racine_.reset();
  detruire_apres_evenements(popup_.data());
}

void MenuQt::detacher() {
  menus_vivants().erase(this);
  if (racine_) racine_->detacher();
  if (tenu_) {
    auto it = popups_tenus().find(tenu_);
    if (it != popups_tenus().end() && --it->second <= 0) popups_tenus().erase(it);
    tenu_ = nullptr;
  }
  for (auto q = qmenus_popups().begin(); q != qmenus_popups().end();) {
    if (q->second == popup_)
      q = qmenus_popups().erase(q);
    else
      ++q;
  }
}

// The service: one transient binding per menu shown, dropped once its QMenu hid (its chosen
// action may still be running, a dialog open: the binding goes after the events under way).
class PopupsQt : public ServicePopups {
 public:
  void montrer(Menu& m, int x, int y, bool a_la_souris) override {
    if (popups_tenus().count(&m)) return;  // a window pops it up
    lacher(&m);
    auto b = std::make_unique<MenuQt>(m, parent_de_dialogue());
    // A transient binding does not count as held by a window.
    MenuQt* brut = b.get();
    brut->liberer_tenue();
    QMenu* q = brut->popup();
    const Menu* cle = &m;
    QObject::connect(q, &QMenu::aboutToHide, &contexte_, [this, cle, brut] {
      QTimer::singleShot(0, &contexte_, [this, cle, brut] {
        auto it = passagers_.find(cle);
        if (it != passagers_.end() && it->second.get() == brut) lacher(cle);
      });
    });
    passagers_[&m] = std::move(b);
    q->popup(a_la_souris ? QCursor::pos() : QPoint(x, y));
  }

 private:
  void lacher(const Menu* m) {
    auto it = passagers_.find(m);
    if (it == passagers_.end()) return;
    it->second->detacher();
    detruire_apres_evenements(std::move(it->second));
    passagers_.erase(it);
  }

  QObject contexte_;
  std::unordered_map<const Menu*, std::unique_ptr<MenuQt>> passagers_;
};

void MenuQt::liberer_tenue() {
  if (!tenu_) return;
  auto it = popups_tenus().find(tenu_);
  if (it != popups_tenus().end() && --it->second <= 0) popups_tenus().erase(it);
  qmenus_popups()[tenu_] = popup_;
  tenu_ = nullptr;
}

void installer_popups_qt() {
  static PopupsQt service;
  installer_service_popups(&service);
}

QMenu* popup_montre(const Menu& m) {
  auto it = qmenus_popups().find(&m);
  if (it == qmenus_popups().end() || !it->second || !it->second->isVisible()) return nullptr;
  return it->second;
}

QMenu* MenuQt::popup() const { return popup_; }

LienMenu* MenuQt::lien(const ElementMenu* e) const {
  auto it = liens_.find(e);
  return it == liens_.end() ? nullptr : it->second;
}

QAction* MenuQt::action_de(const ElementMenu& e) const {
  LienMenu* l = lien(&e);
  if (l) l->faire();
  return l ? l->action() : nullptr;
}

QMenu* MenuQt::menu_de(const ElementMenu& e) const {
  if (racine_ && lien(&e) == racine_.get()) return popup_;
  LienMenu* l = lien(&e);
  if (l) l->remplir();
  return l ? l->sous_menu() : nullptr;
}

void MenuQt::planifier_reconstruction(ElementMenu* e) {
  QTimer::singleShot(0, &contexte_, [this, e] {
    if (LienMenu* l = lien(e)) l->construire_enfants();
  });
}

}  // namespace valdore
