// The store of every ranking of every phase: one entry per ranking file name, kept in
// memory for the open competition, saved to one text file per ranking in the competition
// folder (and in the copy folder while the permanent copy is in use), loaded when a
// competition is opened and read again from the main computer's folder on secondary
// stations. The ranking file format is defined here, and so are the save counters and
// their reports shared by every stored object (pools, tables, rankings, entity tables), and
// the helpers that copy a ranking onto the entities.
//
// An entry (fichier_classement) is an object: nom (the file name without ".txt", a symbol),
// nutour, classement (the rows), date_OED, readTime and readTimeVrai (date-times in days),
// numSave and numSaveCopie (0 saved, 1 or more to be saved). The store holds one entry per
// name, newest first.
//
// Ranking file: a first line ";|date_oed=" stamp "|", then one line per row, every value
// followed by ";": the entity (column 2) as its key, every other value as its display text
// (nil as an empty field). Lines end with CR LF. Reading splits on ";" and ","; an empty
// field is nil, a field of digits an integer, anything else a symbol.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// ---- the store ----

// Stores the rows under the file name (the list becomes the store's): entities ranked twice
// reported, any entry of that name replaced, counters 1 (to be saved), a new stamp, read
// times now, first in the store.
void enregistrer_classement(const std::string& nom_fichier, int tour, Alo* lignes);
// The rows of a ranking, read again from the main computer's folder on a secondary station
// when they are old; each row's entity marked dans_compe. Nil when there is none.
Alo* get_fic_clas(const std::string& nom_fichier);
// The entry, or nil, without any reading.
Alo* entree_classement(const std::string& nom_fichier);
void oter_classement_cache(const std::string& nom_fichier);
// Removes the ranking file of that name (with ".txt") from the competition folder and, while
// the permanent copy is in use, from the copy folder, as a part of the next save of each
// folder (supprimer_avec_ensemble of base/file_set.h). False when a file is still there.
bool supprimer_fichier_classement(const std::string& nom_fichier);
// True when the entry exists and its rows are a list of lists.
bool classement_valide(const std::string& nom_fichier);
// For each entry its name, ":", the number of rows and a blank.
std::string texte_cache_classements();
// The entries, newest first (the store's own list).
Alo* classements_en_memoire();
// Empties the store (closing the competition, releasing the cached objects).
void vider_classements();
// The entry name of a file name: lower case, ".txt" (or any 3-letter extension) removed.
Symbole* nom_classement(const std::string& nom_fichier);

// Loads every ranking file that the phase state calls for (at opening).
void noms_fichiers_classement();
// Saves every entry whose counters say so (not on a secondary station); true when nothing
// is left to save in the competition folder. A second save while one runs is refused.
bool sauver_classements();
// Writes the store into a backup folder. A ranking that is not valid is logged and skipped,
// the others are written; false when any ranking was skipped or failed, with one closing
// console line naming them all.
bool sauvegarde_classements(const std::string& dossier);

// ---- the file ----

// The lines of a ranking file.
std::vector<std::string> lignes_fichier_classement(Alo* lignes, Alo* tampon);
// Writes the entry's ranking into the folder (safe write); true when written.
bool ecrire_classement(Alo* entree, const std::string& dossier);
// Reads a ranking file. With creer, unknown keys make placeholder entities; without, an
// unknown key makes the whole ranking unreadable. The rows (a new list) or nil; lisible
// false when the file could not be read or a key was unknown; the stamp read (a text, or
// nil) into tampon.
// Only a regular file is read, and it is checked whole first: a file that is empty, has
// no header line, holds a control character, a row cut short or a row without a
// competitor key, or fewer or more rows than its header announces ("lignes=N", which our
// own files write; a header without it announces nothing), is refused with the reason
// ("line N: ...") in *raison, and nothing is created.
Alo* lire_fichier_classement(const std::string& chemin, bool creer, std::string& tampon,
                             bool& lisible, std::string* raison = nullptr);
// The check above on the lines of a ranking file: empty when they are sound, else the
// reason.
std::string verifier_lignes_classement(const std::vector<std::string>& lignes);
// The count of rows against the header's "lignes=N": empty when they agree or the header
// gives none, else the reason.
std::string verifier_nombre_rangees(const std::vector<std::string>& lignes);

// ---- save counters shared by every stored object ----

// After a write of the object into the main folder (copie 0) or the copy folder (copie 1):
// written, the counter of that target becomes 0 (for the main folder "Saving made" is
// logged when the old counter was above 1); not written, it becomes its old value + 1 and
// the failure is reported. The other counter takes back its old value.
void fixer_compteurs_sauvegarde(Alo* objet, bool ecrit, int ancien_num_save,
                                const std::string& detail, int copie,
                                const std::string& nom_fichier, int ancien_num_save_copie);
// The report of the n-th failed save of a file: a log line on n = 2, 12, 22 ...; from 22
// on, every 20th failure the help window in red, and the error posted to the web service
// while n is at most 40.
void signaler_echec_sauvegarde(int n, const std::string& nom_fichier, int copie,
                               const std::string& detail);
void signaler_sauvegarde_faite(int ancien, const std::string& nom_fichier);

// ---- copying rankings onto entities ----

// x exempte, q qualifie, a abandon, e elimine, z exclusion, f forfait; nil otherwise.
Alo* statut_de_lettre(Alo* lettre);
// groupe, statut_clas, rang and, for ranks 1 to 3, medaille on the row's entity.
void copier_rang_medaille(Alo* ligne);
// groupe, rang, vic_match, indice, td, rangPoule and matches on the row's entity.
void copier_ligne_classement(Alo* ligne);
// Clears the ranking marks of every competitor / the general-ranking markers c5 and barre.
void raz_rangs_entites();
void raz_c5();
// Sets one property on every entity of the class's table; nil clears it.
void fixer_prop_entites(Alo* classe, Alo* cle, Alo* valeur);

}  // namespace valdore
