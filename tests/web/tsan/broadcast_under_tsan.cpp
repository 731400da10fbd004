// The broadcast client's two readers under ThreadSanitizer: a display station connected to a
// broadcast system follows a channel and reads its remote-control state in the client's
// worker threads, while the main thread does what the main timer does (starts the readers
// when they are free, applies a pending change of channel, reads the remote text, the
// visibility and what is shown, and asks the following again). The service is a stand-in
// function that answers like the web service, a little later, and changes the channel's
// model from time to time. Built and run by scripts/tsan_web.sh; any data race makes
// ThreadSanitizer fail the run.
#include "base/interaction.h"
#include "web/broadcast.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main() {
  using namespace valdore;
  std::atomic<int> lectures{0};
  ClientDiffusion client;
  ClientDiffusion::Crochets& c = client.crochets;
  c.adresse_service = [] { return std::string("http://service.test"); };
  c.empreinte = [](const std::string&) { return std::string("d1g"); };
  c.nom_ordinateur = [] { return std::string("poste"); };
  c.poste_affichage = [] { return true; };
  std::string ouverte = "coupe01";  // main thread only, as the competition is
  c.compe_ouverte = [&ouverte] { return ouverte; };
  c.fermer_compe = [&ouverte] {
    ouverte.clear();
    return true;
  };
  c.ouvrir_compe = [&ouverte](const std::string& id) { ouverte = id; };
  int modeles = 0;
  c.montrer_modele = [&modeles](const std::string&) { ++modeles; };
  c.get = [&lectures](const std::string& adresse) -> std::string {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const int n = ++lectures;
    if (adresse.find("disp_connexion.php") != std::string::npos) return "no_reponse=1|System=s";
    if (adresse.find("disp_connect_remote.php") != std::string::npos) return "true deja";
    if (adresse.find("disp_get_display_info.php") != std::string::npos)
      return "3|Show Ranking|" + std::string(n % 2 ? "1" : "0");
    if (adresse.find("disp_list_channels.php") != std::string::npos)
      return "|%*Number=3|%*ChannelName=Salle|%*CompeId=coupe01|%*ModelName=m" +
             std::to_string(n / 20 % 3);
    return "false";
  };
  // The connection and the remote session, answered as a person would.
  struct Port : Interaction {
    void message(SorteMessage, const std::string&) override {}
    bool avertissement(const std::string&) override { return true; }
    bool question(SorteQuestion, const std::string&, bool d) override { return d; }
    void choix_gen(const std::string&, const std::string&, bool, bool& ok, std::string&,
                   int& i) override {
      ok = true;
      i = 1;
    }
    void lire_entier(const std::string&, int&, bool& ok, bool) override { ok = false; }
    void lire_champs(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&, const std::string&, std::string& t1, std::string& t2,
                     std::string&, int, bool& ok) override {
      if (t1.empty() || t1 == "1") {
        t1 = t1.empty() ? "s" : "7";
        t2 = "secret";
        ok = true;
      } else {
        ok = false;
      }
    }
    void lire_deux_entiers(const std::string&, const std::string&, int&, int&, bool& ok) override {
      ok = false;
    }
    void saisir_mot_de_passe(const std::string&, std::string&, bool& ok) override { ok = false; }
    std::optional<std::string> choisir_nom_fichier(const DemandeNomFichier&) override {
      return std::nullopt;
    }
    void rapport(SorteRapport, const std::string&) override {}
    void aide(const std::string&) override {}
  } port;
  installer_interaction(&port);
  if (!client.connecter_diffusion()) return 2;
  client.ConnectRemoteControl1Click();
  if (!client.telecommande()) return 3;
  // The remote session's first reading may still run: a channel is chosen once it has ended,
  // as a person's click comes long after it.
  client.attendre();
  client.SeeAChannel1Click();
  if (client.canal_suivi() != 3) return 4;

  // At least 4,000 tics, and on until a second model has been shown (20 s at most): on a
  // loaded machine the readers may not have brought a change within the first ones.
  size_t vus = 0;
  for (int tics = 0; tics < 4000 || (modeles < 2 && tics < 200000); ++tics) {
    client.lancer_relecture_telecommande();
    client.lancer_suivi_canal();
    if (client.changement_en_attente()) client.afficher_canal(false);
    vus += client.texte_distant().size() + client.session().size() + client.compe_montree().size() +
           client.modele_montre().size() + static_cast<size_t>(client.visible()) +
           (client.lecteur_occupe() ? 1 : 0);
    if (tics % 500 == 0) client.fixer_canal_voulu("");
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  client.attendre();
  installer_interaction(nullptr);
  std::printf("%d requests, %d models shown, %zu characters read\n", lectures.load(), modeles, vus);
  return modeles > 1 ? 0 : 5;
}
