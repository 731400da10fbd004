// What the rest of the program asks of the station network and the scoring apparatus.
// Until the network layer is built, a null implementation stands behind this interface: no
// datagram leaves, nothing is received, and the program-wide modification counter lives
// here in memory. The real one installs itself with installer_services_reseau().
#pragma once

#include "base/seams.h"
#include "lang/objects.h"
#include "lang/values.h"

#include <cstdint>
#include <string>

namespace valdore {

class Fiche;

class ServicesReseau {
 public:
  virtual ~ServicesReseau() = default;
  // Whether the station network is there (the do-nothing default: no); the windows tell the
  // user that a command of a part still to come is not available yet.
  virtual bool disponible() const { return false; }

  // Selects the version of the scoring apparatus protocol ("1.1" ...).
  virtual void choisir_version_protocole(const std::string& version) {}

  // ---- the station's endpoint and addresses ----

  // Binds the station's UDP endpoint on the first free port from 50100 (10 tries); the
  // port, or -1 when none (shown in the banner).
  virtual int ouvrir_port_udp() { return -1; }
  // Sends one datagram; the program's own messages pass the scrambler; content over 16384
  // bytes is refused with a log line.
  virtual void envoyer_udp(const std::string& adresse, int port, const std::string& texte) {}
  // The first IPv4 address of this computer ("127.0.0.1" when none).
  virtual std::string premiere_ip_locale() { return "127.0.0.1"; }
  // Refresh and read the " / "-separated list of local IPv4 addresses.
  virtual void relire_ips_locales() {}
  virtual std::string ips_locales() { return ""; }

  // ---- discovery ----

  // Sends "DemandeAppliLancee" to the UDP ports 50100 to 50108 so that running programs
  // announce themselves.
  virtual void demander_applis_lancees() {}
  // Numbers a new discovery request and asks the other computers for their open
  // competitions; the answers fill the list of announced competitions.
  virtual void demander_competitions() {}
  // The announced competitions: a list of objects with ordinateur, Ip, port, id_reseau,
  // type_compe and the header fields; nil when none. The list belongs to the services.
  virtual Alo* competitions_annoncees() { return nullptr; }
  // Broadcasts the IP-configuration request to the display and piste programs.
  virtual void diffuser_askipconfig() {}
  // Broadcasts one datagram on the port (the pistes' ASKIPCONFIG); the station's own UDP
  // port, -1 when it has none.
  virtual void diffuser_udp(int port, const std::string& texte) {}
  virtual int port_udp() { return -1; }

  // ---- data exchange between stations ----

  // Reinitialises the class lists, queues and request tables of the data exchange for the
  // open competition; true on success.
  virtual bool init_classes_udp(bool client_web) { return true; }
  // The main computer this station joins as an auxiliary or display station (its address and
  // station port): the data answers are taken from it alone, and an auxiliary sends its
  // results to it by datagram.
  virtual void fixer_principal(const std::string& adresse, int port) {}
  // The class list used by the data exchange with the main computer.
  virtual void fixer_classes_udp(Alo* classe) {}
  // Main side: sends pending data packets and answers requests for at most 100 ms per call.
  virtual void servir_demandes_udp() {}
  // A developer's test: the next UDP read fails.
  virtual void faire_erreur_lecture_udp() {}
  // Auxiliary side: watchdog of the running data request.
  virtual void client_demande_maj() {}
  // Applies the results received as XML over UDP.
  virtual void traiter_flot_udp() {}
  // Auxiliary side: sends the queued results to the main computer (file deposit or UDP).
  virtual void envoyer_au_principal() {}
  // Queues one element for the main computer and runs the sender.
  virtual void envoyer_resultat_au_principal(const std::string& texte) {}
  // Write the finished bouts not yet acknowledged to the recovery file.
  virtual void sauver_matchs_sans_ak() {}
  // Auxiliary side: the bouts of pool (round, number) that this station finished and that
  // still wait for the main computer's acknowledgement, as a new list of (i j) sheet places
  // (from 1) of the pool as this station holds it; nil when none.
  virtual Alo* matchs_non_acquittes_poule(int tour, int numero) { return nullptr; }
  // One bout element of a pool in the results format (both entities, the pool's referees,
  // status texts, touches, result code and the further elements of the two cells); empty,
  // with a console line, when an entity has no key. Places from 1.
  virtual std::string match_en_xml(Alo* poule, int numero_match, int place1, int place2,
                                   Alo* cellule1, Alo* cellule2, const std::string& statut1,
                                   const std::string& statut2, const std::string& code) {
    return "";
  }
  // True when this auxiliary station sends its results by UDP, keeping those not yet
  // acknowledged.
  virtual bool envoi_resultats_udp() { return false; }
  // The register of results waiting for acknowledgement: the documents of a pool bout taken
  // out (places in either order), a result document put in.
  virtual void oter_non_acquitte_places(int tour, int numero, int place1, int place2) {}
  virtual void ajouter_non_acquitte(const std::string& document) {}
  // Read the XML result files of the results folder and apply them.
  virtual void lire_fichier_resultat(const std::string& dossier) {}
  virtual void lire_fichiers_resultats(const std::string& dossier) {}
  // The XML header (declaration, document type and root element with the competition's
  // date, kind, weapon, sex, category, short title and phase) and the matching tail of the
  // documents exchanged between stations.
  virtual std::string entete_xml_rivirer(const std::string& nom_document) { return ""; }
  virtual std::string fin_xml_rivirer(const std::string& nom_document) { return ""; }

  // ---- the program-wide modification counter ----

  // Increments the counter and returns its new value as a text value (count 0).
  virtual Alo* new_date_OED() { return new Chaine(std::to_string(++compteur_OED_)); }
  // Sets the counter to 0.
  virtual void raz_date_OED() { compteur_OED_ = 0; }
  // Raises the counter to the integer read from the stamp's text when that is greater.
  virtual void maj_compteur_OED(const Alo* tampon, const std::string& nom_classe) {
    const int64_t n = entier_du_tampon(tampon);
    if (n > compteur_OED_) compteur_OED_ = n;
  }
  // The object's date_OED as an integer (0 when absent).
  virtual int64_t date_OED_de(Alo* objet) {
    return objet ? entier_du_tampon(get_prop(objet, StrToSym("date_OED"))) : 0;
  }

  // The waiting list of sent results: the documents of a table match (PoulTab, Numero) taken
  // out.
  virtual void oter_non_acquitte(const std::string& poul_tab, int numero) {}

  // ---- apparatus and windows ----

  // Selects protocol version 1.1 for the apparatus links (when the piste table is created).
  virtual void cyrano_v11() {}
  // Sets the translated captions of the match reception window.
  virtual void init_textes_reception() {}
  // Refreshes the counters of the match reception window.
  virtual void maj_compteurs_udp() {}
  // Shows the match reception window (not modally).
  virtual void montrer_reception() {}
  // Shows the network configuration window modally.
  virtual void montrer_configuration() {}
  // Shows the chat window of the stations (not modally): the one way the piste table's and
  // the reception window's "CHAT" buttons open it. Without the station network the user is
  // told that it is not available yet.
  virtual void ouvrir_chat();
  // Broadcasts a common-data request and shows modally, over the window, the list of the
  // common data offered by other running stations.
  virtual void choisir_compe_udp(Fiche* fenetre) {}

 protected:
  // The integer written in a stamp's text (0 when it holds none).
  static int64_t entier_du_tampon(const Alo* tampon) {
    if (!tampon) return 0;
    if (tampon->genre() == Genre::entier) return static_cast<const Entier*>(tampon)->valeur;
    if (tampon->genre() != Genre::chaine) return 0;
    int64_t n = 0;
    for (char c : static_cast<const Chaine*>(tampon)->texte) {
      if (c < '0' || c > '9') break;
      if (n > (INT64_MAX - 9) / 10) break;
      n = n * 10 + (c - '0');
    }
    return n;
  }

  int64_t compteur_OED_ = 0;
};

// The services in use (the null implementation by default).
inline ServicesReseau*& services_reseau_courants() {
  static ServicesReseau nul;
  static ServicesReseau* courant = &nul;
  return courant;
}
inline ServicesReseau& services_reseau() { return *services_reseau_courants(); }
inline void installer_services_reseau(ServicesReseau* s) {
  noter_couture("installer_services_reseau", s != nullptr);
  static ServicesReseau nul;
  services_reseau_courants() = s ? s : &nul;
}
// The tests' service guard puts the services in use back after each test.
inline const bool instantane_services_reseau = enregistrer_instantane_couture(
    "installer_services_reseau", instantane_stockage(&services_reseau_courants));

}  // namespace valdore
