// The controls of a table window: the buttons, pop-up menus and status bar laid around the
// grid of a TFicheEntites, and the table's hooks on them by command name (check marks,
// enabling, showing, the status bar's counts). The window library makes them
// (entities/windows/table_window.h: creer_fiche_table, equiper_fiche_table), applies which of
// them show and binds them to the table's actions.
#pragma once

#include "entities/entity_table.h"
#include "entities/windows/table_view.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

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
  // What the table's counts do (the window's maker sends them to the main window's labels
  // too); empty, they go to the status bar alone.
  std::function<void(const std::string& premier, const std::string& second)> sur_etat;

  // The table's hooks, on the buttons, panels and menu items of that name.
  void cocher(const std::string& nom, bool coche) override;
  void activer(const std::string& nom, bool actif) override;
  void montrer(const std::string& nom, bool visible) override;
  bool visible(const std::string& nom) const override;
  void etat(const std::string& premier, const std::string& second) override;
};

// The items of every pop-up menu of a table window, by menu: the item's name and its
// caption key ("..." follows the text when the key ends with "...").
struct ElementCommande {
  const char* nom;
  const char* cle;
};
const std::vector<std::pair<const char*, std::vector<ElementCommande>>>& menus_prevus();

// The controls of a table window made by creer_fiche_table, or nullptr.
CommandesTable* commandes_de(TFicheEntites& t);

}  // namespace valdore
