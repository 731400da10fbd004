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
#include "support/modal_window.h"
#include "support/network_namespaces.h"
#include "tables/match_codes.h"
#include "tables/windows/match_entry_window.h"
#include "ui/dialog_window.h"

#include <QAbstractButton>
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

// One line for the test outside.
inline void dire(const std::string& ligne) {
  std::printf("%s\n", ligne.c_str());
  std::fflush(stdout);
}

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

// An auxiliary or display station: the main computer's competition (computer 0 of the
// namespace network) clicked on the home page once discovery lists it, and its load followed
// to the end.
inline void joindre_principal(ProgrammeStation& p) {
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
  ASSERT_TRUE(attendre_evenements([&] { return client.chargement_complet(); }, 300000))
      << contenu_entites();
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

// Types one bout in the match entry window: the code, Enter, both scores, OK.
inline void taper_bout(DialogueFicheQt& d, TFsaisieMatch& f, const Bout& b, const std::string& s1,
                       const std::string& s2) {
  auto* code = qobject_cast<QLineEdit*>(d.widget_de(*f.EditCode));
  ASSERT_NE(code, nullptr);
  code->setFocus();
  code->selectAll();
  taper_touches(code, code_match_poule(b.poule, b.haute, b.basse));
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

}  // namespace valdore::essai
