// A lock held on a file by an open file of this process, as the operating system keeps it:
// another process (or another open of the same file) that asks for it while it is held is
// refused, and the lock goes with the holder, whether it closes the file or dies. It is an
// advisory lock: programs that do not ask for it can still read the file.
//
// Used for the lock file of a competition folder: the main computer holds it while the
// competition is open; every other station asks for it only to learn whether it is free.
#pragma once

#include <string>
#include <string_view>

namespace valdore {

class VerrouFichier {
 public:
  VerrouFichier() = default;
  ~VerrouFichier();
  VerrouFichier(const VerrouFichier&) = delete;
  VerrouFichier& operator=(const VerrouFichier&) = delete;

  // Opens the file for writing (created when missing) and takes its write lock without
  // waiting. When the lock is taken and a content is given, the file is emptied and receives
  // that content. False when the file cannot be opened or the lock is held elsewhere (the
  // reason goes to *erreur when given). A lock already held by this object is released first.
  bool prendre(const std::string& chemin, std::string_view contenu, std::string* erreur = nullptr);
  // Releases the lock and closes the file; nothing when none is held. Never fails.
  void liberer();
  bool tenu() const { return fd_ >= 0; }
  const std::string& chemin() const { return chemin_; }

 private:
  int fd_ = -1;
  std::string chemin_;
};

// Whether the file's lock is free at this moment: takes it and releases it at once. A file
// that cannot be opened for writing counts as not free.
bool verrou_libre(const std::string& chemin);

}  // namespace valdore
