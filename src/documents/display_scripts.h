// Display scripts: the rules that tell a display station what to show for the state of the
// competition. A script is a list of rules (if condition ... then action ...); conditions are
// (state V), (substate V), (round N) and (tableau TABLE S); actions are (show TYPE MODEL [N])
// and (script NAME). The unit checks a script (one console line a fault), evaluates the
// current script against the competition state and rotates the actions of the rule in force;
// the slide show moves the rotation on when a document's passes are done. Each document type
// is opened by the subsystem that builds its data, through the openers start-up registers.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// One console line a fault; true when there is none.
bool verifier_script(Alo* script);
// The script becomes the current one (a copy is kept; nil: none).
void fixer_script_courant(Alo* script);
Alo* script_courant_affichage();
// Evaluates the current script and starts the actions of the first rule that applies.
void executer_script(bool signaler, bool repartir);
// The next action of the rotation that can be shown; marque is the round number, or -1
// when the slide show asks for it after the passes of a document.
bool action_suivante_script(int marque);
void abandonner_script();
// The document on screen was shown with a number of passes not yet done.
bool script_non_interruptible();
void lever_non_interruptible();
int nombre_actions_courantes();

// The openers of the document types (list, time_piste, poule_ranking, poule,
// tableau_ranking, tableau, general_ranking, team_sheets): each builds its data and opens
// the document window with the model; false when it showed nothing.
using OuvreurDocument = std::function<bool(Alo* modele)>;
void enregistrer_ouvreur_document(const std::string& type, OuvreurDocument o);
bool afficher_document_type(const std::string& type, Alo* modele);

// The nesting of script switches is bounded: a switch deeper than this writes a console line
// and shows nothing.
constexpr int PROFONDEUR_SCRIPTS_MAX = 8;

// The address of the web service's model query: each value percent-encoded, the parameters
// System, Name and encoding in that order.
std::string adresse_modele_web(const std::string& base, const std::string& systeme,
                               const std::string& nom, const std::string& codage);

// Where the display models of the web service come from: the GET of an address (its answer,
// or a failure text beginning "false"), the service's base address, the broadcast system
// this station is connected to, and the character-set name of the requests. The web layer
// fills them; until then nothing is fetched.
struct SourceModelesWeb {
  std::function<std::string(const std::string& adresse)> get;
  std::function<std::string()> adresse_service, systeme, codage;
};
SourceModelesWeb& source_modeles_web();
// charger_modele_web_et_appliquer: with `charger`, fetches the model `nom` of the broadcast
// system (an empty or "false" answer: the attention "ERROR, bad model " and the answer's first
// 120 characters, nothing else); the text after a ";" of the answer (at most 200 characters,
// trimmed) becomes its title. Then the remote model, marked as a slide show, is shown through
// the opener of its type. Failures are written to the console, never raised.
void charger_modele_web_et_appliquer(const std::string& nom, bool charger);
// The last model fetched (nil before), kept to be shown again without fetching.
Alo* modele_distant();

}  // namespace valdore
