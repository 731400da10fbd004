// The main windows of the four programs, built as the programs build them, checked and
// photographed offscreen (the pictures land in the test output folder).
#include "base/texts.h"
#include "display_selector/selector_window.h"
#include "display_support/display_dialogs.h"
#include "piste_display/piste_display_window.h"
#include "platform/canvas.h"
#include "platform/os.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "shell/main_window.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace valdore {
namespace {

// Hidden entries are skipped and the menu's order is kept, so comparing the result with a list
// checks order and visibility together. The captions come without their accelerator marks, which
// verifier_accelerateurs looks at separately.
std::vector<std::string> legendes_visibles(const Menu& m) {
  std::vector<std::string> r;
  for (const auto& e : m.elements())
    if (e->visible()) r.push_back(e->legende_sans_accelerateur());
  return r;
}

// Every visible top-level menu has an accelerator, and no two share one.
void verifier_accelerateurs(const Menu& m) {
  // Holds the accelerator letters in lower case, so "&File" and "&fichier" would count as the same
  // one.
  std::set<char> vues;
  for (const auto& e : m.elements()) {
    if (!e->visible()) continue;
    const std::string& l = e->legende();
    // A caption passes only if a character follows its first '&'; a lone '&' at the end fails. The
    // ASSERT leaves this helper only, and the calling test goes on.
    const size_t p = l.find('&');
    ASSERT_TRUE(p != std::string::npos && p + 1 < l.size()) << l;
    // insert(...).second is false when the letter was already taken by an earlier menu. The cast
    // to unsigned char is needed because tolower is undefined for the negative values that
    // accented single-byte characters can have.
    EXPECT_TRUE(
        vues.insert(static_cast<char>(std::tolower(static_cast<unsigned char>(l[p + 1])))).second)
        << l;
  }
}

TEST(FenetreValdore, CaptionAndTopLevelMenusOfAMainStation) {
  TFicheAppli f(false);
  EXPECT_EQ(f.legende(), "Valdore");
  EXPECT_EQ(f.titre_produit(), "Valdore");
  // Without language texts loaded, every caption shows its key.
  EXPECT_EQ(
      legendes_visibles(f.MainMenu1),
      (std::vector<std::string>{"?fichier?", "?mode_vld?", "?reseau?", "?competition?", "?table?",
                                "?document?", "?HTML?", "ORIS", "?FENETRE?", "?aide?"}));
  verifier_accelerateurs(f.MainMenu1);
  EXPECT_EQ(f.Quitter1->legende_sans_accelerateur(), "?justequitter? Valdore");
  // No competition is open: its menus are off.
  EXPECT_FALSE(f.Comptition1->actif());
  EXPECT_FALSE(f.Documents1->actif());
  EXPECT_FALSE(f.MenuWeb->visible());
  EXPECT_TRUE(f.Fichier1->actif());

  // Declared after the form it shows, so it is destroyed before it.
  FenetreQt fen(f);
  f.montrer();
  EXPECT_EQ(fen.windowTitle(), "Valdore");
  fen.action_de(*f.Quitter1)->trigger();  // Quit closes the window
  EXPECT_FALSE(fen.isVisible());
  // Quit has just hidden the window, so it is shown again before its picture is taken.
  f.montrer();
  const std::string png = essai::capturer(fen, "valdore_main_window");
  // The picture is read back from the returned path: QImage is null if the file is absent or
  // cannot be decoded.
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

TEST(FenetreValdore, DisplayStationIsTheSameWindowInDisplayMode) {
  TFicheAppli f(true);
  EXPECT_EQ(f.legende(), "DiapoValdore");
  EXPECT_EQ(f.Quitter1->legende_sans_accelerateur(), "?justequitter? DiapoValdore");
  EXPECT_EQ(f.Documents1->legende_sans_accelerateur(), "?affichage?");
  EXPECT_FALSE(f.HTML1->visible());
  FenetreQt fen(f);
  f.montrer();
  EXPECT_EQ(fen.windowTitle(), "DiapoValdore");
  EXPECT_FALSE(essai::capturer(fen, "diapovaldore_main_window").empty());
}

TEST(FenetreValdore, CaptionsComeFromTheShippedLanguageTexts) {
  ASSERT_TRUE(charger_fichier_textes(table_principale(),
                                     dossier_textes_ressources() + "/textes_eng.txt", false,
                                     SorteTextes::principale));
  TFicheAppli f(false);
  TFicheAppli d(true);
  // Both forms were built while the texts were loaded, and their captions are read only after the
  // release: they must keep the text found at construction. Releasing here, ahead of the checks,
  // also leaves the table without these texts for tests that expect keys such as "?fichier?".
  liberer_textes(table_principale());
  EXPECT_EQ(legendes_visibles(f.MainMenu1),
            (std::vector<std::string>{"File", "Mode", "Network", "Competition", "Tables",
                                      "Document", "HTML", "ORIS", "WINDOWS", "Help"}));
  verifier_accelerateurs(f.MainMenu1);
  EXPECT_EQ(f.Quitter1->legende_sans_accelerateur(), "Quit Valdore");
  EXPECT_EQ(d.Quitter1->legende_sans_accelerateur(), "Quit DiapoValdore");
  EXPECT_EQ(d.Documents1->legende_sans_accelerateur(), "Display");
}

TEST(FenetreLumora, TitleScreenCaptionAndMenuButton) {
  TFicheEcranPiste f;
  EXPECT_EQ(f.legende(), "Affichage");
  essai::DossierTemporaire d;
  f.Initialiser(d.chemin());
  // Computer name and addresses are asked of the same functions at run time, so the expected
  // caption fits the machine running the test.
  const std::string debut =
      "Lumora 1.4 - 8/3/2022 - " + nom_ordinateur() + " - IP: " + texte_adresses_locales();
  EXPECT_EQ(f.legende(), debut + " Port: NIL");
  // These two fields are set directly; the TitreFenetre call below then rebuilds the caption from
  // them.
  f.reglages.port_udp = 50101;
  f.reglages.code_session = "ABC";
  f.TitreFenetre();
  EXPECT_EQ(f.legende(), debut + " Port: 50101 - Switch: ABC");

  // The empty screen: black, with the red and the green band; the Clear button writes the
  // program's title in the middle.
  CanevasEnregistreur c(f.ImageEcran.largeur(), f.ImageEcran.hauteur());
  // The canvas records the drawing calls, so colours, texts and positions can be checked without
  // reading pixels. The first recorded trace must be the black background, since whatever is drawn
  // later lies over it.
  f.ImageEcran.dessiner(c);
  EXPECT_EQ(c.traces().front().brosse, couleurs::noir);
  f.BtnClear.cliquer();
  c.effacer();
  f.ImageEcran.dessiner(c);
  ASSERT_EQ(c.textes(), std::vector<std::string>{"Lumora 1.4 - 8/3/2022"});
  const TraceDessin* t = c.trouver_texte("Lumora 1.4 - 8/3/2022");
  EXPECT_EQ(t->police.couleur, couleurs::blanc);
  // The middle of the text's rectangle is compared with the middle of the canvas; one pixel of
  // tolerance absorbs rounding when a width is odd.
  EXPECT_NEAR((t->rect.gauche + t->rect.droite) / 2, c.largeur() / 2, 1);

  // The menu pops up under the menu button; 27 pixels higher without a border.
  f.fixer_position(100, 50);
  // With the window at (100, 50) the menu is expected at x = 110 and y = 110; without a border, y
  // becomes 110 - 27 = 83.
  f.BtnMenu.cliquer();
  EXPECT_EQ(f.PopupMenu1.x_popup(), 4 + 100 + 6);
  EXPECT_EQ(f.PopupMenu1.y_popup(), 4 + 50 + 24 + 32);
  f.fixer_bordure(Bordure::aucune);
  f.BtnMenuClick();
  EXPECT_EQ(f.PopupMenu1.y_popup(), 4 + 50 + 24 + 32 - 27);
  f.fixer_bordure(Bordure::redimensionnable);

  FenetreQt fen(f);
  f.montrer();
  const std::string png = essai::capturer(fen, "lumora_main_window");
  QImage i(QString::fromStdString(png));
  ASSERT_FALSE(i.isNull());
  EXPECT_EQ(QColor(i.pixel(10, i.height() - 10)), QColor(0, 0, 0));
  // Quitting asks first, "no" by default; the program ends only on "yes".
  installer_fenetres_qt();
  // The service in place is kept to be reinstalled at the end, because dialogues_qt is a local
  // object and must not stay installed after the test. From here on the checks are EXPECTs, so a
  // failed one still reaches the restoring calls.
  ServiceDialogues& dialogues_avant = dialogues();
  DialoguesQt dialogues_qt;
  installer_dialogues(&dialogues_qt);
  // The first function triggers Quit, which opens the question; the second answers it. The answer
  // has to be passed in beforehand because a modal dialogue holds up the trigger call until it is
  // closed.
  EXPECT_TRUE(essai::agir_sur_fenetre<affichage::TFicheDialogue>(
      [&] { fen.action_de(*f.Quitter1)->trigger(); },
      [](DialogueFicheQt& d, affichage::TFicheDialogue& q) {
        essai::cliquer_bouton(d, q.btnNON);
      }));
  EXPECT_TRUE(fen.isVisible());
  EXPECT_TRUE(essai::agir_sur_fenetre<affichage::TFicheDialogue>(
      [&] { fen.action_de(*f.Quitter1)->trigger(); },
      [](DialogueFicheQt& d, affichage::TFicheDialogue& q) {
        essai::cliquer_bouton(d, q.btnOUI);
      }));
  EXPECT_FALSE(fen.isVisible());
  installer_service_fenetres(nullptr);
  installer_dialogues(&dialogues_avant);
}

TEST(FenetreSelecteur, CaptionAndOptionsMenu) {
  TFicheSelectApp f;
  EXPECT_EQ(f.legende(), "AppToShow: Select the Valdore appl to show");
  EXPECT_EQ(
      TFicheSelectApp::titre_selecteur(50180),
      "ValdoreSwitch version 1.05 (22/04/2021) - Port: 50180 - Select the Valdore app to show");
  // A port of -1 stands for no reception port, and the caption then says so instead of giving a
  // number.
  f.fixer_port_reception(-1);
  EXPECT_EQ(f.legende(), "ValdoreSwitch version 1.05 (22/04/2021) - NO ACTIVE RECEPTION PORT");
  EXPECT_EQ(f.largeur(), 985);
  EXPECT_EQ(f.hauteur(), 617);

  FenetreQt fen(f);
  f.montrer();
  QMenu* menu = fen.menu_de(*f.Action1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Menu");
  QAction* seul = fen.action_de(*f.OnlyonevisibleApp1);
  EXPECT_TRUE(seul->isChecked());
  // Triggering the item must reach the form's own flag, which goes from true to false, and not
  // just the check mark in the Qt menu.
  seul->trigger();
  EXPECT_FALSE(f.seul_visible);
  emit menu->aboutToShow();  // opening the menu sets the check marks again
  EXPECT_FALSE(seul->isChecked());
  // The searched ports: the display programs' whole ranges.
  std::string ports = "Ports:";
  // Both ends are included: the expected text runs from "Ports: 50100" to 50120, 21 ports in all.
  for (int p = 50100; p <= 50120; ++p) ports += " " + std::to_string(p);
  EXPECT_EQ(fen.action_de(*f.Ports1)->text().toStdString(), ports);
  EXPECT_FALSE(fen.action_de(*f.Fairefichierlog1)->isVisible());
  EXPECT_FALSE(essai::capturer(fen, "valdoreswitch_main_window").empty());
  // The menu's last item ends the program.
  ASSERT_NE(fen.action_de(*f.Quitter1), nullptr);
  fen.action_de(*f.Quitter1)->trigger();
  // The Qt window and the form behind it each keep a visible state, and both must say closed.
  EXPECT_FALSE(fen.isVisible());
  EXPECT_FALSE(f.visible());
}

}  // namespace
}  // namespace valdore
