// Bouts stored on the main computer followed by its stations, on three computers of a private
// namespace network (support/network_namespaces.h): "PRINCIPAL" opens a 28-fencer competition
// from its home page and composes the pools of its first round by clicks; "TABLE-1" joins it
// as an auxiliary and "ECRAN-1" as a display station (found by discovery on their home pages,
// approved by the main computer's operator) and load it. Both stations drop 5 % of their
// datagrams. Then the main computer's operator types pool bouts in the match entry window, one
// at a time: each reaches both stations, in their pools, within a few seconds, and the
// auxiliary's pools tab, which was hidden while the competition had no pools, shows it. Each
// computer is this test executable started again in its role (station_roles.h); skipped with a
// line where the kernel refuses namespaces.
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "network/network_services.h"
#include "platform/os.h"
#include "station_roles.h"
#include "support/child_program.h"
#include "support/display_station_files.h"
#include "support/network_namespaces.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace valdore {
namespace {

namespace fs = std::filesystem;
using essai::dire;

constexpr const char* ROLE = "VALDORE_ESSAI_STATION";
constexpr const char* COMPE = "VALDORE_ESSAI_COMPE";
// A file the test writes for each bout the main computer's operator is to type: its index in
// the round's bout list, as the file's name under this folder.
constexpr const char* SIGNAUX = "VALDORE_ESSAI_SIGNAUX";

// Milliseconds of the machine's steady clock, which every namespace of the test shares: the
// moments two computers write compare.
long long ms_machine() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// The moment written after " @" at the end of a line.
long long moment(const std::string& ligne) {
  const size_t a = ligne.rfind(" @");
  return a == std::string::npos ? 0 : std::atoll(ligne.c_str() + a + 2);
}

std::string texte_bout(const essai::Bout& b) {
  return std::to_string(b.poule) + " " + std::to_string(b.haute) + " " + std::to_string(b.basse);
}

// The scores the operator types for a bout: 5 and this.
std::string score_perdant(const essai::Bout& b) {
  return std::to_string((b.poule + b.haute * b.basse) % 5);
}

// The bouts of the first round this computer holds a result of, in the pools it holds:
// "pool high low touches touches".
std::set<std::string> bouts_tenus() {
  std::set<std::string> r;
  for (Alo* p : poules_du_cache()) {
    if (get_prop_entier(p, sym("nutour")) != 1) continue;
    const int numero = get_prop_entier(p, sym("numero"));
    const int places = longueur(get_prop(p, sym("les_tir_feuille")));
    for (int h = 2; h <= places; ++h)
      for (int b = 1; b < h; ++b) {
        Alo* c1 = cellule_poule(p, h - 1, b - 1);
        Alo* c2 = cellule_poule(p, b - 1, h - 1);
        if (!consp(c1) || !consp(c2) || !car(c1) || !car(c2)) continue;
        r.insert(texte_bout({numero, h, b}) + " " + AloToTexte(cadr(c1)) + " " +
                 AloToTexte(cadr(c2)));
      }
  }
  return r;
}

// The main computer: the competition opened; once the test signals it (the stations hold the
// competition without pools), its first round composed by clicks; then each bout the test
// signals typed in the match entry window opened from the competition menu.
void principal(essai::ProgrammeStation& p) {
  const std::string fichier = std::getenv(COMPE);
  essai::ouvrir_competition_recente(p, fichier);
  if (::testing::Test::HasFatalFailure()) return;
  dire("opened");
  const std::string signaux = std::getenv(SIGNAUX);
  ASSERT_TRUE(
      essai::attendre_evenements([&] { return fichier_existe(signaux + "/composer"); }, 600000));
  essai::composer_premier_tour(p);
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<essai::Bout> bouts = essai::bouts_du_tour();
  dire("composed " + std::to_string(bouts.size()));
  ElementMenu* menu = p.fiche->element_menu("SaisieMatchPoule");
  ASSERT_NE(menu, nullptr);
  const bool montre = essai::agir_sur_fenetre<TFsaisieMatch>(
      [&] {
        p.fenetre->synchroniser();
        QAction* action = p.fenetre->action_de(*menu);
        ASSERT_NE(action, nullptr);
        action->trigger();
      },
      [&](DialogueFicheQt& d, TFsaisieMatch& f) {
        for (size_t i = 0; i < bouts.size(); ++i) {
          const std::string signal = signaux + "/" + std::to_string(i);
          if (!essai::attendre_evenements([&] { return fichier_existe(signal); }, 600000)) return;
          essai::taper_bout(d, f, bouts[i], "5", score_perdant(bouts[i]));
          if (::testing::Test::HasFatalFailure()) return;
          dire("stored " + texte_bout(bouts[i]) + " @" + std::to_string(ms_machine()));
        }
      });
  ASSERT_TRUE(montre) << "the match entry window never came on screen";
}

// A station: joined and loaded as the stations' test does; then every bout it holds written
// as it comes, with the pools tab's state.
void station(essai::ProgrammeStation& p) {
  essai::joindre_principal(p);
  if (::testing::Test::HasFatalFailure()) return;
  dire("loaded");
}

// One computer of the test below, started by it in its namespace.
TEST(SuiviEspaces, DISABLED_Ordinateur) {
  const char* role = std::getenv(ROLE);
  ASSERT_NE(role, nullptr);
  const std::string r = role;
  essai::ProgrammeStation p(r == "diapo");
  if (r == "principal") {
    principal(p);
    return;
  }
  station(p);
  if (::testing::Test::HasFatalFailure()) return;
  std::set<std::string> vus;
  bool onglet = false;
  essai::attendre_evenements(
      [&] {
        for (const std::string& b : bouts_tenus())
          if (vus.insert(b).second) dire("holds " + b + " @" + std::to_string(ms_machine()));
        Onglet* o = p.fiche->onglet("poules");
        if (o && !onglet && p.fiche->onglet_montre(*o)) {
          onglet = true;
          dire("pools tab");
        }
        return false;
      },
      600000);
}

TEST(SuiviEspaces, PoolBoutsStoredOnTheMainComputerReachBothStationsUnderLoss) {
  essai::ReseauEspaces reseau;
  std::string raison;
  if (!reseau.creer(3, raison)) GTEST_SKIP() << "network namespaces: " << raison;
  essai::DossierTemporaire d;
  const std::string compe = d / "PRINCIPAL/config/Valdore/Competitions/Coupe";
  const std::string fichier = essai::poser_station_diapo(d / "modeles", compe, 28);
  // An empty formula and its tables, as a new competition has them.
  {
    std::ofstream(fichier, std::ios::binary | std::ios::app)
        << "(def ma_formule\r\n etat debut\r\n)  \r\n\r\n";
    for (const char* t : {"tour_de_poules", "suite_tableaux", "description_tableau"})
      essai::poser_fichier(compe + "/" + t + ".txt", "\r\n");
  }
  const std::string signaux = d / "signaux";
  fs::create_directories(signaux);
  const std::string exe = fs::read_symlink("/proc/self/exe").string();
  auto lancer = [&](int i, const std::string& nom, const std::string& role) {
    return std::make_unique<essai::ProgrammeLance>(
        reseau.commande(i, nom,
                        {exe, "--gtest_filter=SuiviEspaces.DISABLED_Ordinateur",
                         "--gtest_also_run_disabled_tests"}),
        std::map<std::string, std::string>{{ROLE, role},
                                           {COMPE, fichier},
                                           {SIGNAUX, signaux},
                                           {"XDG_CONFIG_HOME", d / (nom + "/config")}});
  };
  auto principal = lancer(0, "PRINCIPAL", "principal");
  ASSERT_TRUE(principal->attendre("opened", 120000)) << principal->tout();
  ASSERT_TRUE(reseau.perte(1, 5) && reseau.perte(2, 5)) << "nft refuses the loss rules";
  auto aux = lancer(1, "TABLE-1", "auxiliaire");
  auto diapo = lancer(2, "ECRAN-1", "diapo");
  ASSERT_TRUE(aux->attendre("loaded", 300000)) << aux->tout() << principal->tout();
  ASSERT_TRUE(diapo->attendre("loaded", 300000)) << diapo->tout() << principal->tout();
  // The pools made once both stations hold the competition.
  essai::poser_fichier(signaux + "/composer", "");
  ASSERT_TRUE(principal->attendre("composed ", 120000)) << principal->tout();

  // Each bout typed on the main computer, then awaited on both stations. A bout comes with
  // the next pools request (every 1.2 s in the pools phase); a request or answer lost costs
  // the exchange's time-out (5 s) before it is asked again. An answer of several datagrams
  // (the first bouts come with the pools they change) can lose two of them at 5 %, one after
  // the other: two time-outs, and a margin for a loaded machine.
  int a_temps = 0, bouts = 0;
  for (int i = 0; i < 6; ++i) {
    essai::poser_fichier(signaux + "/" + std::to_string(i), "");
    ASSERT_TRUE(principal->attendre("stored ", 30000)) << principal->tout();
    const std::string stocke = principal->lignes.back();
    const std::string bout = stocke.substr(7, stocke.rfind(" @") - 7);
    for (essai::ProgrammeLance* s : {aux.get(), diapo.get()}) {
      const bool recu = s->attendre("holds " + bout + " ", 15000);
      if (!recu) principal->attendre("-", 1000);
      ASSERT_TRUE(recu) << bout << "\n" << s->tout() << principal->tout();
      const long long ms = moment(s->lignes.back()) - moment(stocke);
      std::printf("bout %s on %s after %lld ms\n", bout.c_str(), s == aux.get() ? "aux" : "diapo",
                  ms);
      EXPECT_LT(ms, 3000 + 2 * 5000 + 2000) << bout;
      ++bouts;
      if (ms < 3000) ++a_temps;
    }
  }
  // Most bouts meet no loss and come within 3 s.
  EXPECT_GE(a_temps * 2, bouts);
  EXPECT_GT(reseau.perdus(1), 0);
  EXPECT_GT(reseau.perdus(2), 0);
  // The auxiliary's pools tab came with the pools it received.
  EXPECT_NE(aux->ligne("pools tab"), "") << aux->tout();
}

}  // namespace
}  // namespace valdore
