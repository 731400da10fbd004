// Whole competitions run headless through the program's own operations: from the entry list
// through the composition, bouts and closing of the rounds of pools (or from stored rankings
// of the pools) through the constitution, every bout entered by its code, the
// progress of the tables after each result, to the ranking after the tables and the general
// ranking; and a team competition of 16 teams with its order sheets. The table files are
// then read again and give the same state.
#include "lang/lists.h"
#include "pools/barrage.h"
#include "pools/pool_creation.h"
#include "pools/pool_folders.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "tables/bout_results.h"
#include "tables/constitution.h"
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/pool_round_fixture.h"
#include "tables/table_fixture.h"
#include "tables/table_progress.h"
#include "tables/table_rankings.h"
#include "tables/team_matches.h"
#include "tables/xml_check.h"

#include <map>

namespace valdore {
namespace {

// State of every cached table and of the rankings, for comparing two loads.
std::string image_tableaux() {
  std::vector<std::string> lignes;
  for (Alo* t : cache_tableaux()) {
    std::string l =
        AloToTexte(get_prop(t, sym_nom())) + " " + AloToTexte(get_prop(t, StrToSym("etat"))) + ":";
    for (Alo* c = matches_tableau(t); c; c = cdr(c)) {
      Alo* lm = liste_match(car(c));
      l += " " + AloToTexte(nieme(lm, 0)) + "/" + AloToTexte(nieme(lm, 1)) + "=" +
           AloToTexte(nieme(lm, 2)) + "/" + AloToTexte(nieme(lm, 3)) + ">" +
           AloToTexte(nieme(lm, 4));
    }
    lignes.push_back(l);
  }
  std::sort(lignes.begin(), lignes.end());
  std::string r;
  for (const std::string& l : lignes) r += l + "\n";
  return r;
}

class Competition : public essai::CompetitionEssai {
 protected:
  static std::string image() { return image_tableaux(); }
};

// From the entry list through two rounds of pools, composed, fenced bout by bout through the
// bout entry and closed, to the tables and the general ranking; every file read again.
class CompetitionEntiere : public essai::TourPoulesEssai {
 protected:
  void SetUp() override {
    TourPoulesEssai::SetUp();
    installer_interaction(&essai::port_scripte());
    // Every bout entered: the entry asks to confirm the winner, confirmed.
    avant_saisie = [] {
      essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::choisir(1));
    };
  }

  // Every bout of every pool of the round typed by its code, the winner confirmed: the
  // better series wins 5 to a score of the pair.
  int tirer_tour(int tour) {
    return TourPoulesEssai::tirer_tour(tour, [this](Alo* haute, Alo* basse) {
      const int fh = force_[haute], fb = force_[basse];
      const int perdant = (fh + fb) % 5;
      return fh < fb ? std::make_pair(5, perdant) : std::make_pair(perdant, 5);
    });
  }
  static std::string image() { return image_tableaux(); }
  // Whether the ranking of the round, every result in, has a tie across the cut.
  static bool egalite_a_la_coupe(int coupe) {
    int n = 0;
    Alo* lignes = services_poules().classement_des_poules(false, false, n);
    Alo* apres = nthcdr(lignes, coupe);
    const bool r = consp(apres) && colonne_entiere(car(apres), 1) <= coupe;
    liberer(lignes);
    return r;
  }
  static std::map<std::string, std::string> statuts(Alo* lignes) {
    std::map<std::string, std::string> r;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      r[get_prop_texte(nieme(car(c), 2), sym_nom())] =
          AloToTexte(nieme(car(c), 0)) + AloToTexte(nieme(car(c), 1));
    return r;
  }
};

TEST_F(CompetitionEntiere, AnIndividualCompetitionRunsFromItsEntryListToItsFinalRanking) {
  std::vector<Alo*> t = inscrits(100);
  serie("a", 64, 2, "((classement_initial 1 64))");
  groupes("a", 64);
  // Two rounds of pools: 100 fence, 90 are announced to go on, 64 reach the tables.
  ligne_tour(14);
  ligne_tour(13);
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  composer(14, 90);
  EXPECT_EQ(tirer_tour(1), 2 * 28 + 12 * 21);
  // When fencers tie at the 90th place, all of them are taken, as the published rules say.
  const bool egalite = egalite_a_la_coupe(90);
  if (egalite) essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
  ASSERT_TRUE(services_poules().cloturer_tour_poules(false))
      << essai::port_scripte().dernier_texte();
  EXPECT_EQ(essai::port_scripte().reponses_en_attente(), 0u);
  const int qualifies1 = get_prop_entier(tour_de_poules_no(1), StrToSym("qualifies"));
  if (egalite)
    EXPECT_GT(qualifies1, 90);
  else
    EXPECT_EQ(qualifies1, 90);
  EXPECT_EQ(longueur(classement_stocke("claspou_init_2")), qualifies1);
  ASSERT_EQ(get_prop_entier(formule_, StrToSym("nutour")), 2);
  composer(13, 64);
  EXPECT_GT(tirer_tour(2), 12 * 21);
  ASSERT_TRUE(services_poules().cloturer_tour_poules(false))
      << essai::port_scripte().dernier_texte();
  EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("tableaux"));
  Alo* fin_poules = classement_stocke("clas_fin_poules");
  ASSERT_EQ(longueur(fin_poules), 64);
  // The seeds of the tables, in the order of the ranking after the pools.
  std::vector<std::string> tete;
  for (Alo* c = fin_poules; consp(c); c = cdr(c))
    tete.push_back(get_prop_texte(nieme(car(c), 2), sym_nom()));
  const std::map<std::string, std::string> fin1 = statuts(classement_stocke("claspou_fin_1"));
  const std::map<std::string, std::string> fin2 = statuts(classement_stocke("claspou_fin_2"));

  // The constitution's confirmation of the entrants: yes.
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
  ASSERT_TRUE(constituer());
  EXPECT_EQ(essai::port_scripte().reponses_en_attente(), 0u);
  // The better seed wins everything.
  const int resultats = jouer_tout([&](Alo*, Alo*) -> std::pair<std::string, std::string> {
    return {"15", "7"};
  });
  EXPECT_EQ(resultats, 63);
  EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));

  Alo* gene = classement_stocke("clas_gene");
  ASSERT_EQ(longueur(gene), 100);
  std::map<std::string, std::string> r = rangs(gene);
  // The tables rank by round, then by seed: the final's winner and loser, the two losing
  // semi-finalists third.
  EXPECT_EQ(r[tete[0]], "1t");
  EXPECT_EQ(r[tete[1]], "2t");
  EXPECT_EQ(r[tete[2]], "3t");
  EXPECT_EQ(r[tete[3]], "3t");
  EXPECT_EQ(r[tete[4]], "5t");
  EXPECT_EQ(r[tete[32]], "33t");
  EXPECT_EQ(r[tete[63]], "64t");
  // The eliminated of the second round come next, then those of the first.
  int apres_deux = 0, apres_un = 0;
  for (auto& [nom, st] : fin2)
    if (st[0] == 'e') {
      ++apres_deux;
      const int rang = std::stoi(r[nom]);
      EXPECT_GE(rang, 65) << nom;
      EXPECT_LE(rang, qualifies1) << nom;
    }
  for (auto& [nom, st] : fin1)
    if (st[0] == 'e') {
      ++apres_un;
      EXPECT_GT(std::stoi(r[nom]), qualifies1) << nom;
    }
  EXPECT_EQ(apres_deux, qualifies1 - 64);
  EXPECT_EQ(apres_un, 100 - qualifies1);
  EXPECT_NE(texte_deroulement().find(texte("compe_finie").substr(1)), std::string::npos);

  // Every pool, ranking and table file reads back to the same state.
  ASSERT_TRUE(sauver_poules());
  ASSERT_TRUE(sauver_classements());
  ASSERT_TRUE(sauver_tableaux_modifies());
  const std::string avant = image();
  std::string poules_avant;
  for (int tour = 1; tour <= 2; ++tour)
    for (int k = 1; k <= nb_poules_tour(tour); ++k)
      poules_avant += AloToTexte(get_prop(get_poule(tour, k, "essai"), StrToSym("scores"))) + "\n";
  vider_cache_tableaux();
  vider_poules();
  vider_classements();
  ASSERT_TRUE(charger_poules());
  noms_fichiers_classement();
  initialisation_donnees_tableaux("ouvrir");
  EXPECT_EQ(image(), avant);
  std::string poules_apres;
  for (int tour = 1; tour <= 2; ++tour)
    for (int k = 1; k <= nb_poules_tour(tour); ++k)
      poules_apres += AloToTexte(get_prop(get_poule(tour, k, "essai"), StrToSym("scores"))) + "\n";
  EXPECT_EQ(poules_apres, poules_avant);
  EXPECT_EQ(statuts(classement_stocke("claspou_fin_1")), fin1);
  EXPECT_EQ(statuts(classement_stocke("claspou_fin_2")), fin2);
  actualiser_etat();
  EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
  calculer_clas_gene(false);
  EXPECT_EQ(rangs(classement_stocke("clas_gene")), r);

  // Written in every XML layout, parsed by an outside reader and read back by ours.
  essai::AttenduXml attendu;
  attendu.competiteurs = 100;
  for (int tour = 1; tour <= 2; ++tour)
    for (int k = 1; k <= nb_poules_tour(tour); ++k) {
      const int n = longueur(get_prop(get_poule(tour, k, "essai"), StrToSym("les_tir_feuille")));
      attendu.bouts_poules += n * (n - 1) / 2;
    }
  attendu.matches_tableaux = 63;
  essai::verifier_xml_competition(dossier_.chemin(), attendu);
}

TEST_F(Competition, AWithdrawnFencerKeepsThePlaceOfHisRound) {
  std::vector<Alo*> t = tireurs(16);
  serie("a", 16, 2, "((classement_initial 1 16))");
  groupes("a", 16);
  classement_poules(t);
  ASSERT_TRUE(constituer());
  // Seed 6 abandons against seed 11 in A16; seed 5 is excluded in A16 against seed 12.
  jouer_tout([&](Alo* meilleur, Alo*) -> std::pair<std::string, std::string> {
    if (meilleur == t[5]) return {"A", "3"};
    if (meilleur == t[4]) return {"E", "3"};
    return {"15", "7"};
  });
  ASSERT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
  std::map<std::string, std::string> r = rangs(classement_stocke("clas_gene"));
  // He keeps a place among the losers of A16 (9 to 16), by his seed: first of them.
  EXPECT_EQ(r["T006"], "9t");
  EXPECT_EQ(r["T009"], "10t");
  // The excluded fencer has no place.
  EXPECT_EQ(r.count("T005") ? r["T005"].substr(0, 1) : "", "");
  EXPECT_NE(r["T011"], "");
}

TEST_F(Competition, ATeamCompetitionOfSixteenTeamsRunsThroughItsOrderSheets) {
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  std::vector<Alo*> membres = tireurs(64);
  std::vector<Alo*> equipes;
  TFicheEntites& te = table("equipe");
  for (int i = 1; i <= 16; ++i) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "E%02d", i);
    Alo* e = StrToAlo(std::string("{[nom \"") + nom + "\"]}");
    put_prop(e, StrToSym("equipe"), sym_classe());
    put_prop(e, IntToEnt(i), sym_cle());
    te.inserer_ligne(e);
    equipes.push_back(e);
  }
  std::map<Alo*, std::vector<Alo*>> composition;
  for (size_t e = 0; e < 16; ++e)
    composition[equipes[e]] = std::vector<Alo*>(membres.begin() + static_cast<long>(e * 4),
                                                membres.begin() + static_cast<long>(e * 4 + 4));
  serie("a", 16, 2, "((classement_initial 1 16))");
  groupes("a", 16);
  classement_poules(equipes);
  ASSERT_TRUE(constituer());
  const int rencontres = pour_chaque_match_a_jouer([&](Alo* nom, Alo* tab, Alo* m, int n) {
    Alo* l = liste_match(m);
    // The order sheet, then the relay scores, then the final score.
    FeuilleRencontre f;
    f.match = m;
    f.tableau = tab;
    f.nom_tableau = nom;
    f.numero = n;
    for (int e = 0; e < 2; ++e) {
      const std::vector<Alo*>& mb = composition[nieme(l, e)];
      const char* rangs_bas[] = {"1", "2", "3", "R"};
      const char* rangs_haut[] = {"4", "5", "6", "R"};
      for (int i = 0; i < 8; ++i) {
        f.rangs[e].push_back(i < 4 ? (e == 0 ? rangs_bas : rangs_haut)[i] : "");
        f.tireurs[e].push_back(i < 4 ? mb[static_cast<size_t>(i)] : nullptr);
      }
    }
    ASSERT_TRUE(valider_feuille_rencontre(f));
    std::vector<Alo*> s0, s1;
    for (int k = 1; k <= 9; ++k) {
      s0.push_back(IntToEnt(5 * k));
      s1.push_back(IntToEnt(4 * k));
    }
    put_prop(m, liste2(TListToListe(s0), TListToListe(s1)), StrToSym("scores"));
    const bool premier = nieme_entier(l, M_RANG1) < nieme_entier(l, M_RANG2);
    EtatSaisie s;
    s.sorte = StrToSym("match");
    s.match = decode_match_et_verifie(code_match(nom, n), StrToSym("match"));
    s.score1 = premier ? "45" : "36";
    s.score2 = premier ? "36" : "45";
    ASSERT_TRUE(memoriser_match(s));
  });
  EXPECT_EQ(rencontres, 15);
  EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
  std::map<std::string, std::string> r = rangs(classement_stocke("clas_gene"));
  EXPECT_EQ(r["E01"], "1t");
  EXPECT_EQ(r["E03"], "3t");
  EXPECT_EQ(r["E16"], "16t");
  Alo* finale = match_no(get_tableau(StrToSym("a2")), 1);
  EXPECT_EQ(AloToTexte(car(get_prop(finale, StrToSym("ordre_des_matches")))), "312132123");
  ASSERT_TRUE(sauver_tableaux_modifies());
  const std::string avant = image();
  vider_cache_tableaux();
  initialisation_donnees_tableaux("ouvrir");
  EXPECT_EQ(image(), avant);
  EXPECT_EQ(AloToTexte(car(
                get_prop(match_no(get_tableau(StrToSym("a2")), 1), StrToSym("ordre_des_matches")))),
            "312132123");

  // Written in every XML layout with the relay bouts of each match. The pools layer, which
  // marks the competitors still in the competition, is not part of this run: they are marked
  // here as it would.
  for (Alo* e : equipes) put_prop(e, sym_vrai(), StrToSym("dans_compe"));
  essai::AttenduXml attendu;
  attendu.competiteurs = 16;
  attendu.assauts = 15 * 9;
  essai::verifier_xml_competition(dossier_.chemin(), attendu);
}

TEST_F(Competition, ATieAtTheCutOfAFinishedTableRaisesTheQualifiedAndRunsAgain) {
  std::vector<Alo*> t = tireurs(16);
  Alo* q = serie("q", 16, 16, "((classement_initial 1 16))");
  put_prop(q, IntToEnt(6), StrToSym("qualifies"));
  std::vector<int> r;
  for (int i = 1; i <= 16; ++i) r.push_back(i == 7 ? 6 : i);
  classement_poules(t, r);
  ASSERT_TRUE(constituer());
  port_.montres.clear();
  jouer_tout([](Alo*, Alo*) { return std::make_pair(std::string("15"), std::string("4")); });
  EXPECT_EQ(get_prop_entier(q, StrToSym("qualifies")), 7);
  int montres = 0;
  for (const std::string& m : port_.montres)
    montres += m.find(texte("modif_formu")) != std::string::npos;
  EXPECT_EQ(montres, 1);
}

TEST_F(Competition, WithoutPoolsTheProgressProposesTheFirstTable) {
  tireurs(8);
  serie("a", 8, 2, "((classement_initial 1 8))");
  initialisation_donnees_tableaux("essai");
  EXPECT_EQ(actualiser_etat(), 1);
  EXPECT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("tableaux"));
  EXPECT_EQ(get_prop(formule_, StrToSym("etatTour")), StrToSym("constitution"));
  EXPECT_EQ(get_prop_entier(formule_, StrToSym("nutour")), 1);
  EXPECT_EQ(texte_statut_deroulement(), texte("creation_1er_tab"));
}

TEST_F(Competition, TheProgressListsTheMatchesToEnter) {
  std::vector<Alo*> t = tireurs(8);
  serie("a", 8, 2, "((classement_initial 1 8))");
  classement_poules(t);
  ASSERT_TRUE(constituer());
  actualiser_etat();
  EXPECT_NE(texte_deroulement().find(": C1 C2 C3 C4"), std::string::npos) << texte_deroulement();
  Alo* imp = get_prop(competition_, StrToSym("matches_a_imp"));
  EXPECT_EQ(longueur(imp), 4);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(Competition, TablesByLevelRankEachLevelFromItsWinner) {
  std::vector<Alo*> t = tireurs(8);
  serie("a", 8, 2, "((classement_initial 1 8))");
  put_prop(formule_, IntToEnt(4), StrToSym("tableaux_par_niveau"));
  classement_poules(t);
  bool ok = false;
  classement_initial_tableaux(ok);
  ASSERT_TRUE(ok);
  initialisation_donnees_tableaux("essai");
  Alo* a8 = get_tableau(StrToSym("a8"));
  Alo* a4 = get_tableau(StrToSym("a4"));
  // Level 1: seeds 1 to 4 in matches 1 and 2 of A8 and their final in match 1 of A4; level 2
  // likewise with seeds 5 to 8. The better seed wins everywhere.
  const int places[8] = {0, 3, 1, 2, 4, 7, 5, 6};
  for (int m = 1; m <= 4; ++m) {
    Alo* l = liste_match(match_no(a8, m));
    poser(l, 0, t[static_cast<size_t>(places[2 * m - 2])]);
    poser(l, 1, t[static_cast<size_t>(places[2 * m - 1])]);
    resultat(a8, m, places[2 * m - 2] < places[2 * m - 1] ? 0 : 1);
  }
  for (int m = 1; m <= 2; ++m) {
    Alo* l = liste_match(match_no(a4, m));
    poser(l, 0, t[static_cast<size_t>(4 * (m - 1))]);
    poser(l, 1, t[static_cast<size_t>(4 * (m - 1) + 1)]);
    resultat(a4, m, 0);
  }
  put_prop(formule_, StrToSym("termine"), StrToSym("etat"));
  Alo* lignes = clasmt_tab();
  ASSERT_EQ(longueur(lignes), 8);
  std::vector<std::string> ordre;
  for (Alo* c = lignes; consp(c); c = cdr(c))
    ordre.push_back(get_prop_texte(nieme(car(c), 2), sym_nom()) + ":" +
                    AloToTexte(nieme(car(c), 1)));
  EXPECT_EQ(ordre, (std::vector<std::string>{"T001:1", "T002:2", "T003:3", "T004:4", "T005:5",
                                             "T006:6", "T007:7", "T008:8"}));
}

}  // namespace
}  // namespace valdore

#include "services/document_services.h"

namespace valdore {
namespace {

TEST_F(Competition, RankingDocumentsGoToTheDocumentWindow) {
  struct Documents : ServicesDocuments {
    std::vector<std::string> sous_titres;
    void document_new(Alo* m) override {
      sous_titres.push_back(get_prop_texte(m, StrToSym("le_sous_titre")));
    }
  } docs;
  installer_services_documents(&docs);
  std::vector<Alo*> t = tireurs(3);
  Alo* modele = garder(creer_objet());
  put_prop(modele, StrToSym("g"), StrToSym("typeClas"));
  put_prop(t[0], IntToEnt(2), StrToSym("groupe"));
  Alo* entites = garder(liste2(t[0], t[1]));
  document_classement(modele, entites, "");
  put_prop(modele, StrToSym("E"), StrToSym("typeClas"));
  document_classement(modele, entites, "");
  ASSERT_EQ(docs.sous_titres.size(), 2u);
  EXPECT_EQ(docs.sous_titres[0], texte("clas_gene"));
  EXPECT_EQ(docs.sous_titres[1], texte("clas_des_tab") + " - " + texte("elimines"));
  EXPECT_EQ(get_prop(t[0], StrToSym("groupe")), nullptr);  // cleared except for G and K
  port_.montres.clear();
  document_classement(modele, nullptr, "");
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_EQ(port_.montres[0], texte("liste_vide"));
  installer_services_documents(nullptr);
}

}  // namespace
}  // namespace valdore
