#include "pools/pool_formula_view.h"

#include "base/text_helpers.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"

namespace valdore {

namespace {

Symbole* s(const char* nom) { return StrToSym(nom); }

}  // namespace

Alo* formule_des_poules() { return val_symbole(s("ma_formule")); }

Symbole* etat_phase() {
  Alo* e = get_prop(formule_des_poules(), s("etat"));
  return est_symbole(e) ? static_cast<Symbole*>(e) : s("debut");
}

Symbole* etape_phase() {
  Alo* e = get_prop(formule_des_poules(), s("etatTour"));
  return est_symbole(e) ? static_cast<Symbole*>(e) : nullptr;
}

int tour_phase() { return EntToInt(get_prop(formule_des_poules(), s("nutour"))); }

bool phase_poules() { return etat_phase() == s("poules"); }

bool etat_est(const char* etat, const char* etape) {
  if (etat_phase() != s(etat)) return false;
  return !etape || etape_phase() == s(etape);
}

int nb_tours_poules_formule() { return nb_entites(s("tour_de_poules")); }

Alo* tour_de_poules_formule(int tour) {
  if (tour < 1) return nullptr;
  return entite_ligne(s("tour_de_poules"), tour);
}

int nb_poules_tour_formule(int tour) {
  return get_prop_entier(tour_de_poules_formule(tour), s("nombre_poules"));
}

std::vector<std::string> noms_suites_formule() {
  std::vector<std::string> noms;
  Alo* suites = liste_entites(s("suite_tableaux"));
  for (Alo* c = suites; consp(c); c = cdr(c))
    noms.push_back(minuscule_trim(get_prop_texte(car(c), sym_nom())));
  liberer_cellules(suites);
  return noms;
}

}  // namespace valdore
