// Closing a round of pools and the rankings after the pools.
//
// Closing the current round builds its ranking from the rows the pool results computed
// (pools/pool_results.h), qualifies by rank in the pool and then through the ranking up to
// the round's cut (a tie across the cut is settled by the barrage installed here), stores
// the ranking of the round (claspou_fin_N), builds the entry ranking of the next round
// (claspou_init_N+1) or, after the last round, the ranking after pools (clas_fin_poules)
// and moves the phase on. Closing is refused while a pool of the round is missing or still
// has results to enter (or a pool tie left unsettled): the user is told which pools.
//
// The same computation without the cut, the storing or the phase change is the
// provisional ranking of the round in progress (pools/provisional_ranking.h).
//
// Rankings are kept by the ranking store (pools/ranking_store.h) under these names:
//   claspou_fin_N     ranking of round N after its cut (round number N)
//   claspou_init_N+1  entry ranking of round N+1: qualified of round N with its exempted
//   clas_fin_poules   ranking after the last round (round number 100)
//
// Kind letters of the pool rankings: I entry ranking of round N (x q a f z), X its exempted
// (x), F ranking after pools (x q a f z), T ranking of round N (x q e a f z), Q its
// qualified (q), E its eliminated (e a f z); M medals and P provisional have a title only.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// ---- the barrage at the round's cut ----

// Settles the cut of a round: given the round's rows sorted and numbered, the cut and the
// heading of the question, gives the rows that keep a place the status q (the others keep
// e), replaces the rows by their list sorted by status, rank and name, and answers the
// number qualified. regle false when the user cancelled: the round then stays in progress
// and nothing is stored. The barrage window installs its own; by default no barrage is
// fenced: every non-withdrawn row ranked within the cut qualifies, the tied ones included.
using BarrageTour =
    std::function<int(Alo*& lignes, int coupe, const std::string& titre, bool& regle)>;
void installer_barrage_tour(BarrageTour barrage);
int qualifier_tour_par_rang(Alo*& lignes, int coupe, const std::string& titre, bool& regle);

// ---- what closing asks of the later layers ----

// Do-nothing until installed (the pages, the general ranking, the backup and the windows
// live above the pools).
struct SuitesCloture {
  std::function<bool()> constitution_en_cours;    // a pool or table constitution runs
  std::function<void(int tour)> publier_poules;   // pools pages of the round, published
  std::function<void()> classement_general;       // the general ranking recomputed
  std::function<void()> etat_web;                 // the competition state to the web
  std::function<bool()> pistes_connectees;        // pistes still connected
  std::function<void()> reinitialiser_pistes;     // every piste window reset
  std::function<void()> afficher_premiere_poule;  // the pools window on its first pool
  // Versions of the documents: the composite document is being built; the version number
  // and date of a document (name, object); the version dialog (kind, object, name,
  // subtitle, title), true when the version changed.
  std::function<bool()> document_global_en_cours;
  std::function<void(const std::string& nom, Alo* objet, int& version, double& date)>
      lire_version_document;
  std::function<bool(const std::string& genre, Alo* objet, const std::string& nom,
                     const std::string& sous_titre, const std::string& titre)>
      gerer_version_document;
};
void installer_suites_cloture(SuitesCloture suites);

// ---- closing and ranking the current round ----

// The ranking of the current round (a new list of new rows). final: close the round (cut,
// store, phase); not final: the provisional ranking, sorted on the bouts due, nothing
// stored. par_rang_poule: the special ranking by rank in the pool (asked first). nombre_tireurs
// receives the number of fencers on the pool sheets. Nil when nothing was ranked: outside
// the round's fencing, a pool missing or unfinished, the special ranking refused. A cut left
// unsettled still gives the rows, with nothing stored.
Alo* classement_des_poules(bool final, bool par_rang_poule, int& nombre_tireurs);
// The menu command: the line in the round's results log, the pistes reset, the round
// closed (classement_des_poules final), the general ranking recomputed, the pools window on
// its first pool. Nothing on an auxiliary or display station. True when the round was closed.
bool cloturer_tour_poules(bool par_rang_poule);

// Builds and stores the entry ranking of round N+1 from claspou_fin_N, or after the last
// round the ranking after pools.
void calculer_clas_fin_poules(int tour);
// Adds to each row the bouts, victories and touches of the same entity in rounds
// tour-1 .. tour-nombre+1 (their claspou_fin rankings).
void cumuler_tours_precedents(Alo* lignes, int tour, int nombre);
// The first row whose entity is loosely equal to the entity, or nil.
Alo* ligne_classement_de(Alo* entite, Alo* lignes);
// no_premier_tour_entier (the last of rounds 1..n fenced without withdrawal) and afe_ici
// (status, round, pool of a withdrawal) of every competitor, from the pools' rows.
void calcule_tour_entier_tire(int n);

// ---- reading the rankings ----

// Rows of a kind of round N (the store's rows, each copied onto its entity), a new list;
// entites_du_classement gives their entities.
Alo* lignes_du_classement(char genre, int tour);
Alo* entites_du_classement(char genre, int tour);
// The entities of the entry ranking of round N with their ranking properties set from the
// ranking of round N, ranks shifted by the exempted (exports). A new list.
Alo* classement_fin_tour(int tour);
// The title of a kind (empty for an unknown letter).
std::string titre_classement(char genre);
// The round the user picks for that kind; 0 when cancelled or not available.
int choisir_tour_classement(char genre);
// The legend of the indicators.
std::string legende_indicateurs();
// The version of the constitution or results documents of round N (the description object
// the documents are made from): unless the composite document is being built, the version
// dialog is offered first. The version number, and its date into date.
int versionner_document_poules(bool constitution, int tour, Alo* description,
                               const std::string& sous_titre, double& date);

}  // namespace valdore
