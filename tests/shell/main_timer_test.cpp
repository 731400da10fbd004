// The main timer on the manual clock: speeds and phases, the registry's order, the watchdogs
// (a job behind a modal dialog is never entered again; E100 only logs), the guards of the
// jobs and the timed saves.
#include "base/console.h"
#include "competition/current_competition.h"
#include "platform/clock.h"
#include "shell/main_timer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace valdore {
namespace {

int lignes_contenant(const std::string& mot, size_t depuis) {
  const auto l = lignes_console();
  int n = 0;
  for (size_t i = depuis; i < l.size(); ++i)
    if (l[i].find(mot) != std::string::npos) ++n;
  return n;
}

class Minuterie_ : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_horloge(&h);
    raz_etat_poste();
    debut_console = lignes_console().size();
  }
  void TearDown() override {
    raz_etat_poste();
    installer_horloge(nullptr);
  }
  static TacheMinuterie tache(const std::string& cle, Periode p, int phase, std::function<void()> f,
                              int rang = 0) {
    return tache_minuterie(cle, p, phase, rang, nullptr, std::move(f));
  }
  HorlogeManuelle h;
  size_t debut_console = 0;
};

TEST_F(Minuterie_, SpeedsGiveTheIntervalAndTheTickCountsOfEachPeriod) {
  struct Cas {
    int vitesse, intervalle, n2s, n1s, n400, n200;
  };
  const Cas cas[] = {{1, 150, 13, 6, 2, 1},   {2, 100, 20, 10, 4, 2},   {3, 60, 33, 16, 6, 3},
                     {4, 40, 50, 25, 10, 5},  {5, 20, 100, 50, 20, 10}, {0, 20, 100, 50, 20, 10},
                     {9, 20, 100, 50, 20, 10}};
  MinuteriePrincipale m;
  for (const Cas& c : cas) {
    m.regler_vitesse_timer(c.vitesse);
    EXPECT_EQ(m.intervalle(), c.intervalle) << c.vitesse;
    EXPECT_EQ(m.minuterie().intervalle(), c.intervalle);
    EXPECT_EQ(m.nb_2s(), c.n2s);
    EXPECT_EQ(m.nb_1s(), c.n1s);
    EXPECT_EQ(m.nb_400ms(), c.n400);
    EXPECT_EQ(m.nb_200ms(), c.n200);
  }
}

TEST_F(Minuterie_, PhasesSpreadTheJobsOverTheTicks) {
  // Speed 1: every 200-ms phase on every tick; the 400-ms phases 1, 5, 9 fall with 3, 7, 11
  // (count 2: every odd tick).
  {
    MinuteriePrincipale m;
    m.regler_vitesse_timer(1);
    std::vector<std::vector<uint32_t>> ticks(12);
    for (int p : {1, 3, 5, 7})
      m.enregistrer(tache("200-" + std::to_string(p), Periode::ms200, p,
                          [&, p] { ticks[p].push_back(m.compteur_ticks()); }));
    std::map<int, std::vector<uint32_t>> t400;
    for (int p : {1, 3, 5, 7, 9, 11})
      m.enregistrer(tache("400-" + std::to_string(p), Periode::ms400, p,
                          [&, p] { t400[p].push_back(m.compteur_ticks()); }));
    m.demarrer();
    h.avancer(150 * 8);
    EXPECT_EQ(m.compteur_ticks(), 8u);
    for (int p : {1, 3, 5, 7}) EXPECT_EQ(ticks[p].size(), 8u) << p;
    for (int p : {3, 5, 7, 9, 11}) EXPECT_EQ(t400[p], t400[1]) << p;
    EXPECT_EQ(t400[1], (std::vector<uint32_t>{1, 3, 5, 7}));
  }
  // Speed 5: the 400-ms jobs run on six different ticks out of every 20; 1 s and 2 s once.
  {
    MinuteriePrincipale m;
    m.regler_vitesse_timer(5);
    std::set<uint32_t> ticks_400;
    int n400 = 0, n1s = 0, n2s = 0;
    for (int p : {1, 3, 5, 7, 9, 11})
      m.enregistrer(tache("400-" + std::to_string(p), Periode::ms400, p, [&] {
        ticks_400.insert(m.compteur_ticks() % 20);
        ++n400;
      }));
    m.enregistrer(tache("1s", Periode::s1, 0, [&] { ++n1s; }));
    m.enregistrer(tache("2s", Periode::s2, 0, [&] { ++n2s; }));
    m.demarrer();
    h.avancer(2000);
    EXPECT_EQ(m.compteur_ticks(), 100u);
    EXPECT_EQ(ticks_400.size(), 6u);
    EXPECT_EQ(n400, 6 * 5);
    EXPECT_EQ(n1s, 2);
    EXPECT_EQ(n2s, 1);
  }
}

TEST_F(Minuterie_, JobsRunInRankOrderAndARegisteredJobReplacesItsNamesake) {
  MinuteriePrincipale m;
  std::string ordre;
  m.enregistrer(tache(
      "b", Periode::chaque_tick, 0, [&] { ordre += "b"; }, 20));
  m.enregistrer(tache(
      "a", Periode::chaque_tick, 0, [&] { ordre += "a"; }, 10));
  m.enregistrer(tache(
      "c", Periode::chaque_tick, 0, [&] { ordre += "c"; }, 20));
  m.enregistrer(tache(
      "a", Periode::chaque_tick, 0, [&] { ordre += "A"; }, 10));
  TacheMinuterie sans = tache(
      "d", Periode::chaque_tick, 0, [&] { ordre += "d"; }, 5);
  sans.condition = [] { return false; };
  m.enregistrer(sans);
  EXPECT_EQ(m.cles(), (std::vector<std::string>{"d", "a", "b", "c"}));
  m.tick();
  EXPECT_EQ(ordre, "Abc");
  // A job that removes and adds jobs while the tick goes over the list.
  m.enregistrer(tache(
      "e", Periode::chaque_tick, 0,
      [&] {
        m.retirer("b");
        m.enregistrer(tache(
            "f", Periode::chaque_tick, 0, [&] { ordre += "f"; }, 1));
        ordre += "e";
      },
      15));
  ordre.clear();
  m.tick();
  EXPECT_EQ(ordre, "Aebc");
  ordre.clear();
  m.tick();
  EXPECT_EQ(ordre, "fAec");
}

TEST_F(Minuterie_, AJobBehindAModalDialogIsNeverEnteredAgainAndTheOthersResumeAfter3s) {
  MinuteriePrincipale m;
  m.regler_vitesse_timer(5);
  int entrees_dialogue = 0, autre = 0;
  int autre_pendant_3s = -1;
  bool dialogue_fait = false;
  m.enregistrer(tache(
      "resultat avec dialogue", Periode::chaque_tick, 0,
      [&] {
        ++entrees_dialogue;
        if (dialogue_fait) return;
        dialogue_fait = true;
        // The dialog's message loop: the clock runs for 10 s and fires the ticks on the way.
        h.avancer(3000);
        autre_pendant_3s = autre;
        h.avancer(7000);
      },
      1));
  m.enregistrer(tache(
      "autre", Periode::chaque_tick, 0, [&] { ++autre; }, 2));
  m.demarrer();
  h.avancer(20);
  EXPECT_EQ(entrees_dialogue, 1);
  // During the first 3 s nothing else ran; then E101 once, with the job's label.
  EXPECT_EQ(autre_pendant_3s, 0);
  EXPECT_EQ(lignes_contenant("ERROR E101 traitement_en_cours top long :resultat avec dialogue",
                             debut_console),
            1);
  EXPECT_EQ(lignes_contenant("E101", debut_console), 1);
  // The other job resumed for the rest of the 10 s (about 6.5 s of ticks), and once more
  // at the end of the tick that held the dialog.
  EXPECT_GT(autre, 300);
  EXPECT_FALSE(m.occupe());
  // Afterwards the job runs again on each tick.
  h.avancer(100);
  EXPECT_GE(entrees_dialogue, 2);
}

TEST_F(Minuterie_, TheSaveWatchdogOnlyLogsAndTheFlagStaysWithTheSave) {
  MinuteriePrincipale m;
  int sauvegardes = 0;
  m.enregistreurs.competition = [&] {
    ++sauvegardes;
    return true;
  };
  m.demarrer();
  m.debut_sauvegarde();
  h.avancer(12000);
  EXPECT_TRUE(m.sauvegarde_en_cours());
  EXPECT_EQ(lignes_contenant("ERROR E100 copieFichierEnCours top long", debut_console), 1);
  // A second save does not start while the first holds the flag.
  EXPECT_FALSE(m.enregistrer_compe_tables_formule("Timer"));
  EXPECT_EQ(sauvegardes, 0);
  m.fin_sauvegarde();
  EXPECT_TRUE(m.enregistrer_compe_tables_formule("Timer"));
  EXPECT_EQ(sauvegardes, 1);
}

TEST_F(Minuterie_, ExceptionsAreLoggedWithTheJobsWordsAndTheNextJobRuns) {
  MinuteriePrincipale m;
  int apres = 0;
  m.enregistrer(tache(
      "job qui casse", Periode::chaque_tick, 0, [] { throw std::runtime_error("boom"); }, 1));
  TacheMinuterie t = tache(
      "secondes", Periode::chaque_tick, 0, [] { throw std::runtime_error("bang"); }, 2);
  t.prefixe_erreur = "ERROR Timer: ";
  m.enregistrer(t);
  m.enregistrer(tache(
      "apres", Periode::chaque_tick, 0, [&] { ++apres; }, 3));
  m.tick();
  EXPECT_EQ(apres, 1);
  EXPECT_EQ(lignes_contenant("ERROR Ex: job qui casse | boom", debut_console), 1);
  EXPECT_EQ(lignes_contenant("ERROR Timer: secondes | bang", debut_console), 1);
  EXPECT_FALSE(m.occupe());
  EXPECT_EQ(m.etape(), "");
  EXPECT_EQ(m.historique().back(), "apres");
}

TEST_F(Minuterie_, TimedSavesReportEachFailedStepAndTheImmediateSaveRetriesThenGivesUp) {
  MinuteriePrincipale m;
  bool tables_ok = true;
  int sauvegardes = 0;
  m.enregistreurs.tables = [&]() -> bool {
    if (!tables_ok) throw std::runtime_error("disque plein");
    return true;
  };
  m.enregistreurs.sauvegarder_maintenant = [&](const std::string&) {
    ++sauvegardes;
    return true;
  };
  tables_ok = false;
  EXPECT_FALSE(m.enregistrer_compe_tables_formule("Timer"));
  EXPECT_EQ(lignes_contenant("ERROR: E5 Timer saving tables | disque plein", debut_console), 1);
  EXPECT_FALSE(m.sauvegarde_en_cours());

  // The immediate save-backup waits while another save runs, and completes afterwards.
  tables_ok = true;
  m.debut_sauvegarde();
  m.sauvegarde_immediate("resultat");
  EXPECT_EQ(m.sauvegardes_immediates_en_attente(), 1);
  m.fin_sauvegarde();
  m.sauvegarde_immediate("timer");
  EXPECT_EQ(m.sauvegardes_immediates_en_attente(), 0);
  EXPECT_EQ(sauvegardes, 1);

  // Failing for more than 4 s: given up with E16 and the backup from memory is not tried.
  tables_ok = false;
  m.sauvegarde_immediate("resultat");
  EXPECT_EQ(m.sauvegardes_immediates_en_attente(), 1);
  h.avancer(5000);
  m.sauvegarde_immediate("timer");
  EXPECT_EQ(m.sauvegardes_immediates_en_attente(), 0);
  EXPECT_EQ(lignes_contenant("ERROR E16 save", debut_console), 1);
  EXPECT_EQ(lignes_contenant("ERROR E17 backup", debut_console), 1);
}

TEST_F(Minuterie_, AFailedAutomaticBackupComesBackTwoMinutesBeforeAFullPeriod) {
  MinuteriePrincipale m;
  fixer_competition_ouverte(true);
  bool reussit = false;
  int essais = 0;
  m.enregistreurs.sauvegarder_maintenant = [&](const std::string& nom) {
    EXPECT_EQ(nom, "sauvegardeAuto");
    ++essais;
    return reussit;
  };
  m.periode_svg = 15;
  m.sauvegarde_due = true;
  m.fixer_derniere_sauvegarde(h.maintenant());
  h.avancer(15 * 60 * 1000);
  EXPECT_FALSE(m.sauvegarde_auto_due());  // not more than the period yet
  h.avancer(1000);
  ASSERT_TRUE(m.sauvegarde_auto_due());
  m.sauvegarde_auto();
  EXPECT_EQ(essais, 1);
  EXPECT_TRUE(m.sauvegarde_due);
  h.avancer(13 * 60 * 1000);
  EXPECT_FALSE(m.sauvegarde_auto_due());
  h.avancer(1000);
  EXPECT_TRUE(m.sauvegarde_auto_due());
  reussit = true;
  m.sauvegarde_auto();
  EXPECT_FALSE(m.sauvegarde_due);
  EXPECT_FALSE(m.sauvegarde_auto_due());
  // A period of 0 turns it off.
  m.sauvegarde_due = true;
  m.periode_svg = 0;
  h.avancer(60 * 60 * 1000);
  EXPECT_FALSE(m.sauvegarde_auto_due());
}

}  // namespace
}  // namespace valdore
