/*
 * Moves fencers between the pools of the current round and a reserve, reorders them within a pool
 * and, in handisport, lets the user type the bout order or split the pool over two pistes. One
 * pool is loaded at a time: btnOKClick loads it, and pressed again stores it through stocker and
 * unloads it. The list boxes hold the working state, which reaches the pool only when stocker
 * passes it on. The reserve survives unloading, which is how a fencer goes from one pool to
 * another. modifier_poules runs the whole session and hands over the remaining reserve at the end.
 */
#include "pools/windows/pool_modification_window.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/field_values.h"
#include "entities/windows/search_dialog.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/dialogs.h"
#include "pools/bout_order.h"
#include "pools/formula.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_modification.h"
#include "pools/pool_store.h"
#include "ui/help_window.h"

#include <algorithm>

namespace valdore {

namespace {

// The list boxes keep an untyped pointer beside each text. The cast holds because both lists
// receive only Alo* objects, and every move between them carries the pointer along with its text.
Alo* entite_de(const BoiteListe& l, int i) { return static_cast<Alo*>(l.objet(i)); }

// The default order of the table for a key ("odm" ...), as an order text; empty when none.
std::string ordre_defaut(const std::string& cle) {
  // The table must be loaded before the lookup, and the text built before the cells are freed, so
  // the returned string does not depend on the list.
  charger_ordre_des_matches();
  Alo* o = ordre_pour_lettre(StrToSym(cle), "*");
  const std::string t = texte_ordre_matches(o);
  liberer_cellules(o);
  return t;
}

// Tells one order from a pair of orders by its first element alone: (1 4 2 5) passes, ((1 4) (2
// 5)) does not, and neither does an empty list.
bool est_liste_places(Alo* o) { return consp(o) && est_entier(car(o)); }

}  // namespace

TFichModPoule::TFichModPoule() : Fiche("TFichModPoule") {
  Label1.fixer_position(16, 14);
  EditNumero.fixer_limites(100, 10, 30, 24);
  btnOK.fixer_limites(140, 10, 110, 26);
  btnajout.fixer_limites(260, 10, 260, 26);
  ListBox1.fixer_limites(16, 48, 220, 260);
  BtnSortir.fixer_limites(242, 100, 70, 26);
  BtnEntrer.fixer_limites(242, 134, 70, 26);
  BtnMonter.fixer_limites(242, 184, 70, 26);
  BtnDescendre.fixer_limites(242, 218, 70, 26);
  Label2.fixer_position(318, 48);
  ListBox2.fixer_limites(318, 68, 206, 240);
  RadioGroupReordonne.fixer_limites(16, 316, 260, 64);
  CheckChoixODM.fixer_limites(292, 316, 240, 22);
  CheckDedoubler.fixer_limites(292, 342, 240, 22);
  btnfermer.fixer_limites(292, 386, 100, 26);
  btnaide.fixer_limites(412, 386, 100, 26);
  PanelBasModifPoule.fixer_limites(0, 420, 540, 226);
  LabelODM1.fixer_position(16, 6);
  EditODM1.fixer_limites(16, 24, 508, 24);
  EditODM1defaut.fixer_limites(16, 50, 508, 24);
  LabelODM2.fixer_position(16, 78);
  EditODM2.fixer_limites(16, 96, 508, 24);
  EditODM2defaut.fixer_limites(16, 122, 508, 24);
  LabelDefaut.fixer_position(16, 150);
  BtnClear.fixer_limites(16, 168, 80, 26);
  BtnVerif.fixer_limites(104, 168, 80, 26);
  BtnCharger.fixer_limites(192, 168, 80, 26);
  BtnSave.fixer_limites(280, 168, 80, 26);
  BtnPrendre.fixer_limites(368, 168, 80, 26);
  LabelCopierColler.fixer_position(16, 200);
  EditODM1defaut.fixer_lecture_seule(true);
  EditODM2defaut.fixer_lecture_seule(true);
  BtnSortir.fixer_legende(">");
  BtnEntrer.fixer_legende("<");
  for (Controle* c : std::initializer_list<Controle*>{
           &Label1, &EditNumero, &btnOK, &btnajout, &ListBox1, &BtnSortir, &BtnEntrer, &BtnMonter,
           &BtnDescendre, &Label2, &ListBox2, &RadioGroupReordonne, &CheckChoixODM, &CheckDedoubler,
           &btnfermer, &btnaide, &PanelBasModifPoule})
    ajouter(*c);
  // These controls belong to the bottom panel, so hiding it hides them all, and their positions
  // count from its corner. The panel starts at 420 and is 226 high, which ends at the window
  // height of 646.
  for (Controle* c : std::initializer_list<Controle*>{
           &LabelODM1, &EditODM1, &EditODM1defaut, &LabelODM2, &EditODM2, &EditODM2defaut,
           &LabelDefaut, &BtnClear, &BtnVerif, &BtnCharger, &BtnSave, &BtnPrendre,
           &LabelCopierColler})
    PanelBasModifPoule.ajouter(*c);
  btnOK.fixer_defaut(true);
  // The button carries the result that ends the modal display; btnfermerClick puts it back to
  // aucun when the window has to stay open.
  btnfermer.resultat_modal = resultats::ok;
  btnOK.sur_clic = [this] { btnOKClick(); };
  btnfermer.sur_clic = [this] { btnfermerClick(); };
  btnaide.sur_clic = [] { aide("##aide_modif_poules"); };
  btnajout.sur_clic = [this] { btnajoutClick(); };
  BtnSortir.sur_clic = [this] { deplacer_vers_reserve(); };
  BtnEntrer.sur_clic = [this] { deplacer_vers_poule(); };
  BtnMonter.sur_clic = [this] { monter(-1); };
  BtnDescendre.sur_clic = [this] { monter(1); };
  // Selecting a fencer in one list deselects the other, which turns off the other list's move
  // button. A click that selects nothing leaves the other list alone.
  ListBox1.sur_clic = [this] {
    if (ListBox1.indice() >= 0) ListBox2.fixer_indice(-1);
    actualiser_boutons();
  };
  ListBox2.sur_clic = [this] {
    if (ListBox2.indice() >= 0) ListBox1.fixer_indice(-1);
    actualiser_boutons();
  };
  CheckChoixODM.sur_clic = [this] { actualiser_panneau_ordres(); };
  CheckDedoubler.sur_clic = [this] { actualiser_panneau_ordres(); };
  BtnClear.sur_clic = [this] {
    EditODM1.fixer_saisie("");
    EditODM2.fixer_saisie("");
  };
  // Without a split the second default is empty, so taking the defaults also clears the second
  // typed order.
  BtnPrendre.sur_clic = [this] {
    EditODM1.fixer_saisie(EditODM1defaut.saisie());
    EditODM2.fixer_saisie(EditODM2defaut.saisie());
  };
  BtnVerif.sur_clic = [this] { BtnVerifClick(); };
  BtnCharger.sur_clic = [this] { BtnChargerClick(); };
  BtnSave.sur_clic = [this] { BtnSaveClick(); };
  fixer_taille(540, 646);
}

// Compares symbols, so any value other than oui, or none, counts as no.
bool TFichModPoule::handisport() const {
  return get_prop(competition_courante(), sym("handisport")) == sym("oui");
}
bool TFichModPoule::dedoublable() const {
  return handisport() && get_prop(formule_courante(), sym("poules_dedoublables")) == sym("oui");
}

std::vector<Alo*> TFichModPoule::reserve() const {
  std::vector<Alo*> r;
  for (int i = 0; i < ListBox2.nombre(); ++i) r.push_back(entite_de(ListBox2, i));
  return r;
}

// The window is a single static object, so each opening first resets what the previous session
// left. Returns true when at least one call to stocker_poule_modifiee succeeded.
bool TFichModPoule::modifier_poules() {
  numero = 0;
  modifiees.clear();
  stockee = false;
  const int tour = tour_phase();
  fixer_etat_formule(sym("poules"), sym("constitution"), tour);
  // The flag stays true during the modal display and the closing work, and drops only after
  // fermer_modification_poules has returned.
  modification_poules_ouverte() = true;
  fixer_legende(texte_maj("modif_poules"));
  // Keeps the part of the text before the first '^'; without one, find returns npos and substr
  // keeps the whole text.
  Label1.fixer_legende(
      majuscule_initiale(texte("poule_no").substr(0, texte("poule_no").find('^'))));
  BtnMonter.fixer_legende(texte("monter"));
  BtnDescendre.fixer_legende(texte("descendre"));
  Label2.fixer_legende(texte_maj("reserve"));
  btnOK.fixer_legende(texte("charger"));
  btnfermer.fixer_legende(texte("fermer"));
  btnaide.fixer_legende(texte("aide"));
  btnajout.fixer_legende(texte("ajout_tir_pas_ds_pou"));
  RadioGroupReordonne.vider();
  RadioGroupReordonne.ajouter_element(texte("reordonne"));
  RadioGroupReordonne.ajouter_element(texte("garde_ordre"));
  RadioGroupReordonne.fixer_indice(0);
  CheckChoixODM.fixer_legende(texte_maj("choisir_odm"));
  CheckDedoubler.fixer_legende(texte_maj("dedouble_cette_poule"));
  // Each button finds its key by address: BtnCharger gives 2, hence "charger"; the final 4 is left
  // for BtnPrendre. A button added to the loop needs its own test and key.
  for (BoutonCommande* b : {&BtnClear, &BtnVerif, &BtnCharger, &BtnSave, &BtnPrendre}) {
    static const char* const cles[] = {"effacer", "verifier", "charger", "enregistrer", "prendre"};
    b->fixer_legende(texte_maj(cles[b == &BtnClear     ? 0
                                    : b == &BtnVerif   ? 1
                                    : b == &BtnCharger ? 2
                                    : b == &BtnSave    ? 3
                                                       : 4]));
  }
  LabelCopierColler.fixer_legende(texte_maj("avecCopierColler"));
  ListBox1.vider();
  ListBox2.vider();
  // Both boxes share one condition. The orders panel requires CheckChoixODM to be visible, so it
  // stays hidden where pools cannot be split.
  CheckDedoubler.fixer_visible(dedoublable());
  CheckChoixODM.fixer_visible(CheckDedoubler.visible());
  CheckDedoubler.fixer_coche(false);
  CheckChoixODM.fixer_coche(false);
  decharger();
  montrer_modal();
  // btnfermerClick unloads the pool it stores, so a number still set here means the window ended
  // another way. Storing comes before the closing call because it can add to modifiees and set
  // stockee.
  if (numero != 0) stocker();
  fermer_modification_poules(reserve(), modifiees);
  modification_poules_ouverte() = false;
  return stockee;
}

// Rows follow the order of les_tir_feuille; stocker later reads them back in the order shown.
void TFichModPoule::remplir_liste(Alo* p) {
  ListBox1.vider();
  for (Alo* c = get_prop(p, sym("les_tir_feuille")); consp(c); c = cdr(c))
    ListBox1.ajouter(nom_prenom_texte(car(c)), car(c));
}

// One button, two roles. With a pool loaded it stores and unloads, but keeps the pool loaded if
// stocker returns false; otherwise it reads the number and loads that pool.
void TFichModPoule::btnOKClick() {
  if (numero != 0) {
    if (stocker()) decharger();
    return;
  }
  const std::string tape = trim_espaces(EditNumero.saisie());
  const int tour = tour_phase();
  int n = 0;
  // At most four digits reach stoi, so it can neither fail nor overflow. "12" gives 12; an empty
  // field, "3a" or "12345" leaves 0, which the range test below rejects.
  if (!tape.empty() &&
      std::all_of(tape.begin(), tape.end(), [](unsigned char c) { return std::isdigit(c); }) &&
      tape.size() < 5)
    n = std::stoi(tape);
  Alo* p = n >= 1 && n <= nb_poules_tour_formule(tour)
               ? get_poule(tour, n, "FichModPoule.btnOKClick")
               : nullptr;
  if (!p) {
    information(tape + " : " + texte("pas_bon_no_pou"));
    ListBox1.vider();
    EditNumero.prendre_focus();
    return;
  }
  // Filled before the question so that the user sees which fencers are concerned; a refusal
  // empties the list again.
  remplir_liste(p);
  // Any result in the pool gets the red warning: storing it changed may erase them.
  const bool a_saisir =
      memq(IntToEnt(n), get_prop(competition_courante(), sym("poules_a_saisir"))) != nullptr;
  // The plain question needs both conditions: the pool is listed in poules_a_saisir and has no
  // result. A pool missing from that list gets the red one even without results.
  const bool oui = a_saisir && !poule_avec_resultats(p)
                       ? question(texte("modif_poule_int"), true)
                       : question_rouge(texte("poule_saisie") + "\r" + texte("modif_raz") + "\r" +
                                            texte("modif_poule_int"),
                                        true);
  if (!oui) {
    ListBox1.vider();
    EditNumero.prendre_focus();
    return;
  }
  // From here the pool counts as loaded. This must precede actualiser_boutons, which enables the
  // move buttons only for a non-zero number.
  numero = n;
  Alo* ordre = get_prop(p, sym("ordre_des_matches"));
  EditODM1.fixer_saisie("");
  EditODM2.fixer_saisie("");
  // In handisport an order stored as numbers is shown again for editing, with garde_ordre
  // selected. A flat (1 2 3 4) fills the first field; ((1 2) (3 4)) fills both and ticks the split
  // box. In the last case the fields stay empty, though two orders still tick the split box.
  if (handisport() && est_liste_places(ordre)) {
    EditODM1.fixer_saisie(texte_ordre_matches(ordre));
    RadioGroupReordonne.fixer_indice(1);
    CheckChoixODM.fixer_coche(true);
    CheckDedoubler.fixer_coche(false);
  } else if (handisport() && nb_ordres(ordre) == 2 && est_liste_places(car(ordre)) &&
             est_liste_places(cadr(ordre))) {
    EditODM1.fixer_saisie(texte_ordre_matches(car(ordre)));
    EditODM2.fixer_saisie(texte_ordre_matches(cadr(ordre)));
    RadioGroupReordonne.fixer_indice(1);
    CheckChoixODM.fixer_coche(true);
    CheckDedoubler.fixer_coche(true);
  } else {
    RadioGroupReordonne.fixer_indice(0);
    CheckChoixODM.fixer_coche(false);
    CheckDedoubler.fixer_coche(handisport() && nb_ordres(ordre) == 2);
  }
  // Locked until decharger, so the number shown remains that of the loaded pool.
  EditNumero.fixer_actif(false);
  btnOK.fixer_legende(texte_maj("fermer_poule"));
  btnajout.fixer_actif(true);
  RadioGroupReordonne.fixer_actif(true);
  ListBox1.fixer_indice(ListBox1.nombre() > 0 ? 0 : -1);
  actualiser_boutons();
  actualiser_panneau_ordres();
}

// Returns false only when the user chooses to correct a bad order; nothing is stored then and
// callers must keep the pool loaded. Success of the storing itself is told by stockee, not by the
// return value.
bool TFichModPoule::stocker() {
  std::vector<Alo*> tireurs;
  for (int i = 0; i < ListBox1.nombre(); ++i) tireurs.push_back(entite_de(ListBox1, i));
  // '?' stands outside handisport, 'O' for a split pool, 'N' for an unsplit one. 'N' also empties
  // the second field, so a leftover second order cannot count as typed below.
  char dedoublement = '?';
  if (handisport()) {
    dedoublement = CheckDedoubler.coche() ? 'O' : 'N';
    if (dedoublement == 'N') EditODM2.fixer_saisie("");
  }
  const std::string a = trim_espaces(EditODM1.saisie()), b = trim_espaces(EditODM2.saisie());
  Alo* ordre = nullptr;
  if (CheckChoixODM.coche() && (!a.empty() || !b.empty())) {
    // The order is checked against the list as it now stands: one typed for 6 fencers is checked
    // for 7 once another has joined.
    const int n = static_cast<int>(tireurs.size());
    const bool bon =
        dedoublement == 'O' ? verifier_ordres_dedoubles(n, a, b) : verifier_ordre_matches(n, a);
    // After a failed check, yes returns to the window for correction, while no goes on with ordre
    // null.
    if (bon) {
      ordre = dedoublement == 'O' ? liste2(lire_ordre_matches(a), lire_ordre_matches(b))
                                  : lire_ordre_matches(a);
    } else if (question(texte("corriger_odm_incorrect") + "\r" + texte("sinon_auto"), true)) {
      return false;
    }
  }
  if (stocker_poule_modifiee(numero, tireurs, dedoublement, ordre,
                             RadioGroupReordonne.indice() == 0))
    stockee = true;
  // The list was read here and is released here, after the call that uses it; ordre is null when
  // no order was kept.
  liberer(ordre);
  if (std::find(modifiees.begin(), modifiees.end(), numero) == modifiees.end())
    modifiees.push_back(numero);
  return true;
}

// Returns to the waiting state but leaves the reserve alone, so its fencers can enter the next
// pool. The number is cleared first because actualiser_boutons reads it.
void TFichModPoule::decharger() {
  numero = 0;
  EditNumero.fixer_actif(true);
  EditNumero.fixer_saisie("");
  EditNumero.prendre_focus();
  btnOK.fixer_legende(texte("charger"));
  RadioGroupReordonne.fixer_indice(0);
  RadioGroupReordonne.fixer_actif(false);
  CheckChoixODM.fixer_coche(false);
  CheckDedoubler.fixer_coche(false);
  ListBox1.vider();
  btnajout.fixer_actif(false);
  actualiser_boutons();
  actualiser_panneau_ordres();
}

// Must follow each change of selection, list or loaded pool. With 5 fencers, index 0 can only go
// down, 4 only up, and -1 disables both.
void TFichModPoule::actualiser_boutons() {
  const int i = ListBox1.indice(), n = ListBox1.nombre();
  const bool charge = numero != 0;
  BtnSortir.fixer_actif(charge && i >= 0);
  BtnEntrer.fixer_actif(charge && ListBox2.indice() >= 0);
  BtnMonter.fixer_actif(charge && i > 0);
  BtnDescendre.fixer_actif(charge && i >= 0 && i < n - 1);
}

void TFichModPoule::actualiser_panneau_ordres() {
  PanelBasModifPoule.fixer_visible(CheckChoixODM.visible() && CheckChoixODM.coche());
  const bool dedouble = CheckDedoubler.coche();
  const std::string titre = texte_maj("ordre_matches");
  LabelODM1.fixer_legende(titre + (dedouble ? " - " + texte("piste") + " A" : ""));
  LabelODM2.fixer_legende(titre + " - " + texte("piste") + " B");
  for (Controle* c : std::initializer_list<Controle*>{&LabelODM2, &EditODM2, &EditODM2defaut})
    c->fixer_visible(dedouble);
  const int n = ListBox1.nombre();
  // Builds the table key. For 6 fencers it is "odm6", or "odmw6" in handisport; a split handisport
  // pool uses "odmwa6" and "odmwb6".
  const std::string prefixe = std::string("odm") + (handisport() ? "w" : "");
  LabelDefaut.fixer_legende(titre + " - " + std::to_string(n) + " - " + texte("x_pasdefaut"));
  EditODM1defaut.fixer_saisie(
      ordre_defaut(dedouble ? prefixe + "a" + std::to_string(n) : prefixe + std::to_string(n)));
  EditODM2defaut.fixer_saisie(dedouble ? ordre_defaut(prefixe + "b" + std::to_string(n)) : "");
}

void TFichModPoule::deplacer_vers_reserve() {
  const int i = ListBox1.indice();
  if (i < 0) return;
  Alo* e = entite_de(ListBox1, i);
  const std::string t = ListBox1.texte(i);
  ListBox1.supprimer(i);
  // The reserve is kept sorted by text.
  int k = 0;
  while (k < ListBox2.nombre() && ListBox2.texte(k) < t) ++k;
  ListBox2.inserer(k, t, e);
  // The selection stays at the same index, on the next fencer, so repeated clicks move several in
  // turn. After removing the last of 5, index 4 falls back to 3.
  ListBox1.fixer_indice(ListBox1.nombre() == 0 ? -1 : std::min(i, ListBox1.nombre() - 1));
  actualiser_boutons();
}

// The fencer joins at the end of the pool; monter then moves it to its place.
void TFichModPoule::deplacer_vers_poule() {
  const int i = ListBox2.indice();
  if (i < 0) return;
  ListBox1.ajouter(ListBox2.texte(i), ListBox2.objet(i));
  ListBox2.supprimer(i);
  ListBox2.fixer_indice(ListBox2.nombre() == 0 ? -1 : std::min(i, ListBox2.nombre() - 1));
  actualiser_boutons();
}

void TFichModPoule::monter(int sens) {
  const int i = ListBox1.indice(), j = i + sens;
  // The test on i is needed apart from j: with no selection, -1 moving down gives j = 0, which
  // would pass as a valid row.
  if (i < 0 || j < 0 || j >= ListBox1.nombre()) return;
  const std::string t = ListBox1.texte(i);
  void* o = ListBox1.objet(i);
  ListBox1.supprimer(i);
  // After the removal the list is one shorter, so j may equal its new length, which puts the
  // fencer last.
  ListBox1.inserer(j, t, o);
  ListBox1.fixer_indice(j);
  actualiser_boutons();
}

void TFichModPoule::btnajoutClick() {
  // The entity search over the fencers in no pool.
  const std::vector<Alo*> candidats = candidats_hors_poules();
  if (candidats.empty()) return;
  Alo* liste = TListToListe(candidats);
  Alo* e = chercher_entite("ajout_tir_pas_ds_pou", table_competiteurs(), liste);
  // Frees only the cells of the temporary list, not the entities: e is still used below.
  liberer_cellules(liste);
  if (!e) return;
  // A fencer already in the reserve or in the loaded list is ignored, so the addition cannot make
  // a duplicate in the window.
  std::vector<Alo*> deja = reserve();
  if (std::find(deja.begin(), deja.end(), e) != deja.end()) return;
  for (int i = 0; i < ListBox1.nombre(); ++i)
    if (entite_de(ListBox1, i) == e) return;
  if (!ajouter_tireur_hors_poule(e)) return;
  ListBox1.ajouter(nom_prenom_texte(e), e);
  actualiser_boutons();
}

// Setting the result to aucun cancels the closing, either to correct an order or because the user
// declines to leave the reserve's fencers out of the pools. In the second case the loaded pool has
// already been stored and unloaded, and the reserve is kept.
void TFichModPoule::btnfermerClick() {
  if (numero != 0) {
    if (!stocker()) {
      fixer_resultat_modal(resultats::aucun);
      return;
    }
    decharger();
  }
  if (ListBox2.nombre() == 0) return;
  std::string q = majuscules_auto(texte("si_fermer")) + "\r" + texte("les_tireurs") + " :";
  for (int i = 0; i < ListBox2.nombre(); ++i) {
    // Names at most 21 fencers: with 22 or more, the dots replace the rest.
    if (i == 21) {
      q += "\r...";
      break;
    }
    q += "\r" + ListBox2.texte(i);
  }
  q += "\r" + texte("enleves_poules") + "\r\r     " + majuscules_auto(texte("on_ferme")) + " ?";
  if (!question(q, false)) fixer_resultat_modal(resultats::aucun);
}

// Checks the fields as typed and only reports; nothing is stored or corrected.
void TFichModPoule::BtnVerifClick() {
  const int n = ListBox1.nombre();
  const bool ok = CheckDedoubler.coche()
                      ? verifier_ordres_dedoubles(n, EditODM1.saisie(), EditODM2.saisie())
                      : verifier_ordre_matches(n, EditODM1.saisie());
  information(texte(ok ? "ok" : "erreur"));
}

void TFichModPoule::BtnChargerClick() {
  DemandeFichier d;
  d.genre = GenreFichier::ouvrir;
  d.titre = texte("charger") + " - " + texte("ordre_matches");
  d.filtre = "txt|*.txt";
  const std::optional<std::string> chemin = dialogues().fichier(d);
  if (!chemin) return;
  std::string a, b;
  if (!lire_fichier_ordre(*chemin, a, b)) return;
  EditODM1.fixer_saisie(a);
  EditODM2.fixer_saisie(b);
  // The file decides the split: a second order ticks the box, none unticks it. The panel is
  // refreshed afterwards to show or hide the second field and recompute the defaults.
  CheckDedoubler.fixer_coche(!b.empty());
  actualiser_panneau_ordres();
}

void TFichModPoule::BtnSaveClick() {
  DemandeFichier d;
  d.genre = GenreFichier::enregistrer;
  d.titre = texte("enregistrer") + " - " + texte("ordre_matches");
  d.filtre = "txt|*.txt";
  d.extension_defaut = "txt";
  const std::optional<std::string> chemin = dialogues().fichier(d);
  // Cancelling the dialog or refusing to overwrite ends here, before anything is written.
  if (!chemin || !confirmer_ecrasement(*chemin)) return;
  if (!ecrire_fichier_ordre(*chemin, EditODM1.saisie(), EditODM2.saisie(), CheckDedoubler.coche()))
    attention(texte("erreur") + " : " + *chemin);
}

TFichModPoule& fiche_mod_poule() {
  // Built on the first call and kept for the run, which is why modifier_poules resets its state.
  static TFichModPoule fiche;
  return fiche;
}

void installer_fenetre_modification_poules() {
  // The lambda reaches the window only when called, so installing it does not itself build the
  // window.
  installer_modification_poules([] { return fiche_mod_poule().modifier_poules(); });
}

}  // namespace valdore
