/*
 * Checks how a document name is sorted into a file, a web address or a refusal, how a command line
 * is cut into arguments, and how open and launch requests are answered. Requests go first through
 * bureau() to a recording service installed for the test, then straight to the Qt service, which
 * starts a real program whose effect is read from the disk.
 */
#include "platform/desktop.h"
#include "platform/os.h"
#include "platform/qt/qt_desktop.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(Bureau, DocumentsAreSortedOutBeforeOpening) {
  struct Cas {
    const char* s;
    GenreDocument g;
  } cas[] = {
      {"/home/u/Competitions/coupe/liste.pdf", GenreDocument::fichier},
      {"C:\\Valdore\\Manuels\\manuel.pdf", GenreDocument::fichier},
      {"file:///tmp/x.html", GenreDocument::fichier},
      {"https://example.org/live", GenreDocument::adresse_web},
      {"HTTP://example.org", GenreDocument::adresse_web},
      {"mailto:someone@example.org", GenreDocument::adresse_web},
      {"javascript:alert(1)", GenreDocument::refuse},
      {"smb://server/share", GenreDocument::refuse},
      {"liste 1:2.pdf", GenreDocument::fichier},  // a blank before the colon: not a scheme
  };
  for (const auto& c : cas) EXPECT_EQ(genre_document(c.s), c.g) << c.s;
}

// The command line is split as Qt splits it, so that launching behaves as it did when the
// file helpers called Qt themselves.
TEST(Bureau, CommandLinesSplitAsQtSplitsThem) {
  const char* lignes[] = {
      "",
      "   ",
      "a",
      "a b  c",
      "\ta\r\nb\v",
      "\"a b\" c",
      "a\"b c\"d e",
      "\"\"\"",
      "x \"\"\"y\"\"\" z",
      "\"\"",
      "a\"\"b",
      "\"unterminated quote",
      "\"\"\"\"",
      "q\"\"\"\"\" r",
      "a\xA0"
      "b",
      "--nom=\"Cl\xE9ment D\"",
      "\"\" \"\"x",
      "\"a\"\"b\"",
  };
  for (const char* l : lignes) {
    std::vector<std::string> attendu;
    // Latin-1 in both directions keeps one byte per character, so the \xA0 and \xE9 cases compare
    // byte for byte with what Qt returns.
    for (const QString& a : QProcess::splitCommand(QString::fromLatin1(l)))
      attendu.push_back(a.toLatin1().toStdString());
    EXPECT_EQ(arguments_de_commande(l), attendu) << l;
  }
}

TEST(Bureau, RecordingServiceKeepsRequestsAndRefusesUnknownSchemes) {
  BureauEnregistreur b;
  installer_bureau(&b);
  EXPECT_TRUE(bureau().ouvrir_document("https://example.org"));
  EXPECT_FALSE(bureau().ouvrir_document("javascript:alert(1)"));
  EXPECT_FALSE(bureau().ouvrir_document(""));
  EXPECT_TRUE(bureau().lancer_processus("prog", {"a b", "c;d"}));
  // Only the https request returned true, yet two of the three are kept: a refused request can
  // still be recorded.
  EXPECT_EQ(b.documents().size(), 2u);
  ASSERT_EQ(b.processus().size(), 1u);
  EXPECT_EQ(b.processus()[0].arguments[1], "c;d");
  // The service is a local object, so its pointer is withdrawn before it goes out of scope.
  installer_bureau(nullptr);
}

TEST(BureauQt, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  essai::DossierTemporaire d;
  BureauQt b;
  // touch makes a file of each argument's name: shell characters stay in the name.
  const std::string nom = d / "a;b $(echo c) 'd'";
  ASSERT_TRUE(b.lancer_processus("/usr/bin/touch", {nom}, d.chemin()));
  // The file is made by another process, after the launch has returned; the test looks every 20 ms
  // and gives up after 10 seconds.
  QElapsedTimer t;
  t.start();
  while (!fichier_existe(nom) && t.elapsed() < 10000) QThread::msleep(20);
  EXPECT_TRUE(fichier_existe(nom));
  // The name holds three blanks, so splitting it would hand touch four arguments; a single file
  // shows that it arrived whole.
  EXPECT_EQ(lister_fichiers(d.chemin()).size(), 1u);
  EXPECT_FALSE(b.lancer_processus("/nonexistent/program", {}));
  EXPECT_FALSE(b.ouvrir_document("javascript:alert(1)"));
  EXPECT_FALSE(b.ouvrir_document(d / "absent.pdf"));  // a file that does not exist
}

}  // namespace
}  // namespace valdore
