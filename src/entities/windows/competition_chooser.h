// The choice of one competition of a multi-competition entity base (TFicheChargt): one
// competitor table holds several competitions, each competitor carrying its competition's
// identifier; writing a base offers "TOUTES" and each identifier found in the table.
// installer_fenetres_entites installs it as the XML writer's chooser.
#pragma once

#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheChargt : public Fiche {
 public:
  TFicheChargt();
  Etiquette Label1{"Label1"};
  ListeDeroulante ComboCompetition{"ComboCompetition"};
  BoutonCommande BtnOK{"BtnOK"};
};

// Shows the chooser modally with "TOUTES" first (preselected) and the identifiers; the
// chosen identifier, or "tous" for "TOUTES" or nothing chosen.
std::string choisir_competition_dans_fiche(const std::vector<std::string>& identifiants);

}  // namespace valdore
