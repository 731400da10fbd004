/*
 * Finds duplicate entities, reports them, and merges one entity into another across the open
 * tables and their reserves. The two searches list duplicates on the console and return true only
 * when the user agrees to go on. Both the automatic and the hand merge end in fusionner_lignes,
 * which points references at the kept entity before deleting the dropped row. Two replaceable
 * functions, held in function statics, let a caller supply the search for an entity and the choice
 * of the pair to merge.
 */
#include "entities/entity_merge.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "entities/duplicates.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "formats/message_arguments.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"

#include <string>
#include <vector>

namespace valdore {

namespace {

std::string classe_agreee(Alo* classe, const char* n) { return libelle_classe(classe, n); }

// Writes the lines to a cleared console, then the summary.
void console_rapport(const std::vector<std::string>& lignes, const std::string& resume) {
  cacher_console();
  effacer_console();
  console_lignes(lignes);
  console("");
  console(std::string(28, '*'));
  console(resume);
  console("");
}

// The affiliation fields of the table's class whose type is the merged class.
std::vector<Alo*> champs_de_type(Alo* classe_table, Alo* classe_fusion) {
  // A class may have several fields of the merged type, so all of them are collected; the result
  // is empty when the class does not refer to it.
  std::vector<Alo*> r;
  for (Alo* l = get_prop(classe_table, sym("affiliations")); l; l = cdr(l)) {
    Alo* d = description_champ(classe_table, car(l));
    if (get_prop(d, sym("type")) == classe_fusion) r.push_back(car(l));
  }
  return r;
}

RechercheEntite& recherche() {
  static RechercheEntite r;
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reports

bool chercher_doublons_affiliations(bool rapport_seul) {
  // With rapport_seul the outcome is only shown, even when nothing is found, and the result is
  // false. Otherwise an empty search stays silent and the user's answer is returned.
  std::vector<std::string> lignes;
  int total = 0;
  std::vector<std::pair<Alo*, int>> par_table;
  for (const char* c : {"ligue", "club"}) {
    TFicheEntites* t = fiche_table(sym(c));
    if (!t) continue;
    int n = 0;
    lister_doublons(t, true, lignes, n);
    total += n;
    par_table.emplace_back(t->classe_table, n);
  }
  if (total == 0) {
    if (rapport_seul) information(texte("pas_doublon"));
    return false;
  }
  std::string m = message("n_doublons", {IntToEnt(total)});
  console_rapport(lignes, m);
  for (auto& [classe, n] : par_table) {
    // A table without duplicates gets no merging advice, although it was searched.
    if (n == 0) continue;
    const std::string p = message("Pour_fusionner", {StrToChaine(classe_agreee(classe, "2"))}) +
                          " " + texte("use_agglomerer");
    console(p);
    m += "\r" + p;
  }
  if (rapport_seul) {
    information(m);
    return false;
  }
  return question(m + "\r\r" + texte("faire_fusions") + "\r" + texte("dire_oui_pour_voir"), true);
}

bool chercher_vrais_doublons(bool rapport_seul) {
  std::vector<std::string> lignes;
  int total = 0;
  for (const char* c : {"tireur", "arbitre"}) {
    TFicheEntites* t = fiche_table(sym(c));
    if (!t) continue;
    int n = 0;
    lister_doublons(t, false, lignes, n);
    total += n;
  }
  // Unlike the search on affiliations, this one says nothing when it finds nothing, even with
  // rapport_seul, so it can follow another report without an extra box.
  if (total == 0) return false;
  const std::string m = message("n_vrais_doublons", {IntToEnt(total)});
  console_rapport(lignes, m);
  if (rapport_seul) {
    information(m);
    return false;
  }
  return question(m + "\r\r" + texte("faire_suppressions") + "\r" + texte("dire_oui_pour_voir"),
                  true);
}

void RechercheDoublonsClick() { chercher_doublons_affiliations(true); }

// ---------------------------------------------------------------------------------------
// Merging

bool remplacer_dans_entite(Alo* classe_table, Alo* e, Alo* champ, Alo* gardee, Alo* lachee,
                           Alo* classe_fusion) {
  // The test is on the identity of the object, not on its text: an entity that refers to a
  // namesake of the dropped one is left alone.
  if (get_prop(e, champ) != lachee) return false;
  put_prop(e, gardee, champ);
  // The parent affiliations taken again from the kept entity, level by level.
  Alo* m = get_prop(description_champ(classe_table, champ), sym("mere"));
  // Two chains are climbed in step: m in the entity's class, g in the merged class. For a fencer
  // whose club is replaced, with league above club and nation above league, the first pass copies
  // the kept club's league and the second its nation. The climb stops when either chain ends.
  Alo* g = car(get_prop(classe_fusion, sym("affiliations")));
  Alo* source = gardee;
  Alo* classe_source = classe_fusion;
  while (m && g) {
    put_prop(e, get_prop(source, g), m);
    m = get_prop(description_champ(classe_table, m), sym("mere"));
    g = get_prop(description_champ(classe_source, g), sym("mere"));
  }
  return true;
}

void remplacer_affiliation(TFicheEntites* t, Alo* classe_fusion, Alo* lachee, Alo* gardee) {
  const std::vector<Alo*> champs = champs_de_type(t->classe_table, classe_fusion);
  if (champs.empty()) return;
  // Entities start at row 1, so the last one is at nb_lignes() - 1.
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    bool change = false;
    // The |= does not short-circuit: each field is treated even after an earlier one has changed.
    for (Alo* c : champs)
      change |= remplacer_dans_entite(t->classe_table, e, c, gardee, lachee, classe_fusion);
    // One mark and one redraw per row, however many of its fields changed.
    if (change) {
      marquer_modification_fiche(t, e);
      t->afficher_entites_ligne(r);
    }
  }
}

void fusionner_lignes(TFicheEntites* t, int gardee, int lachee, bool log) {
  Alo* g = t->entite(gardee);
  Alo* l = t->entite(lachee);
  if (!g || !l || g == l) return;
  if (log) {
    console("");
    console(texte("fusion_de") + " " + texte_affichage(g) + " " + texte("avec") + " " +
            texte_affichage(l));
  }
  // Held for the whole merge: replacing the references and deleting the row could otherwise
  // release the object while it is still being compared. The matching dereferencer comes last.
  incr_compte(l);
  for (TFicheEntites* autre : std::vector<TFicheEntites*>(tables_ouvertes()))
    remplacer_affiliation(autre, t->classe_table, l, g);
  // The reserves keep no reference to the dropped entity either.
  for (TFicheEntites* autre : tables_ouvertes())
    for (Alo* c = autre->liste_reserve; c; c = cdr(c))
      for (Alo* champ : champs_de_type(autre->classe_table, t->classe_table))
        remplacer_dans_entite(autre->classe_table, car(c), champ, g, l, t->classe_table);
  // Deleted only once tables and reserves point to the kept entity. Nothing is copied from the
  // dropped entity's own fields.
  t->supprimer_ligne_entite(lachee);
  dereferencer(l);
}

int fusion_automatique_table(TFicheEntites* t) {
  if (!t) return 0;
  int n = 0;
  int r = 1;
  // The last row has no row after it to compare with. With three identical entities in rows 1 to
  // 3, row 1 absorbs row 2, then the former row 3 that has moved up, and n ends at 2. The loop
  // counts on each merge removing a row.
  while (r < t->nb_lignes() - 1) {
    const int d = dejaNomPrenomMemeAffil(t, t->entite(r), r + 1, -1);
    if (d > r) {
      fusionner_lignes(t, r, d, true);
      marquer_modification_fiche(t, nullptr);
      ++n;
      continue;  // row r again: it may have further duplicates
    }
    ++r;
  }
  if (n) t->combien();
  return n;
}

void fusionner_doublons_affiliations() {
  int total = 0;
  // From the widest affiliation to the narrowest: merging two nations gives their leagues the same
  // nation, so leagues that differed only by it can then match, and likewise clubs after leagues.
  for (const char* c : {"nation", "ligue", "club"})
    total += fusion_automatique_table(fiche_table(sym(c)));
  if (total > 0) information(message("fusion_de_n_doublons", {IntToEnt(total)}));
  // Runs even when nothing was merged, as a report only: fencers and referees are never merged
  // here.
  chercher_vrais_doublons(true);
}

// ---------------------------------------------------------------------------------------
// The hand merge

void installer_recherche_entite(RechercheEntite r) {
  // Noted before the move, since r can no longer be relied on afterwards. An empty function brings
  // back the built-in list choice.
  noter_couture("installer_recherche_entite", static_cast<bool>(r));
  recherche() = std::move(r);
}

int rechercher_entite(TFicheEntites& t, const std::string& cle_titre) {
  if (recherche()) return recherche()(t, cle_titre);
  std::vector<std::string> textes;
  for (int r = 1; r < t.nb_lignes(); ++r) textes.push_back(texte_affichage(t.entite(r)));
  auto i = choix_parmi(texte_maj(cle_titre), textes, -1);
  // The choice counts from 0 and the rows from 1: the third text has index 2 and gives row 3. A
  // result of 0 means that nothing was chosen.
  return i ? *i + 1 : 0;
}

namespace {
ChoixAgglomeration& choix_agglomeration() {
  static ChoixAgglomeration c;
  return c;
}
}  // namespace

void installer_choix_agglomeration(ChoixAgglomeration c) {
  noter_couture("installer_choix_agglomeration", static_cast<bool>(c));
  choix_agglomeration() = std::move(c);
}

// The variable exists only for its initializer, which registers the storage at start-up. The
// function static guarantees that this storage is constructed by the time its address is taken.
[[maybe_unused]] const bool instantane_choix_agglomeration = enregistrer_instantane_couture(
    "installer_choix_agglomeration", instantane_stockage(&choix_agglomeration));

void agglomrer1Click(TFicheEntites& t) {
  if (t.nb_lignes() - 1 < 2) return;  // nothing to merge
  int gardee = 0, lachee = 0;
  // Without an installed choice, or when it returns false, no pair is merged by hand; the
  // automatic merge at the end runs in either case.
  if (choix_agglomeration() && choix_agglomeration()(t, gardee, lachee))
    fusionner_lignes(&t, gardee, lachee, false);
  marquer_modification_table(sym("club"));
  marquer_modification_table(sym("ligue"));
  t.combien();
  fusionner_doublons_affiliations();
}

}  // namespace valdore
