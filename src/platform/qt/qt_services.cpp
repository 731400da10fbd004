#include "platform/qt/qt_services.h"

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/qt_udp.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace valdore {

namespace {

// A standard icon of the style made the first time it is drawn or measured. The menu bar of
// every main window asks for its extension button's icon (shown only when the bar is too
// narrow for its menus), whose picture files make Qt load every image format plugin: made
// on first use, they stay out of the start-up.
class IconeStandardTardive : public QIconEngine {
 public:
  IconeStandardTardive(QStyle* style, QStyle::StandardPixmap sorte)
      : style_(style), sorte_(sorte) {}

  void paint(QPainter* p, const QRect& r, QIcon::Mode m, QIcon::State e) override {
    icone().paint(p, r, Qt::AlignCenter, m, e);
  }
  QPixmap pixmap(const QSize& taille, QIcon::Mode m, QIcon::State e) override {
    return icone().pixmap(taille, m, e);
  }
  QPixmap scaledPixmap(const QSize& taille, QIcon::Mode m, QIcon::State e, qreal echelle) override {
    return icone().pixmap(taille, echelle, m, e);
  }
  QSize actualSize(const QSize& taille, QIcon::Mode m, QIcon::State e) override {
    return icone().actualSize(taille, m, e);
  }
  QList<QSize> availableSizes(QIcon::Mode m, QIcon::State e) override {
    return icone().availableSizes(m, e);
  }
  // A standard icon is never empty: asking does not make it.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("IconeStandardTardive"); }
  QIconEngine* clone() const override { return new IconeStandardTardive(*this); }

 private:
  const QIcon& icone() {
    if (!faite_) {
      if (style_) icone_ = style_->standardIcon(sorte_);
      faite_ = true;
    }
    return icone_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap sorte_;
  QIcon icone_;
  bool faite_ = false;
};

// The application's own style, unchanged but for the toolbar extension icons, made on first
// use.
class StyleIconesTardives : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap sorte, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (!option && (sorte == SP_ToolBarHorizontalExtensionButton ||
                    sorte == SP_ToolBarVerticalExtensionButton))
      return QIcon(new IconeStandardTardive(baseStyle(), sorte));
    return QProxyStyle::standardIcon(sorte, option, widget);
  }
};

}  // namespace

void installer_style_qt() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QStyle* actuel = QApplication::style();
  if (!actuel || dynamic_cast<StyleIconesTardives*>(actuel)) return;
  if (QStyle* base = QStyleFactory::create(actuel->name())) {
    auto* style = new StyleIconesTardives(base);
    style->setObjectName(actuel->objectName());
    QApplication::setStyle(style);
  }
}

void installer_mesureur_qt() {
  static MesureurTexteQt mesureur;
  installer_mesureur_texte(&mesureur);
}

void installer_services_qt() {
  installer_style_qt();
  installer_mesureur_qt();
  static LecteurImagesQt images;
  installer_lecteur_images(&images);
  // Large photos are decoded on a worker of their own.
  static DecodeurImagesQt decodeur;
  installer_decodeur_images(&decodeur);
  installer_ecran_qt();
  static HorlogeQt horloge_qt;
  static DialoguesQt dialogues_qt;
  static BureauQt bureau_qt;
  installer_horloge(&horloge_qt);
  installer_dialogues(&dialogues_qt);
  installer_bureau(&bureau_qt);
  installer_fenetres_qt();
  installer_popups_qt();
  installer_service_impression(&impression_qt());
  installer_pilote_serie_qt();
  installer_pilote_udp_qt();
}

}  // namespace valdore
