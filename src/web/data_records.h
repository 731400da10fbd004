// The web service's copy of the competition data: the upload of the records that changed
// since the stamps the service last reported ("brivo_installe_tout.php"), stepped by the
// main timer as a small cycle (prepare, send from a worker thread, read the answer), the
// deletion of the competition's data on the service, and the marking of everything to be
// sent again.
//
// A record is four values: the competition's web identifier, its key, its stamp and its
// content (the object's text). One upload holds one entry per table ("brivo_poules", ...):
// the table name, what the service removes first (a key set "-k1-k2-", or SUPPRESSION_TOUT
// for every record of the competition in that table), the field names and the records, the
// last two in the value syntax.
//
// Promises:
// - what an upload carries away from this computer (the keys of deleted entities, the keys
//   of dropped pools, and on a station opened as a client of the web service the bouts it
//   sends) is given up only once the service's answer has been read as a success; after a
//   failure it is still there and goes with the next upload, and so does a full upload;
// - while a long operation on pools or tables runs, the cycle waits and keeps what it has
//   prepared;
// - the worker touches only its form, its answer (under a lock) and its flags (atomic,
//   published after the answer); the main thread sets the busy flag before it starts the
//   worker and steps no further while it is set;
// - every request that changes the service's data carries the connection's credential (the
//   account names and the password digest), masked in every log line.
//
// Leaves to callers: the main timer's call of cycle_envoi_brivo; the connection calls
// demarrer_envoi_brivo when the service gives the competition an identifier.
#pragma once

#include "lang/values.h"
#include "services/web_services.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// The deletion scope meaning every record of the competition in the table.
inline constexpr const char* SUPPRESSION_TOUT = "*";

// The key set text of the keys: "-" then each key followed by "-" ("-1:1-1:2-").
std::string ensemble_cles(const std::vector<std::string>& cles);

// One table's entry of an upload.
struct EntreeBrivo {
  std::string nom, suppression, champs, valeurs;
};

// ---- the client side of the data records ----

// The base path of the data endpoints (the service's address + "/prog"; empty when unset).
std::string url_prog();
// The competition's web identifier: the one it was opened under as a client of the web
// service, else the connection's BRIVO id.
std::string id_compe_web();
// The connection gave a BRIVO id (the data records may be sent).
bool envoi_brivo_actif();
// envoi_brivo_actif and the competition's option "httpbrivoreception" is on.
bool reception_brivo_active();
// The credential fields of the connection ("Organisme=", "Event=", "Compe=", "pass=" the
// digest), as form lines.
std::vector<std::string> champs_authentification();
// The same as a query text beginning with "&", every value percent-encoded.
std::string requete_authentification();

// Asks the service to delete the competition's data. True when it answered without
// "false"; the web-data log gets the time, then "Delete competition data on the server "
// with ": OK" or "ERROR : " and the reason. False, and nothing logged, when the program is
// closing the competition meanwhile.
bool supprimer_compe_brivo();

// Gives a new stamp to the competition, the formula, the entities, pools, tables, rankings
// and match objects: every one with `tout`, else only those without a stamp. Nothing in the
// auxiliary-for-sending mode. Never raises.
void marquer_tout_a_envoyer(bool tout);

// ---- the upload cycle ----

class EnvoiBrivo {
 public:
  enum Etape : int { prepare = 0, envoie = 1, traite = 2 };

  EnvoiBrivo();
  ~EnvoiBrivo();
  EnvoiBrivo(const EnvoiBrivo&) = delete;
  EnvoiBrivo& operator=(const EnvoiBrivo&) = delete;

  // The service gave the competition an identifier: everything unstamped stamped, the
  // service's stamps forgotten, the next upload only asks for them.
  void demarrer_envoi_brivo();
  // One step (the main timer's web phase).
  void cycle_envoi_brivo();
  // The competition closes: the worker waited for, what was taken put back, the cycle
  // reset.
  void arreter();
  // Waits for the worker (tests, closing).
  void attendre();

  // Builds the form of the next upload; true when there is something to post. The error
  // text is set on a failure.
  bool preparer_toutes_les_donnes_pour_brivo(std::string& erreur);
  // Collects the table entries: their count, or -1 on a failure (erreur set).
  int preparer_donnes_pour_brivo(std::string& erreur);
  // The highest stamp the service reported for the table (0 when none, or on a full
  // upload).
  int64_t date_OED_table_brivo(const std::string& nom) const;
  // Appends an entry and " " + name to the summary.
  void ajouter_enregistrement_brivo(const std::string& nom, const std::string& suppression,
                                    const std::string& champs, const std::string& valeurs);
  // Reads the service's answer to an upload: true when it held the stamps, which then
  // replace the ones kept (the failures 630 to 632 are logged).
  bool lire_reponse(const std::string& reponse);
  // An entity table's batch (its collector calls it through the web services).
  void recevoir_lot(const LotBaseWeb& lot);

  // The next upload sends every record and replaces the service's data.
  void demander_envoi_complet() { complet_ = true; }
  bool envoi_complet() const { return complet_; }
  // A pool dropped on this computer: its key goes into the next deletion scope of
  // "brivo_poules".
  void noter_poule_abandonnee(int tour, int numero);
  const std::string& poules_abandonnees() const { return poules_abandonnees_; }

  // ---- what the window, the log and the tests read ----
  Etape etape() const { return static_cast<Etape>(etape_.load(std::memory_order_acquire)); }
  int periode() const { return periode_; }
  bool occupe() const { return occupe_.load(std::memory_order_acquire); }
  bool seulement_dates() const { return seulement_dates_; }
  const std::vector<std::string>& formulaire() const { return formulaire_; }
  const std::vector<EntreeBrivo>& entrees() const { return entrees_; }
  const std::string& resume() const { return resume_; }
  // The service's last stamps answer (borrowed; nil when none).
  Alo* tampons_serveur() const { return tampons_serveur_; }
  // The time of the last step, in milliseconds of the platform clock.
  int64_t dernier_pas_ms() const { return dernier_pas_ms_; }

 private:
  void pas_preparer();
  void pas_envoyer();
  void pas_traiter();
  void vider_listes_brivo();
  void rendre_pris();
  void abandonner_pris();
  void fixer_tampons(Alo* tampons);
  std::string texte_contenu_competition();
  void ajouter_champs_competition(const std::string& contenu);
  int collecter_entites(std::string& erreur);
  int collecter_poules();
  int collecter_matchs(bool poules);
  int collecter_tableaux();
  int collecter_classements(std::string& erreur);

  std::atomic<int> etape_{prepare};
  std::atomic<bool> occupe_{false};
  int periode_ = 5;
  int64_t dernier_pas_ms_ = 0;
  bool pas_note_ = false;
  bool complet_ = false, seulement_dates_ = false, complet_pris_ = false;
  std::string resume_;
  Alo* tampons_serveur_ = nullptr;
  std::string poules_abandonnees_;
  std::vector<EntreeBrivo> entrees_;
  std::vector<std::string> formulaire_;
  // Sent by the prepared upload, given up once the service holds them (the deleted keys
  // stay with their classes and the dropped pools in their list meanwhile).
  std::map<std::string, std::vector<int32_t>> cles_prises_;
  std::string poules_prises_;
  std::vector<Alo*> matchs_pris_;  // held
  // The worker's answer.
  mutable std::mutex verrou_;
  std::string reponse_;
  std::thread travailleur_;
};

// The upload cycle of the run.
EnvoiBrivo& envoi_brivo();

}  // namespace valdore
