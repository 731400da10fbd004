// The set-up shared by the pools and rankings tests: the language texts, the built-in
// dictionary of an individual competition, an open competition with a formula, the fencer,
// nation and formula tables, a temporary competition folder and a manual clock. Stores are
// emptied and station flags reset after each test.
#pragma once

#include "build_paths.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "pools/bout_order.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "services/network_services.h"
#include "support/language_setup.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

class PoulesEssai : public ::testing::Test {
 protected:
  // Every service and registered seam put back as it was after each test (first member:
  // taken before SetUp, put back after TearDown).
  GardeServices garde_services_;

  void SetUp() override {
    preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    raz_etat_poste();
    installer_horloge(&horloge_);
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    competition_ = creer_objet();
    put_prop(competition_, StrToSym("epee"), StrToSym("arme"));
    put_prop(competition_, sym_masculin(), sym_sexe());
    put_prop(competition_, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), competition_);
    formule_ = creer_objet();
    setqq(StrToSym("ma_formule"), formule_);
    services_reseau().raz_date_OED();
    raz_rapport_chargement();
    fixer_mode_accumulation(false);
    installer_services_entites();
    installer_services_pools();
    raz_dossiers_poules();
    const std::string d = dossier_.chemin();
    dossiers_poules().competition = [d] { return d; };
    for (const char* c : {"nation", "tireur", "arbitre", "tour_de_poules", "suite_tableaux"})
      tables_.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
  }

  void TearDown() override {
    vider_poules();
    vider_classements();
    oublier_ordre_des_matches();
    fixer_chemin_ordre_des_matches(std::string(VALDORE_RESOURCES_DIR) + "/OrdreMatches.txt");
    tables_.clear();
    setqq(StrToSym("ma_formule"), nullptr);
    setqq(StrToSym("ma_competition"), nullptr);
    raz_etat_poste();
    raz_dossiers_poules();
    installer_services_pools();
    installer_calcul_code_ligue(nullptr);
    installer_horloge(nullptr);
    installer_dialogues(nullptr);
  }

  TFicheEntites& table(const char* classe) {
    for (auto& t : tables_)
      if (t->classe_table == StrToSym(classe)) return *t;
    tables_.push_back(std::make_unique<TFicheEntites>(StrToSym(classe)));
    return *tables_.back();
  }

  // A new entity of the class put into its table with that key.
  Alo* entite(const char* classe, int cle, const std::string& champs) {
    Alo* e = StrToAlo("{" + champs + "}");
    put_prop(e, StrToSym(classe), sym_classe());
    TFicheEntites& t = table(classe);
    t.ajouter_ligne_chargee(e);
    fixer_cle_entite(t, e, cle);
    return e;
  }

  // A fencer of that key and name, of a nation when given.
  Alo* tireur(int cle, const std::string& nom, Alo* nation = nullptr) {
    Alo* e = entite("tireur", cle, "[nom \"" + nom + "\"]");
    if (nation) put_prop(e, nation, StrToSym("nation1"));
    return e;
  }

  Alo* nation(int cle, const std::string& nom) {
    return entite("nation", cle, "[nom \"" + nom + "\"]");
  }

  // A round of pools row (round n) with its number of pools.
  Alo* tour(int nombre_poules) {
    return entite("tour_de_poules", nb_entites(StrToSym("tour_de_poules")) + 1,
                  "[nombre_poules " + std::to_string(nombre_poules) + "]");
  }

  void etat(const char* e, const char* etape, int n) {
    put_prop(formule_, StrToSym(e), StrToSym("etat"));
    put_prop(formule_, etape ? StrToSym(etape) : nullptr, StrToSym("etatTour"));
    put_prop(formule_, IntToEnt(n), StrToSym("nutour"));
  }

  std::string chemin(const std::string& nom) const { return dossier_ / nom; }

  DialoguesEnregistres dialogues_;
  HorlogeManuelle horloge_;
  DossierTemporaire dossier_;
  Alo* competition_ = nullptr;
  Alo* formule_ = nullptr;
  std::vector<std::unique_ptr<TFicheEntites>> tables_;
};

// A list of integers.
inline Alo* entiers(std::initializer_list<int> valeurs) {
  Alo* l = nullptr;
  for (auto it = std::rbegin(valeurs); it != std::rend(valeurs); ++it) l = cons(IntToEnt(*it), l);
  return l;
}

// Six fencers A to F of the first round of pools, the round being fenced, and pools of the
// first n of them (held until the test ends).
class PouleEssai : public PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    for (int k = 1; k <= 6; ++k)
      t_.push_back(tireur(k, std::string(1, static_cast<char>('A' + k - 1))));
    tour_ = tour(1);
    etat("poules", "en_cours", 1);
  }
  void TearDown() override {
    for (Alo*& p : poules_) dereferencer(p);
    PoulesEssai::TearDown();
  }
  Alo* poule_de(int n) {
    Alo* l = nullptr;
    for (int k = n - 1; k >= 0; --k) l = cons(t_[static_cast<size_t>(k)], l);
    Alo* p = poule(1, 1, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    incr_compte(p);
    poules_.push_back(p);
    return p;
  }
  std::vector<Alo*> t_, poules_;
  Alo* tour_ = nullptr;
};

}  // namespace valdore::essai
