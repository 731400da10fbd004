/*
 * Rebuilds language files on the lines of the French or English one, so that a completed file
 * follows the source's keys and order. completer_textes reads the source, drops repeated keys,
 * puts the "&" mark on its texts and picks the target files. completer_fichier_textes then lays a
 * target's own texts over a copy of those marked lines and writes the result over the target. What
 * the target did not supply thus stays as a marked source text. Both append what they did to the
 * caller's report.
 */
#include "base/texts_completion.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace valdore {

namespace {

namespace fs = std::filesystem;

constexpr size_t NPOS = std::string::npos;
const char* const ENTETE = "#textes_valdore=";
const char SYMBOLE_ET = '\xA4';  // the sign that shows "&" in the questions

// The key of an entry line ("#" key "=" text, the "=" at index 2 or later), lower case,
// without its "$"; empty for any other line.
std::string cle_entree(const std::string& ligne) {
  if (ligne.empty() || ligne[0] != '#') return std::string();
  size_t egal = ligne.find('=');
  // A key needs at least one character: "#a=x" has its "=" at index 2 and gives "a", while "#=x"
  // gives nothing. A header line passes this test too, as key "textes_valdore", so callers must
  // set it apart.
  if (egal == NPOS || egal < 2) return std::string();
  std::string cle = trim_espaces(ligne.substr(1, egal - 1));
  if (!cle.empty() && cle.back() == '$') cle.pop_back();
  return minuscules(cle);
}

bool est_entete(const std::string& ligne) { return ligne.rfind(ENTETE, 0) == 0; }

// The line marked as not yet translated: "&" right after the "=" (once: a text already
// marked in the source stays marked once).
std::string marquer(const std::string& ligne) {
  // The line must hold an "=", which a non-empty cle_entree ensures. "#ok=Yes" becomes "#ok=&Yes".
  size_t egal = ligne.find('=');
  std::string texte = ligne.substr(egal + 1);
  if (trim_espaces(texte).rfind('&', 0) == 0) return ligne;
  return ligne.substr(0, egal + 1) + "&" + texte;
}

std::string montrer_et(std::string t) {
  std::replace(t.begin(), t.end(), '&', SYMBOLE_ET);
  return t;
}

// The answer to the "&" question: 1 replace as is, 2 replace without the part up to the
// first "&", 3 keep, 4 always replace, 5 never replace, 6 cancel the file.
int demander_et(const std::string& ligne_copie, const std::string& ligne_cible) {
  const std::string invite = std::string("Cas \"et commercial\" affich\xE9 ici ") + SYMBOLE_ET +
                             "\rRemplacer\r" + montrer_et(ligne_copie) + "\rpar\r" +
                             montrer_et(ligne_cible);
  const std::vector<std::string> elements = {"oui tel quel",
                                             std::string("oui en enlevant ") + SYMBOLE_ET,
                                             "non",
                                             "toujours remplacer tel quel",
                                             "jamais remplacer",
                                             "annuler"};
  std::optional<int> r = choix_parmi(invite, elements, 0);
  // No choice counts as cancel, so the target stays as it was; otherwise index 0 to 5 becomes
  // answer 1 to 6.
  if (!r || *r < 0 || *r > 5) return 6;
  return *r + 1;
}

}  // namespace

// True only when the target was rewritten. The merge is done in memory and written once at the
// end, so a refusal, an unreadable target or a cancel leaves the file untouched.
bool completer_fichier_textes(const std::vector<std::string>& lignes_source,
                              const std::string& nom_source, const std::string& fichier_cible,
                              std::vector<std::string>& rapport) {
  if (!question("On compl\xE8te " + fichier_cible + " avec " + nom_source, true)) {
    rapport.push_back("----");
    rapport.push_back(fichier_cible);
    rapport.push_back("annul\xE9");
    return false;
  }
  // The source lines serve every target in turn, so each merge works on its own copy.
  std::vector<std::string> copie = lignes_source;
  std::map<std::string, size_t> index;
  // Starts at 1 to keep the header out of the index, where it would pass for an entry.
  for (size_t i = 1; i < copie.size(); ++i) {
    std::string k = cle_entree(copie[i]);
    if (!k.empty() && !index.count(k)) index[k] = i;
  }
  std::vector<std::string> cible;
  if (!lire_lignes(fichier_cible, cible)) {
    information("Erreur");
    rapport.push_back("Erreur");
    return false;
  }
  int reponse_durable = 0;  // 3, 4 or 5 once given, until the next target file
  bool annule = false;
  for (size_t i = 0; i < cible.size() && !annule; ++i) {
    const std::string& l = cible[i];
    if (i == 0 && est_entete(l)) {
      // The target keeps its own language name and code.
      if (!copie.empty() && est_entete(copie[0])) copie[0] = l;
      continue;
    }
    std::string k = cle_entree(l);
    if (k.empty()) continue;
    auto it = index.find(k);
    if (it == index.end()) {
      // The output is built from the source's lines, so this text is not carried over; the report
      // keeps its key.
      rapport.push_back("Non trouv\xE9 : " + k);
      continue;
    }
    std::string& ligne_copie = copie[it->second];
    // A text still untranslated since an earlier run, "#ok=&Yes" on both sides, ends here without
    // a question.
    if (trim_espaces(ligne_copie) == trim_espaces(l)) continue;
    std::string texte_cible = l.substr(l.find('=') + 1);
    // Without "&" the target's text is a finished translation and wins. An "&" anywhere in it,
    // even in "A & B", may be a mark or part of the text, so the user decides.
    if (texte_cible.find('&') == NPOS) {
      ligne_copie = l;
      continue;
    }
    int r = reponse_durable ? reponse_durable : demander_et(ligne_copie, l);
    switch (r) {
      case 1:
      case 4:
        ligne_copie = l;
        break;
      case 2: {
        size_t egal = l.find('=');
        // Found for certain, since the text was seen to hold one: "#ok=&Oui" becomes "#ok=Oui",
        // and "#ok=A&B" becomes "#ok=B".
        size_t et = l.find('&', egal + 1);
        ligne_copie = l.substr(0, egal + 1) + l.substr(et + 1);
        break;
      }
      case 6:
        annule = true;
        break;
      default:  // 3 and 5 keep the copy's line
        break;
    }
    // A plain "non" lasts for the rest of the file as well, so 3 and 5 act alike.
    if (r >= 3 && r <= 5) reponse_durable = r;
  }
  rapport.push_back("----");
  rapport.push_back(fichier_cible);
  if (annule) {
    rapport.push_back("annul\xE9");
    return false;
  }
  std::string contenu;
  int a_traduire = 0;
  for (const std::string& l : copie) {
    contenu += l + "\r\n";
    if (!l.empty() && l[0] == '#' && l.find("=&") != NPOS) ++a_traduire;
  }
  if (!ecrire_fichier_sur(fichier_cible, contenu)) {
    information("Error injecter_ces_textes_valdore");
    rapport.push_back("Error injecter_ces_textes_valdore");
    return false;
  }
  rapport.push_back(std::to_string(a_traduire) + " textes \xE0 traduire");
  return true;
}

bool completer_textes(const std::string& dossier, const std::string& source,
                      const std::string& cible, std::vector<std::string>& rapport) {
  if (source != "fra" && source != "eng") return false;
  rapport.push_back("Compl\xE9ter textes_" + cible + " par textes_" + source);
  std::string nom_source = "textes_" + source + ".txt";
  std::vector<std::string> brutes;
  if (!lire_lignes((fs::path(dossier) / nom_source).string(), brutes)) {
    console("Error injecter_textes_valdore");
    return false;
  }
  std::vector<std::string> lignes;
  std::map<std::string, bool> vues;
  int compte = 0;
  for (size_t i = 0; i < brutes.size(); ++i) {
    const std::string& l = brutes[i];
    // Left unmarked and uncounted, the header can later be swapped for the target's own.
    std::string k = i == 0 && est_entete(l) ? std::string() : cle_entree(l);
    if (k.empty()) {
      lignes.push_back(l);
      continue;
    }
    if (vues.count(k)) {
      rapport.push_back("dupliqu\xE9 : " + k);
      continue;
    }
    vues[k] = true;
    // Marked before any merge, so that whatever a target does not replace is already flagged as
    // untranslated.
    lignes.push_back(marquer(l));
    ++compte;
  }
  rapport.push_back(nom_source + " contient " + std::to_string(compte) + " textes");
  std::vector<std::string> cibles;
  if (cible == "*") {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dossier, ec)) {
      std::string nom = e.path().filename().string();
      std::string bas = minuscules(nom);
      if (!finit_par(bas, ".txt") || bas.rfind("lisezmoi", 0) == 0 || finit_par(bas, "_fra.txt") ||
          finit_par(bas, "_eng.txt"))
        continue;
      // Only language text files: a help file of the same folder is no target.
      std::vector<std::string> premiere;
      FichierTexte f;
      try {
        ouvrir_lecture(f, e.path().string());
        std::string l;
        if (f.lire_ligne(l)) premiere.push_back(l);
      } catch (...) {
        // A file that cannot be read leaves premiere empty and is passed over; the others are
        // still examined.
        noter_exception_avalee(
            "completer_textes: the first line of a candidate file (not a target)");
      }
      fermer_fichier(f, nom);
      if (premiere.empty() || !est_entete(premiere[0])) continue;
      cibles.push_back(e.path().string());
    }
    // Folder iteration has no set order; sorting keeps the questions and the report in path order.
    std::sort(cibles.begin(), cibles.end());
  } else {
    cibles.push_back((fs::path(dossier) / ("textes_" + cible + ".txt")).string());
  }
  // The call stands before "&& tout" so that a failed or cancelled target does not stop the next
  // ones. With no target at all the result is true.
  bool tout = true;
  for (const std::string& c : cibles)
    tout = completer_fichier_textes(lignes, nom_source, c, rapport) && tout;
  return tout;
}

}  // namespace valdore
