// The register of the seams: every service or hook that a layer declares with a do-nothing
// default, and that a layer above it (start-up, mostly) replaces by the real one, notes
// here when it is installed or put back to its default. Reading the register after start-up
// tells which seams the program really fills; the shell's test compares it with the list of
// every seam and the subsystem that owns its real implementation.
//
// A seam is named by its installer ("installer_crochets_tableaux", "services_poules"); a
// seam made of several members (a struct of functions) may name the members left empty.
// Noting never raises and costs a map insertion.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

struct EtatCouture {
  bool installee = false;                  // the last installation was not the default
  int installations = 0;                   // how many times it was installed
  std::vector<std::string> membres_vides;  // members of the installed struct left empty
};

// Notes the installation of the seam (installee false: back to its default).
void noter_couture(const std::string& nom, bool installee,
                   std::vector<std::string> membres_vides = {});
// The names of the members given false (left empty), for noter_couture.
std::vector<std::string> membres_vides(std::initializer_list<std::pair<const char*, bool>> membres);
// The seams noted so far, by name.
const std::map<std::string, EtatCouture>& coutures_notees();
// Forgets what was noted (tests that start the program afresh).
void oublier_coutures();

}  // namespace valdore
