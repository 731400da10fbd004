// The outside files and pages of the tables phase: the fencers list for the Kabcom system
// (its fields, a bye, a name holding the field separator, a failed write), the pistes-and-times
// file (times and pistes of the matches, a line past the last match, impossible times refused
// with their line, a file that cannot be read), the web files of the tables (page names that would
// leave the web folder refused, pages written well-formed with their page numbers), the range of
// the ongoing team matches, the order of the match sheets, the immediate sheet of a new match, the
// multi-table rows, and the ORIS items.
#include "base/console.h"
#include "base/texts.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "services/web_services.h"
#include "support/document_stand_ins.h"
#include "tables/constitution.h"
#include "tables/match_codes.h"
#include "tables/table_documents.h"
#include "tables/table_fixture.h"
#include "tables/table_model.h"
#include "tables/table_web_files.h"
#include "tables/xml_check.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace valdore {
namespace {

class DocumentsDesTableaux : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    t_ = tireurs(7, {"Lyon", "Nice"});
    put_prop(t_[0], StrToChaine("DUPONT|<&> \"Jo\""), sym_nom());
    put_prop(t_[1], sym_feminin(), sym_sexe());
    serie("a", 8, 2, "((classement_initial 1 8))");
    groupes("a", 8);
    classement_poules(t_);
    ASSERT_TRUE(constituer());
    a8_ = get_tableau(sym("a8"));
    ASSERT_NE(a8_, nullptr);
  }
  void TearDown() override {
    fixer_defaillance_ecriture(0);
    CompetitionEssai::TearDown();
  }
  bool montre(const std::string& morceau) const {
    for (const std::string& m : port_.montres)
      if (m.find(morceau) != std::string::npos) return true;
    return false;
  }
  std::vector<Alo*> t_;
  Alo* a8_ = nullptr;
};

std::vector<std::string> lignes_crlf(const std::string& t) {
  std::vector<std::string> r;
  size_t d = 0;
  for (size_t f; (f = t.find("\r\n", d)) != std::string::npos; d = f + 2)
    r.push_back(t.substr(d, f - d));
  EXPECT_EQ(d, t.size()) << "every line ends with CR LF";
  return r;
}

TEST_F(DocumentsDesTableaux, TheFencersListHasTwoLinesOfSevenFieldsPerMatchAndAByeIsBlank) {
  const std::vector<std::string> l = lignes_crlf(texte_fichier_kabcom(a8_));
  ASSERT_EQ(l.size(), 8u);
  int bye = 0;
  for (const std::string& ligne : l) {
    std::vector<std::string> champs;
    std::stringstream ss(ligne);
    for (std::string c; std::getline(ss, c, '|');) champs.push_back(c);
    ASSERT_EQ(champs.size(), 7u) << ligne;
    EXPECT_EQ(champs[0], "N");
    EXPECT_EQ(champs[1].size(), 4u);
    EXPECT_EQ(champs[2].size(), 15u);
    EXPECT_EQ(champs[3].size(), 3u);
    EXPECT_EQ(champs[4], champs[1].substr(1));
    EXPECT_EQ(champs[5], "2");  // epee
    if (champs[2] == std::string(15, ' ')) {
      ++bye;
      EXPECT_EQ(champs[3], "   ");
      EXPECT_EQ(champs[6], "0");
    }
  }
  EXPECT_EQ(bye, 1);
  // The first seed fences match 1; its name held the separator, written as a blank.
  EXPECT_EQ(l[0].substr(0, 7), "N|0001|");
  EXPECT_EQ(l[0].substr(7, 7), "DUPONT ");
}

TEST_F(DocumentsDesTableaux, AFailedWriteOfTheFencersListTellsTheFileAndTheReason) {
  const std::string chemin = dossier_ / "Tireurs.lst";
  fixer_defaillance_ecriture(1);
  EXPECT_FALSE(ecrire_fichier_kabcom(a8_, chemin));
  EXPECT_TRUE(montre(chemin)) << "the user is told which file";
  EXPECT_FALSE(fichier_existe(chemin));
  fixer_defaillance_ecriture(0);
  EXPECT_TRUE(ecrire_fichier_kabcom(a8_, chemin));
  EXPECT_EQ(*lire_fichier(chemin), texte_fichier_kabcom(a8_));
}

TEST_F(DocumentsDesTableaux, ThePistesAndTimesFileGivesEachMatchItsTimeAndPiste) {
  const std::string chemin = dossier_ / "HeuresPistesTab.txt";
  std::ofstream(chemin)
      << "avant\r\nTableau A8\r\n10:30|Piste 2|x\r\n\r\n11:00| 4 \r\n12:00|5\r\n13:00|6\r\n";
  port_.reponses.push_back(true);
  ASSERT_TRUE(charger_pistes_heures(chemin));
  EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 1), sym("heure"))), "10:30");
  EXPECT_EQ(get_prop_texte(match_no(a8_, 1), sym("piste_no")), "piste 2");
  EXPECT_EQ(get_prop(match_no(a8_, 2), sym("heure")), nullptr) << "an empty line clears a match";
  EXPECT_EQ(get_prop_texte(match_no(a8_, 3), sym("piste_no")), "4");
  EXPECT_EQ(get_prop_texte(match_no(a8_, 4), sym("piste_no")), "5");
  // The fifth line has no match: ignored.
}

TEST_F(DocumentsDesTableaux, AnImpossibleTimeIsRefusedWithItsLineAndTheMatchKeepsItsTime) {
  const std::string chemin = dossier_ / "HeuresPistesTab.txt";
  std::ofstream(chemin) << "Tableau A8\r\n10:30|1\r\n11:00|2\r\n12:00|3\r\n13:00|4\r\n";
  port_.reponses.push_back(true);
  ASSERT_TRUE(charger_pistes_heures(chemin));
  // Each impossible time on the line of match 2, between two good ones.
  for (const char* faute :
       {"99:99", "25:61:61", "abc", "-5:-3", "31/02/2026", "10h30", "7:5:3:1", "8:", "123"}) {
    SCOPED_TRACE(faute);
    std::ofstream(chemin) << "Tableau A8\r\n9:05:30|7\r\n" << faute << "|9\r\n23:59|8\r\n";
    port_.reponses.push_back(true);
    port_.montres.clear();
    ASSERT_TRUE(charger_pistes_heures(chemin));
    EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 1), sym("heure"))), "09:05");
    EXPECT_EQ(get_prop_texte(match_no(a8_, 1), sym("piste_no")), "7");
    EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 2), sym("heure"))), "11:00")
        << "the old time is kept";
    EXPECT_EQ(get_prop_texte(match_no(a8_, 2), sym("piste_no")), "2");
    // The line after it still goes to the next match.
    EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 3), sym("heure"))), "23:59");
    EXPECT_TRUE(montre(texte("heures_impossibles")));
    Alo* ligne = liste2(IntToEnt(3), StrToChaine(std::string(faute) + "|9"));
    EXPECT_TRUE(montre(message("ligne_de_fichier", ligne)));
    liberer(ligne);
  }
  // A file of good times says nothing.
  std::ofstream(chemin) << "Tableau A8\r\n7|1\r\n0:00|2\r\n";
  port_.reponses.push_back(true);
  port_.montres.clear();
  ASSERT_TRUE(charger_pistes_heures(chemin));
  EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 1), sym("heure"))), "07:00");
  EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 2), sym("heure"))), "00:00");
  EXPECT_FALSE(montre(texte("heures_impossibles")));
}

TEST_F(DocumentsDesTableaux, APistesAndTimesFileThatCannotBeReadIsReportedWithItsPath) {
  const std::string chemin = dossier_.chemin();  // a folder: it exists, it does not read
  EXPECT_FALSE(charger_pistes_heures(chemin));
  EXPECT_TRUE(montre(chemin));
  port_.montres.clear();
  EXPECT_FALSE(charger_pistes_heures(dossier_ / "absent.txt"));
  EXPECT_TRUE(port_.montres.empty()) << "a missing file is nothing to report";
}

TEST_F(DocumentsDesTableaux, PageNamesThatWouldLeaveTheWebFolderAreInvalidRows) {
  struct Cas {
    const char* nom;
    bool valide;
  };
  for (const Cas& c :
       {Cas{"tableau.htm", true}, Cas{"A-8_final.htm", true}, Cas{"../tableau.htm", false},
        Cas{"web/tableau.htm", false}, Cas{"web\\tableau.htm", false}, Cas{"..", false},
        Cas{"a..b.htm", false}, Cas{"C:tableau.htm", false}, Cas{"", false}})
    EXPECT_EQ(nom_page_valide(c.nom), c.valide) << c.nom;
  TFicheEntites& t = table("Fichier_web");
  for (const char* f : {"../evil.htm", "sous/dossier.htm", "tableau.htm"}) {
    Alo* e =
        StrToAlo(std::string("{[fichier \"") + f + "\"] [depuis \"A8\"] [jusqua \"A2\"] [rang 1]}");
    put_prop(e, sym("Fichier_web"), sym_classe());
    t.inserer_ligne(e);
  }
  vider_lignes_console();
  demander_publication_tableaux();
  EXPECT_EQ(descriptions_fichiers_web(true), std::vector<std::string>{"tableau.htm"});
  int avertis = 0;
  for (const std::string& l : lignes_console())
    if (l.find("WARN: ") != std::string::npos &&
        (l.find("evil") != std::string::npos || l.find("dossier") != std::string::npos))
      ++avertis;
  EXPECT_EQ(avertis, 2);
  // The page is made by the web writer in the web folder and published under its number.
  essai::PagesPubliees web;
  web.dossier = dossier_.chemin();
  installer_services_web(&web);
  const bool nouvelle = faire_fichiers_web_tableaux(true, true);
  EXPECT_TRUE(nouvelle);
  ASSERT_EQ(web.publies.size(), 1u);
  EXPECT_EQ(web.publies[0], dossier_ / "tableau.htm");
  EXPECT_EQ(web.demandes, std::vector<std::string>{"tableau a8-a2 web"});
  ASSERT_EQ(web.pages.size(), 1u);
  EXPECT_EQ(web.pages[0].second, 1147);  // A8: 100 x 11 + 50 - 3
  EXPECT_FALSE(fichier_existe(dossier_ / "evil.htm"));
}

TEST_F(DocumentsDesTableaux, TheRangeOfTheOngoingTeamMatchesStaysWithinTheTable) {
  struct Cas {
    const char* texte;
    bool ok;
    int de, a;
  };
  for (const Cas& c : {Cas{"5", true, 5, 5}, Cas{"7-3", true, 7, 7}, Cas{"0-4", true, 1, 4},
                       Cas{"1-99999999", true, 1, 8}, Cas{"2-99999999999999", true, 2, 8},
                       Cas{"9", false, 0, 0}}) {
    int de = 0, a = 0;
    EXPECT_EQ(lire_plage_matchs(c.texte, 8, de, a), c.ok) << c.texte;
    if (c.ok) EXPECT_EQ(std::make_pair(de, a), std::make_pair(c.de, c.a)) << c.texte;
  }
}

TEST_F(DocumentsDesTableaux, MatchSheetsAreOrderedByTheKeyFallingToTheNextOnATie) {
  Alo* arbitre_a = garder(StrToAlo("{[nom \"ALBERT\"]}"));
  Alo* arbitre_b = garder(StrToAlo("{[nom \"BRUNO\"]}"));
  auto match = [&](int n, Alo* arbitre, const char* piste, int heure) {
    Alo* m = match_no(a8_, n);
    put_prop(m, arbitre ? liste1(arbitre) : nullptr, sym("arbitre"));
    put_prop(m, piste ? StrToChaine(piste) : nullptr, sym("piste_no"));
    put_prop(m, heure ? nouveau_moment(heure / 100, heure % 100) : nullptr, sym("heure"));
  };
  auto code = [](int n) { return code_match(sym("a8"), n); };
  struct Cas {
    const char* cle;
    int premier, second;  // the first is expected to come before the second
  };
  // 1: referee B, piste 10, 9:30; 2: referee A, piste 2, 9:30; 3: referee A, piste 10, no
  // time; 4: no referee, piste 2, 9:00.
  match(1, arbitre_b, "10", 930);
  match(2, arbitre_a, "2", 930);
  match(3, arbitre_a, "10", 0);
  match(4, nullptr, "2", 900);
  for (const Cas& c :
       {Cas{"numero", 1, 3}, Cas{"piste", 2, 1}, Cas{"piste", 4, 3}, Cas{"piste", 2, 4},
        Cas{"heure", 4, 1}, Cas{"heure", 1, 3}, Cas{"heure", 2, 1}, Cas{"arbitre", 2, 1},
        Cas{"arbitre", 1, 4}, Cas{"arbitre", 2, 3}}) {
    EXPECT_TRUE(ordre_feuilles_match(sym(c.cle), code(c.premier), code(c.second)))
        << c.cle << " " << c.premier;
    EXPECT_FALSE(ordre_feuilles_match(sym(c.cle), code(c.second), code(c.premier)))
        << c.cle << " " << c.second;
  }
  // The same referee and no times: the piste decides, "2" before "10".
  match(2, arbitre_a, "10", 0);
  match(3, arbitre_a, "2", 0);
  EXPECT_TRUE(ordre_feuilles_match(sym("arbitre"), code(3), code(2)));
  EXPECT_FALSE(ordre_feuilles_match(sym("arbitre"), code(2), code(3)));
}

TEST_F(DocumentsDesTableaux, AMatchThatGetsBothCompetitorsIsTimedAndItsSheetMadeAtOnce) {
  HorlogeManuelle horloge{DateHeure{2026, 3, 14, 9, 30, 0, 0}};
  installer_horloge(&horloge);
  essai::DocumentsRecus docs;
  installer_services_documents(&docs);
  // Match 1 holds the first seed and a bye: nothing happens.
  ASSERT_FALSE(match_a_deux_tireurs(liste_match(match_no(a8_, 1))));
  impression_immediate_match(a8_, 1, nullptr, 0);
  EXPECT_EQ(docs.ouverts, 0);
  EXPECT_EQ(get_prop(match_no(a8_, 1), sym("heure")), nullptr);
  struct Cas {
    const char* delai;
    const char* autre_piste;
    const char* heure;
  };
  // The other new match on the same piste doubles the delay; an empty delay is 10 minutes.
  for (const Cas& c : {Cas{"10", "3", "09:50"}, Cas{"10", "4", "09:40"}, Cas{"", " 3 ", "09:50"},
                       Cas{"5", "3", "09:40"}}) {
    put_prop(competition_, StrToChaine(c.delai), sym("DeltaImpImmediateMatch"));
    put_prop(match_no(a8_, 2), StrToChaine("3"), sym("piste_no"));
    put_prop(match_no(a8_, 3), StrToChaine(c.autre_piste), sym("piste_no"));
    port_.montres.clear();
    impression_immediate_match(a8_, 2, a8_, 3);
    EXPECT_EQ(moment_hhmm(get_prop(match_no(a8_, 2), sym("heure"))), c.heure)
        << c.delai << " " << c.autre_piste;
    EXPECT_TRUE(montre(texte("ImprImmediate")));
    ASSERT_NE(docs.dernier, nullptr);
    EXPECT_EQ(AloToTexte(get_prop(docs.dernier, sym("type"))), "match_sheets");
    Alo* a = get_prop(docs.dernier, sym("les_entites_a_imp"));
    ASSERT_EQ(longueur(a), 1);
    EXPECT_EQ(AloToTexte(car(a)), code_match(sym("a8"), 2));
  }
  installer_services_documents(nullptr);
  installer_horloge(nullptr);
}

TEST_F(DocumentsDesTableaux, AMultiTableRowGivesTheBracketDocumentOfItsRuns) {
  essai::DocumentsRecus docs;
  installer_services_documents(&docs);
  // Row 1: the run a8..a2; row 2: a run of tables the formula does not have.
  ligne_formule("multi_affichage",
                garder(StrToAlo("{[liste_tab_a_imp (((a8 a2 nil nil) (nil nil)))]}")));
  ligne_formule("multi_affichage",
                garder(StrToAlo("{[liste_tab_a_imp (((b64 b4 nil nil) (nil nil)))]}")));
  EXPECT_TRUE(commande_document_tableaux("MenuPlusieursTab1"));
  ASSERT_NE(docs.dernier, nullptr);
  EXPECT_EQ(AloToTexte(get_prop(docs.dernier, sym("type"))), "tableau");
  EXPECT_EQ(get_prop_entier(docs.dernier, sym("taille")), 8);
  std::vector<std::string> noms;
  for (Alo* n = get_prop(docs.dernier, sym("lesNomstableaux1")); consp(n); n = cdr(n))
    noms.push_back(AloToTexte(car(n)));
  EXPECT_EQ(noms, (std::vector<std::string>{"a8", "a4", "a2"}));
  // Nothing of row 2 is active: the error is told and no document made.
  docs.dernier = nullptr;
  port_.montres.clear();
  EXPECT_TRUE(commande_document_tableaux("MenuPlusieursTab2"));
  EXPECT_EQ(docs.dernier, nullptr);
  EXPECT_TRUE(montre(texte("erreur")));
  // A row that does not exist makes nothing.
  docs.dernier = nullptr;
  EXPECT_TRUE(commande_document_tableaux("MenuPlusieursTab9"));
  EXPECT_EQ(docs.dernier, nullptr);
  installer_services_documents(nullptr);
}

TEST_F(DocumentsDesTableaux, TheOrisSendItemsSayTheyAreNotAvailableAndTheHtmlOptionsAreShared) {
  for (const char* n :
       {"SendtheStartListORISofatableau1", "EnvoyerResultatsUnTableau1", "Sendresultsofamatch1"}) {
    port_.montres.clear();
    EXPECT_TRUE(commande_document_tableaux(n));
    ASSERT_EQ(port_.montres.size(), 1u) << n;
    EXPECT_EQ(port_.montres[0], texte("oris_pas_disponible"));
  }
  EXPECT_FALSE(commande_document_tableaux("PasUnElement"));
  // The HTML options are those of every window: the affiliation column and the title.
  EXPECT_TRUE(commande_document_tableaux("club1"));
  EXPECT_EQ(get_prop(competition_, sym("HTML_tab_affiliation")), sym("club"));
  EXPECT_TRUE(commande_document_tableaux("CID1"));
  EXPECT_EQ(get_prop(competition_, sym("HTML_tab_affiliation")), sym("cid"));
  EXPECT_TRUE(commande_document_tableaux("Faireunfichier1"));
  EXPECT_TRUE(options_html().en_fichier);
  EXPECT_TRUE(commande_document_tableaux("Faireundocument1"));
  EXPECT_FALSE(options_html().en_fichier);
}

}  // namespace
}  // namespace valdore
