// The approximate duplicate report of a licence base (target: under 300 ms for 60,000
// licensees in 3,000 clubs), beside the row-by-row scan that gives the same pairs, on
// generated names with realistic near-duplicates (accents, hyphens, swapped names, one-letter
// typos). The report's counter "ratio" is its time over the scan's on the same 6,000 rows
// (the scan is quadratic: 20,000 rows take it seconds).
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "entities/duplicates.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

struct Base {
  std::unique_ptr<TFicheEntites> clubs, tireurs;
};

// A base of that many licensees in 3,000 clubs: about one in twenty names is a near copy of
// another one of the same club.
Base& base(int licencies) {
  static std::map<int, Base> bases;
  auto it = bases.find(licencies);
  if (it != bases.end()) return it->second;
  static const bool pret = [] {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    fixer_alphabet_latin(true);
    return true;
  }();
  (void)pret;
  const fs::path d =
      fs::temp_directory_path() /
      ("valdore_bench_doublons_" + std::to_string(licencies) + "_" + std::to_string(::getpid()));
  fs::create_directories(d);
  const int clubs = 3000;
  {
    std::ofstream f(d / "club.txt", std::ios::binary);
    for (int i = 1; i <= clubs; ++i)
      f << "{[cle " << i << "] [classe club] [nom \"CLUB " << i << "\"]} \r\n";
    f << "\r\n";
  }
  const char* syllabes[] = {"DU", "MAR", "TIN", "LE",   "FE", "VRE",  "BER", "NARD", "PE",  "TIT",
                            "RO", "BIN", "GAR", "NIER", "MO", "REAU", "FAU", "CHE",  "LAM", "BERT"};
  const char* prenoms[] = {"Jean",   "Jeanne", "Luc",   "Marie", "Anne-Sophie", "Paul",
                           "Pierre", "Claire", "Louis", "Emma",  "L\xE9o",      "Chlo\xE9",
                           "Hugo",   "Lina",   "Jules", "Zo\xE9"};
  unsigned graine = 2024;
  auto hasard = [&graine](unsigned n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 8) % n;
  };
  {
    std::ofstream f(d / "tireur.txt", std::ios::binary);
    std::string precedent_nom, precedent_prenom;
    int precedent_club = 1;
    for (int i = 1; i <= licencies; ++i) {
      std::string nom, prenom;
      int club = 1 + static_cast<int>(hasard(clubs));
      if (i > 1 && hasard(20) == 0) {
        // A near copy of the previous licensee, in the same club.
        nom = precedent_nom;
        prenom = precedent_prenom;
        club = precedent_club;
        switch (hasard(4)) {
          case 0:
            nom[hasard(static_cast<unsigned>(nom.size()))] = 'X';
            break;
          case 1:
            nom += "-" + std::string(syllabes[hasard(20)]);
            break;
          case 2:
            std::swap(nom, prenom);
            break;
          default:
            prenom = prenom == "Jean" ? "Jeanne" : "Jean";
            break;
        }
      } else {
        const unsigned n = 2 + hasard(2);
        for (unsigned k = 0; k < n; ++k) nom += syllabes[hasard(20)];
        prenom = prenoms[hasard(16)];
      }
      f << "{[cle " << i << "] [classe tireur] [nom \"" << nom << "\"] [prenom \"" << prenom
        << "\"] [club1 " << club << "]} \r\n";
      precedent_nom = nom;
      precedent_prenom = prenom;
      precedent_club = club;
    }
    f << "\r\n";
  }
  Base& b = bases[licencies];
  b.clubs = std::make_unique<TFicheEntites>(StrToSym("club"));
  charger(b.clubs.get(), d.string());
  b.tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
  charger(b.tireurs.get(), d.string());
  remplacer_cles(b.clubs.get());
  remplacer_cles(b.tireurs.get());
  fs::remove_all(d);
  return b;
}

// The pairs of the row-by-row scan: each row against every row below it.
int paires_par_balayage(TFicheEntites* t) {
  int n = 0;
  for (int r = 1; r < t->nb_lignes(); ++r) {
    Alo* e = t->entite(r);
    if (dejaNomPrenomMemeAffil(t, e, r + 1, -1) > 0 || DejaPresqueMemeAffil(t, e, r + 1, -1) > 0)
      ++n;
  }
  return n;
}

double secondes_balayage = 0;
int paires_balayage = -1;

void BM_DoublonsParBalayage(benchmark::State& etat) {
  TFicheEntites* t = base(static_cast<int>(etat.range(0))).tireurs.get();
  int n = 0;
  for (auto _ : etat) {
    const auto debut = std::chrono::steady_clock::now();
    n = paires_par_balayage(t);
    secondes_balayage =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }
  paires_balayage = n;
  etat.counters["pairs"] = n;
}
BENCHMARK(BM_DoublonsParBalayage)->Arg(6000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RapportDoublonsApproximatifs(benchmark::State& etat) {
  const int licencies = static_cast<int>(etat.range(0));
  TFicheEntites* t = base(licencies).tireurs.get();
  int n = 0;
  double secondes = 0;
  for (auto _ : etat) {
    std::vector<std::string> lignes;
    const auto debut = std::chrono::steady_clock::now();
    lister_doublons(t, true, lignes, n);
    secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }
  etat.counters["pairs"] = n;
  if (licencies == 6000 && secondes_balayage > 0) {
    etat.counters["ratio"] = secondes / secondes_balayage;
    if (n != paires_balayage) etat.SkipWithError("the report and the scan found different pairs");
  }
}
BENCHMARK(BM_RapportDoublonsApproximatifs)
    ->Arg(6000)
    ->Arg(20000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
