/*
 * Builds the banner folder's path under resource folder 0, and lets a model's properties decide
 * whether a banner name is used unchanged or must first pass the plain-name test.
 */
#include "documents/banner_names.h"

#include "base/run_log.h"
#include "entities/table_setup.h"
#include "lang/objects.h"

namespace valdore {

std::string dossier_bannieres() {
  const std::string r = dossier_ressources_table(0);
  if (r.empty()) return "bannieres";
  // The separator is added only when the resource folder does not already end with one.
  return r.back() == '/' ? r + "bannieres" : r + "/bannieres";
}

bool nom_banniere_simple(const std::string& nom) {
  if (nom.empty() || nom == "." || nom == "..") return false;
  return nom.find_first_of("/\\:") == std::string::npos;
}

std::string banniere_a_charger(Alo* modele, const std::string& nom) {
  const bool distant = get_prop(modele, StrToSym("nom")) && !get_prop(modele, StrToSym("modele"));
  if (!distant || nom.empty()) return nom;
  if (!nom_banniere_simple(nom)) {
    console_log("banner of a web model refused (not a file of the banner folder): " + nom);
    return std::string();
  }
  return dossier_bannieres() + "/" + nom;
}

}  // namespace valdore
