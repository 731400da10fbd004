// The application options: reading and writing "options.opt" and "langues.opt", the
// settings derived at start-up, and the damaged options file kept aside.
#include "base/console.h"
#include "base/texts.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "support/language_setup.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace valdore {
namespace {

// Fixture for the options, which live in an interpreter symbol and in files of a temporary folder.
// SetUp empties the memory side and points the file side at that folder, so a test can write,
// clear the symbol and load again to see what really went through the file. The folder, the
// suspension of writing and the dialogs are shared by the process, and TearDown puts them back.
class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    setqq(sym_options(), nullptr);
    fixer_dossier_options(dossier_.chemin());
    // A damaged file suspends writing for the rest of the run. Lifted here, the suspension cannot
    // make the saves of the next test fail.
    fixer_ecriture_options_suspendue(false);
    vider_lignes_console();
  }
  void TearDown() override {
    setqq(sym_options(), nullptr);
    fixer_dossier_options("");
    fixer_ecriture_options_suspendue(false);
    installer_dialogues(nullptr);
  }

  essai::DossierTemporaire dossier_;
  DialoguesEnregistres dialogues_;
};

TEST_F(Options, WrittenFileReadsBackEveryKeyIncludingUnknownOnes) {
  fixer_option_entiere("vitesse_timer", 3);
  fixer_option_entiere("periodeSVG", 0);
  fixer_option("avec_cadre_drapeau", sym_faux());
  fixer_option_texte("textes_valdore", "textes_eng.txt");
  // Quotes, backslashes and spaces are chosen because they need care in the written form; each
  // must come back exactly. The key cle_inconnue shows that saving does not drop what the program
  // does not know.
  fixer_option_texte("svg_sur_probleme", "C:\\backup \"last\"\\x");
  fixer_option("CheminDerCompe", liste2(StrToChaine("/a/b.vdw"), StrToChaine("/c d/e.vdw")));
  fixer_option("cle_inconnue", StrToSym("valeur_gardee"));
  ASSERT_TRUE(enregistrer_options());

  const std::string contenu = essai::lire(chemin_options());
  // rfind with position 0 only looks at the very start, so this tests a prefix. The layout matters
  // too: lines end in CR LF, and the closing bracket is followed by two spaces.
  EXPECT_EQ(contenu.rfind("(def options\r\n", 0), 0u) << contenu;
  EXPECT_NE(contenu.find("\r\n)  \r\n\r\n"), std::string::npos) << contenu;
  EXPECT_NE(contenu.find(" vitesse_timer 3\r\n"), std::string::npos) << contenu;

  // The memory is cleared before loading. Otherwise the values checked below could be those set at
  // the top of the test and not those read from the file.
  setqq(sym_options(), nullptr);
  ResultatLectureOptions r = charger_options();
  EXPECT_EQ(r.etat, LectureOptions::lu);
  EXPECT_EQ(vitesse_timer_option(), 3);
  EXPECT_EQ(periode_svg_option(), 0);
  EXPECT_FALSE(avec_cadre_drapeau_option());
  EXPECT_EQ(option_texte("textes_valdore"), "textes_eng.txt");
  EXPECT_EQ(option_texte("svg_sur_probleme"), "C:\\backup \"last\"\\x");
  EXPECT_EQ(ListeToTexte(option("CheminDerCompe")), "(/a/b.vdw /c d/e.vdw)");
  EXPECT_EQ(option("cle_inconnue"), StrToSym("valeur_gardee"));
}

TEST_F(Options, MissingFileGivesTheBuiltInSettings) {
  ResultatLectureOptions r = charger_options();
  EXPECT_EQ(r.etat, LectureOptions::absent);
  EXPECT_EQ(vitesse_timer_option(), 5);
  EXPECT_EQ(option_entiere("vitesse_timer"), 5);
  EXPECT_EQ(periode_svg_option(), 15);
  EXPECT_TRUE(avec_cadre_drapeau_option());
  EXPECT_TRUE(avec_boite_choix_option());
  EXPECT_TRUE(option_descri_from_app());
  EXPECT_EQ(match_suivant_quand_auto_option(), StrToSym("Automatique"));
  EXPECT_EQ(taille_noms_courts_option(), 10);
  EXPECT_EQ(fichier_contexte_option(), "contexte_gene.txt");
  // A missing file is an ordinary first start, unlike a damaged one: writing stays allowed and no
  // dialog is shown.
  EXPECT_FALSE(ecriture_options_suspendue());
  EXPECT_TRUE(dialogues_.montres().empty());
}

TEST_F(Options, TimerSpeedAndShortNameWidthAreNormalisedAndWrittenBack) {
  // A speed outside the range becomes the default 5 and not the nearest limit, so 0 and -1 both
  // give 5. The quoted "3" is text and not a number, and gives 5 as well. The width is instead
  // brought to the nearest limit of 10 to 20: 25 gives 20, and 5 gives 10.
  struct Cas {
    const char* valeur;
    int vitesse;
  } cas[] = {{"0", 5}, {"9", 5}, {"-1", 5}, {"1", 1}, {"4", 4}, {"\"3\"", 5}};
  for (const Cas& c : cas) {
    setqq(sym_options(), nullptr);
    essai::poser(chemin_options(), std::string("(def options\r\n vitesse_timer ") + c.valeur +
                                       "\r\n TailleNomsCourts 25\r\n)  \r\n");
    ASSERT_EQ(charger_options().etat, LectureOptions::lu) << c.valeur;
    EXPECT_EQ(vitesse_timer_option(), c.vitesse) << c.valeur;
    EXPECT_EQ(option_entiere("vitesse_timer"), c.vitesse) << c.valeur;
    EXPECT_EQ(option_entiere("TailleNomsCourts"), 20) << c.valeur;
    ASSERT_TRUE(enregistrer_options());
    EXPECT_NE(
        essai::lire(chemin_options()).find(" vitesse_timer " + std::to_string(c.vitesse) + "\r\n"),
        std::string::npos)
        << c.valeur;
  }
  EXPECT_EQ(fixer_taille_noms_courts(5), 10);
  EXPECT_EQ(fixer_taille_noms_courts(15), 15);
  EXPECT_EQ(fixer_vitesse_timer(7), 5);
  EXPECT_EQ(option_entiere("vitesse_timer"), 5);
}

TEST_F(Options, BooleanAndChoiceOptions) {
  // These options are on unless they hold exactly the false symbol. No value, the symbol non and
  // the number 0 all leave them on.
  struct Cas {
    Alo* valeur;
    bool actif;
  } booleens[] = {{nullptr, true},
                  {sym_vrai(), true},
                  {sym_faux(), false},
                  {StrToSym("non"), true},
                  {IntToEnt(0), true}};
  for (const Cas& c : booleens) {
    fixer_option("avec_cadre_drapeau", c.valeur);
    fixer_option("avecboitechoix", c.valeur);
    EXPECT_EQ(avec_cadre_drapeau_option(), c.actif) << AloToStr(c.valeur);
    EXPECT_EQ(avec_boite_choix_option(), c.actif) << AloToStr(c.valeur);
  }
  // Only the symbol automatiqueSansNext changes the choice. The same word stored as text, or
  // another symbol such as manuel, falls back to automatique.
  struct Choix {
    Alo* valeur;
    const char* attendu;
  } choix[] = {{nullptr, "automatique"},
               {StrToSym("automatiqueSansNext"), "automatiquesansnext"},
               {StrToSym("Automatique"), "automatique"},
               {StrToSym("manuel"), "automatique"},
               {StrToChaine("automatiqueSansNext"), "automatique"}};
  for (const Choix& c : choix) {
    fixer_option("MatchSuivantQuandAuto_defaut", c.valeur);
    EXPECT_EQ(match_suivant_quand_auto_option()->nom, c.attendu) << AloToStr(c.valeur);
  }
}

TEST_F(Options, OnlyTheOptionsFormOfTheFileIsEvaluated) {
  // The last two forms would set a title and a symbol if the whole file were run. The file is
  // data, so loading takes the options form and leaves the others without effect.
  essai::poser(chemin_options(),
               "(def options\r\n vitesse_timer 2\r\n)  \r\n"
               "(def ma_competition titre_reduit \"pirate\")\r\n"
               "(setqq options_pirates 1)\r\n");
  ASSERT_EQ(charger_options().etat, LectureOptions::lu);
  EXPECT_EQ(vitesse_timer_option(), 2);
  EXPECT_EQ(get_prop(StrToSym("ma_competition"), StrToSym("titre_reduit")), nullptr);
  EXPECT_EQ(val_symbole(StrToSym("options_pirates")), nullptr);
}

// A damaged file loses nothing: it is kept beside itself, the run uses the settings held
// before the reading, and nothing is written over it for the rest of the run.
TEST_F(Options, DamagedFileIsKeptAsideAndNeverWrittenOver) {
  horloge();  // the system clock gives the stamp of the kept copy's name
  // The UTF-16 entry gives its length, 32 bytes, because it contains zero bytes: built from the
  // literal alone, the string would stop at the first of them.
  const std::string endommages[] = {
      // cut in the middle of a list: the form does not read
      "(def options\r\n vitesse_timer 3\r\n CheminDerCompe (\"C:\\\\compe\\\\a.vdw\"\r\n",
      // reads, but a key that is not a symbol does not evaluate
      "(def options\r\n vitesse_timer 3\r\n 12 \"douze\"\r\n)  \r\n",
      // no options form at all: a file of letters, a UTF-16 file
      "des lettres et encore des lettres\r\n",
      std::string("\xFF\xFE(\0d\0e\0f\0 \0o\0p\0t\0i\0o\0n\0s\0\r\0\n\0)\0", 32),
  };
  for (const std::string& contenu : endommages) {
    setqq(sym_options(), nullptr);
    // The row before left writing suspended, a kept copy in the folder and a dialog recorded. All
    // of it is cleared, so that each check below concerns this row's file.
    fixer_ecriture_options_suspendue(false);
    for (const std::string& n : lister_fichiers(dossier_.chemin())) supprimer_fichier(dossier_ / n);
    dialogues_.effacer();
    effacer_dialogues_affiches();
    vider_lignes_console();
    fixer_option_texte("Langue",
                       "Fran\xE7"
                       "ais");  // set before the reading: kept

    essai::poser(chemin_options(), contenu);
    ResultatLectureOptions r = charger_options();
    EXPECT_EQ(r.etat, LectureOptions::endommage) << contenu;

    // The file is kept whole under a new name beside it.
    EXPECT_FALSE(fichier_existe(chemin_options()));
    ASSERT_FALSE(r.copie_endommagee.empty());
    EXPECT_EQ(dossier_de(r.copie_endommagee), dossier_.chemin());
    EXPECT_EQ(nom_de(r.copie_endommagee).rfind("options.opt.damaged-", 0), 0u);
    EXPECT_EQ(essai::lire(r.copie_endommagee), contenu);

    // Nothing of the damaged form stays in memory; the defaults apply.
    EXPECT_EQ(vitesse_timer_option(), 5);
    EXPECT_EQ(option("CheminDerCompe"), nullptr);
    EXPECT_EQ(option_texte("Langue"),
              "Fran\xE7"
              "ais");

    // Writing is suspended for the run: start-up's write-back creates nothing.
    EXPECT_TRUE(ecriture_options_suspendue());
    EXPECT_FALSE(enregistrer_options());
    EXPECT_FALSE(fichier_existe(chemin_options()));

    // The user is told, on the console and in a warning naming the kept copy.
    bool console_dit = false;
    for (const std::string& l : lignes_console())
      console_dit = console_dit || l.find(chemin_options()) != std::string::npos;
    EXPECT_TRUE(console_dit);
    ASSERT_FALSE(dialogues_affiches().empty());
    EXPECT_EQ(dialogues_affiches().back().couleur, couleurs_dialogue::rouge);
    EXPECT_NE(essai::message_dernier_dialogue().find(r.copie_endommagee), std::string::npos)
        << essai::message_dernier_dialogue();
  }
}

TEST_F(Options, WriteFailureIsReportedAndRaisesNothing) {
  // Two ways for a save to fail: a folder that does not exist, and no folder at all. Both answer
  // false without an exception, and loading without a folder is reported as an absent file.
  fixer_dossier_options(dossier_ / "absent");
  fixer_option_entiere("vitesse_timer", 2);
  EXPECT_FALSE(enregistrer_options());
  fixer_dossier_options("");
  EXPECT_FALSE(enregistrer_options());
  EXPECT_EQ(charger_options().etat, LectureOptions::absent);
}

TEST_F(Options, LanguageListKeepsTheLoadedPaths) {
  EXPECT_EQ(lire_langues_opt(), "");
  // The language state is global, so it is copied, changed for the write and put back before the
  // file is checked. Reading returns only the first line, the main path; an absent or empty file
  // gives an empty text.
  EtatLangues sauve = etat_langues();
  etat_langues().chemin_principal = "C:\\Valdore\\Ressources2\\Textes\\textes_eng.txt";
  etat_langues().chemin_secondaire = "C:\\Valdore\\Ressources2\\Textes\\textes_fra.txt";
  ASSERT_TRUE(ecrire_langues_opt());
  etat_langues() = sauve;
  EXPECT_EQ(essai::lire(chemin_langues_opt()),
            "C:\\Valdore\\Ressources2\\Textes\\textes_eng.txt\r\n"
            "C:\\Valdore\\Ressources2\\Textes\\textes_fra.txt\r\n");
  EXPECT_EQ(lire_langues_opt(), "C:\\Valdore\\Ressources2\\Textes\\textes_eng.txt");

  essai::poser(chemin_langues_opt(), "");
  EXPECT_EQ(lire_langues_opt(), "");
}

// A file that holds what would be written is left as it is (a safe write puts a new file in
// its place); one option changed writes it again.
TEST_F(Options, UnchangedFilesAreLeftAndChangedOnesWritten) {
  // A safe write replaces the file by a new one, so its inode number changes, while a skipped
  // write keeps it. A file that cannot be examined gives 0, which the test rules out before
  // comparing.
  auto inode = [](const std::string& chemin) {
    struct stat e {};
    return ::stat(chemin.c_str(), &e) == 0 ? e.st_ino : 0;
  };
  fixer_option_entiere("vitesse_timer", 3);
  ASSERT_TRUE(enregistrer_options());
  const auto premier = inode(chemin_options());
  ASSERT_NE(premier, 0u);
  ASSERT_TRUE(enregistrer_options());
  EXPECT_EQ(inode(chemin_options()), premier);
  fixer_option_entiere("vitesse_timer", 4);
  ASSERT_TRUE(enregistrer_options());
  EXPECT_NE(inode(chemin_options()), premier);
  EXPECT_NE(essai::lire(chemin_options()).find(" vitesse_timer 4\r\n"), std::string::npos);
  // A damaged copy is replaced too.
  essai::poser(chemin_options(), "(def options\r\n vitesse_timer 4\r\n");
  // The options in memory are the same as at the last save, but the file on disk has lost its end.
  // The save must therefore compare with the file's content and not with what it last wrote.
  ASSERT_TRUE(enregistrer_options());
  EXPECT_NE(essai::lire(chemin_options()).find(")  \r\n"), std::string::npos);

  EtatLangues sauve = etat_langues();
  etat_langues().chemin_principal = "/v/Textes/textes_eng.txt";
  etat_langues().chemin_secondaire = "/v/Textes/textes_fra.txt";
  ASSERT_TRUE(ecrire_langues_opt());
  const auto langues = inode(chemin_langues_opt());
  ASSERT_TRUE(ecrire_langues_opt());
  EXPECT_EQ(inode(chemin_langues_opt()), langues);
  etat_langues().chemin_principal = "/v/Textes/textes_ita.txt";
  ASSERT_TRUE(ecrire_langues_opt());
  etat_langues() = sauve;
  EXPECT_NE(inode(chemin_langues_opt()), langues);
  EXPECT_EQ(essai::lire(chemin_langues_opt()),
            "/v/Textes/textes_ita.txt\r\n/v/Textes/textes_fra.txt\r\n");
}

TEST_F(Options, StoredTextsPathIsFoundInTheLocalTextsFolder) {
  // The stored path may come from another system, so both kinds of separator are understood and
  // only the file name is kept, then joined to the local folder. A path ending in a separator or
  // in ".." has no file name and gives an empty text.
  struct Cas {
    const char* stocke;
    const char* attendu;
  } cas[] = {
      {"C:\\Program Files\\Valdore\\Ressources2\\Textes\\textes_eng.txt",
       "/loc/Textes/textes_eng.txt"},
      {"/opt/valdore/Ressources2/Textes/textes_fra.txt", "/loc/Textes/textes_fra.txt"},
      {"textes_ita.txt", "/loc/Textes/textes_ita.txt"},
      {"", ""},
      {"C:\\Valdore\\..", ""},
      {"C:\\Valdore\\", ""},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(fichier_textes_local(c.stocke, "/loc/Textes"), c.attendu) << c.stocke;
}

}  // namespace
}  // namespace valdore
