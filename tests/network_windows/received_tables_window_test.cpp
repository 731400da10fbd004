// The tables window of an auxiliary station follows what its main computer sends: a table
// match received in a tables answer is applied, its series waits for the next timer step,
// which draws the match again on the bracket (the box of a played match) without the user
// refreshing the window; an offscreen screenshot of the window after following. A match fed
// by a result this station still waits to see acknowledged is not taken from the main
// computer's older data.
#include "competition/current_competition.h"
#include "network/competition_data.h"
#include "network/data_client.h"
#include "network/data_packets.h"
#include "network/network_services.h"
#include "network/result_sender.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "support/screenshots.h"
#include "tables/constitution.h"
#include "tables/match_codes.h"
#include "tables/table_fixture.h"
#include "tables/table_progress.h"
#include "tables/table_store.h"
#include "tables/windows/tables_window.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class TableauxSuivis : public CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    installer_fenetre_tableaux();
    fixer_competition_ouverte(true);
    // The main computer's tables: a table of 16 constituted, as the auxiliary received it.
    std::vector<Alo*> t = tireurs(16);
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    classement_poules(t);
    port_.reponses.push_back(true);
    ASSERT_TRUE(constituer());
    actualiser_etat();
    // An auxiliary station that joined the main computer and holds the whole competition.
    fixer_mode_auxiliaire(true);
    fixer_ouvert_client_udp(true);
    client_.init_les_classes_a_mettre_a_jour();
    for (const std::string& c : catalogue_classes()) client_.noter_classe_recue(c, true);
    ASSERT_TRUE(client_.chargement_complet());
    // The main window's tables tab is the one shown.
    PortAffichageDonnees a;
    a.onglet_affiche = [] { return std::string("tableaux"); };
    installer_affichage_donnees_recues(std::move(a));
  }
  void TearDown() override {
    fenetre_tableaux().raz_affichage();
    fixer_competition_ouverte(false);
    raz_etat_poste();
    CompetitionEssai::TearDown();
  }
  // The main computer's tables answer with match n of the table of 16 won by its first
  // competitor 15 to `touches`.
  std::string reponse_tableaux(int n, int touches) {
    Alo* l = liste_match(match_no(get_tableau(StrToSym("a16")), n));
    auto cle = [&](int k) { return AloToTexte(get_prop(nieme(l, k), sym_cle())); };
    return "{[matches ({[PoulTab a16] [numero " + std::to_string(n) + "] [tireur1 " + cle(0) +
           "] [tireur2 " + cle(1) + "] [statutMatch 1] [score1 15] [score2 " +
           std::to_string(touches) + "] [date_OED \"900\"]})]} ";
  }
  // The fill colour of a match's box on the first series' image.
  static Couleur couleur_boite(const std::string& code) {
    const ImageSuite& image = fenetre_tableaux().series()[0]->image;
    const ZoneMatch* z = image.zone_de(code);
    if (!z) return COULEUR_DEFAUT;
    for (const TraceDessin& t : image.traces)
      if (t.genre == TraceDessin::Genre::remplissage && t.rect.gauche == z->gauche &&
          t.rect.haut == z->haut && t.rect.largeur() == z->largeur)
        return t.brosse;
    return COULEUR_DEFAUT;
  }

  ClientDonnees client_;
};

TEST_F(TableauxSuivis, AReceivedMatchIsDrawnOnTheBracketAtTheNextTickWithoutARefresh) {
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt q(f);
  f.fixer_taille(1200, 800);
  f.montrer();
  q.synchroniser();
  f.lancer_tableaux(false);
  f.redessiner(0, true);
  q.synchroniser();
  QApplication::processEvents();
  ASSERT_EQ(f.series().size(), 1u);
  const std::string code = code_match(StrToSym("a16"), 3);
  ASSERT_NE(f.series()[0]->image.zone_de(code), nullptr);
  const Couleur avant = couleur_boite(code);

  appliquer_texte_classe(reponse_tableaux(3, 9), "tableaux", client_);
  Alo* l = liste_match(match_no(get_tableau(StrToSym("a16")), 3));
  EXPECT_EQ(nieme(l, 4), nieme(l, 0)) << "the winner taken from the main computer";
  EXPECT_EQ(AloToTexte(nieme(l, 3)), "9");
  EXPECT_EQ(f.series_en_attente(), std::vector<int>{1}) << "the series waits for the timer";
  EXPECT_EQ(couleur_boite(code), avant) << "nothing drawn before the timer";
  // The main timer's display step.
  actualiser_etat();
  f.maj_affiche_tableaux();
  EXPECT_TRUE(f.series_en_attente().empty());
  EXPECT_NE(couleur_boite(code), avant);
  EXPECT_EQ(couleur_boite(code), couleur_rvb(144, 233, 135)) << "drawn again as played";
  q.synchroniser();
  QApplication::processEvents();
  const std::string png = capturer(q, "auxiliary_tables_window_following");
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  f.cacher();
}

// A match of the next table fed by a match whose result this station sent and the main
// computer has not acknowledged yet: the main computer's data for it is older and skipped.
TEST_F(TableauxSuivis, AMatchFedByAResultStillWaitingForItsAcknowledgementIsSkipped) {
  ASSERT_NE(tableau_en_cache(StrToSym("a16")), nullptr);
  Alo* a8 = get_tableau(StrToSym("a8"));
  ASSERT_NE(a8, nullptr);
  ASSERT_EQ(tableau_actif_precedent(StrToSym("a8")), StrToSym("a16"));
  struct Vide {
    ~Vide() { envoi_resultats().termines_sans_ak.clear(); }
  } vide;
  // Match 6 of the table of 16 feeds match 3 of the table of 8.
  envoi_resultats().termines_sans_ak = {"<Match PoulTab=\"a16\" Numero=\"6\"/>"};
  const std::string match =
      "{[matches ({[PoulTab a8] [numero 3] [statutMatch 1] [score1 15] "
      "[score2 4] [date_OED \"901\"]})]} ";
  appliquer_texte_classe(match, "tableaux", client_);
  EXPECT_EQ(AloToTexte(nieme(liste_match(match_no(a8, 3)), 2)), "") << "skipped";
  envoi_resultats().termines_sans_ak.clear();
  appliquer_texte_classe(match, "tableaux", client_);
  EXPECT_EQ(AloToTexte(nieme(liste_match(match_no(a8, 3)), 2)), "15") << "taken once acknowledged";
}

}  // namespace
}  // namespace valdore::essai
