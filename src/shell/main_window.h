// The tournament manager's main window, TFicheAppli. From top to bottom: the banner
// (PanelEtat) that names the open competition and the station, the tab strip (PanelOnglets)
// whose tabs select a page of PanelPages (home, entity tables, formula, pools, tables,
// pistes), and the bottom area with the three status labels and the console. The window
// holds the main timer, the home page and the application folders, and applies what the
// opening and closing of a competition ask of it (FenetreApplication).
//
// Menu commands are installed by the code that owns them: installer_commande(name, action)
// sets the action of the menu item of that name (the File menu's opening, saving and closing
// commands come from the competition-folder code). The home page's opening hooks are filled
// the same way (page_accueil().ouvrir_fichier ...).
//
// The display-station program is the same window started in display-station mode.
#pragma once

#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "shell/console_panel.h"
#include "shell/home_page.h"
#include "shell/main_timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

// One tab of the strip with its page and the data of the page.
struct Onglet {
  Panneau panneau;
  Panneau page;
  std::string donnee;  // accueil, tireur, equipe, ..., formule, poules, tableaux, piste
  Onglet(const std::string& nom_onglet, const std::string& nom_page, std::string d)
      : panneau(nom_onglet), page(nom_page), donnee(std::move(d)) {}
};

class TFicheDiapoPhotosAppli;

class TFicheAppli : public Fiche, public FenetreApplication {
 public:
  // mode_diapo: the display-station program (DiapoValdore).
  explicit TFicheAppli(bool mode_diapo);
  ~TFicheAppli() override;

  bool mode_diapo() const { return mode_diapo_; }
  // "Valdore", "DiapoValdore", "Valdore(AUX )"... by station role.
  const std::string& titre_produit() const { return titre_produit_; }
  // The version line: title + " 10.25.2C - 08/11/2022".
  std::string ligne_version() const;

  // Sets the product title and colours, every caption, the visibility of the menus and the
  // banner from the language texts; run at start-up and after a change of language.
  void init_captions();
  // The banner's labels and pictures, then the window title.
  void maj_badeau();

  // ---- menu commands ----

  // Sets the action of the menu item of that name (false when there is none).
  bool installer_commande(const std::string& nom_element, std::function<void()> action);
  ElementMenu* element_menu(const std::string& nom) const { return MainMenu1.trouver(nom); }

  // ---- tab strip ----

  // All tabs in strip order; the one of a data (accueil, tireur ...), or nullptr.
  const std::vector<std::unique_ptr<Onglet>>& onglets() const { return onglets_; }
  Onglet* onglet(const std::string& donnee) const;
  Onglet* onglet_courant() const { return courant_; }
  const std::string& donnee_courante() const { return donnee_courante_; }
  static bool onglet_montre(const Onglet& o) { return o.panneau.largeur() > 1; }
  void marquer_onglet(Onglet& o, bool actif);
  void maj_onglets() override;
  void selectionner_onglet(Onglet& o, bool montrer);
  void aller_a_la_table(const std::string& classe, bool montrer = true);
  // A click on a tab (PanOngletAccueilClick ...).
  void clic_onglet(Onglet& o);
  // PanelOngletsResize: the font size and widths of the shown tabs.
  void PanelOngletsResize();
  // The page an entity class's table window docks into (nullptr when none).
  Panneau* page_de_classe(const std::string& classe) const;
  // Gives the table windows their pages, tabs and status labels (pages_principales).
  void installer_pages_tables();

  // showTable: shows the first entity table window of the open competition whose caption
  // (before " - ", ignoring case) is the item's caption without its "&"; nothing otherwise.
  void showTable(const ElementMenu& element);
  // The fencers' button: recounts who is still in the competition when the competitors are
  // fencers, then shows the fencers' table. The referees' button shows the referees' table.
  void BtnTireursClick();
  // The teams' table shown (a team event: the competitors still in the competition marked
  // first).
  void BtnEquipesClick();
  void BtnArbitresClick();
  // Comptition1Click: the captions and visibility of the competition menu's items, set as
  // the menu opens. An item whose command is not installed is greyed.
  void Comptition1Click();

  // ---- display station under remote control ----

  // TraiteRestore: the program was restored by the user or by a remote order.
  void TraiteRestore();
  // Reports to the web service that the display station is visible.
  void signaler_visibilite();
  // Applies the remote visibility order (a job of the main timer).
  void appliquer_ordre_visibilite();
  // Minimises or restores the program on a remote order (the window's state; the binding
  // shows it).
  std::function<void(bool minimiser)> changer_minimisation;

  // ---- program version ----

  // lancer_info_maj: the web layer's daily check of the latest version, in the background.
  void lancer_info_maj();
  // The 2-s job "onAProposeMAJ" and "etude_maj": once the check has answered, the about box
  // once per run (it shows itself when the answer is newer), then the study of the update
  // list, once.
  void proposer_mise_a_jour();

  // ---- placement of other windows ----
  int haut_fenetres() const;
  int gauche_fenetres() const;

  // ---- the parts ----
  MinuteriePrincipale& minuterie() { return minuterie_; }
  PageAccueil& page_accueil() { return page_; }
  PanneauConsoles& consoles() { return consoles_; }
  void effacer_statut() { consoles_.effacer_statut(); }
  // The program is minimised (TraiteMinimize / TraiteRestore).
  bool minimise() const { return minimise_; }

  // The number of items the document layer shows on the pool board and bracket display
  // (their refresh period follows it).
  int elements_affiches = 0;

  // The once-per-second and once-per-minute events (a 2-s job of the main timer).
  void evenements_secondes_minutes();
  uint32_t minutes() const { return minutes_; }
  // The one-line status of the open competition.
  std::string ligne_etat(bool complet) const;

  // ---- opening (the competition-folder code fills the hooks) ----

  // ouvrirCeci: opens the competition file (empty: the main computer's or the web service's
  // data when one of the flags is set); true when a competition is open afterwards.
  std::function<bool(const std::string& chemin, bool client_udp, bool internet)> ouvrir_ceci;
  // OuvrirCompe (the open dialog), fermerCompe (closing the open competition).
  std::function<void()> ouvrir_dialogue;
  std::function<void()> fermer_competition;
  // Opens as an auxiliary station from the file (empty: through the open dialog); once it is
  // open, the sending-mode dialog is shown.
  void ouvrir_en_auxiliaire(const std::string& chemin);
  // Opens as a client of the main computer over the network.
  void ouvrir_client_udp(const std::string& nom, const std::string& adresse, int port,
                         const std::string& id);
  // Opens from the web service: "?" asks, "?a" asks as model author, else an identifier.
  void ouvrir_compe_internet(const std::string& requete);
  // The main computer followed by a client station.
  struct Principal {
    std::string nom, adresse, id;
    int port = 0;
  } principal;
  std::string id_web;  // the web competition identifier of a web client

  // The folder of the open competition, as the opening code keeps it (empty when none), and
  // the folder of its permanent copy when copying is on.
  const std::string& dossier_courant = repertoire_competition();
  std::string dossier_copie;
  // The first resource folder (set at start-up).
  std::string dossier_ressources1;
  // An opening or a creation in progress (the timer and the tab clicks do nothing).
  bool ouverture_en_cours = false;
  // The program is quitting or closing the competition.
  bool arret_en_cours = false;
  // The station's UDP port (-1: none), opened at start-up.
  int port_udp = -1;
  // Where the console is written ("log" beside the program).
  std::string dossier_executable_;

  // ---- FenetreApplication ----
  std::string titre_produit() override { return titre_produit_; }
  std::string dossier_competition() override { return dossier_courant; }
  void sauvegarde_immediate(const std::string& appelant) override {
    minuterie_.sauvegarde_immediate(appelant);
  }
  void fixer_titres(const std::string& legende, const std::string& titre_application) override;
  void appliquer_etat_menus(const EtatMenus& etat) override;
  void cocher_type_statut(bool abandon) override;
  void raz_compteurs_ouverture() override;

  // ---- controls ----
  Menu MainMenu1{"MainMenu1"};
  // Top-level menus, in the order of the bar.
  ElementMenu* Fichier1 = nullptr;
  ElementMenu* Mode1 = nullptr;
  ElementMenu* Communication1 = nullptr;  // network
  ElementMenu* Comptition1 = nullptr;     // competition
  ElementMenu* Tables1 = nullptr;
  ElementMenu* Documents1 = nullptr;
  ElementMenu* HTML1 = nullptr;
  ElementMenu* MenuWeb = nullptr;
  ElementMenu* MenuORIS = nullptr;
  ElementMenu* fenetres1 = nullptr;  // windows
  ElementMenu* Aide1 = nullptr;      // help
  ElementMenu* Dvpt1 = nullptr;      // developer menu (development mode)
  // File menu: the competition folder's commands insert their own items (shell/file_commands).
  ElementMenu* Nouvellecomptition1 = nullptr;  // new competition
  ElementMenu* Quitter1 = nullptr;
  // The language items of the file menu: the main language, the language for documents and
  // the explanation.
  ElementMenu *langue1 = nullptr, *LanguePrincipale1 = nullptr, *LangueImprime1 = nullptr,
              *ExplicationExplanations1 = nullptr;
  // Chooses the main language (1), the fallback texts (2) or the documents' language (3);
  // for 1 and 2 the whole program's captions follow.
  void choisir_langue_menu(int sorte);
  // Help menu: the general help, contexts, tables and the whole help file as a document.
  ElementMenu *general1 = nullptr, *contexte1 = nullptr, *tables1 = nullptr,
              *Documentation1 = nullptr;
  // Items whose subsystem is still to come (documents, referees and pistes, network, web):
  // each says so in the user's language when chosen. Their captions are set by
  // init_captions from the texts listed with them.
  struct ItemMenuPrevu {
    ElementMenu* element;
    std::string cle;  // text key of the caption ("" for a fixed caption)
  };
  std::vector<ItemMenuPrevu> items_prevus;
  ElementMenu* SessioncodeforValdoreSwitch1 = nullptr;
  // File menu, display stations: the broadcast system's channel, remote control and models;
  // "Load a model" is enabled when the file menu opens (maj_items_diffusion).
  ElementMenu *SeeAChannel1 = nullptr, *ConnectRemoteControl1 = nullptr, *Loadamodel1 = nullptr;
  void maj_items_diffusion();
  // Quitter: ends the program (the closing handler may refuse).
  void Quitter1Click();
  // "Show photos": the photo slide show, modal.
  ElementMenu* MenuPhotos = nullptr;
  void MenuPhotosClick();
  // The photo slide show window, made at its first showing (the first screen does not wait
  // for it); its cache folder is "cacheDiapoPhotos" of the first resource folder.
  TFicheDiapoPhotosAppli& fiche_photos();
  bool photos_visibles() const;
  std::string dossier_cache_photos;
  // The session code for the display selector (display station), shown in the caption.
  std::string code_session_switch;
  ElementMenu* ChangerModeFIE1 = nullptr;
  // The tables menu: one item per table window of the open competition (rebuilt when it
  // opens).
  void Tables1Click();
  // Windows menu.
  ElementMenu *MenuTireurs = nullptr, *MenuEquipes = nullptr, *MenuArbitres = nullptr,
              *MenuAssistants = nullptr;
  ElementMenu *MenuClubs = nullptr, *MenuLigues = nullptr, *MenuNations = nullptr,
              *MenuPistes = nullptr;
  ElementMenu *MenuFormule = nullptr, *MenuPoules = nullptr, *MenuTableaux = nullptr;
  // Status wording.
  ElementMenu *MenuStatutAbandon = nullptr, *MenuStatutDNF = nullptr;
  // Competition menu: network identifier, context, categories, team placement, directing
  // team (their commands are installed by the competition settings code).
  ElementMenu *MenuIdReseau = nullptr, *MenuContexte = nullptr, *MenuCategories = nullptr;
  ElementMenu *MenuPlacementEquipes = nullptr, *MenuDT = nullptr;
  // Developer menu.
  ElementMenu *MenuTrace = nullptr, *TraceOpenCompe = nullptr, *Datareceived1 = nullptr;
  ElementMenu *Showdebugmessages1 = nullptr, *Debug1 = nullptr, *Numbersofobjects1 = nullptr;
  ElementMenu *Uniquestrings1 = nullptr, *Consolinwritemode1 = nullptr,
              *Writeconsolinafile1 = nullptr;
  ElementMenu* Afficherletextedecettecle1 = nullptr;

  Panneau PanelEtat{"PanelEtat"};
  Etiquette Label1Bandeau{"Label1Bandeau"}, Label2Bandeau{"Label2Bandeau"};
  Panneau ImageArme{"ImageArme"}, ImageSexe{"ImageSexe"}, ImageGenre{"ImageGenre"};
  // The network panel at the right of the banner (afficher_panneau_reseau).
  Panneau PanelReseau{"PanelReseau"};
  Etiquette LabelReseau1{"LabelReseau1"}, LabelReseau2{"LabelReseau2"};
  void afficher_panneau_reseau();
  Panneau PanelOnglets{"PanelOnglets"};
  // The fencers' and referees' buttons, at the right of the tab strip while a competition is
  // open.
  Panneau PanelBoutonsTables{"PanelBoutonsTables"};
  Bouton BtnTireurs{"BtnTireurs"}, BtnEquipes{"BtnEquipes"}, BtnArbitres{"BtnArbitres"};
  Panneau PanelPages{"PanelPages"};

 private:
  void creer_menus();
  void creer_menus_prevus();
  void creer_menu_developpement();
  void creer_onglets();
  void installer_taches();
  void installer_taches_tick_200ms();
  void installer_taches_400ms();
  void installer_taches_seconde();
  void installer_taches_seconde_suite();
  void installer_taches_2s();
  void installer_taches_diapo();
  Onglet* ajouter_onglet(const std::string& suffixe, const std::string& donnee);
  std::string legende_onglet(const std::string& donnee) const;
  void traiter_get_client();
  void envoi_web();
  void maj_boutons_tables();

  bool mode_diapo_;
  std::string titre_produit_;
  Couleur couleur_bandeau_ = couleurs::bleu;
  std::vector<std::unique_ptr<Onglet>> onglets_;
  std::unique_ptr<TFicheDiapoPhotosAppli> fiche_photos_;
  Onglet* courant_ = nullptr;
  std::string donnee_courante_;
  MinuteriePrincipale minuterie_;
  PageAccueil page_;
  PanneauConsoles consoles_;
  int derniere_seconde_ = -1, derniere_minute_ = -1;
  bool minimise_ = false;
  DateHeure dernier_affichage_;
  uint32_t minutes_ = 0;
  // Remote control of a display station.
  bool restauration_distante_ = false;
  bool dialogue_visibilite_montre_ = false;
  DateHeure derniere_telecommande_, dernier_suivi_canal_;
  int derniere_purge_ = -1;
  // The latest version: offered in the about box, studied (once each per run).
  bool maj_proposee_ = false, maj_etudiee_ = false;
};

// The main window in use (nullptr before it is made).
TFicheAppli* fiche_appli();
// The refresh period of the pool board and bracket display, in seconds, for n displayed
// items: 1 up to 5, 2 up to 10, 3 up to 15, 4 up to 20, else 5.
int periode_affichage(int n);

}  // namespace valdore
