#include "display_support/display_encodings.h"

#include "base/character_sets.h"

namespace valdore {

// The main program's table (which gives Windows-1258 to Vietnamese), and Thai on its own
// entry: the Thai font character set with the Thai code page.

const std::string& table_encodages_2() {
  static const std::string table = [] {
    std::string t = table_codages();
    t.pop_back();  // the final "%"
    return t + "%222|windows-874|Thai encoding%";
  }();
  return table;
}

std::vector<EncodageAffichage> encodages_2() {
  std::vector<EncodageAffichage> v;
  const std::string& t = table_encodages_2();
  size_t p = 0;
  while (p + 1 < t.size()) {
    const size_t b1 = t.find('|', p), b2 = t.find('|', b1 + 1), fin = t.find('%', b2 + 1);
    v.push_back({std::stoi(t.substr(p + 1, b1 - p - 1)), t.substr(b1 + 1, b2 - b1 - 1),
                 t.substr(b2 + 1, fin - b2 - 1)});
    p = fin;
  }
  return v;
}

void encodage_par_nom(const std::string& nom, int& numero, std::string& libelle) {
  numero = -1;
  libelle.clear();
  if (nom.empty()) return;
  libelle = "Unknown encoding";
  for (const auto& e : encodages_2())
    if (!e.nom.empty() && e.nom == nom) {
      numero = e.numero;
      libelle = e.libelle;
      return;
    }
}

std::string nom_encodage_de(int numero) {
  for (const auto& e : encodages_2())
    if (e.numero == numero) return e.nom;
  return "";
}

}  // namespace valdore
