// Team substitutes on the piste: a team pool match fenced on the piste with the substitute
// brought in at a relay bout (the piste then shows the substitute), the titular brought back
// later, the substitution described and removed; a team without a fourth member; the
// apparatus's request taken once, or only announced while substitutes are made by hand.
#include "lang/symbol_lookup.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_substitutes.h"
#include "tables/team_matches.h"

namespace valdore {
namespace {

class RemplacantsPiste : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    inscrits(6);
    ligne_tour(1);
    fixer_etat_formule(sym("poules"), sym("constitution"), 1);
    composer(1, 6);
    installer_interaction(&port_);
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    poule_ = get_poule(1, 1, "essai");
    put_prop(poule_, new Chaine("1"), sym("piste_no"));
    f_ = fiche_de_piste(pistes_[0]);
  }
  void TearDown() override {
    remplacant_manuel() = true;
    PistesEssai::TearDown();
  }
  // The team match of places 1 and 3: line-ups of 3 titulars and, for the larger place's
  // team, a substitute "R0"; installed on the piste.
  void installer_rencontre(bool avec_remplacant) {
    Alo* feuille = get_prop(poule_, sym("les_tir_feuille"));
    rencontre_ = element_grille(grille_plus(poule_), 2, 0);
    Alo* compositions[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
      Alo* equipe = nieme(feuille, k == 0 ? 2 : 0);
      for (int r = 0; r < 3 + (k == 0 && avec_remplacant ? 1 : 0); ++r) {
        Alo* t = StrToAlo("{[nom \"" + std::string(r == 3 ? "R" : "T") + std::to_string(k) +
                          std::to_string(r) + "\"]}");
        put_prop(t, equipe, sym("equipe"));
        set_nieme(compositions[k], r, t);
      }
    }
    put_prop(rencontre_, liste2(compositions[0], compositions[1]), sym("tireur"));
    put_prop(rencontre_, StrToAlo("(\"123123123\" \"564564564\")"), sym("ordre_des_matches"));
    ASSERT_TRUE(
        installer_match(*f_, false, nullptr, 0, 0, 1, 3, ' ', 1, numero_match_poule(poule_, 3, 1)));
    f_->automatique = false;
    f_->inverse = false;
    remplacant_ = nieme(compositions[0], 3);
    titulaire2_ = nieme(compositions[0], 1);
  }
  // The team index of the larger place's team (competitor 1 is place 3).
  int equipe_haute() const { return f_->ind_prem_eq == 1 ? 1 : 0; }
  void aller_au_relais(int n) {
    while (f_->round < n) ASSERT_TRUE(commande_fenetre_piste(*f_, "RoundSuivant1"));
  }
  Alo* poule_ = nullptr;
  Alo* rencontre_ = nullptr;
  Alo* remplacant_ = nullptr;
  Alo* titulaire2_ = nullptr;
  FichePiste* f_ = nullptr;
};

TEST_F(RemplacantsPiste, ASubstituteFencesFromItsBoutUntilTheTitularComesBack) {
  installer_rencontre(true);
  const int e = equipe_haute();
  int etat = 0;
  EXPECT_NE(decrire_remplacant(*f_, e, false, etat).find(texte_maj("pasRemplacement")),
            std::string::npos);
  EXPECT_EQ(etat, 1);
  // Relays 1 to 3 fenced; the substitute comes in at relay 5, typed into the question.
  aller_au_relais(4);
  port_.deux.clear();
  ASSERT_TRUE(mettre_remplacant(*f_, e, 5));  // the question answered yes by default
  const int cote = f_->ind_prem_eq == 1 ? 1 - e : e;
  EXPECT_EQ(AloToTexte(nieme(get_prop(rencontre_, sym("remplacement")), cote)), "5");
  // Relay 5 is fenced by member 2 ("2" in the order): the substitute takes his place.
  aller_au_relais(5);
  EXPECT_EQ(get_prop(f_->entite, sym("entite1")), remplacant_);
  f_->score_droite = 25;
  f_->score_gauche = 20;
  memoriser_etat_match(*f_);
  // The titular back at relay 7: the description ends with 5 -> 6.
  port_.deux.clear();
  // Asked the bout, the port confirms the current relay (5): the same bout removes it.
  ASSERT_TRUE(commande_fenetre_piste(*f_, "RemettreTitulaire" + std::to_string(e)));
  EXPECT_EQ(nieme(get_prop(rencontre_, sym("remplacement")), f_->ind_prem_eq == 1 ? 1 - e : e),
            nullptr);
  ASSERT_TRUE(mettre_remplacant(*f_, e, 5));
  aller_au_relais(7);
  ASSERT_TRUE(commande_fenetre_piste(*f_, "RemettreTitulaire" + std::to_string(e)));
  const std::string d = decrire_remplacant(*f_, e, false, etat);
  EXPECT_EQ(etat, 3);
  EXPECT_NE(d.find("(5 -> 6)"), std::string::npos) << d;
  EXPECT_NE(get_prop(f_->entite, sym("entite1")), remplacant_);
  // The match finishes and keeps its substitution.
  f_->score_droite = 45;
  f_->score_gauche = 30;
  memoriser_etat_match(*f_);
  ASSERT_TRUE(enregistrerMatchTermine(*f_, false, true));
  EXPECT_NE(AloToTexte(get_prop(rencontre_, sym("remplacement"))), "");
}

TEST_F(RemplacantsPiste, ATeamWithoutSubstituteAndTheApparatusRequests) {
  installer_rencontre(false);
  const int e = equipe_haute();
  port_.montres.clear();
  EXPECT_FALSE(mettre_remplacant(*f_, 1 - e, f_->round));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte_maj("pasRemplacant"));
  // The substitute asked by the apparatus: announced only while made by hand.
  installer_rencontre(true);
  EXPECT_FALSE(demande_remplacant(*f_, e, "R"));
  EXPECT_EQ(get_prop(rencontre_, sym("remplacement")), nullptr);
  remplacant_manuel() = false;
  EXPECT_FALSE(demande_remplacant(*f_, e, " "));
  EXPECT_TRUE(demande_remplacant(*f_, e, "R"));
  EXPECT_FALSE(demande_remplacant(*f_, e, "R"));  // already in
  int etat = 0;
  decrire_remplacant(*f_, e, false, etat);
  EXPECT_EQ(etat, 2);
  ASSERT_TRUE(oter_remplacant(*f_, e, false));
  decrire_remplacant(*f_, e, false, etat);
  EXPECT_EQ(etat, 1);
}

}  // namespace
}  // namespace valdore
