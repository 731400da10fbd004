// The help window: sections of the help files, key references, the fallback file, the
// window's menu, the documents it asks for, and the shipped help files.
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "support/service_guard.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// A document layer that hands out one text model and records the requests it opens.
class DocumentsEnregistres : public ServicesDocuments {
 public:
  // The model takes one count here and gives it back in the destructor, so the properties that the
  // tested code puts on it stay readable until the fixture goes.
  DocumentsEnregistres() : modele_(creer_objet()) { incr_compte(modele_); }
  ~DocumentsEnregistres() override { dereferencer(modele_); }
  // Both models are the same object, so whichever one a request starts from, its lines end up
  // where lignes() reads them. document_new keeps the bare pointer without taking a count, so the
  // pointers in ouverts must not be used after this recorder is gone.
  Alo* modele_texte_defaut() override { return modele_; }
  Alo* modele_texte_placement() override { return modele_; }
  void document_new(Alo* modele) override { ouverts.push_back(modele); }
  Alo* modele() const { return modele_; }
  std::vector<std::string> lignes() const {
    std::vector<std::string> l;
    // Walks the list cell by cell and stops at the first value that is not a cons, so a property
    // without a list gives an empty vector.
    for (Alo* c = get_prop(modele_, StrToSym("les_entites_a_imp")); consp(c); c = cdr(c))
      l.push_back(AloToTexte(car(c)));
    return l;
  }
  std::vector<Alo*> ouverts;

 private:
  Alo* modele_;
};

class FenetreAide : public ::testing::Test {
 protected:
  // Atoms and symbols come first because the options below are reached through voc() and StrToSym.
  // Once the English texts are loaded, "ouvrir" is set to "open", so that the expected strings do
  // not depend on the shipped wording of that key.
  void SetUp() override {
    init_atomes();
    init_symboles();
    ASSERT_TRUE(charger_fichier_textes(table_principale(),
                                       dossier_textes_ressources() + "/textes_eng.txt", false,
                                       SorteTextes::principale));
    ajouter_texte(table_principale(), "ouvrir", "open");
    installer_dialogues(&dlg_);
    installer_services_documents(&docs_);
    // Must be read before the first put_prop on the options below: TearDown uses it to drop the
    // options object when there was none before the test.
    options_avant_ = val_symbole(voc().options) != nullptr;
    // The process number keeps test programs running at the same time out of each other's folder;
    // remove_all clears what an earlier run with the same number may have left.
    dossier_ = fs::temp_directory_path() / ("valdore_aide_" + std::to_string(::getpid()));
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
    fixer_dossier_aides(dossier_.string());
    // The name of the main help file follows from this one: textes_fra.txt leads to aides_fra.txt
    // in the folder set just above.
    put_prop(voc().options, StrToChaine("textes_fra.txt"), StrToSym("textes_valdore"));
    // The window is not a member of the fixture, so lines and visibility left by an earlier test
    // have to be cleared here.
    fiche_aide().MemoAide.vider();
    fiche_aide().cacher();
  }
  void TearDown() override {
    put_prop(voc().options, nullptr, StrToSym("textes_valdore"));
    put_prop(voc().options, nullptr, StrToSym("aide_valdore_arriere"));
    if (!options_avant_) setqq(voc().options, nullptr);
    fixer_dossier_aides("");
    fs::remove_all(dossier_);
  }
  // Binary mode keeps the \r\n line ends and the Latin-1 bytes exactly as the test wrote them, on
  // any platform.
  void ecrire(const std::string& nom, const std::string& contenu) {
    std::ofstream f(dossier_ / nom, std::ios::binary);
    f << contenu;
  }
  const std::vector<std::string>& memo() { return fiche_aide().MemoAide.lignes(); }

  // Declared before the two recorders, so it is built first and destroyed after them.
  essai::GardeServices garde_;
  DialoguesEnregistres dlg_;
  DocumentsEnregistres docs_;
  fs::path dossier_;
  bool options_avant_ = false;
};

// The literal is cut after \xE7 because a hexadecimal escape swallows every hex digit that
// follows, and the "a" of "ais" is one. The content holds one case per rule: another section in
// front, a section mark with capitals and trailing blanks, a $$$ comment, a key reference, two
// empty lines in a row, a line with blanks at both ends, and text after the end mark.
const char* const AIDES =
    "#aides_valdore=Fran\xE7"
    "ais/fra;Aide de Valdore\r\n"
    "##aide_autre\r\n"
    "not this one\r\n"
    "##fin_aide\r\n"
    "##Aide_Document_Gene  \r\n"
    "$$$ a comment\r\n"
    "Use #ouvrir to open.\r\n"
    "\r\n"
    "\r\n"
    "  last line  \r\n"
    "##FIN_AIDE\r\n"
    "after the end\r\n";

TEST_F(FenetreAide, KeyReferencesBecomeQuotedTexts) {
  struct Cas {
    const char* ligne;
    const char* attendu;
  } cas[] = {
      {"Use #ouvrir to open", "Use \"open\" to open"},
      {"#ouvrir", "\"open\""},
      {"(#ouvrir, then #annuler.)", "(\"open\", then \"Cancel\".)"},
      {"a lone # stays", "a lone # stays"},
      {"#zz_sans_cle!", "\"?zz_sans_cle?\"!"},
  };
  // A key runs from the # up to a blank or a punctuation mark, which stays in place after the
  // closing quote: "#annuler." gives "Cancel" in quotes and then the point. A key without a text
  // is shown between question marks, still quoted, and a # followed by a blank is no reference.
  for (const Cas& c : cas) EXPECT_EQ(remplacer_cles_aide(c.ligne), c.attendu) << c.ligne;
}

TEST_F(FenetreAide, ASectionIsFoundWhateverItsCaseAndBlanks) {
  ecrire("aides_fra.txt", AIDES);
  EXPECT_TRUE(afficher_aide_fichier((dossier_ / "aides_fra.txt").string(), "##aide_document_gene"));
  // Of the six lines between the marks, the comment is the one that goes missing and #ouvrir is
  // replaced. The text after the end mark does not appear. Empty lines and outer blanks are kept
  // here, unlike in the document made from the whole file.
  EXPECT_EQ(memo(), (std::vector<std::string>{"Use \"open\" to open.", "", "", "  last line  "}));
  EXPECT_TRUE(fiche_aide().visible());
  EXPECT_FALSE(afficher_aide_fichier((dossier_ / "aides_fra.txt").string(), "##aide_absente"));
  EXPECT_FALSE(afficher_aide_fichier((dossier_ / "missing.txt").string(), "##aide_autre"));
}

TEST_F(FenetreAide, AFileWithoutItsHeaderShowsAnErrorAndNothingOfIt) {
  ecrire("aides_fra.txt",
         "#textes_valdore=Fran\xE7"
         "ais/fra\r\n##aide_autre\r\ntext\r\n##fin_aide\r\n");
  // The answer is queued before the call because the error dialog opens inside it. The section
  // asked for does exist in the file, so the refusal comes from the first line, which starts with
  // #textes_valdore instead of #aides_valdore.
  dlg_.ajouter_reponse(repondre(resultats::ok));
  EXPECT_FALSE(afficher_aide_fichier((dossier_ / "aides_fra.txt").string(), "##aide_autre"));
  EXPECT_TRUE(memo().empty());
  ASSERT_FALSE(dialogues_affiches().empty());
  EXPECT_EQ(dialogues_affiches().front().lignes, std::vector<std::string>{"ERREUR - ERROR"});
}

TEST_F(FenetreAide, HelpComesFromTheMainFileThenTheFallbackThenSaysThereIsNone) {
  ecrire("aides_fra.txt", AIDES);
  ecrire("aides_de.txt",
         "#aides_valdore=Deutsch/de;Hilfe\r\n##aide_web\r\nWeb help\r\n##fin_aide\r\n");
  put_prop(voc().options, StrToChaine("aides_de.txt"), StrToSym("aide_valdore_arriere"));
  EXPECT_EQ(fichier_aides(), (dossier_ / "aides_fra.txt").string());

  aide("##aide_autre");
  EXPECT_EQ(memo(), std::vector<std::string>{"not this one"});
  EXPECT_TRUE(fiche_aide().document1.actif());
  aide("##aide_document_gene");
  EXPECT_FALSE(fiche_aide().document1.actif());  // disabled only for the general document help
  // This section exists in the fallback file alone, so its text proves that the main file was
  // searched without success and the second one opened. The menu item, disabled by the previous
  // topic, is enabled again.
  aide("##aide_web");
  EXPECT_EQ(memo(), std::vector<std::string>{"Web help"});
  EXPECT_TRUE(fiche_aide().document1.actif());

  dlg_.ajouter_reponse(repondre(resultats::ok));
  aide("##aide_nulle_part");
  // Exactly one dialog in all: the topic found in the fallback file was shown without any message,
  // and the one missing from both files gave this one.
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  EXPECT_EQ(dialogues_affiches().back().lignes,
            std::vector<std::string>{"No help for this topic : ##aide_nulle_part"});

  put_prop(voc().options, StrToChaine("textes_eng.txt"), StrToSym("textes_valdore"));
  EXPECT_EQ(fichier_aides(), (dossier_ / "aides_eng.txt").string());
}

// The dialog window's port: a file name through the dialogs service, reports and help into
// this window.
TEST_F(FenetreAide, ThePortShowsReportsAndHelpHereAndAsksFileNamesThroughTheDialogs) {
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  d.titre = "Ouvrir";
  d.filtre = "texte|*.txt";
  dlg_.ajouter_reponse(ReponseDialogue::fichier("/tmp/b.txt"));
  EXPECT_EQ(choisir_nom_fichier(d), std::optional<std::string>("/tmp/b.txt"));
  EXPECT_EQ(dlg_.dernier().titre, "Ouvrir");
  EXPECT_EQ(dlg_.dernier().demande_fichier.genre, GenreFichier::ouvrir);
  EXPECT_EQ(dlg_.dernier().demande_fichier.filtre, "texte|*.txt");
  // A \r separates the lines of a report, so "un\rdeux" fills two lines; the added text becomes a
  // third one instead of replacing them.
  afficher_texte_aide("un\rdeux");
  ajouter_texte_aide("trois");
  EXPECT_EQ(fiche_aide().MemoAide.lignes(), (std::vector<std::string>{"un", "deux", "trois"}));
  EXPECT_TRUE(fiche_aide().visible());
  cacher_rapport();
  EXPECT_FALSE(fiche_aide().visible());
  montrer_rapport();
  EXPECT_TRUE(fiche_aide().visible());
}

TEST_F(FenetreAide, TheWholeFileAsOneDocument) {
  ecrire("aides_fra.txt", AIDES);
  Documentation1Click();
  ASSERT_EQ(docs_.ouverts.size(), 1u);
  // The title, two empty items per section, one empty item for two empty lines in a row.
  EXPECT_EQ(docs_.lignes(),
            (std::vector<std::string>{"Aide de Valdore", "", "", "not this one", "", "",
                                      "Use \"open\" to open.", "", "last line"}));
  // True marks a document made from the help file; the one made from the window's own lines
  // carries false.
  EXPECT_EQ(get_prop(docs_.modele(), StrToSym("aide")), sym_vrai());

  // No help file: nothing happens.
  fs::remove(dossier_ / "aides_fra.txt");
  Documentation1Click();
  EXPECT_EQ(docs_.ouverts.size(), 1u);
}

TEST_F(FenetreAide, TheMenuTurnsTheWindowIntoADocumentClearsAndCloses) {
  afficher_texte_aide_rouge("Duplicates found\rDUPONT Jean\rDUPONT Jean");
  TFicheAide& f = fiche_aide();
  // The warning look covers the whole window: red, bold, 12 points. Adding plain text afterwards
  // turns the background white again but keeps the three lines, hence four in all.
  EXPECT_EQ(f.MemoAide.couleur(), couleurs::rouge);
  EXPECT_TRUE(f.MemoAide.police().gras);
  EXPECT_EQ(f.MemoAide.police().taille, 12);
  ajouter_texte_aide("end");
  EXPECT_EQ(f.MemoAide.couleur(), couleurs::blanc);
  EXPECT_EQ(memo().size(), 4u);

  f.document1.cliquer();
  ASSERT_EQ(docs_.ouverts.size(), 1u);
  EXPECT_EQ(docs_.lignes(),
            (std::vector<std::string>{"Duplicates found", "DUPONT Jean", "DUPONT Jean", "end"}));
  EXPECT_EQ(get_prop(docs_.modele(), StrToSym("aide")), sym_faux());
  EXPECT_EQ(AloToTexte(get_prop(docs_.modele(), StrToSym("le_sous_titre"))), "");

  f.Effaceretfermer1.cliquer();
  EXPECT_TRUE(memo().empty());
  EXPECT_FALSE(f.visible());
  afficher_texte_aide("again");
  f.MemoAideKeyDown(27);
  EXPECT_FALSE(f.visible());
  traduire_menu_aide();
  EXPECT_EQ(f.Effaceretfermer1.legende(), "Clear and close");
}

// The shipped help files: a header, every section the program names, and only key
// references that both language files define.
TEST(FichiersAide, ShippedHelpHasEverySectionAndKnownKeys) {
  init_atomes();
  const std::vector<std::string> sections = {"aide_valdore_gene",
                                             "aide_diapovaldore_gene",
                                             "aide_diapovaldore_comp",
                                             "aide_valdore_contexte",
                                             "aide_tables",
                                             "aide_saisie_gene",
                                             "aide_navigation",
                                             "aide_saisie_divers",
                                             "aide_formule",
                                             "aide_html",
                                             "aide_valdore_xml",
                                             "aide_valdore_fichiers",
                                             "aide_sauvegardes",
                                             "aide_mode",
                                             "aide_reseau",
                                             "aide_parametres",
                                             "aide_dt",
                                             "aide_historique",
                                             "aide_extraction",
                                             "aide_document_valdore",
                                             "aide_document_gene",
                                             "aide_web",
                                             "aide_recherche"};
  // Local lists are used instead of the main table, so a key that another test added there cannot
  // hide one missing from a shipped file.
  ListeTextes fra, eng;
  ASSERT_TRUE(charger_fichier_textes(fra, dossier_textes_ressources() + "/textes_fra.txt", false,
                                     SorteTextes::secondaire));
  ASSERT_TRUE(charger_fichier_textes(eng, dossier_textes_ressources() + "/textes_eng.txt", false,
                                     SorteTextes::secondaire));
  for (const char* nom : {"aides_fra.txt", "aides_eng.txt"}) {
    const std::optional<std::string> contenu =
        lire_fichier(dossier_textes_ressources() + "/" + nom);
    ASSERT_TRUE(contenu) << nom;
    // Searching backwards from position 0 can match nowhere but at the very start, so the header
    // has to be the first bytes of the file. It also means that even the first section mark has a
    // line end before it, which the search below needs.
    EXPECT_EQ(contenu->rfind("#aides_valdore=", 0), 0u) << nom;
    for (const std::string& s : sections)
      EXPECT_NE(contenu->find("\r\n##" + s + "\r\n"), std::string::npos) << nom << ": " << s;
    std::istringstream lignes(*contenu);
    std::string ligne;
    // getline cuts at \n and leaves the \r on the line, so \r has to end a key too: "#ouvrir.\r"
    // and "#ouvrir\r" both give "ouvrir".
    const std::regex reference("#([^ #.;,:?!\r]+)");
    while (std::getline(lignes, ligne)) {
      // Without this, a section mark such as "##aide_web" would be read as a reference to a key
      // "aide_web". The $$$ comments are not shown to the user, so their content is not checked.
      if (ligne.rfind("#", 0) == 0 || ligne.rfind("$$$", 0) == 0) continue;
      for (std::sregex_iterator it(ligne.begin(), ligne.end(), reference), fin; it != fin; ++it) {
        const std::string cle = (*it)[1];
        EXPECT_NE(fra.chercher(cle), nullptr) << nom << ": #" << cle;
        EXPECT_NE(eng.chercher(cle), nullptr) << nom << ": #" << cle;
      }
    }
  }
}

}  // namespace
}  // namespace valdore
