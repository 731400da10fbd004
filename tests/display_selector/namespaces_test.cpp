// The selector on a network of three computers: each a network namespace of its own on a
// bridge that the test makes and removes (support/network_namespaces.h), with its own host
// name. On "SALLE-A" and "SALLE-B" run a real display station (`diapovaldore` on a
// competition and a display script) and a real piste display (`lumora`); on "REGIE" the
// selector's window, driven by real events (this test executable started again there in the
// role below). Within 3 s the selector lists the two computers with their two programs; a
// person sets SALLE-A's piste display to big names and back, turns SALLE-B's display
// station's page, runs a two-step rotation script on SALLE-A that both programs follow, and
// SALLE-B's piste display, stopped, leaves the list. Skipped with a line where the kernel
// refuses namespaces.
#include "display_selector/selector_driving.h"
#include "display_selector/selector_window.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "support/child_program.h"
#include "support/display_station_files.h"
#include "support/network_namespaces.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::attendre_selecteur;
using essai::ligne_nommee;

constexpr const char* ROLE = "VALDORE_ESSAI_REGIE";
constexpr const char* PID_ARRETE = "VALDORE_ESSAI_PID_ARRETE";

Tordi* ordi(TFicheSelectApp& f, const std::string& nom) {
  for (auto& o : f.ordis())
    if (o->nom == nom) return o.get();
  return nullptr;
}
// The computer lists both its programs, each answered.
bool complet(TFicheSelectApp& f, const std::string& nom) {
  Tordi* o = ordi(f, nom);
  return o && ligne_nommee(*o, "Lumora") >= 0 && ligne_nommee(*o, "DiapoValdore") >= 0;
}
Tinfo& appli(Tordi& o, const std::string& nom) {
  return *o.applis[static_cast<size_t>(ligne_nommee(o, nom))];
}

// The selector's computer: run by the test below in the namespace "REGIE".
TEST(SelecteurEspaces, DISABLED_Regie) {
  ASSERT_NE(std::getenv(ROLE), nullptr);
  installer_services_qt();
  TFicheSelectApp f;
  FenetreQt fen(f);
  f.demarrer_selecteur();
  ASSERT_GE(f.port_reception(), 50180);
  f.montrer();
  ASSERT_TRUE(
      attendre_selecteur([&] { return complet(f, "SALLE-A") && complet(f, "SALLE-B"); }, 3000))
      << "the two computers and their programs not listed within 3 s";
  Tordi& a = *ordi(f, "SALLE-A");
  Tordi& b = *ordi(f, "SALLE-B");
  EXPECT_NE(a.LabelNom.legende().find("IP=10.199.0.2"), std::string::npos) << a.LabelNom.legende();
  EXPECT_NE(b.LabelNom.legende().find("IP=10.199.0.3"), std::string::npos) << b.LabelNom.legende();
  essai::capturer(fen, "valdoreswitch_two_computers_listed");

  // SALLE-A's piste display: big names, then classic again.
  essai::cliquer_ligne(fen, a, ligne_nommee(a, "Lumora"));
  essai::choisir(fen, a.btnChoixAffiLumora, 2);
  EXPECT_TRUE(attendre_selecteur(
      [&] {
        return appli(a, "Lumora").dernier_rapport.find("&mode=display_L&") != std::string::npos;
      },
      3000));
  essai::choisir(fen, a.btnChoixAffiLumora, 1);
  EXPECT_TRUE(attendre_selecteur(
      [&] {
        return appli(a, "Lumora").dernier_rapport.find("&mode=display_C&") != std::string::npos;
      },
      3000));

  // SALLE-B's display station: the next page (the station's own report is read outside).
  essai::cliquer_ligne(fen, b, ligne_nommee(b, "DiapoValdore"));
  essai::choisir(fen, b.btnPageDiapoValdore, 2);
  EXPECT_TRUE(attendre_selecteur([&] { return appli(b, "DiapoValdore").demande.empty(); }, 3000))
      << "the station did not answer the page command";
  std::printf("PAGE_DEMANDEE\n");
  std::fflush(stdout);

  // A two-step rotation on SALLE-A: each program shown in turn, the other hidden.
  const int n_lumora = appli(a, "Lumora").numero, n_poste = appli(a, "DiapoValdore").numero;
  essai::cliquer_bouton(fen, a.BtnEdit);
  a.EditScript.fixer_saisie(std::to_string(n_lumora) + ">2 " + std::to_string(n_poste) + ">2");
  essai::cliquer_bouton(fen, a.BtnEdit);
  ASSERT_EQ(a.LabelEtat.legende(), "Script ok");
  essai::cliquer_bouton(fen, a.BtnRunPause);
  auto montre = [&](const std::string& nom) {
    return appli(a, "Lumora").visible == (nom == "Lumora" ? "1" : "0") &&
           appli(a, "DiapoValdore").visible == (nom == "DiapoValdore" ? "1" : "0");
  };
  EXPECT_TRUE(attendre_selecteur([&] { return montre("Lumora"); }, 4000));
  essai::capturer(fen, "valdoreswitch_two_computers_script_running");
  EXPECT_TRUE(attendre_selecteur([&] { return montre("DiapoValdore"); }, 5000));
  EXPECT_TRUE(attendre_selecteur([&] { return montre("Lumora"); }, 5000));
  essai::cliquer_bouton(fen, a.BtnRunPause);

  // SALLE-B's piste display stops: the next search it leaves unanswered takes it off.
  const char* pid = std::getenv(PID_ARRETE);
  ASSERT_NE(pid, nullptr);
  kill(static_cast<pid_t>(std::atol(pid)), SIGKILL);
  essai::cliquer_bouton(fen, b.BtnUpdate);
  EXPECT_TRUE(attendre_selecteur([&] { return ligne_nommee(b, "Lumora") < 0; }, 8000));
  EXPECT_GE(ligne_nommee(b, "DiapoValdore"), 0);
  EXPECT_TRUE(complet(f, "SALLE-A"));
  std::printf("REGIE_FINIE\n");
  std::fflush(stdout);
}

TEST(SelecteurEspaces, TwoComputersListedDrivenAndRotatedFromTheSelector) {
  essai::ReseauEspaces reseau;
  std::string raison;
  if (!reseau.creer(3, raison)) GTEST_SKIP() << "network namespaces: " << raison;
  essai::DossierTemporaire d;
  const char* noms[] = {"REGIE", "SALLE-A", "SALLE-B"};
  std::vector<std::unique_ptr<essai::ProgrammeLance>> lumoras, postes;
  for (int i = 1; i <= 2; ++i) {
    const std::string base = d / noms[i];
    const std::string lumora = essai::installer_lumora(base + "/piste", VALDORE_PROGRAMME_LUMORA);
    lumoras.push_back(
        std::make_unique<essai::ProgrammeLance>(reseau.commande(i, noms[i], {lumora})));
    // Pages stay 30 s, so that only the selector turns them during the test.
    const std::string config = base + "/config";
    const std::string fichier = essai::poser_station_diapo(config, base + "/Coupe", 60, 30);
    postes.push_back(std::make_unique<essai::ProgrammeLance>(
        reseau.commande(i, noms[i],
                        {VALDORE_DIAPOVALDORE, "--competition", fichier, "--script", "salle.txt",
                         "--report", base + "/photos"}),
        std::map<std::string, std::string>{{"XDG_CONFIG_HOME", config}}));
  }
  for (auto& p : postes)
    ASSERT_TRUE(p->attendre("shown list fencers.txt page 1/", 90000)) << p->tout();

  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  essai::ProgrammeLance regie(
      reseau.commande(0, noms[0],
                      {exe, "--gtest_filter=SelecteurEspaces.DISABLED_Regie",
                       "--gtest_also_run_disabled_tests"}),
      {{ROLE, "1"}, {PID_ARRETE, std::to_string(lumoras[1]->pid())}});
  int etat = -1;
  ASSERT_TRUE(regie.attendre_fin(120000, etat)) << regie.tout();
  EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << regie.tout();
  EXPECT_NE(regie.ligne("REGIE_FINIE"), "") << regie.tout();
  // SALLE-B's station followed the selector's page command.
  EXPECT_TRUE(postes[1]->attendre("shown list fencers.txt page 2/", 3000)) << postes[1]->tout();
  // SALLE-B's piste display was the one stopped; SALLE-A's still runs.
  int e = 0;
  EXPECT_TRUE(lumoras[1]->attendre_fin(100, e));
  EXPECT_FALSE(lumoras[0]->attendre_fin(100, e));
}

}  // namespace
}  // namespace valdore
