// Formula files and the wizard: a file written from the formula reads back the same, a
// damaged file is refused with its line and changes nothing, the wizard's rounds and series,
// the unfinished table's questions, the load page's listing and its sort keys, the shipped
// standard files, and the lines of the formula document.
#include "build_paths.h"
#include "competition/competition_file.h"
#include "entities/table_setup.h"
#include "pools/formula_files.h"
#include "pools/formula_fixture.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <filesystem>

namespace valdore {
namespace {

using essai::ReponseScriptee;

// Gives each test an empty temporary folder and a scripted dialogue port: answers are queued
// before the call under test, and the questions asked can be read back afterwards. Formula,
// labels, resource folders and port live outside the object, so whatever a test changes there must
// be put back before the next one runs.
class FichiersFormule : public essai::FormuleEssai {
 protected:
  // The base set-up runs first, since it prepares the formula that the lines below extend; the
  // scripted port is installed after it so that this port is the one in force during the test.
  void SetUp() override {
    FormuleEssai::SetUp();
    table("fichier_web");
    installer_interaction(&port_);
    vide_ = dossier_.chemin();
    // Neither r1 nor r2 is created, so by default no standard formula file can be found and the
    // wizard has to build its series itself. A test that wants the shipped files sets the folders
    // again.
    fixer_dossiers_ressources(vide_ + "/r1", vide_ + "/r2");
    // The three labels and the loaded flag are not part of the tables, so they are cleared by
    // hand; otherwise a title from one test would show up in the next.
    for (int i = 1; i <= 3; ++i) fixer_libelle_suite(i, "");
    fixer_formule_chargee(false);
  }
  // The port is a member of this object and dies with it, so the earlier one is installed again
  // before the base class takes down the rest.
  void TearDown() override {
    fixer_dossiers_ressources("", "");
    installer_interaction(port_avant_);
    FormuleEssai::TearDown();
  }
  // Joins the series names in row order, rows counting from 1, so "ab" checks the number, the
  // names and the order of the series at once.
  static std::string noms_suites() {
    std::string r;
    for (int i = 1; i <= nb_entites(sym("suite_tableaux")); ++i)
      r += AloToTexte(get_prop(entite_ligne(sym("suite_tableaux"), i), sym_nom()));
    return r;
  }
  static Alo* suite(int i) { return entite_ligne(sym("suite_tableaux"), i); }
  void ecrire(const std::string& nom, const std::string& texte) {
    essai::ecrire_octets(vide_ + "/" + nom, texte);
  }

  essai::DossierTemporaire dossier_;
  std::string vide_;
  essai::InteractionScriptee port_;
};

TEST_F(FichiersFormule, AFileWrittenFromTheFormulaReadsBackTheSame) {
  serie("A", {"classement_initial 1-1000"}, 0);
  serie("B", {"battus_tableau A4"});
  ligne("fichier_web", "[Fichier \"tableau.htm\"] [Rang 2]");
  verifier_formule(nullptr, false);
  const int descriptions = nb_entites(sym("description_tableau"));
  // Guards the later comparison: with no descriptions laid out, equal counts before and after
  // reading would prove nothing.
  ASSERT_GT(descriptions, 2);
  fixer_libelle_suite(1, "12 Ma formule");
  fixer_libelle_suite(2, "pour les essais");
  const std::string chemin = vide_ + "/modele.fta";
  ASSERT_TRUE(ecrire_formule_modele(chemin));
  const std::string texte = essai::lire_octets(chemin);
  // The label lines come first, each behind ";" and ended by CR LF, and the third label, being
  // empty, leaves no line before the first object.
  EXPECT_EQ(texte.rfind(";12 Ma formule\r\n;pour les essais\r\n{", 0), 0u) << texte;
  EXPECT_EQ(texte.find("nomSy"), std::string::npos) << "computed keys stay out of the file";

  // Emptying the formula, labels included, makes sure that what is found after the reading came
  // from the file.
  vider_formule(true);
  EXPECT_EQ(nb_entites(sym("suite_tableaux")), 0);
  EXPECT_EQ(libelle_suite(1), "");
  // The 2 matches the series, not all the objects read: more than two descriptions and one
  // fichier_web row come back as well.
  EXPECT_EQ(lire_formule(chemin), 2);
  // Series names come back in lower case although typed as A and B, while the text of an origin
  // keeps its capital, as the next check shows.
  EXPECT_EQ(noms_suites(), "ab");
  EXPECT_EQ(texte_de(suite(2), "origine1"), "battus_tableau A4");
  EXPECT_EQ(nb_entites(sym("description_tableau")), descriptions);
  EXPECT_EQ(nb_entites(sym("fichier_web")), 1);
  // The digits right after ";" are the sort key, not part of the title shown.
  EXPECT_EQ(libelle_suite(1), " Ma formule");
  EXPECT_EQ(libelle_suite(2), "pour les essais");
}

TEST_F(FichiersFormule, ADamagedFileIsRefusedWithItsLineAndTheFormulaStaysAsItWas) {
  serie("A", {"classement_initial 1-1000"});
  verifier_formule(nullptr, false);
  const int descriptions = nb_entites(sym("description_tableau"));
  const std::string chemin = vide_ + "/abime.fta";
  // The quote opened on the fourth line is never closed. The title line counts, hence "(ligne 4)".
  // X and Y before it are well formed, yet they must not enter the formula either: a file is taken
  // whole or not at all.
  ecrire("abime.fta",
         ";abime\r\n"
         "{[cle 1] [classe suite_tableaux] [nom X] [origine1 \"classement_initial 1-1000\"]} \r\n"
         "{[cle 2] [classe suite_tableaux] [nom Y]} \r\n"
         "{[cle 3] [classe suite_tableaux] [nom Z] [origine1 \"classement_initial\r\n");
  EXPECT_LE(lire_formule(chemin), 0);
  ASSERT_FALSE(port_.posees().empty());
  const std::string m = port_.dernier_texte();
  EXPECT_NE(m.find("abime.fta"), std::string::npos) << m;
  EXPECT_NE(m.find("(ligne 4)"), std::string::npos) << m;
  EXPECT_EQ(noms_suites(), "a");
  EXPECT_EQ(nb_entites(sym("description_tableau")), descriptions);

  // Objects of other classes and objects without a key are passed over.
  ecrire("autres.fta",
         ";\r\n{[cle 1] [classe tireur] [nom X]} \r\n{[classe suite_tableaux] [nom Y]} \r\n");
  // Here 0 means that nothing was usable: the first object has a foreign class, the second has no
  // key. The formula in place is kept.
  EXPECT_EQ(lire_formule(vide_ + "/autres.fta"), 0);
  EXPECT_EQ(noms_suites(), "a");
}

TEST_F(FichiersFormule, TheWizardForAnFieSeniorCompetitionOfEightyBuildsOneRoundAndTwoSeries) {
  put_prop(competition_, StrToChaine("FIE"), sym("championnat"));
  put_prop(competition_, StrToChaine("senior"), sym("categorie"));
  port_.ajouter_reponse(ReponseScriptee::oui());           // the FIE senior formula
  port_.ajouter_reponse(ReponseScriptee::champs({"80"}));  // entrants
  ASSERT_TRUE(assistant_formule());
  // An answer left in the queue would mean that a question expected by the script was never asked.
  EXPECT_EQ(port_.reponses_en_attente(), 0u) << "the rounds are not asked for kind 4";
  ASSERT_EQ(nb_tours_poules(), 1);
  Alo* t = tour_de_poules_no(1);
  EXPECT_EQ(entier(t, "entites_depart"), 80);
  // The numbers hang together: 80 entrants less 16 exempted leave 64 for the pools, 10 pools of at
  // most 7 have room for 70, and 51 qualified plus the 16 exempted make 67 at the end.
  EXPECT_EQ(entier(t, "entites_exemptees"), 16);
  EXPECT_EQ(entier(t, "entites_dans_poules"), 64);
  EXPECT_EQ(entier(t, "entites_par_poule"), 7);
  EXPECT_EQ(entier(t, "nombre_poules"), 10);
  EXPECT_EQ(entier(t, "qualifies_indice"), 51);
  EXPECT_EQ(entier(t, "entites_fin"), 67);
  EXPECT_EQ(get_prop(t, sym("critere_decal_1")), sym("nation"));
  // No standard file here: the series are built by hand.
  EXPECT_EQ(noms_suites(), "ab");
  // Of the 67 left, ranks 33 to 67 are 35 entrants who fence down to 32; with the first 32 ranks
  // they fill the table of 64 of series b. The upper bound 1000 just means "to the last".
  EXPECT_EQ(texte_de(suite(1), "origine1"), "classement_initial 33-1000");
  EXPECT_EQ(entier(suite(1), "qualifies"), 32);
  EXPECT_EQ(texte_de(suite(2), "origine1"), "classement_initial 1-32");
  EXPECT_EQ(texte_de(suite(2), "origine2"), "vainqueurs_suite A");
  EXPECT_EQ(entier(suite(2), "entites_dans_tableau"), 64);
  EXPECT_TRUE(formule_chargee());
  EXPECT_NE(libelle_suite(1).find(texte("prelim_et_ppal")), std::string::npos);
}

TEST_F(FichiersFormule, TheShippedStandardFilesLoadAndLayOutTheirTables) {
  fixer_dossiers_ressources(vide_, std::string(VALDORE_RESOURCES_DIR) + "/Ressources2");
  struct Cas {
    int chargeur;
    bool troisieme, equipes;
    int entrants;
    const char* suites;
  };
  // An empty series text means that only a minimum number of series is checked for that file, not
  // their names.
  for (const Cas& c : {Cas{2, false, false, 67, "ab"}, Cas{1, false, false, 40, "a"},
                       Cas{8, false, true, 16, ""}}) {
    // Each case starts from an empty formula and a cleared port, so series or questions of the
    // previous file cannot satisfy the checks.
    vider_formule(true);
    port_.effacer();
    ASSERT_TRUE(charger_formule_standard(c.entrants, c.chargeur, c.troisieme, c.equipes, false))
        << c.chargeur;
    if (*c.suites)
      EXPECT_EQ(noms_suites(), c.suites);
    else
      EXPECT_GE(nb_suites_tableaux(), 6) << "the team file fences every place from 1 to 16";
    EXPECT_FALSE(libelle_suite(1).empty());
    EXPECT_EQ(nb_erreurs_formule(), 0) << console_jointe();
    EXPECT_GT(nb_entites(sym("description_tableau")), 0);
  }
  // Every shipped file reads whole in both languages.
  for (const char* langue : {"fr", "en"}) {
    const auto entrees =
        lister_formules(std::string(VALDORE_RESOURCES_DIR) + "/Ressources2/Formules/" + langue);
    EXPECT_EQ(entrees.size(), 5u) << langue;
    for (const auto& e : entrees) {
      ContenuFormule contenu;
      std::string erreur;
      EXPECT_TRUE(lire_fichier_formule(e.chemin, contenu, erreur)) << erreur;
      EXPECT_FALSE(contenu.suites.empty()) << e.chemin;
      // A key below 1000 shows that the title starts with a number; files without one get keys
      // above that and sort last.
      EXPECT_LT(e.cle, 1000) << e.chemin;
    }
  }
}

TEST_F(FichiersFormule, TheTeamFormulaWithoutItsFileIsRefusedAndAPlainKindBuildsSeriesA) {
  // The fifth argument is the kind. Kind 8 depends on its file, so without it the call fails and
  // leaves the formula empty; kind 1, tried next in the same folders, falls back to a single
  // series.
  EXPECT_FALSE(creer_formule(12, 0, 6, 0, 8, false, true, false));
  EXPECT_NE(port_.dernier_texte().find("FIE-senior-par-equipes.fta"), std::string::npos)
      << port_.dernier_texte();
  EXPECT_TRUE(formule_vide());
  ASSERT_TRUE(creer_formule(12, 0, 6, 0, 1, false, false, false));
  EXPECT_EQ(nb_tours_poules(), 0);
  EXPECT_EQ(noms_suites(), "a");
  EXPECT_EQ(entier(suite(1), "entites_dans_tableau"), 12);
  // "Other formula" keeps its rounds and leaves the series to the user.
  vider_formule(true);
  ASSERT_TRUE(creer_formule(30, 1, 6, 0, 0, false, false, false));
  EXPECT_EQ(nb_tours_poules(), 1);
  EXPECT_EQ(nb_suites_tableaux(), 0);
}

TEST_F(FichiersFormule, AnUnfinishedTableOfTwentyFourOffersEightAndRefusesTooMany) {
  port_.ajouter_reponse(ReponseScriptee::choisir(3));            // unfinished table
  port_.ajouter_reponse(ReponseScriptee::champs({"24"}));        // entrants
  port_.ajouter_reponse(ReponseScriptee::champs({"0"}));         // rounds
  port_.ajouter_reponse(ReponseScriptee::champs({"10", "14"}));  // too many
  // 6 brings a confirmation question; the "no" that follows sends the wizard back to the same pair
  // of fields, which is why a third pair is queued.
  port_.ajouter_reponse(ReponseScriptee::champs({"0", "6"}));    // not a power of two...
  port_.ajouter_reponse(ReponseScriptee::non());                 // ... not kept
  port_.ajouter_reponse(ReponseScriptee::champs({"0", "8"}));
  ASSERT_TRUE(assistant_formule());
  std::vector<std::string> proposes;
  bool trop = false;
  for (const auto& q : port_.posees()) {
    // Only the two-number questions are collected, and their second field is the qualified count.
    // It must offer 8 all three times: neither the refused 14 nor the rejected 6 becomes the new
    // proposal.
    if (q.genre == essai::QuestionPosee::Genre::deux_entiers) proposes.push_back(q.champs.at(1));
    if (q.texte.find(texte("trop_exemptes")) != std::string::npos) trop = true;
  }
  EXPECT_EQ(proposes, (std::vector<std::string>{"8", "8", "8"}));
  EXPECT_TRUE(trop);
  EXPECT_EQ(noms_suites(), "a");
  EXPECT_EQ(entier(suite(1), "qualifies"), 8);
  EXPECT_EQ(get_prop(formule(), sym("inacheve")), sym_vrai());
}

TEST_F(FichiersFormule, TheListingSortsByTheTitleNumberAndKeepsTheListingOrderOfEqualKeys) {
  ecrire("a.fta", ";12 Douze\r\n;premiere\r\n;seconde\r\n{[cle 1]} \r\n");
  ecrire("b.fta", ";Sans numero\r\n");
  ecrire("c.fta", "{[cle 1] [classe suite_tableaux] [nom A]} \r\n");
  ecrire("d.fta", "; 12 Autre douze\r\n");
  ecrire("e.fta", ";3 Trois\r\n");
  ecrire("f g.fta", ";1 Nom venu d'ailleurs\r\n");
  ecrire("h.txt", ";1 Pas une formule\r\n");
  const auto entrees = lister_formules(vide_);
  std::vector<std::string> noms, titres;
  std::vector<int> cles;
  for (const auto& e : entrees) {
    noms.push_back(std::filesystem::path(e.chemin).filename().string());
    titres.push_back(e.titre);
    cles.push_back(e.cle);
  }
  // a and d share key 12 and stay in listing order. b has a title without a number and c no title,
  // so they follow with keys past 1000 and 2000. "f g.fta", with a space in its name, and the .txt
  // file are not listed.
  EXPECT_EQ(noms, (std::vector<std::string>{"e.fta", "a.fta", "d.fta", "b.fta", "c.fta"}));
  EXPECT_EQ(cles, (std::vector<int>{3, 12, 12, 1001, 2001}));
  EXPECT_EQ(titres[1], "Douze");
  // With no title to show, the path of the file stands in for it.
  EXPECT_EQ(titres[4], vide_ + "/c.fta");
  EXPECT_EQ(entrees[1].descriptions, (std::vector<std::string>{"premiere", "seconde"}));
}

TEST_F(FichiersFormule, ShortPathsStartAtTheResourceFolder) {
  // With its slash the long path has 151 characters; the last 100 are kept behind "...", which is
  // the substring from 50 of the 150 x's.
  const std::string long_(150, 'x');
  const struct {
    std::string chemin, court;
  } cas[] = {{"C:\\Valdore\\Ressources2\\Formules\\fr\\a.fta", "Ressources2\\Formules\\fr\\a.fta"},
             {"/opt/valdore/Ressources1/mesFormules/b.fta", "Ressources1/mesFormules/b.fta"},
             {"/tmp/c.fta", "/tmp/c.fta"},
             {"/" + long_, "..." + long_.substr(50)}};
  for (const auto& c : cas) EXPECT_EQ(chemin_court_formule(c.chemin), c.court);
}

TEST_F(FichiersFormule, TheDocumentOfAFormulaEndingWithOneEntrantHasNoTablesPart) {
  int n = 8;
  ajouter_tour(n, 1, 0, 8, sym("club"), sym("club"));
  serie("A", {"classement_initial 1-1000"});
  // The list returned by texte_formule belongs to the caller, so its texts are copied into strings
  // before it is freed.
  auto lignes = [] {
    std::vector<std::string> r;
    Alo* l = texte_formule();
    for (Alo* c = l; consp(c); c = cdr(c)) r.push_back(AloToTexte(car(c)));
    liberer(l);
    return r;
  };
  std::vector<std::string> avec = lignes();
  EXPECT_NE(std::find(avec.begin(), avec.end(), std::string(33, '_')), avec.end());
  // This count is the only thing changed between the two documents; series A is still there, so
  // the missing rule of 33 underscores comes from the single remaining entrant.
  put_prop(tour_de_poules_no(1), IntToEnt(1), sym("entites_fin"));
  std::vector<std::string> sans = lignes();
  EXPECT_EQ(std::find(sans.begin(), sans.end(), std::string(33, '_')), sans.end());
  EXPECT_FALSE(sans.empty());
}

TEST_F(FichiersFormule, TheFormulaTablesAreMadeSavedIntoTheFolderAndLoadedBack) {
  int creees = 0, fermees = 0;
  fenetre_formule().grilles_creees = [&creees] { ++creees; };
  fenetre_formule().grilles_fermees = [&fermees] { ++fermees; };
  dossiers_competition().competition = vide_;
  // Kept only to compare addresses: once the tables have been made again this pointer must not be
  // followed.
  TFicheEntites* avant = fiche_table(sym("suite_tableaux"));
  creer_grilles_formule();
  TFicheEntites* suites = fiche_table(sym("suite_tableaux"));
  ASSERT_NE(suites, nullptr);
  EXPECT_NE(suites, avant);
  EXPECT_EQ(creees, 1);
  // The count fields are titled with the competitors' plural name.
  EXPECT_EQ(texte("entites_depart"), "Tireurs au d\xE9part");
  serie("A", {"classement_initial 1-1000"});
  fixer_libelle_suite(1, "Direct");
  EXPECT_TRUE(enregistrer_tables_formule());
  EXPECT_EQ(essai::lire_octets(vide_ + "/suite_tableaux.txt").rfind(";Direct\r\n{", 0), 0u);
  // Made again for the next opening: the old tables go, the new ones load the folder.
  creer_grilles_formule();
  EXPECT_EQ(fermees, 1);
  EXPECT_EQ(nb_suites_tableaux(), 0);
  // The label is not in a table, so it is cleared by hand to show that loading brings it back from
  // the first line of suite_tableaux.txt.
  fixer_libelle_suite(1, "");
  charger_grilles_formule();
  EXPECT_EQ(noms_suites(), "a");
  EXPECT_EQ(libelle_suite(1), "Direct");
  fermer_grilles_formule();
  EXPECT_EQ(fermees, 2);
  EXPECT_EQ(fiche_table(sym("suite_tableaux")), nullptr);
  dossiers_competition().competition.clear();
  // The two callbacks hold references to local counters, so they must be dropped before this
  // function returns.
  fenetre_formule() = FenetreFormule{};
}

}  // namespace
}  // namespace valdore
