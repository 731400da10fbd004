// A memo: lines of text, appended one by one (a console), replaced, or typed by the user when
// it is not read-only. With a maximum set, the oldest lines go as new ones come.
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

  void ajouter(const std::string& ligne);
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

 private:
  void couper();
  std::vector<std::string> lignes_;
  size_t max_lignes_ = 0;
  bool lecture_seule_ = false;
};

}  // namespace valdore
