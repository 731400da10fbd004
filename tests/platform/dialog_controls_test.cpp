// The control kinds of dialogs and entry forms: the edit box (keys through its handler,
// length limit, selection, paste), the focus of each form, command buttons answering Enter
// and Escape, the radio group and the drop-down list, in plain state and through the Qt
// binding.
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/qt/qt_form.h"
#include "platform/radio_group.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(ZoneSaisie, KeysGoThroughTheHandlerThenEditTheText) {
  Fiche f("f");
  ZoneSaisie z("z");
  f.ajouter(z);
  std::vector<int> vues;
  z.sur_touche = [&](char& k) {
    vues.push_back(static_cast<unsigned char>(k));
    if (k == 'x') k = 0;    // refused
    if (k == 'a') k = 'A';  // changed
  };
  z.fixer_longueur_max(4);
  // The handler zeroes x, turns a into A and lets b through, which leaves "Ab".
  z.taper_texte("xab");
  EXPECT_EQ(z.saisie(), "Ab");
  z.taper_texte("cde");  // the fifth character is over the limit
  EXPECT_EQ(z.saisie(), "Abcd");
  z.taper(touches::retour_arriere);
  EXPECT_EQ(z.saisie(), "Abc");
  // The arguments are a start and a length: in "Abc", start 1 and length 2 give "bc".
  z.fixer_selection(1, 2);
  EXPECT_EQ(z.texte_selectionne(), "bc");
  // Typing replaces the selection: "bc" goes, q takes its place, and the caret stands after it at
  // 2.
  z.taper('q');
  EXPECT_EQ(z.saisie(), "Aq");
  EXPECT_EQ(z.debut_selection(), 2);
  EXPECT_EQ(vues.back(), 'q');
  // A paste is asked of the handler as key 22 first; refused, nothing is pasted.
  z.sur_touche = [](char& k) {
    if (k == touches::coller) k = 0;
  };
  EXPECT_FALSE(z.coller("zz"));
  EXPECT_EQ(z.saisie(), "Aq");
  z.sur_touche = nullptr;
  // Two of the four places are taken, so only two of the four z go in; a shortened paste still
  // returns true.
  EXPECT_TRUE(z.coller("zzzz"));
  EXPECT_EQ(z.saisie(), "Aqzz");  // cut to the limit
  z.fixer_lecture_seule(true);
  EXPECT_FALSE(z.taper('w'));
}

TEST(ZoneSaisie, FocusIsKeptPerFormAndMovesWithEnterAndExitHandlers) {
  Fiche f("f"), g("g");
  ZoneSaisie a("a"), b("b"), c("c");
  f.ajouter(a);
  f.ajouter(b);
  g.ajouter(c);
  std::vector<std::string> journal;
  for (ZoneSaisie* z : {&a, &b, &c}) {
    // z is captured by value because the loop variable is gone when the handler runs; the journal
    // can be held by reference as it lives to the end of the test.
    z->sur_entree = [&, z] { journal.push_back("in " + z->nom()); };
    z->sur_sortie = [&, z] { journal.push_back("out " + z->nom()); };
  }
  a.prendre_focus();
  b.prendre_focus();
  c.prendre_focus();  // another form: a dialog's field does not take the focus from b
  // The field that loses the focus is told before the one that gains it. There is no "out b",
  // since c belongs to the other form.
  EXPECT_EQ(journal, (std::vector<std::string>{"in a", "out a", "in b", "in c"}));
  EXPECT_TRUE(b.a_le_focus());
  EXPECT_TRUE(c.a_le_focus());
  EXPECT_FALSE(a.a_le_focus());
}

TEST(BoutonCommande, EnterPressesTheFocusedButtonElseTheDefaultAndEscapeTheCancelOne) {
  Fiche f("f");
  BoutonCommande ok("ok"), non("non"), annuler("annuler");
  for (BoutonCommande* b : {&ok, &non, &annuler}) f.ajouter(*b);
  ok.resultat_modal = resultats::ok;
  ok.fixer_defaut(true);
  non.resultat_modal = resultats::non;
  annuler.resultat_modal = resultats::annuler;
  annuler.fixer_annulation(true);
  // No button has taken the focus yet, so Enter falls to the default one. Below, non has the focus
  // and wins although ok is still the default.
  EXPECT_TRUE(touche_entree(f));
  EXPECT_EQ(f.resultat_modal(), resultats::ok);
  non.prendre_focus();
  EXPECT_TRUE(touche_entree(f));
  EXPECT_EQ(f.resultat_modal(), resultats::non);
  EXPECT_TRUE(touche_echap(f));
  EXPECT_EQ(f.resultat_modal(), resultats::annuler);
  // A hidden cancel button no longer answers Escape, and false tells the caller that the key was
  // not used.
  annuler.fixer_visible(false);
  EXPECT_FALSE(touche_echap(f));
  // An order of -1 puts non ahead of ok, although ok was added first.
  non.fixer_ordre_tab(-1);
  EXPECT_EQ(premier_bouton_tab(f), &non);
}

TEST(GroupeRadio, AnIndexOutsideTheItemsChoosesNone) {
  GroupeRadio g("g");
  g.ajouter_element("a");
  g.ajouter_element("b");
  g.fixer_indice(1);
  EXPECT_EQ(g.indice(), 1);
  // With two items the last index is 1, so 2 clears the choice instead of keeping the earlier one.
  g.fixer_indice(2);
  EXPECT_EQ(g.indice(), -1);
  int clics = 0;
  g.sur_clic = [&] { ++clics; };
  g.choisir_par_utilisateur(0);
  // A user choice outside the items is ignored: index 0 stays and no click is counted, whereas
  // fixer_indice would have cleared the choice.
  g.choisir_par_utilisateur(5);
  EXPECT_EQ(g.indice(), 0);
  EXPECT_EQ(clics, 1);
}

TEST(ListeDeroulante, TheDropDownListStyleShowsOnlyItsItems) {
  ListeDeroulante l("l");
  l.ajouter_element("oui");
  l.ajouter_element("non");
  l.fixer_liste_seule(true);
  l.fixer_texte("non");
  EXPECT_EQ(l.indice(), 1);
  // In this style a text that matches no item leaves neither index nor text. Once the style is
  // off, the same text is kept as typed.
  l.fixer_texte("peut-etre");
  EXPECT_EQ(l.indice(), -1);
  EXPECT_EQ(l.texte(), "");
  l.fixer_liste_seule(false);
  l.fixer_texte("peut-etre");
  EXPECT_EQ(l.texte(), "peut-etre");
}

TEST(LiaisonControlesDialogue, WidgetsFollowTheStateAndTheUsersActionsReachIt) {
  Fiche f("f");
  ZoneSaisie z("z");
  GroupeRadio g("g");
  ListeDeroulante l("l");
  f.ajouter(z);
  f.ajouter(g);
  f.ajouter(l);
  g.fixer_limites(0, 40, 200, 80);
  g.ajouter_element("un");
  g.ajouter_element("deux");
  l.ajouter_element("oui");
  l.ajouter_element("non");
  z.sur_touche = [](char& k) {
    if (k == '\xE9') k = '2';  // a code-page character reaches the handler
  };
  FenetreQt fen(f);
  fen.synchroniser();
  auto* champ = qobject_cast<QLineEdit*>(fen.widget_de(z));
  ASSERT_NE(champ, nullptr);
  // One key event carries two characters, and each goes through the handler: 0xE9 arrives as the
  // byte \xE9 and becomes 2, then 1 passes unchanged, giving "21".
  QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xE9)) + "1");
  QApplication::sendEvent(champ, &k);
  EXPECT_EQ(z.saisie(), "21");
  EXPECT_EQ(champ->text(), "21");
  z.fixer_saisie("abc");
  // The widget shows the new text without another call to synchroniser().
  EXPECT_EQ(champ->text(), "abc");
  z.fixer_caractere_masque('*');
  EXPECT_EQ(champ->echoMode(), QLineEdit::Password);

  auto radios = fen.widget_de(g)->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  radios[1]->click();
  EXPECT_EQ(g.indice(), 1);
  // Qt does not let the checked button of an exclusive group be unchecked on its own, so going
  // back to no choice is worth checking on both buttons.
  g.fixer_indice(-1);
  EXPECT_FALSE(radios[0]->isChecked());
  EXPECT_FALSE(radios[1]->isChecked());

  auto* combo = qobject_cast<QComboBox*>(fen.widget_de(l));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  l.fixer_indice(1);
  EXPECT_EQ(combo->currentIndex(), 1);
}

}  // namespace
}  // namespace valdore
