// The scroll bar on screen: a QScrollBar, vertical or horizontal.
#include "platform/qt/qt_control_kinds.h"
#include "platform/scroll_bar.h"

#include <QScrollBar>

namespace valdore {

namespace {

// Ties the control to its widget in both directions: a move of the widget reaches
// defiler_par_utilisateur through transmettre, and a change of the control comes back through
// appliquer.
class LienBarreDefilement : public LienExterne {
 public:
  LienBarreDefilement(BarreDefilement& b, QScrollBar* w) : LienExterne(b, w), b_(&b), barre_(w) {
    QObject::connect(w, &QScrollBar::valueChanged, &garde_, [this](int v) {
      // b_ is read at each signal, since oublier may have cleared it.
      if (BarreDefilement* b = b_) transmettre([b, v] { b->defiler_par_utilisateur(v); });
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!b_ || !barre_) return;
    // setRange and setValue emit valueChanged when the value moves; unblocked, it would come back
    // to the control as a scroll by the user.
    const QSignalBlocker bloque(barre_);
    if (ch.aspect == Aspect::apparence)
      barre_->setOrientation(b_->horizontale() ? Qt::Horizontal : Qt::Vertical);
    if (ch.aspect == Aspect::contenu) {
      // The range goes before the value: QScrollBar clamps to its range, so position 80 under an
      // old maximum of 50 would show 50.
      barre_->setRange(0, b_->maximum());
      barre_->setPageStep(b_->page());
      barre_->setSingleStep(b_->pas());
    }
    if (ch.aspect == Aspect::contenu || ch.aspect == Aspect::selection)
      barre_->setValue(b_->position());
  }
  void oublier() override { b_ = nullptr; }

 private:
  BarreDefilement* b_;
  QPointer<QScrollBar> barre_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_barre_defilement(Controle& c, QWidget* parent) {
  auto& b = static_cast<BarreDefilement&>(c);
  auto* w = new QScrollBar(b.horizontale() ? Qt::Horizontal : Qt::Vertical, parent);
  return std::make_unique<LienBarreDefilement>(b, w);
}

}  // namespace valdore
