// The connection of the open competition to the web service: the connection state that every
// publishing part reads, the connect request (a worker thread) and the handling of its answer
// on the main thread, the disconnection, the password digest, the saving and restoring of the
// connection settings, and the two publication logs.
//
// The fields the operator types (organisation, event, competition, web identifier, password)
// live here; the publication window writes them as they are typed and is told through
// `rafraichir` whenever the state changes, so that nothing below the windows knows a control.
//
// Security: the password travels only as its digest (`digest_mot_de_passe`), and the digest
// is masked in every console, log and dialog text. Every query value is percent-encoded. The
// stored password goes to the user's own settings, never into the competition file (which is
// copied to auxiliary stations); a competition holding the old scrambled form is still read.
// The base address may be http or https.
//
// Leaves to callers: showing the window; the main timer calls `traiter_reponse_hello` once
// the answer is ready.
#pragma once

#include "lang/values.h"
#include "services/web_requests.h"
#include "web/http_helpers.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// A log of at most 50 lines, each stamped "hh:nn:ss ", texts cut at 400 characters; the
// lines are moved into the window's memo by the main timer.
class JournalWeb {
 public:
  static constexpr size_t LIMITE = 50;
  void ajouter(const std::string& texte);
  // The buffered lines, taken (the buffer starts again empty).
  std::vector<std::string> prendre();
  size_t nombre() const;

 private:
  mutable std::mutex verrou_;
  std::vector<std::string> lignes_;
};
// The last `limite` lines kept (0 empties the list; a limit at or above the count keeps all).
void tronquer_lignes(std::vector<std::string>& lignes, size_t limite);
// Moves the buffer's lines into a memo's lines, the memo keeping at most 50.
void copier_journal(JournalWeb& journal, std::vector<std::string>& memo);

// The 21 numbers of the digest of a password for the digest key (a setting shared with the
// service). An empty password is digested as a single blank.
std::string digest_mot_de_passe(const std::string& mot_de_passe, const std::string& cle);
// The key: setting "Web/cle_digest" (21 characters; empty when unset).
std::string cle_digest();
// A stored password: "!" + Base16 of the scrambled text (the old form kept in competitions),
// or the password itself.
std::string lire_mot_de_passe_stocke(const std::string& stocke);

struct EtatConnexionWeb {
  // Base address: the setting "Web/adresse_service" unless a special one is in use.
  bool url_defaut = true;
  std::string url_base;
  std::atomic<bool> connecte{false};
  int no_connexion = 0;
  int compteur_connexions = 1;
  bool fichiers_permis = false, live_permis = false;
  std::string id_brivo;
  bool id_brivo_present = false;
  bool interrupteur_html = false, interrupteur_live = false, interrupteur_brivo = false;
  // The fields typed in the publication window.
  std::string organisation, evenement, competition, brivo_saisi, mot_de_passe;
  // The connect request. The worker writes the answer and the message under the
  // connection's lock before it publishes answer-ready (release); the main thread reads them
  // once it has seen it (acquire). request-running is set by the main thread before the
  // worker starts.
  std::atomic<bool> requete_en_cours{false}, reponse_prete{false};
  std::string reponse, message_utilisateur;
  bool reponse_en_traitement = false;
};

class ConnexionWeb {
 public:
  ConnexionWeb();
  ~ConnexionWeb();
  ConnexionWeb(const ConnexionWeb&) = delete;
  ConnexionWeb& operator=(const ConnexionWeb&) = delete;

  EtatConnexionWeb& etat() { return etat_; }
  JournalWeb& journal_http() { return journal_http_; }
  JournalWeb& journal_brivo() { return journal_brivo_; }

  // The window follows the state (set by the window; nothing when unset).
  std::function<void()> rafraichir;
  // The file and live queues emptied on a disconnection; the redirect page uploaded after
  // an accepted connection (set by the publisher).
  std::function<void()> vider_files;
  std::function<void()> publier_index_redirection;
  // An accepted connection opened (FTP publication is switched off then; set by the
  // publisher).
  std::function<void()> connexion_ouverte;
  // After an accepted connection: the competition agreed with the service (network
  // identifier, title, dates) from the answer object; true when the competition changed.
  std::function<bool(Alo* reponse)> accorder_competition;
  // The service gave the competition an identifier at an accepted connection: the data
  // records' upload starts again (set by the web services).
  std::function<void()> demarrer_donnees;

  // ---- addresses ----
  std::string url_defaut() const;
  std::string url_service_web();
  std::string url_prog_service() { return url_prog_de(url_service_web()); }
  std::string url_hello() { return joindre_adresse(url_service_web(), requetes_web::hello); }
  // The query of the connect request (every value percent-encoded).
  std::string requete_hello();
  // The password digest of the password field, masked in texts shown.
  std::string digest() const;

  // ---- state readers ----
  bool HTTPhtmlEnvoi_actif() const;
  bool HTTPliveEnvoi_actif() const;
  bool HTTPbrivoEnvoi_actif() const;

  // ---- the exchange ----
  // Starts the connect request; a second while one runs shows "demande_con_deja".
  void connecter();
  // Handles the answer on the main thread.
  void traiter_reponse_hello();
  // Waits for the request's thread (tests, closing).
  void attendre();
  void couper_connexion();
  // The competition is closed: disconnected, fields emptied.
  void deconnecter();

  // ---- settings ----
  void enregistrer_parametres();
  // The fields from the competition (the password only on the computer that saved it).
  void charger_parametres();
  // The settings key of the stored password of this competition.
  std::string cle_mot_de_passe() const;

 private:
  bool accepter_reponse(Alo* reponse);
  void terminer_connexion(bool accepte, bool changements, Alo* reponse);

  EtatConnexionWeb etat_;
  JournalWeb journal_http_, journal_brivo_;
  std::thread requete_;
  std::mutex verrou_reponse_;
};

// The connection of the run (one instance).
ConnexionWeb& connexion_web();

// A publication switch set: on a main or standalone computer the competition's option too
// (the competition marked changed when it changed), on an auxiliary the run's switch only.
void fixer_interrupteur_publication(const char* option, bool& interrupteur, bool on);

}  // namespace valdore
