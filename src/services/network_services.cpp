/*
 * Holds the one network default needing dialogs and texts, outside the header.
 */
#include "services/network_services.h"

#include "base/interaction.h"
#include "base/texts.h"

namespace valdore {

void ServicesReseau::ouvrir_chat() { information(texte("partie_pas_encore_disponible")); }

}  // namespace valdore
