// The bout decision from an apparatus report, case by case: the outcomes of the decision
// table, the forfeit that counts as an abandon, the black P-card that never ends a bout
// without a winner, the team relays; and the shape check of INFO frames.
#include "network/bout_decision.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

struct CasDecision {
  const char* nom;
  const char* etat;
  const char* r;
  const char* l;
  int sr, sl;
  const char* prio;
  const char* pr;
  const char* pl;
  bool individuel, poules;
  int relais;
  // expected
  Reponse reponse;
  bool fin, fin_de_relais, retrait_poule, operateur;
  const char* statuts;  // R + L when the bout ends
};

constexpr Reponse ACK = Reponse::ack, NAK = Reponse::nak, RIEN = Reponse::aucune;

const CasDecision cas[] = {
    {"fencing: nothing decided", "F", "U", "U", 3, 2, "N", "0", "0", true, true, 1, RIEN, false,
     false, false, false, ""},
    {"victory V/D", "E", "V", "D", 5, 3, "N", "0", "0", true, true, 1, ACK, true, false, false,
     false, "VD"},
    {"V with fewer touches", "E", "V", "D", 3, 5, "N", "0", "0", true, true, 1, NAK, false, false,
     false, false, ""},
    {"V 5 D 5 priority left", "E", "V", "D", 5, 5, "L", "0", "0", true, true, 1, NAK, false, false,
     false, false, ""},
    {"two winners", "E", "V", "V", 5, 5, "R", "0", "0", true, true, 1, NAK, false, false, false,
     false, ""},
    {"U/U 4-4 priority right", "E", "U", "U", 4, 4, "R", "0", "0", true, true, 1, ACK, true, false,
     false, false, "VD"},
    {"U/U 4-4 no priority", "E", "U", "U", 4, 4, "N", "0", "0", true, true, 1, NAK, false, false,
     false, false, ""},
    {"U/U scores at the end", "E", "U", "U", 2, 5, "N", "0", "0", true, true, 1, ACK, true, false,
     false, false, "DV"},
    {"V and U: the other loses", "E", "V", "U", 5, 1, "N", "0", "0", true, true, 1, ACK, true,
     false, false, false, "VD"},
    // Withdrawals: in a pool nothing is recorded, in a table the other side goes on.
    {"pool abandon", "E", "A", "U", 1, 3, "N", "0", "0", true, true, 1, NAK, false, false, true,
     false, ""},
    {"pool forfeit", "E", "U", "F", 0, 0, "N", "0", "0", true, true, 1, NAK, false, false, true,
     false, ""},
    {"table exclusion", "E", "E", "U", 7, 3, "N", "0", "0", true, false, 1, ACK, true, false, false,
     false, "EV"},
    {"table forfeit: the other side wins", "E", "F", "U", 0, 0, "N", "0", "0", true, false, 1, ACK,
     true, false, false, false, "FV"},
    {"table forfeit on the left", "E", "U", "F", 2, 0, "N", "0", "0", true, false, 1, ACK, true,
     false, false, false, "VF"},
    {"both withdrawn: the operator", "E", "A", "F", 0, 0, "N", "0", "0", true, false, 1, ACK, false,
     false, false, true, ""},
    // Black P-cards.
    {"black card right, no status", "E", "U", "U", 3, 2, "N", "4", "0", true, true, 1, ACK, true,
     false, false, false, "DV"},
    {"black card left, no status", "E", "U", "U", 1, 2, "N", "0", "5", true, false, 1, ACK, true,
     false, false, false, "VD"},
    {"black cards on both sides", "E", "U", "U", 1, 2, "N", "4", "4", true, true, 1, ACK, false,
     false, false, true, ""},
    {"black card with a named winner", "E", "D", "V", 1, 2, "N", "4", "0", true, true, 1, ACK, true,
     false, false, false, "DV"},
    // Team relays.
    {"team relay 3 ends", "E", "U", "U", 15, 10, "N", "0", "0", false, false, 3, ACK, false, true,
     false, false, ""},
    {"team relay 3 ended with V/D", "E", "V", "D", 15, 10, "N", "0", "0", false, false, 3, ACK,
     false, true, false, false, ""},
    {"team last relay", "E", "U", "U", 45, 40, "N", "0", "0", false, false, 9, ACK, true, false,
     false, false, "VD"},
    {"team black card before the last relay", "E", "U", "U", 12, 10, "N", "4", "0", false, false, 2,
     ACK, false, true, false, false, ""},
};

TEST(DecisionAssaut, EveryCaseOfTheTable) {
  for (const CasDecision& c : cas) {
    SCOPED_TRACE(c.nom);
    EntreeDecision e;
    e.etat = c.etat;
    e.statut_d = c.r;
    e.statut_g = c.l;
    e.score_d = c.sr;
    e.score_g = c.sl;
    e.priorite = c.prio;
    e.pcarte_d = c.pr;
    e.pcarte_g = c.pl;
    e.individuel = c.individuel;
    e.poules = c.poules;
    e.relais = c.relais;
    e.dernier_relais = 9;
    const Decision d = decider(e);
    EXPECT_EQ(d.reponse, c.reponse);
    EXPECT_EQ(d.fin, c.fin);
    EXPECT_EQ(d.fin_de_relais, c.fin_de_relais);
    EXPECT_EQ(d.retrait_poule, c.retrait_poule);
    EXPECT_EQ(d.operateur, c.operateur);
    if (c.fin) EXPECT_EQ(d.statut_d + d.statut_g, c.statuts);
    // A bout never ends without exactly one winner.
    if (d.fin) EXPECT_TRUE((d.statut_d == "V") != (d.statut_g == "V"));
  }
}

TEST(DecisionAssaut, ShapeOfAnInfoFrame) {
  const std::string g = "|EFP1.1|INFO|1|c|1|2|5|1||03:00|I||N|F||||";
  const std::string d = "|12|A|FRA|1|U|0|0|0|0||N|0|";
  const std::string l = "|34|B|ITA|0|U|0|0|0|0||N|0|";
  std::string m;
  EXPECT_EQ(normaliser_info(g + "%" + d + "%" + l + "%|", false, m), g + "%" + d + "%" + l + "%|");
  EXPECT_EQ(m, "");
  // Extra text after the last "%": kept, with a warning.
  EXPECT_EQ(normaliser_info(g + "%" + d + "%" + l + "%|junk", false, m),
            g + "%" + d + "%" + l + "%|");
  EXPECT_NE(m.find("W Cyrano Warning, message INFO has extra data after 3rd"), std::string::npos);
  // Three blocks after the general one: dropped with the error, with or without duplicates removal.
  for (bool doublons : {false, true}) {
    m.clear();
    EXPECT_EQ(normaliser_info(g + "%" + d + "%" + l + "%" + l + "%|", doublons, m), "");
    EXPECT_NE(m.find("E Cyrano ERROR, message INFO has 4"), std::string::npos);
  }
  // Both fencer blocks repeated: repaired when duplicates are removed.
  m.clear();
  const std::string double_blocs = g + "%" + d + "%" + l + "%" + d + "%" + l + "%|";
  EXPECT_EQ(normaliser_info(double_blocs, false, m), "");
  m.clear();
  EXPECT_EQ(normaliser_info(double_blocs, true, m), g + "%" + d + "%" + l + "%|");
  EXPECT_NE(m.find("T Cyrano, Message INFO is changed to "), std::string::npos);
}

}  // namespace
}  // namespace valdore
