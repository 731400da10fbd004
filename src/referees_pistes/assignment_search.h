// The automatic referee search: one slot number (phase) at a time, a randomised greedy fill
// of that slot on every row, most constrained row first, repeated in trials; each trial
// repairs conflicts, is evaluated and ranked among the twelve best states of the phase.
//
// Threads. The trials of a run go in a worker thread (std::thread). The worker is given, at
// preparation, its own copy of everything it reads: the rows, the referees with their
// activity marks already computed, the bar positions and modes (so the weights are fixed for
// the run), and it draws from its own random engine seeded by the caller. It shares with the
// main thread only:
//   - the ranked lists, behind one mutex (the main thread reads copies: classement());
//   - atomic flags and counters (running, pause, stop, trials);
//   - the text of an error that ended a run, behind the same mutex.
// The main thread never reads the worker's context while a run goes on; tic() (the window's
// timer) joins a finished worker before continuing with the next phase.
#pragma once

#include "referees_pistes/assignment_evaluation.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// Fills slot `phase` (1..4) of every row whose slot is empty and that has candidates; the
// referees placed, in placing order. Candidates are computed once per row and then only the
// placed referee's penalties are recomputed after each placement. The table is as large as the
// rows (no fixed limit).
std::vector<int> affecter_phase(const ContexteAffect& c, const Poids& p, EtatAffect& e, int phase,
                                Alea& alea);
// One trial: the phase filled, conflicts repaired, and at the last phase forbidding conflicts
// taken off.
void essai_complet(const ContexteAffect& c, const Poids& p, EtatAffect& e, int phase, Alea& alea);
// Ranks the state into the list (at most 12, by fill then quality, highest first); true only
// when it was appended at the end. A state found again counts a re-find.
bool inserer_etat_classe(std::vector<EtatAffect>& liste, EtatAffect etat, int& retrouves);

class RechercheAffectation {
 public:
  static constexpr int essais_par_run = 80, etats_max = 12, bases = 8, essais_par_base = 2;

  RechercheAffectation() = default;
  ~RechercheAffectation();
  RechercheAffectation(const RechercheAffectation&) = delete;
  RechercheAffectation& operator=(const RechercheAffectation&) = delete;

  // Main thread, no run going on: the context copy, the state the search starts from, the
  // first phase and the seed of the worker's random engine.
  void preparer(ContexteAffect contexte, const EtatAffect& depart, int phase, uint64_t graine);
  // Starts a run (at most 80 trials) in a new worker; false when a run is going on. Raises
  // std::system_error when the worker cannot be made.
  bool demarrer();
  // Tests: the next start fails as if the worker could not be made.
  static bool& echec_demarrage_essai();
  void demander_pause() { pause_ = true; }
  bool en_cours() const { return en_cours_; }
  int essais() const { return essais_; }
  int phase() const { return phase_; }
  int essais_debut_run() const { return debut_run_; }
  // A copy of the ranked states of the current phase.
  std::vector<EtatAffect> classement() const;
  // The error that ended the last run (empty when none); read on the main thread.
  std::string erreur() const;

  enum class Tic { en_cours, phase_suivante, pause, fini };
  // The window's timer, main thread: while the worker runs, en_cours; once it has ended, the
  // worker is joined, and either the next phase is started (automatic continuation unless
  // phase by phase or pause), or the search waits (pause, phase_suivante offered, or fini).
  Tic tic(bool phase_par_phase);
  // Main thread, after tic said phase_suivante: starts the next phase.
  bool passer_phase_suivante();
  // Waits for the worker (closing the window, tests).
  void attendre();
  // Takes a ranked state out of the current list (the solutions list keeps it).
  bool prendre(size_t i, EtatAffect& sortie);
  int prochaine_phase() const { return phase_suivante_; }

 private:
  void executer();
  ContexteAffect contexte_;  // the worker's copy (read only by the worker during a run)
  Poids poids_;
  Alea alea_;
  int numero_ = 100000;
  mutable std::mutex verrou_;
  std::vector<std::vector<EtatAffect>> listes_ = std::vector<std::vector<EtatAffect>>(6);
  std::string erreur_;
  std::thread fil_;
  std::atomic<bool> en_cours_{false}, pause_{false}, stop_{false}, autorise_{false};
  std::atomic<int> essais_{0};
  int debut_run_ = 0, retrouves_ = 0, rang_ = 0, decompte_ = 2;
  int meilleure_qualite_ = 0, remplissage_meilleure_ = 0;
  int phase_ = 1, phase_suivante_ = 0;
  bool premier_run_ = true;
};

}  // namespace valdore
