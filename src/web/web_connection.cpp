/*
 * Holds the state of the connection to the web service: it builds the greeting request, sends it
 * on a worker thread, and keeps its parameters in the competition and the user's settings.
 * connecter starts the thread, which leaves a response or a message in etat_ under verrou_reponse_
 * and then raises reponse_prete for whoever polls it. The publication switches answer true only
 * while connected and permitted. couper_connexion ends the session and saves the parameters, and
 * deconnecter also clears the fields. The log functions pass lines from any thread to a bounded
 * memo.
 */
#include "web/web_connection.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/scrambler.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/os.h"
#include "platform/settings.h"
#include "web/response_stats.h"

#include <cstdio>

namespace valdore {

// ---- logs ----

void tronquer_lignes(std::vector<std::string>& lignes, size_t limite) {
  if (limite >= lignes.size()) return;
  // Drops from the front, so the newest lines survive; a limit of 0 empties the list.
  lignes.erase(lignes.begin(), lignes.end() - static_cast<std::ptrdiff_t>(limite));
}

void JournalWeb::ajouter(const std::string& texte) {
  std::string t = texte.size() > 400 ? texte.substr(0, 400) + "..." : texte;
  const DateHeure h = horloge().maintenant();
  char heure[16];
  std::snprintf(heure, sizeof heure, "%02d:%02d:%02d", h.heure, h.minute, h.seconde);
  std::lock_guard<std::mutex> g(verrou_);
  // Cutting to LIMITE - 1 first leaves room for the new line, so the log never exceeds LIMITE.
  tronquer_lignes(lignes_, LIMITE - 1);
  lignes_.push_back(std::string(heure) + " " + masquer_secrets(t));
}

std::vector<std::string> JournalWeb::prendre() {
  std::lock_guard<std::mutex> g(verrou_);
  // Takes the lines and empties the log under one lock, so a line added meanwhile is neither lost
  // nor delivered twice.
  return std::exchange(lignes_, {});
}

size_t JournalWeb::nombre() const {
  std::lock_guard<std::mutex> g(verrou_);
  return lignes_.size();
}

void copier_journal(JournalWeb& journal, std::vector<std::string>& memo) {
  std::vector<std::string> lignes = journal.prendre();
  if (lignes.empty()) return;
  // This cut must come first: with at most LIMITE new lines, the unsigned subtraction below cannot
  // wrap round. With 30 new lines the memo keeps its last LIMITE - 30.
  tronquer_lignes(lignes, JournalWeb::LIMITE);
  tronquer_lignes(memo, JournalWeb::LIMITE - lignes.size());
  memo.insert(memo.end(), lignes.begin(), lignes.end());
}

// ---- the digest ----

std::string digest_mot_de_passe(const std::string& mot_de_passe, const std::string& cle) {
  // An empty password counts as one blank, so p[0] exists and n is at least 1.
  const std::string p = mot_de_passe.empty() ? std::string(" ") : mot_de_passe;
  const size_t n = p.size();
  std::string resultat;
  size_t a = 1;
  // Each of the first 21 key characters gives one sum of 1 to 8 password characters, starting at
  // position a, which moves on by one and returns to 1 after the end. Password "ab" with key "12":
  // '1' is 49, so two characters, 97 + 98 = 195; '2' is 50, so three characters from position 2,
  // 98 + 97 + 97 = 292; the result is "195292".
  for (size_t k = 0; k < cle.size() && k < 21; ++k) {
    const int c = (static_cast<unsigned char>(cle[k]) & 7) + 1;
    long somme = 0;
    for (int i = 0; i < c; ++i) {
      const size_t pos = a + static_cast<size_t>(i);
      // Positions past the end all read the first character; they do not wrap round through the
      // password.
      somme += static_cast<unsigned char>(pos <= n ? p[pos - 1] : p[0]);
    }
    resultat += std::to_string(somme);
    if (++a > n) a = 1;
  }
  return resultat;
}

std::string cle_digest() { return Reglages::utilisateur().lire("Web/cle_digest", ""); }

std::string lire_mot_de_passe_stocke(const std::string& stocke) {
  // A leading "!" marks the scrambled form; any other text is returned as it stands.
  if (stocke.empty() || stocke[0] != '!') return stocke;
  return decoder(cle_principale(), de_base16(stocke.substr(1)));
}

// ---- the connection ----

ConnexionWeb& connexion_web() {
  static ConnexionWeb c;
  return c;
}

ConnexionWeb::ConnexionWeb() = default;

ConnexionWeb::~ConnexionWeb() { attendre(); }

void ConnexionWeb::attendre() {
  // A std::thread that is destroyed or assigned to while joinable ends the program, so both the
  // destructor and connecter come through here first.
  if (requete_.joinable()) requete_.join();
}

std::string ConnexionWeb::url_defaut() const { return hote_service_web(); }

std::string ConnexionWeb::url_service_web() {
  // The default is written into the state, so later readers of url_base see the address really
  // used.
  if (etat_.url_defaut || etat_.url_base.empty()) etat_.url_base = url_defaut();
  return etat_.url_base;
}

std::string ConnexionWeb::digest() const {
  return digest_mot_de_passe(etat_.mot_de_passe, cle_digest());
}

std::string ConnexionWeb::requete_hello() {
  // Names are trimmed and put in lower case, as enregistrer_parametres does, so the request and
  // the saved parameters agree.
  const auto v = [](const std::string& t) { return encoder_url(minuscules(trim_espaces(t))); };
  std::string q = url_hello() + "?encoding=" + encoder_url(encodage_http());
  if ((get_prop(competition_courante(), sym("ConnectwithBrivoId"))) == sym_vrai())
    q += "&IdBrivo=" + v(etat_.brivo_saisi);
  else
    q += "&Organisme=" + v(etat_.organisation) + "&Event=" + v(etat_.evenement) +
         "&Compe=" + v(etat_.competition);
  // The password travels only as its digest, computed with the key from the user's settings.
  q += "&pass=" + encoder_url(digest()) +
       "&TempoActu=2000&index=kill&delai=" + std::to_string(delai_charge_serveur());
  return q;
}

namespace {

// The competition option or, on an auxiliary, the run's switch.
bool interrupteur(bool connecte, bool permis, const char* option, bool local) {
  // Connection and permission outrank both switches: an option left on in the competition has no
  // effect while disconnected.
  if (!connecte || !permis) return false;
  if (estPosteSeul()) return (get_prop(competition_courante(), sym(option)) == sym_vrai());
  return local;
}

}  // namespace

// The run's switch is set in each case; on a station running alone the choice is also stored in
// the competition, which is marked modified only when the value really changes.
void fixer_interrupteur_publication(const char* option, bool& interrupteur, bool on) {
  interrupteur = on;
  if (!estPosteSeul()) return;
  Alo* c = competition_courante();
  if (!c) return;
  const bool avant = get_prop(c, sym(option)) == sym_vrai();
  if (avant == on) return;
  put_prop(c, on ? static_cast<Alo*>(sym_vrai()) : nullptr, sym(option));
  marquer_modifiee();
}

bool ConnexionWeb::HTTPhtmlEnvoi_actif() const {
  return interrupteur(etat_.connecte, etat_.fichiers_permis, "HTTPhtmlEnvoi",
                      etat_.interrupteur_html);
}
bool ConnexionWeb::HTTPliveEnvoi_actif() const {
  return interrupteur(etat_.connecte, etat_.live_permis, "HTTPliveEnvoi", etat_.interrupteur_live);
}
bool ConnexionWeb::HTTPbrivoEnvoi_actif() const {
  return interrupteur(etat_.connecte, etat_.id_brivo_present, "HTTPbrivoEnvoi",
                      etat_.interrupteur_brivo);
}

void ConnexionWeb::connecter() {
  if (etat_.requete_en_cours.load(std::memory_order_acquire)) {
    information(texte("demande_con_deja"));
    return;
  }
  // The previous thread may have lowered its flag yet still be joinable, so it is joined before
  // requete_ is assigned again.
  attendre();
  etat_.reponse_prete.store(false, std::memory_order_release);
  {
    std::lock_guard<std::mutex> g(verrou_reponse_);
    etat_.reponse.clear();
    etat_.message_utilisateur.clear();
  }
  etat_.requete_en_cours.store(true, std::memory_order_release);
  // Built on the caller's thread, so the worker does not read the competition or the fields while
  // they may be changing.
  const std::string url = requete_hello();
  requete_ = std::thread([this, url] {
    std::string reponse, message;
    const DateHeure debut = horloge().maintenant();
    try {
      ReponseHttp r = http_get(url, options_requete_web());
      const std::string echec = texte_echec_http(r);
      reponse = r.corps;
      if (!echec.empty()) {
        message = classer_erreur_http(echec, url);
        reponse.clear();
      } else if (const size_t p = reponse.find("false|error"); p != std::string::npos) {
        // The mark has 11 characters and p + 12 also skips the separator after it:
        // "false|error|bad" gives "bad". The min is needed because substr throws when its start
        // lies beyond the end.
        const std::string suite = reponse.substr(std::min(reponse.size(), p + 12), 200);
        message = classer_erreur_http(suite, url);
        reponse.clear();
      } else {
        signaler_reponse_erreur(url, reponse);
      }
    } catch (const std::exception& e) {
      // An exception leaving a thread's function would end the program, so it becomes a message
      // for the user here.
      message = classer_erreur_http(e.what(), url);
    }
    noter_temps_reponse("ThreadHelloValdoreWeb", horloge().maintenant(), debut);
    {
      std::lock_guard<std::mutex> g(verrou_reponse_);
      etat_.reponse = std::move(reponse);
      etat_.message_utilisateur = std::move(message);
    }
    // Lowered before reponse_prete is raised: a reader that sees the response ready can call
    // connecter at once without being told that a request is running. The texts are stored before
    // both.
    etat_.requete_en_cours.store(false, std::memory_order_release);
    etat_.reponse_prete.store(true, std::memory_order_release);
  });
}

// The key is made from the three names in their normal form, so "Club " and "club" find the same
// password, and changing a name selects another entry.
std::string ConnexionWeb::cle_mot_de_passe() const {
  const auto m = [](const std::string& t) { return encoder_url(minuscules(trim_espaces(t))); };
  return "Web/mots_de_passe/" + m(etat_.organisation) + "/" + m(etat_.evenement) + "/" +
         m(etat_.competition);
}

void ConnexionWeb::enregistrer_parametres() {
  Alo* c = competition_courante();
  if (!c) return;
  bool change = false;
  // Writes only a value that differs, so saving unchanged parameters does not mark the competition
  // modified.
  const auto texte_prop = [&](const char* cle, const std::string& valeur) {
    if (get_prop_texte(c, sym(cle)) != valeur) {
      put_prop(c, StrToChaine(valeur), sym(cle));
      change = true;
    }
  };
  // Recorded because charger_parametres restores the password only on the computer named here.
  texte_prop("ComputerName", nom_ordinateur());
  const bool actif = (get_prop(c, sym("HTTPactif")) == sym_vrai());
  if (actif != etat_.connecte.load()) {
    put_prop(c, etat_.connecte ? static_cast<Alo*>(sym_vrai()) : nullptr, sym("HTTPactif"));
    change = true;
  }
  const std::string org = minuscules(trim_espaces(etat_.organisation));
  texte_prop("OrganismeHTTPFichier", org);
  if (option_texte("OrganismeHTTPFichier") != org) {
    fixer_option_texte("OrganismeHTTPFichier", org);
    enregistrer_options();
  }
  texte_prop("EventHTTPFichier", minuscules(trim_espaces(etat_.evenement)));
  texte_prop("CompeHTTPFichier", minuscules(trim_espaces(etat_.competition)));
  texte_prop("brivoid", minuscules(trim_espaces(etat_.brivo_saisi)));
  // The password stays in the user's own settings: the competition file goes to auxiliary
  // stations and to the web service; an old scrambled copy there is removed.
  if (get_prop(c, sym("passHTTPFichier"))) {
    del_prop(c, sym("passHTTPFichier"), true);
    change = true;
  }
  Reglages& r = Reglages::utilisateur();
  if (r.lire(cle_mot_de_passe(), "") != etat_.mot_de_passe) {
    // An empty password removes the entry instead of storing an empty one.
    if (etat_.mot_de_passe.empty())
      r.effacer(cle_mot_de_passe());
    else
      r.ecrire(cle_mot_de_passe(), etat_.mot_de_passe);
  }
  if (change) marquer_modifiee();
}

void ConnexionWeb::charger_parametres() {
  Alo* c = competition_courante();
  if (!c) return;
  etat_.organisation = get_prop_texte(c, sym("OrganismeHTTPFichier"));
  etat_.evenement = get_prop_texte(c, sym("EventHTTPFichier"));
  etat_.competition = get_prop_texte(c, sym("CompeHTTPFichier"));
  etat_.brivo_saisi = get_prop_texte(c, sym("brivoid"));
  // Cleared before the computer test, so a competition saved on another computer leaves no
  // password from an earlier load.
  etat_.mot_de_passe.clear();
  if (minuscules(get_prop_texte(c, sym("ComputerName"))) != minuscules(nom_ordinateur())) return;
  const std::string ancien = get_prop_texte(c, sym("passHTTPFichier"));
  // A copy still in the competition wins over the settings; the next enregistrer_parametres moves
  // it there. The names must be loaded by now, since the settings key is built from them.
  etat_.mot_de_passe = !ancien.empty() ? lire_mot_de_passe_stocke(ancien)
                                       : Reglages::utilisateur().lire(cle_mot_de_passe(), "");
}

void ConnexionWeb::couper_connexion() {
  etat_.no_connexion = 0;
  dvpt("no_session_http:=0");
  if (vider_files) vider_files();
  etat_.connecte = false;
  etat_.id_brivo_present = false;
  if (rafraichir) rafraichir();
  // Saved last, once connecte is false, so that HTTPactif is stored as off.
  enregistrer_parametres();
}

void ConnexionWeb::deconnecter() {
  // Must come before the fields are cleared, because it saves them: the other way round, empty
  // names would replace those in the competition. When not connected, nothing is saved.
  if (etat_.connecte) couper_connexion();
  etat_.organisation.clear();
  etat_.brivo_saisi.clear();
  etat_.mot_de_passe.clear();
  etat_.evenement.clear();
  etat_.competition.clear();
  if (rafraichir) rafraichir();
}

}  // namespace valdore
