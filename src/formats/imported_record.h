// One record of an imported entity file, as the readers of federation files give it: the
// texts of the fields that the creation of an imported entity takes (an empty text means
// the record does not give the value), the further columns that are applied to the entity
// once it is made, and where the record stands in its file.
//
// The readers of this folder know only the file layouts; turning records into entities
// with their affiliations is the entities layer's work (entities/entity_import.h).
#pragma once

#include "lang/values.h"

#include <string>
#include <utility>
#include <vector>

namespace valdore {

struct FicheImportee {
  std::string licence, nom, lateralite, serie, points, date_nais, equipe, club, ligue, nation,
      prenom;
  // Further fields, applied in order once the entity exists (sexe, licence_fie, dossard ...).
  std::vector<std::pair<Symbole*, std::string>> autres;
  int ligne = 0;  // line of the record in its file, from 1
  // The characters of a UTF-8 record that the program's code page cannot hold (they were
  // replaced by a transliteration or "?"), for the report of the import.
  std::vector<char32_t> hors_codage;

  // The text of a further field (empty when the record does not give it).
  std::string autre(Symbole* champ) const {
    for (auto& [c, t] : autres)
      if (c == champ) return t;
    return std::string();
  }
};

// The lines of a text file: split at LF, a CR before it dropped; a last line without line
// end kept.
std::vector<std::string> lignes_de_fichier(const std::string& octets);

}  // namespace valdore
