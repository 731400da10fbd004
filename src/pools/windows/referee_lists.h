// The referee list boxes shared by the pool entry grid and the match entry window: each item
// is a marker, ": " and the referee's name and nation, with the referee as its object. The
// markers: "V" for every video referee; "R" for every referee of a pool; for a single bout
// "R" for the first referee and "A" (assistant) for the others.
//
// Adding and removing a referee by hand is refused in the official-rules mode (the text of
// "interdit_FIE" is shown) and is written to the action history.
#pragma once

#include "lang/values.h"
#include "platform/list_box.h"

#include <string>

namespace valdore {

enum class MarquesArbitres { poule, bout, video };

// Fills the list with the referees (a list of entities), then marks it.
void remplir_liste_arbitres(BoiteListe& liste, Alo* arbitres, MarquesArbitres marques);
void marquer_liste_arbitres(BoiteListe& liste, MarquesArbitres marques);
// Asks a referee among all those of the competition and appends him (lieu: "poule 3",
// "match C1" for the history); the referee, or nil when none was chosen or it is refused.
Alo* ajouter_arbitre_liste(BoiteListe& liste, MarquesArbitres marques, const std::string& lieu);
// The same with a referee newly typed in the referees' entry form.
Alo* saisir_arbitre_liste(BoiteListe& liste, MarquesArbitres marques, const std::string& lieu);
// Removes the selected referee; false when nothing was removed.
bool supprimer_arbitre_liste(BoiteListe& liste, MarquesArbitres marques, const std::string& lieu);
// The objects of the items in order, as a new list (nil for none).
Alo* liste_objets_listbox(const BoiteListe& liste);

}  // namespace valdore
