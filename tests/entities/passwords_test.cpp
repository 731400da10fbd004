// The passwords of referees: the generator's shape, generating only the missing ones,
// seeing at most ten, changing only one row at a time, erasing and blocking after the
// question, and the hand-out sheet.
#include "base/code_page.h"
#include "entities/entity_fixture.h"
#include "entities/passwords.h"
#include "entities/windows/table_view.h"
#include "platform/random_source.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

// Runs the password commands of the referee table through their click handlers, then checks the
// entities' properties and the dialogs shown. Rows follow the order of the arbitre calls, and
// choisir sets the grid selection that the row-limited commands work on. A dialog's answer has to
// be queued in dialogues_ before the handler that asks for it. The password is kept as a string
// under pass and the blocked state as the symbol oui or non under pass_bloque, which stays null
// until something writes it.
class MotsDePasse : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    t_ = &table("arbitre");
  }
  // A referee of that name, with that password when given.
  Alo* arbitre(const std::string& nom, const char* pass = nullptr, const char* bloque = nullptr) {
    Alo* e = entite("arbitre", "[nom \"" + nom + "\"]");
    // A null pass leaves the property unset, which is not the same as storing a blank string; the
    // tests use both.
    if (pass) put_prop(e, StrToChaine(pass), StrToSym("pass"));
    // Stored as a symbol, so the tests can compare it directly with StrToSym("oui") or
    // StrToSym("non").
    if (bloque) put_prop(e, StrToSym(bloque), StrToSym("pass_bloque"));
    t_->ajouter_ligne_chargee(e);
    return e;
  }
  // Entities start at grid row 1 and both bounds are included: choisir(1, 2) takes the first two
  // referees.
  void choisir(int haut, int bas) { vue_table(*t_).StringGrid1.fixer_selection({0, haut, 0, bas}); }
  static std::string pass(Alo* e) { return AloToTexte(get_prop(e, StrToSym("pass"))); }
  TFicheEntites* t_ = nullptr;
};

TEST(GenerateurMotsDePasse, LetterTwoDigitsLetterTwoDigitsWithoutAmbiguousLetters) {
  SourceHasard& h = SourceHasard::commune();
  // The fixed seed makes the 500 draws repeatable, so a failing password comes back on the next
  // run.
  h.semer(12345);
  for (int k = 0; k < 500; ++k) {
    const std::string p = generer_mot_de_passe(h);
    ASSERT_EQ(p.size(), 6u);
    // Places 0 and 3 hold the letters, as in "b47k05"; i, j, l and o are left out.
    for (size_t i : {0u, 3u}) {
      EXPECT_TRUE(p[i] >= 'a' && p[i] <= 'z') << p;
      EXPECT_EQ(std::string("ijlo").find(p[i]), std::string::npos) << p;
    }
    for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_TRUE(p[i] >= '0' && p[i] <= '9') << p;
  }
}

TEST_F(MotsDePasse, GeneratingFillsOnlyTheMissingPasswords) {
  Alo* a = arbitre("ALBERT", "ab12cd", "oui");
  Alo* b = arbitre("BERNARD");
  // A password made only of spaces counts as missing, so CLAUDE gets a new one like BERNARD.
  Alo* c = arbitre("CLAUDE", "  ");
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  genererpass1Click(*t_);
  EXPECT_EQ(pass(a), "ab12cd");
  EXPECT_EQ(get_prop(a, StrToSym("pass_bloque")), StrToSym("oui"));
  for (Alo* e : {b, c}) {
    EXPECT_EQ(pass(e).size(), 6u);
    EXPECT_EQ(get_prop(e, StrToSym("pass_bloque")), StrToSym("non"));
  }
  // Everyone has one now: nothing changes and nothing is stamped.
  const std::string avant = pass(b);
  // Reset so that the count covers only the second run, the first having had passwords to write.
  t_->nb_sauvegardes_differees = 0;
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  genererpass1Click(*t_);
  EXPECT_EQ(pass(b), avant);
  EXPECT_EQ(t_->nb_sauvegardes_differees, 0);
  // Answering no generates nothing.
  Alo* d = arbitre("DANIEL");
  dialogues_.ajouter_reponse(repondre(resultats::non));
  genererpass1Click(*t_);
  EXPECT_EQ(get_prop(d, StrToSym("pass")), nullptr);
}

TEST_F(MotsDePasse, SeeingListsTenAndADottedLine) {
  // The names run from ARB10 to ARB21 on rows 1 to 12, which puts SANS on row 13.
  for (int k = 0; k < 12; ++k) arbitre("ARB" + std::to_string(10 + k), "xy12zz");
  arbitre("SANS");
  choisir(1, 13);
  dialogues_.ajouter_reponse(repondre(resultats::ok));
  voirunpass1Click(*t_);
  const std::string m = essai::message_dernier_dialogue();
  EXPECT_NE(m.find(" : xy12zz"), std::string::npos);
  EXPECT_NE(m.find("ARB19"), std::string::npos);
  // Ten names from ARB10 end at ARB19, so ARB20 is the first one cut.
  EXPECT_EQ(m.find("ARB20"), std::string::npos);
  EXPECT_NE(m.find("......"), std::string::npos);
  EXPECT_EQ(m.find("SANS"), std::string::npos);
}

TEST_F(MotsDePasse, ChangingTakesExactlyOneRow) {
  Alo* a = arbitre("ALBERT");
  arbitre("BERNARD");
  choisir(1, 2);
  // No answer is queued here: with two rows selected the command must return without opening a
  // dialog.
  const size_t avant = dialogues_affiches().size();
  changerpass1Click(*t_);
  EXPECT_EQ(dialogues_affiches().size(), avant);
  choisir(1, 1);
  // A typed password is stored as entered and need not have the generator's six-character shape.
  dialogues_.ajouter_reponse(repondre_champs({"nouveau7"}));
  changerpass1Click(*t_);
  EXPECT_EQ(pass(a), "nouveau7");
  EXPECT_EQ(get_prop(a, StrToSym("pass_bloque")), StrToSym("non"));
  // Cancelled: nothing changes.
  dialogues_.ajouter_reponse(repondre(resultats::annuler));
  changerpass1Click(*t_);
  EXPECT_EQ(pass(a), "nouveau7");
}

TEST_F(MotsDePasse, ErasingAndBlockingAskFirst) {
  Alo* a = arbitre("ALBERT", "ab12cd");
  Alo* b = arbitre("BERNARD", "ef34gh", "non");
  Alo* c = arbitre("CLAUDE", "km56np");
  // This selection holds for the rest of the test; CLAUDE, on row 3, shows what the row-limited
  // commands leave alone.
  choisir(1, 2);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  effacer_un_pass1Click(*t_);
  EXPECT_EQ(pass(a), "ab12cd");
  EXPECT_NE(essai::message_dernier_dialogue().find("(2 "), std::string::npos);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  bloquer_un1Click(*t_);
  EXPECT_EQ(get_prop(a, StrToSym("pass_bloque")), StrToSym("oui"));
  EXPECT_EQ(get_prop(b, StrToSym("pass_bloque")), StrToSym("oui"));
  EXPECT_EQ(get_prop(c, StrToSym("pass_bloque")), nullptr);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  // Works on all rows whatever the selection: CLAUDE's state goes from null to non.
  debloquertous1Click(*t_);
  for (Alo* e : {a, b, c}) EXPECT_EQ(get_prop(e, StrToSym("pass_bloque")), StrToSym("non"));
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  effacer_un_pass1Click(*t_);
  EXPECT_EQ(get_prop(a, StrToSym("pass")), nullptr);
  EXPECT_EQ(get_prop(b, StrToSym("pass")), nullptr);
  EXPECT_EQ(pass(c), "km56np");
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  effacerpass1Click(*t_);
  EXPECT_EQ(get_prop(c, StrToSym("pass")), nullptr);
}

TEST_F(MotsDePasse, TheHandOutSheetListsThePasswordsAndMarksTheBlockedOnes) {
  put_prop(competition_, StrToChaine("Coupe de Paris"), StrToSym("titre_ligne"));
  arbitre("ALBERT", "ab12cd", "oui");
  arbitre("BERNARD");
  arbitre("CLAUDE", "km56np", "non");
  Alo* lignes = lignes_feuille_passwords(*t_);
  std::vector<std::string> l;
  for (Alo* c = lignes; consp(c); c = cdr(c)) l.push_back(AloToTexte(car(c)));
  // The caller frees the list, so its texts are copied into l first.
  liberer(lignes);
  // Seven lines for each referee with a password: ALBERT's name is at 4 and CLAUDE's password at 4
  // + 7 = 11. BERNARD has none and adds no lines.
  ASSERT_EQ(l.size(), 14u);
  EXPECT_EQ(l[0], "---");
  EXPECT_EQ(l[3], "Coupe de Paris");
  EXPECT_NE(l[4].find("ALBERT"), std::string::npos);
  EXPECT_NE(l[4].find("  passwd=ab12cd " + majuscules(texte("bloque"))), std::string::npos);
  EXPECT_NE(l[11].find("passwd=km56np"), std::string::npos);
  EXPECT_EQ(l[11].find(majuscules(texte("bloque"))), std::string::npos);
}

}  // namespace
}  // namespace valdore
