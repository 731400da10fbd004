// One tick of the main timer with the periodic jobs of a 400-fencer competition open on a
// main station, at the fastest speed (20 ms): target p99 under 5 ms. The jobs are the shell's
// own (network queues, the state file for the auxiliaries, the console, the displays, the
// timed saves of the fencers' table when a result changed it, the per-second events); the
// clock is the manual one, moved on by one interval per tick.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/clock.h"
#include "shell/main_window.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

void BM_TickMinuteriePrincipale(benchmark::State& etat) {
  essai::preparer_langage_et_textes();
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  const fs::path dossier =
      fs::temp_directory_path() / ("valdore_bench_timer_" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  {
    std::ofstream f(dossier / "tireur.txt", std::ios::binary);
    for (int i = 1; i <= 400; ++i)
      f << "{[cle " << i << "] [classe tireur] [nom \"NOM" << i
        << "\"] [prenom \"Prenom\"] [presence present]"
        << " [licence \"" << 100000 + i << "\"] [points 12.50]} \r\n";
    f << "\r\n";
  }
  HorlogeManuelle h;
  installer_horloge(&h);
  {
    Alo* compe = creer_objet();
    put_prop(compe, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(compe, StrToChaine("bench"), StrToSym("id_reseau"));
    setqq(StrToSym("ma_competition"), compe);
    auto tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
    charger(tireurs.get(), dossier.string());
    TFicheAppli fiche(false);
    dossiers_competition().competition = dossier.string();
    fixer_competition_ouverte(true);
    // The tables are saved when a result changed them (one result every 2 s).
    bool modifiee = false;
    fiche.minuterie().enregistreurs.tables = [&] {
      if (!modifiee) return true;
      modifiee = false;
      return enregistrerTable(tireurs.get(), dossier.string());
    };
    fiche.minuterie().regler_vitesse_timer(5);
    fiche.minuterie().demarrer();
    std::vector<double> durees;
    uint64_t n = 0;
    for (auto _ : etat) {
      if (++n % 100 == 0) modifiee = true;
      const auto t0 = std::chrono::steady_clock::now();
      h.avancer(20);
      durees.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(durees.begin(), durees.end());
    if (!durees.empty()) {
      etat.counters["p99_ms"] = durees[std::min(durees.size() - 1, durees.size() * 99 / 100)];
      etat.counters["max_ms"] = durees.back();
    }
    fiche.minuterie().arreter();
    tireurs->fermer();
    fixer_competition_ouverte(false);
    dossiers_competition() = DossiersCompetition{};
    setqq(StrToSym("ma_competition"), nullptr);
  }
  installer_horloge(nullptr);
  fs::remove_all(dossier);
}
BENCHMARK(BM_TickMinuteriePrincipale)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdore
