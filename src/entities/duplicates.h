// Duplicate detection among the entities of a table: the exact test (same name, first name
// and first affiliation, licences not differing), the approximate test built on a distance
// between names and a threshold that grows with their length, the match of an imported
// entity in a table's reserve, the duplicate report of a table, and the count of missing or
// repeated identifiers and bib numbers.
//
// Texts compared are the entities' nom and prenom and their first affiliation: the first
// field of the class's affiliations, other than equipe, that the entity has set.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

// When the language's Latin-alphabet setting is on, leading and trailing blanks removed;
// when the current code page is "iso-8859-1", lower-cased.
std::string normaliser_nom(const std::string& texte);
// The key under which the exact test compares two entities: their normalised nom and
// prenom.
std::string cle_nom_prenom(Alo* entite);
// The first affiliation value of the entity (nil when none is set).
Alo* premiere_affiliation(Alo* entite);
// Both have a national licence and they differ, or both have an FIE licence and they
// differ.
bool licences_differentes(Alo* a, Alo* b);

// The first row from max(1, premiere) (other than a_sauter) whose entity has the same
// normalised nom and prenom as the entity, the same first-affiliation text and no licence
// that differs; -1 when none. Answered from the table's index of names.
int dejaNomPrenomMemeAffil(TFicheEntites* table, Alo* entite, int premiere, int a_sauter);
// The row from premiere (other than a_sauter) holding the nearest approximate duplicate:
// same first affiliation object (none for clubs), phonetic keys of nom and prenom accepted
// by proximite_nom_prenom (not strict); the smallest distance wins, the upper row on a tie;
// -1 when none, when the Latin-alphabet setting is off, or for the nation table.
int DejaPresqueMemeAffil(TFicheEntites* table, Alo* entite, int premiere, int a_sauter);

// One-way distance from a to b: an extra character costs 1 when it is "-", "_" or ".",
// else 2; a substitution costs 3; characters left over cost 2 each.
int distance_noms(const std::string& a, const std::string& b);
// The smaller of the two one-way distances.
int distance_symetrique(const std::string& a, const std::string& b);
// The summed distance of the trimmed names and first names when it stays within the limit
// of their total length (2, 4, 5, 6, 8 for up to 10, 16, 24, 32 and more characters,
// doubled when not strict); 1000 otherwise.
int proximite_nom_prenom(const std::string& n1, const std::string& p1, const std::string& n2,
                         const std::string& p2, bool strict);

// The entity of the table's reserve list that matches the imported entity: the same full
// name at once, else the nearest within distance 8 once the user confirms; nil otherwise.
// With meme_nation only reserve entities of the same nation are considered.
Alo* chercher_dans_reserve(TFicheEntites* table, Alo* entite, bool meme_nation);

// Appends the duplicate report of the table (every pair once, from its upper row; possible
// duplicates too with approximatifs) to the lines; nombre is the number of pairs.
void lister_doublons(TFicheEntites* table, bool approximatifs, std::vector<std::string>& lignes,
                     int& nombre);

// The number of entities without, or with a repeated, id (sorte 1) or bib number (other
// kinds; 0: none), with a description of the first 20 in texte.
int nombreProblemesID(TFicheEntites* table, int sorte, std::string& texte);

}  // namespace valdore
