// A competition of the tables engine tests with its pools layer, for the tests that run
// rounds of pools through the program's own operations: the pools layer installed over the
// test's folder (entry, rankings, barrages, five-touch bouts), fencers of a known strength
// (their series), a round of pools in the formula, its composition with the scripted
// answers, and every bout of a round typed by its code into the bout entry.
#pragma once

#include "lang/lists.h"
#include "pools/barrage.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "support/scripted_interaction.h"
#include "tables/bout_results.h"
#include "tables/match_codes.h"
#include "tables/table_fixture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace valdore::essai {

class TourPoulesEssai : public CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    installer_services_pools();
    raz_dossiers_poules();
    const std::string d = dossier_.chemin();
    dossiers_poules().competition = [d] { return d; };
    installer_poules_saisie();
    installer_classements_poules();
    installer_barrages();
    put_prop(formule_, IntToEnt(5), StrToSym("nombre_touches_poules"));
    force_.clear();
  }
  void TearDown() override {
    vider_poules();
    vider_classements();
    raz_dossiers_poules();
    CompetitionEssai::TearDown();
  }

  // n fencers present of a three-letter nation, their series (and strength) 1 .. n.
  std::vector<Alo*> inscrits(int n) {
    std::vector<Alo*> t = tireurs(n);
    TFicheEntites& tn = table("nation");
    Alo* fra = StrToAlo("{[nom \"FRA\"]}");
    put_prop(fra, StrToSym("nation"), sym_classe());
    tn.inserer_ligne(fra);
    for (size_t i = 0; i < t.size(); ++i) {
      put_prop(t[i], IntToEnt(static_cast<int>(i) + 1), StrToSym("serie"));
      put_prop(t[i], StrToSym("present"), StrToSym("presence"));
      put_prop(t[i], fra, StrToSym("nation1"));
      force_[t[i]] = static_cast<int>(i) + 1;
    }
    return t;
  }
  // A round of pools appended to the formula.
  Alo* ligne_tour(int poules) {
    Alo* r = ligne_formule("tour_de_poules", garder(creer_objet()));
    put_prop(r, IntToEnt(poules), StrToSym("nombre_poules"));
    return r;
  }
  // The round composed with the answers (the scripted port installed): pools, confirmation,
  // qualified.
  void composer(int poules, int qualifies) {
    installer_interaction(&port_scripte());
    port_scripte().ajouter_reponse(ReponseScriptee::champs({std::to_string(poules)}));
    port_scripte().ajouter_reponse(ReponseScriptee::oui());
    port_scripte().ajouter_reponse(ReponseScriptee::champs({std::to_string(qualifies)}));
    ASSERT_TRUE(fiche_poules::constitution2Click()) << port_scripte().dernier_texte();
    EXPECT_EQ(port_scripte().reponses_en_attente(), 0u);
  }
  // Every bout of every pool of the round typed by its code into the bout entry (scores of
  // the competitors at the higher and the lower place; avant_saisie run before each), every
  // pool complete at the end; the number of bouts.
  int tirer_tour(int tour, const std::function<std::pair<int, int>(Alo*, Alo*)>& score) {
    int bouts = 0;
    for (int k = 1; k <= nb_poules_tour(tour); ++k) {
      Alo* p = get_poule(tour, k, "essai");
      Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
      const int n = longueur(feuille);
      for (int haute = 2; haute <= n; ++haute)
        for (int basse = 1; basse < haute; ++basse) {
          EtatSaisie s;
          s.sorte = StrToSym("matchPoule");
          s.bout = decode_match_pou_et_verifie(std::to_string(k) + caractere_place(haute) +
                                               caractere_place(basse));
          EXPECT_TRUE(s.bout.valide);
          auto [a, b] = score(nieme(feuille, haute - 1), nieme(feuille, basse - 1));
          s.score1 = std::to_string(a);
          s.score2 = std::to_string(b);
          if (avant_saisie) avant_saisie();
          EXPECT_TRUE(memoriser_match_poule(s));
          ++bouts;
        }
      EXPECT_EQ(get_prop(p, StrToSym("complete")), sym_vrai()) << "pool " << k;
    }
    return bouts;
  }

  std::map<Alo*, int> force_;  // the strength of each fencer of inscrits (1 the best)
};

}  // namespace valdore::essai
