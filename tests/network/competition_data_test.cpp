// The open competition served and received: the answers a main computer builds from its
// competition (a competition whose stamp is 0 served to a first request, password fields left
// out), an empty auxiliary that applies them and ends with the same fencers and pools, the
// key-list update that keeps entities created here, the received bouts with their refusal
// codes, the bouts kept while this station's own result waits for its acknowledgement, and
// the team matches received (relay orders, order of bouts, substitutions, an order already
// entered on the main computer refused).
#include "base/console.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/competition_data.h"
#include "network/frames_fixture.h"
#include "network/network_services.h"
#include "network/result_sender.h"
#include "pools/pool_store.h"
#include "tables/general_matches.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_matches.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

using essai::PisteParTrames;

// The integer of a stamp text (the stamp freed).
int64_t entier(Alo* tampon) {
  const int64_t n = std::stoll(AloToTexte(tampon));
  liberer(tampon);
  return n;
}

class DonneesCompetition : public PisteParTrames {
 protected:
  DemandeDonnees demande(const std::string& classe, int64_t date = 0) {
    DemandeDonnees d;
    d.classe = classe;
    d.date = date;
    d.compe = "cip01";
    return d;
  }
  // The fencers as "key name" lines, in key order.
  std::string tireurs_texte() {
    std::map<int64_t, std::string> m;
    TFicheEntites* t = fiche_table(StrToSym("tireur"));
    for (int r = 1; t && r < t->nb_lignes(); ++r)
      m[get_prop_entier(t->entite(r), sym_cle())] = AloToTexte(get_prop(t->entite(r), sym_nom()));
    std::string s;
    for (auto& [k, n] : m) s += std::to_string(k) + " " + n + "\n";
    return s;
  }
  // Each pool of round 1 as its number and the keys of its sheet.
  std::string poules_texte() {
    std::string s;
    for (int n = 1; n <= 2; ++n) {
      Alo* p = poule_en_cache(1, n);
      s += std::to_string(n) + ":";
      for (Alo* l = p ? get_prop(p, StrToSym("les_tir_feuille")) : nullptr; consp(l); l = cdr(l))
        s += " " + std::to_string(get_prop_entier(car(l), sym_cle()));
      s += "\n";
    }
    return s;
  }
};

TEST_F(DonneesCompetition, AnEmptyAuxiliaryEndsWithTheMainComputersFencersAndPools) {
  inscrits_en_poules(16, 2);
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  ASSERT_NE(t, nullptr);
  put_prop(t->entite(1), new Chaine("s3cret-word"), StrToSym("pass"));
  // A competition never stamped yet: the first request (date 0) still gets it.
  del_prop(competition_, StrToSym("date_OED"), true);
  del_prop(formule_, StrToSym("date_OED"), true);
  // Every entity class has its table, as in the program.
  for (const char* c : {"nation", "ligue", "club", "arbitre", "assistant", "fichier_web",
                        "multi_affichage", "URL_live_video"})
    if (!fiche_table(StrToSym(c))) table(c);
  std::map<std::string, std::string> charges;
  for (const std::string& c : catalogue_classes()) {
    const ReponseDonnees r = reponse_donnees_competition(demande(c));
    ASSERT_TRUE(r.erreur.empty()) << c << ": " << r.erreur;
    EXPECT_EQ(r.charge.find("s3cret-word"), std::string::npos)
        << c << ": no password leaves the main computer";
    charges[c] = r.charge;
  }
  EXPECT_NE(charges["competition"], "nil")
      << "a competition of stamp 0 is served to a request of date 0";
  EXPECT_NE(charges["competition"].find("classes_vides"), std::string::npos);
  EXPECT_NE(charges["tireur"], "nil");
  EXPECT_NE(charges["poules"].find("[poules ("), std::string::npos);
  EXPECT_EQ(reponse_donnees_competition(demande("competition", 1)).charge, "nil")
      << "a requester that holds a stamp gets nothing newer";

  const std::string tireurs = tireurs_texte();
  const std::string poules = poules_texte();
  ASSERT_NE(poules.find("1: "), std::string::npos);

  // The auxiliary starts empty.
  vider_poules();
  t->vider();
  ASSERT_EQ(t->nb_lignes(), 1);
  ClientDonnees client;
  client.init_les_classes_a_mettre_a_jour();
  for (const std::string& c : catalogue_classes())
    if (charges[c] != "nil") {
      appliquer_texte_classe(charges[c], c, client);
      client.noter_classe_recue(c, true);
    }
  EXPECT_EQ(tireurs_texte(), tireurs);
  EXPECT_EQ(poules_texte(), poules);
  EXPECT_FALSE(get_prop(t->entite(1), StrToSym("pass")));
  EXPECT_NE(client.lettres().find('c'), std::string::npos)
      << "the empty club table counts as received";
}

// A station that opened the competition before it had pools or tables: its pools and tables
// tabs come once the rounds and series arrive, whether as rows or as a key list.
TEST_F(DonneesCompetition, TheTabsOfReceivedRoundsAndSeriesAreEnabled) {
  inscrits_en_poules(16, 2);
  std::vector<std::string> actives;
  PortAffichageDonnees port;
  port.activer_onglet = [&](const std::string& d) { actives.push_back(d); };
  installer_affichage_donnees_recues(port);
  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  ClientDonnees client;
  client.init_les_classes_a_mettre_a_jour();
  for (const char* c : {"tireur", "tour_de_poules", "suite_tableaux"}) {
    const ReponseDonnees r = reponse_donnees_competition(demande(c));
    ASSERT_NE(r.charge, "nil") << c;
    appliquer_texte_classe(r.charge, c, client);
  }
  EXPECT_EQ(actives, (std::vector<std::string>{"poules", "tableaux"}));
  actives.clear();
  DemandeDonnees cles = demande("tour_de_poules");
  cles.quoi = "cle";
  appliquer_texte_classe(reponse_donnees_competition(cles).charge, "tour_de_poules", client);
  EXPECT_EQ(actives, std::vector<std::string>{"poules"});
}

TEST_F(DonneesCompetition, AKeyListUpdateKeepsTheEntitiesCreatedHere) {
  inscrits(4);
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  Alo* local = StrToAlo("{[nom \"NEW\"] [prenom \"P\"]}");
  put_prop(local, StrToSym("tireur"), sym_classe());
  put_prop(local, IntToEnt(100001), sym_cle());
  t->ajouter_ligne_chargee(local);
  ASSERT_EQ(t->nb_lignes(), 6);
  Alo* cles = StrToAlo("(1 2 3)");
  EXPECT_EQ(supprimer_entites_absentes("tireur", cles), 1) << "only the fourth fencer goes";
  liberer(cles);
  EXPECT_EQ(t->nb_lignes(), 5);
  EXPECT_GT(t->ligne_index_cle(100001), 0) << "the provisional key is kept";
  EXPECT_LT(t->ligne_index_cle(4), 1);
}

TEST_F(DonneesCompetition, ReceivedBoutsAreAppliedOrRefusedWithTheirCodes) {
  inscrits_en_poules(16, 2);
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, nullptr);
  Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
  const std::string a = std::to_string(get_prop_entier(nieme(feuille, 0), sym_cle()));
  const std::string b = std::to_string(get_prop_entier(nieme(feuille, 1), sym_cle()));
  struct Cas {
    std::string match;
    std::string code;
  } cas[] = {
      {"{[PoulTab \"x1\"] [phase 1]}", "##ET2##"},
      {"{[PoulTab \"0\"] [phase 1]}", "##EP2##"},
      {"{[PoulTab \"9\"] [phase 1]}", "##EP3##"},
      {"{[PoulTab \"1\"] [phase 1] [place1 1] [place2 40] [tireur1 " + a + "] [tireur2 " + b + "]}",
       "##EP4##"},
      {"{[PoulTab \"1\"] [phase 1] [place1 1] [place2 2] [tireur1 " + b + "] [tireur2 " + a + "]}",
       "##EP5##"},
      {"{[PoulTab \"1\"] [phase 1] [place1 1] [place2 2] [tireur1 " + a + "] [tireur2 " + b +
           "] [statut1 v] [score1 5] [statut2 d] [score2 3] [date_OED \"77\"]}",
       ""},
  };
  // An auxiliary station following its main computer: it received the pools, and holds none of
  // the general match objects that only the main computer keeps.
  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  vider_matchs_gen();
  for (const Cas& c : cas) {
    Alo* l = StrToAlo("(" + c.match + ")");
    MatchsAppliques r;
    maj_matches_avec_data(l, ContexteMatchs{1, "poules"}, r);
    liberer(l);
    if (c.code.empty()) {
      EXPECT_TRUE(r.refus.empty()) << c.match << ": " << (r.refus.empty() ? "" : r.refus[0]);
      EXPECT_EQ(r.poules.count(1), 1u);
      EXPECT_EQ(r.plus_grand_tampon, 77);
    } else {
      ASSERT_EQ(r.refus.size(), 1u) << c.match;
      EXPECT_EQ(r.refus[0].substr(0, 7), c.code) << r.refus[0];
    }
  }
  Alo* cellule = cellule_poule(p, 0, 1);
  EXPECT_EQ(AloToTexte(car(cellule)), "v");
  EXPECT_EQ(get_prop_entier(p, StrToSym("nutour")), 1);
  EXPECT_EQ(EntToInt(cadr(cellule)), 5);
  EXPECT_EQ(EntToInt(cadr(cellule_poule(p, 1, 0))), 3);
  // The bout's stamp is held by its element of the pool's match grid.
  EXPECT_EQ(AloToTexte(get_prop(element_grille(grille_plus(p), 0, 1), StrToSym("date_OED"))), "77");
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// A main computer started again on its saved competition: the counter comes back above every
// stamp it handed out, those of pools and match objects and the high-water mark included, so
// that an auxiliary never takes a change for one it already holds.
TEST_F(DonneesCompetition, AfterARestartNewStampsAreAboveEveryStoredStamp) {
  inscrits_en_poules(16, 2);
  PointReseau point;
  ServicesReseauStation station(point);
  installer_services_reseau(&station);
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, nullptr);
  put_prop(p, new Chaine("500"), StrToSym("date_OED"));
  for (Alo* m : matchs_gen()) put_prop(m, new Chaine("600"), StrToSym("date_OED"));
  ASSERT_FALSE(matchs_gen().empty());
  station.raz_date_OED();
  station.init_classes_udp(false);
  EXPECT_GT(entier(station.new_date_OED()), 600) << "pools and match objects raise the counter";

  put_prop(competition_, IntToEnt(900), StrToSym("date_OED_max"));
  station.raz_date_OED();
  station.init_classes_udp(false);
  const int64_t n = entier(station.new_date_OED());
  EXPECT_EQ(n, 901) << "the high-water mark of the last save holds";
  EXPECT_EQ(get_prop_entier(competition_, StrToSym("date_OED_max")), 901)
      << "and the next save writes the new one";
  installer_services_reseau(nullptr);
}

// The results intake of a main computer forgets the auxiliaries of the competition opened
// before when the next one opens.
TEST_F(DonneesCompetition, OpeningACompetitionStartsTheResultsIntakeAgain) {
  inscrits_en_poules(16, 2);
  PointReseau point;
  ServicesReseauStation station(point);
  installer_services_reseau(&station);
  reception_resultats().auxiliaires_connus = {"10.0.0.7:50000"};
  station.init_classes_udp(false);
  EXPECT_TRUE(reception_resultats().auxiliaires_connus.empty());
  installer_services_reseau(nullptr);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// The cells of a grid as "status score" texts, row by row ("." for an empty cell).
std::string image_grille(Alo* grille) {
  std::string s;
  for (Alo* r = grille; consp(r); r = cdr(r)) {
    for (Alo* c = car(r); consp(c); c = cdr(c)) {
      const std::string t = AloToTexte(car(car(c))) + AloToTexte(cadr(car(c)));
      s += (t.empty() ? "." : t) + " ";
    }
    s += "\n";
  }
  return s;
}

// The label of a class's console trace: the size in Ko, and the web GET's time when given.
TEST(EtiquetteTaille, GivesTheSizeAndTheTimeOfTheAnswer) {
  struct Cas {
    size_t longueur;
    int64_t duree_ms;
    const char* etiquette;
  } cas[] = {
      {100, -1, " (0.1Ko)"},    {101, -1, " (0.1Ko)"},      {999, -1, " (0.9Ko)"},
      {1000, -1, " (1Ko)"},     {2001, -1, " (3Ko)"},       {50, 850, " (850ms, 0.1Ko)"},
      {50, 0, " (0ms, 0.1Ko)"}, {5000, 3200, " (3s, 5Ko)"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(etiquette_taille(c.longueur, c.duree_ms), c.etiquette)
        << c.longueur << " " << c.duree_ms;
}

TEST(GrilleRecue, GrowsAndShrinksKeepingTheResultsOfTheFencersStillOnIt) {
  Alo* g = StrToAlo("(((***) (v 5) (d 1)) ((d 2) (***) (v 5)) ((v 5) (d 4) (***)))");
  augmenter_grille(g, 3, 5);
  EXPECT_EQ(image_grille(g),
            "*** v5 d1 . . \n"
            "d2 *** v5 . . \n"
            "v5 d4 *** . . \n"
            ". . . *** . \n"
            ". . . . *** \n");
  diminuer_grille(g, 5, 2);
  EXPECT_EQ(image_grille(g), "*** v5 \nd2 *** \n");
  diminuer_grille(g, 2, 0);
  EXPECT_EQ(image_grille(g), "*** \n") << "an empty sheet keeps one cell";
  liberer(g);
}

// The main computer applying bouts typed elsewhere (the web service's results): only the
// current round, never over a locked pool's result, the fencers' statuses following.
class BoutsSurLePrincipal : public DonneesCompetition {
 protected:
  void SetUp() override {
    DonneesCompetition::SetUp();
    inscrits_en_poules(16, 2);
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
    put_prop(formule_, IntToEnt(5), StrToSym("nombre_touches_poules"));
    p_ = poule_en_cache(1, 1);
    ASSERT_NE(p_, nullptr);
    feuille_ = get_prop(p_, StrToSym("les_tir_feuille"));
    for (int k = 0; k < 3; ++k)
      cle_[k] = std::to_string(get_prop_entier(nieme(feuille_, k), sym_cle()));
  }
  // The bout between places a and b (from 1) with its statuses and scores.
  std::string bout(int a, int b, const std::string& s1, int t1, const std::string& s2, int t2,
                   int tour = 1) {
    return "{[PoulTab \"1\"] [phase " + std::to_string(tour) + "] [place1 " + std::to_string(a) +
           "] [place2 " + std::to_string(b) + "] [tireur1 " + cle_[a - 1] + "] [tireur2 " +
           cle_[b - 1] + "] [statut1 " + s1 + "] [score1 " + std::to_string(t1) + "] [statut2 " +
           s2 + "] [score2 " + std::to_string(t2) + "]}";
  }
  MatchsAppliques appliquer(const std::string& matchs, int tour_courant = 1) {
    Alo* l = StrToAlo("(" + matchs + ")");
    MatchsAppliques r;
    maj_matches_avec_data(l, ContexteMatchs{tour_courant, "poules"}, r);
    liberer(l);
    return r;
  }
  std::string cellule(int i, int j) {
    Alo* c = cellule_poule(p_, i, j);
    return AloToTexte(car(c)) + AloToTexte(cadr(c));
  }
  Alo* p_ = nullptr;
  Alo* feuille_ = nullptr;
  std::string cle_[3];
};

TEST_F(BoutsSurLePrincipal, ABoutOfAnotherRoundIsRefusedHereButTakenByAnAuxiliary) {
  MatchsAppliques r = appliquer(bout(1, 2, "v", 5, "d", 3), 2);
  ASSERT_EQ(r.refus.size(), 1u);
  EXPECT_EQ(r.refus[0], "##EP1## Wrong round: 1");
  EXPECT_EQ(cellule(0, 1), "") << "not applied";

  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  r = appliquer(bout(1, 2, "v", 5, "d", 3), 2);
  EXPECT_TRUE(r.refus.empty());
  EXPECT_EQ(cellule(0, 1), "v5");
}

TEST_F(BoutsSurLePrincipal, ALockedPoolKeepsItsResultAndSendsItAgainUnderANewStamp) {
  MatchsAppliques r = appliquer(bout(1, 2, "v", 5, "d", 3));
  ASSERT_TRUE(r.refus.empty()) << r.refus[0];
  EXPECT_EQ(r.journal, std::vector<std::string>{"OK Poule: 1"});
  Alo* objet = match_gen_poule(1, 1, 1, 2);
  ASSERT_NE(objet, nullptr);
  const int64_t avant = std::stoll(AloToTexte(get_prop(objet, StrToSym("date_OED"))));
  put_prop(p_, IntToEnt(1), StrToSym("bloque"));
  r = appliquer(bout(1, 2, "d", 2, "v", 5));
  ASSERT_EQ(r.refus.size(), 1u);
  EXPECT_EQ(r.refus[0], "##EP9## Poule locked: 1");
  EXPECT_EQ(cellule(0, 1), "v5") << "the main computer's result stays";
  EXPECT_GT(std::stoll(AloToTexte(get_prop(objet, StrToSym("date_OED")))), avant)
      << "and goes out again";
}

TEST_F(BoutsSurLePrincipal, StatusesFollowAndANormalResultClearsWhatAnAbandonFilledIn) {
  MatchsAppliques r = appliquer(bout(1, 2, "v", 4, "d", 2));
  EXPECT_EQ(cellule(0, 1), "w4") << "a victory at 4 in pools of 5 is stored as w";
  r = appliquer(bout(1, 2, "abandon", 0, "v", 5));
  EXPECT_EQ(AloToTexte(get_prop(nieme(feuille_, 0), StrToSym("status"))), "abandon");
  EXPECT_EQ(AloToTexte(get_prop(nieme(feuille_, 0), StrToSym("medical"))), "oui");
  // What the abandon filled in for the fencer's other bout.
  Alo* x = cellule_poule(p_, 0, 2);
  rplaca(x, StrToSym("a"));
  Alo* y = cellule_poule(p_, 2, 0);
  rplaca(y, StrToSym("v"));
  rplaca(cdr(y), IntToEnt(0));
  r = appliquer(bout(1, 2, "d", 3, "v", 5));
  EXPECT_TRUE(r.refus.empty());
  EXPECT_EQ(AloToTexte(get_prop(nieme(feuille_, 0), StrToSym("status"))), "normal");
  EXPECT_EQ(cellule(0, 1), "d3");
  EXPECT_EQ(cellule(0, 2), "") << "the abandon's results are cleared";
  EXPECT_EQ(cellule(2, 0), "");
}

TEST_F(BoutsSurLePrincipal, ALockedTableMatchWithAWinnerIsRefused) {
  fixer_etat_formule(StrToSym("tableaux"), StrToSym("en_cours"), 1);
  Alo* t = creer_objet();
  put_prop(t, StrToSym("a8"), sym_nom());
  put_prop(t, IntToEnt(8), StrToSym("taille"));
  put_prop(t, matches_vides_tableau(8), StrToSym("les_matches"));
  mettre_tableau_en_cache(t);
  Alo* h = nieme(get_prop(t, StrToSym("les_matches")), 0);
  Alo* res = get_prop(h, StrToSym("match"));
  rplaca(res, nieme(feuille_, 0));
  rplaca(cdr(res), nieme(feuille_, 1));
  rplaca(nthcdr(res, 4), nieme(feuille_, 0));
  put_prop(h, IntToEnt(1), StrToSym("bloque"));
  const std::string m = "{[PoulTab a8] [numero 1] [tireur1 " + cle_[0] + "] [tireur2 " + cle_[1] +
                        "] [statutMatch 2] [score1 3] [score2 15]}";
  Alo* l = StrToAlo("(" + m + " {[PoulTab \"1\"] [phase 1]})");
  MatchsAppliques r;
  maj_matches_avec_data(l, ContexteMatchs{1, "tableaux"}, r);
  liberer(l);
  ASSERT_EQ(r.refus.size(), 1u) << "a pool bout in the tables phase is not passed on after it";
  EXPECT_EQ(r.refus[0], "##ET9## Match locked: a8 / 1");
  EXPECT_EQ(nieme(res, 4), nieme(feuille_, 0)) << "the winner stays";
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// The result sender's register emptied when a test ends (it lives for the whole run).
struct RegistreVide {
  ~RegistreVide() { envoi_resultats().termines_sans_ak.clear(); }
};

// Data of the main computer that arrives while a result entered here still waits for its
// acknowledgement is older than that result: the bout, or the table match (or one of the two
// matches that feed it), is skipped until the register lets it go.
TEST_F(DonneesCompetition, ABoutStillWaitingForItsAcknowledgementKeepsTheResultEnteredHere) {
  inscrits_en_poules(16, 2);
  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  RegistreVide registre;
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, nullptr);
  Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
  const std::string a = std::to_string(get_prop_entier(nieme(feuille, 0), sym_cle()));
  const std::string b = std::to_string(get_prop_entier(nieme(feuille, 1), sym_cle()));
  const std::string bout = "{[PoulTab \"1\"] [phase 1] [place1 1] [place2 2] [tireur1 " + a +
                           "] [tireur2 " + b + "] [statut1 v] [score1 5] [statut2 d] [score2 3]}";
  auto appliquer = [](const std::string& matchs, const char* phase) {
    Alo* l = StrToAlo("(" + matchs + ")");
    MatchsAppliques r;
    maj_matches_avec_data(l, ContexteMatchs{1, phase}, r);
    liberer(l);
    return r;
  };
  // The places in the other order, as this station's sheet wrote them.
  envoi_resultats().termines_sans_ak = {
      "<Match PoulTab=\"1\" Place1=\"2\" Place2=\"1\" Numero=\"1\" StatutMatch=\"2\"/>"};
  MatchsAppliques r = appliquer(bout, "poules");
  EXPECT_TRUE(r.refus.empty()) << "skipped, not refused";
  EXPECT_EQ(r.poules.count(1), 0u);
  EXPECT_EQ(car(cellule_poule(p, 0, 1)), nullptr) << "the main computer's data is not taken";
  // Another pool's bout between the same places is no reason to skip.
  envoi_resultats().termines_sans_ak = {"<Match PoulTab=\"2\" Place1=\"1\" Place2=\"2\"/>"};
  r = appliquer(bout, "poules");
  EXPECT_EQ(AloToTexte(car(cellule_poule(p, 0, 1))), "v");

  // A table: its own match waiting, then a match of the previous table that feeds it.
  Alo* t = creer_objet();
  put_prop(t, StrToSym("a8"), sym_nom());
  put_prop(t, IntToEnt(8), StrToSym("taille"));
  put_prop(t, matches_vides_tableau(8), StrToSym("les_matches"));
  mettre_tableau_en_cache(t);
  const std::string match = "{[PoulTab a8] [numero 2] [tireur1 " + a + "] [tireur2 " + b +
                            "] [statutMatch 1] [score1 15] [score2 3]}";
  auto vainqueur = [&] { return nieme(liste_match(nieme(matches_tableau(t), 1)), 4); };
  envoi_resultats().termines_sans_ak = {"<Match PoulTab=\"a8\" Numero=\"2\"/>"};
  r = appliquer(match, "tableaux");
  EXPECT_TRUE(r.refus.empty());
  EXPECT_EQ(vainqueur(), nullptr) << "the waiting match keeps what was entered here";
  envoi_resultats().termines_sans_ak = {"<Match PoulTab=\"a8\" Numero=\"1\"/>"};
  r = appliquer(match, "tableaux");
  EXPECT_NE(vainqueur(), nullptr) << "another match of the table waiting skips nothing";
}

// A team competition of two teams of three on a table of two: relay orders, the order of the
// bouts and the substitutions of a received team match.
class MatchsEquipes : public DonneesCompetition {
 protected:
  void SetUp() override {
    DonneesCompetition::SetUp();
    dictionnaire_integre(SorteCompetition::par_equipes)->installer();
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    TFicheEntites& te = table("equipe");
    TFicheEntites& tt = table("tireur");
    for (int e = 1; e <= 2; ++e) {
      Alo* equipe = StrToAlo("{[nom \"EQUIPE " + std::to_string(e) + "\"] [presence present]}");
      put_prop(equipe, StrToSym("equipe"), sym_classe());
      put_prop(equipe, IntToEnt(e), sym_cle());
      te.inserer_ligne(equipe);
      equipes_.push_back(equipe);
      for (int i = 1; i <= 3; ++i) {
        Alo* t = StrToAlo("{[nom \"MEMBRE" + std::to_string(10 * e + i) +
                          "\"] [prenom \"Ana\"] [presence present]}");
        put_prop(t, StrToSym("tireur"), sym_classe());
        put_prop(t, equipe, StrToSym("equipe"));
        tt.inserer_ligne(t);
        fixer_cle_entite(tt, t, 10 * e + i);  // the keys the orders below name
        membres_[10 * e + i] = t;
      }
    }
    fixer_etat_formule(StrToSym("tableaux"), StrToSym("en_cours"), 1);
    t_ = creer_objet();
    put_prop(t_, StrToSym("a2"), sym_nom());
    put_prop(t_, IntToEnt(2), StrToSym("taille"));
    put_prop(t_, matches_vides_tableau(2), StrToSym("les_matches"));
    mettre_tableau_en_cache(t_);
    h_ = nieme(get_prop(t_, StrToSym("les_matches")), 0);
    Alo* res = get_prop(h_, StrToSym("match"));
    if (!consp(res)) {
      put_prop(h_, TListToListe(std::vector<Alo*>(15, nullptr)), StrToSym("match"));
      res = get_prop(h_, StrToSym("match"));
    }
    rplaca(res, equipes_[0]);
    rplaca(cdr(res), equipes_[1]);
  }
  // The team match as the other side sends it, with the given extra fields.
  MatchsAppliques recevoir(const std::string& champs) {
    Alo* l = StrToAlo("({[PoulTab a2] [numero 1] [equipe1 1] [equipe2 2] " + champs + "})");
    MatchsAppliques r;
    maj_matches_avec_data(l, ContexteMatchs{1, "tableaux"}, r);
    liberer(l);
    return r;
  }
  // The relay order of a side as the fencers' keys ("11 12 13"; "-" when none).
  std::string ordre(int k) {
    Alo* o = nieme(get_prop(h_, StrToSym("tireur")), k);
    if (!consp(o)) return "-";
    std::string s;
    for (; consp(o); o = cdr(o))
      s += (s.empty() ? "" : " ") + std::to_string(get_prop_entier(car(o), sym_cle()));
    return s;
  }
  std::vector<Alo*> equipes_;
  std::map<int, Alo*> membres_;
  Alo* t_ = nullptr;
  Alo* h_ = nullptr;
};

TEST_F(MatchsEquipes, AnAuxiliaryTakesTheRelayOrdersTheOrderOfBoutsAndTheSubstitutions) {
  fixer_mode_auxiliaire(true);
  fixer_ouvert_client_udp(true);
  MatchsAppliques r = recevoir(
      "[tireur1 (11 12 13)] [tireur2 (23 21 22)] [ordre_des_matches (3 1 2)] "
      "[remplacement ((2 23 99))] [statutMatch 1] [score1 45] [score2 38]");
  ASSERT_TRUE(r.refus.empty()) << r.refus[0];
  EXPECT_EQ(ordre(0), "11 12 13");
  EXPECT_EQ(ordre(1), "23 21 22");
  EXPECT_EQ(nieme(get_prop(h_, StrToSym("tireur")), 0) != nullptr &&
                car(nieme(get_prop(h_, StrToSym("tireur")), 0)) == membres_[11],
            true)
      << "the keys are replaced by the fencers themselves";
  EXPECT_EQ(AloToTexte(get_prop(h_, StrToSym("ordre_des_matches"))), "(3 1 2)");
  EXPECT_EQ(AloToTexte(get_prop(h_, StrToSym("remplacement"))), "((2 23 99))");
  Alo* res = get_prop(h_, StrToSym("match"));
  EXPECT_EQ(nieme(res, 4), equipes_[0]) << "the winner";
  EXPECT_EQ(EntToInt(nieme(res, 2)), 45);
  // The main computer changes an order already held here: an auxiliary follows it.
  r = recevoir("[tireur1 (12 11 13)] [tireur2 (23 21 22)] [remplacement ()]");
  EXPECT_TRUE(r.refus.empty());
  EXPECT_EQ(ordre(0), "12 11 13");
  EXPECT_EQ(get_prop(h_, StrToSym("remplacement")), nullptr) << "the substitution taken back";
  // No order at all: the orders are removed.
  recevoir("");
  EXPECT_EQ(get_prop(h_, StrToSym("tireur")), nullptr);
}

TEST_F(MatchsEquipes, TheMainComputerRefusesARelayOrderAlreadyEnteredWithItsConsoleWarning) {
  // The order of team 1 arrives first (typed on the web service): taken.
  MatchsAppliques r = recevoir("[tireur1 (11 12 13)]");
  EXPECT_EQ(ordre(0), "11 12 13");
  ASSERT_EQ(r.journal.size(), 1u);
  EXPECT_EQ(r.journal[0], "OK Tableau: a2 / 1 %CHANGE: fencers order EQUIPE 1 % ");
  // Team 2's order, then another order for team 1 which is already entered.
  r = recevoir("[tireur1 (11 12 13)] [tireur2 (21 22 23)]");
  EXPECT_EQ(ordre(1), "21 22 23");
  EXPECT_EQ(r.journal,
            std::vector<std::string>{"OK Tableau: a2 / 1 %CHANGE: fencers order EQUIPE 2 % "});
  vider_lignes_console();
  r = recevoir("[tireur1 (13 12 11)] [tireur2 (21 22 23)]");
  EXPECT_EQ(ordre(0), "11 12 13") << "the order entered on the main computer stays";
  EXPECT_EQ(r.journal, std::vector<std::string>{"REFUSED Tableau: a2 / 1 %CHANGE: fencers order "
                                                "EQUIPE 1 REFUSED (already done) % "});
  const std::string attendu =
      "WARN: EQUIPE 1 " + texte("refuse") + " : " + texte_maj("ordre_saisi1");
  bool vu = false;
  std::string lignes;
  for (const std::string& l : lignes_console()) {
    vu = vu || l.find(attendu) != std::string::npos;
    lignes += l + "\n";
  }
  EXPECT_TRUE(vu) << attendu << "\n" << lignes;
}

}  // namespace
}  // namespace valdore
