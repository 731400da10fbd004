// The two-field input dialog (TFIcheSais2): a small modal dialog that asks for one or two
// texts, either of which may be typed hidden ("*" for each character). Callers test the
// confirmation: the values always come back as the fields stood when the dialog closed.
#pragma once

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <string>

namespace valdore {

class TFicheSais2 : public Fiche {
 public:
  TFicheSais2();

  Etiquette Label1{"Label1"}, Label2{"Label2"};
  ZoneSaisie Edit1{"Edit1"}, Edit2{"Edit2"};
  BoutonCommande BtnOK{"BtnOK"}, BtnAnnuler{"BtnAnnuler"};

  // The first character of `masques` hides the first field when it is "*", the second the
  // second field; the second field shows only when label 2 is not empty. True when closed
  // by OK (Enter included); the values take the fields' texts in every case.
  bool saisir_deux_valeurs(const std::string& masques, const std::string& libelle1,
                           std::string& valeur1, const std::string& libelle2, std::string& valeur2);
  bool saisir_une_valeur(const std::string& masques, const std::string& libelle,
                         std::string& valeur);

 private:
  bool confirme_ = false;
};

// The run's dialog.
TFicheSais2& fiche_sais2();

}  // namespace valdore
