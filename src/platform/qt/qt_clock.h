// The clock of the programs: real time, and timers on Qt's event loop (they keep running in
// the nested loop of a modal dialog).
#pragma once

#include "platform/clock.h"

#include <QObject>

#include <memory>
#include <unordered_map>

class QTimer;

namespace valdore {

class HorlogeQt : public Horloge {
 public:
  HorlogeQt();
  ~HorlogeQt() override;
  DateHeure maintenant() const override;
  int64_t millisecondes() const override;

 protected:
  void demarrer(Minuterie& m) override;
  void arreter(Minuterie& m) override;

 private:
  HorlogeSysteme systeme_;
  std::unordered_map<Minuterie*, QTimer*> minuteurs_;
  QObject contexte_;
};

}  // namespace valdore
