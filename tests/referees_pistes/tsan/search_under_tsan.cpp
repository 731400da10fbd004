// The automatic search's worker under ThreadSanitizer: the 60-pool, 80-referee fixture searched
// to its end while the main thread does what the window's timer does (reads the trial counter
// and copies of the ranked states, asks for a pause, starts the next run and the next phase).
// Built and run by scripts/tsan_search.sh; any data race makes ThreadSanitizer fail the run.
#include "referees_pistes/assignment_fixture.h"
#include "referees_pistes/assignment_search.h"

#include <cstdio>
#include <thread>

int main() {
  using namespace valdore;
  const ContexteAffect c = essai::contexte_poules(42);
  RechercheAffectation r;
  r.preparer(c, essai::etat_vide(c), 1, 7);
  if (!r.demarrer()) return 2;
  int lectures = 0;
  bool pause_demandee = false;
  for (int tics = 0; tics < 100000; ++tics) {
    const auto l = r.classement();
    lectures += static_cast<int>(l.size()) + r.essais();
    if (!pause_demandee && r.essais() > 3) {
      r.demander_pause();
      pause_demandee = true;
    }
    const auto t = r.tic(false);
    if (t == RechercheAffectation::Tic::pause) {
      r.demarrer();
      continue;
    }
    if (t == RechercheAffectation::Tic::phase_suivante) {
      r.passer_phase_suivante();
      continue;
    }
    if (t != RechercheAffectation::Tic::en_cours) break;
    std::this_thread::yield();
  }
  r.attendre();
  const auto l = r.classement();
  if (l.empty()) return 3;
  std::printf("phase %d, %d trials, best fill %d quality %d (%d reads)\n", r.phase(), r.essais(),
              l.front().remplissage, l.front().qualite, lectures > 0 ? 1 : 0);
  return r.phase() == 2 && l.front().remplissage == 100 ? 0 : 4;
}
