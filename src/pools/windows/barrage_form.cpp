/*
 * Settles a tie at a cut by letting the user share the tied rows between two lists, those kept and
 * those not kept. One form serves the whole run: preparer sets the captions, loads the tied rows,
 * shows the form modally and, on OK, writes statuses and ranks back into the rows. Each list line
 * carries a pointer to its ranking row, so moving a line moves the row's fate with it. The button
 * handlers only rearrange the lists; the rows are written by preparer alone.
 */
#include "pools/windows/barrage_form.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/dialogs.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"

#include <vector>

namespace valdore {

namespace {

// Puts the line in the list at its alphabetical place.
void inserer_trie(BoiteListe& liste, const std::string& texte, void* objet) {
  // The search passes over equal texts, so two identical lines stay in the order they were
  // inserted. In an empty list the place is 0.
  int i = 0;
  while (i < liste.nombre() && liste.texte(i) <= texte) ++i;
  liste.inserer(i, texte, objet);
}

// A letter without a status word gives an empty caption instead of a lookup on null.
std::string texte_statut(Alo* lettre) {
  Alo* mot = statut_de_lettre(lettre);
  return mot ? texte(AloToTexte(mot)) : std::string();
}

}  // namespace

std::string texte_ligne_barrage(Alo* ligne) {
  Alo* e = nieme(ligne, COL_ENTITE);
  return nom_et_affiliation(e, nullptr) + "(" + AloToTexte(get_prop(e, sym("serie"))) + ")";
}

TFicheBarrage::TFicheBarrage() : Fiche("TFicheBarrage") {
  Label3.fixer_position(16, 10);
  Label4.fixer_position(16, 30);
  Label5.fixer_position(16, 50);
  Label1.fixer_position(16, 78);
  Label2.fixer_position(336, 78);
  LabelBon.fixer_position(16, 98);
  LabelPasBon.fixer_position(336, 98);
  ListBox1.fixer_limites(16, 118, 260, 240);
  ListBox2.fixer_limites(336, 118, 260, 240);
  BtnOUT.fixer_limites(284, 190, 44, 28);
  BtnOUT.fixer_legende(">");
  BtnIN.fixer_limites(284, 230, 44, 28);
  BtnIN.fixer_legende("<");
  btnok.fixer_limites(336, 372, 80, 28);
  btnCancel.fixer_limites(424, 372, 80, 28);
  btnaide.fixer_limites(516, 372, 80, 28);
  btnok.resultat_modal = resultats::ok;
  btnok.fixer_defaut(true);
  btnCancel.resultat_modal = resultats::annuler;
  btnCancel.fixer_annulation(true);
  for (Controle* c : std::initializer_list<Controle*>{
           &Label3, &Label4, &Label5, &Label1, &Label2, &LabelBon, &LabelPasBon, &ListBox1,
           &ListBox2, &BtnOUT, &BtnIN, &btnok, &btnCancel, &btnaide})
    ajouter(*c);
  BtnOUT.sur_clic = [this] { BtnOUTClick(); };
  BtnIN.sur_clic = [this] { BtnINClick(); };
  btnok.sur_clic = [this] { btnokClick(); };
  btnaide.sur_clic = [] { aide("barrage"); };
  ListBox1.sur_clic = [this] { ListBox1Click(); };
  ListBox2.sur_clic = [this] { ListBox2Click(); };
  // The client area reaches the right list's right edge + 30 and the OK button's bottom + 20.
  fixer_taille(ListBox2.gauche() + ListBox2.largeur() + 30, btnok.haut() + btnok.hauteur() + 20);
}

TFicheBarrage& fiche_barrage() {
  static TFicheBarrage fiche;
  return fiche;
}

void TFicheBarrage::deplacer(BoiteListe& source, BoiteListe& destination) {
  const int i = source.indice();
  if (i < 0 || i >= source.nombre()) return;
  // Text and pointer are taken before the deletion, after which index i stands for another line.
  const std::string t = source.texte(i);
  void* objet = source.objet(i);
  source.supprimer(i);
  inserer_trie(destination, t, objet);
  destination.fixer_indice(-1);
  if (source.nombre() == 0) {
    source.fixer_indice(-1);
    destination.fixer_indice(0);
  } else {
    source.fixer_indice(i < source.nombre() ? i : source.nombre() - 1);
  }
}

void TFicheBarrage::BtnOUTClick() { deplacer(ListBox1, ListBox2); }
void TFicheBarrage::BtnINClick() { deplacer(ListBox2, ListBox1); }

// A selection is kept in one list at a time. A click in an empty list leaves the other list's
// selection alone.
void TFicheBarrage::ListBox1Click() {
  if (ListBox1.nombre() > 0) ListBox2.fixer_indice(-1);
}
void TFicheBarrage::ListBox2Click() {
  if (ListBox2.nombre() > 0) ListBox1.fixer_indice(-1);
}

// btnok carries its own modal result, so an accepted count needs nothing more here, and a refused
// one cancels that result with 0. With 2 places and 3 lines on the left the dialog stays open,
// unless autre_nombre allows another count.
void TFicheBarrage::btnokClick() {
  if (ListBox1.nombre() == places || autre_nombre) return;
  // Not the number of places: the dialog stays open.
  fixer_resultat_modal(0);
  information(texte("il_faut") + " : " + message_bon);
}

bool TFicheBarrage::preparer(const std::string& legende, const std::string& bon,
                             const std::string& mauvais, int nombre_places, int egalite,
                             Alo* statut_mauvais, Alo* statut_bon, Alo* lignes, bool note_series,
                             bool demander_tous) {
  fixer_legende(legende);
  btnok.fixer_legende(texte("ok"));
  btnCancel.fixer_legende(texte("annuler"));
  btnaide.fixer_legende(texte("aide"));
  places = nombre_places;
  autre_nombre = demander_tous;
  message_bon = bon;
  for (Etiquette* l : {&Label3, &Label4, &Label5}) l->fixer_legende("");
  if (demander_tous) {
    Label3.fixer_legende(message("formule_conserve_tireurs", IntToEnt(places)));
    Label4.fixer_legende(texte("possible_conserver_autre"));
  } else {
    Label3.fixer_legende(message("conserve_tireurs", IntToEnt(places)));
    if (note_series) Label5.fixer_legende(texte("series_entre_parentheses"));
  }
  Label1.fixer_legende(bon);
  Label2.fixer_legende(mauvais);
  const std::string mot_bon = AloToTexte(statut_de_lettre(statut_bon));
  LabelBon.fixer_legende(texte_statut(statut_bon));
  // When the kept rows get the status exempte, the right column is headed as not exempt rather
  // than with the bad status's own word.
  LabelPasBon.fixer_legende(mot_bon == "exempte" ? texte("non_exemptes")
                                                 : texte_statut(statut_mauvais));
  ListBox1.vider();
  ListBox2.vider();
  // The tied rows: the first active row of the tie rank and every following row of that rank.
  bool dans_egalite = false;
  // The rows must come sorted by rank, since the walk stops at the first active row of another
  // rank after the tie. Rows out of combat are passed over and do not end the tie, even between
  // two tied rows.
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* l = car(c);
    if (est_hors_combat(nieme(l, COL_STATUT))) continue;
    const int rang = colonne_entiere(l, COL_RANG);
    if (!dans_egalite && rang == egalite) dans_egalite = true;
    if (!dans_egalite) continue;
    if (rang != egalite) break;
    // Written before the dialog opens, so after a cancel the tied rows hold the bad status with
    // their rank unchanged.
    set_nieme(l, COL_STATUT, statut_mauvais);
    inserer_trie(ListBox1, texte_ligne_barrage(l), l);
  }
  if (ListBox1.nombre() > 0) ListBox1.fixer_indice(0);
  const bool accepte = montrer_modal() == resultats::ok;
  if (accepte) {
    // The rows kept retain the tie rank and the others rank just after them: a tie at rank 5 with
    // 2 rows kept gives the others rank 7.
    const int gardes = ListBox1.nombre();
    for (int i = 0; i < ListBox1.nombre(); ++i) {
      Alo* l = static_cast<Alo*>(ListBox1.objet(i));
      set_nieme(l, COL_STATUT, statut_bon);
    }
    for (int i = 0; i < ListBox2.nombre(); ++i) {
      Alo* l = static_cast<Alo*>(ListBox2.objet(i));
      set_nieme(l, COL_STATUT, statut_mauvais);
      set_nieme(l, COL_RANG, IntToEnt(egalite + gardes));
    }
  }
  // The form outlives this call, so the lists are emptied to leave no pointers to ranking rows
  // behind.
  ListBox1.vider();
  ListBox2.vider();
  return accepte;
}

// The form itself is made at the first opening, when the installed function calls fiche_barrage,
// and not here.
void installer_fiche_barrage() {
  installer_dialogue_barrage([](const std::string& legende, const std::string& bon,
                                const std::string& mauvais, int places, int egalite,
                                Alo* statut_mauvais, Alo* statut_bon, Alo* lignes, bool note_series,
                                bool demander_tous) {
    return fiche_barrage().preparer(legende, bon, mauvais, places, egalite, statut_mauvais,
                                    statut_bon, lignes, note_series, demander_tous);
  });
}

}  // namespace valdore
