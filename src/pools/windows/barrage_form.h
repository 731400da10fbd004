// The barrage dialog (TFicheBarrage) of a cut (pools/barrage.h): its left list holds the
// tied entities that keep a place and its right list those that lose it.
//
// The dialog is a form of the platform layer shown modally through the dialogs service, so
// that tests act on it as the user would; every other question goes through the interaction
// port.
#pragma once

#include "lang/values.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/simple_controls.h"
#include "pools/barrage.h"

#include <string>

namespace valdore {

class TFicheBarrage : public Fiche {
 public:
  TFicheBarrage();

  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"},
      Label5{"Label5"};
  Etiquette LabelBon{"LabelBon"}, LabelPasBon{"LabelPasBon"};
  BoiteListe ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
  BoutonCommande BtnOUT{"BtnOUT"}, BtnIN{"BtnIN"}, btnok{"btnok"}, btnCancel{"btnCancel"},
      btnaide{"btnaide"};

  // Fills the dialog and shows it: the tied rows from the tie rank on (rank egalite, at and
  // after its first row) start in the left list with the bad status; true on OK, when the
  // left rows got the good status and the right rows the bad status and the rank after the
  // kept ones.
  bool preparer(const std::string& legende, const std::string& message_bon,
                const std::string& message_mauvais, int places, int egalite, Alo* statut_mauvais,
                Alo* statut_bon, Alo* lignes, bool note_series, bool demander_tous);

  void BtnOUTClick();
  void BtnINClick();
  void btnokClick();
  void ListBox1Click();
  void ListBox2Click();

  // The state of one opening.
  int places = 0;
  bool autre_nombre = false;
  std::string message_bon;

 private:
  void deplacer(BoiteListe& source, BoiteListe& destination);
};

// The dialog of the program (made on first use, kept for the run).
TFicheBarrage& fiche_barrage();
// The line of a tied row in the dialog: name and affiliation, and the series between
// parentheses.
std::string texte_ligne_barrage(Alo* ligne);

// Installs this dialog as the pools layer's barrage dialog (start-up).
void installer_fiche_barrage();

}  // namespace valdore
