/*
 * Keeps one error handler for the whole program and passes uncaught errors to it, or to the
 * standard error stream when none is installed or the handler itself throws.
 */
#include "platform/error_hook.h"

#include <cstdio>

namespace valdore {

namespace {
GestionnaireErreurs& gestionnaire() {
  static GestionnaireErreurs g;
  return g;
}
}  // namespace

void installer_gestionnaire_erreurs(GestionnaireErreurs g) { gestionnaire() = std::move(g); }

GestionnaireErreurs gestionnaire_erreurs_installe() { return gestionnaire(); }

void erreur_non_traitee(const std::string& source, const std::string& message) {
  if (gestionnaire()) {
    try {
      gestionnaire()(source, message);
      return;
    } catch (...) {
      // A failing handler falls back to the standard error stream, named with its failure.
      std::string pourquoi = "unknown exception";
      // Rethrowing inside the catch gives back the exception's type, so that what() can be read
      // when there is one.
      try {
        throw;
      } catch (const std::exception& e) {
        pourquoi = e.what();
      } catch (...) {
        pourquoi = "unknown exception";
      }
      std::fprintf(stderr, "The error handler failed (%s)\n", pourquoi.c_str());
    }
  }
  std::fprintf(stderr, "Uncaught error in %s: %s\n", source.c_str(), message.c_str());
}

}  // namespace valdore
