// Console of the run, traces and log lines.
// (First slice: the calls that every part uses; the console window, the run log files and
// the journal come with the logging services.)
#pragma once

#include <string>
#include <vector>

namespace valdore {

// A time-stamped line on the console (and in the run log).
void console(const std::string& ligne);
// An error line on the console; the console shows the error colour.
void erreur_console(const std::string& ligne);
// A trace line: run log and console.
void tracer(const std::string& ligne);
// A developer line, shown only in developer mode.
void dvpt(const std::string& ligne);

// Lines written so far in this run, oldest first (kept for tests and the console panel).
std::vector<std::string> lignes_console();
void vider_lignes_console();

}  // namespace valdore
