// The current ranking list, the rank lists as FFF files, the television file and the
// timing-system start lists: ties share a rank, withdrawn and already ranked competitors
// are left out, the general ranking renumbered, nation short names from "Nations.csv", and
// separators inside values turned into blanks so that no field shifts.
#include "platform/os.h"
#include "pools/formula.h"
#include "tables/rank_lists.h"
#include "tables/table_fixture.h"

#include <algorithm>

namespace valdore {
namespace {

class ListesRangs : public essai::CompetitionEssai {
 protected:
  void TearDown() override {
    fixer_fichier_nations("");
    CompetitionEssai::TearDown();
  }
  static Alo* ligne(const char* statut, int rang, Alo* e) {
    return liste3(StrToSym(statut), IntToEnt(rang), e);
  }
  static Alo* liste_de(std::vector<Alo*> v) {
    Alo* r = nullptr;
    for (auto it = v.rbegin(); it != v.rend(); ++it) r = cons(*it, r);
    return r;
  }
  static std::vector<std::string> lignes(const std::string& t) {
    std::vector<std::string> r;
    size_t d = 0;
    for (size_t p; (p = t.find("\r\n", d)) != std::string::npos; d = p + 2)
      r.push_back(t.substr(d, p - d));
    return r;
  }
};

TEST_F(ListesRangs, TheCurrentListSharesTiedRanksAndLeavesOutWithdrawnAndRankedCompetitors) {
  std::vector<Alo*> t = tireurs(8);
  for (Alo* e : t) put_prop(e, sym_vrai(), StrToSym("dans_compe"));
  put_prop(t[3], StrToSym("abandon"), StrToSym("status"));
  fixer_etat_formule(StrToSym("tableaux"), StrToSym("en_cours"), 1);
  // T007 was exempted (it counts as qualified); T008's row is an elimination, not a place.
  stocker_classement("clastab_initial", 1,
                     liste_de({ligne("q", 1, t[0]), ligne("q", 1, t[1]), ligne("q", 3, t[2]),
                               ligne("q", 4, t[3]), ligne("q", 5, t[4]), ligne("q", 5, t[5]),
                               ligne("x", 7, t[6]), ligne("e", 8, t[7])}));
  // T005 is already in the general ranking (eliminated).
  stocker_classement("clas_gene", 1, liste_de({ligne("e", 5, t[4])}));
  Alo* l = liste_classement_courant();
  std::vector<std::pair<std::string, int>> r;
  for (Alo* c = l; consp(c); c = cdr(c)) {
    r.emplace_back(get_prop_texte(car(c), sym_nom()), get_prop_entier(car(c), StrToSym("rang")));
    EXPECT_EQ(get_prop(car(c), StrToSym("groupe")), StrToSym("qualifie"));
  }
  liberer_cellules(l);
  const std::vector<std::pair<std::string, int>> attendu = {
      {"T001", 1}, {"T002", 1}, {"T003", 3}, {"T006", 4}, {"T007", 5}};
  EXPECT_EQ(r, attendu);
  // While the first round is composed there is no current list.
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  EXPECT_EQ(liste_classement_courant(), nullptr);
}

TEST_F(ListesRangs, TheGeneralRankingIsRenumberedFromANewFirstRank) {
  std::vector<Alo*> t = tireurs(20);
  std::vector<Alo*> gene;
  for (int i = 0; i < 20; ++i) gene.push_back(ligne("e", i + 1, t[static_cast<size_t>(i)]));
  stocker_classement("clas_gene", 1, liste_de(gene));
  int nombre = 0;
  // Ranks 9 to 16 written as 1 to 8.
  const std::vector<std::string> l = lignes(texte_liste_rangs(2, 9, 16, -8, nombre));
  EXPECT_EQ(nombre, 20);
  ASSERT_EQ(l.size(), 2u + 8u);
  EXPECT_EQ(l[2].substr(0, 5), "T009,");
  for (size_t i = 2; i < l.size(); ++i) {
    const std::string apres = l[i].substr(l[i].rfind(";") + 1);
    EXPECT_EQ(apres.substr(0, apres.find(',')), std::to_string(i - 1)) << l[i];
  }
  // Every fencer with its series, whatever it is.
  for (size_t i = 0; i < t.size(); ++i)
    put_prop(t[i], IntToEnt(static_cast<int>(100 + i)), StrToSym("serie"));
  EXPECT_EQ(lignes(texte_liste_rangs(0, 1, 9999, 0, nombre)).size(), 2u + 20u);
  // The marks are cleared afterwards (by the pools layer; here a stand-in).
  int vide = 0;
  EXPECT_TRUE(texte_liste_rangs(1, 1, 9999, 0, vide).empty());
  EXPECT_EQ(vide, 0);
}

TEST_F(ListesRangs, TheTelevisionFileUsesTheNationShortNamesAndKeepsItsColumns) {
  std::vector<Alo*> t = tireurs(2);
  TFicheEntites& tn = table("nation");
  Alo* fra = StrToAlo("{[nom \"FRA\"]}");
  put_prop(fra, StrToSym("nation"), sym_classe());
  tn.inserer_ligne(fra);
  put_prop(t[0], fra, StrToSym("nation1"));
  put_prop(t[0], IntToEnt(7), StrToSym("dossard"));
  put_prop(t[1], StrToChaine("DE;LA\r\nTOUR"), sym_nom());
  put_prop(t[1], nullptr, StrToSym("dossard"));
  // Without the nations file nothing is written.
  fixer_fichier_nations(dossier_ / "absent.csv");
  EXPECT_TRUE(texte_fichier_television(true).empty());
  EXPECT_FALSE(ecrire_fichier_television(dossier_ / "tv.csv", true));
  EXPECT_FALSE(fichier_existe(dossier_ / "tv.csv"));
  essai::poser(dossier_ / "Nations.csv",
               "1;FR;x;Not a nation;\r\n2;FRA;France;FRANCE TRES LONG NOM "
               "ICI;\r\n\r\n3;GER;Germany;GERMANY;\r\n");
  fixer_fichier_nations(dossier_ / "Nations.csv");
  EXPECT_EQ(nom_tv_pays("fra"), "FRANCE TRES LONG N");
  EXPECT_EQ(nom_tv_pays("FR"), "");
  const std::vector<std::string> l = lignes(texte_fichier_television(true));
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "Athlete_ID;NAMES;Short_TV_Name;NOC_Code;Country_Short_TV_Name");
  EXPECT_EQ(l[1].substr(0, 2), "7;");
  EXPECT_EQ(l[1].substr(l[1].size() - 23), ";FRA;FRANCE TRES LONG N");
  // The separator and the line break inside the name are blanks: still five columns.
  EXPECT_EQ(std::count(l[2].begin(), l[2].end(), ';'), 4) << l[2];
  EXPECT_EQ(l[2].substr(0, 3), "();");
  // Appending adds the lines without a header.
  ASSERT_TRUE(ecrire_fichier_television(dossier_ / "tv.csv", true));
  ASSERT_TRUE(ecrire_fichier_television(dossier_ / "tv.csv", false));
  EXPECT_EQ(lignes(essai::lire(dossier_ / "tv.csv")).size(), 5u);
}

TEST_F(ListesRangs, TimingStartListsHaveFourDigitBibsAndNoStraySeparator) {
  std::vector<Alo*> t = tireurs(3);
  for (Alo* e : t) put_prop(e, StrToSym("present"), StrToSym("presence"));
  put_prop(t[0], IntToEnt(7), StrToSym("dossard"));
  put_prop(t[1], IntToEnt(12), StrToSym("dossard"));
  put_prop(t[1], StrToChaine("A|B"), sym_nom());
  put_prop(t[1], sym_feminin(), sym_sexe());
  put_prop(t[2], nullptr, StrToSym("dossard"));
  fixer_etat_formule(StrToSym("debut"), nullptr, 0);
  const auto fichiers = textes_chronometrage();
  ASSERT_EQ(fichiers.size(), 1u);
  const std::vector<std::string> l = lignes(fichiers[0].second);
  ASSERT_EQ(l.size(), 2u);  // the third has no bib
  EXPECT_EQ(l[0].substr(0, 9), "N|0|0007|");
  EXPECT_EQ(l[0].substr(l[0].size() - 2), "|2");
  EXPECT_EQ(l[1].substr(0, 9), "N|1|0012|");
  EXPECT_EQ(std::count(l[1].begin(), l[1].end(), '|'), 5) << l[1];
  EXPECT_EQ(nom_fichier_chronometrage("/d/Equipes.sl", "-Info"), "/d/Equipes-Info.sl");
  EXPECT_EQ(nom_fichier_chronometrage("/d/Equipes", "-Tir"), "/d/Equipe-Tirs");
}

}  // namespace
}  // namespace valdore
