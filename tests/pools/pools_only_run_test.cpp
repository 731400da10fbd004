// A competition of pools only, run headless through the program's operations: 100 fencers
// of ten clubs enter the first round, are composed into pools kept apart by club, fence
// every bout, the round is closed with its cut, the 70 qualified are composed into the
// second round, which is fenced and closed: the ranking after the pools is stored and the
// competition is finished. Its pool and ranking files, read again, give the same ranking.
#include "platform/random_source.h"
#include "pool_fixture.h"
#include "pools/barrage.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "pools/round_closing.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <map>

namespace valdore::essai {
namespace {

using R = ReponseScriptee;

class CompetitionPoules : public PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_interaction(&port_scripte());
    installer_barrages();
    SourceHasard::commune().semer(3);
  }
  void TearDown() override { PoulesEssai::TearDown(); }

  // n present fencers of series 1..n, of one nation, fencer k in club k mod 10.
  void inscrire(int n) {
    Alo* fra = nation(1, "FRA");
    std::vector<Alo*> clubs;
    const char* noms[] = {"Marseille", "Bordeaux", "Nantes", "Lille",  "Toulouse",
                          "Grenoble",  "Dijon",    "Paris",  "Angers", "Caen"};
    for (int c = 0; c < 10; ++c)
      clubs.push_back(entite("club", c + 1, std::string("[nom \"") + noms[c] + "\"]"));
    for (int k = 1; k <= n; ++k) {
      char nom[8];
      std::snprintf(nom, sizeof nom, "T%03d", k);
      Alo* e = tireur(k, nom, fra);
      put_prop(e, IntToEnt(k), StrToSym("serie"));
      put_prop(e, StrToSym("present"), StrToSym("presence"));
      put_prop(e, clubs[static_cast<size_t>(k % 10)], StrToSym("club1"));
      force_[e] = k;
    }
  }

  // Every bout of every pool of the round, as the entry grid enters them: the better series
  // wins 5 to a score of its pair, but for an upset now and then; each pool is computed
  // after its last bout.
  void tirer_tour(int tour) {
    for (int k = 1; k <= nb_poules_tour_formule(tour); ++k) {
      Alo* p = get_poule(tour, k, "essai");
      ASSERT_NE(p, nullptr);
      Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
      const int n = longueur(feuille);
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
          const int fi = force_[nieme(feuille, i)], fj = force_[nieme(feuille, j)];
          const bool surprise = (fi * 31 + fj * 17) % 7 == 0;
          const bool i_gagne = (fi < fj) != surprise;
          const int touches = (fi + fj) % 5;
          Alo* ri = nieme(grille_poule(p), i);
          Alo* rj = nieme(grille_poule(p), j);
          set_nieme(ri, j, liste2(StrToSym(i_gagne ? "v" : "d"), IntToEnt(i_gagne ? 5 : touches)));
          set_nieme(rj, i, liste2(StrToSym(i_gagne ? "d" : "v"), IntToEnt(i_gagne ? touches : 5)));
        }
      EXPECT_TRUE(maj_complete_poule(p, tour_de_poules_formule(tour), k)) << "pool " << k;
    }
  }

  // The composition of the round with its answers: pools, confirmation, qualified.
  void composer(int tour, int poules, int qualifies) {
    port_scripte().ajouter_reponse(R::champs({std::to_string(poules)}));
    port_scripte().ajouter_reponse(R::oui());
    port_scripte().ajouter_reponse(R::champs({std::to_string(qualifies)}));
    ASSERT_TRUE(fiche_poules::constitution2Click()) << port_scripte().dernier_texte();
    EXPECT_EQ(port_scripte().reponses_en_attente(), 0u);
    EXPECT_TRUE(etat_est("poules", "en_cours"));
    EXPECT_EQ(tour_phase(), tour);
  }

  // Status and rank of each entity of a ranking, by name.
  static std::map<std::string, std::string> rangs(Alo* lignes) {
    std::map<std::string, std::string> r;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      r[get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom())] =
          AloToTexte(nieme(car(c), COL_STATUT)) + AloToTexte(nieme(car(c), COL_RANG));
    return r;
  }
  // The rows of every pool of the round.
  static std::string scores(int tour) {
    std::string r;
    for (int k = 1; k <= nb_poules_tour_formule(tour); ++k)
      r += AloToTexte(get_prop(get_poule(tour, k, "essai"), StrToSym("scores"))) + "\n";
    return r;
  }

  std::map<Alo*, int> force_;
  GardeServices garde_;
};

TEST_F(CompetitionPoules, AHundredFencersRunToTheRankingAfterThePoolsAndReopen) {
  inscrire(100);
  Alo* r1 = tour(14);
  put_prop(r1, StrToSym("club"), StrToSym("critere_decal_1"));
  Alo* r2 = tour(10);
  put_prop(r2, StrToSym("club"), StrToSym("critere_decal_1"));
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);

  // Round 1: 14 pools (two of 8, twelve of 7), no two fencers of one club together.
  composer(1, 14, 70);
  int dans_poules = 0, de_huit = 0;
  for (int k = 1; k <= 14; ++k) {
    Alo* membres = get_prop(get_poule(1, k, "essai"), StrToSym("les_tir_cons"));
    dans_poules += longueur(membres);
    de_huit += longueur(membres) == 8;
    EXPECT_GE(longueur(membres), 7);
    EXPECT_LE(longueur(membres), 8);
    std::map<Alo*, int> par_club;
    for (Alo* c = membres; consp(c); c = cdr(c)) ++par_club[get_prop(car(c), StrToSym("club1"))];
    for (auto [club, n] : par_club) EXPECT_LE(n, 1) << "pool " << k;
  }
  EXPECT_EQ(dans_poules, 100);
  EXPECT_EQ(de_huit, 2);
  tirer_tour(1);
  EXPECT_EQ(get_prop(competition_, StrToSym("poules_a_saisir")), nullptr);
  ASSERT_TRUE(cloturer_tour_poules(false)) << port_scripte().dernier_texte();
  EXPECT_EQ(get_prop_entier(r1, StrToSym("qualifies")), 70);
  EXPECT_TRUE(etat_est("poules", "constitution"));
  EXPECT_EQ(tour_phase(), 2);

  // Round 2: the 70 qualified in 10 pools of 7, all of them ranked after the pools.
  composer(2, 10, 70);
  EXPECT_EQ(longueur(get_fic_clas("claspou_init_2.txt")), 70);
  tirer_tour(2);
  ASSERT_TRUE(cloturer_tour_poules(false)) << port_scripte().dernier_texte();
  EXPECT_TRUE(etat_est("termine"));

  Alo* fin = get_fic_clas("clas_fin_poules.txt");
  ASSERT_EQ(longueur(fin), 70);
  const std::map<std::string, std::string> r = rangs(fin);
  const std::map<std::string, std::string> r1_avant = rangs(get_fic_clas("claspou_fin_1.txt"));
  EXPECT_EQ(r1_avant.size(), 100u);
  // Ranks run from 1 with the qualified of the first round; the eliminated of the first
  // round are its last 30.
  EXPECT_EQ(AloToTexte(nieme(car(fin), COL_RANG)), "1");
  int elimines = 0;
  for (auto& [nom, st] : r1_avant) elimines += st[0] == 'e';
  EXPECT_EQ(elimines, 30);
  const std::string scores1 = scores(1), scores2 = scores(2);

  // Saved, forgotten and read again from the folder: the same pools and the same ranking.
  ASSERT_TRUE(sauver_poules());
  ASSERT_TRUE(sauver_classements());
  vider_poules();
  vider_classements();
  ASSERT_TRUE(charger_poules());
  noms_fichiers_classement();
  EXPECT_EQ(rangs(get_fic_clas("clas_fin_poules.txt")), r);
  EXPECT_EQ(scores(1), scores1);
  EXPECT_EQ(scores(2), scores2);
  EXPECT_EQ(rangs(get_fic_clas("claspou_fin_1.txt")), r1_avant);
}

}  // namespace
}  // namespace valdore::essai
