/*
 * Hands out serial ports built on an installable driver: a factory stored in one process-wide slot
 * makes a line, the port sets its receive handler, opens it, and only then takes ownership.
 * Closing runs in reverse, with the handler cut before the line closes.
 */
#include "platform/serial_port.h"

#include <utility>

namespace valdore {

namespace {
PiloteSerie& pilote() {
  static PiloteSerie p;
  return p;
}
}  // namespace

LigneSerie::~LigneSerie() = default;

void installer_pilote_serie(PiloteSerie p) { pilote() = std::move(p); }
bool pilote_serie_installe() { return static_cast<bool>(pilote()); }

PortSerie::PortSerie() = default;
PortSerie::~PortSerie() { fermer(); }

bool PortSerie::ouvrir() {
  fermer();
  erreur_.clear();
  if (!pilote()) {
    erreur_ = "no serial driver";
    return false;
  }
  std::unique_ptr<LigneSerie> l = pilote()();
  if (!l) {
    erreur_ = "no serial line";
    return false;
  }
  LigneSerie* brute = l.get();
  // While ouvrir() is still running, ligne_ is null, so an early reception returns here without
  // taking the bytes out of the line.
  l->sur_reception = [this, brute] {
    if (ligne_.get() != brute) return;
    std::string octets = brute->lire();
    if (!octets.empty() && sur_caracteres) sur_caracteres(octets);
  };
  if (!l->ouvrir(reglages, erreur_)) return false;
  ligne_ = std::move(l);
  return true;
}

void PortSerie::fermer() {
  if (!ligne_) return;
  // Emptying ligne_ first makes a nested fermer() return at once and ouvert() answer false during
  // the closing.
  std::unique_ptr<LigneSerie> l = std::move(ligne_);
  l->sur_reception = nullptr;
  l->fermer();
}

bool PortSerie::ouvert() const { return ligne_ && ligne_->ouverte(); }

bool PortSerie::ecrire(const std::string& octets) { return ouvert() && ligne_->ecrire(octets); }

}  // namespace valdore
