// The table windows of a competition as the user sees them: the buttons, pop-up menus and
// status bar added around the grid of a TFicheEntites, which of them the class and the
// station's role allow, their captions, the column widths and headers from the data
// dictionary, the docking of a table into its page of the main window or its showing as a
// separate window, the class's grammatical gender and the window caption, the context list
// of federation entities and the completion of the nations from it.
//
// Which commands a table shows is a pure function of the class's attributes and the
// station's role (visibilite_commandes); the window only applies it to its controls.
#pragma once

#include "entities/entity_table.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace valdore {

// ---------------------------------------------------------------------------------------
// Which commands show

// The station's role, as the visibility of the commands reads it.
struct RoleStation {
  bool diapo = false;       // a display station
  bool auxiliaire = false;  // an auxiliary station
  bool envoi_aux = false;   // opened to send data to another station
  bool multi = false;       // multi-competition mode
  // The role of this run.
  static RoleStation courant();
};

// What the visibility reads of the class and the competition.
struct ClassePourCommandes {
  std::string classe;             // the class name (tireur, equipe, club, fichier_web ...)
  bool par_equipes = false;       // the competition is a team event
  bool affiche_presence = false;  // the class displays the field presence
  bool avec_description = false;
  bool modeles_possibles = false;
  bool champs_export = false;
  bool champs_import = false;
  bool de_base = false;  // a base table
  bool sans_navigation = false;
  bool avec_saisie_suppression = false;
  bool sans_traitement = false;
  // Of the installed class and the open competition.
  static ClassePourCommandes de(Symbole* classe);
};

// The visibility of every command of a table window, by control or menu-item name.
std::map<std::string, bool> visibilite_commandes(const ClassePourCommandes& c,
                                                 const RoleStation& r);
// Entry allowed: not a display station, not sending to another station, and on an auxiliary
// station only for fencers, referees and assistants.
bool saisie_permise(const std::string& classe, const RoleStation& r);
// Management allowed: neither an auxiliary nor a display station.
bool gestion_permise(const RoleStation& r);

// ---------------------------------------------------------------------------------------
// The controls around the grid

class CommandesTable : public TFicheEntites::Extension {
 public:
  explicit CommandesTable(TFicheEntites& t);
  ~CommandesTable() override;

  TFicheEntites& table;
  Panneau PanelEntiteSTD{"PanelEntiteSTD"};
  Bouton BtnReserve{"BtnReserve"}, BtnFichier{"BtnFichier"}, BtnEdition{"BtnEdition"},
      BtnSaisir{"BtnSaisir"}, BtnModif{"BtnModif"}, BtnSuppr{"BtnSuppr"}, btnpresent{"btnpresent"},
      btnabsent{"btnabsent"}, BtnPointage{"BtnPointage"}, BtnOrdreAlpha{"BtnOrdreAlpha"},
      BtnOrdreStruct{"BtnOrdreStruct"}, BtnOrdreNum{"BtnOrdreNum"}, BtnOrdre{"BtnOrdre"},
      BtnDocument{"BtnDocument"}, BtnEquipe{"BtnEquipe"}, BtnPasswd{"BtnPasswd"},
      BtnListeTableaux{"BtnListeTableaux"}, chgtFormuTab{"chgtFormuTab"};
  Panneau PanelEntiteHaut{"PanelEntiteHaut"};
  Bouton BtnRattacher{"BtnRattacher"}, BtnDetacher{"BtnDetacher"}, BtnActualiser{"BtnActualiser"},
      BtnAide{"BtnAide"}, BtnFermer{"BtnFermer"};
  Panneau PanelBtnEntites{"PanelBtnEntites"};
  Panneau PanelArbitresCentralises{"PanelArbitresCentralises"};
  Panneau PanelArbitreQuestion{"PanelArbitreQuestion"};
  Panneau PanelBtnSpecialEntites{"PanelBtnSpecialEntites"};
  Etiquette Label1_entites{"Label1_entites"}, Label2_entites{"Label2_entites"};
  // The status bar: two panels.
  Panneau StatusBarEntite{"StatusBarEntite"};
  Etiquette StatusPanel0{"StatusPanel0"}, StatusPanel1{"StatusPanel1"};

  Menu PopupMenuFichier{"PopupMenuFichier"}, PopupMenuEdition{"PopupMenuEdition"},
      PopupMenuReserve{"PopupMenuReserve"}, PopupMenuEquipe{"PopupMenuEquipe"},
      PopupMenuOrdre{"PopupMenuOrdre"}, PopupMenuPointage{"PopupMenuPointage"},
      PopupMenuDocument{"PopupMenuDocument"}, PopupMenuPasswd{"PopupMenuPasswd"};

  // The piste window's own controls (the piste table only, made by the pistes' windows).
  std::unique_ptr<TFicheEntites::Extension> pistes;

  // The menu item of that name in any pop-up menu, or nullptr.
  ElementMenu* element(const std::string& nom) const;
  // The button or panel of that name, or nullptr.
  Controle* controle(const std::string& nom) const;
  // Applies a visibility table to the controls and items it names; the visible buttons of
  // the button panel are stacked again.
  void appliquer_visibilite(const std::map<std::string, bool>& v);
  void ranger_boutons();
  // The status bar's two texts.
  void fixer_etat(const std::string& premier, const std::string& second);
};

// The controls of a table window made by creer_fiche_table, or nullptr.
CommandesTable* commandes_de(TFicheEntites& t);

// ---------------------------------------------------------------------------------------
// The main window's side

// What the table windows need of the main window (installed by the shell; each may be
// empty): the page panel of a dockable class, the showing of its tab (selected or not), the
// two status labels, the main window's size and the window menu's captions.
struct PagesPrincipales {
  std::function<Panneau*(Symbole* classe)> page;
  std::function<void(Symbole* classe, bool selectionner)> montrer_onglet;
  // The class's tab hidden, the home page shown (a docked table closed by its button).
  std::function<void(Symbole* classe)> cacher_onglet;
  std::function<void(const std::string& premier, const std::string& second)> etiquettes_etat;
  std::function<void(int& gauche, int& haut, int& largeur, int& hauteur)> limites;
  std::function<void(const std::string& libelle)> libelle_tireurs;
};
PagesPrincipales& pages_principales();

// How the context description file of a class is read (the column-file reader installs it):
// the entities of the file for the class, by the column description.
using LecteurFichierContexte =
    std::function<Alo*(const std::string& fichier, Symbole* classe, Alo* info_champs)>;
void installer_lecteur_fichier_contexte(LecteurFichierContexte lecteur);
// The resource folders searched for context files (second, then first).
void fixer_dossiers_ressources(const std::string& premier, const std::string& second);
// The first (0) or second (1) of them.
const std::string& dossier_ressources_table(int i);

// ---------------------------------------------------------------------------------------
// Creating and showing

// Whether the class docks into a page of the main window.
bool classe_attachable(Symbole* classe);
// Completes the column attributes of every field of the class that lacks them: taillecar
// 10, taille max(30, 8 x taillecar), taille_doc 3 x taille / 2.
void completer_attributs_colonnes(Symbole* classe);
// A new table window of the class at that place, with its controls, captions, columns,
// entry form maker and context list.
TFicheEntites* creer_fiche_table(Symbole* classe, int haut, int gauche);
// The same for a window already made for its class (nothing when it has its controls).
void equiper_fiche_table(TFicheEntites& t, int haut, int gauche);
// The captions of the window's controls from the language texts.
void traduire_commandes(CommandesTable& c);
// The class's gender and the window caption.
void majgenre(TFicheEntites& t);
// The context list from the class's context description file.
void charger_fichier_des_du_contexte(TFicheEntites& t);
Alo* description_contexte_de(Symbole* classe);
// Completes the nations' continent and extended name from the context, once per run.
void completer_nations();
void raz_completer_nations();
void panneaux_arbitres(TFicheEntites& t);
// The printed list of a table: the list-model dialog, then the document of the model.
void DocumentADefinirClick(TFicheEntites& t);
void preparer_document_table(TFicheEntites& t, Alo* modele);
// The document menu's models of type list: the items rebuilt from the model files, a model
// item, a model file picked by the user; each model that is a slide show or that the list
// dialog accepts becomes the table's document.
void DocAModeleClick(TFicheEntites& t);
void ListeClick(TFicheEntites& t, ElementMenu& item);
void MenuSelonCeModeleClick(TFicheEntites& t);
void document_si_diaporama(TFicheEntites& t, Alo* modele);

// The default placement of the fencers of a team event when the competition has none:
// the right-hander on the right (nothing in an individual event or on a display station).
void placement_par_defaut();

void afficher_table(Symbole* classe);
void afficher_table_modale(Symbole* classe);
void afficher_table_gen(Symbole* classe, bool modal);
void afficher_table_rattachee(Symbole* classe);
void DetacherRattacher(TFicheEntites& t);
// Whether the content panel of the window is in its page of the main window.
bool contenu_dans_page(TFicheEntites& t);

// ---------------------------------------------------------------------------------------
// The video referee of a bout (for the referee windows)

// The referee at the index of the bout's referee list: when there is one, its arbitreVideo
// is cleared and its arbitre set (index 0) or cleared (another index), and it is the
// answer. When there is none: nil for an index above 0 whose previous element is missing
// too; otherwise the first candidate, its arbitreVideo set and its arbitre cleared (nil
// when there is no candidate).
Alo* arbitre_video_de(Alo* arbitres, Alo* candidats, int index);

// ---------------------------------------------------------------------------------------
// The reload after a reception on an auxiliary station

// The table's rows read again from its file in the folder, keeping the entity objects that
// pools and tables hold: the loader's mark (justecharge) cleared on every row, the file
// loaded over the rows with the mark on (a row of the same key takes the file's values of
// the class's displayed fields, a new key gets a row), keys replaced by objects, every row whose
// entity was not in the file removed, the rows shown again, sorted and counted, the row that was
// current selected again and the marks cleared. False when the file is missing or cut midway: the
// rows are then all kept (those read so far updated) and the caller tries again later.
bool recharger_lignes_reception(TFicheEntites& t, const std::string& dossier);

}  // namespace valdore
