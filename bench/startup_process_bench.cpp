// Start-up to the first paint, as whole processes: the manager's start-up
// (programs/manager_first_paint.cpp: the start-up steps, the main window and its home page
// painted, offscreen) against a plain Qt window holding what the manager's first screen holds
// (programs/equivalent_window.cpp: what Qt alone costs for that screen), both linked the same
// way, run in turn on one processor, 41 times each in the optimised build (a start-up on a
// shared machine varies by a tenth from one run to the next), 15 in the test build, in one run.
// The manager starts on user folders of the benchmark's own, which its first, untimed run makes:
// the timed runs are ordinary starts. Each process is timed from its spawning, so that the
// dynamic loader's work on the libraries a program links counts, to the first paint that it
// reports (and to its end). The figure is the ratio of the medians to the first paint,
// rapport_fenetre_equivalente: target at most 1.1. Two more programs show where that figure
// stands: a bare Qt window (programs/bare_window.cpp), and the same painting one line of text
// (built with VALDORE_AVEC_TEXTE), what the first text painted costs any window (the fonts set
// up); the manager's ratios to them are printed beside.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace valdore {
namespace {

struct Duree {
  double peinture_ms = -1;  // to the first paint
  double fin_ms = -1;       // to the end of the process
};

// The program run once; negative times when it could not be run, did not end well or did not
// report its first paint.
Duree lancer(const char* chemin, const char* argument = nullptr) {
  Duree d;
  int tube[2];
  if (pipe(tube) != 0) return d;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(chemin), const_cast<char*>(argument), nullptr};
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int lance = posix_spawn(&pid, chemin, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string sortie;
  char tampon[512];
  for (ssize_t n; lance == 0 && (n = read(tube[0], tampon, sizeof tampon)) > 0;)
    sortie.append(tampon, static_cast<size_t>(n));
  close(tube[0]);
  if (lance != 0) return d;
  int statut = 0;
  if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return d;
  const auto fin = std::chrono::steady_clock::now();
  const size_t p = sortie.rfind("premiere_peinture ");
  if (p == std::string::npos) return d;
  const std::chrono::nanoseconds peinture(std::stoll(sortie.substr(p + 18)));
  d.peinture_ms =
      std::chrono::duration<double, std::milli>(peinture - debut.time_since_epoch()).count();
  d.fin_ms = std::chrono::duration<double, std::milli>(fin - debut).count();
  return d;
}

// Runs of each program: enough for a median that holds from one run of the benchmark to the
// next in the optimised build; the test build only runs it.
#ifdef NDEBUG
constexpr int FOIS = 41;
#else
constexpr int FOIS = 15;
#endif

// The figure's target: the manager's first paint within this many times the plain-Qt copy's.
constexpr double CIBLE = 1.1;

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every run on one processor, the one the benchmark starts on, for as long as the benchmark
// runs: a start-up that the scheduler moves between processors meets cold caches on each, and on
// a shared machine that alone moved the figure by a tenth between runs of the same programs.
// Both programs start the same threads of Qt's, which share that processor alike.
class SurUnProcesseur {
 public:
  SurUnProcesseur() {
    const int c = sched_getcpu();
    if (c < 0 || sched_getaffinity(0, sizeof avant_, &avant_) != 0) return;
    cpu_set_t un;
    CPU_ZERO(&un);
    CPU_SET(c, &un);
    fixe_ = sched_setaffinity(0, sizeof un, &un) == 0;
  }
  ~SurUnProcesseur() {
    if (fixe_) sched_setaffinity(0, sizeof avant_, &avant_);
  }
  SurUnProcesseur(const SurUnProcesseur&) = delete;
  SurUnProcesseur& operator=(const SurUnProcesseur&) = delete;

 private:
  cpu_set_t avant_;
  bool fixe_ = false;
};

void BM_DemarrageJusquALaPremierePeinture(benchmark::State& etat) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The programs spawned inherit it.
  const SurUnProcesseur un_processeur;
  namespace fs = std::filesystem;
  const fs::path dossier =
      fs::temp_directory_path() / ("valdore_bench_startup_" + std::to_string(::getpid()));
  const std::string d = dossier.string();
  struct Nettoyage {
    fs::path p;
    ~Nettoyage() {
      std::error_code e;
      fs::remove_all(p, e);
    }
  } nettoyage{dossier};
  std::vector<double> nue, texte, equivalente, gestionnaire, nue_fin, gestionnaire_fin;
  for (auto _ : etat) {
    // One run of each first, untimed, so that all find their files in the system's cache.
    if (lancer(VALDORE_FENETRE_NUE).peinture_ms < 0 ||
        lancer(VALDORE_FENETRE_TEXTE).peinture_ms < 0 ||
        lancer(VALDORE_FENETRE_EQUIVALENTE).peinture_ms < 0 ||
        lancer(VALDORE_PREMIERE_PEINTURE, d.c_str()).peinture_ms < 0) {
      etat.SkipWithError("a start-up program could not be run, failed or did not paint");
      return;
    }
    for (int i = 0; i < FOIS; ++i) {
      const Duree n = lancer(VALDORE_FENETRE_NUE), t = lancer(VALDORE_FENETRE_TEXTE),
                  q = lancer(VALDORE_FENETRE_EQUIVALENTE),
                  g = lancer(VALDORE_PREMIERE_PEINTURE, d.c_str());
      nue.push_back(n.peinture_ms);
      texte.push_back(t.peinture_ms);
      equivalente.push_back(q.peinture_ms);
      nue_fin.push_back(n.fin_ms);
      gestionnaire.push_back(g.peinture_ms);
      gestionnaire_fin.push_back(g.fin_ms);
    }
  }
  const double n = mediane(nue), g = mediane(gestionnaire);
  etat.counters["ms_fenetre_nue"] = n;
  etat.counters["ms_gestionnaire"] = g;
  etat.counters["rapport"] = g / n;
  etat.counters["rapport_jusqu_a_la_fin"] = mediane(gestionnaire_fin) / mediane(nue_fin);
  etat.counters["ms_fenetre_texte"] = mediane(texte);
  etat.counters["rapport_fenetre_texte"] = g / mediane(texte);
  etat.counters["ms_fenetre_equivalente"] = mediane(equivalente);
  etat.counters["rapport_fenetre_equivalente"] = g / mediane(equivalente);
  etat.SetLabel("target: rapport_fenetre_equivalente <= " + std::to_string(CIBLE).substr(0, 3));
}
BENCHMARK(BM_DemarrageJusquALaPremierePeinture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
