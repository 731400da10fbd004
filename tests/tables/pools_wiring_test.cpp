// The tables engine over the pools layer's own stores: a pool bout entered through the bout
// entry lands in a pool of the pool store, and the rankings the tables hand over land in the
// ranking store.
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "tables/bout_results.h"
#include "tables/match_codes.h"
#include "tables/table_fixture.h"

namespace valdore {
namespace {

class MagasinsDesPoules : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_services_pools();
    raz_dossiers_poules();
    const std::string d = dossier_.chemin();
    dossiers_poules().competition = [d] { return d; };
    put_prop(formule_, IntToEnt(5), StrToSym("nombre_touches_poules"));
    put_prop(formule_, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule_, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule_, IntToEnt(1), StrToSym("nutour"));
    Alo* tour = garder(creer_objet());
    put_prop(tour, IntToEnt(1), StrToSym("nombre_poules"));
    ligne_formule("tour_de_poules", tour);
    t_ = tireurs(4);
  }
  void TearDown() override {
    vider_poules();
    vider_classements();
    raz_dossiers_poules();
    TableauxEssai::TearDown();
  }
  std::vector<Alo*> t_;
};

TEST_F(MagasinsDesPoules, APoolBoutIsStoredIntoThePoolOfTheStore) {
  installer_poules_saisie();
  Alo* l = nullptr;
  for (auto it = t_.rbegin(); it != t_.rend(); ++it) l = cons(*it, l);
  Alo* p = poule(1, 1, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  mettre_poule_cache(1, 1, p);
  ASSERT_EQ(get_poule(1, 1, "essai"), p);

  EtatSaisie s;
  s.sorte = StrToSym("matchPoule");
  s.bout = decode_match_pou_et_verifie("131");
  ASSERT_TRUE(s.bout.valide);
  EXPECT_EQ(s.bout.objet, p);
  s.score1 = "5";
  s.score2 = "2";
  ASSERT_TRUE(valider_saisie(s));

  // Read back from the store: place 3 beat place 1, and the pool is marked to be saved.
  Alo* relue = get_poule(1, 1, "essai");
  ASSERT_EQ(relue, p);
  EXPECT_EQ(AloToStr(nieme(cellule_poule(relue, 2, 0), 0)), "v");
  EXPECT_EQ(EntToInt(nieme(cellule_poule(relue, 2, 0), 1)), 5);
  EXPECT_EQ(AloToStr(nieme(cellule_poule(relue, 0, 2), 0)), "d");
  EXPECT_EQ(EntToInt(nieme(cellule_poule(relue, 0, 2), 1)), 2);
  EXPECT_GT(get_prop_entier(relue, StrToSym("numSave")), 0);
  EXPECT_EQ(numero_match_poule(relue, 3, 1), port_poules_saisie().numero_match_poule(relue, 3, 1));
  // One bout of six: the pool is not complete.
  EXPECT_EQ(get_prop(relue, StrToSym("complete")), nullptr);
  liberer(p);
}

TEST_F(MagasinsDesPoules, RankingsOfTheTablesGoToTheRankingStore) {
  installer_classements_poules();
  Alo* lignes = liste1(liste3(StrToSym("q"), IntToEnt(1), t_[0]));
  stocker_classement("clastab_initial", 100, lignes);
  Alo* entree = entree_classement("clastab_initial");
  ASSERT_NE(entree, nullptr);
  EXPECT_EQ(get_prop(entree, StrToSym("classement")), lignes);
  EXPECT_EQ(classement_stocke("clastab_initial"), lignes);
  // The port's own store in memory is left empty.
  installer_port_classements(PortClassements{});
  EXPECT_EQ(classement_stocke("clastab_initial"), nullptr);
  liberer(lignes);
}

}  // namespace
}  // namespace valdore
