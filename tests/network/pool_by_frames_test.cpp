// A competition fenced on its pistes by frames alone, over real sockets on loopback: the
// manager's endpoint on a test port, its pistes linked to a scripted apparatus (a UDP socket
// of the test) that asks for its bout with NEXT, gets the DISP, reports every touch with INFO
// and ends the bout with an INFO at state "E". Every bout of the round of pools is recorded
// in its pool, the pools are complete and the round closes; a table match is fenced the same
// way. Beside it, what the apparatus is answered (ACK only once recorded, NAK for an
// inconsistent report), reports from another address than the piste's, and a forfeit.
#include "base/console.h"
#include "entities/field_values.h"
#include "lang/messages.h"
#include "lang/value_printer.h"
#include "network/frames_fixture.h"
#include "network/result_intake.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>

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
  for (int k = 1; k <= 2; ++k)
    EXPECT_EQ(get_prop(get_poule(1, k, "essai"), StrToSym("complete")), sym_vrai()) << k;
  // The pools as the bout entry would have given them: the stronger won every bout 5 to a score.
  const std::string poules = image_poules(1);
  EXPECT_EQ(poules.find("w"), std::string::npos) << poules;
  installer_interaction(&essai::port_scripte());
  EXPECT_TRUE(services_poules().cloturer_tour_poules(false))
      << essai::port_scripte().dernier_texte();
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
  Alo* gagnant = force_[par_id_[t.droite.id]] < force_[par_id_[t.gauche.id]] ? par_id_[t.droite.id]
                                                                             : par_id_[t.gauche.id];
  const std::string tableaux = image_tableaux();
  EXPECT_NE(tableaux.find("=15/"), std::string::npos) << tableaux;
  EXPECT_NE(tableaux.find(">" + AloToTexte(get_prop(gagnant, sym_nom()))), std::string::npos)
      << tableaux;
  // The next table match of the piste ends on a forfeit of the right fencer: the left one
  // goes on, whatever the touches.
  const std::string disp2 = next("1");
  ASSERT_FALSE(disp2.empty());
  ASSERT_TRUE(lire_trame(disp2, t));
  ASSERT_EQ(envoyer_info(info(disp2, 3, 1, "E", "F", "U"), "|ACK|"), "|EFP1|ACK|1|cip01|%|");
  Alo* forfait = par_id_[t.droite.id];
  Alo* qualifie = par_id_[t.gauche.id];
  EXPECT_NE(image_tableaux().find(">" + AloToTexte(get_prop(qualifie, sym_nom()))),
            std::string::npos)
      << image_tableaux();
  EXPECT_EQ(get_prop(forfait, StrToSym("status")), StrToSym("forfait"));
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

// A report of a new period moves the piste to it; a report for a bout already won changes
// nothing and its notice is written once on the console and in the report window.
TEST_F(PisteParTrames, ANewPeriodAndAReportForAFinishedBout) {
  inscrits_en_poules(8, 1);
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  FichePiste* f = fiche_de_piste(pistes_[0]);
  ASSERT_EQ(f->round, 1);
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 2, 1, "H"), t));
  t.g.round = "2";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  essai::attendre([f] { return f->round == 2; }, 1500);
  EXPECT_EQ(f->round, 2);
  EXPECT_EQ(f->libelle_round, "P2");
  // The bout gets its winner from elsewhere (the operator's entry) while the apparatus goes on
  // reporting it.
  Alo* tireur1 = nieme(f->liste_match, 0);
  set_nieme(f->liste_match, 4, tireur1);
  const std::string avant =
      AloToTexte(nieme(f->liste_match, 2)) + AloToTexte(nieme(f->liste_match, 3));
  Alo* tireur2 = nieme(f->liste_match, 1);
  const std::string avis = texte_modif_match_fini("CYRANO", false, nullptr, tireur2, tireur1,
                                                  f->numero_poule, tour_courant());
  EXPECT_EQ(avis.rfind("FROM CYRANO " + texte("modif_match_fini_non") + " ", 0), 0u) << avis;
  EXPECT_NE(avis.find(" : " + nom_prenom_texte(tireur1) + "/" + nom_prenom_texte(tireur2)),
            std::string::npos)
      << avis;
  essai::InteractionScriptee port;
  installer_interaction(&port);
  prendre_console_piste_attente();
  for (int k = 0; k < 2; ++k) envoyer_info(info(disp, 4, 5, "F"));
  essai::attendre([] { return false; }, 200);
  int lignes = 0;
  for (const std::string& l : prendre_console_piste_attente())
    lignes += l.find(avis) != std::string::npos;
  EXPECT_EQ(lignes, 1);
  EXPECT_EQ(AloToTexte(nieme(f->liste_match, 2)) + AloToTexte(nieme(f->liste_match, 3)),
            avant);  // nothing recorded
  installer_interaction(&port_);
  EXPECT_EQ(std::count(port.rapport().begin(), port.rapport().end(), avis), 1);
  EXPECT_TRUE(port.rapport_montre());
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

TEST_F(PisteParTrames, AnApparatusShowingTheFencersTheOtherWayRoundSwitchesThePiste) {
  inscrits_en_poules(8, 1);
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  FichePiste* f = fiche_de_piste(pistes_[0]);
  ASSERT_FALSE(f->inverse);
  const int i = f->i, j = f->j;
  // Competitor 2 on the apparatus' right wins 5 to 2.
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 2, 5, "E", "D", "V"), t));
  ASSERT_EQ(envoyer_info(composer_info_appareil(t, cyrano_v11(), true), "|ACK|"),
            "|EFP1|ACK|1|cip01|%|");
  EXPECT_TRUE(f->inverse);
  Alo* poule = get_poule(1, 1, "essai");
  Alo* c2 = cellule_poule(poule, j - 1, i - 1);
  Alo* c1 = cellule_poule(poule, i - 1, j - 1);
  EXPECT_EQ(AloToTexte(nieme(c2, 0)) + AloToTexte(nieme(c2, 1)), "v5");
  EXPECT_EQ(AloToTexte(nieme(c1, 0)) + AloToTexte(nieme(c1, 1)), "d2");
}

TEST_F(PisteParTrames, WhatTheLinkDoesWithFramesItMustNotObey) {
  inscrits_en_poules(8, 1);
  FichePiste* f = fiche_de_piste(pistes_[0]);
  // NEXT while the piste waits for its operator: only a line on the piste console.
  f->mode_suivant = "Manuel";
  prendre_console_piste_attente();
  EXPECT_TRUE(next("1").empty());
  EXPECT_FALSE(f->match_en_cours());
  bool vu = false;
  for (const std::string& l : prendre_console_piste_attente())
    vu = vu || l.find(message_args("Demande_suivant", {StrToChaine("1")})) != std::string::npos;
  EXPECT_TRUE(vu);
  // A frame for another competition, and for a piste that is not connected: nothing.
  f->mode_suivant = "Automatique";
  appareil_.envoyer(point_.port(), composer_next("1", "cip99", false));
  appareil_.envoyer(point_.port(), composer_next("1", "", false));
  put_prop(pistes_[0], StrToSym("non"), StrToSym("connecte"));
  appareil_.envoyer(point_.port(), composer_next("1", "cip01", false));
  EXPECT_TRUE(appareil_.attendre_texte("|DISP|", 300).empty());
  EXPECT_FALSE(f->match_en_cours());
  put_prop(pistes_[0], nullptr, StrToSym("connecte"));
  // A HELLO of the apparatus is not answered.
  appareil_.envoyer(point_.port(), "|EFP1|HELLO|1|cip01|%|");
  EXPECT_TRUE(appareil_.attendre_texte("|", 200).empty());
}

TEST_F(PisteParTrames, CopiesForThePisteDisplays) {
  inscrits_en_poules(8, 1);
  PairUdp afficheur;
  // One display elsewhere, one that would be this very program, one that is not an address.
  put_prop(pistes_[0],
           new Chaine("127.0.0.1:" + std::to_string(afficheur.port()) +
                      " + 127.0.0.1:" + std::to_string(point_.port()) + " + 300.1.1.1:50120"),
           StrToSym("IpSortie"));
  options_cyrano().checksum = true;
  prendre_console_piste_attente();
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  const std::string copie = afficheur.attendre_texte("|DISP|");
  options_cyrano().checksum = false;
  ASSERT_FALSE(copie.empty());
  // The frame, the next pair's name blocks, then the trailer counting what comes before it.
  ASSERT_EQ(copie.rfind(disp, 0), 0u) << copie;
  const size_t l = copie.find("|length=");
  ASSERT_NE(l, std::string::npos);
  EXPECT_EQ(std::count(copie.begin(), copie.begin() + static_cast<long>(l), '%'), 5) << copie;
  EXPECT_EQ(copie.substr(l), "|length=" + std::to_string(l) + "|checksum=" +
                                 std::to_string(somme_octets_2048(copie.substr(0, l))) + "|");
  int lignes = 0;
  for (const std::string& x : prendre_console_piste_attente())
    lignes += x.find("Error, sending to a Lumora which is this Valdore") != std::string::npos;
  EXPECT_EQ(lignes, 1);
}

// A piste that manages the cards itself keeps them against the apparatus: the copy for the
// piste displays carries each competitor's own card list, on the side where it stands.
TEST_F(PisteParTrames, ThePisteCardsWinOverTheApparatusWhenThePisteManagesThem) {
  inscrits_en_poules(8, 1);
  PairUdp afficheur;
  put_prop(pistes_[0], new Chaine("127.0.0.1:" + std::to_string(afficheur.port())),
           StrToSym("IpSortie"));
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  FichePiste* f = fiche_de_piste(pistes_[0]);
  f->cartons_manuels = true;
  // Competitor 1: one yellow; competitor 2: two red.
  put_prop(pistes_[0],
           liste6(IntToEnt(1), IntToEnt(0), IntToEnt(0), IntToEnt(0), IntToEnt(0), IntToEnt(0)),
           StrToSym("carton1"));
  put_prop(pistes_[0],
           liste6(IntToEnt(0), IntToEnt(2), IntToEnt(0), IntToEnt(0), IntToEnt(0), IntToEnt(0)),
           StrToSym("carton2"));
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 1, 0, "F"), t));
  t.droite.jaune = t.gauche.jaune = "0";
  t.droite.rouge = t.gauche.rouge = "1";
  afficheur.attendre_texte("|DISP|", 500);
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  const std::string copie = afficheur.attendre_texte("|INFO|");
  ASSERT_FALSE(copie.empty());
  TrameCyrano c;
  ASSERT_TRUE(lire_trame(copie, c));
  const bool un_a_droite = c.droite.id == get_prop_texte(pistes_[0], StrToSym("tireur1"));
  const TireurCyrano& un = un_a_droite ? c.droite : c.gauche;
  const TireurCyrano& deux = un_a_droite ? c.gauche : c.droite;
  EXPECT_EQ(un.jaune, "1") << copie;
  EXPECT_EQ(un.rouge, "0") << copie;
  EXPECT_EQ(deux.jaune, "0") << copie;
  EXPECT_EQ(deux.rouge, "2") << copie;
  EXPECT_EQ(un_a_droite ? f->jaune_d : f->jaune_g, "1");
  EXPECT_EQ(un_a_droite ? f->rouge_g : f->rouge_d, "2");
}

// The piste's simulator panel, while open, follows what the link sends and receives: the
// bout's names on their sides at the DISP, the scores and the chrono of each report; closed,
// it is left alone.
TEST_F(PisteParTrames, TheOpenSimulatorPanelFollowsTheBout) {
  inscrits_en_poules(8, 1);
  FichePiste* f = fiche_de_piste(pistes_[0]);
  std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  EXPECT_TRUE(f->simulateur.nom_d.empty()) << "a closed panel is not refreshed";
  f->simulateur.ouvert = true;
  renvoyer_disp(*f, "02:10");
  disp = appareil_.attendre_texte("|DISP|1|");
  TrameCyrano d;
  ASSERT_TRUE(lire_trame(disp, d));
  EXPECT_EQ(f->simulateur.nom_d.rfind(d.droite.nom, 0), 0u) << f->simulateur.nom_d;
  EXPECT_EQ(f->simulateur.nom_g.rfind(d.gauche.nom, 0), 0u) << f->simulateur.nom_g;
  EXPECT_EQ(f->simulateur.chrono, "02:10");
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 2, 1, "F"), t));
  t.g.chrono = "01:40";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  essai::attendre([&] { return f->simulateur.chrono == "01:40"; }, 1000);
  EXPECT_EQ(f->simulateur.chrono, "01:40");
  EXPECT_EQ(f->simulateur.score_d, "2");
  EXPECT_EQ(f->simulateur.score_g, "1");
}

}  // namespace
}  // namespace valdore
