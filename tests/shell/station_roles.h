// The tournament manager run as a computer of the namespace tests (support/network_namespaces.h):
// this test executable started again inside a computer's namespace, where it runs the
// program's own start-up (the steps of apps/valdore/main, every real service installed), shows
// the main window through the Qt binding and is then used as a person uses it: clicks on the
// home page, the program's questions answered by clicks on the dialog window's buttons. What
// the role sees goes to the standard output, one line each, for the test that started it.
#pragma once

#include "competition/backups.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "entities/entity_table.h"
#include "entities/windows/entry_form.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/network_services.h"
#include "network/windows/loading_window.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/windows/pools_window.h"
#include "services/pool_services.h"
#include "shell/home_page.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/child_program.h"
#include "support/display_station_files.h"
#include "support/modal_window.h"
#include "support/network_namespaces.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"
#include "tables/bout_results.h"
#include "tables/match_codes.h"
#include "tables/windows/match_entry_window.h"
#include "ui/dialog_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

// One line for the test outside.
inline void dire(const std::string& ligne) {
  std::printf("%s\n", ligne.c_str());
  std::fflush(stdout);
}

// Milliseconds of the machine's steady clock, which every namespace of a test shares: the
// moments two computers write compare.
inline long long ms_machine() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// The moment written after " @" at the end of a line.
inline long long moment(const std::string& ligne) {
  const size_t a = ligne.rfind(" @");
  return a == std::string::npos ? 0 : std::atoll(ligne.c_str() + a + 2);
}

// The computers of a namespace test: this test executable started again on computer i of
// the network under a host name, running the role's test (`filtre`), with the variables of
// every role, the role's name in VALDORE_ESSAI_STATION and its user's folders under the
// test's folder, named after the host.
struct Ordinateurs {
  const ReseauEspaces& reseau;
  std::string filtre, dossier;
  std::map<std::string, std::string> variables;
  std::unique_ptr<ProgrammeLance> lancer(int i, const std::string& nom,
                                         const std::string& role) const {
    std::map<std::string, std::string> v = variables;
    v["VALDORE_ESSAI_STATION"] = role;
    v["XDG_CONFIG_HOME"] = dossier + "/" + nom + "/config";
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    return std::make_unique<ProgrammeLance>(
        reseau.commande(i, nom,
                        {exe, "--gtest_filter=" + filtre, "--gtest_also_run_disabled_tests"}),
        v);
  }
};

// The main computer's competition "Coupe" of `tireurs` fencers in its user's folder under
// the test's folder, as a new competition has it: an empty formula and its tables. The
// competition file's path.
inline std::string poser_competition_neuve(const DossierTemporaire& d, int tireurs) {
  const std::string compe = d / "PRINCIPAL/config/Valdore/Competitions/Coupe";
  const std::string fichier = poser_station_diapo(d / "modeles", compe, tireurs);
  std::ofstream(fichier, std::ios::binary | std::ios::app)
      << "(def ma_formule\r\n etat debut\r\n)  \r\n\r\n";
  for (const char* t : {"tour_de_poules", "suite_tableaux", "description_tableau"})
    poser_fichier(compe + "/" + t + ".txt", "\r\n");
  return fichier;
}

// What a computer of a following test is told: the main computer's competition file, and
// the folder in which the test gives its signals, one file each.
constexpr const char* VARIABLE_COMPE = "VALDORE_ESSAI_COMPE";
constexpr const char* VARIABLE_SIGNAUX = "VALDORE_ESSAI_SIGNAUX";

// A namespace test of stations that follow a main computer: the network of its computers,
// the test's folder holding the main computer's new competition of 28 fencers and the folder
// of the signals the test gives the computers (both named to every computer:
// VALDORE_ESSAI_COMPE, VALDORE_ESSAI_SIGNAUX). False, with the reason, where the kernel
// refuses namespaces.
struct EssaiSuivi {
  ReseauEspaces reseau;
  DossierTemporaire dossier;
  std::string fichier, signaux;
  std::unique_ptr<Ordinateurs> ordinateurs;

  bool creer(int n, const std::string& filtre, std::string& raison) {
    if (!reseau.creer(n, raison)) return false;
    fichier = poser_competition_neuve(dossier, 28);
    signaux = dossier / "signaux";
    std::filesystem::create_directories(signaux);
    ordinateurs.reset(new Ordinateurs{reseau,
                                      filtre,
                                      dossier.chemin(),
                                      {{VARIABLE_COMPE, fichier}, {VARIABLE_SIGNAUX, signaux}}});
    return true;
  }
  std::unique_ptr<ProgrammeLance> lancer(int i, const std::string& nom,
                                         const std::string& role) const {
    return ordinateurs->lancer(i, nom, role);
  }
  // The signal named `nom` given.
  void signaler(const std::string& nom) const { poser_fichier(signaux + "/" + nom, ""); }
};

// Runs the event loop until `fait` holds (true) or the delay runs out (false).
inline bool attendre_evenements(const std::function<bool()>& fait, int delai_ms) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delai_ms);
  while (!fait()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// The program as apps/valdore/main (or apps/diapovaldore/main) starts it, its folders the
// user's (XDG_CONFIG_HOME set by the test outside).
struct ProgrammeStation {
  DossiersAppli dossiers;
  ResultatDemarrage demarrage;
  std::unique_ptr<TFicheAppli> fiche;
  std::unique_ptr<FenetreQt> fenetre;

  explicit ProgrammeStation(bool mode_diapo) {
    installer_services_qt();
    dossiers = dossiers_par_defaut();
    demarrage = demarrer_programme(mode_diapo, dossiers);
    if (!mode_diapo)
      installer_pompe_evenements(
          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    fiche = std::make_unique<TFicheAppli>(mode_diapo);
    init_appli(*fiche, dossiers, demarrage);
  }
  void montrer() {
    fenetre = std::make_unique<FenetreQt>(*fiche);
    fiche->fixer_taille(1200, 760);
    fiche->montrer();
    fenetre->synchroniser();
    QApplication::processEvents();
  }
  // The first entry of the home page's list that `voulue` takes, once the page lists it
  // within the delay (-1 when it never does).
  int attendre_entree(const std::function<bool(const EntreeCompetition&)>& voulue, int delai_ms) {
    int n = -1;
    attendre_evenements(
        [&] {
          const auto& e = fiche->page_accueil().entrees();
          for (size_t i = 0; i < e.size() && n < 0; ++i)
            if (voulue(e[i])) n = static_cast<int>(i);
          return n >= 0;
        },
        delai_ms);
    return n;
  }
  // A left click on the home page at the centre of its zone (tag, entry).
  bool cliquer_accueil(const std::string& tag, int entree) {
    fenetre->synchroniser();
    PageAccueil& p = fiche->page_accueil();
    for (const ZoneClic& z : p.zones())
      if (z.tag == tag && z.entree == entree) {
        const QPoint c(static_cast<int>((z.rect.gauche + z.rect.droite) / 2),
                       static_cast<int>((z.rect.haut + z.rect.bas) / 2) - p.defilement());
        QTest::mouseClick(fenetre->widget_de(p.ImageAccueil0), Qt::LeftButton, Qt::NoModifier, c);
        QApplication::processEvents();
        return true;
      }
    return false;
  }
};

// The operator at the screen: each question of the program's dialog window is written out
// ("dialog " and its lines) and answered yes (OK where it only informs), by a click on the
// window's button.
inline void repondre_oui_aux_dialogues() {
  auto* minuterie = new QTimer(qApp);
  QObject::connect(minuterie, &QTimer::timeout, [] {
    auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
    auto* f = d ? dynamic_cast<TFicheDialogue*>(d->fiche()) : nullptr;
    if (!f || !d->isVisible()) return;
    std::string texte;
    for (const std::string& l : f->lignes()) texte += l + " | ";
    d->synchroniser();
    dire("dialog " + texte);
    cliquer_bouton(*d, f->btnOUI.visible() ? static_cast<Controle&>(f->btnOUI)
                                           : static_cast<Controle&>(f->btnOk));
  });
  minuterie->start(100);
}

// What the program holds of the competition's entities: each class's count and the names,
// in one line that two computers holding the same compare equal.
inline std::string contenu_entites() {
  std::string r;
  for (const char* classe : {"tireur", "arbitre", "club", "nation", "ligue"}) {
    std::vector<std::string> noms;
    Alo* liste = liste_entites(sym(classe));
    for (Alo* l = liste; consp(l); l = cdr(l)) noms.push_back(get_prop_texte(car(l), sym("nom")));
    liberer_cellules(liste);
    std::sort(noms.begin(), noms.end());
    size_t h = 0;
    for (const std::string& n : noms) h = h * 131 + std::hash<std::string>{}(n);
    r += std::string(classe) + "=" + std::to_string(noms.size()) + ":" +
         std::to_string(h % 100000) + " ";
  }
  return r;
}

// The main computer: the competition file, listed as the home page's recent competition,
// opened by a click on its entry, every dialog answered yes.
inline void ouvrir_competition_recente(ProgrammeStation& p, const std::string& fichier) {
  fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(fichier))));
  p.montrer();
  repondre_oui_aux_dialogues();
  const int entree =
      p.attendre_entree([&](const EntreeCompetition& e) { return e.chemin == fichier; }, 10000);
  ASSERT_GE(entree, 0);
  ASSERT_TRUE(p.cliquer_accueil("ouvrir", entree));
  ASSERT_TRUE(attendre_evenements([] { return competition_ouverte(); }, 30000));
}

// The loading window as the station shows it, once some classes have come (nullptr while
// it is not on screen).
inline FenetreQt* fenetre_chargement_montree() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* f = dynamic_cast<FenetreQt*>(w);
    auto* c = f ? dynamic_cast<TFicheUDPdata*>(f->fiche()) : nullptr;
    if (c && f->isVisible() && c->visible() && c->progression() > 0) return f;
  }
  return nullptr;
}

// An offscreen screenshot of the window under the test output folder, its path written out
// ("screenshot " and the path).
inline void capturer_et_dire(QWidget& w, const std::string& nom) {
  QApplication::processEvents();
  dire("screenshot " + capturer(w, nom));
}

// The main window captured once, a moment after `armer` (for the window to draw what has
// just come): `verifier` at each turn of the event loop takes it when the moment is past.
struct CaptureDifferee {
  std::string nom;
  long long moment = 0;  // 0 not armed, -1 taken
  void armer(int delai_ms) {
    if (moment == 0) moment = ms_machine() + delai_ms;
  }
  bool armee() const { return moment != 0; }
  void verifier(FenetreQt& fenetre) {
    if (moment <= 0 || ms_machine() <= moment) return;
    moment = -1;
    fenetre.synchroniser();
    capturer_et_dire(fenetre, nom);
  }
};

// An auxiliary or display station: the main computer's competition (computer 0 of the
// namespace network) clicked on the home page once discovery lists it, and its load followed
// to the end. With a name, the loading window is captured under it once it shows progress.
inline void joindre_principal(ProgrammeStation& p, const std::string& capture_chargement = "") {
  p.montrer();
  repondre_oui_aux_dialogues();
  const int entree = p.attendre_entree(
      [](const EntreeCompetition& e) { return e.reseau && e.ip == ReseauEspaces::adresse(0); },
      60000);
  ASSERT_GE(entree, 0) << "the main computer's competition never listed on the home page";
  dire("offered");
  ASSERT_TRUE(p.cliquer_accueil("ouvrir", entree));
  ASSERT_TRUE(attendre_evenements([] { return competition_ouverte(); }, 30000));
  dire("joining");
  ClientDonnees& client = services_station_programme().client_donnees();
  bool capture = capture_chargement.empty();
  ASSERT_TRUE(attendre_evenements(
      [&] {
        if (!capture && !client.chargement_complet())
          if (FenetreQt* f = fenetre_chargement_montree()) {
            capture = true;
            f->synchroniser();
            capturer_et_dire(*f, capture_chargement);
          }
        return client.chargement_complet();
      },
      300000))
      << contenu_entites();
}

// On a computer of a following test: the event loop run until the test gives the signal
// `nom`; false when it does not within the delay.
inline bool attendre_signal(const std::string& nom, int delai_ms) {
  const char* dossier = std::getenv(VARIABLE_SIGNAUX);
  const std::string fichier = std::string(dossier ? dossier : "") + "/" + nom;
  return dossier && attendre_evenements([&] { return fichier_existe(fichier); }, delai_ms);
}

// A click on a control of the main window (a tab's panel, a button of a tab's window).
inline void cliquer(FenetreQt& fenetre, const Controle& c) {
  fenetre.synchroniser();
  QWidget* w = fenetre.widget_de(c);
  ASSERT_NE(w, nullptr) << c.nom();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->click();
  } else {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }
  QApplication::processEvents();
}

// Every bout of the first round, in the order the pool sheets list them: pool, higher
// place, lower place.
struct Bout {
  int poule, haute, basse;
};
inline std::vector<Bout> bouts_du_tour() {
  std::vector<Bout> r;
  for (int p = 1; p <= nb_poules_tour_formule(1); ++p) {
    Alo* poule = get_poule(1, p, "essai");
    const int places = poule ? longueur(get_prop(poule, sym("les_tir_feuille"))) : 0;
    for (int h = 2; h <= places; ++h)
      for (int b = 1; b < h; ++b) r.push_back({p, h, b});
  }
  return r;
}

// The main computer's first round, the first time: its formula made by the wizard of the
// formula tab and the round composed from the pools tab (the operator accepts what is
// proposed; the formula's form, as the wizard filled it, closed by its button).
inline void composer_premier_tour(ProgrammeStation& p) {
  auto* veille = new QTimer(qApp);
  QObject::connect(veille, &QTimer::timeout, [] {
    auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
    if (!d || dynamic_cast<TFicheDialogue*>(d->fiche())) return;
    dire("window " + d->fiche()->nom() + " " + d->fiche()->legende());
    if (auto* f = dynamic_cast<TFicheSaisie*>(d->fiche())) {
      d->synchroniser();
      cliquer_bouton(*d, f->btnfermer);
    }
  });
  veille->start(500);
  // The watch ends with the composition: later windows are the caller's.
  struct FinVeille {
    QTimer* t;
    ~FinVeille() { t->deleteLater(); }
  } fin_veille{veille};
  if (etat_est("poules", "en_cours")) return;
  ASSERT_NE(p.fiche->onglet("formule"), nullptr);
  cliquer(*p.fenetre, p.fiche->onglet("formule")->panneau);
  ASSERT_NE(p.fiche->onglet("poules"), nullptr);
  Controle& constitution = fiche_poules_fenetre().BtnConstitution;
  ASSERT_TRUE(attendre_evenements(
      [&] {
        if (p.fiche->donnee_courante() != "poules")
          cliquer(*p.fenetre, p.fiche->onglet("poules")->panneau);
        p.fenetre->synchroniser();
        return p.fenetre->widget_de(constitution) != nullptr;
      },
      30000))
      << p.fiche->donnee_courante() << " " << services_poules().nb_tours_poules() << " "
      << AloToTexte(etat_phase()) << " " << p.fiche->onglet("poules")->panneau.actif();
  cliquer(*p.fenetre, constitution);
  ASSERT_TRUE(attendre_evenements([] { return etat_est("poules", "en_cours"); }, 30000));
}

// The match entry window opened from the competition menu's item `menu`, and `actions` done
// in it while it is on screen; false when it never came.
inline bool dans_saisie_match(
    ProgrammeStation& p, const std::string& menu,
    const std::function<void(DialogueFicheQt&, TFsaisieMatch&)>& actions) {
  ElementMenu* element = p.fiche->element_menu(menu);
  if (!element) return false;
  return agir_sur_fenetre<TFsaisieMatch>(
      [&] {
        p.fenetre->synchroniser();
        QAction* action = p.fenetre->action_de(*element);
        ASSERT_NE(action, nullptr);
        action->trigger();
      },
      actions);
}

// Types one match in the match entry window: its code, Enter, both scores, OK.
inline void taper_match(DialogueFicheQt& d, TFsaisieMatch& f, const std::string& code_match,
                        const std::string& s1, const std::string& s2) {
  auto* code = qobject_cast<QLineEdit*>(d.widget_de(*f.EditCode));
  ASSERT_NE(code, nullptr);
  code->setFocus();
  code->selectAll();
  taper_touches(code, code_match);
  presser_touche(code, Qt::Key_Return, "\r");
  ASSERT_TRUE(attendre_evenements([&] { return f.charge(); }, 5000));
  d.synchroniser();
  auto* e1 = qobject_cast<QLineEdit*>(d.widget_de(*f.editScore1));
  auto* e2 = qobject_cast<QLineEdit*>(d.widget_de(*f.editScore2));
  ASSERT_TRUE(e1 && e2);
  e1->setFocus();
  e1->selectAll();
  taper_touches(e1, s1);
  e2->setFocus();
  e2->selectAll();
  taper_touches(e2, s2);
  cliquer_bouton(d, f.BtnOkSaisMatch);
  ASSERT_TRUE(attendre_evenements([&] { return !f.charge(); }, 5000));
}

// Types one pool bout in the match entry window.
inline void taper_bout(DialogueFicheQt& d, TFsaisieMatch& f, const Bout& b, const std::string& s1,
                       const std::string& s2) {
  taper_match(d, f, code_match_poule(b.poule, b.haute, b.basse), s1, s2);
}

// Every bout of the first round stored through the bout-result rules, as the entry window
// stores a typed one: the higher place wins 5 to a score of the pair. The number stored.
inline int stocker_bouts_du_tour() {
  int n = 0;
  for (const Bout& b : bouts_du_tour()) {
    EtatSaisie s;
    s.sorte = sym("matchPoule");
    s.bout = decode_match_pou_et_verifie(code_match_poule(b.poule, b.haute, b.basse));
    if (!s.bout.valide) continue;
    s.score1 = "5";
    s.score2 = std::to_string((b.poule + b.haute * b.basse) % 5);
    n += valider_saisie(s);
  }
  return n;
}

}  // namespace valdore::essai
