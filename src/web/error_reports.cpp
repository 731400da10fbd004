/*
 * Sends error reports and checks for the latest program version, each on its own worker thread. A
 * report waits in a single mutex-guarded slot until a worker takes it and posts it; the version
 * check stores its result and moves an atomic state to obtained or not obtained. Launchers join
 * the finished thread before assigning a new one, because assigning over a joinable std::thread
 * ends the program. The destructors join too, since the workers use the object's members.
 */
#include "web/error_reports.h"

#include "base/journal.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/settings.h"
#include "services/web_requests.h"
#include "web/about_info.h"
#include "web/response_stats.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace valdore {

namespace {

std::string horodatage() {
  const DateHeure h = horloge().maintenant();
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d_%02d:%02d:%02d", h.annee, h.mois, h.jour, h.heure,
                h.minute, h.seconde);
  return b;
}

// The result is compared as text with the stored "Sessions/Date", so a change of format makes the
// next check count as the first of its day.
std::string aujourd_hui() {
  const DateHeure h = horloge().maintenant();
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", h.jour, h.mois, h.annee);
  return b;
}

// What a worker needs, read on the main thread before it starts.
struct Envoi {
  std::string url, version, compe;
};

}  // namespace

std::string jour_de_session() { return aujourd_hui(); }

// Keeps the text before the second dot: "4.12.3" gives "4.12". With fewer than two dots, q is npos
// and the whole version is returned.
std::string version_serveurs() {
  const std::string v = VERSION_PROGRAMME;
  const size_t p = v.find('.');
  const size_t q = p == std::string::npos ? p : v.find('.', p + 1);
  return v.substr(0, q);
}

// Adds one to the counter nom in a query text, leaving the other pairs in place: "a=1&b=2" with
// "b" gives "a=1&b=3". When the counter is absent it is appended as 1, without "&" if the text was
// empty. A value that is not a number counts as 0.
std::string incrementer_compteur_requete(const std::string& requete, const std::string& nom) {
  size_t debut = 0;
  while (debut <= requete.size()) {
    const size_t fin = std::min(requete.find('&', debut), requete.size());
    const std::string paire = requete.substr(debut, fin - debut);
    if (paire.compare(0, nom.size() + 1, nom + "=") == 0) {
      const int n = std::atoi(paire.c_str() + nom.size() + 1);
      return requete.substr(0, debut) + nom + "=" + std::to_string(n + 1) + requete.substr(fin);
    }
    debut = fin + 1;
  }
  return requete + (requete.empty() ? "" : "&") + nom + "=1";
}

// ---- error reports ----

RapportsErreurs::~RapportsErreurs() { attendre(); }

void RapportsErreurs::attendre() {
  if (travailleur_.joinable()) travailleur_.join();
}

std::string RapportsErreurs::adresse() {
  return joindre_adresse(hote_service_web(), requetes_web::rapport_erreur);
}

void RapportsErreurs::poster_erreur_suivante() {
  if (!libre()) return;
  std::string entree;
  if (!prendre_entree_journal(entree)) {
    // A report given while another was on its way goes now.
    bool attend = false;
    {
      std::lock_guard<std::mutex> g(verrou_);
      attend = !en_attente_.empty();
    }
    if (attend) lancer();
    return;
  }
  // The entry has already been taken here, so with no open competition, or too many posts, it is
  // dropped along with the rest of the journal. A count equal to the limit still passes.
  if (!competition_ouverte || !competition_ouverte() || nombre_postes() > LIMITE_RAPPORTS) {
    vider_journal();
    return;
  }
  {
    std::lock_guard<std::mutex> g(verrou_);
    en_attente_ = remplacer_car(entree, '\\', '/');
  }
  lancer();
}

// Bypasses the checks on the competition and the post count. If a worker is busy, lancer returns
// at once and the text stays in the slot until poster_erreur_suivante finds the journal empty.
void RapportsErreurs::poster_erreur(const std::string& texte) {
  vider_journal();
  {
    std::lock_guard<std::mutex> g(verrou_);
    en_attente_ = horodatage() + " " + remplacer_car(texte, '\\', '/');
  }
  lancer();
}

void RapportsErreurs::lancer() {
  if (!libre()) return;
  Envoi e{adresse(), contexte_logs().ligne_version,
          identifiant_competition ? identifiant_competition() : std::string()};
  // Without an address the report stays in the slot.
  if (e.url.empty()) return;
  attendre();
  // Set here, before the worker exists; only the worker clears it.
  en_cours_.store(true, std::memory_order_release);
  travailleur_ = std::thread([this, e] {
    std::string rapport;
    {
      std::lock_guard<std::mutex> g(verrou_);
      // Taking the text empties the slot under the lock, so a report given during the post is kept
      // for the next launch.
      rapport = std::exchange(en_attente_, std::string());
    }
    if (!rapport.empty()) {
      OptionsHttp o = options_requete_web();
      o.delai_total_ms = 15000;
      // Only lowers the connection delay: 30000 becomes 15000, 5000 stays.
      o.delai_connexion_ms = std::min<long>(o.delai_connexion_ms, 15000);
      // Counted before the post, so failed attempts count too.
      postes_.fetch_add(1, std::memory_order_acq_rel);
      const DateHeure debut = horloge().maintenant();
      const std::vector<ChampHttp> champs = {
          {"version", doubler_apostrophes(e.version)},
          {"compe", doubler_apostrophes(e.compe)},
          {"mes", doubler_apostrophes(remplacer_car(rapport, '\\', '/'))}};
      http_post(e.url, champs, o);
      noter_temps_reponse("ThreadPostErreur", horloge().maintenant(), debut);
    }
    en_cours_.store(false, std::memory_order_release);
  });
}

// ---- the version check ----

VerificationVersionJour::~VerificationVersionJour() {
  // Set before the join: the requests hold a pointer to this flag, so the wait need not last until
  // they finish by themselves.
  abandon_.store(true, std::memory_order_release);
  attendre();
}

void VerificationVersionJour::attendre() {
  if (travailleur_.joinable()) travailleur_.join();
}

void VerificationVersionJour::lancer_info_maj() {
  const EtatVersion e = etat();
  // A check that did not succeed may be launched again; one running or successful is not repeated.
  if (e == EtatVersion::en_cours || e == EtatVersion::obtenu) return;
  const std::string hote = hote_mise_a_jour();
  if (hote.empty()) {
    etat_.store(EtatVersion::non_obtenu, std::memory_order_release);
    return;
  }
  attendre();
  etat_.store(EtatVersion::en_cours, std::memory_order_release);
  const std::string fichier = Reglages::utilisateur().chemin();
  travailleur_ = std::thread([this, fichier, hote] {
    const bool reussi = verifier(fichier, hote);
    etat_.store(reussi ? EtatVersion::obtenu : EtatVersion::non_obtenu, std::memory_order_release);
  });
}

// Runs on the worker, with its own settings object opened from the path. Succeeds only if the
// version request and, when a failure history is stored, the sending of that history both succeed.
bool VerificationVersionJour::verifier(const std::string& fichier, const std::string& hote) {
  Reglages reglages(fichier);
  const std::string jour = aujourd_hui();
  const bool premiere = reglages.lire("Sessions/Date", "") != jour;
  // Written before the request, so a failed attempt still uses up the day's first check, and later
  // ones send nfois=0.
  if (premiere) reglages.ecrire("Sessions/Date", jour);
  const std::string v = version_serveurs();
  OptionsHttp o = options_requete_web();
  o.abandon = &abandon_;
  const DateHeure debut = horloge().maintenant();
  const ReponseHttp r = http_get(joindre_adresse(hote, requetes_web::version) + "?version=" + v +
                                     "&nfois=" + (premiere ? "1" : "0"),
                                 o);
  noter_temps_reponse("ThreadGetInfoMAJ", horloge().maintenant(), debut);
  bool reussi = texte_echec_http(r).empty();
  fixer_info_derniere_version(reussi ? trim_espaces(r.corps) : std::string());
  const std::string historique = reglages.lire("Sessions/Historique", "");
  if (reussi && !historique.empty()) {
    const ReponseHttp h = http_get(
        joindre_adresse(hote, requetes_web::historique) + "?version=" + v + "&" + historique, o);
    reussi = texte_echec_http(h).empty();
    // Erased only once the service has accepted it; otherwise the history goes with a later check.
    if (reussi) reglages.effacer("Sessions/Historique");
  }
  if (reussi) return true;
  fixer_info_derniere_version(std::string());
  // Failures are counted at most once a day: three attempts failing on the same day add 1, not 3.
  if (premiere)
    reglages.ecrire(
        "Sessions/Historique",
        incrementer_compteur_requete(reglages.lire("Sessions/Historique", ""), COMPTEUR_ECHEC));
  return false;
}

}  // namespace valdore
