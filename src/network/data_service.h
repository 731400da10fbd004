// The main computer's data service: it keeps the data requests of auxiliary stations until
// the main timer's pump has time for them, builds each answer (through its source: the open
// competition in the program), and sends long answers one packet after each
// acknowledgement, dropping an answer whose auxiliary stays silent for the time-out.
//
// Only stations that the operator approved are served: a new station (address and reply
// port) is put to the operator once, and a refused one is never answered.
#pragma once

#include "network/data_packets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

// What the source gives for one request: the payload ("nil", "{...} " or an error text) and
// the extra header text ("|date=..", "|date=..|total=..", "|quoi=cle"); an error text that
// is not empty replaces the payload (prefixed with "ERROR in valdore MAIN, " unless it
// starts with the section sign).
struct ReponseDonnees {
  std::string charge;
  std::string extra;
  std::string erreur;
};

class ServiceDonnees {
 public:
  // ---- what the service stands on (the program wires the endpoint and the competition) ----
  std::function<void(const std::string& adresse, int port, const std::string& texte)> envoyer;
  std::function<int()> port_propre;
  std::function<std::string()> id_reseau;
  std::function<bool()> competition_ouverte = [] { return true; };
  std::function<ReponseDonnees(const DemandeDonnees&)> source;
  // Asked once per new station (address, reply port); true to serve it.
  std::function<bool(const std::string& adresse, int port)> approuver;
  // Milliseconds of a steady clock (tests move it).
  std::function<int64_t()> horloge_ms;
  // Accumulated milliseconds of network work (the load display reads and resets it).
  int64_t travail_ms = 0;
  int delai_s = 5;

  ServiceDonnees();

  // ---- the endpoint's handlers ----
  void memoriser_data_request(const std::string& adresse, int port_source,
                              const std::string& texte);
  void recevoir_accuse_paquet(const std::string& adresse, int port_source,
                              const std::string& texte);
  // ---- the pump (every 200 ms from the main timer) ----
  void servir_demandes_udp();
  bool envoi_data_exe();
  bool preparer_reponse_data();

  // Every request and answer dropped; the approvals kept (init_classes_udp).
  void vider();
  // The served classes (a copy of the catalogue on a main computer).
  std::vector<std::string> classes_servies;

  size_t nb_demandes() const { return demandes_.size(); }
  size_t nb_envois() const { return envois_.size(); }
  // The requesters that ever sent a request ("address", port), in arrival order.
  const std::vector<std::pair<std::string, int>>& pairs() const { return pairs_; }
  // Whether the station was approved (false for a refused or not yet seen one).
  bool approuve(const std::string& adresse, int port) const;
  // The approval of a station that speaks to this computer (its data requests, its results):
  // the decision already taken for it, or, for a station not seen yet, the operator asked
  // once. A station approved at one port is approved at any other port of its address (an
  // auxiliary's results leave from the same computer as its data requests).
  bool admettre(const std::string& adresse, int port);

 private:
  struct Demande {
    std::string adresse;
    int port = 0;
    std::string classe, texte;
  };
  struct Envoi {
    std::string adresse;
    int port = 0;
    std::string classe;
    int64_t no = 0;
    std::string entete;
    std::vector<std::string> paquets;
    size_t envoyes = 0;
    bool pret = true;
    int64_t dernier_ms = 0;
  };
  bool classe_servie(const std::string& classe) const;
  bool station_admise(const std::string& adresse, int port);

  std::vector<Demande> demandes_;
  std::vector<Envoi> envois_;
  std::vector<std::pair<std::string, int>> pairs_;
  std::map<std::pair<std::string, int>, bool> decisions_;
  bool pompe_en_cours_ = false;
};

}  // namespace valdore
