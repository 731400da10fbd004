// The set-up shared by the entity table tests: the language texts, the built-in dictionary
// of an individual competition installed on the class symbols, an open competition object,
// the recording dialog service, and table windows made on demand (closed at the end).
#pragma once

#include "base/texts.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/table_files.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/dialogs.h"
#include "services/network_services.h"
#include "support/language_setup.h"
#include "support/service_guard.h"
#include "ui/dialog_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace valdore::essai {

inline std::string lire_octets(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void ecrire_octets(const std::string& chemin, const std::string& contenu) {
  std::ofstream f(chemin, std::ios::binary);
  f << contenu;
}

// The hand-written competition folder of the tests.
inline std::string dossier_competition_essai() {
  return std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition";
}

class TablesEssai : public ::testing::Test {
 protected:
  // Every service and registered seam put back as it was after each test (first member:
  // taken before SetUp, put back after TearDown).
  GardeServices garde_services_;

  void SetUp() override {
    preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    effacer_dialogues_affiches();
    raz_etat_poste();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    competition_ = creer_objet();
    put_prop(competition_, StrToSym("epee"), StrToSym("arme"));
    put_prop(competition_, sym_masculin(), sym_sexe());
    put_prop(competition_, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), competition_);
    services_reseau().raz_date_OED();
    raz_rapport_chargement();
    fixer_mode_accumulation(false);
    installer_services_entites();
  }

  void TearDown() override {
    tables_.clear();
    setqq(StrToSym("ma_competition"), nullptr);
    raz_etat_poste();
    installer_dialogues(nullptr);
    installer_fabrique_saisie(nullptr);
    installer_chercher_entite_par_cle(nullptr);
    installer_calcul_code_ligue(nullptr);
    outils_tables() = OutilsTables{};
  }

  // A new table window of the class (closed with the test).
  TFicheEntites& table(const char* classe) {
    tables_.push_back(std::make_unique<TFicheEntites>(StrToSym(classe)));
    return *tables_.back();
  }

  // The five tables of the test competition, loaded from a folder and resolved.
  void charger_competition(const std::string& dossier) {
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"})
      charger(&table(c), dossier);
    for (auto& t : tables_) remplacer_cles(t.get());
  }

  // A new entity of a class with fields given as value text ("[nom \"DUPONT\"] ...").
  static Alo* entite(const char* classe, const std::string& champs) {
    Alo* e = StrToAlo("{" + champs + "}");
    put_prop(e, StrToSym(classe), sym_classe());
    return e;
  }

  // The entity of a table by its nom (nil when none).
  static Alo* par_nom(TFicheEntites& t, const std::string& nom) {
    Alo* e = nullptr;
    ligne_par_nom(t.classe_table, nom, e);
    return e;
  }

  Alo* competition_ = nullptr;
  DialoguesEnregistres dialogues_;
  std::vector<std::unique_ptr<TFicheEntites>> tables_;
};

}  // namespace valdore::essai
