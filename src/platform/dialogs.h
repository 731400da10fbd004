// The one place through which window code shows modal dialogs: a message with buttons, a text
// input, a choice among items, file and folder dialogs, the font and colour dialogs, and any form
// of the program shown modally. The programs install the Qt service (real modal dialogs whose event
// loop keeps the timers running); tests install DialoguesEnregistres, queue the answers that the
// next dialogs receive, and read back what each dialog showed.
//
// Texts are in the program's code page; lines are separated by CR (an LF after it is dropped)
// or by LF.
#pragma once

#include "platform/colours_fonts.h"
#include "platform/form.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

enum class GenreMessage : uint8_t { information, attention, erreur, question, aucun };

// Buttons carry the modal-result numbers of the desktop toolkit.
enum class BoutonDialogue : int {
  ok = resultats::ok,
  annuler = resultats::annuler,
  abandonner = resultats::abandonner,
  reessayer = resultats::reessayer,
  ignorer = resultats::ignorer,
  oui = resultats::oui,
  non = resultats::non,
  tous = resultats::tous,
};

struct DemandeMessage {
  std::string titre;
  std::string texte;
  GenreMessage genre = GenreMessage::information;
  std::vector<BoutonDialogue> boutons{BoutonDialogue::ok};
  // The button chosen by Enter; the first button when it is not among them.
  BoutonDialogue defaut = BoutonDialogue::ok;
};

struct DemandeSaisie {
  std::string titre;
  std::string invite;
  std::string texte_initial;
  bool masque = false;  // password: the characters are not shown
};

struct DemandeChoix {
  std::string titre;
  std::string invite;
  std::vector<std::string> elements;
  int preselection = -1;  // index from 0; -1 for none
};

enum class GenreFichier : uint8_t { ouvrir, enregistrer, dossier };

struct DemandeFichier {
  GenreFichier genre = GenreFichier::ouvrir;
  std::string titre;
  std::string dossier_initial;
  std::string nom_initial;
  // Filters in the desktop toolkit's form: pairs of a label and patterns separated by "|",
  // patterns of one filter separated by ";" ("valdore windows|*.vdw|All|*.*").
  std::string filtre;
  std::string extension_defaut;  // without the dot; added to a saved name that has none
};

struct DemandePolice {
  std::string titre;
  Police police;  // the font offered at first
};

struct DemandeCouleur {
  std::string titre;
  Couleur couleur = couleurs::noir;  // the colour offered at first
};

class ServiceDialogues {
 public:
  virtual ~ServiceDialogues() = default;
  // The button pressed; the Escape key or the close box give annuler when there is such a
  // button, otherwise the default button.
  virtual BoutonDialogue message(const DemandeMessage& d) = 0;
  // The text typed; nothing when cancelled.
  virtual std::optional<std::string> saisir(const DemandeSaisie& d) = 0;
  // The index chosen (from 0); nothing when cancelled or when no item was chosen.
  virtual std::optional<int> choisir(const DemandeChoix& d) = 0;
  // The full path chosen; nothing when cancelled.
  virtual std::optional<std::string> fichier(const DemandeFichier& d) = 0;
  // Shows a form modally and returns its modal result (annuler when the user closes it).
  virtual int montrer_fiche(Fiche& f) = 0;
  // The font chosen in the font dialog; nothing when cancelled (a service without one
  // cancels).
  virtual std::optional<Police> police(const DemandePolice& d) { return std::nullopt; }
  // The colour chosen in the colour dialog; nothing when cancelled (a service without one
  // cancels).
  virtual std::optional<Couleur> couleur(const DemandeCouleur& d) { return std::nullopt; }
};

ServiceDialogues& dialogues();
// Installs a service (nullptr: back to the recording one that answers every dialog by its
// default). The caller keeps it alive.
void installer_dialogues(ServiceDialogues* s);

// Parses the filter text of DemandeFichier into (label, patterns) pairs.
std::vector<std::pair<std::string, std::vector<std::string>>> filtres_fichier(
    const std::string& filtre);

// One answer waiting in the queue of DialoguesEnregistres.
struct ReponseDialogue {
  enum class Genre : uint8_t { bouton, texte, choix, fichier, fiche, police, couleur, annuler };
  Genre genre = Genre::annuler;
  BoutonDialogue bouton = BoutonDialogue::ok;
  std::string texte;  // text typed, or path chosen
  int index = -1;
  int resultat = resultats::annuler;
  std::function<void(Fiche&)> action;        // what the user does in a modal form
  Police police_choisie;                     // the font of the font dialog
  Couleur couleur_choisie = couleurs::noir;  // the colour of the colour dialog

  static ReponseDialogue appuyer(BoutonDialogue b);
  static ReponseDialogue taper(std::string t);
  static ReponseDialogue choisir(int index);
  static ReponseDialogue fichier(std::string chemin);
  static ReponseDialogue police(Police p);
  static ReponseDialogue couleur(Couleur c);
  // A modal form: the action acts on it as the user would (fills fields, presses a button);
  // the form's modal result after it is the answer (annuler when the action did not close it).
  static ReponseDialogue fiche(std::function<void(Fiche&)> action);
  // A modal form closed at once with that result.
  static ReponseDialogue fiche_fermee(int resultat);
  // Cancels whatever dialog comes (Escape).
  static ReponseDialogue annuler();
};

// What one dialog showed, and the answer it gave.
struct DialogueMontre {
  enum class Genre : uint8_t { message, saisie, choix, fichier, fiche, police, couleur };
  Genre genre;
  std::string titre;
  std::string texte;  // message text, or prompt
  GenreMessage genre_message = GenreMessage::aucun;
  std::vector<BoutonDialogue> boutons;
  BoutonDialogue defaut = BoutonDialogue::ok;
  std::vector<std::string> elements;  // choices
  int preselection = -1;
  std::string texte_initial;  // input and file dialogs
  DemandeFichier demande_fichier;
  std::string nom_fiche;             // modal forms
  Police police;                     // the font offered by a font dialog
  Couleur couleur = couleurs::noir;  // the colour offered by a colour dialog
  // The answer given: the button, the text or path, the index, or the modal result.
  std::optional<BoutonDialogue> bouton;
  std::optional<std::string> reponse_texte;
  std::optional<int> reponse_index;
  int resultat = 0;
};

// Answers from a queue, records what was shown. With the queue empty a message takes its
// default button, a modal form returns annuler, and the other dialogs are cancelled. An
// answer of another kind than the dialog asks (a text for a message) raises
// std::logic_error, so that a test whose dialogs come in another order than it expects fails
// at the first wrong one.
class DialoguesEnregistres : public ServiceDialogues {
 public:
  DialoguesEnregistres() = default;
  ~DialoguesEnregistres() override;

  void ajouter_reponse(ReponseDialogue r) { reponses_.push_back(std::move(r)); }
  size_t reponses_en_attente() const { return reponses_.size(); }
  const std::vector<DialogueMontre>& montres() const { return montres_; }
  const DialogueMontre& dernier() const;
  void effacer() {
    montres_.clear();
    reponses_.clear();
  }

  BoutonDialogue message(const DemandeMessage& d) override;
  std::optional<std::string> saisir(const DemandeSaisie& d) override;
  std::optional<int> choisir(const DemandeChoix& d) override;
  std::optional<std::string> fichier(const DemandeFichier& d) override;
  int montrer_fiche(Fiche& f) override;
  std::optional<Police> police(const DemandePolice& d) override;
  std::optional<Couleur> couleur(const DemandeCouleur& d) override;

 private:
  std::optional<ReponseDialogue> prendre(ReponseDialogue::Genre attendu, const char* dialogue);
  std::deque<ReponseDialogue> reponses_;
  std::vector<DialogueMontre> montres_;
};

}  // namespace valdore
