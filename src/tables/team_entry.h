// The detailed entry of a team match: bout by bout, the running score of both teams, the
// referee of each relay bout and the substitutions (from which bout a team's substitute
// replaces a titular, and from which bout the titular comes back). This file holds what the
// entry window shows and edits (SaisieRencontre), the checks of the substitution dialogs and
// the storing on closing; the window itself (tables/windows/team_entry_window.h) lays it out.
//
// Keys written on the team match (table match object or team-pool grid element): scores
// (pair of lists, element k the side's running score after bout k + 1, nil when not typed),
// remplacement (up to 8 bout numbers: index s the substitute's start for side s, s + 2 the
// titular's return; s + 4 and s + 6 the same for the girls' substitute of a mixed team) and
// arbitres_assauts (the referee of each bout, nil when none has one).
//
// Substitutions and the rules of fencing: one substitution per match, made at the end of a
// relay; the replaced fencer may come back once, only in place of the substitute; a medical
// replacement is allowed at any time. Bout numbers make every substitution fall at the end
// of a relay, and a return ends the substitute's part for good. In official-rules mode the
// dialogs also refuse a second substitution in one match (the girls' substitute of a mixed
// team after the boys', or the reverse) and a new start once the titular has come back.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// The relay string with the substitutes' markers: R (mixed: M for the boys' substitute)
// from element s of the list, then in a mixed event F (girls) from element s + 4. A marker
// from bout b replaces every bout of the fencer of bout b until the titular's return bout
// (exclusive) or to the end. "0" in a mixed-weapon event.
std::string ordre_relais_avec_remplacements(const std::string& relais, Alo* remplacement, int cote);
// The line-up index of a marked relay character with k titulars (3, or 4): a digit d from 1
// to 2k gives (d - 1) mod k, R (k 3) or M (k 4) k, F (k 4) 5; -1 for anything else.
int membre_de_relais(char c, int k);

// What the detailed entry window works on; every change stays in these copies until the
// window closes (memoriser_rencontre).
class SaisieRencontre {
 public:
  SaisieRencontre() = default;
  SaisieRencontre(const SaisieRencontre&) = delete;
  SaisieRencontre& operator=(const SaisieRencontre&) = delete;
  ~SaisieRencontre();

  std::string code, entete;
  bool arbitres_seuls = false;  // opened by the referees-per-bout button
  bool mixte = false, armes_mixtes = false;
  bool inverse = false;         // the two team columns are shown swapped
  bool scores_changes = false;  // result: the scores were stored
  Alo* nom_tableau = nullptr;   // nil for a team pool
  Alo* match = nullptr;
  Alo* sorte = nullptr;  // match or matchPoule
  int numero_poule = 0, numero = 0;
  int cote_droit = 0, cote_gauche = 1;
  int n = 9;  // bouts
  // Per side index (0, 1): the typed running scores of the n bouts, the line-up, the team.
  std::vector<std::string> scores[2];
  Alo* equipes[2] = {nullptr, nullptr};
  // The referees offered in each bout's list (the match's arbitre) and the one chosen per
  // bout (-1: none).
  std::vector<Alo*> arbitres;
  std::vector<int> arbitre_choisi;

  // The working substitution list (held).
  Alo* remplacement() const { return remplacement_; }
  void fixer_remplacement(Alo* liste);
  // The bout values of a side: start / return, boys (or only) / girls; 0 when none.
  int debut(int cote, bool filles) const;
  int retour(int cote, bool filles) const;
  // The relay string of a side, raw and with the substitutes' markers.
  std::string relais(int cote) const;
  std::string relais_marque(int cote) const;
  // Row r (from 0) of a side: "r + 1) " and the name of the fencer of that bout.
  std::string nom_ligne(int cote, int r) const;

  Alo* scores_initiaux = nullptr;
  Alo* remplacement_initial = nullptr;
  Alo* arbitres_initiaux = nullptr;

 private:
  Alo* remplacement_ = nullptr;
};

// Fills the entry from the match (steps of the opening and the filling); false, after the
// warning, when the window must not open: incomplete line-ups ("Feuille_rencontre_non_faite")
// or a first relay string of the wrong length ("erreur" "ordre_matches").
bool preparer_saisie_rencontre(SaisieRencontre& s, const std::string& code,
                               const std::string& entete, bool arbitres_seuls, int numero,
                               Alo* match, int numero_poule, Alo* nom_tableau, Alo* sorte);

// The substitution dialogs of a side (the side index, boys or girls): the bout typed in the
// integer dialog, checked; true when the working list changed.
bool demander_remplacement(SaisieRencontre& s, int cote, bool filles);
bool demander_retour_titulaire(SaisieRencontre& s, int cote, bool filles);

// Stores what the window holds (run whenever it closes): the scores when they changed (the
// scores-changed flag), the substitutions and the per-bout referees when they changed; a
// table match on the main computer is marked modified and its general match object
// refreshed; an auxiliary station sends the team match.
void memoriser_rencontre(SaisieRencontre& s);

// Opens the detailed entry of a team match modally; the scores-changed flag. Nothing (false)
// until the window is installed, or when the match is not ready.
bool saisir_rencontre(const std::string& code, const std::string& entete, bool arbitres_seuls,
                      int numero, Alo* match, int numero_poule, Alo* nom_tableau, Alo* sorte);
// The window's showing of a prepared entry (modal; it stores on closing).
using MontrerSaisieRencontre = std::function<void(SaisieRencontre& s)>;
void installer_saisie_rencontre(MontrerSaisieRencontre montrer);

}  // namespace valdore
