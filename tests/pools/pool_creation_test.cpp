// The composition of a round: the dialogs and their suggestions, the pools made in the
// store with the round's values, the entry ranking stored and the phase moved on; absurd
// numbers refused with their range; cancels that leave nothing behind.
#include "platform/random_source.h"
#include "pool_fixture.h"
#include "pools/barrage.h"
#include "pools/formula.h"
#include "pools/number_input.h"
#include "pools/pool_creation.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "pools/round_closing.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

using R = ReponseScriptee;

class CreationPoules : public PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_interaction(&port_scripte());
    SourceHasard::commune().semer(11);
  }
  void TearDown() override { PoulesEssai::TearDown(); }
  // n present fencers of series 1..n, all of one nation.
  std::vector<Alo*> tireurs_presents(int n) {
    Alo* fra = nation(1, "FRA");
    std::vector<Alo*> r;
    for (int k = 1; k <= n; ++k) {
      char nom[8];
      std::snprintf(nom, sizeof nom, "T%02d", k);
      Alo* e = tireur(k, nom, fra);
      put_prop(e, IntToEnt(k), StrToSym("serie"));
      put_prop(e, StrToSym("present"), StrToSym("presence"));
      r.push_back(e);
    }
    return r;
  }
  // The members of pool k of round 1 by name, blank-separated.
  static std::string membres(int k) {
    std::string r;
    for (Alo* c = get_prop(poule_en_cache(1, k), StrToSym("les_tir_cons")); consp(c); c = cdr(c))
      r += (r.empty() ? "" : " ") + get_prop_texte(car(c), sym_nom());
    return r;
  }
  InteractionScriptee& port() { return port_scripte(); }
  GardeServices garde_;
};

TEST_F(CreationPoules, SuggestionLinesOfTheNumberOfPools) {
  auto ligne = [](const char* cle, std::initializer_list<int> v) {
    Alo* args = entiers(v);
    const std::string r = "\r" + message(cle, args);
    liberer(args);
    return r;
  };
  // 20 entrants: 2 of 10, 3 of 7 or 6, 4 of 5, 5 of 4.
  EXPECT_EQ(suggestions_nombre_poules(20),
            ligne("x_poule_de", {2, 10}) + ligne("x_poule_de_ou", {3, 7, 6}) +
                ligne("x_poule_de", {4, 5}) + ligne("x_poule_de", {5, 4}));
  // 23 entrants: 80 % rounded down, 70 % rounded up, with the exact figures.
  Alo* a80 = entiers({80, 18});
  Alo* a70 = entiers({70, 17});
  EXPECT_EQ(suggestion_qualifies(23, 80, false), message("fait", a80) + "  (18.40)");
  EXPECT_EQ(suggestion_qualifies(23, 70, true), message("fait", a70) + "  (16.10)");
  liberer(a80);
  liberer(a70);
  Alo* a1 = entiers({70, 1});
  EXPECT_EQ(suggestion_qualifies(1, 70, true), message("fait", a1) + "  (0.70)");
  liberer(a1);
}

TEST_F(CreationPoules, ARoundIsComposedIntoThePoolStore) {
  tireurs_presents(20);
  Alo* r = tour(3);
  etat("poules", "constitution", 1);
  // 11 pools for 20 is refused, then 3 pools confirmed, 14 qualified asked.
  port().ajouter_reponse(R::champs({"11"}));
  port().ajouter_reponse(R::champs({"3"}));
  port().ajouter_reponse(R::oui());
  port().ajouter_reponse(R::champs({"14"}));
  ASSERT_TRUE(fiche_poules::constitution2Click());
  EXPECT_EQ(port().reponses_en_attente(), 0u);
  // The dialog of the number of pools showed the suggestions; 11 was an error.
  const std::string premier = port().texte(0);
  EXPECT_EQ(premier.rfind(message("poules_tno", IntToEnt(1)), 0), 0u);
  EXPECT_NE(premier.find(suggestions_nombre_poules(20)), std::string::npos);
  EXPECT_EQ(port().texte(1), texte_hors_bornes(texte("nombre_poules"), 1, 10));
  EXPECT_NE(port().texte(4).find(suggestion_qualifies(20, 80, false)), std::string::npos);
  // Round values and pools: two pools of 7, one of 6, along the serpentine.
  EXPECT_EQ(get_prop_entier(r, StrToSym("nombre_poules")), 3);
  EXPECT_EQ(get_prop_entier(formule_, StrToSym("nombre_poules")), 3);
  EXPECT_EQ(get_prop_entier(r, StrToSym("entites_par_poule")), 7);
  EXPECT_EQ(get_prop_entier(r, StrToSym("qualifies")), 14);
  EXPECT_EQ(get_prop_entier(r, StrToSym("entites_fin")), 14);
  EXPECT_EQ(get_prop_entier(formule_, StrToSym("nombre_entites")), 20);
  EXPECT_EQ(membres(1), "T01 T06 T07 T12 T13 T18 T19");
  EXPECT_EQ(membres(2), "T02 T05 T08 T11 T14 T17 T20");
  EXPECT_EQ(membres(3), "T03 T04 T09 T10 T15 T16");
  EXPECT_EQ(poule_en_cache(1, 4), nullptr);
  Alo* p1 = poule_en_cache(1, 1);
  EXPECT_EQ(AloToTexte(get_prop(p1, StrToSym("ordre_des_matches"))), "odm7");
  EXPECT_GT(get_prop_entier(p1, StrToSym("numSave")), 0);
  EXPECT_EQ(AloToTexte(get_prop(competition_, StrToSym("poules_a_saisir"))), "(1 2 3)");
  EXPECT_EQ(AloToTexte(get_prop(competition_, StrToSym("poules_a_imprimer"))), "(1 2 3)");
  // The entry ranking is stored; the phase is the round's fencing.
  EXPECT_EQ(longueur(get_fic_clas("claspou_init_1.txt")), 20);
  EXPECT_TRUE(etat_est("poules", "en_cours"));
  EXPECT_EQ(tour_phase(), 1);
  EXPECT_FALSE(composition_poules_en_cours());
}

// A number that cannot be is refused with what was asked and the range allowed, and asked
// again; nothing is made of it.
TEST_F(CreationPoules, AbsurdNumbersAreRefusedWithTheRangeAllowed) {
  tireurs_presents(20);
  Alo* r = tour(3);
  etat("poules", "constitution", 1);
  for (const char* p : {"-3", "0", "11", "999999"}) port().ajouter_reponse(R::champs({p}));
  port().ajouter_reponse(R::champs({"4"}));
  port().ajouter_reponse(R::oui());
  for (const char* q : {"-1", "21"}) port().ajouter_reponse(R::champs({q}));
  port().ajouter_reponse(R::champs({"12"}));
  ASSERT_TRUE(fiche_poules::constitution2Click());
  EXPECT_EQ(port().reponses_en_attente(), 0u);
  const std::string pools = texte_hors_bornes(texte("nombre_poules"), 1, 10);
  const std::string index = texte_hors_bornes(texte("qualifies_indice"), 0, 20);
  for (size_t i : {1u, 3u, 5u, 7u}) EXPECT_EQ(port().texte(i), pools) << i;
  EXPECT_EQ(port().texte(11), index);
  EXPECT_EQ(port().texte(13), index);
  EXPECT_NE(pools.find("10"), std::string::npos);
  EXPECT_EQ(get_prop_entier(r, StrToSym("nombre_poules")), 4);
  EXPECT_EQ(get_prop_entier(r, StrToSym("qualifies")), 12);
}

TEST_F(CreationPoules, CancelsLeaveTheRoundAtItsComposition) {
  tireurs_presents(9);
  tour(3);
  etat("poules", "constitution", 1);
  // The number of pools cancelled.
  port().ajouter_reponse(R::annuler());
  EXPECT_FALSE(fiche_poules::constitution2Click());
  // The qualified cancelled, after the confirmation.
  port().ajouter_reponse(R::champs({"3"}));
  port().ajouter_reponse(R::oui());
  port().ajouter_reponse(R::annuler());
  EXPECT_FALSE(fiche_poules::constitution2Click());
  EXPECT_EQ(nb_poules_en_cache(), 0);
  EXPECT_EQ(get_fic_clas("claspou_init_1.txt"), nullptr);
  EXPECT_TRUE(etat_est("poules", "constitution"));
  EXPECT_EQ(get_prop(competition_, StrToSym("poules_a_saisir")), nullptr);
  // A refused confirmation asks the number again.
  port().effacer();
  port().ajouter_reponse(R::champs({"2"}));
  port().ajouter_reponse(R::non());
  port().ajouter_reponse(R::annuler());
  EXPECT_FALSE(fiche_poules::constitution2Click());
  EXPECT_EQ(port().posees().size(), 3u);
  EXPECT_EQ(port().texte(2).rfind(message("poules_tno", IntToEnt(1)), 0), 0u);
}

TEST_F(CreationPoules, NobodyToEnterIsSaid) {
  tour(1);
  etat("poules", "constitution", 1);
  EXPECT_FALSE(fiche_poules::constitution2Click());
  EXPECT_EQ(port().dernier_texte(), texte("PasDeTireur"));
}

TEST_F(CreationPoules, SeparationCriteriaAreTheCompetitorFieldsOfTheirTypes) {
  Alo* r = tour(2);
  put_prop(r, StrToSym("nation"), StrToSym("critere_decal_1"));
  put_prop(r, StrToSym("club"), StrToSym("critere_decal_2"));
  const std::vector<Alo*> c = criteres_decalage(r, StrToSym("tireur"));
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c.front(), StrToSym("nation1"));
  EXPECT_EQ(c[1], StrToSym("club1"));
  EXPECT_TRUE(est_critere_decalage(StrToSym("club"), r));
  EXPECT_FALSE(est_critere_decalage(StrToSym("ligue"), r));
}

// With the qualified per pool set, no qualifiers dialog; the index is limited to what the
// pools leave.
TEST_F(CreationPoules, QualifiedPerPoolLimitTheIndex) {
  tireurs_presents(8);
  Alo* r = tour(2);
  put_prop(r, IntToEnt(3), StrToSym("qualifies_par_poule"));
  put_prop(r, IntToEnt(5), StrToSym("qualifies_indice"));
  etat("poules", "constitution", 1);
  port().ajouter_reponse(R::champs({"2"}));
  port().ajouter_reponse(R::oui());
  ASSERT_TRUE(fiche_poules::constitution2Click());
  EXPECT_EQ(get_prop_entier(r, StrToSym("qualifies_indice")), 2);
  EXPECT_EQ(get_prop_entier(r, StrToSym("qualifies")), 8);
  EXPECT_EQ(membres(1), "T01 T04 T05 T08");
}

// Exempted entities skip the pools; a tie across the exempted cut opens the barrage, whose
// cancel stops the composition.
TEST_F(CreationPoules, TheExemptedSkipThePoolsAfterTheirBarrage) {
  std::vector<Alo*> t = tireurs_presents(10);
  put_prop(t[2], IntToEnt(2), StrToSym("serie"));  // series 1, 2, 2, 4 ...: a tie across 2
  Alo* r = tour(2);
  put_prop(r, IntToEnt(2), StrToSym("entites_exemptees"));
  etat("poules", "constitution", 1);
  installer_barrages();
  // The barrage dialog as the user answers it: cancelled the first time; the second time the
  // tied T02 is moved out and the others keep their place.
  int barrages = 0;
  installer_dialogue_barrage([&barrages](const std::string&, const std::string&, const std::string&,
                                         int, int egalite, Alo* mauvais, Alo* bon, Alo* lignes,
                                         bool, bool) {
    if (++barrages == 1) return false;
    int gardes = 0;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      if (colonne_entiere(car(c), COL_RANG) == egalite &&
          get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom()) != "T02")
        ++gardes;
    for (Alo* c = lignes; consp(c); c = cdr(c)) {
      Alo* l = car(c);
      if (colonne_entiere(l, COL_RANG) != egalite) continue;
      const bool sorti = get_prop_texte(nieme(l, COL_ENTITE), sym_nom()) == "T02";
      set_nieme(l, COL_STATUT, sorti ? mauvais : bon);
      if (sorti) set_nieme(l, COL_RANG, IntToEnt(egalite + gardes));
    }
    return true;
  });
  // The count confirmed, the barrage cancelled: nothing is made.
  port().ajouter_reponse(R::ok());
  EXPECT_FALSE(fiche_poules::constitution2Click());
  EXPECT_EQ(nb_poules_en_cache(), 0);
  // Again: T03 keeps the place in the barrage (T02 moved out), then 2 pools, 4 qualified.
  port().ajouter_reponse(R::ok());
  port().ajouter_reponse(R::champs({"2"}));
  port().ajouter_reponse(R::oui());
  port().ajouter_reponse(R::champs({"4"}));
  ASSERT_TRUE(fiche_poules::constitution2Click());
  EXPECT_EQ(membres(1) + " / " + membres(2), "T02 T06 T07 T10 / T04 T05 T08 T09");
  EXPECT_EQ(get_prop_entier(r, StrToSym("entites_dans_poules")), 8);
  EXPECT_EQ(get_prop_entier(r, StrToSym("entites_fin")), 6);
  std::string exemptes;
  for (Alo* c = get_fic_clas("claspou_init_1.txt"); consp(c); c = cdr(c))
    if (nieme(car(c), COL_STATUT) == StrToSym("x"))
      exemptes += get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom()) + " ";
  EXPECT_EQ(exemptes, "T01 T03 ");
}

// Pools that may be split over pistes: declined, the round says so; in a wheelchair
// competition the size from which pools are doubled is asked.
TEST_F(CreationPoules, SplittablePoolsAreAskedAbout) {
  tireurs_presents(8);
  Alo* r = tour(2);
  put_prop(r, IntToEnt(2), StrToSym("qualifies_par_poule"));
  put_prop(formule_, StrToSym("oui"), StrToSym("poules_dedoublables"));
  etat("poules", "constitution", 1);
  port().ajouter_reponse(R::champs({"2"}));
  port().ajouter_reponse(R::oui());
  port().ajouter_reponse(R::non());
  ASSERT_TRUE(fiche_poules::constitution2Click());
  EXPECT_EQ(port().texte(2), texte("poules_dedoublables") + " ?");
  EXPECT_EQ(get_prop(r, StrToSym("poules_n_pistes")), sym_faux());
  put_prop(competition_, StrToSym("oui"), StrToSym("handisport"));
  etat("poules", "constitution", 1);
  port().ajouter_reponse(R::champs({"2"}));
  port().ajouter_reponse(R::oui());
  port().ajouter_reponse(R::oui());
  // Pools of 4 cannot be doubled from the size 6: refused with the range, then 3 kept.
  port().ajouter_reponse(R::champs({"6"}));
  port().ajouter_reponse(R::champs({"3"}));
  ASSERT_TRUE(fiche_poules::constitution2Click());
  EXPECT_EQ(port().dernier_texte(), texte("dedouble_poules_a") + " (0-4)");
  EXPECT_EQ(get_prop_entier(r, StrToSym("dedouble_poules")), 3);
  EXPECT_EQ(get_prop(r, StrToSym("poules_n_pistes")), nullptr);
}

TEST_F(CreationPoules, AffiliationsAreCounted) {
  std::vector<Alo*> t = tireurs_presents(5);
  Alo* a = entite("club", 1, "[nom \"Lyon\"]");
  Alo* b = entite("club", 2, "[nom \"Nice\"]");
  for (size_t i = 0; i < t.size(); ++i) put_prop(t[i], i < 3 ? a : b, StrToSym("club1"));
  const std::vector<Alo*> criteres = {StrToSym("club1")};
  Symbole* cle = StrToSym("compte_essai");
  raz_compteur_affiliations(criteres, VarianteLigue{}, cle, 0);
  Alo* l = liste3(t[0], t[1], t[3]);
  compter_affiliations(l, criteres, VarianteLigue{}, cle);
  liberer_cellules(l);
  EXPECT_EQ(get_prop_entier(a, cle), 2);
  EXPECT_EQ(get_prop_entier(b, cle), 1);
  raz_compteur_affiliations(criteres, VarianteLigue{}, cle, -1);
  EXPECT_EQ(get_prop(a, cle), nullptr);
}

}  // namespace
}  // namespace valdore::essai
