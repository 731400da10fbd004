// The program's code page: texts inside the program are 8-bit, Latin-1, with the
// Windows-1252 characters in the range 0x80-0x9F (euro sign, typographic quotes, dashes,
// OE ligatures...). They are converted only at the edges: to Qt in the binding, to UTF-8 for
// file names and the settings file.
#pragma once

#include <string>

namespace valdore {

// The Unicode character of a byte of the code page.
char32_t unicode_de_octet(unsigned char octet);
// The byte of a Unicode character, or -1 when the code page has none.
int octet_de_unicode(char32_t c);

// Code page to UTF-8.
std::string vers_utf8(const std::string& texte);
// UTF-8 to the code page: characters the code page lacks become "?"; a byte that does not
// belong to a valid UTF-8 sequence is taken as a code-page byte as it stands, so that text
// that was never UTF-8 passes through unchanged.
std::string depuis_utf8(const std::string& texte);

// Lower case of a code-page byte (ASCII, accented Latin-1 letters, and the Windows-1252
// letters S, Z and OE with caron or ligature, Y with diaeresis).
unsigned char minuscule_page(unsigned char c);
// Equal ignoring case under minuscule_page.
bool egal_sans_casse(const std::string& a, const std::string& b);

}  // namespace valdore
