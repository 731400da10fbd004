// The character encodings a display program can show its texts in: a table of entries
// "%" number "|" name "|" label ended by "%", the number being the font character set.
#pragma once

#include <string>
#include <vector>

namespace valdore {

const std::string& table_encodages_2();
struct EncodageAffichage {
  int numero;
  std::string nom;
  std::string libelle;
};
std::vector<EncodageAffichage> encodages_2();
// Number and label of a name (lower case); -1 and "Unknown encoding" for a name not in the
// table, -1 and an empty label for an empty name.
void encodage_par_nom(const std::string& nom, int& numero, std::string& libelle);
// The encoding name of a character-set number, empty when none.
std::string nom_encodage_de(int numero);

}  // namespace valdore
