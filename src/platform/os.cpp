#include "platform/os.h"

#include "platform/code_page.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ifaddrs.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace valdore {

namespace {

std::string normaliser(const std::string& chemin) {
  std::string r = chemin;
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

bool motif_correspond(const unsigned char* n, const unsigned char* fin_n, const unsigned char* m,
                      const unsigned char* fin_m) {
  // Iterative matching with backtracking on the last "*".
  const unsigned char* etoile = nullptr;
  const unsigned char* reprise = nullptr;
  while (n < fin_n) {
    if (m < fin_m && (*m == '?' || minuscule_page(*m) == minuscule_page(*n))) {
      ++n;
      ++m;
    } else if (m < fin_m && *m == '*') {
      etoile = m++;
      reprise = n;
    } else if (etoile) {
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < fin_m && *m == '*') ++m;
  return m == fin_m;
}

std::vector<std::string> lister(const std::string& dossier, const std::string& motif,
                                bool dossiers) {
  std::vector<std::string> r;
  std::error_code ec;
  fs::directory_iterator it(chemin_systeme(dossier), ec), fin;
  if (ec) return r;
  for (; it != fin; it.increment(ec)) {
    if (ec) break;
    std::error_code e2;
    bool est_dossier = it->is_directory(e2);
    if (est_dossier != dossiers) continue;
    if (!dossiers && !it->is_regular_file(e2)) continue;
    std::string nom = depuis_utf8(it->path().filename().string());
    if (correspond_motif(nom, motif)) r.push_back(nom);
  }
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

fs::path chemin_systeme(const std::string& chemin) {
  return fs::path(vers_utf8(normaliser(chemin)));
}

std::string chemin_programme(const fs::path& p) { return depuis_utf8(p.string()); }

bool fichier_existe(const std::string& chemin) {
  std::error_code ec;
  return fs::is_regular_file(chemin_systeme(chemin), ec);
}

bool dossier_existe(const std::string& chemin) {
  std::error_code ec;
  return fs::is_directory(chemin_systeme(chemin), ec);
}

namespace {

// A kept listing of a folder: the scopes open over it and, once read, its names (program
// names, in byte order).
struct Listage {
  int portees = 0;
  bool lu = false;
  std::vector<std::string> noms;
};
std::mutex verrou_listages;
std::map<std::string, Listage>& listages() {
  static std::map<std::string, Listage> l;
  return l;
}

// The key of a folder (system path): lexically normal, without a final separator.
std::string cle_listage(const std::string& dossier_systeme) {
  std::string n = fs::path(dossier_systeme).lexically_normal().string();
  while (n.size() > 1 && n.back() == '/') n.pop_back();
  return n;
}

// The folder of the system path, when a listing of it is kept.
void oublier_listage_de(const std::string& chemin_systeme_fichier) {
  oublier_listage_dossier(fs::path(chemin_systeme_fichier).parent_path().string());
}

enum class Reponse { aucune, absent, trouve };

// The name of the folder's kept listing that matches `partie` ignoring case (the first in
// byte order); aucune when the folder has no kept listing (the caller walks the folder).
Reponse chercher_dans_listage(const std::string& dossier, const std::string& partie,
                              std::string& trouve) {
  const std::string systeme = chemin_systeme(dossier).string();
  const std::string cle = cle_listage(systeme);
  // Only a plain path of the folder (no "." or ".." or doubled separator), so that the
  // answer is the one the walk would build.
  if (cle != systeme) return Reponse::aucune;
  std::lock_guard<std::mutex> l(verrou_listages);
  auto it = listages().find(cle);
  if (it == listages().end() || it->second.portees <= 0) return Reponse::aucune;
  Listage& li = it->second;
  if (!li.lu) {
    // Read with the system's own calls: a folder of a few hundred files is listed at the
    // first new name of every save, and the library's iterator makes a path of each entry.
    std::vector<std::string> noms;
    DIR* d = ::opendir(cle.c_str());
    if (!d) return Reponse::aucune;
    errno = 0;
    bool ok = true;
    for (;;) {
      const dirent* e = ::readdir(d);
      if (!e) {
        ok = errno == 0;
        break;
      }
      const char* n = e->d_name;
      if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
      noms.push_back(depuis_utf8(n));
    }
    ::closedir(d);
    if (!ok) return Reponse::aucune;
    std::sort(noms.begin(), noms.end());
    li.noms = std::move(noms);
    li.lu = true;
  }
  for (const std::string& nom : li.noms)
    if (egal_sans_casse(nom, partie)) {
      trouve = nom;
      return Reponse::trouve;
    }
  return Reponse::absent;
}

}  // namespace

void garder_listage_dossier(const std::string& dossier_systeme) {
  std::lock_guard<std::mutex> l(verrou_listages);
  ++listages()[cle_listage(dossier_systeme)].portees;
}

void lacher_listage_dossier(const std::string& dossier_systeme) {
  std::lock_guard<std::mutex> l(verrou_listages);
  auto it = listages().find(cle_listage(dossier_systeme));
  if (it != listages().end() && --it->second.portees <= 0) listages().erase(it);
}

void oublier_listage_dossier(const std::string& dossier_systeme) {
  std::lock_guard<std::mutex> l(verrou_listages);
  if (listages().empty()) return;
  auto it = listages().find(cle_listage(dossier_systeme));
  if (it == listages().end()) return;
  it->second.lu = false;
  it->second.noms.clear();
}

std::string trouver_fichier(const std::string& chemin) {
  if (chemin.empty()) return "";
  std::error_code ec;
  const std::string n = normaliser(chemin);
  if (fs::exists(chemin_systeme(n), ec)) return n;

  // A folder whose listing is kept: its name in another case from the listing, checked on
  // the disk (a file removed by another program since sends the lookup to the walk).
  if (const size_t fin_dossier = n.rfind('/');
      fin_dossier != std::string::npos && fin_dossier > 0) {
    const std::string dossier = n.substr(0, fin_dossier);
    std::string nom;
    switch (chercher_dans_listage(dossier, n.substr(fin_dossier + 1), nom)) {
      case Reponse::absent:
        return "";
      case Reponse::trouve:
        if (fs::exists(chemin_systeme(dossier + "/" + nom), ec)) return dossier + "/" + nom;
        oublier_listage_dossier(chemin_systeme(dossier).string());
        break;
      case Reponse::aucune:
        break;
    }
  }

  // Walk the path one part at a time from its root.
  auto joindre = [](const std::string& d, const std::string& partie) {
    if (d.empty()) return partie;
    return d.back() == '/' ? d + partie : d + "/" + partie;
  };
  std::string resultat = n[0] == '/' ? "/" : "";
  size_t i = 0;
  while (i < n.size()) {
    size_t p = n.find('/', i);
    if (p == std::string::npos) p = n.size();
    const std::string partie = n.substr(i, p - i);
    i = p + 1;
    if (partie.empty()) continue;
    const std::string candidat = joindre(resultat, partie);
    if (partie == "." || partie == ".." || fs::exists(chemin_systeme(candidat), ec)) {
      resultat = candidat;
      continue;
    }
    std::vector<std::string> trouves;
    fs::directory_iterator it(chemin_systeme(resultat.empty() ? "." : resultat), ec), fin;
    if (ec) return "";
    for (; it != fin; it.increment(ec)) {
      if (ec) return "";
      std::string nom = depuis_utf8(it->path().filename().string());
      if (egal_sans_casse(nom, partie)) trouves.push_back(nom);
    }
    if (trouves.empty()) return "";
    std::sort(trouves.begin(), trouves.end());
    resultat = joindre(resultat, trouves.front());
  }
  return resultat;
}

bool creer_dossier(const std::string& chemin) {
  std::error_code ec;
  oublier_listage_de(chemin_systeme(normaliser(chemin)).string());
  fs::create_directories(chemin_systeme(chemin), ec);
  return dossier_existe(chemin);
}

std::vector<std::string> lister_fichiers(const std::string& dossier, const std::string& motif) {
  return lister(dossier, motif, false);
}

std::vector<std::string> lister_dossiers(const std::string& dossier, const std::string& motif) {
  return lister(dossier, motif, true);
}

bool correspond_motif(const std::string& nom, const std::string& motif) {
  const auto* n = reinterpret_cast<const unsigned char*>(nom.data());
  const auto* m = reinterpret_cast<const unsigned char*>(motif.data());
  return motif_correspond(n, n + nom.size(), m, m + motif.size());
}

bool supprimer_fichier(const std::string& chemin) {
  std::error_code ec;
  oublier_listage_de(chemin_systeme(chemin).string());
  return fs::remove(chemin_systeme(chemin), ec) && !ec;
}

bool renommer_fichier(const std::string& ancien, const std::string& nouveau) {
  std::error_code ec;
  oublier_listage_de(chemin_systeme(ancien).string());
  oublier_listage_de(chemin_systeme(nouveau).string());
  fs::rename(chemin_systeme(ancien), chemin_systeme(nouveau), ec);
  return !ec;
}

bool copier_fichier(const std::string& source, const std::string& cible, bool ecraser) {
  std::error_code ec;
  auto options = ecraser ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  oublier_listage_de(chemin_systeme(cible).string());
  return fs::copy_file(chemin_systeme(source), chemin_systeme(cible), options, ec) && !ec;
}

std::optional<std::string> lire_fichier(const std::string& chemin) {
  // Regular files only: a pipe or a device in place of a file would block or never end.
  std::error_code ec;
  if (!fs::is_regular_file(chemin_systeme(chemin), ec)) return std::nullopt;
  std::ifstream f(chemin_systeme(chemin), std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) return std::nullopt;
  return s.str();
}

namespace {
// The countdown of fixer_defaillance_ecriture (0: off).
std::atomic<int> defaillance_ecriture{0};
std::atomic<bool> defaillance_suivantes{false};
// True when this safe write is the one told to fail.
bool ecriture_defaillante() {
  int n = defaillance_ecriture.load();
  if (n == 1 && defaillance_suivantes) return true;
  while (n > 0 && !defaillance_ecriture.compare_exchange_weak(n, n - 1)) {
  }
  return n == 1;
}
}  // namespace

void fixer_defaillance_ecriture(int n, bool et_suivantes) {
  defaillance_ecriture = n > 0 ? n : 0;
  defaillance_suivantes = et_suivantes;
}

int ecrire_entierement(int fd, std::string_view octets) {
  size_t fait = 0;
  while (fait < octets.size()) {
    const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    fait += static_cast<size_t>(n);
  }
  return 0;
}

// Creates the temporary file of a safe write beside the target (system path), with the
// permissions of the file it replaces, or the usual ones of a new file. -1 with errno set
// on failure.
std::string cible_reelle(const std::string& cible) {
  // Each link is followed by hand (a dangling one too: its target is where the new file
  // goes, so that the link stays); a chain longer than the system's own limit is left as it
  // is, and creer_temporaire_voisin then refuses it.
  std::string chemin = cible;
  for (int n = 0; n < 40; ++n) {
    struct stat s;
    if (::lstat(chemin.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return chemin;
    std::error_code ec;
    const fs::path lien = fs::read_symlink(chemin, ec);
    if (ec) return chemin;
    chemin = (lien.is_absolute() ? lien : fs::path(chemin).parent_path() / lien)
                 .lexically_normal()
                 .string();
  }
  return chemin;
}

namespace {
// verifier_cible_ordinaire's answer from the target's lstat (0 when it succeeded, else the
// error number), its status in s.
int refus_cible(int erreur_lstat, const struct stat& s) {
  if (erreur_lstat != 0) return erreur_lstat == ENOENT ? 0 : erreur_lstat;
  if (S_ISREG(s.st_mode)) return 0;
  if (S_ISDIR(s.st_mode)) return EISDIR;
  if (S_ISLNK(s.st_mode)) return ELOOP;
  return ERREUR_PAS_FICHIER_ORDINAIRE;
}
}  // namespace

int verifier_cible_ordinaire(const std::string& cible) {
  struct stat s;
  return refus_cible(::lstat(cible.c_str(), &s) == 0 ? 0 : errno, s);
}

std::string texte_erreur_systeme(int code) {
  if (code == ERREUR_PAS_FICHIER_ORDINAIRE)
    return "Not a regular file (a device, a pipe or a socket)";
  return std::strerror(code);
}

namespace {
thread_local std::string derniere_erreur;
}  // namespace

const std::string& derniere_erreur_ecriture() { return derniere_erreur; }
void noter_erreur_ecriture(const std::string& raison) { derniere_erreur = raison; }

int creer_temporaire_voisin(const std::string& cible, std::string& temporaire) {
  // Only a regular file is replaced: a folder, a device or a pipe in its place is refused
  // (renaming over a device would replace the device itself). The same status gives the
  // permissions of the file replaced.
  struct stat s;
  const int erreur_lstat = ::lstat(cible.c_str(), &s) == 0 ? 0 : errno;
  if (const int refus = refus_cible(erreur_lstat, s); refus != 0) {
    errno = refus;
    return -1;
  }
  const size_t p = cible.rfind('/');
  const std::string dossier = p == std::string::npos ? "." : cible.substr(0, p == 0 ? 1 : p);
  // The target's name, shortened so that the temporary name stays within the name limit.
  const std::string nom = (p == std::string::npos ? cible : cible.substr(p + 1)).substr(0, 200);
  std::string modele = dossier + (dossier.back() == '/' ? "" : "/") + "." + nom + ".tmp-XXXXXX";
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  const int fd = ::mkstemp(tampon.data());
  if (fd < 0) return -1;
  temporaire.assign(tampon.data());
  mode_t droits;
  if (erreur_lstat == 0) {
    droits = s.st_mode & 07777;
  } else {
    const mode_t masque = ::umask(0);
    ::umask(masque);
    droits = 0666 & ~masque;
  }
  ::fchmod(fd, droits);
  return fd;
}

// Makes the rename of a safe write durable: the folder's entry is flushed too.
static void synchroniser_dossier(const std::string& cible) {
  const size_t p = cible.rfind('/');
  const std::string dossier = p == std::string::npos ? "." : cible.substr(0, p == 0 ? 1 : p);
  const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Flushes the temporary file to disk, closes it and renames it over the target (system
// paths). 0, or the error number (the temporary file is then removed).
namespace {
std::atomic<PreneurEcritures> preneur_ecritures{nullptr};
}  // namespace

void installer_preneur_ecritures(PreneurEcritures preneur) { preneur_ecritures = preneur; }

namespace {
std::atomic<ConsentementInchange> consentement_inchange{nullptr};
}  // namespace

void installer_consentement_inchange(ConsentementInchange consentement) {
  consentement_inchange = consentement;
}

bool ecriture_inchangee_permise(const std::string& cible) {
  const ConsentementInchange c = consentement_inchange.load();
  // While a test has a failure set up, every write goes to the disk: the writes counted are
  // the ones asked for.
  return c && c(cible) && defaillance_ecriture.load() == 0;
}

bool fichier_contient(const std::string& chemin, std::string_view octets) {
  // Neither a link followed nor a pipe waited on: only a regular file is read.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat s;
  bool egal = ::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) &&
              static_cast<uint64_t>(s.st_size) == octets.size();
  // Compared by blocks as they are read: a file of the same size that differs early is left
  // at its first block.
  char bloc[65536];
  size_t fait = 0;
  while (egal && fait < octets.size()) {
    const ssize_t n = ::read(fd, bloc, std::min(sizeof bloc, octets.size() - fait));
    if (n < 0 && errno == EINTR) continue;
    egal = n > 0 && std::memcmp(bloc, octets.data() + fait, static_cast<size_t>(n)) == 0;
    if (egal) fait += static_cast<size_t>(n);
  }
  // Nothing beyond: the file did not grow meanwhile.
  if (egal) egal = ::read(fd, bloc, 1) == 0;
  ::close(fd);
  return egal;
}

namespace {
std::mutex verrou_echec;
EchecEcriture echec_ecriture;
}  // namespace

void noter_echec_ecriture(const std::string& chemin, int code) {
  noter_erreur_ecriture(texte_erreur_systeme(code));
  std::lock_guard<std::mutex> l(verrou_echec);
  echec_ecriture = EchecEcriture{chemin, code};
}

EchecEcriture dernier_echec_ecriture() {
  std::lock_guard<std::mutex> l(verrou_echec);
  return echec_ecriture;
}

void raz_echec_ecriture() {
  std::lock_guard<std::mutex> l(verrou_echec);
  echec_ecriture = EchecEcriture{};
}

int valider_temporaire(int fd, const std::string& temporaire, const std::string& cible) {
  int code = 0;
  if (ecriture_defaillante()) code = ENOSPC;
  // Checked again: the target may have changed while the file was written.
  if (code == 0) code = verifier_cible_ordinaire(cible);
  // A write of a set: the set flushes it with the others before its journal (on several
  // threads at once, each starting the writeback of its files), and renames it with them.
  if (const PreneurEcritures preneur = preneur_ecritures.load();
      code == 0 && preneur && preneur(temporaire, cible)) {
    if (::close(fd) == 0) return 0;
    // The set finds it missing at its commit and fails there.
    code = errno;
    ::unlink(temporaire.c_str());
    noter_echec_ecriture(cible, code);
    return code;
  }
  if (::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temporaire.c_str(), cible.c_str()) != 0) code = errno;
  if (code == 0) oublier_listage_de(cible);
  if (code != 0) {
    ::unlink(temporaire.c_str());
    noter_echec_ecriture(cible, code);
    return code;
  }
  synchroniser_dossier(cible);
  return 0;
}

bool ecrire_fichier_sur(const std::string& chemin, std::string_view octets, std::string* erreur) {
  const std::string trouve = trouver_fichier(chemin);
  std::string cible = chemin_systeme(trouve.empty() ? chemin : trouve).string();
  cible = cible_reelle(cible);
  // Inside a set, a target that already holds these bytes stays as it is: nothing changed.
  if (fichier_contient(cible, octets) && ecriture_inchangee_permise(cible)) return true;
  std::string temporaire;
  int code = 0;
  const int fd = creer_temporaire_voisin(cible, temporaire);
  if (fd < 0) {
    code = errno;
  } else if (ecriture_defaillante()) {
    // Half the bytes reach the temporary file, then the disk is full.
    ecrire_entierement(fd, octets.substr(0, octets.size() / 2));
    code = ENOSPC;
    ::close(fd);
    ::unlink(temporaire.c_str());
  } else if ((code = ecrire_entierement(fd, octets)) != 0) {
    ::close(fd);
    ::unlink(temporaire.c_str());
  } else {
    code = valider_temporaire(fd, temporaire, cible);
  }
  if (code != 0) {
    noter_echec_ecriture(chemin, code);
    if (erreur) *erreur = "cannot write file " + chemin + ": " + texte_erreur_systeme(code);
  }
  return code == 0;
}

int supprimer_temporaires_abandonnes(const std::string& dossier, int age_minimal_s) {
  int n = 0;
  std::error_code ec;
  const auto maintenant = fs::file_time_type::clock::now();
  for (const auto& e : fs::directory_iterator(chemin_systeme(dossier), ec)) {
    const std::string nom = e.path().filename().string();
    // Our own temporary names: "." + target name + ".tmp-" + six characters.
    const size_t p = nom.rfind(".tmp-");
    if (nom.size() < 8 || nom[0] != '.' || p == std::string::npos || nom.size() - p != 11) continue;
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) continue;
    const auto quand = e.last_write_time(ec2);
    if (ec2 || maintenant - quand < std::chrono::seconds(age_minimal_s)) continue;
    if (fs::remove(e.path(), ec2)) ++n;
  }
  return n;
}

std::string dossier_de(const std::string& chemin) {
  size_t p = chemin.find_last_of("/\\");
  if (p == std::string::npos) return "";
  if (p == 0) return chemin.substr(0, 1);
  return chemin.substr(0, p);
}

std::string nom_de(const std::string& chemin) {
  size_t p = chemin.find_last_of("/\\");
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

std::string joindre_chemin(const std::string& dossier, const std::string& nom) {
  if (dossier.empty()) return nom;
  char fin = dossier.back();
  if (fin == '/' || fin == '\\') return dossier + nom;
  return dossier + "/" + nom;
}

std::string chemin_executable() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : chemin_programme(p);
}

std::string dossier_executable() { return dossier_de(chemin_executable()); }

std::string dossier_configuration() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return joindre_chemin(depuis_utf8(xdg), "Valdore");
  const char* home = std::getenv("HOME");
  std::string h = home && *home ? depuis_utf8(home) : std::string(".");
  return joindre_chemin(joindre_chemin(h, ".config"), "Valdore");
}

std::string nom_ordinateur() {
  char b[256] = {};
  if (::gethostname(b, sizeof b - 1) != 0) return "";
  std::string n(b);
  size_t p = n.find('.');
  if (p != std::string::npos) n.resize(p);
  return depuis_utf8(n);
}

namespace {

std::vector<std::string> lire_adresses_ipv4_locales() {
  std::vector<std::string> r;
  ifaddrs* liste = nullptr;
  if (::getifaddrs(&liste) != 0) return r;
  for (ifaddrs* a = liste; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char texte[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, texte, sizeof texte)) continue;
    std::string s(texte);
    if (s == "127.0.0.1" || s == "0.0.0.0") continue;
    if (std::find(r.begin(), r.end(), s) == r.end()) r.push_back(s);
  }
  ::freeifaddrs(liste);
  return r;
}

}  // namespace

std::vector<std::string> adresses_ipv4_locales() {
  // The interfaces are read again once the last reading is a second old: the status line
  // and the network asks them several times in a row (at start-up three times), and an
  // interface that comes or goes is still seen within a second.
  static std::mutex verrou;
  static std::vector<std::string> lues;
  static std::chrono::steady_clock::time_point quand;
  static bool deja = false;
  const auto maintenant = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> garde(verrou);
  if (!deja || maintenant - quand >= std::chrono::seconds(1)) {
    lues = lire_adresses_ipv4_locales();
    quand = maintenant;
    deja = true;
  }
  return lues;
}

std::string texte_adresses_locales() {
  std::vector<std::string> a = adresses_ipv4_locales();
  if (a.empty()) return "127.0.0.1";
  std::string r;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i) r += " / ";
    r += a[i];
  }
  return r;
}

namespace {
size_t en_grandes_pages(size_t octets) {
  return (octets + GRANDE_PAGE - 1) / GRANDE_PAGE * GRANDE_PAGE;
}
}  // namespace

void* prendre_grandes_pages(size_t octets) {
  // Nothing, or more than a mapping with its spare page could hold.
  if (octets == 0 || octets > SIZE_MAX - 2 * GRANDE_PAGE) return nullptr;
  const size_t taille = en_grandes_pages(octets);
  // Mapped with a large page to spare, then cut down to the aligned part: the system aligns
  // a mapping on its small pages only.
  void* brut = mmap(nullptr, taille + GRANDE_PAGE, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (brut == MAP_FAILED) return nullptr;
  const auto debut_brut = reinterpret_cast<uintptr_t>(brut);
  const uintptr_t debut = (debut_brut + GRANDE_PAGE - 1) & ~(GRANDE_PAGE - 1);
  const uintptr_t fin = debut + taille;
  if (debut > debut_brut) munmap(brut, debut - debut_brut);
  if (debut_brut + taille + GRANDE_PAGE > fin)
    munmap(reinterpret_cast<void*>(fin), debut_brut + taille + GRANDE_PAGE - fin);
#ifdef MADV_HUGEPAGE
  // Asked before any page is touched, so that the first touch of each takes a large one.
  madvise(reinterpret_cast<void*>(debut), taille, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(debut);
}

void rendre_grandes_pages(void* bloc, size_t octets) {
  if (bloc) munmap(bloc, en_grandes_pages(octets));
}

}  // namespace valdore
