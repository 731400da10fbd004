/*
 * Fills the hooks through which lower layers reach the entity lookup by key, the league codes, the
 * table sorting and the affiliation merge.
 */
#include "entities/entity_services.h"

#include "entities/entity_editing.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/sorting.h"

namespace valdore {

void installer_services_entites() {
  installer_chercher_entite_par_cle(&entite_par_cle);
  installer_codes_ligue();
  installer_tri_tables();
  outils_tables().fusionner_doublons_affiliations = &fusionner_doublons_affiliations;
}

}  // namespace valdore
