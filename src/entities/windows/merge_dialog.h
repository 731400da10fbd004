// The merge dialog TAgglo of the hand merge (menu "agglomérer" of a table): two entities of
// one table chosen through the entity search, and which of them stays. installer_fenetres_entites
// installs it as the hand merge's choice (entities/entity_merge.h).
#pragma once

#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheEntites;

class TAgglo : public Fiche {
 public:
  TAgglo();
  Bouton Button1{"Button1"};
  Etiquette Label1{"Label1"};
  Bouton Button2{"Button2"};
  Etiquette Label2{"Label2"};
  GroupeRadio RadioGroup1{"RadioGroup1"};
  Bouton Button3{"Button3"};
  Bouton Button4{"Button4"};

  TFicheEntites* table = nullptr;
  int ligne1 = 0, ligne2 = 0;

  void preparer(TFicheEntites* t);
  void Button1Click();
  void Button2Click();
  // On OK: false unless two different rows are chosen; the kept row first.
  bool accepter();

 private:
  void choisir(int& ligne, Etiquette& label);
  void maj_choix();
};

// Runs the merge dialog; true with the two rows (kept, dropped) left in it.
bool choisir_agglomeration(TFicheEntites* table, TAgglo& dialogue);
// The same as the hand merge's choice: the kept and the dropped row.
bool choisir_agglomeration_fiche(TFicheEntites& table, int& gardee, int& lachee);

}  // namespace valdore
