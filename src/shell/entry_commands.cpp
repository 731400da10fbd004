/*
 * Fills the competition menu from a local table that pairs an item's name and caption key with its
 * action. The preconditions are tested at the click and not at installation, so the items need no
 * updating when the competition opens, closes or changes phase. The three pool actions pass
 * through moment_poules; the two table actions ask only for an open competition.
 */
#include "shell/entry_commands.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/values.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/pool_formula_view.h"
#include "shell/main_window.h"
#include "tables/match_entry_seam.h"

namespace valdore {

namespace {

// The pools are entered only while a round is being fenced.
bool moment_poules() {
  // With no competition open the click does nothing and says nothing; the message is kept for an
  // open competition whose pools are not in the state "en_cours".
  if (!competition_ouverte()) return false;
  if (!etat_est("poules", "en_cours")) {
    information(texte("pas_moment_saisie_poules"));
    return false;
  }
  return true;
}

}  // namespace

void installer_commandes_saisie(TFicheAppli& f) {
  ElementMenu& menu = *f.Comptition1;
  struct Commande {
    const char* nom;
    const char* cle;
    void (*action)();
  };
  const Commande commandes[] = {
      {"SaisiePoules", "menu_saisie_poules",
       [] {
         if (moment_poules()) ouvrir_saisie_poule(true, 0, 0);
       }},
      {"PistesArbitresPoules", "menu_pistes_poules",
       [] {
         if (moment_poules()) ouvrir_saisie_poule(false, 0, 0);
       }},
      {"SaisieMatchPoule", "menu_saisie_match_poule",
       [] {
         if (moment_poules()) saisir_match(StrToSym("matchPoule"), false, "");
       }},
      {"SaisieMatchTableau", "menu_saisie_match",
       [] {
         if (competition_ouverte()) saisir_match(StrToSym("match"), false, "");
       }},
      {"PistesMatchsTableau", "menu_pistes_matchs",
       [] {
         if (competition_ouverte()) saisir_match(StrToSym("piste"), false, "");
       }},
  };
  for (const Commande& c : commandes) {
    ElementMenu& e = menu.ajouter(c.nom, texte_maj(c.cle));
    // The action is a plain function pointer from a lambda without captures, so it stays valid
    // after the local table is gone.
    e.sur_clic = c.action;
    // A display station never changes the competition.
    e.fixer_visible(!f.mode_diapo());
  }
}

}  // namespace valdore
