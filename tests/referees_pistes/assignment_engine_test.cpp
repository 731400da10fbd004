// The assignment engine on plain data: weights and flags, candidates, the evaluation's
// quality rules, manual checks, role balancing and slot moves, conflict repair and removal.
#include "platform/random_source.h"
#include "referees_pistes/assignment_criteria.h"
#include "referees_pistes/assignment_evaluation.h"
#include "referees_pistes/assignment_fixture.h"
#include "referees_pistes/assignment_manual.h"
#include "referees_pistes/assignment_search.h"
#include "referees_pistes/neutrality.h"
#include "referees_pistes/role_balancing.h"
#include "support/language_setup.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Two pools at 9:00 on pistes 1 and 2, fencers of nations 1 and 2 (pool 1) and 3 (pool 2);
// referees of nations 1, 3, 4, 5.
ContexteAffect petit_contexte() {
  ContexteAffect c;
  c.modes.poules = true;
  c.modes.nb_par_match = 2;
  for (int p = 0; p < 2; ++p) {
    LigneAffect l;
    l.id_poule = p + 1;
    l.heure = 9 * 60;
    l.piste = std::to_string(p + 1);
    if (p == 0) {
      l.cotes[0].push_back({1, 11, 111});
      l.cotes[0].push_back({2, 21, 211});
    } else {
      l.cotes[0].push_back({3, 31, 311});
    }
    c.lignes.push_back(l);
  }
  for (Affil n : {1, 3, 4, 5}) {
    ArbitreAffect a;
    a.nation1 = n;
    a.ligue1 = n * 10 + 1;
    a.club1 = n * 100 + 11;
    a.nom = "R" + std::to_string(n);
    c.arbitres.push_back(a);
    c.liste.push_back(static_cast<int>(c.arbitres.size()) - 1);
  }
  c.calculer_heures();
  return c;
}

TEST(AssignmentWeights, ForbiddingLevelKeepsTheSecondaryWeightsSmall) {
  ModesAffect m;
  m.poules = false;
  m.individuel = true;
  PositionsBarres b;
  b.nat1 = 8;
  b.assez = b.pas_trop = b.affi_diff = b.moins_fait = 6;
  b.une_piste = 8;
  Poids p = lire_poids(b, m);
  EXPECT_EQ(p[1], 100);
  EXPECT_TRUE(p.niveau_interdit[0]);
  EXPECT_EQ(p.c, 1);
  EXPECT_EQ(p[8], 6);
  EXPECT_EQ(p[10], 8);
  EXPECT_EQ(p[11], 2);
  b.nat1 = 7;
  p = lire_poids(b, m);
  EXPECT_EQ(p[1], 87);
  EXPECT_FALSE(p.niveau_interdit[0]);
  EXPECT_EQ(p[8], 18);
  EXPECT_EQ(p[12], 18);
  EXPECT_EQ(p[10], 24);
  // Level 4, groups and zones weigh nothing outside their modes.
  b.nat4 = 8;
  EXPECT_EQ(lire_poids(b, m)[4], 0);
  EXPECT_EQ(lire_poids(b, m)[5], 0);
  EXPECT_EQ(lire_poids(b, m)[14], 0);
}

TEST(AssignmentCandidates, UnusedLevelsNeverConflictAndBusyRefereesAreNoCandidates) {
  ContexteAffect c = petit_contexte();
  c.arbitres[1].club1 = 111;  // shares only a club with pool 1
  c.arbitres[1].nation1 = 9;
  Poids p = lire_poids(c.barres, c.modes);  // levels 2 and 3 at 0
  EXPECT_FALSE(conflit_niveau(c, p, 1, c.lignes[0], 3));
  EXPECT_TRUE(conflit_niveau(c, p, 0, c.lignes[0], 1));
  c.barres.nat3 = 4;
  p = lire_poids(c.barres, c.modes);
  EXPECT_TRUE(conflit_niveau(c, p, 1, c.lignes[0], 3));

  EtatAffect e = essai::etat_vide(c);
  e.entrees[1].places[0] = 2;  // referee 2 stands on pool 2 at 9:00
  const VueArbitres vue = vue_arbitres(c, e);
  const auto cands = candidats_ligne(c, p, e, vue, 0, 1);
  for (const auto& [pen, a] : cands) EXPECT_NE(a, 2) << "busy at the hour";
  ASSERT_FALSE(cands.empty());
  // The conflicting referee ranks last.
  EXPECT_EQ(cands.back().second, 0);
  EXPECT_GE(cands.back().first, 100);
}

TEST(AssignmentEvaluation, QualityRules) {
  essai::GardeServices garde;
  essai::preparer_langage_et_textes();
  Alea alea(1);
  // No row: full and perfect.
  ContexteAffect vide;
  EtatAffect e0;
  EXPECT_EQ(evaluer_affectation(vide, lire_poids(vide.barres, vide.modes), e0, alea), 1000);
  EXPECT_EQ(e0.remplissage, 100);

  ContexteAffect c = petit_contexte();
  c.modes.nb_par_match = 1;
  Poids p = lire_poids(c.barres, c.modes);
  EtatAffect e = essai::etat_vide(c);
  e.entrees[0].places[0] = 1;  // nation 3 on pool 1: fine
  // Half filled: capped at 980 never reached, 50 % gives at most 500.
  EXPECT_EQ(evaluer_affectation(c, p, e, alea), 500);
  e.entrees[1].places[0] = 0;  // nation 1 on pool 2: fine too
  EXPECT_EQ(evaluer_affectation(c, p, e, alea), 1000);
  // A conflict lowers the quality; a filled state never goes below 10.
  e.entrees[0].places[0] = 0;
  e.entrees[1].places[0] = 1;  // nation 1 on pool 1, nation 3 on pool 2: two conflicts
  const int q = evaluer_affectation(c, p, e, alea);
  EXPECT_LT(q, 1000);
  EXPECT_GE(q, 10);
  EXPECT_EQ(e.bilan.conflits[0], 2);
  // With every weight at 0 the quality is the fill.
  c.barres = PositionsBarres{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(evaluer_affectation(c, lire_poids(c.barres, c.modes), e, alea), 1000);
  // Texts: the head line first, one line per imperfection.
  c.barres = PositionsBarres{};
  evaluer_affectation(c, lire_poids(c.barres, c.modes), e, alea);
  const auto t = textes_imperfections(c, e);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].substr(0, 3), "#1 ");
  EXPECT_NE(t[1].find("2"), std::string::npos);
}

TEST(AssignmentEvaluation, NotFullNeverAbove980) {
  ContexteAffect c = essai::contexte_poules(3, 60, 80);
  c.modes.nb_par_match = 1;
  c.barres = PositionsBarres{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EtatAffect e = essai::etat_vide(c);
  for (size_t i = 0; i + 1 < c.lignes.size(); ++i)
    e.entrees[i].places[0] = static_cast<int>(i % 80);
  Alea alea(2);
  EXPECT_EQ(evaluer_affectation(c, lire_poids(c.barres, c.modes), e, alea), 980);
}

TEST(ManualAssignment, RulesInTheirOrder) {
  essai::GardeServices garde;
  essai::preparer_langage_et_textes();
  ContexteAffect c = petit_contexte();
  // Ten pools at ten hours so that a referee can stand on nine of them.
  for (int k = 2; k < 12; ++k) {
    LigneAffect l = c.lignes[1];
    l.id_poule = k + 1;
    l.heure = 10 * 60 + k * 30;
    c.lignes.push_back(l);
  }
  c.calculer_heures();
  Poids p = lire_poids(c.barres, c.modes);
  EtatAffect e = essai::etat_vide(c);
  // Referee 3 (nation 5) on nine pools: a tenth is refused, as an eighth-full one would be.
  for (size_t i = 2; i < 11; ++i) e.entrees[i].places[0] = 3;
  VueArbitres vue = vue_arbitres(c, e);
  VerdictPrise v = verifier_prise(c, p, e, vue, 3, 11, false, "Ligue");
  EXPECT_TRUE(v.refus);
  EXPECT_NE(v.message.find("8"), std::string::npos);
  e.entrees[10].places[0] = -1;
  vue = vue_arbitres(c, e);
  EXPECT_TRUE(verifier_prise(c, p, e, vue, 3, 11, false, "Ligue").refus) << "exactly 8";
  e.entrees[9].places[0] = -1;
  vue = vue_arbitres(c, e);
  EXPECT_FALSE(verifier_prise(c, p, e, vue, 3, 11, false, "Ligue").refus) << "7 leave room";

  // Slots (X, -, Y): the next referee goes to slot 2; a full row refuses before a conflict.
  e.entrees[0].places = {{2, -1, 3, -1}};
  vue = vue_arbitres(c, e);
  v = verifier_prise(c, p, e, vue, 1, 0, false, "Ligue");
  EXPECT_FALSE(v.refus);
  EXPECT_EQ(v.slot, 1);
  e.entrees[0].places = {{2, 1, 3, -1}};
  v = verifier_prise(c, p, e, vue_arbitres(c, e), 0, 0, false, "Ligue");
  EXPECT_TRUE(v.refus);
  EXPECT_EQ(v.message, texte_maj("pouleDeja3"));
  // A blocking conflict comes before a finished row.
  e.entrees[0].places = {{-1, -1, -1, -1}};
  c.lignes[0].etat = termine;
  v = verifier_prise(c, p, e, vue_arbitres(c, e), 0, 0, false, "Ligue");
  EXPECT_TRUE(v.refus);
  EXPECT_NE(v.message.find(texte("nation")), std::string::npos);
  v = verifier_prise(c, p, e, vue_arbitres(c, e), 2, 0, false, "Ligue");
  EXPECT_EQ(v.message, texte_maj("poule_terminee"));
}

TEST(RoleBalancing, SlotMovesAndBalancing) {
  EtatAffect e;
  e.entrees.resize(3);
  for (auto& en : e.entrees) en.presente = true;
  e.entrees[0].places = {{1, 2, 3, -1}};
  e.entrees[1].places = {{4, -1, -1, 5}};
  e.entrees[2].places = {{-1, -1, -1, -1}};
  // Removing referee 1 of (X, Y, Z) gives (Y, Z, -); the video slot stays.
  Entree x = e.entrees[0];
  oter_slot(x, 0);
  EXPECT_EQ(x.places, (std::array<int, 4>{{2, 3, -1, -1}}));
  Entree y = e.entrees[1];
  oter_slot(y, 3);
  EXPECT_EQ(y.places, (std::array<int, 4>{{4, -1, -1, -1}}));
  // Video to 1-2-3: a full row is not moved.
  int non = 0;
  e.entrees[0].places[3] = 6;
  EXPECT_EQ(permuter_roles(e, "4", "123", non), 1);
  EXPECT_EQ(non, 1);
  EXPECT_EQ(e.entrees[1].places, (std::array<int, 4>{{4, 5, -1, -1}}));
  // Swapping slot 1 with an empty video slot closes the hole.
  Entree z;
  z.presente = true;
  z.places = {{1, 2, 3, -1}};
  permuter_slots(z, 0, 3);
  EXPECT_EQ(z.places, (std::array<int, 4>{{2, 3, -1, 1}}));

  // Balancing changes nothing in pool mode.
  ContexteAffect c = essai::contexte_poules(5, 4, 8);
  EtatAffect p = essai::etat_vide(c);
  p.entrees[0].places = {{0, 1, -1, -1}};
  p.entrees[1].places = {{0, 2, -1, -1}};
  Alea alea(4);
  EXPECT_FALSE(equilibrer_roles(c, p, alea));
  // Individual bouts: a referee with two referee roles gives one to an assistant without any.
  c.modes.poules = false;
  c.modes.individuel = true;
  EXPECT_TRUE(equilibrer_roles(c, p, alea));
  const CompteRoles r = compter_roles(c, p);
  EXPECT_LE(r.roles_arbitre[0], 1);
  EXPECT_EQ(r.roles_arbitre[0] + r.roles_arbitre[1] + r.roles_arbitre[2], 2);
}

TEST(ConflictRepair, ExchangesAtTheSameHourOnlyWhenTheQualityRises) {
  ContexteAffect c = petit_contexte();
  c.modes.nb_par_match = 1;
  const Poids p = lire_poids(c.barres, c.modes);
  EtatAffect e = essai::etat_vide(c);
  e.entrees[0].places[0] = 0;  // nation 1 on pool 1 (nations 1, 2)
  e.entrees[1].places[0] = 1;  // nation 3 on pool 2 (nation 3)
  Alea alea(9);
  const int avant = evaluer_affectation(c, p, e, alea);
  EXPECT_EQ(reparer_conflits(c, p, e, alea), 1);
  EXPECT_EQ(e.entrees[0].places[0], 1);
  EXPECT_EQ(e.entrees[1].places[0], 0);
  EXPECT_GT(e.qualite, avant);
  // Taking conflicts off: only forbidding levels when asked.
  e.entrees[0].places[0] = 0;
  c.barres.nat1 = 7;
  const Poids p2 = lire_poids(c.barres, c.modes);
  EXPECT_FALSE(supprimer_conflits(c, p2, e, true));
  EXPECT_TRUE(supprimer_conflits(c, p2, e, false));
  EXPECT_EQ(e.entrees[0].places[0], -1);
}

TEST(Neutrality, ZonesWithoutConflictPerReferee) {
  essai::GardeServices garde;
  essai::preparer_langage_et_textes();
  // One table of 8 bouts in quarters; nation 1 fences in bouts 3 and 4 (quarter 2).
  ContexteAffect c;
  c.modes.poules = false;
  c.modes.division = 4;
  for (int k = 1; k <= 8; ++k) {
    LigneAffect l;
    l.tableau = "A16";
    l.numero = k;
    l.taille = 16;
    l.quart = (k - 1) / 2 + 1;
    l.cotes[0].push_back({static_cast<Affil>(k == 3 || k == 4 ? 1 : 9), 0, 0});
    l.cotes[1].push_back({8, 0, 0});
    c.lignes.push_back(l);
  }
  ArbitreAffect a;
  a.nation1 = 1;
  a.nom = "R1";
  a.quarts = {2};
  c.arbitres.push_back(a);
  c.liste.push_back(0);
  const Poids p = lire_poids(c.barres, c.modes);
  const std::string t = texte_neutralite(c, p, 4, "Titre");
  EXPECT_NE(t.find("R1 " + texte("est_neutre_sur") + " > 1  3  4  \r"), std::string::npos) << t;
  EXPECT_NE(t.find("1:0  2:2  3:0  4:0  "), std::string::npos) << t;
  EXPECT_FALSE(arbitre_neutre_sur_zones(c, p, 0));
  c.arbitres[0].quarts = {3};
  EXPECT_TRUE(arbitre_neutre_sur_zones(c, p, 0));
}

}  // namespace
}  // namespace valdore
