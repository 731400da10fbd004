// The completion of a language file from another (a developer command): every text of the
// reference file (French or English) that the target file lacks is added to the target,
// marked "&" as copied and not yet translated; the target's own texts are kept.
#pragma once

#include <string>
#include <vector>

namespace valdore {

// Completes "textes_" + target + ".txt" of the texts folder (or, for the target "*", every
// other language file of the folder) from "textes_" + source + ".txt"; the source must be
// "fra" or "eng". What the help window shows is appended to the report. The question and
// choice dialogs go through the dialog service. False when nothing could be done.
bool completer_textes(const std::string& dossier, const std::string& source,
                      const std::string& cible, std::vector<std::string>& rapport);
// Completes one target file from the source lines (entries already marked "&"); true when
// the target was written.
bool completer_fichier_textes(const std::vector<std::string>& lignes_source,
                              const std::string& nom_source, const std::string& fichier_cible,
                              std::vector<std::string>& rapport);

}  // namespace valdore
