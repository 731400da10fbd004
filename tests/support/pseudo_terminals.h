// A pseudo-terminal pair made by socat for the serial line tests: the program's end (opened
// by the serial driver, as a piste opens its apparatus or screen port) and the far end (the
// apparatus or the screen, written and read by the test). Qt's event loop runs while the
// test waits, so that the serial driver delivers what crosses the line.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace valdore::essai {

// Runs Qt's event loop until the condition holds or the time is out.
inline bool attendre(const std::function<bool()>& condition, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

class PaireTerminaux {
 public:
  explicit PaireTerminaux(const std::string& dossier)
      : piste_(dossier + "/piste"), appareil_(dossier + "/appareil") {
    socat_.start("socat", {"pty,raw,echo=0,ignoreeof,link=" + QString::fromStdString(piste_),
                           "pty,raw,echo=0,ignoreeof,link=" + QString::fromStdString(appareil_)});
    pret_ = socat_.waitForStarted(5000) && attendre([this] {
              return std::filesystem::exists(piste_) && std::filesystem::exists(appareil_);
            });
  }
  ~PaireTerminaux() {
    if (fd_ >= 0) ::close(fd_);
    socat_.kill();
    socat_.waitForFinished(5000);
  }
  PaireTerminaux(const PaireTerminaux&) = delete;
  PaireTerminaux& operator=(const PaireTerminaux&) = delete;

  bool pret() const { return pret_; }
  // The program's end.
  const std::string& piste() const { return piste_; }
  // Writes bytes on the far end at about the pace of a 9600 baud line (a byte a
  // millisecond): the piste's buffer limits are made for that pace, not for a burst.
  bool envoyer(const std::string& octets, size_t morceau = 7) {
    if (!ouvrir()) return false;
    for (size_t k = 0; k < octets.size(); k += morceau) {
      const std::string m = octets.substr(k, morceau);
      if (::write(fd_, m.data(), m.size()) != static_cast<ssize_t>(m.size())) return false;
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < static_cast<qint64>(m.size()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
  }
  // What reached the far end: at least n bytes, or what came before the time is out.
  std::string lire_cote_appareil(size_t n, int ms = 3000) {
    std::string r;
    if (!ouvrir()) return r;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    attendre(
        [&] {
          char b[256];
          const ssize_t k = ::read(fd_, b, sizeof b);
          if (k > 0) r.append(b, static_cast<size_t>(k));
          return r.size() >= n;
        },
        ms);
    return r;
  }

 private:
  bool ouvrir() {
    if (fd_ < 0) fd_ = ::open(appareil_.c_str(), O_RDWR | O_NOCTTY);
    return fd_ >= 0;
  }
  QProcess socat_;
  std::string piste_, appareil_;
  int fd_ = -1;
  bool pret_ = false;
};

}  // namespace valdore::essai
