// The slide show of a display station through the Qt binding: a slide-show model opens on the
// whole screen and its timer turns the pages (a blank of four ticks before each turn, back to
// page 1 after the last), a page command handed over by the network reader's thread moves it
// at the next tick (out-of-range, empty and 0 commands ignored), the chrono button takes a
// typed period as 0 (stop) or held to 3..60, the keys typed in the window change the period,
// blank the page and leave the slide show, and the mode buttons place the window; the
// floating tool bar, the cursor that hides when the mouse rests, the logo and message screens
// and the placement a remote-controlled station is asked for; offscreen pictures of the
// running slide show, the floating tool bar and the message screen.
#include "competition/current_competition.h"
#include "documents/document_fixture.h"
#include "documents/windows/column_chooser.h"
#include "documents/windows/document_window.h"
#include "documents/windows/floating_tool_bar.h"
#include "documents/windows/message_window.h"
#include "documents_windows/button_click.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/screen.h"
#include "services/web_services.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <thread>

namespace valdore {
namespace {

class DiaporamaEssai : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    fixer_modes_application(true, false, false);
    moteur_documents().init();
    installer_dialogues(&dialogues_);
    installer_fenetre_documents();
  }
  void TearDown() override {
    if (Tfiche_imp* f = fenetre_documents(); f && f->visible()) f->fermer();
    installer_dialogues(nullptr);
    fixer_modes_application(false, false, false);
    DocumentsEssai::TearDown();
  }
  // A slide-show model of a list of 200 fencers, opened; the window under the binding.
  Tfiche_imp& ouvrir_diaporama() {
    tireurs(200);
    Alo* m = modele_liste(StrToSym("tireur"));
    put_prop(m, sym_vrai(), StrToSym("diaporama"));
    put_prop(m, IntToEnt(6), StrToSym("tempo"));
    put_prop(m, IntToEnt(0), StrToSym("ajustement"));
    put_prop(m, StrToChaine("diapo.txt"), StrToSym("modele"));
    services_documents().document_new(m);
    Tfiche_imp* f = fenetre_documents();
    qt_ = std::make_unique<FenetreQt>(*f);
    qt_->show();
    qt_->synchroniser();
    QApplication::processEvents();
    return *f;
  }
  void avancer(int ms) {
    horloge_.avancer(ms);
    QApplication::processEvents();
  }
  DialoguesEnregistres dialogues_;
  std::unique_ptr<FenetreQt> qt_;
};

TEST_F(DiaporamaEssai, TheTimerTurnsThePagesWithABlankAndWrapsToTheFirst) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  ASSERT_GE(m.nbpages, 3);
  EXPECT_TRUE(f.diaporama_en_cours);
  EXPECT_TRUE(f.TimerImp.actif());
  EXPECT_FALSE(f.PanelOutils.visible());
  EXPECT_EQ(f.bordure(), Bordure::aucune);
  EXPECT_EQ(f.largeur(), taille_ecran().largeur);
  // The first tick shows page 1 at once (the opening layout), then 6 s on the page.
  avancer(100);
  EXPECT_EQ(m.page_affichee, 1);
  avancer(5900);
  EXPECT_EQ(m.page_affichee, 1);
  // The page laid out again to the screen 0.25 s after it was placed: the period from there,
  // then the blank, four ticks before the turn.
  avancer(500);
  EXPECT_LT(f.tops, 0);
  EXPECT_EQ(m.page_affichee, 1);
  avancer(400);
  EXPECT_EQ(m.page_affichee, 2);
  essai::capturer(*qt_, "slide_show_running");
  // On to the last page, then back to page 1.
  for (int p = 3; p <= m.nbpages; ++p) {
    avancer(6500);
    EXPECT_EQ(m.page_affichee, p);
  }
  avancer(6500);
  EXPECT_EQ(m.page_affichee, 1);
}

TEST_F(DiaporamaEssai, APageCommandFromTheNetworkThreadMovesThePageAtTheNextTick) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  const int pages = m.nbpages;
  ASSERT_GE(pages, 3);
  auto depuis_le_reseau = [](const std::string& argument) {
    bool garde = false;
    std::thread([&] { garde = services_documents().commande_page_distante(argument); }).join();
    return garde;
  };
  EXPECT_TRUE(depuis_le_reseau("3"));
  EXPECT_EQ(m.page_affichee, 1);  // nothing moves on the reader's thread
  avancer(100);
  EXPECT_EQ(m.page_affichee, 3);
  EXPECT_EQ(f.tops, 1);  // the period starts again
  for (const std::string& a :
       std::vector<std::string>{"", "0", std::to_string(pages + 1), "99999999999999999999", "x"}) {
    depuis_le_reseau(a);
    avancer(100);
    EXPECT_EQ(m.page_affichee, 3) << a;
  }
  depuis_le_reseau("+");
  avancer(100);
  EXPECT_EQ(m.page_affichee, 4 <= pages ? 4 : 3);
  depuis_le_reseau("-");
  avancer(100);
  EXPECT_EQ(m.page_affichee, 3);
  // Closed, the window's timer stops and the reader keeps nothing more.
  f.fermer();
  EXPECT_FALSE(depuis_le_reseau("2"));
}

TEST_F(DiaporamaEssai, TheChronoButtonTakesATypedPeriodAsStopOrWithinItsRange) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  struct Cas {
    const char* tape;
    int periode;
  } cas[] = {{"0", 0}, {"1", 3}, {"100", 60}, {"12", 12}};
  for (const Cas& c : cas) {
    dialogues_.ajouter_reponse(repondre_champs({c.tape}));
    essai::cliquer_bouton_nomme(*qt_, "BtnChrono");
    EXPECT_EQ(m.tempo, c.periode) << c.tape;
    EXPECT_EQ(f.BtnChrono.legende(), std::to_string(c.periode));
  }
  // A period of 0: the pages stay.
  dialogues_.ajouter_reponse(repondre_champs({"0"}));
  essai::cliquer_bouton_nomme(*qt_, "BtnChrono");
  avancer(100);
  const int page = m.page_affichee;
  avancer(30000);
  EXPECT_EQ(m.page_affichee, page);
  // The period buttons hold it within 3..60.
  essai::cliquer_bouton_nomme(*qt_, "BtnPlus");
  EXPECT_EQ(m.tempo, 3);
  essai::cliquer_bouton_nomme(*qt_, "BtnMoins");
  EXPECT_EQ(m.tempo, 3);
}

TEST_F(DiaporamaEssai,
       KeysTypedInTheWindowSetThePeriodBlankThePageLeaveTheSlideShowAndSeeAChannel) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  QWidget* w = qt_.get();
  QTest::keyClick(w, Qt::Key_7);
  EXPECT_EQ(m.tempo, 7);
  QTest::keyClick(w, Qt::Key_1);
  EXPECT_EQ(m.tempo, 3);
  QTest::keyClick(w, Qt::Key_Plus);
  EXPECT_EQ(m.tempo, 4);
  QTest::keyClick(w, Qt::Key_M);
  EXPECT_EQ(m.tempo, 3);
  QTest::keyClick(w, Qt::Key_Right);
  EXPECT_EQ(m.page_affichee, 2);
  QTest::keyClick(w, Qt::Key_Home);
  EXPECT_EQ(m.page_affichee, 1);
  // Blanked: no page turns.
  QTest::keyClick(w, Qt::Key_Space);
  EXPECT_TRUE(f.page_masquee);
  avancer(10000);
  EXPECT_EQ(m.page_affichee, 1);
  QTest::keyClick(w, Qt::Key_Space);
  EXPECT_FALSE(f.page_masquee);
  // F11 leaves the slide show (the tools come back), F11 again starts it.
  QTest::keyClick(w, Qt::Key_F11);
  EXPECT_FALSE(f.diaporama_en_cours);
  EXPECT_TRUE(f.PanelOutils.visible());
  EXPECT_EQ(f.bordure(), Bordure::redimensionnable);
  QTest::keyClick(w, Qt::Key_F11);
  EXPECT_TRUE(f.diaporama_en_cours);
  // Enter: the choice of a channel of the broadcast system.
  struct Diffusion : ServicesWeb {
    int canaux = 0;
    void SeeAChannel1Click() override { ++canaux; }
  } web;
  installer_services_web(&web);
  QTest::keyClick(w, Qt::Key_Return);
  installer_services_web(nullptr);
  EXPECT_EQ(web.canaux, 1);
}

TEST_F(DiaporamaEssai, TheSmallSlideShowTakesThePositionChosenOnTheScreen) {
  fixer_taille_ecran(1920, 1080);
  Tfiche_imp& f = ouvrir_diaporama();
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  dialogues_.ajouter_reponse(repondre_choix(6));
  essai::cliquer_bouton_nomme(*qt_, "BtnPetitDiaporama");
  EXPECT_EQ(f.haut(), 540);
  EXPECT_EQ(f.gauche(), 960);
  EXPECT_EQ(f.hauteur(), 540);
  EXPECT_EQ(f.largeur(), 960);
  EXPECT_TRUE(f.diaporama_en_cours);
  // "---" keeps the window where it is.
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  dialogues_.ajouter_reponse(repondre_choix(7));
  essai::cliquer_bouton_nomme(*qt_, "BtnPetitDiaporama");
  EXPECT_EQ(f.gauche(), 960);
  EXPECT_EQ(f.position_petit_diaporama, 7);
  // The large window: the whole screen, the slide show left.
  f.PanelOutils.fixer_visible(true);
  qt_->synchroniser();
  essai::cliquer_bouton_nomme(*qt_, "BtnGrandeFenetre");
  EXPECT_FALSE(f.diaporama_en_cours);
  EXPECT_EQ(f.largeur(), 1920);
  fixer_taille_ecran(1366, 768);
}

// The page image of the window under the binding.
QWidget* image_page(FenetreQt& qt) {
  qt.synchroniser();
  QWidget* w = qt.findChild<QWidget*>("Image1");
  EXPECT_NE(w, nullptr);
  return w;
}

// What the page image shows now, drawn on a recording canvas.
std::vector<TraceDessin> ecran(Tfiche_imp& f) {
  CanevasEnregistreur c(f.Image1.largeur(), f.Image1.hauteur());
  f.Image1.dessiner(c);
  return c.traces();
}

TEST_F(DiaporamaEssai, ADoubleClickShowsTheFloatingToolBarWhoseButtonsActOnTheWindow) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  f.fixer_limites(100, 80, 900, 600);
  QTest::mouseDClick(image_page(*qt_), Qt::LeftButton);
  QApplication::processEvents();
  TFicheToolBar& b = f.barre_outils();
  ASSERT_TRUE(b.visible());
  EXPECT_EQ(b.gauche(), 100);
  EXPECT_EQ(b.haut(), 130);
  EXPECT_EQ(b.largeur(), f.largeur());
  EXPECT_EQ(b.legende(), "DIAPOVALDORE - " + texte("reglages"));
  EXPECT_EQ(b.Grille.nb_colonnes(), f.GrilleAffi.nb_colonnes());
  FenetreQt qb(b);
  qb.show();
  essai::capturer(qb, "floating_tool_bar");
  // The period on both chrono buttons, the page buttons on the window's document.
  essai::cliquer_bouton_nomme(qb, "BtnPlus");
  EXPECT_EQ(m.tempo, 7);
  EXPECT_EQ(f.BtnChrono.legende(), "7");
  EXPECT_EQ(b.BtnChrono.legende(), "7");
  essai::cliquer_bouton_nomme(qb, "BtnPageSuiv");
  EXPECT_EQ(m.page_affichee, 2);
  // A column widened in the bar's grid lays the document out again with that width.
  b.Grille.fixer_largeur_colonne_par_utilisateur(1, 240);
  EXPECT_EQ(m.colonnes[1].largeur, 240 * 100 / m.zoom());
  // Escape closes the bar; K shows it again where it was.
  QTest::keyClick(&qb, Qt::Key_Escape);
  EXPECT_FALSE(b.visible());
  QTest::keyClick(qt_.get(), Qt::Key_K);
  EXPECT_TRUE(b.visible());
  EXPECT_EQ(b.gauche(), 100);
  // A mode button closes the bar and leaves the slide show as the window's own does.
  essai::cliquer_bouton_nomme(qb, "BtnGrandeFenetre");
  EXPECT_FALSE(b.visible());
  EXPECT_FALSE(f.diaporama_en_cours);
}

TEST_F(DiaporamaEssai, TheFloatingBarsColumnChooserMakesTheWindowsColumns) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  QTest::keyClick(qt_.get(), Qt::Key_K);
  TFicheToolBar& b = f.barre_outils();
  ASSERT_TRUE(b.visible());
  FenetreQt qb(b);
  qb.show();
  qb.synchroniser();
  EXPECT_TRUE(b.BtnRubriques.actif());
  EXPECT_EQ(b.BtnRubriques.indice(), f.BtnRubriques.indice());
  ASSERT_EQ(m.colonnes.size(), 5u);
  bool vu = false;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& fiche) {
    auto& c = dynamic_cast<TFichereglages&>(fiche);
    FenetreQt qc(c);
    qc.show();
    vu = true;
    // club1, the third column, cleared.
    essai::cliquer_bouton_nomme(qc, "CheckRubrique2");
    essai::cliquer_bouton_nomme(qc, "BtnFermer");
  }));
  essai::cliquer_bouton_nomme(qb, "BtnRubriques");
  ASSERT_TRUE(vu);
  ASSERT_EQ(m.colonnes.size(), 4u);
  for (const ColonneDocument& c : m.colonnes) EXPECT_NE(c.champ->nom, "club1");
  EXPECT_EQ(f.GrilleAffi.nb_colonnes(), 4);
  EXPECT_TRUE(f.diaporama_en_cours);
}

TEST_F(DiaporamaEssai, TheCursorHidesFiveSecondsAfterTheMouseStoppedUnlessAToolIsShown) {
  Tfiche_imp& f = ouvrir_diaporama();
  avancer(100);
  QWidget* page = image_page(*qt_);
  QTest::mouseMove(page, QPoint(50, 50));
  avancer(4800);
  EXPECT_FALSE(f.Image1.curseur_cache());
  EXPECT_NE(page->cursor().shape(), Qt::BlankCursor);
  avancer(300);
  EXPECT_TRUE(f.Image1.curseur_cache());
  EXPECT_EQ(page->cursor().shape(), Qt::BlankCursor);
  // The next move brings it back.
  QTest::mouseMove(page, QPoint(80, 90));
  QApplication::processEvents();
  EXPECT_FALSE(f.Image1.curseur_cache());
  // While the floating tool bar shows, the cursor stays; a minute without use closes it.
  f.montrer_barre_outils(false);
  avancer(10000);
  EXPECT_FALSE(f.Image1.curseur_cache());
  avancer(51000);
  EXPECT_FALSE(f.barre_outils().visible());
  avancer(5100);
  EXPECT_TRUE(f.Image1.curseur_cache());
  // Leaving the slide show shows it.
  QTest::keyClick(qt_.get(), Qt::Key_F11);
  EXPECT_FALSE(f.Image1.curseur_cache());
}

TEST_F(DiaporamaEssai, TheLogoScreenFitsThePictureAndHoldsTheSlideShowForItsTime) {
  essai::DossierTemporaire d;
  QImage image_logo(200, 100, QImage::Format_RGB32);
  image_logo.fill(Qt::darkBlue);  // a new picture's pixels are not set until filled
  ASSERT_TRUE(image_logo.save(QString::fromStdString(d / "logo.png")));
  LecteurImagesQt lecteur;
  installer_lecteur_images(&lecteur);
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  f.chemin_logo = d / "logo.png";
  QTest::keyClick(qt_.get(), Qt::Key_L);
  const int W = m.largeur_image(), H = m.hauteur_image();
  const int z = std::min({W * 100 / 200, H * 100 / 100, 300});
  const std::vector<TraceDessin> t = ecran(f);
  const TraceDessin* logo = nullptr;
  for (const TraceDessin& x : t)
    if (x.genre == TraceDessin::Genre::image) logo = &x;
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->rect.droite - logo->rect.gauche, 200 * z / 100);
  EXPECT_EQ(logo->rect.bas - logo->rect.haut, 100 * z / 100);
  EXPECT_EQ(logo->rect.gauche, (W - 200 * z / 100) / 2);
  EXPECT_EQ(logo->rect.haut, (H - 100 * z / 100) / 2);
  // On the logo screen's own background.
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const TraceDessin& x) {
    return x.genre == TraceDessin::Genre::remplissage && x.brosse == 8086607;
  }));
  // No page turns during the 3 s of the logo.
  const int page = m.page_affichee;
  avancer(2900);
  EXPECT_NE(ecran(f).size(), 0u);
  EXPECT_EQ(m.page_affichee, page);
  EXPECT_GT(f.fin_logo, horloge_.millisecondes());
  // A picture too small to show sets no time.
  QImage petit(8, 100, QImage::Format_RGB32);
  petit.fill(Qt::darkBlue);
  ASSERT_TRUE(petit.save(QString::fromStdString(d / "petit.png")));
  f.chemin_logo = d / "petit.png";
  f.fin_logo = 0;
  f.afficher_logo(3);
  EXPECT_EQ(f.fin_logo, 0);
  installer_lecteur_images(nullptr);
}

TEST_F(DiaporamaEssai, TheMessageScreenCentresItsLinesUnderTheCompetitionsSlideShowTitle) {
  Tfiche_imp& f = ouvrir_diaporama();
  MoteurDocument& m = moteur();
  avancer(100);
  Alo* compe = competition_courante();
  put_prop(compe, StrToChaine("Gala des lames"), StrToSym("titre_diapo"));
  fixer_competition_ouverte(true);
  message_diapo() = {{"  Finale a 15h ", " ", "Piste rouge", "Remise des prix"}, 20};
  f.afficher_logo(-32);
  std::vector<std::string> textes;
  std::vector<double> ys;
  for (const TraceDessin& x : ecran(f))
    if (x.genre == TraceDessin::Genre::texte) {
      textes.push_back(x.texte);
      ys.push_back(x.rect.haut);
      EXPECT_EQ(x.police.taille, 32);
    }
  EXPECT_EQ(textes, (std::vector<std::string>{"Gala des lames", "Finale a 15h", "Piste rouge",
                                              "Remise des prix"}));
  // Three lines with a competition: six slots; the title one and a half slots above the rest.
  CanevasEnregistreur c(10, 10);
  c.police = m.police;
  c.police.taille = 32;
  const int s = 3 * static_cast<int>(c.hauteur_texte("Ap")) / 2;
  const int H = m.hauteur_image();
  const int d = std::min(3 * s / 2, std::max(s, H / 6));
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_EQ(ys[0], std::max(d / 2, (H - 6 * d) / 2));
  EXPECT_EQ(ys[1] - ys[0], d + d / 2);
  EXPECT_EQ(ys[3] - ys[2], d);
  EXPECT_EQ(f.fin_logo, horloge_.millisecondes() + 20000);
  essai::capturer(*qt_, "message_screen");
  fixer_competition_ouverte(false);
  message_diapo() = {};
}

TEST_F(DiaporamaEssai, ARemoteControlledStationTakesTheAskedShareOfTheScreenAtEachTick) {
  struct Telecommande : ServicesWeb {
    std::string placement = "top=50, left=50, height=50, width=50";
    bool telecommande() override { return true; }
    std::string placement_demande() override { return placement; }
  } web;
  installer_services_web(&web);
  fixer_taille_ecran(1920, 1080);
  Tfiche_imp& f = ouvrir_diaporama();
  avancer(100);
  EXPECT_EQ(f.gauche(), 960);
  EXPECT_EQ(f.haut(), 540);
  EXPECT_EQ(f.largeur(), 960);
  EXPECT_EQ(f.hauteur(), 540);
  // A new placement is followed at the next tick.
  web.placement = "width=30";
  avancer(100);
  EXPECT_EQ(f.gauche(), 0);
  EXPECT_EQ(f.largeur(), 576);
  EXPECT_EQ(f.hauteur(), 1080);
  installer_services_web(nullptr);
  fixer_taille_ecran(1366, 768);
}

TEST_F(DiaporamaEssai, TheMessageTypedInTheMessageWindowIsShownAtTheTimersNextRound) {
  Tfiche_imp& f = ouvrir_diaporama();
  avancer(100);
  fixer_competition_ouverte(false);
  message_diapo() = {};
  // The window on screen, as the menu shows it.
  DialoguesQt a_l_ecran;
  installer_dialogues(&a_l_ecran);
  // Cancelled: nothing waits to be shown.
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheMessage>(
      [] { services_documents().montrer_fenetre_message(); },
      [](DialogueFicheQt& d, TFicheMessage& w) {
        EXPECT_EQ(w.EditDuree.saisie(), "20");
        essai::taper_touches(d.widget_de(w.MemoMessage), "Pause");
        essai::cliquer_bouton(d, w.BtnAnnuler);
      }));
  EXPECT_FALSE(message_diapo().a_montrer);
  services_documents().montrer_message_diapo();
  EXPECT_EQ(f.moteur().typedoc, "list");
  // Confirmed: the main timer's round opens the message screen for the duration typed.
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheMessage>(
      [] { services_documents().montrer_fenetre_message(); },
      [](DialogueFicheQt& d, TFicheMessage& w) {
        essai::taper_touches(d.widget_de(w.MemoMessage), "Finale a 15h");
        essai::taper_champ(d, w.EditDuree, "7s");
        essai::cliquer_bouton(d, w.BtnOk);
      }));
  EXPECT_TRUE(message_diapo().a_montrer);
  EXPECT_EQ(message_diapo().duree_s, 7);
  installer_dialogues(&dialogues_);
  services_documents().montrer_message_diapo();
  EXPECT_FALSE(message_diapo().a_montrer) << "shown once";
  std::vector<std::string> textes;
  for (const TraceDessin& x : ecran(f))
    if (x.genre == TraceDessin::Genre::texte) textes.push_back(x.texte);
  EXPECT_EQ(textes, std::vector<std::string>{"Finale a 15h"});
  EXPECT_EQ(f.fin_logo, horloge_.millisecondes() + 7000);
  EXPECT_TRUE(f.diaporama_en_cours);
  // Its time over, the message's slide show ends and its window closes.
  avancer(7100);
  avancer(100);
  EXPECT_FALSE(f.diaporama_en_cours);
  avancer(100);
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(f.TimerImp.actif());
  message_diapo() = {};
}

}  // namespace
}  // namespace valdore
