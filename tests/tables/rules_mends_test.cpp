// The results of the tables against the published rules of fencing: an excluded fencer has
// no place and nobody else moves, the losers of one round are placed by their seed (only the
// two losing semi-finalists share the third place), a fencer who withdraws in the tables
// keeps the place of his round marked as not finished; the initial ranking of the tables
// takes only the qualified who may still fence; and the ranking documents with their
// versions, second language, short statuses and bars, and the republication asked.
#include "base/texts.h"
#include "entities/document_versions.h"
#include "lang/lists.h"
#include "platform/dialogs.h"
#include "services/document_services.h"
#include "services/web_services.h"
#include "tables/constitution.h"
#include "tables/general_ranking.h"
#include "tables/table_fixture.h"
#include "tables/table_rankings.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace valdore {
namespace {

class ReglesTableaux : public essai::CompetitionEssai {
 protected:
  // 16 fencers in a series A16 to A2 from a round of pools of `n` fencers whose first 16
  // qualified (the others eliminated), constituted.
  std::vector<Alo*> tableau_de_16(int n, const std::vector<int>& rangs = {}) {
    std::vector<Alo*> t = tireurs(n);
    for (Alo* e : t) put_prop(e, StrToSym("present"), StrToSym("presence"));
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    tour(1, t, 16);
    classement_poules(std::vector<Alo*>(t.begin(), t.begin() + 16), rangs);
    EXPECT_TRUE(constituer());
    return t;
  }

  // The row of the named competitor in a ranking.
  static Alo* ligne_de(Alo* lignes, const std::string& nom) {
    for (Alo* c = lignes; consp(c); c = cdr(c))
      if (get_prop_texte(nieme(car(c), 2), sym_nom()) == nom) return car(c);
    return nullptr;
  }

  // Every bout won by the better seed 15 to 7, except the bout of the better seed's round
  // (1 for his first bout) that `sortie` gives a status letter for.
  void jouer(const std::map<Alo*, std::pair<int, std::string>>& sortie) {
    std::map<Alo*, int> bouts;
    jouer_tout([&](Alo* meilleur, Alo*) -> std::pair<std::string, std::string> {
      const int n = ++bouts[meilleur];
      auto it = sortie.find(meilleur);
      if (it != sortie.end() && it->second.first == n) return {it->second.second, "3"};
      return {"15", "7"};
    });
    ASSERT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
  }
};

TEST_F(ReglesTableaux, AnExcludedFencerHasNoPlaceAndNobodyElseMoves) {
  std::vector<Alo*> t = tableau_de_16(20);
  // Seed 5 is excluded in A16 against seed 12; seed 3, who won A16, is excluded in A8.
  jouer({{t[4], {1, "E"}}, {t[2], {2, "E"}}});
  EXPECT_EQ(get_prop(t[4], StrToSym("status")), StrToSym("exclusion"));
  EXPECT_EQ(get_prop(t[2], StrToSym("status")), StrToSym("exclusion"));
  // Leaving the earlier table's winners out is no surprise: no fencer is reported there.
  for (const std::string& m : port_.montres)
    EXPECT_EQ(m.find(texte("changer_statut").substr(1)), std::string::npos) << m;
  Alo* gene = classement_stocke("clas_gene");
  std::map<std::string, std::string> r = rangs(gene);
  // Both are listed at the end without a place, as excluded.
  for (const char* nom : {"T003", "T005"}) {
    Alo* l = ligne_de(gene, nom);
    ASSERT_NE(l, nullptr) << nom;
    EXPECT_EQ(nieme(l, 1), nullptr) << nom;
    EXPECT_EQ(nieme(l, 4), StrToSym("exclusion")) << nom;
  }
  // The tables rank the others where their round places them: seed 6 beat seed 3 and lost
  // in the semi-final, seed 12 beat seed 5 and lost in A8; once the competition is finished
  // the places close up behind the two scratched.
  EXPECT_EQ(r["T001"], "1t");
  EXPECT_EQ(r["T006"], "3t");
  EXPECT_EQ(r["T007"], "5t");
  EXPECT_EQ(r["T012"], "7t");
  EXPECT_EQ(r["T009"], "8t");
  EXPECT_EQ(r["T016"], "14t");
  // The fencers eliminated after the pools follow the last place of the tables directly:
  // neither excluded fencer comes back among them.
  EXPECT_EQ(r["T017"], "15p");
  EXPECT_EQ(r["T020"], "18p");
  EXPECT_EQ(longueur(gene), 20);
}

TEST_F(ReglesTableaux, AnExclusionThatFailsToBeStoredLeavesTheStatusAsItWas) {
  std::vector<Alo*> t = tableau_de_16(16);
  struct Panne : essai::CrochetsEssai {
    void maj_match_gen(Alo*, int) override { throw std::runtime_error("disque plein"); }
  } panne;
  panne.dossier = crochets_.dossier;
  installer_crochets_tableaux(&panne);
  Alo* nom = StrToSym("a16");
  EtatSaisie s;
  s.sorte = StrToSym("match");
  s.match = decode_match_et_verifie(code_match(nom, 1), StrToSym("match"));
  ASSERT_TRUE(s.match.valide);
  Alo* l = liste_match(match_no(get_tableau(nom), 1));
  Alo* exclu = nieme(l, 0);
  s.score1 = "E";
  s.score2 = "3";
  EXPECT_FALSE(memoriser_match(s));
  installer_crochets_tableaux(&crochets_);
  EXPECT_EQ(get_prop(exclu, StrToSym("status")), nullptr);
  EXPECT_EQ(nieme(l, M_VAINQUEUR), nullptr);
  // Stored, the exclusion gives the status; a score typed over it gives the normal one back.
  EXPECT_TRUE(memoriser_match(s));
  EXPECT_EQ(get_prop(exclu, StrToSym("status")), StrToSym("exclusion"));
  s.score1 = "15";
  s.score2 = "3";
  s.match = decode_match_et_verifie(code_match(nom, 1), StrToSym("match"));
  EXPECT_TRUE(memoriser_match(s));
  EXPECT_EQ(get_prop(exclu, StrToSym("status")), StrToSym("normal"));
}

TEST_F(ReglesTableaux, LosersOfOneRoundArePlacedByTheirSeedAndOnlyTheSemiFinalistsShareThird) {
  // Seeds 9 and 10 were equal after the pools; the draw decides which is seed 9.
  std::vector<Alo*> t = tableau_de_16(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 11, 12, 13, 14, 15, 16});
  Alo* premier = EntToInt(cadr(get_prop(t[8], StrToSym("RangInitClas")))) == 9 ? t[8] : t[9];
  Alo* second = premier == t[8] ? t[9] : t[8];
  // Their names sort the other way round: only the seed orders them.
  put_prop(premier, StrToChaine("Z09"), sym_nom());
  put_prop(second, StrToChaine("A09"), sym_nom());
  jouer({});
  Alo* gene = classement_stocke("clas_gene");
  Alo* lp = ligne_de(gene, "Z09");
  Alo* ls = ligne_de(gene, "A09");
  ASSERT_TRUE(lp && ls);
  EXPECT_EQ(nieme_entier(lp, 1), 9);
  EXPECT_EQ(nieme_entier(ls, 1), 10);
  std::map<std::string, std::string> r = rangs(gene);
  EXPECT_EQ(r["T011"], "11t");
  EXPECT_EQ(r["T003"], "3t");
  EXPECT_EQ(r["T004"], "3t");
  EXPECT_EQ(r["T005"], "5t");
}

TEST_F(ReglesTableaux, AFencerWhoWithdrawsInTheTablesKeepsThePlaceOfHisRoundMarkedAsNotFinished) {
  std::vector<Alo*> t = tableau_de_16(16);
  // Seed 6 abandons in A16 (his status left as it was); seed 2 abandons in A4.
  jouer({{t[5], {1, "A"}}, {t[1], {3, "A"}}});
  Alo* gene = classement_stocke("clas_gene");
  Alo* l6 = ligne_de(gene, "T006");
  Alo* l2 = ligne_de(gene, "T002");
  ASSERT_TRUE(l6 && l2);
  EXPECT_EQ(nieme_entier(l6, 1), 9);
  EXPECT_EQ(nieme(l6, 4), StrToSym("abandon"));
  EXPECT_EQ(nieme_entier(l2, 1), 3);
  EXPECT_EQ(nieme(l2, 4), StrToSym("abandon"));
  EXPECT_EQ(nieme(ligne_de(gene, "T009"), 4), nullptr);
  // The ranking document shows the short status of the withdrawal.
  struct Documents : ServicesDocuments {
    void document_new(Alo*) override {}
  } docs;
  installer_services_documents(&docs);
  Alo* modele = garder(creer_objet());
  put_prop(modele, StrToSym("g"), StrToSym("typeClas"));
  Alo* entites = garder(liste_par_rangs(gene));
  document_classement(modele, entites, "");
  EXPECT_EQ(get_prop(t[5], StrToSym("statut_clas")), StrToSym("DNF"));
  EXPECT_EQ(get_prop(t[8], StrToSym("statut_clas")), nullptr);
  installer_services_documents(nullptr);
}

TEST_F(ReglesTableaux, TheInitialRankingOfTheTablesTakesOnlyTheQualifiedWhoMayStillFence) {
  std::vector<Alo*> t = tireurs(10);
  serie("a", 8, 2, "((classement_initial 1 8))");
  // Ten after the pools: the first exempted, the third withdrew since, the last two
  // eliminated.
  Alo* l = nullptr;
  for (int i = 10; i-- > 0;)
    l = cons(liste3(StrToSym(i == 0   ? "x"
                             : i >= 8 ? "e"
                                      : "q"),
                    IntToEnt(i + 1), t[static_cast<size_t>(i)]),
             l);
  stocker_classement("clas_fin_poules", 100, l);
  tours_.push_back(ligne_formule("tour_de_poules", garder(creer_objet())));
  put_prop(t[2], StrToSym("abandon"), StrToSym("status"));
  TFicheEntites* fiche = fiche_table(StrToSym("tireur"));
  ASSERT_NE(fiche, nullptr);
  fiche->nb_sauvegardes_differees = 0;
  ASSERT_TRUE(constituer());
  Alo* initial = clastab_initial();
  ASSERT_EQ(longueur(initial), 7);
  EXPECT_EQ(nieme(car(initial), 0), StrToSym("q"));
  EXPECT_EQ(ligne_de(initial, "T003"), nullptr);
  EXPECT_EQ(nieme_entier(ligne_de(initial, "T004"), 1), 3);
  EXPECT_EQ(nieme_entier(ligne_de(initial, "T008"), 1), 7);
  // The withdrawn fencer was reported and stays withdrawn.
  EXPECT_EQ(get_prop(t[2], StrToSym("status")), StrToSym("abandon"));
  // The initial ranks of the entrants go to the fencers' file.
  EXPECT_EQ(EntToInt(car(get_prop(t[3], StrToSym("RangInitClas")))), 3);
  EXPECT_EQ(fiche->nb_sauvegardes_differees, 1);
}

TEST_F(ReglesTableaux, AModelSortedByRankMarksTheLastOfEachPart) {
  std::vector<Alo*> t = tireurs(24);
  serie("a", 16, 2, "((classement_initial 1 16))");
  groupes("a", 16);
  tour(1, t, 20);
  tour(2, std::vector<Alo*>(t.begin(), t.begin() + 20), 16);
  classement_poules(std::vector<Alo*>(t.begin(), t.begin() + 16));
  ASSERT_TRUE(constituer());
  jouer({});
  Alo* modele = garder(creer_objet());
  put_prop(modele, StrToSym("ordre_rang"), StrToSym("ordre_select"));
  ASSERT_NE(clasmt_gene(modele), nullptr);
  // The last of the tables part, then the last of the second round's eliminated.
  EXPECT_EQ(get_prop(t[15], StrToSym("barre")), IntToEnt(2));
  EXPECT_EQ(get_prop(t[19], StrToSym("barre")), IntToEnt(1));
  int marques = 0;
  for (Alo* e : t) marques += get_prop(e, StrToSym("barre")) != nullptr;
  EXPECT_EQ(marques, 2);
  // Without such a model the marks go.
  clasmt_gene(nullptr);
  for (Alo* e : t) EXPECT_EQ(get_prop(e, StrToSym("barre")), nullptr);
}

class DocumentsClassement : public ReglesTableaux {
 protected:
  struct Documents : ServicesDocuments {
    Alo* dernier = nullptr;
    void document_new(Alo* m) override { dernier = m; }
  };
  void SetUp() override {
    ReglesTableaux::SetUp();
    installer_services_documents(&docs_);
    installer_dialogues(&dialogues_);
    modele_ = garder(creer_objet());
    entites_ = garder(liste1(tireurs(1)[0]));
  }
  void TearDown() override {
    fixer_mode_FIE(false);
    installer_dialogues(nullptr);
    ReglesTableaux::TearDown();
  }
  Alo* document(const char* type) {
    put_prop(modele_, StrToSym(type), StrToSym("typeClas"));
    docs_.dernier = nullptr;
    document_classement(modele_, entites_, "Titre");
    return docs_.dernier;
  }
  Documents docs_;
  DialoguesEnregistres dialogues_;
  Alo* modele_ = nullptr;
  Alo* entites_ = nullptr;
};

TEST_F(DocumentsClassement, InTheOfficialRulesModeTheDocumentCarriesItsVersion) {
  fixer_mode_FIE(true);
  put_prop(competition_, IntToEnt(3), StrToSym("NoVersionClasGene"));
  put_prop(competition_, nouveau_decimal(46000.5), StrToSym("DateVersionClasGene"));
  // The version dialog is closed without a change: version 3 stands.
  int montres = 0;
  bool suivante = false;
  installer_dialogue_version(
      [&](const std::string&, const std::string&, const std::string&, const VersionDocument& v) {
        ++montres;
        return suivante ? std::optional<int>(v.numero + 1) : std::nullopt;
      });
  Alo* m = document("G");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(get_prop(m, StrToSym("NoVersion")), IntToEnt(3));
  EXPECT_NEAR(DecToReal(get_prop(m, StrToSym("DateVersion"))), 46000.5, 1e-9);
  EXPECT_EQ(get_prop_texte(m, StrToSym("fe_fie")), "FE_FIE_0011");
  EXPECT_EQ(montres, 1);
  // Passing to the next version there: the document carries version 4.
  suivante = true;
  m = document("G");
  EXPECT_EQ(get_prop(m, StrToSym("NoVersion")), IntToEnt(4));
  EXPECT_EQ(lire_version_document("ClasGene", competition_).numero, 4);
  suivante = false;
  // The ranking of the tables keeps its own versions; the lists of competitors have none.
  m = document("T");
  EXPECT_EQ(get_prop(m, StrToSym("NoVersion")), IntToEnt(0));
  EXPECT_EQ(get_prop(m, StrToSym("fe_fie")), nullptr);
  const int avant = montres;
  document("L");
  EXPECT_EQ(montres, avant);
  // Outside the official-rules mode: version 0 and no form code.
  fixer_mode_FIE(false);
  m = document("G");
  EXPECT_EQ(get_prop(m, StrToSym("NoVersion")), IntToEnt(0));
  EXPECT_EQ(get_prop(m, StrToSym("fe_fie")), nullptr);
}

TEST_F(DocumentsClassement, ASecondDocumentLanguageExtendsTheSubtitle) {
  EtatLangues avant = etat_langues();
  ajouter_texte(table_documents(), "clas_gene", "Overall ranking");
  ajouter_texte(table_documents(), "clas_des_tab", "Ranking of the tables");
  ajouter_texte(table_documents(), "elimines", "eliminated");
  etat_langues().code_principal = "fra";
  etat_langues().code_documents = "eng";
  EXPECT_EQ(get_prop_texte(document("G"), StrToSym("le_sous_titre")),
            texte("clas_gene") + "|Overall ranking");
  EXPECT_EQ(
      get_prop_texte(document("E"), StrToSym("le_sous_titre")),
      texte("clas_des_tab") + " - " + texte("elimines") + "|Ranking of the tables - eliminated");
  // The given title of a J document has no key to take in the other language.
  EXPECT_EQ(get_prop_texte(document("J"), StrToSym("le_sous_titre")), "Titre");
  // The documents language being the main one adds nothing.
  etat_langues().code_documents = "fra";
  EXPECT_EQ(get_prop_texte(document("G"), StrToSym("le_sous_titre")), texte("clas_gene"));
  liberer_textes(table_documents());
  etat_langues() = avant;
}

TEST_F(DocumentsClassement, StatusesShowTheirShortCodeUnlessTheCompetitionWordsThemAbandon) {
  struct Cas {
    const char* statut;
    const char* type_rep;
    Alo* attendu;
  };
  const Cas cas[] = {{"abandon", "dnf", StrToSym("DNF")},
                     {"exclusion", "dnf", StrToSym("EXC")},
                     {"forfait", "dnf", StrToSym("DNS")},
                     {"e", "dnf", StrToSym("e")},
                     {"abandon", "abandon", StrToSym("abandon")}};
  Alo* e = car(entites_);
  for (const Cas& c : cas) {
    put_prop(competition_, StrToSym(c.type_rep), StrToSym("type_rep_statut"));
    put_prop(e, StrToSym(c.statut), StrToSym("statut_clas"));
    document("G");
    EXPECT_EQ(get_prop(e, StrToSym("statut_clas")), c.attendu) << c.statut << " " << c.type_rep;
  }
}

TEST_F(ReglesTableaux, TheGeneralRankingAsksForARepublicationThroughTheWebServices) {
  struct Web : ServicesWeb {
    int demandes = 0;
    void demander_republication() override { ++demandes; }
  } web;
  installer_services_web(&web);
  std::vector<Alo*> t = tableau_de_16(16);
  jouer({});
  const int avant = web.demandes;
  calculer_clas_gene(true);
  EXPECT_EQ(web.demandes, avant + 1);
  EXPECT_EQ(get_prop(competition_, StrToSym("ModifWeb_clasfin")), nullptr);
  calculer_clas_gene(false);
  EXPECT_EQ(web.demandes, avant + 1);
  EXPECT_EQ(get_prop(competition_, StrToSym("ModifWeb_clasfin")), sym_vrai());
  installer_services_web(nullptr);
}

}  // namespace
}  // namespace valdore
