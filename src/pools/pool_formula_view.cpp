/*
 * Reads the formula's phase, rounds and series for the pools by forwarding to the formula layer,
 * adding only a default state, comparison by name and lower-case text.
 */
#include "pools/pool_formula_view.h"

#include "base/text_helpers.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"

namespace valdore {

namespace {}  // namespace

Alo* formule_des_poules() { return formule_courante(); }

// A stored state that is not a symbol reads as debut, so callers can compare the answer without a
// test of their own.
Symbole* etat_phase() {
  Alo* e = etat_courant();
  return est_symbole(e) ? static_cast<Symbole*>(e) : sym("debut");
}

Symbole* etape_phase() {
  Symbole* phase = nullptr;
  Symbole* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  return etape;
}

int tour_phase() { return tour_courant(); }

bool phase_poules() { return en_phase_poules(); }

bool etat_est(const char* etat, const char* etape) {
  if (etat_phase() != sym(etat)) return false;
  return !etape || etape_phase() == sym(etape);
}

int nb_tours_poules_formule() { return nb_tours_poules(); }

Alo* tour_de_poules_formule(int tour) { return tour_de_poules_no(tour); }

int nb_poules_tour_formule(int tour) { return nb_poules_tour(tour); }

std::vector<std::string> noms_suites_formule() {
  std::vector<std::string> noms;
  Alo* suites = liste_entites(sym("suite_tableaux"));
  for (Alo* c = suites; consp(c); c = cdr(c))
    noms.push_back(minuscule_trim(get_prop_texte(car(c), sym_nom())));
  // The names are already copied into strings, so the list's own cells can go.
  liberer_cellules(suites);
  return noms;
}

}  // namespace valdore
