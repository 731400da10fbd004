// The official-rules mode of a competition and its directing team: the mode switch, the
// directing team's authorisation of an action that departs from the normal course, the
// directing team's list and document, and the viewer of the action history.
//
// The authorisation asks the motivation in the text-list window: its OK button stays
// disabled until a motivation is typed, so that no authorisation passes without one; every
// answer, given or refused, is written to the action history. A given authorisation prints
// the form to be signed (a document of the document window).
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheAppli;

// The prompt of the authorisation: the caption, each line's display text on its own line,
// two line breaks, "MOTIVATION (" + texte("pourquoi") + ")".
std::string invite_autorisation(const std::string& legende, Alo* lignes);
// The history entry: H, then "  car : " and each non-empty typed line on lines of their own.
std::string entree_historique_autorisation(const std::string& historique, const std::string& motif);
// The printed form's lines: the lines, an empty line, MOTIVATION, an empty line, each typed
// line, an empty line and the signature line.
std::vector<std::string> lignes_formulaire_autorisation(Alo* lignes, const std::string& motif);
// The authorisation: true when given (a motivation was typed and confirmed).
bool autorisation_action_DT(const std::string& historique, const std::string& legende, Alo* lignes);
// Entering the mode writes the history; leaving it needs the authorisation. The pools and
// tables windows are closed and the captions set again.
void basculer_mode_FIE();
// True outside the mode; in the mode the information "interdit_FIE" and false.
bool hors_mode_FIE();
// The directing team's list (the competition's `dt`) edited in the text-list window.
void DT1Click();
// The directing team's document (form code FE_FIE_0003 in the mode).
void DocuDT1Click();
// The action history shown in the help window, with the damage lines when it cannot be
// read whole.
void Historique1Click();

// The commands in the main window's menus.
void installer_commandes_mode_FIE(TFicheAppli& fenetre);

}  // namespace valdore
