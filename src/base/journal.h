// The journal: the queue of error reports and notable events that the web layer posts to
// the maker's web service. Each entry is "yyyy-mm-dd_hh:nn:ss " + ("ERR:" for an error) +
// the message + " | " + the competition's status line.
//
// Any thread may write; the web layer takes the entries one by one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace valdore {

// Entries kept waiting at most; the oldest go first when more arrive.
constexpr size_t ENTREES_JOURNAL_MAX = 1000;

void journal(bool erreur, const std::string& texte);
void journal_erreur(const std::string& texte);
void journal_info(const std::string& texte);

// Takes the oldest waiting entry; false when none waits.
bool prendre_entree_journal(std::string& entree);
// The waiting entries, oldest first, left in the queue.
std::vector<std::string> entrees_journal();
void vider_journal();

}  // namespace valdore
