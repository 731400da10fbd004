// What start-up sets on an object of the run that is made at its first use (a window the first
// screen does not need): kept until the object is made and applied to it then, or at once when
// the object is made already.
#pragma once

#include <functional>
#include <utility>

namespace valdore {

template <class T>
class PreparationDifferee {
 public:
  // The object is made (its first use): the preparation is applied once.
  void faite(T& objet) {
    if (objet_) return;
    objet_ = &objet;
    if (preparer_) preparer_(objet);
  }
  // What start-up sets on the object; applied at once if the object is made already.
  void fixer(std::function<void(T&)> preparer) {
    preparer_ = std::move(preparer);
    if (objet_ && preparer_) preparer_(*objet_);
  }
  // The object if it is made, else null.
  T* objet() const { return objet_; }

 private:
  T* objet_ = nullptr;
  std::function<void(T&)> preparer_;
};

}  // namespace valdore
