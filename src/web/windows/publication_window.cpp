/*
 * Builds the window that controls web publication and keeps its controls in step with the
 * connection state held by the web services. The constructor creates the menus, then lays out the
 * controls, then attaches the handlers, which use the menu item pointers. Typed text goes straight
 * into the shared EtatConnexionWeb; changes come back through the connection's rafraichir
 * callback, which runs maj_boutons. Captions and ticks that depend on queues or options are
 * recomputed when their menu is opened, while activer loads the fields at the first showing and
 * refreshes the texts and counters each time. The last function hands the window's entry points to
 * the services as callbacks, without creating the window.
 */
#include "web/windows/publication_window.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/opened_documents.h"
#include "competition/options.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "platform/colours_fonts.h"
#include "web/http_helpers.h"
#include "web/pool_web_pages.h"
#include "web/web_entry_options.h"

namespace valdore {

namespace {

// Colours the connection panel when the service address is not the default one, so that a special
// server stands out; afficher_serveur makes the choice.
constexpr Couleur COULEUR_SPECIALE = couleur_rvb(0xB3, 0x00, 0x59);

void pas_disponible() { information(texte("partie_pas_encore_disponible")); }

// Reads a yes/no property of the current competition. Only the true symbol itself counts as true:
// with no competition open, or with another value stored, the answer is false.
bool option_vraie(const char* cle) {
  Alo* c = competition_courante();
  return c && get_prop(c, sym(cle)) == sym_vrai();
}

}  // namespace

// The order matters: brancher dereferences the ElementMenu pointers that construire_menus sets,
// and they are null before that. The window keeps a reference to the services, not a copy, so they
// must outlive it.
TFicheHTTP::TFicheHTTP(ServicesPublicationWeb& services)
    : Fiche("HTTP_fiche"), services_(services) {
  fixer_taille(640, 560);
  construire_menus();
  construire_controles();
  brancher();
}

// The rafraichir callback captures this, so it has to be removed before the window disappears;
// otherwise the next change of connection would call into a destroyed object. This requires
// services_ to be still alive here.
TFicheHTTP::~TFicheHTTP() {
  if (services_.connexion().rafraichir) services_.connexion().rafraichir = nullptr;
}

// Menu::ajouter returns a reference whose address is kept, so the items belong to the menus and
// must not move while the window lives. Captions left empty here are filled later, by textes or by
// the ouvrir_menu_ method that runs when the parent menu is clicked.
void TFicheHTTP::construire_menus() {
  fixer_menu_principal(&MainMenu1);
  MenuWebHTTP = &MainMenu1.ajouter("MenuWebHTTP", "Web");
  MenuActiverHTML_O_N = &MenuWebHTTP->ajouter("MenuActiverHTML_O_N", "");
  EnvoyertouslesfichiersHTML1 =
      &MenuWebHTTP->ajouter("EnvoyertouslesfichiersHTML1", "Envoyer tous les fichiers HTML");
  ViderFileFichiers1 =
      &MenuWebHTTP->ajouter("ViderFileFichiers1", "Vider la file d'attente des fichiers");
  MenuBrivo = &MainMenu1.ajouter("MenuBrivo", "Valdore Brivo");
  MenuActiverBRIVO_O_N = &MenuBrivo->ajouter("MenuActiverBRIVO_O_N", "");
  Uploadallthecompetitiondata1 =
      &MenuBrivo->ajouter("Uploadallthecompetitiondata1", "ReUpload all the data to the server");
  titre_reception1 = &MenuBrivo->ajouter("titre_reception1", "reception des donnees");
  quienvoie1 = &MenuBrivo->ajouter("quienvoie1", "qui_envoie");
  passe_arbitres1 = &MenuBrivo->ajouter("passe_arbitres1", "");
  quellesdonnees1 = &MenuBrivo->ajouter("quellesdonnees1", "quelles donnees");
  // The escape \xE9 is one byte, the e with an acute accent in Latin-1. A hexadecimal escape takes
  // every hex digit that follows it, and it ends correctly here because q is not one; before a
  // letter from a to f the literal would have to be split.
  compositionquipesparcapitaine1 =
      &MenuBrivo->ajouter("compositionquipesparcapitaine1", "composition \xE9quipes par capitaine");
  Deletethecompetitioncloseconnection1 =
      &MenuBrivo->ajouter("Deletethecompetitioncloseconnection1",
                          "Delete the competition data of the server and stop sending");
  MenuLIVE = &MainMenu1.ajouter("MenuLIVE", "LIVE");
  MenuActiverLIVE_O_N = &MenuLIVE->ajouter("MenuActiverLIVE_O_N", "");
  ViderFileMatchs1 = &MenuLIVE->ajouter("ViderFileMatchs1", "");
  Refreshperiod1 = &MenuLIVE->ajouter("Refreshperiod1", "Refresh period");
  DelaySuppressfinishedmatches1 =
      &MenuLIVE->ajouter("DelaySuppressfinishedmatches1", "Duration to dispaly finished matches");
  Suppressfinishedmatches1 =
      &MenuLIVE->ajouter("Suppressfinishedmatches1", "Suppress finished matches");
  Suppressfinishedmatches2 = &MenuLIVE->ajouter("Suppressfinishedmatches2", "Suppress ALL matches");
  MenuParamHTTP = &MainMenu1.ajouter("MenuParamHTTP", "");
  ConnectwithBrivoId1 = &MenuParamHTTP->ajouter("ConnectwithBrivoId1", "Connect with a Brivo ID");
  MenuConnexion_valdore_service =
      &MenuParamHTTP->ajouter("MenuConnexion_valdore_service", "connexion valdore-service");
  MenuAutreConnexion = &MenuParamHTTP->ajouter("MenuAutreConnexion", "autre connexion");
  ArbitresToujouts1 = &MenuParamHTTP->ajouter("ArbitresToujouts1", "");
  Arbitrequandlematchestcommence1 = &MenuParamHTTP->ajouter("Arbitrequandlematchestcommence1", "");
  delaientreenvoisfichiers1 =
      &MenuParamHTTP->ajouter("delaientreenvoisfichiers1", "Delay between file uploads");
  tempsmaxicom2 = &MenuParamHTTP->ajouter("tempsmaxicom2", "Temps maxi com");
  VoircompteurIdHTTPcreate1 =
      &MenuParamHTTP->ajouter("VoircompteurIdHTTPcreate1", "Voir compteur des HTTP principaux");
  // Both start hidden and are shown on a condition: passe_arbitres1 when data reception is on,
  // ViderFileMatchs1 when live matches are waiting.
  passe_arbitres1->fixer_visible(false);
  ViderFileMatchs1->fixer_visible(false);
}

void TFicheHTTP::construire_controles() {
  ajouter(PanelConnexion);
  ajouter(PanelMatchEnCours);
  ajouter(PanelCentral);
  PanelConnexion.fixer_alignement(Alignement::haut);
  PanelConnexion.fixer_hauteur(112);
  PanelConnexion.fixer_couleur(couleurs::sarcelle);
  PanelConnexion.ajouter(LabelSiteWeb);
  PanelConnexion.ajouter(LabelUrlSiteWeb);
  PanelConnexion.ajouter(BtnConnexionWeb);
  PanelConnexion.ajouter(PanelLogin);
  LabelSiteWeb.fixer_position(8, 7);
  LabelUrlSiteWeb.fixer_position(8, 23);
  BtnConnexionWeb.fixer_limites(8, 50, 130, 28);
  PanelLogin.fixer_limites(180, 0, 450, 110);
  // Pairs a label with its entry field so that one loop places the four login rows, which are 26
  // pixels apart. The label sits 3 pixels lower than the field: the row at 58 has its field at 58
  // and its label at 61. The last field ends at 84 + 22 = 106, inside the panel's height of 110.
  struct Ligne {
    Etiquette* e;
    ZoneSaisie* z;
    int y;
  };
  for (const Ligne& l :
       {Ligne{&LabelOrganismeFichier, &EditOrganisme, 6}, Ligne{&LabelPassFichier, &EditPass, 32},
        Ligne{&LabelEventFichier, &EditEvent, 58}, Ligne{&LabelCompeFichier, &EditCompe, 84}}) {
    PanelLogin.ajouter(*l.e);
    PanelLogin.ajouter(*l.z);
    l.e->fixer_position(8, l.y + 3);
    l.z->fixer_limites(150, l.y, 200, 22);
  }
  PanelLogin.ajouter(LabelBrivoID);
  PanelLogin.ajouter(EditBrivoID);
  PanelLogin.ajouter(BtnOrgansimConnect);
  // The Brivo ID label and field take exactly the place of the organisation row (label at 8, 9 and
  // field at 150, 6). The two sets must therefore not be visible together;
  // choisir_connexion_id_brivo shows one and hides the other.
  LabelBrivoID.fixer_position(8, 9);
  EditBrivoID.fixer_limites(150, 6, 200, 22);
  BtnOrgansimConnect.fixer_limites(150, 40, 120, 26);
  EditPass.fixer_caractere_masque('*');
  LabelBrivoID.fixer_legende("Brivo ID");
  BtnOrgansimConnect.fixer_legende("Use organism");

  // No height is given here because it depends on the connection: maj_boutons sets 34 pixels when
  // live sending is permitted and 1 otherwise.
  PanelMatchEnCours.fixer_alignement(Alignement::haut);
  PanelMatchEnCours.ajouter(PanelEnCoursHTTP);
  PanelEnCoursHTTP.fixer_alignement(Alignement::client);
  PanelEnCoursHTTP.fixer_couleur(couleurs::citron);
  for (Controle* c : std::initializer_list<Controle*>{&LabelMatchsHTTP, &LabelOFFlive,
                                                      &BtnSiteWebMatchs, &LabelAttenteMatch})
    PanelEnCoursHTTP.ajouter(*c);
  LabelMatchsHTTP.fixer_position(8, 8);
  LabelOFFlive.fixer_position(200, 8);
  BtnSiteWebMatchs.fixer_limites(300, 3, 150, 26);
  LabelAttenteMatch.fixer_position(470, 8);

  PanelCentral.fixer_alignement(Alignement::client);
  PanelCentral.ajouter(PanelFichiersPere);
  PanelCentral.ajouter(SplitterHTTP);
  PanelCentral.ajouter(PanelBrivoPere);
  PanelFichiersPere.fixer_alignement(Alignement::haut);
  PanelFichiersPere.fixer_hauteur(180);
  SplitterHTTP.fixer_alignement(Alignement::haut);
  SplitterHTTP.fixer_hauteur(5);
  SplitterHTTP.fixer_couleur(couleurs::violet);
  // The splitter resizes the pages panel above it. Its minimum of 60 is also read back by
  // redimensionner, so changing it here changes both the dragging and the window resizing.
  SplitterHTTP.fixer_cible(&PanelFichiersPere);
  SplitterHTTP.fixer_taille_min(60);
  PanelBrivoPere.fixer_alignement(Alignement::client);
  PanelFichiersPere.ajouter(PanelFichiers);
  PanelFichiersPere.ajouter(MemoFichiersWeb);
  PanelFichiers.fixer_alignement(Alignement::haut);
  PanelFichiers.fixer_hauteur(32);
  PanelFichiers.fixer_couleur(couleurs::jaune);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelFichiersHTTP, &LabelOFFfichiers, &BtnSiteWebFichiers,
                                        &LabelAttenteFichiers, &BtnEffaceMemo1})
    PanelFichiers.ajouter(*c);
  LabelFichiersHTTP.fixer_position(8, 8);
  LabelOFFfichiers.fixer_position(200, 8);
  BtnSiteWebFichiers.fixer_limites(260, 3, 150, 26);
  LabelAttenteFichiers.fixer_position(420, 8);
  BtnEffaceMemo1.fixer_limites(560, 3, 60, 26);
  MemoFichiersWeb.fixer_alignement(Alignement::client);
  MemoFichiersWeb.fixer_lecture_seule(true);

  PanelBrivoPere.ajouter(PanelBrivo);
  PanelBrivoPere.ajouter(MemoBrivo);
  PanelBrivo.fixer_alignement(Alignement::haut);
  PanelBrivo.fixer_hauteur(60);
  PanelBrivo.fixer_couleur(couleurs::aqua);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelBrivo, &Label_pas_de_reception, &LabelOFFbrivo, &BtnSiteWebBrivo, &BtnStatsCompe,
           &BtnSiteWebAssistant, &SpeedButton1})
    PanelBrivo.ajouter(*c);
  LabelBrivo.fixer_position(8, 6);
  LabelOFFbrivo.fixer_position(200, 6);
  Label_pas_de_reception.fixer_position(8, 36);
  BtnSiteWebBrivo.fixer_limites(260, 3, 150, 26);
  BtnSiteWebAssistant.fixer_limites(260, 31, 150, 26);
  BtnStatsCompe.fixer_limites(420, 3, 120, 26);
  SpeedButton1.fixer_limites(560, 3, 60, 26);
  MemoBrivo.fixer_alignement(Alignement::client);
  MemoBrivo.fixer_lecture_seule(true);
  // The three marks share caption, colour and hint. Their horizontal positions set above are
  // provisional, since maj_boutons moves each mark next to its label and keeps only the vertical
  // one.
  for (Etiquette* e : {&LabelOFFlive, &LabelOFFfichiers, &LabelOFFbrivo}) {
    e->fixer_legende(" OFF ");
    e->fixer_couleur(couleurs::fuchsia);
    e->fixer_indice("Click to activate");
  }
  LabelAttenteMatch.fixer_legende("Waiting");
  LabelAttenteFichiers.fixer_legende("Waiting");
  BtnEffaceMemo1.fixer_legende("X");
  SpeedButton1.fixer_legende("X");
}

// Handlers that capture e, r or w by reference stay valid after this method returns, because those
// names are themselves references to objects owned by the services, and the capture reaches the
// object and not the local name. Those objects must therefore live as long as the window.
void TFicheHTTP::brancher() {
  sur_activation = [this] { activer(); };
  ConnexionWeb& c = services_.connexion();
  EtatConnexionWeb& e = c.etat();
  EditOrganisme.sur_modification = [this, &e] { e.organisation = EditOrganisme.saisie(); };
  EditPass.sur_modification = [this, &e] { e.mot_de_passe = EditPass.saisie(); };
  EditEvent.sur_modification = [this, &e] { e.evenement = EditEvent.saisie(); };
  EditCompe.sur_modification = [this, &e] { e.competition = EditCompe.saisie(); };
  EditBrivoID.sur_modification = [this, &e] { e.brivo_saisi = EditBrivoID.saisie(); };
  BtnConnexionWeb.sur_clic = [this] { cliquer_connexion(); };
  BtnOrgansimConnect.sur_clic = [this] { choisir_connexion_id_brivo(false); };
  BtnEffaceMemo1.sur_clic = [this] { MemoFichiersWeb.vider(); };
  SpeedButton1.sur_clic = [this] { MemoBrivo.vider(); };
  brancher_pages_web();

  // A click on a top-level menu runs its ouvrir_menu_ method, which is where captions, ticks and
  // visibility are brought up to date. An item's action thus needs no caption update of its own.
  MenuWebHTTP->sur_clic = [this] { ouvrir_menu_web(); };
  MenuActiverHTML_O_N->sur_clic = [this] { basculer_html(); };
  EnvoyertouslesfichiersHTML1->sur_clic = [this] {
    services_.publier_tout_html();
    maj_boutons();
  };
  ViderFileFichiers1->sur_clic = [this] {
    services_.file().vider();
    maj_compteurs();
  };

  MenuBrivo->sur_clic = [this] { ouvrir_menu_brivo(); };
  MenuActiverBRIVO_O_N->sur_clic = [this] {
    activer_envoi_brivo(!services_.connexion().HTTPbrivoEnvoi_actif());
  };
  // Both act only once the service has deleted the competition's data; the next upload then
  // sends every record.
  Uploadallthecompetitiondata1->sur_clic = [this] {
    // When the deletion does not succeed, the handler leaves the sending switch as it was and asks
    // for no full upload.
    if (!supprimer_compe_brivo()) return;
    activer_envoi_brivo(true);
    envoi_brivo().demander_envoi_complet();
  };
  Deletethecompetitioncloseconnection1->sur_clic = [this] {
    if (!supprimer_compe_brivo()) return;
    activer_envoi_brivo(false);
    envoi_brivo().demander_envoi_complet();
  };
  // The buttons are refreshed because the Assistant button, the no-reception label and
  // passe_arbitres1 all depend on the reception option just changed.
  titre_reception1->sur_clic = [this] {
    regler_reception_brivo(!reception_brivo());
    maj_boutons();
  };
  quienvoie1->sur_clic = [] { choisir_qui_envoie(); };
  passe_arbitres1->sur_clic = [] { choisir_passe_arbitres(); };
  quellesdonnees1->sur_clic = [] { choisir_quelles_donnees(); };
  compositionquipesparcapitaine1->sur_clic = [] { choisir_capitaine(); };

  brancher_live();

  MenuParamHTTP->sur_clic = [this] { ouvrir_menu_parametres(); };
  // Asks for the opposite of the stored option; choisir_connexion_id_brivo then changes the
  // display and stores the new value.
  ConnectwithBrivoId1->sur_clic = [this] {
    choisir_connexion_id_brivo(!option_vraie("ConnectwithBrivoId"));
  };
  MenuConnexion_valdore_service->sur_clic = [this] {
    // url_base and url_defaut must change together: the flag selects the label and colour in
    // afficher_serveur and takes part in the tick of the settings menu.
    EtatConnexionWeb& et = services_.connexion().etat();
    et.url_base = services_.connexion().url_defaut();
    et.url_defaut = true;
    afficher_serveur();
  };
  MenuAutreConnexion->sur_clic = [this] { autre_serveur(); };
  // The two referee items act as a pair of radio buttons over one boolean, so setting either one
  // ticks it and unticks the other. The handlers below copy this lambda, as a reference to it
  // would dangle once brancher has returned.
  const auto arbitres = [this](bool toujours) {
    options_pages_web().arbitres_toujours = toujours;
    ArbitresToujouts1->fixer_coche(toujours);
    Arbitrequandlematchestcommence1->fixer_coche(!toujours);
  };
  ArbitresToujouts1->sur_clic = [arbitres] { arbitres(true); };
  Arbitrequandlematchestcommence1->sur_clic = [arbitres] { arbitres(false); };
  delaientreenvoisfichiers1->sur_clic = [this] {
    regler_duree("Delay between HTML uploads", 2, 30, services_.delai_entre_envois_s);
  };
  tempsmaxicom2->sur_clic = [] { regler_temps_max(10, 60); };
  VoircompteurIdHTTPcreate1->sur_clic = [this] { voir_compteurs_http(); };

  // Replaces any callback already registered, including the one from installer_fenetre_http that
  // creates the window on demand. From here on, each change of connection refreshes this window
  // directly.
  c.rafraichir = [this] { maj_boutons(); };
}

// The duration handlers pass fields of the live settings by reference, so a new value goes into
// the object that the live service itself holds. The menu shows it at its next opening, when
// ouvrir_menu_live rebuilds the captions.
void TFicheHTTP::brancher_live() {
  ReglagesLive& r = services_.live().reglages();
  MenuLIVE->sur_clic = [this] { ouvrir_menu_live(); };
  MenuActiverLIVE_O_N->sur_clic = [this] { basculer_live(); };
  ViderFileMatchs1->sur_clic = [this] {
    services_.file_matchs().vider();
    maj_compteurs();
  };
  Refreshperiod1->sur_clic = [&r] {
    regler_duree("Refresh period", 2, 30, r.periode_rafraichissement_s);
  };
  DelaySuppressfinishedmatches1->sur_clic = [&r] {
    regler_duree("Duration to dispaly finished matches", 20, 180, r.duree_fini_s);
  };
  // The two purge commands differ only in the second argument: the configured duree_max_s here,
  // and 0 for the command that suppresses all matches. Both refresh the waiting counts at once
  // instead of leaving it to the timer.
  Suppressfinishedmatches1->sur_clic = [this, &r] {
    services_.live().purger_matchs_durees(0, r.duree_max_s);
    maj_compteurs();
  };
  Suppressfinishedmatches2->sur_clic = [this] {
    services_.live().purger_matchs_durees(0, 0);
    maj_compteurs();
  };
  TimerHTTP.sur_minuterie = [this] { maj_compteurs(); };
  sur_redimension = [this] { redimensionner(); };
  // Stores the dragged height as a whole percentage for later resizes: 200 pixels out of 400 give
  // 50. The test on the height prevents a division by zero while the central panel has no height.
  SplitterHTTP.sur_deplacement = [this] {
    if (PanelCentral.hauteur() > 0)
      part_fichiers_ = PanelFichiersPere.hauteur() * 100 / PanelCentral.hauteur();
  };
}

// The addresses are computed at each click, not here, so the buttons follow a change of web
// language or of the state behind them.
void TFicheHTTP::brancher_pages_web() {
  EtatWeb& w = services_.etat_web();
  BtnSiteWebMatchs.sur_clic = [&w] { ouvrir_document(w.adresse_matchs(code_langue_web())); };
  BtnSiteWebFichiers.sur_clic = [&w] { ouvrir_document(w.adresse_fichiers(code_langue_web())); };
  BtnStatsCompe.sur_clic = [&w] { ouvrir_document(w.adresse_statistiques(code_langue_web())); };
  BtnSiteWebBrivo.sur_clic = [&w] { ouvrir_document(w.adresse_application(false)); };
  BtnSiteWebAssistant.sur_clic = [&w] { ouvrir_document(w.adresse_application(true)); };
}

// Applies the stored percentage to the new height, with the splitter's minimum as a floor. With
// the initial 45, a central panel of 400 pixels gives 180, while one of 100 would give 45 and is
// raised to 60.
void TFicheHTTP::redimensionner() {
  PanelFichiersPere.fixer_hauteur(
      std::max(SplitterHTTP.taille_min(), PanelCentral.hauteur() * part_fichiers_ / 100));
}

// Shows for each HTTP client the uses of the shared object, then those of a fresh one, for
// instance 12 / 3. The two counters are loaded one after the other, so the pair may not belong to
// the same instant if requests are running.
void TFicheHTTP::voir_compteurs_http() {
  const auto compteurs = [](const ClientHttpPartage& c) {
    return std::to_string(c.usages_partage.load()) + " / " + std::to_string(c.usages_frais.load());
  };
  information("Compteurs d'utilisation de IdHTTP (global / local)\nHTTP_fichier: " +
              compteurs(services_.file().client()) +
              "\nHTTP_get: " + compteurs(services_.get().client()) +
              "\nHTTP_brivo: " + compteurs(client_put_de_thread()));
}

// One button serves both directions, chosen by the state at the moment of the click. The
// parameters are saved after connecter returns, without a test of its outcome here, and the
// refresh comes last so that it shows the resulting state.
void TFicheHTTP::cliquer_connexion() {
  ConnexionWeb& c = services_.connexion();
  if (c.etat().connecte) {
    c.couper_connexion();
  } else {
    c.connecter();
    c.enregistrer_parametres();
  }
  maj_boutons();
}

// Calls activer explicitly, so the contents are brought up to date even if showing the window
// raises no activation. Running it twice does no harm to the fields, since premiere_ limits the
// loading to the first pass.
void TFicheHTTP::montrer_fiche_http() {
  montrer();
  activer();
}

// Resetting premiere_ makes the next activation load the parameters of the competition then open.
// The entry fields are emptied at once, so the previous competition's login does not stay on
// display.
void TFicheHTTP::oublier_competition() {
  if (visible()) fermer();
  premiere_ = true;
  for (ZoneSaisie* z : {&EditOrganisme, &EditPass, &EditEvent, &EditCompe, &EditBrivoID})
    z->fixer_saisie("");
}

// Loads the state first and then copies it into the fields, so the order of these steps must be
// kept. premiere_ is cleared only at the end, after the whole loading.
void TFicheHTTP::premiere_activation() {
  ConnexionWeb& c = services_.connexion();
  EtatConnexionWeb& e = c.etat();
  e.url_base = c.url_defaut();
  e.url_defaut = true;
  afficher_serveur();
  // While connected, the state describes the running connection, and loading the stored parameters
  // would overwrite it.
  if (!e.connecte) c.charger_parametres();
  EditOrganisme.fixer_saisie(e.organisation);
  EditEvent.fixer_saisie(e.evenement);
  EditCompe.fixer_saisie(e.competition);
  EditBrivoID.fixer_saisie(e.brivo_saisi);
  EditPass.fixer_saisie(e.mot_de_passe);
  // Passes the value already stored, so this call only arranges the controls: the method returns
  // before writing the option and the competition is not marked as modified.
  choisir_connexion_id_brivo(option_vraie("ConnectwithBrivoId"));
  titre_reception1->fixer_coche(reception_brivo());
  premiere_ = false;
}

// The texts are set before maj_boutons because that method places the OFF marks from the width of
// the labels.
void TFicheHTTP::activer() {
  if (premiere_) premiere_activation();
  textes();
  maj_boutons();
  maj_compteurs();
}

// Reapplies the translated captions at each activation, so a change of language shows the next
// time the window is activated. Some captions set here, such as that of quienvoie1, are replaced
// with fuller ones when their menu opens.
void TFicheHTTP::textes() {
  fixer_legende(texte_maj("panneau_web") + " (" + texte("parametresHTTP") + ")");
  MenuWebHTTP->fixer_legende(texte_maj("fichier_web"));
  LabelPassFichier.fixer_legende(texte_maj("passwd"));
  EditPass.fixer_indice(texte("passwd") + " (" + texte("organisme") + " " + texte("ou") + " " +
                        texte("tournoi") + ")");
  LabelMatchsHTTP.fixer_legende("LIVE: " + texte_maj("envoi_match"));
  LabelOrganismeFichier.fixer_legende(texte_maj("organisme"));
  LabelEventFichier.fixer_legende(texte_maj("tournoi") + "/" + texte_maj("event"));
  LabelCompeFichier.fixer_legende(texte_maj("competition"));
  BtnSiteWebFichiers.fixer_legende("Web: " + texte_maj("voir") + " " + texte_pluriel("fichier"));
  BtnSiteWebMatchs.fixer_legende("Web: " + texte_maj("voir") + " " + texte("matchs"));
  EnvoyertouslesfichiersHTML1->fixer_legende(texte_maj("EnvoiTousHTML"));
  MenuActiverHTML_O_N->fixer_legende(texte_maj("envoi_fic_html"));
  MenuActiverLIVE_O_N->fixer_legende(texte_maj("envoi_match"));
  MenuActiverBRIVO_O_N->fixer_legende(texte_maj("envoi_brivo"));
  titre_reception1->fixer_legende(texte_maj("reception_donnees_brivo"));
  quienvoie1->fixer_legende(texte_maj("envoyees_par") + " :");
  Uploadallthecompetitiondata1->fixer_legende(texte_maj("renvoyer_donnees"));
  Deletethecompetitioncloseconnection1->fixer_legende(texte_maj("supprimer_donnees"));
  MenuParamHTTP->fixer_legende(texte_maj("parametres"));
  LabelFichiersHTTP.fixer_legende("Web: " + texte_maj("envoi_fic_html"));
  BtnSiteWebBrivo.fixer_legende("Web: Valdore Brivo");
  BtnSiteWebAssistant.fixer_legende("Web: Valdore Assistant");
  BtnStatsCompe.fixer_legende(texte_maj("statistiques"));
  Label_pas_de_reception.fixer_legende(texte_maj("pas_reception_donnees_brivo"));
  LabelBrivo.fixer_legende(texte_maj("envoi_brivo"));
  afficher_serveur();
}

// Derives the controls from the connection state and the reception option, without changing that
// state on purpose. It can be called after any change, and the handlers that alter a switch or the
// connection end with it.
void TFicheHTTP::maj_boutons() {
  ConnexionWeb& c = services_.connexion();
  const EtatConnexionWeb& e = c.etat();
  const bool connecte = e.connecte;
  BtnConnexionWeb.fixer_legende(texte_maj(connecte ? "Deconnexion" : "Connexion"));
  // Being connected is not enough: page publication also needs the file permission, and the Brivo
  // menu needs a Brivo identifier.
  MenuWebHTTP->fixer_actif(connecte && e.fichiers_permis);
  MenuBrivo->fixer_actif(connecte && e.id_brivo_present);
  const bool live = connecte && e.live_permis;
  PanelMatchEnCours.fixer_hauteur(live ? 34 : 1);
  // The timer runs only during a connection; at other times the counters change through explicit
  // calls to maj_compteurs.
  TimerHTTP.fixer_actif(connecte);
  maj_compteurs();
  MenuLIVE->fixer_visible(live);
  Uploadallthecompetitiondata1->fixer_actif(e.id_brivo_present);
  Deletethecompetitioncloseconnection1->fixer_actif(e.id_brivo_present);
  passe_arbitres1->fixer_visible(e.id_brivo_present && reception_brivo());
  PanelLogin.fixer_visible(true);
  PanelFichiersPere.fixer_visible(connecte);
  PanelBrivoPere.fixer_visible(connecte);
  // The fields show the state (an accepted answer names them as the service knows them).
  const std::pair<ZoneSaisie*, const std::string*> champs[] = {{&EditOrganisme, &e.organisation},
                                                               {&EditEvent, &e.evenement},
                                                               {&EditCompe, &e.competition},
                                                               {&EditBrivoID, &e.brivo_saisi},
                                                               {&EditPass, &e.mot_de_passe}};
  // Writes a field only when its text differs from the state. A field being typed in already
  // matches, because its handler has stored the text, so it is not rewritten under the user.
  for (const auto& [z, t] : champs)
    if (z->saisie() != *t) z->fixer_saisie(*t);
  // The login fields are locked during a connection, so the state in use cannot be edited until
  // the user disconnects.
  for (ZoneSaisie* z : {&EditOrganisme, &EditPass, &EditEvent, &EditCompe})
    z->fixer_actif(!connecte);
  BtnSiteWebFichiers.fixer_visible(e.fichiers_permis);
  LabelAttenteFichiers.fixer_visible(e.fichiers_permis);
  BtnSiteWebBrivo.fixer_visible(e.id_brivo_present);
  BtnStatsCompe.fixer_visible(false);
  BtnSiteWebAssistant.fixer_visible(reception_brivo());
  Label_pas_de_reception.fixer_visible(!reception_brivo());
  // Puts the OFF mark 5 pixels after its label, whose width varies with the translation: a label
  // at 8 that is 120 wide gives 8 + 120 + 5 = 133. The mark is visible while the corresponding
  // sending is inactive.
  const auto off = [](Etiquette& libelle, Etiquette& etiquette, bool visible) {
    etiquette.fixer_position(libelle.gauche() + libelle.largeur() + 5, etiquette.haut());
    etiquette.fixer_visible(visible);
  };
  off(LabelMatchsHTTP, LabelOFFlive, !c.HTTPliveEnvoi_actif());
  off(LabelFichiersHTTP, LabelOFFfichiers, !c.HTTPhtmlEnvoi_actif());
  off(LabelBrivo, LabelOFFbrivo, !c.HTTPbrivoEnvoi_actif());
}

// Called by the timer, so it is limited to the two counts and the live panel. It can only open
// that panel to 34 pixels; reducing it to 1 is left to maj_boutons.
void TFicheHTTP::maj_compteurs() {
  const EtatConnexionWeb& e = services_.connexion().etat();
  if (e.connecte && e.live_permis) PanelMatchEnCours.fixer_hauteur(34);
  LabelAttenteFichiers.fixer_legende(texte("waiting") + ": " +
                                     std::to_string(services_.file().nombre()));
  LabelAttenteMatch.fixer_legende(texte("waiting") + ": " +
                                  std::to_string(services_.file_matchs().nombre()));
}

void TFicheHTTP::afficher_serveur() {
  ConnexionWeb& c = services_.connexion();
  const bool defaut = c.etat().url_defaut;
  LabelSiteWeb.fixer_legende(defaut ? "valdore-service" : "Web server");
  PanelConnexion.fixer_couleur(defaut ? couleurs::sarcelle : COULEUR_SPECIALE);
  // The address passes through masquer_secrets before display, and both the label and its hint use
  // the masked text. Any new place that shows the address needs the same step.
  const std::string url = masquer_secrets(c.url_service_web());
  LabelUrlSiteWeb.fixer_legende(url);
  LabelUrlSiteWeb.fixer_indice(url);
}

// Swaps the two sets of login controls, which share the same area, then records the choice in the
// competition when it is a real change.
void TFicheHTTP::choisir_connexion_id_brivo(bool on) {
  PanelLogin.fixer_couleur(on ? couleurs::aqua : COULEUR_DEFAUT);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelOrganismeFichier, &EditOrganisme, &LabelEventFichier,
                                        &EditEvent, &LabelCompeFichier, &EditCompe})
    c->fixer_visible(!on);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelBrivoID, &EditBrivoID, &BtnOrgansimConnect})
    c->fixer_visible(on);
  Alo* comp = competition_courante();
  // The display is already updated at this point. Without a competition there is nowhere to store
  // the option, and an unchanged value must not mark the competition as modified.
  if (!comp || option_vraie("ConnectwithBrivoId") == on) return;
  // False is stored as a null value, which option_vraie reads as false because it is not the true
  // symbol.
  put_prop(comp, on ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("ConnectwithBrivoId"));
  marquer_modifiee();
}

void TFicheHTTP::activer_envoi_brivo(bool on) {
  fixer_interrupteur_publication("HTTPbrivoEnvoi", services_.connexion().etat().interrupteur_brivo,
                                 on);
  maj_boutons();
}

// The new value is the opposite of what HTTPhtmlEnvoi_actif reports now, the same source that
// ticks the menu item and shows the OFF mark, so the command always reverses what the user sees.
void TFicheHTTP::basculer_html() {
  ConnexionWeb& c = services_.connexion();
  fixer_interrupteur_publication("HTTPhtmlEnvoi", c.etat().interrupteur_html,
                                 !c.HTTPhtmlEnvoi_actif());
  maj_boutons();
}

void TFicheHTTP::basculer_live() {
  ConnexionWeb& c = services_.connexion();
  fixer_interrupteur_publication("HTTPliveEnvoi", c.etat().interrupteur_live,
                                 !c.HTTPliveEnvoi_actif());
  maj_boutons();
}

void TFicheHTTP::ouvrir_menu_web() {
  MenuActiverHTML_O_N->fixer_coche(services_.connexion().HTTPhtmlEnvoi_actif());
  // The count is read once, so the number in the caption and the visibility agree even if the
  // queue changes meanwhile. With 3 files the caption ends in (3); with none the item is hidden.
  const size_t n = services_.file().nombre();
  ViderFileFichiers1->fixer_legende(texte_maj("vider_file_fichiers") + " (" + std::to_string(n) +
                                    ")");
  ViderFileFichiers1->fixer_visible(n > 0);
}

// The items about receiving data appear only when reception is on. The choice of data also needs a
// competition that is not individual, and the captain item further needs the value equipe in the
// quelle_saisie_brivo option.
void TFicheHTTP::ouvrir_menu_brivo() {
  const bool r = reception_brivo();
  titre_reception1->fixer_coche(r);
  quienvoie1->fixer_visible(r);
  passe_arbitres1->fixer_visible(r);
  quellesdonnees1->fixer_visible(r && !est_individuelle());
  passe_arbitres1->fixer_legende(legende_passe_arbitres());
  quienvoie1->fixer_legende(legende_qui_envoie());
  quellesdonnees1->fixer_legende(legende_quelles_donnees());
  compositionquipesparcapitaine1->fixer_visible(
      r && option_liste_contient("quelle_saisie_brivo", "equipe") && !est_individuelle());
  compositionquipesparcapitaine1->fixer_legende(legende_capitaine());
  MenuActiverBRIVO_O_N->fixer_coche(services_.connexion().HTTPbrivoEnvoi_actif());
}

// Rebuilds the captions from the live queue and settings at each opening, so they show the current
// count and the durations in seconds.
void TFicheHTTP::ouvrir_menu_live() {
  const size_t n = services_.file_matchs().nombre();
  const ReglagesLive& r = services_.live().reglages();
  ViderFileMatchs1->fixer_legende(texte_maj("vider_file_matchs") + " (" + std::to_string(n) + ")");
  ViderFileMatchs1->fixer_visible(n > 0);
  MenuActiverLIVE_O_N->fixer_coche(services_.connexion().HTTPliveEnvoi_actif());
  Refreshperiod1->fixer_legende("Refresh period: " + std::to_string(r.periode_rafraichissement_s) +
                                "s");
  DelaySuppressfinishedmatches1->fixer_legende(
      "Duration to dispaly finished matches: " + std::to_string(r.duree_fini_s) + "s");
}

void TFicheHTTP::ouvrir_menu_parametres() {
  ConnexionWeb& c = services_.connexion();
  const EtatConnexionWeb& e = c.etat();
  ConnectwithBrivoId1->fixer_legende(texte_maj("ConnectwithBrivoId"));
  ConnectwithBrivoId1->fixer_coche(option_vraie("ConnectwithBrivoId"));
  // The default item is ticked only if the flag is set and the address in use matches the default
  // one, ignoring letter case. The other item takes the opposite tick, so exactly one of them is
  // marked.
  const bool defaut = e.url_defaut && minuscules(c.url_service_web()) == minuscules(c.url_defaut());
  MenuConnexion_valdore_service->fixer_legende(texte_maj("connexion_eservice"));
  MenuConnexion_valdore_service->fixer_coche(defaut);
  // The server can be changed only while disconnected, which keeps the address from changing under
  // a running connection. The item for another server follows the same rule.
  MenuConnexion_valdore_service->fixer_actif(!e.connecte);
  MenuAutreConnexion->fixer_legende(texte_maj("autre_connexion"));
  MenuAutreConnexion->fixer_coche(!defaut);
  MenuAutreConnexion->fixer_actif(!e.connecte);
  // A search with rfind from position 0 can match only at the start, so this tests a prefix: fr
  // and FR-CA give true, while en-fr gives false.
  const bool fr = minuscules(etat_langues().code_principal).rfind("fr", 0) == 0;
  ArbitresToujouts1->fixer_legende(fr ? "Toujours afficher l'arbitre"
                                      : "Always display the referee");
  Arbitrequandlematchestcommence1->fixer_legende(
      fr ? "N'afficher l'arbitre que quand le match est commenc\xE9"
         : "Display the referee only when the match has started");
  ArbitresToujouts1->fixer_coche(options_pages_web().arbitres_toujours);
  Arbitrequandlematchestcommence1->fixer_coche(!options_pages_web().arbitres_toujours);
  // The time-out is held in milliseconds and shown in whole seconds, the division dropping the
  // remainder: 15500 would show as 15.
  tempsmaxicom2->fixer_legende(
      message_args("tempsmaxicom", {IntToEnt(delai_lecture_http_ms() / 1000)}));
  delaientreenvoisfichiers1->fixer_legende(
      message_args("delaientreenvoisfichiers", {IntToEnt(services_.delai_entre_envois_s)}));
  VoircompteurIdHTTPcreate1->fixer_visible(mode_developpement());
}

void TFicheHTTP::autre_serveur() {
  ConnexionWeb& c = services_.connexion();
  EtatConnexionWeb& e = c.etat();
  std::string url = option_texte("url_valdore_service_spe");
  if (url.empty()) url = "http://";
  std::string inutile;
  bool confirme = false;
  lire_champs_gen("string", "", "URL of valdore-service (http or https)", confirme, url, inutile,
                  "", 500);
  url = trim_espaces(url);
  // A cancelled dialog, an empty entry and the default address in any letter case all lead to the
  // default service. Spaces are trimmed first, so an entry made of blanks counts as empty.
  const bool defaut = !confirme || url.empty() || minuscules(url) == minuscules(c.url_defaut());
  if (!defaut && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    // Only a web address may become the service's base address.
    attention(texte_maj("adresse_web_invalide") + " : " + url);
    // Leaves before any assignment, so a refused entry keeps the previous address and the saved
    // option.
    return;
  }
  if (defaut) {
    e.url_base = c.url_defaut();
    e.url_defaut = true;
  } else {
    e.url_base = url;
    e.url_defaut = false;
    // Only a special address is saved. Going back to the default service leaves the stored one
    // alone, so the dialog can propose it again.
    fixer_option_texte("url_valdore_service_spe", url);
    enregistrer_options();
  }
  afficher_serveur();
}

// The window is constructed at the first call and the same object is returned afterwards. The
// services are obtained first, as the argument of its constructor.
TFicheHTTP& fenetre_http_programme() {
  static TFicheHTTP f(services_publication_web());
  return f;
}

// Registers callbacks that capture nothing and fetch the window when they run, so start-up does
// not build it; the first callback used does.
void installer_fenetre_http() {
  ServicesPublicationWeb& s = services_publication_web();
  s.montrer_fenetre = [] { fenetre_http_programme().montrer_fiche_http(); };
  s.fermer_fenetre = [] { fenetre_http_programme().oublier_competition(); };
  // Appends both batches in the order received, sets the limit of 50 lines on each log, then
  // refreshes the waiting counts, since sending may have changed the queues.
  s.memos = [](std::vector<std::string>& fichiers, std::vector<std::string>& brivo) {
    TFicheHTTP& f = fenetre_http_programme();
    for (const std::string& l : fichiers) f.MemoFichiersWeb.ajouter(l);
    for (const std::string& l : brivo) f.MemoBrivo.ajouter(l);
    f.MemoFichiersWeb.fixer_max_lignes(50);
    f.MemoBrivo.fixer_max_lignes(50);
    f.maj_compteurs();
  };
  // The window follows the connection from the start; it is made at the connection's first
  // change (or its first use), not before the first screen.
  if (!s.connexion().rafraichir)
    s.connexion().rafraichir = [] { fenetre_http_programme().maj_boutons(); };
}

}  // namespace valdore
