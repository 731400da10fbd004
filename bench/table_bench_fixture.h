// The set-up shared by the benchmarks of the tables engine: the language texts and the
// dictionary of an individual competition, an open competition and formula, a fencer table
// of n fencers (clubs, leagues and nations as separation values), a formula whose series
// and descriptions are given as values, the stored ranking after the pools, and an
// interaction port that answers every question with its default.
#pragma once

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "support/language_setup.h"
#include "tables/formula_access.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_services.h"
#include "tables/table_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore::banc {

// The name of the running benchmark program, for its temporary folder.
inline std::string nom_banc() { return std::to_string(::getpid()); }

namespace fs = std::filesystem;

// Every question gets its default answer, every choice its preselection.
class PortParDefaut : public InteractionConsole {
 public:
  void message(SorteMessage, const std::string&) override {}
  bool avertissement(const std::string&) override { return true; }
  bool question(SorteQuestion, const std::string&, bool defaut) override { return defaut; }
  void choix_gen(const std::string&, const std::string&, bool, bool& confirme, std::string&,
                 int&) override {
    confirme = true;
  }
};

class CrochetsBanc : public CrochetsTableaux {
 public:
  std::string dossier;
  std::string dossier_competition() override { return dossier; }
};

class ServicesPoulesBanc : public ServicesPoules {
 public:
  void fixer_compteurs_sauvegarde(Alo* objet, bool succes, int ancien, const std::string&,
                                  int copie, const std::string&, int ancien_copie) override {
    put_prop(objet, IntToEnt(copie == 0 ? (succes ? 0 : ancien + 1) : ancien), StrToSym("numSave"));
    put_prop(objet, IntToEnt(copie == 1 ? (succes ? 0 : ancien_copie + 1) : ancien_copie),
             StrToSym("numSaveCopie"));
  }
};

// A competition with n fencers (clubs, leagues and nations as separation values), a formula
// whose series are given as (letter, largest, smallest, origins, criterion, losers of).
struct Banc {
  PortParDefaut port;
  CrochetsBanc crochets;
  ServicesPoulesBanc poules;
  std::unique_ptr<TFicheEntites> tireurs;
  // The formula's entity tables, as a formula file loads them.
  std::unique_ptr<TFicheEntites> table_tours, table_suites, table_descriptions;
  std::vector<Alo*> entites, suites, descriptions, tours;

  explicit Banc(int n) {
    static const bool fait = [] {
      essai::preparer_langage_et_textes();
      dictionnaire_integre(SorteCompetition::individuelle)->installer();
      return true;
    }();
    (void)fait;
    crochets.dossier =
        (fs::temp_directory_path() / ("valdore_bench_tables_" + std::to_string(::getpid())))
            .string();
    fs::create_directories(crochets.dossier);
    installer_interaction(&port);
    installer_crochets_tableaux(&crochets);
    installer_services_poules(&poules);
    installer_services_tableaux_moteur();
    Alo* compe = creer_objet();
    put_prop(compe, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), compe);
    Alo* formule = creer_objet();
    setqq(StrToSym("ma_formule"), formule);
    tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
    for (int i = 1; i <= n; ++i) {
      Alo* e = StrToAlo("{[nom \"T" + std::to_string(i) + "\"] [prenom \"P\"]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      put_prop(e, StrToSym("club" + std::to_string(i % 60)), StrToSym("club1"));
      put_prop(e, StrToSym("ligue" + std::to_string(i % 17)), StrToSym("ligue1"));
      put_prop(e, StrToSym("nation" + std::to_string(i % 9)), StrToSym("nation1"));
      tireurs->inserer_ligne(e);
      entites.push_back(e);
    }
    table_tours = std::make_unique<TFicheEntites>(StrToSym("tour_de_poules"));
    table_suites = std::make_unique<TFicheEntites>(StrToSym("suite_tableaux"));
    table_descriptions = std::make_unique<TFicheEntites>(StrToSym("description_tableau"));
    Alo* tour = creer_objet();
    put_prop(tour, IntToEnt(n), StrToSym("entites_fin"));
    tours.push_back(ligne_formule(*table_tours, tour));
  }
  // A row of a formula table, kept alive by the bench.
  static Alo* ligne_formule(TFicheEntites& table, Alo* ligne) {
    incr_compte(ligne);
    put_prop(ligne, table.classe_table, sym_classe());
    table.ajouter_ligne_chargee(ligne);
    return ligne;
  }
  ~Banc() {
    vider_cache_tableaux();
    vider_classements_internes();
    for (std::vector<Alo*>* v : {&suites, &descriptions, &tours})
      for (Alo*& o : *v) dereferencer(o);
    setqq(StrToSym("ma_formule"), nullptr);
    setqq(StrToSym("ma_competition"), nullptr);
    tireurs.reset();
    table_tours.reset();
    table_suites.reset();
    table_descriptions.reset();
    installer_services_tableaux(nullptr);
    installer_services_poules(nullptr);
    installer_crochets_tableaux(nullptr);
    installer_interaction(nullptr);
    std::error_code ec;
    fs::remove_all(crochets.dossier, ec);
  }

  Alo* serie(const std::string& lettre, int grand, int petit, const std::string& origines,
             const std::string& critere) {
    Alo* s = StrToAlo("{[nom " + lettre + "] [nomSy " + lettre + "] [critere_constitution " +
                      critere + "] [origines " + origines + "]}");
    Alo* noms = nullptr;
    for (int t = petit; t <= grand; t *= 2) noms = cons(nom_tableau(StrToSym(lettre), t), noms);
    put_prop(s, noms, StrToSym("LesTableaux"));
    for (int t = grand; t >= petit; t /= 2) {
      Alo* d = creer_objet();
      put_prop(d, nom_tableau(StrToSym(lettre), t), sym_nom());
      put_prop(d, StrToSym(lettre), StrToSym("suite"));
      put_prop(d, IntToEnt(t), StrToSym("taille"));
      if (t > petit)
        put_prop(d, nom_tableau(StrToSym(lettre), t / 2), StrToSym("destination_vainqueurs"));
      descriptions.push_back(ligne_formule(*table_descriptions, d));
    }
    suites.push_back(ligne_formule(*table_suites, s));
    return s;
  }
  void perdants_vers(const std::string& source, const std::string& dest) {
    put_prop(description_tableau_de(StrToSym(source)), StrToSym(dest),
             StrToSym("destination_battus"));
  }
  // The ranking after the pools of the first m fencers.
  void classement(int m) {
    Alo* l = nullptr;
    for (int i = m; i-- > 0;)
      l = cons(liste3(StrToSym("q"), IntToEnt(i + 1), entites[static_cast<size_t>(i)]), l);
    stocker_classement("clas_fin_poules", 100, l);
  }
  void remettre_au_debut() {
    vider_cache_tableaux();
    Alo* f = formule_courante();
    put_prop(f, StrToSym("debut"), StrToSym("etat"));
    put_prop(f, nullptr, StrToSym("etatTour"));
    for (Alo* d : descriptions) put_prop(d, nullptr, StrToSym("inactif"));
  }
};

// Every real match of every active table won by the upper competitor, carried down.
inline void tout_jouer() {
  for (Alo* nom : tableaux_actifs()) {
    Alo* t = get_tableau(nom);
    int n = 0;
    for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
      ++n;
      Alo* l = liste_match(car(c));
      if (!match_a_deux_tireurs(l)) continue;
      poser(l, M_RESULTAT1, IntToEnt(15));
      poser(l, M_RESULTAT2, IntToEnt(9));
      poser(l, M_VAINQUEUR, nieme(l, M_TIREUR1));
      propage_resultat(t, n, false);
    }
    calcul_etat_tableau(t, true);
  }
}

}  // namespace valdore::banc
