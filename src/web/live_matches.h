// Live bouts on the web service: every change of a bout on a piste becomes a live-match
// record that the live-match queue (web/request_queues.h, its live rules) posts to the
// service's "installMatch.php"; the purge request asks the service to remove finished and
// overlong bouts ("Purge.php").
//
// The record is built from the bout's state as its callers hold it (a property-list object,
// see bout_live_de_enregistrement): the pool number or the table, the two competitors, their
// special statuses, scores and cards, the winner, the clock, the relay fencers, the priority
// and the side swap. A bout with an empty side, or with the symbol nobody on a side (an
// exempted place), sends nothing. The fields are posted as form fields (each value
// form-encoded by the transport); the values the service reads back into its own statements
// have their single quotes doubled, as it expects. The records and the purge change the
// service's data: each carries the password digest as "pass" (masked in every log line).
//
// Promises: nothing is queued unless live publishing is on (HTTPliveEnvoi_actif); any error
// while reading the bout drops that record without a message (logged as swallowed); the next
// change of the bout sends a new one. Two records of the same bout waiting in the queue leave
// one, the later.
//
// Leaves to callers: when a bout changed; the purge period (the main timer).
#pragma once

#include "lang/values.h"
#include "web/request_queues.h"
#include "web/web_connection.h"

#include <string>
#include <vector>

namespace valdore {

// The piste's number for the web pages: 1 podium, 2 blue, 3 yellow, 4 green, 5 red (English
// or French names, found inside the name), a name of digits only its number plus 100, 1000
// for an empty name, 10 for anything else.
int numero_piste_web(const std::string& nom);
// The clock as the web pages show it: "mm:ss", or with the 1.1 apparatus protocol under ten
// seconds "ss.hh" (7.5 gives 07.50).
std::string chrono_web(const std::string& texte, bool protocole_v11);

// One bout's state as the callers hold it.
struct BoutLive {
  std::string piste;
  int poule = 0;                   // the pool number, 0 in the tables
  Alo* tableau = nullptr;          // the table (object or name) in the tables
  int numero = 0;                  // the match number
  int assaut = 0;                  // the relay bout number (negative: 0, 0: 1)
  bool ordre_poule = true;         // the bout is in pool order (sides A and B as given)
  Alo *a = nullptr, *b = nullptr;  // the competitors
  Alo *statut_a = nullptr, *statut_b = nullptr;  // their special statuses (or none)
  Alo *score_a = nullptr, *score_b = nullptr;
  Alo* vainqueur = nullptr;  // one of the competitors, or none
  std::string chrono;
  Alo *tireur_a = nullptr, *tireur_b = nullptr;  // the relay fencers (or none)
  int jaunes[2] = {0, 0}, rouges[2] = {0, 0};    // the cards of the piste's two sides
  int priorite = 0;                              // 0 none, 1 or 2 the side holding it
  bool inverse = false;                          // the sides are swapped on the piste
};

// The account of the records: the three publication fields, trimmed.
struct CompteLive {
  std::string organisation, evenement, competition;
};
CompteLive compte_live(const EtatConnexionWeb& etat);

// The bout read from a caller's record: piste, poule or tableau, numero, assaut or round,
// ordre (a piste's pool bout, which also carries "inverse": absent means not in order; absent
// in any other record means in order; tables are always in order), tireur1, tireur2, statut1,
// statut2, resultat1, resultat2, vainqueur, chrono, relais1, relais2, cartons1, cartons2 (lists of
// yellow and red counts), priorite, inverse. Borrowed values; the record keeps them.
BoutLive bout_live_de_enregistrement(Alo* enregistrement);

// The fields of the record in the service's order; false (and nothing) for a bout with an
// empty or nobody side.
bool champs_match_live(const BoutLive& bout, const CompteLive& compte, bool protocole_v11,
                       std::vector<std::string>& champs);
// The fields of the purge request.
std::vector<std::string> champs_purge(const CompteLive& compte, int duree_fini_s, int duree_max_s);

// The live settings of the publication window (run-time values).
struct ReglagesLive {
  int periode_rafraichissement_s = 5;  // shown in the LIVE menu
  int duree_fini_s = 60;               // display time of finished matches, 20-180
  int duree_max_s = 1200;              // after which any match goes
  int periode_purge_s = 15;
};

// The live sender over the connection and the live-match queue.
class EnvoiLive {
 public:
  EnvoiLive(ConnexionWeb& connexion, FileEnvoiHttp& file);
  ReglagesLive& reglages() { return reglages_; }
  // Builds and queues the record of a bout (nothing while live publishing is off).
  void envoyer_match_live(Alo* enregistrement);
  void envoyer_bout(const BoutLive& bout);
  // The purge with the window's durations / with the given ones (while live is on).
  void purger_matchs();
  void purger_matchs_durees(int duree_fini_s, int duree_max_s);

 private:
  ConnexionWeb& connexion_;
  FileEnvoiHttp& file_;
  ReglagesLive reglages_;
};

}  // namespace valdore
