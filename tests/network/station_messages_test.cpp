// Station messages: the envelope and its arguments, the dispatch of the manager (the piste
// table exchange, the modes that ignore messages, remote control obeyed only by a display
// station) and the piste conflicts found between two piste tables.
#include "base/scrambler.h"
#include "base/texts.h"
#include "network/station_messages.h"
#include "support/language_setup.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(MessagesStation, EnvelopeAndArguments) {
  // The bar, the caret and the ampersand inside a value each become a hyphen, since a value that
  // kept them could be taken for the structure of the message. The spaces around them stay.
  const std::string a = arguments_station({{"numero", "3"}, {"titre", "Open | Paris ^ 2024 & co"}});
  EXPECT_EQ(a, "&numero=3&titre=Open - Paris - 2024 - co&");
  const std::string m = message_station("POSTE1", 50103, "Valdore", "AppliLancee", a);
  EXPECT_EQ(m, "|VLD1|POSTE1|50103|Valdore|AppliLancee|&numero=3&titre=Open - Paris - 2024 - co&|");
  MessageStation lu;
  ASSERT_TRUE(lire_message_station(m, lu));
  EXPECT_EQ(lu.ordinateur, "POSTE1");
  EXPECT_EQ(lu.port, 50103);
  EXPECT_EQ(lu.application, "Valdore");
  EXPECT_EQ(lu.commande, "AppliLancee");
  EXPECT_EQ(valeur_argument(lu.arguments, "numero"), "3");
  // A missing argument reads as an empty text, so a caller cannot tell it from one that is present
  // but empty.
  EXPECT_EQ(valeur_argument(lu.arguments, "absent"), "");
  EXPECT_EQ(valeur_argument("&k=" + std::string(300, 'v'), "k").size(), 255u)
      << "no final & : cut to 255";
  EXPECT_FALSE(lire_message_station("|EFP1|x|", lu));
}

// One row of the table test: the table received, the station's own table, and the number of lines
// the comparison must return.
struct CasConflit {
  const char* nom;
  const char* recue;
  const char* propre;
  size_t lignes;
};

TEST(MessagesStation, PisteConflictsBetweenTwoTables) {
  // Needed before texte is called below, as the expected warning is looked up among the loaded
  // texts.
  essai::preparer_langage_et_textes();
  // An entry reads apparatus address, port, piste, then the address, port and letter of the
  // station declaring it. The same computer on ports 50100 and 50101 counts as two stations and
  // conflicts, while the same address and port is one station and gives nothing. For main
  // computers the third field is the identifier, and CIP01 equals cip01.
  const CasConflit cas[] = {
      {"same apparatus on two pistes", ";10.0.0.50:50100:3:10.0.0.2:50100:B",
       ";10.0.0.50:50100:4:10.0.0.1:50100:A", 3},
      {"piste 3 with two apparatus on two computers", ";10.0.0.51:50100:3:10.0.0.2:50100:B",
       ";10.0.0.50:50100:3:10.0.0.1:50100:A", 3},
      {"two copies on one computer declare piste 3", ";10.0.0.51:50100:3:10.0.0.1:50101:A",
       ";10.0.0.50:50100:3:10.0.0.1:50100:A", 3},
      {"piste 3 twice by one station on one port", ";10.0.0.51:50100:3:10.0.0.1:50100:A",
       ";10.0.0.50:50100:3:10.0.0.1:50100:A", 0},
      {"different pistes and apparatus", ";10.0.0.51:50100:4:10.0.0.2:50100:B",
       ";10.0.0.50:50100:3:10.0.0.1:50100:A", 0},
      {"two main computers, one identifier", ";valdoremain:0:CIP01:10.0.0.2:50100:B",
       ";valdoremain:0:cip01:10.0.0.1:50100:A", 1},
      {"a main entry is never compared with a piste", ";valdoremain:0:3:10.0.0.2:50100:B",
       ";10.0.0.50:50100:3:10.0.0.1:50100:A", 0},
      {"empty and short entries are skipped", ";;:1:2;x", ";10.0.0.50:50100:3:10.0.0.1:50100:A", 0},
  };
  for (const CasConflit& c : cas) {
    const std::vector<std::string> l = conflits_ipconfig(c.recue, c.propre);
    // Not fatal, and labelled with the row's name, so one wrong row does not hide the others.
    EXPECT_EQ(l.size(), c.lignes) << c.nom;
    if (c.lignes == 3) EXPECT_EQ(l[0], "Warn : " + texte("conflit_piste")) << c.nom;
  }
}

// Drives the dispatch without sockets: the hooks of the station context are replaced by lambdas
// that record what they receive, and the tests read the records.
class DispatchEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    ContexteStation& c = contexte_station();
    sauve_ = c;
    // Starts from a blank context, after the copy, so no hook left by the surrounding program
    // takes part.
    c = ContexteStation{};
    // The three mode hooks read the flags at each call, so a test can change mode between two
    // messages.
    c.poste_diaporama = [this] { return diapo_; };
    c.mode_commondata = [this] { return commondata_; };
    c.auxiliaire_ou_web = [this] { return auxiliaire_; };
    c.port = [] { return 50104; };
    c.table_pistes = [] { return std::string(";10.0.0.50:50100:3:10.0.0.1:50104:A"); };
    c.repondre = [this](const std::string& a, int p, const std::string& t) {
      envois_.push_back(a + ":" + std::to_string(p) + " " + t);
    };
    // A copy of the hook just assigned, so it must come after it. Both ways of sending end up in
    // envois_, in order.
    c.envoyer = c.repondre;
    c.decouverte = [this](const MessageStation& m, const std::string&) {
      decouvertes_.push_back(m.commande);
    };
    c.page = [this](const std::string& arg) {
      pages_.push_back(arg);
      return true;
    };
    c.minimiser = [this] { ++minimise_; };
    c.restaurer = [this] { ++restaure_; };
    c.ordinateur = "A";
    c.application = [] { return std::string("DiapoValdore"); };
  }
  // The hooks capture this fixture and must not remain in the shared context after it.
  void TearDown() override { contexte_station() = sauve_; }
  void recu(const std::string& clair) { traiter_message_VLD1(coder_VLD1(clair), "10.0.0.9"); }

  ContexteStation sauve_;
  bool diapo_ = false, commondata_ = false, auxiliaire_ = false;
  std::vector<std::string> envois_, decouvertes_, pages_;
  int minimise_ = 0, restaure_ = 0;
  essai::GardeServices garde_;
};

TEST_F(DispatchEssai, RemoteControlIsObeyedOnlyByADisplayStation) {
  recu("|VLD1|inconnu|50181|AppToShow|Minimize|");
  recu("|VLD1|inconnu|50181|AppToShow|Restore|");
  recu("|VLD1|inconnu|50181|AppToShow|SetPage_+|");
  // Neither counter ever decreases, so a zero sum means that both are zero.
  EXPECT_EQ(minimise_ + restaure_, 0);
  EXPECT_TRUE(pages_.empty());
  EXPECT_TRUE(envois_.empty());
  // The same three messages are now obeyed, which shows that the mode alone made the difference.
  diapo_ = true;
  recu("|VLD1|inconnu|50181|AppToShow|Minimize|");
  recu("|VLD1|inconnu|50181|AppToShow|Restore|");
  recu("|VLD1|inconnu|50181|AppToShow|SetPage_+|");
  EXPECT_EQ(minimise_, 1);
  EXPECT_EQ(restaure_, 1);
  EXPECT_EQ(pages_, std::vector<std::string>{"+"});
  // Each reply goes to the sender's address with the port written in its message, 50181, and
  // carries this station's own name, port and application.
  const std::vector<std::string> attendu = {
      "10.0.0.9:50181 |VLD1|A|50104|DiapoValdore|OkMinimize|",
      "10.0.0.9:50181 |VLD1|A|50104|DiapoValdore|OkRestore|",
      "10.0.0.9:50181 |VLD1|A|50104|DiapoValdore|Ok_SetPage_+|"};
  EXPECT_EQ(envois_, attendu);
}

TEST_F(DispatchEssai, PisteTableQuestionAndTheModesThatIgnoreMessages) {
  // This question has a shorter form, with the reply port straight after the command. The answer
  // puts the station's port, 50104, in the same place, followed by its table.
  recu("|VLD1|ASKIPCONFIG|50101|");
  // Fatal, because the first element is read next.
  ASSERT_EQ(envois_.size(), 1u);
  EXPECT_EQ(envois_[0], "10.0.0.9:50101 |VLD1|IPCONFIG|50104|;10.0.0.50:50100:3:10.0.0.1:50104:A|");
  diapo_ = true;
  recu("|VLD1|ASKIPCONFIG|50101|");
  EXPECT_EQ(envois_.size(), 1u) << "a display station has no piste table";
  diapo_ = false;
  // Of the four requests, the first passes in normal mode, the second is dropped for an auxiliary
  // and the third in common data mode, where the fourth still passes because its command is
  // DemandeCommonData.
  recu("|VLD1|x|50101|Valdore|DemandeCompetition|&numero=1&|");
  auxiliaire_ = true;
  recu("|VLD1|x|50101|Valdore|DemandeCompetition|&numero=2&|");
  auxiliaire_ = false;
  commondata_ = true;
  recu("|VLD1|x|50101|Valdore|DemandeCompetition|&numero=3&|");
  recu("|VLD1|x|50101|Valdore|DemandeCommonData|&numero=4&|");
  // Only the command is recorded, not its number, so the exact list proves that two messages
  // passed and in which order.
  EXPECT_EQ(decouvertes_, (std::vector<std::string>{"DemandeCompetition", "DemandeCommonData"}));
}

}  // namespace
}  // namespace valdore
