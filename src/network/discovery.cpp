/*
 * Lets stations find open competitions and running applications by broadcast messages. A request
 * is wrapped by envelopper with this station's port and broadcast; on the receiving station
 * traiter passes it to the matching method, which answers to the port announced in the message.
 * Answers come back through traiter as well: offers go to recevoir_offre, which fills offres_ and
 * lignes_, and application reports go to pairs_. The call number numero_demande_ ties an offer to
 * the latest call, and vider_offres empties the list before each new one.
 */
#include "network/discovery.h"

#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"

namespace valdore {

namespace {

std::string texte_prop(Alo* o, const char* cle) { return AloToTexte(get_prop(o, sym(cle))); }

// Used for display lines: "&compe=X&" becomes "|compe=X|".
std::string avec_barres(std::string t) {
  for (char& c : t)
    if (c == '&') c = '|';
  return t;
}

}  // namespace

// diffuser_demande sends its message once to each of these ports, so one call makes nine
// broadcasts.
const std::vector<int>& ports_decouverte() {
  static const std::vector<int> p = {50100, 50101, 50102, 50103, 50104, 50105, 50106, 50107, 50108};
  return p;
}

// Each character is replaced by one other, so the length does not change: "A|B^C" becomes "A-B-C".
std::string sans_separateurs(const std::string& texte) {
  std::string t = texte;
  for (char& c : t)
    if (c == '|' || c == '^') c = '-';
  return t;
}

// The destructor goes through vider_offres and so calls offre_recue one last time; whatever that
// hook uses must outlive this object.
Decouverte::~Decouverte() { vider_offres(); }

// The objects are released and both lists emptied before the hook runs, so a display refreshed by
// it finds no freed object.
void Decouverte::vider_offres() {
  liberer(offres_);
  offres_ = nullptr;
  lignes_.clear();
  if (offre_recue) offre_recue();
}

std::string Decouverte::envelopper(const std::string& commande,
                                   const std::string& arguments) const {
  // The port written in the message is the one the other station will answer to; it is -1 when no
  // ouvrir_port hook is set.
  const int port = ouvrir_port ? ouvrir_port() : -1;
  return message_station(ordinateur ? ordinateur() : "", port,
                         application ? application() : "Valdore", commande, arguments);
}

void Decouverte::demander_competitions() {
  if (competition_ouverte()) return;
  // Raised before sending, so that answers to an earlier call no longer match: after the step from
  // 3 to 4, an offer carrying numero=3 is discarded by recevoir_offre.
  ++numero_demande_;
  diffuser_demande(true);
}

// Sends numero_demande_ as it stands; raising it is left to the caller, as demander_competitions
// does. The old offers are dropped first, even when the lack of a port then prevents the sending.
void Decouverte::diffuser_demande(bool competitions) {
  vider_offres();
  if (!ouvrir_port || ouvrir_port() < 0) return;
  const std::string m = envelopper(competitions ? "DemandeCompetition" : "DemandeCommonData",
                                   "&numero=" + std::to_string(numero_demande_) + "&");
  for (int p : ports_decouverte()) diffuser(p, m);
}

void Decouverte::demander_applis_lancees() {
  if (!ouvrir_port || ouvrir_port() < 0) {
    // Asked from the menu: the user sees why no application can answer.
    afficher_texte_aide("DemandeAppliLancee not sent: this station has no UDP port");
    return;
  }
  std::string liste;
  for (int p : ports_applis) liste += std::to_string(p) + " ";
  tracer_si("applilancee", "Sending DemandeAppliLancee to ports " + liste);
  // This request has no arguments and thus no call number; traiter takes the AppliLancee answers
  // as they come.
  const std::string m = envelopper("DemandeAppliLancee", "");
  for (int p : ports_applis) diffuser(p, m);
  // The report window shows the request; the applications that answer are added to it.
  afficher_texte_aide("Sending DemandeAppliLancee to ports " + liste);
}

// Serves both kinds of request, commondata choosing the field names and the command of the answer.
// Nothing is sent when no competition is open or when estAuxiliaireOuDiapo() holds; a missing
// identifier leaves just a trace.
void Decouverte::repondre_demande_competition(const MessageStation& m, const std::string& adresse,
                                              bool commondata) {
  if (!competition_ouverte() || estAuxiliaireOuDiapo()) return;
  const std::string id = id_reseau_courant();
  if (id.empty()) {
    tracer_si(
        "opencompe",
        commondata
            ? "Receiving DemandeCommonData, cannot answer, the CommonData has no network identifier"
            : "Receiving DemandeCompetition, cannot answer, the competition has no network "
              "identifier");
    return;
  }
  Alo* c = competition_courante();
  // The number is returned as the text received, without conversion, because the asking station
  // compares it as text.
  const std::string numero = valeur_argument(m.arguments, "numero");
  const std::string titre =
      sans_separateurs(texte_prop(c, "titre_reduit") + " / " + titre_ligne_competition(c, 200));
  std::string a;
  if (commondata) {
    a = "&CommonData=" + id + "&titre=" + titre + "&numero=" + numero + "&";
  } else {
    // The arguments begin and end with '&', so the last value is closed like the others:
    // "&compe=X&date=...&numero=4&".
    a = "&compe=" + id;
    for (const char* k : {"date", "arme", "sexe", "type_compe"})
      a += std::string("&") + k + "=" + sans_separateurs(texte_prop(c, k));
    a += "&titre=" + titre + "&etat=" + sans_separateurs(texte_etat_competition(false)) +
         "&numero=" + numero + "&";
  }
  // The answer goes to the address the request came from, but to the port announced inside the
  // message.
  envoyer(adresse, m.port, envelopper(commondata ? "OkCommonData" : "OkCompetition", a));
  tracer_si("opencompe", std::string(commondata ? "Receiving DemandeCommonData from "
                                                : "Receiving DemandeCompetition from ") +
                             adresse + ":" + std::to_string(m.port) +
                             " - I anwer: " + (ordinateur ? ordinateur() : "") + " " + id);
}

void Decouverte::recevoir_offre(const MessageStation& m, const std::string& adresse,
                                bool commondata) {
  // The two kinds are blocked by different states: an open competition stops competition offers,
  // while CommonData offers are stopped by estAuxiliaireOuDiapo() or ouvert_internet().
  if (commondata) {
    if (estAuxiliaireOuDiapo() || ouvert_internet()) return;
  } else if (competition_ouverte()) {
    return;
  }
  const std::string entete = std::string(commondata ? "Received open CommonData from "
                                                    : "Received open competition from ") +
                             m.ordinateur + " " + adresse + ":" + std::to_string(m.port);
  // An offer without a number, or with that of an earlier call, stops here, so the list holds
  // answers to the current call.
  if (valeur_argument(m.arguments, "numero") != std::to_string(numero_demande_)) {
    tracer_si("opencompe", entete + " - THE CALL NUMBER IS BAD");
    return;
  }
  // Beyond the path test, the name may have at most 40 characters and no space, dot, wildcard,
  // quote or angle bracket: "cup2" passes these last tests, "cup.2" does not.
  const std::string id = valeur_argument(m.arguments, commondata ? "CommonData" : "compe");
  // The identifier names files of the auxiliary: only a plain, short name is taken.
  if (!nom_sans_chemin(id) || id.size() > 40 || id.find_first_of(" .*?\"<>") != std::string::npos) {
    tracer_si("opencompe", entete + " - BAD IDENTIFIER, refused");
    return;
  }
  // Created once the number and the identifier have been accepted, so a refused offer leaves no
  // object to release.
  Alo* o = creer_objet();
  put_prop(o, IntToEnt(0), sym("numero"));
  put_prop(o, StrToChaine(m.ordinateur), sym("ordinateur"));
  put_prop(o, StrToChaine(adresse), sym("Ip"));
  put_prop(o, IntToEnt(m.port), sym("port"));
  put_prop(o, StrToChaine(id), sym("id_reseau"));
  const std::string titre = valeur_argument(m.arguments, "titre");
  if (!commondata) {
    for (const char* k : {"date", "arme", "sexe", "type_compe"})
      put_prop(o, StrToChaine(valeur_argument(m.arguments, k)), sym(k));
    // An empty title or state leaves the property unset on a competition offer, whereas a
    // CommonData offer always receives titre_ligne, even empty.
    if (!titre.empty()) put_prop(o, StrToChaine(titre), sym("titre_ligne"));
    const std::string etat = valeur_argument(m.arguments, "etat");
    if (!etat.empty()) put_prop(o, StrToChaine(etat), sym("etat"));
  } else {
    put_prop(o, StrToChaine(titre), sym("titre_ligne"));
  }
  // The new offer goes to the head of offres_ and its text to the front of lignes_. The two must
  // keep the same order, so that a line and its object share the same position. An offer received
  // twice gives two entries.
  offres_ = cons(o, offres_);
  lignes_.insert(lignes_.begin(), m.ordinateur + " " + adresse + ":" + std::to_string(m.port) +
                                      " " + avec_barres(m.arguments));
  tracer_si("opencompe", entete + " - adding to the list");
  if (offre_recue) offre_recue();
}

// Answers only when mode_diapo() holds, whether a competition is open or not: compe_ouverte tells
// which, and the competition's fields follow only when it is 1.
void Decouverte::repondre_appli_lancee(const MessageStation& m, const std::string& adresse) {
  if (!mode_diapo()) return;
  const bool ouverte = competition_ouverte();
  std::string a = "&symbole=" + sans_separateurs(code_session_) +
                  "&compe_ouverte=" + (ouverte ? "1" : "0") +
                  "&visible=" + (minimise() ? "0" : "1");
  if (ouverte) {
    Alo* c = competition_courante();
    a += "&compe=" + id_reseau_courant();
    for (const char* k : {"date", "arme", "sexe", "type_compe"})
      a += std::string("&") + k + "=" + sans_separateurs(texte_prop(c, k));
    a += "&titre=" + sans_separateurs(titre_ligne_competition(c, 200)) +
         "&etat=" + sans_separateurs(texte_etat_competition(false));
  }
  const std::string doc = document_visible();
  if (!doc.empty()) a += "&doc=" + sans_separateurs(doc);
  // The closing '&' is added last because the competition and doc fields before it are optional.
  // With neither, the text ends in "&compe_ouverte=0&visible=1&" for a window that is not
  // minimised.
  a += "&";
  envoyer(adresse, m.port, envelopper("AppliLancee", a));
}

// Commands are compared exactly, and one that matches none of these names is ignored. The offer
// and request methods are shared, the last argument telling CommonData from a competition.
void Decouverte::traiter(const MessageStation& m, const std::string& adresse) {
  if (m.commande == "DemandeCompetition") return repondre_demande_competition(m, adresse, false);
  if (m.commande == "DemandeCommonData") return repondre_demande_competition(m, adresse, true);
  if (m.commande == "OkCompetition") return recevoir_offre(m, adresse, false);
  if (m.commande == "OkCommonData") return recevoir_offre(m, adresse, true);
  if (m.commande == "DemandeAppliLancee") return repondre_appli_lancee(m, adresse);
  if (m.commande == "AppliLancee") {
    const std::string l = "PeerOrdi=" + m.ordinateur + " PeerIP=" + adresse +
                          " PeerPort=" + std::to_string(m.port) + " PeerAppli=" + m.application +
                          " " + avec_barres(m.arguments);
    // The line is kept in pairs_ and also added to the help text that demander_applis_lancees
    // opened with its request.
    pairs_.push_back(l);
    ajouter_texte_aide(l);
  }
}

}  // namespace valdore
