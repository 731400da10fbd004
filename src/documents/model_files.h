// Document model files, and what the document menus list of them. A model is a text file
// holding one object of the value syntax whose type (as text, any case) is its folder's:
// the folder "models" of the first resource folder ("diapomodels" on a display station),
// then one folder per document type (list, poule, tableau, match_sheets ...) with any
// sub-folders below it; slide-show scripts lie in the folder "scripts" of the same tree.
//
// A loaded model gets under `modele` the name it was loaded by (the bare file name when
// chosen in the open dialog, the name relative to the type folder when loaded by name).
// Loaded models belong to the caller. Each document type remembers, for the run, the
// sub-folder of its folder from which the user last chose a model; the menus of that type
// list the models of that sub-folder. Nothing here raises: an unreadable or foreign file
// gives nothing (and "mauvais_modele" where the user asked for it).
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The model root (the first resource folder + "/models" or "/diapomodels"); tests may set
// their own root (empty: back to the resource folder's).
std::string racine_modeles();
void fixer_racine_modeles(const std::string& racine);

// The remembered sub-folder of a document type (empty at start).
std::string& sous_dossier_modele(const std::string& type);

// The common loader: resultat 0 loaded (of the type when verifier), 1 nothing could be read,
// 2 a value was read but is not an object of that type; with avec_message a failed check
// shows "mauvais_modele".
Alo* lire_modele(bool verifier, const std::string& type, const std::string& nom, int& resultat,
                 bool avec_message);
// The model of the type folder's file `nom` after the type check, or nil.
Alo* charger_modele(const std::string& type, const std::string& nom, bool avec_message,
                    int& resultat);
// The value of the file `nom` of the folder `dossier` of the root, unchecked, silent.
Alo* charger_fichier_modele(const std::string& dossier, const std::string& nom);
// The open dialog in the type folder (or its remembered sub-folder, created when missing):
// the model chosen, or nil when cancelled or of another type ("mauvais_modele"). The
// sub-folder is updated from the folder of the chosen file.
Alo* choisir_modele(const std::string& type, std::string& sous_dossier);
// The ".txt" files of the type folder's sub-folder, the sub-folder as a prefix ("sub\a.txt"),
// ascending in the value order of texts; empty when there are none.
std::vector<std::string> fichiers_modeles(const std::string& type, const std::string& sous_dossier);
// The model of that name (its "&" marks, from a menu caption, removed), or nil.
Alo* charger_modele_nomme(const std::string& nom, const std::string& type);

}  // namespace valdore
