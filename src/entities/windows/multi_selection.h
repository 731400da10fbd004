// The multi-selection dialog: the user picks several entities of one class. The candidates
// stand in a left list, the chosen ones in a right list; lines move between the two by
// buttons or drag and drop; both lists can be re-sorted; for referees N can be pre-selected
// at random or among the least active.
//
// The line texts, the moves and the random choice are plain code under the window
// (TSelectionEntites), which only shows them.
#pragma once

#include "lang/values.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/simple_controls.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class Tedit_entier;

// The widths that align the lines of one opening.
struct LargeursLignes {
  int nom = 0, club = 0, ligue = 0;
  bool avec_club = false, avec_ligue = false;
};
LargeursLignes largeurs_lignes(const std::vector<Alo*>& candidats);

// The line of an entity: display mode, leading field (nil for none), from the reserve.
std::string texte_ligne_selection(Alo* entite, int mode, Alo* champ_tete, bool de_reserve,
                                  const LargeursLignes& l);

// Moves the selected lines of the source to the end of the destination, in their order,
// selected there; after a move of one line the source selects the line now at its place.
// The number of lines moved.
int deplacer_lignes(BoiteListe& source, BoiteListe& destination, bool par_bouton);

// The first n of the entities in a random order (the program's random source); all of them
// when n is larger.
std::vector<Alo*> n_au_hasard(const std::vector<Alo*>& entites, int n);
// The first n by increasing activity total, ties settled at random with even odds.
std::vector<Alo*> n_moins_actifs(const std::vector<Alo*>& entites, const std::vector<int>& totaux,
                                 int n);

class TSelectionEntites : public Fiche {
 public:
  TSelectionEntites();
  ~TSelectionEntites() override;
  Panneau PanelGauche{"PanelGauche"}, PanelBtn{"PanelBtn"}, PanelMoveN{"PanelMoveN"};
  BoiteListe ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
  Etiquette Label1{"Label1"}, Label2{"Label2"}, LabelSelMultiple{"LabelSelMultiple"},
      LabelDnD{"LabelDnD"}, LabelEntite{"LabelEntite"}, LabelPrendre{"LabelPrendre"};
  BoutonCommande BtnTous1{"BtnTous1"}, BtnTous2{"BtnTous2"};
  BoutonRapide SpeedButton1{"SpeedButton1"}, SpeedButton2{"SpeedButton2"};
  ListeDeroulante ComboOrdre{"ComboOrdre"};
  BoutonCommande BtnAppliquer{"BtnAppliquer"}, BtnPrendre{"BtnPrendre"}, BtnOK{"BtnOK"},
      BtnAnnuler{"BtnAnnuler"}, BtnAnnuler2{"BtnAnnuler2"}, ButtonNAuHasard{"ButtonNAuHasard"},
      ButtonNmoins{"ButtonNmoins"};
  std::unique_ptr<Tedit_entier> EditNombre;

  // State of one opening.
  Alo* classe = nullptr;
  int mode = 0;
  Alo* champ_tete = nullptr;
  bool de_reserve = false;
  Alo* contexte_arbitres = nullptr;
  LargeursLignes largeurs;
  std::string ordre_courant = "ordre_alpha";

  void SpeedButton1Click();
  void SpeedButton2Click();
  void BtnTous1Click();
  void BtnTous2Click();
  void BtnAppliquerClick();
  void EditNombreChange();
  void ButtonNAuHasardClick();
  void ButtonNmoinsClick();
  void FormResize();
  // A drop of the source's selection on the other list.
  void deposer(BoiteListe& source, BoiteListe& destination);
  void maj_comptes();
  int nombre_saisi() const;
  std::vector<Alo*> entites(const BoiteListe& b) const;
  void remplir(BoiteListe& b, const std::vector<Alo*>& entites);
};

TSelectionEntites& fiche_selection();

// Fills the dialog for an opening (what selectionner_entites does before showing it); the
// candidate list made for it, which the caller frees (cells only).
Alo* preparer_selection(const std::string& titre, Alo* classe, Alo* contexte_arbitres, int mode,
                        bool presents_seuls, Alo* champ_tete, bool de_reserve, Alo* deja_choisis,
                        Alo* candidats);
// The entities of the right list in order, or nil when cancelled (a new list).
Alo* selectionner_entites(const std::string& titre, Alo* classe, Alo* contexte_arbitres, int mode,
                          bool presents_seuls, Alo* champ_tete, bool de_reserve, Alo* deja_choisis,
                          Alo* candidats);

}  // namespace valdore
