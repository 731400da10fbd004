/*
 * Builds and drives the window of an entity table, from its buttons and menus to its docking in
 * the main window, its printed list and its reload. equiper_fiche_table is the centre: it hangs a
 * CommandesTable on the table, then applies visibility, captions, refilled menus and handlers in
 * an order that matters, and last sets the columns and the context. afficher_table_gen later moves
 * the content between its own window and a main-window page. The callbacks of pages_principales,
 * the context reader, the resource folders and the nations flag are shared by the tables of the
 * run.
 */
#include "entities/table_windows.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/document_versions.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/entity_merge.h"
#include "entities/field_tools.h"
#include "entities/field_values.h"
#include "entities/passwords.h"
#include "entities/piste_table_seam.h"
#include "entities/reserve.h"
#include "entities/row_operations.h"
#include "entities/sorting.h"
#include "entities/table_commands.h"
#include "entities/table_files.h"
#include "entities/team_tools.h"
#include "entities/web_rows.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "platform/screen.h"
#include "services/document_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_services.h"

#include <algorithm>
#include <filesystem>

namespace valdore {

namespace {

// The comparison is exact and case-sensitive, so class names must be given here as the class
// symbol spells them.
bool une_de(const std::string& c, std::initializer_list<const char*> noms) {
  for (const char* n : noms)
    if (c == n) return true;
  return false;
}

// A flag counts when it holds the true symbol itself; nil or any other value reads as false.
bool attribut_vrai(Alo* classe, Alo* cle) { return get_prop(classe, cle) == sym_vrai(); }

// The column-file reader of the import work until another is installed.
LecteurFichierContexte& lecteur_contexte() {
  // A function-local static is built on first use, so a reader can be installed from any start-up
  // code without depending on the order of global initialisation.
  static LecteurFichierContexte l = [](const std::string& fichier, Symbole* classe,
                                       Alo* info_champs) {
    return lire_fichier_contexte(fichier, classe, info_champs);
  };
  return l;
}

// The index goes straight into the array, so callers must pass 0 or 1; dossier_ressources_table
// folds any other value before it comes here.
std::string& dossier_ressources(int i) {
  static std::string d[2];
  return d[i];
}

// Set once completer_nations has gone through the nation table, and cleared by
// raz_completer_nations so that the next call works again.
bool nations_completees = false;

// Every pop-up menu's items, by menu: name and caption key ("..." follows the text when
// the key ends with "...").
struct ElementPrevu {
  // The name joins the visibility map, the caption and the handler of an item: changing it here
  // means changing it in visibilite_commandes and lier_commandes too.
  const char* nom;
  // An empty key means that the caption loop skips the item; traduire_commandes gives those items
  // their caption by name afterwards.
  const char* cle;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Visibility

RoleStation RoleStation::courant() {
  // This is a snapshot of the modes. A mode that changes later has no effect on a table until a
  // new role is taken and its visibility applied again.
  RoleStation r;
  r.diapo = mode_diapo();
  r.auxiliaire = mode_auxiliaire();
  r.envoi_aux = mode_envoi_aux();
  r.multi = mode_multi();
  return r;
}

ClassePourCommandes ClassePourCommandes::de(Symbole* classe) {
  const Vocabulaire& v = voc();
  ClassePourCommandes c;
  // A null class gives an empty name, which matches none of the class lists that decide the
  // commands.
  c.classe = classe ? classe->nom : std::string();
  c.par_equipes = est_par_equipes();
  // The test reads the displayed fields, not all the fields of the class, so a class that has a
  // presence without showing it gets no presence buttons.
  c.affiche_presence = memq(sym("presence"), get_prop(classe, v.champs_affiches)) != nullptr;
  c.avec_description = attribut_vrai(classe, v.avec_description);
  c.modeles_possibles = attribut_vrai(classe, v.modeles_possibles);
  // For export and import the mere existence of a field list is enough, unlike the flags around
  // them, which need the true symbol.
  c.champs_export = get_prop(classe, v.champs_export) != nullptr;
  c.champs_import = get_prop(classe, v.champs_import) != nullptr;
  c.de_base = attribut_vrai(classe, v.de_base);
  c.sans_navigation = attribut_vrai(classe, v.sans_navigation);
  c.avec_saisie_suppression = attribut_vrai(classe, v.avec_saisie_suppression);
  c.sans_traitement = attribut_vrai(classe, v.sans_traitement);
  return c;
}

// The refusals come first, so an auxiliary station opened to send data refuses even fencers,
// although the next test would accept them.
bool saisie_permise(const std::string& classe, const RoleStation& r) {
  if (r.diapo || r.envoi_aux) return false;
  if (r.auxiliaire) return une_de(classe, {"tireur", "arbitre", "assistant"});
  return true;
}

// Sending to another station does not matter here, so such a station can be denied entry by
// saisie_permise and still keep the management commands.
bool gestion_permise(const RoleStation& r) { return !r.auxiliaire && !r.diapo; }

// The rules are layered and a later assignment replaces an earlier one: general values first, then
// the class attributes, then the rules that hold whatever the attributes. Control names and
// menu-item names share the one map, because appliquer_visibilite looks each name up in both
// places. A new rule has to be put in the layer whose priority it needs.
std::map<std::string, bool> visibilite_commandes(const ClassePourCommandes& c,
                                                 const RoleStation& r) {
  std::map<std::string, bool> v;
  const std::string& k = c.classe;
  const bool saisie = saisie_permise(k, r);
  const bool gestion = gestion_permise(r);
  const bool aux_ou_diapo = r.auxiliaire || r.diapo;
  const bool web = k == "fichier_web";
  const bool tireur_ou_equipe = une_de(k, {"tireur", "equipe"});
  // An auxiliary station keeps the marking of selected rows; marking the whole table present or
  // absent has its own test below, which refuses it there.
  const bool presence = c.affiche_presence && !r.diapo && !r.envoi_aux;

  v["BtnEdition"] = saisie && !web;
  v["BtnAide"] = !aux_ou_diapo;
  v["BtnDocument"] = true;
  v["BtnSaisir"] = saisie;
  v["BtnModif"] = saisie;
  v["BtnFichier"] = true;
  v["PanelBtnEntites"] = true;
  v["btnpresent"] = v["btnabsent"] = v["BtnPointage"] = presence;
  v["TousPresents1"] = v["tousabsents1"] = presence && !r.auxiliaire;
  v["NoSerieReserve1"] = k == "tireur";
  v["supprimerlesabsents1"] = k == "tireur" && gestion;
  for (const char* n :
       {"mettre1", "effacer1", "Tailledesnomscourts1", "Calculerlesnomscourtsmanquant1",
        "Recalculertouslesnomscourts1", "ChercherDoublonsCourts"})
    v[n] = tireur_ou_equipe && gestion;
  v["importerun1"] = true;
  v["importercertains"] = v["importerun1"];
  v["importer1"] = v["importerun1"];  // the reserve menu's name of "importer un"
  const bool ordres = !une_de(k, {"url_live_video", "fichier_web"});
  v["BtnOrdreAlpha"] = v["BtnOrdreStruct"] = v["BtnOrdreNum"] = ordres;
  v["BtnOrdre"] = true;
  // This reads the entry written just above and must stay after it: on a missing key the map
  // operator would insert false and the button would disappear for every class.
  v["BtnActualiser"] = !r.diapo && v["BtnOrdreAlpha"];
  for (const char* n : {"genererpass1", "effacerpass1", "bloquertous1", "debloquertous1"})
    v[n] = !r.auxiliaire;
  v["PanelBtnSpecialEntites"] = c.avec_description;
  v["Enregmodle1"] = v["Chargmodle1"] = c.modeles_possibles || web;
  v["tableauxwebpardefaut1"] = v["BtnListeTableaux"] = web;
  v["exporter1"] = c.champs_export;
  v["importer2"] = c.champs_import && gestion;
  v["RechercheDoublons"] = une_de(k, {"club", "ligue"});
  v["chgtFormuTab"] = k == "suite_tableaux";
  v["LicenceFIELicence1"] = v["LicenceLicenceFIE1"] =
      une_de(k, {"tireur", "arbitre"}) && !r.auxiliaire;
  v["MenuGlobal"] = v["MenuParcompetition"] = r.multi;
  v["Attribution1"] = v["supprimertouteslesquipes1"] = k == "tireur";
  v["FicheEquipe1"] = v["calculerseries1"] = v["calculerpoints1"] = k == "equipe";
  v["Classementdesnationsdelarserve1"] = v["CheckBoxDoNotSend"] = false;
  v["chercher1"] = v["Colonne1fixe2"] = true;

  // The three class attributes, in this order.
  if (c.sans_navigation)
    for (const char* n :
         {"BtnSaisir", "chercher1", "Colonne1fixe2", "BtnOrdre", "PanelBtnEntites", "BtnDocument"})
      v[n] = false;
  // Coming after sans_navigation, this gives back the entry button and the panel which that
  // attribute may have hidden. With both attributes, BtnSaisir goes from false to true, except for
  // web files on an auxiliary station.
  if (c.avec_saisie_suppression) {
    v["BtnSaisir"] = !(web && r.auxiliaire);
    v["PanelBtnEntites"] = true;
  }
  // Being the last of the three attributes, it wins over the previous one: a class with both ends
  // with PanelBtnEntites hidden.
  if (c.sans_traitement)
    for (const char* n : {"BtnFichier", "BtnEdition", "BtnOrdre", "BtnAide", "PanelBtnEntites"})
      v[n] = false;

  // These hold for every class, whatever its attributes.
  v["BtnSuppr"] = gestion;
  v["agglomrer1"] = gestion && !c.de_base;
  // Three conditions must meet: a team event, a station that manages, and a base table. Its
  // neighbour agglomrer1 asks for the opposite, a table that is not a base one, so the two do not
  // show together.
  v["Rangauxnonclasss1"] = c.par_equipes && gestion && c.de_base;
  v["Rangauxnonclasses1"] = v["Rangauxnonclasss1"];  // the field tools' name of it
  v["BtnReserve"] =
      gestion && une_de(k, {"tireur", "equipe", "arbitre", "assistant", "club", "ligue"});
  v["BtnEquipe"] = tireur_ou_equipe && c.par_equipes && !r.diapo;
  v["BtnPasswd"] = une_de(k, {"arbitre", "assistant", "equipe"}) && !r.diapo;
  // The file button was set visible near the top. This final override removes it on auxiliary and
  // display stations whatever the class attributes said.
  if (aux_ou_diapo) v["BtnFichier"] = false;
  return v;
}

// ---------------------------------------------------------------------------------------
// The controls

namespace {

// The order of the items is their order in the menus when the constructor fills them.
// PopupMenuOrdre has no entry here, so the constructor leaves it empty. The table is built once
// and shared, and holds no state of any window.
const std::vector<std::pair<const char*, std::vector<ElementPrevu>>>& menus_prevus() {
  static const std::vector<std::pair<const char*, std::vector<ElementPrevu>>> m = {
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

// The constructor dereferences the answer without a test, so each menu title listed in
// menus_prevus must be the exact name of one of these eight menus.
Menu* menu_nomme(CommandesTable& c, const std::string& nom) {
  for (Menu* m :
       {&c.PopupMenuFichier, &c.PopupMenuEdition, &c.PopupMenuReserve, &c.PopupMenuEquipe,
        &c.PopupMenuOrdre, &c.PopupMenuPointage, &c.PopupMenuDocument, &c.PopupMenuPasswd})
    if (m->nom() == nom) return m;
  return nullptr;
}

void popup_a(CommandesTable& c, Menu& m, Bouton& b) {
  // Under the mouse that pressed the button, wherever the table shows (docked or not).
  m.montrer_a_la_souris(c.table.gauche() + b.droite(), c.table.haut() + b.haut());
}

// The order of this list is the order from top to bottom in the side panel, since both the
// constructor and ranger_boutons walk it. A button left out would neither join the panel nor be
// placed. The pointers are to members of the given object and last as long as it does.
std::vector<Bouton*> boutons_standard(CommandesTable& c) {
  return {&c.BtnReserve,     &c.BtnFichier,       &c.BtnEdition,  &c.BtnSaisir,   &c.BtnModif,
          &c.BtnSuppr,       &c.btnpresent,       &c.btnabsent,   &c.BtnPointage, &c.BtnOrdreAlpha,
          &c.BtnOrdreStruct, &c.BtnOrdreNum,      &c.BtnOrdre,    &c.BtnDocument, &c.BtnEquipe,
          &c.BtnPasswd,      &c.BtnListeTableaux, &c.chgtFormuTab};
}

// The same principle for the top bar, from left to right. The attach and detach buttons are
// neighbours because they stand in for each other when a table changes place.
std::vector<Bouton*> boutons_haut(CommandesTable& c) {
  return {&c.BtnRattacher, &c.BtnDetacher, &c.BtnActualiser, &c.BtnAide, &c.BtnFermer};
}

}  // namespace

// Makes the layout and the bare menu items. Handlers, translated captions and visibility come
// later from equiper_fiche_table. The panels and menus are members of this object but are attached
// to the table's window, so the object has to live as long as the window uses them; the table's
// extension holds it for that.
CommandesTable::CommandesTable(TFicheEntites& t) : table(t) {
  PanelEntiteHaut.fixer_alignement(Alignement::haut);
  PanelEntiteHaut.fixer_hauteur(30);
  int x = 4;
  for (Bouton* b : boutons_haut(*this)) {
    // Buttons 28 wide at steps of 30 leave a gap of 2 pixels: they start at 4, 34, 64, 94 and 124.
    // ranger_boutons uses the same step when it closes the holes left by hidden ones.
    b->fixer_limites(x, 3, 28, 24);
    PanelEntiteHaut.ajouter(*b);
    x += 30;
  }
  PanelEntiteSTD.fixer_alignement(Alignement::gauche);
  PanelEntiteSTD.fixer_largeur(112);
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
  // These panels are children of the content panel, so they follow it when the content is moved
  // into a page of the main window and back.
  for (Controle* p : std::initializer_list<Controle*>{&PanelEntiteHaut, &PanelBtnSpecialEntites,
                                                      &PanelEntiteSTD, &PanelArbitresCentralises,
                                                      &PanelArbitreQuestion, &PanelBtnEntites})
    t.PanelToutEntites.ajouter(*p);
  // The status bar is the window's own, under the content: docked in a page of the main
  // window, the content leaves it behind and the counts go to the main window's labels.
  t.ajouter(StatusBarEntite);
  // The name serves as the caption for now, so an item that traduire_commandes does not reach
  // would show its bare name.
  for (const auto& [menu, elements] : menus_prevus()) {
    Menu* m = menu_nomme(*this, menu);
    for (const ElementPrevu& e : elements) m->ajouter(e.nom, e.nom);
  }
  // These submenus hang on items that the loop above has just created, so the step cannot move
  // before it: the lookup would give null and it is dereferenced directly.
  ElementMenu& series = *element("calculerseries1");
  series.ajouter("ouiCalculSerie", "oui");
  series.ajouter("nonCalculSerie", "non");
  ElementMenu& points = *element("calculerpoints1");
  points.ajouter("ouiCalculPoints", "oui");
  points.ajouter("nonCalculPoints", "non");
  for (Menu* m : {&PopupMenuFichier, &PopupMenuEdition, &PopupMenuReserve, &PopupMenuEquipe,
                  &PopupMenuOrdre, &PopupMenuPointage, &PopupMenuDocument, &PopupMenuPasswd})
    t.ajouter_menu_popup(*m);
}

CommandesTable::~CommandesTable() = default;

// Looks through the eight menus in turn and gives the first item of that name, or null. The answer
// should not be kept while the menus are refilled, because remplir_menu_garde empties a menu and
// makes its items anew.
ElementMenu* CommandesTable::element(const std::string& nom) const {
  for (const Menu* m : {&PopupMenuFichier, &PopupMenuEdition, &PopupMenuReserve, &PopupMenuEquipe,
                        &PopupMenuOrdre, &PopupMenuPointage, &PopupMenuDocument, &PopupMenuPasswd})
    if (ElementMenu* e = m->trouver(nom)) return e;
  return nullptr;
}

// The search starts at the content panel. The status bar is attached to the window itself, so it
// is not reached from here.
Controle* CommandesTable::controle(const std::string& nom) const {
  return table.PanelToutEntites.trouver(nom);
}

// A name may be that of a control, of a menu item, of both or of neither, and in the last case it
// is ignored. Controls and items that the map does not name keep their state. The buttons are
// stacked again at the end, otherwise hidden ones would leave holes.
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
    // A wider step follows the buttons that close a group. With BtnFichier, BtnSaisir, BtnModif
    // and BtnSuppr alone visible, they stand at 6, 34, 62 and 96: the last step is 34 because
    // BtnModif ends its group. If such a button is hidden, its extra space goes with it.
    y += b == &BtnModif || b == &BtnSuppr || b == &BtnPointage || b == &BtnOrdre ? 34 : 28;
  }
  int x = 4;
  for (Bouton* b : boutons_haut(*this)) {
    if (!b->visible()) continue;
    b->fixer_position(x, 3);
    x += 30;
  }
}

void CommandesTable::fixer_etat(const std::string& premier, const std::string& second) {
  StatusPanel0.fixer_legende(premier);
  StatusPanel1.fixer_legende(second);
}

// Null when the table has no extension or one of another type. equiper_fiche_table also uses the
// answer to know whether a table already has its commands.
CommandesTable* commandes_de(TFicheEntites& t) {
  return dynamic_cast<CommandesTable*>(t.extension.get());
}

// One set of callbacks serves every table. Each of them may be empty, as when there is no main
// window, so the code here tests a callback before calling it.
PagesPrincipales& pages_principales() {
  static PagesPrincipales p;
  return p;
}

void installer_lecteur_fichier_contexte(LecteurFichierContexte lecteur) {
  // The note must be taken before the move below, because a moved-from function no longer tells
  // whether a reader was given.
  noter_couture("installer_lecteur_fichier_contexte", static_cast<bool>(lecteur));
  lecteur_contexte() = std::move(lecteur);
}

void fixer_dossiers_ressources(const std::string& premier, const std::string& second) {
  dossier_ressources(0) = premier;
  dossier_ressources(1) = second;
}

// Any index other than 0 means the second folder, which keeps the access within the array of two.
const std::string& dossier_ressources_table(int i) { return dossier_ressources(i == 0 ? 0 : 1); }

// ---------------------------------------------------------------------------------------
// Captions

void traduire_commandes(CommandesTable& c) {
  // Captions depend on the language and on the station's mode, while the check marks at the end
  // depend on the open competition; running this again refreshes all of them.
  const bool diapo = mode_diapo();
  // The dots are no part of the dictionary key, so they are cut off before the lookup and put back
  // after it: "presence..." looks up "presence" and then adds the three dots. A key of three
  // characters or fewer is looked up whole.
  auto points = [](const std::string& cle) {
    if (cle.size() > 3 && cle.substr(cle.size() - 3) == "...")
      return texte_maj(cle.substr(0, cle.size() - 3)) + "...";
    return texte_maj(cle);
  };
  c.BtnFichier.fixer_legende(points("fichier..."));
  c.BtnEdition.fixer_legende(points("edition..."));
  c.BtnReserve.fixer_legende(points("reserve..."));
  c.BtnEquipe.fixer_legende(texte_maj("equipe"));
  c.BtnPasswd.fixer_legende(texte_maj("passwd"));
  // A display station shows its lists instead of printing them, so the button and the two document
  // items take the other word.
  const std::string doc = diapo ? "affichage" : "document";
  c.BtnDocument.fixer_legende(texte_maj(doc));
  c.BtnSaisir.fixer_legende(texte_maj("saisir"));
  c.BtnModif.fixer_legende(texte_maj("modifier"));
  c.BtnSuppr.fixer_legende(texte_maj("supprimer"));
  c.btnpresent.fixer_legende(texte_maj("present"));
  c.btnabsent.fixer_legende(texte_maj("absent"));
  c.BtnPointage.fixer_legende(texte_maj("presence") + "...");
  c.BtnOrdreAlpha.fixer_legende(texte_maj("ordre_alpha"));
  c.BtnOrdreStruct.fixer_legende(texte_maj("ordre_structure"));
  c.BtnOrdreNum.fixer_legende(texte_maj("ordre_serie"));
  c.BtnOrdre.fixer_legende(texte_maj("ordre") + "...");
  c.BtnListeTableaux.fixer_legende(texte_maj("nom_tableaux"));
  c.chgtFormuTab.fixer_legende(texte_maj("chargerFormule"));
  c.BtnRattacher.fixer_legende("<<");
  c.BtnDetacher.fixer_legende(">>");
  c.BtnActualiser.fixer_legende("@");
  c.BtnAide.fixer_legende("?");
  c.BtnFermer.fixer_legende("X");
  // The top buttons carry mere signs as captions, so for them the hint is where the user reads
  // what they do.
  const std::pair<Controle*, const char*> indices[] = {{&c.btnpresent, "present"},
                                                       {&c.btnabsent, "absent"},
                                                       {&c.BtnPointage, "presence"},
                                                       {&c.BtnRattacher, "rattacher"},
                                                       {&c.BtnDetacher, "detacher"},
                                                       {&c.BtnSaisir, "saisir"},
                                                       {&c.BtnModif, "modifier"},
                                                       {&c.BtnSuppr, "supprimer"},
                                                       {&c.BtnOrdre, "ordre"},
                                                       {&c.BtnOrdreAlpha, "ordre_alpha"},
                                                       {&c.BtnOrdreStruct, "ordre_structure"},
                                                       {&c.BtnOrdreNum, "ordre_serie"},
                                                       {&c.BtnAide, "aide"},
                                                       {&c.BtnActualiser, "actualiser"},
                                                       {&c.BtnFermer, "fermer"}};
  for (const auto& [ctl, cle] : indices) ctl->fixer_indice(texte_maj(cle));
  for (const auto& [menu, elements] : menus_prevus()) {
    for (const ElementPrevu& e : elements) {
      ElementMenu* item = c.element(e.nom);
      std::string cle = e.cle;
      // Items the reserve, team and field-tool menus replaced under another name are gone.
      if (cle.empty() || !item) continue;
      // The keys of these two items in menus_prevus are replaced by the word chosen for the
      // station: DocumentADefinir gives "document..." or "affichage...", DocAModele the same word
      // without dots.
      if (std::string(e.nom) == "DocAModele" || std::string(e.nom) == "DocumentADefinir")
        cle = doc + (std::string(e.nom) == "DocumentADefinir" ? "..." : "");
      item->fixer_legende(points(cle));
    }
  }
  // The items whose key is empty get their captions here. The lookups are not tested, so these
  // names must stay in the menus whenever the captions are set.
  c.element("changerpass1")->fixer_legende(texte_maj("saisir") + " " + texte("passwd"));
  c.element("effacer_un_pass1")->fixer_legende(texte_maj("effacer") + " " + texte("passwd"));
  c.element("Tailledesnomscourts1")->fixer_legende(texte_maj("taille_noms_courts"));
  c.element("MenuGlobal")->fixer_legende("Global");
  c.element("MenuParcompetition")->fixer_legende(texte_maj("par_competition"));
  c.element("Classementdesnationsdelarserve1")->fixer_legende(texte_maj("classement_nations"));
  Alo* compe = competition_courante();
  const bool series = get_prop(compe, sym("calcul_serie_avec_tireurs")) == sym_vrai();
  const bool pts = get_prop(compe, sym("calcul_points_avec_tireurs")) == sym_vrai();
  for (const char* n : {"ouiCalculSerie", "ouiCalculPoints"})
    c.element(n)->fixer_legende(texte("oui"));
  for (const char* n : {"nonCalculSerie", "nonCalculPoints"})
    c.element(n)->fixer_legende(texte("non"));
  // Each pair shows one setting of the competition, with exactly one of its two items checked. A
  // setting that was not made is not the true symbol and therefore shows as no.
  c.element("ouiCalculSerie")->fixer_coche(series);
  c.element("nonCalculSerie")->fixer_coche(!series);
  c.element("ouiCalculPoints")->fixer_coche(pts);
  c.element("nonCalculPoints")->fixer_coche(!pts);
}

// ---------------------------------------------------------------------------------------
// Columns, gender, context

void completer_attributs_colonnes(Symbole* classe) {
  const Vocabulaire& v = voc();
  // This comes before the loop because the loop fills just what is not yet an integer: values put
  // back here are kept, and the defaults go to the rest.
  reprendre_colonnes_session(classe);
  for (Alo* l = get_prop(classe, v.tous_les_champs); consp(l); l = cdr(l)) {
    Alo* d = description_champ(classe, car(l));
    if (!d) continue;
    // Each width is derived from the one before, so the three steps must keep this order. With
    // nothing set the field gets 10, then 80, then 120; with a taillecar of 3 it gets 30, since 24
    // is under the minimum, then 45. The division drops the half: a taille of 35 gives 52. A
    // second call changes nothing, which lets both creation and equipping call it.
    if (!est_entier(get_prop(d, v.taillecar))) put_prop(d, IntToEnt(10), v.taillecar);
    const int32_t car_ = EntToInt(get_prop(d, v.taillecar));
    if (!est_entier(get_prop(d, v.taille))) put_prop(d, IntToEnt(std::max(30, 8 * car_)), v.taille);
    const int32_t taille = EntToInt(get_prop(d, v.taille));
    if (!est_entier(get_prop(d, v.taille_doc))) put_prop(d, IntToEnt(3 * taille / 2), v.taille_doc);
  }
}

// The gender is written on the class symbol, not on the window, so whatever reads the class sees
// it. Fencers take the sex of the competition; for other classes the dictionary text of the class
// name gives it, so it can differ from one language to another. Whatever is not feminine becomes
// masculine.
void majgenre(TFicheEntites& t) {
  Symbole* c = t.classe_table;
  if (!c) return;
  bool feminin = false;
  if (c == voc().tireur) {
    feminin = get_prop(competition_courante(), sym_sexe()) == sym_feminin();
  } else {
    feminin = lire_genre_nombre(texte_brut(c->nom), true).genre == 'f';
  }
  put_prop(c, feminin ? sym_feminin() : sym_masculin(), sym("genre"));
  const std::string libelle = libelle_classe(c, "+");
  t.fixer_legende(titre_fenetre(majuscule_initiale(libelle), false));
  if (c == voc().tireur && pages_principales().libelle_tireurs)
    pages_principales().libelle_tireurs(majuscule_initiale(libelle));
}

// An entry of the context is either a description object or a symbol whose value is one. The type
// is compared as a symbol, by identity, and the first match wins; null means that the context
// describes no file for the class.
Alo* description_contexte_de(Symbole* classe) {
  for (Alo* l = get_prop(contexte_courant(), sym("fichiers")); consp(l); l = cdr(l)) {
    Alo* d = car(l);
    if (est_symbole(d)) d = val_symbole(static_cast<Symbole*>(d));
    if (est_objet(d) && get_prop(d, sym("type")) == classe) return d;
  }
  return nullptr;
}

void charger_fichier_des_du_contexte(TFicheEntites& t) {
  Alo* d = description_contexte_de(t.classe_table);
  const std::string nom = d ? trim_espaces(AloToTexte(get_prop(d, sym("chemin")))) : std::string();
  if (!d || nom.empty()) return;
  std::string fichier;
  // The second folder goes first, so a file there hides one of the same name in the first. An
  // unset folder is skipped, because an empty prefix would turn the name into a path from the
  // root.
  for (int i : {1, 0}) {
    if (dossier_ressources(i).empty()) continue;
    const std::string f = dossier_ressources(i) + "/" + nom;
    if (std::filesystem::exists(f)) {
      fichier = f;
      break;
    }
  }
  if (fichier.empty()) {
    // The user is told when a file is declared but found in neither folder. A class with no
    // declared file left the method earlier, without a message.
    information(texte("pas_fic") + " : " + nom);
    return;
  }
  if (!lecteur_contexte()) return;
  Alo* entites = lecteur_contexte()(fichier, t.classe_table, get_prop(d, sym("info_champs")));
  affecter_liste(t.liste_contexte, entites);
}

void raz_completer_nations() { nations_completees = false; }

void completer_nations() {
  if (nations_completees) return;
  TFicheEntites* t = fiche_table(voc().nation);
  // Leaving before the flag is set means that a call made while there is no nation table does not
  // use up the single pass; a later call tries again.
  if (!t) return;
  Symbole* continent = sym("continent");
  Symbole* nom_etendu = sym("nom_etendu");
  // Row 0 holds the column headers, so the entities start at row 1, here as in the other loops
  // over rows.
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* n = t->entite(r);
    // A nation that has both values is left alone. One that lacks either takes both from the
    // context, so a single value already present is replaced.
    if (get_prop(n, continent) && get_prop(n, nom_etendu)) continue;
    const std::string nom = minuscules(AloToTexte(get_prop(n, sym_nom())));
    for (Alo* l = t->liste_contexte; consp(l); l = cdr(l)) {
      // Names are compared in lower case on both sides and the first match is taken. Nations
      // without a match stay as they are, and nothing is marked modified for them.
      if (minuscules(AloToTexte(get_prop(car(l), sym_nom()))) != nom) continue;
      put_prop(n, get_prop(car(l), nom_etendu), nom_etendu);
      put_prop(n, get_prop(car(l), continent), continent);
      t->afficher_ligne(r);
      marquer_modification_fiche(t, n);
      marquer_modifiee();
      break;
    }
  }
  nations_completees = true;
}

// ---------------------------------------------------------------------------------------
// The printed list of a table

void preparer_document_table(TFicheEntites& t, Alo* modele) {
  if (!modele) modele = sym("info_liste");
  Alo* k = get_prop(modele, sym("classeDeBase"));
  const bool diapo = mode_diapo();
  // The column set has four names. Ordering by rank adds "_rang" and a display station adds
  // "_diapo", so both together give "champs_doc_rang_diapo".
  const bool rang = get_prop(modele, sym("ordre_select")) == sym("ordre_serie");
  const std::string champs =
      std::string(rang ? "champs_doc_rang" : "champs_doc") + (diapo ? "_diapo" : "");
  services_poules().copier_formats_document(champs, "selections_doc", "ordres_doc", modele);
  std::string sous_titre;
  VersionDocument version;
  // Versions are kept in FIE mode for a list printed by itself. Within a global document, or in
  // another mode, the subtitle stays empty and the version keeps its initial value.
  if (mode_FIE() && !services_documents().document_global_en_cours()) {
    const std::string libelle = libelle_classe(t.classe_table, "+");
    Alo* args = liste1(new Chaine(libelle));
    sous_titre = majuscule_initiale(message("liste_des", args));
    liberer(args);
    const std::string document = t.classe_table ? t.classe_table->nom : std::string();
    Alo* compe = competition_courante();
    if (gerer_version_document(document, compe, document, sous_titre, majuscule_initiale(libelle)))
      marquer_modifiee();
    // Read after gerer_version_document, so that a version it has just changed is the one that
    // goes on the document.
    version = lire_version_document(document, compe);
  }
  Alo* id = get_prop(modele, classe_competition());
  put_prop(modele, entites_de_competition(k, AloToTexte(id)), sym("les_entites_a_imp"));
  put_prop(modele, k, sym("classeDeBase"));
  put_prop(modele, StrToChaine(champs), sym("champs"));
  put_prop(modele, StrToChaine(sous_titre), sym("le_sous_titre"));
  put_prop(modele, sym("ordres_doc"), sym("ordre"));
  put_prop(modele, sym("selections_doc"), sym("selection"));
  put_prop(modele, IntToEnt(version.numero), sym("NoVersion"));
  // Without a positive version number the date is cleared, so that no date stands on the document
  // without its number.
  put_prop(modele, version.numero > 0 ? nouveau_decimal(version.date) : nullptr,
           sym("DateVersion"));
  put_prop(modele, nullptr, sym("legende"));
  put_prop(modele, StrToChaine(""), sym("fe_fie"));
  // The document is opened last, once the model is complete.
  services_documents().document_new(modele);
}

void document_si_diaporama(TFicheEntites& t, Alo* modele) {
  if (!modele) return;
  // The order of the test matters: a slide show passes at once and the list dialog is not opened
  // for it.
  if (get_prop(modele, sym("diaporama")) || services_documents().lire_info_liste(modele))
    preparer_document_table(t, modele);
}

void DocAModeleClick(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  ElementMenu* e = c ? c->element("DocAModele") : nullptr;
  if (!e) return;
  // The submenu is brought up to date at each click, since the models on offer may have changed;
  // the loop then binds what has no handler yet.
  services_documents().maj_menu_modeles(t, *e, sym("list"), std::string());
  // Each model item the documents layer put there opens its model.
  for (const auto& item : e->elements()) {
    // An item that already has a handler is left alone, so repeated clicks do not bind it again
    // and handlers put by the documents layer are respected.
    if (item->est_separateur() || item->sur_clic) continue;
    ElementMenu* m = item.get();
    m->sur_clic = [&t, m] { ListeClick(t, *m); };
  }
}

void ListeClick(TFicheEntites& t, ElementMenu& item) {
  document_si_diaporama(t, services_documents().charger_modele_menu(item, sym("list")));
}

void MenuSelonCeModeleClick(TFicheEntites& t) {
  document_si_diaporama(t, services_documents().choisir_modele(sym("list"), std::string()));
}

// Each class has its own model symbol, such as info_list_tireur, so the choices made in the dialog
// for one class do not mix with those of another. Refusing the dialog prepares nothing.
void DocumentADefinirClick(TFicheEntites& t) {
  Symbole* modele =
      sym(("info_list_" + (t.classe_table ? t.classe_table->nom : std::string())).c_str());
  put_prop(modele, sym("list"), sym("type"));
  put_prop(modele, t.classe_table, sym("classeDeBase"));
  if (services_documents().lire_info_liste(modele)) preparer_document_table(t, modele);
}

// Called at every display of a table, so a table last used with a referee panel open comes back
// with its ordinary buttons.
void panneaux_arbitres(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  if (!c) return;
  c->PanelEntiteSTD.fixer_visible(true);
  c->PanelArbitreQuestion.fixer_visible(false);
  c->PanelArbitresCentralises.fixer_visible(false);
}

// ---------------------------------------------------------------------------------------
// Creation

namespace {

// Must run after the menus are refilled, because a refill replaces the items and a handler bound
// earlier would be lost with them. The handlers hold references to the table and its commands; the
// commands belong to the table's extension, so they must not be called once the table is gone.
void lier_commandes(CommandesTable& c) {
  TFicheEntites& t = c.table;
  c.BtnSaisir.sur_clic = [&t] { ajouter1Click(t); };
  c.BtnModif.sur_clic = [&t] { modifier1Click(t); };
  c.BtnSuppr.sur_clic = [&t] { BtnSupprClick(t); };
  c.btnpresent.sur_clic = [&t] { prsent1Click(t); };
  c.btnabsent.sur_clic = [&t] { absent1Click(t); };
  c.BtnPointage.sur_clic = [&c] { popup_a(c, c.PopupMenuPointage, c.BtnPointage); };
  c.BtnOrdreAlpha.sur_clic = [&t] { alphaClick(t); };
  c.BtnOrdreStruct.sur_clic = [&t] { structureClick(t); };
  c.BtnOrdreNum.sur_clic = [&t] { parserieClick(t); };
  c.BtnOrdre.sur_clic = [&t] { BtnOrdreClick(t); };
  c.BtnFichier.sur_clic = [&c] { popup_a(c, c.PopupMenuFichier, c.BtnFichier); };
  c.BtnEdition.sur_clic = [&c] { popup_a(c, c.PopupMenuEdition, c.BtnEdition); };
  c.BtnReserve.sur_clic = [&c] { popup_a(c, c.PopupMenuReserve, c.BtnReserve); };
  c.BtnEquipe.sur_clic = [&c] { popup_a(c, c.PopupMenuEquipe, c.BtnEquipe); };
  c.BtnDocument.sur_clic = [&c] { popup_a(c, c.PopupMenuDocument, c.BtnDocument); };
  c.BtnPasswd.sur_clic = [&c] { popup_a(c, c.PopupMenuPasswd, c.BtnPasswd); };
  c.BtnDetacher.sur_clic = [&t] { DetacherRattacher(t); };
  c.BtnRattacher.sur_clic = [&t] { DetacherRattacher(t); };
  // Sorts, redraws and counts the rows in memory; no file is read again.
  c.BtnActualiser.sur_clic = [&t] {
    trier_table(t);
    t.afficher_tout();
    t.combien();
  };
  // Detached, the window closes; docked, the class goes back to the main window's tabs.
  c.BtnFermer.sur_clic = [&t] {
    if (contenu_dans_page(t) && pages_principales().cacher_onglet)
      pages_principales().cacher_onglet(t.classe_table);
    else
      t.cacher();
  };
  c.BtnAide.sur_clic = [] { aide("##aide_tables"); };
  c.BtnListeTableaux.sur_clic = [] { services_tableaux().texte_tableaux_actifs(); };
  c.chgtFormuTab.sur_clic = [&t] { Chargmodle1Click(t); };
  // The letters A and P mark the selection absent or present.
  t.StringGrid1.sur_touche = [&t](char k) { touche_table(t, k); };
  // A right click on the rows opens the edit menu.
  t.StringGrid1.fixer_menu_popup(&c.PopupMenuEdition);
  // Columns dragged to another place or widened by the user are kept by the class.
  t.StringGrid1.sur_colonne_deplacee = [&t](int, int) { StringGrid1ColumnMoved(t); };
  t.StringGrid1.sur_largeur_colonne = [&t](int) { StringGrid1MouseUp(t); };
  c.element("chercher1")->sur_clic = [&t] { chercher1Click(t); };
  c.element("chercher1")->fixer_raccourci("Ctrl+F");
  c.element("Colonne1fixe2")->sur_clic = [&t] { Colonne1fixe2Click(t); };
  c.element("supprimerlesabsents1")->sur_clic = [&t] { supprimerlesabsents1Click(t); };
  c.element("MenuGlobal")->sur_clic = [&t] { MenuGlobalClick(t); };
  c.element("MenuParcompetition")->sur_clic = [&t] { MenuParCompetitionClick(t); };
  c.element("pointage2")->sur_clic = [&t] { pointage2Click(t); };
  c.element("prsent1")->sur_clic = [&t] { prsent1Click(t); };
  c.element("absent1")->sur_clic = [&t] { absent1Click(t); };
  c.element("TousPresents1")->sur_clic = [&t] { TousPresents1Click(t); };
  c.element("tousabsents1")->sur_clic = [&t] { TousAbsents1Click(t); };
  c.element("prsentpardfaut1")->sur_clic = [&t] { prsentpardfaut1Click(t); };
  c.element("absentpardfaut1")->sur_clic = [&t] { absentpardfaut1Click(t); };
  // The printed lists need the documents subsystem: until it is there they say so.
  const std::pair<const char*, void (*)(TFicheEntites&)> documents[] = {
      {"DocumentADefinir", DocumentADefinirClick},
      {"DocAModele", DocAModeleClick},
      {"MenuSelonCeModele", MenuSelonCeModeleClick},
      {"imprimerpass", imprimerpassClick}};
  for (const auto& [nom, action] : documents) {
    // The documents by a chosen model also need the model files.
    const bool par_modele =
        std::string(nom) == "DocAModele" || std::string(nom) == "MenuSelonCeModele";
    // Availability is asked at the click and not at binding, so a subsystem installed after the
    // table was made works without binding again. The action is copied into the handler because
    // the loop variable does not outlive the loop.
    c.element(nom)->sur_clic = [&t, a = action, par_modele] {
      const ServicesDocuments& d = services_documents();
      if (d.disponible() && (!par_modele || d.modeles_disponibles()))
        a(t);
      else
        information(texte("partie_pas_encore_disponible"));
    };
  }
  const std::pair<const char*, void (*)(TFicheEntites&)> passwords[] = {
      {"voirunpass1", voirunpass1Click},           {"changerpass1", changerpass1Click},
      {"effacer_un_pass1", effacer_un_pass1Click}, {"genererpass1", genererpass1Click},
      {"effacerpass1", effacerpass1Click},         {"bloquer_un1", bloquer_un1Click},
      {"debloquerun1", debloquerun1Click},         {"bloquertous1", bloquertous1Click},
      {"debloquertous1", debloquertous1Click}};
  for (const auto& [nom, action] : passwords) c.element(nom)->sur_clic = [&t, a = action] { a(t); };
  const std::pair<const char*, void (*)(TFicheEntites&)> fichier[] = {
      {"exporter1", exporter1Click},
      {"importer2", importer2Click},
      {"Enregmodle1", Enregmodle1Click},
      {"Chargmodle1", Chargmodle1Click},
      {"LicenceFIELicence1", LicenceFIELicence1Click},
      {"LicenceLicenceFIE1", LicenceLicenceFIE1Click}};
  for (const auto& [nom, action] : fichier) c.element(nom)->sur_clic = [&t, a = action] { a(t); };
  if (ElementMenu* e = c.element("supprimertouteslesquipes1"))
    e->sur_clic = [&t] { supprimertouteslesquipes1Click(t); };
  if (ElementMenu* e = c.element("tableauxwebpardefaut1"))
    e->sur_clic = [&t] { tableaux_web_par_defaut(t); };
  // Closing the web-file table: its file names made safe, every web page republished.
  if (t.classe_table && minuscules(t.classe_table->nom) == "fichier_web")
    t.sur_fermeture = [&t] {
      // The names are checked first, so that the republication works with the corrected ones.
      verifier_noms_fichiers_web(t);
      services_web().demander_republication();
    };
}

// The reserve, team and field-tool menus put their own items, with their handlers, in place
// of the window's plain items; a plain item that none of them makes is kept as it was.
void remplir_menu_garde(Menu& menu, const std::function<void(ElementMenu&)>& remplir) {
  struct Garde {
    std::string nom, legende;
    bool visible;
  };
  // Copies are taken, not pointers to the items, because the menu is emptied before they are used
  // again.
  std::vector<Garde> anciens;
  for (const auto& e : menu.elements()) anciens.push_back({e->nom(), e->legende(), e->visible()});
  menu.vider();
  remplir(menu);
  // Pairs a plain name with the one the refill uses for the same command. When the refill makes
  // "importer1", the old "importerun1" is dropped instead of appearing twice.
  static const std::map<std::string, std::string> autres_noms = {
      {"importerun1", "importer1"}, {"Rangauxnonclasss1", "Rangauxnonclasses1"}};
  for (const Garde& g : anciens) {
    auto a = autres_noms.find(g.nom);
    if (menu.trouver(g.nom) || (a != autres_noms.end() && menu.trouver(a->second))) continue;
    // A kept item goes to the end of the menu with its caption and visibility, but without a
    // handler. This is why captions and visibility are set before the refill and handlers after
    // it.
    menu.ajouter(g.nom, g.legende).fixer_visible(g.visible);
  }
}

void remplir_menus_importation(CommandesTable& c) {
  TFicheEntites& t = c.table;
  remplir_menu_garde(c.PopupMenuReserve, [&t](ElementMenu& m) {
    // The folder is passed as a function, so it can be asked for when it is needed and does not
    // freeze the folder open at the table's creation.
    remplir_menu_reserve(t, m, [] { return fenetre_application().dossier_competition(); });
  });
  remplir_menu_garde(c.PopupMenuEquipe, [&t](ElementMenu& m) { remplir_menu_equipes(t, m); });
  remplir_menu_garde(c.PopupMenuEdition,
                     [&t](ElementMenu& m) { remplir_menu_outils_champs(t, m); });
}

}  // namespace

// The column attributes are completed before the window object is built from the class. The
// equipping completes them again, which changes nothing by then.
TFicheEntites* creer_fiche_table(Symbole* classe, int haut, int gauche) {
  completer_attributs_colonnes(classe);
  auto* t = new TFicheEntites(classe);
  equiper_fiche_table(*t, haut, gauche);
  return t;
}

void equiper_fiche_table(TFicheEntites& fenetre, int haut, int gauche) {
  const Vocabulaire& v = voc();
  Symbole* classe = fenetre.classe_table;
  // A table that already has its commands is left as it is, so a repeated call neither doubles the
  // controls nor resets the size and position.
  if (!classe || commandes_de(fenetre)) return;
  completer_attributs_colonnes(classe);
  TFicheEntites* t = &fenetre;
  auto c = std::make_unique<CommandesTable>(*t);
  CommandesTable& k = *c;
  // The commands are handed over before anything else is done, because later steps find them
  // through commandes_de. Moving the pointer does not move the object, so the reference k stays
  // valid.
  t->extension = std::move(c);
  const RoleStation role = RoleStation::courant();
  // Selecting a range of rows is turned off on auxiliary and display stations, and below for
  // classes without processing; the piste table keeps it in both cases.
  if (estAuxiliaireOuDiapo() && classe != v.piste) t->StringGrid1.fixer_selection_plage(false);
  const ClassePourCommandes cc = ClassePourCommandes::de(classe);
  // Visibility is applied here so that the refill copies the right state of the plain items it
  // keeps, and once more after the refill for the items it has made.
  k.appliquer_visibilite(visibilite_commandes(cc, role));
  if (cc.sans_traitement && classe != v.piste) t->StringGrid1.fixer_selection_plage(false);
  if (role.diapo) k.BtnDocument.fixer_position(4, 50);
  // Captions come before the refill for the same reason: remplir_menu_garde copies them as they
  // stand, and an untranslated name would be kept.
  traduire_commandes(k);
  remplir_menus_importation(k);
  k.appliquer_visibilite(visibilite_commandes(cc, role));
  lier_commandes(k);
  initialiser_menu_ordre(*t);

  // Binding: the presence default and its check marks.
  if (Alo* d = description_champ(classe, sym("presence")))
    prsentpardfaut(*t, get_prop(d, v.defaut));

  // Columns: widths and headers.
  t->fixer_position(gauche, haut);
  // A column without a field or without a description keeps its default width and header. The
  // widths can be read directly as integers because completer_attributs_colonnes has filled the
  // missing ones.
  for (int col = 0; col < t->StringGrid1.nb_colonnes(); ++col) {
    Symbole* champ = t->champ_colonne(col);
    Alo* d = description_champ(classe, champ);
    if (!champ || !d) continue;
    const int largeur = EntToInt(get_prop(d, v.taille));
    t->StringGrid1.fixer_largeur_colonne(col, largeur);
    std::string titre;
    // These two columns have fixed titles: ligue1 takes the label of the ligue class, id the plain
    // letters. The others take a text chosen to fit the column width.
    if (champ->nom == "ligue1")
      titre = libelle_classe(v.ligue, "1");
    else if (champ->nom == "id")
      titre = "ID";
    else
      titre = texte_ajuste_largeur(d, largeur);
    t->StringGrid1.fixer_cellule(col, 0, majuscule_initiale(titre));
  }
  majgenre(*t);
  t->fixer_taille(900, 500);
  if (classe == v.piste) preparer_fenetre_pistes(*t);
  t->vider_reserve();
  if (!mode_diapo()) charger_fichier_des_du_contexte(*t);
  k.fixer_etat(std::string(), std::string());
}

// ---------------------------------------------------------------------------------------
// Showing

bool classe_attachable(Symbole* classe) {
  if (!classe) return false;
  return une_de(classe->nom,
                {"tireur", "equipe", "arbitre", "club", "ligue", "nation", "assistant", "piste"});
}

// The parent of the content panel tells where the content is now, while the detachee field tells
// where it should be. afficher_table_gen compares the two to decide whether it has to move
// anything.
bool contenu_dans_page(TFicheEntites& t) { return t.PanelToutEntites.parent() != &t; }

namespace {

// The grid's share of the content panel's height, in percent.
int proportion_grille(TFicheEntites& t) {
  // The share is measured down to the bottom of the grid, its offset included. A grid at 30 with a
  // height of 270 in a panel of 600 gives 50 percent. A panel with no height yet counts as 100,
  // which also avoids dividing by zero.
  const int h = t.PanelToutEntites.hauteur();
  if (h <= 0) return 100;
  return (t.StringGrid1.haut() + t.StringGrid1.hauteur()) * 100 / h;
}

void ajuster_grille(TFicheEntites& t, int p) {
  // The reverse of proportion_grille: 50 percent of a panel of 800 less an offset of 30 gives a
  // grid of 370. A grid that is not aligned to the top is left alone, as its height is not
  // governed by this share.
  if (t.StringGrid1.alignement() != Alignement::haut) return;
  const int h = t.PanelToutEntites.hauteur();
  t.StringGrid1.fixer_hauteur(p * h / 100 - t.StringGrid1.haut());
}

}  // namespace

void placement_par_defaut() {
  Alo* c = competition_courante();
  Symbole* cle = sym("placementTireurs");
  // A placement already chosen is kept, so calling this at each display of a table changes the
  // competition and marks it modified at most once.
  if (!c || get_prop(c, cle) || !est_par_equipes() || mode_diapo()) return;
  put_prop(c, sym("droitier_a_droite"), cle);
  marquer_modifiee();
}

// Compares the wanted place of the table with its present one, and moves the content when they
// differ or just shows it when they agree. The rows are sorted and drawn after that, in the final
// place. Changing the detachee field and calling this again is how a table is docked or detached.
void afficher_table_gen(Symbole* classe, bool modal) {
  placement_par_defaut();
  if (classe == voc().nation) completer_nations();
  TFicheEntites* t = fiche_table(classe);
  if (!t) return;
  panneaux_arbitres(*t);
  CommandesTable* c = commandes_de(*t);
  const bool attachable = classe_attachable(classe);
  // The web tables have no page in the main window, so they are made detached at each display and
  // offer neither the attach nor the detach button.
  const bool force_detachee = classe && une_de(classe->nom, {"url_live_video", "fichier_web"});
  if (force_detachee) t->detachee = true;
  PagesPrincipales& p = pages_principales();
  if (attachable || force_detachee) {
    const bool diapo = mode_diapo();
    if (c) {
      // The two buttons share one place, since at most one of them is visible: detach when docked,
      // attach when detached, and none on a display station.
      c->BtnDetacher.fixer_position(c->BtnRattacher.gauche(), c->BtnDetacher.haut());
      c->BtnDetacher.fixer_visible(!diapo && attachable && !t->detachee);
      c->BtnRattacher.fixer_visible(!diapo && attachable && t->detachee);
      c->BtnFermer.fixer_visible(!t->detachee);
    }
    // Null when there is no main window or when it has no page for the class; the table then falls
    // back to its own window.
    Panneau* page = p.page ? p.page(classe) : nullptr;
    if (!t->detachee && page && !contenu_dans_page(*t)) {
      t->cacher();
      // The share must be measured before the move, because the panel takes the height of the page
      // once it is laid out there. It is applied again after the layout, when the new height is
      // known.
      const int prop = proportion_grille(*t);
      page->ajouter(t->PanelToutEntites);
      t->PanelToutEntites.fixer_alignement(Alignement::client);
      page->disposer();
      ajuster_grille(*t, prop);
      if (p.montrer_onglet) p.montrer_onglet(classe, true);
    } else if (t->detachee && contenu_dans_page(*t)) {
      const int prop = proportion_grille(*t);
      t->ajouter(t->PanelToutEntites);
      t->disposer();
      ajuster_grille(*t, prop);
      // These bounds serve when no main window answers. They give a window at 40, 40 measuring 920
      // by 620, that is 80 less than the bounds each way.
      int g = 0, h = 0, l = 1000, ht = 700;
      if (p.limites) p.limites(g, h, l, ht);
      t->fixer_position(g + 40, h + 40);
      // The size is computed at the first detachment alone; later ones keep the size the window
      // has, including one the user gave it.
      if (t->nb_affichages_detaches == 0)
        t->fixer_taille(std::max(200, l - 80), std::max(150, ht - 80));
      ++t->nb_affichages_detaches;
      t->montrer();
      // In front of the main window whose button detached it.
      t->amener_devant();
      if (p.montrer_onglet) p.montrer_onglet(classe, false);
    } else if (t->detachee) {
      // The modal request is honoured for a table that already stands in its own window; docking
      // and detaching do not look at it.
      if (modal)
        t->montrer_modal();
      else
        t->montrer();
    } else if (!page) {
      t->montrer();  // no main window to dock into: shown on its own
    } else if (p.montrer_onglet) {
      p.montrer_onglet(classe, true);
    }
    // The visibility of the top buttons has just changed, so they are placed again to close the
    // gaps.
    if (c) c->ranger_boutons();
  }
  trier_table(*t);
  t->afficher_tout();
  if (!modal) t->combien();
  // The message is shown once per run, at the first display of the fencers on an auxiliary
  // station, not at each opening of the table.
  static bool console_montree = false;
  if (mode_auxiliaire() && classe == voc().tireur && !console_montree) {
    console(texte("saisie_affil_nouv_dans_ppal"));
    console_montree = true;
  }
}

void afficher_table(Symbole* classe) { afficher_table_gen(classe, false); }
void afficher_table_modale(Symbole* classe) { afficher_table_gen(classe, true); }

void afficher_table_rattachee(Symbole* classe) {
  // Clearing the field is enough: the display that follows sees content outside its page and docks
  // it.
  if (TFicheEntites* t = fiche_table(classe)) t->detachee = false;
  afficher_table(classe);
}

void DetacherRattacher(TFicheEntites& t) {
  if (!classe_attachable(t.classe_table)) return;
  // The labels of the main window are emptied before the switch, so that the counts of a table
  // leaving its page do not stay there.
  if (pages_principales().etiquettes_etat) pages_principales().etiquettes_etat("", "");
  t.detachee = !t.detachee;
  afficher_table(t.classe_table);
}

// ---------------------------------------------------------------------------------------
// The video referee of a bout

Alo* arbitre_video_de(Alo* arbitres, Alo* candidats, int index) {
  Symbole* video = sym("arbitreVideo");
  Symbole* arbitre = sym("arbitre");
  // The element found at the index is reused. With one referee in the list, index 0 answers that
  // referee with arbitre set, while index 1 goes on to the candidates below.
  if (Alo* a = nieme(arbitres, index); est_objet(a)) {
    put_prop(a, nullptr, video);
    put_prop(a, index == 0 ? sym_vrai() : nullptr, arbitre);
    return a;
  }
  // The places fill in order: with an empty list index 1 gives nil, because index 0 is still
  // missing, whereas index 0 itself takes the first candidate. The list of the bout is not changed
  // here.
  if (index > 0 && !nieme(arbitres, index - 1)) return nullptr;
  Alo* premier = consp(candidats) ? car(candidats) : nullptr;
  if (!est_objet(premier)) return nullptr;
  put_prop(premier, sym_vrai(), video);
  put_prop(premier, nullptr, arbitre);
  return premier;
}

// ---------------------------------------------------------------------------------------
// The reload after a reception on an auxiliary station

bool recharger_lignes_reception(TFicheEntites& t, const std::string& dossier) {
  Symbole* marque = sym("justecharge");
  auto effacer_marques = [&t, marque] {
    for (int l = 1; l < t.nb_lignes(); ++l)
      if (Alo* e = t.entite(l)) put_prop(e, nullptr, marque);
  };
  const std::string fichier = nom_fichier_table(&t, dossier);
  // A missing file would leave no row marked, and every row would go.
  if (fichier.empty() || !fichier_existe(fichier)) return false;
  // A mark left from an earlier load would make a row look as if it were in the file and keep it
  // when it should go.
  effacer_marques();
  // The current row's entity, held so that it is still the same object when it is looked
  // for again (its row may go meanwhile).
  Alo* courante = t.entite(t.StringGrid1.ligne());
  if (courante) incr_compte(courante);
  // A negative result means that the load did not complete. Unmarked rows may then simply not have
  // been reached, so nothing is removed.
  const bool entier = charger2(&t, fichier, true, true) >= 0;
  if (entier) {
    // Loaded rows refer to other entities by key; the keys become objects here, before the rows
    // are redrawn and sorted.
    remplacer_cles(&t);
    t.debut_maj();
    // Goes from the last row to the first, because removing a row shifts those below it and a
    // forward loop would skip the next one. A row without an entity is removed too.
    for (int l = t.nb_lignes() - 1; l >= 1; --l)
      if (Alo* e = t.entite(l); !e || !get_prop(e, marque)) t.supprimer_ligne_entite(l);
    t.fin_maj();
    t.afficher_tout();
    trier_table(t);
    t.combien();
  }
  if (courante) {
    // The row is looked up again because removal and sorting have changed the numbers. When the
    // entity is gone the index is not positive and the selection is left as it is.
    if (const int l = indice_entite(t, courante); l > 0) selectionner_ligne(t, l);
    // Gives back the count taken before the load, on success and on failure alike; if the row was
    // removed, this may be the last hold on the entity, so it must not be used after this line.
    dereferencer(courante);
  }
  // The marks serve this one reload and are cleared whatever the result, so that they do not stay
  // on the entities.
  effacer_marques();
  return entier;
}

}  // namespace valdore
