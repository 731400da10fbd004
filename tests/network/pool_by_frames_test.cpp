// A competition fenced on its pistes by frames alone, over real sockets on loopback: the
// manager's endpoint on a test port, its pistes linked to a scripted apparatus (a UDP socket
// of the test) that asks for its bout with NEXT, gets the DISP, reports every touch with INFO
// and ends the bout with an INFO at state "E". Every bout of the round of pools is recorded
// in its pool, the pools are complete and the round closes; a table match is fenced the same
// way. Beside it, what the apparatus is answered (ACK only once recorded, NAK for an
// inconsistent report), reports from another address than the piste's, and a forfeit.
#include <gtest/gtest.h>

#include "network/frames_fixture.h"

namespace valdore {
namespace {

using essai::PairUdp;
using essai::PisteParTrames;

TEST_F(PisteParTrames, AWholeRoundOfPoolsAndATableMatchFencedByFramesOnly) {
  inscrits_en_poules(16, 2);
  int bouts = 0;
  for (const char* piste : {"1", "2"}) {
    for (std::string disp = next(piste); !disp.empty(); disp = next(piste)) {
      ASSERT_EQ(champ_cyrano(disp, 5), "cip01");
      ASSERT_EQ(tirer(disp, 5), "|EFP1|ACK|" + std::string(piste) + "|cip01|%|") << disp;
      ++bouts;
      ASSERT_LT(bouts, 100);
    }
  }
  EXPECT_EQ(bouts, 56);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(get_prop(get_poule(1, k, "essai"), StrToSym("complete")), sym_vrai()) << k;
  // The pools as the bout entry would have given them: the stronger won every bout 5 to a score.
  const std::string poules = image_poules(1);
  EXPECT_EQ(poules.find("w"), std::string::npos) << poules;
  installer_interaction(&essai::port_scripte());
  EXPECT_TRUE(services_poules().cloturer_tour_poules(false)) << essai::port_scripte().dernier_texte();
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
  EXPECT_TRUE(constituer());
  installer_interaction(&port_);
  PistesHeures ph;
  ouvrir_pistes_heures_tableau(ph, StrToSym("a16"));
  ph.pistes = "1-4";
  ph.heure1 = "9:00";
  ph.intervalle = "15";
  ph.cycle = 0;
  ph.nombre = nombre_heures_propose(ph);
  ASSERT_TRUE(remplir_pistes_heures(ph, true));
  ecrire_pistes_heures(ph);
  // One table match on piste 1, to 15.
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(disp, t));
  EXPECT_EQ(t.g.poul_tab, "a16");
  ASSERT_EQ(tirer(disp, 15), "|EFP1|ACK|1|cip01|%|");
  Alo* gagnant = force_[par_id_[t.droite.id]] < force_[par_id_[t.gauche.id]] ? par_id_[t.droite.id] : par_id_[t.gauche.id];
  const std::string tableaux = image_tableaux();
  EXPECT_NE(tableaux.find("=15/"), std::string::npos) << tableaux;
  EXPECT_NE(tableaux.find(">" + AloToTexte(get_prop(gagnant, sym_nom()))), std::string::npos) << tableaux;
}

TEST_F(PisteParTrames, WhatTheApparatusIsAnswered) {
  inscrits_en_poules(8, 1);
  std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  FichePiste* f = fiche_de_piste(pistes_[0]);
  // A winner with fewer touches, a tie without priority: NAK, nothing recorded.
  EXPECT_EQ(envoyer_info(info(disp, 3, 5, "E", "V", "D"), "|NAK|"), "|EFP1|NAK|1|cip01|%|");
  EXPECT_EQ(envoyer_info(info(disp, 4, 4, "E", "U", "U", "N"), "|NAK|"), "|EFP1|NAK|1|cip01|%|");
  EXPECT_TRUE(f->match_en_cours());
  EXPECT_EQ(nieme(f->liste_match, 4), nullptr);
  // A forfeit in a pool: NAK and nothing recorded.
  EXPECT_EQ(envoyer_info(info(disp, 0, 0, "E", "F", "U"), "|NAK|"), "|EFP1|NAK|1|cip01|%|");
  EXPECT_TRUE(f->match_en_cours());
  // A report from another address than the piste's apparatus changes nothing.
  PairUdp intrus("127.0.0.2");
  ASSERT_TRUE(intrus.lie);
  intrus.envoyer(point_.port(), info(disp, 4, 4, "E", "U", "U", "R"));
  essai::attendre([] { return false; }, 200);
  EXPECT_TRUE(f->match_en_cours());
  EXPECT_TRUE(intrus.recus.empty());
  EXPECT_TRUE(appareil_.attendre_texte("|ACK|", 100).empty());
  // Equal with priority right: the right fencer wins, recorded, then ACK.
  EXPECT_EQ(envoyer_info(info(disp, 4, 4, "E", "U", "U", "R"), "|ACK|"), "|EFP1|ACK|1|cip01|%|");
  EXPECT_FALSE(f->match_en_cours());
  // The next bout's DISP only on NEXT.
  EXPECT_TRUE(appareil_.attendre_texte("|DISP|", 100).empty());
  disp = next("1");
  EXPECT_FALSE(disp.empty());
  // Won 4 to 3 with the pool's touches at 5: victory by fewer touches.
  EXPECT_EQ(envoyer_info(info(disp, 4, 3, "E", "V", "D"), "|ACK|"), "|EFP1|ACK|1|cip01|%|");
  EXPECT_NE(image_poules(1).find("w4"), std::string::npos) << image_poules(1);
}

TEST_F(PisteParTrames, NoAckWhenTheBoutCannotBeRecorded) {
  inscrits_en_poules(8, 1);
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  FichePiste* f = fiche_de_piste(pistes_[0]);
  // The bout's pool is gone from under the piste (its list cleared): recording fails.
  f->numero = 0;
  EXPECT_EQ(envoyer_info(info(disp, 5, 1, "E", "V", "D"), "|NAK|"), "|EFP1|NAK|1|cip01|%|");
  EXPECT_TRUE(appareil_.attendre_texte("|ACK|", 100).empty());
}

}  // namespace
}  // namespace valdore
