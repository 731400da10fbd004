// Per-user settings in place of the registry: a small file of "key=value" lines (UTF-8) in
// the user's configuration folder. Keys name a value as a registry path would
// ("Sessions/port_udp"). Every change is written at once, safely (temporary file, then
// rename), after reading the file again so that another program's changes to other keys are
// kept. Values may hold any character: backslash, CR and LF are escaped in the file.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace valdore {

class Reglages {
 public:
  // The settings of that file (in the program's code page); nothing is read until first use.
  explicit Reglages(std::string chemin);
  // The user's settings file: dossier_configuration() + "/reglages.txt".
  static Reglages& utilisateur();

  const std::string& chemin() const { return chemin_; }
  std::optional<std::string> lire(const std::string& cle);
  std::string lire(const std::string& cle, const std::string& defaut);
  // False when the file could not be written; the value kept in memory is then unchanged.
  // Raises std::invalid_argument for an empty key or one holding "=", CR or LF, or starting
  // with "#".
  bool ecrire(const std::string& cle, const std::string& valeur);
  bool effacer(const std::string& cle);
  // Reads the file again (false when it exists but cannot be read).
  bool recharger();

 private:
  bool enregistrer(const std::map<std::string, std::string>& valeurs);
  std::string chemin_;
  std::map<std::string, std::string> valeurs_;
  bool charge_ = false;
};

}  // namespace valdore
