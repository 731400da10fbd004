#include "platform/qt/qt_form.h"

#include "platform/code_page.h"
#include "platform/command_buttons.h"
#include "platform/error_hook.h"
#include "platform/focus.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_grid_model.h"
#include "platform/qt/qt_lifetime.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_texts.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace valdore {

namespace {

// Client area of a form, and panels: a background colour and an optional centred caption.
class FondQt : public QWidget {
 public:
  explicit FondQt(QWidget* parent) : QWidget(parent) {}
  QColor fond;
  QString legende;
  QColor couleur_legende;
  std::function<void(int, int)> sur_redimension;
  std::function<void()> sur_clic;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (sur_clic && e->button() == Qt::LeftButton)
      sur_clic();
    else
      QWidget::mousePressEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (fond.isValid()) p.fillRect(rect(), fond);
    // A caption in the panel's own colour, or in a panel too narrow or too low to hold a
    // letter (the main window's hidden tabs are both), shows nothing: it is not laid out.
    const QColor encre =
        couleur_legende.isValid() ? couleur_legende : palette().color(QPalette::WindowText);
    const bool invisible =
        (fond.isValid() && fond.alpha() == 255 && encre == fond) || width() < 2 || height() < 2;
    if (!legende.isEmpty() && !invisible) {
      p.setPen(encre);
      p.drawText(rect(), Qt::AlignCenter, legende);
    }
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (sur_redimension) sur_redimension(width(), height());
  }
};

// A drawing area: painted by its control through the canvas.
class DessinQt : public QWidget {
 public:
  explicit DessinQt(QWidget* parent) : QWidget(parent) {}
  BoiteDessin* boite = nullptr;
  // An area that shows a recording: its picture brought up to date, and the part of the
  // area to show again (the whole area when it has no recording).
  void redessiner() {
    if (!boite || !boite->enregistrement()) return update();
    const QRegion changee =
        cache_.mettre_a_jour(*boite->enregistrement(), width(), height(), devicePixelRatioF());
    if (!changee.isEmpty()) update(changee);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!boite) return;
    QPainter p(this);
    BoiteDessin* b = boite;
    if (const std::vector<TraceDessin>* traces = b->enregistrement()) {
      proteger(b->nom(), [&] {
        cache_.mettre_a_jour(*traces, width(), height(), devicePixelRatioF());
        for (const QRect& r : e->region()) p.drawImage(r, cache_.image(), r);
      });
      return;
    }
    CanevasQt c(p, width(), height());
    proteger(b->nom(), [&] { b->dessiner(c); });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (BoiteDessin* b = boite) proteger(b->nom(), [b] { b->double_cliquer(); });
  }

 private:
  EcranEnCacheQt cache_;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (BoiteDessin* b = boite) proteger(b->nom(), [b, p] { b->souris_bas(p.x(), p.y()); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (BoiteDessin* b = boite) proteger(b->nom(), [b, p] { b->souris_deplacee(p.x(), p.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (BoiteDessin* b = boite) proteger(b->nom(), [b, p] { b->souris_haut(p.x(), p.y()); });
  }
  void wheelEvent(QWheelEvent* e) override {
    const int crans = e->angleDelta().y() / 120;
    if (crans == 0) return;
    if (BoiteDessin* b = boite) proteger(b->nom(), [b, crans] { b->molette(crans); });
  }
};

// The forms that a window of the binding holds, and how many windows hold each.
std::unordered_map<const Fiche*, int>& fiches_tenues() {
  static std::unordered_map<const Fiche*, int> m;
  return m;
}

void tenir(const Fiche* f) { ++fiches_tenues()[f]; }
void lacher(const Fiche* f) {
  auto it = fiches_tenues().find(f);
  if (it != fiches_tenues().end() && --it->second <= 0) fiches_tenues().erase(it);
}

}  // namespace

// The binding of one control: the aspects every control has, then those of its kind.
class LienControle : public Observateur {
 public:
  LienControle(LiaisonFiche& liaison, Controle& c, QWidget* w) : liaison_(liaison), c_(&c), w_(w) {
    c.ajouter_observateur(this);
  }
  ~LienControle() override {
    if (c_) c_->retirer_observateur(this);
  }

  // Lets go of the control and the widget now (the window is rebuilt or its form is gone);
  // the link itself goes after the events under way, one of which may be its own.
  void detacher() {
    if (c_) c_->retirer_observateur(this);
    c_ = nullptr;
    oublier();
    detacher_externe();
  }

  void changement(Observable&, const Changement& ch) final {
    if (ch.aspect == Aspect::destruction) {
      c_ = nullptr;
      oublier();
      return;
    }
    if (!c_ || (transmission_ && !montrer_pendant_transmission(ch))) return;
    if (!w_ && !(ch.aspect == Aspect::visibilite && c_->est_montre() && faire_widget())) return;
    ++application_;
    appliquer(ch);
    --application_;
  }

  void appliquer_tout() {
    if (!c_ || !w_) return;
    ++application_;
    initialisation_ = true;
    for (Aspect a : {Aspect::apparence, Aspect::texte, Aspect::geometrie, Aspect::activation,
                     Aspect::visibilite, Aspect::structure, Aspect::contenu, Aspect::largeurs,
                     Aspect::selection})
      appliquer(Changement{a});
    initialisation_ = false;
    --application_;
  }

  // The widget, or nullptr while a control hidden from the start has none yet.
  QWidget* widget() const { return w_; }
  // The widget, made now for a control that has none yet.
  QWidget* widget_fait() {
    if (!w_ && c_) faire_widget();
    return w_;
  }

 protected:
  // Makes the widget of a control whose widget waits for its first showing (true when made).
  virtual bool faire_widget() { return false; }
  // The binding of a control kind of qt_control_kinds lets go of its control too.
  virtual void detacher_externe() {}

  virtual void appliquer(const Changement& ch) {
    switch (ch.aspect) {
      case Aspect::geometrie:
        w_->setGeometry(c_->gauche(), c_->haut(), c_->largeur(), c_->hauteur());
        break;
      case Aspect::visibilite:
        w_->setVisible(c_->visible());
        break;
      case Aspect::activation:
        w_->setEnabled(c_->actif());
        break;
      case Aspect::texte:
        w_->setToolTip(vers_qstring(c_->indice()));
        break;
      case Aspect::apparence: {
        w_->setFont(vers_qfont(c_->police(), w_->logicalDpiY()));
        QPalette pal = w_->palette();
        pal.setColor(QPalette::WindowText, vers_qcolor(c_->police().couleur));
        pal.setColor(QPalette::Text, vers_qcolor(c_->police().couleur));
        pal.setColor(QPalette::ButtonText, vers_qcolor(c_->police().couleur));
        w_->setPalette(pal);
        break;
      }
      default:
        break;
    }
  }
  virtual void oublier() {}
  // Whether a change made while a call on the user's behalf runs is shown all the same: not
  // an echo of what the user did on the widget, but what the handler changed besides.
  virtual bool montrer_pendant_transmission(const Changement&) const { return false; }

  // Runs a call made on the user's behalf; notifications it causes are not sent back
  // (unless montrer_pendant_transmission says otherwise).
  template <class F>
  void transmettre(F&& f) {
    if (!c_ || application_) return;
    const std::string source = c_->nom();
    transmission_ = true;
    proteger(source, std::forward<F>(f));
    transmission_ = false;
  }

  LiaisonFiche& liaison_;
  Controle* c_;
  QPointer<QWidget> w_;
  QObject garde_;  // context of the widget's connections: none outlives this binding
  int application_ = 0;
  bool transmission_ = false;
  bool initialisation_ = false;  // appliquer_tout: the widget is being made, not changed
};

// The key preview of a form: the keys typed in any widget of its window reach the form first
// (an application filter, since the focused control would otherwise take them).
class FiltreTouchesFiche : public QObject {
 public:
  FiltreTouchesFiche(Fiche& f, QWidget* fenetre) : fiche_(&f), fenetre_(fenetre) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  void oublier() { fiche_ = nullptr; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !fiche_ || !fenetre_) return false;
    // The key is seen where it is first delivered (the focused widget, or the window itself);
    // not again on its way up to the parents (a key not taken is not taken there either).
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || (w != fenetre_ && (w->window() != fenetre_ || w != QApplication::focusWidget())))
      return false;
    Fiche* f = fiche_;
    if (!f->apercu_touches()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    int code = 0;
    switch (k->key()) {
      case Qt::Key_Left:
        code = touches_fiche::gauche;
        break;
      case Qt::Key_Right:
        code = touches_fiche::droite;
        break;
      case Qt::Key_Up:
        code = touches_fiche::haut;
        break;
      case Qt::Key_Down:
        code = touches_fiche::bas;
        break;
      case Qt::Key_PageUp:
        code = touches_fiche::page_haut;
        break;
      case Qt::Key_PageDown:
        code = touches_fiche::page_bas;
        break;
      case Qt::Key_Home:
        code = touches_fiche::debut;
        break;
      case Qt::Key_End:
        code = touches_fiche::fin;
        break;
      case Qt::Key_Escape:
        code = touches_fiche::echap;
        break;
      case Qt::Key_F11:
        code = touches_fiche::f11;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        code = touches_fiche::entree;
        break;
      default:
        break;
    }
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    char c = 0;
    if (ctrl && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
      c = static_cast<char>('A' + (k->key() - Qt::Key_A));
    } else if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32) {
      const int octet = octet_de_unicode(k->text().at(0).unicode());
      if (octet > 0) c = static_cast<char>(octet);
    }
    if (!code && !c) return false;
    bool pris = false;
    proteger(f->nom(), [&] { pris = f->touche_par_utilisateur(code, ctrl, c); });
    return pris;
  }

 private:
  Fiche* fiche_;
  QPointer<QWidget> fenetre_;
};

class LiaisonFiche : public Observateur {
 public:
  struct Hote {
    QWidget* widget = nullptr;
    std::function<void(QWidget*)> poser_contenu;
    std::function<QWidget*()> retirer_contenu;
    std::function<QMenuBar*()> barre;
    std::function<void()> fermer;
    std::function<void(int)> terminer_modal;
    // A modal dialog changes its frame without leaving its modal loop.
    std::function<void(bool sans_bord)> changer_cadre;
    bool modal = false;
  };

  LiaisonFiche(Fiche& f, Hote h) : fiche_(&f), hote_(std::move(h)) {
    tenir(fiche_);
    f.ajouter_observateur(this);
    hote_.widget->setObjectName(vers_qstring(f.nom()));
    reconstruire();
    appliquer_fiche(Aspect::texte);
    appliquer_fiche(Aspect::apparence);
    appliquer_geometrie();
    if (!hote_.modal && f.visible()) montrer();
    filtre_touches_ = std::make_unique<FiltreTouchesFiche>(f, hote_.widget);
  }

  ~LiaisonFiche() override {
    // The key filter may be the handler under way (a key that closes its window): it forgets
    // the form at once and goes after the events, as the links do.
    if (filtre_touches_) {
      filtre_touches_->oublier();
      detruire_apres_evenements(std::move(filtre_touches_));
    }
    lacher_liens();
    if (fiche_) {
      lacher(fiche_);
      fiche_->retirer_observateur(this);
    }
  }

  Fiche* fiche() const { return fiche_; }
  bool fermeture_en_cours() const { return fermeture_en_cours_; }
  void fixer_fermeture_en_cours(bool f) { fermeture_en_cours_ = f; }

  void changement(Observable&, const Changement& ch) override {
    if (ch.aspect == Aspect::destruction) {
      if (filtre_touches_) filtre_touches_->oublier();
      lacher(fiche_);
      fiche_ = nullptr;
      lacher_liens();
      if (hote_.modal) {
        if (hote_.terminer_modal) hote_.terminer_modal(resultats::annuler);
      } else {
        hote_.widget->hide();
      }
      return;
    }
    if (!fiche_) return;
    appliquer_fiche(ch.aspect);
  }

  void planifier_reconstruction() {
    if (reconstruction_planifiee_) return;
    reconstruction_planifiee_ = true;
    QTimer::singleShot(0, &garde_, [this] {
      if (reconstruction_planifiee_) reconstruire();
    });
  }

  void synchroniser() {
    if (reconstruction_planifiee_) reconstruire();
  }

  // The control's widget (made now when it waited for its first showing, with the panel
  // that holds it when that panel waits too).
  QWidget* widget_de(const Controle& c) const {
    auto it = liens_.find(&c);
    if (it == liens_.end()) {
      const Conteneur* p = c.parent();
      if (!p || p == fiche_ || !widget_de(*p)) return nullptr;
      it = liens_.find(&c);
      if (it == liens_.end()) return nullptr;
    }
    return it->second->widget_fait();
  }
  void creer(Controle& c, QWidget* parent);

  // A widget made after its siblings: the name, the pop-up menu, its place among the
  // siblings' widgets (under those of the controls after it) and the Tab order.
  void widget_tardif(Controle& c, QWidget* w);
  // Makes the widgets that the controls shown with this container wait for.
  void faire_widgets_tardifs(const Conteneur& p);
  void preparer_widget(Controle& c, QWidget* w);

  QAction* action_de(const ElementMenu& e) const {
    if (menu_principal_)
      if (QAction* a = menu_principal_->action_de(e)) return a;
    for (const auto& p : popups_)
      if (QAction* a = p->action_de(e)) return a;
    return nullptr;
  }

  QMenu* menu_de(const ElementMenu& e) const {
    if (menu_principal_)
      if (QMenu* m = menu_principal_->menu_de(e)) return m;
    for (const auto& p : popups_)
      if (QMenu* m = p->menu_de(e)) return m;
    return nullptr;
  }

  void contenu_redimensionne(int largeur, int hauteur) {
    if (!fiche_ || application_ || !hote_.widget->isVisible()) return;
    Fiche* f = fiche_;
    proteger(f->nom(), [&] { f->redimensionner_par_utilisateur(largeur, hauteur); });
  }

  void deplace() {
    if (!fiche_ || application_ || !hote_.widget->isVisible()) return;
    Fiche* f = fiche_;
    const QPoint p = hote_.widget->pos();
    proteger(f->nom(), [&] { f->deplacer_par_utilisateur(p.x(), p.y()); });
  }

  void active() {
    if (Fiche* f = fiche_) proteger(f->nom(), [f] { f->activer_par_utilisateur(); });
  }

  void etat_change(bool minimisee) {
    if (Fiche* f = fiche_)
      proteger(f->nom(), [f, minimisee] { f->minimiser_par_utilisateur(minimisee); });
  }

  // Puts the window at the centre of its screen when the form asks for it.
  void placer_au_centre() {
    if (!fiche_ || !fiche_->centree()) return;
    QScreen* s = hote_.widget->screen() ? hote_.widget->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect r = hote_.widget->frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    hote_.widget->move(r.topLeft());
    ++application_;
    fiche_->deplacer_par_utilisateur(r.left(), r.top());
    --application_;
  }

 private:
  void montrer() {
    appliquer_geometrie();
    hote_.widget->show();
  }

  int hauteur_barre() const {
    QMenuBar* b = hote_.barre ? hote_.barre() : nullptr;
    return b && b->isVisibleTo(hote_.widget) ? b->sizeHint().height() : 0;
  }

  void appliquer_geometrie() {
    if (!fiche_) return;
    ++application_;
    const int l = fiche_->largeur(), h = fiche_->hauteur() + hauteur_barre();
    if (fiche_->bordure() == Bordure::fixe) {
      hote_.widget->setFixedSize(l, h);
    } else {
      hote_.widget->setMinimumSize(0, 0);
      hote_.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      hote_.widget->resize(l, h);
    }
    if (!fiche_->centree() || hote_.widget->isVisible())
      hote_.widget->move(fiche_->gauche(), fiche_->haut());
    --application_;
  }

  // Chains the widgets of the form's Tab order (those that take the focus).
  void appliquer_ordre_tab() {
    QWidget* avant = nullptr;
    for (Controle* c : fiche_->ordre_tabulation()) {
      auto it = liens_.find(c);
      QWidget* w = it == liens_.end() ? nullptr : it->second->widget();
      if (!w || w->focusPolicy() == Qt::NoFocus) continue;
      if (avant) QWidget::setTabOrder(avant, w);
      avant = w;
    }
  }

  void appliquer_fiche(Aspect a) {
    switch (a) {
      case Aspect::texte:
        hote_.widget->setWindowTitle(vers_qstring(fiche_->legende()));
        break;
      case Aspect::visibilite:
        if (hote_.modal || fermeture_en_cours_) break;
        if (fiche_->visible())
          montrer();
        else
          hote_.widget->hide();
        break;
      case Aspect::geometrie:
        appliquer_geometrie();
        break;
      case Aspect::apparence: {
        if (contenu_) {
          contenu_->fond = vers_qcolor(fiche_->couleur());
          contenu_->setFont(vers_qfont(fiche_->police(), contenu_->logicalDpiY()));
          contenu_->update();
        }
        const bool sans_bord = fiche_->bordure() == Bordure::aucune;
        if (hote_.widget->windowFlags().testFlag(Qt::FramelessWindowHint) != sans_bord) {
          const bool visible = hote_.widget->isVisible();
          if (hote_.changer_cadre) {
            hote_.changer_cadre(sans_bord);
          } else {
            hote_.widget->setWindowFlag(Qt::FramelessWindowHint, sans_bord);
            if (visible && !hote_.modal) hote_.widget->show();
          }
        }
        appliquer_geometrie();
        break;
      }
      case Aspect::structure:
        planifier_reconstruction();
        break;
      case Aspect::ordre_tab:
        appliquer_ordre_tab();
        break;
      case Aspect::fermeture:
        if (!fermeture_en_cours_) {
          fermeture_en_cours_ = true;
          if (hote_.fermer) hote_.fermer();
          fermeture_en_cours_ = false;
        }
        break;
      case Aspect::premier_plan:
        // In front of the program's other windows; the keyboard focus is left where it is.
        hote_.widget->raise();
        break;
      case Aspect::minimisation:
        // The state change that this brings back finds the form already in that state.
        if (fiche_->minimisee())
          hote_.widget->showMinimized();
        else if (hote_.widget->isMinimized())
          hote_.widget->showNormal();
        break;
      case Aspect::resultat_modal:
        if (hote_.modal && hote_.terminer_modal && fiche_->resultat_modal() != resultats::aucun)
          hote_.terminer_modal(fiche_->resultat_modal());
        break;
      default:
        break;
    }
  }

  void reconstruire();
  // The links of the controls and menus, dropped: detached at once, destroyed after the
  // events under way (a handler of one of them may be on the stack).
  void lacher_liens() {
    for (auto& [c, l] : liens_) {
      l->detacher();
      detruire_apres_evenements(std::move(l));
    }
    liens_.clear();
    if (menu_principal_) {
      menu_principal_->detacher();
      detruire_apres_evenements(std::move(menu_principal_));
    }
    for (auto& p : popups_) {
      p->detacher();
      detruire_apres_evenements(std::move(p));
    }
    popups_.clear();
  }

  Fiche* fiche_;
  Hote hote_;
  std::unique_ptr<FiltreTouchesFiche> filtre_touches_;
  QObject garde_;
  QPointer<FondQt> contenu_;
  std::unordered_map<const Controle*, std::unique_ptr<LienControle>> liens_;
  std::unique_ptr<MenuQt> menu_principal_;
  std::vector<std::unique_ptr<MenuQt>> popups_;
  bool reconstruction_planifiee_ = false;
  bool fermeture_en_cours_ = false;
  int application_ = 0;
};

namespace {

class LienGenerique : public LienControle {
 public:
  using LienControle::LienControle;
};

// A control of a kind bound in qt_control_kinds: its own binding follows its specific aspects.
class LienAvecExterne : public LienControle {
 public:
  LienAvecExterne(LiaisonFiche& l, Controle& c, std::unique_ptr<LienExterne> externe)
      : LienControle(l, c, externe->widget()), externe_(std::move(externe)) {}

 protected:
  void detacher_externe() override { externe_->detacher(); }

 private:
  std::unique_ptr<LienExterne> externe_;
};

// A panel hidden when its window is made waits for its first showing to get its widget and
// those of its controls, when its form asks for it (Fiche::panneaux_caches_tardifs).
class LienPanneau : public LienControle {
 public:
  LienPanneau(LiaisonFiche& l, Panneau& p, QWidget* parent, bool tardif)
      : LienControle(l, p, nullptr), p_(&p), parent_(parent) {
    if (!tardif || p.est_montre()) faire();
  }

 protected:
  bool faire_widget() override {
    if (!p_ || !parent_ || fond_) return false;
    faire();
    liaison_.widget_tardif(*p_, fond_);
    appliquer_tout();
    return true;
  }

  void appliquer(const Changement& ch) override {
    LienControle::appliquer(ch);
    if (!p_ || !fond_) return;
    switch (ch.aspect) {
      case Aspect::texte:
        fond_->legende = vers_qstring(p_->legende());
        fond_->update();
        break;
      case Aspect::apparence:
        fond_->fond = vers_qcolor(p_->couleur());
        fond_->couleur_legende = vers_qcolor(p_->police().couleur);
        fond_->update();
        break;
      case Aspect::structure:
        if (!initialisation_) liaison_.planifier_reconstruction();
        break;
      case Aspect::visibilite:
        if (!initialisation_ && p_->est_montre()) liaison_.faire_widgets_tardifs(*p_);
        break;
      default:
        break;
    }
  }
  void oublier() override { p_ = nullptr; }

 private:
  // The panel's widget, then those of its controls inside it.
  void faire() {
    auto* f = new FondQt(parent_);
    w_ = f;
    fond_ = f;
    if (p_->sur_clic)
      f->sur_clic = [this] {
        if (Panneau* p = p_) transmettre([p] { p->cliquer(); });
      };
    for (Controle* enfant : p_->enfants()) liaison_.creer(*enfant, f);
  }

  Panneau* p_;
  QPointer<QWidget> parent_;
  QPointer<FondQt> fond_;
};

class LienEtiquette : public LienControle {
 public:
  LienEtiquette(LiaisonFiche& l, Etiquette& e, QLabel* w)
      : LienControle(l, e, w), e_(&e), label_(w) {
    label_->setTextFormat(Qt::PlainText);
  }

 protected:
  void appliquer(const Changement& ch) override {
    LienControle::appliquer(ch);
    if (!e_ || !label_) return;
    if (ch.aspect == Aspect::texte) label_->setText(vers_qstring(e_->legende()));
    if (ch.aspect == Aspect::apparence) {
      Qt::Alignment a = Qt::AlignVCenter;
      switch (e_->alignement_texte()) {
        case AlignementTexte::gauche:
          a |= Qt::AlignLeft;
          break;
        case AlignementTexte::centre:
          a |= Qt::AlignHCenter;
          break;
        case AlignementTexte::droite:
          a |= Qt::AlignRight;
          break;
      }
      label_->setAlignment(a);
      const bool fond = e_->couleur() != COULEUR_DEFAUT;
      label_->setAutoFillBackground(fond);
      if (fond) {
        QPalette pal = label_->palette();
        pal.setColor(QPalette::Window, vers_qcolor(e_->couleur()));
        label_->setPalette(pal);
      }
    }
  }
  void oublier() override { e_ = nullptr; }

 private:
  Etiquette* e_;
  QPointer<QLabel> label_;
};

class LienBouton : public LienControle {
 public:
  LienBouton(LiaisonFiche& l, Bouton& b, QPushButton* w)
      : LienControle(l, b, w), b_(&b), bouton_(w) {
    bouton_->setAutoDefault(false);
    QObject::connect(bouton_, &QPushButton::clicked, &garde_, [this] {
      if (Bouton* b = b_) transmettre([b] { b->cliquer(); });
    });
  }

 protected:
  void appliquer(const Changement& ch) override {
    LienControle::appliquer(ch);
    if (b_ && bouton_ && ch.aspect == Aspect::texte) {
      // A picture replaces the caption; the caption shows again when it is taken away.
      QPixmap image;
      if (!b_->image().empty())
        image.loadFromData(reinterpret_cast<const uchar*>(b_->image().data()),
                           static_cast<uint>(b_->image().size()), "XPM");
      bouton_->setIcon(QIcon(image));
      bouton_->setText(image.isNull() ? vers_qstring(b_->legende()) : QString());
    }
  }
  void oublier() override { b_ = nullptr; }
  // A click changes nothing the button's widget holds by itself: whatever its handler does to
  // the button (hidden, disabled, captioned anew) shows at once.
  bool montrer_pendant_transmission(const Changement&) const override { return true; }

 private:
  Bouton* b_;
  QPointer<QPushButton> bouton_;
};

// Runs its function on a left click released in the widget it watches (a memo's viewport).
class FiltreClic : public QObject {
 public:
  std::function<void()> clic;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && clic &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
      clic();
    return QObject::eventFilter(o, e);
  }
};

// A line of a memo's text widget in its own colour (the whole block's characters).
void colorer_bloc(const QTextBlock& bloc, Couleur couleur) {
  if (couleur == COULEUR_DEFAUT || !bloc.isValid()) return;
  QTextCursor c(bloc);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(vers_qcolor(couleur));
  c.mergeCharFormat(f);
}

// A memo hidden from the start gets its text widget (costly to make) when it is first shown
// or its widget first asked for.
class LienMemo : public LienControle {
 public:
  LienMemo(LiaisonFiche& l, Memo& m, QWidget* parent)
      : LienControle(l, m, nullptr), m_(&m), parent_(parent) {
    // A text widget costs a lot to make: a memo hidden, or in a hidden panel (the consoles),
    // gets it when it shows.
    if (m.est_montre()) lier(new QPlainTextEdit(parent));
  }

 protected:
  bool faire_widget() override {
    if (!m_ || !parent_) return false;
    auto* t = new QPlainTextEdit(parent_);
    liaison_.widget_tardif(*m_, t);
    lier(t);
    appliquer_tout();
    return true;
  }

  void appliquer(const Changement& ch) override {
    LienControle::appliquer(ch);
    if (!m_ || !edit_) return;
    switch (ch.aspect) {
      case Aspect::ligne_ajoutee:
        if (ch.ligne >= 0 && static_cast<size_t>(ch.ligne) < m_->nombre_lignes()) {
          const auto i = static_cast<size_t>(ch.ligne);
          edit_->appendPlainText(vers_qstring(m_->lignes()[i]));
          colorer_bloc(edit_->document()->lastBlock(), m_->couleur_ligne(i));
        }
        break;
      case Aspect::contenu: {
        QStringList l;
        for (const auto& s : m_->lignes()) l << vers_qstring(s);
        edit_->setPlainText(l.join(QChar('\n')));
        QTextBlock b = edit_->document()->firstBlock();
        for (size_t i = 0; i < m_->nombre_lignes() && b.isValid(); ++i, b = b.next())
          colorer_bloc(b, m_->couleur_ligne(i));
        break;
      }
      case Aspect::apparence: {
        edit_->setReadOnly(m_->lecture_seule());
        edit_->setMaximumBlockCount(static_cast<int>(m_->max_lignes()));
        // The background: the memo's colour, or the style's.
        QPalette pal = edit_->palette();
        pal.setColor(QPalette::Base, m_->couleur() == COULEUR_DEFAUT
                                         ? QApplication::palette(edit_).color(QPalette::Base)
                                         : vers_qcolor(m_->couleur()));
        edit_->setPalette(pal);
        break;
      }
      default:
        break;
    }
  }
  void oublier() override { m_ = nullptr; }
  // What a click's handler changes shows at once; the text the user typed is not sent back to
  // the widget that holds it, but the rest (colour, read-only) shows.
  bool montrer_pendant_transmission(const Changement& ch) const override {
    return clic_ || ch.aspect != Aspect::contenu;
  }

 private:
  void lier(QPlainTextEdit* t) {
    w_ = t;
    edit_ = t;
    filtre_clic_.clic = [this] {
      Memo* m = m_;
      if (!m) return;
      clic_ = true;
      transmettre([m] { m->cliquer(); });
      clic_ = false;
    };
    edit_->viewport()->installEventFilter(&filtre_clic_);
    QObject::connect(edit_, &QPlainTextEdit::textChanged, &garde_, [this] {
      if (!m_ || !edit_ || application_) return;
      Memo* m = m_;
      const std::string t = depuis_qstring(edit_->toPlainText());
      transmettre([m, &t] { m->modifier_par_utilisateur(t); });
    });
  }

  Memo* m_;
  QPointer<QWidget> parent_;
  QPointer<QPlainTextEdit> edit_;
  FiltreClic filtre_clic_;
  bool clic_ = false;
};

// The first rows, whose values widen a column on screen, the margin of a value and the
// widest a value makes a column.
constexpr int LIGNES_MESUREES = 100, MARGE_VALEUR = 10, LARGEUR_VALEUR_MAX = 220;
// The longest values below those rows that are measured as well.
constexpr int VALEURS_LONGUES_MESUREES = 3;

// Catches the keys typed in a grid view before the view moves or edits with them, and
// follows the keyboard focus coming into and leaving the view.
class FiltreTouchesGrille : public QObject {
 public:
  std::function<bool(QKeyEvent*)> touche;
  std::function<void(bool entre)> focus;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && touche && touche(static_cast<QKeyEvent*>(e))) return true;
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && focus) {
      // A pop-up or another window taking the keyboard for a while leaves the grid the focus
      // of its form.
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
        focus(e->type() == QEvent::FocusIn);
    }
    return QObject::eventFilter(o, e);
  }
};

class LienGrille : public LienControle {
 public:
  LienGrille(LiaisonFiche& l, GrilleTexte& g, QTableView* w)
      : LienControle(l, g, w), g_(&g), vue_(w) {
    // A grid whose window reads its keys gets them all (Enter as a carriage return) but the
    // moving ones (arrows, page keys, Tab, Escape), which stay the view's and the dialog's.
    filtre_ = std::make_unique<FiltreTouchesGrille>();
    filtre_->touche = [this](QKeyEvent* k) { return touche(k); };
    filtre_->focus = [this](bool entre) {
      if (!g_ || application_) return;
      GrilleTexte* g = g_;
      if (entre && !g->a_le_focus()) transmettre([g] { g->prendre_focus(); });
      if (!entre && g->a_le_focus()) transmettre([g] { g->perdre_focus(); });
    };
    vue_->installEventFilter(filtre_.get());
    modele_ = new ModeleGrilleQt(g, vue_);
    vue_->setModel(modele_);
    vue_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    vue_->setWordWrap(false);
    QObject::connect(
        vue_->selectionModel(), &QItemSelectionModel::currentChanged, &garde_,
        [this](const QModelIndex& courant, const QModelIndex&) { courant_change(courant); });
    QObject::connect(vue_->selectionModel(), &QItemSelectionModel::selectionChanged, &garde_,
                     [this](const QItemSelection&, const QItemSelection&) { selection_change(); });
    QObject::connect(vue_, &QTableView::clicked, &garde_, [this](const QModelIndex&) {
      if (GrilleTexte* g = g_) transmettre([g] { g->cliquer_par_utilisateur(); });
    });
    QObject::connect(vue_, &QTableView::doubleClicked, &garde_, [this](const QModelIndex&) {
      if (GrilleTexte* g = g_) transmettre([g] { g->double_cliquer_par_utilisateur(); });
    });
    // The fixed row is the view's header: a double click on it is a double click on the grid,
    // as on any of its cells.
    QObject::connect(vue_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, &garde_,
                     [this](int) {
                       if (GrilleTexte* g = g_)
                         transmettre([g] { g->double_cliquer_par_utilisateur(); });
                     });
    QObject::connect(vue_->horizontalHeader(), &QHeaderView::sectionResized, &garde_,
                     [this](int section, int, int nouvelle) {
                       if (GrilleTexte* g = g_) {
                         const int col = section + modele_->decalage_colonnes();
                         transmettre([g, col, nouvelle] {
                           g->fixer_largeur_colonne_par_utilisateur(col, nouvelle);
                         });
                       }
                     });
    // A header dragged to another place: the grid moves the column itself (and the view
    // follows its structure), so the header's own visual move is undone first.
    vue_->horizontalHeader()->setSectionsMovable(true);
    QObject::connect(vue_->horizontalHeader(), &QHeaderView::sectionMoved, &garde_,
                     [this](int, int ancienne, int nouvelle) {
                       if (!g_ || application_) return;
                       ++application_;
                       vue_->horizontalHeader()->moveSection(nouvelle, ancienne);
                       --application_;
                       GrilleTexte* g = g_;
                       const int dc = modele_->decalage_colonnes();
                       transmettre([g, dc, ancienne, nouvelle] {
                         g->deplacer_colonne_par_utilisateur(ancienne + dc, nouvelle + dc);
                       });
                     });
  }

 protected:
  void appliquer(const Changement& ch) override {
    LienControle::appliquer(ch);
    if (!g_ || !vue_) return;
    switch (ch.aspect) {
      case Aspect::structure:
        modele_->tout_changer();
        appliquer_entetes();
        appliquer_largeurs();
        appliquer_selection();
        break;
      case Aspect::contenu:
        modele_->contenu_change();
        appliquer_largeurs();  // the values shown whole
        break;
      case Aspect::cellule:
        modele_->cellule_changee(ch.colonne, ch.ligne);
        if (ch.ligne == 0) appliquer_largeurs();  // a title: its width on screen
        break;
      case Aspect::largeurs:
        appliquer_largeurs();
        break;
      case Aspect::selection:
        appliquer_selection();
        if (g_->a_le_focus() && !vue_->hasFocus()) vue_->setFocus(Qt::OtherFocusReason);
        break;
      case Aspect::apparence:
        vue_->setSelectionBehavior(g_->selection_ligne() ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
        vue_->setSelectionMode(g_->selection_plage() ? QAbstractItemView::ContiguousSelection
                                                     : QAbstractItemView::SingleSelection);
        vue_->setEditTriggers(g_->edition() ? QAbstractItemView::DoubleClicked |
                                                  QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
        break;
      default:
        break;
    }
  }

  void oublier() override {
    g_ = nullptr;
    if (modele_) modele_->oublier_grille();
  }

  // The texts a handler set show at once, whatever the user did; a key changes nothing on
  // the widget by itself, so everything its handler changed shows (the cell typed, the
  // cursor moved on, the grid hidden).
  bool montrer_pendant_transmission(const Changement& ch) const override {
    return touche_en_cours_ || ch.aspect == Aspect::cellule || ch.aspect == Aspect::contenu;
  }

 private:
  void appliquer_entetes() {
    vue_->horizontalHeader()->setVisible(modele_->decalage_lignes() > 0);
    vue_->verticalHeader()->setVisible(modele_->decalage_colonnes() > 0);
  }

  void appliquer_largeurs() {
    const int dc = modele_->decalage_colonnes();
    vue_->verticalHeader()->setDefaultSectionSize(g_->hauteur_ligne());
    vue_->verticalHeader()->setMinimumSectionSize(1);
    vue_->horizontalHeader()->setFixedHeight(g_->hauteur_ligne());
    if (dc) vue_->verticalHeader()->setFixedWidth(g_->largeur_colonne(0));
    // A title shows whole on screen: its section is at least as wide as the title in the
    // header's font, bold as the current column's title shows (the grid keeps its own width).
    QFont gras = vue_->horizontalHeader()->font();
    gras.setBold(true);
    const QFontMetrics mesure(gras);
    const int marges =
        2 * vue_->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin) + 10;
    // So do the values of the first rows, up to a width that keeps the grid readable.
    const QFontMetrics mesure_valeurs(vue_->font());
    const int dl = modele_->decalage_lignes();
    const int fin = std::min(g_->nb_lignes(), dl + LIGNES_MESUREES);
    for (int c = dc; c < g_->nb_colonnes(); ++c) {
      int l = g_->largeur_colonne(c);
      if (l <= 0) {
        vue_->setColumnWidth(c - dc, l);
        continue;
      }
      if (dl > 0)
        l = std::max(l, mesure.horizontalAdvance(vers_qstring(g_->cellule(c, 0))) + marges);
      int valeurs = 0;
      auto mesurer = [&](int r) {
        valeurs =
            std::max(valeurs, mesure_valeurs.horizontalAdvance(vers_qstring(g_->cellule(c, r))) +
                                  MARGE_VALEUR);
      };
      for (int r = dl; r < fin; ++r) mesurer(r);
      // Beyond the measured rows, the longest texts of the column (by their length, which
      // costs no measure) are measured too, so that a long value further down is not cut.
      if (fin < g_->nb_lignes()) {
        int longues[VALEURS_LONGUES_MESUREES] = {-1, -1, -1};
        for (int r = fin; r < g_->nb_lignes(); ++r) {
          const size_t n = g_->cellule(c, r).size();
          for (int k = 0; k < VALEURS_LONGUES_MESUREES; ++k) {
            if (longues[k] < 0 || n > g_->cellule(c, longues[k]).size()) {
              for (int j = VALEURS_LONGUES_MESUREES - 1; j > k; --j) longues[j] = longues[j - 1];
              longues[k] = r;
              break;
            }
          }
        }
        for (int r : longues)
          if (r >= 0) mesurer(r);
      }
      l = std::max(l, std::min(valeurs, std::max(l, LARGEUR_VALEUR_MAX)));
      vue_->setColumnWidth(c - dc, l);
    }
  }

  void appliquer_selection() {
    QItemSelectionModel* sm = vue_->selectionModel();
    const QModelIndex courant = modele_->index_de(g_->colonne(), g_->ligne());
    const PlageGrille& s = g_->selection();
    const QModelIndex a = modele_->index_de(s.gauche, s.haut),
                      b = modele_->index_de(s.droite, s.bas);
    if (!courant.isValid()) {
      sm->clearSelection();
      return;
    }
    sm->setCurrentIndex(courant, QItemSelectionModel::NoUpdate);
    if (a.isValid() && b.isValid())
      sm->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    vue_->scrollTo(courant);
  }

  void courant_change(const QModelIndex& courant) {
    if (!g_ || application_ || !courant.isValid()) return;
    GrilleTexte* g = g_;
    const int col = courant.column() + modele_->decalage_colonnes();
    const int ligne = courant.row() + modele_->decalage_lignes();
    bool accepte = true;
    transmettre([&] { accepte = g->selectionner_par_utilisateur(col, ligne); });
    if (!accepte) {
      // Refused: the grid's own selection comes back once Qt has finished this move.
      QTimer::singleShot(0, &garde_, [this] {
        if (!g_ || !vue_) return;
        ++application_;
        appliquer_selection();
        --application_;
      });
    }
  }

  void selection_change() {
    if (!g_ || application_ || !g_->selection_plage()) return;
    const QModelIndexList l = vue_->selectionModel()->selectedIndexes();
    if (l.isEmpty()) return;
    int c1 = l.front().column(), c2 = c1, r1 = l.front().row(), r2 = r1;
    for (const QModelIndex& i : l) {
      c1 = std::min(c1, i.column());
      c2 = std::max(c2, i.column());
      r1 = std::min(r1, i.row());
      r2 = std::max(r2, i.row());
    }
    const int dc = modele_->decalage_colonnes(), dl = modele_->decalage_lignes();
    GrilleTexte* g = g_;
    const PlageGrille p{c1 + dc, r1 + dl, c2 + dc, r2 + dl};
    transmettre([g, p] { g->etendre_selection_par_utilisateur(p); });
  }

  bool touche(QKeyEvent* k) {
    if (!g_) return false;
    const bool avant = touche_en_cours_;
    touche_en_cours_ = true;
    const bool prise = touche_transmise(k);
    touche_en_cours_ = avant;
    return prise;
  }

  bool touche_transmise(QKeyEvent* k) {
    if (!g_) return false;
    GrilleTexte* g = g_;
    if (k->key() == Qt::Key_Delete) {
      if (!g->sur_touche_bas) return false;
      transmettre([g] { g->touche_bas_par_utilisateur(touches_grille::suppr); });
      return true;
    }
    if (!g->sur_touche) return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      transmettre([g] { g->taper_par_utilisateur('\r'); });
      return true;
    }
    if (k->key() == Qt::Key_Backspace) {
      transmettre([g] { g->taper_par_utilisateur(8); });
      return true;
    }
    const QString texte = k->text();
    const bool commande = k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (commande || texte.isEmpty() || texte.at(0).unicode() < 32 || texte.at(0) == QChar(0x7F))
      return false;
    for (QChar c : texte) {
      const int octet = octet_de_unicode(c.unicode());
      if (octet < 0) continue;  // no such character in the code page: dropped
      transmettre([g, octet] { g->taper_par_utilisateur(static_cast<char>(octet)); });
      if (!g_) break;
    }
    return true;
  }

  GrilleTexte* g_;
  QPointer<QTableView> vue_;
  QPointer<ModeleGrilleQt> modele_;
  std::unique_ptr<FiltreTouchesGrille> filtre_;
  bool touche_en_cours_ = false;
};

class LienDessin : public LienControle {
 public:
  LienDessin(LiaisonFiche& l, BoiteDessin& b, DessinQt* w)
      : LienControle(l, b, w), b_(&b), dessin_(w) {
    w->boite = &b;
  }

 protected:
  void appliquer(const Changement& ch) override {
    LienControle::appliquer(ch);
    if (dessin_ && ch.aspect == Aspect::redessin) dessin_->redessiner();
    if (dessin_ && ch.aspect == Aspect::geometrie) dessin_->update();
    if (dessin_ && b_ && ch.aspect == Aspect::apparence) {
      dessin_->setMouseTracking(b_->suivi_souris());
      // Shown, the area takes its window's cursor again (the arrow, or a busy cursor).
      if (b_->curseur_cache())
        dessin_->setCursor(Qt::BlankCursor);
      else
        dessin_->unsetCursor();
    }
  }
  void oublier() override {
    b_ = nullptr;
    if (dessin_) dessin_->boite = nullptr;
  }

 private:
  BoiteDessin* b_;
  QPointer<DessinQt> dessin_;
};

}  // namespace

void LiaisonFiche::creer(Controle& c, QWidget* parent) {
  std::unique_ptr<LienControle> lien;
  QWidget* w = nullptr;
  if (auto externe = creer_lien_externe(c, parent)) {
    w = externe->widget();
    lien = std::make_unique<LienAvecExterne>(*this, c, std::move(externe));
  } else if (auto* p = dynamic_cast<Panneau*>(&c)) {
    lien = std::make_unique<LienPanneau>(*this, *p, parent,
                                         fiche_ && fiche_->panneaux_caches_tardifs());
    w = lien->widget();
  } else if (auto* e = dynamic_cast<Etiquette*>(&c)) {
    auto* l = new QLabel(parent);
    w = l;
    lien = std::make_unique<LienEtiquette>(*this, *e, l);
  } else if (auto* b = dynamic_cast<Bouton*>(&c)) {
    auto* pb = new QPushButton(parent);
    w = pb;
    lien = std::make_unique<LienBouton>(*this, *b, pb);
  } else if (auto* m = dynamic_cast<Memo*>(&c)) {
    lien = std::make_unique<LienMemo>(*this, *m, parent);
    w = lien->widget();
  } else if (auto* g = dynamic_cast<GrilleTexte*>(&c)) {
    auto* v = new QTableView(parent);
    w = v;
    lien = std::make_unique<LienGrille>(*this, *g, v);
  } else if (auto* d = dynamic_cast<BoiteDessin*>(&c)) {
    auto* dq = new DessinQt(parent);
    w = dq;
    lien = std::make_unique<LienDessin>(*this, *d, dq);
  } else {
    w = new QWidget(parent);
    lien = std::make_unique<LienGenerique>(*this, c, w);
  }
  if (w) preparer_widget(c, w);
  lien->appliquer_tout();
  liens_[&c] = std::move(lien);
}

void LiaisonFiche::preparer_widget(Controle& c, QWidget* w) {
  w->setObjectName(vers_qstring(c.nom()));
  if (c.menu_popup()) {
    // A right click opens the control's pop-up menu where the mouse is.
    Controle* cible = &c;
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w, &QWidget::customContextMenuRequested, &garde_,
                     [this, cible](const QPoint&) {
                       if (liens_.count(cible))
                         proteger(cible->nom(), [cible] { cible->clic_droit(); });
                     });
  }
}

void LiaisonFiche::widget_tardif(Controle& c, QWidget* w) {
  preparer_widget(c, w);
  if (Conteneur* p = c.parent()) {
    const std::vector<Controle*> freres = p->enfants();
    auto it = std::find(freres.begin(), freres.end(), &c);
    for (it = it == freres.end() ? it : it + 1; it != freres.end(); ++it) {
      auto l = liens_.find(*it);
      QWidget* suivant = l == liens_.end() ? nullptr : l->second->widget();
      if (suivant && suivant->parentWidget() == w->parentWidget()) {
        w->stackUnder(suivant);
        break;
      }
    }
  }
  if (fiche_) appliquer_ordre_tab();
}

void LiaisonFiche::faire_widgets_tardifs(const Conteneur& p) {
  for (Controle* c : p.enfants()) {
    if (!c->visible()) continue;
    auto l = liens_.find(c);
    if (l != liens_.end()) l->second->widget_fait();
    if (auto* sous = dynamic_cast<const Conteneur*>(c)) faire_widgets_tardifs(*sous);
  }
}

void LiaisonFiche::reconstruire() {
  reconstruction_planifiee_ = false;
  if (!fiche_) return;
  ++application_;
  lacher_liens();
  if (QWidget* ancien = hote_.retirer_contenu()) {
    ancien->hide();
    detruire_apres_evenements(ancien);
  }
  auto* contenu = new FondQt(nullptr);
  contenu->setObjectName(vers_qstring(fiche_->nom() + "_client"));
  contenu->fond = vers_qcolor(fiche_->couleur());
  contenu->sur_redimension = [this](int l, int h) { contenu_redimensionne(l, h); };
  contenu_ = contenu;
  for (Controle* enfant : fiche_->enfants()) creer(*enfant, contenu);
  hote_.poser_contenu(contenu);

  QMenuBar* barre = hote_.barre ? hote_.barre() : nullptr;
  if (barre) {
    if (Menu* m = fiche_->menu_principal()) {
      menu_principal_ = std::make_unique<MenuQt>(*m, barre);
      barre->setVisible(true);
    } else {
      barre->setVisible(false);
    }
  }
  for (Menu* p : fiche_->menus_popup())
    popups_.push_back(std::make_unique<MenuQt>(*p, hote_.widget));
  appliquer_ordre_tab();
  --application_;
  appliquer_geometrie();
}

// Main window.

FenetreQt::FenetreQt(Fiche& fiche, QWidget* parent) : QMainWindow(parent) {
  LiaisonFiche::Hote h;
  h.widget = this;
  h.poser_contenu = [this](QWidget* w) { setCentralWidget(w); };
  h.retirer_contenu = [this]() -> QWidget* {
    return centralWidget() ? takeCentralWidget() : nullptr;
  };
  h.barre = [this] { return menuBar(); };
  h.fermer = [this] { close(); };
  liaison_ = std::make_unique<LiaisonFiche>(fiche, std::move(h));
}

FenetreQt::~FenetreQt() { liaison_.reset(); }

Fiche* FenetreQt::fiche() const { return liaison_->fiche(); }
void FenetreQt::synchroniser() { liaison_->synchroniser(); }
QWidget* FenetreQt::widget_de(const Controle& c) const { return liaison_->widget_de(c); }
QAction* FenetreQt::action_de(const ElementMenu& e) const { return liaison_->action_de(e); }
QMenu* FenetreQt::menu_de(const ElementMenu& e) const { return liaison_->menu_de(e); }

void FenetreQt::closeEvent(QCloseEvent* e) {
  Fiche* f = liaison_ ? liaison_->fiche() : nullptr;
  if (!f || liaison_->fermeture_en_cours()) {
    e->accept();
    return;
  }
  liaison_->fixer_fermeture_en_cours(true);
  bool ferme = false;
  proteger(f->nom(), [&] { ferme = f->fermer(); });
  liaison_->fixer_fermeture_en_cours(false);
  if (ferme)
    e->accept();
  else
    e->ignore();
}

void FenetreQt::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (liaison_ && e->type() == QEvent::ActivationChange && isActiveWindow()) liaison_->active();
  if (liaison_ && e->type() == QEvent::WindowStateChange) liaison_->etat_change(isMinimized());
}

// Window events may arrive while the link to the form is still being built (its widgets are
// placed then) or already taken down.
void FenetreQt::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  if (liaison_) liaison_->deplace();
}

void FenetreQt::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (liaison_) liaison_->placer_au_centre();
}

// Windows of the forms shown without one.

namespace {

class FenetresQt : public ServiceFenetres, public Observateur {
 public:
  void fiche_montree(Fiche& f) override {
    if (fiche_tenue(f)) return;
    auto w = std::make_unique<FenetreQt>(f);
    f.ajouter_observateur(this);
    fenetres_[static_cast<const Observable*>(&f)] = std::move(w);
  }
  void changement(Observable& source, const Changement& ch) override {
    if (ch.aspect != Aspect::destruction) return;
    auto it = fenetres_.find(&source);
    if (it == fenetres_.end()) return;
    // The window has dropped the form by now; it goes once the events under way are over.
    detruire_apres_evenements(it->second.release());
    fenetres_.erase(it);
  }
  FenetreQt* fenetre(const Fiche& f) const {
    auto it = fenetres_.find(static_cast<const Observable*>(&f));
    return it == fenetres_.end() ? nullptr : it->second.get();
  }
  // Every window made, dropped (the application is ending: no widget outlives it).
  void tout_fermer() {
    auto fenetres = std::move(fenetres_);
    fenetres_.clear();
    for (auto& [f, w] : fenetres) const_cast<Observable*>(f)->retirer_observateur(this);
    fenetres.clear();
  }

 private:
  std::unordered_map<const Observable*, std::unique_ptr<FenetreQt>> fenetres_;
};

FenetresQt& service_fenetres_qt() {
  static FenetresQt s;
  return s;
}

}  // namespace

void installer_fenetres_qt() {
  installer_service_fenetres(&service_fenetres_qt());
  static bool routine = false;
  if (!routine) {
    routine = true;
    qAddPostRoutine([] {
      installer_service_fenetres(nullptr);
      service_fenetres_qt().tout_fermer();
    });
  }
}

bool fiche_tenue(const Fiche& f) { return fiches_tenues().count(&f) > 0; }

FenetreQt* fenetre_de_service(const Fiche& f) { return service_fenetres_qt().fenetre(f); }

// Modal form.

DialogueFicheQt::DialogueFicheQt(Fiche& fiche, QWidget* parent) : QDialog(parent) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  auto* barre = new QMenuBar(this);
  disposition->setMenuBar(barre);
  LiaisonFiche::Hote h;
  h.widget = this;
  h.modal = true;
  h.poser_contenu = [disposition](QWidget* w) { disposition->addWidget(w); };
  h.retirer_contenu = [disposition]() -> QWidget* {
    QLayoutItem* i = disposition->takeAt(0);
    QWidget* w = i ? i->widget() : nullptr;
    delete i;
    return w;
  };
  h.barre = [barre] { return barre; };
  h.fermer = [this] {
    Fiche* f = liaison_ ? liaison_->fiche() : nullptr;
    done(f && f->resultat_modal() != resultats::aucun ? f->resultat_modal() : resultats::annuler);
  };
  h.terminer_modal = [this](int r) { done(r); };
  // Qt hides a window whose frame changes, and a modal dialog that hides ends its loop: the
  // hiding and showing again of the frame's change stay below the dialog's own.
  h.changer_cadre = [this](bool sans_bord) {
    const bool visible = isVisible();
    changement_cadre_ = true;
    setWindowFlag(Qt::FramelessWindowHint, sans_bord);
    if (visible) QWidget::setVisible(true);
    changement_cadre_ = false;
  };
  setModal(true);
  liaison_ = std::make_unique<LiaisonFiche>(fiche, std::move(h));
}

DialogueFicheQt::~DialogueFicheQt() { liaison_.reset(); }

void DialogueFicheQt::setVisible(bool visible) {
  if (changement_cadre_)
    QWidget::setVisible(visible);
  else
    QDialog::setVisible(visible);
}

Fiche* DialogueFicheQt::fiche() const { return liaison_->fiche(); }
void DialogueFicheQt::synchroniser() { liaison_->synchroniser(); }
QWidget* DialogueFicheQt::widget_de(const Controle& c) const { return liaison_->widget_de(c); }
QAction* DialogueFicheQt::action_de(const ElementMenu& e) const { return liaison_->action_de(e); }

int DialogueFicheQt::executer() {
  Fiche* f = liaison_->fiche();
  if (!f) return resultats::annuler;
  f->montrer();
  liaison_->placer_au_centre();
  // The control that holds the form's focus gets the keyboard when the dialog comes up.
  liaison_->synchroniser();
  if (auto* c = dynamic_cast<Controle*>(focus_de(f)))
    if (QWidget* w = liaison_->widget_de(*c)) w->setFocus(Qt::OtherFocusReason);
  int r = exec();
  if (r == QDialog::Rejected) r = resultats::annuler;
  if ((f = liaison_->fiche())) f->cacher();
  return r;
}

void DialogueFicheQt::closeEvent(QCloseEvent* e) {
  e->ignore();
  reject();
}

void DialogueFicheQt::reject() {
  Fiche* f = liaison_ ? liaison_->fiche() : nullptr;
  if (!f || liaison_->fermeture_en_cours()) {
    done(resultats::annuler);
    return;
  }
  liaison_->fixer_fermeture_en_cours(true);
  bool ferme = false;
  proteger(f->nom(), [&] { ferme = f->fermer(); });
  liaison_->fixer_fermeture_en_cours(false);
  if (!ferme) return;
  f = liaison_->fiche();
  done(f && f->resultat_modal() != resultats::aucun ? f->resultat_modal() : resultats::annuler);
}

void DialogueFicheQt::keyPressEvent(QKeyEvent* e) {
  const bool entree = e->key() == Qt::Key_Return ||
                      (e->key() == Qt::Key_Enter && e->modifiers() == Qt::KeypadModifier);
  if (entree && (e->key() == Qt::Key_Enter || e->modifiers() == Qt::NoModifier)) {
    bool defaut_qt = false;
    for (QPushButton* b : findChildren<QPushButton*>())
      defaut_qt = defaut_qt || (b->isDefault() && b->isVisibleTo(this));
    Fiche* f = liaison_ ? liaison_->fiche() : nullptr;
    if (!defaut_qt && f) {
      // The visible, enabled default button of the form.
      std::function<BoutonCommande*(const Conteneur&)> chercher =
          [&](const Conteneur& c) -> BoutonCommande* {
        for (Controle* enfant : c.enfants()) {
          if (auto* b = dynamic_cast<BoutonCommande*>(enfant);
              b && b->defaut() && b->visible() && b->actif() && b->est_montre())
            return b;
          if (auto* sous = dynamic_cast<const Conteneur*>(enfant))
            if (BoutonCommande* b = chercher(*sous)) return b;
        }
        return nullptr;
      };
      if (BoutonCommande* b = chercher(*f))
        if (auto* w = qobject_cast<QAbstractButton*>(liaison_->widget_de(*b));
            w && w->isEnabled()) {
          e->accept();
          w->click();
          return;
        }
    }
  }
  QDialog::keyPressEvent(e);
}

void DialogueFicheQt::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  if (liaison_) liaison_->deplace();
}

}  // namespace valdore
