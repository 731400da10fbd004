/*
 * Equips an entity table with its buttons and menus, binds them to the table's commands, and moves
 * its content between a page of the main window and a window of its own. equiper_fiche_table does
 * the setup in a fixed order: controls, visibility, captions, rebuilt menus, handlers.
 * afficher_table_gen then compares the detachee flag with where the content panel really is, and
 * moves the panel when the two disagree. The main window is reached only through the hooks in
 * pages_principales, and installer_vues_tables_fenetres hands these functions to the entity layer.
 */
#include "entities/windows/table_window.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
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
#include "entities/windows/table_menus.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "services/document_services.h"
#include "services/table_services.h"
#include "services/web_services.h"

#include <algorithm>

namespace valdore {

namespace {

void popup_a(CommandesTable& c, Menu& m, Bouton& b) {
  // Under the mouse that pressed the button, wherever the table shows (docked or not).
  m.montrer_a_la_souris(c.table.gauche() + b.droite(), c.table.haut() + b.haut());
}

}  // namespace

// One shared record of hooks into the main window, empty until something fills it. Test a hook
// before calling it: calling an empty std::function throws.
PagesPrincipales& pages_principales() {
  static PagesPrincipales p;
  return p;
}

// ---------------------------------------------------------------------------------------
// Captions

void traduire_commandes(CommandesTable& c) {
  const bool diapo = mode_diapo();
  // A key ending in "..." is looked up without the dots, which are put back after the text:
  // "fichier..." gives the text of "fichier" followed by "...". A key of three characters or fewer
  // is looked up as it stands.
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
  // A second text for the buttons, which matters most for those whose caption is a bare sign: "<<"
  // gets the text of "rattacher", "X" that of "fermer".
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
    for (const ElementCommande& e : elements) {
      ElementMenu* item = c.element(e.nom);
      std::string cle = e.cle;
      // Items the reserve, team and field-tool menus replaced under another name are gone.
      if (cle.empty() || !item) continue;
      // These two captions follow the mode instead of their table key. In a slideshow
      // DocumentADefinir becomes "affichage..." and DocAModele "affichage"; otherwise they use
      // "document".
      if (std::string(e.nom) == "DocAModele" || std::string(e.nom) == "DocumentADefinir")
        cle = doc + (std::string(e.nom) == "DocumentADefinir" ? "..." : "");
      item->fixer_legende(points(cle));
    }
  }
  // From here captions are set by hand, replacing whatever the loop gave. The items are used
  // without a null test, so they must exist under these names both in the plain menus and in the
  // rebuilt ones.
  c.element("changerpass1")->fixer_legende(texte_maj("saisir") + " " + texte("passwd"));
  c.element("effacer_un_pass1")->fixer_legende(texte_maj("effacer") + " " + texte("passwd"));
  c.element("Tailledesnomscourts1")->fixer_legende(texte_maj("taille_noms_courts"));
  c.element("MenuGlobal")->fixer_legende("Global");
  c.element("MenuParcompetition")->fixer_legende(texte_maj("par_competition"));
  c.element("Classementdesnationsdelarserve1")->fixer_legende(texte_maj("classement_nations"));
  Alo* compe = competition_courante();
  // Only the true symbol counts as yes; any other value gives no. Each pair therefore ends up with
  // one mark.
  const bool series = get_prop(compe, sym("calcul_serie_avec_tireurs")) == sym_vrai();
  const bool pts = get_prop(compe, sym("calcul_points_avec_tireurs")) == sym_vrai();
  for (const char* n : {"ouiCalculSerie", "ouiCalculPoints"})
    c.element(n)->fixer_legende(texte("oui"));
  for (const char* n : {"nonCalculSerie", "nonCalculPoints"})
    c.element(n)->fixer_legende(texte("non"));
  c.element("ouiCalculSerie")->fixer_coche(series);
  c.element("nonCalculSerie")->fixer_coche(!series);
  c.element("ouiCalculPoints")->fixer_coche(pts);
  c.element("nonCalculPoints")->fixer_coche(!pts);
}

// ---------------------------------------------------------------------------------------
// The printed list of a table

void DocAModeleClick(TFicheEntites& t) {
  // Has the documents layer fill the sub-menu of DocAModele with models, then gives a handler to
  // the entries that lack one.
  CommandesTable* c = commandes_de(t);
  ElementMenu* e = c ? c->element("DocAModele") : nullptr;
  if (!e) return;
  services_documents().maj_menu_modeles(vue_table(t), *e, sym("list"), std::string());
  // Each model item the documents layer put there opens its model.
  for (const auto& item : e->elements()) {
    // An item that already has a handler keeps it, so running this again on the same entries binds
    // nothing twice.
    if (item->est_separateur() || item->sur_clic) continue;
    // The handler keeps a pointer to the item itself, since ListeClick needs to know which model
    // was chosen; the loop variable would be gone by then.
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

void DocumentADefinirClick(TFicheEntites& t) {
  // The settings hang on a symbol named after the class, for example info_list_tireur, so each
  // class has its own. A table without a class uses the bare prefix.
  Symbole* modele =
      sym(("info_list_" + (t.classe_table ? t.classe_table->nom : std::string())).c_str());
  put_prop(modele, sym("list"), sym("type"));
  put_prop(modele, t.classe_table, sym("classeDeBase"));
  // When lire_info_liste returns false, no document is prepared.
  if (services_documents().lire_info_liste(modele)) preparer_document_table(t, modele);
}

// Puts the standard button panel back and hides the two referee panels. afficher_table_gen calls
// it on each display, so a table does not reopen on a panel left from earlier use.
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

// Binds buttons, grid and menu items to the table's commands. The handlers hold references to the
// table and its controls, so both must live as long as the items can be clicked. It has to run
// after the menus are rebuilt, because remplir_menu_garde keeps no handler of the items it carries
// over.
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
  // Sorting comes first so that the redraw shows the rows in their new order; the count then
  // renews the status texts.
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
      vue_table(t).cacher();
  };
  c.BtnAide.sur_clic = [] { aide("##aide_tables"); };
  c.BtnListeTableaux.sur_clic = [] { services_tableaux().texte_tableaux_actifs(); };
  c.chgtFormuTab.sur_clic = [&t] { Chargmodle1Click(t); };
  // The letters A and P mark the selection absent or present.
  vue_table(t).StringGrid1.sur_touche = [&t](char k) { touche_table(t, k); };
  // A right click on the rows opens the edit menu.
  vue_table(t).StringGrid1.fixer_menu_popup(&c.PopupMenuEdition);
  // Columns dragged to another place or widened by the user are kept by the class.
  vue_table(t).StringGrid1.sur_colonne_deplacee = [&t](int, int) { StringGrid1ColumnMoved(t); };
  vue_table(t).StringGrid1.sur_largeur_colonne = [&t](int) { StringGrid1MouseUp(t); };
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
    // The copy a = action is needed because C++17 does not let a lambda capture a structured
    // binding by name; it also frees the handler from the local array.
    c.element(nom)->sur_clic = [&t, a = action, par_modele] {
      const ServicesDocuments& d = services_documents();
      // Availability is tested at each click, so a service that becomes ready later works without
      // binding again. DocumentADefinir and imprimerpass need only the documents service, the
      // other two the model files as well.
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
  // This item and the next may be missing from the menus, so they are tested, unlike those above,
  // which must exist.
  if (ElementMenu* e = c.element("supprimertouteslesquipes1"))
    e->sur_clic = [&t] { supprimertouteslesquipes1Click(t); };
  if (ElementMenu* e = c.element("tableauxwebpardefaut1"))
    e->sur_clic = [&t] { tableaux_web_par_defaut(t); };
  // Closing the web-file table: its file names made safe, every web page republished.
  if (t.classe_table && minuscules(t.classe_table->nom) == "fichier_web")
    vue_table(t).sur_fermeture = [&t] {
      // The names are corrected before republication is requested, so that the request follows the
      // corrected names.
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
  // The old items are copied before vider removes them. Only name, caption and visibility are
  // kept: handlers, shortcuts, check marks and sub-items are lost, and lier_commandes has to set
  // again what a kept item needs.
  std::vector<Garde> anciens;
  for (const auto& e : menu.elements()) anciens.push_back({e->nom(), e->legende(), e->visible()});
  menu.vider();
  remplir(menu);
  // Old names whose replacement is spelled differently. Without the pair, importerun1 would not be
  // found after the refill and would come back as a second entry beside importer1.
  static const std::map<std::string, std::string> autres_noms = {
      {"importerun1", "importer1"}, {"Rangauxnonclasss1", "Rangauxnonclasses1"}};
  // Kept items go after the new ones, in their former order. An old item is dropped when the
  // refilled menu has its name or, through the map, its new name.
  for (const Garde& g : anciens) {
    auto a = autres_noms.find(g.nom);
    if (menu.trouver(g.nom) || (a != autres_noms.end() && menu.trouver(a->second))) continue;
    menu.ajouter(g.nom, g.legende).fixer_visible(g.visible);
  }
}

void remplir_menus_importation(CommandesTable& c) {
  TFicheEntites& t = c.table;
  remplir_menu_garde(c.PopupMenuReserve, [&t](ElementMenu& m) {
    // The competition folder is asked for when the ranking is written, not when the menu is built.
    remplir_menu_reserve(t, m, [] { return fenetre_application().dossier_competition(); });
  });
  remplir_menu_garde(c.PopupMenuEquipe, [&t](ElementMenu& m) { remplir_menu_equipes(t, m); });
  remplir_menu_garde(c.PopupMenuEdition,
                     [&t](ElementMenu& m) { remplir_menu_outils_champs(t, m); });
}

}  // namespace

// Makes a table and equips it, returning a plain pointer that this function neither stores nor
// deletes. The column attributes are completed before the constructor runs, and
// equiper_fiche_table does it again because it can also be reached without passing here.
TFicheEntites* creer_fiche_table(Symbole* classe, int haut, int gauche) {
  completer_attributs_colonnes(classe);
  auto* t = new TFicheEntites(classe);
  equiper_fiche_table(*t, haut, gauche);
  return t;
}

void equiper_fiche_table(TFicheEntites& fenetre, int haut, int gauche) {
  const Vocabulaire& v = voc();
  Symbole* classe = fenetre.classe_table;
  // A table without a class, or one that already has its controls, is left untouched, so a second
  // call does no harm.
  if (!classe || commandes_de(fenetre)) return;
  completer_attributs_colonnes(classe);
  TFicheEntites* t = &fenetre;
  auto c = std::make_unique<CommandesTable>(*t);
  CommandesTable& k = *c;
  // Ownership passes to the table here, and k stays valid because moving the unique_ptr does not
  // move the object. This must precede initialiser_menu_ordre, which finds the controls through
  // the table and would otherwise return without doing anything.
  t->extension = std::move(c);
  const RoleStation role = RoleStation::courant();
  if (estAuxiliaireOuDiapo() && classe != v.piste)
    vue_table(*t).StringGrid1.fixer_selection_plage(false);
  const ClassePourCommandes cc = ClassePourCommandes::de(classe);
  // Visibility is applied twice. This first pass sets the flags that remplir_menu_garde copies
  // along with the kept items; the second, after the rebuild, reaches the items the rebuild has
  // just created.
  k.appliquer_visibilite(visibilite_commandes(cc, role));
  if (cc.sans_traitement && classe != v.piste)
    vue_table(*t).StringGrid1.fixer_selection_plage(false);
  if (role.diapo) k.BtnDocument.fixer_position(4, 50);
  // Captions are set before the rebuild because kept items carry their current caption over.
  traduire_commandes(k);
  remplir_menus_importation(k);
  k.appliquer_visibilite(visibilite_commandes(cc, role));
  // Handlers come after the rebuild, which would have discarded them.
  lier_commandes(k);
  initialiser_menu_ordre(*t);

  // The container's own preparation: columns, gender, caption, reserve and context.
  preparer_fiche_table(*t, haut, gauche);
  if (classe == v.piste) preparer_fenetre_pistes(*t);
  // Counted, the table's texts go to its status bar, or to the main window's labels too while
  // it is docked.
  k.sur_etat = [t, &k](const std::string& premier, const std::string& second) {
    PagesPrincipales& p = pages_principales();
    if (!t->detachee && p.etiquettes_etat) p.etiquettes_etat(premier, second);
    k.fixer_etat(premier, second);
  };
  // Starts with blank texts through fixer_etat directly, so the main window's labels are not
  // touched while the table is only being prepared.
  k.fixer_etat(std::string(), std::string());
}

// ---------------------------------------------------------------------------------------
// Showing

bool contenu_dans_page(TFicheEntites& t) {
  // The answer comes from the panel's real parent, not from the detachee flag. afficher_table_gen
  // relies on the difference between them. Asking also creates the window if the table has none
  // yet.
  VueTable& v = vue_table(t);
  return v.PanelToutEntites.parent() != &v;
}

namespace {

// The grid's share of the content panel's height, in percent.
int proportion_grille(TFicheEntites& t) {
  // Measures the bottom edge of the grid against the panel. With the grid at top 20, height 380,
  // in a panel 500 high, the result is 400 * 100 / 500 = 80. A panel without height counts as 100,
  // which avoids a division by zero.
  const int h = vue_table(t).PanelToutEntites.hauteur();
  if (h <= 0) return 100;
  return (vue_table(t).StringGrid1.haut() + vue_table(t).StringGrid1.hauteur()) * 100 / h;
}

// Gives the grid the same share of the panel's new height: at 80 percent, a panel 700 high and a
// grid top of 20 give 560 - 20 = 540. Only a grid aligned to the top is resized; with the client
// alignment set by VueTable nothing changes here.
void ajuster_grille(TFicheEntites& t, int p) {
  if (vue_table(t).StringGrid1.alignement() != Alignement::haut) return;
  const int h = vue_table(t).PanelToutEntites.hauteur();
  vue_table(t).StringGrid1.fixer_hauteur(p * h / 100 - vue_table(t).StringGrid1.haut());
}

}  // namespace

// Shows the table of a class, docked or on its own, then sorts and redraws it. The branches
// compare the wanted place (detachee) with the actual one (contenu_dans_page): a mismatch moves
// the content panel, a match only shows the window or tab again.
void afficher_table_gen(Symbole* classe, bool modal) {
  placement_par_defaut();
  if (classe == voc().nation) completer_nations();
  TFicheEntites* t = fiche_table(classe);
  if (!t) return;
  panneaux_arbitres(*t);
  CommandesTable* c = commandes_de(*t);
  const bool attachable = classe_attachable(classe);
  const bool force_detachee =
      classe && (classe->nom == "url_live_video" || classe->nom == "fichier_web");
  // These two classes are set back to detached on each display, whatever was asked before.
  if (force_detachee) t->detachee = true;
  PagesPrincipales& p = pages_principales();
  if (attachable || force_detachee) {
    const bool diapo = mode_diapo();
    if (c) {
      // Both buttons take the same left position, since at most one shows: detach while docked,
      // attach while detached. A slideshow shows neither.
      c->BtnDetacher.fixer_position(c->BtnRattacher.gauche(), c->BtnDetacher.haut());
      c->BtnDetacher.fixer_visible(!diapo && attachable && !t->detachee);
      c->BtnRattacher.fixer_visible(!diapo && attachable && t->detachee);
      c->BtnFermer.fixer_visible(!t->detachee);
    }
    // Stays null when there is no main window hook or when it has no page for this class; the
    // branches below then leave the table in its own window.
    Panneau* page = p.page ? p.page(classe) : nullptr;
    if (!t->detachee && page && !contenu_dans_page(*t)) {
      vue_table(*t).cacher();
      // The share is measured before the panel changes parent, and applied only after disposer has
      // laid out the page, because ajuster_grille reads the panel's new height.
      const int prop = proportion_grille(*t);
      page->ajouter(vue_table(*t).PanelToutEntites);
      vue_table(*t).PanelToutEntites.fixer_alignement(Alignement::client);
      page->disposer();
      ajuster_grille(*t, prop);
      if (p.montrer_onglet) p.montrer_onglet(classe, true);
    } else if (t->detachee && contenu_dans_page(*t)) {
      const int prop = proportion_grille(*t);
      vue_table(*t).ajouter(vue_table(*t).PanelToutEntites);
      vue_table(*t).disposer();
      ajuster_grille(*t, prop);
      // These values stand when no limites hook is set: the window then opens at 40, 40 with a
      // size of 920 by 620.
      int g = 0, h = 0, l = 1000, ht = 700;
      if (p.limites) p.limites(g, h, l, ht);
      t->fixer_position(g + 40, h + 40);
      // Only the first detachment sets the size, so later ones keep what the user chose. The
      // minimum applies to a small main window: a width of 250 gives 170, raised to 200.
      if (t->nb_affichages_detaches == 0)
        t->fixer_taille(std::max(200, l - 80), std::max(150, ht - 80));
      ++t->nb_affichages_detaches;
      vue_table(*t).montrer();
      // In front of the main window whose button detached it.
      vue_table(*t).amener_devant();
      // Withdraws the class's tab, as its content is no longer in the page.
      if (p.montrer_onglet) p.montrer_onglet(classe, false);
    } else if (t->detachee) {
      if (modal)
        vue_table(*t).montrer_modal();
      else
        vue_table(*t).montrer();
    } else if (!page) {
      vue_table(*t).montrer();  // no main window to dock into: shown on its own
    } else if (p.montrer_onglet) {
      // The content is already in its page, so only the tab has to be brought up.
      p.montrer_onglet(classe, true);
    }
    if (c) c->ranger_boutons();
  }
  // Runs after any move, so the rows are sorted and drawn where they now stand.
  trier_table(*t);
  t->afficher_tout();
  // A modal display is not counted, which leaves the status texts as they were.
  if (!modal) t->combien();
  // Static, so the message appears once per run of the program, the first time an auxiliary
  // station displays the fencer table.
  static bool console_montree = false;
  if (mode_auxiliaire() && classe == voc().tireur && !console_montree) {
    console(texte("saisie_affil_nouv_dans_ppal"));
    console_montree = true;
  }
}

void afficher_table(Symbole* classe) { afficher_table_gen(classe, false); }
void afficher_table_modale(Symbole* classe) { afficher_table_gen(classe, true); }

void afficher_table_rattachee(Symbole* classe) {
  // The flag is cleared before the display, which then docks the content. For url_live_video and
  // fichier_web, afficher_table_gen sets it again and they stay detached.
  if (TFicheEntites* t = fiche_table(classe)) t->detachee = false;
  afficher_table(classe);
}

void DetacherRattacher(TFicheEntites& t) {
  if (!classe_attachable(t.classe_table)) return;
  // The main window's labels are emptied first because a detached table no longer writes to them,
  // and the old counts would stay. When the table is docked instead, the count made by
  // afficher_table fills them again.
  if (pages_principales().etiquettes_etat) pages_principales().etiquettes_etat("", "");
  // Only the flag is flipped here; afficher_table sees that it no longer matches the panel's place
  // and does the move.
  t.detachee = !t.detachee;
  afficher_table(t.classe_table);
}

// ---------------------------------------------------------------------------------------
// The order menu

void initialiser_menu_ordre(TFicheEntites& t) {
  // Creates an item for each known order, all hidden and with the raw key as a temporary caption;
  // BtnOrdreClick chooses which show and gives them their text. Emptying the menu first allows a
  // repeated call without duplicates.
  CommandesTable* c = commandes_de(t);
  if (!c) return;
  c->PopupMenuOrdre.vider();
  for (const ElementOrdre& e : tous_elements_ordre()) {
    ElementMenu& m = c->PopupMenuOrdre.ajouter(e.nom, e.cle);
    m.fixer_visible(false);
    // A copy of the key goes into the handler, which outlives the loop's element.
    const std::string cle = e.cle;
    m.sur_clic = [&t, cle] { choisir_ordre(t, cle); };
  }
}

void BtnOrdreClick(TFicheEntites& t) {
  CommandesTable* c = commandes_de(t);
  if (!c) return;
  const std::string classe = t.classe_table ? t.classe_table->nom : std::string();
  const std::string texte_ligue =
      trim_espaces(AloToTexte(get_prop(competition_courante(), sym("texte_ligue"))));
  // Worked out at each click, since the orders offered depend on the class and on settings of the
  // current competition that may have changed.
  const auto visibles = elements_menu_ordre(classe, est_ffe(), est_par_equipes(), texte_ligue);
  for (const ElementOrdre& e : tous_elements_ordre()) {
    // Used without a null test: initialiser_menu_ordre must already have added an item for each
    // entry of this same list.
    ElementMenu* m = c->PopupMenuOrdre.trouver(e.nom);
    m->fixer_visible(false);
    for (const ElementOrdre& v : visibles)
      if (v.nom == e.nom) {
        m->fixer_visible(true);
        // The caption comes from the visible entry, not from the general list, so it can vary with
        // the competition.
        m->fixer_legende(texte_maj(v.legende));
      }
    // Checks the item whose key is the table's current order; hidden items are updated too, so no
    // old mark remains.
    m->fixer_coche(t.cle_ordre == sym(e.cle.c_str()));
  }
  c->PopupMenuOrdre.montrer_a_la_souris(t.gauche() + c->PanelEntiteSTD.droite() + 50,
                                        t.haut() + c->BtnOrdre.haut());
}

// ---------------------------------------------------------------------------------------
// Installation

void installer_vues_tables_fenetres() {
  VuesTables v;
  v.equiper = [](TFicheEntites& t, int haut, int gauche) { equiper_fiche_table(t, haut, gauche); };
  v.afficher = [](Symbole* classe, bool modal) { afficher_table_gen(classe, modal); };
  // The main window's side is read when asked: the shell fills it once its window is made.
  v.limites = [](int& gauche, int& haut, int& largeur, int& hauteur) {
    // Without the hook the four values are left unchanged, so defaults set by the caller remain in
    // force.
    if (pages_principales().limites) pages_principales().limites(gauche, haut, largeur, hauteur);
  };
  v.libelle_tireurs = [](const std::string& libelle) {
    if (pages_principales().libelle_tireurs) pages_principales().libelle_tireurs(libelle);
  };
  installer_vues_tables(std::move(v));
}

}  // namespace valdore
