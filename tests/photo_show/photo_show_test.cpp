// The slide show's model on real folders: which files are pictures, the turns in order and at
// random, the rescans, the cache and its keys, the period typed, the fitting of a picture and
// the placement on a monitor. The pictures here are small text files "WxH" read by a stand-in
// reader ("bad" cannot be read), so that a test says which picture was read from where.
#include "photo_show/photo_show.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace valdore {
namespace {

void ecrire(const std::string& chemin, const std::string& octets) {
  std::ofstream(chemin, std::ios::binary) << octets;
}

class Diapo : public ::testing::Test {
 protected:
  Diapo() {
    installer_horloge(&horloge_);
    std::filesystem::create_directories(photos_);
    std::filesystem::create_directories(cache_);
    d_.lire_image = [this](const std::string& c, int& l, int& h) {
      lus_.push_back(c);
      const std::string o = essai::lire(c);
      return std::sscanf(o.c_str(), "%dx%d", &l, &h) == 2;
    };
    SourceHasard::commune().semer(7);
  }
  ~Diapo() override { installer_horloge(nullptr); }
  std::string photo(const std::string& nom, const std::string& octets = "40x30") {
    ecrire(photos_ + "/" + nom, octets);
    return photos_ + "/" + nom;
  }
  std::string nom_montre() const { return nom_de(d_.liste.photos()[d_.courant].chemin); }

  essai::GardeServices garde_;
  HorlogeManuelle horloge_;
  essai::DossierTemporaire dossier_;
  const std::string photos_ = dossier_ / "photos", cache_ = dossier_ / "cache";
  Diaporama d_{cache_};
  std::vector<std::string> lus_;
};

TEST_F(Diapo, ListsJpegAndBmpOnly) {
  for (const char* n : {"a.jpg", "B.JPEG", "c.bmp", "d.png", "e.gif", "f.jpg.txt"}) photo(n);
  d_.liste.lister(photos_);
  std::set<std::string> noms;
  for (const auto& p : d_.liste.photos()) noms.insert(nom_de(p.chemin));
  EXPECT_EQ(noms, (std::set<std::string>{"B.JPEG", "a.jpg", "c.bmp"}));
  ListePhotos vide;
  vide.lister(dossier_ / "absent");
  EXPECT_EQ(vide.taille(), 0);
}

TEST_F(Diapo, TurnsInOrderAndKeepsASinglePicture) {
  photo("b.jpg");
  photo("a.jpg");
  photo("c.jpg");
  d_.charger_dossier(photos_);
  EXPECT_FALSE(d_.en_pause);
  EXPECT_EQ(nom_montre(), "a.jpg") << "the first turn sorts the list";
  std::vector<std::string> vus;
  for (int i = 0; i < 4; ++i) {
    d_.montrer_suivante();
    vus.push_back(nom_montre());
  }
  EXPECT_EQ(vus, (std::vector<std::string>{"b.jpg", "c.jpg", "a.jpg", "b.jpg"}));
  EXPECT_EQ(d_.ligne_infos.rfind("Picture 2/3 - Read=", 0), 0u) << d_.ligne_infos;
  EXPECT_NE(d_.ligne_infos.find(" - No cache - Source: " + photos_ + "/b.jpg"), std::string::npos);

  // One picture shows once and never turns; none hides the picture.
  essai::DossierTemporaire seul, vide;
  ecrire(seul / "x.jpg", "10x10");
  d_.periode = 1;
  d_.charger_dossier(seul.chemin());
  lus_.clear();
  for (int i = 0; i < 3; ++i) {
    d_.compter_tic();
    d_.tourner();
  }
  EXPECT_TRUE(lus_.empty());
  EXPECT_FALSE(d_.image_cachee);
  d_.charger_dossier(vide.chemin());
  d_.compter_tic();
  EXPECT_TRUE(d_.tourner());
  EXPECT_TRUE(d_.image_cachee);
}

TEST_F(Diapo, RandomShowsEveryPictureBeforeAnyComesBack) {
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) photo(n);
  d_.au_hasard = true;
  for (uint64_t graine : {1u, 2u, 3u, 4u, 5u}) {
    SourceHasard::commune().semer(graine);
    d_.charger_dossier(photos_);
    std::set<std::string> vus{nom_montre()};
    d_.montrer_suivante();
    vus.insert(nom_montre());
    d_.montrer_suivante();
    vus.insert(nom_montre());
    EXPECT_EQ(vus.size(), 3u) << "seed " << graine;
  }
  // Two pictures alternate: the current one is never drawn again while the other waits.
  essai::DossierTemporaire deux;
  ecrire(deux / "x.jpg", "1x1");
  ecrire(deux / "y.jpg", "1x1");
  d_.charger_dossier(deux.chemin());
  std::string avant = nom_montre();
  for (int i = 0; i < 20; ++i) {
    d_.montrer_suivante();
    EXPECT_NE(nom_montre(), avant);
    avant = nom_montre();
  }
}

TEST_F(Diapo, RescanAddsNewPicturesAmongTheLeastShown) {
  for (const char* n : {"a.jpg", "b.jpg"}) photo(n);
  d_.au_hasard = true;
  d_.charger_dossier(photos_);
  for (int i = 0; i < 5; ++i) d_.montrer_suivante();  // a and b shown three times each
  photo("n.jpg");
  photo("n.png");
  horloge_.avancer(14000);
  EXPECT_FALSE(d_.rescanner_si_du()) << "not before 15 s";
  horloge_.avancer(1000);
  EXPECT_TRUE(d_.rescanner_si_du());
  ASSERT_EQ(d_.liste.taille(), 3);
  EXPECT_EQ(d_.liste.photos().back().vues, 3);
  EXPECT_EQ(d_.liste.rescanner(), 0) << "nothing listed twice";
  d_.montrer_suivante();
  EXPECT_EQ(nom_montre(), "n.jpg") << "the new picture joins the least shown";
  // Paused: no rescan.
  horloge_.avancer(20000);
  d_.en_pause = true;
  EXPECT_FALSE(d_.rescanner_si_du());
}

// The first turn's sort once ran after the random draw of index 0: a picture that a rescan
// listed before the others took the drawn one's place, however often it had been shown.
TEST_F(Diapo, RandomDrawSurvivesTheSort) {
  photo("b.jpg");
  photo("c.jpg");
  d_.liste.lister(photos_);
  photo("a.jpg");
  d_.liste.rescanner();
  auto& p = d_.liste.photos();
  ASSERT_EQ(nom_de(p[0].chemin), "b.jpg");
  p[1].vues = p[2].vues = 5;  // c and a shown; b, at index 0, the least shown
  d_.listee = true;
  d_.au_hasard = true;
  ASSERT_TRUE(d_.montrer_suivante());
  EXPECT_EQ(nom_montre(), "b.jpg");
  EXPECT_EQ(nom_de(d_.liste.photos()[0].chemin), "a.jpg") << "sorted all the same";
}

TEST_F(Diapo, UnreadablePictureLeavesTheListWithItsCopy) {
  photo("a.jpg");
  const std::string b = photo("b.jpg", "bad");
  photo("c.jpg");
  d_.utiliser_cache = true;
  d_.charger_dossier(photos_);
  d_.montrer_suivante();
  EXPECT_EQ(nom_montre(), "c.jpg") << "b fails and the turn goes on";
  EXPECT_EQ(d_.liste.taille(), 2);
  EXPECT_TRUE(d_.cache.chemin_copie(b).empty() || !fichier_existe(d_.cache.chemin_copie(b)));
  // A picture gone from its folder leaves the list at its turn.
  std::filesystem::remove(photos_ + "/a.jpg");
  d_.montrer_suivante();
  EXPECT_EQ(d_.liste.taille(), 1);
  EXPECT_EQ(nom_montre(), "c.jpg");
}

TEST_F(Diapo, CacheCopiesThenReadsFromTheCopy) {
  const std::string a = photo("a.jpg", "40x30");
  photo("b.jpg", "20x10");
  d_.utiliser_cache = true;
  d_.charger_dossier(photos_);
  EXPECT_NE(d_.ligne_infos.find(" - Copied in the cache - Source: " + a), std::string::npos)
      << d_.ligne_infos;
  const std::string copie = d_.cache.chemin_copie(a);
  EXPECT_EQ(essai::lire(copie), "40x30");
  EXPECT_EQ(d_.fichier_image, copie);
  d_.montrer_suivante();
  lus_.clear();
  d_.montrer_suivante();
  EXPECT_EQ(lus_, (std::vector<std::string>{copie})) << "the source is not read again";
  EXPECT_NE(d_.ligne_infos.find(" - From: cache/" + nom_de(copie)), std::string::npos)
      << d_.ligne_infos;
  EXPECT_EQ(d_.cache.compter(), 2);

  // A damaged copy is deleted and the picture read from its source again.
  ecrire(copie, "bad");
  d_.montrer_suivante();
  d_.montrer_suivante();
  EXPECT_EQ(essai::lire(copie), "40x30");

  // Listing the cache itself shows the copies without copying them again.
  d_.charger_dossier(cache_);
  EXPECT_TRUE(d_.cache_source);
  EXPECT_EQ(d_.liste.taille(), 2);
  EXPECT_EQ(d_.ligne_infos.find("Source:"), std::string::npos) << d_.ligne_infos;
  d_.cache.vider();
  EXPECT_EQ(d_.cache.compter(), 0);
}

// Pictures of one name in two folders, or a picture changed at its source, once shared one
// copy: the second folder showed the first one's picture, and a changed picture stayed old.
TEST_F(Diapo, CacheKeysByPathSizeAndDate) {
  essai::DossierTemporaire autre;
  const std::string a = photo("p.jpg", "40x30");
  ecrire(autre / "p.jpg", "80x60");
  const std::string b = autre / "p.jpg";
  EXPECT_NE(d_.cache.chemin_copie(a), d_.cache.chemin_copie(b));
  EXPECT_EQ(d_.cache.chemin_copie(a), d_.cache.chemin_copie(a));

  d_.utiliser_cache = true;
  d_.charger_dossier(photos_);
  d_.charger_dossier(autre.chemin());
  EXPECT_EQ(d_.largeur_image, 80) << "the other folder's own picture";

  const std::string avant = d_.cache.chemin_copie(b);
  ecrire(b, "800x600");
  std::filesystem::last_write_time(
      std::filesystem::path(b),
      std::filesystem::last_write_time(std::filesystem::path(b)) + std::chrono::seconds(2));
  EXPECT_NE(d_.cache.chemin_copie(b), avant);
  d_.charger_dossier(autre.chemin());
  EXPECT_EQ(d_.largeur_image, 800) << "the changed picture, not its old copy";
  EXPECT_TRUE(CachePhotos().chemin_copie(a).empty());
  EXPECT_EQ(CachePhotos().compter(), 0);
}

TEST(PeriodeTapee, TextsPutBackOrTaken) {
  struct Cas {
    const char* texte;
    const char* remis;
    int periode;
  };
  for (const Cas& c : {Cas{"25", "20", 5}, Cas{"0", "5", 5}, Cas{"", "5", 5}, Cas{"abc", "5", 5},
                       Cas{"12", "", 12}, Cas{"7x", "", 7}, Cas{"-3", "", -3}}) {
    int p = 5;
    EXPECT_EQ(lire_tempo(c.texte, p), c.remis) << c.texte;
    EXPECT_EQ(p, c.periode) << c.texte;
  }
  EXPECT_EQ(changer_tempo("5", 1), "6");
  EXPECT_EQ(changer_tempo("20", 1), "");
  EXPECT_EQ(changer_tempo("1", -1), "");
  EXPECT_EQ(changer_tempo("", -1), "5");

  // A negative period turns a picture at every tick.
  Diaporama d;
  d.periode = -3;
  for (int i = 0; i < 3; ++i) {
    d.compter_tic();
    EXPECT_EQ(d.compteur, 0);
  }
}

TEST(ImagePlacee, KeepsTheAspectAndCentres) {
  struct Cas {
    int w, h, W, H;
    PlaceImage attendu;
  };
  for (const Cas& c :
       {Cas{400, 300, 800, 300, {200, 0, 400, 300}}, Cas{400, 300, 400, 900, {0, 300, 400, 300}},
        Cas{100, 100, 300, 300, {0, 0, 300, 300}}, Cas{0, 10, 300, 300, {}}}) {
    const PlaceImage p = placer_image(c.w, c.h, c.W, c.H);
    EXPECT_EQ(std::tie(p.gauche, p.haut, p.largeur, p.hauteur),
              std::tie(c.attendu.gauche, c.attendu.haut, c.attendu.largeur, c.attendu.hauteur))
        << c.w << "x" << c.h << " in " << c.W << "x" << c.H;
  }
}

TEST(Placement, PercentagesOnTheChosenMonitor) {
  const RectEcran m{0, 0, 1920, 1080};
  struct Cas {
    const char* texte;
    RectEcran attendu;
  };
  for (const Cas& c :
       {Cas{"", {0, 0, 1920, 1080}}, Cas{"top=50", {0, 540, 1920, 1080}},
        Cas{"top=90;height=50", {0, 864, 1920, 216}}, Cas{"left=50 width=50", {960, 0, 960, 1080}},
        Cas{"left= 10;width=-5", {192, 0, 384, 1080}}, Cas{"width=33", {0, 0, 634, 1080}}}) {
    const RectEcran r = placer_par_pourcentages(m, c.texte);
    EXPECT_EQ(std::tie(r.gauche, r.haut, r.largeur, r.hauteur),
              std::tie(c.attendu.gauche, c.attendu.haut, c.attendu.largeur, c.attendu.hauteur))
        << c.texte;
  }
  const std::vector<RectEcran> deux{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  auto gauche_de = [&](RectEcran f) { return moniteur_de(deux, f).gauche; };
  EXPECT_EQ(gauche_de({2000, 100, 800, 600}), 1920) << "centre on the second";
  EXPECT_EQ(gauche_de({1500, 100, 800, 600}), 0) << "centre at 1900: still the first";
  EXPECT_EQ(gauche_de({1000, 100, 800, 600}), 0);
  EXPECT_EQ(gauche_de({5000, 5000, 10, 10}), 0) << "none holds it";
  EXPECT_EQ(moniteur_de({{100, 50, 800, 600}}, {}).gauche, 0) << "one monitor from (0, 0)";
  const RectEcran q = placer_sur_moniteur(deux[1], false, false, true);
  EXPECT_EQ(std::tie(q.gauche, q.haut, q.largeur, q.hauteur), std::make_tuple(2560, 0, 640, 512));
  const RectEcran e = placer_sur_moniteur(deux[1], true, false, false);
  EXPECT_EQ(std::tie(e.gauche, e.largeur), std::make_tuple(1920, 1280));
}

}  // namespace
}  // namespace valdore
