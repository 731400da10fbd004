// The few formula lookups of the bout entry, the progress machine and the rankings that the
// tables engine's own formula reader does not answer; each goes through the pools services
// (or the formula object itself), so that the tables library links whichever formula reader
// stands behind them.
#pragma once

#include "lang/objects.h"
#include "lang/values.h"
#include "services/pool_services.h"
#include "tables/formula_access.h"

#include <string>

namespace valdore::bouts {

inline Alo* formule() {
  Alo* f = val_symbole(StrToSym("ma_formule"));
  return est_objet(f) ? f : nullptr;
}
inline Alo* tour_de_poules(int n) { return services_poules().tour_de_poules_no(n); }
inline int poules_du_tour(int n) {
  return get_prop_entier(tour_de_poules(n), StrToSym("nombre_poules"));
}
inline int classes_a_la_fin() { return services_poules().nb_classes_fin(); }
// Doublings from 1 to reach n (0 for n <= 1).
inline int doublements(int n) {
  int r = 0;
  for (long long p = 1; p < n; p *= 2) ++r;
  return r;
}

// Stores a ranking of the tables phase through the tables engine's ranking port (the real
// store stands behind it once the pools layer is installed).
inline void ranger_classement(const std::string& nom, int tour, Alo* lignes) {
  stocker_classement(nom, tour, lignes);
}

}  // namespace valdore::bouts
