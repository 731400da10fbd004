// The result of one bout: the two typed score fields checked under the scoring rules and
// written into the competition, into the match list of a table match (memoriser_match) or
// into the two cells of a pool grid (memoriser_match_poule), with the cards, the video
// appeals, the piste and time, and the follow-up: propagation of a table result, the result
// element an auxiliary station sends to the main computer, the network match objects and
// the live record.
//
// Score field: upper-cased with its blanks removed; a first character that is the abandon,
// exclusion or forfeit letter (the first letters of the translated words, by default A, E,
// F) is a status; the victory letter (by default V) is a victory, with the touches that
// follow or the bout's touch count when it stands alone; anything else is the leading
// integer (0 when none); an empty field has no value.
//
// Rules: a score above the bout's touch count is refused (table bouts: the formula's
// nombre_touches_tableaux; team matches: 5 touches per relay; pool bouts:
// nombre_touches_poules). A victory letter wins at a score not below the opponent's (a bout
// won on equal touches); on the side with fewer touches it is an error. Without a victory
// letter the higher score wins; equal scores, or the in-progress box, give no winner.
//
// A competitor whose field holds the exclusion letter gets the exclusion status (the rules
// scratch him); one whose field holds no status gets the normal status back.
//
// A store either happens whole or not at all: a refusal, a declined confirmation or a fault
// while writing leaves the bout as it was and answers "not stored".
#pragma once

#include "lang/values.h"
#include "tables/cards.h"
#include "tables/match_codes.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// What the entry window holds of the bout being entered; the window fills it, the storing
// reads it.
struct EtatSaisie {
  Alo* sorte = nullptr;        // match, arbitre, piste or matchPoule
  bool en_cours = false;       // the in-progress box
  bool cartons_seuls = false;  // cards-only mode (piste windows without card reporting)
  bool decide = false;         // the loaded bout held a winner when loaded
  bool scores_fermes = false;  // the score fields are read-only
  // A result received from an auxiliary station: its winner was decided where it was typed,
  // so the main computer stores it without asking its operator to confirm.
  bool recu = false;
  std::string score1, score2;
  Cartons cartons1, cartons2;
  // Outside cards-only mode: the piste and time fields and the video appeals; the referee
  // lists when `arbitres_saisis` (the lists of referee entities, borrowed).
  std::string piste, heure;
  std::vector<std::string> appels_video;
  bool arbitres_saisis = false;
  Alo* arbitres = nullptr;
  Alo* arbitres_video = nullptr;
  MatchCharge match;  // the loaded table match (valide false: none)
  BoutCharge bout;    // the loaded pool bout (valide false: none)
};

// The four entry letters (abandon, exclusion, forfeit, victory) of the language.
struct LettresSaisie {
  char abandon = 'A', exclusion = 'E', forfait = 'F', victoire = 'V';
};
LettresSaisie lettres_saisie();

struct ScoreLu {
  bool vide = true;
  bool statut = false;
  Alo* symbole = nullptr;  // a, z or f for a status; v for a victory (pools)
  Alo* valeur = nullptr;   // the status word, the touches, or nil when empty
  int touches = 0;
  bool victoire = false;
};
ScoreLu lire_score_tableau(const std::string& champ, int nombre_touches);
ScoreLu lire_score_poule(const std::string& champ, int nombre_touches);

// The touch count of a table bout: 5 per relay in team events, else the formula's.
int touches_limite_tableau();

// Position 0 := symbol, position 1 := score for v, w, d, c, else nil.
void poser_case_poule(Alo* cellule, Alo* symbole, Alo* score);
// A finished table whose result changed is in progress again.
void remettre_en_cours(Alo* tableau);
// Records the bout being fenced on a pool (piste windows).
void marquer_match_en_cours(Alo* poule, char c, int a, int b);

// Stores the table match of the entry state (kinds match, arbitre, piste); true when stored
// or when nothing is loaded.
bool memoriser_match(EtatSaisie& saisie);
// Stores the pool bout of the entry state; true when stored or when nothing is loaded.
bool memoriser_match_poule(EtatSaisie& saisie);
// The window's storing: the bout is stored, or stays as typed (the register of results
// waiting for acknowledgement is left alone when nothing was stored).
bool valider_saisie(EtatSaisie& saisie);

// What follows a stored bout beyond the tables engine (live record, pools window, the state
// file of the auxiliary stations); do-nothing until the later layers install theirs.
struct SuitesSaisie {
  // The live record of a bout: an object with piste, tableau or poule, numero, tireur1,
  // tireur2, resultat1, resultat2, statut1, statut2, vainqueur, cartons1, cartons2.
  std::function<void(Alo* enregistrement)> envoyer_match_live;
  std::function<void(Alo* poule)> redessiner_poule;
  // The network match objects of a pool: all of them (-1) or the bout of places (from 0).
  std::function<void(Alo* poule, int i, int j)> maj_match_gen_poule;
  // The state file of the auxiliary stations must be rewritten soon.
  std::function<void()> etat_auxiliaires_change;
};
void installer_suites_saisie(SuitesSaisie suites);

}  // namespace valdore
