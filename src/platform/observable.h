// Change notification of the plain control state. Every control, menu item and timer is an
// Observable; the Qt binding (and any test) registers an Observateur and is told what changed,
// so that it can mirror the state without polling. Window code never sees the observers.
#pragma once

#include <cstdint>
#include <vector>

namespace valdore {

// What changed in a control.
enum class Aspect : uint8_t {
  texte,  // caption or hint
  visibilite,
  activation,      // enabled flag
  geometrie,       // position or size
  apparence,       // colour, font, border, alignment of the text
  contenu,         // the whole content (memo lines, all grid cells)
  cellule,         // one grid cell: ligne and colonne given
  ligne_ajoutee,   // one memo line appended at index ligne
  structure,       // children, row or column counts, fixed rows and columns
  coche,           // check mark
  selection,       // grid selection or current cell
  largeurs,        // grid column widths or row height
  popup,           // a pop-up menu asks to be shown at (ligne, colonne) = (y, x) screen pixels
  redessin,        // a drawing area asks to be painted again
  resultat_modal,  // a modal form received its result and closes
  fermeture,       // a form was closed
  premier_plan,    // a form asks to be brought to the front
  minimisation,    // a form asks to be minimised or restored
  ordre_tab,       // a form's order of the Tab key changed
  destruction,     // the source is being destroyed: drop every pointer to it
};

struct Changement {
  Aspect aspect;
  int ligne = -1;
  int colonne = -1;
};

class Observable;

class Observateur {
 public:
  virtual ~Observateur() = default;
  virtual void changement(Observable& source, const Changement& ch) = 0;
};

class Observable {
 public:
  Observable() = default;
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  // Observers are told of the destruction and must not touch the source afterwards.
  virtual ~Observable();

  void ajouter_observateur(Observateur* o);
  void retirer_observateur(Observateur* o);

 protected:
  // Tells every observer; an observer may remove itself (or another one) while being told.
  void signaler(const Changement& ch);
  void signaler(Aspect a) { signaler(Changement{a}); }

 private:
  std::vector<Observateur*> observateurs_;
  uint32_t profondeur_ = 0;  // nesting of signaler, while removals are deferred
  bool retraits_en_attente_ = false;
};

}  // namespace valdore
