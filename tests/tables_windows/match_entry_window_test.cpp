// The match entry window as a person uses it: opened through the model's seam, shown
// modally by the Qt dialogs service and driven by real key events and button clicks: a
// table match typed by its code and by the competitor search, the winner moving on; the
// scoring rules of the tables (15 touches) and of team matches (45) through the score
// fields; the French digit row; cards and a video appeal with a picture of the window; a
// refused entry leaving the register of results waiting for acknowledgement alone; a store
// that fails part-way keeping the bout on screen.
#include "base/code_page.h"
#include "base/console.h"
#include "competition/current_competition.h"
#include "entities/windows/search_dialog.h"
#include "lang/messages.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/search_answers.h"
#include "support/service_guard.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/result_xml.h"
#include "tables/table_fixture.h"
#include "tables/windows/match_entry_window.h"
#include "tables/windows/match_search.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace valdore {
namespace {

void taper(QWidget* w, const std::string& t) { essai::taper_touches(w, t); }
void entree(QWidget* w) { essai::presser_touche(w, Qt::Key_Return, "\r"); }
void cliquer(DialogueFicheQt& d, const Controle& bouton) { essai::cliquer_bouton(d, bouton); }

// The fixture's port, with the three-field input dialog answered from a queue.
class PortAppels : public essai::PortTableaux {
 public:
  std::deque<std::vector<std::string>> champs;
  void lire_champs(const std::string&, const std::string&, const std::string&, const std::string& t,
                   const std::string&, const std::string&, std::string& a, std::string& b,
                   std::string& c, int, bool& confirme) override {
    montres.push_back(t);
    confirme = !champs.empty();
    if (!confirme) return;
    a = champs.front()[0];
    b = champs.front()[1];
    c = champs.front()[2];
    champs.pop_front();
  }
};

// Hooks that can fail the store half-way.
class CrochetsEnPanne : public essai::CrochetsEssai {
 public:
  bool panne = false;
  void signaler_modification(Alo* nom, int n) override {
    if (panne) throw erreur_gene("panne d'essai");
    CrochetsEssai::signaler_modification(nom, n);
  }
};

class SaisieMatchEcran : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_interaction(&port_appels_);
    crochets_panne_.dossier = dossier_.chemin();
    installer_crochets_tableaux(&crochets_panne_);
    installer_fenetre_saisie_match();
    put_prop(formule_, IntToEnt(15), sym("nombre_touches_tableaux"));
    t_ = tireurs(4);
    serie("a", 8, 2, "((classement_initial 1 8))");
    initialisation_donnees_tableaux("essai");
    a8_ = get_tableau(sym("a8"));
    put_prop(description("a8"), StrToChaine("tableau de 8"), sym("nom_etendu"));
    for (int m = 1; m <= 2; ++m) {
      Alo* l = liste_match(match_no(a8_, m));
      poser(l, 0, t_[static_cast<size_t>(2 * (m - 1))]);
      poser(l, 1, t_[static_cast<size_t>(2 * (m - 1) + 1)]);
    }
    put_prop(competition_, liste1(sym("a8")), sym("tableaux_en_cours"));
  }
  void TearDown() override {
    raz_etat_poste();
    vider_registre_non_acquittes();
    TableauxEssai::TearDown();
  }

  // Opens the window through the seam and acts on it once it is on screen; closed
  // afterwards. False when nothing came on screen.
  bool ouvrir(const char* sorte, const std::string& code,
              const std::function<void(DialogueFicheQt&, TFsaisieMatch&)>& actions) {
    return essai::agir_sur_fenetre<TFsaisieMatch>([&] { saisir_match(sym(sorte), false, code); },
                                                  actions);
  }

  QWidget* w(DialogueFicheQt& d, const Controle* c) { return d.widget_de(*c); }
  Alo* liste(int m) { return liste_match(match_no(a8_, m)); }
  // The code typed and loaded with Enter.
  void charger(DialogueFicheQt& d, TFsaisieMatch& f, const std::string& code) {
    taper(w(d, f.EditCode.get()), code);
    entree(w(d, f.EditCode.get()));
    if (!f.charge()) {
      std::string vus;
      for (const std::string& m : port_appels_.montres) vus += m + " | ";
      ADD_FAILURE() << "not loaded: [" << f.EditCode->saisie() << "] " << vus;
    }
  }
  // Both scores typed, then OK.
  void scores(DialogueFicheQt& d, TFsaisieMatch& f, const std::string& a, const std::string& b) {
    QWidget* s1 = w(d, f.editScore1.get());
    QWidget* s2 = w(d, f.editScore2.get());
    qobject_cast<QLineEdit*>(s1)->selectAll();
    f.editScore1->fixer_saisie("");
    f.editScore2->fixer_saisie("");
    taper(s1, a);
    taper(s2, b);
    cliquer(d, f.BtnOkSaisMatch);
  }

  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  PortAppels port_appels_;
  CrochetsEnPanne crochets_panne_;
  std::vector<Alo*> t_;
  Alo* a8_ = nullptr;
};

TEST_F(SaisieMatchEcran, ATableMatchTypedByItsCodeIsStoredAndItsWinnerMovesOn) {
  const bool montre = ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    EXPECT_FALSE(f.BtnOkSaisMatch.legende().empty());
    EXPECT_TRUE(f.EditCode->a_le_focus());
    EXPECT_FALSE(f.Panel3match.visible());
    charger(d, f, "c1");
    ASSERT_TRUE(f.charge());
    EXPECT_TRUE(f.EditCode->lecture_seule());
    EXPECT_EQ(f.EditCode->couleur(), couleurs::argent);
    EXPECT_FALSE(f.BtnChercher.visible());
    EXPECT_EQ(f.Label7.legende(), "Tableau de 8");
    EXPECT_EQ(f.LabelNom1.legende(), nom_prenom_texte(t_[0]));
    EXPECT_TRUE(f.editScore1->a_le_focus());
    // The victory letter alone against 14 stores 15/14; the winner is confirmed.
    port_appels_.choix_faits.push_back(1);
    scores(d, f, "v", "14");
    EXPECT_FALSE(f.charge());
    // Stored: the code field waits for the next code of the same table.
    EXPECT_EQ(f.EditCode->saisie(), "C");
    EXPECT_FALSE(f.EditCode->lecture_seule());
    EXPECT_TRUE(f.EditCode->a_le_focus());
    EXPECT_TRUE(d.isVisible());
  });
  ASSERT_TRUE(montre);
  EXPECT_EQ(EntToInt(nieme(liste(1), M_RESULTAT1)), 15);
  EXPECT_EQ(EntToInt(nieme(liste(1), M_RESULTAT2)), 14);
  EXPECT_EQ(nieme(liste(1), M_VAINQUEUR), t_[0]);
  // The winner moved on to the table of 4.
  Alo* a4 = get_tableau(sym("a4"));
  ASSERT_NE(a4, nullptr);
  Alo* suivant = liste_match(match_no(a4, 1));
  EXPECT_TRUE(nieme(suivant, 0) == t_[0] || nieme(suivant, 1) == t_[0]);
}

TEST_F(SaisieMatchEcran, TheScoringRulesOfTheTablesHoldInTheScoreFields) {
  struct Cas {
    const char* a;
    const char* b;
    bool stocke;
    const char* message;  // the text key shown on a refusal
  };
  const std::vector<Cas> cas = {
      {"16", "10", false, "score_trop_grand"},  // a table bout ends at 15
      {"v10", "12", false, "erreur"},           // a victory below the loser's score
      {"12", "12", false, "pas_vainqueur"},     // no winner
      {"v14", "14", true, nullptr},             // a victory on equal touches after the extra minute
  };
  for (const Cas& c : cas) {
    port_appels_.montres.clear();
    ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
      charger(d, f, "c2");
      ASSERT_TRUE(f.charge());
      if (c.stocke) port_appels_.choix_faits.push_back(1);
      scores(d, f, c.a, c.b);
      EXPECT_EQ(f.charge(), !c.stocke) << c.a << "/" << c.b;
      if (!c.stocke) {
        // Refused: the window stays on the bout with the fields as typed.
        EXPECT_EQ(f.editScore1->saisie(), majuscules(c.a));
        EXPECT_EQ(f.editScore2->saisie(), c.b);
        bool vu = false;
        for (const std::string& m : port_appels_.montres)
          vu = vu || m.find(texte_maj(c.message).substr(1)) != std::string::npos;
        EXPECT_TRUE(vu) << c.message;
        f.editScore1->fixer_saisie("");
        f.editScore2->fixer_saisie("");
      }
    }));
    if (c.stocke) {
      EXPECT_EQ(EntToInt(nieme(liste(2), M_RESULTAT1)), 14);
      EXPECT_EQ(nieme(liste(2), M_VAINQUEUR), t_[2]);
    } else {
      EXPECT_EQ(nieme(liste(2), M_VAINQUEUR), nullptr) << c.a;
    }
  }
}

TEST_F(SaisieMatchEcran, TheFrenchDigitRowTypesDigitsAndOtherKeysAreDropped) {
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    ASSERT_TRUE(f.charge());
    QWidget* s1 = w(d, f.editScore1.get());
    // à & é " ' ( - è _ ç are 0 to 9; a letter that is no entry letter is dropped.
    taper(s1, "&\xE0");
    EXPECT_EQ(f.editScore1->saisie(), "10");
    f.editScore1->fixer_saisie("");
    taper(s1, "\xE9\xE8\xE7x");
    EXPECT_EQ(f.editScore1->saisie(), "279");
    f.editScore1->fixer_saisie("");
    // The victory letter starts the field whatever was typed before.
    taper(s1, "3v(");
    EXPECT_EQ(f.editScore1->saisie(), "V5");
    f.editScore1->fixer_saisie("");
    f.editScore2->fixer_saisie("");
  }));
}

TEST_F(SaisieMatchEcran, CardsAndAVideoAppealAreStoredWithTheBout) {
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    charger(d, f, "C1");
    ASSERT_TRUE(f.charge());
    EXPECT_TRUE(f.GroupBoxCartons.visible());
    EXPECT_TRUE(f.GroupBoxCartons_P.visible());
    // A yellow card for the first fencer, a red for the second, typed in their fields.
    taper(w(d, f.cartons[0][0].get()), "1");
    taper(w(d, f.cartons[1][1].get()), "1");
    // A P-card by double click.
    f.cartons[0][3]->double_cliquer();
    EXPECT_EQ(f.cartons[0][3]->saisie(), "1");
    // The appeals editor opened; an appeal typed with the caller "ref" and the letters "rlr".
    cliquer(d, f.ImageEtendre);
    EXPECT_TRUE(f.BtnAddAppeal.visible());
    // The legend by columns at first; the row legend by its radio button, and back.
    EXPECT_TRUE(f.Radio_rows.coche());
    EXPECT_TRUE(f.PanelExpliCol.visible());
    EXPECT_FALSE(f.PanelExpliRow.visible());
    cliquer(d, f.Radio_columns);
    EXPECT_TRUE(f.Radio_columns.coche());
    EXPECT_FALSE(f.Radio_rows.coche());
    EXPECT_TRUE(f.PanelExpliRow.visible());
    EXPECT_FALSE(f.PanelExpliCol.visible());
    EXPECT_EQ(f.LabelRefRow.haut(), 20);
    cliquer(d, f.Radio_rows);
    EXPECT_TRUE(f.PanelExpliCol.visible());
    EXPECT_FALSE(f.Radio_columns.coche());
    port_appels_.champs.push_back({"5/9   2:03", "ref", "rl"});
    port_appels_.champs.push_back({"5/9   2:03", "ref", "rlr"});
    cliquer(d, f.BtnAddAppeal);
    ASSERT_EQ(f.appels().size(), 1u);
    EXPECT_EQ(f.appels()[0], "5/9 2:03|Ref|RLR");
    ASSERT_EQ(f.MemoAppels.nombre_lignes(), 1u);
    EXPECT_EQ(f.MemoAppels.lignes()[0].substr(0, 2), "#1");
    taper(w(d, f.editScore1.get()), "15");
    taper(w(d, f.editScore2.get()), "9");
    EXPECT_FALSE(essai::capturer(d, "match_entry_cards_appeal").empty());
    port_appels_.choix_faits.push_back(1);
    cliquer(d, f.BtnOkSaisMatch);
    EXPECT_FALSE(f.charge());
  }));
  Alo* l = liste(1);
  const Cartons c1 = cartons_de(l, POS_CARTONS_1), c2 = cartons_de(l, POS_CARTONS_2);
  EXPECT_EQ(c1.jaune, 1);
  EXPECT_EQ(c1.p_jaune, 1);
  EXPECT_EQ(c2.rouge, 1);
  Alo* appels = get_prop(match_no(a8_, 1), sym("appels_video"));
  ASSERT_EQ(longueur(appels), 1);
  EXPECT_EQ(AloToTexte(car(appels)), "5/9 2:03|Ref|RLR");
  // Opened again: the cards and the appeal come back; the clear button clears the cards.
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    ASSERT_TRUE(f.charge());
    EXPECT_EQ(f.cartons[0][0]->saisie(), "1");
    EXPECT_EQ(f.appels().size(), 1u);
    // Decided: the scores are closed until "modifier".
    EXPECT_TRUE(f.editScore1->lecture_seule());
    EXPECT_TRUE(f.BtnModifier.visible());
    port_appels_.reponses.push_back(true);
    cliquer(d, f.BtnClearCartons);
    EXPECT_EQ(f.cartons[0][0]->saisie(), "0");
    EXPECT_EQ(f.cartons[1][1]->saisie(), "0");
  }));
}

TEST_F(SaisieMatchEcran, TheCompetitorSearchFindsThePendingMatch) {
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    // The fourth fencer: his pending match is the second of the table.
    essai::repondre_recherche(t_[3]);
    cliquer(d, f.BtnChercher);
    ASSERT_TRUE(f.charge());
    EXPECT_EQ(f.EditCode->saisie(), "C2");
    port_appels_.choix_faits.push_back(1);
    scores(d, f, "4", "15");
  }));
  EXPECT_EQ(nieme(liste(2), M_VAINQUEUR), t_[3]);
  Alo* suivant = liste_match(match_no(get_tableau(sym("a4")), 1));
  EXPECT_TRUE(nieme(suivant, 0) == t_[3] || nieme(suivant, 1) == t_[3]);
}

TEST_F(SaisieMatchEcran, ARefusedEntryLeavesTheResultWaitingForAcknowledgement) {
  // An auxiliary station that sends its results by UDP: the first result waits for the main
  // computer's acknowledgement.
  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  attendre_accuse_tableau("<doc/>", sym("a8"), 1);
  ASSERT_NE(registre_non_acquittes(), nullptr);
  const std::string avant = AloToTexte(registre_non_acquittes());
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    charger(d, f, "C1");
    ASSERT_TRUE(f.charge());
    scores(d, f, "v3", "9");  // refused
    EXPECT_TRUE(f.charge());
    EXPECT_EQ(AloToTexte(registre_non_acquittes()), avant);
    f.editScore1->fixer_saisie("");
    f.editScore2->fixer_saisie("");
  }));
  EXPECT_EQ(AloToTexte(registre_non_acquittes()), avant);
  EXPECT_EQ(nieme(liste(1), M_VAINQUEUR), nullptr);
}

TEST_F(SaisieMatchEcran, AStoreThatFailsPartWayKeepsTheBoutOnScreenAsTyped) {
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    charger(d, f, "C1");
    ASSERT_TRUE(f.charge());
    crochets_panne_.panne = true;
    port_appels_.choix_faits.push_back(1);
    port_appels_.montres.clear();
    scores(d, f, "15", "3");
    // Not stored: still on the bout, the fields as typed, the error shown.
    EXPECT_TRUE(f.charge());
    EXPECT_TRUE(f.EditCode->lecture_seule());
    EXPECT_EQ(f.editScore1->saisie(), "15");
    EXPECT_EQ(f.editScore2->saisie(), "3");
    bool erreur = false;
    for (const std::string& m : port_appels_.montres)
      erreur = erreur || m.rfind(texte("erreur") + ": ", 0) == 0;
    EXPECT_TRUE(erreur) << (port_appels_.montres.empty() ? std::string("none")
                                                         : port_appels_.montres.back());
    // Closing asks the store again: still failing, the window stays.
    d.close();
    QApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    crochets_panne_.panne = false;
    port_appels_.choix_faits.push_back(1);
    d.close();
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(nieme(liste(1), M_VAINQUEUR), t_[0]);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(SaisieMatchEcran, TheTableMatchChooserRefusesAMatchWithoutTwoCompetitors) {
  int numero = -1;
  bool accepte = true;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheChoixMatchTab>(
      [&] { accepte = choisir_match_tableau("Piste 2", a8_, numero); },
      [&](DialogueFicheQt& d, TFicheChoixMatchTab& f) {
        EXPECT_FALSE(f.ComboTab.visible());
        ASSERT_EQ(f.ComboNoMatch.elements().size(), 4u);
        EXPECT_EQ(f.ComboNoMatch.elements()[0].substr(0, 4), "1 : ");
        // The third match has no competitors yet: refused, the dialog stays.
        f.ComboNoMatch.choisir_par_utilisateur(2);
        port_appels_.montres.clear();
        essai::cliquer_bouton(d, f.Button1);
        EXPECT_TRUE(d.isVisible());
        ASSERT_FALSE(port_appels_.montres.empty());
        EXPECT_EQ(port_appels_.montres.back(), message("existe_pas", StrToChaine(texte("match"))));
        f.ComboNoMatch.choisir_par_utilisateur(1);
        EXPECT_NE(f.Label3.legende().find(" / "), std::string::npos);
        essai::cliquer_bouton(d, f.Button1);
      }));
  EXPECT_TRUE(accepte);
  EXPECT_EQ(numero, 2);
  // The list form returns the chosen table too.
  Alo* nom = nullptr;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheChoixMatchTab>(
      [&] {
        accepte = choisir_match_tableau_liste(
            "Piste 2", get_prop(competition_, sym("tableaux_en_cours")), nom, numero);
      },
      [&](DialogueFicheQt& d, TFicheChoixMatchTab& f) {
        EXPECT_TRUE(f.ComboTab.visible());
        EXPECT_EQ(f.ComboTab.indice(), 0);
        f.ComboNoMatch.choisir_par_utilisateur(0);
        essai::cliquer_bouton(d, f.Button1);
      }));
  EXPECT_TRUE(accepte);
  EXPECT_EQ(nom, sym("a8"));
  EXPECT_EQ(numero, 1);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(SaisieMatchEcran, RefereesAddedAndReorderedInTheWindowAreStoredWithTheMatch) {
  TFicheEntites& arbitres = table("arbitre");
  std::vector<Alo*> a;
  for (const char* nom : {"ARBITRE_UN", "ARBITRE_DEUX"}) {
    Alo* x = StrToAlo(std::string("{[nom \"") + nom + "\"]}");
    put_prop(x, sym("arbitre"), sym_classe());
    arbitres.inserer_ligne(x);
    a.push_back(x);
  }
  auto choisir_dans_recherche = [](Alo* voulu) { essai::repondre_recherche(voulu); };
  ASSERT_TRUE(ouvrir("piste", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    charger(d, f, "C1");
    ASSERT_TRUE(f.charge());
    // The piste kind: no score fields, the time field has the focus.
    EXPECT_FALSE(f.editScore1->visible());
    EXPECT_TRUE(f.EditHeure->a_le_focus());
    taper(w(d, f.EditHeure.get()), "14:20");
    taper(w(d, f.EditPiste.get()), "Bleue");
    choisir_dans_recherche(a[0]);
    cliquer(d, f.btn_ajouter_arbi);
    choisir_dans_recherche(a[1]);
    cliquer(d, f.btn_ajouter_arbi);
    ASSERT_EQ(f.ListBoxArbi.nombre(), 2);
    EXPECT_EQ(f.ListBoxArbi.texte(1).substr(0, 3), "A: ");
    f.ListBoxArbi.fixer_indice(1);
    cliquer(d, f.BtnMoveToFirst);
    EXPECT_EQ(f.ListBoxArbi.objet(0), a[1]);
    EXPECT_EQ(f.ListBoxArbi.texte(0).substr(0, 3), "R: ");
    cliquer(d, f.BtnOkSaisMatch);
    // Stored: the code of the next match of the table is proposed.
    EXPECT_FALSE(f.charge());
    EXPECT_EQ(f.EditCode->saisie(), "C2");
  }));
  Alo* m = match_no(a8_, 1);
  EXPECT_EQ(get_prop_texte(m, sym("heure")), "14:20");
  EXPECT_EQ(get_prop_texte(m, sym("piste_no")), "Bleue");
  Alo* l = get_prop(m, sym("arbitre"));
  ASSERT_EQ(longueur(l), 2);
  EXPECT_EQ(car(l), a[1]);
  EXPECT_EQ(nieme(liste(1), M_VAINQUEUR), nullptr);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(SaisieMatchEcran, TheStatusButtonAndTheInProgressBoxActOnTheLoadedBout) {
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    // In progress: 8 against 6 is stored without a winner.
    charger(d, f, "C2");
    ASSERT_TRUE(f.CheckBoxEnCours.visible());
    qobject_cast<QCheckBox*>(w(d, &f.CheckBoxEnCours))->click();
    QApplication::processEvents();
    EXPECT_TRUE(f.CheckBoxEnCours.coche());
    taper(w(d, f.editScore1.get()), "8");
    taper(w(d, f.editScore2.get()), "6");
    cliquer(d, f.BtnOkSaisMatch);
    EXPECT_FALSE(f.charge());
    // The code field holds the table's code: the match number completes it. The status
    // button acts on the score field with the focus: the second competitor abandons (a
    // technical abandon chosen in the status dialog).
    EXPECT_EQ(f.EditCode->saisie(), "C");
    charger(d, f, "1");
    ASSERT_TRUE(f.charge());
    w(d, f.editScore2.get())->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.champ_focus(), 2);
    port_appels_.choix_faits.push_back(2);
    cliquer(d, f.BtnAbandonEtc);
    EXPECT_EQ(f.editScore2->saisie(), std::string(1, lettres_saisie().abandon));
    taper(w(d, f.editScore1.get()), "3");
    cliquer(d, f.BtnOkSaisMatch);
    EXPECT_FALSE(f.charge());
  }));
  EXPECT_EQ(EntToInt(nieme(liste(2), M_RESULTAT1)), 8);
  EXPECT_EQ(EntToInt(nieme(liste(2), M_RESULTAT2)), 6);
  EXPECT_EQ(nieme(liste(2), M_VAINQUEUR), nullptr);
  EXPECT_EQ(nieme(liste(1), M_RESULTAT2), sym("abandon"));
  EXPECT_EQ(nieme(liste(1), M_VAINQUEUR), t_[0]);
  EXPECT_EQ(get_prop(t_[1], sym("medical")), sym("non"));
}

}  // namespace
}  // namespace valdore
