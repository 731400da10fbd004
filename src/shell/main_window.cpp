/*
 * Builds and drives the main window: menus, the strip of tabs with one page per tab, the banner,
 * and the jobs hung on the main timer. The constructor creates menus, then panels and tabs, then
 * registers the jobs, and writes the captions last, because init_captions dereferences the menu
 * pointers and tabs made before it. Tabs and menu items lead to clic_onglet or afficher_table, and
 * courant_ with donnee_courante_ record the page shown, which several timer jobs consult. A tab
 * counts as hidden by being 1 pixel wide, not by a visibility flag. Opening and closing go through
 * replaceable function members, and success is then read from competition_ouverte().
 */
#include "shell/main_window.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "base/texts_completion.h"
#include "base/version.h"
#include "competition/options.h"
#include "competition/station_state.h"
#include "entities/competition_storage.h"
#include "entities/entity_table.h"
#include "entities/windows/table_window.h"
#include "formats/xml_reader.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "network/network_services.h"
#include "photo_show/windows/photo_window.h"
#include "platform/http.h"
#include "platform/os.h"
#include "platform/random_source.h"
#include "platform/settings.h"
#include "pools/formula_files.h"
#include "pools/pool_creation.h"
#include "pools/pool_modification.h"
#include "pools/windows/pools_window.h"
#include "services/apparatus_link.h"
#include "services/document_services.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_requests.h"
#include "services/web_services.h"
#include "shell/file_commands.h"
#include "shell/new_competition.h"
#include "shell/startup.h"
#include "shell/web_open.h"
#include "tables/constitution.h"
#include "tables/windows/tables_window.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"
#include "web/broadcast.h"
#include "web/xhtml_pages.h"

#include <algorithm>
#include <cstdio>

namespace valdore {

namespace {

// The set of letters that no accelerator takes, at the start of each group of captions.
const char* const LETTRES_EXCLUES = " -_'\".,;:!*";

// The banner holds two label rows of 18 pixels at tops 4 and 22, so the lower row ends at 40 and
// leaves a margin of 4.
constexpr int HAUTEUR_BANDEAU = 44;
constexpr int HAUTEUR_ONGLETS = 26;
// Provisional width of a tab that has just become visible; PanelOngletsResize then replaces it
// with a width computed from the caption.
constexpr int LARGEUR_ONGLET = 100;
// Room for two buttons of 80: the second starts at 84 and ends at 164, plus a margin of 4.
// maj_boutons_tables adds 82 when a third button shows.
constexpr int LARGEUR_BOUTONS_TABLES = 168;

// Returns a reference to a function-local static, so the constructor and destructor can write the
// pointer through it while fiche_appli only reads it.
TFicheAppli*& appli_courante() {
  static TFicheAppli* f = nullptr;
  return f;
}

// First letter in capitals, as texte_maj does for a key.
std::string capitale(std::string t) {
  // Only the first byte is converted, and only with a Latin alphabet and the capitals option on.
  // The emptiness test must come first because t[0] is written.
  if (!t.empty() && alphabet_latin() && majuscules_automatiques()) t[0] = majuscule_car(t[0]);
  return t;
}

// A missing property gives an empty string here, which maj_badeau then shows as "?".
std::string symbole_texte(Alo* a) { return a ? AloToStr(a) : std::string(); }

// Both fields of the state are optional: an unset one leaves that aspect of the item as it was. A
// state with actif = false and no visible greys the item without hiding or showing it. A null item
// is accepted because callers pass the result of a lookup by name.
void appliquer(ElementMenu* e, const EtatElement& etat) {
  if (!e) return;
  if (etat.visible) e->fixer_visible(*etat.visible);
  if (etat.actif) e->fixer_actif(*etat.actif);
}

// A program dialog is open (the remote-control jobs wait for it to close).
bool dialogue_ouvert() {
  TFicheDialogue* d = dernier_dialogue_ouvert();
  return d && d->visible();
}

// The caption of a window or menu item up to " - ", without "&", in lower case.
std::string legende_comparable(const std::string& legende) {
  // When " - " is absent, find returns npos and substr keeps the whole caption. For example
  // "&Clubs - Paris" gives "clubs", so a menu caption carrying an accelerator mark still matches
  // the window caption in showTable.
  std::string t;
  for (char c : legende.substr(0, legende.find(" - ")))
    if (c != '&') t += c;
  return minuscules(t);
}

// These names have a table window of their own, which may be detached or attached to its page.
// "formule", "poules" and "tableaux" are left out because clic_onglet handles them in separate
// branches.
bool est_classe_entite(const std::string& d) {
  return d == "tireur" || d == "equipe" || d == "arbitre" || d == "assistant" || d == "club" ||
         d == "ligue" || d == "nation" || d == "piste";
}

}  // namespace

// Null before the window is built and after it is destroyed, so callers outside its lifetime must
// test the result.
TFicheAppli* fiche_appli() { return appli_courante(); }

// Turns the number of elements on display into a number of seconds between redraws, so that a
// fuller screen is redrawn less often. With 12 elements the result is 3, and the job "update
// display poules" waits until more than 3 seconds have passed; above 20 elements the value stays
// at 5.
int periode_affichage(int n) {
  if (n <= 5) return 1;
  if (n <= 10) return 2;
  if (n <= 15) return 3;
  if (n <= 20) return 4;
  return 5;
}

// The display-station role is fixed here for the life of the window. creer_menus reads mode_diapo_
// to decide which File items show, so the flag has to be set in the initialiser list, before the
// body runs.
TFicheAppli::TFicheAppli(bool mode_diapo) : Fiche("TFicheAppli"), mode_diapo_(mode_diapo) {
  appli_courante() = this;
  fixer_limites(20, 20, 1200, 720);
  // Its eleven table pages, the consoles and the tables' buttons are hidden at start: their
  // widgets are made when they first show.
  fixer_panneaux_caches_tardifs(true);
  dossier_executable_ = dossier_executable();
  // Must run before the folder commands are installed and before init_captions, since both work on
  // the menu items created here.
  creer_menus();
  // The competition folder's commands (open, close, backups, copies) take their place in
  // the File menu, before "Quitter".
  installer_commandes_fichier(*this);

  PanelEtat.fixer_alignement(Alignement::haut);
  PanelEtat.fixer_hauteur(HAUTEUR_BANDEAU);
  for (Etiquette* l : {&Label1Bandeau, &Label2Bandeau}) {
    // Automatic sizing is off because maj_badeau sets the label widths itself, to stop them short
    // of the network panel.
    l->fixer_taille_auto(false);
    PanelEtat.ajouter(*l);
  }
  Label1Bandeau.fixer_limites(15, 4, 1160, 18);
  Label2Bandeau.fixer_limites(15, 22, 1160, 18);
  // Three badges of 32 pixels with a step of 36 start at 4, 40 and 76. The last ends at 108, which
  // is why maj_badeau moves the labels to 120 when the badges show.
  int x = 4;
  for (Panneau* p : {&ImageArme, &ImageSexe, &ImageGenre}) {
    p->fixer_limites(x, 6, 32, 32);
    p->fixer_visible(false);
    PanelEtat.ajouter(*p);
    x += 36;
  }
  PanelReseau.fixer_alignement(Alignement::droite);
  PanelReseau.fixer_largeur(110);
  for (Etiquette* l : {&LabelReseau1, &LabelReseau2}) {
    l->fixer_taille_auto(false);
    PanelReseau.ajouter(*l);
  }
  LabelReseau1.fixer_limites(4, 4, 104, 18);
  LabelReseau2.fixer_limites(4, 22, 104, 18);
  PanelEtat.ajouter(PanelReseau);
  PanelOnglets.fixer_alignement(Alignement::haut);
  PanelOnglets.fixer_hauteur(HAUTEUR_ONGLETS);
  PanelOnglets.fixer_couleur(couleurs::face_bouton);
  PanelBoutonsTables.fixer_alignement(Alignement::droite);
  PanelBoutonsTables.fixer_largeur(LARGEUR_BOUTONS_TABLES);
  PanelBoutonsTables.fixer_couleur(couleurs::face_bouton);
  BtnTireurs.fixer_limites(2, 1, 80, HAUTEUR_ONGLETS - 2);
  BtnArbitres.fixer_limites(84, 1, 80, HAUTEUR_ONGLETS - 2);
  // The same place as the referees' button for now: maj_boutons_tables moves that button to 166
  // whenever the teams' button shows.
  BtnEquipes.fixer_limites(84, 1, 80, HAUTEUR_ONGLETS - 2);
  BtnTireurs.sur_clic = [this] { BtnTireursClick(); };
  BtnEquipes.sur_clic = [this] { BtnEquipesClick(); };
  BtnArbitres.sur_clic = [this] { BtnArbitresClick(); };
  PanelBoutonsTables.ajouter(BtnTireurs);
  PanelBoutonsTables.ajouter(BtnEquipes);
  PanelBoutonsTables.ajouter(BtnArbitres);
  // Hidden until a competition is open; maj_onglets restores it through maj_boutons_tables.
  PanelBoutonsTables.fixer_visible(false);
  PanelOnglets.ajouter(PanelBoutonsTables);
  PanelPages.fixer_alignement(Alignement::client);
  ajouter(PanelEtat);
  ajouter(PanelOnglets);
  ajouter(consoles_.StatusPanel);
  ajouter(consoles_.PanelConsoles);
  ajouter(PanelPages);
  // The tabs must exist before the next statement, which uses the result of onglet("accueil")
  // without testing it.
  creer_onglets();
  // The home page fills its page: the picture and its scroll bars.
  Onglet* accueil = onglet("accueil");
  accueil->page.ajouter(page_.ScrollBoxPageAccueilH);
  accueil->page.ajouter(page_.ScrollBoxPageAccueil);
  accueil->page.ajouter(page_.ImageAccueil0);
  installer_pages_tables();
  // Tab widths and font size depend on the width of the strip, so they are computed again after
  // each resize.
  sur_redimension = [this] { PanelOngletsResize(); };
  // TraiteMinimize, TraiteRestore: the program remembers whether it is minimised.
  sur_minimisation = [this] { minimise_ = true; };
  sur_restauration = [this] { TraiteRestore(); };
  // Kept as a replaceable function: appliquer_ordre_visibilite calls it and tests it first, so it
  // may also be left empty.
  changer_minimisation = [this](bool m) { minimiser(m); };
  minuterie_.reponse_hello_en_cours = [] { return services_web().reponse_hello_en_traitement(); };

  minuterie_.ouverture_en_cours = [this] { return ouverture_en_cours; };
  minuterie_.arret_en_cours = [this] { return arret_en_cours; };
  // An auxiliary station cannot follow the pools of a team competition: it closes it, and
  // the sending-mode dialog with it.
  minuterie_.avant_taches = [this] {
    // The usual way out: no open competition, a station that is not auxiliary, or an individual
    // event needs no check. The formula's state is queried only after these tests.
    if (!competition_ouverte() || !mode_auxiliaire() || !est_par_equipes()) return true;
    Alo *etat = nullptr, *sous = nullptr;
    int tour = 0;
    services_poules().etat_formule(etat, sous, tour);
    // Symbols are compared by address, which relies on StrToSym giving the same object for the
    // same name. The same comparison is used for states and classes throughout.
    if (etat != StrToSym("poules")) return true;
    // The sending-mode dialog goes first, then the competition, and the message comes last, so the
    // user reads it once the closing has been done. The false result tells the timer that the
    // competition was closed under it.
    liaison_appareils().fermer_mode_envoi();
    if (fermer_competition) fermer_competition();
    information(texte("pas_aux_poules_equipes"));
    return false;
  };
  // The competition folder's own opening and closing, until a caller puts its own.
  ouvrir_ceci = [](const std::string& chemin, bool client_udp, bool internet) {
    // The valdore:: prefix is needed: inside this member function the plain name would find the
    // member ouvrir_ceci, the very function being assigned, instead of the free function.
    return valdore::ouvrir_ceci(chemin, client_udp, false, internet);
  };
  ouvrir_dialogue = [] { ouvrir_compe_dialogue(); };
  fermer_competition = [] { fermer_compe(true, false, false); };
  // The home page's callbacks look up the window's function members at the time of the click. A
  // handler installed later is therefore used without touching page_, and an empty one makes the
  // click do nothing.
  page_.ouvrir_fichier = [this](const std::string& chemin) {
    if (ouvrir_ceci) ouvrir_ceci(chemin, false, false);
  };
  page_.ouvrir_dialogue = [this] {
    if (ouvrir_dialogue) ouvrir_dialogue();
  };
  page_.ouvrir_auxiliaire = [this](const std::string& chemin) { ouvrir_en_auxiliaire(chemin); };
  page_.ouvrir_internet = [this](const std::string& id) { ouvrir_compe_internet(id); };
  page_.origine_fenetres = [this] {
    return std::pair<int, int>(gauche_fenetres(), haut_fenetres());
  };
  ajouter_menu_popup(page_.MenuOpenWeb);
  ajouter_menu_popup(page_.MenuEncodage);
  page_.ouvrir_client_udp = [this](const EntreeCompetition& e) {
    // The announcement is recorded before the opening starts. Any type other than "par_equipes" is
    // treated as an individual event.
    fixer_annonce_principal(
        e.id_reseau, StrToSym(e.type_compe == "par_equipes" ? "par_equipes" : "individuelle"));
    ouvrir_client_udp(e.ordinateur, e.ip, e.port, e.id_reseau);
  };
  installer_taches();
  // The timed saves of the formula, pools, rankings and tables go to their subsystems; the
  // competition file and the entity tables are the competition folder's (its code fills
  // them).
  EnregistreursMinuterie& e = minuterie_.enregistreurs;
  // These savers return the result of the subsystem's own save to the timer, so they must keep
  // their return statement.
  e.formule = [] { return services_poules().formule_enregistrer_tables(); };
  e.poules = [] { return services_poules().sauver_poules(); };
  e.classements = [] { return services_poules().sauver_classements(); };
  e.tableaux = [] { return services_tableaux().sauver_tableaux_modifies(); };
  installer_fenetre_application(this);
  // Comes after menus, tabs and consoles, all of which it writes to, and ends by laying out the
  // banner and the tab strip.
  init_captions();
  // The menus of a program with no competition open.
  etat_menus_fermeture(true, true);
}

// The photo window is built on first use, so a station that shows no photos does not pay for it.
// photos_visibles tests the pointer directly rather than calling this method, which would create
// the window just to answer no.
TFicheDiapoPhotosAppli& TFicheAppli::fiche_photos() {
  if (!fiche_photos_) {
    fiche_photos_ = std::make_unique<TFicheDiapoPhotosAppli>();
    fiche_photos_->fenetre_principale = this;
    // Passed as a function rather than a value, so the placement is read from the web services
    // whenever the photo window asks for it.
    fiche_photos_->placement = [] { return services_web().placement_demande(); };
    fiche_photos_->Initialiser(dossier_cache_photos);
    // Written on each picture when a folder holds several: a setting, none by default.
    fiche_photos_->legende_photos = Reglages::utilisateur().lire("Photos/legende_photos", "");
  }
  return *fiche_photos_;
}

// Runs each time the File menu opens, so the item follows the connection and the open competition
// without any notification.
void TFicheAppli::maj_items_diffusion() {
  // A model is loaded into a competition opened as the models' author.
  Loadamodel1->fixer_actif(client_diffusion().connecte() && competition_ouverte() &&
                           mode_createur_modeles());
}

bool TFicheAppli::photos_visibles() const { return fiche_photos_ && fiche_photos_->visible(); }

void TFicheAppli::MenuPhotosClick() { fiche_photos().Montrer(); }

TFicheAppli::~TFicheAppli() {
  // The functions stored in pages_principales capture this window. They are emptied first so that
  // no table window can call back into an object being destroyed.
  pages_principales() = PagesPrincipales{};
  retirer_commandes_fichier(*this);
  // The registered jobs capture this window too, so the timer has to stop before the members they
  // use are destroyed.
  minuterie_.arreter();
  installer_fenetre_application(nullptr);
  // Cleared only while it still points here: if another window was built since, its registration
  // is kept.
  if (appli_courante() == this) appli_courante() = nullptr;
}

// Creates the items and keeps a pointer to those that must be updated later. Most captions are
// left empty because init_captions writes them in the language in use, and can do so again after a
// language change. The order of the calls is the order of the menus on screen.
void TFicheAppli::creer_menus() {
  Fichier1 = &MainMenu1.ajouter("Fichier1", "");
  Nouvellecomptition1 = &Fichier1->ajouter("Nouvellecomptition1", "");
  Nouvellecomptition1->sur_clic = [] { NouvellecomptitionClick(); };
  Nouvellecomptition1->fixer_visible(!mode_diapo_);
  langue1 = &Fichier1->ajouter("langue1", "Language - Langue");
  LanguePrincipale1 = &langue1->ajouter("LanguePrincipale1", "Langue principale - Main language");
  LanguePrincipale1->sur_clic = [this] { choisir_langue_menu(1); };
  LangueImprime1 =
      &langue1->ajouter("LangueImprime1", "Langue pour documents - Language for documents");
  LangueImprime1->sur_clic = [this] { choisir_langue_menu(3); };
  ExplicationExplanations1 =
      &langue1->ajouter("ExplicationExplanations1", "Explanations - Explications");
  ExplicationExplanations1->sur_clic = [] {
    information(
        "A language chosen for documents can be used in the document window by its Language button "
        "and, "
        "except on a display station, also for HTML files through the HTML menu's item that uses "
        "the report "
        "language.\r\rUne langue choisie pour les documents peut \xEAtre employ\xE9"
        "e dans la fen\xEAtre des "
        "documents par son bouton Langue et, sauf sur un poste d'affichage, aussi pour les "
        "fichiers HTML par "
        "l'article du menu HTML qui emploie la langue des documents.");
  };
  // The two captions are rebuilt each time the submenu opens, so they name the languages loaded at
  // that moment.
  langue1->sur_clic = [this] {
    // The languages in use: the files loaded (a first start loads the default one, which no
    // option names yet).
    auto nom_langue = [](SorteTextes sorte) {
      const std::string fichier = fichier_textes_en_usage(sorte);
      // File names are compared in lower case, so a difference in case does not hide the language.
      // When no file matches, the name after "=" is empty.
      for (const FichierLangue& l : fichiers_langues(dossier_textes_ressources(), false))
        if (minuscules(l.fichier) == minuscules(fichier)) return capitale(l.nom);
      return std::string();
    };
    LanguePrincipale1->fixer_legende("Language (Langue) = " + nom_langue(SorteTextes::principale));
    LangueImprime1->fixer_legende("Language for reports = " + nom_langue(SorteTextes::documents));
  };
  // The broadcast system of display stations: a channel followed, the remote control, a
  // model of the service shown.
  SeeAChannel1 = &Fichier1->ajouter("SeeAChannel1", "See a channel on the Broadcast System");
  SeeAChannel1->sur_clic = [] { services_web().SeeAChannel1Click(); };
  ConnectRemoteControl1 = &Fichier1->ajouter("ConnectRemoteControl1", "Connect for remote control");
  ConnectRemoteControl1->sur_clic = [] { client_diffusion().ConnectRemoteControl1Click(); };
  Loadamodel1 = &Fichier1->ajouter("Loadamodel1", "Load a model on the internet server");
  Loadamodel1->sur_clic = [] { client_diffusion().Loadamodel1Click(); };
  for (ElementMenu* e : {SeeAChannel1, ConnectRemoteControl1, Loadamodel1})
    e->fixer_visible(mode_diapo_);
  Fichier1->sur_clic = [this] { maj_items_diffusion(); };
  // Created last in this menu; the folder commands are inserted in front of it later.
  Quitter1 = &Fichier1->ajouter("Quitter1", "");
  Quitter1->sur_clic = [this] { Quitter1Click(); };
  Mode1 = &MainMenu1.ajouter("Mode1", "");
  Communication1 = &MainMenu1.ajouter("Communication1", "");
  Comptition1 = &MainMenu1.ajouter("Comptition1", "");
  MenuStatutAbandon = &Comptition1->ajouter("MenuStatutAbandon", "");
  MenuStatutDNF = &Comptition1->ajouter("MenuStatutDNF", "");
  MenuStatutAbandon->sur_clic = [] { choisir_type_statut(StrToSym("abandon")); };
  MenuStatutDNF->sur_clic = [] { choisir_type_statut(StrToSym("DNF")); };
  MenuIdReseau = &Comptition1->ajouter("MenuIdReseau", "");
  MenuContexte = &Comptition1->ajouter("MenuContexte", "");
  MenuCategories = &Comptition1->ajouter("MenuCategories", "");
  MenuPlacementEquipes = &Comptition1->ajouter("MenuPlacementEquipes", "");
  MenuDT = &Comptition1->ajouter("MenuDT", "");
  Comptition1->sur_clic = [this] { Comptition1Click(); };
  Tables1 = &MainMenu1.ajouter("Tables1", "");
  Documents1 = &MainMenu1.ajouter("Documents1", "");
  HTML1 = &MainMenu1.ajouter("HTML1", "");
  MenuWeb = &MainMenu1.ajouter("MenuWeb", "");
  MenuORIS = &MainMenu1.ajouter("MenuORIS", "");
  fenetres1 = &MainMenu1.ajouter("fenetres1", "");
  // Ties each pointer member to its item name and tab key, so that one loop creates the item,
  // stores it in the member and wires its click.
  struct Item {
    ElementMenu** e;
    const char* nom;
    const char* donnee;
  };
  const Item items[] = {
      {&MenuTireurs, "MenuTireurs", "tireur"},    {&MenuEquipes, "MenuEquipes", "equipe"},
      {&MenuArbitres, "MenuArbitres", "arbitre"}, {&MenuAssistants, "MenuAssistants", "assistant"},
      {&MenuClubs, "MenuClubs", "club"},          {&MenuLigues, "MenuLigues", "ligue"},
      {&MenuNations, "MenuNations", "nation"},    {&MenuPistes, "MenuPistes", "piste"},
      {&MenuFormule, "MenuFormule", "formule"},   {&MenuPoules, "MenuPoules", "poules"},
      {&MenuTableaux, "MenuTableaux", "tableaux"}};
  for (const Item& i : items) {
    *i.e = &fenetres1->ajouter(i.nom, "");
    // Copied into a string that the closure owns, because the loop variable and the table are gone
    // when the click comes.
    const std::string d = i.donnee;
    (*i.e)->sur_clic = [this, d] {
      // A detached table window comes to the front; otherwise the tab's click.
      if (est_classe_entite(d))
        if (TFicheEntites* t = fiche_table(StrToSym(d)); t && t->detachee) {
          // A detached window has no place in the tab strip, so it is shown directly and the tab
          // is left alone.
          vue_table(*t).montrer();
          return;
        }
      // The tab is widened before the click is simulated, because clic_onglet ignores a tab of 3
      // pixels or less. marquer_onglet widens it only while a competition is open, so otherwise
      // the menu click ends without effect.
      if (Onglet* o = onglet(d)) {
        if (!onglet_montre(*o)) marquer_onglet(*o, true);
        clic_onglet(*o);
      }
    };
  }
  Aide1 = &MainMenu1.ajouter("Aide1", "");
  general1 = &Aide1->ajouter("general1", "");
  general1->sur_clic = [this] {
    // The display station and the ordinary station have separate general help sections.
    aide(mode_diapo_ ? "##aide_diapovaldore_gene" : "##aide_valdore_gene");
  };
  contexte1 = &Aide1->ajouter("contexte1", "");
  contexte1->sur_clic = [] { aide("##aide_valdore_contexte"); };
  // Not to be confused with Tables1: this one, in lower case, is a help item, while Tables1 is the
  // top-level menu listing the open tables.
  tables1 = &Aide1->ajouter("tables1", "");
  tables1->sur_clic = [] { aide("##aide_tables"); };
  Documentation1 = &Aide1->ajouter("Documentation1", "");
  Documentation1->sur_clic = [] { valdore::Documentation1Click(); };

  // Appends to the menus created above, and to Help after its first four items, so it needs all
  // the menu pointers to be set.
  creer_menus_prevus();

  creer_menu_developpement();
  // The menu bar is attached once it is complete.
  fixer_menu_principal(&MainMenu1);
}

// Builds the developer menu, shown in development mode.
void TFicheAppli::creer_menu_developpement() {
  Dvpt1 = &MainMenu1.ajouter("Dvpt1", "Dvpt");
  Dvpt1->fixer_visible(false);
  MenuTrace = &Dvpt1->ajouter("MenuTrace", "Trace");
  TraceOpenCompe = &MenuTrace->ajouter("TraceOpenCompe", "Open competitions messages");
  // The new state of the trace is what basculer_trace returns, and the tick is set from it, so the
  // mark cannot drift from the trace itself.
  TraceOpenCompe->sur_clic = [this] { TraceOpenCompe->fixer_coche(basculer_trace("opencompe")); };
  Datareceived1 = &MenuTrace->ajouter("Datareceived1", "Data received messages");
  Datareceived1->sur_clic = [this] { Datareceived1->fixer_coche(basculer_trace("datareceived")); };
  Showdebugmessages1 = &Dvpt1->ajouter("Showdebugmessages1", "Show debug messages");
  Showdebugmessages1->sur_clic = [this] {
    fixer_mode_developpement(!mode_developpement());
    Showdebugmessages1->fixer_coche(mode_developpement());
  };
  Debug1 = &Dvpt1->ajouter("Debug1", "Debug");
  Numbersofobjects1 = &Debug1->ajouter("Numbersofobjects1", "Numbers of objects");
  Numbersofobjects1->sur_clic = [] { bilan_objets(); };
  Uniquestrings1 = &Debug1->ajouter("Uniquestrings1", "Unique strings");
  Uniquestrings1->sur_clic = [this] {
    fixer_chaines_uniques(!Uniquestrings1->coche());
    Uniquestrings1->fixer_coche(!Uniquestrings1->coche());
  };
  // Opening the submenu sets the tick again from the actual setting, which may have been changed
  // elsewhere.
  Debug1->sur_clic = [this] { Uniquestrings1->fixer_coche(chaines_uniques()); };
  Consolinwritemode1 = &Dvpt1->ajouter("Consolinwritemode1", "Console in write mode");
  Consolinwritemode1->sur_clic = [this] { consoles_.ConsoleGen.fixer_lecture_seule(false); };
  Writeconsolinafile1 = &Dvpt1->ajouter("Writeconsolinafile1", "Write console in a file");
  Writeconsolinafile1->sur_clic = [this] {
    consoles_.ecrire_console_fichier(joindre_chemin(dossier_executable_, "log"), ligne_version());
  };
  // Arguments are the source language, then the target, the reverse of the order in the captions:
  // ("fra", "eng") completes the English file from the French one, and "*" as target stands for
  // all the language files. The report goes to the console line by line.
  auto completer = [](const char* source, const char* cible) {
    std::vector<std::string> rapport;
    completer_textes(dossier_textes_ressources(), source, cible, rapport);
    for (const std::string& l : rapport) console(l);
  };
  Dvpt1
      ->ajouter("Compltertextesengtxtavectextesfratxt1",
                "Compl\xE9ter textes_eng.txt avec textes_fra.txt")
      .sur_clic = [completer] { completer("fra", "eng"); };
  Dvpt1
      ->ajouter("Compltertextestxtavectextesengtxt1",
                "Compl\xE9ter textes_*.txt avec textes_eng.txt")
      .sur_clic = [completer] { completer("eng", "*"); };
  Dvpt1->ajouter("FichierToBase16", "Fichier \xE0 coder en Base16").sur_clic = [] {
    coder_fichier_base16();
  };
  Dvpt1
      ->ajouter("FichierFromBase16",
                "Fichier Base16 \xE0 d\xE9"
                "coder")
      .sur_clic = [] { decoder_fichier_base16(); };
  Dvpt1->ajouter("ConversionfichierUTF1", "Conversion fichier UTF-8 vers...").sur_clic = [] {
    convertir_fichier_utf8();
  };
  Dvpt1->ajouter("HTTP_erreur", "Faire erreur HTTP").sur_clic = [] {};
  Afficherletextedecettecle1 =
      &Dvpt1->ajouter("Afficherletextedecettecle1", "Afficher le texte de cette cle");
  Afficherletextedecettecle1->sur_clic = [] {
    std::string cle;
    bool ok = false;
    std::string vide;
    // A cancelled dialog leaves ok false, and an empty key is ignored as well, so no message
    // appears for either.
    lire_champs("string", "", "cle du texte", ok, cle, vide, "");
    if (ok && !cle.empty()) information("texte de la cle " + cle + " :\r" + texte_brut(cle));
  };
}

namespace {

// A part of the program still to come: the user is told so.
void partie_a_venir() { information(texte("partie_pas_encore_disponible")); }

}  // namespace

// Fills the menus with items described by a name, a text key and an action. Each one is also
// recorded in items_prevus, the list init_captions walks to translate them, so an item added here
// needs no caption code of its own unless its text depends on the state.
void TFicheAppli::creer_menus_prevus() {
  // An item captioned from its text key (or with a fixed caption when there is no key).
  auto item = [this](ElementMenu* menu, const char* nom, const std::string& cle,
                     const char* legende, std::function<void()> action) -> ElementMenu& {
    // With a key, the key itself serves as a temporary caption until init_captions replaces it.
    // With an empty key the fixed caption stays and is only given an accelerator.
    ElementMenu& e = menu->ajouter(nom, cle.empty() ? legende : cle.c_str());
    e.sur_clic = std::move(action);
    // Keeps the address of the item, so an item recorded here must not be removed from its menu
    // while the window lives.
    items_prevus.push_back({&e, cle});
    return e;
  };
  // An item of a subsystem still to come.
  auto a_venir = [item](ElementMenu* menu, const char* nom, const std::string& cle,
                        const char* legende = "") -> ElementMenu& {
    return item(menu, nom, cle, legende, [] { partie_a_venir(); });
  };
  // A help item: its section of the help file.
  auto aide_item = [this, item](const char* nom, const std::string& cle, const std::string& section,
                                const char* legende = "") {
    // The section name is copied into the click action, since the parameter ends with the call.
    item(Aide1, nom, cle, legende, [section] { aide(section); });
  };
  // Mode: the international federation's mode.
  ChangerModeFIE1 = &a_venir(Mode1, "ChangerModeFIE1", "passerModeFIE");
  // Network.
  a_venir(Communication1, "Configuration", "configuration");
  a_venir(Communication1, "Matchesencours1", "reception_aux");
  SessioncodeforValdoreSwitch1 = &item(
      Communication1, "SessioncodeforValdoreSwitch1", "", "Session code for ValdoreSwitch", [this] {
        std::string code = code_session_switch, vide;
        bool ok = false;
        lire_champs_gen("string", "", "Session code for ValdoreSwitch", ok, code, vide, "", 80);
        // Cancelling keeps the former code. An accepted empty code is stored, and fixer_titres
        // then leaves the suffix out of the title.
        if (!ok) return;
        code_session_switch = code;
        // The display selector reads it in this station's answers.
        services_station_programme().decouverte().fixer_code_session(code);
        init_captions();
      });
  // The session code item belongs to display stations; its visibility is settled each time the
  // menu opens.
  Communication1->sur_clic = [this] { SessioncodeforValdoreSwitch1->fixer_visible(mode_diapo_); };
  MenuPhotos =
      &item(Communication1, "MenuPhotos", "", "Show photos", [this] { MenuPhotosClick(); });
  a_venir(Communication1, "ChercherAppliLancees1", "", "ChercherAppliLancees");
  a_venir(Communication1, "EnvoyerASKIPCONFIG1", "", "Envoyer ASKIPCONFIG");
  // Tables: the table windows of the open competition.
  Tables1->sur_clic = [this] { Tables1Click(); };
  a_venir(Tables1, "TablesDansFenetre1", "tables_dans_fenetre");
  // Documents.
  for (auto [nom, cle] : {std::pair{"DocuDT1", "DT"},
                          {"MenuActivitesArbi", "activiteArbitres"},
                          {"DocSelonModele1", "selon_modele"},
                          {"DocumentGlobal1", "document_global"},
                          {"SortieExcept1", "sortie_except"},
                          {"PoliceDefaut1", "police_defaut"},
                          {"statsFIE1", "statistiques"},
                          {"statsabandon1", "stats_abandon"},
                          {"MenuAppelsArbi", "appels_video"}}) {
    // The composite document: several documents printed as one, with running page numbers.
    if (std::string(nom) == "DocumentGlobal1")
      item(Documents1, nom, cle, "", [] { services_documents().ouvrir_document_global(); });
    else
      a_venir(Documents1, nom, cle);
  }
  // HTML.
  for (auto [nom, cle] : {std::pair{"HTMLTireurs1", "tireur"},
                          {"HTMLEquipes1", "equipe"},
                          {"HTMLFormule1", "formule"},
                          {"HTMLClasGene1", "clas_gene"},
                          {"HTMLClasGeneDecale1", "clas_gen_decale"},
                          {"activitesArbitres1", "activiteArbitres"},
                          {"HTMLFaireDocument1", "faire_document"},
                          {"HTMLFaireFichier1", "faire_fichier"},
                          {"HTMLLangueDoc1", "use_langue_doc"},
                          {"HTMLNation1", "nation"},
                          {"HTMLDrapeau1", "drapeau"},
                          {"HTMLClub1", "club"},
                          {"HTMLLigue1", "ligue"},
                          {"HTMLRegion1", "region"},
                          {"HTMLTitre1", "titre"}})
    a_venir(HTML1, nom, cle);
  // Web.
  for (auto [nom, cle] : {std::pair{"parametresFTP1", "parametresFTP"},
                          {"FairelesTireursWeb1", "PublierlesTireurs"},
                          {"PublierEquipes1", "PublierlesEquipes"},
                          {"FairelaFormuleWeb1", "PublierlaFormule"},
                          {"FaireleclassementgnralWeb1", "PublierClasGene"},
                          {"Fairelesactivitsdesarbitres1", "PublierActiviteArbi"}})
    a_venir(MenuWeb, nom, cle);
  // ORIS.
  a_venir(MenuORIS, "ORISFencingFinalStanding1", "", "ORIS Fencing Final Standing");
  a_venir(MenuORIS, "Automaticsendingofresult1", "", "Automatic sending of result: NO");
  // Help: the sections of the help file, the program's web pages still to come.
  Aide1->ajouter_separateur("SepAide1");
  aide_item("DiapoValdore1", "", "##aide_diapovaldore_comp", "DiapoValdore");
  aide_item("fichier3", "fichier", "##aide_valdore_fichiers");
  aide_item("AideSauvegarde1", "sauvegarde", "##aide_sauvegardes");
  aide_item("mode1", "mode_vld", "##aide_mode");
  aide_item("Reseau1", "reseau", "##aide_reseau");
  aide_item("Parametres1", "parametres", "##aide_parametres");
  aide_item("DT2", "DT", "##aide_dt");
  aide_item("Historique2", "historiqueActions", "##aide_historique");
  aide_item("Extraction2", "Extraction", "##aide_extraction");
  aide_item("Documents2", "document", "##aide_document_valdore");
  aide_item("HTML2", "HTML", "##aide_html");
  aide_item("XML2", "XML", "##aide_valdore_xml");
  aide_item("Web2", "web", "##aide_web");
  Aide1->ajouter_separateur("SepAide2");
  for (auto [nom, cle] : {std::pair{"Apropos1", "apropos"},
                          {"demonstrations", "demonstrations"},
                          {"SitewebdValdore1", "SitewebdValdore"}})
    a_venir(Aide1, nom, cle);
}

// The number comes from the menu: 1 is the main language, 2 the secondary one, and any other
// value, such as the 3 used by the menu, the language of documents. Each kind writes its own
// options; only the first two go on to refresh the windows.
void TFicheAppli::choisir_langue_menu(int sorte) {
  const SorteTextes s = sorte == 1   ? SorteTextes::principale
                        : sorte == 2 ? SorteTextes::secondaire
                                     : SorteTextes::documents;
  std::string code, fichier;
  // When the choice is cancelled, neither the options nor the captions change.
  if (!choisir_langue(dossier_textes_ressources(), false, s, code, fichier)) return;
  if (sorte == 1) {
    fixer_option_texte("Langue", code);
    fixer_option_texte("textes_valdore", fichier);
  } else if (sorte == 2) {
    fixer_option_texte("textes_valdore_arriere", fichier);
  } else {
    fixer_option_texte("LangueDocument", code);
    fixer_option_texte("textes_valdore_document", fichier);
    // The language of documents does not affect the captions on screen, so the refresh below is
    // skipped.
    return;
  }
  preparer_fenetres();
  enregistrer_options();
  ecrire_langues_opt();
  // Every window follows: the main window, the pools and tables windows, the table windows,
  // the help window.
  init_captions();
  fiche_poules_fenetre().legendes();
  fenetre_tableaux().legendes();
  // The list of open tables may hold null entries, here as in the other loops over it. A table
  // with no commands attached is passed over as well.
  for (TFicheEntites* t : tables_ouvertes())
    if (t)
      if (CommandesTable* c = commandes_de(*t)) {
        traduire_commandes(*c);
        majgenre(*t);
      }
  traduire_menu_aide();
  // The counts of the status line were written in the former language.
  for (Etiquette* l : {&consoles_.StatusLabel0, &consoles_.StatusLabel1, &consoles_.StatusLabel2})
    l->fixer_legende("");
  // The home page is drawn again only when it is the page shown; clic_onglet redraws it anyway
  // when the user comes back to it.
  if (donnee_courante_ == "accueil") page_.afficher_accueil();
  // After a change of the secondary language a second line is added to the message.
  information(texte("tousLesTextes") + (sorte == 2 ? "\r" + texte("siPasTous") : std::string()));
}

void TFicheAppli::Tables1Click() {
  // The first item stays; the others are the open tables, by caption.
  while (Tables1->nombre() > 1) Tables1->retirer(Tables1->element(Tables1->nombre() - 1));
  int n = 0;
  // One set of letters for the whole list, passed from item to item so that no two tables get the
  // same accelerator.
  std::string lettres = LETTRES_EXCLUES;
  for (TFicheEntites* t : tables_ouvertes()) {
    if (!t) continue;
    // Cuts the caption at " - ", as legende_comparable does, so showTable can find the window
    // again from the menu text. A window without a caption gets no item, since it could not be
    // found that way.
    const std::string legende = t->legende().substr(0, t->legende().find(" - "));
    if (legende.empty()) continue;
    ElementMenu& e =
        Tables1->ajouter("Table" + std::to_string(++n), ajouter_raccourci(legende, lettres));
    // The closure refers to the item that holds it, so the reference lasts exactly as long as the
    // closure. It is passed to showTable, which reads the caption.
    e.sur_clic = [this, &e] { showTable(e); };
  }
}

// Creates a tab and its page, both hidden: the tab by its width of 1 pixel, the page by its
// visibility. The tab's key is the class name or page name by which the rest of the code finds it.
Onglet* TFicheAppli::ajouter_onglet(const std::string& suffixe, const std::string& donnee) {
  auto o = std::make_unique<Onglet>("PanOnglet" + suffixe, "PanelPage" + suffixe, donnee);
  // The raw pointer captured by the click stays valid when onglets_ grows, because the vector
  // moves the unique_ptr and not the tab itself.
  Onglet* p = o.get();
  p->panneau.fixer_alignement(Alignement::gauche);
  p->panneau.fixer_largeur(1);
  p->panneau.sur_clic = [this, p] { clic_onglet(*p); };
  p->page.fixer_alignement(Alignement::client);
  p->page.fixer_visible(false);
  p->page.fixer_couleur(couleurs::blanc);
  PanelOnglets.ajouter(p->panneau);
  PanelPages.ajouter(p->page);
  onglets_.push_back(std::move(o));
  return p;
}

// The order of this table is the order in which the tabs join the strip, whether they show or not.
// The second string of each pair is a lookup key used across this code, not a displayed text.
void TFicheAppli::creer_onglets() {
  const std::pair<const char*, const char*> tabs[] = {
      {"Accueil", "accueil"},  {"Tireurs", "tireur"},       {"Equipes", "equipe"},
      {"Arbitres", "arbitre"}, {"Assistants", "assistant"}, {"Clubs", "club"},
      {"Ligues", "ligue"},     {"Nations", "nation"},       {"Formule", "formule"},
      {"Poules", "poules"},    {"Tableaux", "tableaux"},    {"Pistes", "piste"}};
  for (const auto& [s, d] : tabs) ajouter_onglet(s, d);
}

// Null for an unknown key. Several callers dereference the result for fixed keys such as "accueil"
// or "formule", so those entries must stay in creer_onglets.
Onglet* TFicheAppli::onglet(const std::string& donnee) const {
  for (const auto& o : onglets_)
    if (o->donnee == donnee) return o.get();
  return nullptr;
}

void TFicheAppli::installer_pages_tables() {
  // These functions give the table windows access to the tabs, status labels and bounds of this
  // window without knowing its class. The destructor empties them again.
  PagesPrincipales& p = pages_principales();
  p.page = [this](Symbole* classe) { return classe ? page_de_classe(classe->nom) : nullptr; };
  p.montrer_onglet = [this](Symbole* classe, bool selectionner) {
    Onglet* o = classe ? onglet(classe->nom) : nullptr;
    if (!o) return;
    // With selectionner true the tab's page comes to the front; otherwise the tab is just made
    // visible and the current page stays.
    if (selectionner)
      selectionner_onglet(*o, true);
    else
      marquer_onglet(*o, true);
  };
  p.cacher_onglet = [this](Symbole* classe) {
    // Hiding a tab goes through selectionner_onglet, which falls back to the home page.
    if (Onglet* o = classe ? onglet(classe->nom) : nullptr) selectionner_onglet(*o, false);
  };
  p.etiquettes_etat = [this](const std::string& premier, const std::string& second) {
    consoles_.StatusLabel0.fixer_legende(premier);
    consoles_.StatusLabel1.fixer_legende(second);
  };
  // The trailing underscores keep the output parameters from hiding the window's own gauche(),
  // haut(), largeur() and hauteur(), which are called just below.
  p.limites = [this](int& gauche_, int& haut_, int& largeur_, int& hauteur_) {
    gauche_ = gauche();
    haut_ = haut();
    largeur_ = largeur();
    hauteur_ = hauteur();
  };
  p.libelle_tireurs = [this](const std::string& libelle) {
    if (MenuTireurs) MenuTireurs->fixer_legende(libelle);
  };
}

// The panel returned is part of the tab and stays owned by this window. The result is null when
// the class has no tab.
Panneau* TFicheAppli::page_de_classe(const std::string& classe) const {
  Onglet* o = onglet(classe);
  return o ? &o->page : nullptr;
}

std::string TFicheAppli::ligne_version() const {
  return titre_produit_ + " " + VERSION_PROGRAMME + " - " + DATE_VERSION;
}

// The tab key doubles as the text key, except for pools and tables, whose keys are already plural:
// "poules" is looked up as the singular "poule" and then put in the plural.
std::string TFicheAppli::legende_onglet(const std::string& d) const {
  if (d == "accueil") return texte_maj("accueil");
  if (d == "formule") return texte_maj("formule");
  if (d == "poules") return capitale(texte_pluriel("poule"));
  if (d == "tableaux") return capitale(texte_pluriel("tableau"));
  return capitale(texte_pluriel(d));
}

// Rewrites everything that depends on language, station role or mode: product title, banner
// colour, captions, accelerators and visibility of menus. It can be repeated at any time and is
// called again after a change of language, of session code or of role.
void TFicheAppli::init_captions() {
  // Product title and banner colour by station role.
  if (mode_auxiliaire()) {
    // The title is built from words each ending in a space, and the last space becomes the closing
    // bracket: an auxiliary opened over the internet in sending mode gives "Valdore(AUX INTERNET
    // SENDER)". The banner colour of the last word added wins, here yellow.
    std::string t = "Valdore(AUX ";
    couleur_bandeau_ = couleurs::sarcelle;
    if (ouvert_internet()) {
      t += "INTERNET ";
      couleur_bandeau_ = couleurs::olive;
    }
    if (mode_envoi_aux()) {
      t += "SENDER ";
      couleur_bandeau_ = couleurs::jaune;
    }
    t.back() = ')';
    titre_produit_ = t;
  } else if (mode_multi()) {
    titre_produit_ = mode_diapo_ ? "DiapoValdoreMULTI" : "ValdoreMULTI";
    couleur_bandeau_ = mode_diapo_ ? couleur_rvb(128, 128, 64) : couleur_rvb(231, 140, 5);
  } else if (mode_diapo_) {
    titre_produit_ = ouvert_internet() ? "DiapoValdore(INTERNET)" : "DiapoValdore";
    couleur_bandeau_ = ouvert_internet() ? couleur_rvb(255, 128, 0) : couleurs::rouge;
  } else {
    titre_produit_ = "Valdore";
    couleur_bandeau_ = couleurs::bleu;
  }
  PanelEtat.fixer_couleur(couleur_bandeau_);
  // The part before the bracket, so "DiapoValdore(INTERNET)" gives "DiapoValdore". A title with no
  // bracket is kept whole.
  page_.nom_produit = titre_produit_.substr(0, titre_produit_.find('('));

  // Top-level menus: unique accelerators among them.
  std::string lettres = LETTRES_EXCLUES;
  Fichier1->fixer_legende(texte_menu("fichier", lettres));
  Mode1->fixer_legende(texte_menu("mode_vld", lettres));
  Communication1->fixer_legende(texte_menu("reseau", lettres));
  Comptition1->fixer_legende(mode_commondata() ? texte_menu("parametres", lettres)
                                               : texte_menu("competition", lettres));
  Tables1->fixer_legende(ajouter_raccourci(capitale(texte_pluriel("table")), lettres));
  Documents1->fixer_legende(mode_diapo_ ? texte_menu("affichage", lettres)
                                        : texte_menu("document", lettres));
  HTML1->fixer_legende(texte_menu("HTML", lettres));
  MenuWeb->fixer_legende(texte_menu("web", lettres));
  MenuORIS->fixer_legende(ajouter_raccourci("ORIS", lettres));
  fenetres1->fixer_legende(ajouter_raccourci(majuscules(texte_pluriel("fenetre")), lettres));
  Aide1->fixer_legende(texte_menu("aide", lettres));

  // Quit: the text, then the product title up to its first "(".
  std::string lettres_fichier = LETTRES_EXCLUES;
  Nouvellecomptition1->fixer_legende(texte_menu("nouvelle_competition", lettres_fichier));
  langue1->fixer_legende(ajouter_raccourci("Language - Langue", lettres_fichier));
  Quitter1->fixer_legende(ajouter_raccourci(
      texte("justequitter") + " " + titre_produit_.substr(0, titre_produit_.find('(')),
      lettres_fichier));
  legendes_commandes_fichier(*this);

  // Captions and visibility of the competition menu's items are computed in its opening handler,
  // which is reused here so that they are right before the first opening.
  Comptition1Click();
  BtnTireurs.fixer_legende(legende_onglet("tireur"));
  BtnEquipes.fixer_legende(legende_onglet("equipe"));
  BtnArbitres.fixer_legende(legende_onglet("arbitre"));

  std::string lw = LETTRES_EXCLUES;
  for (auto [e, d] : {std::pair{MenuTireurs, "tireur"},
                      {MenuEquipes, "equipe"},
                      {MenuArbitres, "arbitre"},
                      {MenuAssistants, "assistant"},
                      {MenuClubs, "club"},
                      {MenuLigues, "ligue"},
                      {MenuNations, "nation"},
                      {MenuPistes, "piste"},
                      {MenuFormule, "formule"},
                      {MenuPoules, "poules"},
                      {MenuTableaux, "tableaux"}})
    e->fixer_legende(ajouter_raccourci(legende_onglet(d), lw));
  // Caption lengths change here, which is why the method ends by laying out the tab strip again.
  for (const auto& o : onglets_) o->panneau.fixer_legende(legende_onglet(o->donnee));

  std::string la = LETTRES_EXCLUES;
  general1->fixer_legende(texte_menu("aide_generale", la));
  contexte1->fixer_legende(texte_menu("aide_contextes", la));
  tables1->fixer_legende(texte_menu("aide_tableaux", la));
  Documentation1->fixer_legende(texte_menu("documentation", la));

  // The items of the menus whose subsystems are still to come, and the other help items:
  // unique accelerators within each menu.
  std::map<const ElementMenu*, std::string> lettres_menus;
  // The Help menu starts from the letters already taken by its first four items, captioned just
  // above; the other menus start from the excluded characters alone.
  lettres_menus[Aide1] = la;
  for (const ItemMenuPrevu& i : items_prevus) {
    const ElementMenu* menu = i.element->parent();
    if (!lettres_menus.count(menu)) lettres_menus[menu] = LETTRES_EXCLUES;
    // Taken by reference so the letters used by one item are remembered for the next item of the
    // same menu.
    std::string& l = lettres_menus[menu];
    std::string t;
    if (i.cle.empty())
      t = ajouter_raccourci(i.element->legende_sans_accelerateur(), l);
    else if (i.cle == "tireur" || i.cle == "equipe" || i.cle == "ligue" || i.cle == "nation" ||
             i.cle == "club" || i.cle == "formule")
      t = ajouter_raccourci(capitale(texte_pluriel(i.cle)), l);
    else
      t = texte_menu(i.cle, l);
    i.element->fixer_legende(t);
  }
  // Written after the loop, which has just given this item its plain key text. The caption names
  // the change the click would make, so it depends on the current mode.
  ChangerModeFIE1->fixer_legende(ajouter_raccourci(
      texte_maj(mode_FIE() ? "quitterModeFIE" : "passerModeFIE"), lettres_menus[Mode1]));

  // Visibility by station.
  const bool aux_ou_diapo = mode_auxiliaire() || mode_diapo_;
  HTML1->fixer_visible(!mode_diapo_ && !mode_commondata());
  Mode1->fixer_visible(!mode_commondata());
  Tables1->fixer_visible(!mode_commondata());
  Aide1->fixer_visible(!mode_commondata());
  Nouvellecomptition1->fixer_visible(!aux_ou_diapo);
  // A multi-competition base has no formula, phases, documents or publishing of its own.
  if (mode_multi()) {
    // Comes after the general visibility rules and overrides them: Help, for instance, was made
    // visible above and is hidden here. The items are greyed as well as hidden.
    for (ElementMenu* e : {Comptition1, Documents1, Aide1, MenuEquipes, MenuFormule, MenuPoules,
                           MenuTableaux, MenuPistes}) {
      e->fixer_visible(false);
      e->fixer_actif(false);
    }
    // These three are only greyed here; whether they show is decided elsewhere.
    for (ElementMenu* e : {HTML1, MenuORIS, MenuWeb}) e->fixer_actif(false);
  }
  consoles_.init_captions();
  maj_badeau();
  PanelOngletsResize();
}

// Shows which end of the network this station is: the server text on a main computer that opened
// its own folder, the client text on a station that opened from the network. An auxiliary or
// display station working directly on a folder has no panel.
void TFicheAppli::afficher_panneau_reseau() {
  const bool principal = !mode_auxiliaire() && !mode_diapo_;
  PanelReseau.fixer_visible(principal || ouvertDuReseau());
  if (principal && !ouvertDuReseau()) {
    LabelReseau1.fixer_legende("  " + texte("etiquette_serveur"));
    LabelReseau2.fixer_legende(texte("etiquette_comme_serveur"));
  } else {
    LabelReseau1.fixer_legende("  CLIENT");
    LabelReseau2.fixer_legende(ouvert_client_udp() ? "    UDP" : "INTERNET");
  }
  PanelReseau.fixer_couleur(PanelEtat.couleur());
  // The font is copied from the banner, so maj_badeau must set its label fonts before calling this
  // method.
  for (Etiquette* l : {&LabelReseau1, &LabelReseau2}) l->fixer_police(Label1Bandeau.police());
}

// Recomputes the whole banner from the current state rather than adjusting it, so it can be called
// after any opening, closing or change of address. The evenements_secondes_minutes job also
// repeats it every minute.
void TFicheAppli::maj_badeau() {
  const bool envoi = mode_envoi_aux();
  // Sending mode has a yellow banner, on which white text would be hard to read, hence black. A
  // common-data base goes back to white.
  Couleur c = envoi ? couleurs::noir : couleurs::blanc;
  if (mode_commondata()) c = couleurs::blanc;
  for (Etiquette* l : {&Label1Bandeau, &Label2Bandeau}) {
    Police p = l->police();
    p.couleur = c;
    p.gras = l == &Label1Bandeau;
    l->fixer_police(p);
  }
  // Hidden first, then shown again only for an open competition that is not a common-data base, so
  // no badge is left over after a closing.
  for (Panneau* p : {&ImageArme, &ImageSexe, &ImageGenre}) p->fixer_visible(false);

  const int port = port_udp;
  std::string ips = services_reseau().ips_locales();
  if (ips.empty()) ips = texte_adresses_locales();
  std::string ordi = texte("ordinateur") + ": " + nom_ordinateur() + " - IP: " + ips;
  // A port of zero or less means none is in use, and a text says so instead of a number.
  ordi += port > 0 ? " Port: " + std::to_string(port) : " " + texte("pas_de_port");

  Alo* compe = competition_courante();
  if (competition_ouverte() && compe) {
    int gauche = 10;
    if (!mode_commondata()) {
      const std::string arme = symbole_texte(get_prop(compe, StrToSym("arme")));
      const std::string sexe = symbole_texte(get_prop(compe, StrToSym("sexe")));
      // The badge shows the first letter of the symbol in capitals, so "sabre" gives "S". The
      // emptiness test protects the access to the first character.
      ImageArme.fixer_legende(arme.empty() ? "?" : std::string(1, majuscule_car(arme[0])));
      ImageSexe.fixer_legende(sexe.empty() ? "?" : std::string(1, majuscule_car(sexe[0])));
      ImageGenre.fixer_legende(est_par_equipes() ? "EQ" : "I");
      for (Panneau* p : {&ImageArme, &ImageSexe, &ImageGenre}) {
        p->fixer_couleur(couleurs::blanc);
        p->fixer_visible(true);
      }
      // Clears the badges, which end at 108. Without them the labels start at 10.
      gauche = 120;
    }
    std::string l1;
    if (ouvertDuReseau()) l1 = "(" + nom_ordinateur() + ") ";
    l1 += get_prop_texte(compe, StrToSym("titre_reduit")) + " - " +
          titre_ligne_competition(compe, 100) + " - " + texte("identifiant") + ": " +
          get_prop_texte(compe, StrToSym("id_reseau"));
    Label1Bandeau.fixer_legende(l1);
    Label2Bandeau.fixer_legende(ligne_version() + " - " + ordi);
    Label1Bandeau.fixer_position(gauche, 4);
    Label2Bandeau.fixer_position(gauche, 22);
  } else {
    Label1Bandeau.fixer_position(15, 4);
    Label2Bandeau.fixer_position(15, 22);
  }
  // The labels stop before the network panel.
  for (Etiquette* l : {&Label1Bandeau, &Label2Bandeau})
    l->fixer_largeur(std::max(100, PanelEtat.largeur() - l->gauche() - PanelReseau.largeur() - 10));
  if (!(competition_ouverte() && compe)) {
    Label1Bandeau.fixer_legende(ligne_version());
    Label2Bandeau.fixer_legende(ordi);
  }
  afficher_panneau_reseau();
  maj_titre();
}

// Runs when the menu opens and also from init_captions. It writes the current federation and
// category into the captions, so they are right each time the menu is unfolded.
void TFicheAppli::Comptition1Click() {
  std::string lc = LETTRES_EXCLUES;
  MenuStatutAbandon->fixer_legende(ajouter_raccourci(
      texte("status") + ": " + texte("forfait") + " " + texte("abandon") + " " + texte("exclusion"),
      lc));
  MenuStatutDNF->fixer_legende(ajouter_raccourci(
      texte("status") + ": " + texte("dns") + " " + texte("dnf") + " " + texte("exc"), lc));
  MenuIdReseau->fixer_legende(texte_menu("modif_id_reseau1", lc));
  std::string federation = get_prop_texte(contexte_courant(), StrToSym("federation"));
  // The general context is stored under a fixed name, which is replaced by its translation for
  // display.
  if (federation == "Contexte_general") federation = texte("Contexte_general");
  MenuContexte->fixer_legende(ajouter_raccourci(texte("Contexte") + " : " + federation, lc));
  MenuCategories->fixer_legende(ajouter_raccourci(
      texte("categories") + " : " +
          majuscules(get_prop_texte(info_categorie_courante(), StrToSym("championnat"))),
      lc));
  MenuPlacementEquipes->fixer_legende(texte_menu("PlacementEquipes", lc));
  MenuDT->fixer_legende(texte_menu("DT", lc));
  const bool commun = mode_commondata();
  MenuCategories->fixer_visible(!commun);
  MenuPlacementEquipes->fixer_visible(!commun && est_par_equipes());
  MenuDT->fixer_visible(!commun);
  // Their commands come from the competition settings code; until one is installed its item
  // is greyed rather than doing nothing.
  for (ElementMenu* e : {MenuIdReseau, MenuContexte, MenuCategories, MenuPlacementEquipes, MenuDT})
    e->fixer_actif(static_cast<bool>(e->sur_clic));
}

namespace {

// One of the formula's tables, whose windows are shown inside the formula page.
bool est_table_formule(Symbole* classe) {
  const std::vector<Symbole*>& f = classes_formule();
  return std::find(f.begin(), f.end(), classe) != f.end();
}

}  // namespace

// Finds the window again by its caption instead of keeping a pointer in the menu item, so an item
// whose table has been closed since simply matches nothing. The first match wins.
void TFicheAppli::showTable(const ElementMenu& element) {
  const std::string voulu = legende_comparable(element.legende());
  for (TFicheEntites* t : tables_ouvertes()) {
    if (!t || legende_comparable(t->legende()) != voulu) continue;
    // The formula's tables are shown inside the formula page.
    if (t->classe_table && est_table_formule(t->classe_table)) {
      // The formula's tables have no tab of their own, so the click opens the page that contains
      // them.
      if (Onglet* o = onglet("formule")) clic_onglet(*o);
    } else if (t->classe_table)
      afficher_table(t->classe_table);
    else
      vue_table(*t).montrer();
    return;
  }
}

void TFicheAppli::BtnTireursClick() {
  // The marking is done only from the table of the class that competes: fencers in one kind of
  // event, teams in the other. It comes before the display, so the table opens with it done.
  if (table_competiteurs() == StrToSym("tireur")) marquer_dans_compe();
  afficher_table(StrToSym("tireur"));
}

void TFicheAppli::BtnEquipesClick() {
  if (table_competiteurs() == StrToSym("equipe")) marquer_dans_compe();
  afficher_table(StrToSym("equipe"));
}

void TFicheAppli::BtnArbitresClick() { afficher_table(StrToSym("arbitre")); }

// Decides which of the three buttons show and where. Fencers and teams are hidden for a
// common-data base, while referees show as soon as something is open.
void TFicheAppli::maj_boutons_tables() {
  const bool ouverte = competition_ouverte();
  PanelBoutonsTables.fixer_visible(ouverte);
  BtnTireurs.fixer_visible(ouverte && !mode_commondata());
  // The teams' button in team events, between the other two; the strip widens for it.
  const bool equipes = ouverte && !mode_commondata() && !est_individuelle();
  BtnEquipes.fixer_visible(equipes);
  // With teams shown, the referees' button starts at 166 and ends at 246, inside a strip of 168 +
  // 82 = 250. Otherwise it takes the place at 84.
  BtnArbitres.fixer_limites(equipes ? 166 : 84, 1, 80, HAUTEUR_ONGLETS - 2);
  PanelBoutonsTables.fixer_largeur(equipes ? LARGEUR_BOUTONS_TABLES + 82 : LARGEUR_BOUTONS_TABLES);
  BtnArbitres.fixer_visible(ouverte);
}

// ---- display station under remote control ----

void TFicheAppli::TraiteRestore() {
  ServicesWeb& w = services_web();
  // The question is asked only when the user restored the window. A restore ordered by the remote
  // control sets restauration_distante_ beforehand and goes straight to the reset of the flags.
  if (w.connecte_diffusion() && w.telecommande() && !restauration_distante_) {
    int indice = 1;
    bool confirme = false;
    {
      // While the choice shows, the timer applies no visibility order.
      struct Drapeau {
        bool& b;
        // Holds a reference to the flag and clears it in its destructor, so the visibility orders
        // resume even if the dialog ends with an exception.
        explicit Drapeau(bool& x) : b(x) { b = true; }
        ~Drapeau() { b = false; }
      } montre(dialogue_visibilite_montre_);
      choix("", "DiapoValdore visible now\rDiapoValdore permanently visible", indice, confirme);
    }
    // Replaces a pending "0", which would otherwise make the next visibility job minimise the
    // window again.
    w.fixer_ordre_visibilite("1");
    // Choosing "permanently visible" turns the remote handling of visibility off, and nothing is
    // then reported. In the other cases the service is told that the station is visible.
    if (confirme && indice == 2) w.fixer_gestion_visibilite(false);
    if (w.gestion_visibilite()) signaler_visibilite();
  }
  restauration_distante_ = false;
  minimise_ = false;
}

// Records the order as "1" locally, then tells the web service. The local part is done even when
// no address or transport is available, so the station stays visible in any case.
void TFicheAppli::signaler_visibilite() {
  ServicesWeb& w = services_web();
  w.fixer_ordre_visibilite("1");
  const std::string base = url_service_web(Reglages::utilisateur());
  TransportWeb& t = transport_web();
  if (base.empty() || !t.get_direct) {
    dvpt("signaler_visibilite: no web service address or transport");
    return;
  }
  const std::string reponse =
      t.get_direct(base + requetes_web::diffusion_fixer_info_ecran +
                   "?System=" + encoder_url(w.id_systeme_diffusion()) +
                   "&Computer=" + encoder_url(nom_ordinateur()) +
                   "&Session=" + encoder_url(w.session_diffusion()) + "&Visible=1" +
                   "&Pass=" + encoder_url(w.empreinte_diffusion()));
  // An empty answer counts as a failure, as does one containing "false". The user is told, but the
  // window's state is not rolled back.
  if (reponse.empty() || reponse.find("false") != std::string::npos) attention("ERROR: " + reponse);
}

void TFicheAppli::appliquer_ordre_visibilite() {
  ServicesWeb& w = services_web();
  const std::string ordre = w.ordre_visibilite();
  // A station that has just connected may find an old "0" waiting. It reports itself visible,
  // which also resets the order to "1", and is not minimised.
  if (w.vient_de_connecter() && ordre == "0") {
    w.noter_visibilite_signalee();
    signaler_visibilite();
    return;
  }
  if (ordre == "0") {
    // The current state is tested first, so the order, read again every second, acts just once.
    if (!minimise_ && changer_minimisation) changer_minimisation(true);
  } else if (minimise_) {
    // Set before the call, because restoring runs TraiteRestore, which reads the flag to tell this
    // case from a restore by the user and then clears it. Any order other than "0" leads here when
    // the window is minimised.
    restauration_distante_ = true;
    if (changer_minimisation) changer_minimisation(false);
  }
}

// ---- program version ----

void TFicheAppli::lancer_info_maj() { services_web().lancer_info_maj(); }

void TFicheAppli::proposer_mise_a_jour() {
  // The timer condition only rules out the state non_obtenu, so any other intermediate state also
  // reaches this test and waits for a later pass.
  if (services_web().etat_info_maj() != EtatVersion::obtenu) return;
  // The about box compares the answer with this version and shows itself only for a newer
  // one; the update's study then knows whether one was announced.
  if (!maj_proposee_ && !services_web().info_derniere_version().empty()) {
    // The flag is set before the box is shown, so the job, which comes round every 2 seconds, does
    // not propose the update twice in one run of the program.
    maj_proposee_ = true;
    services_web().montrer_a_propos(false);
  }
  minuterie_.noter_etape("etude_maj");
  if (!maj_etudiee_) {
    // Separate from the previous flag: the study takes place once even when the answer was empty
    // and no box was shown.
    maj_etudiee_ = true;
    services_web().etude_maj();
  }
}

// Replaces the action of an existing item, the former action being dropped. False means that no
// item has this name and the action was not kept.
bool TFicheAppli::installer_commande(const std::string& nom_element, std::function<void()> action) {
  ElementMenu* e = MainMenu1.trouver(nom_element);
  if (!e) return false;
  e->sur_clic = std::move(action);
  return true;
}

void TFicheAppli::Quitter1Click() {
  // The closing handler (installed by the competition-folder code) may refuse.
  arret_en_cours = true;
  if (!fermer()) arret_en_cours = false;
}

// ---- FenetreApplication ----

void TFicheAppli::fixer_titres(const std::string& legende, const std::string& titre_application) {
  fixer_legende(code_session_switch.empty() ? legende
                                            : legende + " Switch: " + code_session_switch);
}

// Carries out the state worked out elsewhere for each menu group. Fields left unset in e change
// nothing, so a caller may describe only the items it cares about.
void TFicheAppli::appliquer_etat_menus(const EtatMenus& e) {
  appliquer(Nouvellecomptition1, e.nouveau);
  // The folder commands' own items, by name.
  appliquer(MainMenu1.trouver("Ouvrir2"), e.ouvrir);
  // Looked up by name because the folder commands create these items; a missing one gives null,
  // which appliquer ignores.
  appliquer(MainMenu1.trouver("OuvrirAuxiliaire"), e.ouvrir_auxiliaire);
  appliquer(MainMenu1.trouver("FaireSVG1"), e.sauvegarde);
  appliquer(MainMenu1.trouver("Fermer1"), e.fermer);
  for (ElementMenu* m :
       {MenuTireurs, MenuArbitres, MenuAssistants, MenuClubs, MenuLigues, MenuNations})
    appliquer(m, e.fenetres_entites);
  for (ElementMenu* m : {MenuFormule, MenuPoules, MenuTableaux}) appliquer(m, e.fenetres_phases);
  appliquer(MenuEquipes, e.fenetre_equipes);
  appliquer(MenuPistes, e.fenetre_pistes);
  appliquer(Documents1, e.documents);
  appliquer(HTML1, e.html);
  appliquer(MenuORIS, e.oris);
  appliquer(Comptition1, e.menu_competition);
  appliquer(MenuStatutAbandon, e.statuts_abandon_dnf);
  appliquer(MenuStatutDNF, e.statuts_abandon_dnf);
  appliquer(MenuWeb, e.menu_web);
}

void TFicheAppli::cocher_type_statut(bool abandon) {
  // The two items behave as a pair: ticking one unticks the other.
  MenuStatutAbandon->fixer_coche(abandon);
  MenuStatutDNF->fixer_coche(!abandon);
}

void TFicheAppli::raz_compteurs_ouverture() {
  minuterie_.raz_compteur_ticks();
  // ligne_etat reports this count, which therefore starts from zero at each opening.
  minutes_ = 0;
  raz_ecriture_etat();
  // What an interrupted save of this folder left behind (the main station owns the folder;
  // a write in progress elsewhere keeps its younger file).
  if (estPosteSeul() && !dossier_courant.empty()) {
    const int n = supprimer_temporaires_abandonnes(dossier_courant);
    if (n > 0) dvpt("temporary files of an interrupted save removed: " + std::to_string(n));
  }
}

// ---- opening as an auxiliary or client station ----

void TFicheAppli::ouvrir_en_auxiliaire(const std::string& chemin) {
  // The role is set before the opening, so that the opening already runs as an auxiliary. It is
  // withdrawn at the end if nothing was opened, whether the user cancelled or an exception was
  // raised.
  fixer_mode_auxiliaire(true);
  try {
    if (chemin.empty()) {
      if (ouvrir_dialogue) ouvrir_dialogue();
    } else if (ouvrir_ceci) {
      ouvrir_ceci(chemin, false, false);
    }
  } catch (const std::exception& e) {
    // The exception stops here and goes to the console, so the test below still runs and can
    // restore the role.
    erreur_console(std::string("ERROR ouvrir_en_auxiliaire | ") + e.what());
  }
  // Success is judged from the state, since the opening may have gone through a dialog that
  // returns nothing.
  if (competition_ouverte()) {
    init_captions();
    preparer_fenetres();
    // The auxiliary chooses how its results reach the main computer.
    liaison_appareils().montrer_mode_envoi();
  } else {
    fixer_mode_auxiliaire(false);
  }
}

void TFicheAppli::ouvrir_client_udp(const std::string& nom, const std::string& adresse, int port,
                                    const std::string& id) {
  // A display station keeps its own role and does not become an auxiliary.
  if (!mode_diapo_) fixer_mode_auxiliaire(true);
  // The main computer's identity is stored before the opening: the opener receives an empty path
  // and only the flag for a network client.
  principal = Principal{nom, adresse, id, port};
  services_reseau().fixer_principal(adresse, port);
  try {
    if (ouvrir_ceci) ouvrir_ceci("", true, false);
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR ouvrir_client_udp | ") + e.what());
  }
  if (!competition_ouverte()) {
    // Both modes are reset, so that a failed opening does not leave the station an auxiliary or in
    // sending mode.
    fixer_mode_auxiliaire(false);
    fixer_mode_envoi_aux(false);
    return;
  }
  if (mode_diapo_) return;
  init_captions();
  preparer_fenetres();
  // Tells the main computer where to reach this station: the marker is followed by the station's
  // first local address, a colon and its own port.
  services_reseau().envoyer_udp(adresse, port,
                                "|voicimonipcommeauxiliaire|" +
                                    services_reseau().premiere_ip_locale() + ":" +
                                    std::to_string(port_udp));
}

void TFicheAppli::ouvrir_compe_internet(const std::string& requete) {
  // r goes in as the request and comes back as the identifier of the competition chosen; genre and
  // codage are filled by the same call.
  std::string r = requete, genre, codage;
  if (!demander_compe_web(r, genre, codage, mode_diapo_, Reglages::utilisateur())) {
    id_web.clear();
    return;
  }
  // Set before the opening, which gets an empty path, and cleared again if nothing opens, so that
  // id_web is non-empty only for a competition opened this way.
  id_web = r;
  fixer_annonce_principal(r, StrToSym(genre));
  if (ouvrir_ceci) ouvrir_ceci("", false, true);
  if (!competition_ouverte()) id_web.clear();
  // Opened as model creator: the display models are offered for upload.
  fixer_mode_createur_modeles(competition_ouverte() && requete == "?a");
}

// ---- tab strip ----

void TFicheAppli::marquer_onglet(Onglet& o, bool actif) {
  Police p = o.panneau.police();
  if (competition_ouverte() && actif) {
    o.panneau.fixer_largeur(LARGEUR_ONGLET);
    o.panneau.fixer_couleur(couleurs::bleu_ciel);
    p.couleur = couleurs::noir;
  } else {
    o.panneau.fixer_largeur(1);
    o.panneau.fixer_couleur(couleurs::face_bouton);
    p.couleur = couleurs::face_bouton;
  }
  o.panneau.fixer_police(p);
}

// Brings the whole strip in line with the competition after an opening or a closing, then goes
// back to the home page. Tabs of phases not reached yet stay hidden: pools need at least one
// round, tables at least one series.
void TFicheAppli::maj_onglets() {
  const bool commun = mode_commondata();
  const bool ouverte = competition_ouverte();
  // Both counts are taken as 0 when nothing is open, so the pool services are not queried then.
  const int tours = ouverte ? services_poules().nb_tours_poules() : 0;
  const int suites = ouverte ? services_poules().nb_suites_tableaux() : 0;
  marquer_onglet(*onglet("tireur"), !commun);
  marquer_onglet(*onglet("equipe"), !commun && !est_individuelle());
  marquer_onglet(*onglet("arbitre"), true);
  // These three start hidden and are shown on demand, for instance from the windows menu.
  for (const char* d : {"club", "ligue", "nation"}) marquer_onglet(*onglet(d), false);
  marquer_onglet(*onglet("formule"), !commun);
  marquer_onglet(*onglet("poules"), !commun && tours > 0);
  marquer_onglet(*onglet("tableaux"), !commun && suites > 0);
  marquer_onglet(*onglet("piste"), !mode_envoi_aux());
  marquer_onglet(*onglet("assistant"), !commun);
  maj_boutons_tables();
  // Forget the current tab: every page hidden until the home page shows.
  for (const auto& o : onglets_) o->page.fixer_visible(false);
  // Without this reset, selectionner_onglet could believe the home tab is already current and
  // return before showing its page.
  courant_ = nullptr;
  donnee_courante_.clear();
  Onglet* accueil = onglet("accueil");
  // Makes the home tab count as hidden, which obliges the next call to restore its width and show
  // its page in full.
  accueil->panneau.fixer_largeur(1);
  selectionner_onglet(*accueil, true);
  PanelOngletsResize();
  page_.afficher_accueil();
  // The tabs follow an opening or a closing: so does the banner, which names the competition
  // open now (or none).
  maj_badeau();
}

// Brings a tab to the front, or with montrer false hides it and returns to the home page. This is
// where courant_ and donnee_courante_ take a new value, and they must change together, since the
// timer jobs rely on the second.
void TFicheAppli::selectionner_onglet(Onglet& o, bool montrer) {
  if (!montrer) {
    if (!onglet_montre(o)) return;
    o.panneau.fixer_largeur(1);
    o.panneau.fixer_couleur(couleurs::face_bouton);
    if (courant_ == &o) {
      courant_ = nullptr;
      donnee_courante_.clear();
    }
    // The recursion goes one level deep, because the inner call asks to show. Hiding the home tab
    // itself therefore ends with it shown again.
    selectionner_onglet(*onglet("accueil"), true);
    PanelOngletsResize();
    return;
  }
  const bool etait_cache = !onglet_montre(o);
  if (etait_cache) o.panneau.fixer_largeur(LARGEUR_ONGLET);
  Police p = o.panneau.police();
  p.couleur = couleurs::noir;
  o.panneau.fixer_police(p);
  // Nothing more to do for the page already in front. The font was set just before, so the text is
  // readable even when the method stops here.
  if (!etait_cache && courant_ == &o) return;
  if (courant_) {
    // The former current tab goes back to the colour of a visible tab and its page gives way to
    // the new one.
    courant_->panneau.fixer_couleur(couleurs::bleu_ciel);
    courant_->page.fixer_visible(false);
  }
  o.panneau.fixer_couleur(couleurs::blanc);
  courant_ = &o;
  o.page.fixer_visible(true);
  PanelPages.disposer();
  // A tab that has just appeared changes the number of tabs sharing the strip, so the widths are
  // recomputed; a simple change of tab does not need it.
  if (etait_cache) PanelOngletsResize();
  donnee_courante_ = o.donnee;
}

void TFicheAppli::aller_a_la_table(const std::string& classe, bool montrer) {
  // Without a pool round there is no page worth showing, so the request is dropped silently.
  if (classe == "poules" && services_poules().nb_tours_poules() < 1) return;
  Onglet* o = onglet(classe);
  if (!o) {
    console(
        "Error SelectPanOnglet, classe non trait\xE9"
        "e : " +
        classe);
    return;
  }
  selectionner_onglet(*o, montrer);
}

void TFicheAppli::clic_onglet(Onglet& o) {
  // Hidden tabs are recognised by their width, with a tolerance of up to 3 pixels. Clicks during
  // an opening are ignored because the data the pages show is still being loaded.
  if (ouverture_en_cours || o.panneau.largeur() <= 3) return;
  const std::string& d = o.donnee;
  if (d == "accueil") {
    selectionner_onglet(o, true);
    // The home page lists competitions, so the network is asked for them at each visit, except
    // with a common-data base.
    if (!mode_commondata()) services_reseau().demander_competitions();
    page_.afficher_accueil();
    effacer_statut();
  } else if (est_classe_entite(d)) {
    // The class's table window is attached to its page and shown there (sorted, counted).
    if (fiche_table(StrToSym(d))) afficher_table_rattachee(StrToSym(d));
    if (d == "piste" && ouvert_client_udp()) services_reseau().fixer_classes_udp(StrToSym("piste"));
    selectionner_onglet(o, true);
  } else if (d == "formule") {
    selectionner_onglet(o, true);
    effacer_statut();
    const bool vide = services_poules().formule_vide();
    const bool accepte = services_poules().formule_nombre_tours_poules();
    // On the main computer an empty formula is either filled in for display, when its number of
    // pool rounds is accepted, or the user is sent back to the home page. A station that is not
    // alone keeps the page as it is.
    if (estPosteSeul() && vide) {
      if (accepte)
        services_poules().rafraichir_formule();
      else
        selectionner_onglet(*onglet("accueil"), true);
    }
  } else if (d == "poules") {
    // Each refusal shows a message and leaves the current page in place; the tab is selected only
    // once all three conditions are met.
    if (services_poules().formule_vide())
      information(texte("on_en_est") + " : " + texte("choix_formule"));
    else if (services_poules().nb_tours_poules() < 1)
      information(texte("pas_de_poule"));
    else if (est_equipes_armes_mixtes())
      attention("Formula \"Mixed weapons teams\" is not available in poules");
    else {
      // The page is selected before the pools are started, so donnee_courante_ already says
      // "poules" if the code that follows consults it.
      selectionner_onglet(o, true);
      services_poules().poules_lancer_poules(false);
      services_poules().poules_actualiser();
      effacer_statut();
    }
  } else if (d == "tableaux") {
    if (services_poules().formule_vide())
      information(texte("on_en_est") + " : " + texte("choix_formule"));
    else if (services_poules().nb_suites_tableaux() > 0) {
      // Same order as for the pools: select, start, then redraw.
      selectionner_onglet(o, true);
      services_tableaux().tableaux_lancer_tableaux(false);
      services_tableaux().tableaux_redessiner();
      effacer_statut();
    } else {
      information(texte("pas_de_tableau"));
    }
  }
}

// Shares the strip between the visible tabs: it first picks a font size that lets all captions
// fit, then spreads the space left over as padding. It reads the captions, so it has to run after
// they change.
void TFicheAppli::PanelOngletsResize() {
  std::vector<Onglet*> montres;
  int caches = 0;
  for (const auto& o : onglets_) {
    if (onglet_montre(*o))
      montres.push_back(o.get());
    else
      ++caches;
  }
  // Also protects the divisions by n further down.
  if (montres.empty()) return;
  const int n = static_cast<int>(montres.size());
  // Each hidden tab still takes its 1 pixel, and the strip of buttons is deducted while it shows.
  const int c = PanelOnglets.largeur() - caches -
                (PanelBoutonsTables.visible() ? PanelBoutonsTables.largeur() : 0);
  Police p = montres.front()->panneau.police();
  // The measuring starts from size 10, which is also the largest size the formula below can give.
  p.taille = 10;
  const MesureurTexte& m = mesureur_texte();
  auto largeur_totale = [&](const Police& pp) {
    double w = 0;
    for (Onglet* o : montres) w += m.largeur(pp, o->panneau.legende());
    return static_cast<int>(w);
  };
  const int w = largeur_totale(p);
  // Reduces size 10 by the ratio of room to text, keeping 4 pixels per tab. With c = 1000, 7 tabs
  // and captions totalling 1500, (1000 - 28) * 100 / 1500 = 64 and the size is 640 / 100 = 6.
  // Captions of 400 give 243, capped at 100, so size 10. The max avoids a division by zero for
  // empty captions.
  const int taille = (std::min(100, (c - 4 * n) * 100 / std::max(10, w)) * 10) / 100;
  p.taille = std::max(1, taille);
  const int w2 = largeur_totale(p);
  // Captions are measured again at the chosen size, and what remains is divided among the tabs, at
  // most 50 each. With c = 1000, 7 tabs and captions of 900, g is 14. It may be negative when even
  // the smallest size is too wide, and the minimum of 2 then applies.
  const int g = std::min(50, (c - w2) / n);
  for (Onglet* o : montres) {
    Police po = o->panneau.police();
    po.taille = p.taille;
    o->panneau.fixer_police(po);
    o->panneau.fixer_largeur(
        std::max(2, g + static_cast<int>(m.largeur(po, o->panneau.legende()))));
  }
  PanelOnglets.disposer();
}

// Top edge for windows opened over this one: below the banner and the tabs, plus 60. With the main
// window at 20 this gives 44 + 20 + 26 + 60 = 150.
int TFicheAppli::haut_fenetres() const { return HAUTEUR_BANDEAU + haut() + HAUTEUR_ONGLETS + 60; }
int TFicheAppli::gauche_fenetres() const { return gauche() + 10; }

// ---- periodic events ----

void TFicheAppli::evenements_secondes_minutes() {
  const DateHeure now = horloge().maintenant();
  // Seconds since midnight: 10:02:05 gives 36125. The value falls back to 0 at midnight, which the
  // purge below allows for.
  const int s = now.heure * 3600 + now.minute * 60 + now.seconde;
  if (s != derniere_seconde_) {
    derniere_seconde_ = s;
    const std::string& d = donnee_courante_;
    // Limited to these pages because on the others the table windows write their own text in the
    // same label, through etiquettes_etat.
    if (d == "accueil" || d == "poules" || d == "tableaux" || d == "piste") {
      char b[64];
      std::snprintf(b, sizeof b, " %.1f MB", memoire_utilisee_mo());
      consoles_.StatusLabel1.fixer_legende(texte_maj("memoire") + b);
    }
  }
  // The periodic purge of the finished live matches on the web: the first call only
  // remembers the second.
  const int periode_purge = services_web().periode_purge_matchs_s();
  // A smaller s means that midnight has passed; the reference then starts again from the current
  // time. With a period of 300 and a reference of 36000, the next purge comes at 36300 or soon
  // after. A period of zero or less disables it.
  if (derniere_purge_ < 0 || s < derniere_purge_) {
    derniere_purge_ = s;
  } else if (periode_purge > 0 && s >= derniere_purge_ + periode_purge) {
    derniere_purge_ = s;
    services_web().purger_matchs();
  }
  if (s / 60 != derniere_minute_) {
    const bool premiere = derniere_minute_ < 0;
    derniere_minute_ = s / 60;
    // The first call just records the minute, so the work below starts at the first real change of
    // minute.
    if (premiere) return;
    SourceHasard::commune().semer(static_cast<uint64_t>(now.en_millisecondes()));
    ++minutes_;
    if (competition_ouverte()) console_log(ligne_etat(false));
    // The addresses are read again before the banner is rebuilt, because the banner displays them.
    services_reseau().relire_ips_locales();
    maj_badeau();
    if (competition_ouverte()) services_reseau().diffuser_askipconfig();
  }
}

std::string TFicheAppli::ligne_etat(bool complet) const {
  // Passes functions instead of values, so ligne_etat_minute reads only what the requested form of
  // the line needs.
  SourcesLigneEtat s;
  s.minutes = [this] { return minutes_; };
  s.etape_minuterie = [this] { return minuterie_.etape(); };
  s.presents = [](bool equipes) {
    // The table may not be open, and the count is then 0.
    TFicheEntites* t = fiche_table(StrToSym(equipes ? "equipe" : "tireur"));
    return t ? t->nb_presents : 0;
  };
  return ligne_etat_minute(complet, s);
}

// ---- the shell's jobs of the main timer ----

namespace {

// Registers one job of the main timer.
void ajouter_tache(MinuteriePrincipale& m, const char* etiquette, Periode p, int phase, int rang,
                   std::function<bool()> condition, std::function<void()> action,
                   const char* prefixe = "ERROR Ex: ") {
  m.enregistrer(
      tache_minuterie(etiquette, p, phase, rang, std::move(condition), std::move(action), prefixe));
}

// The conditions the jobs share: the main computer, the main computer that is no display
// station, a competition open.
bool poste_principal() { return !mode_auxiliaire(); }
bool principal_sur_poste_seul() { return !mode_auxiliaire() && !valdore::mode_diapo(); }
bool competition_ouverte_tache() { return competition_ouverte(); }
// Open and not busy elsewhere: no pool or table constitution is running, whose half-made
// pools or tables the network and publishing jobs must not read, and no modal window of the
// pools phase is open (received results wait until it closes, then are applied).
bool competition_libre() {
  return competition_ouverte() && !composition_poules_en_cours() && !constitution_en_cours() &&
         !modification_en_cours();
}

}  // namespace

// Registers the jobs, grouped by period; the constructor calls it once. Each job is a condition
// and an action: the condition is tested before the action, and a job given nullptr has no
// condition of its own. The rank orders the jobs, so a job relying on another's result needs a
// higher one.
void TFicheAppli::installer_taches() {
  installer_taches_tick_200ms();
  installer_taches_400ms();
  installer_taches_seconde();
  installer_taches_seconde_suite();
  installer_taches_2s();
  installer_taches_diapo();
}

// The jobs of every tick and of 200 ms: the datagram flow, the dialog brought forward, the network
// counters and requests, the web upload queues and the first immediate save.
void TFicheAppli::installer_taches_tick_200ms() {
  MinuteriePrincipale& m = minuterie_;
  // A forwarding lambda rather than a bound function, so that calls may leave out the last
  // argument and get the default error prefix. It refers to m and is used only during this method.
  auto ajouter = [&m](auto&&... a) { ajouter_tache(m, std::forward<decltype(a)>(a)...); };
  // Pointers to plain functions: the conditions copy them, so they stay valid long after this
  // method has returned.
  const auto principal = &poste_principal;
  const auto ouverte = &competition_ouverte_tache;
  const auto libre = &competition_libre;
  ajouter(
      "matchxml_udp_en_attente", Periode::chaque_tick, 0, 10,
      [=] { return principal() && libre(); }, [] { services_reseau().traiter_flot_udp(); },
      "ERROR Ex, traitement: ");
  // The sending-mode dialog first, so that a dialog it opened stays above it.
  ajouter("dialogue remis en avant", Periode::ms200, 1, 15, nullptr, [] {
    // The first call returns the function currently installed, which may be empty, and the second
    // pair of brackets runs it.
    if (avant_plan_mode_envoi()) avant_plan_mode_envoi()();
    if (TFicheDialogue* d = dernier_dialogue_ouvert(); d && d->visible()) d->amener_devant();
  });
  ajouter("AfficheCompteursUDP de FicheReception", Periode::ms200, 1, 20, principal,
          [] { services_reseau().maj_compteurs_udp(); });
  ajouter(
      "traiter_envoi_data", Periode::ms200, 3, 30,
      [=] { return principal() && !ouvert_internet() && libre(); },
      [] { services_reseau().servir_demandes_udp(); });
  // The web layer's upload queues.
  ajouter("EnvoyerHTTPmatchMaintenant", Periode::ms200, 5, 33, ouverte,
          [] { services_web().pomper_matchs_http(); });
  ajouter("faire_action_suivante_pour_envoi_serveur_brivo", Periode::ms200, 5, 36, nullptr,
          [] { services_web().cycle_envoi_brivo(); });
  // Only a single waiting save is served at this rhythm. From two on, the job of 1 second takes
  // over, which spaces out a burst of requests.
  ajouter(
      "sauvegarde_immediate no 1", Periode::ms200, 7, 40,
      [this, ouverte] { return ouverte() && minuterie_.sauvegardes_immediates_en_attente() == 1; },
      [this] { minuterie_.sauvegarde_immediate("timer"); });
}

// The jobs of 400 ms: sending to the main computer, the file uploads, the client's answers, the
// memos, the display of pools and tables and the web service's greeting.
void TFicheAppli::installer_taches_400ms() {
  MinuteriePrincipale& m = minuterie_;
  auto ajouter = [&m](auto&&... a) { ajouter_tache(m, std::forward<decltype(a)>(a)...); };
  const auto ouverte = &competition_ouverte_tache;
  const auto libre = &competition_libre;
  ajouter(
      "sending to Valdore main", Periode::ms400, 1, 50,
      [=] { return ouverte() && mode_auxiliaire(); },
      [] { services_reseau().envoyer_au_principal(); });
  ajouter("EnvoyerHTTPfichierMaintenant", Periode::ms400, 3, 60, ouverte, [this] {
    services_web().pomper_fichiers_http();
    // With this setting the state file is not written: the return ends the job's action after the
    // uploads have been handled.
    if (get_prop(competition_courante(), StrToSym("client_serveur_oblige")) == StrToSym("vrai"))
      return;
    minuterie_.noter_etape("MAJ_fic_etat_pour_aux");
    // Written in the competition folder for the stations that work on the same files; they read it
    // back in the job "reading fic_etat_pour_aux".
    ecrire_etat_competition(dossier_courant);
  });
  // Clients on the local network are served every 400 ms. Those opened over the internet run the
  // same method from a job of 2 seconds.
  ajouter(
      "traiter_resultat_du_get_client", Periode::ms400, 5, 70,
      [=] { return ouvert_client_udp() && libre(); }, [this] { traiter_get_client(); });
  ajouter("mise a jour des memos", Periode::ms400, 7, 80, nullptr, [this] {
    consoles_.vider_console_attente();
    services_web().copier_journaux();
    minuterie_.noter_etape("maj_couleur_console");
    appliquer_couleur_console();
    minuterie_.noter_etape("MAJ positionVertAccueil");
    // The position is noted only while the home page is shown, so that it can be found again on
    // the next visit.
    if (donnee_courante_ == "accueil") page_.noter_position();
    minuterie_.noter_etape("RepublierToutHtml");
    if (services_web().prendre_demande_republication() && services_web().HTTPhtmlEnvoi_actif())
      services_web().publier_tout_html();
    if (mode_diapo()) {
      minuterie_.noter_etape("montrerMessageDiapo");
      services_documents().montrer_message_diapo();
    }
  });
  ajouter(
      "update display poules", Periode::ms400, 9, 90,
      [this, ouverte] {
        // The gap must exceed the period: with 8 elements on display the period is 2, so the
        // redraw comes once more than 2 seconds have passed.
        return ouverte() && ecart_secondes(horloge().maintenant(), dernier_affichage_) >
                                periode_affichage(elements_affiches);
      },
      [this] {
        services_poules().poules_maj_affiche_poules();
        minuterie_.noter_etape("update display tableaux");
        services_tableaux().maj_affiche_tableaux();
        // Noted after both redraws, so a slow redraw does not eat into the pause that follows it.
        dernier_affichage_ = horloge().maintenant();
      });
  {
    // The web service's greeting answer; the row has no label of its own.
    TacheMinuterie t = tache_minuterie(
        "", Periode::ms400, 11, 95,
        [ouverte] {
          return ouverte() && !services_web().demande_hello_en_cours() &&
                 services_web().reponse_hello_en_attente();
        },
        [] { services_web().traiter_reponse_hello(); });
    // The label is empty, so the key has to be given by hand for the job to be identified; the
    // other unlabelled jobs do the same.
    t.cle = "traiter_reponse_hello";
    m.enregistrer(std::move(t));
  }
}

// The jobs of 1 s: the further immediate saves, the opened competitions, the result files, the
// saves of pools and rankings, the error posts and the web sending.
void TFicheAppli::installer_taches_seconde() {
  MinuteriePrincipale& m = minuterie_;
  auto ajouter = [&m](auto&&... a) { ajouter_tache(m, std::forward<decltype(a)>(a)...); };
  const auto principal_sur_poste = &principal_sur_poste_seul;
  const auto ouverte = &competition_ouverte_tache;
  const auto libre = &competition_libre;
  ajouter(
      "sauvegarde_immediate no >=2", Periode::s1, 0, 100,
      [this, ouverte] { return ouverte() && minuterie_.sauvegardes_immediates_en_attente() >= 2; },
      [this] { minuterie_.sauvegarde_immediate("timer"); }, "ERROR Timer: ");
  // Restricted to a home page with nothing open or opening and no folder being listed, so the
  // check does not disturb an opening.
  ajouter(
      "check opened competitions", Periode::s1, 0, 110,
      [this] {
        return donnee_courante_ == "accueil" && !competition_ouverte() && !ouverture_en_cours &&
               page_.dossier_liste().empty();
      },
      [this] { page_.verifier_competitions_ouvertes(); }, "ERROR Timer: ");
  ajouter(
      "recevoirDonneesXML_fichiers", Periode::s1, 0, 120,
      // Polled while the competition is open and fully loaded: the timer does nothing while
      // an opening or a creation is in progress.
      [this, principal_sur_poste, libre] {
        return principal_sur_poste() && libre() && !dossier_courant.empty();
      },
      [this] {
        // Results deposited as files by the auxiliary stations, in the folder and in the
        // permanent copy's folder.
        services_reseau().lire_fichiers_resultats(joindre_chemin(dossier_courant, "resultats"));
        if (!dossier_copie.empty())
          services_reseau().lire_fichiers_resultats(joindre_chemin(dossier_copie, "resultats"));
      },
      "ERROR Timer: ");
  ajouter(
      "Enregistrer_poules_clas_tab", Periode::s1, 0, 130,
      [this] {
        return estPosteSeul() && competition_ouverte() && !minuterie_.sauvegarde_en_cours();
      },
      [this] { minuterie_.enregistrer_poules_clas_tab("Timer"); }, "ERROR Timer: ");
  {
    TacheMinuterie t = tache_minuterie(
        "", Periode::s1, 0, 135, [] { return services_web().file_erreurs_libre(); },
        [] { services_web().poster_erreur_suivante(); }, "ERROR Timer: ");
    t.cle = "poster_erreur_suivante";
    m.enregistrer(std::move(t));
  }
  ajouter(
      "envoi web", Periode::s1, 0, 138,
      [libre] {
        return libre() && (services_web().ftp_actif() || services_web().HTTPhtmlEnvoi_actif());
      },
      [this] { envoi_web(); }, "ERROR Timer: ");
}

// The other jobs of 1 s: the state in the memos, the provisional ranking, the automatic backup and
// the remote control's models and visibility orders.
void TFicheAppli::installer_taches_seconde_suite() {
  MinuteriePrincipale& m = minuterie_;
  auto ajouter = [&m](auto&&... a) { ajouter_tache(m, std::forward<decltype(a)>(a)...); };
  const auto ouverte = &competition_ouverte_tache;
  ajouter(
      "affiche etat dans memo", Periode::s1, 0, 140, ouverte,
      [this] {
        Alo *etat = nullptr, *sous = nullptr;
        int tour = 0;
        services_poules().etat_formule(etat, sous, tour);
        const std::string e = etat ? AloToStr(etat) : std::string();
        minuterie_.noter_etape("display memo poules");
        // The state is worked out when the competition has reached the phase, or when the user is
        // looking at its page even if the phase is over or still to come. A null state was turned
        // into an empty string above, so the comparison is valid.
        if (e == "poules" || donnee_courante_ == "poules")
          services_poules().poules_calcule_etat_poules();
        minuterie_.noter_etape("display memo tableaux");
        if (e == "tableaux" || donnee_courante_ == "tableaux")
          services_tableaux().tableaux_actualiser_etat();
      },
      "ERROR Timer: ");
  // The provisional ranking of the round being fenced, after a pool changed: in the tick
  // right after the save of the pools and rankings (rank 130); the next save writes it.
  ajouter(
      "FaireClasPoulesEnCours", Periode::s1, 0, 132,
      [this] {
        return estPosteSeul() && competition_ouverte() && !minuterie_.sauvegarde_en_cours() &&
               services_poules().classement_provisoire_du();
      },
      [] { services_poules().calculer_classement_provisoire(); }, "ERROR Timer: ");
  {
    // Filled in field by field instead of through tache_minuterie. The prefix already identifies
    // the job, so the label is left out of its error messages.
    TacheMinuterie t;
    t.cle = t.etiquette = "faireSauvegarde";
    t.periode = Periode::s1;
    t.rang = 150;
    t.condition = [this] { return minuterie_.sauvegarde_auto_due(); };
    t.action = [this] { minuterie_.sauvegarde_auto(); };
    t.prefixe_erreur = "ERROR : E15 backup timer | ";
    t.erreur_avec_etiquette = false;
    m.enregistrer(std::move(t));
  }
  // Display station under remote control: the model asked for, and the visibility orders.
  ajouter(
      "remote_control charger_modele_web_et_appliquer", Periode::s1, 0, 145,
      [] {
        return valdore::mode_diapo() && services_web().connecte_diffusion() &&
               services_web().telecommande() && services_web().modele_demande_change();
      },
      [this] {
        // The slide show shown takes the placement; otherwise the document window.
        if (competition_ouverte() && !photos_visibles())
          services_documents().charger_modele_web_et_appliquer();
        else
          services_web().fermer_outils_photos();
      },
      "ERROR Timer: checking remote control | ");
  {
    // Ranked just after the model job. The last test holds the orders back while TraiteRestore is
    // asking the user about visibility, so the window is not minimised under the question.
    TacheMinuterie t = tache_minuterie(
        "", Periode::s1, 0, 146,
        [this] {
          return valdore::mode_diapo() && services_web().connecte_diffusion() &&
                 services_web().telecommande() && services_web().gestion_visibilite() &&
                 !dialogue_visibilite_montre_;
        },
        [this] { appliquer_ordre_visibilite(); }, "ERROR Timer: checking remote control | ");
    t.cle = "ordre_visibilite";
    t.erreur_avec_etiquette = false;
    m.enregistrer(std::move(t));
  }
}

// The jobs of 2 s: the saves of competition, tables and formula, the results from the web service,
// the update offer, seconds and minutes, the stations' state file and the competition's state sent
// to the service.
void TFicheAppli::installer_taches_2s() {
  MinuteriePrincipale& m = minuterie_;
  auto ajouter = [&m](auto&&... a) { ajouter_tache(m, std::forward<decltype(a)>(a)...); };
  const auto ouverte = &competition_ouverte_tache;
  const auto libre = &competition_libre;
  ajouter(
      "Enregistrer_compe_tables_formu", Periode::s2, 0, 160,
      [this] {
        return !mode_diapo() && competition_ouverte() && !minuterie_.sauvegarde_en_cours();
      },
      [this] { minuterie_.enregistrer_compe_tables_formule("Timer"); }, "ERROR Timer: ");
  ajouter(
      "reception of a match from BRIVO", Periode::s2, 0, 162,
      [libre] { return libre() && services_web().connecte_service_web(); },
      [this] {
        // A result already received is treated before a new one is requested, and no request is
        // sent while another is still running.
        if (services_web().resultat_get_en_attente()) services_web().traiter_resultat_get(false);
        minuterie_.noter_etape("demande_resultats_serveur");
        if (services_web().reception_brivo_active() && !services_web().requete_en_cours())
          services_web().demander_resultats_brivo();
      },
      "ERROR Timer: ");
  {
    TacheMinuterie t = tache_minuterie(
        "traiter_resultat_du_get_client", Periode::s2, 0, 164,
        [libre] { return ouvert_internet() && libre(); }, [this] { traiter_get_client(); },
        "ERROR Timer: ");
    // The label is the same as that of the local-network job of 400 ms, so a different key keeps
    // the two apart.
    t.cle = "traiter_resultat_du_get_client (web)";
    m.enregistrer(std::move(t));
  }
  ajouter(
      "onAProposeMAJ", Periode::s2, 0, 166,
      [this] {
        return !valdore::mode_diapo() && services_web().etat_info_maj() != EtatVersion::non_obtenu;
      },
      [this] { proposer_mise_a_jour(); }, "ERROR Timer: ");
  // No condition: the clock, the memory display and the minute count go on even with no
  // competition open.
  ajouter(
      "EtudePassageSecondesEtMinutes", Periode::s2, 0, 170, nullptr,
      [this] { evenements_secondes_minutes(); }, "ERROR Timer: ");
  {
    TacheMinuterie t = tache_minuterie(
        "", Periode::s2, 0, 175,
        [ouverte] { return ouverte() && services_web().avertissement_frequences_en_attente(); },
        [] { services_web().verifier_frequences(); }, "ERROR Timer: ");
    t.cle = "verifier_frequences";
    m.enregistrer(std::move(t));
  }
  ajouter(
      "reading fic_etat_pour_aux", Periode::s2, 0, 180, nullptr,
      [this] {
        // Only auxiliary and display stations that work directly on the folder read the file.
        // Those connected by UDP or internet get their state another way.
        if (competition_ouverte() && estAuxiliaireOuDiapoSurFichier())
          lire_etat_pour_aux(dossier_courant);
        if (mode_diapo() && competition_ouverte()) {
          minuterie_.noter_etape("executing script");
          services_documents().executer_script();
        }
      },
      "ERROR Timer: ");
  ajouter(
      "sending competition state to valdore-service", Periode::s2, 0, 185,
      [libre] {
        return libre() && services_web().HTTPhtmlEnvoi_actif() &&
               !services_web().requete_en_cours();
      },
      [this] {
        services_web().publier_etat_compe();
        minuterie_.noter_etape("sending fencers/teams to valdore-service if needed");
        Alo *etat = nullptr, *sous = nullptr;
        int tour = 0;
        services_poules().etat_formule(etat, sous, tour);
        // Fencers and teams are sent only once the pools or tables have been reached; the state
        // itself is published in every phase.
        if (etat == StrToSym("poules") || etat == StrToSym("tableaux"))
          services_web().publier_tireurs_si_besoin();
      },
      "ERROR Timer: ");
}

// The display station's jobs of 2 s: the remote control's orders and the channel followed, read
// again at most every 3 s.
void TFicheAppli::installer_taches_diapo() {
  MinuteriePrincipale& m = minuterie_;
  // Display station under remote control or following a channel: the orders and the
  // channel are read again at most every 3 s.
  {
    // The test is for strictly more than 3 seconds in a job run every 2, so after a reading the
    // gap is 2, then 4, and the next reading comes after about 4 seconds. An open dialog suspends
    // it, so that an order does not change the screen during an entry.
    TacheMinuterie t = tache_minuterie(
        "", Periode::s2, 0, 190,
        [this] {
          return valdore::mode_diapo() && services_web().connecte_diffusion() &&
                 services_web().telecommande() && !dialogue_ouvert() &&
                 ecart_secondes(horloge().maintenant(), derniere_telecommande_) > 3;
        },
        [this] {
          // Noted before the launch, so a launch that fails also waits for the next interval
          // instead of being repeated at once.
          derniere_telecommande_ = horloge().maintenant();
          services_web().lancer_relecture_telecommande();
        },
        "ERROR Timer: checking remote control | ");
    t.cle = "lancer_relecture_telecommande";
    t.erreur_avec_etiquette = false;
    m.enregistrer(std::move(t));
  }
  {
    TacheMinuterie t = tache_minuterie(
        "", Periode::s2, 0, 192,
        [this] {
          return valdore::mode_diapo() && services_web().suit_canal() && !dialogue_ouvert() &&
                 ecart_secondes(horloge().maintenant(), dernier_suivi_canal_) > 3;
        },
        [this] {
          dernier_suivi_canal_ = horloge().maintenant();
          services_web().lancer_suivi_canal();
        },
        "ERROR Timer: checking channel | ");
    t.cle = "lancer_suivi_canal";
    t.erreur_avec_etiquette = false;
    m.enregistrer(std::move(t));
  }
  {
    // Second half of following a channel: the previous job starts the reading, and this one
    // displays the result once a change is waiting. It has no delay of its own, so the change
    // shows at the next pass.
    TacheMinuterie t = tache_minuterie(
        "", Periode::s2, 0, 194,
        [] {
          return valdore::mode_diapo() && services_web().suit_canal() &&
                 services_web().changement_canal_en_attente();
        },
        [] { services_web().afficher_canal(); }, "ERROR Timer: checking channel | ");
    t.cle = "afficher_canal";
    t.erreur_avec_etiquette = false;
    m.enregistrer(std::move(t));
  }
}

// Shared by the local-network and internet clients. A waiting answer is applied before the next
// request goes out, so the request is made from up-to-date data.
void TFicheAppli::traiter_get_client() {
  if (services_web().resultat_get_en_attente()) services_web().traiter_resultat_get(false);
  minuterie_.noter_etape("client_demande_maj");
  services_reseau().client_demande_maj();
}

// Prepares the web pages for the current phase, then sends what is waiting. The steps are noted on
// the timer, so the status line can name the one in progress.
void TFicheAppli::envoi_web() {
  Alo *etat = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(etat, sous, tour);
  minuterie_.noter_etape("PublierPoulesWebEtClastProv");
  // An explicit request publishes every pool round from 1 up. Without one, only the round being
  // fenced is published, and only while the pools are in progress.
  if (services_web().prendre_demande_publication_poules()) {
    const int tours = services_poules().nb_tours_poules();
    for (int t = 1; t <= tours; ++t) services_poules().html_poules_et_publier(t, true);
  } else if (etat == StrToSym("poules") && sous == StrToSym("en_cours") && tour > 0) {
    services_poules().html_poules_et_publier(tour, true);
  }
  minuterie_.noter_etape("PublierTableauxWeb");
  // The tables are still published once the competition is finished, provided it had any, so that
  // the final state reaches the web. The menu is published after the files it accompanies.
  if (etat == StrToSym("tableaux") ||
      (etat == StrToSym("termine") && services_poules().nb_suites_tableaux() > 0)) {
    services_tableaux().faire_fichiers_web_tableaux(true, false);
    services_web().publier_menu_html();
  }
  minuterie_.noter_etape("EnvoiFTPsiPossible");
  // Comes last, so files queued by the steps above can leave in the same pass.
  if (services_web().fichiers_ftp_en_attente()) services_web().ftp_envoyer_en_attente();
}

}  // namespace valdore
