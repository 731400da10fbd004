/*
 * Builds the service's data queries and links a station's data client to the GET worker.
 * brancher_client_donnees_web installs callbacks in both objects: the client's request leaves
 * through the worker, and the answer returns through a handler found by name. The queries share
 * the character set kept for the run, the web identifier and the server-load delay, read afresh
 * for each request. The whole-competition request bypasses the worker and blocks its caller until
 * it ends.
 */
#include "web/web_data_client.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "services/web_requests.h"
#include "web/data_records.h"
#include "web/http_helpers.h"
#include "web/web_connection.h"

namespace valdore {

std::string parametres_demande_web(const DemandeDonnees& d, const std::string& charset,
                                   const std::string& id_web, int delai) {
  return "encoding=" + encoder_url(charset) + "&IdCompe=" + encoder_url(id_web) +
         "&classe=" + encoder_url(d.classe) + "&no=" + std::to_string(d.no) +
         "&quoi=" + encoder_url(d.quoi) + "&date=" + std::to_string(d.date) +
         "&date_compe=" + std::to_string(d.date_compe) +
         "&date_match=" + std::to_string(d.date_match) + "&compe=" + encoder_url(d.compe) +
         "&delai=" + std::to_string(delai);
}

namespace {

// The one copy that charset_web fills and oublier_charset_web clears; being a function's static,
// it exists from its first use.
std::string& charset_saisi() {
  static std::string c;
  return c;
}

}  // namespace

std::string charset_web() {
  std::string& c = charset_saisi();
  // Empty means not yet answered, so an entry of blanks alone, trimmed to nothing, is asked again
  // like a cancelled one.
  if (c.empty()) {
    bool ok = false;
    std::string saisi, rien;
    lire_champs("string", "", "Saisir le charset", ok, saisi, rien, "");
    if (ok) c = trim_espaces(saisi);
  }
  return c;
}

void oublier_charset_web() { charset_saisi().clear(); }

std::string adresse_donnees_tout(const std::string& id_web, int delai) {
  return joindre_adresse(url_prog(), requetes_web::brivo_donnees_tout) +
         "?IdCompe=" + encoder_url(id_web) + "&delai=" + std::to_string(delai);
}

std::string demander_donnees_tout(int64_t& duree_ms) {
  // The clock is read on both sides of the call, so the duration covers the whole wait, failed
  // requests included.
  const int64_t debut = horloge().millisecondes();
  std::string r = GetDirect(adresse_donnees_tout(id_compe_web(), delai_charge_serveur()));
  duree_ms = horloge().millisecondes() - debut;
  return r;
}

void activer_envoi_donnees_web(bool on) {
  fixer_interrupteur_publication("HTTPbrivoEnvoi", connexion_web().etat().interrupteur_brivo, on);
}

// Each lambda holds the other object by reference, so both must outlive the connection made here.
void brancher_client_donnees_web(ClientDonnees& client, RequeteGetHttp& get) {
  client.par_service_web = [] { return ouvert_internet(); };
  client.demander_web = [&get](const DemandeDonnees& d) {
    return get.lancer(
        joindre_adresse(url_prog(), requetes_web::brivo_donnees_classe),
        parametres_demande_web(d, charset_web(), id_compe_web(), delai_charge_serveur()),
        GESTIONNAIRE_DONNEES_CLIENT, d.classe);
  };
  get.gestionnaires_bruts[GESTIONNAIRE_DONNEES_CLIENT] = [&client](const std::string& reponse,
                                                                   const std::string& classe) {
    // Tested when the answer arrives, not when the request left: the competition may have begun to
    // close meanwhile, and a late answer must not be applied to it.
    if (!ouvert_internet() || fermeture_en_cours()) return;
    client.traiter_data_result_get_client_brivo(reponse, classe);
  };
}

}  // namespace valdore
