/*
 * Sends upload requests one after another on a worker thread, so that the caller does not wait for
 * the answer. Callers add requests, a newer one replacing a waiting one for the same page or
 * match; repeated calls to pomper() then hand the front request to a worker when none is busy. The
 * queue and the set-aside pages have no lock, so adding, emptying and pumping belong to one
 * thread. The worker reports to the queue through the locked message text and atomic values, and
 * the next pomper() writes its messages to the log.
 */
#include "web/request_queues.h"

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "services/web_requests.h"
#include "web/response_stats.h"

#include <cstdlib>
#include <utility>

namespace valdore {

namespace {

bool contient_texte(const std::string& texte, const char* sous) {
  return texte.find(sous) != std::string::npos;
}

// The upload's verdict from the trimmed answer; empty on success.
std::string verdict(const std::string& dernier, const TRequeteHTTP& r, const std::string& brute) {
  const std::string reponse = trim_espaces(brute);
  const size_t f = reponse.find("false"), t = reponse.find("true");
  // Positions count from 1, with 0 for absent, and a word counts only if it starts within the
  // first 7 characters. The word false is tested before true: truefalse gives pf = 5 and pt = 1,
  // and is an error.
  const size_t pf = f == std::string::npos ? 0 : f + 1, pt = t == std::string::npos ? 0 : t + 1;
  if (pf >= 1 && pf <= 7) {
    std::string m =
        "ERREUR 648 : " + dernier + " > " + r.nom + " reponse=" + reponse + " leMessage: ";
    // The parameters are repeated in the message, but a pass= line is cut to its name, so that the
    // log does not receive its value.
    for (const std::string& l : r.parametres)
      m += " " + (l.rfind("pass=", 0) == 0 ? std::string("pass=") : l);
    return m;
  }
  if (reponse.empty())
    return "ERREUR 649 : " + dernier + " > " + r.nom + " REPONSE VIDE DU SERVEUR";
  if (pt == 0 || pt > 7)
    return "ERREUR 650 : " + dernier + " > " + r.nom + " REPONSE NI true NI false " +
           reponse.substr(0, 32);
  return std::string();
}

}  // namespace

// Absent and empty both give an empty text, so meme_nature takes two requests that both lack a
// parameter as equal on it.
std::string valeur_parametre(const std::vector<std::string>& lignes, const std::string& nom) {
  const std::string debut = nom + "=";
  for (const std::string& l : lignes)
    if (l.compare(0, debut.size(), debut) == 0) return l.substr(debut.size(), 1000);
  return std::string();
}

bool meme_nature(const std::string& url, const std::vector<std::string>& anciens,
                 const std::vector<std::string>& nouveaux, std::string* cas_non_traite) {
  if (contient_texte(url, requetes_web::purger_matchs)) return true;
  if (contient_texte(url, requetes_web::installer_match))
    return valeur_parametre(anciens, "PoulTab") == valeur_parametre(nouveaux, "PoulTab") &&
           valeur_parametre(anciens, "NoMatch") == valeur_parametre(nouveaux, "NoMatch");
  if (contient_texte(url, requetes_web::stocker_page))
    return valeur_parametre(anciens, "file") == valeur_parametre(nouveaux, "file");
  if (cas_non_traite) *cas_non_traite = "messageMemeNature, cas non trait\xE9 : " + url;
  return false;
}

// The pump drops the queue at 51 waiting requests and reports its length from 16 on. With marques
// off, dropped matches are not kept for a later return.
ReglesFile regles_file_matchs() {
  ReglesFile r;
  r.genre = 'm';
  r.limite = 51;
  r.seuil_message = 15;
  r.cle_attente = "matchs_attente";
  r.marques = false;
  r.nom_travailleur = "ThreadEnvoiHTTPmatch";
  return r;
}

FileEnvoiHttp::FileEnvoiHttp(ReglesFile regles) : regles_(regles) {}

FileEnvoiHttp::~FileEnvoiHttp() { attendre(); }

void FileEnvoiHttp::attendre() {
  if (travailleur_.joinable()) travailleur_.join();
}

void FileEnvoiHttp::ajouter_requete_fichier(const std::string& nom, const std::string& url,
                                            const std::vector<std::string>& parametres) {
  ajouter_requete(nom, url, parametres);
}

void FileEnvoiHttp::ajouter_requete_match(const std::string& url,
                                          const std::vector<std::string>& parametres) {
  ajouter_requete(std::string(), url, parametres);
}

void FileEnvoiHttp::ajouter_requete(const std::string& nom, const std::string& url,
                                    const std::vector<std::string>& parametres) {
  // The new content outdates a copy set aside by an overflow, which would otherwise be sent later
  // over the newer page.
  if (regles_.marques) marques_.erase(nom);
  for (TRequeteHTTP& r : file_) {
    if (r.genre != regles_.genre || r.methode != "post" || r.url != url) continue;
    std::string non_traite;
    if (meme_nature(url, r.parametres, parametres, &non_traite)) {
      // Replacing the parameters keeps the request's place in the queue. A request already being
      // sent is no longer in file_, so its newer version is queued behind it.
      r.parametres = parametres;
      r.etat = "cree";
      return;
    }
    if (!non_traite.empty() && journal) journal(non_traite);
  }
  TRequeteHTTP r;
  r.genre = regles_.genre;
  r.nom = nom;
  r.url = url;
  r.parametres = parametres;
  file_.push_back(std::move(r));
}

void FileEnvoiHttp::vider() {
  file_.clear();
  marques_.clear();
}

std::string FileEnvoiHttp::fichier_en_cours() const {
  std::lock_guard<std::mutex> g(verrou_);
  return occupe() ? en_cours_ : std::string();
}

void FileEnvoiHttp::ajouter_message_threads(const std::string& texte) {
  std::lock_guard<std::mutex> g(verrou_);
  // Bounds the text while nobody collects it: at 250 characters, substr(129) keeps the last 121
  // before the new message is added.
  if (messages_.size() > 200) messages_ = messages_.substr(messages_.size() - 121);
  messages_ += " " + texte;
}

std::string FileEnvoiHttp::prendre_messages_threads() {
  std::lock_guard<std::mutex> g(verrou_);
  return std::exchange(messages_, std::string());
}

void FileEnvoiHttp::reinserer_marques() {
  // A page dropped from a full queue goes back once the queue has drained, a batch below the
  // drop limit at a time.
  auto it = marques_.begin();
  // The refill stops at limite - 1 requests, because pomper() drops the queue when it reaches
  // limite.
  while (it != marques_.end() && file_.size() + 1 < regles_.limite) {
    file_.push_back(std::move(it->second));
    it = marques_.erase(it);
  }
}

void FileEnvoiHttp::pomper() {
  // Messages are collected before the connection test, so failures are logged even while
  // disconnected.
  const std::string messages = prendre_messages_threads();
  if (!messages.empty() && journal) journal(messages);
  if (connecte && !connecte()) return;
  const auto t = [this](const char* cle) { return texte_cle ? texte_cle(cle) : std::string(cle); };
  // Too many waiting requests empty the whole queue at once. With marques on, each is set aside
  // under its name, a later one of the same name replacing an earlier.
  if (file_.size() >= regles_.limite) {
    const size_t n = file_.size();
    if (regles_.marques)
      for (TRequeteHTTP& r : file_) marques_[r.nom] = std::move(r);
    file_.clear();
    if (journal)
      journal("##### " + majuscules(t("suppress")) + ": " + t(regles_.cle_attente) + ": " +
              std::to_string(n));
    return;
  }
  if (file_.empty() && !occupe()) reinserer_marques();
  if (file_.empty()) return;
  if (file_.size() > regles_.seuil_message) {
    const int64_t maintenant = horloge().millisecondes();
    if (maintenant - dernier_message_ms_ > 4000) {
      dernier_message_ms_ = maintenant;
      if (journal) journal("*** " + t(regles_.cle_attente) + ": " + std::to_string(file_.size()));
    }
  }
  if (occupe()) return;
  TRequeteHTTP r = std::move(file_.front());
  file_.pop_front();
  envoyer(std::move(r));
}

void FileEnvoiHttp::envoyer(TRequeteHTTP requete) {
  // The last worker may have cleared occupe_ without having been joined, and assigning to a
  // joinable std::thread ends the program.
  attendre();
  {
    std::lock_guard<std::mutex> g(verrou_);
    en_cours_ = requete.nom;
  }
  // Set here, before the worker exists, so that the pump never starts a second one; only
  // the worker clears it, when it is done.
  occupe_.store(true, std::memory_order_release);
  envois_.fetch_add(1, std::memory_order_acq_rel);
  travailleur_ = std::thread([this, r = std::move(requete)] {
    poster(r);
    occupe_.store(false, std::memory_order_release);
  });
}

// Runs on the worker thread. Each failure path leaves one message and adds one to echecs_; the
// request is not queued again.
void FileEnvoiHttp::poster(const TRequeteHTTP& r) {
  const std::string nom_execute = std::string(regles_.nom_travailleur) + ".Execute";
  ClientPris client(client_, nom_execute);
  if (!client.session()) {
    ajouter_message_threads(client.erreur().empty()
                                ? "ERROR 645 " + nom_execute + " (HTTP=nil) and (mes_err='')"
                                : client.erreur());
    echecs_.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  const std::string dernier = r.url.substr(r.url.rfind('/') + 1);
  const DateHeure debut = horloge().maintenant();
  ReponseHttp rep =
      client.session()->post(r.url, champs_de_lignes(r.parametres), options_requete_web());
  noter_temps_reponse(regles_.nom_travailleur, horloge().maintenant(), debut);
  const std::string& corps = rep.corps;
  const std::string echec = texte_echec_http(rep);
  if (!echec.empty()) {
    ajouter_message_threads("ERREUR 651 : " + dernier + " > " + r.nom + " " + echec);
    echecs_.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  signaler_reponse_erreur(r.url, corps);
  const size_t nc = corps.find("num_connect=");
  if (nc != std::string::npos) {
    // 12 is the length of num_connect=, so atoi reads the digits after it: num_connect=3 gives 3
    // and is reported, while 1 is not.
    const int n = std::atoi(corps.c_str() + nc + 12);
    if (n > 1)
      ajouter_message_threads("Store html file, connection BD at attempt " + std::to_string(n));
  }
  const std::string v = verdict(dernier, r, corps);
  if (!v.empty()) {
    ajouter_message_threads(v);
    echecs_.fetch_add(1, std::memory_order_acq_rel);
  }
}

}  // namespace valdore
