// Small helpers on texts used by every subsystem: blanks, padding, re-casing, accents,
// character filters, searching, popping lines, words and fields, the natural order of names
// and the phonetic search key.
//
// Texts are 8-bit strings in the chosen code page; positions are 1-based. The helpers marked
// (L) return their input unchanged while alphabet_latin() is off, so that texts written in
// other alphabets are never trimmed, cut or re-cased by rules made for the Latin alphabet.
// A "blank" is the space character.
//
// The number and time helpers (number_helpers.h) and tronquer_points (errors.h) come with
// this header.
#pragma once

#include "base/errors.h"
#include "base/number_helpers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace valdore {

// ---- blanks and control characters ----

std::string sans_espaces(const std::string& texte);  // (L) every blank removed
std::string oter_espaces(const std::string& texte);  // every blank removed, always
// Every character below 32 replaced by a blank.
std::string controles_en_espaces(const std::string& texte);
// Runs of blanks reduced to one, leading blanks dropped, one trailing blank dropped.
std::string reduire_espaces(const std::string& texte);
std::string trim_espaces(const std::string& texte);     // (L) leading and trailing blanks off
std::string trim_guillemets(const std::string& texte);  // (L) ... and double quotes too

// ---- padding ----

// (L) Trimmed, then cut to the width or padded on the right with blanks.
std::string cadrer_gauche(const std::string& texte, int largeur);
// (L) Cut to the width or padded on the left with blanks.
std::string cadrer_droite(const std::string& texte, int largeur);
// Trimmed (L), transliterated from Cyrillic to Latin letters while a transliteration is
// installed, then cut or padded on the right to the width (always).
std::string cadrer_translit(const std::string& texte, int largeur);
// The transliteration of cadrer_translit: installed (the character-set layer's Cyrillic to
// Latin rule) while the open competition has the property CyrillictoLatin, cleared (an
// empty function) otherwise. None at start.
void fixer_translitteration(std::function<std::string(const std::string&)> translitterer);
// The one installed (empty when none).
std::function<std::string(const std::string&)> translitteration_installee();

// ---- re-casing and accents ----

// (L, and only while automatic capitals are on) The first character and every character that
// follows one of " -_'\".,;:!*" upper-cased, all others lower-cased.
std::string majuscules_mots(const std::string& texte);
// (L, only with automatic capitals) The first character upper-cased.
std::string majuscule_initiale(const std::string& texte);
// (L, only with automatic capitals) The whole text upper-cased.
std::string majuscules_auto(const std::string& texte);
// (L) Each accented letter of the Western code page replaced by its plain letter.
std::string sans_accents(const std::string& texte);
// Trimmed and lower-cased.
std::string minuscule_trim(const std::string& texte);

// ---- character filters and replacements ----

// (L) Only ASCII letters, digits, "-" and "_" kept.
std::string alphanum_seul(const std::string& texte);
// Only ASCII letters, digits and the characters of the set kept.
std::string garder_alphanum_et(const std::string& texte, const std::string& ensemble);
// garder_alphanum_et with the set "-_."; a result made of dots only (".", "..") is empty, so
// that a name built from data never means the folder itself or its parent.
std::string nom_fichier_valide(const std::string& texte);
// nom_fichier_valide, or "myfile" when that is empty.
std::string nom_fichier_defaut(const std::string& texte);

int compter_car(char c, const std::string& texte);
int compter_car2(char c, const std::string& texte);
std::string remplacer_car(const std::string& texte, char de, char vers);
std::string slash_unix(const std::string& texte);               // "\" to "/"
std::string pipe_en_tiret(const std::string& texte);            // "|" to "-"
std::string circonflexe_en_tiret(const std::string& texte);     // "^" to "-"
std::string tirets_pour_separateurs(const std::string& texte);  // "^" and "|" to "-"
std::string souligne_en_tiret(const std::string& texte);        // "_" to "-"
std::string sans_esperluette(const std::string& texte);         // every "&" removed
std::string doubler_apostrophes(const std::string& texte);      // every "'" doubled
// A typed time reduced to digits and ":": lower-cased, blanks removed, ".", "," and "h"
// turned into ":", every other character dropped ("14h30" gives "14:30").
std::string normaliser_heure(const std::string& texte);
// When longer than one character: one trailing "?" removed, then one leading "?" (the
// missing-key form "?key?" gives the key).
std::string sans_points_interrogation(const std::string& texte);

// ---- searching and cutting ----

// The characters de..a (1-based, inclusive), clipped to the text; empty when de lies beyond
// the text or beyond a.
std::string sous_chaine(const std::string& texte, int de, int a);
bool contient(const std::string& texte, const std::string& sous, bool ignorer_casse);
// The text, without a leading UTF-8 byte-order mark, begins with debut (compared exactly
// first, then ignoring case when asked).
bool commence_par_bom(const std::string& texte, const std::string& debut, bool ignorer_casse);
bool finit_par_casse(const std::string& texte, const std::string& fin, bool ignorer_casse);

// Pops the first line: up to the first CR; the CR and a LF right after it are removed.
// Without CR, the whole text (which becomes empty).
std::string extraire_ligne(std::string& texte);
// Pops the first blank-separated word: leading blanks skipped, the word up to the next blank,
// the text after that blank left; without blank the word is the rest and the text is emptied.
std::string extraire_mot(std::string& texte);
// The value of name in "|"-separated name=value pairs: the characters after "|" + name + "="
// up to the next "|" (at most 255 without one); empty when absent; case counts.
std::string valeur_de_cle(const std::string& texte, const std::string& nom);
// The value of an attribute written name="value" in an XML tag text; empty when absent.
std::string attribut_xml(const std::string& balise, const std::string& nom);
// Appends the lines of the text to the list; CR and LF both end a line; empty lines dropped.
void texte_en_lignes(const std::string& texte, std::vector<std::string>& lignes);

void echanger_textes(std::string& a, std::string& b);
void echanger_textes2(std::string& a, std::string& b);
void echanger_entiers(int32_t& a, int32_t& b);

// ---- fields of "|"-, ";"- and "%|"-separated records ----

// Pops the field before the first separator (the whole text when absent), trimmed of blanks
// and double quotes (trim_guillemets); the separator goes with it.
std::string extraire_champ(char separateur, std::string& texte);
// With one separator character, as extraire_champ. With two, the field ends at whichever
// comes first: the second is removed with the field, the first stays at the front of the
// text, so that every later field read with the same pair is empty (";," reads the
// comma-separated items up to a ";").
std::string extraire_champ2(const std::string& separateurs, std::string& texte);
// The n-th field (1-based), popping n fields from a copy; empty when n < 1.
std::string champ_n(const std::string& separateurs, const std::string& texte, int n);
// The text left after popping n fields.
std::string sauter_champs(const std::string& separateurs, const std::string& texte, int n);

// ---- comparing and searching names ----

// Natural order: lower-cased and without accents, digit runs compared as numbers (of any
// length), other characters by their code; when a text is used up, a is before b exactly
// when a is the shorter text.
bool inferieur_naturel(const std::string& a, const std::string& b);
// A search key that makes spellings that sound alike equal ("Philippe" gives "filipe").
// The rules apply only while the current encoding is iso-8859-1; otherwise the name is
// returned unchanged.
std::string cle_phonetique(const std::string& nom);
// The encoding test of cle_phonetique, installed by the character-set layer (whether the
// current encoding is exactly "iso-8859-1"); without one, the encoding counts as iso-8859-1.
void fixer_test_iso_8859_1(std::function<bool()> est_iso_8859_1);
// The test installed (empty when none).
std::function<bool()> test_iso_8859_1_installe();

}  // namespace valdore
