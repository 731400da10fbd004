#include "platform/file_lock.h"

#include "platform/os.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace valdore {

VerrouFichier::~VerrouFichier() { liberer(); }

bool VerrouFichier::prendre(const std::string& chemin, std::string_view contenu,
                            std::string* erreur) {
  liberer();
  const std::string existant = trouver_fichier(chemin);
  const std::string systeme = chemin_systeme(existant.empty() ? chemin : existant).string();
  const int fd = ::open(systeme.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (erreur) *erreur = std::strerror(errno);
    return false;
  }
  // An open-file-description lock: it belongs to this open of the file, so a second open in
  // the same process is refused too, and closing the file (or the end of the process)
  // releases it.
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = 0;
  l.l_len = 0;
  if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
    if (erreur) *erreur = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!contenu.empty()) {
    if (::ftruncate(fd, 0) == 0) {
      size_t fait = 0;
      while (fait < contenu.size()) {
        const ssize_t n =
            ::pwrite(fd, contenu.data() + fait, contenu.size() - fait, static_cast<off_t>(fait));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        fait += static_cast<size_t>(n);
      }
    }
  }
  fd_ = fd;
  chemin_ = chemin;
  return true;
}

void VerrouFichier::liberer() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  chemin_.clear();
}

bool verrou_libre(const std::string& chemin) {
  VerrouFichier v;
  return v.prendre(chemin, {});
}

}  // namespace valdore
