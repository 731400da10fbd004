// The match flow of a piste: installing a pool bout or a table match on the piste, finding
// the next one planned on it, taking another or the previous one, the four ways to stop a
// bout, stepping the period or relay round, and the piste's modes. The questions go through
// the interaction port; refusals go to the piste console.
//
// Going back to a finished bout clears its stored winner: the piste always asks first, and
// refuses when the winner's next bout in the tables has already started (its result would be
// carried away from under it).
#pragma once

#include "referees_pistes/piste_state.h"

#include <string>

namespace valdore {

// Installs a bout: a table match (tableau not nil, numero its number) or a pool bout (pool
// number, places i and j from 1, the next pair's places, the case letter, "?" keeps it);
// true when installed. Without a bout to install the piste ends its match and is free.
bool installer_match(FichePiste& f, bool confirmer, Alo* tableau, int suiv2, int suiv1, int j,
                     int i, char lettre, int numero_poule, int numero);
// Stores the running bout, then starts the next one.
void lancer_match(FichePiste& f, bool demander);
void lancer_match_suivant_poule(FichePiste& f);
void lancer_match_suivant(FichePiste& f, bool demander);
// Ends the piste's match; a bout with a winner becomes the previous match.
void terminer_match_piste(FichePiste& f, bool envoyer);
// Installs the previous match again; true whenever one was known.
bool match_precedent(FichePiste& f, bool confirmer);
// The piste planned for the bout: the object's piste_no, or for a pool with several orders
// of bouts the field of the order that holds the bout i-j (places from 1).
std::string piste_prevue_match(Alo* objet, int i, int j);
bool verifier_piste_match(FichePiste& f, Alo* objet, int i, int j);
void remettre_match_a_zero(FichePiste& f);

// Rounds (periods, or relay bouts in team events).
void RoundSuivant(FichePiste& f);
void round_precedent(FichePiste& f);
// Goes to the round shown by the round label (the apparatus's); the target is held within
// 1 .. the format's bound.
void aller_au_round(FichePiste& f, bool rafraichir);
void adopter_score_appareil(FichePiste& f);

void fixer_mode_match_suivant(FichePiste& f, const std::string& mode);

// The IP-configuration question: when forced or while broadcasting is on (the main window's
// menu), the announcement of the pistes (piste.h) is kept and, when it is not empty,
// "|VLD1|ASKIPCONFIG|" own port "|" goes to the own port, then to every port from 50100 to
// 50110 but the own one. Without a UDP port, a forced question tells the user.
void diffuser_askipconfig(bool force);
bool& diffusion_askipconfig();
// The last announcement built.
const std::string& derniere_annonce_pistes();
std::string& duree_match_defaut();

// The window's commands by their component names (menu items and buttons): MatchSuivant1,
// BtnMatchSuiv, BtnFinMatch, Matchprcdent1, ArretlaisseEncours1, ArretEnTerminant1,
// ArretEnAnnulant1, Arretmatchparabandon1, RoundSuivant1, RoundPrecedent1, BtnManuAuto,
// Matchsuivantmanuel1, Matchsuivantautomatique1, Matchsuivantautosansnext1,
// passercartonsmanuel1, passercartonsauto1, InverserLestireurs1, AutreMatchMemePouTab1,
// PasserAutreMatchAutrePouTab, dureematch1. False for a name it does not know.
bool commande_fenetre_piste(FichePiste& f, const std::string& nom);

}  // namespace valdore
