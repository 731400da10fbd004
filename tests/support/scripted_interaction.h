// A scripted interaction port for the tests of the layers below the windows: each question
// put through base/interaction.h takes the next queued answer and is recorded with what it
// showed, so that a test of the language, the dictionary or the readers can answer the user's
// part and check what was asked without any window.
//
// With the queue empty every question gets the safe answer the console port gives (no,
// cancelled, values unchanged), silently. An answer of another kind than the question asks
// (a choice for a yes/no question) raises std::logic_error, so that a test whose questions
// come in another order than it expects fails at the first wrong one. Messages (information,
// attention) take no answer: they are only recorded. A file name question takes a file answer
// (the path) or a cancel from the same queue; it is recorded apart from the other questions,
// and so are the reports (as the report window would hold them) and the help keys asked.
//
// A relay port (the dialog window's, in the executables that link it) receives what the
// script does not answer: a file name question without a file answer at the head of the
// queue, and every report and help key (recorded here too), so that a window test can read
// the help window and answer the file dialogs on the dialogs service as before.
#pragma once

#include "base/interaction.h"

#include <deque>
#include <string>
#include <vector>

namespace valdore::essai {

// One answer waiting in the queue.
struct ReponseScriptee {
  enum class Genre { oui, non, ok, annuler, choix, champs, fichier };
  Genre genre = Genre::annuler;
  int numero = 0;                   // a choice: the 1-based item chosen (0: none)
  std::vector<std::string> textes;  // typed fields: the texts of fields 1, 2, 3

  static ReponseScriptee oui() { return {Genre::oui, 0, {}}; }
  static ReponseScriptee non() { return {Genre::non, 0, {}}; }
  // Confirms as the question stands (a warning accepted, a choice or fields left as shown).
  static ReponseScriptee ok() { return {Genre::ok, 0, {}}; }
  static ReponseScriptee annuler() { return {Genre::annuler, 0, {}}; }
  static ReponseScriptee choisir(int numero) { return {Genre::choix, numero, {}}; }
  // Types the texts into the fields (an integer input takes the first), then confirms.
  static ReponseScriptee champs(std::vector<std::string> textes) {
    return {Genre::champs, 0, std::move(textes)};
  }
  // Chooses that path in a file name question.
  static ReponseScriptee fichier(std::string chemin) {
    return {Genre::fichier, 0, {std::move(chemin)}};
  }
};

// What one question put to the port showed, and what it answered.
struct QuestionPosee {
  enum class Genre {
    message,
    avertissement,
    question,
    choix,
    entier,
    champs,
    deux_entiers,
    mot_de_passe
  };
  Genre genre = Genre::message;
  SorteMessage sorte_message = SorteMessage::information;
  SorteQuestion sorte_question = SorteQuestion::normale;
  std::string texte;               // the message as asked (lines separated by CR)
  std::vector<std::string> choix;  // a choice: its items
  int preselection = 0;            // a choice: the 1-based item shown selected (0: none)
  bool avec_annuler = true;
  std::vector<std::string> genres;  // typed fields: their kinds
  std::vector<std::string> champs;  // typed fields (and integers): the texts shown in them
  bool defaut = false;              // a yes/no question: its default answer
  bool confirme = false;            // the answer: confirmed (yes, OK)
};

class InteractionScriptee : public Interaction {
 public:
  void ajouter_reponse(ReponseScriptee r) { reponses_.push_back(std::move(r)); }
  size_t reponses_en_attente() const { return reponses_.size(); }
  const std::vector<QuestionPosee>& posees() const { return posees_; }
  // The last question put (raises std::logic_error when none was).
  const QuestionPosee& derniere() const;
  // The text of the question of that rank, and of the last one ("" when there is none).
  std::string texte(size_t rang) const;
  std::string dernier_texte() const;
  // Forgets the questions put, the answers still queued, the file names asked, the report
  // and the help keys.
  void effacer();
  // The file name questions put, in order.
  const std::vector<DemandeNomFichier>& fichiers_demandes() const { return fichiers_; }
  // The lines of the report as its window holds them now (lines split at CR), whether it is
  // shown, and the help keys asked, in order.
  const std::vector<std::string>& rapport() const { return rapport_; }
  bool rapport_montre() const { return rapport_montre_; }
  const std::vector<std::string>& aides() const { return aides_; }
  // The relay port of every scripted port of the executable (not owned; nullptr: none).
  static void fixer_relais(Interaction* relais) { relais_courant() = relais; }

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
  // The relay's open questions (the dialog window's, where one is linked); none otherwise.
  int questions_ouvertes() const override {
    const Interaction* relais = relais_courant();
    return relais ? relais->questions_ouvertes() : 0;
  }

 private:
  // The next answer, checked against the kinds the question takes; nothing when the queue is
  // empty.
  bool prendre(std::initializer_list<ReponseScriptee::Genre> admis, const char* question,
               ReponseScriptee& r);
  std::deque<ReponseScriptee> reponses_;
  std::vector<QuestionPosee> posees_;
  std::vector<DemandeNomFichier> fichiers_;
  std::vector<std::string> rapport_;
  bool rapport_montre_ = false;
  std::vector<std::string> aides_;
  static Interaction*& relais_courant() {
    static Interaction* relais = nullptr;
    return relais;
  }
};

// The scripted port of the test executable (installed for the whole run by
// scripted_port_environment.h, and again by each GardeServices).
InteractionScriptee& port_scripte();

}  // namespace valdore::essai
