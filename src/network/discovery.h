// Discovery of the running programs: a copy without an open competition asks the network
// for the open competitions (or for a common-data base) and collects the offers; a main
// computer answers with its competition; a display station reports itself to the display
// selector; the manager can list the display applications that answer.
//
// The offers are outside input: an offer whose network identifier is not a plain file name
// (it goes into file names of the auxiliary) is dropped.
#pragma once

#include "lang/values.h"
#include "network/station_messages.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// The ports every discovery request goes to, in that order.
const std::vector<int>& ports_decouverte();

class Decouverte {
 public:
  // ---- what discovery stands on ----
  std::function<int()> ouvrir_port;  // the station port, opened when missing (-1: none)
  std::function<void(int port, const std::string& texte)> diffuser;
  std::function<void(const std::string& adresse, int port, const std::string& texte)> envoyer;
  std::function<std::string()> ordinateur;
  std::function<std::string()> application;
  // The main window minimised, the document type shown ("" when none).
  std::function<bool()> minimise = [] { return false; };
  std::function<std::string()> document_visible = [] { return std::string(); };

  // The ports "DemandeAppliLancee" goes to (the nine discovery ports unless set).
  std::vector<int> ports_applis = ports_decouverte();

  // Told each time an offer is added (the offers window refreshes its rows).
  std::function<void()> offre_recue;

  ~Decouverte();

  // The home page's automatic request: only when no competition is open.
  void demander_competitions();
  // Broadcasts one request (competitions or common data); the offers are emptied first.
  void diffuser_demande(bool competitions);
  // Broadcasts "DemandeAppliLancee".
  void demander_applis_lancees();
  // The dispatcher's handler of the discovery commands.
  void traiter(const MessageStation& m, const std::string& adresse);

  // The offers of the last request, newest first (the list belongs to discovery).
  Alo* offres() const { return offres_; }
  int numero_demande() const { return numero_demande_; }
  // The session code for the display selector (at most 80 characters).
  void fixer_code_session(const std::string& code) { code_session_ = code.substr(0, 80); }
  const std::string& code_session() const { return code_session_; }
  // The rows of the offers window: computer, address:port and the arguments with "|".
  const std::vector<std::string>& lignes() const { return lignes_; }
  // The display applications that answered (the lines written to the help window).
  const std::vector<std::string>& pairs() const { return pairs_; }

 private:
  std::string envelopper(const std::string& commande, const std::string& arguments) const;
  void repondre_demande_competition(const MessageStation& m, const std::string& adresse,
                                    bool commondata);
  void recevoir_offre(const MessageStation& m, const std::string& adresse, bool commondata);
  void repondre_appli_lancee(const MessageStation& m, const std::string& adresse);
  void vider_offres();

  Alo* offres_ = nullptr;
  int numero_demande_ = 0;
  std::string code_session_;
  std::vector<std::string> lignes_, pairs_;
};

// The text with "|" and "^" turned into "-" (titles and states in arguments).
std::string sans_separateurs(const std::string& texte);

}  // namespace valdore
