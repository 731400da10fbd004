// The run log: one file per opened competition under the log folder, named
// "ValdoreXX" + "yyyymmdd_hh-nn" (+ "_Aux" / "_AuxSend" on an auxiliary station, + "_n" when
// the name is taken) + ".log", made of time-stamped lines; a run of identical lines is
// written once followed by "#### n times". Also the per-competition measurement logs
// (ajouter_log_compe) and the context the logs read from the rest of the program.
//
// Writers never raise and may be called from any thread. Every stamp of the logs and the
// console reads the platform clock (platform/clock.h), so tests can fix the time.
#pragma once

#include <functional>
#include <string>

namespace valdore {

// What the logs need to know of the program and of the open competition. The shell fills
// it at start-up; until then no competition is open and nothing goes to the run log.
struct ContexteLogs {
  // A competition is open (nothing goes to the run log otherwise).
  std::function<bool()> competition_ouverte;
  // The folder of the open competition (the action history and ajouter_log_compe write there).
  std::function<std::string()> dossier_competition;
  // 0 ordinary station, 1 auxiliary station, 2 auxiliary station that sends its results.
  std::function<int()> role_auxiliaire;
  // The one-line status of the open competition written after errors.
  std::function<std::string()> ligne_etat;
  // The program's name and version ("Session Valdore - " + this + " - " + computer).
  std::string nom_version_programme = "Valdore";
  // The version line of the action history's header.
  std::string ligne_version = "VALDORE, version 10.25";
  // The computer's name (the host name by default).
  std::string nom_ordinateur;
};
ContexteLogs& contexte_logs();

// The folder of the run logs: "log" beside the program by default. Tests set a temp folder.
std::string dossier_logs();
void fixer_dossier_logs(const std::string& dossier);

// The logging switch (on from the start).
bool journalisation_active();
void fixer_journalisation_active(bool oui);

// Writes one line to the run log: "hh:nn:ss text". Only while the switch is on and a
// competition is open; starts the file when needed.
void console_log(const std::string& texte);
// Starts a new run log file; false (and no path) when it cannot be made.
bool ouvrir_log_execution();
// The path of this run's log file (empty before the first line).
std::string chemin_log_execution();
// Forgets the run log path: the next line starts a new file (called when a competition opens).
void oublier_log_execution();

// Appends to the file name + ".log" of the competition's folder the line: the integer, a
// blank, the real in scientific form (" 1.50000000000000E+0000"), a blank, the text.
void ajouter_log_compe(const std::string& nom, long long entier, const std::string& texte,
                       double reel);
// The scientific form of ajouter_log_compe: a blank or "-", one digit, ".", fourteen digits,
// "E" and a signed four-digit exponent.
std::string reel_scientifique(double x);

// The competition's status line (empty when none is installed or it fails).
std::string ligne_etat_competition();

}  // namespace valdore
