// The splitter on screen: a drag bar with the resize cursor of its axis (split cursor); a
// press and drag reports the distance moved since the press to the control, which resizes
// its target (the layout is the control's own, so the bar does not own the widgets around
// it as a QSplitter would).
#include "platform/qt/qt_control_kinds.h"
#include "platform/splitter.h"

#include <QFrame>
#include <QMouseEvent>

namespace valdore {

namespace {

class BarreSeparateur : public QFrame {
 public:
  explicit BarreSeparateur(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
  }
  std::function<void(int)> sur_glissement;
  bool horizontal = true;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    presse_ = true;
    depart_ = coordonnee(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!presse_) return;
    const int d = coordonnee(e) - depart_;
    if (d == 0) return;
    // The bar moves with the target it resizes: the next distance counts from here.
    depart_ += d;
    if (sur_glissement) sur_glissement(d);
  }
  void mouseReleaseEvent(QMouseEvent*) override { presse_ = false; }

 private:
  int coordonnee(QMouseEvent* e) const {
    const QPointF p = e->globalPosition();
    return static_cast<int>(horizontal ? p.y() : p.x());
  }
  bool presse_ = false;
  int depart_ = 0;
};

class LienSeparateur : public LienExterne {
 public:
  LienSeparateur(Separateur& s, BarreSeparateur* w) : LienExterne(s, w), s_(&s), barre_(w) {
    w->sur_glissement = [this](int d) {
      if (Separateur* s = s_) transmettre([s, d] { s->glisser_par_utilisateur(d); });
    };
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!s_ || !barre_ || ch.aspect != Aspect::apparence) return;
    barre_->horizontal = s_->horizontal();
    barre_->setCursor(s_->horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
  }
  void oublier() override { s_ = nullptr; }

 private:
  Separateur* s_;
  QPointer<BarreSeparateur> barre_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_separateur(Controle& c, QWidget* parent) {
  auto& s = static_cast<Separateur&>(c);
  return std::make_unique<LienSeparateur>(s, new BarreSeparateur(parent));
}

}  // namespace valdore
