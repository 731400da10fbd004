/*
 * Changes Windows-1252 letters byte by byte to lower case, upper case or without accents, through
 * three 256-entry tables built at compile time. The one-character functions read a table directly;
 * the text functions pass the chosen table to a common loop that works on a copy. One byte always
 * gives one byte, so lengths and positions in a text are kept.
 */
#include "core/code_page.h"

#include <array>

namespace valdore {

namespace {

struct Tables {
  std::array<unsigned char, 256> min{}, maj{}, plain{};
  constexpr Tables() {
    // Each byte first stands for itself, so digits, signs and letters without a pair come out
    // unchanged.
    for (int c = 0; c < 256; ++c) min[c] = maj[c] = plain[c] = static_cast<unsigned char>(c);
    // Fills both directions at once: paire(0xC9, 0xE9) makes É give é in min and é give É in maj.
    auto paire = [this](int grande, int petite) {
      min[grande] = static_cast<unsigned char>(petite);
      maj[petite] = static_cast<unsigned char>(grande);
    };
    for (int c = 'A'; c <= 'Z'; ++c) paire(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) paire(c, c + 32);  // not × / ÷
    // These four pairs lie outside the regular distance of 32, so each is named.
    paire(0x8A, 0x9A);                  // Š š
    paire(0x8C, 0x9C);                  // Œ œ
    paire(0x8E, 0x9E);                  // Ž ž
    paire(0x9F, 0xFF);                  // Ÿ ÿ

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

constexpr Tables tables_page{};
constexpr const Tables& tables() { return tables_page; }

std::string appliquer(std::string_view texte, const std::array<unsigned char, 256>& table) {
  std::string r(texte);
  // Without the unsigned cast, a byte from 0x80 up could be a negative index where char is signed.
  for (char& c : r) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return r;
}

}  // namespace

char minuscule_car(char c) { return static_cast<char>(tables().min[static_cast<unsigned char>(c)]); }
char majuscule_car(char c) { return static_cast<char>(tables().maj[static_cast<unsigned char>(c)]); }
char sans_accent_car(char c) {
  return static_cast<char>(tables().plain[static_cast<unsigned char>(c)]);
}

std::string minuscules(std::string_view texte) { return appliquer(texte, tables().min); }
std::string majuscules(std::string_view texte) { return appliquer(texte, tables().maj); }
std::string sans_accents_brut(std::string_view texte) { return appliquer(texte, tables().plain); }

}  // namespace valdore
