// The start of most tests above the platform layer: the object language, the interpreter's
// primitives and the data dictionary's symbols made ready, and the French texts loaded.
#pragma once

#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/values.h"

namespace valdore::essai {

inline void preparer_langage_et_textes() {
  init_atomes();
  init_primitives();
  init_symboles();
  charger_fichier_textes(table_principale(), dossier_textes_ressources() + "/textes_fra.txt", false,
                         SorteTextes::principale);
}

}  // namespace valdore::essai
