/*
 * Connects the endpoint, the result sender and intake, the data service and client, discovery and
 * the chat to the rest of the program. installer_reseau_programme does the wiring: it fills the
 * callbacks through which these parts ask for the port, the open competition or the operator's
 * consent, then installs the two objects the program calls. Incoming datagrams arrive through the
 * endpoint's handlers, and calls from the program go out through the service methods. The
 * endpoint, sender and intake are single instances held in function statics, so a change of
 * sending mode is seen everywhere. Results waiting for an acknowledgement are also kept in a
 * recovery file.
 */
#include "network/network_services.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "entities/competition_storage.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "network/apparatus_simulator.h"
#include "network/chat.h"
#include "network/competition_data.h"
#include "network/cyrano_frames.h"
#include "network/cyrano_link.h"
#include "network/station_messages.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"
#include "services/document_services.h"
#include "services/web_services.h"
#include "tables/cards.h"
#include "tables/general_matches.h"
#include "tables/received_results.h"
#include "tables/result_xml.h"
#include "tables/table_store.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

namespace valdore {

void ServicesReseauStation::choisir_version_protocole(const std::string& version) {
  fixer_version_trames_cyrano(version);
}
void ServicesReseauStation::cyrano_v11() { fixer_version_trames_cyrano("1.1"); }

int ServicesReseauStation::ouvrir_port_udp() { return point_.ouvrir_port_udp(); }

void ServicesReseauStation::envoyer_udp(const std::string& adresse, int port,
                                        const std::string& texte) {
  point_.envoyer_udp(adresse, port, texte);
}

// The message carries the station port, so a port must be open before it is built; without one
// nothing is sent and the result is false. True means only that the request was handed to every
// discovery port, since a send reports no failure to its caller.
bool diffuser_demande_applis_lancees(PointReseau& point, int numero) {
  if (point.ouvrir_port_udp() < 0) return false;
  const std::string m = "|VLD1|" + nom_ordinateur() + "|" + std::to_string(point.port()) + "|" +
                        fenetre_application().titre_produit() +
                        "|DemandeAppliLancee|&numero=" + std::to_string(numero) + "&|";
  for (int p = PORT_DIFFUSION_PREMIER; p <= PORT_DIFFUSION_DERNIER; ++p) point.diffuser_udp(p, m);
  return true;
}

namespace {
// A window of the network that start-up installs, or the word that it is not there yet.
void montrer_fenetre(const std::function<void()>& montrer) {
  if (montrer)
    montrer();
  else
    information(texte("partie_pas_encore_disponible"));
}
}  // namespace

void ServicesReseauStation::montrer_configuration() {
  montrer_fenetre(montrer_fenetre_configuration);
}
void ServicesReseauStation::montrer_reception() { montrer_fenetre(montrer_fenetre_reception); }
void ServicesReseauStation::ouvrir_chat() { montrer_fenetre(montrer_fenetre_chat); }
void ServicesReseauStation::init_textes_reception() {
  if (textes_reception) textes_reception();
}
// Besides refreshing the counters, each call lets the intake broadcast its sending policy, on a
// main station with a competition open. If the calls stop, so does this broadcast.
void ServicesReseauStation::maj_compteurs_udp() {
  if (compteurs_reception) compteurs_reception();
  if (competition_ouverte() && !estAuxiliaireOuDiapo())
    reception_resultats().diffuser_politique(id_reseau_courant());
}

// The holder is a function static, so it exists from the first call, even one made while other
// globals are still being initialised. The caller gets a reference and assigns the window's
// function through it.
std::function<void()>& fenetre_mode_envoi() {
  static std::function<void()> f;
  return f;
}

std::function<void()>& fermeture_mode_envoi() {
  static std::function<void()> f;
  return f;
}

std::function<void()>& avant_plan_mode_envoi() {
  static std::function<void()> f;
  return f;
}

// The initialiser is there for its call, which registers the holder before main; nothing reads the
// constant itself.
[[maybe_unused]] const bool instantane_fenetre_mode_envoi =
    enregistrer_instantane_couture("fenetre_mode_envoi", instantane_stockage(&fenetre_mode_envoi));
[[maybe_unused]] const bool instantane_fermeture_mode_envoi = enregistrer_instantane_couture(
    "fermeture_mode_envoi", instantane_stockage(&fermeture_mode_envoi));
[[maybe_unused]] const bool instantane_avant_plan_mode_envoi = enregistrer_instantane_couture(
    "avant_plan_mode_envoi", instantane_stockage(&avant_plan_mode_envoi));

// False tells the caller that no window function has been installed.
bool LiaisonStation::montrer_mode_envoi() {
  if (!fenetre_mode_envoi()) return false;
  fenetre_mode_envoi()();
  return true;
}

// The one sender of the program. choisir_mode_envoi and fixer_principal both write its mode and
// destination, so the later call wins.
EnvoiResultats& envoi_resultats() {
  static EnvoiResultats e;
  return e;
}

// A result counts as waiting only on an auxiliary or display station. The number is compared as
// text, the form in which the sender keeps it.
bool resultat_tableau_en_attente(Alo* nom_tableau, int numero) {
  if (!nom_tableau || !estAuxiliaireOuDiapo()) return false;
  const EnvoiResultats& e = envoi_resultats();
  return e.nb_non_acquittes() > 0 &&
         e.attend_numero(AloToTexte(nom_tableau), std::to_string(numero));
}
ReceptionResultats& reception_resultats() {
  static ReceptionResultats r;
  return r;
}

// An empty path means there is no recovery file, and saving and recovering then do nothing. The
// sender must already be in datagram mode: a recovery attempted before fixer_principal or
// choisir_mode_envoi has set it finds nothing.
std::string chemin_matchs_sans_ak() {
  if (!mode_auxiliaire() || !ouvertDuReseau() || !envoi_resultats().mode_udp) return "";
  const std::string temp = dossier_configuration() + "/temp";
  if (!creer_dossier(temp)) return "";
  // The identifier came from the main computer's announcement: made fit for a file name, so
  // that it cannot lead the file out of the folder.
  return temp + "/matchs_sans_ak-" + nom_fichier_sur(id_reseau_courant()) + ".txt";
}

namespace {

// Removes blanks and tabs at both ends, not inside; a text made only of them becomes empty.
std::string sans_blancs(const std::string& t) {
  const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// The loop also runs when i equals the size, so a trailing dot yields an empty last part and is
// refused: "1.2.3." fails there, and "1.2.3" fails on the count of parts. The limit of three
// digits comes before std::stoi, which therefore cannot go out of range.
bool ipv4_valide(const std::string& ip) {
  int parties = 0;
  size_t i = 0;
  while (i <= ip.size()) {
    size_t j = ip.find('.', i);
    if (j == std::string::npos) j = ip.size();
    const std::string p = ip.substr(i, j - i);
    if (p.empty() || p.size() > 3 || p.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(p) > 255)
      return false;
    ++parties;
    i = j + 1;
  }
  return parties == 4;
}

}  // namespace

// Datagram mode is switched off first and comes back only after every check, so a refused address
// or port leaves the sender out of it. The returned text is empty on success or when datagrams are
// not wanted, otherwise it names the refusal.
std::string choisir_mode_envoi(bool udp, std::string ip, std::string port) {
  EnvoiResultats& e = envoi_resultats();
  e.mode_udp = false;
  if (!udp) return "";
  ip = sans_blancs(ip);
  port = sans_blancs(port);
  if (!ipv4_valide(ip)) return "IP_incorrect";
  const int p = lire_port_udp(port);
  if (p < 0) return "port_incorrect";
  PointReseau& point = point_reseau_programme();
  // The station's own address and port are refused, since its results would come back to itself.
  if (ip == point.premiere_ip_locale() && p == point.port()) return "erreur";
  e.mode_udp = true;
  e.ip_principal = ip;
  e.port_principal = p;
  // Announces this station's address and port to the main computer; the handler for this tag is
  // set in brancher_resultats.
  point.envoyer_udp(ip, p,
                    "|voicimonipcommeauxiliaire|" + point.premiere_ip_locale() + ":" +
                        std::to_string(point.port()));
  return "";
}

// Separates the entities from the bouts in appliquer_element_recu. A kind missing from this list
// is treated as a bout and needs a "poultab" attribute.
bool classe_entite_recue(const std::string& genre) {
  for (const char* c : {"tireur", "equipe", "club", "ligue", "nation", "arbitre", "assistant"})
    if (genre == c) return true;
  return false;
}

namespace {

// An entity made or changed on an auxiliary: checked (a class this competition has a table
// for, an object readable from its attribute) before it is merged.
int appliquer_entite_recue(const std::string& genre, Alo* element, const std::string& poste) {
  Alo* classe = StrToSym(genre);
  const std::string objet = get_prop_texte(element, StrToSym("objet"));
  std::string faute;
  // A team is also refused in an individual competition, even if a table exists for its class.
  if (!fiche_table(classe) || (genre == "equipe" && est_individuelle()))
    faute = "classe sans table";
  else if (objet.empty())
    faute = "objet absent";
  if (faute.empty()) {
    Alo* v = nullptr;
    try {
      // The object is built only to prove that the text reads as one; the merge below starts again
      // from the text. The trial object is then released if its count is zero.
      v = XMLToObjet(element);
    } catch (const erreur_gene& e) {
      faute = e.message();
    }
    if (faute.empty() && !est_objet(v)) faute = "pas un objet";
    if (v && compte(v) == 0) liberer(v);
  }
  if (!faute.empty()) {
    console("ERROR : " + genre + " " + faute + " (" + poste + ")");
    return -1;
  }
  mettre_a_jour_entite_recue(classe, objet, poste);
  console("FROM " + poste + " : " + genre + " " + objet.substr(0, 80));
  return 1;
}

}  // namespace

// The result is positive when something was applied, 0 when the element has no "poultab" to place
// it by, and -1 when it was refused. For an entity the value is 1; for a bout it is the count
// given by the reader.
int appliquer_element_recu(const std::string& genre, Alo* element, int no_phase,
                           const std::string& poste) {
  if (classe_entite_recue(genre)) return appliquer_entite_recue(genre, element, poste);
  const std::string pt = get_prop_texte(element, StrToSym("poultab"));
  if (pt.empty()) return 0;
  // The first character chooses the reader: "12" is taken as a pool number, while "A32" is taken
  // as a tableau name.
  const bool poule = pt[0] >= '0' && pt[0] <= '9';
  ResultatRecu r;
  if (genre == "match") {
    r = poule ? XML_to_poule_(element) : XML_to_tableau_(element, nullptr);
  } else if (genre == "rencontre") {
    r = poule ? XML_to_poule_rencontre_(element, no_phase) : XML_to_tableau_(nullptr, element);
  } else {
    console("ERROR : " + genre + " " + pt + " : élément reçu non traité");
    return -1;
  }
  return r.applique ? r.compte : -1;
}

void ServicesReseauStation::envoyer_au_principal() { envoi_resultats().envoyer(); }
// A result registered for its acknowledgement is in the recovery file at once, not at the
// next saving step two seconds later: an auxiliary that crashes meanwhile offers it back.
void ServicesReseauStation::envoyer_resultat_au_principal(const std::string& texte) {
  envoi_resultats().envoyer_resultat(texte);
  if (envoi_resultats().modifie) sauver_matchs_sans_ak();
}
bool ServicesReseauStation::envoi_resultats_udp() { return envoi_resultats().mode_udp; }
// Outside datagram mode nothing is registered. The recovery file is written at once, but only if
// registering left the list marked as changed.
void ServicesReseauStation::ajouter_non_acquitte(const std::string& document) {
  if (!envoi_resultats().mode_udp) return;
  envoi_resultats().enregistrer(document);
  if (envoi_resultats().modifie) sauver_matchs_sans_ak();
}
// This does not write the recovery file itself, unlike registering, so the file can name the
// result until the next save.
void ServicesReseauStation::oter_non_acquitte(const std::string& poul_tab, int numero) {
  envoi_resultats().oter(poul_tab, std::to_string(numero));
}
void ServicesReseauStation::oter_non_acquitte_places(int, int numero, int place1, int place2) {
  envoi_resultats().oter_places(std::to_string(numero), std::to_string(place1),
                                std::to_string(place2));
}

std::string ServicesReseauStation::match_en_xml(Alo* poule, int numero_match, int place1,
                                                int place2, Alo* cellule1, Alo* cellule2,
                                                const std::string& statut1,
                                                const std::string& statut2,
                                                const std::string& code) {
  // The pool carries the referees (arbitre, arbitreVideo) the element lists; a typed pool
  // bout has no match list, so no lamps, priority nor side.
  Alo* feuille = get_prop(poule, StrToSym("les_tir_feuille"));
  BoutXml b;
  b.poule = get_prop_entier(poule, StrToSym("numero"));
  b.match = poule;
  b.numero = numero_match;
  b.place1 = place1;
  b.place2 = place2;
  // Place n is read at index n - 1 of the list: place 3 reads nieme(feuille, 2). A place of 0
  // would give index -1.
  b.tireur1 = nieme(feuille, place1 - 1);
  b.tireur2 = nieme(feuille, place2 - 1);
  b.resultat1 = nieme(cellule1, 1);
  b.resultat2 = nieme(cellule2, 1);
  b.statut1 = statut1;
  b.statut2 = statut2;
  b.cartons1 = nieme(cellule1, POS_CARTONS_CELLULE);
  b.cartons2 = nieme(cellule2, POS_CARTONS_CELLULE);
  // The qualified name reaches the free function; inside the class the plain name finds this
  // method and hides the other.
  return ::valdore::match_en_xml(b, code);
}
std::string ServicesReseauStation::entete_xml_rivirer(const std::string& nom_document) {
  return ::valdore::entete_xml_rivirer(nom_document);
}
std::string ServicesReseauStation::fin_xml_rivirer(const std::string& nom_document) {
  return ::valdore::fin_xml_rivirer(nom_document);
}

// Gives a list of (place1 place2) pairs for the bouts of this pool still waiting for an
// acknowledgement, or null when there are none. Each pair is added in front, so the bout
// registered last comes first.
Alo* ServicesReseauStation::matchs_non_acquittes_poule(int, int numero) {
  Alo* r = nullptr;
  const std::string pt = std::to_string(numero);
  for (const std::string& e : envoi_resultats().termines_sans_ak) {
    if (e.empty() || attribut_document(e, "PoulTab") != pt) continue;
    const int a = std::atoi(attribut_document(e, "Place1").c_str());
    const int b = std::atoi(attribut_document(e, "Place2").c_str());
    r = cons(cons(IntToEnt(a), cons(IntToEnt(b), nullptr)), r);
  }
  return r;
}

// The local time written with the results is the one recuperer_matchs_sans_ak shows to the
// operator when it offers them again.
void ServicesReseauStation::sauver_matchs_sans_ak() {
  const std::string chemin = chemin_matchs_sans_ak();
  if (chemin.empty()) return;
  char quand[32];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(quand, sizeof quand, "%Y-%m-%d %H:%M:%S", &tm);
  envoi_resultats().sauver_recuperation(chemin, quand);
}

// Puts the bouts of the recovery file back into the sender's waiting list and returns how many
// were taken. It returns 0 without asking anything when there is no file, when the phase is
// neither pools nor tableaux, or when the file holds no document for that phase.
int recuperer_matchs_sans_ak() {
  const std::string chemin = chemin_matchs_sans_ak();
  if (chemin.empty() || !fichier_existe(chemin)) return 0;
  Alo* phase = nullptr;
  Alo* etape = nullptr;
  int tour = 0;
  etat_formule(phase, etape, tour);
  const bool poules = phase == StrToSym("poules");
  if (!poules && phase != StrToSym("tableaux")) return 0;
  const std::optional<std::string> contenu = lire_fichier(chemin);
  if (!contenu) return 0;
  std::string quand;
  const std::vector<std::string> docs =
      EnvoiResultats::documents_recuperes(*contenu, poules, quand);
  if (docs.empty()) return 0;
  auto a = [](const std::string& d, const char* n) { return attribut_document(d, n); };
  auto bout = [&](const std::string& d) {
    return a(d, "Nom1") + " " + a(d, "Score1") + "/" + a(d, "Score2") + " " + a(d, "Nom2");
  };
  std::string m = "This competition was closed last time: " + sans_blancs(quand) + "\rWITH " +
                  std::to_string(docs.size()) + " completed matches not sent to valdore main";
  // Four bouts at most are listed: with six, the message shows four lines and then "...".
  for (size_t i = 0; i < docs.size() && i < 4; ++i)
    m += "\r" + texte_maj(poules ? "poule" : "tableau") + " " + a(docs[i], "PoulTab") + " " +
         bout(docs[i]);
  if (docs.size() > 4) m += "\r...";
  m += "\rDo you want to recover all or some of these matches?";
  if (!question_jaune(m, true)) return 0;
  bool tous = question("Do you want to recover them all?", true);
  bool aucun = false;
  EnvoiResultats& e = envoi_resultats();
  int pris = 0;
  for (const std::string& d : docs) {
    if (aucun) break;
    bool prendre = tous;
    if (!tous) {
      // Yes, No, No to all, Yes to all; closing the question skips the bout.
      const std::optional<int> c = choix_parmi(
          "Recover " + bout(d) + " ?",
          {texte_maj("oui"), texte_maj("non"), texte_maj("non_a_tous"), texte_maj("oui_a_tous")},
          0);
      // tous and aucun carry an answer on to the following bouts. With three bouts, "No" then "Yes
      // to all" skips the first, takes the second, and takes the third without asking.
      prendre = c && (*c == 0 || *c == 3);
      tous = c && *c == 3;
      aucun = c && *c == 2;
    }
    if (!prendre) continue;
    e.termines_sans_ak.push_back(d);
    // Marks the list as changed, the flag tested here before the recovery file is written.
    e.modifie = true;
    ++pris;
  }
  return pris;
}

void ServicesReseauStation::traiter_flot_udp() { reception_resultats().traiter_flot(); }

// The timer names the "resultats" folder of the competition folder; the auxiliaries write
// "Resultats": the intake finds it whatever its case.
void ServicesReseauStation::lire_fichier_resultat(const std::string& dossier) {
  // The intake wants the competition folder, so the last component is taken off: "x/resultats"
  // becomes "x". A trailing slash would take off nothing but the slash, and the intake would then
  // look one level too deep.
  reception_resultats().lire_fichiers(std::filesystem::path(dossier).parent_path().string());
}
void ServicesReseauStation::lire_fichiers_resultats(const std::string& dossier) {
  lire_fichier_resultat(dossier);
}

void LiaisonStation::sauver_resultats_non_acquittes() { services_reseau().sauver_matchs_sans_ak(); }
LiaisonAppareils::CompteursTermines LiaisonStation::compter_termines() {
  EnvoiResultats& e = envoi_resultats();
  CompteursTermines c;
  // A tick without a touch only moves the chrono; a touch moves the score.
  c.simulation_chrono = simulation_appareils().tics_sans_touche;
  c.simulation_score = simulation_appareils().tics_touche;
  c.udp = e.mode_udp;
  // Outside datagram mode only the simulation counts are filled in; the two result counts keep
  // their defaults.
  if (!c.udp) return c;
  c.termines = e.compter_termines();
  c.sans_accuse = e.nb_non_acquittes();
  return c;
}
// The list is marked as changed as well as emptied, because the recovery file may still hold the
// results just dropped.
void LiaisonStation::vider_resultats_non_acquittes() {
  envoi_resultats().termines_sans_ak.clear();
  envoi_resultats().modifie = true;
}

// What the result sender and the intake reach of the run: the endpoint, the open
// competition, the console and the clock.
void brancher_resultats(PointReseau& point) {
  EnvoiResultats& e = envoi_resultats();
  e.dossier_competition = [] { return fenetre_application().dossier_competition(); };
  // The endpoint is captured by reference and the sender is a function static, so the endpoint
  // passed here must live as long as the program uses the sender.
  e.envoyer_udp = [&point](const std::string& a, int p, const std::string& t) {
    point.envoyer_udp(a, p, t);
  };
  e.ip_locale = [&point] { return point.premiere_ip_locale(); };
  e.port_local = [&point] { return point.port(); };
  e.console = [](const std::string& l) { console(l); };
  e.maintenant_ms = [] { return horloge().millisecondes(); };
  ReceptionResultats& r = reception_resultats();
  r.id_reseau = [] { return id_reseau_courant(); };
  // These are copies, so the sender's functions must be set before this point, and replacing one
  // of them later does not change the intake's.
  r.envoyer_udp = e.envoyer_udp;
  r.console = e.console;
  r.maintenant_ms = e.maintenant_ms;
  // The source is read when an element is applied, not when the function is installed, so it names
  // the station whose results are being handled at that moment.
  r.appliquer = [](const std::string& genre, Alo* element, int no_phase) {
    return appliquer_element_recu(genre, element, no_phase, reception_resultats().source_en_cours);
  };
  r.charger_au_premier_passage = [](size_t n) {
    return question(std::to_string(n) + " " + texte("fichiers_XML_en_attente"), true);
  };
  // An auxiliary or display station ignores results sent to it; only a station in neither mode
  // takes them in.
  point.resultats_auxiliaires = [](const std::string& t, const std::string& a, int p) {
    if (!mode_auxiliaire() && !mode_diapo()) reception_resultats().traiter_no_resu(t, a, p);
  };
  point.gestionnaires["|maintoaux-finmatch-ak|"] =
      [](const std::string&, int, const std::string& t) { envoi_resultats().traiter_accuse(t); };
  // An auxiliary announces itself: it hears the sending policy from then on.
  point.gestionnaires["|voicimonipcommeauxiliaire|"] = [](const std::string& a, int p,
                                                          const std::string& t) {
    // The mode is tested before the approval, because the approval may put a question to the
    // operator. It is the sender of the datagram that must be approved, not the address written in
    // the text.
    if (mode_auxiliaire() || mode_diapo() || !competition_ouverte()) return;
    if (station_approuvee(a, p)) reception_resultats().est_annonce_auxiliaire(t);
  };
  // The main computer's sending policy, taken from the main computer alone.
  point.gestionnaires["|quandenvoyeraprincipal|"] = [](const std::string& a, int,
                                                       const std::string& t) {
    if (!mode_auxiliaire() || !competition_ouverte()) return;
    // In datagram mode the main computer is the one results are sent to; otherwise it is the one
    // the data client was given.
    const std::string principal =
        envoi_resultats().mode_udp
            ? envoi_resultats().ip_principal
            : services_station_programme().client_donnees().adresse_principal;
    if (a != principal) return;
    const std::string etiquette = "|quandenvoyeraprincipal|";
    // The text is the tag, the network identifier, "|" and a digit: for the identifier "abc",
    // "|quandenvoyeraprincipal|abc|2" sets choice 2. A policy for another competition is ignored.
    const size_t barre = t.find('|', etiquette.size());
    if (barre == std::string::npos ||
        t.substr(etiquette.size(), barre - etiquette.size()) != id_reseau_courant())
      return;
    const int choix = std::atoi(t.c_str() + barre + 1);
    // The digit is checked as well as the range, because std::atoi returns 0 for text that is not
    // a number and 0 is a valid choice.
    if (choix >= 0 && choix <= 4 && t.size() > barre + 1 &&
        std::isdigit((unsigned char)t[barre + 1]))
      fixer_choix_envoi_principal(choix);
  };
}

void ServicesReseauStation::diffuser_askipconfig() { valdore::diffuser_askipconfig(true); }

// The functions installed here hold references to this object's members and to its endpoint, and
// some are stored in the endpoint and the station context. The object must therefore outlive them,
// which the function static in services_station_programme provides.
void ServicesReseauStation::brancher_donnees() {
  PointReseau& p = point_;
  ServiceDonnees& sd = service_;
  ClientDonnees& c = client_;
  sd.envoyer = [&p](const std::string& a, int port, const std::string& t) {
    p.envoyer_udp(a, port, t);
  };
  sd.port_propre = [&p] { return p.port(); };
  sd.id_reseau = [] { return id_reseau_courant(); };
  sd.competition_ouverte = [] { return competition_ouverte(); };
  sd.source = [](const DemandeDonnees& d) { return reponse_donnees_competition(d); };
  // A station is served only once the operator accepted it.
  sd.approuver = [](const std::string& adresse, int port) {
    return question(message_args("station_a_approuver", {StrToChaine(adresse), IntToEnt(port)}),
                    false);
  };
  // The results of auxiliaries are heard from the same stations: this computer's, and those
  // the operator approved (asked once for a station that sends results before any request).
  station_approuvee_courante() = [&sd, &p](const std::string& adresse, int port) {
    return p.adresse_locale(adresse) || sd.admettre(adresse, port);
  };
  c.envoyer = sd.envoyer;
  c.port_propre = sd.port_propre;
  c.id_reseau = sd.id_reseau;
  c.individuelle = [] { return est_individuelle(); };
  c.appliquer = [&c](const std::string& classe, const std::string& charge) {
    appliquer_texte_classe(charge, classe, c);
  };
  // Before the formula has a phase there is no symbol to name, and "debut" stands for that state.
  c.phase = [] {
    Symbole* phase = nullptr;
    Symbole* etape = nullptr;
    int tour = 0;
    etat_formule(phase, etape, tour);
    return phase ? phase->nom : std::string("debut");
  };
  c.a_suites_tableaux = [] { return nb_suites_tableaux() > 0; };
  // -1 means that this competition has no table for the class, which differs from 0, a table
  // without entities.
  c.nb_entites_local = [](const std::string& classe) {
    return fiche_table(StrToSym(classe)) ? nb_entites(StrToSym(classe)) : -1;
  };
  c.fermer_sur_erreur = [](const std::string& texte) {
    information(texte);
    fermer_compe(false, false, false);
  };
  c.suivre_envoi_donnees_web = [] {
    services_web().activer_envoi_donnees_web(ouvert_internet() && mode_auxiliaire());
  };
  c.onglets_de_la_phase = [] {
    fenetre_application().maj_onglets();
    aller_au_bon_onglet();
  };
  // The count travels as text, which holds a 64-bit number whole. The string is released right
  // after the call, so maj_compteur_OED must not keep it.
  c.relever_compteur = [](int64_t n) {
    Chaine* t = StrToChaine(std::to_string(n));
    services_reseau().maj_compteur_OED(t, "");
    liberer(t);
  };
  Decouverte& d = decouverte_;
  d.ouvrir_port = [&p] { return p.ouvrir_port_udp(); };
  d.diffuser = [&p](int port, const std::string& t) { p.diffuser_udp(port, t); };
  d.envoyer = sd.envoyer;
  d.ordinateur = [] { return nom_ordinateur(); };
  d.application = [] { return fenetre_application().titre_produit(); };
  // The list starts with the header's default ports; without clearing it, a port in both would
  // receive each request twice.
  d.ports_applis.clear();
  for (int port = PORT_DIFFUSION_PREMIER; port <= PORT_DIFFUSION_DERNIER; ++port)
    d.ports_applis.push_back(port);
  contexte_station().decouverte = [&d](const MessageStation& m, const std::string& adresse) {
    d.traiter(m, adresse);
  };
  p.gestionnaires["|data_request|"] = [&sd](const std::string& a, int port, const std::string& t) {
    sd.memoriser_data_request(a, port, t);
  };
  p.gestionnaires["|data_ack|"] = [&sd](const std::string& a, int port, const std::string& t) {
    sd.recevoir_accuse_paquet(a, port, t);
  };
  // Data are applied only on an auxiliary or display station with a competition open, so a main
  // computer's own data are not replaced by a datagram.
  p.gestionnaires["|data_result|"] = [&c](const std::string& a, int port, const std::string& t) {
    if (estAuxiliaireOuDiapo() && competition_ouverte()) c.traiter_data_result_udp(a, port, t);
  };
}

// On a main station each new stamp also stores the counter in the competition as date_OED_max,
// where relever_compteur_competition finds it again. The base call comes first, since the counter
// is read after it.
Alo* ServicesReseauStation::new_date_OED() {
  if (mode_envoi_aux()) dvpt("error, new_date_OED appelee en ModeVldAuxForSending");
  Alo* t = ServicesReseau::new_date_OED();
  Alo* c = competition_courante();
  if (est_objet(c) && !estAuxiliaireOuDiapo())
    put_prop(c, IntToEnt(static_cast<int32_t>(compteur_OED_)), StrToSym("date_OED_max"));
  return t;
}

// Passes the stamps held in memory to maj_compteur_OED: those of the competition, the formula, the
// entity tables and their rows, the pools, tableaux, rankings and general matches. A new kind of
// stamped object has to be added here, or its stamps are not taken into account.
void ServicesReseauStation::relever_compteur_competition() {
  auto relever = [this](Alo* o) {
    if (est_objet(o)) maj_compteur_OED(get_prop(o, StrToSym("date_OED")), "");
  };
  Alo* c = competition_courante();
  relever(c);
  // The stored maximum also covers a stamp whose object has since been removed, which the walk
  // below cannot find.
  if (est_objet(c)) maj_compteur_OED(get_prop(c, StrToSym("date_OED_max")), "");
  relever(formule_courante());
  for (const std::string& classe : catalogue_classes())
    if (TFicheEntites* t = fiche_table(StrToSym(classe))) {
      relever(t->classe_table);
      // Row 0 is left out; the stamp of the table itself was taken from classe_table just before.
      for (int r = 1; r < t->nb_lignes(); ++r) relever(t->entite(r));
    }
  for (Alo* p : poules_du_cache()) relever(p);
  for (Alo* t : cache_tableaux()) relever(t);
  for (Alo* k = classements_en_memoire(); consp(k); k = cdr(k)) relever(car(k));
  for (Alo* m : matchs_gen()) relever(m);
}

namespace {

// The web service's whole competition in one answer, the loading window shown meanwhile: no
// answer, one that does not read, or a refusal is said on the console and leaves the station
// as it was.
bool charger_competition_entiere(ClientDonnees& client) {
  if (client.debut_chargement) client.debut_chargement();
  int64_t duree_ms = -1;
  const std::string reponse = services_web().donnees_competition_entiere(duree_ms);
  bool ok = false;
  // The refusal is tested first: it is not empty, so it would otherwise be passed to
  // appliquer_data_tout as if it were data.
  if (commence_par_bom(reponse, "false", true)) {
    console(reponse);
  } else if (reponse.empty() || !appliquer_data_tout(reponse, client, duree_ms)) {
    // The competition's data, that may hold any field, are not shown.
    console("ERROR");
  } else {
    ok = true;
  }
  // Reached after success and failure alike, so the loading window does not stay open.
  if (client.cacher_chargement) client.cacher_chargement();
  return ok;
}

}  // namespace

// Prepares the station for its role when a competition opens. What was served before is emptied
// first, then the station either fetches its classes as a client or serves them as the main
// computer. The result is false only when client_web asks for the whole competition and that load
// fails.
bool ServicesReseauStation::init_classes_udp(bool client_web) {
  // On a main computer the counter takes in the existing stamps before the classes are offered to
  // other stations.
  if (competition_ouverte() && !estAuxiliaireOuDiapo() && !ouvertDuReseau())
    relever_compteur_competition();
  service_.vider();
  service_.classes_servies.clear();
  // A station opened from the network fetches its classes from the main computer, or from
  // the web service when it opened the competition from there.
  if (ouvert_client_udp() || (client_web && ouvert_internet())) {
    client_.classe_competition = classe_competition()->nom;
    client_.init_les_classes_a_mettre_a_jour();
    if (client_.debut_chargement) client_.debut_chargement();
  } else if (competition_ouverte() && !estAuxiliaireOuDiapo() && !ouvertDuReseau()) {
    service_.classes_servies = catalogue_classes();
    // The first entry of the catalogue is replaced by the name of the class this competition
    // really has, so the catalogue must keep its competition entry in front.
    service_.classes_servies[0] = classe_competition()->nom;
    // The results intake starts again with this competition: its first poll, and neither
    // the auxiliaries nor the files to retry of the competition opened before.
    reception_resultats().ouverture_competition();
  }
  if (!client_web) return true;
  // A competition created from the web service's data also takes them whole: its client
  // starts from no class received.
  if (!ouvert_client_udp() && !ouvert_internet()) {
    client_.classe_competition = classe_competition()->nom;
    client_.init_les_classes_a_mettre_a_jour();
  }
  return charger_competition_entiere(client_);
}

// The data client is always given the main computer; the result sender is given it only when the
// station is not a display station.
void ServicesReseauStation::fixer_principal(const std::string& adresse, int port) {
  client_.adresse_principal = adresse;
  client_.port_principal = port;
  // A competition opened as the main computer's UDP client sends its results to that
  // computer by datagram: without this, an auxiliary joined over the network would deposit
  // them into a results folder it cannot reach.
  if (mode_diapo()) return;
  EnvoiResultats& e = envoi_resultats();
  e.mode_udp = true;
  e.ip_principal = adresse;
  e.port_principal = port;
}

void ServicesReseauStation::servir_demandes_udp() { service_.servir_demandes_udp(); }

// Updates are requested only by a station opened from the network or the web service, and only
// while a competition is open.
void ServicesReseauStation::client_demande_maj() {
  if ((ouvert_client_udp() || ouvert_internet()) && competition_ouverte())
    client_.client_demande_maj();
}

// Nothing is sent if the table, the piste or its record is missing. The qualified name calls the
// free function, not this method.
void LiaisonStation::envoyer_hello(const std::string& piste, const std::string&, int) {
  TFicheEntites* t = table_pistes();
  Alo* e = t ? piste_par_nom(*t, piste, true) : nullptr;
  if (FichePiste* f = e ? fiche_de_piste(e) : nullptr) valdore::envoyer_hello(*f);
}

// The relay flag is cleared before the send, because renvoyer_disp is given the same record.
void LiaisonStation::envoyer_disp(Alo* piste, const std::string& chrono) {
  FichePiste* f = fiche_de_piste(piste);
  if (!f) return;
  // A bout just installed has no relay ended yet.
  fin_de_relais(*f) = false;
  renvoyer_disp(*f, chrono);
}

// Without an installed panel the answer is false, which lancer_simulation_piste takes as a reason
// not to start.
bool LiaisonStation::panneau_simulation(const std::string& piste, int periode, bool montrer) {
  const auto& panneau = simulateurs_pistes().panneau;
  return panneau && panneau(piste, periode, montrer);
}

// Values outside 1 to 100 are brought to the nearest end: 0 becomes 1 and 150 becomes 100.
void LiaisonStation::fixer_pourcentage_simulation(int pourcentage) {
  simulation_appareils().pourcentage = std::clamp(pourcentage, 1, 100);
}

void LiaisonStation::lancer_simulation_piste(const std::string& piste, const std::string&, int,
                                             int tempo, int) {
  simulation_appareils().toutes_pistes = true;
  // The panel is called without being shown, and the simulator starts only if the panel accepts
  // the piste.
  if (panneau_simulation(piste, tempo, false) && simulateurs_pistes().marche)
    simulateurs_pistes().marche(piste, true);
}

void LiaisonStation::arreter_simulation_piste(const std::string& piste) {
  simulation_appareils().toutes_pistes = false;
  if (simulateurs_pistes().marche) simulateurs_pistes().marche(piste, false);
}

long LiaisonStation::messages_simules() { return simulation_appareils().trames; }

// compter_termines reports the two tick counts, so the simulation figures it gives restart from
// zero too.
void LiaisonStation::raz_compteurs_simulation() {
  SimulationAppareils& s = simulation_appareils();
  s.trames = s.tics_touche = s.tics_sans_touche = 0;
}

// Gives the endpoint and the station context their links to the program. Most are functions asked
// at each use, so a change of mode or of competition is seen without wiring again.
void brancher_point_reseau(PointReseau& point) {
  installer_point_cyrano(&point);
  brancher_resultats(point);
  brancher_chat(point, poste_chat_programme, [](const std::string& texte, bool recu) {
    // The window's function is looked up for each message, so it can be installed after this
    // wiring; until then the text is simply not shown here.
    if (montrer_chat()) montrer_chat()(texte, recu);
  });
  point.cyrano = [](const std::string& trame, const std::string& adresse) {
    recevoir_message_cyrano(trame, adresse);
  };
  point.message_station = [](const std::string& texte, const std::string& adresse) {
    traiter_message_VLD1(texte, adresse);
  };
  point.fermeture = [] { return fermeture_demandee(); };
  point.id_reseau = [] { return id_reseau_courant(); };
  point.poste_diaporama = [] { return mode_diapo(); };
  ContexteStation& c = contexte_station();
  c.poste_diaporama = [] { return mode_diapo(); };
  c.mode_commondata = [] { return mode_commondata(); };
  c.auxiliaire_ou_web = [] { return estAuxiliaireOuDiapo() || ouvert_internet(); };
  c.port = [&point] { return point.port(); };
  c.table_pistes = [&point] {
    return annonce_pistes(point.premiere_ip_locale(), point.port(), nom_ordinateur(),
                          !estAuxiliaireOuDiapo(), id_reseau_courant());
  };
  c.table_pistes_gardee = [] { return derniere_annonce_pistes(); };
  // Answers go through the outgoing relay when one is set, whereas the plain sending function
  // below goes straight to its target.
  c.repondre = [&point](const std::string& a, int p, const std::string& t) {
    point.envoyer_udp_ou_rediriger(a, p, t);
  };
  c.envoyer = [&point](const std::string& a, int p, const std::string& t) {
    point.envoyer_udp(a, p, t);
  };
  c.page = [](const std::string& argument) {
    return services_documents().commande_page_distante(argument);
  };
  // The computer's name is taken once, here, while the application title is asked for each time.
  c.ordinateur = nom_ordinateur();
  c.application = [] { return fenetre_application().titre_produit(); };
}

PointReseau& point_reseau_programme() {
  static PointReseau p;
  return p;
}

// Building the services calls for the endpoint first, so the endpoint is complete before them and
// is destroyed after them, as function statics end in reverse order.
ServicesReseauStation& services_station_programme() {
  static ServicesReseauStation services(point_reseau_programme());
  return services;
}

// The callbacks are filled before the services are handed to the program, so a first call finds
// them in place. No step written here opens the station port; ouvrir_port_udp does that when
// asked.
void installer_reseau_programme() {
  PointReseau& p = point_reseau_programme();
  brancher_point_reseau(p);
  ServicesReseauStation& services = services_station_programme();
  services.brancher_donnees();
  // It is static because its address is handed over below and used after this function has
  // returned.
  static LiaisonStation liaison(p);
  installer_services_reseau(&services);
  installer_liaison_appareils(&liaison);
}

}  // namespace valdore
