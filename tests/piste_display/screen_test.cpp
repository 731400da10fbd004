// The piste screens: the stopwatch text, the captions, the winner, the layout, and reference
// pictures of every screen for one fixed piste state (tests/piste_display/data), compared
// within a small tolerance. VALDORE_REFAIRE_REFERENCES=1 writes the pictures anew there (to
// be looked at before they are kept).
#include "frames.h"
#include "piste_display/piste_screen.h"
#include "piste_display/piste_state.h"
#include "platform/os.h"
#include "screen_render.h"
#include "support/screenshots.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace valdore {
namespace {

// Checks the piste screens at three depths: the helpers that build texts, the drawing orders
// recorded by a CanevasEnregistreur, and finished pictures compared pixel by pixel with stored
// ones. The tests that paint start from EtatFixe, whose state comes from one frame passed through
// IntakePiste, then change the fields they are about. Painting follows one order: the canvas is
// set, the sizes are computed by Dimensionner, and then a screen is drawn. Painting also writes
// back into the state, so a state is not shared between cases.
TEST(EcranPiste, StopwatchText) {
  struct Cas {
    const char* chrono;
    bool efp11;
    const char* texte;
    bool centiemes;
  };
  // Without hundredths a started second counts as whole: 0:08.45 gives 00:09, and 0:59.5 carries
  // into the minutes as 01:00. Whole times such as 1:00 stay as they are. With efp11 set, 0:08.45
  // keeps its hundredths.
  const Cas cas[] = {{"", false, "00:00", false},          {"", true, "00.00", true},
                     {"3:00", false, "03:00", false},      {"0:59.5", false, "01:00", false},
                     {"0:08.45", true, "08.45", true},     {"0:08.45", false, "00:09", false},
                     {"12:34.567", false, "12:35", false}, {"2:15.3", false, "02:16", false},
                     {"1:00", false, "01:00", false}};
  for (const Cas& c : cas) {
    // Starts as the opposite of the expected value, so a format_chrono that forgot to set its
    // output would fail the check below.
    bool centiemes = !c.centiemes;
    EXPECT_EQ(format_chrono(c.chrono, c.efp11, centiemes), c.texte) << c.chrono;
    EXPECT_EQ(centiemes, c.centiemes) << c.chrono;
  }
}

TEST(EcranPiste, CaptionsAndPisteLabel) {
  EtatPiste e;
  EXPECT_EQ(legende_poule_tableau(e), "");
  e.poule_tableau = "4";
  EXPECT_EQ(legende_poule_tableau(e), "Poule 4");
  e.poule_tableau = "t16";
  EXPECT_EQ(legende_poule_tableau(e), "Tableau T16");
  // poule_tableau still holds "t16" here: a title, once given, wins over the caption built from
  // the code.
  e.titre_tableau = "Tableau de 16";
  EXPECT_EQ(legende_poule_tableau(e), "Tableau de 16");
  // Only the bare number gets the word Piste in front; names pass unchanged, and an empty name
  // stays empty.
  EXPECT_EQ(nom_piste("3"), "Piste 3");
  EXPECT_EQ(nom_piste("Piste Rouge"), "Piste Rouge");
  EXPECT_EQ(nom_piste("PODIUM"), "PODIUM");
  EXPECT_EQ(nom_piste(""), "");
}

// One known bout for the painting tests. The intake lives only during the constructor; what it
// read from the frame stays in etat and r, which it was given to work on.
struct EtatFixe {
  EtatPiste etat;
  ReglagesPiste r;
  EtatFixe() {
    IntakePiste i(etat, r, ActionsIntake{});
    essai::Bout b;
    b.priorite = "R";
    b.suivant_d = "MARTIN Paul|BEL|";
    b.suivant_g = "SCHMIDT Karl|GER|";
    i.traiter_message_cyrano(essai::trame(b));
    r.dossier_drapeaux = essai::donnees_piste();
    r.dossier_photos = essai::donnees_piste();
    r.fichier_logo = essai::donnees_piste() + "logo.bmp";
    // The reader is a static object, so it outlives each EtatFixe and the canvases that draw
    // flags, photos and logo.
    essai::installer_lecteur_images_essai();
  }
};

TEST(EcranPiste, LayoutOf800By600) {
  EtatFixe f;
  CanevasEnregistreur c(800, 600);
  TAffichagePiste a(f.etat, f.r);
  a.SetCanvas(&c);
  a.Dimensionner(800, 600);
  // The grid has 40 columns and 20 lines: 800 / 40 = 20 and 600 / 20 = 30.
  EXPECT_EQ(a.disposition().colonne, 20);
  EXPECT_EQ(a.disposition().ligne, 30);
  EXPECT_EQ(a.disposition().milieu, 400);
  EXPECT_LT(a.disposition().largeur_chrono, 224);
  EXPECT_LT(a.disposition().hauteur_chrono, 120);
  a.AfficherClassique();
  // The lamp positions are read only after a painting, unlike the grid, which is checked right
  // after Dimensionner.
  EXPECT_EQ(a.disposition().lampe_gauche_x, 148);
  EXPECT_EQ(a.disposition().lampe_droite_x, 644);
  const auto textes = c.textes();
  for (const char* t :
       {"DUPONT Jean", "ROSSI Marco", "02:16", "FRA", "ITA", "Piste 3", "Poule 4 - Match 2", "R 1",
        "Next: MARTIN Paul (BEL) / SCHMIDT Karl (GER)", "Powered by Valdore"})
    EXPECT_NE(std::find(textes.begin(), textes.end(), t), textes.end()) << t;
  // Priority to the right fencer: one label, on the right half.
  const TraceDessin* p = c.trouver_texte(" Priorit\xE9 ");
  // ASSERT and not EXPECT, because the next checks dereference p.
  ASSERT_NE(p, nullptr);
  EXPECT_GT(p->rect.gauche, 400);
  EXPECT_EQ(p->brosse, couleur_rvb(0, 0, 255));
}

TEST(EcranPiste, Winner) {
  struct Cas {
    const char *gauche, *droite, *priorite, *vainqueur;
  };
  // The higher score wins, even against the priority (5 to 2 with "R" is the left fencer's). Only
  // a tie looks at it: 5 to 5 goes right with "R" and left with "N".
  for (const Cas& c : {Cas{"9", "10", "N", "DUPONT Jean"}, Cas{"5", "5", "R", "DUPONT Jean"},
                       Cas{"5", "5", "N", "ROSSI Marco"}, Cas{"5", "2", "R", "ROSSI Marco"}}) {
    // A new state for each case: painting stores nom_vainqueur in it, and a name left by the
    // previous case could hide a failure.
    EtatFixe f;
    f.r.montrer_vainqueur = true;
    f.etat.etat = "E";
    f.etat.gauche.score = c.gauche;
    f.etat.droite.score = c.droite;
    f.etat.priorite = c.priorite;
    CanevasEnregistreur cv(800, 600);
    TAffichagePiste a(f.etat, f.r);
    a.SetCanvas(&cv);
    a.Dimensionner(800, 600);
    a.AfficherClassique();
    EXPECT_EQ(f.etat.nom_vainqueur, c.vainqueur);
    EXPECT_NE(cv.trouver_texte(std::string("Match end: Winner ") + c.vainqueur), nullptr);
  }
}

// A photo id or a nation code from a frame names a file: one that is not a plain name is
// never looked up nor fetched, and the default photo shows instead.
TEST(EcranPiste, OnlyPlainIdsNameFiles) {
  EtatFixe f;
  essai::DossierTemporaire ailleurs;
  f.etat.droite.id = "../" + nom_de(ailleurs.chemin()) + "/12";
  f.etat.gauche.id = "12";
  // From the data folder this path leads back to that folder, so a careless join could find the
  // real FRA flag and add a second flag to the list below.
  f.etat.gauche.nation = "../data/FRA";
  // Fetching is switched on and has a source, so a count of zero copies means that the id was
  // refused, not that copying was off.
  f.r.photos_autre_ordi = true;
  f.r.source_photos = ailleurs.chemin() + "/";
  int copies = 0;
  CanevasEnregistreur c(800, 600);
  TAffichagePiste a(f.etat, f.r);
  a.copier_photo = [&](int, const std::string&) { ++copies; };
  a.SetCanvas(&c);
  a.Dimensionner(800, 600);
  a.AfficherClassique();
  std::vector<std::string> images;
  for (const auto& t : c.traces())
    if (t.genre == TraceDessin::Genre::image) images.push_back(nom_de(t.texte));
  // The whole list in painting order: the right fencer's flag and default photo, then the left
  // fencer's photo. No flag appears for the left nation.
  EXPECT_EQ(images, (std::vector<std::string>{"FRA_dp.bmp", "profil.jpg", "12.jpg"}));
  EXPECT_EQ(copies, 0);
  // A plain id that is missing is asked of the other computer.
  f.etat.droite.id = "77";
  a.AfficherClassique();
  // Only 77 is asked for; the left fencer's 12 is present locally.
  EXPECT_EQ(copies, 1);
}

TEST(EcranPiste, ReferencePictures) {
  struct Cas {
    const char* nom;
    void (*regler)(ReglagesPiste&);
  };
  const Cas cas[] = {
      {"classic", [](ReglagesPiste& r) { r.avec_photos = false; }},
      {"photo", [](ReglagesPiste& r) { r.drapeau_cadre = true; }},
      {"big_names",
       [](ReglagesPiste& r) {
         r.ecran_courant = "L";
         r.mode_affichage = "L";
       }},
      {"logo", [](ReglagesPiste& r) { r.mode_affichage = "O"; }},
      {"inverted", [](ReglagesPiste& r) { r.inverser_cotes = true; }},
  };
  // Only the presence of the variable counts: setting it to 0 also rewrites the references.
  const bool refaire = std::getenv("VALDORE_REFAIRE_REFERENCES") != nullptr;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EtatFixe f;
    c.regler(f.r);
    const QImage i = essai::rendre_ecran(f.etat, f.r, 960, 540);
    ASSERT_FALSE(i.isNull());
    const std::string ref = essai::donnees_piste() + "reference_" + c.nom + ".png";
    // Saved before it is read back, so in this mode the picture is compared with itself and the
    // test says nothing about how it looks.
    if (refaire) i.save(QString::fromStdString(ref));
    const QImage attendu =
        QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
    // A missing reference or one of another size counts as 1.0, so a new case fails until its
    // picture exists.
    const double ecart = essai::part_differente(i, attendu);
    // At 960 by 540 the limit of 0.01 is 5184 pixels. The painted picture is kept in the output
    // folder only on failure, to be set beside the reference.
    if (ecart >= 0.01)
      i.save(QString::fromStdString(essai::dossier_sortie() + "/piste_" + c.nom + ".png"));
    EXPECT_LT(ecart, 0.01) << "see " << essai::dossier_sortie();
  }
  // A few pixels that say what the screens are made of (W 960, H 540: cw 24, ch 27).
  EtatFixe f;
  // These colours are written in the code, so they still hold the screen to account after the
  // references have been made anew.
  const QImage classique = essai::rendre_ecran(f.etat, f.r, 960, 540);
  EXPECT_TRUE(essai::meme_couleur(classique, 5, 130, 0, 0, 128)) << "left nation box in navy";
  EXPECT_TRUE(essai::meme_couleur(classique, 200, 270, 255, 0, 0))
      << "the left fencer's lamp lit in red";
  EXPECT_TRUE(essai::meme_couleur(classique, 700, 270, 0, 0, 0)) << "the right lamp off";
  EXPECT_TRUE(essai::meme_couleur(classique, 300, 440, 255, 0, 0)) << "left red card";
  EXPECT_TRUE(essai::meme_couleur(classique, 720, 440, 255, 255, 0)) << "right yellow card";
}

}  // namespace
}  // namespace valdore
