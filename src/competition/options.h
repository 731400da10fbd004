// The application options: the properties of the symbol `options`, stored as one
// definition form in "options.opt" of the first resource folder, and the small file
// "langues.opt" that remembers which language text files were loaded.
//
// Reading an option is get_prop on the symbol `options`; the helpers below add the rules
// every reader follows: a boolean option is on unless it holds `faux` (an absent key is on),
// an integer option reads 0 when absent. Keys are symbols, so they are matched in lower
// case. Keys the program does not know stay in the object and are written back.
//
// A damaged "options.opt" (a form that does not read or does not evaluate) is never written
// over: the file is kept beside itself under "options.opt.damaged-<date and time>", the run
// goes on with the built-in settings, and the options are not written back for the rest of
// the run, so that the user's settings can still be recovered from the kept copy.
#pragma once

#include "lang/values.h"

#include <cstdint>
#include <string>

namespace valdore {

inline constexpr const char* NOM_FICHIER_OPTIONS = "options.opt";
inline constexpr const char* NOM_FICHIER_LANGUES = "langues.opt";
// Start of the name under which a damaged options file is kept.
inline constexpr const char* SUFFIXE_OPTIONS_ENDOMMAGEES = ".damaged-";

// ---------------------------------------------------------------------------------------
// Where the files are

// The folder of "options.opt" and "langues.opt" (the first resource folder), fixed at
// start-up. Empty until then: the files are then neither read nor written.
void fixer_dossier_options(const std::string& dossier);
const std::string& dossier_options();
// The two files' paths in that folder (empty while the folder is not fixed).
std::string chemin_options();
std::string chemin_langues_opt();

// ---------------------------------------------------------------------------------------
// Reading and setting options in memory

// The symbol `options`, whose object holds the options.
Symbole* sym_options();
// The value under the key (nil when absent).
Alo* option(const std::string& cle);
Alo* option(Symbole* cle);
// On unless the value is the symbol faux (an absent key is on).
bool option_active(const std::string& cle);
// The integer value; 0 when absent or not an integer.
int32_t option_entiere(const std::string& cle);
// The display text of the value; empty when absent.
std::string option_texte(const std::string& cle);
// Stores the value under the key (nil deletes it). Nothing is written to disk.
void fixer_option(const std::string& cle, Alo* valeur);
void fixer_option_texte(const std::string& cle, const std::string& texte);
void fixer_option_entiere(const std::string& cle, int32_t valeur);

// ---------------------------------------------------------------------------------------
// The settings read at start-up (their absent-key behaviour and ranges)

// `vitesse_timer`: 1..5; anything else (absent, 0, 9, not an integer) gives 5.
int vitesse_timer_option();
// Stores the speed (cut into 1..5) under `vitesse_timer`; result the stored speed.
int fixer_vitesse_timer(int vitesse);
// `periodeSVG` in minutes: 15 when absent; 0 or less turns the automatic backup off.
int periode_svg_option();
// `avec_cadre_drapeau`, `avecboitechoix`, `descri_from_app`: on unless faux.
bool avec_cadre_drapeau_option();
bool avec_boite_choix_option();
// `MatchSuivantQuandAuto_defaut`: the symbol automatiqueSansNext when it holds that, the
// symbol Automatique for anything else (absent included).
Symbole* match_suivant_quand_auto_option();
// `TailleNomsCourts` cut into 10..20 (absent gives 10).
int taille_noms_courts_option();
// min(20, max(10, n)), stored under `TailleNomsCourts` (at start-up and when a competition
// is opened); result the stored width.
int fixer_taille_noms_courts(int n);
// `contexte`: "contexte_gene.txt" when absent.
std::string fichier_contexte_option();

// ---------------------------------------------------------------------------------------
// The options file

enum class LectureOptions {
  absent,     // no file: the built-in settings
  lu,         // read
  endommage,  // a form did not read or evaluate: the built-in settings, file kept aside
};
struct ResultatLectureOptions {
  LectureOptions etat = LectureOptions::absent;
  // For a damaged file: the path it was kept under (empty when it could not be renamed and
  // was left where it is).
  std::string copie_endommagee;
};

// Reads "options.opt" of the options folder when it exists: evaluates its (def options ...)
// form (no other form is evaluated), then normalises the timer speed and the short-name
// width in the options (a speed of 0 or 9 becomes 5, and so on). A damaged file: the
// options are put back as they were before the reading, the file is renamed beside itself,
// the writing of the options is suspended for the run, and the user is told (a console line
// and an attention dialog). Never raises.
ResultatLectureOptions charger_options();

// Writes "options.opt": a line "(def options", one line per property (" key value" in
// readable form), a line ")  " and an empty line, in clear, through a safe write so that a
// failure keeps the previous file (left as it is when it holds those bytes already). False
// when it failed or when writing is suspended. Never raises.
bool enregistrer_options();
// Whether the options are not written in this run (a damaged file was found at start-up).
bool ecriture_options_suspendue();
// Lifts or sets the suspension (tests, and a later choice of the user to start afresh).
void fixer_ecriture_options_suspendue(bool oui);

// ---------------------------------------------------------------------------------------
// The language list file

// The first line of "langues.opt" (the path of the main-language texts file); empty when
// the file is missing or empty. Never raises.
std::string lire_langues_opt();
// Rewrites "langues.opt" with the paths of the main and the fallback texts files as last
// loaded by the texts layer (left as it is when it holds them already). False on failure.
// Never raises.
bool ecrire_langues_opt();
// The texts file named by a stored path, in the local texts folder: the stored path's part
// after its last "\" (or "/") joined to the folder, so that the list survives a move of the
// installation. Empty for an empty path.
std::string fichier_textes_local(const std::string& chemin_stocke,
                                 const std::string& dossier_textes);

}  // namespace valdore
