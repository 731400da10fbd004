// The banner pictures of the models: the banner folder of this installation, and the names a
// model fetched from the web service may give (a file name of that folder, nothing else).
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// The first resource folder's "bannieres".
std::string dossier_bannieres();
// A plain file name: not empty, no folder separator or drive, not "." or "..".
bool nom_banniere_simple(const std::string& nom);
// The name of a model's banner to load: as it stands for a local model; for a model fetched
// from the web service (it has a `nom` and no `modele` file), only a plain file name,
// looked for in the banner folder; empty when refused (with a console line).
std::string banniere_a_charger(Alo* modele, const std::string& nom);

}  // namespace valdore
