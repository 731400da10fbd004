// The referee half of ServicesArbitresPistes: what the pools and tables windows ask of the
// referee assignment and activity.
#include "base/interaction.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "pools/formula.h"
#include "referees_pistes/assignment_rows.h"
#include "referees_pistes/assignment_window_seam.h"
#include "referees_pistes/referee_activity.h"
#include "referees_pistes/referees_pistes_services.h"

namespace valdore {

void ServicesArbitresPistes::affecter_arbitres(bool poules, Alo* tableaux) {
  const OuvrirAffectation& ouvrir = fenetre_affectation();
  if (!ouvrir) {
    information(texte("partie_pas_encore_disponible"));
    return;
  }
  Alo* tableau = consp(tableaux) ? car(tableaux) : tableaux;
  ouvrir(poules, poules ? tour_courant() : 0, poules ? nullptr : tableau);
}

std::string ServicesArbitresPistes::texte_affiliation(Alo* personne) {
  return texte_affiliation_personne(personne);
}

Alo* ServicesArbitresPistes::activite_arbitres(int sorte, int drapeau) {
  return calculer_activite_arbitres(sorte, false, PorteeActivite{}, drapeau != 0);
}

void ServicesArbitresPistes::marquer_arbitres(int valeur) { marquer_arbitres_activite(valeur); }

// Flag 0 the document, otherwise its HTML page.
void ServicesArbitresPistes::document_activite_arbitres(int drapeau) {
  document_activite(drapeau != 0);
}

void ServicesArbitresPistes::document_appels_video() { document_appels(); }

}  // namespace valdore
