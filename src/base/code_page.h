// Letter rules of the program's 8-bit Western code page (Windows-1252, a superset of
// Latin-1): lower and upper case (the platform's case table and its minuscules and
// majuscules of whole texts, platform/code_page.h), and the plain letter of each accented
// letter.
//
// These are the raw rules, always applied. The text helpers wrap them with the language
// setting (texts of languages not written in the Latin alphabet are left unchanged there);
// the value core uses them directly for symbol names, loose text equality and text order.
#pragma once

#include "platform/code_page.h"

#include <string>
#include <string_view>

namespace valdore {

// A-Z, the accented capitals À..Þ (not ×), Š, Œ, Ž and Ÿ to their small letters.
char minuscule_car(char c);
// The inverse: a-z, à..þ (not ÷), š, œ, ž and ÿ to their capitals; ß and µ stay.
char majuscule_car(char c);

// The plain letter of an accented letter, one for one: Š S, Œ O, š s, œ o, Ÿ Y, À..Æ A,
// Ç C, È..Ë E, Ì..Ï I, Ð D, Ñ N, Ò..Ö O, Ù..Ü U, Ý Y, à..æ a, ç c, è..ë e, ì..ï i, ñ n,
// ò..ö o, ù..ü u, ý y, ÿ y; every other character unchanged.
char sans_accent_car(char c);
std::string sans_accents_brut(std::string_view texte);

}  // namespace valdore
