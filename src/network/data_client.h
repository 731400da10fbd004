// The auxiliary station's side of the data exchange: one fetch state per exchanged class,
// the initial load (every class in catalogue order, all stamps 0) and then the three-state
// cycle of the watchdog, the checks and the assembly of the answer packets with their
// acknowledgements, and the recorded stamps and received letters.
//
// Answers, acknowledgement-driven packets and error answers are taken only from the main
// computer this station joined (its address and port); an error answer closes the
// competition only when it answers the running first request of its class.
#pragma once

#include "network/data_packets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valdore {

// Where the stamp of the match objects received with a class is recorded: the pool bouts (with
// "poules") and the table matches (with "tableaux") apart, since the main computer answers each
// with the objects of its kind changed after the stamp given: a table match received with a
// higher stamp must not make the pool bouts stamped in between be skipped. Both also raise
// "matches", the highest of all.
std::string classe_tampon_matchs(const std::string& classe);

class ClientDonnees {
 public:
  // ---- what the client stands on ----
  std::function<void(const std::string& adresse, int port, const std::string& texte)> envoyer;
  std::function<int()> port_propre;
  std::function<std::string()> id_reseau;
  // The competition's class ("competition" or "CommonData").
  std::string classe_competition = "competition";
  std::function<bool()> individuelle = [] { return true; };
  // Applies one completed payload of the class (the received data of the competition).
  std::function<void(const std::string& classe, const std::string& charge)> appliquer;
  // The formula's phase ("debut", "poules", "tableaux", "termine" ...) and whether the
  // competition has table series.
  std::function<std::string()> phase = [] { return std::string("debut"); };
  std::function<bool()> a_suites_tableaux = [] { return false; };
  // The local number of entities of a class (-1 when it has no table).
  std::function<int(const std::string& classe)> nb_entites_local = [](const std::string&) {
    return -1;
  };
  // The main computer's error answer to a first request: shown, then the competition closed.
  std::function<void(const std::string& texte)> fermer_sur_erreur;
  // Another competition's answer: the user told, "Fermer et Réouvrir" disabled.
  std::function<void()> autre_competition;
  // Loading window: shown when the load starts, progress (0..100), the class being loaded,
  // the end of the load.
  std::function<void()> debut_chargement;
  std::function<void(int)> progression;
  std::function<void(const std::string& classe)> classe_en_chargement;
  std::function<void()> chargement_termine;
  // The loading window hidden whatever the load came to (the web service's whole answer
  // refused or missing).
  std::function<void()> cacher_chargement;
  // Once the load is complete, after the loading window: the data sending to the web service
  // switched on on a web-service client that is an auxiliary, off otherwise.
  std::function<void()> suivre_envoi_donnees_web;
  // Once the load is complete, after the loading window: the tab strip follows the received
  // competition and the tab of its phase is shown.
  std::function<void()> onglets_de_la_phase;
  // Connection indicator: "vert", "jaune", "rouge".
  std::function<void(const std::string& couleur)> indicateur;
  std::function<int64_t()> horloge_ms;
  int delai_s = 5;
  // A station that opened its competition from the web service asks the service instead of
  // a main computer: par_service_web says when, demander_web sends the request (false when
  // it could not be started: the class is not left waiting for an answer).
  std::function<bool()> par_service_web = [] { return false; };
  std::function<bool(const DemandeDonnees& demande)> demander_web;

  // The main computer this station joined.
  std::string adresse_principal;
  int port_principal = -1;

  ClientDonnees();

  // New fetch states for every class of the catalogue; letters and stamps forgotten.
  void init_les_classes_a_mettre_a_jour();
  // The watchdog (every 400 ms): cancels a request older than the time-out, then asks.
  void client_demande_maj();
  // Issues one request: target a class or "tous" (the next in turn, skipping `sauter`).
  void client_demande_maj_exe(const std::string& cible, const std::vector<std::string>& sauter,
                              bool complet);
  // Handler of "|data_result|".
  void traiter_data_result_udp(const std::string& adresse, int port_source,
                               const std::string& texte);

  // The web service's answer to one request of the class: a "false..." answer is traced;
  // any other loses the header before its first "{" (its "encoding" read there: "UTF-8"
  // converts the payload to this program's code page) and is applied. Either way the
  // class's request ends.
  void traiter_data_result_get_client_brivo(const std::string& reponse, const std::string& classe);

  void noter_classe_recue(const std::string& classe, bool discret);
  bool chargement_complet() const;
  // Raises the recorded stamp of the class (and the program's counter, through the hook).
  void noter_date_classe(int64_t n, const std::string& classe);
  std::function<void(int64_t)> relever_compteur;
  // The competition object's classes_vides as received (classes skipped and counted as
  // received during the initial load).
  void fixer_classes_vides(const std::vector<std::string>& classes);

  int64_t tampon_classe(const std::string& classe) const;
  const std::string& lettres() const { return lettres_; }
  // The last error text of a refused packet (for the developer trace and tests).
  const std::string& derniere_erreur() const { return erreur_; }
  // How many requests of the class were sent, and whether one is running.
  int64_t numero_requete(const std::string& classe) const;
  bool requete_en_cours() const;

 private:
  struct EtatClasse {
    std::string classe;
    int64_t no = 0;
    std::string quoi = "ins";
    int64_t heure_ms = 0;
    std::vector<std::string> paquets;
    std::vector<bool> recus;
    int64_t nb_recus = 0;
    bool termine = true;
  };
  EtatClasse* etat(const std::string& classe);
  const EtatClasse* etat(const std::string& classe) const;
  void terminer(EtatClasse& e);
  void refuser(EtatClasse* e, const std::string& erreur);
  void demander(EtatClasse& e, bool complet);
  bool web() const { return par_service_web && par_service_web(); }

  std::vector<EtatClasse> etats_;
  int index_ = -1;
  int cycle_ = 0;
  std::string lettres_;
  std::map<std::string, int64_t> tampons_;
  std::vector<std::string> classes_vides_;
  int64_t dernier_resultat_ms_ = 0;
  std::string erreur_;
};

}  // namespace valdore
