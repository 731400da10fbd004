// Fuzz target of the value reader: any bytes, read as the lines of a file (comments,
// control characters, the end marker) and as one text (StrToAlo), must give values or a
// read error, never a crash, a hang or a value left alive; a value read from a file must
// print to a text that reads back to the same printed text.
#include "base/errors.h"
#include "fuzz_balance.h"
#include "fuzz_lines.h"
#include "lang/memory_file.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "lang/values.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace valdore;

namespace {

// The value printed as a file holds it, read back, printed again: the same text.
void verifier_aller_retour(Alo* v) {
  std::string texte;
  texte_alo_coupe(v, texte);
  TMemoryFile f("fuzz.txt");
  f.lignes = en_lignes(texte);
  Alo* relu = nullptr;
  try {
    relu = lire(f);
  } catch (const erreur_gene& e) {
    std::fprintf(stderr, "the printed text does not read back:\n%s\n%s\n", texte.c_str(), e.what());
    std::abort();
  }
  const std::string avant = AloToStrOpt("R", v), apres = AloToStrOpt("R", relu);
  if (avant != apres) {
    std::fprintf(stderr, "printed:\n%s\nread back as:\n%s\n", avant.c_str(), apres.c_str());
    std::abort();
  }
  liberer(relu);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  initialiser_fuzz(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  BilanFuzz bilan;

  TMemoryFile f("fuzz.txt");
  f.lignes = en_lignes(texte);
  try {
    for (int i = 0; i < 64; ++i) {
      Alo* v = lire(f);
      if (!v) break;
      verifier_aller_retour(v);
      liberer(v);
    }
  } catch (const erreur_gene&) {
  }

  Alo* v = StrToAloSur(texte);
  liberer(v);
  return 0;
}
