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
#include "platform/clock.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "services/document_services.h"
#include "tables/general_matches.h"
#include "tables/received_results.h"
#include "tables/table_store.h"

#include <ctime>
#include <filesystem>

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

EnvoiResultats& envoi_resultats() {
  static EnvoiResultats e;
  return e;
}
ReceptionResultats& reception_resultats() {
  static ReceptionResultats r;
  return r;
}

std::string chemin_matchs_sans_ak() {
  if (!mode_auxiliaire() || !envoi_resultats().mode_udp) return "";
  const std::string temp = dossier_configuration() + "/temp";
  if (!creer_dossier(temp)) return "";
  return temp + "/matchs_sans_ak-" + id_reseau_courant() + ".txt";
}

namespace {

std::string sans_blancs(const std::string& t) {
  const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

bool ipv4_valide(const std::string& ip) {
  int parties = 0;
  size_t i = 0;
  while (i <= ip.size()) {
    size_t j = ip.find('.', i);
    if (j == std::string::npos) j = ip.size();
    const std::string p = ip.substr(i, j - i);
    if (p.empty() || p.size() > 3 || p.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(p) > 255)
      return false;
    ++parties;
    i = j + 1;
  }
  return parties == 4;
}

}  // namespace

std::string choisir_mode_envoi(bool udp, std::string ip, std::string port) {
  EnvoiResultats& e = envoi_resultats();
  e.mode_udp = false;
  if (!udp) return "";
  ip = sans_blancs(ip);
  port = sans_blancs(port);
  if (!ipv4_valide(ip)) return "IP_incorrect";
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
    return "port_incorrect";
  PointReseau& point = point_reseau_programme();
  const int p = std::stoi(port);
  if (ip == point.premiere_ip_locale() && p == point.port()) return "erreur";
  e.mode_udp = true;
  e.ip_principal = ip;
  e.port_principal = p;
  point.envoyer_udp(ip, p,
                    "|voicimonipcommeauxiliaire|" + point.premiere_ip_locale() + ":" +
                        std::to_string(point.port()));
  return "";
}

int appliquer_element_recu(const std::string& genre, Alo* element, int) {
  const std::string pt = get_prop_texte(element, StrToSym("poultab"));
  if (pt.empty()) return 0;
  const bool poule = pt[0] >= '0' && pt[0] <= '9';
  ResultatRecu r;
  if (genre == "match") {
    r = poule ? XML_to_poule_(element) : XML_to_tableau_(element, nullptr);
  } else if (genre == "rencontre" && !poule) {
    r = XML_to_tableau_(nullptr, element);
  } else {
    console("ERROR : " + genre + " " + pt + " : élément reçu non traité");
    return -1;
  }
  return r.applique ? r.compte : -1;
}

void ServicesReseauStation::envoyer_au_principal() { envoi_resultats().envoyer(); }
void ServicesReseauStation::envoyer_resultat_au_principal(const std::string& texte) {
  envoi_resultats().envoyer_resultat(texte);
}
bool ServicesReseauStation::envoi_resultats_udp() { return envoi_resultats().mode_udp; }
void ServicesReseauStation::ajouter_non_acquitte(const std::string& document) {
  if (envoi_resultats().mode_udp) envoi_resultats().enregistrer(document);
}
void ServicesReseauStation::oter_non_acquitte(const std::string& poul_tab, int numero) {
  envoi_resultats().oter(poul_tab, std::to_string(numero));
}
void ServicesReseauStation::oter_non_acquitte_places(int, int numero, int place1, int place2) {
  envoi_resultats().oter_places(std::to_string(numero), std::to_string(place1),
                                std::to_string(place2));
}

Alo* ServicesReseauStation::matchs_non_acquittes_poule(int, int numero) {
  Alo* r = nullptr;
  const std::string pt = std::to_string(numero);
  for (const std::string& e : envoi_resultats().termines_sans_ak) {
    if (e.empty() || attribut_document(e, "PoulTab") != pt) continue;
    const int a = std::atoi(attribut_document(e, "Place1").c_str());
    const int b = std::atoi(attribut_document(e, "Place2").c_str());
    r = cons(cons(IntToEnt(a), cons(IntToEnt(b), nullptr)), r);
  }
  return r;
}

void ServicesReseauStation::sauver_matchs_sans_ak() {
  const std::string chemin = chemin_matchs_sans_ak();
  if (chemin.empty()) return;
  char quand[32];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(quand, sizeof quand, "%Y-%m-%d %H:%M:%S", &tm);
  envoi_resultats().sauver_recuperation(chemin, quand);
}

void ServicesReseauStation::traiter_flot_udp() { reception_resultats().traiter_flot(); }

// The timer names the "resultats" folder of the competition folder; the auxiliaries write
// "Resultats": the intake finds it whatever its case.
void ServicesReseauStation::lire_fichier_resultat(const std::string& dossier) {
  reception_resultats().lire_fichiers(std::filesystem::path(dossier).parent_path().string());
}
void ServicesReseauStation::lire_fichiers_resultats(const std::string& dossier) {
  lire_fichier_resultat(dossier);
}

void LiaisonStation::sauver_resultats_non_acquittes() { services_reseau().sauver_matchs_sans_ak(); }
void LiaisonStation::vider_resultats_non_acquittes() {
  envoi_resultats().termines_sans_ak.clear();
  envoi_resultats().modifie = true;
}

// What the result sender and the intake reach of the run: the endpoint, the open
// competition, the console and the clock.
void brancher_resultats(PointReseau& point) {
  EnvoiResultats& e = envoi_resultats();
  e.dossier_competition = [] { return fenetre_application().dossier_competition(); };
  e.envoyer_udp = [&point](const std::string& a, int p, const std::string& t) {
    point.envoyer_udp(a, p, t);
  };
  e.ip_locale = [&point] { return point.premiere_ip_locale(); };
  e.port_local = [&point] { return point.port(); };
  e.console = [](const std::string& l) { console(l); };
  e.maintenant_ms = [] { return horloge().millisecondes(); };
  ReceptionResultats& r = reception_resultats();
  r.id_reseau = [] { return id_reseau_courant(); };
  r.envoyer_udp = e.envoyer_udp;
  r.console = e.console;
  r.maintenant_ms = e.maintenant_ms;
  r.appliquer = appliquer_element_recu;
  r.charger_au_premier_passage = [](size_t n) {
    return question(std::to_string(n) + " " + texte("fichiers_XML_en_attente"), true);
  };
  point.resultats_auxiliaires = [](const std::string& t, const std::string& a, int p) {
    if (!mode_auxiliaire() && !mode_diapo()) reception_resultats().traiter_no_resu(t, a, p);
  };
  point.gestionnaires["|maintoaux-finmatch-ak|"] =
      [](const std::string&, int, const std::string& t) { envoi_resultats().traiter_accuse(t); };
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
  brancher_resultats(point);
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
