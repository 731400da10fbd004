#include "tables/table_hooks.h"

#include "competition/current_competition.h"

namespace valdore {

std::string CrochetsTableaux::dossier_competition() {
  return fenetre_application().dossier_competition();
}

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

void installer_crochets_tableaux(CrochetsTableaux* c) { courants() = c ? c : &nuls(); }

}  // namespace valdore
