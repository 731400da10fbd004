/*
 * Lays out the controls that turn the entity table's window into the piste window, and turns
 * clicks into command words. The constructor wires the buttons and menu items so that their
 * component name goes to commande_piste, which passes it to the referee services; the answers come
 * back through the VueTablePistes methods further down. The component name is therefore a contract
 * shared by the item tables, the menus and the subsystem. preparer_fenetre_table_pistes is the
 * entry point: it makes the extension once, sets the captions and starts the timer last. Captions
 * come from traduire_commandes_piste, which needs the menus to be filled already.
 */
#include "referees_pistes/windows/piste_table_window.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/options.h"
#include "entities/field_tools.h"
#include "entities/windows/table_controls.h"
#include "platform/screen.h"
#include "referees_pistes/piste_status.h"
#include "services/network_services.h"
#include "services/referee_services.h"

#include <algorithm>
#include <cctype>

namespace valdore {

namespace {
// A command of the piste window: the referees and pistes subsystem's, or the word that it is
// still to come.
void commande_piste(const std::string& nom) {
  // Availability is asked at the moment of the click and not when the handlers are wired, so a
  // subsystem that becomes available later is reached without wiring anything again.
  if (services_arbitres().disponible())
    services_arbitres().commande_piste(nom);
  else
    information(texte("partie_pas_encore_disponible"));
}
}  // namespace

namespace {

// The items of the piste menu and the key of each caption (empty: set apart).
struct ElementPiste {
  // Component name, provisional caption and command word in one: renaming an item also changes
  // what the subsystem receives.
  const char* nom;
  // Key for texte_maj. With an empty key the caption has to be set by hand, otherwise the menu
  // goes on showing the component name.
  const char* cle;
};
// An entry added here gets its menu item and its click handler from the constructor's loops.
// "ArreterSimuAppareils" is also the name of a button of the protocol panel, so that item and that
// button send the same command.
const ElementPiste elements_piste[] = {
    {"CacherToutes2", "CacherToutesPistes"},
    {"nomspistes1", "noms_pistes"},
    {"ajouterune", "ajout_une_piste"},
    {"ajouterIP_marciano", ""},
    {"ajouterIP_allstar", ""},
    {"ajouterIP_favero", ""},
    {"Modeenvoi1", "mode_envoi"},
    {"MenuCharger", "charger_pistes"},
    {"MenuEnregCopie", "save_copy_pistes"},
    {"LancerLesPistes", "lancerLesPistes"},
    {"Nextmatchautodefaut1", "Matchsuivantauto_defaut"},
    {"MenuHello", ""},
    {"ArretEnAnnulant1", "ArretEnAnnulant"},
    {"ArretlaisseEncours1", "ArretlaisseEncours"},
    {"ArretEnTerminant1", "ArretEnTerminant"},
    {"Arretmatchparabandon1", "ArretParAbandon"},
    {"Matchsuivant1", "MatchSuivant"},
    {"Matchprcdent1", "MatchPrecedent"},
    {"PasserAutreMatchAutrePouTab", "autreMatch"},
    {"lancerSimuToutes", "lance_simu_pistes"},
    {"ArreterSimulation1", "stop_simu"},
    {"ArreterSimuAppareils", "stop_simu"},
    {"WarningPiste1", ""},
    {"LogCyrano1", ""},
    {"TraceCyrano1", ""},
    {"LogHello1", ""},
    {"RemplacantManuel1", ""},
    {"SupprimerDoublons1", ""},
    {"CyrillictoLatin1", ""},
    {"AvecClubsSurLumora1", ""},
    {"ChecksumLumora1", ""},
    {"LogLumora1", ""},
    {"TraceLumora1", ""},
    {"MettreMarquedanslog1", ""},
    {"esterconflitsdenoIPetdepistes1", ""},
    {"Tailledesnomscourts2", ""},
};

// The menu of the selected piste.
const ElementPiste elements_cette_piste[] = {
    {"MenuHello2", ""},
    {"ArretEnAnnulant2", "ArretEnAnnulant"},
    {"ArretlaisseEncours2", "ArretlaisseEncours"},
    {"ArretEnTerminant2", "ArretEnTerminant"},
    {"Arretmatchparabandon2", "ArretParAbandon"},
    {"Matchsuivant2", "MatchSuivant"},
    {"PasserAutreMatch2", "autreMatch"},
    {"Matchprcdent2", "MatchPrecedent"},
};

}  // namespace

// Places the controls, fills the menu, then wires the handlers; the status panel follows, and the
// window is attached as the pistes' view at the very end, when there is a complete set of controls
// to draw on. The timer gets its handler here but is not started.
CommandesPiste::CommandesPiste(TFicheEntites& t) : table(t) {
  PanelConsolePiste.fixer_alignement(Alignement::bas);
  PanelConsolePiste.fixer_hauteur(120);
  ConsolePiste.fixer_alignement(Alignement::client);
  PanelConsolePiste.ajouter(ConsolePiste);
  SplitterPiste.fixer_alignement(Alignement::bas);
  SplitterPiste.fixer_hauteur(4);
  PanelProtocole.fixer_alignement(Alignement::haut);
  PanelProtocole.fixer_hauteur(26);
  PanelBtnPistes.fixer_alignement(Alignement::haut);
  PanelBtnPistes.fixer_hauteur(88);
  // Three rows: the piste buttons; when results go to the main computer and the identifier
  // to use, with the choice of all or selected pistes beside them; the bout counts.
  int x = 4;
  // Seven buttons at a step of 100 pixels: the first at x = 4, the last at 604, ending at 700.
  for (Bouton* b : {&BtnAjouterPiste, &BtnVoir, &BtnCon, &BtnDecon, &BtnLancerPistesSelect,
                    &Check1par_s, &BtnMenuPistes}) {
    b->fixer_limites(x, 4, 96, 24);
    PanelBtnPistes.ajouter(*b);
    x += 100;
  }
  // The send label's place is provisional: traduire_commandes_piste moves it against this list
  // once its text, and so its width, is known.
  ComboQuandEnvoyer.fixer_limites(170, 32, 230, 23);
  LabelEnvoyer.fixer_position(4, 36);
  LabelID.fixer_position(410, 36);
  ComboID.fixer_limites(530, 32, 100, 23);
  RadioGroupTous.fixer_limites(640, 30, 150, 54);
  ranger_compteurs();
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelFini, &LabelRecus, &LabelSansAR, &LabelModeEnvoi, &LabelEnvoyer,
           &ComboQuandEnvoyer, &LabelID, &ComboID, &RadioGroupTous})
    PanelBtnPistes.ajouter(*c);
  // The name is given twice, as identifier and as caption, until the language texts are set.
  for (const ElementPiste& e : elements_piste) PopupMenuPistes.ajouter(e.nom, e.nom);
  for (Controle* p : std::initializer_list<Controle*>{&PanelBtnPistes, &PanelProtocole,
                                                      &PanelConsolePiste, &SplitterPiste})
    vue_table(t).PanelToutEntites.ajouter(*p);
  vue_table(t).ajouter_menu_popup(PopupMenuPistes);
  // BtnMenuPistes is left out because it opens a menu instead of sending its own name. The name is
  // copied into the handler, since the local string ends with its turn of the loop.
  for (Bouton* b :
       {&BtnAjouterPiste, &BtnVoir, &BtnCon, &BtnDecon, &BtnLancerPistesSelect, &Check1par_s}) {
    const std::string nom = b->nom();
    b->sur_clic = [nom] { commande_piste(nom); };
  }
  // The pistes' menu under the mouse that pressed its button.
  BtnMenuPistes.sur_clic = [this] {
    // Sent before the menu is shown, so that the subsystem can check, hide or show items first.
    // The command word is "PopupMenu1", although the menu itself is called PopupMenuPistes.
    commande_piste("PopupMenu1");
    // The caption carries the current value, so it is rebuilt at each opening: with an option of 3
    // it ends in ": 3".
    element("Tailledesnomscourts2")
        ->fixer_legende(texte("TailleNomsCourts") + ": " +
                        std::to_string(taille_noms_courts_option()));
    PopupMenuPistes.montrer_a_la_souris(table.gauche() + BtnMenuPistes.droite(),
                                        table.haut() + BtnMenuPistes.haut());
  };
  // This gives a handler to the short-name size item too, which is replaced just below; the
  // replacement has to stay after this loop.
  for (const auto& e : PopupMenuPistes.elements()) {
    const std::string nom = e->nom();
    e->sur_clic = [nom] { commande_piste(nom); };
  }
  TimerEntites.sur_minuterie = [] { services_arbitres().tic_pistes(); };
  // The short-name size is the entity tables' own command.
  element("Tailledesnomscourts2")->sur_clic = [this] { Tailledesnomscourts1Click(table); };
  construire_panneau_piste();
  attacher_vue_table_pistes(table, this);
}

// Called once, by the constructor, before the view is attached. Besides the status panel it fills
// the protocol panel and wires the console and the table's own grid.
void CommandesPiste::construire_panneau_piste() {
  PanelCyrano.fixer_limites(4, 2, 220, 22);
  PanelProtocole.ajouter(PanelCyrano);
  PanelCyrano.sur_clic = [] { commande_piste("PanelCyrano"); };
  LabelErrCyrano.fixer_position(232, 6);
  BtnClearErrorCyr.fixer_limites(320, 2, 22, 22);
  ButtonRAZ.fixer_limites(350, 2, 50, 22);
  BtnClearSansAR.fixer_limites(404, 2, 60, 22);
  // The console's buttons: empty it, turn it white, and the chat beside them.
  BtnViderConsole.fixer_limites(468, 2, 80, 22);
  SpeedBtnBlanc.fixer_limites(552, 2, 60, 22);
  BtnChat.fixer_limites(616, 2, 50, 22);
  ArreterSimuAppareils.fixer_limites(670, 2, 126, 22);
  // Stays hidden until montrer_arret_simulation asks for it; the button that clears the errors
  // likewise waits for a count above zero.
  ArreterSimuAppareils.fixer_visible(false);
  BtnClearErrorCyr.fixer_visible(false);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelErrCyrano, &BtnClearErrorCyr, &ButtonRAZ, &BtnClearSansAR, &BtnViderConsole,
           &SpeedBtnBlanc, &BtnChat, &ArreterSimuAppareils})
    PanelProtocole.ajouter(*c);
  BtnChat.sur_clic = [] { services_reseau().ouvrir_chat(); };
  // The status panel above the console: the piste's labels at the left, its buttons at the
  // right end.
  PanelUnePiste.fixer_alignement(Alignement::bas);
  // The same height as the button panel inside it, 62, so that the two coloured areas end
  // together.
  PanelUnePiste.fixer_hauteur(62);
  PanelUnePiste.fixer_visible(false);
  LabNomPiste.fixer_position(6, 4);
  LabelNomPoulTab.fixer_position(120, 4);
  LabelTireurs.fixer_position(6, 22);
  LabelErreur.fixer_position(6, 40);
  // Only the heights 4 and 40 last: afficher_panneau_piste recomputes the horizontal place of
  // these two labels from the width of their text.
  LabelDureeInactif.fixer_position(420, 4);
  LabelEtatPiste.fixer_position(420, 40);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabNomPiste, &LabelNomPoulTab, &LabelTireurs, &LabelErreur,
                                        &LabelDureeInactif, &LabelEtatPiste, &PanelUnePisteBtn})
    PanelUnePiste.ajouter(*c);
  // Starts at the left edge; afficher_panneau_piste moves it to the right end when the panel is
  // shown.
  PanelUnePisteBtn.fixer_limites(0, 0, 150, 62);
  int x = 4;
  // At a step of 35 the four arrows stand at 4, 39, 74 and 109 and end at 141, where the menu
  // button below them ends too (4 + 137).
  for (Bouton* b : {&BtnLeftTo, &BtnLeft, &BtnRight, &BtnRightTo}) {
    b->fixer_limites(x, 4, 32, 24);
    PanelUnePisteBtn.ajouter(*b);
    const std::string nom = b->nom();
    b->sur_clic = [nom] { commande_piste(nom); };
    x += 35;
  }
  BtnMenuCettePiste.fixer_limites(4, 32, 137, 24);
  PanelUnePisteBtn.ajouter(BtnMenuCettePiste);
  vue_table(table).PanelToutEntites.ajouter(PanelUnePiste);
  // None of these names is in the other menu's table, so the command word alone tells which menu
  // was used, and est_element_cette_piste can decide by looking the name up.
  for (const ElementPiste& e : elements_cette_piste) PopupMenu2.ajouter(e.nom, e.nom);
  for (const auto& e : PopupMenu2.elements()) {
    const std::string nom = e->nom();
    e->sur_clic = [nom] { commande_piste(nom); };
  }
  vue_table(table).ajouter_menu_popup(PopupMenu2);
  // The menu of the selected piste beside its button, its items enabled as the piste allows.
  BtnMenuCettePiste.sur_clic = [this] {
    commande_piste("PopupMenu2");
    PopupMenu2.montrer_a_la_souris(table.gauche() + BtnMenuCettePiste.droite(),
                                   table.haut() + BtnMenuCettePiste.haut());
  };
  // BtnChat is not in this list because its handler, set above, goes to the network services.
  for (Bouton* b : {&BtnClearErrorCyr, &ButtonRAZ, &BtnClearSansAR, &BtnViderConsole,
                    &SpeedBtnBlanc, &ArreterSimuAppareils}) {
    const std::string nom = b->nom();
    b->sur_clic = [nom] { commande_piste(nom); };
  }
  ConsolePiste.fixer_lecture_seule(true);
  ConsolePiste.sur_clic = [] { commande_piste("SpeedBtnBlanc"); };
  ComboID.sur_changement = [] { commande_piste("ComboID"); };
  // A click or a move of the selection in the grid shows the piste of the row reached.
  vue_table(table).StringGrid1.sur_clic = [] { commande_piste("StringGrid1MouseUp"); };
  // The grid's selection is moved before the command goes out, so that a subsystem reading the
  // selected row finds the new one and not the row being left.
  vue_table(table).StringGrid1.sur_selection = [this](int col, int ligne) {
    vue_table(table).StringGrid1.selectionner(col, ligne);
    commande_piste("StringGrid1KeyUp");
    return true;
  };
}

// The view is detached first, so that the subsystem no longer holds a pointer to a window that is
// going away; then the timer is stopped before its members are destroyed.
CommandesPiste::~CommandesPiste() {
  attacher_vue_table_pistes(table, nullptr);
  TimerEntites.arreter();
}

// Recomputes the right-hand side at each call from the panel's present width, so the buttons
// follow a change of the window's size. With a panel 780 wide the buttons start at 630, and a
// label 100 wide is placed at 515. The panel is made visible last, once its content is in place.
void CommandesPiste::afficher_panneau_piste(const EtatPanneauPiste& p) {
  PanelUnePisteBtn.fixer_position(PanelUnePiste.largeur() - PanelUnePisteBtn.largeur(), 0);
  LabNomPiste.fixer_legende(p.nom_piste);
  LabelNomPoulTab.fixer_legende(p.poul_tab);
  LabelTireurs.fixer_legende(p.tireurs);
  LabelErreur.fixer_legende(p.erreur);
  PanelUnePiste.fixer_couleur(p.couleur);
  PanelUnePisteBtn.fixer_couleur(p.couleur);
  // The inactivity and the apparatus state end 15 pixels left of the buttons.
  const int droite = PanelUnePisteBtn.gauche() - 15;
  // The caption goes in before the width is read, because the label is aligned by its right end
  // and its width depends on the text. An empty text hides the label.
  LabelDureeInactif.fixer_legende(p.inactivite);
  LabelDureeInactif.fixer_visible(!p.inactivite.empty());
  LabelDureeInactif.fixer_position(droite - LabelDureeInactif.largeur(), LabelDureeInactif.haut());
  LabelEtatPiste.fixer_legende(p.etat_appareil);
  LabelEtatPiste.fixer_visible(!p.etat_appareil.empty());
  LabelEtatPiste.fixer_position(droite - LabelEtatPiste.largeur(), LabelEtatPiste.haut());
  PanelUnePiste.fixer_visible(true);
}

// The limit of 100 lines is set before the new lines are added, so it already holds for the batch
// being written.
void CommandesPiste::ecrire_console(const std::vector<LigneConsolePiste>& lignes) {
  ConsolePiste.fixer_max_lignes(100);
  for (const LigneConsolePiste& l : lignes) ConsolePiste.ajouter(l.texte, l.couleur);
}

// A count of 3 gives "ERRORS: 3" with the clearing button beside it; zero empties the text and
// hides the button.
void CommandesPiste::afficher_erreurs_cyrano(int n) {
  LabelErrCyrano.fixer_legende(n != 0 ? "ERRORS: " + std::to_string(n) : "");
  BtnClearErrorCyr.fixer_visible(n > 0);
}

void CommandesPiste::afficher_protocole(const std::string& legende, Couleur couleur) {
  PanelCyrano.fixer_legende(legende);
  PanelCyrano.fixer_couleur(couleur);
}

// Reading the choice also uses it up: index 0 means all pistes, and the group goes back to index
// 1, the selection. A second call in a row therefore returns false unless the user has chosen all
// again.
bool CommandesPiste::prendre_choix_tous() {
  const bool tous = RadioGroupTous.indice() == 0;
  RadioGroupTous.fixer_indice(1);
  return tous;
}

// Looks in the menu of all the pistes only; a name that is not there is ignored. montrer_element
// works the same way.
void CommandesPiste::cocher_element(const std::string& nom, bool coche) {
  if (ElementMenu* e = element(nom)) e->fixer_coche(coche);
}

void CommandesPiste::montrer_element(const std::string& nom, bool visible) {
  if (ElementMenu* e = element(nom)) e->fixer_visible(visible);
}

// The counterpart for the selected piste's menu. A name of the other menu has no effect here.
void CommandesPiste::activer_element_cette_piste(const std::string& nom, bool actif) {
  if (ElementMenu* e = PopupMenu2.trouver(nom)) e->fixer_actif(actif);
}

void CommandesPiste::afficher_compteurs_envoi(bool visibles, const std::string& termines,
                                              const std::string& sans_accuse,
                                              bool effacer_visible) {
  for (Controle* c : std::initializer_list<Controle*>{&LabelFini, &LabelSansAR, &ButtonRAZ})
    c->fixer_visible(visibles);
  // Needs both conditions: the counters are shown and there is something to clear according to the
  // caller.
  BtnClearSansAR.fixer_visible(visibles && effacer_visible);
  // When the counters are hidden their last captions are left as they are, and the row is not laid
  // out again.
  if (!visibles) return;
  LabelFini.fixer_legende(termines);
  LabelSansAR.fixer_legende(sans_accuse);
  ranger_compteurs();
}

// A new text changes the label's width, so the row is laid out again; afficher_recus does it for
// the same reason.
void CommandesPiste::afficher_mode_envoi(const std::string& legende) {
  LabelModeEnvoi.fixer_legende(legende);
  ranger_compteurs();
}

void CommandesPiste::afficher_recus(const std::string& legende) {
  LabelRecus.fixer_legende(legende);
  ranger_compteurs();
}

// The labels of the counters' row one after the other, each right of the text shown before
// it, so that the four fit beside the choice of all or selected pistes.
void CommandesPiste::ranger_compteurs() {
  int x = 4;
  for (Etiquette* label : {&LabelFini, &LabelRecus, &LabelSansAR, &LabelModeEnvoi}) {
    label->fixer_position(x, 64);
    // A hidden or empty label takes no room, and the next one gets its place. If the first is 80
    // wide, the second starts at 4 + 80 + 10 = 94.
    if (label->visible() && !label->legende().empty()) x += label->largeur() + 10;
  }
}

// The menus must be filled beforehand, as the items are used without a test for nullptr. More than
// captions is set: the lists are filled again with their first entry chosen, the radio group
// returns to the selection, and the counts of received and unacknowledged results are blanked.
void traduire_commandes_piste(CommandesPiste& p) {
  for (const ElementPiste& e : elements_piste)
    if (*e.cle) p.element(e.nom)->fixer_legende(texte_maj(e.cle));
  const std::string ip = texte_maj("ajout_pistes_ip");
  p.element("ajouterIP_marciano")->fixer_legende(ip + " Marciano");
  p.element("ajouterIP_allstar")->fixer_legende(ip + " Allstar");
  p.element("ajouterIP_favero")->fixer_legende(ip + " Favero");
  p.element("MenuHello")->fixer_legende(texte_maj("envoyer") + " HELLO");
  p.element("WarningPiste1")->fixer_legende("Show Cyrano warnings");
  p.element("LogCyrano1")->fixer_legende("Debug: Log Cyrano messages");
  p.element("TraceCyrano1")->fixer_legende("Debug: Trace Cyrano messages");
  p.element("LogHello1")->fixer_legende("Debug: Log / Trace including HELLO");
  // Upper-cased byte by byte; the passage through unsigned char is needed because toupper is
  // undefined for negative values other than EOF.
  std::string manuel = texte("manuel");
  for (char& ch : manuel) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  p.element("RemplacantManuel1")->fixer_legende(texte_maj("rempla_equipe") + " : " + manuel);
  p.BtnAjouterPiste.fixer_legende(texte_maj("Ajouter"));
  p.BtnVoir.fixer_legende(texte_maj("voir"));
  p.BtnCon.fixer_legende(texte_maj("Connexion"));
  p.BtnDecon.fixer_legende(texte_maj("Deconnexion"));
  p.BtnLancerPistesSelect.fixer_legende(texte_maj("lancer"));
  p.Check1par_s.fixer_legende(texte_maj("lancer") + " 1/s");
  p.BtnMenuPistes.fixer_legende("Menu");
  for (const ElementPiste& e : elements_cette_piste)
    if (*e.cle) p.PopupMenu2.trouver(e.nom)->fixer_legende(texte_maj(e.cle));
  p.PopupMenu2.trouver("MenuHello2")->fixer_legende(texte_maj("envoyer") + " HELLO");
  p.element("SupprimerDoublons1")->fixer_legende("Delete duplicates in Cyrano messages");
  p.element("CyrillictoLatin1")->fixer_legende("Cyrillic to Latin in Cyrano");
  p.element("AvecClubsSurLumora1")
      ->fixer_legende(etat_langues().code_principal == "fra" ? "Afficher les clubs sur Lumora"
                                                             : "Display clubs on Lumora");
  p.element("ChecksumLumora1")->fixer_legende("Add checksum to Lumora messages");
  p.element("LogLumora1")->fixer_legende("Debug: Log Lumora messages");
  p.element("TraceLumora1")->fixer_legende("Debug: Trace Lumora messages");
  p.element("MettreMarquedanslog1")->fixer_legende("Debug: Add a text in the log file");
  p.element("esterconflitsdenoIPetdepistes1")->fixer_legende("Check IP conflicts");
  p.BtnLeftTo.fixer_legende("|<");
  p.BtnLeft.fixer_legende("<");
  p.BtnRight.fixer_legende(">");
  p.BtnRightTo.fixer_legende(">|");
  p.BtnMenuCettePiste.fixer_legende("Menu " + texte("piste"));
  p.BtnClearErrorCyr.fixer_legende("X");
  p.ButtonRAZ.fixer_legende("RAZ");
  p.BtnClearSansAR.fixer_legende("Clear");
  p.BtnViderConsole.fixer_legende(texte_maj("vider"));
  p.SpeedBtnBlanc.fixer_legende(texte_maj("blanc"));
  p.SpeedBtnBlanc.fixer_indice(texte("blanc"));
  p.BtnChat.fixer_legende("CHAT");
  p.ArreterSimuAppareils.fixer_legende(texte_maj("stop_simu"));
  // The order matters: identifiant_choisi returns the bare index, 0 for "cle" and 1 for "ID".
  p.ComboID.vider();
  p.ComboID.ajouter_element("cle");
  p.ComboID.ajouter_element("ID");
  p.ComboID.fixer_indice(0);
  p.LabelFini.fixer_legende(texte_maj("matches_termines"));
  p.LabelEnvoyer.fixer_legende(texte_maj("envoyer_principal"));
  // Right-aligned 20 pixels before the list: with the list at 170, a label 100 wide goes to x =
  // 50. The caption has to be set first.
  p.LabelEnvoyer.fixer_position(p.ComboQuandEnvoyer.gauche() - 20 - p.LabelEnvoyer.largeur(),
                                p.LabelEnvoyer.haut());
  p.LabelRecus.fixer_legende("");
  p.LabelSansAR.fixer_legende("");
  p.LabelID.fixer_legende(texte_maj("id_to_use"));
  p.ComboQuandEnvoyer.vider();
  // The two fixed texts are wrapped in std::string because a braced list in a range-for needs
  // elements of a single type.
  for (const std::string& t :
       {texte_maj("si_score_modifie"), texte_maj("si_situation_modifie"),
        std::string("On score modification and each 10s"),
        std::string("On score modification and each 5s"), texte_maj("toujours")})
    p.ComboQuandEnvoyer.ajouter_element(t);
  p.ComboQuandEnvoyer.fixer_indice(0);
  p.RadioGroupTous.vider();
  p.RadioGroupTous.ajouter_element(texte_maj("tous"));
  p.RadioGroupTous.ajouter_element(texte_maj("selection"));
  // The same resting position that prendre_choix_tous restores.
  p.RadioGroupTous.fixer_indice(1);
}

// Returns nullptr in three cases: the table has no commands, no extension has been made yet, or
// the extension is of another type.
CommandesPiste* commandes_piste(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  return c ? dynamic_cast<CommandesPiste*>(c->pistes.get()) : nullptr;
}

void preparer_fenetre_table_pistes(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  if (!c) return;
  // Made on the first call and owned by the table's commands. A later call keeps the same controls
  // and handlers and goes through the settings below again.
  if (!c->pistes) c->pistes = std::make_unique<CommandesPiste>(t);
  CommandesPiste& p = *commandes_piste(t);
  p.PanelConsolePiste.fixer_visible(true);
  p.ConsolePiste.fixer_visible(true);
  p.SplitterPiste.fixer_visible(true);
  t.fixer_position(2, 4);
  // A screen 1024 wide gives 800, one 768 wide gives 758. The height is left as the table has it.
  t.fixer_taille(std::min(800, taille_ecran().largeur - 10), vue_table(t).hauteur());
  c->Label1_entites.fixer_visible(false);
  c->Label2_entites.fixer_visible(false);
  // The version is chosen before the protocol is displayed. The captions set next do not touch
  // PanelCyrano, so what is displayed there stays.
  services_reseau().choisir_version_protocole("1.1");
  services_arbitres().afficher_protocole_cyrano();
  traduire_commandes_piste(p);
  // Started last, so that the first tick finds the window placed and captioned.
  p.TimerEntites.demarrer();
}

}  // namespace valdore
