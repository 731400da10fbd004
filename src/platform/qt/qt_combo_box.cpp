// The drop-down list on screen: a QComboBox, editable unless in the drop-down-list style.
#include "platform/combo_box.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_texts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

#include <vector>

namespace valdore {

namespace {

// A focus change inside the window (Tab, a click): not the window losing the keyboard to
// another window or to a pop-up, after which the control still has the focus of its form.
bool change_de_focus(const QFocusEvent* e) {
  return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

class LienListeDeroulante;

class ComboQt : public QComboBox {
 public:
  explicit ComboQt(QWidget* parent) : QComboBox(parent) {}
  LienListeDeroulante* lien = nullptr;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class LienListeDeroulante : public LienExterne {
 public:
  LienListeDeroulante(ListeDeroulante& l, ComboQt* w) : LienExterne(l, w), l_(&l), combo_(w) {
    w->lien = this;
    QObject::connect(w, &QComboBox::activated, &garde_, [this](int i) {
      if (ListeDeroulante* l = l_) transmettre([l, i] { l->choisir_par_utilisateur(i); });
    });
  }
  ~LienListeDeroulante() override {
    if (combo_) combo_->lien = nullptr;
  }
  void focus(bool entre) {
    ListeDeroulante* l = l_;
    if (!l) return;
    if (entre)
      transmettre([l] { l->entrer_par_utilisateur(); });
    else
      transmettre([l] { l->sortir_par_utilisateur(); });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!l_ || !combo_) return;
    const QSignalBlocker bloque(combo_);
    switch (ch.aspect) {
      case Aspect::apparence:
        combo_->setEditable(!l_->liste_seule());
        break;
      case Aspect::contenu: {
        // Filled again only when the items changed (the state is applied after every choice).
        if (l_->elements() != vus_) {
          vus_ = l_->elements();
          combo_->clear();
          for (const std::string& e : vus_) combo_->addItem(vers_qstring(e));
        }
        [[fallthrough]];
      }
      case Aspect::selection:
        combo_->setCurrentIndex(l_->indice());
        if (combo_->isEditable()) combo_->setEditText(vers_qstring(l_->texte()));
        break;
      default:
        break;
    }
  }
  void oublier() override { l_ = nullptr; }

 private:
  ListeDeroulante* l_;
  QPointer<ComboQt> combo_;
  std::vector<std::string> vus_;
};

void ComboQt::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (lien) lien->focus(true);
}

void ComboQt::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (lien && change_de_focus(e)) lien->focus(false);
}

}  // namespace

std::unique_ptr<LienExterne> lier_liste_deroulante(Controle& c, QWidget* parent) {
  auto* l = dynamic_cast<ListeDeroulante*>(&c);
  if (!l) return nullptr;
  return std::make_unique<LienListeDeroulante>(*l, new ComboQt(parent));
}

}  // namespace valdore
