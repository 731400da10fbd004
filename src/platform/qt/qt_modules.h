// The program's modules: shared libraries of the build that hold what only some windows need
// (the printer and its dialog, the serial lines), loaded on first use, so that no program pays
// at start-up for the libraries they stand on. A module is looked for beside the program (an
// installation lays it there) and in the build tree; each holds a version entry that must
// answer the version of this build, so that a module of another build is refused rather than
// called.
#pragma once

#include <string>
#include <vector>

namespace valdore {

// Where the modules are looked for: beside the program, then the build tree's folder of them.
std::vector<std::string> dossiers_modules();

// The entry point `entree` of module `nom` (file name without lib and .so), from the first of
// the folders holding a module whose entry `entree_version` answers `version`; the module stays
// loaded to the end of the program. Raises std::runtime_error naming the module, with the
// reason for each folder, when no folder serves.
void* charger_entree_module(const std::vector<std::string>& dossiers, const char* nom,
                            const char* entree_version, int version, const char* entree,
                            const std::string& description);

}  // namespace valdore
