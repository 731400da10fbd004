// The documents of the tables phase as the tables window starts them: each menu item of the
// window's document, HTML and web menus calls commande_document_tableaux with the item's
// component name ("tableau1", "feuillesdematch1" ...). The
// documents build a model object and hand it to the document window through the documents
// seam.
#pragma once

#include <string>

namespace valdore {

// Starts the document command of the item; false when the name is not a tables document
// command (the caller then tells the user).
bool commande_document_tableaux(const std::string& nom_element);
// Whether the item is one of the tables documents' commands.
bool est_commande_document_tableaux(const std::string& nom_element);

}  // namespace valdore
