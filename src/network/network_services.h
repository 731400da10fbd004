// The station network as the rest of the program reaches it: the services of the station's
// endpoint (ServicesReseau) and the apparatus link of the pistes (LiaisonAppareils) over the
// one endpoint of the run, and their installation by start-up.
#pragma once

#include "network/data_client.h"
#include "network/data_service.h"
#include "network/discovery.h"
#include "network/endpoint.h"
#include "services/apparatus_link.h"
#include "services/network_services.h"

#include <string>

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
  // The network configuration window and the reception window are still to come: the user
  // is told so.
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
  void montrer_reception() override;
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
  // Wires the data service and client to the endpoint, the open competition and the user.
  void brancher_donnees();

 private:
  PointReseau& point_;
  ServiceDonnees service_;
  ClientDonnees client_;
  Decouverte decouverte_;
};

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
