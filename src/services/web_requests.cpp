/*
 * Builds request addresses from the two host settings, which are read again on each call; an empty
 * host stays empty through every join.
 */
#include "services/web_requests.h"

#include "base/text_helpers.h"

namespace valdore {

namespace {

std::string hote(Reglages& reglages, const char* cle) {
  // Blanks go first, because one after the final "/" would hide it from the loop below.
  std::string h = trim_espaces(reglages.lire(cle, ""));
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

}  // namespace

std::string hote_service_web(Reglages& reglages) { return hote(reglages, "Web/adresse_service"); }

std::string hote_mise_a_jour(Reglages& reglages) { return hote(reglages, "Web/adresse_version"); }

std::string joindre_adresse(const std::string& base, const std::string& chemin) {
  if (base.empty()) return std::string();
  std::string b = base;
  while (!b.empty() && b.back() == '/') b.pop_back();
  size_t debut = 0;
  while (debut < chemin.size() && chemin[debut] == '/') ++debut;
  // Base "h//" with "//a" gives "h/a"; an empty chemin gives "h/".
  return b + "/" + chemin.substr(debut);
}

std::string url_prog_de(const std::string& hote) { return joindre_adresse(hote, "/prog"); }

}  // namespace valdore
