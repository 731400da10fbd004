// The reports of the competitors' table (entry statistics, competitors out of combat), the
// rows prepared for the web database, and the deletion of all teams.
#include "base/code_page.h"
#include "base/texts.h"
#include "entities/entity_fixture.h"
#include "entities/entry_statistics.h"
#include "entities/row_operations.h"
#include "entities/table_commands.h"
#include "entities/web_rows.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "services/pool_services.h"
#include "services/web_services.h"
#include "support/shown_dialogs.h"

#include <map>

namespace valdore {
namespace {

// Checks the reports, web rows and team deletion against the trial competition loaded from disk,
// and ends with the paging of a table suite, which needs no data. Small recorders stand in for the
// pools and web layers: a test installs one, calls the code, then compares the text, the recorded
// batch or the tables. The installer takes the address of a local object, so a test that installs
// one puts nullptr back before it ends. The first fixture sets all statuses to normal, so the
// status counts come from what a test writes.
class Rapports : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    charger_competition(essai::dossier_competition_essai());
    t_ = fiche_table(sym("tireur"));
    // Row 0 is the header: the entities are rows 1 to nb_lignes() - 1.
    for (int r = 1; r < t_->nb_lignes(); ++r) put_prop(t_->entite(r), sym("normal"), sym("status"));
  }
  TFicheEntites* t_ = nullptr;
};

TEST_F(Rapports, TheStatisticsCountOnlyPresentCompetitorsAndOmitEmptyContinents) {
  int presents = 0, europe = 0, asie = 0, dans_32 = 0;
  for (int r = 1; r < t_->nb_lignes(); ++r) {
    Alo* e = t_->entite(r);
    // Absent fencers are skipped before anything is counted, so they weigh on neither the
    // continents nor the ranking line.
    if (get_prop(e, sym("presence")) != sym("present")) continue;
    ++presents;
    const std::string c = get_prop_texte(get_prop(e, sym("nation1")), sym("continent"));
    europe += c == "EUR";
    asie += c == "ASI";
    const int serie = get_prop_entier(e, sym("serie"));
    // Both bounds matter: a serie of 1 or 32 counts, 0 or 33 does not.
    dans_32 += serie >= 1 && serie <= 32;
  }
  // Without an absent fencer, a report that ignored presence would give the same totals and the
  // test would prove nothing.
  ASSERT_LT(presents, t_->nb_lignes() - 1) << "the data should hold an absent fencer";
  const std::vector<std::string> l = lignes_statistiques_engages(*t_);
  // Total, first 32, a blank line, then two continents. A line for a continent without competitors
  // would make the size 6 or more. A wrong size stops the test, since the indexes below rely on
  // it.
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], texte_participants("Nb_total") + ": " + std::to_string(presents));
  EXPECT_EQ(l[1], texte_participants("Nb_parmi_32") + ": " + std::to_string(dans_32));
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3], texte_participants("Nb_asie") + ": " + std::to_string(asie));
  EXPECT_EQ(l[4], texte_participants("Nb_europe") + ": " + std::to_string(europe));
  EXPECT_NE(l[0].find(texte_pluriel("participant")), std::string::npos) << l[0];
}

// The state of the formula as the pools layer gives it.
class EtatFormule : public ServicesPoules {
 public:
  // Tests choose the phase through etat; the sub-phase is nil and the round 1 whatever the phase.
  void etat_formule(Alo*& phase, Alo*& sous, int& tour) override {
    phase = etat;
    sous = nullptr;
    tour = 1;
  }
  std::string nom_phase_tableau(Alo* t) override { return "Tableau de " + AloToStr(t); }
  Alo* etat = StrToSym("termine");
};

// Three fencers are out, each in a different way. MARTIN's recorded place begins with the
// abandonment mark, which outweighs his stored forfeit: he counts with DUPONT, giving 2
// abandonments and 0 forfeits, and ROSSI gives 1 exclusion.
TEST_F(Rapports, TheOutOfCombatReportNamesEachCaseWithItsCodeAndConsequence) {
  EtatFormule formule;
  installer_services_poules(&formule);
  Alo* dupont = par_nom(*t_, "DUPONT");
  Alo* martin = par_nom(*t_, "MARTIN");
  Alo* rossi = par_nom(*t_, "ROSSI");
  for (int r = 1; r < t_->nb_lignes(); ++r) put_prop(t_->entite(r), sym_vrai(), sym("dans_compe"));
  // A medical abandonment in round 1, pool 3, after a whole round.
  put_prop(dupont, sym("abandon"), sym("status"));
  put_prop(dupont, sym("oui"), sym("medical"));
  put_prop(dupont, StrToAlo("(a 1 3)"), sym("afe_ici"));
  put_prop(dupont, sym_vrai(), sym("no_premier_tour_entier"));
  // Stored as a forfeit while the table recorded an abandonment.
  put_prop(martin, sym("forfait"), sym("status"));
  // The place here is a table, where DUPONT's is a round and a pool. The symbol reads back in
  // lower case, hence "Tableau de a32" in the report.
  put_prop(martin, StrToAlo("(a A32)"), sym("afe_ici"));
  // An exclusion without place.
  put_prop(rossi, sym("exclusion"), sym("status"));
  // The report needs the recorder for the name of the table, so it is built before the services
  // are removed.
  const std::string r = rapport_statuts(*t_);
  installer_services_poules(nullptr);
  EXPECT_NE(r.find(texte_maj("abandon") + "(DNF+MED)=2"), std::string::npos) << r;
  EXPECT_NE(r.find(texte("forfait") + "(DNS)=0"), std::string::npos) << r;
  EXPECT_NE(r.find(texte("exclusion") + "(EXC)=1"), std::string::npos) << r;
  EXPECT_NE(r.find("(MED)"), std::string::npos) << r;
  EXPECT_NE(r.find(texte("poule_entiere") + " : " + texte("classe")), std::string::npos) << r;
  EXPECT_NE(r.find("Tableau de a32"), std::string::npos) << r;
  // The warning gives the recorded cause first and the stored status second.
  EXPECT_NE(r.find(">>>> " + texte("statut_different") + " : " + texte("abandon") + " -> " +
                   texte("forfait")),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("(EXC)" + texte_sans_rang(true)), std::string::npos) << r;
  EXPECT_NE(r.find("EXC=Exclusion NCB=Non-combativity"), std::string::npos);
}

TEST_F(Rapports, WithNobodyOutTheReportHoldsTheHeadingZeroCountsAndLegend) {
  const std::string r = rapport_statuts(*t_);
  EXPECT_NE(r.find("(DNF+MED)=0"), std::string::npos);
  EXPECT_NE(r.find("(DNS)=0"), std::string::npos);
  EXPECT_NE(r.find("(EXC)=0"), std::string::npos);
  EXPECT_EQ(r.find(">>>>"), std::string::npos);
  EXPECT_NE(r.find(majuscules(texte("sortie_except"))), std::string::npos);
}

// The web layer's uploader as a recorder.
class BaseWebEssai : public ServicesWeb {
 public:
  // The apostrophe must reach the batch unchanged, like the one in the fencer's name below.
  std::string id_compe_web() override { return "C'42"; }
  int64_t dernier_tampon_base_web(const std::string&) override { return dernier; }
  bool envoi_complet_base_web() override { return complet; }
  // Keeps a copy, so the batch can be examined after the call has returned.
  void envoyer_lot_base_web(const LotBaseWeb& l) override { lots.push_back(l); }
  int64_t dernier = 0;
  bool complet = false;
  std::vector<LotBaseWeb> lots;
};

TEST_F(Rapports, TheWebRowsAreTheChangedEntitiesAndTheDeletedKeys) {
  BaseWebEssai web;
  installer_services_web(&web);
  std::string erreur;
  // Everything stamped, then sent: nothing changed since.
  Alo* tampon = services_reseau().new_date_OED();
  marquer_date_oed_table(t_, tampon, true);
  // One stamp was given to the whole table, so that of row 1 serves for all. An entity whose stamp
  // equals the last one sent is not sent again.
  web.dernier = services_reseau().date_OED_de(t_->entite(1));
  EXPECT_EQ(lignes_pour_base_web(*t_, erreur), 0);
  EXPECT_TRUE(web.lots.empty());
  // One fencer changed (a name with an apostrophe), two deleted.
  Alo* dupont = par_nom(*t_, "DUPONT");
  put_prop(dupont, StrToChaine("D'UPONT"), sym("nom"));
  marquer_modification_fiche(t_, dupont);
  const int32_t cle_rossi = get_prop_entier(par_nom(*t_, "ROSSI"), sym_cle());
  const int32_t cle_martin = get_prop_entier(par_nom(*t_, "MARTIN"), sym_cle());
  // The deletions are only played: the keys go on the list held by the class symbol, while ROSSI
  // and MARTIN stay in the table unchanged.
  ajouter_prop_liste(sym("tireur"), IntToEnt(cle_rossi), sym("cles_supprimees"));
  ajouter_prop_liste(sym("tireur"), IntToEnt(cle_martin), sym("cles_supprimees"));
  // One changed row plus two deleted keys make 3. The batch below holds one row but three keys.
  EXPECT_EQ(lignes_pour_base_web(*t_, erreur), 3) << erreur;
  installer_services_web(nullptr);
  ASSERT_EQ(web.lots.size(), 1u);
  const LotBaseWeb& l = web.lots[0];
  EXPECT_EQ(l.table, "brivo_tireur");
  EXPECT_FALSE(l.remplacer_tout);
  ASSERT_EQ(l.lignes.size(), 1u);
  EXPECT_EQ(l.lignes[0].id_compe, "C'42");
  EXPECT_NE(l.lignes[0].contenu.find("D'UPONT"), std::string::npos) << l.lignes[0].contenu;
  EXPECT_EQ(l.cles.size(), 3u);
  EXPECT_EQ(l.colonnes, (std::vector<std::string>{"IdCompe", "Cle", "date_OED", "Contenu"}));
  // Sending uses up the list, so the same deletions are not sent a second time.
  EXPECT_EQ(get_prop(sym("tireur"), sym("cles_supprimees")), nullptr);
}

class Equipes : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    // The team dictionary and the competition type are set before the load, so the tables are
    // opened under them.
    dictionnaire_integre(SorteCompetition::par_equipes)->installer();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    charger_competition(essai::dossier_competition_essai());
    t_ = fiche_table(sym("tireur"));
    equipes_ = &table("equipe");
    for (const char* nom : {"FRANCE", "ITALIE"}) {
      Alo* e = entite("equipe", std::string("[nom \"") + nom + "\"]");
      ajouterEntite(equipes_, e, false);
    }
    put_prop(t_->entite(1), equipes_->entite(1), sym("equipe"));
    put_prop(t_->entite(2), equipes_->entite(2), sym("equipe"));
    // The preparation above may already have asked for saves; from zero, a count of 1 or more can
    // only come from the deletion.
    for (TFicheEntites* t : {t_, equipes_}) t->nb_sauvegardes_differees = 0;
  }
  TFicheEntites* t_ = nullptr;
  TFicheEntites* equipes_ = nullptr;
};

// The command is given on the fencers' table but empties the teams' table, so both must ask for a
// save. The keys are read beforehand, while the teams still exist.
TEST_F(Equipes, DeletingAllTeamsIsSavedAndRecordedForTheWeb) {
  EtatFormule formule;
  formule.etat = sym("debut");
  installer_services_poules(&formule);
  std::vector<int32_t> cles;
  for (int r = 1; r < equipes_->nb_lignes(); ++r)
    cles.push_back(get_prop_entier(equipes_->entite(r), sym_cle()));
  // The answer to the confirmation is queued before the command that asks for it.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  supprimertouteslesquipes1Click(*t_);
  installer_services_poules(nullptr);
  EXPECT_EQ(equipes_->nb_lignes(), 1) << "the team table is not empty";
  EXPECT_EQ(get_prop(t_->entite(1), sym("equipe")), nullptr);
  EXPECT_GE(t_->nb_sauvegardes_differees, 1) << "the fencers' table would not be saved";
  EXPECT_GE(equipes_->nb_sauvegardes_differees, 1) << "the teams' table would not be saved";
  std::vector<int32_t> notees;
  for (Alo* l = get_prop(sym("equipe"), sym("cles_supprimees")); consp(l); l = cdr(l))
    notees.push_back(EntToInt(car(l)));
  // Both lists are sorted because only the set of keys matters, not the order in which they were
  // recorded.
  std::sort(notees.begin(), notees.end());
  std::sort(cles.begin(), cles.end());
  EXPECT_EQ(notees, cles);
  // Nothing was sent to the web here, so the list is still on the class symbol, which outlives the
  // tables, and the test frees it.
  liberer_prop_liste(sym("equipe"), sym("cles_supprimees"));
}

// No answer is queued, as the command should warn without asking. The 3 rows are the header and
// the two teams.
TEST_F(Equipes, DeletingAllTeamsAfterTheStartOnlyWarns) {
  EtatFormule formule;
  formule.etat = sym("poules");
  installer_services_poules(&formule);
  supprimertouteslesquipes1Click(*t_);
  installer_services_poules(nullptr);
  EXPECT_EQ(equipes_->nb_lignes(), 3);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte_maj("compe_commencee")),
            std::string::npos);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// Each level halves the table. From 64 to 2 there are six levels, cut into 64-32-16 and 8-4-2;
// from 16 to 2 there are four, which fit on one page. A suite of a single level gives no page.
TEST(PagesWeb, ASuiteOfMoreThanFourLevelsIsCutInTwoPages) {
  auto nom = [](int t) { return "A" + std::to_string(t); };
  auto jamais = [](int) { return false; };
  auto rien = [](int) { return std::string(); };
  using Pages = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pages_web_suite(64, 2, nom, jamais, rien), (Pages{{"A64", "A16"}, {"A8", "A2"}}));
  EXPECT_EQ(pages_web_suite(16, 2, nom, jamais, rien), (Pages{{"A16", "A2"}}));
  EXPECT_TRUE(pages_web_suite(2, 2, nom, jamais, rien).empty());
  // The losers of the table of 8 start a series of their own (ending at B2).
  auto huit = [](int t) { return t == 8; };
  auto b2 = [](int) { return std::string("B2"); };
  // The losers' page comes after the main one: its first name is that of the table of 8, its last
  // the one given by b2.
  EXPECT_EQ(pages_web_suite(16, 2, nom, huit, b2), (Pages{{"A16", "A2"}, {"A8", "B2"}}));
}

}  // namespace
}  // namespace valdore
