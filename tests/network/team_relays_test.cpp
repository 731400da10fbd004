// A team match on a piste linked to its apparatus: a relay ended by the apparatus (state "E"
// before the last relay) is acknowledged and sets the end-of-relay flag, the reports that
// follow are ignored, and NEXT takes the piste to the next relay with a full DISP.
#include "entities/entity_table.h"
#include "network/frames_fixture.h"
#include "pools/pool_store.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste_table_menus.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

class RelaisParTrames : public essai::PisteParTrames {
 protected:
  void SetUp() override {
    PisteParTrames::SetUp();
    inscrits(6);
    ligne_tour(1);
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
    composer(1, 6);
    installer_interaction(&port_);
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    // A team match goes to 45 touches.
    put_prop(formule_, IntToEnt(45), StrToSym("nombre_touches_poules"));
    poule_ = get_poule(1, 1, "essai");
    put_prop(poule_, new Chaine("1"), StrToSym("piste_no"));
    f_ = fiche_de_piste(pistes_[0]);
  }
  Alo* poule_ = nullptr;
  FichePiste* f_ = nullptr;
};

TEST_F(RelaisParTrames, ARelayEndedByTheApparatusWaitsForNext) {
  // Installing the match sends its DISP.
  ASSERT_TRUE(
      installer_match(*f_, false, nullptr, 0, 0, 1, 3, ' ', 1, numero_match_poule(poule_, 3, 1)));
  fixer_mode_piste(*f_, true);
  std::string disp = appareil_.attendre_texte("|DISP|1|");
  ASSERT_FALSE(disp.empty());
  EXPECT_EQ(champ_cyrano(disp, 12), "T") << disp;
  for (int r = 1; r < 3; ++r) RoundSuivant(*f_);
  ASSERT_EQ(f_->round, 3);
  // The third relay ends at 15 to 11: ACK, the flag set, the match goes on.
  EXPECT_EQ(envoyer_info(info(disp, 15, 11, "E"), "|ACK|"), "|EFP1|ACK|1|cip01|%|");
  EXPECT_TRUE(fin_de_relais(*f_));
  EXPECT_TRUE(f_->match_en_cours());
  // Further reports change nothing until NEXT.
  envoyer_info(info(disp, 17, 11, "F"));
  EXPECT_EQ(f_->score_droite + f_->score_gauche, 26);
  // NEXT: relay 4 and a full DISP.
  appareil_.envoyer(point_.port(), composer_next("1", "cip01", false));
  disp = appareil_.attendre_texte("|DISP|1|");
  ASSERT_FALSE(disp.empty());
  EXPECT_EQ(f_->round, 4);
  EXPECT_FALSE(fin_de_relais(*f_));
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(disp, t));
  EXPECT_EQ(t.g.round, "4");
  EXPECT_FALSE(t.droite.score.empty()) << "a full DISP carries the scores";
}

// The apparatus calls a team's substitute with its reserve field: with the piste's Cyrano
// substitution mode off nothing happens; "une fois" passes the call to the team's substitute
// request and the apparatus gets the bout again, with its scores.
TEST_F(RelaisParTrames, AReserveCallGoesToTheSubstitutesOnlyInTheModeThatTakesThem) {
  ASSERT_TRUE(
      installer_match(*f_, false, nullptr, 0, 0, 1, 3, ' ', 1, numero_match_poule(poule_, 3, 1)));
  fixer_mode_piste(*f_, true);
  const std::string disp = appareil_.attendre_texte("|DISP|1|");
  ASSERT_FALSE(disp.empty());
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 2, 1, "F"), t));
  t.droite.reserve = "R";
  f_->remplacement_cyrano = 0;
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  EXPECT_TRUE(appareil_.attendre_texte("|DISP|1|", 300).empty()) << "no substitutes taken";
  EXPECT_EQ(f_->score_droite + f_->score_gauche, 3) << "the report itself is applied";
  f_->remplacement_cyrano = 1;
  t.droite.score = "3";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  const std::string again = appareil_.attendre_texte("|DISP|1|");
  ASSERT_FALSE(again.empty());
  TrameCyrano d;
  ASSERT_TRUE(lire_trame(again, d));
  EXPECT_FALSE(d.droite.score.empty()) << "a full DISP: " << again;
  // A report without a call sends nothing more.
  t.droite.reserve = "N";
  t.droite.score = "4";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  EXPECT_TRUE(appareil_.attendre_texte("|DISP|1|", 300).empty());
}

// An apparatus that names another fencer of the right team is corrected, not refused: the
// report is taken and the apparatus gets the bout again without scores.
TEST_F(RelaisParTrames, AnotherFencerOfTheRightTeamGetsTheBoutAgainWithoutScores) {
  ASSERT_TRUE(
      installer_match(*f_, false, nullptr, 0, 0, 1, 3, ' ', 1, numero_match_poule(poule_, 3, 1)));
  fixer_mode_piste(*f_, true);
  const std::string disp = appareil_.attendre_texte("|DISP|1|");
  ASSERT_FALSE(disp.empty());
  Alo* e1 = get_prop(pistes_[0], StrToSym("entite1"));
  Alo* e2 = get_prop(pistes_[0], StrToSym("entite2"));
  ASSERT_TRUE(e1 && e2);
  // A fencer outside the bout, of competitor 1's team.
  Alo* autre = nullptr;
  Alo* l = liste_entites(StrToSym("tireur"));
  for (Alo* c = l; c && !autre; c = cdr(c))
    if (car(c) != e1 && car(c) != e2) autre = car(c);
  liberer_cellules(l);
  ASSERT_NE(autre, nullptr);
  put_prop(autre, e1, StrToSym("equipe"));
  // The fixture's competitors stand for their teams: competitor 1 is its own team.
  put_prop(e1, e1, StrToSym("equipe"));
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 2, 1, "F"), t));
  TireurCyrano& cote1 =
      t.droite.id == get_prop_texte(pistes_[0], StrToSym("tireur1")) ? t.droite : t.gauche;
  cote1.id = AloToTexte(identifiant_tireur(autre));
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  const std::string correction = appareil_.attendre_texte("|DISP|1|");
  ASSERT_FALSE(correction.empty());
  TrameCyrano d;
  ASSERT_TRUE(lire_trame(correction, d));
  EXPECT_TRUE(d.droite.score.empty()) << "without scores: " << correction;
  EXPECT_EQ(get_prop(pistes_[0], StrToSym("renvoyer_disp")), StrToSym("vrai"));
  EXPECT_EQ(f_->score_droite + f_->score_gauche, 3) << "the report is taken";
  // A fencer of no team in the bout is still refused.
  put_prop(autre, nullptr, StrToSym("equipe"));
  t.droite.score = "5";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  EXPECT_TRUE(appareil_.attendre_texte("|DISP|1|", 300).empty());
  EXPECT_EQ(f_->derniere_erreur.rfind("BAD FENCERS", 0), 0u) << f_->derniere_erreur;
}

}  // namespace
}  // namespace valdore
