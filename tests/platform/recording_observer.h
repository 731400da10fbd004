// An observer that keeps every change it is told of, for tests of the notifications.
#pragma once

#include "platform/observable.h"

#include <vector>

namespace valdore::essai {

class ObservateurEnregistreur : public Observateur {
 public:
  explicit ObservateurEnregistreur(Observable& o) : source_(&o) { o.ajouter_observateur(this); }
  ~ObservateurEnregistreur() override {
    if (source_) source_->retirer_observateur(this);
  }
  void changement(Observable&, const Changement& ch) override {
    if (ch.aspect == Aspect::destruction) source_ = nullptr;
    changements.push_back(ch);
  }
  int compter(Aspect a) const {
    int n = 0;
    for (const auto& c : changements) n += c.aspect == a;
    return n;
  }
  std::vector<Changement> changements;

 private:
  Observable* source_;
};

}  // namespace valdore::essai
