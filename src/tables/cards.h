// Cards and video appeals of a bout.
//
// Card slot: a list of 7 counts: yellow, red, black, the three non-combativity cards
// (P-yellow, P-red, P-black) and the coach card; a missing position counts 0. A table match
// keeps the slot of its first competitor at position 7 of the match list and of its second
// at position 8; a pool bout keeps each competitor's slot at position 3 of his grid cell and
// stores only yellow, red, black and coach there.
//
// The coach card is the competitor's carton_coach (oui / non), shared by every competitor of
// the same coach.
//
// Video appeal: one text "score and time|caller|letters": the caller FR, FL, Ref, VR or DT;
// three letters: the referee's call and the video referee's opinion among R L S N A, the
// decision among R L S N. In team events the score field starts with the relay number.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// Position in a match list of a table match's slots.
constexpr int POS_CARTONS_1 = 7;
constexpr int POS_CARTONS_2 = 8;
// Position of the slot in a pool cell.
constexpr int POS_CARTONS_CELLULE = 3;

struct Cartons {
  int jaune = 0, rouge = 0, noir = 0;
  int p_jaune = 0, p_rouge = 0, p_noir = 0;
  int coach = 0;
};

// The slot at the position of the list, read (missing values 0).
Cartons cartons_de(Alo* liste, int position);
// Stores one slot: nothing when unchanged; positions 3 to 5 only for a table match slot
// (position above 3); a changed coach card sets carton_coach on the competitor and every
// competitor of the same coach. The coach change is told in an information, or only logged
// on the console with `sans_dialogue` (applying received results, which must not stall).
// True when the slot changed.
bool maj_cartons_coach(Alo* competiteur, Alo* liste, int position, const Cartons& c,
                       bool sans_dialogue = false);
// The same from the seven typed texts (a text without number counts 0).
bool lire_cartons(Alo* competiteur, Alo* liste, int position, const std::string textes[7]);
// Clears yellow, red and black of the slot at the position (when one is there).
void raz_cartons(Alo* liste, int position);
void raz_tous_cartons(Alo* liste_match);
// Stores a lamp pair; nothing when both values are unchanged.
void maj_carton(Alo* liste, int position, int premier, int second);

// The slot as the entry window shows it: the coach card is 1 when carton_coach is oui.
Cartons cartons_affiches(Alo* competiteur, Alo* liste, int position);

// Checks one typed appeal (score and time, caller, letters); empty and the stored text in
// `texte` when sound, else the message to show. Blank runs of the first field are reduced,
// the caller and letters lose their blanks and are upper-cased, REF is stored as Ref.
std::string verifier_appel_video(const std::string& score_temps, const std::string& appelant,
                                 const std::string& lettres, bool equipes, std::string& texte);
// The line of the appeals memo: "#n", the first field on 12, the caller on 3, the letters.
std::string ligne_appel_video(int numero, const std::string& appel);

// ---- the appeals editor of the entry window (on the window's list of appeal texts) ----

// Asks a new appeal (three fields, asked again with the typed values until sound or
// cancelled) and appends it; true when added.
bool ajouter_appel_video(std::vector<std::string>& appels, bool equipes);
// Asks an appeal number (1 to count; nothing asked when the list is empty, a number out of
// range does nothing), then edits / deletes that appeal; true when changed.
bool modifier_appel_video(std::vector<std::string>& appels, bool equipes);
bool supprimer_appel_video(std::vector<std::string>& appels);
// Deletes every appeal after a confirmation.
bool effacer_appels_video(std::vector<std::string>& appels);
// The clear button of the card boxes: after a confirmation, yellow, red, black and the
// non-combativity cards of both competitors become 0 (the coach cards stay).
bool effacer_cartons(Cartons& c1, Cartons& c2);

}  // namespace valdore
