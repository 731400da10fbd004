#include "platform/http.h"

// The functions are called through pointers found at run time, not through the header's
// type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace valdore {
namespace {

// libcurl is loaded when the transport is first used, not linked: a program that makes no
// request does not pay, at start-up, for the dynamic loader's work on libcurl and the
// libraries it stands on. Every function the transport calls is found once, by name.
#define VALDORE_FONCTIONS_CURL(X) \
  X(curl_easy_cleanup)            \
  X(curl_easy_getinfo)            \
  X(curl_easy_init)               \
  X(curl_easy_perform)            \
  X(curl_easy_setopt)             \
  X(curl_easy_strerror)           \
  X(curl_free)                    \
  X(curl_global_init)             \
  X(curl_mime_addpart)            \
  X(curl_mime_data)               \
  X(curl_mime_filename)           \
  X(curl_mime_free)               \
  X(curl_mime_init)               \
  X(curl_mime_name)               \
  X(curl_mime_type)               \
  X(curl_share_cleanup)           \
  X(curl_share_init)              \
  X(curl_share_setopt)            \
  X(curl_slist_append)            \
  X(curl_slist_free_all)          \
  X(curl_url)                     \
  X(curl_url_cleanup)             \
  X(curl_url_get)                 \
  X(curl_url_set)

// The shared library of libcurl's ABI 4, as the set-up script installs it.
const char* const BIBLIOTHEQUE_CURL = "libcurl.so.4";

struct Curl {
#define X(f) decltype(&::f) f = nullptr;
  VALDORE_FONCTIONS_CURL(X)
#undef X
};

// The library of that name with every function found, or nothing and why, in words.
std::unique_ptr<Curl> charger_curl(const std::string& nom, std::string& erreur) {
  void* bibliotheque = dlopen(nom.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!bibliotheque) {
    const char* raison = dlerror();
    erreur = "the HTTP transport needs libcurl (" + nom +
             "), which could not be loaded: " + (raison ? raison : "unknown reason");
    return nullptr;
  }
  auto c = std::make_unique<Curl>();
#define X(f)                                                                          \
  c->f = reinterpret_cast<decltype(&::f)>(dlsym(bibliotheque, #f));                   \
  if (!c->f) {                                                                        \
    erreur = "the HTTP transport needs libcurl 7.62 or later: " + nom + " lacks " #f; \
    dlclose(bibliotheque);                                                            \
    return nullptr;                                                                   \
  }
  VALDORE_FONCTIONS_CURL(X)
#undef X
  return c;
}

// The program's libcurl, loaded and set up on the first call (libcurl's global set-up is
// not thread-safe: it is done once, before the first handle; the library stays loaded);
// nothing when it cannot be loaded, with why in erreur. Its entry points are never released:
// a session held by a static of the program is closed at exit, after this function's own
// statics would have gone.
const Curl* curl(std::string* erreur = nullptr) {
  static std::string echec;
  // Kept to the end of the process: a session held by an object of static lifetime can be
  // destroyed after this function's statics, and its cleanup still calls the library.
  static const Curl* const charge = [] {
    std::unique_ptr<Curl> c = charger_curl(BIBLIOTHEQUE_CURL, echec);
    if (c) c->curl_global_init(CURL_GLOBAL_DEFAULT);
    return c.release();
  }();
  if (!charge && erreur) *erreur = echec;
  return charge;
}

struct Reception {
  std::string* corps = nullptr;
  std::size_t taille_max = 0;
  bool trop_grand = false;
};

size_t recevoir(char* donnees, size_t taille, size_t n, void* contexte) {
  auto* r = static_cast<Reception*>(contexte);
  const size_t octets = taille * n;
  if (r->corps->size() + octets > r->taille_max) {
    r->trop_grand = true;
    return 0;  // ends the transfer with a write error
  }
  r->corps->append(donnees, octets);
  return octets;
}

int progression(void* contexte, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* abandon = static_cast<const std::atomic<bool>*>(contexte);
  return abandon && abandon->load() ? 1 : 0;
}

// Only http and https are fetched; anything else is refused before a byte is sent.
bool adresse_acceptable(const Curl& k, const std::string& adresse, std::string& erreur) {
  CURLU* u = k.curl_url();
  if (!u) {
    erreur = "out of memory";
    return false;
  }
  bool ok = false;
  if (k.curl_url_set(u, CURLUPART_URL, adresse.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    erreur = "malformed address: " + adresse;
  } else {
    char* schema = nullptr;
    if (k.curl_url_get(u, CURLUPART_SCHEME, &schema, 0) == CURLUE_OK && schema) {
      const std::string s = schema;
      ok = s == "http" || s == "https";
      if (!ok) erreur = "address refused: only http and https are fetched (" + s + ")";
      k.curl_free(schema);
    } else {
      erreur = "malformed address: " + adresse;
    }
  }
  k.curl_url_cleanup(u);
  return ok;
}

EchecHttp echec_de(CURLcode c) {
  switch (c) {
    case CURLE_OK:
      return EchecHttp::aucun;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return EchecHttp::adresse_refusee;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return EchecHttp::resolution;
    case CURLE_COULDNT_CONNECT:
      return EchecHttp::connexion;
    case CURLE_OPERATION_TIMEDOUT:
      return EchecHttp::delai;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
      return EchecHttp::tls;
    case CURLE_ABORTED_BY_CALLBACK:
      return EchecHttp::abandon;
    default:
      return EchecHttp::autre;
  }
}

}  // namespace

std::string encoder_url(const std::string& texte) {
  static const char hex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(texte.size() * 3);
  for (unsigned char c : texte) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

std::string encoder_champs(const std::vector<ChampHttp>& champs) {
  std::string r;
  for (const auto& [nom, valeur] : champs) {
    if (!r.empty()) r += '&';
    r += encoder_url(nom);
    r += '=';
    r += encoder_url(valeur);
  }
  return r;
}

// A session is a share handle: its cookies, name lookups and open connections serve every
// request made in it, each request on a fresh easy handle.
struct SessionHttp::Etat {
  CURLSH* partage = nullptr;

  enum class Sorte { get, corps, multipart };

  ReponseHttp executer(Sorte sorte, const std::string& adresse, const std::string& corps,
                       const std::string& type_contenu, const std::vector<PartieHttp>* parties,
                       const OptionsHttp& o);
};

ReponseHttp SessionHttp::Etat::executer(Sorte sorte, const std::string& adresse,
                                        const std::string& corps, const std::string& type_contenu,
                                        const std::vector<PartieHttp>* parties,
                                        const OptionsHttp& o) {
  ReponseHttp rep;
  const Curl* chargee = curl(&rep.erreur);
  if (!chargee) {
    rep.echec = EchecHttp::autre;
    return rep;
  }
  const Curl& k = *chargee;
  if (!adresse_acceptable(k, adresse, rep.erreur)) {
    rep.echec = EchecHttp::adresse_refusee;
    return rep;
  }

  // The bytes of multipart files are read before anything is sent, so that a missing file
  // is a clear failure rather than a half-sent form.
  std::vector<std::string> contenus;
  if (sorte == Sorte::multipart && parties) {
    for (const auto& p : *parties) {
      if (p.chemin.empty()) {
        contenus.push_back(p.valeur);
        continue;
      }
      std::ifstream f(p.chemin, std::ios::binary);
      if (!f) {
        rep.echec = EchecHttp::fichier;
        rep.erreur = "cannot read " + p.chemin;
        return rep;
      }
      contenus.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
  }

  CURL* h = k.curl_easy_init();
  if (!h) {
    rep.erreur = "libcurl could not be started";
    return rep;
  }
  char tampon_erreur[CURL_ERROR_SIZE] = {0};
  Reception reception{&rep.corps, o.taille_max, false};

  k.curl_easy_setopt(h, CURLOPT_URL, adresse.c_str());
  if (partage) k.curl_easy_setopt(h, CURLOPT_SHARE, partage);
  k.curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory
  k.curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  k.curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  k.curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  k.curl_easy_setopt(h, CURLOPT_ERRORBUFFER, tampon_erreur);
  k.curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  k.curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.autorites.empty()) k.curl_easy_setopt(h, CURLOPT_CAINFO, o.autorites.c_str());
  k.curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, o.delai_connexion_ms);
  k.curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, o.delai_total_ms);
  k.curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, o.suivre_redirections ? 1L : 0L);
  k.curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  k.curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  k.curl_easy_setopt(h, CURLOPT_USERAGENT, o.agent.empty() ? "Valdore" : o.agent.c_str());
  k.curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, recevoir);
  k.curl_easy_setopt(h, CURLOPT_WRITEDATA, &reception);
  k.curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  k.curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progression);
  k.curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(o.abandon));

  curl_slist* entetes = nullptr;
  for (const auto& e : o.entetes) entetes = k.curl_slist_append(entetes, e.c_str());
  std::string entete_type;
  curl_mime* mime = nullptr;
  switch (sorte) {
    case Sorte::get:
      k.curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
      break;
    case Sorte::corps:
      k.curl_easy_setopt(h, CURLOPT_POST, 1L);
      k.curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corps.size()));
      k.curl_easy_setopt(h, CURLOPT_POSTFIELDS, corps.data());
      entete_type = "Content-Type: " + type_contenu;
      entetes = k.curl_slist_append(entetes, entete_type.c_str());
      // Sent at once rather than after a "100 Continue" wait that some servers never answer.
      entetes = k.curl_slist_append(entetes, "Expect:");
      break;
    case Sorte::multipart:
      mime = k.curl_mime_init(h);
      for (size_t i = 0; parties && i < parties->size(); ++i) {
        const auto& p = (*parties)[i];
        curl_mimepart* part = k.curl_mime_addpart(mime);
        k.curl_mime_name(part, p.nom.c_str());
        k.curl_mime_data(part, contenus[i].data(), contenus[i].size());
        if (!p.nom_fichier.empty()) k.curl_mime_filename(part, p.nom_fichier.c_str());
        if (!p.type_contenu.empty()) k.curl_mime_type(part, p.type_contenu.c_str());
      }
      k.curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
      entetes = k.curl_slist_append(entetes, "Expect:");
      break;
  }
  if (entetes) k.curl_easy_setopt(h, CURLOPT_HTTPHEADER, entetes);

  const CURLcode c = k.curl_easy_perform(h);

  rep.echec = reception.trop_grand ? EchecHttp::trop_grand : echec_de(c);
  if (c != CURLE_OK) {
    rep.erreur = tampon_erreur[0] ? tampon_erreur : k.curl_easy_strerror(c);
    if (reception.trop_grand)
      rep.erreur = "answer larger than the limit of " + std::to_string(o.taille_max) + " bytes";
  }
  long code = 0;
  k.curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
  rep.code = code;
  char* type = nullptr;
  if (k.curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    rep.type_contenu = type;
  char* finale = nullptr;
  if (k.curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &finale) == CURLE_OK && finale)
    rep.adresse_finale = finale;
  double duree = 0;
  if (k.curl_easy_getinfo(h, CURLINFO_TOTAL_TIME, &duree) == CURLE_OK) rep.duree_s = duree;

  k.curl_easy_cleanup(h);
  k.curl_slist_free_all(entetes);
  k.curl_mime_free(mime);
  return rep;
}

SessionHttp::SessionHttp() : etat_(std::make_unique<Etat>()) {
  const Curl* k = curl();
  if (!k) return;  // every request will say why
  etat_->partage = k->curl_share_init();
  if (etat_->partage) {
    k->curl_share_setopt(etat_->partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    k->curl_share_setopt(etat_->partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    k->curl_share_setopt(etat_->partage, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  }
}

SessionHttp::~SessionHttp() {
  if (etat_->partage) curl()->curl_share_cleanup(etat_->partage);
}

ReponseHttp SessionHttp::get(const std::string& adresse, const OptionsHttp& options) {
  return etat_->executer(Etat::Sorte::get, adresse, {}, {}, nullptr, options);
}

ReponseHttp SessionHttp::post(const std::string& adresse, const std::vector<ChampHttp>& champs,
                              const OptionsHttp& options) {
  return etat_->executer(Etat::Sorte::corps, adresse, encoder_champs(champs),
                         "application/x-www-form-urlencoded", nullptr, options);
}

ReponseHttp SessionHttp::post_corps(const std::string& adresse, const std::string& corps,
                                    const std::string& type_contenu, const OptionsHttp& options) {
  return etat_->executer(Etat::Sorte::corps, adresse, corps, type_contenu, nullptr, options);
}

ReponseHttp SessionHttp::post_multipart(const std::string& adresse,
                                        const std::vector<PartieHttp>& parties,
                                        const OptionsHttp& options) {
  return etat_->executer(Etat::Sorte::multipart, adresse, {}, {}, &parties, options);
}

std::vector<std::string> SessionHttp::cookies() const {
  std::vector<std::string> r;
  if (!etat_->partage) return r;
  const Curl& k = *curl();
  CURL* h = k.curl_easy_init();
  if (!h) return r;
  k.curl_easy_setopt(h, CURLOPT_SHARE, etat_->partage);
  curl_slist* liste = nullptr;
  const bool lu = k.curl_easy_getinfo(h, CURLINFO_COOKIELIST, &liste) == CURLE_OK;
  k.curl_easy_cleanup(h);
  if (!lu) return r;
  // Netscape lines: domain, subdomains, path, secure, expiry, name, value (tab-separated).
  for (curl_slist* l = liste; l; l = l->next) {
    std::vector<std::string> champs;
    std::stringstream ligne(l->data);
    std::string champ;
    while (std::getline(ligne, champ, '\t')) champs.push_back(champ);
    if (champs.size() >= 7)
      r.push_back(champs[5] + "=" + champs[6]);
    else if (champs.size() == 6)
      r.push_back(champs[5] + "=");
  }
  k.curl_slist_free_all(liste);
  return r;
}

void SessionHttp::oublier_cookies() {
  if (!etat_->partage) return;
  const Curl& k = *curl();
  if (CURL* h = k.curl_easy_init()) {
    k.curl_easy_setopt(h, CURLOPT_SHARE, etat_->partage);
    k.curl_easy_setopt(h, CURLOPT_COOKIELIST, "ALL");
    k.curl_easy_cleanup(h);
  }
}

ReponseHttp http_get(const std::string& adresse, const OptionsHttp& options) {
  SessionHttp s;
  return s.get(adresse, options);
}

ReponseHttp http_post(const std::string& adresse, const std::vector<ChampHttp>& champs,
                      const OptionsHttp& options) {
  SessionHttp s;
  return s.post(adresse, champs, options);
}

ReponseHttp http_post_multipart(const std::string& adresse, const std::vector<PartieHttp>& parties,
                                const OptionsHttp& options) {
  SessionHttp s;
  return s.post_multipart(adresse, parties, options);
}

bool libcurl_chargeable(const std::string& nom, std::string& erreur) {
  return charger_curl(nom, erreur) != nullptr;
}

}  // namespace valdore
