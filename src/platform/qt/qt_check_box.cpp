// The check box on screen, a QCheckBox, and the radio button, a QRadioButton: a click goes
// to the control, which decides the mark (a radio button clears its siblings itself).
#include "platform/check_box.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_texts.h"

#include <QCheckBox>
#include <QRadioButton>

namespace valdore {

namespace {

class LienBoiteAMarque : public LienExterne {
 public:
  LienBoiteAMarque(BoiteAMarque& c, QAbstractButton* w) : LienExterne(c, w), c_(&c), boite_(w) {
    boite_->setAutoExclusive(false);
    QObject::connect(boite_, &QAbstractButton::clicked, &garde_, [this](bool) {
      if (BoiteAMarque* c = c_) transmettre([c] { c->cliquer_par_utilisateur(); });
      // The control decides: the box shows its mark again once the click is handled.
      if (c_ && boite_) {
        ++application_;
        boite_->setChecked(c_->coche());
        --application_;
      }
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!c_ || !boite_) return;
    switch (ch.aspect) {
      case Aspect::texte:
        boite_->setText(vers_qstring(c_->legende()));
        break;
      case Aspect::coche:
      case Aspect::selection:
        boite_->setChecked(c_->coche());
        break;
      default:
        break;
    }
  }
  void oublier() override { c_ = nullptr; }

 private:
  BoiteAMarque* c_;
  QPointer<QAbstractButton> boite_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_case_a_cocher(Controle& c, QWidget* parent) {
  if (auto* r = dynamic_cast<BoutonRadio*>(&c))
    return std::make_unique<LienBoiteAMarque>(*r, new QRadioButton(parent));
  if (auto* k = dynamic_cast<BoiteAMarque*>(&c))
    return std::make_unique<LienBoiteAMarque>(*k, new QCheckBox(parent));
  return nullptr;
}

}  // namespace valdore
