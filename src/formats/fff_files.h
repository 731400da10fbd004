// FFF files ("Fencing File Format"), the line-oriented interchange format of the national
// federations: a header line "FFF;<encoding>;<file type>;<origin>[;<kind>]", an event line,
// then one line per competitor made of four groups separated by ";", the fields of a group
// separated by ",".
//
// This unit reads such a file into records (formats/imported_record.h): the encoding of the
// header says how the following lines are converted ("utf8"/"utf-8" from UTF-8, "dos" from
// code page 850, anything else taken as they stand), the file type and origin say where the
// series and points stand.
#pragma once

#include "formats/imported_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace valdore {

// Whether a first line selects the FFF reader: its first four characters, in lower case,
// are "fff;".
bool est_ligne_fff(const std::string& ligne1);

// A text of code page 850 in the program's code page: every byte whose character the
// program's code page holds becomes that character (the accented letters, and signs such as
// "£" or "½"); the box-drawing and other bytes without a counterpart stay as they are.
std::string depuis_cp850(std::string_view texte);

// The records of the competitor lines of an FFF file. `ligne1` is the header; `suite` the
// lines after it (the event line first, which is skipped). In a team competition the
// seventh field of group 1 is the team. Lines that give no family name are dropped. Each
// record carries, beside the creation fields, sexe, licence, licence_fie and dossard.
std::vector<FicheImportee> lire_fff(const std::string& ligne1,
                                    const std::vector<std::string>& suite, bool par_equipes);

}  // namespace valdore
