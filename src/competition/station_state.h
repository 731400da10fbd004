// The state file of the auxiliary stations, "etat_competition.txt" in the competition
// folder: the main computer writes there the phase of the formula, the change numbers of the
// competition, of the formula and of each entity class, and the progress texts of the pools
// and tables windows; an auxiliary or display station that opened the folder reads it every
// 2 seconds and reloads only what changed.
//
// Lines, written whole each time (never scrambled), through the safe write so that a reader
// on this computer never meets a half-written file:
//   1. (etat etatTour nutour), for example (poules en_cours 2)
//   2. (competition formula), the two change numbers
//   3. (tireur equipe arbitre club ligue nation), the classes' change numbers (equipe 0 for
//      an individual competition)
//   4. POULES, the lines of the pools window's progress, +-+-+
//   5. TABLEAUX, the lines of the tables window's progress, to the end.
//
// The reader takes any partial file (a shared disk may show one): missing lines end the
// reading. What it reloads comes through the hooks of SuiviAuxiliaire, filled by the shell;
// a reload that fails (a half-written competition file or table) keeps the old content and
// the old change number, so that the next reading tries again.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace valdore {

inline constexpr const char* NOM_FICHIER_ETAT_COMPETITION = "etat_competition.txt";

// ---- writing (main computer) ----

// What the writer takes from the windows of later subsystems (empty: no lines).
struct SourcesEtatCompetition {
  std::function<std::vector<std::string>()> progression_poules, progression_tableaux;
  // The copy folder when copying is on and it holds "copie.txt" (empty: none).
  std::function<std::string()> dossier_copie;
};
SourcesEtatCompetition& sources_etat_competition();

// The lines of the state file for the open competition.
std::vector<std::string> lignes_etat_competition();
// Asks for a write within about 2 seconds (a pool, table or match result changed).
void demander_ecriture_etat();
// Writes the state file into the folder when due (30 s since the last write, or 2 s after an
// early request), on a main computer only, not in the common-data mode, not for a
// competition with client_serveur_oblige or whose folder holds "aaPasFaireCela.txt". True
// when written. Errors are swallowed: the next call tries again.
bool ecrire_etat_competition(const std::string& dossier);
// Forgets the time of the last write (a competition was opened or closed).
void raz_ecriture_etat();

// ---- the results folder of an auxiliary station ----

// numeroter_resultats: creates the folder's "resultats" folder (with a warning when it
// cannot be made) and gives the highest leading number of its "*.xml" files (0 when none;
// -1 when the folder cannot be made). The results sender numbers the next files from it.
int numeroter_resultats(const std::string& dossier_competition);
// What an auxiliary station's opening does: numeroter_resultats kept as the last number of
// the results files (0 when the folder could not be made).
void numeroter_resultats_ouverture(const std::string& dossier_competition);
int& dernier_numero_resultats();

// ---- reading (auxiliary and display stations) ----

struct SuiviAuxiliaire {
  // Reloads the competition and formula objects from the main file (filtered loader); false
  // when the file could not be read whole (nothing changed).
  std::function<bool()> recharger_competition;
  // The formula window reloads its tables; the document window and the elimination tables
  // are told.
  std::function<bool()> recharger_formule;
  // Reloads the entity table of the class from its file (the rows keep their entity
  // objects); false when the file could not be read whole (the old rows stay).
  std::function<bool(const std::string& classe)> recharger_table;
  // The phase changed: the lists of finished matches and pending network texts are freed.
  std::function<void()> phase_changee;
  // The progress texts of the pools window (lines joined by CR) and of the tables window.
  std::function<void(const std::string&)> progression_poules;
  std::function<void(const std::vector<std::string>&)> progression_tableaux;
  // The pools and tables windows are told the new state; pass_poules / pass_tableaux: the
  // phase went into or out of the pools / tables phase.
  std::function<void(bool passe_poules, bool passe_tableaux)> etat_recu;
};
SuiviAuxiliaire& suivi_auxiliaire();

// What a reading found (for the traces and the tests).
struct LectureEtat {
  bool lue = false;  // line 1 named a state and a sub-state
  bool phase_changee = false;
  std::string etat, etat_tour;
  int tour = 0;
  std::vector<std::string> tables_rechargees;
  bool competition_rechargee = false, formule_rechargee = false;
};

// Reads the folder's state file (regular files only, at most 1 MB, lines cut at 4096 bytes)
// and applies it. Never raises.
LectureEtat lire_etat_pour_aux(const std::string& dossier);
// The entity tables reloaded after a reception: nation, ligue, club, arbitre, equipe (team
// events only) and tireur, in this order, with the indexes 5 to 0 of the received change
// numbers (the third line of the state file; fewer than six: nothing). The classes reloaded.
std::vector<std::string> recharger_tables_reception(const std::vector<int32_t>& numeros);
// One class: nothing when its NoDerModif is not below the received number at the index;
// otherwise its table is read again (hook recharger_table) and, when that read the file
// whole, the received number becomes its NoDerModif. True when reloaded.
bool recharger_table_reception(const std::string& classe, const std::vector<int32_t>& numeros,
                               size_t index);
// Reloads the competition and the formula when their change numbers are below (L1, L2).
void recharger_compe_formule_si_besoin(int32_t no_competition, int32_t no_formule,
                                       LectureEtat& lecture);

// The change number (NoDerModif) of a class's description (the object its symbol holds),
// and its setting; 0, and nothing set, for a class without description.
int32_t no_der_modif(const std::string& nom_classe);
void fixer_no_der_modif(const std::string& nom_classe, int32_t n);

}  // namespace valdore
