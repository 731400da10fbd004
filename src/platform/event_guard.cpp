#include "platform/event_guard.h"

#include "platform/error_hook.h"

#include <deque>
#include <exception>
#include <utility>

namespace valdore {

namespace {

struct EtatEvenements {
  int profondeur = 0;
  bool vidage = false;
  std::deque<std::function<void()>> en_attente;
};

EtatEvenements& etat() {
  static EtatEvenements e;
  return e;
}

void executer(std::function<void()>& fin) {
  try {
    fin();
  } catch (const std::exception& e) {
    erreur_non_traitee("after the event", e.what());
  } catch (...) {
    erreur_non_traitee("after the event", "unknown error");
  }
}

// Runs what waits, the outermost handler being over. Each one runs outside any count, as it
// would after the event: what it asks for in turn runs in this same loop.
void vider() {
  EtatEvenements& e = etat();
  if (e.vidage) return;
  e.vidage = true;
  while (!e.en_attente.empty() && e.profondeur == 0) {
    std::function<void()> fin = std::move(e.en_attente.front());
    e.en_attente.pop_front();
    executer(fin);
  }
  e.vidage = false;
}

}  // namespace

GardeEvenement::GardeEvenement() { ++etat().profondeur; }

GardeEvenement::~GardeEvenement() {
  if (--etat().profondeur == 0) vider();
}

int profondeur_evenements() { return etat().profondeur; }

void apres_evenements(std::function<void()> fin) {
  if (!fin) return;
  EtatEvenements& e = etat();
  if (e.profondeur == 0 && !e.vidage) {
    executer(fin);
    return;
  }
  e.en_attente.push_back(std::move(fin));
}

}  // namespace valdore
