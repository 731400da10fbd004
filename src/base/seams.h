// The register of the seams: every service or hook that a layer declares with a do-nothing
// default, and that a layer above it (start-up, mostly) replaces by the real one, notes
// here when it is installed or put back to its default. Reading the register after start-up
// tells which seams the program really fills; the shell's test compares it with the list of
// every seam and the subsystem that owns its real implementation.
//
// A seam is named by its installer ("installer_crochets_tableaux", "services_poules"); a
// seam made of several members (a struct of functions) may name the members left empty.
// Noting never raises and costs a map insertion.
//
// A seam may also register its snapshot (enregistrer_instantane_couture): what reads its
// installation and puts it back. The tests' service guard takes every registered snapshot, so
// that a test installs a stand-in and lists no reset by hand.
#pragma once

#include <functional>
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

// A seam's snapshot: it reads what is installed and returns what puts it back as it was.
using InstantaneCouture = std::function<std::function<void()>()>;
// Registers the snapshot of a seam, once per name (a later one of the same name replaces
// it); true, for an initialiser beside the seam's storage.
bool enregistrer_instantane_couture(const std::string& nom, InstantaneCouture instantane);
// The snapshot of a seam kept in the value returned by its storage function: the value is
// copied, then copied back.
template <class T>
InstantaneCouture instantane_stockage(T& (*stockage)()) {
  return [stockage] {
    T valeur = stockage();
    return std::function<void()>([stockage, valeur] { stockage() = valeur; });
  };
}
// The same for a seam kept in a variable of the seam's file.
template <class T>
InstantaneCouture instantane_variable(T& variable) {
  T* v = &variable;
  return [v] {
    T valeur = *v;
    return std::function<void()>([v, valeur] { *v = valeur; });
  };
}
// The registered snapshots, by seam name.
const std::map<std::string, InstantaneCouture>& instantanes_coutures();

}  // namespace valdore
