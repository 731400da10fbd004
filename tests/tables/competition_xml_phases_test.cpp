// The phases of the competition XML file on small cases: a pool whose stored order of bouts
// does not fit is written in the natural order, a table with a bye writes the missing
// competitor as an empty element and the other as winner, a fourth fencer replaces a
// fencer in the relays from the replacement on, and a competition in the composition of its
// first round writes an empty Phases element.
#include "pools/pool_store.h"
#include "tables/competition_xml_phases.h"
#include "tables/constitution.h"
#include "tables/table_fixture.h"

namespace valdore {
namespace {

class PhasesXml : public essai::CompetitionEssai {
 protected:
  void TearDown() override {
    vider_poules();
    CompetitionEssai::TearDown();
  }
  static std::vector<std::string> lignes_de(const std::string& t, const std::string& morceau) {
    std::vector<std::string> r;
    size_t d = 0;
    for (size_t p; (p = t.find("\r\n", d)) != std::string::npos; d = p + 2) {
      const std::string l = t.substr(d, p - d);
      if (l.find(morceau) != std::string::npos) r.push_back(l);
    }
    return r;
  }
  OptionsXml etendu() {
    OptionsXml o;
    o.lire_classement = [](const std::string& nom) { return classement_stocke(nom); };
    return o;
  }
};

TEST_F(PhasesXml, APoolWhoseOrderDoesNotFitIsWrittenInTheNaturalOrder) {
  std::vector<Alo*> t = tireurs(5);
  Alo* l = nullptr;
  for (int i = 4; i >= 0; --i) l = cons(t[static_cast<size_t>(i)], l);
  Alo* p = poule(1, 1, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  Alo* faux = cons(IntToEnt(1), cons(IntToEnt(2), nullptr));
  put_prop(p, faux, StrToSym("ordre_des_matches"));
  mettre_poule_cache(1, 1, p);
  std::string r;
  EcrirePouleXML(r, 1, 1, etendu());
  // Ten bouts: (1,2) (1,3) (1,4) (1,5) (2,3) ...
  EXPECT_EQ(lignes_de(r, "<Match ").size(), 10u);
  Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
  const std::vector<std::string> tireurs_lignes = lignes_de(r, "          <Tireur ");
  ASSERT_EQ(tireurs_lignes.size(), 20u);
  auto ref = [&](int place) {
    return "REF=\"" + AloToTexte(get_prop(nieme(feuille, place - 1), sym_cle())) + "\"";
  };
  const int attendu[][2] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NE(tireurs_lignes[static_cast<size_t>(2 * k)].find(ref(attendu[k][0])),
              std::string::npos)
        << k;
    EXPECT_NE(tireurs_lignes[static_cast<size_t>(2 * k + 1)].find(ref(attendu[k][1])),
              std::string::npos)
        << k;
  }
}

TEST_F(PhasesXml, AByeIsAnEmptyElementAndTheOtherWinsInTheTable) {
  std::vector<Alo*> t = tireurs(3);
  serie("a", 4, 2, "((classement_initial 1 4))");
  groupes("a", 4);
  classement_poules(t);
  ASSERT_TRUE(constituer());
  std::string r;
  ecrire_phases_xml(r, etendu());
  // The bye of the A4 (the final's second place, still undecided, is empty too).
  ASSERT_EQ(lignes_de(r, "<Tireur/>").size(), 2u) << r;
  // The match holding the bye: the seed alone is the winner.
  const size_t p = r.find("<Tireur/>");
  const size_t debut = r.rfind("<Match ", p), fin = r.find("</Match>", p);
  const std::string match = r.substr(debut, fin - debut);
  EXPECT_NE(match.find("Statut=\"V\""), std::string::npos) << match;
  EXPECT_EQ(match.find("Cote="), std::string::npos) << match;
  EXPECT_NE(r.find("<PhaseDeTableaux PhaseID=\"PhaseTableaux1\" ID=\"1\" "), std::string::npos);
}

TEST_F(PhasesXml, TheFederationLayoutBefore2019LeavesOutTheByeThatTheExtendedOneWrites) {
  std::vector<Alo*> t = tireurs(3);
  serie("a", 4, 2, "((classement_initial 1 4))");
  groupes("a", 4);
  classement_poules(t);
  ASSERT_TRUE(constituer());
  OptionsXml o = etendu();
  o.avant_2019 = true;
  std::string r;
  ecrire_phases_xml(r, o);
  EXPECT_NE(r.find("<Tireur REF=\"0\" Score=\"0\" "), std::string::npos) << r;
  EXPECT_EQ(lignes_de(r, "<Match ").size(), 3u);
  o.etendu = false;
  r.clear();
  ecrire_phases_xml(r, o);
  // Only the match of two known competitors.
  EXPECT_EQ(lignes_de(r, "<Match ").size(), 1u) << r;
  EXPECT_EQ(r.find("REF=\"0\""), std::string::npos);
  EXPECT_NE(r.find("<PhaseDeTableaux PhaseID=\"PhaseTableaux1\" ID=\"1\" >"), std::string::npos);
}

TEST_F(PhasesXml, TwoSeriesFromTheInitialRankingMakeTwoTablePhases) {
  std::vector<Alo*> t = tireurs(4);
  serie("a", 4, 2, "((classement_initial 1 4))");
  serie("b", 4, 2, "((classement_initial 1 4))");
  Alo* l = nullptr;
  for (int i = 3; i >= 0; --i)
    l = cons(liste3(StrToSym("q"), IntToEnt(i + 1), t[static_cast<size_t>(i)]), l);
  stocker_classement("clastab_initial", 1, l);
  Alo* b = nullptr;
  for (int i = 1; i >= 0; --i)
    b = cons(liste3(StrToSym("q"), IntToEnt(i + 1), t[static_cast<size_t>(i)]), b);
  stocker_classement("clastab_init_b", 1, b);
  fixer_etat_formule(StrToSym("termine"), nullptr, 0);
  std::string r;
  ecrire_phases_xml(r, etendu());
  EXPECT_NE(r.find("<PhaseDeTableaux PhaseID=\"PhaseTableaux1\" ID=\"1\" "
                   "PhaseSuivanteDesQualifies=\"PhaseTableaux2\" >"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("<PhaseDeTableaux PhaseID=\"PhaseTableaux2\" ID=\"2\" >"), std::string::npos)
      << r;
  // The first phase: the entrants of the second are its qualified, the others eliminated.
  const size_t deux = r.find("PhaseTableaux2\" ID");
  const std::string premiere = r.substr(0, deux);
  EXPECT_EQ(lignes_de(premiere, "Statut=\"Q\"").size(), 2u) << premiere;
  EXPECT_EQ(lignes_de(premiere, "Statut=\"N\"").size(), 2u) << premiere;
  EXPECT_EQ(lignes_de(r.substr(deux), "<Tireur REF=").size(), 2u);
}

TEST_F(PhasesXml, TheFourthFencerReplacesTheReplacedFencerFromItsRelayOn) {
  std::vector<Alo*> t = tireurs(8);
  Alo* match = creer_objet();
  incr_compte(match);
  std::vector<Alo*> s0, s1;
  for (int k = 1; k <= 9; ++k) {
    s0.push_back(IntToEnt(5 * k));
    s1.push_back(IntToEnt(4 * k));
  }
  put_prop(match, liste2(TListToListe(s0), TListToListe(s1)), StrToSym("scores"));
  put_prop(match,
           liste2(TListToListe(std::vector<Alo*>(t.begin(), t.begin() + 4)),
                  TListToListe(std::vector<Alo*>(t.begin() + 4, t.end()))),
           StrToSym("tireur"));
  put_prop(match, liste2(StrToChaine("123231312"), StrToChaine("456564645")),
           StrToSym("ordre_des_matches"));
  // The first team's fencer of relay 5 (its 2nd, digit 2... here the 5th digit is 3) is
  // replaced by its fourth from relay 5 on.
  put_prop(match, liste2(IntToEnt(5), IntToEnt(0)), StrToSym("remplacement"));
  std::string r;
  EcrireAssautsXML(r, match, etendu());
  const std::vector<std::string> l = lignes_de(r, "<Tireur ");
  ASSERT_EQ(l.size(), 18u);
  auto ref_de = [](Alo* e) { return "REF=\"" + AloToTexte(get_prop(e, sym_cle())) + "\""; };
  // Relays 1 to 9 of the first team: 1 2 3 2 3 1 3 1 2, the 3 from relay 5 on being the 4th.
  const int attendu[] = {0, 1, 2, 1, 3, 0, 3, 0, 1};
  for (int k = 0; k < 9; ++k)
    EXPECT_NE(l[static_cast<size_t>(2 * k)].find(ref_de(t[static_cast<size_t>(attendu[k])])),
              std::string::npos)
        << k + 1;
  EXPECT_NE(l[0].find("Score=\"5\" Cote=\"D\""), std::string::npos) << l[0];
  EXPECT_NE(l[1].find(ref_de(t[4])), std::string::npos);
  dereferencer(match);
}

TEST_F(PhasesXml, TheCompositionOfTheFirstRoundWritesNoPhase) {
  tireurs(4);
  ligne_formule("tour_de_poules", garder(creer_objet()));
  fixer_etat_formule(StrToSym("poules"), StrToSym("constitution"), 1);
  std::string r;
  ecrire_phases_xml(r, etendu());
  EXPECT_EQ(r, "");
}

}  // namespace
}  // namespace valdore
