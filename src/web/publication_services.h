// Web publishing as the program's web services: the connection to the web service, the
// page queue and the publication of pages, behind the seam the rest of the program calls
// (services/web_services.h), over the page writers of the list and ranking pages.
//
// The publication window registers itself through `fenetre_publication` (start-up of the
// windows does it); without a window, montrer_fiche_http does nothing.
#pragma once

#include "web/broadcast.h"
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

  // Publishing is there once the publication window has registered itself.
  bool disponible() const override { return static_cast<bool>(montrer_fenetre); }
  void montrer_fiche_http(bool permis) override;
  // The FTP and ORIS windows and the about box are still to come: the user is told so.
  void montrer_fiche_ftp() override;
  void montrer_fiche_oris() override;
  void montrer_a_propos(bool ouvert_par_utilisateur) override;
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
  // The remote control's model asked with no document to show it: the photo slide show's
  // tools are closed (start-up gives the window's command).
  void fermer_outils_photos() override {
    if (outils_photos_fermes) outils_photos_fermes();
  }
  std::function<void()> outils_photos_fermes;
  void noter_visibilite_signalee() override { vient_de_connecter_ = false; }

  // The window's memos take the log lines, the window is shown, the window closes with the
  // competition and reloads its fields at its next showing (set by the window).
  std::function<void(std::vector<std::string>&, std::vector<std::string>&)> memos;
  std::function<void()> montrer_fenetre;
  std::function<void()> fermer_fenetre;
  // The window's setting "Delay between HTML uploads", seconds.
  int delai_entre_envois_s = 10;

 private:
  bool gestion_visibilite_ = false, vient_de_connecter_ = false;
  FileEnvoiHttp file_;
  PublicationPages pages_;
  bool republication_demandee_ = false;
};

// The web services of the run (installed by installer_services_publication_web).
ServicesPublicationWeb& services_publication_web();
void installer_services_publication_web();

}  // namespace valdore
