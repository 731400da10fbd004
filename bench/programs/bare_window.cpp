// A bare Qt window, linked as the manager is: made, shown and painted once, then the
// process ends. The reference of the start-up benchmark (startup_process_bench.cpp).
// Built a second time with VALDORE_AVEC_TEXTE, the window paints one line of text: the first
// text painted sets up the fonts (the font configuration, the font database, a font file
// loaded), which every window with text pays once and the bare window does not.
#include "first_paint.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FenetreNue : public QWidget {
 protected:
  void paintEvent(QPaintEvent* e) override {
#ifdef VALDORE_AVEC_TEXTE
    QPainter p(this);
    p.drawText(20, 20, QStringLiteral("Valdore"));
#else
    QWidget::paintEvent(e);
#endif
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FenetreNue fenetre;
  fenetre.resize(1024, 700);
  fenetre.show();
  fenetre.repaint();
  QApplication::processEvents();
  noter_premiere_peinture();
  return 0;
}
