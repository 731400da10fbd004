// String helpers and scrambler of the display programs. Where the main program's helper does
// the same thing it is used as it is; the display programs' own flags (latin alphabet,
// automatic capitals) decide the trimming here.
#pragma once

#include <cstdint>
#include <string>

namespace valdore {

std::string trim_espaces_2(const std::string& texte);
std::string trim_guillemets_2(const std::string& texte);
std::string couper_texte(const std::string& texte, int n);
std::string majuscule_initiale_2(const std::string& texte);
// From the position (from 1): blanks skipped, an optional "-", then digits; 0 without digit.
// The position ends after the digits.
int lire_entier_2(const std::string& texte, int& position);
int entier_de_texte_2(const std::string& texte, int position);
bool est_chiffre_2(char c);
bool que_des_chiffres_2(const std::string& texte);  // true for an empty text
std::string zeros_devant_2(int n, int largeur);
// Seconds from b to a (milliseconds since the epoch), rounded ties to even; the largest
// integer when b is zero.
int ecart_secondes_2(int64_t a_ms, int64_t b_ms);
int pos_depuis_2(const std::string& quoi, const std::string& texte, int debut);
bool finit_par_2(const std::string& texte, const std::string& fin);
// Pops the text up to the separator, trimmed of blanks and double quotes.
std::string extraire_champ2_2(char separateur, std::string& texte);
std::string champ_n_2(char separateur, const std::string& texte, int n);
std::string remplacer_une_fois(const std::string& texte, const std::string& quoi,
                               const std::string& par);

// Scrambler: the main program's algorithm and key phrases.
std::string coder_VLD1_2(const std::string& texte);
std::string decoder_VLD1_2(const std::string& texte);
std::string coder_EFPC_2(const std::string& texte);
std::string decoder_EFPC(const std::string& texte);

}  // namespace valdore
