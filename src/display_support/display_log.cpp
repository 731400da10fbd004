/*
 * Appends timed messages to a log file that is opened only when the first message arrives.
 * journal_2 calls ouvrir_journal when there is no file, then writes through ajouter_ligne. The
 * file name, last message and repeat count are shared by these functions and reset together by
 * oublier_journal_2.
 */
#include "display_support/display_log.h"

#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/clock.h"
#include "platform/os.h"

#include <cstdio>
#include <fstream>

namespace valdore {

namespace {
std::string dossier_;
std::string fichier_;
std::string dernier_;
int repetitions_ = 0;

std::string heure_texte(const DateHeure& d) {
  return zeros_devant_2(d.heure, 2) + ":" + zeros_devant_2(d.minute, 2) + ":" +
         zeros_devant_2(d.seconde, 2);
}

void ajouter_ligne(const std::string& ligne) {
  // Appending is best effort: a full disk must not stop the display.
  std::ofstream f(fichier_, std::ios::binary | std::ios::app);
  f << ligne << "\r\n";
}
}  // namespace

void fixer_dossier_journal_2(const std::string& dossier) {
  dossier_ = dossier;
  // Forgetting the open file makes the next message start one in the new folder.
  oublier_journal_2();
}
std::string dossier_journal_2() {
  return dossier_.empty() ? joindre_chemin(dossier_executable(), "log") : dossier_;
}
std::string fichier_journal_2() { return fichier_; }
void oublier_journal_2() {
  fichier_.clear();
  dernier_.clear();
  repetitions_ = 0;
}

bool ouvrir_journal() {
  fichier_.clear();
  const std::string dossier = dossier_journal_2();
  if (!dossier_existe(dossier) && !creer_dossier(dossier)) return false;
  const DateHeure d = horloge().maintenant();
  const std::string base =
      joindre_chemin(dossier, variante_affichage().nom_programme + zeros_devant_2(d.annee, 4) +
                                  zeros_devant_2(d.mois, 2) + zeros_devant_2(d.jour, 2) + "_" +
                                  zeros_devant_2(d.heure, 2) + "-" + zeros_devant_2(d.minute, 2));
  std::string nom = base + ".log";
  for (int n = 1; fichier_existe(nom); ++n) nom = base + "_" + std::to_string(n) + ".log";
  // The name is kept only once the session line is written; after a failure it stays empty and the
  // next message tries again.
  if (!ecrire_fichier_sur(nom, variante_affichage().ligne_session + "\r\n")) return false;
  fichier_ = nom;
  return true;
}

void journal_2(const std::string& message) {
  if (fichier_.empty() || !fichier_existe(fichier_)) {
    if (!ouvrir_journal()) return;
  }
  // The count includes the first, written occurrence: A, A, A, B gives A, "#### 3 times", B. The
  // count line waits for a different message. Testing repetitions_ lets an empty first message
  // through, although dernier_ is empty too.
  if (repetitions_ > 0 && message == dernier_) {
    ++repetitions_;
    return;
  }
  if (repetitions_ > 1) ajouter_ligne("#### " + std::to_string(repetitions_) + " times");
  dernier_ = message;
  repetitions_ = 1;
  ajouter_ligne(heure_texte(horloge().maintenant()) + " " + message);
}

}  // namespace valdore
