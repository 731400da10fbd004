// The piste display's photo slide show: a window over the piste window that shows the
// pictures of a folder one after another or at random, from a local cache when asked, with a
// tool panel (open, pause and start, period, border colour, random, full screen) that hides
// itself in full screen. Started from the piste window's tool button (with its tools), by
// the PHOTO frames and the selector's "display_P" (without), stopped by the frames.
//
// The listing, cache, turns and placement are the shared slide-show model (photo_show); this
// window keeps the timer, the tool panel, the pointer and the drawing. It asks the user only
// through the display programs' dialogs and the file dialog service.
#pragma once

#include "photo_show/photo_show.h"
#include "piste_display/piste_state.h"
#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <cstdint>
#include <string>

namespace valdore {

class TFicheDiapoPhotos : public Fiche {
 public:
  // The piste window's settings (full screen and minimised are shared with it).
  explicit TFicheDiapoPhotos(ReglagesPiste& reglages);

  // The cache folder (made when missing; none when it cannot be made).
  void Initialiser(const std::string& dossier_cache);
  // Starts the show over the piste window's rectangle; with its tools from the tool button.
  void Demarrer(bool avec_outils, const Fiche& ecran_piste);
  // Stops the timer, pauses and hides the window.
  void Arreter();
  // Hides the tool panel and the frame (the selector's "display_P").
  void BtnFermerOutilsClick();
  void PleinEcranF111Click();
  void basculer_plein_ecran_diapo_2(bool plein, bool avec_outils);
  void Charger1Click();
  void TimerPhotoTimer();
  bool en_marche() const { return visible(); }

  Diaporama diaporama;
  // Written on each picture when more than one is listed (empty: nothing written).
  std::string legende_photos;
  // Shared with the photo-source selection: one explanation before a folder dialog per run.
  bool* explication_montree = nullptr;

  Etiquette Label8{"Label8"}, Label9{"Label9"}, Label6{"Label6"}, Label5{"Label5"},
      Label4{"Label4"};
  Panneau PanelToolsPhotos{"PanelToolsPhotos"}, PanelTools1{"PanelTools1"},
      PanelTools2{"PanelTools2"};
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
  Minuterie TimerPhoto{1000};

 private:
  void construire_outils();
  void montrer_outils_diapo_2(bool montrer);
  void charger_dossier_photos_2(bool cache_seul);
  void mettre_en_pause(bool pause);
  void dessiner(Canevas& c);
  void redessiner();
  void utiliser_outils() { derniere_utilisation_outils_ = horloge().millisecondes(); }
  void bouger_souris();
  ReglagesPiste& reglages_;
  bool demande_outils_ = false, demande_ouvrir_ = false, demande_vider_ = false,
       demande_cache_ = false;
  int64_t derniere_souris_ = 0, derniere_utilisation_outils_ = 0;
  RectEcran rect_sauve_;
};

}  // namespace valdore
