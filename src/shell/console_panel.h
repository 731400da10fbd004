// The bottom of the main window: the three status labels, the console memo and its buttons
// (clear, close, white, pause for 30 s, 1M, MAJ), the splitter rule, the writing of the
// console to a file, the trace switches of the trace menu, the one-line status of the open
// competition and the handler of errors that no window caught.
//
// The panel is the console's PanneauConsole: the console layer (base/console.h) colours it,
// empties it, shows and hides it; the main timer moves the queued lines into the memo
// (vider_console_attente) on the main thread.
#pragma once

#include "base/console.h"
#include "platform/clock.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

class PanneauConsoles : public PanneauConsole {
 public:
  PanneauConsoles();
  ~PanneauConsoles() override;

  // Status bar, then the console panel above it (both aligned to the bottom of the window).
  Panneau StatusPanel{"StatusPanel"};
  Etiquette StatusLabel0{"StatusLabel0"}, StatusLabel1{"StatusLabel1"},
      StatusLabel2{"StatusLabel2"};
  Panneau PanelConsoles{"PanelConsoles"};
  Panneau PanelBtnConsoles{"PanelBtnConsoles"};
  Memo ConsoleGen{"ConsoleGen"};
  Bouton BtnEffaceConsole{"BtnEffaceConsole"}, BtnFermerConsole{"BtnFermerConsole"};
  Bouton SpeedBtnBlanc{"SpeedBtnBlanc"}, BtnStopConsole{"BtnStopConsole"};
  Bouton Button1M{"Button1M"}, ButtonMAJ{"ButtonMAJ"};

  // Captions and hints from the language texts.
  void init_captions();

  // effacer_statut: the three labels emptied.
  void effacer_statut();

  // ---- PanneauConsole ----
  void colorer(int niveau) override;
  void hauteur_minimale(int pixels) override;
  void vider() override;
  void cacher() override;
  void montrer() override;

  // The pause of the console ("Stop 30s" / "Start").
  bool en_pause() const { return pause_; }
  void BtnStopConsoleClick();
  // Resumes a pause older than 30 s; when not paused, moves the waiting lines into the memo
  // and shows the console (the main timer's flush).
  void vider_console_attente();

  // The splitter: the new height of the console area, or nothing when refused (below 32).
  std::optional<int> SplitterPpalCanResize(int nouvelle, int hauteur_client_fenetre) const;

  // Writes the console into the folder as "Console" + yyyymmdd_hh-nn + ("", "_1", ...) +
  // ".log" with its header line; the path written, empty when nothing was written.
  std::string ecrire_console_fichier(const std::string& dossier, const std::string& ligne_version);

 private:
  bool pause_ = false;
  DateHeure debut_pause_;
};

// The trace switches: the name added to the trace list ("|a|b|") when absent, removed when
// present; the result is the new check mark.
bool basculer_trace(const std::string& nom);

// The memory in use by the program, in megabytes (the resident set); 0 when unknown.
double memoire_utilisee_mo();

// The one-line status of the open competition (full: no "Minute n" at the front, the main
// timer's current step at the end). The pieces that later subsystems know come through
// their services. Never raises: an error gives an empty line.
struct SourcesLigneEtat {
  std::function<uint32_t()> minutes;
  std::function<std::string()> etape_minuterie;
  std::function<int(bool equipes)> presents;  // present fencers or teams
};
std::string ligne_etat_minute(bool complet, const SourcesLigneEtat& sources);

// Installs the handler of errors no window caught: a beep, the trace "ERROR TOP LEVEL IN "
// + source + " - " + message, then the full status line to the run log; nothing it does
// raises.
void installer_erreur_niveau_haut(std::function<std::string()> ligne_etat_complete);
void erreur_niveau_haut(const std::string& source, const std::string& message);

}  // namespace valdore
