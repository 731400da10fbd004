// The entity windows on screen, captured offscreen: the fencer, club, referee and team table
// windows with their buttons and status bars, the entry form on a fencer and on a team, the
// search dialog and the two-list dialog.
#include "entities/entity_fixture.h"
#include "entities/sorting.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/multi_selection.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "entities/windows/version_dialog.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>

namespace valdore {
namespace {

// Shows the entity windows offscreen through Qt, saves a picture of each and checks some labels,
// buttons and sizes on the way. Table windows are made by creer and kept in creees_ until
// TearDown; charger_tables fills five of them from the test competition. Most pictures go through
// capturer, which shows a form, saves it and hides it again, while the password menu is composed
// by hand because window and menu must be open together. Dialogs working on lists are emptied
// before those lists are freed.
class FenetresAEcran : public essai::TablesEssai {
 protected:
  // The fixture owns the table windows and deletes them while the base class set-up is still in
  // place.
  void TearDown() override {
    for (TFicheEntites* t : creees_) delete t;
    creees_.clear();
    essai::TablesEssai::TearDown();
  }
  // The vector holds pointers, so the returned reference stays good when later tables make it
  // grow.
  TFicheEntites& creer(const char* classe) {
    creees_.push_back(creer_fiche_table(StrToSym(classe), 20, 20));
    return *creees_.back();
  }
  // Shows a window offscreen and writes its picture; the picture's size.
  QSize capturer(Fiche& f, const std::string& nom) {
    // The Qt window lives for this call alone; the form belongs to the caller and outlives it.
    FenetreQt fenetre(f);
    f.montrer();
    // Lets Qt handle the pending show and paint events before the picture is taken.
    QApplication::processEvents();
    const std::string png = essai::capturer(fenetre, nom);
    EXPECT_FALSE(png.empty()) << nom;
    // Read back from the file, so the check and the returned size concern what was really written.
    QImage image(QString::fromStdString(png));
    EXPECT_FALSE(image.isNull()) << nom;
    f.cacher();
    return image.size();
  }
  void charger_tables() {
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"}) {
      TFicheEntites& t = creer(c);
      charger(&t, essai::dossier_competition_essai());
    }
    // A pass of its own, once the five tables are loaded, so that a key pointing into another
    // table can be resolved whatever the loading order.
    for (TFicheEntites* t : creees_) remplacer_cles(t);
    for (TFicheEntites* t : creees_) {
      trier_table(*t);
      t->detachee = true;
      t->fixer_taille(1000, 560);
      afficher_table(t->classe_table);
    }
  }
  std::vector<TFicheEntites*> creees_;
};

TEST_F(FenetresAEcran, TheFencerClubAndRefereeTables) {
  charger_tables();
  for (const char* c : {"tireur", "club", "arbitre"}) {
    TFicheEntites& t = *fiche_table(StrToSym(c));
    CommandesTable& k = *commandes_de(t);
    EXPECT_FALSE(k.StatusPanel0.legende().empty()) << c;
    EXPECT_TRUE(k.BtnSaisir.visible());
    const QSize s = capturer(vue_table(t), std::string("entity_window_") + c);
    // charger_tables gave the tables a width of 1000, which the picture must at least reach.
    EXPECT_GE(s.width(), 1000);
  }
  // The search dialog over the fencers, "du" typed.
  Alo* candidats = liste_entites(StrToSym("tireur"));
  preparer_recherche("chercher_compe", StrToSym("tireur"), candidats);
  TchercheEnt& r = fiche_recherche();
  r.RadioGroup1.choisir_par_utilisateur(1);
  r.Edit1.taper_texte("r");
  EXPECT_GT(r.ListBox1.nombre(), 0);
  capturer(r, "entity_search_dialog");
  r.RadioGroup1.fixer_indice(0);
  r.remplissage = false;
  r.resultats.clear();
  // Detaches the search from the candidates, whose cells are freed at the end of this part.
  r.recherche.preparer(nullptr, nullptr);
  // The two-list dialog with one fencer already moved right.
  Alo* liste = preparer_selection("Tireurs", StrToSym("tireur"), nullptr, 1, false, nullptr, false,
                                  nullptr, nullptr);
  TSelectionEntites& m = fiche_selection();
  // Selecting a row is not enough to move it; the button click carries it to the right-hand list,
  // which must then hold exactly one.
  m.ListBox1.fixer_selectionne(1, true);
  m.SpeedButton1.cliquer();
  EXPECT_EQ(m.ListBox2.nombre(), 1);
  capturer(m, "entity_two_list_dialog");
  // Both boxes are emptied before the cells of the list behind them are freed. The fencers
  // themselves stay in their table.
  m.ListBox1.vider();
  m.ListBox2.vider();
  liberer_cellules(liste);
  liberer_cellules(candidats);
  // The entry form on a fencer.
  TFicheEntites& tireurs = *fiche_table(StrToSym("tireur"));
  auto f = creer_fiche_saisie(StrToSym("tireur"), tireurs.champs_affiches, &tireurs,
                              texte("fermer"), tireurs.legende());
  // The grid and the form are given the same row number, so the highlighted line is the fencer
  // being edited.
  vue_table(tireurs).StringGrid1.selectionner(0, 1);
  f->initSaisie(tireurs.entite(1), false, 0);
  EXPECT_FALSE(f->edit_de(sym_nom())->saisie().empty());
  capturer(*f, "entity_entry_form_fencer");
}

TEST_F(FenetresAEcran, TheTeamTableAndItsEntryForm) {
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  // The dictionary and the event type are set before the team table is created, so it is built for
  // a team competition.
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  installer_services_entites();
  TFicheEntites& nations = creer("nation");
  Alo* fra = ajouterEntite(&nations, entite("nation", "[nom \"FRA\"]"), false);
  Alo* ita = ajouterEntite(&nations, entite("nation", "[nom \"ITA\"]"), false);
  TFicheEntites& equipes = creer("equipe");
  const char* noms[] = {"FRANCE 1", "ITALIE", "FRANCE 2"};
  for (int i = 0; i < 3; ++i) {
    Alo* e = entite("equipe", std::string("[nom \"") + noms[i] + "\"] [presence present]");
    // The nations were added first because the team holds the nation object itself: ITALIE, at
    // index 1, gets ITA and the two others FRA.
    put_prop(e, i == 1 ? ita : fra, StrToSym("nation1"));
    ajouterEntite(&equipes, e, false);
  }
  trier_table(equipes);
  equipes.detachee = true;
  equipes.fixer_taille(1000, 560);
  afficher_table(equipes.classe_table);
  CommandesTable& k = *commandes_de(equipes);
  EXPECT_TRUE(k.BtnEquipe.visible());
  EXPECT_TRUE(k.BtnPasswd.visible());
  // Three teams were added, so the digit 3 must appear in the status text.
  EXPECT_NE(k.StatusPanel1.legende().find('3'), std::string::npos);
  capturer(vue_table(equipes), "entity_window_equipe");
  auto f = creer_fiche_saisie(StrToSym("equipe"), equipes.champs_affiches, &equipes,
                              texte("fermer"), equipes.legende());
  vue_table(equipes).StringGrid1.selectionner(0, 1);
  f->initSaisie(equipes.entite(1), false, 0);
  capturer(*f, "entity_entry_form_team");
}

TEST_F(FenetresAEcran, TheRefereeTableWithItsPasswordMenuOpenAndThePisteWindow) {
  charger_tables();
  TFicheEntites& t = *fiche_table(StrToSym("arbitre"));
  CommandesTable& k = *commandes_de(t);
  ASSERT_TRUE(k.BtnPasswd.visible());
  // Kept open for the whole test, unlike the window inside capturer, since the menu belongs to it
  // and must still be there when grabbed.
  FenetreQt fenetre(vue_table(t));
  t.montrer();
  QApplication::processEvents();
  k.BtnPasswd.cliquer();
  // The popup has its Qt menu once the click has opened it, so the lookup comes after the click.
  QMenu* menu = fenetre.menu_de(k.PopupMenuPasswd);
  ASSERT_NE(menu, nullptr);
  QApplication::processEvents();
  // The window and its open menu in one picture, the menu beside the password button.
  const QPixmap fond = fenetre.grab();
  // A popup menu is a separate window in Qt and does not appear in the grab of its parent, so it
  // is grabbed apart and painted on top.
  const QPixmap volet = menu->grab();
  EXPECT_GT(volet.height(), 100);
  QImage image(fond.size(), QImage::Format_ARGB32);
  QPainter peintre(&image);
  peintre.drawPixmap(0, 0, fond);
  // Placed 4 pixels right of the button and 30 below its top, but moved up when it would pass the
  // bottom edge: with a window 560 high and a menu 300 high, it starts at 260 at the lowest.
  const QPoint ici(k.BtnPasswd.droite() + 4,
                   std::min(k.BtnPasswd.haut() + 30, fond.height() - volet.height()));
  peintre.drawPixmap(ici, volet);
  // The painter has to release the image before it is saved.
  peintre.end();
  const std::string png = essai::dossier_sortie() + "/entity_window_arbitre_password_menu.png";
  EXPECT_TRUE(image.save(QString::fromStdString(png)));
  menu->hide();
  t.cacher();
}

TEST_F(FenetresAEcran, TheDocumentVersionDialog) {
  // Needs no table: the titles and the log lines are given directly.
  TFicheVersionDocu f;
  f.traduire("Tireurs", "Liste des tireurs", "version 2 - 14/03/2026 10:30");
  // The accented letter is a single Latin-1 byte. It ends its literal, as a hex escape would
  // swallow any hex digit that followed.
  f.Memo1.fixer_lignes({"14/03/2026 10:41  (version 2) DUPONT Jean ajout\xE9",
                        "14/03/2026 11:02  (version 2) MARTIN retir\xE9"});
  const QSize s = capturer(f, "document_version_dialog");
  EXPECT_GE(s.width(), 600);
}

}  // namespace
}  // namespace valdore
