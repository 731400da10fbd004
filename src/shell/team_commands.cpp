/*
 * Puts three team-event items in the competition menu and sends each through one shared check
 * before its action opens; a command's true means the action was started, not that the user
 * completed it.
 */
#include "shell/team_commands.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "shell/main_window.h"
#include "tables/team_matches.h"

namespace valdore {

namespace {

// A team competition open on the main computer; the user is told otherwise.
bool equipes_ouvertes() {
  // Refuses silently here; the message below appears only when an open competition is not by
  // teams.
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return false;
  if (!est_par_equipes()) {
    information(texte("pas_compe_equipes"));
    return false;
  }
  return true;
}

}  // namespace

bool commande_qui_commence_tableaux() {
  if (!equipes_ouvertes()) return false;
  montrer_qui_commence();
  return true;
}

bool commande_qui_1_4_tableaux() {
  if (!equipes_ouvertes()) return false;
  choisir_qui_est_1_4_tableaux(nullptr);
  return true;
}

bool commande_qui_1_4_poules() {
  if (!equipes_ouvertes()) return false;
  choisir_qui_est_1_4_poules();
  return true;
}

void installer_commandes_equipes(TFicheAppli& f) {
  ElementMenu& menu = *f.Comptition1;
  // The closing loop uses this reference after further ajouter calls, so an item must keep its
  // address while others are added.
  ElementMenu& qui = menu.ajouter("QuiCommenceChoix", texte_maj("menu_qui_commence"));
  qui.sur_clic = [] { commande_qui_commence_tableaux(); };
  ElementMenu& tableaux = menu.ajouter("QuiEst1_4_choix", texte_maj("menu_qui_1_4_tableaux"));
  tableaux.sur_clic = [] { commande_qui_1_4_tableaux(); };
  ElementMenu& poules = menu.ajouter("QuiEst1_4_poules", texte_maj("menu_qui_1_4_poules"));
  poules.sur_clic = [] { commande_qui_1_4_poules(); };
  // A display station never changes the competition.
  for (ElementMenu* e : {&qui, &tableaux, &poules}) e->fixer_visible(!f.mode_diapo());
}

}  // namespace valdore
