// The window of a photo slide show, as the manager and the piste display both show it: the
// help lines until a folder is listed, the picture scaled to the window with its aspect kept
// (decoded at that size on the picture decoder's worker, so that a large photo never holds
// the main thread) and the caption written on it, the tool panel (open, cache, pause and
// start, period, border colour, random, don't hide, the picture line; exit, hide tools, full
// screen), the double click that brings the tools back, the pointer hidden in full screen,
// and the one-second tick that carries out the requests and turns the pictures.
//
// Each window says what differs (its full screen and its monitor, whether its program is
// minimised, how it asks the user, whether a listing starts the show) through the virtual
// steps below. The listing, cache, turns and placement are the shared model (photo_show.h).
#pragma once

#include "photo_show/photo_show.h"
#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <cstdint>
#include <optional>
#include <string>

namespace valdore {

class Canevas;

class FicheDiaporama : public Fiche {
 public:
  // The form's name, the tool panel's name and the word the cache's choices use for a picture
  // ("photos", "pictures").
  FicheDiaporama(const std::string& nom, const std::string& nom_outils, std::string mot_photos);
  ~FicheDiaporama() override;

  // Open: with pictures in the cache, the choice of listing a folder, emptying the cache or
  // showing the cache only; otherwise the listing of a folder. Carried out by the next tick.
  void Charger1Click();
  // Flips full screen (F11 and the two full-screen buttons) and redraws.
  void PleinEcranF111Click();
  // Hides the tool panel and the frame and redraws.
  virtual void BtnFermerOutilsClick();
  // The one-second tick.
  void Timer1Timer();

  Diaporama diaporama;
  // Written on each picture when more than one is listed (empty: nothing written).
  std::string legende_photos;

  Etiquette Label8{"Label8"}, Label9{"Label9"}, Label6{"Label6"}, Label5{"Label5"},
      Label4{"Label4"};
  Panneau PanelTools, PanelTools1{"PanelTools1"}, PanelTools2{"PanelTools2"};
  Bouton BtnOuvrir{"BtnOuvrir"}, BtnPause{"BtnPause"}, BtnStart{"BtnStart"};
  CaseACocher CheckBoxCache{"CheckBoxCache"}, CheckBoxRandom{"CheckBoxRandom"},
      CheckBoxDontHide{"CheckBoxDontHide"};
  Etiquette LabelCount{"LabelCount"}, Label1{"Label1"}, Label7{"Label7"}, LabelInfos{"LabelInfos"};
  Panneau PanelMoins{"PanelMoins"}, PanelPlus{"PanelPlus"};
  ZoneSaisie EditTempo{"EditTempo"};
  ListeDeroulante ComboBox1{"ComboBox1"};
  Bouton BtnExit{"BtnExit"}, BtnFermerOutils{"BtnFermerOutils"},
      BtnGrandDiaporama{"BtnGrandDiaporama"}, BtnPetiteFenetre{"BtnPetiteFenetre"};
  BoiteDessin Image1{"Image1"};
  Minuterie Timer1{1000};

 protected:
  // ---- what each window says ----
  virtual bool plein_ecran() const = 0;
  // Enters or leaves full screen; with the tools: they hide on entering and show on leaving.
  virtual void basculer_plein_ecran(bool plein, bool avec_outils) = 0;
  // The program is minimised: the tick does nothing.
  virtual bool programme_minimise() const = 0;
  // The choice among the cache's actions (items separated by "\r"); index from 1.
  virtual void choisir_action(const std::string& items, int& index, bool& ok) = 0;
  // The file chosen in the folder to show; none when cancelled.
  virtual std::optional<std::string> demander_fichier_du_dossier() = 0;
  // A listing starts the show (the manager's) or leaves it paused (the piste display's).
  virtual bool lancer_apres_listage() const = 0;

  // ---- shared steps ----
  void montrer_outils_diapo(bool montrer);
  void mettre_en_pause(bool pause);
  void charger_dossier_photos(bool cache_seul);
  void redessiner();
  void utiliser_outils() { derniere_utilisation_outils_ = horloge().millisecondes(); }
  // The border colours of ComboBox1, in its order.
  void appliquer_bordure();

  bool demande_outils_ = false, demande_ouvrir_ = false, demande_vider_ = false,
       demande_cache_ = false;
  int64_t derniere_souris_ = 0, derniere_utilisation_outils_ = 0;
  RectEcran rect_sauve_;

 private:
  void construire_aide();
  void construire_outils();
  void construire_tempo();
  void construire_boutons_droite();
  void bouger_souris();
  void dessiner(Canevas& c);
  void dessiner_legende(Canevas& c, double droite, double haut);
  void executer_demandes();
  std::string mot_photos_;
  // The picture asked of the decoder (path and size), to ask only once.
  std::string demande_image_;
  int demande_largeur_ = 0, demande_hauteur_ = 0;
};

}  // namespace valdore
