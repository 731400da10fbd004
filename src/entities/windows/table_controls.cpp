/*
 * Builds the buttons, popup menus and status bar of an entity table, and lets callers drive them
 * by name. The constructor places the panels in the table view's PanelToutEntites, fills the menus
 * from a static list and registers them with the view. Later calls resolve a name through controle
 * for the panels' controls and element for menu items, and a name that matches nothing is ignored.
 * Button positions follow visibility only when ranger_boutons runs.
 */
#include "entities/windows/table_controls.h"

namespace valdore {

// ---------------------------------------------------------------------------------------
// The controls

const std::vector<std::pair<const char*, std::vector<ElementCommande>>>& menus_prevus() {
  // Built once, at the first call. Each menu name must be one that menu_nomme knows, because the
  // constructor uses the returned pointer directly. PopupMenuOrdre has no entry, so the
  // constructor adds no items to it.
  static const std::vector<std::pair<const char*, std::vector<ElementCommande>>> m = {
      {"PopupMenuFichier",
       {{"exporter1", "exporter_table"},
        {"importer2", "importer_table"},
        {"Enregmodle1", "enregister_modele"},
        {"Chargmodle1", "charger_modele"},
        {"tableauxwebpardefaut1", "tableauWebDefaut"},
        {"LicenceFIELicence1", "LicenceFIE_LicenceNat"},
        {"LicenceLicenceFIE1", "LicenceNat_LicenceFIE"}}},
      {"PopupMenuEdition",
       {{"chercher1", "chercher"},
        {"Colonne1fixe2", "colonne1fixe"},
        {"RechercheDoublons", "cherche_doublons"},
        {"agglomrer1", "agglomerer"},
        {"Rangauxnonclasss1", "serie_non_classe_menu"},
        {"mettre1", "mettre_dos"},
        {"effacer1", "efface_dos"},
        {"Tailledesnomscourts1", ""},
        {"Calculerlesnomscourtsmanquant1", "CalculerCourts"},
        {"Recalculertouslesnomscourts1", "ReCalculerCourts"},
        {"ChercherDoublonsCourts", "doublonsCourts"},
        {"supprimerlesabsents1", "suppressTousAbsents"},
        {"MenuGlobal", ""},
        {"MenuParcompetition", ""}}},
      {"PopupMenuReserve",
       {{"Charger1", "charger"},
        {"Vider1", "vider"},
        {"effectif1", "effectif"},
        {"importerun1", "importer_un"},
        {"importercertains", "importer_certains"},
        {"importertous1", "importer_tous"},
        {"NoSerieReserve1", "prendre_serie"},
        {"Classementdesnationsdelarserve1", ""}}},
      {"PopupMenuEquipe",
       {{"Attribution1", "attribution_eq"},
        {"supprimertouteslesquipes1", "suppr_toutes_eq"},
        {"FicheEquipe1", "fiche_equipe"},
        {"calculerseries1", "calcul_serie"},
        {"calculerpoints1", "calcul_points"}}},
      {"PopupMenuPointage",
       {{"pointage2", "presence..."},
        {"prsent1", "present"},
        {"absent1", "absent"},
        {"TousPresents1", "touspresents"},
        {"tousabsents1", "tousabsents"},
        {"absentpardfaut1", "absentpardefaut"},
        {"prsentpardfaut1", "presentpardefaut"}}},
      {"PopupMenuDocument",
       {{"DocAModele", "document"},
        {"DocumentADefinir", "document..."},
        {"MenuSelonCeModele", "selon_modele"}}},
      {"PopupMenuPasswd",
       {{"voirunpass1", "voir"},
        {"changerpass1", ""},
        {"effacer_un_pass1", ""},
        {"bloquer_un1", "bloquer_pass"},
        {"debloquerun1", "debloquer_pass"},
        {"genererpass1", "generer_pass"},
        {"effacerpass1", "effacer_pass"},
        {"imprimerpass", "imprimer_pass"},
        {"bloquertous1", "bloquer_les_pass"},
        {"debloquertous1", "debloquer_les_pass"}}},
  };
  return m;
}

namespace {

// The same eight menus are listed in element() and at the end of the constructor; a new menu has
// to join all three lists to be filled, searched and registered.
Menu* menu_nomme(CommandesTable& c, const std::string& nom) {
  for (Menu* m :
       {&c.PopupMenuFichier, &c.PopupMenuEdition, &c.PopupMenuReserve, &c.PopupMenuEquipe,
        &c.PopupMenuOrdre, &c.PopupMenuPointage, &c.PopupMenuDocument, &c.PopupMenuPasswd})
    if (m->nom() == nom) return m;
  return nullptr;
}

// The order here is the order on screen from top to bottom, since ranger_boutons walks this list.
// The pointers refer to members of c and last no longer than it does.
std::vector<Bouton*> boutons_standard(CommandesTable& c) {
  return {&c.BtnReserve,     &c.BtnFichier,       &c.BtnEdition,  &c.BtnSaisir,   &c.BtnModif,
          &c.BtnSuppr,       &c.btnpresent,       &c.btnabsent,   &c.BtnPointage, &c.BtnOrdreAlpha,
          &c.BtnOrdreStruct, &c.BtnOrdreNum,      &c.BtnOrdre,    &c.BtnDocument, &c.BtnEquipe,
          &c.BtnPasswd,      &c.BtnListeTableaux, &c.chgtFormuTab};
}

// Listed from left to right, as the constructor and ranger_boutons place them.
std::vector<Bouton*> boutons_haut(CommandesTable& c) {
  return {&c.BtnRattacher, &c.BtnDetacher, &c.BtnActualiser, &c.BtnAide, &c.BtnFermer};
}

}  // namespace

CommandesTable::CommandesTable(TFicheEntites& t) : table(t) {
  PanelEntiteHaut.fixer_alignement(Alignement::haut);
  PanelEntiteHaut.fixer_hauteur(30);
  int x = 4;
  // Each button is 28 wide with a step of 30, which leaves a gap of 2: the five start at 4, 34,
  // 64, 94 and 124.
  for (Bouton* b : boutons_haut(*this)) {
    b->fixer_limites(x, 3, 28, 24);
    PanelEntiteHaut.ajouter(*b);
    x += 30;
  }
  PanelEntiteSTD.fixer_alignement(Alignement::gauche);
  PanelEntiteSTD.fixer_largeur(112);
  // Only the size is set here; the vertical positions depend on which buttons are visible and come
  // from ranger_boutons.
  for (Bouton* b : boutons_standard(*this)) {
    b->fixer_taille(104, 24);
    PanelEntiteSTD.ajouter(*b);
  }
  PanelBtnSpecialEntites.fixer_alignement(Alignement::haut);
  PanelBtnSpecialEntites.fixer_hauteur(60);
  Label1_entites.fixer_position(8, 8);
  Label2_entites.fixer_position(8, 32);
  PanelBtnSpecialEntites.ajouter(Label1_entites);
  PanelBtnSpecialEntites.ajouter(Label2_entites);
  StatusBarEntite.fixer_alignement(Alignement::bas);
  StatusBarEntite.fixer_hauteur(22);
  StatusPanel0.fixer_position(6, 3);
  StatusPanel1.fixer_position(260, 3);
  StatusBarEntite.ajouter(StatusPanel0);
  StatusBarEntite.ajouter(StatusPanel1);
  PanelArbitresCentralises.fixer_visible(false);
  PanelArbitreQuestion.fixer_visible(false);
  PanelBtnEntites.fixer_visible(false);
  // Being inside PanelToutEntites is also what makes these panels reachable by name, as controle()
  // searches from there.
  for (Controle* p : std::initializer_list<Controle*>{&PanelEntiteHaut, &PanelBtnSpecialEntites,
                                                      &PanelEntiteSTD, &PanelArbitresCentralises,
                                                      &PanelArbitreQuestion, &PanelBtnEntites})
    vue_table(t).PanelToutEntites.ajouter(*p);
  // The status bar is the window's own, under the content: docked in a page of the main
  // window, the content leaves it behind and the counts go to the main window's labels.
  vue_table(t).ajouter(StatusBarEntite);
  // The item's name serves for both arguments, and the second string of each entry is not used
  // here.
  for (const auto& [menu, elements] : menus_prevus()) {
    Menu* m = menu_nomme(*this, menu);
    for (const ElementCommande& e : elements) m->ajouter(e.nom, e.nom);
  }
  // This lookup needs the loop above to have run, and the entry "calculerseries1" to stay in
  // menus_prevus, since the result is dereferenced at once. The same holds for "calculerpoints1".
  ElementMenu& series = *element("calculerseries1");
  series.ajouter("ouiCalculSerie", "oui");
  series.ajouter("nonCalculSerie", "non");
  ElementMenu& points = *element("calculerpoints1");
  points.ajouter("ouiCalculPoints", "oui");
  points.ajouter("nonCalculPoints", "non");
  for (Menu* m : {&PopupMenuFichier, &PopupMenuEdition, &PopupMenuReserve, &PopupMenuEquipe,
                  &PopupMenuOrdre, &PopupMenuPointage, &PopupMenuDocument, &PopupMenuPasswd})
    vue_table(t).ajouter_menu_popup(*m);
}

CommandesTable::~CommandesTable() = default;

// Menus are searched in this fixed order and the first match wins, so an item name repeated in a
// later menu could not be reached.
ElementMenu* CommandesTable::element(const std::string& nom) const {
  for (const Menu* m : {&PopupMenuFichier, &PopupMenuEdition, &PopupMenuReserve, &PopupMenuEquipe,
                        &PopupMenuOrdre, &PopupMenuPointage, &PopupMenuDocument, &PopupMenuPasswd})
    if (ElementMenu* e = m->trouver(nom)) return e;
  return nullptr;
}

Controle* CommandesTable::controle(const std::string& nom) const {
  return vue_table(table).PanelToutEntites.trouver(nom);
}

// A name may stand for a control, a menu item or both, so both are tried. The buttons are laid out
// once at the end, when the whole map has been applied.
void CommandesTable::appliquer_visibilite(const std::map<std::string, bool>& v) {
  for (const auto& [nom, visible] : v) {
    if (Controle* c = controle(nom)) c->fixer_visible(visible);
    if (ElementMenu* e = element(nom)) e->fixer_visible(visible);
  }
  ranger_boutons();
}

void CommandesTable::ranger_boutons() {
  int y = 6;
  for (Bouton* b : boutons_standard(*this)) {
    if (!b->visible()) continue;
    b->fixer_position(4, y);
    // The four named buttons are followed by a wider step that separates groups. With the first
    // five buttons visible, they stand at 6, 34, 62, 90 and 118, and the next visible one at 152.
    // A hidden button takes no room, and its wider step goes with it.
    y += b == &BtnModif || b == &BtnSuppr || b == &BtnPointage || b == &BtnOrdre ? 34 : 28;
  }
  // The top row closes up in the same way: with BtnDetacher hidden, BtnActualiser moves from 64 to
  // 34.
  int x = 4;
  for (Bouton* b : boutons_haut(*this)) {
    if (!b->visible()) continue;
    b->fixer_position(x, 3);
    x += 30;
  }
}

// Writes to this object's own status bar in any case; etat() is the entry that lets sur_etat take
// the texts instead.
void CommandesTable::fixer_etat(const std::string& premier, const std::string& second) {
  StatusPanel0.fixer_legende(premier);
  StatusPanel1.fixer_legende(second);
}

void CommandesTable::cocher(const std::string& nom, bool coche) {
  if (ElementMenu* e = element(nom)) e->fixer_coche(coche);
}

void CommandesTable::activer(const std::string& nom, bool actif) {
  if (Controle* c = controle(nom)) c->fixer_actif(actif);
  if (ElementMenu* e = element(nom)) e->fixer_actif(actif);
}

// Unlike appliquer_visibilite, this does not lay the buttons out again, so positions stay as they
// were until ranger_boutons is called.
void CommandesTable::montrer(const std::string& nom, bool visible) {
  if (Controle* c = controle(nom)) c->fixer_visible(visible);
  if (ElementMenu* e = element(nom)) e->fixer_visible(visible);
}

// A control takes precedence over a menu item of the same name, and an unknown name counts as not
// visible.
bool CommandesTable::visible(const std::string& nom) const {
  if (Controle* c = controle(nom)) return c->visible();
  if (ElementMenu* e = element(nom)) return e->visible();
  return false;
}

// When sur_etat is set it receives both texts and the own status bar is left unchanged; otherwise
// they are shown there.
void CommandesTable::etat(const std::string& premier, const std::string& second) {
  if (sur_etat)
    sur_etat(premier, second);
  else
    fixer_etat(premier, second);
}

// Gives null when the table has no extension or one of another type, so callers must test the
// result.
CommandesTable* commandes_de(TFicheEntites& t) {
  return dynamic_cast<CommandesTable*>(t.extension.get());
}

}  // namespace valdore
