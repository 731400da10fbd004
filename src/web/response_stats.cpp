/*
 * Rounds the length of each web exchange to whole seconds, counts it in one of eight classes and,
 * when a period closes, appends one line to the run's text file. noter drives this under the lock:
 * it resets the counters when asked to, counts, then builds the line with ligne_periode and hands
 * it to ecrire_ligne, which makes the file on first need. ecrire_ligne and creer_fichier take no
 * lock themselves: the mutex is not recursive, so they must be called with it already held.
 */
#include "web/response_stats.h"

#include "platform/os.h"

#include <cmath>
#include <cstdio>

namespace valdore {

namespace {

constexpr const char* LIBELLES[8] = {"0 \xE0 1",   "2 \xE0 5",   "6 \xE0 8",   "9 \xE0 12",
                                     "13 \xE0 17", "18 \xE0 25", "26 \xE0 35", "36 \xE0 ?"};

std::string deux_chiffres(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

int indice_tranche(int secondes) {
  const int t = tranche_temps_reponse(secondes);
  // tranche_temps_reponse returns a value of BORNES, 40 being its last entry, so the loop finds
  // it; the 7 below names that same last class.
  for (size_t i = 0; i < StatistiquesTempsReponse::BORNES.size(); ++i)
    if (StatistiquesTempsReponse::BORNES[i] == t) return static_cast<int>(i);
  return 7;
}

// The first four lines of a statistics file.
std::string entete_fichier(const DateHeure& d) {
  std::string t = "Temps de r\xE9ponse du serveur le " + std::to_string(d.annee) + "-" +
                  deux_chiffres(d.mois) + "-" + deux_chiffres(d.jour) + "\n\nIntervalle;";
  for (const char* l : LIBELLES) t += std::string(l) + ";";
  // The literal is cut after \xE9 because a hex escape swallows every hex digit that follows, and
  // the next letter, e, is one.
  t += ";Dur\xE9"
       "e sur p\xE9riode;\nDur\xE9"
       "e moyenne;";
  for (int b : StatistiquesTempsReponse::BORNES) t += std::to_string(b) + ";";
  return t + ";Moyenne;Max;\n";
}

}  // namespace

int tranche_temps_reponse(int secondes) {
  // The last duration of each class: 0 to 1, 2 to 5, 6 to 8, 9 to 12, 13 to 17, 18 to 25,
  // 26 to 35; anything longer is the class 40.
  constexpr int fins[7] = {1, 5, 8, 12, 17, 25, 35};
  // The first limit not exceeded gives the class: 10 s passes 1, 5 and 8, stops at 12 and returns
  // BORNES[3], which is 10.
  for (size_t i = 0; i < 7; ++i)
    if (secondes <= fins[i]) return StatistiquesTempsReponse::BORNES[i];
  return 40;
}

void StatistiquesTempsReponse::fixer_mesure(bool actif, const DateHeure& maintenant) {
  std::lock_guard<std::mutex> g(verrou_);
  mesure_ = actif;
  debut_periode_ = maintenant;
  // The old counts stay in memory; the cleared flag makes noter zero them at its next call and
  // lignes_histogramme show zeros until then.
  initialise_ = false;
}

bool StatistiquesTempsReponse::mesure() const {
  std::lock_guard<std::mutex> g(verrou_);
  return mesure_;
}

void StatistiquesTempsReponse::fixer_dossier(const std::string& dossier) {
  std::lock_guard<std::mutex> g(verrou_);
  dossier_ = dossier;
  // Forgetting the file name makes the next period line create a file in the new folder.
  fichier_.clear();
}

std::string StatistiquesTempsReponse::fichier() const {
  std::lock_guard<std::mutex> g(verrou_);
  return fichier_;
}

std::string StatistiquesTempsReponse::ligne_periode(const DateHeure& fin,
                                                    const std::array<int, 8>& comptes, int total,
                                                    int maximum) {
  int n = 0;
  std::string l = "Nombre \xE0 " + deux_chiffres(fin.heure) + ":" + deux_chiffres(fin.minute) + ";";
  for (int c : comptes) {
    n += c;
    l += (c == 0 ? std::string() : std::to_string(c)) + ";";
  }
  // The mean is kept in tenths with integer arithmetic and cut, not rounded: 25 s over 4 exchanges
  // gives 250 / 4 = 62, written "6.2". No exchange gives "0.0".
  const int dixiemes = n > 0 ? total * 10 / n : 0;
  l += ";" + std::to_string(dixiemes / 10) + "." + std::to_string(dixiemes % 10) + ";" +
       std::to_string(maximum) + ";";
  return l;
}

void StatistiquesTempsReponse::noter(const std::string&, const DateHeure& fin,
                                     const DateHeure& debut) {
  std::lock_guard<std::mutex> g(verrou_);
  if (!initialise_) {
    initialise_ = true;
    comptes_.fill(0);
    total_ = maximum_ = 0;
  }
  if (!mesure_) return;
  const int64_t ms = fin.en_millisecondes() - debut.en_millisecondes();
  // A clock set back counts as 0 s. Rounding is to the nearest second: 1499 ms gives 1, the first
  // class, and 1500 ms gives 2, the second.
  const int d = static_cast<int>(std::llround(static_cast<double>(ms < 0 ? 0 : ms) / 1000.0));
  total_ += d;
  if (d > maximum_) maximum_ = d;
  ++comptes_[static_cast<size_t>(indice_tranche(d))];
  // Only a recorded exchange can close a period, and it is already counted in the line it
  // triggers.
  if (fin.en_millisecondes() - debut_periode_.en_millisecondes() < 600000) return;
  ecrire_ligne(ligne_periode(fin, comptes_, total_, maximum_), fin);
  debut_periode_ = fin;
  initialise_ = false;
}

std::vector<std::string> StatistiquesTempsReponse::lignes_histogramme() const {
  std::lock_guard<std::mutex> g(verrou_);
  std::string duree = "duree;", occurrences = "occurrences;";
  for (size_t i = 0; i < BORNES.size(); ++i) {
    duree += std::to_string(BORNES[i]) + ";";
    // After a period line the array still holds the old counts, hence the test of the flag.
    occurrences += std::to_string(initialise_ ? comptes_[i] : 0) + ";";
  }
  return {duree, occurrences};
}

void StatistiquesTempsReponse::creer_fichier(const DateHeure& d) {
  fichier_.clear();
  const std::string dossier =
      dossier_.empty() ? joindre_chemin(dossier_executable(), "TempsRep") : dossier_;
  if (!creer_dossier(dossier)) return;
  const std::string base = "Valdore" + std::to_string(d.annee) + deux_chiffres(d.mois) +
                           deux_chiffres(d.jour) + "_" + deux_chiffres(d.heure) + "-" +
                           deux_chiffres(d.minute);
  // Nine names are tried, the plain one then _1 to _8, so an existing file is not overwritten. If
  // all are taken or the write fails, fichier_ stays empty.
  for (int i = 0; i <= 8; ++i) {
    const std::string nom =
        joindre_chemin(dossier, base + (i == 0 ? std::string() : "_" + std::to_string(i)) + ".txt");
    if (fichier_existe(nom)) continue;
    if (ecrire_fichier_sur(nom, entete_fichier(d))) fichier_ = nom;
    return;
  }
}

void StatistiquesTempsReponse::ecrire_ligne(const std::string& ligne, const DateHeure& d) {
  if (fichier_.empty() || !fichier_existe(fichier_)) creer_fichier(d);
  if (fichier_.empty()) return;
  // Appending rewrites the whole file; when it cannot be read nothing is written, so the earlier
  // lines are not replaced by the new one alone.
  const std::optional<std::string> avant = lire_fichier(fichier_);
  if (avant) ecrire_fichier_sur(fichier_, *avant + ligne + "\n");
}

StatistiquesTempsReponse& statistiques_temps_reponse() {
  static StatistiquesTempsReponse s;
  return s;
}

void noter_temps_reponse(const std::string& etiquette, const DateHeure& fin,
                         const DateHeure& debut) {
  statistiques_temps_reponse().noter(etiquette, fin, debut);
}

}  // namespace valdore
