// What an apparatus report (INFO) decides about its bout: the repair or refusal of a badly
// shaped frame, and from the state letter, the two statuses, scores, priority and P-card
// levels, whether the bout ends (and who wins), whether a team relay ends, and what the
// apparatus is answered.
//
// A bout never ends without a winner: when the apparatus ends it on black P-cards with no
// status saying who won, the side below the black-card level wins when only one side is at
// it; otherwise the bout is left to the operator, and the apparatus is answered so that it
// stops repeating. A forfeit ("F") counts as an abandon or an exclusion does.
#pragma once

#include <string>

namespace valdore {

// The frame in the normal shape (general block and two fencer blocks), or empty when it is
// dropped. messages receives the trace lines ("W" warning, "T" trace, "E" error) one per
// line prefixed with its type and a blank.
std::string normaliser_info(const std::string& trame, bool supprimer_doublons,
                            std::string& messages);

enum class Reponse { aucune, ack, nak };

struct EntreeDecision {
  std::string etat;                // F H P E W
  std::string statut_d, statut_g;  // U V D A E F, or empty
  int score_d = 0, score_g = 0;
  std::string priorite;  // N R L
  std::string pcarte_d = "0", pcarte_g = "0";
  bool individuel = true;
  bool poules = true;      // the pool phase
  int relais = 1;          // the piste's relay (team matches)
  int dernier_relais = 9;  // 9, 8 mixed sexes, 4 mixed weapons
};

struct Decision {
  Reponse reponse = Reponse::aucune;
  bool fin = false;            // the bout ends with a winner (statut_d / statut_g say who)
  bool fin_de_relais = false;  // a team relay ends: INFO ignored until NEXT
  bool retrait_poule =
      false;                // an abandon, exclusion or forfeit in a pool: shown, nothing recorded
  char lettre_retrait = 0;  // its letter
  bool operateur =
      false;  // the apparatus ended the bout, nobody is the winner: the operator decides
  std::string statut_d, statut_g;
};

Decision decider(const EntreeDecision& e);

}  // namespace valdore
