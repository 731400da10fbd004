// The radio group on screen: a QGroupBox holding one QRadioButton per item, in a column.
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_lifetime.h"
#include "platform/qt/qt_texts.h"
#include "platform/radio_group.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace valdore {

namespace {

class LienGroupeRadio : public LienExterne {
 public:
  LienGroupeRadio(GroupeRadio& g, QGroupBox* w) : LienExterne(g, w), g_(&g), boite_(w) {
    disposition_ = new QVBoxLayout(w);
    disposition_->setContentsMargins(8, 2, 8, 2);
    disposition_->setSpacing(0);
    groupe_ = new QButtonGroup(w);
    groupe_->setExclusive(true);
    QObject::connect(groupe_, &QButtonGroup::idClicked, &garde_, [this](int id) {
      if (GroupeRadio* g = g_) transmettre([g, id] { g->choisir_par_utilisateur(id); });
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!g_ || !boite_) return;
    switch (ch.aspect) {
      case Aspect::texte:
        boite_->setTitle(vers_qstring(g_->legende()));
        break;
      case Aspect::contenu:
        reconstruire();
        [[fallthrough]];
      case Aspect::selection: {
        const int i = g_->indice();
        if (i >= 0 && i < static_cast<int>(boutons_.size())) {
          boutons_[static_cast<size_t>(i)]->setChecked(true);
        } else {
          // No choice: every button off (an exclusive group keeps one on otherwise).
          groupe_->setExclusive(false);
          for (QRadioButton* b : boutons_) b->setChecked(false);
          groupe_->setExclusive(true);
        }
        break;
      }
      default:
        break;
    }
  }
  void oublier() override { g_ = nullptr; }

 private:
  // Rebuilt only when the items changed: the state is applied again after every click,
  // while the clicked button is still handling it.
  void reconstruire() {
    if (g_->elements() == vus_ && boutons_.size() == vus_.size()) return;
    vus_ = g_->elements();
    for (QRadioButton* b : boutons_) {
      groupe_->removeButton(b);
      b->hide();
      detruire_apres_evenements(b);
    }
    boutons_.clear();
    int id = 0;
    for (const std::string& e : g_->elements()) {
      auto* b = new QRadioButton(vers_qstring(e), boite_);
      groupe_->addButton(b, id++);
      disposition_->addWidget(b);
      boutons_.push_back(b);
    }
  }

  GroupeRadio* g_;
  QPointer<QGroupBox> boite_;
  QVBoxLayout* disposition_;
  QButtonGroup* groupe_;
  std::vector<QRadioButton*> boutons_;
  std::vector<std::string> vus_;
};

}  // namespace

std::unique_ptr<LienExterne> lier_groupe_radio(Controle& c, QWidget* parent) {
  auto* g = dynamic_cast<GroupeRadio*>(&c);
  if (!g) return nullptr;
  return std::make_unique<LienGroupeRadio>(*g, new QGroupBox(parent));
}

}  // namespace valdore
