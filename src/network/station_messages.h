// The station messages that copies of the manager, the piste display and the display
// selector exchange: the "|VLD1|" envelope (computer, reply port, application, command,
// arguments "&key=value&..."), its dispatch in the manager, and the piste-table exchange
// (ASKIPCONFIG / IPCONFIG) with its conflict check.
//
// The text after the marker travels scrambled with a key phrase built into every program of
// the suite. That is compatibility obfuscation, not protection: anyone holding a copy can
// unscramble and forge a message, so nothing is trusted because it unscrambles. Remote
// control (minimise, restore, page) is obeyed only by a display station.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace valdore {

struct MessageStation {
  std::string ordinateur;
  int port = 0;
  std::string application, commande, arguments;
};

// "|VLD1|" computer "|" port "|" application "|" command "|" [arguments "|"] (plain).
std::string message_station(const std::string& ordinateur, int port, const std::string& application,
                            const std::string& commande, const std::string& arguments = "");
// Reads a plain message field by field; false when it does not begin with the marker.
bool lire_message_station(const std::string& clair, MessageStation& m);
// "&k1=v1&k2=v2&" from pairs; values lose their "|" and "&" (and "^").
std::string arguments_station(const std::vector<std::pair<std::string, std::string>>& paires);
// The value of a key of the arguments (the first occurrence; at most 255 characters when no
// separator follows it); empty when absent.
std::string valeur_argument(const std::string& arguments, const std::string& cle);

// The conflicts between a received piste table and the station's own: each conflict as the
// lines written on the consoles.
std::vector<std::string> conflits_ipconfig(const std::string& table_recue,
                                           const std::string& table_propre);

// What the dispatcher asks of the program.
struct ContexteStation {
  std::function<bool()> poste_diaporama;  // display-station mode
  std::function<bool()> mode_commondata;
  std::function<bool()> auxiliaire_ou_web;  // auxiliary, display station or opened from the web
  std::function<int()> port;
  std::function<std::string()> table_pistes;         // the announcement of this station's pistes
  std::function<std::string()> table_pistes_gardee;  // the one stored at the last ASKIPCONFIG
  std::function<void(const std::string& adresse, int port, const std::string& texte)>
      repondre;  // through the relay
  std::function<void(const std::string& adresse, int port, const std::string& texte)> envoyer;
  // Handlers of the discovery commands and the page command (by command word); the page
  // command gets the text after "SetPage_" and answers true when taken.
  std::function<void(const MessageStation& m, const std::string& adresse)> decouverte;
  std::function<bool(const std::string& argument)> page;
  std::function<void()> minimiser, restaurer;
  std::string ordinateur;
  std::function<std::string()> application;  // the program's label ("Valdore", "DiapoValdore" ...)
};
ContexteStation& contexte_station();

// The dispatch of a received station message (the text as received, scrambled).
void traiter_message_VLD1(const std::string& texte, const std::string& adresse);
// Compares a received table with the stored one and writes the conflicts on the consoles.
void verifier_ipconfig(const std::string& adresse, const std::string& port,
                       const std::string& table);

}  // namespace valdore
