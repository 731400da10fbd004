/*
 * Gives a key back between question marks, so "annuler" becomes "?annuler?", and reports the
 * alphabet as Latin.
 */
#include "core/texts.h"

#include <cctype>

namespace valdore {

std::string texte(const std::string& cle) { return "?" + cle + "?"; }

std::string texte_maj(const std::string& cle) {
  std::string t = texte(cle);
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t;
}

bool alphabet_latin() { return true; }

}  // namespace valdore
