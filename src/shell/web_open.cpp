/*
 * Connects to a competition held on the web service: it gathers the identifier and password,
 * builds the request address, sends it through the installed transport and interprets the text
 * that comes back. demander_compe_web drives these steps and repeats them while the user is being
 * prompted. The transport, the chosen read delay and the server delay are function-local statics
 * shared by the whole program, so a change to one affects later requests.
 */
#include "shell/web_open.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "services/web_requests.h"
#include "web/xhtml_pages.h"

namespace valdore {

std::string encoder_valeur_url(const std::string& valeur) { return encoder_url(valeur); }

// Used for the console lines, because the part after "?" carries the identifier and the password
// value. An address without "?" comes back whole.
std::string adresse_sans_requete(const std::string& adresse) {
  return adresse.substr(0, adresse.find('?'));
}

std::string requete_connexion_web(const std::string& prog, const std::string& identifiant,
                                  const std::string& empreinte, int delai_s, bool auteur,
                                  const std::string& systeme) {
  // Only the author request carries the system name, and only the other one carries the delay.
  if (auteur)
    return prog + requetes_web::brivo_connexion_auteur + "?System=" + encoder_valeur_url(systeme) +
           "&IdCompe=" + encoder_valeur_url(identifiant) + "&Pass=" + encoder_valeur_url(empreinte);
  return prog + requetes_web::brivo_connexion + "?IdCompe=" + encoder_valeur_url(identifiant) +
         "&Pass=" + encoder_valeur_url(empreinte) + "&delai=" + std::to_string(delai_s);
}

// Fields are split at "|" and counted from 0: "true|x|individuel|abc" gives genre "individuelle"
// and codage "abc". An answer that starts with "true" but has no known kind in field 2 sets
// sans_donnees and leaves ok unset. A missing field 3 gives an empty codage.
ReponseConnexionWeb analyser_reponse_connexion(const std::string& reponse, bool auteur) {
  ReponseConnexionWeb r;
  std::string t = reponse;
  if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
  if (t.rfind("true", 0) == 0) {
    std::vector<std::string> champs;
    size_t debut = 0;
    for (;;) {
      const size_t p = t.find('|', debut);
      champs.push_back(t.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
      if (p == std::string::npos) break;
      debut = p + 1;
    }
    const std::string genre = champs.size() > 2 ? trim_espaces(champs[2]) : std::string();
    if (genre.rfind("individuel", 0) == 0)
      r.genre = "individuelle";
    else if (genre.rfind("par_equipe", 0) == 0)
      r.genre = "par_equipes";
    if (!r.genre.empty()) {
      r.ok = true;
      r.codage = champs.size() > 3 ? trim_espaces(champs[3]) : std::string();
      return r;
    }
    r.sans_donnees = true;
    return r;
  }
  // A wrong password is recognised only for an author request; otherwise the caller shows the
  // general error.
  r.mauvais_mot_de_passe = auteur && t.find("password") != std::string::npos;
  return r;
}

std::string mot_de_passe_affichage(Reglages& reglages) {
  return reglages.lire("Web/mot_de_passe_affichage", "");
}

namespace {
// 0 means that no delay was chosen, and the setting then applies.
int& delai_choisi_s() {
  static int d = 0;
  return d;
}
}  // namespace

int& delai_charge_serveur_s() {
  static int d = 0;
  return d;
}

// Accepts 1 to 60; another value, such as 0 or 61, clears the choice.
void fixer_delai_lecture_web_s(int secondes) {
  delai_choisi_s() = secondes >= 1 && secondes <= 60 ? secondes : 0;
}

// A chosen delay wins over the setting. An empty setting, "0", or text with a non-digit such as
// "5s" gives 20.
int delai_lecture_web_s(Reglages& reglages) {
  if (delai_choisi_s() > 0) return delai_choisi_s();
  const std::string t = trim_espaces(reglages.lire("Web/delai_lecture_s", ""));
  int d = 0;
  for (char c : t) {
    // The size test runs before each further digit, which keeps d far from overflow: "123456"
    // stops at 12345 and gives 20.
    if (c < '0' || c > '9' || d > 10000) return 20;
    d = d * 10 + (c - '0');
  }
  return d > 0 ? d : 20;
}

namespace {

// Blanks, line ends and other control characters off both ends.
std::string rogner_controles(const std::string& t) {
  // The unsigned casts keep bytes from 0x80 up, as in UTF-8 accented letters, from comparing as
  // negative and being trimmed.
  size_t d = 0, f = t.size();
  while (d < f && static_cast<unsigned char>(t[d]) <= ' ') ++d;
  while (f > d && static_cast<unsigned char>(t[f - 1]) <= ' ') --f;
  return t.substr(d, f - d);
}

}  // namespace

// Failures come back as text too. It starts with "false", so analyser_reponse_connexion never
// takes it for a success.
std::string get_direct_http(const std::string& adresse, int delai_s) {
  OptionsHttp o;
  o.delai_connexion_ms = 1000L * delai_s;
  o.delai_total_ms = 1000L * delai_s;
  const ReponseHttp r = http_get(adresse, o);
  if (r.ok()) return rogner_controles(r.corps);
  // A request that completed with a refused status has no transport error to quote, so its code is
  // given, as in "HTTP 404".
  const std::string motif =
      r.echec == EchecHttp::aucun ? "HTTP " + std::to_string(r.code) : r.erreur;
  dvpt("web GET " + adresse_sans_requete(adresse) + ": " + motif);
  return "false, ERROR|" + motif;
}

TransportWeb& transport_web() {
  static TransportWeb t;
  return t;
}

// On entry requete is "?" to prompt, "?a" to prompt for an author connection, or the identifier
// itself. The three output strings are written only on success, when requete becomes the
// identifier used.
bool demander_compe_web(std::string& requete, std::string& genre, std::string& codage, bool diapo,
                        Reglages& reglages) {
  const bool auteur = requete == "?a";
  const bool demander = requete == "?" || auteur;
  TransportWeb& t = transport_web();
  const std::string adresse = url_service_web(reglages);
  if (!t.get_direct || adresse.empty()) {
    dvpt("web connection: no web service transport or address set");
    return false;
  }
  // When prompting, a refused answer brings the dialog back with blank fields, until success, a
  // cancel or a missing password or digest. A given identifier is tried once.
  for (;;) {
    std::string identifiant = demander ? std::string() : requete;
    std::string mot_de_passe;
    if (demander) {
      bool ok = false;
      const std::string invite =
          (diapo ? "&" + texte("ouvrir_internet") : texte("get_data_internet")) + "\r" + adresse +
          "\r" + texte_maj("brivo_id");
      // A display station is not asked for a password, but lire_champs still needs a variable for
      // its second field.
      std::string inutile;
      lire_champs("string", diapo ? "" : "pass", invite, ok, identifiant,
                  diapo ? inutile : mot_de_passe,
                  diapo ? ""
                        : texte("passwd") + " (" + texte("organisme") + " " + texte("ou") + " " +
                              texte("tournoi") + ")");
      if (!ok) return false;
    }
    identifiant = trim_espaces(identifiant);
    // A display station uses the installation's display password as it stands; any other
    // password travels as its digest.
    std::string empreinte;
    if (diapo) {
      empreinte = mot_de_passe_affichage(reglages);
      if (empreinte.empty()) {
        attention(texte("mot_de_passe_affichage_absent"));
        return false;
      }
    } else if (t.empreinte) {
      empreinte = t.empreinte(mot_de_passe);
    } else {
      // The password's digest belongs to the web layer: without it no password is sent.
      dvpt("web connection: no password digest installed");
      return false;
    }
    const std::string url = requete_connexion_web(adresse + "/prog", identifiant, empreinte,
                                                  delai_charge_serveur_s(), auteur, "");
    dvpt("web connection: " + adresse_sans_requete(url));
    const ReponseConnexionWeb r = analyser_reponse_connexion(t.get_direct(url), auteur);
    if (r.ok) {
      requete = identifiant;
      genre = r.genre;
      codage = r.codage;
      return true;
    }
    if (r.sans_donnees)
      information("There are no data for this competition currently");
    else if (r.mauvais_mot_de_passe)
      avertissement("BAD PASSWORD");
    else
      avertissement(texte("erreur"));
    if (!demander) return false;
  }
}

}  // namespace valdore
