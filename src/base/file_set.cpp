#include "base/file_set.h"

#include "base/file_helpers.h"
#include "platform/os.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace valdore {

namespace {

namespace fs = std::filesystem;

// One write taken by a set: the temporary file, flushed and closed, and its target (system
// paths, normalised), with the target's folder.
struct Ecriture {
  std::string dossier, temporaire, cible;
};

// One removal waiting for its set: the file moved aside under a hidden name, and its name.
struct Suppression {
  std::string dossier, cote, cible;
};

struct Etat {
  std::mutex verrou;
  std::map<std::string, int> ouverts;     // folders under an open set: how many sets cover each
  std::vector<Ecriture> ecritures;        // taken and not yet renamed, in write order
  std::vector<Suppression> suppressions;  // moved aside and not yet removed
};
Etat& etat() {
  static Etat e;
  return e;
}

std::string normal(const std::string& systeme) {
  std::string n = fs::path(systeme).lexically_normal().string();
  while (n.size() > 1 && n.back() == '/') n.pop_back();
  return n;
}

std::string parent(const std::string& chemin) {
  const size_t p = chemin.rfind('/');
  if (p == std::string::npos) return ".";
  return p == 0 ? std::string("/") : chemin.substr(0, p);
}

std::string nom(const std::string& chemin) {
  const size_t p = chemin.rfind('/');
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

void synchroniser_dossier(const std::string& dossier) {
  const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The threads that flush the sets' files, kept from one commit to the next: starting fifteen
// threads for every commit costs more than the flushes of a small set. Made at the first
// commit of the process (a child made by fork() makes its own: its parent's threads are not
// in it) and never destroyed, so that no thread is joined at the program's exit.
class Ouvriers {
 public:
  static Ouvriers& du_processus() {
    static std::mutex verrou;
    static Ouvriers* ouvriers = nullptr;
    static std::vector<Ouvriers*> des_parents;  // still reachable in a child
    static pid_t processus = 0;
    std::lock_guard<std::mutex> l(verrou);
    if (!ouvriers || processus != ::getpid()) {
      if (ouvriers) des_parents.push_back(ouvriers);
      ouvriers = new Ouvriers();
      processus = ::getpid();
    }
    return *ouvriers;
  }

  // Runs travail(i) for every i below nombre on the kept threads and this one (this one
  // alone when the system gives no thread); returns once every call has returned.
  void executer(size_t nombre, const std::function<void(size_t)>& travail) {
    std::lock_guard<std::mutex> un_lot(lot_en_cours_);
    {
      std::unique_lock<std::mutex> l(verrou_);
      // A thread that woke late for the last batch has left it.
      fini_.wait(l, [&] { return dedans_ == 0; });
      travail_ = &travail;
      nombre_ = nombre;
      suivant_ = 0;
      ++lot_;
    }
    // As many threads woken as there are calls beyond this thread's first: waking every
    // thread for a small batch costs more than its work.
    for (size_t k = 1; k < nombre && k <= fils_; ++k) reveil_.notify_one();
    for (size_t i; (i = suivant_.fetch_add(1)) < nombre;) travail(i);
    std::unique_lock<std::mutex> l(verrou_);
    fini_.wait(l, [&] { return dedans_ == 0; });
    travail_ = nullptr;
  }

 private:
  Ouvriers() {
    // The flushes of a usual save-all (a dozen files, the journal and the folder) all at
    // once: the file system then commits them together, where a second wave of flushes waits
    // for a commit of its own.
    for (int k = 0; k < 15; ++k) {
      try {
        std::thread(&Ouvriers::boucle, this).detach();
        ++fils_;
      } catch (const std::system_error&) {
        break;  // no more threads: those made (the caller at least) do the work
      }
    }
  }

  void boucle() {
    uint64_t vu = 0;
    std::unique_lock<std::mutex> l(verrou_);
    for (;;) {
      reveil_.wait(l, [&] { return lot_ != vu; });
      vu = lot_;
      const std::function<void(size_t)>* travail = travail_;
      const size_t nombre = nombre_;
      ++dedans_;
      l.unlock();
      // Woken after its batch ended: every index is taken, nothing is called.
      for (size_t i; travail && (i = suivant_.fetch_add(1)) < nombre;) (*travail)(i);
      l.lock();
      if (--dedans_ == 0) fini_.notify_all();
    }
  }

  std::mutex lot_en_cours_;  // one batch at a time
  std::mutex verrou_;
  std::condition_variable reveil_, fini_;
  const std::function<void(size_t)>* travail_ = nullptr;
  size_t nombre_ = 0;
  std::atomic<size_t> suivant_{0};
  uint64_t lot_ = 0;  // the number of the batch under way
  int dedans_ = 0;    // the threads inside a batch
  size_t fils_ = 0;   // the threads made
};

// Runs the work on several threads at once, this one among them: each call of travail takes
// the next index until none is left.
void en_parallele(size_t nombre, const std::function<void(size_t)>& travail) {
  Ouvriers::du_processus().executer(nombre, travail);
}

// Drops the pending write of the target (its temporary file removed), the lock held: true
// when there was one.
bool oublier_ecriture(Etat& e, const std::string& cible) {
  for (auto it = e.ecritures.begin(); it != e.ecritures.end(); ++it)
    if (it->cible == cible) {
      ::unlink(it->temporaire.c_str());
      e.ecritures.erase(it);
      return true;
    }
  return false;
}

// The taker installed in the platform's safe write.
bool prendre(const std::string& temporaire, const std::string& cible_brute) {
  Etat& e = etat();
  const std::string cible = normal(cible_brute);
  std::lock_guard<std::mutex> l(e.verrou);
  // An older pending write of the same target is replaced (or, outside a set, overtaken).
  oublier_ecriture(e, cible);
  const std::string dossier = parent(cible);
  if (e.ouverts.count(dossier) == 0) {
    // Written outside any set over a removed file: the newer bytes win, the file moved aside
    // goes now (inside a set, the commit removes it after putting the new file in place).
    for (auto it = e.suppressions.begin(); it != e.suppressions.end(); ++it)
      if (it->cible == cible) {
        ::unlink(it->cote.c_str());
        e.suppressions.erase(it);
        break;
      }
    return false;
  }
  e.ecritures.push_back({dossier, temporaire, cible});
  return true;
}

// The consent installed in the platform's safe write: a target that already holds the bytes
// of its new write is left as it is inside a set; an older write of it waiting for a set goes.
bool laisser_inchange(const std::string& cible_brute) {
  Etat& e = etat();
  const std::string cible = normal(cible_brute);
  std::lock_guard<std::mutex> l(e.verrou);
  oublier_ecriture(e, cible);
  return e.ouverts.count(parent(cible)) > 0;
}

// The hidden name a removed file is moved to: "." + name (shortened) + ".del-" + six characters.
constexpr const char* MARQUE_COTE = ".del-";

// Whether the name is one of our names of a removed file of that target, both plain names of
// the folder, the target one the sets may remove.
bool cote_de(const std::string& cote, const std::string& cible) {
  if (!nom_sans_chemin(cote) || !fichier_supprimable_par_ensemble(cible)) return false;
  const std::string debut = "." + cible.substr(0, 200) + MARQUE_COTE;
  return cote.size() == debut.size() + 6 && cote.compare(0, debut.size(), debut) == 0;
}

// A free name beside the target for the removed file (system paths).
std::string nom_de_cote(const std::string& dossier, const std::string& cible) {
  static const char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 alea{std::random_device{}()};
  std::error_code ec;
  for (;;) {
    std::string n = "." + cible.substr(0, 200) + MARQUE_COTE;
    for (int i = 0; i < 6; ++i) n += lettres[alea() % (sizeof lettres - 1)];
    const std::string chemin = dossier + "/" + n;
    if (!fs::exists(fs::symlink_status(chemin, ec))) return chemin;
  }
}

// Puts a file moved aside back under its name, or drops it when a newer file took the name.
// True when put back.
bool remettre(const std::string& cote, const std::string& cible) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(cible, ec)) && ::rename(cote.c_str(), cible.c_str()) == 0)
    return true;
  ::unlink(cote.c_str());
  return false;
}

void installer_preneur() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    installer_preneur_ecritures(&prendre);
    installer_consentement_inchange(&laisser_inchange);
  });
}

// The size and checksum of a file's bytes, as the journal names them: a 64-bit FNV-1a taken
// over the bytes by words of eight (little-endian), the last bytes one by one. It tells a
// temporary file that a stop left short or unwritten from the one the journal was made for.
struct Controle {
  uint64_t taille = 0;
  uint64_t empreinte = 0;
  bool operator==(const Controle& o) const {
    return taille == o.taille && empreinte == o.empreinte;
  }
};

constexpr uint64_t FNV_BASE = 14695981039346656037ull, FNV_PREMIER = 1099511628211ull;

uint64_t empreinte_bloc(const unsigned char* p, size_t n, uint64_t h) {
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t mot = 0;
    for (int k = 7; k >= 0; --k) mot = (mot << 8) | p[k];
    h = (h ^ mot) * FNV_PREMIER;
  }
  for (; n > 0; ++p, --n) h = (h ^ *p) * FNV_PREMIER;
  return h;
}

// Opens the file for reading (a regular file, no link followed): the descriptor, or -1 with
// errno set.
int ouvrir_en_lecture(const std::string& chemin) {
  return ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

// Reads the open file from its start and measures it. The error number, 0 on success.
int mesurer_descripteur(int fd, Controle& c) {
  c = Controle{0, FNV_BASE};
  // Whole words per block, so that the blocks' checksum is the one of the whole bytes.
  alignas(8) unsigned char bloc[65536];
  size_t garde = 0;  // bytes kept from the last block (fewer than eight)
  for (off_t position = 0;;) {
    const ssize_t n = ::pread(fd, bloc + garde, sizeof bloc - garde, position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    position += n;
    c.taille += static_cast<uint64_t>(n);
    const size_t dispo = garde + static_cast<size_t>(n);
    if (n == 0) {
      c.empreinte = empreinte_bloc(bloc, dispo, c.empreinte);
      return 0;
    }
    const size_t entier = dispo & ~static_cast<size_t>(7);
    c.empreinte = empreinte_bloc(bloc, entier, c.empreinte);
    garde = dispo - entier;
    std::memmove(bloc, bloc + entier, garde);
  }
}

// The same for a file by its name.
int mesurer_fichier(const std::string& chemin, Controle& c) {
  const int fd = ouvrir_en_lecture(chemin);
  if (fd < 0) return errno;
  const int code = mesurer_descripteur(fd, c);
  ::close(fd);
  return code;
}

std::string texte_controle(const Controle& c) {
  char t[48];
  std::snprintf(t, sizeof t, "%llu\t%016llx", static_cast<unsigned long long>(c.taille),
                static_cast<unsigned long long>(c.empreinte));
  return t;
}

// Reads "size<TAB>checksum" (decimal, then sixteen hexadecimal digits). False when malformed.
bool lire_controle(const std::string& texte, Controle& c) {
  const size_t tab = texte.find('\t');
  if (tab == std::string::npos || tab == 0 || tab > 20 || texte.size() != tab + 17) return false;
  c = Controle{};
  for (size_t i = 0; i < tab; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(texte[i]))) return false;
    c.taille = c.taille * 10 + static_cast<uint64_t>(texte[i] - '0');
  }
  for (size_t i = tab + 1; i < texte.size(); ++i) {
    const char x = texte[i];
    int v;
    if (x >= '0' && x <= '9')
      v = x - '0';
    else if (x >= 'a' && x <= 'f')
      v = x - 'a' + 10;
    else
      return false;
    c.empreinte = (c.empreinte << 4) | static_cast<uint64_t>(v);
  }
  return true;
}

// Opens the journal and writes the whole text into it, not yet flushed. The descriptor, or
// -1 with the error number in code (nothing is left of the journal then).
int ouvrir_journal(const std::string& chemin, const std::string& texte, int& code) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    code = errno;
    return -1;
  }
  code = 0;
  size_t fait = 0;
  while (fait < texte.size()) {
    const ssize_t n = ::write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = errno;
      break;
    }
    fait += static_cast<size_t>(n);
  }
  if (code == 0) return fd;
  ::close(fd);
  ::unlink(chemin.c_str());
  return -1;
}

// Whether the name is one of our temporary names of that target: "." + target (shortened)
// + ".tmp-" + six characters, both plain names of the folder.
bool temporaire_de(const std::string& temporaire, const std::string& cible) {
  if (!nom_sans_chemin(temporaire) || !nom_sans_chemin(cible)) return false;
  const std::string debut = "." + cible.substr(0, 200) + ".tmp-";
  return temporaire.size() == debut.size() + 6 && temporaire.compare(0, debut.size(), debut) == 0;
}

// The journal of a commit: each temporary file with its target, size and checksum, each
// removal, and the closing line with their count.
std::string texte_journal(const std::vector<Ecriture>& a_faire,
                          const std::vector<Controle>& controles,
                          const std::vector<Suppression>& a_oter) {
  std::string texte = "ensemble 2\n";
  for (size_t i = 0; i < a_faire.size(); ++i)
    texte += nom(a_faire[i].temporaire) + "\t" + nom(a_faire[i].cible) + "\t" +
             texte_controle(controles[i]) + "\n";
  for (const Suppression& x : a_oter)
    texte += "supprimer\t" + nom(x.cote) + "\t" + nom(x.cible) + "\n";
  texte += "fin " + std::to_string(a_faire.size() + a_oter.size()) + "\n";
  return texte;
}

// Writes the journal and flushes it with the set's files and the folder, all at once: a
// stop before every flush is done leaves a journal whose checksums some temporary file does
// not match (or no journal), and the opening then drops the set whole, since no rename
// starts before the flushes end. The error number, 0 when all is on disk (the journal is
// removed on failure), the file at fault in fautif.
int ecrire_et_synchroniser(const std::string& dossier, const std::string& journal,
                           const std::string& texte, const std::vector<Ecriture>& a_faire,
                           const std::vector<int>& descripteurs, std::string& fautif) {
  int code = 0;
  const int fd = ouvrir_journal(journal, texte, code);
  if (fd < 0) {
    fautif = journal;
    return code;
  }
  const size_t n = a_faire.size();
  std::vector<int> codes(n + 2, 0);
  // The journal and the folder first, so that they are among the first flushes under way.
  en_parallele(n + 2, [&](size_t i) {
    if (i == 0)
      codes[n] = ::fsync(fd) == 0 ? 0 : errno;
    else if (i == 1)
      synchroniser_dossier(dossier);
    else
      codes[i - 2] = ::fdatasync(descripteurs[i - 2]) == 0 ? 0 : errno;
  });
  if (::close(fd) != 0 && codes[n] == 0) codes[n] = errno;
  for (size_t i = 0; i <= n; ++i)
    if (codes[i] != 0) {
      fautif = i < n ? a_faire[i].cible : journal;
      ::unlink(journal.c_str());
      return codes[i];
    }
  return 0;
}

// The set's files opened and measured for the journal (read back from the system's cache),
// their descriptors kept for their flushes. The error number, 0 on success (every descriptor
// opened is closed on failure), the file at fault in fautif.
int mesurer_ecritures(const std::vector<Ecriture>& a_faire, std::vector<Controle>& controles,
                      std::vector<int>& descripteurs, std::string& fautif) {
  controles.assign(a_faire.size(), Controle{});
  descripteurs.clear();
  for (size_t i = 0; i < a_faire.size(); ++i) {
    const int fd = ouvrir_en_lecture(a_faire[i].temporaire);
    int code = fd < 0 ? errno : mesurer_descripteur(fd, controles[i]);
    if (fd >= 0) descripteurs.push_back(fd);
    if (code != 0) {
      fautif = a_faire[i].cible;
      for (const int d : descripteurs) ::close(d);
      descripteurs.clear();
      return code;
    }
  }
  return 0;
}

// Commits the writes of one folder: journal, renames, journal removed.
// The writes done are removed from the list. False with the reason.
bool valider_dossier(Etat& e, const std::string& dossier, std::string& erreur) {
  std::vector<Ecriture> a_faire;
  for (const Ecriture& w : e.ecritures)
    if (w.dossier == dossier) a_faire.push_back(w);
  std::vector<Suppression> a_oter;
  for (const Suppression& x : e.suppressions)
    if (x.dossier == dossier) a_oter.push_back(x);
  if (a_faire.empty() && a_oter.empty()) return true;
  std::vector<Controle> controles;
  std::vector<int> descripteurs;
  std::string fautif;
  if (const int code = mesurer_ecritures(a_faire, controles, descripteurs, fautif); code != 0) {
    erreur = "cannot write file " + fautif + ": " + std::strerror(code);
    return false;
  }
  const std::string journal = dossier + "/" + FICHIER_JOURNAL_ENSEMBLE;
  const int code = ecrire_et_synchroniser(
      dossier, journal, texte_journal(a_faire, controles, a_oter), a_faire, descripteurs, fautif);
  for (const int d : descripteurs) ::close(d);
  if (code != 0) {
    erreur = "cannot write file " + fautif + ": " + std::strerror(code);
    return false;
  }
  // From here the set is decided: a stop is finished by the next opening.
  for (const Ecriture& w : a_faire) {
    if (::rename(w.temporaire.c_str(), w.cible.c_str()) != 0) {
      if (erreur.empty())
        erreur = "cannot rename " + w.temporaire + " to " + w.cible + ": " + std::strerror(errno);
      ::unlink(w.temporaire.c_str());
    }
  }
  // The removals once the new files are in place.
  for (const Suppression& x : a_oter)
    if (::unlink(x.cote.c_str()) != 0 && errno != ENOENT && erreur.empty())
      erreur = "cannot remove " + x.cote + ": " + std::strerror(errno);
  // The renames and removals on disk before the journal goes: a journal whose renames and
  // removals are all made is harmless (the opening finds its temporary files gone and their
  // targets holding their bytes), so its removal needs no flush of its own.
  synchroniser_dossier(dossier);
  ::unlink(journal.c_str());
  oublier_listage_dossier(dossier);
  e.ecritures.erase(std::remove_if(e.ecritures.begin(), e.ecritures.end(),
                                   [&](const Ecriture& w) { return w.dossier == dossier; }),
                    e.ecritures.end());
  e.suppressions.erase(std::remove_if(e.suppressions.begin(), e.suppressions.end(),
                                      [&](const Suppression& x) { return x.dossier == dossier; }),
                       e.suppressions.end());
  return erreur.empty();
}

}  // namespace

EnsembleFichiers::EnsembleFichiers(const std::vector<std::string>& dossiers) {
  installer_preneur();
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  for (const std::string& d : dossiers) {
    if (d.empty()) continue;
    const std::string n = normal(chemin_systeme(d).string());
    if (std::find(couverts_.begin(), couverts_.end(), n) != couverts_.end()) continue;
    couverts_.push_back(n);
    garder_listage_dossier(n);  // new file names are looked up in one listing of the folder
    // The first set over a folder commits it; a set inside it joins.
    if (e.ouverts[n]++ == 0) propres_.push_back(n);
  }
}

EnsembleFichiers::~EnsembleFichiers() {
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  for (const std::string& n : couverts_) {
    if (--e.ouverts[n] <= 0) e.ouverts.erase(n);
    lacher_listage_dossier(n);
  }
}

bool EnsembleFichiers::valider(std::string* erreur) {
  if (valide_) return true;
  valide_ = true;
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  bool ok = true;
  // Folders in the order their first write came (the competition folder before its copy).
  std::vector<std::string> ordre;
  for (const Ecriture& w : e.ecritures)
    if (std::find(ordre.begin(), ordre.end(), w.dossier) == ordre.end()) ordre.push_back(w.dossier);
  for (const Suppression& x : e.suppressions)
    if (std::find(ordre.begin(), ordre.end(), x.dossier) == ordre.end()) ordre.push_back(x.dossier);
  for (const std::string& d : ordre) {
    if (std::find(propres_.begin(), propres_.end(), d) == propres_.end()) continue;
    std::string raison;
    if (!valider_dossier(e, d, raison)) {
      if (ok && erreur) *erreur = raison;
      ok = false;
    }
  }
  return ok;
}

void EnsembleFichiers::abandonner() {
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  valide_ = true;
  e.ecritures.erase(
      std::remove_if(e.ecritures.begin(), e.ecritures.end(),
                     [&](const Ecriture& w) {
                       if (std::find(propres_.begin(), propres_.end(), w.dossier) == propres_.end())
                         return false;
                       ::unlink(w.temporaire.c_str());
                       return true;
                     }),
      e.ecritures.end());
  e.suppressions.erase(
      std::remove_if(e.suppressions.begin(), e.suppressions.end(),
                     [&](const Suppression& x) {
                       if (std::find(propres_.begin(), propres_.end(), x.dossier) == propres_.end())
                         return false;
                       remettre(x.cote, x.cible);
                       return true;
                     }),
      e.suppressions.end());
}

int ecritures_en_attente() {
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  return static_cast<int>(e.ecritures.size());
}

void abandonner_ecritures_en_attente() {
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  for (const Ecriture& w : e.ecritures) ::unlink(w.temporaire.c_str());
  e.ecritures.clear();
  for (const Suppression& x : e.suppressions) remettre(x.cote, x.cible);
  e.suppressions.clear();
}

int suppressions_en_attente() {
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  return static_cast<int>(e.suppressions.size());
}

bool fichier_supprimable_par_ensemble(const std::string& nom) {
  if (!nom_sans_chemin(nom) || nom.empty() || nom[0] == '.' || nom.size() <= 4) return false;
  std::string n = nom;
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n.compare(n.size() - 4, 4, ".txt") != 0) return false;
  for (const char* debut : {"tableau", "poule", "clas"})
    if (n.rfind(debut, 0) == 0) return true;
  return false;
}

bool supprimer_avec_ensemble(const std::string& chemin) {
  const std::string cible = normal(chemin_systeme(chemin).string());
  std::error_code ec;
  if (!fichier_supprimable_par_ensemble(nom(cible)))
    return fs::exists(fs::symlink_status(cible, ec)) && supprimer_fichier(chemin);
  Etat& e = etat();
  std::lock_guard<std::mutex> l(e.verrou);
  // A write of that file waiting for its set is dropped: the removal comes after it.
  const bool fait = oublier_ecriture(e, cible);
  const auto statut = fs::symlink_status(cible, ec);
  if (!fs::is_regular_file(statut)) return fs::exists(statut) ? supprimer_fichier(chemin) : fait;
  // Removed once already and written again since: the older bytes aside go now.
  for (auto it = e.suppressions.begin(); it != e.suppressions.end(); ++it)
    if (it->cible == cible) {
      ::unlink(it->cote.c_str());
      e.suppressions.erase(it);
      break;
    }
  const std::string dossier = parent(cible);
  const std::string cote = nom_de_cote(dossier, nom(cible));
  if (::rename(cible.c_str(), cote.c_str()) != 0) return false;
  e.suppressions.push_back({dossier, cote, cible});
  return true;
}

namespace {

// Puts back every file of the folder moved aside by a removal that no set committed.
void remettre_les_fichiers_de_cote(const std::string& dossier, RepriseEnsemble& r) {
  std::error_code ec;
  std::vector<std::pair<std::string, std::string>> trouves;
  for (const auto& f : fs::directory_iterator(dossier, ec)) {
    const std::string n = f.path().filename().string();
    const size_t p = n.rfind(MARQUE_COTE);
    if (n.empty() || n[0] != '.' || p == std::string::npos || p < 1) continue;
    const std::string cible = n.substr(1, p - 1);
    std::error_code ec2;
    if (cote_de(n, cible) && fs::is_regular_file(f.symlink_status(ec2)))
      trouves.emplace_back(n, cible);
  }
  for (const auto& [cote, cible] : trouves)
    if (remettre(dossier + "/" + cote, dossier + "/" + cible)) ++r.remis;
}

}  // namespace

namespace {

// A journal as read: its pairs (temporary name, target) with their sizes and checksums (the
// second kind of journal), its removals (name aside, name), and whether it is complete.
struct JournalLu {
  bool complet = false;
  bool controle = false;  // "ensemble 2": each pair carries its size and checksum
  std::vector<std::pair<std::string, std::string>> paires, suppressions;
  std::vector<Controle> controles;
};

// Reads one line of the journal into j; false when it is malformed (the journal is then
// incomplete).
bool lire_ligne_journal(const std::string& ligne, JournalLu& j) {
  const size_t tab = ligne.find('\t');
  if (tab == std::string::npos) return false;
  const size_t tab2 = ligne.find('\t', tab + 1);
  if (ligne.compare(0, tab, "supprimer") == 0) {
    // A removal: the name the file was moved to, and its name.
    if (tab2 == std::string::npos) return false;
    j.suppressions.emplace_back(ligne.substr(tab + 1, tab2 - tab - 1), ligne.substr(tab2 + 1));
    return true;
  }
  if (!j.controle) {
    j.paires.emplace_back(ligne.substr(0, tab), ligne.substr(tab + 1));
    return true;
  }
  // A malformed size or checksum makes the journal incomplete; its temporary file is still
  // named, to be dropped with the others.
  Controle c;
  const bool lu = tab2 != std::string::npos && lire_controle(ligne.substr(tab2 + 1), c);
  j.paires.emplace_back(ligne.substr(0, tab),
                        ligne.substr(tab + 1, tab2 == std::string::npos ? tab2 : tab2 - tab - 1));
  j.controles.push_back(c);
  return lu;
}

JournalLu lire_journal(const std::string& texte) {
  JournalLu j;
  size_t debut = 0;
  int numero = 0;
  while (debut < texte.size()) {
    const size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) break;  // a line cut short: the journal is incomplete
    const std::string ligne = texte.substr(debut, fin - debut);
    debut = fin + 1;
    if (numero++ == 0) {
      if (ligne != "ensemble 1" && ligne != "ensemble 2") break;
      j.controle = ligne == "ensemble 2";
      continue;
    }
    if (ligne.rfind("fin ", 0) == 0) {
      j.complet = ligne == "fin " + std::to_string(j.paires.size() + j.suppressions.size()) &&
                  debut == texte.size();
      break;
    }
    if (!lire_ligne_journal(ligne, j)) break;
  }
  return j;
}

// Whether every file of a complete journal with checksums is there as the journal names it:
// each temporary file still present holds its bytes, and each one gone was renamed (its
// target holds them). When one does not, no rename had started (they start once every file
// is on disk): the set is dropped whole.
bool fichiers_conformes(const std::string& dossier, const JournalLu& j) {
  std::error_code ec;
  for (size_t i = 0; i < j.paires.size(); ++i) {
    std::string chemin = dossier + "/" + j.paires[i].first;
    if (!fs::is_regular_file(fs::symlink_status(chemin, ec)))
      chemin = dossier + "/" + j.paires[i].second;
    Controle c;
    if (mesurer_fichier(chemin, c) != 0 || !(c == j.controles[i])) return false;
  }
  return true;
}

// Renames the temporary files of a complete set, or drops those of an incomplete one.
void finir_ou_oter_fichiers(const std::string& dossier, const JournalLu& j, RepriseEnsemble& r) {
  std::error_code ec;
  for (const auto& [temporaire, cible] : j.paires) {
    const std::string t = dossier + "/" + temporaire;
    if (!fs::is_regular_file(fs::symlink_status(t, ec))) continue;  // renamed before the stop
    if (j.complet) {
      if (::rename(t.c_str(), (dossier + "/" + cible).c_str()) == 0) {
        ++r.fichiers;
      } else if (r.erreur.empty()) {
        r.erreur = "cannot rename " + t + ": " + std::strerror(errno);
      }
    } else if (::unlink(t.c_str()) == 0) {
      ++r.fichiers;
    }
  }
  // The removals of a complete set are finished; those of an incomplete one are put back
  // with every other file moved aside.
  if (!j.complet) return;
  for (const auto& [cote, cible] : j.suppressions) {
    const std::string c = dossier + "/" + cote;
    if (!fs::is_regular_file(fs::symlink_status(c, ec))) continue;  // removed before the stop
    if (::unlink(c.c_str()) == 0) {
      ++r.supprimes;
    } else if (r.erreur.empty()) {
      r.erreur = "cannot remove " + c + ": " + std::strerror(errno);
    }
  }
}

}  // namespace

RepriseEnsemble reprendre_ensemble_interrompu(const std::string& dossier_programme) {
  RepriseEnsemble r;
  const std::string dossier = normal(chemin_systeme(dossier_programme).string());
  const std::string journal = dossier + "/" + FICHIER_JOURNAL_ENSEMBLE;
  std::error_code ec;
  const auto statut = fs::symlink_status(journal, ec);
  if (ec || !fs::exists(statut)) {
    remettre_les_fichiers_de_cote(dossier, r);
    if (r.remis > 0) synchroniser_dossier(dossier);
    return r;
  }
  r.journal = true;
  JournalLu j;
  if (fs::is_regular_file(statut) && fs::file_size(journal, ec) < (1u << 20) && !ec)
    if (auto contenu = lire_fichier(chemin_programme(fs::path(journal))))
      j = lire_journal(*contenu);
  // Only our own temporary names of plain file names of the folder are touched, and only the
  // program's own data files are removed.
  for (size_t i = j.paires.size(); i-- > 0;)
    if (!temporaire_de(j.paires[i].first, j.paires[i].second)) {
      j.paires.erase(j.paires.begin() + static_cast<std::ptrdiff_t>(i));
      if (j.controle) j.controles.erase(j.controles.begin() + static_cast<std::ptrdiff_t>(i));
    }
  j.suppressions.erase(std::remove_if(j.suppressions.begin(), j.suppressions.end(),
                                      [](const auto& p) { return !cote_de(p.first, p.second); }),
                       j.suppressions.end());
  if (j.complet && j.controle && !fichiers_conformes(dossier, j)) j.complet = false;
  r.complet = j.complet;
  finir_ou_oter_fichiers(dossier, j, r);
  remettre_les_fichiers_de_cote(dossier, r);
  synchroniser_dossier(dossier);
  if (::unlink(journal.c_str()) != 0 && r.erreur.empty())
    r.erreur = "cannot remove " + journal + ": " + std::strerror(errno);
  synchroniser_dossier(dossier);
  return r;
}

}  // namespace valdore
