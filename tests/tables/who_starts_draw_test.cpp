// Who starts for several tables and which team takes the low relay ranks: drawn without a
// dialog in official-rules mode, one choice for all tables when asked, kept choices left
// alone, reproducible draws from the seedable source, and the rows of the who-starts dialog.
#include "lang/symbol_lookup.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "tables/general_matches.h"
#include "tables/table_fixture.h"
#include "tables/table_services.h"
#include "tables/team_matches.h"

namespace valdore {
namespace {

class TirageEquipes : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    vider_matchs_gen();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    for (int k = 0; k < 8; ++k) {
      equipes_.push_back(garder(StrToAlo("{[nom \"EQ" + std::to_string(k + 1) + "\"] [cle " +
                                         std::to_string(101 + k) + "]}")));
    }
    for (const char* l : {"a", "b", "c"}) serie(l, 4, 2, "((classement_initial 1 4))");
    initialisation_donnees_tableaux("essai");
    int e = 0;
    for (const char* n : {"a4", "b4", "c4"}) {
      Alo* t = get_tableau(sym(n));
      tableaux_.push_back(t);
      put_prop(description(n), StrToChaine(std::string("tableau ") + n), sym("nom_etendu"));
      put_prop(t, sym("en_cours"), sym("etat"));
      for (int m = 1; m <= 2; ++m) {
        Alo* l = liste_match(match_no(t, m));
        poser(l, M_TIREUR1, equipes_[static_cast<size_t>(e++ % 8)]);
        poser(l, M_TIREUR2, equipes_[static_cast<size_t>(e++ % 8)]);
      }
    }
  }
  void TearDown() override {
    vider_matchs_gen();
    TableauxEssai::TearDown();
  }
  std::vector<std::string> aide() { return port_.rapport_lignes; }
  bool aide_contient(const std::string& t) {
    for (const std::string& l : aide())
      if (l.find(t) != std::string::npos) return true;
    return false;
  }
  std::vector<Alo*> noms() { return {sym("a4"), sym("b4"), sym("c4")}; }
  std::vector<Alo*> equipes_, tableaux_;
};

TEST_F(TirageEquipes, RankTextsFollowAvantAndTheKindOfEvent) {
  EXPECT_EQ(rangs_cote(0), std::make_pair(std::string("123"), std::string("456")));
  EXPECT_EQ(rangs_cote(1), std::make_pair(std::string("456"), std::string("123")));
  EXPECT_EQ(texte_qui_1_4(), texte("qui_1-3_4-6"));
  put_prop(competition_, sym("mixte"), sym("sexe"));
  EXPECT_EQ(rangs_cote(1), std::make_pair(std::string("5678"), std::string("1234")));
  EXPECT_EQ(texte_deter_qui_1_4(), texte("deter_qui_1-4_5-8"));
  put_prop(competition_, sym("mixte"), sym("arme"));
  EXPECT_EQ(rangs_cote(0), std::make_pair(std::string(), std::string()));
}

TEST_F(TirageEquipes, OfficialRulesModeDrawsEverythingWithoutAsking) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  put_prop(competition_, sym("vrai"), sym("modeFIE"));
  determiner_qui_commence(noms(), false, false);
  EXPECT_TRUE(port_.montres.empty()) << port_.montres.front();
  for (Alo* t : tableaux_) {
    Alo* d = get_prop(t, sym("d_abord"));
    EXPECT_TRUE(d == sym("feminin") || d == sym("masculin"));
    for (int m = 1; m <= 2; ++m) EXPECT_NE(get_prop(match_no(t, m), sym("avant")), nullptr);
  }
  EXPECT_TRUE(aide_contient(texte("qui_1-4_5-8")));
  // The draws are the seedable source's: the same seed gives the same choices.
  std::vector<std::string> premiers;
  for (Alo* t : tableaux_)
    premiers.push_back(AloToStr(get_prop(t, sym("d_abord"))) +
                       AloToStr(get_prop(match_no(t, 1), sym("avant"))) +
                       AloToStr(get_prop(match_no(t, 2), sym("avant"))));
  for (Alo* t : tableaux_) {
    put_prop(t, nullptr, sym("d_abord"));
    for (int m = 1; m <= 2; ++m) put_prop(match_no(t, m), nullptr, sym("avant"));
  }
  SourceHasard::commune().semer(7);
  determiner_qui_commence(noms(), false, false);
  for (size_t i = 0; i < tableaux_.size(); ++i)
    EXPECT_EQ(AloToStr(get_prop(tableaux_[i], sym("d_abord"))) +
                  AloToStr(get_prop(match_no(tableaux_[i], 1), sym("avant"))) +
                  AloToStr(get_prop(match_no(tableaux_[i], 2), sym("avant"))),
              premiers[i]);
  fixer_mode_FIE(false);
}

TEST_F(TirageEquipes, OneChoiceForAllTablesAsksOnlyForTheFirst) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  port_.choix_faits = {2, 1};              // manual, then girls
  port_.reponses = {false, false, false};  // no low-ranks draw
  determiner_qui_commence(noms(), true, false);
  int dialogues = 0;
  for (const std::string& m : port_.montres)
    if (m == texte_maj("qui_commence")) ++dialogues;
  EXPECT_EQ(dialogues, 2);  // the manner, then the first table's choice
  for (Alo* t : tableaux_) EXPECT_EQ(get_prop(t, sym("d_abord")), sym("feminin"));
  for (Alo* t : tableaux_) EXPECT_EQ(get_prop(match_no(t, 1), sym("avant")), nullptr);
  EXPECT_TRUE(aide_contient("Tableau b4 : " + texte("filles_commencent")));
}

TEST_F(TirageEquipes, AKeptChoiceStaysAndTheLowRanksQuestionIsStillAsked) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  put_prop(tableaux_[0], sym("masculin"), sym("d_abord"));
  put_prop(match_no(tableaux_[0], 1), IntToEnt(1), sym("avant"));
  port_.choix_faits = {1};  // drawn
  port_.reponses = {true};  // the low ranks of a4, then the defaults (yes)
  determiner_qui_commence({sym("a4")}, false, false);
  EXPECT_EQ(get_prop(tableaux_[0], sym("d_abord")), sym("masculin"));
  bool question = false;
  for (const std::string& m : port_.montres)
    if (m == "Tableau a4 : " + texte("deter_qui_1-4_5-8")) question = true;
  EXPECT_TRUE(question);
  // The stored avant is kept and listed with its ranks.
  EXPECT_EQ(get_prop_entier(match_no(tableaux_[0], 1), sym("avant")), 1);
  EXPECT_TRUE(aide_contient("EQ1 : 5678  -  EQ2 : 1234"));
  EXPECT_NE(get_prop(match_no(tableaux_[0], 2), sym("avant")), nullptr);
  // The general match objects were made again with the draw.
  EXPECT_EQ(get_prop_entier(match_gen_tableau(sym("a4"), 1), sym("avant")), 1);
}

TEST_F(TirageEquipes, ATableWithoutAPendingMatchListsNone) {
  for (int m = 1; m <= 2; ++m)
    poser(liste_match(match_no(tableaux_[1], m)), M_TIREUR2, sym_nobody());
  choisir_qui_est_1_4_tableaux(sym("b4"));
  EXPECT_TRUE(aide_contient("0 " + texte("match")));
  // Without a table: only the tables with an undecided match are asked.
  port_.reponses = {false, false};
  port_.montres.clear();
  choisir_qui_est_1_4_tableaux(nullptr);
  int questions = 0;
  for (const std::string& m : port_.montres)
    if (m.find(texte("deter_qui_1-3_4-6")) != std::string::npos) ++questions;
  EXPECT_EQ(questions, 2);  // a4 and c4
  for (Alo* t : tableaux_)
    for (int m = 1; m <= 2; ++m) put_prop(match_no(t, m), IntToEnt(0), sym("avant"));
  port_.montres.clear();
  choisir_qui_est_1_4_tableaux(nullptr);
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_EQ(port_.montres[0], texte("liste_vide"));
}

TEST_F(TirageEquipes, TheDialogRowsAndItsOk) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  put_prop(tableaux_[2], sym("feminin"), sym("d_abord"));
  poser(liste_match(match_no(tableaux_[1], 2)), M_TIREUR2, nullptr);  // b4 not ready
  // The rows of the three tables (the finals, still empty, have rows of their own).
  std::vector<LigneQuiCommence> lignes;
  for (const LigneQuiCommence& l : lignes_qui_commence())
    if (l.nom == sym("a4") || l.nom == sym("b4") || l.nom == sym("c4")) lignes.push_back(l);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_TRUE(lignes[0].pret);
  EXPECT_EQ(lignes[0].libelle, "Tableau a4 (" + texte("pret") + ")");
  EXPECT_FALSE(lignes[1].pret);
  EXPECT_EQ(get_prop(tableaux_[0], sym("pret")), sym_vrai());
  EXPECT_TRUE(lignes[2].deja_fait);
  EXPECT_EQ(lignes[2].libelle, "Tableau c4 (" + texte("deja_fait") + ")");
  // b4 ticked and not ready: declined, nothing done.
  port_.reponses = {false};
  EXPECT_FALSE(valider_qui_commence({lignes[0], lignes[1]}));
  EXPECT_EQ(get_prop(tableaux_[0], sym("d_abord")), nullptr);
  EXPECT_FALSE(valider_qui_commence({}));
  // Confirmed: the same draw for both asked, then done.
  port_.reponses = {true, true, false, false};
  port_.choix_faits = {1};
  port_.montres.clear();
  EXPECT_TRUE(valider_qui_commence({lignes[0], lignes[1]}));
  EXPECT_NE(get_prop(tableaux_[0], sym("d_abord")), nullptr);
  EXPECT_EQ(get_prop(tableaux_[1], sym("d_abord")), get_prop(tableaux_[0], sym("d_abord")));
  ASSERT_GE(port_.montres.size(), 2u);
  EXPECT_NE(port_.montres[0].find(texte("on_effectue")), std::string::npos);
}

TEST_F(TirageEquipes, ChoosingAgainAsksTwiceAndDrawsAgain) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  put_prop(tableaux_[0], sym("masculin"), sym("d_abord"));
  // The first confirmation declined: nothing changes.
  port_.reponses = {false};
  redeterminer_qui_commence(sym("a4"));
  EXPECT_EQ(get_prop(tableaux_[0], sym("d_abord")), sym("masculin"));
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_EQ(port_.montres[0], "Tableau a4 : " + texte("garcons_commencent") +
                                  "\rDetermine AGAIN who starts (recalculate)");
  // Both confirmed, chosen by hand: girls; no low-ranks draw.
  port_.reponses = {true, true, false};
  port_.choix_faits = {2, 1};
  redeterminer_qui_commence(sym("a4"));
  EXPECT_EQ(get_prop(tableaux_[0], sym("d_abord")), sym("feminin"));
  EXPECT_EQ(port_.montres[2], "Are you sure you want to recalculate \"Who starts\"");
}

TEST_F(TirageEquipes, TheLowRanksOfTheCurrentRoundOfTeamPoolsAreDrawnOnce) {
  installer_services_pools();
  installer_poules_saisie();
  raz_dossiers_poules();
  const std::string d = dossier_.chemin();
  dossiers_poules().competition = [d] { return d; };
  put_prop(formule_, sym("poules"), sym("etat"));
  put_prop(formule_, sym("en_cours"), sym("etatTour"));
  put_prop(formule_, IntToEnt(1), sym("nutour"));
  Alo* tour = garder(creer_objet());
  put_prop(tour, IntToEnt(1), sym("nombre_poules"));
  ligne_formule("tour_de_poules", tour);
  Alo* l = nullptr;
  for (int k = 3; k >= 0; --k) l = cons(equipes_[static_cast<size_t>(k)], l);
  Alo* p = poule(1, 1, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  mettre_poule_cache(1, 1, p);
  put_prop(p, StrToAlo("(1 2 3 4 1 3 2 4 4 1 3 2)"), sym("ordre_des_matches"));
  choisir_qui_est_1_4_poules();
  // Six team matches, each with its avant and its line in the report; the objects rebuilt.
  int tires = 0;
  for (Alo* ligne = grille_plus(p); consp(ligne); ligne = cdr(ligne))
    for (Alo* c = car(ligne); consp(c); c = cdr(c))
      if (car(c) && get_prop(car(c), sym("avant"))) ++tires;
  EXPECT_EQ(tires, 6);
  EXPECT_EQ(nombre_matchs_gen(), 6u);
  // Place 4 is named before place 1: its team comes first on its line.
  Alo* e41 = element_grille(grille_plus(p), 3, 0);
  const auto r = rangs_cote(get_prop_entier(e41, sym("avant")));
  EXPECT_TRUE(aide_contient("EQ4 : " + r.first + "  -  EQ1 : " + r.second));
  // Drawn once: a second run keeps every avant.
  put_prop(e41, IntToEnt(1 - get_prop_entier(e41, sym("avant"))), sym("avant"));
  const std::string force = AloToStr(get_prop(e41, sym("avant")));
  choisir_qui_est_1_4_poules();
  EXPECT_EQ(AloToStr(get_prop(e41, sym("avant"))), force);
  installer_port_poules_saisie(PortPoulesSaisie{});
  vider_matchs_gen();
  vider_poules();
  raz_dossiers_poules();
}

}  // namespace
}  // namespace valdore
