// The composition check of a team: its members are the present fencers of the fencer table
// whose `equipe` is the team. They are counted (men, women, wheelchair categories A and B of
// each sex, right-handed or unknown laterality) and tested against the kind of team event:
//
// - an ordinary team event: 3 or 4 members (three fencers and a reserve);
// - a mixed team event: 2 or 3 men and 2 or 3 women;
// - a mixed-weapons (wheelchair) team event: exactly 2 men and 2 women, one man and one
//   woman in category A, one man and one woman in category B.
//
// It also chooses the four fencers of a mixed-weapons team for one match.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// The counts of one check.
struct ComptesEquipe {
  int membres = 0;
  int hommes = 0, femmes = 0;
  int hommes_a = 0, hommes_b = 0, femmes_a = 0, femmes_b = 0;
  int droitiers = 0;  // laterality droite or inconnu
};

// What kind of team event the test follows.
enum class SorteEquipes { ordinaire, mixte, armes_mixtes };
// The kind of the open competition.
SorteEquipes sorte_equipes_courante();

// Whether counts make a valid team of that kind.
bool composition_valide(const ComptesEquipe& c, SorteEquipes sorte);
// The message of an invalid team (empty for a valid one).
std::string message_equipe_invalide(Alo* equipe, const ComptesEquipe& c, SorteEquipes sorte);

// Counts the members of the team; with collecter, answers them sorted along the fencer
// class's ordre_alpha (men first in a mixed or mixed-weapons event), else nil. An invalid
// team: rapport 1 writes the message to the console, 2 and more show it as a warning; with
// arreter_si_erreur the list is freed and nil answered.
Alo* controle_equipe(Alo* equipe, bool collecter, bool arreter_si_erreur, ComptesEquipe& comptes,
                     int rapport);
// controle_equipe giving back the four counts.
Alo* verifier_equipe(Alo* equipe, bool collecter, bool arreter_si_erreur, int& droitiers,
                     int& femmes, int& hommes, Alo*& membres, int rapport);
// The four fencers of a mixed-weapons team for a match: sex X category K, X other category,
// other sex K, other sex other category (nil in a missing place); nil for an invalid team.
Alo* equipe_valide_pour_match(Alo* equipe, Alo* sexe, const std::string& categorie);
// The first fencer of the list of that sex whose handicat in capitals is the category in
// capitals, or nil.
Alo* tireur_de_sexe_et_categorie(Alo* liste, Alo* sexe, const std::string& categorie);

}  // namespace valdore
