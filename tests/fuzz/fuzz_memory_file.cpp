// Fuzz target of the memory file: any bytes, as a file on disk (clear or scrambled, any line
// ends), loaded and fed line by line with each combination of the comment flags, then read
// by the value reader. Nothing may crash, hang or leave a value alive, and the feeder's
// positions stay inside the current line.
#include "base/errors.h"
#include "fuzz_balance.h"
#include "lang/memory_file.h"
#include "lang/value_reader.h"
#include "lang/values.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace valdore;

namespace {

std::string chemin_essai;

// After the feeder: a line ready at a character of it, or the end marker.
void verifier_ligne_prete(const TMemoryFile& f) {
  if (f.colonne < 1 || f.longueur < 0 || f.longueur > static_cast<int>(f.ligne_courante.size()) ||
      (!f.a_la_fin() && f.colonne > f.longueur))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  initialiser_fuzz(argc, argv);
  chemin_essai = "/tmp/fuzz_memory_file_" + std::to_string(getpid()) + ".txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  BilanFuzz bilan;
  // The first byte chooses the feeder's flags; the rest is the file.
  const bool pv = data[0] & 1;
  const bool xml = data[0] & 2;
  std::FILE* out = std::fopen(chemin_essai.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);

  TMemoryFile* f = TMemoryFile::Create(chemin_essai);
  if (f->Charger(false)) {
    const size_t n = f->lignes.size();
    for (size_t i = 0; i <= n + 1; ++i) {
      f->LigneSuivante(pv, xml);
      verifier_ligne_prete(*f);
      if (f->a_la_fin()) break;
    }
    // Then the value reader over the same lines; after a read error the column may stand
    // just past the line's end (a text running off the line).
    TMemoryFile g(chemin_essai);
    g.lignes = f->lignes;
    try {
      for (int i = 0; i < 64; ++i) {
        Alo* v = lire(g);
        if (!v) break;
        liberer(v);
      }
    } catch (const erreur_gene&) {
    }
    if (g.colonne < 1 || g.colonne > g.longueur + 1) std::abort();
  }
  int compte = 0;
  TMemoryFile h(chemin_essai);
  charger_avec_compte(h, false, compte);
  TMemoryFile::Liberer(f);
  return 0;
}
