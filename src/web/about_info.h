// What the about box tells: the program's version, whether the web service knows a newer
// one, the maker's identity, and the pages of the maker's site in the user's language.
//
// The maker's identity and site are user settings ("Editeur/nom", "Editeur/adresse1",
// "Editeur/adresse2", "Editeur/site1", "Editeur/site2", and the site's base address
// "Web/adresse_site"); the base address has no built-in value: without it no page opens.
#pragma once

#include <string>

namespace valdore {

class Reglages;

// The version number compared with the latest one, and shown.
inline constexpr const char* NUMERO_VERSION = "10.25";

// The answer of the daily version check (fields separated by blanks: not used, the latest
// version number, its date; a single field is the version number alone); empty until an
// answer came and after a failed check. Kept for the run: the check's worker writes it, the
// main thread reads it (both under a lock).
std::string info_derniere_version();
void fixer_info_derniere_version(const std::string& info);
// A newer version was announced by the about box.
bool& nouvelle_version_dispo();
// The latest version number and its date read from the answer; false when it has none.
bool lire_info_version(const std::string& info, std::string& version, std::string& date);
// The version numbers compared as decimal numbers ("10.3" is greater than "10.25").
bool version_plus_recente(const std::string& derniere, const std::string& courante);

// "fr" or "en": the language code put into the site's page addresses. The main texts'
// language decides when it is French or English, else the second texts' language.
std::string code_langue_web();

struct IdentiteEditeur {
  std::string nom, adresse1, adresse2, site1, site2;
};
IdentiteEditeur identite_editeur(Reglages& reglages);
std::string adresse_site_editeur(Reglages& reglages);
// A page of the maker's site: base + "/siteTemplate.php?lang=" + L + "&page=" + page; the
// demonstrations: base + "/" + L + "/Demos.htm". Empty without a base address.
std::string page_site_editeur(const std::string& base, const std::string& page);
std::string page_demos_editeur(const std::string& base);

}  // namespace valdore
