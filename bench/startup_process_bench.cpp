// Start-up to the first paint, as whole processes: the manager's start-up
// (programs/manager_first_paint.cpp: the start-up steps, the main window and its home page
// painted, offscreen) against a bare Qt window linked the same way (programs/bare_window.cpp),
// run in turn, 15 times each, in one run. Each process is timed from its spawning, so that
// the dynamic loader's work on the libraries a program links counts, to the first paint that
// it reports (and to its end). The figure is the ratio of the medians to the first paint:
// target at most 1.2. A third program, the bare window painting one line of text
// (programs/bare_window.cpp built with VALDORE_AVEC_TEXTE), shows what the first text
// painted costs any window (the fonts set up): its time and the manager's ratio to it are
// printed beside.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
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
Duree lancer(const char* chemin) {
  Duree d;
  int tube[2];
  if (pipe(tube) != 0) return d;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(chemin), nullptr};
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int lance = posix_spawn(&pid, chemin, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string sortie;
  char tampon[512];
  for (ssize_t n; lance == 0 && (n = read(tube[0], tampon, sizeof tampon)) > 0;) sortie.append(tampon, static_cast<size_t>(n));
  close(tube[0]);
  if (lance != 0) return d;
  int statut = 0;
  if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return d;
  const auto fin = std::chrono::steady_clock::now();
  const size_t p = sortie.rfind("premiere_peinture ");
  if (p == std::string::npos) return d;
  const std::chrono::nanoseconds peinture(std::stoll(sortie.substr(p + 18)));
  d.peinture_ms = std::chrono::duration<double, std::milli>(peinture - debut.time_since_epoch()).count();
  d.fin_ms = std::chrono::duration<double, std::milli>(fin - debut).count();
  return d;
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_DemarrageJusquALaPremierePeinture(benchmark::State& etat) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::vector<double> nue, texte, gestionnaire, nue_fin, gestionnaire_fin;
  for (auto _ : etat) {
    // One run of each first, untimed, so that both find their files in the system's cache.
    if (lancer(VALDORE_FENETRE_NUE).peinture_ms < 0 || lancer(VALDORE_FENETRE_TEXTE).peinture_ms < 0 ||
        lancer(VALDORE_PREMIERE_PEINTURE).peinture_ms < 0) {
      etat.SkipWithError("a start-up program could not be run, failed or did not paint");
      return;
    }
    for (int i = 0; i < 15; ++i) {
      const Duree n = lancer(VALDORE_FENETRE_NUE), t = lancer(VALDORE_FENETRE_TEXTE),
                  g = lancer(VALDORE_PREMIERE_PEINTURE);
      nue.push_back(n.peinture_ms);
      texte.push_back(t.peinture_ms);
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
}
BENCHMARK(BM_DemarrageJusquALaPremierePeinture)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
