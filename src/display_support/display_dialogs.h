// The dialog boxes of the display programs: a window that grows with its lines of text,
// with a title, and ok, yes/no, cancel buttons or a list of choices; and the one-line input
// box. Each waits for the answer. (In a namespace of their own: the main program has
// dialogs of the same names.)
#pragma once

#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore::affichage {

class TFicheDialogue : public Fiche {
 public:
  TFicheDialogue();
  GroupeRadio RadioGroup1{"RadioGroup1"};
  Bouton BtnCancel{"BtnCancel"}, btnOUI{"btnOUI"}, btnNON{"btnNON"}, btnOk{"btnOk"};
  std::vector<std::unique_ptr<Etiquette>> etiquettes;
  int haut_courant = 0;
  int hauteur_ligne = 0;
};

class TFicheDial_b : public Fiche {
 public:
  TFicheDial_b();
  Etiquette Label1{"Label1"};
  ZoneSaisie Edit1{"Edit1"};
  Bouton ButtonOk{"ButtonOk"}, BtnCancel{"BtnCancel"};
};

std::unique_ptr<TFicheDialogue> creer_dialogue(Couleur couleur, const std::string& titre);
void ajouter_lignes(TFicheDialogue& d, const std::string& texte);
// "ok", "oui-non", "esc" words in the list decide the buttons; the modal result.
int montrer_dialogue_2(TFicheDialogue& d, const std::string& boutons);
// The text up to the first carriage return, removed from the text (the whole text when none).
std::string premiere_ligne(std::string& texte);

void information_2(const std::string& message);
void attention_dialogue_2(const std::string& message);
bool question_2(const std::string& message, bool oui_par_defaut);
// index from 1, 0 for none; ok tells whether ok ended the dialog.
void choix_2(const std::string& message, const std::string& choix, int& index, bool& ok);
// The edited text comes back in either case.
void saisir_texte(const std::string& invite, std::string& texte, bool& ok);

}  // namespace valdore::affichage
