// User texts of the chosen language, looked up by key.
// (First slice: the lookup seam; the language files come with the language texts.)
#pragma once

#include <string>

namespace valdore {

// The text of a key in the chosen language; the key between question marks when missing.
std::string texte(const std::string& cle);
// The same with a capital first letter.
std::string texte_maj(const std::string& cle);
// Language setting of the main text file: false for languages not written in the Latin
// alphabet, which switches off trimming, re-casing and the grammar markup.
bool alphabet_latin();

}  // namespace valdore
