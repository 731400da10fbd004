// The edit box on screen: a QLineEdit whose typed keys go through the control (taper), so
// that the control's key handler sees every character in the program's code page and its
// text stays the one the program reads. Keys that only move the caret or select are left to
// the QLineEdit; the caret and selection it gives are sent back to the control.
#include "platform/code_page.h"
#include "platform/edit_box.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace valdore {

namespace {

// A focus change inside the window (Tab, a click): not the window losing the keyboard to
// another window or to a pop-up, after which the control still has the focus of its form.
bool change_de_focus(const QFocusEvent* e) {
  return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

class ChampQt;

class LienZoneSaisie : public LienExterne {
 public:
  LienZoneSaisie(ZoneSaisie& z, ChampQt* w);
  ~LienZoneSaisie() override;

  void touche(QKeyEvent* e, const std::function<void()>& defaut);
  void focus(bool entre) {
    if (!z_ || application_) return;
    ZoneSaisie* z = z_;
    if (entre && !z->a_le_focus()) transmettre([z] { z->entrer_par_utilisateur(); });
    if (!entre && z->a_le_focus()) transmettre([z] { z->sortir_par_utilisateur(); });
  }
  void double_clic() {
    if (ZoneSaisie* z = z_) transmettre([z] { z->double_cliquer(); });
  }
  void souris() {
    if (ZoneSaisie* z = z_) transmettre([z] { z->bouger_souris(); });
  }

 protected:
  void appliquer(const Changement& ch) override;
  void oublier() override { z_ = nullptr; }

 private:
  void renvoyer_edition();
  ZoneSaisie* z_;
  QPointer<ChampQt> champ_;
};

class ChampQt : public QLineEdit {
 public:
  explicit ChampQt(QWidget* parent) : QLineEdit(parent) { setMouseTracking(true); }
  LienZoneSaisie* lien = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!lien) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    lien->touche(e, [this, e] { QLineEdit::keyPressEvent(e); });
  }
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    if (lien) lien->focus(true);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // A pop-up (the context menu) takes the focus for a moment: the box keeps it.
    if (lien && change_de_focus(e)) lien->focus(false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QLineEdit::mouseDoubleClickEvent(e);
    if (lien) lien->double_clic();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QLineEdit::mouseMoveEvent(e);
    if (lien) lien->souris();
  }
};

LienZoneSaisie::LienZoneSaisie(ZoneSaisie& z, ChampQt* w) : LienExterne(z, w), z_(&z), champ_(w) {
  w->lien = this;
  QObject::connect(w, &QLineEdit::cursorPositionChanged, &garde_,
                   [this](int, int) { renvoyer_edition(); });
  QObject::connect(w, &QLineEdit::selectionChanged, &garde_, [this] { renvoyer_edition(); });
  QObject::connect(w, &QLineEdit::textEdited, &garde_,
                   [this](const QString&) { renvoyer_edition(); });
}

LienZoneSaisie::~LienZoneSaisie() {
  if (champ_) champ_->lien = nullptr;
}

// Sends the widget's text, caret and selection back to the control after an editing key the
// control does not filter (arrows, Home, End, Delete, cut, the mouse).
void LienZoneSaisie::renvoyer_edition() {
  if (!z_ || !champ_ || application_ || transmission_) return;
  ZoneSaisie* z = z_;
  const std::string t = depuis_qstring(champ_->text());
  const int caret = champ_->cursorPosition();
  int debut = caret, longueur = 0;
  if (champ_->hasSelectedText()) {
    debut = champ_->selectionStart();
    longueur = static_cast<int>(champ_->selectedText().size());
  }
  transmettre([=] {
    if (t != z->saisie()) z->modifier_par_utilisateur(t, caret);
    z->selectionner_par_utilisateur(debut, longueur);
  });
}

void LienZoneSaisie::touche(QKeyEvent* e, const std::function<void()>& defaut) {
  if (!z_) {
    defaut();
    return;
  }
  ZoneSaisie* z = z_;
  if (e->matches(QKeySequence::Paste)) {
    const std::string t = depuis_qstring(QApplication::clipboard()->text());
    transmettre([z, &t] { z->coller(t); });
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Backspace) {
    transmettre([z] { z->taper(touches::retour_arriere); });
    e->accept();
    return;
  }
  const QString texte = e->text();
  const bool commande = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  if (!commande && !texte.isEmpty() && texte.at(0).unicode() >= 32 && texte.at(0) != QChar(0x7F)) {
    for (QChar c : texte) {
      const int octet = octet_de_unicode(c.unicode());
      if (octet < 0) continue;  // no such character in the code page: dropped
      transmettre([z, octet] { z->taper(static_cast<char>(octet)); });
      if (!z_) break;
    }
    e->accept();
    return;
  }
  // Return goes to the box's own Enter handler first, when it has one.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && z->sur_touche_entree) {
    bool prise = false;
    transmettre([z, &prise] { prise = z->taper_entree(); });
    if (prise) {
      e->accept();
      return;
    }
  }
  // Return, Escape and Tab go on to the dialog; the rest moves the caret or edits.
  defaut();
}

void LienZoneSaisie::appliquer(const Changement& ch) {
  if (!z_ || !champ_) return;
  switch (ch.aspect) {
    case Aspect::contenu: {
      const QString t = vers_qstring(z_->saisie());
      if (champ_->text() != t) {
        const QSignalBlocker bloque(champ_);
        champ_->setText(t);
      }
      break;
    }
    case Aspect::selection: {
      const QSignalBlocker bloque(champ_);
      if (z_->longueur_selection() > 0)
        champ_->setSelection(z_->debut_selection(), z_->longueur_selection());
      else
        champ_->setCursorPosition(z_->debut_selection());
      if (z_->a_le_focus() && !champ_->hasFocus()) champ_->setFocus(Qt::OtherFocusReason);
      break;
    }
    case Aspect::apparence:
      champ_->setReadOnly(z_->lecture_seule());
      champ_->setMaxLength(z_->longueur_max() > 0 ? z_->longueur_max() : 32767);
      champ_->setEchoMode(z_->caractere_masque() ? QLineEdit::Password : QLineEdit::Normal);
      champ_->setFocusPolicy(z_->arret_tab() ? Qt::StrongFocus : Qt::ClickFocus);
      // The background colour of the box (the style's own for the default colour).
      if (z_->couleur() != COULEUR_DEFAUT) {
        QPalette pal = champ_->palette();
        pal.setColor(QPalette::Base, vers_qcolor(z_->couleur()));
        champ_->setPalette(pal);
      } else {
        champ_->setPalette(QPalette());
      }
      break;
    default:
      break;
  }
}

}  // namespace

std::unique_ptr<LienExterne> lier_zone_saisie(Controle& c, QWidget* parent) {
  auto* z = dynamic_cast<ZoneSaisie*>(&c);
  if (!z) return nullptr;
  auto* w = new ChampQt(parent);
  return std::make_unique<LienZoneSaisie>(*z, w);
}

}  // namespace valdore
