/*
 * Joins the parts of web publication into one object, through which the rest of the program
 * reaches them. The constructor does the wiring: it fills the hooks of the queues, the connection,
 * the broadcast client and the error reports. Pages leave through one upload queue and live
 * matches through another, and both write to the connection's HTTP log. Files go out by FTP when
 * it is active, otherwise by HTTP if that is on; opening an HTTP connection stops FTP.
 */
#include "web/publication_services.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "documents/display_scripts.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/os.h"
#include "web/web_data_client.h"

#include <utility>

namespace valdore {

// Members are built in the order the header declares them, so the two queues and get_ must stay
// declared before live_, etat_web_ and pages_, which receive them here.
ServicesPublicationWeb::ServicesPublicationWeb()
    : live_(connexion_web(), file_matchs_),
      etat_web_(connexion_web(), get_),
      pages_(connexion_web(), file_) {
  for (FileEnvoiHttp* f : {&file_, &file_matchs_}) {
    f->journal = [](const std::string& l) { connexion_web().journal_http().ajouter(l); };
    f->connecte = [] { return connexion_web().etat().connecte.load(); };
    f->texte_cle = [](const std::string& k) { return texte(k); };
  }
  // The GET worker's failures go to the page queue's message buffer, written out by its pump.
  get_.messages = [this](const std::string& m) { file_.ajouter_message_threads(m); };
  // The same worker fetches the results typed on the web.
  installer_resultats_brivo(get_);
  // And, on a station that opened its competition from the service, the competition's data.
  brancher_client_donnees_web(services_station_programme().client_donnees(), get_);
  // Hooks below that capture this are stored in objects outside this instance, so the instance has
  // to live as long as they may be called. services_publication_web() meets this with a static
  // object.
  ConnexionWeb& c = connexion_web();
  ClientDiffusion::Crochets& d = client_diffusion().crochets;
  d.adresse_service = [] { return connexion_web().url_service_web(); };
  d.empreinte = [](const std::string& m) { return digest_mot_de_passe(m, cle_digest()); };
  d.nom_ordinateur = [] { return nom_ordinateur(); };
  d.poste_affichage = [] { return mode_diapo(); };
  // The display models of the broadcast system the station is connected to, fetched as the
  // broadcast requests are.
  SourceModelesWeb& m = source_modeles_web();
  // The broadcast client's get hook is looked up at each call, so it may be installed after this
  // constructor has run; until then the answer is an empty text.
  m.get = [](const std::string& a) {
    const auto& g = client_diffusion().crochets.get;
    return g ? g(a) : std::string();
  };
  m.adresse_service = [] { return connexion_web().url_service_web(); };
  m.systeme = [] { return client_diffusion().systeme(); };
  m.codage = [] { return std::string("iso-8859-1"); };
  // Empties what waits in both queues, including pages set aside by an overflow. A request already
  // handed to a worker has left its queue and still goes out.
  c.vider_files = [this] {
    file_.vider();
    file_matchs_.vider();
  };
  c.accorder_competition = [this](Alo* r) { return etat_web_.accorder_competition(r); };
  rapports_.competition_ouverte = [] { return valdore::competition_ouverte(); };
  rapports_.identifiant_competition = [] {
    return id_reseau_courant() + " " + majuscules(connexion_web().etat().id_brivo);
  };
  c.publier_index_redirection = [this] { pages_.publier_index_redirection(); };
  c.demarrer_donnees = [] { envoi_brivo().demarrer_envoi_brivo(); };
  pages_.activer_html = [] {
    if (Alo* comp = competition_courante()) put_prop(comp, sym_vrai(), StrToSym("HTTPhtmlEnvoi"));
    connexion_web().etat().interrupteur_html = true;
    marquer_modifiee();
  };
  ftp_.repertoire_web = [this] { return repertoire_web(); };
  ftp_.journal = [](const std::string& l) { connexion_web().journal_http().ajouter(l); };
  // FTP and HTTP publication exclude each other.
  c.connexion_ouverte = [this] { arreter_ftp(); };
}

void ServicesPublicationWeb::arreter_ftp() {
  ftp_.arreter();
  if (ftp_arrete) ftp_arrete();
}

void ServicesPublicationWeb::montrer_fiche_http(bool permis) {
  if (permis && montrer_fenetre) montrer_fenetre();
}

void ServicesPublicationWeb::montrer_fiche_ftp() {
  if (montrer_ftp)
    montrer_ftp();
  else
    information(texte("partie_pas_encore_disponible"));
}
void ServicesPublicationWeb::montrer_fiche_oris() {
  if (montrer_oris)
    montrer_oris();
  else
    information(texte("partie_pas_encore_disponible"));
}
void ServicesPublicationWeb::montrer_a_propos(bool ouvert_par_utilisateur) {
  if (a_propos)
    a_propos(ouvert_par_utilisateur);
  else if (ouvert_par_utilisateur)
    information(texte("partie_pas_encore_disponible"));
}

void ServicesPublicationWeb::journaliser_temps_reponse() {
  const std::vector<std::string> l = statistiques_temps_reponse().lignes_histogramme();
  afficher_texte_aide(l[0]);
  ajouter_texte_aide(l[1]);
}

void ServicesPublicationWeb::mesurer_temps_reponse(bool actif) {
  statistiques_temps_reponse().fixer_mesure(actif, horloge().maintenant());
}

void ServicesPublicationWeb::lancer_info_maj() {
  static constexpr const char* OPTION_SESSION_PRECEDENTE = "date_session_precedente";
  const std::string jour = jour_de_session();
  if (option_texte(OPTION_SESSION_PRECEDENTE) == jour) return;
  // The day is saved before the check is launched, so a check that fails is not tried again by
  // another start on the same day.
  fixer_option_texte(OPTION_SESSION_PRECEDENTE, jour);
  enregistrer_options();
  version_.lancer_info_maj();
}

void ServicesPublicationWeb::competition_fermee() {
  if (fermer_fenetre) fermer_fenetre();
  if (fermer_ftp) fermer_ftp();
  ftp_.reinitialiser();
  connexion().deconnecter();
  envoi_brivo().arreter();
  get_.oublier();
  oublier_pages_publiees();
}

std::string ServicesPublicationWeb::repertoire_web() {
  const CrochetsPublication& h = crochets_publication();
  return h.repertoire_web ? h.repertoire_web() : std::string();
}

void ServicesPublicationWeb::publier_fichiers(const std::vector<std::string>& chemins) {
  if (ftp_.actif()) {
    // The files already stand in the web folder: the client is given their names there.
    const std::string dossier = repertoire_web();
    std::vector<std::string> noms;
    // With the folder C:/web, the path C:/web/tab/p.htm loses its first 6 characters, leaving
    // /tab/p.htm, and the loop then removes the leading separator to give tab/p.htm. The
    // comparison is exact, so a path in another case or with other separators keeps its folder.
    for (const std::string& c : chemins) {
      std::string n = c;
      if (!dossier.empty() && n.size() > dossier.size() &&
          n.compare(0, dossier.size(), dossier) == 0)
        n = n.substr(dossier.size());
      while (!n.empty() && (n[0] == '/' || n[0] == '\\')) n.erase(0, 1);
      noms.push_back(n);
    }
    ftp_.publier(noms);
  } else if (connexion().HTTPhtmlEnvoi_actif()) {
    pages_.publier_chemins(chemins);
  }
}

// True tells the caller to hold back: either no way of publishing is active, or the active one
// already has LIMITE_FICHIERS files waiting. One below the limit still answers false. Only the
// second case writes a log line, and it goes to the HTTP log for FTP too.
bool ServicesPublicationWeb::trop_de_fichiers_en_attente(const std::string& quoi) {
  if (!ftp_.actif() && !connexion().HTTPhtmlEnvoi_actif()) return true;
  const size_t n = ftp_.actif() ? ftp_.nombre_en_attente() : file_.nombre();
  if (n < FileEnvoiHttp::LIMITE_FICHIERS) return false;
  connexion().journal_http().ajouter("### " + quoi + " : " + texte("refaire_demande") + " " +
                                     std::to_string(n));
  return true;
}

void ServicesPublicationWeb::copier_journaux() {
  std::vector<std::string> fichiers, brivo;
  copier_journal(connexion().journal_http(), fichiers);
  copier_journal(connexion().journal_brivo(), brivo);
  if (memos && (!fichiers.empty() || !brivo.empty())) memos(fichiers, brivo);
}

ServicesPublicationWeb& services_publication_web() {
  // Built on the first call, and the hooks are installed at that moment; later calls return the
  // same object.
  static ServicesPublicationWeb s;
  return s;
}

void installer_services_publication_web() { installer_services_web(&services_publication_web()); }

}  // namespace valdore
