// The choice of one competition of a multi-competition entity base (TFicheChargt): one
// competitor table holds several competitions, each competitor carrying its competition's
// identifier; writing a base offers "TOUTES" and each identifier found in the table.
#pragma once

#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheChargt : public Fiche {
 public:
  TFicheChargt();
  Etiquette Label1{"Label1"};
  ListeDeroulante ComboCompetition{"ComboCompetition"};
  BoutonCommande BtnOK{"BtnOK"};
};

// The competition identifiers of the competitor table, each once, in their order of first
// appearance.
std::vector<std::string> identifiants_competitions();
// Shows the chooser modally with "TOUTES" first (preselected) and the table's identifiers;
// the chosen identifier, or "tous" for "TOUTES" or nothing chosen.
std::string choisir_competition_multi();

}  // namespace valdore
