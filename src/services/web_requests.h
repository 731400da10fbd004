// The requests the program sends to the two HTTP servers that stand outside it: the web
// service (pages, data records, results typed on the web, broadcast channels) and the update
// site (version checks, update files). Every request path is named here once, as the servers
// expect it, so that the web publishing, the station network (class data for a web client)
// and the main window build their addresses from one list.
//
// The two hosts are user settings with no built-in value: "Web/adresse_service" and
// "Web/adresse_version". With a host unset its reader returns an empty text and the caller
// sends nothing. A path that begins with "/prog/" or names a page of the site root is joined
// to the host; the file names of the data endpoints are joined to the base path of the data
// endpoints (the host followed by "/prog", url_prog_de). Joining never doubles nor drops
// the "/" between the two parts. Nothing here sends anything.
#pragma once

#include "platform/settings.h"

#include <string>

namespace valdore {

namespace requetes_web {

// ---- the web service ----
// Connection (GET; an answer of name=value pairs separated by "|", "no_reponse" 3 accepts).
inline constexpr const char* hello = "/prog/helloValdoreV4.php";
// Title and dates of the competition (POST).
inline constexpr const char* titre_competition = "/prog/set_titre_compe_web.php";
// One page a request (POST); an answer beginning with "false" is a failure.
inline constexpr const char* stocker_page = "storeFileValdoreV5.php";
// Live matches (POST, queued).
inline constexpr const char* installer_match = "installMatch.php";
inline constexpr const char* purger_matchs = "Purge.php";
// State and current page (GET; the answer is not read).
inline constexpr const char* etat_competition = "/set_etat_compe.php";
// Error reports (POST).
inline constexpr const char* rapport_erreur = "/prog/store_error.php";
// Data records: the upload (POST), the deletion of a competition's data and the results
// typed on the web (GET).
inline constexpr const char* brivo_installer_tout = "brivo_installe_tout.php";
inline constexpr const char* brivo_effacer_competition = "/brivo_delete_compe.php";
inline constexpr const char* brivo_resultats = "brivo_z2_data_request_resultats.php";
// Connection of a client of the web service to a competition, and of its author (GET).
inline constexpr const char* brivo_connexion = "/brivo_connexionV3.php";
inline constexpr const char* brivo_connexion_auteur = "/brivo_connexion_auteur.php";
// The events and competitions of a day (GET), for the home page.
inline constexpr const char* brivo_competitions_du_jour = "/prog/brivo_get_event_and_compeV2.php";
// Class data for a client of the web service.
inline constexpr const char* brivo_donnees_classe = "/brivo_data_request.php";
inline constexpr const char* brivo_donnees_tout = "/brivo_data_request_all.php";
inline constexpr const char* brivo_effacer_resultats = "/brivo_delete_resultats.php";
// The broadcast system (GET).
inline constexpr const char* diffusion_connexion = "/prog/disp_connexion.php";
inline constexpr const char* diffusion_canaux = "/prog/disp_list_channels.php";
inline constexpr const char* diffusion_info_ecran = "/prog/disp_get_display_info.php";
inline constexpr const char* diffusion_telecommande = "/disp_connect_remote.php";
inline constexpr const char* diffusion_modeles = "/prog/disp_list_models.php";
// A screen's display information set, a display model saved (POST) and read.
inline constexpr const char* diffusion_fixer_info_ecran = "/prog/disp_set_display_info.php";
inline constexpr const char* diffusion_enregistrer_modele = "/prog/disp_save_model.php";
inline constexpr const char* diffusion_lire_modele = "/prog/disp_get_model.php";
// Pages opened in the browser.
inline constexpr const char* page_en_cours = "/prog/encours.php";
inline constexpr const char* page_index = "/index.php";
// The competition's index page as published beside its pages, and linked from them.
inline constexpr const char* fichier_index = "index.php";
inline constexpr const char* page_statistiques = "/stats_brivo.php";
inline constexpr const char* page_application = "app.php";
inline constexpr const char* page_assistant = "assist/app.php";

// ---- the update site ----
// The latest version (its answer is kept as the latest version information) and the history.
inline constexpr const char* version = "/prog/VersionV10.php";
inline constexpr const char* historique = "/prog/Historique.php";
// The list of update files of the update folder (value syntax), then each file it lists.
inline constexpr const char* liste_mise_a_jour = "update.txt";

}  // namespace requetes_web

// The host of the web service: the setting "Web/adresse_service", blanks and trailing "/"
// removed; empty when unset.
std::string hote_service_web(Reglages& reglages = Reglages::utilisateur());
// The host of the update site: the setting "Web/adresse_version", likewise.
std::string hote_mise_a_jour(Reglages& reglages = Reglages::utilisateur());

// The base and the path joined by exactly one "/" (the path may begin with one or not);
// empty when the base is empty, so that an unset host never yields a relative address.
std::string joindre_adresse(const std::string& base, const std::string& chemin);
// The base path of the data endpoints of a web-service host: the host followed by "/prog"
// (empty for an empty host).
std::string url_prog_de(const std::string& hote);

}  // namespace valdore
