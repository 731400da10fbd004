// Command buttons on screen: a QPushButton that is the dialog's default button or takes
// the focus as the control says (Enter then presses it, as QDialog does for default
// buttons); a speed button is a flat QToolButton that never takes the focus.
#include "platform/command_buttons.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_texts.h"

#include <QFocusEvent>
#include <QPushButton>
#include <QToolButton>

namespace valdore {

namespace {

// A focus change inside the window (Tab, a click): not the window losing the keyboard to
// another window or to a pop-up, after which the control still has the focus of its form.
bool change_de_focus(const QFocusEvent* e) {
  return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

class BoutonQt;

class LienBoutonCommande : public LienExterne {
 public:
  LienBoutonCommande(Bouton& b, QAbstractButton* w) : LienExterne(b, w), b_(&b), bouton_(w) {
    QObject::connect(w, &QAbstractButton::clicked, &garde_, [this] {
      if (Bouton* b = b_) transmettre([b] { b->cliquer(); });
    });
  }
  void focus(bool entre) {
    auto* c = dynamic_cast<BoutonCommande*>(b_);
    if (!c || application_) return;
    if (entre)
      transmettre([c] { c->prendre_focus(); });
    else
      transmettre([c] { c->perdre_focus(); });
  }
  void souris() {
    if (auto* c = dynamic_cast<BoutonCommande*>(b_)) transmettre([c] { c->bouger_souris(); });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!b_ || !bouton_) return;
    auto* c = dynamic_cast<BoutonCommande*>(b_);
    auto* p = qobject_cast<QPushButton*>(bouton_.data());
    switch (ch.aspect) {
      case Aspect::texte:
        bouton_->setText(vers_qstring(b_->legende()));
        break;
      case Aspect::apparence:
        if (c && p) {
          p->setAutoDefault(true);
          p->setDefault(c->defaut());
        }
        break;
      case Aspect::selection:
        if (c && c->a_le_focus() && !bouton_->hasFocus()) bouton_->setFocus(Qt::OtherFocusReason);
        break;
      default:
        break;
    }
  }
  void oublier() override { b_ = nullptr; }

 private:
  Bouton* b_;
  QPointer<QAbstractButton> bouton_;
};

class BoutonQt : public QPushButton {
 public:
  explicit BoutonQt(QWidget* parent) : QPushButton(parent) { setMouseTracking(true); }
  LienBoutonCommande* lien = nullptr;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QPushButton::focusInEvent(e);
    if (lien) lien->focus(true);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QPushButton::focusOutEvent(e);
    if (lien && change_de_focus(e)) lien->focus(false);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QPushButton::mouseMoveEvent(e);
    if (lien) lien->souris();
  }
};

class LienBoutonQt : public LienBoutonCommande {
 public:
  LienBoutonQt(Bouton& b, BoutonQt* w) : LienBoutonCommande(b, w), w_bouton_(w) { w->lien = this; }
  ~LienBoutonQt() override {
    if (w_bouton_) w_bouton_->lien = nullptr;
  }

 private:
  QPointer<BoutonQt> w_bouton_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_bouton_commande(Controle& c, QWidget* parent) {
  if (auto* b = dynamic_cast<BoutonCommande*>(&c))
    return std::make_unique<LienBoutonQt>(*b, new BoutonQt(parent));
  if (auto* r = dynamic_cast<BoutonRapide*>(&c)) {
    auto* t = new QToolButton(parent);
    t->setAutoRaise(true);
    t->setFocusPolicy(Qt::NoFocus);
    return std::make_unique<LienBoutonCommande>(*r, t);
  }
  return nullptr;
}

}  // namespace valdore
