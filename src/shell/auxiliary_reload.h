// What an auxiliary or display station reloads when the state file of the main computer
// says that something changed: the competition and formula objects from the main file, and
// the entity tables from their files. A file caught half-written by the main computer is
// detected and changes nothing: the old objects and rows stay, and the next reading of the
// state file tries again.
#pragma once

#include <functional>
#include <string>

namespace valdore {

// Fills the hooks of the state file's reader (competition/station_state.h); the folder is
// asked of the function at each reload.
void installer_rechargements_auxiliaire(std::function<std::string()> dossier_competition);

// The main file reloaded (ma_competition and ma_formule forms only) when it reads whole:
// false, and nothing evaluated, when it is cut (its last form is not closed).
bool recharger_fichier_competition(const std::string& fichier);
// The table of the class reloaded from its file in the folder, its rows keeping their
// entity objects (recharger_lignes_reception); when the file is missing or cut midway every
// row stays. False then, or when the class has no table.
bool recharger_table_classe(const std::string& classe, const std::string& dossier);

// repertoire_web: the web files folder, auxiliary folder + "/Web", created on demand; on an
// auxiliary station following the network (auxiliary folder "a_calculer") the auxiliary
// folder becomes the first resource folder + "/temp/compe-" + the network identifier first.
// Empty when it cannot be used. The identifier must be a plain name (letters, digits, "-",
// "_"): it comes from another computer.
std::string repertoire_web(std::string& dossier_auxiliaire, const std::string& ressources1,
                           const std::string& id_reseau);

}  // namespace valdore
