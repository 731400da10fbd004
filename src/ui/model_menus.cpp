/*
 * Rebuilds a submenu behind its first item, then gives each listed file a click handler that loads
 * its model.
 */
#include "ui/model_menus.h"

#include "platform/menu.h"
#include "services/document_services.h"

#include <string>

namespace valdore {

void lister_modeles_sous_menu(ServicesDocuments& documents, Fiche& fenetre, ElementMenu& sous_menu,
                              Alo* type, const std::function<void(Alo* modele)>& action) {
  if (!documents.modeles_disponibles()) return;
  while (sous_menu.nombre() > 1) sous_menu.retirer(sous_menu.element(sous_menu.nombre() - 1));
  documents.maj_menu_modeles(fenetre, sous_menu, type, std::string());
  for (size_t i = 1; i < sous_menu.nombre(); ++i) {
    ElementMenu* fichier = &sous_menu.element(i);
    if (fichier->est_separateur()) continue;
    // The handler copies the action but only points to the service, the item and the type, so
    // these must outlive it.
    fichier->sur_clic = [&documents, fichier, type, action] {
      if (Alo* modele = documents.charger_modele_menu(*fichier, type)) action(modele);
    };
  }
}

}  // namespace valdore
