// The composition of a round of pools: who enters the round (pools/pool_round_entry.h),
// how many pools and how many qualifiers (asked through the interaction port, with the
// suggestions a user needs to choose), the placement into the pools
// (pools/composition.h), the pool objects built with their orders of bouts and put in the
// pool store, the lists of pools to enter and to print, the checks that nobody sits in two
// pools or in none, the stored entry ranking of the round ("claspou_init_N"), the phase
// moved to poules / en_cours / N and an immediate save.
//
// Composition runs on the main computer only. What belongs to later layers (the pistes,
// the pages, the pools window, the separation study) is reached through SuitesComposition,
// whose members do nothing until start-up sets them; the immediate save is the main
// window's (fenetre_application).
//
// Cancelling any dialog leaves the round at its composition with nothing created; an error
// while the pools are built is written to the console ("ERROR: create poules | ...") and
// the composition answers false.
#pragma once

#include "lang/values.h"
#include "pools/composition.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// ---- what composition asks of the later layers ----

struct SuitesComposition {
  std::function<void()> reinitialiser_pistes;  // every piste window reset
  // The pages of a new round: competitors (round 1), exempted (when any), pools, web menu.
  std::function<void(int tour, bool avec_exemptes)> publier;
  std::function<void(int tour)> afficher_repartition;  // the separation study
  std::function<void()> rafraichir_fenetre_poules;     // the pools window redrawn
};
void installer_suites_composition(SuitesComposition suites);
SuitesComposition& suites_composition();

// True while a composition creates the pools (the main timer holds back what could read
// half-made pools).
bool composition_poules_en_cours();

// ---- the dialogs' texts ----

// The suggestion lines of the number-of-pools dialog for n entrants: for pool sizes 10 down
// to 4, "p pools of m" when m divides n, else "o pools of m or m-1" when o = n div m + 1
// pools of m or m-1 can hold them; each line preceded by CR.
std::string suggestions_nombre_poules(int n);
// The suggestion of the qualifiers dialog for p % of n: the count (rounded down, or up with
// arrondi_haut) and, between parentheses, the exact figure with two decimals.
std::string suggestion_qualifies(int n, int pourcent, bool arrondi_haut);

// ---- separation criteria ----

// The competitor fields whose type is one of the round's critere_decal_1 .. 3 (class
// symbols such as club, ligue, nation), in that order.
std::vector<Alo*> criteres_decalage(Alo* tour, Alo* classe_competiteurs);
// The league variant of the round: in a French federation competition whose round names a
// league level (ligue cid or region) and whose criteria hold ligue1, the leagues of ligue1
// are compared by that property's text; otherwise none.
VarianteLigue variante_du_tour(Alo* ligne_tour, const std::vector<Alo*>& criteres);
// Whether the class is one of the round's three separation criteria.
bool est_critere_decalage(Alo* classe, Alo* tour);

// ---- counting affiliations (the separation study) ----

// Sets the key to the value (nil for -1) on every entity of each criterion's class; for
// the league field with the league variant, on the symbols made from the leagues' variant
// texts instead.
void raz_compteur_affiliations(const std::vector<Alo*>& criteres, const VarianteLigue& variante,
                               Alo* cle, int valeur);
// Adds 1 to the key on each entity's value of each criterion (the symbol of its league's
// variant text for the league field with the variant).
void compter_affiliations(Alo* entites, const std::vector<Alo*>& criteres,
                          const VarianteLigue& variante, Alo* cle);

// ---- the composition ----

// The operations of the pools window (TFichePoules), which calls them from its menu item and
// button; their own namespace keeps them apart from the tables window's operations of the
// same names.
namespace fiche_poules {
// The menu command "constitution": the whole composition of the current round. True when
// the pools were made.
bool constitution2Click();
// Creates the pools of round N from its entry rows without the exempted (rows: status, rank,
// entity, in entry order): the dialogs, the round values, the placement, the pool objects
// and the checks. True when done; false when cancelled or failed.
bool creer_poules(int tour, Alo* lignes);
}  // namespace fiche_poules
// The size from which the pools of a wheelchair competition are doubled (asked, starting
// at the largest size), stored as the round's dedouble_poules.
void dedoubler_poules_handisport(Alo* tour, int taille);
// Drops the provisional ranking of the round: from the store, and its files from the
// competition and copy folders.
void effacer_classement_provisoire();
// Whether a file of the provisional ranking could not be deleted (the periodic save tries
// again with effacer_fichiers_classement_provisoire).
bool effacement_classement_provisoire_du();
void effacer_fichiers_classement_provisoire();

}  // namespace valdore
