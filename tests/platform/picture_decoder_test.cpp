// The picture decoder of the Qt binding: a picture asked at a size is decoded and scaled on
// its worker and the callback runs later on the main thread; the Qt canvas then draws the
// prepared picture; a newer request of an owner replaces the older, a forgotten owner is
// never called, a file changed since is no longer taken as prepared, and an unreadable file
// is answered false. Without the Qt decoder the default one answers at once.
#include "platform/canvas.h"
#include "platform/picture_decoder.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_picture_decoder.h"
#include "support/slide_show_files.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

namespace valdore {
namespace {

// Runs the event loop until the condition holds (at most two seconds).
template <class C>
bool attendre(C condition) {
  for (int i = 0; i < 200 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

class Decodeur : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::image_unie(jpeg_, 1200, 800, Qt::red);
    essai::image_unie(bmp_, 300, 200, Qt::blue);
    std::ofstream(faux_) << "not a picture";
  }
  essai::DossierTemporaire d_;
  const std::string jpeg_ = d_ / "a.jpg", bmp_ = d_ / "b.bmp", faux_ = d_ / "c.jpg";
};

TEST_F(Decodeur, DecodesAtTheSizeOnTheWorkerAndCallsBackOnTheMainThread) {
  DecodeurImagesQt decodeur;
  struct Cas {
    std::string chemin;
    int largeur, hauteur;
    bool lue;
  };
  const std::vector<Cas> cas = {{jpeg_, 600, 400, true},   // scaled while decoded
                                {bmp_, 150, 100, true},    // scaled after
                                {faux_, 100, 100, false},  // not a picture
                                {d_ / "absent.jpg", 10, 10, false}};
  const int proprietaire[4] = {};
  std::vector<int> reponses(cas.size(), -1);
  std::vector<bool> fil_principal(cas.size(), false);
  const std::thread::id principal = std::this_thread::get_id();
  for (size_t i = 0; i < cas.size(); ++i)
    decodeur.demander(&proprietaire[i], cas[i].chemin, cas[i].largeur, cas[i].hauteur,
                      [&, i](bool lue) {
                        reponses[i] = lue ? 1 : 0;
                        fil_principal[i] = std::this_thread::get_id() == principal;
                      });
  EXPECT_EQ(reponses[0], -1) << "answered later, from the event loop";
  ASSERT_TRUE(attendre([&] { return reponses.back() != -1; }));
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].chemin);
    EXPECT_EQ(reponses[i], cas[i].lue ? 1 : 0);
    EXPECT_TRUE(fil_principal[i]);
    EXPECT_EQ(decodeur.prete(cas[i].chemin, cas[i].largeur, cas[i].hauteur), cas[i].lue);
    const auto image = decodeur.image_preparee(cas[i].chemin, cas[i].largeur, cas[i].hauteur);
    ASSERT_EQ(image.has_value(), cas[i].lue);
    if (image) EXPECT_EQ(image->size(), QSize(cas[i].largeur, cas[i].hauteur));
  }
  EXPECT_FALSE(decodeur.prete(jpeg_, 1200, 800)) << "prepared at the size asked only";

  // The Qt canvas draws the prepared picture where it is asked.
  installer_decodeur_images(&decodeur);
  QImage surface(800, 500, QImage::Format_RGB32);
  surface.fill(Qt::white);
  {
    QPainter p(&surface);
    CanevasQt c(p, 800, 500);
    c.image(Rect{100, 50, 700, 450}, jpeg_);
  }
  installer_decodeur_images(nullptr);
  const QColor centre(surface.pixel(400, 250));  // a JPEG's red, within its loss
  EXPECT_TRUE(centre.red() > 240 && centre.green() < 16 && centre.blue() < 16)
      << centre.name().toStdString();
  EXPECT_EQ(QColor(surface.pixel(50, 250)), QColor(Qt::white));

  // A file changed since is decoded again.
  essai::image_unie(jpeg_, 1300, 800, Qt::green);
  EXPECT_FALSE(decodeur.prete(jpeg_, 600, 400));
}

TEST_F(Decodeur, ANewerRequestReplacesTheOlderAndAForgottenOwnerIsNotCalled) {
  DecodeurImagesQt decodeur;
  const int a = 0, b = 0;
  std::vector<std::string> appels;
  decodeur.demander(&a, jpeg_, 300, 200, [&](bool) { appels.push_back("a1"); });
  decodeur.demander(&a, bmp_, 30, 20, [&](bool) { appels.push_back("a2"); });
  decodeur.demander(&b, bmp_, 60, 40, [&](bool) { appels.push_back("b"); });
  decodeur.oublier(&b);
  ASSERT_TRUE(attendre([&] { return decodeur.prete(bmp_, 60, 40); }));
  QTest::qWait(50);
  EXPECT_EQ(appels, std::vector<std::string>{"a2"});

  // Destroyed with a callback posted and not yet run: it never runs.
  bool appele = false;
  {
    DecodeurImagesQt court;
    court.demander(&a, bmp_, 30, 20, [&](bool) { appele = true; });
    for (int i = 0; i < 100 && !court.prete(bmp_, 30, 20); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  QApplication::processEvents();
  EXPECT_FALSE(appele);
}

TEST(DecodeurParDefaut, AnswersAtOnceWithWhetherTheFileReads) {
  essai::DossierTemporaire d;
  essai::image_unie(d / "a.bmp", 40, 30, Qt::red);
  LecteurImagesQt lecteur;
  installer_lecteur_images(&lecteur);
  int lue = -1, absente = -1;
  decodeur_images().demander(&lue, d / "a.bmp", 20, 15, [&](bool l) { lue = l; });
  decodeur_images().demander(&absente, d / "b.bmp", 20, 15, [&](bool l) { absente = l; });
  installer_lecteur_images(nullptr);
  EXPECT_EQ(lue, 1);
  EXPECT_EQ(absente, 0);
  EXPECT_TRUE(decodeur_images().prete(d / "b.bmp", 20, 15)) << "the canvas reads it itself";
}

}  // namespace
}  // namespace valdore
