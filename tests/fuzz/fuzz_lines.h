// Shared by the fuzz targets that feed an input to a reader as the lines of a memory file:
// the input cut into lines at CR, LF or CR LF, the way a text file is loaded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace valdore {

// The lines of the text, without their line ends; a last line without an end counts when it
// is not empty.
inline std::vector<std::string> en_lignes(const std::string& t) {
  std::vector<std::string> lignes;
  std::string l;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\r' || c == '\n') {
      lignes.push_back(l);
      l.clear();
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      l += c;
    }
  }
  if (!l.empty()) lignes.push_back(l);
  return lignes;
}

}  // namespace valdore
