// The program's dialog window, answered by the recording dialog service: what each kind
// shows, the answers it gives back, the nesting limit and what happens past it.
#include "base/console.h"
#include "base/journal.h"
#include "base/texts.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "platform/desktop.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "support/service_guard.h"
#include "support/value_balance.h"
#include "ui/dialog_window.h"
#include "ui/typed_edit_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace valdore {
namespace {

// Runs the program's dialogs against a scripted service instead of a screen. A test queues replies
// in dlg_, calls the function that opens the dialog and waits for it, then checks the values
// handed back and the record of what was shown. Replies are taken in the order queued, so each
// must be in place before its window opens, including windows nested in another or shown between
// two attempts. ArretDialogues starts from the same fixture with the limit of open dialogs already
// reached, to test refusals and the forced end.
class FenetreDialogue : public TestValeurs {
 protected:
  essai::GardeServices garde_;
  void SetUp() override {
    TestValeurs::SetUp();
    // The expected titles and refusal messages are the English ones, so a failed load stops the
    // set-up here instead of letting the text comparisons fail one by one.
    ASSERT_TRUE(charger_fichier_textes(table_principale(),
                                       dossier_textes_ressources() + "/textes_eng.txt", false,
                                       SorteTextes::principale));
    installer_dialogues(&dlg_);
    // The nesting test expects exactly one journal entry, so entries left from earlier work must
    // go first.
    vider_journal();
  }

  // Gives the record of the dialog shown last. Call it again after each dialog, since an earlier
  // result describes an earlier window. It returns a value, so it can only use EXPECT, as the
  // ASSERT macros need a void function.
  const DialogueAffiche& dernier() {
    EXPECT_FALSE(dialogues_affiches().empty());
    return dialogues_affiches().back();
  }

  DialoguesEnregistres dlg_;
};

TEST_F(FenetreDialogue, InformationKindsShowTheirColourAndTitleAndTakeNoOwnTitle) {
  // The three operations share one signature, so a table of function pointers puts them through
  // the same checks; the title in the failure message tells which row failed.
  struct Cas {
    void (*operation)(const std::string&);
    Couleur couleur;
    const char* titre;
  } cas[] = {
      {information, couleurs_dialogue::vert, "INFORMATION"},
      {information_jaune, couleurs_dialogue::jaune, "INFORMATION"},
      {attention, couleurs_dialogue::rouge, "WARNING"},  // the English text of "attention"
  };
  for (const Cas& c : cas) {
    dlg_.ajouter_reponse(repondre(resultats::ok));
    // A first line with "&" is no title for these three: it is shown as text.
    c.operation("&Saved\rThe backup is made");
    const DialogueAffiche& a = dernier();
    EXPECT_EQ(a.couleur, c.couleur) << c.titre;
    EXPECT_EQ(a.titre, c.titre);
    EXPECT_EQ(a.lignes, (std::vector<std::string>{"&Saved", "The backup is made"}));
    EXPECT_EQ(a.boutons, "ok");
    EXPECT_EQ(a.resultat, resultats::ok);
  }
  // Each window must have given its place back on closing; a count that stayed up would bring
  // later dialogs closer to the limit.
  EXPECT_EQ(nombre_dialogues_ouverts(), 0);
  EXPECT_EQ(dlg_.montres().size(), 3u);
  EXPECT_EQ(dlg_.montres().back().nom_fiche, "TFicheDialogue");
}

// The mark is added only when it is missing: "Delete the fencer" and "Delete the fencer?" both end
// up with a single one. Enter returns the second argument, true in the first call and false in the
// second.
TEST_F(FenetreDialogue, QuestionAppendsAQuestionMarkAndEnterGivesTheDefaultAnswer) {
  dlg_.ajouter_reponse(repondre_entree());
  EXPECT_TRUE(question("Delete the fencer", true));
  EXPECT_EQ(dernier().lignes, std::vector<std::string>{"Delete the fencer?"});
  EXPECT_EQ(dernier().titre, "QUESTION");

  dlg_.ajouter_reponse(repondre_entree());
  EXPECT_FALSE(question("Delete the fencer?", false));
  EXPECT_EQ(dernier().lignes, std::vector<std::string>{"Delete the fencer?"});

  // An explicit yes wins over the default of no. Here the first line with "&" does become the
  // title, in capitals: "&Danger" gives "DANGER".
  dlg_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_TRUE(question_rouge("&Danger\rErase every pool", false));
  EXPECT_EQ(dernier().titre, "DANGER");
  EXPECT_EQ(dernier().couleur, couleurs_dialogue::rouge);
  EXPECT_EQ(dernier().boutons, "oui-non");

  // Closing the window is no yes.
  dlg_.ajouter_reponse(ReponseDialogue::fiche_fermee(resultats::annuler));
  // The default is yes, yet closing gives false: the default answer stands for Enter, not for
  // dismissing the window.
  EXPECT_FALSE(question_jaune("Go on", true));
  EXPECT_EQ(dernier().couleur, couleurs_dialogue::jaune);
}

TEST_F(FenetreDialogue, QuestionButtonsCarryDistinctAcceleratorsAndDefaultFirst) {
  // Focus, position and visibility belong to the live window, so they are checked inside the
  // reply, while the dialog is still open. The reply must end by pressing a button; yes is chosen
  // because it differs from the default and so proves that the click counted.
  dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TFicheDialogue&>(f);
    EXPECT_NE(d.btnOUI.legende(), d.btnNON.legende());
    EXPECT_NE(d.btnOUI.legende().find('&'), std::string::npos);
    EXPECT_NE(d.btnNON.legende().find('&'), std::string::npos);
    // The default answer (no) comes first and has the focus.
    EXPECT_TRUE(d.btnNON.a_le_focus());
    EXPECT_LT(d.btnNON.gauche(), d.btnOUI.gauche());
    EXPECT_FALSE(d.btnOk.visible());
    EXPECT_FALSE(d.BtnCancel.visible());
    d.btnOUI.cliquer();
  }));
  EXPECT_TRUE(question("Quit", false));
}

TEST_F(FenetreDialogue, WarningIsTrueOnlyForOkAndTakesItsTitleFromTheMessage) {
  dlg_.ajouter_reponse(repondre(resultats::ok));
  // The title is cut to 100 characters: 150 go in and 100 come out, and the message line is
  // untouched.
  EXPECT_TRUE(avertissement("&" + std::string(150, 'T') + "\rReplace the list"));
  EXPECT_EQ(dernier().titre, std::string(100, 'T'));
  EXPECT_EQ(dernier().lignes, std::vector<std::string>{"Replace the list"});
  EXPECT_EQ(dernier().boutons, "ok-esc");
  dlg_.ajouter_reponse(repondre(resultats::annuler));
  EXPECT_FALSE(avertissement("Replace the list"));
  EXPECT_EQ(dernier().titre, "WARNING");
}

TEST_F(FenetreDialogue, ChoiceGivesTheChosenNumberAndLetter) {
  const std::string choix3 = "by rank\rby club\rat random";
  // Index 0: nothing preselected; confirming without a choice gives 0 and a blank letter.
  {
    // The caller counts choices from 1 and the radio group from 0, so 0 outside is -1 inside,
    // which means nothing selected.
    int indice = 0;
    bool confirme = false;
    std::string lettre;
    dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
      EXPECT_EQ(dynamic_cast<TFicheDialogue&>(f).RadioGroupChoix.indice(), -1);
      dynamic_cast<TFicheDialogue&>(f).btnOk.cliquer();
    }));
    choix_gen("Order", choix3, true, confirme, lettre, indice);
    EXPECT_TRUE(confirme);
    EXPECT_EQ(indice, 0);
    EXPECT_EQ(lettre, " ");
    // Each choice is shown with a space added at its end.
    EXPECT_EQ(dernier().choix, (std::vector<std::string>{"by rank ", "by club ", "at random "}));
  }
  // A letter preselects the last choice that begins with it, whatever the index says.
  {
    // Both "by rank" and "by club" begin with "b". The later one wins, at position 1 in the group,
    // which comes back as 2; the 3 passed in is ignored.
    int indice = 3;
    bool confirme = false;
    std::string lettre = "b";
    int vu = -2;
    dlg_.ajouter_reponse(ReponseDialogue::fiche([&vu](Fiche& f) {
      auto& d = dynamic_cast<TFicheDialogue&>(f);
      vu = d.RadioGroupChoix.indice();
      d.btnOk.cliquer();
    }));
    choix_gen("Order", choix3, true, confirme, lettre, indice);
    EXPECT_EQ(vu, 1);
    EXPECT_EQ(indice, 2);
    EXPECT_EQ(lettre, "b");
  }
  // The user's click; a "!" message is red; choix_ok has no cancel button.
  {
    int indice = 7;  // beyond the count: no preselection
    dlg_.ajouter_reponse(repondre_choix(3));
    choix_ok("!Pick one", choix3, indice);
    EXPECT_EQ(indice, 3);
    EXPECT_EQ(dernier().couleur, couleurs_dialogue::rouge);
    EXPECT_EQ(dernier().lignes, std::vector<std::string>{"Pick one"});
    EXPECT_EQ(dernier().boutons, "ok");
  }
  {
    int indice = 1;
    // Starts as true so that the false read after the cancel must have been written by the call.
    bool confirme = true;
    dlg_.ajouter_reponse(repondre(resultats::annuler));
    choix("Order", choix3, indice, confirme);
    EXPECT_FALSE(confirme);
    EXPECT_EQ(indice, 1);
  }
}

// A negative value means "none yet": -1 gives an empty field, and OK on that empty field gives -1
// back rather than an error.
TEST_F(FenetreDialogue, IntegerDialogShowsNothingForANegativeValueAndKeepsItWhenNothingIsTyped) {
  int valeur = -1;
  bool confirme = false;
  dlg_.ajouter_reponse(repondre(resultats::ok));
  lire_entier("Number of pools", valeur, confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(valeur, -1);
  EXPECT_EQ(dernier().champs, std::vector<std::string>{""});

  valeur = 12;
  // The recorded fields hold what the window showed before the reply typed into it, so the record
  // says "12" while the value becomes 32.
  dlg_.ajouter_reponse(repondre_champs({"3\xE9"}));  // the digit row: "é" is 2
  lire_entier("Number of pools", valeur, confirme);
  EXPECT_EQ(dernier().champs, std::vector<std::string>{"12"});
  EXPECT_EQ(valeur, 32);

  dlg_.ajouter_reponse(repondre_champs({"45"}, resultats::annuler));
  lire_entier("Number of pools", valeur, confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(valeur, 32);
}

TEST_F(FenetreDialogue, FieldsDialogReturnsEachFieldTextAndMasksPasswordsOneAndTwo) {
  std::string t1 = "old", t2, t3 = "x";
  bool confirme = false;
  // This reply presses no button, and the call comes back unconfirmed with t1 still "old".
  dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TFicheDialogue&>(f);
    EXPECT_EQ(d.editeur1->caractere_masque(), '*');
    EXPECT_EQ(d.editeur3->caractere_masque(), 0);
    EXPECT_TRUE(d.BtnVoir.visible());
    EXPECT_TRUE(d.editeur1->a_le_focus());
    // The show button is a toggle: the first press removes the mask and the second restores it.
    // After the first, the caret is at 3, the end of "old", so typing can go on from there.
    d.BtnVoirClick();
    EXPECT_EQ(d.editeur1->caractere_masque(), 0);
    EXPECT_EQ(d.editeur1->debut_selection(), 3);
    d.BtnVoirClick();
    EXPECT_EQ(d.editeur1->caractere_masque(), '*');
  }));
  // The texts go to the fields in order, and each passes through the filter named for its field:
  // "pass", "date", "chaine".
  dlg_.ajouter_reponse(repondre_champs({"secret", "21;6;2024", "Paris"}));
  // Two calls: the first only looks, then is cancelled.
  lire_champs_impl("pass", "date", "chaine", "&Login\rPassword", "Date", "Town", t1, t2, t3, 120,
                   confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(t1, "old");
  lire_champs_impl("pass", "date", "chaine", "&Login\rPassword", "Date", "Town", t1, t2, t3, 120,
                   confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(t1, "secret");
  EXPECT_EQ(t2, "21/6/2024");  // the date filter turned ";" into "/"
  EXPECT_EQ(t3, "Paris");
  EXPECT_EQ(dernier().titre, "LOGIN");
  EXPECT_EQ(dernier().lignes, (std::vector<std::string>{"Password", "Date", "Town"}));
}

TEST_F(FenetreDialogue, TwoIntegersAreLeftAloneOnCancelAndAnEmptyConfirmedFieldIsAnError) {
  int a = -1, b = -3;
  bool confirme = true;
  dlg_.ajouter_reponse(repondre(resultats::annuler));
  lire_deux_entiers("Pools", "Fencers", a, b, confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -3);

  // With a at 4 and b still negative, confirming without typing throws, unlike the single integer
  // dialog, which keeps its negative value. Neither variable changes, so a caller that catches the
  // error still has its old numbers.
  a = 4;
  dlg_.ajouter_reponse(repondre(resultats::ok));
  EXPECT_THROW(lire_deux_entiers("Pools", "Fencers", a, b, confirme), erreur_conversion);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, -3);

  dlg_.ajouter_reponse(repondre_champs({"5", "7"}));
  lire_deux_entiers("Pools", "Fencers", a, b, confirme);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 7);
}

TEST_F(FenetreDialogue, DateAndTimesAreReadBackOnlyWhenConfirmed) {
  Alo* date = nouvelle_date(21, 6, 2024);
  bool confirme = false;
  dlg_.ajouter_reponse(repondre(resultats::annuler));
  // The pointer itself is compared: a cancel must leave the caller's own date in place, not an
  // equal copy.
  Alo* avant = date;
  lire_date("Day of the event", date, confirme);
  EXPECT_EQ(date, avant);
  dlg_.ajouter_reponse(repondre_champs({"3/7/2025"}));
  lire_date("Day of the event", date, confirme);
  EXPECT_EQ(date_avec_separateur(date, '/'), "03/07/2025");
  // After the call the date in the variable belongs to the caller, who frees it once, whichever
  // reading it came from.
  liberer(date);

  // A null moment is accepted as a start value and is filled on OK. Hours alone are enough: "18"
  // reads as 18:00.
  Alo* m1 = nullptr;
  Alo* m2 = nouveau_moment(9, 0);
  dlg_.ajouter_reponse(repondre_champs({"14:30", "18"}));
  lire_deux_moments("Start", "End", m1, m2, confirme);
  EXPECT_EQ(moment_hhmm(m1), "14:30");
  EXPECT_EQ(moment_hhmm(m2), "18:00");
  liberer(m1);
  liberer(m2);
}

TEST_F(FenetreDialogue, PasswordIsAskedAgainUntilItFollowsTheRules) {
  // Too short, a blank, a percent sign, then a good one.
  // Pasted: typed, the blank and the percent sign would be refused by the field's filter.
  auto coller = [](std::string t) {
    // The text is captured by copy because the reply runs later, when coller has already returned.
    return ReponseDialogue::fiche([t](Fiche& f) {
      auto& d = dynamic_cast<TFicheDialogue&>(f);
      // The field still holds the previous attempt, so all of it is selected first; otherwise the
      // paste would add to the old text instead of replacing it.
      d.editeur1->fixer_selection(0, static_cast<int>(d.editeur1->saisie().size()));
      d.editeur1->coller(t);
      d.btnOk.cliquer();
    });
  };
  // Each bad attempt uses two replies, one for the password window and one for the refusal.
  // "abcde" fails on its length, while the other two have six characters and so are refused for
  // the blank and the percent sign alone.
  for (const char* t : {"abcde", "abc de", "abc%de"}) {
    dlg_.ajouter_reponse(coller(t));
    dlg_.ajouter_reponse(repondre(resultats::ok));  // the information that refuses it
  }
  dlg_.ajouter_reponse(repondre_champs({"ab_12.C"}));
  std::string mot;
  bool confirme = false;
  saisir_mot_de_passe("Referee", mot, confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(mot, "ab_12.C");
  // Each refusal shows an information between the attempts.
  std::vector<std::string> infos;
  // The password windows are in the same record, so the title picks out the refusals, in the order
  // they appeared.
  for (const DialogueAffiche& a : dialogues_affiches())
    if (a.titre == "INFORMATION") infos.push_back(a.lignes.at(0));
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_NE(infos[0].find("too short"), std::string::npos);
  EXPECT_NE(infos[1].find(": blank"), std::string::npos);
  EXPECT_NE(infos[2].find(": %"), std::string::npos);
  // The field shows the previous attempt.
  EXPECT_EQ(dialogues_affiches().back().champs, std::vector<std::string>{"abc%de"});
  EXPECT_EQ(dialogues_affiches().back().titre, "PASSWORD");

  // An empty password is accepted although five characters are too few, and it replaces the
  // earlier value of mot.
  dlg_.ajouter_reponse(repondre(resultats::ok));
  saisir_mot_de_passe("", mot, confirme);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(mot, "");

  mot = "kept";
  dlg_.ajouter_reponse(repondre_champs({"abcdefg"}, resultats::annuler));
  saisir_mot_de_passe("", mot, confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(mot, "kept");
}

// An exception thrown while the window is up does not reach the caller. The question falls back on
// its default, here yes, the warning gives false, and the integer dialog reports no confirmation
// and keeps 8.
TEST_F(FenetreDialogue, AnErrorWhileShownGivesTheSafeAnswerAndFreesTheWindow) {
  dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche&) { throw std::runtime_error("broken"); }));
  EXPECT_TRUE(question("Save", true));
  dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche&) { throw std::runtime_error("broken"); }));
  EXPECT_FALSE(avertissement("Replace"));
  int v = 8;
  bool confirme = true;
  dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche&) { throw std::runtime_error("broken"); }));
  lire_entier("Count", v, confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(nombre_dialogues_ouverts(), 0);
}

TEST_F(FenetreDialogue, NestedDialogsAreCountedAndTheThirdOpenOnesAreJournaled) {
  int profondeur = 0;
  // A std::function, so that the reply can refer to itself. It opens one more level from inside
  // each window until four are open, then the OK clicks close them from the innermost outwards.
  // Capturing by reference works because the outer call returns before these locals go away.
  std::function<void(Fiche&)> ouvrir_dedans = [&](Fiche& f) {
    profondeur = std::max(profondeur, nombre_dialogues_ouverts());
    if (nombre_dialogues_ouverts() < 4) {
      // Queued before the nested call, which will not return until its own window has been
      // answered.
      dlg_.ajouter_reponse(ReponseDialogue::fiche(ouvrir_dedans));
      information("level " + std::to_string(nombre_dialogues_ouverts() + 1));
    }
    dynamic_cast<TFicheDialogue&>(f).btnOk.cliquer();
  };
  dlg_.ajouter_reponse(ReponseDialogue::fiche(ouvrir_dedans));
  information("level 1");
  EXPECT_EQ(profondeur, 4);
  EXPECT_EQ(nombre_dialogues_ouverts(), 0);
  // The fourth opened with three open: one journal entry listing them.
  const std::vector<std::string> j = entrees_journal();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_NE(
      j[0].find(
          "3 DIALOGUES | information - level 1 | information - level 2 | information - level 3"),
      std::string::npos);
}

// Begins each test with DIALOGUES_MAX windows already created, so that the next request is one too
// many. The end of the program and the save before it are replaced by callbacks that only record,
// which lets a test go on past the point where the program would have stopped.
class ArretDialogues : public FenetreDialogue {
 protected:
  void SetUp() override {
    FenetreDialogue::SetUp();
    // The process number in the name keeps test programs running at the same time out of each
    // other's folder.
    dossier_ = std::filesystem::temp_directory_path() /
               ("valdore_dialogues_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dossier_);
    std::filesystem::create_directories(dossier_ / "Epee");
    fixer_dossier_derniere_competition((dossier_ / "Epee").string());
    fixer_fin_programme([this](int code) { fins_.push_back(code); });
    // The save writes -100 into the same list as the exit code, so one list shows both that it ran
    // and that it ran first.
    fixer_sauvegarde_avant_arret([this] { fins_.push_back(-100); });
    installer_bureau(&bureau_);
    // The windows are created but not shown: they count as open without using a reply or appearing
    // in dlg_.
    for (int i = 0; i < DIALOGUES_MAX; ++i)
      ouverts_.push_back(
          creer_dialogue(couleurs_dialogue::aqua, "open " + std::to_string(i), "waiting"));
  }
  void TearDown() override {
    // The windows are closed here so that their places are not still taken when the next test
    // starts.
    for (auto& f : ouverts_) KillDialog(f);
    fixer_dossier_derniere_competition("");
    std::filesystem::remove_all(dossier_);
    FenetreDialogue::TearDown();
  }
  std::filesystem::path dossier_;
  std::vector<int> fins_;
  BureauEnregistreur bureau_;
  std::vector<std::unique_ptr<TFicheDialogue>> ouverts_;
};

TEST_F(ArretDialogues, ASixthDialogIsRefusedWithItsSafeAnswerAndNothingEnds) {
  ASSERT_EQ(nombre_dialogues_ouverts(), DIALOGUES_MAX);
  EXPECT_EQ(description_dialogue(0), "open 0 - waiting");
  EXPECT_EQ(dernier_dialogue_ouvert(), ouverts_.back().get());
  vider_lignes_console();
  information("Results saved");
  // A refused question answers no even though its default is yes. This differs from a window that
  // fails while shown, which gives the default.
  EXPECT_FALSE(question("Overwrite", true));
  int v = 3;
  bool confirme = true;
  lire_entier("Count", v, confirme);
  EXPECT_FALSE(confirme);
  EXPECT_EQ(v, 3);
  // Code that creates a dialog directly gets a null pointer at the limit and must test for it.
  EXPECT_EQ(creer_dialogue(couleurs_dialogue::aqua, "x", "y"), nullptr);
  EXPECT_TRUE(dlg_.montres().empty());
  EXPECT_TRUE(fins_.empty());
  bool vu = false;
  // A refused message is not lost: its text goes to the console with the refusal.
  for (const std::string& l : lignes_console())
    if (l.find("dialog refused") != std::string::npos &&
        l.find("Results saved") != std::string::npos)
      vu = true;
  EXPECT_TRUE(vu);
  // One closes: the next request opens again.
  KillDialog(ouverts_.back());
  // Removed from the list as well, so that TearDown does not close the same window twice.
  ouverts_.pop_back();
  dlg_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_TRUE(question("Overwrite", false));
}

// A few refusals are harmless, as the test above shows; REFUS_EMBALLEMENT of them in a row are
// taken as a loop that will not stop by itself. Work is saved before the program ends.
TEST_F(ArretDialogues, ARunawayOfRefusedRequestsSavesWritesTheCrashNoteAndEnds) {
  for (int i = 0; i < REFUS_EMBALLEMENT; ++i) information("again");
  ASSERT_EQ(fins_.size(), 2u);
  EXPECT_EQ(fins_[0], -100);  // saved first
  // The note goes beside the folder of the last competition, not inside it: for "Epee" the folder
  // is "Epee-AUX".
  const std::filesystem::path note = dossier_ / "Epee-AUX" / "bugValdore.txt";
  EXPECT_EQ(chemin_note_arret(), note.string());
  const std::optional<std::string> contenu = lire_fichier(note.string());
  ASSERT_TRUE(contenu);
  EXPECT_NE(contenu->find("Sorry, Valdore stopped because of too many dialog windows"),
            std::string::npos);
  EXPECT_EQ(contenu->substr(0, 2), "\r\n");
  ASSERT_EQ(bureau_.documents().size(), 1u);
}

// Stands in for the document services and reports that a slide show is running with nobody
// watching.
class Diaporama : public ServicesDocuments {
 public:
  bool diaporama_sans_surveillance() override { return true; }
};

// With nobody there to press OK, a modal window would block the show. No reply is queued, because
// no window may open.
TEST_F(FenetreDialogue, AnUnattendedSlideShowTurnsInformationsIntoConsoleLines) {
  Diaporama d;
  installer_services_documents(&d);
  vider_lignes_console();
  attention("Piste 3 has no referee");
  information("Pool 2 finished");
  // Uninstalled before the checks: d is local, and a failed ASSERT would leave the test with the
  // service still pointing at it.
  installer_services_documents(nullptr);
  EXPECT_TRUE(dlg_.montres().empty());
  const std::vector<std::string> l = lignes_console();
  ASSERT_EQ(l.size(), 2u);
  // Only the line from attention carries the "###" mark, which sets warnings apart from plain
  // information.
  EXPECT_NE(l[0].find("### Piste 3 has no referee"), std::string::npos);
  EXPECT_EQ(l[1].find("###"), std::string::npos);
}

TEST_F(FenetreDialogue, TextListWindowGivesBackTheEditedLinesWhateverTheResult) {
  // The list mixes a string and an integer; each element becomes one line of text, so 16 is shown
  // as "16".
  Alo* lignes = liste2(StrToChaine("A32"), IntToEnt(16));
  TFicheLireMemo& f = fiche_lire_memo();
  dlg_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& fi) {
    auto& m = dynamic_cast<TFicheLireMemo&>(fi);
    EXPECT_EQ(m.Memo1.lignes(), (std::vector<std::string>{"A32", "16"}));
    m.Memo1.modifier_par_utilisateur("A32\r\nB8");
    m.BtnAnnuler.cliquer();
  }));
  std::string texte;
  // The edited text comes back even after a cancel, so a caller must look at the result before
  // using it. The window outlives the call, which is why its captions can still be read below.
  EXPECT_EQ(lire_memo(f, "Tables", "One table a line", texte, lignes), resultats::annuler);
  EXPECT_EQ(texte, "A32\r\nB8");
  EXPECT_EQ(f.legende(), "Tables");
  EXPECT_EQ(f.Label1.legende(), "One table a line");
  liberer(lignes);
}

}  // namespace
}  // namespace valdore
