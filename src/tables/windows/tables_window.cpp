/*
 * Shows the elimination tables of a competition: a toolbar with popup menus, a quick search, and
 * one picture per series of tables, cut into horizontal bands on a surface that slides under a
 * fixed frame. A change elsewhere reaches the window through the port installed at the end; it
 * only queues the series, and the repeated maj_affiche_tableaux draws the queue, lays out the
 * panels, updates the outlines and scrolls to the followed match. Drawing, layout, outlines and
 * scrolling go in that order, because the layout needs the picture sizes and the scrolling needs
 * the panel positions. The drawing, the clicks and the search share series_, whose index is the
 * series row minus 1, along with recherche_, suivi_ and surlignes_. Replaced series wait hidden in
 * a_liberer_, since one of their mouse handlers may still be running.
 */
#include "tables/windows/tables_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/windows/table_window.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "pools/formula.h"
#include "pools/pool_formula_view.h"
#include "pools/windows/pools_window.h"
#include "services/apparatus_link.h"
#include "services/document_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/general_matches.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/table_documents.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_redo.h"
#include "tables/table_services.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"
#include "tables/windows/table_choice.h"
#include "ui/help_window.h"
#include "ui/model_menus.h"

#include <algorithm>

namespace valdore {

namespace {

// Panel colour of the series modified last; maj_affiche_tableaux gives it to that one series and
// the button-face colour to the others.
constexpr Couleur VERT_SUIVI = couleur_rvb(0, 128, 0);
// Must stay in ascending order: changer_taille_police takes the first size above the current one
// or the last size below it. A size from the font dialog need not be in the list: 9 goes up to 10
// and down to 8.
const int TAILLES_ZOOM[] = {5, 6, 7, 8, 10, 12, 16, 22, 28};

// Time base of the delays in this window. They are differences between two readings, and some of
// the stored times use 0 to mean that nothing has happened yet.
int64_t maintenant_ms() { return horloge().millisecondes(); }

// The series row (from 1) of a table name; 0 when none.
int ligne_de_serie(Alo* nom) {
  // The row is the position in suites_tableaux(), the same list redessiner walks to fill series_,
  // so row r is series_[r - 1]. Callers must test for a row below 1 before indexing.
  Alo* serie = suite_du_tableau(nom);
  const std::vector<Alo*> suites = suites_tableaux();
  for (size_t i = 0; i < suites.size(); ++i)
    if (suites[i] == serie) return static_cast<int>(i) + 1;
  return 0;
}

// A command of a part still to come tells the user so.
void pas_disponible() { information(texte("partie_pas_encore_disponible")); }

// A document, HTML or web item: the documents of the tables phase start it.
void document(const std::string& nom) {
  // The item name is itself the command. A false return means the name was not taken, and the user
  // is then told that it is not available.
  if (!commande_document_tableaux(nom)) pas_disponible();
}

// The multi-table rows of the formula offered for the number of competitors of the tables,
// those of the whole competition first; each item makes the document of its row.
void remplir_plusieurs_tableaux(ElementMenu& menu) {
  // The submenu is filled again each time the document menu opens, so the items of the previous
  // opening must go first or they would appear twice.
  menu.vider();
  Alo* lignes = liste_entites(StrToSym("multi_affichage"));
  // Before the tables begin, the number is that of the competitors coming out of the pools;
  // afterwards it is the length of the initial ranking.
  const int n = avant_tableaux() ? nb_entites_fin_poules() : longueur(clastab_initial());
  std::vector<std::pair<int, Alo*>> globales, autres;
  int rang = 0;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    // The rank is counted before the filter because it becomes part of the item name and must
    // point to the row in the full list. If only rows 2 and 4 accept n, the items are
    // MenuPlusieursTab2 and MenuPlusieursTab4, not 1 and 2.
    ++rang;
    if (!dans_max_min(car(c), n)) continue;
    (get_prop(car(c), StrToSym("serie")) == StrToSym("global") ? globales : autres)
        .push_back({rang, car(c)});
  }
  // The click action keeps its own copy of the name, since it runs long after the list and the
  // local strings are gone.
  auto ajouter = [&menu](const std::pair<int, Alo*>& l) {
    const std::string nom = "MenuPlusieursTab" + std::to_string(l.first);
    menu.ajouter(nom, get_prop_texte(l.second, StrToSym("nom_etendu"))).sur_clic = [nom] {
      document(nom);
    };
  };
  for (const auto& l : globales) ajouter(l);
  if (!globales.empty() && !autres.empty()) menu.ajouter_separateur("MenuPlusieursTabSeparateur");
  for (const auto& l : autres) ajouter(l);
  // The submenu is enabled as soon as the formula has rows, even when none accepts this number of
  // competitors. The list is read up to here, so its cells are freed last.
  menu.fixer_actif(consp(lignes));
  liberer_cellules(lignes);
}

bool phase_en_cours_ou_finie() {
  // True once the tables are past their constitution step, and still true when the competition is
  // finished.
  return etat_est("termine") || (etat_est("tableaux") && !etat_est("tableaux", "constitution"));
}

// A menu item made with its action, or only captioned again once the menus are made (a
// language change).
ElementMenu& item_menu(bool legendes_seules, ElementMenu& m, const std::string& nom,
                       const std::string& legende, std::function<void()> clic) {
  // In captions-only mode the item must exist already, as the result of trouver is used without a
  // test. The action passed in is dropped: the one from the first pass stays, and so do the check
  // mark and the visibility.
  if (legendes_seules) {
    ElementMenu& e = *m.trouver(nom);
    e.fixer_legende(legende);
    return e;
  }
  ElementMenu& e = m.ajouter(nom, legende);
  e.sur_clic = std::move(clic);
  return e;
}

// The outline of a match zone in the picture of its band.
void cadre_epais(Canevas& c, const ZoneMatch& z, double dy, Couleur couleur, int epaisseur) {
  // Zones are measured in the whole picture while the canvas starts at dy, hence the subtraction:
  // with dy at 1000, a zone whose top is 1040 is drawn from 40.
  c.couleur_pinceau = couleur;
  c.epaisseur_pinceau = epaisseur;
  const double g = z.gauche, h = z.haut - dy, d = z.gauche + z.largeur, b = z.haut + z.hauteur - dy;
  c.ligne(g, h, d, h);
  c.ligne(d, h, d, b);
  c.ligne(d, b, g, b);
  c.ligne(g, b, g, h);
  // The width goes back to 1 because the same canvas may be drawn on again after this outline.
  c.epaisseur_pinceau = 1;
}

}  // namespace

// The order matters. The menus must exist before legendes, which captions them a second time
// through menus_faits_, and before maj_boutons_etat, which looks items up by name and uses the
// result without a test.
TFicheTableaux::TFicheTableaux() : Fiche("TFicheTableaux") {
  police_.famille = "Arial";
  police_.taille = 8;
  construire();
  construire_menus();
  legendes();
  maj_boutons_etat();
  suivre_oris();
}

// Holds the button captions that depend on the language, so it can run again after a language
// change. Buttons with a fixed sign, such as the zoom and scroll ones, get theirs in construire.
void TFicheTableaux::legendes() {
  fixer_legende(majuscule_initiale(texte_pluriel("tableau")));
  BtnDeroulement.fixer_legende(texte_maj("deroulement"));
  BtnSaisie.fixer_legende(texte_maj("saisie"));
  BtnPistesArbi.fixer_legende(majuscule_initiale(texte_pluriel("piste")) + " - " +
                              majuscule_initiale(texte_pluriel("arbitre")));
  BtnDoc.fixer_legende(texte_maj("document"));
  BtnDocuments.fixer_legende(texte_maj("document") + " (" + texte("modele") + ")");
  BtnActualiser.fixer_legende(texte_maj("actualiser"));
  ImageReseau.fixer_legende(texte_maj("reception_aux"));
  BtnRubriques.fixer_legende(texte_maj("nation"));
  CheckSuivi.fixer_legende(texte_maj("suivi"));
  // The menus made again in captions-only mode.
  if (menus_faits_) construire_menus();
}

TFicheTableaux::~TFicheTableaux() = default;

void TFicheTableaux::construire() {
  fixer_taille(1000, 700);
  ajouter(PanelToutTableaux);
  PanelToutTableaux.fixer_alignement(Alignement::client);
  PanelToutTableaux.ajouter(PanelBtnTableaux);
  PanelBtnTableaux.fixer_alignement(Alignement::haut);
  PanelBtnTableaux.fixer_hauteur(62);
  // Running left edge of the current row, shared by reference with the helper below. Each button
  // is placed at x and then moves x by its width plus 3: the first is at 4 and 100 wide, so the
  // second starts at 107. It is set again by hand at the start of each new row or panel.
  int x = 4;
  auto bouton = [&](Conteneur& p, Bouton& b, const std::string& legende, int largeur, int y,
                    std::function<void()> clic) {
    p.ajouter(b);
    b.fixer_limites(x, y, largeur, 26);
    b.fixer_legende(legende);
    b.sur_clic = std::move(clic);
    x += largeur + 3;
  };
  bouton(PanelBtnTableaux, BtnDeroulement, "", 100, 4,
         [this] { montrer_popup(PopupMenuDeroulement, BtnDeroulement); });
  bouton(PanelBtnTableaux, BtnSaisie, "", 80, 4,
         [this] { montrer_popup(PopupMenuSaisie, BtnSaisie); });
  bouton(PanelBtnTableaux, BtnPistesArbi, "", 150, 4, [this] {
    // Visibility that depends on the working mode or the kind of competition is settled at the
    // click, because the menus are built once and outlive the competition that was open then.
    PopupMenuPistes.trouver("URLvideolive1")->fixer_visible(!mode_auxiliaire());
    montrer_popup(PopupMenuPistes, BtnPistesArbi);
  });
  bouton(PanelBtnTableaux, BtnDoc, "", 100, 4, [this] {
    ElementMenu* qui = PopupMenuDoc.trouver("QuiCommenceDoc");
    qui->fixer_visible(est_equipes_mixtes() || est_equipes_armes_mixtes());
    ElementMenu* placement = PopupMenuDoc.trouver("placement_equipes_doc");
    placement->fixer_visible(est_par_equipes() && !est_equipes_armes_mixtes());
    // The caption is worked out just before showing, and only when the item applies to the teams
    // of this competition.
    if (placement->visible()) placement->fixer_legende(texte_qui_1_4());
    remplir_plusieurs_tableaux(*PopupMenuDoc.trouver("MenuPlusieursTableaux1"));
    montrer_popup(PopupMenuDoc, BtnDoc);
  });
  bouton(PanelBtnTableaux, BtnDocuments, "", 140, 4, [this] {
    maj_menus_modeles();
    montrer_popup(PopupMenuDocuments, BtnDocuments);
  });
  bouton(PanelBtnTableaux, BtnHTML, "HTML", 60, 4, [this] {
    PopupMenuHTML.trouver("CID1")->fixer_visible(est_ffe());
    PopupMenuHTML.trouver("region1")->fixer_visible(est_ffe());
    montrer_popup(PopupMenuHTML, BtnHTML);
  });
  bouton(PanelBtnTableaux, BtnWeb, "Web", 50, 4, [this] { montrer_popup(PopupMenuWeb, BtnWeb); });
  bouton(PanelBtnTableaux, BtnORIS, "ORIS", 50, 4,
         [this] { montrer_popup(PopupMenuORIS, BtnORIS); });
  bouton(PanelBtnTableaux, BtnAide, "?", 30, 4, [this] { montrer_popup(PopupMenuAide, BtnAide); });
  bouton(PanelBtnTableaux, BtnCadenasInterro, "?", 26, 4, [] {
    information(texte("icone_verif") + "\r" + texte("icone_cadenas") + "\r" + texte("icone_non") +
                "\r\r" + texte("icone_clic") + "\r" + texte("menu_distance_tableau"));
  });
  bouton(PanelBtnTableaux, BtnActualiser, "", 90, 4, [this] {
    // The main computer opens the tables again; a station working from the folder reads the
    // tables again from their files.
    if (estAuxiliaireOuDiapoSurFichier())
      for (Alo* t : cache_tableaux()) put_prop(t, nullptr, StrToSym("readTime"));
    actualiser();
  });
  bouton(PanelBtnTableaux, ImageReseau, "", 120, 4, [] { pas_disponible(); });
  // The results waiting for an acknowledgement, level with the progress button (which only
  // the main computer shows), after the last button of the row so that it covers none.
  PanelBtnTableaux.ajouter(LabelSansAR);
  LabelSansAR.fixer_police({"Arial", 7});
  LabelSansAR.fixer_position(x + 3, BtnDeroulement.haut() + 7);
  LabelSansAR.fixer_visible(false);
  // Second row: the search and the display.
  x = 4;
  PanelBtnTableaux.ajouter(PanelRecherche);
  PanelRecherche.fixer_limites(0, 32, 520, 30);
  PanelRecherche.ajouter(EditCherche);
  EditCherche.fixer_limites(4, 2, 140, 24);
  EditCherche.sur_modification = [this] { EditChercheChange(); };
  // The search field ends at 144, so the arrows start 4 pixels further on. After the three small
  // buttons x is 231, which puts the three result labels at 231, 341 and 451.
  x = 148;
  bouton(PanelRecherche, BtnArriere, "<", 26, 2, [this] { BtnArriereClick(); });
  bouton(PanelRecherche, BtnAvant, ">", 26, 2, [this] { BtnAvantClick(); });
  bouton(PanelRecherche, BtnExpliRech, "?", 22, 2, [] { aide("##aide_recherche_rapide"); });
  for (Etiquette* e : {&LabelTir, &LabelArbi, &LabelQui}) {
    PanelRecherche.ajouter(*e);
    e->fixer_position(x, 6);
    e->fixer_legende("");
    x += 110;
  }
  BtnAvant.fixer_visible(false);
  BtnArriere.fixer_visible(false);
  PanelBtnTableaux.ajouter(PanelModeAffi);
  PanelModeAffi.fixer_limites(524, 32, 600, 30);
  x = 2;
  bouton(PanelModeAffi, BtnZoomPlus, "+", 24, 2, [this] { changer_taille_police(true); });
  bouton(PanelModeAffi, BtnZoomMoins, "-", 24, 2, [this] { changer_taille_police(false); });
  bouton(PanelModeAffi, BtnPolice, "A", 24, 2, [this] {
    // The font dialog over the window font; the brackets are drawn again with the font chosen.
    DemandePolice d;
    d.titre = texte_maj("police");
    d.police = police_;
    const std::optional<Police> p = dialogues().police(d);
    // A cancelled dialog leaves the font, the pictures and the search untouched.
    if (!p) return;
    police_ = *p;
    // The search text is kept through the redraw, then the search runs again, so that the outlines
    // and the view are settled on the new pictures.
    redessiner(3, false);
    EditChercheChange();
  });
  bouton(PanelModeAffi, BitBtnReduire, "--", 28, 2, [this] { redessiner(1, false); });
  bouton(PanelModeAffi, BitBtnAjuster, "<>", 28, 2, [this] { redessiner(3, false); });
  bouton(PanelModeAffi, BitBtnAgrandir, "++", 28, 2, [this] { redessiner(0, false); });
  bouton(PanelModeAffi, BtnRubriques, "", 70, 2,
         [this] { montrer_popup(PopupRubriques, BtnRubriques); });
  // The scroll buttons move the surface, not the view, so going down or right takes a negative
  // step. One step is the height or width of PanelFixe, a whole page.
  bouton(PanelModeAffi, BtnUpTo, "^^", 24, 2, [this] { defiler(0, 0, false, true); });
  bouton(PanelModeAffi, BtnUp, "^", 24, 2,
         [this] { defiler(0, PanelFixe.hauteur(), false, false); });
  bouton(PanelModeAffi, BtnDown, "v", 24, 2,
         [this] { defiler(0, -PanelFixe.hauteur(), false, false); });
  // A step larger than any surface: placer_mobile limits it to the last position that still fills
  // the frame, so the extent need not be known here.
  bouton(PanelModeAffi, BtnDownTo, "vv", 24, 2, [this] { defiler(0, -1000000, false, false); });
  bouton(PanelModeAffi, BtnLeftTo, "<<", 24, 2, [this] { defiler(0, 0, true, false); });
  bouton(PanelModeAffi, BtnLeft, "<", 24, 2,
         [this] { defiler(PanelFixe.largeur(), 0, false, false); });
  bouton(PanelModeAffi, BtnRight, ">", 24, 2,
         [this] { defiler(-PanelFixe.largeur(), 0, false, false); });
  bouton(PanelModeAffi, BtnRightTo, ">>", 24, 2, [this] { defiler(-1000000, 0, false, false); });
  PanelModeAffi.ajouter(CheckSuivi);
  CheckSuivi.fixer_limites(x, 4, 80, 22);
  CheckSuivi.fixer_coche(true);

  PanelToutTableaux.ajouter(MemoTableaux);
  MemoTableaux.fixer_alignement(Alignement::haut);
  MemoTableaux.fixer_hauteur(45);
  PanelToutTableaux.ajouter(PanelActionProposee);
  PanelActionProposee.fixer_alignement(Alignement::haut);
  PanelActionProposee.fixer_hauteur(40);
  PanelActionProposee.ajouter(BtnActionProposee);
  BtnActionProposee.fixer_limites(8, 6, 320, 28);
  BtnActionProposee.sur_clic = [this] {
    // One button serves two purposes. maj_boutons_etat chooses its caption from the same finished
    // state, so the two tests must change together or the button would announce one action and do
    // another.
    if (etat_est("termine"))
      crochets_tableaux().document_global();
    else
      constitution2Click();
    lancer_tableaux(false);
  };
  PanelToutTableaux.ajouter(PanelFixe);
  PanelFixe.fixer_alignement(Alignement::client);
  PanelFixe.fixer_couleur(couleurs::blanc);
  // PanelFixe is the frame and PanelMobile the surface seen through it. The series panels are
  // children of PanelMobile, so scrolling moves a single panel to zero or negative positions.
  PanelFixe.ajouter(PanelMobile);
  PanelMobile.fixer_limites(0, 0, 100, 100);
  PanelMobile.fixer_couleur(couleurs::blanc);
}

void TFicheTableaux::construire_menus() {
  // The popups are attached to the window on the first run only; a later run for captions would
  // attach them again.
  if (!menus_faits_)
    for (Menu* m : {&PopupMenuDeroulement, &PopupMenuSaisie, &PopupMenuPistes, &PopupMenuDocuments,
                    &PopupMenuDoc, &PopupMenuHTML, &PopupMenuWeb, &PopupMenuORIS, &PopupMenuAide,
                    &PopupRubriques})
      ajouter_menu_popup(*m);
  // Once the menus are made, running this again only sets their captions (a language change).
  const bool legendes_seules = menus_faits_;
  // Raised after legendes_seules has taken its old value, so this run still creates the items
  // while the next ones only set captions.
  menus_faits_ = true;
  auto item = [legendes_seules](ElementMenu& m, const std::string& nom, const std::string& legende,
                                std::function<void()> clic) -> ElementMenu& {
    return item_menu(legendes_seules, m, nom, legende, std::move(clic));
  };
  // Progress.
  item(PopupMenuDeroulement, "constitution2", texte_maj("const_tableau"), [this] {
    // Creating a table changes the state of the phase, so lancer_tableaux follows to bring the
    // buttons, the progress text and the page into line with it.
    constitution2Click();
    lancer_tableaux(false);
  });
  item(PopupMenuDeroulement, "constitutionhasardmanuel1",
       texte_maj("const_tableau") + " - " + texte("tirage_manuel"), [this] {
         constitutionhasardmanuel1Click();
         lancer_tableaux(false);
       });
  item(PopupMenuDeroulement, "QuiCommenceChoix", texte_maj("deter_qui_commence"),
       [] { montrer_qui_commence(); });
  item(PopupMenuDeroulement, "QuiEst1_4_choix", texte_deter_qui_1_4(), [] {
    afficher_texte_aide("");
    choisir_qui_est_1_4_tableaux(nullptr);
  });
  item(PopupMenuDeroulement, "RefaireTableau", texte_maj("refaire_tableau"), [this] {
    fiche_tableaux::RefaireTableauClick();
    redessiner(3, true);
  });
  item(PopupMenuDeroulement, "Revenirautableau1", "", [] {}).fixer_visible(false);
  // Entry.
  item(PopupMenuSaisie, "saisiematches", texte_maj("sais_matches"),
       [this] { saisieMatchesClick(); });
  item(PopupMenuSaisie, "Saisiedelordredesequipes1", texte_maj("sais_ordre_equipe"),
       [] { saisir_ordre_rencontre(StrToSym("match"), ""); });
  item(PopupMenuSaisie, "matches1tir1", texte_maj("les_matches_de"), [] {}).fixer_visible(false);
  item(PopupMenuSaisie, "remplissageauto1", texte_maj("remplissageauto"), [this] {
    fiche_tableaux::remplissageauto1Click();
    redessiner(3, true);
  });
  // Pistes and referees.
  item(PopupMenuPistes, "nomspistes1", texte_maj("noms_pistes"), [this] { nomspistes1Click(); });
  item(PopupMenuPistes, "pistesheurestab1", texte_maj("affecte_pistes_heures"),
       [this] { pistes_heures(false, nullptr); });
  item(PopupMenuPistes, "verifpistesheurestab1", texte_maj("verification_pistes_heures"),
       [this] { pistes_heures(true, nullptr); });
  item(PopupMenuPistes, "chargerpistesetheures1", texte_maj("charger_pistes_heures"), [] {
    document("chargerpistesetheures1");
  }).fixer_visible(false);
  item(PopupMenuPistes, "tablepiste1", texte_maj("table_pistes"), [] {
    if (pages_principales().montrer_onglet)
      pages_principales().montrer_onglet(StrToSym("piste"), true);
  });
  // The live-video addresses of the pistes: edit them, use them or not.
  ElementMenu& video =
      item(PopupMenuPistes, "URLvideolive1", "URL video live", [this] { maj_menu_video(); });
  // The three items sit inside the video item, and the number tells video_live what to do: 0 edits
  // the addresses, 1 turns their use on, 2 turns it off.
  item(video, "Editer1", texte_maj("modifier"), [this] { video_live(0); });
  item(video, "Activer1", texte_maj("ActiverToutCourt"), [this] { video_live(1); });
  item(video, "Dsactiver1", texte_maj("Desactiver"), [this] { video_live(2); });
  item(PopupMenuPistes, "Affectationarbitres1", texte_maj("affectation_arbi"), [this] {
    // The referee functions come from a service that may not be there, so its presence is tested
    // before the first call.
    if (!services_arbitres().disponible()) return pas_disponible();
    services_arbitres().affecter_arbitres(false, nullptr);
    redessiner(3, true);
  });
  item(PopupMenuPistes, "RAZarbitres1", texte_maj("raz_arbitres"),
       [this] { raz_arbitres([this] { redessiner(3, true); }); });
  // Documents with a model file, documents, HTML and web: the tables' documents.
  for (const SousMenuModeles& m : sous_menus_modeles_tableaux()) {
    // The submenu first takes its internal name as caption; the lines after the loop replace it
    // with a translated text. A submenu added to the list without such a line would show its
    // internal name.
    ElementMenu& p = item(PopupMenuDocuments, m.sous_menu, m.sous_menu, [] {});
    const std::string e = m.selon_ce_modele;
    item(p, e, texte_maj("selon_modele"), [e] { document(e); });
  }
  // These lookups are not tested, so the names must match entries of
  // sous_menus_modeles_tableaux(). They run in captions-only mode too, because the loop above has
  // just put the internal names back.
  PopupMenuDocuments.trouver("MenuTableau")->fixer_legende(texte_maj("tableau"));
  PopupMenuDocuments.trouver("MenuClasmt2")->fixer_legende(texte_maj("classement"));
  PopupMenuDocuments.trouver("MenuFeuillesMatchs")->fixer_legende(texte_maj("feuilles_ma"));
  PopupMenuDocuments.trouver("MenuHeuresPistes2")->fixer_legende(texte_maj("heure_piste"));
  PopupMenuDocuments.trouver("MenuFeuillesRencontre")
      ->fixer_legende(texte_maj("Feuille_rencontre"));
  PopupMenuDocuments.trouver("MenuRencontresResu")->fixer_legende(texte_maj("detail_rencontres"));
  item(PopupMenuDocuments, "MenuAvecVideo", texte_maj("avec_video"),
       [] { document("MenuAvecVideo"); });
  // The first string is both the item name and the command given to document(), so renaming an
  // item here cuts it off from its document. The string copy in the loop body is what the click
  // action keeps.
  for (const auto& [nom, legende] : std::vector<std::pair<const char*, std::string>>{
           {"MenuFeuillesMatchsADefinir", texte_maj("feuilles_ma") + "..."},
           {"MenuFeuillesRencontreAdefinir", texte_maj("Feuille_rencontre") + "..."},
           {"MenuRencontresResuADefinir", texte_maj("detail_rencontres") + "..."},
           {"MenuAvecVideo1", texte_maj("avec_video")},
           {"MenuHeuresPistes1", texte_maj("heure_piste") + "..."},
           {"MenuTableauADefinir", texte_maj("tableau") + "..."},
           {"MenuPlusieursTableaux1", texte_maj("ces_tableaux")},
           {"Rencontreencours1", texte_maj("detail_rencontres")},
           {"PlusieursRencontreencours1", texte_maj("plusieurs_rencontres_encours")},
           {"Lesmatchesencours1", texte_maj("detail_rencontres")},
           {"QuiCommenceDoc", texte_maj("qui_commence")},
           {"placement_equipes_doc", texte_maj("qui_commence")},
           {"MenuClasmt1", texte_maj("classement") + "..."}}) {
    const std::string n = nom;
    item(PopupMenuDoc, n, legende, [n] { document(n); });
  }
  for (const auto& [nom, legende] : std::vector<std::pair<const char*, std::string>>{
           {"tableauHTML1", texte_maj("tableau")},
           {"tableauetarbitresHTML1", texte_maj("tableauetarbitres")},
           {"plusieurstableauxhtml1", texte_maj("plusieurs_tableaux")},
           {"Faireundocument1", texte_maj("faire_document")},
           {"Faireunfichier1", texte_maj("faire_fichier")},
           {"UseLangueDoc1", texte_maj("use_langue_doc")},
           {"nation1", texte_maj("nation")},
           {"drapeau1", texte_maj("drapeau")},
           {"club1", texte_maj("club")},
           {"ligue1", texte_maj("ligue")},
           {"CID1", "CID"},
           {"region1", texte_maj("region")},
           {"avectitre1", texte_maj("titre")}}) {
    const std::string n = nom;
    item(PopupMenuHTML, n, legende, [n] { document(n); });
  }
  // The web items; the ORIS send items keep the fixed English captions of the ORIS commands.
  struct ItemDocument {
    Menu* menu;
    const char* nom;
    std::string legende;
  };
  for (const ItemDocument& i : std::vector<ItemDocument>{
           {&PopupMenuWeb, "constituerlesfichiersWeb", texte_maj("definir_tableaux_web")},
           {&PopupMenuWeb, "EnvoiDesTableauxWeb", texte_maj("publi_tableau")},
           {&PopupMenuWeb, "FaireTableauxSansPublier", texte_maj("faire_tab_sans_publi")},
           {&PopupMenuORIS, "SendtheStartListORISofatableau1",
            "Send the Start List ORIS of a tableau"},
           {&PopupMenuORIS, "EnvoyerResultatsUnTableau1", "Send results of a tableau"},
           {&PopupMenuORIS, "Sendresultsofamatch1", "Send results of a match"}}) {
    const std::string n = i.nom;
    item(*i.menu, n, i.legende, [n] { document(n); });
  }
  // Help.
  item(PopupMenuAide, "cration1", texte_maj("const_tab"), [] { aide("##aide_cre_tab"); });
  item(PopupMenuAide, "classement1", texte_maj("classement"), [] { aide("##aide_clas_tab"); });
  item(PopupMenuAide, "refaire1", texte_maj("refaire_tab"), [] { aide("##aide_refaire_tab"); });
  construire_menu_rubriques(legendes_seules);
}

// Affiliation beside names.
void TFicheTableaux::construire_menu_rubriques(bool legendes_seules) {
  // The order is data: position i stands for level i + 1, the number saved in the competition as
  // affil_affi. Moving a row would change what saved competitions show, and the check marks are
  // set by position as well.
  const std::pair<const char*, std::string> niveaux[] = {
      {"MenuNation", texte_maj("nation")},
      {"MenuClub", texte_maj("club")},
      {"MenuNationClub", texte_maj("nation") + "+" + texte("club")},
      {"MenuLigue", texte_maj("ligue") + "+"},
      {"MenuCID", "CID"},
      {"MenuRegion", texte_maj("region") + "(+)"}};
  for (int i = 0; i < 6; ++i)
    item_menu(legendes_seules, PopupRubriques, niveaux[i].first, niveaux[i].second,
              [this, i] { choisir_niveau_affiliation(i + 1); });
}

void TFicheTableaux::maj_menus_modeles() {
  // Runs before each opening of the model menu, so the models offered are those present at that
  // moment. The chosen model is passed on together with the command name of its submenu.
  for (const SousMenuModeles& m : sous_menus_modeles_tableaux()) {
    ElementMenu* p = PopupMenuDocuments.trouver(m.sous_menu);
    if (!p) continue;
    const std::string selon = m.selon_ce_modele;
    lister_modeles_sous_menu(services_documents(), *this, *p, StrToSym(m.type),
                             [selon](Alo* modele) { document_modele_tableaux(selon, modele); });
  }
}

void TFicheTableaux::maj_menu_video() {
  ElementMenu* video = PopupMenuPistes.trouver("URLvideolive1");
  if (!video) return;
  // The two items act as a pair: one is checked when the competition has the flag, the other when
  // it does not. Without an open competition the use counts as off.
  const bool actif =
      competition_ouverte() && get_prop(competition_courante(), StrToSym("avec_URL_live_video"));
  video->trouver("Editer1")->fixer_legende(texte_maj("modifier"));
  video->trouver("Activer1")->fixer_legende(texte_maj("ActiverToutCourt"));
  video->trouver("Dsactiver1")->fixer_legende(texte_maj("Desactiver"));
  video->trouver("Activer1")->fixer_coche(actif);
  video->trouver("Dsactiver1")->fixer_coche(!actif);
}

void TFicheTableaux::video_live(int action) {
  Alo* c = competition_courante();
  if (!c) return;
  Symbole* classe = StrToSym("URL_live_video");
  // The edit goes through the table window of this class, so its absence stops all three actions,
  // not just the edit.
  if (!fiche_table(classe)) {
    attention("ERROR: missing classe: URL_live_video");
    return;
  }
  if (action == 0) {
    // Blank piste names are asked for before the rows of addresses are prepared. Cancelling that
    // question does not stop the edit: the rows are still prepared and the table opens.
    if (trim_espaces(get_prop_texte(c, StrToSym("noms_pistes"))).empty()) nomspistes1Click();
    services_arbitres().lignes_video_pistes();
    afficher_table_modale(classe);
    return;
  }
  // The flag is stored as the true symbol or as null. maj_menu_video takes a value that is not
  // null as on, and is called afterwards to move the check mark.
  put_prop(c, action == 1 ? static_cast<Alo*>(sym_vrai()) : nullptr,
           StrToSym("avec_URL_live_video"));
  marquer_modifiee();
  maj_menu_video();
}

void TFicheTableaux::montrer_popup(Menu& m, Bouton& b) {
  // The search field takes the focus only when it is really on show, with both the page and the
  // search panel visible.
  if (PanelToutTableaux.est_montre() && PanelRecherche.visible()) EditCherche.prendre_focus();
  m.montrer_a_la_souris(b.gauche(), b.bas());
}

// ---- phase ----

void TFicheTableaux::maj_boutons_etat() {
  // Settles what the user may do from the state of the competition. The flags build on each other:
  // without an open competition that has a formula, the later ones are false and the state of the
  // phase is not consulted for them.
  const bool ouverte = competition_ouverte() && formule_courante();
  const bool tableaux = ouverte && etat_est("tableaux");
  const bool constitution = tableaux && etat_est("tableaux", "constitution");
  const bool a_faire = ouverte && !tableaux_a_faire().empty();
  const bool principal = estPosteSeul();
  // Creating a table needs three things at once: the main computer, the tables phase and a table
  // left to create. Another station in the same phase gets false here and sees no proposed action.
  const bool constituer = principal && tableaux && a_faire;
  for (const char* n : {"constitution2", "constitutionhasardmanuel1"})
    PopupMenuDeroulement.trouver(n)->fixer_actif(constituer);
  if (constituer) {
    // In the constitution step the caption announces the first table; later it names the front of
    // the list of tables still to be made.
    Alo* premier = a_faire ? tableaux_a_faire().front() : nullptr;
    BtnActionProposee.fixer_legende(
        constitution
            ? texte_maj("creation_1er_tab")
            : majuscule_initiale(message("creation_de", StrToChaine(nom_phase_tableau(premier)))));
    BtnActionProposee.fixer_visible(true);
  } else if (ouverte && etat_est("termine")) {
    BtnActionProposee.fixer_legende(texte_maj("document_global"));
    BtnActionProposee.fixer_visible(true);
  } else {
    BtnActionProposee.fixer_visible(false);
  }
  const bool mixtes = est_equipes_mixtes() || est_equipes_armes_mixtes();
  PopupMenuDeroulement.trouver("QuiCommenceChoix")->fixer_visible(mixtes);
  PopupMenuDeroulement.trouver("QuiEst1_4_choix")
      ->fixer_visible(est_par_equipes() && !est_equipes_armes_mixtes());
  // Who starts can be settled only once the tables have left their constitution step.
  for (const char* n : {"QuiCommenceChoix", "QuiEst1_4_choix"})
    PopupMenuDeroulement.trouver(n)->fixer_actif(tableaux && !constitution);
  const bool en_cours_ou_fini = ouverte && phase_en_cours_ou_finie();
  PopupMenuDeroulement.trouver("RefaireTableau")->fixer_actif(en_cours_ou_fini);
  PopupMenuSaisie.trouver("saisiematches")->fixer_actif(en_cours_ou_fini);
  PopupMenuDoc.trouver("MenuClasmt1")->fixer_actif(en_cours_ou_fini);
  PopupMenuDocuments.trouver("MenuClasmt2")->fixer_actif(en_cours_ou_fini);
  PopupMenuSaisie.trouver("remplissageauto1")
      ->fixer_actif(tableaux && !tableaux_actifs().empty() &&
                    get_prop(competition_courante(), StrToSym("tableaux_en_cours")));
  BtnDocuments.fixer_actif(true);
  for (const char* n : {"Affectationarbitres1", "RAZarbitres1"})
    PopupMenuPistes.trouver(n)->fixer_actif(principal && tableaux && !constitution);
}

void TFicheTableaux::maj_memo_tableaux() {
  const std::string& t = texte_deroulement();
  if (t == memo_affiche_) return;
  // The text is refreshed at most every 2 seconds. memo_affiche_ is not touched on this return, so
  // the change is not lost: a later call sees the difference again and shows it.
  if (t_memo_ && maintenant_ms() - t_memo_ < 2000) return;
  memo_affiche_ = t;
  t_memo_ = maintenant_ms();
  std::vector<std::string> lignes;
  std::string l;
  // Cuts the text at either line-end character and drops empty lines, so "A\r\nB" gives two lines,
  // not three. The last line has no end mark and is added after the loop.
  for (char c : t) {
    if (c == '\r' || c == '\n') {
      if (!l.empty()) lignes.push_back(l);
      l.clear();
    } else {
      l += c;
    }
  }
  if (!l.empty()) lignes.push_back(l);
  const size_t n = lignes.size();
  MemoTableaux.fixer_lignes(lignes);
  Police p = MemoTableaux.police();
  // The fewer the lines, the larger the letters: 12 for one line, 11 for two, 9 from three on.
  p.taille = n <= 1 ? 12 : n == 2 ? 11 : 9;
  MemoTableaux.fixer_police(p);
  // More than three lines need a height of 80, otherwise 45. A memo already taller than 80 is left
  // alone while the text is long: with five lines, 120 stays 120 and 45 becomes 80.
  if (!(n > 3 && MemoTableaux.hauteur() >= 80)) MemoTableaux.fixer_hauteur(n > 3 ? 80 : 45);
}

// Brings the whole window into line with the current competition and working mode. It can be
// called again at will, as it does after each table creation.
void TFicheTableaux::lancer_tableaux(bool aller_accueil) {
  // A formula without pool rounds has nothing to play before the tables, so the phase moves
  // straight from the start to their constitution.
  if (etat_est("debut") && nb_tours_poules() == 0)
    fixer_etat_formule(StrToSym("tableaux"), StrToSym("constitution"), 1);
  maj_boutons_etat();
  fixer_legende(majuscule_initiale(texte_pluriel("tableau")));
  const bool principal = estPosteSeul();
  BtnAide.fixer_visible(principal);
  BtnDeroulement.fixer_visible(principal);
  for (const char* n : {"remplissageauto1"}) PopupMenuSaisie.trouver(n)->fixer_visible(principal);
  for (const char* n :
       {"pistesheurestab1", "verifpistesheurestab1", "Affectationarbitres1", "RAZarbitres1"})
    PopupMenuPistes.trouver(n)->fixer_visible(principal);
  // options_image applies the same three tests to the icons on the matches, so the entry button
  // and those icons come and go together.
  BtnSaisie.fixer_visible(!mode_diapo() && !mode_envoi_aux() && !ouvert_internet());
  BtnPistesArbi.fixer_visible(!mode_diapo() && !mode_envoi_aux());
  BtnHTML.fixer_visible(!mode_diapo());
  BtnWeb.fixer_visible(principal || mode_envoi_aux());
  BtnORIS.fixer_visible(principal);
  suivre_oris();
  BtnCadenasInterro.fixer_visible(!estAuxiliaireOuDiapo());
  LabelSansAR.fixer_legende("");
  LabelSansAR.fixer_visible(mode_auxiliaire());
  PanelModeAffi.fixer_visible(!mode_diapo());
  PanelRecherche.fixer_visible(!mode_diapo());
  const bool equipes = est_par_equipes();
  for (const char* n : {"MenuFeuillesMatchsADefinir"})
    PopupMenuDoc.trouver(n)->fixer_visible(!equipes);
  PopupMenuDocuments.trouver("MenuFeuillesMatchs")->fixer_visible(!equipes);
  for (const char* n :
       {"MenuFeuillesRencontreAdefinir", "MenuRencontresResuADefinir", "MenuAvecVideo1"})
    PopupMenuDoc.trouver(n)->fixer_visible(equipes);
  for (const char* n : {"MenuFeuillesRencontre", "MenuRencontresResu", "MenuAvecVideo"})
    PopupMenuDocuments.trouver(n)->fixer_visible(equipes);
  PopupMenuSaisie.trouver("Saisiedelordredesequipes1")
      ->fixer_visible(equipes && !est_equipes_armes_mixtes());
  for (const char* n : {"PlusieursRencontreencours1", "Lesmatchesencours1"})
    PopupMenuDoc.trouver(n)->fixer_visible(false);
  PopupMenuDoc.trouver("Rencontreencours1")->fixer_visible(mode_diapo() && equipes);
  // The affiliation beside names, from the competition.
  const int niveau = get_prop_entier(competition_courante(), StrToSym("affil_affi"));
  // A level saved in the competition wins if it lies between 1 and 6. Otherwise 0 marks it as
  // unset and a default is chosen below, without being saved.
  niveau_affiliation_ = niveau >= 1 && niveau <= 6 ? niveau : 0;
  if (!niveau_affiliation_) {
    const std::string champ =
        minuscule_trim(AloToTexte(get_prop(competition_courante(), StrToSym("championnat"))));
    const bool international =
        get_prop(competition_courante(), StrToSym("domaine_compe")) == StrToSym("international");
    // The condition groups all three tests before the choice: either championship name or an
    // international competition gives level 1, nation; the rest get level 2, club.
    niveau_affiliation_ = champ == "fie" || champ == "efc" || international ? 1 : 2;
  }
  for (int i = 0; i < 6; ++i) PopupRubriques.element(i).fixer_coche(i + 1 == niveau_affiliation_);
  if (!ouvertDuReseau()) init_si_besoin("lancer_tableaux");
  actualiser_etat();
  // Needed a second time, because the initialisation and the state update just above may have
  // moved the phase since the first call.
  maj_boutons_etat();
  // Forgetting the last text and its time lifts the 2-second limit, so the progress text of this
  // competition appears at once.
  memo_affiche_.clear();
  t_memo_ = 0;
  maj_memo_tableaux();
  // The content goes into the main window's tables page.
  if (!aller_accueil && pages_principales().page)
    if (Panneau* page = pages_principales().page(StrToSym("tableaux"))) {
      // The content panel leaves this window for the page of the main window. The parent test
      // keeps a repeated call from adding it twice, and the emptied window is then hidden.
      if (PanelToutTableaux.parent() != page) page->ajouter(PanelToutTableaux);
      PanelToutTableaux.fixer_alignement(Alignement::client);
      page->disposer();
      cacher();
    }
}

// The code is empty because the menu points to no match; the edit icon in clic_image calls the
// same entry with the code of its match.
void TFicheTableaux::saisieMatchesClick() { saisir_match(StrToSym("match"), false, ""); }

void TFicheTableaux::nomspistes1Click() {
  Alo* c = competition_courante();
  // An auxiliary station can read the piste names but not change them.
  if (mode_auxiliaire()) {
    information(texte_maj("noms_pistes") + ":\r" +
                AloToTexte(get_prop(c, StrToSym("noms_pistes"))));
    return;
  }
  bool ok = false;
  std::string noms = AloToTexte(get_prop(c, StrToSym("noms_pistes"))), rien;
  lire_champs_gen("chaine", "", "&" + texte("noms_pistes") + "\r" + texte("ex_noms_pistes"), ok,
                  noms, rien, "", 500);
  // A cancelled entry leaves the stored names alone, whereas an emptied field that is confirmed is
  // stored as it is.
  if (!ok) return;
  put_prop(c, StrToChaine(noms), StrToSym("noms_pistes"));
  marquer_modifiee();
}

void TFicheTableaux::pistes_heures(bool verifier, Alo* nom) {
  if (!services_arbitres().disponible()) return pas_disponible();
  if (services_arbitres().noms_pistes().empty()) nomspistes1Click();
  // The menu items pass null and let the user choose a table; the menu of a single table passes
  // its own name and skips the question.
  if (!nom) {
    const ChoixTableaux c = choisir_tableaux(false, false, 1, 1024, 1, false);
    if (!c.ok) return;
    nom = c.tableau;
  }
  // An assignment can lead on to another table: the service returns the next name and the loop
  // continues until it is null. The guard ends a chain that would come back on itself after 100
  // rounds. A verification makes one round only.
  for (int garde = 0; nom && garde < 100; ++garde) {
    Alo* suivant = services_arbitres().affecter_pistes_heures_matchs(nom, verifier);
    redessiner(3, true);
    Alo* t = get_tableau(nom);
    int numero = 0;
    // After the redraw the general entry of each match is brought up to date; matches are numbered
    // from 1 in list order.
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) maj_match_gen_tableau(t, ++numero);
    nom = verifier ? nullptr : suivant;
  }
}

void TFicheTableaux::choisir_niveau_affiliation(int niveau) {
  if (niveau < 1 || niveau > 6) niveau = 1;
  for (int i = 0; i < 6; ++i) PopupRubriques.element(i).fixer_coche(i + 1 == niveau);
  Alo* c = competition_courante();
  // Saved only when the number differs, so choosing the same level again does not mark the
  // competition as modified. A default level was never saved: with club shown by default, choosing
  // club still stores 2.
  if (c && get_prop_entier(c, StrToSym("affil_affi")) != niveau) {
    put_prop(c, IntToEnt(niveau), StrToSym("affil_affi"));
    marquer_modifiee();
  }
  niveau_affiliation_ = niveau;
  redessiner(3, true);
}

void TFicheTableaux::changer_taille_police(bool plus) {
  // The size is cut to a whole number before the search in the list, so 8.5 counts as 8 and goes
  // up to 10.
  const int t = static_cast<int>(police_.taille);
  int r = t;
  if (plus) {
    for (int z : TAILLES_ZOOM)
      if (z > t) {
        // Stops at the first larger size: 16 gives 22. At 28 nothing is larger and the size stays.
        r = z;
        break;
      }
  } else {
    // No early exit here: the last size that is still smaller is the nearest one, so 16 gives 12.
    for (int z : TAILLES_ZOOM)
      if (z < t) r = z;
  }
  police_.taille = r;
  redessiner(3, false);
  EditChercheChange();
}

// Gathers the settings passed along with each drawing. A picture keeps those it was drawn with, so
// the methods that change the font or the affiliation level redraw the series afterwards.
OptionsImage TFicheTableaux::options_image() const {
  OptionsImage o;
  o.police = police_;
  o.niveau_affiliation = niveau_affiliation_;
  o.icones_matchs = !mode_diapo() && !mode_envoi_aux() && !ouvert_internet();
  o.auxiliaire = mode_auxiliaire();
  o.menus_tableaux = !estAuxiliaireOuDiapo();
  return o;
}

// ---- drawing ----

BoiteDessin& TFicheTableaux::bande(Serie& s, int b, int suite) {
  // Boxes are created on demand, up to index b, and kept when the picture shrinks. Until the box
  // is added, the size of the list is the index of the new one, used in its name and in its
  // handlers.
  while (static_cast<int>(s.bandes.size()) <= b) {
    auto boite = std::make_unique<BoiteDessin>("ImageTableau" + std::to_string(suite) + "_" +
                                               std::to_string(s.bandes.size()));
    const int n = static_cast<int>(s.bandes.size());
    BoiteDessin* p = boite.get();
    // The handler keeps a reference to the series. That holds because each Serie lives behind a
    // unique_ptr: moving the pointer from series_ to a_liberer_ does not move the object.
    boite->sur_dessin = [this, &s, n, suite](Canevas& c) {
      s.image.peindre_bande(n, c);
      // The outlines over the clean picture.
      const double dy = static_cast<double>(n) * HAUTEUR_BANDE;
      if (!s.image.reduit) {
        for (const ZoneMatch& z : s.image.matchs) {
          auto it = surlignes_.find(z.code);
          if (it == surlignes_.end()) continue;
          // Zones that do not touch this band are skipped. A match lying across two bands passes
          // for both, and each band draws its own part of the outline.
          if (z.haut + z.hauteur < dy || z.haut > dy + HAUTEUR_BANDE) continue;
          cadre_epais(c, z, dy, it->second, 5);
        }
      }
      // Hits that no outline shows: a blue frame around the series.
      bool cachee = false, montree = false;
      // Sorts the hits of this series into visible and hidden. A hit is hidden when the picture is
      // reduced or has no zone for the match.
      for (const std::string& code : recherche_.occurrences) {
        const CodeMatch d = decode_code_match(code);
        if (!d.valide || ligne_de_serie(d.tableau) != suite) continue;
        if (!s.image.reduit && s.image.zone_de(code))
          montree = true;
        else
          cachee = true;
      }
      // One visible hit is enough to do without the frame, since its outline already leads the
      // user to the series.
      if (!recherche_.occurrences.empty() && !montree && cachee) {
        // Leaves 2 pixels at the sides and the bottom and starts at 19 from the top: a picture of
        // 300 by 200 gets a frame from (2, 19) to (298, 198).
        ZoneMatch z{2, 19, s.image.largeur - 4, s.image.hauteur - 21, ""};
        cadre_epais(c, z, dy, COULEUR_OCCURRENCE, 3);
      }
    };
    boite->sur_souris_bas = [this, suite, n](int x, int y) {
      // The box reports a height within its own band; adding the bands above gives the place in
      // the whole picture, which is how the icon zones are measured.
      clic_image(suite, x, y + n * HAUTEUR_BANDE);
    };
    boite->sur_souris_deplacee = [this, p](int x, int y) {
      souris_deplacee(x + p->gauche() + p->parent()->gauche(), y + p->haut() + p->parent()->haut());
    };
    boite->sur_souris_haut = [this](int, int) { souris_haut(); };
    s.panel->ajouter(*boite);
    s.bandes.push_back(std::move(boite));
  }
  return *s.bandes[b];
}

void TFicheTableaux::dimensionner(Serie& s, int suite) {
  const int nb = s.image.nb_bandes();
  for (int b = 0; b < nb; ++b) {
    BoiteDessin& d = bande(s, b, suite);
    const int haut = b * HAUTEUR_BANDE;
    // The boxes are stacked without a gap inside a margin of 4 pixels, which explains the 8 added
    // to the panel below. The last box takes only what is left of the picture height.
    d.fixer_limites(4, 4 + haut, s.image.largeur, std::min(HAUTEUR_BANDE, s.image.hauteur - haut));
    d.fixer_visible(true);
    d.redessiner();
    ++repeints_;
  }
  // Boxes left over from a taller picture are hidden, not destroyed, and serve again if the
  // picture grows.
  for (size_t b = nb; b < s.bandes.size(); ++b) s.bandes[b]->fixer_visible(false);
  s.panel->fixer_taille(s.image.largeur + 8, s.image.hauteur + 8);
}

// The mode follows the icons and buttons: 1 reduces, 0 extends, 3 adjusts, and -1 draws again
// after a change of content or of the visible window. A series without an active table has no
// panel and is passed over.
void TFicheTableaux::dessiner_serie(int suite, int mode) {
  if (suite < 1 || suite > static_cast<int>(series_.size())) return;
  Serie& s = *series_[suite - 1];
  if (!s.panel) return;
  s.dessinee = dessiner_tableaux(s.image, suite, mode, options_image());
  dimensionner(s, suite);
}

void TFicheTableaux::redessiner(int mode, bool effacer_recherche) {
  // The flag stops a second drawing from starting inside the first, which would replace series_
  // while it is being used.
  if (en_dessin_ || mode_diapo()) return;
  en_dessin_ = true;
  try {
    if (effacer_recherche && !EditCherche.saisie().empty()) {
      EditCherche.fixer_saisie("");
      recherche_ = ResultatRecherche{};
      LabelTir.fixer_legende("");
      LabelArbi.fixer_legende("");
      LabelQui.fixer_legende("");
      BtnAvant.fixer_visible(false);
      BtnArriere.fixer_visible(false);
    }
    const bool montrer =
        competition_ouverte() && (etat_est("termine") || etat_est("tableaux", "en_cours"));
    const bool principal = estPosteSeul();
    // Old slots: their images go at the next press on the surface or the next full redraw
    // (a click's handler may be running on one of them now).
    a_liberer_.clear();
    for (auto& s : series_) a_liberer_.push_back(std::move(s));
    // The moves above leave null pointers behind, so the list is emptied before it is filled
    // again.
    series_.clear();
    for (auto& s : a_liberer_)
      if (s->panel) s->panel->fixer_visible(false);
    if (!montrer) {
      PanelFixe.fixer_visible(false);
      PanelRecherche.fixer_visible(false);
      PanelActionProposee.fixer_visible(principal && competition_ouverte() &&
                                        (etat_est("tableaux") || etat_est("termine")) &&
                                        nb_suites_tableaux() > 0);
      maj_boutons_etat();
      // This return does not reach the end of the method, so the flag is lowered here; left
      // raised, it would block all later redraws.
      en_dessin_ = false;
      return;
    }
    PanelFixe.fixer_visible(true);
    PanelRecherche.fixer_visible(!mode_diapo());
    PanelActionProposee.fixer_visible(principal &&
                                      (etat_est("termine") || !tableaux_a_faire().empty()));
    maj_boutons_etat();
    // Starts two delays: BtnActualiser stays off for 5 seconds, and ActualiserSiBesoin waits 90
    // seconds before it redraws.
    t_redessin_ = maintenant_ms();
    const int n = nb_suites_tableaux();
    for (int i = 1; i <= n; ++i) {
      auto s = std::make_unique<Serie>();
      if (premier_tableau_actif(suites_tableaux()[i - 1])) {
        s->panel = std::make_unique<Panneau>("PanelSerie" + std::to_string(i));
        s->panel->fixer_couleur(couleurs::face_bouton);
        PanelMobile.ajouter(*s->panel);
      }
      // A series without an active table still gets its place, only without a panel, so that the
      // index goes on matching the row.
      series_.push_back(std::move(s));
    }
    for (int i = 1; i <= n; ++i) dessiner_serie(i, mode);
    en_dessin_ = false;
    // Panels can be placed only now that dessiner_serie has given them their sizes.
    arranger_series();
    surligner_matchs();
  } catch (const erreur_gene& e) {
    noter_exception_avalee(std::string("TFicheTableaux.redessiner: ") + e.what());
  }
  en_dessin_ = false;
}

void TFicheTableaux::arranger_series() {
  if (en_arrangement_) return;
  en_arrangement_ = true;
  // The view returns to the top left corner with each layout. Callers that must keep a match in
  // sight call montrer_match afterwards.
  placer_mobile(0, 0);
  // Height available for one column of reduced panels, never under 300, so that a very low frame
  // does not spread them into one column each.
  const int dispo = std::max(300, PanelFixe.hauteur());
  std::vector<int> reduites, autres;
  for (size_t i = 0; i < series_.size(); ++i) {
    if (!series_[i]->panel) continue;
    (series_[i]->image.reduit ? reduites : autres).push_back(static_cast<int>(i));
  }
  int x = 0, y = 0, largeur_colonne = 0, droite = 0, bas = 0;
  bool premier = true;
  auto placer = [&](Panneau& p) {
    // Stacks panels downwards and opens a new column when the next one would not fit. With 600
    // available and panels 200 wide and 250 high, the first two go to y 0 and 255; the third would
    // end at 760, so it goes to x 205, y 0. The first panel is placed however tall it is.
    if (!premier && y + p.hauteur() > dispo) {
      x += largeur_colonne + 5;
      y = 0;
      largeur_colonne = 0;
    }
    p.fixer_position(x, y);
    y += p.hauteur() + 5;
    largeur_colonne = std::max(largeur_colonne, p.largeur());
    droite = std::max(droite, p.droite());
    bas = std::max(bas, p.bas());
    premier = false;
  };
  for (int i : reduites) placer(*series_[i]->panel);
  if (!autres.empty()) {
    auto places = [&](int i) {
      const ImageSuite& im = series_[i]->image;
      Alo* t = get_tableau(premier_tableau_actif(suites_tableaux()[i]));
      // Places in the leftmost round on show: twice the matches of the active table, halved for
      // each round hidden on the left. With 16 matches and two rounds hidden, 32 becomes 8.
      return (2 * longueur(matches_tableau(t))) >> im.fenetre.gauche;
    };
    // The series showing the most places come first; with equal places the higher row goes first.
    std::stable_sort(autres.begin(), autres.end(), [&](int a, int b) {
      const int pa = places(a), pb = places(b);
      return pa != pb ? pa > pb : a > b;
    });
    if (!reduites.empty()) x += largeur_colonne + 5;
    int precedent = -1;
    for (int i : autres) {
      Panneau& p = *series_[i]->panel;
      const int pl = places(i);
      // Small pictures of the same size share a column: with 4 places or fewer and as many as the
      // previous one, a panel goes under it. Otherwise it starts at the top, to the right of
      // everything placed so far.
      if (precedent >= 0 && pl <= 4 && pl == places(precedent)) {
        p.fixer_position(series_[precedent]->panel->gauche(), series_[precedent]->panel->bas() + 5);
      } else {
        if (precedent >= 0 || !reduites.empty()) x = droite + 5;
        p.fixer_position(x, 0);
      }
      droite = std::max(droite, p.droite());
      bas = std::max(bas, p.bas());
      precedent = i;
    }
  }
  // The surface is at least as large as the frame, so a few small series still fill it.
  PanelMobile.fixer_taille(std::max(droite, PanelFixe.largeur()),
                           std::max(bas, PanelFixe.hauteur()));
  en_arrangement_ = false;
}

void TFicheTableaux::placer_mobile(int gauche, int haut) {
  // Lowest position that leaves no gap on the far side: a frame of 800 over a surface of 2000
  // allows -1200 to 0. The min with 0 keeps the lower bound from passing the upper one, which
  // std::clamp requires.
  const int min_g = std::min(0, PanelFixe.largeur() - PanelMobile.largeur());
  const int min_h = std::min(0, PanelFixe.hauteur() - PanelMobile.hauteur());
  PanelMobile.fixer_position(std::clamp(gauche, min_g, 0), std::clamp(haut, min_h, 0));
}

void TFicheTableaux::defiler(int dx, int dy, bool zero_x, bool zero_y) {
  if (PanelToutTableaux.est_montre()) EditCherche.prendre_focus();
  // A zero flag sets that axis back to its start and ignores the step; otherwise the step is added
  // to the present position and limited by placer_mobile.
  placer_mobile(zero_x ? 0 : PanelMobile.gauche() + dx, zero_y ? 0 : PanelMobile.haut() + dy);
}

// ---- changes ----

void TFicheTableaux::signaler_modification(Alo* nom, int numero) {
  // Draws nothing: the series is only noted for the next maj_affiche_tableaux, so a run of changes
  // to one series costs a single drawing. A table outside the known series is ignored.
  const int suite = ligne_de_serie(nom);
  if (suite < 1) return;
  if (std::find(en_attente_.begin(), en_attente_.end(), suite) == en_attente_.end())
    en_attente_.push_back(suite);
  derniere_modifiee_ = suite;
  // A negative number means that the table changed without one match to point at: the series is
  // redrawn but the followed match stays as it was.
  if (numero >= 0) {
    suivi_ = code_match(nom, numero);
    suivi_serie_ = suite;
    suivi_en_attente_ = true;
    t_modification_ = maintenant_ms();
  }
}

void TFicheTableaux::afficher_sans_accuse(bool udp, const std::string& texte) {
  const bool montre = udp && mode_auxiliaire();
  LabelSansAR.fixer_visible(montre);
  if (montre) LabelSansAR.fixer_legende(texte);
}

void TFicheTableaux::suivre_oris() { BtnORIS.fixer_actif(services_web().oris_actif()); }

void TFicheTableaux::maj_affiche_tableaux() {
  const int64_t t = maintenant_ms();
  BtnActualiser.fixer_actif(t - t_redessin_ >= 5000);
  suivre_oris();
  maj_memo_tableaux();
  const bool en_usage = PanelToutTableaux.est_montre() && !series_.empty() && !fermeture_en_cours();
  if (!en_usage) {
    // The queue is emptied, not kept: a change signalled while the page is hidden enters the
    // picture with a later drawing of that series.
    en_attente_.clear();
    return;
  }
  if (en_dessin_) return;
  // A station working from files has its tables redrawn as a whole when 90 seconds have passed.
  // All the series have then been drawn, so the rest of this pass is left out.
  if (estAuxiliaireOuDiapoSurFichier() && ActualiserSiBesoin()) {
    dvpt("maj_affiche_tableaux, ActualiserSiBesoin appliqu\xe9");
    return;
  }
  for (size_t i = 0; i < series_.size(); ++i)
    if (Panneau* p = series_[i]->panel.get())
      p->fixer_couleur(static_cast<int>(i) + 1 == derniere_modifiee_ ? VERT_SUIVI
                                                                     : couleurs::face_bouton);
  if (derniere_modifiee_ >= 1 && derniere_modifiee_ <= static_cast<int>(series_.size()) &&
      !series_[derniere_modifiee_ - 1]->panel)
    dvpt("maj_affiche_tableaux, panel=nil <<<<<<");
  std::vector<int> a_dessiner;
  // The queue is taken over before the drawing begins, so a change signalled meanwhile goes into a
  // fresh queue for the next pass.
  a_dessiner.swap(en_attente_);
  if (!a_dessiner.empty()) {
    en_dessin_ = true;
    try {
      for (int s : a_dessiner) dessiner_serie(s, -1);
    } catch (const erreur_gene& e) {
      noter_exception_avalee(std::string("maj_affiche_tableaux: ") + e.what());
    }
    en_dessin_ = false;
    // One layout and one outline update serve all the series drawn in this pass.
    arranger_series();
    surligner_matchs();
  }
  // Automatic scrolling must not disturb the user: at least 4 seconds separate two of them, and 20
  // seconds must pass since the last click on the picture or the last move to a search hit. A
  // click at 100000 ms holds it back until 120000. A time of 0 means no such action.
  if (!suivi_.empty() && suivi_en_attente_ && CheckSuivi.coche() && t - t_auto_ >= 4000 &&
      (t_clic_ == 0 || t - t_clic_ >= 20000) && (t_manuel_ == 0 || t - t_manuel_ >= 20000)) {
    montrer_match(true, suivi_, derniere_modifiee_);
    // Each change brings the view to its match once; afterwards the user can scroll away without
    // being pulled back.
    suivi_en_attente_ = false;
    return;
  }
  // The outline of the followed match goes out 30 seconds after the change. Clearing the time
  // keeps this block from running again on later passes.
  if (t_modification_ && t - t_modification_ >= 30000) {
    suivi_.clear();
    t_modification_ = 0;
    surligner_matchs();
  }
}

void TFicheTableaux::raz_affichage() {
  // The old series are added to a_liberer_ without freeing those already there, since this can be
  // called while one of their handlers is running.
  for (auto& s : series_) a_liberer_.push_back(std::move(s));
  series_.clear();
  for (auto& s : a_liberer_)
    if (s->panel) s->panel->fixer_visible(false);
  en_attente_.clear();
  recherche_ = ResultatRecherche{};
  // Cleared directly, without repainting, because the pictures that carried the outlines are no
  // longer shown.
  surlignes_.clear();
  suivi_.clear();
  derniere_modifiee_ = 1;
}

void TFicheTableaux::actualiser() {
  BtnActualiser.fixer_actif(false);
  // Set here as well, because redessiner returns before setting it when there are no tables to
  // show, and the button would then come back on at the next pass.
  t_redessin_ = maintenant_ms();
  redessiner(3, true);
}

bool TFicheTableaux::ActualiserSiBesoin() {
  if (maintenant_ms() - t_redessin_ < 90000) return false;
  actualiser();
  return true;
}

// ---- clicks ----

void TFicheTableaux::clic_image(int suite, int x, int y) {
  // The replaced series can go now: their panels are hidden, so this press comes from a box of a
  // current series.
  a_liberer_.clear();
  if (suite < 1 || suite > static_cast<int>(series_.size())) return;
  Serie& s = *series_[suite - 1];
  // A press starts a drag in any case; if an icon turns out to lie under the mouse, the drag is
  // called off below.
  if (s.panel)
    souris_bas_surface(x + 4 + s.panel->gauche() + PanelMobile.gauche(),
                       y + 4 + s.panel->haut() + PanelMobile.haut());
  const ZoneIcone* z = nullptr;
  for (const ZoneIcone& i : s.image.icones)
    if (i.contient(x, y)) {
      z = &i;
      break;
    }
  if (!z) {
    // A press outside the icons counts as the user moving about, and holds back automatic
    // scrolling for 20 seconds.
    t_clic_ = maintenant_ms();
    return;
  }
  glisse_ = false;
  t_clic_ = 0;
  // A copy is needed: z points into the icon list of the picture, which the drawing below may fill
  // again.
  const ZoneIcone icone = *z;
  // Stands for no drawing at all, as -1 is already a drawing mode. An icon of an unknown kind
  // leaves it unchanged and the method stops further down.
  int mode = -2;
  if (icone.genre == "edit") {
    EditCherche.fixer_saisie("");
    // The match is followed and outlined before the entry opens, so the user sees which one is
    // concerned.
    suivi_ = icone.argument;
    suivi_serie_ = suite;
    suivi_en_attente_ = true;
    t_modification_ = maintenant_ms();
    surligner_matchs();
    saisir_match(StrToSym("match"), false, icone.argument);
    return;
  }
  if (icone.genre == "ordre") {
    EditCherche.fixer_saisie("");
    saisir_ordre_rencontre(StrToSym("match"), icone.argument);
    suivi_ = icone.argument;
    suivi_serie_ = suite;
    t_modification_ = maintenant_ms();
    // Queued, not drawn at once: the next maj_affiche_tableaux draws the series, and the test
    // keeps it from being queued twice.
    if (std::find(en_attente_.begin(), en_attente_.end(), suite) == en_attente_.end())
      en_attente_.push_back(suite);
    surligner_matchs();
    return;
  }
  if (icone.genre == "bloque") {
    verrouiller_match(icone.argument);
    return;
  }
  if (icone.genre == "choix1") {
    menu_tableau(StrToSym(icone.argument));
    return;
  }
  if (icone.genre == "reduire")
    mode = 1;
  else if (icone.genre == "etendre")
    mode = 0;
  else if (icone.genre == "ajuster")
    mode = 3;
  else if (icone.genre == "plus" || icone.genre == "moins") {
    // The icon only shifts the visible window of rounds; mode -1 then draws with the window just
    // set.
    s.image.fenetre = changer_fenetre(s.image.fenetre, icone.genre, icone.argument);
    mode = -1;
  }
  if (mode == -2) return;
  dessiner_serie(suite, mode);
  derniere_modifiee_ = suite;
  arranger_series();
  surligner_matchs();
  // The layout has sent the view back to the corner, so the current search hit is brought into
  // sight again.
  if (const std::string* c = recherche_.code_courant()) montrer_match(false, *c, 0);
}

void TFicheTableaux::verrouiller_match(const std::string& code) {
  if (estAuxiliaireOuDiapo()) return;
  const CodeMatch d = decode_code_match(code);
  if (!d.valide) return;
  Alo* t = get_tableau(d.tableau);
  Alo* match = match_no(t, d.numero);
  if (!match) return;
  // The stored number is also the position in the choice list: 0 modifiable, 1 locked, 2 verified.
  // The answer is therefore saved as it comes, and the order of the three texts must not change.
  const int avant = get_prop_entier(match, StrToSym("bloque"));
  const std::optional<int> i =
      choix_parmi(texte_maj("etat_match"),
                  {texte_maj("modifiable"), texte_maj("bloque"), texte_maj("verifie")}, avant);
  // A cancelled choice or the same state changes nothing, so the table is not marked as modified
  // for it.
  if (!i || *i == avant) return;
  put_prop(match, IntToEnt(*i), StrToSym("bloque"));
  // The new state is passed on before it is drawn: first the general entry of the match, then the
  // mark on the table, then its computed state, and last the picture.
  maj_match_gen_tableau(t, d.numero);
  tableau_modifie(t, "bloque");
  calcul_etat_tableau(t, true);
  dessiner_serie(ligne_de_serie(d.tableau), -1);
  arranger_series();
  surligner_matchs();
}

void TFicheTableaux::menu_tableau(Alo* nom) {
  std::vector<std::string> choix = {texte_maj("affecte_pistes_heures"),
                                    texte_maj("verification_pistes_heures")};
  // Runs parallel to choix, since the optional entries shift the positions: each text added needs
  // its action added too. With mixed teams and no referee entry the actions are 1, 2, 4, 5, so the
  // fourth line, index 3, gives action 5.
  std::vector<int> actions = {1, 2};
  Alo* par_jour = get_prop(competition_courante(), StrToSym("tableaux_par_jour"));
  // The referee entry is offered only for a table named in the competition's list of tables by
  // day.
  for (Alo* c = par_jour; consp(c); c = cdr(c))
    if (memes_noms(car(c), nom)) {
      choix.push_back(texte_maj("affectation_arbi"));
      actions.push_back(3);
      break;
    }
  if (!estAuxiliaireOuDiapo()) {
    choix.push_back(texte_maj("modif_distance_tableau"));
    actions.push_back(4);
    if (est_equipes_mixtes() || est_equipes_armes_mixtes()) {
      choix.push_back(texte_maj("qui_commence"));
      actions.push_back(5);
    }
  }
  const std::optional<int> i = choix_parmi("&" + nom_phase_tableau(nom), choix, 0);
  if (!i) return;
  switch (actions[*i]) {
    case 1:
      pistes_heures(false, nom);
      break;
    case 2:
      pistes_heures(true, nom);
      break;
    case 3:
      if (!services_arbitres().disponible()) return pas_disponible();
      // Only this table is passed, whereas the general menu item passes null instead of a list.
      services_arbitres().affecter_arbitres(false, liste1(nom));
      redessiner(3, true);
      break;
    case 4: {
      // After a confirmation, the matches that are locked or verified go back to modifiable. If
      // none was, the table is neither marked nor redrawn.
      if (!question(texte("modif_distance_tableau"), false)) return;
      Alo* t = get_tableau(nom);
      bool change = false;
      int numero = 0;
      for (Alo* m = matches_tableau(t); consp(m); m = cdr(m)) {
        ++numero;
        if (get_prop_entier(car(m), StrToSym("bloque")) > 0) {
          put_prop(car(m), IntToEnt(0), StrToSym("bloque"));
          change = true;
        }
      }
      if (change) {
        tableau_modifie(t, "bloque");
        calcul_etat_tableau(t, true);
        dessiner_serie(ligne_de_serie(nom), -1);
        arranger_series();
        surligner_matchs();
      }
      break;
    }
    case 5:
      redeterminer_qui_commence(nom);
      break;
    default:
      break;
  }
}

void TFicheTableaux::souris_bas_surface(int x, int y) {
  // Keeps the place of the press and the position of the surface at that moment; the drag adds its
  // distance to that saved position.
  glisse_ = true;
  x_glisse_ = x;
  y_glisse_ = y;
  gauche_glisse_ = PanelMobile.gauche();
  haut_glisse_ = PanelMobile.haut();
}

void TFicheTableaux::souris_deplacee(int x, int y) {
  if (!glisse_) return;
  const int dx = x - x_glisse_, dy = y - y_glisse_;
  // The distance is counted from the press, not from the previous call, and nothing moves while it
  // is 4 pixels or less on both axes.
  if (std::abs(dx) <= 4 && std::abs(dy) <= 4) return;
  placer_mobile(gauche_glisse_ + dx, haut_glisse_ + dy);
}

void TFicheTableaux::souris_haut() { glisse_ = false; }

// ---- quick search and highlights ----

void TFicheTableaux::repeindre_code(const std::string& code) {
  const CodeMatch d = decode_code_match(code);
  if (!d.valide) return;
  const int suite = ligne_de_serie(d.tableau);
  if (suite < 1 || suite > static_cast<int>(series_.size())) return;
  Serie& s = *series_[suite - 1];
  const ZoneMatch* z = s.image.zone_de(code);
  if (!z) {
    // A hidden or reduced hit changes the frame of the whole series.
    for (auto& b : s.bandes) b->redessiner(), ++repeints_;
    return;
  }
  // The margin of 5 takes in the thick outline, which goes past the edges of the zone. With bands
  // of 500, a match from 498 to 530 gives bands 0 and 1, and both are repainted.
  const int b1 = std::max(0, (z->haut - 5) / HAUTEUR_BANDE),
            b2 = (z->haut + z->hauteur + 5) / HAUTEUR_BANDE;
  for (int b = b1; b <= b2 && b < static_cast<int>(s.bandes.size()); ++b) {
    s.bandes[b]->redessiner();
    ++repeints_;
  }
}

void TFicheTableaux::surligner_matchs() {
  // Works out the outlines wanted from the search and the followed match and compares them with
  // those on show, so that only the matches that differ are repainted.
  std::map<std::string, Couleur> nouveaux = surlignages(recherche_, suivi_);
  for (const std::string& c : surlignages_changes(surlignes_, nouveaux)) {
    surlignes_[c] = 0;
    repeindre_code(c);
  }
  surlignes_ = std::move(nouveaux);
}

void TFicheTableaux::EditChercheChange() {
  LabelTir.fixer_legende("");
  LabelArbi.fixer_legende("");
  LabelQui.fixer_legende("");
  BtnAvant.fixer_visible(false);
  BtnArriere.fixer_visible(false);
  // A search takes over from the followed match, whose outline and pending scroll would compete
  // with the hits.
  suivi_.clear();
  t_modification_ = 0;
  recherche_ = chercher_dans_tableaux(EditCherche.saisie());
  if (recherche_.occurrences.empty()) {
    // Needed even without a hit, to remove the outlines left by the previous search.
    surligner_matchs();
    return;
  }
  LabelTir.fixer_legende(majuscule_initiale(texte_pluriel("tireur")) + ": " +
                         std::to_string(recherche_.tireurs));
  LabelArbi.fixer_legende(majuscule_initiale(texte_pluriel("arbitre")) + ": " +
                          std::to_string(recherche_.arbitres));
  if (recherche_.personne)
    LabelQui.fixer_legende(nom_et_affiliation(recherche_.personne, IntToEnt(niveau_affiliation_)));
  // The arrows have a use only from two hits on.
  BtnAvant.fixer_visible(recherche_.occurrences.size() >= 2);
  BtnArriere.fixer_visible(recherche_.occurrences.size() >= 2);
  surligner_matchs();
  if (const std::string* c = recherche_.code_courant()) montrer_match(false, *c, 0);
}

// Two hits of one reduced series make one stop of the next and previous buttons.
bool TFicheTableaux::meme_arret(const std::string& a, const std::string& b) const {
  // A reduced picture shows one frame for the whole series, so stepping between its hits would
  // change nothing on screen. The test for at least 1 matters: two unknown tables both give row 0
  // and would otherwise pass for the same stop.
  const int sa = ligne_de_serie(decode_code_match(a).tableau);
  return sa >= 1 && sa == ligne_de_serie(decode_code_match(b).tableau) &&
         sa <= static_cast<int>(series_.size()) && series_[sa - 1]->image.reduit;
}

void TFicheTableaux::pas_occurrence(bool avant) {
  // pas_recherche picks the new current hit and gets the rule above as a function, because only
  // this window knows which series are reduced.
  recherche_.courant = pas_recherche(
      recherche_, avant,
      [this](const std::string& a, const std::string& b) { return meme_arret(a, b); });
  surligner_matchs();
  if (const std::string* c = recherche_.code_courant()) montrer_match(false, *c, 0);
}

void TFicheTableaux::BtnAvantClick() { pas_occurrence(true); }
void TFicheTableaux::BtnArriereClick() { pas_occurrence(false); }

// Brings a match into the frame. The time is noted even when nothing can be shown, as it feeds the
// delays of maj_affiche_tableaux. The suite argument counts only for automatic calls; the others
// pass 0.
void TFicheTableaux::montrer_match(bool automatique, const std::string& code, int suite) {
  (automatique ? t_auto_ : t_manuel_) = maintenant_ms();
  const CodeMatch d = decode_code_match(code);
  if (!d.valide) return;
  const int s = ligne_de_serie(d.tableau);
  // The followed match no longer belongs to the series modified last, so following it is given up.
  if (automatique && s != suite) {
    suivi_.clear();
    return;
  }
  if (s < 1 || s > static_cast<int>(series_.size()) || !series_[s - 1]->panel) return;
  Serie& serie = *series_[s - 1];
  // By default the target is the whole panel, which serves for a reduced picture or a match
  // outside its visible rounds.
  int g = serie.panel->gauche(), h = serie.panel->haut(), l = serie.panel->largeur(),
      ht = serie.panel->hauteur();
  const ZoneMatch* z = serie.image.reduit ? nullptr : serie.image.zone_de(code);
  // With a zone, the target narrows to the match. The 4 is the margin of the boxes in the panel,
  // and the doubled width keeps what stands to the right of the match in view too.
  if (z) {
    g += 4 + z->gauche;
    h += 4 + z->haut;
    l = 2 * z->largeur;
    ht = z->hauteur;
  }
  int gauche = PanelMobile.gauche(), haut = PanelMobile.haut();
  // Each axis moves only if the target is not wholly visible, and then the target is centred. With
  // a frame of 600 and a match at 1000, 40 high, the surface goes to 300 - 1020 = -720 and the
  // match shows at 280. placer_mobile still applies its limits near the edges.
  if (h + haut < 0 || h + ht + haut > PanelFixe.hauteur())
    haut = PanelFixe.hauteur() / 2 - (h + ht / 2);
  if (g + gauche < 0 || g + l + gauche > PanelFixe.largeur())
    gauche = PanelFixe.largeur() / 2 - (g + l / 2);
  placer_mobile(gauche, haut);
  surligner_matchs();
}

// ---- the run's window ----

TFicheTableaux& fenetre_tableaux() {
  // The window is made at the first call and then lives until the program ends. Its constructor
  // reads texts and the state of the competition, so these must be ready by then.
  static TFicheTableaux f;
  return f;
}

Alo* qui_commence_poules(bool informer) {
  // There is an answer only while the pools are being fought; before, after and during their
  // constitution the result is null.
  if (!etat_est("poules") || etat_est("poules", "constitution")) return nullptr;
  Alo* tour = tour_de_poules_no(tour_courant());
  if (!tour) return nullptr;
  Alo* d = get_prop(tour, StrToSym("d_abord"));
  // Settled once for each round and then read back from d_abord. If no decision comes, nothing is
  // stored and the next call tries again.
  if (!d) {
    d = qui_commence_sexe(true, calculer_mode_FIE());
    if (!d) return nullptr;
    put_prop(tour, d, StrToSym("d_abord"));
    // The choice belongs to the round, which is saved with the competition.
    marquer_modifiee();
    rafraichir_grilles_formule("P");
    // A decision just made is announced even if the caller did not ask for it.
    informer = true;
  }
  if (informer)
    information(texte(d == StrToSym("feminin") ? "filles_commencent" : "garcons_commencent"));
  return d;
}

// Gives the rest of the program its access to this window through function tables. The actions
// call fenetre_tableaux() only when they are used, so installing them does not create the window.
void installer_fenetre_tableaux() {
  // The team-pool items of the pools window stand on the team matches of this unit.
  EquipesPoulesFenetre e;
  e.qui_commence = qui_commence_poules;
  e.qui_est_1_4 = [] {
    afficher_texte_aide("");
    choisir_qui_est_1_4_poules();
  };
  e.legende_qui_1_4 = texte_deter_qui_1_4;
  e.rencontre = [](Alo* poule, int numero, int i, int j) {
    // The larger row goes first, so a cell and its mirror find the same team match: 2 and 5 or 5
    // and 2 both ask for (5, 2).
    return rencontre_de_grille(poule, numero, std::max(i, j), std::min(i, j)).match;
  };
  installer_equipes_poules_fenetre(std::move(e));
  FenetreTableauxPort p;
  p.maj_affiche = [] { fenetre_tableaux().maj_affiche_tableaux(); };
  p.actualiser = [] { fenetre_tableaux().actualiser(); };
  p.raz_affichage = [] { fenetre_tableaux().raz_affichage(); };
  // A redraw asked for from outside adjusts the pictures and also empties the search field.
  p.redessiner = [] { fenetre_tableaux().redessiner(3, true); };
  p.lancer = [](bool accueil) { fenetre_tableaux().lancer_tableaux(accueil); };
  p.maj_boutons = [] { fenetre_tableaux().maj_boutons_etat(); };
  p.signaler = [](Alo* nom, int numero) { fenetre_tableaux().signaler_modification(nom, numero); };
  installer_port_fenetre_tableaux(std::move(p));
  abonner_afficheur_sans_accuse("TFicheTableaux", [](bool udp, const std::string& texte) {
    fenetre_tableaux().afficher_sans_accuse(udp, texte);
  });
}

}  // namespace valdore
