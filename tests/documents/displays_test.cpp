// The pools document drawn from the pools' own ranking rows, the bracket of 64 in zones, the
// team forms and the team-match sheets with the relay orders of the rules.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "build_paths.h"
#include "documents/match_texts.h"
#include "documents/renderer_helpers.h"
#include "entities/field_values.h"
#include "formats/message_arguments.h"
#include "pools/piste_bouts.h"
#include "pools/ranking_rows.h"
#include "services/web_services.h"
#include "sheet_fixture.h"
#include "tables/match_codes.h"

namespace valdore {
namespace {

using essai::FeuillesEssai;
using EquipesEssai = essai::FeuillesEssai;

TEST_F(FeuillesEssai, ThePoolsAreDrawnFromTheirRankingRowsLeavingTheFencersAlone) {
  std::vector<Alo*> t = tireurs(4);
  Alo* p = poule_de(1, t);
  // The pool's ranking: the sheet's second fencer first in the pool, 12th of the round.
  Alo* f2 = nieme(get_prop(p, StrToSym("les_tir_feuille")), 1);
  Alo* lignes = nullptr;
  int r = 0;
  for (Alo* c = get_prop(p, StrToSym("les_tir_feuille")); consp(c); c = cdr(c)) {
    ++r;
    const bool premier = car(c) == f2;
    lignes = add(lignes, nouvelle_ligne_classement(StrToSym("q"), IntToEnt(premier ? 12 : 20 + r),
                                                   car(c), 3, premier ? 3 : 1, premier ? 15 : 7, 8,
                                                   IntToEnt(premier ? 1 : r + 1), 3, 1));
  }
  put_prop(p, lignes, StrToSym("scores"));
  grille_poule(p);
  // What a later round wrote on that fencer: it must stay.
  put_prop(f2, IntToEnt(3), StrToSym("rang"));
  put_prop(f2, StrToSym("elimine"), StrToSym("groupe"));
  Alo* m = StrToAlo("{[type poule] [classedebase tireur] [champs champs_poules] [tour 1]}");
  put_prop(m,
           StrToAlo("(marge_gche nomprenom grille_feuille marge1 vic_match indice td rang marge2)"),
           StrToSym("champs_info_select"));
  put_prop(m, liste1(IntToEnt(1)), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(m));
  const CanevasEnregistreur& page = moteur().page_montree();
  EXPECT_TRUE(contient_texte(page, "12"));
  EXPECT_TRUE(contient_texte(page, "1.000"));
  EXPECT_EQ(get_prop_entier(f2, StrToSym("rang")), 3);
  EXPECT_EQ(get_prop(f2, StrToSym("groupe")), StrToSym("elimine"));
  EXPECT_EQ(get_prop(f2, StrToSym("vic_match")), nullptr);
  EXPECT_EQ(get_prop(f2, StrToSym("rangp")), nullptr);
}

TEST_F(FeuillesEssai, ThePoolsPageHoldsAtMostItsNumberOfPools) {
  std::vector<Alo*> t = tireurs(12);
  for (int n = 1; n <= 3; ++n)
    poule_de(n, std::vector<Alo*>(t.begin() + 4 * (n - 1), t.begin() + 4 * n));
  Alo* m = StrToAlo(
      "{[type poule] [classedebase tireur] [champs champs_poules] [tour 1] [nbPoulesPage 2]}");
  put_prop(m,
           StrToAlo("(marge_gche nomprenom grille_feuille marge1 vic_match indice td rang marge2)"),
           StrToSym("champs_info_select"));
  put_prop(m, StrToAlo("(1 2 3)"), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(m));
  EXPECT_EQ(moteur().nbpages, 2);
}

// A table of 64 from 50 fencers in a page zone of 16 slots.
class CrochetEssai : public FeuillesEssai {
 protected:
  void SetUp() override {
    FeuillesEssai::SetUp();
    tireurs_ = tireurs(50);
    Alo* a64 = tableau_de("a64", 64, tireurs_);
    // The first bout of zone 3 between two fencers is finished 9-15, won by its second fencer.
    int n = 17;
    while (!match_a_deux_tireurs(liste_match(match_no(a64, n)))) ++n;
    Alo* l = liste_match(match_no(a64, n));
    poser(l, M_RESULTAT1, IntToEnt(9));
    poser(l, M_RESULTAT2, IntToEnt(15));
    poser(l, M_VAINQUEUR, nieme(l, 1));
    tables_ = {a64};
    for (const char* n : {"a32", "a16", "a8", "a4", "a2"})
      tables_.push_back(tableau_de(n, std::atoi(n + 1)));
  }
  void ouvrir(int zone, const std::vector<Alo*>& tables = {}, bool arbitres = false) {
    Alo* m = StrToAlo(
        "{[type tableau] [classedebase tireur] [champs champs_tab] [ZoneFixe vrai] [NombreMatches "
        "8] [taille 64] [piste 2] [nomMatch vrai]}");
    put_prop(m, IntToEnt(zone), StrToSym("NumeroPage"));
    if (arbitres) put_prop(m, sym_vrai(), StrToSym("arbitre"));
    put_prop(m, StrToAlo("(marge_gche num nomprenom club1)"), StrToSym("champs_info_select"));
    Alo* liste = nullptr;
    for (Alo* t : tables.empty() ? tables_ : tables) liste = add(liste, t);
    put_prop(m, liste, StrToSym("lesTableaux1"));
    services_documents().document_new(garder(m));
  }
  std::vector<Alo*> tireurs_;
  std::vector<Alo*> tables_;
};

TEST_F(CrochetEssai, ZoneThreeShowsBouts17To24Then9To12Then5To6Then3) {
  ouvrir(3);
  ASSERT_EQ(get_prop_entier(moteur().modele, StrToSym("taille_page_droite")), 16);
  std::set<std::string> codes;
  const std::regex re("^([A-F]\\d+) .*");
  std::smatch m;
  for (const std::string& t : moteur().page_montree().textes())
    if (std::regex_match(t, m, re)) codes.insert(m[1]);
  std::set<std::string> attendus{"E9", "E10", "E11", "E12", "D5", "D6", "C3"};
  // The first round's labels: only its bouts with two fencers, all among 17 to 24.
  for (const std::string& c : codes)
    if (c[0] == 'F') {
      const int n = std::stoi(c.substr(1));
      EXPECT_TRUE(n >= 17 && n <= 24) << c;
      attendus.insert(c);
    }
  EXPECT_EQ(codes, attendus);
  // A finished bout shows its score between the slots, the winner's first.
  EXPECT_TRUE(contient_texte(moteur().page_montree(), "15/9"));
}

TEST_F(CrochetEssai, TablesOnTheLeftShareTheZonesWithTheMainTables) {
  // The main table of 64 in zones of 16 slots; on the left a second series of 32 or of 128,
  // or the losers' series.
  struct Cas {
    const char* gauche;
    int taille_gauche;
    bool battus;
    int droite, page_gauche, page, pages;
  } cas[] = {{"b32", 32, false, 16, 8, 16, 4},
             {"b128", 128, false, 8, 16, 16, 8},
             {"b32", 32, true, 16, 0, 16, 4}};
  for (const Cas& c : cas) {
    Alo* m = StrToAlo(
        "{[type tableau] [classedebase tireur] [champs champs_tab] [NombreMatches 8] [taille 64] "
        "[nomsTableauxGauche1 (x)]}");
    if (c.battus) put_prop(m, sym_vrai(), StrToSym("tab_battus"));
    put_prop(m, StrToAlo("(marge_gche num nomprenom club1)"), StrToSym("champs_info_select"));
    Alo* liste = nullptr;
    for (Alo* t : tables_) liste = add(liste, t);
    put_prop(m, liste, StrToSym("lesTableaux1"));
    put_prop(m, liste1(tableau_de(c.gauche, c.taille_gauche)), StrToSym("tableauxGauche1"));
    services_documents().document_new(garder(m));
    Alo* lu = moteur().modele;
    EXPECT_EQ(get_prop_entier(lu, StrToSym("taille_page_droite")), c.droite)
        << c.gauche << c.battus;
    EXPECT_EQ(get_prop_entier(lu, StrToSym("taille_page_gauche")), c.page_gauche)
        << c.gauche << c.battus;
    EXPECT_EQ(get_prop_entier(lu, StrToSym("taille_page")), c.page) << c.gauche << c.battus;
    EXPECT_EQ(moteur().nbpages, c.pages) << c.gauche << c.battus;
    // Every zone is drawn with the main table's fencers.
    moteur().derniere();
    EXPECT_EQ(moteur().page_affichee, c.pages);
  }
}

TEST_F(CrochetEssai, TablesFencedByLevelsDrawAndPaginateOnlyTheSlotsOfTheLevels) {
  // The first-round bout numbers whose labels the page shows.
  auto premiers = [&]() {
    std::set<int> r;
    const std::regex re("^F(\\d+) .*");
    std::smatch m;
    for (const std::string& t : moteur().page_montree().textes())
      if (std::regex_match(t, m, re)) r.insert(std::stoi(m[1]));
    return r;
  };
  ouvrir(2);
  const std::set<int> tous = premiers();
  ASSERT_FALSE(tous.empty());
  ASSERT_GE(*tous.rbegin(), 13);
  // Three levels of 8 tables: 24 slots of the 64, so bouts 1 to 12 only.
  put_prop(formule_, IntToEnt(8), StrToSym("tableaux_par_niveau"));
  put_prop(formule_, IntToEnt(3), StrToSym("nb_tab_niveaux"));
  ouvrir(2);
  const std::set<int> par_niveaux = premiers();
  ASSERT_FALSE(par_niveaux.empty());
  EXPECT_LE(*par_niveaux.rbegin(), 12);
  for (int n : tous)
    if (n <= 12) EXPECT_TRUE(par_niveaux.count(n)) << n;
  ouvrir(3);
  EXPECT_TRUE(premiers().empty());
  // The pages of zones: the 24 slots of the levels in zones of 16.
  Alo* zones = garder(StrToAlo("{[type tableau] [taille 64] [NombreMatches 8] [NumeroPage 1]}"));
  services_documents().document_new(zones);
  EXPECT_EQ(get_prop_entier(zones, StrToSym("taille_page")), 16);
  EXPECT_EQ(moteur().nbpages, 2);
  put_prop(formule_, nullptr, StrToSym("tableaux_par_niveau"));
  services_documents().document_new(zones);
  EXPECT_EQ(moteur().nbpages, 4);
  put_prop(formule_, nullptr, StrToSym("nb_tab_niveaux"));
}

TEST_F(CrochetEssai, InRefereeModeTheColumnAfterARoundShowsTheRefereesOfItsBouts) {
  // The summary column pairs the matches of the table two by two.
  Alo* a64 = tables_[0];
  Alo* resume = garder(creer_objet());
  Alo* paires = nullptr;
  for (int n = 1; n <= 31; n += 2) {
    Alo* pm = creer_objet();
    put_prop(pm, liste2(match_no(a64, n), match_no(a64, n + 1)), StrToSym("match"));
    paires = add(paires, pm);
  }
  put_prop(resume, paires, StrToSym("les_matches"));
  put_prop(match_no(a64, 17),
           garder(liste2(garder(StrToAlo("{[nom \"JUGE\"] [prenom \"Lea\"]}")),
                         garder(StrToAlo("{[nom \"SECOND\"] [prenom \"Ada\"]}")))),
           StrToSym("arbitre"));
  ouvrir(3, {a64, resume}, true);
  const CanevasEnregistreur& page = moteur().page_montree();
  EXPECT_TRUE(contient_texte(page, texte_maj("arbitre") + ": JUGE Lea"));
  EXPECT_TRUE(contient_texte(page, texte_maj("arbitre") + ": SECOND Ada"));
  // The second referee a line under the first.
  EXPECT_LT(page.trouver_texte(texte_maj("arbitre") + ": JUGE Lea")->rect.haut,
            page.trouver_texte(texte_maj("arbitre") + ": SECOND Ada")->rect.haut);
}

TEST_F(CrochetEssai, EveryFirstRoundSlotIsPrintedInTheStandardOrderWithItsByes) {
  const std::vector<int> graines = ordre_placement(64);
  for (int zone = 1; zone <= 4; ++zone) {
    SCOPED_TRACE("zone " + std::to_string(zone));
    ouvrir(zone);
    // The slots of the first column, top to bottom, are the places 16 (z - 1) + 1 ...
    std::vector<std::pair<double, std::string>> slots;
    double gauche = 1e9;
    for (const TraceDessin& t : moteur().page_montree().traces())
      if (t.genre == TraceDessin::Genre::texte &&
          (t.texte.find(' ') != std::string::npos || t.texte == std::string("---------")))
        gauche = std::min(gauche, t.rect.gauche);
    std::vector<std::string> noms;
    for (Alo* e : tireurs_) noms.push_back(nom_prenom_texte(e));
    for (const TraceDessin& t : moteur().page_montree().traces()) {
      if (t.genre != TraceDessin::Genre::texte) continue;
      const bool nom = std::find(noms.begin(), noms.end(), t.texte) != noms.end() ||
                       t.texte == std::string("---------");
      if (nom && std::abs(t.rect.gauche - gauche) < 1) slots.push_back({t.rect.haut, t.texte});
    }
    std::sort(slots.begin(), slots.end());
    ASSERT_EQ(slots.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
      const int graine = graines[static_cast<size_t>(16 * (zone - 1)) + i];
      EXPECT_EQ(slots[i].second,
                graine <= 50 ? noms[static_cast<size_t>(graine - 1)] : std::string("---------"))
          << i;
    }
  }
}

TEST(TextesMatch, ScoreStatusAndTimeTexts) {
  Alo* a = StrToAlo("{[nom \"A\"]}");
  Alo* b = StrToAlo("{[nom \"B\"]}");
  incr_compte(a);
  incr_compte(b);
  struct Cas {
    Alo* r1;
    Alo* r2;
    bool gagnant;
    std::string vainqueur_premier, tel_quel;
  };
  const std::vector<Cas> cas = {
      {IntToEnt(9), IntToEnt(15), true, "15/9", "9/15"},
      {IntToEnt(4), IntToEnt(6), false, "#4 / #6", "#4 / #6"},
      {StrToSym("abandon"), IntToEnt(3), true, "(DNF)", "DNF/" + texte_maj("victoire")},
      {nullptr, nullptr, false, "", ""},
  };
  for (const Cas& c : cas) {
    Alo* l = StrToAlo("(nil nil nil nil nil 1 2)");
    poser(l, 0, a);
    poser(l, 1, b);
    poser(l, 2, c.r1);
    poser(l, 3, c.r2);
    poser(l, 4, c.gagnant ? b : nullptr);
    bool statut = false;
    EXPECT_EQ(texte_score(l, 0, 1, statut, true, false), c.vainqueur_premier);
    EXPECT_EQ(texte_score(l, 0, 1, statut, false, false), c.tel_quel);
    liberer(l);
  }
  // A bye gets no score.
  Alo* l = StrToAlo("(nil nobody 15 0 nil 1 2)");
  poser(l, 0, a);
  bool statut = false;
  EXPECT_EQ(texte_score(l, 0, 1, statut, true, false), "");
  liberer(l);
  EXPECT_EQ(texte_heure_piste(nullptr, "", true, true), "?????  " + texte_maj("piste") + " ??");
  EXPECT_EQ(texte_heure_piste(nullptr, "", true, false), "     ");
  dereferencer(a);
  dereferencer(b);
}

// The relay order printed: the pairs of places of a line "a-b c-d ...".
std::vector<std::set<int>> bouts(const std::string& t) {
  std::vector<std::set<int>> r;
  std::regex re("(\\d)-(\\d)");
  for (std::sregex_iterator it(t.begin(), t.end(), re), fin; it != fin; ++it)
    r.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
  return r;
}

// The published relay order of a team match of three (the rules' team-match article).
std::vector<std::set<int>> ordre_des_regles() {
  std::ifstream f(std::string(VALDORE_TEST_DATA_DIR) + "/documents/data/competition-rules.md");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.find("9 relays, in this order") != std::string::npos)
      return bouts(ligne.substr(ligne.find("):")));
  return {};
}

TEST_F(EquipesEssai, TeamFormsAndSheetsPrintTheRelayOrderOfEachTeamFormat) {
  const std::vector<std::set<int>> regles = ordre_des_regles();
  ASSERT_EQ(regles.size(), 9u);
  struct Format {
    bool mixte;
    std::vector<std::vector<std::set<int>>> attendus;  // one line each
  };
  // Mixed teams (two boys, two girls): the two orders, by who starts, of the program's forms.
  const std::vector<Format> formats = {
      {false, {regles}},
      {true, {bouts("3-7 2-5 4-8 1-6 3-8 1-5 4-7 2-6"), bouts("2-5 3-7 1-6 4-8 1-5 3-8 2-6 4-7")}},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.mixte ? "mixed teams" : "teams of three");
    equipes(f.mixte);
    // The team form of the first team.
    Alo* m = StrToAlo("{[type team_forms] [classedebase tireur] [champs champs_rencontre]}");
    put_prop(m, StrToAlo("(marge_gche nom prenom grille_fiche_equipe marge_dte)"),
             StrToSym("champs_info_select"));
    put_prop(m, liste1(equipes_[0]), StrToSym("les_entites_a_imp"));
    services_documents().document_new(garder(m));
    std::vector<std::vector<std::set<int>>> lus;
    for (const std::string& t : moteur().page_montree().textes())
      if (bouts(t).size() >= 8) lus.push_back(bouts(t));
    EXPECT_EQ(lus, f.attendus);
    EXPECT_TRUE(contient_texte(moteur().page_montree(), f.mixte ? "5-8" : "4-6"));
    // The team-match sheet of a table match whose fencers are not known yet.
    Alo* match = StrToAlo("{[numero 1]}");
    Alo* l = StrToAlo("(nil nil nil nil nil 1 2)");
    poser(l, 0, equipes_[0]);
    poser(l, 1, equipes_[1]);
    put_prop(match, l, StrToSym("match"));
    Alo* feuille = StrToAlo("{[type team_sheets] [classedebase equipe] [champs champs_rencontre]}");
    put_prop(feuille, liste1(liste3(StrToSym("a2"), match, StrToChaine("A1"))),
             StrToSym("les_entites_a_imp"));
    services_documents().document_new(garder(feuille));
    lus.clear();
    for (const std::string& t : moteur().page_montree().textes())
      if (bouts(t).size() >= 8) lus.push_back(bouts(t));
    EXPECT_EQ(lus, f.attendus);
    EXPECT_TRUE(contient_texte(moteur().page_montree(), "EQUIPE 2"));
    EXPECT_TRUE(contient_texte(moteur().page_montree(), "MEMBRE21"));
    equipes_.clear();
    tables_.clear();
  }
}

TEST_F(EquipesEssai, OnADisplayStationTheSheetMeasuresItsHeightFromTheBoutGrid) {
  // The display-station fitting reads the sheet's height and the part from the top of the
  // last bout grid down: longer with nine bouts than with eight.
  fixer_modes_application(true, false, false);
  std::vector<int> supplements;
  for (bool mixte : {false, true}) {
    equipes(mixte);
    Alo* feuille = feuille_rencontre(match_des_deux_equipes());
    put_prop(feuille, sym_vrai(), StrToSym("avecScore"));
    services_documents().document_new(garder(feuille));
    EXPECT_GT(moteur().hauteur_supplementaire, 0) << mixte;
    EXPECT_LT(moteur().hauteur_supplementaire, moteur().hauteur_base) << mixte;
    supplements.push_back(moteur().hauteur_supplementaire);
    equipes_.clear();
    tables_.clear();
  }
  fixer_modes_application(false, false, false);
  EXPECT_GT(supplements[0], supplements[1]);
}

TEST_F(EquipesEssai, ANarrowRemoteControlledWindowCountsTheSecondSheetsHeight) {
  // Sheets of several matches on a page wider than tall: the part below the bout grid counts
  // only when the station is remote-controlled into at most half the screen's width.
  struct Telecommande : ServicesWeb {
    bool active = false;
    std::string placement;
    bool telecommande() override { return active; }
    std::string placement_demande() override { return placement; }
  } web;
  installer_services_web(&web);
  fixer_modes_application(true, false, false);
  MoteurDocument& m = moteur();
  m.init();
  equipes(false);
  Alo* match = match_des_deux_equipes();
  const struct {
    bool telecommande;
    const char* placement;
    bool avec_supplement;
  } cas[] = {{false, "", false}, {true, "width=50", true}, {true, "width=60", false}};
  for (const auto& c : cas) {
    web.active = c.telecommande;
    web.placement = c.placement;
    m.largeur_page = 25;
    m.hauteur_page = 14;
    Alo* feuille = feuille_rencontre(match);
    put_prop(feuille, StrToSym("a2"), StrToSym("de"));
    put_prop(feuille, StrToSym("a4"), StrToSym("a"));
    services_documents().document_new(garder(feuille));
    ASSERT_GT(m.hauteur_supplementaire, 0);
    ASSERT_LT(m.hauteur_image(), m.largeur_image());
    const int base = m.hauteur_base * (m.ajustement == 2 ? 22 : 21) / 20;
    EXPECT_EQ(m.hauteur_totale, base + (c.avec_supplement ? m.hauteur_supplementaire : 0))
        << c.placement;
  }
  equipes_.clear();
  tables_.clear();
  fixer_modes_application(false, false, false);
  installer_services_web(nullptr);
  m.init();
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(EquipesEssai, RelayLinesFollowTheRelayStringAndScoreCodesTheLead) {
  equipes(false);
  Alo* membres = membres_equipe(equipes_[0]);
  const std::vector<std::string> l =
      moteur().textes_ordre_relais(false, false, membres, "312132123");
  ASSERT_EQ(l.size(), 9u);
  const char* attendus[] = {"3)", "1)", "2)", "1)", "3)", "2)", "1)", "2)", "3)"};
  for (size_t i = 0; i < 9; ++i) {
    const int n = attendus[i][0] - '1';
    EXPECT_EQ(l[i], std::string(attendus[i]) + "  " + nom_prenom_texte(nieme(membres, n))) << i;
  }
  // Without members every line is empty, label included.
  for (const std::string& t : moteur().textes_ordre_relais(false, false, nullptr, "312132123"))
    EXPECT_EQ(t, "");
  liberer_cellules(membres);
  // The right side behind 9-12 after bout 3, level at 12-12 after bout 4, no score yet after.
  Alo* droite = StrToAlo("(5 5 9 12 nil)");
  Alo* gauche = StrToAlo("(4 6 12 12 nil)");
  EXPECT_EQ(codes_ecart_scores(droite, gauche, false), (std::vector<int>{0, 1, 2, 2, 0, 255}));
  EXPECT_EQ(codes_ecart_scores(droite, gauche, true), (std::vector<int>{0, 0, 0, 0, 0, 255}));
  liberer(droite);
  liberer(gauche);
}

TEST_F(FeuillesEssai, TheRankingZoneScrollsOneRowAtEachDrawing) {
  std::vector<Alo*> t = tireurs(12);
  poule_de(1, std::vector<Alo*>(t.begin(), t.begin() + 6));
  Alo* m = StrToAlo(
      "{[type poule] [classedebase tireur] [champs champs_poules] [tour 1] [avec_clasmt vrai] "
      "[lignes 5]}");
  put_prop(m, StrToAlo("(marge_gche nomprenom grille_feuille marge1 rang marge2)"),
           StrToSym("champs_info_select"));
  put_prop(m, liste1(IntToEnt(1)), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(m));
  MoteurDocument& d = moteur();
  Alo* classement = nullptr;
  for (Alo* e : t) classement = add(classement, e);
  tenir_classement(classement);
  CanevasEnregistreur c(d.largeur_image(), d.hauteur_image());
  std::vector<int> debuts;
  for (int i = 0; i < 3; ++i) {
    debuts.push_back(d.debut_zone_defilante);
    d.affiche_zone_defilante(c);
  }
  EXPECT_EQ(debuts, (std::vector<int>{0, 1, 2}));
  // A ranking that fits whole shows the same rows every time.
  Alo* court = nullptr;
  for (int i = 0; i < 3; ++i) court = add(court, t[static_cast<size_t>(i)]);
  tenir_classement(court);
  d.debut_zone_defilante = 0;
  d.affiche_zone_defilante(c);
  d.affiche_zone_defilante(c);
  EXPECT_EQ(d.debut_zone_defilante, 0);
  tenir_classement(nullptr);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(EquipesEssai, APoolTeamMatchPutsTheTeamsOnTheSidesItsStarterSays) {
  // Five teams in pool 1 of round 1: the match of entries 5 and 2, entry 2's team starting.
  equipes(false, 5);
  poule_de(1, {equipes_[0], equipes_[1], equipes_[2], equipes_[3], equipes_[4]});
  Alo* match = garder(StrToAlo("{[numero 1] [i_j_ind_prem (5 2 1)]}"));
  Alo* feuille = StrToAlo("{[type team_sheets] [classedebase equipe] [champs champs_rencontre]}");
  put_prop(feuille, liste1(liste3(IntToEnt(1001), match, StrToChaine("1"))),
           StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(feuille));
  const CanevasEnregistreur& page = moteur().page_montree();
  const double milieu = moteur().cmtopix(moteur().largeur_page / 2);
  auto x_de = [&](const std::string& nom) {
    for (const TraceDessin& t : page.traces())
      if (t.genre == TraceDessin::Genre::texte && t.texte == nom) return t.rect.gauche;
    return -1.0;
  };
  // The grid's heading: entry 2 (EQUIPE 2) on the right, entry 5 (EQUIPE 5) on the left, as
  // long as the sides are kept.
  const bool garde = garder_cote_tireurs(equipes_[1], equipes_[4]);
  const double x2 = x_de("EQUIPE 2"), x5 = x_de("EQUIPE 5");
  ASSERT_GE(x2, 0);
  ASSERT_GE(x5, 0);
  EXPECT_EQ(x2 > milieu, garde);
  EXPECT_EQ(x5 < milieu, garde);
  // A pool team match shows the pool and the round as its phase.
  EXPECT_TRUE(contient_texte(page, majuscule_initiale(message("poule_no", {IntToEnt(1)}))));
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(EquipesEssai, AScoreSheetGoesOnWithTheNextMatchesWhileTheyFit) {
  equipes(false, 6);
  Alo* lignes = nullptr;
  for (int i = 0; i < 3; ++i) {
    Alo* match = garder(StrToAlo("{[numero " + std::to_string(i + 1) + "]}"));
    Alo* l = StrToAlo("(nil nil nil nil nil 1 2)");
    poser(l, 0, equipes_[static_cast<size_t>(2 * i)]);
    poser(l, 1, equipes_[static_cast<size_t>(2 * i + 1)]);
    put_prop(match, l, StrToSym("match"));
    put_prop(match, StrToAlo("((5 10 15) (3 10 12))"), StrToSym("scores"));
    lignes = add(lignes, liste3(StrToSym("a8"), match, StrToChaine(std::to_string(i + 1))));
  }
  Alo* feuille = StrToAlo(
      "{[type team_sheets] [classedebase equipe] [champs champs_rencontre] [avecScore vrai]}");
  put_prop(feuille, lignes, StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(feuille));
  MoteurDocument& m = moteur();
  // The second match fits under the first, the third does not: two pages.
  EXPECT_EQ(m.nbpages, 2);
  const CanevasEnregistreur& page = m.page_montree();
  EXPECT_TRUE(contient_texte(page, "EQUIPE 3"));
  EXPECT_FALSE(contient_texte(page, "EQUIPE 5"));
  // Touches per bout and the running score of each side.
  EXPECT_TRUE(contient_texte(page, "15"));
  EXPECT_TRUE(contient_texte(page, "12"));
  m.suivante();
  EXPECT_TRUE(contient_texte(m.page_montree(), "EQUIPE 5"));
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(FeuillesEssai, OnADisplayStationTheBoutsInProgressAreColouredByPiste) {
  std::vector<Alo*> t = tireurs(4);
  Alo* p = poule_de(1, t);
  Alo* grille = grille_poule(p);
  // Scores typed but not validated in the bouts 1-2 (first piste) and 3-4 (second piste).
  for (int i = 0; i < 4; ++i) {
    Alo* ligne = nieme(grille, i);
    set_nieme(ligne, i % 2 == 0 ? i + 1 : i - 1, liste2(StrToSym("c"), IntToEnt(3)));
  }
  put_prop(p, StrToAlo("((1 2) (3 4))"), StrToSym("en_cours"));
  fixer_modes_application(true, false, false);
  moteur().init();
  Alo* m = StrToAlo("{[type poule] [classedebase tireur] [champs champs_poules] [tour 1]}");
  put_prop(m, StrToAlo("(marge_gche nomprenom grille_feuille marge1 rang marge2)"),
           StrToSym("champs_info_select"));
  put_prop(m, liste1(IntToEnt(1)), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(m));
  const CanevasEnregistreur& page = moteur().page_montree();
  Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
  for (int i = 0; i < 4; ++i) {
    const TraceDessin* nom = page.trouver_texte(nom_prenom_texte(nieme(feuille, i)));
    ASSERT_NE(nom, nullptr) << i;
    EXPECT_EQ(nom->police.couleur, i < 2 ? couleurs::citron : couleurs::jaune) << i;
  }
  fixer_modes_application(false, false, false);
  moteur().init();
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(EquipesEssai, TheTeamMatchGridColumnIsWidenedToItsRelayColumns) {
  MoteurDocument& m = moteur();
  CanevasEnregistreur c(1000, 1000);
  c.police = m.police;
  const double n = m.mesures.largeur(c.police, "DUPONT Pierre");
  const std::string court = "A", long_ = std::string(60, 'W');
  const double w_moyen = 1.2 * n;
  std::string moyen = "W";
  while (m.mesures.largeur(c.police, moyen) < w_moyen) moyen += "W";
  const double moyen_l = m.mesures.largeur(c.police, moyen);
  struct Cas {
    std::vector<std::string> textes;
    int avant;
    int attendu;
  };
  const Cas cas[] = {
      {{court}, 0, static_cast<int>(n * 5 / 3)},               // at least the sample name
      {{court, moyen}, 0, static_cast<int>(moyen_l * 5 / 3)},  // the widest text
      {{long_}, 0, static_cast<int>(1.5 * n * 5 / 3)},         // at most 1.5 sample names
      {{court}, 100000, 100000},                               // a wider width stays
  };
  for (const Cas& k : cas) {
    m.largeurs_mesurees.assign(3, 0);
    m.largeurs_mesurees[1] = k.avant;
    m.mesurer_colonne_rencontre(c, k.textes, 1);
    EXPECT_EQ(m.largeurs_mesurees[1], k.attendu) << k.textes.back();
    EXPECT_EQ(m.largeurs_mesurees[0], 0);
  }
  // No column: nothing changes.
  m.largeurs_mesurees.assign(3, 7);
  m.mesurer_colonne_rencontre(c, {long_}, -1);
  EXPECT_EQ(m.largeurs_mesurees, std::vector<int>(3, 7));

  // Laid out on a display station (the sheets are measured there), a sheet's relay columns
  // widen its grid column past the sample name.
  fixer_modes_application(true, false, false);
  m.init();
  equipes(false);
  Alo* feuille = feuille_rencontre(match_des_deux_equipes());
  put_prop(feuille, StrToAlo("(marge_gche grille_rencontre marge_dte)"),
           StrToSym("champs_info_select"));
  services_documents().document_new(garder(feuille));
  ASSERT_EQ(m.colonnes.size(), 3u);
  ASSERT_EQ(m.colonnes[1].champ, StrToSym("grille_rencontre"));
  EXPECT_GE(m.largeurs_mesurees[1],
            static_cast<int>(m.mesures.largeur(m.police, "DUPONT Pierre") * 5 / 3));
  EXPECT_GE(m.largeurs_mesurees[1], 5 * static_cast<int>(m.mesures.largeur(m.police, "99")));
  fixer_modes_application(false, false, false);
  m.init();
}

}  // namespace
}  // namespace valdore
