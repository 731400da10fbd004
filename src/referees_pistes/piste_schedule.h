// The running side of the piste table: its one-second tick, the HELLO schedule that keeps
// the network apparatus alive (at most one HELLO per 8 connected pistes a tick, spread over
// the rows by a cursor), the launch of the pistes queued for their next match, the actif
// marks of the apparatus heard, the resending of results awaiting acknowledgement, and the
// main computer's sending choice pushed to the auxiliary computers.
//
// Each step of the tick runs under its own guard: an error in one step leaves the others
// running (the resending of results above all); the first error of each step is written to
// the run log, later ones of the same step are counted silently. The sending choice is
// taken only from the main computer this station is attached to.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace valdore {

class TFicheEntites;

// The schedule state of the program.
struct PlanningPistes {
  int quota = 0;    // HELLOs this tick may send
  int curseur = 1;  // the next row of the HELLO round
  int64_t derniere_diffusion = -1, dernier_renvoi = -1;
  bool un_par_seconde = false;  // "lancer 1/s"
  // The errors of each step, by step name.
  std::map<std::string, int> erreurs;
};
PlanningPistes& planning_pistes();

// The HELLO schedule at the time t (milliseconds of the clock). A marked piste that is not
// connected loses its mark, unless it has no apparatus at all (manual entry).
void planifier_hello(TFicheEntites& t, int64_t maintenant);
// Launches the queued pistes (a_lancer), at most one with "lancer 1/s", else the quota.
void lancer_pistes_marquees(TFicheEntites& t);
// The piste console lines queued since the last tick (time-stamped by the queue) into the
// piste table's console; the console keeps the last 100 lines.
void ecrire_console_piste_attente(TFicheEntites& t);
// One tick of the piste table's timer.
void tic_table_pistes();
// Main computer: "|quandenvoyeraprincipal|" + network id + "|" + n + "|" to every known
// auxiliary computer.
void diffuser_quand_envoyer(int choix);
// Auxiliary computer: a received sending choice, from the sender's address; true when taken.
bool message_recu_principal(const std::string& texte, const std::string& expediteur);

}  // namespace valdore
