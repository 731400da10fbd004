// Character sets and encodings: the encoding table, the current choice and what follows from
// it, conversions from UTF-8 and other code pages, the Qt boundary, the Cyrillic
// transliteration, Base16 and its two file commands, and the charset seams for windows.
#include "base/character_sets.h"
#include "base/text_helpers.h"
#include "platform/control.h"
#include "platform/dialogs.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace valdore {
namespace {

// Every test starts from the choice of a fresh start and leaves it so.
class JeuxCaracteres : public ::testing::Test {
 protected:
  void SetUp() override { remettre(); }
  void TearDown() override { remettre(); }
  static void remettre() {
    fixer_codage_choisi(CHARSET_DEFAUT, "", "Default encoding");
    fixer_codage_force("");
    fixer_export_xml(false);
  }
};

// ---- the encoding table ----

TEST_F(JeuxCaracteres, TableWalkedEntryByEntryThenUnknownPastTheEnd) {
  const int taille = static_cast<int>(table_codages().size());
  std::vector<std::tuple<int, std::string, std::string>> lus;
  int p = 1;
  while (p < taille) {
    int numero;
    std::string nom, libelle;
    lire_codage(p, numero, nom, libelle);
    lus.emplace_back(numero, nom, libelle);
  }
  ASSERT_EQ(lus.size(), 14u);
  EXPECT_EQ(lus[0],
            std::make_tuple(0, std::string("iso-8859-1"), std::string("Occidental encoding")));
  EXPECT_EQ(lus[1], std::make_tuple(1, std::string(""), std::string("Default encoding")));
  EXPECT_EQ(lus[7],
            std::make_tuple(204, std::string("windows-1251"), std::string("Cyrillic encoding")));
  // The Windows character-set constant of windows-1258 is VIETNAMESE_CHARSET (163), not
  // THAI_CHARSET (222).
  EXPECT_EQ(lus[13],
            std::make_tuple(163, std::string("windows-1258"), std::string("Vietnamese encoding")));
  EXPECT_EQ(p, taille);  // on the closing "%"

  // At the closing "%", or anywhere that is not the start of an entry.
  for (int debut : {taille, 3, 0, taille + 5}) {
    int q = debut, numero = 7;
    std::string nom = "x", libelle;
    lire_codage(q, numero, nom, libelle);
    EXPECT_EQ(numero, CHARSET_INCONNU) << debut;
    EXPECT_EQ(nom, "") << debut;
    EXPECT_EQ(libelle, "Unknown encoding") << debut;
    EXPECT_GT(q, taille) << debut;
  }
}

TEST_F(JeuxCaracteres, LookupByEncodingName) {
  struct Cas {
    const char* nom;
    int numero;
    const char* libelle;
  };
  const Cas cas[] = {
      {"iso-8859-1", 0, "Occidental encoding"},
      {"windows-1251", 204, "Cyrillic encoding"},
      {"windows-950", 136, "Traditional Chinese encoding"},
      {"WINDOWS-1251", -1, "Unknown encoding"},  // names are compared exactly
      {"koi8-r", -1, "Unknown encoding"},
      {"", -1, ""},
  };
  for (const Cas& c : cas) {
    int numero = 99;
    std::string libelle = "x";
    chercher_codage(c.nom, numero, libelle);
    EXPECT_EQ(numero, c.numero) << c.nom;
    EXPECT_EQ(libelle, c.libelle) << c.nom;
  }
  EXPECT_EQ(codage_de_charset(238), "windows-1250");
  EXPECT_EQ(codage_de_charset(1), "");
  EXPECT_EQ(codage_de_charset(-1), "");
}

// ---- the current choice ----

TEST_F(JeuxCaracteres, CurrentEncodingOverrideAndXmlDeclaration) {
  EXPECT_EQ(codage_courant(), "iso-8859-1");
  EXPECT_EQ(codage_pour_xml(), "iso-8859-1");
  EXPECT_TRUE(est_iso_8859_1());

  fixer_codage_choisi(204, "windows-1251", "Cyrillic encoding");
  EXPECT_EQ(codage_courant(), "windows-1251");
  EXPECT_EQ(codage_pour_xml(), "windows-1251");
  EXPECT_FALSE(est_iso_8859_1());
  fixer_export_xml(true);
  EXPECT_EQ(codage_pour_xml(), "iso-8859-1");
  EXPECT_EQ(codage_courant(), "windows-1251");
  fixer_export_xml(false);

  // The override wins for the current encoding, never for the XML declaration.
  fixer_codage_force("euc-kr");
  EXPECT_EQ(codage_courant(), "euc-kr");
  EXPECT_EQ(codage_pour_xml(), "windows-1251");
}

TEST_F(JeuxCaracteres, PhoneticKeyFollowsTheEncoding) {
  const std::string occidental = cle_phonetique("Philippe");
  EXPECT_NE(occidental, "Philippe");
  fixer_codage_choisi(204, "windows-1251", "Cyrillic encoding");
  EXPECT_EQ(cle_phonetique("Philippe"), "Philippe");
  fixer_codage_choisi(0, "iso-8859-1", "Occidental encoding");
  EXPECT_EQ(cle_phonetique("Philippe"), occidental);
}

// ---- conversions ----

TEST_F(JeuxCaracteres, Utf8IntoCodePages) {
  struct Cas {
    const char* utf8;
    const char* codage;
    std::string attendu;
  };
  const Cas cas[] = {
      {"Caf\xC3\xA9 \xE2\x82\xAC", "iso-8859-1", "Caf\xE9 \x80"},  // é, euro sign of the page
      {"Wroc\xC5\x82"
       "aw",
       "iso-8859-1", "Wroclaw"},  // ł transliterated
      {"Wroc\xC5\x82"
       "aw",
       "windows-1250",
       "Wroc\xB3"
       "aw"},  // ł held by the page
      {"\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0", "windows-1251", "\xD9\xF3\xEA\xE0"},  // Щука
      {"\xE4\xB8\xAD", "iso-8859-1", "?"},          // no transliteration
      {"\xE6\x97\xA5", "windows-932", "\x93\xFA"},  // double-byte page
      {"\xCE\xA9", "windows-1253", "\xD9"},         // Greek omega
      {"plain", "windows-1256", "plain"},
  };
  for (const Cas& c : cas) {
    auto r = utf8_vers_codage(c.utf8, c.codage);
    ASSERT_TRUE(r) << c.codage;
    EXPECT_EQ(*r, c.attendu) << c.codage;
  }
  EXPECT_EQ(point_en_codage(0x0141, "iso-8859-1"), "L");
  EXPECT_EQ(point_en_codage(0x0429, "windows-1251"), "\xD9");
  EXPECT_EQ(point_en_codage(0x0429, "x-no-such-page"), "?");
}

// The Western page's 0x80-0x9F characters are Windows-1252's, both ways, so a name with the
// OE ligature, the euro sign, typographic quotes or an ellipsis survives every conversion.
TEST_F(JeuxCaracteres, TheWesternPageHoldsTheWindows1252Characters) {
  const std::string page = "\x8C\x80\x93\x94\x85\x9C";
  const std::string utf8 = "\xC5\x92\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA6\xC5\x93";
  EXPECT_EQ(codage_vers_utf8(page, "iso-8859-1"), utf8);
  EXPECT_EQ(utf8_vers_codage(utf8, "iso-8859-1"), page);
  EXPECT_EQ(vers_utf8_affichage(page), utf8);
  EXPECT_EQ(depuis_utf8_affichage(utf8), page);
  EXPECT_TRUE(caracteres_hors_codage(utf8, "iso-8859-1").empty());
  // What a page cannot hold, each character once, in order: L with stroke and a Chinese
  // character in the Western page.
  EXPECT_EQ(caracteres_hors_codage("\xC5\x81uk \xC5\x81 \xE4\xB8\xAD \xC3\xA9", "iso-8859-1"),
            (std::vector<char32_t>{0x141, 0x4E2D}));
  EXPECT_TRUE(caracteres_hors_codage("\xC5\x81", "windows-1250").empty());
  EXPECT_EQ(nom_point_unicode(0x141), "U+0141");
}

// Markup text for a file of each encoding: every character kept, the markup characters as
// entities, what the file's encoding lacks as references, controls dropped.
TEST_F(JeuxCaracteres, MarkupTextKeepsEveryCharacterTheFileCanHoldAndRefersToTheRest) {
  struct Cas {
    std::string texte, fichier, attendu;
  };
  const Cas occidental[] = {
      {"BACK\\SLASH", "iso-8859-1", "BACK\\SLASH"},
      {"&lol9; &#0; &#xD800;", "us-ascii", "&amp;lol9; &amp;#0; &amp;#xD800;"},
      {"<a b='c' d=\"e\">", "iso-8859-1", "&lt;a b=&apos;c&apos; d=&quot;e&quot;&gt;"},
      {"\x8C\x80\x93\x94\x85 \xE9", "iso-8859-1", "&#338;&#8364;&#8220;&#8221;&#8230; \xE9"},
      {"\x8C\x80\x93\x94\x85 \xE9", "us-ascii", "&#338;&#8364;&#8220;&#8221;&#8230; &#233;"},
      {"\x8C\x80 \xE9", "windows-1252", "\x8C\x80 \xE9"},
      {"a\x01"
       "b\x7F\x81\x9D\tc\r\nd",
       "iso-8859-1", "ab&#9;c\r\nd"},
      {"\x8C\x81", "windows-1252", "\x8C"},
  };
  for (const Cas& c : occidental)
    EXPECT_EQ(echapper_balisage(c.texte, c.fichier), c.attendu) << c.fichier;
  // The Cyrillic page: its own bytes in a file of that page, references elsewhere.
  fixer_codage_choisi(204, "windows-1251", "Cyrillic encoding");
  const Cas cyrillique[] = {
      {"\xC8\x80 & \xE9", "windows-1251", "\xC8\x80 &amp; \xE9"},
      {"\xC8\x80", "iso-8859-1", "&#1048;&#1026;"},
      {"\xC8 \xA0", "us-ascii", "&#1048; &#160;"},
  };
  for (const Cas& c : cyrillique)
    EXPECT_EQ(echapper_balisage(c.texte, c.fichier), c.attendu) << c.fichier;
}

TEST_F(JeuxCaracteres, InvalidUtf8StrictAndLenient) {
  const std::string latin1 = "Andr\xE9 \xC3\xA9";  // a Latin-1 byte, then a real é
  EXPECT_FALSE(utf8_vers_codage(latin1, "iso-8859-1"));
  EXPECT_EQ(utf8_vers_codage_souple(latin1, "iso-8859-1"), "Andr\xE9 \xE9");
  // Overlong forms, surrogates and cut sequences are not UTF-8 either.
  for (const char* faux : {"\xC0\xAF", "\xED\xA0\x80", "ab\xE2\x82"})
    EXPECT_FALSE(utf8_vers_codage(faux, "iso-8859-1")) << faux;
  EXPECT_FALSE(utf8_vers_codage("x", "x-no-such-page"));
  EXPECT_FALSE(codage_disponible("x-no-such-page"));
  EXPECT_TRUE(codage_disponible("windows-1258"));
}

TEST_F(JeuxCaracteres, CodePagesBackToUtf8) {
  EXPECT_EQ(codage_vers_utf8("\xD9\xF3\xEA\xE0", "windows-1251"),
            "\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0");
  EXPECT_EQ(codage_vers_utf8("\x93\xFA", "windows-932"), "\xE6\x97\xA5");
  EXPECT_EQ(codage_vers_utf8("\x80\xE9", "iso-8859-1"), "\xE2\x82\xAC\xC3\xA9");
  // 0x98 has no character in windows-1251.
  EXPECT_EQ(codage_vers_utf8("a\x98"
                             "b",
                             "windows-1251"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST_F(JeuxCaracteres, Utf8ToAnsiWithAndWithoutMark) {
  const std::string marque = "\xEF\xBB\xBF";
  EXPECT_EQ(utf8_en_ansi(marque + "plain ascii"), "plain ascii");
  EXPECT_EQ(utf8_en_ansi(marque + "Caf\xC3\xA9"), "Caf\xE9");
  EXPECT_EQ(utf8_en_ansi("Caf\xC3\xA9"), "Caf\xC3\xA9");  // no mark, no force
  EXPECT_EQ(utf8_en_ansi_si("Caf\xC3\xA9", true), "Caf\xE9");
  // Not UTF-8 at all: the input comes back, without its mark.
  EXPECT_EQ(utf8_en_ansi_si("Andr\xE9", true), "Andr\xE9");
  EXPECT_EQ(utf8_en_ansi(marque + "Andr\xE9"), "Andr\xE9");
  EXPECT_EQ(utf8_en_ansi(marque), "");
  // Into the chosen code page.
  fixer_codage_choisi(204, "windows-1251", "Cyrillic encoding");
  EXPECT_EQ(utf8_en_ansi(marque + "\xD0\xA9"), "\xD9");
}

TEST_F(JeuxCaracteres, QtBoundaryFollowsTheCharacterSet) {
  EXPECT_EQ(codage_affichage(), "iso-8859-1");
  EXPECT_EQ(vers_utf8_affichage("\x80\xD9"), "\xE2\x82\xAC\xC3\x99");
  EXPECT_EQ(depuis_utf8_affichage("\xC3\x99"), "\xD9");

  fixer_codage_choisi(204, "windows-1251", "Cyrillic encoding");
  EXPECT_EQ(codage_affichage(), "windows-1251");
  EXPECT_EQ(vers_utf8_affichage("\xD9"), "\xD0\xA9");
  EXPECT_EQ(depuis_utf8_affichage("\xD0\xA9 \xC3\xA9"), "\xD9 e");

  // A set without a named code page shows the Western page.
  fixer_codage_choisi(77, "", "");
  EXPECT_EQ(codage_affichage(), "iso-8859-1");
}

// ---- Cyrillic to Latin ----

TEST_F(JeuxCaracteres, TransliterationTable) {
  // Capitals А..Я, then small а..я, of windows-1251.
  std::string majuscules, minuscules;
  for (int c = 192; c <= 223; ++c) majuscules += static_cast<char>(c);
  for (int c = 224; c <= 255; ++c) minuscules += static_cast<char>(c);
  EXPECT_EQ(translitterer(majuscules), "ABVGDEZHZIYKLMNOPRSTUFKHTSCHSHSHCHYEYUYA");
  EXPECT_EQ(translitterer(minuscules), "abvgdezhziyklmnoprstufkhtschshshchyeyuya");

  struct Cas {
    std::string cp1251;
    std::string latin;
  };
  const Cas cas[] = {
      {"\xD9\xF3\xEA\xE0", "SHCHuka"},            // Щука: the whole group in capitals
      {"\xCE\xE1\xFA\xE5\xEA\xF2", "Obekt"},      // Объект: the hard sign vanishes
      {"\xD1\xEE\xEB\xFC", "Sol"},                // Соль: the soft sign vanishes
      {"\xA8\xEB\xEA\xE0 \xB8\xE6", "Elka ezh"},  // Ёлка ёж
      {"ABC-12 \xA7\xA9", "ABC-12 \xA7\xA9"},     // every other byte kept
  };
  for (const Cas& c : cas) EXPECT_EQ(translitterer(c.cp1251), c.latin) << c.latin;
  EXPECT_EQ(translit_lettre(0xDA), "");
  EXPECT_EQ(translit_lettre('q'), "q");
}

// ---- Base16 ----

TEST_F(JeuxCaracteres, Base16) {
  EXPECT_EQ(en_base16("abc"), "GBGCGD");
  EXPECT_EQ(de_base16("GBGCGD"), "abc");
  EXPECT_EQ(de_base16("GBGCG"), "");
  EXPECT_EQ(en_base16(""), "");
  std::string tous;
  for (int b = 0; b < 256; ++b) tous += static_cast<char>(b);
  EXPECT_EQ(de_base16(en_base16(tous)), tous);
  // Letters outside A..P still give a byte, modulo 256: 16 x ('Z'-'A') + ('a'-'A') = 432.
  EXPECT_EQ(de_base16("Za"), std::string(1, static_cast<char>(432 % 256)));
  EXPECT_EQ(de_base16("0A"), std::string(1, static_cast<char>((16 * ('0' - 'A')) & 0xFF)));
}

class CommandesBase16 : public JeuxCaracteres {
 protected:
  essai::GardeServices garde_;
  QTemporaryDir dossier;
  essai::InteractionScriptee& port_ = essai::port_scripte();
  std::string chemin(const std::string& nom) { return dossier.path().toStdString() + "/" + nom; }
  static std::string lire(const std::string& c) {
    std::ifstream f(c, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(CommandesBase16, CodeThenDecodeAFile) {
  const std::string octets("line 1\r\n\x00\xFF\xE9", 11);
  std::ofstream(chemin("data.txt"), std::ios::binary) << octets;

  port_.ajouter_reponse(essai::ReponseScriptee::fichier(chemin("data.txt")));
  coder_fichier_base16();
  EXPECT_EQ(port_.fichiers_demandes().back().titre, "Fichier \xE0 coder en base 16");
  EXPECT_EQ(port_.fichiers_demandes().back().filtre, "texte|*.txt|tous|*.*");
  EXPECT_EQ(lire(chemin("data.txt.b16")), en_base16(octets));

  port_.ajouter_reponse(essai::ReponseScriptee::fichier(chemin("data.txt.b16")));
  decoder_fichier_base16();
  EXPECT_EQ(lire(chemin("data.txt.b16_decode")), octets);
  EXPECT_EQ(port_.fichiers_demandes().size(), 2u);
  EXPECT_TRUE(essai::port_scripte().posees().empty());  // no message shown
}

TEST_F(CommandesBase16, ReadAndWriteFailuresAreShown) {
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(chemin("missing.txt")));
  coder_fichier_base16();
  EXPECT_EQ(essai::port_scripte().dernier_texte(), "Erreur lire");
  EXPECT_FALSE(std::filesystem::exists(chemin("missing.txt.b16")));

  // The target name is taken by a folder: the write fails and nothing is left half-done.
  std::ofstream(chemin("a.txt"), std::ios::binary) << "abc";
  std::filesystem::create_directory(chemin("a.txt.b16"));
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(chemin("a.txt")));
  coder_fichier_base16();
  EXPECT_EQ(essai::port_scripte().dernier_texte(),
            "Erreur \xE9"
            "crire");
  EXPECT_TRUE(std::filesystem::is_directory(chemin("a.txt.b16")));

  // Cancelled: nothing at all.
  const size_t avant = port_.fichiers_demandes().size();
  const size_t messages = essai::port_scripte().posees().size();
  decoder_fichier_base16();
  EXPECT_EQ(port_.fichiers_demandes().size(), avant + 1);
  EXPECT_EQ(essai::port_scripte().posees().size(), messages);
}

// ---- windows and canvases ----

TEST_F(JeuxCaracteres, CharsetReachesEveryRegisteredWindowInOrder) {
  std::vector<std::string> vus;
  const int a = suivre_charset([&](int c) { vus.push_back("a" + std::to_string(c)); });
  const int b = suivre_charset([&](int) { throw std::runtime_error("broken window"); });
  const int c = suivre_charset([&](int c2) { vus.push_back("c" + std::to_string(c2)); });
  fixer_codage_choisi(204, "windows-1251", "Cyrillic encoding");
  appliquer_charset_partout();
  EXPECT_EQ(vus, (std::vector<std::string>{"a204", "c204"}));

  retirer_suivi_charset(a);
  vus.clear();
  appliquer_charset_partout();
  EXPECT_EQ(vus, (std::vector<std::string>{"c204"}));
  retirer_suivi_charset(b);
  retirer_suivi_charset(c);

  // One window and what it owns, through the platform's application.
  Controle fenetre("fenetre");
  appliquer_charset_fiche(fenetre);  // nothing installed yet: nothing happens
  std::string applique;
  installer_application_charset(
      [&](Controle& w, int charset) { applique = w.nom() + ":" + std::to_string(charset); });
  appliquer_charset_fiche(fenetre);
  EXPECT_EQ(applique, "fenetre:204");
  installer_application_charset(nullptr);
}

}  // namespace
}  // namespace valdore
