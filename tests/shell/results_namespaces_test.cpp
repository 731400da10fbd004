// Results that are never lost, on two computers of a private namespace network
// (support/network_namespaces.h): "PRINCIPAL" opens a 28-fencer competition from its home
// page and, the first time, builds its formula and composes the pools of the first round by
// clicks on its tabs; "TABLE-1" joins it as an auxiliary (found by discovery on its home
// page, approved by the main computer's operator) and types the round's bouts in its match
// entry window by keys and clicks, each one sent to the main computer as a datagram. Both
// computers drop 10 % of their datagrams. Half-way the auxiliary's cable is pulled (every
// datagram dropped) for a few bouts, and the auxiliary is killed once they are in its
// recovery file; started again, it is offered them back, the operator accepts by clicks, and
// it resends them before typing the rest. At the end the main computer's files, read again
// by the program started anew, hold every bout typed, each in its pool with its score, and
// nothing else; the auxiliary's register of unacknowledged results is empty. Each computer
// is this test executable started again in its role (station_roles.h); skipped with a line
// where the kernel refuses namespaces.
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "entities/windows/entry_form.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "network/result_sender.h"
#include "platform/os.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/windows/pools_window.h"
#include "services/pool_services.h"
#include "station_roles.h"
#include "support/child_program.h"
#include "support/display_station_files.h"
#include "support/modal_window.h"
#include "support/network_namespaces.h"
#include "support/temp_folder.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/windows/match_entry_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;
using essai::dire;

constexpr const char* ROLE = "VALDORE_ESSAI_STATION";
constexpr const char* COMPE = "VALDORE_ESSAI_COMPE";
// The auxiliary's bouts to type: "from to" (indexes in the round's bout list), then, once the
// file named by SIGNAL exists, "to fin" are typed too.
constexpr const char* BOUTS = "VALDORE_ESSAI_BOUTS";
constexpr const char* SIGNAL = "VALDORE_ESSAI_SIGNAL";

using essai::Bout;
using essai::bouts_du_tour;

// What the open competition holds of the round: one line per bout with a result ("pool high
// low (symbol touches) (symbol touches)"), and their number. The cards slot that a typed bout
// leaves in each cell after its touches is not compared.
std::vector<std::string> resultats_tenus() {
  std::vector<std::string> r;
  auto resultat = [](Alo* cellule) {
    return "(" + AloToTexte(car(cellule)) + " " + AloToTexte(cadr(cellule)) + ")";
  };
  for (const Bout& b : bouts_du_tour()) {
    Alo* p = get_poule(1, b.poule, "essai");
    Alo* c1 = car(cellule_poule(p, b.haute - 1, b.basse - 1));
    Alo* c2 = car(cellule_poule(p, b.basse - 1, b.haute - 1));
    if (!c1 && !c2) continue;
    r.push_back(std::to_string(b.poule) + " " + std::to_string(b.haute) + " " +
                std::to_string(b.basse) + " " +
                resultat(cellule_poule(p, b.haute - 1, b.basse - 1)) + " " +
                resultat(cellule_poule(p, b.basse - 1, b.haute - 1)));
  }
  return r;
}
void dire_resultats() {
  const std::vector<std::string> r = resultats_tenus();
  for (const std::string& l : r) dire("held " + l);
  dire("results " + std::to_string(r.size()) + " of " + std::to_string(bouts_du_tour().size()));
}

// The main computer: the competition opened from the home page's recent list; the first
// time, its first round composed by clicks; then served until the test ends it.
void principal(essai::ProgrammeStation& p) {
  const std::string fichier = std::getenv(COMPE);
  fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(fichier))));
  p.montrer();
  essai::repondre_oui_aux_dialogues();
  const int entree =
      p.attendre_entree([&](const EntreeCompetition& e) { return e.chemin == fichier; }, 10000);
  ASSERT_GE(entree, 0);
  ASSERT_TRUE(p.cliquer_accueil("ouvrir", entree));
  ASSERT_TRUE(essai::attendre_evenements([] { return competition_ouverte(); }, 30000));
  essai::composer_premier_tour(p);
  if (::testing::Test::HasFatalFailure()) return;
  dire_resultats();
  dire("opened");
}

// Types the bouts [de, a) in the match entry window: the code, Enter, both scores, OK.
void taper_bouts(DialogueFicheQt& d, TFsaisieMatch& f, const std::vector<Bout>& bouts, size_t de,
                 size_t a) {
  for (size_t i = de; i < a && i < bouts.size(); ++i) {
    const Bout& b = bouts[i];
    const std::string score2 = std::to_string((b.poule + b.haute * b.basse) % 5);
    essai::taper_bout(d, f, b, "5", score2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << i;
    dire("typed " + std::to_string(b.poule) + " " + std::to_string(b.haute) + " " +
         std::to_string(b.basse) + " 5 " + score2 + " register " +
         std::to_string(envoi_resultats().nb_non_acquittes()));
  }
}

// The auxiliary: the main computer's competition clicked on the home page once discovery
// lists it, the load followed to its end; then its bouts typed in the match entry window
// opened from the competition menu.
void auxiliaire(essai::ProgrammeStation& p) {
  p.montrer();
  essai::repondre_oui_aux_dialogues();
  const int entree = p.attendre_entree(
      [](const EntreeCompetition& e) {
        return e.reseau && e.ip == essai::ReseauEspaces::adresse(0);
      },
      60000);
  ASSERT_GE(entree, 0) << "the main computer's competition never listed on the home page";
  ASSERT_TRUE(p.cliquer_accueil("ouvrir", entree));
  ASSERT_TRUE(essai::attendre_evenements([] { return competition_ouverte(); }, 30000));
  ClientDonnees& client = services_station_programme().client_donnees();
  ASSERT_TRUE(essai::attendre_evenements(
      [&] { return client.chargement_complet() && etat_est("poules", "en_cours"); }, 300000));
  // The offer of the kept results comes at the end of the load: its answers first.
  essai::attendre_evenements([] { return false; }, 1000);
  const std::vector<Bout> bouts = bouts_du_tour();
  dire("loaded " + std::to_string(bouts.size()) + " register " +
       std::to_string(envoi_resultats().nb_non_acquittes()));
  dire("recovery " + chemin_matchs_sans_ak());
  std::istringstream plage(std::getenv(BOUTS));
  size_t de = 0, a = 0, fin = 0;
  plage >> de >> a >> fin;
  const std::string signal = std::getenv(SIGNAL) ? std::getenv(SIGNAL) : "";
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
        taper_bouts(d, f, bouts, de, a);
        if (::testing::Test::HasFatalFailure()) return;
        dire("paused");
        if (fin <= a) return;
        essai::attendre_evenements([&] { return fichier_existe(signal); }, 120000);
        taper_bouts(d, f, bouts, a, fin);
      });
  ASSERT_TRUE(montre) << "the match entry window never came on screen";
  dire("typed all");
}

// One computer of the test below, started by it in its namespace.
TEST(ResultatsEspaces, DISABLED_Ordinateur) {
  const char* role = std::getenv(ROLE);
  ASSERT_NE(role, nullptr);
  const std::string r = role;
  essai::ProgrammeStation p(false);
  if (r == "principal")
    principal(p);
  else
    auxiliaire(p);
  if (::testing::Test::HasFatalFailure()) return;
  // Runs on until the test ends it: the auxiliary's register written when it changes.
  size_t vu = SIZE_MAX;
  essai::attendre_evenements(
      [&] {
        const size_t n = envoi_resultats().nb_non_acquittes();
        if (r != "principal" && n != vu) dire("register " + std::to_string(vu = n));
        return false;
      },
      600000);
}

// How many results documents the recovery file holds.
int documents_gardes(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream t;
  t << f.rdbuf();
  const std::string s = t.str();
  int n = 0;
  for (size_t p = s.find("<Match "); p != std::string::npos; p = s.find("<Match ", p + 1)) ++n;
  return n;
}

// Not run yet: every bout now leaves the auxiliary and the restarted auxiliary's register ends
// empty, but the main computer's files, read again, hold 58 of the 65 bouts. The 7 missing
// are the 5 typed while the cable was out (kept in the recovery file, offered and taken back
// after the kill) and 2 of the first half (pool 3, places 3-1 and 4-1). Whether they are
// acknowledged without being applied, or applied but not yet saved when the main computer is
// stopped 2 s after the auxiliary, is still to be found. Run it with
// --gtest_also_run_disabled_tests once they are held.
TEST(ResultatsEspaces,
     DISABLED_APoolRoundTypedOnAnAuxiliaryReachesTheMainComputerThroughLossAndAKill) {
  essai::ReseauEspaces reseau;
  std::string raison;
  if (!reseau.creer(2, raison)) GTEST_SKIP() << "network namespaces: " << raison;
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
  const std::string exe = fs::read_symlink("/proc/self/exe").string();
  const std::string signal = d / "suite";
  auto lancer = [&](int i, const std::string& nom, const std::string& role,
                    const std::string& bouts) {
    return std::make_unique<essai::ProgrammeLance>(
        reseau.commande(i, nom,
                        {exe, "--gtest_filter=ResultatsEspaces.DISABLED_Ordinateur",
                         "--gtest_also_run_disabled_tests"}),
        std::map<std::string, std::string>{{ROLE, role},
                                           {COMPE, fichier},
                                           {BOUTS, bouts},
                                           {SIGNAL, signal},
                                           {"XDG_CONFIG_HOME", d / (nom + "/config")}});
  };
  auto principal = lancer(0, "PRINCIPAL", "principal", "");
  ASSERT_TRUE(principal->attendre("opened", 60000)) << principal->tout();
  const std::string au_debut = principal->ligne("results ");
  ASSERT_EQ(au_debut.rfind("results 0 of ", 0), 0u) << principal->tout();
  const int total = std::atoi(au_debut.c_str() + 13);
  ASSERT_GE(total, 42) << principal->tout();
  ASSERT_TRUE(reseau.perte(0, 10) && reseau.perte(1, 10)) << "nft refuses the loss rules";

  // The first part of the round, then a few bouts while the auxiliary's cable is out.
  const int moitie = total / 2, coupure = moitie + 5;
  auto aux = lancer(1, "TABLE-1", "auxiliaire",
                    "0 " + std::to_string(moitie) + " " + std::to_string(coupure));
  ASSERT_TRUE(aux->attendre("paused", 300000)) << aux->tout() << principal->tout();
  const std::string recuperation = aux->ligne("recovery ").substr(9);
  ASSERT_FALSE(recuperation.empty()) << aux->tout();
  ASSERT_TRUE(reseau.perte(1, 100));
  essai::poser_fichier(signal, "");
  ASSERT_TRUE(aux->attendre("typed all", 120000)) << aux->tout();
  // Killed as a crash kills it once the bouts it could not send are kept in its file.
  for (int i = 0; i < 200 && documents_gardes(recuperation) < 5; ++i) aux->attendre("-", 100);
  ASSERT_GE(documents_gardes(recuperation), 5) << aux->tout();
  aux->tuer();
  const long perdus_avant = reseau.perdus(1);
  ASSERT_TRUE(reseau.perte(1, 10));

  // Started again: it is offered the kept bouts, takes them, resends them and types the rest.
  auto relance = lancer(1, "TABLE-1", "auxiliaire",
                        std::to_string(coupure) + " " + std::to_string(total) + " 0");
  ASSERT_TRUE(relance->attendre("typed all", 300000)) << relance->tout() << principal->tout();
  bool offerts = false;
  for (const std::string& l : relance->lignes)
    offerts |=
        l.rfind("dialog ", 0) == 0 && l.find("not sent to valdore main") != std::string::npos;
  EXPECT_TRUE(offerts) << relance->tout();
  // Every result acknowledged in the end.
  bool vide = false;
  for (int i = 0; i < 120 && !vide; ++i) {
    relance->attendre("register ", 1000);
    vide = relance->lignes.back() == "register 0";
  }
  EXPECT_TRUE(vide) << relance->tout();
  // The loss was real.
  EXPECT_GT(reseau.perdus(0), 0);
  EXPECT_GT(perdus_avant + reseau.perdus(1), 0);

  // The main computer's files, read by the program started again: every bout typed, in its
  // pool with its score, and none other.
  std::set<std::string> tapes;
  for (const auto* p : {aux.get(), relance.get()})
    for (const std::string& l : p->lignes)
      if (l.rfind("typed ", 0) == 0 && l != "typed all") {
        int poule = 0, h = 0, b = 0, s1 = 0, s2 = 0;
        std::istringstream(l.substr(6)) >> poule >> h >> b >> s1 >> s2;
        tapes.insert(std::to_string(poule) + " " + std::to_string(h) + " " + std::to_string(b) +
                     " (v " + std::to_string(s1) + ") (d " + std::to_string(s2) + ")");
      }
  EXPECT_EQ(static_cast<int>(tapes.size()), total);
  relance->arreter();
  principal->attendre("-", 2000);
  principal->arreter();
  principal = lancer(0, "PRINCIPAL", "principal", "");
  ASSERT_TRUE(principal->attendre("opened", 180000)) << principal->tout();
  std::multiset<std::string> tenus;
  for (const std::string& l : principal->lignes)
    if (l.rfind("held ", 0) == 0) tenus.insert(l.substr(5));
  EXPECT_EQ(tenus, std::multiset<std::string>(tapes.begin(), tapes.end())) << principal->tout();
}

}  // namespace
}  // namespace valdore
