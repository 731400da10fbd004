// A program of the suite started as a process of its own by a test: its standard output read
// line by line through a pipe, its environment this one's with a few variables set (its
// configuration folder, the offscreen screen, no leak report at its end: the test reads what
// it shows, not how it quits). The command may begin with a prefix that runs it elsewhere
// (another network namespace, see network_namespaces.h).
#pragma once

#include <chrono>
#include <csignal>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace valdore::essai {

class ProgrammeLance {
 public:
  // `argv` is the whole command (the program first, or a prefix that runs it); `env` the
  // variables set or replaced.
  ProgrammeLance(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env = {}) {
    std::map<std::string, std::string> e{{"QT_QPA_PLATFORM", "offscreen"},
                                         {"ASAN_OPTIONS", "detect_leaks=0"}};
    for (const auto& [k, v] : env) e[k] = v;
    std::vector<std::string> vars;
    for (const auto& [k, v] : e) vars.push_back(k + "=" + v);
    for (char** p = environ; *p; ++p) {
      const std::string v = *p;
      const size_t egal = v.find('=');
      if (egal == std::string::npos || !e.count(v.substr(0, egal))) vars.push_back(v);
    }
    int sortie[2];
    if (argv.empty() || pipe(sortie) != 0) return;
    std::vector<char*> envp, args;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
    posix_spawn_file_actions_addclose(&actions, sortie[0]);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(sortie[1]);
    sortie_ = sortie[0];
  }
  ProgrammeLance(const ProgrammeLance&) = delete;
  ProgrammeLance& operator=(const ProgrammeLance&) = delete;
  ~ProgrammeLance() {
    arreter();
    if (sortie_ >= 0) close(sortie_);
  }

  bool lance() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Asked to end (SIGTERM), stopped when it has not gone within 10 s; its exit status
  // (-1 when it was not running).
  int arreter() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, &etat_, WNOHANG) == pid_) {
        pid_ = -1;
        return etat_;
      }
      usleep(100000);
    }
    return tuer();
  }
  // Killed at once, as a crash or a pulled plug ends it.
  int tuer() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGKILL);
    waitpid(pid_, &etat_, 0);
    pid_ = -1;
    return etat_;
  }
  // Waits for its end (true when it ended within the delay); its status in `etat`.
  bool attendre_fin(int delai_ms, int& etat) {
    // What it writes meanwhile is read, so that a full pipe never holds it.
    for (int i = 0; pid_ > 0 && i <= delai_ms / 50; ++i) {
      if (waitpid(pid_, &etat_, WNOHANG) == pid_) pid_ = -1;
      if (pid_ > 0 && !lire_disponible(50)) usleep(50000);
    }
    // What it wrote last is read too, line by line.
    if (pid_ <= 0) vider();
    etat = etat_;
    return pid_ <= 0;
  }

  // Reads lines until one begins with `debut` (true) or the delay runs out (false); every
  // line read is kept in `lignes`, the one found last.
  bool attendre(const std::string& debut, int delai_ms) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delai_ms);
    for (;;) {
      for (size_t p; (p = tampon_.find('\n')) != std::string::npos;) {
        lignes.push_back(tampon_.substr(0, p));
        tampon_.erase(0, p + 1);
        if (lignes.back().rfind(debut, 0) == 0) return true;
      }
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
          fin - std::chrono::steady_clock::now());
      if (reste.count() <= 0 || !lire_disponible(static_cast<int>(reste.count()))) return false;
    }
  }
  // The first line read so far that begins with `debut` ("" when none).
  std::string ligne(const std::string& debut) const {
    for (const std::string& l : lignes)
      if (l.rfind(debut, 0) == 0) return l;
    return "";
  }
  // Every line read, for the message of a failed check.
  std::string tout() const {
    std::string t;
    for (const std::string& l : lignes) t += l + "\n";
    return t + tampon_;
  }
  std::vector<std::string> lignes;

 private:
  // Appends what the pipe holds within the delay; false at its end.
  bool lire_disponible(int delai_ms) {
    if (sortie_ < 0) return false;
    pollfd f{sortie_, POLLIN, 0};
    if (poll(&f, 1, delai_ms) <= 0) return true;
    char b[4096];
    const ssize_t n = ::read(sortie_, b, sizeof b);
    if (n <= 0) return false;
    tampon_.append(b, static_cast<size_t>(n));
    return true;
  }

  // Reads what the pipe still holds and splits it into lines.
  void vider() {
    for (pollfd f{sortie_, POLLIN, 0}; sortie_ >= 0 && poll(&f, 1, 0) > 0;) {
      char b[4096];
      const ssize_t n = ::read(sortie_, b, sizeof b);
      if (n <= 0) break;
      tampon_.append(b, static_cast<size_t>(n));
    }
    for (size_t p; (p = tampon_.find('\n')) != std::string::npos;) {
      lignes.push_back(tampon_.substr(0, p));
      tampon_.erase(0, p + 1);
    }
  }

  pid_t pid_ = -1;
  int sortie_ = -1, etat_ = 0;
  std::string tampon_;
};

}  // namespace valdore::essai
