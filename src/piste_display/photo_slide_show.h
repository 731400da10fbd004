// The piste display's photo slide show: a window over the piste window that shows the
// pictures of a folder one after another or at random, from a local cache when asked, with a
// tool panel (open, pause and start, period, border colour, random, full screen) that hides
// itself in full screen. Started from the piste window's tool button (with its tools), by
// the PHOTO frames and the selector's "display_P" (without), stopped by the frames.
//
// The window itself is the slide shows' shared window (photo_show/windows); this one takes
// the piste window's rectangle and monitor, lists a folder paused, and asks the user only
// through the display programs' dialogs and the file dialog service.
#pragma once

#include "photo_show/windows/slide_show_form.h"
#include "piste_display/piste_state.h"

#include <optional>
#include <string>

namespace valdore {

class TFicheDiapoPhotos : public FicheDiaporama {
 public:
  // The piste window's settings (full screen and minimised are shared with it).
  explicit TFicheDiapoPhotos(ReglagesPiste& reglages);

  // The cache folder (made when missing; none when it cannot be made).
  void Initialiser(const std::string& dossier_cache);
  // Starts the show over the piste window's rectangle; with its tools from the tool button.
  void Demarrer(bool avec_outils, const Fiche& ecran_piste);
  // Stops the timer, pauses and hides the window.
  void Arreter();
  void basculer_plein_ecran_diapo_2(bool plein, bool avec_outils);
  void TimerPhotoTimer() { Timer1Timer(); }
  bool en_marche() const { return visible(); }

  // Shared with the photo-source selection: one explanation before a folder dialog per run.
  bool* explication_montree = nullptr;

  Panneau& PanelToolsPhotos = PanelTools;
  Minuterie& TimerPhoto = Timer1;

 protected:
  bool plein_ecran() const override { return reglages_.plein_ecran; }
  void basculer_plein_ecran(bool plein, bool avec_outils) override {
    basculer_plein_ecran_diapo_2(plein, avec_outils);
  }
  bool programme_minimise() const override { return reglages_.minimise; }
  void choisir_action(const std::string& items, int& index, bool& ok) override;
  std::optional<std::string> demander_fichier_du_dossier() override;
  // The piste display lists paused; the tools start the show.
  bool lancer_apres_listage() const override { return false; }

 private:
  ReglagesPiste& reglages_;
};

}  // namespace valdore
