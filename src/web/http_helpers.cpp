/*
 * Wraps the program's web requests: it sets their delays, sends them, and turns a failure into a
 * text the callers can read. GetDirect and PutDirect make one-off requests, while PutDeThread
 * borrows a shared session, or a fresh one when that is taken. In all three, texte_echec_http
 * decides whether the request failed, signaler_reponse_erreur logs replies that look like server
 * errors, and masquer_secrets removes passwords from addresses and messages before they are logged
 * or returned.
 */
#include "web/http_helpers.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/settings.h"

#include <algorithm>
#include <cctype>

namespace valdore {

namespace {

// In milliseconds. Atomic, so it can be changed while another thread is building its request
// options.
std::atomic<int> delai_lecture{30000};
std::atomic<int> delai_charge{0};

// The answer check and the optional UTF-8 conversion of GetDirect and PutDeThread.
std::string convertir_si_bom(const std::string& reponse, bool forcer) {
  return utf8_en_ansi_si(reponse, forcer);
}

// The characters that end a masked value, so the text after it stays readable.
bool fin_valeur(char c) {
  return c == '&' || c == '|' || c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '"' ||
         c == '\'' || c == ',' || c == ';' || c == ')';
}

}  // namespace

int delai_lecture_http_ms() { return delai_lecture.load(); }
void fixer_delai_lecture_http_ms(int ms) { delai_lecture = ms; }
int delai_charge_serveur() { return delai_charge.load(); }
void fixer_delai_charge_serveur(int s) { delai_charge = s; }

std::string encodage_http() {
  const std::string n = nom_codage();
  return n.empty() ? std::string("iso-8859-1") : n;
}

OptionsHttp options_requete_web() {
  OptionsHttp o;
  o.suivre_redirections = true;
  o.delai_total_ms = delai_lecture_http_ms();
  // Connecting never gets more than the whole request: a total of 30000 gives 10000, a total of
  // 4000 gives 4000.
  o.delai_connexion_ms = std::min<long>(10000, o.delai_total_ms);
  return o;
}

// Works in two passes: first the exact digest, when one is given, then the value after each
// "pass=". For example "a=1&Pass=xy&b=2" becomes "a=1&Pass=****&b=2".
std::string masquer_secrets(const std::string& texte, const std::string& digest) {
  std::string r = texte;
  if (!digest.empty() && digest != "****")
    for (size_t p = r.find(digest); p != std::string::npos; p = r.find(digest, p + 4))
      r.replace(p, digest.size(), "****");
  // Every "pass=" field (any case, also "Pass=", "pass_arbitre=" keeps its own name).
  std::string bas = r;
  // The lower-case copy serves only for searching. It has the same length as `r`, so positions
  // found in it hold for `r`; it must be made after the digest pass, which shifts positions.
  std::transform(bas.begin(), bas.end(), bas.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string sortie;
  size_t i = 0;
  while (i < r.size()) {
    const size_t p = bas.find("pass=", i);
    if (p == std::string::npos) {
      sortie.append(r, i, std::string::npos);
      break;
    }
    sortie.append(r, i, p + 5 - i);
    size_t f = p + 5;
    while (f < r.size() && !fin_valeur(r[f])) ++f;
    // An empty value gets no stars, so the log shows that no password was sent.
    if (f > p + 5) sortie += "****";
    i = f;
  }
  return sortie;
}

// Only logs; the caller still gets the reply as it came. The "<br" counts at the very start,
// "false|error" anywhere.
void signaler_reponse_erreur(const std::string& url, const std::string& reponse) {
  if (reponse.rfind("<br", 0) == 0 || reponse.find("false|error") != std::string::npos) {
    console("erreur requete HTTP : " + masquer_secrets(url));
    console("R\xE9ponse : " + masquer_secrets(reponse));
  }
}

// Relies on the wording of texte_echec_http: its "HTTP/1.1 404 Not Found" and "Socket Error #
// 11004" are recognised here, whereas "HTTP error 500" falls through to the last line and comes
// back masked.
std::string classer_erreur_http(const std::string& echec, const std::string& url) {
  std::string bas = echec;
  std::transform(bas.begin(), bas.end(), bas.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string adresse = masquer_secrets(url);
  const auto a = [&](const char* x) { return bas.find(x) != std::string::npos; };
  if (a("iohandler") && a("incorrect"))
    return masquer_secrets(echec) + " - HTTP forbidden - ask " +
           Reglages::utilisateur().lire("Web/contact_support", "");
  if (a("http") && a("404")) return texte("pas_chemin_domaine") + " : " + adresse;
  if (a("socket") && a("11004")) return texte("pas_connexion_ou") + " : " + adresse;
  return masquer_secrets(echec);
}

// An empty result means success, and callers test just that; a failed transfer without a message
// therefore gets a default text. Codes below 400 count as success.
std::string texte_echec_http(const ReponseHttp& r) {
  switch (r.echec) {
    case EchecHttp::aucun:
      if (r.code == 404) return "HTTP/1.1 404 Not Found";
      if (r.code >= 400) return "HTTP error " + std::to_string(r.code);
      return std::string();
    case EchecHttp::resolution:
    case EchecHttp::connexion:
      // The same words the desktop socket layer used for an unknown or unreachable host.
      return "Socket Error # 11004 " + r.erreur;
    default:
      return r.erreur.empty() ? std::string("HTTP transfer failed") : r.erreur;
  }
}

// Cuts at the first "=" only: "a=b=c" gives the name "a" and the value "b=c". A line without "="
// becomes a name with an empty value.
std::vector<ChampHttp> champs_de_lignes(const std::vector<std::string>& lignes) {
  std::vector<ChampHttp> champs;
  champs.reserve(lignes.size());
  for (const std::string& l : lignes) {
    const size_t e = l.find('=');
    if (e == std::string::npos)
      champs.emplace_back(l, std::string());
    else
      champs.emplace_back(l.substr(0, e), l.substr(e + 1));
  }
  return champs;
}

// A failure comes back as text beginning with "false, ERROR|", so callers must look at the start
// of the reply.
std::string GetDirect(const std::string& url, bool forcer_conversion) {
  ReponseHttp r = http_get(url, options_requete_web());
  const std::string echec = texte_echec_http(r);
  if (!echec.empty()) return "false, ERROR|" + masquer_secrets(echec);
  signaler_reponse_erreur(url, r.corps);
  std::string reponse = convertir_si_bom(trim_espaces(r.corps), forcer_conversion);
  dvpt("GetDirect " + masquer_secrets(url));
  return reponse;
}

// Returns an empty string on failure, the same as for an empty reply. The body is neither trimmed
// nor converted.
std::string PutDirect(const std::string& url, const std::vector<std::string>& lignes) {
  ReponseHttp r = http_post(url, champs_de_lignes(lignes), options_requete_web());
  if (!texte_echec_http(r).empty()) return std::string();
  signaler_reponse_erreur(url, r.corps);
  dvpt("PutDirect " + masquer_secrets(url));
  return r.corps;
}

ClientHttpPartage& client_put_de_thread() {
  static ClientHttpPartage c;
  return c;
}

// The exchange lets one caller at a time claim the shared session, which is created on first use.
// A caller that finds it taken does not wait but gets a session of its own.
ClientPris::ClientPris(ClientHttpPartage& partage, const std::string& appelant) : source_(partage) {
  bool attendu = false;
  if (partage.occupe.compare_exchange_strong(attendu, true)) {
    if (!partage.session) partage.session = std::make_unique<SessionHttp>();
    session_ = partage.session.get();
    partage_ = true;
    ++partage.usages_partage;
    return;
  }
  frais_ = std::make_unique<SessionHttp>();
  session_ = frais_.get();
  if (!session_) erreur_ = "ERROR 641 " + appelant + " cannot create IdHTTP local";
  ++partage.usages_frais;
}

ClientPris::~ClientPris() {
  // Only the holder of the shared session frees it; clearing the flag from a fresh one would let
  // two threads use the shared session at once.
  if (partage_) source_.occupe = false;
}

// The session is held until the function returns. Failures begin with "false, Erreur|", unlike
// those of GetDirect.
std::string PutDeThread(const std::string& url, const std::vector<std::string>& lignes) {
  ClientPris client(client_put_de_thread(), "PutDeThread");
  if (!client.session()) {
    const std::string e = client.erreur().empty()
                              ? std::string("ERROR 644 PutDeThread (HTTP=nil) and (mes_err='')")
                              : client.erreur();
    return "false, Erreur|" + e;
  }
  ReponseHttp r = client.session()->post(url, champs_de_lignes(lignes), options_requete_web());
  const std::string echec = texte_echec_http(r);
  if (!echec.empty()) return "false, Erreur|ERROR 639 " + masquer_secrets(echec);
  signaler_reponse_erreur(url, r.corps);
  return convertir_si_bom(r.corps, false);
}

}  // namespace valdore
