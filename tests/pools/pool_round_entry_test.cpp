// Entry into a round of pools: the entry ranking from the entity table, the qualified of
// the previous round, the exempted.
#include "pool_fixture.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_rows.h"
#include "services/web_services.h"
#include "support/shown_dialogs.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class EntreeTour : public PoulesEssai {
 protected:
  static std::string rangs(Alo* lignes) {
    std::string t;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      t += (t.empty() ? "" : " ") + AloToStr(nieme(car(c), COL_STATUT)) +
           AloToStr(nieme(car(c), COL_RANG)) + get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom());
    return t;
  }
  Alo* avec_serie(int cle, const char* nom, int serie) {
    if (!fra_) fra_ = nation(1, "FRA");
    Alo* e = tireur(cle, nom, fra_);
    if (serie) put_prop(e, IntToEnt(serie), StrToSym("serie"));
    put_prop(e, StrToSym("present"), StrToSym("presence"));
    return e;
  }
  Alo* fra_ = nullptr;
};

TEST_F(EntreeTour, FirstRoundRanksBySeriesAndLeavesOutWithdrawnFencers) {
  avec_serie(1, "A", 3);
  avec_serie(2, "B", 1);
  avec_serie(3, "C", 0);
  avec_serie(4, "D", 1);
  Alo* forfait = avec_serie(5, "E", 2);
  put_prop(forfait, StrToSym("forfait"), StrToSym("status"));
  tour(2);
  bool ok = false;
  Alo* l = entrants_du_tour(1, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(rangs(l), "q1B q1D q3A q4C");
  EXPECT_EQ(get_prop_entier(tour_de_poules_formule(1), StrToSym("entites_depart")), 4);
  EXPECT_EQ(get_prop_entier(tour_de_poules_formule(1), StrToSym("entites_dans_poules")), 4);
  EXPECT_EQ(message_dernier_dialogue().rfind(message("tir_pas_pris", IntToEnt(1)), 0), 0u);
  liberer(l);
}

TEST_F(EntreeTour, QualifiedRowsAfterTheNewEntrants) {
  std::vector<Alo*> t;
  for (int k = 1; k <= 4; ++k)
    t.push_back(tireur(k, std::string(1, static_cast<char>('A' + k - 1))));
  // Qualified rows of ranks 1, 2, 2, 4 (and one eliminated), after two new entrants.
  Alo* rows = nullptr;
  const char* statut[] = {"q", "q", "q", "x", "e"};
  const int rang[] = {1, 2, 2, 4, 5};
  Alo* e = tireur(5, "E");
  t.push_back(e);
  for (int k = 4; k >= 0; --k)
    rows = cons(cons(StrToSym(statut[k]),
                     cons(IntToEnt(rang[k]), cons(t[static_cast<size_t>(k)], nullptr))),
                rows);
  Alo* q = appliquer_statuts_qualifies(rows, false, 2, true);
  EXPECT_EQ(rangs(q), "q3A q4B q4C q6D");
  liberer(q);
  put_prop(t[1], StrToSym("abandon"), StrToSym("status"));
  q = appliquer_statuts_qualifies(rows, false, 2, true);
  EXPECT_EQ(rangs(q), "q3A q4C q5D");
  liberer(q);
  // An abandon accepted: the fencer enters and is normal again.
  dialogues_.effacer();
  q = appliquer_statuts_qualifies(rows, true, 0, true);
  EXPECT_EQ(rangs(q), "q1A q2B q2C q4D");
  EXPECT_EQ(get_prop(t[1], StrToSym("status")), StrToSym("normal"));
  liberer(q);
  liberer(rows);
}

// More exempted than the round can spare left fewer than two to fence and no way out.
TEST_F(EntreeTour, ExemptedAreLimitedSoThatTwoFenceTheRound) {
  for (int k = 1; k <= 5; ++k)
    avec_serie(k, std::string(1, static_cast<char>('A' + k - 1)).c_str(), k);
  Alo* r = tour(1);
  put_prop(r, IntToEnt(2), StrToSym("entites_exemptees"));
  dialogues_.ajouter_reponse(repondre_champs({"5"}));
  bool ok = false;
  Alo* l = entrants_du_tour(1, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(get_prop_entier(r, StrToSym("entites_exemptees")), 3);
  EXPECT_EQ(message_dernier_dialogue(), message("exemptes_limites", IntToEnt(3)));
  EXPECT_EQ(get_prop_entier(r, StrToSym("entites_dans_poules")), 2);
  EXPECT_EQ(rangs(l), "x1A x2B x3C q4D q5E");
  liberer(l);
  // Cancelling the count cancels the entry.
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  EXPECT_EQ(entrants_du_tour(1, ok), nullptr);
  EXPECT_FALSE(ok);
}

TEST_F(EntreeTour, EntityListChecks) {
  Alo* fra = nation(1, "FRA");
  Alo* sans = nation(2, "France");
  Alo* a = tireur(1, "A", fra);
  Alo* b = tireur(2, "B", sans);
  tireur(3, "C", fra);
  put_prop(a, StrToChaine("L1"), StrToSym("licence_fie"));
  put_prop(b, StrToChaine("l1 "), StrToSym("licence_fie"));
  // A national competition: only the nations are checked; the user stops here.
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_FALSE(verifier_tireurs_fie(false, false, false));
  const std::string q = message_dernier_dialogue();
  EXPECT_NE(q.find(texte("tireursBadNation")), std::string::npos);
  EXPECT_EQ(q.find(texte("tireursSansLicence")), std::string::npos);
  // The international federation's rules with the 2019 exchange: identifiers from the keys,
  // the missing and the shared licences counted; strict refuses.
  put_prop(b, fra, StrToSym("nation1"));
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_TRUE(verifier_tireurs_fie(true, true, false));
  EXPECT_EQ(get_prop_texte(b, StrToSym("id")), "2");
  EXPECT_NE(message_dernier_dialogue().find(texte("tireursSansLicence")), std::string::npos);
  put_prop(b, nullptr, StrToSym("id"));
  put_prop(b, StrToChaine(" "), StrToSym("id"));
  EXPECT_FALSE(verifier_tireurs_fie(true, true, true));
  // Nothing to report: no question.
  for (int k = 1; k <= 3; ++k) {
    Alo* e = entite_ligne(StrToSym("tireur"), k);
    put_prop(e, StrToChaine("L" + std::to_string(k)), StrToSym("licence_fie"));
    put_prop(e, StrToChaine("I" + std::to_string(k)), StrToSym("id"));
    put_prop(e, fra, StrToSym("nation1"));
  }
  dialogues_.effacer();
  EXPECT_TRUE(verifier_tireurs_fie(true, true, true));
}

// The entry of a round checks the entity lists under the 2019 exchange when the web
// service's settings say so (the settings text received, "xml_fie_2019=1").
TEST_F(EntreeTour, TheXml2019ChecksFollowTheWebServicesSetting) {
  struct Web : ServicesWeb {
    std::string reglages;
    std::string reglages_service() override { return reglages; }
  } web;
  installer_services_web(&web);
  put_prop(competition_, StrToChaine("FIE"), StrToSym("championnat"));
  Alo* a = avec_serie(1, "A", 1);
  Alo* b = avec_serie(2, "B", 2);
  for (Alo* e : {a, b})
    put_prop(e, StrToChaine("L" + get_prop_texte(e, sym_nom())), StrToSym("licence_fie"));
  tour(1);
  bool ok = false;
  Alo* l = entrants_du_tour(1, ok);
  ASSERT_TRUE(ok);
  liberer(l);
  EXPECT_FALSE(xml_fie_2019());
  EXPECT_EQ(get_prop(a, StrToSym("id")), nullptr);  // no identifier asked without the setting
  web.reglages = "a=1\rxml_fie_2019=1\r";
  EXPECT_TRUE(xml_fie_2019());
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  l = entrants_du_tour(1, ok);
  ASSERT_TRUE(ok);
  liberer(l);
  EXPECT_EQ(get_prop_texte(a, StrToSym("id")), "1");
  EXPECT_EQ(get_prop_texte(b, StrToSym("id")), "2");
  installer_services_web(nullptr);
}

// In a team competition the teams' series come from their fencers when too few teams have
// a series of their own, when one holds something else, or when the competition asks.
TEST_F(EntreeTour, TeamSeriesAreComputedFromTheirFencersWhenNeeded) {
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  std::vector<Alo*> equipes;
  for (int k = 1; k <= 4; ++k)
    equipes.push_back(entite("equipe", k, "[nom \"E" + std::to_string(k) + "\"]"));
  struct Cas {
    std::vector<const char*> series;  // "" none, "x" a text
    bool deja;
    bool attendu;
  };
  const Cas cas[] = {
      {{"1", "2", "3", "4"}, false, false},  // every team has one
      {{"1", "2", "", ""}, false, false},    // half of them
      {{"1", "", "", ""}, false, true},      // fewer than half
      {{"", "", "", ""}, false, true},       // none
      {{"1", "2", "3", "x"}, false, true},   // one holds a text
      {{"1", "2", "3", "4"}, true, true},    // the competition asks
  };
  for (const Cas& c : cas) {
    for (size_t i = 0; i < equipes.size(); ++i) {
      const std::string v = c.series[i];
      put_prop(equipes[i],
               v.empty()  ? nullptr
               : v == "x" ? static_cast<Alo*>(StrToChaine("x"))
                          : IntToEnt(std::stoi(v)),
               StrToSym("serie"));
    }
    put_prop(competition_, c.deja ? sym_vrai() : nullptr,
             StrToSym("calcul_serie_avec_tireurs_deja"));
    EXPECT_EQ(calcul_equipes_necessaire(false), c.attendu)
        << c.series[0] << c.series[1] << c.series[2] << c.series[3];
  }
  EXPECT_FALSE(calcul_equipes_necessaire(true));
  put_prop(competition_, sym_vrai(), StrToSym("calcul_points_avec_tireurs"));
  EXPECT_TRUE(calcul_equipes_necessaire(true));
}

}  // namespace
}  // namespace valdore::essai
