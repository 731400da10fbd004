// The next pool bout of a piste, the reply when there is none, the bout after a given one
// and the sides of two fencers or teams.
#include "base/texts.h"
#include "lang/messages.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_store.h"
#include "round_fixture.h"
#include "support/service_guard.h"

namespace valdore::essai {
namespace {

// Checks which bout a piste should fence next and on which side each opponent stands. Each test
// places one or both of the two pools on a piste with placer, asks for the next bout, and enters
// results so that the following question gets a later answer. Bouts come back numbered from 1,
// while the pool cells and numeros_matchs_piste count from 0, hence the many subtractions of one.
// The side tests use the fencers alone and set their handedness and teams directly.
class PisteBouts : public TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    t_ = tireurs(8);
    ligne_tour(2, 2, 0, 8);
    // The eight fencers are dealt in a serpentine: indices 0, 3, 4, 7 to pool 1 and 1, 2, 5, 6 to
    // pool 2.
    p1_ = poule_de(1, 1, {t_[0], t_[3], t_[4], t_[7]});
    p2_ = poule_de(1, 2, {t_[1], t_[2], t_[5], t_[6]});
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
  }
  static void placer(Alo* p, const char* piste, const char* heure) {
    put_prop(p, StrToChaine(piste), StrToSym("piste_no"));
    // The time is stored as a quoted text with a leading tilde, so 10:30 is read from "~10:30"
    // with its quotes. A null time clears the property.
    put_prop(p, heure ? StrToAlo(std::string("\"~") + heure + "\"") : nullptr, StrToSym("heure"));
  }
  // Every bout of the pool's order for the piste fenced, one after the other, while the
  // next bout of the piste is taken from it.
  void finir(Alo* p, const std::string& piste) {
    // A pool of 4 has 6 bouts, so ten passes are enough, and a bout that stayed unfenced could not
    // loop for ever. The return also covers the piste having moved on to another pool.
    for (int garde = 0; garde < 10; ++garde) {
      MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, piste);
      if (m.poule != p) return;
      bout(p, m.i - 1, m.j - 1, 1);
    }
  }
  std::vector<Alo*> t_;
  Alo* p1_ = nullptr;
  Alo* p2_ = nullptr;
  GardeServices garde_;
};

TEST_F(PisteBouts, TheEarliestPoolOfThePisteGivesItsBoutsInOrder) {
  placer(p1_, "3", "10:30");
  // The blanks around the 3 must not hide the pool. It also has the higher number but the earlier
  // time, so the time decides.
  placer(p2_, " 3 ", "10:00");
  MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, "3");
  EXPECT_EQ(m.numero_poule, 2);
  EXPECT_EQ(m.numero, 1);
  // The star marks a pool held on a single piste; a split pool gives a letter for each piste
  // instead.
  EXPECT_EQ(m.lettre, "*");
  EXPECT_TRUE(m.piste_avec_poules);
  EXPECT_EQ(m.numero_suivant, 2);
  // The first bout fenced: the second comes, the third after it.
  bout(p2_, m.i - 1, m.j - 1, 2);
  MatchPouleSuivant m2 = MatchPouleSuivantMmPiste(0, "3");
  EXPECT_EQ(m2.numero_poule, 2);
  EXPECT_EQ(m2.numero, 2);
  EXPECT_EQ(m2.numero_suivant, 3);
  // A bout half entered (one cell only) is still to fence.
  set_nieme_so(cellule_poule(p2_, m2.i - 1, m2.j - 1), 0, StrToSym("v"));
  EXPECT_EQ(MatchPouleSuivantMmPiste(0, "3").numero, 2);
  // Skipping pool 2, or once its bouts are done, pool 1 follows.
  EXPECT_EQ(MatchPouleSuivantMmPiste(2, "3").numero_poule, 1);
  finir(p2_, "3");
  EXPECT_EQ(MatchPouleSuivantMmPiste(0, "3").numero_poule, 1);
  finir(p1_, "3");
  // Number 0 means no bout is left, and the flag stays true because the piste does have pools. The
  // two together separate a finished piste from one that never had a pool.
  m = MatchPouleSuivantMmPiste(0, "3");
  EXPECT_EQ(m.numero, 0);
  EXPECT_TRUE(m.piste_avec_poules);
  std::string fin = texte("no_match_in_poules");
  // The piste is added in brackets after the sentence, so a closing full stop has to go first.
  if (!fin.empty() && fin.back() == '.') fin.pop_back();
  EXPECT_EQ(texte_match_suivant(m.numero_poule, "3", m.piste_avec_poules),
            "|voicimatchsuivantpoule|3|0||" + fin + " (3)|");
}

TEST_F(PisteBouts, APoolWithoutStartTimeComesLast) {
  // Pool 1 would come first by its number; a missing time must not count as the earliest.
  placer(p1_, "3", nullptr);
  placer(p2_, "3", "10:00");
  EXPECT_EQ(MatchPouleSuivantMmPiste(0, "3").numero_poule, 2);
  finir(p2_, "3");
  EXPECT_EQ(MatchPouleSuivantMmPiste(0, "3").numero_poule, 1);
}

TEST_F(PisteBouts, ASplitPoolGivesEachPisteItsOwnOrder) {
  placer(p1_, "3&4", "10:00");
  // One list per piste, read in pairs: 1-2, 3-4, 1-3 on piste 3 and 2-4, 1-4, 2-3 on piste 4.
  // Together they hold the 6 bouts of a pool of 4, each once.
  put_prop(p1_, StrToAlo("((1 2 3 4 1 3) (2 4 1 4 2 3))"), StrToSym("ordre_des_matches"));
  MatchPouleSuivant a = MatchPouleSuivantMmPiste(0, "3");
  MatchPouleSuivant b = MatchPouleSuivantMmPiste(0, "4");
  EXPECT_EQ(a.lettre, "a");
  EXPECT_EQ(b.lettre, "b");
  EXPECT_EQ(std::make_pair(a.i, a.j), std::make_pair(1, 2));
  EXPECT_EQ(std::make_pair(b.i, b.j), std::make_pair(2, 4));
  EXPECT_EQ(std::make_pair(a.i_suivant, a.j_suivant), std::make_pair(3, 4));
  // After bout 1-2 (from 0: 0 1) the next on piste A is 3-4, on piste B 1-4 after 2-4.
  EXPECT_EQ(numeros_matchs_piste(StrToAlo("(0 1)"), 0, 0, p1_), " 2 3 ");
  EXPECT_EQ(numeros_matchs_piste(StrToAlo("((0 1) (1 3))"), 0, 0, p1_), " 2 3 0 3 ");
  // With no list, the bout is given by the two numbers. 3 and 2 find the bout written 3-4 although
  // the order is reversed, and the next on that piste is 1-3, so 0 2.
  EXPECT_EQ(numeros_matchs_piste(nullptr, 3, 2, p1_), " 0 2 ");
}

TEST_F(PisteBouts, APisteWithoutPoolIsToldSo) {
  placer(p1_, "3", "10:00");
  MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, "7");
  EXPECT_EQ(m.numero, 0);
  EXPECT_FALSE(m.piste_avec_poules);
  // The label changes only the words in brackets; the field after the keyword keeps the bare "7".
  installer_libelle_piste([](const std::string& p) { return "Piste " + p; });
  std::string fin = texte("no_poule_this_piste");
  if (!fin.empty() && fin.back() == '.') fin.pop_back();
  EXPECT_EQ(texte_match_suivant(0, "7", false),
            "|voicimatchsuivantpoule|7|0||" + fin + " (Piste 7)|");
  std::string autre = texte("no_match_other_poules");
  if (!autre.empty() && autre.back() == '.') autre.pop_back();
  // With a pool number given, the reply has two sentences in separate fields: none left in pool 2,
  // then none in the other pools.
  EXPECT_EQ(texte_match_suivant(2, "7", true), "|voicimatchsuivantpoule|7|0||" +
                                                   message("no_match_this_poule", IntToEnt(2)) +
                                                   "|" + autre + " (Piste 7)|");
  // Takes the label away again, since the first test expects the piste shown bare as (3).
  installer_libelle_piste(nullptr);
}

TEST_F(PisteBouts, ALeftHanderFacingARightHanderChangesSides) {
  const struct {
    const char* premier;
    const char* second;
    bool garde;
  } cas[] = {{"gauche", "droite", false},
             {"gauche", "gauche", true},
             {"droite", "gauche", true},
             {nullptr, "gauche", true}};
  for (const auto& c : cas) {
    // The null of the last row also clears the hand left by the row before. An unknown hand keeps
    // the sides, and only left facing right changes them.
    put_prop(t_[0], c.premier ? StrToSym(c.premier) : nullptr, StrToSym("lateralite"));
    put_prop(t_[1], StrToSym(c.second), StrToSym("lateralite"));
    EXPECT_EQ(garder_cote_tireurs(t_[0], t_[1]), c.garde)
        << (c.premier ? c.premier : "-") << " " << c.second;
  }
}

TEST_F(PisteBouts, TheTeamWithMoreRightHandersStaysOnTheRight) {
  put_prop(competition_courante(), StrToSym("par_equipes"), StrToSym("type_compe"));
  put_prop(competition_courante(), StrToSym("droitier_a_droite"), StrToSym("placementTireurs"));
  Alo* e1 = entite("equipe", 1, "[nom \"E1\"]");
  Alo* e2 = entite("equipe", 2, "[nom \"E2\"]");
  // Four present members with three right-handers, against three present right-handers.
  for (int k = 0; k < 7; ++k) {
    // Indices 0 to 3 form the first team, with 0 its only left-hander; 4 to 6 form the second. The
    // eighth fencer stays without a team.
    put_prop(t_[k], k < 4 ? e1 : e2, StrToSym("equipe"));
    put_prop(t_[k], StrToSym("present"), StrToSym("presence"));
    put_prop(t_[k], StrToSym(k == 0 ? "gauche" : "droite"), StrToSym("lateralite"));
  }
  // Both teams have three right-handers, so raw counts would tie. The smaller team is scaled to
  // the larger, 3/3 becoming 4/4 against 3/4, and the second team wins the right side. The call
  // also writes these figures on the teams, so it must come before they are read.
  EXPECT_FALSE(garder_cote_tireurs(e1, e2));
  EXPECT_EQ(AloToStr(get_prop(e1, StrToSym("droite"))), "3/4");
  EXPECT_EQ(AloToStr(get_prop(e2, StrToSym("droite"))), "3/3 -> 4/4");
  EXPECT_TRUE(garder_cote_tireurs(e2, e1));
}

}  // namespace
}  // namespace valdore::essai
