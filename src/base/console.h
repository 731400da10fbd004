// The console of the run: time-stamped lines queued for the console panel at the bottom of
// the main window (and for the pistes' console), the colour level that shows the worst
// message seen, the status message, and the traces that go to the run log and the console.
//
// Any thread may write: the queues and levels are guarded by one lock, and the main timer
// takes the queued lines (prendre_console_attente) and applies the pending colour
// (appliquer_couleur_console) on the main thread. Nothing here raises: failures are swallowed
// so that logging never breaks the action being logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// Colour levels of the console: 0 white, 1 aqua (a warning), 2 fuchsia, 3 red (errors).
constexpr int NIVEAU_BLANC = 0;
constexpr int NIVEAU_AQUA = 1;
constexpr int NIVEAU_FUCHSIA = 2;
constexpr int NIVEAU_ROUGE = 3;
constexpr int AUCUN_NIVEAU = -1;

// Lines kept in each console queue.
constexpr size_t LIGNES_CONSOLE_MAX = 50;

// Colours of console_couleur, as the platform's blue-green-red integers.
constexpr int COULEUR_NOIRE = 0x000000;
constexpr int COULEUR_ROUGE = 0x0000FF;

// What the console panel of the main window does with the console's state. The main window
// installs its own; by default nothing is shown.
class PanneauConsole {
 public:
  virtual ~PanneauConsole() = default;
  // Background of the console for a level (white, aqua, fuchsia, red).
  virtual void colorer(int niveau) {}
  // The bottom panel made at least this high (pixels).
  virtual void hauteur_minimale(int pixels) {}
  // The console emptied (its memo cleared).
  virtual void vider() {}
  // The console panel hidden, the bottom panel shrunk to the status bar.
  virtual void cacher() {}
  // The console panel shown when the console has lines.
  virtual void montrer() {}
};
void installer_panneau_console(PanneauConsole* panneau);
// The panel installed (nullptr when none).
PanneauConsole* panneau_console_installe();

// A line (or lines, cut at CR) on the console with its time; raises the level by its words.
void console(const std::string& ligne);
// Queues the text, cut into lines at each CR and into pieces of 130 characters; the first
// stamped "hh:nn:ss ", the following indented by four blanks. (The object language adds the
// forms that write a value's diagnostic text after it, in lang/value_diagnostics.h.)
void console_ecrire(const std::string& options, const std::string& texte);
// Queues each line, stamped with the time.
void console_lignes(const std::vector<std::string>& lignes);
// "erreur", "error" or "###" in the text raise the level to 2; "warn" to 1 (case ignored).
void niveau_message(const std::string& texte);
// Asks for a level: applied by the next appliquer_couleur_console. A level of 2 or more while
// the console already shows errors alternates fuchsia and red, so each new error flashes.
void niveau_console(int niveau);
int niveau_console_courant();
int niveau_console_en_attente();  // AUCUN_NIVEAU when none
// Called by the main timer: the pending level becomes current and colours the console; at
// level 2 or more the bottom panel is made at least 150 pixels high.
void appliquer_couleur_console();
// Level 0, white, console emptied; cacher_console also hides the panel; montrer_console
// shows it.
void effacer_console();
// Level 0 and white, the lines kept (the console's "white" button).
void blanchir_console();
void cacher_console();
void montrer_console();

// Queues each "|"-separated piece of the text as "hh:nn piece"; the red colour turns the
// console red at once. console_piste does the same into the pistes' console.
void console_couleur(int couleur, const std::string& texte);
void console_piste(int couleur, const std::string& texte);
void console_et_piste(int couleur, const std::string& texte);

// The lines waiting for the console panel / for the pistes' console (at most 50 each),
// taken out of their queue. Called by the main timer.
std::vector<std::string> prendre_console_attente();
std::vector<std::string> prendre_console_piste_attente();
// The same lines of the pistes' console with the colour each was queued in.
struct LigneCouleur {
  std::string texte;
  int couleur = COULEUR_NOIRE;
};
std::vector<LigneCouleur> prendre_console_piste_couleurs();
// True once when the pistes' console was turned red since the last call.
bool prendre_console_piste_rouge();
// The lines waiting, left in the queue (for tests and the panel's own checks).
std::vector<std::string> console_attente();

// The status message of the main window's status bar.
void fixer_message(const std::string& texte);
std::string message_statut();

// ---- traces ----

// The text (cut to 400 characters + " ...") to the run log, then (cut to 200) to the console.
void tracer(const std::string& ligne);
// The text to the run log and as a developer trace.
void tracer_dvpt(const std::string& ligne);
// Only in development mode: tracer of "DVPT: " + text, and a copy to the help window when
// the copy switch is on.
void dvpt(const std::string& ligne);
// console of the text when "|" + name + "|" occurs in the trace list.
void tracer_si(const std::string& nom, const std::string& texte);
// An error: the text (cut to 400) and the competition's status line to the run log, the text
// (cut to 200) to the console, the text to the journal as an error.
void erreur_console(const std::string& ligne);

// Development mode (the file "mode_dev.txt" at start-up; the menu "Show debug messages").
bool mode_developpement();
void fixer_mode_developpement(bool oui);
// The copy of developer traces to the help window: the help window installs its sink; the
// switch turns the copy on.
void fixer_copie_traces_aide(bool oui);
void installer_sortie_aide(std::function<void(const std::string&)> sortie);
std::function<void(const std::string&)> sortie_aide_installee();
// The trace list: names between "|" (set by the trace menu).
std::string liste_traces();
void fixer_liste_traces(const std::string& liste);

// Every console line queued in this run (the last 2000), oldest first, as queued: with its
// time stamp. For tests and the "write the console to a file" command.
std::vector<std::string> lignes_console();
void vider_lignes_console();

}  // namespace valdore
