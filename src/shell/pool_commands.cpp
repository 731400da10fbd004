#include "shell/pool_commands.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/values.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_formula_view.h"
#include "pools/round_closing.h"
#include "pools/round_redo.h"
#include "pools/windows/pools_window.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "shell/main_window.h"
#include "tables/constitution.h"
#include "tables/match_entry_seam.h"
#include "tables/team_matches.h"

namespace valdore {

bool commande_constitution_poules() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return false;
  // Before the pools, a formula with rounds of pools starts with the composition of round 1.
  if (etat_est("debut") && nb_tours_poules_formule() > 0)
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  if (!etat_est("poules", "constitution")) {
    information(texte("pas_moment_constitution"));
    return false;
  }
  return fiche_poules::constitution2Click();
}

void installer_fenetre_poules_programme(TFicheAppli& f) {
  installer_fenetre_poules();
  SuitesFenetrePoules su;
  su.page_poules = [&f] { return f.page_de_classe("poules"); };
  su.aller_accueil = [&f] { f.aller_a_la_table("accueil", true); };
  su.onglet_poules_montre = [&f] { return f.donnee_courante() == "poules"; };
  su.saisir_match_poule = [] { saisir_match(StrToSym("matchPoule"), false, ""); };
  su.ordre_equipes = [] { commande_ordre_equipes(); };
  su.page_pistes = [&f] { f.aller_a_la_table("piste", true); };
  su.entrer_page_poules = [&f] {
    if (Onglet* o = f.onglet("poules")) f.clic_onglet(*o);
  };
  installer_suites_fenetre_poules(std::move(su));
}

void installer_commandes_poules(TFicheAppli& f) {
  // Composing the pools and closing a round are the pools window's own commands.
  ElementMenu& menu = *f.Comptition1;
  // The order sheet of team matches: shown for team competitions (not for mixed weapons),
  // which the menu checks each time it opens.
  ElementMenu& ordre = menu.ajouter("Saisiedelordredesequipes1", texte_maj("sais_ordre_equipe"));
  ordre.sur_clic = [] { commande_ordre_equipes(); };
  ordre.fixer_visible(false);
  const bool diapo = f.mode_diapo();
  menu.sur_clic = [avant = std::move(menu.sur_clic), &ordre, diapo] {
    if (avant) avant();
    ordre.fixer_visible(!diapo && competition_ouverte() && est_par_equipes() &&
                        !est_equipes_armes_mixtes());
  };
}

bool commande_ordre_equipes() {
  if (!competition_ouverte() || !est_par_equipes() || mode_diapo()) return false;
  // During the pools the team matches of the pools, afterwards those of the tables.
  saisir_ordre_rencontre(StrToSym(etat_est("poules") ? "matchPoule" : "match"), "");
  return true;
}

bool commande_constitution_tableaux() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return false;
  if (services_poules().nb_suites_tableaux() < 1) {
    information(texte("pas_de_tableau"));
    return false;
  }
  // Tables are constituted once the pools are over (or at once in a formula without pools):
  // never in the middle of a round, whose phase the constitution would otherwise overwrite.
  const bool sans_poules = etat_est("debut") && nb_tours_poules_formule() == 0;
  if (!sans_poules && !etat_est("tableaux") && !etat_est("termine")) {
    information(texte("pas_moment_constitution_tableaux"));
    return false;
  }
  return constitution2Click();
}

bool commande_cloture_tour() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return false;
  if (!etat_est("poules", "en_cours")) {
    information(texte("pas_moment_cloture"));
    return false;
  }
  return services_poules().cloturer_tour_poules(false);
}

}  // namespace valdore
