// Opening a document or a page on behalf of other parts: only http(s) addresses and the
// files the program wrote itself reach the desktop.
#include "competition/opened_documents.h"
#include "platform/desktop.h"
#include "platform/os.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(DocumentsOuverts, OnlyWebPagesAndFilesTheProgramWroteAreOpened) {
  essai::DossierTemporaire d;
  BureauEnregistreur bureau_essai;
  installer_bureau(&bureau_essai);
  oublier_documents_ecrits();
  const std::string ecrit = d / "tireurs.htm";
  const std::string autre = d / "autre.htm";
  essai::poser(ecrit, "<html></html>");
  essai::poser(autre, "<html></html>");
  noter_document_ecrit(ecrit);
  const std::pair<std::string, bool> cas[] = {
      {"https://example.org/resultats.htm", true},
      {"HTTP://example.org/", true},
      {ecrit, true},
      {d / "./tireurs.htm", true},  // the same file, named another way
      {autre, false},               // a file the program did not write
      {d / "absent.htm", false},
      {"file://" + ecrit, false},
      {"ftp://example.org/x", false},
      {"mailto:a@b.c", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"", false},
  };
  for (const auto& [a, ouvert] : cas) {
    const size_t avant = bureau_essai.documents().size();
    EXPECT_EQ(ouvrir_document(a), ouvert) << a;
    EXPECT_EQ(bureau_essai.documents().size(), avant + (ouvert ? 1 : 0)) << a;
  }
  oublier_documents_ecrits();
  EXPECT_FALSE(ouvrir_document(ecrit));
  installer_bureau(nullptr);
}

}  // namespace
}  // namespace valdore
