/*
 * Small text helpers for the selector, each working on its own copy or building a new string, so
 * the caller's text stays unchanged.
 */
#include "display_selector/selector_strings.h"

#include "display_support/display_texts.h"

#include <cmath>

namespace valdore {

std::string minuscules_selecteur(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

char majuscule_selecteur(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string oter_car(const std::string& texte, char c) {
  std::string r;
  for (char x : texte)
    if (x != c) r += x;
  return r;
}

std::string remplacer_car_2(const std::string& texte, char c, char par) {
  std::string r = texte;
  for (char& x : r)
    if (x == c) x = par;
  return r;
}

std::string reduire_espaces_2(const std::string& texte) {
  // Without the Latin alphabet the text goes back untouched, leading and double blanks included.
  if (!alphabet_latin_2()) return texte;
  std::string r;
  size_t i = 0;
  while (i < texte.size() && texte[i] == ' ') ++i;
  for (; i < texte.size(); ++i)
    if (texte[i] != ' ' || r.empty() || r.back() != ' ') r += texte[i];
  // The loop never adds a blank after a blank, so at most one can be left at the end.
  if (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string valeur_de_cle_2(const std::string& texte, const std::string& nom) {
  const std::string cle = "|" + nom + "=";
  const size_t p = texte.find(cle);
  if (p == std::string::npos) return "";
  const size_t debut = p + cle.size();
  const size_t fin = texte.find('|', debut);
  if (fin == std::string::npos) return texte.substr(debut, 255);
  return texte.substr(debut, fin - debut);
}

int ecart_secondes_3(int64_t apres_ms, int64_t avant_ms) {
  // With the default rounding mode, 2500 ms gives 2 and 3500 ms gives 4; a negative gap stays
  // negative.
  return static_cast<int>(std::nearbyint(static_cast<double>(apres_ms - avant_ms) / 1000.0));
}

}  // namespace valdore
