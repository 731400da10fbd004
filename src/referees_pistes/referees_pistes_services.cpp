/*
 * Registers one static service object, whose address outlives the call.
 */
#include "referees_pistes/referees_pistes_services.h"

namespace valdore {

void installer_services_arbitres_pistes() {
  static ServicesArbitresPistes services;
  installer_services_arbitres(&services);
}

}  // namespace valdore
