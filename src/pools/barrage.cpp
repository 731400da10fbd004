/*
 * Settles a cut in a ranked list: rows up to the cut rank get the good status, and a tie that
 * crosses the cut goes to a question or to the installed dialog. traiter_barrage does the work,
 * and three hooks pass it their own statuses and texts for a pool, for exemptions and for a round.
 * The dialog sits in one function-local slot; while that is empty, a default answering false takes
 * its place, so the tie comes back with ok false.
 */
#include "pools/barrage.h"

#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"

namespace valdore {

namespace {

// Until the pools windows install the barrage dialog, a tie at the cut is not settled.
DialogueBarrage& dialogue_installe() {
  static DialogueBarrage d;
  return d;
}

bool sans_dialogue(const std::string&, const std::string&, const std::string&, int, int, Alo*, Alo*,
                   Alo*, bool, bool) {
  return false;
}

}  // namespace

void installer_dialogue_barrage(DialogueBarrage d) {
  noter_couture("installer_dialogue_barrage", static_cast<bool>(d));
  dialogue_installe() = std::move(d);
}

// The constant exists only for its initialiser, which registers the slot at start-up.
[[maybe_unused]] const bool instantane_dialogue_barrage = enregistrer_instantane_couture(
    "installer_dialogue_barrage", instantane_stockage(&dialogue_installe));

// traiter_barrage calls the result untested, so an empty slot yields the default rather than an
// empty std::function, whose call would throw.
const DialogueBarrage& dialogue_barrage() {
  static const DialogueBarrage defaut = sans_dialogue;
  return dialogue_installe() ? dialogue_installe() : defaut;
}

int traiter_barrage(bool demander_tous, bool note_series, Alo*& lignes, bool& ok,
                    Alo* statut_mauvais, Alo* statut_bon, const std::string& cle_mauvais,
                    const std::string& cle_bon, const std::string& legende, int coupe) {
  int resultat = coupe;
  int i = 1;
  int egalite = 0;
  if (coupe > 0) {
    // The rows must come sorted by rank, since the walk stops at the first rank past the cut. With
    // cut 2 and ranks 1, 2, 2, 4 the third row has i = 3 and rank 2, so egalite becomes 2 and i
    // ends at 4: three rows hold the good status for two places.
    for (Alo* c = lignes; consp(c); c = cdr(c)) {
      Alo* l = car(c);
      if (est_hors_combat(nieme(l, COL_STATUT))) continue;
      const int rang = colonne_entiere(l, COL_RANG);
      if (i == coupe + 1 && rang <= coupe) egalite = rang;
      if (rang > coupe) break;
      set_nieme(l, COL_STATUT, statut_bon);
      ++i;
    }
  }
  ok = true;
  if (egalite != 0) {
    bool tous = false;
    // Taking all is offered at the cut of a round's qualifiers, during the pools, and at the
    // exemption cut of a table's constitution, during the tables: both cuts may grow by the
    // tied entities. A later recomputation (the competition finished) asks nothing.
    if (demander_tous && (phase_poules() || etat_est("tableaux"))) {
      tous = question(legende + "\r" + texte("prend_tous_les_tir") + " (" +
                          std::to_string(egalite) + " -> " + std::to_string(i - 1) + ") ?",
                      true);
      if (tous) resultat = i - 1;
    }
    if (!tous) {
      information(legende);
      // In the same example 2 - 2 + 1 = 1 place is left for the tied rows, and 3 - 2 = 1 row must
      // go.
      const int places = coupe - egalite + 1;
      ok = dialogue_barrage()(legende, message(cle_bon, IntToEnt(places)),
                              message(cle_mauvais, IntToEnt((i - 1) - coupe)), places, egalite,
                              statut_mauvais, statut_bon, lignes, note_series, demander_tous);
      // Another number kept (where the caller allows it): the places follow the rows kept.
      if (ok && demander_tous) {
        int gardes = 0;
        for (Alo* c = lignes; consp(c); c = cdr(c))
          if (nieme(car(c), COL_STATUT) == statut_bon) ++gardes;
        resultat = gardes;
      }
    }
  }
  if (ok) lignes = trier(comparer_triplets, nullptr, lignes);
  return resultat;
}

void installer_barrages() {
  installer_barrage_poule([](Alo* lignes_triees, int coupe) {
    // This hook gets its list by value and cannot hand back a sorted one, so it works on a copy,
    // frees those cells and answers only ok.
    Alo* l = copylist(lignes_triees);
    bool ok = false;
    traiter_barrage(false, false, l, ok, sym("e"), sym("q"), "pas_qual_poule", "qual_poule",
                    texte("bar_dans_poule"), coupe);
    liberer_cellules(l);
    return ok;
  });
  installer_barrage_exemptes([](Alo*& lignes, int coupe) {
    bool ok = false;
    traiter_barrage(false, false, lignes, ok, sym("q"), sym("x"), "non_exemptes", "exempte",
                    texte("bar_exemptes") + " - " + texte("rang") + " : " + std::to_string(coupe),
                    coupe);
    return ok;
  });
  installer_barrage_tour([](Alo*& lignes, int coupe, const std::string& titre, bool& regle) {
    return traiter_barrage(true, false, lignes, regle, sym("e"), sym("q"), "elimine", "qualifie",
                           titre, coupe);
  });
}

}  // namespace valdore
