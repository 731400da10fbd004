// A list box: lines of text, each carrying an object, one line or several selected (multi-
// selection), the focused line, and handlers for a selection change and a double click.
// In single selection the chosen line is `indice`; in multi-selection every line has its
// own selected flag and `indice` is the focused line.
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class BoiteListe : public Controle {
 public:
  explicit BoiteListe(std::string nom) : Controle(std::move(nom)) { fixer_taille(200, 150); }

  int nombre() const { return static_cast<int>(lignes_.size()); }
  const std::string& texte(int i) const;
  void* objet(int i) const;
  void ajouter(const std::string& texte, void* objet = nullptr);
  void inserer(int i, const std::string& texte, void* objet = nullptr);
  void supprimer(int i);
  void fixer_texte(int i, const std::string& texte);
  void vider();
  // Replaces every line at once (one notification).
  void remplacer(std::vector<std::string> textes, std::vector<void*> objets);

  bool multi_selection() const { return multi_; }
  void fixer_multi_selection(bool m);

  // The focused (single selection: the chosen) line, or -1.
  int indice() const { return indice_; }
  void fixer_indice(int i);
  bool selectionne(int i) const;
  void fixer_selectionne(int i, bool s);
  void tout_selectionner(bool s);
  int nb_selectionnes() const;

  // Fixed-pitch font for aligned columns of text.
  bool chasse_fixe() const { return chasse_fixe_; }
  void fixer_chasse_fixe(bool f);

  // What the user does (the binding calls these).
  void cliquer_par_utilisateur(int i);
  void selectionner_par_utilisateur(const std::vector<int>& lignes, int focus);
  void double_cliquer_par_utilisateur(int i);

  std::function<void()> sur_clic;
  std::function<void()> sur_double_clic;

 private:
  struct Ligne {
    std::string texte;
    void* objet = nullptr;
    bool selectionne = false;
  };
  std::vector<Ligne> lignes_;
  int indice_ = -1;
  bool multi_ = false;
  bool chasse_fixe_ = false;
};

}  // namespace valdore
