// The piste-and-time window (TFichePistesHeures): one line per pool of a round or match of a
// table with its start time and piste, the filling method and its parameters, the error
// panel, and the navigation between the tables of a series and between series. It edits a
// PistesHeures state (referees_pistes/timetable.h) and writes it on OK.
//
// Viewing state: only Modify and Close (and the navigation) act; editing state: the method
// and its parameters, Apply, Clear, OK and Cancel. OK and Cancel bring the same table back,
// the arrows a neighbour, Close ends.
#pragma once

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/memo.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"
#include "referees_pistes/timetable.h"

#include <vector>

namespace valdore {

class TFichePistesHeures : public Fiche {
 public:
  TFichePistesHeures();

  ListeDeroulante ComboMethode{"ComboMethode"};
  ZoneSaisie EditPistes{"EditPistes"}, EditHeure1{"EditHeure1"}, EditIntervalle{"EditIntervalle"},
      EditNombre{"EditNombre"}, EditHeures{"EditHeures"};
  Etiquette LabelPistes{"LabelPistes"}, LabelHeure1{"LabelHeure1"},
      LabelIntervalle{"LabelIntervalle"}, LabelHeure{"LabelHeure"}, LabelHeures{"LabelHeures"},
      NomTab1{"NomTab1"}, LabelHeuresMinMax{"LabelHeuresMinMax"},
      LabelErreurHeure{"LabelErreurHeure"};
  GroupeRadio RadioGroupCycle{"RadioGroupCycle"}, RadioGroupJour{"RadioGroupJour"};
  CaseACocher CheckSauter{"CheckSauter"}, CheckMaxPistes{"CheckMaxPistes"};
  BoiteListe ListBoxHP{"ListBoxHP"};
  // The manual method's grid: number, time and piste of each place.
  GrilleTexte StringGridHP{"StringGridHP"};
  Memo MemoEreur{"MemoEreur"};
  BoutonCommande BtnAppliquer{"BtnAppliquer"}, BtnClear{"BtnClear"},
      BtnPistesHeuresOK{"BtnPistesHeuresOK"}, BtnAnnuler{"BtnAnnuler"}, BtnFermer{"BtnFermer"},
      BtnModifier{"BtnModifier"};
  // The colour patterns of the final pistes ("Blue 5 5 Blue" method).
  ZoneSaisie EditBlue{"EditBlue"}, EditYellow{"EditYellow"}, EditGreen{"EditGreen"},
      EditRed{"EditRed"}, EditP5{"EditP5"}, EditP6{"EditP6"}, EditP7{"EditP7"}, EditP8{"EditP8"};
  Bouton SpeedBtnAppliquerB55B{"SpeedBtnAppliquerB55B"},
      SpeedBtnAppliquerB55BB55B{"SpeedBtnAppliquerB55BB55B"}, BtnSimuler{"BtnSimuler"};
  Bouton BtnTabPred{"BtnTabPred"}, BtnTabSuiv{"BtnTabSuiv"}, BtnSuitePred{"BtnSuitePred"},
      BtnSuiteSuiv{"BtnSuiteSuiv"}, BtnToutes{"BtnToutes"};

  // Shows the window modally on the state; the next table to show (nil: end).
  Alo* ouvrir(PistesHeures& ph);
  PistesHeures* ph = nullptr;

  void BtnModifierClick();
  void BtnAppliquerClick();
  void BtnClearClick();
  void BtnPistesHeuresOKClick();
  void BtnAnnulerClick();
  void BtnFermerClick();
  void naviguer(int sens, bool suite);
  void ComboMethodeChange();
  // The grid from the lines; a typed row taken into its line, the errors shown.
  void remplirStringGridHP();
  void StringGridHPEdition(int ligne);
  void BtnSimulerClick();
  // Appends the colour pattern (double or not) with the names of the colour edits.
  void ajouter_motif(bool double_motif);

 private:
  void lire_parametres();
  void montrer_parametres();
  void montrer_lignes();
  void etat_edition(bool edition);
  Alo* suivant_ = nullptr;
  bool edition_ = false;
  std::vector<ZoneSaisie*> couleurs_;
};

TFichePistesHeures& fiche_pistes_heures();
void installer_fenetre_temps_pistes();

}  // namespace valdore
