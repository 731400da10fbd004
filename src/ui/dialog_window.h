// The program's own dialog window: every information, warning, question, choice and small
// input that the program puts to the user goes through one modal window, TFicheDialogue,
// built afresh for each request from the lines of its message and freed after it. It is a
// form of the platform layer shown through the one place for modal dialogs
// (platform/dialogs.h): on screen a real modal Qt dialog whose event loop keeps the main
// timer running; in tests the recording service answers it from its queue (the answers
// below act on the window as the user would).
//
// A registry counts the dialogs open at the same time: since a modal loop lets timer jobs
// and handlers open further dialogs, dialogs nest. At most five may be open: a further
// request is refused (its message goes to the console and the operation gives its safe
// answer: no, cancel, unchanged values). A request loop that keeps being refused is a
// runaway: the program then saves through the hook the shell installs, writes a crash
// note and ends.
//
// Texts are in the program's code page; lines are separated by CR (an LF after it is
// dropped). All operations run on the main thread and return when the dialog is closed.
#pragma once

#include "base/interaction.h"
#include "lang/values.h"
#include "platform/command_buttons.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

class Tedit1;

// Panel colours of the dialog kinds (the platform's blue-green-red integers).
namespace couleurs_dialogue {
constexpr Couleur vert = 0x00FF00;
constexpr Couleur jaune = 0x00FFFF;
constexpr Couleur rouge = 0x0000FF;
constexpr Couleur aqua = 0xFFFF00;
constexpr Couleur blanc = 0xFFFFFF;
}  // namespace couleurs_dialogue

// Dialogs open at once at most; a further request is refused.
constexpr int DIALOGUES_MAX = 5;
// Requests refused in a row, with five dialogs open all the while, that make a runaway.
constexpr int REFUS_EMBALLEMENT = 50;

class TFicheDialogue : public Fiche {
 public:
  TFicheDialogue();
  ~TFicheDialogue() override;

  Panneau Panel1{"Panel1"};
  GroupeRadio RadioGroupChoix{"RadioGroupChoix"};
  BoutonCommande btnOk{"btnOk"};
  BoutonCommande btnOUI{"btnOUI"};
  BoutonCommande btnNON{"btnNON"};
  BoutonCommande BtnCancel{"BtnCancel"};
  BoutonRapide BtnVoir{"BtnVoir"};
  Memo MemoDial{"MemoDial"};

  // The typed edit fields of an input dialog (owned through the component list), or none.
  Tedit1* editeur1 = nullptr;
  Tedit1* editeur2 = nullptr;
  Tedit1* editeur3 = nullptr;
  // Every label and edit field made for this dialog, in creation order.
  std::vector<std::unique_ptr<Controle>> composants;
  // Vertical position of the next line or control, and the step between lines.
  int haut_courant = 0;
  int pas_ligne = 0;
  bool avec_mot_de_passe = false;
  bool mot_de_passe_montre = false;

  // Shows or hides the characters of the password fields 1 and 2.
  void BtnVoirClick();
  // The mouse moved over the dialog: wakes the cursor of the slide show.
  void MouseMoveAll();
  void FormKeyDown() {}

  // The texts of the labels, in order (the title first).
  std::vector<std::string> lignes() const;
};

// The text-list window: a label, OK and cancel buttons above a memo of lines.
class TFicheLireMemo : public Fiche {
 public:
  TFicheLireMemo();
  Panneau Panel1{"Panel1"};
  Etiquette Label1{"Label1"};
  BoutonCommande BtnOk{"BtnOk"};
  BoutonCommande BtnAnnuler{"BtnAnnuler"};
  Memo Memo1{"Memo1"};
};
// The one text-list window of the run.
TFicheLireMemo& fiche_lire_memo();

// ---- the dialogs ----

// Installs this window as the interaction port (start-up does it; so do the tests that read
// what the window showed). The questions themselves are asked through base/interaction.h.
void installer_interaction_fenetre();

// A date; confirmed, the value becomes the date read from the text. A value replaced is
// freed unless something else holds it (liberer).
void lire_date(const std::string& message, Alo*& date, bool& confirme);
// Two times of day, as lire_date.
void lire_deux_moments(const std::string& message, const std::string& libelle2, Alo*& moment1,
                       Alo*& moment2, bool& confirme);

// The text-list window: the lines (display texts of the list's elements) in the memo; the
// memo's whole text (lines joined by CR LF) always comes back; the modal result (1 for OK).
int lire_memo(TFicheLireMemo& fiche, const std::string& legende, const std::string& libelle,
              std::string& texte, Alo* lignes);

// The message that refuses a character of a password: the character (the word "blank" for a
// space) and the characters allowed.
std::string message_caractere_interdit(char c);

// ---- building blocks (shared by the operations above) ----

// A new dialog, registered; nullptr when it cannot be made or is refused (five open).
std::unique_ptr<TFicheDialogue> creer_dialogue(Couleur couleur, const std::string& titre,
                                               const std::string& message);
// Adds the lines of the text as labels; the client width is at least the minimum.
void ajouter_texte_dialogue(TFicheDialogue& f, const std::string& texte, int largeur_min);
// Places the buttons named by the words ("ok", "ok-esc", "oui-non") and runs the window
// modally; its modal result (1 OK, 2 cancel, 6 yes, 7 no).
int montrer_dialogue(TFicheDialogue& f, const std::string& mots);
// Frees the window and its components; the count of open dialogs goes down.
void KillDialog(std::unique_ptr<TFicheDialogue>& f);

// ---- the registry of open dialogs ----

int nombre_dialogues_ouverts();
// The dialog last opened (the one the main timer brings to the front), or nullptr.
TFicheDialogue* dernier_dialogue_ouvert();
// The description of an open dialog (slot 0 the first opened): its title, " - ", the first
// 80 characters of its message.
std::string description_dialogue(int rang);

// ---- program end ----

// Run before the program ends on a runaway (a main station saves the open competition).
void fixer_sauvegarde_avant_arret(std::function<void()> sauvegarde);
std::function<void()> sauvegarde_avant_arret_installee();
// What ends the program (at once, without unwinding); tests install their own.
void fixer_fin_programme(std::function<void(int code)> fin);
std::function<void(int code)> fin_programme_installee();
// Ends the program: the save hook (its failure ignored), then the end.
void arreter_programme(int code);
// The crash note of a runaway: written to "bugValdore.txt" in the auxiliary folder of the
// competition opened last (its folder + "-AUX", created when missing), or to the log folder
// when none was opened, and opened with the system's default program; then the program
// ends through arreter_programme. Failures in the note are ignored.
void arret_trop_de_dialogues();
// The folder of the competition opened last (the shell sets it at each opening).
void fixer_dossier_derniere_competition(const std::string& dossier);
// The path of the crash note as it would be written now.
std::string chemin_note_arret();
// What flushes the queued console lines before an information or a question (the main
// timer installs it).
void fixer_vidage_console(std::function<void()> vidage);
std::function<void()> vidage_console_installe();

// ---- tests ----

// What one dialog of this window showed, recorded when it is shown (the last 200 kept).
struct DialogueAffiche {
  std::string titre;
  std::vector<std::string> lignes;  // the message lines, without the title
  Couleur couleur = 0;
  std::string boutons;              // the button words
  std::vector<std::string> choix;   // the radio items
  std::vector<std::string> champs;  // the texts of the edit fields as shown
  int resultat = 0;
};
const std::vector<DialogueAffiche>& dialogues_affiches();
void effacer_dialogues_affiches();

// Answers to queue on the recording dialog service (DialoguesEnregistres) for the dialogs of
// this window. Each acts on the window as the user would, then presses the button of the
// modal result (resultats::ok, annuler, oui, non).
ReponseDialogue repondre(int resultat);
// Types each text into the edit fields 1, 2, 3 (replacing their text, through their key
// filters), then presses the button.
ReponseDialogue repondre_champs(std::vector<std::string> textes, int resultat = resultats::ok);
// Chooses the radio item of that 1-based number (0: none), then presses the button.
ReponseDialogue repondre_choix(int numero, int resultat = resultats::ok);
// Presses Enter (the focused or default button).
ReponseDialogue repondre_entree();

}  // namespace valdore
