/*
 * Turns a message into a traced line and an erreur_gene exception.
 */
#include "core/errors.h"

#include "core/console.h"
#include "core/texts.h"

#include <cctype>

namespace valdore {

std::string tronquer_points(const std::string& texte, size_t n) {
  if (texte.size() <= n) return texte;
  return texte.substr(0, n) + "...";
}

void erreur(const std::string& message) {
  std::string m = tronquer_points(message, 300);
  // Only the exact message "annuler" is replaced by its user text, and it gets no "ERROR: "
  // prefix.
  if (m == "annuler") {
    m = texte("annuler");
  } else {
    std::string debut = m.substr(0, 5);
    for (char& c : debut) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "Warning: x" stays as it is, while "x" becomes "ERROR: x".
    if (debut.rfind("warn", 0) != 0 && debut.rfind("error", 0) != 0) m = "ERROR: " + m;
  }
  tracer(m);
  throw erreur_gene(m);
}

void lever_erreur(const std::string& message, bool log) {
  // erreur throws by itself, so the next line runs only without log, with the message uncut and
  // unprefixed.
  if (log) erreur(message);
  throw erreur_gene(message);
}

}  // namespace valdore
