/*
 * Keeps a tree of menu items and reports its changes to registered observers. Each setter compares
 * first, stores the new value, then signals, so an observer reads the new state and setting the
 * same value again stays silent. Parents own their sub-items, and structural changes are signalled
 * once the list is already updated. A pop-up request is recorded, signalled to the observers, then
 * handed to the installed service, if there is one.
 */
#include "platform/menu.h"

#include <algorithm>

namespace valdore {

ElementMenu::ElementMenu(std::string nom, std::string legende)
    : nom_(std::move(nom)), legende_(std::move(legende)) {}

ElementMenu::~ElementMenu() = default;

void ElementMenu::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

std::string ElementMenu::legende_sans_accelerateur() const {
  std::string r;
  for (size_t i = 0; i < legende_.size(); ++i) {
    if (legende_[i] == '&') {
      // A doubled mark yields one "&" and skips its twin, while a single one is dropped, even at
      // the end: "Save && E&xit" becomes "Save & Exit".
      if (i + 1 < legende_.size() && legende_[i + 1] == '&') {
        r += '&';
        ++i;
      }
      continue;
    }
    r += legende_[i];
  }
  return r;
}

void ElementMenu::fixer_coche(bool c) {
  if (c == coche_) return;
  coche_ = c;
  signaler(Aspect::coche);
}

void ElementMenu::fixer_actif(bool a) {
  if (a == actif_) return;
  actif_ = a;
  signaler(Aspect::activation);
}

void ElementMenu::fixer_visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  signaler(Aspect::visibilite);
}

void ElementMenu::fixer_raccourci(const std::string& r) {
  if (r == raccourci_) return;
  raccourci_ = r;
  signaler(Aspect::texte);
}

void ElementMenu::cliquer() {
  if (!actif_ || !visible_ || est_separateur() || !sur_clic) return;
  auto handler = sur_clic;  // the handler may replace itself or destroy the item
  handler();
}

ElementMenu& ElementMenu::ajouter(const std::string& nom, const std::string& legende) {
  return inserer(elements_.size(), nom, legende);
}

ElementMenu& ElementMenu::inserer(size_t index, const std::string& nom,
                                  const std::string& legende) {
  // An index past the end appends.
  index = std::min(index, elements_.size());
  auto e = std::make_unique<ElementMenu>(nom, legende);
  e->parent_ = this;
  // Taken before the move empties e; it stays valid when the vector grows, since only the pointers
  // move.
  ElementMenu& r = *e;
  elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(index), std::move(e));
  signaler(Aspect::structure);
  return r;
}

void ElementMenu::retirer(ElementMenu& e) {
  auto it = std::find_if(elements_.begin(), elements_.end(),
                         [&](const std::unique_ptr<ElementMenu>& p) { return p.get() == &e; });
  if (it == elements_.end()) return;
  // Keeps the item alive until the function returns, so observers handling the structure signal
  // can still drop their pointers to it; its own destruction signal follows.
  std::unique_ptr<ElementMenu> garde = std::move(*it);
  elements_.erase(it);
  signaler(Aspect::structure);
}

void ElementMenu::vider() {
  if (elements_.empty()) return;
  std::vector<std::unique_ptr<ElementMenu>> anciens;
  // The old items outlive the signal, yet observers already see an empty list.
  anciens.swap(elements_);
  signaler(Aspect::structure);
}

ElementMenu* ElementMenu::trouver(const std::string& nom) const {
  for (const auto& e : elements_) {
    if (e->nom_ == nom) return e.get();
    // An item's descendants are searched before its next sibling, so with duplicate names the
    // first in that order wins.
    if (ElementMenu* r = e->trouver(nom)) return r;
  }
  return nullptr;
}

namespace {
ServicePopups*& service_popups() {
  static ServicePopups* s = nullptr;
  return s;
}
}  // namespace

void installer_service_popups(ServicePopups* s) { service_popups() = s; }

void Menu::montrer(int x, int y) { montrer_en(x, y, false); }

void Menu::montrer_a_la_souris(int x, int y) { montrer_en(x, y, true); }

void Menu::montrer_en(int x, int y, bool a_la_souris) {
  // Recorded before signalling, so observers can read the position and mouse flag from the menu.
  ++popups_;
  x_popup_ = x;
  y_popup_ = y;
  a_la_souris_ = a_la_souris;
  // A window holding the menu pops it up; the service shows the one no window holds.
  signaler(Changement{Aspect::popup, y, x});
  if (ServicePopups* s = service_popups()) s->montrer(*this, x, y, a_la_souris);
}

}  // namespace valdore
