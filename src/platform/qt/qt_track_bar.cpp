// The track bar on screen: a horizontal QSlider with a tick at every step; a move of its thumb
// (mouse, wheel or keys) goes to the control, which keeps the position.
#include "platform/qt/qt_control_kinds.h"
#include "platform/track_bar.h"

#include <QSlider>

namespace valdore {

namespace {

class LienBarreDeSuivi : public LienExterne {
 public:
  LienBarreDeSuivi(BarreDeSuivi& b, QSlider* w) : LienExterne(b, w), b_(&b), curseur_(w) {
    curseur_->setTickPosition(QSlider::TicksBelow);
    curseur_->setTickInterval(1);
    curseur_->setSingleStep(1);
    curseur_->setPageStep(1);
    QObject::connect(w, &QSlider::valueChanged, &garde_, [this](int v) {
      if (BarreDeSuivi* b = b_) transmettre([b, v] { b->deplacer_par_utilisateur(v); });
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!b_ || !curseur_) return;
    const QSignalBlocker bloque(curseur_);
    if (ch.aspect == Aspect::contenu) curseur_->setRange(b_->minimum(), b_->maximum());
    if (ch.aspect == Aspect::contenu || ch.aspect == Aspect::selection)
      curseur_->setValue(b_->position());
  }
  void oublier() override { b_ = nullptr; }

 private:
  BarreDeSuivi* b_;
  QPointer<QSlider> curseur_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_barre_de_suivi(Controle& c, QWidget* parent) {
  auto* w = new QSlider(Qt::Horizontal, parent);
  return std::make_unique<LienBarreDeSuivi>(static_cast<BarreDeSuivi&>(c), w);
}

}  // namespace valdore
