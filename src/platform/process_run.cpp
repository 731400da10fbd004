/*
 * Runs a child program over two pipes: executer_processus spawns it, echanger feeds and reads it
 * in one poll loop, then the child is reaped, or killed first if it is late. One deadline covers
 * both the exchange and the wait for the exit. A descriptor set to -1 by fermer marks an end as
 * closed, which is what stops the loop.
 */
#include "platform/process_run.h"

#include "platform/os.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace valdore {

namespace {

int64_t maintenant_ms() {
  // The steady clock keeps a change of the system time from stretching or cutting the delay.
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void fermer(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Feeds the input and reads the output until the program closes its output or the delay
// runs out; true when the delay ran out.
bool echanger(int& entree_fd, int& sortie_fd, const std::string& entree, size_t taille_max,
              int64_t fin_ms, std::string& sortie) {
  size_t ecrit = 0;
  // With nothing to send, closing now gives the child its end of input at once.
  if (entree.empty()) fermer(entree_fd);
  char tampon[4096];
  while (sortie_fd >= 0) {
    const int64_t reste = fin_ms - maintenant_ms();
    if (reste <= 0) return true;
    pollfd fds[2] = {{sortie_fd, POLLIN, 0}, {entree_fd, POLLOUT, 0}};
    // Sleeps at most 200 ms a turn: with 5000 ms left it waits 200, with 50 left it waits 50. The
    // input slot is passed only while that pipe is open.
    const int n =
        poll(fds, entree_fd >= 0 ? 2 : 1, static_cast<int>(std::min<int64_t>(reste, 200)));
    if (n < 0 && errno != EINTR) return false;
    if (n <= 0) continue;
    if (entree_fd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w = (fds[1].revents & POLLOUT)
                            ? write(entree_fd, entree.data() + ecrit, entree.size() - ecrit)
                            : -1;
      if (w > 0) ecrit += static_cast<size_t>(w);
      // A failed write, such as EPIPE from a child that closed its input, counts the input as
      // finished; its output is still read.
      if (w < 0 && errno != EAGAIN && errno != EINTR) ecrit = entree.size();
      if (ecrit >= entree.size()) fermer(entree_fd);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t r = read(sortie_fd, tampon, sizeof tampon);
      if (r > 0) {
        // With a limit of 10000 and 8192 bytes kept, a read of 4096 keeps 1808; once full it keeps
        // 0 but goes on draining the pipe.
        const size_t garde =
            std::min(static_cast<size_t>(r), taille_max - std::min(taille_max, sortie.size()));
        sortie.append(tampon, garde);
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        fermer(sortie_fd);
      }
    }
  }
  return false;
}

}  // namespace

ResultatProcessus executer_processus(const std::string& programme,
                                     const std::vector<std::string>& arguments,
                                     const std::string& dossier_travail, const std::string& entree,
                                     int delai_ms, size_t taille_max) {
  ResultatProcessus r;
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of the child; the copies made by dup2 on 0, 1 and 2
  // lose the flag. A leaked write end of the input would keep the child from seeing its end.
  if (pipe2(in, O_CLOEXEC) != 0) {
    r.erreur = std::strerror(errno);
    return r;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    r.erreur = std::strerror(errno);
    close(in[0]);
    close(in[1]);
    return r;
  }
  const std::string prog = chemin_systeme(programme).string();
  std::vector<std::string> args{prog};
  for (const std::string& a : arguments) args.push_back(a);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string dossier =
      dossier_travail.empty() ? "" : chemin_systeme(dossier_travail).string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  if (!dossier.empty()) posix_spawn_file_actions_addchdir_np(&actions, dossier.c_str());
  pid_t pid = -1;
  const int e = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // While the parent held this write end, reading the output would never reach its end.
  close(out[1]);
  int entree_fd = in[1], sortie_fd = out[0];
  if (e != 0) {
    r.erreur = std::strerror(e);
    fermer(entree_fd);
    fermer(sortie_fd);
    return r;
  }
  r.lance = true;
  // Without this, writing to a child that has closed its input would end the calling process; the
  // setting is process-wide and outlasts the call.
  std::signal(SIGPIPE, SIG_IGN);
  // A blocking write of an input larger than the pipe could hold the loop past its deadline.
  fcntl(entree_fd, F_SETFL, O_NONBLOCK);
  const int64_t fin = maintenant_ms() + delai_ms;
  r.delai_depasse = echanger(entree_fd, sortie_fd, entree, taille_max, fin, r.sortie);
  fermer(entree_fd);
  fermer(sortie_fd);
  // A program that closed its output may still run: it gets what is left of the delay.
  int etat = 0;
  while (!r.delai_depasse && waitpid(pid, &etat, WNOHANG) == 0) {
    if (maintenant_ms() >= fin) {
      r.delai_depasse = true;
      break;
    }
    usleep(10000);
  }
  if (r.delai_depasse) {
    kill(pid, SIGKILL);
    // Reaps the killed child so that no zombie remains, again after an interruption.
    while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
  }
  r.code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  // A program that could not be executed at all ends with 127 before writing anything.
  if (r.code == 127 && r.sortie.empty()) {
    r.lance = false;
    r.erreur = "cannot run " + programme;
  }
  return r;
}

}  // namespace valdore
