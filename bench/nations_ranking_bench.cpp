// The nations ranking over 12 result files of 400 entries each (target: under 500 ms): the
// files read by our XML reader, the nations ranked by the points method over four fencers,
// and the page made.
#include "dictionary/data_dictionary.h"
#include "support/language_setup.h"
#include "tables/nations_ranking.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// The constructor writes the files and the destructor removes them, so neither is timed when the
// object lives outside the loop.
struct Fichiers {
  std::string dossier;
  std::vector<std::string> chemins;
  Fichiers() {
    essai::preparer_langage_et_textes();
    dossier = (fs::temp_directory_path() / ("valdore_bench_nations_" + std::to_string(::getpid())))
                  .string();
    fs::create_directories(dossier);
    for (int f = 1; f <= 12; ++f) {
      std::string t =
          "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<!DOCTYPE "
          "CompetitionIndividuelle>\r\n"
          "<CompetitionIndividuelle Version=\"3.3\" TitreCourt=\"C" +
          std::to_string(f) + "\" >\r\n  <Tireurs>\r\n";
      // As 7 has no common factor with 60, nor 13 with 400, each file gives every nation 6 or 7
      // fencers, enough for the four counted, and each place from 1 to 400 once. In file 1, fencer
      // 1 is of nation N8 and placed 15th.
      for (int i = 1; i <= 400; ++i)
        t += "    <Tireur ID=\"" + std::to_string(i) + "\" Nom=\"NOM" + std::to_string(i) +
             "\" Prenom=\"Prenom\" Nation=\"N" + std::to_string((i * 7 + f) % 60) +
             "\" Classement=\"" + std::to_string((i * 13 + f) % 400 + 1) + "\" />\r\n";
      t += "  </Tireurs>\r\n  <Phases>\r\n  </Phases>\r\n</CompetitionIndividuelle>\r\n";
      const std::string c = dossier + "/c" + std::to_string(f) + ".xml";
      // The temporary stream closes at the end of this statement, so the file is complete before
      // it is read.
      std::ofstream(c, std::ios::binary) << t;
      chemins.push_back(c);
    }
  }
  ~Fichiers() {
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    fs::remove_all(dossier, ec);
  }
};

void BM_ClassementNations12Fichiers(benchmark::State& state) {
  Fichiers f;
  size_t nations = 0;
  for (auto _ : state) {
    // Takes paths, not parsed data, so every iteration pays for the reading too.
    const ClassementNations c = classer_nations(f.chemins, MethodeNations::points, 4);
    const std::string page =
        page_classement_nations(c, MethodeNations::points, {"Titre", "GRAND PRIX DES NATIONS"});
    nations = c.lignes.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["nations"] = static_cast<double>(nations);
}
BENCHMARK(BM_ClassementNations12Fichiers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
