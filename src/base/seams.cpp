#include "base/seams.h"

#include <utility>

namespace valdore {

namespace {
// Kept for the whole run (never destroyed), so that a seam put back to its default by a
// destructor at the end of the program still finds it.
std::map<std::string, EtatCouture>& registre() {
  static auto* r = new std::map<std::string, EtatCouture>();
  return *r;
}
}  // namespace

void noter_couture(const std::string& nom, bool installee, std::vector<std::string> membres_vides) {
  EtatCouture& e = registre()[nom];
  e.installee = installee;
  if (installee) ++e.installations;
  e.membres_vides = installee ? std::move(membres_vides) : std::vector<std::string>{};
}

std::vector<std::string> membres_vides(
    std::initializer_list<std::pair<const char*, bool>> membres) {
  std::vector<std::string> r;
  for (const auto& [nom, rempli] : membres)
    if (!rempli) r.emplace_back(nom);
  return r;
}

const std::map<std::string, EtatCouture>& coutures_notees() { return registre(); }

void oublier_coutures() { registre().clear(); }

namespace {
std::map<std::string, InstantaneCouture>& instantanes() {
  static auto* r = new std::map<std::string, InstantaneCouture>();
  return *r;
}
}  // namespace

bool enregistrer_instantane_couture(const std::string& nom, InstantaneCouture instantane) {
  instantanes()[nom] = std::move(instantane);
  return true;
}

const std::map<std::string, InstantaneCouture>& instantanes_coutures() { return instantanes(); }

}  // namespace valdore
