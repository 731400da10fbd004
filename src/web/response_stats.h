// The response times of the web exchanges: every HTTP exchange of web publishing (the connect
// request, the page and live-match uploads, the GETs, the error reports, the synchronous
// requests) reports how long it took. While the operator has switched measuring on, the
// durations are counted in a histogram of eight classes, and at the first exchange that ends
// ten minutes or more after the period's start a line with the counts, the mean and the
// maximum is appended to a semicolon-separated text file of the run ("TempsRep" beside the
// program), so that the service's load during a competition can be studied afterwards.
//
// Promises: any thread may record; one recording runs at a time (a lock), the others wait for
// it. Nothing here raises or asks: a folder or file that cannot be made or written leaves no
// line (exchanges end in worker threads, where no dialog may open).
//
// Leaves to callers: the times they pass (their own clock readings).
#pragma once

#include "platform/clock.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace valdore {

// The class of a duration in seconds, named by its mean: 1 (0 to 1 s), 3 (2 to 5), 7 (6 to
// 8), 10 (9 to 12), 15 (13 to 17), 22 (18 to 25), 30 (26 to 35), 40 (36 and more).
int tranche_temps_reponse(int secondes);

class StatistiquesTempsReponse {
 public:
  static constexpr std::array<int, 8> BORNES = {1, 3, 7, 10, 15, 22, 30, 40};

  // Switches measuring; the period starts now and the next exchange starts a fresh
  // histogram.
  void fixer_mesure(bool actif, const DateHeure& maintenant);
  bool mesure() const;
  // Records one exchange (the label names it for the reader and is not stored).
  void noter(const std::string& etiquette, const DateHeure& fin, const DateHeure& debut);
  // The two lines shown by "Afficher les temps de réponse": "duree;" and the bounds,
  // "occurrences;" and the counts, each followed by ";".
  std::vector<std::string> lignes_histogramme() const;
  // The folder of the statistics files ("TempsRep" beside the program unless set).
  void fixer_dossier(const std::string& dossier);
  // The file of this run (empty until made, or when making it failed).
  std::string fichier() const;
  // The line of a period (format: "Nombre à hh:nn;" counts... ";" mean ";" max ";").
  static std::string ligne_periode(const DateHeure& fin, const std::array<int, 8>& comptes,
                                   int total, int maximum);

 private:
  void creer_fichier(const DateHeure& maintenant);
  void ecrire_ligne(const std::string& ligne, const DateHeure& maintenant);

  mutable std::mutex verrou_;
  bool mesure_ = false, initialise_ = false;
  DateHeure debut_periode_;
  std::array<int, 8> comptes_{};
  int total_ = 0, maximum_ = 0;
  std::string dossier_, fichier_;
};

// The statistics of the run.
StatistiquesTempsReponse& statistiques_temps_reponse();
// Records one exchange in the run's statistics.
void noter_temps_reponse(const std::string& etiquette, const DateHeure& fin,
                         const DateHeure& debut);

}  // namespace valdore
