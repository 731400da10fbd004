/*
 * Fits text into the column widths of a document and answers small questions about its fields,
 * titles and ranking messages. Widths come from MesureurLargeurs, which keeps the text measurer's
 * answers in a cache; the cutting functions lean on it, since they measure again after each byte
 * removed. texte_ajuste() chooses how to shorten from the kind of value, so a whole number that is
 * too wide turns into #### rather than losing digits.
 */
#include "documents/drawing_primitives.h"

#include "base/character_sets.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <cmath>
#include <functional>

namespace valdore {

std::string en_minuscules(std::string t) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which
  // accented bytes give where char is signed.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

std::string en_majuscules(std::string t) {
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int arrondi_pair(double x) { return static_cast<int>(std::nearbyint(x)); }

// The colour is left out of the hash; largeur() sets it to 0 in each key it looks up.
size_t MesureurLargeurs::Hachage::operator()(const Cle& c) const {
  size_t h = std::hash<std::string>()(c.texte);
  h ^= std::hash<std::string>()(c.police.famille) + 0x9e3779b9 + (h << 6) + (h >> 2);
  h ^= std::hash<double>()(c.police.taille) + (h << 6) + (h >> 2);
  h ^= static_cast<size_t>(c.police.gras) | (static_cast<size_t>(c.police.italique) << 1);
  return h;
}

double MesureurLargeurs::largeur(const Police& p, const std::string& texte) {
  Cle c{p, texte};
  c.police.couleur = 0;  // the colour does not change a width
  auto it = cache_.find(c);
  if (it != cache_.end()) return it->second;
  // The cache is emptied whole rather than entry by entry, which bounds its memory at the price of
  // measuring again afterwards.
  if (cache_.size() > 200000) cache_.clear();
  const double l = mesureur_texte().largeur(c.police, texte);
  cache_.emplace(std::move(c), l);
  return l;
}

double MesureurLargeurs::hauteur(const Police& p) { return mesureur_texte().hauteur(p); }

std::string points_de_suspension() {
  // A result of "?" is taken to mean that the display encoding has no ellipsis character, and
  // three dots replace it.
  const std::string p = point_en_codage(U'\u2026', codage_affichage());
  return p == "?" ? std::string("...") : p;
}

std::string couper_avec_points(std::string t, MesureurLargeurs& m, const Police& p, int largeur) {
  if (t.empty() || m.largeur(p, t) <= largeur) return t;
  // With characters and ellipsis 10 wide each, "Jean Paul" (90) in a width of 60 shrinks to "Jean
  // " (50 + 10), then loses its trailing space before the ellipsis is added.
  const std::string points = points_de_suspension();
  while (!t.empty() && m.largeur(p, t + points) > largeur) t.pop_back();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return m.largeur(p, points) <= largeur ? points : std::string();
  return t + points;
}

std::string texte_tronque(const std::string& texte, MesureurLargeurs& m, const Police& p,
                          int largeur) {
  if (largeur < 2) largeur = 2;
  std::string t = trim_espaces(texte);
  // An empty text becomes one space, yet the result can still be empty when not even one character
  // fits.
  if (t.empty()) t = " ";
  while (!t.empty() && m.largeur(p, t) > largeur) t.pop_back();
  return t;
}

std::string texte_ajuste(const std::string& texte, const std::string& genre, MesureurLargeurs& m,
                         const Police& p, bool couper_mot, bool nettoyer, int largeur) {
  if (largeur < 2) largeur = 2;
  std::string t = nettoyer ? trim_espaces(texte) : texte;
  // A first name given less than two thirds of its width is reduced to its initial: one 90 wide in
  // a column of 50 becomes "J.", while in a column of 70 it goes through the loop below.
  if (genre == "prenom" && largeur < 2.0 / 3.0 * m.largeur(p, t)) {
    t = t.empty() ? t : t.substr(0, 1) + ".";
  } else {
    while (!t.empty() && m.largeur(p, t) > largeur) {
      // Once the text is "####", each pass drops one mark until it fits or is empty, which is what
      // ends the loop for the kinds below.
      if (t[0] == '#') {
        t.erase(0, 1);
      } else if (genre == "date") {
        // Leading parts go first: "12/05/2024" becomes "05/2024", then "2024", then "####". A
        // moment loses its trailing parts instead, "10:30:15" becoming "10:30".
        const size_t i = t.find('/');
        t = i == std::string::npos ? "####" : t.substr(i + 1);
      } else if (genre == "moment") {
        const size_t i = t.rfind(':');
        t = i == std::string::npos ? "####" : t.substr(0, i);
      } else if (genre == "entier") {
        t = "####";
      } else if (genre == "decimal") {
        if (t.find('.') != std::string::npos)
          t.pop_back();
        else
          t = "####";
      } else if (!couper_mot) {
        // A text cut to its column ends with an ellipsis, which shows that it was cut.
        t = couper_avec_points(std::move(t), m, p, largeur);
        // The text now fits or is empty, so no further pass is needed.
        break;
      } else {
        t.pop_back();
      }
    }
  }
  if (couper_mot && genre == "chaine") {
    const size_t n = t.size();
    // A space or hyphen among the last four bytes becomes the end of the text and is kept:
    // "Saint-Je" goes back to "Saint-".
    for (size_t k = 0; k < 4 && k < n; ++k) {
      const char c = t[n - 1 - k];
      if (c == ' ' || c == '-') {
        t = t.substr(0, n - k);
        break;
      }
    }
  }
  return t;
}

int nb_lignes_titre(Alo* description) {
  Alo* t = get_prop(description, StrToSym("texte"));
  if (!t) return 1;
  const std::string s = AloToStr(t);
  // Each byte 164 separates two lines, so a text holding two of them counts 3; a title without
  // text counts 1.
  int n = 1;
  for (char c : s)
    if (static_cast<unsigned char>(c) == 164) ++n;
  return n;
}

// Entries read KEY:from-to:message, and the first match wins. With cle "T" and rang 6,
// "t:5-8:Bravo" gives a = 5, b = 8 and returns "Bravo". Only the entry's key is put in capitals,
// so cle must already be. Malformed entries are skipped, and no match gives an empty string.
std::string message_de_rang(Alo* messages_clas, const std::string& cle, int rang) {
  for (Alo* l = messages_clas; consp(l); l = cdr(l)) {
    const std::string e = AloToTexte(car(l));
    const size_t p1 = e.find(':');
    if (p1 == std::string::npos || p1 < 1) continue;
    if (en_majuscules(e.substr(0, p1)) != cle) continue;
    const std::string reste = e.substr(p1 + 1);
    const size_t tiret = reste.find('-');
    if (tiret == std::string::npos || tiret < 1) continue;
    const int a = std::atoi(reste.c_str());
    const std::string apres = reste.substr(tiret + 1);
    const size_t p2 = apres.find(':');
    if (p2 == std::string::npos || p2 < 1) continue;
    const int b = std::atoi(apres.substr(0, p2).c_str());
    if (a <= rang && rang <= b) return trim_espaces(apres.substr(p2 + 1));
  }
  return std::string();
}

std::string libelle_piste_document(const std::string& nom) {
  const std::string m = en_minuscules(nom);
  // A name that already says podium or piste, in whatever case, is returned unchanged so that the
  // word is not doubled.
  if (m.find("podium") != std::string::npos || m.find("piste") != std::string::npos) return nom;
  return majuscule_initiale(texte("piste")) + " " + nom;
}

bool est_champ_nom(const std::string& champ) {
  const std::string c = en_minuscules(champ);
  return c == "nomprenom" || c == "nom" || c == "prenom" || c == "club" || c == "ligue" ||
         c == "club1" || c == "ligue1";
}

bool est_champ_marge(const std::string& champ) {
  // rfind with position 0 tests the prefix alone, without searching the rest of the name.
  return en_minuscules(champ).rfind("marge", 0) == 0;
}

}  // namespace valdore
