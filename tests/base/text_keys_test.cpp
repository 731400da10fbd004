// The shipped language files hold every text key that the code uses, each once.
//
// The keys are collected from the source: every call of the text lookups and message
// functions whose first argument is a string literal. A key added to the code must be added
// to textes_fra.txt and textes_eng.txt (resources/Ressources2/Textes).
#include "base/text_helpers.h"
#include "base/texts.h"
#include "build_paths.h"
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace valdore {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> FONCTIONS = {
    "texte",
    "texte_maj",
    "texte_menu",
    "texte_pluriel",
    "texte_accorde",
    "texte_accorde_brut",
    "texte_selon_nombre",
    "texte_brut",
    "texte_pourcent",
    "message",
    "message_nombre",
};

bool car_identifiant(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The literal first arguments of the lookups in a source text, with the line of each.
void cles_du_source(const std::string& source, const std::string& fichier,
                    std::map<std::string, std::string>& cles) {
  for (size_t p = source.find('('); p != std::string::npos; p = source.find('(', p + 1)) {
    size_t fin = p;
    while (fin > 0 && source[fin - 1] == ' ') --fin;
    size_t debut = fin;
    while (debut > 0 && car_identifiant(source[debut - 1])) --debut;
    if (debut == fin || !FONCTIONS.count(source.substr(debut, fin - debut))) continue;
    // A member or a declaration of the same name is no lookup: "x.texte(", "std::string texte(".
    if (debut > 0 &&
        (source[debut - 1] == '.' || source[debut - 1] == '>' || source[debut - 1] == ':'))
      continue;
    size_t q = p + 1;
    while (q < source.size() && (source[q] == ' ' || source[q] == '\n')) ++q;
    if (q >= source.size() || source[q] != '"') continue;
    size_t f = q + 1;
    while (f < source.size() && source[f] != '"' && source[f] != '\\' && source[f] != '\n') ++f;
    if (f >= source.size() || source[f] != '"') continue;
    std::string cle = source.substr(q + 1, f - q - 1);
    size_t ligne = static_cast<size_t>(std::count(source.begin(), source.begin() + q, '\n')) + 1;
    std::transform(cle.begin(), cle.end(), cle.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    cles.emplace(cle, fichier + ":" + std::to_string(ligne));
  }
}

std::map<std::string, std::string> cles_du_code() {
  std::map<std::string, std::string> cles;
  fs::path racine = fs::path(VALDORE_TEST_DATA_DIR).parent_path();
  for (const char* dossier : {"src", "apps"}) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(racine / dossier, ec)) {
      std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream f(e.path(), std::ios::binary);
      std::string source{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
      cles_du_source(source, fs::relative(e.path(), racine).string(), cles);
    }
  }
  return cles;
}

std::set<std::string> cles_du_fichier(const std::string& nom, std::string& code) {
  ListeTextes table;
  bool latin = alphabet_latin();
  EXPECT_TRUE(charger_fichier_textes(table, dossier_textes_ressources() + "/" + nom, false,
                                     SorteTextes::secondaire))
      << nom;
  code = etat_langues().code_secondaire;
  fixer_alphabet_latin(latin);
  activer_table(table_principale());
  std::set<std::string> r;
  for (const auto& e : table.entrees()) r.emplace(e.cle);
  return r;
}

TEST(ClesDeTextes, TheScannerFindsLiteralKeysOnly) {
  std::map<std::string, std::string> cles;
  cles_du_source(
      "x = texte(\"Annuler\") + texte_maj (\"ok\");\n"
      "message(\"fic_pas_charge\", a); texte_menu(\"fichier\", l);\n"
      "texte(cle); mon_texte(\"non\"); d.texte(\"non\"); std::string texte(const std::string& "
      "c);\n",
      "f.cpp", cles);
  std::set<std::string> vues;
  for (const auto& [c, ou] : cles) vues.insert(c);
  EXPECT_EQ(vues, (std::set<std::string>{"annuler", "fic_pas_charge", "fichier", "ok"}));
  EXPECT_EQ(cles["fic_pas_charge"], "f.cpp:2");
}

TEST(ClesDeTextes, ShippedLanguageFilesHoldEveryKeyTheCodeUses) {
  std::map<std::string, std::string> code = cles_du_code();
  ASSERT_FALSE(code.empty());
  std::string code_fra, code_eng;
  std::set<std::string> fra = cles_du_fichier("textes_fra.txt", code_fra);
  std::set<std::string> eng = cles_du_fichier("textes_eng.txt", code_eng);
  EXPECT_EQ(code_fra, "fra");
  EXPECT_EQ(code_eng, "eng");
  for (const auto& [cle, ou] : code) {
    EXPECT_TRUE(fra.count(cle)) << "textes_fra.txt lacks the key \"" << cle << "\" used at " << ou;
    EXPECT_TRUE(eng.count(cle)) << "textes_eng.txt lacks the key \"" << cle << "\" used at " << ou;
  }
  // French is the reference: both files hold the same keys.
  for (const std::string& c : fra) EXPECT_TRUE(eng.count(c)) << "textes_eng.txt lacks " << c;
  for (const std::string& c : eng) EXPECT_TRUE(fra.count(c)) << "textes_fra.txt lacks " << c;
}

// Each key once in a shipped file: keys ignore case and a later line replaces an earlier one,
// so a second line of a key only hides the first (a merge once left every text twice, and
// every start read the file twice over).
TEST(ClesDeTextes, ShippedLanguageFilesDefineEachKeyOnce) {
  for (const char* nom : {"textes_fra.txt", "textes_eng.txt"}) {
    std::ifstream f(dossier_textes_ressources() + "/" + nom, std::ios::binary);
    ASSERT_TRUE(f) << nom;
    std::map<std::string, int> premiere;
    std::string ligne;
    for (int n = 1; std::getline(f, ligne); ++n) {
      const size_t egal = ligne.find('=');
      if (ligne.empty() || ligne[0] != '#' || egal == std::string::npos) continue;
      // The key as the loader files it: blanks off, a final "$" off, lower case.
      std::string cle = trim_espaces(ligne.substr(1, egal - 1));
      if (!cle.empty() && cle.back() == '$') cle.pop_back();
      cle = minuscules(cle);
      const auto [p, nouvelle] = premiere.emplace(cle, n);
      EXPECT_TRUE(nouvelle) << nom << ":" << n << " defines \"" << cle << "\" again (line "
                            << p->second << ")";
    }
    EXPECT_GT(premiere.size(), 1000u) << nom;
  }
}

}  // namespace
}  // namespace valdore
