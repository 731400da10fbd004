// The action history of a competition: the file "rapport.log" of its folder, lines that
// each begin with a date stamp, written in clear. It is an audit trail: lines are only ever
// appended, an existing history is never cut, and a file that cannot be read as text is
// marked as damaged before the history goes on.
#pragma once

#include <string>
#include <vector>

namespace valdore {

constexpr const char* NOM_HISTORIQUE = "rapport.log";
constexpr const char* MARQUE_HISTORIQUE_DETRUIT =
    "### LE FICHIER A ETE DETRUIT OU MODIFIE avant cette ligne ###";

// The stamp of a history line: "dd/mm/yyyy hh:nn:ss" and two blanks.
std::string tampon_historique();

// Starts a history in the open competition's folder with the two header lines (the
// competition's titre_reduit " : " titre_ligne, and the version line). An existing history
// is kept: the header lines are then appended to it.
void debuter_historique();
// Appends each line of the text (split at CR, with an optional LF) with the stamp in front.
// A history that is missing gets the header lines first; one that exists but cannot be read
// as text gets the damage line (and the header lines) first. When the file cannot be opened
// (locked by a backup copying the folder, for instance), the stamped lines wait and are
// written by the next call or by reessayer_historique.
void historique_action(const std::string& texte);
// Writes the lines still waiting; true when none is left waiting.
bool reessayer_historique();
// The lines waiting for a locked history (oldest first).
std::vector<std::string> historique_en_attente();

// The same operations on an explicit folder (the competition's folder is the usual one).
void debuter_historique_dans(const std::string& dossier);
void historique_action_dans(const std::string& dossier, const std::string& texte);

// The reminder about exceptional exits (abandons, exclusions ...): when some competitor's
// participation has ended and more than 299 seconds have passed since the previous call,
// asks the question verif_sortie_except; on yes, opens the statistics of abandons and gives
// true. Every call records its time.
bool verifier_sorties_except();
// What the reminder needs of the entity tables (installed by them): whether a competitor has
// left, and how to show the statistics of abandons.
struct ServicesSortiesExcept {
  bool (*competiteur_sorti)() = nullptr;
  void (*montrer_statistiques_abandons)() = nullptr;
};
ServicesSortiesExcept& services_sorties_except();

}  // namespace valdore
