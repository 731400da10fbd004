// The data requests of a station that opened its competition from the web service: the same
// class-by-class requests as an auxiliary's to its main computer, sent as the parameters of a
// GET of the service's data endpoint through the web layer's one GET worker, and their
// answers handed back to the station's data client on the main thread.
//
// Promises: the answer is handed over with its byte-order mark removed and unconverted (the
// data client reads its character set from the answer's header), only while the station is
// a web-service client whose competition is not being closed.
//
// Leaves to callers: the main timer hands the ended GET over (RequeteGetHttp::
// traiter_resultat_get) and runs the client's watchdog, which asks.
#pragma once

#include "network/data_client.h"
#include "web/web_state_get.h"

#include <string>

namespace valdore {

// The name of the answer's handler on the GET worker.
inline constexpr const char* GESTIONNAIRE_DONNEES_CLIENT = "traiter_data_result_get_client_brivo";

// The query of one request: "encoding=" charset "&IdCompe=" id "&classe=" .. "&no=" ..
// "&quoi=" .. "&date=" .. "&date_compe=" .. "&date_match=" .. "&compe=" .. "&delai=" delay.
std::string parametres_demande_web(const DemandeDonnees& d, const std::string& charset,
                                   const std::string& id_web, int delai);
// The character set the station asks the service for: typed in the dialog "Saisir le
// charset" at the first request; a cancelled or empty answer leaves it empty, the request
// goes with "encoding=" empty and the dialog comes back at the next one. Kept for the run;
// oublier_charset_web forgets it (a new run, the tests).
std::string charset_web();
void oublier_charset_web();
// Sends the client's requests through the GET worker while the station is a web-service
// client, and registers the answer's handler on the worker.
void brancher_client_donnees_web(ClientDonnees& client, RequeteGetHttp& get);

// The address of the whole-competition request: url_prog + "/brivo_data_request_all.php?
// IdCompe=" + the web identifier (percent-encoded) + "&delai=" + the server-load delay.
std::string adresse_donnees_tout(const std::string& id_web, int delai);
// The service's whole competition, asked synchronously (GetDirect): its answer trimmed,
// "false, ERROR|" and the failure when none came; duree_ms gets the time it took.
std::string demander_donnees_tout(int64_t& duree_ms);
// The data sending to the web service switched on or off, as the publication window's
// switch does.
void activer_envoi_donnees_web(bool on);

}  // namespace valdore
