// Stations that follow the main computer, on three computers of a private namespace network
// (support/network_namespaces.h): "PRINCIPAL" opens a 100-fencer competition from its home
// page; "TABLE-1" finds it on its own home page by discovery and joins it as an auxiliary,
// "ECRAN-1" as a display station (the display-station program's start-up); the main
// computer's operator approves each new station. Both stations drop 5 % of their datagrams
// (nftables rules in their namespaces). The main computer is killed in the middle of the
// loads and started again: the stations go on, and each ends holding what the main computer
// holds. The display station writes no file in a competition folder. Each computer is this
// test executable started again in its role (station_roles.h); skipped with a line where the
// kernel refuses namespaces.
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

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace valdore {
namespace {

namespace fs = std::filesystem;
using essai::dire;

// The main computer: the competition opened from the home page's recent list, then served
// until the test ends it.
void principal(essai::ProgrammeStation& p) {
  const std::string fichier = std::getenv(essai::VARIABLE_COMPE);
  essai::ouvrir_competition_recente(p, fichier);
  if (::testing::Test::HasFatalFailure()) return;
  dire("opened " + essai::contenu_entites());
}

// An auxiliary or display station: the main computer's competition clicked on the home page
// once discovery lists it; the load followed to its end, then what it holds written each
// time it changes.
void station(essai::ProgrammeStation& p) {
  essai::joindre_principal(p);
  if (::testing::Test::HasFatalFailure()) return;
  dire("loaded " + essai::contenu_entites());
  dire(std::string("folder ") + dossiers_competition().competition);
}

// One computer of the test below, started by it in its namespace.
TEST(StationsEspaces, DISABLED_Ordinateur) {
  const char* role = std::getenv("VALDORE_ESSAI_STATION");
  ASSERT_NE(role, nullptr);
  const std::string r = role;
  essai::ProgrammeStation p(r == "diapo");
  if (r == "principal")
    principal(p);
  else
    station(p);
  if (::testing::Test::HasFatalFailure()) return;
  // Runs on until the test ends it; what it holds written when it changes.
  std::string vu = essai::contenu_entites();
  essai::attendre_evenements(
      [&] {
        const std::string c = essai::contenu_entites();
        if (c != vu) dire("holds " + (vu = c));
        return false;
      },
      600000);
}

TEST(StationsEspaces, AuxiliaryAndDisplayStationLoadUnderLossThroughARestartOfTheMainComputer) {
  essai::ReseauEspaces reseau;
  std::string raison;
  if (!reseau.creer(3, raison)) GTEST_SKIP() << "network namespaces: " << raison;
  essai::DossierTemporaire d;
  const std::string compe = d / "PRINCIPAL/config/Valdore/Competitions/Coupe";
  const std::string fichier = essai::poser_station_diapo(d / "modeles", compe, 100);
  const essai::Ordinateurs ordinateurs{reseau,
                                       "StationsEspaces.DISABLED_Ordinateur",
                                       d.chemin(),
                                       {{essai::VARIABLE_COMPE, fichier}}};
  auto lancer = [&](int i, const std::string& nom, const std::string& role) {
    return ordinateurs.lancer(i, nom, role);
  };
  auto principal = lancer(0, "PRINCIPAL", "principal");
  ASSERT_TRUE(principal->attendre("opened ", 120000)) << principal->tout();
  const std::string tenu = principal->ligne("opened ").substr(7);
  ASSERT_TRUE(reseau.perte(1, 5) && reseau.perte(2, 5)) << "nft refuses the loss rules";

  auto aux = lancer(1, "TABLE-1", "auxiliaire");
  auto diapo = lancer(2, "ECRAN-1", "diapo");
  ASSERT_TRUE(aux->attendre("joining", 120000)) << aux->tout() << principal->tout();
  ASSERT_TRUE(diapo->attendre("joining", 120000)) << diapo->tout() << principal->tout();
  // The main computer stops as a crash stops it, and is started again.
  principal->tuer();
  principal = lancer(0, "PRINCIPAL", "principal");
  ASSERT_TRUE(principal->attendre("opened ", 120000)) << principal->tout();
  EXPECT_EQ(principal->ligne("opened ").substr(7), tenu);

  ASSERT_TRUE(aux->attendre("loaded ", 300000)) << aux->tout() << principal->tout();
  EXPECT_EQ(aux->ligne("loaded ").substr(7), tenu);
  ASSERT_TRUE(diapo->attendre("loaded ", 300000)) << diapo->tout() << principal->tout();
  EXPECT_EQ(diapo->ligne("loaded ").substr(7), tenu);
  // The loss was real on both stations.
  EXPECT_GT(reseau.perdus(1), 0);
  EXPECT_GT(reseau.perdus(2), 0);
  // The restarted main computer's operator was asked about each station, and approved it.
  principal->attendre("-", 500);
  for (int i : {1, 2}) {
    bool demandee = false;
    for (const std::string& l : principal->lignes)
      demandee |= l.rfind("dialog ", 0) == 0 &&
                  l.find(essai::ReseauEspaces::adresse(i)) != std::string::npos;
    EXPECT_TRUE(demandee) << principal->tout();
  }

  // The display station never wrote a file of a competition: no folder named, and its
  // user's competitions folder still empty.
  ASSERT_TRUE(diapo->attendre("folder", 10000)) << diapo->tout();
  EXPECT_EQ(diapo->lignes.back(), "folder ");
  std::error_code ec;
  const std::string siens = d / "ECRAN-1/config/Valdore/Competitions";
  for (auto it = fs::recursive_directory_iterator(siens, ec);
       !ec && it != fs::recursive_directory_iterator(); ++it)
    EXPECT_FALSE(it->is_regular_file()) << it->path();
}

}  // namespace
}  // namespace valdore
