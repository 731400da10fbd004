/*
 * Keeps settings as an in-memory map backed by a text file with one pair per line. Reading loads
 * the file on the first request and then answers from the map. Writing and erasing first check the
 * key, read the file again, change a copy of the map, write the whole file from that copy, and
 * adopt it only once written. Text is converted between the program's code page and UTF-8 at the
 * file boundary, with escaping applied on the code-page side.
 */
#include "platform/settings.h"

#include "platform/code_page.h"
#include "platform/os.h"

#include <stdexcept>

namespace valdore {

namespace {

// Keeps a value on one physical line, since recharger() cuts the text at each CR or LF. The
// backslash is doubled so that a value already holding a backslash followed by n is not read back
// as a line feed.
std::string echapper(const std::string& v) {
  std::string r;
  for (char c : v) {
    if (c == '\\')
      r += "\\\\";
    else if (c == '\n')
      r += "\\n";
    else if (c == '\r')
      r += "\\r";
    else
      r += c;
  }
  return r;
}

std::string restituer(const std::string& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      char n = v[++i];
      // An escaped character other than n or r stands for itself, which covers the doubled
      // backslash. A lone backslash at the end of the value has nothing after it and is kept by
      // the other branch.
      r += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      r += v[i];
    }
  }
  return r;
}

void verifier_cle(const std::string& cle) {
  // Keys are written without escaping, so one that would read back as a comment, a shorter key or
  // two lines is refused here.
  if (cle.empty() || cle[0] == '#' || cle.find_first_of("=\r\n") != std::string::npos)
    throw std::invalid_argument("setting key not allowed: \"" + cle + "\"");
}

}  // namespace

Reglages::Reglages(std::string chemin) : chemin_(std::move(chemin)) {}

Reglages& Reglages::utilisateur() {
  static Reglages r(joindre_chemin(dossier_configuration(), "reglages.txt"));
  // A test or a program that changes XDG_CONFIG_HOME gets the new folder.
  std::string voulu = joindre_chemin(dossier_configuration(), "reglages.txt");
  // The assignment also resets charge_ and the map, so the next read loads the new file.
  if (r.chemin_ != voulu) r = Reglages(voulu);
  return r;
}

bool Reglages::recharger() {
  charge_ = true;
  valeurs_.clear();
  // A file that does not exist counts as read, with no values; the first write creates it.
  if (!fichier_existe(chemin_)) return true;
  std::optional<std::string> contenu = lire_fichier(chemin_);
  if (!contenu) return false;
  size_t i = 0;
  const std::string& t = *contenu;
  while (i < t.size()) {
    // Lines end with LF, CR LF or CR alone (a file edited on another system).
    size_t fin = t.find_first_of("\r\n", i);
    std::string ligne = t.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    i = fin == std::string::npos ? t.size() : fin + 1;
    if (fin != std::string::npos && t[fin] == '\r' && i < t.size() && t[i] == '\n') ++i;
    if (ligne.empty() || ligne[0] == '#') continue;
    size_t egal = ligne.find('=');
    if (egal == std::string::npos || egal == 0) continue;
    // The cut is at the first "=", so "a=b=c" gives key "a" and value "b=c". A key found twice
    // keeps its last value.
    valeurs_[depuis_utf8(ligne.substr(0, egal))] = restituer(depuis_utf8(ligne.substr(egal + 1)));
  }
  return true;
}

std::optional<std::string> Reglages::lire(const std::string& cle) {
  if (!charge_) recharger();
  auto it = valeurs_.find(cle);
  if (it == valeurs_.end()) return std::nullopt;
  return it->second;
}

std::string Reglages::lire(const std::string& cle, const std::string& defaut) {
  return lire(cle).value_or(defaut);
}

bool Reglages::enregistrer(const std::map<std::string, std::string>& valeurs) {
  std::string texte = "# Valdore user settings\n";
  for (const auto& [k, v] : valeurs) texte += vers_utf8(k) + "=" + vers_utf8(echapper(v)) + "\n";
  if (!creer_dossier(dossier_de(chemin_))) return false;
  return ecrire_fichier_sur(chemin_, texte);
}

bool Reglages::ecrire(const std::string& cle, const std::string& valeur) {
  verifier_cle(cle);
  // recharger() empties the map before reading, so the former state is kept here to be put back if
  // the reading fails.
  std::map<std::string, std::string> anciennes = valeurs_;
  bool etait_charge = charge_;
  if (!recharger()) {
    valeurs_ = anciennes;
    charge_ = etait_charge;
    return false;  // never overwrite a file that exists but could not be read
  }
  std::map<std::string, std::string> nouvelles = valeurs_;
  nouvelles[cle] = valeur;
  if (!enregistrer(nouvelles)) return false;
  valeurs_ = std::move(nouvelles);
  return true;
}

bool Reglages::effacer(const std::string& cle) {
  verifier_cle(cle);
  if (!recharger()) return false;
  if (valeurs_.find(cle) == valeurs_.end()) return true;
  std::map<std::string, std::string> nouvelles = valeurs_;
  nouvelles.erase(cle);
  if (!enregistrer(nouvelles)) return false;
  valeurs_ = std::move(nouvelles);
  return true;
}

}  // namespace valdore
