/*
 * Keeps one run-log file at a time and appends measurement lines to files in the competition's
 * folder. The run-log state sits in a single EtatLog behind its mutex; the unnamed-namespace
 * helpers that take an EtatLog expect the caller to hold that lock, which is not recursive. An
 * empty path means that no log is started, and the next accepted console_log line then opens one.
 * console_log calls the competition and role hooks before it locks, then folds repeated lines and
 * writes. ajouter_log_compe uses neither this state nor the switch.
 */
#include "base/run_log.h"

#include "base/errors.h"
#include "platform/clock.h"
#include "platform/os.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace valdore {

namespace fs = std::filesystem;

namespace {

// The folder of the running program.
std::string dossier_programme() {
  // The link /proc/self/exe exists on Linux; where it cannot be read, the current directory stands
  // in.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string deux(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// While a log is open, chemin and fichier are set together. derniere and repetitions describe the
// last text given, so whatever closes or changes the file resets them too.
struct EtatLog {
  std::mutex verrou;
  bool actif = true;
  std::string dossier;
  bool dossier_fixe = false;
  std::string chemin;
  std::FILE* fichier = nullptr;
  std::string derniere;
  long long repetitions = 0;
};

EtatLog& etat() {
  static EtatLog e;
  return e;
}

// The default folder is worked out once and then kept. dossier_fixe, not an empty text, marks it
// as decided, so a folder set by fixer_dossier_logs is not replaced.
std::string dossier_sans_verrou(EtatLog& e) {
  if (!e.dossier_fixe) {
    e.dossier = (fs::path(dossier_programme()) / "log").string();
    e.dossier_fixe = true;
  }
  return e.dossier;
}

void fermer(EtatLog& e) {
  if (e.fichier) std::fclose(e.fichier);
  e.fichier = nullptr;
}

bool ecrire_ligne(EtatLog& e, const std::string& ligne) {
  if (!e.fichier) e.fichier = std::fopen(e.chemin.c_str(), "ab");
  if (!e.fichier) return false;
  std::string l = ligne + "\r\n";
  bool ok = std::fwrite(l.data(), 1, l.size(), e.fichier) == l.size();
  // Flushing after each line hands it to the system at once, so it survives a crash of the
  // program. The flush stands before "&& ok" so that it runs even after a short write.
  ok = std::fflush(e.fichier) == 0 && ok;
  return ok;
}

int role_auxiliaire() {
  ContexteLogs& c = contexte_logs();
  try {
    return c.role_auxiliaire ? c.role_auxiliaire() : 0;
  } catch (...) {
    return 0;
  }
}

// The role is read by the caller before it takes the lock, so that no hook runs under it.
bool ouvrir_sans_verrou(EtatLog& e, int role) {
  // The old state goes first: when a later step fails, the path stays empty, and console_log reads
  // that as "no log".
  fermer(e);
  e.chemin.clear();
  e.derniere.clear();
  e.repetitions = 0;
  std::error_code ec;
  fs::path dossier = dossier_sans_verrou(e);
  fs::create_directories(dossier, ec);
  // The folder itself is tested because create_directories also returns false when the folder
  // already exists.
  if (!fs::is_directory(dossier, ec)) return false;
  DateHeure d = horloge().maintenant();
  std::string nom = "ValdoreXX" + std::to_string(d.annee) + deux(d.mois) + deux(d.jour) + "_" +
                    deux(d.heure) + "-" + deux(d.minute);
  ContexteLogs& c = contexte_logs();
  if (role == 2)
    nom += "_AuxSend";
  else if (role == 1)
    nom += "_Aux";
  fs::path chemin = dossier / (nom + ".log");
  // The name stops at the minute, so a second file started in the same minute gets "_1", the next
  // "_2".
  for (int n = 1; fs::exists(chemin, ec); ++n)
    chemin = dossier / (nom + "_" + std::to_string(n) + ".log");
  std::FILE* f = std::fopen(chemin.string().c_str(), "wb");
  if (!f) return false;
  std::string ordinateur = c.nom_ordinateur.empty() ? nom_ordinateur() : c.nom_ordinateur;
  std::string entete = "Session Valdore - " + c.nom_version_programme + " - " + ordinateur + "\r\n";
  bool ok = std::fwrite(entete.data(), 1, entete.size(), f) == entete.size();
  ok = std::fflush(f) == 0 && ok;
  // The state receives the file only once its header is written; until then this function owns f
  // and must close it.
  if (!ok) {
    std::fclose(f);
    return false;
  }
  e.fichier = f;
  e.chemin = chemin.string();
  return true;
}

}  // namespace

// Access takes no lock, so the context has to be filled before other threads start logging.
ContexteLogs& contexte_logs() {
  static ContexteLogs c;
  return c;
}

std::string dossier_logs() {
  EtatLog& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return dossier_sans_verrou(e);
}

// Also drops the current file, so that the next line starts a new one in the new folder.
void fixer_dossier_logs(const std::string& dossier) {
  EtatLog& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  fermer(e);
  e.dossier = dossier;
  e.dossier_fixe = true;
  e.chemin.clear();
  e.derniere.clear();
  e.repetitions = 0;
}

bool journalisation_active() {
  EtatLog& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.actif;
}

void fixer_journalisation_active(bool oui) {
  EtatLog& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  e.actif = oui;
}

void console_log(const std::string& texte) {
  try {
    ContexteLogs& c = contexte_logs();
    bool ouverte = false;
    try {
      ouverte = c.competition_ouverte && c.competition_ouverte();
    } catch (...) {
      noter_exception_stderr("console_log: asking whether a competition is open");
    }
    if (!ouverte) return;
    int role = role_auxiliaire();
    EtatLog& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    if (!e.actif) return;
    std::error_code ec;
    // A log deleted during the run is replaced: writing on through the open handle would go to a
    // file that no longer has a name. The result shows in the path tested next.
    if (e.chemin.empty() || !fs::exists(e.chemin, ec)) ouvrir_sans_verrou(e, role);
    if (e.chemin.empty()) return;
    if (texte == e.derniere) {
      ++e.repetitions;
      return;
    }
    // The count includes the line already written and is put out when a different text arrives:
    // "a", "a", "a", "b" gives "a", "#### 3 times", "b". A count of 1 needs no marker.
    if (e.repetitions > 1) ecrire_ligne(e, "#### " + std::to_string(e.repetitions) + " times");
    e.repetitions = 1;
    e.derniere = texte;
    DateHeure d = horloge().maintenant();
    ecrire_ligne(e, deux(d.heure) + ":" + deux(d.minute) + ":" + deux(d.seconde) + " " + texte);
  } catch (...) {
    noter_exception_stderr("console_log: writing a run-log line");
  }
}

bool ouvrir_log_execution() {
  try {
    // Checks neither the switch nor an open competition, unlike console_log.
    int role = role_auxiliaire();
    EtatLog& e = etat();
    std::lock_guard<std::mutex> g(e.verrou);
    return ouvrir_sans_verrou(e, role);
  } catch (...) {
    return false;
  }
}

std::string chemin_log_execution() {
  EtatLog& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  return e.chemin;
}

void oublier_log_execution() {
  EtatLog& e = etat();
  std::lock_guard<std::mutex> g(e.verrou);
  fermer(e);
  e.chemin.clear();
  e.derniere.clear();
  e.repetitions = 0;
}

std::string reel_scientifique(double x) {
  // These have no "E" in their printed form, so the cutting below would fail on them.
  if (!std::isfinite(x)) return std::isnan(x) ? " NAN" : (x < 0 ? "-INF" : " INF");
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.14E", std::fabs(x));
  std::string s = tampon;  // d.ddddddddddddddE+xx
  size_t e = s.find('E');
  std::string mantisse = s.substr(0, e);
  // printf gives at least two exponent digits, padded here to four: -1234.5 prints as
  // "1.23450000000000E+03" and becomes "-1.23450000000000E+0003".
  char signe = s[e + 1];
  std::string exposant = s.substr(e + 2);
  while (exposant.size() < 4) exposant = "0" + exposant;
  return std::string(x < 0 ? "-" : " ") + mantisse + "E" + signe + exposant;
}

void ajouter_log_compe(const std::string& nom, long long entier, const std::string& texte,
                       double reel) {
  try {
    ContexteLogs& c = contexte_logs();
    if (!c.dossier_competition) return;
    std::string dossier = c.dossier_competition();
    if (dossier.empty()) return;
    // A positive real brings its own leading blank, so two blanks follow the integer: "7
    // 1.50000000000000E+0000 abc".
    std::string ligne =
        std::to_string(entier) + " " + reel_scientifique(reel) + " " + texte + "\r\n";
    std::FILE* f = std::fopen((fs::path(dossier) / (nom + ".log")).string().c_str(), "ab");
    if (!f) return;
    std::fwrite(ligne.data(), 1, ligne.size(), f);
    std::fclose(f);
  } catch (...) {
    noter_exception_stderr("ajouter_log_compe: writing a competition log line");
  }
}

std::string ligne_etat_competition() {
  try {
    ContexteLogs& c = contexte_logs();
    return c.ligne_etat ? c.ligne_etat() : std::string();
  } catch (...) {
    return std::string();
  }
}

}  // namespace valdore
