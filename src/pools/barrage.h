// The barrage at a cut: when a ranking is cut (the qualifiers of a pool, the qualifiers of a
// round, the exempted of a round or of a table), the rows above the cut get the good status
// and, when rows that share a rank straddle the cut, the user settles who keeps a place: by
// taking them all where that is allowed, or in the barrage dialog (TFicheBarrage), whose
// left list holds the tied entities that keep a place and whose right list those that lose
// it. The rows are then sorted by status, rank and name.
//
// The dialog is a form of the platform layer shown modally through the dialogs service, so
// that tests act on it as the user would; every other question goes through the interaction
// port.
#pragma once

#include <string>

#include "lang/values.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheBarrage : public Fiche {
 public:
  TFicheBarrage();

  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
  Etiquette LabelBon{"LabelBon"}, LabelPasBon{"LabelPasBon"};
  BoiteListe ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
  BoutonCommande BtnOUT{"BtnOUT"}, BtnIN{"BtnIN"}, btnok{"btnok"}, btnCancel{"btnCancel"}, btnaide{"btnaide"};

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

// Settles the cut: the number of places taken (the cut, or the number kept when the user
// takes all tied entities or keeps another number); taking all is asked (demander_tous) while
// the formula is in the pools or in the tables (the exemption cut of a table's
// constitution); the rows' statuses updated in place and,
// when ok, the rows replaced by their list sorted by status, rank and name. ok false when the
// user cancelled. Cut 0 changes no status and asks nothing.
int traiter_barrage(bool demander_tous, bool note_series, Alo*& lignes, bool& ok, Alo* statut_mauvais,
                    Alo* statut_bon, const std::string& cle_mauvais, const std::string& cle_bon,
                    const std::string& legende, int coupe);

// The barrages of the pools layer put behind its hooks: the cut of a pool, the exempted of
// a round and the qualified of a round (start-up).
void installer_barrages();

}  // namespace valdore
