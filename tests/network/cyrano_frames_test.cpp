// The Cyrano frames of versions 1.0 and 1.1 as the field lists of the protocol give them:
// each frame of the table is composed from its fields and must give the literal text, and
// read back must give every field again; short frames, the field rule, P-card levels and the
// values that would shift the fields of a frame.
#include "lang/lists.h"
#include "lang/values.h"
#include "network/cyrano_frames.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Both braced lists are filled by position, so their order must stay that of the struct members
// and of the frame. The empty twelfth general value is deliberate: it must come out as two bars
// side by side. The two fencers differ in most fields, so a swap of the sides shows.
TrameCyrano trame(const std::string& tag, const std::string& commande) {
  TrameCyrano t;
  t.tag = tag;
  t.commande = commande;
  t.g = {"3", "cip01", "1", "2", "5",    "1",      "14:00", "03:00",
         "I", "E",     "N", "",  "REF1", "DUPONT", "FRA"};
  t.droite = {"12", "MARTIN", "FRA", "4", "U", "1", "0", "1", "0", "0", "N", "2"};
  t.gauche = {"34", "DURAND", "ITA", "3", "U", "0", "1", "0", "1", "0", "R", "4"};
  return t;
}

struct CasTrame {
  const char* nom;
  bool v11;
  bool courte;
  const char* attendu;
};

// A 1.0 side block has 11 fields and a 1.1 block adds the P-card as the twelfth. The short form
// stops after 6 general fields and 3 fields per side. The right fencer's block comes first.
const CasTrame cas_trames[] = {
    {"DISP 1.0", false, false,
     "|EFP1|DISP|3|cip01|1|2|5|1|14:00|03:00|I|E|N||REF1|DUPONT|FRA|%|12|MARTIN|FRA|4|U|1|0|1|0|0|"
     "N|%|34|DURAND|ITA|3|U|0|1|0|1|0|R|%|"},
    {"DISP 1.1 with P-cards", true, false,
     "|EFP1.1|DISP|3|cip01|1|2|5|1|14:00|03:00|I|E|N||REF1|DUPONT|FRA|%|12|MARTIN|FRA|4|U|1|0|1|0|"
     "0|N|2|%|34|DURAND|ITA|3|U|0|1|0|1|0|R|4|%|"},
    {"DISP without scores", true, true,
     "|EFP1.1|DISP|3|cip01|1|2|5|1|%|12|MARTIN|FRA|%|34|DURAND|ITA|%|"},
};

TEST(TramesCyrano, ComposedFromTheFieldListsAndReadBackFieldByField) {
  for (const CasTrame& c : cas_trames) {
    SCOPED_TRACE(c.nom);
    const TrameCyrano t = trame(c.v11 ? "EFP1.1" : "EFP1", "DISP");
    EXPECT_EQ(composer_trame(t, c.v11, c.courte), c.attendu);
    // A fresh frame for each case, so that a field left over from the previous one cannot pass for
    // a field read.
    TrameCyrano lu;
    ASSERT_TRUE(lire_trame(c.attendu, lu));
    EXPECT_EQ(lu.tag, t.tag);
    EXPECT_EQ(lu.commande, "DISP");
    // How many fields the case really carries: 6 or 15 general ones, and 3, 11 or 12 per side.
    // Beyond these counts the frame read back must hold empty strings, although the source frame
    // has values there.
    const size_t ng = c.courte ? 6 : 15, nt = c.courte ? 3 : c.v11 ? 12 : 11;
    // Pointers in the order of the frame, so that one index names the same field in both
    // structures and in the failure message.
    const std::string* g1[] = {&t.g.piste,      &t.g.competition, &t.g.phase,         &t.g.poul_tab,
                               &t.g.match,      &t.g.round,       &t.g.heure,         &t.g.chrono,
                               &t.g.type,       &t.g.arme,        &t.g.priorite,      &t.g.etat,
                               &t.g.arbitre_id, &t.g.arbitre_nom, &t.g.arbitre_nation};
    const std::string* g2[] = {&lu.g.piste,      &lu.g.competition, &lu.g.phase,
                               &lu.g.poul_tab,   &lu.g.match,       &lu.g.round,
                               &lu.g.heure,      &lu.g.chrono,      &lu.g.type,
                               &lu.g.arme,       &lu.g.priorite,    &lu.g.etat,
                               &lu.g.arbitre_id, &lu.g.arbitre_nom, &lu.g.arbitre_nation};
    for (size_t k = 0; k < 15; ++k)
      EXPECT_EQ(*g2[k], k < ng ? *g1[k] : "") << "general field " << k + 1;
    // Side 0 is the right fencer and side 1 the left, as in the frame.
    for (int s = 0; s < 2; ++s) {
      const TireurCyrano& a = s ? t.gauche : t.droite;
      const TireurCyrano& b = s ? lu.gauche : lu.droite;
      const std::string va[] = {a.id,    a.nom,   a.nation,  a.score,   a.statut,  a.jaune,
                                a.rouge, a.lampe, a.blanche, a.medical, a.reserve, a.pcarte};
      const std::string vb[] = {b.id,    b.nom,   b.nation,  b.score,   b.statut,  b.jaune,
                                b.rouge, b.lampe, b.blanche, b.medical, b.reserve, b.pcarte};
      for (size_t k = 0; k < 12; ++k)
        EXPECT_EQ(vb[k], k < nt ? va[k] : "") << "side " << s << " field " << k + 1;
    }
  }
}

TEST(TramesCyrano, ShortFramesAndTheFieldRule) {
  EXPECT_EQ(trame_courte("EFP1", "HELLO", "3", "cip01"), "|EFP1|HELLO|3|cip01|%|");
  EXPECT_EQ(composer_next("3", "cip01", true), "|EFP1.1|NEXT|3|cip01|%|");
  EXPECT_EQ(composer_prev("3", "cip01", false), "|EFP1|PREV|3|cip01|%|");
  const std::string info = "|EFP1.1|INFO|7|cip01|1|%|a|b|%|";
  // Counting starts at the empty piece before the first bar, so the tag is field 2 and the command
  // field 3. Field 7 falls on the percent sign that closes the general block and must read empty,
  // not as that sign or as the "a" after it.
  EXPECT_EQ(champ_cyrano(info, 1), "");
  EXPECT_EQ(champ_cyrano(info, 2), "EFP1.1");
  EXPECT_EQ(champ_cyrano(info, 3), "INFO");
  EXPECT_EQ(champ_cyrano(info, 4), "7");
  EXPECT_EQ(champ_cyrano(info, 5), "cip01");
  EXPECT_EQ(champ_cyrano(info, 7), "") << "a field past the general block reads empty";
  // The percent sign follows the port directly, and the first bar of the wrapped frame serves as
  // the separator, so the inner frame is carried unchanged.
  EXPECT_EQ(enveloppe_relais("EFP1", "10.0.0.7", 50102, "|EFP1|ACK|1|c|%|"),
            "|EFP1-REDIR|10.0.0.7:50102%|EFP1|ACK|1|c|%|");
}

TEST(TramesCyrano, ValuesHoldingSeparatorsNeverShiftTheFieldsThatFollow) {
  TrameCyrano t = trame("EFP1.1", "DISP");
  // A bar or a percent sign inside a value becomes a space, while the apostrophe stays. Left as it
  // is, the bar in this name would push "SMITH" into the nation and the nation into the score.
  t.droite.nom = "O'NEIL|SMITH";
  t.droite.nation = "US%A";
  t.g.arbitre_nom = "A|B%C";
  TrameCyrano lu;
  ASSERT_TRUE(lire_trame(composer_trame(t, true), lu));
  EXPECT_EQ(lu.droite.nom, "O'NEIL SMITH");
  EXPECT_EQ(lu.droite.nation, "US A");
  // The fields checked from here on come after a changed value, in the same block or a later one,
  // so a single extra separator would show in them.
  EXPECT_EQ(lu.droite.score, "4");
  EXPECT_EQ(lu.g.arbitre_nation, "FRA");
  EXPECT_EQ(lu.gauche.id, "34");
  EXPECT_EQ(lu.gauche.pcarte, "4");
}

TEST(TramesCyrano, PCardLevelsBothWays) {
  // The last column is the level expected from the three counts. The third count outweighs the
  // others: 0,1,1 gives 4 and 1,1,3 gives 5. Without it, two in the second give 3 and one gives 2,
  // while three in the first still give 1.
  struct {
    int j, r, n, niveau;
  } listes[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {3, 0, 0, 1}, {0, 1, 0, 2},
                {0, 2, 0, 3}, {0, 1, 1, 4}, {0, 0, 2, 5}, {1, 1, 3, 5}};
  for (const auto& c : listes) {
    // The counts sit in places 4 to 6 of the list, and the first three are filled with zeros. The
    // test owns the list and frees it once the level is read.
    Alo* l =
        liste6(IntToEnt(0), IntToEnt(0), IntToEnt(0), IntToEnt(c.j), IntToEnt(c.r), IntToEnt(c.n));
    EXPECT_EQ(niveau_cartons(l), c.niveau) << c.j << c.r << c.n;
    liberer(l);
  }
  // The same scale from text fields: "1","0","2" gives "5", as two in the third count do in the
  // table above.
  EXPECT_EQ(code_cartons("0", "1", "0"), "2");
  EXPECT_EQ(code_cartons("1", "0", "2"), "5");
  EXPECT_EQ(code_cartons("0", "0", "1"), "4");
  EXPECT_EQ(code_cartons("0", "2", "0"), "3");
  EXPECT_EQ(code_cartons("1", "0", "0"), "1");
  EXPECT_EQ(code_cartons("0", "0", "0"), "0");
}

TEST(TramesCyrano, WhatAnApparatusSends) {
  // The two strings are reused from call to call, so the empty results below also prove that
  // earlier statuses are erased and not merely left unset.
  std::string d, g;
  statuts_fin_de_match(true, 1, 5, 3, "N", d, g);
  EXPECT_EQ(d + g, "VD");
  // At 4-4 the priority decides: "L" gives the left fencer V and the right one D. The right status
  // is the first letter of the joined text.
  statuts_fin_de_match(true, 1, 4, 4, "L", d, g);
  EXPECT_EQ(d + g, "DV");
  statuts_fin_de_match(true, 1, 4, 4, "N", d, g);
  EXPECT_EQ(d + g, "") << "equal scores without priority give empty statuses";
  statuts_fin_de_match(false, 3, 15, 10, "N", d, g);
  EXPECT_EQ(d + g, "") << "a team relay up to 8";
  TrameCyrano t = trame("EFP1", "DISP");
  // The source frame is an EFP1 DISP with a time and a weapon. The result must carry its own tag
  // and command and leave those two fields empty, yet keep the type.
  const std::string info = composer_info_appareil(t, true, true);
  TrameCyrano lu;
  ASSERT_TRUE(lire_trame(info, lu));
  EXPECT_EQ(lu.commande, "INFO");
  EXPECT_EQ(lu.tag, "EFP1.1");
  EXPECT_EQ(lu.g.heure, "");
  EXPECT_EQ(lu.g.arme, "");
  EXPECT_EQ(lu.g.type, "I");
  EXPECT_EQ(lu.droite.id, "34") << "Inverser writes the left block first";
}

}  // namespace
}  // namespace valdore
