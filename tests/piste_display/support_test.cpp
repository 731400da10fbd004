// The display programs' support units: the language texts and their markup, the run log,
// the encodings table and the scrambler.
#include "display_support/display_encodings.h"
#include "display_support/display_log.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace valdore {
namespace {

// Exercises the support units through settings that belong to the whole process: the current
// texts, the alphabet, the attention handler, the clock and the log folder. Tests on texts use the
// TextesEssai fixture, which sends attention messages into this list and puts the settings back
// between tests. The log test does its own restoring at its end. The helper, scrambler and
// encoding tests work on values passed in and need no set-up.
std::vector<std::string> attentions;
void noter_attention(const std::string& m) { attentions.push_back(m); }

struct TextesEssai : ::testing::Test {
  essai::DossierTemporaire d;
  void SetUp() override {
    attentions.clear();
    installer_attention_2(noter_attention);
    fixer_alphabet_latin_2(true);
    fixer_majuscules_automatiques_2(true);
  }
  // A test may leave the alphabet non-Latin, by a loaded file or by a direct call, and its texts
  // loaded; both would change the results of the next test.
  void TearDown() override {
    installer_attention_2(nullptr);
    fixer_alphabet_latin_2(true);
    textes_courants_2().vider();
  }
  // Binary mode keeps the \r\n line ends exactly as written. The name is fixed, so a second call
  // in a test replaces the first file.
  std::string fichier(const std::string& contenu) {
    const std::string f = d / "textes.txt";
    std::ofstream(f, std::ios::binary) << contenu;
    return f;
  }
};

TEST_F(TextesEssai, LoadingAFile) {
  // The order of the lines matters: Oui is read while trimming is on, and garde after
  // #alphabet_latin=non has turned it off, so garde is asked for below with the spaces around its
  // key.
  ASSERT_TRUE(charger_fichier_textes_2(
      fichier("#textes_valdore=Francais/fr;3\r\n#Oui =  oui  \r\n#vide=\r\nsans "
              "diese=x\r\n#=rien\r\n#OUI=Oui!\r\n"
              "#size_of_label=14\r\n#alphabet_latin=non\r\n#  garde  =  a b  \r\n"),
      true));
  EXPECT_EQ(texte_brut_2("oui"), "Oui!") << "a key that comes again replaces the text";
  EXPECT_EQ(texte_brut_2("VIDE"), "???");
  EXPECT_EQ(texte_brut_2("absent"), "?absent?");
  EXPECT_EQ(size_of_label_2(), 14);
  EXPECT_FALSE(alphabet_latin_2());
  EXPECT_EQ(texte_brut_2("  garde  "), "  a b  ") << "after alphabet_latin=no nothing is trimmed";
  std::string lettres;
  EXPECT_EQ(texte_menu_2("oui", lettres), "Oui!") << "and captions get no accelerator";

  // The first key is textes_autre where the accepted file has textes_valdore. The refusal must
  // come before a line is stored, or the texts loaded above would be lost.
  EXPECT_FALSE(charger_fichier_textes_2(fichier("#textes_autre=\r\n#a=b\r\n"), true));
  EXPECT_EQ(attentions.back(), "ERREUR - ERROR");
  EXPECT_EQ(texte_brut_2("oui"), "Oui!") << "a refused file leaves the current texts";
  EXPECT_FALSE(charger_fichier_textes_2(d / "absent.txt", true));
  EXPECT_EQ(attentions.back(), "Fichier des textes non trouv\xE9.\rFile of the texts not found.\r" +
                                   (d / "absent.txt"));
}

TEST_F(TextesEssai, MarkupRemoval) {
  // A short bracket such as (m) goes but the space before it stays. ^ goes with the digit after
  // it, or alone before a letter. Square brackets keep the first wording, after the number if
  // there is one; an unclosed one loses only its bracket.
  const std::pair<const char*, const char*> cas[] = {
      {"tireur (m)", "tireur "},
      {"tireur (abcde)", "tireur (abcde)"},  // 7 characters with the brackets: stays
      {"^1 touches", " touches"},
      {"a^b", "ab"},
      {"[1|tireur|tireurs] en piste", "tireur en piste"},
      {"[vainqueur/vainqueuse]", "vainqueur"},
      {"[ouvert", "ouvert"},
  };
  for (const auto& [avant, apres] : cas) EXPECT_EQ(nettoyer_texte_2(avant), apres) << avant;
  // Without the Latin alphabet the same signs are ordinary text and nothing is removed.
  fixer_alphabet_latin_2(false);
  EXPECT_EQ(nettoyer_texte_2("[a|b] (m)"), "[a|b] (m)");
}

TEST_F(TextesEssai, Accelerators) {
  // Holds the characters that may not be taken and grows from call to call: Oui takes o, so Ouvrir
  // moves on to u, and Ok finds o used and k last, which leaves the added "&z: " prefix.
  std::string lettres = " -_'\".,;:!*";
  EXPECT_EQ(ajouter_raccourci_2("Oui", lettres), "&Oui");
  EXPECT_EQ(ajouter_raccourci_2("Ouvrir", lettres), "O&uvrir");
  EXPECT_EQ(ajouter_raccourci_2("Ok", lettres), "&z: Ok")
      << "the last character takes no accelerator";
  // Only z is free, so no letter of the caption can serve.
  std::string pleines = "abcdefghijklmnopqrstuvwxy";
  EXPECT_EQ(ajouter_raccourci_2("ab", pleines), "&z: ab");
}

TEST(Helpers2, NumbersFieldsAndSeconds) {
  int p = 3;
  // Positions count from 1: reading starts at the 3rd character, a space, skips to the minus sign
  // and leaves p on the b, the 8th.
  EXPECT_EQ(lire_entier_2("a=  -42b", p), -42);
  EXPECT_EQ(p, 8);
  EXPECT_EQ(entier_de_texte_2("xyz", 1), 0);
  EXPECT_EQ(ecart_secondes_2(3500, 1000), 2) << "2.5 rounds to even";
  // A second time of 0 gives INT_MAX, not the 5 seconds that a subtraction would give.
  EXPECT_EQ(ecart_secondes_2(5000, 0), INT_MAX);
  std::string t = " \"a\" |b|";
  EXPECT_EQ(extraire_champ2_2('|', t), "a");
  EXPECT_EQ(champ_n_2('|', "x|y|z", 3), "z");
}

TEST(Scrambler2, RoundTripsAndControlCharacters) {
  const std::string t = std::string("|EFPC|") + "abc\x01\x1f" + "\xE9\xFF|INFO|%";
  const std::string c = coder_EFPC_2(t);
  EXPECT_NE(c, t);
  // The header stays readable, and the control character at index 9, after 6 header bytes and abc,
  // is left as it was.
  EXPECT_EQ(c.substr(0, 6), "|EFPC|");
  EXPECT_EQ(c[9], '\x01');
  EXPECT_EQ(decoder_EFPC(c), t);
  EXPECT_EQ(decoder_VLD1_2(coder_VLD1_2("|VLD1|pc|50180|ValdoreSwitch|Restore|")),
            "|VLD1|pc|50180|ValdoreSwitch|Restore|");
  EXPECT_EQ(decoder_VLD1_2("|VLD1|"), "");
}

TEST(Encodages2, TableAndTheVietnameseAndThaiEntries) {
  int n = 0;
  std::string l;
  encodage_par_nom("windows-1251", n, l);
  EXPECT_EQ(n, 204);
  EXPECT_EQ(l, "Cyrillic encoding");
  // Windows-1258 is the Vietnamese code page; Thai has its own entry.
  encodage_par_nom("windows-1258", n, l);
  EXPECT_EQ(n, 163);
  EXPECT_EQ(l, "Vietnamese encoding");
  encodage_par_nom("windows-874", n, l);
  EXPECT_EQ(n, 222);
  EXPECT_EQ(l, "Thai encoding");
  encodage_par_nom("klingon", n, l);
  // n still held 222 from the call before, so this also shows that an unknown name overwrites it.
  EXPECT_EQ(n, -1);
  EXPECT_EQ(l, "Unknown encoding");
  // An empty name gets an empty label, unlike an unknown one.
  encodage_par_nom("", n, l);
  EXPECT_EQ(l, "");
  EXPECT_EQ(encodages_2().size(), 15u);
}

TEST(Journal2, RepeatsSameMinuteAndDeletedFile) {
  essai::DossierTemporaire d;
  HorlogeManuelle h(DateHeure{2022, 3, 8, 9, 5, 7, 0});
  // The clock in place before is kept to be put back at the end; h is a local object and must not
  // stay installed after the test.
  Horloge& avant = horloge();
  installer_horloge(&h);
  fixer_dossier_journal_2(d / "log");
  for (int i = 0; i < 3; ++i) journal_2("same");
  journal_2("other");
  // The count of repeats is written only when a different message arrives, so the file is read
  // after "other": the three equal messages make one line and "#### 3 times".
  const std::string premier = fichier_journal_2();
  EXPECT_EQ(nom_de(premier), "Lumora20220308_09-05.log");
  EXPECT_EQ(
      essai::lire(premier),
      "Session Lumora - 1.4 - 8/3/2022\r\n09:05:07 same\r\n#### 3 times\r\n09:05:07 other\r\n");
  // A second run in the same minute.
  oublier_journal_2();
  journal_2("second run");
  // The file name goes down to the minute only; as the first run's file still exists, the second
  // gets _1.
  EXPECT_EQ(nom_de(fichier_journal_2()), "Lumora20220308_09-05_1.log");
  // The file deleted while running: the next message starts a new one.
  supprimer_fichier(fichier_journal_2());
  journal_2("after");
  // The new file opens with its own session heading and does not bring back "second run".
  EXPECT_EQ(essai::lire(fichier_journal_2()),
            "Session Lumora - 1.4 - 8/3/2022\r\n09:05:07 after\r\n");
  // An ASSERT that failed above would leave the test before these two lines, with the log folder
  // and clock still pointing at objects that are gone; hence only EXPECT in this test.
  fixer_dossier_journal_2("");
  installer_horloge(&avant);
}

}  // namespace
}  // namespace valdore
