// Documents written as PDF and PNG files and checked with outside tools: qpdf finds the PDF
// sound, pdfinfo reads its page count and the A4 MediaBox, and pdftoppm rasterises its first
// page like the reviewed picture of tests/documents/data (within a small tolerance). The
// fencers list, the clubs list, the ranking after the pools and the general ranking of a
// 50-fencer competition.
#include "document_fixture.h"
#include "pdf_check.h"
#include "platform/os.h"
#include "platform/qt/qt_printing.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "tables/general_ranking.h"

#include <QImage>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace valdore {
namespace {

using essai::DocumentsEssai;
namespace fs = std::filesystem;

class PdfEssai : public DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_service_impression(&impression_qt());
    tireurs_ = tireurs(50);
  }
  void TearDown() override {
    installer_service_impression(nullptr);
    DocumentsEssai::TearDown();
  }

  std::string verifier(const std::string& nom) { return essai::verifier_pdf(nom); }

  std::vector<Alo*> tireurs_;
};

TEST_F(PdfEssai, TheFencersListAsPdfAndPng) {
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  ASSERT_EQ(longueur(moteur().les_entites_a_imp), 50);
  verifier("fencers_list");
}

TEST_F(PdfEssai, TheClubsListCountsItsFencers) {
  Alo* modele = modele_liste(StrToSym("club"));
  put_prop(modele, StrToSym("concerne_tir"), StrToSym("selection_select"));
  put_prop(modele, StrToAlo("(marge_gche nom effectif marge_dte)"), StrToSym("champs_info_select"));
  services_documents().document_new(modele);
  ASSERT_EQ(longueur(moteur().les_entites_a_imp), 6);
  int total = 0;
  for (Alo* c = moteur().les_entites_a_imp; consp(c); c = cdr(c))
    total += get_prop_entier(car(c), StrToSym("effectif"));
  EXPECT_EQ(total, 50);
  verifier("clubs_list");
}

TEST_F(PdfEssai, TheRankingAfterThePools) {
  Alo* modele =
      modele_classement("poule_ranking", "(marge_gche rang nomprenom club1 groupe marge_dte)",
                        classes(tireurs_, 40), "Classement apres le premier tour de poules");
  put_prop(modele, StrToSym("grille"), StrToSym("grille"));
  services_documents().document_new(modele);
  verifier("pools_ranking");
}

TEST_F(PdfEssai, TheGeneralRankingThroughTheTablesRankingDocument) {
  Alo* lignes = classes(tireurs_);
  Alo* modele = garder(creer_objet());
  put_prop(modele, StrToSym("general_ranking"), StrToSym("type"));
  put_prop(modele, StrToChaine("G"), StrToSym("typeClas"));
  put_prop(modele, StrToAlo("(marge_gche rang nomprenom club1 marge_dte)"),
           StrToSym("champs_info_select"));
  document_classement(modele, lignes, "");
  EXPECT_EQ(moteur().typedoc, "general_ranking");
  EXPECT_EQ(longueur(moteur().les_entites_a_imp), 50);
  verifier("general_ranking");
}

// Writes the text into a file of /proc/self (system calls only); true when written whole.
bool ecrire_proc(const char* fichier, const char* texte, size_t n) {
  const int fd = ::open(fichier, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::write(fd, texte, n) == static_cast<ssize_t>(n);
  ::close(fd);
  return ok;
}

// The decimal text of n into b (system calls only, after a fork); its length.
size_t decimal(unsigned long n, char* b) {
  char t[24];
  size_t k = 0;
  do t[k++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) != 0);
  for (size_t i = 0; i < k; ++i) b[i] = t[k - 1 - i];
  return k;
}

// A user namespace and a mount namespace of their own, where this process is root with the
// same ids outside, so that files it makes there are ours here too.
bool dans_espace_utilisateur(uid_t uid, gid_t gid) {
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  char carte[64] = "0 ";
  size_t n = 2 + decimal(uid, carte + 2);
  carte[n++] = ' ';
  carte[n++] = '1';
  if (!ecrire_proc("/proc/self/uid_map", carte, n)) return false;
  ecrire_proc("/proc/self/setgroups", "deny", 4);
  n = 2 + decimal(gid, carte + 2);
  carte[n++] = ' ';
  carte[n++] = '1';
  return ecrire_proc("/proc/self/gid_map", carte, n);
}

// A small full filesystem: a tmpfs of 16 KB mounted by a child process in a mount namespace
// of its own (a user namespace lets it do so without rights on this system), reached from
// here through /proc/<child>/root. Empty when the system allows no such namespace.
class PetitDisque {
 public:
  explicit PetitDisque(const std::string& point) {
    int tube[2];
    if (::pipe(tube) != 0) return;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    enfant_ = ::fork();
    if (enfant_ == 0) {
      // Only system calls between fork and the end: the test process has threads.
      char ok = 'n';
      if ((::unshare(CLONE_NEWNS) == 0 || dans_espace_utilisateur(uid, gid)) &&
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          ::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=16k") == 0)
        ok = 'o';
      if (::write(tube[1], &ok, 1) != 1) ::_exit(1);
      if (ok == 'o') ::pause();
      ::_exit(0);
    }
    ::close(tube[1]);
    char ok = 'n';
    if (enfant_ > 0 && ::read(tube[0], &ok, 1) == 1 && ok == 'o')
      chemin_ = "/proc/" + std::to_string(enfant_) + "/root" + point;
    ::close(tube[0]);
  }
  ~PetitDisque() {
    if (enfant_ <= 0) return;
    ::kill(enfant_, SIGKILL);
    ::waitpid(enfant_, nullptr, 0);
  }
  // The mounted folder seen from here; empty when it could not be made.
  const std::string& chemin() const { return chemin_; }

 private:
  pid_t enfant_ = -1;
  std::string chemin_;
};

// A PDF or PNG that the user asked for and that cannot be written is told, with the file and
// the reason, and leaves no file: a folder that is a regular file, a disk that fills during
// the write, and a real small filesystem already full.
TEST_F(PdfEssai, APdfOrPngThatCannotBeWrittenIsToldWithTheFileAndTheReason) {
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  essai::DossierTemporaire d;
  essai::poser(d / "fichier", "un fichier, pas un dossier");
  fs::create_directory(d / "petit");
  PetitDisque petit(d / "petit");
  if (!petit.chemin().empty()) essai::poser(petit.chemin() + "/plein", std::string(16 << 10, 'x'));
  struct Cas {
    const char* nom;
    std::string dossier;
    int defaillance;
    const char* raison;
  };
  const std::vector<Cas> cas = {
      {"a folder that is a file", d / "fichier", 0, std::strerror(ENOTDIR)},
      {"a disk that fills", d.chemin(), 1, std::strerror(ENOSPC)},
      {"a full small filesystem", petit.chemin(), 0, std::strerror(ENOSPC)},
  };
  for (const Cas& c : cas) {
    for (const char* sorte : {"pdf", "png"}) {
      SCOPED_TRACE(std::string(c.nom) + " " + sorte);
      if (c.dossier.empty()) {
        std::cout << "[ SKIPPED  ] " << c.nom
                  << ": no mount namespace can be made on this system\n";
        continue;
      }
      const std::string chemin = c.dossier + "/document." + sorte;
      effacer_dialogues_affiches();
      fixer_defaillance_ecriture(c.defaillance);
      const bool ecrit = std::string(sorte) == "pdf" ? moteur().ecrire_pdf(chemin)
                                                     : moteur().ecrire_png(chemin, 1);
      fixer_defaillance_ecriture(0);
      EXPECT_FALSE(ecrit);
      const std::string dit = essai::message_dernier_dialogue();
      EXPECT_NE(dit.find(chemin), std::string::npos) << dit;
      EXPECT_NE(dit.find(c.raison), std::string::npos) << dit;
      EXPECT_FALSE(fichier_existe(chemin));
    }
  }
  // Where there is room, the same document is written.
  EXPECT_TRUE(moteur().ecrire_pdf(d / "document.pdf"));
  EXPECT_TRUE(fichier_existe(d / "document.pdf"));
}

}  // namespace
}  // namespace valdore
