// Pools and rankings: opening a competition's pools and rankings (target: 3 rounds of 60
// pools and 12 rankings of 400 rows under 100 ms), and ranking a round of 400 rows with
// ties, sorted and numbered (target: under 5 ms).
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "pools_bench_setup.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Builds one competition on disk, then times two operations on it. The competition is set up on
// first use and shared by both benchmarks: its pools and rankings are written to files and dropped
// from memory, so the opening benchmark, which empties both caches before each timed pass, reads
// them back. The ranking benchmark takes only the fencers from it and sorts and numbers its own
// 400 rows. RANGEES must stay within POULES * PAR_POULE (420), because row i belongs to fencer i.
constexpr int TOURS = 3, POULES = 60, PAR_POULE = 7, RANGEES = 400;

using banc::CompetitionBanc;
using banc::entite_banc;
using banc::preparer_competition_banc;
using Competition = CompetitionBanc;

// Line of a ranking with ties: few distinct values of victories, bouts and touches.
Alo* ligne(Alo* e, int i) {
  // The victories stay between 0 and m, whatever i is. For i = 4: m = 5, v = 28 % 6 = 4, td = 10 +
  // 12 % 11 = 11, tr = 12 + 20 % 9 = 14. These four values repeat every 198 rows, so row 202 ties
  // exactly with row 4.
  const int m = 5 + i % 2, v = (i * 7) % (m + 1), td = 10 + (i * 3) % 11, tr = 12 + (i * 5) % 9;
  return nouvelle_ligne_classement(StrToSym(i % 50 == 0 ? "a" : "q"), nullptr, e, m, v, td, tr,
                                   nullptr, m, 1 + i % POULES);
}

// A competition with its pool and ranking files written, opened in the tables phase.
Competition& competition() {
  static Competition c = [] {
    Competition c;
    Alo* formule = preparer_competition_banc(c, "pools");
    for (int i = 1; i <= POULES * PAR_POULE; ++i)
      c.tireurs.push_back(entite_banc(c, "tireur", i, "[nom \"T" + std::to_string(i) + "\"]"));
    for (int r = 1; r <= TOURS; ++r) entite_banc(c, "tour_de_poules", r, "[nombre_poules 60]");
    // The key is the character code of the letter, 65 for A and 66 for B.
    for (const char* s : {"A", "B"})
      entite_banc(c, "suite_tableaux", s[0], std::string("[nom \"") + s + "\"]");
    // Pool files, every bout fenced.
    for (int r = 1; r <= TOURS; ++r)
      for (int p = 1; p <= POULES; ++p) {
        // cons adds at the front, so the fencers are taken from last to first to keep their order.
        // Pool 2 gets indices 7 to 13, the fencers T8 to T14, and it gets the same ones in each
        // round.
        Alo* l = nullptr;
        for (int k = PAR_POULE - 1; k >= 0; --k)
          l = cons(c.tireurs[static_cast<size_t>((p - 1) * PAR_POULE + k)], l);
        Alo* poule_ = poule(r, p, l, false, '?', nullptr, nullptr, false);
        liberer_cellules(l);
        for (int i = 0; i < PAR_POULE; ++i)
          for (int j = 0; j < PAR_POULE; ++j) {
            if (i == j) continue;
            Alo* rangee = nieme(grille_poule(poule_), i);
            // The fencer placed higher wins each bout 5-3: cell (0, 1) holds v 5 and its mirror
            // (1, 0) holds d 3. The two cells of a bout must agree.
            set_nieme(rangee, j, liste2(StrToSym(i < j ? "v" : "d"), IntToEnt(i < j ? 5 : 3)));
          }
        std::string nom;
        sauver_poule_ou_tableau(true, poule_, c.dossier, nom);
        liberer_fichier_memoire(poule_);
        liberer(poule_);
      }
    // The twelve rankings of a competition in its tables.
    for (const std::string n :
         {"claspou_init_1", "claspou_fin_1", "claspou_init_2", "claspou_fin_2", "claspou_init_3",
          "claspou_fin_3", "clas_fin_poules", "clastab_initial", "clastab_init_a", "clastab_init_b",
          "clastab_prov", "clas_gene"}) {
      Alo* lignes = nullptr;
      for (int i = RANGEES - 1; i >= 0; --i)
        lignes = cons(ligne(c.tireurs[static_cast<size_t>(i)], i), lignes);
      enregistrer_classement(n, 1, lignes);
    }
    // Saving comes before emptying, since the rankings exist only in memory until then.
    sauver_classements();
    vider_classements();
    put_prop(formule, StrToSym("tableaux"), StrToSym("etat"));
    put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule, IntToEnt(TOURS), StrToSym("nutour"));
    return c;
  }();
  return c;
}

void BM_OuvrirPoulesEtClassements(benchmark::State& state) {
  Competition& c = competition();
  for (auto _ : state) {
    state.PauseTiming();
    vider_poules();
    vider_classements();
    state.ResumeTiming();
    benchmark::DoNotOptimize(charger_poules());
    noms_fichiers_classement();
  }
  // Checked once, on what the last pass left in memory: 3 * 60 = 180 pools and 12 rankings. A pass
  // that loaded less would otherwise show as a fast time.
  if (nb_poules_en_cache() != TOURS * POULES || longueur(classements_en_memoire()) != 12)
    state.SkipWithError("the pools or the rankings were not all loaded");
  (void)c;
}
BENCHMARK(BM_OuvrirPoulesEtClassements)->Unit(benchmark::kMillisecond);

void BM_ClasserUnTour(benchmark::State& state) {
  Competition& c = competition();
  std::vector<Alo*> lignes;
  for (int i = 0; i < RANGEES; ++i) {
    lignes.push_back(ligne(c.tireurs[static_cast<size_t>(i)], i));
    // The vector keeps its own reference to each row, because the same rows serve in every pass
    // while the list cells around them are freed.
    incr_compte(lignes.back());
  }
  for (auto _ : state) {
    Alo* l = nullptr;
    // The list is rebuilt in the original order, so that each sort starts from the same unsorted
    // sequence. Building and freeing its cells is part of the measured time.
    for (auto it = lignes.rbegin(); it != lignes.rend(); ++it) l = cons(*it, l);
    l = trier_classement(nullptr, l, COL_TIRES);
    numeroter_classement_complet(nullptr, l);
    benchmark::DoNotOptimize(l);
    liberer_cellules(l);
  }
  for (Alo*& l : lignes) dereferencer(l);
}
BENCHMARK(BM_ClasserUnTour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
