// The hand-written competition on screen: its fencer and club tables in real windows
// through the Qt binding, captured offscreen; an edit made on the window reaches the grid.
#include "entities/entity_fixture.h"
#include "entities/windows/table_view.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QImage>
#include <QTableView>

namespace valdore {
namespace {

class TablesAEcran : public essai::TablesEssai {};

TEST_F(TablesAEcran, TheLoadedTablesShowInRealWindows) {
  charger_competition(essai::dossier_competition_essai());
  TFicheEntites& tireurs = *fiche_table(StrToSym("tireur"));
  tireurs.fixer_legende("Tireurs");
  vue_table(tireurs).fixer_limites(20, 20, 1000, 320);
  FenetreQt fenetre(vue_table(tireurs));
  tireurs.montrer();
  QApplication::processEvents();

  auto* vue = qobject_cast<QTableView*>(fenetre.widget_de(vue_table(tireurs).StringGrid1));
  ASSERT_NE(vue, nullptr);
  EXPECT_EQ(vue->model()->rowCount(), 6);  // the header row is the view's header
  EXPECT_EQ(vue->model()->columnCount(), vue_table(tireurs).StringGrid1.nb_colonnes());
  EXPECT_EQ(vue->model()->data(vue->model()->index(0, 0)).toString(), "DUPONT");
  EXPECT_EQ(vue->model()->data(vue->model()->index(1, 1)).toString(),
            QString::fromUtf8("François"));
  EXPECT_EQ(vue->model()->data(vue->model()->index(3, 0)).toString(), QString::fromUtf8("MÜLLER"));

  // A change of an entity shown again reaches the screen.
  put_prop(tireurs.entite(6), StrToChaine("Suzuki"), sym_nom());
  tireurs.afficher_ligne(6);
  QApplication::processEvents();
  EXPECT_EQ(vue->model()->data(vue->model()->index(5, 0)).toString(), "SUZUKI");

  const std::string png = essai::capturer(fenetre, "entity_table_fencers");
  ASSERT_FALSE(png.empty());
  QImage image(QString::fromStdString(png));
  EXPECT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 1000);

  TFicheEntites& clubs = *fiche_table(StrToSym("club"));
  clubs.fixer_legende("Clubs");
  vue_table(clubs).fixer_limites(20, 20, 500, 200);
  FenetreQt fenetre_clubs(vue_table(clubs));
  clubs.montrer();
  QApplication::processEvents();
  auto* vue_clubs =
      qobject_cast<QTableView*>(fenetre_clubs.widget_de(vue_table(clubs).StringGrid1));
  ASSERT_NE(vue_clubs, nullptr);
  // The affiliation columns show the names of the resolved entities.
  int colonne_ligue = -1;
  for (int c = 0; c < vue_table(clubs).StringGrid1.nb_colonnes(); ++c)
    if (clubs.champ_colonne(c) == StrToSym("ligue1")) colonne_ligue = c;
  ASSERT_GE(colonne_ligue, 0);
  EXPECT_EQ(vue_clubs->model()->data(vue_clubs->model()->index(2, colonne_ligue)).toString(),
            "LOMBARDIA");
  EXPECT_FALSE(essai::capturer(fenetre_clubs, "entity_table_clubs").empty());
}

}  // namespace
}  // namespace valdore
