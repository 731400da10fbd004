/*
 * Converts text between the 8-bit code page and UTF-8, and changes or compares case byte by byte
 * through a table built at compile time. Whole-text conversions go through a single Unicode
 * character at a time: bytes are looked up and encoded in one direction, sequences decoded and
 * looked up in the other.
 */
#include "platform/code_page.h"

namespace valdore {

namespace {

// Windows-1252 for 0x80..0x9F; the five bytes it leaves undefined keep their C1 code.
constexpr char32_t cp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t unicode_de_octet(unsigned char octet) {
  if (octet >= 0x80 && octet <= 0x9F) return cp1252[octet - 0x80];
  return octet;
}

// Values up to 0xFF return as they are; others are searched among the 32 special entries, so
// U+20AC is found at index 0 and gives 0x80.
int octet_de_unicode(char32_t c) {
  if (c <= 0xFF) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (cp1252[i] == c) return 0x80 + i;
  return -1;
}

// The lead byte carries the length and the top bits, each following byte six more: U+00E9 becomes
// 0xC3 0xA9.
void ajouter_utf8(std::string& r, char32_t c) {
  if (c < 0x80) {
    r += static_cast<char>(c);
  } else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (c >> 18));
    r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t sequence_utf8(std::string_view t, size_t i, char32_t& c) {
  const auto o = static_cast<unsigned char>(t[i]);
  size_t n;
  if (o < 0x80) {
    c = o;
    return 1;
  } else if ((o & 0xE0) == 0xC0) {
    n = 2;
    c = o & 0x1F;
  } else if ((o & 0xF0) == 0xE0) {
    n = 3;
    c = o & 0x0F;
  } else if ((o & 0xF8) == 0xF0) {
    n = 4;
    c = o & 0x07;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut by the end never reads past
  // the text.
  if (i + n > t.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto s = static_cast<unsigned char>(t[i + k]);
    if ((s & 0xC0) != 0x80) return 0;
    c = (c << 6) | (s & 0x3F);
  }
  // Indexed by length: the smallest value that needs that many bytes. 0xC0 0x80 decodes to 0,
  // below 0x80, and is refused as overlong.
  static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < minimum[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

std::string vers_utf8(const std::string& texte) {
  std::string r;
  r.reserve(texte.size() + texte.size() / 8);
  for (unsigned char o : texte) ajouter_utf8(r, unicode_de_octet(o));
  return r;
}

std::string depuis_utf8(const std::string& texte) {
  std::string r;
  r.reserve(texte.size());
  size_t i = 0;
  while (i < texte.size()) {
    char32_t c = 0;
    const size_t longueur = sequence_utf8(texte, i, c);
    if (longueur == 0) {
      // Keeps the byte and advances by one only, so the next byte is tried as a start in its own
      // right.
      r += texte[i];
      ++i;
      continue;
    }
    const int b = octet_de_unicode(c);
    r += b < 0 ? '?' : static_cast<char>(b);
    i += longueur;
  }
  return r;
}

namespace {

constexpr CassePage faire_casse_page() {
  CassePage t{};
  // Every byte first maps to itself; the pairs below then overwrite only the letters that have a
  // counterpart.
  for (int c = 0; c < 256; ++c) t.minuscule[c] = t.majuscule[c] = static_cast<unsigned char>(c);
  auto paire = [&t](int grande, int petite) {
    t.minuscule[grande] = static_cast<unsigned char>(petite);
    t.majuscule[petite] = static_cast<unsigned char>(grande);
  };
  for (int c = 'A'; c <= 'Z'; ++c) paire(c, c + 32);
  // Capital and small letter lie 32 apart here too: 0xC9 pairs with 0xE9.
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) paire(c, c + 32);  // not × / ÷
  paire(0x8A, 0x9A);                  // Š š
  paire(0x8C, 0x9C);                  // Œ œ
  paire(0x8E, 0x9E);                  // Ž ž
  paire(0x9F, 0xFF);                  // Ÿ ÿ
  return t;
}

}  // namespace

// Constant-initialised: ready before any other unit's start-up code runs.
constinit const CassePage casse_page = faire_casse_page();

std::string minuscules(std::string_view texte) {
  std::string r(texte);
  // The cast to unsigned char matters where char is signed: 0xE9 would otherwise be negative
  // before the lookup.
  for (char& c : r) c = static_cast<char>(minuscule_page(static_cast<unsigned char>(c)));
  return r;
}

std::string majuscules(std::string_view texte) {
  std::string r(texte);
  for (char& c : r) c = static_cast<char>(majuscule_page(static_cast<unsigned char>(c)));
  return r;
}

bool egal_sans_casse(const std::string& a, const std::string& b) {
  // Case mapping turns one byte into one byte, so texts of different lengths cannot be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (minuscule_page(static_cast<unsigned char>(a[i])) !=
        minuscule_page(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace valdore
