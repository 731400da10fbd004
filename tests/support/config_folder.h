// A configuration folder of the test's own: while active, XDG_CONFIG_HOME names a temporary
// folder, so that the user's settings and protected files of the test go there; put back
// to what it was afterwards.
#pragma once

#include "support/temp_folder.h"

#include <cstdlib>
#include <string>

namespace valdore::essai {

class ConfigurationEssai {
 public:
  ~ConfigurationEssai() { retablir(); }
  void activer() {
    if (actif_) return;
    const char* ancien = std::getenv("XDG_CONFIG_HOME");
    avait_ = ancien != nullptr;
    ancien_ = ancien ? ancien : "";
    setenv("XDG_CONFIG_HOME", dossier_.chemin().c_str(), 1);
    actif_ = true;
  }
  void retablir() {
    if (!actif_) return;
    if (avait_)
      setenv("XDG_CONFIG_HOME", ancien_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    actif_ = false;
  }
  const std::string& chemin() const { return dossier_.chemin(); }

 private:
  DossierTemporaire dossier_;
  std::string ancien_;
  bool avait_ = false, actif_ = false;
};

}  // namespace valdore::essai
