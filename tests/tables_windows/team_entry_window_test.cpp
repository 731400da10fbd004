// The detailed entry of a team match as a person uses it: opened through the model's seam
// the way the bout entry opens it, shown modally by the Qt dialogs service and driven by
// real key events and clicks: relay scores typed, a substitution through its button, the
// columns swapped, the referee column shown and a referee chosen, and the window closed;
// what closing stores; the mixed event's girls' panels; pictures of both.
#include "competition/current_competition.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/general_matches.h"
#include "tables/scripted_integers.h"
#include "tables/table_fixture.h"
#include "tables/team_entry.h"
#include "tables/windows/team_entry_window.h"
#include "tables_windows/on_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace valdore {
namespace {

// The whole string travels as the text of one key press, so "10" reaches the field in a single
// event and not as two digits. Pending events run before returning, so the checks that follow see
// the form already updated. A null widget fails the test and leaves this helper only; the caller
// goes on.
void taper(QWidget* w, const std::string& t) {
  ASSERT_NE(w, nullptr);
  QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(t.c_str()));
  QApplication::sendEvent(w, &k);
  QApplication::processEvents();
}
// For keys that carry no text, such as the Down arrow on a list: the widget has only the key code
// to react to.
void touche(QWidget* w, int cle) {
  ASSERT_NE(w, nullptr);
  QKeyEvent k(QEvent::KeyPress, cle, Qt::NoModifier);
  QApplication::sendEvent(w, &k);
  QApplication::processEvents();
}
void cliquer(DialogueFicheQt& d, const Controle& bouton) { essai::cliquer_controle(d, bouton); }

// Fixture with one match of a table of 4 between two teams of six, opened through ouvrir. The
// line-up is left unset, because each test needs a different one: ordinaire gives the usual three
// fencers and a substitute, the other tests set theirs or leave it to the window.
class SaisieRencontreEcran : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    // The scripted number port and the Qt dialogs are installed before any window opens, so number
    // questions get prepared answers while the entry window itself is really shown.
    installer_interaction(&port_entiers_);
    installer_dialogues(&dialogues_qt_);
    installer_fenetre_saisie_rencontre();
    vider_matchs_gen();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    // Fencers 0 to 5 belong to team 0 and 6 to 11 to team 1. The names count from one, so t_[2]
    // appears as T003 and t_[8] as T009.
    t_ = tireurs(12);
    for (int e = 0; e < 2; ++e)
      equipes_[e] = garder(StrToAlo(std::string("{[nom \"") + (e == 0 ? "FRANCE" : "ITALIE") +
                                    "\"] [cle " + std::to_string(101 + e) + "]}"));
    for (int k = 0; k < 12; ++k)
      put_prop(t_[static_cast<size_t>(k)], equipes_[k < 6 ? 0 : 1], sym("equipe"));
    arbitres_[0] = garder(StrToAlo("{[nom \"JUGE\"] [prenom \"Ana\"] [cle 901]}"));
    arbitres_[1] = garder(StrToAlo("{[nom \"ARBITRE\"] [prenom \"Bo\"] [cle 902]}"));
    serie("a", 4, 2, "((classement_initial 1 4))");
    initialisation_donnees_tableaux("essai");
    a4_ = get_tableau(sym("a4"));
    match_ = match_no(a4_, 1);
    // The teams are written straight into the match's list, with no seeding or draw. This has to
    // follow the initialisation, which is what makes a4 available to get_tableau.
    Alo* l = liste_match(match_);
    poser(l, M_TIREUR1, equipes_[0]);
    poser(l, M_TIREUR2, equipes_[1]);
    // These two referees are the choices the window later offers for each bout, hence the count of
    // 2 checked on the list.
    put_prop(match_, liste2(arbitres_[0], arbitres_[1]), sym("arbitre"));
    // The general matches are made last, once the match has its teams and referees. They live
    // outside the fixture, which is why both SetUp and TearDown empty them.
    creer_matchs_gen_tableau(nullptr, a4_, 0);
  }
  void TearDown() override {
    vider_matchs_gen();
    TableauxEssai::TearDown();
  }
  // Each side lists ranks 1 to 3 (or 4 to 6) and then its substitute. The order strings give one
  // rank per bout: "312132123" puts rank 3 in bout 1 and rank 1 in bouts 2, 4 and 7, while
  // "654645465" starts with rank 6, the third fencer of the second side.
  void ordinaire() {
    put_prop(match_, liste2(liste4(t_[0], t_[1], t_[2], t_[3]), liste4(t_[6], t_[7], t_[8], t_[9])),
             sym("tireur"));
    put_prop(match_, liste2(StrToChaine("312132123"), StrToChaine("654645465")),
             sym("ordre_des_matches"));
  }
  // Returns whether the window came on screen, which is separate from whether the entry changed
  // anything; the latter goes to change when the caller passes a pointer. The actions run while
  // the modal call is still open, so what closing stores can only be checked after this returns.
  bool ouvrir(bool arbitres, const std::function<void(DialogueFicheQt&, TSaisRencontre&)>& actions,
              bool* change = nullptr) {
    bool c = false;
    const bool montre = essai::sur_ecran(
        [&] {
          c = saisir_rencontre("B1", "Tableau de 4", arbitres, 1, match_, 0, sym("a4"),
                               sym("match"));
        },
        [&](DialogueFicheQt& d) { actions(d, fiche_saisie_rencontre()); });
    if (change) *change = c;
    return montre;
  }

  // Declared first so that it is destroyed last, after the port and the dialogs whose addresses
  // SetUp installed.
  essai::GardeServices garde_;
  essai::PortEntiers port_entiers_;
  DialoguesQt dialogues_qt_;
  std::vector<Alo*> t_;
  Alo* equipes_[2] = {nullptr, nullptr};
  Alo* arbitres_[2] = {nullptr, nullptr};
  Alo* a4_ = nullptr;
  Alo* match_ = nullptr;
};

TEST_F(SaisieRencontreEcran, TheOperatorTypesRelayScoresMakesASubstitutionAndChoosesAReferee) {
  ordinaire();
  bool change = false;
  ASSERT_TRUE(ouvrir(
      false,
      [&](DialogueFicheQt& d, TSaisRencontre& f) {
        EXPECT_EQ(f.legende(), texte_maj("scores_detailles"));
        EXPECT_EQ(f.Label1.legende(), texte_maj("match_no") + " B1");
        EXPECT_EQ(f.Label2.legende(), "Tableau de 4");
        EXPECT_FALSE(f.BtnOKsaisRencontre.visible());
        EXPECT_TRUE(f.ButtonInverser.visible());
        EXPECT_TRUE(f.PanelArbiPlusMoins.visible());
        EXPECT_FALSE(f.PanelArbi.visible());
        EXPECT_FALSE(f.PanelGaucheFilles.visible());
        // Table match: side 0 (FRANCE) on the right, ITALIE on the left.
        EXPECT_EQ(f.LabelEqDte.legende(), "FRANCE");
        EXPECT_EQ(f.LabelEqGche.legende(), "ITALIE");
        EXPECT_EQ(f.lignes[0].nom_droite->legende(), "1) T003 P");  // rank 3
        EXPECT_EQ(f.lignes[0].nom_gauche->legende(), "1) T009 P");  // rank 6
        EXPECT_EQ(f.lignes[0].score_gauche->gauche(), 200);
        EXPECT_EQ(f.lignes[0].score_droite->gauche(), 275);
        // Rows are 24 apart starting at 46, so the fourth one sits at 118.
        EXPECT_EQ(f.lignes[3].nom_gauche->haut(), 46 + 24 * 3);
        EXPECT_TRUE(f.lignes[8].score_gauche->visible());
        EXPECT_TRUE(f.lignes[0].score_gauche->a_le_focus());
        // Relay scores typed in the first two rows.
        taper(d.widget_de(*f.lignes[0].score_droite), "5");
        taper(d.widget_de(*f.lignes[0].score_gauche), "3");
        taper(d.widget_de(*f.lignes[1].score_droite), "10");
        taper(d.widget_de(*f.lignes[1].score_gauche), "7");
        // FRANCE's substitute from bout 4 (rank 1's bouts 4 and 7).
        port_entiers_.entiers = {4};
        // The click asks for a bout number at once, so the scripted answer has to be in place
        // beforehand. From bout 4 on, rank 1 gives way to T004 in bouts 4 and 7, while bout 2,
        // already behind, keeps T001.
        cliquer(d, f.BtnRemplDte);
        EXPECT_EQ(f.RempD.legende(), "4");
        EXPECT_EQ(f.lignes[3].nom_droite->legende(), "4) T004 P");
        EXPECT_EQ(f.lignes[6].nom_droite->legende(), "7) T004 P");
        EXPECT_EQ(f.lignes[1].nom_droite->legende(), "2) T001 P");
        // The columns swapped: FRANCE's fields move to the left.
        cliquer(d, f.ButtonInverser);
        // Controls keep their names when the columns swap: score_droite still belongs to FRANCE
        // and only its position moves, from 275 to 200.
        EXPECT_EQ(f.lignes[0].score_droite->gauche(), 200);
        EXPECT_EQ(f.LabelEqDte.gauche(), 20);
        // The referee column: shown, a referee chosen for bout 2 from the keyboard.
        cliquer(d, f.ImageEtendre);
        EXPECT_TRUE(f.PanelArbi.visible());
        auto* liste = qobject_cast<QComboBox*>(d.widget_de(*f.lignes[1].arbitre));
        ASSERT_NE(liste, nullptr);
        EXPECT_EQ(liste->count(), 2);
        // No referee is selected at first, so one Down press lands on index 0, the first referee
        // of the match.
        touche(liste, Qt::Key_Down);
        EXPECT_EQ(f.lignes[1].arbitre->indice(), 0);
        EXPECT_FALSE(essai::capturer(d, "team_entry_window").empty());
        cliquer(d, f.ImageReduire);
        EXPECT_FALSE(f.PanelArbi.visible());
      },
      &change));
  EXPECT_TRUE(change);
  // Scores are stored by side and not by screen column: FRANCE comes first although its fields
  // were on the left at closing. The values are running totals, and the seven bouts left untyped
  // stay as empty entries.
  EXPECT_EQ(AloToStr(get_prop(match_, sym("scores"))),
            "((5 10 () () () () () () ()) (3 7 () () () () () () ()))");
  EXPECT_EQ(AloToStr(get_prop(match_, sym("remplacement"))), "(4)");
  // The stored list has one place per bout, so the choice made for bout 2 is at index 1 and bout 1
  // stays empty.
  EXPECT_EQ(nieme(get_prop(match_, sym("arbitres_assauts")), 1), arbitres_[0]);
  EXPECT_EQ(nieme(get_prop(match_, sym("arbitres_assauts")), 0), nullptr);
  EXPECT_EQ(AloToStr(get_prop(match_gen_tableau(sym("a4"), 1), sym("remplacement"))), "(4)");
  EXPECT_EQ(fiche_saisie_rencontre().saisie(), nullptr);
}

TEST_F(SaisieRencontreEcran, ClosingWithoutChangeStoresNothing) {
  ordinaire();
  // Starts at true so that the later check proves the call really reported false.
  bool change = true;
  ASSERT_TRUE(ouvrir(
      false, [&](DialogueFicheQt&, TSaisRencontre&) {}, &change));
  EXPECT_FALSE(change);
  // The properties must be absent altogether; lists of empty entries would count as a stored
  // change.
  EXPECT_EQ(get_prop(match_, sym("scores")), nullptr);
  EXPECT_EQ(get_prop(match_, sym("remplacement")), nullptr);
  EXPECT_EQ(get_prop(match_, sym("arbitres_assauts")), nullptr);
}

TEST_F(SaisieRencontreEcran, RefereeModeShowsOnlyTheReferees) {
  ordinaire();
  ASSERT_TRUE(ouvrir(true, [&](DialogueFicheQt&, TSaisRencontre& f) {
    EXPECT_FALSE(f.ButtonInverser.visible());
    EXPECT_TRUE(f.PanelArbi.visible());
    EXPECT_FALSE(f.lignes[0].score_gauche->visible());
    EXPECT_TRUE(f.lignes[0].arbitre->visible());
  }));
}

TEST_F(SaisieRencontreEcran, AMixedTeamShowsTheGirlsPanels) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  // Six fencers a side and eight bouts, with ranks 1 to 4 against 5 to 8. In "23141324" rank 3
  // fences bouts 2 and 6, so a girls' substitution from bout 2 brings in the sixth fencer, T006.
  put_prop(match_,
           liste2(TListToListe({t_[0], t_[1], t_[2], t_[3], t_[4], t_[5]}),
                  TListToListe({t_[6], t_[7], t_[8], t_[9], t_[10], t_[11]})),
           sym("tireur"));
  put_prop(match_, liste2(StrToChaine("23141324"), StrToChaine("57685867")),
           sym("ordre_des_matches"));
  ASSERT_TRUE(ouvrir(false, [&](DialogueFicheQt& d, TSaisRencontre& f) {
    EXPECT_TRUE(f.PanelGaucheFilles.visible());
    EXPECT_TRUE(f.PanelDroiteFilles.visible());
    EXPECT_FALSE(f.lignes[8].score_gauche->visible());  // 8 bouts
    EXPECT_EQ(f.BtnRemplDteFille.legende(), texte_maj("remplacant") + " " + texte("filles"));
    // The girls' substitute of FRANCE from bout 2 (rank 3).
    port_entiers_.entiers = {2};
    cliquer(d, f.BtnRemplDteFille);
    EXPECT_EQ(f.RempDFille.legende(), "2");
    EXPECT_EQ(f.lignes[1].nom_droite->legende(), "2) T006 P");
    EXPECT_FALSE(essai::capturer(d, "team_entry_window_mixed").empty());
  }));
  // The girls' substitution of the first side has its own place, the fifth, and the four places
  // before it stay empty.
  EXPECT_EQ(AloToStr(get_prop(match_, sym("remplacement"))), "(() () () () 2)");
}

TEST_F(SaisieRencontreEcran, TabRunsThroughTheRefereesThenTheScoresLeftColumnFirst) {
  ordinaire();
  ASSERT_TRUE(ouvrir(false, [&](DialogueFicheQt& d, TSaisRencontre& f) {
    // Gives the widget that a real Tab press reaches from the given control. Focus is set first,
    // so each check stands apart from where the previous one ended.
    auto suivant = [&](const Controle& depuis) {
      QWidget* w = d.widget_de(depuis);
      w->setFocus();
      QTest::keyClick(w, Qt::Key_Tab);
      return QApplication::focusWidget();
    };
    // The referee lists are hidden: the scores only, row by row, left field first.
    EXPECT_EQ(suivant(*f.lignes[0].score_gauche), d.widget_de(*f.lignes[0].score_droite));
    EXPECT_EQ(suivant(*f.lignes[0].score_droite), d.widget_de(*f.lignes[1].score_gauche));
    // Swapped columns: the right team's fields are on the left and come first.
    cliquer(d, f.ButtonInverser);
    EXPECT_EQ(suivant(*f.lignes[0].score_droite), d.widget_de(*f.lignes[0].score_gauche));
    EXPECT_EQ(suivant(*f.lignes[0].score_gauche), d.widget_de(*f.lignes[1].score_droite));
    // With the referee column shown, the lists come before every score.
    cliquer(d, f.ImageEtendre);
    EXPECT_EQ(suivant(*f.lignes[7].arbitre), d.widget_de(*f.lignes[8].arbitre));
    // The columns are still swapped here, so the first score after the last referee list is the
    // right team's.
    EXPECT_EQ(suivant(*f.lignes[8].arbitre), d.widget_de(*f.lignes[0].score_droite));
  }));
}

TEST_F(SaisieRencontreEcran, AMixedWeaponsMatchGetsItsLineUpsWhenOpened) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  put_prop(competition_, sym("mixte"), sym("arme"));
  const char* sexes[4] = {"masculin", "masculin", "feminin", "feminin"};
  const char* categories[4] = {"A", "B", "A", "B"};
  // Each side gets one fencer for each pairing of sex and category: k = 0 is a man in A, 1 a man
  // in B, 2 a woman in A, 3 a woman in B. With women and category B first, the relays run k = 3,
  // 2, 1, 0, which is T004, T003, T002, T001 for FRANCE.
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 4; ++k) {
      Alo* t = t_[static_cast<size_t>(6 * e + k)];
      put_prop(t, sym(sexes[k]), sym("sexe"));
      put_prop(t, StrToChaine(categories[k]), sym("handicat"));
      put_prop(t, sym("present"), sym("presence"));
    }
  put_prop(a4_, sym_feminin(), sym("d_abord"));
  put_prop(a4_, StrToChaine("B"), sym("cat_d_abord"));
  // Guards the point of the test: with no line-up beforehand, the one read after closing can only
  // come from opening the window.
  ASSERT_EQ(get_prop(match_, sym("tireur")), nullptr);
  ASSERT_TRUE(ouvrir(false, [&](DialogueFicheQt&, TSaisRencontre& f) {
    // Four relays in the line-up's order (girls first, category B first), no substitutions.
    EXPECT_TRUE(f.lignes[3].score_gauche->visible());
    EXPECT_FALSE(f.lignes[4].score_gauche->visible());
    EXPECT_FALSE(f.PanelEquipeGauche.visible());
    EXPECT_FALSE(f.PanelEquipeDroite.visible());
    EXPECT_EQ(f.lignes[0].nom_droite->legende(), "1) T004 P");
    EXPECT_EQ(f.lignes[1].nom_droite->legende(), "2) T003 P");
    EXPECT_EQ(f.lignes[2].nom_droite->legende(), "3) T002 P");
    EXPECT_EQ(f.lignes[3].nom_droite->legende(), "4) T001 P");
    EXPECT_EQ(f.lignes[0].nom_gauche->legende(), "1) T010 P");
  }));
  Alo* tireurs = get_prop(match_, sym("tireur"));
  ASSERT_EQ(longueur(tireurs), 2);
  EXPECT_EQ(longueur(nieme(tireurs, 0)), 4);
  // Both sides follow the same order, so the first side starts with k = 3 and the second ends with
  // k = 0, which is t_[6].
  EXPECT_EQ(nieme(nieme(tireurs, 0), 0), t_[3]);
  EXPECT_EQ(nieme(nieme(tireurs, 1), 3), t_[6]);
}

TEST_F(SaisieRencontreEcran, AnUnreadyMatchDoesNotOpen) {
  // One side has its fencers and the other has none, which is enough to refuse the entry: no
  // window appears and the operator gets a message instead.
  put_prop(match_, liste2(liste3(t_[0], t_[1], t_[2]), nullptr), sym("tireur"));
  EXPECT_FALSE(ouvrir(false, [&](DialogueFicheQt&, TSaisRencontre&) {}));
  EXPECT_EQ(port_entiers_.montres.back(), texte_maj("Feuille_rencontre_non_faite"));
}

}  // namespace
}  // namespace valdore
