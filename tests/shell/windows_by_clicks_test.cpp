// The main window as a person uses it, by real clicks sent through the toolkit to the Qt
// widgets of the binding: start-up into an empty user folder as the program does it, the
// home page's recent list, the banner after closing one competition and opening another,
// every menu item, button and pop-up menu of the windows built so far.
#include <gtest/gtest.h>
#include "build_paths.h"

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
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "base/console.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/windows/entry_form.h"
#include "entities/row_operations.h"
#include "entities/windows/search_dialog.h"
#include "entities/table_windows.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "platform/dialogs.h"
#include "platform/error_hook.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "pools/pool_formula_view.h"
#include "pools/windows/pools_window.h"
#include "tables/windows/tables_window.h"
#include "services/pool_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

namespace valdore {
namespace {

namespace fs = std::filesystem;

// A competition folder with its file and the tables of the entities' test data.
std::string poser_competition(const std::string& dossier, const std::string& titre, const std::string& id) {
  fs::create_directories(dossier);
  essai::poser(dossier + "/competition.vdw",
               "(def ma_competition\r\n titre_reduit \"" + titre + "\"\r\n type_compe individuelle\r\n arme epee\r\n"
               " sexe masculin\r\n id_reseau \"" + id + "\"\r\n date ~12/4/2026\r\n)  \r\n\r\n");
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
  std::string coches;   // the check marks of every menu
  std::string donnees;  // the rows of every open table
  std::string fichiers; // what the competitions folder holds (a backup written)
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
      for (auto it = fs::recursive_directory_iterator(dossier_competitions_, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec))
        v.fichiers += it->path().string() + "\n";
    for (TFicheEntites* t : tables_ouvertes()) {
      if (!t) continue;
      if (CommandesTable* c = commandes_de(*t))
        for (Menu* m : {&c->PopupMenuFichier, &c->PopupMenuEdition, &c->PopupMenuReserve, &c->PopupMenuEquipe,
                        &c->PopupMenuOrdre, &c->PopupMenuPointage, &c->PopupMenuDocument, &c->PopupMenuPasswd})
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
           apres.image != avant.image || apres.titre != avant.titre || apres.coches != avant.coches ||
           apres.donnees != avant.donnees || apres.fichiers != avant.fichiers;
  }

  // A control with no effect fails, unless the state of the test's competition leaves it
  // nothing to change (said with the control in the list).
  void noter(const std::string& nom, bool effet) {
    std::string raison;
    if (!effet) {
      const std::string dernier = nom.substr(nom.find_last_of("/>") + 1);
      auto r = sans_rien_a_changer_.find(dernier);
      if (r != sans_rien_a_changer_.end()) raison = r->second;
      else if (table_vide_) raison = "empty table";
    }
    releve.essayes.push_back(nom + (effet ? "" : " (nothing to change: " + raison + ")"));
    if (!effet && raison.empty()) releve.inertes.push_back(nom);
  }
  std::map<std::string, std::string> sans_rien_a_changer_;
  // Further menus whose check marks are part of what the user sees (a window's pop-ups).
  std::vector<const Menu*> menus_suivis_;
  bool table_vide_ = false;
  std::string dossier_competitions_;

  // Closes the pop-ups and the windows the click opened, back to the main window.
  void ranger(const Vue& avant) {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || avant.fenetres.count(w) || qobject_cast<QMenu*>(w)) continue;
      auto* fq = dynamic_cast<FenetreQt*>(w);
      Fiche* fiche = fq ? fq->fiche() : nullptr;
      if (auto* t = dynamic_cast<TFicheEntites*>(fiche); t && t->detachee) DetacherRattacher(*t);
      else if (fiche) fiche->cacher();
      else w->hide();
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
  void essayer_popup(const std::string& chemin, const std::function<void()>& ouvrir, int profondeur = 0,
                     const std::vector<int>& sous = {}) {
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
        if (auto* w2 = qobject_cast<QPushButton*>(fen_.widget_de(b))) QTest::mouseClick(w2, Qt::LeftButton);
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
        QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(a2).center());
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
    if (avait_xdg_) setenv("XDG_CONFIG_HOME", ancien_xdg_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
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
    cliquer_en(fen.widget_de(f.page_accueil().ImageAccueil0), centre(f.page_accueil(), "ouvrir", 0));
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

  const std::string a = poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  const std::string b = poser_competition(dossiers_.competitions + "/CoupeB", "Coupe Beta", "beta02");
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
  EXPECT_NE(f.Label1Bandeau.legende().find("Coupe Alpha"), std::string::npos) << f.Label1Bandeau.legende();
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
  EXPECT_NE(f.Label1Bandeau.legende().find("Coupe Beta"), std::string::npos) << f.Label1Bandeau.legende();
  EXPECT_EQ(f.Label1Bandeau.legende().find("Coupe Alpha"), std::string::npos) << f.Label1Bandeau.legende();
  EXPECT_NE(f.legende().find("Coupe Beta"), std::string::npos) << f.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_second_competition").empty());
  // Nothing was written beside the resources.
  EXPECT_FALSE(fs::exists(std::string(VALDORE_RESOURCES_DIR) + "/competitions"));
}


TEST_F(Fenetres, TheDisplayStationListsTheCompetitionsTheManagerMade) {
  const std::string a = poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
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
  const std::string a = poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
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
  c.sans_rien_a_changer_ = {{"BtnActualiser", "the rows shown again are the same"},
                            {"btnpresent", "the current row is present already"},
                            {"Vider1", "the reserve is empty"},
                            {"LicenceFIELicence1", "no licence to copy"},
                            {"LicenceLicenceFIE1", "no licence to copy"},
                            {"Calculerlesnomscourtsmanquant1", "no short name is missing"},
                            {"RepriseCopie", "no permanent copy"},
                            {"CreerRepSVG", "the backup folder is there already"},
                            {"HTMLFaireDocument1", "documents go to the printer already"},
                            {"HTMLNation1", "the HTML affiliation column is the nation already"},
                            {"DocAModele", "no model file in the models folder of the type"},
                            {"supprcouleurecran1", "no display screen colour set"},
                            {"supprcouleurpolice1", "no display text colour set"}};
  c.essayer_menu_principal();
  // Each tab shown, then its page's buttons, pop-ups and right clicks.
  for (const auto& o : f.onglets()) {
    if (!TFicheAppli::onglet_montre(*o)) continue;
    fen.synchroniser();
    const Vue avant = c.vue();
    cliquer_en(fen.widget_de(o->panneau), QPoint(5, 5));
    c.noter("onglet " + o->donnee, Cliqueur::effet(avant, c.vue(), false) || f.donnee_courante() == "accueil");
    c.ranger(avant);
    if (f.donnee_courante() != o->donnee) continue;
    c.table_vide_ = false;
    for (TFicheEntites* t : tables_ouvertes())
      if (t && t->PanelToutEntites.parent() == &o->page) c.table_vide_ = t->nb_lignes() <= 2;
    if (o->donnee == "tireur") EXPECT_FALSE(essai::capturer(fen, "every_control_fencers_tab").empty());
    std::vector<Bouton*> boutons;
    Cliqueur::boutons_dans(o->page, boutons);
    // Detaching the table last: the page is left empty by it.
    std::stable_partition(boutons.begin(), boutons.end(), [](Bouton* b) { return b->nom() != "BtnDetacher"; });
    for (Bouton* b : boutons) {
      // Back on this tab after each (a button may go elsewhere).
      if (f.donnee_courante() != o->donnee) cliquer_en(fen.widget_de(o->panneau), QPoint(5, 5));
      c.essayer_bouton("onglet " + o->donnee, *b);
    }
    for (TFicheEntites* t : tables_ouvertes())
      if (t && t->PanelToutEntites.parent() == &o->page) c.essayer_clic_droit("onglet " + o->donnee, t->StringGrid1);
  }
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
  const std::string a = poser_competition(dossiers_.competitions + "/CoupeP", "Coupe Poules", "poules01");
  // An empty formula and its tables.
  essai::poser(a,
               "(def ma_competition\r\n titre_reduit \"Coupe Poules\"\r\n type_compe individuelle\r\n arme epee\r\n"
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
  c.sans_rien_a_changer_ = {{"BtnActualiser", "the board shown again is the same"},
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
      if (f.donnee_courante() != "poules") cliquer_en(fen.widget_de(f.onglet("poules")->panneau), QPoint(5, 5));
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
    for (const auto& m : dialogues_affiches()) for (const auto& l : m.lignes) t += " {" + l + "}";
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

// ---------------------------------------------------------------------------------------
// The journey of a new user

// The user in front of the program's modal dialogs: each modal form is shown in its window
// and the next gesture of the script acts on its widgets by clicks and keys; the file
// dialogs take the next file of the script. Everything shown is noted.
class Utilisateur : public ServiceDialogues {
 public:
  using Geste = std::function<void(Fiche&, FenetreQt&)>;
  std::deque<Geste> gestes;
  std::deque<std::string> fichiers;
  std::vector<std::string> journal;
  int captures = 0;

  int montrer_fiche(Fiche& f) override {
    FenetreQt w(f);
    f.montrer();
    w.synchroniser();
    QApplication::processEvents();
    std::string note = f.nom();
    if (dynamic_cast<TFicheDialogue*>(&f) && !dialogues_affiches().empty())
      for (const std::string& l : dialogues_affiches().back().lignes) note += " | " + l;
    journal.push_back(note);
    essai::capturer(w, "journey_dialog_" + std::to_string(++captures));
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
Utilisateur::Geste saisir_puis(std::vector<std::pair<std::string, std::string>> champs, const std::string& bouton) {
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
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(fen.action_de(haut)).center());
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
  u.gestes = {choisir_puis_ok(3), cliquer("btnfermer"), cliquer("btnNON"), cliquer("btnOk"), cliquer("btnOUI"),
              cliquer("btnOUI"), cliquer("btnOk"), cliquer("btnOk")};
  u.fichiers = {std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML"};
  menu(*f.Fichier1, {f.Nouvellecomptition1});
  for (const std::string& l : u.journal) std::cout << l << "\n";
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(dossier_de(repertoire_competition()), dossiers_.competitions);
  EXPECT_NE(f.Label1Bandeau.legende().find("EJ-in"), std::string::npos) << f.Label1Bandeau.legende();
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
  u.fichiers = {std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/ffe-ranking-CLS_EDM-crlf.FFF"};
  bouton(c->BtnReserve);
  EXPECT_FALSE(essai::capturer(*QApplication::activePopupWidget(), "journey_3_reserve_menu").empty());
  choisir_popup("Charger1");
  for (const std::string& l : u.journal) std::cout << l << "\n";
  EXPECT_NE(tireurs->liste_reserve, nullptr);
  EXPECT_FALSE(essai::capturer(fen, "journey_4_ranking_loaded").empty());
  u.journal.clear();

  // A fencer with a club typed in the entry form.
  const int avant = tireurs->nb_lignes();
  u.gestes = {saisir_puis({{"nom", "NOUVELLE"}, {"prenom", "Anne"}, {"club1", "CLUB DU JOURNAL"}}, "btnfermer"),
              cliquer("btnOUI"), cliquer("btnOk"), cliquer("btnOk")};
  bouton(c->BtnSaisir);
  for (const std::string& l : u.journal) std::cout << l << "\n";
  EXPECT_EQ(tireurs->nb_lignes(), avant + 1);
  Alo* nouvelle = nullptr;
  for (int r = 1; r < tireurs->nb_lignes(); ++r)
    if (get_prop_texte(tireurs->entite(r), StrToSym("nom")) == "NOUVELLE") nouvelle = tireurs->entite(r);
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
    auto* v = qobject_cast<QTableView*>(fen.widget_de(tireurs->StringGrid1));
    ASSERT_NE(v, nullptr);
    const QModelIndex i = v->model()->index(ligne - 1, 0);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(i).center());
    QApplication::processEvents();
  };
  cliquer_ligne(indice_entite(*tireurs, nouvelle));
  ASSERT_EQ(tireurs->entite(tireurs->StringGrid1.ligne()), nouvelle);
  bouton(c->btnabsent);
  EXPECT_EQ(get_prop(nouvelle, StrToSym("presence")), StrToSym("absent"));
  bouton(c->btnpresent);
  EXPECT_EQ(get_prop(nouvelle, StrToSym("presence")), StrToSym("present"));

  // Sorted by name; then searched for by the edit menu.
  bouton(c->BtnOrdreAlpha);
  for (int r = 2; r < tireurs->nb_lignes(); ++r)
    EXPECT_LE(get_prop_texte(tireurs->entite(r - 1), StrToSym("nom")), get_prop_texte(tireurs->entite(r), StrToSym("nom")));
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
  EXPECT_EQ(tireurs->entite(tireurs->StringGrid1.ligne()), nouvelle);
  EXPECT_FALSE(essai::capturer(fen, "journey_7_found").empty());

  // Every column title shows whole; a width set by dragging the header reaches the grid.
  fen.synchroniser();
  auto* vue = qobject_cast<QTableView*>(fen.widget_de(tireurs->StringGrid1));
  ASSERT_NE(vue, nullptr);
  QHeaderView* entete = vue->horizontalHeader();
  QFont gras = entete->font();
  gras.setBold(true);
  const QFontMetrics mesure(gras);
  for (int i = 0; i < entete->count(); ++i) {
    const QString titre = vue->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_GE(entete->sectionSize(i), mesure.horizontalAdvance(titre) + 8) << titre.toStdString() << " is clipped";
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
  EXPECT_EQ(tireurs->StringGrid1.largeur_colonne(1), 173);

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
  EXPECT_NE(f.Label1Bandeau.legende().find("EJ-in"), std::string::npos) << f.Label1Bandeau.legende();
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
  EXPECT_EQ(tireurs->StringGrid1.largeur_colonne(1), 173);
  cliquer_en(fen.widget_de(f.onglet("tireur")->panneau), QPoint(5, 5));
  fen.synchroniser();
  auto* vue_rouverte = qobject_cast<QTableView*>(fen.widget_de(tireurs->StringGrid1));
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
  EXPECT_EQ(fenetre_tableaux().PopupMenuDeroulement.trouver("constitution2")->legende(), "Create the table");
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
      if ((static_cast<unsigned char>(l[i]) & 0xE0) == 0xC0 && (static_cast<unsigned char>(l[i + 1]) & 0xC0) == 0x80) {
        ADD_FAILURE() << "UTF-8 in the console: " << l;
        break;
      }
}

}  // namespace
}  // namespace valdore
