// The XML reader: federation files in the 2019 layouts and the older one (hand-written
// fixtures in UTF-8 and Latin-1, and the real files of the shared fixtures), the declared
// encoding and the conversion of UTF-8 content, entities and character references, the
// order and shape of the objects made, the errors with their place (and nothing kept after
// one), the nesting bound, the object stored inside an attribute, and the UTF-8 file
// conversion command.
#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "build_paths.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "platform/dialogs.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/value_balance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace valdore {
namespace {

const std::string DONNEES = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/xml/";
const std::string REELS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/";

// The stored text, as it is (display texts are trimmed).
std::string attr(Alo* objet, const char* cle) { return texte_atome(get_prop(objet, sym(cle))); }

// The elements of one kind in document order (the reader keeps them in reverse).
std::vector<Alo*> elements(Alo* cible, const char* genre) {
  std::vector<Alo*> r;
  for (Alo* l = get_prop(cible, sym(genre)); l; l = cdr(l)) r.insert(r.begin(), car(l));
  return r;
}

std::vector<std::string> cles(Alo* objet) {
  std::vector<std::string> r;
  for (Propriete* p = static_cast<Objet*>(objet)->premiere; p; p = p->suivant)
    r.push_back(p->cle->nom);
  return r;
}

// A memory file holding the text, split at line ends as a loaded file is.
void remplir(TMemoryFile& f, const std::string& texte) {
  std::string ligne;
  for (size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\n') {
      if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
      f.lignes.push_back(ligne);
      ligne.clear();
    } else {
      ligne += texte[i];
    }
  }
  if (!ligne.empty()) f.lignes.push_back(ligne);
}

class LecteurXml : public TestValeurs {
 protected:
  essai::GardeServices garde_;
  essai::InteractionScriptee& port_ = essai::port_scripte();
  Alo* voulus = nullptr;

  void SetUp() override {
    TestValeurs::SetUp();
    fixer_codage_choisi(CHARSET_DEFAUT, "", "Default encoding");
    vider_encodages_xml();
    voulus = cons(sym("tireur"), cons(sym("arbitre"), cons(sym("equipe"), nullptr)));
  }
  void TearDown() override {
    liberer(voulus);
    fixer_codage_choisi(CHARSET_DEFAUT, "", "Default encoding");
    vider_encodages_xml();
    TestValeurs::TearDown();
  }

  // The answer of the encoding choice (0-based item), which comes after an information.
  void choisir_a_la_conversion(int index) {
    port_.ajouter_reponse(essai::ReponseScriptee::choisir(index + 1));
  }

  Alo* lire_fichier(const std::string& chemin, Symbole** racine = nullptr,
                    Symbole** doctype = nullptr) {
    TMemoryFile f(chemin);
    EXPECT_TRUE(f.Charger(true)) << chemin;
    return lire_document_xml(f, sym("infoCompe"), voulus, false, racine, doctype);
  }

  Alo* lire_texte(const std::string& texte, bool mode = false) {
    TMemoryFile f("test.xml");
    remplir(f, texte);
    return lire_document_xml(f, sym("infoCompe"), voulus, mode);
  }

  // The message of the error that reading the text raises ("" when none).
  std::string erreur_de(const std::string& texte, bool mode = false) {
    try {
      Alo* r = lire_texte(texte, mode);
      liberer(r);
    } catch (const erreur_gene& e) {
      return e.message();
    }
    return "";
  }
};

const char* const ENTETE = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";

// ---- hand-written federation files ----

TEST_F(LecteurXml, Extended2019CompetitionInUtf8WithMark) {
  choisir_a_la_conversion(0);
  Symbole* racine = nullptr;
  Symbole* doctype = nullptr;
  Alo* r = lire_fichier(DONNEES + "competition_2019_etendu_utf8.xml", &racine, &doctype);
  EXPECT_EQ(racine, sym("competitionindividuelle"));
  EXPECT_EQ(doctype, sym("competitionindividuelle"));
  EXPECT_EQ(encodage_xml(), "utf-8");

  // The encoding was asked for: information, then the list of the known code pages.
  ASSERT_EQ(port_.posees().size(), 2u);
  EXPECT_EQ(port_.posees()[0].genre, essai::QuestionPosee::Genre::message);
  EXPECT_EQ(port_.texte(1), "&ENCODING");  // the title alone
  const std::vector<std::string> choix = port_.posees()[1].choix;
  ASSERT_EQ(choix.size(), 13u);
  EXPECT_EQ(choix[0],
            "Occidental encoding : English, Fran\xE7"
            "ais...  (iso-8859-1)");
  EXPECT_EQ(choix[5], "Central Europe encoding (windows-1250)");
  EXPECT_EQ(port_.posees()[1].preselection, 1);  // the first item

  // Only the fencers and referees right under the root's lists; those of the phases are
  // walked over.
  const auto tireurs = elements(r, "tireur");
  const auto arbitres = elements(r, "arbitre");
  ASSERT_EQ(tireurs.size(), 3u);
  ASSERT_EQ(arbitres.size(), 1u);
  EXPECT_EQ(car(get_prop(r, sym("tireur"))), tireurs[2]);  // reverse document order
  EXPECT_EQ(attr(tireurs[0], "prenom"), "J\xE9r\xF4me");
  EXPECT_EQ(attr(tireurs[0], "club"), "LYON ESCRIME");  // blanks reduced for fencers
  EXPECT_EQ(attr(tireurs[1], "nom"), "LUKASIEWICZ");    // Ł has no Latin-1 letter
  EXPECT_EQ(attr(tireurs[1], "club"), "AZS Wroclaw");
  EXPECT_EQ(attr(tireurs[2], "nom"), "M\xDCLLER");
  EXPECT_EQ(cles(tireurs[2]),
            (std::vector<std::string>{"id", "nom", "prenom", "sexe", "lateralite", "nation", "club",
                                      "idorigine", "classement", "statut"}));
  EXPECT_EQ(attr(arbitres[0], "nom"), "O'NEIL");
  EXPECT_EQ(attr(arbitres[0], "prenom"), "Se\xE1n");
  EXPECT_EQ(attr(arbitres[0], "club"), "  DUBLIN   FC ");  // not reduced for referees

  const auto info = elements(r, "infocompe");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(attr(info[0], "titrecourt"),
            "\xC9p\xE9"
            "e Lyon");
  EXPECT_EQ(attr(info[0], "titrelong"),
            "Tournoi d'\xE9p\xE9"
            "e de Lyon \x97 Ville-Lumi\xE8re");
  EXPECT_EQ(attr(info[0], "urlorganisateur"), "http://example.org/?a=1&b=2");
  EXPECT_EQ(attr(info[0], "version"), "3.3");
  liberer(r);
}

TEST_F(LecteurXml, Federation2019TeamBaseInLatin1WithCrLf) {
  Alo* r = lire_fichier(DONNEES + "base_2019_fie_equipes_latin1.xml");
  EXPECT_TRUE(port_.posees().empty());  // nothing to convert
  EXPECT_EQ(encodage_xml(), "iso-8859-1");
  const auto tireurs = elements(r, "tireur");
  const auto equipes = elements(r, "equipe");
  ASSERT_EQ(tireurs.size(), 3u);
  ASSERT_EQ(equipes.size(), 2u);  // elements with an empty content
  EXPECT_EQ(get_prop(r, sym("arbitre")), nullptr);
  EXPECT_EQ(attr(tireurs[0], "nom"), "LEF\xC8VRE");
  EXPECT_EQ(attr(tireurs[0], "prenom"), "Ana\xEFs");
  EXPECT_EQ(attr(tireurs[0], "equipe"), "10");
  EXPECT_EQ(attr(tireurs[2], "club"), "G\xD6TEBORG FK");
  EXPECT_EQ(attr(equipes[0], "nom"), "FRANCE 1");
  EXPECT_EQ(attr(equipes[1], "points"), "80");
  EXPECT_EQ(attr(elements(r, "infocompe")[0], "titrelong"), "Coupe d'Europe de G\xF6teborg");
  liberer(r);
}

TEST_F(LecteurXml, OlderLayoutTeamCompetitionInLatin1) {
  Alo* r = lire_fichier(DONNEES + "competition_avant2019_equipes_latin1.xml");
  const auto equipes = elements(r, "equipe");
  ASSERT_EQ(equipes.size(), 2u);
  // The members inside each team are passed over, not read.
  EXPECT_EQ(get_prop(r, sym("tireur")), nullptr);
  EXPECT_EQ(attr(equipes[0], "nom"), "PARIS UC");
  EXPECT_EQ(attr(equipes[1], "nom"), "MARSEILLE & PROVENCE");
  // A value over two lines: joined with nothing between, the leading blanks passed over.
  EXPECT_EQ(attr(elements(r, "infocompe")[0], "titrelong"), "Championnat de France par \xE9quipes");
  EXPECT_EQ(attr(elements(r, "infocompe")[0], "lieu"), "Besan\xE7on");
  // Character references: into Latin-1, or transliterated.
  const auto arbitres = elements(r, "arbitre");
  ASSERT_EQ(arbitres.size(), 1u);
  EXPECT_EQ(attr(arbitres[0], "club"),
            "L\xF3"
            "dz <AZS>");
  EXPECT_EQ(attr(arbitres[0], "nom"),
            "GARC\xCD"
            "A");
  liberer(r);
}

TEST_F(LecteurXml, SingleLineUtf8FileIsConvertedWhole) {
  choisir_a_la_conversion(0);
  Alo* r = lire_fichier(DONNEES + "competition_2019_fie_utf8_une_ligne.xml");
  EXPECT_EQ(encodage_xml(), "utf-8");  // declared "utf8"
  EXPECT_EQ(attr(elements(r, "infocompe")[0], "titrelong"), "Grand Prix de S\xE9oul");
  const auto tireurs = elements(r, "tireur");
  ASSERT_EQ(tireurs.size(), 3u);
  EXPECT_EQ(attr(tireurs[1], "club"), "P\xF4le France");
  EXPECT_EQ(attr(tireurs[2], "nom"), "\x8EIVKOVIC");  // Ž is in the page, Ć transliterated
  EXPECT_EQ(attr(elements(r, "arbitre")[0], "nom"),
            "N\xDA\xD1"
            "EZ");
  liberer(r);
}

// A file loaded from the disk keeps its text in one block: each line is converted in its
// place there, and a line that grows (roman numerals and their transliteration) leaves the
// block for strings, with every line and its number kept.
TEST_F(LecteurXml, Utf8FileLoadedFromTheDiskIsConvertedLineByLine) {
  const std::string chiffres = "\xE2\x85\xB7\xE2\x85\xB7\xE2\x85\xB7\xE2\x85\xB7\xE2\x85\xB7";
  const std::string latin1_chiffres = *utf8_vers_codage_souple(chiffres, "iso-8859-1");
  QTemporaryDir dossier;
  const std::string corps =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r><L>\r\n"
      "<Tireur Nom=\"\xC3\x89LO\xC3\x8FSE\" Ville=\"B\xC3\xA9ziers\"/>\r\n";
  for (const bool grandit : {false, true}) {
    const std::string chemin = dossier.path().toStdString() + (grandit ? "/g.xml" : "/p.xml");
    std::ofstream(chemin, std::ios::binary)
        << corps << (grandit ? "<Tireur Nom=\"" + chiffres + "\"/>\r\n" : std::string())
        << "<Tireur Nom=\"Z\xC3\xA9ro\"/>\r\n</L></r>\r\n";
    choisir_a_la_conversion(0);
    Alo* r = lire_fichier(chemin);
    const auto tireurs = elements(r, "tireur");
    ASSERT_EQ(tireurs.size(), grandit ? 3u : 2u);
    EXPECT_EQ(attr(tireurs.front(), "nom"), "\xC9LO\xCFSE");
    EXPECT_EQ(attr(tireurs.front(), "ville"), "B\xE9ziers");
    if (grandit) EXPECT_EQ(attr(tireurs[1], "nom"), latin1_chiffres);
    EXPECT_EQ(attr(tireurs.back(), "nom"), "Z\xE9ro");
    liberer(r);

    // A fault after the converted lines keeps its line and its converted column.
    std::ofstream(chemin, std::ios::binary)
        << corps << (grandit ? "<Tireur Nom=\"" + chiffres + "\"/>\r\n" : std::string())
        << "<Tireur Nom=\"Z\xC3\xA9ro\" x/>\r\n</L></r>\r\n";
    choisir_a_la_conversion(0);
    TMemoryFile f(chemin);
    ASSERT_TRUE(f.Charger(false));
    EXPECT_TRUE(f.lignes.en_bloc());
    std::string message;
    try {
      Alo* lu = lire_document_xml(f, sym("infoCompe"), voulus, false);
      liberer(lu);
    } catch (const erreur_gene& e) {
      message = e.message();
    }
    EXPECT_EQ(message, std::string("attribut non suivi de = (ligne ") + (grandit ? "5" : "4") +
                           ", colonne 21)");
    EXPECT_EQ(f.lignes.en_bloc(), !grandit);
  }
}

TEST_F(LecteurXml, Utf8DocumentOnOneLineIsConvertedWhole) {
  // Declaration and document on one line: accented runs shrink the text, roman numerals
  // grow it (their transliteration), a stray byte stays as it is, and the ASCII between
  // them keeps its place.
  const std::string chiffres = "\xE2\x85\xB7\xE2\x85\xB7\xE2\x85\xB7\xE2\x85\xB7\xE2\x85\xB7";
  const std::string latin1_chiffres = *utf8_vers_codage_souple(chiffres, "iso-8859-1");
  ASSERT_GT(latin1_chiffres.size(), chiffres.size() + 2);
  const std::string texte =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><L>"
      "<Tireur Nom=\"\xC3\x89LO\xC3\x8FSE\" Club=\"a\xFF"
      "b\"/>"
      "<Tireur Nom=\"" +
      chiffres +
      "\" Ville=\"B\xC3\xA9ziers\"/>"
      "<Tireur Nom=\"Z\xC3\xA9ro\"/></L></r>";
  choisir_a_la_conversion(0);
  Alo* r = lire_texte(texte);
  const auto tireurs = elements(r, "tireur");
  ASSERT_EQ(tireurs.size(), 3u);
  EXPECT_EQ(attr(tireurs[0], "nom"), "\xC9LO\xCFSE");
  EXPECT_EQ(attr(tireurs[0], "club"),
            "a\xFF"
            "b");
  EXPECT_EQ(attr(tireurs[1], "nom"), latin1_chiffres);
  EXPECT_EQ(attr(tireurs[1], "ville"), "B\xE9ziers");
  EXPECT_EQ(attr(tireurs[2], "nom"), "Z\xE9ro");
  liberer(r);

  // A fault after the converted text is placed in the converted line.
  choisir_a_la_conversion(0);
  EXPECT_EQ(erreur_de("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><L>"
                      "<Tireur Nom=\"\xC3\xA9\xC3\xA9\xC3\xA9\" x/></L></r>"),
            "attribut non suivi de = (ligne 1, colonne 64)");
}

TEST_F(LecteurXml, RepeatedValuesAreSharedOnlyWithUniqueStrings) {
  const std::string texte = std::string(ENTETE) +
                            "<r><L><Tireur Nation=\"FRA\" Club=\"X\"/><Tireur Nation=\"ITA\"/>"
                            "<Tireur Nation=\"FRA\" Club=\"Y\"/></L></r>";
  // Unique strings: one value for each text, the same from one document to the next.
  fixer_chaines_uniques(true);
  Alo* r = lire_texte(texte);
  Alo* r2 = lire_texte(texte);
  fixer_chaines_uniques(false);
  auto t = elements(r, "tireur");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(get_prop(t[0], sym("nation")), get_prop(t[2], sym("nation")));
  EXPECT_EQ(get_prop(t[0], sym("nation")), get_prop(elements(r2, "tireur")[0], sym("nation")));
  EXPECT_EQ(attr(t[1], "nation"), "ITA");
  EXPECT_EQ(attr(t[2], "club"), "Y");
  liberer(r);
  liberer(r2);
  // Without them every value is its own, freed with its object.
  r = lire_texte(texte);
  t = elements(r, "tireur");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NE(get_prop(t[0], sym("nation")), get_prop(t[2], sym("nation")));
  EXPECT_EQ(attr(t[2], "nation"), "FRA");
  liberer(r);

  // Within one element too, a value with its blanks reduced included.
  fixer_chaines_uniques(true);
  r = lire_texte(std::string(ENTETE) +
                 "<r><L><Tireur Nom=\" Un  Deux \" Prenom=\"Un Deux\" Nation=\"FRA\" "
                 "Club=\"FRA\"/></L></r>");
  fixer_chaines_uniques(false);
  t = elements(r, "tireur");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(attr(t[0], "nom"), "Un Deux");
  EXPECT_EQ(get_prop(t[0], sym("nom")), get_prop(t[0], sym("prenom")));
  EXPECT_EQ(get_prop(t[0], sym("nation")), get_prop(t[0], sym("club")));
  liberer(r);
}

TEST_F(LecteurXml, AlternativeEncodingOfACommentIsProposed) {
  // Accepted: the file goes into windows-1251.
  port_.ajouter_reponse(essai::ReponseScriptee::oui());
  Alo* r = lire_fichier(DONNEES + "base_cyrillique_utf8.xml");
  ASSERT_EQ(port_.posees().size(), 1u);
  EXPECT_NE(port_.texte(0).find(" Cyrillic encoding (windows-1251)"), std::string::npos);
  EXPECT_EQ(encodage_xml(), "windows-1251");
  EXPECT_EQ(encodage_alternatif_xml(), "windows-1251");
  const auto tireurs = elements(r, "tireur");
  ASSERT_EQ(tireurs.size(), 2u);
  EXPECT_EQ(attr(tireurs[0], "nom"), "\xD9\xD3\xCA\xC8\xCD\xC0");
  EXPECT_EQ(translitterer(attr(tireurs[0], "nom")), "SHCHUKINA");
  EXPECT_EQ(translitterer(attr(tireurs[1], "nom")), "ELKINA");
  liberer(r);

  // Refused: the list of code pages comes; cancelling it stops the reading with "annuler"
  // and keeps nothing.
  port_.effacer();
  port_.ajouter_reponse(essai::ReponseScriptee::non());
  port_.ajouter_reponse(essai::ReponseScriptee::annuler());
  TMemoryFile f(DONNEES + "base_cyrillique_utf8.xml");
  ASSERT_TRUE(f.Charger(false));
  const std::vector<std::string> avant = f.lignes;
  std::string erreur;
  lire_entete_xml(f, erreur, false);
  EXPECT_EQ(erreur, "annuler");
  EXPECT_EQ(f.lignes, avant);  // not converted
  EXPECT_EQ(port_.posees().size(), 3u);
}

// ---- the real files of federations and other programs ----

TEST_F(LecteurXml, RealInterchangeFiles) {
  struct Cas {
    const char* fichier;
    bool utf8;
    const char* genre;
    size_t index;
    const char* cle;
    const char* attendu;
  };
  const Cas cas[] = {
      {"ffe-entrylist-EHBEN-iso8859-1-oneline.xml", false, "infocompe", 0, "titrelong",
       "Championnats du Rh\xF4ne 2014"},
      {"ffe-entrylist-EHBEN-iso8859-1-oneline.xml", false, "tireur", 0, "nom", "CHAFII"},
      {"ffe-entrylist-FHBEN-iso8859-1-oneline.xml", false, "infocompe", 0, "arme", "F"},
      {"ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML", false, "tireur", 0, "nom",
       "YAHIAOUI"},
      {"ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML", false, "arbitre", 0, "nom",
       "SZOKE"},
      {"ffe-entrylist-team-declared-iso8859-1-ascii.XML", false, "equipe", 0, "nation", "FRA"},
      {"ffe-entrylist-team-declared-iso8859-1-ascii.XML", false, "tireur", 0, "equipe",
       "AULNAY CE 1"},
      {"fencingtime-style-fixture-combined_v0v1.xml", true, "tireur", 0, "nom", "MLODY"},
      {"fencingtime-style-fixture-combined_v0v1.xml", true, "infocompe", 0, "titrelong",
       "IV Puchar Polski Weteran\xF3w Gdansk 2026"},
      {"fencingtime-style-fixture-no_dob.xml", true, "tireur", 2, "nom", "DABROWSKA"},
      {"fencingtime-style-fixture-single_category.xml", true, "tireur", 3, "nom", "W\xD3JCIK"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    port_.effacer();
    if (c.utf8) choisir_a_la_conversion(0);
    Alo* r = lire_fichier(REELS + c.fichier);

    // As many objects as the file has elements of each kind.
    std::ifstream in(REELS + c.fichier, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string octets = s.str();
    for (const char* genre : {"Tireur", "Arbitre", "Equipe"}) {
      size_t n = 0;
      for (size_t p = octets.find(std::string("<") + genre + " "); p != std::string::npos;
           p = octets.find(std::string("<") + genre + " ", p + 1))
        ++n;
      EXPECT_EQ(elements(r, minuscules(genre).c_str()).size(), n) << genre;
    }
    const auto liste = elements(r, c.genre);
    ASSERT_GT(liste.size(), c.index);
    EXPECT_EQ(attr(liste[c.index], c.cle), c.attendu);
    EXPECT_EQ(port_.reponses_en_attente(), 0u);
    liberer(r);
  }
}

// ---- shape of the objects ----

TEST_F(LecteurXml, OrderRepeatedAttributesAndBlankReduction) {
  Alo* r = lire_texte(std::string(ENTETE) +
                      "<r><L>\n"
                      "  <Tireur ID=\"1\" Nom=\"  A   B \" Nom=\"C  D \"/>\n"
                      "  <Tireur ID = \"2\" x=\"1\" ID=\"3\"/>\n"
                      "</L><M><Arbitre Nom=\" X  Y \"/><Club Nom=\" X  Y \"/></M></r>");
  const auto tireurs = elements(r, "tireur");
  ASSERT_EQ(tireurs.size(), 2u);
  EXPECT_EQ(cles(tireurs[0]), (std::vector<std::string>{"id", "nom"}));
  EXPECT_EQ(attr(tireurs[0], "nom"), "C D");  // first place, last value, reduced
  EXPECT_EQ(cles(tireurs[1]), (std::vector<std::string>{"id", "x"}));
  EXPECT_EQ(attr(tireurs[1], "id"), "3");
  EXPECT_EQ(attr(elements(r, "arbitre")[0], "nom"), " X  Y ");
  EXPECT_EQ(get_prop(r, sym("club")), nullptr);  // not wanted
  liberer(r);

  // Many attributes on one element keep the same rules.
  std::string balise = "<Tireur";
  for (int i = 0; i < 40; ++i)
    balise += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  balise += " a3=\"x\" a30=\"y\"/>";
  r = lire_texte(std::string(ENTETE) + "<r><L>" + balise + "</L></r>");
  const auto un = elements(r, "tireur");
  ASSERT_EQ(un.size(), 1u);
  const auto k = cles(un[0]);
  ASSERT_EQ(k.size(), 40u);
  EXPECT_EQ(k[3], "a3");
  EXPECT_EQ(k[39], "a39");
  EXPECT_EQ(attr(un[0], "a3"), "x");
  EXPECT_EQ(attr(un[0], "a30"), "y");
  EXPECT_EQ(attr(un[0], "a31"), "31");
  liberer(r);

  // Two blanks in a row are found wherever they lie in a long value (the search goes many
  // bytes at a time); single blanks alone leave the value as it is.
  std::string lignes;
  for (size_t place = 1; place < 40; ++place)
    lignes += "<Tireur ID=\"" + std::to_string(place) + "\" Nom=\"" + std::string(place, 'a') +
              "  " + std::string(40 - place, 'b') + "\"/>";
  const std::string simples = "a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4";
  lignes += "<Tireur ID=\"0\" Nom=\"" + simples + "\"/>";
  r = lire_texte(std::string(ENTETE) + "<r><L>" + lignes + "</L></r>");
  const auto longs = elements(r, "tireur");
  ASSERT_EQ(longs.size(), 40u);
  for (Alo* t : longs) {
    const int place = std::stoi(attr(t, "id"));
    const std::string attendu = place == 0 ? simples
                                           : std::string(static_cast<size_t>(place), 'a') + " " +
                                                 std::string(40 - static_cast<size_t>(place), 'b');
    EXPECT_EQ(attr(t, "nom"), attendu) << "blanks at " << place;
  }
  liberer(r);
}

// Names of every length up to 20, with digits, "-", "." or ":" at every place, end at each
// character that ends a name ("=", a blank, ">", "/"), the name looked at eight bytes at a
// time: the attributes' names come out whole, and the walked elements' closing tags match.
TEST_F(LecteurXml, NamesEndWhereverTheirEndFalls) {
  for (size_t longueur = 1; longueur <= 20; ++longueur) {
    for (const char autre : {'7', '-', '.', ':'}) {
      for (size_t place = 0; place < longueur; ++place) {
        std::string nom(longueur, 'q');
        if (place > 0) nom[place] = autre;  // a name begins with a letter
        SCOPED_TRACE(nom);
        Alo* r = lire_texte(std::string(ENTETE) + "<r><L><Tireur " + nom + "=\"1\" " + nom +
                            "b =\"2\"/><X" + nom + "/><Y" + nom + "></Y" + nom + "><Tireur z" +
                            nom + "=\"3\"></Tireur></L></r>");
        const auto tireurs = elements(r, "tireur");
        ASSERT_EQ(tireurs.size(), 2u);
        std::string bas = nom;
        for (char& c : bas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(attr(tireurs[0], bas.c_str()), "1");
        EXPECT_EQ(attr(tireurs[0], (bas + "b").c_str()), "2");
        EXPECT_EQ(attr(tireurs[1], ("z" + bas).c_str()), "3");
        liberer(r);
      }
    }
  }
}

// Lines of a loaded file are read in their place in the loaded text, where a line ends at
// a CR or LF rather than at the end of a string. A document split at every place reads the
// same (objects, or error and its place, and the line left current) whether its lines are
// strings or the text loaded from a file with LF, CR LF or CR line ends.
TEST_F(LecteurXml, LoadedTextReadsAsItsLines) {
  const std::string corps =
      "<r a=\"1\"><L><Tireur ID=\"1\" Nom=\"Du pont\" Prenom=\"A<!-- c -->B\"/>"
      "<Tireur ID=\"2\" Club=\"X &amp; Y\"  Ville = \"Lyon\" /><!-- vu --><Arbitre ID=\"3\"/></L"
      "><M><Arbitre ID=\"4\" x=\"1/></M></r>";
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::string chemin = dossier.path().toStdString() + "/lignes.xml";
  // What a reading gives: the objects read or the error, and the current line after it.
  const auto lire = [&](TMemoryFile& f) {
    std::string r;
    try {
      Alo* o = lire_document_xml(f, sym("infoCompe"), voulus, false);
      r = AloToStr(o);
      liberer(o);
    } catch (const erreur_gene& e) {
      r = "error " + e.message();
    }
    return r + " | " + f.ligne_courante;
  };
  for (size_t coupe = 0; coupe <= corps.size(); ++coupe) {
    const std::string texte =
        std::string(ENTETE) + corps.substr(0, coupe) + "\n" + corps.substr(coupe);
    SCOPED_TRACE(texte);
    TMemoryFile en_chaines("lignes.xml");
    remplir(en_chaines, texte);
    const std::string attendu = lire(en_chaines);
    for (const char* fin : {"\n", "\r\n", "\r"}) {
      std::string octets;
      for (const char c : texte) octets += c == '\n' ? std::string(fin) : std::string(1, c);
      std::ofstream(chemin, std::ios::binary) << octets;
      TMemoryFile charge(chemin);
      ASSERT_TRUE(charge.Charger(false));
      ASSERT_TRUE(charge.lignes.en_bloc());
      EXPECT_EQ(lire(charge), attendu) << "line end "
                                       << (fin[0] == '\n' ? "LF"
                                           : fin[1]       ? "CR LF"
                                                          : "CR");
    }
  }
  // Whole, the document reads its elements up to the unclosed value.
  TMemoryFile f("lignes.xml");
  remplir(f, std::string(ENTETE) + corps);
  EXPECT_NE(lire(f).find("chaine non termin\xE9"), std::string::npos);
}

// Between two calls of the reader the current line is the memory file's own: a caller that
// reads element by element finds it there.
TEST_F(LecteurXml, CurrentLineIsTheFilesBetweenCalls) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::string chemin = dossier.path().toStdString() + "/appels.xml";
  std::ofstream(chemin, std::ios::binary)
      << ENTETE << "<r>\n  <Tireur ID=\"1\" Nom=\"A\"/>\n  <Tireur ID=\"2\"/>\n</r>\n";
  TMemoryFile f(chemin);
  ASSERT_TRUE(f.Charger(false));
  std::string erreur;
  lire_entete_xml(f, erreur, true);
  ASSERT_EQ(erreur, "");
  Symbole* racine = nullptr;
  OuvrirStructureXML(f, racine, true);
  EXPECT_EQ(f.ligne_courante, "<r>");
  lire_attributs(f, true);
  ASSERT_EQ(f.ligne_courante[static_cast<size_t>(f.colonne - 1)], '>');
  ++f.colonne;
  // The empty elements of the next lines, up to the closing tag.
  sauter_elements_xml(f, true);
  EXPECT_EQ(f.ligne_courante, "</r>");
  EXPECT_EQ(f.colonne, 1);
}

TEST_F(LecteurXml, WantedDepthAndEmptyChildren) {
  const std::string doc = std::string(ENTETE) +
                          "<!DOCTYPE r>\n"
                          "<r a=\"1\"><L><Tireur ID=\"1\"><Membre x=\"1\"/>\n"
                          "<Membre x=\"2\" /></Tireur>\n"
                          "<G><Tireur ID=\"deep\"/></G></L>\n"
                          "<Tireur ID=\"shallow\"/><Vide/><Vide></Vide></r>";
  Alo* r = lire_texte(doc);
  const auto t = elements(r, "tireur");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(attr(t[0], "id"), "1");
  liberer(r);

  // The same walk one level deeper.
  TMemoryFile f("test.xml");
  remplir(f, doc);
  r = lire_document_xml(f, sym("infoCompe"), voulus, false, nullptr, nullptr, 3);
  const auto profonds = elements(r, "tireur");
  ASSERT_EQ(profonds.size(), 1u);
  EXPECT_EQ(attr(profonds[0], "id"), "deep");
  liberer(r);
}

// ---- entities and character references ----

TEST_F(LecteurXml, EntitiesDecodedOnce) {
  struct Cas {
    const char* valeur;
    const char* attendu;
  };
  const Cas cas[] = {
      {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
      {"&amp;#65;", "&#65;"},  // decoded once
      {"&amp;lt;", "&lt;"},
      {"&&lt;", "&<"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#233;t&#xE9;", "\xE9t\xE9"},
      {"&#8364;", "\x80"},  // the euro sign of the page
      {"&#x141;&#xF3;d&#378;",
       "L\xF3"
       "dz"},
      {"&#x4E2D;", "?"},  // nothing near it in the page
      {"&#128512;", "?"},
      {"&nbsp; &eacute;", "&nbsp; &eacute;"},  // other entities stay as written
      {"&#0; &#xD800; &#1114112; &#99999999999; &#; &#x; &#65 &#6a;",
       "&#0; &#xD800; &#1114112; &#99999999999; &#; &#x; &#65 &#6a;"},
      {"a & b &", "a & b &"},
      {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(decoder_entites_xml(c.valeur), c.attendu) << c.valeur;

  // References go into the code page of the text being read.
  fixer_encodage_xml("windows-1251");
  EXPECT_EQ(decoder_entites_xml("&#x429;&#1091;"), "\xD9\xF3");
  fixer_encodage_xml("utf-8");
  EXPECT_EQ(decoder_entites_xml("&#x429;"), "?");
}

// ---- errors: their texts, their place, and nothing kept ----

TEST_F(LecteurXml, MalformedDocumentsGiveTheirErrorAndKeepNothing) {
  struct Cas {
    const char* corps;  // after the declaration line
    const char* message;
  };
  const Cas cas[] = {
      {"<r a/>", "attribut non suivi de ="},
      {"<r a='1'/>",
       "valeur ne commen\xE7"
       "ant pas par \""},
      {"<r a=\"1/>",
       "chaine non termin\xE9"
       "e"},
      {"<r><L><Tireur ID=\"1\"><X a=\"1\"><Y/></X></Tireur></L></r>",
       "tireur : suppos\xE9 non classe contient des objets"},
      {"<r><L><Tireur ID=\"1\"><X a=\"1\" ?></Tireur></L></r>",
       "Objet se terminant pas /> attendu et non obtenu"},
      {"<r><L><Tireur ID=\"1\"></Arbitre></L></r>", "tireur ferm\xE9 par /Arbitre"},
      {"<r><A></B></r>", "a ferm\xE9 par /B"},
      {"<r><P><A></A><a></A><B></A></P></r>", "b ferm\xE9 par /A"},  // after siblings named A
      {"<r><A/></r >x", ""},  // what follows the root is not read
      {"<r><A/ B></r>", "a ferm\xE9 par /B"},
      {"<r><Tireur ID=\"1\" ?/></r>", "attribut non suivi de ="},
      {"<r><L><Tireur ID=\"1\" ?/></L></r>", "> attendu pour tireur"},
      {"<r><?pi x?></r>", "Pas de nom de structure apr\xE8s < dans r"},
      {"<r><![CDATA[x]]></r>", "Pas de nom de structure apr\xE8s < dans r"},
      {"<r><A>", "EOF pendant une lecture"},
      {"<r><L><Tireur ID=\"1\"/><Tireur ID=\"2\"/>", "EOF pendant une lecture"},
      {"<r><L><Tireur ID=\"1\"/></L><M><Arbitre ID=\"2\"></M></r>", "arbitre ferm\xE9 par /M"},
      {"abc", "OuvrirStructureXML, pas de <"},
      {"</r>", "OuvrirStructureXML, on a </"},
      {"< >", "OuvrirStructureXML, pas de nom de structure apr\xE8s <"},
      {"<!DOCTYPE r <r/>", "<!DOCTYPE is not closed"},
      {"", "OuvrirStructureXML, pas de <"},
  };
  for (const Cas& c : cas) {
    const std::string m = erreur_de(std::string(ENTETE) + c.corps);
    if (*c.message == '\0') {
      EXPECT_EQ(m, "") << c.corps;
    } else {
      EXPECT_NE(m.find(c.message), std::string::npos) << c.corps << " gave: " << m;
      EXPECT_NE(m.find(" (ligne "), std::string::npos) << c.corps << " gave: " << m;
    }
  }
  // The leak check of the fixture covers every object made before the faults.
}

// Text between elements is passed over with a line in the report; a comment ends at its
// first "-->", whatever it holds.
TEST_F(LecteurXml, TextBetweenElementsAndQuotesInCommentsAreNoObstacle) {
  const char* corps[] = {
      "<r><L>Dupont<Tireur ID=\"1\"/>\"x\" = y</L></r>",
      "<r><L>\n  some text\n<Tireur ID=\"1\"/>\n</L>tail</r>",
      "<r><!-- a lone \" quote --><L><Tireur ID=\"1\"/></L></r>",
      "<r><L><!-- \"\n --><Tireur ID=\"1\"/><!-- \" --></L></r>",
  };
  for (const char* c : corps) {
    vider_lignes_console();
    Alo* r = lire_texte(std::string(ENTETE) + c);
    const auto t = elements(r, "tireur");
    ASSERT_EQ(t.size(), 1u) << c;
    EXPECT_EQ(attr(t[0], "id"), "1") << c;
    liberer(r);
  }
  vider_lignes_console();
  Alo* r = lire_texte(std::string(ENTETE) + corps[0]);
  bool note = false;
  for (const std::string& l : lignes_console())
    if (l.find("texte ignor") != std::string::npos && l.find("(ligne ") != std::string::npos)
      note = true;
  EXPECT_TRUE(note);
  liberer(r);
}

// Text wherever it stands between elements, at the root, in a walked element, in a wanted
// one, over several lines or holding the marks of a tag: the document reads to the same
// objects as without it, and each run of text leaves one line in the report naming the
// element that holds it, with its place.
TEST_F(LecteurXml, TextAnywhereBetweenElementsIsPassedOverWithALineInTheReport) {
  struct Cas {
    const char* avec;  // after the declaration line
    const char* sans;
    const char* dans;  // the element named by the report lines
    int lignes;        // runs of text
  };
  const Cas cas[] = {
      {"<r a=\"1\">Hi <L><Tireur ID=\"1\"/></L></r>", "<r a=\"1\"><L><Tireur ID=\"1\"/></L></r>",
       "r", 1},
      {"<r><L/>between<L><Tireur ID=\"1\"/></L></r>", "<r><L/><L><Tireur ID=\"1\"/></L></r>", "r",
       1},
      {"<r><L><Tireur ID=\"1\"/></L>tail<L><Tireur ID=\"2\"/></L> end </r>",
       "<r><L><Tireur ID=\"1\"/></L><L><Tireur ID=\"2\"/></L></r>", "r", 2},
      {"<r>only text</r>", "<r></r>", "r", 1},
      {"<r><L><Equipe ID=\"1\">t <Tireur ID=\"2\"/></Equipe></L></r>",
       "<r><L><Equipe ID=\"1\"><Tireur ID=\"2\"/></Equipe></L></r>", "equipe", 1},
      {"<r><L><Equipe ID=\"1\"><Tireur ID=\"2\"/> x <Tireur ID=\"3\"/>\n y </Equipe></L></r>",
       "<r><L><Equipe ID=\"1\"><Tireur ID=\"2\"/><Tireur ID=\"3\"/></Equipe></L></r>", "equipe", 2},
      {"<r><L><Tireur ID=\"1\">Dupont</Tireur></L></r>", "<r><L><Tireur ID=\"1\"></Tireur></L></r>",
       "tireur", 1},
      {"<r><L>a > b / c = \"d\" 'e'\n  more text\n<Tireur ID=\"1\"/></L></r>",
       "<r><L><Tireur ID=\"1\"/></L></r>", "l", 1},
      {"<r><P><Q x=\"1\"></Q>/> <Q/></P><L><Tireur ID=\"1\"/></L></r>",
       "<r><P><Q x=\"1\"></Q><Q/></P><L><Tireur ID=\"1\"/></L></r>", "p", 1},
  };
  for (const bool mode : {false, true}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.avec);
      Alo* attendu = lire_texte(std::string(ENTETE) + c.sans, mode);
      vider_lignes_console();
      Alo* lu = lire_texte(std::string(ENTETE) + c.avec, mode);
      EXPECT_EQ(AloToStrOpt("R", lu), AloToStrOpt("R", attendu));
      int lignes = 0;
      for (const std::string& l : lignes_console()) {
        if (l.find("texte ignor\xE9 entre les \xE9l\xE9ments") == std::string::npos) continue;
        ++lignes;
        EXPECT_NE(l.find(std::string(" dans ") + c.dans + " (ligne "), std::string::npos) << l;
      }
      EXPECT_EQ(lignes, c.lignes);
      liberer(lu);
      liberer(attendu);
    }
  }
  // The place of the run: where its first character stands.
  vider_lignes_console();
  Alo* r = lire_texte(std::string(ENTETE) + "<r>\n  <L>\n    Hi <Tireur ID=\"1\"/></L></r>");
  liberer(r);
  bool place = false;
  for (const std::string& l : lignes_console())
    place = place || l.find("(ligne 4, colonne 5)") != std::string::npos;
  EXPECT_TRUE(place);
  // Empty elements passed over on their own, with text between them, up to the closing tag.
  TMemoryFile f("test.xml");
  remplir(f, "<A/> a\n <B x=\"1\"/> b </r>");
  sauter_elements_xml(f, false, sym("r"));
  EXPECT_EQ(f.ligne_courante.substr(static_cast<size_t>(f.colonne - 1)), "</r>");
}

// The closing tags of elements walked through are no text: a well-formed document leaves no
// warning in the report, while text after a closing tag still does.
TEST_F(LecteurXml, ClosingTagsOfWalkedElementsAreNoIgnoredText) {
  auto avertissements = [&](const std::string& corps) {
    vider_lignes_console();
    Alo* r = lire_texte(std::string(ENTETE) + corps);
    int n = 0;
    for (const std::string& l : lignes_console())
      if (l.find("texte ignor") != std::string::npos) ++n;
    const size_t tireurs = elements(r, "tireur").size();
    liberer(r);
    return std::make_pair(n, tireurs);
  };
  const std::string propre =
      "<r><L><Tireur ID=\"1\"/></L>"
      "<P><Poule ID=\"1\"><Match ID=\"1\"><T REF=\"1\"/></Match>"
      "<Match ID=\"2\"><T REF=\"2\"/></Match>\n<Match ID=\"3\"></Match></Poule>"
      "<Poule ID=\"2\"></Poule></P><L><Tireur ID=\"2\"/></L></r>";
  EXPECT_EQ(avertissements(propre), std::make_pair(0, size_t{2}));
  EXPECT_EQ(avertissements("<r><L><Tireur ID=\"1\"/></L><P><Q></Q>tail</P></r>"),
            std::make_pair(1, size_t{1}));
}

TEST_F(LecteurXml, ErrorPlaceAndLogging) {
  const std::string doc = std::string(ENTETE) + "<r>\n  <L ?>Dupont</L>\n</r>";
  EXPECT_EQ(erreur_de(doc), "attribut non suivi de = (ligne 3, colonne 6)");

  // With the mode flag the error is logged and prefixed.
  vider_lignes_console();
  const std::string m = erreur_de(doc, true);
  EXPECT_EQ(m, "ERROR: attribut non suivi de = (ligne 3, colonne 6)");
  bool vu = false;
  for (const std::string& l : lignes_console())
    vu = vu || l.find("attribut non suivi de =") != std::string::npos;
  EXPECT_TRUE(vu);
  // Without it, nothing is logged.
  vider_lignes_console();
  erreur_de(doc, false);
  EXPECT_TRUE(lignes_console().empty());

  // Inside an empty child: the read error with the line and a caret under the column.
  const std::string vide =
      erreur_de(std::string(ENTETE) + "<r><L><Tireur ID=\"1\">\n<X a=\"1\" ?>\n</Tireur></L></r>");
  EXPECT_NE(vide.find("Erreur de lecture dans le fichier test.xml"), std::string::npos) << vide;
  EXPECT_NE(vide.find("(ligne 3, colonne 10)"), std::string::npos) << vide;
  EXPECT_NE(vide.find("---------^"), std::string::npos) << vide;

  // The end of the text in mode: EOF as soon as blanks run out.
  EXPECT_NE(erreur_de(std::string(ENTETE) + "<r><A>", true).find("EOF pendant une lecture"),
            std::string::npos);
}

// The attributes of walked elements are passed over quickly while they are plain; an
// entity, a value or name going on at the next line, blanks around "=" or a fault keep
// their reading and the fault its exact place.
TEST_F(LecteurXml, WalkedAttributesKeepTheirFaultsAndPlaces) {
  struct Cas {
    const char* corps;
    const char* message;
  };
  const Cas cas[] = {
      {"<r><P><Q a=\"1\" b=\"2\" c/></P></r>", "attribut non suivi de = (ligne 2, colonne 23)"},
      {"<r><P><Q a=\"&amp;\" b=\"2\" c/></P></r>", "attribut non suivi de = (ligne 2, colonne 27)"},
      {"<r><P><Q a=\"x\ny\" b=\n\"2\" c/></P></r>", "attribut non suivi de = (ligne 4, colonne 6)"},
      {"<r><P><Q a = \"1\"  b=\"2\"c/></P></r>", "attribut non suivi de = (ligne 2, colonne 25)"},
      {"<r><P><Q a=\"1\" b='2'/></P></r>",
       "valeur ne commen\xE7"
       "ant pas par \" (ligne 2, colonne 18)"},
      {"<r><P><Q a=\"1\" b=\"2/></P></r>",
       "chaine non termin\xE9"
       "e"},
  };
  for (const Cas& c : cas) {
    const std::string m = erreur_de(std::string(ENTETE) + c.corps);
    EXPECT_NE(m.find(c.message), std::string::npos) << c.corps << " gave: " << m;
  }
  // Values holding ">", entities and blanks, names going on at the next line: the walk goes
  // on to the wanted elements after them.
  Alo* r = lire_texte(
      std::string(ENTETE) +
      "<r><P><Q a=\">\" b=\"&lt;\" c=\"x y\"\n d\n=\"1\"/></P><L><Tireur ID=\"7\"/></L></r>");
  const auto t = elements(r, "tireur");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(attr(t[0], "id"), "7");
  liberer(r);
}

TEST_F(LecteurXml, FailedWalkLeavesTheTargetAsItWas) {
  TMemoryFile bon("bon.xml");
  remplir(bon, "<L><Tireur ID=\"1\"/></L></r>");
  Alo* cible = nullptr;
  parcourir_xml(bon, sym("r"), voulus, false, cible, 1, 2);
  ASSERT_EQ(elements(cible, "tireur").size(), 1u);
  Alo* premier = elements(cible, "tireur")[0];

  TMemoryFile mauvais("mauvais.xml");
  remplir(mauvais, "<L><Tireur ID=\"2\"/><Arbitre ID=\"3\"/><Tireur ID=\"4\"/></L><M></X></r>");
  EXPECT_THROW(parcourir_xml(mauvais, sym("r"), voulus, false, cible, 1, 2), erreur_gene);
  ASSERT_EQ(elements(cible, "tireur").size(), 1u);
  EXPECT_EQ(elements(cible, "tireur")[0], premier);
  EXPECT_EQ(get_prop(cible, sym("arbitre")), nullptr);
  liberer(cible);

  // A target the walk made itself is freed and the variable left nil.
  TMemoryFile encore("mauvais.xml");
  remplir(encore, "<L><Tireur ID=\"2\"/></L><M></X></r>");
  Alo* neuve = nullptr;
  EXPECT_THROW(parcourir_xml(encore, sym("r"), voulus, false, neuve, 1, 2), erreur_gene);
  EXPECT_EQ(neuve, nullptr);

  // lire_element_xml keeps nothing either when its element is cut short.
  TMemoryFile coupe("coupe.xml");
  remplir(coupe, "<Tireur ID=\"1\" Nom=\"x\" ?>");
  coupe.LigneSuivante(false, true);
  coupe.colonne = 8;
  Alo* seule = nullptr;
  bool contenu = false;
  EXPECT_THROW(lire_element_xml(coupe, sym("tireur"), seule, false, contenu), erreur_gene);
  EXPECT_EQ(seule, nullptr);
}

TEST_F(LecteurXml, EveryElementOfALongWalkHasItsValues) {
  // Many more new texts than the reader interns at a time or remembers, repeated ones among
  // them (which the unique ones contend with for the memo's places), some elements with an
  // attribute going on at the next line or holding an entity; then the same walk failing at
  // its end gives back nothing.
  constexpr int ELEMENTS = 3000;
  auto document = [](bool casse) {
    std::string t = "<L>\n";
    for (int i = 0; i < ELEMENTS; ++i) {
      t += "<Tireur ID=\"" + std::to_string(i) + "\" Nom=\"NOM " + std::to_string(i % 7) +
           "\" Licence=\"L" + std::to_string(100000 + i) + "\" Club=\"C&amp;" +
           std::to_string(i % 3) + "\" Ville=\"V" + std::to_string(i) + (i % 50 == 0 ? "\n" : "") +
           "x\"/>\n";
    }
    return t + (casse ? "</L><M></X></r>" : "</L></r>");
  };
  for (const bool uniques : {true, false}) {
    fixer_chaines_uniques(uniques);
    TMemoryFile f("long.xml");
    remplir(f, document(false));
    Alo* cible = nullptr;
    parcourir_xml(f, sym("r"), voulus, false, cible, 1, 2);
    const auto tireurs = elements(cible, "tireur");
    ASSERT_EQ(tireurs.size(), static_cast<size_t>(ELEMENTS));
    for (int i = 0; i < ELEMENTS; ++i) {
      Alo* t = tireurs[static_cast<size_t>(i)];
      EXPECT_EQ(attr(t, "id"), std::to_string(i));
      EXPECT_EQ(attr(t, "nom"), "NOM " + std::to_string(i % 7));
      EXPECT_EQ(attr(t, "licence"), "L" + std::to_string(100000 + i));
      EXPECT_EQ(attr(t, "club"), "C&" + std::to_string(i % 3));
      EXPECT_EQ(attr(t, "ville"), "V" + std::to_string(i) + "x");
      EXPECT_EQ(cles(t), (std::vector<std::string>{"id", "nom", "licence", "club", "ville"}));
    }
    if (uniques) EXPECT_EQ(get_prop(tireurs[3], sym("nom")), get_prop(tireurs[10], sym("nom")));
    liberer(cible);

    TMemoryFile g("long.xml");
    remplir(g, document(true));
    Alo* neuve = nullptr;
    EXPECT_THROW(parcourir_xml(g, sym("r"), voulus, false, neuve, 1, 2), erreur_gene);
    EXPECT_EQ(neuve, nullptr);
  }
  fixer_chaines_uniques(true);
}

TEST_F(LecteurXml, NestingIsBounded) {
  std::string profond = std::string(ENTETE) + "<r>";
  for (int i = 0; i < PROFONDEUR_MAX_XML + 10; ++i) profond += "<a>";
  EXPECT_NE(erreur_de(profond).find("imbrication trop profonde"), std::string::npos);

  std::string permis = std::string(ENTETE) + "<r>";
  for (int i = 0; i < 300; ++i) permis += "<a>\n";
  for (int i = 0; i < 300; ++i) permis += "</a>";
  permis += "</r>";
  EXPECT_EQ(erreur_de(permis), "");
}

// ---- the declaration and the document type ----

TEST_F(LecteurXml, DeclarationErrorsAndEncodingNames) {
  struct Cas {
    const char* texte;
    const char* erreur;
    const char* encodage;
  };
  const Cas cas[] = {
      {"<r/>", "First line does not contain <?xml", ""},
      {"", "First line does not contain <?xml", ""},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" >", "<?xml is not terminated by ?>",
       "iso-8859-1"},
      {"\xEF\xBB\xBF  <?xml version=\"1.0\"?>", "", ""},
      {"  junk <?xml encoding=\"Windows-1252\"?><r/>", "", "windows-1252"},
  };
  for (const Cas& c : cas) {
    TMemoryFile f("t.xml");
    remplir(f, c.texte);
    std::string erreur = "x";
    lire_entete_xml(f, erreur, false);
    EXPECT_EQ(erreur, c.erreur) << c.texte;
    EXPECT_EQ(encodage_xml(), c.encodage) << c.texte;
  }
  // With the mode flag an empty text is the end of the text.
  TMemoryFile vide("t.xml");
  std::string erreur;
  EXPECT_THROW(lire_entete_xml(vide, erreur, true), erreur_gene);
}

TEST_F(LecteurXml, DocumentType) {
  struct Cas {
    const char* texte;
    const char* nom;  // nullptr: no document type
    const char* racine;
  };
  const Cas cas[] = {
      {"<!DOCTYPE BaseCompetitionIndividuelle><BaseCompetitionIndividuelle/>",
       "basecompetitionindividuelle", "basecompetitionindividuelle"},
      {"<!doctype Foo x=\"1\" >\n<Bar/>", "foo", "bar"},
      {"<Bar/>", nullptr, "bar"},
  };
  for (const Cas& c : cas) {
    TMemoryFile f("t.xml");
    remplir(f, std::string(ENTETE) + c.texte);
    std::string erreur;
    lire_entete_xml(f, erreur, false);
    ASSERT_EQ(erreur, "");
    Symbole* nom = sym("placeholder");
    lire_doctype(f, nom, erreur, false);
    if (c.nom) {
      EXPECT_EQ(erreur, "") << c.texte;
      EXPECT_EQ(nom, sym(c.nom)) << c.texte;
    } else {
      EXPECT_EQ(erreur, "There is no <!DOCTYPE") << c.texte;
      EXPECT_EQ(nom, nullptr) << c.texte;
    }
    Symbole* racine = nullptr;
    OuvrirStructureXML(f, racine, false);
    EXPECT_EQ(racine, sym(c.racine)) << c.texte;
  }
}

// ---- an object inside an attribute ----

TEST_F(LecteurXml, ObjectInsideAnAttributeRoundTrip) {
  Alo* o = StrToAlo("{[nom \"A&B <c> d>e\"] [note \"dit ``oui``\"] [n 3] [liste (x \"y\")]}");
  std::string texte;
  objetToXML(o, texte);
  EXPECT_EQ(texte.rfind("objet=\"", 0), 0u);
  EXPECT_EQ(texte.substr(texte.size() - 2), "\" ");
  EXPECT_NE(texte.find("A&amp;B &lt;c&gt; d&gt;e"), std::string::npos) << texte;
  EXPECT_NE(texte.find("|\xA7|"), std::string::npos);
  EXPECT_EQ(texte.find('<'), std::string::npos);

  Alo* r = lire_texte(std::string(ENTETE) + "<r><L><Tireur " + texte + "/></L></r>");
  Alo* retour = XMLToObjet(elements(r, "tireur")[0]);
  EXPECT_EQ(get_prop_texte(retour, sym("nom")), "A&B <c> d>e");
  EXPECT_EQ(get_prop_texte(retour, sym("note")), "dit \"oui\"");
  EXPECT_EQ(get_prop_entier(retour, sym("n")), 3);
  EXPECT_EQ(AloToStrOpt("R", retour), AloToStrOpt("R", o));
  liberer(retour);
  liberer(r);
  liberer(o);

  Alo* pas_objet = StrToAlo("(1 2)");
  try {
    objetToXML(pas_objet, texte);
    ADD_FAILURE() << "no error";
  } catch (const erreur_gene& e) {
    EXPECT_NE(e.message().find("objetToXML n'est pas un objet"), std::string::npos);
  }
  liberer(pas_objet);
}

// ---- the UTF-8 file conversion command ----

TEST_F(LecteurXml, ConvertedFileNames) {
  EXPECT_EQ(nom_fichier_converti("/a/liste.csv", "windows-1250"), "/a/liste_windows-1250.csv");
  EXPECT_EQ(nom_fichier_converti("/a/liste.old.txt", "iso-8859-1"), "/a/liste.old_iso-8859-1.txt");
  EXPECT_EQ(nom_fichier_converti("C:\\x.y\\liste", "iso-8859-1"), "");
  EXPECT_EQ(nom_fichier_converti("/a.b/liste", "iso-8859-1"), "");  // the dot of a folder
}

TEST_F(LecteurXml, ConvertUtf8FileCommand) {
  QTemporaryDir dossier;
  const std::string base = dossier.path().toStdString() + "/";
  std::ofstream(base + "liste.csv", std::ios::binary)
      << "\xEF\xBB\xBFNom;Club\r\nWOJCIK;Wroc\xC5\x82"
         "aw\r\n";

  port_.ajouter_reponse(essai::ReponseScriptee::fichier(base + "liste.csv"));
  choisir_a_la_conversion(5);  // Central Europe (windows-1250)
  convertir_fichier_utf8();
  std::ifstream in(base + "liste_windows-1250.csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(),
            "Nom;Club\r\nWOJCIK;Wroc\xB3"
            "aw\r\n");
  EXPECT_EQ(port_.fichiers_demandes()[0].titre, "Fichier UTF-8 \xE0 convertir");

  // A file without extension, and a file that cannot be read.
  std::ofstream(base + "sans_point", std::ios::binary) << "x";
  port_.effacer();
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(base + "sans_point"));
  choisir_a_la_conversion(0);
  convertir_fichier_utf8();
  EXPECT_EQ(port_.dernier_texte(), "Erreur chemin");

  port_.effacer();
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(base + "absent.txt"));
  convertir_fichier_utf8();
  EXPECT_EQ(port_.dernier_texte(), "Erreur lecture");

  // Cancelling the choice writes nothing.
  port_.effacer();
  port_.ajouter_reponse(essai::ReponseScriptee::fichier(base + "liste.csv"));
  port_.ajouter_reponse(essai::ReponseScriptee::annuler());
  convertir_fichier_utf8();
  EXPECT_FALSE(std::filesystem::exists(base + "liste_iso-8859-1.csv"));
}

}  // namespace
}  // namespace valdore
