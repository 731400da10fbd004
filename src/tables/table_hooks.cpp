#include "tables/table_hooks.h"

#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "pools/pool_folders.h"
#include "services/document_services.h"

namespace valdore {

// Where the pools and rankings are saved: the open competition's folder.
std::string CrochetsTableaux::dossier_competition() { return dossier_competition_poules(); }

bool CrochetsTableaux::copie_active() { return copie_poules_active(); }

std::string CrochetsTableaux::dossier_copie() { return dossier_copie_poules(); }

void CrochetsTableaux::sauvegarde_immediate(const std::string& trace) {
  fenetre_application().sauvegarde_immediate(trace);
}

// The composite document's window, through the documents seam (which tells the user when
// the documents layer is not there).
void CrochetsTableaux::document_global() { services_documents().ouvrir_document_global(); }

namespace {
CrochetsTableaux& nuls() {
  static CrochetsTableaux c;
  return c;
}
CrochetsTableaux*& courants() {
  static CrochetsTableaux* c = &nuls();
  return c;
}
}  // namespace

CrochetsTableaux& crochets_tableaux() { return *courants(); }

void installer_crochets_tableaux(CrochetsTableaux* c) {
  noter_couture("installer_crochets_tableaux", c != nullptr);
  courants() = c ? c : &nuls();
}

[[maybe_unused]] const bool instantane_crochets_tableaux =
    enregistrer_instantane_couture("installer_crochets_tableaux", instantane_stockage(&courants));

}  // namespace valdore
