// The check box on screen: a QCheckBox whose caption and tick follow the CaseACocher; the
// user's click goes back to it.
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
    const QSignalBlocker bloque(boite_);
    switch (ch.aspect) {
      case Aspect::texte:
        boite_->setText(vers_qstring(c_->legende()));
        break;
      case Aspect::selection:
        boite_->setChecked(c_->cochee());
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
  auto* b = dynamic_cast<CaseACocher*>(&c);
  if (!b) return nullptr;
  return std::make_unique<LienCaseACocher>(*b, new QCheckBox(parent));
}

}  // namespace valdore
