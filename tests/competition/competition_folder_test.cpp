// The competition folder below the tables: the main file's header and its reading back, the
// network identifier, the operating-system lock seen from another process, the permission
// file, the folder helpers and file dialogs, the dated backup folders and the copy's health.
#include "base/code_page.h"
#include "base/console.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "competition/recent_competitions.h"
#include "dictionary/data_dictionary.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file_lock.h"
#include "platform/os.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "support/language_setup.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Gives each test an open competition in a fresh folder, with dialogs recorded instead of shown.
// The code under test works on program-wide state, so SetUp fills that state and TearDown empties
// it again.
class DossierEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    effacer_dialogues_affiches();
    raz_etat_poste();
    fixer_dossier_options("");
    competition_ = creer_objet();
    put_prop(competition_, StrToChaine("Essai"), sym("titre_reduit"));
    put_prop(competition_, sym("individuelle"), sym("type_compe"));
    put_prop(competition_, sym("epee"), sym("arme"));
    put_prop(competition_, sym("masculin"), sym("sexe"));
    put_prop(competition_, StrToChaine("essai001"), sym("id_reseau"));
    // The functions under test find the competition through this symbol's value, not through a
    // parameter. Changing competition_ therefore changes what they see.
    setqq(sym("ma_competition"), competition_);
    // Reset to default values before the folder is set, so that no copy folder or active copy mark
    // from elsewhere is still in force.
    dossiers_competition() = DossiersCompetition{};
    dossiers_competition().competition = racine_.chemin();
    fixer_competition_ouverte(true);
  }
  void TearDown() override {
    // First of all disarms a simulated write failure that a test may have left pending, since it
    // would otherwise hit a write of the next test.
    fixer_defaillance_ecriture(0);
    liberer_verrou_competition();
    setqq(sym("ma_competition"), nullptr);
    setqq(sym("ma_formule"), nullptr);
    dossiers_competition() = DossiersCompetition{};
    etat_sauvegardes() = EtatSauvegardes{};
    raz_etat_poste();
    // dialogues_ is a member of the fixture and dies with it, so the global pointer to it must be
    // cleared here.
    installer_dialogues(nullptr);
  }

  essai::DossierTemporaire racine_;
  DialoguesEnregistres dialogues_;
  Alo* competition_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// The main file

TEST_F(DossierEssai, HeaderValuesCannotAddFieldsOrSplitTheLine) {
  // The header is a single line of name=value fields between '|' signs. A title holding '|' or a
  // line break could forge a field or cut the line, so both are tried here.
  put_prop(competition_, StrToChaine("Coupe|etat=faux"), sym("titre_reduit"));
  put_prop(competition_, StrToChaine("Ligne 1\r\nLigne 2"), sym("titre_ligne"));
  const std::string e = entete_competition();
  EXPECT_EQ(e.find_first_of("\r\n"), std::string::npos);
  // A search from the end limited to position 0 succeeds only if the text begins with the pattern.
  EXPECT_EQ(e.rfind("|compe=essai001|encoding=", 0), 0u);
  // The '|' becomes one space, and "\r\n" becomes two, one for each character. The two titles are
  // then joined with " /".
  EXPECT_EQ(champ_entete(e, "titre"), "Coupe etat=faux /Ligne 1  Ligne 2");
  EXPECT_EQ(champ_entete(e, "arme"), "epee");
  EXPECT_EQ(champ_entete(e, "type_compe"), "individuelle");
  EXPECT_EQ(e.back(), '|');

  // Written and read back: the file stays readable and the title whole.
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  const EcritureCompetition w = ecrire_fichier_competition(racine_.chemin());
  ASSERT_TRUE(w.ok) << w.erreur;
  const std::string octets = essai::lire(w.chemin);
  // On disk the header is the first line, with a ';' in front of it.
  EXPECT_EQ(octets.substr(0, octets.find("\r\n")), ";" + e);
  // The competition is dropped from memory first, so the values checked below can only come from
  // the file.
  setqq(sym("ma_competition"), nullptr);
  ASSERT_TRUE(lire_fichier_competition(w.chemin));
  EXPECT_EQ(get_prop_texte(competition_courante(), sym("titre_ligne")), "Ligne 1  Ligne 2");
  // The '|' is replaced in the header alone. The property itself is stored and read back
  // unchanged, whereas the line break in titre_ligne comes back as two spaces.
  EXPECT_EQ(get_prop_texte(competition_courante(), sym("titre_reduit")), "Coupe|etat=faux");
}

TEST_F(DossierEssai, OnlyTheCompetitionAndTheFormulaAreReadBack) {
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  Alo* formule = creer_objet();
  put_prop(formule, sym("debut"), sym("etat"));
  setqq(sym("ma_formule"), formule);
  const EcritureCompetition w = ecrire_fichier_competition(racine_.chemin());
  ASSERT_TRUE(w.ok);
  const std::string octets = essai::lire(w.chemin);
  // The class, the competition, the formula symbols and the tables, in that order.
  const size_t c = octets.find("(def competition\r\n");
  const size_t m = octets.find("(def ma_competition\r\n");
  const size_t f = octets.find("(def ma_formule\r\n");
  const size_t t = octets.find("(def tireur\r\n");
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(c, m);
  EXPECT_LT(m, f);
  EXPECT_LT(f, t);
  // A class description changed in the file never reaches the program.
  std::string change = octets;
  // Slips an extra property into the tireur class, just after its opening line, as someone editing
  // the file by hand might do.
  change.insert(t + std::string("(def tireur\r\n").size(), " piege vrai\r\n");
  essai::poser(w.chemin, change);
  // Emptied so that finding the state debut again proves the formula was read, while the missing
  // piege proves the class definition was skipped.
  setqq(sym("ma_formule"), nullptr);
  ASSERT_TRUE(lire_fichier_competition(w.chemin));
  EXPECT_EQ(get_prop(voc().tireur, sym("piege")), nullptr);
  EXPECT_EQ(get_prop(val_symbole(sym("ma_formule")), sym("etat")), sym("debut"));
}

// A formula in a given state.
class FormuleEnEtat : public ServicesPoules {
 public:
  // etat is turned into a symbol, which both state queries return. vide tells whether the formula
  // is still to be chosen.
  explicit FormuleEnEtat(const char* etat, bool vide = false) : etat_(sym(etat)), vide_(vide) {}
  Alo* etat_courant() override { return etat_; }
  void etat_formule(Alo*& phase, Alo*& sous_etat, int& tour) override {
    phase = etat_;
    sous_etat = nullptr;
    // A fixed round, which shows up in the English text "Poules, round 2".
    tour = 2;
  }
  bool formule_vide() override { return vide_; }

 private:
  Alo* etat_;
  bool vide_;
};

TEST_F(DossierEssai, TheStateTextsFollowTheFormula) {
  struct Cas {
    const char* etat;
    bool vide;
    std::string attendu, anglais;
  };
  // The French text for debut gains a third part, choix_formule, when the formula is empty; the
  // English text stays "start time" in both cases.
  const Cas cas[] = {
      {"termine", false, texte_maj("compe_finie"), texte_maj("compe_finie")},
      {"poules", false, texte_maj("poules"), "Poules, round 2"},
      {"tableaux", false, texte_maj("tableaux"), "Tableaux"},
      {"debut", false, texte_maj("saisie") + " - " + texte_maj("presence"), "start time"},
      {"debut", true,
       texte_maj("saisie") + " - " + texte_maj("presence") + " - " + texte_maj("choix_formule"),
       "start time"},
  };
  for (const Cas& c : cas) {
    // The stub lives for one turn of the loop only, so it is uninstalled at the end of that same
    // turn.
    FormuleEnEtat f(c.etat, c.vide);
    installer_services_poules(&f);
    EXPECT_EQ(texte_etat_competition(false), c.attendu) << c.etat;
    EXPECT_EQ(etat_competition_en(), c.anglais) << c.etat;
    // With true the text gets the on_en_est lead-in, except for a finished competition, whose text
    // is the same either way.
    if (std::string(c.etat) != "termine")
      EXPECT_EQ(texte_etat_competition(true), texte_maj("on_en_est") + " : " + c.attendu);
    else
      EXPECT_EQ(texte_etat_competition(true), c.attendu);
    // The header's etat field carries the short text, without the lead-in.
    EXPECT_EQ(champ_entete(entete_competition(), "etat"), c.attendu);
    installer_services_poules(nullptr);
  }
}

TEST_F(DossierEssai, WritingWithoutAFolderOrOnAnAuxiliaryStation) {
  // An empty folder name is no error: the result is ok with an empty path. Callers that need a
  // file on disk must look at the path as well.
  EcritureCompetition w = ecrire_fichier_competition("");
  EXPECT_TRUE(w.ok);
  EXPECT_TRUE(w.chemin.empty());
  fixer_mode_auxiliaire(true);
  // On an auxiliary station the same call is refused with the code lecture_seule, and no main file
  // appears in the folder.
  w = ecrire_fichier_competition(racine_.chemin());
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.erreur, "lecture_seule");
  EXPECT_FALSE(fichier_existe(racine_ / "competition.vdw"));
}

TEST_F(DossierEssai, AFailedWriteKeepsTheOldMainFile) {
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  ASSERT_TRUE(ecrire_fichier_competition(racine_.chemin()).ok);
  const std::string avant = essai::lire(racine_ / "competition.vdw");
  put_prop(competition_, StrToChaine("Nouveau"), sym("titre_reduit"));
  // Arms a single simulated failure, which hits the next write.
  fixer_defaillance_ecriture(1);
  const EcritureCompetition w = ecrire_fichier_competition(racine_.chemin());
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.erreur, "write failed");
  EXPECT_EQ(essai::lire(racine_ / "competition.vdw"), avant);
  // The pattern matches names that begin with a dot: competition.vdw is in the folder and is not
  // counted. A failed write therefore leaves no such file behind.
  EXPECT_EQ(lister_fichiers(racine_.chemin(), ".*").size(), 0u);
}

TEST_F(DossierEssai, AMultiCompetitionBaseIsRefusedByTheOrdinaryProgram) {
  put_prop(competition_, sym_vrai(), sym("multi"));
  // The refusal also removes the multi property. That is why the second call, on the same object,
  // passes.
  EXPECT_FALSE(verifier_schema());
  EXPECT_NE(essai::message_dernier_dialogue().find("base de multi-comp"), std::string::npos);
  EXPECT_EQ(get_prop(competition_, sym("multi")), nullptr);
  // An ordinary one passes with the built-in schema.
  EXPECT_TRUE(verifier_schema());
}

TEST_F(DossierEssai, NetworkIdentifiersAreCleaned) {
  // Blanks are removed, capitals lowered and the rest cut to eight characters: "  Coupe De Paris
  // 2026 " becomes "coupedeparis2026", then "coupedep". An identifier already in that form is
  // unchanged.
  const std::pair<const char*, const char*> cas[] = {{"  Coupe De Paris 2026 ", "coupedep"},
                                                     {"ABC", "abc"},
                                                     {"essai001", "essai001"},
                                                     {"a b\tc", "abc"}};
  for (const auto& [entree, attendu] : cas) {
    put_prop(competition_, StrToChaine(entree), sym("id_reseau"));
    normaliser_id_reseau(false);
    EXPECT_EQ(get_prop_texte(competition_, sym("id_reseau")), attendu) << entree;
  }
}

TEST_F(DossierEssai, NamesFromOutsideBecomeSafeFileNames) {
  // Separators and the colon become '_', and so does a dot in first place; later dots stay.
  // "../../etc" thus gives "_." + "_" + ".." + "_" + "etc". An empty name becomes "_", so the
  // result can always name a file.
  const std::pair<const char*, const char*> cas[] = {
      {"../../etc", "_._.._etc"}, {"..", "_."},
      {"a/b\\c:d", "a_b_c_d"},    {"", "_"},
      {".cache", "_cache"},       {"poste-2_B.x", "poste-2_B.x"}};
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(nom_fichier_sur(entree), attendu) << entree;
}

// ---------------------------------------------------------------------------------------
// The lock, seen from another process

// A helper process that takes the folder's lock, says so through the pipe and waits to be
// killed.
pid_t processus_qui_verrouille(const std::string& dossier) {
  // The pipe makes the parent wait: its read returns only once the child has tried to take the
  // lock, so the tests need no delay.
  int tube[2];
  if (::pipe(tube) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    // Lives in the child, which never leaves this block. The lock is thus held until the process
    // is killed.
    VerrouFichier v;
    const char reponse = v.prendre(dossier + "/etat.txt", dossier + "\r\n") ? 'o' : 'n';
    // Leaves with _exit so that the child does not run the exit handlers and buffers it inherited
    // from the test program.
    if (::write(tube[1], &reponse, 1) != 1) ::_exit(2);
    // pause returns after a handled signal, hence the loop.
    for (;;) ::pause();
  }
  ::close(tube[1]);
  char lu = 0;
  // If the child dies before writing, the read returns 0, because the parent has closed its own
  // writing end. That counts as a failure, like the answer 'n'.
  const bool ok = ::read(tube[0], &lu, 1) == 1 && lu == 'o';
  ::close(tube[0]);
  // A child that did not get the lock is killed and waited for, so no process is left over, and
  // the caller sees -1.
  if (!ok) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

TEST_F(DossierEssai, AnotherProcessHoldingTheLockIsSeenAndItsDeathFreesIt) {
  const pid_t autre = processus_qui_verrouille(racine_.chemin());
  ASSERT_GT(autre, 0);
  // While the other process lives, the folder is reported as taken and an attempt to take it
  // fails.
  EXPECT_FALSE(verrou_competition_libre(racine_.chemin()));
  EXPECT_FALSE(prendre_verrou_competition(racine_.chemin()));
  // The other program crashes: the file stays, the lock goes with it.
  ::kill(autre, SIGKILL);
  ::waitpid(autre, nullptr, 0);
  // The presence of etat.txt says nothing about the lock. Only the lock that the system holds for
  // a living process counts, and it ends with that process.
  EXPECT_TRUE(fichier_existe(racine_ / "etat.txt"));
  EXPECT_TRUE(verrou_competition_libre(racine_.chemin()));
  ASSERT_TRUE(prendre_verrou_competition(racine_.chemin()));
  EXPECT_EQ(essai::lire(racine_ / "etat.txt"), racine_.chemin() + "\r\n");
  // Now this program holds it, and the other process is refused.
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t fils = ::fork();
  if (fils == 0) {
    // The question is put from a child because the point is what another process sees. The answer
    // is one character: 'l' for free, 'p' for taken.
    const char r = verrou_libre(racine_ / "etat.txt") ? 'l' : 'p';
    (void)!::write(tube[1], &r, 1);
    ::_exit(0);
  }
  char r = 0;
  ASSERT_EQ(::read(tube[0], &r, 1), 1);
  ::waitpid(fils, nullptr, 0);
  ::close(tube[0]);
  ::close(tube[1]);
  EXPECT_EQ(r, 'p');
  // Releasing is enough to free the folder; this program does not have to end.
  liberer_verrou_competition();
  EXPECT_TRUE(verrou_competition_libre(racine_.chemin()));
}

// ---------------------------------------------------------------------------------------
// The permission and the marks

TEST_F(DossierEssai, ThePermissionFileAllowsOnlyOneAfterTheSign) {
  // Only the first character after the first '=' decides: "canread=1=0" is allowed, "canread=2yes"
  // is not. With no sign, or nothing after it, opening is allowed.
  const std::pair<const char*, bool> cas[] = {{"canread=1\r\n", false},
                                              {"canread=0\r\n", true},
                                              {"canread=x", true},
                                              {"canread=2yes", true},
                                              {"canread=", false},
                                              {"pas de signe", false},
                                              {"", false},
                                              {"canread=1=0", false}};
  for (const auto& [contenu, interdite] : cas) {
    essai::poser(racine_ / "droit.txt", contenu);
    EXPECT_EQ(ouverture_par_fichier_interdite(racine_.chemin()), interdite) << contenu;
  }
  fs::remove(racine_ / "droit.txt");
  // A folder without the file allows opening too, so a ban needs a file that states it.
  EXPECT_FALSE(ouverture_par_fichier_interdite(racine_.chemin()));
}

TEST_F(DossierEssai, SettingThePermissionWritesTheFileAndTheCompetitionFollows) {
  // The argument says whether opening is forbidden, the file whether it is allowed: true writes
  // canread=0.
  ASSERT_TRUE(fixer_ouverture_par_fichier(true));
  EXPECT_EQ(essai::lire(racine_ / "droit.txt"), "canread=0\r\n");
  EXPECT_EQ(get_prop(competition_, sym("client_serveur_oblige")), sym_vrai());
  EXPECT_TRUE(ouverture_par_fichier_interdite(racine_.chemin()));
  // A file that cannot be written: a warning, and the competition keeps what the file says.
  fixer_defaillance_ecriture(1);
  // The file is written before the property changes. When the write fails, file and competition
  // still agree on the ban.
  EXPECT_FALSE(fixer_ouverture_par_fichier(false));
  EXPECT_EQ(get_prop(competition_, sym("client_serveur_oblige")), sym_vrai());
  EXPECT_TRUE(ouverture_par_fichier_interdite(racine_.chemin()));
  EXPECT_NE(essai::message_dernier_dialogue().find("droit.txt"), std::string::npos);
  // From the menu: the question, yes by default.
  dialogues_.ajouter_reponse(repondre(resultats::non));
  // The queued answer is no, so the ban is lifted: the property is removed and the file says
  // canread=1. The simulated failure was used up by the call before.
  interdire_ouverture_par_fichier(true);
  EXPECT_EQ(get_prop(competition_, sym("client_serveur_oblige")), nullptr);
  EXPECT_EQ(essai::lire(racine_ / "droit.txt"), "canread=1\r\n");
}

TEST_F(DossierEssai, MarksHoldTheirFolderAsOneTextValue) {
  // The name holds double quotes, which also enclose the value in the file. Each one inside is
  // written as two backquotes and turned back on reading.
  const std::string source = "/competitions/Coupe \"A\"";
  ASSERT_TRUE(ecrire_marque(racine_.chemin(), FICHIER_COPIE, source));
  EXPECT_EQ(essai::lire(racine_ / "copie.txt"), "\"/competitions/Coupe ``A``\"\r\n");
  EXPECT_EQ(lire_marque(racine_.chemin(), FICHIER_COPIE).value_or(""), source);
  // A missing mark gives no value at all, which callers can tell from a mark that holds an empty
  // text.
  EXPECT_FALSE(lire_marque(racine_.chemin(), FICHIER_BACKUP).has_value());
  ASSERT_TRUE(ecrire_marque_erreur(racine_.chemin()));
  EXPECT_EQ(essai::lire(racine_ / "ERROR.txt"), "\"echec_sauvegarde\"\r\n");
}

// ---------------------------------------------------------------------------------------
// Folder helpers and dialogs

TEST_F(DossierEssai, AFreeFolderNameIsProposed) {
  fs::create_directory(racine_ / "Coupe");
  fs::create_directory(racine_ / "Coupe(2)");
  fs::create_directory(racine_ / "Coupe(b)");
  // Numbers already in use are passed over: Coupe and Coupe(2) exist, so the result is Coupe(3). A
  // number in brackets at the end is counted on, not doubled, while "(b)" is no number and gets
  // "(2)" after it.
  EXPECT_EQ(nom_repertoire_libre(racine_.chemin(), "Coupe"), "Coupe(3)");
  EXPECT_EQ(nom_repertoire_libre(racine_.chemin(), "Coupe(2)"), "Coupe(3)");
  EXPECT_EQ(nom_repertoire_libre(racine_.chemin(), "Coupe(b)"), "Coupe(b)(2)");
  EXPECT_EQ(nom_repertoire_libre(racine_.chemin(), "Autre"), "Autre");
}

TEST_F(DossierEssai, FoldersAreCreatedComponentByComponentWithAWarning) {
  EXPECT_TRUE(creer_repertoire(racine_ / "a/b/c", false));
  EXPECT_TRUE(dossier_existe(racine_ / "a/b/c"));
  essai::poser(racine_ / "fichier", "x");
  // fichier is an ordinary file, so no folder can be made below it. The call returns false and the
  // warning names that path.
  EXPECT_FALSE(creer_repertoire_avertir(racine_ / "fichier/sous"));
  EXPECT_NE(essai::message_dernier_dialogue().find(racine_ / "fichier"), std::string::npos);
  // Only the part before the last separator is created; f.txt is taken as a file name.
  EXPECT_TRUE(creer_repertoire_parent(racine_ / "d/e/f.txt"));
  EXPECT_TRUE(dossier_existe(racine_ / "d/e"));
}

TEST_F(DossierEssai, TheNewFolderDialogCreatesOnlyAFolderThatIsNotThere) {
  fs::create_directory(racine_ / "Coupe");
  // Answers are queued before the call that opens the dialog.
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(racine_ / "Coupe(2)"));
  EXPECT_EQ(nouveau_repertoire("copie", racine_ / "Coupe"), racine_ / "Coupe(2)");
  // The dialog opens with the next free name, worked out from the folder it was given.
  EXPECT_EQ(dialogues_.dernier().demande_fichier.nom_initial, "Coupe(2)");
  EXPECT_EQ(dialogues_.dernier().demande_fichier.titre, texte_maj("enreg_copie"));
  EXPECT_TRUE(dossier_existe(racine_ / "Coupe(2)"));
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(racine_ / "Coupe"));
  // Choosing a folder that exists gives an empty string, just like cancelling, so callers have one
  // result to test for.
  EXPECT_EQ(nouveau_repertoire("copie", racine_ / "Coupe"), "");
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  EXPECT_EQ(nouveau_repertoire("creation", racine_ / "Coupe"), "");
}

TEST_F(DossierEssai, FileDialogsFilterOnTheExpectedExtension) {
  dialogues_.ajouter_reponse(ReponseDialogue::fichier("/x/a.fta"));
  EXPECT_EQ(choisir_fichier("ouvrir", racine_.chemin(), "*.fta"), "/x/a.fta");
  // The filter is a series of label and pattern pairs, with the pattern serving as its own label.
  // The pair for all files comes last.
  EXPECT_EQ(dialogues_.dernier().demande_fichier.filtre, "*.fta|*.fta|*.*|*.*");
  EXPECT_EQ(dialogues_.dernier().demande_fichier.nom_initial, "");
  EXPECT_EQ(dialogues_.dernier().demande_fichier.titre, "Ouvrir");
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  // A full file name instead of a pattern adds no filter of its own, so only the pair for all
  // files is left.
  EXPECT_EQ(choisir_fichier("ouvrir", racine_.chemin(), "liste.html"), "");
  EXPECT_EQ(dialogues_.dernier().demande_fichier.filtre, "*.*|*.*");
  // Writing over an existing file asks, no by default.
  essai::poser(racine_ / "x.txt", "x");
  EXPECT_FALSE(confirmer_ecrasement(racine_ / "x.txt"));
  // A path where nothing exists is accepted, while an empty path is refused.
  EXPECT_TRUE(confirmer_ecrasement(racine_ / "y.txt"));
  EXPECT_FALSE(confirmer_ecrasement(""));
}

// ---------------------------------------------------------------------------------------
// Recent list

TEST_F(DossierEssai, TheRecentListHoldsEachPathOnceAndAtMostTwelve) {
  // Starts from an empty list. After the fifteen additions, Compe3 to Compe14 remain, newest
  // first. Adding Compe3 again in capitals moves it to the front in its new spelling, because
  // paths are compared without regard to case.
  fixer_option(cle_liste_recente(), nullptr);
  for (int i = 0; i < 15; ++i)
    ajouter_compe_recente("/c/Compe" + std::to_string(i) + "/competition.vdw", false);
  ajouter_compe_recente("/C/COMPE3/competition.vdw", false);
  const std::vector<std::string> l = compes_recentes();
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0], "/C/COMPE3/competition.vdw");
  EXPECT_EQ(l[1], "/c/Compe14/competition.vdw");
  EXPECT_EQ(std::count_if(
                l.begin(), l.end(),
                [](const std::string& e) { return minuscules(e) == "/c/compe3/competition.vdw"; }),
            1);
  // The menu entry shows the folder alone and may hold an '&' for the shortcut key. Going back to
  // the path removes that sign and appends the main file's name.
  EXPECT_EQ(chemin_menu_recent("/c/&Compe1"), "/c/Compe1/competition.vdw");
  EXPECT_EQ(legende_menu_recent("/c/Compe1/competition.vdw"), "/c/Compe1");
}

// ---------------------------------------------------------------------------------------
// Backups and the copy

TEST_F(DossierEssai, DatedBackupFoldersNeverCollideNorStackStamps) {
  // The stamp is month, day, underscore, hour, minute and second, each in two digits: 12 April at
  // 9:05:07 gives 0412_090507. The year is left out.
  const DateHeure m{2026, 4, 12, 9, 5, 7, 0};
  EXPECT_EQ(nom_dossier_sauvegarde("/bak", "/c/Coupe", m), "/bak/Coupe-0412_090507");
  // A name that already ends in a stamp has it replaced, so a backup of a backup does not grow
  // longer.
  EXPECT_EQ(nom_dossier_sauvegarde("/bak", "/c/Coupe-0101_101010", m), "/bak/Coupe-0412_090507");
  fs::create_directory(racine_ / "Coupe-0412_090507");
  fs::create_directory(racine_ / "Coupe-0412_090507b");
  // The plain name and the one with "b" are taken, so the next letter, "c", is used.
  EXPECT_EQ(nom_dossier_sauvegarde(racine_.chemin(), "/c/Coupe", m),
            racine_ / "Coupe-0412_090507c");
}

TEST_F(DossierEssai, CopyingTakesTheCompetitionFilesButNeverTheLock) {
  const std::string source = racine_ / "Compe";
  const std::string cible = racine_ / "Cible";
  fs::create_directories(source + "/sous");
  fs::create_directories(cible);
  // photo.jpg stands for a file that does not belong to the competition. etat.txt is the lock
  // file, and etat_competition.txt has a similar name but must still be copied.
  for (const char* n : {"competition.vdw", "tireur.txt", "etat.txt", "etat_competition.txt",
                        "Valdore.log", "photo.jpg"})
    essai::poser(source + "/" + n, n);
  essai::poser(source + "/sous/club.txt", "x");
  std::string erreur;
  // With the main window's pump installed, the files are copied by workers meanwhile.
  installer_pompe_evenements([] {});
  ASSERT_TRUE(copier_fichiers_competition(source, cible, erreur)) << erreur;
  installer_pompe_evenements(nullptr);
  EXPECT_EQ(lister_fichiers(cible),
            (std::vector<std::string>{"Valdore.log", "competition.vdw", "etat_competition.txt",
                                      "tireur.txt"}));
  // Another copy under way is refused.
  etat_sauvegardes().copie_ou_sauvegarde = true;
  EXPECT_FALSE(copier_fichiers_competition(source, cible, erreur));
  EXPECT_EQ(erreur.rfind("E13 ", 0), 0u);
  etat_sauvegardes().copie_ou_sauvegarde = false;
  // A write that fails stops the copy, reports it, and leaves the guard down.
  fixer_defaillance_ecriture(2);
  // The failure is armed for the second write, so the copy breaks off after it has begun. The flag
  // must come down on this path too, or later copies would be refused.
  EXPECT_FALSE(copier_fichiers_competition(source, cible, erreur));
  EXPECT_EQ(erreur.rfind("E14 ", 0), 0u);
  EXPECT_FALSE(etat_sauvegardes().copie_ou_sauvegarde);
}

TEST_F(DossierEssai, TheCopyIsWrittenOnlyWhileItsMarkNamesThisFolder) {
  const std::string copie = racine_ / "Copie";
  fs::create_directory(copie);
  // A reference to the program's own record, so changes made inside copie_active show through d.
  DossiersCompetition& d = dossiers_competition();
  d.copie = copie;
  d.copie_active = true;
  // Its mark names this folder.
  ASSERT_TRUE(ecrire_marque(copie, FICHIER_COPIE, d.competition));
  EXPECT_TRUE(copie_active());
  // The mark names another folder (this one is a backup of it): copying stops at once.
  ASSERT_TRUE(ecrire_marque(copie, FICHIER_COPIE, "/ailleurs"));
  EXPECT_FALSE(copie_active());
  // The check does more than answer: it switches the copy off for good and tells the user.
  EXPECT_FALSE(d.copie_active);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte_maj("plus_copie")), std::string::npos);
  // A missing mark: copying stops only after 20 checks.
  d.copie_active = true;
  fs::remove(copie + "/copie.txt");
  // During these 19 checks the answer is already no, yet the copy stays switched on, so a mark
  // that is missing for a while does not end it. The 20th check switches it off.
  for (int i = 0; i < 19; ++i) EXPECT_FALSE(copie_active());
  EXPECT_TRUE(d.copie_active);
  EXPECT_FALSE(copie_active());
  EXPECT_FALSE(d.copie_active);
}

TEST_F(DossierEssai, BackupFoldersAreCheckedAfterOpeningAndBackupsGoIntoBoth) {
  const std::string compe = racine_ / "Compe";
  fs::create_directory(compe);
  essai::poser(compe + "/tireur.txt", "{[cle 1]} \r\n");
  // The competition moves one level down, so the backup folder made beside it still lies inside
  // the temporary folder.
  dossiers_competition().competition = compe;
  put_prop(competition_, StrToChaine(racine_ / "disparu"), sym("RepertoireSVG2"));
  verifier_repertoires_sauvegarde();
  // The first folder made beside the competition, with an information; the second, missing,
  // forgotten with a warning.
  EXPECT_EQ(get_prop_texte(competition_, sym("RepertoireSVG")), compe + "-BAK");
  EXPECT_TRUE(dossier_existe(compe + "-BAK"));
  ASSERT_GE(dialogues_affiches().size(), 2u);
  EXPECT_NE(essai::message_dialogue(0).find(compe + "-BAK"), std::string::npos);
  EXPECT_NE(essai::message_dialogue(1).find(texte("non_accessible")), std::string::npos);
  EXPECT_EQ(get_prop(competition_, sym("RepertoireSVG2")), nullptr);

  // A second folder: every backup goes into both, each with its mark.
  fs::create_directory(racine_ / "Second");
  put_prop(competition_, StrToChaine(racine_ / "Second"), sym("RepertoireSVG2"));
  // One call serves both roots, and each receives its own dated folder.
  ASSERT_TRUE(sauvegarder("sauvegarde", true));
  for (const std::string& racine : {compe + "-BAK", racine_ / "Second"}) {
    const std::vector<std::string> d = lister_dossiers(racine);
    ASSERT_EQ(d.size(), 1u) << racine;
    EXPECT_TRUE(fichier_existe(racine + "/" + d[0] + "/tireur.txt"));
    // The mark holds the path of the folder that was backed up, which ties the backup to its
    // source.
    EXPECT_EQ(lire_marque(racine + "/" + d[0], FICHIER_BACKUP).value_or(""), compe);
  }
  EXPECT_FALSE(etat_sauvegardes().modifiee_depuis_sauvegarde);

  // Stopping the second folder asks, and marks the competition changed.
  put_prop(competition_, IntToEnt(0), sym("numSave"));
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  supprimer_repertoire_svg("2");
  EXPECT_EQ(get_prop(competition_, sym("RepertoireSVG2")), nullptr);
  EXPECT_EQ(get_prop_entier(competition_, sym("numSave")), 1);
  // Nothing is left to remove this time, so no question is needed and a message says that there is
  // no second backup folder.
  supprimer_repertoire_svg("2");
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("no_backup") + " (2)"), std::string::npos);
}

TEST_F(DossierEssai, ABackupIntoAFolderThatCannotBeMadeIsReported) {
  essai::poser(racine_ / "fichier", "x");
  // The backup root would lie below an ordinary file, so it cannot be created.
  put_prop(competition_, StrToChaine(racine_ / "fichier/sous"), sym("RepertoireSVG"));
  // Emptied first, so that an E11 line found afterwards comes from this backup.
  vider_lignes_console();
  EXPECT_FALSE(sauvegarder("sauvegarde", true));
  bool e11 = false;
  for (const std::string& l : lignes_console())
    if (l.find("E11 ") != std::string::npos) e11 = true;
  EXPECT_TRUE(e11);
}

TEST_F(DossierEssai, TheAutomaticBackupWaitsFiveSecondsAfterTheLastSave) {
  // Sets the last save to the present moment, so the call below falls within the five seconds.
  etat_sauvegardes().derniere_sauvegarde_ms = horloge().millisecondes();
  // Waiting is not a failure: the result is true although nothing was written. Only the missing
  // -BAK folder shows that the backup was put off.
  EXPECT_TRUE(sauvegarder("sauvegardeAuto", true));
  EXPECT_FALSE(dossier_existe(racine_.chemin() + "-BAK"));
}

}  // namespace
}  // namespace valdore
