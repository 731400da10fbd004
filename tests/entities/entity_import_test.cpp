// Import of entity files into the reserves: the real federation files (competition XML in
// the individual and team layouts, FFF national rankings) import every fencer, club,
// league and nation with accents, ranks and points; the small files show the encodings,
// column files with quoted fields and what an import that breaks off leaves (nothing).
#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/texts.h"
#include "build_paths.h"
#include "entities/entity_fixture.h"
#include "entities/entity_import.h"
#include "entities/fff_writer.h"
#include "formats/xml_reader.h"
#include "lang/dates.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <set>

namespace valdore {
namespace {

// The closing slash is needed: the tests append a bare file name with +, so without it the folder
// and the name would run together.
const std::string REELS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/";
const std::string PETITS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/import/";

// Fixture for tests that drive importer_fichier and then read the reserves back through the open
// table windows. Replies to the import's questions go into dialogues_ beforehand, since the import
// asks them while it runs and returns when it is done. A test thus runs in a fixed order: queue
// the replies, import, then look at reserve(), par_nom_reserve() and the text of the dialogs
// shown.
class Import : public essai::TablesEssai {
 protected:
  void SetUp() override {
    // The base set-up comes first because the windows made below need the dictionary, the
    // competition and the dialog service that it installs.
    TablesEssai::SetUp();
    effacer_dialogues_affiches();
    fixer_alphabet_latin(true);
    fixer_majuscules_automatiques(true);
    // The windows must exist before an import or a count: reserve() reaches its list through
    // fiche_table, which finds the table of a class.
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"}) table(c);
  }
  void TearDown() override {
    // Puts the encoding choice back to the default, so that a code page picked in one test does
    // not carry over to the next.
    fixer_codage_choisi(CHARSET_DEFAUT, "", "Default encoding");
    vider_encodages_xml();
    TablesEssai::TearDown();
  }
  // Team competition: the team dictionary and the team table as well.
  void par_equipes() {
    // The windows made in SetUp are destroyed before the dictionary changes, and new ones are made
    // once the team dictionary and the competition type are in place. A reference or pointer to a
    // table taken before this call is dangling afterwards, so call it at the start of a test.
    tables_.clear();
    dictionnaire_integre(SorteCompetition::par_equipes)->installer();
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    for (const char* c : {"nation", "ligue", "club", "equipe", "tireur", "arbitre"}) table(c);
  }
  // The table is dereferenced unchecked, so the class must have an open window: "equipe" works
  // after par_equipes() and not before.
  Alo* reserve(const char* classe) { return fiche_table(StrToSym(classe))->liste_reserve; }
  int n_reserve(const char* classe) { return longueur(reserve(classe)); }
  // The distinct display texts of a field over a reserve.
  std::set<std::string> valeurs(const char* classe, const char* champ) {
    // An entity without the field adds its own text to the set. Comparing the result with {"FRA"}
    // therefore proves both that the reserve is not empty and that no entity has another nation or
    // none.
    std::set<std::string> r;
    for (Alo* l = reserve(classe); l; l = cdr(l))
      r.insert(AloToTexte(get_prop(car(l), StrToSym(champ))));
    return r;
  }
  // Returns the first match in list order, so a later namesake goes unseen, or nullptr when there
  // is none. Names are compared byte for byte in the working code page, which is why callers write
  // accents as single bytes, such as C9 for É.
  Alo* par_nom_reserve(const char* classe, const std::string& nom) {
    for (Alo* l = reserve(classe); l; l = cdr(l))
      if (AloToTexte(get_prop(car(l), sym_nom())) == nom) return car(l);
    return nullptr;
  }
  // Replies are queued and used in the order they were added: oui() then non() answers yes to the
  // first question and no to the second. Queue them before the import that asks.
  void oui() { dialogues_.ajouter_reponse(repondre(resultats::oui)); }
  void non() { dialogues_.ajouter_reponse(repondre(resultats::non)); }
};

TEST_F(Import, RealIndividualEntryListsImportCompletely) {
  struct Cas {
    const char* fichier;
    int tireurs, clubs, classes;
  };
  // The last file must stay last: the checks after the loop read the reserves that it leaves
  // behind.
  for (const Cas& c :
       {Cas{"ffe-entrylist-EHBEN-iso8859-1-oneline.xml", 28, 9, 16},
        Cas{"ffe-entrylist-FHBEN-iso8859-1-oneline.xml", 44, 7, 36},
        Cas{"ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML", 188, 89, 186}}) {
    SCOPED_TRACE(c.fichier);
    // Without this the counts would add up from file to file: the second would find 28 + 44 = 72
    // fencers instead of 44.
    for (auto& t : tables_) t->vider_reserve();
    int classes = 0;
    oui();  // take the federation licences as national licences
    importer_fichier(StrToSym("tireur"), REELS + c.fichier);
    EXPECT_EQ(n_reserve("tireur"), c.tireurs);
    EXPECT_EQ(n_reserve("club"), c.clubs);
    EXPECT_EQ(n_reserve("nation"), 1);
    EXPECT_EQ(valeurs("tireur", "nation1"), std::set<std::string>{"FRA"});
    // Every fencer with its club, licence, sex, birth date, rank and points.
    for (Alo* l = reserve("tireur"); l; l = cdr(l)) {
      Alo* e = car(l);
      EXPECT_TRUE(est_objet(get_prop(e, StrToSym("club1"))));
      EXPECT_EQ(get_prop_texte(e, StrToSym("licence")).size(), 12u);
      EXPECT_TRUE(get_prop(e, sym_sexe()));
      EXPECT_TRUE(est_date(get_prop(e, StrToSym("date_nais"))));
      // Rank and points where the file gives them.
      const bool classe = est_entier(get_prop(e, StrToSym("serie")));
      // Rank and points go together: an integer serie requires points above zero, and a fencer
      // without one must have none. The first file has 16 ranked fencers out of 28.
      EXPECT_EQ(classe, DecToReal(get_prop(e, StrToSym("points"))) > 0.0);
      if (classe) ++classes;
      EXPECT_FALSE(get_prop_texte(e, StrToSym("id")).empty());
    }
    EXPECT_EQ(classes, c.classes);
    // The report names the reserve counts.
    EXPECT_NE(essai::message_dernier_dialogue().find(std::to_string(c.tireurs)), std::string::npos);
  }
  // YAHIAOUI Shanaize, AIX UCE, 1081, 632.57, 22.12.1992, F.
  Alo* y = par_nom_reserve("tireur", "YAHIAOUI");
  // Found in the third file's import, since the reserves are emptied at the start of each pass and
  // not at its end.
  ASSERT_TRUE(y);
  EXPECT_EQ(get_prop_texte(y, StrToSym("prenom")), "Shanaize");
  EXPECT_EQ(AloToTexte(get_prop(y, StrToSym("club1"))), "AIX UCE");
  EXPECT_EQ(EntToInt(get_prop(y, StrToSym("serie"))), 1081);
  EXPECT_NEAR(DecToReal(get_prop(y, StrToSym("points"))), 632.57, 1e-9);
  EXPECT_EQ(get_prop(y, sym_sexe()), sym_feminin());
  EXPECT_EQ(date_iso(get_prop(y, StrToSym("date_nais"))), "1992-12-22");
  // A handedness that is not known is held as the symbol inconnu, not as nil.
  EXPECT_EQ(get_prop(y, StrToSym("lateralite")), StrToSym("inconnu"));

  // Its referees too, with their leagues.
  oui();
  importer_fichier(StrToSym("arbitre"),
                   REELS + "ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML");
  // The fencers of the previous import are still in their own reserve; this count concerns the
  // referees' list alone.
  EXPECT_EQ(n_reserve("arbitre"), 56);
  Alo* a = par_nom_reserve("arbitre", "SZOKE");
  ASSERT_TRUE(a);
  EXPECT_EQ(AloToTexte(get_prop(a, StrToSym("ligue1"))), "PROVENCE");
  EXPECT_EQ(get_prop_texte(a, StrToSym("categorie")), "NA");
  EXPECT_FALSE(get_prop(a, StrToSym("points")));
}

TEST_F(Import, UtfEightFilesKeepTheirAccentsInTheChosenCodePage) {
  struct Cas {
    const char* fichier;
    int tireurs;
    const char* nom;
  };
  int index_1250 = -1;
  {
    auto codes = codages_connus();
    int i = 0;
    // The counter moves on for the entries that are kept, so index_1250 is a position in the list
    // without the default encoding. The reply below sends that position plus one: position 0 would
    // be choice 1.
    for (auto& c : codes) {
      if (c.numero == CHARSET_DEFAUT) continue;
      if (c.nom == "windows-1250") index_1250 = i;
      ++i;
    }
  }
  ASSERT_GE(index_1250, 0);
  // The expected names are in windows-1250 bytes: A3 is Ł and D1 is Ń, whereas A3 in the Western
  // page is the pound sign. A hex escape runs on as long as hex digits follow, so a name with a
  // letter from A to F right after one needs its literal split in two.
  for (const Cas& c : {Cas{"fencingtime-style-fixture-combined_v0v1.xml", 6, "M\xA3ODY"},
                       Cas{"fencingtime-style-fixture-no_dob.xml", 3, "ZIELI\xD1SKA"},
                       Cas{"fencingtime-style-fixture-single_category.xml", 5, "KOWALSKI"}}) {
    SCOPED_TRACE(c.fichier);
    for (auto& t : tables_) t->vider_reserve();
    // Two questions are answered in turn: the first with ok, the second with the code page.
    dialogues_.ajouter_reponse(repondre(resultats::ok));
    dialogues_.ajouter_reponse(repondre_choix(index_1250 + 1));
    importer_fichier(StrToSym("tireur"), REELS + c.fichier);
    EXPECT_EQ(n_reserve("tireur"), c.tireurs);
    // In these three files no two fencers share a club, so both reserves have the same length.
    EXPECT_EQ(n_reserve("club"), c.tireurs);
    EXPECT_TRUE(par_nom_reserve("tireur", c.nom)) << essai::message_dernier_dialogue();
  }
}

// The names that the chosen code page cannot hold are reported at import, with the fencers
// concerned and the characters replaced; a file whose names all fit says nothing more.
TEST_F(Import, NamesTheCodePageCannotHoldAreReportedWithTheFencers) {
  essai::DossierTemporaire dir;
  // The names are written as UTF-8 bytes: C5 81 is U+0141, C5 82 is U+0142 and E2 82 AC is the
  // euro sign. The header line names utf8 and no reply is queued for this import.
  essai::poser(dir / "pl.fff",
               "FFF;utf8;liste;FFE\r\n01/01/2024;;;;\r\n"
               "W\xC5\x81OSZCZOWSKI,Pawe\xC5\x82,02/03/2005,M,POL,17;,,;1,,KLUB;\r\n"
               "L\xC3\x89ON,Fran\xC3\xA7ois \xE2\x82\xAC,02/03/2005,M,FRA,18;,,;2,,CLUB;\r\n");
  importer_fichier(StrToSym("tireur"), dir / "pl.fff");
  EXPECT_EQ(n_reserve("tireur"), 2);
  // The report need not be the last dialog, so each one shown is searched for U+0141. The flag
  // makes the test fail when none holds it; otherwise the checks inside the loop would simply be
  // skipped.
  bool rapport = false;
  for (size_t i = 0; i < dialogues_affiches().size(); ++i) {
    const std::string m = essai::message_dialogue(i);
    if (m.find("U+0141") == std::string::npos) continue;
    rapport = true;
    EXPECT_NE(m.find("WLOSZCZOWSKI Pawel : L (U+0141) l (U+0142)"), std::string::npos) << m;
    EXPECT_EQ(m.find("L\xC9ON"), std::string::npos) << m;  // the French fencer is not listed
  }
  EXPECT_TRUE(rapport) << essai::message_dernier_dialogue();
  // The euro sign and the accents are held by the Western page.
  EXPECT_TRUE(par_nom_reserve("tireur", "L\xC9ON"));
  // The Western page has room for both characters: ç becomes E7 and the euro sign becomes 80.
  EXPECT_EQ(get_prop_texte(par_nom_reserve("tireur", "L\xC9ON"), StrToSym("prenom")),
            "Fran\xE7ois \x80");

  // A real UTF-8 competition file converted to the Western page: its Polish names listed.
  for (auto& t : tables_) t->vider_reserve();
  // Drops the dialogs of the first import, so that the message read below belongs to this one.
  effacer_dialogues_affiches();
  dialogues_.ajouter_reponse(repondre(resultats::ok));
  dialogues_.ajouter_reponse(repondre_choix(1));
  importer_fichier(StrToSym("tireur"), REELS + "fencingtime-style-fixture-combined_v0v1.xml");
  EXPECT_EQ(n_reserve("tireur"), 6);
  const std::string dernier = essai::message_dernier_dialogue();
  EXPECT_NE(dernier.find("MLODY"), std::string::npos) << dernier;
  EXPECT_NE(dernier.find("(U+0141)"), std::string::npos) << dernier;
}

TEST_F(Import, RealTeamEntryListGivesTeamsAndFencers) {
  // Needed before the import: without an open team table, reserve("equipe") would have no window
  // to read from.
  par_equipes();
  oui();
  importer_fichier(StrToSym("tireur"), REELS + "ffe-entrylist-team-declared-iso8859-1-ascii.XML");
  EXPECT_EQ(n_reserve("tireur"), 94);
  EXPECT_EQ(n_reserve("equipe"), 24);
  EXPECT_EQ(n_reserve("club"), 23);
  Alo* t = par_nom_reserve("tireur", "HARENDARCZYK");
  ASSERT_TRUE(t);
  // The field holds the team entity itself, not its name, so the team's club can be read through
  // it.
  Alo* e = get_prop(t, StrToSym("equipe"));
  EXPECT_EQ(AloToTexte(e), "AULNAY CE 1");
  EXPECT_EQ(AloToTexte(get_prop(e, StrToSym("club1"))), "AULNAY CE");
}

TEST_F(Import, RealFffRankingsImportEveryFencerWithRankAndPoints) {
  struct Cas {
    const char* fichier;
    int tireurs, clubs;
  };
  for (const Cas& c :
       {Cas{"ffe-ranking-CLS_EDM-crlf.FFF", 22, 11}, Cas{"ffe-ranking-CLS_SHM-crlf.FFF", 37, 7},
        Cas{"ffe-ranking-CLS_EHS-crlf.FFF", 278, 73}}) {
    SCOPED_TRACE(c.fichier);
    for (auto& t : tables_) t->vider_reserve();
    // No reply is queued here, unlike for the XML entry lists, where the question about licences
    // is answered first.
    importer_fichier(StrToSym("tireur"), REELS + c.fichier);
    EXPECT_EQ(n_reserve("tireur"), c.tireurs);
    EXPECT_EQ(n_reserve("club"), c.clubs);
    EXPECT_EQ(n_reserve("nation"), 1);
    EXPECT_NE(essai::message_dernier_dialogue().find(std::to_string(c.tireurs)), std::string::npos);
  }
  Alo* k = par_nom_reserve("tireur", "KARAM");
  ASSERT_TRUE(k);
  EXPECT_EQ(EntToInt(get_prop(k, StrToSym("serie"))), 1144);
  EXPECT_NEAR(DecToReal(get_prop(k, StrToSym("points"))), 79.20, 1e-9);
  // Licences are kept as text; as a number this one would lose its leading zero.
  EXPECT_EQ(get_prop_texte(k, StrToSym("licence")), "010130022073");
  Alo* a = par_nom_reserve("tireur", "ADAM");
  ASSERT_TRUE(a);
  // An unranked fencer has no serie at all, rather than a zero that could be taken for a rank.
  EXPECT_FALSE(get_prop(a, StrToSym("serie")));  // unranked
}

TEST_F(Import, SmallFilesEncodingsAndColumns) {
  importer_fichier(StrToSym("tireur"), PETITS + "dos_cp850.fff");
  // The expected bytes are those of the Western page, where É is C9. Code page 850 has it at 90,
  // so the name is found only if the text was converted.
  EXPECT_TRUE(par_nom_reserve("tireur", "L\xC9ON"));
  EXPECT_TRUE(par_nom_reserve("tireur", "S\xC1NCHEZ"));
  EXPECT_TRUE(par_nom_reserve("club", "C\xC9ZANNE CE"));
  EXPECT_EQ(get_prop_texte(par_nom_reserve("tireur", "S\xC1NCHEZ"), StrToSym("prenom")),
            "J\xF8rgen");
  for (auto& t : tables_) t->vider_reserve();

  // A column file: the split is confirmed, the first line is data.
  oui();
  non();
  importer_fichier(StrToSym("tireur"), PETITS + "colonnes.csv");
  ASSERT_EQ(n_reserve("tireur"), 3);
  Alo* d = par_nom_reserve("tireur", "DUPONT");
  ASSERT_TRUE(d);
  // The semicolon belongs to the club name: a quoted field is not cut at the separator.
  EXPECT_EQ(AloToTexte(get_prop(d, StrToSym("club1"))), "PARIS; CLUB");
  EXPECT_EQ(AloToTexte(get_prop(d, StrToSym("ligue1"))), "IDF");
  EXPECT_EQ(AloToTexte(get_prop(d, StrToSym("nation1"))), "FRA");
  EXPECT_EQ(get_prop_texte(d, StrToSym("licence")), "L1");
  EXPECT_EQ(EntToInt(get_prop(d, StrToSym("serie"))), 12);
  EXPECT_EQ(EntToInt(get_prop(d, StrToSym("dossard"))), 101);
  // Presence, status, handedness and sex become symbols, so they are compared by identity; the
  // rank and the bib number become integers.
  EXPECT_EQ(get_prop(d, StrToSym("presence")), StrToSym("present"));
  EXPECT_EQ(get_prop(d, StrToSym("status")), StrToSym("abandon"));
  EXPECT_EQ(get_prop(d, StrToSym("lateralite")), StrToSym("droite"));
  EXPECT_EQ(get_prop(d, sym_sexe()), sym_masculin());
  Alo* m = par_nom_reserve("tireur", "MARTIN");
  ASSERT_TRUE(m);
  EXPECT_EQ(get_prop(m, StrToSym("presence")), StrToSym("absent"));
  EXPECT_EQ(get_prop(m, sym_sexe()), sym_feminin());
  EXPECT_EQ(AloToTexte(get_prop(m, StrToSym("club1"))), "LYON");
  for (auto& t : tables_) t->vider_reserve();

  // Refused split: nothing, and the warning.
  non();
  importer_fichier(StrToSym("tireur"), PETITS + "colonnes.csv");
  // The zero means something because the reserves were emptied just above; the three fencers of
  // the accepted split would otherwise still be there.
  EXPECT_EQ(n_reserve("tireur"), 0);
}

TEST_F(Import, ClubsAndLeaguesMadeOnceAndApartByLeague) {
  essai::DossierTemporaire dir;
  // A club is told apart by its name and its league together. A and B are both in CLUB X of NORD
  // and share one club, while C is in CLUB X of SUD and gets another: three fencers, two clubs,
  // two leagues.
  essai::poser(dir / "liste.fff",
               "FFF;WIN;classement;Ligue\r\n;;;;\r\n"
               "A,a,,M,FRA;,,;1,NORD,CLUB X,,;\r\nB,b,,M,FRA;,,;2,NORD,CLUB X,,;\r\n"
               "C,c,,M,FRA;,,;3,SUD,CLUB X,,;\r\n");
  importer_fichier(StrToSym("tireur"), dir / "liste.fff");
  EXPECT_EQ(n_reserve("tireur"), 3);
  EXPECT_EQ(n_reserve("club"), 2);
  EXPECT_EQ(n_reserve("ligue"), 2);
  Alo* a = par_nom_reserve("tireur", "A");
  Alo* b = par_nom_reserve("tireur", "B");
  Alo* c = par_nom_reserve("tireur", "C");
  // These compare the entities themselves, not their names: the clubs here have the same name, so
  // a comparison of texts could not tell them apart.
  EXPECT_EQ(get_prop(a, StrToSym("club1")), get_prop(b, StrToSym("club1")));
  EXPECT_NE(get_prop(a, StrToSym("club1")), get_prop(c, StrToSym("club1")));
  EXPECT_EQ(get_prop(get_prop(a, StrToSym("ligue1")), StrToSym("nation1")),
            get_prop(a, StrToSym("nation1")));
}

// An import that breaks off is reported with the file and the line, and leaves the
// reserves exactly as they were.
TEST_F(Import, AnImportThatBreaksOffKeepsNothing) {
  // Fills the reserves first, so that the test can tell reserves put back as they were from
  // reserves merely emptied.
  importer_fichier(StrToSym("tireur"), PETITS + "dos_cp850.fff");
  ASSERT_EQ(n_reserve("tireur"), 2);
  // Keeps the head of the list itself. Finding the same pointer afterwards shows that the list was
  // put back, not rebuilt with equal contents.
  Alo* avant = reserve("tireur");
  essai::DossierTemporaire dir;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE "
      "BaseCompetitionIndividuelle>\r\n"
      "<BaseCompetitionIndividuelle ID=\"1\">\r\n<Tireurs>\r\n";
  // Thirty well-formed records, each with a club of its own, come before the break, so the failure
  // strikes well into the file and not at its start.
  for (int i = 0; i < 30; ++i)
    xml += "<Tireur ID=\"" + std::to_string(i) + "\" Nom=\"N" + std::to_string(i) + "\" Club=\"C" +
           std::to_string(i) + "\" Nation=\"FRA\"/>\r\n";
  // The quote of Nom is never closed, nor are the elements around it, so the XML cannot be read to
  // its end.
  xml += "<Tireur ID=\"99\" Nom=\"COUPE\r\n";
  essai::poser(dir / "coupe.xml", xml);
  effacer_dialogues_affiches();
  importer_fichier(StrToSym("tireur"), dir / "coupe.xml");
  EXPECT_EQ(reserve("tireur"), avant);
  EXPECT_EQ(n_reserve("tireur"), 2);
  EXPECT_EQ(n_reserve("club"), 2);
  const std::string m = essai::message_dernier_dialogue();
  EXPECT_NE(m.find("coupe.xml"), std::string::npos) << m;
  EXPECT_NE(m.find("ligne"), std::string::npos) << m;

  // The entities made since a snapshot of the reserves leave them when it is cancelled.
  FicheImportee f;
  f.nom = "X";
  f.club = "NOUVEAU";
  f.nation = "ITA";
  {
    int crees = 0;
    ContexteImport ctx;
    // The snapshot must be taken before the entity is created, since annuler() goes back to the
    // state at this point. The new club and nation bring both reserves from 2 to 3, and cancelling
    // brings them back to 2.
    InstantaneReserves instant;
    ASSERT_TRUE(creer_entite_importee(StrToSym("tireur"), f, crees, ctx));
    EXPECT_EQ(n_reserve("club"), 3);
    EXPECT_EQ(n_reserve("nation"), 3);
    instant.annuler();
  }
  EXPECT_EQ(n_reserve("club"), 2);
  EXPECT_EQ(n_reserve("nation"), 2);
  EXPECT_EQ(reserve("tireur"), avant);
}

TEST_F(Import, AWrittenFffFileReadsBackIntoTheSameColumns) {
  TFicheEntites& clubs = *fiche_table(StrToSym("club"));
  // The club name contains a comma and a semicolon, the two separators of the FFF format, to show
  // what the writer does with them.
  Alo* club = entite("club", "[nom \"PARIS, NORD; EST\"]");
  clubs.inserer_ligne(club);
  TFicheEntites& t = *fiche_table(StrToSym("tireur"));
  // Of these three fencers, the one with status exclusion is left out of the written file, so two
  // come back.
  for (const char* champs :
       {"[nom \"DUPONT\"] [prenom \"Jean\"] [sexe masculin] [rang 3] [licence \"L1\"]",
        "[nom \"EXCLU\"] [prenom \"Max\"] [rang 1] [status exclusion]",
        "[nom \"MARTIN\"] [prenom \"Luc\"] [rang 2] [licence_fie \"F9\"]"}) {
    Alo* e = entite("tireur", champs);
    put_prop(e, club, StrToSym("club1"));
    t.inserer_ligne(e);
  }
  Alo* liste = liste_entites(StrToSym("tireur"));
  const std::string texte = ecrire_fff(liste, StrToSym("sauvegarde"), 0, 9999, 1, StrToSym("rang"));
  // Frees the cells of the list and not the entities, which still belong to the tables and are
  // listed again further down.
  liberer_cellules(liste);
  EXPECT_EQ(texte.find("EXCLU"), std::string::npos);
  EXPECT_NE(texte.find("DUPONT,Jean,,M,,"), std::string::npos) << texte;
  essai::DossierTemporaire dir;
  essai::poser(dir / "sortie.fff", texte);
  importer_fichier(StrToSym("tireur"), dir / "sortie.fff");
  // The entities inserted by hand are rows of the table, not of its reserve, so this counts the
  // imported ones alone.
  ASSERT_EQ(n_reserve("tireur"), 2);
  Alo* d = par_nom_reserve("tireur", "DUPONT");
  ASSERT_TRUE(d);
  // Each separator became a space on the way out. With the space that already followed it, that
  // makes two between the words.
  EXPECT_EQ(AloToTexte(get_prop(d, StrToSym("club1"))), "PARIS  NORD  EST");
  // The rank goes out from the field rang and comes back in serie, the field that the import
  // fills.
  EXPECT_EQ(EntToInt(get_prop(d, StrToSym("serie"))), 3);
  EXPECT_EQ(DecToReal(get_prop(d, StrToSym("points"))), 0.0);
  EXPECT_EQ(get_prop_texte(d, StrToSym("licence")), "L1");
  EXPECT_EQ(get_prop_texte(par_nom_reserve("tireur", "MARTIN"), StrToSym("licence_fie")), "F9");
  // A range of ranks: only the second.
  liste = liste_entites(StrToSym("tireur"));
  // The numbers are an offset added to the rank, then the last and the first rank to write. With
  // 10, 2, 2 the fencer of rank 2 is written as 12, and the one of rank 3 falls outside the range.
  const std::string deux = ecrire_fff(liste, StrToSym("sauvegarde"), 10, 2, 2, StrToSym("rang"));
  liberer_cellules(liste);
  EXPECT_EQ(deux.find("DUPONT"), std::string::npos);
  EXPECT_NE(deux.find(";12\r\n"), std::string::npos) << deux;
}

TEST_F(Import, ContextLeaguesAndClubsTiedByTheirCodes) {
  essai::DossierTemporaire dir;
  essai::poser(dir / "ligues.csv", "1;ILE DE FRANCE\r\n2;BRETAGNE\r\n");
  // The third to fifth digits of a club code match a league code: 001 gives league 1, 002 gives
  // league 2, and 009 matches neither line of the league file.
  essai::poser(dir / "clubs.csv",
               "01001023;PARIS UC\r\n01002099;RENNES\r\n01009000;NULLE PART\r\n");
  // Names the field that each column fills, in column order. Both reads use the list, so it is
  // freed after the second.
  Alo* champs = StrToAlo("(code nom)");
  affecter_liste(fiche_table(StrToSym("ligue"))->liste_contexte,
                 lire_fichier_contexte(dir / "ligues.csv", StrToSym("ligue"), champs));
  affecter_liste(fiche_table(StrToSym("club"))->liste_contexte,
                 lire_fichier_contexte(dir / "clubs.csv", StrToSym("club"), champs));
  liberer(champs);
  Alo* contexte = creer_objet();
  put_prop(contexte, StrToChaine("FFE"), StrToSym("federation"));
  put_prop(competition_, contexte, StrToSym("contexte"));
  // Must run once both context lists and the federation are in place. The files give no nation, so
  // the FRA found below comes from this step.
  completer_ligues_nations();
  Alo* ctx_clubs = fiche_table(StrToSym("club"))->liste_contexte;
  Alo* paris = chercher_objet_par_champs(ctx_clubs, sym_nom(), "PARIS UC");
  Alo* rennes = chercher_objet_par_champs(ctx_clubs, sym_nom(), "RENNES");
  Alo* nulle = chercher_objet_par_champs(ctx_clubs, sym_nom(), "NULLE PART");
  EXPECT_EQ(AloToTexte(get_prop(paris, StrToSym("ligue1"))), "ILE DE FRANCE");
  EXPECT_EQ(AloToTexte(get_prop(rennes, StrToSym("ligue1"))), "BRETAGNE");
  // A club whose code matches no league is kept, with its league left nil.
  EXPECT_FALSE(get_prop(nulle, StrToSym("ligue1")));
  EXPECT_EQ(AloToTexte(get_prop(paris, StrToSym("nation1"))), "FRA");
  EXPECT_EQ(get_prop(get_prop(paris, StrToSym("ligue1")), StrToSym("nation1")),
            get_prop(paris, StrToSym("nation1")));
  put_prop(competition_, nullptr, StrToSym("contexte"));
}

TEST_F(Import, TeamsByIdentifierOrByNation) {
  par_equipes();
  std::vector<FicheImportee> fiches(4);
  // The three ways to name a team: # with an identifier, # alone for the team of the fencer's
  // nation, or a plain name. The two #T1 share one team, so four fencers give three teams.
  const char* equipes[] = {"#T1", "#T1", "#", "LES BLEUS"};
  for (int i = 0; i < 4; ++i) {
    fiches[i].nom = "N" + std::to_string(i);
    fiches[i].nation = "fra";
    fiches[i].equipe = equipes[i];
    fiches[i].date_nais = "1/2/2003";
  }
  EXPECT_EQ(creer_entites_fiches(StrToSym("tireur"), fiches, SorteImport::colonnes, "x"), 4);
  EXPECT_EQ(n_reserve("equipe"), 3);
  Alo* t1 = get_prop(par_nom_reserve("tireur", "N0"), StrToSym("equipe"));
  EXPECT_EQ(get_prop(par_nom_reserve("tireur", "N1"), StrToSym("equipe")), t1);
  // The # marks an identifier and is not stored as part of it.
  EXPECT_EQ(get_prop_texte(t1, StrToSym("id")), "T1");
  EXPECT_EQ(AloToTexte(get_prop(par_nom_reserve("tireur", "N2"), StrToSym("equipe"))), "FRA");
  EXPECT_EQ(AloToTexte(get_prop(par_nom_reserve("tireur", "N3"), StrToSym("equipe"))), "LES BLEUS");
  // A team record gets no birth date.
  FicheImportee eq;
  eq.equipe = "ROUGES";
  eq.date_nais = "1/1/2000";
  int crees = 0;
  ContexteImport ctx;
  Alo* e = creer_entite_importee(StrToSym("equipe"), eq, crees, ctx);
  ASSERT_TRUE(e);
  EXPECT_FALSE(get_prop(e, StrToSym("date_nais")));
}

TEST_F(Import, RepeatedIdentifiersAndFilesWithoutExtension) {
  essai::DossierTemporaire dir;
  essai::poser(
      dir / "double.xml",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE X>\r\n<X><Tireurs>\r\n"
      "<Tireur ID=\"5\" Nom=\"A\" Sexe=\"F\"/><Tireur ID=\"5\" Nom=\"B\"/><Tireur Nom=\"C\"/>"
      "<Tireur Nom=\"D\"/>\r\n</Tireurs></X>\r\n");
  importer_fichier(StrToSym("tireur"), dir / "double.xml");
  // Four records give three fencers: B repeats the identifier 5 and is dropped, while A, read
  // first, keeps its data. C and D have no identifier and are both kept, so a missing one does not
  // count as repeated.
  EXPECT_EQ(n_reserve("tireur"), 3);
  EXPECT_FALSE(par_nom_reserve("tireur", "B"));
  EXPECT_EQ(get_prop(par_nom_reserve("tireur", "A"), sym_sexe()), sym_feminin());
  for (auto& t : tables_) t->vider_reserve();
  // No extension: read as text, here an FFF file.
  essai::poser(dir / "sans_extension", "fff;WIN;liste;X\r\n;\r\nA,a;;;\r\n");
  importer_fichier(StrToSym("tireur"), dir / "sans_extension");
  EXPECT_EQ(n_reserve("tireur"), 1);
  // A file that cannot be read is reported with its name.
  importer_fichier(StrToSym("tireur"), dir / "absent.fff");
  EXPECT_NE(essai::message_dernier_dialogue().find("absent.fff"), std::string::npos);
  // The fencer of the previous import is still there: the failed read neither adds nor removes
  // anything.
  EXPECT_EQ(n_reserve("tireur"), 1);
}

TEST_F(Import, ContextClubsCompleteFrenchLicences) {
  essai::DossierTemporaire dir;
  essai::poser(dir / "clubs.csv", "01013002;AIX UCE OFFICIEL;\r\n");
  Alo* champs = StrToAlo("(code nom)");
  Alo* ctx = lire_fichier_contexte(dir / "clubs.csv", StrToSym("club"), champs);
  liberer(champs);
  ASSERT_EQ(longueur(ctx), 1);
  TFicheEntites* clubs = fiche_table(StrToSym("club"));
  affecter_liste(clubs->liste_contexte, ctx);
  Alo* ligue = nouvel_objet(StrToSym("ligue"));
  put_prop(ligue, StrToChaine("PROVENCE"), sym_nom());
  Alo* fra = nouvel_objet(StrToSym("nation"));
  put_prop(fra, StrToChaine("FRA"), sym_nom());
  // The league and nation are set by hand because completer_ligues_nations is not called in this
  // test.
  put_prop(car(ctx), ligue, StrToSym("ligue1"));
  put_prop(car(ctx), fra, StrToSym("nation1"));
  Alo* contexte = creer_objet();
  put_prop(contexte, StrToChaine("FFE"), StrToSym("federation"));
  put_prop(competition_, contexte, StrToSym("contexte"));
  essai::poser(
      dir / "l.fff",
      "FFF;WIN;classement;FFE\r\n;;;;\r\nA,a,,M,FRA;,,;010130021347,IGNORED,AIX UCE,,;\r\n");
  importer_fichier(StrToSym("tireur"), dir / "l.fff");
  Alo* a = par_nom_reserve("tireur", "A");
  ASSERT_TRUE(a);
  // The licence 010130021347 begins with the code 01013002 of the context club, so that club's
  // name and league win over the ones written in the file.
  EXPECT_EQ(AloToTexte(get_prop(a, StrToSym("club1"))), "AIX UCE OFFICIEL");
  // The same league entity as the one tied to the context club, not a new one made from the file's
  // IGNORED.
  EXPECT_EQ(get_prop(a, StrToSym("ligue1")), ligue);
  put_prop(competition_, nullptr, StrToSym("contexte"));
}

}  // namespace
}  // namespace valdore
