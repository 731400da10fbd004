#include "base/file_helpers.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/run_log.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/desktop.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace valdore {

namespace {

std::mutex verrou_dossiers;
std::string dossier_base;

bool est_separateur(char c) { return c == '/' || c == '\\'; }

size_t dernier_separateur(const std::string& chemin) { return chemin.find_last_of("/\\"); }

std::string texte_erreur(int code) { return texte_erreur_systeme(code); }

std::string sans_separateur_final(std::string d) {
  while (d.size() > 1 && est_separateur(d.back())) d.pop_back();
  return d;
}

// The file system's name of a path of the program (UTF-8, "/" separators).
std::string systeme(const std::string& chemin) { return chemin_systeme(chemin).string(); }

// The existing file of that name in any case when the exact name is absent.
std::string chemin_existant(const std::string& chemin) {
  if (chemin.empty()) return chemin;
  const std::string trouve = trouver_fichier(chemin);
  return trouve.empty() ? chemin : trouve;
}

bool competition_ouverte() {
  const ContexteLogs& c = contexte_logs();
  return c.competition_ouverte && c.competition_ouverte();
}

bool contient_texte(const std::string& texte, const char* sous) {
  return texte.find(sous) != std::string::npos;
}

// The eight characters at position p of the name, when they are all digits.
bool date_a(const std::string& nom, size_t p, std::string& date) {
  if (p + 8 > nom.size()) return false;
  for (size_t i = p; i < p + 8; ++i)
    if (nom[i] < '0' || nom[i] > '9') return false;
  date = nom.substr(p, 8);
  return true;
}

bool est_relatif(const std::string& chemin) {
  if (chemin.empty() || est_separateur(chemin[0])) return false;
  return !(chemin.size() >= 2 && chemin[1] == ':');
}

std::string en_separateurs_locaux(std::string chemin) {
  for (char& c : chemin)
    if (c == '\\') c = '/';
  return chemin;
}

bool est_executable(const std::string& chemin) {
  struct stat s;
  const std::string p = systeme(chemin);
  return ::stat(p.c_str(), &s) == 0 && S_ISREG(s.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

// ---- folders ----

void fixer_repertoire_base(const std::string& dossier) {
  std::lock_guard<std::mutex> g(verrou_dossiers);
  dossier_base = sans_separateur_final(dossier);
}

std::string repertoire_base() {
  std::lock_guard<std::mutex> g(verrou_dossiers);
  return dossier_base;
}

// ---- text files ----

FichierTexte::~FichierTexte() { abandonner(); }

void FichierTexte::abandonner() {
  if (flux_) std::fclose(flux_);
  flux_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  temporaire_differe_ = false;
  tampon_ = std::string();
  if (!temporaire_.empty()) ::unlink(temporaire_.c_str());
  temporaire_.clear();
}

bool FichierTexte::lire_ligne(std::string& ligne) {
  ligne.clear();
  if (!flux_ || ecriture_) return false;
  // One reader per file: the stream is read without its lock, a character at a time.
  int c = getc_unlocked(flux_);
  if (c == EOF) {
    if (std::ferror(flux_) && erreur_ == 0) erreur_ = errno ? errno : EIO;
    return false;
  }
  // A line longer than the bound is cut there: the rest comes as the next line, so that a
  // file without line ends cannot fill the memory.
  while (c != EOF && c != '\n' && c != '\r') {
    ligne += static_cast<char>(c);
    if (ligne.size() >= longueur_ligne_max_) return true;
    c = getc_unlocked(flux_);
  }
  if (c == '\r') {
    const int suivant = getc_unlocked(flux_);
    if (suivant != '\n' && suivant != EOF) std::ungetc(suivant, flux_);
  }
  if (std::ferror(flux_) && erreur_ == 0) erreur_ = errno ? errno : EIO;
  return true;
}

std::string FichierTexte::lire_reste() {
  std::string r;
  lire_reste_dans(r);
  return r;
}

void FichierTexte::lire_reste_dans(std::string& r) {
  if (!flux_ || ecriture_) {
    r.clear();
    return;
  }
  // The room for what is left of a file whose size is known, read straight into it: the
  // text is not copied again as it grows (a file of megabytes would be copied several
  // times over). A text given with bytes already in it is cut or grown to that size, so
  // that the bytes read over are not set first. A file that grows meanwhile, or that cannot
  // tell its size, reads on by blocks.
  bool lu = false;
  const long ici = std::ftell(flux_);
  if (ici >= 0 && std::fseek(flux_, 0, SEEK_END) == 0) {
    const long fin = std::ftell(flux_);
    if (std::fseek(flux_, ici, SEEK_SET) == 0 && fin > ici) {
      r.resize(static_cast<size_t>(fin - ici));
      r.resize(std::fread(r.data(), 1, r.size(), flux_));
      lu = true;
    }
  }
  if (!lu) r.clear();
  char tampon[65536];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, flux_)) > 0) r.append(tampon, n);
  if (std::ferror(flux_) && erreur_ == 0) erreur_ = errno ? errno : EIO;
}

bool FichierTexte::fin() {
  if (!flux_ || ecriture_) return true;
  const int c = std::fgetc(flux_);
  if (c == EOF) return true;
  std::ungetc(c, flux_);
  return false;
}

void FichierTexte::ecrire(std::string_view texte) {
  if (ecriture_sure()) {
    tampon_.append(texte);  // a safe write: the whole text goes to the disk at closing
    return;
  }
  if (!flux_ || !ecriture_) {
    if (erreur_ == 0) erreur_ = EBADF;
    return;
  }
  if (std::fwrite(texte.data(), 1, texte.size(), flux_) != texte.size() && erreur_ == 0)
    erreur_ = errno ? errno : EIO;
}

void FichierTexte::ecrire_ligne(std::string_view ligne) {
  if (ecriture_sure()) {
    tampon_.append(ligne);
    tampon_.append("\r\n", 2);
    return;
  }
  ecrire(ligne);
  ecrire("\r\n");
}

void ouvrir_lecture(FichierTexte& f, const std::string& chemin) {
  f.abandonner();
  f.chemin_ = chemin_existant(chemin);
  f.ecriture_ = false;
  f.erreur_ = 0;
  // Regular files only: a pipe or a device in place of a file would block the reading or
  // never end.
  std::error_code ec;
  const bool regulier = !std::filesystem::exists(systeme(f.chemin_), ec) ||
                        std::filesystem::is_regular_file(systeme(f.chemin_), ec);
  if (regulier) f.flux_ = std::fopen(systeme(f.chemin_).c_str(), "rb");
  if (f.flux_) return;
  const int code = regulier ? errno : EINVAL;
  const std::string cause = texte_erreur(code) + " while opening(read) file " + chemin;
  const bool attendu = contient_texte(chemin, ".opt") || contient_texte(chemin, "droit.txt") ||
                       contient_texte(chemin, "etat.txt") ||
                       (contient_texte(chemin, ".vdw") && !competition_ouverte());
  if (attendu) {
    dvpt("WARN " + cause);
  } else {
    erreur_console("ERROR " + cause);
  }
  throw erreur_fichier(cause, code);
}

void ouvrir_ecriture_fichier(FichierTexte& f, const std::string& chemin, ModeEcriture mode) {
  f.abandonner();
  f.chemin_ = chemin_existant(chemin);
  f.ecriture_ = true;
  f.erreur_ = 0;
  f.si_change_ = mode == ModeEcriture::sure_si_change;
  const std::string cible = systeme(f.chemin_);
  int code = 0;
  if (mode == ModeEcriture::directe) {
    f.flux_ = std::fopen(cible.c_str(), "wb");
    if (!f.flux_) code = errno;
    oublier_listage_dossier(
        std::filesystem::path(cible).parent_path().string());  // a new name there
  } else if (f.si_change_ && fichier_existe(cible_reelle(cible))) {
    // Most often unchanged (the settings, written at every start): no temporary file is made
    // and removed for nothing; a folder that refuses it is told at closing.
    f.temporaire_differe_ = true;
  } else {
    // The temporary file now, so that a folder that refuses it is told at opening; the text
    // is kept in memory and written at closing with one call.
    f.fd_ = creer_temporaire_voisin(cible_reelle(cible), f.temporaire_);
    if (f.fd_ < 0) code = errno;
  }
  if (f.ouvert()) return;
  noter_echec_ecriture(chemin, code);
  const std::string cause = texte_erreur(code) + " while opening(write) file " + chemin;
  if (contient_texte(chemin, ".log") || contient_texte(chemin, "droit.txt") ||
      contient_texte(chemin, "etat.txt")) {
    dvpt("WARN " + cause);
  } else {
    erreur_console("ERROR " + cause);
  }
  throw erreur_fichier(cause, code);
}

// The end of a safe write: the text written with one call, flushed to disk and renamed over
// the target, unless something failed or the target already holds exactly that text (asked
// for, or inside a set). A write whose temporary file waited makes it now, only when the text
// differs. The error number, 0 on success; the file descriptor is closed.
int FichierTexte::valider_ecriture_sure(int code) {
  int fd = fd_;
  fd_ = -1;
  const bool differe = temporaire_differe_;
  temporaire_differe_ = false;
  const std::string cible = cible_reelle(systeme(chemin_));
  if (code == 0 && fichier_contient(cible, tampon_) &&
      (ecriture_inchangee_permise(cible) || si_change_)) {
    if (fd >= 0) ::close(fd);  // the target stays; abandonner removes the temporary file
    return 0;
  }
  if (differe) {
    if (code != 0) return code;
    fd = creer_temporaire_voisin(cible, temporaire_);
    if (fd < 0) {
      const int e = errno;
      return e ? e : EIO;
    }
  }
  if (code == 0) code = ecrire_entierement(fd, tampon_);
  if (code != 0) {
    ::close(fd);
    return code;
  }
  code = valider_temporaire(fd, temporaire_, cible);
  if (code == 0) temporaire_.clear();
  return code;
}

bool fermer_fichier(FichierTexte& f, const std::string& nom) {
  int code = f.erreur_;
  if (f.ecriture_sure()) {
    code = f.valider_ecriture_sure(code);
  } else if (f.flux_) {
    std::FILE* flux = f.flux_;
    f.flux_ = nullptr;
    if (f.ecriture_ && std::fflush(flux) != 0 && code == 0) code = errno;
    if (std::fclose(flux) != 0 && code == 0) code = errno;
  }
  const std::string chemin = f.chemin_;
  f.abandonner();  // removes the temporary file of a safe write that failed
  // The system's reason in words, with the file's own name (the caller's name may be that
  // of a routine).
  if (code > 0) noter_echec_ecriture(chemin, code);
  if (code > 0 && nom != "etat.txt")
    erreur_console("ERROR " + std::to_string(code) + " while closing file " + nom + ": " +
                   texte_erreur(code) +
                   (chemin.empty() || chemin == nom ? std::string() : " - " + chemin));
  return code == 0;
}

// ---- names and paths ----

std::string repertoire_de(const std::string& chemin) {
  const size_t p = dernier_separateur(chemin);
  return p == std::string::npos ? "" : chemin.substr(0, p);
}

std::string nom_de_fichier(const std::string& chemin) {
  const size_t p = dernier_separateur(chemin);
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

std::string apres_dernier(const std::string& texte, char c) {
  const size_t p = texte.rfind(c);
  return p == std::string::npos ? texte : texte.substr(p + 1);
}

bool nom_sans_chemin(const std::string& nom) {
  if (nom.empty() || nom == "." || nom == "..") return false;
  for (char c : nom)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32 || c == 127)
      return false;
  return true;
}

std::string chemin_dans(const std::string& dossier, const std::string& nom) {
  if (!nom_sans_chemin(nom)) erreur("invalid file name \"" + nom + "\"");
  return joindre_chemin(dossier, nom);
}

std::string chemin_relatif(const std::string& chemin) {
  const std::string base = repertoire_base();
  if (base.empty() || chemin.size() <= base.size()) return chemin;
  if (!est_separateur(chemin[base.size()])) return chemin;
  if (minuscules(std::string_view(chemin).substr(0, base.size())) != minuscules(base))
    return chemin;
  return chemin.substr(base.size() + 1);
}

std::string chemin_absolu(const std::string& chemin) {
  if (!est_relatif(chemin)) return chemin;
  const std::string base = repertoire_base();
  if (base.empty()) return chemin;
  return joindre_chemin(base, en_separateurs_locaux(chemin));
}

std::string chemin_absolu_competitions(const std::string& chemin) {
  if (!est_relatif(chemin)) return chemin;
  const ContexteLogs& c = contexte_logs();
  const std::string dossier = c.dossier_competition ? c.dossier_competition() : "";
  const std::string bas = minuscules(dossier);
  // The first "competitions" element of the folder, between two separators.
  size_t p = 0;
  while ((p = bas.find("competitions", p)) != std::string::npos) {
    const size_t f = p + 12;
    if (p > 0 && est_separateur(bas[p - 1]) && f < bas.size() && est_separateur(bas[f]))
      return dossier.substr(0, f + 1) + en_separateurs_locaux(chemin);
    p = f;
  }
  return chemin;
}

bool creer_repertoire_si_absent(const std::string& dossier) {
  if (dossier_existe(dossier)) return true;
  ::mkdir(systeme(dossier).c_str(), 0777);
  return dossier_existe(dossier);
}

namespace {

// Opens the file, hands it to `lire`, closes it: false when it could not be opened
// (ouvrir_lecture reports it) or an error came while reading.
template <typename Lire>
bool lire_fichier(const std::string& chemin, Lire lire) {
  FichierTexte f;
  try {
    ouvrir_lecture(f, chemin);
  } catch (const erreur_fichier&) {
    return false;  // reported by ouvrir_lecture
  }
  lire(f);
  const bool lu = f.erreur() == 0;
  fermer_fichier(f, nom_de_fichier(chemin));
  return lu;
}

}  // namespace

bool lire_lignes(const std::string& chemin, std::vector<std::string>& lignes) {
  return lire_fichier(chemin, [&](FichierTexte& f) {
    std::string ligne;
    while (f.lire_ligne(ligne)) lignes.push_back(ligne);
  });
}

bool lire_contenu(const std::string& chemin, std::string& contenu) {
  return lire_fichier(chemin, [&](FichierTexte& f) { f.lire_reste_dans(contenu); });
}

// ---- launching ----

bool lancer(const std::string& fichier, const std::string& parametres, const std::string& dossier,
            ModeAffichage mode) {
  const std::string f = fichier.substr(0, 255);
  const std::string p = parametres.substr(0, 255);
  const std::string d = dossier.substr(0, 255);
  if (f.empty()) return false;
  if (genre_document(f) != GenreDocument::fichier) return bureau().ouvrir_document(f);
  std::string chemin = f;
  if (!d.empty() && est_relatif(f) && fichier_existe(joindre_chemin(d, f)))
    chemin = joindre_chemin(d, f);
  chemin = chemin_existant(chemin);
  if (est_executable(chemin)) return bureau().lancer_processus(chemin, arguments_de_commande(p), d);
  return bureau().ouvrir_document(chemin);
}

// ---- old run logs ----

void purger_logs(const std::string& dossier, const DateHeure& aujourdhui) {
  int64_t annee = 0;
  int mois = 0, jour = 0;
  date_de_jours(jours_depuis_1970(aujourdhui.annee, aujourdhui.mois, aujourdhui.jour) - 30, annee,
                mois, jour);
  char limite[32];
  std::snprintf(limite, sizeof limite, "%04lld%02d%02d", static_cast<long long>(annee), mois, jour);
  for (const std::string& fichier : lister_fichiers(dossier, "*.log")) {
    const std::string nom = minuscules(fichier);
    const size_t p = nom.find("valdore");
    if (p == std::string::npos) continue;
    // "valdore" + yyyymmdd, or the run log's "ValdoreXX" + yyyymmdd.
    std::string date;
    if (!date_a(nom, p + 7, date) && !date_a(nom, p + 9, date)) continue;
    if (date < limite) supprimer_fichier(joindre_chemin(dossier, fichier));
  }
}

void purger_logs() { purger_logs(dossier_logs(), horloge().maintenant()); }

}  // namespace valdore
