// The passwords of referees, assistants and teams, with which they identify themselves to
// the web data service: the password menu of their table windows sees, changes, erases,
// generates, blocks and unblocks them and prints a hand-out sheet.
//
// A password (field pass) is a secret: the grid shows it masked, it is never written to the
// console, a trace or a log, and it is shown in clear only in a dialog that a user asked for
// (never through the console's stand-in for dialogs) or on the printed hand-out sheet.
// pass_bloque holds oui when the password is blocked, non when not.
#pragma once

#include "lang/values.h"

#include <cstdint>
#include <functional>
#include <string>

namespace valdore {

class SourceHasard;
class TFicheEntites;

// A new password: a letter, two digits, a letter, two digits; letters a to z without i, j,
// l and o, each character drawn on its own.
// The program draws them from the system's unpredictable source (entier_imprevisible), never
// from the seeded source of the draws, whose numbers follow from the clock; tests give a
// seeded source.
std::string generer_mot_de_passe(SourceHasard& hasard);
std::string generer_mot_de_passe(const std::function<int64_t(int64_t n)>& tirer);

// The menu items (the table window's password menu).
void voirunpass1Click(TFicheEntites& t);
void changerpass1Click(TFicheEntites& t);
void effacer_un_pass1Click(TFicheEntites& t);
void genererpass1Click(TFicheEntites& t);
void effacerpass1Click(TFicheEntites& t);
void imprimerpassClick(TFicheEntites& t);
void bloquer_un1Click(TFicheEntites& t);
void debloquerun1Click(TFicheEntites& t);
void bloquertous1Click(TFicheEntites& t);
void debloquertous1Click(TFicheEntites& t);
// Writes pass_bloque (oui or non) on the selected rows or on every row, after a question.
void bloquer_passwords(TFicheEntites& t, bool toutes, Alo* valeur);
// The lines of the hand-out sheet (a new list of texts).
Alo* lignes_feuille_passwords(TFicheEntites& t);

}  // namespace valdore
