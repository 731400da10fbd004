// Team substitutes on a piste: bringing a team's substitute in from a relay bout, bringing
// the titular back, cancelling the substitution, describing it, and the substitute requested
// by a Cyrano apparatus. The substitution is recorded in the team match's remplacement list
// (element s: the bout from which team s's substitute fences, s + 2: the bout at which the
// titular comes back; in mixed teams s and s + 2 for the boys, s + 4 and s + 6 for the
// girls), so that the relay order, the piste, the score sheet and the network see it.
// Mixed-weapons teams have no substitutes: everything here does nothing there.
//
// The team index is the match's competitor 0 or 1; in a team pool whose ind_prem_eq is 1 the
// index into the team match's lists is 1 - the team index.
#pragma once

#include "referees_pistes/piste_state.h"

#include <string>

namespace valdore {

// "Remplaçant : manuellement" of the piste table (on at start): a substitute asked for by
// the apparatus is only announced on the console.
bool& remplacant_manuel();

// A substitution received from another station for the match the piste shows: the piste
// shows the match again, its screen and displays are refreshed, its state is stored into
// the match, and the journal line goes to the run log when the piste's apparatus is linked
// by IP.
void suivre_remplacement_recu(FichePiste& f, const char* journal);

struct InfoRemplacant {
  std::string suffixe;  // " (filles)" / " (garcons)" in mixed teams
  bool fille = false;
  std::string ordre;  // the relay order of the team
  int indice = 0;     // into remplacement
  int taille = 3;     // titulars
  int cote = 0;       // index into the team match's lists
};
// False for mixed weapons, or (mixed teams) a bout outside the order.
bool info_remplacant(FichePiste& f, int assaut, int equipe, InfoRemplacant& info);
// The line describing a team's substitution; etat: -1 no match, 0 no substitute, 1 not
// used, 2 in to the end, 3 in with the titular's return.
std::string decrire_remplacant(FichePiste& f, int equipe, bool filles, int& etat);
// The substitute in from the bout (-1: asked); true when recorded.
bool mettre_remplacant(FichePiste& f, int equipe, int assaut);
bool remettre_titulaire(FichePiste& f, int equipe);
bool oter_remplacant(FichePiste& f, int equipe, bool filles);
// A substitute requested by the apparatus for the team ("R" reserve text); true when recorded.
bool demande_remplacant(FichePiste& f, int equipe, const std::string& reserve);
// The piste window's substitute commands by name (MettreRemp0 ... decrireEquipe); false for
// another name.
bool commande_remplacant(FichePiste& f, const std::string& nom);

}  // namespace valdore
