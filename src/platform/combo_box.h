// A drop-down list: items, the chosen one, and the enter and exit handlers. In the
// drop-down-list style the user can only choose an item; otherwise the text may be typed.
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class ListeDeroulante : public Controle {
 public:
  explicit ListeDeroulante(std::string nom) : Controle(std::move(nom)) { fixer_taille(145, 23); }

  const std::vector<std::string>& elements() const { return elements_; }
  void ajouter_element(const std::string& t);
  void vider();

  // The chosen item (from 0), or -1; an index outside the items chooses none.
  int indice() const { return indice_; }
  void fixer_indice(int i);
  // The text shown: the chosen item's in the drop-down-list style.
  std::string texte() const;
  void fixer_texte(const std::string& t);

  bool liste_seule() const { return liste_seule_; }
  void fixer_liste_seule(bool l);

  // What the user does (the binding calls these).
  void choisir_par_utilisateur(int i);
  void entrer_par_utilisateur();
  void sortir_par_utilisateur();

  std::function<void()> sur_changement;
  std::function<void()> sur_entree;
  std::function<void()> sur_sortie;

 private:
  std::vector<std::string> elements_;
  int indice_ = -1;
  std::string texte_;
  bool liste_seule_ = false;
};

}  // namespace valdore
