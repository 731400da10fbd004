// Fuzz target of the table-file loader: any bytes as a fencer table file are loaded into a
// table, their affiliation keys resolved (placeholders made in the club, league and nation
// tables), the table written back to a text, and every table emptied. Nothing may crash or
// hang, every row keeps one entity of the table's class with a key, and every entity the
// input made is freed once the tables are emptied.
#include "base/errors.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "fuzz_tables.h"
#include "lang/objects.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace valdore;

namespace {

std::string chemin_essai;
TablesFuzz* fuzz = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz = &demarrer_tables_fuzz(argc, argv, {"nation", "ligue", "club", "tireur"},
                               PremieresEntites::creees_marquees);
  chemin_essai = fichier_fuzz("fuzz_table_file", ".txt");
  // One load first, with affiliation keys: what the tables set up once (their counts on the
  // class symbols, made at their first rows) is then in place before the inputs are counted.
  if (std::FILE* out = std::fopen(chemin_essai.c_str(), "wb")) {
    std::fputs("{[cle 1] [classe tireur] [nom \"A\"] [club1 1] [ligue1 1] [nation1 1]} \r\n\r\n",
               out);
    std::fclose(out);
    charger2(fuzz->tables[3].get(), chemin_essai, false, false);
    remplacer_cles(fuzz->tables[3].get());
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
    TFicheEntites& t = *fuzz->tables[3];
    charger2(&t, chemin_essai, false, false);
    for (int r = 1; r < t.nb_lignes(); ++r) {
      Alo* e = t.entite(r);
      if (!est_objet(e) || get_prop(e, sym_classe()) != t.classe_table || !get_prop(e, sym_cle()))
        std::abort();
    }
    remplacer_cles(&t);
    std::string texte;
    int nb = 0, erreurs = 0;
    int64_t plus_grand = 0;
    ecrire_lignes_table(&t, 0, true, nb, plus_grand, texte, erreurs, 1);
    if (erreurs != 0) std::abort();
    fuzz->vider();
    fuzz->dialogues.effacer();
  }
  return 0;
}
