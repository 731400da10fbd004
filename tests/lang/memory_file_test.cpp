// The memory file: loading (clear and scrambled files, missing files), the line feeder's
// comments, and saving through the safe write.
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/scrambler.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "support/value_balance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace valdore {
namespace {

class FichierMemoire : public TestValeurs {
 protected:
  QTemporaryDir dossier;

  std::string chemin(const std::string& nom) { return dossier.path().toStdString() + "/" + nom; }
  std::string dir() { return dossier.path().toStdString(); }

  void ecrire_brut(const std::string& nom, const std::string& octets) {
    std::ofstream(chemin(nom), std::ios::binary) << octets;
  }
  std::string contenu(const std::string& nom) {
    std::ifstream in(chemin(nom), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The lines the value reader is handed, one per call of the feeder.
  static std::vector<std::string> lignes_lues(TMemoryFile& f, bool pv, bool xml) {
    std::vector<std::string> r;
    for (int i = 0; i < 100; ++i) {
      f.LigneSuivante(pv, xml);
      if (f.a_la_fin()) break;
      r.push_back(f.ligne_courante.substr(static_cast<size_t>(f.colonne - 1),
                                          static_cast<size_t>(f.longueur - f.colonne + 1)));
    }
    return r;
  }

  static std::string traces() {
    std::string t;
    for (const std::string& l : lignes_console()) t += l + "\n";
    return t;
  }
};

TEST_F(FichierMemoire, LoadsClearFilesWithAnyLineEnd) {
  // Every kind of line end, also in runs and across the sixteen-byte blocks of the search.
  ecrire_brut("clair.txt", "(a\r\nb)\nc\rd\n\n e\n\r\r\n0123456789abcdefghij\r\nk\r");
  TMemoryFile f(chemin("clair.txt"));
  ASSERT_TRUE(f.Charger(true));
  const std::vector<std::string> attendu = {
      "(a", "b)", "c", "d", "", " e", "", "", "0123456789abcdefghij", "k"};
  // The text stays in one block while the lines are only looked at, the feeder included.
  EXPECT_TRUE(f.lignes.en_bloc());
  EXPECT_EQ(f.lignes, attendu);
  f.LigneSuivante(false, false);
  EXPECT_EQ(f.ligne_courante, "(a");
  EXPECT_TRUE(f.lignes.en_bloc());
  // Asked for as strings, the same lines.
  EXPECT_EQ(f.lignes[8], "0123456789abcdefghij");
  EXPECT_FALSE(f.lignes.en_bloc());
  EXPECT_EQ(f.lignes, attendu);
  EXPECT_EQ(f.mode, '0');
  ecrire_brut("vide.txt", "");
  TMemoryFile v(chemin("vide.txt"));
  EXPECT_TRUE(v.Charger(true));
  EXPECT_TRUE(v.lignes.empty());
  Alo* forme = lire(v);
  EXPECT_EQ(forme, nullptr);
}

TEST_F(FichierMemoire, ScrambledFilesAreReadAndWrittenBackInClear) {
  const std::vector<std::string> clair = {"(def options", " [nom \"\xe9t\xe9\"]", "\tz)"};
  // Scrambled: "!" then the first line, the key position running on from line to line.
  std::string octets;
  int pos = 1;
  for (size_t i = 0; i < clair.size(); ++i)
    octets += (i == 0 ? "!" : "") + coder_pos(cle_principale(), pos, clair[i]) + "\r\n";
  ecrire_brut("brouille.txt", octets);
  TMemoryFile f(chemin("brouille.txt"));
  ASSERT_TRUE(f.Charger(true));
  EXPECT_EQ(f.mode, '1');
  EXPECT_EQ(f.lignes, clair);
  ASSERT_TRUE(f.Sauver(true));
  EXPECT_EQ(contenu("brouille.txt"), clair[0] + "\r\n" + clair[1] + "\r\n" + clair[2] + "\r\n");
  TMemoryFile g(chemin("brouille.txt"));
  ASSERT_TRUE(g.Charger(false));
  EXPECT_EQ(g.mode, '0');
  EXPECT_EQ(g.lignes, clair);
  // Creating with a mode keeps it for saving; loading starts again from '?'.
  TMemoryFile* h = TMemoryFile::CreateMode(chemin("brouille.txt"), '1');
  EXPECT_EQ(h->mode, '1');
  ASSERT_TRUE(h->Charger(false));
  EXPECT_EQ(h->mode, '0');
  TMemoryFile::Liberer(h);
  EXPECT_EQ(h, nullptr);
}

TEST_F(FichierMemoire, MissingFiles) {
  vider_lignes_console();
  TMemoryFile f(chemin("absent.txt"));
  EXPECT_FALSE(f.Charger(true));
  EXPECT_NE(traces().find("ERROR: "), std::string::npos) << traces();
  // The missing-file text, whether or not an earlier test of this run loaded the texts.
  EXPECT_NE(traces().find(texte("fic_existe_pas").substr(0, 8)), std::string::npos) << traces();

  vider_lignes_console();
  TMemoryFile g(chemin("assistant.txt"));
  EXPECT_FALSE(g.Charger(true));
  TMemoryFile h(chemin("other.txt"));
  EXPECT_FALSE(h.Charger(false));
  installer_roles_poste_fichiers({nullptr, [] { return true; }});
  TMemoryFile d(chemin("absent2.txt"));
  EXPECT_FALSE(d.Charger(true));  // a display station reports nothing
  installer_roles_poste_fichiers({});
  EXPECT_EQ(traces().find("ERROR"), std::string::npos) << traces();

  // A folder is not a file.
  TMemoryFile r(dir());
  EXPECT_FALSE(r.Charger(false));
}

// A document written on one line is one line, however long (interchange files often are).
TEST_F(FichierMemoire, AVeryLongLineStaysOneLine) {
  const std::string longue(LONGUEUR_LIGNE_MAX + LONGUEUR_LIGNE_MAX / 2, 'x');
  ecrire_brut("long.xml", longue + "\r\nfin\r\n");
  TMemoryFile f(chemin("long.xml"));
  ASSERT_TRUE(f.Charger(true));
  ASSERT_EQ(f.lignes.size(), 2u);
  EXPECT_EQ(f.lignes[0].size(), longue.size());
  EXPECT_EQ(f.lignes[1], "fin");
}

TEST_F(FichierMemoire, TheLastLineKeepsNoRoomOfTheWholeFile) {
  std::string texte;
  while (texte.size() < 200000) texte += "<Tireur ID=\"1\" Nom=\"MARTIN\"/>\n";
  ecrire_brut("plusieurs.xml", texte + "</fin>");
  for (int fois = 0; fois < 2; ++fois) {  // the second load reuses the room of the first
    TMemoryFile f(chemin("plusieurs.xml"));
    ASSERT_TRUE(f.Charger(true));
    EXPECT_EQ(f.lignes.back(), "</fin>");
    EXPECT_LT(f.lignes.back().capacity(), 1000u);
    EXPECT_EQ(f.lignes.front(), "<Tireur ID=\"1\" Nom=\"MARTIN\"/>");
  }
}

// The first byte above 127 from a place on, wherever it lies against the sixteen- and
// sixty-four-byte steps of the search; and the lines that hold one, the same in a loaded
// block as in a list of strings, the cut-off tail of a line shortened in its place counting
// for no line.
TEST_F(FichierMemoire, LinesHoldingBytesAbove127) {
  for (size_t place = 0; place < 140; ++place) {
    std::string t(150, 'a');
    t[place] = '\xE9';
    EXPECT_EQ(premier_non_ascii(t, 0), place);
    EXPECT_EQ(premier_non_ascii(t, place + 1), t.size());
  }
  EXPECT_EQ(premier_non_ascii("abc", 5), 3u);

  const std::string a70(70, 'a');
  ecrire_brut("hauts.txt", a70 + "\r\n\xE9" + a70 + "\r\n" + a70 + "\xE9\n\r\n" +
                               std::string(63, 'b') + "\xC3\xA9" + "c\r\n" + a70 + a70 +
                               "\nx\xFF\r\n" + a70);
  // The lines from i on that hold a byte above 127.
  auto hauts = [](const LignesFichier& l, size_t i) {
    std::vector<size_t> r;
    for (i = l.prochaine_non_ascii(i); i < l.size(); i = l.prochaine_non_ascii(i + 1))
      r.push_back(i);
    return r;
  };
  for (const bool en_bloc : {true, false}) {
    TMemoryFile f(chemin("hauts.txt"));
    ASSERT_TRUE(f.Charger(true));
    if (!en_bloc) f.lignes.vecteur();
    ASSERT_EQ(f.lignes.en_bloc(), en_bloc);
    ASSERT_EQ(f.lignes.size(), 8u);
    EXPECT_EQ(hauts(f.lignes, 0), (std::vector<size_t>{1, 2, 4, 6}));
    EXPECT_EQ(hauts(f.lignes, 5), (std::vector<size_t>{6}));
    f.lignes.raccourcir(2, 70);
    f.lignes.raccourcir(6, 1);
    EXPECT_EQ(hauts(f.lignes, 0), (std::vector<size_t>{1, 4}));
    EXPECT_EQ(f.lignes.prochaine_non_ascii(5), 8u);
    EXPECT_EQ(f.lignes.prochaine_non_ascii(9), 8u);
  }
}

TEST_F(FichierMemoire, CountOnTheFirstLine) {
  ecrire_brut("compte.txt", "12 entities\nA\nB\n");
  TMemoryFile f(chemin("compte.txt"));
  int n = -1;
  ASSERT_TRUE(charger_avec_compte(f, false, n));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(f.lignes, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(f.lignes.en_bloc());
  TMemoryFile g(chemin("absent.txt"));
  EXPECT_FALSE(charger_avec_compte(g, false, n));
  EXPECT_EQ(n, 0);
}

TEST_F(FichierMemoire, FeederRemovesComments) {
  struct Cas {
    std::vector<std::string> lignes;
    bool pv, xml;
    std::vector<std::string> attendu;
  };
  const Cas cas[] = {
      {{"a \"x;y\" ; comment", "; only a comment", "", "   ", "\tb\tc"},
       true,
       false,
       {"a \"x;y\" ", "b c"}},
      {{"a ; b"}, false, false, {"a ; b"}},
      {{"<a><!-- one", "two", "three --> <b/>", "<c/>"}, false, true, {"<a> <b/>", "<c/>"}},
      // A comment ends at its first "-->", quotes or not: a lone quote swallows nothing.
      {{"<!-- \"-->\" -->x"}, false, true, {"\" -->x"}},
      {{"<!-- a lone \" quote -->x", "<y/>"}, false, true, {"x", "<y/>"}},
      {{"<a/><!-- never ends", "more"}, false, true, {"<a/>"}},
      {{"<!-- x --><!-- y -->z"}, false, true, {"z"}},
      {{"<!-- x -->"}, false, true, {}},
      {{"a <!-- ; --> b"}, true, false, {"a <!-- "}},
      // Long lines, looked at sixteen bytes at a time: control characters, quotes and
      // comment starts anywhere, across the blocks too.
      {{"\t<Tireur ID=\"1\"\tNom=\"A;B\"\tClub=\"CERCLE\" ; the rest is a comment"},
       true,
       false,
       {"<Tireur ID=\"1\" Nom=\"A;B\" Club=\"CERCLE\" "}},
      {{"<Tireur ID=\"12345\" Nom=\"abcdefghijklmnopqrstuvwxyz\"/><!-- c --><Arbitre ID=\"2\"/>"},
       false,
       true,
       {"<Tireur ID=\"12345\" Nom=\"abcdefghijklmnopqrstuvwxyz\"/><Arbitre ID=\"2\"/>"}},
      {{"0123456789abcde<!-- at the end of a block -->fghijklmnopqrstuvwxyz0123456789"},
       false,
       true,
       {"0123456789abcdefghijklmnopqrstuvwxyz0123456789"}},
      {{"<a v=\"quoted <!-- not a comment --> text of some length\"/> <!-- but this is -->"},
       false,
       true,
       {"<a v=\"quoted <!-- not a comment --> text of some length\"/> "}},
      // The last bytes of a line are looked at as the last sixteen, partly seen already: a
      // quote among those seen counts once, control characters and comments in the rest.
      {{"abcdefghij\"lmnopqrs\" ;tail"}, true, false, {"abcdefghij\"lmnopqrs\" "}},
      {{"<Tireur ID=\"1\" Nom=\"X\"\t/>\t"}, false, false, {"<Tireur ID=\"1\" Nom=\"X\" /> "}},
      {{"0123456789abcdefghij<!--x-->k"}, false, true, {"0123456789abcdefghijk"}},
      {{"0123456789abcdefghij<"}, false, true, {"0123456789abcdefghij<"}},
      {{"\t\t\t                    \t<a/>"}, false, false, {"<a/>"}},
      {{"\t\t\t             \t\t"}, false, false, {}},
  };
  for (const Cas& c : cas) {
    TMemoryFile f("essai.xml");
    f.lignes = c.lignes;
    EXPECT_EQ(lignes_lues(f, c.pv, c.xml), c.attendu) << c.lignes.front();
  }
  // A line of some kilobytes (a document on one line) is looked at in its place, the same way.
  {
    const std::string x(5000, 'x');
    TMemoryFile f("essai.xml");
    f.lignes = {"\t\t" + x + "\t\"<!-- q\" <!-- c -->y\x01" + x};
    EXPECT_EQ(lignes_lues(f, false, true), (std::vector<std::string>{x + " \"<!-- q\" y " + x}));
  }
  // The alternative encoding named inside an XML comment is kept for the XML reader.
  TMemoryFile f("essai.xml");
  f.lignes = {"<!-- alt_encoding=\"windows-1251\"", "-->", "<x/>"};
  EXPECT_EQ(lignes_lues(f, false, true), (std::vector<std::string>{"<x/>"}));
  EXPECT_EQ(f.encodage_alternatif, "windows-1251");
  // Only inside a comment: the same words in an attribute after it name nothing.
  TMemoryFile g("essai.xml");
  g.lignes = {"<!-- plain --><x a=\"alt_encoding=&quot;\" alt_encoding=\"koi8-r\"/>"};
  lignes_lues(g, false, true);
  EXPECT_EQ(g.encodage_alternatif, "");
}

// Lines of every length and indent, plain or with a tab, a ";" or a "!" at every place: the
// feeder takes a plain line as it stands and looks at the others whole, with the same result
// as the rules give (tabs as blanks, ";" ending the line, a "!" that starts no comment kept).
TEST_F(FichierMemoire, FeederTakesEveryLineAsItsRulesGive) {
  auto attendu = [](std::string l, bool pv) {
    for (char& c : l)
      if (c == '\t') c = ' ';
    if (pv && l.find(';') != std::string::npos) l.resize(l.find(';'));
    const size_t d = l.find_first_not_of(' ');
    return d == std::string::npos ? std::vector<std::string>{}
                                  : std::vector<std::string>{l.substr(d)};
  };
  for (size_t longueur = 1; longueur <= 40; ++longueur) {
    for (size_t blancs = 0; blancs <= 20; ++blancs) {
      std::string ligne(blancs, ' ');
      for (size_t k = 0; k < longueur; ++k) ligne += static_cast<char>('a' + k % 26);
      struct Sorte {
        char c;
        bool pv, xml;
      };
      for (const Sorte& sorte : {Sorte{'\0', true, true}, Sorte{'\t', false, true},
                                 Sorte{';', true, false}, Sorte{'!', false, true}}) {
        for (size_t place = 0; place <= ligne.size(); ++place) {
          std::string l = ligne;
          if (sorte.c && place < l.size())
            l[place] = sorte.c;
          else if (sorte.c)
            continue;
          TMemoryFile f("essai.txt");
          f.lignes = {l};
          ASSERT_EQ(lignes_lues(f, sorte.pv, sorte.xml), attendu(l, sorte.pv)) << "\"" << l << "\"";
          if (!sorte.c) break;  // the plain line once
        }
      }
    }
  }
}

// The same lines loaded from a file, one after another, with LF, CR LF and CR line ends:
// cutting the text into lines tells which lines the feeder may take as they stand, a line
// that holds a tab, a "!" or another control character anywhere across the blocks of sixteen
// bytes, or begins or ends one, among them. Both feeders give every line as its rules say.
TEST_F(FichierMemoire, LoadedLinesAreFedAsTheirRulesGive) {
  std::vector<std::string> lignes;
  for (size_t longueur = 1; longueur <= 40; longueur += 3) {
    for (size_t blancs : {0, 3, 17}) {
      std::string ligne(blancs, ' ');
      for (size_t k = 0; k < longueur; ++k) ligne += static_cast<char>('a' + k % 26);
      lignes.push_back(ligne);
      for (const char c : {'\t', '!', '\x01'})
        for (size_t place = 0; place < ligne.size(); ++place) {
          std::string l = ligne;
          l[place] = c;
          lignes.push_back(l);
        }
    }
  }
  auto attendu = [](std::string l) {
    for (char& c : l)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    const size_t d = l.find_first_not_of(' ');
    return d == std::string::npos ? std::string() : l.substr(d);
  };
  for (const char* fin : {"\n", "\r\n", "\r"}) {
    std::string texte;
    for (const std::string& l : lignes) texte += l + fin;
    ecrire_brut("lignes.txt", texte);
    for (const bool xml : {false, true}) {
      for (const bool en_place : {false, true}) {
        TMemoryFile f(chemin("lignes.txt"));
        ASSERT_TRUE(f.Charger(false));
        ASSERT_TRUE(f.lignes.en_bloc());
        size_t attendue = 0;
        for (;;) {
          if (en_place) {
            f.LigneSuivanteXml(xml);
          } else {
            f.LigneSuivante(false, xml);
            f.ligne_xml = f.ligne_courante.data();
            f.taille_xml = f.ligne_courante.size();
          }
          const std::string_view vue(f.ligne_xml, f.taille_xml);
          if (!vue.empty() && vue[0] == MARQUE_FIN) break;
          // A "!" is only a matter when XML comments are removed: no comment here.
          while (attendue < lignes.size() && attendu(lignes[attendue]).empty()) ++attendue;
          ASSERT_LT(attendue, lignes.size());
          EXPECT_EQ(vue.substr(static_cast<size_t>(f.colonne - 1)), attendu(lignes[attendue]))
              << "line " << attendue << " \"" << lignes[attendue] << "\"";
          ++attendue;
        }
        EXPECT_EQ(attendue, lignes.size());
      }
    }
  }
}

TEST_F(FichierMemoire, InitResetsEverything) {
  TMemoryFile f("x.txt", '1');
  f.lignes = {"a", "b"};
  f.LigneSuivante(true, false);
  f.position_cle = 7;
  f.Init();
  EXPECT_TRUE(f.lignes.empty());
  EXPECT_EQ(f.ligne_suivante, 0);
  EXPECT_EQ(f.ligne_courante, "");
  EXPECT_EQ(f.colonne, 1);
  EXPECT_EQ(f.longueur, 0);
  EXPECT_EQ(f.mode, '?');
  EXPECT_EQ(f.position_cle, 1);
  EXPECT_EQ(f.nom_fichier, "x.txt");
}

TEST_F(FichierMemoire, SaveIsSafe) {
  ecrire_brut("sauve.txt", "old\r\n");
  TMemoryFile f(chemin("sauve.txt"));
  f.lignes = {"line 1", "line 2"};
  ASSERT_TRUE(f.Sauver());
  EXPECT_EQ(contenu("sauve.txt"), "line 1\r\nline 2\r\n");
  // A failing save keeps the old content and reports false: here the target has become a
  // folder holding a file, so the new text cannot be renamed over it.
  std::filesystem::remove(chemin("sauve.txt"));
  std::filesystem::create_directory(chemin("sauve.txt"));
  ecrire_brut("sauve.txt/keep.txt", "kept");
  EXPECT_FALSE(f.Sauver());
  EXPECT_EQ(contenu("sauve.txt/keep.txt"), "kept");
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir())) {
    (void)e;
    ++n;
  }
  EXPECT_EQ(n, 1u) << "no temporary file left";
  TMemoryFile g(chemin("no_folder/x.txt"));
  g.lignes = {"a"};
  EXPECT_FALSE(g.Sauver());
}

TEST_F(FichierMemoire, ObjectsAsLines) {
  struct Etrange : Etranger {};
  Etrange e;
  Alo* o = StrToAlo("{[a 1] [b \"x y\"] [c (1 {[d 2]})]}");
  put_prop(o, &e, StrToSym("MemoryFile"));
  TMemoryFile f("o.txt");
  ajouter_objet_lignes(f, "R", o);
  EXPECT_EQ(f.lignes,
            (std::vector<std::string>{"{[a 1]", " [b \"x y\"]", " [c (1 {[d 2]})]", "} "}));
  Alo* vide = creer_objet();
  TMemoryFile g("v.txt");
  ajouter_objet_lignes(g, "R", vide);
  ajouter_objet_lignes(g, "R", IntToEnt(3));
  EXPECT_EQ(g.lignes, (std::vector<std::string>{"{", "} "}));
  installer_roles_poste_fichiers({[] { return true; }, nullptr});
  TMemoryFile h("a.txt");
  ajouter_objet_lignes(h, "R", o);
  installer_roles_poste_fichiers({});
  EXPECT_TRUE(h.lignes.empty()) << "nothing on an auxiliary station";
  // The lines read back as the object.
  Alo* relu = lire(f);
  EXPECT_EQ(AloToStrOpt("R", relu), "{[a 1] [b \"x y\"] [c (1 {[d 2]})]}");
  liberer(relu);
  liberer(vide);
  liberer(o);
}

}  // namespace
}  // namespace valdore
