// The model part of the document menus: after a menu's fixed items, a separator and one item
// per model file of a document type's sub-folder (documents/model_files.h), each item running
// the menu's first item's handler under its own caption, and the model that an item's caption
// names. installer_menus_modeles puts them behind the real document services
// (ServicesDocumentsReels::remplir_menu_modeles and modele_de_menu); installer_fenetre_documents
// calls it.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class ElementMenu;

// Appends a separator and one item per ".txt" file of the sub-folder (ascending text order,
// the sub-folder as a prefix), each with the click handler of the menu's first item; nothing
// without files.
void ajouter_menu_modeles(ElementMenu& menu, const std::string& type,
                          const std::string& sous_dossier);
// Removes the model part (from the first separator at position 3 or later) and appends the
// current one.
void maj_menu_modeles(ElementMenu& menu, const std::string& type, const std::string& sous_dossier);
// The model named by the clicked item's caption (its "&" marks removed), or nil.
Alo* charger_modele_menu(ElementMenu& element, const std::string& type);

// Installs the two above in the real document services (nothing before installer_documents).
void installer_menus_modeles();

}  // namespace valdore
