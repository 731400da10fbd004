// The run log of a display program: one file per run in its log folder, named after the
// program with the start date and time ("yyyymmdd_hh-nn", "_n" when taken), made of lines
// "hh:nn:ss message"; a run of identical messages is written once, then "#### n times".
#pragma once

#include <string>

namespace valdore {

void fixer_dossier_journal_2(const std::string& dossier);
std::string dossier_journal_2();
// Writes one message; never raises.
void journal_2(const std::string& message);
// Opens a new log file (done by journal_2 when none is open or the open one went away).
bool ouvrir_journal();
std::string fichier_journal_2();
// Forgets the file and the repeat count (a new run; used by tests).
void oublier_journal_2();

}  // namespace valdore
