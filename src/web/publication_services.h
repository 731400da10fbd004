// Web publishing as the program's web services: the connection to the web service, the
// page queue and the publication of pages, behind the seam the rest of the program calls
// (services/web_services.h), over the page writers of the list and ranking pages.
//
// The publication window registers itself through `fenetre_publication` (start-up of the
// windows does it); without a window, montrer_fiche_http does nothing.
#pragma once

#include "web/about_info.h"
#include "web/ftp_publication.h"
#include "web/oris_settings.h"
#include "web/page_publication.h"
#include "web/published_pages.h"
#include "web/request_queues.h"
#include "web/web_connection.h"
#include "web/web_pages_services.h"

#include <functional>

namespace valdore {

class ServicesPublicationWeb : public ServicesWebPages {
 public:
  ServicesPublicationWeb();

  ConnexionWeb& connexion() { return connexion_web(); }
  FileEnvoiHttp& file() { return file_; }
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
  // The latest version known (the about box compares it); the update of the program's
  // files, stepped through maj (set by the update's installer).
  void fixer_derniere_version(const std::string& version) override {
    info_derniere_version() = version;
  }
  void etude_maj() override {
    if (maj) maj();
  }
  // The ORIS settings (web/oris_settings.h).
  bool oris_actif() override { return reglages_oris().actif(); }
  bool envoi_auto_oris() override { return reglages_oris().envoi_auto; }
  void fixer_envoi_auto_oris(bool actif) override { reglages_oris().envoi_auto = actif; }
  // The response-time statistics are still to come: the user is told so.
  void journaliser_temps_reponse() override;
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
  void publier_tout_html() override { pages_.publier_tout_html(); }
  void publier_menu_html() override { pages_.publier_menu_html(); }
  void publier_tireurs_si_besoin() override { pages_.publier_tireurs_si_besoin(); }
  std::string id_compe_web() override { return connexion().etat().id_brivo; }
  void competition_fermee() override;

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
  FileEnvoiHttp file_;
  PublicationPages pages_;
  PublicationFtp ftp_;
  bool republication_demandee_ = false;
};

// The web services of the run (installed by installer_services_publication_web).
ServicesPublicationWeb& services_publication_web();
void installer_services_publication_web();

}  // namespace valdore
