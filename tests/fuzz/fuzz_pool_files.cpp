// Fuzz target of the readers of pool and ranking files: any bytes as a ranking file are read
// (with and without placeholders for unknown keys) and written back to lines; the same
// bytes as a pool file are read, their grid made and the pool computed. Nothing may crash
// or hang; a rejected value is a raised error, and every value an input made is freed once
// the pool is let go and the tables emptied.
#include "base/errors.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "fuzz_balance.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "pools/bout_order.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace valdore;

namespace {

std::string chemin_essai;
DialoguesEnregistres dialogues_fuzz;
std::vector<std::unique_ptr<TFicheEntites>> tables;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  initialiser_fuzz(argc, argv);
  init_primitives();
  init_symboles();
  installer_dialogues(&dialogues_fuzz);
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  for (const char* c : {"tireur", "arbitre"}) {
    tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
    // A first stamp and a first new entity, so that the class's stamp and its modifie flag
    // are only ever replaced during the inputs.
    marquer_modification_table(StrToSym(c));
    Alo* e = nouvel_objet(StrToSym(c));
    liberer(e);
  }
  // The table of orders is loaded once for the run.
  charger_ordre_des_matches();
  // One placeholder made and let go, so that what its first report leaves for the run is
  // there before the inputs.
  chemin_essai = "/tmp/fuzz_pool_files_" + std::to_string(getpid()) + ".txt";
  if (std::FILE* f = std::fopen(chemin_essai.c_str(), "wb")) {
    std::fputs(";|date_oed=1|\r\nq;1;7;\r\n", f);
    std::fclose(f);
    std::string tampon;
    bool lisible = false;
    Alo* l = lire_fichier_classement(chemin_essai, true, tampon, lisible);
    liberer(l);
    for (auto& x : tables) x->vider();
  }
  chemin_essai = "/tmp/fuzz_pool_files_" + std::to_string(getpid()) + ".txt";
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
    for (auto& t : tables) t->vider();
    dialogues_fuzz.effacer();
  }
  return 0;
}
