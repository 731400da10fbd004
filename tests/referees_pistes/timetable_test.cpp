// The timetable: piste lists and typed times, the global, formula, step-by-step and colour
// fillings of the pools of a round and of a table, the checks of the lines and the writing
// of the times, pistes and settings.
#include "lang/dates.h"
#include "lang/symbol_lookup.h"
#include "referees_pistes/piste_fixture.h"

namespace valdore {
namespace {

std::string joindre(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& x : v) r += (r.empty() ? "" : " ") + x;
  return r;
}

class Horaires : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    put_prop(competition_, new Chaine("1 2 3 4 5 Blue Yellow"), sym("noms_pistes"));
  }
  // A table's state of `places` matches, the first `finis` of them finished.
  static PistesHeures tableau(int places, int finis = 0) {
    PistesHeures ph;
    ph.poules = false;
    ph.nb_places = places;
    ph.nb_a_placer = places - finis;
    for (int k = 1; k <= places; ++k) {
      LignePistesHeures l;
      l.place = k;
      l.a_placer = k > finis;
      ph.lignes.push_back(l);
    }
    return ph;
  }
  // The parameters of a global filling on times (cycle 0).
  static void regler(PistesHeures& ph, const char* pistes, const char* heure1,
                     const char* intervalle, int nombre) {
    ph.pistes = pistes;
    ph.heure1 = heure1;
    ph.intervalle = intervalle;
    ph.nombre = nombre;
    ph.cycle = 0;
  }
  // "piste@time" of every line ("-" for a line without).
  static std::string lignes(const PistesHeures& ph) {
    std::string r;
    for (const LignePistesHeures& l : ph.lignes)
      r += (r.empty() ? "" : " ") +
           (l.a_placer ? l.piste + "@" + texte_heure(l.heure) : std::string("-"));
    return r;
  }
  // The number of lines of each piste.
  static std::map<std::string, int> par_piste(const PistesHeures& ph) {
    std::map<std::string, int> r;
    for (const LignePistesHeures& l : ph.lignes)
      if (!l.piste.empty()) ++r[l.piste];
    return r;
  }
};

TEST_F(Horaires, PisteListsRangesNamesAndTheCap) {
  struct Cas {
    const char* texte;
    const char* pistes;
  } cas[] = {
      {"1-4 7 9", "1 2 3 4 7 9"}, {"4-1", "4-1"},
      {"1-3 A-B", "1 2 3 A-B"},  // a dash between letters names a piste
      {"Red-2 3-", "Red-2 3-"},   {"Blue 5 5 Blue", "Blue 5 5 Blue"},
      {"  007  ", "7"},
  };
  for (const Cas& c : cas) EXPECT_EQ(joindre(pistes_de_texte(c.texte)), c.pistes) << c.texte;
  bool coupee = false;
  EXPECT_EQ(pistes_de_texte("1-5000", &coupee).size(), 1024u);
  EXPECT_TRUE(coupee);
  pistes_de_texte("1-1024", &coupee);
  EXPECT_FALSE(coupee);
  EXPECT_EQ(joindre(pistes_non_utilisees(pistes_de_texte("1 blue 9 Green"))), "9 Green");
  Alo* l = liste_pistes_de_texte("1-2 Blue");
  EXPECT_EQ(AloToTexte(l), "(1 2 Blue)");
  EXPECT_EQ(nieme(l, 2)->genre(), Genre::chaine);
  liberer(l);
}

TEST_F(Horaires, TypedTimesAndIntervals) {
  struct Cas {
    const char* texte;
    int minutes;
  } cas[] = {{"9:30", 570}, {" 8 ", 480},  {"23:59", 1439}, {"24:00", 1440},
             {"24:30", -1}, {"24:59", -1}, {"25:00", -1},   {"9:75", -1},
             {"x9", -1},    {"", -1},      {"9:3a", -1}};
  for (const Cas& c : cas) EXPECT_EQ(lire_heure_grille(c.texte), c.minutes) << c.texte;
  EXPECT_EQ(lire_heure("8h30"), 510);
  EXPECT_EQ(lire_intervalle("90"), 90);
  EXPECT_EQ(texte_intervalle(90), "1:30");
  EXPECT_EQ(lire_intervalle("1:00"), 60);
  std::vector<int> h = liste_heures_formule("8:00+0:15*7 10");
  ASSERT_EQ(h.size(), 9u);
  EXPECT_EQ(texte_heure(h[7]), "09:45");
  EXPECT_EQ(texte_heure(h[8]), "10:00");
  EXPECT_EQ(liste_heures_intervalle("9:00", "20", 3), (std::vector<int>{540, 560, 580}));
}

TEST_F(Horaires, GlobalFillingsOfATable) {
  // 6 matches, 3 pistes, cycle on times, 8 times: everything on piste 1 ...
  PistesHeures ph = tableau(6);
  regler(ph, "1-3", "8:00", "15", 8);
  ph.max_pistes = false;
  ASSERT_TRUE(remplir_pistes_heures(ph, true));
  EXPECT_EQ(lignes(ph), "1@08:00 1@08:15 1@08:30 1@08:45 1@09:00 1@09:15");
  EXPECT_EQ(ph.intervalle, "0:15");
  // ... with the largest number of pistes: two times on each.
  ph.max_pistes = true;
  ASSERT_TRUE(remplir_pistes_heures(ph, true));
  EXPECT_EQ(lignes(ph), "1@08:00 1@08:15 2@08:00 2@08:15 3@08:00 3@08:15");
  // 10 matches on 4 pistes: 3, 3, 2, 2.
  PistesHeures dix = tableau(10);
  regler(dix, "1-4", "8:00", "15", 8);
  dix.max_pistes = true;
  EXPECT_EQ(nombre_heures_propose(dix), 3);
  ASSERT_TRUE(remplir_pistes_heures(dix, true));
  EXPECT_EQ(par_piste(dix), (std::map<std::string, int>{{"1", 3}, {"2", 3}, {"3", 2}, {"4", 2}}));
  // 8 matches, 2 finished, skipped: 6 over 3 pistes, the finished ones move nothing.
  PistesHeures huit = tableau(8, 2);
  regler(huit, "1-3", "8:00", "15", 8);
  ASSERT_TRUE(remplir_pistes_heures(huit, true));
  EXPECT_EQ(lignes(huit), "- - 1@08:00 1@08:15 2@08:00 2@08:15 3@08:00 3@08:15");
  EXPECT_EQ(texte_ligne(huit.lignes[0]), "  1  " + texte("termine"));
  // Clearing empties every line.
  ASSERT_TRUE(remplir_pistes_heures(huit, false));
  EXPECT_EQ(lignes(huit), "- - @ @ @ @ @ @");
  // Unknown pistes stop the filling.
  huit.pistes = "1 9";
  EXPECT_FALSE(remplir_pistes_heures(huit, true));
  EXPECT_NE(port_.montres.back().find(texte("piste_incorrecte") + ": 9"), std::string::npos);
}

TEST_F(Horaires, StepByStepTakesTheFirstFreeTimeOfEachPisteAndRefusesANullInterval) {
  PistesHeures ph = tableau(4);
  ph.methode = 2;
  regler(ph, "1", "10:00", "0:15", 1);
  ph.lignes[0].piste = "1";
  ph.lignes[0].heure = 600;
  ph.lignes[1].piste = "1";
  ph.lignes[1].heure = 615;
  ph.lignes[2].piste = "2";
  ASSERT_TRUE(remplir_pistes_heures(ph, true));
  EXPECT_EQ(lignes(ph), "1@10:00 1@10:15 2@10:00 1@10:30");
  // An interval of 0:00 would look for a free time for ever: refused, with a message.
  PistesHeures nul = tableau(3);
  nul.methode = 2;
  regler(nul, "1", "10:00", "0:00", 1);
  nul.lignes[0].piste = "1";
  nul.lignes[0].heure = 600;
  port_.montres.clear();
  EXPECT_FALSE(remplir_pistes_heures(nul, true));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("intervalle_nul"));
  EXPECT_EQ(lignes(nul), "1@10:00 @ @");
  // The colour patterns: Blue 5 5 Blue ... each at the first free time of its piste.
  EXPECT_EQ(motif_couleurs(false, {"Blue", "Yellow", "Green", "Red", "5", "6", "7", "8"}),
            " Blue 5 5 Blue Yellow 6 6 Yellow Green 7 7 Green Red 8 8 Red ");
  PistesHeures finales = tableau(4);
  finales.methode = 3;
  regler(finales, "Blue 5 5 Blue", "14:00", "20", 1);
  ASSERT_TRUE(remplir_pistes_heures(finales, true));
  EXPECT_EQ(lignes(finales), "Blue@14:00 5@14:00 5@14:20 Blue@14:20");
}

TEST_F(Horaires, TheChecksOfTheLines) {
  PistesHeures ph = tableau(4);
  prendre_ligne_grille(ph, 0, "9:00", "1");
  prendre_ligne_grille(ph, 1, "9:00", " 1 ");
  prendre_ligne_grille(ph, 2, "25:00", "3&4");
  prendre_ligne_grille(ph, 3, "9:30", "9");
  EXPECT_EQ(ph.lignes[1].piste, "1");
  EXPECT_EQ(ph.lignes[2].heure, -1);
  const std::string e = erreurs_grille(ph, true);
  EXPECT_EQ(e, texte("erreur") + "\r\n" + texte("piste_incorrecte") + " : 9" + "\r\n" +
                   texte("piste") + " 1, " + texte("doublon") + "(" + texte("heure") + ") 09:00" +
                   "\r\n" + texte("heure_incorrecte") + " : 25:00");
  port_.montres.clear();
  EXPECT_TRUE(verifier_manques(ph));
  EXPECT_EQ(port_.montres.back(), texte("manque_heure_match") + " 1");
  prendre_ligne_grille(ph, 2, "9:15", "3&4");
  prendre_ligne_grille(ph, 3, "9:30", "Blue");
  prendre_ligne_grille(ph, 1, "9:15", "2");
  EXPECT_EQ(erreurs_grille(ph, true), "");
  EXPECT_FALSE(verifier_manques(ph));
}

// The pools of a round and a table written through the window's state.
TEST_F(Horaires, ThePoolsOfARoundAndATableGetTheirTimesPistesAndSettings) {
  inscrits(36);
  ligne_tour(6);
  fixer_etat_formule(sym("poules"), sym("constitution"), 1);
  composer(6, 36);
  installer_interaction(&port_);
  PistesHeures ph;
  ouvrir_pistes_heures_poules(ph, 1, 6);
  ASSERT_EQ(ph.lignes.size(), 6u);
  EXPECT_EQ(ph.cycle, 1);
  ph.pistes = "1-3";
  ph.heure1 = "9:00";
  ph.intervalle = "1:00";
  ph.nombre = nombre_heures_propose(ph);
  EXPECT_EQ(ph.nombre, 2);
  ASSERT_TRUE(remplir_pistes_heures(ph, true));
  EXPECT_EQ(lignes(ph), "1@09:00 2@09:00 3@09:00 1@10:00 2@10:00 3@10:00");
  ecrire_pistes_heures(ph);
  EXPECT_EQ(moment_hhmm(get_prop(get_poule(1, 5, "essai"), sym("heure"))), "10:00");
  EXPECT_EQ(AloToTexte(get_prop(get_poule(1, 5, "essai"), sym("piste_no"))), "2");
  EXPECT_EQ(get_prop_texte(competition_, sym("les_pistes")), "1-3");
  PistesHeures pools36;
  ouvrir_pistes_heures_poules(pools36, 3, 6);
  EXPECT_EQ(pools36.lignes.front().place, 3);
  EXPECT_EQ(pools36.lignes.front().heure, 600 - 60);
}

class HorairesTableau : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    t_ = inscrits(12);
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    classement_poules(t_);
    ASSERT_TRUE(constituer());
  }
  std::vector<Alo*> t_;
};

TEST_F(HorairesTableau, AByeShowsFinishedAndLosesItsTimeTheSettingsAreKept) {
  PistesHeures ph;
  ouvrir_pistes_heures_tableau(ph, sym("a16"));
  ASSERT_EQ(ph.lignes.size(), 8u);
  EXPECT_EQ(ph.nb_a_placer, 4);  // 12 fencers: four byes
  ph.pistes = "1-4";
  ph.heure1 = "9:00";
  ph.intervalle = "15";
  ph.nombre = nombre_heures_propose(ph);
  EXPECT_EQ(ph.nombre, 1);
  ASSERT_TRUE(remplir_pistes_heures(ph, true));
  ph.jour = 1;
  ecrire_pistes_heures(ph);
  Alo* a16 = get_tableau(sym("a16"));
  int avec_heure = 0;
  for (Alo* c = matches_tableau(a16); consp(c); c = cdr(c)) {
    Alo* l = liste_match(car(c));
    const bool exempt = est_nobody(nieme(l, 0)) || est_nobody(nieme(l, 1));
    EXPECT_EQ(get_prop(car(c), sym("heure")) == nullptr, exempt);
    avec_heure += get_prop(car(c), sym("heure")) ? 1 : 0;
  }
  EXPECT_EQ(avec_heure, 4);
  Alo* reglages = get_prop(a16, sym("pistes_heures"));
  EXPECT_EQ(get_prop_texte(reglages, sym("Pistes")), "1-4");
  EXPECT_EQ(get_prop_texte(reglages, sym("Intervalle")), "0:15");
  EXPECT_EQ(get_prop(reglages, sym("Sauter")), sym("vrai"));
  EXPECT_EQ(get_prop_entier(a16, sym("jour")), 1);
  // Opened again: the settings come back.
  PistesHeures encore;
  ouvrir_pistes_heures_tableau(encore, sym("a16"));
  EXPECT_EQ(encore.pistes, "1-4");
  EXPECT_EQ(encore.jour, 1);
  EXPECT_EQ(encore.lignes[0].texte.substr(0, 3), "  1");
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(HorairesTableau, ANewTableFollowsItsPrecedingTableAndItsConflictsAreReported) {
  // A16 ends at 11:45 on day 2 (index 1).
  PistesHeures a16;
  ouvrir_pistes_heures_tableau(a16, StrToSym("a16"));
  a16.pistes = "1";
  a16.heure1 = "11:00";  // four matches to place (four byes): 11:00 to 11:45
  a16.intervalle = "15";
  a16.nombre = 8;
  a16.cycle = 0;
  a16.jour = 1;
  ASSERT_TRUE(remplir_pistes_heures(a16, true));
  ecrire_pistes_heures(a16);
  EXPECT_EQ(texte_heure(heures_tableau(StrToSym("a16")).heure_max), "11:45");
  PistesHeures a8;
  ouvrir_pistes_heures_tableau(a8, StrToSym("a8"));
  ASSERT_EQ(a8.precedents.size(), 1u);
  EXPECT_EQ(a8.jour, 1);
  EXPECT_EQ(a8.heure1, "12:00");
  // Day 1 after a table of day 2: the day conflict.
  a8.pistes = "1-2";
  a8.intervalle = "15";
  a8.nombre = 2;
  a8.cycle = 0;
  a8.jour = 0;
  ASSERT_TRUE(remplir_pistes_heures(a8, true));
  port_.montres.clear();
  EXPECT_TRUE(verifier_manques(a8));
  EXPECT_EQ(a8.conflit, texte("erreur") + " " + texte("jour"));
  // The same day, starting before the last time of A16: the start-time conflict.
  a8.jour = 1;
  a8.heure1 = "11:30";
  ASSERT_TRUE(remplir_pistes_heures(a8, true));
  EXPECT_TRUE(verifier_manques(a8));
  EXPECT_EQ(a8.conflit, texte("erreur") + " " + texte("heure_debut") + " : 11:30 <= 11:45");
  a8.heure1 = "12:00";
  ASSERT_TRUE(remplir_pistes_heures(a8, true));
  EXPECT_FALSE(verifier_manques(a8));
  EXPECT_EQ(a8.conflit, "");
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(HorairesTableau, TheSimulationOfAnIncompleteTableAndTheColourNames) {
  // The table of 4 has no competitor yet (the byes of A16 reach the table of 8 only).
  PistesHeures a4;
  ouvrir_pistes_heures_tableau(a4, StrToSym("a4"));
  ASSERT_EQ(a4.nb_places, 2);
  EXPECT_TRUE(tableau_vide(a4));
  simuler_remplissage(a4, 1);
  EXPECT_EQ(a4.taille_simulee, 3);
  simuler_remplissage(a4, 40);
  EXPECT_EQ(a4.taille_simulee, 4);
  PistesHeures a16;
  ouvrir_pistes_heures_tableau(a16, StrToSym("a16"));
  EXPECT_FALSE(tableau_vide(a16));
  // Simulated with 9 fencers: the matches of seeds above 9 count as byes.
  simuler_remplissage(a16, 9);
  EXPECT_EQ(a16.nb_a_placer, 1);  // only 8-9 is fenced
  put_prop(competition_, new Chaine("1 2 bleu JAUNE vert P5 6 Red"), StrToSym("noms_pistes"));
  EXPECT_EQ(joindre(prerenseigner_pistes_couleurs()), "Bleu Jaune Vert Red P5 6 7 8");
}

}  // namespace
}  // namespace valdore
