/*
 * Keeps dated text entries in a bounded first-in, first-out queue that one mutex guards. Writers
 * append at the back; a reader either takes the front entry or copies the whole queue.
 */
#include "base/journal.h"

#include "base/errors.h"
#include "base/run_log.h"
#include "platform/clock.h"

#include <deque>
#include <mutex>

namespace valdore {

namespace {

std::mutex verrou;
std::deque<std::string> entrees;

// Pads to two digits: 7 gives "07", while 12 stays as it is.
std::string deux(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void journal(bool erreur, const std::string& texte) {
  try {
    DateHeure d = horloge().maintenant();
    std::string entree = std::to_string(d.annee) + "-" + deux(d.mois) + "-" + deux(d.jour) + "_" +
                         deux(d.heure) + ":" + deux(d.minute) + ":" + deux(d.seconde) + " " +
                         (erreur ? "ERR:" : "") + texte;
    // The clock and the status line are read before the lock is taken, so other threads do not
    // wait for them.
    std::string etat = ligne_etat_competition();
    if (!etat.empty()) entree += " | " + etat;
    std::lock_guard<std::mutex> g(verrou);
    entrees.push_back(std::move(entree));
    while (entrees.size() > ENTREES_JOURNAL_MAX) entrees.pop_front();
  } catch (...) {
    noter_exception_avalee("journal: a journal entry");
  }
}

void journal_erreur(const std::string& texte) { journal(true, texte); }
void journal_info(const std::string& texte) { journal(false, texte); }

bool prendre_entree_journal(std::string& entree) {
  std::lock_guard<std::mutex> g(verrou);
  if (entrees.empty()) return false;
  entree = std::move(entrees.front());
  entrees.pop_front();
  return true;
}

std::vector<std::string> entrees_journal() {
  std::lock_guard<std::mutex> g(verrou);
  // The copy is complete before the lock is released.
  return {entrees.begin(), entrees.end()};
}

void vider_journal() {
  std::lock_guard<std::mutex> g(verrou);
  entrees.clear();
}

}  // namespace valdore
