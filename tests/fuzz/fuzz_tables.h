// Shared by the fuzz targets that read into entity tables: what they set up once for the
// run, before the first input. The interpreter's primitives and symbols, a dialogs service
// that records instead of showing, the dictionary of an individual competition and an open
// table of each class given; on request, a first stamp and a first new entity of each class,
// so that the class's stamp and its modifie flag (made once and kept) are only ever replaced
// during the inputs and the counters of BilanFuzz balance from the first input.
#pragma once

#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "fuzz_balance.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "platform/dialogs.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {

struct TablesFuzz {
  DialoguesEnregistres dialogues;
  std::vector<std::unique_ptr<TFicheEntites>> tables;
  // Every table emptied.
  void vider() {
    for (auto& t : tables) t->vider();
  }
};

enum class PremieresEntites {
  aucune,
  creees,           // a first new entity of each class
  creees_marquees,  // a first stamp of each class, then a first new entity
};

// Made once for the run and never destroyed: the tables outlive every input and the exit.
// With competition_ouverte, an empty competition object is open (ma_competition) before the
// tables are made.
inline TablesFuzz& demarrer_tables_fuzz(int* argc, char*** argv,
                                        std::initializer_list<const char*> classes,
                                        PremieresEntites premieres,
                                        bool competition_ouverte = false) {
  initialiser_fuzz(argc, argv);
  init_primitives();
  init_symboles();
  auto* f = new TablesFuzz();
  installer_dialogues(&f->dialogues);
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  if (competition_ouverte) setqq(StrToSym("ma_competition"), creer_objet());
  for (const char* c : classes) f->tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
  if (premieres != PremieresEntites::aucune)
    for (const char* c : classes) {
      if (premieres == PremieresEntites::creees_marquees) marquer_modification_table(StrToSym(c));
      Alo* e = nouvel_objet(StrToSym(c));
      liberer(e);
    }
  return *f;
}

// The target's temporary file for this process: /tmp/<nom>_<pid><extension>.
inline std::string fichier_fuzz(const std::string& nom, const std::string& extension) {
  return "/tmp/" + nom + "_" + std::to_string(getpid()) + extension;
}

}  // namespace valdore
