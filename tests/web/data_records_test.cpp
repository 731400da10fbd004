// The web service's copy of the competition data against the stand-in web service: the
// cycle's first upload only asks for the stamps, the next ones carry what changed through a
// whole round of pools, and what an upload takes from this computer (deleted fencers, dropped
// pools, the bouts a web-relaying station sends) is given up only once the service holds it.
#include "base/console.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_modification.h"
#include "pools/pool_store.h"
#include "tables/general_matches.h"
#include "web/data_records.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class DonneesWeb : public essai::PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    if (HasFatalFailure()) return;
    fixer_competition_ouverte(true);
    put_prop(competition_courante(), sym_vrai(), StrToSym("HTTPbrivoEnvoi"));
    put_prop(competition_courante(),
             StrToChaine("Open d'\xE9p\xE9"
                         "e"),
             StrToSym("titre1"));
    connecter_et_confirmer();
    ASSERT_TRUE(connexion().etat().id_brivo_present);
  }
  void TearDown() override {
    envoi_brivo().arreter();
    vider_matchs_gen();
    PublicationEssai::TearDown();
  }

  // The cycle stepped, time moving by more than its longest period, until it has read an
  // answer; false when it posted nothing.
  bool un_envoi() {
    EnvoiBrivo& e = envoi_brivo();
    for (int i = 0; i < 12; ++i) {
      horloge_.avancer(6100);
      const EnvoiBrivo::Etape avant = e.etape();
      e.cycle_envoi_brivo();
      e.attendre();
      if (avant == EnvoiBrivo::traite && e.etape() == EnvoiBrivo::prepare) return true;
      if (avant == EnvoiBrivo::prepare && e.etape() == EnvoiBrivo::prepare && i > 0) return false;
    }
    return false;
  }
  std::vector<std::string> journal() { return connexion().journal_brivo().prendre(); }
  static bool contient(const std::vector<std::string>& l, const std::string& t) {
    for (const std::string& x : l)
      if (x.find(t) != std::string::npos) return true;
    return false;
  }
  // The records the service holds for a table, "key|stamp|content" a line.
  std::string enregistrements(const std::string& table) {
    return http_get(serveur_->adresse("/brivo_records?table=" + table)).corps;
  }
  std::vector<std::string> cles(const std::string& table) {
    std::vector<std::string> r;
    const std::string t = enregistrements(table);
    size_t p = 0;
    while (p < t.size()) {
      size_t f = t.find('\n', p);
      if (f == std::string::npos) f = t.size();
      r.push_back(t.substr(p, t.find('|', p) - p));
      p = f + 1;
    }
    return r;
  }
  void echecs(int n) { http_get(serveur_->adresse("/brivo_fail?n=" + std::to_string(n))); }
  // The first connection's upload (stamps only) and the first full one.
  void premiers_envois() {
    ASSERT_TRUE(un_envoi());
    ASSERT_TRUE(un_envoi());
    journal();
  }
};

TEST_F(DonneesWeb, TheFirstUploadAsksForTheStampsTheNextSendsWhatIsNewer) {
  ASSERT_TRUE(un_envoi());
  const std::vector<std::string> j1 = journal();
  EXPECT_TRUE(contient(j1, "Data sent to brivo server: connect")) << j1.size();
  EXPECT_TRUE(contient(j1, "brivo server > ok"));
  ASSERT_TRUE(un_envoi());
  const std::vector<std::string> j2 = journal();
  EXPECT_TRUE(contient(j2, "Data sent to brivo server: competition")) << j2.front();
  EXPECT_TRUE(contient(j2, " brivo_tireur"));
  EXPECT_EQ(cles("brivo_tireur"), (std::vector<std::string>{"1", "2", "3", "4"}));
  // The competition's content went with it, and nothing of the digest reached the log.
  EXPECT_NE(enregistrements("brivo_compe_info").find("ma_competition"), std::string::npos);
  for (const std::string& l : j1) EXPECT_EQ(l.find(digest_), std::string::npos) << l;
  // Nothing changed: the cycle prepares and posts nothing.
  EXPECT_FALSE(un_envoi());
  EXPECT_EQ(envoi_brivo().periode(), 30);
}

TEST_F(DonneesWeb, TheRecordsFollowAWholeRoundOfPools) {
  premiers_envois();
  Alo* t = ligne_tour(1, 2, 0, 4);
  etat("poules", "en_cours", 1);
  Alo* p = poule_de(1, 1, t_);
  maj_poule_entiere_TO_match_gen(1, 1, p, 0);
  marquer_modifie(p, "test");
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(cles("brivo_poules"), (std::vector<std::string>{"1:1"}));
  EXPECT_EQ(cles("brivo_matches_p").size(), 6u);
  // The bouts are fenced: each one's record follows its score.
  remplir(p, 1, 1, 3);
  maj_tous_matchs_gen_poule(p);
  marquer_modifie(p, "test");
  ASSERT_TRUE(un_envoi());
  const std::string bouts = enregistrements("brivo_matches_p");
  EXPECT_NE(bouts.find("[score2 3]"), std::string::npos) << bouts;
  EXPECT_NE(enregistrements("brivo_poules").find("1:1|"), std::string::npos);
  (void)t;
  // The round is closed: its ranking goes out.
  fermer_tour();
  ASSERT_TRUE(un_envoi());
  EXPECT_FALSE(cles("brivo_classements").empty());
  // The next round's pool is made, then dropped here (the round is fenced again): the
  // service loses it at the next upload.
  marquer_modifie(poule_de(2, 1, t_), "test");
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(cles("brivo_poules"), (std::vector<std::string>{"1:1", "2:1"}));
  oter_poules_des_tours(2, true);
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(cles("brivo_poules"), (std::vector<std::string>{"1:1"}));
}

TEST_F(DonneesWeb, WhatAnUploadTakesIsPutBackWhenTheServiceFails) {
  premiers_envois();
  Alo* p = poule_de(1, 2, t_);
  marquer_modifie(p, "test");
  ASSERT_TRUE(un_envoi());
  ASSERT_EQ(cles("brivo_poules"), (std::vector<std::string>{"1:2"}));
  // Fencer 4 deleted and pool 1:2 dropped here; the service is busy once.
  Alo* tireur = StrToSym("tireur");
  ajouter_prop_liste(tireur, IntToEnt(4), StrToSym("cles_supprimees"));
  envoi_brivo().noter_poule_abandonnee(1, 2);
  echecs(1);
  ASSERT_TRUE(un_envoi());
  EXPECT_TRUE(contient(journal(), "ERROR 630: update in progress"));
  EXPECT_EQ(cles("brivo_tireur").size(), 4u);
  EXPECT_TRUE(memq(IntToEnt(4), get_prop(tireur, StrToSym("cles_supprimees"))));
  EXPECT_EQ(envoi_brivo().poules_abandonnees(), "1:2-");
  // The next upload carries them, and once the service holds that they are given up.
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(cles("brivo_tireur"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(enregistrements("brivo_poules"), "");
  EXPECT_FALSE(consp(get_prop(tireur, StrToSym("cles_supprimees"))));
  EXPECT_EQ(envoi_brivo().poules_abandonnees(), "");
}

TEST_F(DonneesWeb, AFullUploadThatFailsIsSentWholeAgain) {
  premiers_envois();
  envoi_brivo().demander_envoi_complet();
  echecs(1);
  ASSERT_TRUE(un_envoi());
  EXPECT_TRUE(envoi_brivo().envoi_complet());
  ASSERT_TRUE(un_envoi());
  EXPECT_FALSE(envoi_brivo().envoi_complet());
  const std::string envois = http_get(serveur_->adresse("/brivo_uploads")).corps;
  EXPECT_NE(envois.substr(envois.rfind('\n') + 1).find("brivo_tireur *"), std::string::npos)
      << envois;
}

TEST_F(DonneesWeb, AnUpdateInProgressKeepsThePreparedUpload) {
  premiers_envois();
  ajouter_prop_liste(StrToSym("tireur"), IntToEnt(3), StrToSym("cles_supprimees"));
  EnvoiBrivo& e = envoi_brivo();
  for (int i = 0; i < 3 && e.etape() != EnvoiBrivo::envoie; ++i) {
    horloge_.avancer(6100);
    e.cycle_envoi_brivo();
  }
  ASSERT_EQ(e.etape(), EnvoiBrivo::envoie);
  {
    GardeModificationEnCours garde;
    horloge_.avancer(6100);
    e.cycle_envoi_brivo();
    EXPECT_EQ(e.etape(), EnvoiBrivo::envoie);
  }
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(cles("brivo_tireur"), (std::vector<std::string>{"1", "2", "4"}));
}

TEST_F(DonneesWeb, AWebRelayingStationDropsABoutOnlyOnceTheServiceHasIt) {
  premiers_envois();
  fixer_ouvert_internet(true);
  Alo* p = poule_de(1, 1, t_);
  maj_poule_entiere_TO_match_gen(1, 1, p, 0);
  const size_t n = nombre_matchs_gen();
  ASSERT_GT(n, 0u);
  echecs(1);
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(nombre_matchs_gen(), n);
  ASSERT_TRUE(un_envoi());
  EXPECT_EQ(cles("brivo_matches_p").size(), n);
  EXPECT_EQ(nombre_matchs_gen(), 0u);
}

TEST(EnsembleCles, KeysBetweenDashes) {
  EXPECT_EQ(ensemble_cles({}), "-");
  EXPECT_EQ(ensemble_cles({"1:1", "1:2"}), "-1:1-1:2-");
}

}  // namespace
}  // namespace valdore
