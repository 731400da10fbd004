// The tournament manager's main window (first slice): its caption, built from the product
// title of the station role, and its top-level menus in the state of a program with no
// competition open. The display-station program is the same window started in display-station
// mode.
#pragma once

#include <string>

#include "platform/form.h"
#include "platform/menu.h"

namespace valdore {

class TFicheAppli : public Fiche {
 public:
  // mode_diapo: the display-station program (DiapoValdore).
  explicit TFicheAppli(bool mode_diapo);
  ~TFicheAppli() override;

  bool mode_diapo() const { return mode_diapo_; }
  // "Valdore", or "DiapoValdore" on a display station.
  const std::string& titre_produit() const { return titre_produit_; }

  // Sets the product title, the window caption and every menu caption and state from the
  // language texts; run at start-up and after a change of language.
  void init_captions();

  Menu MainMenu1{"MainMenu1"};
  // Top-level menus, in the order of the bar.
  ElementMenu* Fichier1 = nullptr;
  ElementMenu* Mode1 = nullptr;
  ElementMenu* Communication1 = nullptr;  // network
  ElementMenu* Comptition1 = nullptr;     // competition
  ElementMenu* Tables1 = nullptr;
  ElementMenu* Documents1 = nullptr;
  ElementMenu* HTML1 = nullptr;
  ElementMenu* MenuWeb = nullptr;
  ElementMenu* MenuORIS = nullptr;
  ElementMenu* fenetres1 = nullptr;       // windows
  // Help menu: the general help, contexts, tables and the whole help file as a document.
  ElementMenu* general1 = nullptr;
  ElementMenu* contexte1 = nullptr;
  ElementMenu* tables1 = nullptr;
  ElementMenu* Documentation1 = nullptr;
  ElementMenu* Aide1 = nullptr;           // help
  // Items.
  ElementMenu* Nouvellecomptition1 = nullptr;  // new competition
  ElementMenu* Quitter1 = nullptr;

 private:
  void Quitter1Click();
  bool mode_diapo_;
  std::string titre_produit_;
};

}  // namespace valdore
