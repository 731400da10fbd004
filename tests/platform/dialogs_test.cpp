/*
 * Runs dialogs without a user: answers are queued in a recording service, the test asks
 * dialogues() or a modal form, and the service replies from the queue and keeps a record of what
 * was shown. Answers must be queued in the order in which the dialogs open, including one opened
 * from inside another. With an empty queue a message takes its default button and the other
 * dialogs are cancelled, while an answer of the wrong kind throws. Parsing of file filter text is
 * checked apart, without the service.
 */
#include "platform/dialogs.h"
#include "platform/simple_controls.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace valdore {
namespace {

// Each test gets a new fixture, so queue and records start empty. The service is withdrawn in
// TearDown, before its object is destroyed with the fixture.
class DialoguesTest : public ::testing::Test {
 protected:
  void SetUp() override { installer_dialogues(&d); }
  void TearDown() override { installer_dialogues(nullptr); }
  DialoguesEnregistres d;
};

// Offers only oui and non. The absence of a cancel button matters to the tests on cancelling and
// on answers that do not fit.
DemandeMessage question(const std::string& texte, BoutonDialogue defaut) {
  return DemandeMessage{"Question",
                        texte,
                        GenreMessage::question,
                        {BoutonDialogue::oui, BoutonDialogue::non},
                        defaut};
}

TEST_F(DialoguesTest, QueuedAnswersReachTheDialogsInOrderAndAreRecorded) {
  d.ajouter_reponse(ReponseDialogue::appuyer(BoutonDialogue::oui));
  d.ajouter_reponse(ReponseDialogue::taper("Piste 3"));
  d.ajouter_reponse(ReponseDialogue::choisir(2));
  d.ajouter_reponse(ReponseDialogue::fichier("/tmp/a.vdw"));

  EXPECT_EQ(dialogues().message(question("Continue?", BoutonDialogue::non)), BoutonDialogue::oui);
  EXPECT_EQ(dialogues().saisir({"Lumora", "Name of the piste", "*", false}), "Piste 3");
  EXPECT_EQ(dialogues().choisir(
                {"choix", "Content", {"Classic/Big names", "Classic/Logo", "Big names/Logo"}, 0}),
            2);
  EXPECT_EQ(
      dialogues().fichier({GenreFichier::ouvrir, "Open", "/tmp", "", "valdore windows|*.vdw", ""}),
      "/tmp/a.vdw");
  // Four dialogs have used up the four answers, one each.
  EXPECT_EQ(d.reponses_en_attente(), 0u);

  const auto& m = d.montres();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].genre, DialogueMontre::Genre::message);
  EXPECT_EQ(m[0].texte, "Continue?");
  // The record keeps the default offered apart from the button pressed, so a test can check both.
  EXPECT_EQ(m[0].defaut, BoutonDialogue::non);
  EXPECT_EQ(m[0].bouton, BoutonDialogue::oui);
  EXPECT_EQ(m[1].texte, "Name of the piste");
  EXPECT_EQ(m[1].texte_initial, "*");
  EXPECT_EQ(m[2].elements.size(), 3u);
  EXPECT_EQ(m[2].preselection, 0);
  EXPECT_EQ(m[2].reponse_index, 2);
  EXPECT_EQ(m[3].demande_fichier.filtre, "valdore windows|*.vdw");
}

TEST_F(DialoguesTest, TheColourDialogIsAnsweredAndRecordedOrCancelled) {
  d.ajouter_reponse(ReponseDialogue::couleur(couleurs::rouge));
  EXPECT_EQ(dialogues().couleur({"couleurecran", 0x800000}), couleurs::rouge);
  ASSERT_EQ(d.montres().size(), 1u);
  EXPECT_EQ(d.dernier().genre, DialogueMontre::Genre::couleur);
  // The record holds the colour the dialog was opened with, not the one it was answered with.
  EXPECT_EQ(d.dernier().couleur, 0x800000);
  EXPECT_FALSE(dialogues().couleur({"couleurecran", 0}).has_value()) << "an empty queue cancels";
  d.ajouter_reponse(ReponseDialogue::taper("x"));
  EXPECT_THROW(dialogues().couleur({"couleurecran", 0}), std::logic_error);
}

TEST_F(DialoguesTest, EmptyQueueTakesTheDefaultButtonAndCancelsInputs) {
  EXPECT_EQ(dialogues().message(question("Quit?", BoutonDialogue::non)), BoutonDialogue::non);
  // A default that is not one of the buttons falls back to the first button.
  EXPECT_EQ(dialogues().message(question("Quit?", BoutonDialogue::ok)), BoutonDialogue::oui);
  EXPECT_EQ(dialogues().saisir({"t", "p", "initial", false}), std::nullopt);
  EXPECT_EQ(dialogues().choisir({"t", "p", {"a"}, 0}), std::nullopt);
  EXPECT_EQ(dialogues().fichier({}), std::nullopt);
  // Dialogs that found no answer are recorded too: two messages, a text, a choice and a file.
  EXPECT_EQ(d.montres().size(), 5u);
}

TEST_F(DialoguesTest, CancelAnswersWhateverDialogComes) {
  for (int i = 0; i < 4; ++i) d.ajouter_reponse(ReponseDialogue::annuler());
  DemandeMessage avertissement{"W",
                               "Sure?",
                               GenreMessage::attention,
                               {BoutonDialogue::ok, BoutonDialogue::annuler},
                               BoutonDialogue::ok};
  EXPECT_EQ(dialogues().message(avertissement), BoutonDialogue::annuler);
  // With no cancel button among oui and non, cancelling gives non, even though the default here is
  // oui.
  EXPECT_EQ(dialogues().message(question("Q", BoutonDialogue::oui)), BoutonDialogue::non);
  EXPECT_EQ(dialogues().saisir({}), std::nullopt);
  EXPECT_EQ(dialogues().choisir({"t", "p", {"a"}, 0}), std::nullopt);
}

TEST_F(DialoguesTest, AnAnswerThatDoesNotFitTheDialogFailsTheTest) {
  d.ajouter_reponse(ReponseDialogue::taper("text"));
  EXPECT_THROW(dialogues().message(question("Q", BoutonDialogue::oui)), std::logic_error);
  // The kind of answer is right this time, but ok is not one of the buttons shown.
  d.ajouter_reponse(ReponseDialogue::appuyer(BoutonDialogue::ok));
  EXPECT_THROW(dialogues().message(question("Q", BoutonDialogue::oui)), std::logic_error);
  // Indexes start at 0, so with three items 3 is just past the last one.
  d.ajouter_reponse(ReponseDialogue::choisir(3));
  EXPECT_THROW(dialogues().choisir({"t", "p", {"a", "b", "c"}, -1}), std::logic_error);
}

TEST_F(DialoguesTest, ModalFormIsAnsweredByWhatTheUserDoesInIt) {
  Fiche f("TFicheDialogue");
  f.fixer_legende("Question");
  Bouton oui("btnOUI");
  oui.resultat_modal = resultats::oui;
  f.ajouter(oui);

  // The action runs inside montrer_modal(), while the form is visible. The click passes the
  // button's resultat_modal to the form, which ends the showing. The cast holds because btnOUI was
  // added as a Bouton.
  d.ajouter_reponse(ReponseDialogue::fiche([](Fiche& fiche) {
    EXPECT_TRUE(fiche.visible());
    static_cast<Bouton*>(fiche.trouver("btnOUI"))->cliquer();
  }));
  EXPECT_EQ(f.montrer_modal(), resultats::oui);
  EXPECT_FALSE(f.visible());

  // An action that does not close the form, or no answer at all: cancelled.
  d.ajouter_reponse(ReponseDialogue::fiche([](Fiche&) {}));
  EXPECT_EQ(f.montrer_modal(), resultats::annuler);
  // The same call covers another case: the line above used the last queued action, so here the
  // queue is empty.
  EXPECT_EQ(f.montrer_modal(), resultats::annuler);
  d.ajouter_reponse(ReponseDialogue::fiche_fermee(resultats::non));
  EXPECT_EQ(f.montrer_modal(), resultats::non);
  EXPECT_EQ(f.resultat_modal(), resultats::non);

  ASSERT_EQ(d.montres().size(), 4u);
  EXPECT_EQ(d.montres()[0].nom_fiche, "TFicheDialogue");
  EXPECT_EQ(d.montres()[0].titre, "Question");
  EXPECT_EQ(d.montres()[0].resultat, resultats::oui);
}

TEST_F(DialoguesTest, DialogsOpenedFromAModalFormAreRecordedInOrder) {
  Fiche f("F");
  // This action runs only when the form is shown, by which time both answers are queued. The form
  // takes the first and the message opened inside it takes the second, so the form's answer has to
  // be queued first.
  d.ajouter_reponse(ReponseDialogue::fiche([](Fiche& fiche) {
    dialogues().message(
        {"i", "inner", GenreMessage::information, {BoutonDialogue::ok}, BoutonDialogue::ok});
    fiche.fixer_resultat_modal(resultats::ok);
  }));
  d.ajouter_reponse(ReponseDialogue::appuyer(BoutonDialogue::ok));
  EXPECT_EQ(f.montrer_modal(), resultats::ok);
  ASSERT_EQ(d.montres().size(), 2u);
  // The form comes first in the records because it opened first, although its result is known only
  // after the inner message has closed.
  EXPECT_EQ(d.montres()[0].genre, DialogueMontre::Genre::fiche);
  EXPECT_EQ(d.montres()[0].resultat, resultats::ok);
  EXPECT_EQ(d.montres()[1].texte, "inner");
}

TEST(FiltresFichier, ToolkitFilterTextIsParsed) {
  // Names and patterns alternate between the bars, so six pieces make three filters. Patterns are
  // then cut at semicolons and lose the blank around them: "*.txt; *.csv" gives two.
  auto f = filtres_fichier("valdore windows|*.vdw|Text files|*.txt; *.csv|All|*.*");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].first, "valdore windows");
  EXPECT_EQ(f[0].second, std::vector<std::string>{"*.vdw"});
  EXPECT_EQ(f[1].second, (std::vector<std::string>{"*.txt", "*.csv"}));
  EXPECT_TRUE(filtres_fichier("").empty());
  // A text without a bar is taken as a pattern and still makes one filter.
  auto seul = filtres_fichier("*.fta");
  ASSERT_EQ(seul.size(), 1u);
  EXPECT_EQ(seul[0].second, std::vector<std::string>{"*.fta"});
}

}  // namespace
}  // namespace valdore
