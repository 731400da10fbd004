#include "web/request_queues.h"

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "services/web_requests.h"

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
  const size_t pf = f == std::string::npos ? 0 : f + 1, pt = t == std::string::npos ? 0 : t + 1;
  if (pf >= 1 && pf <= 7) {
    std::string m =
        "ERREUR 648 : " + dernier + " > " + r.nom + " reponse=" + reponse + " leMessage: ";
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

FileEnvoiHttp::FileEnvoiHttp() = default;

FileEnvoiHttp::~FileEnvoiHttp() { attendre(); }

void FileEnvoiHttp::attendre() {
  if (travailleur_.joinable()) travailleur_.join();
}

void FileEnvoiHttp::ajouter_requete_fichier(const std::string& nom, const std::string& url,
                                            const std::vector<std::string>& parametres) {
  marques_.erase(nom);
  for (TRequeteHTTP& r : file_) {
    if (r.genre != 'f' || r.methode != "post" || r.url != url) continue;
    std::string non_traite;
    if (meme_nature(url, r.parametres, parametres, &non_traite)) {
      r.parametres = parametres;
      r.etat = "cree";
      return;
    }
    if (!non_traite.empty() && journal) journal(non_traite);
  }
  TRequeteHTTP r;
  r.genre = 'f';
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
  return occupe_ ? en_cours_ : std::string();
}

void FileEnvoiHttp::ajouter_message_threads(const std::string& texte) {
  std::lock_guard<std::mutex> g(verrou_);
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
  while (it != marques_.end() && file_.size() + 1 < LIMITE_FICHIERS) {
    file_.push_back(std::move(it->second));
    it = marques_.erase(it);
  }
}

void FileEnvoiHttp::pomper() {
  const std::string messages = prendre_messages_threads();
  if (!messages.empty() && journal) journal(messages);
  if (connecte && !connecte()) return;
  const auto t = [this](const char* cle) { return texte_cle ? texte_cle(cle) : std::string(cle); };
  if (file_.size() >= LIMITE_FICHIERS) {
    const size_t n = file_.size();
    for (TRequeteHTTP& r : file_) marques_[r.nom] = std::move(r);
    file_.clear();
    if (journal)
      journal("##### " + majuscules(t("suppress")) + ": " + t("fichiers_attente") + ": " +
              std::to_string(n));
    return;
  }
  if (file_.empty() && !occupe_) reinserer_marques();
  if (file_.empty()) return;
  if (file_.size() > 6) {
    const int64_t maintenant = horloge().millisecondes();
    if (maintenant - dernier_message_ms_ > 4000) {
      dernier_message_ms_ = maintenant;
      if (journal) journal("*** " + t("fichiers_attente") + ": " + std::to_string(file_.size()));
    }
  }
  if (occupe_) return;
  TRequeteHTTP r = std::move(file_.front());
  file_.pop_front();
  envoyer(std::move(r));
}

void FileEnvoiHttp::envoyer(TRequeteHTTP requete) {
  attendre();
  {
    std::lock_guard<std::mutex> g(verrou_);
    en_cours_ = requete.nom;
  }
  occupe_ = true;
  travailleur_ = std::thread([this, r = std::move(requete)] {
    ClientPris client(client_, "ThreadEnvoiHTTPfichier.Execute");
    if (!client.session()) {
      ajouter_message_threads(client.erreur().empty()
                                  ? "ERROR 645 ThreadEnvoiHTTPfichier.Execute (HTTP=nil) and "
                                    "(mes_err='')"
                                  : client.erreur());
      occupe_ = false;
      return;
    }
    const std::string dernier = r.url.substr(r.url.rfind('/') + 1);
    ReponseHttp rep =
        client.session()->post(r.url, champs_de_lignes(r.parametres), options_requete_web());
    std::string corps = rep.corps;
    const std::string echec = texte_echec_http(rep);
    if (!echec.empty()) {
      ajouter_message_threads("ERREUR 651 : " + dernier + " > " + r.nom + " " + echec);
    } else {
      signaler_reponse_erreur(r.url, corps);
      const size_t nc = corps.find("num_connect=");
      if (nc != std::string::npos) {
        const int n = std::atoi(corps.c_str() + nc + 12);
        if (n > 1)
          ajouter_message_threads("Store html file, connection BD at attempt " + std::to_string(n));
      }
      const std::string v = verdict(dernier, r, corps);
      if (!v.empty()) ajouter_message_threads(v);
    }
    occupe_ = false;
  });
}

}  // namespace valdore
