/*
 * Holds the latest answer of the version check, reads a version number and a date out of it, and
 * builds page addresses for the maker's site. The answer is stored and copied out under one lock,
 * then lire_info_version splits it and version_plus_recente compares the number. The page
 * functions join the base from adresse_site_editeur with the language code, and an empty base
 * gives an empty address.
 */
#include "web/about_info.h"

#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/code_page.h"
#include "platform/settings.h"

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

namespace valdore {

namespace {

std::mutex verrou_info;
// The caller must hold verrou_info, since this returns a reference to the shared text itself; the
// two public functions copy while they hold it.
std::string& info_stockee() {
  static std::string info;
  return info;
}

}  // namespace

std::string info_derniere_version() {
  std::lock_guard<std::mutex> g(verrou_info);
  return info_stockee();
}

void fixer_info_derniere_version(const std::string& info) {
  std::lock_guard<std::mutex> g(verrou_info);
  info_stockee() = info;
}

bool& nouvelle_version_dispo() {
  static bool dispo = false;
  return dispo;
}

bool lire_info_version(const std::string& info, std::string& version, std::string& date) {
  std::istringstream in(info);
  std::vector<std::string> champs;
  for (std::string c; in >> c;) champs.push_back(c);
  if (champs.empty()) return false;
  // With two fields or more the first is skipped: "ok 10.30" gives version 10.30 and an empty
  // date.
  version = champs.size() == 1 ? champs[0] : champs[1];
  date = champs.size() > 2 ? champs[2] : std::string();
  return true;
}

namespace {

// The leading decimal number of a version text ("10.25.2C" reads 10.25); -1 when none.
double nombre_decimal(const std::string& v) {
  std::string t;
  bool point = false;
  for (char c : v) {
    if (c >= '0' && c <= '9') {
      t += c;
    } else if (c == '.' && !point && !t.empty()) {
      t += c;
      point = true;
    } else {
      break;
    }
  }
  return t.empty() ? -1 : std::strtod(t.c_str(), nullptr);
}

bool commence_par_code(const std::string& code, const char* debut) {
  return minuscules(code).rfind(debut, 0) == 0;
}

}  // namespace

// Anything after the second point is ignored, so 10.25.2 and 10.25 compare equal and give false. A
// text without a leading number counts as -1, below any numbered version.
bool version_plus_recente(const std::string& derniere, const std::string& courante) {
  return nombre_decimal(derniere) > nombre_decimal(courante);
}

std::string code_langue_web() {
  const EtatLangues& l = etat_langues();
  if (commence_par_code(l.code_principal, "fr")) return "fr";
  if (commence_par_code(l.code_principal, "en")) return "en";
  return commence_par_code(l.code_secondaire, "fr") ? "fr" : "en";
}

IdentiteEditeur identite_editeur(Reglages& r) {
  IdentiteEditeur e;
  e.nom = r.lire("Editeur/nom", "Valdore");
  e.adresse1 = r.lire("Editeur/adresse1", "");
  e.adresse2 = r.lire("Editeur/adresse2", "");
  e.site1 = r.lire("Editeur/site1", "");
  e.site2 = r.lire("Editeur/site2", "");
  return e;
}

std::string adresse_site_editeur(Reglages& r) {
  // Trailing slashes are dropped because the page functions add their own.
  std::string b = trim_espaces(r.lire("Web/adresse_site", ""));
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b;
}

std::string page_site_editeur(const std::string& base, const std::string& page) {
  if (base.empty()) return std::string();
  return base + "/siteTemplate.php?lang=" + code_langue_web() + "&page=" + page;
}

std::string page_demos_editeur(const std::string& base) {
  if (base.empty()) return std::string();
  return base + "/" + code_langue_web() + "/Demos.htm";
}

}  // namespace valdore
