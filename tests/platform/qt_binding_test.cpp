#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/error_hook.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_texts.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"
#include "support/screenshots.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace valdore {
namespace {

// A window as the programs build them: a menu, a tool panel with a label and a button, a
// 10,000-row grid filling the middle, a memo and a drawing area at the bottom.
struct FenetreEssai : Fiche {
  Menu menu{"MainMenu1"};
  ElementMenu* fichier;
  ElementMenu* quitter;
  ElementMenu* options;
  ElementMenu* avec_photos;
  ElementMenu* inactif;
  ElementMenu* cache;
  Panneau outils{"PanelTools"};
  Etiquette etiquette{"Label1"};
  Bouton bouton{"Button1"};
  GrilleTexte grille{"Grille"};
  Panneau bas{"PanelBas"};
  Memo console{"ConsoleGen"};
  BoiteDessin dessin{"ImageDessin"};
  int quitter_clics = 0, bouton_clics = 0, ouvertures_options = 0, double_clics = 0;

  FenetreEssai() : Fiche("FenetreEssai") {
    fixer_legende("Essai \xE9p\xE9\x65 \x80");
    fixer_limites(10, 10, 900, 600);
    fichier = &menu.ajouter("Fichier1", "&Fichier");
    quitter = &fichier->ajouter("Quitter1", "&Quitter");
    quitter->sur_clic = [this] { ++quitter_clics; };
    options = &menu.ajouter("Options1", "&Options");
    options->sur_clic = [this] { ++ouvertures_options; };
    avec_photos = &options->ajouter("AvecPhotos1", "With photos");
    avec_photos->sur_clic = [this] { avec_photos->fixer_coche(!avec_photos->coche()); };
    inactif = &options->ajouter("Inactif1", "Disabled");
    inactif->fixer_actif(false);
    cache = &options->ajouter("Cache1", "Hidden");
    cache->fixer_visible(false);
    fixer_menu_principal(&menu);

    outils.fixer_alignement(Alignement::haut);
    outils.fixer_hauteur(36);
    outils.fixer_couleur(couleurs::bleu_ciel);
    etiquette.fixer_position(8, 10);
    etiquette.fixer_legende("Fencers: 10000");
    bouton.fixer_limites(200, 5, 90, 26);
    bouton.fixer_legende("&Refresh");
    bouton.sur_clic = [this] { ++bouton_clics; };
    outils.ajouter(etiquette);
    outils.ajouter(bouton);
    ajouter(outils);

    bas.fixer_alignement(Alignement::bas);
    bas.fixer_hauteur(120);
    console.fixer_alignement(Alignement::client);
    console.fixer_lecture_seule(true);
    dessin.fixer_alignement(Alignement::droite);
    dessin.fixer_largeur(160);
    dessin.sur_dessin = [](Canevas& c) {
      c.couleur_brosse = couleurs::rouge;
      c.remplir(Rect{0, 0, c.largeur(), c.hauteur()});
    };
    dessin.sur_double_clic = [this] { ++double_clics; };
    bas.ajouter(dessin);
    bas.ajouter(console);
    ajouter(bas);

    grille.fixer_alignement(Alignement::client);
    grille.fixer_nb_colonnes(6);
    grille.debut_maj();
    grille.fixer_nb_lignes(10001);
    const char* titres[] = {"", "Name", "First name", "Club", "Nation", "Rank"};
    for (int c = 0; c < 6; ++c) grille.fixer_cellule(c, 0, titres[c]);
    for (int l = 1; l <= 10000; ++l) {
      grille.fixer_cellule(0, l, std::to_string(l));
      grille.fixer_cellule(1, l, "NAME" + std::to_string(l));
      grille.fixer_cellule(2, l, "Fran\xE7ois");
      grille.fixer_cellule(3, l, "Club " + std::to_string(l % 97));
      grille.fixer_cellule(4, l, l % 2 ? "FRA" : "ITA");
      grille.fixer_cellule(5, l, std::to_string(10001 - l));
    }
    grille.fin_maj();
    grille.fixer_largeur_colonne(0, 50);
    grille.fixer_largeur_colonne(1, 160);
    ajouter(grille);
    for (int i = 0; i < 5; ++i)
      console.ajouter("10:00:0" + std::to_string(i) + " line " + std::to_string(i));
  }
};

template <class T>
T* enfant(QWidget& w, const char* nom) {
  return w.findChild<T*>(QString::fromLatin1(nom));
}

TEST(TextesQt, ConvertersFollowTheCodePage) {
  EXPECT_EQ(vers_qstring("\xE9p\xE9\x65 \x80 \x9C"), QString::fromUtf8("épée € œ"));
  EXPECT_EQ(depuis_qstring(QString::fromUtf8("épée € œ")), "\xE9p\xE9\x65 \x80 \x9C");
  EXPECT_EQ(depuis_qstring(QString::fromUtf8("中 😀 x")), "? ? x");
  EXPECT_EQ(vers_qstring_lignes("a\rb\r\nc"), QString("a\nb\nc"));
}

TEST(FenetreQt, FormWithATenThousandRowGridAndAMenuIsShownAndRendered) {
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  QApplication::processEvents();
  EXPECT_TRUE(fen.isVisible());
  EXPECT_EQ(fen.windowTitle(), QString::fromUtf8("Essai épée €"));

  auto* vue = qobject_cast<QTableView*>(fen.widget_de(f.grille));
  ASSERT_NE(vue, nullptr);
  EXPECT_EQ(vue->model()->rowCount(), 10000);  // the heading row is the header
  EXPECT_EQ(vue->model()->columnCount(), 5);   // the fixed column is the vertical header
  EXPECT_EQ(vue->model()->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(vue->model()->headerData(41, Qt::Vertical).toString(), "42");
  EXPECT_EQ(vue->model()->data(vue->model()->index(9999, 1)).toString(),
            QString::fromUtf8("François"));
  EXPECT_EQ(vue->columnWidth(0), 160);
  // The client area is the form's size, and the grid takes what the panels leave.
  EXPECT_EQ(fen.centralWidget()->size(), QSize(900, 600));
  EXPECT_EQ(vue->geometry(), QRect(0, 36, 900, 600 - 36 - 120));

  const std::string png = essai::capturer(fen, "platform_grid_form");
  ASSERT_FALSE(png.empty());
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(QFileInfo(QString::fromStdString(png)).size(), 10000);
  EXPECT_GE(image.height(), 600);
  // The drawing area at the bottom right is red, the tool panel sky blue.
  const int barre = image.height() - 600;
  EXPECT_EQ(QColor(image.pixel(820, barre + 540)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(400, barre + 30)), QColor(0xA6, 0xCA, 0xF0));
}

TEST(FenetreQt, MenuActionsReachTheirHandlersAndMirrorTheItemState) {
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  QAction* quitter = fen.action_de(*f.quitter);
  ASSERT_NE(quitter, nullptr);
  EXPECT_EQ(quitter->text(), "&Quitter");
  EXPECT_EQ(quitter->objectName(), "Quitter1");
  quitter->trigger();
  EXPECT_EQ(f.quitter_clics, 1);

  // A sub-menu runs its item's handler when it opens.
  QMenu* options = fen.menu_de(*f.options);
  ASSERT_NE(options, nullptr);
  emit options->aboutToShow();
  EXPECT_EQ(f.ouvertures_options, 1);

  QAction* photos = fen.action_de(*f.avec_photos);
  EXPECT_FALSE(photos->isChecked());
  photos->trigger();
  EXPECT_TRUE(f.avec_photos->coche());
  EXPECT_TRUE(photos->isChecked());
  f.avec_photos->fixer_coche(false);
  EXPECT_FALSE(photos->isChecked());
  EXPECT_FALSE(fen.action_de(*f.inactif)->isEnabled());
  EXPECT_FALSE(fen.action_de(*f.cache)->isVisible());
  f.cache->fixer_visible(true);
  EXPECT_TRUE(fen.action_de(*f.cache)->isVisible());
  f.quitter->fixer_legende("&Close");
  EXPECT_EQ(quitter->text(), "&Close");

  // Items added while the program runs appear at once (a list of recent files).
  ElementMenu& recent = f.fichier->ajouter("Recent1", "1 coupe.vdw");
  int recent_clics = 0;
  recent.sur_clic = [&] { ++recent_clics; };
  ASSERT_NE(fen.action_de(recent), nullptr);
  fen.action_de(recent)->trigger();
  EXPECT_EQ(recent_clics, 1);
  f.fichier->retirer(recent);
  EXPECT_EQ(fen.menu_de(*f.fichier)->actions().size(), 1);
}

// A grid showing data kept apart (a table of the model): the view follows what the model
// changes in the data, and the user's move lands in the data.
TEST(FenetreQt, AGridShowingDataKeptApartFollowsItOnScreen) {
  DonneesGrille donnees("tireurs");
  donnees.fixer_nb_colonnes(2);
  donnees.fixer_nb_lignes(3);
  donnees.fixer_cellule(1, 1, "DUPONT");
  FenetreEssai f;
  f.grille.afficher(donnees);
  FenetreQt fen(f);
  f.montrer();
  auto* vue = qobject_cast<QTableView*>(fen.widget_de(f.grille));
  QAbstractItemModel* m = vue->model();
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->data(m->index(0, 0)).toString(), "DUPONT");
  donnees.inserer_ligne(3);
  donnees.fixer_cellule(1, 3, "MARTIN");
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->data(m->index(2, 0)).toString(), "MARTIN");
  vue->setCurrentIndex(m->index(2, 0));
  EXPECT_EQ(donnees.ligne(), 3);
}

TEST(FenetreQt, GridFollowsTheStateAndUserActionsReachTheGrid) {
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  auto* vue = qobject_cast<QTableView*>(fen.widget_de(f.grille));
  QAbstractItemModel* m = vue->model();

  f.grille.fixer_cellule(1, 5, "DUPONT");
  EXPECT_EQ(m->data(m->index(4, 0)).toString(), "DUPONT");
  f.grille.selectionner(3, 200);
  EXPECT_EQ(vue->currentIndex(), m->index(199, 2));

  std::vector<int> demandes;
  f.grille.sur_selection = [&](int, int l) {
    demandes.push_back(l);
    return l != 300;
  };
  vue->setCurrentIndex(m->index(99, 0));  // the user moves to grid cell (1, 100)
  EXPECT_EQ(f.grille.ligne(), 100);
  EXPECT_EQ(f.grille.colonne(), 1);
  vue->setCurrentIndex(m->index(299, 0));
  QApplication::processEvents();
  EXPECT_EQ(f.grille.ligne(), 100);  // refused: the view comes back
  EXPECT_EQ(vue->currentIndex(), m->index(99, 0));
  EXPECT_EQ(demandes, (std::vector<int>{100, 300}));

  int doubles = 0;
  f.grille.sur_double_clic = [&] { ++doubles; };
  emit vue->doubleClicked(m->index(99, 0));
  EXPECT_EQ(doubles, 1);

  // Editing goes through the grid's rules.
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  f.grille.fixer_edition(true);
  EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->setData(m->index(0, 0), QString::fromUtf8("Müller"), Qt::EditRole));
  EXPECT_EQ(f.grille.cellule(1, 1), "M\xFCller");

  // A long value far below the first rows widens its column on screen too.
  const int avant = vue->columnWidth(2);
  f.grille.fixer_cellule(3, 9000, "Club Escrime Marseille Provence");
  f.grille.fixer_largeur_colonne(3, 40);
  EXPECT_GE(vue->columnWidth(2),
            QFontMetrics(vue->font()).horizontalAdvance("Club Escrime Marseille Provence"));
  EXPECT_GT(vue->columnWidth(2), avant);

  f.grille.fixer_largeur_colonne(2, 222);
  EXPECT_EQ(vue->columnWidth(1), 222);
  vue->horizontalHeader()->resizeSection(3, 77);  // the user drags a column edge
  EXPECT_EQ(f.grille.largeur_colonne(4), 77);
  // The user drags the heading of column 2 to the place of column 4: the grid moves the
  // column and the view shows it in the grid's order, with no visual move of its own.
  const std::string titre = f.grille.cellule(2, 0);
  std::pair<int, int> deplacee{0, 0};
  f.grille.sur_colonne_deplacee = [&](int de, int vers) { deplacee = {de, vers}; };
  vue->horizontalHeader()->moveSection(1, 3);
  EXPECT_EQ(deplacee, (std::pair<int, int>{2, 4}));
  EXPECT_EQ(f.grille.cellule(4, 0), titre);
  EXPECT_EQ(vue->horizontalHeader()->visualIndex(3), 3);
  EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), titre);

  f.grille.fixer_nb_lignes(3);
  EXPECT_EQ(m->rowCount(), 2);
  f.grille.fixer_lignes_fixes(0);
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_FALSE(vue->horizontalHeader()->isVisible());
}

TEST(FenetreQt, SmallControlsFollowTheirStateBothWays) {
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  auto* bouton = enfant<QPushButton>(fen, "Button1");
  ASSERT_NE(bouton, nullptr);
  bouton->click();
  EXPECT_EQ(f.bouton_clics, 1);
  f.bouton.fixer_actif(false);
  EXPECT_FALSE(bouton->isEnabled());
  // A button that captions and disables itself in its own click shows it at once.
  f.bouton.fixer_actif(true);
  f.bouton.sur_clic = [&f] {
    ++f.bouton_clics;
    f.bouton.fixer_legende("Done");
    f.bouton.fixer_actif(false);
  };
  ASSERT_TRUE(bouton->isEnabled());
  bouton->click();
  EXPECT_EQ(f.bouton_clics, 2);
  EXPECT_EQ(bouton->text(), "Done");
  EXPECT_FALSE(bouton->isEnabled());

  auto* label = enfant<QLabel>(fen, "Label1");
  ASSERT_NE(label, nullptr);
  f.etiquette.fixer_legende("Fencers: 9999 \xE0 check");
  EXPECT_EQ(label->text(), QString::fromUtf8("Fencers: 9999 à check"));
  EXPECT_EQ(label->width(), f.etiquette.largeur());

  auto* memo = enfant<QPlainTextEdit>(fen, "ConsoleGen");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  f.console.ajouter("next line");
  EXPECT_EQ(memo->document()->blockCount(), 6);
  EXPECT_EQ(memo->document()->lastBlock().text(), "next line");
  f.console.fixer_max_lignes(3);
  f.console.ajouter("last");
  EXPECT_EQ(memo->toPlainText(), "10:00:04 line 4\nnext line\nlast");
  f.console.fixer_lecture_seule(false);
  memo->setPlainText(QString::fromUtf8("typed\nby the user é"));
  EXPECT_EQ(f.console.lignes(), (std::vector<std::string>{"typed", "by the user \xE9"}));

  auto* dessin = enfant<QWidget>(fen, "ImageDessin");
  ASSERT_NE(dessin, nullptr);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dessin, &dbl);
  EXPECT_EQ(f.double_clics, 1);

  f.outils.fixer_visible(false);
  EXPECT_FALSE(enfant<QWidget>(fen, "PanelTools")->isVisible());
  EXPECT_EQ(fen.widget_de(f.grille)->y(), 0);
}

TEST(FenetreQt, ErrorsRaisedByHandlersAreReportedNotThrownThroughQt) {
  std::vector<std::string> signalees;
  installer_gestionnaire_erreurs([&](const std::string& source, const std::string& message) {
    signalees.push_back(source + ": " + message);
  });
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  f.bouton.sur_clic = [] { throw std::runtime_error("ERROR: bad value"); };
  f.quitter->sur_clic = [] { throw std::runtime_error("ERROR: menu"); };
  enfant<QPushButton>(fen, "Button1")->click();
  fen.action_de(*f.quitter)->trigger();
  installer_gestionnaire_erreurs(nullptr);
  EXPECT_EQ(signalees,
            (std::vector<std::string>{"Button1: ERROR: bad value", "Quitter1: ERROR: menu"}));
}

TEST(FenetreQt, ControlsAddedLaterAppearAndWindowGeometryFollowsBothWays) {
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  Etiquette nouvelle("NouvelleEtiquette");
  nouvelle.fixer_legende("added later");
  f.outils.ajouter(nouvelle);
  fen.synchroniser();
  auto* l = qobject_cast<QLabel*>(fen.widget_de(nouvelle));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->text(), "added later");
  EXPECT_NE(fen.widget_de(f.grille), nullptr);  // the others are made again

  f.fixer_taille(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(fen.centralWidget()->size(), QSize(700, 500));
  fen.resize(800, fen.height() + 50);  // the user resizes the window
  QApplication::processEvents();
  EXPECT_EQ(f.largeur(), 800);
  EXPECT_EQ(f.hauteur(), 550);
  EXPECT_EQ(f.grille.largeur(), 800);
}

TEST(FenetreQt, ClosingTheWindowAsksTheForm) {
  FenetreEssai f;
  FenetreQt fen(f);
  f.montrer();
  bool permis = false;
  f.sur_fermeture_demandee = [&] { return permis; };
  EXPECT_FALSE(fen.close());
  EXPECT_TRUE(fen.isVisible());
  EXPECT_TRUE(f.visible());
  permis = true;
  EXPECT_TRUE(fen.close());
  EXPECT_FALSE(fen.isVisible());
  EXPECT_FALSE(f.visible());
  // Closing from the program's side closes the window too.
  f.montrer();
  EXPECT_TRUE(fen.isVisible());
  f.fermer();
  EXPECT_FALSE(fen.isVisible());
}

TEST(FenetreQt, PopupMenuIsShownWhenTheFormAsks) {
  Fiche f("F");
  Menu popup("PopupMenu1");
  int n = 0;
  popup.ajouter("Quitter1", "Quitter").sur_clic = [&] { ++n; };
  f.ajouter_menu_popup(popup);
  FenetreQt fen(f);
  f.montrer();
  QMenu* q = fen.menu_de(popup);
  ASSERT_NE(q, nullptr);
  popup.montrer(50, 60);
  QApplication::processEvents();
  EXPECT_TRUE(q->isVisible());
  fen.action_de(*popup.trouver("Quitter1"))->trigger();
  EXPECT_EQ(n, 1);
  q->hide();
}

TEST(FenetreQt, FormDestroyedBeforeItsWindowLeavesNothingDangling) {
  auto f = std::make_unique<FenetreEssai>();
  FenetreQt fen(*f);
  f->montrer();
  QAction* quitter = fen.action_de(*f->quitter);
  f.reset();
  EXPECT_EQ(fen.fiche(), nullptr);
  EXPECT_FALSE(fen.isVisible());
  if (quitter) quitter->trigger();  // nothing to reach any more
  QApplication::processEvents();
}

// Runs f at the next turn of the (modal) event loop.
void plus_tard(int ms, std::function<void()> f) { QTimer::singleShot(ms, qApp, std::move(f)); }

TEST(DialoguesQt, ModalDialogsKeepTimersRunningAndReturnTheUsersAnswer) {
  HorlogeQt h;
  installer_horloge(&h);
  DialoguesQt d;
  installer_dialogues(&d);

  int ticks = 0;
  Minuterie m(10);
  m.fixer_gestionnaire([&] { ++ticks; });
  m.demarrer();

  // A message box answered "No" after the timer ticked a few times.
  std::function<void()> repondre;
  repondre = [&] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!boite || ticks < 3) return plus_tard(10, repondre);
    EXPECT_EQ(boite->text(), "Continue?\nReally?");
    EXPECT_EQ(boite->defaultButton(), boite->button(QMessageBox::No));
    boite->button(QMessageBox::No)->click();
  };
  plus_tard(0, repondre);
  DemandeMessage q{"Question",
                   "Continue?\rReally?",
                   GenreMessage::question,
                   {BoutonDialogue::oui, BoutonDialogue::non},
                   BoutonDialogue::non};
  EXPECT_EQ(dialogues().message(q), BoutonDialogue::non);
  EXPECT_GE(ticks, 3);

  // One of the program's own forms shown modally, closed by its OK button.
  Fiche f("TFicheDialogue");
  f.fixer_taille(300, 120);
  f.fixer_legende("Dialog");
  Bouton ok("btnOk");
  ok.fixer_legende("OK");
  ok.resultat_modal = resultats::ok;
  f.ajouter(ok);
  const int avant = ticks;
  std::function<void()> cliquer;
  cliquer = [&] {
    auto* w = QApplication::activeModalWidget();
    auto* b = w ? w->findChild<QPushButton*>("btnOk") : nullptr;
    if (!b || ticks < avant + 3) return plus_tard(10, cliquer);
    EXPECT_EQ(w->windowTitle(), "Dialog");
    b->click();
  };
  plus_tard(0, cliquer);
  EXPECT_EQ(f.montrer_modal(), resultats::ok);
  EXPECT_FALSE(f.visible());

  // Escape on the form: cancelled.
  plus_tard(20, [] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
  });
  EXPECT_EQ(f.montrer_modal(), resultats::annuler);

  installer_dialogues(nullptr);
  installer_horloge(nullptr);
}

// A form shown modally that drops its frame (a slide show going full screen) and takes it
// back stays on screen in its modal loop, and ends only by its own button.
TEST(DialoguesQt, AModalFormThatChangesItsFrameStaysOpen) {
  DialoguesQt d;
  installer_dialogues(&d);
  Fiche f("TFicheCadre");
  f.fixer_taille(300, 120);
  Bouton ok("btnOk");
  ok.fixer_legende("OK");
  ok.resultat_modal = resultats::ok;
  f.ajouter(ok);
  std::vector<std::string> vu;
  std::function<void()> agir;
  agir = [&] {
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!w) return plus_tard(10, agir);
    for (Bordure b : {Bordure::aucune, Bordure::redimensionnable}) {
      f.fixer_bordure(b);
      QApplication::processEvents();
      vu.push_back(std::string(w->isVisible() ? "shown" : "hidden") +
                   (w->windowFlags().testFlag(Qt::FramelessWindowHint) ? " frameless" : ""));
    }
    // Clicked later, from the loop the frame's changes left running.
    plus_tard(20, [w = QPointer<QDialog>(w)] {
      if (auto* b = w ? w->findChild<QPushButton*>("btnOk") : nullptr) b->click();
    });
  };
  plus_tard(0, agir);
  EXPECT_EQ(f.montrer_modal(), resultats::ok);
  EXPECT_EQ(vu, (std::vector<std::string>{"shown frameless", "shown"}));
  installer_dialogues(nullptr);
}

// The colour dialog offers the colour asked (blue in the high byte, as stored in files) and
// gives back the one the user picks; cancelling gives nothing.
TEST(DialoguesQt, TheColourDialogOffersTheColourAndGivesThePickedOne) {
  DialoguesQt d;
  installer_dialogues(&d);
  QColor offerte;
  std::function<void()> choisir;
  choisir = [&] {
    auto* w = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!w) return plus_tard(10, choisir);
    offerte = w->currentColor();
    w->setCurrentColor(QColor(255, 128, 0));
    w->accept();
  };
  plus_tard(0, choisir);
  EXPECT_EQ(dialogues().couleur({"couleurecran", 0x800000}), couleur_rvb(255, 128, 0));
  EXPECT_EQ(offerte, QColor(0, 0, 128)) << "navy offered";
  plus_tard(20, [] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
  });
  EXPECT_FALSE(dialogues().couleur({"couleurpolice", couleurs::blanc}).has_value());
  installer_dialogues(nullptr);
}

// A memo hidden from the start gets its text widget when it shows (or is asked for), with the
// lines added meanwhile, its pop-up menu and its place under the controls laid after it.
TEST(FenetreQt, HiddenMemoGetsItsWidgetWhenItShows) {
  struct Fenetre : Fiche {
    Panneau fond{"Fond"};
    Memo memo{"MemoCache"};
    Memo autre{"MemoAutre"};
    Bouton dessus{"Dessus"};
    Menu popup{"PopupMemo"};
    Fenetre() : Fiche("FenetreMemo") {
      fixer_limites(10, 10, 400, 300);
      fond.fixer_alignement(Alignement::client);
      memo.fixer_limites(0, 0, 300, 200);
      memo.fixer_visible(false);
      memo.fixer_menu_popup(&popup);
      popup.ajouter("Copier1", "Copy");
      autre.fixer_visible(false);
      dessus.fixer_limites(10, 10, 80, 24);
      fond.ajouter(memo);
      fond.ajouter(autre);
      fond.ajouter(dessus);
      ajouter(fond);
      ajouter_menu_popup(popup);
    }
  } f;
  f.memo.ajouter("line 1");
  FenetreQt fen(f);
  f.montrer();
  f.memo.ajouter("line 2");
  f.memo.fixer_visible(true);
  auto* edit = enfant<QPlainTextEdit>(fen, "MemoCache");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(fen.widget_de(f.memo), edit);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->toPlainText(), "line 1\nline 2");
  EXPECT_EQ(edit->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(edit->contextMenuPolicy(), Qt::CustomContextMenu);
  // Under the button laid after it, as if made in its turn.
  auto* bouton = enfant<QPushButton>(fen, "Dessus");
  ASSERT_NE(bouton, nullptr);
  const QObjectList freres = edit->parentWidget()->children();
  EXPECT_LT(freres.indexOf(edit), freres.indexOf(bouton));
  f.memo.ajouter("line 3");
  EXPECT_EQ(edit->toPlainText(), "line 1\nline 2\nline 3");
  edit->setPlainText("typed");
  ASSERT_EQ(f.memo.nombre_lignes(), 1u);
  EXPECT_EQ(f.memo.lignes()[0], "typed");
  // Asked for while still hidden: made hidden.
  auto* autre = qobject_cast<QPlainTextEdit*>(fen.widget_de(f.autre));
  ASSERT_NE(autre, nullptr);
  EXPECT_FALSE(autre->isVisible());
}

// The style installed at start-up draws the menu bar's extension button with the style's own
// picture, made at its first use, and leaves every other icon to the style.
TEST(StyleQt, ExtensionIconsAreTheStylesMadeOnFirstUse) {
  const QString nom = QApplication::style()->name();
  std::unique_ptr<QStyle> base(QStyleFactory::create(nom));
  ASSERT_NE(base, nullptr);
  installer_style_qt();
  for (QStyle::StandardPixmap sorte :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_DialogOkButton}) {
    const QIcon icone = QApplication::style()->standardIcon(sorte);
    EXPECT_FALSE(icone.isNull()) << sorte;
    EXPECT_EQ(icone.pixmap(16, 16).toImage(), base->standardIcon(sorte).pixmap(16, 16).toImage())
        << sorte;
  }
  // A bar too narrow for its menus shows the button with that picture.
  QMainWindow fenetre;
  for (int i = 0; i < 8; ++i) fenetre.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i));
  fenetre.resize(120, 100);
  fenetre.show();
  QApplication::processEvents();
  auto* bouton = fenetre.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
  ASSERT_NE(bouton, nullptr);
  EXPECT_TRUE(bouton->isVisible());
  EXPECT_EQ(bouton->icon().pixmap(16, 16).toImage(),
            base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bouton)
                .pixmap(16, 16)
                .toImage());
  fenetre.close();
  QApplication::setStyle(QStyleFactory::create(nom));
}

// A form that asks for it gets the widgets of a panel hidden at the window's making, and of
// what the panel holds, when the panel first shows: laid where they belong (under the
// controls after the panel), clickable, and made at once when asked for before.
TEST(FenetreQt, HiddenPanelsOfAFormThatAsksWaitForTheirFirstShowing) {
  struct Fenetre : Fiche {
    Panneau page{"PageCachee"};
    Panneau autre{"AutreCachee"};
    Bouton bouton{"BoutonDansPage"};
    Bouton interieur{"BoutonDansAutre"};
    Bouton dessus{"Dessus"};
    int clics = 0;
    Fenetre() : Fiche("FenetrePages") {
      fixer_limites(10, 10, 400, 300);
      fixer_panneaux_caches_tardifs(true);
      page.fixer_limites(0, 0, 300, 200);
      page.fixer_visible(false);
      bouton.fixer_limites(10, 10, 80, 24);
      bouton.sur_clic = [this] { ++clics; };
      page.ajouter(bouton);
      autre.fixer_visible(false);
      autre.ajouter(interieur);
      dessus.fixer_limites(10, 250, 80, 24);
      ajouter(page);
      ajouter(autre);
      ajouter(dessus);
    }
  } f;
  FenetreQt fen(f);
  f.montrer();
  EXPECT_EQ(enfant<QWidget>(fen, "PageCachee"), nullptr);
  EXPECT_EQ(enfant<QPushButton>(fen, "BoutonDansPage"), nullptr);
  f.page.fixer_visible(true);
  auto* page = enfant<QWidget>(fen, "PageCachee");
  auto* bouton = enfant<QPushButton>(fen, "BoutonDansPage");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(fen.widget_de(f.page), page);
  EXPECT_EQ(fen.widget_de(f.bouton), bouton);
  EXPECT_TRUE(bouton->isVisible());
  EXPECT_EQ(page->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(bouton->parentWidget(), page);
  const QObjectList freres = page->parentWidget()->children();
  EXPECT_LT(freres.indexOf(page), freres.indexOf(enfant<QPushButton>(fen, "Dessus")));
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(f.clics, 1);
  // Hidden and shown again, the page keeps its widgets.
  f.page.fixer_visible(false);
  f.page.fixer_visible(true);
  EXPECT_EQ(fen.findChildren<QPushButton*>("BoutonDansPage").size(), 1);
  // A control of a panel still waiting, asked for: made with its panel, hidden.
  auto* interieur = qobject_cast<QPushButton*>(fen.widget_de(f.interieur));
  ASSERT_NE(interieur, nullptr);
  EXPECT_EQ(enfant<QWidget>(fen, "AutreCachee"), interieur->parentWidget());
  EXPECT_FALSE(interieur->isVisible());
}

// A visible memo in a hidden panel (the consoles) waits too, and gets its widget with the
// panel, with the lines added meanwhile; shown again later, the panel keeps that widget.
TEST(FenetreQt, MemoInHiddenPanelGetsItsWidgetWithThePanel) {
  struct Fenetre : Fiche {
    Panneau consoles{"Consoles"};
    Panneau boutons{"Boutons"};
    Memo memo{"MemoConsole"};
    Fenetre() : Fiche("FenetreConsoles") {
      fixer_limites(10, 10, 400, 300);
      consoles.fixer_limites(0, 0, 400, 200);
      consoles.fixer_visible(false);
      memo.fixer_limites(0, 20, 400, 180);
      boutons.fixer_limites(0, 0, 400, 20);
      consoles.ajouter(boutons);
      boutons.ajouter(memo);
      ajouter(consoles);
    }
  } f;
  f.memo.ajouter("line 1");
  FenetreQt fen(f);
  f.montrer();
  EXPECT_EQ(enfant<QPlainTextEdit>(fen, "MemoConsole"), nullptr);
  f.memo.ajouter("line 2");
  f.consoles.fixer_visible(true);
  auto* edit = enfant<QPlainTextEdit>(fen, "MemoConsole");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->toPlainText(), "line 1\nline 2");
  f.consoles.fixer_visible(false);
  f.consoles.fixer_visible(true);
  EXPECT_EQ(fen.findChildren<QPlainTextEdit*>("MemoConsole").size(), 1);
  EXPECT_EQ(enfant<QPlainTextEdit>(fen, "MemoConsole"), edit);
}

// In a menu bar the items of a sub-menu are there when it opens, in their order, and those
// with a shortcut are there before (their shortcut works at once); items added later keep
// the actions of the others.
TEST(FenetreQt, SubMenuItemsAreThereWhenOpenedAndShortcutsAtOnce) {
  struct Fenetre : Fiche {
    Menu menu{"MenuBarre"};
    ElementMenu* fichier;
    ElementMenu* sous;
    ElementMenu* outils;
    int clics = 0;
    Fenetre() : Fiche("FenetreMenus") {
      fixer_limites(10, 10, 400, 300);
      fichier = &menu.ajouter("Fichier1", "&File");
      fichier->ajouter("Ouvrir1", "&Open");
      ElementMenu& enregistrer = fichier->ajouter("Enregistrer1", "&Save");
      enregistrer.fixer_raccourci("Ctrl+K");
      enregistrer.sur_clic = [this] { ++clics; };
      sous = &fichier->ajouter("Export1", "&Export");
      sous->ajouter("Xml1", "XML");
      ElementMenu& profond = sous->ajouter("Csv1", "CSV");
      profond.fixer_raccourci("Ctrl+J");
      fichier->ajouter("Quitter1", "&Quit");
      outils = &fichier->ajouter("Outils1", "&Tools");
      outils->ajouter("Reglages1", "Settings");
      fixer_menu_principal(&menu);
    }
  } f;
  FenetreQt fen(f);
  f.montrer();
  auto textes = [](QMenu* m) {
    std::vector<std::string> r;
    for (QAction* a : m->actions()) r.push_back(a->objectName().toStdString());
    return r;
  };
  // The shortcuts, deep ones too, without any menu opened.
  auto* enregistrer = fen.findChild<QAction*>("Enregistrer1");
  ASSERT_NE(enregistrer, nullptr);
  EXPECT_EQ(enregistrer->shortcut(), QKeySequence("Ctrl+K"));
  enregistrer->trigger();
  EXPECT_EQ(f.clics, 1);
  auto* csv = fen.findChild<QAction*>("Csv1");
  ASSERT_NE(csv, nullptr);
  EXPECT_EQ(csv->shortcut(), QKeySequence("Ctrl+J"));
  // Opened from the bar: every item, in order.
  QAction* haut = fen.menuBar()->actions().value(0);
  ASSERT_NE(haut, nullptr);
  ASSERT_NE(haut->menu(), nullptr);
  emit haut->menu()->aboutToShow();
  EXPECT_EQ(textes(haut->menu()), (std::vector<std::string>{"Ouvrir1", "Enregistrer1", "Export1",
                                                            "Quitter1", "Outils1"}));
  QMenu* export_ = fen.menu_de(*f.sous);
  ASSERT_NE(export_, nullptr);
  EXPECT_EQ(textes(export_), (std::vector<std::string>{"Xml1", "Csv1"}));
  // An item put in the middle: the others keep their actions.
  QAction* ouvrir = fen.action_de(*f.fichier->elements()[0]);
  f.fichier->inserer(1, "Recent1", "1 coupe.vdw");
  EXPECT_EQ(textes(haut->menu()), (std::vector<std::string>{"Ouvrir1", "Recent1", "Enregistrer1",
                                                            "Export1", "Quitter1", "Outils1"}));
  EXPECT_EQ(fen.action_de(*f.fichier->elements()[0]), ouvrir);
  EXPECT_EQ(fen.findChild<QAction*>("Enregistrer1"), enregistrer);
  // A shortcut given later to an item of a sub-menu not opened yet works at once.
  ElementMenu& tard = f.outils->ajouter("Couleurs1", "Colours");
  tard.fixer_raccourci("Ctrl+L");
  auto* couleurs = fen.findChild<QAction*>("Couleurs1");
  ASSERT_NE(couleurs, nullptr);
  EXPECT_EQ(couleurs->shortcut(), QKeySequence("Ctrl+L"));
  QMenu* outils = fen.menu_de(*f.outils);
  ASSERT_NE(outils, nullptr);
  EXPECT_EQ(textes(outils), (std::vector<std::string>{"Reglages1", "Couleurs1"}));
}

TEST(DialoguesQt, FilterTextInQtForm) {
  EXPECT_EQ(filtre_qt("valdore windows|*.vdw|Text|*.txt;*.csv"),
            "valdore windows (*.vdw);;Text (*.txt *.csv)");
  EXPECT_EQ(filtre_qt(""), "");
}

}  // namespace
}  // namespace valdore
