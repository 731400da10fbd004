// The manager's photo slide show (menu "Show photos"): the pictures of one folder of this
// computer or of the local network shown one after another or at random, scaled to the
// window, from a local cache when asked; full screen on the monitor that holds the window,
// placed there by the percentages the broadcast service's remote control sends. Shown
// modally: its activation starts the timer paused, beside the main window; its closing stops
// it. While it shows, the program reports "Photos" as what it shows.
//
// It asks the user through the interaction port (the cache's choices, the folder). It leaves
// to start-up: the main window (whose rectangle it takes in full screen and whose minimised
// state stops the tick), the placement text received and the cache folder.
#pragma once

#include "photo_show/windows/slide_show_form.h"

#include <functional>
#include <optional>
#include <string>

namespace valdore {

class TFicheDiapoPhotosAppli : public FicheDiaporama {
 public:
  TFicheDiapoPhotosAppli();

  // The cache folder ("cacheDiapoPhotos" of the first resource folder; none when empty).
  void Initialiser(const std::string& dossier_cache);
  // Shows the window modally, activated (timer on, paused, beside the main window, tools
  // shown); returns when it is closed, its timer stopped.
  void Montrer();
  // Full screen: the window covers the placement's rectangle on its monitor, and the main
  // window takes it too.
  void placer_fenetre_diapo();
  // The monitor of the window and the placement's percentages read: the rectangle they give
  // on it. The placement text read is kept as the one last applied.
  RectEcran lire_placement_ecran();
  // Hides the tools and the frame; the main window takes the slide show's rectangle.
  void BtnFermerOutilsClick() override;
  // The placement received when it differs from the one applied: the window (and the main
  // window) take it, then the tools are hidden. False when it had not changed.
  bool appliquer_placement_recu();
  bool plein_ecran_actif() const { return plein_ecran_; }
  const std::string& placement_applique() const { return placement_applique_; }

  // Filled by start-up: the main window; the placement text received from the broadcast
  // service (empty: the whole monitor).
  Fiche* fenetre_principale = nullptr;
  std::function<std::string()> placement;

 protected:
  bool plein_ecran() const override { return plein_ecran_; }
  void basculer_plein_ecran(bool plein, bool avec_outils) override;
  bool programme_minimise() const override;
  void choisir_action(const std::string& items, int& index, bool& ok) override;
  std::optional<std::string> demander_fichier_du_dossier() override;
  bool lancer_apres_listage() const override { return true; }

 private:
  void FormActivate();
  void caler_fenetre_principale();
  bool plein_ecran_ = false;
  std::string placement_applique_;
};

}  // namespace valdore
