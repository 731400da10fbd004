// The state file of the auxiliary stations: what a main station writes and when, what an
// auxiliary reloads from it, a reload that fails being tried again, and an auxiliary
// following a main station that runs in another process.
#include "competition/current_competition.h"
#include "competition/station_state.h"
#include "dictionary/data_dictionary.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "services/pool_services.h"
#include "support/language_setup.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace valdore {
namespace {

constexpr const char* VARIABLE_PRINCIPAL = "VALDORE_ESSAI_POSTE_PRINCIPAL";

// The formula's phase as the pools subsystem would give it.
class PoulesEnCours : public ServicesPoules {
 public:
  std::string etat = "poules", sous_etat = "en_cours";
  int tour = 1;
  void etat_formule(Alo*& phase, Alo*& sous, int& t) override {
    phase = StrToSym(etat);
    sous = StrToSym(sous_etat);
    t = tour;
  }
};

// A competition open on this station, with its change numbers.
struct Competition {
  essai::GardeServices garde_services_;  // taken first, put back last
  explicit Competition(int32_t compe, int32_t formule, bool equipes = false) {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(equipes ? SorteCompetition::par_equipes : SorteCompetition::individuelle)
        ->installer();
    raz_etat_poste();
    objet = creer_objet();
    put_prop(objet, StrToSym(equipes ? "par_equipes" : "individuelle"), StrToSym("type_compe"));
    put_prop(objet, IntToEnt(compe), StrToSym("NoDerModif"));
    setqq(StrToSym("ma_competition"), objet);
    Alo* f = creer_objet();
    put_prop(f, IntToEnt(formule), StrToSym("NoDerModif"));
    setqq(StrToSym("ma_formule"), f);
    for (const char* c : {"tireur", "equipe", "arbitre", "club", "ligue", "nation"})
      fixer_no_der_modif(c, 0);
    fixer_competition_ouverte(true);
    installer_services_poules(&poules);
    raz_ecriture_etat();
    suivi_auxiliaire() = SuiviAuxiliaire{};
    sources_etat_competition() = SourcesEtatCompetition{};
  }
  ~Competition() {
    setqq(StrToSym("ma_competition"), nullptr);
    setqq(StrToSym("ma_formule"), nullptr);
    suivi_auxiliaire() = SuiviAuxiliaire{};
    sources_etat_competition() = SourcesEtatCompetition{};
    raz_etat_poste();
  }
  Alo* objet = nullptr;
  PoulesEnCours poules;
};

TEST(EtatCompetition, TheMainStationWritesTheLinesEvery30sOr2sAfterAResult) {
  HorlogeManuelle h;
  installer_horloge(&h);
  essai::DossierTemporaire d;
  {
    Competition c(5, 3);
    fixer_no_der_modif("tireur", 7);
    fixer_no_der_modif("equipe", 4);  // an individual competition writes 0 there
    sources_etat_competition().progression_poules = [] {
      return std::vector<std::string>{"Tour 1 : 3 poules"};
    };
    sources_etat_competition().progression_tableaux = [] {
      return std::vector<std::string>{"T64", "T32"};
    };
    ASSERT_TRUE(ecrire_etat_competition(d.chemin()));
    EXPECT_EQ(essai::lire(d / "etat_competition.txt"),
              "(poules en_cours 1)\r\n(5 3)\r\n(7 0 0 0 0 0)\r\nPOULES\r\nTour 1 : 3 "
              "poules\r\n+-+-+\r\nTABLEAUX\r\nT64\r\nT32\r\n");
    h.avancer(1000);
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
    // A result asks for an early write: it comes more than 2 s after the last one.
    demander_ecriture_etat();
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));  // not more than 2 s yet
    h.avancer(2000);
    EXPECT_TRUE(ecrire_etat_competition(d.chemin()));
    h.avancer(29000);
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
    h.avancer(1000);
    EXPECT_TRUE(ecrire_etat_competition(d.chemin()));
    // A change of phase, step or round asks for an early write as a result does.
    signaler_changement_etat();
    h.avancer(3000);
    EXPECT_TRUE(ecrire_etat_competition(d.chemin()));
    h.avancer(3000);
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
    // The copy folder gets the same file; a source that fails is logged and the next call
    // tries again.
    essai::DossierTemporaire copie;
    sources_etat_competition().dossier_copie = [&copie] { return copie.chemin(); };
    sources_etat_competition().progression_tableaux = []() -> std::vector<std::string> {
      throw std::runtime_error("progression");
    };
    demander_ecriture_etat();
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
    sources_etat_competition().progression_tableaux = nullptr;
    EXPECT_TRUE(ecrire_etat_competition(d.chemin()));
    EXPECT_EQ(essai::lire(copie / "etat_competition.txt"), essai::lire(d / "etat_competition.txt"));
    // Never on an auxiliary station, nor with "aaPasFaireCela.txt" or client_serveur_oblige.
    h.avancer(60000);
    fixer_mode_auxiliaire(true);
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
    fixer_mode_auxiliaire(false);
    essai::poser(d / "aaPasFaireCela.txt", "");
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
    supprimer_fichier(d / "aaPasFaireCela.txt");
    put_prop(c.objet, StrToSym("vrai"), StrToSym("client_serveur_oblige"));
    EXPECT_FALSE(ecrire_etat_competition(d.chemin()));
  }
  installer_horloge(nullptr);
}

TEST(EtatCompetition, TheAuxiliaryReloadsWhatChangedAndTriesAFailedReloadAgain) {
  essai::DossierTemporaire d;
  Competition c(5, 3);
  fixer_mode_auxiliaire(true);
  // The phase is known: an unchanged phase does not reload the competition file even when
  // its number grew, but reloads the tables whose numbers grew.
  essai::poser(d / "etat_competition.txt",
               "(poules en_cours 1)\r\n(5 3)\r\n(0 0 0 0 0 0)\r\nPOULES\r\n+-+-+\r\nTABLEAUX\r\n");
  lire_etat_pour_aux(d.chemin());
  int competitions = 0;
  std::vector<std::string> rechargees;
  bool table_lisible = false;
  std::string poules;
  std::vector<std::string> tableaux;
  suivi_auxiliaire().recharger_competition = [&] {
    ++competitions;
    return true;
  };
  suivi_auxiliaire().recharger_table = [&](const std::string& classe) {
    rechargees.push_back(classe);
    return table_lisible || classe != "tireur";
  };
  suivi_auxiliaire().progression_poules = [&](const std::string& t) { poules = t; };
  suivi_auxiliaire().progression_tableaux = [&](const std::vector<std::string>& l) {
    tableaux = l;
  };
  essai::poser(d / "etat_competition.txt",
               "(poules en_cours 1)\r\n(9 3)\r\n(7 2 1 0 0 0)\r\nPOULES\r\npoules\r\nTour "
               "1\r\n\r\nPoule 2 finie\r\n+-+-+\r\nTABLEAUX\r\nT64\r\n");
  LectureEtat r = lire_etat_pour_aux(d.chemin());
  EXPECT_FALSE(r.phase_changee);
  EXPECT_EQ(competitions, 0);
  // The fencers' file was half-written: the old rows and number stay, and it is tried again.
  EXPECT_EQ(rechargees, (std::vector<std::string>{"arbitre", "tireur"}));  // no teams: individual
  EXPECT_EQ(no_der_modif("arbitre"), 1);
  EXPECT_EQ(no_der_modif("tireur"), 0);
  EXPECT_EQ(poules, "Tour 1\rPoule 2 finie");
  EXPECT_EQ(tableaux, (std::vector<std::string>{"T64"}));
  table_lisible = true;
  rechargees.clear();
  r = lire_etat_pour_aux(d.chemin());
  EXPECT_EQ(rechargees, (std::vector<std::string>{"tireur"}));
  EXPECT_EQ(no_der_modif("tireur"), 7);
  // A new phase reloads the competition; a reload that fails keeps the old number.
  essai::poser(d / "etat_competition.txt", "(tableaux en_cours 0)\r\n(9 4)\r\n(7 2 1 0 0 0)\r\n");
  suivi_auxiliaire().recharger_competition = [&] {
    ++competitions;
    return false;
  };
  r = lire_etat_pour_aux(d.chemin());
  EXPECT_TRUE(r.phase_changee);
  EXPECT_EQ(competitions, 1);
  EXPECT_FALSE(r.competition_rechargee);
  EXPECT_TRUE(r.formule_rechargee);
  EXPECT_EQ(EntToInt(get_prop(c.objet, StrToSym("NoDerModif"))), 5);
  EXPECT_EQ(get_prop(val_symbole(StrToSym("ma_formule")), StrToSym("etat")), StrToSym("tableaux"));
  // Partial and damaged files change nothing.
  for (const char* contenu :
       {"", "(tableaux)\r\n(99 99)\r\n",
        "(tableaux en_cours 0)\r\n(9 4)\r\n(7 2 x 0 0 0)\r\nPOULES\r\nA\r\n"}) {
    essai::poser(d / "etat_competition.txt", contenu);
    rechargees.clear();
    poules = "avant";
    lire_etat_pour_aux(d.chemin());
    EXPECT_TRUE(rechargees.empty()) << contenu;
    EXPECT_EQ(poules, "avant") << contenu;
  }
}

// The main station of the next test, run in its own process: it writes the state, waits for
// the auxiliary to have read it, then records a result and writes again.
TEST(PostePrincipal, WritesTheStateForTheAuxiliaryOfAnotherProcess) {
  const char* dossier = std::getenv(VARIABLE_PRINCIPAL);
  if (!dossier) GTEST_SKIP() << "run by the auxiliary's test";
  HorlogeManuelle h;
  installer_horloge(&h);
  {
    Competition c(5, 3);
    fixer_no_der_modif("tireur", 7);
    ASSERT_TRUE(ecrire_etat_competition(dossier));
    const std::string ack = joindre_chemin(dossier, "lu.txt");
    for (int i = 0; i < 400 && !fichier_existe(ack); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fichier_existe(ack));
    fixer_no_der_modif("tireur", 8);
    c.poules.etat = "tableaux";
    demander_ecriture_etat();
    h.avancer(3000);
    ASSERT_TRUE(ecrire_etat_competition(dossier));
  }
  installer_horloge(nullptr);
}

TEST(Auxiliaire, FollowsTheStateFileOfAMainStationInAnotherProcess) {
  if (std::getenv(VARIABLE_PRINCIPAL)) GTEST_SKIP();
  essai::DossierTemporaire d;
  Competition c(5, 3);
  fixer_mode_auxiliaire(true);
  fixer_no_der_modif("tireur", 6);
  std::vector<std::string> rechargees;
  suivi_auxiliaire().recharger_table = [&](const std::string& classe) {
    rechargees.push_back(classe);
    return true;
  };

  const std::string variable = std::string(VARIABLE_PRINCIPAL) + "=" + d.chemin();
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  std::string programme = "/proc/self/exe", filtre = "--gtest_filter=PostePrincipal.*";
  char* argv[] = {programme.data(), filtre.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);

  const std::string etat = d / "etat_competition.txt";
  for (int i = 0; i < 400 && !fichier_existe(etat); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  LectureEtat r = lire_etat_pour_aux(d.chemin());
  EXPECT_TRUE(r.lue);
  EXPECT_EQ(r.etat, "poules");
  EXPECT_EQ(rechargees, (std::vector<std::string>{"tireur"}));
  EXPECT_EQ(no_der_modif("tireur"), 7);
  essai::poser(d / "lu.txt", "");

  int statut = -1;
  ASSERT_EQ(waitpid(pid, &statut, 0), pid);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  rechargees.clear();
  r = lire_etat_pour_aux(d.chemin());
  EXPECT_TRUE(r.phase_changee);
  EXPECT_EQ(r.etat, "tableaux");
  EXPECT_EQ(rechargees, (std::vector<std::string>{"tireur"}));
  EXPECT_EQ(no_der_modif("tireur"), 8);
}

}  // namespace
}  // namespace valdore
