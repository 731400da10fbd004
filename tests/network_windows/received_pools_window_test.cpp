// The pools window of an auxiliary station follows what its main computer sends: a pool
// result received in a pools answer is applied, the pool computed again and drawn again on
// the board at the next timer step without the user refreshing the window, the other pools
// left as drawn; an offscreen screenshot of the window after following.
#include "competition/current_competition.h"
#include "network/competition_data.h"
#include "network/data_client.h"
#include "network/data_packets.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/phase_summary.h"
#include "pools/pool_store.h"
#include "pools/round_fixture.h"
#include "pools/windows/pools_window.h"
#include "services/pool_services.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/general_matches.h"

#include <QImage>
#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class PoulesSuivies : public TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    t_ = tireurs(12);
    ligne_tour(2, 3, 0, 12);
    for (int n = 1; n <= 2; ++n) {
      std::vector<Alo*> m;
      for (int k = 0; k < 6; ++k) m.push_back(t_[static_cast<size_t>(k * 2 + n - 1)]);
      poules_.push_back(poule_de(1, n, m));
    }
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
    fixer_competition_ouverte(true);
    // An auxiliary station that joined the main computer and holds the whole competition.
    fixer_mode_auxiliaire(true);
    fixer_ouvert_client_udp(true);
    for (Alo* p : poules_) maj_tous_matchs_gen_poule(p);
    client_.init_les_classes_a_mettre_a_jour();
    for (const std::string& c : catalogue_classes()) client_.noter_classe_recue(c, true);
    ASSERT_TRUE(client_.chargement_complet());
    // The main window's pools tab is the one shown.
    PortAffichageDonnees a;
    a.onglet_affiche = [] { return std::string("poules"); };
    installer_affichage_donnees_recues(std::move(a));
    installer_fenetre_poules();
  }
  void TearDown() override {
    fiche_poules_fenetre().vider_listes_affichage();
    fiche_poules_fenetre().derniere_actualisation = PlateauPoules::JAMAIS;
    fiche_poules_fenetre().BtnActualiser.fixer_actif(true);
    fixer_competition_ouverte(false);
    raz_etat_poste();
    TourEssai::TearDown();
  }
  // The main computer's pools answer with one bout of pool n: place 1 beats place 2.
  std::string reponse_poules(int n, int touches) {
    Alo* feuille = get_prop(poules_[static_cast<size_t>(n - 1)], StrToSym("les_tir_feuille"));
    auto cle = [&](int i) { return std::to_string(get_prop_entier(nieme(feuille, i), sym_cle())); };
    return "{[matches ({[PoulTab \"" + std::to_string(n) +
           "\"] [phase 1] [place1 1] [place2 2] [tireur1 " + cle(0) + "] [tireur2 " + cle(1) +
           "] [statut1 v] [score1 5] [statut2 d] [score2 " + std::to_string(touches) +
           "] [date_OED \"900\"]})]} ";
  }

  GardeServices garde_;
  ClientDonnees client_;
  std::vector<Alo*> t_, poules_;
};

TEST_F(PoulesSuivies, AReceivedResultIsDrawnOnTheBoardWithoutARefresh) {
  TFichePoules& f = fiche_poules_fenetre();
  FenetreQt q(f);
  f.montrer();
  q.resize(1200, 800);
  // The pools tab opened: the board of the pools the station holds.
  port_fenetre_poules().lancer_poules(false);
  port_fenetre_poules().actualiser();
  ASSERT_EQ(f.plateau.boites.size(), 2u);
  const CanevasEnregistreur* autre = f.plateau.boites[0].image.get();
  const CanevasEnregistreur* avant = f.plateau.boites[1].image.get();
  auto textes = [&](int index) {
    std::string s;
    for (const std::string& t : f.plateau.boites[static_cast<size_t>(index)].image->textes())
      s += t + "|";
    return s;
  };
  const std::string dessin_avant = textes(1);

  appliquer_texte_classe(reponse_poules(2, 3), "poules", client_);
  Alo* c = cellule_poule(poules_[1], 0, 1);
  EXPECT_EQ(AloToTexte(car(c)), "v");
  EXPECT_EQ(AloToTexte(cadr(cellule_poule(poules_[1], 1, 0))), "3");
  // The main timer's display step.
  services_poules().poules_maj_affiche_poules();
  EXPECT_NE(f.plateau.boites[1].image.get(), avant) << "pool 2 is drawn again";
  EXPECT_EQ(f.plateau.boites[0].image.get(), autre) << "pool 1 stays as drawn";
  EXPECT_NE(textes(1), dessin_avant);
  EXPECT_NE(textes(1).find("|V|"), std::string::npos) << textes(1);
  const std::string png = capturer(q, "auxiliary_pools_window_following");
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  f.cacher();
}

}  // namespace
}  // namespace valdore::essai
