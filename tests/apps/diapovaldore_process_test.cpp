// The display station as a process: DiapoValdore started offscreen on a competition folder
// with a display script shows the script's documents in their order, turning the pages of
// each, and takes a page command of the display selector at its next tick. The page command
// is the selector's station message "SetPage_3", scrambled in its envelope and sent to the
// UDP port the station bound (its report names it); the station answers "Ok_SetPage_3" to
// the sender's port. The program reports each page it shows on its standard output and
// photographs its window.
#include "base/scrambler.h"
#include "build_paths.h"
#include "network/station_messages.h"
#include "support/child_program.h"
#include "support/display_station_files.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// The display selector's side: a UDP socket on the loopback, its port in the envelope of
// what it sends, and the answers it reads back unscrambled.
class Selecteur {
 public:
  Selecteur() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~Selecteur() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }
  bool envoyer(int port, const std::string& commande) {
    const std::string t = coder_VLD1(message_station("salle", port_, "ValdoreSwitch", commande));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return sendto(fd_, t.data(), t.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(t.size());
  }
  // The command word of the next answer within the delay; empty when none came.
  std::string reponse(int delai_ms) {
    pollfd f{fd_, POLLIN, 0};
    if (poll(&f, 1, delai_ms) <= 0) return "";
    char b[2048];
    const ssize_t n = recv(fd_, b, sizeof b, 0);
    if (n <= 0) return "";
    MessageStation m;
    if (!lire_message_station(decoder_VLD1(std::string(b, static_cast<size_t>(n))), m)) return "?";
    return m.commande;
  }

 private:
  int fd_ = -1, port_ = 0;
};

TEST(DiapoValdoreProcessus, TheSlideShowFollowsItsScriptAndAPageCommand) {
  essai::DossierTemporaire d;
  const std::string config = d / "config";
  const std::string fichier = essai::poser_station_diapo(config, d / "Coupe");
  const std::string photos = d / "photos";
  fs::create_directories(photos);

  essai::ProgrammeLance p(
      {VALDORE_DIAPOVALDORE, "--competition", fichier, "--script", "salle.txt", "--report", photos},
      {{"XDG_CONFIG_HOME", config}});
  ASSERT_TRUE(p.attendre("udp port ", 60000)) << ::testing::PrintToString(p.lignes);
  const int port = std::stoi(p.lignes.back().substr(9));
  ASSERT_GE(port, 50100) << p.lignes.back();
  Selecteur selecteur;
  ASSERT_GT(selecteur.port(), 0);
  ASSERT_TRUE(p.attendre("shown list fencers.txt page 1/", 60000))
      << ::testing::PrintToString(p.lignes);
  // The window placed on the screen lays the document out again to its size a moment later.
  p.attendre("-", 1500);
  const std::string premiere = p.lignes.back();
  ASSERT_EQ(premiere.rfind("shown list fencers.txt page 1/", 0), 0u) << premiere;
  const int pages = std::stoi(premiere.substr(premiere.rfind('/') + 1));
  ASSERT_GE(pages, 4) << premiere;
  const std::string sur = "/" + std::to_string(pages);
  // The display selector's command: page 3 at the next tick, well before the next turn.
  ASSERT_TRUE(selecteur.envoyer(port, "SetPage_3"));
  EXPECT_EQ(selecteur.reponse(2000), "Ok_SetPage_3");
  EXPECT_TRUE(p.attendre("shown list fencers.txt page 3" + sur, 2000))
      << ::testing::PrintToString(p.lignes);
  EXPECT_EQ(p.lignes.back(), "shown list fencers.txt page 3" + sur);
  // From there the pages turn on their own to the last one, then the script moves on to the
  // clubs.
  ASSERT_TRUE(p.attendre("shown list clubs.txt page 1/1", 60000))
      << ::testing::PrintToString(p.lignes);
  std::vector<std::string> vues;
  bool apres = false;
  for (const std::string& l : p.lignes) {
    if (l == "shown list fencers.txt page 3" + sur) apres = true;
    if (apres && l.rfind("shown ", 0) == 0) vues.push_back(l);
  }
  std::vector<std::string> attendues;
  for (int n = 3; n <= pages; ++n)
    attendues.push_back("shown list fencers.txt page " + std::to_string(n) + sur);
  attendues.push_back("shown list clubs.txt page 1/1");
  EXPECT_EQ(vues, attendues);
  for (const char* photo : {"fencers_page_1.png", "fencers_page_3.png", "clubs_page_1.png"}) {
    // The picture follows its line by a tick or so.
    for (int i = 0; i < 50 && !fs::exists(photos + "/" + photo); ++i) usleep(100000);
    EXPECT_TRUE(fs::exists(photos + "/" + photo)) << photo;
    std::error_code ec;
    fs::copy_file(photos + "/" + photo, essai::dossier_sortie() + "/diapovaldore_" + photo,
                  fs::copy_options::overwrite_existing, ec);
  }
}

}  // namespace
}  // namespace valdore
