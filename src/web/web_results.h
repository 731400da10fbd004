// Results typed on the web service, fetched and applied on the main computer: their request
// and its handler on the web layer's GET worker (web/web_state_get.h), the application
// of the bouts through the station network's score entry, their journal
// ("BrivoResults.log" in the competition folder), the referees' passwords and the team
// substitutes that come with them, and the request that deletes the applied results on the
// service.
//
// Promises:
// - an answer that does not read as a value is never deleted on the service unapplied at
//   once: it is kept, raw, in "BrivoResults_illisibles.txt" of the competition folder, the
//   operator is told on the console, and the same results are fetched again; only after
//   ESSAIS_REPONSE_ILLISIBLE unreadable answers in a row is their deletion asked;
// - a refused bout changes nothing on this computer (the station network checks every
//   object it writes before its first write);
// - the passwords themselves never reach a trace, a log or the journal.
//
// Leaves to callers: the owner of the GET worker registers the handler once
// (installer_resultats_brivo); the main timer asks (demander_resultats_brivo) when no GET
// runs or waits, and hands an ended GET over (RequeteGetHttp::traiter_resultat_get).
#pragma once

#include "lang/values.h"
#include "web/http_helpers.h"
#include "web/web_state_get.h"

#include <string>

namespace valdore {

// Unreadable answers in a row before their results are deleted on the service.
inline constexpr int ESSAIS_REPONSE_ILLISIBLE = 3;
// The unreadable answers met in a row (0 after a readable one).
int reponses_illisibles();
void raz_reponses_illisibles();

// The name of the handler of the results' answer on the GET worker.
inline constexpr const char* GESTIONNAIRE_RESULTATS_SERVEUR = "traiter_data_result_get_serveur";
// Registers that handler on the GET worker.
void installer_resultats_brivo(RequeteGetHttp& get);
// Asks the service for the results typed on the web (the GET worker, handler
// GESTIONNAIRE_RESULTATS_SERVEUR, class "matches"); nothing while a GET runs or waits.
void demander_resultats_brivo(RequeteGetHttp& get);
// The handler of that request: only on the main computer of a network, not while the
// competition closes.
void traiter_data_result_get_serveur(RequeteGetHttp& get, const std::string& reponse,
                                     const std::string& action);
// Applies the payload (bouts, passwords, substitutes) and asks the deletion of the results
// up to the header's number.
void appliquer_resultats_brivo(RequeteGetHttp& get, const std::string& entete,
                               const std::string& reponse, const std::string& action);
// Asks the service to delete its results up to the number at the start of the header
// (nothing for 0 or none), through the GET worker; its answer is read by nobody.
void supprimer_resultats_brivo(RequeteGetHttp& get, const std::string& id_web,
                               const std::string& entete);
// The passwords of the payload's `passwd` list; false when an error stopped the list.
bool maj_passwd(Alo* payload);
// The substitutes of the payload's `remplace` list; false when an error stopped the list.
bool maj_remplace(Alo* payload);
// One line of the results journal: "yyyy-mm-dd hh:nn:ss;code;state;message;match" (the
// match printed with its competitors' names); with montrer, also the console line
// "Reception of results: " + message. A failure to write is ignored.
void journal_resultats_brivo(bool montrer, const std::string& code, Alo* match,
                             const std::string& message);

}  // namespace valdore
