/*
 * Talks to a broadcast service over HTTP: it signs a station in, follows a channel, shows the
 * channel's competition and model, and obeys a remote control. Two background readers, one for the
 * channel and one for the remote control, each hold an atomic busy flag while at work and do not
 * start while the other is busy. Texts shared between threads are guarded by verrou_. A channel
 * change found for a wanted channel is only marked as pending, and afficher_canal then applies it
 * and frees the channel reader. Everything outside the client, from the HTTP call to opening a
 * competition, goes through the crochets hooks.
 */
#include "web/broadcast.h"

#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "services/web_requests.h"
#include "web/http_helpers.h"

#include <cctype>
#include <exception>

namespace valdore {

namespace {

std::string minuscules(std::string t) {
  // The cast matters: tolower is undefined for negative values, which accented characters give
  // where char is signed.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Reads a number at the start of a text and ignores what follows: "12abc" gives 12, "-3" gives -3,
// and a text without leading digits gives 0. Reading stops once the value reaches 100000000, so
// the result has at most nine digits and fits an int of 32 bits.
int entier_au_debut(const std::string& t) {
  const std::string s = trim_espaces(t);
  size_t i = 0;
  const bool negatif = !s.empty() && s[0] == '-';
  if (negatif) ++i;
  long v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 100000000; ++i)
    v = v * 10 + (s[i] - '0');
  return static_cast<int>(negatif ? -v : v);
}

std::string debut(const std::string& t, size_t n) { return t.substr(0, n); }

int64_t maintenant_ms() { return horloge().millisecondes(); }

}  // namespace

// ---- the service's answers ----

bool echec_diffusion(const std::string& reponse) {
  // An empty answer counts as a failure, which also covers get() having no service address to
  // call.
  return reponse.empty() || minuscules(debut(reponse, 5)) == "false";
}

// Finds a value in a list of name=value pairs separated by bars: in "a=1|no_reponse=5" the name
// no_reponse gives "5". The first match wins, case counts in the name, and only the first equals
// sign splits a pair, so a value may contain others. An absent name and an empty value both give
// an empty text.
std::string valeur_diffusion(const std::string& reponse, const std::string& nom) {
  size_t p = 0;
  while (p <= reponse.size()) {
    size_t fin = reponse.find('|', p);
    if (fin == std::string::npos) fin = reponse.size();
    const std::string paire = reponse.substr(p, fin - p);
    const size_t egal = paire.find('=');
    if (egal != std::string::npos && trim_espaces(paire.substr(0, egal)) == nom)
      return trim_espaces(paire.substr(egal + 1));
    p = fin + 1;
  }
  return "";
}

// Cuts the answer into records, each running from one Number mark to the next, and takes the text
// between the marks as fields. For example
// "|%*Number=3|%*ChannelName=Hall|%*CompeId=12|%*ModelName=m1" gives channel 3, kept both as a
// number and as the text "3", with name Hall, competition 12 and model m1.
std::vector<CanalDiffusion> lire_canaux(const std::string& reponse) {
  static const std::string marques[] = {
      "|%*Number=", "|%*ChannelName=", "|%*CompeId=", "|%*ModelName="};
  std::vector<CanalDiffusion> r;
  size_t p = reponse.find(marques[0]);
  while (p != std::string::npos) {
    size_t suivant = reponse.find(marques[0], p + marques[0].size());
    const std::string enreg =
        reponse.substr(p, suivant == std::string::npos ? std::string::npos : suivant - p);
    size_t places[4];
    size_t depuis = 0;
    bool ordre = true;
    for (int k = 0; k < 4 && ordre; ++k) {
      // Each search starts after the previous mark, so a record with a mark missing or out of
      // order is left out while the others are still read.
      places[k] = enreg.find(marques[k], depuis);
      ordre = places[k] != std::string::npos;
      if (ordre) depuis = places[k] + marques[k].size();
    }
    if (ordre) {
      std::string champs[4];
      for (int k = 0; k < 4; ++k) {
        const size_t d = places[k] + marques[k].size();
        const size_t f = k < 3 ? places[k + 1] : enreg.size();
        champs[k] = trim_espaces(enreg.substr(d, f - d));
      }
      r.push_back({entier_au_debut(champs[0]), champs[0], champs[1], champs[2], champs[3]});
    }
    p = suivant;
  }
  return r;
}

std::vector<ModeleDiffusion> lire_modeles(const std::string& reponse) {
  const std::string nom = "|%*Name=", titre = "|%*Title=";
  std::vector<ModeleDiffusion> r;
  size_t p = reponse.find(nom);
  while (p != std::string::npos) {
    const size_t suivant = reponse.find(nom, p + nom.size());
    const size_t fin = suivant == std::string::npos ? reponse.size() : suivant;
    const size_t t = reponse.find(titre, p + nom.size());
    // A title found at or beyond fin belongs to a later record, so a name without its own title is
    // skipped.
    if (t != std::string::npos && t < fin)
      r.push_back({trim_espaces(reponse.substr(p + nom.size(), t - p - nom.size())),
                   trim_espaces(reponse.substr(t + titre.size(), fin - t - titre.size()))});
    p = suivant;
  }
  return r;
}

// Reads "channel|text|visibility": "3|Hall|1" gives channel 3, text "hall" and visibility '1'. A
// failure or an answer without a bar returns before lue is set, so the caller can keep its present
// state.
InfoAffichage lire_info_affichage(const std::string& reponse) {
  InfoAffichage i;
  const size_t barre = reponse.find('|');
  if (echec_diffusion(reponse) || barre == std::string::npos) return i;
  i.lue = true;
  i.canal = entier_au_debut(reponse.substr(0, barre));
  // At most 255 characters after the first bar are examined; a second bar beyond them is not seen
  // and the visibility then counts as not sent.
  const std::string reste = reponse.substr(barre + 1, 255);
  const size_t seconde = reste.find('|');
  i.texte = minuscules(reste.substr(0, seconde));
  if (seconde != std::string::npos && seconde + 1 < reste.size()) {
    i.visible = reste[seconde + 1];
    i.avec_visible = true;
  }
  return i;
}

// Keeps letters, digits, "-" and "_", then cuts to 20 characters: "2 L!" becomes "2L". The result
// may be empty.
std::string nettoyer_session(const std::string& saisie) {
  std::string r;
  for (char c : saisie)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') r += c;
  return r.substr(0, 20);
}

// ---- the client ----

ClientDiffusion::ClientDiffusion() {
  crochets.get = [](const std::string& a) { return GetDirect(a); };
}

// The workers use this object, so they must have ended before its members are destroyed.
ClientDiffusion::~ClientDiffusion() { attendre(); }

// Must not be called from a worker, which cannot join itself, nor with verrou_ held, because the
// workers need that lock to finish.
void ClientDiffusion::attendre() {
  if (fil_canal_.joinable()) fil_canal_.join();
  if (fil_distant_.joinable()) fil_distant_.join();
}

void ClientDiffusion::reinitialiser() {
  // Waiting comes first, so that a worker still running cannot write old results over the cleared
  // state.
  attendre();
  std::lock_guard<std::mutex> v(verrou_);
  systeme_.clear();
  mot_de_passe_.clear();
  canal_voulu_.clear();
  nom_canal_.clear();
  compe_canal_.clear();
  modele_canal_.clear();
  compe_montree_.clear();
  modele_montre_.clear();
  session_ = "1";
  texte_distant_.clear();
  visible_ = '1';
  canal_suivi_.store(0, std::memory_order_release);
  changement_en_attente_.store(false, std::memory_order_release);
  telecommande_.store(false, std::memory_order_release);
}

bool ClientDiffusion::connecte() const {
  std::lock_guard<std::mutex> v(verrou_);
  return !systeme_.empty();
}
std::string ClientDiffusion::systeme() const {
  std::lock_guard<std::mutex> v(verrou_);
  return systeme_;
}
std::string ClientDiffusion::empreinte() const {
  std::string mdp;
  {
    // The password is copied under the lock and the digest computed after its release, so the hook
    // does not run with verrou_ held.
    std::lock_guard<std::mutex> v(verrou_);
    if (systeme_.empty()) return "";
    mdp = mot_de_passe_;
  }
  return crochets.empreinte ? crochets.empreinte(mdp) : std::string();
}
bool ClientDiffusion::lecteur_occupe() const {
  return lecteur_canal_occupe_.load(std::memory_order_acquire) ||
         lecteur_distant_occupe_.load(std::memory_order_acquire);
}
std::string ClientDiffusion::session() const {
  std::lock_guard<std::mutex> v(verrou_);
  return session_;
}
std::string ClientDiffusion::texte_distant() const {
  std::lock_guard<std::mutex> v(verrou_);
  return texte_distant_;
}
char ClientDiffusion::visible() const {
  std::lock_guard<std::mutex> v(verrou_);
  return visible_;
}
std::string ClientDiffusion::compe_montree() const {
  std::lock_guard<std::mutex> v(verrou_);
  return compe_montree_;
}
std::string ClientDiffusion::modele_montre() const {
  std::lock_guard<std::mutex> v(verrou_);
  return modele_montre_;
}
void ClientDiffusion::fixer_visible(char visible) {
  std::lock_guard<std::mutex> v(verrou_);
  visible_ = visible;
}

void ClientDiffusion::fixer_canal_voulu(const std::string& voulu) {
  std::lock_guard<std::mutex> v(verrou_);
  canal_voulu_ = voulu;
}

// Gives an empty text when there is no service address or no HTTP hook; callers see that as a
// failed request.
std::string ClientDiffusion::get(const std::string& chemin_et_requete) const {
  const std::string base = crochets.adresse_service ? crochets.adresse_service() : "";
  if (base.empty() || !crochets.get) return "";
  return crochets.get(joindre_adresse(base, chemin_et_requete));
}

// Asks for organism and password until the service accepts them or the user cancels. The old
// identity is cleared first, so cancelling leaves the client disconnected. Only the password's
// digest is sent, but the password itself is kept because empreinte() computes the digest again
// for later requests.
bool ClientDiffusion::connecter_diffusion() {
  {
    std::lock_guard<std::mutex> v(verrou_);
    systeme_.clear();
    mot_de_passe_.clear();
  }
  std::string organisme, mot_de_passe;
  for (;;) {
    bool ok = false;
    lire_champs_gen("string", "pass", "&Connect to a Broadcast System\rOrganism", ok, organisme,
                    mot_de_passe, "Password", 120);
    if (!ok) return false;
    const std::string o = minuscules(trim_espaces(organisme));
    const std::string digest = crochets.empreinte ? crochets.empreinte(mot_de_passe) : "";
    const std::string reponse =
        get(std::string(requetes_web::diffusion_connexion) + "?Organisme=" + encoder_url(o) +
            "&Pass=" + encoder_url(digest) + "&From=diapo");
    // An empty answer or one without this name gives an empty code, which ends in the general
    // error message and a new prompt.
    const std::string code = valeur_diffusion(reponse, "no_reponse");
    if (code == "1") {
      std::lock_guard<std::mutex> v(verrou_);
      systeme_ = o;
      mot_de_passe_ = mot_de_passe;
      return true;
    }
    if (code == "0")
      attention(texte("pas_organisme"));
    else if (code == "5")
      attention(texte("badpasswd"));
    else if (code == "6")
      information(o + " has no Broadcast System yet, create with DiapoValdoreMonitor if necessary");
    else
      attention(texte("erreur"));
  }
}

void ClientDiffusion::SeeAChannel1Click() {
  if (!connecte() && !connecter_diffusion()) return;
  // An empty wanted channel makes choisir_canal request the full list and let the user pick.
  fixer_canal_voulu("");
  lire_canal(true);
}

// Tries to become the channel reader. It refuses when the wanted channel is "0", when the remote
// control reader is busy, or when another channel reading holds the flag. After true, the caller
// must run lire_canal_pris, which sees to the release of the flag.
bool ClientDiffusion::prendre_lecteur_canal() {
  {
    std::lock_guard<std::mutex> v(verrou_);
    if (canal_voulu_ == "0") return false;
  }
  if (lecteur_distant_occupe_.load(std::memory_order_acquire)) return false;
  bool libre = false;
  return lecteur_canal_occupe_.compare_exchange_strong(libre, true, std::memory_order_acq_rel);
}

void ClientDiffusion::lire_canal(bool interactif) {
  if (prendre_lecteur_canal()) lire_canal_pris(interactif);
}

// Requires the busy flag already taken. An exception leaves fait true, so the flag is still
// released; in a worker thread an exception that escaped would end the program.
void ClientDiffusion::lire_canal_pris(bool interactif) {
  bool fait = true;
  try {
    fait = choisir_canal(interactif);
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("lire_canal: ") + e.what());
  }
  if (!fait && changement_en_attente()) return;  // busy until afficher_canal has run
  {
    std::lock_guard<std::mutex> v(verrou_);
    derniere_lecture_canal_ms_ = maintenant_ms();
  }
  lecteur_canal_occupe_.store(false, std::memory_order_release);
}

// Requests the channels and settles on one. Returns false only when a change was left pending for
// afficher_canal, and true when nothing remains to be done, errors and a cancelled choice
// included.
bool ClientDiffusion::choisir_canal(bool interactif) {
  std::string systeme, voulu;
  {
    std::lock_guard<std::mutex> v(verrou_);
    systeme = systeme_;
    voulu = canal_voulu_;
  }
  std::string requete =
      std::string(requetes_web::diffusion_canaux) + "?System=" + encoder_url(systeme);
  if (!voulu.empty()) requete += "&Number=" + encoder_url(voulu);
  const std::string reponse = get(requete);
  if (echec_diffusion(reponse)) {
    if (interactif) attention("ERROR " + debut(reponse, 120));
    return true;
  }
  const std::vector<CanalDiffusion> canaux = lire_canaux(reponse);
  if (canaux.empty()) {
    if (interactif) attention("No channel in data base");
    return true;
  }
  const CanalDiffusion* choisi = nullptr;
  if (!voulu.empty()) {
    // A wanted channel was asked for by number, so the answer is used only if it holds exactly one
    // record.
    if (canaux.size() == 1) choisi = &canaux.front();
  } else if (interactif) {
    std::vector<std::string> lignes;
    for (const CanalDiffusion& c : canaux) lignes.push_back(c.texte_numero + " >> " + c.nom);
    lignes.push_back("QUIT DIAPOVALDORE");
    const std::optional<int> i = choix_parmi("&Choose a channel", lignes, 0);
    // The quit line was added after the channels, so its index equals their count: with 3
    // channels, 0 to 2 choose one and 3 quits.
    if (i && *i == static_cast<int>(canaux.size())) {
      if (crochets.quitter) crochets.quitter();
      return true;
    }
    if (i && *i >= 0 && *i < static_cast<int>(canaux.size())) choisi = &canaux[size_t(*i)];
  }
  if (!choisi) return true;
  {
    std::lock_guard<std::mutex> v(verrou_);
    nom_canal_ = choisi->nom;
    compe_canal_ = choisi->compe;
    modele_canal_ = choisi->modele;
  }
  canal_suivi_.store(choisi->numero, std::memory_order_release);
  if (!voulu.empty()) {
    // Set last, after the names and the channel number, so that a thread that sees the flag also
    // sees the data it announces.
    changement_en_attente_.store(true, std::memory_order_release);
    return false;
  }
  afficher_canal(true);
  return true;
}

// Brings the screen in line with the channel read: closes a different competition, opens the
// channel's own if none is open, then shows the model if it changed. The normal exits go through
// fin, which notes the time and frees the channel reader.
void ClientDiffusion::afficher_canal(bool interactif) {
  changement_en_attente_.store(false, std::memory_order_release);
  std::string compe, modele;
  {
    std::lock_guard<std::mutex> v(verrou_);
    compe = compe_canal_;
    modele = modele_canal_;
  }
  auto fin = [this] {
    {
      std::lock_guard<std::mutex> v(verrou_);
      derniere_lecture_canal_ms_ = maintenant_ms();
    }
    lecteur_canal_occupe_.store(false, std::memory_order_release);
  };
  const std::string ouverte = crochets.compe_ouverte ? crochets.compe_ouverte() : "";
  if (compe.empty()) {
    if (interactif) information("There is no competition on this channel now");
    return fin();
  }
  if (!ouverte.empty() && ouverte != compe) {
    {
      std::lock_guard<std::mutex> v(verrou_);
      // With the shown model forgotten, the comparison further down finds a change and the model
      // is shown in the newly opened competition, even under the same name.
      modele_montre_.clear();
    }
    bool ferme = false;
    try {
      ferme = crochets.fermer_compe && crochets.fermer_compe();
    } catch (const std::exception& e) {
      noter_exception_avalee(std::string("afficher_canal: ") + e.what());
    }
    if (!ferme) {
      if (interactif) attention("Cannot close the competition");
      return fin();
    }
  }
  // Asked again because the closing above may have changed the answer. If the right competition
  // was already open, the opening is skipped.
  std::string id = crochets.compe_ouverte ? crochets.compe_ouverte() : "";
  if (id.empty() && crochets.ouvrir_compe) {
    crochets.ouvrir_compe(compe);
    id = crochets.compe_ouverte ? crochets.compe_ouverte() : "";
  }
  // When the opening failed, the identifier is still empty and modele_montre_ is not updated, so a
  // later call can still show the model.
  if (!id.empty()) {
    bool changer = false;
    {
      std::lock_guard<std::mutex> v(verrou_);
      compe_montree_ = id;
      // The comparison and the update share one lock, while the hooks are called after it is
      // released, so they can use the client's locking accessors. Reading the same model twice
      // shows it once.
      changer = modele != modele_montre_;
      if (changer) modele_montre_ = modele;
    }
    if (changer && !modele.empty() && crochets.montrer_modele) crochets.montrer_modele(modele);
    if (changer && modele.empty() && interactif)
      information("There is nothing to display on this channel now");
  }
  fin();
}

void ClientDiffusion::demarrer(std::thread& fil, std::function<void()> corps) {
  // Assigning to a std::thread that is still joinable ends the program, so the previous worker is
  // joined even if it has finished its work.
  if (fil.joinable()) fil.join();
  fil = std::thread(std::move(corps));
}

// Starts a background reading of the channel now followed. It is not interactive, so the worker
// opens no dialog and leaves a change pending.
void ClientDiffusion::lancer_suivi_canal() {
  if (lecteur_occupe()) return;
  {
    std::lock_guard<std::mutex> v(verrou_);
    if (canal_voulu_ == "0") return;
    // When the followed channel is 0 this becomes "0", and prendre_lecteur_canal then refuses the
    // reading.
    canal_voulu_ = std::to_string(canal_suivi());
  }
  // The busy flag is taken here, in the main thread, before the worker starts.
  if (!prendre_lecteur_canal()) return;
  demarrer(fil_canal_, [this] { lire_canal_pris(false); });
}

void ClientDiffusion::lancer_relecture_telecommande() {
  // The remote control is obeyed on display stations only.
  if (!crochets.poste_affichage || !crochets.poste_affichage()) return;
  if (lecteur_canal_occupe_.load(std::memory_order_acquire)) return;
  bool libre = false;
  // The flag is taken before the thread starts, so a second call made meanwhile cannot start
  // another reader; relire_telecommande releases it.
  if (!lecteur_distant_occupe_.compare_exchange_strong(libre, true, std::memory_order_acq_rel))
    return;
  demarrer(fil_distant_, [this] { relire_telecommande(); });
}

// Worker body that fetches what this computer and session should display. An unreadable answer
// changes nothing, and the time and the busy flag are updated even after an exception derived from
// std::exception.
void ClientDiffusion::relire_telecommande() {
  try {
    std::string systeme, session;
    {
      std::lock_guard<std::mutex> v(verrou_);
      systeme = systeme_;
      session = session_;
    }
    const std::string ordinateur = crochets.nom_ordinateur ? crochets.nom_ordinateur() : "";
    const InfoAffichage i = lire_info_affichage(
        get(std::string(requetes_web::diffusion_info_ecran) + "?System=" + encoder_url(systeme) +
            "&Computer=" + encoder_url(ordinateur) + "&Session=" + encoder_url(session)));
    if (i.lue) {
      std::lock_guard<std::mutex> v(verrou_);
      // A change of channel forgets the shown model, so the next afficher_canal shows the new
      // channel's model even if it has the same name.
      if (i.canal != canal_suivi()) modele_montre_.clear();
      canal_suivi_.store(i.canal, std::memory_order_release);
      texte_distant_ = i.texte;
      // Without a visibility character in the answer, the present visibility stays.
      if (i.avec_visible) visible_ = i.visible;
    }
  } catch (const std::exception& e) {
    noter_exception_avalee(std::string("relire_telecommande: ") + e.what());
  }
  {
    std::lock_guard<std::mutex> v(verrou_);
    derniere_lecture_distante_ms_ = maintenant_ms();
  }
  // Released last, once the results and the time are stored, so the next reading starts from a
  // complete state.
  lecteur_distant_occupe_.store(false, std::memory_order_release);
}

// Registers this station under a session name, asking again after each failure until the service
// accepts or the user cancels.
void ClientDiffusion::ConnectRemoteControl1Click() {
  // A station that is not a display station is never registered for remote control.
  if (!crochets.poste_affichage || !crochets.poste_affichage()) {
    attention("Remote control is for display stations only");
    return;
  }
  bool sans_mot_de_passe = false;
  {
    std::lock_guard<std::mutex> v(verrou_);
    // The password is checked as well as the system, because the registration below sends its
    // digest.
    sans_mot_de_passe = systeme_.empty() || mot_de_passe_.empty();
  }
  if (sans_mot_de_passe && !connecter_diffusion()) return;
  // Remote control is off while the user is asked, and stays off if the dialog is cancelled.
  telecommande_.store(false, std::memory_order_release);
  for (;;) {
    std::string saisie = session(), vide;
    bool ok = false;
    lire_champs("string", "", "&Remote controlled session\rSession identifier, ex: 1  2L  2R", ok,
                saisie, vide, "");
    if (!ok) return;
    // The cleaned name is stored before the request, so it is proposed again after a failure and
    // used by later readings.
    const std::string s = nettoyer_session(saisie);
    {
      std::lock_guard<std::mutex> v(verrou_);
      session_ = s;
    }
    const std::string ordinateur = crochets.nom_ordinateur ? crochets.nom_ordinateur() : "";
    // The registration changes the service's data: it carries the accepted password's digest.
    const std::string reponse =
        get(std::string("/prog") + requetes_web::diffusion_telecommande +
            "?System=" + encoder_url(systeme()) + "&Computer=" + encoder_url(ordinateur) +
            "&Session=" + encoder_url(s) + "&Pass=" + encoder_url(empreinte()));
    if (echec_diffusion(reponse)) {
      attention(reponse.find("password") != std::string::npos ? "BAD PASSWORD"
                                                              : "ERROR " + debut(reponse, 120));
      continue;
    }
    telecommande_.store(true, std::memory_order_release);
    if (crochets.activer_visibilite) crochets.activer_visibilite();
    // An answer containing "deja" starts a reading at once; otherwise the user is told that the
    // station waits for a command.
    if (reponse.find("deja") != std::string::npos)
      lancer_relecture_telecommande();
    else
      information("New connection, waiting for a remote command");
    if (crochets.rafraichir_legendes) crochets.rafraichir_legendes();
    return;
  }
}

// Shows a model picked from the service's list without going through a channel: neither the
// followed channel nor modele_montre_ is changed here.
void ClientDiffusion::Loadamodel1Click() {
  if (!connecte() && !connecter_diffusion()) return;
  const std::string reponse =
      get(std::string(requetes_web::diffusion_modeles) + "?System=" + encoder_url(systeme()) +
          "&encoding=" + encoder_url("iso-8859-1"));
  if (echec_diffusion(reponse)) {
    attention("ERROR " + debut(reponse, 120));
    return;
  }
  const std::vector<ModeleDiffusion> modeles = lire_modeles(reponse);
  if (modeles.empty()) {
    attention("No model in data base");
    return;
  }
  std::vector<std::string> lignes;
  for (const ModeleDiffusion& m : modeles) lignes.push_back(m.nom + " >> " + m.titre);
  const std::optional<int> i = choix_parmi("Choose a model", lignes, 0);
  // Covers a dismissed list as well as an index outside the models.
  if (!i || *i < 0 || *i >= static_cast<int>(modeles.size())) return;
  if (crochets.montrer_modele) crochets.montrer_modele(modeles[size_t(*i)].nom);
}

// The single client is built at the first call; its destructor, run at program exit, waits for the
// workers.
ClientDiffusion& client_diffusion() {
  static ClientDiffusion c;
  return c;
}

}  // namespace valdore
