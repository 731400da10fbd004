// The UDP endpoint of a copy of the manager: the station port (the first free one from
// 50100, -1 when none), sending, broadcasting and sending through the outgoing relay,
// reading a datagram, dropping the station's own datagrams and routing the others by their
// leading tag, the local address list and the Cyrano log.
//
// Every handler runs on the main thread, one datagram at a time: the driver hands datagrams
// on from the event loop. Sending (envoyer_udp, diffuser_udp) is safe from a worker thread
// too (the results sender of an auxiliary station sends from its own): each send is one
// datagram under the endpoint's send lock, and a broadcast is chosen per datagram, so one
// thread's send never changes another's.
//
// A relay wrapper ("|EFP1-REDIR|" address ":" port "%" text) is relayed only when it comes
// from one of this computer's own addresses and its payload is a Cyrano frame or a piste
// table message; a copy of the program never relays anything else for anyone.
#pragma once

#include "platform/udp.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

// The first port tried and the number of ports a copy of the manager may bind.
constexpr int PORT_UDP_PREMIER = 50100;
constexpr int PORTS_UDP_MANAGER = 10;
// The largest text sent and the read size.
constexpr size_t TAILLE_ENVOI_UDP = 16384;
constexpr size_t TAILLE_LECTURE_UDP = 32768;

class PointReseau {
 public:
  PointReseau();
  ~PointReseau();

  // ---- the port ----
  // Gives the station a port when it has none: 50100, then up to 50109.
  int ouvrir_port_udp();
  // Re-creates the socket on the station port; true when bound (a port not positive: true,
  // nothing done).
  bool creer_serveur_udp();
  void fermer();
  int port() const { return port_; }
  void fixer_port(int p) { port_ = p; }
  // The first port tried and the number of tries (tests and benchmarks move them).
  int premier_port = PORT_UDP_PREMIER;
  int essais_port = PORTS_UDP_MANAGER;

  // ---- sending ----
  void envoyer_udp(const std::string& adresse, int port, const std::string& texte);
  void diffuser_udp(int port, const std::string& texte);
  void envoyer_udp_ou_rediriger(const std::string& adresse, int port, const std::string& texte);
  // The broadcast address used by diffuser_udp (255.255.255.255; tests in a namespace may
  // name their own).
  std::string adresse_diffusion = "255.255.255.255";

  // ---- receiving ----
  void recevoir(const DatagrammeUdp& d);
  // "address$port$text".
  void router_datagramme(const std::string& routage);

  // Handlers of the tags that other parts of the network own: "|data_request|",
  // "|data_ack|", "|data_result|", "|maintoaux-finmatch-ak|", "|quandenvoyeraprincipal|",
  // "|voicimessagechat|", "|voicimonipcommeauxiliaire|" (sender address, port, text), and
  // "|auxtomain|" (text with its sender's address and port, not counted).
  using Gestionnaire =
      std::function<void(const std::string& adresse, int port, const std::string& texte)>;
  std::map<std::string, Gestionnaire> gestionnaires;
  std::function<void(const std::string& texte, const std::string& adresse, int port)>
      resultats_auxiliaires;
  // Cyrano frames (frame, sender address) and station messages (text as received, sender).
  std::function<void(const std::string& trame, const std::string& adresse)> cyrano;
  std::function<void(const std::string& texte, const std::string& adresse)> message_station;
  // True once the main window has begun to close: nothing more is handled.
  std::function<bool()> fermeture;
  // The competition's network identifier and the display-station mode, as the router asks.
  std::function<std::string()> id_reseau;
  std::function<bool()> poste_diaporama;

  // ---- relays ----
  int port_relais_sortie = -1;
  bool redirection_entree_active = false;
  std::vector<std::pair<std::string, int>> redirections_entree;

  // ---- counters and state ----
  long datagrammes_recus = 0;    // shown by the reception window, reset by it
  long datagrammes_periode = 0;  // the load display's count, reset by it
  std::string dernier_recu;
  bool erreur_lecture_simulee = false;

  // ---- addresses ----
  std::string ips_locales();
  std::string relire_ips_locales();
  std::string premiere_ip_locale();
  // Whether the address is one of this computer's (the list, or the loopback range).
  bool adresse_locale(const std::string& adresse);

  // ---- the Cyrano log ----
  // On with the piste table's "Debug: Log Cyrano messages", HELLO lines with "Debug: Log /
  // Trace including HELLO". Lines are buffered and written at most once a second.
  void tracer_cyrano(const std::string& ligne);
  void vider_trace_cyrano();
  const std::string& fichier_trace_cyrano() const { return fichier_log_; }

 private:
  void relayer(const std::string& adresse, const std::string& texte);
  void router_cyrano(const std::string& texte, const std::string& adresse);
  bool ouvrir_trace_cyrano();

  // Held by every send and by the replacement of the socket.
  std::mutex verrou_envoi_;
  std::unique_ptr<SocketUdp> socket_;
  int port_ = -1;
  bool ips_lues_ = false;
  std::string ips_;
  std::string fichier_log_, tampon_log_;
  int64_t vidage_log_ = 0;
};

// The UDP port a person typed or a peer named: its number when the text, without surrounding
// blanks, is digits only and names a port from 1 to 65535; otherwise -1 (empty, a sign, a
// blank inside, 0, or a number past the last port however many digits it has).
int lire_port_udp(const std::string& texte);

// The text less its first n characters "address$port$" parts; used by tests.
bool couper_routage(const std::string& routage, std::string& adresse, int& port,
                    std::string& texte);

}  // namespace valdore
