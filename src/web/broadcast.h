// The client of the web service's broadcast system, as a display station uses it: the
// connection to an organism's broadcast system, the choice and the following of one of its
// channels (each names a competition and a display model), the registration of this display
// as a remote-controlled session and the reading of its remote-control state, and the choice
// of a display model stored on the service. Every request is a GET on the web service's base
// address.
//
// Promises:
// - The remote control is obeyed on display stations only: elsewhere the session is never
//   registered and the remote state never read.
// - The password digest that the broadcast system accepted goes with every request that
//   changes the service's data (the registration of a remote session; the display state the
//   main window reports takes it from empreinte()); it is never written to a console, a log
//   or a dialog (failures show the answer, never the address).
// - The two readers run in worker threads, one broadcast request at a time: their busy flags
//   are atomic, set by the main thread before the worker starts and cleared by the worker
//   last (release); the texts they share with the main thread are handed over under a lock.
//   The competition and the model are changed in the main thread only (afficher_canal); a
//   worker only records the channel's fields and sets the change pending.
// - A failure of the service never stops the following: a re-read that fails changes nothing.
//
// Leaves to its callers (start-up fills the hooks): the request itself (GetDirect by default),
// the base address and the digest, whether this is a display station, the competition open and
// its closing and opening from the web service, the showing of a model, the end of the
// program, and the refreshing of the main window's captions. The main timer decides when to
// read again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// ---- the service's answers ----

// An empty answer, or one that begins with "false" (any case): a failure.
bool echec_diffusion(const std::string& reponse);
// The value of a name in a "name=value|name=value" answer (trimmed; empty when absent).
std::string valeur_diffusion(const std::string& reponse, const std::string& nom);

struct CanalDiffusion {
  int numero = 0;  // the whole number at the start of the trimmed field
  std::string texte_numero, nom, compe, modele;
};
// The channel records, in order: "|%*Number=" n "|%*ChannelName=" name "|%*CompeId=" id
// "|%*ModelName=" model, each ending where the next "|%*Number=" begins. A record counts only
// when its four markers come in this order; its fields are trimmed.
std::vector<CanalDiffusion> lire_canaux(const std::string& reponse);

struct ModeleDiffusion {
  std::string nom, titre;
};
// The model records "|%*Name=" name "|%*Title=" title; a record without a title before the
// next name is dropped.
std::vector<ModeleDiffusion> lire_modeles(const std::string& reponse);

struct InfoAffichage {
  bool lue = false;  // not a failure, and it holds a "|"
  int canal = 0;
  std::string texte;   // lower-cased, up to the second "|" (at most 255 characters read)
  char visible = '1';  // the character after the second "|" ('1' when none)
  bool avec_visible = false;
};
// The display information: the channel number, "|", the remote text, "|", the visibility.
InfoAffichage lire_info_affichage(const std::string& reponse);

// The session typed: letters, digits, "-" and "_" only, at most 20 characters.
std::string nettoyer_session(const std::string& saisie);

// ---- the client ----

class ClientDiffusion {
 public:
  struct Crochets {
    // The GET of an address; the answer, or a failure text ("false..." or empty).
    std::function<std::string(const std::string& adresse)> get;
    // The web service's base address; the digest of a password.
    std::function<std::string()> adresse_service;
    std::function<std::string(const std::string& mot_de_passe)> empreinte;
    std::function<std::string()> nom_ordinateur;
    // This program runs as a display station.
    std::function<bool()> poste_affichage;
    // The identifier of the open competition (empty when none is open).
    std::function<std::string()> compe_ouverte;
    // Closes the open competition; false when it could not be closed.
    std::function<bool()> fermer_compe;
    // Opens a competition by its identifier from the web service.
    std::function<void(const std::string& id)> ouvrir_compe;
    // Fetches the model from the service and shows it as a slide show.
    std::function<void(const std::string& modele)> montrer_modele;
    // Ends the program at once ("QUIT DIAPOVALDORE").
    std::function<void()> quitter;
    // The main window's captions and the display station's remote visibility flag.
    std::function<void()> rafraichir_legendes;
    std::function<void()> activer_visibilite;
  };

  ClientDiffusion();
  ~ClientDiffusion();
  ClientDiffusion(const ClientDiffusion&) = delete;
  ClientDiffusion& operator=(const ClientDiffusion&) = delete;

  Crochets crochets;

  // connecter_diffusion: asks the organism and the password until the system takes them or
  // the user cancels; true when connected.
  bool connecter_diffusion();
  // The menu commands "See a channel on the Broadcast System", "Connect for remote control"
  // and "Load a model on the internet server".
  void SeeAChannel1Click();
  void ConnectRemoteControl1Click();
  void Loadamodel1Click();
  // lire_canal: one read of the channel list (interactive: the choice dialog) unless a reader
  // is busy or the following is stopped ("0" wanted). Runs in the caller's thread.
  void lire_canal(bool interactif);
  // afficher_canal: applies the channel read (main thread): the competition closed and
  // opened as needed, then the model shown.
  void afficher_canal(bool interactif = false);
  // The main timer's reads: the channel followed and the remote-control state, each in a
  // worker thread of its own, unless a reader is busy.
  void lancer_suivi_canal();
  void lancer_relecture_telecommande();
  // Waits for the workers that run (the program's end, the tests).
  void attendre();
  // Forgets the connection and every state (a new run).
  void reinitialiser();

  bool connecte() const;
  std::string systeme() const;
  std::string empreinte() const;
  bool telecommande() const { return telecommande_.load(std::memory_order_acquire); }
  int canal_suivi() const { return canal_suivi_.load(std::memory_order_acquire); }
  bool changement_en_attente() const {
    return changement_en_attente_.load(std::memory_order_acquire);
  }
  bool lecteur_occupe() const;
  std::string session() const;
  std::string texte_distant() const;
  char visible() const;
  std::string compe_montree() const;
  std::string modele_montre() const;
  // The visibility as this station takes it (a restore by the user makes it '1'), until the
  // next read of the remote state.
  void fixer_visible(char visible);
  // Stops (or asks again) the following of the channel: "0" stops it.
  void fixer_canal_voulu(const std::string& voulu);

 private:
  std::string get(const std::string& chemin_et_requete) const;
  bool choisir_canal(bool interactif);
  // Takes the channel reader's busy flag (false when a reader is busy or the following is
  // stopped); lire_canal_pris reads with the flag taken and gives it back.
  bool prendre_lecteur_canal();
  void lire_canal_pris(bool interactif);
  void relire_telecommande();
  void demarrer(std::thread& fil, std::function<void()> corps);

  mutable std::mutex verrou_;
  // Under the lock: the connection, the channel read, what is shown, the remote state.
  std::string systeme_, mot_de_passe_, canal_voulu_, nom_canal_, compe_canal_, modele_canal_;
  std::string compe_montree_, modele_montre_, session_ = "1", texte_distant_;
  char visible_ = '1';
  int64_t derniere_lecture_canal_ms_ = 0, derniere_lecture_distante_ms_ = 0;
  std::atomic<int> canal_suivi_{0};
  std::atomic<bool> changement_en_attente_{false}, telecommande_{false};
  std::atomic<bool> lecteur_canal_occupe_{false}, lecteur_distant_occupe_{false};
  std::thread fil_canal_, fil_distant_;
};

// The client of the run (the web services delegate to it).
ClientDiffusion& client_diffusion();

}  // namespace valdore
