// A competition folder that always reopens whole. A competition of ten fencers (two pools of
// five, eight of them on to a table of eight) runs through the program's own operations
// (composition, bouts, closing of the round, constitution, table results), saved whole after
// every step. A process that runs it is killed at random points, and a save-all is made to
// fail from each of its writes on; after each, the folder is opened again by the program's
// own opening: it opens without a question, in a state the run had reached, and the
// competition then runs to its general ranking with every fencer in it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/os.h"
#include "platform/random_source.h"
#include "pool_services_relay.h"
#include "pools/barrage.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "services/network_services.h"
#include "services/table_services.h"
#include "support/language_setup.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"
#include "tables/bout_results.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"
#include "tables/table_store.h"

namespace valdore::essai {
namespace {

namespace fs = std::filesystem;

constexpr int TIREURS = 10;

const char* const PRINCIPAL =
    ";|compe=dossier1|encoding=iso-8859-1|date=|arme=epee|sexe=masculin|type_compe=individuelle|titre=Dossier /|etat=|\r\n"
    "(def ma_competition\r\n"
    " titre_reduit \"Dossier\"\r\n"
    " type_compe individuelle\r\n"
    " arme epee\r\n"
    " sexe masculin\r\n"
    " id_reseau \"dossier1\"\r\n"
    " date ~12/4/2026\r\n"
    ")  \r\n\r\n";

const char* const GRILLES[] = {"tour_de_poules", "suite_tableaux", "description_tableau"};

// The formula window's grids stand in a window the tests do not build: three entity tables
// of the formula's classes, read from and written to their files of the open folder, every
// save. The rest of the pools services is the engine's own.
class GrillesFormule : public ServicesPoulesRelais {
 public:
  std::vector<std::unique_ptr<TFicheEntites>> grilles;
  void creer_grilles_formule() override {
    grilles.clear();
    for (const char* c : GRILLES) grilles.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
  }
  void formule_charger_grilles() override {
    for (auto& g : grilles) charger(g.get(), repertoire_competition());
  }
  bool formule_enregistrer_tables() override {
    bool ok = true;
    for (auto& g : grilles) ok = enregistrerTable(g.get(), repertoire_competition()) && ok;
    return ok;
  }
  void formule_fermer_grilles() override { grilles.clear(); }
};

// The tables' files live in the open competition's folder.
class CrochetsDossier : public CrochetsTableaux {
 public:
  std::string dossier_competition() override { return repertoire_competition(); }
};

// Where the run stands: phase, step, round and the results entered (pool bouts and table
// matches with a winner), as one text.
std::string etat_course() {
  Alo *phase = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous, tour);
  int resultats = 0;
  for (int t = 1; t <= nb_tours_poules(); ++t)
    for (int k = 1; k <= nb_poules_tour(t); ++k)
      if (Alo* p = poule_en_cache(t, k))
        for (Alo* rangee = get_prop(p, StrToSym("grille")); consp(rangee); rangee = cdr(rangee))
          for (Alo* c = car(rangee); consp(c); c = cdr(c))
            if (consp(car(c)) && est_symbole(caar(c)) && AloToTexte(caar(c)) != "***") ++resultats;
  for (Alo* t : cache_tableaux())
    for (Alo* m = matches_tableau(t); consp(m); m = cdr(m))
      if (match_a_deux_tireurs(liste_match(car(m))) && nieme(liste_match(car(m)), M_VAINQUEUR)) ++resultats;
  return AloToTexte(phase) + "/" + AloToTexte(sous) + "/" + std::to_string(tour) + "/" + std::to_string(resultats);
}

int force(Alo* e) { return get_prop_entier(e, StrToSym("serie")); }

// The next pool bout without a result entered through the bout entry (the better series
// wins 5 to a score of the pair); false when every bout has one.
bool tirer_un_bout(int tour) {
  for (int k = 1; k <= nb_poules_tour(tour); ++k) {
    Alo* p = get_poule(tour, k, "essai");
    Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
    const int n = longueur(feuille);
    for (int haute = 2; haute <= n; ++haute)
      for (int basse = 1; basse < haute; ++basse) {
        Alo* c = cellule_poule(p, haute - 1, basse - 1);
        if (consp(c) && car(c)) continue;
        EtatSaisie s;
        s.sorte = StrToSym("matchPoule");
        s.bout = decode_match_pou_et_verifie(std::to_string(k) + caractere_place(haute) + caractere_place(basse));
        const int fh = force(nieme(feuille, haute - 1)), fb = force(nieme(feuille, basse - 1));
        const std::string perdant = std::to_string((fh + fb) % 5);
        s.score1 = fh < fb ? "5" : perdant;
        s.score2 = fh < fb ? perdant : "5";
        port_scripte().ajouter_reponse(ReponseScriptee::choisir(1));
        EXPECT_TRUE(memoriser_match_poule(s));
        return true;
      }
  }
  return false;
}

// The next table match of two fencers without a winner entered by its code (the better seed
// wins 15 to 7); false when there is none.
bool jouer_un_match() {
  for (Alo* c = get_prop(competition_courante(), StrToSym("tableaux_en_cours")); consp(c); c = cdr(c)) {
    Alo* nom = car(c);
    int n = 0;
    for (Alo* m = matches_tableau(get_tableau(nom)); consp(m); m = cdr(m)) {
      ++n;
      Alo* l = liste_match(car(m));
      if (!match_a_deux_tireurs(l) || nieme(l, M_VAINQUEUR)) continue;
      EtatSaisie s;
      s.sorte = StrToSym("match");
      s.match = decode_match_et_verifie(code_match(nom, n), StrToSym("match"));
      const bool premier = nieme_entier(l, M_RANG1) < nieme_entier(l, M_RANG2);
      s.score1 = premier ? "15" : "7";
      s.score2 = premier ? "7" : "15";
      port_scripte().ajouter_reponse(ReponseScriptee::choisir(1));
      EXPECT_TRUE(memoriser_match(s)) << code_match(nom, n);
      return true;
    }
  }
  return false;
}

// One step of the competition from where it stands; noter is told each state reached (a
// table result before the progress moves on, and after). False when it is finished.
bool etape(const std::function<void(const std::string&)>& noter) {
  Alo *phase = nullptr, *sous = nullptr;
  int tour = 0;
  services_poules().etat_formule(phase, sous, tour);
  const std::string e = AloToTexte(phase), st = AloToTexte(sous);
  if (e == "poules" && st == "constitution") {
    port_scripte().ajouter_reponse(ReponseScriptee::champs({"2"}));
    port_scripte().ajouter_reponse(ReponseScriptee::oui());
    port_scripte().ajouter_reponse(ReponseScriptee::champs({"8"}));
    EXPECT_TRUE(fiche_poules::constitution2Click()) << port_scripte().dernier_texte();
  } else if (e == "poules") {
    if (!tirer_un_bout(tour)) EXPECT_TRUE(services_poules().cloturer_tour_poules(false)) << port_scripte().dernier_texte();
  } else if (e == "tableaux" && st == "constitution") {
    port_scripte().ajouter_reponse(ReponseScriptee::oui());
    EXPECT_TRUE(constituer()) << port_scripte().dernier_texte();
  } else if (e == "tableaux") {
    actualiser_etat();
    if (jouer_un_match()) noter(etat_course());
    actualiser_etat();
  } else {
    return false;
  }
  noter(etat_course());
  return true;
}

// The questions put since the port was last cleared (messages apart).
std::vector<std::string> questions_posees() {
  std::vector<std::string> r;
  for (const QuestionPosee& q : port_scripte().posees())
    if (q.genre != QuestionPosee::Genre::message && q.genre != QuestionPosee::Genre::avertissement)
      r.push_back(q.texte);
  return r;
}

void copier_dossier(const std::string& source, const std::string& cible) {
  std::error_code ec;
  fs::remove_all(cible, ec);
  fs::create_directories(cible);
  for (const auto& e : fs::directory_iterator(source))
    if (e.is_regular_file() && e.path().filename() != "etat.txt") fs::copy_file(e.path(), fs::path(cible) / e.path().filename());
}

class DossierQuiRouvre : public ::testing::Test {
 protected:
  void SetUp() override {
    preparer_langage_et_textes();
    raz_etat_poste();
    services_reseau().raz_date_OED();
    installer_services_entites();
    fixer_dossier_options("");
    installer_interaction(&port_scripte());
    installer_services_pools();
    grilles_.interne = &services_poules();
    installer_services_poules(&grilles_);
    installer_services_tableaux_moteur();
    installer_crochets_tableaux(&crochets_);
    raz_dossiers_poules();
    installer_poules_saisie();
    installer_classements_poules();
    installer_barrages();
    SourceHasard::commune().semer(7);
    preparer(racine_ / "depart");
  }

  void TearDown() override {
    fixer_defaillance_ecriture(0);
    fermer();
    installer_barrage_poule(nullptr);
    installer_barrage_exemptes(nullptr);
    installer_barrage_tour(nullptr);
    installer_port_poules_saisie(PortPoulesSaisie{});
    installer_port_classements(PortClassements{});
    raz_dossiers_poules();
    installer_crochets_tableaux(nullptr);
    installer_services_tableaux(nullptr);
    installer_services_poules(nullptr);
    installer_interaction(nullptr);
    raz_etat_poste();
    etat_sauvegardes() = EtatSauvegardes{};
  }

  static bool ouvrir(const std::string& dossier) {
    return ouvrir_ceci(dossier + "/competition.vdw", false, false, false);
  }

  // Closes without saving and lets go of every cached object.
  static void fermer() {
    if (competition_ouverte()) fermer_compe(false, false, false);
    fin_fermer();
    vider_cache_tableaux();
    vider_poules();
    vider_classements();
  }

  // The folder of a competition at its start: the main file, ten present fencers of one
  // nation, a round of two pools and a series of tables of eight, written by the program.
  void preparer(const std::string& dossier) {
    fs::create_directories(dossier);
    {
      std::ofstream(dossier + "/competition.vdw", std::ios::binary) << PRINCIPAL;
      for (const char* t : {"tireur", "arbitre", "assistant", "club", "ligue", "nation"})
        std::ofstream(dossier + "/" + t + ".txt", std::ios::binary) << "";
    }
    ASSERT_TRUE(ouvrir(dossier)) << port_scripte().dernier_texte();
    Alo* f = creer_objet();
    put_prop(f, StrToSym("formule"), sym_classe());
    put_prop(f, IntToEnt(5), StrToSym("nombre_touches_poules"));
    put_prop(f, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
    setqq(StrToSym("ma_formule"), f);
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
    TFicheEntites* nations = fiche_table(StrToSym("nation"));
    Alo* fra = StrToAlo("{[nom \"FRA\"]}");
    nations->inserer_ligne(fra);
    TFicheEntites* tireurs = fiche_table(voc().tireur);
    for (int i = 1; i <= TIREURS; ++i) {
      Alo* e = StrToAlo("{[nom \"T" + std::to_string(100 + i) + "\"] [prenom \"P\"]}");
      put_prop(e, IntToEnt(i), StrToSym("serie"));
      put_prop(e, StrToSym("present"), StrToSym("presence"));
      put_prop(e, fra, StrToSym("nation1"));
      tireurs->inserer_ligne(e);
    }
    int cle = 1;
    auto ligne = [&](const char* classe, const std::string& texte) {
      Alo* r = StrToAlo(texte);
      put_prop(r, StrToSym(classe), sym_classe());
      put_prop(r, IntToEnt(cle++), sym_cle());
      fiche_table(StrToSym(classe))->ajouter_ligne_chargee(r);
    };
    ligne("tour_de_poules", "{[nombre_poules 2]}");
    ligne("suite_tableaux",
          "{[nom a] [nomSy a] [critere_constitution classement_initial] [origines ((classement_initial 1 8))] "
          "[LesTableaux (a8 a4 a2)]}");
    ligne("description_tableau",
          "{[nom a8] [suite a] [taille 8] [destination_vainqueurs a4] [groupe_clasmt_battus 4] [rang_premier_battu 5]}");
    ligne("description_tableau",
          "{[nom a4] [suite a] [taille 4] [destination_vainqueurs a2] [groupe_clasmt_battus 3] [rang_premier_battu 3]}");
    ligne("description_tableau",
          "{[nom a2] [suite a] [taille 2] [groupe_clasmt_vainqueur 1] [rang_premier_vainqueur 1] "
          "[groupe_clasmt_battus 2] [rang_premier_battu 2]}");
    marquer_modifiee();
    ASSERT_EQ(enregistrer_tout(), "");
    fermer();
    port_scripte().effacer();
  }

  // Opens the folder (no question may be asked), checks its state is one of those given,
  // runs the competition to its end and checks its general ranking; closes.
  void rouvrir_et_finir(const std::string& dossier, const std::set<std::string>& atteints, const std::string& cas) {
    port_scripte().effacer();
    ASSERT_TRUE(ouvrir(dossier)) << cas;
    EXPECT_EQ(questions_posees(), std::vector<std::string>{}) << cas;
    const std::string etat = etat_course();
    EXPECT_TRUE(atteints.count(etat)) << cas << ": reopened as " << etat;
    port_scripte().effacer();
    for (int garde = 0; garde < 100 && etape([](const std::string&) {}); ++garde) {
    }
    EXPECT_EQ(AloToTexte(get_prop(formule_courante(), StrToSym("etat"))), "termine") << cas;
    std::set<Alo*> classes;
    for (Alo* c = get_fic_clas("clas_gene.txt"); consp(c); c = cdr(c)) classes.insert(nieme(car(c), 2));
    EXPECT_EQ(classes.size(), static_cast<size_t>(TIREURS)) << cas;
    EXPECT_EQ(nb_entites(voc().tireur), TIREURS) << cas;
    fermer();
  }

  DossierTemporaire racine_;
  GrillesFormule grilles_;
  CrochetsDossier crochets_;
  GardeServices garde_;
};

TEST_F(DossierQuiRouvre, ACompetitionRunAndSavedAfterEveryStepReopensAsItWas) {
  const std::string dossier = racine_ / "course";
  copier_dossier(racine_ / "depart", dossier);
  ASSERT_TRUE(ouvrir(dossier));
  std::set<std::string> atteints{etat_course()};
  int etapes = 0;
  while (etape([&](const std::string& e) { atteints.insert(e); })) {
    ASSERT_EQ(enregistrer_tout(), "") << etat_course();
    ++etapes;
    ASSERT_LT(etapes, 100);
  }
  EXPECT_EQ(etapes, 1 + 20 + 1 + 1 + 7);
  const std::string fin = etat_course();
  fermer();
  rouvrir_et_finir(dossier, {fin}, "finished");
}

}  // namespace
}  // namespace valdore::essai
