// The automatic search on seeded fixtures: a conflict-free assignment of 60 pools by 80
// referees, the same result for the same seed (the worker's own random engine, the shared
// source untouched), more rows than the old fixed table, ranking rules, pause and phases.
#include "platform/random_source.h"
#include "referees_pistes/assignment_fixture.h"
#include "referees_pistes/assignment_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace valdore {
namespace {

// Runs the search to its end as the window's timer does (automatic continuation).
EtatAffect chercher(const ContexteAffect& c, uint64_t graine) {
  RechercheAffectation r;
  r.preparer(c, essai::etat_vide(c), 1, graine);
  EXPECT_TRUE(r.demarrer());
  for (;;) {
    r.attendre();
    if (r.tic(false) != RechercheAffectation::Tic::en_cours) break;
  }
  auto l = r.classement();
  EXPECT_FALSE(l.empty());
  return l.empty() ? EtatAffect{} : l.front();
}

int conflits_interdits(const ContexteAffect& c, const EtatAffect& e) {
  const Poids p = lire_poids(c.barres, c.modes);
  int n = 0;
  for (size_t i = 0; i < c.lignes.size(); ++i)
    for (int a : e.entrees[i].places)
      if (a >= 0 && conflit_niveau(c, p, a, c.lignes[i], 1)) ++n;
  return n;
}

TEST(AssignmentSearch, SixtyPoolsEightyRefereesWithoutForbiddingConflict) {
  const ContexteAffect c = essai::contexte_poules(42);
  const EtatAffect best = chercher(c, 7);
  EXPECT_EQ(conflits_interdits(c, best), 0);
  const Compteurs k = compter_affectations(c, best);
  EXPECT_EQ(k.remplis[0], 60);
  EXPECT_EQ(k.remplis[1], 60);
  // Nobody twice at one hour, nobody twice on a pool.
  const VueArbitres vue = vue_arbitres(c, best);
  for (const auto& cles : vue)
    for (size_t x = 1; x < cles.size(); ++x)
      EXPECT_NE(c.lignes[static_cast<size_t>(cles[x])].heure,
                c.lignes[static_cast<size_t>(cles[x - 1])].heure);
}

TEST(AssignmentSearch, TheWorkerDrawsFromItsOwnSeededEngine) {
  const ContexteAffect c = essai::contexte_poules(11, 20, 30);
  SourceHasard::commune().semer(5);
  const int64_t attendu = SourceHasard::commune().entier(1000000);
  SourceHasard::commune().semer(5);
  const EtatAffect a = chercher(c, 99), b = chercher(c, 99);
  EXPECT_EQ(a.entrees, b.entrees);
  EXPECT_EQ(a.qualite, b.qualite);
  EXPECT_EQ(SourceHasard::commune().entier(1000000), attendu)
      << "the search used the shared source";
}

TEST(AssignmentSearch, MoreRowsThanTheOldFixedTableAreAllFilled) {
  // 600 pools at 10 hours, 70 referees: every row with a candidate gets one.
  ContexteAffect c = essai::contexte_poules(3, 600, 70);
  for (size_t i = 0; i < c.lignes.size(); ++i)
    c.lignes[i].heure = 8 * 60 + static_cast<int>(i % 10) * 30;
  c.modes.nb_par_match = 1;
  c.barres.nat1 = 0;  // nobody conflicts: every row has candidates
  c.calculer_heures();
  EtatAffect e = essai::etat_vide(c);
  Alea alea(1);
  const auto places = affecter_phase(c, lire_poids(c.barres, c.modes), e, 1, alea);
  EXPECT_EQ(places.size(), 600u);
}

TEST(AssignmentSearch, RankingKeepsTwelveByFillThenQualityAndCountsRefinds) {
  std::vector<EtatAffect> l;
  int re = 0;
  auto etat = [](int f, int q, int v) {
    EtatAffect e;
    e.remplissage = f;
    e.qualite = q;
    e.vecteur = {0, v};
    e.entrees.resize(1);
    e.entrees[0].places[0] = v;
    return e;
  };
  EXPECT_TRUE(inserer_etat_classe(l, etat(100, 500, 1), re));
  EXPECT_FALSE(inserer_etat_classe(l, etat(100, 600, 2), re));  // goes first, not appended
  EXPECT_EQ(l.front().qualite, 600);
  EXPECT_FALSE(inserer_etat_classe(l, etat(100, 500, 1), re));
  EXPECT_EQ(re, 1);
  EXPECT_EQ(l.back().nfois, 2);
  for (int i = 0; i < 20; ++i) inserer_etat_classe(l, etat(90, 100 + i, 10 + i), re);
  EXPECT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0].qualite, 600);
}

TEST(AssignmentSearch, PauseStopsAfterTheCurrentTrialAndStartGoesOn) {
  const ContexteAffect c = essai::contexte_poules(8);
  RechercheAffectation r;
  // The pause is asked as the worker starts; on a fast or loaded machine the worker may end
  // its whole run before it is asked, so the start is tried again a few times.
  bool en_pause = false;
  for (int fois = 0; fois < 5 && !en_pause; ++fois) {
    r.preparer(c, essai::etat_vide(c), 1, 3);
    ASSERT_TRUE(r.demarrer());
    r.demander_pause();
    r.attendre();
    en_pause = r.tic(true) == RechercheAffectation::Tic::pause;
  }
  ASSERT_TRUE(en_pause) << "the pause never stopped the run";
  const int apres_pause = r.essais();
  EXPECT_LT(apres_pause, RechercheAffectation::essais_par_run);
  ASSERT_TRUE(r.demarrer());
  r.attendre();
  EXPECT_GT(r.essais(), apres_pause);
  // Phase by phase: the timer does not go on by itself.
  EXPECT_EQ(r.tic(true), RechercheAffectation::Tic::phase_suivante);
  EXPECT_EQ(r.prochaine_phase(), 2);
  ASSERT_TRUE(r.passer_phase_suivante());
  r.attendre();
  EXPECT_EQ(r.phase(), 2);
  EXPECT_NE(r.tic(true), RechercheAffectation::Tic::en_cours);
}

}  // namespace
}  // namespace valdore
