// The text readers of the program open regular files only and bound the length of a line, so
// that a pipe or a device in place of a language or options file cannot block the start or
// fill the memory; a failed write names the system's reason in words.
#include "base/console.h"
#include "base/file_helpers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace valdore {
namespace {

TEST(LecteursTexte, APipeIsRefusedWithoutWaiting) {
  essai::DossierTemporaire d;
  const std::string f = d / "langues.opt";
  ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
  FichierTexte t;
  EXPECT_THROW(ouvrir_lecture(t, f), erreur_fichier);
  EXPECT_FALSE(t.ouvert());
}

TEST(LecteursTexte, AVeryLongLineIsCutAtTheBound) {
  essai::DossierTemporaire d;
  const std::string f = d / "textes.txt";
  essai::poser(f, std::string(LONGUEUR_LIGNE_MAX + 10, 'x') + "\r\nfin\r\n");
  FichierTexte t;
  ouvrir_lecture(t, f);
  std::string l;
  ASSERT_TRUE(t.lire_ligne(l));
  EXPECT_EQ(l.size(), LONGUEUR_LIGNE_MAX);
  ASSERT_TRUE(t.lire_ligne(l));
  EXPECT_EQ(l, std::string(10, 'x'));
  ASSERT_TRUE(t.lire_ligne(l));
  EXPECT_EQ(l, "fin");
  fermer_fichier(t, "textes.txt");
}

TEST(LecteursTexte, AFailedWriteSaysTheReasonInWordsWithTheFilesName) {
  // /dev/full takes no byte: a direct write fails on closing with "No space left on device".
  FichierTexte t;
  ouvrir_ecriture_fichier(t, "/dev/full", ModeEcriture::directe);
  t.ecrire(std::string(70000, 'x'));
  const size_t avant = lignes_console().size();
  EXPECT_FALSE(fermer_fichier(t, "procedure fermer_ecr"));
  const auto l = lignes_console();
  ASSERT_GT(l.size(), avant);
  EXPECT_NE(l.back().find("No space left on device"), std::string::npos) << l.back();
  EXPECT_NE(l.back().find("/dev/full"), std::string::npos) << l.back();
}

}  // namespace
}  // namespace valdore
