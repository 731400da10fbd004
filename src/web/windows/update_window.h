// The update window (TFicheMAJ) and the driving of the update of the program's files: once
// per run the update (web/update_files.h) is started from the update site's address (the
// setting of the update site) + "/applis/vld10/", and a 2-second timer steps it, one file a
// step, until it is finished or STOP is pressed. The window opens at the first logged file,
// shows a line per file and the summary at the end; language texts replaced by the update
// are loaded again.
#pragma once

#include "platform/clock.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"
#include "web/update_files.h"

#include <functional>
#include <memory>
#include <string>

namespace valdore {

class TFicheMAJ : public Fiche {
 public:
  TFicheMAJ();

  Panneau Panel1{"Panel1"};
  BoutonCommande Button1{"Button1"};
  Memo Memo1{"Memo1"};

  // The window at the first logged file: its caption the first title, its memo cleared.
  void ouvrir_fenetre_maj(const std::string& titre);
  // STOP: the current step ends the update.
  std::function<void()> sur_stop;
};

// Where the update writes: the application folder (the update paths are relative to it),
// the program's system folder, the folder of the local list ("Ressources1") and that of the
// shipped texts ("Ressources2").
struct DossiersMiseAJour {
  std::string application, systeme, ressources1, ressources2;
};

class PiloteMiseAJour {
 public:
  PiloteMiseAJour();
  TFicheMAJ& fenetre() { return fenetre_; }
  DossiersMiseAJour dossiers;
  // The update base; empty: the update site's setting + "/applis/vld10/".
  std::string base;
  // The public key of the checksum list (empty: the one that ships with the program).
  std::string cle_publique;
  // After the language texts were loaded again (the home tab's caption; set by start-up).
  std::function<void()> textes_recharges;

  // One step of the update (the first call starts it and its 2-second timer).
  void etude_maj();
  bool fini() const { return fini_; }
  const MiseAJour* mise_a_jour() const { return maj_.get(); }

 private:
  void demarrer();
  void etape();
  void recharger_textes();

  TFicheMAJ fenetre_;
  std::unique_ptr<MiseAJour> maj_;
  Minuterie minuterie_{2000};
  bool fini_ = false;
};

// The run's update.
PiloteMiseAJour& pilote_mise_a_jour();
// Registers the update with the web services (start-up): the main timer's etude_maj steps it.
void installer_mise_a_jour(const DossiersMiseAJour& dossiers,
                           std::function<void()> textes_recharges);

}  // namespace valdore
