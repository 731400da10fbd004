// The short texts of a bout that the bracket pages, the team-match sheets, the web pages and
// the bracket and piste windows share: the text of a status, the score text of a match, and
// the time-and-piste label of a match. Nothing here fails: missing parts give empty texts.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// "DNF", "EXC", "DNS" for an abandon, exclusion or forfeit (translated words when asked and
// the competition writes statuses in words); empty for anything else.
std::string texte_statut_match(Alo* resultat, bool traduire);
// The score of the competitors at positions a and b of the match list (results at a + 2 and
// b + 2, the winner at 4): empty unless both exist, neither is a bye and a result is set; a
// status decides it (statut set); "#" marks the scores of an unfinished match; winner first
// when asked.
std::string texte_score(Alo* liste, int a, int b, bool& statut, bool vainqueur_premier,
                        bool traduire);
std::string texte_score_match(Alo* liste, bool traduire);
// "hh:mm" right-aligned in five characters, two blanks and the piste label; "?????" and
// "Piste ??" as placeholders when asked; an empty time part padded to five blanks when asked.
std::string texte_heure_piste(Alo* heure, const std::string& piste, bool completer,
                              bool substituts);
std::string texte_heure_piste_match(Alo* match);

// The colour codes of a team match's score column, comparing the cumulative scores of the
// first list (the right side) with the second bout by bout: 255 while the first has no score,
// 0 when neutre (a status decided the match) or equal, 2 when the first is behind, else 1;
// a 0 first for the heading row.
std::vector<int> codes_ecart_scores(Alo* scores_droite, Alo* scores_gauche, bool neutre);

}  // namespace valdore
