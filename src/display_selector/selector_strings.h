// The string operations that the display selector has beside the display programs' shared
// helpers: characters taken out or replaced, runs of blanks reduced, values read by key from
// the "|key=value|" reports of the display programs, and whole seconds between two times.
#pragma once

#include <cstdint>
#include <string>

namespace valdore {

// ASCII letters in lower case, and one letter in upper case (the names and the script's
// targets of the selector are ASCII).
std::string minuscules_selecteur(std::string texte);
char majuscule_selecteur(char c);

std::string oter_car(const std::string& texte, char c);
std::string remplacer_car_2(const std::string& texte, char c, char par);
// Leading blanks dropped, every other run of blanks made one blank, one final blank dropped.
std::string reduire_espaces_2(const std::string& texte);
// The characters after the first "|" + name + "=" up to the next "|" (at most 255 when no
// "|" follows); empty when the key is absent.
std::string valeur_de_cle_2(const std::string& texte, const std::string& nom);
// Whole seconds from `avant` to `apres` (milliseconds), rounded halves to even.
int ecart_secondes_3(int64_t apres_ms, int64_t avant_ms);

}  // namespace valdore
