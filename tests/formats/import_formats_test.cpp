// The readers of federation files that feed the imports: FFF files (header, encodings,
// where series and points stand, code page 850 checked against iconv), the split of column
// text files (double-quoted fields), context files, and the competition XML document with
// the sex of a text.
#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/errors.h"
#include "build_paths.h"
#include "formats/column_files.h"
#include "formats/competition_xml_reader.h"
#include "formats/fff_files.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "support/language_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <sstream>

namespace valdore {
namespace {

const std::string REELS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/";
const std::string PETITS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/import/";

std::vector<std::string> lignes(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return lignes_de_fichier(s.str());
}

std::vector<FicheImportee> fff(const std::string& chemin, bool equipes = false) {
  std::vector<std::string> l = lignes(chemin);
  return lire_fff(l.at(0), std::vector<std::string>(l.begin() + 1, l.end()), equipes);
}

class Formats : public ::testing::Test {
 protected:
  void SetUp() override { essai::preparer_langage_et_textes(); }
};

TEST_F(Formats, RealFffRankingsGiveEveryFencerWithSeriesAndPoints) {
  struct Cas {
    const char* fichier;
    size_t fencers;
  };
  for (const Cas& c :
       {Cas{"ffe-ranking-CLS_EDM-crlf.FFF", 22}, Cas{"ffe-ranking-CLS_EHS-crlf.FFF", 278},
        Cas{"ffe-ranking-CLS_SHM-crlf.FFF", 37}}) {
    SCOPED_TRACE(c.fichier);
    auto f = fff(REELS + c.fichier);
    ASSERT_EQ(f.size(), c.fencers);
    for (auto& x : f) {
      EXPECT_FALSE(x.nom.empty());
      EXPECT_FALSE(x.club.empty()) << x.nom;
      EXPECT_EQ(x.nation, "FRA");
      EXPECT_EQ(x.licence.size(), 12u) << x.nom;
    }
  }
  auto f = fff(REELS + "ffe-ranking-CLS_EHS-crlf.FFF");
  // KARAM,Georges,30/10/1981,M,FRA;,,;010130022073,,AIX UCE,1144,79.20;
  EXPECT_EQ(f[0].nom, "KARAM");
  EXPECT_EQ(f[0].prenom, "Georges");
  EXPECT_EQ(f[0].date_nais, "30/10/1981");
  EXPECT_EQ(f[0].club, "AIX UCE");
  EXPECT_EQ(f[0].serie, "1144");
  EXPECT_EQ(f[0].points, "79.20");
  EXPECT_EQ(f[0].ligne, 3);
  EXPECT_EQ(f[0].autre(StrToSym("sexe")), "M");
  // An unranked fencer: empty rank and points.
  EXPECT_EQ(f[1].nom, "ADAM");
  EXPECT_EQ(f[1].serie, "");
  EXPECT_EQ(f[1].points, "");
}

TEST_F(Formats, FffEncodingsAndLayouts) {
  auto dos = fff(PETITS + "dos_cp850.fff");
  ASSERT_EQ(dos.size(), 2u);
  EXPECT_EQ(dos[0].nom, "L\xE9ON");
  EXPECT_EQ(dos[0].prenom, "Fran\xE7ois");
  EXPECT_EQ(dos[0].club, "C\xE9ZANNE CE");
  // Letters that code page 850 has beside the accented vowels: a acute and o slash.
  EXPECT_EQ(dos[1].nom, "S\xE1NCHEZ");
  EXPECT_EQ(dos[1].prenom, "J\xF8rgen");

  auto u = fff(PETITS + "utf8.fff");
  ASSERT_EQ(u.size(), 1u);  // the line without family name is dropped
  EXPECT_EQ(u[0].nom, "L\xC9ON");
  EXPECT_EQ(u[0].autre(StrToSym("dossard")), "17");
  EXPECT_EQ(u[0].serie, "");  // a plain list: no series

  auto fie = fff(PETITS + "fie.fff");
  ASSERT_EQ(fie.size(), 1u);
  EXPECT_EQ(fie[0].serie, "4");
  EXPECT_EQ(fie[0].points, "210.5");
  EXPECT_EQ(fie[0].club, "");
  EXPECT_EQ(fie[0].autre(StrToSym("licence_fie")), "FIE123");

  auto sv = fff(PETITS + "sauvegarde.fff");
  ASSERT_EQ(sv.size(), 1u);
  EXPECT_EQ(sv[0].serie, "7");
  EXPECT_EQ(sv[0].points, "");

  EXPECT_TRUE(est_ligne_fff("fFf;WIN;x"));
  EXPECT_FALSE(est_ligne_fff("FF;"));
}

// Every byte of code page 850 is converted as the system's iconv converts it, wherever the
// program's code page has the character; the others stay as they are.
TEST_F(Formats, CodePage850AgreesWithIconv) {
  iconv_t cd = iconv_open("WINDOWS-1252", "CP850");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int convertis = 0;
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* pin = in;
    char* pout = out;
    size_t nin = 1, nout = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok =
        iconv(cd, &pin, &nin, &pout, &nout) != static_cast<size_t>(-1) && pout - out == 1;
    const std::string r = depuis_cp850(std::string(1, static_cast<char>(b)));
    if (ok) {
      EXPECT_EQ(static_cast<unsigned char>(r[0]), static_cast<unsigned char>(out[0]))
          << std::hex << b;
      ++convertis;
    } else {
      EXPECT_EQ(static_cast<unsigned char>(r[0]), b) << std::hex << b;
    }
  }
  iconv_close(cd);
  EXPECT_GE(convertis, 54);
  EXPECT_EQ(depuis_cp850("abc;,"), "abc;,");
}

TEST_F(Formats, ColumnFieldsSplitOutsideDoubleQuotes) {
  struct Cas {
    const char* ligne;
    std::vector<std::string> champs;
  };
  const Cas cas[] = {
      {"A;B;;C", {"A", "B", "", "C"}},
      {" A ; B ", {"A", "B"}},
      {"\"A\";\"B\"", {"A", "B"}},
      {"DUPONT;\"PARIS; CLUB\";FRA", {"DUPONT", "PARIS; CLUB", "FRA"}},
      {"\"a;b\" ;c", {"a;b", "c"}},
      // A double quote inside an unquoted field splits as before.
      {"Paul \"Polo;x\";y", {"Paul \"Polo", "x", "y"}},
      // A quoted field never closed: split at every ";" as before.
      {"\"open;b;c", {"open", "b", "c"}},
      {"", {""}},
  };
  for (const Cas& c : cas) EXPECT_EQ(champs_colonnes(c.ligne), c.champs) << c.ligne;
}

TEST_F(Formats, ContextFilesCsvAndFixedColumns) {
  const std::string dir = std::string(VALDORE_TEST_OUTPUT_DIR) + "/import_formats";
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir + "/clubs.csv", std::ios::binary)
        << "5;club un\r\n;sans code\r\n12;Club Deux\r\n\r\n";
    std::ofstream(dir + "/ligues.txt", std::ios::binary)
        << "001 ILE DE FRANCE   \r\n002                \r\n  003 Bretagne\r\n";
  }
  Alo* csv = StrToAlo("(code nom)");
  auto c = lire_lignes_contexte(dir + "/clubs.csv", csv);
  ASSERT_EQ(c.size(), 2u);  // the line without code is dropped; reverse order
  EXPECT_EQ(c[0][0].second, "012");
  EXPECT_EQ(c[0][1].second, "CLUB DEUX");
  EXPECT_EQ(c[1][0].second, "005");
  Alo* fixes = StrToAlo("((code 1 3) (nom 5 15))");
  auto l = lire_lignes_contexte(dir + "/ligues.txt", fixes);
  ASSERT_EQ(l.size(), 2u);  // 002 has no name; lines are trimmed before the columns are cut
  EXPECT_EQ(l[1][0].second, "001");
  EXPECT_EQ(l[1][1].second, "ILE DE FRANCE");
  EXPECT_EQ(l[0][0].second, "003");
  EXPECT_EQ(l[0][1].second, "BRETAGNE");
  EXPECT_TRUE(lire_lignes_contexte(dir + "/absent.csv", csv).empty());
  liberer(csv);
  liberer(fixes);
}

TEST_F(Formats, CompetitionDocumentAndSexOfAText) {
  Alo* classes = StrToAlo("(tireur arbitre)");
  DocumentXml d = lire_document_competition(
      REELS + "ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML", classes);
  EXPECT_EQ(d.doctype, StrToSym("BaseCompetitionIndividuelle"));
  Alo* t = elements_document(d, StrToSym("tireur"));
  EXPECT_EQ(longueur(t), 188);
  EXPECT_EQ(AloToTexte(get_prop(car(t), StrToSym("nom"))), "YAHIAOUI");
  EXPECT_EQ(AloToTexte(get_prop(info_document(d), StrToSym("titrelong"))), "Challenge Lutetia");
  liberer_cellules(t);
  liberer_document_xml(d);
  liberer(classes);

  EXPECT_EQ(sexe_de_texte("F"), StrToSym("feminin"));
  EXPECT_EQ(sexe_de_texte("m"), StrToSym("masculin"));
  EXPECT_EQ(sexe_de_texte("Mixte"), StrToSym("mixte"));
  EXPECT_EQ(sexe_de_texte("X"), nullptr);

  // A file that breaks off raises with the place; nothing is kept.
  const std::string dir = std::string(VALDORE_TEST_OUTPUT_DIR) + "/import_formats";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/coupe.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE X>\r\n<X>\r\n<Tireurs>\r\n"
         "<Tireur ID=\"1\" Nom=\"A\"/>\r\n<Tireur ID=\"2\" Nom=\"B\r\n";
  Alo* voulus = StrToAlo("(tireur)");
  try {
    lire_document_competition(dir + "/coupe.xml", voulus);
    ADD_FAILURE() << "no error";
  } catch (const erreur_gene& e) {
    EXPECT_NE(std::string(e.what()).find("XML ERROR"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("ligne"), std::string::npos) << e.what();
  }
  liberer(voulus);
}

}  // namespace
}  // namespace valdore
