// The pools layer behind the pools services: what the layers below ask of the rankings,
// the pools and the save counters is answered by this layer once start-up installs it.
#pragma once

namespace valdore {

// Installs the pools layer's services, the formula's included (start-up; tests that save
// pools or tables).
void installer_services_pools();

}  // namespace valdore
