// The competition XML writer: a finished 400-fencer competition (two rounds of 58 pools of
// 6 and 7, every bout fenced, then an A512 series played to its final) written whole in the
// extended 2019 layout, entities, pools, bouts and table matches (target: under 200 ms). The
// order of bouts is loaded once per writing, not once per pool.
#include "entities/competition_xml_writer.h"
#include "finished_competition.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "round_bench_fixture.h"
#include "table_bench_fixture.h"
#include "tables/competition_xml_phases.h"

#include <benchmark/benchmark.h>

namespace valdore {
namespace {

using namespace banc;

void BM_EcrireXmlCompetitionFinie(benchmark::State& state) {
  CompetitionFinie c;
  size_t octets = 0;
  int matches = 0;
  for (auto _ : state) {
    OptionsXml o;
    o.lire_classement = [](const std::string& nom) { return classement_stocke(nom); };
    int nombre = 0;
    const std::string t = document_xml_competition(o, ecrire_phases_xml, nombre);
    octets = t.size();
    matches = 0;
    for (size_t p = t.find("<Match "); p != std::string::npos; p = t.find("<Match ", p + 1))
      ++matches;
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["octets"] = static_cast<double>(octets);
  state.counters["matches"] = matches;
}
BENCHMARK(BM_EcrireXmlCompetitionFinie)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
