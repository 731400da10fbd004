// Two stations on two computers: each copy of the manager runs in a network namespace of its
// own (made here with unshare), the two joined by a veth pair that carries a private test
// range living only inside the namespaces. The asking station broadcasts ASKIPCONFIG on every
// port of the bind ranges, the other answers IPCONFIG with its piste table, and the asker
// reports that both name the same apparatus. Both bind 50100: each namespace is a computer.
//
// The stations are this test executable started again in their role (the environment
// variable below); where the kernel refuses namespaces or veth pairs the test is skipped
// with a line that says so.
#include "base/console.h"
#include "base/texts.h"
#include "network/endpoint.h"
#include "network/network_fixture.h"
#include "network/network_services.h"
#include "network/station_messages.h"
#include "platform/qt/qt_udp.h"
#include "support/language_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace valdore {
namespace {

constexpr const char* ROLE = "VALDORE_ESSAI_POSTE";
constexpr const char* FILTRE_POSTE = "--gtest_filter=EspacesReseau.DISABLED_Poste";

std::string executable() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

int sh(const std::string& commande) { return std::system((commande + " >/dev/null 2>&1").c_str()); }

std::string espace_net(pid_t pid) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/net", ec).string();
}

// The station's endpoint and the station-message context of one role.
void preparer_poste(PointReseau& p, const std::string& table) {
  installer_pilote_udp_qt();
  essai::preparer_langage_et_textes();
  p.message_station = [](const std::string& t, const std::string& a) {
    traiter_message_VLD1(t, a);
  };
  ContexteStation& c = contexte_station();
  c = ContexteStation{};
  c.port = [&p] { return p.port(); };
  c.table_pistes = [table] { return table; };
  c.table_pistes_gardee = [table] { return table; };
  c.repondre = [&p](const std::string& a, int port, const std::string& t) {
    p.envoyer_udp_ou_rediriger(a, port, t);
  };
  c.envoyer = [&p](const std::string& a, int port, const std::string& t) {
    p.envoyer_udp(a, port, t);
  };
}

// One station, inside its namespace (started by the test below).
TEST(EspacesReseau, DISABLED_Poste) {
  const char* role = std::getenv(ROLE);
  ASSERT_NE(role, nullptr);
  PointReseau p;
  if (std::string(role) == "B") {
    // Waits for its end of the link, takes its address, answers until it is stopped.
    ASSERT_TRUE(essai::attendre([] { return sh("ip link show vb") == 0; }, 5000));
    ASSERT_EQ(sh("ip link set lo up && ip addr add 10.199.0.2/24 dev vb && ip link set vb up && ip "
                 "route add default dev vb"),
              0);
    preparer_poste(p, ";10.0.0.50:50100:4:10.199.0.2:50100:B");
    ASSERT_EQ(p.ouvrir_port_udp(), 50100);
    essai::attendre([] { return false; }, 8000);
    return;
  }
  // The asker: makes the link, starts the other station in a namespace of its own, moves
  // the link's other end there.
  if (sh("ip link add va type veth peer name vb") != 0) {
    std::printf("ESPACES_REFUSES veth\n");
    return;
  }
  std::string exe = executable();
  std::string e_role = std::string(ROLE) + "=B";
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind(std::string(ROLE) + "=", 0) != 0) env.push_back(*e);
  env.push_back(e_role.data());
  env.push_back(nullptr);
  std::string a0 = "unshare", a1 = "--net", a2 = "--", f = FILTRE_POSTE,
              d = "--gtest_also_run_disabled_tests";
  char* argv[] = {a0.data(), a1.data(), a2.data(), exe.data(), f.data(), d.data(), nullptr};
  pid_t b = 0;
  ASSERT_EQ(posix_spawnp(&b, "unshare", nullptr, nullptr, argv, env.data()), 0);
  const std::string propre = espace_net(getpid());
  ASSERT_TRUE(
      essai::attendre([&] { return !espace_net(b).empty() && espace_net(b) != propre; }, 5000));
  ASSERT_EQ(sh("ip link set vb netns " + std::to_string(b)), 0);
  ASSERT_EQ(sh("ip link set lo up && ip addr add 10.199.0.1/24 dev va && ip link set va up && ip "
               "route add default dev va"),
            0);
  preparer_poste(p, ";10.0.0.50:50100:3:10.199.0.1:50100:A");
  ASSERT_EQ(p.ouvrir_port_udp(), 50100);
  EXPECT_EQ(p.premiere_ip_locale(), "10.199.0.1");
  const std::string conflit = "Warn : " + texte("conflit_piste");
  bool vu = false;
  // Asked again until the other station is up (it binds a moment after the link comes).
  for (int essai = 0; essai < 40 && !vu; ++essai) {
    for (int port = PORT_DIFFUSION_PREMIER; port <= PORT_DIFFUSION_DERNIER; ++port)
      p.diffuser_udp(port, "|VLD1|ASKIPCONFIG|" + std::to_string(p.port()) + "|");
    essai::attendre(
        [&] {
          for (const std::string& l : console_attente())
            if (l.find(conflit) != std::string::npos) vu = true;
          return vu;
        },
        200);
  }
  kill(b, SIGTERM);
  int etat = 0;
  waitpid(b, &etat, 0);
  EXPECT_TRUE(vu) << "no conflict reported";
  if (vu) std::printf("CONFLIT_SIGNALE\n");
}

TEST(EspacesReseau, TwoStationsInTwoNamespacesReportAPisteConflict) {
  if (sh("unshare --net true") != 0)
    GTEST_SKIP() << "the kernel refuses network namespaces here (unshare --net)";
  const std::string commande = "unshare --net -- env " + std::string(ROLE) + "=A " + executable() +
                               " " + FILTRE_POSTE + " --gtest_also_run_disabled_tests 2>&1";
  FILE* f = popen(commande.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string sortie;
  std::array<char, 512> b{};
  while (fgets(b.data(), b.size(), f)) sortie += b.data();
  const int rc = pclose(f);
  if (sortie.find("ESPACES_REFUSES") != std::string::npos)
    GTEST_SKIP() << "the kernel refuses veth pairs in a namespace";
  EXPECT_EQ(rc, 0) << sortie;
  EXPECT_NE(sortie.find("CONFLIT_SIGNALE"), std::string::npos) << sortie;
}

}  // namespace
}  // namespace valdore
