// The manual modification window of the pools of the current round, TFichModPoule: a pool
// is loaded by its number, its fencers are moved to and from a reserve, reordered, joined
// by a fencer who is in no pool, and (in a wheelchair competition whose formula allows it)
// its orders of bouts typed, checked, loaded from and saved to text files, split over two
// pistes; the pool is then stored through the model (pools/pool_modification.h).
//
// One window lives for the run. While it is open the round is at its composition and the
// received results are held back; closing gives the reserve's fencers their statuses and
// puts the modified pools among those to enter and to print.
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <string>
#include <vector>

namespace valdore {

class TFichModPoule : public Fiche {
 public:
  TFichModPoule();

  Etiquette Label1{"Label1"}, Label2{"Label2"};
  ZoneSaisie EditNumero{"EditNumero"};
  BoiteListe ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
  BoutonCommande BtnSortir{"BtnSortir"}, BtnEntrer{"BtnEntrer"}, BtnMonter{"BtnMonter"},
      BtnDescendre{"BtnDescendre"};
  BoutonCommande btnOK{"btnOK"}, btnfermer{"btnfermer"}, btnaide{"btnaide"}, btnajout{"btnajout"};
  GroupeRadio RadioGroupReordonne{"RadioGroupReordonne"};
  CaseACocher CheckChoixODM{"CheckChoixODM"}, CheckDedoubler{"CheckDedoubler"};
  Panneau PanelBasModifPoule{"PanelBasModifPoule"};
  Etiquette LabelODM1{"LabelODM1"}, LabelODM2{"LabelODM2"}, LabelDefaut{"LabelDefaut"},
      LabelCopierColler{"LabelCopierColler"};
  ZoneSaisie EditODM1{"EditODM1"}, EditODM2{"EditODM2"}, EditODM1defaut{"EditODM1defaut"},
      EditODM2defaut{"EditODM2defaut"};
  BoutonCommande BtnClear{"BtnClear"}, BtnVerif{"BtnVerif"}, BtnCharger{"BtnCharger"},
      BtnSave{"BtnSave"}, BtnPrendre{"BtnPrendre"};

  // The window shown modally over the current round; true when a pool was stored.
  bool modifier_poules();

  void btnOKClick();
  void btnfermerClick();
  void btnajoutClick();
  void deplacer_vers_reserve();
  void deplacer_vers_poule();
  void monter(int sens);
  void actualiser_boutons();
  void actualiser_panneau_ordres();
  void BtnVerifClick();
  void BtnChargerClick();
  void BtnSaveClick();

  // The state of one opening.
  int numero = 0;              // the pool loaded; 0: none
  std::vector<int> modifiees;  // the pools stored
  bool stockee = false;

 private:
  bool handisport() const;
  bool dedoublable() const;
  void remplir_liste(Alo* poule);
  // Stores the loaded pool; false when the user chose to correct the typed order.
  bool stocker();
  void decharger();
  std::vector<Alo*> reserve() const;
};

TFichModPoule& fiche_mod_poule();

// Fills the pools services' seam: the pools window's modification command opens the
// window (start-up).
void installer_fenetre_modification_poules();

}  // namespace valdore
