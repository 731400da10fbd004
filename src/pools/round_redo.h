// Changing the course of the pools phase: redoing the pools of the current round (the round
// goes back to its composition) and going back to the previous round (or, from the tables
// or a finished competition, to the last round of pools). Both run on the main computer
// only, ask the user through the interaction port, leave an immediate save behind them and
// write a line into the action history, unless the competition needs the technical
// directorate's authorisation, which then decides.
//
// What belongs to later layers (the authorisation dialog, the pistes, the pools window) is
// reached through SuitesChangementCours, whose members do nothing until start-up sets them.
#pragma once

#include <functional>
#include <string>

namespace valdore {

struct SuitesChangementCours {
  // The competition needs the technical directorate's authorisation for going back.
  std::function<bool()> autorisation_dt_requise;
  // The authorisation dialog (history text, title, one-line motivation): true when given.
  std::function<bool(const std::string& historique, const std::string& titre,
                     const std::string& motif)>
      autorisation_action_DT;
  std::function<void()> reinitialiser_pistes;       // every piste window reset
  std::function<void()> rafraichir_fenetre_poules;  // the pools window redrawn
  std::function<void()> etat_auxiliaires_change;    // the auxiliaries' state file, soon
};
void installer_suites_changement_cours(SuitesChangementCours suites);
SuitesChangementCours& suites_changement_cours();

// The authorisation of an action that changes the course of the competition: the
// directorate's dialog when it is required, otherwise the history text is written to the
// action history and the answer is yes.
bool autoriser_changement(const std::string& historique, const std::string& question);

// Redo (revenir false) or back (revenir true), as the pools window's two commands do:
// refused with an information in the tables phase past their composition and in a finished
// competition whose last round still qualified fencers into tables; otherwise the questions,
// then the change. True when the phase was changed; false when refused or declined.
bool refaire_ou_revenir_tour(bool revenir);

namespace fiche_poules {
// The commands of the pools window: the change, the window refreshed, the provisional
// ranking dropped (and for back, the general ranking computed again). Nothing on a
// secondary station.
bool RefairePoulesClick();
bool RevenirTourNClick();
}  // namespace fiche_poules

}  // namespace valdore
