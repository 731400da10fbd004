// Opening a competition from the maker's web service (a web client station): the connection
// query, its answer, and the dialog that asks the identifier and the password.
//
// The identifier and the password's digest are outside text put into an address: they are
// percent-encoded, the parameter names staying those the service expects. The full address
// (which carries the digest) is never logged: traces name the service's page only. The
// password of display stations is a per-installation setting with no built-in value
// (settings key "Web/mot_de_passe_affichage"), as is the service's address
// ("Web/adresse_service").
//
// The transport is an HTTP GET over the platform's HTTP transport (get_direct_http, installed
// at start-up); the password's digest belongs to the web layer, which installs it in
// TransportWeb: until then only display stations, which send no digest, connect.
#pragma once

#include <functional>
#include <string>

namespace valdore {

class Reglages;

// Percent-encoding of a query value: letters, digits and "-._~" stay, every other byte
// becomes "%HH".
std::string encoder_valeur_url(const std::string& valeur);
// The address without its query (what a trace may show).
std::string adresse_sans_requete(const std::string& adresse);

// The connection query: in model-author mode
// prog + "/brivo_connexion_auteur.php?System=..&IdCompe=..&Pass=..", otherwise
// prog + "/brivo_connexionV3.php?IdCompe=..&Pass=..&delai=..", every value encoded.
std::string requete_connexion_web(const std::string& adresse_prog, const std::string& identifiant,
                                  const std::string& empreinte, int delai_s, bool auteur,
                                  const std::string& systeme);

struct ReponseConnexionWeb {
  bool ok = false;
  std::string genre;                  // individuelle or par_equipes
  std::string codage;                 // the encoding the service names
  bool sans_donnees = false;          // "true" with another kind: no data yet
  bool mauvais_mot_de_passe = false;  // model-author mode
};
// An answer beginning with "true" (a byte-order mark allowed) split at "|": field 3 the
// kind, field 4 the encoding.
ReponseConnexionWeb analyser_reponse_connexion(const std::string& reponse, bool auteur);

// The settings of the installation.
std::string mot_de_passe_affichage(Reglages& reglages);

// The longest wait of a web request, in seconds: the developer's choice for this run when
// made, else the setting "Web/delai_lecture_s", 20 when unset or not a number.
int delai_lecture_web_s(Reglages& reglages);
// The developer's choice of that wait for this run, 1 to 60 seconds (anything else: the
// setting again); it is not saved.
void fixer_delai_lecture_web_s(int secondes);
// The server-load simulation delay in seconds sent with the connection query (0 unless the
// developer changed it for this run).
int& delai_charge_serveur_s();
// GetDirect: a synchronous HTTP GET; the answer with its blanks trimmed, or, on any failure
// (no answer, a status other than 2xx), a text beginning "false, ERROR|" followed by the
// failure in words. The address is logged without its query.
std::string get_direct_http(const std::string& adresse, int delai_s);

struct TransportWeb {
  std::function<std::string(const std::string& adresse)> get_direct;
  std::function<std::string(const std::string& mot_de_passe)> empreinte;
};
TransportWeb& transport_web();

// demander_compe_web: R is "?" (ask), "?a" (ask, model author) or an identifier. On success
// the identifier, kind and encoding are given back. False when cancelled or refused, or when
// no transport is installed.
bool demander_compe_web(std::string& requete, std::string& genre, std::string& codage, bool diapo,
                        Reglages& reglages);

}  // namespace valdore
