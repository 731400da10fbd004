// The local HTTP and HTTPS stand-in server of the tests (tests/platform/data/http_stand_in.py),
// for the code that talks to web peers: started by the constructor on two free loopback
// ports, stopped by the destructor. It also stops when its standard input closes, so a test
// that dies leaves no server behind. Its paths are listed at the top of the script.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace valdore::essai {

class ServeurLocal {
 public:
  ServeurLocal() {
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
      const std::string script = std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/http_stand_in.py";
      execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(entree[0]);
    close(sortie[1]);
    entree_ = entree[1];
    FILE* f = fdopen(sortie[0], "r");
    long pid = 0;
    if (!f || std::fscanf(f, "%ld %d %d", &pid, &port_, &port_tls_) != 3) port_ = 0;
    if (f) std::fclose(f);
  }
  ~ServeurLocal() {
    if (entree_ >= 0) close(entree_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServeurLocal(const ServeurLocal&) = delete;
  ServeurLocal& operator=(const ServeurLocal&) = delete;

  bool pret() const { return port_ > 0; }
  std::string adresse(const std::string& chemin) const {
    return "http://127.0.0.1:" + std::to_string(port_) + chemin;
  }
  std::string adresse_tls(const std::string& hote, const std::string& chemin) const {
    return "https://" + hote + ":" + std::to_string(port_tls_) + chemin;
  }

 private:
  pid_t pid_ = -1;
  int entree_ = -1;
  int port_ = 0;
  int port_tls_ = 0;
};

}  // namespace valdore::essai
