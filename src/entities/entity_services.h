// What the entities layer puts in place at start-up for the layers below it, which cannot
// call it: how an entity still held as a key is found in its table, and the rule computing
// the federation codes cid and region of an entity from its league.
#pragma once

namespace valdore {

// Installs both; called once by the programs right after the start-up steps.
void installer_services_entites();

}  // namespace valdore
