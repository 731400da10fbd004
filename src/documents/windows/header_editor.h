// The header editor TFicheEditEntete: the four header lines of a model with a live preview.
// What is typed is stored in the model as it is typed (a "#" placeholder kept to its two
// characters); the style buttons step the current line's style ("A" bold, "-" and "+" the
// size, "<" and ">" the alignment); "RESET" gives the model back the competition's lines.
// The changes are made in the caller's model in place.
#pragma once

#include "lang/values.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheEditEntete : public Fiche {
 public:
  TFicheEditEntete();

  ZoneSaisie Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"};
  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"},
      Label5{"Label5"}, Label6{"Label6"};
  Panneau Panel1{"Panel1"};
  BoutonRapide SpeedBtnGras{"SpeedBtnGras"}, SpeedBtnMoins{"SpeedBtnMoins"},
      SpeedBtnPlus{"SpeedBtnPlus"}, SpeedBtnGauche{"SpeedBtnGauche"},
      SpeedBtnDroite{"SpeedBtnDroite"}, SpeedButton1{"SpeedButton1"};
  BoutonCommande BtnOk{"BtnOk"};
  BoiteDessin Image1{"Image1"};

  // Edits the header of the model, modal.
  void editer_entete(Alo* modele);
  // Fills the fields from the model (at opening and after RESET).
  void remplir();
  // The line of the field that last had the focus ("1" to "4").
  int ligne_courante() const { return ligne_; }

 private:
  ZoneSaisie& champ(int n);
  void saisie(int n);
  void changer_style(std::string (*pas)(const std::string&, int), int sens);
  void maj_boutons();
  Alo* modele_ = nullptr;
  int ligne_ = 1;
  bool initialise_ = false;
};

// The editor of the run (made on first use).
TFicheEditEntete& editeur_entete();

}  // namespace valdore
