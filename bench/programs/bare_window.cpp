// A bare Qt window, linked as the manager is: made, shown and painted once, then the
// process ends. The reference of the start-up benchmark (startup_process_bench.cpp).
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget fenetre;
  fenetre.resize(1024, 700);
  fenetre.show();
  fenetre.repaint();
  QApplication::processEvents();
  noter_premiere_peinture();
  return 0;
}
