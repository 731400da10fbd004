// FTP publication through the system's command-line client (lftp) to a local FTP server
// (pyftpdlib on 127.0.0.1): a competition's pages reach the remote folder exactly once, a
// missing remote folder stops the batch at its "cd" (nothing lands in the login folder) and
// the batch waits again until the folder is there, and files published while a batch runs
// wait for the next one, with one client at a time. Beside it, the scripts' checks: unsafe
// names refused, names quoted, the remote folder's levels, the style sheets every fifth
// upload, a page published three times in one batch once.
#include "base/texts.h"
#include "build_paths.h"
#include "lang/objects.h"
#include "page_fixture.h"
#include "support/config_folder.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"
#include "web/publication_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

class PublicationFtpEssai : public essai::PagesEssai {
 protected:
  void SetUp() override {
    PagesEssai::SetUp();
    reglages_.activer();
    installer_services_publication_web();
    web_ = dossier_ / "Web";
    creer_dossier(web_);
    const std::string web = web_;
    crochets_publication().repertoire_web = [web] { return web; };
    ftp().reinitialiser();
  }
  void TearDown() override {
    ftp().reinitialiser();
    ftp().executer = nullptr;
    crochets_publication() = CrochetsPublication{};
    serveur_.reset();
    reglages_.retablir();
    PagesEssai::TearDown();
  }

  PublicationFtp& ftp() { return services_publication_web().ftp(); }

  // The server with its login folder under the test's folder, and the settings to reach it:
  // a user name and a password with blanks, a remote folder written loosely.
  void demarrer_serveur() {
    racine_ = serveur_dossier_ / "root";
    creer_dossier(racine_);
    setenv("VALDORE_FTP_ROOT", racine_.c_str(), 1);
    setenv("VALDORE_FTP_USER", "club user", 1);
    setenv("VALDORE_FTP_PASS", "se cret", 1);
    serveur_ = std::make_unique<essai::ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                                     "/web/data/ftp_stand_in.py");
    ASSERT_TRUE(serveur_->pret());
    ASSERT_TRUE(fichier_existe(CLIENT_FTP_DEFAUT)) << "the FTP client (lftp) is not installed";
    ParametresFtp& p = ftp().parametres;
    p.programme = CLIENT_FTP_DEFAUT;
    p.hote = " 127.0.0.1:" + std::to_string(serveur_->port()) + " ";
    p.utilisateur = "club user";
    p.passe = "se cret";
    p.repertoire_distant = "/site//epee/";
  }

  // The competition's pages written by the page writers into the web folder.
  std::vector<std::string> ecrire_pages() {
    std::string titre, t;
    EXPECT_TRUE(services_publication_web().liste_en_html(StrToSym("tireur"), web_ + "/tireurs.htm",
                                                         false, titre, t));
    EXPECT_TRUE(services_publication_web().entete_html(true, web_ + "/formule.htm", "Formule", t,
                                                       false, {"1 tour de poules"}, "Epee"));
    essai::poser(web_ + "/style.css", "body { color: black; }\n");
    essai::poser(web_ + "/print.css", "body { color: gray; }\n");
    return {web_ + "/tireurs.htm", web_ + "/formule.htm"};
  }

  // Every file of the server, by path under the login folder.
  std::map<std::string, std::string> fichiers_serveur() {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(racine_))
      if (e.is_regular_file()) r[fs::relative(e.path(), racine_).string()] = essai::lire(e.path());
    return r;
  }

  // The main timer's one-second steps until nothing waits (each run awaited).
  void pomper(int secondes) {
    for (int i = 0; i < secondes; ++i) {
      horloge_.avancer(1000);
      ftp().envoyer_en_attente();
      ftp().attendre();
    }
  }

  essai::ConfigurationEssai reglages_;
  essai::DossierTemporaire serveur_dossier_;
  std::string web_, racine_;
  std::unique_ptr<essai::ServeurEssai> serveur_;
};

TEST_F(PublicationFtpEssai, PagesReachTheRemoteFolderOnceItExistsAndNeverTheLoginFolder) {
  demarrer_serveur();
  creer_dossier(racine_ + "/site");
  ASSERT_TRUE(ftp().activer());
  ftp().attendre();
  // The listing tells at once that the remote folder is not there.
  EXPECT_NE(ftp().derniere_sortie().find("cd: "), std::string::npos) << ftp().derniere_sortie();
  EXPECT_EQ(ftp().derniere_sortie().find("se cret"), std::string::npos);

  services_publication_web().publier_fichiers(ecrire_pages());
  EXPECT_EQ(ftp().nombre_en_attente(), 2u);
  pomper(4);
  EXPECT_EQ(ftp().nombre_envois(), 0) << "sent before the quiet time";
  pomper(2);
  // The "cd" failed: the client stopped there, nothing was stored, and the files wait again.
  EXPECT_TRUE(fichiers_serveur().empty());
  EXPECT_EQ(ftp().nombre_envois(), 0);
  EXPECT_EQ(ftp().en_attente(), (std::vector<std::string>{"formule.htm", "tireurs.htm"}));
  EXPECT_NE(ftp().derniere_sortie().find("cd: "), std::string::npos);

  // The operator makes the folder: the next batch puts the pages and the style sheets there.
  creer_dossier(racine_ + "/site/epee");
  pomper(6);
  EXPECT_EQ(ftp().nombre_en_attente(), 0u);
  EXPECT_EQ(ftp().nombre_envois(), 1);
  const auto f = fichiers_serveur();
  std::vector<std::string> noms;
  for (const auto& [n, contenu] : f) noms.push_back(n);
  EXPECT_EQ(noms, (std::vector<std::string>{"site/epee/formule.htm", "site/epee/print.css",
                                            "site/epee/style.css", "site/epee/tireurs.htm"}));
  EXPECT_EQ(f.at("site/epee/tireurs.htm"), essai::lire(web_ + "/tireurs.htm"));
  // Nothing of the script was left in the web folder.
  for (const std::string& n : lister_fichiers(web_))
    EXPECT_EQ(n.find("ftp_cmd"), std::string::npos);
}

TEST_F(PublicationFtpEssai, FilesPublishedDuringABatchWaitForTheNextOneWithOneClientAtATime) {
  demarrer_serveur();
  creer_dossier(racine_ + "/site/epee");
  // The client's runs are held until the test lets them go, so that the batch overlaps.
  std::mutex m;
  std::condition_variable cv;
  bool libre = false;
  int lances = 0, en_cours = 0, max_en_cours = 0;
  ftp().executer = [&](const std::string& prog, const std::string& dossier,
                       const std::string& script) {
    {
      std::unique_lock<std::mutex> l(m);
      ++lances;
      max_en_cours = std::max(max_en_cours, ++en_cours);
      cv.wait(l, [&] { return libre; });
    }
    ResultatProcessus r = executer_processus(prog, {}, dossier, script, 60000);
    std::lock_guard<std::mutex> l(m);
    --en_cours;
    return r;
  };
  const auto liberer = [&] {
    std::lock_guard<std::mutex> l(m);
    libre = true;
    cv.notify_all();
  };
  // The listing of the activation is let through at once.
  liberer();
  ASSERT_TRUE(ftp().activer());
  ftp().attendre();
  {
    std::lock_guard<std::mutex> l(m);
    libre = false;
    lances = 0;
  }
  const auto nombre_lances = [&] {
    std::lock_guard<std::mutex> l(m);
    return lances;
  };

  std::vector<std::string> pages = ecrire_pages();
  services_publication_web().publier_fichiers(pages);
  horloge_.avancer(6000);
  ftp().envoyer_en_attente();
  ASSERT_TRUE(ftp().travail_en_cours());
  // The worker reaches the client in its own time: the batch overlaps once it has.
  for (int i = 0; i < 1000 && nombre_lances() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(nombre_lances(), 1);
  // The same pages and a new one while the client runs: they wait, no second client starts.
  std::string t;
  services_publication_web().entete_html(true, web_ + "/clasfinal.htm", "Classement", t, false,
                                         {"1 A"}, "Epee");
  services_publication_web().publier_fichiers({web_ + "/clasfinal.htm", pages[0]});
  for (int i = 0; i < 8; ++i) {
    horloge_.avancer(1000);
    ftp().envoyer_en_attente();
  }
  EXPECT_EQ(nombre_lances(), 1);
  EXPECT_EQ(ftp().en_attente(), (std::vector<std::string>{"tireurs.htm", "clasfinal.htm"}));
  liberer();
  ftp().attendre();
  pomper(6);
  EXPECT_EQ(nombre_lances(), 2);
  EXPECT_EQ(max_en_cours, 1);
  EXPECT_EQ(ftp().nombre_en_attente(), 0u);
  std::vector<std::string> noms;
  for (const auto& [n, contenu] : fichiers_serveur()) noms.push_back(n);
  EXPECT_EQ(noms, (std::vector<std::string>{"site/epee/clasfinal.htm", "site/epee/formule.htm",
                                            "site/epee/print.css", "site/epee/style.css",
                                            "site/epee/tireurs.htm"}));
}

TEST(ScriptFtp, UnsafeTextsAreRefusedAndNamesQuoted) {
  ParametresFtp p{"/usr/bin/lftp", "ftp.example.org", "club user", "pa\"ss", "/ site // epee /"};
  std::string script, refus;
  ASSERT_TRUE(script_envoi_ftp(p, {"poule 1.htm"}, {}, script, refus));
  EXPECT_NE(script.find("open \"ftp.example.org\"\n"), std::string::npos);
  EXPECT_NE(script.find("user \"club user\" \"pa\\\"ss\"\n"), std::string::npos);
  EXPECT_NE(script.find("cd \"site\"\ncd \"epee\"\nput -- \"poule 1.htm\"\nclose\nquit\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("set cmd:fail-exit yes"), std::string::npos);

  struct Cas {
    ParametresFtp p;
    std::vector<std::string> fichiers;
    const char* refus;
  };
  const std::vector<Cas> cas = {
      {{"", "h\nquit", "u", "p", ""}, {}, "hote"},
      {{"", "!sh", "u", "p", ""}, {}, "hote"},
      {{"", "h", "-u", "p", ""}, {}, "user"},
      {{"", "h", "u", "p\r", ""}, {}, "passwd"},
      {{"", "h", "u", "", ""}, {}, "passwd"},
      {{"", "h", "u", "p", "a/!rm"}, {}, "repDistant"},
      {{"", "h", "u", "p", "a\tb"}, {}, "repDistant"},
      {{"", "h", "u", "p", "a"}, {"x.htm\n!rm -rf ~"}, "x.htm\n!rm -rf ~"},
      {{"", "h", "u", "p", "a"}, {"-o.htm"}, "-o.htm"},
  };
  for (const Cas& c : cas) {
    std::string s, r;
    EXPECT_FALSE(script_envoi_ftp(c.p, c.fichiers, {}, s, r)) << c.refus;
    EXPECT_EQ(r, c.refus);
    EXPECT_TRUE(s.empty());
  }
}

TEST_F(PublicationFtpEssai, StyleSheetsEveryFifthUploadAndOnePutForAPagePublishedThrice) {
  std::vector<std::string> scripts;
  ftp().executer = [&](const std::string&, const std::string&, const std::string& script) {
    scripts.push_back(script);
    ResultatProcessus r;
    r.lance = true;
    r.code = 0;
    return r;
  };
  ParametresFtp& p = ftp().parametres;
  p = {"/bin/sh", "h", "u", "p", "a/b"};
  essai::poser(web_ + "/style.css", "x");
  essai::poser(web_ + "/print.css", "y");
  ASSERT_TRUE(ftp().activer());
  ftp().attendre();
  scripts.clear();
  for (int envoi = 0; envoi < 6; ++envoi) {
    for (int i = 0; i < 3; ++i) {
      services_publication_web().publier_fichiers({web_ + "/poules1.htm"});
      horloge_.avancer(1000);
      ftp().envoyer_en_attente();
    }
    pomper(6);
  }
  ASSERT_EQ(scripts.size(), 6u);
  for (size_t i = 0; i < scripts.size(); ++i) {
    const std::string& s = scripts[i];
    EXPECT_EQ(s.find("put -- \"style.css\"") != std::string::npos, i == 0 || i == 5) << i;
    size_t n = 0;
    for (size_t k = s.find("poules1.htm"); k != std::string::npos; k = s.find("poules1.htm", k + 1))
      ++n;
    EXPECT_EQ(n, 1u) << s;
  }
}

TEST_F(PublicationFtpEssai, TheWaitingLimitCountsTheFtpFiles) {
  EXPECT_TRUE(services_publication_web().trop_de_fichiers_en_attente("poules"));
  ftp().parametres = {"/bin/sh", "h", "u", "p", ""};
  ftp().executer = [](const std::string&, const std::string&, const std::string&) {
    ResultatProcessus r;
    r.lance = true;
    r.code = 0;
    return r;
  };
  ASSERT_TRUE(ftp().activer());
  ftp().attendre();
  std::vector<std::string> noms;
  for (int i = 0; i < 19; ++i) noms.push_back(web_ + "/p" + std::to_string(i) + ".htm");
  services_publication_web().publier_fichiers(noms);
  EXPECT_FALSE(services_publication_web().trop_de_fichiers_en_attente("poules"));
  services_publication_web().publier_fichiers({web_ + "/p19.htm"});
  EXPECT_TRUE(services_publication_web().trop_de_fichiers_en_attente("poules"));
}

}  // namespace
}  // namespace valdore
