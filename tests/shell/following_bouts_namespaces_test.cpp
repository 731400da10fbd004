// Bouts stored on the main computer followed by its stations, on three computers of a private
// namespace network (support/network_namespaces.h): "PRINCIPAL" opens a 28-fencer competition
// from its home page and composes the pools of its first round by clicks; "TABLE-1" joins it
// as an auxiliary and "ECRAN-1" as a display station (found by discovery on their home pages,
// approved by the main computer's operator) and load it. Both stations drop 5 % of their
// datagrams. Then the main computer's operator types pool bouts in the match entry window, one
// at a time: each reaches both stations, in their pools, within a few seconds, and the
// auxiliary's pools tab, which was hidden while the competition had no pools, shows it. The
// auxiliary's loading window and its pools window after following are captured. Each
// computer is this test executable started again in its role (station_roles.h); skipped with a
// line where the kernel refuses namespaces.
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_store.h"
#include "station_roles.h"
#include "support/child_program.h"
#include "support/network_namespaces.h"
#include "tables/windows/match_entry_window.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::dire;
using essai::moment;
using essai::ms_machine;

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
  const std::string fichier = std::getenv(essai::VARIABLE_COMPE);
  essai::ouvrir_competition_recente(p, fichier);
  if (::testing::Test::HasFatalFailure()) return;
  dire("opened");
  ASSERT_TRUE(essai::attendre_signal("composer", 600000));
  essai::composer_premier_tour(p);
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<essai::Bout> bouts = essai::bouts_du_tour();
  dire("composed " + std::to_string(bouts.size()));
  const bool montre =
      essai::dans_saisie_match(p, "SaisieMatchPoule", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
        for (size_t i = 0; i < bouts.size(); ++i) {
          if (!essai::attendre_signal(std::to_string(i), 600000)) return;
          essai::taper_bout(d, f, bouts[i], "5", score_perdant(bouts[i]));
          if (::testing::Test::HasFatalFailure()) return;
          dire("stored " + texte_bout(bouts[i]) + " @" + std::to_string(ms_machine()));
        }
      });
  ASSERT_TRUE(montre) << "the match entry window never came on screen";
}

// A station: joined and loaded as the stations' test does (the auxiliary's loading window
// captured on the way); then every bout it holds written as it comes, with the pools tab's
// state.
void station(essai::ProgrammeStation& p, bool auxiliaire) {
  essai::joindre_principal(p, auxiliaire ? "namespace_auxiliary_loading" : "");
  if (::testing::Test::HasFatalFailure()) return;
  dire("loaded");
}

// One computer of the test below, started by it in its namespace.
TEST(SuiviEspaces, DISABLED_Ordinateur) {
  const char* role = std::getenv("VALDORE_ESSAI_STATION");
  ASSERT_NE(role, nullptr);
  const std::string r = role;
  essai::ProgrammeStation p(r == "diapo");
  if (r == "principal") {
    principal(p);
    return;
  }
  const bool auxiliaire = r == "auxiliaire";
  station(p, auxiliaire);
  if (::testing::Test::HasFatalFailure()) return;
  std::set<std::string> vus;
  bool onglet = false;
  // The auxiliary's main window, its pools tab showing a bout followed, captured once: a
  // moment after the bout came, for the window to draw it. The tab shown is written as it
  // changes.
  essai::CaptureDifferee capture{"namespace_auxiliary_pools_following"};
  std::string montre;
  long long essai_onglet = 0;
  essai::attendre_evenements(
      [&] {
        for (const std::string& b : bouts_tenus())
          if (vus.insert(b).second) dire("holds " + b + " @" + std::to_string(ms_machine()));
        Onglet* o = p.fiche->onglet("poules");
        if (o && !onglet && p.fiche->onglet_montre(*o)) {
          onglet = true;
          dire("pools tab");
        }
        if (p.fiche->donnee_courante() != montre)
          dire("showing " + (montre = p.fiche->donnee_courante()));
        // The operator opens the pools tab when it is not the one shown, and tries again a
        // little later while the station answers that the formula is still to come.
        if (auxiliaire && !capture.armee() && !vus.empty()) {
          if (montre != "poules" && onglet && ms_machine() > essai_onglet) {
            essai_onglet = ms_machine() + 5000;
            essai::cliquer(*p.fenetre, o->panneau);
          }
          if (p.fiche->donnee_courante() == "poules") capture.armer(1500);
        }
        capture.verifier(*p.fenetre);
        return false;
      },
      600000);
}

TEST(SuiviEspaces, PoolBoutsStoredOnTheMainComputerReachBothStationsUnderLoss) {
  essai::EssaiSuivi suivi;
  std::string raison;
  if (!suivi.creer(3, "SuiviEspaces.DISABLED_Ordinateur", raison))
    GTEST_SKIP() << "network namespaces: " << raison;
  auto principal = suivi.lancer(0, "PRINCIPAL", "principal");
  ASSERT_TRUE(principal->attendre("opened", 120000)) << principal->tout();
  ASSERT_TRUE(suivi.reseau.perte(1, 5) && suivi.reseau.perte(2, 5)) << "nft refuses the loss rules";
  auto aux = suivi.lancer(1, "TABLE-1", "auxiliaire");
  auto diapo = suivi.lancer(2, "ECRAN-1", "diapo");
  ASSERT_TRUE(aux->attendre("loaded", 300000)) << aux->tout() << principal->tout();
  ASSERT_TRUE(diapo->attendre("loaded", 300000)) << diapo->tout() << principal->tout();
  // The pools made once both stations hold the competition.
  suivi.signaler("composer");
  ASSERT_TRUE(principal->attendre("composed ", 120000)) << principal->tout();

  // Each bout typed on the main computer, then awaited on both stations. A bout comes with
  // the next pools request (every 1.2 s in the pools phase); a request or answer lost costs
  // the exchange's time-out (5 s) before it is asked again. An answer of several datagrams
  // (the first bouts come with the pools they change) can lose two of them at 5 %, one after
  // the other: two time-outs, and a margin for a loaded machine.
  int a_temps = 0, bouts = 0;
  for (int i = 0; i < 6; ++i) {
    suivi.signaler(std::to_string(i));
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
  // How many came within 3 s, printed only: under the sanitizers, while every test runs at
  // once, a bout that met no loss can still take longer (a timed figure belongs to a
  // benchmark, not to this test).
  std::printf("%d of %d bouts within 3 s\n", a_temps, bouts);
  EXPECT_GT(suivi.reseau.perdus(1), 0);
  EXPECT_GT(suivi.reseau.perdus(2), 0);
  // The auxiliary's pools tab came with the pools it received.
  EXPECT_NE(aux->ligne("pools tab"), "") << aux->tout();
  // Its loading window during the load and its pools window after following, on screen.
  auto captures = [&] {
    std::vector<std::string> r;
    for (const std::string& l : aux->lignes)
      if (l.rfind("screenshot ", 0) == 0) r.push_back(l.substr(11));
    return r;
  };
  // The pools tab opens once the station holds the formula's rounds, which come with the
  // round robin of the other classes (one class every three requests), after the pools.
  if (captures().size() < 2) aux->attendre("screenshot ", 60000);
  ASSERT_EQ(captures().size(), 2u) << aux->tout();
  for (const std::string& png : captures())
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull()) << png;
}

}  // namespace
}  // namespace valdore
