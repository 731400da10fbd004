// Files are written and read safely whatever stands in their place: a symbolic link keeps
// pointing at the new content, the temporary files of an interrupted write are cleared, a
// pipe in place of a file does not block, and a settings file with CR line ends keeps its
// keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/os.h"
#include "platform/settings.h"
#include "support/temp_folder.h"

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
  EXPECT_EQ(lister_fichiers(d.chemin(), ".*"), (std::vector<std::string>{".arbitre.txt.tmp-Zz99Yy", ".cache"}));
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
