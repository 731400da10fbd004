// Text scrambler: a keyed character-wise shift that keeps some files and messages unreadable
// to a casual eye. It is obfuscation only; nothing relies on it for secrecy.
//
// The unit depends on the standard library alone, so that the piste display and the display
// selector programs, which link no core, can compile it as it is.
#pragma once

#include <string>

namespace valdore {

// Built-in key phrases, the same in every program of the suite. They are only defaults:
// fixer_cles_brouillage replaces them (for instance from a setting read at start-up).
extern const char* const CLE_PRINCIPALE_DEFAUT;  // 43 letters
extern const char* const CLE_EFPC_DEFAUT;        // 36 letters

// The key phrases in use: the main key (scrambled files, "|VLD1|" messages, web texts) and
// the second key ("|EFPC|" messages).
std::string cle_principale();
std::string cle_efpc();
// Replaces the key phrases in use; an empty phrase leaves that key as it was. Returns false
// when one of them was refused.
bool fixer_cles_brouillage(const std::string& principale, const std::string& efpc);
// Back to the built-in phrases.
void retablir_cles_brouillage();

// Scrambles a text with the key, starting at the key position (1 .. key length, held by the
// caller) and advancing it. Characters below 32 are copied and take no key character;
// printable characters (32..127) and the upper half (128..255) each stay within their range.
// A position outside 1 .. key length starts again at 1.
std::string coder_pos(const std::string& cle, int& position, const std::string& texte);
// The inverse of coder_pos with the same key walk.
std::string decoder_pos(const std::string& cle, int& position, const std::string& texte);
// The same with a key position that starts at 1 for this text alone.
std::string coder(const std::string& cle, const std::string& texte);
std::string decoder(const std::string& cle, const std::string& texte);

// "|VLD1|" + the rest scrambled with the main key when the text begins with "|VLD1|";
// otherwise an empty text.
std::string coder_VLD1(const std::string& texte);
// "|VLD1|" + the rest unscrambled when the text begins with "|VLD1|" and something follows;
// otherwise an empty text.
std::string decoder_VLD1(const std::string& texte);
// As coder_VLD1 with the marker "|EFPC|" and the second key (the receiver unscrambles).
std::string coder_EFPC(const std::string& texte);

}  // namespace valdore
