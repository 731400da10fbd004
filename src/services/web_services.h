// What the rest of the program asks of internet publishing and the web services.
// Until the web layer is built, a null implementation stands behind this interface; the
// real one installs itself with installer_services_web().
#pragma once

#include "base/seams.h"
#include "lang/values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace valdore {

// One table's batch for the web data service's copy of the competition: the database table
// ("brivo_" + class name), what is replaced (every row of the competition, or the rows of
// the competition whose key is among `cles`), the column names and the rows. Values are
// handed as values: the uploader never splices them into the text of a statement.
// Where the check of the latest program version stands: not started, on its way, answered,
// or ended without an answer (no update site set, the site unreachable or refusing).
enum class EtatVersion { inconnu, en_cours, obtenu, non_obtenu };

struct LotBaseWeb {
  std::string table;
  std::string id_compe;
  bool remplacer_tout = false;
  std::vector<int32_t> cles;
  std::vector<std::string> colonnes;  // IdCompe, Cle, date_OED, Contenu
  struct Ligne {
    std::string id_compe;
    int32_t cle = 0;
    int64_t date_OED = 0;
    std::string contenu;
  };
  std::vector<Ligne> lignes;
};

class ServicesWeb {
 public:
  virtual ~ServicesWeb() = default;
  // Whether web publishing is there (the do-nothing default: no); the windows tell the user
  // that a command of a part still to come is not available yet.
  virtual bool disponible() const { return false; }
  // An ORIS output is active (its menu items show).
  virtual bool oris_actif() { return false; }
  // The automatic sending of the results to the ORIS output, and its switch.
  virtual bool envoi_auto_oris() { return false; }
  virtual void fixer_envoi_auto_oris(bool actif) {}
  // A competition created from the web service: pools, tables, rankings and matches stamped
  // to be sent again; the web publishing window shown unless hidden mode or the caller
  // forbids it.
  virtual void marquer_tout_a_envoyer(bool tout) {}
  virtual void montrer_fiche_http(bool permis) {}
  // Stamps the text "yyyy-mm-dd_hh:nn:ss " and posts it as an error report in the
  // background; returns at once and reports nothing to the caller.
  virtual void poster_erreur(const std::string& texte) {}
  // Republishes the formula page when it is among the published pages.
  virtual void republier_formule_si_publiee() {}
  // Queues the live record of a bout (an object with piste, tableau or poule, numero,
  // tireur1, tireur2, resultat1, resultat2, statut1, statut2, vainqueur, cartons1,
  // cartons2); the caller keeps its holder.
  virtual void envoyer_match_live(Alo* enregistrement) {}
  // The settings text last received from the web service (empty when none).
  virtual std::string reglages_service() { return std::string(); }

  // ---- pages of the pools and tables ----

  // The web folder of the competition, where the pages to publish are written; empty when
  // none is known (nothing is then published).
  virtual std::string repertoire_web() { return std::string(); }
  // Hands the written pages (full paths) to the publisher: by FTP when active, else HTTP.
  virtual void publier_fichiers(const std::vector<std::string>& chemins) {}
  // Records a page in the competition's list of published pages (the site menu is ordered
  // by number); true when the page was new in the list.
  virtual bool enregistrer_page_publiee(const std::string& fichier, int numero,
                                        const std::string& titre) {
    return false;
  }
  // The page of a round of pools (the writer of the web pages): with faire false only the
  // title; with ecrire the page is written to chemin and the title given when it was;
  // without, the title and the page text. web: the page is for the web service. False (and
  // no page) when the page could not be made, or in the do-nothing default.
  virtual bool poules_en_html(bool ecrire, const std::string& chemin, int tour, std::string& titre,
                              std::string& texte, bool faire, bool web) {
    return false;
  }
  // The bracket page of the suites of tables from each start table to the end table of the
  // same rank; with ecrire written to chemin, else the page in texte. The first table laid
  // out, nil when none was, the file could not be written, or in the do-nothing default.
  virtual Alo* tableau_en_html(bool ecrire, const std::string& chemin,
                               const std::vector<Alo*>& debuts, std::string& texte, bool web,
                               bool arbitres, const std::vector<Alo*>& fins) {
    return nullptr;
  }
  // The competition is closing: the connection to the web service is cut, the publication
  // window forgets its fields, and the working list of published pages is dropped.
  virtual void competition_fermee() {}
  // 20 or more publication requests wait (the caller then sends nothing); the word names
  // what was not sent in the log.
  virtual bool trop_de_fichiers_en_attente(const std::string& quoi) { return false; }
  // The minimum delay between HTML uploads in seconds (a setting of the HTTP window).
  virtual int delai_min_html_s() { return 0; }
  // ---- HTML pages of lists and rankings ----
  // Each writer makes its page in the local mode (web false: written to the file `chemin`,
  // style sheets beside it) or the web mode (returned in `texte` for the upload). It answers
  // false when the page could not be made (or, in the do-nothing default, when the page
  // writers are not there: pages_html_disponibles() tells which).

  virtual bool pages_html_disponibles() const { return false; }
  // An entity list page: the fields (a list of field symbols) of the entities in the given
  // order, of the class; marque is the refresh marker ("E" changing, "F" final); mode_couleur
  // 0 none, 1 provisional, 2 medals; h3 and h4 the headings (empty: none).
  virtual bool liste_html(bool ecrire, const std::string& chemin, char marque, std::string& texte,
                          bool avec_statut, bool membres_equipe, bool web, int mode_couleur,
                          const std::string& h4, const std::string& h3, Alo* champs, Alo* entites,
                          Alo* classe) {
    return false;
  }
  // The page of a class's present entities ("tireurs.htm", "equipes.htm"); titre gets the
  // class's plural name.
  virtual bool liste_en_html(Alo* classe, const std::string& chemin, bool web, std::string& titre,
                             std::string& texte) {
    return false;
  }
  // The general ranking from the given first rank ("clasfinal.htm").
  virtual bool classement_general_en_html(const std::string& chemin, int premier_rang, bool web,
                                          std::string& titre, std::string& texte) {
    return false;
  }
  // A simple page of lines under an h1 and an h3 heading (the formula page "formule.htm");
  // with ecrire the page is written to chemin.
  virtual bool entete_html(bool ecrire, const std::string& chemin, const std::string& h1,
                           std::string& texte, bool web, const std::vector<std::string>& lignes,
                           const std::string& h3) {
    return false;
  }

  // Shows the FTP settings window and the ORIS settings window.
  virtual void montrer_fiche_ftp() {}
  virtual void montrer_fiche_oris() {}
  // A line of the HTTP publication log.
  virtual void journal_http(const std::string& ligne) {}
  // The developer's measures of the web server: the histogram of its response times written
  // to the log; the measuring switched on or off (its start time now, its report not made).
  virtual void journaliser_temps_reponse() {}
  virtual void mesurer_temps_reponse(bool actif) {}

  // ---- start-up ----

  // init_files_envoi: creates the publishing queues (results, files, matches, error posts).
  virtual void init_files_envoi() {}

  // ---- publishing queues and states, stepped by the main timer ----

  // HTTPhtmlEnvoi_actif: HTML publication by HTTP is on. ftp_actif: FTP publication is on.
  virtual bool HTTPhtmlEnvoi_actif() { return false; }
  virtual bool ftp_actif() { return false; }
  // One step of the live-match and of the file upload queues; one step of the web data
  // service's upload cycle.
  virtual void pomper_matchs_http() {}
  virtual void pomper_fichiers_http() {}
  virtual void cycle_envoi_brivo() {}
  // A request to the web service is outstanding (the timer sends no new one meanwhile).
  virtual bool requete_en_cours() { return false; }
  // A finished HTTP answer waits for its handler; traiter_resultat_get hands it over.
  virtual bool resultat_get_en_attente() { return false; }
  virtual void traiter_resultat_get(bool drapeau) {}
  // The web service's greeting: asked and not answered yet; its answer waiting; its answer
  // being handled (the timer's watchdog waits meanwhile); the handling; greeting answered
  // (connected to the web service).
  virtual bool demande_hello_en_cours() { return false; }
  virtual bool reponse_hello_en_attente() { return false; }
  virtual bool reponse_hello_en_traitement() { return false; }
  virtual void traiter_reponse_hello() {}
  virtual bool connecte_service_web() { return false; }
  // Moves the buffered lines of the publication window's two logs into their memos.
  virtual void copier_journaux() {}
  // Asks for a republication of every HTML page (the main timer takes the request).
  virtual void demander_republication() {}
  // A republication of every HTML page was asked: true once, the request then cleared.
  virtual bool prendre_demande_republication() { return false; }
  virtual void publier_tout_html() {}
  // The error-report queue is idle (no post on its way); the next queued report is posted.
  virtual bool file_erreurs_libre() { return false; }
  virtual void poster_erreur_suivante() {}
  // A publication of the pools pages was asked: true once, the request then cleared.
  virtual bool prendre_demande_publication_poules() { return false; }
  // The navigation menu of the published pages.
  virtual void publier_menu_html() {}
  // Files wait for FTP; they are sent once the minimum delay has passed.
  virtual bool fichiers_ftp_en_attente() { return false; }
  virtual void ftp_envoyer_en_attente() {}
  // Web reception of the results typed on the web, and its request.
  virtual bool reception_brivo_active() { return false; }
  virtual void demander_resultats_brivo() {}
  // The competition state and, when needed, the entry lists, to the web service.
  virtual void publier_etat_compe() {}
  virtual void publier_tireurs_si_besoin() {}
  // A warning about the web service's allowed transmission period is pending; the warning.
  virtual bool avertissement_frequences_en_attente() { return false; }
  virtual void verifier_frequences() {}
  // THTTP_fiche.purger_matchs: asks the web service to remove the finished live matches;
  // its period in seconds (0: never).
  virtual void purger_matchs() {}
  virtual int periode_purge_matchs_s() { return 0; }

  // ---- the web data service's copy of the tables ----

  // The competition's identifier on the web service (empty when none).
  virtual std::string id_compe_web() { return std::string(); }
  // The last stamp sent for a database table (0 when never sent).
  virtual int64_t dernier_tampon_base_web(const std::string& table) { return 0; }
  // Every table is sent whole (the full-upload mode).
  virtual bool envoi_complet_base_web() { return false; }
  // Takes one table's batch for the upload.
  virtual void envoyer_lot_base_web(const LotBaseWeb& lot) {}
  // A pool of the round dropped on this computer: the service's copy loses it.
  virtual void noter_poule_abandonnee(int tour, int numero) {}
  // The whole competition of the web identifier, in one synchronous answer of the service
  // (a station that opened its competition from it); empty when no answer came, "false" and
  // the reason on a failure. duree_ms gets the time the request took.
  virtual std::string donnees_competition_entiere(int64_t& duree_ms) { return std::string(); }
  // The data sending to the web service switched on or off (the publication window's switch).
  virtual void activer_envoi_donnees_web(bool on) {}
  // ---- program version ----

  // The daily version check of the update site ("nfois" 1 on the day's first check, the
  // history of failed checks sent and removed), in the background, unless it was answered or
  // is on its way; where it stands; its answer (blank-separated: a field not used, the latest
  // version number, its date), empty before its end or after a failure. Start-up starts it;
  // the about box reads the same answer.
  virtual void lancer_info_maj() {}
  virtual EtatVersion etat_info_maj() { return EtatVersion::inconnu; }
  virtual std::string info_derniere_version() { return std::string(); }
  // Fills and shows the about box, comparing the version with the latest one known.
  virtual void montrer_a_propos(bool ouvert_par_utilisateur) {}
  // Opens the maker's web site, or its demonstrations page, in the user's language.
  virtual void ouvrir_site_editeur(bool demonstrations) {}
  // Studies the update list (whether a newer version can be installed); once per run.
  virtual void etude_maj() {}

  // ---- broadcast system (display stations) ----

  // Connected to the broadcast system; with remote control; the session number and the
  // system identifier of the connection.
  virtual bool connecte_diffusion() { return false; }
  virtual bool telecommande() { return false; }
  virtual std::string session_diffusion() { return {}; }
  virtual std::string id_systeme_diffusion() { return {}; }
  // The password digest that the broadcast system accepted (empty when not connected): every
  // request that changes the service's data carries it.
  virtual std::string empreinte_diffusion() { return {}; }
  // The remote visibility order ("0": minimised, else visible) and whether the remote
  // visibility management is on; the connection was just made (visibility not reported yet).
  virtual std::string ordre_visibilite() { return "1"; }
  virtual void fixer_ordre_visibilite(const std::string& ordre) {}
  virtual bool gestion_visibilite() { return false; }
  virtual void fixer_gestion_visibilite(bool active) {}
  virtual bool vient_de_connecter() { return false; }
  virtual void noter_visibilite_signalee() {}
  // The model the remote control asks for differs from the one shown.
  virtual bool modele_demande_change() { return false; }
  // Closes the photo tools of the photo slide show.
  virtual void fermer_outils_photos() {}
  // Remote-control orders, channel following, and the opening of the channel's competition
  // and model.
  virtual void lancer_relecture_telecommande() {}
  virtual bool suit_canal() { return false; }
  virtual void lancer_suivi_canal() {}
  // A channel change waits (and the document window's timer is stopped: the web layer
  // knows both).
  virtual bool changement_canal_en_attente() { return false; }
  virtual void afficher_canal() {}
  // "See a channel on the Broadcast System" (also the document window's Enter key on a display
  // station): connects when needed, then the channel chosen and followed.
  virtual void SeeAChannel1Click() {}

  // ---- display models ----

  // The web service's base address (empty when none is set): display models are uploaded
  // under it in model-creator mode.
  virtual std::string adresse_service_web() { return {}; }
  // The placement a remote-controlled station was asked to take ("top=", "left=", "height=",
  // "width=" per cent of its monitor; empty: the whole monitor).
  virtual std::string placement_demande() { return {}; }
};

// The services in use (the null implementation by default).
inline ServicesWeb*& services_web_courants() {
  static ServicesWeb nul;
  static ServicesWeb* courant = &nul;
  return courant;
}
inline ServicesWeb& services_web() { return *services_web_courants(); }
inline void installer_services_web(ServicesWeb* s) {
  noter_couture("installer_services_web", s != nullptr);
  static ServicesWeb nul;
  services_web_courants() = s ? s : &nul;
}
// The tests' service guard puts the services in use back after each test.
inline const bool instantane_services_web = enregistrer_instantane_couture(
    "installer_services_web", instantane_stockage(&services_web_courants));

}  // namespace valdore
