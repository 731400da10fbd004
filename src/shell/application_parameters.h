// Two small windows of the main program: the application parameters (where the data
// dictionary comes from, the general speed of the main timer) and the pick-one-line dialog,
// which shows lines in a fixed-pitch font and gives back the one chosen.
//
// The parameters window changes nothing by itself: the radio buttons it sets as it opens
// do not reach the timer or the options; only the user's clicks do. Closing it writes the
// options file.
#pragma once

#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <string>

namespace valdore {

class MinuteriePrincipale;

class TFicheParamApp : public Fiche {
 public:
  TFicheParamApp();
  Panneau Panel3{"Panel3"};
  Etiquette Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
  GroupeRadio RadioVitesse{"RadioVitesse"};  // RadioButton1 .. RadioButton5
  Panneau Panel2{"Panel2"};
  Etiquette Label2{"Label2"};
  GroupeRadio RadioSource{"RadioSource"};  // RadioFromAppli, RadioFromAFile
  BoutonCommande BtnFermer{"BtnFermer"};

  // The radio buttons from the options and the timer, the guard off meanwhile.
  void FormActivate();
  // The options file written.
  void FormClose();
  void RadioVitesseClick();
  void RadioSourceClick();
  // Shown modally (the main window's "Application parameters").
  void montrer_parametres();

 private:
  // The main window's timer (nullptr when there is no main window).
  MinuteriePrincipale* minuterie() const;
  bool garde_ = false;
};

class TFicheChoixListBox : public Fiche {
 public:
  TFicheChoixListBox();
  Panneau PanelHaut{"PanelHaut"};
  Etiquette LabelTitre{"LabelTitre"};
  BoiteListe ListBoxChoix{"ListBoxChoix"};
  Panneau Panel1{"Panel1"};
  BoutonCommande btnOk{"btnOk"}, BtnCancel{"BtnCancel"};
  void btnOkClick();
  void BtnCancelClick();
  int choisi = -1;
};
TFicheChoixListBox& fiche_choix_liste();

// A line as the dialog shows it: trimmed; with ">>", the part before it trimmed and cut or
// padded to 30 characters, two blanks, the part after it trimmed.
std::string ligne_choix(const std::string& ligne);
// The 1-based number of the line chosen among the lines (separated by CR), 0 when cancelled
// or when the list is empty.
int choisir_dans_liste(const std::string& titre, const std::string& lignes);

}  // namespace valdore
