/*
 * Lets the user pick two rows of one entity table and say which one stays after a merge. preparer
 * takes the table's current grid row as the first choice, each search button sets one row number,
 * and the radio group appears once both are known. On OK, accepter checks the pair and leaves the
 * kept row in ligne1, where the callers read it.
 */
#include "entities/windows/merge_dialog.h"

#include "base/code_page.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/message_arguments.h"
#include "lang/messages.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace valdore {

TAgglo::TAgglo() : Fiche("Agglo") {
  fixer_bordure(Bordure::fixe);
  fixer_taille(460, 260);
  fixer_centree(true);
  for (Controle* c : std::initializer_list<Controle*>{&Button1, &Label1, &Button2, &Label2,
                                                      &RadioGroup1, &Button3, &Button4})
    ajouter(*c);
  Button1.fixer_limites(16, 16, 200, 28);
  Label1.fixer_limites(230, 22, 220, 20);
  Button2.fixer_limites(16, 56, 200, 28);
  Label2.fixer_limites(230, 62, 220, 20);
  RadioGroup1.fixer_limites(16, 96, 428, 90);
  Button3.fixer_limites(240, 208, 96, 30);
  Button4.fixer_limites(348, 208, 96, 30);
  Button1.sur_clic = [this] { Button1Click(); };
  Button2.sur_clic = [this] { Button2Click(); };
  Button3.sur_clic = [this] { fixer_resultat_modal(resultats::ok); };
  Button4.sur_clic = [this] { fixer_resultat_modal(resultats::annuler); };
}

void TAgglo::preparer(TFicheEntites* t) {
  table = t;
  Alo* classe = t->classe_table;
  fixer_legende(majuscule_initiale(message("agglo_x", {IntToEnt(2), classe})));
  Button3.fixer_legende(majuscules(texte("ok")));
  Button4.fixer_legende(texte("annuler"));
  // 0 stands for no row chosen, so a cursor on row 0 or past the last row leaves the first choice
  // empty.
  ligne1 = t->grille.ligne() > 0 && t->grille.ligne() < t->nb_lignes() ? t->grille.ligne() : 0;
  ligne2 = 0;
  Label1.fixer_legende(ligne1 ? texte_affichage(t->entite(ligne1)) : std::string());
  Label2.fixer_legende("");
  Button1.fixer_legende(message("chercher_un", {classe}));
  Button2.fixer_legende(message("chercher_autre", {classe}));
  RadioGroup1.fixer_visible(false);
  RadioGroup1.vider();
  RadioGroup1.fixer_indice(0);
}

// The search result replaces the row even when it is 0 or less; the label is then emptied and
// accepter refuses the pair.
void TAgglo::choisir(int& ligne, Etiquette& label) {
  ligne = table ? rechercher_entite(*table, "chercher_compe") : 0;
  label.fixer_legende(ligne > 0 ? texte_affichage(table->entite(ligne)) : std::string());
  maj_choix();
}

void TAgglo::Button1Click() { choisir(ligne1, Label1); }
void TAgglo::Button2Click() { choisir(ligne2, Label2); }

void TAgglo::maj_choix() {
  if (ligne1 > 0 && ligne2 > 0) {
    // The index is read before vider and put back afterwards, so picking another row keeps the
    // choice already made; a negative index becomes the first line.
    const int i = std::max(0, RadioGroup1.indice());
    RadioGroup1.vider();
    RadioGroup1.ajouter_element(texte("resultat") + " : " + texte_affichage(table->entite(ligne1)));
    RadioGroup1.ajouter_element(texte("resultat") + " : " + texte_affichage(table->entite(ligne2)));
    RadioGroup1.fixer_indice(i);
    RadioGroup1.fixer_visible(true);
  }
}

bool TAgglo::accepter() {
  if (ligne1 <= 0 || ligne2 <= 0 || ligne1 == ligne2) return false;
  // Index 1 keeps the second entity: rows 4 and 9 become ligne1 = 9, ligne2 = 4. A second call
  // would swap them back.
  if (RadioGroup1.indice() == 1) std::swap(ligne1, ligne2);
  return true;
}

bool choisir_agglomeration(TFicheEntites* t, TAgglo& d) {
  d.preparer(t);
  if (d.montrer_modal() != resultats::ok) return false;
  return d.accepter();
}

bool choisir_agglomeration_fiche(TFicheEntites& t, int& gardee, int& lachee) {
  TAgglo d;
  if (!choisir_agglomeration(&t, d)) return false;
  gardee = d.ligne1;
  lachee = d.ligne2;
  return true;
}

}  // namespace valdore
