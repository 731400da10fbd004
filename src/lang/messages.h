// User messages composed from a text key and numbered arguments, agreed in gender and number.
//
// The text of a message key holds "^1", "^2" ... where the arguments' texts go, and brackets
// bound to an argument ("[1|singular|plural]", with "masculine/feminine/neuter" forms) that
// agree with the gender and number the argument carries. Arguments are values: a symbol is
// translated through the text tables, a number carries its grammatical number, a class
// description its gender; anything else shows its display text.
//
// The user's data inside arguments (a club "PARIS (FR)", a name with brackets) is shown as
// it is: only the markup of the message's own text is cleaned.
#pragma once

#include "lang/values.h"

#include <initializer_list>
#include <string>

namespace valdore {

// The text of the key with the arguments put in and the markup cleaned. The arguments are a
// list of values, one value, or nil. A missing key gives "?key?".
std::string message(const std::string& cle, Alo* arguments = nullptr);
// The same with the arguments given one by one (the argument list made and freed here: the
// values given are freed with it).
std::string message_args(const std::string& cle, std::initializer_list<Alo*> arguments);
// As message, the key being the display text of a value; with brut set, the value's text is
// the message text itself rather than a key.
std::string message_alo(bool brut, Alo* valeur_cle, Alo* arguments = nullptr);
// As message, with the text of the value's display text looked up by texte_pourcent.
std::string message_cle_alo(Alo* valeur_cle, Alo* arguments = nullptr);
// The message of the key with two arguments: the count and the noun of the class (the class
// name as a text key, or for the class ligue the competition's own word for leagues), agreed
// in gender (feminine when the entity's genre is feminin) and number (plural above 1).
std::string message_nombre(const std::string& cle, Alo* classe, int nombre, Alo* entite);

// The substitution: the arguments' texts put after their marks and the bound brackets
// resolved; the text is not cleaned.
std::string substituer_args(const std::string& texte, Alo* arguments);
// Puts the argument text right after every "^" + number.
std::string inserer_arg(int numero, const std::string& texte_arg, const std::string& texte);
// Resolves every bracket bound to the argument ("[" + number) with the argument text.
std::string accorder_arg(int numero, const std::string& texte_arg, const std::string& texte);
// One bound bracket, "[" through its "]", agreed with the argument text.
std::string accorder(const std::string& crochet, const std::string& texte_arg);

// Gender helpers: masculin, feminin or neutre; the gender of an entity (its sexe or genre);
// the gender letter of a value or of its class ("m" when none); the markers.
bool genre_valide(const Alo* v);
Alo* genre_de(Alo* v);
char lettre_genre(Alo* v);
std::string marque_genre(Alo* v);
std::string marque_nombre(long long nombre);
std::string marque_accord(Alo* v, long long nombre);

}  // namespace valdore
