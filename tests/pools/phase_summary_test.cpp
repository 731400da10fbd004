// The summary of the pools phase: its lines, the short state text and the proposed action
// at each step; the gauges; the memo rewrite; the name cut by halving; the remote unlock
// that marks every changed pool; the phase left alone by the summary.
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "platform/memo.h"
#include "pools/formula.h"
#include "pools/phase_summary.h"
#include "pools/pool_store.h"
#include "pools/round_fixture.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

// Drives the pools phase through its states and checks what is reported at each one: summary text,
// proposed action, enabled menus and gauges. Most tests build a round with tour_de, change
// properties of the competition or of single pools by hand, then ask for the figures again, so
// later steps of a test stand on what earlier ones left. tour_de appends to poules_, so it is
// called once per test. The name cut and the zoom ladder need no round and run without the
// fixture.
class Resume : public TourEssai {
 protected:
  // Round 1 of n pools of 4 fencers, being fenced, every pool still to enter.
  void tour_de(int n) {
    t_ = tireurs(4 * n);
    ligne_tour(n, 2, 0, 4 * n);
    Alo* a_saisir = nullptr;
    // Counting down while consing at the head leaves the list in rising order, 1 to n. The same
    // pass gives poules_ its n places, which the next loop fills by index.
    for (int i = n; i >= 1; --i) {
      poules_.push_back(nullptr);
      a_saisir = cons(IntToEnt(i), a_saisir);
    }
    // Pool i takes one fencer from each quarter of t_. With n = 12, pool 1 gets indices 0, 12, 24
    // and 36, so no fencer is in two pools.
    for (int i = 1; i <= n; ++i)
      poules_[static_cast<size_t>(i - 1)] = poule_de(
          1, i,
          {t_[static_cast<size_t>(i - 1)], t_[static_cast<size_t>(n + i - 1)],
           t_[static_cast<size_t>(2 * n + i - 1)], t_[static_cast<size_t>(3 * n + i - 1)]});
    put_prop(competition_courante(), a_saisir, StrToSym("poules_a_saisir"));
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
  }
  // Replaces the list of pools to enter without touching any result, so a test can set the list
  // and the pool contents apart. Walking backwards keeps the given order, and an empty list stores
  // nullptr.
  void a_saisir(std::initializer_list<int> n) {
    Alo* l = nullptr;
    for (auto it = std::rbegin(n); it != std::rend(n); ++it) l = cons(IntToEnt(*it), l);
    put_prop(competition_courante(), l, StrToSym("poules_a_saisir"));
  }
  std::vector<Alo*> t_, poules_;
};

TEST_F(Resume, EachStepGivesItsLinesShortTextAndAction) {
  tour_de(12);
  // Starts false so that the assertion after the first call proves the function sets it.
  bool complet = false;
  // Every pool without piste, time or result: pistes and times (piste names first).
  ResumePoules r = calculer_resume_poules(complet);
  ASSERT_TRUE(complet);
  EXPECT_EQ(r.action, ActionProposee::nom1);
  EXPECT_NE(r.texte.find(texte_maj("affectation")), std::string::npos);
  EXPECT_NE(r.etat_court.find(texte_maj("saisie_poule")), std::string::npos);
  EXPECT_TRUE(r.menus["BtnSaisie"]);
  EXPECT_FALSE(r.menus["constitution2"]);
  // The shell's state text carries the short line.
  EXPECT_EQ(etat_poules_court(), r.etat_court);
  // The short line was not passed in: calculer_resume_poules left it stored, and the competition's
  // state text appends it after " - ". Once erased, the phase name stands alone.
  EXPECT_EQ(texte_etat_competition(false), texte_maj("poules") + " - " + r.etat_court);
  effacer_etat_poules_court();
  EXPECT_EQ(texte_etat_competition(false), texte_maj("poules"));

  // One pool with a result: no action until every pool is entered.
  remplir(poules_[0], 1, 1);
  // Pool 1 is the only one with results, yet the text must end with exactly these three numbers:
  // they come from the stored list, not from a scan of the pools.
  a_saisir({3, 7, 11});
  r = calculer_resume_poules(complet);
  EXPECT_EQ(r.action, ActionProposee::aucune);
  const std::string fin = "\r    3 7 11 ";
  // Must stop the test when it fails: with a shorter text the unsigned subtraction below would
  // wrap round and substr would throw.
  ASSERT_GE(r.texte.size(), fin.size());
  EXPECT_EQ(r.texte.substr(r.texte.size() - fin.size()), fin) << r.texte;

  // Every pool entered: the ranking.
  a_saisir({});
  // Eleven pools still have no result here; the empty list alone is enough to move the proposal on
  // to the ranking.
  r = calculer_resume_poules(complet);
  EXPECT_EQ(r.action, ActionProposee::classement);
  EXPECT_EQ(r.legende_action, texte_maj("classement"));
  EXPECT_TRUE(r.menus["classement2"]);
  EXPECT_NE(r.texte.find(texte_maj("on_en_est") + " : " + texte("classement")), std::string::npos);

  // Composition of the next round.
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  r = calculer_resume_poules(complet);
  EXPECT_TRUE(r.menus["constitution2"]);
  EXPECT_FALSE(r.menus["BtnSaisie"]);
  // Position 0 means that the short text begins with this wording, not just that it contains it.
  EXPECT_EQ(r.etat_court.find(texte("const_poules")), 0u);
}

TEST_F(Resume, ThirtyOneNumbersToEnterBreakTheLineBeforeTheThirtyFirst) {
  tour_de(31);
  bool complet = false;
  const std::string t = calculer_resume_poules(complet).texte;
  EXPECT_NE(t.find("\r    1 2 3 "), std::string::npos);
  // Each number is followed by a blank and each row starts with a return and four blanks, so the
  // break falls between "30 " and 31.
  EXPECT_NE(t.find("30 \r    31 "), std::string::npos) << t;
}

TEST_F(Resume, TheSummaryLeavesTheStartOfTheCompetitionAloneAndOnlyTheMainStationMovesIt) {
  tour_de(2);
  fixer_etat_formule(StrToSym("debut"), nullptr, 0);
  // A known 0 set before the summary makes any change to the property show in the check after it.
  put_prop(competition_courante(), IntToEnt(0), StrToSym("NoDerModif"));
  bool complet = false;
  calculer_resume_poules(complet);
  EXPECT_EQ(etat_courant(), StrToSym("debut"));
  EXPECT_EQ(get_prop_entier(competition_courante(), StrToSym("NoDerModif")), 0);

  // In auxiliary mode the preparation must return false and leave the state at "debut". The mode
  // is switched back before the second attempt, which then succeeds from that same state.
  fixer_mode_auxiliaire(true);
  EXPECT_FALSE(poules_preparer_phase());
  fixer_mode_auxiliaire(false);
  EXPECT_EQ(etat_courant(), StrToSym("debut"));
  EXPECT_TRUE(poules_preparer_phase());
  EXPECT_TRUE(etat_est("poules", "constitution"));
  EXPECT_TRUE(calculer_resume_poules(complet).menus["constitution2"]);
}

TEST_F(Resume, GaugesCountCompleteLockedAndVerifiedPools) {
  tour_de(5);
  JaugesPoules j = calculer_jauges_poules();
  EXPECT_TRUE(j.montrees);
  EXPECT_EQ(j.poules, 5);
  EXPECT_EQ(j.completes, 0);
  for (int i : {0, 1, 2}) remplir(poules_[static_cast<size_t>(i)], 1, i + 1);
  // Pools 1 to 3 are complete, with lock values none, 1 and 2. The values 1 and 2 feed separate
  // counts, so a pool at 2 does not add to both: three complete, one locked, one verified.
  put_prop(poules_[1], IntToEnt(1), StrToSym("bloque"));
  put_prop(poules_[2], IntToEnt(2), StrToSym("bloque"));
  put_prop(poules_[3], IntToEnt(2), StrToSym("bloque"));  // not complete: not counted
  j = calculer_jauges_poules();
  EXPECT_EQ(j.completes, 3);
  EXPECT_EQ(j.bloquees, 1);
  EXPECT_EQ(j.verifiees, 1);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  EXPECT_FALSE(calculer_jauges_poules().montrees);

  // A gauge of 0 out of 5: no coloured part, "0%".
  CanevasEnregistreur c(100, 16);
  dessiner_jauge(c, 100, 16, 0, 5, COULEUR_JAUGE_COMPLETE);
  EXPECT_EQ(c.textes(), std::vector<std::string>{"0%"});
  // The background may still be filled, so only fills in the gauge's own colour are ruled out.
  for (const TraceDessin& t : c.traces())
    if (t.genre == TraceDessin::Genre::remplissage) EXPECT_NE(t.brosse, COULEUR_JAUGE_COMPLETE);
}

TEST(ResumeNoms, TheNameCutByHalvingEqualsTheCutOneLetterAtATimeInFewMeasurements) {
  int mesures = 0;
  auto mesurer = [&mesures](const std::string& t) {
    ++mesures;
    return 7.0 * static_cast<double>(t.size());
  };
  const std::string nom = "DELACROIX-MONTMORENCY Jean-Marie Pierre Alexandre FRA";
  // At 7 units a letter the 53-letter name measures 371. The widths cover nothing fitting (0 and
  // 6), one letter exactly (7), 14 letters with 2 units over (100), 29 letters exactly (203) and
  // the whole name (1000).
  for (double largeur : {0.0, 6.0, 7.0, 100.0, 203.0, 1000.0}) {
    std::string un_a_un = nom;
    while (!un_a_un.empty() && 7.0 * static_cast<double>(un_a_un.size()) > largeur)
      un_a_un.pop_back();
    // The count starts again for each width. Cutting letter by letter would take some 53
    // measurements at width 0, while halving 53 letters needs about six, so the limit of 8 tells
    // the two apart.
    mesures = 0;
    EXPECT_EQ(couper_nom_a_largeur(nom, largeur, mesurer), un_a_un) << largeur;
    EXPECT_LE(mesures, 8) << largeur;
  }
}

TEST(ResumeZoom, TheLadderGoesUpAndDownAndStaysAtItsEnds) {
  EXPECT_EQ(taille_zoom_suivante(10), 12);
  // 9 is not a step of the ladder, since the step below 10 is 8; a size between two steps goes up
  // to the nearest larger one.
  EXPECT_EQ(taille_zoom_suivante(9), 10);
  EXPECT_EQ(taille_zoom_suivante(28), 28);
  EXPECT_EQ(taille_zoom_precedente(10), 8);
  EXPECT_EQ(taille_zoom_precedente(5), 5);
}

TEST_F(Resume, AllModifiableRemotelyUnlocksOnlyLockedPoolsAndMarksEachModified) {
  tour_de(3);
  for (int i : {0, 1, 2}) remplir(poules_[static_cast<size_t>(i)], 1, i + 1);
  put_prop(poules_[0], IntToEnt(1), StrToSym("bloque"));
  put_prop(poules_[2], IntToEnt(2), StrToSym("bloque"));
  // Comes after the filling and the locking, so that a number above 0 later can only come from the
  // unlocking. The global flag is lowered next for the same reason.
  for (Alo* p : poules_) put_prop(p, IntToEnt(0), StrToSym("numSave"));
  poules_modifiees() = false;
  // Both lock values are released, 1 on pool 1 and 2 on pool 3, and pool 2 is not in the returned
  // numbers. The extra parentheses keep the comma of the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(rendre_poules_modifiables(), (std::vector<int>{1, 3}));
  for (Alo* p : poules_) EXPECT_EQ(get_prop_entier(p, StrToSym("bloque")), 0);
  // The changed pools are to be saved and sent; the untouched one is not.
  EXPECT_GT(get_prop_entier(poules_[0], StrToSym("numSave")), 0);
  EXPECT_GT(get_prop_entier(poules_[2], StrToSym("numSave")), 0);
  EXPECT_EQ(get_prop_entier(poules_[1], StrToSym("numSave")), 0);
  EXPECT_TRUE(poules_modifiees());
}

}  // namespace
}  // namespace valdore::essai
