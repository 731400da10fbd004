// A fresh temporary folder for one test, removed with everything in it afterwards, and
// whole files read and written as bytes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace valdore::essai {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "valdore_test_XXXXXX").string();
    if (char* d = ::mkdtemp(modele.data())) chemin_ = d;
  }
  // A competition kept in the folder itself has its auxiliary and backup folders beside it:
  // they go too.
  ~DossierTemporaire() {
    if (chemin_.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (const char* suffixe : {"", "-AUX", "-BAK"})
      std::filesystem::remove_all(chemin_ + suffixe, ec);
  }
  const std::string& chemin() const { return chemin_; }
  std::string operator/(const std::string& nom) const { return chemin_ + "/" + nom; }

 private:
  std::string chemin_;
};

// The bytes of the file ("" when it cannot be read).
inline std::string lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Writes the file with exactly these bytes, replacing what it held.
inline void poser(const std::string& chemin, const std::string& contenu) {
  std::ofstream(chemin, std::ios::binary) << contenu;
}

}  // namespace valdore::essai
