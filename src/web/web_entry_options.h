// The web-entry options of the web data service and the small settings of the publication
// window, as the window's menus set them: who may type results on the web (referees,
// assistants, both), the referees' initial web password, what may be typed (scores, team
// orders, substitutes), whether a team's captain types its order, whether the results typed
// on the web are fetched at all; the durations and the HTTP read time-out.
//
// The options live in the open competition ("qui_saisit_brivo", "pass_arbitre",
// "quelle_saisie_brivo", "capitaine_saisit_brivo", "httpbrivoreception"); every change marks
// the competition changed. The user is asked only through the interaction port.
//
// Security: the referees' password is never shown: a menu caption names it by a placeholder.
#pragma once

#include <string>

namespace valdore {

// The caption of the referees' password item: the capitalised text of "passwd_initial", then
// " : " and a placeholder when a password is set (never the password).
std::string legende_passe_arbitres();
// The captions of the who-sends, which-data and captain items.
std::string legende_qui_envoie();
std::string legende_quelles_donnees();
std::string legende_capitaine();
// Whether results typed on the web are fetched ("httpbrivoreception" is the true symbol).
bool reception_brivo();
// Whether that list option of the competition holds the symbol.
bool option_liste_contient(const char* cle, const char* symbole);

// The who-sends choice; true when somebody sends after it (cancelled: as before).
bool choisir_qui_envoie();
// The referees' password dialog; when a password is typed and nobody sends yet, the who-sends
// choice follows.
void choisir_passe_arbitres();
// The three which-data questions; the list stored (empty when all are answered no).
void choisir_quelles_donnees();
// The captain question.
void choisir_capitaine();
// Switches the reception of the results typed on the web on or off; on, the options it needs
// are asked, and it is switched off again when they leave nobody sending or nothing to type.
void regler_reception_brivo(bool on);

// Asks an integer "caption (min s - max s)" from the setting's value; confirmed, the setting
// takes the value raised to the minimum and lowered to the maximum. True when confirmed.
bool regler_duree(const std::string& legende, int minimum, int maximum, int& reglage);
// The same for the HTTP read time-out (whole seconds; kept in milliseconds).
bool regler_temps_max(int minimum, int maximum);

}  // namespace valdore
