/*
 * Turns "#key=text" lines of a file into captions. The loader fills a new list, then swaps it into
 * the shared current one; settings lines change file-level flags instead. A caption goes from key
 * lookup to markup removal, then to an optional first capital and an optional menu accelerator.
 * The removal and accelerator steps read the latin flag, so a caption depends on the flags at the
 * time of the call, and the texts have to be loaded before captions are built.
 */
#include "display_support/display_texts.h"

#include "display_support/display_strings.h"

#include <fstream>

namespace valdore {

namespace {

bool latin_ = true;
bool majuscules_auto_ = true;
int size_of_label_ = 0;
void (*attention_installee_)(const std::string&) = nullptr;

std::string minuscules(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

bool oui_ou_non(const std::string& texte) {
  const std::string t = minuscules(texte);
  // Anything but "no" or "non", in either case, counts as yes, an empty text included.
  return !(t == "no" || t == "non");
}

// The position of the "]" that closes the "[" at index i (nesting counted); npos if none.
size_t crochet_fermant(const std::string& t, size_t i) {
  int profondeur = 0;
  for (size_t j = i; j < t.size(); ++j) {
    if (t[j] == '[') ++profondeur;
    if (t[j] == ']' && --profondeur == 0) return j;
  }
  return std::string::npos;
}

// The inside of a "[" group: a leading number (and a "|" right after it) removed, then
// everything from the first "|" on, then from the first "/" on.
std::string reduire_groupe(std::string d) {
  // For example "12|abc|d/e" loses "12" and the bar after it, then is cut at the next bar, which
  // leaves "abc".
  size_t i = 0;
  while (i < d.size() && d[i] >= '0' && d[i] <= '9') ++i;
  if (i > 0) {
    d.erase(0, i);
    if (!d.empty() && d[0] == '|') d.erase(0, 1);
  }
  if (size_t p = d.find('|'); p != std::string::npos) d.erase(p);
  if (size_t p = d.find('/'); p != std::string::npos) d.erase(p);
  return d;
}

}  // namespace

VarianteAffichage& variante_affichage() {
  static VarianteAffichage v;
  return v;
}

void ListeTextes2::ajouter(const std::string& cle, const std::string& texte) {
  std::string c = minuscules(cle);
  // Keys are compared in lower case, and a replaced text keeps its place, so the order of first
  // addition holds.
  for (auto& e : entrees_)
    if (e.first == c) {
      e.second = texte;
      return;
    }
  entrees_.emplace_back(std::move(c), texte);
}

const std::string* ListeTextes2::chercher(const std::string& cle) const {
  const std::string c = minuscules(cle);
  // The pointer returned leads into the vector: it is valid only until the list is next added to,
  // cleared or replaced.
  for (const auto& e : entrees_)
    if (e.first == c) return &e.second;
  return nullptr;
}

ListeTextes2& textes_courants_2() {
  static ListeTextes2 l;
  return l;
}

bool alphabet_latin_2() { return latin_; }
void fixer_alphabet_latin_2(bool oui) { latin_ = oui; }
bool majuscules_automatiques_2() { return majuscules_auto_; }
void fixer_majuscules_automatiques_2(bool oui) { majuscules_auto_ = oui; }
int size_of_label_2() { return size_of_label_; }

void installer_attention_2(void (*attention)(const std::string&)) {
  attention_installee_ = attention;
}
void attention_2(const std::string& message) {
  if (attention_installee_) attention_installee_(message);
}

bool charger_fichier_textes_2(const std::string& fichier, bool montrer_erreurs) {
  // Binary mode leaves line ends untouched, so a carriage return before the newline is taken off
  // by hand below.
  std::ifstream f(fichier, std::ios::binary);
  if (!f) {
    if (montrer_erreurs)
      attention_2("Fichier des textes non trouv\xE9.\rFile of the texts not found.\r" + fichier);
    return false;
  }
  latin_ = true;
  ListeTextes2 nouvelle;
  std::string ligne;
  bool premiere = true;
  while (std::getline(f, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (premiere) {
      premiere = false;
      // rfind with position 0 tests the prefix alone, without searching the rest of the line.
      if (ligne.rfind("#textes_valdore=", 0) != 0) {
        if (montrer_erreurs) attention_2("ERREUR - ERROR");
        return false;
      }
      continue;
    }
    if (ligne.empty() || ligne[0] != '#') continue;
    const size_t egal = ligne.find('=');
    if (egal == std::string::npos) continue;
    // With "#Titre = Bonjour" the "=" is at 7, so six characters from index 1 give "Titre ",
    // trimmed to "Titre". A line starting "#=" gives an empty key and is skipped.
    std::string cle = trim_espaces_2(ligne.substr(1, egal - 1));
    if (cle.empty()) continue;
    // At most 255 characters after the first "=" are kept; a further "=" belongs to the text.
    std::string texte = trim_espaces_2(ligne.substr(egal + 1, 255));
    const std::string c = minuscules(cle);
    if (c == "alphabet_latin") {
      latin_ = oui_ou_non(texte);
    } else if (c == "majuscules_automatiques") {
      majuscules_auto_ = oui_ou_non(texte);
    } else if (c == "size_of_label") {
      size_of_label_ = entier_de_texte_2(texte, 1);
    } else {
      // The placeholder keeps an empty text from being stored as an empty caption; the key still
      // counts as found.
      nouvelle.ajouter(cle, texte.empty() ? "???" : texte);
    }
  }
  // A file with nothing but settings leaves the earlier texts in place, though its settings have
  // already taken effect.
  if (!nouvelle.vide()) textes_courants_2() = std::move(nouvelle);
  return true;
}

std::string texte_brut_2(const std::string& cle) {
  if (const std::string* t = textes_courants_2().chercher(cle)) return *t;
  // A program without language files shows its keys as they are; the other marks a
  // missing text.
  if (!variante_affichage().textes_de_langue) return cle;
  return "?" + cle + "?";
}

std::string nettoyer_texte_2(const std::string& texte) {
  std::string t;
  // A caret goes, together with one digit after it: "a^1b^c" becomes "abc".
  for (size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '^') {
      if (i + 1 < texte.size() && texte[i + 1] >= '0' && texte[i + 1] <= '9') ++i;
      continue;
    }
    t += texte[i];
  }
  // The round and square bracket groups are resolved for the latin alphabet only.
  if (!latin_) return t;
  for (size_t debut = 0;;) {
    const size_t o = t.find('(', debut);
    if (o == std::string::npos) break;
    const size_t f = t.find(')', o);
    if (f == std::string::npos) break;
    // Six characters, parentheses included, is the limit: "(abcd)" is removed, "(hommes)" stays.
    // After a removal the search resumes at the same index, since the rest has moved left.
    if (f - o + 1 <= 6) {
      t.erase(o, f - o + 1);
      debut = o;
    } else {
      debut = f + 1;
    }
  }
  // The search restarts from the front so that groups nested in a kept part are reduced in turn;
  // each pass shortens the text, so the loop ends. An unclosed group runs to the end of the text.
  for (size_t o; (o = t.find('[')) != std::string::npos;) {
    const size_t f = crochet_fermant(t, o);
    const size_t fin = f == std::string::npos ? t.size() : f + 1;
    const std::string dedans = t.substr(o + 1, (f == std::string::npos ? t.size() : f) - o - 1);
    t.replace(o, fin - o, reduire_groupe(dedans));
  }
  return t;
}

std::string texte_2(const std::string& cle) { return nettoyer_texte_2(texte_brut_2(cle)); }

std::string texte_maj_2(const std::string& cle) {
  std::string t = texte_2(cle);
  // Only an ASCII first letter is raised; an accented one stays as it is.
  if (latin_ && majuscules_auto_ && !t.empty() && t[0] >= 'a' && t[0] <= 'z')
    t[0] = static_cast<char>(t[0] - 32);
  return t;
}

std::string ajouter_raccourci_2(const std::string& legende, std::string& lettres) {
  if (!latin_) return legende;
  // Takes the first letter not yet in `lettres`, the last character not being tried: "Open" with
  // "o" used gives "O&pen", and `lettres` becomes "po".
  for (size_t i = 0; i + 1 < legende.size(); ++i) {
    const char l = minuscules(std::string(1, legende[i]))[0];
    if (lettres.find(l) == std::string::npos) {
      lettres.insert(lettres.begin(), l);
      return legende.substr(0, i) + "&" + legende.substr(i);
    }
  }
  // With no free letter in the caption, one is taken from z backwards and put in front, as "&z: ";
  // if all are used the caption stays bare.
  for (char l = 'z'; l >= 'a'; --l)
    if (lettres.find(l) == std::string::npos) {
      lettres.insert(lettres.begin(), l);
      return std::string("&") + l + ": " + legende;
    }
  return legende;
}

// The captions of one menu must share the same `lettres` string, or their accelerators can
// collide.
std::string texte_menu_2(const std::string& cle, std::string& lettres) {
  if (!latin_) return texte_2(cle);
  return ajouter_raccourci_2(texte_maj_2(cle), lettres);
}

}  // namespace valdore
