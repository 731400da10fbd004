// The ranking store: the ranking file and its round trip, loading by phase, re-reading on
// secondary stations, saving with its counters and reports, the backup, and the copy of a
// ranking onto the entities.
#include "base/console.h"
#include "pool_fixture.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "services/web_services.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

// Keeps posted error texts in a list instead of sending them, so a test can count the posts and
// compare their wording.
class WebEnregistre : public ServicesWeb {
 public:
  void poster_erreur(const std::string& texte) override { postes.push_back(texte); }
  std::vector<std::string> postes;
};

class MagasinClassements : public PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    // The order of the keys matters: tireurs_[0] has key 1042, tireurs_[1] key 77 and tireurs_[2]
    // key 5, and the expected file lines below depend on it.
    for (int k : {1042, 77, 5}) tireurs_.push_back(tireur(k, "T" + std::to_string(k)));
  }
  void TearDown() override { PoulesEssai::TearDown(); }

  // Rows of the three fencers: (status rank key bouts victories td tr rank-in-pool due pool).
  Alo* trois_lignes() {
    // cons adds at the head, so the rows are built from last to first: the list returned reads x,
    // q, e.
    Alo* l = nullptr;
    l = cons(nouvelle_ligne_classement(StrToSym("e"), IntToEnt(12), tireurs_[1], 5, 1, 9, 23,
                                       IntToEnt(4), 5, 3),
             l);
    l = cons(nouvelle_ligne_classement(StrToSym("q"), IntToEnt(3), tireurs_[0], 5, 4, 21, 12,
                                       IntToEnt(1), 5, 2),
             l);
    // An x row stops after status, rank and entity, hence the short file line "x;1;5;" beside the
    // ten fields of the other rows.
    Alo* entree = cons(StrToSym("x"), cons(IntToEnt(1), cons(tireurs_[2], nullptr)));
    return cons(entree, l);
  }

  static bool console_contient(const std::string& texte) {
    for (const std::string& l : lignes_console())
      if (l.find(texte) != std::string::npos) return true;
    return false;
  }

  std::vector<Alo*> tireurs_;
  // Held by the fixture rather than by a test body, so the pointer given to installer_services_web
  // stays valid until TearDown has run.
  WebEnregistre web_;
};

TEST_F(MagasinClassements, FileRoundTripsByteForByte) {
  enregistrer_classement("claspou_fin_2.txt", 2, trois_lignes());
  Alo* e = entree_classement("claspou_fin_2.txt");
  ASSERT_NE(e, nullptr);
  // The entry is named without the .txt extension, and lookups below succeed with or without it.
  EXPECT_EQ(get_prop(e, sym_nom()), StrToSym("claspou_fin_2"));
  // Storing sets numSave to 1, meaning a save is due; a successful save brings it back to 0.
  EXPECT_EQ(get_prop_entier(e, StrToSym("numSave")), 1);
  ASSERT_TRUE(sauver_classements());
  EXPECT_EQ(get_prop_entier(e, StrToSym("numSave")), 0);
  const std::string octets = lire(chemin("claspou_fin_2.txt"));
  EXPECT_EQ(octets,
            ";|date_oed=1|lignes=3|\r\n"
            "x;1;5;\r\n"
            "q;3;1042;5;4;21;12;1;5;2;\r\n"
            "e;12;77;5;1;9;23;4;5;3;\r\n");
  // Read back through the opening, written again: the same bytes.
  vider_classements();
  etat("tableaux", "en_cours", 2);
  tour(1);
  tour(1);
  // Fills the emptied cache from the files that suit the current phase, which is why the phase and
  // two rounds are set up first.
  noms_fichiers_classement();
  Alo* relu = entree_classement("claspou_fin_2");
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(get_prop_entier(relu, StrToSym("numSave")), 0);
  Alo* lignes = get_prop(relu, StrToSym("classement"));
  EXPECT_EQ(nieme(cadr(lignes), COL_ENTITE), tireurs_[0]);
  EXPECT_EQ(nieme(caddr(lignes), COL_STATUT), StrToSym("e"));
  EXPECT_EQ(EntToInt(nieme(caddr(lignes), COL_TR)), 23);
  EXPECT_EQ(longueur(car(lignes)), 3);
  // With the file deleted, the comparison below can succeed only if the second save really writes
  // it again.
  std::remove(chemin("claspou_fin_2.txt").c_str());
  // Loading left the counter at 0, so the entry is marked by hand as due for saving.
  put_prop(relu, IntToEnt(1), StrToSym("numSave"));
  ASSERT_TRUE(sauver_classements());
  EXPECT_EQ(lire(chemin("claspou_fin_2.txt")), octets);
  EXPECT_EQ(get_prop(tireurs_[1], StrToSym("dans_compe")), sym_vrai());
}

TEST_F(MagasinClassements, StoringUnderANameReplacesTheEntry) {
  enregistrer_classement("claspou_prov.txt", 100, trois_lignes());
  enregistrer_classement("claspou_init_1.txt", 1, trois_lignes());
  // The upper-case name reaches the same entry, and its three rows give way to an empty ranking.
  enregistrer_classement("CLASPOU_PROV.txt", 100, nullptr);
  EXPECT_EQ(longueur(classements_en_memoire()), 2);
  EXPECT_EQ(get_prop(car(classements_en_memoire()), sym_nom()), StrToSym("claspou_prov"));
  // The text gives each entry as name:number of rows followed by a space, so the replaced ranking
  // shows 0.
  EXPECT_EQ(texte_cache_classements(), "claspou_prov:0 claspou_init_1:3 ");
  oter_classement_cache("claspou_init_1");
  EXPECT_EQ(entree_classement("claspou_init_1.txt"), nullptr);
  // An empty ranking still counts as valid; compare the backup test, where a symbol in place of a
  // list does not.
  EXPECT_TRUE(classement_valide("claspou_prov"));
}

// An entity ranked twice is reported once for each row that has another one further down.
TEST_F(MagasinClassements, EntityRankedTwiceIsReported) {
  vider_lignes_console();
  enregistrer_classement("claspou_fin_1.txt", 1, trois_lignes());
  EXPECT_FALSE(console_contient("ranked twice"));
  Alo* l = trois_lignes();
  // With the row from trois_lignes, key 77 now stands three times. The first two rows each have
  // another further down and the last has none, so two reports are expected, not three.
  for (int i = 0; i < 2; ++i)
    l = cons(nouvelle_ligne_classement(StrToSym("e"), IntToEnt(9), tireurs_[1], 5, 1, 9, 23,
                                       IntToEnt(4), 5, 3),
             l);
  enregistrer_classement("claspou_fin_2.txt", 2, l);
  int n = 0;
  for (const std::string& c : lignes_console())
    if (c.find("claspou_fin_2, entity ranked twice : " + AloToTexte(tireurs_[1])) !=
        std::string::npos)
      ++n;
  EXPECT_EQ(n, 2);
}

TEST_F(MagasinClassements, UnknownKeysMakePlaceholdersOrNoRanking) {
  // The file mixes a blank line, spaces around a row, a key that no fencer has (999) and an empty
  // last field.
  poser(chemin("r.txt"), ";|date_oed=7|\r\n\r\n  e;12;77;5;1;9;23;4;5;3; \r\nq;1;999;;\r\n");
  std::string tampon;
  bool lisible = true;
  // With false, one unknown key is enough to refuse the whole file: no list comes back and lisible
  // turns false.
  EXPECT_EQ(lire_fichier_classement(chemin("r.txt"), false, tampon, lisible), nullptr);
  EXPECT_FALSE(lisible);
  // With true, the unknown key gets a placeholder entity named "@XXX" plus the key, and tampon
  // receives the date_oed value of the header.
  Alo* lignes = lire_fichier_classement(chemin("r.txt"), true, tampon, lisible);
  ASSERT_TRUE(lisible);
  EXPECT_EQ(tampon, "7");
  EXPECT_EQ(longueur(lignes), 2);
  EXPECT_EQ(nieme(car(lignes), COL_ENTITE), tireurs_[1]);
  EXPECT_EQ(get_prop_texte(nieme(cadr(lignes), COL_ENTITE), sym_nom()), "@XXX999");
  // The four cells are q, 1, the placeholder and a null: a semicolon ends a field, so the last one
  // does not open a fifth.
  EXPECT_EQ(longueur(cadr(lignes)), 4);  // q;1;999;; ends with one empty field
  EXPECT_EQ(nieme(cadr(lignes), 3), nullptr);
  liberer(lignes);
}

TEST_F(MagasinClassements, OpeningLoadsTheRankingsOfThePhase) {
  // All seven files exist with one row each, so whatever is absent from the cache afterwards was
  // left out because of the phase.
  for (const char* n : {"claspou_init_1", "claspou_fin_1", "claspou_init_2", "claspou_fin_2",
                        "claspou_prov", "clas_fin_poules", "clas_gene"})
    poser(chemin(std::string(n) + ".txt"), ";|date_oed=0|\r\nq;1;5;\r\n");
  tour(2);
  tour(2);
  etat("poules", "en_cours", 2);
  noms_fichiers_classement();
  // Round 2 is still being fenced, so claspou_fin_2 and clas_fin_poules are not loaded although
  // their files are there.
  EXPECT_EQ(texte_cache_classements(),
            "clas_gene:1 claspou_prov:1 claspou_init_2:1 claspou_fin_1:1 claspou_init_1:1 ");
  vider_classements();
  etat("poules", "constitution", 1);
  noms_fichiers_classement();
  // While round 1 is being constituted, none of the seven files is loaded.
  EXPECT_EQ(texte_cache_classements(), "");
  etat("termine", "en_cours", 2);
  noms_fichiers_classement();
  // Once the competition is finished, both end rankings of the rounds and clas_fin_poules come in,
  // and claspou_prov is left out.
  EXPECT_EQ(texte_cache_classements(),
            "clas_gene:1 clas_fin_poules:1 claspou_fin_2:1 claspou_init_2:1 claspou_fin_1:1 "
            "claspou_init_1:1 ");
  // A stamp of 0 in the file gives a new one.
  EXPECT_NE(get_prop_texte(entree_classement("clas_gene"), StrToSym("date_OED")), "0");
}

TEST_F(MagasinClassements, DisplayStationReadsAgainWhenOld) {
  poser(chemin("claspou_prov.txt"), ";|date_oed=3|\r\nq;1;5;\r\n");
  fixer_modes_application(true, false, false);
  Alo* l1 = get_fic_clas("claspou_prov.txt");
  ASSERT_EQ(longueur(l1), 1);
  poser(chemin("claspou_prov.txt"), ";|date_oed=4|\r\nq;1;5;\r\nq;2;77;\r\n");
  horloge_.avancer(5000);
  EXPECT_EQ(longueur(get_fic_clas("claspou_prov.txt")), 1);  // read once within 10 s
  // 5000 + 6000 ms make 11 s since the first read, past the 10 s limit, so the two-row file is now
  // seen.
  horloge_.avancer(6000);
  EXPECT_EQ(longueur(get_fic_clas("claspou_prov.txt")), 2);
  std::remove(chemin("claspou_prov.txt").c_str());
  horloge_.avancer(11000);
  // With the file gone the reader returns null, yet the entry itself stays in the cache.
  EXPECT_EQ(get_fic_clas("claspou_prov.txt"), nullptr);
  EXPECT_NE(entree_classement("claspou_prov.txt"), nullptr);
  // The modes outlive a call, so they are put back for whatever runs next.
  fixer_modes_application(false, false, false);
}

TEST_F(MagasinClassements, FailedSavesAreCountedAndReported) {
  installer_services_web(&web_);
  enregistrer_classement("clas_gene.txt", 100, trois_lignes());
  Alo* e = entree_classement("clas_gene");
  // This folder does not exist, so every write into it fails.
  dossiers_poules().competition = [this] { return chemin("absent/dossier"); };
  // 45 goes just past 44, twice 22: a report repeated every 22 failures would show up as a second
  // post.
  for (int i = 1; i <= 45; ++i) EXPECT_FALSE(sauver_classements());
  // Storing set the counter to 1 and each failure adds 1: 1 + 45 = 46. The copy counter below does
  // not move with it.
  EXPECT_EQ(get_prop_entier(e, StrToSym("numSave")), 46);
  EXPECT_EQ(get_prop_entier(e, StrToSym("numSaveCopie")), 1);
  ASSERT_EQ(web_.postes.size(), 1u);  // on the 22nd failure only
  EXPECT_EQ(web_.postes[0], "ERROR E2 saving failed : clas_gene.txt");
  dossiers_poules().competition = [this] { return dossier_.chemin(); };
  // A single success clears the whole count, from 46 to 0.
  EXPECT_TRUE(sauver_classements());
  EXPECT_EQ(get_prop_entier(e, StrToSym("numSave")), 0);
}

TEST_F(MagasinClassements, CopyFolderHasItsOwnCounter) {
  DossierTemporaire copie;
  dossiers_poules().copie = [&copie] { return copie.chemin(); };
  // The copy needs both a folder and this switch; one call then writes both files with the same
  // bytes.
  dossiers_poules().copie_active = [] { return true; };
  enregistrer_classement("clas_gene.txt", 100, trois_lignes());
  EXPECT_TRUE(sauver_classements());
  EXPECT_EQ(lire(copie / "clas_gene.txt"), lire(chemin("clas_gene.txt")));
  EXPECT_EQ(get_prop_entier(entree_classement("clas_gene"), StrToSym("numSaveCopie")), 0);
}

// One bad ranking used to end the backup; the others are written now, and the failure is
// reported at the end.
TEST_F(MagasinClassements, BackupSkipsAnInvalidRankingAndGoesOn) {
  DossierTemporaire sauvegarde;
  etat("tableaux", "en_cours", 1);
  enregistrer_classement("claspou_fin_1.txt", 1, trois_lignes());
  // A symbol where a list is expected makes this ranking invalid. It is stored between valid ones
  // to show that the backup carries on past it.
  enregistrer_classement("clas_fin_poules.txt", 100, StrToSym("pas_une_liste"));
  enregistrer_classement("claspou_prov.txt", 100, trois_lignes());
  enregistrer_classement("claspou_init_1.txt", 1, trois_lignes());
  vider_lignes_console();
  EXPECT_FALSE(sauvegarde_classements(sauvegarde.chemin()));
  EXPECT_FALSE(lire(sauvegarde / "claspou_init_1.txt").empty());
  EXPECT_FALSE(lire(sauvegarde / "claspou_fin_1.txt").empty());
  // claspou_prov holds valid rows, but the backup leaves it out in the tableaux phase, and this
  // does not count as a failure.
  EXPECT_TRUE(lire(sauvegarde / "claspou_prov.txt").empty());
  EXPECT_TRUE(console_contient("ERROR, backup, missing ranking :clas_fin_poules"));
  EXPECT_TRUE(console_contient("ERROR, backup of the rankings incomplete : clas_fin_poules"));
  oter_classement_cache("clas_fin_poules");
  // An entry absent from the cache does not make the backup fail, whereas one present but invalid
  // does.
  EXPECT_TRUE(sauvegarde_classements(sauvegarde.chemin()));
}

TEST_F(MagasinClassements, RankingCopiedOntoTheEntities) {
  Alo* l = nouvelle_ligne_classement(StrToSym("q"), IntToEnt(2), tireurs_[0], 3, 2, 14, 10, nullptr,
                                     5, 1);
  copier_ligne_classement(l);
  Alo* t = tireurs_[0];
  EXPECT_EQ(get_prop(t, StrToSym("groupe")), StrToSym("qualifie"));
  // The ratio is taken over the 5 bouts due, not the 3 fenced: 2 / 5 = 0.400. The index is 14 - 10
  // = 4.
  EXPECT_EQ(get_prop_texte(t, StrToSym("vic_match")), "0.400");
  EXPECT_EQ(get_prop_texte(t, StrToSym("matches")), "3/5");
  EXPECT_EQ(get_prop_entier(t, StrToSym("indice")), 4);
  EXPECT_EQ(get_prop_entier(t, StrToSym("td")), 14);
  copier_rang_medaille(l);
  EXPECT_EQ(get_prop_entier(t, StrToSym("rang")), 2);
  EXPECT_FALSE(get_prop_texte(t, StrToSym("medaille")).empty());
  raz_rangs_entites();
  EXPECT_EQ(get_prop(t, StrToSym("rang")), nullptr);
  EXPECT_EQ(get_prop(t, StrToSym("medaille")), nullptr);
  // This row was only copied from and never stored, so the test frees it; rows given to
  // enregistrer_classement are not freed here.
  liberer(l);
  Alo* abandon =
      nouvelle_ligne_classement(StrToSym("a"), nullptr, tireurs_[1], 2, 0, 0, 10, nullptr, 5, 1);
  copier_ligne_classement(abandon);
  // For status a, the word takes the place of the ratio.
  EXPECT_EQ(get_prop(tireurs_[1], StrToSym("vic_match")), StrToSym("abandon"));
  liberer(abandon);
  EXPECT_EQ(statut_de_lettre(StrToSym("x")), StrToSym("exempte"));
  EXPECT_EQ(statut_de_lettre(StrToSym("w")), nullptr);

  // Copied again once more bouts are fenced: the values replaced, and the properties the
  // row sets again last, in the order they are set (the order a stored entity keeps).
  Alo* e = tireurs_[2];
  // This unrelated property is set before each copy, to show that the second copy moves its own
  // properties behind it.
  put_prop(e, StrToChaine("x"), StrToSym("apres"));
  Alo* avant = nouvelle_ligne_classement(StrToSym("q"), IntToEnt(3), e, 2, 1, 8, 9, nullptr, 5, 1);
  Alo* fini =
      nouvelle_ligne_classement(StrToSym("q"), IntToEnt(1), e, 5, 4, 24, 11, IntToEnt(1), 5, 1);
  copier_ligne_classement(avant);
  put_prop(e, StrToChaine("y"), StrToSym("apres"));
  copier_ligne_classement(fini);
  std::vector<std::string> cles;
  // Walks the entity's property chain from its first link, so cles holds the keys in stored order.
  for (Propriete* p = static_cast<Objet*>(e)->premiere; p; p = p->suivant)
    cles.push_back(p->cle->nom);
  // Protects the cles.end() - 5 below, which would be undefined with fewer than five keys.
  ASSERT_GE(cles.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(cles.end() - 5, cles.end()),
            (std::vector<std::string>{"vic_match", "indice", "td", "rangpoule", "matches"}));
  EXPECT_EQ(get_prop_texte(e, StrToSym("vic_match")), "0.800");
  // With all 5 bouts due fenced, "**" replaces the fought/due form such as "3/5". The ratio is now
  // 4 / 5 and the index 24 - 11 = 13.
  EXPECT_EQ(get_prop_texte(e, StrToSym("matches")), "**");
  EXPECT_EQ(get_prop_entier(e, StrToSym("indice")), 13);
  EXPECT_EQ(get_prop_entier(e, StrToSym("rang")), 1);
  liberer(avant);
  liberer(fini);
}

}  // namespace
}  // namespace valdore::essai
