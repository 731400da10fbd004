// The checks of a written page: well-formed by libxml2's xmllint, and plain ASCII.
#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace valdore::essai {

// xmllint's verdict on a page: parsed without a single complaint. The page's &nbsp; are
// given as the character they stand for, since xmllint does not read the XHTML DTD that
// defines them.
inline ::testing::AssertionResult bien_forme(const std::string& texte) {
  std::string t = texte;
  for (size_t p; (p = t.find("&nbsp;")) != std::string::npos;) t.replace(p, 6, "&#160;");
  DossierTemporaire d;
  poser(d / "page.htm", t);
  const int rc =
      std::system(("xmllint --noout '" + d / "page.htm" + "' 2>'" + d / "err.txt" + "'").c_str());
  const std::string erreurs = lire(d / "err.txt");
  if (rc == 0 && erreurs.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << erreurs << "\n" << texte;
}

// Whether every byte of the text is ASCII (pages declared UTF-8 carry references instead).
inline bool tout_ascii(const std::string& t) {
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace valdore::essai
