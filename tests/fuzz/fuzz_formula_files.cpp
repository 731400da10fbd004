// Fuzz target of the formula file reader: any bytes as a formula file (".fta", which comes
// from other computers) are read whole into temporaries and, when readable, loaded into the
// formula tables. Nothing may crash or hang; a damaged file is refused as a whole, and every
// value an input made is freed once the tables are emptied.
#include "entities/entity_table.h"
#include "fuzz_tables.h"
#include "pools/formula.h"
#include "pools/formula_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace valdore;

namespace {

std::string chemin_essai;
TablesFuzz* fuzz = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz = &demarrer_tables_fuzz(
      argc, argv,
      {"tour_de_poules", "suite_tableaux", "description_tableau", "multi_affichage", "fichier_web"},
      PremieresEntites::aucune);
  nouvelle_formule();
  chemin_essai = fichier_fuzz("fuzz_formula_files", ".fta");
  // One file loaded and let go, so that the stamps and flags a load leaves for the run are
  // there before the inputs.
  if (std::FILE* f = std::fopen(chemin_essai.c_str(), "wb")) {
    std::fputs(
        ";1 x\r\n{[cle 1] [classe suite_tableaux] [nom a]} \r\n{[cle 1] [classe fichier_web]} \r\n",
        f);
    std::fclose(f);
    lire_formule(chemin_essai);
    fuzz->vider();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    BilanFuzz bilan;
    std::FILE* out = std::fopen(chemin_essai.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    {
      ContenuFormule contenu;
      std::string erreur;
      lire_fichier_formule(chemin_essai, contenu, erreur);
    }
    lire_formule(chemin_essai);
    fuzz->vider();
    fuzz->dialogues.effacer();
  }
  return 0;
}
