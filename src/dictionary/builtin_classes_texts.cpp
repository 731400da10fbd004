// The built-in definition texts as the program serves them: converted once to the program's
// 8-bit code page and split into lines.

#include "base/code_page.h"
#include "dictionary/data_dictionary.h"
#include "lang/objects.h"

namespace valdore {

namespace {

// The source texts are UTF-8; the program's texts are 8-bit. Characters of U+0080..U+00FF
// become their single byte; anything beyond (which the texts do not hold) becomes "?".
std::string utf8_vers_8bits(const char* source) {
  std::string r;
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  while (*s) {
    unsigned char c = *s;
    if (c < 0x80) {
      r += static_cast<char>(c);
      ++s;
    } else if ((c & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
      unsigned code = ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
      r += code <= 0xFF ? static_cast<char>(code) : '?';
      s += 2;
    } else {
      r += '?';
      ++s;
      while ((*s & 0xC0) == 0x80) ++s;
    }
  }
  return r;
}

}  // namespace

const std::string& texte_integre(TexteIntegre t) {
  static const std::string individuel = utf8_vers_8bits(texte_classes_individuelles());
  static const std::string equipes = utf8_vers_8bits(texte_classes_equipes());
  static const std::string commun = utf8_vers_8bits(texte_classes_communes());
  switch (t) {
    case TexteIntegre::individuel:
      return individuel;
    case TexteIntegre::equipes:
      return equipes;
    default:
      return commun;
  }
}

void ajouter_lignes_texte(const std::string& texte, std::vector<std::string>& lignes) {
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find_first_of("\r\n", debut);
    if (fin == std::string::npos) fin = texte.size();
    if (fin > debut) lignes.push_back(texte.substr(debut, fin - debut));
    debut = fin;
    if (debut < texte.size() && texte[debut] == '\r') ++debut;
    if (debut < texte.size() && texte[debut] == '\n') ++debut;
  }
}

std::vector<std::string> lignes_integrees(SorteCompetition sorte) {
  std::vector<std::string> lignes;
  ajouter_lignes_texte(
      texte_integre(sorte == SorteCompetition::individuelle ? TexteIntegre::individuel
                                                            : TexteIntegre::equipes),
      lignes);
  ajouter_lignes_texte(texte_integre(TexteIntegre::commun), lignes);
  return lignes;
}

bool option_descri_from_app() {
  Alo* options = voc().options->valeur;
  if (!est_objet(options)) return true;
  return get_prop(options, voc().descri_from_app) != sym_faux();
}

}  // namespace valdore
