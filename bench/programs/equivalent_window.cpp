// A plain Qt window with what the manager's first screen holds, made by Qt alone: a menu bar of
// ten menus, the blue banner with its four lines, a row of tabs, a page in a scroll area
// painting the home page's band, title, paragraph, squares and headings in the home page's
// font, and a status bar.
// The start-up benchmark (startup_process_bench.cpp) times it beside the manager: what Qt
// costs for such a window, without the program's own start-up (texts, options, windows).
#include "first_paint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(10, 10, 840, 80, QColor(250, 128, 114));
    // The manager writes its home page in Arial 10 points, which Liberation Sans serves here.
    QFont normal(QStringLiteral("Liberation Sans"));
    normal.setPointSizeF(10);
    QFont gras = normal;
    gras.setBold(true);
    QFont titre = gras;
    titre.setPointSizeF(12);
    p.setFont(titre);
    p.drawText(60, 35, QStringLiteral("Bienvenue dans Valdore"));
    p.setFont(normal);
    p.drawText(QRect(60, 50, 780, 40), Qt::TextWordWrap,
               QStringLiteral("Pour commencer, ouvrez une comp\u00e9tition r\u00e9cente "
                              "ci-dessous, ou cr\u00e9ez-en une "
                              "nouvelle par le menu Fichier. Les comp\u00e9titions ouvertes sur "
                              "les autres ordinateurs "
                              "du r\u00e9seau s'affichent aussi dans cette liste."));
    const char* carres[] = {"-", ">", "X", "", "v", "v", "v", "v", "v"};
    int x = 20;
    p.setFont(gras);
    for (const char* c : carres) {
      p.fillRect(x, 110, 28, 28, QColor(0, 128, 128));
      p.setPen(Qt::white);
      p.drawText(QRect(x, 110, 28, 28), Qt::AlignCenter, QString::fromLatin1(c));
      p.setPen(Qt::black);
      x += 80;
    }
    p.drawText(60, 175, QStringLiteral("Ouvrir une comp\u00e9tition"));
    p.drawText(94, 210, QStringLiteral("Ouvertes r\u00e9cemment"));
    p.drawText(60, 245, QStringLiteral("Num\u00e9ro"));
    p.setFont(normal);
    int x2 = 150;
    for (const char* t : {"Date", "Arme", "Sexe", "Par \u00e9quipes"})
      p.drawText(x2 += 80, 245, QString::fromUtf8(t));
    p.drawText(270, 210, QStringLiteral("Competitions/"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow fenetre;
  // Sized as the manager sizes its window: 1200 by 720 at most, 60 pixels inside the screen.
  const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
  fenetre.resize(std::min(1200, ecran.width() - 60), std::min(720, ecran.height() - 60));
  for (const char* m : {"&Fichier", "&Mode", "&R\u00e9seau", "Comp\u00e9tition", "&Tableaux",
                        "&Document", "&HTML", "&ORIS", "F&EN\u00caTRES", "&Aide"}) {
    QMenu* menu = fenetre.menuBar()->addMenu(QString::fromUtf8(m));
    for (int i = 0; i < 6; ++i) menu->addAction(QStringLiteral("Article %1").arg(i));
  }
  auto* centre = new QWidget;
  auto* colonne = new QVBoxLayout(centre);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(0);
  auto* bandeau = new QWidget;
  bandeau->setAutoFillBackground(true);
  QPalette bleu = bandeau->palette();
  bleu.setColor(QPalette::Window, Qt::blue);
  bleu.setColor(QPalette::WindowText, Qt::white);
  bandeau->setPalette(bleu);
  // The manager's labels are in Arial 9 points (Liberation Sans here): the banner's first line
  // and its network lines bold, the others regular.
  QFont etiquette(QStringLiteral("Liberation Sans"));
  etiquette.setPointSizeF(9);
  QFont etiquette_grasse = etiquette;
  etiquette_grasse.setBold(true);
  auto ligne = [](const QString& t, const QFont& f) {
    auto* l = new QLabel(t);
    l->setFont(f);
    return l;
  };
  auto* lignes = new QHBoxLayout(bandeau);
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  gauche->addWidget(ligne(QStringLiteral("Valdore 10.25.2C - 08/11/2022"), etiquette_grasse));
  gauche->addWidget(
      ligne(QStringLiteral("ordinateur: vm - IP: 192.0.2.2 pas de port r\u00e9seau"), etiquette));
  for (const char* t : {"SERVEUR", "EN SERVEUR"})
    droite->addWidget(ligne(QString::fromLatin1(t), etiquette_grasse));
  lignes->addLayout(gauche);
  lignes->addStretch();
  lignes->addLayout(droite);
  colonne->addWidget(bandeau);
  colonne->addWidget(ligne(QStringLiteral("Accueil"), etiquette));
  auto* defilement = new QScrollArea;
  auto* page = new Page;
  page->setMinimumSize(860, 1000);
  defilement->setWidget(page);
  colonne->addWidget(defilement, 1);
  fenetre.setCentralWidget(centre);
  fenetre.statusBar()->showMessage(QStringLiteral(" "));
  fenetre.show();
  fenetre.repaint();
  QApplication::processEvents();
  noter_premiere_peinture();
  return 0;
}
