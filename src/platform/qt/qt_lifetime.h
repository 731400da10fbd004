// Destroying Qt objects and binding objects after the events under way (the rule of
// platform/event_guard.h, for the binding). A widget, menu, action or timer whose end is asked
// while a handler is on the stack (its own, or one that it called) stays until the outermost
// handler is over, then goes through the toolkit's deferred deletion, which runs once control
// is back in the event loop: by then no handler of the object is on the stack. Every
// destruction of the binding goes through here, so that the rule holds in one place.
//
// A binding object (a plain C++ link between a control and its widget) given here must be
// detached from its control and widget first: it lives on only as memory, until it goes with
// the deferred deletion.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

namespace valdore {

// Deletes the object once no handler is on the stack (deleteLater then); nothing for nullptr.
// An object deleted meanwhile (with its parent) is not deleted twice.
void detruire_apres_evenements(QObject* o);

// Runs fin (the destruction of a plain object) at the same moment a QObject given to
// detruire_apres_evenements would be deleted. What is still waiting when the application ends
// runs then.
void finir_apres_evenements(std::function<void()> fin);

// Whether the object waits for its destruction (given to detruire_apres_evenements, not
// deleted yet).
bool en_fin_de_vie(const QObject* o);

// The window that a dialog or a pop-up menu opens over: the modal window on top, else the
// active window; nullptr when that one is hidden or waits for its destruction (a dialog
// parented to it would go with it, while its own event loop runs).
QWidget* parent_de_dialogue();

template <class T>
void detruire_apres_evenements(std::unique_ptr<T> p) {
  if (!p) return;
  std::shared_ptr<T> porte(std::move(p));
  finir_apres_evenements([porte]() mutable { porte.reset(); });
}

}  // namespace valdore
