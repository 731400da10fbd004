// The referees, pistes and timetable subsystem as the rest of the program sees it: the
// implementation of ServicesArbitres that start-up installs. The piste half (piste table,
// piste windows, timetable) and the referee half (assignment, activity) are defined in their
// own units; this class only gathers them behind the one interface.
#pragma once

#include "services/referee_services.h"

namespace valdore {

class ServicesArbitresPistes final : public ServicesArbitres {
 public:
  bool disponible() const override { return true; }

  // ---- pistes, piste windows and timetable ----

  // ---- referees: assignment and activity ----
  // Opens the assignment window (referee_services.cpp).
  void affecter_arbitres(bool poules, Alo* tableaux) override;
  std::string texte_affiliation(Alo* personne) override;
  Alo* activite_arbitres(int sorte, int drapeau) override;
  void marquer_arbitres(int valeur) override;
};

// Installs the subsystem's services (once; the object lives for the run).
void installer_services_arbitres_pistes();

}  // namespace valdore
