// The version dialog: the next version or a typed number written on the owner and logged, a
// cancelled number keeping the dialog open, and the modifications listed since the version.
#include "entities/version_fixture.h"
#include "entities/windows/version_dialog.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

class VersionsDocuments : public essai::VersionsEssai {
 protected:
  void SetUp() override {
    VersionsEssai::SetUp();
    installer_dialogue_version(demander_version_document);
  }
  // Presses a button of the version dialog when it shows.
  static ReponseDialogue presser(BoutonCommande TFicheVersionDocu::*bouton) {
    return ReponseDialogue::fiche(
        [bouton](Fiche& f) { (dynamic_cast<TFicheVersionDocu&>(f).*bouton).cliquer(); });
  }
};

TEST_F(VersionsDocuments, TheNextVersionIsWrittenOnTheOwnerAndLogged) {
  dialogues_.ajouter_reponse(presser(&TFicheVersionDocu::BtnNewVersion));
  EXPECT_TRUE(gerer_version_document("tireur", competition_, "liste", "", "Tireurs"));
  VersionDocument v = lire_version_document("tireur", competition_);
  EXPECT_EQ(v.numero, 1);
  EXPECT_NEAR(v.date, maintenant_version(), 1e-9);
  EXPECT_EQ(texte_date_version(v.date), "14/03/2026 10:30");
  // OK changes nothing.
  dialogues_.ajouter_reponse(presser(&TFicheVersionDocu::BtnOk));
  EXPECT_FALSE(gerer_version_document("tireur", competition_, "liste", "", "Tireurs"));
  EXPECT_EQ(lire_version_document("tireur", competition_).numero, 1);
  // The log holds the change; it is not later than the version, so not recent.
  EXPECT_EQ(modifications_log("liste", v.date, true).size(), 1u);
  EXPECT_TRUE(modifications_log("liste", v.date, false).empty());
  horloge_.avancer(60000);
  ajouter_log_compe("liste", 1, "DUPONT ajout\xE9", maintenant_version());
  const std::vector<std::string> recentes = modifications_log("liste", v.date, false);
  ASSERT_EQ(recentes.size(), 1u);
  EXPECT_EQ(recentes[0].rfind("14/03/2026 10:31  (", 0), 0u) << recentes[0];
  EXPECT_NE(recentes[0].find(") DUPONT ajout\xE9"), std::string::npos) << recentes[0];
}

TEST_F(VersionsDocuments, ACancelledNumberKeepsTheDialogOpenAndATypedOneIsKept) {
  put_prop(competition_, IntToEnt(3), StrToSym("NoVersiontireur"));
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TFicheVersionDocu&>(f);
    d.BtnMAJversionClick();
    EXPECT_EQ(d.resultat_modal(), 0);  // cancelled: still open
    d.BtnMAJversionClick();
  }));
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  dialogues_.ajouter_reponse(repondre_champs({"3"}));
  horloge_.avancer(3600000);
  EXPECT_TRUE(gerer_version_document("tireur", competition_, "liste", "", "Tireurs"));
  const VersionDocument v = lire_version_document("tireur", competition_);
  EXPECT_EQ(v.numero, 3);
  EXPECT_EQ(texte_date_version(v.date), "14/03/2026 11:30");
  EXPECT_TRUE(modifications_log("liste", v.date, false).empty());
}

}  // namespace
}  // namespace valdore
