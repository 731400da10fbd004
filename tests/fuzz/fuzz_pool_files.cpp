// Fuzz target of the readers of pool and ranking files: any bytes as a ranking file are read
// (with and without placeholders for unknown keys) and written back to lines; the same
// bytes as a pool file are read, their grid made and the pool computed. Nothing may crash
// or hang; a rejected value is a raised error, and every value an input made is freed once
// the pool is let go and the tables emptied.
#include "base/errors.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "fuzz_tables.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "pools/bout_order.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"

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
  fuzz =
      &demarrer_tables_fuzz(argc, argv, {"tireur", "arbitre"}, PremieresEntites::creees_marquees);
  // The table of orders is loaded once for the run.
  charger_ordre_des_matches();
  // One placeholder made and let go, so that what its first report leaves for the run is
  // there before the inputs.
  chemin_essai = fichier_fuzz("fuzz_pool_files", ".txt");
  if (std::FILE* f = std::fopen(chemin_essai.c_str(), "wb")) {
    std::fputs(";|date_oed=1|\r\nq;1;7;\r\n", f);
    std::fclose(f);
    std::string tampon;
    bool lisible = false;
    Alo* l = lire_fichier_classement(chemin_essai, true, tampon, lisible);
    liberer(l);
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
    for (bool creer : {false, true}) {
      std::string tampon;
      bool lisible = false;
      Alo* lignes = lire_fichier_classement(chemin_essai, creer, tampon, lisible);
      if (lisible) lignes_fichier_classement(lignes, nullptr);
      liberer(lignes);
    }
    bool lu = false;
    Alo* p = lire_poule(1, 1, chemin_essai, lu, 1);
    incr_compte(p);
    try {
      grille_poule(p);
      calcule_poule(p, nullptr, false);
      numero_match_poule(p, 1, 2);
    } catch (const erreur_gene&) {
    }
    liberer_fichier_memoire(p);
    dereferencer(p);
    fuzz->vider();
    fuzz->dialogues.effacer();
  }
  return 0;
}
