// Table files and the cache: save and reopen with the same state, tables made when missing,
// unreadable files never replaced, modification marks, and the re-reading of a station that
// follows the main computer's files.
#include "platform/clock.h"
#include "services/table_services.h"
#include "support/value_balance.h"
#include "tables/propagation.h"
#include "tables/table_fixture.h"
#include "tables/table_store.h"

namespace valdore {
namespace {

class FichiersTableaux : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_horloge(&horloge_);
    entites_ = tireurs(4);
    serie("a", 4, 2, "((classement_initial 1 4))");
    put_prop(formule_, StrToSym("tableaux"), StrToSym("etat"));
    put_prop(formule_, StrToSym("en_cours"), StrToSym("etatTour"));
  }
  void TearDown() override {
    TableauxEssai::TearDown();
    installer_horloge(nullptr);
  }
  // A4 with seeds 1-4 placed, match 1 won by seed 1 and carried into A2.
  Alo* a4_joue() {
    initialisation_donnees_tableaux("essai");
    Alo* a4 = get_tableau(StrToSym("a4"));
    Alo* l1 = liste_match(match_no(a4, 1));
    Alo* l2 = liste_match(match_no(a4, 2));
    poser(l1, M_TIREUR1, entites_[0]);
    poser(l1, M_TIREUR2, entites_[3]);
    poser(l2, M_TIREUR1, entites_[2]);
    poser(l2, M_TIREUR2, entites_[1]);
    resultat(a4, 1, 0);
    propage_resultat(a4, 1, false);
    calcul_etat_tableau(a4, true);
    return a4;
  }
  std::string fichier(const char* nom) {
    return dossier_ / (std::string("tableau") + nom + ".txt");
  }

  HorlogeManuelle horloge_;
  std::vector<Alo*> entites_;
};

TEST_F(FichiersTableaux, SavedTablesReopenWithTheSameState) {
  a4_joue();
  ASSERT_TRUE(sauver_tableaux_modifies());
  EXPECT_EQ(get_prop_entier(get_tableau(StrToSym("a4")), StrToSym("numSave")), 0);
  const std::string texte = essai::lire(fichier("A4"));
  ASSERT_FALSE(texte.empty());
  EXPECT_EQ(texte.find("ModifWeb"), std::string::npos);

  vider_cache_tableaux();
  ASSERT_TRUE(relire_tous_tableaux());
  Alo* a4 = tableau_en_cache(StrToSym("a4"));
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(get_prop(a4, StrToSym("etat")), StrToSym("en_cours"));
  Alo* l1 = liste_match(match_no(a4, 1));
  // Keys are entities again, the very objects of the fencer table.
  EXPECT_EQ(nieme(l1, M_TIREUR1), entites_[0]);
  EXPECT_EQ(nieme(l1, M_VAINQUEUR), entites_[0]);
  EXPECT_EQ(nieme_entier(l1, M_RESULTAT1), 15);
  EXPECT_EQ(get_prop_entier(a4, StrToSym("numSave")), 0);
  Alo* a2 = tableau_en_cache(StrToSym("a2"));
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(nieme(liste_match(match_no(a2, 1)), M_TIREUR1), entites_[0]);
  // Nothing modified since the read: nothing written.
  EXPECT_TRUE(sauver_tableaux_modifies());
}

TEST_F(FichiersTableaux, TheCopyFolderGetsItsOwnCopyAndASecondSaveWaits) {
  essai::DossierTemporaire copie;
  crochets_.copie = copie.chemin();
  a4_joue();
  bool pendant = true;
  poules_.pendant_sauvegarde = [&] { pendant = sauver_tableaux_modifies(); };
  vider_lignes_console();
  EXPECT_TRUE(sauver_tableaux_modifies());
  EXPECT_FALSE(pendant);
  EXPECT_EQ(essai::lire(copie / "tableauA4.txt"), essai::lire(fichier("A4")));
  Alo* a4 = get_tableau(StrToSym("a4"));
  EXPECT_EQ(get_prop_entier(a4, StrToSym("numSave")), 0);
  EXPECT_EQ(get_prop_entier(a4, StrToSym("numSaveCopie")), 0);
}

TEST_F(FichiersTableaux, AThirdPlaceTableMarksItsSourceToo) {
  serie("c", 2, 2, "((battus_tableau a4))", "progression_naturelle");
  put_prop(description("a4"), StrToSym("c2"), StrToSym("destination_battus"));
  initialisation_donnees_tableaux("essai");
  ASSERT_TRUE(sauver_tableaux_modifies());
  Alo* a4 = get_tableau(StrToSym("a4"));
  ASSERT_EQ(get_prop_entier(a4, StrToSym("numSave")), 0);
  tableau_modifie(StrToSym("c2"));
  EXPECT_EQ(get_prop_entier(a4, StrToSym("numSave")), 1);
  EXPECT_EQ(get_prop_entier(get_tableau(StrToSym("a2")), StrToSym("numSave")), 0);
}

TEST_F(FichiersTableaux, AMissingTableIsMadeEmptyOnTheMainComputer) {
  fixer_mode_developpement(true);
  vider_lignes_console();
  Alo* t = get_tableau(StrToSym("a4"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(get_prop(t, StrToSym("etat")), StrToSym("vide"));
  EXPECT_EQ(get_prop_entier(t, StrToSym("numSave")), 1);
  bool vu = false;
  for (const std::string& l : lignes_console())
    vu = vu || l.find("tableau absent du cache : a4") != std::string::npos;
  EXPECT_TRUE(vu);
  fixer_mode_developpement(false);
}

TEST_F(FichiersTableaux, AnUnreadableFileIsNeverReplaced) {
  a4_joue();
  ASSERT_TRUE(sauver_tableaux_modifies());
  const std::string bon = essai::lire(fichier("A4"));
  vider_cache_tableaux();
  const std::string abime = "{[nom a4] [les_matches ({[match (1 4";
  essai::poser(fichier("A4"), abime);
  vider_lignes_console();

  // The read fails: no empty table stands in, the failure is logged.
  EXPECT_EQ(get_tableau(StrToSym("a4")), nullptr);
  EXPECT_EQ(tableau_en_cache(StrToSym("a4")), nullptr);
  EXPECT_TRUE(tableau_illisible(StrToSym("a4")));
  bool e03 = false;
  for (const std::string& l : lignes_console()) e03 = e03 || l.find("E03") != std::string::npos;
  EXPECT_TRUE(e03);
  EXPECT_TRUE(sauver_tableaux_modifies());
  EXPECT_EQ(essai::lire(fichier("A4")), abime);

  // A table of that name made meanwhile is not written over the file.
  mettre_tableau_en_cache(creer_tableau(description("a4"), 256));
  EXPECT_FALSE(sauver_tableaux_modifies());
  EXPECT_EQ(essai::lire(fichier("A4")), abime);
  oter_tableau_du_cache(StrToSym("a4"));

  // Once the file reads again, the next access takes it.
  essai::poser(fichier("A4"), bon);
  Alo* a4 = get_tableau(StrToSym("a4"));
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(nieme(liste_match(match_no(a4, 1)), M_VAINQUEUR), entites_[0]);
  EXPECT_FALSE(tableau_illisible(StrToSym("a4")));
}

TEST_F(FichiersTableaux, OnlyAResultChangedInAStartedTableReopensAFinishedCompetition) {
  Alo* a4 = a4_joue();
  put_prop(formule_, StrToSym("termine"), StrToSym("etat"));
  put_prop(formule_, StrToSym("constitution"), StrToSym("etatTour"));
  // A result stored or propagated reopens it; a lock, a referee list, a document mark or a
  // who-starts draw only has the table saved, the competition stays finished.
  const std::pair<const char*, bool> cas[] = {
      {"memoriser_match", true},       {"propagation", true},
      {"XML_to_tableau_", true},       {"bloque", false},
      {"raz_arbitres", false},         {"impression_immediate", false},
      {"qui_commence_tableau", false}, {"", false}};
  for (const auto& [appelant, rouvre] : cas) {
    put_prop(formule_, StrToSym("termine"), StrToSym("etat"));
    put_prop(formule_, StrToSym("constitution"), StrToSym("etatTour"));
    put_prop(a4, IntToEnt(0), StrToSym("numSave"));
    put_prop(a4, nullptr, StrToSym("ModifWeb"));
    tableau_modifie(StrToSym("a4"), appelant);
    EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym(rouvre ? "tableaux" : "termine"))
        << appelant;
    EXPECT_EQ(get_prop(formule_, StrToSym("etatTour")),
              StrToSym(rouvre ? "en_cours" : "constitution"))
        << appelant;
    EXPECT_EQ(get_prop_entier(a4, StrToSym("numSave")), 1) << appelant;
    EXPECT_EQ(get_prop(a4, StrToSym("ModifWeb")), sym_vrai()) << appelant;
  }
  // A name that is not cached is refused with a console line.
  vider_lignes_console();
  tableau_modifie(StrToSym("z8"));
  ASSERT_FALSE(lignes_console().empty());
  EXPECT_NE(lignes_console().back().find("tableau not in the cache"), std::string::npos);
}

TEST_F(FichiersTableaux, AStationOnTheMainFilesReadsAgainWhenItsCopyIsOld) {
  Alo* a4 = a4_joue();
  // A2 is finished too.
  resultat(get_tableau(StrToSym("a2")), 1, 0);
  calcul_etat_tableau(get_tableau(StrToSym("a2")), true);
  (void)a4;
  ASSERT_TRUE(sauver_tableaux_modifies());
  vider_cache_tableaux();
  fixer_mode_auxiliaire(true);
  Alo* en_cours = get_tableau(StrToSym("a4"));
  Alo* fini = get_tableau(StrToSym("a2"));
  ASSERT_NE(en_cours, nullptr);
  ASSERT_NE(fini, nullptr);
  EXPECT_EQ(get_prop(en_cours, StrToSym("etat")), StrToSym("en_cours"));
  EXPECT_EQ(get_prop(fini, StrToSym("etat")), StrToSym("termine"));
  horloge_.avancer(5000);
  EXPECT_EQ(get_tableau(StrToSym("a4")), en_cours);
  // This station entered the result of match 2, not yet acknowledged: it survives the read.
  Alo* m2 = match_no(en_cours, 2);
  resultat(en_cours, 2, 1);
  crochets_.en_attente = [](Alo* nom, int n) { return nom == StrToSym("a4") && n == 2; };
  horloge_.avancer(7000);
  Alo* relu = get_tableau(StrToSym("a4"));
  EXPECT_NE(relu, en_cours);
  EXPECT_EQ(match_no(relu, 2), m2);
  EXPECT_EQ(nieme(liste_match(match_no(get_tableau(StrToSym("a2")), 1)), 1), entites_[1]);
  EXPECT_EQ(get_tableau(StrToSym("a2")), fini);
  horloge_.avancer(49000);
  EXPECT_NE(get_tableau(StrToSym("a2")), fini);
  // Nothing is written on such a station.
  EXPECT_TRUE(sauver_tableaux_modifies());
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// Tables made, fenced, saved, read again and let go leave no value alive.
TEST_F(FichiersTableaux, TheCacheLetsGoOfEverythingItHeld) {
  // The competition's own marks and the round of the formula exist before.
  marquer_modifiee();
  put_prop(formule_, IntToEnt(0), StrToSym("nutour"));
  BilanValeurs bilan;
  a4_joue();
  ASSERT_TRUE(sauver_tableaux_modifies());
  vider_cache_tableaux();
  ASSERT_TRUE(relire_tous_tableaux());
  propager_tous_tableaux(false, false);
  vider_cache_tableaux();
  put_prop(competition_, nullptr, StrToSym("tableauxActifs"));
  put_prop(competition_, nullptr, StrToSym("LesTableaux"));
  for (Alo* d : descriptions_) put_prop(d, nullptr, StrToSym("inactif"));
  EXPECT_EQ(bilan.ecarts(), "");
}

TEST_F(FichiersTableaux, TheServicesTellWhoHasMatchesInTheActiveTables) {
  a4_joue();
  ServicesTableaux& st = services_tableaux();
  EXPECT_TRUE(st.tableaux_avec_matchs(entites_[3], ""));
  EXPECT_TRUE(st.tableaux_avec_matchs(entites_[0], "A4"));  // still in A2
  EXPECT_FALSE(st.tableaux_avec_matchs(entites_[3], "A4"));
  EXPECT_FALSE(st.tableaux_avec_matchs(nullptr, ""));
  Alo* lignes = liste2(liste3(StrToSym("q"), IntToEnt(1), entites_[1]),
                       liste3(StrToSym("e"), IntToEnt(2), entites_[2]));
  EXPECT_EQ(nieme(st.chercher_dans_classement(entites_[2], lignes), 0), StrToSym("e"));
  EXPECT_EQ(st.chercher_dans_classement(entites_[0], lignes), nullptr);
  liberer(lignes);
}

}  // namespace
}  // namespace valdore
