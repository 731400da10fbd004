#include "network/network_services.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "network/cyrano_frames.h"
#include "network/cyrano_link.h"
#include "network/station_messages.h"
#include "platform/os.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "services/document_services.h"

namespace valdore {

void ServicesReseauStation::choisir_version_protocole(const std::string& version) {
  fixer_version_trames_cyrano(version);
}
void ServicesReseauStation::cyrano_v11() { fixer_version_trames_cyrano("1.1"); }

int ServicesReseauStation::ouvrir_port_udp() { return point_.ouvrir_port_udp(); }

void ServicesReseauStation::envoyer_udp(const std::string& adresse, int port,
                                        const std::string& texte) {
  point_.envoyer_udp(adresse, port, texte);
}

bool diffuser_demande_applis_lancees(PointReseau& point, int numero) {
  if (point.ouvrir_port_udp() < 0) return false;
  const std::string m = "|VLD1|" + nom_ordinateur() + "|" + std::to_string(point.port()) + "|" +
                        fenetre_application().titre_produit() +
                        "|DemandeAppliLancee|&numero=" + std::to_string(numero) + "&|";
  for (int p = PORT_DIFFUSION_PREMIER; p <= PORT_DIFFUSION_DERNIER; ++p) point.diffuser_udp(p, m);
  return true;
}

void ServicesReseauStation::demander_applis_lancees() {
  information(texte("partie_pas_encore_disponible"));
}
void ServicesReseauStation::montrer_configuration() {
  information(texte("partie_pas_encore_disponible"));
}
void ServicesReseauStation::montrer_reception() {
  information(texte("partie_pas_encore_disponible"));
}

void ServicesReseauStation::diffuser_askipconfig() { valdore::diffuser_askipconfig(true); }

void LiaisonStation::envoyer_hello(const std::string& piste, const std::string&, int) {
  TFicheEntites* t = table_pistes();
  Alo* e = t ? piste_par_nom(*t, piste, true) : nullptr;
  if (FichePiste* f = e ? fiche_de_piste(e) : nullptr) valdore::envoyer_hello(*f);
}

void LiaisonStation::envoyer_disp(Alo* piste, const std::string& chrono) {
  FichePiste* f = fiche_de_piste(piste);
  if (!f) return;
  // A bout just installed has no relay ended yet.
  fin_de_relais(*f) = false;
  renvoyer_disp(*f, chrono);
}

void brancher_point_reseau(PointReseau& point) {
  installer_point_cyrano(&point);
  point.cyrano = [](const std::string& trame, const std::string& adresse) {
    recevoir_message_cyrano(trame, adresse);
  };
  point.message_station = [](const std::string& texte, const std::string& adresse) {
    traiter_message_VLD1(texte, adresse);
  };
  point.fermeture = [] { return fermeture_en_cours(); };
  point.id_reseau = [] { return id_reseau_courant(); };
  point.poste_diaporama = [] { return mode_diapo(); };
  ContexteStation& c = contexte_station();
  c.poste_diaporama = [] { return mode_diapo(); };
  c.mode_commondata = [] { return mode_commondata(); };
  c.auxiliaire_ou_web = [] { return estAuxiliaireOuDiapo() || ouvert_internet(); };
  c.port = [&point] { return point.port(); };
  c.table_pistes = [&point] {
    return annonce_pistes(point.premiere_ip_locale(), point.port(), nom_ordinateur(),
                          !estAuxiliaireOuDiapo(), id_reseau_courant());
  };
  c.table_pistes_gardee = [] { return derniere_annonce_pistes(); };
  c.repondre = [&point](const std::string& a, int p, const std::string& t) {
    point.envoyer_udp_ou_rediriger(a, p, t);
  };
  c.envoyer = [&point](const std::string& a, int p, const std::string& t) {
    point.envoyer_udp(a, p, t);
  };
  c.page = [](const std::string& argument) {
    return services_documents().commande_page_distante(argument);
  };
  c.ordinateur = nom_ordinateur();
  c.application = [] { return fenetre_application().titre_produit(); };
}

PointReseau& point_reseau_programme() {
  static PointReseau p;
  return p;
}

void installer_reseau_programme() {
  PointReseau& p = point_reseau_programme();
  brancher_point_reseau(p);
  static ServicesReseauStation services(p);
  static LiaisonStation liaison(p);
  installer_services_reseau(&services);
  installer_liaison_appareils(&liaison);
}

}  // namespace valdore
