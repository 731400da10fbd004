// Small helpers on numbers and times: reading integers and decimals out of texts, zero
// padding, thousands, percentages, the century of a typed two-digit year, differences of
// date-times and short waits. Positions in texts are 1-based.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <string>

namespace valdore {

// ---- reading numbers out of texts ----

// Skips blanks at the position, takes an optional "-", then a run of digits, and leaves the
// position after them. The signed value; 0 when there is no digit. A run beyond 32 bits
// gives 2147483647 (or -2147483648).
int32_t entier_de_texte_pos(const std::string& texte, int& position);
// The same from a start position, without giving the position back.
int32_t entier_de_texte(const std::string& texte, int debut);
// Takes the digits and points from the position (stopping before a third point) and reads
// them as a decimal with "." as separator, leaving the position after them. 0 when nothing
// was read or the text is no number (two points). Never depends on the locale.
double lire_decimal(const std::string& texte, int& position);

// A port number of UDP or TCP: digits only, 1 to 65535 (leading zeros allowed); -1 for
// anything else, never overflowing on a long run of digits.
int lire_port(const std::string& texte);
// A dotted IPv4 address: four numbers of at most three digits, each 0 to 255.
bool adresse_ipv4_valide(const std::string& texte);

bool est_lettre(char c);   // ASCII letter
bool est_chiffre(char c);  // 0..9
// Every character a digit (true for an empty text).
bool que_des_chiffres(const std::string& texte);
// The position after a run of digits that starts at the position; 0 when the run reaches the
// end of the text.
int apres_chiffres(const std::string& texte, int position);

// ---- writing numbers ----

// Decimal text padded on the left with "0" to the width (a minus sign stays in front).
std::string entier_sur_n(int64_t n, int largeur);
std::string zeros_devant(int64_t n, int largeur);
// The last width characters of the text, or the text padded on the left with "0".
std::string cadrer_zeros(const std::string& texte, int largeur);
std::string entier_cadre_zeros(int64_t n, int largeur);
// Decimal text with a blank before every group of three digits counted from the right
// (1234567 gives "1 234 567").
std::string milliers(int64_t n);
// v = n * 100 div total: "0" when v is 0 or total is 0; "0." and the digit when v is 1..9;
// otherwise the text of v div 10.
std::string pourcentage(int64_t n, int64_t total);

int32_t min_entier(int32_t a, int32_t b);
int32_t max_entier(int32_t a, int32_t b);
double min_reel(double a, double b);
double max_reel(double a, double b);
std::string bool_en_texte(bool b);  // "1" or "0"
int bool_en_entier(bool b);         // 1 or 0

// ---- years ----

// The four-digit year of a two-digit year typed by a user or read from an imported file,
// with a sliding pivot: yy up to the current year's last two digits + 1 gives 20yy, a
// greater yy gives 19yy. Year 0 and years outside 1..99 are returned unchanged. The current
// year is the clock's (platform/clock.h).
int annee_sur_quatre_chiffres(int annee);
// The same against a given current year.
int annee_sur_quatre_chiffres(int annee, int annee_courante);

// ---- date-times ----

// a - b in seconds, tenths or milliseconds, rounded to the nearest, on the clock's
// date-times (horloge().maintenant()); 2147483647 when a is more than 1000 days after b,
// -2147483647 when b is more than 1000 days after a.
int32_t ecart_secondes(const DateHeure& a, const DateHeure& b);
int32_t ecart_dixiemes(const DateHeure& a, const DateHeure& b);
int32_t ecart_millisecondes(const DateHeure& a, const DateHeure& b);

// Waits n milliseconds of real time (also under a manual clock, whose time would never move
// during the wait). A wait above 300 ms shows the hourglass cursor through the cursor hook,
// and restores it after.
void attendre_ms(int n);
// The cursor hook of attendre_ms: called with true before a long wait and false after. The
// window layer installs it; none by default.
void fixer_curseur_attente(std::function<void(bool)> montrer_sablier);
// The one installed (empty when none).
std::function<void(bool)> curseur_attente_installe();

}  // namespace valdore
