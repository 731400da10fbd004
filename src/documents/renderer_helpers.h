// Small helpers shared by the page renderers of the documents library: the label lines of a
// field description, its kind for the fitting rules, whether it is a margin column, and the
// present members of a team.
#pragma once

#include "lang/values.h"
#include "platform/canvas.h"

#include <string>
#include <vector>

namespace valdore {

// A canvas that draws nothing: the measuring passes of the renderers that draw as they go
// place everything on it (texts are measured by the canvas's font as on any canvas).
class CanevasMuet : public Canevas {
 public:
  CanevasMuet(double largeur, double hauteur) : largeur_(largeur), hauteur_(hauteur) {}
  double largeur() const override { return largeur_; }
  double hauteur() const override { return hauteur_; }
  void ecrire(double, double, const std::string&) override {}
  void ligne(double, double, double, double) override {}
  void rectangle(const Rect&) override {}
  void remplir(const Rect&) override {}
  void cadre(const Rect&) override {}

 private:
  double largeur_, hauteur_;
};

// The text of the field description's label (a message key), its lines separated by "¤".
std::vector<std::string> lignes_libelle(Alo* description, Alo* champ);
// The present members of a team in the order of the team check (a new list; the caller
// frees its cells).
Alo* membres_equipe(Alo* equipe);
// Whether the description's label is the symbol marge.
bool description_marge(Alo* description);
// The field's kind as the fitting rules read it (date, entier, chaine ...), lower case.
std::string genre_champ(Alo* description);

}  // namespace valdore
