// The open competition as the data exchange serves and receives it: on the main computer,
// the answer to one class request built from the competition (its object and formula, the
// entity tables, the cached pools, tables and rankings, the match objects), with password
// fields left out of every packet; on an auxiliary station, a received payload applied to
// its in-memory competition, its stamps recorded and its class marked as received.
#pragma once

#include "lang/values.h"
#include "network/data_client.h"
#include "network/data_service.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace valdore {

// ---- the main computer ----

// The answer to one request (the service adds the header and cuts the packets). A request
// with date 0 gets everything, the competition object included whatever its stamp.
ReponseDonnees reponse_donnees_competition(const DemandeDonnees& d);
// Appends "[ma_competition {...}] [ma_formule {...}] " with classes_vides on the competition
// object while it is written (password fields left out).
void texte_competition_a_envoyer(std::string& texte);
// The classes whose table holds no entity, in the order classes_vides lists them.
std::vector<std::string> classes_vides_competition();
// Appends the object in the re-readable form with every field but the password fields.
void texte_objet_sans_mots_de_passe(Alo* objet, std::string& texte);

// ---- the auxiliary station ----

// Parses the payload and applies it for the class; the client records the stamps and the
// classes received. Errors are logged; nothing half-applied is left to the client.
void appliquer_texte_classe(const std::string& texte, const std::string& classe,
                            ClientDonnees& client);

// What one list of received match objects changed.
struct MatchsAppliques {
  std::set<int> poules;          // pool numbers of the current round
  std::set<std::string> suites;  // table series letters
  int64_t plus_grand_tampon = 0;
  std::vector<std::string> refus;  // "##EP..##" / "##ET..##" codes with their message
};
// Applies the match objects of the list as pool bouts (PoulTab digits) or table matches.
void maj_matches_avec_data(Alo* matches, int tour_courant, MatchsAppliques& r);

// Removes, on a key-list update, the entities whose keys the main computer no longer lists;
// an entity with a provisional key (created here, waiting for the main computer's key) is
// never removed. The number removed.
int supprimer_entites_absentes(const std::string& classe, Alo* cles);

}  // namespace valdore
