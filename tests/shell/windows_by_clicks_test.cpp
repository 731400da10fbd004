// The main window as a person uses it, by real clicks sent through the toolkit to the Qt
// widgets of the binding: start-up into an empty user folder as the program does it, the
// home page's recent list, the banner after closing one competition and opening another,
// every menu item, button and pop-up menu of the windows built so far.
#include "base/console.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "competition_state.h"
#include "documents/windows/document_window.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/row_operations.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "platform/dialogs.h"
#include "platform/error_hook.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_texts.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_store.h"
#include "pools/windows/pool_entry_grid.h"
#include "pools/windows/pools_window.h"
#include "services/pool_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "tables/match_codes.h"
#include "tables/windows/match_entry_window.h"
#include "tables/windows/tables_window.h"
#include "ui/dialog_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// A competition folder with its file and the tables of the entities' test data.
std::string poser_competition(const std::string& dossier, const std::string& titre,
                              const std::string& id) {
  fs::create_directories(dossier);
  essai::poser(dossier + "/competition.vdw", "(def ma_competition\r\n titre_reduit \"" + titre +
                                                 "\"\r\n type_compe individuelle\r\n arme epee\r\n"
                                                 " sexe masculin\r\n id_reseau \"" +
                                                 id + "\"\r\n date ~12/4/2026\r\n)  \r\n\r\n");
  const std::string donnees = std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition";
  for (const char* t : {"nation", "ligue", "club", "tireur", "arbitre"})
    fs::copy_file(donnees + "/" + t + ".txt", dossier + "/" + t + ".txt");
  return dossier + "/competition.vdw";
}

// A left click at a point of a widget, as the mouse gives it.
void cliquer_en(QWidget* w, QPoint p) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
  QApplication::processEvents();
}

// ---------------------------------------------------------------------------------------
// Every control of the windows, clicked

// What a person sees: the dialogs shown so far, the windows on screen, the main window's
// picture and caption.
struct Vue {
  size_t dialogues = 0;
  std::string coches;    // the check marks of every menu
  std::string donnees;   // the rows of every open table
  std::string fichiers;  // what the competitions folder holds (a backup written)
  std::set<QWidget*> fenetres;
  QImage image;
  QString titre;
};

// The controls tried, and those that did nothing.
struct Releve {
  std::vector<std::string> essayes;
  std::vector<std::string> inertes;
};

class Cliqueur {
 public:
  Cliqueur(TFicheAppli& f, FenetreQt& fen, DialoguesEnregistres& d) : f_(f), fen_(fen), d_(d) {}
  Releve releve;

  Vue vue() {
    QApplication::processEvents();
    Vue v;
    v.dialogues = d_.montres().size() + dialogues_affiches().size();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !qobject_cast<QMenu*>(w)) v.fenetres.insert(w);
    fen_.synchroniser();
    v.image = fen_.grab().toImage();
    v.titre = fen_.windowTitle();
    coches_de(f_.MainMenu1, v.coches);
    for (const Menu* m : menus_suivis_) coches_de(*m, v.coches);
    std::error_code ec;
    if (!dossier_competitions_.empty())
      for (auto it = fs::recursive_directory_iterator(dossier_competitions_, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        v.fichiers += it->path().string() + "\n";
    for (TFicheEntites* t : tables_ouvertes()) {
      if (!t) continue;
      if (CommandesTable* c = commandes_de(*t))
        for (Menu* m : {&c->PopupMenuFichier, &c->PopupMenuEdition, &c->PopupMenuReserve,
                        &c->PopupMenuEquipe, &c->PopupMenuOrdre, &c->PopupMenuPointage,
                        &c->PopupMenuDocument, &c->PopupMenuPasswd})
          coches_de(*m, v.coches);
      for (int r = 1; r < t->nb_lignes(); ++r) texte_alo_coupe(t->entite(r), v.donnees);
    }
    return v;
  }
  static void coches_de(const ElementMenu& m, std::string& r) {
    for (const auto& e : m.elements()) {
      r += e->coche() ? '1' : '0';
      coches_de(*e, r);
    }
  }

  // Whether something changed for the user between the two views (a pop-up open counts).
  static bool effet(const Vue& avant, const Vue& apres, bool popup) {
    return popup || apres.dialogues > avant.dialogues || apres.fenetres != avant.fenetres ||
           apres.image != avant.image || apres.titre != avant.titre ||
           apres.coches != avant.coches || apres.donnees != avant.donnees ||
           apres.fichiers != avant.fichiers;
  }

  // A control with no effect fails, unless the state of the test's competition leaves it
  // nothing to change (said with the control in the list).
  void noter(const std::string& nom, bool effet) {
    std::string raison;
    if (!effet) {
      const std::string dernier = nom.substr(nom.find_last_of("/>") + 1);
      auto r = sans_rien_a_changer_.find(dernier);
      if (r != sans_rien_a_changer_.end())
        raison = r->second;
      else if (table_vide_)
        raison = "empty table";
    }
    releve.essayes.push_back(nom + (effet ? "" : " (nothing to change: " + raison + ")"));
    if (!effet && raison.empty()) releve.inertes.push_back(nom);
  }
  std::map<std::string, std::string> sans_rien_a_changer_;
  // Further menus whose check marks are part of what the user sees (a window's pop-ups).
  std::vector<const Menu*> menus_suivis_;
  bool table_vide_ = false;
  std::string dossier_competitions_;
  // How the windows that a click opened are closed (none: hidden).
  std::function<void(QWidget*)> fermer_fenetre;

  // Closes the pop-ups and the windows the click opened, back to the main window.
  void ranger(const Vue& avant) {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || avant.fenetres.count(w) || qobject_cast<QMenu*>(w)) continue;
      auto* fq = dynamic_cast<FenetreQt*>(w);
      Fiche* fiche = fq ? fq->fiche() : nullptr;
      if (auto* v = dynamic_cast<VueTable*>(fiche); v && v->table.detachee)
        DetacherRattacher(v->table);
      else if (fermer_fenetre)
        fermer_fenetre(w);
      else if (fiche)
        fiche->cacher();
      else
        w->hide();
    }
    // The pools window detached by its button goes back into its tab.
    if (fiche_poules_fenetre().detachee) fiche_poules_fenetre().DetacherRattacher();
    QApplication::processEvents();
  }

  // Clicks an action of a visible menu (a sub-menu opens, an item is chosen).
  static void cliquer_action(QMenu* q, QAction* a) {
    QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
    QApplication::processEvents();
  }

  // The visible, enabled actions of a menu on screen.
  static std::vector<QAction*> actions_de(QMenu* q) {
    std::vector<QAction*> r;
    for (QAction* a : q->actions())
      if (a->isVisible() && a->isEnabled() && !a->isSeparator()) r.push_back(a);
    return r;
  }

  // Every item of a pop-up menu that `ouvrir` pops up, by a click each (a sub-menu's items
  // too); `chemin` names the control that opened it.
  void essayer_popup(const std::string& chemin, const std::function<void()>& ouvrir,
                     int profondeur = 0, const std::vector<int>& sous = {}) {
    auto ouvrir_jusqua = [&]() -> QMenu* {
      ouvrir();
      QMenu* q = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      for (int i : sous) {
        if (!q) return nullptr;
        std::vector<QAction*> a = actions_de(q);
        if (i >= static_cast<int>(a.size())) return nullptr;
        cliquer_action(q, a[static_cast<size_t>(i)]);
        q = a[static_cast<size_t>(i)]->menu();
        if (q && !q->isVisible()) q->popup(QCursor::pos());
      }
      return q;
    };
    const Vue base = vue();
    QMenu* q = ouvrir_jusqua();
    if (!q) return;
    const size_t n = actions_de(q).size();
    ranger(base);
    for (size_t i = 0; i < n; ++i) {
      const Vue avant = vue();
      q = ouvrir_jusqua();
      if (!q) break;
      std::vector<QAction*> a = actions_de(q);
      if (i >= a.size()) break;
      const std::string nom = chemin + ">" + a[i]->objectName().toStdString();
      if (exclus_.count(a[i]->objectName().toStdString())) {
        ranger(avant);
        continue;
      }
      QMenu* sous_menu = a[i]->menu();
      cliquer_action(q, a[i]);
      const bool popup = sous_menu && sous_menu->isVisible();
      noter(nom, effet(avant, vue(), popup) || sous_menu);
      ranger(avant);
      if (sous_menu && profondeur < 2) {
        std::vector<int> s2 = sous;
        s2.push_back(static_cast<int>(i));
        essayer_popup(nom, ouvrir, profondeur + 1, s2);
      }
    }
  }

  // A button of the main window: clicked; the pop-up it opens gets its items tried.
  void essayer_bouton(const std::string& chemin, Bouton& b) {
    fen_.synchroniser();
    auto* w = qobject_cast<QPushButton*>(fen_.widget_de(b));
    if (!w || !w->isVisible() || !w->isEnabled()) return;
    const std::string nom = chemin + "/" + b.nom();
    if (exclus_.count(b.nom())) return;
    const Vue avant = vue();
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
    const bool popup = QApplication::activePopupWidget() != nullptr;
    noter(nom, effet(avant, vue(), popup));
    ranger(avant);
    if (popup)
      essayer_popup(nom, [this, &b] {
        fen_.synchroniser();
        if (auto* w2 = qobject_cast<QPushButton*>(fen_.widget_de(b)))
          QTest::mouseClick(w2, Qt::LeftButton);
        QApplication::processEvents();
      });
  }

  // The buttons shown in a panel, depth first.
  static void boutons_dans(Conteneur& c, std::vector<Bouton*>& r) {
    for (Controle* e : c.enfants()) {
      if (!e->visible()) continue;
      if (auto* b = dynamic_cast<Bouton*>(e)) r.push_back(b);
      if (auto* k = dynamic_cast<Conteneur*>(e)) boutons_dans(*k, r);
    }
  }

  // A right click on a grid: its menu pops up; each item tried.
  void essayer_clic_droit(const std::string& chemin, GrilleTexte& g) {
    auto ouvrir = [this, &g] {
      fen_.synchroniser();
      auto* v = qobject_cast<QTableView*>(fen_.widget_de(g));
      if (!v) return;
      const QPoint p(30, 30);
      QContextMenuEvent e(QContextMenuEvent::Mouse, p, v->viewport()->mapToGlobal(p));
      QApplication::sendEvent(v->viewport(), &e);
      QApplication::processEvents();
    };
    const Vue avant = vue();
    ouvrir();
    const bool popup = QApplication::activePopupWidget() != nullptr;
    noter(chemin + "/" + g.nom() + "(clic droit)", popup);
    ranger(avant);
    if (popup) essayer_popup(chemin + "/" + g.nom() + "(clic droit)", ouvrir);
  }

  // Every item of the main menu, opened from the bar by clicks.
  void essayer_menu_principal() {
    QMenuBar* barre = fen_.menuBar();
    for (const auto& haut : f_.MainMenu1.elements()) {
      if (!haut->visible() || !haut->actif()) continue;
      QAction* a = fen_.action_de(*haut);
      if (!a || !a->isVisible()) continue;
      ElementMenu* h = haut.get();
      auto ouvrir = [this, barre, h] {
        QAction* a2 = fen_.action_de(*h);
        if (!a2) return;
        QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                          barre->actionGeometry(a2).center());
        QApplication::processEvents();
      };
      const Vue avant = vue();
      ouvrir();
      const bool popup = QApplication::activePopupWidget() != nullptr;
      noter("menu " + h->nom(), popup);
      ranger(avant);
      if (popup) essayer_popup("menu " + h->nom(), ouvrir);
    }
  }

  std::set<std::string> exclus_;

 private:
  TFicheAppli& f_;
  FenetreQt& fen_;
  DialoguesEnregistres& d_;
};

// Every item of the main menu, then each tab shown with its page's buttons, pop-ups and
// right clicks.
void essayer_tout(Cliqueur& c, TFicheAppli& f, FenetreQt& fen) {
  c.essayer_menu_principal();
  // Each tab shown, then its page's buttons, pop-ups and right clicks.
  for (const auto& o : f.onglets()) {
    if (!TFicheAppli::onglet_montre(*o)) continue;
    fen.synchroniser();
    const Vue avant = c.vue();
    cliquer_en(fen.widget_de(o->panneau), QPoint(5, 5));
    c.noter("onglet " + o->donnee,
            Cliqueur::effet(avant, c.vue(), false) || f.donnee_courante() == "accueil");
    c.ranger(avant);
    if (f.donnee_courante() != o->donnee) continue;
    c.table_vide_ = false;
    for (TFicheEntites* t : tables_ouvertes())
      if (t && vue_table(*t).PanelToutEntites.parent() == &o->page)
        c.table_vide_ = t->nb_lignes() <= 2;
    if (o->donnee == "tireur")
      EXPECT_FALSE(essai::capturer(fen, "every_control_fencers_tab").empty());
    std::vector<Bouton*> boutons;
    Cliqueur::boutons_dans(o->page, boutons);
    // Detaching the table last: the page is left empty by it.
    std::stable_partition(boutons.begin(), boutons.end(),
                          [](Bouton* b) { return b->nom() != "BtnDetacher"; });
    for (Bouton* b : boutons) {
      // Back on this tab after each (a button may go elsewhere).
      if (f.donnee_courante() != o->donnee) cliquer_en(fen.widget_de(o->panneau), QPoint(5, 5));
      c.essayer_bouton("onglet " + o->donnee, *b);
    }
    for (TFicheEntites* t : tables_ouvertes())
      if (t && vue_table(*t).PanelToutEntites.parent() == &o->page)
        c.essayer_clic_droit("onglet " + o->donnee, vue_table(*t).StringGrid1);
  }
}

class Fenetres : public ::testing::Test {
 protected:
  void SetUp() override {
    // A first start: the user's folder is empty, the program finds its folders itself.
    const char* ancien = std::getenv("XDG_CONFIG_HOME");
    ancien_xdg_ = ancien ? ancien : "";
    avait_xdg_ = ancien != nullptr;
    setenv("XDG_CONFIG_HOME", utilisateur_.chemin().c_str(), 1);
    fixer_option("CheminDerCompe", nullptr);
    fixer_option_texte("textes_valdore", "");
    installer_dialogues(&dialogues_);
    dossiers_ = dossiers_par_defaut();
    demarrage_ = demarrer_programme(false, dossiers_);
    installer_services_entites();
    installer_fenetres_qt();
    installer_popups_qt();
  }
  void TearDown() override {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    if (competition_ouverte()) fermer_compe(false, false, false);
    fin_fermer();
    raz_etat_poste();
    setqq(StrToSym("ma_competition"), nullptr);
    fixer_option("CheminDerCompe", nullptr);
    fixer_dossier_competitions("");
    installer_service_fenetres(nullptr);
    installer_service_popups(nullptr);
    installer_gestionnaire_erreurs(nullptr);
    installer_dialogues(nullptr);
    if (avait_xdg_)
      setenv("XDG_CONFIG_HOME", ancien_xdg_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    QApplication::processEvents();
  }

  // The centre of the first zone of the home page with that tag (and entry), in the
  // picture's pixels.
  static QPoint centre(const PageAccueil& p, const std::string& tag, int entree = -1) {
    for (const ZoneClic& z : p.zones())
      if (z.tag == tag && (entree < 0 || z.entree == entree))
        return QPoint(static_cast<int>((z.rect.gauche + z.rect.droite) / 2),
                      static_cast<int>((z.rect.haut + z.rect.bas) / 2) - p.defilement());
    ADD_FAILURE() << "no zone " << tag;
    return QPoint(-1, -1);
  }
  // The entry of the home page's list for that file, or -1.
  static int entree_de(const PageAccueil& p, const std::string& chemin) {
    for (size_t i = 0; i < p.entrees().size(); ++i)
      if (p.entrees()[i].chemin == chemin) return static_cast<int>(i);
    return -1;
  }

  // The main window set up and shown, and the recent competition opened from the home
  // page by a click.
  void ouvrir_par_l_accueil(TFicheAppli& f, FenetreQt& fen) {
    init_appli(f, dossiers_, demarrage_);
    f.fixer_taille(1200, 760);
    f.montrer();
    fen.synchroniser();
    cliquer_en(fen.widget_de(f.page_accueil().ImageAccueil0),
               centre(f.page_accueil(), "ouvrir", 0));
  }

  essai::GardeServices garde_;
  essai::DossierTemporaire utilisateur_;
  std::string ancien_xdg_;
  bool avait_xdg_ = false;
  DialoguesEnregistres dialogues_;
  DossiersAppli dossiers_;
  ResultatDemarrage demarrage_;
};

TEST_F(Fenetres, CompetitionsGoToTheUsersFolderAndTheRecentListOpensTheClickedOne) {
  // Run from the build tree: the folders are the user's, never the source or build tree.
  ASSERT_TRUE(demarrage_.trouve);
  const std::string racine = utilisateur_ / "Valdore";
  EXPECT_EQ(dossiers_.competitions, racine + "/Competitions");
  EXPECT_EQ(dossier_competitions(), dossiers_.competitions);
  EXPECT_EQ(dossiers_.ressources1, racine + "/Ressources1");

  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  const std::string b =
      poser_competition(dossiers_.competitions + "/CoupeB", "Coupe Beta", "beta02");
  fixer_option("CheminDerCompe", liste2(StrToChaine(dossier_de(a)), StrToChaine(dossier_de(b))));
  TFicheAppli f(false);
  FenetreQt fen(f);
  init_appli(f, dossiers_, demarrage_);
  f.montrer();
  fen.synchroniser();
  QWidget* image = fen.widget_de(f.page_accueil().ImageAccueil0);
  ASSERT_NE(image, nullptr);

  // ">" of the first entry opens it; the banner names it.
  int n = entree_de(f.page_accueil(), a);
  ASSERT_GE(n, 0);
  cliquer_en(image, centre(f.page_accueil(), "ouvrir", n));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier_de(a));
  EXPECT_NE(f.Label1Bandeau.legende().find("Coupe Alpha"), std::string::npos)
      << f.Label1Bandeau.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_opened_from_recent").empty());

  // Closed from the file menu, then the other one from the entry's menu
  // ("Ouvrir cette compétition").
  QAction* fermer = fen.action_de(*f.MainMenu1.trouver("Fermer1"));
  ASSERT_NE(fermer, nullptr);
  fermer->trigger();
  ASSERT_FALSE(competition_ouverte());
  QApplication::processEvents();
  fen.synchroniser();
  image = fen.widget_de(f.page_accueil().ImageAccueil0);
  n = entree_de(f.page_accueil(), b);
  ASSERT_GE(n, 0);
  dialogues_.ajouter_reponse(repondre_choix(1));  // "Ouvrir cette compétition", the first
  cliquer_en(image, centre(f.page_accueil(), "menu_competition", n));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier_de(b));
  EXPECT_NE(f.Label1Bandeau.legende().find("Coupe Beta"), std::string::npos)
      << f.Label1Bandeau.legende();
  EXPECT_EQ(f.Label1Bandeau.legende().find("Coupe Alpha"), std::string::npos)
      << f.Label1Bandeau.legende();
  EXPECT_NE(f.legende().find("Coupe Beta"), std::string::npos) << f.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_second_competition").empty());
  // Nothing was written beside the resources.
  EXPECT_FALSE(fs::exists(std::string(VALDORE_RESOURCES_DIR) + "/competitions"));
}

// The ">>" of the fencers' table docked in its tab opens the table in a window of its own,
// with its rows; "<<" in that window docks it again.
TEST_F(Fenetres, TheDetachButtonOfADockedTableOpensItsOwnWindow) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(a))));
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir_par_l_accueil(f, fen);
  ASSERT_TRUE(competition_ouverte());
  fen.synchroniser();
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  ASSERT_EQ(f.donnee_courante(), "tireur");
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  ASSERT_NE(t, nullptr);
  CommandesTable* c = commandes_de(*t);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(vue_table(*t).PanelToutEntites.parent(), &f.onglet("tireur")->page);
  fen.synchroniser();
  QApplication::processEvents();
  auto* detacher = qobject_cast<QPushButton*>(fen.widget_de(c->BtnDetacher));
  ASSERT_NE(detacher, nullptr);
  ASSERT_TRUE(detacher->isVisible());
  EXPECT_EQ(detacher->text(), ">>");
  QTest::mouseClick(detacher, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(t->detachee);
  EXPECT_EQ(vue_table(*t).PanelToutEntites.parent(), &vue_table(*t));
  FenetreQt* propre = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* q = dynamic_cast<FenetreQt*>(w); q && q->fiche() == &vue_table(*t) && q->isVisible())
      propre = q;
  ASSERT_NE(propre, nullptr) << "no window of the table on screen";
  propre->synchroniser();
  QApplication::processEvents();
  auto* grille = qobject_cast<QTableView*>(propre->widget_de(vue_table(*t).StringGrid1));
  ASSERT_NE(grille, nullptr);
  EXPECT_TRUE(grille->isVisible());
  EXPECT_EQ(grille->model()->rowCount(), vue_table(*t).StringGrid1.nb_lignes() - 1);
  EXPECT_GT(grille->model()->rowCount(), 0);
  EXPECT_FALSE(essai::capturer(*propre, "fencers_table_detached").empty());
  // "<<" puts it back into its tab.
  auto* rattacher = qobject_cast<QPushButton*>(propre->widget_de(c->BtnRattacher));
  ASSERT_NE(rattacher, nullptr);
  ASSERT_TRUE(rattacher->isVisible());
  QTest::mouseClick(rattacher, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(t->detachee);
  EXPECT_EQ(vue_table(*t).PanelToutEntites.parent(), &f.onglet("tireur")->page);
  EXPECT_FALSE(propre->isVisible());
  // Detached again, closed by its close box, docked from the windows menu, detached again.
  for (int fois = 0; fois < 2; ++fois) {
    fen.synchroniser();
    QApplication::processEvents();
    detacher = qobject_cast<QPushButton*>(fen.widget_de(c->BtnDetacher));
    ASSERT_NE(detacher, nullptr);
    ASSERT_TRUE(detacher->isVisible()) << fois;
    QTest::mouseClick(detacher, Qt::LeftButton);
    QApplication::processEvents();
    propre = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* q = dynamic_cast<FenetreQt*>(w);
          q && q->fiche() == &vue_table(*t) && q->isVisible())
        propre = q;
    ASSERT_NE(propre, nullptr) << "no window of the table on screen, time " << fois;
    propre->close();
    QApplication::processEvents();
    EXPECT_FALSE(propre->isVisible());
    afficher_table_rattachee(StrToSym("tireur"));
    QApplication::processEvents();
    EXPECT_EQ(vue_table(*t).PanelToutEntites.parent(), &f.onglet("tireur")->page);
  }
  // Closed and opened again: the new table's ">>" opens its window too.
  ASSERT_TRUE(fermer_compe(true, false, false));
  QApplication::processEvents();
  fen.synchroniser();
  cliquer_en(fen.widget_de(f.page_accueil().ImageAccueil0), centre(f.page_accueil(), "ouvrir", 0));
  ASSERT_TRUE(competition_ouverte());
  fen.synchroniser();
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  t = fiche_table(StrToSym("tireur"));
  ASSERT_NE(t, nullptr);
  c = commandes_de(*t);
  ASSERT_NE(c, nullptr);
  fen.synchroniser();
  QApplication::processEvents();
  detacher = qobject_cast<QPushButton*>(fen.widget_de(c->BtnDetacher));
  ASSERT_NE(detacher, nullptr);
  QTest::mouseClick(detacher, Qt::LeftButton);
  QApplication::processEvents();
  propre = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* q = dynamic_cast<FenetreQt*>(w); q && q->fiche() == &vue_table(*t) && q->isVisible())
      propre = q;
  EXPECT_NE(propre, nullptr) << "no window of the reopened table on screen";
  if (t->detachee) DetacherRattacher(*t);
}

// The main window's title names the open competition's folder, and no longer once "Fermer"
// of the file menu closed it; the next competition opened gets its own.
TEST_F(Fenetres, TheTitleFollowsTheOpenCompetition) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  const std::string b =
      poser_competition(dossiers_.competitions + "/CoupeB", "Coupe Beta", "beta02");
  fixer_option("CheminDerCompe", liste2(StrToChaine(dossier_de(a)), StrToChaine(dossier_de(b))));
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir_par_l_accueil(f, fen);
  ASSERT_TRUE(competition_ouverte());
  ASSERT_EQ(repertoire_competition(), dossier_de(a));
  EXPECT_TRUE(fen.windowTitle().contains("CoupeA")) << fen.windowTitle().toStdString();
  // Closed while the fencers' tab shows.
  fen.synchroniser();
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  ASSERT_EQ(f.donnee_courante(), "tireur");
  // "Fermer" chosen in the file menu by the mouse.
  QMenuBar* barre = fen.menuBar();
  QAction* fichier = fen.action_de(*f.Fichier1);
  ASSERT_NE(fichier, nullptr);
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(fichier).center());
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* fermer = fen.action_de(*f.MainMenu1.trouver("Fermer1"));
  ASSERT_NE(fermer, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(fermer).center());
  QApplication::processEvents();
  ASSERT_FALSE(competition_ouverte());
  // At once, and once the main timer has refreshed the banner (every minute) as well.
  for (int fois = 0; fois < 2; ++fois) {
    if (fois == 1) f.maj_badeau();
    QApplication::processEvents();
    EXPECT_EQ(fen.windowTitle().toStdString(), f.titre_produit()) << fois;
  }
  // The other one opened from the home page: its own folder in the title.
  fen.synchroniser();
  const int n = [&] {
    for (size_t i = 0; i < f.page_accueil().entrees().size(); ++i)
      if (f.page_accueil().entrees()[i].chemin == b) return static_cast<int>(i);
    return -1;
  }();
  ASSERT_GE(n, 0);
  cliquer_en(fen.widget_de(f.page_accueil().ImageAccueil0), centre(f.page_accueil(), "ouvrir", n));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_TRUE(fen.windowTitle().contains("CoupeB")) << fen.windowTitle().toStdString();
  EXPECT_FALSE(fen.windowTitle().contains("CoupeA")) << fen.windowTitle().toStdString();
}

// On a first start (no language chosen yet, the default one loaded) the file menu's language
// item names the language in use, for the program and for the reports, and the language
// choice comes with that language chosen.
TEST_F(Fenetres, TheLanguageItemNamesTheLanguageInUseAndItsChoicePreselectsIt) {
  TFicheAppli f(false);
  FenetreQt fen(f);
  init_appli(f, dossiers_, demarrage_);
  f.montrer();
  fen.synchroniser();
  ASSERT_TRUE(option_texte("textes_valdore").empty());
  // File, then its language item, by the mouse: the language sub-menu opens.
  QMenuBar* barre = fen.menuBar();
  QAction* langue = fen.action_de(*f.langue1);
  ASSERT_NE(langue, nullptr);
  auto ouvrir_langue = [&]() -> QMenu* {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                      barre->actionGeometry(fen.action_de(*f.Fichier1)).center());
    QApplication::processEvents();
    QMenu* q = fen.menu_de(*f.Fichier1);
    for (int attente = 0; attente < 20 && q && !q->isVisible(); ++attente) QTest::qWait(20);
    if (!q || !q->isVisible()) return nullptr;
    QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(langue).center());
    QApplication::processEvents();
    QMenu* sous = langue->menu();
    for (int attente = 0; attente < 20 && sous && !sous->isVisible(); ++attente) QTest::qWait(20);
    return sous && sous->isVisible() ? sous : nullptr;
  };
  QMenu* sous = ouvrir_langue();
  ASSERT_NE(sous, nullptr);
  const std::string francais =
      "Fran\xE7"
      "ais";
  EXPECT_EQ(f.LanguePrincipale1->legende(), "Language (Langue) = " + francais);
  EXPECT_EQ(f.LangueImprime1->legende(), "Language for reports = " + francais);
  EXPECT_EQ(depuis_qstring(fen.action_de(*f.LanguePrincipale1)->text()),
            "Language (Langue) = " + francais);
  // The main language's choice, then the reports', opened by a click: French chosen in each.
  for (ElementMenu* e : {f.LanguePrincipale1, f.LangueImprime1}) {
    std::string choisi;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& d) {
      auto* t = dynamic_cast<TFicheDialogue*>(&d);
      ASSERT_NE(t, nullptr);
      const int i = t->RadioGroupChoix.indice();
      if (i >= 0) choisi = t->RadioGroupChoix.elements()[static_cast<size_t>(i)];
      d.fixer_resultat_modal(resultats::annuler);
    }));
    if (e != f.LanguePrincipale1) sous = ouvrir_langue();
    ASSERT_NE(sous, nullptr);
    QAction* a = fen.action_de(*e);
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(sous, Qt::LeftButton, Qt::NoModifier, sous->actionGeometry(a).center());
    QApplication::processEvents();
    EXPECT_EQ(dialogues_.reponses_en_attente(), 0u) << e->nom();
    EXPECT_NE(choisi.find("textes_fra.txt"), std::string::npos)
        << e->nom() << ": \"" << choisi << "\"";
  }
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

TEST_F(Fenetres, TheDisplayStationListsTheCompetitionsTheManagerMade) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  // The display station finds the same folders as the manager.
  const DossiersAppli d = dossiers_par_defaut();
  EXPECT_EQ(d.competitions, dossiers_.competitions);
  const ResultatDemarrage r = demarrer_programme(true, d);
  {
    TFicheAppli f(true);
    FenetreQt fen(f);
    init_appli(f, d, r);
    f.montrer();
    PageAccueil& p = f.page_accueil();
    p.choisir_source(SourceCompe::compe_du_repertoire);
    p.afficher_accueil();
    EXPECT_GE(entree_de(p, a), 0) << "the manager's competition is not listed";
    EXPECT_FALSE(essai::capturer(fen, "diapovaldore_lists_the_managers_competition").empty());
  }
  fixer_modes_application(false, false, false);
}

TEST_F(Fenetres, EveryMenuItemButtonAndPopupOfTheWindowsDoesSomething) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(a))));
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir_par_l_accueil(f, fen);
  ASSERT_TRUE(competition_ouverte());

  Cliqueur c(f, fen, dialogues_);
  // Ending the program or closing the competition would leave nothing to click: they are
  // tried by the journey. The developer's items are not shown to a user.
  c.exclus_ = {"Quitter1", "Fermer1", "FermerRouvrir1", "Nouvellecomptition1"};
  c.dossier_competitions_ = dossiers_.competitions;
  // What the test competition gives nothing to do.
  c.sans_rien_a_changer_ = {
      {"BtnActualiser", "the rows shown again are the same"},
      {"btnpresent", "the current row is present already"},
      {"Vider1", "the reserve is empty"},
      {"LicenceFIELicence1", "no licence to copy"},
      {"LicenceLicenceFIE1", "no licence to copy"},
      {"Calculerlesnomscourtsmanquant1", "no short name is missing"},
      {"RepriseCopie", "no permanent copy"},
      {"CreerRepSVG", "the backup folder is there already"},
      {"HTMLFaireDocument1", "documents go to the printer already"},
      {"HTMLNation1", "the HTML affiliation column is the nation already"},
      {"AutomaticHTMLencoding1", "the encoding of the pages is automatic already"},
      {"DocAModele", "no model file in the models folder of the type"},
      {"supprcouleurecran1", "no display screen colour set"},
      {"supprcouleurpolice1", "no display text colour set"}};
  essayer_tout(c, f, fen);
  EXPECT_FALSE(essai::capturer(fen, "every_control_end").empty());
  std::string liste;
  for (const std::string& e : c.releve.essayes) liste += "  " + e + "\n";
  std::cout << c.releve.essayes.size() << " controls tried:\n" << liste;
  EXPECT_GT(c.releve.essayes.size(), 100u);
  std::string inertes;
  for (const std::string& e : c.releve.inertes) inertes += "  " + e + "\n";
  EXPECT_TRUE(c.releve.inertes.empty()) << "controls that do nothing:\n" << inertes;
}

// The pools tab of a competition with a classic formula: the pools window's buttons and
// each item of their pop-up menus, before the composition and while the round is fenced.
TEST_F(Fenetres, EveryButtonAndMenuItemOfThePoolsWindowDoesSomething) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeP", "Coupe Poules", "poules01");
  // An empty formula and its tables.
  essai::poser(a,
               "(def ma_competition\r\n titre_reduit \"Coupe Poules\"\r\n type_compe "
               "individuelle\r\n arme epee\r\n"
               " sexe masculin\r\n id_reseau \"poules01\"\r\n date ~12/4/2026\r\n)  \r\n\r\n"
               "(def ma_formule\r\n etat debut\r\n)  \r\n\r\n");
  for (const char* t : {"tour_de_poules", "suite_tableaux", "description_tableau"})
    essai::poser(dossier_de(a) + "/" + t + ".txt", "\r\n");
  fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(a))));
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir_par_l_accueil(f, fen);
  ASSERT_TRUE(competition_ouverte());
  // A classic formula from the formula tab's wizard.
  dialogues_.ajouter_reponse(repondre_choix(1));
  dialogues_.ajouter_reponse(repondre_champs({"40"}));
  dialogues_.ajouter_reponse(repondre_champs({"1"}));
  cliquer_en(fen.widget_de(f.onglet("formule")->panneau), QPoint(5, 5));
  ASSERT_GE(services_poules().nb_tours_poules(), 1);
  cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
  ASSERT_EQ(f.donnee_courante(), "poules");
  TFichePoules& poules = fiche_poules_fenetre();
  ASSERT_EQ(poules.PanelToutPoules.parent(), &f.onglet("poules")->page);

  Cliqueur c(f, fen, dialogues_);
  c.dossier_competitions_ = dossiers_.competitions;
  // Closing goes to the home tab: tried last, on its own.
  c.exclus_ = {"BitBtn1"};
  c.menus_suivis_ = {&poules.MenuHTML};
  c.sans_rien_a_changer_ = {
      {"BtnActualiser", "the board shown again is the same"},
      {"faireundocument1", "the HTML pages open as documents already"},
      {"BitBtn123", "one column: the layout stays"},
      {"BitBtn1815", "one column: the layout stays"},
      {"BtnUpTo", "the board is at its top"},
      {"BtnUp", "the board is at its top"},
      {"BtnDown", "the board fits the view"},
      {"BtnDownTo", "the board fits the view"},
      {"BtnAvant", "no search"},
      {"BtnArriere", "no search"},
      {"MenuRedTermineeMaintenant", "no pool is finished"},
      {"MenuRedNonEnCoursMaintenant", "every pool is reduced already"},
      {"MenuNation", "the names show their nation already"},
      {"nation1", "the HTML tables show the nation already"},
      {"MenuRedTermineeAuto", "only its check mark changes: no pool is finished"},
      {"MenuRedNonEnCoursAuto", "only its check mark changes: every pool is reduced"}};
  auto essayer = [&](const std::string& etat) {
    std::vector<Bouton*> boutons;
    Cliqueur::boutons_dans(poules.PanelToutPoules, boutons);
    for (Bouton* b : boutons) {
      if (f.donnee_courante() != "poules")
        cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
      c.essayer_bouton("poules " + etat, *b);
    }
  };
  // Before the composition: the composition button composes the round.
  ASSERT_TRUE(poules.BtnConstitution.est_montre());
  EXPECT_FALSE(essai::capturer(fen, "pools_window_constitution").empty());
  essayer("constitution");
  // The four fencers taken in one pool, three of them qualified (the warning about the one
  // left out acknowledged first).
  if (!etat_est("poules", "en_cours")) {
    cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
    dialogues_.ajouter_reponse(repondre(resultats::ok));
    dialogues_.ajouter_reponse(repondre_champs({"1"}));
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    dialogues_.ajouter_reponse(repondre_champs({"3"}));
    fen.synchroniser();
    qobject_cast<QPushButton*>(fen.widget_de(poules.BtnConstitution))->click();
    QApplication::processEvents();
  }
  ASSERT_TRUE(etat_est("poules", "en_cours")) << [&] {
    std::string t;
    for (const auto& m : dialogues_affiches())
      for (const auto& l : m.lignes) t += " {" + l + "}";
    return t;
  }();
  EXPECT_FALSE(essai::capturer(fen, "pools_window_tab_en_cours").empty());
  ASSERT_FALSE(poules.plateau.boites.empty());
  essayer("en_cours");
  std::string liste;
  for (const std::string& e : c.releve.essayes) liste += "  " + e + "\n";
  std::cout << c.releve.essayes.size() << " controls tried:\n" << liste;
  EXPECT_GT(c.releve.essayes.size(), 60u);
  std::string inertes;
  for (const std::string& e : c.releve.inertes) inertes += "  " + e + "\n";
  EXPECT_TRUE(c.releve.inertes.empty()) << "controls that do nothing:\n" << inertes;
  // Closing the window's content goes back to the home tab.
  fen.synchroniser();
  if (auto* fermer = qobject_cast<QPushButton*>(fen.widget_de(poules.BitBtn1))) fermer->click();
  QApplication::processEvents();
  EXPECT_EQ(f.donnee_courante(), "accueil");
  // Closing the competition empties the board: nothing of its pools is left to draw.
  ASSERT_TRUE(fermer_compe(true, false, false));
  EXPECT_TRUE(poules.plateau.boites.empty());
}

// The view index of the entry grid's cell of fencer r against fencer k (from 0).
QModelIndex case_grille(QTableView* v, int r, int k) { return v->model()->index(r, k); }

// Every bout of the pool loaded in the entry window typed in its grid, by keys: for each pair
// the higher place wins (the victory letter in its cell), the other's touches typed in the
// facing cell (a score that varies with the pool and the places). Each cell is clicked
// before it is typed in: the grid does not take the keyboard by itself yet.
void taper_la_poule(TFsaisiePou& s, QTableView* grille) {
  ASSERT_NE(grille, nullptr);
  ASSERT_TRUE(s.chargee());
  const int n = grille->model()->rowCount();
  ASSERT_GE(n, 2);
  auto taper = [&](int r, int k, QString touches) {
    const QModelIndex i = case_grille(grille, r, k);
    grille->scrollTo(i);
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grille->visualRect(i).center());
    QTest::keyClicks(grille->viewport(), touches);
    QApplication::processEvents();
  };
  for (int haute = 1; haute < n; ++haute)
    for (int basse = 0; basse < haute; ++basse) {
      taper(basse, haute, QString(QChar(s.lettres().victoire)));
      taper(haute, basse, QString::number(1 + (haute * (basse + 1)) % 4));
    }
}

// ---------------------------------------------------------------------------------------
// The journey of a new user

// The user in front of the program's modal dialogs: each modal form is shown in its window
// and the next gesture of the script acts on its widgets by clicks and keys; the file
// dialogs take the next file of the script. Everything shown is noted.
class Utilisateur : public ServiceDialogues {
 public:
  using Geste = std::function<void(Fiche&, FenetreQt&)>;
  std::deque<Geste> gestes;
  // Once the script is used up: the gesture for the form (none: cancelled).
  std::function<Geste(Fiche&, const std::string& vu)> selon_fiche;
  std::deque<std::string> fichiers;
  std::vector<std::string> journal;
  int captures = 0;

  int montrer_fiche(Fiche& f) override {
    FenetreQt w(f);
    f.montrer();
    w.synchroniser();
    QApplication::processEvents();
    std::string note = f.nom();
    if (dynamic_cast<TFicheDialogue*>(&f) && !dialogues_affiches().empty()) {
      note += " | " + dialogues_affiches().back().titre;
      for (const std::string& l : dialogues_affiches().back().lignes) note += " | " + l;
    }
    journal.push_back(note);
    essai::capturer(w, "journey_dialog_" + std::to_string(++captures));
    if (gestes.empty() && selon_fiche)
      if (Geste g = selon_fiche(f, note)) gestes.push_back(std::move(g));
    if (gestes.empty()) {
      journal.push_back("  (no gesture: cancelled)");
      f.cacher();
      return resultats::annuler;
    }
    Geste g = std::move(gestes.front());
    gestes.pop_front();
    g(f, w);
    QApplication::processEvents();
    const int r = f.resultat_modal();
    f.cacher();
    return r == resultats::aucun ? resultats::annuler : r;
  }
  BoutonDialogue message(const DemandeMessage& d) override {
    journal.push_back("message " + d.texte);
    return d.defaut;
  }
  std::optional<std::string> saisir(const DemandeSaisie&) override { return std::nullopt; }
  // The list dialog: the item that holds the next wanted text.
  std::deque<std::string> choix_voulus;
  std::optional<int> choisir(const DemandeChoix& d) override {
    journal.push_back("choice " + d.titre);
    if (choix_voulus.empty()) return std::nullopt;
    const std::string voulu = choix_voulus.front();
    choix_voulus.pop_front();
    for (size_t i = 0; i < d.elements.size(); ++i)
      if (d.elements[i].find(voulu) != std::string::npos) return static_cast<int>(i);
    journal.push_back("  no item " + voulu);
    return std::nullopt;
  }
  std::optional<std::string> fichier(const DemandeFichier& d) override {
    journal.push_back("file dialog " + d.titre);
    if (fichiers.empty()) return std::nullopt;
    std::string r = fichiers.front();
    fichiers.pop_front();
    return r;
  }
};

// Gestures: a click on a button of the form; the n-th radio item (from 1) then OK; keys
// typed into an edit box.
Utilisateur::Geste cliquer(const std::string& bouton) {
  return [bouton](Fiche& f, FenetreQt& w) {
    Controle* c = f.trouver(bouton);
    ASSERT_NE(c, nullptr) << bouton << " on " << f.nom();
    auto* b = qobject_cast<QPushButton*>(w.widget_de(*c));
    ASSERT_NE(b, nullptr) << bouton;
    QTest::mouseClick(b, Qt::LeftButton);
  };
}
Utilisateur::Geste choisir_puis_ok(int numero) {
  return [numero](Fiche& f, FenetreQt& w) {
    auto* d = dynamic_cast<TFicheDialogue*>(&f);
    ASSERT_NE(d, nullptr);
    QWidget* groupe = w.widget_de(d->RadioGroupChoix);
    ASSERT_NE(groupe, nullptr);
    QList<QRadioButton*> boutons = groupe->findChildren<QRadioButton*>();
    ASSERT_GE(boutons.size(), numero);
    QTest::mouseClick(boutons[numero - 1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    cliquer("btnOk")(f, w);
  };
}
// Keys typed into the entry form's fields (by field name), then a click on the button.
Utilisateur::Geste saisir_puis(std::vector<std::pair<std::string, std::string>> champs,
                               const std::string& bouton) {
  return [champs, bouton](Fiche& f, FenetreQt& w) {
    auto* s = dynamic_cast<TFicheSaisie*>(&f);
    ASSERT_NE(s, nullptr) << f.nom();
    for (const auto& [nom, texte] : champs) {
      Controle* c = nullptr;
      for (const TFicheSaisie::Champ& l : s->lignes)
        if (l.nom && l.nom->nom == nom) c = l.controle.get();
      ASSERT_NE(c, nullptr) << nom;
      QWidget* e = w.widget_de(*c);
      ASSERT_NE(e, nullptr) << nom;
      QTest::mouseClick(e, Qt::LeftButton);
      QTest::keyClicks(e, QString::fromLatin1(texte.c_str()));
      QTest::keyClick(e, Qt::Key_Tab);
    }
    cliquer(bouton)(f, w);
  };
}

TEST_F(Fenetres, AJourneyFromAFirstStartByClicksAndKeys) {
  Utilisateur u;
  installer_dialogues(&u);
  TFicheAppli f(false);
  FenetreQt fen(f);
  init_appli(f, dossiers_, demarrage_);
  f.fixer_taille(1200, 760);
  f.montrer();
  fen.synchroniser();
  EXPECT_FALSE(essai::capturer(fen, "journey_1_first_start").empty());
  QMenuBar* barre = fen.menuBar();
  // Opens a top-level menu from the bar and chooses the item, by clicks.
  auto menu = [&](ElementMenu& haut, std::vector<ElementMenu*> chemin) {
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                      barre->actionGeometry(fen.action_de(haut)).center());
    QApplication::processEvents();
    QMenu* q = fen.menu_de(haut);
    for (ElementMenu* e : chemin) {
      ASSERT_NE(q, nullptr) << e->nom();
      for (int attente = 0; attente < 20 && !q->isVisible(); ++attente) QTest::qWait(20);
      ASSERT_TRUE(q->isVisible()) << e->nom();
      QAction* a = fen.action_de(*e);
      ASSERT_NE(a, nullptr) << e->nom();
      QMenu* suivant = a->menu();  // the action may be gone once its handler ran
      QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
      QApplication::processEvents();
      q = suivant;
    }
  };

  // A competition from the federation's entry list.
  u.gestes = {choisir_puis_ok(3), cliquer("btnfermer"), cliquer("btnNON"), cliquer("btnOk"),
              cliquer("btnOUI"),  cliquer("btnOUI"),    cliquer("btnOk"),  cliquer("btnOk")};
  u.fichiers = {
      std::string(VALDORE_TEST_DATA_DIR) +
      "/formats/data/interchange/ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML"};
  menu(*f.Fichier1, {f.Nouvellecomptition1});
  for (const std::string& l : u.journal) std::cout << l << "\n";
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(dossier_de(repertoire_competition()), dossiers_.competitions);
  EXPECT_NE(f.Label1Bandeau.legende().find("EJ-in"), std::string::npos)
      << f.Label1Bandeau.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_2_created").empty());
  u.journal.clear();
  // One club of each name, with its league.
  {
    std::map<std::string, int> clubs;
    for (int r = 1; r < nb_entites(StrToSym("club")) + 1; ++r) {
      TFicheEntites* t = fiche_table(StrToSym("club"));
      ASSERT_NE(t, nullptr);
      if (r >= t->nb_lignes()) break;
      ++clubs[get_prop_texte(t->entite(r), StrToSym("nom"))];
    }
    for (const auto& [nom, n] : clubs) EXPECT_EQ(n, 1) << nom;
  }

  // The fencers' tab; the FFF ranking list through the reserve's menu.
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  ASSERT_EQ(f.donnee_courante(), "tireur");
  TFicheEntites* tireurs = fiche_table(StrToSym("tireur"));
  ASSERT_NE(tireurs, nullptr);
  CommandesTable* c = commandes_de(*tireurs);
  ASSERT_NE(c, nullptr);
  auto bouton = [&](Bouton& b) {
    fen.synchroniser();
    auto* w = qobject_cast<QPushButton*>(fen.widget_de(b));
    ASSERT_NE(w, nullptr) << b.nom();
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
  };
  auto choisir_popup = [&](const char* nom) {
    auto* q = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(q, nullptr) << nom;
    for (QAction* a : q->actions())
      if (a->objectName() == nom) {
        QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no item " << nom;
  };
  u.gestes = {cliquer("btnOUI"), cliquer("btnOk"), cliquer("btnOk")};
  u.fichiers = {std::string(VALDORE_TEST_DATA_DIR) +
                "/formats/data/interchange/ffe-ranking-CLS_EDM-crlf.FFF"};
  bouton(c->BtnReserve);
  EXPECT_FALSE(
      essai::capturer(*QApplication::activePopupWidget(), "journey_3_reserve_menu").empty());
  choisir_popup("Charger1");
  for (const std::string& l : u.journal) std::cout << l << "\n";
  EXPECT_NE(tireurs->liste_reserve, nullptr);
  EXPECT_FALSE(essai::capturer(fen, "journey_4_ranking_loaded").empty());
  u.journal.clear();

  // A fencer with a club typed in the entry form.
  const int avant = tireurs->nb_lignes();
  u.gestes = {saisir_puis({{"nom", "NOUVELLE"}, {"prenom", "Anne"}, {"club1", "CLUB DU JOURNAL"}},
                          "btnfermer"),
              cliquer("btnOUI"), cliquer("btnOk"), cliquer("btnOk")};
  bouton(c->BtnSaisir);
  for (const std::string& l : u.journal) std::cout << l << "\n";
  EXPECT_EQ(tireurs->nb_lignes(), avant + 1);
  Alo* nouvelle = nullptr;
  for (int r = 1; r < tireurs->nb_lignes(); ++r)
    if (get_prop_texte(tireurs->entite(r), StrToSym("nom")) == "NOUVELLE")
      nouvelle = tireurs->entite(r);
  ASSERT_NE(nouvelle, nullptr);
  Alo* club = get_prop(nouvelle, StrToSym("club1"));
  EXPECT_TRUE(club != nullptr) << "the typed club was thrown away";
  EXPECT_EQ(get_prop_texte(club, StrToSym("nom")), "CLUB DU JOURNAL");
  EXPECT_GT(indice_entite(*fiche_table(StrToSym("club")), club), 0);
  // The counts show once, in the main window's labels: the table's own status bar stays with
  // its window while the table is docked.
  fen.synchroniser();
  EXPECT_EQ(f.onglet("tireur")->page.trouver("StatusBarEntite"), nullptr);
  EXPECT_EQ(fen.findChild<QWidget*>("StatusBarEntite"), nullptr);
  EXPECT_FALSE(f.consoles().StatusLabel0.legende().empty());
  EXPECT_EQ(f.consoles().StatusLabel0.legende(), c->StatusPanel0.legende());
  EXPECT_FALSE(essai::capturer(fen, "journey_5_fencer_added").empty());
  u.journal.clear();

  // Check-in: the new fencer's row chosen by a click, absent, then present again.
  auto cliquer_ligne = [&](int ligne) {
    fen.synchroniser();
    auto* v = qobject_cast<QTableView*>(fen.widget_de(vue_table(*tireurs).StringGrid1));
    ASSERT_NE(v, nullptr);
    const QModelIndex i = v->model()->index(ligne - 1, 0);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
    QApplication::processEvents();
  };
  cliquer_ligne(indice_entite(*tireurs, nouvelle));
  ASSERT_EQ(tireurs->entite(vue_table(*tireurs).StringGrid1.ligne()), nouvelle);
  bouton(c->btnabsent);
  EXPECT_EQ(get_prop(nouvelle, StrToSym("presence")), StrToSym("absent"));
  bouton(c->btnpresent);
  EXPECT_EQ(get_prop(nouvelle, StrToSym("presence")), StrToSym("present"));

  // Sorted by name; then searched for by the edit menu.
  bouton(c->BtnOrdreAlpha);
  for (int r = 2; r < tireurs->nb_lignes(); ++r)
    EXPECT_LE(get_prop_texte(tireurs->entite(r - 1), StrToSym("nom")),
              get_prop_texte(tireurs->entite(r), StrToSym("nom")));
  u.gestes = {[](Fiche& fiche, FenetreQt& w) {
    auto* d = dynamic_cast<TchercheEnt*>(&fiche);
    ASSERT_NE(d, nullptr) << fiche.nom();
    QWidget* e = w.widget_de(d->Edit1);
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, "NOUVEL");
    QApplication::processEvents();
    essai::capturer(w, "journey_6_search");
    cliquer("ButtonOK")(fiche, w);
  }};
  cliquer_ligne(1);
  bouton(c->BtnEdition);
  choisir_popup("chercher1");
  EXPECT_EQ(tireurs->entite(vue_table(*tireurs).StringGrid1.ligne()), nouvelle);
  EXPECT_FALSE(essai::capturer(fen, "journey_7_found").empty());

  // Every column title shows whole; a width set by dragging the header reaches the grid.
  fen.synchroniser();
  auto* vue = qobject_cast<QTableView*>(fen.widget_de(vue_table(*tireurs).StringGrid1));
  ASSERT_NE(vue, nullptr);
  QHeaderView* entete = vue->horizontalHeader();
  QFont gras = entete->font();
  gras.setBold(true);
  const QFontMetrics mesure(gras);
  for (int i = 0; i < entete->count(); ++i) {
    const QString titre = vue->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_GE(entete->sectionSize(i), mesure.horizontalAdvance(titre) + 8)
        << titre.toStdString() << " is clipped";
    // The values of the first rows too, unless the column is already wide.
    const QFontMetrics mesure_valeurs(vue->font());
    for (int r = 0; r < 20 && r < vue->model()->rowCount(); ++r) {
      const QString v = vue->model()->data(vue->model()->index(r, i), Qt::DisplayRole).toString();
      if (entete->sectionSize(i) < 220)
        EXPECT_GE(entete->sectionSize(i), mesure_valeurs.horizontalAdvance(v) + 6)
            << v.toStdString() << " of " << titre.toStdString() << " is clipped";
    }
  }
  entete->resizeSection(1, 173);  // what a drag of the header's edge does
  QApplication::processEvents();
  EXPECT_EQ(vue_table(*tireurs).StringGrid1.largeur_colonne(1), 173);

  // Closed from the file menu, opened again from the recent list: the banner names it.
  const std::string dossier = repertoire_competition();
  u.gestes = {cliquer("btnOk"), cliquer("btnOk")};
  menu(*f.Fichier1, {f.MainMenu1.trouver("Fermer1")});
  ASSERT_FALSE(competition_ouverte());
  EXPECT_EQ(f.Label1Bandeau.legende().find("EJ-in"), std::string::npos);
  fen.synchroniser();
  const int n = entree_de(f.page_accueil(), dossier + "/competition.vdw") >= 0
                    ? entree_de(f.page_accueil(), dossier + "/competition.vdw")
                    : entree_de(f.page_accueil(), dossier);
  ASSERT_GE(n, 0) << "not in the recent list";
  u.gestes = {cliquer("btnOk"), cliquer("btnOk")};
  cliquer_en(fen.widget_de(f.page_accueil().ImageAccueil0), centre(f.page_accueil(), "ouvrir", n));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_NE(f.Label1Bandeau.legende().find("EJ-in"), std::string::npos)
      << f.Label1Bandeau.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_8_reopened").empty());

  // English, then French again, from the file menu's language item.
  auto choisir_langue = [&](const std::string& nom) {
    u.gestes = {[nom](Fiche& fiche, FenetreQt& w) {
                  QRadioButton* choisi = nullptr;
                  for (QRadioButton* r : w.findChildren<QRadioButton*>())
                    if (r->text().contains(QString::fromStdString(nom))) choisi = r;
                  ASSERT_NE(choisi, nullptr) << nom;
                  QTest::mouseClick(choisi, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
                  cliquer("btnOk")(fiche, w);
                },
                cliquer("btnOk")};
    menu(*f.Fichier1, {f.langue1, f.LanguePrincipale1});
  };
  tireurs = fiche_table(StrToSym("tireur"));
  ASSERT_NE(tireurs, nullptr);
  // The width dragged before closing is the column's width again, in the grid and on screen.
  EXPECT_EQ(vue_table(*tireurs).StringGrid1.largeur_colonne(1), 173);
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  fen.synchroniser();
  auto* vue_rouverte = qobject_cast<QTableView*>(fen.widget_de(vue_table(*tireurs).StringGrid1));
  ASSERT_NE(vue_rouverte, nullptr);
  EXPECT_EQ(vue_rouverte->horizontalHeader()->sectionSize(1), 173);
  c = commandes_de(*tireurs);
  ASSERT_NE(c, nullptr);
  choisir_langue("English");
  EXPECT_EQ(f.Fichier1->legende_sans_accelerateur(), "File");
  EXPECT_EQ(c->BtnReserve.legende().rfind("Reserve", 0), 0u) << c->BtnReserve.legende();
  EXPECT_EQ(f.consoles().StatusLabel0.legende().find("tireurs"), std::string::npos);
  // The pools and tables windows take their captions again too.
  EXPECT_EQ(fiche_poules_fenetre().BtnDeroulement.legende(), "Progress");
  EXPECT_EQ(fenetre_tableaux().PopupMenuDeroulement.trouver("constitution2")->legende(),
            "Create the table");
  EXPECT_FALSE(essai::capturer(fen, "journey_9_english").empty());
  choisir_langue("Fran");
  EXPECT_EQ(f.Fichier1->legende_sans_accelerateur(), "Fichier");
  EXPECT_EQ(fiche_poules_fenetre().BtnDeroulement.legende(), texte_maj("deroulement"));
  EXPECT_NE(fiche_poules_fenetre().BtnDeroulement.legende(), "Progress");
  EXPECT_FALSE(essai::capturer(fen, "journey_10_french_again").empty());
  for (const std::string& l : u.journal) std::cout << l << "\n";
  // The console holds texts in the program's code page: no UTF-8 sequence shows as two
  // accented characters ("compÃ©tition").
  f.consoles().vider_console_attente();
  ASSERT_GT(f.consoles().ConsoleGen.nombre_lignes(), 0u);
  for (const std::string& l : f.consoles().ConsoleGen.lignes())
    for (size_t i = 0; i + 1 < l.size(); ++i)
      if ((static_cast<unsigned char>(l[i]) & 0xE0) == 0xC0 &&
          (static_cast<unsigned char>(l[i + 1]) & 0xC0) == 0x80) {
        ADD_FAILURE() << "UTF-8 in the console: " << l;
        break;
      }

  // ---- The day: the formula by the wizard, the pools composed, every pool bout typed in the
  // entry grid, the round closed, the ranking document, the table made, every table bout
  // typed up to the final, the general ranking seen and printed, closed and reopened ----
  u.journal.clear();
  u.gestes.clear();
  const std::string pdf = utilisateur_ / "classement_general.pdf";
  // The print service of the Qt binding, as the program's main installs it (PDF and PNG).
  installer_service_impression(&impression_qt());
  bool imprimer = false;
  int documents = 0, poules_tapees = 0, matches_tapes = 0;
  u.selon_fiche = [&](Fiche& fiche, const std::string& vu) -> Utilisateur::Geste {
    if (vu.find("Type de formule") != std::string::npos) return choisir_puis_ok(1);  // classic
    if (dynamic_cast<TFicheDialogue*>(&fiche))
      return cliquer(dynamic_cast<TFicheDialogue&>(fiche).btnOUI.visible() ? "btnOUI" : "btnOk");
    if (dynamic_cast<TFsaisiePou*>(&fiche))
      return [&](Fiche& fi, FenetreQt& w) {
        auto& s = static_cast<TFsaisiePou&>(fi);
        for (int p = 1; p <= nb_poules_tour_formule(1); ++p) {
          w.synchroniser();
          QWidget* numero = w.widget_de(*s.EditNoPoule);
          ASSERT_NE(numero, nullptr);
          QTest::mouseClick(numero, Qt::LeftButton);
          QTest::keyClick(numero, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(numero, QString::number(p));
          QTest::keyClick(numero, Qt::Key_Return);
          QApplication::processEvents();
          ASSERT_TRUE(s.chargee()) << "pool " << p << " not loaded";
          w.synchroniser();
          taper_la_poule(s, qobject_cast<QTableView*>(w.widget_de(s.StringGrid1)));
          QTest::mouseClick(w.widget_de(s.BtnOkSaisPoule), Qt::LeftButton);
          QApplication::processEvents();
          ++poules_tapees;
        }
        QTest::mouseClick(w.widget_de(s.BtnFermer), Qt::LeftButton);  // "Fermer"
      };
    if (dynamic_cast<TFsaisieMatch*>(&fiche))
      return [&](Fiche& fi, FenetreQt& w) {
        auto& m = static_cast<TFsaisieMatch&>(fi);
        // Each match ready (its two competitors, no winner) by its code; the winners of a
        // round make the next one ready, up to the final.
        for (int tour = 0; tour < 12; ++tour) {
          const std::vector<std::pair<Alo*, int>> prets = essai::matches_prets();
          if (prets.empty()) break;
          for (const auto& [nom, numero] : prets) {
            w.synchroniser();
            QWidget* code = w.widget_de(*m.EditCode);
            ASSERT_NE(code, nullptr);
            QTest::mouseClick(code, Qt::LeftButton);
            QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(code, QString::fromStdString(code_match(nom, numero)));
            QTest::keyClick(code, Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_TRUE(m.charge()) << code_match(nom, numero) << " not loaded";
            w.synchroniser();
            QWidget* s1 = w.widget_de(*m.editScore1);
            QWidget* s2 = w.widget_de(*m.editScore2);
            ASSERT_TRUE(s1 && s2);
            QTest::mouseClick(s1, Qt::LeftButton);
            QTest::keyClicks(s1, "15");
            QTest::mouseClick(s2, Qt::LeftButton);
            QTest::keyClicks(s2, QString::number(10 + numero % 4));
            QTest::mouseClick(w.widget_de(m.BtnOkSaisMatch), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_FALSE(m.charge()) << code_match(nom, numero) << " not stored";
            ++matches_tapes;
          }
        }
        QTest::mouseClick(w.widget_de(m.BtnFermerSaisieMatch), Qt::LeftButton);
      };
    if (fiche.nom() == "fiche_imp")
      return [&](Fiche& fi, FenetreQt& w) {
        ++documents;
        auto& d = static_cast<Tfiche_imp&>(fi);
        w.synchroniser();
        QApplication::processEvents();
        if (imprimer) {
          u.fichiers = {pdf};
          QTest::mouseClick(w.widget_de(d.BtnPdf), Qt::LeftButton);
          QApplication::processEvents();
        }
        QTest::mouseClick(w.widget_de(d.BtnExit), Qt::LeftButton);
      };
    // Any other window: its OK button.
    for (const char* nom : {"btnOk", "BtnOk", "ButtonOK", "btnok", "BitBtnOk", "BtnValider"})
      if (Controle* c = fiche.trouver(nom); c && c->est_montre())
        return [nom = std::string(nom)](Fiche& fi, FenetreQt& w) {
          QTest::mouseClick(w.widget_de(*fi.trouver(nom)), Qt::LeftButton);
        };
    return {};
  };
  // The formula, by the wizard of the formula tab.
  cliquer_en(fen.widget_de(f.onglet("formule")->panneau), QPoint(5, 5));
  ASSERT_GE(services_poules().nb_tours_poules(), 1) << [&] {
    std::string t;
    for (const std::string& l : u.journal) t += l + "\n";
    return t;
  }();
  // The pools, composed from the pools tab.
  cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
  TFichePoules& poules = fiche_poules_fenetre();
  bouton(poules.BtnConstitution);
  ASSERT_TRUE(etat_est("poules", "en_cours"));
  EXPECT_FALSE(essai::capturer(fen, "journey_11_pools").empty());
  // Every pool bout typed in the entry grid, pool after pool, then "Fermer".
  bouton(poules.BtnSaisie);
  choisir_popup("saisiepoule1");
  EXPECT_EQ(poules_tapees, nb_poules_tour_formule(1));
  for (int p = 1; p <= nb_poules_tour_formule(1); ++p) {
    Alo* poule = get_poule(1, p, "parcours");
    ASSERT_NE(poule, nullptr);
    const int n = longueur(get_prop(poule, StrToSym("les_tir_feuille")));
    for (int r = 0; r < n; ++r)
      for (int k = 0; k < n; ++k)
        if (r != k)
          EXPECT_NE(car(cellule_poule(poule, r, k)), nullptr)
              << "pool " << p << ": " << r << " against " << k;
  }
  // The round closed (the action the pools window proposes), its ranking document opened and
  // closed.
  fen.synchroniser();
  ASSERT_TRUE(poules.BtnActionProposee.est_montre());
  bouton(poules.BtnActionProposee);
  ASSERT_FALSE(etat_est("poules", "en_cours"));
  bouton(poules.BtnDoc);
  choisir_popup("MenuClassement1");
  EXPECT_EQ(documents, 1);
  // The table made from the tables tab.
  cliquer_en(fen.widget_de(f.onglet("tableaux")->panneau), QPoint(5, 5));
  TFicheTableaux& tableaux = fenetre_tableaux();
  fen.synchroniser();
  ASSERT_TRUE(tableaux.BtnActionProposee.est_montre());
  bouton(tableaux.BtnActionProposee);
  ASSERT_FALSE(tableaux_actifs().empty());
  EXPECT_FALSE(essai::capturer(fen, "journey_12_table").empty());
  // Every table bout typed in the match entry window, up to the final.
  bouton(tableaux.BtnSaisie);
  choisir_popup("saisiematches");
  EXPECT_GT(matches_tapes, 0);
  EXPECT_TRUE(essai::matches_prets().empty());
  // Back on the tables tab (the main timer would bring the state in step as well): the
  // competition is over.
  cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
  cliquer_en(fen.widget_de(f.onglet("tableaux")->panneau), QPoint(5, 5));
  EXPECT_EQ(essai::phase_formule().rfind("termine", 0), 0u)
      << essai::phase_formule() << " after " << matches_tapes << " matches";
  // The general ranking seen and written as PDF, from the Documents menu.
  imprimer = true;
  menu(*f.Documents1,
       {f.MainMenu1.trouver("MenuClasGene1"), f.MainMenu1.trouver("MenuClasmtADefinir")});
  imprimer = false;
  EXPECT_EQ(documents, 2);
  EXPECT_TRUE(fichier_existe(pdf)) << "no PDF of the general ranking";
  const auto fin = essai::etat_competition();
  int dans_les_poules = 0;
  for (int p = 1; p <= nb_poules_tour_formule(1); ++p)
    dans_les_poules += longueur(get_prop(get_poule(1, p, "parcours"), StrToSym("les_tir_feuille")));
  EXPECT_EQ(longueur(get_fic_clas("clas_gene.txt")), dans_les_poules);
  EXPECT_FALSE(essai::capturer(fen, "journey_13_ranked").empty());
  // Closed and reopened from the recent list: the same results.
  const std::string dossier_fin = repertoire_competition();
  u.gestes.clear();
  menu(*f.Fichier1, {f.MainMenu1.trouver("Fermer1")});
  ASSERT_FALSE(competition_ouverte());
  fen.synchroniser();
  const int m = entree_de(f.page_accueil(), dossier_fin + "/competition.vdw") >= 0
                    ? entree_de(f.page_accueil(), dossier_fin + "/competition.vdw")
                    : entree_de(f.page_accueil(), dossier_fin);
  ASSERT_GE(m, 0) << "not in the recent list";
  cliquer_en(fen.widget_de(f.page_accueil().ImageAccueil0), centre(f.page_accueil(), "ouvrir", m));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(essai::etat_competition(), fin);
  for (const std::string& l : u.journal) std::cout << l << "\n";
  u.selon_fiche = nullptr;
  installer_service_impression(nullptr);
}

// ---------------------------------------------------------------------------------------
// Every window closed from its own events, right after use

namespace fermeture {

// The ways a person closes a window: its own button, its close box (what the window manager
// sends for the box and for Alt+F4), the Escape key typed where the keyboard is.
enum class Facon { bouton, case_fermeture, echappement };
const Facon FACONS[] = {Facon::bouton, Facon::case_fermeture, Facon::echappement};
std::string nom_facon(Facon f) {
  switch (f) {
    case Facon::bouton:
      return "its button";
    case Facon::case_fermeture:
      return "its close box";
    case Facon::echappement:
      return "Escape";
  }
  return "";
}

// Closes the window on screen that way (bouton: the widget of its close button).
void fermer_par(QWidget* fenetre, Facon facon, QWidget* bouton) {
  switch (facon) {
    case Facon::bouton:
      ASSERT_NE(bouton, nullptr);
      ASSERT_TRUE(bouton->isVisible());
      QTest::mouseClick(bouton, Qt::LeftButton);
      break;
    case Facon::case_fermeture:
      fenetre->close();
      break;
    case Facon::echappement: {
      QWidget* cible = QApplication::focusWidget();
      if (!cible || cible->window() != fenetre) cible = fenetre;
      QTest::keyClick(cible, Qt::Key_Escape);
      break;
    }
  }
}

// The program's modal windows in real modal dialogs (the Qt dialog service, its own event
// loop), each handed, once it is up, to the gesture that `geste` chooses for it; the file
// dialogs take the next file of the script. A window the gesture leaves open fails the test
// (and is ended, so that the test goes on).
class DialoguesReels : public DialoguesQt {
 public:
  using Geste = std::function<void(DialogueFicheQt&, Fiche&)>;
  std::function<Geste(Fiche&)> geste;
  std::deque<std::string> fichiers;
  std::vector<std::string> journal;

  int montrer_fiche(Fiche& f) override {
    std::string note = f.nom();
    if (dynamic_cast<TFicheDialogue*>(&f) && !dialogues_affiches().empty())
      for (const std::string& l : dialogues_affiches().back().lignes) note += " | " + l;
    journal.push_back(note);
    Geste g = geste ? geste(f) : Geste();
    struct Attente {
      int essais = 0;
      std::function<void()> agir;
    };
    auto attente = std::make_shared<Attente>();
    std::weak_ptr<Attente> faible = attente;
    Fiche* cible = &f;
    attente->agir = [faible, cible, g] {
      auto a = faible.lock();
      if (!a) return;
      auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
      if (!d || d->fiche() != cible) {
        if (++a->essais < 500) QTimer::singleShot(10, qApp, a->agir);
        return;
      }
      d->synchroniser();
      QApplication::processEvents();
      QPointer<DialogueFicheQt> garde(d);
      if (g)
        g(*d, *cible);
      else
        fermer_par(d, Facon::echappement, nullptr);
      QTimer::singleShot(200, qApp, [garde, cible] {
        if (garde && garde->isVisible() && garde->fiche() == cible) {
          ADD_FAILURE() << cible->nom() << " stayed open";
          garde->done(resultats::annuler);
        }
      });
    };
    QTimer::singleShot(0, qApp, attente->agir);
    return DialoguesQt::montrer_fiche(f);
  }
  std::optional<std::string> fichier(const DemandeFichier& d) override {
    journal.push_back("file dialog " + d.titre);
    if (fichiers.empty()) return std::nullopt;
    std::string r = fichiers.front();
    fichiers.pop_front();
    return r;
  }
  // The toolkit's own dialogs (message box, input, list, font, colour): closed by Escape
  // once up.
  BoutonDialogue message(const DemandeMessage& d) override {
    journal.push_back("message box " + d.titre);
    fermer_le_prochain();
    return DialoguesQt::message(d);
  }
  std::optional<std::string> saisir(const DemandeSaisie& d) override {
    journal.push_back("input " + d.titre);
    fermer_le_prochain();
    return DialoguesQt::saisir(d);
  }
  std::optional<int> choisir(const DemandeChoix& d) override {
    journal.push_back("list " + d.titre);
    fermer_le_prochain();
    return DialoguesQt::choisir(d);
  }
  std::optional<Police> police(const DemandePolice& d) override {
    journal.push_back("font dialog");
    fermer_le_prochain();
    return DialoguesQt::police(d);
  }
  std::optional<Couleur> couleur(const DemandeCouleur& d) override {
    journal.push_back("colour dialog");
    fermer_le_prochain();
    return DialoguesQt::couleur(d);
  }

 private:
  static void fermer_le_prochain() {
    QWidget* avant = QApplication::activeModalWidget();
    auto essais = std::make_shared<int>(0);
    auto agir = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> faible = agir;
    *agir = [avant, essais, faible] {
      auto a = faible.lock();
      if (!a) return;
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d == avant) {
        if (++*essais < 500) QTimer::singleShot(10, qApp, [a] { (*a)(); });
        return;
      }
      fermer_par(d, Facon::echappement, nullptr);
    };
    QTimer::singleShot(0, qApp, [agir] { (*agir)(); });
  }
};

// The button that closes the form: the one Escape stands for, else one of the usual names.
QWidget* bouton_de_fermeture(DialogueFicheQt& d, Fiche& f) {
  std::vector<Bouton*> boutons;
  Cliqueur::boutons_dans(f, boutons);
  for (Bouton* b : boutons)
    if (auto* c = dynamic_cast<BoutonCommande*>(b); c && c->annulation() && c->est_montre())
      return d.widget_de(*c);
  for (const char* nom : {"btnfermer", "BtnFermer", "BtnFermerSaisieMatch", "BtnExit", "BtnCancel",
                          "BtnAnnuler", "btnNON", "btnOk", "BtnOk", "ButtonOK", "BitBtn1"})
    if (Controle* c = f.trouver(nom); c && c->est_montre()) return d.widget_de(*c);
  return nullptr;
}

// The widget of the form's control of that name in the dialog (made if need be).
QWidget* widget_nomme(DialogueFicheQt& d, Fiche& f, const std::string& nom) {
  Controle* c = f.trouver(nom);
  return c ? d.widget_de(*c) : nullptr;
}

// A user who accepts what a dialog proposes: yes, else OK, by a click.
void accepter(DialogueFicheQt& d, Fiche& f) {
  for (const char* nom : {"btnOUI", "btnOk", "BtnOk"})
    if (QWidget* b = widget_nomme(d, f, nom); b && b->isVisible()) {
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
  fermer_par(&d, Facon::echappement, nullptr);
}

}  // namespace fermeture

class FermetureFenetres : public Fenetres {
 protected:
  void SetUp() override {
    Fenetres::SetUp();
    // Nothing a handler leaves behind after the test's end.
    installer_gestionnaire_erreurs([this](const std::string& source, const std::string& message) {
      erreurs_.push_back(source + ": " + message);
    });
  }
  void TearDown() override {
    EXPECT_TRUE(erreurs_.empty()) << erreurs_.front();
    Fenetres::TearDown();
  }
  // The main window with a competition open from the home page.
  void ouvrir(TFicheAppli& f, FenetreQt& fen, const std::string& competition) {
    fixer_option("CheminDerCompe", liste1(StrToChaine(dossier_de(competition))));
    ouvrir_par_l_accueil(f, fen);
    ASSERT_TRUE(competition_ouverte());
  }
  // The button of the main window, clicked.
  static void cliquer(FenetreQt& fen, Controle& b) {
    fen.synchroniser();
    QApplication::processEvents();
    QWidget* w = fen.widget_de(b);
    ASSERT_NE(w, nullptr) << b.nom();
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << b.nom();
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The item of the pop-up menu on screen, clicked.
  static void choisir_popup(const char* nom) {
    auto* q = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(q, nullptr) << nom;
    for (QAction* a : q->actions())
      if (a->objectName() == nom) {
        QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no item " << nom;
  }
  std::vector<std::string> erreurs_;
};

// Every window and dialog that the controls of the main window open (every menu item, every
// button and pop-up of each tab, as the click-every-control test reaches them), shown for
// real and closed right away, each in turn by its button, its close box and Escape; the
// windows that stay open after a click (help, detached windows) closed the same ways.
TEST_F(FermetureFenetres, EveryWindowTheControlsOpenClosesEveryWay) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir(f, fen, a);
  fermeture::DialoguesReels reels;
  installer_dialogues(&reels);
  std::map<std::string, int> par_facon;
  int rang = 0;
  reels.geste = [&](Fiche&) -> fermeture::DialoguesReels::Geste {
    const fermeture::Facon facon = fermeture::FACONS[rang++ % 3];
    return [&, facon](DialogueFicheQt& d, Fiche& fi) {
      QWidget* bouton = fermeture::bouton_de_fermeture(d, fi);
      const fermeture::Facon faite =
          facon == fermeture::Facon::bouton && !bouton ? fermeture::Facon::case_fermeture : facon;
      ++par_facon[fi.nom() + " by " + fermeture::nom_facon(faite)];
      fermeture::fermer_par(&d, faite, bouton);
    };
  };
  Cliqueur c(f, fen, dialogues_);
  c.exclus_ = {"Quitter1", "Fermer1", "FermerRouvrir1", "Nouvellecomptition1"};
  c.dossier_competitions_ = dossiers_.competitions;
  int fenetre = 0;
  c.fermer_fenetre = [&](QWidget* w) {
    switch (fenetre++ % 2) {
      case 0:
        w->close();
        break;
      default:
        QTest::keyClick(w, Qt::Key_Escape);
        break;
    }
    QApplication::processEvents();
    if (w->isVisible()) w->close();
  };
  essayer_tout(c, f, fen);
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  std::string liste;
  for (const auto& [q, n] : par_facon) liste += "  " + q + ": " + std::to_string(n) + "\n";
  std::cout << "windows closed:\n" << liste;
  EXPECT_GT(rang, 20) << "few windows opened";
  // The main window still works: its file menu opens.
  fen.synchroniser();
  QTest::mouseClick(fen.menuBar(), Qt::LeftButton, Qt::NoModifier,
                    fen.menuBar()->actionGeometry(fen.action_de(*f.Fichier1)).center());
  QApplication::processEvents();
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

// The reserve's pop-up menu: "Charger" imports a ranking list, whose questions and
// information come up while the menu's own click is still being handled; the information
// closed each way, then the menu again.
TEST_F(FermetureFenetres, TheReserveMenuSurvivesTheImportsDialogsClosedEveryWay) {
  const std::string a =
      poser_competition(dossiers_.competitions + "/CoupeR", "Coupe Reserve", "reserve01");
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir(f, fen, a);
  fermeture::DialoguesReels reels;
  installer_dialogues(&reels);
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  TFicheEntites* tireurs = fiche_table(StrToSym("tireur"));
  ASSERT_NE(tireurs, nullptr);
  CommandesTable* c = commandes_de(*tireurs);
  ASSERT_NE(c, nullptr);
  const std::string liste =
      std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/ffe-ranking-CLS_EDM-crlf.FFF";
  for (fermeture::Facon facon : fermeture::FACONS) {
    SCOPED_TRACE(fermeture::nom_facon(facon));
    // The questions accepted by a click; the information, read, closed that way.
    reels.geste = [facon](Fiche& fiche) -> fermeture::DialoguesReels::Geste {
      auto* d = dynamic_cast<TFicheDialogue*>(&fiche);
      if (d && !d->btnOUI.visible())
        return [facon](DialogueFicheQt& w, Fiche& fi) {
          fermeture::fermer_par(&w, facon, fermeture::widget_nomme(w, fi, "btnOk"));
        };
      return fermeture::accepter;
    };
    reels.fichiers = {liste};
    const size_t vus = reels.journal.size();
    cliquer(fen, c->BtnReserve);
    choisir_popup("Charger1");
    QTest::qWait(50);
    EXPECT_GT(reels.journal.size(), vus + 1) << "no import dialog";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NE(tireurs->liste_reserve, nullptr);
    // The menu opens again and its items still work.
    cliquer(fen, c->BtnReserve);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QTest::qWait(20);
  }
  for (const std::string& l : reels.journal) std::cout << l << "\n";
}

// A competition of four fencers in its pools round: a classic formula from the formula tab's
// wizard, the pool composed from the pools window (the scripted dialogs answer meanwhile).
// The folder of a competition of four fencers with an empty formula.
std::string poser_competition_a_formuler(const std::string& dossier) {
  const std::string competition = poser_competition(dossier, "Coupe Poules", "poules02");
  essai::poser(competition,
               "(def ma_competition\r\n titre_reduit \"Coupe Poules\"\r\n type_compe "
               "individuelle\r\n arme epee\r\n"
               " sexe masculin\r\n id_reseau \"poules02\"\r\n date ~12/4/2026\r\n)  \r\n\r\n"
               "(def ma_formule\r\n etat debut\r\n)  \r\n\r\n");
  for (const char* t : {"tour_de_poules", "suite_tableaux", "description_tableau"})
    essai::poser(dossier_de(competition) + "/" + t + ".txt", "\r\n");
  return competition;
}

void poules_composees(TFicheAppli& f, FenetreQt& fen, DialoguesEnregistres& dialogues) {
  dialogues.ajouter_reponse(repondre_choix(1));
  dialogues.ajouter_reponse(repondre_champs({"40"}));
  dialogues.ajouter_reponse(repondre_champs({"1"}));
  cliquer_en(fen.widget_de(f.onglet("formule")->panneau), QPoint(5, 5));
  ASSERT_GE(services_poules().nb_tours_poules(), 1);
  cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
  TFichePoules& poules = fiche_poules_fenetre();
  dialogues.ajouter_reponse(repondre(resultats::ok));
  dialogues.ajouter_reponse(repondre_champs({"1"}));
  dialogues.ajouter_reponse(repondre(resultats::oui));
  dialogues.ajouter_reponse(repondre_champs({"3"}));
  fen.synchroniser();
  QTest::mouseClick(fen.widget_de(poules.BtnConstitution), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(etat_est("poules", "en_cours"));
}

// The pool entry window, opened from the pools window's entry menu and used (the pool's
// number typed, a victory typed in the grid), closed each way: the pools board it updates
// as it closes is rebuilt while the window's own button is still being handled.
TEST_F(FermetureFenetres, ThePoolEntryWindowClosesEveryWayRightAfterTyping) {
  const std::string a = poser_competition_a_formuler(dossiers_.competitions + "/CoupeP");
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir(f, fen, a);
  poules_composees(f, fen, dialogues_);
  TFichePoules& poules = fiche_poules_fenetre();
  fermeture::DialoguesReels reels;
  installer_dialogues(&reels);
  int ouvertures = 0;
  for (fermeture::Facon facon : fermeture::FACONS) {
    SCOPED_TRACE(fermeture::nom_facon(facon));
    reels.geste = [&, facon](Fiche& fiche) -> fermeture::DialoguesReels::Geste {
      if (!dynamic_cast<TFsaisiePou*>(&fiche)) return fermeture::accepter;
      return [&, facon](DialogueFicheQt& w, Fiche& fi) {
        auto& s = static_cast<TFsaisiePou&>(fi);
        ++ouvertures;
        QWidget* numero = w.widget_de(*s.EditNoPoule);
        ASSERT_NE(numero, nullptr);
        QTest::mouseClick(numero, Qt::LeftButton);
        QTest::keyClicks(numero, "1");
        QTest::keyClick(numero, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(s.chargee()) << "pool 1 not loaded";
        w.synchroniser();
        auto* grille = qobject_cast<QTableView*>(w.widget_de(s.StringGrid1));
        ASSERT_NE(grille, nullptr);
        // The cell clicked first: the grid does not take the keyboard by itself yet.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grille->visualRect(case_grille(grille, 0, 1)).center());
        QTest::keyClicks(grille->viewport(), QString(QChar(s.lettres().victoire)));
        QApplication::processEvents();
        fermeture::fermer_par(&w, facon, w.widget_de(s.BtnFermer));
      };
    };
    cliquer(fen, poules.BtnSaisie);
    choisir_popup("saisiepoule1");
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(fiche_saisie_poule().visible());
    // The pools window is whole again and works: its entry menu opens.
    cliquer(fen, poules.BtnSaisie);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QTest::qWait(20);
  }
  EXPECT_EQ(ouvertures, 3);
  // The victory typed is in the pool.
  Alo* poule = get_poule(1, 1, "fermeture");
  ASSERT_NE(poule, nullptr);
  EXPECT_NE(car(cellule_poule(poule, 0, 1)), nullptr);
  for (const std::string& l : reels.journal) std::cout << l << "\n";
}

// The document window of the ranking after the pools (every bout typed first, the round
// closed), opened from the pools window's documents menu, used (the next page), closed each
// way.
TEST_F(FermetureFenetres, TheRankingDocumentClosesEveryWayRightAfterUse) {
  const std::string a = poser_competition_a_formuler(dossiers_.competitions + "/CoupeP");
  TFicheAppli f(false);
  FenetreQt fen(f);
  ouvrir(f, fen, a);
  poules_composees(f, fen, dialogues_);
  TFichePoules& poules = fiche_poules_fenetre();
  fermeture::DialoguesReels reels;
  installer_dialogues(&reels);
  // Every bout typed in the entry window and stored (OK), the window closed by its button.
  reels.geste = [&](Fiche& fiche) -> fermeture::DialoguesReels::Geste {
    if (!dynamic_cast<TFsaisiePou*>(&fiche)) return fermeture::accepter;
    return [&](DialogueFicheQt& w, Fiche& fi) {
      auto& s = static_cast<TFsaisiePou&>(fi);
      QWidget* numero = w.widget_de(*s.EditNoPoule);
      ASSERT_NE(numero, nullptr);
      QTest::mouseClick(numero, Qt::LeftButton);
      QTest::keyClicks(numero, "1");
      QTest::keyClick(numero, Qt::Key_Return);
      QApplication::processEvents();
      w.synchroniser();
      taper_la_poule(s, qobject_cast<QTableView*>(w.widget_de(s.StringGrid1)));
      QTest::mouseClick(w.widget_de(s.BtnOkSaisPoule), Qt::LeftButton);
      QApplication::processEvents();
      fermeture::fermer_par(&w, fermeture::Facon::bouton, w.widget_de(s.BtnFermer));
    };
  };
  cliquer(fen, poules.BtnSaisie);
  choisir_popup("saisiepoule1");
  QTest::qWait(50);
  Alo* poule = get_poule(1, 1, "fermeture");
  ASSERT_NE(poule, nullptr);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k)
      if (r != k) EXPECT_NE(car(cellule_poule(poule, r, k)), nullptr) << r << " against " << k;
  // The round closed from the progress menu.
  cliquer(fen, poules.BtnDeroulement);
  choisir_popup("classement2");
  QTest::qWait(50);
  EXPECT_FALSE(etat_est("poules", "en_cours"));
  int documents = 0;
  for (fermeture::Facon facon : fermeture::FACONS) {
    SCOPED_TRACE(fermeture::nom_facon(facon));
    reels.geste = [&, facon](Fiche& fiche) -> fermeture::DialoguesReels::Geste {
      if (fiche.nom() != "fiche_imp") return fermeture::accepter;
      return [&, facon](DialogueFicheQt& w, Fiche& fi) {
        ++documents;
        if (QWidget* suivante = fermeture::widget_nomme(w, fi, "BtnPageSuiv");
            suivante && suivante->isEnabled())
          QTest::mouseClick(suivante, Qt::LeftButton);
        QApplication::processEvents();
        fermeture::fermer_par(&w, facon, fermeture::widget_nomme(w, fi, "BtnExit"));
      };
    };
    cliquer(fen, poules.BtnDoc);
    choisir_popup("MenuClassement1");
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    cliquer(fen, poules.BtnDoc);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QTest::qWait(20);
  }
  EXPECT_EQ(documents, 3);
  for (const std::string& l : reels.journal) std::cout << l << "\n";
}

}  // namespace
}  // namespace valdore
