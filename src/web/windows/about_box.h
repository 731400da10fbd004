// The about box (TFicheInfoWeb): the program's version, its maker, whether the web service
// knows a newer version, and buttons that open the maker's site, its update page and its
// version history in the user's language. Shown from the main window's menu, and once by
// itself when a newer version is announced.
#pragma once

#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheInfoWeb : public Fiche {
 public:
  TFicheInfoWeb();

  Panneau PanelHaut{"PanelHaut"}, PanelVersion{"PanelVersion"}, PanelBas{"PanelBas"};
  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label7{"Label7"},
      Label4{"Label4"}, Label5{"Label5"}, Label6{"Label6"};
  BoutonCommande BtnInfoVersions{"BtnInfoVersions"}, BtnSiteWeb{"BtnSiteWeb"},
      BtnMAJappli{"BtnMAJappli"};

  // Fills the window; shows it when toujours is set or a newer version is known.
  void montrer_a_propos(bool toujours);
  // The pages of the maker's site (also the main window's web-site and demonstrations items).
  static void BtnSiteWebClick();
  static void BtnMAJappliClick();
  static void BtnInfoVersionsClick();
  static void BtnDemosClick();
};

// The run's window.
TFicheInfoWeb& fenetre_a_propos_programme();
// Registers the window with the web services (start-up): the about command opens it.
void installer_fenetre_a_propos();

}  // namespace valdore
