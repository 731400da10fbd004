// The piste display program's main window: the screen picture painted by the display
// object, the tool panel, the menu of display modes, the one-second timer of the alternate
// modes, and the UDP endpoint on the first free port of 50100-50120 that takes Cyrano frames
// and the display selector's messages.
#pragma once

#include "piste_display/photo_copy.h"
#include "piste_display/photo_slide_show.h"
#include "piste_display/piste_display_forms.h"
#include "piste_display/piste_screen.h"
#include "piste_display/piste_state.h"
#include "piste_display/selector_replies.h"
#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "platform/udp.h"

#include <functional>
#include <memory>
#include <string>

namespace valdore {

// The maker's credit, postal address and two web addresses of the about box (settings; none
// by default).
struct CreditsLumora {
  std::string auteur, adresse, site1, site2;
};
CreditsLumora& credits_lumora();

class TFicheEcranPiste : public Fiche {
 public:
  TFicheEcranPiste();
  ~TFicheEcranPiste() override;

  static std::string titre_programme();

  // Start-up: folders from the program's folder, the log, the reception port, the display
  // object, the timer.
  void Initialiser(const std::string& dossier_programme);
  void TitreFenetre();
  // Shows or hides the tool panel; the cursor shows with the panel and hides without it.
  void MontrerOutils(bool montrer);
  // A mouse move over the screen: the cursor shows again until the mouse rests 5 seconds
  // (while the panel is hidden).
  void ImageEcranMouseMove();
  void ChangerMode(const std::string& lettre);
  void ChangerEcranAlterne();
  bool mode_grands_noms() const;
  void FormResize();
  void BtnEffacerClick();

  // The UDP endpoint: the first free port of 50100..50120 when none is bound.
  void chercher_port();
  bool OuvrirPort(int port);
  void Envoyer(const std::string& adresse, int port, const std::string& texte);
  void recevoir(const DatagrammeUdp& d);

  EtatPiste etat;
  ReglagesPiste reglages;
  EcranMemorise ecran{0, 0};
  TAffichagePiste affichage{etat, reglages};
  IntakePiste intake;

  Panneau PanelTools{"PanelTools"};
  Bouton BtnMenu{"BtnMenu"};
  Bouton BtnClear{"BtnClear"};
  Bouton BtnDiapoPhotos{"BtnDiapoPhotos"};
  Bouton BtnPiste{"BtnPiste"};
  CaseACocher CBAvecLampesBlanches{"CBAvecLampesBlanches"};
  Etiquette LabelErrors{"LabelErrors"};
  Bouton BtnFermerOutils{"BtnFermerOutils"};
  Bouton BtnGrandDiaporama{"BtnGrandDiaporama"};
  Bouton BtnPetiteFenetre{"BtnPetiteFenetre"};
  // Full screen on the monitor, or back to the window's rectangle.
  void PleinEcranOuPas();
  struct {
    int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
  } rect_fenetre;
  BoiteDessin ImageEcran{"ImageEcran"};
  Menu PopupMenu1{"PopupMenu1"};
  ElementMenu* Quitter1 = nullptr;
  Minuterie Timer1{1000};

  void BtnMenuClick();
  void BtnPisteClick();
  void ChargerLangue();
  void BtnLangue1Click();
  void MettreTextes();
  // The menu items' handlers.
  void ContenuAlterne(bool minuterie);
  void PeriodTimer1Click();
  void Tailledesnoms1Click();
  void SessioncodeforValdoreSwitch1Click();
  void choisir_encodage_2(const std::string& nom);
  void appliquer_charset(int numero);
  void Characterencoding1Click();
  void afficher_apropos();
  void placer_quart(bool gauche, bool haut);

  lumora::TFicheLangue FicheLangue;
  lumora::TConsole Console;
  lumora::TFicheInfoWeb FicheInfoWeb;
  lumora::TFicheConfig FicheConfig;
  TFicheCopie FicheCopie;
  TFicheDiapoPhotos FicheDiapo{reglages};
  // The tool button: the slide show starts with its tools.
  void Picturesofadirectory1Click();
  bool diaporama_visible() const { return FicheDiapo.visible(); }
  // The photo source (depotPhotos.opt) and the photo items.
  void LireDepotPhotos();
  void EcrireDepotPhotos();
  void WithPhotosAnotherComputer1Click();
  void pathofphotos1Click();
  void MenuEnterCheminPhotosClick();
  void MenuSelectCheminPhotosClick();
  void MenuCache1Click();
  void Copyphotosonthiscomputer1Click();
  void lancer_copie_photos();
  Panneau PanelMargeDroite{"PanelMargeDroite"};
  Panneau PanelMargeBasse{"PanelMargeBasse"};
  // The menu items, by their names.
  ElementMenu* item(const std::string& nom) const;
  std::string fichier_langue_opt() const;
  // Called after each painting of the screen (the program may write it to a picture).
  std::function<void(const EcranMemorise&)> apres_dessin;

 private:
  void redessiner();
  void gerer_curseur();
  void lire_expediteurs_autorises();
  void construire_menu();
  // The tool panel's buttons along the top.
  void construire_outils();
  std::string dossier_programme_, dossier_base_;
  std::unique_ptr<SocketUdp> socket_;
  ActionsSelecteur actions_selecteur_;
  bool premier_tic_ = true;
  int64_t derniere_souris_ = 0;  // milliseconds of the platform clock
  bool depot_lu_ = false, explication_montree_ = false;
};

}  // namespace valdore
