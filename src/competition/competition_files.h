// The competition's own files seen from the language's memory file: saving a pool or a table
// object into its file of the competition folder, with the save counters handed to the
// pools services, and the readable description of a competition file's name (pools,
// rankings, tables) that read errors show.
#pragma once

#include <string>

#include "lang/values.h"

namespace valdore {

// Saves a pool (pouleT<nutour>P<numero>.txt) or a table (tableau<NOM>.txt) object into the
// folder through the memory file it holds under MemoryFile (made when missing, with
// preparation set to 1); the lines are rebuilt under the options "0R" only when preparation
// is 1. The file name is given back in nom_fichier. True on success; never raises.
bool sauver_poule_ou_tableau(bool poule, Alo* objet, const std::string& dossier,
                             std::string& nom_fichier);
// Saves a pool or table with numSave, numSaveCopie at 0 and without ModifWeb in the file,
// then hands the outcome to the pools services (fixer_compteurs_sauvegarde) and puts
// ModifWeb back. Nothing on an auxiliary or display station.
void sauver_et_diffuser(bool poule, Alo* objet, const std::string& dossier, int copie);
// The description of a competition file from its name: "Pool 3 - Round 1", the ranking of
// a round, the phase of a table; empty for any other file.
std::string decrire_fichier_competition(const std::string& nom_fichier);
// Installs decrire_fichier_competition as the language's file description (start-up).
void installer_fichiers_competition();

}  // namespace valdore
