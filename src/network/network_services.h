// The station network as the rest of the program reaches it: the services of the station's
// endpoint (ServicesReseau) and the apparatus link of the pistes (LiaisonAppareils) over the
// one endpoint of the run, and their installation by start-up.
#pragma once

#include "network/data_client.h"
#include "network/data_service.h"
#include "network/discovery.h"
#include "network/endpoint.h"
#include "network/result_intake.h"
#include "network/result_sender.h"
#include "services/apparatus_link.h"
#include "services/network_services.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// The ports every discovery broadcast covers: every port that a copy of the manager
// (50100-50109) or a piste display (50100-50120) may bind.
constexpr int PORT_DIFFUSION_PREMIER = 50100;
constexpr int PORT_DIFFUSION_DERNIER = 50120;

class ServicesReseauStation : public ServicesReseau {
 public:
  explicit ServicesReseauStation(PointReseau& point) : point_(point) {}
  bool disponible() const override { return true; }
  void choisir_version_protocole(const std::string& version) override;
  int ouvrir_port_udp() override;
  void envoyer_udp(const std::string& adresse, int port, const std::string& texte) override;
  std::string premiere_ip_locale() override { return point_.premiere_ip_locale(); }
  void relire_ips_locales() override { point_.relire_ips_locales(); }
  std::string ips_locales() override { return point_.ips_locales(); }
  // The network configuration window and the reception window are start-up's (the hooks
  // below); without them the user is told they are not there yet.
  void demander_applis_lancees() override { decouverte_.demander_applis_lancees(); }
  void demander_competitions() override { decouverte_.demander_competitions(); }
  Alo* competitions_annoncees() override { return decouverte_.offres(); }
  Decouverte& decouverte() { return decouverte_; }
  // The common-data request and the offers window (start-up installs the window).
  void choisir_compe_udp(Fiche* fenetre) override {
    if (montrer_offres) montrer_offres();
  }
  std::function<void()> montrer_offres;
  void montrer_configuration() override;
  std::function<void()> montrer_fenetre_configuration;
  void montrer_reception() override;
  void init_textes_reception() override;
  // The window's counters refreshed, and on a main computer with a competition open the
  // sending policy sent to the auxiliaries every 15 s.
  void maj_compteurs_udp() override;
  std::function<void()> montrer_fenetre_reception, textes_reception, compteurs_reception;
  // The chat window shown by the piste table's and the reception window's "CHAT" (start-up
  // installs it; without it the user is told it is not there yet).
  void ouvrir_chat() override;
  std::function<void()> montrer_fenetre_chat;
  void diffuser_askipconfig() override;
  void diffuser_udp(int port, const std::string& texte) override {
    point_.diffuser_udp(port, texte);
  }
  int port_udp() override { return point_.port(); }
  void faire_erreur_lecture_udp() override { point_.erreur_lecture_simulee = true; }
  void cyrano_v11() override;

  // ---- stamps ----
  // A new stamp, kept also as the competition's high-water mark date_OED_max, which every
  // save of the competition file writes: a restart never hands out a stamp already used.
  Alo* new_date_OED() override;
  // The counter raised from every stamped object of the open competition: the competition,
  // its formula and high-water mark, the entity tables, pools, tables, rankings and match
  // objects.
  void relever_compteur_competition();

  // ---- the competition data exchange ----
  bool init_classes_udp(bool client_web) override;
  void fixer_principal(const std::string& adresse, int port) override;
  void servir_demandes_udp() override;
  void client_demande_maj() override;
  ServiceDonnees& service_donnees() { return service_; }
  ClientDonnees& client_donnees() { return client_; }
  // The data exchange's time-out in seconds (5 at start), one value for the main computer's
  // answers and the auxiliary's requests.
  int delai_udp_s() const { return client_.delai_s; }
  void fixer_delai_udp_s(int secondes) {
    service_.delai_s = secondes;
    client_.delai_s = secondes;
  }
  // Wires the data service and client to the endpoint, the open competition and the user.
  void brancher_donnees();

  // ---- results between the stations ----
  void envoyer_au_principal() override;
  void envoyer_resultat_au_principal(const std::string& texte) override;
  bool envoi_resultats_udp() override;
  void ajouter_non_acquitte(const std::string& document) override;
  void oter_non_acquitte(const std::string& poul_tab, int numero) override;
  void oter_non_acquitte_places(int tour, int numero, int place1, int place2) override;
  Alo* matchs_non_acquittes_poule(int tour, int numero) override;
  void sauver_matchs_sans_ak() override;
  // A pool bout as the results element of the tables' writer, and the document's frame.
  std::string match_en_xml(Alo* poule, int numero_match, int place1, int place2, Alo* cellule1,
                           Alo* cellule2, const std::string& statut1, const std::string& statut2,
                           const std::string& code) override;
  std::string entete_xml_rivirer(const std::string& nom_document) override;
  std::string fin_xml_rivirer(const std::string& nom_document) override;
  void traiter_flot_udp() override;
  void lire_fichier_resultat(const std::string& dossier) override;
  void lire_fichiers_resultats(const std::string& dossier) override;

 private:
  PointReseau& point_;
  ServiceDonnees service_;
  ClientDonnees client_;
  Decouverte decouverte_;
};

// The run's result sender (auxiliary side) and result intake (main side).
EnvoiResultats& envoi_resultats();
ReceptionResultats& reception_resultats();
// On an auxiliary station: a result of that table match entered here is still waiting for
// the main computer's acknowledgement (the table by its name).
bool resultat_tableau_en_attente(Alo* nom_tableau, int numero);
// The recovery file of the waiting results of the open competition (empty when none
// applies: not an auxiliary that opened it from the network, or not in UDP mode), named by
// the competition's network identifier made fit for a file name.
std::string chemin_matchs_sans_ak();
// The OK step of the sending-mode dialog: file deposit, or UDP to the main computer's IPv4
// address and port (both trimmed). Empty on success (the mode set, the station announced to
// the main computer as "|voicimonipcommeauxiliaire|"); else the key of the error text
// ("IP_incorrect", "port_incorrect", "erreur" for this station's own address and port), the
// mode left at file deposit.
std::string choisir_mode_envoi(bool udp, std::string ip, std::string port);
// Applies one element received in a results document to the open competition: the finished
// count, -1 for a refusal. Pool and table bouts, team matches of pools and tables, and the
// entities of the seven exchanged classes (merged into their table, counted 1 so that the
// auxiliary's waiting document is echoed); `poste` names the sending station (its address),
// by which an entity it created is found again.
int appliquer_element_recu(const std::string& genre, Alo* element, int no_phase,
                           const std::string& poste = std::string());
// The classes of the entity documents a main computer accepts.
bool classe_entite_recue(const std::string& genre);

// At the end of an auxiliary's first complete load of a competition: the results of its
// recovery file that fit the current phase (pool bouts in the pools phase, table bouts in the
// tables phase) are offered through the interaction port (all, some one by one, or none), and
// those taken wait for the main computer's acknowledgement again. The number taken.
int recuperer_matchs_sans_ak();
// The sending-mode dialog shown, and ended when it is on screen (start-up installs both);
// empty while there is none.
std::function<void()>& fenetre_mode_envoi();
std::function<void()>& fermeture_mode_envoi();
// Brings the sending-mode dialog in front while it is on screen (the main timer's step).
std::function<void()>& avant_plan_mode_envoi();

// Broadcasts "DemandeAppliLancee" with the next request number to every port of the bind
// ranges (false without a station port).
bool diffuser_demande_applis_lancees(PointReseau& point, int numero);

class LiaisonStation : public LiaisonAppareils {
 public:
  explicit LiaisonStation(PointReseau& point) : point_(point) {}
  void envoyer_hello(const std::string& piste, const std::string& ip, int port) override;
  void envoyer_disp(Alo* piste, const std::string& chrono) override;
  void envoyer_udp(const std::string& adresse, int port, const std::string& texte) override {
    point_.envoyer_udp(adresse, port, texte);
  }
  size_t nb_resultats_non_acquittes() override { return envoi_resultats().nb_non_acquittes(); }
  void renvoyer_resultats_non_acquittes() override { envoi_resultats().renvoyer_termines(); }
  void sauver_resultats_non_acquittes() override;
  void vider_resultats_non_acquittes() override;
  CompteursTermines compter_termines() override;
  void raz_termines() override { envoi_resultats().termines_retires = 0; }
  std::vector<std::string> auxiliaires_connus() override {
    return reception_resultats().auxiliaires_connus;
  }
  bool montrer_mode_envoi() override;
  // The apparatus simulation, through the pistes' simulator windows (start-up's).
  bool panneau_simulation(const std::string& piste, int periode, bool montrer) override;
  void fixer_pourcentage_simulation(int pourcentage) override;
  void lancer_simulation_piste(const std::string& piste, const std::string& ip, int port, int tempo,
                               int base_aleatoire) override;
  void arreter_simulation_piste(const std::string& piste) override;
  long messages_simules() override;
  void raz_compteurs_simulation() override;
  void fermer_mode_envoi() override {
    if (fermeture_mode_envoi()) fermeture_mode_envoi()();
  }

 private:
  PointReseau& point_;
};

// Wires the endpoint's routes (Cyrano link, station messages) and the station-message
// context to the open competition and the program's modes.
void brancher_point_reseau(PointReseau& point);
// The run's endpoint, its services installed (start-up).
PointReseau& point_reseau_programme();
ServicesReseauStation& services_station_programme();
void installer_reseau_programme();

}  // namespace valdore
