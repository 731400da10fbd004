/*
 * Sorts the rows of a table window by its order list t.ordre, and chooses that list. choisir_ordre
 * copies the order stored in the class under a key, sorts and sets the check marks; the two
 * competition menus add or remove a leading idcompetition criterion and sort again. The sort works
 * on a list of entities, then moves the grid rows by a permutation and keeps the same entity
 * selected. installer_tri_tables has to run before other code can sort through outils_tables().
 */
#include "entities/sorting.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <unordered_map>

namespace valdore {

namespace {

// Shared by all the tables: set from one window, it affects another only at that window's next
// choisir_ordre in multi mode.
bool switch_par_competition = false;

bool une_de(const std::string& c, std::initializer_list<const char*> noms) {
  for (const char* n : noms)
    if (c == n) return true;
  return false;
}

using Comparateur = bool (*)(Alo*, Alo*, Alo*);

// Both the test a_trier and the sort take their comparator here, so they judge the order alike.
Comparateur comparateur_de(TFicheEntites& t) {
  return t.classe_table == voc().piste ? comparer_pistes : comparer_selon_ordre;
}

// Pairs a menu item with the order key it stands for. choisir_ordre goes through the whole table
// to set the check marks, so an item left out would not have its mark updated.
struct ElementPrevu {
  const char* nom;
  const char* cle;
};
const ElementPrevu ELEMENTS_ORDRE[] = {{"alpha", "ordre_alpha"},
                                       {"structure", "ordre_structure"},
                                       {"parserie", "ordre_serie"},
                                       {"menuOrdreClub", "ordre_club"},
                                       {"menuOrdreLigue", "ordre_ligue"},
                                       {"menuOrdreCID", "ordre_CID"},
                                       {"menuOrdreRegion", "ordre_region"},
                                       {"menuOrdreNation", "ordre_nation"},
                                       {"menuOrdreLicence", "ordre_licence"},
                                       {"menuOrdreLicence_fie", "ordre_licence_fie"},
                                       {"menuOrdreID", "ordre_ID"},
                                       {"menuOrdreStatus", "ordre_status"},
                                       {"MenuOrdreCoach", "ordre_coach"},
                                       {"MenuOrdreCoachyellowcard", "ordre_coach_card"},
                                       {"points1", "ordre_points"}};

}  // namespace

// Comparing neighbours is enough, and the first pair out of order ends the scan. The comparator
// must answer true for equal entities, or the table would be sorted again each time. Without an
// order, or with fewer than two entities, there is nothing to sort.
bool a_trier(TFicheEntites& t) {
  if (!t.ordre) return false;
  Comparateur cmp = comparateur_de(t);
  for (int r = 1; r + 1 < t.nb_lignes(); ++r)
    if (!cmp(t.ordre, t.entite(r), t.entite(r + 1))) return true;
  return false;
}

// Returns the number of rows that hold another entity than before, 0 when the order was already
// right.
int trier_table(TFicheEntites& t) {
  // Stands before the early return, so the two menu items follow the state of the competition even
  // when no row moves.
  if (t.classe_table == voc().suite_tableaux)
    if (t.extension) {
      const bool avant_tableaux = get_prop(competition_courante(), sym("etat")) != sym("tableaux");
      t.extension->activer("Chargmodle1", avant_tableaux);
      t.extension->activer("chgtFormuTab", avant_tableaux);
    }
  if (!t.ordre || !a_trier(t)) return 0;
  // The entity is remembered, not its row number, so the selection can follow it.
  Alo* courante = t.entite(t.grille.ligne());
  Alo* l = nullptr;
  // cons puts in front, so going from the last row up gives the list in row order.
  for (int r = t.nb_lignes() - 1; r >= 1; --r) l = cons(t.entite(r), l);
  l = trier(comparateur_de(t), t.ordre, l);
  // The rows move with their cells (texts and objects), so that a row whose entity changed
  // shows the new entity's texts without formatting them again; a row whose entity is the
  // same is not touched.
  std::unordered_map<Alo*, int> ancienne;
  // Former places count from 0 for row 1, as the permutation does.
  for (int r = 1; r < t.nb_lignes(); ++r) ancienne.emplace(t.entite(r), r - 1);
  std::vector<int> permutation;
  permutation.reserve(ancienne.size());
  int reecrites = 0, nouvelle = 0, r = 1;
  // If rows A, B, C sort to C, A, B, the permutation is 2, 0, 1 and all three rows count as
  // rewritten.
  for (Alo* c = l; consp(c); c = cdr(c), ++r) {
    const int de = ancienne.at(car(c));
    permutation.push_back(de);
    if (de != r - 1) ++reecrites;
    if (car(c) == courante) nouvelle = r;
  }
  // Only the cells of the list go; the entities still belong to the rows.
  liberer_cellules(l);
  if (reecrites > 0) {
    t.grille.ordonner_lignes(1, permutation);
    // What the index says of the old row places no longer holds once the rows have moved.
    t.invalider_index();
  }
  if (nouvelle > 0) t.grille.selectionner(std::max(0, t.grille.colonne()), nouvelle);
  return reecrites;
}

void choisir_ordre(TFicheEntites& t, const std::string& cle) {
  Symbole* k = sym(cle.c_str());
  Symbole* classe = t.classe_table;
  t.cle_ordre = k;
  Alo* ordre = get_prop(classe, k);
  // Only the list is replaced: t.cle_ordre and the check mark stay those of ordre_structure.
  if (est_ffe() && cle == "ordre_structure")
    if (Alo* ffe = get_prop(classe, sym("ordre_structure_ffe"))) ordre = ffe;
  // A copy, so that the class's stored order is untouched when t.ordre is changed or replaced.
  Alo* copie = copylist(ordre);
  if (mode_multi() && switch_par_competition)
    copie = cons(sym("idcompetition"), cons(voc().croissant, copie));
  affecter_liste(t.ordre, copie);
  trier_table(t);
  if (t.extension) {
    for (const ElementPrevu& e : ELEMENTS_ORDRE) t.extension->cocher(e.nom, cle == e.cle);
    t.extension->montrer("MenuGlobal", mode_multi());
    t.extension->montrer("MenuParcompetition", mode_multi());
  }
}

// Depends on its arguments alone, and hidden items are left out of the result. For "nation"
// without ffe only alpha remains; "club" gets alpha, structure, menuOrdreLigue and
// menuOrdreNation.
std::vector<ElementOrdre> elements_menu_ordre(const std::string& k, bool ffe, bool par_equipes,
                                              const std::string& texte_ligue) {
  std::vector<ElementOrdre> v;
  const bool ni_nation_ni_assistant = !une_de(k, {"nation", "assistant"});
  auto mettre = [&](bool visible, const char* nom, const char* cle, std::string legende) {
    if (visible) v.push_back({nom, cle, std::move(legende)});
  };
  mettre(true, "alpha", "ordre_alpha", "ordre_alpha");
  mettre(ni_nation_ni_assistant, "structure", "ordre_structure", "ordre_structure");
  mettre(une_de(k, {"tireur", "equipe"}), "parserie", "ordre_serie", "ordre_serie");
  mettre(!une_de(k, {"club", "ligue", "nation", "assistant"}), "menuOrdreClub", "ordre_club",
         "ordre_club");
  // ffe is tested first, so it wins over a texte_ligue of "etat". Only the caption varies; the key
  // stays ordre_ligue.
  const std::string lig = ffe                     ? "ordre_departements"
                          : texte_ligue == "etat" ? "ordre_etat"
                                                  : "ordre_ligue";
  mettre(!une_de(k, {"ligue", "nation", "assistant"}), "menuOrdreLigue", "ordre_ligue", lig);
  mettre(ffe && ni_nation_ni_assistant, "menuOrdreCID", "ordre_CID", "ordre_CID");
  mettre(ffe && ni_nation_ni_assistant, "menuOrdreRegion", "ordre_region", "ordre_region");
  mettre(ni_nation_ni_assistant, "menuOrdreNation", "ordre_nation", "ordre_nation");
  mettre(une_de(k, {"arbitre", "tireur"}), "menuOrdreLicence", "ordre_licence", "ordre_licence");
  mettre(une_de(k, {"arbitre", "tireur"}), "menuOrdreLicence_fie", "ordre_licence_fie",
         "ordre_licence_fie");
  mettre(une_de(k, {"tireur", "equipe", "arbitre"}), "menuOrdreID", "ordre_ID", "ordre_ID");
  mettre(une_de(k, {"equipe", "tireur"}), "menuOrdreStatus", "ordre_status", "ordre_status");
  // The coach orders go with the fencers in individual events and with the teams in team events,
  // never with both.
  const bool coach = (k == "tireur" && !par_equipes) || (k == "equipe" && par_equipes);
  mettre(coach, "MenuOrdreCoach", "ordre_coach", "coach");
  mettre(coach, "MenuOrdreCoachyellowcard", "ordre_coach_card", "carton_coach");
  mettre(une_de(k, {"equipe", "tireur"}), "points1", "ordre_points", "ordre_points");
  return v;
}

// Here the key also serves as the caption. The list is built at the first call and the reference
// stays valid for the whole run.
const std::vector<ElementOrdre>& tous_elements_ordre() {
  static const std::vector<ElementOrdre> v = [] {
    std::vector<ElementOrdre> l;
    for (const ElementPrevu& e : ELEMENTS_ORDRE) l.push_back({e.nom, e.cle, e.cle});
    return l;
  }();
  return v;
}

void alphaClick(TFicheEntites& t) { choisir_ordre(t, "ordre_alpha"); }
void structureClick(TFicheEntites& t) { choisir_ordre(t, "ordre_structure"); }
void parserieClick(TFicheEntites& t) { choisir_ordre(t, "ordre_serie"); }

bool par_competition() { return switch_par_competition; }

void MenuParCompetitionClick(TFicheEntites& t) {
  switch_par_competition = true;
  // The test keeps a second click from adding the pair twice.
  if (car(t.ordre) != sym("idcompetition")) {
    Alo* o = cons(sym("idcompetition"), cons(voc().croissant, copylist(t.ordre)));
    affecter_liste(t.ordre, o);
  }
  trier_table(t);
  if (t.extension) {
    t.extension->cocher("MenuParcompetition", true);
    t.extension->cocher("MenuGlobal", false);
  }
}

void MenuGlobalClick(TFicheEntites& t) {
  switch_par_competition = false;
  if (car(t.ordre) == sym("idcompetition")) {
    // cddr drops the criterion together with its direction: (idcompetition croissant a b) becomes
    // (a b). The copy is made before t.ordre is replaced.
    Alo* o = copylist(cddr(t.ordre));
    affecter_liste(t.ordre, o);
  }
  trier_table(t);
  if (t.extension) {
    t.extension->cocher("MenuGlobal", true);
    t.extension->cocher("MenuParcompetition", false);
  }
}

void installer_tri_tables() {
  // The wrapper returns nothing, so callers through the hook do not get the count of rewritten
  // rows.
  outils_tables().trier_table = [](TFicheEntites& t) { trier_table(t); };
}

}  // namespace valdore
