/*
 * Finds the display programs running on the network's computers, lists them in one panel per
 * computer, and shows or hides them through UDP text messages. A search broadcasts a request, and
 * the answers reach IdUDPServer1UDPRead, which creates the panel or refreshes the program's row.
 * Each Tinfo holds its pending request in `demande` and the unanswered ticks in `non_reponse`:
 * commands set them, answers clear them, and Timer1Timer repeats requests and then removes or
 * marks silent programs. demarrer_selecteur has to run first, because it binds the socket and
 * starts the timer.
 */
#include "display_selector/selector_window.h"

#include "display_selector/selector_pictures.h"
#include "display_selector/selector_strings.h"
#include "display_support/display_dialogs.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/colours_fonts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace valdore {

namespace {

const char* const VERSION = "ValdoreSwitch version 1.05 (22/04/2021)";
// Limit in bytes for one datagram. It sets the socket's read size, and it is checked again on the
// coded text before sending and on the raw bytes after reading.
constexpr int TAILLE_MAX = 16384;
// Discovery asks every port that a display program can bind: the tournament manager and the
// display station take one of 50100..50109, the piste display one of 50100..50120.
constexpr int PREMIER_PORT_RECHERCHE = 50100, DERNIER_PORT_RECHERCHE = 50120;

Police police_de(const std::string& famille, double taille, bool gras) {
  Police p;
  p.famille = famille;
  p.taille = taille;
  p.gras = gras;
  return p;
}

// Callers that want another font or a picture set it after this call, since the Arial 8 set here
// would replace an earlier choice.
void bouton(Conteneur& parent, Bouton& b, const std::string& legende, int gauche, int haut,
            int largeur, const std::string& indice) {
  b.fixer_legende(legende);
  b.fixer_limites(gauche, haut, largeur, 20);
  b.fixer_police(police_de("Arial", 8, true));
  b.fixer_indice(indice);
  parent.ajouter(b);
}

}  // namespace

// ---- a computer and its panel ----

Tordi::Tordi(int n)
    : PanelOrdi("PanelOrdi" + std::to_string(n)),
      PanelHaut("PanelHaut" + std::to_string(n)),
      ListBox("ListBox" + std::to_string(n)),
      LabelNom("LabelNom"),
      LabelScript("LabelScript"),
      LabelDecompte("LabelDecompte"),
      LabelEtat("LabelEtat"),
      EditScript("EditScript"),
      BtnUpdate("BtnUpdate"),
      BtnUp("BtnUp"),
      BtnDown("BtnDown"),
      BtnA("BtnA"),
      BtnB("BtnB"),
      BtnC("BtnC"),
      BtnD("BtnD"),
      BtnRunPause("BtnRunPause"),
      BtnLeft("BtnLeft"),
      BtnRight("BtnRight"),
      BtnClose("BtnClose"),
      BtnEdit("BtnEdit"),
      BtnShow("BtnShow"),
      BtnHide("BtnHide"),
      btnChoixAffiLumora("btnChoixAffiLumora"),
      btnPageDiapoValdore("btnPageDiapoValdore"),
      BtnSHOWgroupe("BtnSHOWgroupe"),
      BtnHIDEgroupe("BtnHIDEgroupe"),
      BtnPlus("BtnPlus"),
      BtnMoins("BtnMoins") {}

// Relies on row i of ListBox standing for applis[i], so code that adds, removes or reorders
// entries must change both. The result is null when no row is selected. The entry stays owned by
// applis, so the pointer must not be kept after the entry is removed.
Tinfo* Tordi::selection() const {
  const int i = ListBox.indice();
  return i >= 0 && i < static_cast<int>(applis.size()) ? applis[static_cast<size_t>(i)].get()
                                                       : nullptr;
}

// ---- the window ----

TFicheSelectApp::TFicheSelectApp() : Fiche("TFicheSelectApp") {
  // The selector loads no language texts: its dialogs show their keys, its captions are
  // English.
  variante_affichage().nom_programme = "ValdoreSwitch";
  variante_affichage().ligne_session = "Session ValdoreSwith";
  variante_affichage().textes_de_langue = false;
  fixer_legende("AppToShow: Select the Valdore appl to show");
  fixer_limites(60, 60, 985, 617);

  Action1 = &MainMenu1.ajouter("Action1", "Menu");
  Action1->sur_clic = [this] { Action1Click(); };
  SearchValdoreApplicationALLcomputers1 = &Action1->ajouter(
      "SearchValdoreApplicationALLcomputers1", "Get the list of Apps of ALL computers");
  SearchValdoreApplicationALLcomputers1->sur_clic = [this] {
    // Answers from computers not yet listed will create a panel. The flag keeps its value after
    // the search, so later automatic searches follow the last choice made in the menu.
    accepter_nouveaux = true;
    chercher_applis(nullptr);
  };
  GetthelistofAppsofCURRENTcomputers1 = &Action1->ajouter(
      "GetthelistofAppsofCURRENTcomputers1", "Get the list of Apps of CURRENT computers");
  GetthelistofAppsofCURRENTcomputers1->sur_clic = [this] {
    // The request is still broadcast to everybody, but answers from unlisted computers are
    // ignored. New programs on a computer already listed are still added.
    accepter_nouveaux = false;
    chercher_applis(nullptr);
  };
  Action1->ajouter_separateur("N1");
  OnlyonevisibleApp1 = &Action1->ajouter("OnlyonevisibleApp1", "Only one visible App/Group");
  OnlyonevisibleApp1->sur_clic = [this] { seul_visible = !seul_visible; };
  Showandhidetheentiregroup1 =
      &Action1->ajouter("Showandhidetheentiregroup1", "Show and hide the entire group");
  Showandhidetheentiregroup1->fixer_visible(false);
  Showandhidetheentiregroup1->sur_clic = [this] { groupe_entier = !groupe_entier; };
  Automaticupdate60s = &Action1->ajouter("Automaticupdate60s", "Automatic search apps each minute");
  Automaticupdate60s->sur_clic = [this] { recherche_auto = !recherche_auto; };
  Action1->ajouter_separateur("N2");
  Ports1 = &Action1->ajouter("Ports1", "Ports");
  Action1->ajouter_separateur("N3");
  Fairefichierlog1 = &Action1->ajouter("Fairefichierlog1", "Faire fichier log");
  Fairefichierlog1->fixer_visible(false);
  Fairefichierlog1->sur_clic = [this] { fichier_log = !fichier_log; };
  Action1->ajouter_separateur("N4");
  Quitter1 = &Action1->ajouter("Quitter1", "Quit");
  Quitter1->sur_clic = [this] { fermer(); };
  fixer_menu_principal(&MainMenu1);
  Action1Click();
  sur_redimension = [this] { disposer_panneaux(); };
  Timer1.sur_minuterie = [this] { Timer1Timer(); };
}

// The timer and the datagram handler both call into this window, so they are cut off before
// anything else goes. The panels are members of the Tordi objects and must leave the window before
// ordis_ destroys them.
TFicheSelectApp::~TFicheSelectApp() {
  Timer1.arreter();
  if (socket_) socket_->sur_datagramme = nullptr;
  for (auto& o : ordis_) retirer(o->PanelOrdi);
}

std::string TFicheSelectApp::titre_selecteur(int port) {
  if (port < 0) return std::string(VERSION) + " - NO ACTIVE RECEPTION PORT";
  return std::string(VERSION) + " - Port: " + std::to_string(port) +
         " - Select the Valdore app to show";
}

// Any negative port is stored as -1, the state in which chercher_applis sends nothing and the
// title announces that there is no reception port.
void TFicheSelectApp::fixer_port_reception(int port) {
  port_reception_ = port < 0 ? -1 : port;
  fixer_legende(titre_selecteur(port_reception_));
}

std::vector<int> TFicheSelectApp::ports_recherches() {
  std::vector<int> p;
  for (int i = PREMIER_PORT_RECHERCHE; i <= DERNIER_PORT_RECHERCHE; ++i) p.push_back(i);
  return p;
}

// The menu entries only flip their flags; the check marks are copied from the flags here, on a
// click on the menu and once at the end of the constructor. The "Ports" entry lists the ports that
// a search asks, not the port on which the selector listens.
void TFicheSelectApp::Action1Click() {
  OnlyonevisibleApp1->fixer_coche(seul_visible);
  Showandhidetheentiregroup1->fixer_coche(groupe_entier);
  Automaticupdate60s->fixer_coche(recherche_auto);
  Fairefichierlog1->fixer_coche(fichier_log);
  std::string t = "Ports:";
  for (int p : ports_recherches()) t += " " + std::to_string(p);
  Ports1->fixer_legende(t);
}

// Starts from an empty list, also when called again: panels are withdrawn before their owners are
// destroyed, then a port is bound, and the timer starts last so that its first tick can already
// search.
void TFicheSelectApp::demarrer_selecteur() {
  port_reception_ = -1;
  for (auto& o : ordis_) retirer(o->PanelOrdi);
  ordis_.clear();
  choisir_port_reception();
  Timer1.demarrer();
}

// Tries 50180 to 50189 in order and keeps the first port that binds. If 50180 and 50181 are taken,
// the result is 50182; if none is free, or no socket can be created, it is -1.
void TFicheSelectApp::choisir_port_reception() {
  int choisi = -1;
  for (int p = 50180; p <= 50189 && choisi < 0; ++p) {
    // The previous socket is released before a new one is made, so that on a restart the port it
    // held can be bound again.
    socket_.reset();
    socket_ = creer_socket_udp();
    if (!socket_) break;
    socket_->taille_lecture = TAILLE_MAX;
    // Set before binding, so that the handler is in place when the first datagram can arrive.
    socket_->sur_datagramme = [this](const DatagrammeUdp& d) { IdUDPServer1UDPRead(d); };
    std::string raison;
    if (socket_->lier(p, raison))
      choisi = p;
    else
      socket_.reset();
  }
  fixer_port_reception(choisi);
}

// ---- log ----

void TFicheSelectApp::journal_selecteur(const std::string& texte) {
  const DateHeure h = horloge().maintenant();
  auto deux = [](int n) { return zeros_devant_2(n, 2); };
  const std::string ligne =
      deux(h.heure) + ":" + deux(h.minute) + ":" + deux(h.seconde) + " " + texte;
  lignes_journal.push_back(ligne);
  // The list in memory is trimmed in blocks: the 2001st line removes the oldest 1000 and leaves
  // 1001, which avoids shifting the whole vector for each new line.
  if (lignes_journal.size() > 2000)
    lignes_journal.erase(lignes_journal.begin(), lignes_journal.begin() + 1000);
  if (!fichier_log || dossier_journal.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  // The file is created at the first line to be written, and created again under the same name if
  // it has disappeared since. The `ec` argument makes exists() report trouble without throwing.
  if (fichier_journal_.empty() || !fs::exists(fichier_journal_, ec)) {
    if (fichier_journal_.empty()) {
      const DateHeure d = horloge().maintenant();
      const std::string base =
          (fs::path(dossier_journal) / ("ValdoreSwith" + std::to_string(d.annee) + deux(d.mois) +
                                        deux(d.jour) + "_" + deux(d.heure) + "-" + deux(d.minute)))
              .string();
      std::string nom = base + ".log";
      // A name already on disk is not reused: the suffixes _1, _2 and so on are tried until one is
      // free.
      for (int i = 1; fs::exists(nom, ec); ++i) nom = base + "_" + std::to_string(i) + ".log";
      fichier_journal_ = nom;
    }
    std::ofstream f(fichier_journal_, std::ios::binary);
    if (!f) {
      // Forgetting the name makes the next line choose one afresh, instead of staying with a file
      // that could not be opened.
      fichier_journal_.clear();
      return;
    }
    f << "Session ValdoreSwith\r\n";
  }
  std::ofstream f(fichier_journal_, std::ios::binary | std::ios::app);
  if (f) f << ligne << "\r\n";
}

// ---- sending ----

std::string TFicheSelectApp::message_selecteur(int port, const std::string& commande) {
  // For reception port 50180 and the command Minimize this gives
  // "|VLD1|inconnu|50180|AppToShow|Minimize|". The order of fields (computer, port, program,
  // command) is the one that IdUDPServer1UDPRead expects in the answers.
  return "|VLD1|inconnu|" + std::to_string(port) + "|AppToShow|" + commande + "|";
}

void TFicheSelectApp::envoyer_selecteur(const std::string& adresse, int port,
                                        const std::string& texte) {
  // Only texts with the "|VLD1|" header leave, and nothing is sent before a socket exists.
  if (!socket_ || texte.rfind("|VLD1|", 0) != 0) return;
  const std::string code = coder_VLD1_2(texte);
  if (code.size() > TAILLE_MAX) return;
  journal_selecteur("Send: " + adresse + ":" + std::to_string(port) + " " + texte);
  std::string raison;
  // The outcome is not passed on: to the rest of the class, a failed send looks like a program
  // that has not answered, and is handled by the tick.
  socket_->envoyer(adresse, port, code, false, raison);
}

// Same checks as envoyer_selecteur, but sent to the limited broadcast address, which routers do
// not forward; computers beyond the local network are therefore not found this way.
void TFicheSelectApp::diffuser_selecteur(int port, const std::string& texte) {
  if (!socket_ || texte.rfind("|VLD1|", 0) != 0) return;
  const std::string code = coder_VLD1_2(texte);
  if (code.size() > TAILLE_MAX) return;
  journal_selecteur("Send: 255.255.255.255:" + std::to_string(port) + " " + texte);
  std::string raison;
  socket_->envoyer("255.255.255.255", port, code, true, raison);
}

void TFicheSelectApp::envoyer_a(Tordi& o, const Tinfo& a, const std::string& commande) {
  envoyer_selecteur(o.adresse, entier_de_texte_2(a.port, 1),
                    message_selecteur(port_reception_, commande));
}

void TFicheSelectApp::envoyer_commande(Tordi& o, Tinfo& a, const std::string& commande) {
  a.demande = commande == "Restore" ? "r" : commande == "Minimize" ? "m" : commande;
  a.non_reponse = 0;
  redessiner(o, a);
  envoyer_a(o, a, commande);
}

// ---- discovery and the tick ----

void TFicheSelectApp::chercher_applis(Tordi* seul) {
  // Without a reception port no answer could come back, so the entries are not put into the
  // waiting state either.
  if (port_reception_ < 0) return;
  for (auto& o : ordis_) {
    // Compared by address and not by object, because the request goes to an address: two panels
    // that share it are both put in the waiting state.
    if (seul && o->adresse != seul->adresse) continue;
    for (auto& a : o->applis) {
      // "h" replaces whatever request was pending and restarts the count, so each listed program
      // gets the full delay to answer the search.
      a->demande = "h";
      a->non_reponse = 0;
      redessiner(*o, *a);
    }
  }
  const std::string m = message_selecteur(port_reception_, "DemandeAppliLancee");
  // One message per port, 21 in all, since a program may have bound any port of the range.
  for (int p : ports_recherches()) {
    if (seul)
      envoyer_selecteur(seul->adresse, p, m);
    else
      diffuser_selecteur(p, m);
  }
}

void TFicheSelectApp::Timer1Timer() {
  // Computers closed since the last tick are destroyed here, once the click handler of their own
  // button has returned.
  fermes_.clear();
  if (premiere_recherche_) {
    premiere_recherche_ = false;
    accepter_nouveaux = true;
    chercher_applis(nullptr);
  }
  ++compteur_a_, ++compteur_b_, ++compteur_c_;
  const std::string demande = message_selecteur(port_reception_, "DemandeAppliLancee");
  // At most one of the three polls runs in a tick. Counting from a common reset, the selected
  // programs are asked at ticks 3, 6 and 9 and every program at tick 11, which resets both short
  // counters. At tick 60 the first branch is taken even when the automatic search is off, and the
  // other counters then simply go on.
  if (compteur_a_ >= 60) {
    compteur_a_ = 0;
    if (recherche_auto) {
      compteur_b_ = compteur_c_ = 0;
      chercher_applis(nullptr);
    }
  } else if (compteur_b_ > 10) {
    compteur_b_ = compteur_c_ = 0;
    // These polls leave `demande` and `non_reponse` alone, so a program that misses one is not
    // counted as silent.
    for (auto& o : ordis_)
      for (auto& a : o->applis)
        envoyer_selecteur(o->adresse, entier_de_texte_2(a->port, 1), demande);
  } else if (compteur_c_ > 2) {
    compteur_c_ = 0;
    for (auto& o : ordis_)
      if (Tinfo* a = o->selection())
        envoyer_selecteur(o->adresse, entier_de_texte_2(a->port, 1), demande);
  }
  // Checked before repeating: relancer_demandes raises the count as it sends, so a fourth repeat
  // still gets the time until the next tick to be answered.
  verifier_reponses();
  relancer_demandes();
  for (size_t i = 0; i < ordis_.size(); ++i) pas_de_script(*ordis_[i]);
}

void TFicheSelectApp::relancer_demandes() {
  for (auto& o : ordis_)
    for (auto& a : o->applis) {
      if (a->demande.empty()) continue;
      // Counts for every pending request, including the commands that no branch below repeats, so
      // that verifier_reponses can mark those as unanswered too.
      ++a->non_reponse;
      if (a->demande == "h")
        envoyer_a(*o, *a, "DemandeAppliLancee");
      else if (a->demande == "m")
        envoyer_a(*o, *a, "Minimize");
      else if (a->demande == "r")
        envoyer_a(*o, *a, "Restore");
    }
}

void TFicheSelectApp::verifier_reponses() {
  for (auto& o : ordis_) {
    bool retire = false;
    for (size_t i = 0; i < o->applis.size();) {
      Tinfo& a = *o->applis[i];
      // With a count starting at 0, four ticks raise it to 4 and the fifth tick acts on it.
      if (a.demande.empty() || a.non_reponse < 4) {
        ++i;
        continue;
      }
      // Only a search left unanswered removes a program, and only while the computer's script is
      // paused. In the other cases the entry stays, marked as not answering, and an answer to a
      // later request restores it.
      if (a.demande == "h" && o->en_pause) {
        journal_selecteur("supprime, port=" + a.port + " demande_en_cours=" + a.demande +
                          " nb_non_reponse=" + std::to_string(a.non_reponse));
        // Read before the removal, as the row's index means something else afterwards. When the
        // selected row is the one removed, the selection is cleared so that it does not pass to a
        // neighbour. `i` is not advanced, because the next entry has moved into its place.
        const int sel = o->ListBox.indice();
        o->ListBox.supprimer(static_cast<int>(i));
        o->applis.erase(o->applis.begin() + static_cast<std::ptrdiff_t>(i));
        if (sel == static_cast<int>(i)) o->ListBox.fixer_indice(-1);
        retire = true;
        continue;
      }
      a.repond = false;
      redessiner(*o, a);
      ++i;
    }
    // Left until the loop is over, since reordering the entries inside it would upset the index
    // `i`.
    if (retire) trier_applis(*o);
  }
  // A computer without programs loses its panel. It will come back only through an answer received
  // while accepter_nouveaux is true.
  for (size_t i = 0; i < ordis_.size();) {
    if (ordis_[i]->applis.empty()) {
      retirer(ordis_[i]->PanelOrdi);
      ordis_.erase(ordis_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// ---- reading ----

void TFicheSelectApp::IdUDPServer1UDPRead(const DatagrammeUdp& d) {
  // Oversized datagrams and those without the header are dropped before any decoding or logging.
  if (d.trop_long || d.octets.size() > TAILLE_MAX) return;
  if (d.octets.rfind("|VLD1|", 0) != 0) return;
  const std::string message = decoder_VLD1_2(d.octets);
  journal_selecteur("UDPRead: " + message);
  // Keeps the header's closing "|", so the first piece cut off is empty. With the empty string
  // pushed below, it fills champs[0] and champs[1], and the computer's name falls in champs[2].
  std::string reste = message.substr(5);
  std::vector<std::string> champs;  // champs[2] computer ... champs[6] arguments
  champs.push_back("");
  for (size_t p; (p = reste.find('|')) != std::string::npos && champs.size() < 7;) {
    champs.push_back(reste.substr(0, p));
    reste.erase(0, p + 1);
  }
  champs.push_back(reste);
  // A short message leaves its last fields empty instead of missing, so the references below are
  // valid for any number of fields.
  champs.resize(8);
  const std::string &nom = champs[2], &port = champs[3], &appli = champs[4], &commande = champs[5];
  Tordi* o = trouver_ordi(nom);
  // An answer of any handled kind ends the pending request, whichever it was, and brings a program
  // marked as silent back to normal.
  auto repondu = [&](Tinfo& a) {
    a.demande.clear();
    a.repond = true;
    a.non_reponse = 0;
    a.nom_appli = appli;
  };
  if (commande == "AppliLancee") {
    // The arguments separate their values with '&', as '|' already separates the fields. After the
    // exchange valeur_de_cle_2 can read them; it finds a key only if a separator stands before it.
    const std::string args = remplacer_car_2(champs[6], '&', '|');
    const std::string v = valeur_de_cle_2(args, "visible");
    const std::string visible = v == "0" || v == "1" ? v : "?";
    if (o) {
      for (auto& a : o->applis)
        if (a->port == port) {
          repondu(*a);
          a->dernier_rapport = message;
          a->visible = visible;
          redessiner(*o, *a);
          return;
        }
      // Known computer, unknown port: a new program, accepted whatever accepter_nouveaux says.
      ajouter_appli(*o, port, appli, message, visible);
    } else if (accepter_nouveaux) {
      // The sender's address is taken from the datagram when the panel is created; later messages
      // are matched by the computer's name alone.
      ajouter_appli(creer_ordi(nom, d.adresse), port, appli, message, visible);
    }
    return;
  }
  if (!o) return;
  if (commande == "OkRestore") {
    Tinfo* x = nullptr;
    for (auto& a : o->applis)
      if (a->port == port) {
        repondu(*a);
        a->visible = "1";
        redessiner(*o, *a);
        if (!x) x = a.get();
      }
    // Called after the loop, once every entry on that port is up to date, and only for the first
    // one found.
    if (x) seul_visible_apres(*o, *x);
  } else if (commande == "OkMinimize") {
    for (auto& a : o->applis)
      if (a->port == port) {
        repondu(*a);
        a->visible = "0";
        redessiner(*o, *a);
        break;
      }
  } else if (commande.rfind("Ok_display_", 0) == 0 || commande.rfind("Ok_SetPage_", 0) == 0) {
    for (auto& a : o->applis)
      if (a->port == port) {
        repondu(*a);
        redessiner(*o, *a);
        // The program has changed what it displays, so a fresh report is requested; its
        // AppliLancee answer will renew the row's text.
        envoyer_a(*o, *a, "DemandeAppliLancee");
      }
  }
}

Tordi* TFicheSelectApp::trouver_ordi(const std::string& nom) {
  for (auto& o : ordis_)
    if (o->nom == nom) return o.get();
  return nullptr;
}

// Gives 0 for a group without members, so that the first number handed out is 1. Gaps are not
// filled: after 1 and 4 comes 5.
int TFicheSelectApp::max_numero_groupe(const Tordi& o, const std::string& g) const {
  int m = 0;
  for (const auto& a : o.applis)
    if (a->groupe == g) m = std::max(m, a->numero);
  return m;
}

void TFicheSelectApp::ajouter_appli(Tordi& o, const std::string& port, const std::string& nom,
                                    const std::string& message, const std::string& visible) {
  auto a = std::make_unique<Tinfo>();
  a->numero = 1 + max_numero_groupe(o, " ");
  a->port = port;
  a->nom_appli = nom;
  a->dernier_rapport = message;
  a->visible = visible;
  // The row is added together with the entry to keep both in the same order. Its text and raw
  // pointer are taken before std::move empties `a`; the object itself does not move, so the
  // pointer stays good.
  o.ListBox.ajouter(texte_ligne_appli(*a), a.get());
  o.applis.push_back(std::move(a));
  // With nothing selected yet, the new program becomes the selection, which also sets the buttons
  // that depend on it.
  if (o.ListBox.indice() < 0) selectionner_appli(o, static_cast<int>(o.applis.size()) - 1);
}

std::string TFicheSelectApp::texte_ligne_appli(const Tinfo& a) {
  // A pending request hides the known state: a visible program shows "+++" only after its answer
  // has cleared `demande`.
  const std::string etat = !a.demande.empty() ? "???"
                           : a.visible == "1" ? "+++"
                           : a.visible == "0" ? "---"
                                              : "???";
  std::string args = a.dernier_rapport;
  // Skips the 13 characters of "|AppliLancee|" so that only the arguments are searched for keys.
  // Without that mark the whole report is searched.
  if (size_t p = args.find("|AppliLancee|"); p != std::string::npos) args = args.substr(p + 13);
  args = remplacer_car_2(args, '&', '|');
  auto v = [&](const char* cle) { return valeur_de_cle_2(args, cle); };
  std::string t = a.groupe + std::to_string(a.numero) + " " + etat;
  if (!v("symbole").empty()) t += " " + v("symbole");
  t += " Port=" + a.port + " ";
  // A silent program keeps its number and port in the row, but the details of its last report are
  // left out.
  if (!a.repond) return t + "<<<<<<<<< DOES NOT ANSWER >>>>>>>>>";
  t += a.nom_appli;
  const std::string nom = minuscules_selecteur(a.nom_appli);
  if (nom.find("valdore") != std::string::npos) {
    const std::string doc = v("doc");
    const std::string document = doc == "Photos" ? " - Photo Slideshow"
                                 : !doc.empty()  ? " - Document: " + doc
                                                 : "";
    if (v("compe_ouverte") != "1") {
      t += document.empty() ? " - No competition" : document;
    } else {
      t += " - " + v("compe") + " - " + v("arme") + " " + v("sexe") + " " + v("type_compe");
      t += document.empty() ? " - " + v("titre") : document;
    }
  } else if (nom.find("lumora") != std::string::npos) {
    t += " - " + v("piste") + " - " + v("compe") + " - " + v("mode_etendu");
  }
  return t;
}

void TFicheSelectApp::redessiner(Tordi& o, const Tinfo& a) {
  // Finds the row by the entry's address, so it stays right after entries have been removed or
  // reordered.
  for (size_t i = 0; i < o.applis.size(); ++i)
    if (o.applis[i].get() == &a) o.ListBox.fixer_texte(static_cast<int>(i), texte_ligne_appli(a));
}

void TFicheSelectApp::selectionner_appli(Tordi& o, int index) {
  o.ListBox.fixer_indice(index >= 0 && index < static_cast<int>(o.applis.size()) ? index : -1);
  const Tinfo* a = o.selection();
  const std::string nom = a ? minuscules_selecteur(a->nom_appli) : "";
  // The two buttons occupy the same place on the panel. Their conditions exclude each other, since
  // a name equal to "lumora" cannot contain "diapovaldore". With no selection the name is empty
  // and both are hidden.
  o.btnChoixAffiLumora.fixer_visible(nom == "lumora");
  o.btnPageDiapoValdore.fixer_visible(nom.find("diapovaldore") != std::string::npos);
}

// ---- panels ----

int TFicheSelectApp::bas_des_panneaux() const {
  int bas = 0;
  for (const auto& o : ordis_) bas = std::max(bas, o->PanelOrdi.haut() + o->PanelOrdi.hauteur());
  return bas;
}

// Restacks the panels from the top in list order; needed after a height changes or a panel goes,
// as each position is the sum of the heights above.
void TFicheSelectApp::empiler_panneaux() {
  int haut = 0;
  for (auto& o : ordis_) {
    o->PanelOrdi.fixer_position(0, haut);
    haut += o->PanelOrdi.hauteur();
  }
}

// Fits the widths to the window and leaves the vertical positions to empiler_panneaux. The header
// takes 100, so a panel 240 high has a list of 140.
void TFicheSelectApp::disposer_panneaux() {
  for (auto& o : ordis_) {
    const int l = largeur();
    o->PanelOrdi.fixer_largeur(l);
    o->PanelHaut.fixer_largeur(l);
    o->ListBox.fixer_limites(0, 100, l, o->PanelOrdi.hauteur() - 100);
    o->BtnClose.fixer_position(l - 10 - 20, 5);
    o->BtnPlus.fixer_position(l - 10 - 20, 73);
    o->BtnMoins.fixer_position(l - 10 - 20 - 5 - 20, 73);
  }
}

// The new panel goes below the lowest one. The button handlers keep a reference to the Tordi,
// which holds because unique_ptr leaves the object in place when ordis_ grows or when fermer_ordi
// hands it to fermes_.
Tordi& TFicheSelectApp::creer_ordi(const std::string& nom, const std::string& adresse) {
  auto p = std::make_unique<Tordi>(++numero_ordi_);
  Tordi& o = *p;
  o.nom = nom;
  o.adresse = adresse;
  const int bas = bas_des_panneaux();
  o.PanelOrdi.fixer_limites(0, bas, largeur(), 240);
  o.PanelHaut.fixer_limites(0, 0, largeur(), 100);
  o.PanelOrdi.ajouter(o.PanelHaut);
  o.ListBox.fixer_police(police_de("Courier New", 9, false));
  o.ListBox.fixer_chasse_fixe(true);
  o.PanelOrdi.ajouter(o.ListBox);
  Panneau& h = o.PanelHaut;
  o.LabelNom.fixer_legende(nom + " IP=" + adresse);
  o.LabelNom.fixer_police(police_de("Courier New", 11, true));
  o.LabelNom.fixer_position(10, 8);
  h.ajouter(o.LabelNom);
  int x = 10 + o.LabelNom.largeur() + 30;
  bouton(h, o.BtnUpdate, "Update", x, 5, 70, "Update the list of apps of this computer");
  x += 70 + 10;
  bouton(h, o.BtnUp, "^", x, 5, 20, "Move the selected app up in the group");
  o.BtnUp.fixer_image(image_monter());
  x += 20 + 10;
  bouton(h, o.BtnDown, "v", x, 5, 20, "Move the selected app down in the group");
  o.BtnDown.fixer_image(image_descendre());
  x += 20 + 20;
  Bouton* groupes[] = {&o.BtnA, &o.BtnB, &o.BtnC, &o.BtnD};
  for (int i = 0; i < 4; ++i) {
    const std::string l(1, static_cast<char>('A' + i));
    bouton(h, *groupes[i], l, x, 5, 20, "Put in group " + l);
    groupes[i]->fixer_police(police_de("Arial", 10, true));
    groupes[i]->sur_clic = [this, &o, l] { changer_groupe(o, l); };
    x += 20 + 5;
  }
  x += 15;
  bouton(h, o.BtnRunPause, ">", x, 5, 20, "Run the script");
  o.BtnRunPause.fixer_image(image_lancer());
  x += 20 + 20;
  bouton(h, o.BtnLeft, "<<", x, 5, 20, "Previous app");
  o.BtnLeft.fixer_image(image_precedent());
  x += 20 + 20;
  bouton(h, o.BtnRight, ">>", x, 5, 20, "Next app");
  o.BtnRight.fixer_image(image_suivant());
  o.BtnLeft.fixer_visible(false);
  o.BtnRight.fixer_visible(false);
  bouton(h, o.BtnClose, "X", largeur() - 30, 5, 20, "Close this computer");
  o.BtnClose.fixer_image(image_fermer());
  o.LabelScript.fixer_legende("Script:");
  o.LabelScript.fixer_police(police_de("Arial", 8, true));
  o.LabelScript.fixer_position(10, 35);
  h.ajouter(o.LabelScript);
  const int gauche_script = 10 + o.LabelScript.largeur() + 10;
  o.EditScript.fixer_limites(gauche_script, 35, 600, 20);
  o.EditScript.fixer_police(police_de("Courier New", 9, false));
  o.EditScript.fixer_lecture_seule(true);
  o.EditScript.fixer_couleur(couleurs::argent);
  h.ajouter(o.EditScript);
  bouton(h, o.BtnEdit, "Edit", gauche_script + 600 + 10, 32, 60,
         "Create or modify a script for a succession of apps/groups");
  o.LabelDecompte.fixer_police(police_de("Arial", 8, true));
  o.LabelDecompte.fixer_position(10, 55);
  h.ajouter(o.LabelDecompte);
  o.LabelEtat.fixer_police(police_de("Arial", 8, true));
  o.LabelEtat.fixer_position(gauche_script, 55);
  h.ajouter(o.LabelEtat);
  bouton(h, o.BtnShow, "Show", 10, 73, 50, "Show the selected app/group");
  bouton(h, o.BtnHide, "Hide", 70, 73, 50, "Hide the selected app/group");
  bouton(h, o.btnChoixAffiLumora, "Choose display", 130, 73, 100,
         "Change the display of the selected Lumora");
  bouton(h, o.btnPageDiapoValdore, "Change page", 130, 73, 100,
         "Change the page of the selected DiapoValdore");
  bouton(h, o.BtnSHOWgroupe, "Show Group", 140, 73, 100, "Show the group of the selected app");
  bouton(h, o.BtnHIDEgroupe, "Hide Group", 250, 73, 100, "Hide the group of the selected app");
  for (Bouton* b :
       {&o.btnChoixAffiLumora, &o.btnPageDiapoValdore, &o.BtnSHOWgroupe, &o.BtnHIDEgroupe})
    b->fixer_visible(false);
  bouton(h, o.BtnPlus, "+", largeur() - 30, 73, 20, "bigger height");
  bouton(h, o.BtnMoins, "-", largeur() - 55, 73, 20, "smaller height");
  o.BtnPlus.fixer_police(police_de("Arial", 12, true));
  o.BtnMoins.fixer_police(police_de("Arial", 12, true));

  o.BtnUpdate.sur_clic = [this, &o] { chercher_applis(&o); };
  o.BtnUp.sur_clic = [this, &o] { deplacer(o, -1); };
  o.BtnDown.sur_clic = [this, &o] { deplacer(o, +1); };
  o.BtnRunPause.sur_clic = [this, &o] { basculer_script(o); };
  o.BtnRight.sur_clic = [&o] {
    // Moves the start of the current step back by 24 hours (86400000 ms), so that the time
    // measured from it exceeds any shorter duration. Ignored while the script is paused.
    if (!o.en_pause) o.debut_pas_ms = horloge().maintenant().en_millisecondes() - 86400000;
  };
  o.BtnLeft.sur_clic = [&o] {
    if (o.en_pause) return;
    o.debut_pas_ms = horloge().maintenant().en_millisecondes() - 86400000;
    o.en_avant = false;
  };
  o.BtnClose.sur_clic = [this, &o] { fermer_ordi(o); };
  o.BtnEdit.sur_clic = [this, &o] { editer_script(o); };
  o.BtnShow.sur_clic = [this, &o] { montrer_cacher(o, true, false); };
  o.BtnHide.sur_clic = [this, &o] { montrer_cacher(o, false, false); };
  o.BtnSHOWgroupe.sur_clic = [this, &o] { montrer_cacher(o, true, true); };
  o.BtnHIDEgroupe.sur_clic = [this, &o] { montrer_cacher(o, false, true); };
  o.btnChoixAffiLumora.sur_clic = [this, &o] { choisir_mode(o); };
  o.btnPageDiapoValdore.sur_clic = [this, &o] { choisir_page(o); };
  o.BtnPlus.sur_clic = [this, &o] {
    // Steps of 80 from the initial 240: the last enlargement starts at 400 and gives 480, and the
    // last reduction starts at 240 and gives 160.
    if (o.PanelOrdi.hauteur() <= 400) o.PanelOrdi.fixer_hauteur(o.PanelOrdi.hauteur() + 80);
    empiler_panneaux();
    disposer_panneaux();
  };
  o.BtnMoins.sur_clic = [this, &o] {
    if (o.PanelOrdi.hauteur() > 160) o.PanelOrdi.fixer_hauteur(o.PanelOrdi.hauteur() - 80);
    empiler_panneaux();
    disposer_panneaux();
  };
  o.ListBox.sur_clic = [this, &o] {
    selectionner_appli(o, o.ListBox.indice());
    if (Tinfo* a = o.selection()) envoyer_a(o, *a, "DemandeAppliLancee");
  };
  ajouter(o.PanelOrdi);
  ordis_.push_back(std::move(p));
  // Also gives the new list its bounds, which nothing above has set.
  disposer_panneaux();
  return o;
}

void TFicheSelectApp::fermer_ordi(Tordi& o) {
  for (size_t i = 0; i < ordis_.size(); ++i)
    if (ordis_[i].get() == &o) {
      // The panel leaves the window at once, although the object lives on in fermes_ until the
      // next tick.
      retirer(o.PanelOrdi);
      // Its own Close button is running: the computer goes at the next tick.
      fermes_.push_back(std::move(ordis_[i]));
      ordis_.erase(ordis_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  empiler_panneaux();
}

}  // namespace valdore
