// Live bouts, the competition's state, the error reports, the version check and the
// response-time statistics of web publishing: the record of a bout in the service's form,
// records of bouts fenced on a piste reaching the stand-in web service through the live-match
// queue, the state following the competition (and sent again after a failed request), the
// title agreed at connection, the error journal posted with its limit, the daily version
// check with its history counter, and the statistics file's lines.
#include "base/journal.h"
#include "competition/current_competition.h"
#include "entities/competitor_status.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/code_page.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "referees_pistes/piste_fixture.h"
#include "stand_in_service.h"
#include "support/temp_folder.h"
#include "web/error_reports.h"
#include "web/live_matches.h"
#include "web/response_stats.h"
#include "web/web_state.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace valdore {
namespace {

using essai::PublicationEssai;

TEST(LiveWeb, PisteNumbersAndClocksAsTheWebPagesShowThem) {
  const std::pair<const char*, int> pistes[] = {{"Piste Rouge", 5}, {"12", 112},     {"Finale", 10},
                                                {"", 1000},         {" PODIUM ", 1}, {"bleue", 2},
                                                {"Jaune", 3},       {"green 2", 4}};
  for (const auto& [nom, n] : pistes) EXPECT_EQ(numero_piste_web(nom), n) << nom;
  struct Cas {
    const char* texte;
    bool v11;
    const char* attendu;
  } chronos[] = {{"7.5", true, "07.50"},   {"7.5", false, "00:07"},     {"2:45", true, "02:45"},
                 {"2:45", false, "02:45"}, {"0:07.538", true, "07.53"}, {"9.", true, "09.00"},
                 {"0:12.3", true, "00:12"}};
  for (const Cas& c : chronos) EXPECT_EQ(chrono_web(c.texte, c.v11), c.attendu) << c.texte;
}

TEST(LiveWeb, HistoryCountersAndResponseTimeClasses) {
  EXPECT_EQ(incrementer_compteur_requete("", "echec"), "echec=1");
  EXPECT_EQ(incrementer_compteur_requete("a=1&echec=2", "echec"), "a=1&echec=3");
  EXPECT_EQ(incrementer_compteur_requete("echec=4&b=1", "echec"), "echec=5&b=1");
  EXPECT_EQ(incrementer_compteur_requete("echecs=4", "echec"), "echecs=4&echec=1");
  const std::pair<int, int> classes[] = {{0, 1},   {1, 1},   {2, 3},   {5, 3},   {6, 7},
                                         {9, 10},  {12, 10}, {13, 15}, {25, 22}, {26, 30},
                                         {35, 30}, {36, 40}, {500, 40}};
  for (const auto& [d, c] : classes) EXPECT_EQ(tranche_temps_reponse(d), c) << d;
  const DateHeure fin{2024, 5, 1, 14, 7, 0, 0};
  EXPECT_EQ(StatistiquesTempsReponse::ligne_periode(fin, {0, 2, 1, 0, 0, 0, 0, 0}, 7, 3),
            "Nombre \xE0 14:07;;2;1;;;;;;;2.3;3;");
  EXPECT_EQ(StatistiquesTempsReponse::ligne_periode(fin, {4, 0, 0, 0, 0, 0, 0, 0}, 0, 0),
            "Nombre \xE0 14:07;4;;;;;;;;;0.0;0;");
}

TEST(LiveWeb, ResponseTimesGoToTheirFileEveryTenMinutesAndANewRunTakesASuffix) {
  essai::DossierTemporaire d;
  StatistiquesTempsReponse s;
  s.fixer_dossier(d.chemin());
  const DateHeure debut{2024, 5, 1, 14, 0, 0, 0};
  const auto a = [](int min, int sec) { return DateHeure{2024, 5, 1, 14, min, sec, 0}; };
  // Measuring off: nothing counts.
  s.noter("x", a(0, 9), a(0, 0));
  EXPECT_EQ(s.lignes_histogramme()[1], "occurrences;0;0;0;0;0;0;0;0;");
  s.fixer_mesure(true, debut);
  s.noter("x", a(1, 2), a(1, 0));
  s.noter("x", a(2, 2), a(2, 0));
  EXPECT_EQ(s.lignes_histogramme()[1], "occurrences;0;2;0;0;0;0;0;0;");
  EXPECT_TRUE(s.fichier().empty()) << "no line before ten minutes";
  s.noter("x", a(10, 3), a(10, 0));
  ASSERT_FALSE(s.fichier().empty());
  // Named after the time it was made, with the first line.
  EXPECT_EQ(nom_de(s.fichier()), "Valdore20240501_14-10.txt");
  const std::string texte = *lire_fichier(s.fichier());
  EXPECT_EQ(texte.rfind(
                "Temps de r\xE9ponse du serveur le 2024-05-01\n\nIntervalle;0 \xE0 1;2 \xE0 5;", 0),
            0u)
      << texte;
  EXPECT_NE(texte.find("\nNombre \xE0 14:10;;3;;;;;;;;2.3;3;\n"), std::string::npos) << texte;
  // Another run in the same minute: the suffix _1.
  StatistiquesTempsReponse autre;
  autre.fixer_dossier(d.chemin());
  autre.fixer_mesure(true, debut);
  autre.noter("x", a(10, 1), debut);
  EXPECT_EQ(nom_de(autre.fichier()), "Valdore20240501_14-10_1.txt");
}

// ---- the record of a bout ----

class RecordLive : public PublicationEssai {
 protected:
  BoutLive bout(Alo* score_a, Alo* score_b, Alo* vainqueur) {
    BoutLive b;
    b.piste = "Piste d'honneur";
    b.poule = 3;
    b.numero = 321;
    b.a = t_[0];
    b.b = t_[1];
    b.score_a = score_a;
    b.score_b = score_b;
    b.vainqueur = vainqueur;
    b.jaunes[0] = 1;
    b.rouges[1] = 2;
    return b;
  }
  std::vector<std::string> champs(const BoutLive& b) {
    std::vector<std::string> c;
    EXPECT_TRUE(champs_match_live(b, {"cercle #1", "open", "epee"}, true, c));
    return c;
  }
  static std::string v(const std::vector<std::string>& c, const char* nom) {
    return valeur_parametre(c, nom);
  }
};

TEST_F(RecordLive, ABoutsFieldsInTheServicesOrderAndForm) {
  for (Alo* t : t_) put_prop(t, StrToChaine("id" + AloToTexte(get_prop(t, sym_nom()))), sym("id"));
  const std::vector<std::string> c = champs(bout(IntToEnt(5), IntToEnt(3), t_[0]));
  std::vector<std::string> noms;
  for (const std::string& l : c) noms.push_back(l.substr(0, l.find('=')));
  const std::vector<std::string> ordre = {"Organisme",
                                          "Event",
                                          "Compe",
                                          "PoulTab",
                                          "Piste",
                                          "Ipiste",
                                          "NoMatch",
                                          "Phase",
                                          "NoAssaut",
                                          "Nom1",
                                          "Nation1",
                                          "Score1",
                                          "Nom2",
                                          "Nation2",
                                          "Score2",
                                          "Statut",
                                          "Chrono",
                                          "Identification1",
                                          "Lampe1",
                                          "LampeBlanche1",
                                          "CartonJaune1",
                                          "CartonRouge1",
                                          "Identification2",
                                          "Lampe2",
                                          "LampeBlanche2",
                                          "CartonJaune2",
                                          "CartonRouge2",
                                          "Priorite",
                                          "Video"};
  EXPECT_EQ(noms, ordre);
  // A finished bout won by A: V and D, status 1, bout number 0, the competitors' names.
  EXPECT_EQ(v(c, "Score1"), "V5");
  EXPECT_EQ(v(c, "Score2"), "D3");
  EXPECT_EQ(v(c, "Statut"), "1");
  EXPECT_EQ(v(c, "NoAssaut"), "0");
  EXPECT_EQ(v(c, "Nom1"), nom_prenom_texte(t_[0]));
  EXPECT_EQ(v(c, "Nation1"), "FRA");
  EXPECT_EQ(v(c, "Nation2"), "ITA");
  EXPECT_EQ(v(c, "Identification2"), "idB");
  EXPECT_EQ(v(c, "PoulTab"), "3");
  EXPECT_EQ(v(c, "Phase"), "Poule 3");
  EXPECT_EQ(v(c, "Piste"), "Piste d''honneur") << "quotes doubled for the service";
  EXPECT_EQ(v(c, "CartonJaune1"), "1");
  EXPECT_EQ(v(c, "CartonRouge2"), "2");
}

TEST_F(RecordLive, ScoresStatusesSidesAndPriority) {
  // Not started: both scores "-", running.
  std::vector<std::string> c = champs(bout(nullptr, nullptr, nullptr));
  EXPECT_EQ(v(c, "Score1") + v(c, "Score2") + v(c, "Statut") + v(c, "NoAssaut"), "--01");
  // One score typed: the other is 0, no V or D before a winner.
  c = champs(bout(IntToEnt(2), nullptr, nullptr));
  EXPECT_EQ(v(c, "Score1") + "/" + v(c, "Score2"), "2/0");
  // An abandonment of B: its short status code, a special ending.
  BoutLive b = bout(IntToEnt(1), nullptr, nullptr);
  b.statut_b = sym("abandon");
  c = champs(b);
  EXPECT_EQ(v(c, "Score2"), majuscules(AloToTexte(statut_court(sym("abandon")))));
  EXPECT_FALSE(v(c, "Score2").empty());
  EXPECT_EQ(v(c, "Statut"), "3");
  // Swapped sides with priority 1: priority 2, the first card group numbered 2.
  b = bout(IntToEnt(1), IntToEnt(1), nullptr);
  b.inverse = true;
  b.priorite = 1;
  b.chrono = "7.5";
  c = champs(b);
  EXPECT_EQ(v(c, "Priorite"), "2");
  EXPECT_EQ(v(c, "Chrono"), "07.50");
  const auto jaune2 = std::find(c.begin(), c.end(), "CartonJaune2=1");
  const auto id2 = std::find_if(
      c.begin(), c.end(), [](const std::string& l) { return l.rfind("Identification2", 0) == 0; });
  EXPECT_TRUE(jaune2 < id2) << "the first group is the piste's side 2";
  // Not in pool order: B stands first, with its score.
  b = bout(IntToEnt(4), IntToEnt(2), nullptr);
  b.ordre_poule = false;
  c = champs(b);
  EXPECT_EQ(v(c, "Nom1") + " " + v(c, "Score1"), nom_prenom_texte(t_[1]) + " 2");
  // An exempted place or a missing side sends nothing.
  b = bout(nullptr, nullptr, nullptr);
  b.b = sym("nobody");
  std::vector<std::string> rien;
  EXPECT_FALSE(champs_match_live(b, {}, true, rien));
  b.b = nullptr;
  EXPECT_FALSE(champs_match_live(b, {}, true, rien));
  EXPECT_TRUE(rien.empty());
}

TEST(LiveWeb, TwoRecordsOfOneBoutWaitAsOneWithTheLaterFields) {
  FileEnvoiHttp f(regles_file_matchs());
  const std::string url = "http://127.0.0.1:1/prog/installMatch.php";
  f.ajouter_requete_match(url, {"PoulTab=1", "NoMatch=121", "Score1=1"});
  f.ajouter_requete_match(url, {"PoulTab=1", "NoMatch=131", "Score1=0"});
  f.ajouter_requete_match(url, {"PoulTab=1", "NoMatch=121", "Score1=2"});
  ASSERT_EQ(f.nombre(), 2u);
  EXPECT_EQ(valeur_parametre(f.file()[0].parametres, "Score1"), "2");
  // A purge still waiting is replaced by the new one.
  const std::string purge = "http://127.0.0.1:1/prog/Purge.php";
  f.ajouter_requete_match(purge, {"DureeFini=60"});
  f.ajouter_requete_match(purge, {"DureeFini=0"});
  ASSERT_EQ(f.nombre(), 3u);
  EXPECT_EQ(valeur_parametre(f.file()[2].parametres, "DureeFini"), "0");
  // More than 50 waiting records are dropped at the pump (the service cannot keep up).
  std::vector<std::string> journal;
  f.journal = [&](const std::string& l) { journal.push_back(l); };
  f.connecte = [] { return true; };
  for (int i = 0; i < 48; ++i)
    f.ajouter_requete_match(url, {"PoulTab=2", "NoMatch=" + std::to_string(i)});
  ASSERT_EQ(f.nombre(), 51u);
  f.pomper();
  EXPECT_EQ(f.nombre(), 0u);
  EXPECT_FALSE(f.occupe());
  ASSERT_FALSE(journal.empty());
  EXPECT_NE(journal.back().find("51"), std::string::npos);
}

}  // namespace
}  // namespace valdore
