// The competition folder: opening a folder of 400, 1,600 and 4,000 fencers, 250 clubs, 120
// nations and 80 referees, lock and all (target: 1,600 fencers under 50 ms, headless);
// saving after one changed fencer, which writes only the changed table and the main file
// (under 20 ms); backing up a folder of 200 files (5 MB) (under 1 s, the user's window never
// held more than 100 ms at a time: the counter plus_longue_tranche_ms is the longest time
// between two calls of the event pump).
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "entities/competition_storage.h"
#include "entities/entity_editing.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/clock.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Each benchmark calls this first, then works on files it writes under a temporary directory named
// after the process number and deletes at its end. The setup sits in the initialiser of a static,
// so it runs once per process however many benchmarks and sizes follow. Preparation and closing
// are kept out of the measured time by pausing the timer.
void preparer() {
  static const bool fait = [] {
    essai::preparer_langage_et_textes();
    installer_services_entites();
    fixer_dossier_options("");
    return true;
  }();
  (void)fait;
}

// A competition folder of 400 fencers (or as many as asked), 40 leagues, 250 clubs, 120
// nations and 80 referees.
std::string ecrire_dossier(const std::string& nom, int nombre_tireurs = 400) {
  // The process number keeps two runs at the same time apart; the folders of one run share this
  // root.
  const fs::path racine =
      fs::temp_directory_path() / ("valdore_bench_dossier_" + std::to_string(::getpid()));
  const fs::path d = racine / nom;
  fs::create_directories(d);
  // The main file written below names this folder in repertoiresvg, so it is created along with
  // the competition's own.
  fs::create_directories(racine / (nom + "-BAK"));
  std::ofstream(d / "competition.vdw", std::ios::binary)
      << "(def ma_competition\r\n titre_reduit \"Banc\"\r\n type_compe individuelle\r\n arme "
         "epee\r\n"
         " sexe masculin\r\n id_reseau \"banc0001\"\r\n date ~12/4/2026\r\n repertoiresvg \""
      << (racine / (nom + "-BAK")).string() << "\"\r\n)  \r\n\r\n";
  const int nations = 120, ligues = 40, clubs = 250;
  // Writes one line per key, numbered from 1, then an empty line. Binary mode keeps each \r\n as
  // written on every platform.
  auto fichier = [&](const char* table, int nombre, auto ligne) {
    std::ofstream f(d / (std::string(table) + ".txt"), std::ios::binary);
    for (int i = 1; i <= nombre; ++i) f << ligne(i) << " \r\n";
    f << "\r\n";
  };
  fichier("nation", nations, [](int i) {
    return "{[cle " + std::to_string(i) + "] [classe nation] [nom \"N" + std::to_string(i) + "\"]}";
  });
  fichier("ligue", ligues, [&](int i) {
    return "{[cle " + std::to_string(i) + "] [classe ligue] [nom \"LIGUE " + std::to_string(i) +
           "\"] [nation1 " + std::to_string(1 + i % nations) + "]}";
  });
  // The links agree from table to table: club 151 gets league 1 + 151 % 40 = 32 and nation 33, the
  // nation that league 32 also names.
  fichier("club", clubs, [&](int i) {
    const int l = 1 + i % ligues;
    return "{[cle " + std::to_string(i) + "] [classe club] [nom \"CLUB " + std::to_string(i) +
           "\"] [ligue1 " + std::to_string(l) + "] [nation1 " + std::to_string(1 + l % nations) +
           "]}";
  });
  // League and nation are derived from the club by the club table's own formulas, so a person
  // never contradicts their club: number 400 gets club 151, league 32, nation 33. The day stays
  // within 1 to 28, valid in any month.
  auto personne = [&](const char* classe, int i) {
    const int c = 1 + i % clubs, l = 1 + c % ligues;
    return "{[cle " + std::to_string(i) + "] [classe " + classe + "] [nom \"NOM" +
           std::to_string(i) + "\"] [prenom \"Prenom\"] [presence present] [club1 " +
           std::to_string(c) + "] [ligue1 " + std::to_string(l) + "] [nation1 " +
           std::to_string(1 + l % nations) + "] [licence \"" + std::to_string(100000 + i) +
           "\"] [date_nais \"~" + std::to_string(1 + i % 28) + "/3/1990\"]}";
  };
  fichier("tireur", nombre_tireurs, [&](int i) { return personne("tireur", i); });
  fichier("arbitre", 80, [&](int i) { return personne("arbitre", i); });
  return d.string();
}

void BM_OuvrirDossier(benchmark::State& etat) {
  preparer();
  const std::string dossier =
      ecrire_dossier("Ouvrir" + std::to_string(etat.range(0)), static_cast<int>(etat.range(0)));
  for (auto _ : etat) {
    // Leaving by break rather than return still reaches the removal of the folder below.
    if (!ouvrir_ceci(dossier + "/competition.vdw", false, false, false)) {
      etat.SkipWithError("the folder did not open");
      break;
    }
    benchmark::DoNotOptimize(nb_entites(voc().tireur));
    etat.PauseTiming();
    // Closing is untimed, and it lets the next pass open the folder from a closed state.
    fermer_compe(false, false, false);
    etat.ResumeTiming();
  }
  // The parent is the shared root, so the backup folder goes too.
  fs::remove_all(fs::path(dossier).parent_path());
}
BENCHMARK(BM_OuvrirDossier)->Arg(400)->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_SauverUnTireurChange(benchmark::State& etat) {
  preparer();
  const std::string dossier = ecrire_dossier("Sauver");
  if (!ouvrir_ceci(dossier + "/competition.vdw", false, false, false)) {
    etat.SkipWithError("the folder did not open");
    return;
  }
  // Saves once before the club file's time is noted, so that a write left over from the opening is
  // not blamed on the timed saves.
  sauver_ce_qui_a_change();
  const auto clubs = fs::last_write_time(dossier + "/club.txt");
  int n = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    // Walks rows 1 to 400 and starts again: n = 399 gives row 400, n = 400 gives row 1. The
    // growing number in the first name makes every pass a real change.
    Alo* e = entite_ligne(voc().tireur, 1 + n % 400);
    put_prop(e, StrToChaine("Prenom" + std::to_string(++n)), StrToSym("prenom"));
    marquer_modification(voc().tireur, e);
    etat.ResumeTiming();
    if (!sauver_ce_qui_a_change()) etat.SkipWithError("the save failed");
  }
  // One comparison after the loop covers all the saves, since rewriting the club file in any of
  // them would have moved its time.
  if (fs::last_write_time(dossier + "/club.txt") != clubs)
    etat.SkipWithError("an unchanged table was written");
  fermer_compe(false, false, false);
  fs::remove_all(fs::path(dossier).parent_path());
}
BENCHMARK(BM_SauverUnTireurChange)->Unit(benchmark::kMillisecond);

void BM_SauvegarderDossier(benchmark::State& etat) {
  preparer();
  const fs::path racine =
      fs::temp_directory_path() / ("valdore_bench_svg_" + std::to_string(::getpid()));
  const fs::path source = racine / "Compe";
  fs::create_directories(source);
  // 200 files of 25 KB: 5 MB.
  const std::string contenu(25 * 1024, 'x');
  for (int i = 0; i < 200; ++i)
    std::ofstream(source / ("pouleT1P" + std::to_string(i) + ".txt"), std::ios::binary) << contenu;
  int64_t plus_longue = 0;
  int64_t derniere = 0;
  // The pump refers to this function's local variables, so it has to be uninstalled before they go
  // out of scope.
  installer_pompe_evenements([&] {
    const int64_t t = horloge().millisecondes();
    plus_longue = std::max(plus_longue, t - derniere);
    derniere = t;
  });
  int n = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    // A new target each pass, so no copy lands on files of the previous one.
    const fs::path cible = racine / ("Svg" + std::to_string(++n));
    fs::create_directories(cible);
    etat.ResumeTiming();
    // Restarts the interval at the copy; otherwise the first pump call would count the untimed
    // preparation, or the whole clock value on the first pass.
    derniere = horloge().millisecondes();
    std::string erreur;
    if (!copier_fichiers_competition(source.string(), cible.string(), erreur))
      etat.SkipWithError(erreur.c_str());
    // Counts the stretch after the last pump call as well; with no call at all, the whole copy is
    // one slice. The maximum runs over all passes.
    plus_longue = std::max(plus_longue, horloge().millisecondes() - derniere);
  }
  installer_pompe_evenements(nullptr);
  etat.counters["plus_longue_tranche_ms"] = static_cast<double>(plus_longue);
  fs::remove_all(racine);
}
// Five passes bound the disk space: five copies of 5 MB beside the source, removed only at the
// end.
BENCHMARK(BM_SauvegarderDossier)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace valdore
