#include "shell/pool_commands.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/values.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_formula_view.h"
#include "services/pool_services.h"
#include "shell/main_window.h"

namespace valdore {

bool commande_constitution_poules() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return false;
  if (etat_est("debut")) fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  if (!etat_est("poules", "constitution")) {
    information(texte("pas_moment_constitution"));
    return false;
  }
  return fiche_poules::constitution2Click();
}

void installer_commandes_poules(TFicheAppli& f) {
  ElementMenu& menu = *f.Comptition1;
  ElementMenu& constitution = menu.ajouter("constitution2", texte_maj("menu_constitution_poules"));
  constitution.sur_clic = [] { commande_constitution_poules(); };
  SuitesComposition& suites = suites_composition();
  TFicheAppli* fenetre = &f;
  suites.sauvegarde_immediate = [fenetre](const std::string& appelant) {
    fenetre->minuterie().sauvegarde_immediate(appelant);
  };
  suites.rafraichir_fenetre_poules = [] { services_poules().poules_actualiser(); };
}

}  // namespace valdore
