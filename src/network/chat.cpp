#include "network/chat.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "competition/current_competition.h"
#include "network/network_services.h"
#include "platform/clock.h"
#include "referees_pistes/piste.h"

#include <cstdio>

namespace valdore {

namespace {

std::string role(bool auxiliaire) { return auxiliaire ? "Auxiliaire" : "Principal"; }

std::string suite_entete(const ContexteChat& c) {
  std::string s = ", comp\xE9tition " + c.id_reseau;
  if (c.auxiliaire) s += ", pistes : " + c.pistes;
  return s;
}

ContexteChat contexte(PointReseau& point, const PosteChat& poste) {
  ContexteChat c;
  c.auxiliaire = poste.auxiliaire;
  const DateHeure t = horloge().maintenant();
  char b[8];
  std::snprintf(b, sizeof b, "%02d:%02d", t.heure, t.minute);
  c.heure = b;
  c.ip = point.premiere_ip_locale();
  c.id_reseau = poste.id_reseau;
  c.pistes = poste.pistes;
  return c;
}

}  // namespace

std::string texte_message_chat(const ContexteChat& c, const std::string& corps) {
  return std::string(ETIQUETTE_CHAT) + c.heure + " ----> MESSAGE RECU de " + role(c.auxiliaire) +
         " (" + c.ip + ")" + suite_entete(c) + "|" + corps;
}

std::string copie_message_chat(const ContexteChat& c, const std::string& corps) {
  return std::string(ETIQUETTE_CHAT) + c.heure + " message envoy\xE9 \xE0 " + role(!c.auxiliaire) +
         suite_entete(c) + "|" + corps;
}

std::string corps_message_chat(const std::vector<std::string>& lignes) {
  std::string corps;
  for (const std::string& l : lignes) corps += "|" + l;
  return corps;
}

std::vector<std::string> lignes_message_chat(const std::string& texte) {
  std::vector<std::string> l{" "};
  const std::string reste = texte.size() > 18 ? texte.substr(18) : std::string();
  size_t debut = 0;
  for (;;) {
    const size_t p = reste.find('|', debut);
    l.push_back(reste.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  return l;
}

PosteChat poste_chat_programme() {
  PosteChat p;
  p.auxiliaire = mode_auxiliaire();
  const EnvoiResultats& e = envoi_resultats();
  p.envoi_udp = e.mode_udp;
  p.ip_principal = e.ip_principal;
  p.port_principal = e.port_principal;
  p.auxiliaires = reception_resultats().auxiliaires_connus;
  p.id_reseau = id_reseau_courant();
  if (p.auxiliaire)
    if (TFicheEntites* t = table_pistes()) p.pistes = liste_pistes_connectees(*t);
  return p;
}

std::vector<std::pair<std::string, int>> destinataires_chat(const PosteChat& poste) {
  std::vector<std::pair<std::string, int>> d;
  if (poste.auxiliaire) {
    if (poste.port_principal > 0) d.emplace_back(poste.ip_principal, poste.port_principal);
    return d;
  }
  for (const std::string& a : poste.auxiliaires) {
    const size_t dp = a.find(':');
    if (dp == std::string::npos) continue;
    const int p = lire_port_udp(a.substr(dp + 1));
    if (p > 0) d.emplace_back(a.substr(0, dp), p);
  }
  return d;
}

std::string envoyer_message_chat(PointReseau& point, const PosteChat& poste,
                                 const std::vector<std::string>& lignes) {
  if (poste.auxiliaire && !poste.envoi_udp) {
    information("Il faut \xEAtre en envoi des matchs par UDP pour envoyer des messages");
    return "";
  }
  if (!poste.auxiliaire && poste.auxiliaires.empty()) {
    information("Il n'y a pas de session auxiliaire pour envoyer des messages");
    return "";
  }
  const std::string corps = corps_message_chat(lignes);
  if (corps.empty()) return "";
  const ContexteChat c = contexte(point, poste);
  const std::string texte = texte_message_chat(c, corps);
  for (const auto& [adresse, port] : destinataires_chat(poste))
    point.envoyer_udp(adresse, port, texte);
  return copie_message_chat(c, corps);
}

std::function<void(const std::string&, bool)>& montrer_chat() {
  static std::function<void(const std::string&, bool)> f;
  return f;
}

bool expediteur_chat_connu(const PosteChat& poste, const std::string& adresse, int port) {
  if (poste.auxiliaire)
    return poste.envoi_udp && !poste.ip_principal.empty() && adresse == poste.ip_principal;
  const std::string station = adresse + ":" + std::to_string(port);
  for (const std::string& a : poste.auxiliaires)
    if (a == station) return true;
  return false;
}

void brancher_chat(PointReseau& point, std::function<PosteChat()> poste,
                   std::function<void(const std::string&, bool)> montrer) {
  point.gestionnaires[ETIQUETTE_CHAT] = [poste = std::move(poste), montrer = std::move(montrer)](
                                            const std::string& adresse, int port,
                                            const std::string& texte) {
    if (!poste || !expediteur_chat_connu(poste(), adresse, port)) {
      console_log(
          "Chat refus\xE9 (exp\xE9"
          "diteur " +
          adresse + ":" + std::to_string(port) + ")");
      return;
    }
    if (montrer) montrer(texte, true);
  };
}

}  // namespace valdore
