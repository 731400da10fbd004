// Web publishing as the program's web services: the connection to the web service, the
// page queue and the publication of pages, behind the seam the rest of the program calls
// (services/web_services.h), over the page writers of the list and ranking pages.
//
// The publication window registers itself through `fenetre_publication` (start-up of the
// windows does it); without a window, montrer_fiche_http does nothing.
#pragma once

#include "web/about_info.h"
#include "web/broadcast.h"
#include "web/data_records.h"
#include "web/error_reports.h"
#include "web/ftp_publication.h"
#include "web/live_matches.h"
#include "web/oris_settings.h"
#include "web/page_publication.h"
#include "web/published_pages.h"
#include "web/request_queues.h"
#include "web/response_stats.h"
#include "web/web_connection.h"
#include "web/web_data_client.h"
#include "web/web_pages_services.h"
#include "web/web_results.h"
#include "web/web_state.h"

#include <functional>

namespace valdore {

class ServicesPublicationWeb : public ServicesWebPages {
 public:
  ServicesPublicationWeb();

  ConnexionWeb& connexion() { return connexion_web(); }
  FileEnvoiHttp& file() { return file_; }
  FileEnvoiHttp& file_matchs() { return file_matchs_; }
  EnvoiLive& live() { return live_; }
  RequeteGetHttp& get() { return get_; }
  EtatWeb& etat_web() { return etat_web_; }
  RapportsErreurs& rapports() { return rapports_; }
  VerificationVersionJour& verification_version() { return version_; }
  PublicationPages& pages() { return pages_; }
  PublicationFtp& ftp() { return ftp_; }
  // Switches FTP publication off (a button, an HTTP connection opened).
  void arreter_ftp();

  // Publishing is there once the publication window has registered itself.
  bool disponible() const override { return static_cast<bool>(montrer_fenetre); }
  void montrer_fiche_http(bool permis) override;
  // The FTP window (through montrer_ftp, set by the window); the ORIS window and the about
  // box through their own seams.
  void montrer_fiche_ftp() override;
  void montrer_fiche_oris() override;
  void montrer_a_propos(bool ouvert_par_utilisateur) override;
  void ouvrir_site_editeur(bool demonstrations) override {
    if (site_editeur) site_editeur(demonstrations);
  }
  // The update of the program's files, stepped through maj (set by the update's installer).
  void etude_maj() override {
    if (maj) maj();
  }
  // The ORIS settings (web/oris_settings.h).
  bool oris_actif() override { return reglages_oris().actif(); }
  bool envoi_auto_oris() override { return reglages_oris().envoi_auto; }
  void fixer_envoi_auto_oris(bool actif) override { reglages_oris().envoi_auto = actif; }
  // The response-time histogram in the help window; measuring switched on or off.
  void journaliser_temps_reponse() override;
  void mesurer_temps_reponse(bool actif) override;
  void republier_formule_si_publiee() override { pages_.republier_formule_si_publiee(); }
  std::string repertoire_web() override;
  void publier_fichiers(const std::vector<std::string>& chemins) override;
  bool enregistrer_page_publiee(const std::string& fichier, int numero,
                                const std::string& titre) override {
    return valdore::enregistrer_page_publiee(numero, fichier, titre);
  }
  bool trop_de_fichiers_en_attente(const std::string& quoi) override;
  int delai_min_html_s() override { return delai_entre_envois_s; }
  void journal_http(const std::string& ligne) override {
    connexion().journal_http().ajouter(ligne);
  }

  bool HTTPhtmlEnvoi_actif() override { return connexion().HTTPhtmlEnvoi_actif(); }
  bool ftp_actif() override { return ftp_.actif(); }
  // Files wait, or a finished run of the client waits to be collected.
  bool fichiers_ftp_en_attente() override {
    return ftp_.actif() && (ftp_.nombre_en_attente() > 0 || ftp_.travail_en_cours());
  }
  void ftp_envoyer_en_attente() override { ftp_.envoyer_en_attente(); }
  void pomper_fichiers_http() override { file_.pomper(); }
  void pomper_matchs_http() override { file_matchs_.pomper(); }
  void envoyer_match_live(Alo* enregistrement) override {
    live_.envoyer_match_live(enregistrement);
  }
  void purger_matchs() override { live_.purger_matchs(); }
  int periode_purge_matchs_s() override { return live_.reglages().periode_purge_s; }
  bool requete_en_cours() override { return get_.occupe(); }
  bool resultat_get_en_attente() override {
    return get_.etat() == RequeteGetHttp::Etat::pret || get_.etat() == RequeteGetHttp::Etat::echoue;
  }
  void traiter_resultat_get(bool) override { get_.traiter_resultat_get(); }
  void publier_etat_compe() override { etat_web_.publier_etat_compe(); }
  bool file_erreurs_libre() override { return rapports_.libre(); }
  void poster_erreur_suivante() override { rapports_.poster_erreur_suivante(); }
  void poster_erreur(const std::string& texte) override { rapports_.poster_erreur(texte); }
  // Start-up's call: the version is checked only on the day's first start. The day of each
  // start is kept in the options ("date_session_precedente", written at once); a start whose
  // previous start was the same day asks nothing and leaves the check as not started.
  void lancer_info_maj() override;
  EtatVersion etat_info_maj() override { return version_.etat(); }
  std::string info_derniere_version() override { return valdore::info_derniere_version(); }
  bool demande_hello_en_cours() override { return connexion().etat().requete_en_cours; }
  bool reponse_hello_en_attente() override { return connexion().etat().reponse_prete; }
  bool reponse_hello_en_traitement() override { return connexion().etat().reponse_en_traitement; }
  void traiter_reponse_hello() override { connexion().traiter_reponse_hello(); }
  bool connecte_service_web() override { return connexion().etat().connecte; }
  void copier_journaux() override;
  void demander_republication() override { republication_demandee_ = true; }
  bool prendre_demande_republication() override {
    return std::exchange(republication_demandee_, false);
  }
  // Every page, then the competition's state.
  void publier_tout_html() override {
    pages_.publier_tout_html();
    etat_web_.publier_etat_compe();
  }
  void publier_menu_html() override { pages_.publier_menu_html(); }
  void publier_tireurs_si_besoin() override { pages_.publier_tireurs_si_besoin(); }
  void competition_fermee() override;

  // ---- the data records and the results typed on the web ----
  std::string id_compe_web() override { return valdore::id_compe_web(); }
  void marquer_tout_a_envoyer(bool tout) override { valdore::marquer_tout_a_envoyer(tout); }
  void cycle_envoi_brivo() override { envoi_brivo().cycle_envoi_brivo(); }
  int64_t dernier_tampon_base_web(const std::string& table) override {
    return envoi_brivo().date_OED_table_brivo(table);
  }
  bool envoi_complet_base_web() override { return envoi_brivo().envoi_complet(); }
  void envoyer_lot_base_web(const LotBaseWeb& lot) override { envoi_brivo().recevoir_lot(lot); }
  void noter_poule_abandonnee(int tour, int numero) override {
    envoi_brivo().noter_poule_abandonnee(tour, numero);
  }
  bool reception_brivo_active() override { return valdore::reception_brivo_active(); }
  std::string donnees_competition_entiere(int64_t& duree_ms) override {
    return demander_donnees_tout(duree_ms);
  }
  void activer_envoi_donnees_web(bool on) override { valdore::activer_envoi_donnees_web(on); }
  // The broadcast system of display stations (web/broadcast.h).
  bool connecte_diffusion() override { return client_diffusion().connecte(); }
  bool telecommande() override { return client_diffusion().telecommande(); }
  std::string session_diffusion() override { return client_diffusion().session(); }
  std::string id_systeme_diffusion() override { return client_diffusion().systeme(); }
  std::string empreinte_diffusion() override { return client_diffusion().empreinte(); }
  void lancer_relecture_telecommande() override {
    client_diffusion().lancer_relecture_telecommande();
  }
  bool suit_canal() override { return client_diffusion().canal_suivi() != 0; }
  void lancer_suivi_canal() override { client_diffusion().lancer_suivi_canal(); }
  bool changement_canal_en_attente() override { return client_diffusion().changement_en_attente(); }
  void afficher_canal() override { client_diffusion().afficher_canal(false); }
  void SeeAChannel1Click() override { client_diffusion().SeeAChannel1Click(); }
  // The remote visibility of a remote-controlled display station (main thread only): the
  // order is the visibility the service reports; the management is on from the remote
  // connection until the user asks to stay visible.
  std::string ordre_visibilite() override { return std::string(1, client_diffusion().visible()); }
  void fixer_ordre_visibilite(const std::string& ordre) override {
    client_diffusion().fixer_visible(ordre.empty() ? '1' : ordre[0]);
  }
  bool gestion_visibilite() override { return gestion_visibilite_; }
  void fixer_gestion_visibilite(bool active) override {
    gestion_visibilite_ = active;
    vient_de_connecter_ = active;
  }
  bool vient_de_connecter() override { return vient_de_connecter_; }
  // The placement the remote control asks for: the remote text the service reports for this
  // display ("top=", "left=", "height=", "width=" per cent of its monitor).
  std::string placement_demande() override { return client_diffusion().texte_distant(); }
  // The remote control asks for a placement other than the one last applied.
  bool modele_demande_change() override {
    const std::string t = placement_demande();
    return !t.empty() && t != (placement_applique ? placement_applique() : std::string());
  }
  // The remote control's placement with no document to show it: the photo slide show takes
  // it on its monitor and its tools are closed (start-up gives the window's command, and the
  // placement the slide show last applied, empty when it is not shown).
  void fermer_outils_photos() override {
    if (outils_photos_fermes) outils_photos_fermes();
  }
  std::function<void()> outils_photos_fermes;
  std::function<std::string()> placement_applique;
  void noter_visibilite_signalee() override { vient_de_connecter_ = false; }
  void demander_resultats_brivo() override { valdore::demander_resultats_brivo(get_); }

  // The window's memos take the log lines, the window is shown, the window closes with the
  // competition and reloads its fields at its next showing (set by the window).
  std::function<void(std::vector<std::string>&, std::vector<std::string>&)> memos;
  std::function<void()> montrer_fenetre;
  std::function<void()> montrer_ftp, montrer_oris;
  // FTP was switched off (the FTP window follows); the competition closed (the FTP window
  // closes and loads its fields again at its next showing).
  std::function<void()> ftp_arrete, fermer_ftp;
  std::function<void(bool)> a_propos;
  std::function<void()> maj;
  std::function<void(bool)> site_editeur;
  std::function<void()> fermer_fenetre;
  // The window's setting "Delay between HTML uploads", seconds.
  int delai_entre_envois_s = 10;

 private:
  bool gestion_visibilite_ = false, vient_de_connecter_ = false;
  FileEnvoiHttp file_;
  FileEnvoiHttp file_matchs_{regles_file_matchs()};
  EnvoiLive live_;
  RequeteGetHttp get_;
  EtatWeb etat_web_;
  RapportsErreurs rapports_;
  VerificationVersionJour version_;
  PublicationPages pages_;
  PublicationFtp ftp_;
  bool republication_demandee_ = false;
};

// The web services of the run (installed by installer_services_publication_web).
ServicesPublicationWeb& services_publication_web();
void installer_services_publication_web();

}  // namespace valdore
