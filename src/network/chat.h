// The chat between the main computer and its auxiliary stations: a short message travels as
// one datagram "|voicimessagechat|" + header + "|" + the typed lines, each after a "|". An
// auxiliary station sends to its main computer (only when its results go by UDP, so that it
// has the main computer's address and port); the main computer sends to every auxiliary
// station that announced itself. The sender keeps its own copy, with the receiver's role.
//
// The composing, the choice of the receivers and the sending live here; the chat window shows
// the messages through the hook that start-up installs.
#pragma once

#include "network/endpoint.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

// The tag of a chat datagram (18 characters).
inline constexpr const char* ETIQUETTE_CHAT = "|voicimessagechat|";

// What a chat message is made of.
struct ContexteChat {
  bool auxiliaire = false;  // the station's role
  std::string heure;        // "hh:nn"
  std::string ip;           // the sender's first local address
  std::string id_reseau;    // the open competition's network identifier
  std::string pistes;       // an auxiliary's connected pistes, separated by blanks
};

// The datagram text and the sender's own copy of a body ("|" before each line).
std::string texte_message_chat(const ContexteChat& c, const std::string& corps);
std::string copie_message_chat(const ContexteChat& c, const std::string& corps);
// The body of the typed lines: each preceded by "|" ("" for no line).
std::string corps_message_chat(const std::vector<std::string>& lignes);

// The lines a chat text shows: a blank line, then each "|"-separated piece of what follows
// the tag (an empty piece an empty line).
std::vector<std::string> lignes_message_chat(const std::string& texte);

// What the chat needs of its station: its role, an auxiliary's way of sending results
// (by UDP, to the main computer's address and port), the auxiliaries a main computer knows
// ("address:port" each), the open competition's network identifier and an auxiliary's
// connected pistes.
struct PosteChat {
  bool auxiliaire = false;
  bool envoi_udp = false;
  std::string ip_principal;
  int port_principal = 0;
  std::vector<std::string> auxiliaires;
  std::string id_reseau, pistes;
};
// The program's station as it stands (role, sending mode, announced auxiliaries, open
// competition, piste table).
PosteChat poste_chat_programme();

// The receivers of a message: an auxiliary's main computer (when its port is above 0), or
// every announced auxiliary ("address:port"; an entry without ":" or with no port is left
// out).
std::vector<std::pair<std::string, int>> destinataires_chat(const PosteChat& poste);

// Sending the typed lines from the station through its endpoint: on an auxiliary whose
// results do not go by UDP, or on a main computer with no auxiliary announced, the reason is
// told through the interaction port and nothing is sent; an empty body sends nothing.
// Otherwise the datagram goes to every receiver. The own copy to show, or empty when nothing
// was sent.
std::string envoyer_message_chat(PointReseau& point, const PosteChat& poste,
                                 const std::vector<std::string>& lignes);

// Whether a chat datagram comes from a station this one talks with: on an auxiliary, its main
// computer's address (none while its results do not go by UDP); on the main computer, an
// auxiliary that announced itself from that address and port. Others are dropped (logged),
// so that no one else can pass a message off as the main computer's or an auxiliary's.
bool expediteur_chat_connu(const PosteChat& poste, const std::string& adresse, int port);

// Where the program's chat shows a text (tag included) and whether it was received: the chat
// window, installed by start-up; empty while there is none.
std::function<void(const std::string& texte, bool recu)>& montrer_chat();
// The endpoint's route of "|voicimessagechat|": a text from a known sender of the station
// goes to montrer (received true).
void brancher_chat(PointReseau& point, std::function<PosteChat()> poste,
                   std::function<void(const std::string& texte, bool recu)> montrer);

}  // namespace valdore
