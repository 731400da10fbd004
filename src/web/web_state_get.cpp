/*
 * Runs one HTTP GET at a time on a worker thread and hands its answer to a handler chosen by name.
 * The state goes from libre to en_cours, then to pret or echoue when the worker ends, and back to
 * libre when the result is collected. Handlers run in traiter_resultat_get, on the thread that
 * calls it, never on the worker.
 */
#include "web/web_state_get.h"

#include "base/character_sets.h"
#include "base/text_helpers.h"
#include "platform/clock.h"
#include "web/response_stats.h"

#include <utility>

namespace valdore {

RequeteGetHttp::RequeteGetHttp() = default;

RequeteGetHttp::~RequeteGetHttp() { attendre(); }

void RequeteGetHttp::attendre() {
  if (travailleur_.joinable()) travailleur_.join();
}

void RequeteGetHttp::oublier() {
  // The worker is joined first; otherwise it could store its answer and state after they were
  // cleared. No handler is called.
  attendre();
  {
    std::lock_guard<std::mutex> g(verrou_);
    gestionnaire_.clear();
    classe_.clear();
    reponse_.clear();
  }
  etat_.store(Etat::libre, std::memory_order_release);
}

bool RequeteGetHttp::lancer(const std::string& url, const std::string& parametres,
                            const std::string& gestionnaire, const std::string& classe) {
  if (occupe()) return false;
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread ends
  // the program.
  attendre();
  {
    std::lock_guard<std::mutex> g(verrou_);
    gestionnaire_ = gestionnaire;
    classe_ = classe;
    reponse_.clear();
  }
  // Set by the main thread before the worker exists: no second GET can start meanwhile.
  etat_.store(Etat::en_cours, std::memory_order_release);
  const std::string adresse = parametres.empty() ? url : url + "?" + parametres;
  travailleur_ = std::thread([this, adresse] {
    ClientPris client(client_, "ThreadGetHTTP.Execute");
    const DateHeure debut = horloge().maintenant();
    const int64_t t0 = horloge().millisecondes();
    ReponseHttp r;
    if (client.session()) r = client.session()->get(adresse, options_requete_web());
    noter_temps_reponse("ThreadGetHTTP", horloge().maintenant(), debut);
    const std::string echec = client.session() ? texte_echec_http(r) : client.erreur();
    const int64_t ms = echec.empty() ? horloge().millisecondes() - t0 : 0;
    if (!echec.empty() && messages)
      messages("ERROR 653 GET HTTP (is not a Sending issue) : " + masquer_secrets(adresse) +
               " >>> " + masquer_secrets(echec));
    if (echec.empty()) signaler_reponse_erreur(adresse, r.corps);
    {
      std::lock_guard<std::mutex> g(verrou_);
      reponse_ = echec.empty() ? trim_espaces(r.corps) : std::string();
      // Whole seconds from 1000 ms up: 1500 gives "1s" and 999 gives "999ms". A failure gives
      // "0ms".
      duree_ = ms >= 1000 ? std::to_string(ms / 1000) + "s" : std::to_string(ms) + "ms";
    }
    // Stored last, with release order, so that a reader who sees the end also finds the answer in
    // place.
    etat_.store(echec.empty() ? Etat::pret : Etat::echoue, std::memory_order_release);
  });
  return true;
}

std::string RequeteGetHttp::duree_texte() const {
  std::lock_guard<std::mutex> g(verrou_);
  return duree_;
}

bool RequeteGetHttp::traiter_resultat_get() {
  const Etat e = etat();
  if (e != Etat::pret && e != Etat::echoue) return false;
  attendre();
  std::string gestionnaire, classe, reponse;
  {
    std::lock_guard<std::mutex> g(verrou_);
    gestionnaire = std::exchange(gestionnaire_, std::string());
    classe = std::exchange(classe_, std::string());
    reponse = std::exchange(reponse_, std::string());
  }
  // Freed before the handler runs, so that the handler can start the next GET itself, as the
  // results' deletion does.
  etat_.store(Etat::libre, std::memory_order_release);
  if (e == Etat::echoue) {
    if (const auto it = echecs.find(gestionnaire); it != echecs.end() && it->second) it->second();
    return true;
  }
  // The byte order mark is removed for both kinds of handler. Raw ones get the text unconverted;
  // the others get it converted only if the mark was there.
  const bool bom = reponse.rfind("\xEF\xBB\xBF", 0) == 0;
  if (bom) reponse.erase(0, 3);
  if (const auto it = gestionnaires_bruts.find(gestionnaire);
      it != gestionnaires_bruts.end() && it->second) {
    it->second(reponse, classe);
    return true;
  }
  if (bom) reponse = utf8_en_ansi_si(reponse, true);
  if (const auto it = gestionnaires.find(gestionnaire); it != gestionnaires.end() && it->second)
    it->second(reponse, classe);
  return true;
}

}  // namespace valdore
