/*
 * Moves text between the station and the network over one UDP socket, and keeps the Cyrano log. An
 * arriving datagram enters recevoir, which discards what is too long or comes during closing, then
 * passes as one "address$port$text" string to router_datagramme, which picks a handler by the
 * leading tag. Outgoing text ends in envoyer_udp, which encodes it, checks its size and uses the
 * socket under the send lock. Binding tries successive ports through the same port_ member that
 * sending and routing read. Log lines gather in a buffer that a later line or the destructor
 * writes out.
 */
#include "network/endpoint.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/number_helpers.h"
#include "base/run_log.h"
#include "base/scrambler.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "network/cyrano_frames.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "referees_pistes/apparatus_frames.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace valdore {

namespace {
bool commence(const std::string& t, const char* p) { return t.rfind(p, 0) == 0; }

bool trame_cyrano(const std::string& t) { return commence(t, "|EFP1|") || commence(t, "|EFP1.1|"); }

std::string deux(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
}  // namespace

int lire_port_udp(const std::string& texte) { return lire_port(trim_espaces(texte)); }

// Cuts at the first two "$" only, so the text may hold others: "host$50100$a$b" gives "host",
// 50100 and "a$b". With fewer than two it returns false and leaves the three outputs untouched.
bool couper_routage(const std::string& r, std::string& adresse, int& port, std::string& texte) {
  const size_t a = r.find('$');
  if (a == std::string::npos) return false;
  const size_t b = r.find('$', a + 1);
  if (b == std::string::npos) return false;
  adresse = r.substr(0, a);
  port = 0;
  // The bound is tested before each multiplication, so the value never passes 999999 and cannot
  // overflow an int. Reading stops at the first character that is not a digit; an empty port gives
  // 0.
  for (size_t k = a + 1; k < b && r[k] >= '0' && r[k] <= '9' && port < 100000; ++k)
    port = port * 10 + (r[k] - '0');
  texte = r.substr(b + 1);
  return true;
}

PointReseau::PointReseau() = default;
// Lines still waiting for their second to pass are written first, or they would be lost with the
// buffer.
PointReseau::~PointReseau() {
  vider_trace_cyrano();
  fermer();
}

// port_ itself carries the candidate, because creer_serveur_udp binds whatever it holds. After the
// last failure it becomes -1, so a later call starts again from premier_port.
int PointReseau::ouvrir_port_udp() {
  if (port_ > 0) return port_;
  port_ = premier_port;
  for (int k = 0; k < essais_port; ++k) {
    if (creer_serveur_udp()) return port_;
    ++port_;
  }
  port_ = -1;
  return port_;
}

// The old socket is closed first so that the same port can be bound again; if binding then fails,
// the station has no socket and sends are reported as errors. The new socket is bound before it is
// published under the lock, so a sending thread finds either none or a bound one.
bool PointReseau::creer_serveur_udp() {
  if (port_ <= 0) return true;
  fermer();
  std::unique_ptr<SocketUdp> s = creer_socket_udp();
  if (!s) return false;
  s->taille_lecture = TAILLE_LECTURE_UDP;
  s->sur_datagramme = [this](const DatagrammeUdp& d) { recevoir(d); };
  std::string raison;
  if (!s->lier(port_, raison)) return false;
  std::lock_guard<std::mutex> g(verrou_envoi_);
  socket_ = std::move(s);
  return true;
}

void PointReseau::fermer() {
  std::lock_guard<std::mutex> g(verrou_envoi_);
  if (socket_) socket_->fermer();
  socket_.reset();
}

// The size is checked after encoding, since the encoded text is what travels. Nothing is returned
// to the caller: an unusable address is ignored silently, and other failures appear only on the
// console.
void PointReseau::envoyer_udp(const std::string& adresse, int port, const std::string& texte) {
  if (adresse.empty() || port < 0 || adresse == "0.0.0.0") return;
  std::string t = texte;
  if (commence(t, "|VLD1|"))
    t = coder_VLD1(t);
  else if (commence(t, "|EFPC|"))
    t = coder_EFPC(t);
  if (t.size() > TAILLE_ENVOI_UDP) {
    console(
        "ERROR UDP : taille du contenu sup\xE9rieure \xE0 taille utilis\xE9"
        "e du buffer : " +
        std::to_string(t.size()) + "/" + std::to_string(TAILLE_ENVOI_UDP));
    console(texte.substr(0, 256));
    return;
  }
  std::string raison;
  const bool diffusion = adresse == adresse_diffusion && adresse_diffusion == "255.255.255.255";
  bool envoye = false;
  {
    // The lock ends with this block, so the console is written without holding up other senders.
    std::lock_guard<std::mutex> g(verrou_envoi_);
    envoye = socket_ && socket_->envoyer(adresse, port, t, diffusion, raison);
  }
  if (!envoye)
    console("\xA4\xA4\xA4 ERREUR UDP.SendString " + adresse + " : " + texte.substr(0, 256));
}

void PointReseau::diffuser_udp(int port, const std::string& texte) {
  envoyer_udp(adresse_diffusion, port, texte);
}

// With an outgoing relay set, the real target goes inside the wrapper and the datagram goes to the
// relay on this computer. The log test searches the whole text, because a wrapped frame no longer
// begins with its Cyrano tag.
void PointReseau::envoyer_udp_ou_rediriger(const std::string& adresse, int port,
                                           const std::string& texte) {
  std::string a = adresse, t = texte;
  int p = port;
  if (port_relais_sortie >= 0) {
    t = enveloppe_relais(version_efp(), adresse, port, texte);
    a = "127.0.0.1";
    p = port_relais_sortie;
  }
  envoyer_udp(a, p, t);
  if (traces_pistes().log_cyrano &&
      (t.find("|EFP1|") != std::string::npos || t.find("|EFP1.1|") != std::string::npos))
    tracer_cyrano("TO " + a + " " + t);
}

// Clearing dernier_recu first keeps an error report from showing the previous datagram. A standard
// exception from a handler is caught here and costs only that datagram.
void PointReseau::recevoir(const DatagrammeUdp& d) {
  dernier_recu.clear();
  try {
    if (d.trop_long) return;  // longer than the read size: dropped
    const std::string& texte = d.octets;
    dernier_recu = texte;
    if (traces_pistes().log_cyrano &&
        (texte.find("|EFP1|") != std::string::npos || texte.find("|EFP1.1|") != std::string::npos))
      tracer_cyrano("FROM " + d.adresse + " " + texte);
    // Only the copy kept for display is decoded; the text is routed as it was received.
    if (commence(texte, "|VLD1|")) dernier_recu = decoder_VLD1(texte);
    if (erreur_lecture_simulee) {
      erreur_lecture_simulee = false;
      throw erreur_gene("simulated read error");
    }
    if (fermeture && fermeture()) return;
    if (commence(texte, "|auxtomain|")) {
      if (resultats_auxiliaires) resultats_auxiliaires(texte, d.adresse, d.port);
      return;
    }
    ++datagrammes_recus;
    ++datagrammes_periode;
    router_datagramme(d.adresse + "$" + std::to_string(d.port) + "$" + texte);
  } catch (const std::exception& e) {
    console(std::string("UDP READ ERROR ") + e.what());
    console("UDP message : " + dernier_recu.substr(0, 200));
  }
}

void PointReseau::router_datagramme(const std::string& routage) {
  std::string adresse, texte;
  int port = 0;
  if (!couper_routage(routage, adresse, port, texte)) return;
  // The station's own datagrams (a broadcast comes back to its sender).
  if (port == port_ && adresse_locale(adresse)) return;
  static const char* const etiquettes[] = {"|data_request|",
                                           "|data_ack|",
                                           "|data_result|",
                                           "|maintoaux-finmatch-ak|",
                                           "|quandenvoyeraprincipal|",
                                           "|voicimessagechat|",
                                           "|voicimonipcommeauxiliaire|"};
  // A known tag ends the routing even when no handler is installed for it.
  for (const char* e : etiquettes) {
    if (!commence(texte, e)) continue;
    auto it = gestionnaires.find(e);
    if (it != gestionnaires.end() && it->second) it->second(adresse, port, texte);
    return;
  }
  if (commence(texte, "|EFP1-REDIR|") || commence(texte, "|EFP1.1-REDIR|"))
    return relayer(adresse, texte);
  if (trame_cyrano(texte)) return router_cyrano(texte, adresse);
  if (commence(texte, "|VLD1|")) {
    if (message_station) message_station(texte, adresse);
    return;
  }
  console_log("Ni du EFP1 ou EFP1.1 (Cyrano) ni du Valdore : " + texte);
}

void PointReseau::relayer(const std::string& adresse, const std::string& texte) {
  // Only a copy on this computer may ask this station to relay for it, and only what a
  // relay instance carries: apparatus frames and the piste-table answer.
  if (!adresse_locale(adresse)) {
    console_log(
        "Relais refus\xE9 (exp\xE9"
        "diteur " +
        adresse + ")");
    return;
  }
  const size_t pc = texte.find('%');
  if (pc == std::string::npos) return;
  // The caller has already matched the tag, so this search succeeds and the "%" lies beyond it.
  // "|EFP1-REDIR|host:50100%|EFP1|..." gives the target "host:50100" and a payload starting at
  // "|EFP1|".
  const size_t debut = texte.find("-REDIR|") + 7;
  const std::string cible = texte.substr(debut, pc - debut);
  const std::string charge = texte.substr(pc + 1);
  const bool table_pistes =
      commence(charge, "|VLD1|IPCONFIG|") || commence(charge, "|VLD1|ASKIPCONFIG|");
  if (!trame_cyrano(charge) && !table_pistes) {
    console_log("Relais refus\xE9 (contenu) : " + charge.substr(0, 64));
    return;
  }
  const size_t dp = cible.find(':');
  if (dp == std::string::npos) return;
  const std::string a = cible.substr(0, dp);
  const int p = lire_port_udp(cible.substr(dp + 1));
  if (p < 0) {
    console("Erreur redirection sortie vers " + cible);
    return;
  }
  envoyer_udp(a, p, charge);
}

// A frame goes to another local port only if its code differs from this competition's and is
// listed; the first match wins. Unlisted codes are still handled here.
void PointReseau::router_cyrano(const std::string& texte, const std::string& adresse) {
  if (poste_diaporama && poste_diaporama()) return;
  const std::string code = minuscule_trim(champ_cyrano(texte, 5));
  const std::string propre = id_reseau ? minuscule_trim(id_reseau()) : std::string();
  if (redirection_entree_active && code != propre) {
    for (const auto& [id, p] : redirections_entree) {
      if (minuscule_trim(id) != code) continue;
      envoyer_udp("127.0.0.1", p, texte);
      return;
    }
  }
  if (cyrano) cyrano(texte, adresse);
}

std::string PointReseau::ips_locales() {
  if (!ips_lues_) relire_ips_locales();
  return ips_;
}

std::string PointReseau::relire_ips_locales() {
  ips_ = texte_adresses_locales();
  ips_lues_ = true;
  return ips_;
}

std::string PointReseau::premiere_ip_locale() {
  const std::string l = ips_locales();
  return l.substr(0, l.find(' '));
}

// Whole entries between " / " are compared, so an address that merely begins another one does not
// match. The list is the cached one, refreshed by relire_ips_locales.
bool PointReseau::adresse_locale(const std::string& adresse) {
  if (adresse.rfind("127.", 0) == 0) return true;
  const std::string l = ips_locales();
  size_t debut = 0;
  for (;;) {
    const size_t p = l.find(" / ", debut);
    if (l.substr(debut, p == std::string::npos ? std::string::npos : p - debut) == adresse)
      return true;
    if (p == std::string::npos) return false;
    debut = p + 3;
  }
}

// The name stops at the minute, so a second log within it takes "_1", then "_2", and does not
// overwrite the first.
bool PointReseau::ouvrir_trace_cyrano() {
  const std::string dossier = dossier_logs();
  if (dossier.empty() || (!dossier_existe(dossier) && !creer_dossier(dossier))) return false;
  const DateHeure t = horloge().maintenant();
  const std::string base = dossier + "/Valdore" + std::to_string(t.annee) + deux(t.mois) +
                           deux(t.jour) + "_" + deux(t.heure) + "-" + deux(t.minute) + "_Cyrano";
  std::string nom = base + ".log";
  for (int k = 1; fichier_existe(nom); ++k) nom = base + "_" + std::to_string(k) + ".log";
  std::ofstream f(chemin_systeme(nom), std::ios::binary);
  if (!f) {
    fichier_log_.clear();
    return false;
  }
  f << "Cyrano messages - Valdore " << VERSION_PROGRAMME << "\r\n";
  fichier_log_ = nom;
  return true;
}

// No timer writes the buffer. After a write at 5000 ms, a line at 5400 waits and one at 6000
// writes both. A log file deleted meanwhile is replaced by a new one.
void PointReseau::tracer_cyrano(const std::string& ligne) {
  if (!traces_pistes().hello && ligne.find("HELLO") != std::string::npos) return;
  if (fichier_log_.empty() || !fichier_existe(fichier_log_)) ouvrir_trace_cyrano();
  if (fichier_log_.empty()) return;
  const DateHeure t = horloge().maintenant();
  tampon_log_ +=
      deux(t.heure) + ":" + deux(t.minute) + ":" + deux(t.seconde) + " " + ligne + "\r\n";
  const int64_t ms = horloge().millisecondes();
  if (ms - vidage_log_ >= 1000) {
    vidage_log_ = ms;
    vider_trace_cyrano();
  }
}

// Without a file the buffer is kept, so its lines go to the next file opened.
void PointReseau::vider_trace_cyrano() {
  if (tampon_log_.empty() || fichier_log_.empty() || !fichier_existe(fichier_log_)) return;
  std::ofstream f(chemin_systeme(fichier_log_), std::ios::binary | std::ios::app);
  f << tampon_log_;
  tampon_log_.clear();
}

}  // namespace valdore
