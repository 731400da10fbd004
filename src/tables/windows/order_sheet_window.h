// The order sheet of team matches (TRencontre, "Feuille de rencontre"): the window in which
// the operator names a team match by its code (or finds it by one of its teams) and types
// the relay rank of every present fencer of both teams. It has two states:
//
// - unlocked, waiting for a code: the code field is white and editable, the search button
//   shows, the team panels are hidden and the main button reads "charger";
// - locked, a match loaded: the code field is read-only on silver, the search button is
//   hidden, each team shows its present fencers (boys on the left and girls on the right
//   panel in a mixed event) with a rank field each, and the main button reads "ok".
//
// Loading a match of a mixed event asks or fetches who starts (the table's choice, or the
// round's for team pools). The checks of the ranks and the storing of the line-ups and relay
// strings are the model's (tables/team_matches.h); the window only fills the rows and reads
// them back. Closing the window without validating stores nothing.
//
// One instance for the run, made on first use; the rank rows are made at the first opening.
// The model opens it through saisir_ordre_rencontre once start-up has called
// installer_fenetre_ordre_rencontre().
#pragma once

#include "lang/values.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "tables/team_matches.h"
#include "ui/typed_edit_fields.h"

#include <memory>
#include <string>

namespace valdore {

class TRencontre : public Fiche {
 public:
  TRencontre();
  ~TRencontre() override;

  Panneau Panel1{"Panel1"}, Panel4{"Panel4"};
  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"};
  BoutonCommande BtnOk{"BtnOk"}, BtnChercher{"BtnChercher"}, BtnAide{"BtnAide"};
  Panneau PanelEquipe1Gauche{"PanelEquipe1Gauche"}, PanelEquipe1Droite{"PanelEquipe1Droite"};
  Panneau PanelEquipe2Gauche{"PanelEquipe2Gauche"}, PanelEquipe2Droite{"PanelEquipe2Droite"};
  Etiquette LabelEquipe1Gauche{"LabelEquipe1Gauche"}, LabelEquipe1Droite{"LabelEquipe1Droite"};
  Etiquette LabelEquipe2Gauche{"LabelEquipe2Gauche"}, LabelEquipe2Droite{"LabelEquipe2Droite"};
  // The code field, right of Label1.
  std::unique_ptr<Tedit_alphanum> EditCode;

  // One rank row of a team (team 0 the first team, rows 0..7): the fencer's name and its
  // rank field; rows 0..3 on the team's left panel, 4..7 on its right one.
  struct LigneRang {
    std::unique_ptr<Etiquette> nom;
    std::unique_ptr<Tedit_alphanum> rang;
    Alo* tireur = nullptr;
    Tedit_alphanum* suivant = nullptr;  // the field Enter moves on to (nullptr: none)
  };
  LigneRang lignes[2][8];
  bool lignes_creees() const { return lignes_creees_; }

  // saisir_ordre_rencontre: prepares the sheet for team pools (matchPoule) or tables
  // (match), loads the code at once when there is one, and shows the window modally.
  void saisir(Alo* sorte, const std::string& code);

  // Unlocked: loads the typed code. Locked: checks and stores the typed ranks.
  void BtnOkClick();
  // Finds the match by one of its teams and loads it.
  void BtnChercherClick();
  void BtnAideClick();
  // Fills the window from the loaded match; false when a team has no fencer to show.
  bool installeTout(bool equipes_trouvees);
  // Lays the team panels out below Panel4 (also on every resize).
  void FormResize();

  bool verrouillee() const { return verrouillee_; }
  // What the sheet holds: the kind it was opened for, the code given at the opening, the
  // loaded match, and who starts in a mixed event (feminin or masculin).
  Alo* sorte = nullptr;
  std::string code_texte;
  FeuilleRencontre feuille;
  Alo* qui_commence = nullptr;

 private:
  void creer_lignes();
  void placer_code();
  void fixer_verrou(bool verrou);
  void charger();
  void valider();
  void tenir(Alo* objet);
  void relacher(const std::string& trace);
  Panneau* panneau_equipe(int equipe, bool droite);

  bool verrouillee_ = false;
  bool lignes_creees_ = false;
  Alo* tenu_ = nullptr;  // the pool or table held on an auxiliary station
};

// The sheet of the run (made on first use).
TRencontre& fiche_rencontre();

// Puts the sheet behind saisir_ordre_rencontre (start-up).
void installer_fenetre_ordre_rencontre();

}  // namespace valdore
