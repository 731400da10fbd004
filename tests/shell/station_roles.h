// The tournament manager run as a computer of the namespace tests (support/network_namespaces.h):
// this test executable started again inside a computer's namespace, where it runs the
// program's own start-up (the steps of apps/valdore/main, every real service installed), shows
// the main window through the Qt binding and is then used as a person uses it: clicks on the
// home page, the program's questions answered by clicks on the dialog window's buttons. What
// the role sees goes to the standard output, one line each, for the test that started it.
#pragma once

#include "competition/backups.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "shell/home_page.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/modal_window.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QPoint>
#include <QTest>
#include <QTimer>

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

}  // namespace valdore::essai
