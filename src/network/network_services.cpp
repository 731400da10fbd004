#include "network/network_services.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/competition_storage.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "network/competition_data.h"
#include "network/cyrano_frames.h"
#include "network/cyrano_link.h"
#include "network/station_messages.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "services/document_services.h"
#include "tables/general_matches.h"
#include "tables/table_store.h"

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

void ServicesReseauStation::montrer_configuration() {
  information(texte("partie_pas_encore_disponible"));
}
void ServicesReseauStation::montrer_reception() {
  information(texte("partie_pas_encore_disponible"));
}

void ServicesReseauStation::diffuser_askipconfig() { valdore::diffuser_askipconfig(true); }

void ServicesReseauStation::brancher_donnees() {
  PointReseau& p = point_;
  ServiceDonnees& sd = service_;
  ClientDonnees& c = client_;
  sd.envoyer = [&p](const std::string& a, int port, const std::string& t) {
    p.envoyer_udp(a, port, t);
  };
  sd.port_propre = [&p] { return p.port(); };
  sd.id_reseau = [] { return id_reseau_courant(); };
  sd.competition_ouverte = [] { return competition_ouverte(); };
  sd.source = [](const DemandeDonnees& d) { return reponse_donnees_competition(d); };
  // A station is served only once the operator accepted it.
  sd.approuver = [](const std::string& adresse, int port) {
    return question(message_args("station_a_approuver", {StrToChaine(adresse), IntToEnt(port)}),
                    false);
  };
  c.envoyer = sd.envoyer;
  c.port_propre = sd.port_propre;
  c.id_reseau = sd.id_reseau;
  c.individuelle = [] { return est_individuelle(); };
  c.appliquer = [&c](const std::string& classe, const std::string& charge) {
    appliquer_texte_classe(charge, classe, c);
  };
  c.phase = [] {
    Symbole* phase = nullptr;
    Symbole* etape = nullptr;
    int tour = 0;
    etat_formule(phase, etape, tour);
    return phase ? phase->nom : std::string("debut");
  };
  c.a_suites_tableaux = [] { return nb_suites_tableaux() > 0; };
  c.nb_entites_local = [](const std::string& classe) {
    return fiche_table(StrToSym(classe)) ? nb_entites(StrToSym(classe)) : -1;
  };
  c.fermer_sur_erreur = [](const std::string& texte) {
    information(texte);
    fermer_compe(false, false, false);
  };
  c.relever_compteur = [](int64_t n) {
    Chaine* t = StrToChaine(std::to_string(n));
    services_reseau().maj_compteur_OED(t, "");
    liberer(t);
  };
  Decouverte& d = decouverte_;
  d.ouvrir_port = [&p] { return p.ouvrir_port_udp(); };
  d.diffuser = [&p](int port, const std::string& t) { p.diffuser_udp(port, t); };
  d.envoyer = sd.envoyer;
  d.ordinateur = [] { return nom_ordinateur(); };
  d.application = [] { return fenetre_application().titre_produit(); };
  d.ports_applis.clear();
  for (int port = PORT_DIFFUSION_PREMIER; port <= PORT_DIFFUSION_DERNIER; ++port)
    d.ports_applis.push_back(port);
  contexte_station().decouverte = [&d](const MessageStation& m, const std::string& adresse) {
    d.traiter(m, adresse);
  };
  p.gestionnaires["|data_request|"] = [&sd](const std::string& a, int port, const std::string& t) {
    sd.memoriser_data_request(a, port, t);
  };
  p.gestionnaires["|data_ack|"] = [&sd](const std::string& a, int port, const std::string& t) {
    sd.recevoir_accuse_paquet(a, port, t);
  };
  p.gestionnaires["|data_result|"] = [&c](const std::string& a, int port, const std::string& t) {
    if (estAuxiliaireOuDiapo() && competition_ouverte()) c.traiter_data_result_udp(a, port, t);
  };
}

Alo* ServicesReseauStation::new_date_OED() {
  if (mode_envoi_aux()) dvpt("error, new_date_OED appelee en ModeVldAuxForSending");
  Alo* t = ServicesReseau::new_date_OED();
  Alo* c = competition_courante();
  if (est_objet(c) && !estAuxiliaireOuDiapo())
    put_prop(c, IntToEnt(static_cast<int32_t>(compteur_OED_)), StrToSym("date_OED_max"));
  return t;
}

void ServicesReseauStation::relever_compteur_competition() {
  auto relever = [this](Alo* o) {
    if (est_objet(o)) maj_compteur_OED(get_prop(o, StrToSym("date_OED")), "");
  };
  Alo* c = competition_courante();
  relever(c);
  if (est_objet(c)) maj_compteur_OED(get_prop(c, StrToSym("date_OED_max")), "");
  relever(formule_courante());
  for (const std::string& classe : catalogue_classes())
    if (TFicheEntites* t = fiche_table(StrToSym(classe))) {
      relever(t->classe_table);
      for (int r = 1; r < t->nb_lignes(); ++r) relever(t->entite(r));
    }
  for (Alo* p : poules_du_cache()) relever(p);
  for (Alo* t : cache_tableaux()) relever(t);
  for (Alo* k = classements_en_memoire(); consp(k); k = cdr(k)) relever(car(k));
  for (Alo* m : matchs_gen()) relever(m);
}

bool ServicesReseauStation::init_classes_udp(bool client_web) {
  if (competition_ouverte() && !estAuxiliaireOuDiapo() && !ouvertDuReseau())
    relever_compteur_competition();
  service_.vider();
  service_.classes_servies.clear();
  if (ouvert_client_udp()) {
    client_.classe_competition = classe_competition()->nom;
    client_.init_les_classes_a_mettre_a_jour();
    if (client_.debut_chargement) client_.debut_chargement();
  } else if (competition_ouverte() && !estAuxiliaireOuDiapo() && !ouvertDuReseau()) {
    service_.classes_servies = catalogue_classes();
    service_.classes_servies[0] = classe_competition()->nom;
  }
  return true;
}

void ServicesReseauStation::fixer_principal(const std::string& adresse, int port) {
  client_.adresse_principal = adresse;
  client_.port_principal = port;
}

void ServicesReseauStation::servir_demandes_udp() { service_.servir_demandes_udp(); }

void ServicesReseauStation::client_demande_maj() {
  if (ouvert_client_udp() && competition_ouverte()) client_.client_demande_maj();
}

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
  point.fermeture = [] { return fermeture_demandee(); };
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

ServicesReseauStation& services_station_programme() {
  static ServicesReseauStation services(point_reseau_programme());
  return services;
}

void installer_reseau_programme() {
  PointReseau& p = point_reseau_programme();
  brancher_point_reseau(p);
  ServicesReseauStation& services = services_station_programme();
  services.brancher_donnees();
  static LiaisonStation liaison(p);
  installer_services_reseau(&services);
  installer_liaison_appareils(&liaison);
}

}  // namespace valdore
