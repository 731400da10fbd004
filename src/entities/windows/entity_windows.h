// The windows of the entities that the model reaches through its seams: the entry form as
// the maker of every table's entry form, and the search and multi-selection dialogs as the
// entity search, the reserve search and the multi-selection of every table. Start-up
// installs them (installer_fenetres_entites); the model's tables keep working without them
// (no entry form, the searches' plain choices).
#pragma once

namespace valdore {

// Installs both, the competition chooser of a multi-competition base, the merge dialog of
// the hand merge, the version dialog of the official-rules mode and the table windows
// (installer_vues_tables_fenetres) (start-up).
void installer_fenetres_entites();
// The entity search, the reserve search and the multi-selection of every table through the
// search and multi-selection dialogs.
void installer_dialogues_tables();

}  // namespace valdore
