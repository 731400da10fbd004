// The result intake of the main computer: the "|auxtomain|" datagrams (queued by the read
// handler, numbered per sender, processed in 100 ms slices by the main timer and echoed to
// the datagram's source as the acknowledgement) and the files of the results folder.
//
// Only approved stations are heard (station_approuvee: this computer's own addresses, and
// the stations that the operator approved for the data service), and the sender of every
// applied document is logged. A file is deleted only
// once read and applied; one that stays unreadable moves to the folder's "erreurs" folder.
// Numbering: number 1 starts a sender's count again (the auxiliary restarted).
#pragma once

#include "network/result_documents.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace valdore {

struct CompteursReception {
  long recus = 0, resultats = 0, perdus = 0, inversions = 0, supprimes = 0;
  long documents_appliques = 0, refuses = 0;
  long derniere_etape_nb = 0, derniere_etape_ms = 0;
};

struct ReceptionResultats {
  // ---- what the intake reaches ----
  // Whether results from that source (address, port) are heard; by default the approval
  // in use (station_approuvee below).
  std::function<bool(const std::string& adresse, int port)> station_approuvee;
  std::function<std::string()> id_reseau;
  std::function<void(const std::string&, int, const std::string&)> envoyer_udp;
  std::function<void(const std::string&)> console;
  std::function<int64_t()> maintenant_ms;
  // Applies one element of a document (kind, element, NoPhase); the finished count, -1 for
  // a refusal. By default: pools and tables of the open competition.
  std::function<int(const std::string& genre, Alo* element, int no_phase)> appliquer;
  // The load-or-keep choice of the first poll after opening (true: load them now).
  std::function<bool(size_t n)> charger_au_premier_passage;

  // The station whose document is being applied: its address for a datagram, empty for a
  // file.
  std::string source_en_cours;

  int limite_file = 1000;
  int budget_ms = 100;
  CompteursReception compteurs;
  std::vector<std::string> auxiliaires_connus;
  // The reception log: at most 41 lines (cut to 30 before the next one goes in); each line
  // also goes to the window's hook.
  std::vector<std::string> journal;
  std::function<void(const std::string&)> ligne_reception;
  void ajouter_ligne_reception(const std::string& ligne);

  // When the auxiliaries send the state of their running bouts: 0 on score change, 1 on
  // situation change, 2 every 10 s, 3 every 5 s, 4 always; 5 leaves them alone.
  int politique_envoi = 0;
  // Every 15 s (from the first call on), the policy 0 to 4 goes to every known auxiliary
  // as "|quandenvoyeraprincipal|" + id + "|" + policy + "|"; the number of datagrams sent.
  int diffuser_politique(const std::string& id_reseau);
  // "|voicimonipcommeauxiliaire|" + address:port, or address:port alone: the station is
  // known (once).
  void est_annonce_auxiliaire(const std::string& texte);
  // The reception window's reset: results, lost, inversions and deleted back to 0.
  void raz_compteurs();

  // The read handler: one datagram from a source.
  void traiter_no_resu(const std::string& datagramme, const std::string& adresse, int port);
  // The timer step: datagrams for at most the budget; the number processed.
  int traiter_flot();
  // One document: the finished items applied, plus one per failed item and one per merged
  // entity (an entity document is echoed too: its auxiliary keeps it until then); -1 when
  // refused as a whole.
  int traiter_document(const std::string& texte, const std::string& source);
  // The poll of the results folder inside the competition folder (every file is read, a
  // slice of the budget per call); the number of files read.
  int lire_fichiers(const std::string& dossier_competition);
  // A competition was opened: first poll again, the auxiliaries forgotten.
  void ouverture_competition();
  size_t en_attente() const { return file_.size(); }
  void purger(bool maintenant);

 private:
  struct Recu {
    std::string texte, adresse;
    int port = 0;
    std::string cle;        // the bout (cle_bout_document), taken once on arrival
    bool non_fini = false;  // one unfinished bout: the purge may drop it
  };
  bool controler_no_resu(const std::string& no_resu);
  int64_t ms() const { return maintenant_ms ? maintenant_ms() : 0; }

  std::deque<Recu> file_;
  std::unordered_map<std::string, long> derniers_no_resu_;
  std::vector<std::string> a_reessayer_;
  bool premier_passage_ = true;
  bool en_cours_ = false;
  int appels_ = 0;
  size_t non_finis_ = 0;  // unfinished bouts waiting: the purge walks only when some wait
  int64_t diffusion_ms_ = -1;
};

// The approval in use: by default an address of this computer (its loopback range); the
// program puts the data service's approval of stations in its place (start-up).
std::function<bool(const std::string& adresse, int port)>& station_approuvee_courante();
bool station_approuvee(const std::string& adresse, int port);

// The notice of a report that would change a finished bout: "FROM " + the source + " " + the
// text of "modif_match_fini" (accepted) or "modif_match_fini_non" (refused), then the table's
// display name, or for a pool bout "Tour n Poule p", then " : " + fencer 1 + "/" + fencer 2.
// Composed only; the callers write it on the console and show it in the report window.
std::string texte_modif_match_fini(const std::string& source, bool accepte, Alo* tableau,
                                   Alo* tireur2, Alo* tireur1, int poule, int tour);

}  // namespace valdore
