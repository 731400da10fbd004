#include "base/errors.h"

#include "base/console.h"
#include "base/texts.h"

#include <cctype>

namespace valdore {

std::string tronquer_points(const std::string& texte, size_t n) {
  if (texte.size() <= n) return texte;
  return texte.substr(0, n) + "...";
}

namespace {
std::function<void(const std::string&)>& envoi_rapport() {
  static std::function<void(const std::string&)> f;
  return f;
}
}  // namespace

void installer_rapport_erreur(std::function<void(const std::string&)> envoi) { envoi_rapport() = std::move(envoi); }

std::function<void(const std::string&)> rapport_erreur_installe() { return envoi_rapport(); }

void rapporter_erreur(const std::string& texte) {
  if (!envoi_rapport()) return;
  try {
    envoi_rapport()(texte);
  } catch (const std::exception& e) {
    tracer(std::string("ERROR rapport d'erreur: ") + e.what());
  }
}

void erreur(const std::string& message) {
  std::string m = tronquer_points(message, 300);
  if (m == "annuler") {
    m = texte("annuler");
  } else {
    std::string debut = m.substr(0, 5);
    for (char& c : debut) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (debut.rfind("warn", 0) != 0 && debut.rfind("error", 0) != 0) m = "ERROR: " + m;
  }
  tracer(m);
  throw erreur_gene(m);
}

void lever_erreur(const std::string& message, bool log) {
  if (log) erreur(message);
  throw erreur_gene(message);
}

}  // namespace valdore
