// The set-up of the pistes tests: a competition of the tables engine tests with its pools
// layer, four manual pistes 1 to 4 in the piste table (the competition's piste names "1 2 3
// 4"), fencers of a known strength, a round of pools composed through the program's own
// composition, the bouts of a round typed into the bout entry, and the state of the pools
// and tables as a text for comparing two runs.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lang/lists.h"
#include "pools/barrage.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_results.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/pool_round_entry.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"
#include "referees_pistes/timetable.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "tables/bout_results.h"
#include "tables/constitution.h"
#include "tables/match_codes.h"
#include "tables/table_fixture.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"

namespace valdore::essai {

class PistesEssai : public CompetitionEssai {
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
    put_prop(competition_, new Chaine("1 2 3 4"), StrToSym("noms_pistes"));
    TFicheEntites& tp = table("piste");
    pistes_.clear();
    for (const char* n : {"1", "2", "3", "4"}) {
      Alo* e = StrToAlo(std::string("{[piste \"") + n + "\"]}");
      put_prop(e, StrToSym("piste"), sym_classe());
      tp.inserer_ligne(e);
      pistes_.push_back(e);
    }
    force_.clear();
  }
  void TearDown() override {
    liberer_fenetres_pistes();
    installer_barrage_poule(nullptr);
    installer_barrage_exemptes(nullptr);
    installer_barrage_tour(nullptr);
    installer_port_poules_saisie(PortPoulesSaisie{});
    installer_port_classements(PortClassements{});
    vider_poules();
    vider_classements();
    raz_dossiers_poules();
    CompetitionEssai::TearDown();
  }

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
  Alo* ligne_tour(int poules) {
    Alo* r = ligne_formule("tour_de_poules", garder(creer_objet()));
    put_prop(r, IntToEnt(poules), StrToSym("nombre_poules"));
    return r;
  }
  // The round composed with the answers: pools, confirmation, qualified.
  void composer(int poules, int qualifies) {
    installer_interaction(&port_scripte());
    port_scripte().ajouter_reponse(ReponseScriptee::champs({std::to_string(poules)}));
    port_scripte().ajouter_reponse(ReponseScriptee::oui());
    port_scripte().ajouter_reponse(ReponseScriptee::champs({std::to_string(qualifies)}));
    ASSERT_TRUE(fiche_poules::constitution2Click()) << port_scripte().dernier_texte();
    EXPECT_EQ(port_scripte().reponses_en_attente(), 0u);
  }
  // Every bout of the round typed by its code into the bout entry (scores of competitors at
  // the higher and lower place), the winner confirmed.
  void tirer_tour(int tour, const std::function<std::pair<int, int>(Alo*, Alo*)>& score) {
    for (int k = 1; k <= nb_poules_tour(tour); ++k) {
      Alo* p = get_poule(tour, k, "essai");
      Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
      const int n = longueur(feuille);
      for (int haute = 2; haute <= n; ++haute)
        for (int basse = 1; basse < haute; ++basse) {
          EtatSaisie s;
          s.sorte = StrToSym("matchPoule");
          s.bout = decode_match_pou_et_verifie(std::to_string(k) + caractere_place(haute) + caractere_place(basse));
          EXPECT_TRUE(s.bout.valide);
          auto [a, b] = score(nieme(feuille, haute - 1), nieme(feuille, basse - 1));
          s.score1 = std::to_string(a);
          s.score2 = std::to_string(b);
          EXPECT_TRUE(memoriser_match_poule(s));
        }
    }
  }
  // Status and touches of every cell of the round's pools.
  static std::string image_poules(int tour) {
    std::string r;
    for (int k = 1; k <= nb_poules_tour(tour); ++k) {
      Alo* p = get_poule(tour, k, "essai");
      const int n = longueur(get_prop(p, StrToSym("les_tir_feuille")));
      r += "poule " + std::to_string(k) + ":";
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          if (i != j) r += " " + AloToTexte(nieme(cellule_poule(p, i, j), 0)) + AloToTexte(nieme(cellule_poule(p, i, j), 1));
      r += "\n";
    }
    return r;
  }
  // Competitors, scores and winner of every match of the cached tables.
  static std::string image_tableaux() {
    std::vector<std::string> lignes;
    for (Alo* t : cache_tableaux()) {
      std::string l = AloToTexte(get_prop(t, sym_nom())) + " " + AloToTexte(get_prop(t, StrToSym("etat"))) + ":";
      for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
        Alo* lm = liste_match(car(c));
        l += " " + AloToTexte(get_prop(nieme(lm, 0), sym_nom())) + "/" + AloToTexte(get_prop(nieme(lm, 1), sym_nom())) +
             "=" + AloToTexte(nieme(lm, 2)) + "/" + AloToTexte(nieme(lm, 3)) + ">" +
             AloToTexte(get_prop(nieme(lm, 4), sym_nom()));
      }
      lignes.push_back(l);
    }
    std::sort(lignes.begin(), lignes.end());
    std::string r;
    for (const std::string& l : lignes) r += l + "\n";
    return r;
  }

  std::vector<Alo*> pistes_;
  std::map<Alo*, int> force_;
  GardeServices garde_;
};

}  // namespace valdore::essai
