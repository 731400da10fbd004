#include "tables/table_documents.h"

#include "base/interaction.h"
#include "base/texts.h"

namespace valdore {

bool est_commande_document_tableaux(const std::string&) { return false; }

bool commande_document_tableaux(const std::string& nom_element) {
  if (!est_commande_document_tableaux(nom_element)) return false;
  information(texte("partie_pas_encore_disponible"));
  return true;
}

}  // namespace valdore
