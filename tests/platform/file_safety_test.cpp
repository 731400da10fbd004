// Files are written and read safely whatever stands in their place: a symbolic link keeps
// pointing at the new content, the temporary files of an interrupted write are cleared, a
// pipe in place of a file does not block, and a settings file with CR line ends keeps its
// keys.
#include "platform/os.h"
#include "platform/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

TEST(EcritureSure, ALinkKeepsPointingAtItsTargetWhichGetsTheNewContent) {
  essai::DossierTemporaire d;
  fs::create_directory(d / "vrai");
  essai::poser(d / "vrai/options.opt", "ancien");
  fs::create_symlink(d / "vrai/options.opt", d / "options.opt");
  ASSERT_TRUE(ecrire_fichier_sur(d / "options.opt", "nouveau"));
  EXPECT_TRUE(fs::is_symlink(d / "options.opt"));
  EXPECT_EQ(essai::lire(d / "vrai/options.opt"), "nouveau");
  // No temporary file is left beside the link or the target.
  EXPECT_EQ(lister_fichiers(d.chemin()).size(), 1u);
  EXPECT_EQ(lister_fichiers(d / "vrai").size(), 1u);
}

// A character device of the temporary folder (the null device's numbers): made with mknod,
// which needs the right to make devices; false when it is not given.
bool creer_peripherique(const fs::path& chemin) {
  return ::mknod(chemin.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

TEST(EcritureSure, OnlyARegularFileIsReplacedAndALinkToOneIsWrittenThrough) {
  struct Cas {
    const char* nom;
    // Puts what stands at d/"reglages.txt" (and what it points at); false: skipped.
    std::function<bool(const fs::path&)> poser;
    bool ecrit;
  };
  const std::vector<Cas> cas = {
      {"a device", [](const fs::path& d) { return creer_peripherique(d / "reglages.txt"); }, false},
      {"a folder", [](const fs::path& d) { return fs::create_directory(d / "reglages.txt"); },
       false},
      {"a pipe",
       [](const fs::path& d) { return ::mkfifo((d / "reglages.txt").c_str(), 0600) == 0; }, false},
      {"a link to a device",
       [](const fs::path& d) {
         if (!creer_peripherique(d / "peripherique")) return false;
         fs::create_symlink(d / "peripherique", d / "reglages.txt");
         return true;
       },
       false},
      {"a link to a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "dossier");
         fs::create_directory_symlink("dossier", d / "reglages.txt");
         return true;
       },
       false},
      {"a link to a link to a regular file",
       [](const fs::path& d) {
         essai::poser(d / "vrai", "ancien");
         fs::create_symlink("vrai", d / "relais");
         fs::create_symlink(d / "relais", d / "reglages.txt");
         return true;
       },
       true},
      {"a dangling link",
       [](const fs::path& d) {
         fs::create_symlink("vrai", d / "reglages.txt");
         return true;
       },
       true},
      {"a loop of links",
       [](const fs::path& d) {
         fs::create_symlink("autre", d / "reglages.txt");
         fs::create_symlink("reglages.txt", d / "autre");
         return true;
       },
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    essai::DossierTemporaire d;
    if (!c.poser(d.chemin())) {
      std::cout << "[ SKIPPED  ] " << c.nom
                << ": cannot be made here (mknod needs the right to make devices)\n";
      continue;
    }
    const auto etat_avant = fs::symlink_status(d / "reglages.txt").type();
    std::error_code ec;
    const auto avant = fs::status(d / "reglages.txt", ec).type();
    std::string erreur;
    EXPECT_EQ(ecrire_fichier_sur(d / "reglages.txt", "nouveau", &erreur), c.ecrit) << erreur;
    // What stood there stands still, of the same kind; only a regular target has new bytes.
    EXPECT_EQ(fs::symlink_status(d / "reglages.txt").type(), etat_avant);
    if (c.ecrit) {
      EXPECT_EQ(essai::lire(d / "vrai"), "nouveau");
    } else {
      EXPECT_NE(erreur.find("reglages.txt"), std::string::npos) << erreur;
      EXPECT_EQ(derniere_erreur_ecriture(), erreur.substr(erreur.rfind(": ") + 2));
      EXPECT_EQ(fs::status(d / "reglages.txt", ec).type(), avant);
    }
    // The streaming writers refuse the same targets.
    std::string temporaire;
    const int fd = creer_temporaire_voisin(cible_reelle(d / "reglages.txt"), temporaire);
    EXPECT_EQ(fd >= 0, c.ecrit);
    if (fd >= 0) EXPECT_EQ(valider_temporaire(fd, temporaire, cible_reelle(d / "reglages.txt")), 0);
    // No temporary file is left.
    for (const auto& e : fs::directory_iterator(d.chemin()))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

TEST(EcritureSure, TheTemporaryFilesOfAnInterruptedWriteAreRemovedWhenOld) {
  essai::DossierTemporaire d;
  essai::poser(d / ".tireur.txt.tmp-Ab12Cd", "moitie");
  essai::poser(d / ".arbitre.txt.tmp-Zz99Yy", "en cours");
  essai::poser(d / "tireur.txt", "garde");
  essai::poser(d / ".cache", "garde");
  const auto vieux = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(d / ".tireur.txt.tmp-Ab12Cd", vieux);
  fs::last_write_time(d / ".cache", vieux);
  EXPECT_EQ(supprimer_temporaires_abandonnes(d.chemin()), 1);
  EXPECT_EQ(lister_fichiers(d.chemin(), ".*"),
            (std::vector<std::string>{".arbitre.txt.tmp-Zz99Yy", ".cache"}));
  EXPECT_TRUE(fichier_existe(d / "tireur.txt"));
}

TEST(LectureSure, APipeInPlaceOfAFileReadsAsNothing) {
  essai::DossierTemporaire d;
  ASSERT_EQ(::mkfifo((d / "reglages.txt").c_str(), 0600), 0);
  EXPECT_FALSE(lire_fichier(d / "reglages.txt").has_value());
}

TEST(Reglages_, AFileWithCrLineEndsKeepsEveryKey) {
  essai::DossierTemporaire d;
  for (const char* fin : {"\r", "\n", "\r\n"}) {
    const std::string f = d / "reglages.txt";
    essai::poser(f, std::string("# titre") + fin + "a=1" + fin + "b=2" + fin + "c=3");
    Reglages r(f);
    EXPECT_EQ(r.lire("a", ""), "1");
    EXPECT_EQ(r.lire("b", ""), "2");
    EXPECT_EQ(r.lire("c", ""), "3");
    ASSERT_TRUE(r.ecrire("d", "4"));
    Reglages relu(f);
    EXPECT_EQ(relu.lire("a", ""), "1");
    EXPECT_EQ(relu.lire("c", ""), "3");
    EXPECT_EQ(relu.lire("d", ""), "4");
  }
}

}  // namespace
}  // namespace valdore
