/*
 * Runs the window in which a pool's results, or its piste, start time and referees, are entered.
 * ouvrir prepares the window, and BtnOkSaisPouleClick either loads the typed pool through
 * charger_poule or stores the loaded one through enregistrer_la_poule. Keys in the grid go through
 * StringGrid1KeyPress to poser_resultat, which changes the pool's cells in place and keeps the two
 * cells of a bout consistent. poule_ is the loaded pool, null when there is none. Grid columns and
 * rows count from 1 because of the headers, while cells (r, k) count from 0.
 */
#include "pools/windows/pool_entry_grid.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "pools/formula.h"
#include "pools/phase_summary.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/windows/referee_lists.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "ui/help_window.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

// The symbols for abandonment, exclusion and forfeit. They apply to a fencer's whole row, not to
// one bout.
bool est_statut(Alo* s) { return s == sym("a") || s == sym("z") || s == sym("f"); }

// Time in days as a decimal: 86400000 milliseconds make one day, so half a day adds 0.5.
double maintenant_jours() {
  return static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
}

// Number of decimal digits, with 1 for 0: 5 gives 1 and 15 gives 2. The key handler uses it to
// tell when a typed score is complete.
int chiffres(int n) {
  int c = 1;
  for (n /= 10; n > 0; n /= 10) ++c;
  return c;
}

// The minimum width leaves room for the referee lists, which end at 380 + 170 = 550, and the
// bottom height for the last row of buttons, which ends at 82 + 22 = 104.
constexpr int LARGEUR_MIN = 560, H_HAUT = 70, H_BAS = 110;

}  // namespace

TFsaisiePou::TFsaisiePou() : Fiche("TFsaisiePou") {
  fixer_bordure(Bordure::redimensionnable);
  fixer_centree(true);
  PanelHaut.fixer_alignement(Alignement::haut);
  PanelHaut.fixer_hauteur(H_HAUT);
  PanelBas.fixer_alignement(Alignement::bas);
  PanelBas.fixer_hauteur(H_BAS);
  StringGrid1.fixer_alignement(Alignement::client);
  ajouter(PanelHaut);
  ajouter(PanelBas);
  ajouter(StringGrid1);
  Label1.fixer_position(10, 10);
  Label3.fixer_position(10, 42);
  Label4.fixer_position(150, 42);
  BtnOkSaisPoule.fixer_limites(160, 6, 90, 25);
  BtnFermer.fixer_limites(256, 6, 90, 25);
  btnaide.fixer_limites(352, 6, 70, 25);
  BtnOkSaisPoule.fixer_defaut(true);
  BtnFermer.fixer_annulation(true);
  Button1.fixer_limites(10, 6, 170, 24);
  btnsuiv.fixer_limites(186, 6, 90, 24);
  btnsymetrique.fixer_limites(282, 6, 90, 24);
  BtnAbandonEtc.fixer_limites(10, 34, 362, 24);
  Label2.fixer_position(10, 62);
  CheckVideo.fixer_limites(120, 62, 100, 17);
  // The two referee lists share one place; the video box decides which of them is seen and which
  // one the three referee buttons act on.
  ListBoxArbi.fixer_limites(380, 6, 170, 76);
  ListBoxVideo.fixer_limites(380, 6, 170, 76);
  ListBoxVideo.fixer_visible(false);
  BtnAjouter.fixer_limites(10, 82, 80, 22);
  BtnSupprimer.fixer_limites(96, 82, 80, 22);
  BtnSaisir.fixer_limites(182, 82, 80, 22);
  for (Controle* c : std::initializer_list<Controle*>{&Label1, &Label3, &Label4, &BtnOkSaisPoule,
                                                      &BtnFermer, &btnaide})
    PanelHaut.ajouter(*c);
  for (Controle* c : std::initializer_list<Controle*>{
           &Button1, &btnsuiv, &btnsymetrique, &BtnAbandonEtc, &Label2, &CheckVideo, &ListBoxArbi,
           &ListBoxVideo, &BtnAjouter, &BtnSupprimer, &BtnSaisir})
    PanelBas.ajouter(*c);
  EditNoPoule = creer_edit_entier(this);
  EditPiste = creer_edit_alphanum(this);
  EditHeure = creer_edit_chaine(this);
  EditPiste->fixer_taille(60, 20);
  EditHeure->fixer_taille(45, 20);
  EditNoPoule->fixer_taille(30, 20);
  for (Controle* c :
       std::initializer_list<Controle*>{EditNoPoule.get(), EditPiste.get(), EditHeure.get()})
    PanelHaut.ajouter(*c);
  EditNoPoule->sur_touche_entree = [this] {
    BtnOkSaisPouleClick();
    return true;
  };
  StringGrid1.fixer_lignes_fixes(1);
  StringGrid1.fixer_colonnes_fixes(1);
  StringGrid1.sur_selection = [this](int col, int ligne) { return selection_changee(col, ligne); };
  // Enter works as the OK button, so in the grid it stores the pool; other characters are treated
  // as result keys.
  StringGrid1.sur_touche = [this](char k) {
    if (k == '\r')
      BtnOkSaisPouleClick();
    else
      StringGrid1KeyPress(k);
  };
  StringGrid1.sur_touche_bas = [this](int code) {
    if (code == touches_grille::suppr) touche_suppr();
  };
  BtnOkSaisPoule.sur_clic = [this] { BtnOkSaisPouleClick(); };
  // Closing stores the pool when the caller chose it. In the free form the loaded pool is released
  // without being stored, as storing there goes through OK.
  BtnFermer.sur_clic = [this] {
    if (preset_ && poule_) enregistrer_la_poule(true);
    fermer();
  };
  btnaide.sur_clic = [] { aide("##aide_saisie_poule"); };
  // The buttons send the same characters as the keyboard, so both ways share one set of rules. The
  // abandonment letter is read at the click because ouvrir reloads the letters.
  Button1.sur_clic = [this] { StringGrid1KeyPress('W'); };
  btnsuiv.sur_clic = [this] { match_sans_resultat_suivant(); };
  btnsymetrique.sur_clic = [this] { symetrique(); };
  BtnAbandonEtc.sur_clic = [this] { StringGrid1KeyPress(lettres_.abandon); };
  CheckVideo.sur_clic = [this] {
    ListBoxVideo.fixer_visible(CheckVideo.coche());
    ListBoxArbi.fixer_visible(!CheckVideo.coche());
  };
  BtnAjouter.sur_clic = [this] { ajouter_arbitre(); };
  BtnSaisir.sur_clic = [this] { saisir_arbitre(); };
  BtnSupprimer.sur_clic = [this] { supprimer_arbitre(); };
  // ouvrir releases the pool again after the modal loop; the second call finds poule_ null and
  // does nothing.
  sur_fermeture = [this] {
    liberer_poule();
    services_poules().poules_maj_affiche_poules();
  };
  fixer_taille(LARGEUR_MIN, H_HAUT + H_BAS + 100);
}

TFsaisiePou::~TFsaisiePou() {
  // The handler is dropped first so that no close event can run it while the form is being
  // destroyed; the hold on the pool is then given back directly.
  sur_fermeture = nullptr;
  if (tenue_ && poule_) dereferencer(poule_);
}

TFsaisiePou& fiche_saisie_poule() {
  static TFsaisiePou f;
  return f;
}

// Number of touches that wins a bout, 5 when the formula gives none. It caps typed scores and
// tells v from w.
int TFsaisiePou::touches() const {
  const int n = get_prop_entier(formule_courante(), sym("nombre_touches_poules"));
  return n > 0 ? n : 5;
}

// The cell of fencer r against fencer k, both from 0; the same bout seen by the opponent is
// cellule(k, r). A cell is a list of a symbol, a score and sometimes a third element.
Alo* TFsaisiePou::cellule(int r, int k) const { return cellule_poule(poule_, r, k); }

// ---- opening ----

void TFsaisiePou::ouvrir(bool resultats, int tour, int poule) {
  // resultats chooses between the result grid and the entry of pistes and referees. A tour of 0
  // means the current round, and a poule of 0 leaves the number to the user.
  if (!en_phase_poules()) return;
  try {
    fiche_aide().cacher();
    lettres_ = lettres_grille();
    resultats_ = resultats;
    tour_ = tour > 0 ? tour : tour_courant();
    objet_tour_ = tour_de_poules_no(tour_);
    nb_poules_ = nb_poules_tour(tour_);
    // Kept for the life of the window: with a preset pool, storing closes the window instead of
    // asking for the next number.
    preset_ = poule;
    fixer_legende(titre_fenetre(texte_maj(resultats ? "sais_poules" : "sais_piste_arbi"), false));
    Label1.fixer_legende(texte_maj("poule_no"));
    EditNoPoule->fixer_position(Label1.droite() + 6, 8);
    Label3.fixer_legende(texte_maj("piste"));
    EditPiste->fixer_position(Label3.droite() + 6, 40);
    Label4.fixer_position(EditPiste->droite() + 16, 42);
    Label4.fixer_legende(texte_maj("heure"));
    EditHeure->fixer_position(Label4.droite() + 6, 40);
    EditPiste->fixer_actif(!mode_auxiliaire());
    EditHeure->fixer_actif(!mode_auxiliaire());
    Label2.fixer_legende(majuscule_initiale(texte_pluriel("arbitre")));
    CheckVideo.fixer_legende(texte_maj("video"));
    CheckVideo.fixer_coche(false);
    CheckVideo.fixer_visible(false);
    std::string lettres = " -_'\".,;:!*";
    Button1.fixer_legende(ajouter_raccourci("w " + texte_maj("vic_score_precise"), lettres));
    btnsuiv.fixer_legende(texte_menu("suivant", lettres));
    btnsymetrique.fixer_legende(texte_menu("symetrique", lettres));
    BtnAjouter.fixer_legende(texte_menu("ajouter", lettres));
    BtnSupprimer.fixer_legende(texte_menu("supprimer", lettres));
    BtnSaisir.fixer_legende(texte_menu("saisir", lettres));
    BtnSaisir.fixer_actif(!mode_auxiliaire());
    BtnAbandonEtc.fixer_legende(ajouter_raccourci(
        texte_maj("abandon") + ", " + texte_maj("exclusion") + ", " + texte_maj("forfait"),
        lettres));
    btnaide.fixer_legende(texte_menu("aide", lettres));
    BtnFermer.fixer_legende(texte_menu("fermer", lettres));
    BtnOkSaisPoule.fixer_legende(texte_maj("charger"));
    BtnOkSaisPoule.fixer_visible(true);
    StringGrid1.fixer_visible(false);
    PanelBas.fixer_visible(false);
    for (Controle* c :
         std::initializer_list<Controle*>{&Label3, &Label4, EditPiste.get(), EditHeure.get()})
      c->fixer_visible(false);
    EditNoPoule->fixer_lecture_seule(false);
    EditNoPoule->fixer_couleur(couleurs::blanc);
    EditNoPoule->fixer_saisie("");
    EditNoPoule->prendre_focus();
    // A preset pool is loaded before the window is shown. As poule_ is null at this point, the
    // click handler takes its loading branch.
    if (poule > 0) {
      EditNoPoule->fixer_saisie(std::to_string(poule));
      BtnOkSaisPoule.fixer_visible(false);
      BtnOkSaisPouleClick();
      // The load was refused or failed, and the user has already been told where a message
      // applies; no empty window is opened.
      if (!poule_) return;
    }
  } catch (const erreur_gene& e) {
    erreur_console(std::string("Erreur during poule entry init | ") + e.what());
    return;
  }
  montrer_modal();
  liberer_poule();
  services_poules().poules_maj_affiche_poules();
}

// One handler for two steps: without a loaded pool it loads the number typed, with one it stores
// the pool and prepares for the next.
void TFsaisiePou::BtnOkSaisPouleClick() {
  try {
    if (!poule_ || !visible()) {
      // A pool left over while the window is hidden is released in the free form. A preset one
      // stays loaded, and the call ends at the next line.
      if (poule_ && !visible() && !preset_) liberer_poule();
      if (poule_) return;
      const std::string t = EditNoPoule->saisie();
      const int n = entier_de_texte(t, 0);
      if (n <= 0 || n > nb_poules_) {
        information(t + " : " + texte("pas_bon_no_pou"));
        EditNoPoule->prendre_focus();
        return;
      }
      // After a failed load, a preset window has nothing left to do and closes; the free form
      // stays open for another number.
      if (!charger_poule(n)) {
        if (preset_) fermer();
        return;
      }
      return;
    }
    enregistrer_la_poule(true);
    if (preset_) {
      liberer_poule();
      fermer();
      return;
    }
    // When entering pistes and referees the next number is proposed: after pool 4 of 6 the field
    // shows 5, after pool 6 it is empty. In results mode it is left empty.
    const int suivante = numero_ + 1;
    liberer_poule();
    EditNoPoule->fixer_lecture_seule(false);
    EditNoPoule->fixer_couleur(couleurs::blanc);
    EditNoPoule->fixer_saisie(!resultats_ && suivante <= nb_poules_ ? std::to_string(suivante)
                                                                    : std::string());
    BtnOkSaisPoule.fixer_legende(texte_maj("charger"));
    StringGrid1.fixer_visible(false);
    PanelBas.fixer_visible(false);
    for (Controle* c :
         std::initializer_list<Controle*>{&Label3, &Label4, EditPiste.get(), EditHeure.get()})
      c->fixer_visible(false);
    EditNoPoule->prendre_focus();
  } catch (const erreur_gene& e) {
    erreur_console(std::string("Erreur during poule entry | ") + e.what());
  }
}

// The refusals come before poule_, numero_ and n_ are set, so a false return leaves no pool
// loaded. An unlocking accepted by the user is kept even then.
bool TFsaisiePou::charger_poule(int numero) {
  Alo* p = get_poule(tour_, numero, "BtnOkSaisPouleClick");
  if (!p) {
    attention(texte("erreur") + " : " + message("poule_no", IntToEnt(numero)) + " : " +
              texte("vide"));
    return false;
  }
  // A complete pool that is locked is refused on every station; the main computer may
  // unlock it.
  if (get_prop_entier(p, sym("plein")) == 100 && get_prop_entier(p, sym("bloque")) > 0) {
    // Auxiliary and display stations get a message and no choice; elsewhere the user may unlock
    // the pool, and the unlocking is marked as a change.
    if (mode_auxiliaire() || estAuxiliaireOuDiapo()) {
      information(texte_maj("poule_bloquee"));
      return false;
    }
    if (!question(texte_maj("poule_bloquee") + "\r" + texte("debloquer_poule"), false))
      return false;
    put_prop(p, IntToEnt(0), sym("bloque"));
    marquer_modifie(p, "saisie_poule");
  }
  Alo* feuille = get_prop(p, sym("les_tir_feuille"));
  const int n = longueur(feuille);
  // With fewer than two fencers there is no bout, and the first selection below, column 2 of row
  // 1, wouldn't exist.
  if (n < 2) return false;
  poule_ = p;
  numero_ = numero;
  n_ = n;
  // On an auxiliary station the pool is held by a reference count while it is open. tenue_ records
  // this so that the count is given back once, by liberer_poule or the destructor.
  if (mode_auxiliaire()) {
    incr_compte(p);
    tenue_ = true;
  }
  grille_poule(p);
  // Opening a pool that is already complete is logged as a change of its results, whether or not a
  // cell is then changed.
  if (get_prop(p, sym("complete")) == sym_vrai())
    ajouter_log_compe(
        "PouleResuT" + std::to_string(tour_), get_prop_entier(objet_tour_, sym("NoVersionResu")),
        message("modif_resu_poule", IntToEnt(numero)) + ", " + message("tour_no", IntToEnt(tour_)),
        maintenant_jours());
  EditPiste->fixer_saisie(get_prop_texte(p, sym("piste_no")));
  EditHeure->fixer_saisie(get_prop_texte(p, sym("heure")));
  remplir_liste_arbitres(ListBoxArbi, get_prop(p, sym("arbitre")), MarquesArbitres::poule);
  remplir_liste_arbitres(ListBoxVideo, get_prop(p, sym("arbitreVideo")), MarquesArbitres::video);
  StringGrid1.debut_maj();
  // One more column and row than fencers, for the names and numbers in the headers.
  StringGrid1.fixer_nb_colonnes(n + 1);
  StringGrid1.fixer_nb_lignes(n + 1);
  StringGrid1.fixer_largeur_colonne_defaut(32);
  StringGrid1.fixer_largeur_colonne(0, 250);
  StringGrid1.vider();
  std::string titre = message("poule_no", IntToEnt(numero));
  for (char& c : titre) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  StringGrid1.fixer_cellule(0, 0, titre);
  int i = 1;
  for (Alo* c = feuille; consp(c); c = cdr(c), ++i) {
    StringGrid1.fixer_cellule(0, i, std::to_string(i) + "  " + nom_prenom_texte(car(c)));
    StringGrid1.fixer_cellule(i, 0, std::to_string(i));
  }
  StringGrid1.fin_maj();
  afficher_grille();
  // Column 2 of row 1 is the first cell off the diagonal, fencer 1 against fencer 2. The previous
  // position is set to match, so that the next move checks the right pair.
  StringGrid1.selectionner(2, 1);
  col_avant_ = 2;
  ligne_avant_ = 1;
  accumulateur_ = 0;
  nouvelle_ = true;
  const int h = H_HAUT + H_BAS + (n + 1) * (StringGrid1.hauteur_ligne() + 2) + 5;
  // Names take 250, each fencer 34 and the margin 25. Six fencers need 479 and get the minimum of
  // 560; ten need 615. The upper bound is never below the minimum width, as std::clamp requires.
  const int l = 250 + n * 34 + 25;
  // The grid's rows and columns in results mode; the two panels alone for pistes and referees.
  if (resultats_)
    fixer_taille(std::clamp(l, LARGEUR_MIN, std::max(LARGEUR_MIN, taille_ecran().largeur - 30)),
                 std::min(h, std::max(H_HAUT + H_BAS, taille_ecran().hauteur - 60)));
  else
    fixer_taille(LARGEUR_MIN, H_HAUT + H_BAS);
  // The number can't be edited while a pool is loaded, so the field keeps showing the pool that
  // will be stored.
  EditNoPoule->fixer_lecture_seule(true);
  EditNoPoule->fixer_couleur(couleurs::argent);
  for (Controle* c :
       std::initializer_list<Controle*>{&Label3, &Label4, EditPiste.get(), EditHeure.get()})
    c->fixer_visible(true);
  PanelBas.fixer_visible(true);
  StringGrid1.fixer_visible(resultats_);
  for (Controle* c :
       std::initializer_list<Controle*>{&Button1, &btnsuiv, &btnsymetrique, &BtnAbandonEtc}) {
    c->fixer_visible(resultats_);
    c->fixer_actif(resultats_);
  }
  BtnOkSaisPoule.fixer_legende(texte_maj("ok"));
  BtnFermer.fixer_visible(true);
  // The keys go to the grid (results) or to the start time at once, before any click.
  if (resultats_)
    StringGrid1.prendre_focus();
  else
    EditHeure->prendre_focus();
  return true;
}

// poule_ and tenue_ are reset before the reference is given back, so a second or nested call can't
// give it back twice. An error there is noted and not passed on, because this also runs while the
// window closes.
void TFsaisiePou::liberer_poule() {
  if (!poule_) return;
  Alo* p = poule_;
  poule_ = nullptr;
  if (tenue_) {
    tenue_ = false;
    try {
      dereferencer(p);
    } catch (const erreur_gene& e) {
      noter_exception_avalee(std::string("TFsaisiePou, OCC_MOINS: ") + e.what());
    }
  }
}

void TFsaisiePou::afficher_cellule(int r, int k) {
  StringGrid1.fixer_cellule(k + 1, r + 1, texte_cellule(cellule(r, k), lettres_));
}

void TFsaisiePou::afficher_grille() {
  if (!poule_ || !resultats_) return;
  StringGrid1.debut_maj();
  for (int r = 0; r < n_; ++r)
    for (int k = 0; k < n_; ++k) afficher_cellule(r, k);
  StringGrid1.fin_maj();
}

// ---- cells ----

void TFsaisiePou::fixer(Alo* c, Alo* symbole, Alo* score) {
  // Changes the symbol and score of the existing cell; a third element, if there is one, is left
  // as it was.
  set_nieme_so(c, 0, symbole);
  Alo* l = c;
  mettre_nieme(l, 1, score);
}

// Empties the elements in place and keeps the cell's length. The user is told only if a symbol was
// really lost and the caller gave a text, so silent clean-ups pass null.
void TFsaisiePou::effacer(Alo* c, const char* cle_texte) {
  const bool avait = car(c) != nullptr;
  set_nieme_so(c, 0, nullptr);
  if (consp(cdr(c))) set_nieme_so(c, 1, nullptr);
  if (longueur(c) > 2) set_nieme_so(c, 2, nullptr);
  if (avait && cle_texte) information(texte(cle_texte) + "\r" + texte("efface_sym"));
}

// One status in the row is enough to tell, since retirer writes the status to the row's other
// cells as well.
bool TFsaisiePou::est_retire(int r) const {
  for (int k = 0; k < n_; ++k)
    if (k != r && est_statut(car(cellule(r, k)))) return true;
  return false;
}

// The withdrawn fencer's row takes the status, and the opponents' cells against that fencer become
// xx, losing any result they held. An opponent who has also withdrawn keeps their own status.
void TFsaisiePou::retirer(int r, Alo* symbole) {
  for (int k = 0; k < n_; ++k) {
    if (k == r) continue;
    fixer(cellule(r, k), symbole, nullptr);
    afficher_cellule(r, k);
    if (!est_retire(k)) {
      Alo* c = cellule(k, r);
      effacer(c, nullptr);
      fixer(c, sym("xx"), nullptr);
      afficher_cellule(k, r);
    }
  }
}

// Clears the statuses of the row and the xx marks it caused, then puts xx back against opponents
// who are still withdrawn. If fencers 1 and 3 had withdrawn and 1 comes back, fencer 2's cell
// against 1 is emptied, while 1's cell against 3 becomes xx. The display follows last, once both
// passes are done.
void TFsaisiePou::annuler_retrait(int r) {
  for (int k = 0; k < n_; ++k) {
    if (k == r) continue;
    Alo* c = cellule(r, k);
    if (est_statut(car(c)) || car(c) == sym("xx")) effacer(c, nullptr);
    Alo* o = cellule(k, r);
    if (car(o) == sym("xx")) effacer(o, nullptr);
  }
  for (int k = 0; k < n_; ++k)
    if (k != r && est_retire(k)) fixer(cellule(r, k), sym("xx"), nullptr);
  for (int k = 0; k < n_; ++k)
    if (k != r) {
      afficher_cellule(r, k);
      afficher_cellule(k, r);
    }
}

// Writes a result to the selected cell and adjusts the opponent's cell so that the two agree. Null
// for both arguments erases. The diagonal and positions outside the pool are ignored.
void TFsaisiePou::poser_resultat(Alo* symbole, Alo* score) {
  const int r = StringGrid1.ligne() - 1, k = StringGrid1.colonne() - 1;
  if (!poule_ || r == k || r < 0 || k < 0 || r >= n_ || k >= n_) return;
  Alo* c = cellule(r, k);
  Alo* s = cellule(k, r);
  if (est_statut(symbole)) {
    retirer(r, symbole);
    // The selection goes to the end of the row, as the row is now complete; a case_suivante after
    // this continues on the next row.
    StringGrid1.selectionner(n_, StringGrid1.ligne());
    col_avant_ = StringGrid1.colonne();
    return;
  }
  // The opponent has withdrawn, so this bout takes no result; a status for the row's own fencer
  // was already handled above.
  if (car(c) == sym("xx")) return;
  // Typing or erasing a result in a withdrawn fencer's row cancels the withdrawal for the whole
  // row, not just for this cell.
  if (est_statut(car(c))) annuler_retrait(r);
  const int n = touches();
  // A victory fits a defeat already entered opposite. A bare score c below the winner's becomes a
  // defeat: v 5 facing c 3 gives d 3. Anything else opposite is erased, with a message if it held
  // a symbol.
  if (symbole == sym("v") || symbole == sym("w")) {
    fixer(c, symbole, score);
    if (car(s) == sym("d")) {
    } else if (car(s) == sym("c") && EntToInt(nieme(s, 1)) < EntToInt(score)) {
      fixer(s, sym("d"), nieme(s, 1));
    } else {
      effacer(s, "sym_pas_defaite");
    }
  } else if (symbole == sym("d")) {
    fixer(c, symbole, score);
    if (car(s) == sym("v") || car(s) == sym("w")) {
    } else if (car(s) == sym("c") && EntToInt(score) < EntToInt(nieme(s, 1))) {
      fixer(s, EntToInt(nieme(s, 1)) == n ? sym("v") : sym("w"), nieme(s, 1));
    } else {
      effacer(s, "sym_pas_vic");
    }
  } else {
    fixer(c, symbole, score);
    if (longueur(c) > 2) set_nieme_so(c, 2, nullptr);
    // With this cell no longer a victory, the opponent's defeat loses its ground but its score is
    // kept as a bare c: erasing v 5 facing d 3 leaves c 3.
    if (car(s) == sym("d")) {
      fixer(s, sym("c"), nieme(s, 1));
      if (longueur(s) > 2) set_nieme_so(s, 2, nullptr);
    }
  }
  afficher_cellule(r, k);
  afficher_cellule(k, r);
}

// ---- keys ----

void TFsaisiePou::StringGrid1KeyPress(char touche) {
  try {
    if (!poule_ || !resultats_) return;
    const int r = StringGrid1.ligne() - 1, k = StringGrid1.colonne() - 1;
    if (r == k) return;
    // Backspace erases and stays on the cell, while space erases and moves on. Both are handled
    // before the key is translated by touche_saisie.
    if (touche == 8) {
      poser_resultat(nullptr, nullptr);
      nouvelle_ = false;
      return;
    }
    if (touche == ' ') {
      poser_resultat(nullptr, nullptr);
      case_suivante();
      return;
    }
    const char u = touche_saisie(touche);
    const int n = touches();
    // A victory has the full score, so the entry is complete and the selection moves on. Defeat
    // and W start at 0 and stay on the cell, waiting for the digits of the score.
    if (u == lettres_.victoire) {
      poser_resultat(sym("v"), IntToEnt(n));
      case_suivante();
    } else if (u == lettres_.abandon) {
      saisir_retrait(sym("a"));
    } else if (u == lettres_.exclusion) {
      saisir_retrait(sym("z"));
    } else if (u == lettres_.forfait) {
      saisir_retrait(sym("f"));
    } else if (u == lettres_.defaite) {
      poser_resultat(sym("d"), IntToEnt(0));
      nouvelle_ = false;
    } else if (u == 'W') {
      poser_resultat(sym("w"), IntToEnt(0));
      nouvelle_ = false;
    } else if (u >= '0' && u <= '9') {
      // Digits add up and are capped at the winning score: with 15 touches, 1 then 2 gives 12, and
      // 1 then 9 gives 15.
      accumulateur_ = std::min(accumulateur_ * 10 + (u - '0'), n);
      Alo* c = cellule(r, k);
      Alo* s = car(c);
      // A first digit, or one typed over a bare score, a full victory or a status, enters a
      // defeat. Otherwise the symbol stays, so W followed by 4 gives w 4.
      if (nouvelle_ || s == sym("c") || s == sym("v") || est_statut(s))
        poser_resultat(sym("d"), IntToEnt(accumulateur_));
      else
        poser_resultat(s, IntToEnt(accumulateur_));
      // The selection moves on once the score has as many digits as the maximum: at once with 5
      // touches, after 12 but not after 1 with 15.
      if (chiffres(accumulateur_) >= chiffres(n))
        case_suivante();
      else
        nouvelle_ = false;
    }
  } catch (const erreur_gene& e) {
    erreur_console(std::string("Erreur during poule entry | ") + e.what());
  }
}

void TFsaisiePou::touche_suppr() {
  if (!poule_ || !resultats_ || StringGrid1.ligne() == StringGrid1.colonne()) return;
  poser_resultat(nullptr, nullptr);
  nouvelle_ = false;
}

// The key only proposes a status; the dialog's answer decides, and closing it without one leaves
// the grid unchanged. Whether the fencer had a pool in the previous round is looked up first and
// passed to the dialog.
void TFsaisiePou::saisir_retrait(Alo* propose) {
  const int r = StringGrid1.ligne() - 1;
  Alo* entite = nieme(get_prop(poule_, sym("les_tir_feuille")), r);
  Alo* statut = nullptr;
  const bool forfait = !services_poules().poule_du_tireur(entite, tour_ - 1, statut);
  Alo* choisi = dialogue_statut(true, propose, entite, forfait, true, false);
  if (!choisi || !est_statut(choisi)) return;
  poser_resultat(choisi, nullptr);
  case_suivante();
}

// ---- moving ----

void TFsaisiePou::verifier_paire(int col, int ligne) {
  const int r = ligne - 1, k = col - 1;
  if (!poule_ || r == k || r < 0 || k < 0 || r >= n_ || k >= n_) return;
  Alo* c = cellule(r, k);
  Alo* s = cellule(k, r);
  Alo* vic = nullptr;
  Alo* def = nullptr;
  if (car(c) == sym("w") && car(s) == sym("d")) vic = c, def = s;
  if (car(s) == sym("w") && car(c) == sym("d")) vic = s, def = c;
  if (!vic || EntToInt(nieme(vic, 1)) >= EntToInt(nieme(def, 1))) return;
  effacer(s, "vic_inf_defaite");
  afficher_cellule(k, r);
}

// Checks the pair being left, then starts a fresh entry on the new cell. Without the reset, digits
// typed here would extend the previous cell's score.
bool TFsaisiePou::selection_changee(int col, int ligne) {
  verifier_paire(col_avant_, ligne_avant_);
  col_avant_ = col;
  ligne_avant_ = ligne;
  accumulateur_ = 0;
  nouvelle_ = true;
  return true;
}

// Moves row by row and skips the diagonal: with 4 fencers, column 4 of row 1 leads to column 1 of
// row 2, then to column 3. After the last bout cell only the diagonal is left, so the selection
// stays where it was.
void TFsaisiePou::case_suivante() {
  int col = StringGrid1.colonne(), ligne = StringGrid1.ligne();
  const int c0 = col, l0 = ligne;
  do {
    if (col < n_) {
      ++col;
    } else if (ligne < n_) {
      col = 1;
      ++ligne;
    } else {
      col = c0;
      ligne = l0;
      break;
    }
  } while (col == ligne);
  if (col == c0 && ligne == l0) return;
  selection_changee(col, ligne);
  StringGrid1.selectionner(col, ligne);
}

void TFsaisiePou::match_sans_resultat_suivant() {
  if (!poule_) return;
  // Cells are numbered along the rows from 0: with 6 fencers, row 2 column 3 is 1 * 6 + 2 = 8. The
  // search starts at the selected cell itself and wraps round the end, so each cell is looked at
  // once; if nothing is found the selection stays.
  const int depart = (StringGrid1.ligne() - 1) * n_ + (StringGrid1.colonne() - 1);
  for (int i = 0; i < n_ * n_; ++i) {
    const int p = (depart + i) % (n_ * n_);
    const int r = p / n_, k = p % n_;
    if (r == k) continue;
    // Skips cells that hold a symbol and bouts whose opponent has withdrawn, as those need no
    // result.
    if (car(cellule(r, k)) || est_statut(car(cellule(k, r)))) continue;
    selection_changee(k + 1, r + 1);
    StringGrid1.selectionner(k + 1, r + 1);
    return;
  }
}

void TFsaisiePou::symetrique() {
  // Column and row are swapped on purpose, which gives the same bout from the opponent's side.
  const int col = StringGrid1.ligne(), ligne = StringGrid1.colonne();
  selection_changee(col, ligne);
  StringGrid1.selectionner(col, ligne);
}

// ---- storing ----

void TFsaisiePou::enregistrer_la_poule(bool avis) {
  if (!poule_) {
    console("enregistrer_la_poule, poule vide");
    return;
  }
  // The selected cell hasn't been left yet, so its pair is checked here before anything is stored.
  verifier_paire(StringGrid1.colonne(), StringGrid1.ligne());
  Alo* p = poule_;
  if (!est_individuelle()) nettoyer_rencontres_vides(p);
  const std::string piste = trim_espaces(EditPiste->saisie());
  // A blank field is stored as null rather than as an empty text.
  put_prop(p, piste.empty() ? nullptr : static_cast<Alo*>(StrToChaine(piste)), sym("piste_no"));
  const std::string heure = trim_espaces(EditHeure->saisie());
  put_prop(p, heure.empty() ? nullptr : static_cast<Alo*>(StrToChaine(heure)), sym("heure"));
  put_prop(p, liste_objets_listbox(ListBoxArbi), sym("arbitre"));
  put_prop(p, liste_objets_listbox(ListBoxVideo), sym("arbitreVideo"));
  marquer_modifie(p, "saisie_poule");
  // The round is flagged and dated along with the pool, so the change can be seen without going
  // through its pools.
  if (objet_tour_) {
    put_prop(objet_tour_, sym_vrai(), sym("ModifWeb"));
    put_prop(objet_tour_, nouveau_decimal(maintenant_jours()), sym("DateModif"));
  }
  if (!estAuxiliaireOuDiapo() || ouvert_internet()) {
    // The network match objects of the whole pool follow its grid.
    services_tableaux().maj_poule_entiere_TO_match_gen(
        tour_, numero_, p, static_cast<int>(services_reseau().date_OED_de(p)));
    if (resultats_) envoyer_matchs_live_poule(p, numero_);
  }
  // A station that is neither auxiliary nor display updates the pool's completeness. The notice
  // comes only when the caller asks for it, in results mode, from 80 percent filled; a pool with
  // few results raises none.
  if (!estAuxiliaireOuDiapo()) {
    const bool complete = maj_complete_poule(p, objet_tour_, numero_);
    if (avis && resultats_ && !complete && get_prop_entier(p, sym("plein")) >= 80)
      information(texte("poule_incomplete"));
  } else if (!ouvert_internet()) {
    ecrire_matchs_xml(p, true, numero_, 0, 0);
  }
  // The pools board draws this pool again (percentage, colour, state) with the gauges.
  if (port_fenetre_poules().noter_poule_a_redessiner)
    port_fenetre_poules().noter_poule_a_redessiner(numero_);
  services_poules().poules_maj_affiche_poules();
}

// ---- referees ----

void TFsaisiePou::ajouter_arbitre() {
  // The video box picks both the list and the kind of marks, and the two must go together; the
  // same holds for the two methods below.
  const bool video = CheckVideo.coche();
  ajouter_arbitre_liste(video ? ListBoxVideo : ListBoxArbi,
                        video ? MarquesArbitres::video : MarquesArbitres::poule,
                        "poule " + std::to_string(numero_));
}

void TFsaisiePou::saisir_arbitre() {
  const bool video = CheckVideo.coche();
  saisir_arbitre_liste(video ? ListBoxVideo : ListBoxArbi,
                       video ? MarquesArbitres::video : MarquesArbitres::poule,
                       "poule " + std::to_string(numero_));
}

void TFsaisiePou::supprimer_arbitre() {
  const bool video = CheckVideo.coche();
  supprimer_arbitre_liste(video ? ListBoxVideo : ListBoxArbi,
                          video ? MarquesArbitres::video : MarquesArbitres::poule,
                          "poule " + std::to_string(numero_));
}

void installer_fenetre_saisie_poule() {
  // The form is fetched inside the lambda, so the window is built on the first opening, not at
  // start-up.
  installer_ouverture_saisie_poule([](bool resultats, int tour, int poule) {
    fiche_saisie_poule().ouvrir(resultats, tour, poule);
  });
}

}  // namespace valdore
