// Results that are never lost, on two computers of a private namespace network
// (support/network_namespaces.h): "PRINCIPAL" opens a 28-fencer competition from its home
// page and, the first time, builds its formula and composes the pools of the first round by
// clicks on its tabs; "TABLE-1" types the round's bouts in its match entry window by keys and
// clicks. Each computer is this test executable started again in its role
// (station_roles.h); skipped with a line where the kernel refuses namespaces.
//
// By datagram: the auxiliary joins as the main computer's network client (found by
// discovery on its home page); both computers drop 10 % of their datagrams. Half-way the
// auxiliary's cable is pulled (every datagram dropped) for a few bouts, and the auxiliary is
// killed right after the last one, which its recovery file already holds; started again, it
// is offered them back, the operator accepts by clicks, and it resends them before typing
// the rest.
//
// By file deposit: the auxiliary opens the main computer's folder as an auxiliary (the home
// page's menu of the competition, file deposit chosen in the sending-mode dialog); half-way
// the main computer's thread stalls for 10 s while bouts are deposited, and the auxiliary is
// killed once they are in the folder; started again, it types the rest.
//
// At the end the main computer's files, read again by the program started anew, hold every
// bout typed, each in its pool with its score, and nothing else.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "entities/windows/entry_form.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "network/result_documents.h"
#include "network/result_sender.h"
#include "network/windows/send_mode_window.h"
#include "platform/os.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/windows/pools_window.h"
#include "services/pool_services.h"
#include "station_roles.h"
#include "support/child_program.h"
#include "support/display_station_files.h"
#include "support/modal_window.h"
#include "support/network_namespaces.h"
#include "support/temp_folder.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/windows/match_entry_window.h"
#include "ui/dialog_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;
using essai::dire;

constexpr const char* ROLE = "VALDORE_ESSAI_STATION";
constexpr const char* COMPE = "VALDORE_ESSAI_COMPE";
// The auxiliary's bouts to type: "from to" (indexes in the round's bout list), then, once the
// file named by SIGNAL exists, "to fin" are typed too.
constexpr const char* BOUTS = "VALDORE_ESSAI_BOUTS";
constexpr const char* SIGNAL = "VALDORE_ESSAI_SIGNAL";
// The main computer's stall: a file whose appearance holds its thread for 10 s.
constexpr const char* CALAGE = "VALDORE_ESSAI_CALAGE";

using essai::Bout;
using essai::bouts_du_tour;

// What the open competition holds of the round: one line per bout with a result ("pool high
// low (symbol touches) (symbol touches)"), and their number. The cards slot that a typed bout
// leaves in each cell after its touches is not compared.
std::vector<std::string> resultats_tenus() {
  std::vector<std::string> r;
  auto resultat = [](Alo* cellule) {
    return "(" + AloToTexte(car(cellule)) + " " + AloToTexte(cadr(cellule)) + ")";
  };
  for (const Bout& b : bouts_du_tour()) {
    Alo* p = get_poule(1, b.poule, "essai");
    Alo* c1 = car(cellule_poule(p, b.haute - 1, b.basse - 1));
    Alo* c2 = car(cellule_poule(p, b.basse - 1, b.haute - 1));
    if (!c1 && !c2) continue;
    r.push_back(std::to_string(b.poule) + " " + std::to_string(b.haute) + " " +
                std::to_string(b.basse) + " " +
                resultat(cellule_poule(p, b.haute - 1, b.basse - 1)) + " " +
                resultat(cellule_poule(p, b.basse - 1, b.haute - 1)));
  }
  return r;
}
void dire_resultats() {
  const std::vector<std::string> r = resultats_tenus();
  for (const std::string& l : r) dire("held " + l);
  dire("results " + std::to_string(r.size()) + " of " + std::to_string(bouts_du_tour().size()));
}

// The main computer: the competition opened from the home page's recent list; the first
// time, its first round composed by clicks; then served until the test ends it.
void principal(essai::ProgrammeStation& p) {
  const std::string fichier = std::getenv(COMPE);
  essai::ouvrir_competition_recente(p, fichier);
  if (::testing::Test::HasFatalFailure()) return;
  essai::composer_premier_tour(p);
  if (::testing::Test::HasFatalFailure()) return;
  dire_resultats();
  dire("opened");
  // The main computer's timer stalls for 10 s once the file named by CALAGE exists: its
  // thread is held, nothing is read meanwhile.
  const char* calage = std::getenv(CALAGE);
  if (!calage || !*calage) return;
  auto* arret = new QTimer(qApp);
  QObject::connect(arret, &QTimer::timeout, [arret, chemin = std::string(calage)] {
    if (!fichier_existe(chemin)) return;
    arret->stop();
    dire("stalled");
    std::this_thread::sleep_for(std::chrono::seconds(10));
    dire("running");
  });
  arret->start(100);
}

// Types the bouts [de, a) in the match entry window: the code, Enter, both scores, OK.
void taper_bouts(DialogueFicheQt& d, TFsaisieMatch& f, const std::vector<Bout>& bouts, size_t de,
                 size_t a) {
  for (size_t i = de; i < a && i < bouts.size(); ++i) {
    const Bout& b = bouts[i];
    const std::string score2 = std::to_string((b.poule + b.haute * b.basse) % 5);
    essai::taper_bout(d, f, b, "5", score2);
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << i;
    dire("typed " + std::to_string(b.poule) + " " + std::to_string(b.haute) + " " +
         std::to_string(b.basse) + " 5 " + score2 + " register " +
         std::to_string(envoi_resultats().nb_non_acquittes()));
  }
}

void taper_le_tour(essai::ProgrammeStation& p);

// The auxiliary: the main computer's competition clicked on the home page once discovery
// lists it, the load followed to its end; then its bouts typed in the match entry window
// opened from the competition menu.
void auxiliaire(essai::ProgrammeStation& p) {
  p.montrer();
  essai::repondre_oui_aux_dialogues();
  const int entree = p.attendre_entree(
      [](const EntreeCompetition& e) {
        return e.reseau && e.ip == essai::ReseauEspaces::adresse(0);
      },
      60000);
  ASSERT_GE(entree, 0) << "the main computer's competition never listed on the home page";
  ASSERT_TRUE(p.cliquer_accueil("ouvrir", entree));
  ASSERT_TRUE(essai::attendre_evenements([] { return competition_ouverte(); }, 30000));
  // Under the test's loss, a class whose answer lost a datagram is asked again after the 5 s
  // time-out: the load takes one to five minutes here, longer under the sanitizers while
  // every test runs at once.
  ClientDonnees& client = services_station_programme().client_donnees();
  ASSERT_TRUE(essai::attendre_evenements(
      [&] { return client.chargement_complet() && etat_est("poules", "en_cours"); }, 600000));
  // The offer of the kept results comes at the end of the load: its answers first.
  essai::attendre_evenements([] { return false; }, 1000);
  taper_le_tour(p);
}

// The bouts of the round typed in the match entry window opened from the competition menu:
// those of BOUTS' first range, a pause, and once SIGNAL's file exists those of the second.
void taper_le_tour(essai::ProgrammeStation& p) {
  const std::vector<Bout> bouts = bouts_du_tour();
  dire("loaded " + std::to_string(bouts.size()) + " register " +
       std::to_string(envoi_resultats().nb_non_acquittes()));
  dire("recovery " + chemin_matchs_sans_ak());
  std::istringstream plage(std::getenv(BOUTS));
  size_t de = 0, a = 0, fin = 0;
  plage >> de >> a >> fin;
  const std::string signal = std::getenv(SIGNAL) ? std::getenv(SIGNAL) : "";
  ElementMenu* menu = p.fiche->element_menu("SaisieMatchPoule");
  ASSERT_NE(menu, nullptr);
  const bool montre = essai::agir_sur_fenetre<TFsaisieMatch>(
      [&] {
        p.fenetre->synchroniser();
        QAction* action = p.fenetre->action_de(*menu);
        ASSERT_NE(action, nullptr);
        action->trigger();
      },
      [&](DialogueFicheQt& d, TFsaisieMatch& f) {
        taper_bouts(d, f, bouts, de, a);
        if (::testing::Test::HasFatalFailure()) return;
        dire("paused");
        if (fin <= a) return;
        essai::attendre_evenements([&] { return fichier_existe(signal); }, 120000);
        taper_bouts(d, f, bouts, a, fin);
      });
  ASSERT_TRUE(montre) << "the match entry window never came on screen";
  dire("typed all");
}

// The operator of an auxiliary that opens the main computer's folder: the competition's menu
// on the home page answered "open as an auxiliary", file deposit taken in the sending-mode
// dialog, every other question answered yes (OK where it only informs), all by clicks.
void repondre_en_auxiliaire_par_fichiers() {
  auto* minuterie = new QTimer(qApp);
  QObject::connect(minuterie, &QTimer::timeout, [] {
    auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    d->synchroniser();
    if (auto* m = dynamic_cast<TFicheModeEnvoi*>(d->fiche())) {
      const QList<QRadioButton*> b = d->widget_de(m->RadioGroupMode)->findChildren<QRadioButton*>();
      if (b.size() != 2) return;
      QTest::mouseClick(b[0], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
      QApplication::processEvents();
      dire("sending mode file deposit");
      essai::cliquer_bouton(*d, m->Button1);
      return;
    }
    auto* f = dynamic_cast<TFicheDialogue*>(d->fiche());
    if (!f) return;
    std::string texte;
    for (const std::string& l : f->lignes()) texte += l + " | ";
    dire("dialog " + texte);
    // The menu of the competition's entry (its folder as the title): its second item, "open
    // as an auxiliary".
    const std::string dossier = dossier_de(std::getenv(COMPE));
    if (f->RadioGroupChoix.visible() && texte.find(dossier) != std::string::npos) {
      const QList<QRadioButton*> items =
          d->widget_de(f->RadioGroupChoix)->findChildren<QRadioButton*>();
      if (items.size() < 2) return;
      dire("item " + items[1]->text().toStdString());
      QTest::mouseClick(items[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
      QApplication::processEvents();
      d->synchroniser();
    }
    essai::cliquer_bouton(*d, f->btnOUI.visible() ? static_cast<Controle&>(f->btnOUI)
                                                  : static_cast<Controle&>(f->btnOk));
  });
  minuterie->start(100);
}

// The auxiliary by file deposit: the main computer's folder (listed among its recent
// competitions) opened as an auxiliary from the entry's menu on the home page, then its bouts
// typed; each goes as a file into the folder's results folder.
void auxiliaire_par_fichiers(essai::ProgrammeStation& p) {
  const std::string fichier = std::getenv(COMPE);
  fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(fichier))));
  p.montrer();
  repondre_en_auxiliaire_par_fichiers();
  const int entree =
      p.attendre_entree([&](const EntreeCompetition& e) { return e.chemin == fichier; }, 10000);
  ASSERT_GE(entree, 0);
  ASSERT_TRUE(p.cliquer_accueil("menu_competition", entree));
  ASSERT_TRUE(essai::attendre_evenements(
      [] { return competition_ouverte() && mode_auxiliaire() && etat_est("poules", "en_cours"); },
      60000));
  ASSERT_FALSE(envoi_resultats().mode_udp);
  taper_le_tour(p);
}

// One computer of the test below, started by it in its namespace.
TEST(ResultatsEspacesPoste, DISABLED_Ordinateur) {
  const char* role = std::getenv(ROLE);
  ASSERT_NE(role, nullptr);
  const std::string r = role;
  essai::ProgrammeStation p(false);
  if (r == "principal")
    principal(p);
  else if (r == "fichiers")
    auxiliaire_par_fichiers(p);
  else
    auxiliaire(p);
  if (::testing::Test::HasFatalFailure()) return;
  // Runs on until the test ends it: the auxiliary's register and its queue written when they
  // change.
  size_t vu = SIZE_MAX, en_file = SIZE_MAX;
  essai::attendre_evenements(
      [&] {
        const size_t n = envoi_resultats().nb_non_acquittes();
        if (r != "principal" && n != vu) dire("register " + std::to_string(vu = n));
        const size_t f = envoi_resultats().file.taille();
        if (r != "principal" && f != en_file) dire("queue " + std::to_string(en_file = f));
        return false;
      },
      600000);
}

// The bouts typed after the pause ("typed pool high low ...") that the recovery file does not
// hold; empty when it holds them all.
std::vector<std::string> bouts_non_gardes(const std::string& chemin,
                                          const std::vector<std::string>& lignes) {
  std::string quand;
  const std::vector<std::string> docs =
      EnvoiResultats::documents_recuperes(lire_fichier(chemin).value_or(""), true, quand);
  std::vector<std::string> manquants;
  bool apres_pause = false;
  for (const std::string& l : lignes) {
    apres_pause |= l == "paused";
    if (!apres_pause || l.rfind("typed ", 0) != 0 || l == "typed all") continue;
    std::string poule, h, b;
    std::istringstream(l.substr(6)) >> poule >> h >> b;
    const bool garde = std::any_of(docs.begin(), docs.end(), [&](const std::string& d) {
      const std::string p1 = attribut_document(d, "Place1"), p2 = attribut_document(d, "Place2");
      return attribut_document(d, "PoulTab") == poule &&
             ((p1 == h && p2 == b) || (p1 == b && p2 == h));
    });
    if (!garde) manquants.push_back(l);
  }
  return manquants;
}

// The two computers' network, the main computer's competition folder (28 fencers, an empty
// formula) and the computers started in their roles.
class ResultatsEspaces : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string raison;
    if (!reseau_.creer(2, raison)) GTEST_SKIP() << "network namespaces: " << raison;
    compe_ = d_ / "PRINCIPAL/config/Valdore/Competitions/Coupe";
    fichier_ = essai::poser_station_diapo(d_ / "modeles", compe_, 28);
    // An empty formula and its tables, as a new competition has them.
    std::ofstream(fichier_, std::ios::binary | std::ios::app)
        << "(def ma_formule\r\n etat debut\r\n)  \r\n\r\n";
    for (const char* t : {"tour_de_poules", "suite_tableaux", "description_tableau"})
      essai::poser_fichier(compe_ + "/" + t + ".txt", "\r\n");
  }
  std::unique_ptr<essai::ProgrammeLance> lancer(int i, const std::string& nom,
                                                const std::string& role, const std::string& bouts) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    return std::make_unique<essai::ProgrammeLance>(
        reseau_.commande(i, nom,
                         {exe, "--gtest_filter=ResultatsEspacesPoste.DISABLED_Ordinateur",
                          "--gtest_also_run_disabled_tests"}),
        std::map<std::string, std::string>{{ROLE, role},
                                           {COMPE, fichier_},
                                           {BOUTS, bouts},
                                           {SIGNAL, signal_},
                                           {CALAGE, calage_},
                                           {"XDG_CONFIG_HOME", d_ / (nom + "/config")}});
  }
  // The main computer started, its round composed: the number of the round's bouts.
  int ouvrir_principal() {
    principal_ = lancer(0, "PRINCIPAL", "principal", "");
    EXPECT_TRUE(principal_->attendre("opened", 60000)) << principal_->tout();
    const std::string au_debut = principal_->ligne("results ");
    EXPECT_EQ(au_debut.rfind("results 0 of ", 0), 0u) << principal_->tout();
    return au_debut.size() > 13 ? std::atoi(au_debut.c_str() + 13) : 0;
  }
  // The main computer stopped and its files read by the program started again: what it
  // holds of the round, one line per bout.
  std::multiset<std::string> tenus_apres_relance() {
    principal_->attendre("-", 2000);
    principal_->arreter();
    principal_ = lancer(0, "PRINCIPAL", "principal", "");
    EXPECT_TRUE(principal_->attendre("opened", 180000)) << principal_->tout();
    std::multiset<std::string> tenus;
    for (const std::string& l : principal_->lignes)
      if (l.rfind("held ", 0) == 0) tenus.insert(l.substr(5));
    return tenus;
  }

  essai::ReseauEspaces reseau_;
  essai::DossierTemporaire d_;
  std::string compe_, fichier_;
  const std::string signal_ = d_ / "suite", calage_ = d_ / "calage";
  std::unique_ptr<essai::ProgrammeLance> principal_;
};

// What the auxiliaries typed ("typed pool high low s1 s2 ..."), as the main computer's lines
// of held results write them.
std::set<std::string> bouts_tapes(const std::vector<const essai::ProgrammeLance*>& stations) {
  std::set<std::string> tapes;
  for (const auto* p : stations)
    for (const std::string& l : p->lignes)
      if (l.rfind("typed ", 0) == 0 && l != "typed all") {
        int poule = 0, h = 0, b = 0, s1 = 0, s2 = 0;
        std::istringstream(l.substr(6)) >> poule >> h >> b >> s1 >> s2;
        tapes.insert(std::to_string(poule) + " " + std::to_string(h) + " " + std::to_string(b) +
                     " (v " + std::to_string(s1) + ") (d " + std::to_string(s2) + ")");
      }
  return tapes;
}

TEST_F(ResultatsEspaces, APoolRoundTypedOnAnAuxiliaryReachesTheMainComputerThroughLossAndAKill) {
  const int total = ouvrir_principal();
  ASSERT_GE(total, 42) << principal_->tout();
  ASSERT_TRUE(reseau_.perte(0, 10) && reseau_.perte(1, 10)) << "nft refuses the loss rules";
  // The first part of the round, then a few bouts while the auxiliary's cable is out.
  const int moitie = total / 2, coupure = moitie + 5;
  auto aux = lancer(1, "TABLE-1", "auxiliaire",
                    "0 " + std::to_string(moitie) + " " + std::to_string(coupure));
  // Its load of the competition through the loss first (see auxiliaire).
  ASSERT_TRUE(aux->attendre("paused", 720000)) << aux->tout() << principal_->tout();
  const std::string recuperation = aux->ligne("recovery ").substr(9);
  ASSERT_FALSE(recuperation.empty()) << aux->tout();
  ASSERT_TRUE(reseau_.perte(1, 100));
  essai::poser_fichier(signal_, "");
  ASSERT_TRUE(aux->attendre("typed all", 120000)) << aux->tout();
  // Killed as a crash kills it, right after the last bout: the bouts it could not send are
  // already in its recovery file.
  aux->tuer();
  EXPECT_EQ(bouts_non_gardes(recuperation, aux->lignes), std::vector<std::string>()) << aux->tout();
  const long perdus_avant = reseau_.perdus(1);
  ASSERT_TRUE(reseau_.perte(1, 10));

  // Started again: it is offered the kept bouts, takes them, resends them and types the rest.
  auto relance = lancer(1, "TABLE-1", "auxiliaire",
                        std::to_string(coupure) + " " + std::to_string(total) + " 0");
  ASSERT_TRUE(relance->attendre("typed all", 720000)) << relance->tout() << principal_->tout();
  bool offerts = false;
  for (const std::string& l : relance->lignes)
    offerts |=
        l.rfind("dialog ", 0) == 0 && l.find("not sent to valdore main") != std::string::npos;
  EXPECT_TRUE(offerts) << relance->tout();
  // Every result acknowledged in the end.
  bool vide = false;
  for (int i = 0; i < 120 && !vide; ++i) {
    relance->attendre("register ", 1000);
    vide = relance->lignes.back() == "register 0";
  }
  EXPECT_TRUE(vide) << relance->tout();
  // The loss was real.
  EXPECT_GT(reseau_.perdus(0), 0);
  EXPECT_GT(perdus_avant + reseau_.perdus(1), 0);

  // The main computer's files, read by the program started again: every bout typed, in its
  // pool with its score, and none other.
  const std::set<std::string> tapes = bouts_tapes({aux.get(), relance.get()});
  EXPECT_EQ(static_cast<int>(tapes.size()), total);
  relance->arreter();
  EXPECT_EQ(tenus_apres_relance(), std::multiset<std::string>(tapes.begin(), tapes.end()))
      << principal_->tout();
}

// The same round by file deposit into the main computer's results folder: the auxiliary opens
// the main computer's folder as an auxiliary; half-way the main computer's timer stalls for
// 10 s while bouts are deposited, and the auxiliary is killed once they are in the folder;
// started again, it types the rest. The main computer reads every file once and deletes it.
TEST_F(ResultatsEspaces, APoolRoundDepositedAsFilesReachesTheMainComputerThroughAStallAndAKill) {
  const int total = ouvrir_principal();
  ASSERT_GE(total, 42) << principal_->tout();
  const int moitie = total / 2, calee = moitie + 5;
  auto aux =
      lancer(1, "TABLE-1", "fichiers", "0 " + std::to_string(moitie) + " " + std::to_string(calee));
  ASSERT_TRUE(aux->attendre("paused", 300000)) << aux->tout() << principal_->tout();
  EXPECT_NE(aux->ligne("sending mode "), "") << aux->tout();
  essai::poser_fichier(calage_, "");
  ASSERT_TRUE(principal_->attendre("stalled", 10000)) << principal_->tout();
  essai::poser_fichier(signal_, "");
  ASSERT_TRUE(aux->attendre("typed all", 120000)) << aux->tout();
  // Killed once its queue is empty: the files are in the folder, unread by the stalled main
  // computer.
  ASSERT_TRUE(aux->attendre("queue 0", 30000)) << aux->tout();
  aux->tuer();
  // The files waiting in the results folders (whatever the case of their names).
  auto en_attente = [&] {
    size_t n = 0;
    for (const std::string& r : dossiers_resultats(compe_)) n += lister_fichiers(r, "*.xml").size();
    return n;
  };
  EXPECT_GT(en_attente(), 0u);
  ASSERT_TRUE(principal_->attendre("running", 20000)) << principal_->tout();

  auto relance =
      lancer(1, "TABLE-1", "fichiers", std::to_string(calee) + " " + std::to_string(total) + " 0");
  ASSERT_TRUE(relance->attendre("typed all", 300000)) << relance->tout() << principal_->tout();
  ASSERT_TRUE(relance->attendre("queue 0", 30000)) << relance->tout();
  // Every file read and deleted; none put aside as unreadable.
  for (int i = 0; i < 300 && en_attente() > 0; ++i) principal_->attendre("-", 100);
  EXPECT_EQ(en_attente(), 0u) << principal_->tout();
  for (const std::string& r : dossiers_resultats(compe_))
    EXPECT_FALSE(fs::exists(r + "/erreurs") && !fs::is_empty(r + "/erreurs")) << r;
  const std::set<std::string> tapes = bouts_tapes({aux.get(), relance.get()});
  EXPECT_EQ(static_cast<int>(tapes.size()), total);
  relance->arreter();
  EXPECT_EQ(tenus_apres_relance(), std::multiset<std::string>(tapes.begin(), tapes.end()))
      << principal_->tout();
}

}  // namespace
}  // namespace valdore
