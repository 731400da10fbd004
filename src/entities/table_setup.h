// The model side of the table windows: which commands a table shows (a pure function of the
// class's attributes and the station's role, that the window only applies to its controls),
// the column attributes, the class's grammatical gender and the table's caption, the context
// list of federation entities and the completion of the nations from it, the printed list of a
// table, the reload after a reception on an auxiliary station, and the seam through which the
// window library equips and shows a table (installer_vues_tables). Without that seam a table
// is prepared as a container alone: its columns, caption, reserve and context, no controls.
#pragma once

#include "entities/entity_table.h"

#include <functional>
#include <map>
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

// How the context description file of a class is read: the entities of the file for the
// class, by the column description. The import work's column-file reader reads them unless
// another is installed (tests install one).
using LecteurFichierContexte =
    std::function<Alo*(const std::string& fichier, Symbole* classe, Alo* info_champs)>;
void installer_lecteur_fichier_contexte(LecteurFichierContexte lecteur);
// The resource folders searched for context files (second, then first).
void fixer_dossiers_ressources(const std::string& premier, const std::string& second);
// The first (0) or second (1) of them.
const std::string& dossier_ressources_table(int i);

// ---------------------------------------------------------------------------------------
// Preparing and showing

// Whether the class docks into a page of the main window.
bool classe_attachable(Symbole* classe);
// Completes the column attributes of every field of the class that lacks them: taillecar
// 10, taille max(30, 8 x taillecar), taille_doc 3 x taille / 2.
void completer_attributs_colonnes(Symbole* classe);
// The class's gender and the window caption.
void majgenre(TFicheEntites& t);
// The context list from the class's context description file.
void charger_fichier_des_du_contexte(TFicheEntites& t);
Alo* description_contexte_de(Symbole* classe);
// Completes the nations' continent and extended name from the context, once per run.
void completer_nations();
void raz_completer_nations();
// The printed list of a table: the document of the model (the list model when nil).
void preparer_document_table(TFicheEntites& t, Alo* modele);
// The model becomes the table's document when it is a slide show or the list dialog accepts it.
void document_si_diaporama(TFicheEntites& t, Alo* modele);

// The default placement of the fencers of a team event when the competition has none:
// the right-hander on the right (nothing in an individual event or on a display station).
void placement_par_defaut();

// What the window library does for the tables (each may be empty): equips a table with its
// window's controls (and prepares it: preparer_fiche_table), shows the table of a class
// (modal or not), gives the main window's bounds and the fencers' label of its tab.
struct VuesTables {
  std::function<void(TFicheEntites& t, int haut, int gauche)> equiper;
  std::function<void(Symbole* classe, bool modal)> afficher;
  std::function<void(int& gauche, int& haut, int& largeur, int& hauteur)> limites;
  std::function<void(const std::string& libelle)> libelle_tireurs;
};
void installer_vues_tables(VuesTables vues);
const VuesTables& vues_tables();

// The container's preparation: the column attributes, the presence default, the position, the
// column widths and headers from the data dictionary, the gender and caption, the size, an empty
// reserve and (not on a display station) the context list.
void preparer_fiche_table(TFicheEntites& t, int haut, int gauche);
// The table equipped by the installed window library, or prepared alone without one.
void equiper_table(TFicheEntites& t, int haut, int gauche);
// A new table of the class at that place, equipped (equiper_table).
TFicheEntites* creer_table(Symbole* classe, int haut, int gauche);
// The table of the class shown by the window library (nothing without one).
void montrer_table(Symbole* classe, bool modal);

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
