// The list box on screen: a QListWidget, single or extended selection, fixed-pitch font on
// demand; the user's clicks, selections and double clicks go back to the BoiteListe.
#include "platform/list_box.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_texts.h"

#include <QFontDatabase>
#include <QListWidget>

namespace valdore {

namespace {

// Keeps the widget and the control in step both ways: the connections pass the user's actions to
// the control through transmettre, and appliquer copies the control's state back to the widget.
class LienBoiteListe : public LienExterne {
 public:
  LienBoiteListe(BoiteListe& b, QListWidget* w) : LienExterne(b, w), b_(&b), liste_(w) {
    QObject::connect(w, &QListWidget::itemSelectionChanged, &garde_, [this] {
      BoiteListe* b = b_;
      if (!b || !liste_) return;
      std::vector<int> choisies;
      for (int i = 0; i < liste_->count(); ++i)
        if (liste_->item(i)->isSelected()) choisies.push_back(i);
      // The focus row is separate from the selection: with rows 1 and 3 selected and the focus on
      // 3, the control receives {1, 3} and 3. It is -1 when there is no current row.
      const int focus = liste_->currentRow();
      transmettre([b, choisies, focus] { b->selectionner_par_utilisateur(choisies, focus); });
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked, &garde_, [this](QListWidgetItem* it) {
      BoiteListe* b = b_;
      if (!b || !liste_) return;
      const int i = liste_->row(it);
      transmettre([b, i] { b->double_cliquer_par_utilisateur(i); });
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    if (!b_ || !liste_) return;
    // Without this, filling or selecting rows here would come back as a selection made by the
    // user.
    const QSignalBlocker bloque(liste_);
    switch (ch.aspect) {
      case Aspect::apparence: {
        liste_->setSelectionMode(b_->multi_selection() ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
        // Leaving fixed pitch takes the parent's font again, as the list's own font may still be
        // the fixed one.
        QFont f = b_->chasse_fixe()        ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                  : liste_->parentWidget() ? liste_->parentWidget()->font()
                                           : liste_->font();
        liste_->setFont(f);
        break;
      }
      case Aspect::contenu: {
        liste_->clear();
        for (int i = 0; i < b_->nombre(); ++i) liste_->addItem(vers_qstring(b_->texte(i)));
        // clear() also dropped the selection, so it is set again on the new rows.
        [[fallthrough]];
      }
      case Aspect::selection:
        for (int i = 0; i < b_->nombre() && i < liste_->count(); ++i)
          liste_->item(i)->setSelected(b_->selectionne(i));
        if (b_->indice() >= 0 && b_->indice() < liste_->count()) {
          // With multiple selection only the current row moves: if rows 1 and 3 are selected and
          // the index is 3, ClearAndSelect would lose row 1.
          liste_->setCurrentRow(b_->indice(), b_->multi_selection()
                                                  ? QItemSelectionModel::NoUpdate
                                                  : QItemSelectionModel::ClearAndSelect);
          liste_->scrollToItem(liste_->item(b_->indice()));
        }
        break;
      default:
        break;
    }
  }
  // From here on, the signal handlers and appliquer return early, even if the widget outlives the
  // control.
  void oublier() override { b_ = nullptr; }

 private:
  BoiteListe* b_;
  QPointer<QListWidget> liste_;
};

}  // namespace

// Gives nullptr, and creates no widget, when the control is not a list box.
std::unique_ptr<LienExterne> lier_boite_liste(Controle& c, QWidget* parent) {
  auto* b = dynamic_cast<BoiteListe*>(&c);
  if (!b) return nullptr;
  return std::make_unique<LienBoiteListe>(*b, new QListWidget(parent));
}

}  // namespace valdore
