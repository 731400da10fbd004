// A local stand-in server for the tests: a python3 script of the test data started in a
// child process, which prints its process number and its ports on one line, serves on
// 127.0.0.1 and stops when its standard input closes, so that a test that dies leaves no
// server behind. Nothing reaches the outside network.
#pragma once

#include <cstdio>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace valdore::essai {

class ServeurEssai {
 public:
  // `script`: the script's path; `ports`: how many ports it prints after its process number.
  explicit ServeurEssai(const std::string& script, int ports = 1) {
    int entree[2], sortie[2];
    if (pipe(entree) != 0) return;
    if (pipe(sortie) != 0) {
      close(entree[0]);
      close(entree[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(entree[0], 0);
      dup2(sortie[1], 1);
      close(entree[1]);
      close(sortie[0]);
      execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(entree[0]);
    close(sortie[1]);
    entree_ = entree[1];
    FILE* f = fdopen(sortie[0], "r");
    long pid = 0;
    if (f && std::fscanf(f, "%ld", &pid) == 1)
      for (int i = 0; i < ports; ++i) {
        int p = 0;
        if (std::fscanf(f, "%d", &p) != 1) break;
        ports_.push_back(p);
      }
    if (static_cast<int>(ports_.size()) != ports) ports_.clear();
    if (f) std::fclose(f);
  }
  ~ServeurEssai() {
    if (entree_ >= 0) close(entree_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServeurEssai(const ServeurEssai&) = delete;
  ServeurEssai& operator=(const ServeurEssai&) = delete;

  bool pret() const { return !ports_.empty(); }
  int port(size_t i = 0) const { return i < ports_.size() ? ports_[i] : 0; }
  // "http://127.0.0.1:PORT" followed by the path.
  std::string adresse(const std::string& chemin = "", size_t i = 0) const {
    return "http://127.0.0.1:" + std::to_string(port(i)) + chemin;
  }
  // "https://HOTE:PORT" followed by the path, for a script that serves TLS on its port `i`.
  std::string adresse_tls(const std::string& hote, const std::string& chemin, size_t i = 1) const {
    return "https://" + hote + ":" + std::to_string(port(i)) + chemin;
  }

 private:
  pid_t pid_ = -1;
  int entree_ = -1;
  std::vector<int> ports_;
};

}  // namespace valdore::essai
