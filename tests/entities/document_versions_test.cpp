// Document versions: nothing outside the official-rules mode, the number the version dialog
// gives written on the owner and logged, nothing without the dialog.
#include "entities/document_versions.h"
#include "entities/version_fixture.h"
#include "support/shown_dialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace valdore {
namespace {

using VersionsDocuments = essai::VersionsEssai;

TEST_F(VersionsDocuments, OutsideTheOfficialRulesModeNothingIsAsked) {
  fixer_mode_FIE(false);
  const size_t avant = dialogues_.montres().size();
  EXPECT_FALSE(gerer_version_document("tireur", competition_, "tireur", "", "Tireurs"));
  EXPECT_EQ(dialogues_.montres().size(), avant);
  EXPECT_EQ(lire_version_document("tireur", competition_).numero, 0);
}

TEST_F(VersionsDocuments, TheDialogsAnswerIsWrittenOnTheOwnerAndLogged) {
  put_prop(competition_, IntToEnt(3), StrToSym("NoVersiontireur"));
  std::vector<VersionDocument> montrees;
  std::optional<int> reponse;
  installer_dialogue_version([&](const std::string& titre, const std::string&,
                                 const std::string& nom_log, const VersionDocument& v) {
    EXPECT_EQ(titre, "Tireurs");
    EXPECT_EQ(nom_log, "liste");
    montrees.push_back(v);
    return reponse;
  });
  // Closed without a change: nothing written, nothing logged.
  EXPECT_FALSE(gerer_version_document("tireur", competition_, "liste", "", "Tireurs"));
  EXPECT_EQ(lire_version_document("tireur", competition_).numero, 3);
  EXPECT_TRUE(modifications_log("liste", 0, true).empty());
  // A number chosen: written with the clock's date, and logged.
  reponse = 4;
  EXPECT_TRUE(gerer_version_document("tireur", competition_, "liste", "", "Tireurs"));
  const VersionDocument v = lire_version_document("tireur", competition_);
  EXPECT_EQ(v.numero, 4);
  EXPECT_EQ(texte_date_version(v.date), "14/03/2026 10:30");
  EXPECT_EQ(modifications_log("liste", 0, true).size(), 1u);
  ASSERT_EQ(montrees.size(), 2u);
  EXPECT_EQ(montrees[1].numero, 3);  // the dialog is shown the version before the change
  // Without the window, no version changes.
  installer_dialogue_version(nullptr);
  EXPECT_FALSE(gerer_version_document("tireur", competition_, "liste", "", "Tireurs"));
  EXPECT_EQ(lire_version_document("tireur", competition_).numero, 4);
}

}  // namespace
}  // namespace valdore
