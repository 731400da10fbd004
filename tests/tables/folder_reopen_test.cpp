// A competition folder that always reopens whole. A competition of ten fencers (two pools of
// five, eight of them on to a table of eight) runs through the program's own operations
// (composition, bouts, closing of the round, constitution, table results), saved whole after
// every step. A process that runs it is killed at random points, and a save-all is made to
// fail from each of its writes on; after each, the folder is opened again by the program's
// own opening: it opens without a question, in a state the run had reached, and the
// competition then runs to its general ranking with every fencer in it.
#include "base/console.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "folder_services.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "platform/random_source.h"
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
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"
#include "tables/table_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace valdore::essai {
namespace {

namespace fs = std::filesystem;

constexpr int TIREURS = 10;

const char* const PRINCIPAL =
    ";|compe=dossier1|encoding=iso-8859-1|date=|arme=epee|sexe=masculin|type_compe=individuelle|"
    "titre=Dossier /|etat=|\r\n"
    "(def ma_competition\r\n"
    " titre_reduit \"Dossier\"\r\n"
    " type_compe individuelle\r\n"
    " arme epee\r\n"
    " sexe masculin\r\n"
    " id_reseau \"dossier1\"\r\n"
    " date ~12/4/2026\r\n"
    ")  \r\n\r\n";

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
      if (match_a_deux_tireurs(liste_match(car(m))) && nieme(liste_match(car(m)), M_VAINQUEUR))
        ++resultats;
  return AloToTexte(phase) + "/" + AloToTexte(sous) + "/" + std::to_string(tour) + "/" +
         std::to_string(resultats);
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
        s.bout = decode_match_pou_et_verifie(std::to_string(k) + caractere_place(haute) +
                                             caractere_place(basse));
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
  for (Alo* c = get_prop(competition_courante(), StrToSym("tableaux_en_cours")); consp(c);
       c = cdr(c)) {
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
    if (!tirer_un_bout(tour))
      EXPECT_TRUE(services_poules().cloturer_tour_poules(false)) << port_scripte().dernier_texte();
  } else if (e == "tableaux") {
    // The progress of the tables runs first, as the program's timer runs it.
    actualiser_etat();
    services_poules().etat_formule(phase, sous, tour);
    if (AloToTexte(sous) == "constitution") {
      port_scripte().ajouter_reponse(ReponseScriptee::oui());
      EXPECT_TRUE(constituer()) << port_scripte().dernier_texte() << " " << etat_course();
    } else if (jouer_un_match()) {
      noter(etat_course());
    }
    actualiser_etat();
  } else {
    return false;
  }
  noter(etat_course());
  return true;
}

// The console lines queued since they were last taken, the pieces of a long line joined.
std::string texte_console() {
  std::string t;
  for (const std::string& l : prendre_console_attente())
    t += l.rfind("    ", 0) == 0 ? l.substr(4) : "\n" + l;
  return t;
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
    if (e.is_regular_file() && e.path().filename() != "etat.txt")
      fs::copy_file(e.path(), fs::path(cible) / e.path().filename());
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
    raz_dossiers_poules();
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
          "{[nom a] [nomSy a] [critere_constitution classement_initial] [origines "
          "((classement_initial 1 8))] "
          "[LesTableaux (a8 a4 a2)]}");
    ligne("description_tableau",
          "{[nom a8] [suite a] [taille 8] [destination_vainqueurs a4] [groupe_clasmt_battus 4] "
          "[rang_premier_battu 5]}");
    ligne("description_tableau",
          "{[nom a4] [suite a] [taille 4] [destination_vainqueurs a2] [groupe_clasmt_battus 3] "
          "[rang_premier_battu 3]}");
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
  void rouvrir_et_finir(const std::string& dossier, const std::set<std::string>& atteints,
                        const std::string& cas) {
    SCOPED_TRACE(cas);
    port_scripte().effacer();
    ASSERT_TRUE(ouvrir(dossier)) << cas;
    EXPECT_EQ(questions_posees(), std::vector<std::string>{}) << cas;
    const std::string etat = etat_course();
    std::string connus;
    for (const std::string& a : atteints) connus += " " + a;
    EXPECT_TRUE(atteints.count(etat)) << cas << ": reopened as " << etat << ", reached:" << connus;
    // The opening removed what a save cut short left behind.
    for (const auto& e : fs::directory_iterator(dossier))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
          << cas << ": " << e.path();
    port_scripte().effacer();
    for (int garde = 0; garde < 40 && etape([](const std::string&) {}); ++garde)
      if (HasFailure()) break;
    EXPECT_EQ(AloToTexte(get_prop(formule_courante(), StrToSym("etat"))), "termine") << cas;
    std::set<Alo*> classes;
    for (Alo* c = get_fic_clas("clas_gene.txt"); consp(c); c = cdr(c))
      classes.insert(nieme(car(c), 2));
    EXPECT_EQ(classes.size(), static_cast<size_t>(TIREURS)) << cas;
    EXPECT_EQ(nb_entites(voc().tireur), TIREURS) << cas;
    fermer();
  }

  // The folder after that many steps of the run from the start, each saved whole.
  std::string dossier_apres(int etapes, const std::string& nom) {
    const std::string d = racine_ / nom;
    copier_dossier(racine_ / "depart", d);
    EXPECT_TRUE(ouvrir(d));
    for (int i = 0; i < etapes; ++i) {
      EXPECT_TRUE(etape([](const std::string&) {}));
      EXPECT_EQ(enregistrer_tout(), "");
    }
    fermer();
    return d;
  }

  // The bytes of every regular file of the folder but the lock.
  static std::map<std::string, std::string> contenu(const std::string& dossier) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(dossier))
      if (e.is_regular_file() && e.path().filename() != "etat.txt")
        r[e.path().filename().string()] = lire_fichier(e.path().string()).value_or("");
    return r;
  }

  // The folder is refused: the use-backup question names the file and its fault, the
  // console has its line, answering no closes the competition with every file as it was;
  // opened anyway, nothing was created from it, and saving leaves its bytes alone.
  void verifier_refus(const std::string& dossier, const std::string& fichier,
                      const std::string& raison, const std::string& cas) {
    SCOPED_TRACE(cas);
    const auto avant = contenu(dossier);
    port_scripte().effacer();
    prendre_console_attente();
    EXPECT_FALSE(ouvrir(dossier));
    const std::vector<std::string> q = questions_posees();
    if (q.size() != 1u) fermer();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NE(q[0].find(texte("use_backup")), std::string::npos) << q[0];
    EXPECT_NE(q[0].find(fichier), std::string::npos) << q[0];
    EXPECT_NE(q[0].find(raison), std::string::npos) << q[0];
    EXPECT_FALSE(competition_ouverte());
    fermer();
    EXPECT_EQ(contenu(dossier), avant);
    port_scripte().effacer();
    port_scripte().ajouter_reponse(ReponseScriptee::oui());
    prendre_console_attente();
    ASSERT_TRUE(ouvrir(dossier));
    EXPECT_NE(texte_console().find(fichier), std::string::npos);
    EXPECT_EQ(nb_entites(voc().tireur), TIREURS);
    EXPECT_EQ(enregistrer_tout(), "");
    fermer();
    const auto apres = contenu(dossier);
    // A file that was not read whole is not written over: its bytes stay at its name, or
    // were kept aside whole before the file was written (the main file was read: only a
    // count of it was refused).
    if (avant.count(fichier) && fichier != "competition.vdw") {
      const std::string garde = apres.count(fichier + ".illisible")
                                    ? apres.at(fichier + ".illisible")
                                    : apres.at(fichier);
      EXPECT_EQ(garde, avant.at(fichier));
    }
    EXPECT_EQ(apres.at("tireur.txt").find("@XXX"), std::string::npos);
  }

  static void remplacer(const std::string& chemin, const std::string& ancien,
                        const std::string& nouveau) {
    std::string t = lire_fichier(chemin).value_or("");
    const size_t p = t.find(ancien);
    ASSERT_NE(p, std::string::npos) << chemin << ": " << ancien;
    t.replace(p, ancien.size(), nouveau);
    ASSERT_TRUE(ecrire_fichier_sur(chemin, t));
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

TEST_F(DossierQuiRouvre, ADamagedRankingFileIsRefusedByNameAndCreatesNoFencer) {
  // The round closed: the rankings of the round are stored.
  const std::string base = dossier_apres(22, "clos");
  const std::string original = lire_fichier(base + "/claspou_fin_1.txt").value_or("");
  ASSERT_FALSE(original.empty());
  std::string utf16 = "\xff\xfe";
  for (char c : original) utf16 += std::string{c, '\0'};
  std::string hasard;
  std::mt19937 g(12);
  for (int i = 0; i < 3000; ++i) hasard += static_cast<char>(g() % 256);
  struct Cas {
    const char* nom;
    std::function<void(const std::string&)> abimer;
    std::string raison;
  };
  auto octets = [](std::string o) {
    return [o](const std::string& c) { ASSERT_TRUE(ecrire_fichier_sur(c, o)); };
  };
  const std::vector<Cas> cas = {
      {"empty", octets(""), texte("fic_raison_vide")},
      {"truncated", octets(original.substr(0, original.find('\n', original.find('\n') + 1) + 9)),
       raison_ligne(3, texte("fic_raison_coupee"))},
      {"random bytes", octets(hasard), raison_ligne(1)},
      {"UTF-16", octets(utf16), raison_ligne(1, texte("fic_raison_controle"))},
      {"no key", octets(";|date_oed=1|\r\nq;1;;4;4;\r\n"),
       raison_ligne(2, texte("fic_raison_sans_cle"))},
      {"no header", octets("q;1;1;4;4;\r\n"), raison_ligne(1, texte("fic_raison_sans_entete"))},
      {"a FIFO",
       [](const std::string& c) {
         fs::remove(c);
         ASSERT_EQ(::mkfifo(c.c_str(), 0644), 0);
       },
       texte("fic_raison_pas_fichier")},
      {"a folder",
       [](const std::string& c) {
         fs::remove(c);
         fs::create_directory(c);
       },
       texte("fic_raison_pas_fichier")},
  };
  for (const Cas& c : cas) {
    const std::string d = racine_ / "abime";
    copier_dossier(base, d);
    c.abimer(d + "/claspou_fin_1.txt");
    verifier_refus(d, "claspou_fin_1.txt", c.raison, c.nom);
    if (HasFatalFailure()) return;
  }
}

TEST_F(DossierQuiRouvre, ADamagedTableFileOrAFolderInItsPlaceIsRefusedByName) {
  // The tables constituted and a first result entered.
  const std::string base = dossier_apres(25, "tableaux");
  const std::string d = racine_ / "abime";
  copier_dossier(base, d);
  ASSERT_TRUE(ecrire_fichier_sur(d + "/tableauA8.txt", "{[nom a8] [les_matches ((1 2"));
  verifier_refus(d, "tableauA8.txt", "", "a table file cut short");
  copier_dossier(base, d);
  fs::remove(d + "/tableauA8.txt");
  fs::create_directory(d + "/tableauA8.txt");
  verifier_refus(d, "tableauA8.txt", texte("fic_raison_pas_fichier"), "a folder for a table file");
}

TEST_F(DossierQuiRouvre,
       CountsBeyondReasonAPoolListingAFencerTwiceAndAMissingPoolAreRefusedByName) {
  // Pools in progress: one bout entered.
  const std::string base = dossier_apres(2, "poules");
  const std::string d = racine_ / "abime";
  const auto t0 = std::chrono::steady_clock::now();
  copier_dossier(base, d);
  remplacer(d + "/tour_de_poules.txt", "nombre_poules 2", "nombre_poules 100000000");
  verifier_refus(d, "tour_de_poules.txt", "nombre_poules 100000000", "huge count of pools");
  copier_dossier(base, d);
  remplacer(d + "/competition.vdw", " nutour 1\r\n", " nutour 100000000\r\n");
  verifier_refus(d, "competition.vdw", "nutour 100000000", "huge round");
  // Neither count is walked.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));

  copier_dossier(base, d);
  std::string poule = lire_fichier(d + "/pouleT1P1.txt").value_or("");
  const size_t p = poule.find("[les_tir_feuille (");
  ASSERT_NE(p, std::string::npos);
  const size_t debut = p + 18, blanc = poule.find(' ', debut),
               suivant = poule.find_first_of(" )", blanc + 1);
  const std::string premier = poule.substr(debut, blanc - debut);
  poule.replace(blanc + 1, suivant - blanc - 1, premier);
  ASSERT_TRUE(ecrire_fichier_sur(d + "/pouleT1P1.txt", poule));
  Alo* cle = StrToChaine(premier);
  verifier_refus(d, "pouleT1P1.txt", message("fic_raison_double", cle), "a fencer listed twice");
  liberer(cle);

  copier_dossier(base, d);
  fs::remove(d + "/pouleT1P2.txt");
  verifier_refus(d, "pouleT1P2.txt", texte("fic_raison_absent"), "a missing pool");
  // The console line names the path (E04).
  copier_dossier(base, d);
  fs::remove(d + "/pouleT1P2.txt");
  port_scripte().ajouter_reponse(ReponseScriptee::oui());
  prendre_console_attente();
  EXPECT_TRUE(ouvrir(d));
  const std::string lignes = texte_console();
  const size_t e04 = lignes.find("ERROR E04 ");
  ASSERT_NE(e04, std::string::npos) << lignes;
  EXPECT_NE(lignes.substr(e04, lignes.find('\n', e04) - e04).find(d + "/pouleT1P2.txt"),
            std::string::npos);
  fermer();

  // A pool file that is a FIFO is unreadable, not missing, and never opened.
  copier_dossier(base, d);
  fs::remove(d + "/pouleT1P2.txt");
  ASSERT_EQ(::mkfifo((d + "/pouleT1P2.txt").c_str(), 0644), 0);
  verifier_refus(d, "pouleT1P2.txt", texte("fic_raison_pas_fichier"), "a FIFO pool");
}

// One file of a saved folder damaged at a time: each folder is refused with the file named
// (and its fault), never opened short; opened anyway, the damaged file is kept aside whole.
TEST_F(DossierQuiRouvre, EachDamagedFileOfASavedFolderIsRefusedByNameNeverOpenedShort) {
  // The pools fenced whole, the round closed, the tables under way.
  const std::string poules = dossier_apres(21, "poules"), clos = dossier_apres(22, "clos"),
                    tableaux = dossier_apres(25, "tableaux");
  auto lu = [](const std::string& c) { return lire_fichier(c).value_or(""); };
  auto poser = [](const std::string& c, const std::string& o) {
    ASSERT_TRUE(ecrire_fichier_sur(c, o));
  };
  // The lines of a file kept up to the n-th line end (the header is the first).
  auto couper = [&](const std::string& c, int n) {
    const std::string t = lu(c);
    size_t p = 0;
    for (int i = 0; i < n; ++i) p = t.find('\n', p) + 1;
    poser(c, t.substr(0, p));
  };
  struct Cas {
    const char* nom;
    const std::string* base;
    const char* fichier;
    std::function<void(const std::string&)> abimer;
    std::string raison;
  };
  const std::string autre_poule = lu(poules + "/pouleT1P2.txt");
  const std::vector<Cas> cas = {
      {"a pool file holding another pool", &poules, "pouleT1P1.txt",
       [&](const std::string& c) { poser(c, autre_poule); }, "numero 2"},
      {"a pool file holding a fencer", &poules, "pouleT1P1.txt",
       [&](const std::string& c) { poser(c, "{[classe tireur] [nom \"T101\"] [cle 1]}\r\n"); },
       "tireur"},
      {"a pool numbered beyond reason", &poules, "pouleT1P1.txt",
       [&](const std::string& c) { remplacer(c, "[numero 1]", "[numero 2147483647]"); },
       "numero 2147483647"},
      {"a one-row grid", &poules, "pouleT1P1.txt",
       [&](const std::string& c) {
         // The grid keeps its first row only.
         std::string t = lu(c);
         const size_t g = t.find("[grille ("), fin = t.find(")) ((", g);
         ASSERT_NE(fin, std::string::npos);
         const std::string rangee = t.substr(g + 9, fin + 2 - (g + 9));
         t.replace(g, t.find(']', g) + 1 - g, "[grille (" + rangee + ")]");
         poser(c, t);
       },
       "grille"},
      {"a score beyond reason", &poules, "pouleT1P1.txt",
       [&](const std::string& c) { remplacer(c, "(v 5 ()", "(v 2147483647 ()"); }, "2147483647"},
      {"a line of 64 MB", &poules, "pouleT1P1.txt",
       [&](const std::string& c) {
         remplacer(c, " [n_pistes 1]",
                   " [n_pistes 1] [notes \"" + std::string(64 << 20, 'x') + "\"]");
       },
       ""},
      {"the ranking after the pools cut after its header", &clos, "clas_fin_poules.txt",
       [&](const std::string& c) { couper(c, 1); }, ""},
      {"the ranking of the round cut at a line end", &clos, "claspou_fin_1.txt",
       [&](const std::string& c) { couper(c, 6); }, ""},
      {"a series named out of the folder", &tableaux, "suite_tableaux.txt",
       [&](const std::string& c) {
         remplacer(c, "[nomsy a]", "[nomsy \"/../../../../elsewhere\"]");
       },
       "/../../../../elsewhere"},
      {"a table named out of the folder", &tableaux, "description_tableau.txt",
       [&](const std::string& c) { remplacer(c, "[nom a8]", "[nom \"../../elsewhere\"]"); },
       "../../elsewhere"},
      {"a row of another class in the fencers", &poules, "tireur.txt",
       [&](const std::string& c) {
         poser(c, lu(c) + "{[nom \"R1\"] [classe arbitre] [cle 90]} \r\n");
       },
       "arbitre"},
      {"a row without a key in the fencers", &poules, "tireur.txt",
       [&](const std::string& c) { poser(c, lu(c) + "{[nom \"T199\"] [classe tireur]} \r\n"); },
       "OVNI"},
      {"a table file with a line of 64 MB", &tableaux, "tableauA8.txt",
       [&](const std::string& c) {
         remplacer(c, " [plein 50]", " [plein 50] [notes \"" + std::string(64 << 20, 'x') + "\"]");
       },
       ""},
      {"the fencers cut at a line end", &poules, "tireur.txt",
       [&](const std::string& c) { couper(c, 6); },
       message_args("fic_raison_rangees", {IntToEnt(6), IntToEnt(TIREURS)})},
      {"a table file holding a pool", &tableaux, "tableauA8.txt",
       [&](const std::string& c) { poser(c, lu(poules + "/pouleT1P1.txt")); }, ""},
  };
  for (const Cas& c : cas) {
    const std::string d = racine_ / "abime";
    copier_dossier(*c.base, d);
    c.abimer(d + "/" + c.fichier);
    verifier_refus(d, c.fichier, c.raison, c.nom);
  }
}

// A phase the program does not know is refused at opening, with the main file named: every
// step would fail after it.
TEST_F(DossierQuiRouvre, AMainFileInAnUnknownStateIsRefusedAtOpening) {
  const std::string d = dossier_apres(2, "poules");
  for (const auto& [ancien, nouveau] : std::vector<std::pair<std::string, std::string>>{
           {" etat poules\r\n", " etat nimporte\r\n"},
           {" etattour en_cours\r\n", " etattour nimporte\r\n"}}) {
    SCOPED_TRACE(nouveau);
    const std::string v = racine_ / "etat";
    copier_dossier(d, v);
    remplacer(v + "/competition.vdw", ancien, nouveau);
    const auto avant = contenu(v);
    port_scripte().effacer();
    EXPECT_FALSE(ouvrir(v));
    EXPECT_FALSE(competition_ouverte());
    ASSERT_FALSE(port_scripte().posees().empty());
    const std::string dit = port_scripte().posees().back().texte;
    EXPECT_NE(dit.find("competition.vdw"), std::string::npos) << dit;
    EXPECT_NE(dit.find("nimporte"), std::string::npos) << dit;
    fermer();
    EXPECT_EQ(contenu(v), avant);
  }
}

TEST_F(DossierQuiRouvre, AnEmptyFencersFileUnderItsPoolsAsksBeforeOpening) {
  const std::string d = dossier_apres(2, "poules");
  ASSERT_TRUE(ecrire_fichier_sur(d + "/tireur.txt", ""));
  port_scripte().effacer();
  EXPECT_FALSE(ouvrir(d));
  const std::vector<std::string> q = questions_posees();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NE(q[0].find(texte("use_backup")), std::string::npos) << q[0];
  fermer();
  EXPECT_EQ(lire_fichier(d + "/tireur.txt").value_or("x"), "");
}

// The run of a child process: the folder opened, then at most `etapes` steps, each saved
// whole; every state reached is written to the pipe before the save that makes it ("S" and
// "E" frame each save). The child ends without the test's teardown.
[[noreturn]] void course_enfant(const std::string& dossier, int etapes, int tube) {
  auto ecrire = [tube](const std::string& t) {
    const std::string l = t + "\n";
    if (::write(tube, l.data(), l.size()) < 0) ::_exit(3);
  };
  if (!ouvrir_ceci(dossier + "/competition.vdw", false, false, false)) ::_exit(2);
  ecrire("O");
  for (int i = 0; i < etapes && etape(ecrire); ++i) {
    ecrire("S");
    if (!enregistrer_tout().empty()) ::_exit(4);
    ecrire("E");
  }
  ::_exit(0);
}

TEST_F(DossierQuiRouvre, AProcessKilledAtRandomPointsLeavesAFolderThatReopensWhole) {
  // The folder after some steps of one run, each a state a killed process starts from.
  const std::string course = racine_ / "course";
  copier_dossier(racine_ / "depart", course);
  ASSERT_TRUE(ouvrir(course));
  std::vector<std::pair<std::string, std::string>> departs{{racine_ / "i0", etat_course()}};
  copier_dossier(course, departs[0].first);
  const std::set<int> instantanes{1, 6, 12, 18, 20, 21, 22, 24, 26};
  const auto t0 = std::chrono::steady_clock::now();
  int n = 0;
  while (etape([](const std::string&) {})) {
    ASSERT_EQ(enregistrer_tout(), "");
    if (instantanes.count(++n)) {
      departs.emplace_back(racine_ / ("i" + std::to_string(n)), etat_course());
      copier_dossier(course, departs.back().first);
    }
  }
  const auto par_etape = (std::chrono::steady_clock::now() - t0) / n;
  fermer();

  constexpr int ETAPES = 4;
  constexpr int MORTS = 200;
  std::mt19937 hasard(30);
  const std::string dossier = racine_ / "tue";
  int pendant_sauvegarde = 0, finis = 0;
  for (int i = 0; i < MORTS; ++i) {
    const auto& [depart, etat_depart] = departs[static_cast<size_t>(i) % departs.size()];
    copier_dossier(depart, dossier);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(tube[0]);
      course_enfant(dossier, ETAPES, tube[1]);
    }
    ::close(tube[1]);
    // Once the child has opened the folder: a point in its steps (a little beyond, so
    // that some runs end).
    std::string lu;
    char tampon[4096];
    while (lu.find("O\n") == std::string::npos) {
      const ssize_t r = ::read(tube[0], tampon, sizeof tampon);
      if (r <= 0) break;
      lu.append(tampon, static_cast<size_t>(r));
    }
    const auto duree =
        std::chrono::duration_cast<std::chrono::microseconds>(par_etape * (ETAPES + 1));
    std::this_thread::sleep_for(
        std::chrono::microseconds(hasard() % static_cast<uint64_t>(duree.count() + 1)));
    ::kill(pid, SIGKILL);
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    for (ssize_t r; (r = ::read(tube[0], tampon, sizeof tampon)) > 0;)
      lu.append(tampon, static_cast<size_t>(r));
    ::close(tube[0]);
    if (WIFEXITED(statut)) {
      ASSERT_EQ(WEXITSTATUS(statut), 0) << "child run " << i;
      ++finis;
    }
    std::set<std::string> atteints{etat_depart};
    std::string derniere;
    for (size_t debut = 0, fin; (fin = lu.find('\n', debut)) != std::string::npos;
         debut = fin + 1) {
      derniere = lu.substr(debut, fin - debut);
      if (derniere != "S" && derniere != "E" && derniere != "O") atteints.insert(derniere);
    }
    if (derniere == "S" && !WIFEXITED(statut)) ++pendant_sauvegarde;
    rouvrir_et_finir(dossier, atteints, "kill " + std::to_string(i) + " from " + etat_depart);
    if (HasFatalFailure() || HasNonfatalFailure()) break;
  }
  RecordProperty("kills_during_a_save", pendant_sauvegarde);
  RecordProperty("runs_not_killed", finis);
  // Most of a run is its saves: many kills stop one midway.
  EXPECT_GT(pendant_sauvegarde, MORTS / 20);
}

TEST_F(DossierQuiRouvre, ASaveAllThatFailsFromAnyOfItsWritesOnLeavesTheOldStateOrTheNew) {
  const std::string course = racine_ / "course";
  const std::string avant = racine_ / "avant";
  const std::string dossier = racine_ / "panne";
  copier_dossier(racine_ / "depart", course);
  // The composition, a pool bout, the closing of the round, the constitution, a table
  // result and the last one, which ends the competition.
  const std::set<int> etapes{1, 2, 22, 23, 24, 30};
  int n = 0, cas = 0;
  for (bool fini = false; !fini;) {
    ++n;
    if (!etapes.count(n)) {
      ASSERT_TRUE(ouvrir(course));
      fini = !etape([](const std::string&) {});
      ASSERT_EQ(enregistrer_tout(), "");
      fermer();
      continue;
    }
    copier_dossier(course, avant);
    for (int ecriture = 1;; ++ecriture) {
      copier_dossier(avant, dossier);
      ASSERT_TRUE(ouvrir(dossier));
      std::set<std::string> atteints{etat_course()};
      ASSERT_TRUE(etape([&](const std::string& e) { atteints.insert(e); }));
      // The disk is full from that write on.
      fixer_defaillance_ecriture(ecriture, true);
      const std::string rapport = enregistrer_tout();
      fixer_defaillance_ecriture(0);
      fermer();
      ++cas;
      rouvrir_et_finir(dossier, atteints,
                       "step " + std::to_string(n) + ", write " + std::to_string(ecriture));
      if (HasFatalFailure()) return;
      if (rapport.empty()) break;
      EXPECT_NE(rapport.find("THE MAIN FILE IS NOT SAVED"), std::string::npos) << rapport;
      ASSERT_LT(ecriture, 40);
    }
    ASSERT_TRUE(ouvrir(course));
    fini = !etape([](const std::string&) {});
    ASSERT_EQ(enregistrer_tout(), "");
    fermer();
  }
  EXPECT_GT(cas, 30);
}

// ---- a competition of a hundred fencers, saved as one set ----

// The pool bouts of the round still without a result.
int bouts_restants(int tour) {
  int n = 0;
  for (int k = 1; k <= nb_poules_tour(tour); ++k) {
    Alo* p = get_poule(tour, k, "essai");
    const int places = longueur(get_prop(p, StrToSym("les_tir_feuille")));
    for (int haute = 2; haute <= places; ++haute)
      for (int basse = 1; basse < haute; ++basse) {
        Alo* c = cellule_poule(p, haute - 1, basse - 1);
        if (!(consp(c) && car(c))) ++n;
      }
  }
  return n;
}

class CentTireurs : public DossierQuiRouvre {
 protected:
  static constexpr int CENT = 100;

  // A hundred fencers in fifteen pools, 64 of them on to a table of 64, every bout of the
  // round entered but the last two: the steps that follow are two bouts, the closing of the
  // round, the constitution of the tables and table results.
  void preparer_cent(const std::string& dossier) {
    fs::create_directories(dossier);
    std::ofstream(dossier + "/competition.vdw", std::ios::binary) << PRINCIPAL;
    for (const char* t : {"tireur", "arbitre", "assistant", "club", "ligue", "nation"})
      std::ofstream(dossier + "/" + t + ".txt", std::ios::binary) << "";
    ASSERT_TRUE(ouvrir(dossier));
    Alo* f = creer_objet();
    put_prop(f, StrToSym("formule"), sym_classe());
    put_prop(f, IntToEnt(5), StrToSym("nombre_touches_poules"));
    put_prop(f, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
    setqq(StrToSym("ma_formule"), f);
    fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
    Alo* fra = StrToAlo("{[nom \"FRA\"]}");
    fiche_table(StrToSym("nation"))->inserer_ligne(fra);
    for (int i = 1; i <= CENT; ++i) {
      Alo* e = StrToAlo("{[nom \"T" + std::to_string(1000 + i) + "\"] [prenom \"P\"]}");
      put_prop(e, IntToEnt(i), StrToSym("serie"));
      put_prop(e, StrToSym("present"), StrToSym("presence"));
      put_prop(e, fra, StrToSym("nation1"));
      fiche_table(voc().tireur)->inserer_ligne(e);
    }
    int cle = 1;
    auto ligne = [&](const char* classe, const std::string& texte) {
      Alo* r = StrToAlo(texte);
      put_prop(r, StrToSym(classe), sym_classe());
      put_prop(r, IntToEnt(cle++), sym_cle());
      fiche_table(StrToSym(classe))->ajouter_ligne_chargee(r);
    };
    ligne("tour_de_poules", "{[nombre_poules 15]}");
    std::string tableaux;
    for (int t = 64; t >= 2; t /= 2) tableaux += " a" + std::to_string(t);
    ligne("suite_tableaux",
          "{[nom a] [nomSy a] [critere_constitution classement_initial] [origines "
          "((classement_initial 1 64))] "
          "[LesTableaux (" +
              tableaux.substr(1) + ")]}");
    for (int t = 64; t >= 2; t /= 2) {
      const std::string n = std::to_string(t);
      if (t > 2)
        ligne("description_tableau",
              "{[nom a" + n + "] [suite a] [taille " + n + "] [destination_vainqueurs a" +
                  std::to_string(t / 2) + "] [groupe_clasmt_battus " + std::to_string(t / 2 + 1) +
                  "] [rang_premier_battu " + std::to_string(t / 2 + 1) + "]}");
      else
        ligne(
            "description_tableau",
            "{[nom a2] [suite a] [taille 2] [groupe_clasmt_vainqueur 1] [rang_premier_vainqueur 1] "
            "[groupe_clasmt_battus 2] [rang_premier_battu 2]}");
    }
    marquer_modifiee();
    ASSERT_EQ(enregistrer_tout(), "");
    // The pools: fifteen of six or seven.
    port_scripte().ajouter_reponse(ReponseScriptee::champs({"15"}));
    port_scripte().ajouter_reponse(ReponseScriptee::oui());
    port_scripte().ajouter_reponse(ReponseScriptee::champs({"64"}));
    ASSERT_TRUE(fiche_poules::constitution2Click()) << port_scripte().dernier_texte();
    ASSERT_EQ(nb_poules_tour(1), 15);
    while (bouts_restants(1) > 2) ASSERT_TRUE(tirer_un_bout(1));
    ASSERT_EQ(enregistrer_tout(), "");
    fermer();
    port_scripte().effacer();
  }
};

// The formula changes under the tables, as the formula window changes it: the competition
// goes back to the constitution of its tables, whose files are dropped, and the provisional
// rankings go with them.
void changer_formule() {
  vider_cache_tableaux();
  EXPECT_GT(supprimer_fichiers_tableaux(repertoire_competition()), 0);
  EXPECT_TRUE(services_tableaux().effacer_clastab_prov());
  effacer_classement_provisoire();
  fixer_etat_formule(StrToSym("tableaux"), StrToSym("constitution"), nb_tours_poules() + 1);
  marquer_modifiee();
}

// The step of the hundred-fencer run: two bouts, the closing of the round, the constitution,
// two table results (the second followed by the ranking of the tables, as the tables window
// shows it), a change of formula that drops the tables, their constitution again.
constexpr int ETAPE_FORMULE = 6;
bool etape_cent(int i) {
  if (i == ETAPE_FORMULE) {
    changer_formule();
    return true;
  }
  const bool fait = etape([](const std::string&) {});
  if (i == ETAPE_FORMULE - 1) calculer_clas_gene(false);
  return fait;
}

// The run of the killed child: the folder opened, then the steps, each followed by a
// save-all; "E" after each save that returned.
[[noreturn]] void course_enfant_sauvegardes(const std::string& dossier, int etapes, int tube) {
  SourceHasard::commune().semer(11);
  auto ecrire = [tube](const std::string& t) {
    const std::string l = t + "\n";
    if (::write(tube, l.data(), l.size()) < 0) ::_exit(3);
  };
  if (!ouvrir_ceci(dossier + "/competition.vdw", false, false, false)) ::_exit(2);
  ecrire("O");
  for (int i = 0; i < etapes && etape_cent(i); ++i) {
    if (!enregistrer_tout().empty()) ::_exit(4);
    ecrire("E");
  }
  ::_exit(0);
}

TEST_F(CentTireurs,
       KilledDuringSaveAllClosingARoundAndTheConstitutionTheFolderReopensAsExactlyOneSave) {
  // The times the run writes (the closing of the round dates its round) are those of a clock
  // that stands still, the same in the run kept aside and in every killed one.
  HorlogeManuelle horloge_fixe;
  installer_horloge(&horloge_fixe);
  struct Remise {
    ~Remise() { installer_horloge(nullptr); }
  } remise;
  preparer_cent(racine_ / "debut");
  ASSERT_FALSE(HasFatalFailure());
  // The saves kept aside: the same run, in the same folder, each save's files.
  const std::string dossier = racine_ / "tue";
  constexpr int ETAPES = 8;
  std::vector<std::map<std::string, std::string>> sauvegardes;
  std::vector<std::string> etats;
  copier_dossier(racine_ / "debut", dossier);
  sauvegardes.push_back(contenu(dossier));
  SourceHasard::commune().semer(11);
  ASSERT_TRUE(ouvrir(dossier));
  etats.push_back(etat_course());
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < ETAPES; ++i) {
    ASSERT_TRUE(etape_cent(i));
    // A step writes nothing of the folder by itself: its files go with the save (the files it
    // drops are only moved aside, to be removed by the save).
    for (const auto& [nom, octets] : contenu(dossier)) {
      if (nom.find(".del-") != std::string::npos) continue;
      EXPECT_EQ(octets, sauvegardes.back()[nom]) << "step " << i + 1 << " wrote " << nom;
    }
    ASSERT_EQ(enregistrer_tout(), "");
    sauvegardes.push_back(contenu(dossier));
    etats.push_back(etat_course());
  }
  const auto duree =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  fermer();
  // The run goes through the closing of the round and the constitution of the tables.
  EXPECT_NE(etats[2].find("poules"), std::string::npos) << etats[2];
  EXPECT_EQ(etats[4].rfind("tableaux", 0), 0u) << etats[4];
  // The change of formula drops the table files and the provisional rankings with its save;
  // the constitution after it writes the tables again.
  auto tables_et_provisoires = [](const std::map<std::string, std::string>& f) {
    std::string r;
    for (const auto& [nom, octets] : f)
      if (est_fichier_tableau(nom) || nom == "clastab_prov.txt" || nom == "claspou_prov.txt")
        r += nom + " ";
    return r;
  };
  const std::string avant_changement = tables_et_provisoires(sauvegardes[ETAPE_FORMULE]);
  EXPECT_NE(avant_changement.find("tableauA64.txt"), std::string::npos) << avant_changement;
  EXPECT_NE(avant_changement.find("clastab_prov.txt"), std::string::npos) << avant_changement;
  EXPECT_EQ(tables_et_provisoires(sauvegardes[ETAPE_FORMULE + 1]), "");
  EXPECT_NE(tables_et_provisoires(sauvegardes[ETAPE_FORMULE + 2]).find("tableauA64.txt"),
            std::string::npos);
  for (const auto& s : sauvegardes)
    for (const auto& [nom, octets] : s) EXPECT_EQ(nom.find(".del-"), std::string::npos) << nom;

#if defined(__SANITIZE_ADDRESS__)
  constexpr int MORTS = 40;  // the sanitized build runs a fifth of the kills
#else
  constexpr int MORTS = 200;
#endif
  std::mt19937 hasard(50);
  int pendant = 0, finis_ouverture = 0, abandonnes_ouverture = 0;
  for (int i = 0; i < MORTS; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    copier_dossier(racine_ / "debut", dossier);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(tube[0]);
      course_enfant_sauvegardes(dossier, ETAPES, tube[1]);
    }
    ::close(tube[1]);
    std::string lu;
    char tampon[4096];
    while (lu.find("O\n") == std::string::npos) {
      const ssize_t r = ::read(tube[0], tampon, sizeof tampon);
      if (r <= 0) break;
      lu.append(tampon, static_cast<size_t>(r));
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(hasard() % static_cast<uint64_t>(duree.count() + 1)));
    ::kill(pid, SIGKILL);
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    for (ssize_t r; (r = ::read(tube[0], tampon, sizeof tampon)) > 0;)
      lu.append(tampon, static_cast<size_t>(r));
    ::close(tube[0]);
    int faites = 0;
    for (size_t p = lu.find("E\n"); p != std::string::npos; p = lu.find("E\n", p + 1)) ++faites;
    if (!WIFEXITED(statut) && faites < ETAPES) ++pendant;
    // Reopened by the program's opening (which finishes or drops a set cut short), then
    // closed without saving: the files are exactly those of one save, the last one that
    // returned or the one under way.
    port_scripte().effacer();
    prendre_console_attente();
    ASSERT_TRUE(ouvrir(dossier));
    EXPECT_EQ(questions_posees(), std::vector<std::string>{});
    const std::string console_ouverture = texte_console();
    finis_ouverture += console_ouverture.find("Interrupted save finished") != std::string::npos;
    abandonnes_ouverture += console_ouverture.find("Interrupted save dropped") != std::string::npos;
    fermer();
    const auto apres = contenu(dossier);
    int trouve = -1;
    for (int k = 0; k < static_cast<int>(sauvegardes.size()); ++k)
      if (apres == sauvegardes[static_cast<size_t>(k)]) trouve = k;
    if (trouve < 0) {
      // The first file that differs from the last save that returned, for the trace.
      std::string ecarts;
      for (const auto& [nom, octets] : apres) {
        auto it = sauvegardes[static_cast<size_t>(faites)].find(nom);
        if (it == sauvegardes[static_cast<size_t>(faites)].end() || it->second != octets)
          ecarts += " " + nom;
      }
      ADD_FAILURE() << "the folder is no save of the run (" << faites
                    << " saves returned); differs in" << ecarts << "\n"
                    << apres.at("tour_de_poules.txt") << "\n---\n"
                    << sauvegardes[static_cast<size_t>(faites)].at("tour_de_poules.txt");
      break;
    }
    // No result lost: the save reopened is the last one that returned, or the next one.
    EXPECT_TRUE(trouve == faites || trouve == faites + 1)
        << trouve << " reopened, " << faites << " returned";
    // Not stuck: the next step of the competition is taken from where it stands.
    ASSERT_TRUE(ouvrir(dossier));
    EXPECT_EQ(etat_course(), etats[static_cast<size_t>(trouve)]);
    if (trouve < ETAPES) {
      EXPECT_TRUE(etape([](const std::string&) {}));
      EXPECT_NE(etat_course(), etats[static_cast<size_t>(trouve)]);
    }
    fermer();
    if (HasFailure()) break;
  }
  RecordProperty("kills_during_the_run", pendant);
  RecordProperty("sets_finished_at_opening", finis_ouverture);
  RecordProperty("sets_dropped_at_opening", abandonnes_ouverture);
  std::printf("%d kills: %d before the run's end, %d sets finished and %d dropped at the opening\n",
              MORTS, pendant, finis_ouverture, abandonnes_ouverture);
  EXPECT_GT(pendant, MORTS / 4);
}

// A filesystem of its own, of a given size, mounted for the test (as root, or in a user
// namespace of its own); empty when neither can be had.
class PetitDisque {
 public:
  PetitDisque(const std::string& point, const std::string& taille) : point_(point) {
    fs::create_directories(point);
    const std::string commande =
        "mount -t tmpfs -o size=" + taille + " tmpfs '" + point + "' 2>/dev/null";
    monte_ = ::geteuid() == 0 && std::system(commande.c_str()) == 0;
  }
  ~PetitDisque() {
    if (monte_) std::system(("umount '" + point_ + "' 2>/dev/null").c_str());
  }
  bool monte() const { return monte_; }
  // Fills the disk but for a few bytes; the filler is removed by liberer().
  void remplir() {
    const std::string remplissage = point_ + "/remplissage";
    std::ofstream f(remplissage, std::ios::binary);
    const std::string bloc(4096, 'x');
    while (f.write(bloc.data(), static_cast<std::streamsize>(bloc.size())) && f.flush()) {
    }
  }
  void liberer() { fs::remove(point_ + "/remplissage"); }

 private:
  std::string point_;
  bool monte_ = false;
};

TEST_F(DossierQuiRouvre,
       ADiskThatFillsDuringASaveIsToldAtOnceTheEmergencyBackupReopensWholeAndTheNextSaveWorks) {
  PetitDisque disque(racine_ / "petit", "2m");
  if (!disque.monte()) GTEST_SKIP() << "a small filesystem cannot be mounted here (not root)";
  // The competition through its pools, its closing and the constitution.
  const std::string dossier = racine_ / "petit/compe";
  const std::string secours = racine_ / "secours";
  fs::create_directories(secours);
  copier_dossier(dossier_apres(23, "avant"), dossier);
  ASSERT_TRUE(ouvrir(dossier));
  put_prop(competition_courante(), StrToChaine(secours), StrToSym("RepertoireSVG"));
  ASSERT_EQ(enregistrer_tout(), "");
  const auto avant = contenu(dossier);
  // A table result, then the timed save on a full disk.
  ASSERT_TRUE(etape([](const std::string&) {}));
  const std::string etat = etat_course();
  disque.remplir();
  port_scripte().effacer();
  EXPECT_FALSE(sauver_ce_qui_a_change());
  // Told at once, once: which file, why, where the backup went.
  std::vector<std::string> dits;
  for (const QuestionPosee& q : port_scripte().posees())
    if (q.genre == QuestionPosee::Genre::message && q.sorte_message == SorteMessage::attention)
      dits.push_back(q.texte);
  ASSERT_EQ(dits.size(), 1u) << texte_console();
  EXPECT_NE(dits[0].find(dossier), std::string::npos) << dits[0];
  EXPECT_NE(dits[0].find(std::strerror(ENOSPC)), std::string::npos) << dits[0];
  const std::string fait = etat_sauvegardes().dernier_secours;
  ASSERT_FALSE(fait.empty());
  EXPECT_NE(dits[0].find(fait), std::string::npos) << dits[0];
  // The folder keeps its last complete save; a second failure is not told again.
  EXPECT_EQ(contenu(dossier), avant);
  port_scripte().effacer();
  EXPECT_FALSE(sauver_ce_qui_a_change());
  for (const QuestionPosee& q : port_scripte().posees())
    EXPECT_NE(q.sorte_message, SorteMessage::attention) << q.texte;
  // Space again: the next save works, and the folder holds the new state.
  disque.liberer();
  EXPECT_TRUE(sauver_ce_qui_a_change());
  fermer();
  for (const auto& e : fs::directory_iterator(dossier))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
  ASSERT_TRUE(ouvrir(dossier));
  EXPECT_EQ(etat_course(), etat);
  fermer();
  // The emergency backup holds every file of the set and reopens whole, in the state saved.
  for (const char* f : {"tour_de_poules.txt", "suite_tableaux.txt", "description_tableau.txt",
                        "competition.vdw", "tireur.txt"})
    EXPECT_TRUE(fs::exists(fs::path(fait) / f)) << f;
  port_scripte().effacer();
  ASSERT_TRUE(ouvrir(fait));
  EXPECT_EQ(questions_posees(), std::vector<std::string>{});
  EXPECT_EQ(etat_course(), etat);
  fermer();

  // Closing on a full disk: told once, after the backup, that it was made and where.
  ASSERT_TRUE(ouvrir(dossier));
  put_prop(competition_courante(), StrToChaine(secours), StrToSym("RepertoireSVG"));
  ASSERT_TRUE(etape([](const std::string&) {}));
  const std::string etat_fin = etat_course();
  disque.remplir();
  port_scripte().effacer();
  EXPECT_TRUE(fermer_compe(true, false, false));
  std::vector<std::string> fin;
  for (const QuestionPosee& q : port_scripte().posees())
    if (q.genre == QuestionPosee::Genre::message && q.sorte_message == SorteMessage::attention)
      fin.push_back(q.texte);
  ASSERT_EQ(fin.size(), 1u);
  const std::string fait_fin = etat_sauvegardes().dernier_secours;
  ASSERT_FALSE(fait_fin.empty());
  EXPECT_NE(fin[0].find(fait_fin), std::string::npos) << fin[0];
  EXPECT_EQ(fin[0].find(texte_maj("secours_echoue")), std::string::npos) << fin[0];
  fermer();
  disque.liberer();
  ASSERT_TRUE(ouvrir(fait_fin));
  EXPECT_EQ(etat_course(), etat_fin);
  fermer();
}

TEST_F(DossierQuiRouvre,
       ClosingWhenNeitherTheSaveNorTheBackupCanBeWrittenSaysSoOnceAndKeepsTheCompetitionOpen) {
  const std::string dossier = dossier_apres(23, "plein");
  ASSERT_TRUE(ouvrir(dossier));
  const auto avant = contenu(dossier);
  ASSERT_TRUE(etape([](const std::string&) {}));
  port_scripte().effacer();
  fixer_defaillance_ecriture(1, true);
  EXPECT_FALSE(fermer_compe(true, false, false));
  fixer_defaillance_ecriture(0);
  std::vector<std::string> dits;
  for (const QuestionPosee& q : port_scripte().posees())
    if (q.genre == QuestionPosee::Genre::message && q.sorte_message == SorteMessage::attention)
      dits.push_back(q.texte);
  ASSERT_EQ(dits.size(), 1u);
  EXPECT_NE(dits[0].find(texte_maj("compe_reste_ouverte")), std::string::npos) << dits[0];
  EXPECT_EQ(dits[0].find(texte("secours_fait_dans").substr(0, 10)), std::string::npos) << dits[0];
  EXPECT_TRUE(competition_ouverte());
  EXPECT_EQ(contenu(dossier), avant);
  // Space again: the save that follows puts the whole new state in place.
  const std::string etat = etat_course();
  EXPECT_EQ(enregistrer_tout(), "");
  fermer();
  rouvrir_et_finir(dossier, {etat}, "after a failed closing");
}

TEST_F(DossierQuiRouvre,
       ConstituteWithTablesAlreadyPlacedUnderAPhaseAtItsConstitutionTellsAndGoesOn) {
  // The tables placed while the phase still says constitution, as a save cut short between
  // the table files and the main file by an older copy of the program leaves it.
  const std::string dossier = dossier_apres(23, "constitue");
  ASSERT_TRUE(ouvrir(dossier));
  fixer_etat_formule(StrToSym("tableaux"), StrToSym("constitution"), 2);
  port_scripte().effacer();
  EXPECT_TRUE(constituer());
  bool dit = false;
  for (const QuestionPosee& q : port_scripte().posees())
    dit = dit || q.texte.find(texte_maj("tableaux_deja_constitues")) != std::string::npos;
  EXPECT_TRUE(dit);
  EXPECT_EQ(etat_course().rfind("tableaux/en_cours", 0), 0u) << etat_course();
  const std::string etat = etat_course();
  ASSERT_EQ(enregistrer_tout(), "");
  fermer();
  rouvrir_et_finir(dossier, {etat}, "constitution state with tables placed");
}

}  // namespace
}  // namespace valdore::essai
