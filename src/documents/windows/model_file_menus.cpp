/*
 * Rebuilds the tail of a document menu from the model files on disk. maj_menu_modeles cuts the old
 * tail and ajouter_menu_modeles appends a new one, whose items borrow the first item's handler and
 * caption.
 */
#include "documents/windows/model_file_menus.h"

#include "documents/documents.h"
#include "documents/model_files.h"
#include "platform/menu.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

void ajouter_menu_modeles(ElementMenu& menu, const std::string& type,
                          const std::string& sous_dossier) {
  const std::vector<std::string> entrees = fichiers_modeles(type, sous_dossier);
  if (entrees.empty()) return;
  // A menu with no items yet has no handler to share; the model items are then added without one.
  std::function<void()> gestionnaire = menu.nombre() > 0 ? menu.element(0).sur_clic : nullptr;
  menu.ajouter_separateur(menu.nom() + "_modeles");
  int i = 0;
  for (const std::string& e : entrees) {
    ElementMenu& item = menu.ajouter(menu.nom() + "_modele" + std::to_string(++i), e);
    // The shared handler reads the caption of the item clicked: it is told which one.
    if (gestionnaire) {
      ElementMenu* cible = &item;
      ElementMenu* premier = &menu.element(0);
      item.sur_clic = [premier, cible, gestionnaire] {
        // The caption is lent to the first item only while the handler runs, then put back.
        const std::string legende = premier->legende();
        premier->fixer_legende(cible->legende());
        gestionnaire();
        premier->fixer_legende(legende);
      };
    }
  }
}

void maj_menu_modeles(ElementMenu& menu, const std::string& type, const std::string& sous_dossier) {
  size_t separateur = 0;
  // Scanning down leaves the lowest separator at position 3 or later. With four fixed items, a
  // separator and two models, separateur is 5 and items 7, 6 and 5 go.
  for (size_t i = menu.nombre(); i >= 3; --i)
    if (menu.element(i - 1).est_separateur()) separateur = i;
  if (separateur > 0)
    while (menu.nombre() >= separateur) menu.retirer(menu.element(menu.nombre() - 1));
  ajouter_menu_modeles(menu, type, sous_dossier);
}

Alo* charger_modele_menu(ElementMenu& element, const std::string& type) {
  return charger_modele_nomme(element.legende(), type);
}

void installer_menus_modeles() {
  ServicesDocumentsReels* s = services_documents_reels();
  if (!s) return;
  s->remplir_menu_modeles = [](Fiche&, ElementMenu& menu, const std::string& type,
                               const std::string& sous_dossier) {
    maj_menu_modeles(menu, type, sous_dossier);
  };
  s->modele_de_menu = [](ElementMenu& element, const std::string& type) {
    return charger_modele_menu(element, type);
  };
}

}  // namespace valdore
