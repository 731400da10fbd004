// Results received on the main computer from the auxiliary stations: one element of a
// received document (a Match element: a bout result, possibly one relay bout of a team
// match; or a Rencontre element: the line-ups, relay order, scores and substitutions of a
// team match) applied to a table match, and a Match element of a pool bout applied to its
// pool.
//
// An element is an object whose keys are the attribute names in lower case (poultab,
// numero, numassaut, tireur1, score1, statut1, statutmatch, chrono, cartons1, lampes1,
// arbitres, ip, port ...) and whose values are the attribute texts.
//
// Every field of an element is checked before anything is written: the table or pool, the
// match number, the competitors' keys, the relay bout number against the relay strings, the
// substitute's key, the seven card slots, the lamp pairs, the scores, the statuses and the
// referee key lists. The result itself is checked alike for table matches and pool bouts: no
// score below 0; a winner (status v or w, or StatutMatch 1 or 2) with fewer touches than the
// loser, or both sides winners, or StatutMatch naming the side that the statuses make the
// loser, is refused unless a side withdrew; a card slot or a referee list is a whole list in
// parentheses of integers from 0 ("(1 0 0 0 0 0 0)", "(12 40 )"), nothing else, at most seven
// cards. A refused element changes nothing and is reported (console and run log
// "ERROR : " with the reason and the sender); an accepted one is applied as one unit (a
// fault while applying puts the match back as it was). A chrono that cannot be read counts
// as empty. The sender (the IP and Port attributes) is declared by the sending station
// itself: it is logged with every element, applied or refused; refusing senders that are
// not registered auxiliaries belongs to the station network.
//
// Main thread only. A guard refuses re-entry while an element is being applied (a dialog
// shown meanwhile must not apply another).
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// The refusals that the result itself causes, the same for a table match and a pool bout;
// each refusal text starts as given here.
enum class RefusRecu {
  aucun,
  autre,                       // the table, the pool, the match, the keys, the statuses ...
  score_negatif,               // "bad Score1 : -3"
  vainqueur_moins_de_touches,  // "le vainqueur a le score le plus faible : " Nom1 Nom2
  deux_vainqueurs,             // "combinaison statut1 statut2 incorrecte : " v v
  cartons_malformes,           // "bad Cartons1 : " the text received
  arbitres_malformes,          // "bad Arbitres : " (ArbitresVideo, ArbitresAssauts) the text
};

struct ResultatRecu {
  bool applique = false;
  Alo* tableau = nullptr;  // the table the element was applied to
  int compte = 0;          // 1 when the element carries a decided bout
  std::string erreur;      // the reason of a refusal
  RefusRecu refus = RefusRecu::aucun;
};

// Applies a Match element (ma) or a Rencontre element (re) to a table match; exactly one of
// the two is given. Refuses re-entry; errors become "not applied".
ResultatRecu XML_to_tableau_(Alo* ma, Alo* re);
// Applies a Match element of a pool bout (PoulTab the pool number, Place1 and Place2 the
// places from 1) to the pool of the current round. A blocked or verified pool (bloque not
// 0) refuses it; the pool keeps its result.
ResultatRecu XML_to_poule_(Alo* ma);
// Applies a Rencontre element of a team pool (Numero the pool match code) to the team match
// of its two places in the pool of round no_phase: refused outside the pools phase, for
// another round, a pool or place out of range, a locked pool, or line-ups, order or scores
// of a bad structure (nothing written then); the finished count is 1.
ResultatRecu XML_to_poule_rencontre_(Alo* re, int no_phase);

// When the match's property already holds entities whose keys are the received keys (same
// number, same order): false, nothing changes. Otherwise the referees of those keys are
// stored in the property; true.
bool meme_cles(Alo* match, Alo* propriete, Alo* cles);

// Records the substitution that a relay bout received with key k for side s shows: when
// the key is the substitute's (index 3 of the line-up, 4 in mixed events) and the side has
// no substitution yet, the bout becomes the side's substitution start. True when recorded.
// Raises (cle_ni_tir_ni_remp) for a key that is neither the expected fencer, nor the team,
// nor its substitute. In official-rules mode it also raises (remplacement_hors_regles) for
// a substitute fencing again after the titular came back, or in the place of a second
// titular (the rules allow one substitution per match).
bool noter_remplacement_recu(Alo* match, int numero_assaut, int cote, const std::string& cle);

// What follows an applied element outside the tables engine: the row of the window of
// received results (the station network's), do-nothing until installed.
struct SuitesReception {
  // Table display name, match number, relay bout number, score 2, score 1, statutMatch,
  // fencer 2, fencer 1.
  std::function<void(const std::string& phase, int numero, int assaut, Alo* score2, Alo* score1,
                     const std::string& statut, Alo* tireur2, Alo* tireur1)>
      ajouter_match_recu;
  // The live record of the applied bout (the publishing's): an object with piste, tableau,
  // numero, assaut, unAgauche, priorite, lampes1, lampes2, cartons1, cartons2, chrono,
  // resultat1, resultat2, vainqueur, statut1, statut2, tireur1, tireur2.
  std::function<void(Alo* enregistrement)> envoyer_match_live;
};
void installer_suites_reception(SuitesReception suites);

}  // namespace valdore
