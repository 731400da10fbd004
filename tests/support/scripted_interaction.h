// A scripted interaction port for the tests of the layers below the windows: each question
// put through base/interaction.h takes the next queued answer and is recorded with what it
// showed, so that a test of the language, the dictionary or the readers can answer the user's
// part and check what was asked without any window.
//
// With the queue empty every question gets the safe answer the console port gives (no,
// cancelled, values unchanged), silently. An answer of another kind than the question asks
// (a choice for a yes/no question) raises std::logic_error, so that a test whose questions
// come in another order than it expects fails at the first wrong one. Messages (information,
// attention) take no answer: they are only recorded.
#pragma once

#include "base/interaction.h"

#include <deque>
#include <string>
#include <vector>

namespace valdore::essai {

// One answer waiting in the queue.
struct ReponseScriptee {
  enum class Genre { oui, non, ok, annuler, choix, champs };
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
  // Forgets the questions put and the answers still queued.
  void effacer();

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

 private:
  // The next answer, checked against the kinds the question takes; nothing when the queue is
  // empty.
  bool prendre(std::initializer_list<ReponseScriptee::Genre> admis, const char* question,
               ReponseScriptee& r);
  std::deque<ReponseScriptee> reponses_;
  std::vector<QuestionPosee> posees_;
};

// The scripted port of the test executable (installed for the whole run by
// scripted_port_environment.h, and again by each GardeServices).
InteractionScriptee& port_scripte();

}  // namespace valdore::essai
