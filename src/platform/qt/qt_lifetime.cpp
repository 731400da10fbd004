/*
 * Holds back deletions until the handlers are over, then passes them to deleteLater. A plain
 * object takes the same route inside a Porteur, whose destructor runs the stored function. Widgets
 * given up carry a property that parent_de_dialogue reads to avoid them.
 */
#include "platform/qt/qt_lifetime.h"

#include "platform/event_guard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QVariant>

#include <unordered_set>

namespace valdore {

namespace {

// Carries the end of a plain object: runs it when the toolkit deletes the carrier.
class Porteur : public QObject {
 public:
  explicit Porteur(std::function<void()> fin) : fin_(std::move(fin)) { vivants().insert(this); }
  ~Porteur() override {
    // Leaves the set before running fin_, so the loop at the application's end moves on to another
    // carrier each time.
    vivants().erase(this);
    if (fin_) fin_();
  }
  // The carriers not deleted yet: those left at the end of the application are deleted then.
  static std::unordered_set<Porteur*>& vivants() {
    static std::unordered_set<Porteur*> s;
    return s;
  }

 private:
  std::function<void()> fin_;
};

void au_depart_de_l_application() {
  static bool fait = false;
  if (fait || !QCoreApplication::instance()) return;
  fait = true;
  qAddPostRoutine([] {
    while (!Porteur::vivants().empty()) delete *Porteur::vivants().begin();
  });
}

}  // namespace

constexpr const char* FIN_DE_VIE = "valdore_fin_de_vie";

void detruire_apres_evenements(QObject* o) {
  if (!o) return;
  o->setProperty(FIN_DE_VIE, true);
  QPointer<QObject> p(o);
  apres_evenements([p] {
    if (p) p->deleteLater();
  });
}

bool en_fin_de_vie(const QObject* o) { return o && o->property(FIN_DE_VIE).toBool(); }

QWidget* parent_de_dialogue() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w) w = QApplication::activeWindow();
  if (!w || !w->isVisible()) return nullptr;
  // A doomed ancestor counts too, since deleting it deletes the window.
  for (QObject* o = w; o; o = o->parent())
    if (en_fin_de_vie(o)) return nullptr;
  return w;
}

void finir_apres_evenements(std::function<void()> fin) {
  if (!fin) return;
  // Without an application no event loop would carry out deleteLater, so fin is handed directly to
  // apres_evenements.
  if (!QCoreApplication::instance()) {
    apres_evenements(std::move(fin));
    return;
  }
  au_depart_de_l_application();
  auto* porteur = new Porteur(std::move(fin));
  QPointer<QObject> p(porteur);
  apres_evenements([p] {
    if (p) p->deleteLater();
  });
}

}  // namespace valdore
