// The documents of the pools phase as the pools window starts them: each menu item of the
// window's document, HTML and web menus calls commande_document_poules with the item's
// component name ("feuilles_poules1", "heurepiste1", "placement_equipes_doc" ...). The
// documents build a model object and hand it to the document window through the documents
// seam.
#pragma once

#include <string>

namespace valdore {

// Starts the document command of the item; false when the name is not a pools document
// command (the caller then tells the user).
bool commande_document_poules(const std::string& nom_element);
// Whether the item is one of the pools documents' commands.
bool est_commande_document_poules(const std::string& nom_element);

}  // namespace valdore
