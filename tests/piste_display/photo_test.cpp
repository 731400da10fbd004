// Photos of another computer: which photos are missing here, the copy of one photo (a file
// that is not a JPEG picture is not copied), the background copy of a side, and the bulk
// copy window's slices and STOP.
#include "piste_display/photo_copy.h"
#include "platform/os.h"
#include "screen_render.h"
#include "support/temp_folder.h"

#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace valdore {
namespace {

struct Dossiers {
  essai::DossierTemporaire d;
  std::string source = d / "source/", local = d / "local/";
  std::string jpeg = essai::lire(essai::donnees_piste() + "12.jpg");
  Dossiers() {
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(local);
  }
  void ecrire(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
  }
};

TEST(PhotosAutreOrdinateur, MissingPhotosAndTheCopyOfOne) {
  Dossiers d;
  d.ecrire(d.source + "A.JPG", d.jpeg);
  d.ecrire(d.source + "b.jpg", d.jpeg);
  d.ecrire(d.source + "notes.txt", "x");
  d.ecrire(d.local + "a.jpg", d.jpeg);
  int total = 0, manquantes = 0;
  compter_photos(d.source, d.local, total, manquantes);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(manquantes, 1);
  EXPECT_EQ(lister_photos_a_copier(d.source, d.local), std::vector<std::string>{"b.jpg"});
  compter_photos(d.d / "absent/", d.local, total, manquantes);
  EXPECT_EQ(total, -1);

  EXPECT_TRUE(copier_une_photo(d.source, d.local, "b.jpg"));
  EXPECT_EQ(essai::lire(d.local + "b.jpg"), d.jpeg);
  d.ecrire(d.source + "c.jpg", "not a picture");
  EXPECT_FALSE(copier_une_photo(d.source, d.local, "c.jpg"));
  EXPECT_FALSE(fichier_existe(d.local + "c.jpg"));
}

TEST(PhotosAutreOrdinateur, BackgroundCopyOfOneSide) {
  Dossiers d;
  d.ecrire(d.source + "12.jpg", d.jpeg);
  CopiesDePhotos c;
  ASSERT_TRUE(c.copier_photo(0, "12.jpg", d.source, d.local));
  for (int i = 0; i < 200 && c.en_cours(0); ++i) QThread::msleep(10);
  EXPECT_FALSE(c.en_cours(0));
  EXPECT_EQ(essai::lire(d.local + "12.jpg"), d.jpeg);
  EXPECT_FALSE(c.copier_photo(1, "", d.source, d.local));
}

TEST(PhotosAutreOrdinateur, BulkCopySlicesAndStop) {
  Dossiers d;
  for (int i = 0; i < 5; ++i) d.ecrire(d.source + std::to_string(i) + ".jpg", d.jpeg);
  TFicheCopie f;
  f.source = d.source;
  f.destination = d.local;
  f.file = lister_photos_a_copier(d.source, d.local);
  f.TimerCopieTimer();
  EXPECT_EQ(f.file.size(), 5u) << "nothing until the queue is ready";
  f.prete = true;
  f.montrer();
  // Each tick copies for at most twice the timer's interval, so a loaded machine may need
  // several ticks: at least one photo a tick, the queue emptied within five.
  for (int tick = 0; tick < 5 && !f.file.empty(); ++tick) {
    const size_t avant = f.file.size();
    f.TimerCopieTimer();
    EXPECT_LT(f.file.size(), avant) << "each tick copies at least one photo";
  }
  EXPECT_TRUE(f.file.empty());
  EXPECT_FALSE(f.visible()) << "the window closes when the queue is empty";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(fichier_existe(d.local + std::to_string(i) + ".jpg"));

  f.file = {"x.jpg", "y.jpg"};
  f.prete = true;
  f.montrer();
  f.BtnAnunler.cliquer();
  EXPECT_TRUE(f.file.empty()) << "STOP drops the rest";
  EXPECT_FALSE(f.prete);
}

}  // namespace
}  // namespace valdore
