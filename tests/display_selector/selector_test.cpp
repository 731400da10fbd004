// The display selector without a network: its support units, what it sends when it searches,
// how it lists the answers, its script check and the rotation's steps, driven through its
// reading of datagrams and its one-second tick on a manual clock.
#include "display_selector/selector_strings.h"
#include "display_selector/selector_window.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "network/network_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace valdore {
namespace {

TEST(SupportSelecteur, MissingTextsGiveTheirKeysAndKeyValues) {
  TFicheSelectApp f;
  EXPECT_EQ(texte_2("information"), "information");
  EXPECT_EQ(texte_2("annuler"), "annuler");
  struct Cas {
    std::string texte, cle, attendu;
  } cas[] = {
      {"|a=1|ab=2|", "a", "1"},
      {"|a=1|ab=2|", "ab", "2"},
      {"|a=1|ab=2|", "b", ""},
      {"|a=" + std::string(300, 'x'), "a", std::string(255, 'x')},
  };
  for (const auto& c : cas)
    EXPECT_EQ(valeur_de_cle_2(c.texte, c.cle), c.attendu) << c.texte << " " << c.cle;
  EXPECT_EQ(reduire_espaces_2("  A>5   B>6 "), "A>5 B>6");
  EXPECT_EQ(oter_car("#1>5 #", '#'), "1>5 ");
  EXPECT_EQ(ecart_secondes_3(2500, 0), 2);  // halves to even
  EXPECT_EQ(ecart_secondes_3(3500, 0), 4);
  variante_affichage() = VarianteAffichage{};
}

// A selector whose socket records what it sends, on a manual clock.
class Selecteur : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_horloge(&horloge_);
    installer_pilote_udp(pilote_.pilote());
    f_ = std::make_unique<TFicheSelectApp>();
    f_->demarrer_selecteur();
  }
  void TearDown() override {
    f_.reset();
    installer_pilote_udp(nullptr);
    installer_horloge(nullptr);
    variante_affichage() = VarianteAffichage{};
  }
  // An answer of an application, as it comes on the wire.
  void recevoir(const std::string& ordi, const std::string& adresse, int port,
                const std::string& appli, const std::string& commande) {
    DatagrammeUdp d;
    d.adresse = adresse;
    d.port = port;
    d.octets = coder_VLD1_2("|VLD1|" + ordi + "|" + std::to_string(port) + "|" + appli + "|" +
                            commande + "|");
    f_->IdUDPServer1UDPRead(d);
  }
  void lancee(const std::string& ordi, int port, const std::string& appli,
              const std::string& visible = "1") {
    recevoir(ordi, "10.0.0.1", port, appli,
             "AppliLancee|&symbole=S&piste=Piste 1&compe=C&mode_etendu=M&visible=" + visible + "&");
  }
  std::vector<std::string> commandes_vers(int port) {
    std::vector<std::string> r;
    for (const auto& e : pilote_.envois)
      if (e.port == port) r.push_back(decoder_VLD1_2(e.octets));
    return r;
  }
  Tordi& ordi(size_t i) { return *f_->ordis().at(i); }
  HorlogeManuelle horloge_;
  essai::PiloteEnregistreur pilote_;
  std::unique_ptr<TFicheSelectApp> f_;
};

TEST_F(Selecteur, FirstTickBroadcastsOverTheDisplayProgramsWholeRanges) {
  pilote_.envois.clear();
  pilote_.ports_pris = {};
  EXPECT_EQ(f_->port_reception(), 50180);
  horloge_.avancer(1000);
  std::set<int> ports;
  for (const auto& e : pilote_.envois) {
    EXPECT_TRUE(e.diffusion);
    EXPECT_EQ(e.adresse, "255.255.255.255");
    EXPECT_EQ(decoder_VLD1_2(e.octets), "|VLD1|inconnu|50180|AppToShow|DemandeAppliLancee|");
    ports.insert(e.port);
  }
  // A piste display may hold any port up to 50120.
  std::set<int> attendus;
  for (int p = 50100; p <= 50120; ++p) attendus.insert(p);
  EXPECT_EQ(ports, attendus);
}

TEST(SelecteurPort, TakesTheFirstFreePortOrSaysNone) {
  essai::PiloteEnregistreur pilote;
  pilote.ports_pris = {50180, 50181};
  installer_pilote_udp(pilote.pilote());
  {
    TFicheSelectApp f;
    f.demarrer_selecteur();
    EXPECT_EQ(f.port_reception(), 50182);
  }
  for (int p = 50180; p <= 50189; ++p) pilote.ports_pris.push_back(p);
  {
    TFicheSelectApp f;
    f.demarrer_selecteur();
    EXPECT_EQ(f.port_reception(), -1);
    EXPECT_NE(f.legende().find("NO ACTIVE RECEPTION PORT"), std::string::npos);
    pilote.envois.clear();
    f.chercher_applis(nullptr);
    EXPECT_TRUE(pilote.envois.empty());
  }
  installer_pilote_udp(nullptr);
  variante_affichage() = VarianteAffichage{};
}

TEST_F(Selecteur, AnswersMakeComputersAndLinesAndASilentDiscoveryRemovesThem) {
  lancee("PC1", 50101, "Lumora");
  lancee("PC1", 50102, "Lumora", "0");
  lancee("PC2", 50100, "DiapoValdore");
  ASSERT_EQ(f_->ordis().size(), 2u);
  Tordi& o = ordi(0);
  ASSERT_EQ(o.applis.size(), 2u);
  EXPECT_EQ(o.ListBox.indice(), 0);  // the first line was selected, the second did not move it
  EXPECT_EQ(o.ListBox.texte(0), " 1 +++ S Port=50101 Lumora - Piste 1 - C - M");
  EXPECT_EQ(o.ListBox.texte(1), " 2 --- S Port=50102 Lumora - Piste 1 - C - M");
  EXPECT_TRUE(o.btnChoixAffiLumora.visible());
  // A second computer of the same name is the first one.
  recevoir("PC1", "10.0.0.9", 50103, "Lumora", "AppliLancee|&visible=1&");
  EXPECT_EQ(f_->ordis().size(), 2u);
  EXPECT_EQ(o.adresse, "10.0.0.1");
  // The discovery of the first tick: only 50101 answers; 50102 goes at the fifth tick.
  horloge_.avancer(1000);
  for (int i = 0; i < 3; ++i) {
    lancee("PC1", 50101, "Lumora");
    horloge_.avancer(1000);
    EXPECT_EQ(o.applis.size(), 3u);
  }
  lancee("PC1", 50101, "Lumora");
  horloge_.avancer(1000);
  EXPECT_EQ(o.applis.size(), 1u);
  EXPECT_EQ(o.applis[0]->port, "50101");
  // PC2 did not answer the discovery either: its only line goes, and the computer with it.
  EXPECT_EQ(f_->ordis().size(), 1u);
}

// The script check: each case with group A and ungrouped application 1 answering.
TEST_F(Selecteur, ScriptCheck) {
  lancee("PC1", 50101, "Lumora");
  lancee("PC1", 50102, "Lumora");
  Tordi& o = ordi(0);
  o.ListBox.fixer_indice(1);
  o.BtnA.cliquer();  // the second application goes into group A
  ASSERT_EQ(o.applis[0]->groupe, "A");
  struct Cas {
    std::string script;
    bool ok;
    std::string sortie_ou_erreur;
  } cas[] = {
      {"a>25   1>25", true, "A>25 1>25 "},
      {"A25", false, "\">\" IS EXPECTED AFTER \"A\""},
      {"A>0", false, "BAD TIME: 0"},
      {"A>3601", false, "BAD TIME: 3601"},
      {"A>", false, "MISSING TIME AT THE END"},
      {"E>5", false, "\"E\" IS NOT EXPECTED AFTER \"\""},
      {"2>5", false, "BAD APP: 2"},
      {"B>5", false, "BAD GROUP: B"},
      {"#1>5 #A>5", false, "\"#\" IS DUPLICATED"},
      {"1>5 #", false, "\"#\" SHOULD BE BEFORE AN APP, example: \"#2>15\""},
      {">5", false, "\">\" IS NOT EXPECTED AFTER \"\""},
  };
  for (const auto& c : cas) {
    o.EditScript.fixer_saisie(c.script);
    EXPECT_EQ(f_->verifier_script_2(o), c.ok) << c.script;
    EXPECT_EQ(c.ok ? o.EditScript.saisie() : o.LabelEtat.legende(), c.sortie_ou_erreur) << c.script;
  }
}

// A rotation whose elements name a gone application, a gone group, or an absurd period: each
// such step is skipped with a line in the log and the rotation goes on with the valid ones.
TEST_F(Selecteur, RotationSkipsGoneTargetsAndAbsurdPeriods) {
  lancee("PC1", 50101, "Lumora");
  lancee("PC1", 50102, "Lumora");
  Tordi& o = ordi(0);
  horloge_.avancer(1000);  // the first discovery, answered
  lancee("PC1", 50101, "Lumora");
  lancee("PC1", 50102, "Lumora");
  o.EditScript.fixer_saisie("1>2 7>5 B>5 2>99999 2>0 2>3");
  o.BtnRunPause.cliquer();
  ASSERT_FALSE(o.en_pause);
  pilote_.envois.clear();
  auto restores = [&](int port) {
    auto c = commandes_vers(port);
    return std::count(c.begin(), c.end(), "|VLD1|inconnu|50180|AppToShow|Restore|");
  };
  // The applications answer what was sent, and what their answers made the selector send.
  auto repondre = [&] {
    for (int tour = 0; tour < 3; ++tour) {
      const auto envois = std::move(pilote_.envois);
      pilote_.envois.clear();
      for (const auto& e : envois) {
        const std::string m = decoder_VLD1_2(e.octets);
        if (m.find("|Restore|") != std::string::npos)
          recevoir("PC1", "10.0.0.1", e.port, "Lumora", "OkRestore");
        if (m.find("|Minimize|") != std::string::npos)
          recevoir("PC1", "10.0.0.1", e.port, "Lumora", "OkMinimize");
        if (m.find("|DemandeAppliLancee|") != std::string::npos) lancee("PC1", e.port, "Lumora");
      }
    }
  };
  horloge_.avancer(1000);  // first step: application 1 for 2 s
  EXPECT_EQ(restores(50101), 1);
  EXPECT_EQ(restores(50102), 0);
  EXPECT_EQ(o.EditScript.saisie(), "#1>2 7>5 B>5 2>99999 2>0 2>3");
  repondre();
  EXPECT_EQ(o.applis[1]->visible, "0");  // only one visible
  horloge_.avancer(1000);
  horloge_.avancer(1000);
  repondre();
  horloge_.avancer(1000);  // 3 s elapsed: the next valid element is 2>3
  EXPECT_EQ(restores(50102), 1);
  EXPECT_EQ(o.EditScript.saisie(), "1>2 7>5 B>5 2>99999 2>0 #2>3");
  EXPECT_EQ(o.LabelEtat.legende(), "BAD GROUP: B");
  EXPECT_FALSE(o.en_pause);
  int sautes = 0;
  for (const auto& l : f_->lignes_journal)
    sautes += l.find("Script step skipped") != std::string::npos;
  EXPECT_EQ(sautes, 4);
  repondre();
  for (int i = 0; i < 4; ++i) horloge_.avancer(1000), repondre();
  // Round again to 1.
  EXPECT_EQ(o.EditScript.saisie().rfind("#1>2", 0), 0u) << o.EditScript.saisie();
  EXPECT_FALSE(o.en_pause);
}

TEST_F(Selecteur, RotationStopsWhenNothingAnswers) {
  lancee("PC1", 50101, "Lumora");
  Tordi& o = ordi(0);
  o.EditScript.fixer_saisie("1>5 A>5");
  o.BtnRunPause.cliquer();
  o.applis[0]->repond = false;
  horloge_.avancer(1000);
  EXPECT_TRUE(o.en_pause);
  EXPECT_EQ(o.LabelEtat.legende(), "BAD GROUP: A");
}

TEST_F(Selecteur, GroupsOrderTheListAndASecondClickTakesOut) {
  for (int p : {50101, 50102, 50103}) lancee("PC1", p, "Lumora");
  Tordi& o = ordi(0);
  o.ListBox.fixer_indice(1);
  o.BtnB.cliquer();
  // Grouped lines come first; the ungrouped ones are numbered again from 1.
  EXPECT_EQ(o.applis[0]->port, "50102");
  EXPECT_EQ(o.ListBox.texte(0).substr(0, 2), "B1");
  EXPECT_EQ(o.ListBox.texte(2).substr(0, 2), " 2");
  EXPECT_EQ(o.ListBox.indice(), 0);  // the moved application stays selected
  o.BtnB.cliquer();
  EXPECT_EQ(o.applis[2]->port, "50102");
  EXPECT_EQ(o.applis[2]->numero, 3);
  EXPECT_EQ(o.ListBox.indice(), 2);
  // Only one visible with the whole group: B's members stay, every other one is hidden.
  o.ListBox.fixer_indice(0);
  o.BtnA.cliquer();
  o.ListBox.fixer_indice(1);
  o.BtnA.cliquer();
  pilote_.envois.clear();
  recevoir("PC1", "10.0.0.1", std::stoi(o.applis[0]->port), "Lumora", "OkRestore");
  EXPECT_TRUE(commandes_vers(std::stoi(o.applis[1]->port)).empty());
  EXPECT_EQ(commandes_vers(std::stoi(o.applis[2]->port)).size(), 1u);
}

}  // namespace
}  // namespace valdore
