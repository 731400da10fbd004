// The main timer of the program (TimerPpal): one timer of the main window that drives every
// periodic job on the main thread. It counts ticks and runs each job only on the ticks of its
// phase, so that the work is spread over the ticks; every job runs under its step label, so
// that the watchdog can name the job that blocks the main thread.
//
// The jobs are a registry: each subsystem registers its own rows (name, period and phase,
// rank in the tick, condition, action, the words of its error line) when it is installed, and
// the timer runs them in rank order. Each job has its own re-entry guard: a job whose
// invocation is still on the stack (behind a modal dialog whose message loop runs further
// ticks) is never entered again by those ticks, whatever the watchdog does.
//
// Watchdogs:
// - E100: the save-in-progress flag set for more than 9 s is logged once per save; the flag
//   is left to the save that set it, so that a second save never interleaves with it.
// - E101: the tick's busy flag set for more than 3 s (a job behind a modal dialog) is logged
//   with the job's label and cleared, so that the other jobs resume while the dialog stays
//   open; the stuck job itself stays guarded.
//
// Ranks: the shell registers its own rows (TFicheAppli::installer_taches) with ranks 10 to 180
// in the order of the rows of a tick: every tick 10, the 200-ms phases 15 to 40, the 400-ms
// phases 50 to 90, the 1-s rows 100 to 150, the 2-s rows 160 to 180. A later subsystem gives
// its row the rank that puts it at its place among them (the web rows of the 200-ms phase 5,
// for instance, between 30 and 40).
//
// Time is read through the platform clock, so that a test drives the ticks with the manual
// clock.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

// The period of a job.
enum class Periode : uint8_t { chaque_tick, ms200, ms400, s1, s2 };

// How the exception of a job is logged: prefix + label + " | " + message, or without the
// label (prefix + message).
struct TacheMinuterie {
  std::string cle;        // unique name in the registry
  std::string etiquette;  // step label while it runs (may be empty)
  Periode periode = Periode::chaque_tick;
  int phase = 0;  // for the 200-ms and 400-ms periods
  int rang = 0;   // order in the tick (lower first; equal ranks in registration order)
  std::function<bool()> condition;  // empty: always
  std::function<void()> action;
  std::string prefixe_erreur = "ERROR Ex: ";
  bool erreur_avec_etiquette = true;
};

// A job whose key is its label.
TacheMinuterie tache_minuterie(const std::string& etiquette, Periode periode, int phase, int rang,
                               std::function<bool()> condition, std::function<void()> action,
                               const std::string& prefixe_erreur = "ERROR Ex: ");

// What a timed save asks of the owners of the competition's files. Each step returns true
// when its files were saved (an exception counts as a failure and is logged). Empty steps
// succeed: nothing of theirs is open. The saving code of the competition folder fills them.
struct EnregistreursMinuterie {
  std::function<bool()> competition, tables, formule;
  std::function<bool()> poules, classements, tableaux;
  std::function<void()> supprimer_claspou_prov, supprimer_clastab_prov, clas_poules_en_cours;
  // The backup of the folder under the caller's name; the backup from memory.
  std::function<bool(const std::string&)> sauvegarder_maintenant, sauvegarder_memoire;
  // Runs the steps of one timed save as one set of files with the main file (empty: the
  // steps alone).
  std::function<bool(const std::function<bool()>&)> ensemble;
};

class MinuteriePrincipale {
 public:
  MinuteriePrincipale();
  ~MinuteriePrincipale();
  MinuteriePrincipale(const MinuteriePrincipale&) = delete;
  MinuteriePrincipale& operator=(const MinuteriePrincipale&) = delete;

  // ---- speed and phases ----

  // Speed 1..5 (anything else gives 5): the interval (150, 100, 60, 40, 20 ms) and the tick
  // counts of the periods; stored in the options (vitesse_timer).
  void regler_vitesse_timer(int vitesse);
  int vitesse() const { return vitesse_; }
  int intervalle() const { return intervalle_; }
  int nb_2s() const { return nb_2s_; }
  int nb_1s() const { return nb_1s_; }
  int nb_400ms() const { return nb_400ms_; }
  int nb_200ms() const { return nb_200ms_; }
  bool phase_200ms(int phase) const;
  bool phase_400ms(int phase) const;
  bool phase_1s() const;
  bool phase_2s() const;
  // Whether a job of that period and phase runs on the current tick.
  bool due(Periode p, int phase) const;

  // ---- the registry ----

  // Adds a job, or replaces the one with the same key.
  void enregistrer(TacheMinuterie tache);
  bool retirer(const std::string& cle);
  bool contient(const std::string& cle) const;
  std::vector<std::string> cles() const;  // in running order

  // ---- the tick ----

  // TimerPpalTimer. Never raises.
  void tick();
  // The platform timer that calls tick() (started by demarrer()).
  Minuterie& minuterie() { return minuterie_; }
  void demarrer();
  void arreter();

  // Hooks of the main window: an opening or creation in progress (the tick does nothing),
  // the program quitting or closing the competition (only the watchdogs run), the web
  // service's greeting answer being handled (the E101 watchdog waits), and the check made
  // before the jobs (false ends the tick: the auxiliary that cannot follow a team
  // competition's pools closes it).
  std::function<bool()> ouverture_en_cours;
  std::function<bool()> arret_en_cours;
  std::function<bool()> reponse_hello_en_cours;
  std::function<bool()> avant_taches;

  uint32_t compteur_ticks() const { return compteur_; }
  void raz_compteur_ticks() { compteur_ = 0; }
  bool occupe() const { return occupe_; }
  // Milliseconds used by the ticks, accumulated (the load gauges).
  int64_t temps_utilise_ms() const { return temps_utilise_; }

  // ---- step labels ----

  void noter_etape(const std::string& etiquette);
  const std::string& etape() const { return etape_; }
  // The last 10 non-empty labels, oldest first.
  const std::deque<std::string>& historique() const { return historique_; }

  // ---- saving ----

  bool sauvegarde_en_cours() const { return sauvegarde_en_cours_; }
  // Set and cleared by the timed saves and by the backups of the folder.
  void debut_sauvegarde();
  void fin_sauvegarde();

  EnregistreursMinuterie enregistreurs;
  // The competition file, the tables and the formula; false when one failed or when another
  // save runs (silent then).
  bool enregistrer_compe_tables_formule(const std::string& appelant);
  // Pools, rankings and tables.
  bool enregistrer_poules_clas_tab(const std::string& appelant);
  // The steps of one timed save through enregistreurs.ensemble (one set of files).
  bool en_un_ensemble(const std::function<bool()>& etapes, const std::string& prefixe);
  // The immediate save-backup (main or stand-alone computer only); the request stays pending
  // while another save runs, and is given up 4 s after the first pending request.
  void sauvegarde_immediate(const std::string& appelant);
  int sauvegardes_immediates_en_attente() const { return immediates_; }

  // Automatic backup: the period in minutes (0 or less: off), the backup-due flag (set when
  // the competition changed since the last backup) and the time of the last backup.
  int periode_svg = 15;
  bool sauvegarde_due = false;
  void fixer_derniere_sauvegarde(const DateHeure& d) { derniere_svg_ = d; }
  const DateHeure& derniere_sauvegarde() const { return derniere_svg_; }
  // The job "faireSauvegarde": true when it is due now.
  bool sauvegarde_auto_due() const;
  void sauvegarde_auto();

 private:
  struct Entree;
  void executer_taches();

  Minuterie minuterie_;
  int vitesse_ = 5, intervalle_ = 20;
  int nb_2s_ = 100, nb_1s_ = 50, nb_400ms_ = 20, nb_200ms_ = 10;
  uint32_t compteur_ = 0;
  bool occupe_ = false;
  int64_t temps_utilise_ = 0;
  std::string etape_;
  DateHeure debut_etape_;
  std::deque<std::string> historique_;
  bool sauvegarde_en_cours_ = false;
  DateHeure debut_sauvegarde_;
  bool e100_signale_ = false;
  int immediates_ = 0;
  DateHeure premiere_immediate_;
  DateHeure derniere_svg_;
  std::vector<std::shared_ptr<Entree>> taches_;
  uint64_t ordre_ = 0;
};

}  // namespace valdore
