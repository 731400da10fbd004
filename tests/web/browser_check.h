// Pages checked in a real browser: headless Chromium loads a page file, its rendered DOM is
// returned for the test's assertions, and a screenshot of it is kept among the test
// artefacts. Without chromium on the machine the helpers say so and the test skips.
#pragma once

#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace valdore::essai {

inline bool chromium_present() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// The DOM of the page as chromium renders it (UTF-8), and its screenshot written to
// <output folder>/<nom>.png; nothing when chromium failed.
inline std::optional<std::string> dom_rendu(const std::string& page, const std::string& nom) {
  DossierTemporaire profil;
  const std::string commun =
      "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
      "--user-data-dir='" +
      profil.chemin() + "' ";
  const std::string dom = profil / "dom.html";
  const std::string url = "'file://" + page + "'";
  if (std::system((commun + "--dump-dom " + url + " >'" + dom + "' 2>/dev/null").c_str()) != 0)
    return std::nullopt;
  const std::string png = dossier_sortie() + "/" + nom + ".png";
  std::system(
      (commun + "--window-size=1400,1800 --screenshot='" + png + "' " + url + " >/dev/null 2>&1")
          .c_str());
  return lire(dom);
}

inline size_t occurrences(const std::string& t, const std::string& motif) {
  size_t n = 0;
  for (size_t p = t.find(motif); p != std::string::npos; p = t.find(motif, p + motif.size())) ++n;
  return n;
}

}  // namespace valdore::essai

#define SAUTER_SANS_CHROMIUM()                      \
  if (!::valdore::essai::chromium_present())        \
  GTEST_SKIP() << "chromium is not installed: the " \
                  "browser check is skipped"
