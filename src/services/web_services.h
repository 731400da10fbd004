// What the rest of the program asks of internet publishing and the web services.
// Until the web layer is built, a null implementation stands behind this interface; the
// real one installs itself with installer_services_web(). The one exception is GetDirect,
// the plain synchronous GET of an address the user asked for, which goes over the
// platform's HTTP transport already.
#pragma once

#include <string>

#include "platform/http.h"

namespace valdore {

class ServicesWeb {
 public:
  virtual ~ServicesWeb() = default;
  // A competition created from the web service: pools, tables, rankings and matches stamped
  // to be sent again; the web publishing window shown unless hidden mode or the caller
  // forbids it.
  virtual void marquer_tout_a_envoyer(bool tout) {}
  virtual void montrer_fiche_http(bool permis) {}
  // Synchronous HTTP GET of the address: the answer's body without its surrounding blanks;
  // on a failure an answer beginning "false, ERROR|" followed by the failure in words.
  virtual std::string GetDirect(const std::string& adresse) {
    const ReponseHttp r = http_get(adresse);
    if (!r.ok())
      return "false, ERROR|" + (r.erreur.empty() ? "HTTP " + std::to_string(r.code) : r.erreur);
    const size_t debut = r.corps.find_first_not_of(" \t\r\n");
    if (debut == std::string::npos) return std::string();
    return r.corps.substr(debut, r.corps.find_last_not_of(" \t\r\n") - debut + 1);
  }
  // Stamps the text "yyyy-mm-dd_hh:nn:ss " and posts it as an error report in the
  // background; returns at once and reports nothing to the caller.
  virtual void poster_erreur(const std::string& texte) {}
  // Republishes the formula page when it is among the published pages.
  virtual void republier_formule_si_publiee() {}
};

// The services in use (the null implementation by default).
inline ServicesWeb*& services_web_courants() {
  static ServicesWeb nul;
  static ServicesWeb* courant = &nul;
  return courant;
}
inline ServicesWeb& services_web() { return *services_web_courants(); }
inline void installer_services_web(ServicesWeb* s) {
  static ServicesWeb nul;
  services_web_courants() = s ? s : &nul;
}

}  // namespace valdore
