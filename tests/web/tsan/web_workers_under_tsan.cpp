// The workers of web publishing under ThreadSanitizer: the page and live-match queues posting
// to a small HTTP server of this program's own (on 127.0.0.1) while the main thread pumps
// them, queues more, reads their busy flags, the file being sent and the message buffer; the
// GET worker started and handed over again and again; the error reports posted from the
// journal; the daily version check; the response-time statistics recorded from every thread.
// Built and run by scripts/tsan_web.sh; any data race makes ThreadSanitizer fail the run.
#include "base/journal.h"
#include "platform/os.h"
#include "platform/settings.h"
#include "web/about_info.h"
#include "web/error_reports.h"
#include "web/request_queues.h"
#include "web/response_stats.h"
#include "web/web_state_get.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers "true" to every request until told to stop (a bounded number of requests).
class Serveur {
 public:
  Serveur() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 16);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    fil_ = std::thread([this] { servir(); });
  }
  ~Serveur() {
    fin_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    fil_.join();
  }
  std::string adresse() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void servir() {
    for (int i = 0; i < 2000 && !fin_; ++i) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char b[4096];
      size_t fin_entete = std::string::npos, longueur = 0;
      while (true) {
        const ssize_t r = read(c, b, sizeof b);
        if (r <= 0) break;
        req.append(b, static_cast<size_t>(r));
        if (fin_entete == std::string::npos &&
            (fin_entete = req.find("\r\n\r\n")) != std::string::npos) {
          const size_t p = req.find("Content-Length: ");
          longueur = p == std::string::npos ? 0 : std::strtoul(req.c_str() + p + 16, nullptr, 10);
        }
        if (fin_entete != std::string::npos && req.size() >= fin_entete + 4 + longueur) break;
      }
      const std::string rep =
          "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\ntrue";
      (void)!write(c, rep.data(), rep.size());
      close(c);
    }
  }
  int fd_ = -1, port_ = 0;
  std::atomic<bool> fin_{false};
  std::thread fil_;
};

}  // namespace

int main() {
  using namespace valdore;
  char modele[] = "/tmp/valdore_tsan_web_XXXXXX";
  const char* dossier = mkdtemp(modele);
  if (!dossier) return 2;
  setenv("XDG_CONFIG_HOME", dossier, 1);
  Serveur serveur;
  Reglages::utilisateur().ecrire("Web/adresse_service", serveur.adresse());
  Reglages::utilisateur().ecrire("Web/adresse_version", serveur.adresse());
  statistiques_temps_reponse().fixer_dossier(std::string(dossier) + "/TempsRep");
  statistiques_temps_reponse().fixer_mesure(true, horloge().maintenant());

  FileEnvoiHttp pages, matchs(regles_file_matchs());
  std::string journal;
  for (FileEnvoiHttp* f : {&pages, &matchs}) {
    f->journal = [&journal](const std::string& l) { journal += l; };
    f->connecte = [] { return true; };
  }
  RequeteGetHttp get;
  get.messages = [&pages](const std::string& m) { pages.ajouter_message_threads(m); };
  int reponses = 0;
  get.gestionnaires["essai"] = [&reponses](const std::string&, const std::string&) { ++reponses; };
  RapportsErreurs rapports;
  rapports.competition_ouverte = [] { return true; };
  rapports.identifiant_competition = [] { return std::string("essai AB12"); };
  VerificationVersionJour version;
  version.lancer_info_maj();

  const std::string page = serveur.adresse() + "/prog/storeFileValdoreV5.php";
  const std::string live = serveur.adresse() + "/prog/installMatch.php";
  for (int i = 0; i < 20; ++i) journal_erreur("essai " + std::to_string(i));
  size_t lectures = 0;
  for (int tic = 0; tic < 4000 && (pages.envois() < 40 || matchs.envois() < 40 || reponses < 10);
       ++tic) {
    pages.ajouter_requete_fichier("p" + std::to_string(tic % 5) + ".htm", page,
                                  {"file=p" + std::to_string(tic % 5) + ".htm", "content=x"});
    matchs.ajouter_requete_match(live, {"PoulTab=1", "NoMatch=" + std::to_string(tic % 7)});
    pages.pomper();
    matchs.pomper();
    lectures += pages.fichier_en_cours().size() + pages.prendre_messages_threads().size();
    lectures += pages.occupe() + matchs.occupe();
    // Now and then a GET's end is dropped unread, as the competition's closing does.
    if (tic % 50 == 49)
      get.oublier();
    else
      get.traiter_resultat_get();
    get.lancer(serveur.adresse() + "/etat", "a=1", "essai", "");
    lectures += get.duree_texte().size();
    if (rapports.libre()) rapports.poster_erreur_suivante();
    lectures += info_derniere_version().size() + (version.etat() == EtatVersion::obtenu) +
                rapports.nombre_postes();
    lectures += statistiques_temps_reponse().lignes_histogramme().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pages.attendre();
  matchs.attendre();
  get.attendre();
  rapports.attendre();
  version.attendre();
  std::printf("%u pages, %u records, %d GETs, %d reports, %zu reads\n", pages.envois(),
              matchs.envois(), reponses, rapports.nombre_postes(), lectures);
  return pages.envois() >= 40 && matchs.envois() >= 40 && reponses >= 10 &&
                 rapports.nombre_postes() > 0
             ? 0
             : 3;
}
