/*
 * Builds one 256-entry table of unaccented letters at compile time and maps bytes through it,
 * singly or over a whole text. The case conversions hold no table here and hand each byte to the
 * platform's. One byte always gives one byte, so a text keeps its length.
 */
#include "base/code_page.h"

#include "platform/code_page.h"

namespace valdore {

namespace {

// The plain letter of each byte (lower and upper case are the platform's table).
struct SansAccents {
  unsigned char plain[256]{};
  constexpr SansAccents() {
    // Each byte first maps to itself, so codes that no range below names, such as 0xD7, come out
    // unchanged.
    for (int c = 0; c < 256; ++c) plain[c] = static_cast<unsigned char>(c);
    auto plage = [this](int de, int a, char lettre) {
      for (int c = de; c <= a; ++c) plain[c] = static_cast<unsigned char>(lettre);
    };
    plage(0x8A, 0x8A, 'S');
    plage(0x8C, 0x8C, 'O');
    plage(0x9A, 0x9A, 's');
    plage(0x9C, 0x9C, 'o');
    plage(0x9F, 0x9F, 'Y');
    plage(0xC0, 0xC6, 'A');
    plage(0xC7, 0xC7, 'C');
    plage(0xC8, 0xCB, 'E');
    plage(0xCC, 0xCF, 'I');
    plage(0xD0, 0xD0, 'D');
    plage(0xD1, 0xD1, 'N');
    plage(0xD2, 0xD6, 'O');
    plage(0xD9, 0xDC, 'U');
    plage(0xDD, 0xDD, 'Y');
    plage(0xE0, 0xE6, 'a');
    plage(0xE7, 0xE7, 'c');
    plage(0xE8, 0xEB, 'e');
    plage(0xEC, 0xEF, 'i');
    plage(0xF1, 0xF1, 'n');
    plage(0xF2, 0xF6, 'o');
    plage(0xF9, 0xFC, 'u');
    plage(0xFD, 0xFD, 'y');
    plage(0xFF, 0xFF, 'y');
  }
};

constexpr SansAccents sans_accents{};

std::string appliquer(std::string_view texte, const unsigned char (&table)[256]) {
  std::string r(texte);
  // The index goes through unsigned char because char may be signed: 0xE9 would become -23 and
  // read before the table instead of giving 'e'.
  for (char& c : r) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return r;
}

}  // namespace

char minuscule_car(char c) {
  return static_cast<char>(minuscule_page(static_cast<unsigned char>(c)));
}
char majuscule_car(char c) {
  return static_cast<char>(majuscule_page(static_cast<unsigned char>(c)));
}
char sans_accent_car(char c) {
  return static_cast<char>(sans_accents.plain[static_cast<unsigned char>(c)]);
}

std::string sans_accents_brut(std::string_view texte) {
  return appliquer(texte, sans_accents.plain);
}

}  // namespace valdore
