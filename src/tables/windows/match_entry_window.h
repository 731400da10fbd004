// The match entry window TFsaisieMatch: the one modal window in which a single bout is typed,
// the result of a table match or of a pool bout, or only the piste and time (or referees) of
// a table match. The operator types a match code (or finds the bout by a competitor's name),
// the window loads the bout and shows the two competitors with their score fields, cards,
// referees, piste, time and video appeals; OK stores everything through the bout-result
// rules (tables/bout_results.h) and waits for the next code.
//
// Two stages: code entry (the code field white and editable, OK reads "charger") and bout
// loaded (the code field read-only on silver, OK reads "autreMatch"). Storing either happens
// whole or not at all: a refused entry, a declined confirmation or a store that fails
// part-way keeps the window on the bout with the fields as typed (the failure shown), and
// answers "not stored"; nothing else is touched then (the register of results waiting for
// an acknowledgement keeps its entry). Closing the window (close button, Escape) stores a
// loaded bout first and closes only when it is stored.
//
// Score fields: the key is read with the digit row of a French keyboard as digits and
// letters upper-cased in ASCII; the abandon, exclusion and forfeit letters open the status
// dialog for the field's competitor (forfeit only for one who has not fenced yet, else an
// abandon is proposed); the victory letter starts the field; other keys than digits and
// Backspace are dropped.
//
// One instance for the run, made on first use. The model opens it through saisir_match
// (tables/match_entry_seam.h) once start-up has called installer_fenetre_saisie_match().
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"
#include "tables/bout_results.h"
#include "ui/typed_edit_fields.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TFsaisieMatch : public Fiche {
 public:
  TFsaisieMatch();
  ~TFsaisieMatch() override;

  // ---- Panel1: the code ----
  Panneau Panel1{"Panel1"};
  Etiquette Label1{"Label1"}, Label7{"Label7"}, LabelTPlus{"LabelTPlus"},
      LabelMinutes{"LabelMinutes"};
  BoutonCommande BtnOkSaisMatch{"BtnOkSaisMatch"}, BtnChercher{"BtnChercher"},
      BtnFermerSaisieMatch{"BtnFermerSaisieMatch"}, btnaide{"btnaide"};
  CaseACocher CheckImprImmediate{"CheckImprImmediate"};
  // ---- PanelHeurePisteArbi: referees, time, piste ----
  Panneau PanelHeurePisteArbi{"PanelHeurePisteArbi"};
  Etiquette Label2{"Label2"}, LabelHeure{"LabelHeure"}, Label3{"Label3"}, LabelJour{"LabelJour"},
      LabelLegende{"LabelLegende"}, LabelLegende2{"LabelLegende2"};
  BoiteListe ListBoxArbi{"ListBoxArbi"}, ListBoxVideo{"ListBoxVideo"};
  CaseACocher CheckVideo{"CheckVideo"};
  BoutonCommande btn_ajouter_arbi{"btn_ajouter_arbi"}, btn_supprimer_arbi{"btn_supprimer_arbi"},
      BtnMoveToFirst{"BtnMoveToFirst"};
  // Team events: the referees of each relay bout of the loaded table match.
  BoutonCommande btnArbitresAssauts{"btnArbitresAssauts"};
  // ---- Panel3match: the bout ----
  Panneau Panel3match{"Panel3match"};
  Etiquette labelScore{"labelScore"}, LabelNom1{"LabelNom1"}, LabelNom2{"LabelNom2"},
      LabelRpla1{"LabelRpla1"}, LabelRpla2{"LabelRpla2"}, LabelDbClic{"LabelDbClic"};
  // The status button never takes the focus: it acts on the score field that has it.
  BoutonRapide BtnAbandonEtc{"BtnAbandonEtc"};
  BoutonCommande BtnModifier{"BtnModifier"}, BtnFinalScore{"BtnFinalScore"},
      BtnClearCartons{"BtnClearCartons"};
  // Team events: the team match entered relay by relay.
  BoutonCommande BtnDetailScore{"BtnDetailScore"};
  CaseACocher CheckBoxEnCours{"CheckBoxEnCours"};
  Panneau GroupBoxCartons{"GroupBoxCartons"}, GroupBoxCartons_P{"GroupBoxCartons_P"},
      GroupBoxCartons_Coach{"GroupBoxCartons_Coach"};
  Etiquette TitreCartons{"TitreCartons"}, TitreCartons_P{"TitreCartons_P"},
      TitreCartons_Coach{"TitreCartons_Coach"};
  Etiquette LabJaune{"LabJaune"}, LabRouge{"LabRouge"}, LabNoir{"LabNoir"},
      LabJaune_P{"LabJaune_P"}, LabRouge_P{"LabRouge_P"}, LabNoir_P{"LabNoir_P"},
      LabJaune_Coach{"LabJaune_Coach"};
  // ---- PanelAppelsVideo: the video appeals editor ----
  Panneau PanelAppelsVideo{"PanelAppelsVideo"};
  Bouton ImageEtendre{"ImageEtendre"}, ImageReduire{"ImageReduire"};
  BoutonCommande BtnAddAppeal{"BtnAddAppeal"}, BtnModifyAppeal{"BtnModifyAppeal"},
      BtnDeleteAppeal{"BtnDeleteAppeal"}, BtnClearAppeal{"BtnClearAppeal"};
  Etiquette LabelLegendeVideo{"LabelLegendeVideo"};
  // The legend of the appeal lines by columns (PanelExpliCol, chosen at opening by
  // Radio_rows) or by rows (PanelExpliRow, by Radio_columns).
  BoutonRadio Radio_columns{"Radio_columns"}, Radio_rows{"Radio_rows"};
  Panneau PanelExpliCol{"PanelExpliCol"}, PanelExpliRow{"PanelExpliRow"};
  Etiquette LabelRoundRow{"LabelRoundRow"}, LabelRefRow{"LabelRefRow"},
      LabelVideoRefRow{"LabelVideoRefRow"}, LabelDecisionRow{"LabelDecisionRow"};
  Memo MemoAppels{"MemoAppels"};

  // The fields made at each opening (freed at its end): code, scores, piste, time, minutes,
  // and the card fields of each competitor (0..6: yellow, red, black, the three
  // non-combativity cards, the coach card).
  std::unique_ptr<Tedit_alphanum> EditCode, editScore1, editScore2, EditPiste;
  std::unique_ptr<Tedit_chaine> EditHeure;
  std::unique_ptr<Tedit_entier> EditMinutes;
  std::unique_ptr<Tedit_entier> cartons[2][7];

  // saisir_match: prepares the window (kind match, matchPoule, piste or arbitre), loads the
  // code at once when there is one, and shows the window modally.
  void saisir(Alo* sorte, bool cartons_seuls, const std::string& code);

  // Code entry: loads the typed code. Bout loaded: stores it (or closes when opened for one
  // code).
  void BtnOkSaisMatchClick();
  // Stores the loaded bout; true when stored (or when no bout is loaded). Not stored: the
  // window stays on the bout with the fields as typed.
  bool valider();
  void BtnChercherClick();
  void BtnAbandonEtcClick();
  void BtnModifierClick();
  void BtnDetailScoreClick();
  // Shows the legend by rows (true) or by columns.
  void legende_par_lignes(bool lignes);
  // The substitute situation of each team of a team table match (empty otherwise).
  void afficher_remplacants();
  void btnArbitresAssautsClick();
  void BtnClearCartonsClick();
  void BtnAddAppealClick();
  void BtnModifyAppealClick();
  void BtnDeleteAppealClick();
  void BtnClearAppealClick();
  void ImageEtendreClick(bool etendre);
  // The key handler of the score fields (champ 1 or 2).
  void touche_score(int champ, char& touche);

  bool charge() const { return charge_; }
  const EtatSaisie& saisie() const { return etat_; }
  const std::vector<std::string>& appels() const { return appels_; }
  // The score field with the focus (0 none, 1, 2).
  int champ_focus() const { return champ_focus_; }

 private:
  void creer_champs();
  void liberer_champs();
  bool charger_code();
  void installer_match();
  void installer_match_poule();
  void etat_champs_score();
  void montrer_cartons(int competiteur, const Cartons& c);
  Cartons lire_champs_cartons(int competiteur) const;
  void afficher_appels();
  void remplir_arbitres(Alo* arbitres, Alo* video);
  void ajouter_arbitre();
  void supprimer_arbitre();
  void arbitre_en_premier();
  void apres_stockage();
  void hauteurs();
  void tenir(Alo* objet);
  void relacher();
  Tedit_alphanum* champ_score(int champ) const {
    return champ == 1 ? editScore1.get() : editScore2.get();
  }
  Alo* competiteur(int champ) const;
  bool est_pool() const;

  Alo* sorte_ = nullptr;
  bool cartons_seuls_ = false;
  std::string code_donne_;
  std::string cle_aide_;
  LettresSaisie lettres_;
  int champ_focus_ = 0;
  bool charge_ = false;
  EtatSaisie etat_;
  std::vector<std::string> appels_;
  std::string raccourcis_;
  Alo* tenu_ = nullptr;            // the table or pool held on an auxiliary station
  bool arbitres_changes_ = false;  // the referee lists were changed in the window
};

// The window of the run (made on first use).
TFsaisieMatch& fiche_saisie_match();

// Puts the window behind saisir_match (start-up).
void installer_fenetre_saisie_match();

}  // namespace valdore
