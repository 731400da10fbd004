// The model submenus of the windows: a submenu listing the model files of a document type,
// each file's item loading its model through the documents service and handing it to the
// window's action. What a model is and where its files lie stays with the documents service;
// this file only fills the menu items.
#pragma once

#include "lang/values.h"

#include <functional>

namespace valdore {

class ElementMenu;
class Fiche;
class ServicesDocuments;

// A model submenu of a window listed again before it opens: its first item (the choice of
// a model file in the file dialog) stays, the model files of the type follow it, and each
// file's item calls the action with the model loaded from that file (nothing when the
// file does not load). Nothing while the model files are not there.
void lister_modeles_sous_menu(ServicesDocuments& documents, Fiche& fenetre, ElementMenu& sous_menu,
                              Alo* type, const std::function<void(Alo* modele)>& action);

}  // namespace valdore
