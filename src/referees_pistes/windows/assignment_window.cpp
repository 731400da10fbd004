/*
 * Lets the user assign referees to the pools of a round or the bouts of one or more tables. An
 * opening rebuilds the context ctx_ (rows, referees, modes) and the state courant_, then shows the
 * window modally. Most edits change a copy of courant_ and pass it to nouvel_etat, which stacks
 * the old state for undo, redraws both grids and evaluates again. The automatic search works on
 * its own copy of the context, is polled by a timer and returns ranked states that become kept
 * solutions. The assignment is written on closing, whereas a referee's group or zone and the
 * chosen modes are stored at once.
 */
#include "referees_pistes/windows/assignment_window.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/windows/multi_selection.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_window.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/colours_fonts.h"
#include "pools/formula.h"
#include "pools/pool_documents.h"
#include "pools/round_redo.h"
#include "referees_pistes/assignment_manual.h"
#include "referees_pistes/assignment_reports.h"
#include "referees_pistes/assignment_rows.h"
#include "referees_pistes/assignment_window_seam.h"
#include "referees_pistes/neutrality.h"
#include "referees_pistes/referee_activity.h"
#include "referees_pistes/role_balancing.h"
#include "tables/formula_access.h"
#include "tables/piste_queries.h"
#include "tables/table_documents.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "ui/help_window.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace valdore {

namespace {

// One weight bar: the component names of its slider, its caption and its value label, and the top
// of its range, which starts at 0. construire_panneau_criteres builds the three controls from an
// entry, so the entry's index is also the bar index used in barres, libelles and valeurs.
struct DefBarre {
  const char* nom;
  const char* libelle;
  const char* valeur;
  int max;
};
// In the order of PositionsBarres.
const DefBarre defs_barres[TAffectationArbi::nb_barres] = {
    {"TrackBarNat1", "LabelNatDiff", "LabelVal1", 8},
    {"TrackBarNat2", "LabelLigueDiff", "LabelVal2", 8},
    {"TrackBarNat3", "LabelClubDiff", "LabelVal3", 8},
    {"TrackBarNat4", "LabelNation4diff", "LabelVal4", 8},
    {"TrackBar1GroupeA", "LabelBonGroupe", "LabelValGpe", 8},
    {"TrackBar1Quart", "LabelBonQuart", "LabelValQuart", 8},
    {"TrackBarAssezMatchs", "LabelAssezMatchs", "LabelAssezMatchsVal", 6},
    {"TrackBarPasTropMatchs", "LabelPasTropMatchs", "LabelPasTropMatchsVal", 6},
    {"TrackBarUnePisteMaxi", "LabelUnePisteMaxi", "UnePisteMaxiVal", 8},
    {"TrackBarAffiDiff", "LabelAffiDiff", "LabelAffiDiffVal", 6},
    {"TrackBarDabordMoinsFait", "LabelDabordMoinsFait", "LabelDabordMoinsFaitVal", 6},
};

// Gives the member of b that holds the position of bar i, so that loops can read and write the
// bars by index. The order has to match defs_barres, and also libs and visibles in textes_fenetre:
// index 5, for instance, is quart in all four. The caller keeps i between 0 and nb_barres - 1, and
// the pointer lives no longer than b.
int* position(PositionsBarres& b, int i) {
  int* p[TAffectationArbi::nb_barres] = {&b.nat1,      &b.nat2,      &b.nat3,      &b.nat4,
                                         &b.groupe_a,  &b.quart,     &b.assez,     &b.pas_trop,
                                         &b.une_piste, &b.affi_diff, &b.moins_fait};
  return p[i];
}

// Builds the text of a message that takes one argument. The argument is wrapped in a list made
// here, and the list is released once t holds the finished text, so callers pass a freshly made
// value and do not release it themselves.
std::string msg(const std::string& cle, Alo* a) {
  Alo* args = liste1(a);
  std::string t = message(cle, args);
  liberer(args);
  return t;
}

// Raises the first letter only when it is a plain a to z: "match" becomes "Match", while an empty
// text or one that starts with an accented letter, a digit or a capital comes back unchanged.
std::string capitale_premiere(std::string t) {
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

std::string pluriel_maj(const char* cle) { return capitale_premiere(texte_pluriel(cle)); }

// The colour of a bar's value label: red at 8 on a level or the zone bar, maroon from 6, blue
// from 4, gray below 2, teal otherwise.
Couleur couleur_valeur(int pos, bool niveau) {
  // The tests run from the highest position down, so each one may assume the earlier ones failed.
  // Colours carry red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. Position 8 gives
  // red with niveau true but maroon with it false, and positions 2 and 3 reach the last line,
  // teal.
  if (niveau && pos >= 8) return 0x0000FF;
  if (pos >= 6) return 0x000080;
  if (pos >= 4) return 0xFF0000;
  if (pos < 2) return 0x808080;
  return 0x808000;
}

void placer(Controle& c, int x, int y, int w, int h) { c.fixer_limites(x, y, w, h); }

// The division of the table for the neutrality report or the zones: 1/2, then 1/4 and 1/8 as
// the table allows, the current one preselected; 2, 4, 8, or 0 when cancelled.
int choisir_division(int maximum, int courante) {
  // lignes and d are filled together, so the index the dialog answers can be looked up in d. With
  // maximum 4 and courante 4, the lines are 1/2 and 1/4, d is {2, 4} and index 1 is preselected.
  std::vector<std::string> lignes;
  std::vector<int> d;
  for (int x : {2, 4, 8})
    if (x <= maximum) {
      lignes.push_back(msg("par", StrToChaine("1/" + std::to_string(x))));
      d.push_back(x);
    }
  // A maximum below 2 offers nothing, so no dialog opens and the answer is the same 0 as for a
  // cancelled choice.
  if (lignes.empty()) return 0;
  // Stays -1 when courante is none of the offered divisions, as with 0 when zones are off.
  int pre = -1;
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i] == courante) pre = static_cast<int>(i);
  const auto c = choix_parmi(texte_maj("choix"), lignes, pre);
  return c ? d[static_cast<size_t>(*c)] : 0;
}

// Joins the zone numbers with single blanks: {1, 3} gives "1 3", and no zone gives an empty text.
std::string texte_zones(const std::vector<int>& zones) {
  std::string q;
  for (int z : zones) q += (q.empty() ? "" : " ") + std::to_string(z);
  return q;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Choice dialog

TAffectArbiChoixTableaux::TAffectArbiChoixTableaux() : Fiche("AffectArbiChoixTableaux") {
  // Creates both faces of the dialog, the pool range and the table list, on the same form.
  // choisir_tableaux_ou_poules shows one and hides the other at each call, so the layout is done
  // only here.
  fixer_bordure(Bordure::fixe);
  fixer_centree(true);
  fixer_taille(360, 300);
  placer(LabelDe, 10, 14, 80, 18);
  placer(EditDe, 100, 10, 40, 18);
  placer(LabelA, 160, 14, 30, 18);
  placer(EditA, 200, 10, 40, 18);
  placer(LabelTab, 10, 40, 330, 18);
  placer(ListeTableaux, 10, 60, 330, 190);
  ListeTableaux.fixer_multi_selection(true);
  placer(BtnOk, 170, 262, 80, 25);
  placer(BtnAnnuler, 260, 262, 80, 25);
  BtnOk.fixer_defaut(true);
  BtnAnnuler.fixer_annulation(true);
  BtnAnnuler.resultat_modal = resultats::annuler;
  for (Controle* c : std::initializer_list<Controle*>{&LabelDe, &EditDe, &LabelA, &EditA, &LabelTab,
                                                      &ListeTableaux, &BtnOk, &BtnAnnuler})
    ajouter(*c);
  // OK has no modal result of its own, unlike the cancel button: the handler sets it at the end,
  // once the input has been accepted. Each early return therefore leaves the dialog open for the
  // user to correct it.
  BtnOk.sur_clic = [this] {
    if (poules_) {
      // atoi gives 0 for a blank or a word. A blank first pool thus becomes 1, while a blank last
      // pool stays 0 and is refused by the a < de test. With 12 pools, "3" to "20" is accepted as
      // 3 to 12, and "15" to "20" is refused because the first pool does not exist.
      int de = std::atoi(EditDe.saisie().c_str()), a = std::atoi(EditA.saisie().c_str());
      if (de <= 0) de = 1;
      if (a > nb_poules_) a = nb_poules_;
      if (de > nb_poules_) {
        information(texte("erreur") + " " + LabelDe.legende());
        return;
      }
      if (a < de) {
        information(texte("erreur") + " " + LabelA.legende());
        return;
      }
      // The corrected numbers go back into the fields because choisir_tableaux_ou_poules reads the
      // range from there after the dialog has closed.
      EditDe.fixer_saisie(std::to_string(de));
      EditA.fixer_saisie(std::to_string(a));
    } else {
      // At least one table must be selected; otherwise the click does nothing.
      bool un = false;
      for (int i = 0; i < ListeTableaux.nombre(); ++i) un = un || ListeTableaux.selectionne(i);
      if (!un) return;
    }
    fixer_resultat_modal(resultats::ok);
  };
}

// Asks for a range of pools of the round, or for a selection of active tables. The same form
// serves each call, so captions, visibility and contents are all set again before it is shown.
// tour matters only for pools, where it gives the number of pools.
ChoixAffectation TAffectArbiChoixTableaux::choisir_tableaux_ou_poules(bool poules, int tour) {
  ChoixAffectation r;
  poules_ = poules;
  fixer_legende(texte_maj("affectation_arbi"));
  BtnOk.fixer_legende(texte_maj("ok"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  for (Controle* c : std::initializer_list<Controle*>{&LabelDe, &EditDe, &LabelA, &EditA})
    c->fixer_visible(poules);
  LabelTab.fixer_visible(!poules);
  ListeTableaux.fixer_visible(!poules);
  if (poules) {
    nb_poules_ = nb_poules_tour(tour);
    LabelDe.fixer_legende(texte_maj("de_poule"));
    LabelA.fixer_legende(texte("a_poule"));
    EditDe.fixer_saisie("1");
    EditA.fixer_saisie(std::to_string(nb_poules_));
  } else {
    LabelTab.fixer_legende(texte_maj("pourSelectPlusieursTab"));
    ListeTableaux.vider();
    // Kept beside the list in the same order: line i of ListeTableaux stands for tableaux_[i],
    // which is how the selection is turned back into tables after the dialog.
    tableaux_ = tableaux_actifs();
    for (Alo* t : tableaux_) {
      Alo* tab = get_tableau(t);
      // The phase, its state and its first bout hour ("()" when it has none).
      ListeTableaux.ajouter(nom_phase_tableau(t) + " (" + texte(get_prop_texte(tab, sym("etat"))) +
                            " " + AloToStr(heure_debut_tableau(t)) + ")");
    }
    if (!tableaux_.empty()) ListeTableaux.fixer_selectionne(0, true);
  }
  // Any way out but OK returns r as it was created; callers test accepte before they read the
  // rest.
  if (montrer_modal() != resultats::ok) return r;
  r.accepte = true;
  if (poules) {
    r.premiere = std::atoi(EditDe.saisie().c_str());
    r.derniere = std::atoi(EditA.saisie().c_str());
  } else {
    for (int i = 0; i < ListeTableaux.nombre() && static_cast<size_t>(i) < tableaux_.size(); ++i)
      if (ListeTableaux.selectionne(i)) r.tableaux.push_back(tableaux_[static_cast<size_t>(i)]);
  }
  return r;
}

// One dialog, created at the first call and kept until the program ends. Each call to
// choisir_tableaux_ou_poules refills it, so nothing of an earlier use has to be cleared by the
// caller.
TAffectArbiChoixTableaux& fiche_choix_tableaux_arbitres() {
  static TAffectArbiChoixTableaux f;
  return f;
}

// ---------------------------------------------------------------------------------------
// The window

TAffectationArbi::TAffectationArbi() : Fiche("AffectationArbi") { construire(); }

// A search may still be running when the window goes. Waiting for it here, before the members are
// destroyed, keeps recherche_ alive until its work has ended.
TAffectationArbi::~TAffectationArbi() { recherche_.attendre(); }

// Creates the controls first and connects the handlers after them. The last two calls need
// everything before them: the bar defaults write into barres and valeurs, and activer_criteres
// ends in placer_panneaux_criteres, which moves the grids and the ten search states as well.
// Calling either one earlier would use controls that have not been made.
void TAffectationArbi::construire() {
  fixer_taille(1240, 780);
  construire_menus();
  construire_panneau_criteres();
  construire_actions();
  construire_barre_etat();
  construire_zones_groupes();
  construire_grilles();
  construire_execution();
  construire_parcours();
  relier_liste_arbitres();
  relier_grille_arbitres();
  relier_affectation();
  relier_manuel_et_modes();
  relier_solutions();
  relier_recherche_et_rapports();
  // The request handler answers whether the window may close and sets ecrire_ on the way; the
  // closing handler then writes or drops the assignment according to that flag.
  sur_fermeture_demandee = [this] { return fermeture_demandee(); };
  sur_fermeture = [this] { fermer_et_ecrire(); };
  sur_activation = [this] { premiere_activation(); };
  placer_barres_defaut(0, nb_barres - 1);
  activer_criteres(true);
}

// The main menu: referees, display, hours and documents, with the bracket print.
void TAffectationArbi::construire_menus() {
  // Most captions given here are text keys that textes_fenetre replaces at each opening, when the
  // modes are known. Printatableau1 is the exception and keeps the caption set here.
  fixer_menu_principal(&MenuPrincipal);
  MenuArbitres = &MenuPrincipal.ajouter("Arbitres", "Arbitres");
  AjoutDes = &MenuArbitres->ajouter("AjoutDes", "ajout_des_arbi");
  AjoutDispo = &MenuArbitres->ajouter("AjoutDispo", "ajout_arbi_dispo");
  AjoutTous = &MenuArbitres->ajouter("AjoutTous", "ajout_tous_arbi");
  AjoutUn = &MenuArbitres->ajouter("AjoutUn", "ajout_un_arbi");
  AjoutGauche = &MenuArbitres->ajouter("AjoutGauche", "ajout_arbi_table_gauche");
  // Kept hidden: they are only enabled for one table whose preceding table is active.
  AjoutTabPred = &MenuArbitres->ajouter("AjoutTabPred", "ajout_arbi_tab_pred");
  TransferPred = &MenuArbitres->ajouter("TransferPred", "transfer_arbi_pred");
  AjoutTabPred->fixer_visible(false);
  TransferPred->fixer_visible(false);
  SupprUn = &MenuArbitres->ajouter("SupprUn", "suppr_un_arbi");
  SupprTous = &MenuArbitres->ajouter("SupprTous", "suppr_tous_arbi");
  Defaire = &MenuArbitres->ajouter("Defaire", "defaire_der_act");
  MenuAfficher = &MenuPrincipal.ajouter("afficher", "afficher");
  AfficherAffiliation = &MenuAfficher->ajouter("Affiliation_affi", "Affiliation_affi");
  AfficherAffiliation->fixer_actif(false);
  const char* champs[3] = {"nation", "ligue", "club"};
  for (int f = 0; f < 3; ++f) {
    AfficherChamp[f] = &MenuAfficher->ajouter(std::string("Afficher_") + champs[f], champs[f]);
    // The three entries behave as one choice. champ_affiche_ is the index into the affiliation
    // texts of both rows and referees, so both grids have to be filled again. f is captured by
    // value because the loop variable no longer exists when the user clicks.
    AfficherChamp[f]->sur_clic = [this, f] {
      champ_affiche_ = f;
      for (int g = 0; g < 3; ++g) AfficherChamp[g]->fixer_coche(g == f);
      remplir_grille_arbitres();
      remplir_grille_matches();
    };
  }
  MenuHeures = &MenuPrincipal.ajouter("Heures", "Heures");
  IndiquerPeriode = &MenuHeures->ajouter("IndiquerPeriode", "indiquer_periode");
  MenuDocument = &MenuPrincipal.ajouter("Document", "document");
  Matchesetarbitres1 = &MenuDocument->ajouter("Matchesetarbitres1", "Matchesetarbitres1");
  Arbitresetmatches1 = &MenuDocument->ajouter("Arbitresetmatches1", "Arbitresetmatches1");
  Statistics1 = &MenuDocument->ajouter("Statistics1", "Statistics1");
  ArbitresAyantPeu = &MenuDocument->ajouter("ArbitresAyantPeu", "ArbitresAyantPeu");
  Printatableau1 = &MenuDocument->ajouter("Printatableau1", "Print a tableau");
  Printatableau1->sur_clic = [this] {
    // The bracket printed with the referees being edited, under the tentative keys, which
    // are cleared again on every way out.
    try {
      GardeArbitresProvisoires provisoires(ctx_, courant_);
      // The table choice opens with the referees ticked: the shared model of a table asks
      // for them, on the first table being assigned when it names no active table.
      Alo* m = modele_partage("modele_tableau");
      put_prop(m, sym("vrai"), sym("arbitre"));
      Alo* de = get_prop(m, sym("de"));
      bool actif = false;
      for (Alo* nom : tableaux_actifs()) actif = actif || (de && memes_noms(nom, de));
      if (!actif && !ctx_.lignes.empty() && ctx_.lignes.front().nom_tableau) {
        put_prop(m, ctx_.lignes.front().nom_tableau, sym("de"));
        put_prop(m, ctx_.lignes.front().nom_tableau, sym("a"));
      }
      commande_document_tableaux("MenuTableauADefinir");
    } catch (const std::exception& e) {
      // A failed print is logged and goes no further, so the assignment being edited stays open
      // and unchanged.
      noter_exception_avalee(std::string("Print a tableau: ") + e.what());
    }
  };
}

// The criteria panel: mode labels and buttons, the weight bars and the hours check.
void TAffectationArbi::construire_panneau_criteres() {
  // Criteria panel: the mode labels and the four-nation button, then its five sub-panels,
  // stacked by placer_panneaux_criteres.
  placer(PanelCriteres, 4, 4, 420, 330);
  ajouter(PanelCriteres);
  placer(LabelTirArbi, 8, 4, 200, 18);
  placer(Label4nations, 8, 24, 260, 18);
  placer(BtnChgeMode4Nat, 280, 20, 130, 23);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelTirArbi, &Label4nations, &BtnChgeMode4Nat, &PanelTrackNat, &PanelTrackGroupes,
           &PanelTrackQuarts, &PanelTrackAutres, &PanelCheckHoraire})
    PanelCriteres.ajouter(*c);
  // Each mode button says whether its mode is on; its label ends 10 (groups) or 6 (zones)
  // pixels left of it.
  placer(BtnChgeModeGroupes, 346, 2, 60, 23);
  // The width is worked back from the button: 346 - 10 - 8 = 328, so the label runs from 8 to 336
  // and its right-aligned text ends 10 pixels before the button. The zone label does the same with
  // 214 - 6 - 8 = 200 and ends at 208.
  placer(LabelGpeOuPas, 8, 5, 346 - 10 - 8, 18);
  placer(BtnChgeModeQuarts, 214, 2, 60, 23);
  placer(LabelQuartOuPas, 8, 5, 214 - 6 - 8, 18);
  placer(BtnQuiEstNeutre, 280, 2, 60, 23);
  for (Etiquette* l : {&LabelGpeOuPas, &LabelQuartOuPas}) {
    // With automatic sizing the label would shrink to its text, and aligning to the right would
    // have no width left to work in.
    l->fixer_taille_auto(false);
    l->fixer_alignement_texte(AlignementTexte::droite);
  }
  PanelTrackGroupes.ajouter(LabelGpeOuPas);
  PanelTrackGroupes.ajouter(BtnChgeModeGroupes);
  PanelTrackQuarts.ajouter(LabelQuartOuPas);
  PanelTrackQuarts.ajouter(BtnChgeModeQuarts);
  PanelTrackQuarts.ajouter(BtnQuiEstNeutre);
  for (int i = 0; i < nb_barres; ++i) {
    const DefBarre& d = defs_barres[i];
    libelles[i] = std::make_unique<Etiquette>(d.libelle);
    barres[i] = std::make_unique<BarreDeSuivi>(d.nom);
    valeurs[i] = std::make_unique<Etiquette>(d.valeur);
    barres[i]->fixer_plage(0, d.max);
    // A moved bar takes effect at once: all positions are copied into ctx_.barres, the number and
    // colour beside the bar follow, and the current state is weighed again. Indices 0 to 3 and 5
    // are the ones that can turn red at 8.
    barres[i]->sur_changement = [this, i] {
      lire_barres();
      valeurs[i]->fixer_legende(std::to_string(*position(ctx_.barres, i)));
      valeurs[i]->fixer_couleur(couleur_valeur(*position(ctx_.barres, i), i < 4 || i == 5));
      evaluer_et_afficher();
    };
    // Bars 0 to 3 go to the nation panel, 4 to the groups, 5 to the zones and 6 to 10 to the rest.
    // placer_panneaux_criteres lays the rows out with the same split, so a new bar has to be added
    // in both places.
    Panneau& p = i < 4    ? PanelTrackNat
                 : i == 4 ? PanelTrackGroupes
                 : i == 5 ? PanelTrackQuarts
                          : PanelTrackAutres;
    p.ajouter(*libelles[i]);
    p.ajouter(*barres[i]);
    p.ajouter(*valeurs[i]);
  }
  placer(CheckHoraires, 4, 2, 200, 18);
  PanelCheckHoraire.ajouter(CheckHoraires);
  placer(LabelDeA, 208, 2, 200, 18);
  PanelCheckHoraire.ajouter(LabelDeA);
}

// The analysis and action buttons beside the criteria.
void TAffectationArbi::construire_actions() {
  // Gives positions only, except for the eight removal buttons, which are also created and added
  // here. The other controls join the window in the long list of construire_zones_groupes, and a
  // control left out of that list would never be shown.
  placer(LabelRemplissage, 430, 8, 520, 18);
  placer(MemoEtatEnCours, 430, 28, 400, 110);
  placer(BtnAnalyser, 836, 28, 110, 23);
  placer(LabelNbArbi, 430, 146, 150, 18);
  placer(BtnArbiMoins, 584, 142, 25, 23);
  placer(EditNbArbiParMatch, 614, 146, 20, 18);
  placer(BtnArbiPlus, 636, 142, 25, 23);
  placer(CheckIncludeVideo, 670, 146, 160, 18);
  placer(BtnAffecterArbi1, 430, 172, 200, 27);
  placer(BtnAffecterArbiParPhase, 636, 172, 260, 27);
  placer(btnClearAll, 430, 204, 110, 23);
  placer(btnClearPhase, 546, 204, 130, 23);
  placer(BtnAjouterSol, 682, 204, 160, 23);
  placer(BtnParcourir, 848, 204, 150, 23);
  placer(BtnEquilibrerRoles, 430, 232, 150, 23);
  placer(BtnChangeRoles, 586, 232, 150, 23);
  placer(BtnSupprConflit, 742, 232, 150, 23);
  placer(BtnUndo, 898, 232, 60, 23);
  placer(BtnRedo, 962, 232, 60, 23);
  // The same undo and redo by the manual assignment and by the referee list.
  placer(BtnUndo2, 906, 290, 60, 23);
  placer(BtnRedo2, 970, 290, 60, 23);
  placer(BtnUndo3, 640, 314, 60, 23);
  placer(BtnRedo3, 704, 314, 60, 23);
  // The two buttons share one place on purpose: maj_boutons_affectation shows the first while
  // manuel_ is false and the second while it is true.
  placer(BtnAvecAffecteManuelle, 430, 262, 150, 23);
  placer(BtnSansAffecteManuelle, 430, 262, 150, 23);
  placer(PrendreArbitreSel, 586, 262, 170, 23);
  placer(PrendreArbitreVideo, 762, 262, 170, 23);
  placer(Enlever1, 430, 290, 60, 23);
  placer(Enlever2, 494, 290, 60, 23);
  placer(Enlever3, 558, 290, 60, 23);
  placer(EnleverVideo, 622, 290, 60, 23);
  placer(LabelSolutionInfo, 700, 294, 200, 18);
  // Button k takes the selected referee off the row shown in his column k, which is grid column 4
  // + k. There are eight buttons because the referee grid shows eight rows per referee.
  for (int k = 0; k < 8; ++k) {
    BtnsDelMatchArbi[k] =
        std::make_unique<BoutonCommande>("btnDelMatchArbi" + std::to_string(k + 1));
    // Buttons are 35 wide with a gap of 2. The last one starts at 940 + 7 * 37 = 1199 and ends at
    // 1234, just inside the window's width of 1240.
    placer(*BtnsDelMatchArbi[k], 940 + k * 37, 262, 35, 23);
    BtnsDelMatchArbi[k]->fixer_legende("-" + std::to_string(k + 1));
    BtnsDelMatchArbi[k]->sur_clic = [this, k] { enlever_de_la_ligne_k(k); };
    ajouter(*BtnsDelMatchArbi[k]);
  }
  placer(BtnAjouterDes2, 770, 314, 110, 23);
  placer(BtnSupprUnArbi, 882, 314, 110, 23);
}

// The status bar and its five panels.
void TAffectationArbi::construire_barre_etat() {
  // The status bar's five panels, side by side.
  placer(StatusBar, 0, 754, 1240, 22);
  ajouter(StatusBar);
  {
    Etiquette* panneaux[5] = {&StatusPanel0, &StatusPanel1, &StatusPanel2, &StatusPanel3,
                              &StatusPanel4};
    const int largeurs[5] = {180, 240, 150, 200, 466};
    // The panels fill the bar exactly: 4 + 180 + 240 + 150 + 200 + 466 = 1240. Each label is 4
    // pixels narrower than its share, which leaves a gap before the next. A wider panel has to
    // take its pixels from another one.
    int x = 4;
    for (int i = 0; i < 5; ++i) {
      panneaux[i]->fixer_taille_auto(false);
      placer(*panneaux[i], x, 2, largeurs[i] - 4, 18);
      StatusBar.ajouter(*panneaux[i]);
      x += largeurs[i];
    }
  }
}

// The order combo, the zone and group panels, and the analysis controls added to the window.
void TAffectationArbi::construire_zones_groupes() {
  placer(ComboOrdre, 996, 314, 150, 21);
  placer(BtnTrierArbitres, 1150, 313, 80, 23);
  // No free typing, since the position of the chosen line is what selects the entry of
  // ordres_combo_.
  ComboOrdre.fixer_liste_seule(true);
  // The zones of the one table: the selected referee's zone, by button or digit key.
  placer(PanelQuart, 952, 56, 284, 80);
  placer(LabelExpliNoQuart, 4, 4, 276, 18);
  PanelQuart.ajouter(LabelExpliNoQuart);
  // Button 0 takes the zone away from the referee, and 1 to 8 set it. All nine are made once;
  // maj_zones hides those beyond the division in use.
  for (int z = 0; z < 9; ++z) {
    BoutonsZone[z] = std::make_unique<BoutonCommande>("Button" + std::to_string(z));
    placer(*BoutonsZone[z], 4 + z * 30, 24, 28, 23);
    BoutonsZone[z]->fixer_legende(std::to_string(z));
    BoutonsZone[z]->sur_clic = [this, z] { fixer_zone_arbitre(z); };
    PanelQuart.ajouter(*BoutonsZone[z]);
  }
  placer(LabelChoixQuart, 4, 54, 150, 18);
  placer(BtnChoixQuart, 156, 51, 24, 23);
  placer(BtnSuppNoQuart, 190, 51, 90, 23);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelChoixQuart, &BtnChoixQuart, &BtnSuppNoQuart})
    PanelQuart.ajouter(*c);
  // The groups A/B: the selected referee's group, by button or the keys A and B.
  placer(PanelGroupe, 952, 140, 284, 50);
  placer(LabelExpliGroupe, 4, 4, 276, 18);
  placer(BtnGpeA, 4, 24, 40, 23);
  placer(BtnGpeB, 48, 24, 40, 23);
  placer(BtnGpe0, 92, 24, 40, 23);
  placer(BtnSuppGroupes, 140, 24, 140, 23);
  for (Controle* c : std::initializer_list<Controle*>{&LabelExpliGroupe, &BtnGpeA, &BtnGpeB,
                                                      &BtnGpe0, &BtnSuppGroupes})
    PanelGroupe.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{&LabelRemplissage,
                                                      &MemoEtatEnCours,
                                                      &BtnAnalyser,
                                                      &LabelNbArbi,
                                                      &BtnArbiMoins,
                                                      &EditNbArbiParMatch,
                                                      &BtnArbiPlus,
                                                      &CheckIncludeVideo,
                                                      &BtnAffecterArbi1,
                                                      &BtnAffecterArbiParPhase,
                                                      &btnClearAll,
                                                      &btnClearPhase,
                                                      &BtnAjouterSol,
                                                      &BtnParcourir,
                                                      &BtnEquilibrerRoles,
                                                      &BtnChangeRoles,
                                                      &BtnSupprConflit,
                                                      &BtnUndo,
                                                      &BtnRedo,
                                                      &BtnUndo2,
                                                      &BtnRedo2,
                                                      &BtnUndo3,
                                                      &BtnRedo3,
                                                      &BtnAvecAffecteManuelle,
                                                      &BtnSansAffecteManuelle,
                                                      &PrendreArbitreSel,
                                                      &PrendreArbitreVideo,
                                                      &Enlever1,
                                                      &Enlever2,
                                                      &Enlever3,
                                                      &EnleverVideo,
                                                      &LabelSolutionInfo,
                                                      &BtnAjouterDes2,
                                                      &BtnSupprUnArbi,
                                                      &ComboOrdre,
                                                      &BtnTrierArbitres,
                                                      &PanelQuart,
                                                      &PanelGroupe})
    ajouter(*c);
  MemoEtatEnCours.fixer_lecture_seule(true);
}

// The bout (or pool) grid and the referee grid.
void TAffectationArbi::construire_grilles() {
  placer(StringGridMatches, 4, 340, 760, 410);
  // Columns: 0 pool or table, 1 unused and drawn with width 0, 2 bout number, 3 hour, 4 piste, 5
  // affiliations, 6 competitors or state, 7 to 9 the referees, 10 the video referee. Code that
  // writes a place uses 7 + slot, so the last four have to stay together and in this order.
  StringGridMatches.fixer_nb_colonnes(11);
  StringGridMatches.fixer_lignes_fixes(1);
  StringGridMatches.fixer_selection_ligne(true);
  placer(StringGridArbi, 770, 340, 466, 410);
  // Columns: 0 zones, 1 group, 2 affiliation, 3 name, 4 to 11 the first eight rows the referee
  // stands on. Column 0 also carries the pointer to the referee, by which a grid row is turned
  // back into an index.
  StringGridArbi.fixer_nb_colonnes(12);
  StringGridArbi.fixer_lignes_fixes(1);
  StringGridArbi.fixer_selection_ligne(true);
  ajouter(StringGridMatches);
  ajouter(StringGridArbi);
}

// The search panel: its controls and the ten ranked states.
void TAffectationArbi::construire_execution() {
  placer(PanelExecution, 4, 4, 1232, 746);
  ajouter(PanelExecution);
  placer(LabelTitreExec, 8, 8, 800, 18);
  placer(LabelNoArbitre, 8, 34, 300, 18);
  // Start and pause lie on the same spot, so the code always changes both: demarrer_run hides
  // start and shows pause, and the tick that ends a run does the reverse.
  placer(BtnStartAffect, 320, 30, 100, 25);
  placer(BtnPauseAffect, 320, 30, 100, 25);
  placer(LabelNumEssai, 430, 34, 120, 18);
  placer(BtnPhaseSuivante, 560, 30, 200, 25);
  placer(BtnAddSolutions, 770, 30, 200, 25);
  placer(BtnCancelAffecte, 980, 30, 100, 25);
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelTitreExec, &LabelNoArbitre, &BtnStartAffect, &BtnPauseAffect, &LabelNumEssai,
           &BtnPhaseSuivante, &BtnAddSolutions, &BtnCancelAffecte})
    PanelExecution.ajouter(*c);
  for (int i = 0; i < 10; ++i) {
    // Two rows of five: state 7 falls at x = 8 + 2 * 244 = 496 and y = 64 + 340 = 404. These
    // heights are provisional, as placer_panneaux_criteres spaces the rows again by the room below
    // the criteria.
    const int x = 8 + (i % 5) * 244, y = 64 + (i / 5) * 340;
    CheckBoxes[i] = std::make_unique<CaseACocher>("CheckBox" + std::to_string(i));
    LabelsRemp[i] = std::make_unique<Etiquette>("LabelRemp" + std::to_string(i));
    Memos[i] = std::make_unique<Memo>("MemoAffiAffecte" + std::to_string(i));
    placer(*CheckBoxes[i], x, y, 20, 18);
    placer(*LabelsRemp[i], x + 22, y, 190, 18);
    BtnsAnalyser[i] = std::make_unique<BoutonCommande>("BtnAnalyser" + std::to_string(i));
    placer(*BtnsAnalyser[i], x + 214, y - 2, 24, 20);
    BtnsAnalyser[i]->fixer_legende("?");
    BtnsAnalyser[i]->sur_clic = [this, i] {
      // A ranked state of the search, analysed in detail (not while a run goes on).
      if (BtnPauseAffect.visible()) return;
      const std::vector<EtatAffect> l = recherche_.classement();
      if (static_cast<size_t>(i) >= l.size()) return;
      // The ranked state replaces courant_ so that analyser_en_detail can work on it. The state
      // from before the search is not lost, because cancelling restores depart_recherche_.
      courant_ = l[static_cast<size_t>(i)];
      analyser_en_detail();
    };
    PanelExecution.ajouter(*BtnsAnalyser[i]);
    CheckBoxes[i]->sur_clic = [this, i] {
      // Only a ranked state can be picked.
      if (static_cast<size_t>(i) >= recherche_.classement().size())
        CheckBoxes[i]->fixer_coche(false);
      maj_bouton_solutions();
    };
    placer(*Memos[i], x, y + 22, 236, 310);
    Memos[i]->fixer_lecture_seule(true);
    PanelExecution.ajouter(*CheckBoxes[i]);
    PanelExecution.ajouter(*LabelsRemp[i]);
    PanelExecution.ajouter(*Memos[i]);
  }
}

// The solutions browsing panel.
void TAffectationArbi::construire_parcours() {
  // Lies where the automatic assignment and clearing buttons are. disposer_fenetre hides those
  // while solutions are browsed, so the two never show together.
  placer(PanelParcours, 430, 172, 600, 60);
  ajouter(PanelParcours);
  placer(LabelIndiceSol, 8, 8, 80, 18);
  placer(btn_prem, 90, 4, 40, 23);
  placer(btn_prev, 134, 4, 40, 23);
  placer(btn_suiv, 178, 4, 40, 23);
  placer(btn_der, 222, 4, 40, 23);
  placer(btn_del_sol, 270, 4, 80, 23);
  placer(BtnEditSolution, 356, 4, 130, 23);
  placer(btnAnnulerParcourir, 492, 4, 100, 23);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelIndiceSol, &btn_prem, &btn_prev, &btn_suiv, &btn_der,
                                        &btn_del_sol, &BtnEditSolution, &btnAnnulerParcourir})
    PanelParcours.ajouter(*c);
}

// Handlers of the referee list: adding, removing, undo, order, groups and zones.
void TAffectationArbi::relier_liste_arbitres() {
  // ajouter_arbitres_presents works on ctx_.liste itself, and tous is then a copy of that list.
  // ajouter_arbitres therefore finds each index already there and adds none; it is called for its
  // sorting, redrawing, evaluation and selection of the first line.
  AjoutTous->sur_clic = [this] {
    std::vector<int> tous;
    ContexteAffect& c = ctx_;
    ajouter_arbitres_presents(c);
    for (int a : c.liste) tous.push_back(a);
    ajouter_arbitres(tous);
  };
  // Adds to the list the referees who stand on at least one row of the current state. The view is
  // indexed by referee, so position a in it is directly the index that ajouter_arbitres expects.
  AjoutGauche->sur_clic = [this] {
    const VueArbitres vue = vue_arbitres(ctx_, courant_);
    std::vector<int> l;
    for (size_t a = 0; a < vue.size(); ++a)
      if (!vue[a].empty()) l.push_back(static_cast<int>(a));
    ajouter_arbitres(l);
  };
  // Takes the referee out of the list of candidates only. Rows where he already stands keep him,
  // since courant_ is not touched, and for the same reason undo does not bring him back into the
  // list.
  SupprUn->sur_clic = [this] {
    const int a = arbitre_selectionne(true);
    if (a < 0) return;
    ctx_.liste.erase(std::remove(ctx_.liste.begin(), ctx_.liste.end(), a), ctx_.liste.end());
    remplir_grille_arbitres();
    evaluer_et_afficher();
  };
  SupprTous->sur_clic = [this] {
    ctx_.liste.clear();
    remplir_grille_arbitres();
    evaluer_et_afficher();
  };
  Defaire->sur_clic = [this] { defaire(); };
  for (BoutonCommande* b : {&BtnUndo, &BtnUndo2, &BtnUndo3}) b->sur_clic = [this] { defaire(); };
  for (BoutonCommande* b : {&BtnRedo, &BtnRedo2, &BtnRedo3}) b->sur_clic = [this] { refaire(); };
  BtnAnalyser.sur_clic = [this] {
    evaluer_et_afficher();
    analyser_en_detail();
  };
  AjoutUn->sur_clic = [this] { ajouter_un_arbitre(); };
  // The sort itself happens in remplir_grille_arbitres, which orders the list by ordre_. The range
  // test covers a combo without a selection, whose index would not point into ordres_combo_; the
  // old order then stays.
  ComboOrdre.sur_changement = [this] {
    const int i = ComboOrdre.indice();
    if (i >= 0 && static_cast<size_t>(i) < ordres_combo_.size())
      ordre_ = ordres_combo_[static_cast<size_t>(i)];
    remplir_grille_arbitres();
  };
  // Runs the combo's own handler, which sorts again by the order already chosen. This is useful
  // after zones or groups were changed in place.
  BtnTrierArbitres.sur_clic = [this] { ComboOrdre.sur_changement(); };
  BtnGpeA.sur_clic = [this] { fixer_groupe('A'); };
  BtnGpeB.sur_clic = [this] { fixer_groupe('B'); };
  BtnGpe0.sur_clic = [this] { fixer_groupe(0); };
  // Clears the group of every referee in the referee table, not just of those listed in this
  // window, so the user is asked first, with no as the prepared answer. Only the cells of the list
  // are freed, because the referees in it belong to the table.
  BtnSuppGroupes.sur_clic = [this] {
    if (!question(texte_maj("del_groupe"), false)) return;
    Alo* tous = liste_entites(sym("arbitre"));
    for (Alo* x = tous; consp(x); x = cdr(x)) put_prop(car(x), nullptr, sym("groupe"));
    liberer_cellules(tous);
    marquer_modification(sym("arbitre"), sym("tous"));
    // The window works from its own copies of the group, so they are cleared too. Otherwise the
    // grid and the evaluation would go on using groups that the referee table no longer has.
    for (ArbitreAffect& a : ctx_.arbitres) a.groupe = 0;
    remplir_grille_arbitres();
    evaluer_et_afficher();
  };
  // Does for the zones what the button above does for the groups: the property of every referee in
  // the table first, then the copies in the context, then the display.
  BtnSuppNoQuart.sur_clic = [this] {
    if (!question(msg("del_no_quart", StrToChaine("1/" + std::to_string(ctx_.modes.division))),
                  false))
      return;
    Alo* tous = liste_entites(sym("arbitre"));
    for (Alo* x = tous; consp(x); x = cdr(x)) put_prop(car(x), nullptr, sym("quart"));
    liberer_cellules(tous);
    marquer_modification(sym("arbitre"), sym("tous"));
    for (ArbitreAffect& a : ctx_.arbitres) a.quarts.clear();
    remplir_grille_arbitres();
    evaluer_et_afficher();
  };
  // A cancelled choice answers 0 and is ignored, so this button cannot switch the zones off by
  // accident. Switching them off is left to BtnChgeModeQuarts.
  BtnChoixQuart.sur_clic = [this] {
    const int d = choisir_division(division_max(), ctx_.modes.division);
    if (d != 0) changer_division(d);
  };
}

// Handlers of the referee grid, the referee count, the video and hours checks and the adding menus.
void TAffectationArbi::relier_grille_arbitres() {
  // The object in column 0 points into ctx_.arbitres, so its distance from data() is the referee's
  // index; a header or blank line has none and gives -1. Adding referees to the context may move
  // the vector's elements, so the grid has to be filled again before such a pointer is used.
  StringGridArbi.sur_selection = [this](int, int ligne) {
    auto* a = ligne >= 1 ? static_cast<ArbitreAffect*>(StringGridArbi.objet(0, ligne)) : nullptr;
    afficher_neutralite(a ? static_cast<int>(a - ctx_.arbitres.data()) : -1);
    maj_boutons_grille_arbitres(ligne);
    return true;
  };
  // Keys typed on the referee grid: A and B the group, 0 to 8 the zone.
  StringGridArbi.sur_touche = [this](char c) {
    if ((c == 'a' || c == 'A' || c == 'b' || c == 'B') && ctx_.modes.groupes)
      fixer_groupe(c == 'a' || c == 'A' ? 'A' : 'B');
    // No mode test is needed here: fixer_zone_arbitre ignores the digit when zones are off or when
    // it is above the division, so typing 5 with a division of 4 does nothing.
    if (c >= '0' && c <= '8') fixer_zone_arbitre(c - '0');
  };
  BtnArbiPlus.sur_clic = [this] { changer_nb_arbitres(1); };
  BtnArbiMoins.sur_clic = [this] { changer_nb_arbitres(-1); };
  // The box cannot be cleared while a video referee stands on some row; it is ticked again at
  // once. remplis[3] counts the filled video places.
  CheckIncludeVideo.sur_clic = [this] {
    if (!CheckIncludeVideo.coche() && compter_affectations(ctx_, courant_).remplis[3] > 0)
      CheckIncludeVideo.fixer_coche(true);
    // Video counts only for bouts with more than one referee each. The same expression stands in
    // preparer_ouverture and changer_nb_arbitres and has to be worked out again whenever the box
    // or the number changes.
    ctx_.modes.avec_video =
        !ctx_.modes.poules && ctx_.modes.nb_par_match > 1 && CheckIncludeVideo.coche();
    evaluer_et_afficher();
  };
  // Unticking also forgets the chosen period. The filter then runs without conditions and gives
  // the rows it had set aside back to the assignment.
  CheckHoraires.sur_clic = [this] {
    if (!CheckHoraires.coche()) {
      periode_de_ = periode_a_ = -1;
      LabelDeA.fixer_legende("");
    }
    appliquer_filtre_horaire();
  };
  IndiquerPeriode->sur_clic = [this] { indiquer_periode(); };
  AjoutDes->sur_clic = [this] { ajouter_des_arbitres(); };
  AjoutDispo->sur_clic = [this] {
    // The present referees that stand on no unfinished pool or bout, in the present order.
    const std::vector<Alo*> occupes = arbitres_occupes(3);
    Alo* presents = entites_presentes(sym("arbitre"));
    std::vector<int> l;
    for (Alo* x = presents; consp(x); x = cdr(x))
      if (std::find(occupes.begin(), occupes.end(), car(x)) == occupes.end())
        l.push_back(indice_arbitre(ctx_, car(x)));
    liberer_cellules(presents);
    ajouter_arbitres(l);
  };
  BtnAjouterDes2.sur_clic = [this] { ajouter_des_arbitres(); };
  BtnSupprUnArbi.sur_clic = [this] { SupprUn->sur_clic(); };
}

// Handlers of the automatic assignment, clearing, roles and conflicts.
void TAffectationArbi::relier_affectation() {
  BtnAffecterArbi1.sur_clic = [this] { lancer_affectation_auto(false); };
  BtnAffecterArbiParPhase.sur_clic = [this] { lancer_affectation_auto(true); };
  // The usual way to make an edit undoable: copy courant_, change the copy, hand it to
  // nouvel_etat. Changing courant_ directly would put the changed state on the undo stack.
  btnClearAll.sur_clic = [this] {
    EtatAffect e = courant_;
    supprimer_phase(e, -1);
    nouvel_etat(std::move(e));
  };
  // Offers only the places that hold referees, with vides turning the chosen line back into a
  // place index. With remplis of {8, 8, 0, 2}, the lines are first, second and video, vides is {0,
  // 1, 3}, and the last line, which is preselected, clears place 3.
  btnClearPhase.sur_clic = [this] {
    const Compteurs k = compter_affectations(ctx_, courant_);
    std::vector<std::string> lignes;
    std::vector<int> vides;
    for (int sl = 0; sl < 4; ++sl)
      if (k.remplis[sl] > 0) {
        lignes.push_back(msg("SupprTousArbi", sl == 3
                                                  ? static_cast<Alo*>(StrToChaine(texte("video")))
                                                  : IntToEnt(sl + 1)));
        vides.push_back(sl);
      }
    if (lignes.empty()) return;
    const auto c = choix_parmi(texte_maj("effacer"), lignes, static_cast<int>(lignes.size()) - 1);
    if (!c) return;
    EtatAffect e = courant_;
    supprimer_phase(e, vides[static_cast<size_t>(*c)]);
    nouvel_etat(std::move(e));
  };
  // Balancing needs roles that differ: a filled video place, or in an individual event a filled
  // second or third place, the assistants. A team match without video has referees of one kind
  // only, so the handler stops before asking.
  BtnEquilibrerRoles.sur_clic = [this] {
    if (ctx_.modes.poules) return;
    const Compteurs k = compter_affectations(ctx_, courant_);
    const bool a_equilibrer =
        k.total > 0 &&
        (k.remplis[3] > 0 || (ctx_.modes.individuel && (k.remplis[1] + k.remplis[2] > 0)));
    if (!a_equilibrer) return;
    if (!question(texte_maj("equi_roles") + " (" + texte("arbitre") + " " + texte("video") + " " +
                      texte("assistant") + ")",
                  true))
      return;
    EtatAffect e = courant_;
    // Seeded from the clock, so balancing the same state again may give another result. When
    // equilibrer_roles answers false, the handler returns before nouvel_etat and no undo step is
    // created.
    Alea a(static_cast<uint64_t>(horloge().millisecondes()));
    if (!equilibrer_roles(ctx_, e, a)) return;
    nouvel_etat(std::move(e));
  };
  // Swaps two roles over the whole assignment. The line chosen in the dialog is used directly as
  // the index into paires, so the order of the texts and of the pairs must stay the same.
  BtnChangeRoles.sur_clic = [this] {
    if (ctx_.modes.poules) return;
    std::vector<std::string> l;
    const std::pair<const char*, const char*> paires[] = {{"1", "2"}, {"1", "3"}, {"1", "4"},
                                                          {"2", "4"}, {"3", "4"}, {"4", "123"}};
    // Only the first five pairs get a text built from their two digits. The sixth pair, "4" with
    // "123", is no swap of two single places and has its own text added after the loop.
    for (int i = 0; i < 5; ++i) {
      // The digits are characters, so '2' - '0' gives the number 2 for the message. Place 4 is
      // shown as the word for video instead of a number.
      Alo* args = liste2(IntToEnt(paires[i].first[0] - '0'),
                         paires[i].second[0] == '4' ? static_cast<Alo*>(StrToChaine(texte("video")))
                                                    : IntToEnt(paires[i].second[0] - '0'));
      l.push_back(message("permuter_arbi", args));
      liberer(args);
    }
    l.push_back("Move video referee to referee 123");
    const std::string titre = ctx_.modes.individuel
                                  ? texte_maj("in_tab_indiv") + "\r" + texte_maj("ref1_match") +
                                        ", " + texte("ref23_assistants")
                                  : texte_maj("in_team") + "\r" + texte_maj("ref123_match");
    const auto c = choix_parmi(titre, l, 0);
    if (!c) return;
    EtatAffect e = courant_;
    int non = 0;
    permuter_roles(e, paires[*c].first, paires[*c].second, non);
    nouvel_etat(std::move(e));
  };
  BtnSupprConflit.sur_clic = [this] {
    EtatAffect e = courant_;
    supprimer_conflits(ctx_, lire_poids(ctx_.barres, ctx_.modes), e, false);
    nouvel_etat(std::move(e));
  };
}

// Handlers of the manual assignment and the mode buttons.
void TAffectationArbi::relier_manuel_et_modes() {
  BtnAvecAffecteManuelle.sur_clic = [this] { basculer_manuel(true); };
  BtnSansAffecteManuelle.sur_clic = [this] { basculer_manuel(false); };
  PrendreArbitreSel.sur_clic = [this] { prendre_arbitre(false); };
  PrendreArbitreVideo.sur_clic = [this] { prendre_arbitre(true); };
  Enlever1.sur_clic = [this] { enlever_arbitre_n(0); };
  Enlever2.sur_clic = [this] { enlever_arbitre_n(1); };
  Enlever3.sur_clic = [this] { enlever_arbitre_n(2); };
  EnleverVideo.sur_clic = [this] { enlever_arbitre_n(3); };
  StringGridMatches.sur_selection = [this](int, int) {
    maj_boutons_affectation();
    return true;
  };
  // Stored as 1 or 0 rather than as a value or nothing: preparer_ouverture takes any integer as
  // the user's choice, and works out a proposal only when there is none. Storing nothing for "off"
  // would bring the mode back at the next opening.
  BtnChgeMode4Nat.sur_clic = [this] {
    ctx_.modes.quatre_nations = !ctx_.modes.quatre_nations;
    put_prop(competition_courante(), IntToEnt(ctx_.modes.quatre_nations ? 1 : 0),
             sym("mode4nations"));
    marquer_modifiee();
    placer_barres_defaut(0, 3);  // the level bars take the defaults of the new mode
    textes_fenetre();
    evaluer_et_afficher();
  };
  // Groups need at least two referees per row, so the mode cannot be switched with one. The order
  // of the calls matters: the captions and bars follow the new mode first, then remplir_ordres
  // adds or drops the group order, and the grid is sorted by it.
  BtnChgeModeGroupes.sur_clic = [this] {
    if (ctx_.modes.nb_par_match <= 1) return;
    ctx_.modes.groupes = !ctx_.modes.groupes;
    put_prop(competition_courante(), ctx_.modes.groupes ? static_cast<Alo*>(sym("vrai")) : nullptr,
             sym("avecGroupes"));
    placer_barres_defaut(4, 4);
    textes_fenetre();
    remplir_ordres();
    remplir_grille_arbitres();
    evaluer_et_afficher();
  };
  // Switches the zones off when they are on. Otherwise it proposes quarters, or halves when the
  // table allows no more: min(4, 2) is 2.
  BtnChgeModeQuarts.sur_clic = [this] {
    const int d = ctx_.modes.division > 0 ? 0 : std::min(4, division_max());
    changer_division(d);
  };
  // Writes the neutrality report for the chosen division without changing the division in use, so
  // looking at 1/8 does not touch the referees' zones.
  BtnQuiEstNeutre.sur_clic = [this] {
    const int d = choisir_division(division_max(), ctx_.modes.division);
    if (d != 0) ecrire_neutralite(ctx_, d);
  };
}

// Handlers of the kept solutions and their browsing.
void TAffectationArbi::relier_solutions() {
  // Keeps a copy of the current state as a solution under a fresh number. Later edits of courant_
  // leave the kept copy as it is.
  BtnAjouterSol.sur_clic = [this] {
    EtatAffect e = courant_;
    e.numero = ++numero_;
    solutions_.push_back(std::move(e));
    maj_boutons_affectation();
  };
  // Each solution shown replaces courant_, so the state being edited is first put on the undo
  // stack. Cancelling the browsing takes it back from there, and taking a solution leaves it there
  // for undo. Without this push, cancelling would restore an older state.
  BtnParcourir.sur_clic = [this] {
    if (solutions_.empty()) return;
    pousser_undo();
    indice_solution_ = 0;
    disposer_fenetre(true, true);
    afficher_solution();
  };
  btn_prem.sur_clic = [this] {
    indice_solution_ = 0;
    afficher_solution();
  };
  btn_prev.sur_clic = [this] {
    if (indice_solution_ > 0) --indice_solution_;
    afficher_solution();
  };
  btn_suiv.sur_clic = [this] {
    if (indice_solution_ + 1 < solutions_.size()) ++indice_solution_;
    afficher_solution();
  };
  btn_der.sur_clic = [this] {
    if (!solutions_.empty()) indice_solution_ = solutions_.size() - 1;
    afficher_solution();
  };
  // Removes the solution on show. When it was the last one left, browsing ends through the cancel
  // button, which also restores the state from before.
  btn_del_sol.sur_clic = [this] {
    if (indice_solution_ < solutions_.size())
      solutions_.erase(solutions_.begin() + static_cast<std::ptrdiff_t>(indice_solution_));
    if (solutions_.empty()) {
      btnAnnulerParcourir.cliquer();
      return;
    }
    // Steps back to the solution before the removed one: after deleting number 3 of 5, number 2 of
    // 4 is shown. At index 0 the next solution has already moved into its place.
    if (indice_solution_ > 0) --indice_solution_;
    afficher_solution();
  };
  // Goes on editing from a copy of the solution shown, so the kept one stays in the list as it
  // was. The state stacked when browsing or the search began remains on the undo stack, and undo
  // leads back to it.
  BtnEditSolution.sur_clic = [this] {
    EtatAffect e = solutions_.at(indice_solution_);
    e.numero = ++numero_;
    courant_ = std::move(e);
    disposer_fenetre(true, false);
    evaluer_et_afficher();
    remplir_grille_matches();
  };
  // Takes back the state stacked on entry, by BtnParcourir or, after a search, by
  // lancer_affectation_auto. Popping it matters, since undo would otherwise offer the state
  // already on screen.
  btnAnnulerParcourir.sur_clic = [this] {
    if (!undo_.empty()) {
      courant_ = undo_.back();
      undo_.pop_back();
    }
    disposer_fenetre(true, false);
    remplir_grille_matches();
    evaluer_et_afficher();
  };
}

// Handlers of the search run, its timer and the reports.
void TAffectationArbi::relier_recherche_et_rapports() {
  // The button either repeats the current phase or begins the next one. passer_phase_ was set by
  // BtnPhaseSuivante and is cleared before the run, so it counts for one start only.
  BtnStartAffect.sur_clic = [this] {
    const bool suivante = passer_phase_;
    passer_phase_ = false;
    demarrer_run(suivante);
  };
  BtnPauseAffect.sur_clic = [this] { recherche_.demander_pause(); };
  // Gives back the state from which the search set out, whatever ranked state was analysed in
  // between, and returns to editing.
  BtnCancelAffecte.sur_clic = [this] {
    courant_ = depart_recherche_;
    sortir_execution(false);
  };
  // In phase-by-phase mode the next phase is only made ready, and the user begins it with the
  // start button; otherwise it runs at once. Nothing happens when the next phase lies beyond the
  // number of referees per row.
  BtnPhaseSuivante.sur_clic = [this] {
    BtnPhaseSuivante.fixer_visible(false);
    if (recherche_.prochaine_phase() > ctx_.modes.nb_par_match) return;
    if (phase_par_phase_) {
      passer_phase_ = true;
      BtnStartAffect.fixer_visible(true);
      return;
    }
    demarrer_run(true);
  };
  BtnAddSolutions.sur_clic = [this] { ajouter_solutions_cochees(); };
  TimerArbitres.sur_minuterie = [this] { tic_recherche(); };
  // Reports.
  Matchesetarbitres1->sur_clic = [this] {
    rapport_arbitres_des_lignes(ctx_, courant_, champ_affiche_);
  };
  Arbitresetmatches1->sur_clic = [this] {
    rapport_lignes_des_arbitres(ctx_, courant_, 3, champ_affiche_);
  };
  Statistics1->sur_clic = [this] {
    rapport_lignes_des_arbitres(ctx_, courant_, 1, champ_affiche_);
  };
  // Counts activity over everything but what this window is assigning: the current round for
  // pools, the open tables for bouts. Counting these as well would mix the assignment in progress
  // into the report.
  ArbitresAyantPeu->sur_clic = [this] {
    PorteeActivite portee;
    if (ctx_.modes.poules) portee.tours_exclus.push_back(tour_courant());
    for (const LigneAffect& l : ctx_.lignes)
      if (!ctx_.modes.poules) portee.tableaux_exclus.push_back(l.tableau);
    // The result is read from the property "moins" of each referee, not from the returned list,
    // whose cells are freed at once. The values are copied into the context because the report is
    // made from ctx_.
    Alo* l = calculer_activite_arbitres(3, true, portee, false);
    liberer_cellules(l);
    for (ArbitreAffect& a : ctx_.arbitres)
      if (a.entite) a.moins = get_prop_entier(a.entite, sym("moins"));
    rapport_arbitres_peu_actifs(ctx_);
  };
}

// Runs at the first activation after each opening. The flag is cleared before anything else, since
// closing one of the dialogs opened below can activate the window again and would start the whole
// sequence a second time.
void TAffectationArbi::premiere_activation() {
  if (!premiere_activation_) return;
  premiere_activation_ = false;
  // Once in the run: over the main window, its left, top and height, 40 pixels narrower.
  if (!place_sur_principale_ && pages_principales().limites) {
    place_sur_principale_ = true;
    int g = 0, h = 0, l = 0, ht = 0;
    pages_principales().limites(g, h, l, ht);
    fixer_limites(g, h, std::max(1, l - 40), std::max(1, ht));
  }
  // Looks for unfinished rows without an hour. preparer_ouverture may already have put such rows
  // in the state hors_periode, so that state counts here too; for pools the state is not looked
  // at.
  bool sans_heure = false;
  for (const LigneAffect& l : ctx_.lignes)
    if (l.heure < 0 && (ctx_.modes.poules || l.etat == a_affecter || l.etat == hors_periode))
      sans_heure = true;
  if (sans_heure)
    attention(texte_statut() + "\r\r" + texte("heure_avant_arbitre") + "\r" +
              texte("eviter_meme_heure") + "\r" + texte("arbitre_sans_heure") + "\r\"" +
              texte("matchHeure") + "\"");
  // When the rows already carry referees, the list starts with exactly those, through the menu
  // entry that collects them, and no question is asked.
  if (compter_affectations(ctx_, courant_).total > 0) {
    AjoutGauche->cliquer();
    return;
  }
  // The lines are: choose referees, take all present ones, do nothing. The second is preselected;
  // the third, like a cancelled choice, leaves the list empty.
  const auto c = choix_parmi(
      texte_maj("affectation_arbi"),
      {texte_maj("ajout_des_arbi"), texte_maj("ajout_tous_arbi"), texte_maj("rien_faire")}, 1);
  if (!c) return;
  if (*c == 0) ajouter_des_arbitres();
  if (*c == 1) AjoutTous->cliquer();
}

// Counts the rows to assign, finished and outside the period, leaving out the last two lines when
// they are zero. Rows in the state pas_de_match belong to none of the three, so the sum can be
// less than the number of rows.
std::string TAffectationArbi::texte_statut() const {
  const bool pou = ctx_.modes.poules;
  int a_traiter = 0, finis = 0, hors = 0;
  for (const LigneAffect& l : ctx_.lignes) {
    a_traiter += l.etat == a_affecter ? 1 : 0;
    finis += l.etat == termine ? 1 : 0;
    hors += l.etat == hors_periode ? 1 : 0;
  }
  std::string t =
      texte_maj(pou ? "poules_a_traiter" : "matches_a_traiter") + " : " + std::to_string(a_traiter);
  if (finis > 0)
    t += "\r" + texte_maj(pou ? "poules_termines" : "matches_termines") + " : " +
         std::to_string(finis);
  if (hors > 0)
    t += "\r" + texte_maj(pou ? "poules_hors_periode" : "matches_hors_periode") + " : " +
         std::to_string(hors);
  return t;
}

std::string TAffectationArbi::texte_ligue() const {
  // The competition's own word for leagues (etat, ...), else "ligue".
  Alo* mot = get_prop(competition_courante(), sym("texte_ligue"));
  return texte(mot ? AloToTexte(mot) : std::string("ligue"));
}

// Proposes the several-nations mode for a competition that has no choice stored. The referee class
// must know nation2, nation3 and nation4. A FIE or EFC championship then suffices; any other
// competition must be international and have at least one referee with one of those three filled
// in.
bool TAffectationArbi::quatre_nations_probable() const {
  std::vector<std::string> aff;
  for (Alo* x = get_prop(sym("arbitre"), sym("affiliations")); consp(x); x = cdr(x))
    aff.push_back(AloToTexte(car(x)));
  for (const char* n : {"nation2", "nation3", "nation4"})
    if (std::find(aff.begin(), aff.end(), n) == aff.end()) return false;
  if (championnat_fie_ou_efc()) return true;
  if (get_prop(competition_courante(), sym("domaine_compe")) != sym("international")) return false;
  bool plusieurs = false;
  Alo* tous = liste_entites(sym("arbitre"));
  for (Alo* x = tous; consp(x) && !plusieurs; x = cdr(x))
    for (const char* n : {"nation2", "nation3", "nation4"})
      plusieurs = plusieurs || get_prop(car(x), sym(n));
  liberer_cellules(tous);
  return plusieurs;
}

// Takes half the largest table size among the rows as the bound: size 4 allows 2, size 8 allows 4,
// sizes of 16 and more allow 8, and size 2 allows none. The answer is 0 for pools and for several
// tables, as tableau_seul_ is then null. Callers use 0 to hide everything about zones.
int TAffectationArbi::division_max() const {
  if (!tableau_seul_) return 0;
  int n = 0;
  for (const LigneAffect& l : ctx_.lignes) n = std::max(n, l.taille / 2);
  return n <= 1 ? 0 : n == 2 ? 2 : n == 4 ? 4 : 8;
}

void TAffectationArbi::changer_division(int d) {
  // The user changed the division of the one table: the table keeps it, and the referees'
  // zones beyond it are cleared (only here, never on opening).
  ctx_.modes.division = d;
  put_prop(get_tableau(tableau_seul_), IntToEnt(d), sym("ParZone"));
  tableau_modifie(tableau_seul_, "BtnChgeModeQuarts");
  // Every referee of the referee table whose (first) zone lies beyond the division.
  Alo* tous = liste_entites(sym("arbitre"));
  bool change = false;
  for (Alo* x = tous; consp(x); x = cdr(x)) {
    // The property holds either a plain number or a list of numbers. For a list the first one
    // decides, and anything else counts as 0.
    Alo* q = get_prop(car(x), sym("quart"));
    const int z = est_entier(q)                    ? EntToInt(q)
                  : consp(q) && est_entier(car(q)) ? EntToInt(car(q))
                                                   : 0;
    // Going from 8 to 4 clears a referee in zone 6 and leaves one in zone 3. With d = 0, zones
    // switched off, any positive zone is cleared.
    if (q && z > d) {
      put_prop(car(x), nullptr, sym("quart"));
      change = true;
    }
  }
  liberer_cellules(tous);
  if (change) marquer_modification(sym("arbitre"), sym("tous"));
  // The same rule for the copies in the context, which the grid and the evaluation read.
  for (ArbitreAffect& a : ctx_.arbitres)
    if (!a.quarts.empty() && a.quarts.front() > d) a.quarts.clear();
  placer_barres_defaut(5, 5);
  textes_fenetre();
  remplir_ordres();
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

// Fills the combo and ordres_combo_ side by side, so that a line's index finds the name of its
// order. The last entry becomes the current order: by group when groups are on, else by zone when
// a division is set, else the structure order. With both modes on, four entries stand there and
// index 3 is selected.
void TAffectationArbi::remplir_ordres() {
  ComboOrdre.vider();
  ordres_combo_ = {"ordre_alpha", "ordre_structure"};
  ComboOrdre.ajouter_element(texte("ordre_alpha"));
  ComboOrdre.ajouter_element(texte("ordre_structure"));
  if (ctx_.modes.division > 0) {
    ComboOrdre.ajouter_element(texte("ordre") + ": 1/2 1/4 1/8");
    ordres_combo_.push_back("ordre_quarts");
  }
  if (ctx_.modes.groupes) {
    ComboOrdre.ajouter_element(texte("ordre") + ": " + texte("groupe"));
    ordres_combo_.push_back("ordre_groupes");
  }
  ComboOrdre.fixer_indice(static_cast<int>(ordres_combo_.size()) - 1);
  ordre_ = ordres_combo_.back();
}

// Returns the same referees sorted by ordre_. The sort works on a list of entities, so the indices
// are first turned into entities and afterwards back. Referees without an entity cannot be
// compared and come at the end in their former order.
std::vector<int> TAffectationArbi::ordonner(const std::vector<int>& liste) const {
  // The referee class's order; the program's merge sort, as its comparators ask.
  Alo* ordre = ordre_de_classe(sym("arbitre"), sym(ordre_.c_str()));
  std::vector<int> sans_entite, r;
  Alo* entites = nullptr;
  // cons puts each entity in front, so walking the list backwards gives the entities in their
  // present order. insert at begin() does the same for those without an entity.
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    Alo* e = ctx_.arbitres[static_cast<size_t>(*it)].entite;
    if (e)
      entites = cons(e, entites);
    else
      sans_entite.insert(sans_entite.begin(), *it);
  }
  if (ordre) entites = trier_selon_ordre(ordre, entites);
  // Finds the index that belongs to each sorted entity. The inner loop stops at the first match,
  // so one cell gives at most one index. Without an order for ordre_, the entities arrive here in
  // the order of liste.
  for (Alo* x = entites; consp(x); x = cdr(x))
    for (int a : liste)
      if (ctx_.arbitres[static_cast<size_t>(a)].entite == car(x)) {
        r.push_back(a);
        break;
      }
  liberer_cellules(entites);
  r.insert(r.end(), sans_entite.begin(), sans_entite.end());
  return r;
}

void TAffectationArbi::ajouter_un_arbitre() {
  // The search dialog over the present referees, again after each choice, until cancelled.
  for (;;) {
    Alo* presents = entites_presentes(sym("arbitre"));
    Alo* choisi = chercher_entite("ajout_un_arbi", sym("arbitre"), presents);
    liberer_cellules(presents);
    if (!choisi) break;
    const int a = indice_arbitre(ctx_, choisi);
    if (std::find(ctx_.liste.begin(), ctx_.liste.end(), a) == ctx_.liste.end())
      ctx_.liste.push_back(a);
    // Filled after each choice so that the new referee is seen behind the dialog; the evaluation
    // waits until the dialog has been cancelled.
    remplir_grille_arbitres();
    maj_barre_etat();
  }
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

// Gives the selected referee group A or B, or none with 0. The copy in the context and the entity
// are changed together, and the entity's table is marked as modified. This takes effect at once
// and is not undone with the assignment, because undo restores courant_ alone.
void TAffectationArbi::fixer_groupe(char g) {
  if (!ctx_.modes.groupes) return;
  const int a = arbitre_selectionne(true);
  if (a < 0) return;
  ArbitreAffect& ar = ctx_.arbitres[static_cast<size_t>(a)];
  ar.groupe = g;
  if (ar.entite) {
    put_prop(ar.entite, g ? static_cast<Alo*>(StrToChaine(std::string(1, g))) : nullptr,
             sym("groupe"));
    marquer_modification(sym("arbitre"), ar.entite);
  }
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

// Sets the one zone of the selected referee, or none with 0; a value above the division is
// ignored. The entity gets a list of one number, which replaces several zones it may have had.
void TAffectationArbi::fixer_zone_arbitre(int z) {
  const int d = ctx_.modes.division;
  if (d == 0 || z < 0 || z > d) return;
  const int a = arbitre_selectionne(true);
  if (a < 0) return;
  ArbitreAffect& ar = ctx_.arbitres[static_cast<size_t>(a)];
  ar.quarts.clear();
  if (z > 0) ar.quarts.push_back(z);
  if (ar.entite) {
    put_prop(ar.entite, z > 0 ? cons(IntToEnt(z), nullptr) : nullptr, sym("quart"));
    marquer_modification(sym("arbitre"), ar.entite);
  }
  // Only this cell is rewritten. Filling the whole grid would sort it again, and under the zone
  // order the referee just treated would jump away from the selected line.
  const int r = StringGridArbi.ligne();
  if (r >= 1) StringGridArbi.fixer_cellule(0, r, texte_zones(ar.quarts));
  afficher_neutralite(a);
}

// Shows in the last status panel that the referee is not neutral for his zones, followed by those
// zones, as in "#1 3". The panel is emptied when zones are off, when a is -1 or when he is
// neutral, so a message about the referee selected before does not stay.
void TAffectationArbi::afficher_neutralite(int a) {
  std::string t;
  const int d = ctx_.modes.division;
  if (d > 0 && a >= 0 && !arbitre_neutre_sur_zones(ctx_, lire_poids(ctx_.barres, ctx_.modes), a)) {
    Alo* args = liste2(StrToChaine(texte_arbitre_court(ctx_, a, champ_affiche_)),
                       StrToChaine("1/" + std::to_string(d)));
    t = message("pas_neutre_sur", args) + " #" +
        texte_zones(ctx_.arbitres[static_cast<size_t>(a)].quarts);
    liberer(args);
  }
  StatusPanel4.fixer_legende(t);
}

// Evaluates the current state once more, this time collecting each finding, and shows the result
// as a text. It works on a copy of the context because the phase is set to that of the search
// while one is open, and ctx_ itself should keep phase 0 for editing.
void TAffectationArbi::analyser_en_detail() {
  lire_barres();
  ContexteAffect c = ctx_;
  c.modes.phase_recherche = auto_ ? recherche_.phase() : 0;
  std::vector<Constat> detail;
  evaluer_affectation(c, lire_poids(c.barres, c.modes), courant_, alea_, nullptr, &detail);
  afficher_texte_aide(texte_analyse_detaillee(c, courant_, detail, champ_affiche_));
}

void TAffectationArbi::basculer_manuel(bool oui) {
  // Leaving manual mode never needs an authorisation, and neither does entering it again, since
  // manuel_autorise_ holds until the next opening.
  if (oui && mode_FIE() && !manuel_autorise_) {
    // The official-rules mode: the directing team authorises it, once an opening.
    const SuitesChangementCours& sc = suites_changement_cours();
    // When no authorisation function is installed, the answer is false and manual assignment stays
    // closed in this mode.
    const bool accorde =
        sc.autorisation_action_DT &&
        sc.autorisation_action_DT("### Affectation manuelle des arbitres des tableaux",
                                  texte_maj("Autorisation_action"),
                                  texte_maj("Objet") + ": " + texte_pluriel("arbitre") + " : " +
                                      texte("affectation_manu"));
    if (!accorde) return;
    manuel_autorise_ = true;
  }
  manuel_ = oui;
  maj_boutons_affectation();
}

// Shows the zone and group panels while editing, and as many zone buttons as the division has: 0
// to 2 for halves, 0 to 4 for quarters, 0 to 8 for eighths. Both panels disappear during a search
// and while solutions are browsed.
void TAffectationArbi::maj_zones() {
  const int d = ctx_.modes.division;
  const bool edition = !auto_ && !parcours_;
  PanelQuart.fixer_visible(edition && !ctx_.modes.poules && d > 0);
  for (int z = 0; z < 9; ++z)
    BoutonsZone[z]->fixer_visible(z == 0 || (z <= 2 && d > 1) || (z <= 4 && d > 3) || d > 7);
  const std::string division = "1/" + std::to_string(d);
  LabelExpliNoQuart.fixer_legende(msg("expli_no_quart", StrToChaine(division)));
  LabelChoixQuart.fixer_legende(texte_maj("choix") + " 1/2 1/4 1/8");
  BtnChoixQuart.fixer_legende("v");
  BtnSuppNoQuart.fixer_legende(texte_maj("supprimer"));
  BtnSuppNoQuart.fixer_indice(msg("del_no_quart", StrToChaine(division)));
  PanelGroupe.fixer_visible(edition && ctx_.modes.groupes);
  LabelExpliGroupe.fixer_legende(texte("expli_groupe"));
  BtnGpeA.fixer_legende("A");
  BtnGpeB.fixer_legende("B");
  BtnGpe0.fixer_legende("-");
  BtnSuppGroupes.fixer_legende(texte_maj("supprimer"));
  BtnSuppGroupes.fixer_indice(texte("del_groupe"));
}

// Allows the two entries when the table just before this one in its series is active. The loop
// starts at 1 because the first table of a series has none before it, and with several tables or
// pools tableau_seul_ is null and both stay disabled.
void TAffectationArbi::maj_menus_tableau_precedent() {
  bool precedent_actif = false;
  if (tableau_seul_) {
    const std::vector<Alo*> suite = tableaux_de_la_suite(tableau_seul_);
    for (size_t i = 1; i < suite.size(); ++i)
      if (memes_noms(suite[i], tableau_seul_)) precedent_actif = est_tableau_actif(suite[i - 1]);
  }
  AjoutTabPred->fixer_actif(precedent_actif);
  TransferPred->fixer_actif(precedent_actif);
}

// Puts bars premiere to derniere, both included, back to their defaults and leaves the others
// where the user set them; a mode change resets only its own bars this way. With several nations
// per referee, the second to fourth levels go to 8. Number and colour are set here too, so they
// are right even for a bar whose position did not change.
void TAffectationArbi::placer_barres_defaut(int premiere, int derniere) {
  PositionsBarres d;
  if (ctx_.modes.quatre_nations) d.nat2 = d.nat3 = d.nat4 = 8;
  for (int i = premiere; i <= derniere; ++i) {
    barres[i]->fixer_position(*position(d, i));
    valeurs[i]->fixer_legende(std::to_string(*position(d, i)));
    valeurs[i]->fixer_couleur(couleur_valeur(*position(d, i), i < 4 || i == 5));
  }
}

// Copies the sliders into ctx_.barres, from which lire_poids takes the weights. It has to run
// before an evaluation and before the context is copied for the search.
void TAffectationArbi::lire_barres() {
  for (int i = 0; i < nb_barres; ++i) *position(ctx_.barres, i) = barres[i]->position();
}

// Sets the captions, and for what depends on the modes the visibility as well. It therefore has to
// run again after each change of the several-nations mode, the groups, the division or the number
// of referees.
void TAffectationArbi::textes_fenetre() {
  const bool pou = ctx_.modes.poules;
  fixer_legende(texte_maj("affectation_arbi"));
  MenuArbitres->fixer_legende(pluriel_maj("arbitre"));
  AjoutDes->fixer_legende(texte("ajout_des_arbi"));
  BtnAjouterDes2.fixer_legende(texte_maj("ajout_des_arbi"));
  BtnSupprUnArbi.fixer_legende(texte_maj("suppr_un_arbi"));
  AjoutDispo->fixer_legende(texte("ajout_arbi_dispo"));
  AjoutTous->fixer_legende(texte("ajout_tous_arbi"));
  MenuHeures->fixer_legende(pluriel_maj("heure"));
  IndiquerPeriode->fixer_legende(texte_maj("indiquer_periode"));
  AjoutGauche->fixer_legende(texte("ajout_arbi_table_gauche"));
  SupprUn->fixer_legende(texte("suppr_un_arbi"));
  SupprTous->fixer_legende(texte("suppr_tous_arbi"));
  Defaire->fixer_legende(texte("defaire_der_act"));
  MenuAfficher->fixer_legende(texte_maj("afficher"));
  const char* champs[3] = {"nation", "ligue", "club"};
  for (int f = 0; f < 3; ++f) {
    AfficherChamp[f]->fixer_legende(pluriel_maj(champs[f]));
    AfficherChamp[f]->fixer_coche(f == champ_affiche_);
  }
  MenuDocument->fixer_legende(texte_maj("document"));
  Matchesetarbitres1->fixer_legende(pluriel_maj(pou ? "poule" : "match") + " - " +
                                    texte("information"));
  Arbitresetmatches1->fixer_legende(pluriel_maj("arbitre") + " - " + texte("information"));
  Statistics1->fixer_legende(pluriel_maj("arbitre") + " - " + texte("statistiques"));
  Statistics1->fixer_visible(!pou);
  ArbitresAyantPeu->fixer_legende(texte_maj("dabord_arbitres_moins"));
  Printatableau1->fixer_visible(!pou);
  LabelTirArbi.fixer_legende(texte_maj("tir_arbi"));
  Label4nations.fixer_legende(ctx_.modes.quatre_nations
                                  ? texte_maj("multi_nat")
                                  : texte_maj("nation") + " - " + capitale_premiere(texte_ligue()) +
                                        " - " + texte_maj("club"));
  BtnChgeMode4Nat.fixer_legende(texte_maj("multi_nat"));
  LabelGpeOuPas.fixer_legende(texte_maj("utiliser_groupesAB"));
  BtnChgeModeGroupes.fixer_legende(texte_maj(ctx_.modes.groupes ? "oui" : "non"));
  BtnChgeModeGroupes.fixer_visible(ctx_.modes.nb_par_match > 1);
  LabelQuartOuPas.fixer_legende(texte_maj("par_quart") + "...");
  BtnChgeModeQuarts.fixer_legende(texte_maj(ctx_.modes.division > 0 ? "oui" : "non"));
  BtnChgeModeQuarts.fixer_visible(division_max() > 0);
  BtnQuiEstNeutre.fixer_legende("Info");
  BtnQuiEstNeutre.fixer_visible(division_max() > 0);
  const std::string plur = pluriel_maj(pou ? "poule" : "match");
  const bool q = ctx_.modes.quatre_nations;
  // One text per bar, in the order of defs_barres. With several nations per referee, bars 1 and 2
  // speak of the second and third nation instead of league and club. The byte \xe9 is the letter é
  // in a one-byte Latin character set, and the escape ends properly because p and r are not
  // hexadecimal digits.
  const std::string libs[nb_barres] = {
      texte_maj("natdiff"),
      q           ? texte_maj("natdiff") + " (" + texte("2eme") + ")"
      : est_ffe() ? std::string("D\xe9partements diff\xe9rents")
                  : texte_maj("liguediff"),
      q ? texte_maj("natdiff") + " (" + texte("3eme") + ")" : texte_maj("clubdiff"),
      texte_maj("natdiff") + " (" + texte("4eme") + ")",
      texte_maj("au_moins_1A") + "/" + texte(pou ? "poule" : "match"),
      msg("par", StrToChaine("1/" + std::to_string(ctx_.modes.division))),
      msg("assez_de", StrToChaine(plur)),
      msg("pas_trop_de", StrToChaine(plur)),
      texte_maj("une_seule_piste"),
      texte_maj("affil_diff") + "/" + texte_pluriel("arbitre"),
      texte_maj("dabord_arbitres_moins")};
  for (int i = 0; i < nb_barres; ++i) libelles[i]->fixer_legende(libs[i]);
  // Tells which bars make sense in the present modes: the fourth nation level only with several
  // nations, the group and zone bars with their modes, the single-piste bar for individual bouts,
  // the bar on different affiliations with more than one referee. A hidden bar keeps its position.
  const bool visibles[nb_barres] = {true,
                                    true,
                                    true,
                                    q,
                                    ctx_.modes.groupes,
                                    ctx_.modes.division > 0,
                                    true,
                                    true,
                                    ctx_.modes.match_individuel(),
                                    ctx_.modes.nb_par_match > 1,
                                    true};
  for (int i = 0; i < nb_barres; ++i) {
    libelles[i]->fixer_visible(visibles[i]);
    barres[i]->fixer_visible(visibles[i]);
    valeurs[i]->fixer_visible(visibles[i]);
  }
  CheckHoraires.fixer_legende(texte_maj(pou ? "pouleHeure" : "matchHeure"));
  LabelNbArbi.fixer_legende(texte_maj(pou ? "arbi_par_poule" : "arbi_par_match"));
  CheckIncludeVideo.fixer_legende(texte_maj("incluant_video"));
  BtnArbiPlus.fixer_legende("+");
  BtnArbiMoins.fixer_legende("-");
  BtnAnalyser.fixer_legende(texte_maj("analyser"));
  btnClearAll.fixer_legende(texte_maj("effacer"));
  btnClearPhase.fixer_legende(texte_maj("effacer") + " " + texte_maj("phase"));
  BtnAjouterSol.fixer_legende(texte_maj("add_liste_solutions"));
  BtnParcourir.fixer_legende(texte_maj("voir_liste_solutions"));
  BtnEquilibrerRoles.fixer_legende(texte_maj("equi_roles"));
  BtnChangeRoles.fixer_legende(texte_maj("change_roles"));
  BtnSupprConflit.fixer_legende(texte_maj("supprConflit"));
  for (BoutonCommande* b : {&BtnUndo, &BtnUndo2, &BtnUndo3}) {
    b->fixer_legende("<<");
    b->fixer_indice("Undo last action");
  }
  for (BoutonCommande* b : {&BtnRedo, &BtnRedo2, &BtnRedo3}) {
    b->fixer_legende(">>");
    b->fixer_indice("Redo last action");
  }
  BtnAvecAffecteManuelle.fixer_legende(texte_maj("affectation_manu"));
  BtnSansAffecteManuelle.fixer_legende(texte_maj("fin_affectation_manu"));
  PrendreArbitreSel.fixer_legende(texte_maj("AjouterArbiSel"));
  PrendreArbitreVideo.fixer_legende(texte_maj("AjouterArbiVideo"));
  for (int sl = 0; sl < 4; ++sl) {
    BoutonCommande* b[4] = {&Enlever1, &Enlever2, &Enlever3, &EnleverVideo};
    b[sl]->fixer_legende(sl == 3 ? "- " + texte("video") : "- " + std::to_string(sl + 1));
    b[sl]->fixer_indice(msg("SupprArbitreN", sl == 3
                                                 ? static_cast<Alo*>(StrToChaine(texte("video")))
                                                 : IntToEnt(sl + 1)));
  }
  BtnStartAffect.fixer_legende(texte_maj("demarrer"));
  BtnPauseAffect.fixer_legende(texte_maj("pause"));
  BtnCancelAffecte.fixer_legende(texte_maj("annuler"));
  BtnPhaseSuivante.fixer_legende(texte_maj("passe_phase_suiv"));
  BtnAddSolutions.fixer_legende(texte_maj("prendre_solution"));
  BtnEditSolution.fixer_legende(texte_maj("prendre_solution"));
  btnAnnulerParcourir.fixer_legende(texte_maj("annuler"));
  btn_prem.fixer_legende("|<");
  btn_prev.fixer_legende("<");
  btn_suiv.fixer_legende(">");
  btn_der.fixer_legende(">|");
  btn_del_sol.fixer_legende(texte_maj("supprimer"));
  AjoutUn->fixer_legende(texte("ajout_un_arbi"));
  AjoutTabPred->fixer_legende(texte("ajout_arbi_tab_pred"));
  TransferPred->fixer_legende(texte("transfer_arbi_pred"));
  AfficherAffiliation->fixer_legende(texte("Affiliation_affi"));
  BtnTrierArbitres.fixer_legende(texte_maj("ordre"));
  maj_zones();
  // Comes last because it stacks the criteria panels, and the stacking looks at which bars were
  // just shown or hidden.
  activer_criteres(!auto_);
}

// Switches between the window's three faces: the search with edition false, editing with (true,
// false) and browsing with (true, true). parcours_ is set first because maj_zones and the button
// methods called below read it. auto_ is not set here: the caller changes it before the call.
void TAffectationArbi::disposer_fenetre(bool edition, bool parcours) {
  parcours_ = edition && parcours;
  const bool exec = !edition;
  PanelExecution.fixer_visible(exec);
  for (Controle* c : std::initializer_list<Controle*>{
           &StringGridMatches, &StringGridArbi, &LabelRemplissage, &MemoEtatEnCours, &BtnAnalyser,
           &LabelNbArbi, &BtnArbiMoins, &EditNbArbiParMatch, &BtnArbiPlus, &StatusBar})
    c->fixer_visible(!exec);
  // The criteria cannot change while a search runs.
  activer_criteres(!exec);
  PanelParcours.fixer_visible(parcours_);
  for (Controle* c : std::initializer_list<Controle*>{&BtnAffecterArbi1,
                                                      &BtnAffecterArbiParPhase,
                                                      &btnClearAll,
                                                      &btnClearPhase,
                                                      &BtnAjouterSol,
                                                      &BtnParcourir,
                                                      &BtnEquilibrerRoles,
                                                      &BtnChangeRoles,
                                                      &BtnSupprConflit,
                                                      &BtnUndo,
                                                      &BtnRedo,
                                                      &BtnUndo2,
                                                      &BtnRedo2,
                                                      &BtnUndo3,
                                                      &BtnRedo3,
                                                      &BtnAvecAffecteManuelle,
                                                      &BtnSansAffecteManuelle,
                                                      &PrendreArbitreSel,
                                                      &PrendreArbitreVideo,
                                                      &Enlever1,
                                                      &Enlever2,
                                                      &Enlever3,
                                                      &EnleverVideo,
                                                      &CheckIncludeVideo,
                                                      &LabelSolutionInfo})
    c->fixer_visible(edition && !parcours_);
  MenuArbitres->fixer_visible(edition && !parcours_);
  MenuHeures->fixer_visible(edition && !parcours_);
  BtnAjouterDes2.fixer_visible(edition && !parcours_);
  BtnSupprUnArbi.fixer_visible(edition && !parcours_);
  MenuAfficher->fixer_visible(edition);
  MenuDocument->fixer_visible(edition);
  for (Controle* c : std::initializer_list<Controle*>{&ComboOrdre, &BtnTrierArbitres})
    c->fixer_visible(edition && !parcours_);
  maj_zones();
  maj_boutons_grille_arbitres(StringGridArbi.ligne());
  // The loop above shows all editing buttons at once; this call then hides those that do not apply
  // to the current state.
  if (edition && !parcours_) maj_boutons_affectation();
}

// Entry point from outside. For pools it asks for the range; for a given table it may add others
// that start at the same time; without a table it lets the user pick. Nothing opens when a choice
// is cancelled.
void TAffectationArbi::affecter_arbitres(bool poules, int tour, Alo* tableau) {
  if (poules) {
    const ChoixAffectation c =
        fiche_choix_tableaux_arbitres().choisir_tableaux_ou_poules(true, tour);
    if (!c.accepte) return;
    ouvrir_poules(tour, c.premiere, c.derniere);
    return;
  }
  std::vector<Alo*> tableaux;
  if (tableau) {
    tableaux = tableaux_meme_depart(tableau);
  } else {
    const ChoixAffectation c = fiche_choix_tableaux_arbitres().choisir_tableaux_ou_poules(false, 0);
    if (!c.accepte || c.tableaux.empty()) return;
    tableaux = c.tableaux;
  }
  ouvrir_tableaux(tableaux);
}

std::vector<Alo*> TAffectationArbi::tableaux_meme_depart(Alo* tableau) {
  // The other active unfinished tables of its day whose first bout is at the same hour are
  // offered with it; the given table stays alone when it is not among them.
  Alo* heure = heure_debut_tableau(tableau);
  // Without a first hour there is nothing to compare with, so the table is opened alone.
  if (!heure) return {tableau};
  const std::vector<Alo*> memes =
      tableaux_par_jour(false, false, get_prop_entier(get_tableau(tableau), sym("jour")), heure);
  bool present = false;
  for (Alo* t : memes) present = present || memes_noms(t, tableau);
  if (memes.size() < 2 || !present) return {tableau};
  // heure was not made for this list, so only the cells of args are released and the hour itself
  // is left alone.
  Alo* args = liste2(IntToEnt(static_cast<int>(memes.size())), heure);
  const std::string q = texte_maj("affectation_arbi") + " " + message("pour_n_tab", args);
  liberer_cellules(args);
  if (!question(q, true)) return {tableau};
  return memes;
}

void TAffectationArbi::ouvrir_poules(int tour, int premiere, int derniere) {
  // Starting from an empty context drops the rows, referees and modes of the last opening. The bar
  // positions go with it, but the sliders still have them, and lire_barres reads them back during
  // preparer_ouverture.
  ctx_ = ContexteAffect{};
  ctx_.modes.poules = true;
  construire_lignes_poules(ctx_, tour, premiere, derniere, false);
  preparer_ouverture();
}

void TAffectationArbi::ouvrir_tableaux(const std::vector<Alo*>& tableaux) {
  ctx_ = ContexteAffect{};
  ctx_.modes.poules = false;
  construire_lignes_tableaux(ctx_, tableaux, false);
  preparer_ouverture();
}

// Common end of both openings, with ctx_ holding only its rows and the kind of row. It settles the
// modes, clears what the last opening left, reads the present assignment, draws the window and
// shows it. The modes come before the first drawing because captions, columns, bars and orders all
// depend on them.
void TAffectationArbi::preparer_ouverture() {
  // Only rows with an hour, unless some row to assign without hour already has referees.
  bool sans_heure_avec_arbitres = false;
  for (const LigneAffect& l : ctx_.lignes)
    if (l.etat == a_affecter && l.heure < 0 && l.objet && get_prop(l.objet, sym("arbitre")))
      sans_heure_avec_arbitres = true;
  CheckHoraires.fixer_coche(!sans_heure_avec_arbitres);
  periode_de_ = periode_a_ = -1;
  LabelDeA.fixer_legende("");
  // While the hours box is ticked, rows without an hour are set aside. appliquer_filtre_horaire
  // gives them back if the box is unticked later.
  for (LigneAffect& l : ctx_.lignes)
    if (CheckHoraires.coche() && l.etat == a_affecter && l.heure < 0) l.etat = hors_periode;
  ctx_.modes.individuel = est_individuelle();
  Alo* comp = competition_courante();
  // Four nations: as the competition keeps it; unset, when referees may hold several nations
  // in an international or FIE/EFC competition. Stored again at each opening.
  Alo* m4 = get_prop(comp, sym("mode4nations"));
  // A stored integer is taken as it is, 1 for on and anything else for off. The proposal is worked
  // out only when none is stored.
  ctx_.modes.quatre_nations = est_entier(m4) ? EntToInt(m4) == 1 : quatre_nations_probable();
  // Written only when the stored value differs, so merely opening the window does not mark the
  // competition as modified when its value was already right.
  if (!(est_entier(m4) && EntToInt(m4) == (ctx_.modes.quatre_nations ? 1 : 0))) {
    put_prop(comp, IntToEnt(ctx_.modes.quatre_nations ? 1 : 0), sym("mode4nations"));
    marquer_modifiee();
  }
  ctx_.modes.groupes = get_prop(comp, sym("avecGroupes")) != nullptr;
  // The first opening after a competition was opened: the level, group and zone bars take
  // their defaults for its modes.
  if (comp != competition_vue_) {
    // Later openings for the same competition skip this, so the bars stay where the user left
    // them.
    competition_vue_ = comp;
    placer_barres_defaut(0, 5);
  }
  // Quarters are offered only for one table; the referees' zones are left as they are here:
  // they change only when the user changes the division of that table.
  ctx_.modes.division = 0;
  tableau_seul_ = nullptr;
  if (!ctx_.modes.poules && !ctx_.lignes.empty() &&
      ctx_.lignes.front().nom_tableau == ctx_.lignes.back().nom_tableau)
    tableau_seul_ = ctx_.lignes.front().nom_tableau;
  // The stored division is rounded up to 2, 4 or 8 and then held within what the table allows: a
  // stored 3 becomes 4, and a stored 8 for a table of 8 becomes 4. Zero or less leaves the zones
  // off.
  if (division_max() > 0) {
    const int z = get_prop_entier(get_tableau(tableau_seul_), sym("ParZone"));
    ctx_.modes.division = z <= 0 ? 0 : std::min(division_max(), z <= 2 ? 2 : z <= 4 ? 4 : 8);
  }
  ctx_.calculer_heures();
  undo_.clear();
  redo_.clear();
  solutions_.clear();
  manuel_ = false;
  auto_ = parcours_ = false;
  champ_affiche_ = 0;
  numero_ = 1;
  manuel_autorise_ = false;
  initial_ = etat_initial(ctx_);
  // Two rows on one piste at one hour stop the opening here, before anything is shown. The user is
  // told which ones and has to change the times first.
  if (!verifier_heures_pistes()) return;
  courant_ = initial_;
  courant_.numero = ++numero_;
  const Compteurs k = compter_affectations(ctx_, courant_);
  // Remembers whether referees were already assigned at opening; fermeture_demandee asks about
  // keeping the old assignment only in that case.
  total_ouverture_ = k.total;
  // The number of referees per row proposed from what is assigned: two in use and a video referee
  // give 3, and an empty assignment gives 1.
  int n = std::max(1, k.en_usage) + (k.remplis[3] > 0 ? 1 : 0);
  fixer_nb_arbitres(n);
  CheckIncludeVideo.fixer_coche(k.remplis[3] > 0);
  ctx_.modes.avec_video =
      !ctx_.modes.poules && ctx_.modes.nb_par_match > 1 && CheckIncludeVideo.coche();
  lire_barres();
  textes_fenetre();
  remplir_ordres();
  maj_menus_tableau_precedent();
  StatusPanel4.fixer_legende("");
  disposer_fenetre(true, false);
  remplir_grille_matches();
  remplir_grille_arbitres();
  evaluer_et_afficher();
  // Set just before the window is shown, so that its activation offers the referees. ecrire_
  // starts false, and the closing request decides whether to write. montrer_modal returns once the
  // window is closed, so ouverte_ is true exactly while it is on screen.
  premiere_activation_ = true;
  ecrire_ = false;
  ouverte_ = true;
  montrer_modal();
  ouverte_ = false;
}

// Refuses the opening when conflits_heure_piste finds pairs of rows with the same hour on the same
// piste. The message names the first four pairs and ends in dots when there are more, so six
// conflicts give four lines and the dots.
bool TAffectationArbi::verifier_heures_pistes() {
  const auto conflits = conflits_heure_piste(ctx_);
  if (conflits.empty()) return true;
  // Describes one row for the message. An empty table name marks a pool, which is then named by
  // its number.
  auto texte_cle_ouverture = [&](const LigneAffect& l) {
    return (l.tableau.empty() ? std::to_string(l.id_poule) : l.tableau) + " " + texte("no") + " " +
           std::to_string(l.numero) + " " + texte("a") + " " + texte_heure_affectation(l.heure) +
           " " + texte("piste") + " " + l.piste;
  };
  std::string m =
      msg("n_fois", IntToEnt(static_cast<int>(conflits.size()))) + " " + texte("meme_heure_piste");
  for (size_t i = 0; i < conflits.size() && i < 4; ++i)
    m += "\r" + texte_cle_ouverture(ctx_.lignes[static_cast<size_t>(conflits[i].first)]) + " " +
         texte_maj("et") + " " +
         texte_cle_ouverture(ctx_.lignes[static_cast<size_t>(conflits[i].second)]);
  if (conflits.size() > 4) m += "\r.....";
  attention(m);
  return false;
}

// Fills the whole grid again: the header, the widths and one line for each row of the context. Row
// i stands on grid line i + 1, and ligne_selectionnee relies on that shift.
void TAffectationArbi::remplir_grille_matches() {
  const bool pou = ctx_.modes.poules;
  GrilleTexte& g = StringGridMatches;
  g.fixer_nb_lignes(static_cast<int>(ctx_.lignes.size()) + 1);
  g.vider();
  const char* champs[3] = {"nation", "ligue", "club"};
  g.fixer_cellule(0, 0, texte_maj(pou ? "poule" : "tableau"));
  g.fixer_cellule(2, 0, pou ? "" : texte_maj("no"));
  g.fixer_cellule(3, 0, texte_maj("heure"));
  g.fixer_cellule(4, 0, texte_maj("piste"));
  g.fixer_cellule(5, 0, pluriel_maj(champs[champ_affiche_]));
  g.fixer_cellule(6, 0, pou ? "" : pluriel_maj("tireur"));
  for (int sl = 0; sl < 3; ++sl) g.fixer_cellule(7 + sl, 0, msg("arbiNum", IntToEnt(sl + 1)));
  g.fixer_cellule(10, 0, msg("arbiNum", StrToChaine(texte("video"))));
  // A width of 0 hides a column without changing the numbering. Pools thus lose the bout number
  // and the video column, and the places still start at column 7.
  const int larg[11] = {pou ? 50 : 90,  0,   pou ? 0 : 28, 50,  28,           150,
                        pou ? 30 : 150, 110, 110,          110, pou ? 0 : 110};
  for (int c = 0; c < 11; ++c) g.fixer_largeur_colonne(c, larg[c]);
  for (size_t i = 0; i < ctx_.lignes.size(); ++i) maj_cellules_ligne(static_cast<int>(i));
  maj_barre_etat();
}

// Writes one grid line from row i and from its entry in courant_.
void TAffectationArbi::maj_cellules_ligne(int i) {
  const LigneAffect& l = ctx_.lignes[static_cast<size_t>(i)];
  GrilleTexte& g = StringGridMatches;
  const int r = i + 1;
  g.fixer_cellule(0, r,
                  l.tableau.empty() ? std::to_string(l.id_poule) : l.tableau + " - " + l.phase);
  g.fixer_cellule(2, r, l.tableau.empty() ? "" : std::to_string(l.numero));
  g.fixer_cellule(3, r, texte_heure_affectation(l.heure));
  g.fixer_cellule(4, r, l.piste);
  std::string af;
  // The affiliation texts are kept by field and by side. A pool uses side 0 alone; a bout shows
  // both, separated by a slash, as in "FRA / ITA".
  for (const std::string& a : l.affil_textes[champ_affiche_][0]) af += (af.empty() ? "" : " ") + a;
  if (!ctx_.modes.poules) {
    af += " / ";
    for (const std::string& a : l.affil_textes[champ_affiche_][1]) af += a + " ";
  }
  g.fixer_cellule(5, r, af);
  std::string etat;
  if (l.etat == termine || l.etat == pas_de_match) etat = "****** " + texte("termine");
  if (l.etat == a_affecter && !ctx_.modes.poules) etat = l.noms[0] + " / " + l.noms[1];
  if (l.etat == hors_periode) etat = "------ " + texte("heure");
  g.fixer_cellule(6, r, etat);
  for (int sl = 0; sl < 4; ++sl) {
    // Finished rows and rows outside the period show a filler instead of names. For the others,
    // courant_ must have an entry i that is marked present, which is tested in that order so that
    // the index is never used beyond the end.
    std::string t;
    if (l.etat == termine)
      t = "********";
    else if (l.etat == hors_periode)
      t = "--------";
    else if (static_cast<size_t>(i) < courant_.entrees.size() &&
             courant_.entrees[static_cast<size_t>(i)].presente)
      t = texte_arbitre_court(
          ctx_, courant_.entrees[static_cast<size_t>(i)].places[static_cast<size_t>(sl)],
          champ_affiche_);
    g.fixer_cellule(7 + sl, r, t);
  }
}

// Sorts the referee list, writes the order back and draws one line for each referee with the rows
// he holds. Must run again after each change of the list, the order, the modes or the rows he
// stands on.
void TAffectationArbi::remplir_grille_arbitres() {
  GrilleTexte& g = StringGridArbi;
  const VueArbitres vue = vue_arbitres(ctx_, courant_);
  const std::vector<int> ordre = ordonner(ctx_.liste);
  ctx_.liste = ordre;
  // The line number is kept, not the referee: after a new sort another referee may stand on the
  // selected line.
  const int sel = g.ligne();
  // Header and at least one line, even for an empty list. That line carries no object, so
  // arbitre_selectionne reports that nobody is selected.
  g.fixer_nb_lignes(std::max(2, static_cast<int>(ordre.size()) + 1));
  g.vider();
  const char* champs[3] = {"nation", "ligue", "club"};
  g.fixer_cellule(1, 0, ctx_.modes.groupes ? texte_maj("groupe") : "");
  g.fixer_cellule(2, 0, texte_maj(champs[champ_affiche_]));
  g.fixer_cellule(3, 0, texte_maj("arbitre"));
  for (int k = 0; k < 8; ++k)
    g.fixer_cellule(4 + k, 0,
                    ctx_.modes.poules ? texte("poule") : msg("matchNum", IntToEnt(k + 1)));
  g.fixer_largeur_colonne(0, ctx_.modes.division > 0 ? 32 : 1);
  g.fixer_largeur_colonne(1, ctx_.modes.groupes ? 32 : 1);
  g.fixer_largeur_colonne(2, 50);
  g.fixer_largeur_colonne(3, 150);
  for (size_t r = 0; r < ordre.size(); ++r) {
    const int a = ordre[r];
    const ArbitreAffect& ar = ctx_.arbitres[static_cast<size_t>(a)];
    const int ligne = static_cast<int>(r) + 1;
    // The grid keeps an untyped pointer that may be changed, hence the const_cast. The readers
    // cast it back to ArbitreAffect*, and it has to point into ctx_.arbitres, since they work out
    // the index from its distance to the first element.
    g.fixer_objet(0, ligne, const_cast<ArbitreAffect*>(&ar));
    g.fixer_cellule(0, ligne, texte_zones(ar.quarts));
    g.fixer_cellule(1, ligne, ar.groupe ? std::string(1, ar.groupe) : "");
    std::string af = ar.affil_courte[champ_affiche_];
    // Keeps the text within its narrow column: more than five characters become the first five and
    // a point, so "Auvergne" is shown as "Auver.".
    if (af.size() > 5) af = af.substr(0, 5) + ".";
    g.fixer_cellule(2, ligne, af);
    g.fixer_cellule(3, ligne, ar.nom);
    const std::vector<int>& cles = vue[static_cast<size_t>(a)];
    // Only eight columns exist, so a referee with more rows shows the first eight. The column
    // index is the one that enlever_de_la_ligne_k takes.
    for (size_t k = 0; k < cles.size() && k < 8; ++k)
      g.fixer_cellule(4 + static_cast<int>(k), ligne,
                      texte_cle(ctx_.lignes[static_cast<size_t>(cles[k])]));
  }
  if (sel >= 1 && sel < g.nb_lignes()) g.selectionner(0, sel);
  maj_barre_etat();
}

// Adds the referees that are not yet in the list, so giving the same one twice does no harm, then
// sorts, redraws and evaluates.
void TAffectationArbi::ajouter_arbitres(const std::vector<int>& indices) {
  for (int a : indices)
    if (std::find(ctx_.liste.begin(), ctx_.liste.end(), a) == ctx_.liste.end())
      ctx_.liste.push_back(a);
  remplir_grille_arbitres();
  evaluer_et_afficher();
  if (StringGridArbi.nb_lignes() > 1) StringGridArbi.selectionner(0, 1);
}

// Opens the selection window over the present referees with those already listed given to it, and
// adds the ones chosen.
void TAffectationArbi::ajouter_des_arbitres() {
  Alo* presents = entites_presentes(sym("arbitre"));
  Alo* deja = nullptr;
  // Walked backwards because cons adds in front, so deja comes out in the order of the list.
  // Referees without an entity cannot be passed and are left out.
  for (auto it = ctx_.liste.rbegin(); it != ctx_.liste.rend(); ++it)
    if (Alo* e = ctx_.arbitres[static_cast<size_t>(*it)].entite) deja = cons(e, deja);
  // The scope of the least-active choice: what this window assigns.
  Alo* portee = nullptr;
  // For pools the scope is the current round; for bouts it is the distinct tables of the rows,
  // each one added once thanks to the member test.
  if (ctx_.modes.poules) {
    portee = liste1(IntToEnt(tour_courant()));
  } else {
    for (const LigneAffect& l : ctx_.lignes)
      if (!l.tableau.empty() && !member(StrToSym(l.tableau), portee))
        portee = cons(StrToSym(l.tableau), portee);
  }
  // Two flags in one number: 1 for groups, 2 for several nations, so both together give 3.
  const int options = (ctx_.modes.groupes ? 1 : 0) | (ctx_.modes.quatre_nations ? 2 : 0);
  const char* champs[3] = {"nation1", "ligue1", "club1"};
  Alo* choisis = selectionner_entites(texte_maj("ajout_des_arbi"), sym("arbitre"), portee, options,
                                      true, sym(champs[champ_affiche_]), false, deja, presents);
  std::vector<int> indices;
  for (Alo* x = choisis; consp(x); x = cdr(x)) indices.push_back(indice_arbitre(ctx_, car(x)));
  liberer_cellules(choisis);
  liberer_cellules(deja);
  liberer_cellules(portee);
  liberer_cellules(presents);
  // A cancelled or empty selection changes nothing, not even the sorting or the selected line.
  if (!indices.empty()) ajouter_arbitres(indices);
}

// Asks for the first and last hour to treat. Cancelling drops the period instead of keeping the
// old one. Either way the hours box ends ticked and the filter runs, because a period without the
// box would have no effect.
void TAffectationArbi::indiquer_periode() {
  std::string de = periode_de_ >= 0 ? texte_heure_affectation(periode_de_) : std::string();
  std::string a = periode_a_ >= 0 ? texte_heure_affectation(periode_a_) : std::string();
  bool ok = false;
  lire_champs("time", "time", texte_maj("periode_matchs") + "\r\r" + texte_maj("de"), ok, de, a,
              texte_maj("a"));
  // Turns a typed time into minutes from midnight: "10:30" gives 630. An empty or unreadable text
  // gives -1, which the filter takes as no bound on that side.
  auto minutes = [](const std::string& t) {
    Moment* m = t.empty() ? nullptr : StrToMoment(t);
    const int r = m ? m->heures * 60 + m->minutes : -1;
    liberer(m);
    return r;
  };
  if (ok) {
    periode_de_ = minutes(de);
    periode_a_ = minutes(a);
    LabelDeA.fixer_legende(texte("de") + ": " + de + "  " + texte("a") + ": " + a);
  } else {
    periode_de_ = periode_a_ = -1;
    LabelDeA.fixer_legende("");
  }
  if (CheckHoraires.coche())
    appliquer_filtre_horaire();
  else {
    CheckHoraires.fixer_coche(true);
    appliquer_filtre_horaire();
  }
}

// Decides again which rows are to be assigned, by their hours, then redraws and says how many are
// left. Finished rows are not touched.
void TAffectationArbi::appliquer_filtre_horaire() {
  const bool filtre = CheckHoraires.coche();
  int a_traiter = 0;
  for (LigneAffect& l : ctx_.lignes) {
    // Rows set aside earlier are first given back and then tested anew. Without this step a wider
    // period could never bring a row in again.
    if (l.etat == hors_periode) l.etat = a_affecter;
    // Both bounds belong to the period: with 600 to 660, rows at 600 and at 660 stay and one at
    // 661 is set aside. A row without an hour is set aside whatever the period.
    if (filtre && l.etat == a_affecter &&
        (l.heure < 0 || (periode_de_ >= 0 && l.heure < periode_de_) ||
         (periode_a_ >= 0 && l.heure > periode_a_)))
      l.etat = hors_periode;
    if (l.etat == a_affecter) ++a_traiter;
  }
  ctx_.calculer_heures();
  remplir_grille_matches();
  maj_barre_etat();
  const bool pou = ctx_.modes.poules;
  const std::string t =
      texte_maj(pou ? "poules_a_traiter" : "matches_a_traiter") + " : " + std::to_string(a_traiter);
  if (filtre)
    information(t + "\r" + texte(pou ? "seulsAvecHeurePou" : "seulsAvecHeure"));
  else
    attention(t + "\r\r" + texte("heure_avant_arbitre") + "\r" + texte("eviter_meme_heure"));
  evaluer_et_afficher();
}

// Refreshes the counts of rows, listed referees, pistes and hours. It does not touch the last
// panel, which belongs to afficher_neutralite.
void TAffectationArbi::maj_barre_etat() {
  const Compteurs k = compter_affectations(ctx_, courant_);
  StatusPanel0.fixer_legende(
      message_nombre("il_y_a", sym(ctx_.modes.poules ? "poule" : "match"), k.lignes, nullptr));
  std::string t =
      message_nombre("il_y_a", sym("arbitre"), static_cast<int>(ctx_.liste.size()), nullptr);
  // With groups in use, the number in group A follows the total, as in ": 5A".
  if (ctx_.modes.groupes) {
    int a = 0;
    for (int i : ctx_.liste) a += ctx_.arbitres[static_cast<size_t>(i)].groupe == 'A' ? 1 : 0;
    t += ": " + std::to_string(a) + "A";
  }
  StatusPanel1.fixer_legende(t);
  // The distinct pistes of the rows to assign, compared in lower case.
  std::vector<std::string> pistes;
  for (const LigneAffect& l : ctx_.lignes) {
    if (l.etat != a_affecter || l.piste.empty()) continue;
    std::string p = l.piste;
    std::transform(p.begin(), p.end(), p.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(pistes.begin(), pistes.end(), p) == pistes.end()) pistes.push_back(p);
  }
  StatusPanel2.fixer_legende(
      message_nombre("il_y_a", sym("piste"), static_cast<int>(pistes.size()), nullptr));
  StatusPanel3.fixer_legende(msg("nombre_de", StrToChaine(texte_pluriel("heure"))) + " : " +
                             std::to_string(ctx_.nb_heures));
}

// Shows and enables the criteria, or hides and disables them for a search. Hidden panels take no
// room in the stacking, so the search panel moves up into the space they leave.
void TAffectationArbi::activer_criteres(bool on) {
  PanelCriteres.fixer_actif(on);
  for (Panneau* p : {&PanelTrackNat, &PanelTrackGroupes, &PanelTrackQuarts, &PanelTrackAutres,
                     &PanelCheckHoraire}) {
    p->fixer_actif(on);
    p->fixer_couleur(on ? couleurs::face_bouton : couleurs::gris);
  }
  PanelCheckHoraire.fixer_visible(on);
  PanelTrackNat.fixer_visible(on);
  PanelTrackAutres.fixer_visible(on);
  PanelTrackGroupes.fixer_visible(on && ctx_.modes.nb_par_match > 1);
  PanelTrackQuarts.fixer_visible(on && division_max() > 0);
  placer_panneaux_criteres();
}

// Stacks the visible criteria panels from the top and gives the rest of the height to the grids
// and the search panel. It relies on visibility being settled beforehand, so it is called at the
// end of activer_criteres.
void TAffectationArbi::placer_panneaux_criteres() {
  // Each bar row of a sub-panel: its label, 24 pixels left of the bar, then the value label.
  auto rang = [this](int i, int y) {
    placer(*libelles[i], 8, y + 3, 230, 18);
    placer(*barres[i], 262, y, 90, 21);
    placer(*valeurs[i], 360, y + 3, 40, 18);
  };
  // The first panel starts just below the mode button, which ends at 20 + 23 = 43. Each panel
  // shown pushes y down by its height and 2 pixels; hidden ones leave it alone.
  int y = 46;
  auto empiler = [&](Panneau& p, int h) {
    if (!p.visible()) return;
    placer(p, 4, y, 412, h);
    y += h + 2;
  };
  // Levels: down to 4 pixels below the last level bar shown.
  const int niveaux = ctx_.modes.quatre_nations ? 4 : 3;
  for (int i = 0; i < 4; ++i) rang(i, 2 + i * 21);
  // Three levels need 2 + 3 * 21 + 4 = 69 pixels, and four need 90. The fourth row is placed in
  // either case and falls outside the shorter panel when it is not in use.
  empiler(PanelTrackNat, 2 + niveaux * 21 + 4);
  // Group A and zones: 6 pixels below the bar when in use, else 2 below the mode button.
  rang(4, 27);
  empiler(PanelTrackGroupes, ctx_.modes.groupes ? 27 + 21 + 6 : 27);
  rang(5, 27);
  empiler(PanelTrackQuarts, ctx_.modes.division > 0 ? 27 + 21 + 6 : 27);
  int ya = 2;
  // Only visible bars take a row here, so the remaining ones close up without gaps.
  for (int i = 6; i < nb_barres; ++i)
    if (barres[i]->visible()) {
      rang(i, ya);
      ya += 21;
    }
  empiler(PanelTrackAutres, ya + 4);
  empiler(PanelCheckHoraire, 22);
  placer(PanelCriteres, 4, 4, 420, y);
  // The grids, or the search panel, below the criteria.
  const int haut = std::max(340, 4 + y + 4);
  placer(StringGridMatches, 4, haut, 760, 750 - haut);
  placer(StringGridArbi, 770, haut, 466, 750 - haut);
  const int haut_exec = 4 + y + 4;
  placer(PanelExecution, 4, haut_exec, 1232, 750 - haut_exec);
  // The room below the first 64 pixels, shared by the two rows of five states. With the criteria
  // hidden, y is 46, the panel starts at 54 and each row gets (750 - 54 - 64) / 2 = 316 pixels, of
  // which the text area takes 288.
  const int rangee = (750 - haut_exec - 64) / 2;
  for (int i = 0; i < 10; ++i) {
    const int x = 8 + (i % 5) * 244, ym = 64 + (i / 5) * rangee;
    placer(*CheckBoxes[i], x, ym, 20, 18);
    placer(*LabelsRemp[i], x + 22, ym, 190, 18);
    placer(*BtnsAnalyser[i], x + 214, ym - 2, 24, 20);
    placer(*Memos[i], x, ym + 22, 236, rangee - 28);
  }
}

// Weighs courant_ with the present bars and shows the result: the first text as the heading, the
// others in the memo. Handlers call it after each change. maj_boutons_affectation comes last
// because it reads the conflicts in courant_.bilan after the evaluation.
int TAffectationArbi::evaluer_et_afficher() {
  lire_barres();
  ctx_.modes.phase_recherche = 0;
  const int q = evaluer_affectation(ctx_, lire_poids(ctx_.barres, ctx_.modes), courant_, alea_);
  const std::vector<std::string> t = textes_imperfections(ctx_, courant_);
  LabelRemplissage.fixer_legende(t.empty() ? "" : t[0]);
  // The heading is blue when it contains "100%" and red otherwise, including when there is no
  // text.
  LabelRemplissage.fixer_couleur(!t.empty() && t[0].find("100%") != std::string::npos ? 0xFF0000
                                                                                      : 0x0000FF);
  // The size is tested first because begin() + 1 would lie past the end of an empty list; with
  // zero or one text the memo is simply emptied.
  MemoEtatEnCours.fixer_lignes(
      std::vector<std::string>(t.size() > 1 ? t.begin() + 1 : t.end(), t.end()));
  maj_boutons_affectation();
  return q;
}

// Sets which action buttons are shown and enabled, from the counts of courant_, the modes and the
// stacks. To be called after each change of any of these.
void TAffectationArbi::maj_boutons_affectation() {
  // During a search or while browsing, disposer_fenetre has hidden these buttons, and showing them
  // again here would undo that.
  if (auto_ || parcours_) return;
  const Compteurs k = compter_affectations(ctx_, courant_);
  // The automatic buttons are live while some phase up to the wanted number of referees is
  // unfinished, or while first places are still empty.
  const bool incomplet =
      k.premier_incomplet <= ctx_.modes.nb_par_match || (k.premier_incomplet < 5 && k.vides[0] > 0);
  BtnAffecterArbi1.fixer_legende(texte_maj("affectation_arbi"));
  BtnAffecterArbiParPhase.fixer_legende(texte_maj("affectation_arbi") + " - " +
                                        texte_maj("phaseParPhase"));
  BtnAffecterArbi1.fixer_actif(incomplet);
  BtnAffecterArbiParPhase.fixer_actif(incomplet);
  const bool rempli = k.total > 0;
  btnClearAll.fixer_visible(rempli);
  btnClearPhase.fixer_visible(rempli);
  BtnAjouterSol.fixer_visible(rempli);
  BtnParcourir.fixer_visible(!solutions_.empty());
  LabelSolutionInfo.fixer_legende(msg("solution", IntToEnt(static_cast<int>(solutions_.size()))));
  PrendreArbitreSel.fixer_visible(manuel_);
  PrendreArbitreVideo.fixer_visible(manuel_ && !ctx_.modes.poules);
  BtnAvecAffecteManuelle.fixer_visible(!manuel_);
  BtnSansAffecteManuelle.fixer_visible(manuel_);
  // Roles differ only for bouts: between referee and assistants in individual events, or with a
  // video referee. There must also be someone assigned.
  const bool roles =
      !ctx_.modes.poules && rempli && (ctx_.modes.individuel || ctx_.modes.avec_video);
  BtnEquilibrerRoles.fixer_visible(roles);
  BtnChangeRoles.fixer_visible(roles);
  for (BoutonCommande* b : {&BtnUndo, &BtnUndo2, &BtnUndo3}) b->fixer_visible(!undo_.empty());
  for (BoutonCommande* b : {&BtnRedo, &BtnRedo2, &BtnRedo3}) b->fixer_visible(!redo_.empty());
  const BilanAffect& b = courant_.bilan;
  BtnSupprConflit.fixer_visible(b.conflits[0] + b.conflits[1] + b.conflits[2] + b.conflits[3] > 0);
  const int r = StringGridMatches.ligne() - 1;
  BoutonCommande* en[4] = {&Enlever1, &Enlever2, &Enlever3, &EnleverVideo};
  for (int sl = 0; sl < 4; ++sl) {
    // The range of r is tested before it is used as an index, so the order of these conditions
    // must stay. A removal button appears only in manual mode, on a row to assign, and when that
    // place is filled.
    bool v = manuel_ && r >= 0 && static_cast<size_t>(r) < ctx_.lignes.size() &&
             ctx_.lignes[static_cast<size_t>(r)].etat == a_affecter &&
             courant_.entrees[static_cast<size_t>(r)].presente &&
             courant_.entrees[static_cast<size_t>(r)].places[static_cast<size_t>(sl)] >= 0;
    if (sl == 3 && ctx_.modes.poules) v = false;
    en[sl]->fixer_visible(v);
  }
  EditNbArbiParMatch.fixer_legende(std::to_string(ctx_.modes.nb_par_match));
  CheckIncludeVideo.fixer_visible(!ctx_.modes.poules && ctx_.modes.nb_par_match > 1);
  maj_boutons_grille_arbitres(StringGridArbi.ligne());
}

// Shows as many removal buttons as the referee of this grid line has rows: with three rows,
// buttons 1 to 3. They appear in manual mode only. ligne may be the header or lie past the end,
// and then none is shown.
void TAffectationArbi::maj_boutons_grille_arbitres(int ligne) {
  auto* a = ligne >= 1 && ligne < StringGridArbi.nb_lignes()
                ? static_cast<ArbitreAffect*>(StringGridArbi.objet(0, ligne))
                : nullptr;
  size_t n = 0;
  if (a) {
    const VueArbitres vue = vue_arbitres(ctx_, courant_);
    n = vue[static_cast<size_t>(a - ctx_.arbitres.data())].size();
  }
  for (size_t k = 0; k < 8; ++k) {
    Alo* args = liste2(StrToChaine(texte(ctx_.modes.poules ? "poule" : "match")),
                       IntToEnt(static_cast<int>(k) + 1));
    BtnsDelMatchArbi[k]->fixer_indice(message("enlever", args));
    liberer(args);
    BtnsDelMatchArbi[k]->fixer_visible(manuel_ && !auto_ && !parcours_ &&
                                       (k < 7 ? n >= k + 1 : n > 7));
  }
}

// Takes the selected referee off the row in his column k. The view gives his rows in the order in
// which the grid shows them, so k needs no other translation.
void TAffectationArbi::enlever_de_la_ligne_k(int k) {
  const int a = arbitre_selectionne(true);
  if (a < 0) return;
  const VueArbitres vue = vue_arbitres(ctx_, courant_);
  const std::vector<int>& cles = vue[static_cast<size_t>(a)];
  if (static_cast<size_t>(k) >= cles.size()) return;
  EtatAffect e = courant_;
  Entree& en = e.entrees[static_cast<size_t>(cles[static_cast<size_t>(k)])];
  // Empties the first place of the row that holds him and stops there.
  for (int sl = 0; sl < 4; ++sl)
    if (en.places[static_cast<size_t>(sl)] == a) {
      oter_slot(en, sl);
      break;
    }
  // nouvel_etat fills the grid again, so the selected line is set once more and the user can go on
  // removing from the same place.
  const int garde = StringGridArbi.ligne();
  nouvel_etat(std::move(e));
  StringGridArbi.selectionner(0, garde);
  maj_boutons_grille_arbitres(garde);
}

// Stacks the current state before it is replaced. A new edit makes the undone states meaningless,
// so redo is emptied.
void TAffectationArbi::pousser_undo() {
  // Trims to nine before adding one, so at most ten states remain: with ten on the stack, the
  // oldest is dropped and the new one takes the tenth place.
  if (undo_.size() > 9)
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(undo_.size() - 9));
  undo_.push_back(courant_);
  redo_.clear();
}

// The way an edit becomes the current state: the old one is stacked, the new one gets the next
// number, and both grids and the evaluation follow. The caller must not have changed courant_
// already, as it is courant_ that is stacked here.
void TAffectationArbi::nouvel_etat(EtatAffect e) {
  pousser_undo();
  e.numero = ++numero_;
  courant_ = std::move(e);
  remplir_grille_matches();
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

// Goes back to the last state with a different assignment, and keeps the present one for redo. It
// does nothing during a search or while browsing, when the stack also holds the state to return
// to.
void TAffectationArbi::defaire() {
  if (auto_ || parcours_ || undo_.empty()) return;
  EtatAffect pris = undo_.back();
  undo_.pop_back();
  // Some states are stacked without a change following, for instance at the start of a search.
  // They are passed over, so that one press has a visible effect whenever a different state is
  // left.
  while (pris.entrees == courant_.entrees && !undo_.empty()) {
    pris = undo_.back();
    undo_.pop_back();
  }
  redo_.push_back(courant_);
  courant_ = std::move(pris);
  remplir_grille_matches();
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

void TAffectationArbi::refaire() {
  if (auto_ || parcours_ || redo_.empty()) return;
  // Pushed directly and not through pousser_undo, which would empty redo_ before its last state
  // could be taken.
  undo_.push_back(courant_);
  courant_ = redo_.back();
  redo_.pop_back();
  remplir_grille_matches();
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

// Returns the index of the selected referee in ctx_.arbitres, or -1 for the header or a blank
// line. With dire the user is told that nobody is selected.
int TAffectationArbi::arbitre_selectionne(bool dire) {
  const int r = StringGridArbi.ligne();
  auto* a = r >= 1 ? static_cast<ArbitreAffect*>(StringGridArbi.objet(0, r)) : nullptr;
  if (!a) {
    if (dire) information(texte_maj("pasArbiSel"));
    return -1;
  }
  return static_cast<int>(a - ctx_.arbitres.data());
}

// Returns the index of the selected row in ctx_.lignes, one less than its grid line because of the
// header, or -1 when there is none.
int TAffectationArbi::ligne_selectionnee(bool dire) {
  const int r = StringGridMatches.ligne() - 1;
  if (r < 0 || static_cast<size_t>(r) >= ctx_.lignes.size()) {
    if (dire) information(texte_maj(ctx_.modes.poules ? "pasPouleSel" : "pasMatchSel"));
    return -1;
  }
  return r;
}

// Puts the selected referee on the selected row by hand, as video referee when asked. Nothing
// changes until the checks and the user have agreed; then the step is logged and becomes a new
// state.
void TAffectationArbi::prendre_arbitre(bool video) {
  const int a = arbitre_selectionne(true);
  if (a < 0) return;
  const int i = ligne_selectionnee(true);
  if (i < 0 || !courant_.entrees[static_cast<size_t>(i)].presente) return;
  const Poids p = lire_poids(ctx_.barres, ctx_.modes);
  // The verdict is worked out with the present bar positions. It can refuse, or warn and leave the
  // decision to the user, and it also names the place that the referee will take.
  const VerdictPrise v =
      verifier_prise(ctx_, p, courant_, vue_arbitres(ctx_, courant_), a, i, video, texte_ligue());
  if (v.refus) {
    attention(v.message);
    return;
  }
  if (!v.avertissement.empty() && !question(v.avertissement + "\r" + texte("prendQuandMeme"), true))
    return;
  EtatAffect e = courant_;
  placer_a_la_main(e, i, v.slot, a);
  historique_action("### Ajout manuel arbitre : " + ctx_.arbitres[static_cast<size_t>(a)].nom +
                    " " + ctx_.arbitres[static_cast<size_t>(a)].affil_courte[0] + ", " +
                    texte_id(ctx_.lignes[static_cast<size_t>(i)]));
  const int garde_ligne = StringGridMatches.ligne();
  nouvel_etat(std::move(e));
  StringGridMatches.selectionner(0, garde_ligne);
}

// Empties one place of the selected row: 0 to 2 for the numbered referees, 3 for video. When the
// place is already empty the user is told so, and no undo step is created.
void TAffectationArbi::enlever_arbitre_n(int slot) {
  const int i = ligne_selectionnee(true);
  if (i < 0 || !courant_.entrees[static_cast<size_t>(i)].presente) return;
  if (courant_.entrees[static_cast<size_t>(i)].places[static_cast<size_t>(slot)] < 0) {
    information(texte_maj(ctx_.modes.poules ? "PouleSansArbi" : "MatchSansArbi") + " : " +
                (slot == 3 ? texte("video") : std::to_string(slot + 1)));
    return;
  }
  EtatAffect e = courant_;
  oter_slot(e.entrees[static_cast<size_t>(i)], slot);
  historique_action("### Suppression arbitre, " + texte_id(ctx_.lignes[static_cast<size_t>(i)]));
  const int garde_ligne = StringGridMatches.ligne();
  nouvel_etat(std::move(e));
  StringGridMatches.selectionner(0, garde_ligne);
}

void TAffectationArbi::fixer_nb_arbitres(int n) {
  const Compteurs k = compter_affectations(ctx_, courant_);
  const int limite = ctx_.modes.poules ? 3 : 4;
  // The number never falls below what the state already uses: with two in use and a video referee
  // it is at least 3, even when n is 1. The upper limit is 4 for bouts and 3 for pools, which have
  // no video.
  ctx_.modes.nb_par_match =
      std::clamp(std::max(n, std::max(1, k.en_usage) + (k.remplis[3] > 0 ? 1 : 0)), 1, limite);
  // With a single referee there is no second group to balance, so the mode goes off. Raising the
  // number again does not bring it back.
  if (ctx_.modes.nb_par_match <= 1) ctx_.modes.groupes = false;
  EditNbArbiParMatch.fixer_legende(std::to_string(ctx_.modes.nb_par_match));
}

// Answers the plus and minus buttons. The captions are set again when the number changes, since
// groups, video and some bars depend on it.
void TAffectationArbi::changer_nb_arbitres(int delta) {
  const Compteurs k = compter_affectations(ctx_, courant_);
  const int limite = ctx_.modes.poules ? 3 : 4;
  // Held between what is in use and the limit: with three per row all in use, minus gives max(3,
  // 2) = 3 and nothing changes.
  const int n =
      std::max(1, std::min(limite, std::max(k.en_usage, ctx_.modes.nb_par_match + delta)));
  if (n != ctx_.modes.nb_par_match) {
    fixer_nb_arbitres(n);
    ctx_.modes.avec_video =
        !ctx_.modes.poules && ctx_.modes.nb_par_match > 1 && CheckIncludeVideo.coche();
    textes_fenetre();
  }
  evaluer_et_afficher();
}

// Prepares the automatic search from the current state: asks what to do with an assignment already
// there, moves video referees to the ordinary places, copies the context and switches to the
// search panel. Each question can be cancelled, which leaves the window in editing.
void TAffectationArbi::lancer_affectation_auto(bool phase_par_phase) {
  const int N = ctx_.modes.nb_par_match;
  Alo* args = liste2(IntToEnt(N), StrToChaine(texte(ctx_.modes.poules ? "poule" : "match")));
  std::string T = message("affecter_n_arbi", args);
  liberer(args);
  if (!T.empty() && T[0] >= 'a' && T[0] <= 'z') T[0] = static_cast<char>(T[0] - 'a' + 'A');
  if (ctx_.modes.avec_video) T += ", " + texte("incluant_arbi_video");
  if (!question(T, true)) return;
  LabelTitreExec.fixer_legende(T + (phase_par_phase ? " - " + texte_maj("phaseParPhase") : ""));
  Compteurs k = compter_affectations(ctx_, courant_);
  // An unfinished assignment can be continued or dropped. One whose phases are all complete has
  // nothing to continue, so it is cleared without that choice. Clearing goes through nouvel_etat
  // and can be undone.
  if (k.total > 0) {
    if (k.complets < N) {
      const auto c =
          choix_parmi(T, {texte_maj("continuer_alloc"), texte_maj("faire_new_alloc")}, 0);
      if (!c) return;
      if (*c == 1) {
        EtatAffect e = courant_;
        supprimer_phase(e, -1);
        nouvel_etat(std::move(e));
      }
    } else {
      EtatAffect e = courant_;
      supprimer_phase(e, -1);
      nouvel_etat(std::move(e));
    }
  }
  // Counted again, as the state may just have been emptied.
  k = compter_affectations(ctx_, courant_);
  if (k.complets >= N) {
    information(T + "\r" + texte_maj("termine"));
    return;
  }
  // Before the search the video referees go to the ordinary places, from 4 to 123.
  // ajouter_solutions_cochees gives the video place its referee again once a solution has been
  // taken.
  if (k.remplis[3] > 0) {
    if (!question(texte_maj("video_to_non") + ", " + texte_maj("non_annul_alloc"), true)) return;
    EtatAffect e = courant_;
    int non = 0;
    permuter_roles(e, "4", "123", non);
    nouvel_etat(std::move(e));
  }
  // Two copies with different uses: the stacked one lets undo come back after a solution was
  // taken, and depart_recherche_ is what cancelling restores.
  pousser_undo();
  depart_recherche_ = courant_;
  k = compter_affectations(ctx_, courant_);
  const int phase = k.premier_incomplet;
  if (N < phase) return;
  phase_par_phase_ = phase_par_phase;
  try {
    // The worker gets its own copy: the rows, the referees with their activity marks, the bar
    // positions and modes of now, and its own seed.
    lire_barres();
    // The activity marks, computed here once, on the main thread, over every round and table
    // but the ones being assigned; the worker reads only their copies.
    PorteeActivite portee;
    // Collects what is being assigned, to leave it out of the activity count: the current round
    // once, or each table once however many rows it has.
    for (const LigneAffect& l : ctx_.lignes) {
      if (ctx_.modes.poules && portee.tours_exclus.empty())
        portee.tours_exclus.push_back(tour_courant());
      if (!ctx_.modes.poules &&
          std::find(portee.tableaux_exclus.begin(), portee.tableaux_exclus.end(), l.tableau) ==
              portee.tableaux_exclus.end())
        portee.tableaux_exclus.push_back(l.tableau);
    }
    Alo* presents = calculer_activite_arbitres(3, true, portee, false);
    liberer_cellules(presents);
    for (ArbitreAffect& a : ctx_.arbitres)
      if (a.entite) a.moins = get_prop_entier(a.entite, sym("moins"));
    ContexteAffect copie = ctx_;
    // A seed set beforehand gives a search that can be repeated; otherwise the clock gives one.
    const uint64_t graine = graine_ ? graine_ : static_cast<uint64_t>(horloge().millisecondes());
    recherche_.preparer(std::move(copie), depart_recherche_, phase, graine);
    // Set before the layout changes, since the methods it calls look at auto_ to keep the editing
    // controls hidden.
    auto_ = true;
    disposer_fenetre(false, false);
    LabelNoArbitre.fixer_legende(texte_maj("phase") + " " + std::to_string(phase) + ", " +
                                 texte_maj("arbitre") + " " + std::to_string(phase));
    for (int i = 0; i < 10; ++i) {
      Memos[i]->vider();
      LabelsRemp[i]->fixer_legende("");
      CheckBoxes[i]->fixer_coche(false);
    }
    BtnStartAffect.fixer_visible(true);
    BtnPauseAffect.fixer_visible(false);
    BtnPhaseSuivante.fixer_visible(false);
    BtnAddSolutions.fixer_visible(false);
    LabelNumEssai.fixer_legende("");
    passer_phase_ = false;
    // In phase-by-phase mode the panel waits for the start button; otherwise the search begins at
    // once.
    if (!phase_par_phase) demarrer_run(false);
  } catch (const std::exception& ex) {
    // A search that cannot start: said and logged, and the window back to editing.
    noter_exception_avalee(std::string("lancer_affectation_auto: ") + ex.what());
    attention(texte_maj("affectation_arbi") + "\r" + ex.what());
    courant_ = depart_recherche_;
    sortir_execution(false);
  }
}

// Starts a run, either more trials of the present phase or the first of the next. Cancel is hidden
// meanwhile, so the user pauses first; the tick that ends the run shows it again.
void TAffectationArbi::demarrer_run(bool phase_suivante) {
  BtnStartAffect.fixer_visible(false);
  BtnPauseAffect.fixer_visible(true);
  BtnPhaseSuivante.fixer_visible(false);
  BtnAddSolutions.fixer_visible(false);
  BtnCancelAffecte.fixer_visible(false);
  for (int i = 0; i < 10; ++i) CheckBoxes[i]->fixer_coche(false);
  fermer_apres_arret_ = false;
  const bool ok = phase_suivante ? recherche_.passer_phase_suivante() : recherche_.demarrer();
  // lancer_affectation_auto catches this and returns to editing. The timer has not been started at
  // this point, so no tick can follow a failed start.
  if (!ok) throw erreur_gene("demarrer: the search did not start");
  LabelNoArbitre.fixer_legende(texte_maj("phase") + " " + std::to_string(recherche_.phase()) +
                               ", " + texte_maj("arbitre") + " " +
                               std::to_string(recherche_.phase()));
  TimerArbitres.demarrer();
}

// Called by the timer while a search is open. It shows the ranking so far, and once a run has
// ended it asks recherche_ what comes next: another run, the next phase or the end. The timer goes
// on only in the first case.
void TAffectationArbi::tic_recherche() {
  const std::vector<EtatAffect> l = recherche_.classement();
  // Shows the trials done against the target of this run: with 500 trials before it, the second
  // number is 500 plus essais_par_run.
  LabelNumEssai.fixer_legende(
      std::to_string(recherche_.essais()) + "/" +
      std::to_string(recherche_.essais_debut_run() + RechercheAffectation::essais_par_run));
  // Texts are built here, on the main thread, only for the ten states shown.
  ContexteAffect affichage;
  // Only the modes and bars are copied. The texts are built without the rows and referees, so a
  // tick does not have to copy the whole context.
  affichage.modes = ctx_.modes;
  affichage.modes.phase_recherche = recherche_.phase();
  affichage.barres = ctx_.barres;
  for (size_t i = 0; i < 10; ++i) {
    if (i >= l.size()) continue;
    const std::vector<std::string> t = textes_imperfections(affichage, l[i]);
    LabelsRemp[i]->fixer_legende(t.empty() ? "" : t[0]);
    Memos[i]->fixer_lignes(
        std::vector<std::string>(t.size() > 1 ? t.begin() + 1 : t.end(), t.end()));
  }
  if (recherche_.en_cours()) return;
  // Taken before the call below, which may itself move on to the next phase; the comparison
  // afterwards shows whether it did.
  const int phase_avant = recherche_.phase();
  const RechercheAffectation::Tic r = recherche_.tic(phase_par_phase_);
  const std::string err = recherche_.erreur();
  if (!err.empty()) noter_exception_avalee("TThreadAffectationAuto: " + err);
  // A new run is already under way. When it belongs to another phase, the texts of the old ranking
  // are removed, since its states are less complete than those to come.
  if (r == RechercheAffectation::Tic::en_cours) {
    if (recherche_.phase() != phase_avant)
      for (int i = 0; i < 10; ++i) {
        Memos[i]->vider();
        LabelsRemp[i]->fixer_legende("");
      }
    LabelNoArbitre.fixer_legende(texte_maj("phase") + " " + std::to_string(recherche_.phase()) +
                                 ", " + texte_maj("arbitre") + " " +
                                 std::to_string(recherche_.phase()));
    return;
  }
  TimerArbitres.arreter();
  // The user tried to close the window during the run. Now that the run has stopped, the search is
  // left as if cancelled.
  if (fermer_apres_arret_) {
    BtnCancelAffecte.cliquer();
    return;
  }
  BtnStartAffect.fixer_visible(true);
  BtnPauseAffect.fixer_visible(false);
  LabelNumEssai.fixer_legende(std::to_string(recherche_.essais()));
  if (r == RechercheAffectation::Tic::phase_suivante) BtnPhaseSuivante.fixer_visible(true);
  // A finished search proposes its best state by ticking the first box. fixer_coche alone is not
  // counted on to update the button, so it is refreshed here.
  if (r == RechercheAffectation::Tic::fini && !recherche_.classement().empty()) {
    CheckBoxes[0]->fixer_coche(true);
    maj_bouton_solutions();
  }
  BtnCancelAffecte.fixer_visible(true);
}

// Follows the ticked boxes: no button without a tick, "take this solution" for one, "add to the
// list" for several. ajouter_solutions_cochees makes the same distinction.
void TAffectationArbi::maj_bouton_solutions() {
  int n = 0;
  for (int i = 0; i < 10; ++i) n += CheckBoxes[i]->coche() ? 1 : 0;
  BtnAddSolutions.fixer_visible(n > 0);
  BtnAddSolutions.fixer_legende(texte_maj(n == 1 ? "prendre_solution" : "add_liste_solutions"));
}

// Takes the ticked states into the list of solutions, with the video place filled and the roles
// balanced. A single one also becomes the state being edited; several are opened for browsing,
// beginning with the first new one.
void TAffectationArbi::ajouter_solutions_cochees() {
  std::vector<size_t> pris;
  for (size_t i = 0; i < 10; ++i)
    if (CheckBoxes[i]->coche()) pris.push_back(i);
  // The index of the first solution added here. Comparing it with the size afterwards also tells
  // whether any was added.
  const size_t premier = solutions_.size();
  for (size_t i : pris) {
    EtatAffect e;
    if (!recherche_.prendre(i, e)) continue;
    const int P = ctx_.modes.nb_par_match;
    int non = 0;
    // The search fills ordinary places, so the referee of the last one moves to the video place:
    // with three per row, place 3 is exchanged with 4, which leaves two referees and the video.
    // With four per row the fourth place is the video place already.
    if (ctx_.modes.avec_video && (P == 2 || P == 3)) permuter_roles(e, std::to_string(P), "4", non);
    if (P > 1) {
      Alea a(static_cast<uint64_t>(horloge().millisecondes()));
      equilibrer_roles(ctx_, e, a);
    }
    solutions_.push_back(std::move(e));
  }
  // No state could be taken, so the search panel stays open.
  if (solutions_.size() == premier) return;
  indice_solution_ = premier;
  if (pris.size() == 1) {
    EtatAffect e = solutions_[premier];
    e.numero = ++numero_;
    courant_ = std::move(e);
    sortir_execution(false);
  } else {
    courant_ = solutions_[premier];
    sortir_execution(true);
  }
}

// Leaves the search panel for editing or for browsing. The timer stops first so that no tick comes
// while the search is being ended, and auto_ is cleared before the layout, which would otherwise
// keep the editing buttons hidden.
void TAffectationArbi::sortir_execution(bool parcourir) {
  TimerArbitres.arreter();
  recherche_.attendre();
  auto_ = false;
  disposer_fenetre(true, parcourir);
  remplir_grille_matches();
  remplir_grille_arbitres();
  if (parcourir)
    afficher_solution();
  else
    evaluer_et_afficher();
}

// Puts the solution at indice_solution_ into courant_ and shows it as "2/5". This overwrites the
// edited state, which is why browsing begins with a state saved on the undo stack. The index is
// tested here, so callers may leave it past the end and browsing then closes.
void TAffectationArbi::afficher_solution() {
  const size_t n = solutions_.size();
  if (indice_solution_ >= n) {
    disposer_fenetre(true, false);
    return;
  }
  courant_ = solutions_[indice_solution_];
  LabelIndiceSol.fixer_legende(std::to_string(indice_solution_ + 1) + "/" + std::to_string(n));
  btn_prem.fixer_actif(indice_solution_ > 0);
  btn_prev.fixer_actif(indice_solution_ > 0);
  btn_suiv.fixer_actif(indice_solution_ + 1 < n);
  btn_der.fixer_actif(indice_solution_ + 1 < n);
  remplir_grille_matches();
  remplir_grille_arbitres();
  evaluer_et_afficher();
}

// Leaves one level at a time: a running search is asked to stop, an idle search panel or the
// browsing is closed, and each of these refuses the closing. Only from editing does the window
// close.
bool TAffectationArbi::fermeture_demandee() {
  // The search cannot end at once. The flag tells tic_recherche to leave the panel when the run
  // has stopped, and the user then closes the window with a second request.
  if (recherche_.en_cours()) {
    recherche_.demander_pause();
    fermer_apres_arret_ = true;
    return false;
  }
  if (auto_) {
    BtnCancelAffecte.cliquer();
    return false;
  }
  if (parcours_) {
    btnAnnulerParcourir.cliquer();
    return false;
  }
  // When referees were assigned at opening and the assignment has changed, the user chooses
  // between the new one and the former one. Cancelling keeps the window open. Keeping the former
  // one simply means not writing, since nothing has been written yet.
  if (total_ouverture_ > 0 && !(courant_.entrees == initial_.entrees)) {
    const auto c =
        choix_parmi(texte_maj("affectation_arbi"),
                    {texte_maj("PrendreCetteAffect"), texte_maj("PrendreAffectAvant")}, 0);
    if (!c) return false;
    ecrire_ = *c == 0;
    return true;
  }
  // With no assignment at opening, or none changed, there is nothing to choose between, and the
  // current state is written.
  ecrire_ = true;
  return true;
}

// Writes the assignment if the closing request allowed it, then empties what this opening used. An
// error during writing is logged and does not stop the closing.
void TAffectationArbi::fermer_et_ecrire() {
  try {
    if (ecrire_) affecter_arbitres_aux_matches(ctx_, courant_, true, true);
  } catch (const std::exception& ex) {
    dvpt(std::string("ERROR while closing referee allocation: ") + ex.what());
  }
  ecrire_ = false;
  // The grid cells point to referees in ctx_, which the next opening replaces, so both grids go
  // back to their header line.
  StringGridMatches.fixer_nb_lignes(1);
  StringGridArbi.fixer_nb_lignes(1);
  undo_.clear();
  redo_.clear();
  solutions_.clear();
}

// One window for the whole run, created at first use. That is why preparer_ouverture has to reset
// its members at each opening, and why the bars keep their positions from one opening to the next.
TAffectationArbi& fiche_affectation_arbitres() {
  static TAffectationArbi f;
  return f;
}

// Registers the window with the assignment seam, so that code which asks for an assignment does
// not depend on this window's class. The window itself is created only when the function is first
// called.
void installer_fenetre_affectation_arbitres() {
  installer_fenetre_affectation([](bool poules, int tour, Alo* tableau) {
    fiche_affectation_arbitres().affecter_arbitres(poules, tour, tableau);
  });
}

}  // namespace valdore
