// Fuzz target of the federation file imports: any bytes, read as an FFF file (the header
// made to select the reader, with each encoding) or as a column text file, are split and
// turned into reserve entities with their affiliations, never crashing or hanging; emptying
// the reserves afterwards leaves no value alive, and the split of a line always gives at
// least one field.
#include "base/errors.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/entity_table.h"
#include "formats/column_files.h"
#include "formats/fff_files.h"
#include "fuzz_tables.h"
#include "lang/lists.h"
#include "lang/objects.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace valdore;

namespace {

TablesFuzz* fuzz = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The first entity of a class marks the class modified (a property that stays): made
  // here, before the inputs are counted.
  fuzz = &demarrer_tables_fuzz(argc, argv, {"nation", "ligue", "club", "tireur"},
                               PremieresEntites::creees, true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  const uint8_t graine = size > 0 ? data[0] : 0;
  std::vector<std::string> lignes = lignes_de_fichier(texte);
  for (const std::string& l : lignes)
    if (champs_colonnes(l).empty()) std::abort();
  const std::string converti = depuis_cp850(texte);
  if (converti.size() != texte.size()) std::abort();
  {
    BilanFuzz bilan;
    static const char* const codages[] = {"WIN", "utf8", "DOS", "x"};
    static const char* const sortes[] = {"classement", "sauvegarde", "liste", "competition"};
    const std::string entete = std::string("FFF;") + codages[graine & 3] + ";" +
                               sortes[(graine >> 2) & 3] + ";" + ((graine & 16) ? "FIE" : "FFE");
    try {
      creer_entites_fiches(StrToSym("tireur"), lire_fff(entete, lignes, false), SorteImport::fff,
                           "fuzz.fff");
      creer_entites_fiches(StrToSym("tireur"),
                           lire_lignes_colonnes(StrToSym("tireur"), lignes, (graine & 32) != 0),
                           SorteImport::colonnes, "fuzz.csv");
    } catch (const erreur_gene&) {
    }
    for (auto& t : fuzz->tables) t->vider_reserve();
  }
  return 0;
}
