/*
 * Asks for a whole number through the interaction port and repeats the question, after a refusal
 * naming the allowed range, until the value fits or the user cancels.
 */
#include "pools/number_input.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/values.h"

namespace valdore {

std::string texte_hors_bornes(const std::string& nom, int minimum, int maximum) {
  Alo* args = liste3(StrToChaine(trim_espaces(nom)), IntToEnt(minimum), IntToEnt(maximum));
  const std::string r = message("nombre_hors_bornes", args);
  liberer(args);
  return r;
}

bool lire_entier_entre(const std::string& invite, const std::string& nom, int& valeur, int minimum,
                       int maximum) {
  for (;;) {
    bool confirme = false;
    lire_entier(invite, valeur, confirme);
    if (!confirme) return false;
    // Both bounds are accepted: with 1 to 10, 10 passes and 11 is refused.
    if (valeur >= minimum && valeur <= maximum) return true;
    attention(texte_hors_bornes(nom, minimum, maximum));
  }
}

}  // namespace valdore
