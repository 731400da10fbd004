#include "platform/observable.h"

#include <algorithm>

namespace valdore {

Observable::~Observable() {
  // Copy: an observer told of the destruction may unregister itself.
  std::vector<Observateur*> liste = observateurs_;
  observateurs_.clear();
  for (Observateur* o : liste)
    if (o) o->changement(*this, Changement{Aspect::destruction});
}

void Observable::ajouter_observateur(Observateur* o) {
  if (!o) return;
  if (std::find(observateurs_.begin(), observateurs_.end(), o) == observateurs_.end())
    observateurs_.push_back(o);
}

void Observable::retirer_observateur(Observateur* o) {
  auto it = std::find(observateurs_.begin(), observateurs_.end(), o);
  if (it == observateurs_.end()) return;
  if (profondeur_ > 0) {
    *it = nullptr;  // compacted once the notification is over
    retraits_en_attente_ = true;
  } else {
    observateurs_.erase(it);
  }
}

void Observable::signaler(const Changement& ch) {
  ++profondeur_;
  // Index loop: observers added while notifying are told too, removed ones are null.
  for (size_t i = 0; i < observateurs_.size(); ++i)
    if (Observateur* o = observateurs_[i]) o->changement(*this, ch);
  if (--profondeur_ == 0 && retraits_en_attente_) {
    observateurs_.erase(std::remove(observateurs_.begin(), observateurs_.end(), nullptr),
                        observateurs_.end());
    retraits_en_attente_ = false;
  }
}

}  // namespace valdore
