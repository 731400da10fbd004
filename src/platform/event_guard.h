// Objects that outlive their own events. A window closed by its own button, a pop-up menu
// whose item opens a dialog, a form rebuilt by a handler of one of its controls: the toolkit
// is still inside that object's event handler when the program asks for its end. The binding
// counts the events it is handling for the program (a GardeEvenement around each handler it
// runs: a click, a key, a chosen menu item, a timer, a paint; proteger takes one), and every
// destruction of a binding object or a widget goes through apres_evenements: it runs once the
// outermost handler is over, never while one is on the stack. The binding then hands widgets
// to the toolkit's own deferred deletion, which runs back in the event loop.
//
// This header holds the count and the queue only (plain C++); platform/qt/qt_lifetime.h
// destroys Qt objects through it.
#pragma once

#include <functional>

namespace valdore {

// One event being handled for the program: counted while it lives. When the last one ends,
// what apres_evenements held runs (in the order it was asked; what runs may ask for more,
// which runs in the same turn).
class GardeEvenement {
 public:
  GardeEvenement();
  ~GardeEvenement();
  GardeEvenement(const GardeEvenement&) = delete;
  GardeEvenement& operator=(const GardeEvenement&) = delete;
};

// The number of handlers on the stack (0: none).
int profondeur_evenements();

// Runs fin at once when no handler is on the stack, else once the outermost one is over.
// An exception that escapes fin goes to erreur_non_traitee (platform/error_hook.h).
void apres_evenements(std::function<void()> fin);

}  // namespace valdore
