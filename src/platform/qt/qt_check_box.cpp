// The check box on screen: a QCheckBox whose clicks toggle the control.
#include <QCheckBox>

#include "platform/check_box.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_texts.h"

namespace valdore {

namespace {

class LienCaseACocher : public LienExterne {
 public:
  LienCaseACocher(CaseACocher& c, QCheckBox* w) : LienExterne(c, w), c_(&c), boite_(w) {
    QObject::connect(w, &QCheckBox::clicked, &garde_, [this] {
      if (CaseACocher* c = c_) transmettre([c] { c->cliquer_par_utilisateur(); });
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!c_ || !boite_) return;
    switch (ch.aspect) {
      case Aspect::texte:
        boite_->setText(vers_qstring(c_->legende()));
        break;
      case Aspect::selection:
        boite_->setChecked(c_->coche());
        break;
      default:
        break;
    }
  }
  void oublier() override { c_ = nullptr; }

 private:
  CaseACocher* c_;
  QPointer<QCheckBox> boite_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_case_a_cocher(Controle& c, QWidget* parent) {
  auto* k = dynamic_cast<CaseACocher*>(&c);
  if (!k) return nullptr;
  return std::make_unique<LienCaseACocher>(*k, new QCheckBox(parent));
}

}  // namespace valdore
