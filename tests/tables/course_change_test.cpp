// Changing the course of a competition through the program's own operations: a round of
// pools redone, the competition taken back to the previous round, pools and tables filled by
// simulation to the end of the competition, a table redone; the pool, ranking and table
// files read back to the same state at each step.
#include "lang/lists.h"
#include "lang/messages.h"
#include "pools/barrage.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "pools/round_redo.h"
#include "pools/simulated_filling.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "tables/constitution.h"
#include "tables/general_ranking.h"
#include "tables/pool_round_fixture.h"
#include "tables/propagation.h"
#include "tables/table_fixture.h"
#include "tables/table_progress.h"
#include "tables/table_redo.h"
#include "tables/table_services.h"

namespace valdore {
namespace {

using essai::ReponseScriptee;

class ChangementCours : public essai::TourPoulesEssai {
 protected:
  void SetUp() override {
    TourPoulesEssai::SetUp();
    installer_interaction(&essai::port_scripte());
    SourceHasard::commune().semer(36);
    // 20 fencers present, ranked by their series, of a three-letter nation.
    inscrits_ = inscrits(20);
  }

  void remplir_poules() {
    essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
    EXPECT_EQ(fiche_poules::remplissageauto1Click(), nb_poules_tour(tour_phase()));
    EXPECT_EQ(get_prop(competition_, StrToSym("poules_a_saisir")), nullptr);
  }
  void cloturer() {
    ASSERT_TRUE(services_poules().cloturer_tour_poules(false))
        << essai::port_scripte().dernier_texte();
  }
  static std::string phase() {
    return AloToTexte(etat_phase()) + " " + AloToTexte(etape_phase()) + " " +
           std::to_string(tour_phase());
  }
  static bool existe(const std::string& nom) {
    for (Alo* c = classements_en_memoire(); consp(c); c = cdr(c))
      if (AloToTexte(get_prop(car(c), sym_nom())) == nom) return true;
    return false;
  }
  // What the pool, ranking and table files hold: the rows of every pool of the rounds up to
  // the current one, the rows of every stored ranking, every table's places and results.
  static std::string image() {
    std::string r;
    const int dernier = etat_est("poules")
                            ? (etat_est("poules", "constitution") ? tour_phase() - 1 : tour_phase())
                            : nb_tours_poules();
    for (int t = 1; t <= dernier; ++t)
      for (int k = 1; k <= nb_poules_tour(t); ++k)
        r += "P" + std::to_string(t) + "." + std::to_string(k) + " " +
             AloToTexte(get_prop(get_poule(t, k, "essai"), StrToSym("scores"))) + "\n";
    for (const char* n : {"claspou_init_1", "claspou_fin_1", "claspou_init_2", "claspou_fin_2",
                          "clas_fin_poules", "clastab_initial", "clas_gene"})
      r += std::string(n) + " " + std::to_string(longueur(classement_stocke(n))) + "\n";
    if (etat_est("poules")) return r;
    std::vector<std::string> tables;
    for (Alo* t : cache_tableaux()) {
      std::string l = AloToTexte(get_prop(t, sym_nom())) + " " +
                      AloToTexte(get_prop(t, StrToSym("etat"))) + ":";
      for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
        Alo* lm = liste_match(car(c));
        l += " " + AloToTexte(nieme(lm, 0)) + "=" + AloToTexte(nieme(lm, 2)) + "/" +
             AloToTexte(nieme(lm, 3));
      }
      tables.push_back(l);
    }
    std::sort(tables.begin(), tables.end());
    for (const std::string& l : tables) r += l + "\n";
    return r;
  }
  // Everything saved, every cache emptied and the competition's files read again: the same
  // state comes back.
  void fichiers_coherents(const char* etape) {
    SCOPED_TRACE(etape);
    ASSERT_TRUE(sauver_poules());
    ASSERT_TRUE(sauver_classements());
    ASSERT_TRUE(sauver_tableaux_modifies());
    const std::string avant = image();
    vider_cache_tableaux();
    vider_poules();
    vider_classements();
    EXPECT_TRUE(charger_poules());
    noms_fichiers_classement();
    initialisation_donnees_tableaux("ouvrir");
    EXPECT_EQ(image(), avant);
  }
  std::vector<Alo*> inscrits_;
};

TEST_F(ChangementCours, ARoundIsRedoneTakenBackAndTheCompetitionFinishedBySimulation) {
  serie("a", 8, 2, "((classement_initial 1 8))");
  groupes("a", 8);
  ligne_tour(4);
  ligne_tour(4);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  composer(4, 16);
  remplir_poules();
  cloturer();
  composer(4, 8);
  fichiers_coherents("round 2 composed");

  // Back to round 1 after two pools of round 2 were filled: the red question counts them.
  Alo* tour2 = tour_de_poules_no(2);
  for (int k : {1, 3}) ASSERT_TRUE(remplir_poule_simulee(get_poule(2, k, "essai"), tour2, 5, 2));
  EXPECT_EQ(longueur(get_prop(competition_, StrToSym("poules_a_saisir"))), 2);
  essai::port_scripte().effacer();
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  ASSERT_TRUE(fiche_poules::RevenirTourNClick());
  ASSERT_EQ(essai::port_scripte().posees().size(), 2u);
  EXPECT_EQ(essai::port_scripte().posees()[0].sorte_question, SorteQuestion::rouge);
  EXPECT_EQ(essai::port_scripte().texte(0),
            message("poules_saisies", IntToEnt(2)) + "\r" + texte("perdre"));
  EXPECT_EQ(essai::port_scripte().texte(1), message("revenir_tour_no", IntToEnt(1)));
  EXPECT_EQ(phase(), "poules en_cours 1");
  EXPECT_EQ(poule_en_cache(2, 1), nullptr);
  EXPECT_FALSE(existe("claspou_init_2"));
  EXPECT_FALSE(existe("claspou_fin_1"));
  EXPECT_NE(get_prop(get_poule(1, 1, "essai"), StrToSym("complete")), nullptr);
  fichiers_coherents("back to round 1");

  // Round 1 closed again, round 2 composed, filled, then redone: back to its composition
  // with its entry ranking rebuilt.
  cloturer();
  composer(4, 8);
  remplir_poules();
  essai::port_scripte().effacer();
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  ASSERT_TRUE(fiche_poules::RefairePoulesClick());
  EXPECT_EQ(essai::port_scripte().texte(0),
            message("poules_saisies", IntToEnt(4)) + "\r" + texte("perdre"));
  EXPECT_EQ(essai::port_scripte().texte(1), message("refaire_poules_tno", IntToEnt(2)));
  EXPECT_EQ(phase(), "poules constitution 2");
  EXPECT_EQ(poule_en_cache(2, 1), nullptr);
  EXPECT_EQ(longueur(classement_stocke("claspou_init_2")), 16);
  fichiers_coherents("round 2 redone");

  // Round 2 composed again and filled; the tables filled by simulation to the end.
  composer(4, 8);
  remplir_poules();
  cloturer();
  ASSERT_TRUE(etat_est("tableaux", "constitution"));
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  ASSERT_TRUE(constituer());
  for (int garde = 0; garde < 10 && !etat_est("termine"); ++garde) {
    const int n = longueur(get_prop(competition_, StrToSym("tableaux_en_cours")));
    for (int k = 0; k < n; ++k) essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
    EXPECT_EQ(fiche_tableaux::remplissageauto1Click(), n);
  }
  ASSERT_TRUE(etat_est("termine"));
  EXPECT_EQ(longueur(classement_stocke("clas_gene")), 20);
  fichiers_coherents("finished");

  // A finished competition whose last round fed the tables cannot go back.
  essai::port_scripte().effacer();
  EXPECT_FALSE(fiche_poules::RevenirTourNClick());
  EXPECT_EQ(essai::port_scripte().dernier_texte(),
            texte("pour_cela") + " " + texte("arriere") + " " + texte("dans_tableaux"));

  // The first table redone: every table of the series emptied, seeds kept, and the
  // provisional ranking after the tables asked removed at the next save.
  essai::port_scripte().effacer();
  crochets_.effacements_clastab_prov = 0;
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  ASSERT_TRUE(fiche_tableaux::RefaireTableauClick());
  EXPECT_EQ(essai::port_scripte().posees()[1].sorte_question, SorteQuestion::rouge);
  for (const char* nom : {"a8", "a4", "a2"}) {
    Alo* t = get_tableau(StrToSym(nom));
    EXPECT_EQ(get_prop(t, StrToSym("etat")), StrToSym("vide")) << nom;
    Alo* l = liste_match(match_no(t, 1));
    EXPECT_EQ(nieme(l, M_VAINQUEUR), nullptr) << nom;
    EXPECT_EQ(nieme(l, M_TIREUR1), nullptr) << nom;
  }
  EXPECT_NE(nieme(liste_match(match_no(get_tableau(StrToSym("a8")), 1)), M_RANG1), nullptr);
  EXPECT_TRUE(etat_est("tableaux"));
  EXPECT_EQ(crochets_.effacements_clastab_prov, 1);
}

TEST_F(ChangementCours, ASimulatedPoolBeatsEveryoneAboveOnTheSheet) {
  ligne_tour(4);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  composer(4, 16);
  Alo* p = get_poule(1, 1, "essai");
  ASSERT_TRUE(remplir_poule_simulee(p, tour_de_poules_no(1), 5, 4));
  const int n = longueur(get_prop(p, StrToSym("les_tir_feuille")));
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      Alo* c = cellule_poule(p, i, j);
      if (i > j) {
        EXPECT_EQ(AloToTexte(c), "(v 5)");
      } else {
        EXPECT_EQ(nieme(c, 0), StrToSym("d"));
        EXPECT_LT(nieme_entier(c, 1), 5);
        EXPECT_GE(nieme_entier(c, 1), 0);
      }
    }
  // The last of the sheet wins all four bouts, the first none.
  Alo* scores = get_prop(p, StrToSym("scores"));
  EXPECT_EQ(nieme_entier(nieme(scores, 4), 4), 4);
  EXPECT_EQ(nieme_entier(nieme(scores, 0), 4), 0);
}

// A barrage the user cancels leaves its pool to enter (it was marked complete regardless).
TEST_F(ChangementCours, ACancelledBarrageLeavesItsPoolToEnter) {
  ligne_tour(4);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  composer(4, 16);
  installer_barrage_poule([](Alo*, int) { return false; });
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  EXPECT_EQ(fiche_poules::remplissageauto1Click(), 4);
  EXPECT_EQ(longueur(get_prop(competition_, StrToSym("poules_a_saisir"))), 4);
  EXPECT_EQ(get_prop(get_poule(1, 2, "essai"), StrToSym("complete")), nullptr);
}

// The red question declined, or the directorate's authorisation refused: nothing changes.
TEST_F(ChangementCours, ARefusedRedoChangesNothing) {
  ligne_tour(4);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  composer(4, 16);
  remplir_poule_simulee(get_poule(1, 1, "essai"), tour_de_poules_no(1), 5, 4);
  essai::port_scripte().ajouter_reponse(ReponseScriptee::non());
  EXPECT_FALSE(fiche_poules::RefairePoulesClick());
  int demandes = 0;
  SuitesChangementCours s;
  s.autorisation_dt_requise = [] { return true; };
  s.autorisation_action_DT = [&](const std::string& h, const std::string&,
                                 const std::string& motif) {
    ++demandes;
    EXPECT_EQ(h, "### REFAIRE LES POULES DU TOUR No 1");
    EXPECT_NE(motif.find(message("refaire_poules_tno", IntToEnt(1))), std::string::npos);
    return false;
  };
  installer_suites_changement_cours(s);
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  EXPECT_FALSE(fiche_poules::RefairePoulesClick());
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(phase(), "poules en_cours 1");
  EXPECT_NE(poule_en_cache(1, 1), nullptr);
}

// Simulated filling fills only matches with two competitors: a match still waiting for the
// winner of an earlier table is left alone (it was "won" by its only competitor).
TEST_F(ChangementCours, SimulatedTablesLeaveMatchesWithAnEmptyPlace) {
  std::vector<Alo*> t(inscrits_.begin(), inscrits_.begin() + 16);
  serie("a", 16, 2, "((classement_initial 1 16))");
  groupes("a", 16);
  classement_poules(t);
  essai::port_scripte().ajouter_reponse(ReponseScriptee::oui());
  ASSERT_TRUE(constituer()) << essai::port_scripte().dernier_texte();
  Alo* a16 = get_tableau(StrToSym("a16"));
  resultat(a16, 1, 0);
  propage_resultat(a16, 1, false);
  Alo* a8 = get_tableau(StrToSym("a8"));
  ASSERT_NE(nieme(liste_match(match_no(a8, 1)), M_TIREUR1), nullptr);
  ASSERT_EQ(nieme(liste_match(match_no(a8, 1)), M_TIREUR2), nullptr);
  ASSERT_TRUE(remplir_tableau_simule(StrToSym("a8")));
  EXPECT_EQ(nieme(liste_match(match_no(a8, 1)), M_VAINQUEUR), nullptr);
  EXPECT_EQ(nieme(liste_match(match_no(a8, 1)), M_RESULTAT1), nullptr);
  // The table of 16 itself: every match won 15 to less by its first competitor.
  ASSERT_TRUE(remplir_tableau_simule(StrToSym("a16")));
  for (int k = 2; k <= 8; ++k) {
    Alo* l = liste_match(match_no(a16, k));
    EXPECT_EQ(nieme(l, M_VAINQUEUR), nieme(l, M_TIREUR1));
    EXPECT_EQ(nieme_entier(l, M_RESULTAT1), 15);
    EXPECT_LT(nieme_entier(l, M_RESULTAT2), 15);
  }
}

}  // namespace
}  // namespace valdore
