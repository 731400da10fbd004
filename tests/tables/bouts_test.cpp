// Match codes, the rules of a bout result and its storing into a table match and a pool
// grid, cards and video appeals, and the result documents of an auxiliary station with
// their register of results waiting for acknowledgement.
#include "base/code_page.h"
#include "base/run_log.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "tables/bout_results.h"
#include "tables/cards.h"
#include "tables/match_codes.h"
#include "tables/propagation.h"
#include "tables/result_xml.h"
#include "tables/table_fixture.h"
#include "tables/team_matches.h"

#include <array>
#include <deque>
#include <filesystem>

namespace valdore {
namespace {

// These tests take bout entries from typed text to stored lists. A match code is decoded, the two
// score fields go into an EtatSaisie, memoriser_match or valider_saisie writes the result, and the
// checks read it back by position from the match list or the pool grid. Bouts seeds a table of
// eight whose winners move on to a4; BoutsPoule adds a five-place pool grid and Equipes turns the
// competition into a team one. The auxiliary mode, the installed ports and hooks, and the register
// of waiting results live outside the fixtures, so a test that changes them affects whatever runs
// after the change.
TEST(CodesDeMatch, TableCodesBuildAndParse) {
  essai::preparer_langage_et_textes();
  struct Cas {
    const char* code;
    bool valide;
    const char* tableau;
    int numero;
  } cas[] = {{"F5", true, "a64", 5},    {"af5", true, "a64", 5}, {"BE3", true, "b32", 3},
             {"C", true, "a8", 0},      {"c", true, "a8", 0},    {"J1", false, "", 0},
             {"", false, "", 0},        {"1B5", false, "", 0},   {"F5x", false, "", 0},
             {"BI12", true, "b512", 12}};
  for (const Cas& c : cas) {
    const CodeMatch m = decode_code_match(c.code);
    EXPECT_EQ(m.valide, c.valide) << c.code;
    // The empty table and the 0 in the refused rows are fillers: the decoded fields are compared
    // for a valid code only.
    if (!c.valide) continue;
    EXPECT_EQ(AloToTexte(m.tableau), c.tableau) << c.code;
    EXPECT_EQ(m.numero, c.numero) << c.code;
  }
  // Building drops what parsing supplies by default: number 0 and series a leave no trace, giving
  // F, while b512 with 12 keeps both and gives BI12.
  EXPECT_EQ(code_match(StrToSym("a64"), 0), "F");
  EXPECT_EQ(code_match(StrToSym("b512"), 12), "BI12");
  // The code that pre-fills the entry field reads back as its table.
  for (const char* t : {"a2", "a8", "a512"}) {
    const CodeMatch m = decode_code_match(code_match(StrToSym(t), 0));
    ASSERT_TRUE(m.valide) << t;
    EXPECT_EQ(AloToTexte(m.tableau), t);
  }
}

TEST(CodesDeMatch, PoolCodesBuildAndParse) {
  // The higher place is written first whatever the argument order. Each place takes one character,
  // so places above 9 become letters: 11 is B, and pool 12 with places 4 and 11 gives 12B4. What
  // precedes the last two characters is the pool number.
  EXPECT_EQ(code_match_poule(3, 2, 5), "352");
  EXPECT_EQ(code_match_poule(3, 5, 2), "352");
  EXPECT_EQ(code_match_poule(12, 4, 11), "12B4");
  const CodePoule p = decode_code_match_poule("352");
  ASSERT_TRUE(p.valide);
  EXPECT_EQ(p.poule, 3);
  EXPECT_EQ(p.haute, 5);
  EXPECT_EQ(p.basse, 2);
  // Each code breaks one rule: 35 has too few characters for a pool and two places, 302 names
  // place 0, 3 2 contains a space, and x52 has no pool number.
  for (const char* mauvais : {"35", "302", "3 2", "x52"})
    EXPECT_FALSE(decode_code_match_poule(mauvais).valide) << mauvais;
  EXPECT_EQ(numero_rencontre_poule(3, 5, 2), 352);
}

class Bouts : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    // These limits decide the score cases below. A bare V counts as 15 touches in the tables, and
    // 16 there or 6 in a pool is refused.
    put_prop(formule_, IntToEnt(15), StrToSym("nombre_touches_tableaux"));
    put_prop(formule_, IntToEnt(5), StrToSym("nombre_touches_poules"));
    t_ = tireurs(8);
    serie("a", 8, 2, "((classement_initial 1 8))");
    initialisation_donnees_tableaux("essai");
    a8_ = get_tableau(StrToSym("a8"));
    // The places are filled by hand, without a constitution. Match k receives seeds k and 9 - k,
    // so match 1 opposes t_[0] and t_[7], and match 4 opposes t_[3] and t_[4].
    for (int k = 1; k <= 4; ++k) {
      Alo* l = liste_match(match_no(a8_, k));
      poser(l, 0, t_[static_cast<size_t>(k - 1)]);
      poser(l, 1, t_[static_cast<size_t>(8 - k)]);
    }
  }
  void TearDown() override {
    // The register outlives the fixture. Without this, match 1 of a8 left waiting by one test
    // would still be reported as unacknowledged in the next.
    vider_registre_non_acquittes();
    TableauxEssai::TearDown();
  }

  // Loads match n of A8 and stores the two fields; the stored flag.
  bool saisir(int n, const std::string& s1, const std::string& s2, bool en_cours = false) {
    EtatSaisie s;
    s.sorte = StrToSym("match");
    s.match = decode_match_et_verifie("C" + std::to_string(n), StrToSym("match"));
    if (!s.match.valide) return false;
    // Carries over whether the match already had a result when its code was read, since the entry
    // state starts out without knowing it.
    s.decide = s.match.decide;
    s.score1 = s1;
    s.score2 = s2;
    s.en_cours = en_cours;
    return memoriser_match(s);
  }
  Alo* liste(int n) { return liste_match(match_no(a8_, n)); }
  // In a match list, positions 0 and 1 hold the opponents, 2 and 3 their scores or status symbols,
  // and 4 the winner. Empty positions print as nothing, so a bout without a result reads "/>".
  std::string resultat(int n) {
    Alo* l = liste(n);
    return AloToTexte(nieme(l, 2)) + "/" + AloToTexte(nieme(l, 3)) + ">" + AloToTexte(nieme(l, 4));
  }

  std::vector<Alo*> t_;
  Alo* a8_ = nullptr;
};

// A plain higher score wins. V marks the winner, in either case: alone it is worth the limit, with
// a number it settles equal touches, but it cannot go with fewer touches than the opponent's
// (V10-12) or stand on both sides. Equal scores without V are stored only while the bout is in
// progress, except 0-0, which is kept without a winner.
TEST_F(Bouts, TableScoresFollowTheScoringRules) {
  struct Cas {
    const char* s1;
    const char* s2;
    bool en_cours;
    bool stocke;
    const char* attendu;  // positions 2/3>4, the winner by name
  } cas[] = {
      {"15", "12", false, true, "15/12>T001"},  {"V", "14", false, true, "15/14>T001"},
      {"V14", "14", false, true, "14/14>T001"}, {"V10", "12", false, false, "/>"},
      {"12", "12", false, false, "/>"},         {"12", "12", true, true, "12/12>"},
      {"0", "0", false, true, "0/0>"},          {"16", "12", false, false, "/>"},
      {"8", "v", false, true, "8/15>T008"},     {"V", "V", false, false, "/>"},
  };
  for (const Cas& c : cas) {
    // Each case on a fresh match.
    Alo* l = liste(1);
    // A refused entry leaves the list untouched, so without this reset the V10-12 row would still
    // show the 14/14 and the winner of the row before it.
    poser(l, 2, nullptr);
    poser(l, 3, nullptr);
    poser(l, 4, nullptr);
    port_.montres.clear();
    EXPECT_EQ(saisir(1, c.s1, c.s2, c.en_cours), c.stocke) << c.s1 << "-" << c.s2;
    std::string r = resultat(1);
    // Names instead of the printed entities.
    Alo* v = nieme(liste(1), 4);
    r = r.substr(0, r.find('>') + 1) + (v ? get_prop_texte(v, sym_nom()) : "");
    EXPECT_EQ(r, c.attendu) << c.s1 << "-" << c.s2;
  }
  // A score above the touch limit is refused with the pools' message.
  port_.montres.clear();
  EXPECT_FALSE(saisir(1, "16", "3"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("score_trop_grand"));
}

TEST_F(Bouts, StatusesAndClearingAResultMoveTheNextTable) {
  put_prop(t_[0], StrToSym("oui"), StrToSym("medical"));
  ASSERT_TRUE(saisir(1, "A", "8"));
  EXPECT_EQ(nieme(liste(1), 2), StrToSym("abandon"));
  // The opponent wins although only 8 touches were typed for him, and the win is carried on at
  // once: match 1 of a8 feeds place 0 of match 1 of a4.
  EXPECT_EQ(nieme(liste(1), 4), t_[7]);
  Alo* a4 = get_tableau(StrToSym("a4"));
  EXPECT_EQ(nieme(liste_match(match_no(a4, 1)), 0), t_[7]);
  // Both out: nobody wins, without a confirmation.
  port_.montres.clear();
  ASSERT_TRUE(saisir(2, "A", "F"));
  // The winner is the nobody entity, not an empty position. An empty one would read as a bout that
  // still has no winner.
  EXPECT_TRUE(est_nobody(nieme(liste(2), 4)));
  EXPECT_TRUE(port_.montres.empty());
  // Emptying both fields clears the result, the cards and the place in the next table.
  EtatSaisie s;
  s.sorte = StrToSym("match");
  s.match = decode_match_et_verifie("C1", StrToSym("match"));
  // Both score fields stay empty in this entry, yet a card alone is enough to be stored. Once the
  // card is taken back as well, nothing remains to keep.
  s.cartons1.jaune = 1;
  ASSERT_TRUE(memoriser_match(s));  // cards stored
  EXPECT_EQ(cartons_de(liste(1), POS_CARTONS_1).jaune, 1);
  s.cartons1.jaune = 0;
  ASSERT_TRUE(memoriser_match(s));
  EXPECT_EQ(nieme(liste(1), 4), nullptr);
  EXPECT_EQ(nieme(liste(1), 2), nullptr);
  EXPECT_EQ(nieme(liste_match(match_no(a4, 1)), 0), nullptr);
  ASSERT_TRUE(saisir(1, "", ""));
  EXPECT_EQ(longueur(liste(1)), 7);  // cut to its places and seeds
}

TEST_F(Bouts, AFaultWhileStoringLeavesTheMatchAsItWas) {
  ASSERT_TRUE(saisir(1, "15", "3"));
  // This hook throws in the middle of storing 9-15, which would make t_[7] the winner. Finding 15,
  // t_[0] and the old entrant of a4 afterwards shows that both the match list and the next table
  // are put back.
  struct Panne : essai::CrochetsEssai {
    void maj_match_gen(Alo*, int) override { throw std::runtime_error("disque plein"); }
  } panne;
  // The failing hooks stand in for the fixture's own during the call, so they need the same
  // working folder.
  panne.dossier = crochets_.dossier;
  installer_crochets_tableaux(&panne);
  port_.montres.clear();
  EXPECT_FALSE(saisir(1, "9", "15"));
  // panne is a local object, so the fixture's hooks must be back in place before it goes out of
  // scope.
  installer_crochets_tableaux(&crochets_);
  EXPECT_EQ(nieme(liste(1), 4), t_[0]);
  EXPECT_EQ(nieme_entier(liste(1), 2), 15);
  EXPECT_EQ(nieme(liste_match(match_no(get_tableau(StrToSym("a4")), 1)), 0), t_[0]);
  // The failure is shown, not reported as stored.
  ASSERT_FALSE(port_.montres.empty());
  // rfind with position 0 can only match at the very start, so this checks that the message begins
  // with the error prefix, whatever detail follows.
  EXPECT_EQ(port_.montres.back().rfind(texte("erreur") + ": ", 0), 0u);
}

TEST_F(Bouts, AnAuxiliaryOpeningADecidedMatchWritesNothing) {
  ASSERT_TRUE(saisir(1, "15", "3"));
  const std::filesystem::path log = std::filesystem::path(dossier_.chemin()) / "TableauResua.log";
  contexte_logs().dossier_competition = [this] { return dossier_.chemin(); };
  fixer_mode_auxiliaire(true);
  // Reading the code of a decided match has side effects on the main station, where the same call
  // creates the log file further down. On an auxiliary the match is still recognised as decided,
  // but neither the log nor the modification date of the series may appear.
  EXPECT_TRUE(decode_match_et_verifie("C1", StrToSym("match")).decide);
  EXPECT_FALSE(std::filesystem::exists(log));
  EXPECT_EQ(get_prop(suites_[0], StrToSym("DateDerModifConst")), nullptr);
  fixer_mode_auxiliaire(false);
  decode_match_et_verifie("C1", StrToSym("match"));
  EXPECT_TRUE(std::filesystem::exists(log));
  // The callback captures this fixture, so it has to be removed before the fixture is destroyed.
  contexte_logs().dossier_competition = nullptr;
}

// C9 names a table that exists but has only four matches, while D1 names the table of 16, which a
// series starting at a8 does not have. The two get different messages.
TEST_F(Bouts, RefusedCodesAreShown) {
  EXPECT_FALSE(decode_match_et_verifie("C9", StrToSym("match")).valide);
  EXPECT_NE(port_.montres.back().find(texte("pas_bon_no_match")), std::string::npos);
  EXPECT_FALSE(decode_match_et_verifie("D1", StrToSym("match")).valide);
  EXPECT_NE(port_.montres.back().find(texte("pas_bon_tab")), std::string::npos);
  poser(liste(4), 1, sym_nobody());
  EXPECT_FALSE(decode_match_et_verifie("C4", StrToSym("match")).valide);
  EXPECT_EQ(port_.montres.back(), texte("match_a_un"));
  // The kind of request decides what is acceptable: a match against nobody has no score to enter,
  // but its code stays valid for a piste.
  EXPECT_TRUE(decode_match_et_verifie("C4", StrToSym("piste")).valide);
}

// ---- results sent by an auxiliary station ----

class ReseauEssai : public ServicesReseau {
 public:
  // envoyes keeps every document sent, in order, while attente holds only those still waiting.
  // Comparing them tells a replaced result from an extra one.
  std::vector<std::string> envoyes, attente;
  // A negative port means that no endpoint is open, and the element then carries an empty Port
  // attribute.
  int port = -1;
  bool envoi_resultats_udp() override { return true; }
  std::string premiere_ip_locale() override { return "10.1.2.3"; }
  int port_udp() override { return port; }
  void envoyer_resultat_au_principal(const std::string& t) override { envoyes.push_back(t); }
  void ajouter_non_acquitte(const std::string& d) override { attente.push_back(d); }
  void oter_non_acquitte(const std::string& poul_tab, int numero) override {
    // The waiting document is found by its text, so this relies on PoulTab and Numero being
    // written side by side in this order. The closing quote after the number keeps match 1 from
    // also removing match 12.
    const std::string marque =
        "PoulTab=\"" + poul_tab + "\" Numero=\"" + std::to_string(numero) + "\"";
    std::erase_if(attente,
                  [&](const std::string& d) { return d.find(marque) != std::string::npos; });
  }
};

TEST_F(Bouts, EveryStoredResultWaitsForItsAcknowledgementAndReplacesTheOlderOne) {
  ReseauEssai reseau;
  installer_services_reseau(&reseau);
  fixer_mode_auxiliaire(true);
  ASSERT_TRUE(saisir(1, "12", "15"));
  ASSERT_EQ(reseau.envoyes.size(), 1u);
  // This refers to an element of envoyes, and the next send may reallocate the vector. The checks
  // through d therefore come before the next entry.
  const std::string& d = reseau.envoyes.back();
  EXPECT_NE(d.find("StatutMatch=\"2\""), std::string::npos);
  EXPECT_NE(d.find("Score1=\"12\""), std::string::npos);
  EXPECT_NE(d.find("Score2=\"15\""), std::string::npos);
  EXPECT_NE(d.find("NumAssaut=\"\""), std::string::npos);
  EXPECT_TRUE(est_non_acquitte(StrToSym("a8"), IntToEnt(1)));
  // Put back in progress, then cleared: each is registered in place of the older document.
  ASSERT_TRUE(saisir(1, "12", "11", true));
  ASSERT_EQ(reseau.attente.size(), 1u);
  EXPECT_NE(reseau.attente[0].find("StatutMatch=\"0\""), std::string::npos);
  ASSERT_TRUE(saisir(1, "", ""));
  ASSERT_EQ(reseau.attente.size(), 1u);
  EXPECT_NE(reseau.attente[0].find("StatutMatch=\"i\""), std::string::npos);
  EXPECT_TRUE(est_non_acquitte(StrToSym("a8"), IntToEnt(1)));
  // A refused entry sends nothing and leaves the waiting result alone.
  EtatSaisie s;
  s.sorte = StrToSym("match");
  s.match = decode_match_et_verifie("C1", StrToSym("match"));
  // V3 against 9 claims a victory with fewer touches, so valider_saisie has to refuse it before
  // anything is sent or the register is changed.
  s.score1 = "V3";
  s.score2 = "9";
  EXPECT_FALSE(valider_saisie(s));
  EXPECT_EQ(reseau.attente.size(), 1u);
  EXPECT_TRUE(est_non_acquitte(StrToSym("a8"), IntToEnt(1)));
  fixer_mode_auxiliaire(false);
}

TEST_F(Bouts, ThePoolRegisterFindsABoutByItsPlacesInEitherOrder) {
  ReseauEssai reseau;
  installer_services_reseau(&reseau);
  // Going by their effect here, xml_match_tableau puts the pool bout on the register and
  // xml_match_poule takes it off. Each side names the places in the opposite order, so the lookup
  // must not depend on it.
  xml_match_tableau("doc", 3, 2, 5);
  EXPECT_TRUE(test_code_poule(3, 5, 2));
  EXPECT_TRUE(test_code_poule(3, 2, 5));
  xml_match_poule(3, 5, 2);
  EXPECT_FALSE(test_code_poule(3, 2, 5));
}

TEST_F(Bouts, ReservedCharactersOfAttributesComeBackAsTyped) {
  put_prop(t_[0], StrToChaine("O\"Neil & <Co>"), sym_nom());
  BoutXml b;
  b.nom_tableau = StrToSym("a8");
  b.tireur1 = t_[0];
  b.tireur2 = t_[7];
  b.liste = liste(1);
  const std::string e = match_en_xml(b, "i");
  // The ampersand must be replaced without touching the entities produced for the other
  // characters: the quote gives &quot; and not &amp;quot;.
  EXPECT_NE(e.find("Nom1=\"O&quot;Neil &amp; &lt;Co&gt;\""), std::string::npos);
}

TEST_F(Bouts, TheElementNamesTheSendersAddressAndUdpPort) {
  ReseauEssai reseau;
  installer_services_reseau(&reseau);
  BoutXml b;
  b.nom_tableau = StrToSym("a8");
  b.tireur1 = t_[0];
  b.tireur2 = t_[7];
  b.liste = liste(1);
  // Without an endpoint open the port stays empty.
  EXPECT_EQ(match_en_xml(b, "i").rfind("    <Match IP=\"10.1.2.3\" Port=\"\" PoulTab=", 0), 0u);
  // The port is asked for each time an element is built, so changing the stub is enough. The
  // checked prefix also fixes the indentation and the order of the attributes up to PoulTab.
  reseau.port = 50103;
  EXPECT_EQ(match_en_xml(b, "i").rfind("    <Match IP=\"10.1.2.3\" Port=\"50103\" PoulTab=", 0),
            0u);
}

// ---- cards and appeals ----

TEST_F(Bouts, CardsAreStoredOnceAndTheCoachCardIsShared) {
  TFicheEntites* ft = fiche_table(StrToSym("tireur"));
  ASSERT_NE(ft, nullptr);
  // One coach, written in either case: the accented letters (Latin-1 bytes) compare by the
  // code page's case, so the third fencer shares the card.
  ASSERT_EQ(majuscules("\xE9\xE8"), std::string("\xC9\xC8"));
  for (int i : {0, 1})
    put_prop(t_[static_cast<size_t>(i)], StrToChaine("H\xE9l\xE8ne"), StrToSym("coach"));
  put_prop(t_[2], StrToChaine("H\xC9L\xC8NE"), StrToSym("coach"));
  Alo* l = liste(1);
  Cartons c;
  c.jaune = 1;
  EXPECT_TRUE(maj_cartons_coach(t_[0], l, POS_CARTONS_1, c));
  // The return value tells whether anything changed, so storing the same cards again must give
  // false.
  EXPECT_FALSE(maj_cartons_coach(t_[0], l, POS_CARTONS_1, c));  // unchanged: nothing
  port_.montres.clear();
  c.coach = 1;
  EXPECT_TRUE(maj_cartons_coach(t_[0], l, POS_CARTONS_1, c));
  ASSERT_EQ(port_.montres.size(), 1u);
  // t_[2] does not fence in this match. He is marked because his coach's name equals that of t_[0]
  // once case is ignored; t_[3], given no such coach, stays unmarked.
  EXPECT_EQ(get_prop(t_[2], StrToSym("carton_coach")), StrToSym("oui"));
  EXPECT_EQ(get_prop(t_[3], StrToSym("carton_coach")), nullptr);
  // Applying received results: no dialog stalls the main computer.
  port_.montres.clear();
  c.coach = 0;
  EXPECT_TRUE(maj_cartons_coach(t_[0], l, POS_CARTONS_1, c, true));
  EXPECT_TRUE(port_.montres.empty());
  // Withdrawing the card writes non instead of removing the property, so a fencer whose card was
  // taken back differs from one who never had it.
  EXPECT_EQ(get_prop(t_[2], StrToSym("carton_coach")), StrToSym("non"));
  // A pool cell keeps no non-combativity card.
  Alo* cellule = garder(liste2(nullptr, nullptr));
  Cartons p;
  p.p_jaune = 2;
  p.rouge = 1;
  maj_cartons_coach(t_[4], cellule, POS_CARTONS_CELLULE, p);
  EXPECT_EQ(cartons_de(cellule, POS_CARTONS_CELLULE).rouge, 1);
  EXPECT_EQ(cartons_de(cellule, POS_CARTONS_CELLULE).p_jaune, 0);
}

// An appeal is stored as score, caller and letters joined by bars, so a bar inside a typed field
// is refused. Runs of spaces shrink to one and case is normalised: ref becomes Ref, rlr becomes
// RLR. Exactly three letters are needed, and a team appeal must start with a relay number, as in 3
// 5/9 2:03, which is why the plain score is refused there.
TEST(AppelsVideo, TypedAppealsAreCheckedBeforeStoring) {
  essai::preparer_langage_et_textes();
  struct Cas {
    const char* score;
    const char* appelant;
    const char* lettres;
    bool equipes;
    const char* stocke;  // empty when refused
  } cas[] = {
      {"5/9   2:03", "ref", "rlr", false, "5/9 2:03|Ref|RLR"},
      {"5/9 2:03", "FR", "RL", false, ""},
      {"5/9 2:03", "FR", "RLA", false, ""},
      {"5/9 2:03", "XX", "RLR", false, ""},
      {"5/9|2:03", "FR", "RLR", false, ""},
      {"5/9 2:03", "F|R", "RLR", false, ""},
      {"5/9 2:03", "FR", "RLR", true, ""},
      {"3 5/9 2:03", "vr", "SNN", true, "3 5/9 2:03|VR|SNN"},
  };
  for (const Cas& c : cas) {
    std::string texte_appel;
    const std::string faute =
        verifier_appel_video(c.score, c.appelant, c.lettres, c.equipes, texte_appel);
    EXPECT_EQ(faute.empty(), std::string(c.stocke) != "")
        << c.score << " " << c.appelant << " " << faute;
    // The returned text is the fault, empty on success. The stored form is compared only in that
    // case.
    if (faute.empty()) EXPECT_EQ(texte_appel, c.stocke);
  }
  EXPECT_EQ(ligne_appel_video(1, "5/9 2:03|Ref|RLR"), "#1     5/9 2:03  Ref  RLR");
}

// ---- pool bouts ----

class BoutsPoule : public Bouts {
 protected:
  void SetUp() override {
    Bouts::SetUp();
    poule_ = garder(creer_objet());
    Alo* l = nullptr;
    // cons adds at the head, so counting down from 5 leaves the fencers in order. The position in
    // this list is the place that pool codes refer to.
    for (int i = 5; i >= 1; --i) l = cons(t_[static_cast<size_t>(i - 1)], l);
    put_prop(poule_, l, StrToSym("les_tir_feuille"));
    std::vector<Alo*> lignes;
    for (int i = 0; i < 5; ++i) {
      std::vector<Alo*> cellules;
      for (int j = 0; j < 5; ++j)
        cellules.push_back(i == j ? liste1(StrToSym("***")) : liste2(nullptr, nullptr));
      lignes.push_back(TListToListe(cellules));
    }
    put_prop(poule_, TListToListe(lignes), StrToSym("grille"));
    put_prop(formule_, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule_, IntToEnt(1), StrToSym("nutour"));
    PortPoulesSaisie port;
    port.get_poule = [this](int, int n, const std::string&) { return n == 1 ? poule_ : nullptr; };
    port.grille_poule = [this](Alo*) { return get_prop(poule_, StrToSym("grille")); };
    port.nb_poules_courant = [] { return 1; };
    port.marquer_modifie = [this](Alo*, const std::string&) { ++marques_; };
    installer_port_poules_saisie(port);
  }
  void TearDown() override { Bouts::TearDown(); }
  // The first score belongs to the higher place, the one named first in the code. The result is
  // false both for a refused code and for refused scores, so a test that must tell them apart
  // looks at the message shown.
  bool saisir_poule(const std::string& code, const std::string& s1, const std::string& s2) {
    EtatSaisie s;
    s.sorte = StrToSym("matchPoule");
    s.bout = decode_match_pou_et_verifie(code);
    if (!s.bout.valide) return false;
    s.score1 = s1;
    s.score2 = s2;
    return valider_saisie(s);
  }
  // Places count from 1, lists from 0. Row i holds the side of fencer i against j, with mark and
  // touches run together as in v5 or d3; an empty cell gives an empty string.
  std::string cellule(int i, int j) {
    Alo* c = nieme(nieme(get_prop(poule_, StrToSym("grille")), i - 1), j - 1);
    return AloToTexte(nieme(c, 0)) + AloToTexte(nieme(c, 1));
  }
  Alo* poule_ = nullptr;
  int marques_ = 0;
};

// A win at the limit of 5 touches is marked v, a win below it w, and a defeat d. So 5-3 gives v5
// and d3, 4-3 gives w4, and V3-3 gives w3 because the V settles the equal touches.
TEST_F(BoutsPoule, PoolScoresFollowTheScoringRules) {
  ASSERT_TRUE(saisir_poule("131", "5", "3"));
  EXPECT_EQ(cellule(3, 1), "v5");
  EXPECT_EQ(cellule(1, 3), "d3");
  ASSERT_TRUE(saisir_poule("141", "4", "3"));
  EXPECT_EQ(cellule(4, 1), "w4");
  ASSERT_TRUE(saisir_poule("151", "V3", "3"));  // victory on equal touches
  EXPECT_EQ(cellule(5, 1), "w3");
  EXPECT_FALSE(saisir_poule("121", "6", "2"));
  EXPECT_EQ(port_.montres.back(), texte("score_trop_grand"));
  EXPECT_FALSE(saisir_poule("121", "V2", "3"));
  EXPECT_EQ(port_.montres.back(), texte("erreur"));
  ASSERT_TRUE(saisir_poule("121", "E", "3"));
  // The excluded fencer's cell takes z and the opponent's xx. The 3 typed for the opponent is not
  // kept in the grid.
  EXPECT_EQ(cellule(2, 1), "z");
  EXPECT_EQ(cellule(1, 2), "xx");
  EXPECT_GT(marques_, 0);
  // 122 opposes a fencer to himself. 261 has well-formed places but names pool 2, and the port
  // knows only pool 1, so the message starts with that pool number.
  EXPECT_FALSE(decode_match_pou_et_verifie("122").valide);
  EXPECT_FALSE(decode_match_pou_et_verifie("261").valide);
  EXPECT_EQ(port_.montres.back(), "2 : " + texte("pas_bon_no_pou"));
}

TEST_F(BoutsPoule, ARefusedEntryLeavesTheWithdrawalsOfThePool) {
  ASSERT_TRUE(saisir_poule("121", "E", "3"));
  // Fencer 2 is out; a refused score for his bout against 3 must not bring him back.
  EXPECT_FALSE(saisir_poule("132", "12", "3"));
  EXPECT_EQ(cellule(2, 1), "z");
  EXPECT_EQ(cellule(1, 2), "xx");
  // Entered and confirmed, the bout brings him back.
  ASSERT_TRUE(saisir_poule("132", "5", "3"));
  // Bringing fencer 2 back empties the cells of his bout against 1, which the exclusion had
  // filled. That bout then has no result and has to be entered again.
  EXPECT_EQ(cellule(2, 1), "");
  EXPECT_EQ(cellule(1, 2), "");
  EXPECT_EQ(cellule(3, 2), "v5");
}

TEST_F(BoutsPoule, AnAuxiliarySendsItsPoolBoutsAndNeverComputesThePool) {
  int envoyes = 0, calculs = 0;
  // Only two callbacks are replaced in this copy. The others, which find the pool and its grid,
  // must stay for the entry to work.
  PortPoulesSaisie port = port_poules_saisie();
  port.ecrire_matchs_xml = [&](Alo*, int poule, int i, int j) {
    ++envoyes;
    EXPECT_EQ(poule, 1);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(j, 1);
  };
  port.maj_complete_poule = [&](Alo*, Alo*, int) { return ++calculs > 0; };
  installer_port_poules_saisie(port);
  fixer_mode_auxiliaire(true);
  ASSERT_TRUE(saisir_poule("131", "5", "3"));
  // The same kind of entry now runs on the main station: the send count stays at 1 and the
  // computation count goes from 0 to 1, so each mode does exactly one of the two.
  fixer_mode_auxiliaire(false);
  EXPECT_EQ(envoyes, 1);
  EXPECT_EQ(calculs, 0);
  ASSERT_TRUE(saisir_poule("141", "5", "3"));
  EXPECT_EQ(envoyes, 1);
  EXPECT_EQ(calculs, 1);
}

// ---- team matches ----

class Equipes : public Bouts {
 protected:
  void SetUp() override {
    Bouts::SetUp();
    // From here t_ plays two parts: its elements are the teams placed in a8 and also the members
    // listed on the order sheets.
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  }
  // The sheet of match 1 with both teams typed (first team low ranks when `bas`).
  FeuilleRencontre feuille(bool bas) {
    FeuilleRencontre f;
    f.match = match_no(a8_, 1);
    f.tableau = a8_;
    f.nom_tableau = StrToSym("a8");
    f.numero = 1;
    const char* r1[] = {"1", "2", "3", "R"};
    const char* r2[] = {"4", "5", "6", ""};
    for (int e = 0; e < 2; ++e) {
      for (int i = 0; i < 8; ++i) {
        // With bas true, side 0 takes ranks 1 to 3 and a substitute, and side 1 takes 4 to 6. With
        // bas false the two sets swap, so the substitute always goes with the low ranks.
        const char* const* r = (e == 0) == bas ? r1 : r2;
        f.rangs[e].push_back(i < 4 ? r[i] : "");
        f.tireurs[e].push_back(i < 4 ? t_[static_cast<size_t>(e * 4 + i)] : nullptr);
      }
    }
    return f;
  }
};

TEST_F(Equipes, TheOrderSheetStoresLineUpsAndRelayOrders) {
  FeuilleRencontre f = feuille(true);
  ASSERT_TRUE(valider_feuille_rencontre(f));
  Alo* m = match_no(a8_, 1);
  Alo* ordre = get_prop(m, StrToSym("ordre_des_matches"));
  // Read together, the two strings give the nine relays: 3-6, 1-5, 2-4, 1-6, 3-4, 2-5, 1-4, 2-6,
  // 3-5. Each fencer of one team meets each of the other once.
  EXPECT_EQ(AloToTexte(car(ordre)), "312132123");
  EXPECT_EQ(AloToTexte(cadr(ordre)), "654645465");
  EXPECT_EQ(nieme(car(get_prop(m, StrToSym("tireur"))), 3), t_[3]);  // the substitute
  FeuilleRencontre g = feuille(false);
  ASSERT_TRUE(valider_feuille_rencontre(g));
  EXPECT_EQ(AloToTexte(car(get_prop(m, StrToSym("ordre_des_matches")))), "654645465");
}

TEST_F(Equipes, ValidatingAnUnchangedSheetKeepsTheSubstitutions) {
  FeuilleRencontre f = feuille(true);
  ASSERT_TRUE(valider_feuille_rencontre(f));
  Alo* m = match_no(a8_, 1);
  put_prop(m, liste2(IntToEnt(4), nullptr), StrToSym("remplacement"));
  FeuilleRencontre g = feuille(true);
  ASSERT_TRUE(valider_feuille_rencontre(g));
  EXPECT_EQ(nieme_entier(get_prop(m, StrToSym("remplacement")), 0), 4);
  // Both teams blank: nothing stored at all.
  FeuilleRencontre vide = feuille(true);
  for (auto& r : vide.rangs) std::fill(r.begin(), r.end(), "");
  ASSERT_TRUE(valider_feuille_rencontre(vide));
  EXPECT_EQ(nieme_entier(get_prop(m, StrToSym("remplacement")), 0), 4);
  EXPECT_EQ(AloToTexte(car(get_prop(m, StrToSym("ordre_des_matches")))), "312132123");
  // A changed line-up drops them.
  FeuilleRencontre h = feuille(true);
  // Two fencers exchange ranks 1 and 2 while the set of ranks stays 123, so the relay string would
  // read the same. The change is in the line-up, and a substitution recorded for the old one no
  // longer applies.
  std::swap(h.rangs[0][0], h.rangs[0][1]);
  ASSERT_TRUE(valider_feuille_rencontre(h));
  EXPECT_EQ(get_prop(m, StrToSym("remplacement")), nullptr);
}

TEST_F(Equipes, ATeamPoolMatchIsNamedByThePlaceFencingFirst) {
  // The order of bouts names place 2 before place 5.
  struct Ordre : essai::ServicesPoulesEssai {
    Alo* ordre_pour_lettre(Alo*, char) override {
      // The list is read in pairs, 1-3, 2-5 and 4-1, the first of each pair being the team named
      // first.
      return liste6(IntToEnt(1), IntToEnt(3), IntToEnt(2), IntToEnt(5), IntToEnt(4), IntToEnt(1));
    }
  } ordre;
  installer_services_poules(&ordre);
  Alo* poule = garder(creer_objet());
  Alo* l = nullptr;
  for (int i = 5; i >= 1; --i) l = cons(t_[static_cast<size_t>(i - 1)], l);
  put_prop(poule, l, StrToSym("les_tir_feuille"));
  // The places are passed as 5 and 2, but the order of bouts has 2 before 5. premier is the index,
  // within the places as passed, of the one fencing first: 1 here, and 0 for 4 and 1. The number
  // follows the fencing order, hence 325 and not 352.
  const RencontrePoule r = rencontre_de_grille(poule, 3, 5, 2);
  EXPECT_EQ(r.premier, 1);
  EXPECT_EQ(r.place_i, 2);
  EXPECT_EQ(r.place_j, 5);
  EXPECT_EQ(r.numero, 325);
  EXPECT_EQ(r.equipe_i, t_[1]);
  EXPECT_EQ(rencontre_de_grille(poule, 3, 3, 1).premier, 1);
  EXPECT_EQ(rencontre_de_grille(poule, 3, 4, 1).premier, 0);
  EXPECT_EQ(rencontre_de_grille(poule, 3, 4, 1).numero, 341);
  // The sheet of places 5 and 2: the first team (place 2) takes the low ranks; element 0 of
  // the line-ups and relay strings stays place 5's.
  FeuilleRencontre f;
  f.poule = true;
  f.match = r.match;
  f.premier = r.premier;
  f.place_i = r.place_i;
  f.place_j = r.place_j;
  f.objet_poule = poule;
  f.numero = r.numero;
  for (int e = 0; e < 2; ++e)
    for (int i = 0; i < 8; ++i) {
      f.rangs[e].push_back(i < 3 ? std::to_string(e * 3 + i + 1) : "");
      f.tireurs[e].push_back(i < 3 ? t_[static_cast<size_t>(e * 3 + i)] : nullptr);
    }
  ASSERT_TRUE(valider_feuille_rencontre(f));
  Alo* ordre_sto = get_prop(r.match, StrToSym("ordre_des_matches"));
  EXPECT_EQ(AloToTexte(car(ordre_sto)), "654645465");
  EXPECT_EQ(AloToTexte(cadr(ordre_sto)), "312132123");
  // Side 0 of the sheet is place 2, yet its first fencer is found in element 1, so line-ups are
  // crossed over in the same way as the relay strings.
  EXPECT_EQ(car(cadr(get_prop(r.match, StrToSym("tireur")))), t_[0]);
  installer_services_poules(&poules_);
}

TEST_F(Equipes, AStoredSheetLoadsBackWithItsRanks) {
  FeuilleRencontre f = feuille(false);  // first team on the high ranks
  ASSERT_TRUE(valider_feuille_rencontre(f));
  bool valide = false;
  auto presents = [this](Alo* equipe) {
    // The members offered must be those used by feuille, four per team starting at 0 or 4;
    // otherwise the stored line-up could not be matched to its ranks.
    const size_t base = equipe == t_[0] ? 0 : 4;
    return std::vector<Alo*>(t_.begin() + static_cast<long>(base),
                             t_.begin() + static_cast<long>(base + 4));
  };
  FeuilleRencontre g = charger_feuille_rencontre(StrToSym("match"), "C1", presents, valide);
  ASSERT_TRUE(valide);
  EXPECT_EQ(g.rangs[0], (std::vector<std::string>{"4", "5", "6", "", "", "", "", ""}));
  EXPECT_EQ(g.rangs[1], (std::vector<std::string>{"1", "2", "3", "R", "", "", "", ""}));
  EXPECT_FALSE(g.vide_au_chargement[0]);
  // Validated again unchanged, it stores the same.
  Alo* avant = garder(copytree(get_prop(match_no(a8_, 1), StrToSym("ordre_des_matches"))));
  ASSERT_TRUE(valider_feuille_rencontre(g));
  EXPECT_TRUE(egal_alo(avant, get_prop(match_no(a8_, 1), StrToSym("ordre_des_matches"))));
  // valide is still true from the first load, so finding it false shows that a refused code resets
  // it.
  EXPECT_FALSE(charger_feuille_rencontre(StrToSym("match"), "C9", presents, valide).match);
  EXPECT_FALSE(valide);
}

// A team needs exactly the three ranks 1 to 3 or 4 to 6, in any order, with at most one R. The
// function returns the set it recognised, so 4, 6, 5, R gives 456, and an empty string for a fault
// such as the mixed 1, 2, 4.
TEST_F(Equipes, RankFaultsOfATeam) {
  struct Cas {
    std::vector<std::string> rangs;
    const char* ensemble;
  } cas[] = {{{"1", "2", "3"}, "123"}, {{"4", "6", "5", "R"}, "456"}, {{"1", "2"}, ""},
             {{"1", "2", "4"}, ""},    {{"1", "R", "R"}, ""},         {{"7", "1", "2"}, ""}};
  for (const Cas& c : cas) EXPECT_EQ(verifier_rangs_equipe(c.rangs, nullptr), c.ensemble);
}

TEST_F(Equipes, ChoosingToEnterTheRelayDetailsWritesNothing) {
  FeuilleRencontre f = feuille(true);
  ASSERT_TRUE(valider_feuille_rencontre(f));
  port_.reponses.push_back(true);  // yes: go and enter the relay details
  EXPECT_FALSE(saisir(1, "45", "30"));
  EXPECT_EQ(nieme(liste(1), 2), nullptr);
  EXPECT_EQ(nieme(liste(1), 4), nullptr);
  EXPECT_EQ(nieme(liste_match(match_no(get_tableau(StrToSym("a4")), 1)), 0), nullptr);
  // Answering no keeps the final score without relay details, and the same entry is then stored.
  port_.reponses.push_back(false);
  EXPECT_TRUE(saisir(1, "45", "30"));
  EXPECT_EQ(nieme(liste(1), 4), t_[0]);
  // The team touch count bounds the score.
  EXPECT_FALSE(saisir(2, "46", "30"));
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// Answers the three fields of the appeals editor and the numbers from scripts.
class PortAppels : public essai::PortTableaux {
 public:
  // Each dialog takes the next scripted answer, and an empty queue acts as a cancelled dialog. A
  // loop that keeps asking after refused input therefore ends once the script runs out.
  std::deque<std::array<std::string, 3>> champs;
  std::deque<int> numeros;
  void lire_champs(const std::string&, const std::string&, const std::string&, const std::string& t,
                   const std::string&, const std::string&, std::string& a, std::string& b,
                   std::string& c, int, bool& confirme) override {
    montres.push_back(t);
    confirme = !champs.empty();
    if (!confirme) return;
    a = champs.front()[0];
    b = champs.front()[1];
    c = champs.front()[2];
    champs.pop_front();
  }
  void lire_entier(const std::string& t, int& n, bool& confirme, bool) override {
    // Every question is recorded even when it is cancelled, so an unchanged size of montres proves
    // that none was asked.
    montres.push_back(t);
    confirme = !numeros.empty();
    if (confirme) {
      n = numeros.front();
      numeros.pop_front();
    }
  }
};

TEST(EditeurAppels, AppealsAreAddedModifiedAndDeletedByNumber) {
  essai::preparer_langage_et_textes();
  PortAppels port;
  installer_interaction(&port);
  std::vector<std::string> appels;
  // A refused appeal is asked again with what was typed.
  port.champs = {{"5/9 2:03", "FR", "RL"}, {"5/9 2:03", "FR", "RLR"}};
  EXPECT_TRUE(ajouter_appel_video(appels, false));
  ASSERT_EQ(appels, std::vector<std::string>{"5/9 2:03|FR|RLR"});
  port.numeros = {1};
  port.champs = {{"6/9 2:10", "ref", "lls"}};
  EXPECT_TRUE(modifier_appel_video(appels, false));
  EXPECT_EQ(appels[0], "6/9 2:10|Ref|LLS");
  port.numeros = {2};
  EXPECT_FALSE(supprimer_appel_video(appels));  // out of range: nothing
  // Numbers start at 1, as in the displayed list, so 0 is out of range just as 2 is for a single
  // appeal.
  port.numeros = {0};
  EXPECT_FALSE(modifier_appel_video(appels, false));
  port.numeros = {1};
  EXPECT_TRUE(supprimer_appel_video(appels));
  EXPECT_TRUE(appels.empty());
  const size_t avant = port.montres.size();
  EXPECT_FALSE(supprimer_appel_video(appels));  // empty list: nothing asked
  EXPECT_EQ(port.montres.size(), avant);
  Cartons a, b;
  a.jaune = 2;
  a.coach = 1;
  b.p_rouge = 1;
  EXPECT_TRUE(effacer_cartons(a, b));
  EXPECT_EQ(a.jaune, 0);
  // Clearing resets the fencers' own cards on both sides but leaves the coach card, which other
  // fencers may share.
  EXPECT_EQ(a.coach, 1);
  EXPECT_EQ(b.p_rouge, 0);
  // port is local to this test, so it must not stay installed after it.
  installer_interaction(nullptr);
}

}  // namespace
}  // namespace valdore
