// Errors that reach the window layer uncaught (a handler run by the binding for a user action,
// a timer or a paint). They must not unwind through the toolkit: the binding catches them and
// hands them here. The shell installs its own handler (log and go on); the default writes
// the error on the standard error stream. proteger also counts the handler as an event under
// way (platform/event_guard.h): nothing that the handler asks to destroy goes before it ends.
#pragma once

#include "platform/event_guard.h"

#include <exception>
#include <functional>
#include <string>

namespace valdore {

using GestionnaireErreurs =
    std::function<void(const std::string& source, const std::string& message)>;

void installer_gestionnaire_erreurs(GestionnaireErreurs g);  // empty: back to the default
GestionnaireErreurs gestionnaire_erreurs_installe();         // empty: the default
void erreur_non_traitee(const std::string& source, const std::string& message);

// Runs f as a handler of an event (counted by a GardeEvenement); an exception that escapes
// it goes to erreur_non_traitee with that source.
template <class F>
void proteger(const std::string& source, F&& f) {
  GardeEvenement garde;
  try {
    f();
  } catch (const std::exception& e) {
    erreur_non_traitee(source, e.what());
  } catch (...) {
    erreur_non_traitee(source, "unknown error");
  }
}

}  // namespace valdore
