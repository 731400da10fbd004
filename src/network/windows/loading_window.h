// The loading window of an auxiliary or display station (TFicheUDPdata): while the station
// loads the competition from its main computer, a small window over the main window shows
// "loading", the class being loaded and the progress of the load. It follows the auxiliary's
// data client through its hooks.
#pragma once

#include "network/data_client.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <functional>
#include <string>
#include <utility>

namespace valdore {

class TFicheUDPdata : public Fiche {
 public:
  TFicheUDPdata();

  Etiquette Label1{"Label1"}, LabelChargt{"LabelChargt"};
  // The progress bar: a framed panel filled from the left by its inner panel.
  Panneau ProgressBar1{"ProgressBar1"}, Remplissage{"Remplissage"};

  // Shown at the origin (the main window's top left) plus 250 in both directions, at 0 %.
  void montrer_chargement(std::pair<int, int> origine);
  void fixer_progression(int pourcent);
  int progression() const { return progression_; }
  // The class being loaded, by its capitalised text.
  void classe_en_chargement(const std::string& classe);

 private:
  int progression_ = 0;
};

// The client's loading hooks wired to the window; `origine` gives the main window's top left.
void brancher_fenetre_chargement(ClientDonnees& client, TFicheUDPdata& fenetre,
                                 std::function<std::pair<int, int>()> origine);
// The same with the window given by `fenetre` when a hook first needs it (a start-up that
// makes no window it does not show yet).
void brancher_fenetre_chargement(ClientDonnees& client, std::function<TFicheUDPdata&()> fenetre,
                                 std::function<std::pair<int, int>()> origine);

}  // namespace valdore
