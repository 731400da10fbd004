// The match entry window on a pool bout and on a team match, driven by real key events and
// clicks: a pool bout typed by its code lands in the pool's grid under the rules of a bout
// to 5 (the victory at the limit, a score above it refused, an exclusion); a team match is
// scored to 45 once its final score is opened.
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/windows/pool_bout_choice.h"
#include "pools/windows/pool_entry_grid.h"
#include "support/modal_window.h"
#include "support/search_answers.h"
#include "support/service_guard.h"
#include "tables/match_entry_seam.h"
#include "tables/table_fixture.h"
#include "tables/team_entry.h"
#include "tables/windows/match_entry_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

namespace valdore {
namespace {

class SaisieMatchPouleEquipes : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_fenetre_saisie_match();
    installer_fenetre_saisie_poule();
    installer_choix_match_poule_fenetre();
  }
  void TearDown() override {
    vider_poules();
    vider_classements();
    raz_dossiers_poules();
    TableauxEssai::TearDown();
  }
  // A round of one pool of four fencers, being fenced, in the pool store.
  void poule_de_quatre() {
    installer_services_pools();
    raz_dossiers_poules();
    const std::string d = dossier_.chemin();
    dossiers_poules().competition = [d] { return d; };
    installer_poules_saisie();
    put_prop(formule_, IntToEnt(5), sym("nombre_touches_poules"));
    put_prop(formule_, sym("poules"), sym("etat"));
    put_prop(formule_, sym("en_cours"), sym("etatTour"));
    put_prop(formule_, IntToEnt(1), sym("nutour"));
    Alo* tour = garder(creer_objet());
    put_prop(tour, IntToEnt(1), sym("nombre_poules"));
    ligne_formule("tour_de_poules", tour);
    t_ = tireurs(4);
    Alo* l = nullptr;
    for (auto it = t_.rbegin(); it != t_.rend(); ++it) l = cons(*it, l);
    p_ = poule(1, 1, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(1, 1, p_);
  }
  bool ouvrir(const char* sorte, const std::string& code,
              const std::function<void(DialogueFicheQt&, TFsaisieMatch&)>& a) {
    return essai::agir_sur_fenetre<TFsaisieMatch>([&] { saisir_match(sym(sorte), false, code); },
                                                  a);
  }
  // Loads the code, types both scores and presses OK; true when the bout was stored.
  bool saisir(DialogueFicheQt& d, TFsaisieMatch& f, const std::string& code, const std::string& a,
              const std::string& b) {
    essai::taper_touches(d.widget_de(*f.EditCode), code);
    essai::presser_touche(d.widget_de(*f.EditCode), Qt::Key_Return, "\r");
    if (!f.charge()) return false;
    f.editScore1->fixer_saisie("");
    f.editScore2->fixer_saisie("");
    essai::taper_touches(d.widget_de(*f.editScore1), a);
    essai::taper_touches(d.widget_de(*f.editScore2), b);
    essai::cliquer_bouton(d, f.BtnOkSaisMatch);
    return !f.charge();
  }
  std::string cell(int i, int j) {
    Alo* c = cellule_poule(p_, i - 1, j - 1);
    return AloToTexte(car(c)) + AloToTexte(nieme(c, 1));
  }
  bool montre(const std::string& cle) {
    for (const std::string& m : port_.montres)
      if (m.find(texte(cle)) != std::string::npos) return true;
    return false;
  }

  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  std::vector<Alo*> t_;
  Alo* p_ = nullptr;
};

TEST_F(SaisieMatchPouleEquipes, APoolBoutTypedByItsCodeFollowsTheRulesOfABoutToFive) {
  poule_de_quatre();
  ASSERT_TRUE(ouvrir("matchPoule", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    // The victory letter alone against 3: the cells v 5 and d 3; the code field empties.
    port_.choix_faits.push_back(1);
    EXPECT_TRUE(saisir(d, f, "121", "v", "3"));
    EXPECT_TRUE(f.EditCode->saisie().empty());
    // 4 against 3: a victory under the limit (w 4).
    port_.choix_faits.push_back(1);
    EXPECT_TRUE(saisir(d, f, "131", "4", "3"));
    // 6 against 2: refused, the bout stays on screen.
    EXPECT_FALSE(saisir(d, f, "141", "6", "2"));
    EXPECT_TRUE(montre("score_trop_grand"));
    EXPECT_TRUE(f.charge());
    // Corrected: the fields typed again on the loaded bout.
    f.editScore1->fixer_saisie("");
    essai::taper_touches(d.widget_de(*f.editScore1), "5");
    port_.choix_faits.push_back(1);
    essai::cliquer_bouton(d, f.BtnOkSaisMatch);
    EXPECT_FALSE(f.charge());
    // The exclusion letter: the status dialog (exclusion is its third item) and z / xx.
    port_.choix_faits.push_back(3);
    EXPECT_TRUE(saisir(d, f, "143", "e", "3"));
    // No non-combativity box for a pool bout.
    essai::taper_touches(d.widget_de(*f.EditCode), "121");
    essai::presser_touche(d.widget_de(*f.EditCode), Qt::Key_Return, "\r");
    ASSERT_TRUE(f.charge());
    EXPECT_FALSE(f.GroupBoxCartons_P.visible());
    EXPECT_EQ(f.editScore1->saisie(), std::string(1, lettres_saisie().victoire) + "5");
    EXPECT_EQ(f.editScore2->saisie(), "3");
  }));
  EXPECT_EQ(cell(2, 1), "v5");
  EXPECT_EQ(cell(1, 2), "d3");
  EXPECT_EQ(cell(3, 1), "w4");
  // The exclusion of the fourth fencer spreads over his row: his bouts no longer count.
  EXPECT_EQ(cell(4, 3), "z");
  EXPECT_EQ(cell(3, 4), "xx");
  EXPECT_EQ(cell(4, 1), "z");
  EXPECT_EQ(cell(1, 4), "xx");
}

using essai::repondre_deux_recherches;

TEST_F(SaisieMatchPouleEquipes, ThePoolSearchFindsTheBoutOfAFencerAndHisOpponent) {
  poule_de_quatre();
  ASSERT_TRUE(ouvrir("matchPoule", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    // The fencer of place 2, then his opponent of place 4; the code puts the higher place
    // first.
    repondre_deux_recherches(t_[1], t_[3]);
    essai::cliquer_bouton(d, f.BtnChercher);
    ASSERT_TRUE(f.charge());
    EXPECT_EQ(f.EditCode->saisie(), "142");
    EXPECT_EQ(f.LabelNom1.legende(), nom_prenom_texte(t_[3]));
    // Stored, then a search whose opponent is cancelled chooses nothing.
    port_.choix_faits.push_back(1);
    f.editScore1->fixer_saisie("");
    essai::taper_touches(d.widget_de(*f.editScore1), "v");
    essai::taper_touches(d.widget_de(*f.editScore2), "1");
    essai::cliquer_bouton(d, f.BtnOkSaisMatch);
    ASSERT_FALSE(f.charge());
    // The first fencer chosen, the search of his opponent cancelled.
    repondre_deux_recherches(t_[0], nullptr);
    essai::cliquer_bouton(d, f.BtnChercher);
    EXPECT_FALSE(f.charge());
    EXPECT_TRUE(f.EditCode->saisie().empty());
  }));
  EXPECT_EQ(cell(4, 2), "v5");
  EXPECT_EQ(cell(2, 4), "d1");
}

TEST_F(SaisieMatchPouleEquipes, ATeamMatchIsScoredToFortyFive) {
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  TFicheEntites& equipes = table("equipe");
  std::vector<Alo*> e;
  for (const char* nom : {"FRANCE", "ITALIE", "JAPON", "CHINE"}) {
    Alo* x = StrToAlo(std::string("{[nom \"") + nom + "\"] [presence present]}");
    put_prop(x, sym("equipe"), sym_classe());
    equipes.inserer_ligne(x);
    e.push_back(x);
  }
  serie("a", 8, 2, "((classement_initial 1 8))");
  initialisation_donnees_tableaux("essai");
  Alo* a8 = get_tableau(sym("a8"));
  for (int m = 1; m <= 2; ++m) {
    Alo* l = liste_match(match_no(a8, m));
    poser(l, 0, e[static_cast<size_t>(2 * m - 2)]);
    poser(l, 1, e[static_cast<size_t>(2 * m - 1)]);
  }
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    essai::taper_touches(d.widget_de(*f.EditCode), "C1");
    essai::presser_touche(d.widget_de(*f.EditCode), Qt::Key_Return, "\r");
    ASSERT_TRUE(f.charge());
    // A team match: the scores stay closed until its final score is opened.
    EXPECT_TRUE(f.editScore1->lecture_seule());
    EXPECT_TRUE(f.BtnFinalScore.visible());
    essai::cliquer_bouton(d, f.BtnFinalScore);
    EXPECT_FALSE(f.editScore1->lecture_seule());
    // 46 is beyond the 45 touches of nine relays.
    essai::taper_touches(d.widget_de(*f.editScore1), "46");
    essai::taper_touches(d.widget_de(*f.editScore2), "40");
    essai::cliquer_bouton(d, f.BtnOkSaisMatch);
    EXPECT_TRUE(f.charge());
    EXPECT_TRUE(montre("score_trop_grand"));
    // 45 against 40: stored (the relays left undetailed: not gone into first).
    f.editScore1->fixer_saisie("");
    essai::taper_touches(d.widget_de(*f.editScore1), "45");
    port_.choix_faits.push_back(1);
    port_.reponses.push_back(false);
    essai::cliquer_bouton(d, f.BtnOkSaisMatch);
    EXPECT_FALSE(f.charge());
  }));
  Alo* l = liste_match(match_no(a8, 1));
  EXPECT_EQ(EntToInt(nieme(l, M_RESULTAT1)), 45);
  EXPECT_EQ(EntToInt(nieme(l, M_RESULTAT2)), 40);
  EXPECT_EQ(nieme(l, M_VAINQUEUR), e[0]);
}

TEST_F(SaisieMatchPouleEquipes, TheDetailedScoresBringTheRelayTotalsBackToTheBout) {
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  TFicheEntites& equipes = table("equipe");
  std::vector<Alo*> e;
  for (const char* nom : {"FRANCE", "ITALIE"}) {
    Alo* x = StrToAlo(std::string("{[nom \"") + nom + "\"] [presence present]}");
    put_prop(x, sym("equipe"), sym_classe());
    equipes.inserer_ligne(x);
    e.push_back(x);
  }
  std::vector<Alo*> t = tireurs(6);
  serie("a", 2, 2, "((classement_initial 1 2))");
  initialisation_donnees_tableaux("essai");
  Alo* a2 = get_tableau(sym("a2"));
  Alo* m = match_no(a2, 1);
  poser(liste_match(m), 0, e[0]);
  poser(liste_match(m), 1, e[1]);
  put_prop(m, liste2(liste3(t[0], t[1], t[2]), liste3(t[3], t[4], t[5])), sym("tireur"));
  put_prop(m, liste2(StrToChaine("312132123"), StrToChaine("654645465")), sym("ordre_des_matches"));
  // The relay-by-relay entry (its own window is tested apart): three relays typed.
  std::vector<bool> arbitres_seuls;
  installer_saisie_rencontre([&](SaisieRencontre& r) {
    arbitres_seuls.push_back(r.arbitres_seuls);
    if (!r.arbitres_seuls)
      put_prop(r.match, StrToAlo("((5 10 15 () () () () () ()) (3 7 12 () () () () () ()))"),
               sym("scores"));
  });
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TFsaisieMatch& f) {
    essai::taper_touches(d.widget_de(*f.EditCode), code_match(sym("a2"), 1));
    essai::presser_touche(d.widget_de(*f.EditCode), Qt::Key_Return, "\r");
    ASSERT_TRUE(f.charge());
    EXPECT_TRUE(f.BtnDetailScore.visible());
    EXPECT_TRUE(f.btnArbitresAssauts.visible());
    EXPECT_TRUE(f.editScore1->lecture_seule());
    essai::cliquer_bouton(d, f.BtnDetailScore);
    // The last totals of each team, in the fields, which are open for the store.
    EXPECT_EQ(f.editScore1->saisie(), "15");
    EXPECT_EQ(f.editScore2->saisie(), "12");
    EXPECT_FALSE(f.editScore1->lecture_seule());
    essai::cliquer_bouton(d, f.btnArbitresAssauts);
    f.CheckBoxEnCours.fixer_coche(true);
    essai::cliquer_bouton(d, f.BtnOkSaisMatch);
    EXPECT_FALSE(f.charge());
  }));
  installer_saisie_rencontre(nullptr);
  EXPECT_EQ(arbitres_seuls, (std::vector<bool>{false, true}));
  // Stored as a bout in progress: the score, no winner yet.
  Alo* l = liste_match(m);
  EXPECT_EQ(EntToInt(nieme(l, M_RESULTAT1)), 15);
  EXPECT_EQ(EntToInt(nieme(l, M_RESULTAT2)), 12);
  EXPECT_EQ(nieme(l, M_VAINQUEUR), nullptr);
}

}  // namespace
}  // namespace valdore
