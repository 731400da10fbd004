// A memo: lines of text, appended one by one (a console), replaced, or typed by the user when
// it is not read-only. With a maximum set, the oldest lines go as new ones come. Each line
// has its text colour (COULEUR_DEFAUT: the memo's font colour), kept with it as lines go; the
// memo's background is the control's colour. A click in the memo runs sur_clic.
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class Memo : public Controle {
 public:
  explicit Memo(std::string nom) : Controle(std::move(nom)) {}

  const std::vector<std::string>& lignes() const { return lignes_; }
  size_t nombre_lignes() const { return lignes_.size(); }
  // The lines joined by CR LF, as the desktop toolkit gives a memo's text.
  std::string texte() const;

  void ajouter(const std::string& ligne, Couleur couleur = COULEUR_DEFAUT);
  // The colour of line i (COULEUR_DEFAUT past the end, or for a line without one).
  Couleur couleur_ligne(size_t i) const;
  // Replaced lines take the default colour.
  void fixer_lignes(std::vector<std::string> lignes);
  // Cuts the text at CR LF, CR or LF.
  void fixer_texte(const std::string& texte);
  void vider();

  // 0: no limit.
  size_t max_lignes() const { return max_lignes_; }
  void fixer_max_lignes(size_t n);

  bool lecture_seule() const { return lecture_seule_; }
  void fixer_lecture_seule(bool l);

  // The user changed the text (binding); runs sur_modification. Ignored when read-only.
  void modifier_par_utilisateur(const std::string& texte);
  std::function<void()> sur_modification;

  // The user's click in the memo (the binding calls it).
  void cliquer() {
    if (sur_clic && actif()) sur_clic();
  }
  std::function<void()> sur_clic;

 private:
  void couper();
  std::vector<std::string> lignes_;
  std::vector<Couleur> couleurs_;  // one a line
  size_t max_lignes_ = 0;
  bool lecture_seule_ = false;
};

}  // namespace valdore
