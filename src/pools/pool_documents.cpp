#include "pools/pool_documents.h"

#include "base/interaction.h"
#include "base/texts.h"

namespace valdore {

bool est_commande_document_poules(const std::string&) { return false; }

bool commande_document_poules(const std::string& nom_element) {
  if (!est_commande_document_poules(nom_element)) return false;
  information(texte("partie_pas_encore_disponible"));
  return true;
}

}  // namespace valdore
