// The display selector's main window (first slice): its caption and its one menu with the
// options of the selector. Computers and applications, their panels and the network come with
// the selector's network part.
#pragma once

#include "platform/form.h"
#include "platform/menu.h"

#include <string>

namespace valdore {

class TFicheSelectApp : public Fiche {
 public:
  TFicheSelectApp();
  ~TFicheSelectApp() override;

  // The caption once the reception port is chosen (-1: none could be opened).
  static std::string titre_selecteur(int port);
  int port_reception() const { return port_reception_; }
  void fixer_port_reception(int port);

  // Options (all start afresh at each run).
  bool seul_visible = true;       // only one visible application or group
  bool groupe_entier = true;      // show and hide the entire group
  bool recherche_auto = true;     // automatic search of the applications each minute
  bool fichier_log = false;       // write the log file
  bool accepter_nouveaux = true;  // accept computers not yet listed

  Menu MainMenu1{"MainMenu1"};
  ElementMenu* Action1 = nullptr;
  ElementMenu* OnlyonevisibleApp1 = nullptr;
  ElementMenu* Showandhidetheentiregroup1 = nullptr;
  ElementMenu* Automaticupdate60s = nullptr;
  ElementMenu* Ports1 = nullptr;
  ElementMenu* Fairefichierlog1 = nullptr;
  ElementMenu* Quitter1 = nullptr;  // closes the window, and so ends the program

 private:
  // Opening the menu: the check marks of the options and the searched ports.
  void Action1Click();
  int port_reception_ = -1;
};

}  // namespace valdore
