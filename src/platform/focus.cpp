#include "platform/focus.h"

#include <unordered_map>

namespace valdore {

namespace {
std::unordered_map<const Fiche*, Focalisable*>& focus_par_fiche() {
  static std::unordered_map<const Fiche*, Focalisable*> m;
  return m;
}
}  // namespace

Focalisable::~Focalisable() {
  // Without telling anyone: the control is going.
  auto& m = focus_par_fiche();
  for (auto it = m.begin(); it != m.end();) {
    if (it->second == this)
      it = m.erase(it);
    else
      ++it;
  }
}

Focalisable* focus_de(const Fiche* f) {
  auto& m = focus_par_fiche();
  auto it = m.find(f);
  return it == m.end() ? nullptr : it->second;
}

void donner_focus(Focalisable& c) {
  Fiche* f = c.fiche_focus();
  auto& m = focus_par_fiche();
  Focalisable* ancien = focus_de(f);
  if (ancien == &c) return;
  m[f] = &c;
  if (ancien) ancien->focus_perdu();
  // The control that lost the focus may have moved it elsewhere.
  if (focus_de(f) != &c) return;
  c.focus_recu();
}

void retirer_focus(Focalisable& c) {
  Fiche* f = c.fiche_focus();
  auto& m = focus_par_fiche();
  auto it = m.find(f);
  if (it == m.end() || it->second != &c) return;
  m.erase(it);
  c.focus_perdu();
}

}  // namespace valdore
