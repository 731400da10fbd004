// The pool object and the store of pools.
//
// A pool (poule) is an object: nutour, numero, les_tir_cons (entities in composition order),
// les_tir_feuille (sheet order: grid rows and columns and the places of the order of
// bouts), ordre_des_matches, type_ordre, n_pistes, critere_placement, piste_no, heure,
// arbitre, arbitreVideo, grille (n rows of n cells; a cell is a list: symbol, touches
// scored by the row entity, further elements; "***" on the diagonal), grille_plus, scores
// (ranking rows in sheet order), plein, complete, bloque, en_cours, cle, date_OED, numSave,
// numSaveCopie and preparation (1 while the file text must be rebuilt).
//
// Every pool of the competition lives in one cache, newest first; each is saved to
// "pouleT" round "P" number ".txt" in the competition folder (and the copy folder), loaded
// at opening and read again from the main computer's folder on secondary stations. The
// file keeps the lines it was read from, so that an unchanged pool is written back byte for
// byte. The read times of a pool (last check, last real read) are kept by the cache beside
// it, never in the file.
//
// A pool file that cannot be read gives an empty pool marked illisible (vrai): it keeps the
// round whole, is never saved (so that it can never overwrite the real file), and its file
// is read again on the next access until it reads.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// Creates a pool (counters 0): nutour, numero, les_tir_cons; its sheet order and order of
// bouts chosen (the number of orders of the previous pool given to the choice); arbitre,
// piste_no and heure copied from the previous pool when there is one. A new object.
Alo* poule(int tour, int numero, Alo* entites, bool demander_pistes, char dedoublement,
           Alo* ordre_fourni, Alo* precedente, bool cas_speciaux);
// The pool's grid, made empty (n x n cells of two nils, "***" on the diagonal) and stored
// when missing.
Alo* grille_poule(Alo* p);
// The cell of row i and column j (from 0); nil outside the grid.
Alo* cellule_poule(Alo* p, int i, int j);

// ---- the store ----

Alo* get_poule(int tour, int numero, const std::string& appelant);
Alo* chercher_poule(int tour, int numero, bool frais, const std::string& appelant);
Alo* poule_en_cache(int tour, int numero);
// Replaces the cached pool of that round and number (the store holds the new one).
void mettre_poule_cache(int tour, int numero, Alo* p);
// Removes it and frees its file buffer.
void oter_poule_cache(int tour, int numero);
// Empties the cache (closing the competition, releasing the cached objects).
void vider_poules();
// The number of cached pools.
int nb_poules_en_cache();
// On a secondary station, every cached pool is read again from its file at its next access
// (the refresh of the pools window).
void oublier_lectures_poules();
// True for a pool whose file could not be read.
bool poule_illisible(Alo* p);

// Marks a pool (or a table) changed: new stamp, the two pool-changed flags raised,
// preparation 1, each save counter at 0 raised to 1. Nothing on a secondary station.
void marquer_modifie(Alo* objet, const std::string& appelant);
// The two flags read by the main timer: provisional ranking and publishing.
bool& poules_modifiees();
bool& poules_modifiees_web();
// For each object: with raz both counters 0; the modification counter raised to its stamp.
void marquer_objets_a_sauver(Alo* objets, bool raz, const std::string& appelant);

// Reads a pool file: the object (keys replaced by entities, counters 0, its file lines kept
// for saving), or an empty object of that number marked illisible when it cannot be read;
// lu tells which. A regular file is tried that many times, 50 ms apart (a file may be caught
// while another station replaces it); a missing file, or one that is not a regular file, is
// not tried at all. A file holding a line beyond reason is not parsed, and what is not this
// pool is refused: a competitor listed twice, an object of another kind (an entity, a
// table), another pool's number, a grid that is not one row and one cell per competitor, a
// score out of range.
Alo* lire_poule(int tour, int numero, const std::string& chemin, bool& lu, int essais = 3);
// Why the last lire_poule refused its file ("not a regular file", "competitor listed twice:
// <key>", ...); empty when the file was missing or did not parse.
std::string& raison_illisible();
// Loads all pools at opening; false when one was unreadable or missing. The round and the
// count of pools come from files: a round beyond the formula's rounds, or a count beyond
// the competitors of the table (at most 10000), is refused by name and not walked. Each
// failed file is refused by name (E03 or E04 console line with its path).
bool charger_poules();
// Saves the pools whose counters say so; true when nothing is left to save.
bool sauver_poules();
// Writes every cached pool into the folder; false at the first failure.
bool verifier_sauvegarde_poules(const std::string& dossier);
// Drops the pools of round n and later and the rankings that follow from them.
void oter_poules_des_tours(int n, bool garder_classement_entree);

// The position (from 1) of the bout between places i and j in the pool's merged order; 0
// when absent.
int numero_match_poule(Alo* p, int i, int j);
// Sends bout results of the pool to the main computer (auxiliary station): with tous every
// bout whose two cells hold a symbol, otherwise the bout between places i and j (from 1,
// either order). Each bout goes as one results document; with results sent by UDP, every
// document sent enters the register of results waiting for acknowledgement in place of any
// older one of the same bout, a bout without result too (a cleared or paused result must
// reach the main computer as surely as a decided one). A bout whose document could not be
// made leaves the register alone.
void ecrire_matchs_xml(Alo* p, bool tous, int numero_poule, int i, int j);
// The result code of the bout between places i and j (from 0) and the status texts of both
// sides ("m" medical abandon, "a", "z", "f", or empty): "3" both withdrawn, "1" i won or j
// withdrew, "2" the reverse, "0" touches without result, "i" nothing.
std::string code_resultat_bout(Alo* p, int i, int j, std::string& statut_i, std::string& statut_j);
// The number of pools of the current round.
int nb_poules_courant();
// Over the pools of the round that are not complete: (without piste, without time, 0,
// without any result), a new list.
Alo* nb_sans_piste_heure_arbi_resu(int tour);

// On an auxiliary station, the bouts of the old pool still waiting for acknowledgement
// copied into the pool read again: cell by cell when both sheets hold the same entities in
// the same order, otherwise by the entities' keys; a bout whose fencers are not both in
// the new pool is dropped and logged. The bouts are (i j) places of the old pool.
void copier_matchs_non_acquittes(Alo* ancienne, Alo* nouvelle, Alo* bouts);

}  // namespace valdore
