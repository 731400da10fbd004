// The rules of fencing as the piste applies them, in one table of cases (facts copied in
// data/README from the published rules: a bout tied at the end decided by priority, V and V
// plus the score, nine relays for teams of three, the cards), and the match flow's refusals:
// the previous match asked before its winner is cleared and refused once the winner's next
// bout has started, the apparatus's round held within the format's bound.
#include "entities/field_values.h"
#include "lang/messages.h"
#include "lang/symbol_lookup.h"
#include "pools/pool_entry.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_status.h"
#include "referees_pistes/piste_table_menus.h"
#include "services/web_services.h"
#include "tables/team_matches.h"

namespace valdore {
namespace {

// A round of one pool of six on piste 1, fenced on the piste.
class PistePoule : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    inscrits(6);
    ligne_tour(1);
    fixer_etat_formule(sym("poules"), sym("constitution"), 1);
    composer(1, 6);
    installer_interaction(&port_);
    poule_ = get_poule(1, 1, "essai");
    put_prop(poule_, new Chaine("1"), sym("piste_no"));
    f_ = fiche_de_piste(pistes_[0]);
  }
  // The bout of places i and j fenced to s1/s2 (competitors at i and j) with the priority
  // given by the apparatus, then stored without questions.
  void tirer(int i, int j, int s1, int s2, const std::string& priorite, bool inverse) {
    ASSERT_TRUE(
        installer_match(*f_, false, nullptr, 0, 0, j, i, ' ', 1, numero_match_poule(poule_, i, j)));
    f_->inverse = inverse;
    bool change = false;
    fixer_priorite(*f_, "N", change);
    fixer_priorite(*f_, priorite, change);
    f_->score_droite = inverse ? s2 : s1;
    f_->score_gauche = inverse ? s1 : s2;
    memoriser_etat_match(*f_);
    ASSERT_TRUE(enregistrerMatchTermine(*f_, false, true));
  }
  std::string cellule(int i, int j) {
    Alo* c = cellule_poule(poule_, i - 1, j - 1);
    return AloToTexte(nieme(c, 0)) + AloToTexte(nieme(c, 1));
  }
  Alo* poule_ = nullptr;
  FichePiste* f_ = nullptr;
};

TEST_F(PistePoule, TheStatusPanelOfAPisteWithoutBoutTellsItsNextPool) {
  fixer_etat_formule(sym("poules"), sym("en_cours"), 1);
  EtatPanneauPiste p = etat_panneau_piste(*table_pistes(), 1, 0);
  EXPECT_EQ(p.tireurs,
            majuscule_initiale(texte("MatchSuivant") + " : " + message("poule_no", IntToEnt(1))));
  // A piste without pool.
  p = etat_panneau_piste(*table_pistes(), 2, 0);
  EXPECT_EQ(p.tireurs, texte("no_match_this_piste"));
}

TEST_F(PistePoule, TheRulesOfABoutAsThePisteStoresThem) {
  struct Cas {
    const char* regle;
    int s1, s2;
    const char* priorite;
    bool inverse;
    const char* cellule_ij;
    const char* cellule_ji;
  } cas[] = {
      // Five touches: V, the loser's touches.
      {"won at five touches: V", 5, 3, "N", false, "v5", "d3"},
      // Time out at 4-3: the winner's touches with V (V4).
      {"won on time: V and the score", 4, 3, "N", false, "w4", "d3"},
      // Tied at the end of the extra minute: the fencer with priority wins, the score stays
      // equal ("V4-4"); priority on the left is competitor 2 on a piste that is not inverted.
      {"tied 4-4, priority left", 4, 4, "L", false, "d4", "w4"},
      // The same on an inverted piste: the left is competitor 1.
      {"tied 4-4, priority left, inverted", 4, 4, "L", true, "w4", "d4"},
      {"tied 0-0, priority right", 0, 0, "R", false, "w0", "d0"},
      // Tied without priority: no winner, both cells in progress.
      {"tied without priority", 2, 2, "N", false, "c2", "c2"},
  };
  int i = 1, j = 2;
  for (const Cas& c : cas) {
    f_->automatique = true;  // the apparatus keeps the priority
    tirer(i, j, c.s1, c.s2, c.priorite, c.inverse);
    EXPECT_EQ(cellule(i, j), c.cellule_ij) << c.regle;
    EXPECT_EQ(cellule(j, i), c.cellule_ji) << c.regle;
    if (++j > 6) j = ++i + 1;
  }
}

TEST_F(PistePoule, ATiedBoutWithoutPriorityIsRefusedWhenAskedAndKeptRunning) {
  ASSERT_TRUE(
      installer_match(*f_, false, nullptr, 0, 0, 2, 1, ' ', 1, numero_match_poule(poule_, 1, 2)));
  f_->score_droite = 3;
  f_->score_gauche = 3;
  memoriser_etat_match(*f_);
  EXPECT_TRUE(commande_fenetre_piste(*f_, "BtnFinMatch"));
  EXPECT_TRUE(f_->match_en_cours());
  EXPECT_EQ(cellule(1, 2), "c3");
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_NE(port_.montres.back().find(texte("pas_vainqueur")), std::string::npos);
}

TEST_F(PistePoule, ScoreEntriesOnAnInvertedPisteAndTheTouchEvents) {
  ASSERT_TRUE(
      installer_match(*f_, false, nullptr, 0, 0, 2, 1, ' ', 1, numero_match_poule(poule_, 1, 2)));
  f_->inverse = false;
  f_->score_droite = 5;
  f_->score_gauche = 3;
  memoriser_etat_match(*f_);
  EXPECT_EQ(nieme_entier(f_->liste_match, 2), 5);
  EXPECT_EQ(nieme_entier(f_->liste_match, 3), 3);
  EXPECT_EQ(get_prop_entier(f_->entite, sym("score1")), 5);
  f_->inverse = true;
  memoriser_etat_match(*f_);
  EXPECT_EQ(nieme_entier(f_->liste_match, 2), 3);
  EXPECT_EQ(nieme_entier(f_->liste_match, 3), 5);
  EXPECT_EQ(cellule(1, 2), "c3");
  // The reset marker clears both scores and the cells.
  set_nieme(f_->liste_match, 2, IntToEnt(-1));
  maj_etat_match(*f_, false, true);
  EXPECT_EQ(nieme(f_->liste_match, 2), nullptr);
  EXPECT_EQ(cellule(1, 2), "");
}

// The web's live records as the piste hands them over, each as a line of its keys.
class WebPiste : public ServicesWeb {
 public:
  std::vector<std::string> lignes;
  void envoyer_match_live(Alo* e) override {
    std::string l;
    for (const char* k :
         {"piste", "poule", "tableau", "numero", "tireur1", "tireur2", "resultat1", "resultat2",
          "statut1", "statut2", "vainqueur", "lampe1", "blanche2", "chrono", "round", "ordre"}) {
      Alo* v = get_prop(e, StrToSym(k));
      if (!v) continue;
      const bool entite = est_objet(v);
      l += std::string(" ") + k + "=" +
           (entite ? get_prop_texte(v, StrToSym("nom")) : AloToTexte(v));
    }
    lignes.push_back(l);
  }
};

TEST_F(PistePoule, ABoutOnThePisteGoesLiveToTheWebAndItsStoredRecordIsTheBoutEntrys) {
  WebPiste web;
  installer_services_web(&web);
  // The order flag: whether the order of bouts names the two places in the piste's order,
  // so exactly one of the two ways of installing the bout has it.
  int avec_ordre = 0;
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(installer_match(*f_, false, nullptr, 0, 0, k ? 3 : 1, k ? 1 : 3, ' ', 1,
                                numero_match_poule(poule_, 1, 3)));
    web.lignes.clear();
    f_->score_droite = 1;
    memoriser_etat_match(*f_);
    ASSERT_FALSE(web.lignes.empty());
    avec_ordre += web.lignes.back().find("ordre=") != std::string::npos;
  }
  EXPECT_EQ(avec_ordre, 1);
  const int i = f_->i, j = f_->j;
  f_->inverse = false;
  web.lignes.clear();
  bool change = false;
  fixer_lampe_verte(*f_, "1", change);
  fixer_lampe_blanche_gauche(*f_, "1", change);
  fixer_chrono(*f_, "02:10", change);
  f_->score_droite = 4;
  f_->score_gauche = 2;
  memoriser_etat_match(*f_);
  ASSERT_FALSE(web.lignes.empty());
  const std::string en_cours = web.lignes.back();
  const std::string numero = " numero=" + std::to_string(100 + 3 * 10 + 1);
  EXPECT_NE(en_cours.find(" piste=1 poule=1" + numero), std::string::npos) << en_cours;
  EXPECT_NE(en_cours.find("resultat1=4 resultat2=2"), std::string::npos) << en_cours;
  // Competitor 1 on the right: the green lamp is his, the left white is competitor 2's.
  EXPECT_NE(en_cours.find("lampe1=1 blanche2=1 chrono=02:10 round=1"), std::string::npos)
      << en_cours;
  // The stored bout goes as the bout entry sends it from the pool's grid.
  f_->score_droite = 5;
  memoriser_etat_match(*f_);
  ASSERT_TRUE(enregistrerMatchTermine(*f_, false, true));
  const std::string stocke = web.lignes.back();
  web.lignes.clear();
  maj_match_depuis_grille(poule_, 1, i, j);
  ASSERT_EQ(web.lignes.size(), 1u);
  EXPECT_EQ(stocke, web.lignes[0]);
  EXPECT_NE(stocke.find("resultat1=5 resultat2=2"), std::string::npos) << stocke;
  EXPECT_NE(stocke.find("vainqueur="), std::string::npos) << stocke;
  installer_services_web(nullptr);
}

// A team pool match fenced relay by relay on the piste: the relay scores go into the team
// match of the pool's grid of team matches, whose lists are the larger place's first whichever
// place is competitor 1, and the final score into the pool's two cells.
TEST_F(PistePoule, ATeamPoolMatchSteppedThroughItsRelaysIsStoredInThePoolsGridAndItsTeamMatch) {
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  struct Cas {
    int i, j;            // competitor 1 at place i
    const char* cas;     // LabelCas
    const char* scores;  // the team match's relay lists, larger place first
  } cas[] = {
      {1, 3, "C1", "((3 4) (5 10))"},  // competitor 1 is the smaller place
      {4, 2, "C0", "((5 10) (3 4))"},  // competitor 1 is the larger place
  };
  for (const Cas& c : cas) {
    // The line-ups of the two teams (the larger place's first) and their relay strings.
    Alo* feuille = get_prop(poule_, sym("les_tir_feuille"));
    Alo* rencontre =
        element_grille(grille_plus(poule_), std::max(c.i, c.j) - 1, std::min(c.i, c.j) - 1);
    Alo* compositions[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
      Alo* equipe = nieme(feuille, (k == 0 ? std::max(c.i, c.j) : std::min(c.i, c.j)) - 1);
      for (int r = 0; r < 3; ++r) {
        Alo* t = StrToAlo("{[nom \"T" + std::to_string(k) + std::to_string(r) + "\"]}");
        put_prop(t, equipe, sym("equipe"));
        set_nieme(compositions[k], r, t);
      }
    }
    put_prop(rencontre, liste2(compositions[0], compositions[1]), sym("tireur"));
    put_prop(rencontre, StrToAlo("(\"123123123\" \"564564564\")"), sym("ordre_des_matches"));
    ASSERT_TRUE(installer_match(*f_, false, nullptr, 0, 0, c.j, c.i, ' ', 1,
                                numero_match_poule(poule_, c.i, c.j)));
    f_->automatique = false;
    f_->inverse = false;
    EXPECT_EQ(f_->libelle_cas, c.cas);
    // Relay 1: the first of the larger place's line-up against the second of the other's
    // ("5" is rank 5, index 1), each shown for his own competitor.
    const bool un_est_haut = c.i > c.j;
    EXPECT_EQ(get_prop(f_->entite, sym("entite1")),
              nieme(compositions[un_est_haut ? 0 : 1], un_est_haut ? 0 : 1));
    EXPECT_EQ(get_prop(f_->entite, sym("entite2")),
              nieme(compositions[un_est_haut ? 1 : 0], un_est_haut ? 1 : 0));
    EXPECT_EQ(f_->round, 1);
    f_->score_droite = 5;
    f_->score_gauche = 3;
    memoriser_etat_match(*f_);
    ASSERT_TRUE(commande_fenetre_piste(*f_, "RoundSuivant1"));
    EXPECT_EQ(f_->round, 2);
    // Relay 2: the second of the larger place's line-up against the third of the other's.
    EXPECT_EQ(get_prop(f_->entite, sym("entite1")),
              nieme(compositions[un_est_haut ? 0 : 1], un_est_haut ? 1 : 2));
    f_->score_droite = 10;
    f_->score_gauche = 4;
    memoriser_etat_match(*f_);
    EXPECT_EQ(AloToTexte(get_prop(rencontre, sym("scores"))), c.scores) << c.i << "-" << c.j;
    // Back to relay 1: relay 2 is cleared and the entries show competitor 1's relay 1 score.
    round_precedent(*f_);
    EXPECT_EQ(f_->score_droite, 5);
    EXPECT_EQ(f_->score_gauche, 3);
    ASSERT_TRUE(commande_fenetre_piste(*f_, "RoundSuivant1"));
    f_->score_droite = 10;
    f_->score_gauche = 4;
    memoriser_etat_match(*f_);
    ASSERT_TRUE(enregistrerMatchTermine(*f_, false, true));
    EXPECT_EQ(AloToTexte(get_prop(rencontre, sym("scores"))), c.scores) << c.i << "-" << c.j;
    EXPECT_EQ(cellule(c.i, c.j).substr(1), "10");
    EXPECT_EQ(cellule(c.j, c.i), "d4");
    EXPECT_FALSE(f_->match_en_cours());
  }
}

// The relays and rounds of a team match and the apparatus's round beyond the bound.
class PisteEquipes : public essai::PistesEssai {};

TEST_F(PisteEquipes, NineRelaysForTeamsOfThreeAndTheRoundHeldWithinTheBound) {
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  EXPECT_EQ(borne_rounds(), 9);  // 3 x 3 fencers: 9 relays
  FichePiste f(nullptr);
  Alo* l = liste5(nullptr, nullptr, IntToEnt(0), IntToEnt(0), nullptr);
  f.tenir_liste(l);
  f.round = 9;
  RoundSuivant(f);
  EXPECT_EQ(f.round, 9);  // no tenth relay
  f.round = 3;
  // The apparatus reports round 0, or a round beyond the nine relays: the piste goes to the
  // nearest relay that exists and stops there.
  f.libelle_round = "R0";
  aller_au_round(f, false);
  EXPECT_EQ(f.round, 1);
  f.libelle_round = "R9";
  put_prop(competition_, sym("mixte"), sym("sexe"));  // mixed teams: 8 relays
  EXPECT_EQ(borne_rounds(), 8);
  aller_au_round(f, false);
  EXPECT_EQ(f.round, 8);
  put_prop(competition_, sym("masculin"), sym("sexe"));
  // poser_score_relais: relay 3 set, the later ones cleared.
  Alo* r = nullptr;
  for (int k = 1; k <= 5; ++k) set_nieme(r, k - 1, IntToEnt(k * 5));
  incr_compte(r);
  poser_score_relais(r, 3, IntToEnt(12));
  EXPECT_EQ(AloToTexte(r), "(5 10 12 () ())");
  dereferencer(r);
}

TEST_F(PisteEquipes, TheCardsAsThePisteShowsThem) {
  FichePiste f(nullptr);
  struct Cas {
    const char* carte;    // the value sent
    const char* couleur;  // the penalty panel's colour ("" hidden)
    const char* legende;
    const char* jaunes;
    const char* rouges;
    const char* noirs;
  } penalites[] = {
      {"1", "jaune", "", "1", "0", "0"},  {"2", "rouge", "", "0", "1", "0"},
      {"3", "rouge", "2", "0", "2", "0"}, {"4", "noir", "", "0", "0", "1"},
      {"05", "noir", "2", "0", "0", "2"}, {"7", "", "", "0", "0", "0"},
  };
  for (const Cas& c : penalites) {
    bool change = false;
    fixer_carton_p_droite(f, c.carte, change);
    EXPECT_EQ(f.couleur_pcarte_d, c.couleur) << c.carte;
    EXPECT_EQ(f.legende_pcarte_d, c.legende) << c.carte;
    EXPECT_EQ(f.pj_d + f.pr_d + f.pn_d, std::string(c.jaunes) + c.rouges + c.noirs) << c.carte;
  }
  // Yellow and red counts: leading zeros dropped, an empty value is 0; the change flag is
  // only ever set.
  bool change = false;
  fixer_carton_rouge_gauche(f, "02", change);
  EXPECT_TRUE(change);
  EXPECT_EQ(f.rouge_g, "2");
  change = false;
  fixer_carton_rouge_gauche(f, "2", change);
  EXPECT_FALSE(change);
  fixer_carton_jaune_droite(f, "", change);
  EXPECT_EQ(f.jaune_d, "0");
  EXPECT_EQ(code_cartons_p(1, 0, 0), 1);
  EXPECT_EQ(code_cartons_p(3, 2, 0), 3);
  EXPECT_EQ(code_cartons_p(0, 1, 1), 4);
  // Priority letters, the apparatus state letters and the round prefix.
  fixer_priorite(f, "R", change);
  EXPECT_EQ(f.priorite, "1");
  change = false;
  fixer_priorite(f, "R", change);
  EXPECT_FALSE(change);
  Alo* e = garder(StrToAlo("{[piste \"9\"]}"));
  fixer_etat_appareil(f, e, "w", change);
  EXPECT_EQ(get_prop(e, sym("etatAPP")), sym("waiting"));
  change = false;
  fixer_etat_appareil(f, e, "X", change);
  EXPECT_TRUE(change);
  EXPECT_EQ(get_prop(e, sym("etatAPP")), nullptr);
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  fixer_round(f, "3");
  EXPECT_EQ(f.libelle_round, "R3");
  fixer_round(f, "P2");
  EXPECT_EQ(f.libelle_round, "P2");
}

// A table of 16 fenced on piste 1.
class PisteTableau : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    t_ = inscrits(16);
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    classement_poules(t_);
    ASSERT_TRUE(constituer());
    a16_ = get_tableau(sym("a16"));
    f_ = fiche_de_piste(pistes_[0]);
  }
  // Match n fenced on the piste to s1/s2 and stored.
  void tirer(int n, int s1, int s2, const std::string& priorite = "N") {
    ASSERT_TRUE(installer_match(*f_, false, sym("a16"), 0, 0, 2, 1, ' ', 0, n));
    f_->inverse = false;
    f_->automatique = true;
    bool change = false;
    fixer_priorite(*f_, "N", change);
    fixer_priorite(*f_, priorite, change);
    f_->score_droite = s1;
    f_->score_gauche = s2;
    memoriser_etat_match(*f_);
    ASSERT_TRUE(enregistrerMatchTermine(*f_, false, true));
  }
  std::vector<Alo*> t_;
  Alo* a16_ = nullptr;
  FichePiste* f_ = nullptr;
};

TEST_F(PisteTableau, TheStatusPanelOfAPisteWithoutMatchTellsItsNextTableMatch) {
  fixer_etat_formule(sym("tableaux"), sym("en_cours"), 1);
  put_prop(a16_, sym("en_cours"), sym("etat"));
  put_prop(a16_, IntToEnt(1), sym("jour"));
  Alo* m = match_no(a16_, 3);
  put_prop(m, new Chaine("1"), sym("piste_no"));
  put_prop(m, new Chaine("14:30"), sym("heure"));
  Alo* l = liste_match(m);
  // Piste 1: its match of the second day, competitor 2 first.
  EtatPanneauPiste p = etat_panneau_piste(*table_pistes(), 1, 0);
  EXPECT_EQ(p.couleur, couleurs_panneau_piste::ciel);
  EXPECT_EQ(p.tireurs, texte("MatchSuivant") + " : " + texte("jour") + " 2, 14:30 - " +
                           nom_phase_tableau(sym("a16")) + " " + message("match_no", IntToEnt(3)) +
                           " 3 - " + nom_et_nation(nieme(l, M_TIREUR2)) + " / " +
                           nom_et_nation(nieme(l, M_TIREUR1)));
  // Piste 2 has none: the days still to fence are told.
  p = etat_panneau_piste(*table_pistes(), 2, 0);
  EXPECT_EQ(p.tireurs, texte("no_match_this_piste") + " " + texte("jour") + " 2/2");
}

TEST_F(PisteTableau, TheFencersGoToTheApparatusByTheirKeyOrByTheirId) {
  Alo* l = liste_match(match_no(a16_, 1));
  Alo* t1 = nieme(l, M_TIREUR1);
  Alo* t2 = nieme(l, M_TIREUR2);
  put_prop(t2, new Chaine("FRA-0042"), sym("id"));
  ASSERT_TRUE(installer_match(*f_, false, sym("a16"), 0, 0, 2, 1, ' ', 0, 1));
  EXPECT_EQ(AloToTexte(get_prop(pistes_[0], sym("tireur1"))), AloToTexte(get_prop(t1, sym_cle())));
  // The ID choice: the id, made from the key for a fencer without one.
  fixer_identifiant_tireurs(1);
  ASSERT_TRUE(installer_match(*f_, false, sym("a16"), 0, 0, 2, 1, ' ', 0, 1));
  fixer_identifiant_tireurs(0);
  EXPECT_EQ(AloToTexte(get_prop(pistes_[0], sym("tireur2"))), "FRA-0042");
  EXPECT_EQ(AloToTexte(get_prop(pistes_[0], sym("tireur1"))), AloToTexte(get_prop(t1, sym_cle())));
  EXPECT_EQ(AloToTexte(get_prop(t1, sym("id"))), AloToTexte(get_prop(t1, sym_cle())));
}

TEST_F(PisteTableau, ATiedTableBoutKeepsItsRealScoreAndThePriorityWinner) {
  tirer(1, 14, 14, "R");
  Alo* l = liste_match(match_no(a16_, 1));
  EXPECT_EQ(nieme(l, 4), nieme(l, 0));
  EXPECT_EQ(nieme_entier(l, 2), 14);
  EXPECT_EQ(nieme_entier(l, 3), 14);
  // Carried on to the table of 8.
  EXPECT_EQ(nieme(liste_match(match_no(get_tableau(sym("a8")), 1)), 0), nieme(l, 0));
}

TEST_F(PisteTableau,
       ThePreviousMatchIsAskedBeforeItsWinnerIsClearedAndRefusedOnceTheNextBoutStarted) {
  tirer(1, 15, 3);
  Alo* l1 = liste_match(match_no(a16_, 1));
  Alo* gagnant = nieme(l1, 4);
  ASSERT_NE(gagnant, nullptr);
  EXPECT_EQ(f_->precedent.numero, 1);
  // Going back: asked, refused: the winner stays and the piste is free.
  port_.reponses = {false};
  port_.montres.clear();
  ASSERT_TRUE(commande_fenetre_piste(*f_, "Matchprcdent1"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_NE(port_.montres.back().find(texte_maj("MatchTermine")), std::string::npos);
  EXPECT_EQ(nieme(l1, 4), gagnant);
  EXPECT_FALSE(f_->match_en_cours());
  // The winner's next bout has started: refused without a question.
  tirer(2, 15, 4);
  Alo* a8 = get_tableau(sym("a8"));
  Alo* l8 = liste_match(match_no(a8, 1));
  ASSERT_TRUE(match_a_deux_tireurs(l8));
  poser(l8, M_RESULTAT1, IntToEnt(2));
  f_->precedent.numero = 1;
  port_.montres.clear();
  port_.reponses = {true};
  EXPECT_TRUE(match_precedent(*f_, false));
  EXPECT_FALSE(f_->match_en_cours());
  EXPECT_EQ(nieme(l1, 4), gagnant);
  EXPECT_EQ(port_.reponses.size(), 1u);  // nothing asked
  // Its next bout not started: asked, accepted: the match runs again without its winner.
  poser(l8, M_RESULTAT1, nullptr);
  EXPECT_TRUE(match_precedent(*f_, false));
  EXPECT_TRUE(f_->match_en_cours());
  EXPECT_EQ(nieme(l1, 4), nullptr);
}

TEST_F(PisteTableau, AMatchWithAByeIsNotInstalled) {
  poser(liste_match(match_no(a16_, 3)), M_TIREUR2, sym_nobody());
  EXPECT_FALSE(installer_match(*f_, false, sym("a16"), 0, 0, 2, 1, ' ', 0, 3));
  EXPECT_FALSE(f_->match_en_cours());
}

}  // namespace
}  // namespace valdore

#include "referees_pistes/referees_pistes_services.h"

namespace valdore {
namespace {

TEST_F(PisteTableau, TheTablesReachThePistesThroughTheServices) {
  installer_services_arbitres_pistes();
  ASSERT_TRUE(installer_match(*f_, false, sym("a16"), 0, 0, 2, 1, ' ', 0, 4));
  EXPECT_EQ(services_arbitres().piste_de_match(match_no(a16_, 4)), pistes_[0]);
  EXPECT_EQ(services_arbitres().noms_pistes(), "1 2 3 4");
  EXPECT_EQ(services_arbitres().nb_pistes_connectees(), 0);  // manual pistes
  put_prop(pistes_[1], new Chaine("10.0.0.2"), sym("Ip"));
  EXPECT_EQ(services_arbitres().nb_pistes_connectees(), 1);
  // Tables constituted again: every piste ends its match.
  services_arbitres().reinitialiser_pistes();
  EXPECT_FALSE(f_->match_en_cours());
  EXPECT_EQ(get_prop(pistes_[0], sym("PoulTab")), nullptr);
  EXPECT_EQ(services_arbitres().piste_de_match(match_no(a16_, 4)), nullptr);
  installer_services_arbitres(nullptr);
}

}  // namespace
}  // namespace valdore
