#include "platform/qt/qt_clock.h"

#include "platform/error_hook.h"
#include "platform/qt/qt_lifetime.h"

#include <QTimer>

namespace valdore {

HorlogeQt::HorlogeQt() = default;

HorlogeQt::~HorlogeQt() {
  if (&horloge() == this) installer_horloge(nullptr);
  for (auto& [m, t] : minuteurs_) t->deleteLater();
  minuteurs_.clear();
}

DateHeure HorlogeQt::maintenant() const { return systeme_.maintenant(); }

int64_t HorlogeQt::millisecondes() const { return systeme_.millisecondes(); }

void HorlogeQt::demarrer(Minuterie& m) {
  QTimer*& t = minuteurs_[&m];
  if (!t) {
    t = new QTimer(&contexte_);
    Minuterie* cible = &m;
    QObject::connect(t, &QTimer::timeout, &contexte_, [this, cible] {
      // The timer may have been stopped or destroyed by an earlier handler of this turn.
      if (minuteurs_.count(cible)) proteger("timer", [cible] { cible->declencher(); });
    });
  }
  t->start(m.intervalle());
}

void HorlogeQt::arreter(Minuterie& m) {
  auto it = minuteurs_.find(&m);
  if (it == minuteurs_.end()) return;
  it->second->stop();
  // Stopped from its own handler, maybe from a dialog that the handler opened.
  detruire_apres_evenements(it->second);
  minuteurs_.erase(it);
}

}  // namespace valdore
