// The program's code page: texts inside the program are 8-bit, Latin-1, with the
// Windows-1252 characters in the range 0x80-0x9F (euro sign, typographic quotes, dashes,
// OE ligatures...). They are converted only at the edges: to Qt in the binding, to UTF-8 for
// file names and the settings file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace valdore {

// The Unicode character of a byte of the code page.
char32_t unicode_de_octet(unsigned char octet);
// The byte of a Unicode character, or -1 when the code page has none.
int octet_de_unicode(char32_t c);

// Appends the UTF-8 bytes of a Unicode character.
void ajouter_utf8(std::string& r, char32_t c);
// Decodes the UTF-8 sequence that starts at byte i (< size) of the text into c; result: its length
// (1 for an ASCII byte), or 0 when the byte starts no valid sequence (a stray continuation
// byte, a lead byte that no sequence has, a missing continuation byte, a sequence cut by
// the end, an overlong form, a surrogate, a value beyond U+10FFFF).
size_t sequence_utf8(std::string_view t, size_t i, char32_t& c);

// Code page to UTF-8.
std::string vers_utf8(const std::string& texte);
// UTF-8 to the code page: characters the code page lacks become "?"; a byte that does not
// belong to a valid UTF-8 sequence is taken as a code-page byte as it stands, so that text
// that was never UTF-8 passes through unchanged.
std::string depuis_utf8(const std::string& texte);

// The case table of the code page, one entry a byte: the letters that pair a capital with
// a small letter are A-Z, the accented Latin-1 letters À..Þ with à..þ (not × and ÷), and the
// Windows-1252 letters Š, Œ, Ž, Ÿ with š, œ, ž, ÿ; every other byte is its own lower and
// upper case (ß and µ among them).
struct CassePage {
  unsigned char minuscule[256];
  unsigned char majuscule[256];
};
extern const CassePage casse_page;

// Lower and upper case of a code-page byte.
inline unsigned char minuscule_page(unsigned char c) { return casse_page.minuscule[c]; }
inline unsigned char majuscule_page(unsigned char c) { return casse_page.majuscule[c]; }

// The text with every byte lowered or raised by the case table: the program's one lower
// casing (and upper casing), for every layer.
std::string minuscules(std::string_view texte);
std::string majuscules(std::string_view texte);

// Equal ignoring case under minuscule_page.
bool egal_sans_casse(const std::string& a, const std::string& b);

}  // namespace valdore
