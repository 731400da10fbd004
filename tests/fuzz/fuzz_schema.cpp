// Schema files come from outside the program: whatever their bytes, building a dictionary
// from them either succeeds or raises the program's error, and frees what it built.

#include "base/errors.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace valdore;
  static bool pret = [] {
    init_atomes();
    init_primitives();
    init_symboles();
    return true;
  }();
  (void)pret;
  std::vector<std::string> lignes;
  ajouter_lignes_texte(std::string(reinterpret_cast<const char*>(donnees), taille), lignes);
  try {
    auto d = DictionnaireDonnees::construire(lignes, "fuzz", SorteCompetition::par_equipes);
    (void)d;
  } catch (const erreur_gene&) {
  }
  return 0;
}
