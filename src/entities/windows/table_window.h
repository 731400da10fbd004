// The table windows of a competition as the user sees them: the controls made around the
// grid of a TFicheEntites (entities/windows/table_controls.h), which of them the class and the
// station's role allow (entities/table_setup.h), their captions and actions, the docking of a
// table into its page of the main window or its showing as a separate window, the document
// and order menus. installer_vues_tables_fenetres puts them behind the model's seam (start-up,
// through installer_fenetres_entites).
#pragma once

#include "entities/table_setup.h"
#include "entities/windows/table_controls.h"

#include <functional>
#include <string>

namespace valdore {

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

// ---------------------------------------------------------------------------------------
// Creating and showing

// A new table window of the class at that place, with its controls, captions, columns,
// entry form maker and context list.
TFicheEntites* creer_fiche_table(Symbole* classe, int haut, int gauche);
// The same for a window already made for its class (nothing when it has its controls).
void equiper_fiche_table(TFicheEntites& t, int haut, int gauche);
// The captions of the window's controls from the language texts.
void traduire_commandes(CommandesTable& c);
void panneaux_arbitres(TFicheEntites& t);
// The printed list of a table: the list-model dialog, then the document of the model.
void DocumentADefinirClick(TFicheEntites& t);
// The document menu's models of type list: the items rebuilt from the model files, a model
// item, a model file picked by the user; each model that is a slide show or that the list
// dialog accepts becomes the table's document.
void DocAModeleClick(TFicheEntites& t);
void ListeClick(TFicheEntites& t, ElementMenu& item);
void MenuSelonCeModeleClick(TFicheEntites& t);

void afficher_table(Symbole* classe);
void afficher_table_modale(Symbole* classe);
void afficher_table_gen(Symbole* classe, bool modal);
void afficher_table_rattachee(Symbole* classe);
void DetacherRattacher(TFicheEntites& t);
// Whether the content panel of the window is in its page of the main window.
bool contenu_dans_page(TFicheEntites& t);

// Builds the order menu of the window (every item, hidden at first).
void initialiser_menu_ordre(TFicheEntites& t);
// Sets the order menu's captions, visibility and check marks, and pops it up.
void BtnOrdreClick(TFicheEntites& t);

// Puts the table windows behind the model's seam (installer_vues_tables).
void installer_vues_tables_fenetres();

}  // namespace valdore
