/*
 * Edits the pistes and times given to the pools or to one table, working directly on the
 * PistesHeures that the caller passes to ouvrir. The window opens in reading mode; BtnModifier
 * switches to editing, where the parameters are read into ph, the lines are computed from them and
 * the list is redrawn from ph. OK becomes available only after a fill, a clearing or a grid edit,
 * and it alone calls ecrire_pistes_heures. ph is set only while ouvrir runs, so the handlers
 * depend on it, and the button that closes the window leaves in suivant_ the table that ouvrir
 * returns.
 */
#include "referees_pistes/windows/time_piste_window.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "pools/formula.h"

#include <initializer_list>

namespace valdore {

namespace {
// Reads the leading digits and stops at the first other character: "12x" gives 12, while "" and
// "-3" give 0. The size test comes before the multiplication, so the result never passes 999999
// and cannot overflow an int: "1234567" gives 123456.
int entier_de(const std::string& t) {
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    if (n > 99999) break;
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace

TFichePistesHeures::TFichePistesHeures() : Fiche("TFichePistesHeures") {
  fixer_taille(720, 560);
  NomTab1.fixer_position(10, 8);
  BtnTabPred.fixer_limites(300, 4, 30, 24);
  BtnTabSuiv.fixer_limites(334, 4, 30, 24);
  BtnSuitePred.fixer_limites(370, 4, 30, 24);
  BtnSuiteSuiv.fixer_limites(404, 4, 30, 24);
  BtnTabPred.fixer_legende("<");
  BtnTabSuiv.fixer_legende(">");
  BtnSuitePred.fixer_legende("<<");
  BtnSuiteSuiv.fixer_legende(">>");
  ComboMethode.fixer_limites(10, 36, 260, 23);
  LabelPistes.fixer_position(10, 70);
  EditPistes.fixer_limites(130, 66, 260, 23);
  BtnToutes.fixer_limites(396, 66, 60, 23);
  LabelHeure1.fixer_position(10, 100);
  EditHeure1.fixer_limites(130, 96, 80, 23);
  LabelIntervalle.fixer_position(220, 100);
  EditIntervalle.fixer_limites(320, 96, 70, 23);
  LabelHeure.fixer_position(10, 130);
  EditNombre.fixer_limites(130, 126, 60, 23);
  LabelHeures.fixer_position(10, 160);
  EditHeures.fixer_limites(130, 156, 260, 23);
  RadioGroupCycle.fixer_limites(470, 36, 230, 64);
  RadioGroupJour.fixer_limites(470, 104, 230, 44);
  CheckSauter.fixer_limites(470, 152, 230, 20);
  CheckMaxPistes.fixer_limites(470, 174, 230, 20);
  BtnAppliquer.fixer_limites(10, 196, 170, 25);
  BtnClear.fixer_limites(190, 196, 90, 25);
  BtnModifier.fixer_limites(290, 196, 90, 25);
  BtnPistesHeuresOK.fixer_limites(390, 196, 80, 25);
  BtnAnnuler.fixer_limites(476, 196, 80, 25);
  BtnFermer.fixer_limites(562, 196, 80, 25);
  // This order is shared: ouvrir fills the fields by position from prerenseigner_pistes_couleurs,
  // and ajouter_motif hands their texts to motif_couleurs in the same sequence.
  couleurs_ = {&EditBlue, &EditYellow, &EditGreen, &EditRed, &EditP5, &EditP6, &EditP7, &EditP8};
  int x = 10;
  for (ZoneSaisie* z : couleurs_) {
    z->fixer_limites(x, 228, 52, 23);
    ajouter(*z);
    x += 56;
  }
  // Eight fields at a step of 56 bring x from 10 to 458, so the two buttons start at 462 and 586
  // and the second ends at 706, inside the width of 720.
  SpeedBtnAppliquerB55B.fixer_limites(x + 4, 228, 120, 23);
  SpeedBtnAppliquerB55BB55B.fixer_limites(x + 128, 228, 120, 23);
  BtnSimuler.fixer_limites(648, 196, 64, 25);
  // The grid covers the area of the parameter fields; ComboMethodeChange shows one or the other.
  StringGridHP.fixer_limites(10, 66, 440, 150);
  StringGridHP.fixer_nb_colonnes(3);
  StringGridHP.fixer_colonnes_fixes(1);
  StringGridHP.fixer_lignes_fixes(1);
  StringGridHP.fixer_edition(true);
  ajouter(StringGridHP);
  // Only the row is passed on, because the handler reads both cells of that row again. It has its
  // own try block since garde wraps only functions without arguments.
  StringGridHP.sur_edition = [this](int, int ligne, const std::string&) {
    try {
      StringGridHPEdition(ligne);
    } catch (const std::exception& e) {
      noter_exception_avalee(std::string("TFichePistesHeures.StringGridHPKeyUp: ") + e.what());
    }
  };
  for (Controle* c : std::initializer_list<Controle*>{&SpeedBtnAppliquerB55B,
                                                      &SpeedBtnAppliquerB55BB55B, &BtnSimuler})
    ajouter(*c);
  LabelHeuresMinMax.fixer_position(10, 258);
  LabelErreurHeure.fixer_position(360, 258);
  ListBoxHP.fixer_limites(10, 278, 440, 270);
  ListBoxHP.fixer_chasse_fixe(true);
  MemoEreur.fixer_limites(460, 278, 240, 270);
  for (Controle* c : std::initializer_list<Controle*>{
           &NomTab1,           &BtnTabPred,      &BtnTabSuiv,     &BtnSuitePred,
           &BtnSuiteSuiv,      &ComboMethode,    &LabelPistes,    &EditPistes,
           &BtnToutes,         &LabelHeure1,     &EditHeure1,     &LabelIntervalle,
           &EditIntervalle,    &LabelHeure,      &EditNombre,     &LabelHeures,
           &EditHeures,        &RadioGroupCycle, &RadioGroupJour, &CheckSauter,
           &CheckMaxPistes,    &BtnAppliquer,    &BtnClear,       &BtnModifier,
           &BtnPistesHeuresOK, &BtnAnnuler,      &BtnFermer,      &LabelHeuresMinMax,
           &LabelErreurHeure,  &ListBoxHP,       &MemoEreur})
    ajouter(*c);
  // Wraps a handler so that a standard exception is noted under the handler's name and does not
  // leave the click. The steps after the throwing one are skipped, so the order inside each
  // handler matters. nom is kept as a bare pointer and must be a string literal.
  auto garde = [](const char* nom, std::function<void()> f) {
    return [nom, f] {
      try {
        f();
      } catch (const std::exception& e) {
        noter_exception_avalee(std::string("TFichePistesHeures.") + nom + ": " + e.what());
      }
    };
  };
  BtnModifier.sur_clic = garde("BtnModifierClick", [this] { BtnModifierClick(); });
  BtnAppliquer.sur_clic = garde("BtnAppliquerClick", [this] { BtnAppliquerClick(); });
  BtnClear.sur_clic = garde("BtnClearClick", [this] { BtnClearClick(); });
  BtnPistesHeuresOK.sur_clic =
      garde("BtnPistesHeuresOKClick", [this] { BtnPistesHeuresOKClick(); });
  BtnAnnuler.sur_clic = garde("BtnAnnulerClick", [this] { BtnAnnulerClick(); });
  BtnFermer.sur_clic = garde("BtnFermerClick", [this] { BtnFermerClick(); });
  BtnTabPred.sur_clic = garde("BtnTabPredClick", [this] { naviguer(-1, false); });
  BtnTabSuiv.sur_clic = garde("BtnTabSuivClick", [this] { naviguer(1, false); });
  BtnSuitePred.sur_clic = garde("BtnSuitePredClick", [this] { naviguer(-1, true); });
  BtnSuiteSuiv.sur_clic = garde("BtnSuiteSuivClick", [this] { naviguer(1, true); });
  BtnToutes.sur_clic = garde("BtnToutes", [this] {
    EditPistes.fixer_saisie(get_prop_texte(competition_courante(), StrToSym("noms_pistes")));
  });
  SpeedBtnAppliquerB55B.sur_clic =
      garde("SpeedBtnAppliquerB55BClick", [this] { ajouter_motif(false); });
  SpeedBtnAppliquerB55BB55B.sur_clic =
      garde("SpeedBtnAppliquerB55BB55BClick", [this] { ajouter_motif(true); });
  BtnSimuler.sur_clic = garde("BtnSimulerClick", [this] { BtnSimulerClick(); });
  ComboMethode.sur_changement = garde("ComboMethodeChange", [this] { ComboMethodeChange(); });
  // The pistes typed go into ph at once, because the proposed number of times is computed from ph
  // and not from the field. Each such change replaces the number in EditNombre. Outside ouvrir ph
  // is null and the change is ignored.
  EditPistes.sur_modification = [this] {
    if (!ph) return;
    ph->pistes = EditPistes.saisie();
    EditNombre.fixer_saisie(std::to_string(nombre_heures_propose(*ph)));
  };
}

// Runs the window on etat, which must outlive the call since it is edited in place. The return
// value is null after BtnFermer, or after OK or Annuler for pools; for a table, OK and Annuler
// return the same table, and the arrows return the neighbour chosen.
Alo* TFichePistesHeures::ouvrir(PistesHeures& etat) {
  ph = &etat;
  // Cleared first so that a window closed without one of its buttons returns null and not the
  // table of an earlier call.
  suivant_ = nullptr;
  fixer_legende(texte("affecte_pistes_heures"));
  NomTab1.fixer_legende(etat.poules ? texte("affecte_pistes_heures")
                                    : AloToTexte(etat.nom_tableau));
  LabelPistes.fixer_legende(texte_maj("pistes_a_utiliser"));
  LabelHeure1.fixer_legende(texte_maj("heure_debut"));
  LabelIntervalle.fixer_legende(texte_maj("intervalle"));
  LabelHeure.fixer_legende(texte_maj("heure"));
  LabelHeures.fixer_legende(texte_maj("heure") + ",  " + texte("exemple") +
                            ":  10 10:15  8:00+0:15*7");
  BtnAppliquer.fixer_legende(texte_maj("appliquer"));
  BtnClear.fixer_legende(texte_maj("effacer"));
  BtnModifier.fixer_legende(texte_maj("modifier"));
  BtnPistesHeuresOK.fixer_legende(texte("ok"));
  BtnAnnuler.fixer_legende(texte_maj("annuler"));
  BtnFermer.fixer_legende(texte_maj("fermer"));
  BtnToutes.fixer_legende(texte("toutes"));
  CheckSauter.fixer_legende(texte_maj("sauter_matchs_term"));
  CheckMaxPistes.fixer_legende(texte_maj("use_max_piste"));
  // The positions carry the method. A table has five entries, with the colours at 3 and the manual
  // method at 4; pools lack the colours entry, so manual moves to 3. montrer_parametres,
  // lire_parametres and ComboMethodeChange all allow for this shift.
  ComboMethode.vider();
  for (const char* k : {"methode_globale_val", "methode_globale_formu", "pasApas"})
    ComboMethode.ajouter_element(texte_maj(k));
  if (!etat.poules) ComboMethode.ajouter_element("Blue 5 5 Blue");
  ComboMethode.ajouter_element(texte_maj("manuel"));
  RadioGroupCycle.vider();
  RadioGroupCycle.ajouter_element(texte_maj("cycleHeures"));
  RadioGroupCycle.ajouter_element(texte_maj("cyclePistes"));
  RadioGroupJour.vider();
  for (int d = 1; d <= 3; ++d)
    RadioGroupJour.ajouter_element(texte_maj("jour") + " " + std::to_string(d));
  RadioGroupJour.fixer_visible(!etat.poules);
  // Skipping finished matches is offered only when some places need no assignment: with 12 to
  // place out of 16 the box shows, with 16 out of 16 it does not.
  CheckSauter.fixer_visible(!etat.poules && etat.nb_a_placer < etat.nb_places);
  CheckMaxPistes.fixer_visible(!etat.poules);
  BtnTabPred.fixer_visible(!etat.poules && tableau_actif_precedent(etat.nom_tableau) != nullptr);
  BtnTabSuiv.fixer_visible(!etat.poules && tableau_suivant_actif(etat.nom_tableau) != nullptr);
  BtnSuitePred.fixer_visible(false);
  BtnSuiteSuiv.fixer_visible(false);
  SpeedBtnAppliquerB55B.fixer_legende(texte_maj("ajouter") + "  B 5 5 B Y 6 6 Y ...");
  SpeedBtnAppliquerB55BB55B.fixer_legende(texte_maj("ajouter") + "  B 5 5 B B 5 5 B ...");
  BtnSimuler.fixer_legende(texte_maj("simuler_remplissage"));
  const std::vector<std::string> noms = prerenseigner_pistes_couleurs();
  // noms is indexed without a check, so it must hold at least as many names as there are colour
  // fields.
  for (size_t k = 0; k < couleurs_.size(); ++k) couleurs_[k]->fixer_saisie(noms[k]);
  montrer_parametres();
  montrer_lignes();
  MemoEreur.fixer_lignes({});
  // Comes after montrer_parametres because the visible controls depend on the method selected
  // there.
  etat_edition(false);
  // A check asked for by the caller runs before the window shows. Errors go to the memo; without
  // errors, the "ok" message appears only if verifier_manques returns false. The flag is then
  // cleared so that the same state is not checked again at the next opening.
  if (etat.verification) {
    const std::string e = erreurs_grille(etat, false);
    if (!e.empty())
      MemoEreur.fixer_lignes({e});
    else if (!verifier_manques(etat))
      information(texte("verification_pistes_heures") + " : " + texte("ok"));
    etat.verification = false;
  }
  montrer_modal();
  // From here the change handlers of the fields and the grid do nothing, so they cannot reach a
  // state the caller may have destroyed.
  ph = nullptr;
  return suivant_;
}

// Copies ph to the fields, the reverse of lire_parametres. For pools, method 4 is shown at
// position 3. EditNombre is set after EditPistes, whose change handler also writes a number there,
// so the stored number is the one left showing.
void TFichePistesHeures::montrer_parametres() {
  ComboMethode.fixer_indice(ph->poules && ph->methode == 4 ? 3 : ph->methode);
  EditPistes.fixer_saisie(ph->pistes);
  EditHeure1.fixer_saisie(ph->heure1);
  EditIntervalle.fixer_saisie(ph->intervalle);
  EditNombre.fixer_saisie(std::to_string(ph->nombre));
  EditHeures.fixer_saisie(ph->heures);
  RadioGroupCycle.fixer_indice(ph->cycle);
  RadioGroupJour.fixer_indice(ph->jour);
  CheckSauter.fixer_coche(ph->sauter);
  CheckMaxPistes.fixer_coche(ph->max_pistes);
}

// Brings the fields into ph, and must run before any step that computes or writes from ph. For
// pools, position 3 becomes method 4 again, and no selection becomes method 0. The number is at
// least 1: an empty field reads as 0 and is raised to 1.
void TFichePistesHeures::lire_parametres() {
  int m = ComboMethode.indice();
  if (ph->poules && m == 3) m = 4;
  ph->methode = m < 0 ? 0 : m;
  ph->pistes = EditPistes.saisie();
  ph->heure1 = EditHeure1.saisie();
  ph->intervalle = EditIntervalle.saisie();
  ph->nombre = std::max(1, entier_de(EditNombre.saisie()));
  ph->heures = EditHeures.saisie();
  ph->cycle = RadioGroupCycle.indice();
  ph->jour = std::max(0, RadioGroupJour.indice());
  ph->sauter = CheckSauter.coche();
  ph->max_pistes = CheckMaxPistes.coche();
}

// Adds one list row per entry of ph->lignes in the same order, so a list position is also an index
// into lignes; StringGridHPEdition relies on it. A negative heure_min means there is no time to
// show and empties the range label.
void TFichePistesHeures::montrer_lignes() {
  ListBoxHP.vider();
  for (const LignePistesHeures& l : ph->lignes) ListBoxHP.ajouter(l.texte);
  if (ListBoxHP.nombre() > 0) ListBoxHP.fixer_indice(0);
  LabelHeuresMinMax.fixer_legende(ph->heure_min >= 0 ? texte_heure(ph->heure_min) + " - " +
                                                           texte_heure(ph->heure_max)
                                                     : std::string());
}

// Switches between reading and editing. BtnFermer works only while reading, so editing is left
// through OK, Annuler or the table arrows.
void TFichePistesHeures::etat_edition(bool edition) {
  for (Controle* c : std::initializer_list<Controle*>{&ComboMethode, &BtnAppliquer, &BtnClear,
                                                      &BtnAnnuler, &BtnPistesHeuresOK})
    c->fixer_visible(edition);
  BtnModifier.fixer_visible(!edition);
  // Must be set before ComboMethodeChange runs, since that method reads it to decide on the colour
  // fields and the grid.
  edition_ = edition;
  BtnSimuler.fixer_visible(edition && ph && !ph->poules && tableau_vide(*ph));
  ComboMethodeChange();
  BtnFermer.fixer_actif(!edition);
  // Stays off until Appliquer, Effacer or a valid grid edit has changed the lines.
  BtnPistesHeuresOK.fixer_actif(false);
}

void TFichePistesHeures::BtnModifierClick() { etat_edition(true); }

// Row 0 holds the headings, so grid row r shows ph->lignes[r - 1]; with no lines only the headings
// remain. An entry that is not to be placed shows "termine" in place of its time and an empty
// piste, and StringGridHPEdition refuses changes to it.
void TFichePistesHeures::remplirStringGridHP() {
  StringGridHP.fixer_nb_lignes(static_cast<int>(ph->lignes.size()) + 1);
  StringGridHP.fixer_cellule(0, 0, texte("no"));
  StringGridHP.fixer_cellule(1, 0, texte("heure"));
  StringGridHP.fixer_cellule(2, 0, texte("piste"));
  for (size_t k = 0; k < ph->lignes.size(); ++k) {
    const LignePistesHeures& l = ph->lignes[k];
    const int r = static_cast<int>(k) + 1;
    StringGridHP.fixer_cellule(0, r, std::to_string(l.place));
    StringGridHP.fixer_cellule(1, r, l.a_placer ? texte_heure(l.heure) : texte("termine"));
    StringGridHP.fixer_cellule(2, r, l.a_placer ? l.piste : std::string());
  }
}

void TFichePistesHeures::StringGridHPEdition(int ligne) {
  // Headings, rows past the last entry and entries not to be placed are ignored. Grid row 3, for
  // example, is entry 2 of lignes.
  if (!ph || ligne < 1) return;
  const size_t k = static_cast<size_t>(ligne - 1);
  if (k >= ph->lignes.size() || !ph->lignes[k].a_placer) return;
  prendre_ligne_grille(*ph, ligne - 1, StringGridHP.cellule(1, ligne),
                       StringGridHP.cellule(2, ligne));
  // Read after prendre_ligne_grille, so that the list shows the entry's text as it stands once the
  // edit is taken.
  ListBoxHP.fixer_texte(ligne - 1, ph->lignes[k].texte);
  BtnPistesHeuresOK.fixer_actif(true);
  const std::string e = erreurs_grille(*ph, true);
  MemoEreur.fixer_lignes(e.empty() ? std::vector<std::string>{} : std::vector<std::string>{e});
}

void TFichePistesHeures::ComboMethodeChange() {
  // The pools test is needed because position 3 is the manual method there and the colours only
  // for a table.
  const bool couleurs = edition_ && ph && !ph->poules && ComboMethode.indice() == 3;
  for (ZoneSaisie* z : couleurs_) z->fixer_visible(couleurs);
  SpeedBtnAppliquerB55B.fixer_visible(couleurs);
  SpeedBtnAppliquerB55BB55B.fixer_visible(couleurs);
  const bool formule = ComboMethode.indice() == 1;
  EditHeures.fixer_visible(formule);
  LabelHeures.fixer_visible(formule);
  EditNombre.fixer_visible(ComboMethode.indice() == 0);
  LabelHeure.fixer_visible(ComboMethode.indice() == 0);
  // The manual method: the grid in place of the parameters.
  const bool manuel = edition_ && ph && ComboMethode.indice() == (ph->poules ? 3 : 4);
  // The grid is filled again from ph each time the manual method is chosen, so it starts from the
  // lines last computed or edited.
  if (manuel) remplirStringGridHP();
  StringGridHP.fixer_visible(manuel);
  for (Controle* c :
       std::initializer_list<Controle*>{&LabelPistes, &EditPistes, &BtnToutes, &LabelHeure1,
                                        &EditHeure1, &LabelIntervalle, &EditIntervalle})
    c->fixer_visible(!manuel);
  if (manuel) {
    EditHeures.fixer_visible(false);
    LabelHeures.fixer_visible(false);
    EditNombre.fixer_visible(false);
    LabelHeure.fixer_visible(false);
  }
}

// Appends to what EditPistes already holds, so repeated clicks add the pattern again; the names
// come from the colour fields as they read now.
void TFichePistesHeures::ajouter_motif(bool double_motif) {
  std::vector<std::string> noms;
  for (ZoneSaisie* z : couleurs_) noms.push_back(z->saisie());
  EditPistes.fixer_saisie(EditPistes.saisie() + motif_couleurs(double_motif, noms));
}

// Asks for a number of fencers, starting from the size kept in ph, then fills the lines for it.
// Giving up the question changes nothing. OK is not enabled here, unlike after Appliquer and
// Effacer.
void TFichePistesHeures::BtnSimulerClick() {
  int taille = ph->taille_simulee;
  bool confirme = false;
  lire_entier(texte_maj("simuler_remplissage") + ", " + texte("nombre_tireurs") + " :", taille,
              confirme);
  if (!confirme) return;
  lire_parametres();
  simuler_remplissage(*ph, taille);
  montrer_lignes();
}

void TFichePistesHeures::BtnAppliquerClick() {
  lire_parametres();
  remplir_pistes_heures(*ph, true);
  // Shows the parameters as ph now holds them, so a corrected value becomes visible: a number
  // typed as 0 comes back as 1.
  montrer_parametres();
  montrer_lignes();
  BtnPistesHeuresOK.fixer_actif(true);
  const std::string e = erreurs_grille(*ph, false);
  MemoEreur.fixer_lignes(e.empty() ? std::vector<std::string>{} : std::vector<std::string>{e});
  // Looks for missing assignments only once the lines have no errors.
  if (e.empty()) verifier_manques(*ph);
}

void TFichePistesHeures::BtnClearClick() {
  lire_parametres();
  // Same call as in BtnAppliquerClick with false in place of true. The result stays in ph until OK
  // writes it.
  remplir_pistes_heures(*ph, false);
  montrer_lignes();
  BtnPistesHeuresOK.fixer_actif(true);
}

void TFichePistesHeures::BtnPistesHeuresOKClick() {
  lire_parametres();
  // Writing comes before closing: if it throws a standard exception, garde notes it and the window
  // stays open with the lines still in ph.
  ecrire_pistes_heures(*ph);
  suivant_ = ph->poules ? nullptr : ph->nom_tableau;
  // ouvrir does not look at the modal result; what tells the ways of closing apart is suivant_.
  fixer_resultat_modal(1);
  cacher();
}

// Closes without calling ecrire_pistes_heures, yet still returns the current table, where
// BtnFermerClick returns null.
void TFichePistesHeures::BtnAnnulerClick() {
  suivant_ = ph->poules ? nullptr : ph->nom_tableau;
  fixer_resultat_modal(2);
  cacher();
}

void TFichePistesHeures::BtnFermerClick() {
  suivant_ = nullptr;
  fixer_resultat_modal(2);
  cacher();
}

// Moves to the previous active table when sens is negative, otherwise to the next. With no
// neighbour the window stays open; otherwise it closes without reading the fields, and ouvrir
// returns the neighbour.
void TFichePistesHeures::naviguer(int sens, bool) {
  if (ph->poules) return;
  Alo* t =
      sens < 0 ? tableau_actif_precedent(ph->nom_tableau) : tableau_suivant_actif(ph->nom_tableau);
  if (!t) return;
  suivant_ = t;
  fixer_resultat_modal(2);
  cacher();
}

// One window built at first use and shared by later calls; ouvrir reloads it from the state it is
// given.
TFichePistesHeures& fiche_pistes_heures() {
  static TFichePistesHeures f;
  return f;
}

// Only registers the callback, so the window itself is not built until it is first opened.
void installer_fenetre_temps_pistes() {
  installer_fenetre_pistes_heures(
      [](PistesHeures& ph) { return fiche_pistes_heures().ouvrir(ph); });
}

}  // namespace valdore
