// Duplicate search and merging: the automatic merge of exact duplicate clubs, the
// references of every table moved to the kept entity with its league, the reports, and the
// hand merge through its dialog.
#include "entities/entity_merge.h"

#include "base/texts.h"
#include "entities/entity_fixture.h"
#include <QApplication>

#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

class Fusion : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    effacer_dialogues_affiches();
    fixer_alphabet_latin(true);
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"}) table(c);
    nord = entite("ligue", "[nom \"NORD\"]");
    sud = entite("ligue", "[nom \"SUD\"]");
    t("ligue").inserer_ligne(nord);
    t("ligue").inserer_ligne(sud);
  }
  TFicheEntites& t(const char* c) { return *fiche_table(StrToSym(c)); }
  Alo* club(const char* nom, Alo* ligue) {
    Alo* c = entite("club", std::string("[nom \"") + nom + "\"]");
    put_prop(c, ligue, StrToSym("ligue1"));
    t("club").inserer_ligne(c);
    return c;
  }
  Alo* tireur(const char* nom, Alo* club) {
    Alo* e = entite("tireur", std::string("[nom \"") + nom + "\"]");
    put_prop(e, club, StrToSym("club1"));
    put_prop(e, get_prop(club, StrToSym("ligue1")), StrToSym("ligue1"));
    t("tireur").inserer_ligne(e);
    return e;
  }
  Alo* nord = nullptr;
  Alo* sud = nullptr;
};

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

TEST_F(Fusion, HandMergeThroughTheDialog) {
  Alo* a = club("A", nord);
  Alo* b = club("B", sud);
  Alo* x = tireur("X", a);
  // The same row twice, then one row only: refused.
  TAgglo d;
  d.preparer(&t("club"));
  d.ligne1 = 1;
  d.ligne2 = 1;
  EXPECT_FALSE(d.accepter());
  d.ligne2 = 0;
  EXPECT_FALSE(d.accepter());

  // The user picks B then A and keeps the second (A).
  installer_recherche_entite([](TFicheEntites&, const std::string&) { return 2; });
  t("club").StringGrid1.selectionner(0, 1);
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& g = dynamic_cast<TAgglo&>(f);
    g.Button1.cliquer();  // B
    installer_recherche_entite([](TFicheEntites&, const std::string&) { return 1; });
    g.Button2.cliquer();  // A
    EXPECT_TRUE(g.RadioGroup1.visible());
    g.RadioGroup1.choisir_par_utilisateur(1);
    g.Button3.cliquer();
  }));
  agglomrer1Click(t("club"));
  installer_recherche_entite(nullptr);
  EXPECT_EQ(nb_entites(StrToSym("club")), 1);
  EXPECT_EQ(t("club").entite(1), a);
  EXPECT_EQ(get_prop(x, StrToSym("club1")), a);
  (void)b;
}

TEST_F(Fusion, TheMergeDialogOnScreen) {
  club("CERCLE D'ESCRIME DE LILLE", nord);
  club("CERCLE ESCRIME LILLE", nord);
  TAgglo d;
  t("club").StringGrid1.selectionner(0, 1);
  d.preparer(&t("club"));
  installer_recherche_entite([](TFicheEntites&, const std::string&) { return 2; });
  d.Button2Click();
  installer_recherche_entite(nullptr);
  FenetreQt fenetre(d);
  d.montrer();
  QApplication::processEvents();
  EXPECT_FALSE(essai::capturer(fenetre, "merge_dialog").empty());
}

}  // namespace
}  // namespace valdore
