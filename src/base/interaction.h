// The interaction port: every question that code below the windows puts to the user goes
// through here. The layers below the windows (language texts, readers, the object language,
// the competition's operations) call the free functions; the program's dialog window
// implements the port and start-up installs it. Until then (and in the tests of the lower
// layers) the console port answers: it writes the message to the console and gives the safe
// answer (no, cancelled, values unchanged), so that nothing below the windows ever blocks.
//
// Beyond the questions, the port chooses file and folder names (open, save, folder) and shows
// reports (a text the user may read or print, in the help window of the programs) and help
// sections: the console port cancels the choice and writes the report or the key to the
// console.
//
// Texts are in the program's code page; lines are separated by CR. Calls run on the main
// thread and return when the user has answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace valdore {

// The look of a message: a plain information, a yellow one, or a red warning.
enum class SorteMessage { information, information_jaune, attention };
// The look of a yes/no question.
enum class SorteQuestion { normale, rouge, jaune };

// A file name to choose: one to open (it exists), one to save to, or a folder.
enum class SorteNomFichier { ouvrir, enregistrer, dossier };
struct DemandeNomFichier {
  SorteNomFichier sorte = SorteNomFichier::ouvrir;
  std::string titre;
  std::string dossier_initial;
  std::string nom_initial;
  // Filters as pairs of a label and patterns separated by "|", patterns of one filter
  // separated by ";" ("valdore windows|*.vdw|All|*.*").
  std::string filtre;
  std::string extension_defaut;  // without the dot; added to a saved name that has none
};

// How a report reaches its window: replacing what it showed (normal look, or red, bold and
// larger for a failure), added below it, or the window only shown or hidden.
enum class SorteRapport { nouveau, nouveau_rouge, ajout, montrer, cacher };

class Interaction {
 public:
  virtual ~Interaction() = default;
  virtual void message(SorteMessage genre, const std::string& texte) = 0;
  // OK and cancel; true on OK.
  virtual bool avertissement(const std::string& texte) = 0;
  // Yes and no; true on yes.
  virtual bool question(SorteQuestion genre, const std::string& texte, bool defaut) = 0;
  // One choice among the lines of `choix` (see choix_gen below).
  virtual void choix_gen(const std::string& texte, const std::string& choix, bool avec_annuler,
                         bool& confirme, std::string& lettre, int& indice) = 0;
  // One integer field; confirmed, the value becomes the number typed.
  virtual void lire_entier(const std::string& texte, int& valeur, bool& confirme,
                           bool avec_annuler) = 0;
  // One to three typed fields (see lire_champs_impl below).
  virtual void lire_champs(const std::string& genre1, const std::string& genre2,
                           const std::string& genre3, const std::string& texte,
                           const std::string& libelle2, const std::string& libelle3,
                           std::string& texte1, std::string& texte2, std::string& texte3,
                           int largeur, bool& confirme) = 0;
  // Two integers; confirmed, both become the numbers typed (a wrong text raises an error and
  // neither changes); cancelled, both are left alone.
  virtual void lire_deux_entiers(const std::string& texte, const std::string& libelle2,
                                 int& entier1, int& entier2, bool& confirme) = 0;
  // A password satisfying the rules, or cancelled.
  virtual void saisir_mot_de_passe(const std::string& invite, std::string& mot_de_passe,
                                   bool& confirme) = 0;
  // The full path chosen; nothing when cancelled.
  virtual std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier& d) = 0;
  // A report (see SorteRapport; the text is empty for montrer and cacher).
  virtual void rapport(SorteRapport sorte, const std::string& texte) = 0;
  // The help section of that key.
  virtual void aide(const std::string& cle) = 0;
  // How many of the port's questions are open on screen now (the console port never has
  // one): work that would change the screen under an open question waits for its answer.
  virtual int questions_ouvertes() const { return 0; }
};

// The console port: each message goes to the console, each question gets its safe answer.
class InteractionConsole : public Interaction {
 public:
  void message(SorteMessage genre, const std::string& texte) override;
  bool avertissement(const std::string& texte) override;
  bool question(SorteQuestion genre, const std::string& texte, bool defaut) override;
  void choix_gen(const std::string& texte, const std::string& choix, bool avec_annuler,
                 bool& confirme, std::string& lettre, int& indice) override;
  void lire_entier(const std::string& texte, int& valeur, bool& confirme,
                   bool avec_annuler) override;
  void lire_champs(const std::string& genre1, const std::string& genre2, const std::string& genre3,
                   const std::string& texte, const std::string& libelle2,
                   const std::string& libelle3, std::string& texte1, std::string& texte2,
                   std::string& texte3, int largeur, bool& confirme) override;
  void lire_deux_entiers(const std::string& texte, const std::string& libelle2, int& entier1,
                         int& entier2, bool& confirme) override;
  void saisir_mot_de_passe(const std::string& invite, std::string& mot_de_passe,
                           bool& confirme) override;
  std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier& d) override;
  void rapport(SorteRapport sorte, const std::string& texte) override;
  void aide(const std::string& cle) override;
};

// Installs the port (not owned; it must outlive its use); nullptr puts the console port back.
void installer_interaction(Interaction* port);
// The port installed; nullptr while the console port answers.
Interaction* interaction_installee();
// The port in use (the console port when none is installed).
Interaction& interaction();
// The questions of the port in use open on screen now (Interaction::questions_ouvertes).
int questions_ouvertes();

// ---- the questions, as the layers ask them ----

void information(const std::string& message);
void information_jaune(const std::string& message);
void attention(const std::string& message);
// attention() for code that is already reporting a failure: a failure to show the message
// is logged (noter_exception_avalee of base/errors.h) and goes no further, so that the report
// never replaces the failure it reports.
void montrer_attention(const std::string& message);
bool avertissement(const std::string& message);
// The button of the default answer has the focus (Enter).
bool question(const std::string& message, bool defaut);
bool question_rouge(const std::string& message, bool defaut);
bool question_jaune(const std::string& message, bool defaut);

// A choice among radio buttons, one choice per line of `choix` (lines separated by CR).
// The index is 1-based; 0 or beyond the count means none, before and after.
void choix(const std::string& message, const std::string& choix, int& indice, bool& confirme);
void choix_ok(const std::string& message, const std::string& choix, int& indice);
// A letter (not empty, not a blank) preselects the last choice whose text begins with it
// instead of the index; on return the letter is the chosen item's first character, or a blank.
// A message that begins with "!" is shown red.
void choix_gen(const std::string& message, const std::string& choix, bool avec_annuler,
               bool& confirme, std::string& lettre, int& indice);
// choix_gen (with a cancel button) over a list of items: the 0-based index chosen, from the
// 0-based preselection (-1: none); nothing when cancelled, refused or when no item is chosen.
std::optional<int> choix_parmi(const std::string& message, const std::vector<std::string>& elements,
                               int preselection);

// One integer field (empty for a negative value). Confirmed, the value becomes the number
// typed; a text that is no number leaves it as it was.
void lire_entier(const std::string& message, int& valeur, bool& confirme);
void lire_entier_ok(const std::string& message, int& valeur);

// One to three typed fields. Kinds: "int", "alphanum", "pass", "date", "time"; any other
// (callers use "string" and "chaine") gives a text field; an empty kind 2 or 3: no field.
// Confirmed, each text receives its field's text.
void lire_champs(const std::string& genre1, const std::string& genre2, const std::string& message,
                 bool& confirme, std::string& texte1, std::string& texte2,
                 const std::string& libelle2);
void lire_champs_gen(const std::string& genre1, const std::string& genre2,
                     const std::string& message, bool& confirme, std::string& texte1,
                     std::string& texte2, const std::string& libelle2, int largeur);
void lire_champs_impl(const std::string& genre1, const std::string& genre2,
                      const std::string& genre3, const std::string& message,
                      const std::string& libelle2, const std::string& libelle3, std::string& texte1,
                      std::string& texte2, std::string& texte3, int largeur, bool& confirme);
void lire_deux_entiers(const std::string& message, const std::string& libelle2, int& entier1,
                       int& entier2, bool& confirme);
// Asks a password until it satisfies the rules (empty, or at least 6 letters, digits and
// allowed signs) or the user cancels. `invite` may be empty.
void saisir_mot_de_passe(const std::string& invite, std::string& mot_de_passe, bool& confirme);

// A file or folder name chosen by the user; nothing when cancelled.
std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier& d);

// The report window: its text replaced (normal look; red, bold and larger), or added to
// without emptying it; the first two show the window. montrer_rapport and cacher_rapport
// show or hide it as it stands.
void afficher_texte_aide(const std::string& texte);
void afficher_texte_aide_rouge(const std::string& texte);
void ajouter_texte_aide(const std::string& texte);
void montrer_rapport();
void cacher_rapport();
// Shows the help section of the key.
void aide(const std::string& cle);

}  // namespace valdore
