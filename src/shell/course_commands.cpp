/*
 * Adds the commands that change the course of the competition to the main window's menu and guards
 * them. A click runs a command, which first checks the station, for some pool commands also the
 * state of the pools, and then hands over to the pools or tables code. The result tells whether
 * the course changed.
 */
#include "shell/course_commands.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_modification.h"
#include "pools/round_redo.h"
#include "pools/simulated_filling.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "shell/main_window.h"
#include "tables/table_redo.h"

namespace valdore {

namespace {

// False without an open competition or on an auxiliary or display station; the commands then
// return false without a message.
bool poste_principal() { return competition_ouverte() && !estAuxiliaireOuDiapo(); }

}  // namespace

bool commande_refaire_tour() {
  if (!poste_principal()) return false;
  return fiche_poules::RefairePoulesClick();
}

bool commande_revenir_tour() {
  if (!poste_principal()) return false;
  return fiche_poules::RevenirTourNClick();
}

bool commande_remplissage_poules() {
  if (!poste_principal()) return false;
  // Outside the running pools the user is told why nothing happens, unlike the silent refusal
  // above.
  if (!etat_est("poules", "en_cours")) {
    information(texte("pas_moment_cloture"));
    return false;
  }
  // The filling returns a number; zero means that nothing changed.
  return fiche_poules::remplissageauto1Click() > 0;
}

bool commande_refaire_tableau() {
  if (!poste_principal()) return false;
  return fiche_tableaux::RefaireTableauClick();
}

bool commande_remplissage_tableaux() {
  if (!poste_principal()) return false;
  return fiche_tableaux::remplissageauto1Click() > 0;
}

bool commande_modifier_poules() {
  if (!poste_principal()) return false;
  if (!etat_est("poules", "en_cours")) {
    information(texte("pas_moment_cloture"));
    return false;
  }
  return modifier_poules();
}

// Call it once, since a second call would add the items again. The display mode is read here, when
// the items are created.
void installer_commandes_deroulement(TFicheAppli& f) {
  ElementMenu& menu = *f.Comptition1;
  struct Article {
    const char* nom;
    const char* cle;
    bool (*commande)();
  };
  const Article articles[] = {
      {"RefairePoules", "menu_refaire_tour", commande_refaire_tour},
      {"RevenirTourN", "menu_revenir_tour", commande_revenir_tour},
      {"remplissageautoPoules", "menu_remplissage_auto_poules", commande_remplissage_poules},
      {"RefaireTableau", "menu_refaire_tableau", commande_refaire_tableau},
      {"remplissageautoTableaux", "menu_remplissage_auto_tableaux", commande_remplissage_tableaux},
      {"ModifPoules", "menu_modif_poules", commande_modifier_poules},
  };
  for (const Article& a : articles) {
    ElementMenu& e = menu.ajouter(a.nom, texte_maj(a.cle));
    // The pointer is copied for the capture because the articles array is gone when the item is
    // clicked.
    bool (*commande)() = a.commande;
    e.sur_clic = [commande] { commande(); };
    // A display station never changes the competition.
    e.fixer_visible(!f.mode_diapo());
  }
  // Sets one hook in the shared set and leaves the others alone;
  // installer_changement_cours_programme gives this hook the same action, so change both together.
  SuitesChangementCours& suites = suites_changement_cours();
  suites.rafraichir_fenetre_poules = [] { services_poules().poules_actualiser(); };
}

}  // namespace valdore
