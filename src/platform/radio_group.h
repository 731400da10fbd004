// A radio group: a framed box with a caption and a column of radio buttons, one item per
// line, of which at most one is chosen.
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class GroupeRadio : public Controle {
 public:
  explicit GroupeRadio(std::string nom) : Controle(std::move(nom)) {}

  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);

  const std::vector<std::string>& elements() const { return elements_; }
  void ajouter_element(const std::string& t);
  void vider();

  // The chosen item (from 0), or -1 for none. An index outside the items chooses none.
  int indice() const { return indice_; }
  void fixer_indice(int i);

  // The user clicks an item (the binding calls it; tests call it as the user would).
  void choisir_par_utilisateur(int i);
  std::function<void()> sur_clic;

 private:
  std::string legende_;
  std::vector<std::string> elements_;
  int indice_ = -1;
};

}  // namespace valdore
