// Duplicate search and merging: the automatic merge of exact duplicate clubs, the
// references of every table moved to the kept entity with its league, and the reports.
#include "base/texts.h"
#include "entities/entity_merge.h"
#include "entities/merge_fixture.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

using essai::Fusion;

TEST_F(Fusion, ThreeClubsOfOneNameAndLeagueBecomeOne) {
  Alo* a = club("ESCRIME", nord);
  Alo* b = club("ESCRIME", nord);
  club("ESCRIME", nord);
  Alo* autre = club("ESCRIME", sud);  // another league: another club
  Alo* x = tireur("X", b);
  Alo* arb = entite("arbitre", "[nom \"R\"]");
  put_prop(arb, b, StrToSym("club1"));
  t("arbitre").inserer_ligne(arb);
  fusionner_doublons_affiliations();
  EXPECT_EQ(nb_entites(StrToSym("club")), 2);
  EXPECT_EQ(t("club").entite(1), a);
  EXPECT_EQ(t("club").entite(2), autre);
  EXPECT_EQ(get_prop(x, StrToSym("club1")), a);
  EXPECT_EQ(get_prop(arb, StrToSym("club1")), a);
  EXPECT_NE(essai::message_dernier_dialogue().find("2"), std::string::npos);
}

TEST_F(Fusion, MergedReferencesTakeTheLeagueOfTheKeptClub) {
  Alo* a = club("A", nord);
  Alo* b = club("B", sud);
  Alo* x = tireur("X", b);
  fusionner_lignes(&t("club"), 1, 2, true);
  EXPECT_EQ(nb_entites(StrToSym("club")), 1);
  EXPECT_EQ(get_prop(x, StrToSym("club1")), a);
  EXPECT_EQ(get_prop(x, StrToSym("ligue1")), nord);
}

TEST_F(Fusion, ReportsWhenThereIsNothingToMerge) {
  club("ALPHA", nord);
  club("ZULU", nord);
  EXPECT_FALSE(chercher_doublons_affiliations(true));
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_doublon"));
  effacer_dialogues_affiches();
  EXPECT_FALSE(chercher_vrais_doublons(true));
  EXPECT_TRUE(dialogues_affiches().empty());
  // Two clubs one letter apart are possible duplicates.
  club("ESCRIMES", sud);
  club("ESCRIME", nord);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_FALSE(chercher_doublons_affiliations(false));
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("faire_fusions")), std::string::npos);
}

TEST_F(Fusion, TheHandMergeMergesTheRowsOfTheChoiceOnly) {
  Alo* a = club("A", nord);
  Alo* b = club("B", sud);
  Alo* x = tireur("X", a);
  // No dialog installed, then a choice given up: nothing merged.
  agglomrer1Click(t("club"));
  installer_choix_agglomeration([](TFicheEntites&, int&, int&) { return false; });
  agglomrer1Click(t("club"));
  EXPECT_EQ(nb_entites(StrToSym("club")), 2);
  // B kept, A dropped: the fencer goes to B with its league.
  installer_choix_agglomeration([](TFicheEntites&, int& gardee, int& lachee) {
    gardee = 2;
    lachee = 1;
    return true;
  });
  agglomrer1Click(t("club"));
  EXPECT_EQ(nb_entites(StrToSym("club")), 1);
  EXPECT_EQ(t("club").entite(1), b);
  EXPECT_EQ(get_prop(x, StrToSym("club1")), b);
  EXPECT_EQ(get_prop(x, StrToSym("ligue1")), sud);
}

}  // namespace
}  // namespace valdore
