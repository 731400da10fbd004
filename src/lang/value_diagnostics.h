// The printed form of values in diagnostics (console, run log, journal).
//
// Diagnostics must never copy whole records into the logs: an entity prints with its nested
// objects and password fields under AloToStr. Here an object prints only as its key and name
// ({[cle 12] [nom "DUPONT"] ...}), a property whose key names a password prints its value
// masked, lists print element by element the same way, and the whole text is bounded.
#pragma once

#include "base/console.h"
#include "lang/values.h"

#include <cstddef>
#include <string>

namespace valdore {

// Longest diagnostic text of a value; longer texts end with "...".
constexpr size_t LONGUEUR_MAX_DIAG = 300;

// The diagnostic text of a value under the printer options (used for atoms).
std::string AloToStrDiag(const Alo* v, const std::string& options = "");
// True for a key that names a password (pass, passwd, password, mot_de_passe ...).
bool cle_de_mot_de_passe(const std::string& nom_cle);

// The console's text followed by " : " and the value's diagnostic text.
void console_ecrire(const std::string& options, const std::string& texte, const Alo* valeur);
// Queues the diagnostic texts of the elements of a list, one line each.
void console_liste(Alo* liste);

}  // namespace valdore
