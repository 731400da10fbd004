// The help window: one non-modal text window for the program's help, for lists of results
// the user may want to print (duplicates found, checks, histories) and for developer
// traces. Help texts come from a help file per language in the texts folder, in sections
// named by keys; what the window shows can become a printable document of the document
// window, and the whole help file can be opened as one document.
//
// Help file: 8-bit text, first line "#aides_valdore=" name "/" code ";" title; then sections,
// each from a line "##key" to the line "##fin_aide"; lines that begin with "$$$" are
// comments. Lines are compared lower-cased with runs of blanks reduced to one. Inside a help
// line, "#word" stands for the text of the key word, shown between double quotes.
#pragma once

#include "base/interaction.h"
#include "lang/values.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "services/document_services.h"

#include <string>

namespace valdore {

class TFicheAide : public Fiche {
 public:
  TFicheAide();

  Memo MemoAide{"MemoAide"};
  Menu MainMenu1{"MainMenu1"};
  ElementMenu& document1;
  ElementMenu& Effacer1;
  ElementMenu& fermer1;
  ElementMenu& Effaceretfermer1;

  // The memo's lines as a document of the document window.
  void document1Click();
  // Empties the memo, white again.
  void Effacer1Click();
  void fermer1Click();
  void Effaceretfermer1Click();
  // A key in the memo: Escape (27) closes the window.
  void MemoAideKeyDown(int touche);
};

// The one help window of the run.
TFicheAide& fiche_aide();
// The menu captions in the chosen language.
void traduire_menu_aide();

// The texts folder in which the help files are looked for: the shipped texts folder until
// start-up sets the installation's.
std::string dossier_aides();
void fixer_dossier_aides(const std::string& dossier);

// The main help file: "aides_fra.txt" when the option textes_valdore begins with
// "textes_fra", else "aides_eng.txt", in the texts folder.
std::string fichier_aides();

// The help window's side of the interaction port's help and reports (base/interaction.h:
// aide, afficher_texte_aide ..., which the dialog window's port sends here).
//
// Shows a help section: from the main help file, else from the fallback file named by the
// option aide_valdore_arriere, else the message that there is no help for the key. The
// "Document" item is disabled for the general document help only.
void aide_fenetre(const std::string& cle);
// Shows the section of the file in the window; false when it was not found (or the file
// could not be read, or has no help header).
bool afficher_aide_fichier(const std::string& fichier, const std::string& cle);
// "#word" replaced by the text of the key word between double quotes.
std::string remplacer_cles_aide(const std::string& ligne);

// The text in the window: emptied first, normal look (white, 8 points); the same on red,
// 12 points, bold; added without emptying. The first two show the window.
void afficher_texte_aide_fenetre(const std::string& texte);
void afficher_texte_aide_rouge_fenetre(const std::string& texte);
void ajouter_texte_aide_fenetre(const std::string& texte);
// The worker of the three: the lines of the text (split at CR) into the memo.
void remplir_memo(Memo& memo, const std::string& texte, bool vider, bool grand, bool rouge);

// The whole main help file as one document (the main window's "Documentation" item).
void Documentation1Click();

}  // namespace valdore
