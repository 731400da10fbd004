// A single-line edit box: its text, caret and selection, maximum length, read-only and
// password mask, its place in the tab order, and the keyboard focus.
//
// Every typed key goes through taper(): the key handler (sur_touche) sees the character in
// the program's code page and may change it or set it to 0 to refuse it; what it lets
// through is then applied to the text (a printable character replaces the selection at
// the caret, 8 is the backspace, 22 pastes the clipboard text). The Qt binding turns the
// keys of the real keyboard into the same calls, so that a key filter behaves the same in
// a test and on screen.
#pragma once

#include "platform/control.h"
#include "platform/focus.h"

#include <functional>
#include <string>

namespace valdore {

// The key codes the edit box gives a meaning to.
namespace touches {
constexpr char retour_arriere = 8;
constexpr char coller = 22;
}  // namespace touches

class ZoneSaisie : public Controle, public Focalisable {
 public:
  explicit ZoneSaisie(std::string nom);
  ~ZoneSaisie() override;

  const std::string& saisie() const { return texte_; }
  // Sets the text as the program does (no key handler); the caret goes to the end.
  void fixer_saisie(const std::string& t);

  // Caret position (0-based, before the character of that index) and selection length.
  int debut_selection() const { return debut_selection_; }
  int longueur_selection() const { return longueur_selection_; }
  void fixer_selection(int debut, int longueur);
  std::string texte_selectionne() const;
  // Replaces the selection with the text at the caret (cut to the maximum length).
  void remplacer_selection(const std::string& t);

  // 0: no limit.
  int longueur_max() const { return longueur_max_; }
  void fixer_longueur_max(int n);
  bool lecture_seule() const { return lecture_seule_; }
  void fixer_lecture_seule(bool l);
  // 0: characters shown; otherwise each character is shown as this one.
  char caractere_masque() const { return masque_; }
  void fixer_caractere_masque(char c);
  // Whether the Tab key stops on the box.
  bool arret_tab() const { return arret_tab_; }
  void fixer_arret_tab(bool a);

  // Keyboard focus within its form (platform/focus.h): taking it runs the exit handler of
  // the box that had it, then the enter handler of this one.
  void prendre_focus();
  bool a_le_focus();
  // The focus leaves the box: its exit handler runs.
  void perdre_focus();
  Fiche* fiche_focus() override { return fiche(); }

  // What the user does (the binding calls these; tests call them as the user would).
  // One key: the handler, then its effect. True when the key was applied.
  bool taper(char touche);
  // Each character of the text as one key.
  void taper_texte(const std::string& t);
  // Pastes the text: the handler is asked about key 22 first.
  bool coller(const std::string& t);
  // The text changed by an editing key the box does not filter (Delete, cut).
  void modifier_par_utilisateur(const std::string& t, int caret);
  void selectionner_par_utilisateur(int debut, int longueur);
  void entrer_par_utilisateur();
  void sortir_par_utilisateur();
  void double_cliquer();
  void bouger_souris();
  // The Enter key typed in the box: its handler (sur_touche_entree) may take it and answer
  // true; otherwise, or without a handler, the key goes on to the form (its focused or
  // default button). True when the box took the key.
  bool taper_entree();

  std::function<void(char&)> sur_touche;
  std::function<bool()> sur_touche_entree;
  std::function<void()> sur_entree;
  std::function<void()> sur_sortie;
  std::function<void()> sur_double_clic;
  std::function<void()> sur_modification;
  std::function<void()> sur_mouvement_souris;

 protected:
  void focus_perdu() override;
  void focus_recu() override;

 private:
  void changer_texte(std::string t, int caret);
  std::string texte_;
  int debut_selection_ = 0, longueur_selection_ = 0;
  int longueur_max_ = 0;
  bool lecture_seule_ = false;
  char masque_ = 0;
  bool arret_tab_ = true;
};

}  // namespace valdore
