// Running a program to its end: the program is started with its argument list (never through
// a shell, so that no argument can change what runs), in a working folder, fed a text on its
// standard input, and waited for; what it wrote on its standard output and standard error
// comes back, with its exit code. Meant for worker threads: the call blocks until the program
// has ended or its delay ran out (the program is then killed and waited for).
//
// Promises: nothing is left running and no descriptor is left open when the call returns;
// the input is never written to a file nor shown on a command line, so a secret can travel
// there; the output kept is cut at the size limit (the rest is read and dropped so that the
// program never blocks on a full pipe).
//
// Leaves to callers: what the output and the exit code mean.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace valdore {

struct ResultatProcessus {
  bool lance = false;          // the program could be started
  bool delai_depasse = false;  // it was killed when its delay ran out
  int code = -1;               // its exit code (-1 when killed by a signal or not started)
  std::string sortie;          // standard output and standard error, in the order written
  std::string erreur;          // why it could not be started (empty otherwise)
};

// Runs `programme` (a path, or a name looked up in PATH) with `arguments`, in
// `dossier_travail` (empty: the current folder), with `entree` on its standard input (then
// closed), for at most `delai_ms` milliseconds.
ResultatProcessus executer_processus(const std::string& programme,
                                     const std::vector<std::string>& arguments,
                                     const std::string& dossier_travail, const std::string& entree,
                                     int delai_ms, std::size_t taille_max = 1u << 20);

}  // namespace valdore
