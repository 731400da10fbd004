/*
 * Takes the pools phase backwards, either putting the current round back to its composition or
 * reopening an earlier round as in progress. Both commands go through refaire_ou_revenir_tour,
 * which runs every refusal, question and authorisation before it touches anything, then saves,
 * changes the stored pools, rankings and phase, and has the state of the pools recomputed. The
 * window, pistes and authorisation dialog are reached through one shared set of callbacks, each
 * tested before it is called. The two click handlers add what has to follow a change, such as
 * dropping the provisional ranking.
 */
#include "pools/round_redo.h"

#include "base/interaction.h"
#include "base/seams.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "services/pool_services.h"
#include "services/table_services.h"

namespace valdore {

namespace {

// Held inside the function so that it is constructed on first use, even when another file's static
// initialisation gets here first.
SuitesChangementCours& suites() {
  static SuitesChangementCours r;
  return r;
}

void reinitialiser_pistes() {
  if (suites().reinitialiser_pistes) suites().reinitialiser_pistes();
}

// The pools of round N that already have their results.
int poules_avec_resultats(int tour) {
  // With 8 pools in the formula and 3 still awaiting results, this gives 5.
  const int total = nb_poules_tour_formule(tour);
  const int a_saisir = longueur(get_prop(competition_courante(), sym("poules_a_saisir")));
  return total - a_saisir;
}

// From the tables, going back is possible only during their composition. A finished competition
// allows it when it has no tables or its last round qualified nobody; any other state allows it.
bool retour_permis() {
  if (etat_est("tableaux")) return etat_est("tableaux", "constitution");
  if (etat_est("termine")) {
    Alo* dernier = tour_de_poules_no(nb_tours_poules());
    return nb_suites_tableaux() == 0 || get_prop_entier(dernier, sym("qualifies")) <= 0;
  }
  return true;
}

}  // namespace

void installer_suites_changement_cours(SuitesChangementCours s) {
  // The empty members are recorded before the move below, which would leave s with unspecified
  // contents.
  noter_couture(
      "installer_suites_changement_cours", true,
      membres_vides({{"autorisation_dt_requise", static_cast<bool>(s.autorisation_dt_requise)},
                     {"autorisation_action_DT", static_cast<bool>(s.autorisation_action_DT)},
                     {"reinitialiser_pistes", static_cast<bool>(s.reinitialiser_pistes)},
                     {"rafraichir_fenetre_poules", static_cast<bool>(s.rafraichir_fenetre_poules)},
                     {"etat_auxiliaires_change", static_cast<bool>(s.etat_auxiliaires_change)}}));
  suites() = std::move(s);
}

// Nothing reads this constant; its initialiser does the registering at start-up.
[[maybe_unused]] const bool instantane_suites_changement_cours = enregistrer_instantane_couture(
    "installer_suites_changement_cours", instantane_stockage(&suites));

SuitesChangementCours& suites_changement_cours() { return suites(); }

bool autoriser_changement(const std::string& historique, const std::string& question) {
  if (suites().autorisation_dt_requise && suites().autorisation_dt_requise()) {
    // Authorisation required but no dialog installed counts as a refusal.
    if (!suites().autorisation_action_DT) return false;
    return suites().autorisation_action_DT(historique, texte_maj("Autorisation_retour"),
                                           texte_maj("Objet") + ": " + question);
  }
  historique_action(historique);
  return true;
}

bool refaire_ou_revenir_tour(bool revenir) {
  if (!retour_permis()) {
    information(texte("pour_cela") + " " + texte("arriere") + " " + texte("dans_tableaux"));
    return false;
  }
  const int n = tour_phase();
  // Before the first round there is nothing to redo nor to go back to.
  if (n < 1 || (revenir && etat_est("poules") && n < 2)) {
    information(texte("pas_de_tour_a_changer"));
    return false;
  }
  // Only a round in progress can lose entered results, hence the extra warning with their number.
  if (etat_est("poules", "en_cours")) {
    const int saisies = poules_avec_resultats(n);
    if (saisies > 0 &&
        !question_rouge(message("poules_saisies", IntToEnt(saisies)) + "\r" + texte("perdre"),
                        false))
      return false;
  }
  bool fait = false;
  if (!revenir) {
    const std::string q = message("refaire_poules_tno", IntToEnt(n));
    if (!question(q, false)) return false;
    // Asked after the question, so declining leaves no line in the action history.
    if (!autoriser_changement("### REFAIRE LES POULES DU TOUR No " + std::to_string(n), q))
      return false;
    fenetre_application().sauvegarde_immediate("refaire_poules");
    // Rebuilds the entry ranking of the round being redone: for round 3, claspou_init_3 from
    // claspou_fin_2. Round 1 has no earlier round to build from.
    if (n > 1) calculer_clas_fin_poules(n - 1);
    fixer_etat_formule(sym("poules"), sym("constitution"), n);
    services_poules().poules_vider_listes_affichage();
    reinitialiser_pistes();
    oter_poules_des_tours(n, true);
    if (Alo* ligne = tour_de_poules_formule(n)) {
      put_prop(ligne, sym_vrai(), sym("ModifWeb"));
      put_prop(ligne, nouveau_decimal(maintenant_jours()), sym("DateModif"));
    }
    fait = true;
  } else {
    const bool dans_poules = etat_est("poules");
    // With three rounds, going back from round 3 targets round 2, while going back from the tables
    // targets round 3 itself.
    const int cible = dans_poules ? n - 1 : nb_tours_poules();
    if (cible < 1) return false;
    const std::string q = message("revenir_tour_no", IntToEnt(cible));
    if (!question(q, false)) return false;
    if (!autoriser_changement("### REVENIR AU TOUR No " + std::to_string(cible), q)) return false;
    fenetre_application().sauvegarde_immediate("revenir_tour_poules");
    services_poules().poules_vider_listes_affichage();
    reinitialiser_pistes();
    // From the tables, the target is the last round, whose pools must stay, so nothing is removed.
    if (dans_poules) oter_poules_des_tours(n, false);
    // The target round is being fenced again: the rankings its closing made are made again
    // when it closes (a round in progress reads none of them back from its files).
    oter_classement_cache("claspou_fin_" + std::to_string(cible));
    // This ranking comes from the last round alone, so reopening an earlier one leaves it
    // untouched.
    if (cible == nb_tours_poules()) oter_classement_cache("clas_fin_poules");
    put_prop(competition_courante(), nullptr, sym("poules_a_saisir"));
    fixer_etat_formule(sym("poules"), sym("en_cours"), cible);
    fait = true;
  }
  // Reached only after a change, since every refusal has already returned.
  services_poules().poules_calcule_etat_poules();
  rafraichir_formule();
  return fait;
}

namespace fiche_poules {

bool RefairePoulesClick() {
  if (estAuxiliaireOuDiapo()) return false;
  const bool fait = refaire_ou_revenir_tour(false);
  // Redrawn even when the user declined; the provisional ranking goes only after a real change.
  if (suites().rafraichir_fenetre_poules) suites().rafraichir_fenetre_poules();
  if (fait) effacer_classement_provisoire();
  return fait;
}

bool RevenirTourNClick() {
  if (estAuxiliaireOuDiapo()) return false;
  const bool fait = refaire_ou_revenir_tour(true);
  if (suites().rafraichir_fenetre_poules) suites().rafraichir_fenetre_poules();
  if (fait) {
    // Needed here and not when redoing, since going back withdraws a closed round's ranking.
    services_tableaux().calculer_clas_gene(true);
    effacer_classement_provisoire();
  }
  return fait;
}

}  // namespace fiche_poules

}  // namespace valdore
