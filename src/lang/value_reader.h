// The reader of the value text syntax: lists "( ... )", objects "{[key value] ...}", texts
// between double quotes (dates, times of day and chronos as texts that begin with "~" or
// "~~"), integers, decimals and symbols as bare tokens, ";" comments through the line
// feeder of the memory file. Read errors are raised with the file name, the line and a
// caret under the column where they stand; nothing the failed read made is kept.
#pragma once

#include "lang/memory_file.h"
#include "lang/values.h"

#include <string>
#include <string_view>

namespace valdore {

// Lists and objects nested deeper than this are refused with a read error.
constexpr int PROFONDEUR_MAX_LECTURE = 500;

// The next form at the top level of the memory file; nil at the end of the text. A stray
// ")" between forms is passed over. Read errors raise erreur_gene (erreur_lecture); the
// memory file is left where the error stood, and the values made for the failed form are
// freed.
Alo* lire(TMemoryFile& f);
// The first form of the text, read as one line taken as it is (no comment, no control
// character rule); nil when the text is empty or only blanks. Read errors are raised, with
// the source name "#+string+#".
Alo* StrToAlo(const std::string& texte);
// The same, nil on any error.
Alo* StrToAloSur(const std::string& texte);
// The first form of the file (loaded without error reports); nil on any error.
Alo* lire_fichier_alo(const std::string& nom_fichier);
// The lines of the file, each preceded by the separator, with the first character of the
// result removed when the result is longer than one character; empty when the file cannot
// be loaded.
std::string lire_fichier_joint(const std::string& nom_fichier, const std::string& separateur,
                               bool rapport);
// The value of the name in a wire text of "|"-separated name=value fields, trimmed and read
// with StrToAlo; nil when empty or on any error. For the name "date", a value without double
// quote that does not begin with "~" is read as if written "~" + value between quotes.
Alo* lire_valeur_champ(const std::string& texte, const std::string& nom);
// The first line of the file; when it begins with "!", the rest of it unscrambled (main key,
// key position 1). Empty when the file cannot be read.
void lire_premiere_ligne_sans_raz(const std::string& nom_fichier, std::string& ligne);

// Raises, through erreur, "Erreur de lecture dans le fichier " + name + " " (or "Erreur de
// lecture " for a text), a line end, the message with the line and column, a blank, a line
// end, the current line as the reader sees it (a window of it around the column when it is
// long), a line end, then "-" up to the column and "^" under it.
[[noreturn]] void erreur_lecture(TMemoryFile& f, const std::string& message);

// ---- checks for values that must survive a save and reload ----

// Whether a typed or imported name can be a symbol that reads back as itself: not empty,
// no character below 32, no delimiter (blank, double quote, apostrophe, parentheses,
// brackets, braces), no ";", and not read as a number (007, +5, 1,5 ...).
bool symbole_valide(const std::string& nom);
// Whether a text typed into a plain text field reads back as a text: it must not begin with
// "~" (which the reader takes for a date, a time of day or a chrono).
bool texte_champ_valide(const std::string& texte);
// Whether a bare token reads as a number (an integer or a decimal) rather than a symbol.
bool jeton_est_nombre(std::string_view jeton);

}  // namespace valdore
