// The manual modification of the pools: typed orders of bouts checked, read and kept in
// files, split orders checked for simultaneity, a pool stored by hand (kept as it is when
// nothing changed), a fencer in no pool added, and what closing leaves.
#include "base/console.h"
#include "base/texts.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "pools/pool_modification.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "round_fixture.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <fstream>

namespace valdore::essai {
namespace {

std::string console_jointe() {
  std::string r;
  for (const std::string& l : lignes_console()) r += l + "|";
  return r;
}

class ModificationPoules : public TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    vider_lignes_console();
  }
  bool verifier(int n, const std::string& t) {
    vider_lignes_console();
    return verifier_ordre_matches(n, t);
  }
  GardeServices garde_;
};

TEST_F(ModificationPoules, TypedOrdersAreCheckedAndRead) {
  const struct {
    int n;
    const char* texte;
    bool ok;
    const char* ligne;  // a console line expected (key and what follows)
  } cas[] = {
      {4, "1-2 3-4 1-3 2-4 1-4 2-3", true, nullptr},
      {4, "(1-2 3-4 1-3 2-4 1-4 2-3)", true, nullptr},
      {4, "1-2 3-4 1-3 2-4 1-4", false, "il_manque:2-3"},
      {4, "1-2 3-4 1-3 2-4 1-4 2-3 2-1", false, "matchs_en_double:2-1"},
      {4, "1-1 3-4 1-3 2-4 1-4 2-3", false, "incorrect:1-1"},
      {4, "1-5 3-4 1-3 2-4 1-4 2-3", false, "incorrect:1-5"},
      {4, "1-2 3-4 1-3 2-4 1-4 2+3", false, "incorrect:2+3"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(verifier(c.n, c.texte), c.ok) << c.texte;
    if (c.ligne) {
      const std::string l = c.ligne;
      const std::string attendu =
          texte(l.substr(0, l.find(':'))) + ": " + l.substr(l.find(':') + 1);
      EXPECT_NE(console_jointe().find(attendu), std::string::npos)
          << c.texte << " / " << console_jointe();
    }
  }
  Alo* a = lire_ordre_matches("(1-2 3-4 1-3)");
  Alo* b = lire_ordre_matches("1-2 3-4 1-3");
  EXPECT_EQ(AloToTexte(a), "(1 2 3 4 1 3)");
  EXPECT_TRUE(egal_alo(a, b));
  EXPECT_EQ(texte_ordre_matches(a), "1-2 3-4 1-3");
  Alo* impair = StrToAlo("(1 2 3)");
  EXPECT_EQ(texte_ordre_matches(impair), "1-2 3");
  liberer(a);
  liberer(b);
}

// Two typed orders of a split pool: together all 15 bouts of 6 once, and no fencer on both
// pistes in the same row (which the single check let through).
TEST_F(ModificationPoules, SplitOrdersAreCheckedForSimultaneity) {
  const std::string a = "1-6 3-4 3-1 3-6 5-1 5-3 5-6 2-3", b = "2-5 2-6 4-5 4-2 4-6 1-2 1-4";
  EXPECT_TRUE(verifier_ordres_dedoubles(6, a, b)) << console_jointe();
  // The same bouts, but piste B starts with 2-6 while piste A fences 1-6.
  const std::string b2 = "2-6 2-5 4-5 4-2 4-6 1-2 1-4";
  EXPECT_TRUE(verifier(6, a + " " + b2));
  EXPECT_FALSE(verifier_ordres_dedoubles(6, a, b2));
  EXPECT_FALSE(verifier_ordres_dedoubles(6, a, "2-5 2-6 4-5 4-2 4-6 1-2"));
}

TEST_F(ModificationPoules, OrderFilesKeepOneOrTwoOrders) {
  DossierTemporaire d;
  const std::string un = d.chemin() + "/un.txt", deux = d.chemin() + "/deux.txt";
  ASSERT_TRUE(ecrire_fichier_ordre(deux, "1-2 3-4", "1-3 2-4", true));
  std::string a, b;
  ASSERT_TRUE(lire_fichier_ordre(deux, a, b));
  EXPECT_EQ(a, "1-2 3-4");
  EXPECT_EQ(b, "1-3 2-4");
  {
    std::ofstream f(un);
    f << "1-2 3-4\r\n1-3 2-4\r\n";
  }
  ASSERT_TRUE(lire_fichier_ordre(un, a, b));
  EXPECT_EQ(a, "1-2 3-4 1-3 2-4");
  EXPECT_EQ(b, "");
  EXPECT_FALSE(lire_fichier_ordre(d.chemin() + "/absent.txt", a, b));
}

class PoulesStockees : public ModificationPoules {
 protected:
  void SetUp() override {
    ModificationPoules::SetUp();
    t_ = tireurs(9);
    ligne_tour(2, 2, 0, 8);
    p1_ = poule_de(1, 1, {t_[0], t_[3], t_[4], t_[7]});
    p2_ = poule_de(1, 2, {t_[1], t_[2], t_[5], t_[6]});
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
  }
  static std::vector<Alo*> feuille(Alo* p) {
    std::vector<Alo*> r;
    for (Alo* c = get_prop(p, StrToSym("les_tir_feuille")); consp(c); c = cdr(c))
      r.push_back(car(c));
    return r;
  }
  std::vector<Alo*> t_;
  Alo* p1_ = nullptr;
  Alo* p2_ = nullptr;
};

// A pool stored with nothing changed keeps its object and its results (it was rebuilt
// without them).
TEST_F(PoulesStockees, AnUnchangedPoolKeepsItsResults) {
  bout(p1_, 0, 1, 3);
  EXPECT_TRUE(poule_avec_resultats(p1_));
  EXPECT_FALSE(poule_avec_resultats(p2_));
  EXPECT_EQ(stocker_poule_modifiee(1, feuille(p1_), '?', nullptr, true), nullptr);
  EXPECT_EQ(poule_en_cache(1, 1), p1_);
  EXPECT_EQ(nieme(cellule_poule(p1_, 0, 1), 0) != nullptr, true);
  // A fencer moved: a new pool, without results, the old one's piste kept.
  put_prop(p1_, StrToChaine("7"), StrToSym("piste_no"));
  std::vector<Alo*> f = feuille(p1_);
  f.push_back(t_[8]);
  Alo* neuve = stocker_poule_modifiee(1, f, '?', nullptr, false);
  ASSERT_NE(neuve, nullptr);
  EXPECT_EQ(poule_en_cache(1, 1), neuve);
  EXPECT_EQ(feuille(neuve), f);
  EXPECT_FALSE(poule_avec_resultats(neuve));
  EXPECT_EQ(AloToTexte(get_prop(neuve, StrToSym("piste_no"))), "7");
  // A typed order changes the pool too.
  Alo* ordre = lire_ordre_matches("1-2 3-4 5-1 2-3 4-5 1-3 2-4 3-5 1-4 2-5");
  Alo* avec = stocker_poule_modifiee(1, f, 'N', ordre, false);
  ASSERT_NE(avec, nullptr);
  EXPECT_TRUE(egal_alo(get_prop(avec, StrToSym("ordre_des_matches")), ordre));
  EXPECT_EQ(stocker_poule_modifiee(1, f, 'N', ordre, false), nullptr);
  liberer(ordre);
}

TEST_F(PoulesStockees, AFencerInNoPoolJoinsTheEntryRanking) {
  Alo* l = nullptr;
  for (int k = 7; k >= 0; --k)
    l = cons(liste3(StrToSym("q"), IntToEnt(k + 1), t_[static_cast<size_t>(k)]), l);
  std::vector<Alo*> hors = candidats_hors_poules();
  ASSERT_EQ(hors.size(), 1u);
  EXPECT_EQ(hors[0], t_[8]);
  vider_lignes_console();
  EXPECT_FALSE(ajouter_tireur_hors_poule(t_[8]));
  EXPECT_NE(console_jointe().find("Error ModifPoule ajout"), std::string::npos);
  enregistrer_classement("claspou_init_1.txt", 1, l);
  ASSERT_TRUE(ajouter_tireur_hors_poule(t_[8]));
  EXPECT_EQ(longueur(get_fic_clas("claspou_init_1.txt")), 9);
  EXPECT_EQ(nieme_entier(nieme(get_fic_clas("claspou_init_1.txt"), 8), 1), 9);
  // Already there: no second row.
  ASSERT_TRUE(ajouter_tireur_hors_poule(t_[8]));
  EXPECT_EQ(longueur(get_fic_clas("claspou_init_1.txt")), 9);
  EXPECT_EQ(get_prop(t_[8], StrToSym("presence")), StrToSym("present"));
}

TEST_F(PoulesStockees, ClosingGivesTheReserveItsStatusesAndTheModifiedPoolsToEnter) {
  put_prop(competition_courante(), StrToAlo("(2)"), StrToSym("poules_a_saisir"));
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  fermer_modification_poules({t_[8]}, {1, 2});
  EXPECT_EQ(AloToTexte(get_prop(competition_courante(), StrToSym("poules_a_saisir"))), "(1 2)");
  EXPECT_EQ(AloToTexte(get_prop(competition_courante(), StrToSym("poules_a_imprimer"))), "(1 2)");
  EXPECT_EQ(get_prop(t_[8], StrToSym("status")), StrToSym("forfait"));
  EXPECT_EQ(phase(), "poules en_cours 1");
}

}  // namespace
}  // namespace valdore::essai
