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

// The program started with a pipe on its standard output.
class Programme {
 public:
  Programme(const std::string& exe, const std::vector<std::string>& args,
            const std::string& config) {
    int sortie[2];
    if (pipe(sortie) != 0) return;
    // Its environment: this one, with its configuration folder, the offscreen screen and no
    // leak report at its end (the test reads what it shows, not how it quits).
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + config, "QT_QPA_PLATFORM=offscreen",
                                 "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
          v.rfind("ASAN_OPTIONS=", 0) != 0)
        env.push_back(v);
    }
    std::vector<char*> envp, argv{const_cast<char*>(exe.c_str())};
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
    posix_spawn_file_actions_addclose(&actions, sortie[0]);
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(sortie[1]);
    sortie_ = sortie[0];
  }
  ~Programme() {
    if (pid_ > 0) {
      // Asked to end; stopped when it has not gone within 10 s.
      kill(pid_, SIGTERM);
      for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        usleep(100000);
      }
      if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (sortie_ >= 0) close(sortie_);
  }
  // Reads lines until one begins with `debut` (true) or the delay runs out (false); every
  // line read is kept.
  bool attendre(const std::string& debut, int delai_ms) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delai_ms);
    for (;;) {
      for (size_t p; (p = tampon_.find('\n')) != std::string::npos;) {
        lignes.push_back(tampon_.substr(0, p));
        tampon_.erase(0, p + 1);
        if (lignes.back().rfind(debut, 0) == 0) return true;
      }
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
          fin - std::chrono::steady_clock::now());
      if (reste.count() <= 0) return false;
      pollfd f{sortie_, POLLIN, 0};
      if (poll(&f, 1, static_cast<int>(reste.count())) <= 0) continue;
      char b[512];
      const ssize_t n = ::read(sortie_, b, sizeof b);
      if (n <= 0) return false;
      tampon_.append(b, static_cast<size_t>(n));
    }
  }
  std::vector<std::string> lignes;

 private:
  pid_t pid_ = -1;
  int sortie_ = -1;
  std::string tampon_;
};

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

void poser(const std::string& chemin, const std::string& contenu) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

TEST(DiapoValdoreProcessus, TheSlideShowFollowsItsScriptAndAPageCommand) {
  essai::DossierTemporaire d;
  const std::string config = d / "config";
  const std::string modeles = config + "/Valdore/Ressources1/diapomodels";
  // The script: the fencers' list shown once through, then the clubs' list.
  poser(modeles + "/scripts/salle.txt",
        "((if (state start) then (show list fencers.txt 1) (show list clubs.txt 1)))\r\n");
  const std::string liste =
      " [champs champs_doc] [selection selections_doc] [ordre ordres_doc] [ordre_select "
      "ordre_alpha]"
      " [selection_select tous] [tempo 3]";
  poser(modeles + "/list/fencers.txt",
        "{[type list] [classedebase tireur]" + liste +
            " [champs_info_select (marge_gche nomprenom club1 marge_dte)]}\r\n");
  poser(modeles + "/list/clubs.txt", "{[type list] [classedebase club]" + liste +
                                         " [champs_info_select (marge_gche nom marge_dte)]}\r\n");
  const std::string compe = d / "Coupe";
  poser(compe + "/competition.vdw",
        "(def ma_competition\r\n titre_reduit \"Coupe\"\r\n titre_diapo \"Coupe de Valdore\"\r\n"
        " type_compe individuelle\r\n arme epee\r\n sexe masculin\r\n id_reseau \"coupe01\"\r\n "
        "date ~12/4/2026\r\n)"
        "  \r\n\r\n");
  for (const char* t : {"nation", "ligue", "club", "arbitre"})
    fs::copy_file(std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition/" + t + ".txt",
                  compe + "/" + t + ".txt");
  std::string tireurs;
  for (int i = 1; i <= 100; ++i)
    tireurs += "{[cle " + std::to_string(i) + "] [classe tireur] [nom \"NOM" +
               std::to_string(100 + i) +
               "\"] [prenom \"Prenom\"] [sexe masculin] [presence present] [club1 " +
               std::to_string(1 + i % 3) + "] [nation1 1] [status normal]} \r\n";
  poser(compe + "/tireur.txt", tireurs + "\r\n");
  const std::string photos = d / "photos";
  fs::create_directories(photos);

  Programme p(
      VALDORE_DIAPOVALDORE,
      {"--competition", compe + "/competition.vdw", "--script", "salle.txt", "--report", photos},
      config);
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
