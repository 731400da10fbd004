// The choice of one pool bout, TFicheChoixMatchPoule: a small modal dialog in which the user
// picks one bout of a pool, of the pool the caller gives or of a pool chosen in the dialog
// (its free form). The bout list is the pool's whole order of bouts, one item per bout:
// "k i-j A/B" with k from 1, the two places and the two fencers' names and nations. The
// answers are the bout number (item index + 1, 0 for none) and the two places.
//
// One instance for the run, made on first use. The model reaches it through
// choisir_match_poule and choisir_match_poule_libre (pools/pool_entry.h) once start-up has
// called installer_choix_match_poule_fenetre().
#pragma once

#include "lang/values.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "pools/pool_entry.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheChoixMatchPoule : public Fiche {
 public:
  TFicheChoixMatchPoule();

  Etiquette Label1{"Label1"}, LabelMatchPou{"LabelMatchPou"}, Label3{"Label3"};
  ListeDeroulante ComboPoule{"ComboPoule"}, ComboNoMatch{"ComboNoMatch"};
  BoutonCommande Button1{"Button1"}, Button2{"Button2"};

  // The bout of the given pool; the pool chosen in the dialog with libre.
  BoutChoisi choisir(const std::string& libelle, Alo* poule, int tour);
  BoutChoisi choisir_libre(const std::string& libelle, int tour);

  // The item texts of the pool's bouts.
  static std::vector<std::string> textes_bouts(Alo* poule);

 private:
  BoutChoisi executer(const std::string& libelle, bool libre);
  void remplir_bouts();
  Alo* poule_ = nullptr;
  int tour_ = 0;
};

TFicheChoixMatchPoule& fiche_choix_match_poule();
// Puts the dialog behind choisir_match_poule (start-up).
void installer_choix_match_poule_fenetre();

}  // namespace valdore
