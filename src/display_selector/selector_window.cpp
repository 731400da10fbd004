#include "display_selector/selector_window.h"

namespace valdore {

namespace {
const char* const VERSION = "ValdoreSwitch version 1.05 (22/04/2021)";
}

TFicheSelectApp::TFicheSelectApp() : Fiche("TFicheSelectApp") {
  fixer_legende("AppToShow: Select the Valdore appl to show");
  fixer_limites(60, 60, 985, 617);

  Action1 = &MainMenu1.ajouter("Action1", "Menu");
  Action1->sur_clic = [this] { Action1Click(); };
  OnlyonevisibleApp1 = &Action1->ajouter("OnlyonevisibleApp1", "Only one visible App/Group");
  OnlyonevisibleApp1->sur_clic = [this] { seul_visible = !seul_visible; };
  Showandhidetheentiregroup1 =
      &Action1->ajouter("Showandhidetheentiregroup1", "Show and hide the entire group");
  Showandhidetheentiregroup1->fixer_visible(false);
  Showandhidetheentiregroup1->sur_clic = [this] { groupe_entier = !groupe_entier; };
  Automaticupdate60s = &Action1->ajouter("Automaticupdate60s", "Automatic search apps each minute");
  Automaticupdate60s->sur_clic = [this] { recherche_auto = !recherche_auto; };
  Action1->ajouter_separateur("N2");
  Ports1 = &Action1->ajouter("Ports1", "Ports");
  Action1->ajouter_separateur("N3");
  Fairefichierlog1 = &Action1->ajouter("Fairefichierlog1", "Faire fichier log");
  Fairefichierlog1->fixer_visible(false);
  Fairefichierlog1->sur_clic = [this] { fichier_log = !fichier_log; };
  Action1->ajouter_separateur("N4");
  Quitter1 = &Action1->ajouter("Quitter1", "Quit");
  Quitter1->sur_clic = [this] { fermer(); };
  fixer_menu_principal(&MainMenu1);
  Action1Click();
}

TFicheSelectApp::~TFicheSelectApp() = default;

std::string TFicheSelectApp::titre_selecteur(int port) {
  if (port < 0) return std::string(VERSION) + " - NO ACTIVE RECEPTION PORT";
  return std::string(VERSION) + " - Port: " + std::to_string(port) +
         " - Select the Valdore app to show";
}

void TFicheSelectApp::fixer_port_reception(int port) {
  port_reception_ = port < 0 ? -1 : port;
  fixer_legende(titre_selecteur(port_reception_));
}

void TFicheSelectApp::Action1Click() {
  OnlyonevisibleApp1->fixer_coche(seul_visible);
  Showandhidetheentiregroup1->fixer_coche(groupe_entier);
  Automaticupdate60s->fixer_coche(recherche_auto);
  Fairefichierlog1->fixer_coche(fichier_log);
  Ports1->fixer_legende("Ports: 50100 50101 50102 50103 50104 50105 50106 50107 50108 50109");
}

}  // namespace valdore
