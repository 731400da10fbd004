// Language texts: loading text files, lookups, the grammar markup, menu accelerators, the
// choice of a language and the completion of a language file from another.
#include "base/texts.h"
#include "base/texts_completion.h"
#include "platform/dialogs.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed at the end.
class DossierTemp {
 public:
  DossierTemp() {
    std::random_device rd;
    chemin_ = fs::temp_directory_path() / ("valdore_textes_" + std::to_string(rd()));
    fs::create_directories(chemin_);
  }
  ~DossierTemp() {
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  std::string ecrire(const std::string& nom, const std::string& contenu) const {
    std::string p = (chemin_ / nom).string();
    std::ofstream(p, std::ios::binary) << contenu;
    return p;
  }
  std::string lire(const std::string& nom) const {
    std::ifstream f(chemin_ / nom, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::string chemin() const { return chemin_.string(); }

 private:
  fs::path chemin_;
};

// Every test starts from empty tables and the start-up settings, with the scripted port.
class Textes : public ::testing::Test {
 protected:
  void SetUp() override { remettre(); }
  void TearDown() override { remettre(); }
  static void remettre() {
    liberer_textes(table_principale());
    liberer_textes(table_documents());
    activer_table(table_principale());
    fixer_alphabet_latin(true);
    fixer_majuscules_automatiques(true);
  }
  // Loads lines (after the French header) into the main table.
  bool charger(const std::string& lignes, SorteTextes sorte = SorteTextes::principale) {
    std::string p = dossier_.ecrire("textes_tst.txt", "#textes_valdore=Test/TST;x\r\n" + lignes);
    return charger_fichier_textes(
        sorte == SorteTextes::documents ? table_documents() : table_principale(), p, false, sorte);
  }
  essai::GardeServices garde_;
  essai::InteractionScriptee& port_ = essai::port_scripte();
  DossierTemp dossier_;
};

TEST_F(Textes, EntryLinesGiveKeysAndTexts) {
  ASSERT_TRUE(
      charger("#Fichier$= &Fichier\r\n"
              "#  Ouvrir  =  Ouvrir un fichier  \r\n"
              "#vide=\r\n"
              "#deux=Tom & Jerry\r\n"
              "#=pas une entree\r\n"
              "ligne ignoree=oui\r\n"
              "#long=" +
              std::string(300, 'x') +
              "\r\n"
              "#Double=premier\r\n"
              "#autre=texte\r\n"
              "#DOUBLE=second\r\n"));
  struct Cas {
    const char* cle;
    std::string texte;
  } cas[] = {
      {"fichier", "Fichier"},           // "$" dropped, untranslated mark dropped
      {"FICHIER", "Fichier"},           // keys ignore case
      {"ouvrir", "Ouvrir un fichier"},  // key and text trimmed
      {"vide", "???"},
      {"deux", " Jerry"},               // everything up to the first "&" goes
      {"long", std::string(255, 'x')},  // at most 255 characters
      {"double", "second"},             // a later line replaces the text
  };
  for (const Cas& c : cas) EXPECT_EQ(texte(c.cle), c.texte) << c.cle;
  EXPECT_EQ(texte_brut("ligne ignoree"), "?ligne ignoree?");
  EXPECT_EQ(texte_brut(""), "??");
  // The replaced key keeps its place in file order.
  const auto& e = table_principale().entrees();
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[5].cle, "double");
  EXPECT_EQ(e[6].cle, "autre");
  EXPECT_EQ(etat_langues().code_principal, "tst");
}

// Lines end with CR LF, LF or CR, mixed in one file, the last one with or without its end;
// an empty file or one whose header is not the first line is refused.
TEST_F(Textes, EveryLineEndIsALineEnd) {
  const std::string entete = "#textes_valdore=Test/TST;x";
  struct Cas {
    const char* nom;
    std::string contenu;
  } cas[] = {
      {"crlf", entete + "\r\n#a=un\r\n#b=deux\r\n#c=trois\r\n"},
      {"lf", entete + "\n#a=un\n#b=deux\n#c=trois"},
      {"cr", entete + "\r#a=un\r#b=deux\r\r#c=trois\r"},
      {"melanges", entete + "\n#a=un\r\n\r\n#b=deux\r#c=trois"},
  };
  for (const Cas& c : cas) {
    liberer_textes(table_principale());
    const std::string p = dossier_.ecrire(std::string(c.nom) + ".txt", c.contenu);
    ASSERT_TRUE(charger_fichier_textes(table_principale(), p, false, SorteTextes::principale))
        << c.nom;
    EXPECT_EQ(table_principale().taille(), 3u) << c.nom;
    EXPECT_EQ(texte("a"), "un") << c.nom;
    EXPECT_EQ(texte("b"), "deux") << c.nom;
    EXPECT_EQ(texte("c"), "trois") << c.nom;
    EXPECT_EQ(etat_langues().code_principal, "tst") << c.nom;
  }
  for (const std::string& refuse : {std::string(), "\r\n" + entete + "\r\n#a=un\r\n"}) {
    const std::string p = dossier_.ecrire("refuse.txt", refuse);
    EXPECT_FALSE(charger_fichier_textes(table_principale(), p, false, SorteTextes::principale));
  }
}

TEST_F(Textes, SettingsLinesAreNotTexts) {
  ASSERT_TRUE(charger("#size_of_label=120\r\n#majuscules_automatiques=Non\r\n#a=b\r\n"));
  EXPECT_EQ(size_of_label(), 120);
  EXPECT_FALSE(majuscules_automatiques());
  EXPECT_EQ(texte_brut("size_of_label"), "?size_of_label?");
  EXPECT_TRUE(alphabet_latin());
  // A language outside the Latin alphabet: lines after the setting keep their blanks.
  ASSERT_TRUE(charger("#a= x \r\n#alphabet_latin=no\r\n# b = y \r\n"));
  EXPECT_FALSE(alphabet_latin());
  EXPECT_EQ(texte_brut("a"), "x");
  EXPECT_EQ(texte_brut(" b "), " y ");
  EXPECT_EQ(size_of_label(), 0);  // reset by each load
  // The next load starts in the Latin alphabet again.
  ASSERT_TRUE(charger("#c=d\r\n"));
  EXPECT_TRUE(alphabet_latin());
}

TEST_F(Textes, FailedLoadsKeepThePresentTable) {
  ASSERT_TRUE(charger("#garde=present\r\n"));
  // Only the header: true, but the table stays.
  EXPECT_TRUE(charger(""));
  EXPECT_EQ(texte("garde"), "present");
  // A wrong header: false; interactively the warning "ERREUR - ERROR".
  std::string p = dossier_.ecrire("mauvais.txt", "#autre_chose=x\r\n#garde=perdu\r\n");
  EXPECT_FALSE(charger_fichier_textes(table_principale(), p, true, SorteTextes::principale));
  ASSERT_EQ(port_.posees().size(), 1u);
  EXPECT_EQ(port_.dernier_texte(), "ERREUR - ERROR");
  // A missing file: false, the bilingual warning with the path.
  std::string absent = dossier_.chemin() + "/absent.txt";
  EXPECT_FALSE(charger_fichier_textes(table_principale(), absent, true, SorteTextes::principale));
  ASSERT_EQ(port_.posees().size(), 2u);
  EXPECT_EQ(port_.dernier_texte(),
            "Fichier des textes non trouv\xE9.\rFile of the texts not found.\r" + absent);
  // Silently when not interactive.
  EXPECT_FALSE(charger_fichier_textes(table_principale(), absent, false, SorteTextes::principale));
  EXPECT_EQ(port_.posees().size(), 2u);
  EXPECT_EQ(texte("garde"), "present");
}

TEST_F(Textes, DocumentsTableIsActiveOnlyWhileDocumentsAreComposed) {
  ASSERT_TRUE(charger("#titre=Titre\r\n"));
  ASSERT_TRUE(charger("#titre=Title\r\n", SorteTextes::documents));
  EXPECT_EQ(etat_langues().code_documents, "tst");
  // Loading the documents language leaves the interface in its own.
  EXPECT_EQ(texte("titre"), "Titre");
  {
    TexteDocumentsActif documents;
    EXPECT_EQ(texte("titre"), "Title");
  }
  EXPECT_EQ(texte("titre"), "Titre");
}

TEST_F(Textes, LookupForms) {
  ASSERT_TRUE(charger("#equipe=(f)\xE9quipe[|s]\r\n#pct=sans\r\n#pct%=avec\r\n#titre=titre\r\n"));
  EXPECT_EQ(texte_maj("equipe"), "\xC9quipe");  // the code page's capital
  EXPECT_EQ(texte_maj("absente"), "?absente?");
  fixer_majuscules_automatiques(false);
  EXPECT_EQ(texte_maj("titre"), "titre");
  EXPECT_EQ(texte_pourcent("pct"), "avec");
  EXPECT_EQ(texte_pourcent("titre"), "titre");
  EXPECT_EQ(texte_pourcent("rien"), "?rien?");
  EXPECT_EQ(texte_selon_nombre("equipe", 1), "\xE9quipe");
  EXPECT_EQ(texte_selon_nombre("equipe", 2), "\xE9quipes");
}

TEST_F(Textes, MarkupIsResolvedOnLookupAndAgreement) {
  ASSERT_TRUE(
      charger("#equipe=(f)\xE9quipe[|s]\r\n"
              "#sans_barre=tireur[s]\r\n"
              "#feminin_pluriel=(f+)fleurettistes\r\n"
              "#salle=Salle (f)\r\n"
              "#joueur=[joueur/joueuse][|s]\r\n"
              "#libre=joueur/joueuse\r\n"
              "#long=(note importante) ok\r\n"));
  struct Cas {
    const char* cle;
    const char* vu;
    const char* pluriel;
  } cas[] = {
      {"equipe", "\xE9quipe", "\xE9quipes"},
      {"sans_barre", "tireurs", "tireurs"},  // no "|": the whole content stays
      {"feminin_pluriel", "fleurettistes", "fleurettistes"},
      {"salle", "Salle ", "Salle "},  // a closing marker goes whole
      {"joueur", "joueur", "joueurs"},
      {"libre", "joueur/joueuse", "joueur/joueuse"},  // alternatives outside brackets stay
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(texte(c.cle), c.vu) << c.cle;
    EXPECT_EQ(texte_pluriel(c.cle), c.pluriel) << c.cle;
  }
  EXPECT_EQ(texte("long"), "(note importante) ok");  // longer groups are no markers
  // Agreement keeps the text's own number, takes what it lacks from the other.
  EXPECT_EQ(texte_accorde_brut("feminin_pluriel", "(m0)"), "(f+)fleurettistes");
  EXPECT_EQ(accorder_texte_avec("[joueur/joueuse][|s]", "(f+)"), "(f+)joueuses");
  EXPECT_EQ(texte_accorde("joueur", "(f0)"), "joueuse");
  EXPECT_EQ(accorder_texte_avec("joueur/joueuse", "(f+)"), "(f+)joueur/joueuse");
}

TEST_F(Textes, GenderAndNumberOfATextWithInference) {
  struct Cas {
    const char* texte;
    bool inferer;
    char genre, nombre;
  } cas[] = {
      {"(f+)x", false, 'f', '+'},
      {"(0n)x", false, 'n', '0'},
      {"(mf)x", false, 'm', '?'},  // the first of m, f, n found
      {"x (f)", false, '?', '?'},  // only a marker at the start counts
      {"x", false, '?', '?'},
      {"x", true, 'm', '0'},
      {"x[|s]", true, 'm', '?'},  // a number alternative stays to be chosen
      {"[a/b]", true, '?', '0'},  // a gender alternative stays to be chosen
      {"[1|a/b|c/d]", true, '?', '?'},
      {"a/b [1|x]", true, 'm', '?'},  // the "/" before the bound bracket does not count
  };
  for (const Cas& c : cas) {
    GenreNombre gn = lire_genre_nombre(c.texte, c.inferer);
    EXPECT_EQ(gn.genre, c.genre) << c.texte;
    EXPECT_EQ(gn.nombre, c.nombre) << c.texte;
  }
}

TEST_F(Textes, MarkupOperations) {
  EXPECT_EQ(choisir_genre("a/b/c", 'm'), "a");
  EXPECT_EQ(choisir_genre("a/b/c", 'f'), "b");
  EXPECT_EQ(choisir_genre("a/b/c", 'n'), "c");
  EXPECT_EQ(choisir_genre("a/b", 'n'), "b");  // the feminine serves for the neuter
  EXPECT_EQ(accorder_genre("[un/une] [a/b|c/d]", 'f'), "une [b|d]");
  // A group that agrees to nothing leaves the next group right behind it.
  EXPECT_EQ(accorder_genre("[/e][a/b]", 'm'), "a");
  EXPECT_EQ(accorder_genre("[/e][a/b]", 'f'), "eb");
  EXPECT_EQ(accorder_nombre("[a|b] [x/y|z]", '0'), "a [x/y]");
  EXPECT_EQ(accorder_nombre("[a|b] [x/y|z]", '+'), "b z");
  EXPECT_EQ(oter_marques_ordre("^1 tireur[1|s] et ^2 x"), "tireur[s] et x");
  EXPECT_EQ(crochet_fermant("a[b[c]d]e", 1), 7u);
  EXPECT_EQ(crochet_fermant("a[b[c]", 1), std::string::npos);
  // An unresolved bound bracket keeps its singular; a number that is no argument stays.
  EXPECT_EQ(nettoyer_texte("^1(+)3 tireur[1|s] [12 ans] [2|x/y|z]"), "3 tireurs 12 ans x");
  EXPECT_EQ(nettoyer_texte("fin [ouverte|s"), "fin ouverte");
  EXPECT_EQ(pos_depuis("ab", "xabab", 3), 4u);
  EXPECT_EQ(pos_arriere("ab", "xabab", 3), 2u);
  EXPECT_EQ(pos_depuis("zz", "xabab", 1), 0u);
  EXPECT_TRUE(finit_par("Textes.TXT", ".txt"));
  EXPECT_TRUE(commence_par("TEXTES_fra", "textes_"));
  EXPECT_FALSE(commence_par("tex", "textes"));
}

TEST_F(Textes, WithoutLatinAlphabetOnlyArgumentMarksGo) {
  ASSERT_TRUE(charger("#equipe=(f)\xE9quipe[|s] ^1\r\n#menu=Ouvrir\r\n"));
  fixer_alphabet_latin(false);
  EXPECT_EQ(texte("equipe"), "(f)\xE9quipe[|s] ");
  EXPECT_EQ(accorder_texte_avec("[a/b]", "(f+)"), "[a/b]");
  std::string utilisees;
  EXPECT_EQ(texte_menu("menu", utilisees), "Ouvrir");
  EXPECT_EQ(utilisees, "");
}

// A text shown in one alphabet, then in the other, then replaced in place: each lookup shows
// the present text in the present alphabet (the shown forms are kept once made).
TEST_F(Textes, ShownFormsFollowTheAlphabetAndAReplacedText) {
  ASSERT_TRUE(charger("#equipe=(f)\xE9quipe[|s] ^1\r\n"));
  EXPECT_EQ(texte("equipe"), "\xE9quipe ");
  fixer_alphabet_latin(false);
  EXPECT_EQ(texte("equipe"), "(f)\xE9quipe[|s] ");
  ajouter_texte(table_principale(), "EQUIPE", "(m)groupe[|s] ^1");
  EXPECT_EQ(texte("equipe"), "(m)groupe[|s] ");
  fixer_alphabet_latin(true);
  EXPECT_EQ(texte("equipe"), "groupe ");
  // A copy of the table shows the same.
  const ListeTextes copie = table_principale();
  ASSERT_NE(copie.entree("equipe"), nullptr);
  EXPECT_EQ(copie.entree("equipe")->vu(true), "groupe ");
  EXPECT_EQ(copie.entree("equipe")->vu(false), "(m)groupe[|s] ");
}

// The entries refer into bytes that the table keeps: a copy and a moved table keep showing
// the loaded and the added texts after the original is replaced, added to or emptied, and
// additions to one copy do not show in the other.
TEST_F(Textes, CopiedAndMovedTablesKeepTheirTexts) {
  ASSERT_TRUE(charger("#Equipe=(f)\xE9quipe[|s]\r\n#piste$= Piste & piste \r\n#vide=\r\n"));
  ajouter_texte(table_principale(), "Ajout", "ajout\xE9");
  ListeTextes copie = table_principale();
  ajouter_texte(table_principale(), "EQUIPE", "groupe");
  ajouter_texte(table_principale(), "autre", "dans l'original");
  ajouter_texte(copie, "encore", std::string(5000, 'x'));  // past the room of the added bytes
  ajouter_texte(copie, "ajout", "remplac\xE9");
  ListeTextes deplacee = std::move(copie);
  liberer_textes(table_principale());
  ASSERT_TRUE(charger("#equipe=autre fichier\r\n"));
  struct Cas {
    const char* cle;
    const char* texte;  // nullptr: absent
  } cas[] = {
      {"EQUIPE", "(f)\xE9quipe[|s]"}, {"piste", " piste"}, {"vide", "???"},
      {"ajout", "remplac\xE9"},       {"autre", nullptr},  {"absente", nullptr},
  };
  for (const Cas& c : cas) {
    const std::string_view* t = deplacee.chercher(c.cle);
    if (!c.texte) {
      EXPECT_EQ(t, nullptr) << c.cle;
      continue;
    }
    ASSERT_NE(t, nullptr) << c.cle;
    EXPECT_EQ(*t, c.texte) << c.cle;
  }
  EXPECT_EQ(deplacee.chercher("encore")->size(), 5000u);
  EXPECT_EQ(deplacee.entree("equipe")->vu(true), "\xE9quipe");
  EXPECT_EQ(texte("equipe"), "autre fichier");
  EXPECT_EQ(texte_brut("ajout"), "?ajout?");
}

TEST_F(Textes, MenuAccelerators) {
  struct Cas {
    const char* libelle;
    const char* avant;
    const char* resultat;
    const char* apres;
  } cas[] = {
      {"Ouvrir", "o", "O&uvrir", "uo"},
      {"Ouvrir", "", "&Ouvrir", "o"},
      {"Fin de x", "fin", "Fin &de x", "dfin"},  // blanks get no accelerator
      {"ab", "a", "&z: ab", "za"},               // the last character is never chosen
      {"ab", "abcdefghijklmnopqrstuvwxyz", "ab", "abcdefghijklmnopqrstuvwxyz"},
  };
  for (const Cas& c : cas) {
    std::string utilisees = c.avant;
    EXPECT_EQ(ajouter_raccourci(c.libelle, utilisees), c.resultat) << c.libelle;
    EXPECT_EQ(utilisees, c.apres) << c.libelle;
  }
  ASSERT_TRUE(charger("#fichier=fichier\r\n#fermer=fermer\r\n"));
  std::string utilisees;
  EXPECT_EQ(texte_menu("fichier", utilisees), "&Fichier");
  EXPECT_EQ(texte_menu("fermer", utilisees), "F&ermer");
}

TEST_F(Textes, ChoosingALanguageListsTextFilesAndLoadsTheChoice) {
  dossier_.ecrire("textes_fra.txt",
                  "#textes_valdore=Fran\xE7"
                  "ais/fra;v1\r\n#oui=oui\r\n");
  dossier_.ecrire("textes_eng.txt", "#textes_valdore=English/ENG\r\n#oui=yes\r\n");
  dossier_.ecrire("aides_fra.txt",
                  "#aides_valdore=Fran\xE7"
                  "ais/fra;Aide\r\n");
  dossier_.ecrire("notes.txt", "pas un fichier de textes\r\n");
  port_.ajouter_reponse(essai::ReponseScriptee::choisir(1));
  std::string code, fichier;
  ASSERT_TRUE(choisir_langue(dossier_.chemin(), false, SorteTextes::principale, code, fichier));
  ASSERT_FALSE(port_.posees().empty());
  EXPECT_EQ(port_.derniere().texte.rfind("&Langue principale - Main language\r", 0),
            0u);  // the title
  const std::vector<std::string> elements = port_.derniere().choix;
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0], "English / eng      textes_eng.txt");
  EXPECT_EQ(elements[1],
            "Fran\xE7"
            "ais / fra      textes_fra.txt");
  EXPECT_EQ(code, "eng");
  EXPECT_EQ(fichier, "textes_eng.txt");
  EXPECT_EQ(texte("oui"), "yes");
  // Help files are listed by their own header and only returned.
  port_.ajouter_reponse(essai::ReponseScriptee::choisir(1));
  ASSERT_TRUE(choisir_langue(dossier_.chemin(), true, SorteTextes::principale, code, fichier));
  EXPECT_EQ(fichier, "aides_fra.txt");
  EXPECT_EQ(texte("oui"), "yes");
  // Cancelled: nothing chosen.
  port_.ajouter_reponse(essai::ReponseScriptee::annuler());
  EXPECT_FALSE(choisir_langue(dossier_.chemin(), false, SorteTextes::documents, code, fichier));
}

// ---- completing a language file from the reference one ----

class CompletionTextes : public Textes {
 protected:
  void SetUp() override {
    Textes::SetUp();
    dossier_.ecrire("textes_fra.txt",
                    "#textes_valdore=Fran\xE7"
                    "ais/fra;ref\r\n"
                    "Commentaire\r\n"
                    "#oui=oui\r\n"
                    "#non=non\r\n"
                    "#fichier=Fichier\r\n"
                    "#Oui=doublon\r\n"
                    "#nouveau=nouveau\r\n");
  }
  std::vector<std::string> rapport_;
};

TEST_F(CompletionTextes, MissingTextsAreAddedMarkedAndTranslationsKept) {
  dossier_.ecrire("textes_ita.txt",
                  "#textes_valdore=Italiano/ita\r\n"
                  "#oui=si\r\n"
                  "#fichier=&File\r\n"  // a text holding "&": asked about
                  "#obsolete=vecchio\r\n");
  port_.ajouter_reponse(essai::ReponseScriptee::oui());
  port_.ajouter_reponse(essai::ReponseScriptee::choisir(2));  // "yes, removing the &"
  ASSERT_TRUE(completer_textes(dossier_.chemin(), "fra", "ita", rapport_));
  EXPECT_EQ(dossier_.lire("textes_ita.txt"),
            "#textes_valdore=Italiano/ita\r\n"
            "Commentaire\r\n"
            "#oui=si\r\n"
            "#non=&non\r\n"
            "#fichier=File\r\n"
            "#nouveau=&nouveau\r\n");
  const std::vector<std::string> attendu = {
      "Compl\xE9ter textes_ita par textes_fra",
      "dupliqu\xE9 : oui",
      "textes_fra.txt contient 4 textes",
      "Non trouv\xE9 : obsolete",
      "----",
      dossier_.chemin() + "/textes_ita.txt",
      "2 textes \xE0 traduire",
  };
  EXPECT_EQ(rapport_, attendu);
  ASSERT_GE(port_.posees().size(), 2u);
  EXPECT_EQ(port_.texte(0),
            "On compl\xE8te " + dossier_.chemin() + "/textes_ita.txt avec textes_fra.txt");
  EXPECT_EQ(port_.texte(1),
            "Cas \"et commercial\" affich\xE9 ici \xA4\rRemplacer\r#fichier=\xA4"
            "Fichier\rpar\r#fichier=\xA4"
            "File");
  // The completed file loads, showing the French text where nothing is translated yet.
  ASSERT_TRUE(charger_fichier_textes(table_principale(), dossier_.chemin() + "/textes_ita.txt",
                                     false, SorteTextes::principale));
  EXPECT_EQ(texte("non"), "non");
  EXPECT_EQ(texte("oui"), "si");
}

TEST_F(CompletionTextes, LastingAnswersAndCancelling) {
  const std::string cible =
      "#textes_valdore=Deutsch/ger\r\n#oui=&ja\r\n#non=&nein\r\n#fichier=Datei\r\n";
  dossier_.ecrire("textes_ger.txt", cible);
  // "never replace" is remembered for the rest of the file: one question only.
  port_.ajouter_reponse(essai::ReponseScriptee::oui());
  port_.ajouter_reponse(essai::ReponseScriptee::choisir(5));
  ASSERT_TRUE(completer_textes(dossier_.chemin(), "fra", "ger", rapport_));
  EXPECT_EQ(port_.posees().size(), 2u);
  EXPECT_NE(dossier_.lire("textes_ger.txt").find("#oui=&oui\r\n#non=&non\r\n#fichier=Datei\r\n"),
            std::string::npos);
  // Cancelling leaves the file as it was.
  dossier_.ecrire("textes_ger.txt", cible);
  port_.ajouter_reponse(essai::ReponseScriptee::oui());
  port_.ajouter_reponse(essai::ReponseScriptee::choisir(6));
  EXPECT_FALSE(completer_textes(dossier_.chemin(), "fra", "ger", rapport_));
  EXPECT_EQ(dossier_.lire("textes_ger.txt"), cible);
  EXPECT_EQ(rapport_.back(), "annul\xE9");
  // Answering no to the first question changes nothing.
  port_.ajouter_reponse(essai::ReponseScriptee::non());
  EXPECT_FALSE(completer_textes(dossier_.chemin(), "fra", "ger", rapport_));
  EXPECT_EQ(dossier_.lire("textes_ger.txt"), cible);
}

TEST_F(CompletionTextes, AllTargetsAreTheOtherLanguageTextFiles) {
  dossier_.ecrire("textes_eng.txt", "#textes_valdore=English/eng\r\n#oui=yes\r\n");
  dossier_.ecrire("textes_esp.txt", "#textes_valdore=Espa\xF1ol/esp\r\n#oui=si\r\n");
  const std::string aide = "#aides_valdore=Espa\xF1ol/esp;Ayuda\r\n##aide_x\r\n##fin_aide\r\n";
  dossier_.ecrire("aides_esp.txt", aide);
  dossier_.ecrire("lisezmoi.txt", "#textes_valdore=x/y\r\n");
  // One question per target: only textes_esp.txt is completed.
  port_.ajouter_reponse(essai::ReponseScriptee::oui());
  ASSERT_TRUE(completer_textes(dossier_.chemin(), "fra", "*", rapport_));
  EXPECT_EQ(port_.posees().size(), 1u);
  EXPECT_NE(dossier_.lire("textes_esp.txt").find("#non=&non"), std::string::npos);
  EXPECT_EQ(dossier_.lire("aides_esp.txt"), aide);
  EXPECT_EQ(dossier_.lire("textes_eng.txt"), "#textes_valdore=English/eng\r\n#oui=yes\r\n");
  // Only French and English are references.
  EXPECT_FALSE(completer_textes(dossier_.chemin(), "esp", "ita", rapport_));
}

TEST_F(CompletionTextes, TextsAlreadyUntranslatedInTheSourceAreMarkedOnce) {
  dossier_.ecrire("textes_eng.txt", "#textes_valdore=English/eng\r\n#oui=yes\r\n#non=&non\r\n");
  dossier_.ecrire("textes_por.txt", "#textes_valdore=Portugu\xEAs/por\r\n#oui=sim\r\n");
  port_.ajouter_reponse(essai::ReponseScriptee::oui());
  ASSERT_TRUE(completer_textes(dossier_.chemin(), "eng", "por", rapport_));
  EXPECT_EQ(dossier_.lire("textes_por.txt"),
            "#textes_valdore=Portugu\xEAs/por\r\n#oui=sim\r\n#non=&non\r\n");
}

}  // namespace
}  // namespace valdore
