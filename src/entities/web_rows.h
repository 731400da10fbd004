// The rows of one entity table for the web data service's copy of the competition: the
// entities changed since the last upload of that table and the keys whose old rows must be
// removed (the changed entities and those deleted since), handed as one batch to the web
// layer's uploader (services/web_services.h, LotBaseWeb). The formula's tables are replaced
// whole for the competition, the others key by key.
#pragma once

#include <string>

namespace valdore {

class TFicheEntites;

// The batch of the table: the number of rows and deleted keys put in it (0: nothing sent),
// or -1 on failure with the error text set ("ERROR 636 TOP ElementsAEnvoyerSurBrivo " and
// the class name). The class's `cles_supprimees` is cleared once its keys are in the batch,
// and left for the next upload while a deletion is in progress or in full-upload mode.
int lignes_pour_base_web(TFicheEntites& t, std::string& erreur);

}  // namespace valdore
