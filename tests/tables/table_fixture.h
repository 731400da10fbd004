// The set-up shared by the tables engine tests: the language texts, the dictionary of an
// individual competition, an open competition with its formula object, a fencer table with
// clubs, a formula whose rounds, series and descriptions are rows of the formula's entity
// tables (built here as a formula file would load them), a competition
// folder, hooks that record what the engine asked, the engine installed as the tables
// services (the formula layer reads the active tables there), and an interaction port that answers
// from a script (by default with the default answer) and records what it showed. Also a
// competition run bout by bout through the entry of results (CompetitionEssai).
#pragma once

#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/random_source.h"
#include "pools/formula.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "support/language_setup.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"
#include "tables/bout_results.h"
#include "tables/formula_access.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"
#include "tables/table_store.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace valdore::essai {

// Answers questions from a script; records every text shown.
class PortTableaux : public Interaction {
 public:
  std::vector<std::string> montres;
  std::deque<bool> reponses;             // yes/no answers, in order; then the default
  std::deque<int> choix_faits;           // 1-based choices; then the preselection
  std::deque<std::pair<int, int>> deux;  // typed pairs; then unchanged

  void message(SorteMessage, const std::string& t) override { montres.push_back(t); }
  bool avertissement(const std::string& t) override {
    montres.push_back(t);
    return true;
  }
  bool question(SorteQuestion, const std::string& t, bool defaut) override {
    montres.push_back(t);
    if (reponses.empty()) return defaut;
    const bool r = reponses.front();
    reponses.pop_front();
    return r;
  }
  void choix_gen(const std::string& t, const std::string&, bool, bool& confirme, std::string&,
                 int& indice) override {
    montres.push_back(t);
    confirme = true;
    if (!choix_faits.empty()) {
      indice = choix_faits.front();
      choix_faits.pop_front();
    }
  }
  void lire_entier(const std::string& t, int&, bool& confirme, bool) override {
    montres.push_back(t);
    confirme = true;
  }
  void lire_champs(const std::string&, const std::string&, const std::string&, const std::string& t,
                   const std::string&, const std::string&, std::string&, std::string&, std::string&,
                   int, bool& confirme) override {
    montres.push_back(t);
    confirme = false;
  }
  void lire_deux_entiers(const std::string& t, const std::string&, int& a, int& b,
                         bool& confirme) override {
    montres.push_back(t);
    confirme = true;
    if (!deux.empty()) {
      a = deux.front().first;
      b = deux.front().second;
      deux.pop_front();
    }
  }
  void saisir_mot_de_passe(const std::string&, std::string&, bool& confirme) override {
    confirme = false;
  }
  // File names, reports and help go on to the scripted port (which answers file names from
  // its queue, or through its relay to the window's dialogs where the executable links it);
  // the report's lines are kept here too, as the help window would hold them.
  std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier& d) override {
    return port_scripte().choisir_nom_fichier(d);
  }
  std::vector<std::string> rapport_lignes;
  void rapport(SorteRapport sorte, const std::string& t) override {
    port_scripte().rapport(sorte, t);
    if (sorte == SorteRapport::nouveau || sorte == SorteRapport::nouveau_rouge)
      rapport_lignes.clear();
    if (sorte == SorteRapport::montrer || sorte == SorteRapport::cacher) return;
    std::string reste = t;
    while (!reste.empty()) rapport_lignes.push_back(extraire_ligne(reste));
  }
  void aide(const std::string& cle) override { port_scripte().aide(cle); }
};

// Hooks with a folder, recording the calls ahead.
class CrochetsEssai : public CrochetsTableaux {
 public:
  std::string dossier;
  std::string copie;  // the copy folder, in use when not empty
  bool copie_active() override { return !copie.empty(); }
  std::string dossier_copie() override { return copie; }
  std::vector<std::pair<std::string, int>> signalements;
  int changements = 0;
  std::function<bool(Alo*, int)> en_attente;  // matches waiting for an acknowledgement
  std::string dossier_competition() override { return dossier; }
  bool match_en_attente_accuse(Alo* nom, int n) override {
    return en_attente && en_attente(nom, n);
  }
  void tableau_change(Alo*) override { ++changements; }
  int effacements_clastab_prov = 0;  // the tables' provisional ranking asked removed
  void demander_effacement_clastab_prov() override { ++effacements_clastab_prov; }
  void signaler_modification(Alo* nom, int n) override {
    signalements.emplace_back(AloToTexte(nom), n);
  }
};

// The save counters as the pools layer keeps them: 0 after a success, one more after a failure.
class ServicesPoulesEssai : public ServicesPoules {
 public:
  // Run once while a file is being saved (to start a second save meanwhile).
  std::function<void()> pendant_sauvegarde;
  void fixer_compteurs_sauvegarde(Alo* objet, bool succes, int ancien, const std::string&,
                                  int copie, const std::string&, int ancien_copie) override {
    if (auto f = std::move(pendant_sauvegarde)) {
      pendant_sauvegarde = nullptr;
      f();
    }
    if (copie == 0) {
      put_prop(objet, IntToEnt(succes ? 0 : ancien + 1), StrToSym("numSave"));
      put_prop(objet, IntToEnt(ancien_copie), StrToSym("numSaveCopie"));
    } else {
      put_prop(objet, IntToEnt(succes ? 0 : ancien_copie + 1), StrToSym("numSaveCopie"));
      put_prop(objet, IntToEnt(ancien), StrToSym("numSave"));
    }
  }
  bool est_hors_combat(Alo* s) override {
    const std::string t = AloToTexte(s);
    return t == "a" || t == "f" || t == "z" || t == "abandon" || t == "forfait" || t == "exclusion";
  }
};

class TableauxEssai : public ::testing::Test {
 protected:
  // Every service and registered seam put back as it was after each test (first member:
  // taken before SetUp, put back after TearDown).
  GardeServices garde_services_;

  void SetUp() override {
    preparer_langage_et_textes();
    raz_etat_poste();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    competition_ = creer_objet();
    put_prop(competition_, StrToSym("epee"), StrToSym("arme"));
    put_prop(competition_, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), competition_);
    formule_ = creer_objet();
    put_prop(formule_, StrToSym("formule"), sym_classe());
    setqq(StrToSym("ma_formule"), formule_);
    services_reseau().raz_date_OED();
    installer_services_entites();
    installer_interaction(&port_);
    crochets_.dossier = dossier_.chemin();
    installer_crochets_tableaux(&crochets_);
    installer_services_poules(&poules_);
    installer_services_tableaux_moteur();
    SourceHasard::commune().semer(7);
  }

  void TearDown() override {
    vider_cache_tableaux();
    vider_classements_internes();
    installer_interaction(nullptr);
    for (Alo*& r : lignes_) dereferencer(r);
    lignes_.clear();
    tables_.clear();
    setqq(StrToSym("ma_formule"), nullptr);
    setqq(StrToSym("ma_competition"), nullptr);
    raz_etat_poste();
    installer_chercher_entite_par_cle(nullptr);
    installer_calcul_code_ligue(nullptr);
  }

  TFicheEntites& table(const char* classe) {
    tables_.push_back(std::make_unique<TFicheEntites>(StrToSym(classe)));
    return *tables_.back();
  }

  // The formula's entity table of the class (made on first use).
  TFicheEntites& table_formule(const char* classe) {
    if (TFicheEntites* t = fiche_table(StrToSym(classe))) return *t;
    return table(classe);
  }
  // A row of a formula table, as a formula file loads it.
  Alo* ligne_formule(const char* classe, Alo* ligne) {
    put_prop(ligne, StrToSym(classe), sym_classe());
    table_formule(classe).ajouter_ligne_chargee(ligne);
    return ligne;
  }

  // A fencer table of n fencers named T001 ... with keys 1..n; clubs of `clubs` names, the
  // fencer i in club i mod clubs.size() (no club when the list is empty).
  std::vector<Alo*> tireurs(int n, const std::vector<std::string>& clubs = {}) {
    std::vector<Alo*> objets_clubs;
    if (!clubs.empty()) {
      TFicheEntites& tc = table("club");
      for (const std::string& c : clubs) {
        Alo* e = StrToAlo("{[nom \"" + c + "\"]}");
        put_prop(e, StrToSym("club"), sym_classe());
        tc.inserer_ligne(e);
        objets_clubs.push_back(e);
      }
    }
    TFicheEntites& t = table("tireur");
    std::vector<Alo*> r;
    for (int i = 1; i <= n; ++i) {
      char nom[16];
      std::snprintf(nom, sizeof nom, "T%03d", i);
      Alo* e = StrToAlo(std::string("{[nom \"") + nom + "\"] [prenom \"P\"]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      if (!objets_clubs.empty())
        put_prop(e, objets_clubs[static_cast<size_t>(i) % objets_clubs.size()], StrToSym("club1"));
      t.inserer_ligne(e);
      r.push_back(e);
    }
    return r;
  }

  // A row kept alive by the fixture (freed at the end).
  Alo* garder(Alo* v) {
    incr_compte(v);
    lignes_.push_back(v);
    return v;
  }

  // A series: letter, tables from `grand` down to `petit`, origins as value text, criterion.
  Alo* serie(const std::string& lettre, int grand, int petit, const std::string& origines,
             const std::string& critere = "classement_initial") {
    Alo* s = garder(StrToAlo("{[nom " + lettre + "] [nomSy " + lettre + "] [critere_constitution " +
                             critere + "] [origines " + origines + "]}"));
    Alo* noms = nullptr;
    for (int t = petit; t <= grand; t *= 2) noms = cons(nom_tableau(StrToSym(lettre), t), noms);
    put_prop(s, noms, StrToSym("LesTableaux"));
    for (int t = grand; t >= petit; t /= 2) {
      Alo* d = garder(creer_objet());
      put_prop(d, StrToSym("description_tableau"), sym_classe());
      put_prop(d, nom_tableau(StrToSym(lettre), t), sym_nom());
      put_prop(d, StrToSym(lettre), StrToSym("suite"));
      put_prop(d, IntToEnt(t), StrToSym("taille"));
      if (t > petit)
        put_prop(d, nom_tableau(StrToSym(lettre), t / 2), StrToSym("destination_vainqueurs"));
      descriptions_.push_back(ligne_formule("description_tableau", d));
    }
    suites_.push_back(ligne_formule("suite_tableaux", s));
    return s;
  }

  Alo* description(const std::string& nom) { return description_tableau_de(StrToSym(nom)); }

  // A stored ranking after the pools of the fencers in the given order (ranks 1..n, or the
  // ranks given).
  void classement_poules(const std::vector<Alo*>& entites, const std::vector<int>& rangs = {}) {
    Alo* l = nullptr;
    for (size_t i = entites.size(); i-- > 0;)
      l = cons(liste3(StrToSym("q"), IntToEnt(rangs.empty() ? static_cast<int>(i) + 1 : rangs[i]),
                      entites[i]),
               l);
    stocker_classement("clas_fin_poules", 100, l);
    if (tours_.empty()) tours_.push_back(ligne_formule("tour_de_poules", garder(creer_objet())));
  }

  // Stores a result in match n of the table: the winner (0 or 1) with 15 touches to 10.
  static void resultat(Alo* tableau, int n, int gagnant) {
    Alo* l = liste_match(match_no(tableau, n));
    poser(l, M_RESULTAT1, IntToEnt(gagnant == 0 ? 15 : 10));
    poser(l, M_RESULTAT2, IntToEnt(gagnant == 0 ? 10 : 15));
    poser(l, M_VAINQUEUR, nieme(l, gagnant));
  }

  Alo* competition_ = nullptr;
  Alo* formule_ = nullptr;
  DossierTemporaire dossier_;
  PortTableaux port_;
  CrochetsEssai crochets_;
  ServicesPoulesEssai poules_;
  std::vector<Alo*> tours_, suites_, descriptions_, lignes_;
  std::vector<std::unique_ptr<TFicheEntites>> tables_;
};

// A competition run through the program's own operations: ranking groups of a series, the
// final rankings of rounds of pools, every pending table bout entered by its code with the
// progress after each result, and the ranks of a ranking by name.
class CompetitionEssai : public TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    put_prop(formule_, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
  }

  // Ranking groups of a series from `grand` down to its final: the final's winner first,
  // the losers of a table of t places from t/2 + 1.
  void groupes(const std::string& lettre, int grand) {
    int g = 1;
    put_prop(description(lettre + "2"), IntToEnt(g), StrToSym("groupe_clasmt_vainqueur"));
    put_prop(description(lettre + "2"), IntToEnt(1), StrToSym("rang_premier_vainqueur"));
    for (int t = 2; t <= grand; t *= 2) {
      Alo* d = description(lettre + std::to_string(t));
      put_prop(d, IntToEnt(++g), StrToSym("groupe_clasmt_battus"));
      put_prop(d, IntToEnt(t / 2 + 1), StrToSym("rang_premier_battu"));
    }
  }

  // A round of pools: its final ranking, the first `qualifies` qualified, the others out.
  void tour(int n, const std::vector<Alo*>& entites, int qualifies) {
    Alo* l = nullptr;
    for (size_t i = entites.size(); i-- > 0;)
      l = cons(liste3(StrToSym(static_cast<int>(i) < qualifies ? "q" : "e"),
                      IntToEnt(static_cast<int>(i) + 1), entites[i]),
               l);
    stocker_classement("claspou_fin_" + std::to_string(n), n, l);
    Alo* t = ligne_formule("tour_de_poules", garder(creer_objet()));
    put_prop(t, IntToEnt(qualifies), StrToSym("entites_fin"));
    tours_.push_back(t);
  }

  // Runs `saisir` (table name, table, match, its number) on every pending match (two
  // competitors, no winner) of the tables in progress, until none is in progress; the
  // progress runs before each pass and after each match. The number of matches.
  int pour_chaque_match_a_jouer(const std::function<void(Alo*, Alo*, Alo*, int)>& saisir) {
    int matches = 0;
    for (int garde = 0; garde < 200; ++garde) {
      actualiser_etat();
      std::vector<Alo*> en_cours;
      for (Alo* c = get_prop(competition_, StrToSym("tableaux_en_cours")); consp(c); c = cdr(c))
        en_cours.push_back(car(c));
      if (en_cours.empty()) break;
      for (Alo* nom : en_cours) {
        Alo* t = get_tableau(nom);
        int n = 0;
        for (Alo* m = matches_tableau(t); m; m = cdr(m)) {
          ++n;
          Alo* l = liste_match(car(m));
          if (!match_a_deux_tireurs(l) || nieme(l, M_VAINQUEUR)) continue;
          saisir(nom, t, car(m), n);
          ++matches;
          actualiser_etat();
        }
      }
    }
    return matches;
  }

  // Every pending match of the tables in progress entered by its code, the scores given by
  // `score` (better seed's field first).
  int jouer_tout(const std::function<std::pair<std::string, std::string>(Alo*, Alo*)>& score) {
    return pour_chaque_match_a_jouer([&](Alo* nom, Alo*, Alo* match, int n) {
      Alo* l = liste_match(match);
      EtatSaisie s;
      s.sorte = StrToSym("match");
      s.match = decode_match_et_verifie(code_match(nom, n), StrToSym("match"));
      EXPECT_TRUE(s.match.valide);
      const bool premier = nieme_entier(l, M_RANG1) < nieme_entier(l, M_RANG2);
      auto [a, b] = score(premier ? nieme(l, 0) : nieme(l, 1), premier ? nieme(l, 1) : nieme(l, 0));
      s.score1 = premier ? a : b;
      s.score2 = premier ? b : a;
      if (avant_saisie) avant_saisie();
      EXPECT_TRUE(memoriser_match(s)) << code_match(nom, n);
    });
  }

  // Run before each table bout is stored (to answer the entry's questions).
  std::function<void()> avant_saisie;

  // Name -> rank and phase mark of each row.
  static std::map<std::string, std::string> rangs(Alo* lignes) {
    std::map<std::string, std::string> r;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      r[get_prop_texte(nieme(car(c), 2), sym_nom())] =
          AloToTexte(nieme(car(c), 1)) + AloToTexte(nieme(car(c), 3));
    return r;
  }
};

}  // namespace valdore::essai
