/*
 * Raises the program's errors and records exceptions that callers choose to swallow. erreur words
 * the message, traces it and throws; the noter functions rethrow the exception being handled to
 * name it, so they belong inside a catch block.
 */
#include "base/errors.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/run_log.h"
#include "base/seams.h"
#include "base/texts.h"

#include <cstdio>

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

void installer_rapport_erreur(std::function<void(const std::string&)> envoi) {
  noter_couture("installer_rapport_erreur", static_cast<bool>(envoi));
  envoi_rapport() = std::move(envoi);
}

std::function<void(const std::string&)> rapport_erreur_installe() { return envoi_rapport(); }

void rapporter_erreur(const std::string& texte) {
  // Without an installed sender the text is dropped silently.
  if (!envoi_rapport()) return;
  try {
    envoi_rapport()(texte);
  } catch (const std::exception& e) {
    tracer(std::string("ERROR rapport d'erreur: ") + e.what());
  }
}

// Never returns normally. The prefix is added after the cut, so a message of 400 characters
// becomes 7 + 303 = 310.
void erreur(const std::string& message) {
  std::string m = tronquer_points(message, 300);
  if (m == "annuler") {
    m = texte("annuler");
  } else {
    // Five characters cover both words: "Warning: x" gives "warni" and gets no prefix, while
    // "Erreur: x" becomes "ERROR: Erreur: x".
    const std::string debut = minuscules(m.substr(0, 5));
    if (debut.rfind("warn", 0) != 0 && debut.rfind("error", 0) != 0) m = "ERROR: " + m;
  }
  tracer(m);
  throw erreur_gene(m);
}

std::string exception_en_cours() {
  try {
    // With no exception being handled, this rethrow ends the program through std::terminate.
    throw;
  } catch (const erreur_gene& e) {
    return "erreur_gene: " + e.message();
  } catch (const std::exception& e) {
    return std::string("std::exception: ") + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Writes straight to stderr without touching the console or its lock, so the console's own catch
// blocks can call it without recursion.
void noter_exception_stderr(const std::string& ou) noexcept {
  try {
    const std::string ligne = "swallowed in " + ou + ": " + exception_en_cours() + "\n";
    std::fputs(ligne.c_str(), stderr);
  } catch (...) {
    std::fputs("swallowed: an exception, and another while naming it\n", stderr);
  }
}

void noter_exception_avalee(const std::string& ou) noexcept {
  try {
    const std::string ligne = "swallowed in " + ou + ": " + exception_en_cours();
    console_log(ligne);
    dvpt(ligne);
  } catch (...) {
    // The exception named here is the one raised while logging, not the first.
    noter_exception_stderr(ou + " (while logging)");
  }
}

void lever_erreur(const std::string& message, bool log) {
  // erreur throws by itself, so the next line runs only when log is false and sends the message
  // uncut, without prefix.
  if (log) erreur(message);
  throw erreur_gene(message);
}

}  // namespace valdore
