// The text scrambler: the shift rules, the key walk, round trips and the marker forms.
#include "base/scrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace valdore {
namespace {

std::string octets(std::initializer_list<int> l) {
  std::string r;
  for (int c : l) r += static_cast<char>(static_cast<unsigned char>(c));
  return r;
}

class Scrambler : public ::testing::Test {
 protected:
  void TearDown() override { retablir_cles_brouillage(); }
};

TEST_F(Scrambler, ShiftsStayWithinTheirRange) {
  // Key "B": a shift of 34.
  int position = 1;
  EXPECT_EQ(coder_pos("B", position, "A"), "c");  // 32 + (33 + 34)
  EXPECT_EQ(coder("B", "~"), "@");                // 32 + (94 + 34) mod 96
  EXPECT_EQ(coder("B", octets({200, 255, 128})), octets({234, 161, 162}));
  EXPECT_EQ(decoder("B", "@"), "~");
  EXPECT_EQ(decoder("B", octets({161})), octets({255}));
  // Key characters below 32 or from 128 count as blanks: no shift at all.
  EXPECT_EQ(coder(octets({1, 200}), "hello"), "hello");
}

TEST_F(Scrambler, ControlCharactersPassAndTakeNoKey) {
  const std::string cle = "AbC";
  // The line break neither changes nor uses a key character: the text around it is
  // scrambled as if it were not there.
  const std::string sans = coder(cle, "xyz");
  const std::string avec = coder(cle, "x\r\n\tyz");
  EXPECT_EQ(avec, sans.substr(0, 1) + "\r\n\t" + sans.substr(1));
  int position = 2;
  EXPECT_EQ(coder_pos(cle, position, "\r\n\x1f"), "\r\n\x1f");
  EXPECT_EQ(position, 2);
}

TEST_F(Scrambler, KeyPositionWalk) {
  const std::string cle = cle_principale();
  // A text of exactly as many printable characters as the key leaves the position at 1.
  int position = 1;
  coder_pos(cle, position, std::string(cle.size(), 'a') + "\r\n");
  EXPECT_EQ(position, 1);
  // One more and it has moved on by one.
  coder_pos(cle, position, std::string(cle.size() + 1, 'a'));
  EXPECT_EQ(position, 2);
  // An empty text leaves it where it was; a position out of range starts again at 1.
  EXPECT_EQ(coder_pos(cle, position, ""), "");
  EXPECT_EQ(position, 2);
  int hors = 99, un = 1;
  EXPECT_EQ(coder_pos(cle, hors, "abc"), coder_pos(cle, un, "abc"));
  // Lines of one file continue the key where the previous line stopped.
  int p1 = 1;
  const std::string ligne1 = coder_pos(cle, p1, "premiere");
  const std::string ligne2 = coder_pos(cle, p1, "suite");
  EXPECT_EQ(ligne1 + ligne2, coder(cle, "premieresuite"));
}

TEST_F(Scrambler, RoundTripOfAnyBytes) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> octet(0, 255), longueur(0, 200);
  const std::string cles[] = {cle_principale(), cle_efpc(), "x", octets({0, 127, 31, 250, 65})};
  for (const std::string& cle : cles) {
    for (int essai = 0; essai < 50; ++essai) {
      std::string texte;
      const int n = longueur(gen);
      for (int i = 0; i < n; ++i) texte += static_cast<char>(octet(gen));
      const int depart = 1 + essai % static_cast<int>(cle.size());
      int pc = depart, pd = depart;
      const std::string brouille = coder_pos(cle, pc, texte);
      ASSERT_EQ(brouille.size(), texte.size());
      EXPECT_EQ(decoder_pos(cle, pd, brouille), texte);
      EXPECT_EQ(pc, pd);
    }
  }
}

TEST_F(Scrambler, MarkerForms) {
  const std::string message = "|VLD1|DemandeAppliLancee|50100";
  const std::string brouille = coder_VLD1(message);
  EXPECT_EQ(brouille, "|VLD1|" + coder(cle_principale(), message.substr(6)));
  EXPECT_NE(brouille, message);
  EXPECT_EQ(decoder_VLD1(brouille), message);

  EXPECT_EQ(coder_VLD1("DemandeAppliLancee"), "");
  EXPECT_EQ(coder_VLD1("|VLD1|"), "|VLD1|");
  EXPECT_EQ(decoder_VLD1("|VLD1|"), "");
  EXPECT_EQ(decoder_VLD1("|EFPC|abc"), "");
  EXPECT_EQ(decoder_VLD1(""), "");

  const std::string efpc = coder_EFPC("|EFPC|score 5 3");
  EXPECT_EQ(efpc, "|EFPC|" + coder(cle_efpc(), "score 5 3"));
  EXPECT_NE(efpc, "|EFPC|" + coder(cle_principale(), "score 5 3"));
  EXPECT_EQ(coder_EFPC("|VLD1|score"), "");
}

TEST_F(Scrambler, KeysAreSettingsWithBuiltInDefaults) {
  EXPECT_EQ(std::strlen(CLE_PRINCIPALE_DEFAUT), 43u);
  EXPECT_EQ(std::strlen(CLE_EFPC_DEFAUT), 36u);
  for (const char* cle : {CLE_PRINCIPALE_DEFAUT, CLE_EFPC_DEFAUT})
    for (const char* c = cle; *c; ++c) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(*c)));
  EXPECT_EQ(cle_principale(), CLE_PRINCIPALE_DEFAUT);

  const std::string avant = coder_VLD1("|VLD1|abc");
  EXPECT_TRUE(fixer_cles_brouillage("AutreCle", "SecondeCle"));
  EXPECT_EQ(cle_principale(), "AutreCle");
  EXPECT_EQ(cle_efpc(), "SecondeCle");
  EXPECT_NE(coder_VLD1("|VLD1|abc"), avant);
  EXPECT_EQ(decoder_VLD1(coder_VLD1("|VLD1|abc")), "|VLD1|abc");

  // An empty phrase is refused and leaves that key as it was.
  EXPECT_FALSE(fixer_cles_brouillage("", "Troisieme"));
  EXPECT_EQ(cle_principale(), "AutreCle");
  EXPECT_EQ(cle_efpc(), "Troisieme");

  retablir_cles_brouillage();
  EXPECT_EQ(coder_VLD1("|VLD1|abc"), avant);
}

}  // namespace
}  // namespace valdore
