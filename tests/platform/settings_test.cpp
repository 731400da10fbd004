/*
 * Writes settings to real files in a temporary folder and reads them back, often through a second
 * Reglages made on the same path, so that the value must come from disk and not from memory. Two
 * live objects on one file stand for two programs sharing it. Failures are provoked with a file in
 * place of a folder and with permission bits, and what was stored before must survive them. The
 * last test changes the process environment and restores it at the end.
 */
#include "platform/os.h"
#include "platform/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace valdore {
namespace {

TEST(Reglages, ValuesRoundTripThroughTheFile) {
  essai::DossierTemporaire d;
  const std::string f = d / "Valdore/reglages.txt";  // its folder is made on first write
  {
    Reglages r(f);
    EXPECT_EQ(r.lire("Sessions/port_udp"), std::nullopt);
    EXPECT_EQ(r.lire("Sessions/port_udp", "50100"), "50100");
    ASSERT_TRUE(r.ecrire("Sessions/port_udp", "50103"));
    // The sample mixes a line break, a backslash, an equals sign and the single byte E9. The final
    // e is written \x65 because a plain e after \xE9 would be read as one more hex digit.
    ASSERT_TRUE(r.ecrire("Sessions/texte", "line 1\r\nline 2 \\ \xE9p\xE9\x65 = x"));
    ASSERT_TRUE(r.ecrire("vide", ""));
  }
  Reglages r(f);
  EXPECT_EQ(r.lire("Sessions/port_udp"), "50103");
  EXPECT_EQ(r.lire("Sessions/texte"), "line 1\r\nline 2 \\ \xE9p\xE9\x65 = x");
  EXPECT_EQ(r.lire("vide"), "");
  // The file is UTF-8 text, one value a line.
  auto contenu = lire_fichier(f);
  ASSERT_TRUE(contenu);
  EXPECT_NE(contenu->find("Sessions/port_udp=50103\n"), std::string::npos);
  // The byte E9 given by the caller stands in the file as C3 A9, so the text is converted on
  // writing and back on reading.
  EXPECT_NE(contenu->find("\xC3\xA9p\xC3\xA9\x65"), std::string::npos);

  ASSERT_TRUE(r.effacer("vide"));
  // An erased key reads as nullopt, while a key stored with an empty value reads as "".
  EXPECT_EQ(Reglages(f).lire("vide"), std::nullopt);
}

TEST(Reglages, ChangesOfAnotherProgramToOtherKeysAreKept) {
  essai::DossierTemporaire d;
  const std::string f = d / "reglages.txt";
  Reglages a(f), b(f);
  ASSERT_TRUE(a.ecrire("a", "1"));
  // b was made before the file existed, so it finds this value only by looking at the file again.
  EXPECT_EQ(b.lire("a"), "1");
  ASSERT_TRUE(b.ecrire("b", "2"));
  ASSERT_TRUE(a.ecrire("c", "3"));  // a did not know of b's key
  Reglages c(f);
  EXPECT_EQ(c.lire("b"), "2");
  EXPECT_EQ(c.lire("c"), "3");
}

TEST(Reglages, BadKeysAreRefusedAndFailedWritesChangeNothing) {
  essai::DossierTemporaire d;
  const std::string f = d / "reglages.txt";
  Reglages r(f);
  for (const char* cle : {"", "a=b", "a\nb", "#commentaire"})
    EXPECT_THROW(r.ecrire(cle, "x"), std::invalid_argument) << cle;
  ASSERT_TRUE(r.ecrire("k", "v"));
  // A settings file whose folder cannot be made (a file stands in its way).
  ASSERT_TRUE(ecrire_fichier_sur(d / "bloque", "a file"));
  Reglages bloque(d / "bloque/reglages.txt");
  EXPECT_FALSE(bloque.ecrire("k", "v"));
  EXPECT_EQ(bloque.lire("k"), std::nullopt);
  // Root passes over permission bits, so these writes would succeed and the checks would fail.
  if (::geteuid() != 0) {
    // Taking write access from the folder, with the file's own mode untouched, is enough to make
    // ecrire fail.
    std::filesystem::permissions(d.chemin(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(r.ecrire("k", "other"));
    // After a failed write the object still answers with the old value, in step with the file.
    EXPECT_EQ(r.lire("k"), "v");
    std::filesystem::permissions(d.chemin(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // A file that exists but cannot be read is never overwritten.
    std::filesystem::permissions(f, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(r.ecrire("k2", "x"));
    std::filesystem::permissions(f, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(Reglages(f).lire("k"), "v");
  }
}

TEST(Reglages, TheUserFileLiesInTheConfigurationFolder) {
  essai::DossierTemporaire d;
  const char* ancien = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  std::string garde = ancien ? ancien : "";
  setenv("XDG_CONFIG_HOME", d.chemin().c_str(), 1);
  EXPECT_EQ(Reglages::utilisateur().chemin(), d.chemin() + "/Valdore/reglages.txt");
  ASSERT_TRUE(Reglages::utilisateur().ecrire("Sessions/x", "1"));
  EXPECT_TRUE(fichier_existe(d.chemin() + "/Valdore/reglages.txt"));
  if (ancien)
    setenv("XDG_CONFIG_HOME", garde.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace valdore
