/*
 * Sends web pages to an FTP server by writing a command script and running a command-line client
 * on it in a worker thread. Published names join a pending list; the timer step takes the whole
 * list as one batch, builds its script and starts the worker, and a later step joins it, reads the
 * output and counts the upload or puts the batch back. The mutex covers the pending list and the
 * worker's result, and an atomic flag tells that the run ended; the remaining state has no lock,
 * so starting and collecting belong on one thread. The last part loads and stores the settings.
 */
#include "web/ftp_publication.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "platform/settings.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valdore {

namespace {

// The client's own settings before the connection: quit at the first failed command (so a
// failed "cd" never lets a "put" land elsewhere), bounded retries and waits, overwrite.
const char* const REGLAGES_CLIENT =
    "set cmd:fail-exit yes\n"
    "set net:max-retries 2\n"
    "set net:reconnect-interval-base 2\n"
    "set net:timeout 20\n"
    "set xfer:clobber on\n";

// Writes the lines both scripts begin with. The client's settings come first, so that stopping at
// a failed command is already in force for the "open" and "cd" that follow. On a refusal `s` may
// hold a half-built script, which is why the callers pass a local string.
bool script_connexion(const ParametresFtp& p, std::string& s, std::string& refus) {
  const std::string hote = trim_espaces(p.hote), user = trim_espaces(p.utilisateur),
                    passe = trim_espaces(p.passe);
  // The check runs on the trimmed values, the same ones that are written below; a field of blanks
  // alone is therefore refused as empty.
  for (auto [champ, cle] : {std::pair{&hote, "hote"}, {&user, "user"}, {&passe, "passwd"}})
    if (champ->empty() || !texte_ftp_sur(*champ)) {
      refus = cle;
      return false;
    }
  s = REGLAGES_CLIENT;
  s += "open " + citer_ftp(hote) + "\n";
  s += "user " + citer_ftp(user) + " " + citer_ftp(passe) + "\n";
  // One "cd" a level: "/a/b" gives cd "a" then cd "b", walked from the login folder, since the
  // leading slash leaves no level.
  for (const std::string& niveau : niveaux_repertoire_ftp(p.repertoire_distant)) {
    if (!texte_ftp_sur(niveau)) {
      refus = "repDistant";
      return false;
    }
    s += "cd " + citer_ftp(niveau) + "\n";
  }
  return true;
}

std::string masquer(std::string texte, const std::string& passe) {
  const std::string p = trim_espaces(passe);
  // An empty password would match at every position and the text would grow without end.
  if (p.empty()) return texte;
  // The search resumes after the four stars just written; a password such as "*" would otherwise
  // be found again in its own mask for ever.
  for (size_t i = texte.find(p); i != std::string::npos; i = texte.find(p, i + 4))
    texte.replace(i, p.size(), "****");
  return texte;
}

std::string texte_maj_ou(const std::string& cle) { return majuscule_initiale(texte(cle)); }

}  // namespace

// A line break inside a name would cut its command in two, hence the refusal of control
// characters. The bytes are read as unsigned: an accented byte, 128 or more, could otherwise count
// as negative and fall under 32. An empty text passes, so callers that need a filled one test that
// themselves.
bool texte_ftp_sur(const std::string& t) {
  if (!t.empty() && (t[0] == '!' || t[0] == '-')) return false;
  for (unsigned char c : t)
    if (c < 32 || c == 127) return false;
  return true;
}

// The text a"b\c comes out as "a\"b\\c".
std::string citer_ftp(const std::string& t) {
  std::string s = "\"";
  for (char c : t) {
    if (c == '\\' || c == '"') s += '\\';
    s += c;
  }
  return s + "\"";
}

std::vector<std::string> niveaux_repertoire_ftp(const std::string& repertoire) {
  std::vector<std::string> niveaux;
  const std::string r = trim_espaces(repertoire);
  size_t debut = 0;
  // The equal sign lets an empty last part through, which is then skipped. With "a/b" (size 3) the
  // start goes 0, 2, 4 and the loop ends.
  while (debut <= r.size()) {
    size_t fin = r.find('/', debut);
    if (fin == std::string::npos) fin = r.size();
    const std::string niveau = trim_espaces(r.substr(debut, fin - debut));
    if (!niveau.empty()) niveaux.push_back(niveau);
    debut = fin + 1;
  }
  return niveaux;
}

// `script` is written only on success. One refused name refuses the whole batch, and `refus` then
// holds that name itself, not a text key.
bool script_envoi_ftp(const ParametresFtp& p, const std::vector<std::string>& fichiers,
                      const std::vector<std::string>& feuilles_style, std::string& script,
                      std::string& refus) {
  std::string s;
  if (!script_connexion(p, s, refus)) return false;
  std::vector<std::string> noms = feuilles_style;
  noms.insert(noms.end(), fichiers.begin(), fichiers.end());
  for (const std::string& n : noms) {
    if (n.empty() || !texte_ftp_sur(n)) {
      refus = n;
      return false;
    }
    // The "--" ends the options, so what follows is read as a file name.
    s += "put -- " + citer_ftp(n) + "\n";
  }
  script = s + "close\nquit\n";
  return true;
}

bool script_liste_ftp(const ParametresFtp& p, std::string& script, std::string& refus) {
  std::string s;
  if (!script_connexion(p, s, refus)) return false;
  script = s + "dir\npwd\nquit\n";
  return true;
}

// The password is masked after the two outputs are joined, so both are covered. A "cd: " counts
// only at the start of a line.
IssueFtp lire_issue_ftp(const ResultatProcessus& r, const std::string& passe) {
  IssueFtp issue;
  issue.sortie = masquer(r.sortie + (r.erreur.empty() ? "" : r.erreur + "\n"), passe);
  size_t debut = 0;
  bool echec_vu = false;
  while (debut < r.sortie.size()) {
    size_t fin = r.sortie.find('\n', debut);
    if (fin == std::string::npos) fin = r.sortie.size();
    const std::string ligne = r.sortie.substr(debut, fin - debut);
    // The client names the failed command first: "cd: Access failed: 550 ...".
    if (ligne.rfind("cd: ", 0) == 0) issue.cd_echoue = echec_vu = true;
    if (ligne.find("failed") != std::string::npos || ligne.find("Fatal error") != std::string::npos)
      echec_vu = true;
    debut = fin + 1;
  }
  // The exit code alone does not decide: a run that ended with 0 but printed a failure is a failed
  // one.
  issue.reussi = r.lance && !r.delai_depasse && r.code == 0 && !echec_vu;
  return issue;
}

// ---- the publisher ----

PublicationFtp::~PublicationFtp() {
  // Destroying a joinable std::thread ends the program, so the worker is waited for; its outcome
  // is dropped.
  if (travail_.joinable()) travail_.join();
}

bool PublicationFtp::parametres_valides(bool montrer) {
  auto refuser = [montrer](const std::string& message) {
    if (montrer) information(message);
    return false;
  };
  const std::string programme = trim_espaces(parametres.programme);
  if (programme.empty() || !fichier_existe(programme)) return refuser(texte_maj_ou("badcheFTPexe"));
  for (auto [champ, cle] : {std::pair{&parametres.hote, "hote"},
                            {&parametres.utilisateur, "user"},
                            {&parametres.passe, "passwd"}})
    if (trim_espaces(*champ).empty())
      return refuser(texte_maj_ou("remplirChamp") + " : " + texte(cle));
  // The listing script is built only for its checks and then dropped: this applies the same rules
  // to the remote folder as a real run does.
  std::string script, refus;
  if (!script_liste_ftp(parametres, script, refus))
    return refuser(texte_maj_ou("ftp_texte_refuse") + " : " + texte(refus));
  return true;
}

// The settings are checked again at each call, so a client program removed since the activation
// stops the sending.
bool PublicationFtp::pret(bool montrer) {
  if (!actif_) {
    if (montrer) information(texte_maj_ou("FTPinactif"));
    return false;
  }
  return parametres_valides(montrer);
}

bool PublicationFtp::activer() {
  if (!parametres_valides(true)) return false;
  // Set before the listing, because lister_distant goes through pret, which refuses while FTP is
  // off. The result does not tell whether the listing worked.
  actif_ = true;
  lister_distant();
  return true;
}

// A run under way goes on and the pending files stay; only new runs are held back.
void PublicationFtp::arreter() { actif_ = false; }

// The order matters: collecting the last run can put its files back in the list or raise the
// upload count, so both are cleared afterwards. The lock is taken after attendre, which locks the
// same non-recursive mutex.
void PublicationFtp::reinitialiser() {
  arreter();
  attendre();
  std::lock_guard<std::mutex> l(m_);
  attente_.clear();
  envois_ = 0;
}

void PublicationFtp::publier(const std::vector<std::string>& fichiers) {
  {
    std::lock_guard<std::mutex> l(m_);
    for (const std::string& f : fichiers)
      if (std::find(attente_.begin(), attente_.end(), f) == attente_.end())
        attente_.insert(attente_.begin(), f);
  }
  // Restarting the delay here means the call below only collects a finished run; the batch leaves
  // once 5 s pass without an addition, so pages written in a burst go together.
  dernier_ms_ = horloge().millisecondes();
  envoyer_en_attente();
}

size_t PublicationFtp::nombre_en_attente() const {
  std::lock_guard<std::mutex> l(m_);
  return attente_.size();
}

std::vector<std::string> PublicationFtp::en_attente() const {
  std::lock_guard<std::mutex> l(m_);
  return attente_;
}

// The caller must have made sure that travail_ is not joinable: assigning over a running thread
// ends the program. The worker gets copies of the settings, so editing `parametres` meanwhile does
// not touch it.
void PublicationFtp::lancer(Genre genre, std::string script, std::vector<std::string> lot) {
  genre_ = genre;
  lot_ = std::move(lot);
  fini_ = false;
  const std::string dossier = repertoire_web ? repertoire_web() : std::string();
  const std::string programme = trim_espaces(parametres.programme);
  auto executer_client = executer;
  const int delai = delai_client_ms;
  travail_ =
      std::thread([this, programme, dossier, script = std::move(script), executer_client, delai] {
        ResultatProcessus r = executer_client
                                  ? executer_client(programme, dossier, script)
                                  : executer_processus(programme, {}, dossier, script, delai);
        std::lock_guard<std::mutex> l(m_);
        resultat_ = std::move(r);
        fini_ = true;
      });
}

// travail_ stays joinable after the worker ends, until the join here; that is what keeps a new run
// from starting before this outcome is read.
void PublicationFtp::recueillir(bool bloquer) {
  if (!travail_.joinable() || (!bloquer && !fini_)) return;
  travail_.join();
  ResultatProcessus r;
  {
    std::lock_guard<std::mutex> l(m_);
    r = std::move(resultat_);
  }
  const IssueFtp issue = lire_issue_ftp(r, parametres.passe);
  derniere_sortie_ = issue.sortie;
  if (genre_ == Genre::liste) {
    afficher_texte_aide((issue.reussi ? std::string() : texte_maj_ou("ErreurListeFTP") + "\n") +
                        issue.sortie);
    return;
  }
  terminer_envoi(issue);
}

// The delay restarts on failure too, so a failed batch is tried again after 5 s at the earliest. A
// file published again meanwhile is already in the list and is not added twice.
void PublicationFtp::terminer_envoi(const IssueFtp& issue) {
  dernier_ms_ = horloge().millisecondes();
  if (issue.reussi) {
    ++envois_;
    return;
  }
  // The batch waits again, behind the files added meanwhile.
  {
    std::lock_guard<std::mutex> l(m_);
    for (const std::string& f : lot_)
      if (std::find(attente_.begin(), attente_.end(), f) == attente_.end()) attente_.push_back(f);
  }
  if (journal) {
    journal("### FTP : " + texte(issue.cd_echoue ? "ftp_cd_echoue" : "ftp_envoi_echoue"));
    journal(issue.sortie);
  }
}

void PublicationFtp::attendre() { recueillir(true); }

// Collecting comes first, as it frees travail_ and may put failed files back in the list, which
// this same call then sees.
void PublicationFtp::envoyer_en_attente() {
  recueillir(false);
  if (travail_.joinable() || !pret(false)) return;
  if (horloge().millisecondes() - dernier_ms_ < ATTENTE_MIN_MS) return;
  std::vector<std::string> lot;
  {
    std::lock_guard<std::mutex> l(m_);
    if (attente_.empty()) return;
    // The swap empties the list, so names published during the run wait for the next batch, even
    // those being sent now.
    lot.swap(attente_);
  }
  // The style sheets go with the first upload and every fifth after it, those that exist.
  std::vector<std::string> feuilles;
  const std::string dossier = repertoire_web ? repertoire_web() : std::string();
  // Only successful uploads are counted: the sheets go at counts 0, 5, 10, and again with each
  // retry until that upload succeeds.
  if (envois_ % 5 == 0)
    for (const char* f : {"style.css", "print.css"})
      if (fichier_existe(joindre_chemin(dossier, f))) feuilles.push_back(f);
  std::string script, refus;
  if (!script_envoi_ftp(parametres, lot, feuilles, script, refus)) {
    if (journal) journal("### FTP : " + texte("ftp_texte_refuse") + " : " + refus);
    return;
  }
  lancer(Genre::envoi, std::move(script), std::move(lot));
}

// Does nothing, without a message, when another run is still under way.
void PublicationFtp::lister_distant() {
  if (!pret(true)) return;
  recueillir(false);
  if (travail_.joinable()) return;
  std::string script, refus;
  if (!script_liste_ftp(parametres, script, refus)) {
    information(texte_maj_ou("ErreurListeFTP"));
    return;
  }
  lancer(Genre::liste, std::move(script), {});
}

// ---- settings ----

namespace {

std::string chemin_secrets() { return joindre_chemin(dossier_configuration(), "secrets.txt"); }

Reglages& secrets() {
  static Reglages r(chemin_secrets());
  return r;
}

// The file exists with owner-only rights before the first value goes in; a safe write keeps
// the rights of the file it replaces.
bool preparer_secrets() {
  const std::string chemin = chemin_systeme(chemin_secrets()).string();
  creer_dossier(dossier_configuration());
  // No O_TRUNC: the secrets already stored are kept. O_CLOEXEC keeps the descriptor out of
  // programs started meanwhile.
  const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode given to open applies only to a file it creates; this also restricts one that existed
  // with wider rights.
  const bool ok = fchmod(fd, 0600) == 0;
  close(fd);
  return ok;
}

}  // namespace

std::string lire_secret_utilisateur(const std::string& cle) {
  secrets().recharger();
  return secrets().lire(cle, "");
}

// An empty value erases the key. Nothing is written when the file cannot be opened or its rights
// cannot be set.
bool ecrire_secret_utilisateur(const std::string& cle, const std::string& valeur) {
  if (!preparer_secrets()) return false;
  secrets().recharger();
  return valeur.empty() ? secrets().effacer(cle) : secrets().ecrire(cle, valeur);
}

void charger_parametres_ftp(ParametresFtp& p) {
  p.programme = option_texte("AppliFTP");
  if (trim_espaces(p.programme).empty()) p.programme = CLIENT_FTP_DEFAUT;
  p.hote = option_texte("HoteFTP");
  p.utilisateur = option_texte("UtilisateurFTP");
  p.passe = lire_secret_utilisateur("FTP/PasseFTP");
  Alo* comp = competition_courante();
  p.repertoire_distant = comp ? get_prop_texte(comp, StrToSym("RepDistantFTP")) : std::string();
}

void enregistrer_parametres_ftp(const ParametresFtp& p, bool actif) {
  fixer_option_texte("AppliFTP", trim_espaces(p.programme));
  fixer_option_texte("HoteFTP", trim_espaces(p.hote));
  fixer_option_texte("UtilisateurFTP", trim_espaces(p.utilisateur));
  ecrire_secret_utilisateur("FTP/PasseFTP", trim_espaces(p.passe));
  enregistrer_options();
  // Without an open competition the remote folder and the active flag are not stored; the other
  // settings are.
  if (Alo* comp = competition_courante()) {
    put_prop(comp, actif ? sym_vrai() : nullptr, StrToSym("FTPactif"));
    put_prop_texte(comp, trim_espaces(p.repertoire_distant), StrToSym("RepDistantFTP"));
    marquer_modifiee();
  }
}

}  // namespace valdore
