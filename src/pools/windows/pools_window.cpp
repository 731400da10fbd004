/*
 * Runs the pools window: its constructor builds panels, buttons and pop-up menus, and its handlers
 * pass commands to the pools model and the other services. Almost every command follows one path:
 * check the phase, run the work under a guard that shows errors, then rebuild the board, menus,
 * summary and gauges. A timer step does the lighter work, drawing again just the pools noted since
 * the last one. The whole content sits in one panel that moves between the main window's page and
 * this window when detached. Functions of other parts are reached through two stores filled at
 * start-up, whose empty entries lead to a fallback or a message.
 */
#include "pools/windows/pools_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/field_values.h"
#include "entities/windows/table_window.h"
#include "formats/message_arguments.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_documents.h"
#include "pools/pool_entry.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_modification.h"
#include "pools/pool_pages.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/round_closing.h"
#include "pools/round_redo.h"
#include "pools/simulated_filling.h"
#include "pools/windows/summary_memo.h"
#include "services/apparatus_link.h"
#include "services/document_services.h"
#include "services/network_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "ui/help_window.h"
#include "ui/model_menus.h"

#include <algorithm>

namespace valdore {

namespace {

// The store is made at its first use, so the registration below, which runs while the program
// loads, can refer to it whatever the order in which source files are initialised.
SuitesFenetrePoules& suites() {
  static SuitesFenetrePoules su;
  return su;
}

void pas_disponible() { information(texte("partie_pas_encore_disponible")); }

// The model menus of the documents button: the submenu, the type of its model files and its
// item that chooses a model file in the file dialog.
struct ModelesPoules {
  const char* sous_menu;
  const char* type;
  const char* selon_ce_modele;
};
// The first column must name items present in MenuDocuments: the code that adds the file choice
// item and the code that lists the models both use the result of the search without testing it.
const ModelesPoules MODELES_POULES[] = {
    {"MenuFeuillesPoules1", "poule_sheets", "SelonCeModeleFeuillesPoules"},
    {"MenuPoules", "poule", "SelonCeModelePoules"},
    {"MenuClassement", "poule_ranking", "SelonCeModeleClassementPoules"},
    {"MenuHeuresEtPistes", "time_piste", "SelonCeModeleHeuresPistesPoules"}};

EquipesPoulesFenetre& equipes() {
  static EquipesPoulesFenetre e;
  return e;
}

// The commands of team pools run only in the pools phase, outside the composition.
bool poules_hors_constitution() {
  return etat_est("poules") && !etat_est("poules", "constitution");
}

}  // namespace

void installer_suites_fenetre_poules(SuitesFenetrePoules su) {
  // The filled and empty entries are reported before the store takes the functions over; after the
  // move they could no longer be relied on.
  noter_couture("installer_suites_fenetre_poules", static_cast<bool>(su.page_poules),
                membres_vides({{"page_poules", static_cast<bool>(su.page_poules)},
                               {"aller_accueil", static_cast<bool>(su.aller_accueil)},
                               {"onglet_poules_montre", static_cast<bool>(su.onglet_poules_montre)},
                               {"saisir_match_poule", static_cast<bool>(su.saisir_match_poule)},
                               {"ordre_equipes", static_cast<bool>(su.ordre_equipes)},
                               {"page_pistes", static_cast<bool>(su.page_pistes)},
                               {"fenetre_reception", static_cast<bool>(su.fenetre_reception)},
                               {"entrer_page_poules", static_cast<bool>(su.entrer_page_poules)}}));
  suites() = std::move(su);
}

// The variable is never read: its initialiser does the registration while the program loads, hence
// the mark that silences the unused warning.
[[maybe_unused]] const bool instantane_suites_fenetre_poules =
    enregistrer_instantane_couture("installer_suites_fenetre_poules", instantane_stockage(&suites));

void installer_equipes_poules_fenetre(EquipesPoulesFenetre e) {
  noter_couture("installer_equipes_poules_fenetre", static_cast<bool>(e.qui_commence),
                membres_vides({{"qui_commence", static_cast<bool>(e.qui_commence)},
                               {"qui_est_1_4", static_cast<bool>(e.qui_est_1_4)},
                               {"legende_qui_1_4", static_cast<bool>(e.legende_qui_1_4)},
                               {"rencontre", static_cast<bool>(e.rencontre)}}));
  equipes() = std::move(e);
}

[[maybe_unused]] const bool instantane_equipes_poules_fenetre = enregistrer_instantane_couture(
    "installer_equipes_poules_fenetre", instantane_stockage(&equipes));

bool tireurs_non_definis(Alo* match) {
  // A pair counts as defined only when it is a list whose first two elements are both set; a
  // missing property, a single name or an empty place makes the answer true.
  Alo* paire = get_prop(match, sym("tireur"));
  return !(consp(paire) && car(paire) && consp(cdr(paire)) && cadr(paire));
}

TFichePoules::TFichePoules() : Fiche("TFichePoules") {
  // The order matters: the panels must stand before the buttons are placed in them, and the menus
  // before legendes and activer_menus, which look items up by name and use them without testing
  // for null.
  construire_panneaux();
  disposer_boutons();
  relier_plateau();
  construire_menus();
  relier_boutons_menus();
  relier_boutons();
  fixer_taille(1100, 760);
  legendes();
  activer_menus();
  suivre_oris();
}

// The panels of the window: the summary with its gauges, the buttons' column, the proposed
// action, the course of the round and the pools' board.
void TFichePoules::construire_panneaux() {
  // Everything goes into this one panel, so detaching or attaching moves a single child and the
  // handlers never need to know which window holds it.
  ajouter(PanelToutPoules);
  PanelToutPoules.fixer_alignement(Alignement::client);
  PanelToutPoules.ajouter(PanelMemo);
  PanelMemo.fixer_alignement(Alignement::haut);
  PanelMemo.fixer_hauteur(64);
  PanelMemo.ajouter(PanelJauges);
  PanelJauges.fixer_alignement(Alignement::droite);
  PanelJauges.fixer_largeur(130);
  for (BoiteDessin* j : {&ImageComplete, &ImageBloquee, &ImageVerifiee}) PanelJauges.ajouter(*j);
  ImageComplete.fixer_limites(4, 4, 120, 16);
  ImageBloquee.fixer_limites(4, 23, 120, 16);
  ImageVerifiee.fixer_limites(4, 42, 120, 16);
  PanelMemo.ajouter(MemoPoules);
  MemoPoules.fixer_alignement(Alignement::client);
  MemoPoules.fixer_lecture_seule(true);
  PanelToutPoules.ajouter(PanelBoutons);
  PanelBoutons.fixer_alignement(Alignement::droite);
  PanelBoutons.fixer_largeur(190);
  PanelToutPoules.ajouter(PanelActionProposee);
  PanelActionProposee.fixer_alignement(Alignement::haut);
  PanelActionProposee.fixer_hauteur(34);
  PanelActionProposee.ajouter(BtnActionProposee);
  BtnActionProposee.fixer_limites(4, 4, 300, 26);
  // Hidden until calcule_etat_poules finds an action to propose on a station that may carry it
  // out.
  PanelActionProposee.fixer_visible(false);
  PanelToutPoules.ajouter(PanelDeroulement);
  PanelDeroulement.fixer_alignement(Alignement::client);
  PanelDeroulement.ajouter(BtnConstitution);
  BtnConstitution.fixer_limites(40, 40, 320, 80);
  // This panel and PanelDeroulement both claim the remaining area; actualiser shows at most one of
  // them, the board during play or the constitution button before it.
  PanelToutPoules.ajouter(PanelFixe);
  PanelFixe.fixer_alignement(Alignement::client);
  PanelFixe.ajouter(PanelMobile);
  PanelMobile.fixer_alignement(Alignement::client);
}

// The gauges' drawings and the pools' board: its painting, mouse and wheel, and what it opens.
void TFichePoules::relier_plateau() {
  // The three gauges read the counts when they are painted, so after a new calculation it is
  // enough to ask for a repaint.
  ImageComplete.sur_dessin = [this](Canevas& c) {
    dessiner_jauge(c, ImageComplete.largeur(), ImageComplete.hauteur(), jauges.completes,
                   jauges.poules, COULEUR_JAUGE_COMPLETE);
  };
  ImageBloquee.sur_dessin = [this](Canevas& c) {
    dessiner_jauge(c, ImageBloquee.largeur(), ImageBloquee.hauteur(), jauges.bloquees,
                   jauges.poules, COULEUR_JAUGE_BLOQUEE);
  };
  ImageVerifiee.sur_dessin = [this](Canevas& c) {
    dessiner_jauge(c, ImageVerifiee.largeur(), ImageVerifiee.hauteur(), jauges.verifiees,
                   jauges.poules, COULEUR_JAUGE_VERIFIEE);
  };
  PanelMobile.sur_dessin = [this](Canevas& c) {
    c.couleur_brosse = couleurs::face_bouton;
    c.remplir({0, 0, c.largeur(), c.hauteur()});
    plateau.peindre(c);
  };
  PanelMobile.sur_souris_bas = [this](int x, int y) {
    // A press can open the score entry or the choice of a lock state, so it runs under the same
    // guard as the menu commands. The repaint follows in all cases, since the board may have
    // scrolled or changed colour.
    modal([&] { plateau.souris_bas(x, y); });
    PanelMobile.redessiner();
  };
  PanelMobile.sur_souris_deplacee = [this](int x, int y) {
    // Mouse moves arrive often; repainting only when the scroll has changed avoids painting the
    // board for a plain move.
    const int avant = plateau.haut;
    plateau.souris_deplacee(x, y);
    if (plateau.haut != avant) PanelMobile.redessiner();
  };
  PanelMobile.sur_souris_haut = [this](int, int) { plateau.souris_haut(); };
  PanelMobile.sur_molette = [this](int crans) {
    // One notch moves 40 pixels. With a view of 600 and a board of 1000 the scroll stays between
    // -400 and 0: from -380 one notch down gives -420, held at -400. A board shorter than the view
    // has both limits at 0 and stays still.
    plateau.haut = std::max(std::min(0, plateau.hauteur_vue - plateau.hauteur_totale),
                            std::min(0, plateau.haut + crans * 40));
    PanelMobile.redessiner();
  };
  plateau.ouvrir_saisie = [](int numero) { ouvrir_saisie_poule(true, 0, numero); };
  plateau.apres_changement = [this] { calcule_etat_poules(); };
}

// The buttons that open a pop-up menu under them.
void TFichePoules::relier_boutons_menus() {
  auto bouton_menu = [this](BoutonCommande& b, Menu& m, int decalage) {
    // The button and menu are captured by reference; both are members of the window, as is the
    // handler, so they live equally long. The shift is how far left of the button the menu opens,
    // which keeps it off the window's right edge.
    b.sur_clic = [this, &b, &m, decalage] { ouvrir_menu(b, m, decalage); };
  };
  bouton_menu(BtnDeroulement, MenuDeroulement, 150);
  bouton_menu(BtnSaisie, MenuSaisie, 150);
  bouton_menu(BtnPistesArbi, MenuPistesArbi, 200);
  bouton_menu(BtnDoc, MenuDoc, 150);
  BtnDocuments.sur_clic = [this] {
    // The model files are listed at each press, just before the menu shows, for the four types of
    // the table; the menu built at start-up holds only the item that opens the file dialog.
    for (const ModelesPoules& m : MODELES_POULES)
      lister_modeles_sous_menu(services_documents(), *this, *MenuDocuments.trouver(m.sous_menu),
                               StrToSym(m.type),
                               [](Alo* modele) { document_modele_poules(modele); });
    ouvrir_menu(BtnDocuments, MenuDocuments, 100);
  };
  BtnHTML.sur_clic = [this] {
    // The affiliation columns of the French federation's leagues only for its competitions.
    for (const char* n : {"CID1", "region1"}) element(n)->fixer_visible(est_ffe());
    ouvrir_menu(BtnHTML, MenuHTML, 200);
  };
  bouton_menu(BtnWeb, MenuWeb, 200);
  bouton_menu(BtnAide, MenuAide, 200);
  bouton_menu(BtnORIS, MenuORIS, 200);
  bouton_menu(BtnReduireAinsi, MenuReduction, 300);
  BtnRubriques.sur_clic = [this] {
    for (const char* n : {"MenuCID", "MenuRegion"}) element(n)->fixer_visible(est_ffe());
    ouvrir_menu(BtnRubriques, MenuRubriques, 170);
  };
}

// The other buttons of the column: constitution, proposed action, home, refresh, detach,
// network, help, the display modes, zoom, scrolling, follow-up and search.
void TFichePoules::relier_boutons() {
  BtnConstitution.sur_clic = [this] { commande_constitution(); };
  BtnActionProposee.sur_clic = [this] { BtnActionProposeeClick(); };
  BitBtn1.sur_clic = [this] {
    // The same button closes the window when detached and goes to the home page when the content
    // is a page of the main window, where there is no window of its own to close.
    if (detachee)
      fermer();
    else if (suites().aller_accueil)
      suites().aller_accueil();
  };
  BtnActualiser.sur_clic = [this] { BtnActualiserClick(); };
  BtnDetacher.sur_clic = [this] { DetacherRattacher(); };
  BtnRattacher.sur_clic = [this] { DetacherRattacher(); };
  BtnRattacher.fixer_visible(false);
  ImageReseau.sur_clic = [] {
    if (suites().fenetre_reception)
      suites().fenetre_reception();
    else
      pas_disponible();
  };
  BtnCadenasInterro.sur_clic = [] {
    information(texte("icone_verif") + "\r" + texte("icone_cadenas") + "\r" + texte("icone_non") +
                "\r\r" + texte("icone_clic") + "\r" + texte("menu_distance"));
  };
  BtnExpliRech.sur_clic = [] { aide("##aide_recherche_rapide"); };
  BitBtnReduire.sur_clic = [this] { actualiser(true, 1, false); };
  BitBtnAgrandir.sur_clic = [this] { actualiser(true, 0, false); };
  BitBtn123.sur_clic = [this] {
    // Only the arrangement changes, so the recorded boxes are kept and laid out again; no pool is
    // read or drawn anew.
    plateau.ordre_colonnes = false;
    plateau.disposer(false);
    PanelMobile.redessiner();
  };
  BitBtn1815.sur_clic = [this] {
    plateau.ordre_colonnes = true;
    plateau.disposer(false);
    PanelMobile.redessiner();
  };
  BtnZoomPlus.sur_clic = [this] {
    // The size of the text decides the size of each box, so a zoom rebuilds them all; code -1
    // keeps which ones are reduced.
    plateau.police.taille = taille_zoom_suivante(static_cast<int>(plateau.police.taille));
    actualiser(true, -1, false);
  };
  BtnZoomMoins.sur_clic = [this] {
    plateau.police.taille = taille_zoom_precedente(static_cast<int>(plateau.police.taille));
    actualiser(true, -1, false);
  };
  auto defiler = [this](BoutonCommande& b, std::function<int()> haut) {
    b.sur_clic = [this, haut] {
      // The target is worked out at the press and not when the button is linked, because the sizes
      // of the view and of the board change with the window and the pools.
      plateau.haut = haut();
      PanelMobile.redessiner();
    };
  };
  defiler(BtnUpTo, [] { return 0; });
  defiler(BtnDownTo, [this] { return std::min(0, plateau.hauteur_vue - plateau.hauteur_totale); });
  defiler(BtnUp, [this] { return std::min(0, plateau.haut + plateau.hauteur_vue); });
  // Goes down by one view without passing the end: with a view of 600, a board of 1500 and a
  // scroll of -600 the next step would be -1200, but stops at -900.
  defiler(BtnDown, [this] {
    return std::max(std::min(0, plateau.hauteur_vue - plateau.hauteur_totale),
                    std::min(0, plateau.haut - plateau.hauteur_vue));
  });
  CheckSuivi.fixer_coche(true);
  CheckSuivi.sur_clic = [this] { plateau.suivi = CheckSuivi.coche(); };
  EditCherche.sur_modification = [this] { EditChercheChange(); };
  BtnAvant.sur_clic = [this] {
    plateau.resultat_suivant(1);
    PanelMobile.redessiner();
  };
  BtnArriere.sur_clic = [this] {
    plateau.resultat_suivant(-1);
    PanelMobile.redessiner();
  };
  // The two arrows appear only when a search has more than one hit, which EditChercheChange
  // decides.
  BtnAvant.fixer_visible(false);
  BtnArriere.fixer_visible(false);
}

TFichePoules::~TFichePoules() = default;

void TFichePoules::disposer_boutons() {
  // The fourteen buttons take 30 pixels each from 4, so the search panel starts at 424 and the
  // display panel at 578. A hidden button keeps its place; the others do not move up.
  int y = 4;
  for (BoutonCommande* b : {&BtnDeroulement, &BtnSaisie, &BtnPistesArbi, &BtnDoc, &BtnDocuments,
                            &BtnHTML, &BtnWeb, &BtnORIS, &BtnAide, &BitBtn1, &BtnDetacher,
                            &BtnActualiser, &ImageReseau, &BtnCadenasInterro}) {
    PanelBoutons.ajouter(*b);
    b->fixer_limites(6, y, 178, 26);
    y += 30;
  }
  // Attach takes the place of detach (one of the two is shown).
  PanelBoutons.ajouter(BtnRattacher);
  // Copies the place that the loop above has just given to the detach button, so it must come
  // after that loop.
  BtnRattacher.fixer_limites(BtnDetacher.gauche(), BtnDetacher.haut(), BtnDetacher.largeur(),
                             BtnDetacher.hauteur());
  // A small font, so that the whole text fits in the column.
  PanelBoutons.ajouter(LabelSansAR);
  LabelSansAR.fixer_police({"Arial", 7});
  LabelSansAR.fixer_visible(false);
  PanelBoutons.ajouter(PanelRecherche);
  PanelRecherche.fixer_limites(2, y, 186, 150);
  PanelRecherche.ajouter(EditCherche);
  EditCherche.fixer_limites(4, 4, 120, 24);
  PanelRecherche.ajouter(BtnExpliRech);
  BtnExpliRech.fixer_limites(128, 4, 24, 24);
  PanelRecherche.ajouter(BtnArriere);
  BtnArriere.fixer_limites(4, 32, 40, 22);
  PanelRecherche.ajouter(BtnAvant);
  BtnAvant.fixer_limites(48, 32, 40, 22);
  int ly = 58;
  for (Etiquette* l : {&LabelTireurs, &LabelArbitres, &LabelPoules, &LabelEntite}) {
    PanelRecherche.ajouter(*l);
    l->fixer_position(4, ly);
    ly += 22;
  }
  y += 154;
  PanelBoutons.ajouter(PanelModeAffi);
  PanelModeAffi.fixer_limites(2, y, 186, 200);
  // Three buttons fit a row: x goes 4, 64, 124, and the next value, 184, passes 130 and starts a
  // new row. The twelve buttons fill four rows, which puts the follow-up box at 128.
  int x = 4, yy = 4;
  for (BoutonCommande* b :
       {&BitBtnReduire, &BitBtnAgrandir, &BtnReduireAinsi, &BitBtn123, &BitBtn1815, &BtnZoomPlus,
        &BtnZoomMoins, &BtnRubriques, &BtnUpTo, &BtnUp, &BtnDown, &BtnDownTo}) {
    PanelModeAffi.ajouter(*b);
    b->fixer_limites(x, yy, 56, 26);
    x += 60;
    if (x > 130) {
      x = 4;
      yy += 30;
    }
  }
  PanelModeAffi.ajouter(CheckSuivi);
  CheckSuivi.fixer_limites(4, yy + 4, 170, 22);
}

void TFichePoules::construire_menus() {
  construire_menus_deroulement();
  construire_menus_documents();
  construire_menus_publication();
  construire_menus_aide_affichage();
}

// Fills a pop-up menu with its items (a "-" key is a separator), each running the action with
// its name, and adds it to the window.
void TFichePoules::remplir_menu(Menu& m, std::initializer_list<Item> items,
                                std::function<void(const std::string&)> action) {
  for (const Item& i : items) {
    if (std::string(i.cle) == "-") {
      m.ajouter_separateur(i.nom);
      continue;
    }
    ElementMenu& e = m.ajouter(i.nom, texte_maj(i.cle));
    // Keeps the item with its text key so that legendes can caption it again later. The pointers
    // are used at each such call, so an item must not be removed while it is listed here.
    cles_menus_.emplace_back(&e, i.cle);
    const std::string nom = i.nom;
    // Each item holds its own copy of the action and of its name, because the references to the
    // list end with this call.
    e.sur_clic = [action, nom] { action(nom); };
  }
  ajouter_menu_popup(m);
}

// Runs a document command of the menus by its item's name.
void TFichePoules::document_poules(const std::string& n) {
  // This one command is handled by the window, since it first asks the user for a bout and needs
  // the team functions. The others go to the document commands by name, and a name refused there
  // gives the message that the part is not available.
  if (n == "Rencontreencours1") return Rencontreencours1Click();
  modal([n] {
    if (!commande_document_poules(n)) pas_disponible();
  });
}

// The menus of the round's course, of the results' entry and of pistes and referees.
void TFichePoules::construire_menus_deroulement() {
  remplir_menu(MenuDeroulement,
               {{"constitution2", "const_poules"},
                {"modification1", "modif_poules"},
                {"N1", "-"},
                {"QuiCommenceChoix", "qui_commence"},
                {"QuiEst1_4_choix", "qui_1_4"},
                {"N2", "-"},
                {"classement2", "classement"},
                {"classementSpecial1", "clas_special"},
                {"N3", "-"},
                {"RefairePoules", "refaire_poules"},
                {"RevenirTourN", "revenir_tour"}},
               [this](const std::string& n) {
                 // The window's own commands guard and refresh themselves, so they are called
                 // directly; the two that go straight to the pools functions are wrapped here so
                 // that their errors reach the user.
                 if (n == "constitution2")
                   commande_constitution();
                 else if (n == "modification1")
                   commande_modification();
                 else if (n == "classement2")
                   commande_classement(false);
                 else if (n == "classementSpecial1")
                   commande_classement(true);
                 else if (n == "RefairePoules")
                   modal([] { fiche_poules::RefairePoulesClick(); });
                 else if (n == "RevenirTourN")
                   modal([] { fiche_poules::RevenirTourNClick(); });
                 else if (n == "QuiCommenceChoix")
                   QuiCommenceChoixClick();
                 else if (n == "QuiEst1_4_choix")
                   QuiEst1_4_choixClick();
                 else
                   pas_disponible();
               });
  remplir_menu(MenuSaisie,
               {{"saisiepoule1", "saisie_poule"},
                {"saisiematch1", "sais_matches"},
                {"Saisiedelordredesequipes1", "sais_ordre_equipe"},
                {"N9", "-"},
                {"remplissageauto1", "remplissageauto"}},
               [this](const std::string& n) {
                 // All entry commands need a round in play. The test stands before the dispatch,
                 // so none of them is started during the composition or after the round.
                 if (!etat_est("poules", "en_cours")) {
                   information(texte("pas_moment_saisie_poules"));
                   return;
                 }
                 modal([n] {
                   // A command whose function was not installed fails its condition, falls through
                   // to the last branch and is answered by the message instead of a call to an
                   // empty function.
                   if (n == "saisiepoule1")
                     ouvrir_saisie_poule(true, 0, 0);
                   else if (n == "saisiematch1" && suites().saisir_match_poule)
                     suites().saisir_match_poule();
                   else if (n == "Saisiedelordredesequipes1" && suites().ordre_equipes)
                     suites().ordre_equipes();
                   else if (n == "remplissageauto1")
                     fiche_poules::remplissageauto1Click();
                   else
                     pas_disponible();
                 });
                 actualiser(false, -1, false);
               });
  remplir_menu(MenuPistesArbi,
               {{"nomspistes1", "noms_pistes"},
                {"pistesheurespoules1", "affecte_pistes_heures"},
                {"verifPistesHeures1", "verification_pistes_heures"},
                {"tablepiste1", "table_pistes"},
                {"N4", "-"},
                {"affectationarbitres1", "affectation_arbi"},
                {"razarbitres1", "raz_arbitres"}},
               [this](const std::string& n) {
                 // The table of pistes and the reset of the referees do not pass through the test
                 // for the referee service; the other items do, because they call that service
                 // directly.
                 if (n == "tablepiste1") {
                   if (suites().page_pistes)
                     suites().page_pistes();
                   else
                     pas_disponible();
                 } else if (n == "razarbitres1") {
                   if (!commande_document_poules(n)) pas_disponible();
                 } else {
                   pistes([this, n] {
                     ServicesArbitres& a = services_arbitres();
                     if (n == "nomspistes1")
                       a.commande_piste(n);
                     else if (n == "pistesheurespoules1")
                       a.affecter_pistes_heures_poules(0);
                     else if (n == "verifPistesHeures1")
                       a.affecter_pistes_heures_poules(1);
                     else if (n == "affectationarbitres1")
                       a.affecter_arbitres(true, nullptr);
                     // After referees are assigned the boxes are all extended with code 0, because
                     // a reduced box draws no referee lines and the result would not show. The
                     // other commands keep the reductions.
                     actualiser(true, n == "affectationarbitres1" ? 0 : -1, true);
                   });
                 }
               });
}

// The document menus: printed documents and the model menus.
void TFichePoules::construire_menus_documents() {
  remplir_menu(MenuDoc,
               {{"MenuFeuillesPoulesADefinir", "feuilles_pou"},
                {"feuillesMatch1", "feuilles_ma"},
                {"MenuFeuillesRencontreAdefinir", "Feuille_rencontre"},
                {"MenuRencontresPoulesResuADefinir", "detail_rencontres"},
                {"MenuAvecVideo2", "avec_video"},
                {"placement_equipes_doc", "placement_equipes"},
                {"heurepiste1", "heure_piste"},
                {"N5", "-"},
                {"PouleEtClasADefinir", "poules"},
                {"PoulesConstituees1", "poules_const"},
                {"MenuClassement1", "classement"},
                {"Matchesencours1", "matchs_en_cours"},
                {"repartition", "repartition_poule"},
                {"Rencontreencours1", "detail_rencontres"}},
               [this](const std::string& n) { document_poules(n); });
  remplir_menu(MenuDocuments,
               {{"MenuFeuillesPoules1", "feuilles_pou"},
                {"MenuAvecVideo1", "avec_video"},
                {"MenuHeuresEtPistes", "heure_piste"},
                {"MenuPoules", "poules"},
                {"MenuClassement", "classement"}},
               [this](const std::string& n) { document_poules(n); });
  // The model menus: each lists the model files of its type after its item that chooses one
  // in the file dialog.
  for (const ModelesPoules& m : MODELES_POULES) {
    ElementMenu* p = MenuDocuments.trouver(m.sous_menu);
    // remplir_menu gave this item a document action; it becomes the head of a submenu here, so the
    // action is taken away before the items are added under it.
    p->sur_clic = nullptr;
    ElementMenu& e = p->ajouter(m.selon_ce_modele, texte_maj("selon_modele"));
    cles_menus_.emplace_back(&e, "selon_modele");
    const std::string type = m.type;
    e.sur_clic = [type] {
      // The service is asked at the press, not while the menu is built. Leaving the file dialog
      // without a model gives a null result and nothing is produced.
      if (!services_documents().modeles_disponibles()) return pas_disponible();
      if (Alo* modele = services_documents().choisir_modele(StrToSym(type), std::string()))
        document_modele_poules(modele);
    };
  }
}

// The publication menus: HTML, web and ORIS.
void TFichePoules::construire_menus_publication() {
  remplir_menu(MenuHTML,
               {{"poulesHTML1", "poules"},
                {"exemptsHTML1", "exemptes"},
                {"classementHTML1", "classement"},
                {"classementfinpoulesHTML1", "poules_finies"},
                {"N6", "-"},
                {"faireundocument1", "faire_document"},
                {"faireunfichier1", "faire_fichier"},
                {"UseLangueDoc1", "use_langue_doc"},
                {"N10", "-"},
                {"nation1", "nation"},
                {"drapeau1", "drapeau"},
                {"club1", "club"},
                {"ligue1", "ligue"},
                {"CID1", "cid"},
                {"region1", "region"},
                {"N11", "-"},
                {"avectitre1", "titre"}},
               [this](const std::string& n) {
                 document_poules(n);
                 // Several items of this menu are options rather than documents, so the check
                 // marks are read again after each command.
                 cocher_html();
               });
  cocher_html();
  remplir_menu(MenuWeb,
               {{"FairelesPoulesmaintenant1", "publi_poules"},
                {"FairelalistedesexemptsWeb1", "publi_ex"},
                {"FaireleclassementWeb1", "publi_clas"}},
               [this](const std::string& n) { document_poules(n); });
  // The ORIS send items keep the fixed English captions of the ORIS commands.
  for (const auto& [nom, legende] :
       {std::pair<const char*, const char*>{"SendStartListPoules1",
                                            "Send the Start List of the poules"},
        {"SendRankingPoules1", "Send the ranking of the poules"},
        {"SendResultsPoules1", "Send the results of all the poules"}}) {
    const std::string n = nom;
    // These items are added without being entered in the list of text keys, so legendes, which
    // rewrites captions from that list, leaves the English ones alone.
    MenuORIS.ajouter(nom, legende).sur_clic = [this, n] { document_poules(n); };
  }
  remplir_menu(MenuORIS, {{"N12", "-"}, {"ParametresORIS1", "parametres"}},
               [this](const std::string& n) { document_poules(n); });
}

// The help menu and the display menus: reduction and affiliation columns.
void TFichePoules::construire_menus_aide_affichage() {
  remplir_menu(MenuAide,
               {{"cration1", "const_poules"},
                {"classement1", "classement"},
                {"modification2", "modif_poules"},
                {"saisie2", "saisie_poule"},
                {"refaire1", "refaire_poules"},
                {"retour1", "revenir_tour"},
                {"arbitres2", "arbitre"},
                {"pistes2", "piste"},
                {"documents2", "document"},
                {"remplissage1", "remplissageauto"},
                {"HTML2", "HTML"}},
               [](const std::string& n) {
                 static const std::map<std::string, std::string> cles = {
                     {"cration1", "##aide_cre_poules"},
                     {"classement1", "##aide_clas_poules"},
                     {"modification2", "##aide_modif_poules"},
                     {"saisie2", "##aide_saisie_poule"},
                     {"refaire1", "##aide_refaire_poule"},
                     {"retour1", "##aide_retour_poule"},
                     {"arbitres2", "##aide_arbitre_poule"},
                     {"pistes2", "##aide_pistes"},
                     {"documents2", "##aide_document_poule"},
                     {"remplissage1", "##aide_remplissage_poule"},
                     {"HTML2", "##aide_html"}};
                 // The lookup throws for a name that is absent, so an item added to this menu
                 // needs its entry in the table as well.
                 aide(cles.at(n));
               });
  remplir_menu(MenuReduction,
               {{"MenuRedTermineeMaintenant", "MenuRedTermineeMaintenant"},
                {"MenuRedNonEnCoursMaintenant", "MenuRedNonEnCoursMaintenant"},
                {"N7", "-"},
                {"MenuRedTermineeAuto", "MenuRedTermineeAuto"},
                {"MenuRedNonEnCoursAuto", "MenuRedNonEnCoursAuto"},
                {"N8", "-"},
                {"ToutModifiabledistance1", "modif_distance"}},
               [this](const std::string& n) {
                 if (n == "MenuRedTermineeMaintenant")
                   actualiser(true, 2, false);
                 else if (n == "MenuRedNonEnCoursMaintenant")
                   actualiser(true, 3, false);
                 else if (n == "ToutModifiabledistance1")
                   modal([this] { tout_modifiable_a_distance(); });
                 else {
                   const int mode = n == "MenuRedTermineeAuto" ? 2 : 3;
                   // The two automatic modes exclude each other and a second choice of the same
                   // one turns it off: with 2 set, the finished item gives 0 and the other gives
                   // 3. Turning it off leaves the boxes as they stand; turning it on applies the
                   // reduction at once.
                   plateau.reduction_auto = plateau.reduction_auto == mode ? 0 : mode;
                   element("MenuRedTermineeAuto")->fixer_coche(plateau.reduction_auto == 2);
                   element("MenuRedNonEnCoursAuto")->fixer_coche(plateau.reduction_auto == 3);
                   if (plateau.reduction_auto != 0) actualiser(true, plateau.reduction_auto, false);
                 }
               });
  remplir_menu(MenuRubriques,
               {{"MenuNation", "nation"},
                {"MenuClub", "club"},
                {"MenuNationClub", "nation"},
                {"MenuLigue", "ligue"},
                {"MenuCID", "cid"},
                {"MenuRegion", "region"}},
               [this](const std::string& n) {
                 // The place in this table gives the mode, from 1 for MenuNation to 6 for
                 // MenuRegion. choisir_affiliation holds the same order for its check marks, so
                 // both lists must change together.
                 static const char* const noms[] = {"MenuNation", "MenuClub", "MenuNationClub",
                                                    "MenuLigue",  "MenuCID",  "MenuRegion"};
                 for (int i = 0; i < 6; ++i)
                   if (n == noms[i]) choisir_affiliation(i + 1);
               });
}

void TFichePoules::cocher_html() {
  cocher_options_html([this](const std::string& nom, bool coche) {
    if (ElementMenu* e = element(nom)) e->fixer_coche(coche);
  });
}

ElementMenu* TFichePoules::element(const std::string& nom) const {
  // Searches the menus in this order and returns the first item with that name, so a name must be
  // used once across all of them. An unknown name gives null, which callers working from names
  // they know do not test.
  for (const Menu* m : {&MenuDeroulement, &MenuSaisie, &MenuPistesArbi, &MenuDoc, &MenuDocuments,
                        &MenuHTML, &MenuWeb, &MenuAide, &MenuORIS, &MenuReduction, &MenuRubriques})
    if (ElementMenu* e = m->trouver(nom)) return e;
  return nullptr;
}

void TFichePoules::legendes() {
  fixer_legende(texte_maj("poules"));
  // The captions by key come first; the lines after this replace some of them with class names,
  // plurals or the team caption, and would be undone if they ran earlier. The method runs again at
  // each entry into the phase, so it must stay repeatable.
  for (const auto& [e, cle] : cles_menus_) e->fixer_legende(texte_maj(cle));
  if (equipes().legende_qui_1_4)
    element("QuiEst1_4_choix")->fixer_legende(equipes().legende_qui_1_4());
  // The affiliation items: class names of their own, plural for the board's modes.
  element("ligue1")->fixer_legende(majuscule_initiale(libelle_classe(sym("ligue"), "0")));
  const std::string nation = majuscule_initiale(libelle_classe(sym("nation"), "+"));
  const std::string club = majuscule_initiale(libelle_classe(sym("club"), "+"));
  element("MenuNation")->fixer_legende(nation);
  element("MenuClub")->fixer_legende(club);
  element("MenuNationClub")->fixer_legende(nation + "+" + club);
  element("MenuLigue")->fixer_legende(majuscule_initiale(libelle_classe(sym("ligue"), "+")));
  element("MenuRegion")->fixer_legende(majuscule_initiale(texte_pluriel("region")));
  BtnDeroulement.fixer_legende(texte_maj("deroulement"));
  BtnSaisie.fixer_legende(texte_maj("saisie"));
  BtnPistesArbi.fixer_legende(majuscule_initiale(texte_pluriel("piste")) + " - " +
                              texte_pluriel("arbitre"));
  BtnDoc.fixer_legende(texte_maj(mode_diapo() ? "affichage" : "document"));
  BtnDocuments.fixer_legende(texte_maj("document") + " (" + texte("modele") + ")");
  BtnHTML.fixer_legende("HTML");
  BtnWeb.fixer_legende("Web");
  BtnORIS.fixer_legende("ORIS");
  BtnAide.fixer_legende(texte_maj("aide"));
  BitBtn1.fixer_legende(texte_maj("fermer"));
  BtnDetacher.fixer_legende(texte_maj("detacher"));
  BtnRattacher.fixer_legende(texte_maj("rattacher"));
  BtnActualiser.fixer_legende(texte_maj("actualiser"));
  ImageReseau.fixer_legende(texte_maj("reception_aux"));
  BtnCadenasInterro.fixer_legende("?");
  BtnConstitution.fixer_legende(texte_maj("const_poules"));
  BtnExpliRech.fixer_legende("?");
  BtnAvant.fixer_legende(">");
  BtnArriere.fixer_legende("<");
  BitBtnReduire.fixer_legende("-");
  BitBtnAgrandir.fixer_legende("+");
  BtnReduireAinsi.fixer_legende("-?");
  BitBtn123.fixer_legende("1 2 3");
  BitBtn1815.fixer_legende("1 8 15");
  BtnZoomPlus.fixer_legende("A+");
  BtnZoomMoins.fixer_legende("A-");
  BtnRubriques.fixer_legende("FRA");
  BtnUpTo.fixer_legende("|<");
  BtnUp.fixer_legende("<");
  BtnDown.fixer_legende(">");
  BtnDownTo.fixer_legende(">|");
  CheckSuivi.fixer_legende(texte_maj("suivi"));
}

void TFichePoules::afficher_sans_accuse(bool udp, const std::string& texte) {
  // The notice concerns auxiliary stations over UDP only. Elsewhere the label is hidden and its
  // text left untouched.
  const bool montre = udp && mode_auxiliaire() && !mode_diapo();
  LabelSansAR.fixer_visible(montre);
  if (montre) LabelSansAR.fixer_legende(texte);
}

void TFichePoules::suivre_oris() { BtnORIS.fixer_actif(services_web().oris_actif()); }

void TFichePoules::ouvrir_menu(BoutonCommande& b, Menu& m, int decalage) {
  // The search box takes the focus first whenever its panel is shown, so typing after the menu
  // closes goes to the search.
  if (PanelRecherche.est_montre()) EditCherche.prendre_focus();
  // The menu opens under the button but further left: a button at 6 in a column at 910 with a
  // shift of 150 gives 766. The result is never below 0.
  m.montrer(std::max(0, b.gauche() + PanelBoutons.gauche() - decalage), b.bas());
}

void TFichePoules::modal(const std::function<void()>& commande) {
  // The guard lives until the method returns, so it covers the command and the error message
  // alike. Only erreur_gene is turned into a message; any other exception passes on to the caller.
  GardeModificationEnCours garde;
  try {
    commande();
  } catch (const erreur_gene& e) {
    attention(e.what());
  }
}

void TFichePoules::pistes(const std::function<void()>& f) {
  // Without the service the user gets the message and the command does not start; otherwise it
  // runs under modal like the rest.
  if (!services_arbitres().disponible()) {
    pas_disponible();
    return;
  }
  modal(f);
}

// ---- the phase ----

void TFichePoules::lancer_poules(bool accueil) {
  // Sets up the phase before the menus are read from it. The rest of the method adapts the window
  // to the kind of station and of competition, takes the pools' state again, and lastly either
  // shows the home page or puts the content in its place.
  poules_preparer_phase();
  activer_menus();
  fixer_legende(texte_maj("poules"));
  const bool principal = estPosteSeul();
  BtnAide.fixer_visible(principal);
  BtnDeroulement.fixer_visible(principal);
  BtnORIS.fixer_visible(principal);
  suivre_oris();
  BtnWeb.fixer_visible(principal);
  BtnHTML.fixer_visible(!mode_diapo());
  BtnPistesArbi.fixer_visible(!mode_diapo());
  BtnSaisie.fixer_visible(!mode_diapo() && !ouvert_internet());
  // These commands write to the competition, so they show only on the station that works alone or
  // as the main one by this test.
  for (const char* n : {"remplissageauto1", "pistesheurespoules1", "verifPistesHeures1",
                        "affectationarbitres1", "razarbitres1"})
    element(n)->fixer_visible(principal);
  const bool equipes = est_par_equipes();
  for (const char* n : {"Saisiedelordredesequipes1", "N9", "MenuRencontresPoulesResuADefinir"})
    element(n)->fixer_visible(equipes);
  for (const char* n : {"MenuFeuillesRencontreAdefinir", "MenuAvecVideo1", "MenuAvecVideo2"})
    element(n)->fixer_visible(equipes && !mode_diapo());
  element("QuiCommenceChoix")->fixer_visible(est_equipes_mixtes());
  element("QuiEst1_4_choix")->fixer_visible(equipes);
  element("ToutModifiabledistance1")->fixer_visible(principal);
  BtnCadenasInterro.fixer_visible(!estAuxiliaireOuDiapo());
  LabelSansAR.fixer_legende("");
  // The label takes the place of the course button, which auxiliary stations do not show, so the
  // two never cover each other.
  LabelSansAR.fixer_position(BtnDeroulement.gauche(), BtnDeroulement.haut() + 4);
  LabelSansAR.fixer_visible(mode_auxiliaire() && !mode_diapo());
  for (const char* n : {"Matchesencours1", "feuillesMatch1", "Rencontreencours1"})
    element(n)->fixer_visible(false);
  for (const char* n : {"MenuCID", "MenuRegion", "CID1", "region1"})
    element(n)->fixer_visible(est_ffe());
  BtnDetacher.fixer_visible(!mode_diapo() && !detachee);
  BtnRattacher.fixer_visible(!mode_diapo() && detachee);
  // In slide mode the display, search and gauge panels go, leaving the board to fill the screen.
  if (mode_diapo()) {
    PanelModeAffi.fixer_visible(false);
    PanelRecherche.fixer_visible(false);
    PanelJauges.fixer_visible(false);
  }
  legendes();
  // The affiliation mode of the competition (nation for international events, else club).
  int mode = get_prop_entier(competition_courante(), sym("affil_affi"));
  // A stored mode outside 1 to 6, such as 0 for a competition where none was chosen, is replaced
  // for the display only; the property itself is not written here.
  if (mode < 1 || mode > 6) mode = (championnat_fie_ou_efc() || compe_internationale()) ? 1 : 2;
  plateau.mode_affiliation = mode;
  recalculer_poules();
  PanelMemo.fixer_hauteur(64);
  if (premiere_fois_) {
    // The first set-up of the run places the window below the main window's caption bar.
    premiere_fois_ = false;
    int g = 0, h = 0, l = 0, ht = 0;
    if (pages_principales().limites) {
      pages_principales().limites(g, h, l, ht);
      fixer_position(g + 40, h);
    }
  }
  if (accueil) {
    if (suites().aller_accueil) suites().aller_accueil();
  } else {
    detacher_ou_rattacher();
  }
}

void TFichePoules::detacher_ou_rattacher() {
  // Both directions compare the panel's present parent with the wanted one, so the method may be
  // called at each entry without moving anything twice. Without an installed page the attached
  // case does nothing.
  Panneau* page = suites().page_poules ? suites().page_poules() : nullptr;
  if (!detachee) {
    if (!page || PanelToutPoules.parent() == page) return;
    // The empty window is hidden before its content moves to the page, and the page is laid out
    // afterwards so that the panel takes its full size.
    cacher();
    page->ajouter(PanelToutPoules);
    PanelToutPoules.fixer_alignement(Alignement::client);
    page->disposer();
    if (pages_principales().montrer_onglet) pages_principales().montrer_onglet(sym("poules"), true);
    return;
  }
  if (PanelToutPoules.parent() != this) {
    ajouter(PanelToutPoules);
    PanelToutPoules.fixer_alignement(Alignement::client);
    int g = 0, h = 0, l = 1100, ht = 760;
    if (pages_principales().limites) pages_principales().limites(g, h, l, ht);
    fixer_position(g + 40, h + 40);
    // The size is set at the first detaching of the run only, so a size chosen by the user is kept
    // later. A main window of 1100 by 760 gives 1020 by 680, and the result does not go below 400
    // by 300.
    if (nb_affichages_detaches == 0) fixer_taille(std::max(400, l - 80), std::max(300, ht - 80));
    ++nb_affichages_detaches;
    disposer();
  }
  // Shown again also when the user had closed it: its tab leads back to it.
  montrer();
  amener_devant();
  if (suites().aller_accueil) suites().aller_accueil();
}

void TFichePoules::DetacherRattacher() {
  if (mode_diapo()) return;
  // The flag is turned before the page is entered, because lancer_poules and detacher_ou_rattacher
  // read it to decide where the content goes and which of the two buttons shows.
  detachee = !detachee;
  BtnDetacher.fixer_visible(!detachee);
  BtnRattacher.fixer_visible(detachee);
  if (suites().entrer_page_poules) {
    suites().entrer_page_poules();
  } else {
    lancer_poules(false);
    actualiser(true, -1, false);
  }
}

bool TFichePoules::contenu_montre() const {
  // A detached window must be visible and really hold the panel. Otherwise the tab of the main
  // window decides, and when nobody can answer for the tab the content counts as shown, so the
  // display keeps being updated.
  if (detachee && visible() && PanelToutPoules.parent() == this) return true;
  return !suites().onglet_poules_montre || suites().onglet_poules_montre();
}

void TFichePoules::activer_menus() {
  Alo *phase = nullptr, *etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  for (const auto& [nom, oui] : commandes_phase(phase, etape, tour)) {
    // The names come from the model and mix buttons with menu items. The constitution button and
    // the distribution item are shown or hidden, the others are enabled or disabled, and a name
    // with no menu item is passed over.
    if (nom == "BtnConstitution")
      BtnConstitution.fixer_visible(oui);
    else if (nom == "BtnSaisie")
      BtnSaisie.fixer_actif(oui);
    else if (nom == "BtnPistesArbi")
      BtnPistesArbi.fixer_actif(oui);
    else if (nom == "repartition")
      element(nom)->fixer_visible(oui);
    else if (ElementMenu* e = element(nom))
      e->fixer_actif(oui);
  }
  // The two team items are set apart from the list above with the same rule their handlers test,
  // so the menu and the command agree.
  const bool hors_constitution = etat_est("poules") && !etat_est("poules", "constitution");
  element("QuiCommenceChoix")->fixer_actif(hors_constitution);
  element("QuiEst1_4_choix")->fixer_actif(hors_constitution);
}

void TFichePoules::calcule_etat_poules() {
  bool complet = false;
  ResumePoules r = calculer_resume_poules(complet);
  // The menus follow the phase even when the summary could not be completed; in that case the last
  // summary, action and gauges stay on screen.
  activer_menus();
  if (!complet) return;
  if (!ouvertDuReseau())
    for (const auto& [nom, oui] : r.menus) {
      // The summary's answers come after those of the phase and replace them for the menu items.
      // The three buttons are passed over so that they keep the state activer_menus gave them.
      if (nom == "repartition")
        element(nom)->fixer_visible(oui);
      else if (nom == "BtnConstitution" || nom == "BtnSaisie" || nom == "BtnPistesArbi")
        continue;
      else if (ElementMenu* e = element(nom))
        e->fixer_actif(oui);
    }
  action = r.action;
  if (action != ActionProposee::aucune) BtnActionProposee.fixer_legende(r.legende_action);
  // The proposal shows only where its command could be carried out; on other stations the action
  // is kept but its panel stays hidden.
  const bool montrer = estPosteSeul() && action != ActionProposee::aucune;
  if (PanelActionProposee.visible() != montrer) {
    PanelActionProposee.fixer_visible(montrer);
    plateau.decalage_haut = 0;  // the action panel sits above the board in this layout
  }
  // The summary is moved into the window only now, after its menus, action and caption have been
  // read.
  resume = std::move(r);
  affiche_etat_poules();
}

void TFichePoules::affiche_etat_poules() {
  // Nothing is written while the content cannot be seen; the summary is already stored and will be
  // shown by a later call.
  if (!contenu_montre()) return;
  const int n = memo_si_change(MemoPoules, resume.texte);
  // A negative value means the memo keeps its text, font and height, which avoids flicker at each
  // timer step. A value of 4 gives font 9 and a height of 80; a following 2 changes the font but
  // keeps 80, and only a 1 brings the panel back to 64.
  if (n >= 0) {
    if (n <= 1)
      MemoPoules.fixer_police({"Arial", 12});
    else if (n == 2)
      MemoPoules.fixer_police({"Arial", 11});
    else
      MemoPoules.fixer_police({"Arial", 9});
    if (n == 1)
      PanelMemo.fixer_hauteur(64);
    else
      PanelMemo.fixer_hauteur(std::max(PanelMemo.hauteur(), n >= 3 ? 80 : 64));
  }
  jauges = calculer_jauges_poules();
  PanelJauges.fixer_visible(jauges.montrees);
  for (BoiteDessin* j : {&ImageComplete, &ImageBloquee, &ImageVerifiee}) j->redessiner();
}

void TFichePoules::actualiser(bool reset, int reduction, bool effacer_recherche) {
  // A rebuild already running, or slide mode, makes this call do nothing. Otherwise the board is
  // rebuilt or emptied according to the phase, then the summary, the layout and the painting
  // follow; the reduction has the same codes as the board's own rebuild.
  if (plateau.occupe || mode_diapo()) return;
  const int64_t debut = PlateauPoules::maintenant();
  // A full rebuild follows every change of the round's pools: their fencers are read anew.
  oublier_tireurs_des_poules();
  if (effacer_recherche) EditCherche.fixer_saisie("");
  // The view size is read before the rebuild because it decides the number of columns. The lower
  // limits keep the layout usable while the panel has no real size yet.
  plateau.largeur_vue = std::max(200, PanelFixe.largeur());
  plateau.hauteur_vue = std::max(100, PanelFixe.hauteur());
  if (etat_est("poules", "en_cours")) {
    PanelMobile.fixer_visible(true);
    PanelFixe.fixer_visible(true);
    PanelModeAffi.fixer_visible(true);
    PanelRecherche.fixer_visible(true);
    PanelDeroulement.fixer_visible(false);
    plateau.construire(reduction);
    if (!reset) plateau.disposer(false);
    calcule_etat_poules();
  } else {
    // Outside a round in play the board gives way to the constitution button, offered at the start
    // or in the pools phase, on a station that is neither auxiliary nor a slide show, and only if
    // the formula has at least one round of pools.
    plateau.vider();
    PanelActionProposee.fixer_visible(false);
    PanelModeAffi.fixer_visible(false);
    PanelRecherche.fixer_visible(false);
    PanelFixe.fixer_visible(false);
    PanelDeroulement.fixer_visible(!estAuxiliaireOuDiapo() &&
                                   (etat_est("debut") || etat_est("poules")) &&
                                   nb_tours_poules_formule() >= 1);
    calcule_etat_poules();
  }
  // Panels have been shown or hidden, so whichever window holds the content must share out its
  // area again before the board is painted.
  if (Conteneur* p = PanelToutPoules.parent()) p->disposer();
  PanelMobile.redessiner();
  temps_affichage_ms() += PlateauPoules::maintenant() - debut;
}

void TFichePoules::maj_affiche_poules() {
  // One timer step. It keeps the refresh button and the network state current even when the board
  // is not shown, then stops early if the board is hidden, busy or has nothing noted.
  const int64_t maintenant = PlateauPoules::maintenant();
  const int64_t depuis_demande = (maintenant - derniere_actualisation) / 1000;
  // The refresh button comes back 5 seconds after the last request, so repeated presses cannot
  // pile up requests.
  BtnActualiser.fixer_actif(depuis_demande >= 5);
  suivre_oris();
  const bool actif =
      !fermeture_fenetres_secondaires() && contenu_montre() && !plateau.boites.empty();
  if (!actif) {
    PanelJauges.fixer_visible(false);
    plateau.a_redessiner.clear();
    return;
  }
  // The notes are kept when the board is busy and will be drawn at a later step.
  if (plateau.occupe) return;
  if (mode_auxiliaire() && !ouvertDuReseau() && depuis_demande >= 120) {
    // A station reading the main computer's files reads the board again now and then.
    demander_actualisation();
    console("maj_affiche_poules, ActualiserSiBesoin appliqu\xE9");
    return;
  }
  PanelJauges.fixer_visible(jauges.montrees);
  if (plateau.a_redessiner.empty()) return;
  // The summary, gauges and menus are worked out before the boxes are drawn, and the board is
  // painted only if at least one box was really drawn again.
  calcule_etat_poules();
  if (!plateau.redessiner_notees().empty()) PanelMobile.redessiner();
  temps_affichage_ms() += PlateauPoules::maintenant() - maintenant;
}

void TFichePoules::BtnActualiserClick() {
  console("BtnActualiserClick poules ModeClient");
  if (estPosteSeul()) {
    // The full entry into the page is preferred because it also sets up the phase again; the plain
    // rebuild stands in when that function is not installed.
    if (suites().entrer_page_poules)
      suites().entrer_page_poules();
    else
      actualiser(true, -1, false);
    return;
  }
  // The pool readings are forgotten before the request, so the rebuild it may start does not rest
  // on them.
  oublier_lectures_poules();
  demander_actualisation();
}

void TFichePoules::demander_actualisation() {
  BtnActualiser.fixer_actif(false);
  derniere_actualisation = PlateauPoules::maintenant();
  // Over the network this only asks for the pools and draws nothing here. Otherwise the rebuild is
  // made at once. Either way the time of the request starts the delays of 5 and 120 seconds tested
  // by the timer step.
  if (!ouvertDuReseau()) {
    actualiser(true, -1, false);
  } else {
    console("BtnActualiserClick poules ModeClient");
    services_reseau().fixer_classes_udp(sym("poules"));
  }
}

Alo* TFichePoules::EntitesDesPoulesDeCeTour(int tour) const {
  Alo* r = nullptr;
  for (int n = 1; n <= nb_poules_tour_formule(tour); ++n) {
    Alo* p = get_poule(tour, n, "EntitesDesPoulesDeCeTour");
    // The fencer list is copied, so the result owns its cells and can be freed without touching
    // the pool. A pool that is not found adds an empty list, which keeps pool n in place n; the
    // list is built backwards and reversed at the end.
    r = cons(copylist(p ? get_prop(p, sym("les_tir_feuille")) : nullptr), r);
  }
  return nreverse(r);
}

Alo* TFichePoules::TireursDesPoulesDuTour() {
  if (!etat_est("poules") || etat_est("poules", "constitution")) return nullptr;
  const int tour = tour_phase();
  // The list is kept for one round and made again when the round number differs, so a reader never
  // gets the fencers of the previous round. Callers share it and must not hold it past the next
  // rebuild of the board, which frees it.
  if (tireurs_des_poules_ && tour_tireurs_ != tour) oublier_tireurs_des_poules();
  if (!tireurs_des_poules_) {
    tireurs_des_poules_ = EntitesDesPoulesDeCeTour(tour);
    tour_tireurs_ = tour;
  }
  return tireurs_des_poules_;
}

void TFichePoules::oublier_tireurs_des_poules() {
  // Frees the cells made by EntitesDesPoulesDeCeTour. It must run after each change of the pools'
  // fencers, or the kept list would still show the old ones.
  liberer_cellules_rec(tireurs_des_poules_);
  tour_tireurs_ = 0;
}

// Total time spent on rebuilding and redrawing; returned by reference so that the methods above
// can add to it and a reader can set it back.
int64_t& temps_affichage_ms() {
  static int64_t ms = 0;
  return ms;
}

void TFichePoules::noter_poule_a_redessiner(int numero) {
  // Pool numbers start at 1 and box indexes at 0, so pool 1 follows as index 0. The last pool
  // noted before a timer step is the one the board will follow.
  if (numero >= 1) plateau.poule_suivie = numero - 1;
  plateau.noter_poule_a_redessiner(numero);
}

void TFichePoules::vider_listes_affichage() {
  // Empties the board and the kept fencer list together, so neither goes on pointing to pools of a
  // competition that is no longer the current one.
  plateau.vider();
  oublier_tireurs_des_poules();
  effacer_etat_poules_court();
  PanelMobile.redessiner();
}

// ---- the commands ----

void TFichePoules::commande_constitution() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return;
  // The phase is prepared before its state is tested, because the test below must see the state
  // this call leaves.
  poules_preparer_phase();
  if (!etat_est("poules", "constitution")) {
    information(texte("pas_moment_constitution"));
    return;
  }
  modal([] { fiche_poules::constitution2Click(); });
  actualiser(true, -1, true);
}

void TFichePoules::commande_classement(bool special) {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return;
  if (!etat_est("poules", "en_cours")) {
    information(texte("pas_moment_cloture"));
    return;
  }
  modal([special] {
    // For the special ranking the pistes are reset before the round is closed, and the general
    // ranking is worked out only if the closing succeeded. The ordinary ranking does neither.
    if (special) services_arbitres().reinitialiser_pistes();
    if (cloturer_tour_poules(special) && special) services_tableaux().calculer_clas_gene(true);
  });
  actualiser(true, -1, true);
}

void TFichePoules::commande_modification() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return;
  const int tour = tour_phase();
  const std::string historique = "### MODIFIER LES POULES DU TOUR No " + std::to_string(tour);
  const std::string texte_tour = message("tour_no", {IntToEnt(tour)});
  // In this mode the change needs an authorisation, and a missing function, a refusal or an error
  // all leave accorde false and stop the command. In the other case the action is just written to
  // the history.
  if (mode_FIE()) {
    bool accorde = false;
    modal([&] {
      const SuitesChangementCours& s = suites_changement_cours();
      accorde = s.autorisation_action_DT &&
                s.autorisation_action_DT(
                    historique, texte_maj("Autorisation_retour"),
                    texte_maj("Objet") + ": " + texte_maj("modif_poules") + " - " + texte_tour);
    });
    if (!accorde) return;
  } else {
    historique_action(historique);
  }
  bool modifie = false;
  modal([&] {
    // The inner handler logs this error and counts the round as unchanged, so it is not shown by
    // modal and the follow-up work below is skipped.
    try {
      modifie = modifier_poules();
    } catch (const erreur_gene& e) {
      noter_exception_avalee(std::string("modification1Click: ") + e.what());
      modifie = false;
    }
  });
  if (modifie) {
    // The kept fencers are forgotten and the competition saved as soon as the change is known,
    // before the distribution is shown and the round is stamped.
    marquer_modifiee();
    oublier_tireurs_des_poules();
    fenetre_application().sauvegarde_immediate("ModificationDesPoules");
    if (suites_composition().afficher_repartition) suites_composition().afficher_repartition(tour);
    if (Alo* t = tour_de_poules_no(tour)) {
      // The round is marked for publication and dated, the formula refreshed after that, and the
      // version number written to the log with the same round text as the authorisation.
      put_prop(t, sym("vrai"), sym("ModifWeb"));
      put_prop(t, nouveau_decimal(maintenant_jours()), sym("DateModif"));
      put_prop(t, nouveau_decimal(maintenant_jours()), sym("DateDerModifConst"));
      rafraichir_formule();
      ajouter_log_compe("PouleConstT" + std::to_string(tour),
                        get_prop_entier(t, sym("NoVersionConst")),
                        texte("titre") + " " + texte_tour, maintenant_jours());
    }
    if (suites().entrer_page_poules) suites().entrer_page_poules();
  }
  // Runs whether or not something was stored. Code 0 extends all boxes, so every pool's new
  // composition can be seen.
  actualiser(true, 0, true);
}

void TFichePoules::BtnActionProposeeClick() {
  switch (action) {
    case ActionProposee::classement:
      commande_classement(false);
      break;
    case ActionProposee::nom1:
      // The proposal presses the menu item instead of repeating its work, so the service test, the
      // guard and the refresh are those of the menu. The items' names must therefore stay as they
      // are.
      element("nomspistes1")->cliquer();
      break;
    case ActionProposee::piste:
      element("pistesheurespoules1")->cliquer();
      break;
    case ActionProposee::arbitre:
      element("affectationarbitres1")->cliquer();
      break;
    case ActionProposee::aucune:
      break;
  }
}

void TFichePoules::tout_modifiable_a_distance() {
  if (!question(texte("modif_distance"), false)) return;
  // The numbers are noted on the board directly and not through the window's method, so the
  // followed pool does not change. The boxes are then drawn at once, without waiting for the
  // timer.
  for (int n : rendre_poules_modifiables()) plateau.noter_poule_a_redessiner(n);
  if (!plateau.redessiner_notees().empty()) PanelMobile.redessiner();
  calcule_etat_poules();
}

void TFichePoules::choisir_affiliation(int mode) {
  plateau.mode_affiliation = mode;
  static const char* const noms[] = {"MenuNation", "MenuClub", "MenuNationClub",
                                     "MenuLigue",  "MenuCID",  "MenuRegion"};
  for (int i = 0; i < 6; ++i) element(noms[i])->fixer_coche(i + 1 == mode);
  Alo* compe = competition_courante();
  // The choice is stored and the competition marked modified only if it differs, so picking the
  // present mode again causes no save. lancer_poules reads this property at the next entry.
  if (compe && get_prop_entier(compe, sym("affil_affi")) != mode) {
    put_prop(compe, IntToEnt(mode), sym("affil_affi"));
    marquer_modifiee();
  }
  // The name column is as wide as a sample of the chosen mode, so each box must be recorded again;
  // code -1 keeps the reductions.
  actualiser(false, -1, true);
}

void TFichePoules::QuiCommenceChoixClick() {
  // Silent during the composition and outside the pools, where activer_menus has disabled the item
  // anyway; a missing function gives the message.
  if (!poules_hors_constitution()) return;
  if (!equipes().qui_commence) return pas_disponible();
  modal([] { equipes().qui_commence(true); });
}

void TFichePoules::QuiEst1_4_choixClick() {
  if (!poules_hors_constitution()) return;
  if (!equipes().qui_est_1_4) return pas_disponible();
  modal([] { equipes().qui_est_1_4(); });
  // The answers can change what the team boxes show, so the board is rebuilt with its reductions
  // kept; the order command above needs no such refresh.
  actualiser(false, -1, false);
}

void TFichePoules::Rencontreencours1Click() {
  if (!etat_est("poules")) return;
  // Both the team function and the document service are needed, so they are tested before the user
  // is asked to choose a bout.
  if (!equipes().rencontre || !services_documents().disponible()) return pas_disponible();
  modal([] {
    const int tour = tour_phase();
    const BoutChoisi b = choisir_match_poule_libre(texte("rencontre_affi"), tour);
    if (!b.accepte) return;
    Alo* poule = chercher_poule(tour, b.poule, false, "Rencontreencours1Click");
    // A pool that is not found gives a null match and ends the command without a document. A match
    // whose fencers are not set is answered by a message, since its sheet would have no order of
    // bouts.
    Alo* match = poule ? equipes().rencontre(poule, b.poule, b.place1, b.place2) : nullptr;
    if (!match) return;
    if (tireurs_non_definis(match)) {
      information(texte("pas_ordre_tir"));
      return;
    }
    try {
      // The model is shared, so each property the sheet needs is set again before use and nothing
      // from an earlier document is relied on.
      Alo* m = modele_partage("rencontre");
      put_prop(m, sym("team_sheets"), sym("type"));
      put_prop(m, sym("vrai"), sym("avecScore"));
      put_prop(m, sym("champs_feuilles_rencontre"), sym("champs"));
      put_prop(m, table_competiteurs(), sym("classeDeBase"));
      // The list to print has one entry, an identifier followed by the match; pool 5 of round 2 is
      // given 2 * 1000 + 5 = 2005.
      put_prop(m, cons(cons(IntToEnt(tour * 1000 + b.poule), cons(match, nullptr)), nullptr),
               sym("les_entites_a_imp"));
      services_documents().document_new(m);
      noter_succes_document("team match");
    } catch (const erreur_gene& e) {
      // The failure is recorded as a document failure here, so the error does not travel on to
      // modal and no second message comes from there.
      noter_echec_document("team match", e.what());
    }
  });
}

void TFichePoules::EditChercheChange() {
  // Runs at each change of the text. A search without hits returns empty texts and no navigation,
  // so the labels and arrows of the previous search disappear by the same lines.
  const PlateauPoules::Recherche r = plateau.chercher(EditCherche.saisie());
  LabelTireurs.fixer_legende(r.tireurs);
  LabelArbitres.fixer_legende(r.arbitres);
  LabelPoules.fixer_legende(r.poules);
  LabelEntite.fixer_legende(r.entite);
  BtnAvant.fixer_visible(r.navigation);
  BtnArriere.fixer_visible(r.navigation);
  PanelMobile.redessiner();
}

TFichePoules& fiche_poules_fenetre() {
  // The only window of this kind, built with its panels and menus at the first call and kept until
  // the program ends.
  static TFichePoules f;
  return f;
}

void installer_fenetre_poules() {
  // Each entry makes the window at its first call: the first screen does not wait for it.
  PortFenetrePoules p;
  p.lancer_poules = [](bool accueil) { fiche_poules_fenetre().lancer_poules(accueil); };
  p.actualiser = [] { fiche_poules_fenetre().actualiser(true, -1, false); };
  p.calcule_etat_poules = [] { fiche_poules_fenetre().calcule_etat_poules(); };
  p.affiche_etat_poules = [] { fiche_poules_fenetre().affiche_etat_poules(); };
  p.maj_affiche_poules = [] { fiche_poules_fenetre().maj_affiche_poules(); };
  p.noter_poule_a_redessiner = [](int n) { fiche_poules_fenetre().noter_poule_a_redessiner(n); };
  p.vider_listes_affichage = [] { fiche_poules_fenetre().vider_listes_affichage(); };
  installer_port_fenetre_poules(std::move(p));
  // This subscription follows the same rule as the entries above: the window is made when the
  // first notice arrives, not when the subscription is taken.
  abonner_afficheur_sans_accuse("TFichePoules", [](bool udp, const std::string& texte) {
    fiche_poules_fenetre().afficher_sans_accuse(udp, texte);
  });
}

}  // namespace valdore
