// The open competition served and received: the answers a main computer builds from its
// competition (a competition whose stamp is 0 served to a first request, password fields left
// out), an empty auxiliary that applies them and ends with the same fencers and pools, the
// key-list update that keeps entities created here, and the received bouts with their
// refusal codes.
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/competition_data.h"
#include "network/frames_fixture.h"
#include "pools/pool_store.h"
#include "tables/general_matches.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

using essai::PisteParTrames;

// The integer of a stamp text (the stamp freed).
int64_t entier(Alo* tampon) {
  const int64_t n = std::stoll(AloToTexte(tampon));
  liberer(tampon);
  return n;
}

class DonneesCompetition : public PisteParTrames {
 protected:
  DemandeDonnees demande(const std::string& classe, int64_t date = 0) {
    DemandeDonnees d;
    d.classe = classe;
    d.date = date;
    d.compe = "cip01";
    return d;
  }
  // The fencers as "key name" lines, in key order.
  std::string tireurs_texte() {
    std::map<int64_t, std::string> m;
    TFicheEntites* t = fiche_table(StrToSym("tireur"));
    for (int r = 1; t && r < t->nb_lignes(); ++r)
      m[get_prop_entier(t->entite(r), sym_cle())] = AloToTexte(get_prop(t->entite(r), sym_nom()));
    std::string s;
    for (auto& [k, n] : m) s += std::to_string(k) + " " + n + "\n";
    return s;
  }
  // Each pool of round 1 as its number and the keys of its sheet.
  std::string poules_texte() {
    std::string s;
    for (int n = 1; n <= 2; ++n) {
      Alo* p = poule_en_cache(1, n);
      s += std::to_string(n) + ":";
      for (Alo* l = p ? get_prop(p, StrToSym("les_tir_feuille")) : nullptr; consp(l); l = cdr(l))
        s += " " + std::to_string(get_prop_entier(car(l), sym_cle()));
      s += "\n";
    }
    return s;
  }
};

TEST_F(DonneesCompetition, AnEmptyAuxiliaryEndsWithTheMainComputersFencersAndPools) {
  inscrits_en_poules(16, 2);
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  ASSERT_NE(t, nullptr);
  put_prop(t->entite(1), new Chaine("s3cret-word"), StrToSym("pass"));
  // A competition never stamped yet: the first request (date 0) still gets it.
  del_prop(competition_, StrToSym("date_OED"), true);
  del_prop(formule_, StrToSym("date_OED"), true);
  // Every entity class has its table, as in the program.
  for (const char* c : {"nation", "ligue", "club", "arbitre", "assistant", "fichier_web",
                        "multi_affichage", "URL_live_video"})
    if (!fiche_table(StrToSym(c))) table(c);
  std::map<std::string, std::string> charges;
  for (const std::string& c : catalogue_classes()) {
    const ReponseDonnees r = reponse_donnees_competition(demande(c));
    ASSERT_TRUE(r.erreur.empty()) << c << ": " << r.erreur;
    EXPECT_EQ(r.charge.find("s3cret-word"), std::string::npos)
        << c << ": no password leaves the main computer";
    charges[c] = r.charge;
  }
  EXPECT_NE(charges["competition"], "nil")
      << "a competition of stamp 0 is served to a request of date 0";
  EXPECT_NE(charges["competition"].find("classes_vides"), std::string::npos);
  EXPECT_NE(charges["tireur"], "nil");
  EXPECT_NE(charges["poules"].find("[poules ("), std::string::npos);
  EXPECT_EQ(reponse_donnees_competition(demande("competition", 1)).charge, "nil")
      << "a requester that holds a stamp gets nothing newer";

  const std::string tireurs = tireurs_texte();
  const std::string poules = poules_texte();
  ASSERT_NE(poules.find("1: "), std::string::npos);

  // The auxiliary starts empty.
  vider_poules();
  t->vider();
  ASSERT_EQ(t->nb_lignes(), 1);
  ClientDonnees client;
  client.init_les_classes_a_mettre_a_jour();
  for (const std::string& c : catalogue_classes())
    if (charges[c] != "nil") {
      appliquer_texte_classe(charges[c], c, client);
      client.noter_classe_recue(c, true);
    }
  EXPECT_EQ(tireurs_texte(), tireurs);
  EXPECT_EQ(poules_texte(), poules);
  EXPECT_FALSE(get_prop(t->entite(1), StrToSym("pass")));
  EXPECT_NE(client.lettres().find('c'), std::string::npos)
      << "the empty club table counts as received";
}

TEST_F(DonneesCompetition, AKeyListUpdateKeepsTheEntitiesCreatedHere) {
  inscrits(4);
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  Alo* local = StrToAlo("{[nom \"NEW\"] [prenom \"P\"]}");
  put_prop(local, StrToSym("tireur"), sym_classe());
  put_prop(local, IntToEnt(100001), sym_cle());
  t->ajouter_ligne_chargee(local);
  ASSERT_EQ(t->nb_lignes(), 6);
  Alo* cles = StrToAlo("(1 2 3)");
  EXPECT_EQ(supprimer_entites_absentes("tireur", cles), 1) << "only the fourth fencer goes";
  liberer(cles);
  EXPECT_EQ(t->nb_lignes(), 5);
  EXPECT_GT(t->ligne_index_cle(100001), 0) << "the provisional key is kept";
  EXPECT_LT(t->ligne_index_cle(4), 1);
}

TEST_F(DonneesCompetition, ReceivedBoutsAreAppliedOrRefusedWithTheirCodes) {
  inscrits_en_poules(16, 2);
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, nullptr);
  Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
  const std::string a = std::to_string(get_prop_entier(nieme(feuille, 0), sym_cle()));
  const std::string b = std::to_string(get_prop_entier(nieme(feuille, 1), sym_cle()));
  struct Cas {
    std::string match;
    std::string code;
  } cas[] = {
      {"{[PoulTab \"x1\"] [phase 1]}", "##ET2##"},
      {"{[PoulTab \"0\"] [phase 1]}", "##EP2##"},
      {"{[PoulTab \"9\"] [phase 1]}", "##EP3##"},
      {"{[PoulTab \"1\"] [phase 1] [place1 1] [place2 40] [tireur1 " + a + "] [tireur2 " + b + "]}",
       "##EP4##"},
      {"{[PoulTab \"1\"] [phase 1] [place1 1] [place2 2] [tireur1 " + b + "] [tireur2 " + a + "]}",
       "##EP5##"},
      {"{[PoulTab \"1\"] [phase 1] [place1 1] [place2 2] [tireur1 " + a + "] [tireur2 " + b +
           "] [statut1 v] [score1 5] [statut2 d] [score2 3] [date_OED \"77\"]}",
       ""},
  };
  for (const Cas& c : cas) {
    Alo* l = StrToAlo("(" + c.match + ")");
    MatchsAppliques r;
    maj_matches_avec_data(l, 1, r);
    liberer(l);
    if (c.code.empty()) {
      EXPECT_TRUE(r.refus.empty()) << c.match << ": " << (r.refus.empty() ? "" : r.refus[0]);
      EXPECT_EQ(r.poules.count(1), 1u);
      EXPECT_EQ(r.plus_grand_tampon, 77);
    } else {
      ASSERT_EQ(r.refus.size(), 1u) << c.match;
      EXPECT_EQ(r.refus[0].substr(0, 7), c.code) << r.refus[0];
    }
  }
  Alo* cellule = cellule_poule(p, 0, 1);
  EXPECT_EQ(AloToTexte(car(cellule)), "v");
  EXPECT_EQ(get_prop_entier(p, StrToSym("nutour")), 1);
  EXPECT_EQ(EntToInt(cadr(cellule)), 5);
  EXPECT_EQ(EntToInt(cadr(cellule_poule(p, 1, 0))), 3);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// A main computer started again on its saved competition: the counter comes back above every
// stamp it handed out, those of pools and match objects and the high-water mark included, so
// that an auxiliary never takes a change for one it already holds.
TEST_F(DonneesCompetition, AfterARestartNewStampsAreAboveEveryStoredStamp) {
  inscrits_en_poules(16, 2);
  PointReseau point;
  ServicesReseauStation station(point);
  installer_services_reseau(&station);
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, nullptr);
  put_prop(p, new Chaine("500"), StrToSym("date_OED"));
  for (Alo* m : matchs_gen()) put_prop(m, new Chaine("600"), StrToSym("date_OED"));
  ASSERT_FALSE(matchs_gen().empty());
  station.raz_date_OED();
  station.init_classes_udp(false);
  EXPECT_GT(entier(station.new_date_OED()), 600) << "pools and match objects raise the counter";

  put_prop(competition_, IntToEnt(900), StrToSym("date_OED_max"));
  station.raz_date_OED();
  station.init_classes_udp(false);
  const int64_t n = entier(station.new_date_OED());
  EXPECT_EQ(n, 901) << "the high-water mark of the last save holds";
  EXPECT_EQ(get_prop_entier(competition_, StrToSym("date_OED_max")), 901)
      << "and the next save writes the new one";
  installer_services_reseau(nullptr);
}

}  // namespace
}  // namespace valdore
