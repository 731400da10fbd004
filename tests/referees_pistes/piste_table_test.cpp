// The piste table as a set: lookups by name and serial port, a loaded row, the address plans
// of the makers' apparatus, the announcement of the connected pistes and the file name of
// the table on an auxiliary station.
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "referees_pistes/piste_fixture.h"

namespace valdore {
namespace {

// Works on the piste table that the inherited fixture fills with four connected pistes, named "1"
// to "4". Two numberings meet here: piste(k) counts from 0, so piste(2) is the piste named "3",
// while in the table itself row 0 is not a piste and entite(1) is the first one. A table of four
// pistes therefore has nb_lignes() equal to 5, and a table emptied down to row 0 counts as having
// no pistes.
class TablePistes : public essai::PistesEssai {
 protected:
  TFicheEntites& pistes() { return *table_pistes(); }
  Alo* piste(int k) { return pistes_[static_cast<size_t>(k)]; }
};

TEST_F(TablePistes, LookupsByNameAndASerialPortBelongsToItsExactName) {
  put_prop(piste(0), new Chaine("a"), sym("piste"));
  // The search by name trims blanks and ignores case, whereas piste_existe compares the exact
  // spelling, so "A" is found here and yet does not exist below.
  EXPECT_EQ(piste_par_nom(pistes(), " A ", false), piste(0));
  EXPECT_FALSE(piste_existe(pistes(), "A"));
  EXPECT_TRUE(piste_existe(pistes(), "a"));
  put_prop(piste(1), sym("non"), sym("connecte"));
  // With true as last argument only connected pistes are found, and piste "2" has just been
  // disconnected.
  EXPECT_EQ(piste_par_nom(pistes(), "2", true), nullptr);
  // COM1 opened on piste 3: piste 4's COM10 to COM19 keep their settings, a com1 elsewhere
  // (any case) is freed.
  put_prop(piste(3), new Chaine("COM10(-)"), sym("ComIn"));
  put_prop(piste(3), new Chaine("COM19(+)"), sym("ComOut"));
  put_prop(piste(1), new Chaine("com1(-)"), sym("ComIn"));
  // The port is compared whole, once its (+) or (-) mark is taken off. A comparison by prefix
  // would take COM10 and COM19 for COM1 and clear the settings of piste 4.
  liberer_port_serie(pistes(), "3", "COM1");
  EXPECT_EQ(get_prop_texte(piste(3), sym("ComIn")), "COM10(-)");
  EXPECT_EQ(get_prop_texte(piste(3), sym("ComOut")), "COM19(+)");
  EXPECT_EQ(get_prop(piste(1), sym("ComIn")), nullptr);
  EXPECT_EQ(nom_port("COM3(+)"), "COM3");
}

TEST_F(TablePistes, ALoadedRowLosesItsLiveStateAndItsOpenPorts) {
  Alo* e = piste(2);
  put_prop(e, new Chaine("COM3(+)"), sym("ComIn"));
  put_prop(e, new Chaine("COM4(+)"), sym("ComOut"));
  put_prop(e, IntToEnt(3), sym("score1"));
  put_prop(e, sym("fencing"), sym("etatAPP"));
  // The port names survive the reset, but their mark goes from (+) to (-). Scores and apparatus
  // state are removed altogether rather than set to zero.
  reinit_piste_chargee(e);
  EXPECT_EQ(get_prop_texte(e, sym("ComIn")), "COM3(-)");
  EXPECT_EQ(get_prop_texte(e, sym("ComOut")), "COM4(-)");
  EXPECT_EQ(get_prop(e, sym("connecte")), sym("non"));
  EXPECT_EQ(get_prop(e, sym("actif")), sym("non"));
  EXPECT_EQ(get_prop(e, sym("score1")), nullptr);
  EXPECT_EQ(get_prop(e, sym("etatAPP")), nullptr);
}

TEST_F(TablePistes, TheAddressPlansOfTheMakers) {
  TFicheEntites& t = pistes();
  while (t.nb_lignes() > 1) t.supprimer_ligne_entite(1);
  liberer_fenetres_pistes();
  EXPECT_EQ(ajouter_pistes_ip(t, "F", "1-4", "192.168.1.101", 50100), "");
  ASSERT_EQ(t.nb_lignes(), 5);
  // The addresses go up by one for each piste, all on the same UDP port: piste 4 gets 101 + 3 =
  // 104.
  EXPECT_EQ(get_prop_texte(t.entite(4), sym("Ip")), "192.168.1.104");
  EXPECT_EQ(get_prop_entier(t.entite(4), sym("port")), 50100);
  while (t.nb_lignes() > 1) t.supprimer_ligne_entite(1);
  liberer_fenetres_pistes();
  // Pistes 1 and 2 take .253 and .254; piste 3 would need .255, so the message comes back. The two
  // pistes already added stay in the table, hence 3 rows with row 0.
  EXPECT_EQ(ajouter_pistes_ip(t, "F", "1 2 3", "192.168.1.253", 50100), "IP max=254");
  EXPECT_EQ(t.nb_lignes(), 3);
  while (t.nb_lignes() > 1) t.supprimer_ligne_entite(1);
  liberer_fenetres_pistes();
  // In this plan no start address is given: the third number of the address comes from the name of
  // the piste. Of the seven names five are added. Bleu falls on 61, already taken by Blue, and the
  // plain number 60 is refused; both are reported in the returned text.
  const std::string r = ajouter_pistes_ip(t, "A", "1 2 Podium Blue Jaune Bleu 60", "", 50100);
  EXPECT_EQ(t.nb_lignes(), 6);
  std::vector<std::string> ips;
  for (int k = 1; k < t.nb_lignes(); ++k) ips.push_back(get_prop_texte(t.entite(k), sym("Ip")));
  // Sorted so that the comparison does not depend on the order of the rows.
  std::sort(ips.begin(), ips.end());
  EXPECT_EQ(ips, (std::vector<std::string>{"172.20.1.1", "172.20.2.1", "172.20.60.1", "172.20.61.1",
                                           "172.20.62.1"}));
  EXPECT_NE(r.find("Bleu - " + texte("ip_duplique") + ": 172.20.61.1"), std::string::npos) << r;
  EXPECT_NE(r.find(texte("piste_incorrecte") + " (SEMI) : 60"), std::string::npos) << r;
}

TEST_F(TablePistes, TheAnnouncementOfTheConnectedPistes) {
  put_prop(piste(0), new Chaine("192.168.0.101"), sym("Ip"));
  put_prop(piste(0), IntToEnt(50100), sym("port"));
  put_prop(piste(1), new Chaine("192.168.0.102"), sym("Ip"));
  put_prop(piste(1), sym("non"), sym("connecte"));
  // The main computer's entry comes first, then an entry for piste 1 that repeats the main
  // computer's address, port and name. Piste 2 has an address but is not connected, so it is left
  // out.
  EXPECT_EQ(
      annonce_pistes("192.168.0.10", 50100, "PC1", true, "abcd"),
      ";valdoremain:0:abcd:192.168.0.10:50100:PC1;192.168.0.101:50100:1:192.168.0.10:50100:PC1;");
  put_prop(piste(0), sym("non"), sym("connecte"));
  // With neither the main entry nor a connected piste, the result is empty, without even the
  // separator.
  EXPECT_EQ(annonce_pistes("192.168.0.10", 50100, "PC1", false, "abcd"), "");
  EXPECT_EQ(annonce_pistes("192.168.0.10", 50100, "PC1", true, "abcd"),
            ";valdoremain:0:abcd:192.168.0.10:50100:PC1;");
}

// The network as the ASKIPCONFIG question sees it: the own port, the datagrams broadcast.
class ReseauEssai : public ServicesReseau {
 public:
  int port = 50103;
  std::vector<std::pair<int, std::string>> diffuses;
  int port_udp() override { return port; }
  void diffuser_udp(int p, const std::string& t) override { diffuses.emplace_back(p, t); }
  std::string premiere_ip_locale() override { return "192.168.0.10"; }
};

TEST_F(TablePistes, TheAskIpConfigQuestionGoesToTheOwnPortFirstThenTheOthers) {
  ReseauEssai reseau;
  installer_services_reseau(&reseau);
  diffuser_askipconfig(false);
  // One datagram for each port from 50100 to 50110. The own port, 50103, is moved to the front and
  // not repeated in its place; the text carries the own port whatever the destination.
  ASSERT_EQ(reseau.diffuses.size(), 11u);
  std::vector<int> ports;
  for (const auto& [p, t] : reseau.diffuses) {
    ports.push_back(p);
    EXPECT_EQ(t, "|VLD1|ASKIPCONFIG|50103|");
  }
  EXPECT_EQ(ports, (std::vector<int>{50103, 50100, 50101, 50102, 50104, 50105, 50106, 50107, 50108,
                                     50109, 50110}));
  EXPECT_EQ(derniere_annonce_pistes().rfind(";valdoremain:0:", 0), 0u);
  // Broadcasting off: only a forced question goes; without a port the user is told.
  reseau.diffuses.clear();
  diffusion_askipconfig() = false;
  diffuser_askipconfig(false);
  EXPECT_TRUE(reseau.diffuses.empty());
  reseau.port = -1;
  port_.montres.clear();
  // Forcing gets past the broadcasting switch, but not past a missing port, given here as -1.
  diffuser_askipconfig(true);
  EXPECT_TRUE(reseau.diffuses.empty());
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("pas_de_port"));
  // The switch outlives the test, and the installed network is a local object, so both are put
  // back before leaving.
  diffusion_askipconfig() = true;
  installer_services_reseau(nullptr);
}

TEST_F(TablePistes, TheIdFromTheMainComputerNamesNoOtherFolder) {
  const std::string d = dossier_.chemin();
  // Blanks around the id are trimmed and capitals lowered; the hyphen and the underscore are kept.
  EXPECT_EQ(fichier_temp_pistes(d, " AbCd-1_x "), d + "/temp/piste-abcd-1_x.txt");
  EXPECT_TRUE(dossier_existe(d + "/temp"));
  const std::string n = fichier_temp_pistes(d, "../../etc/x");
  // Dots and slashes are dropped, not replaced, so the path collapses into the plain name etcx
  // inside temp.
  EXPECT_EQ(n, d + "/temp/piste-etcx.txt");
  EXPECT_EQ(fichier_temp_pistes(d, "a/b\\c:d"), d + "/temp/piste-abcd.txt");
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(TablePistes, ThePistePlannedForABoutOfAPoolWithTwoOrders) {
  Alo* p = garder(StrToAlo("{[piste_no \" 1 & 2 \"] [ordre_des_matches ((1 2 5 6) (4 3 7 8))]}"));
  // Each order holds its bouts as successive pairs and goes with the piste of the same rank. Bout
  // 3-4 is the pair (4 3) of the second order, so piste 2; the order of the two fencers does not
  // matter.
  EXPECT_EQ(piste_prevue_match(p, 3, 4), "2");
  EXPECT_EQ(piste_prevue_match(p, 4, 3), "2");
  EXPECT_EQ(piste_prevue_match(p, 6, 5), "1");
  Alo* seule = garder(StrToAlo("{[piste_no \" 3 \"] [ordre_des_matches (1 2 3 4)]}"));
  EXPECT_EQ(piste_prevue_match(seule, 3, 4), "3");
  // A bout planned elsewhere: the user is asked; no keeps it off this piste.
  FichePiste* f = fiche_de_piste(pistes_[0]);
  // The window is that of piste 1 while the pool is planned on piste 3, so the question is put.
  port_.reponses = {false};
  EXPECT_FALSE(verifier_piste_match(*f, seule, 3, 4));
  port_.reponses = {true, true};
  f->mode_suivant = "Automatique";
  EXPECT_TRUE(verifier_piste_match(*f, seule, 3, 4));
  // Accepting a bout planned elsewhere takes the piste out of automatic mode.
  EXPECT_EQ(f->mode_suivant, "Manuel");
  put_prop(seule, new Chaine("1"), StrToSym("piste_no"));
  EXPECT_TRUE(verifier_piste_match(*f, seule, 3, 4));
}

// Choice 0 sends only when forced, and choice 1 follows the situation, however long the wait:
// false after 60 seconds sends nothing. Choices 2 and 3 go by the elapsed time; for 2 the limit is
// included, as 9.9 waits and 10 sends.
TEST(EnvoiAuPrincipal, WhenAnAuxiliaryStationSendsTheRunningBout) {
  struct Cas {
    int choix;
    bool forcer, situation;
    double secondes;
    bool envoi;
  } cas[] = {
      {0, false, true, 60, false},  {0, true, false, 0, true},     {1, false, true, 0, true},
      {1, false, false, 60, false}, {2, false, false, 9.9, false}, {2, false, false, 10, true},
      {3, false, false, 3, false},  {3, false, false, 5, true},    {4, false, false, 0, true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(envoyer_au_principal_maintenant(c.choix, c.forcer, c.situation, c.secondes), c.envoi)
        << c.choix << " " << c.secondes;
}

}  // namespace
}  // namespace valdore

#include "competition/folder_helpers.h"
#include "platform/dialogs.h"
#include "referees_pistes/referees_pistes_services.h"

namespace valdore {
namespace {

TEST_F(TablePistes, ACopyOfThePisteTableIsSavedAndLoadedIntoAnEmptyTableOnly) {
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  installer_services_arbitres_pistes();  // the table loader prepares each piste row through them
  fixer_dossier_competitions(dossier_.chemin() + "/competitions");
  put_prop(piste(2), new Chaine("COM3(+)"), sym("ComIn"));
  const std::string fichier = dossier_copies_pistes() + "/copie.txt";
  // The answer is queued before the command, which takes it when it opens its file dialog.
  dialogues.ajouter_reponse(ReponseDialogue::fichier(fichier));
  commande_table_pistes("MenuEnregCopie");
  ASSERT_TRUE(fichier_existe(fichier));
  // Loading over pistes is refused.
  port_.montres.clear();
  commande_table_pistes("MenuCharger");
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("suppr_pistes_avant"));
  TFicheEntites& t = pistes();
  while (t.nb_lignes() > 1) t.supprimer_ligne_entite(1);
  dialogues.ajouter_reponse(ReponseDialogue::fichier(fichier));
  commande_table_pistes("MenuCharger");
  ASSERT_EQ(t.nb_lignes(), 5);
  Alo* trois = piste_par_nom(t, "3", false);
  ASSERT_NE(trois, nullptr);
  EXPECT_EQ(get_prop_texte(trois, sym("ComIn")), "COM3(-)");  // a loaded port is closed
  EXPECT_NE(fiche_de_piste(trois), nullptr);
  // The dialogs are a local object, and the services and folder are global settings, so all three
  // are reset for the tests that follow.
  installer_services_arbitres(nullptr);
  installer_dialogues(nullptr);
  fixer_dossier_competitions("");
}

}  // namespace
}  // namespace valdore
