// placeholder
#include "documents/document_engine.h"
#include "lang/lists.h"
namespace valdore {
void MoteurDocument::affiche_tableaux(Canevas& c, bool dessiner) { suite_liste = debut_page ? cdr(debut_page) : nullptr; }
}  // namespace valdore
