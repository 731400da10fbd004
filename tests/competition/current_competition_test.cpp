// The open competition and the station's role: predicates, change marking, titles, menu
// states, context and categories files, and the per-user values.
#include "base/errors.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/settings.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "support/language_setup.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace valdore {
namespace {

// What the main window was asked to do.
class FenetreEnregistree : public FenetreApplication {
 public:
  std::string dossier;
  std::string legende, titre_application;
  std::vector<EtatMenus> menus;
  int onglets = 0, compteurs = 0, arbitres = 0, calculs_longs = 0;
  // Stays empty until cocher_type_statut is called. A test that expects false therefore fails both
  // when the box was ticked and when the window was never asked at all.
  std::optional<bool> abandon_coche;
  Alo* colonne_html = nullptr;
  bool test_arbitres = false;

  // The tests fill in dossier and test_arbitres, and the window hands them back. The other fields
  // only record what the tested functions asked for.
  std::string dossier_competition() override { return dossier; }
  void fixer_titres(const std::string& l, const std::string& t) override {
    legende = l;
    titre_application = t;
  }
  // Each state is copied and kept, so the size of the list tells how many times the menus were
  // applied, and back() gives the latest state.
  void appliquer_etat_menus(const EtatMenus& e) override { menus.push_back(e); }
  void cocher_type_statut(bool abandon) override { abandon_coche = abandon; }
  void maj_onglets() override { ++onglets; }
  void raz_compteurs_ouverture() override { ++compteurs; }
  void init_affectation_arbitres() override { ++arbitres; }
  void fixer_colonne_affiliation_html(Alo* c) override { colonne_html = c; }
  void raz_calculs_longs() override { ++calculs_longs; }
  bool mode_test_arbitres() override { return test_arbitres; }
};

// The pools layer as the roles see it: a phase, rankings asked for, a championship.
class PoulesEnregistrees : public ServicesPoules {
 public:
  Alo* phase = nullptr;
  Alo* sous_etat = nullptr;
  int tour = 0, tours = 0, suites = 0;
  std::string texte_championnat;
  bool internationale = false;
  // One log takes both the ranking files asked for and the property resets. As the two kinds share
  // a list, a test can check their order as well as their content.
  std::vector<std::string> demandes;

  void etat_formule(Alo*& p, Alo*& se, int& t) override {
    p = phase;
    se = sous_etat;
    t = tour;
  }
  int nb_tours_poules() override { return tours; }
  int nb_suites_tableaux() override { return suites; }
  // Returns no ranking, so the caller has nothing to mark. What the test looks at is which files
  // were asked for, and in what order.
  Alo* get_fic_clas(const std::string& nom) override {
    demandes.push_back(nom);
    return nullptr;
  }
  // Written to the log as one line of text, for instance "raz tireur dans_compe -1", which the
  // test on the competitors compares word for word.
  void fixer_prop_entites(Alo* classe, Alo* propriete, Alo* valeur) override {
    demandes.push_back("raz " + AloToStr(classe) + " " + AloToStr(propriete) + " " +
                       AloToStr(valeur));
  }
  void championnat(std::string& t) override { t = texte_championnat; }
  bool compe_internationale() override { return internationale; }
};

// Fixture for code that works on process-wide state: the station's role, interpreter symbols,
// options, and the installed window, dialogs and pools services. SetUp puts a known value in each
// and installs doubles that record or answer. The tests then change properties of compe_, call the
// tested function, and look at the competition or at the doubles. TearDown unbinds the symbols
// before the members are destroyed.
class Competition : public ::testing::Test {
 protected:
  // C++ builds members in the order of their declaration and destroys them in reverse. Declared
  // before the folder and the doubles, the guard exists before they do and ends after them; moving
  // it lower would break that order.
  essai::GardeServices garde_services_;  // taken first, put back last
  void SetUp() override {
    essai::preparer_langage_et_textes();
    // The role and the modes outlive a test, so both are reset here and again in TearDown. Without
    // this, a test run after one that set an auxiliary or display station could find its marking
    // refused.
    raz_etat_poste();
    fixer_modes_application(false, false, false);
    installer_dialogues(&dialogues_);
    installer_fenetre_application(&fenetre_);
    installer_services_poules(&poules_);
    // The marking tests expect the first stamp to be "1" and the next one "2", which holds only if
    // the numbering starts again for each test.
    services_reseau().raz_date_OED();
    // Options held in memory are dropped and the folder is pointed at the temporary one, so a save
    // made by a test lands there. Writing is allowed again because the opening test checks that
    // the options file exists.
    setqq(sym_options(), nullptr);
    fixer_dossier_options(dossier_.chemin());
    fixer_ecriture_options_suspendue(false);
    for (const char* n : {"contexte", "info_categorie", "ma_formule", "mes_CommonData"})
      setqq(sym(n), nullptr);
    // compe_ is a plain pointer for the tests' convenience; the binding to ma_competition is what
    // the tested code finds. A test that bound another object to that symbol would leave compe_
    // pointing at the old one.
    compe_ = creer_objet();
    setqq(sym("ma_competition"), compe_);
  }
  void TearDown() override {
    // A competition made permanent by a context is freed here by the test.
    Alo* c = val_symbole(sym("ma_competition"));
    // Must come before the symbols are cleared. A permanent count would keep the object alive when
    // its symbol lets go of it; a count of 1 leaves just the symbol's own reference, which the
    // loop below then drops.
    if (c && compte(c) == COMPTE_PERMANENT) fixer_compte(c, 1);
    for (const char* n : {"ma_competition", "contexte", "info_categorie", "ma_formule",
                          "mes_CommonData", "options"})
      setqq(sym(n), nullptr);
    // TearDown runs before the fixture's members are destroyed, so the options stop pointing at
    // the temporary folder while that folder still exists.
    fixer_dossier_options("");
    installer_fenetre_application(nullptr);
    installer_dialogues(nullptr);
    raz_etat_poste();
    fixer_modes_application(false, false, false);
  }

  // put_prop takes the value before the key. This helper takes the key first, like lire, so that a
  // test reads in the natural order.
  void propriete(const char* cle, Alo* valeur) { put_prop(compe_, valeur, sym(cle)); }
  Alo* lire(const char* cle) { return get_prop(compe_, sym(cle)); }

  essai::DossierTemporaire dossier_;
  DialoguesEnregistres dialogues_;
  FenetreEnregistree fenetre_;
  PoulesEnregistrees poules_;
  Alo* compe_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// Roles and kinds

TEST_F(Competition, RolePredicatesFollowTheFlags) {
  // Four settings, then the four answers expected. Read down the columns, the network answer
  // follows the udp flag, the station is alone when it is neither auxiliary nor display, and it
  // works on a file when it is one of these without udp. The last row shows that a udp client with
  // no secondary role still counts as alone.
  struct Cas {
    bool aux, diapo, udp, internet;
    bool reseau, aux_ou_diapo, seul, sur_fichier;
  } cas[] = {
      {false, false, false, false, false, false, true, false},
      {true, false, false, false, false, true, false, true},
      {false, true, false, false, false, true, false, true},
      {true, false, true, false, true, true, false, false},
      {false, true, false, true, true, true, false, false},
      {false, false, true, false, true, false, true, false},
  };
  for (const Cas& c : cas) {
    // The reset makes each row independent: a flag left on by the row before would change the
    // answers of this one.
    raz_etat_poste();
    fixer_modes_application(c.diapo, false, false);
    fixer_mode_auxiliaire(c.aux);
    fixer_ouvert_client_udp(c.udp);
    fixer_ouvert_internet(c.internet);
    SCOPED_TRACE(testing::Message() << c.aux << c.diapo << c.udp << c.internet);
    EXPECT_EQ(ouvertDuReseau(), c.reseau);
    EXPECT_EQ(estAuxiliaireOuDiapo(), c.aux_ou_diapo);
    EXPECT_EQ(estPosteSeul(), c.seul);
    EXPECT_EQ(estAuxiliaireOuDiapoSurFichier(), c.sur_fichier);
  }
}

TEST_F(Competition, ModesReachTheCoreLayers) {
  // The steps build on each other and nothing is reset between them. The role seen by the logs
  // goes from 0 to 1 with the auxiliary flag, then to 2 when sending is added to it. The display
  // mode set here is still on when the memory file is tried at the end.
  fixer_modes_application(true, false, false);
  fixer_competition_ouverte(true);
  EXPECT_TRUE(contexte_logs().competition_ouverte());
  EXPECT_EQ(contexte_logs().role_auxiliaire(), 0);
  fixer_mode_auxiliaire(true);
  EXPECT_EQ(contexte_logs().role_auxiliaire(), 1);
  fixer_mode_envoi_aux(true);
  EXPECT_EQ(contexte_logs().role_auxiliaire(), 2);
  // The memory file writes nothing on a display station.
  TMemoryFile f("x");
  Objet* o = creer_objet();
  put_prop(o, IntToEnt(1), sym("a"));
  ajouter_objet_lignes(f, "", o);
  EXPECT_TRUE(f.lignes.empty());
  Alo* v = o;
  liberer(v);
}

TEST_F(Competition, KindPredicates) {
  // A missing type counts as individual. The mixed predicates need a team competition: mixed sex
  // with a single weapon gives est_equipes_mixtes, while mixed sex with mixed weapons gives
  // est_equipes_armes_mixtes. The second row, mixed in both but individual, gives neither.
  struct Cas {
    const char *type, *sexe, *arme;
    bool individuelle, equipes, mixtes, armes_mixtes;
  } cas[] = {
      {nullptr, "masculin", "epee", true, false, false, false},
      {"individuelle", "mixte", "mixte", true, false, false, false},
      {"par_equipes", "masculin", "sabre", false, true, false, false},
      {"par_equipes", "mixte", "fleuret", false, true, true, false},
      {"par_equipes", "mixte", "mixte", false, true, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type ? c.type : "nil");
    propriete("type_compe", c.type ? sym(c.type) : nullptr);
    propriete("sexe", sym(c.sexe));
    propriete("arme", sym(c.arme));
    EXPECT_EQ(est_individuelle(), c.individuelle);
    EXPECT_EQ(est_par_equipes(), c.equipes);
    EXPECT_EQ(est_equipes_mixtes(), c.mixtes);
    EXPECT_EQ(est_equipes_armes_mixtes(), c.armes_mixtes);
    // The two mixed kinds exclude each other. This is checked on each row besides the separate
    // expectations, so a new row with both columns set to true would fail here.
    EXPECT_FALSE(est_equipes_mixtes() && est_equipes_armes_mixtes());
    EXPECT_EQ(table_competiteurs(), c.individuelle ? sym("tireur") : sym("equipe"));
  }
}

TEST_F(Competition, ClientStationFollowsTheMainComputersAnnouncement) {
  fixer_competition_ouverte(true);
  // The spaces and capitals are deliberate: the identifier comes back trimmed and in lower case, "
  // Local-ID " as "local-id". The announced "Main-42" is lowered in the same way further down.
  propriete("id_reseau", StrToChaine("  Local-ID "));
  EXPECT_EQ(id_reseau_courant(), "local-id");

  fixer_ouvert_client_udp(true);
  fixer_annonce_principal("Main-42", sym("par_equipes"));
  // No local type yet: the announcement decides.
  EXPECT_FALSE(est_individuelle());
  EXPECT_EQ(table_competiteurs(), sym("equipe"));
  EXPECT_EQ(id_reseau_courant(), "main-42");

  // The same announcement is not used once the competition is no longer from the network.
  fixer_ouvert_client_udp(false);
  // With the udp flag off, the competition's own properties count again. It has no type, so it is
  // individual, although par_equipes was announced and that announcement was not withdrawn.
  EXPECT_TRUE(est_individuelle());
  EXPECT_EQ(id_reseau_courant(), "local-id");

  // Once the flag is off the identifier is empty, even though the id_reseau property is still on
  // the competition.
  fixer_competition_ouverte(false);
  EXPECT_EQ(id_reseau_courant(), "");
  EXPECT_TRUE(fermeture_en_cours());
}

TEST_F(Competition, CommonDataModeUsesItsOwnObjectAndClass) {
  // Both objects stay bound for the whole test. Only the mode changes, which shows that the mode,
  // and not which symbol happens to have a value, selects the object and its class.
  Objet* commun = creer_objet();
  setqq(sym("mes_CommonData"), commun);
  fixer_modes_application(false, true, false);
  EXPECT_EQ(competition_courante(), commun);
  EXPECT_EQ(classe_competition(), sym("CommonData"));
  fixer_modes_application(false, false, false);
  EXPECT_EQ(competition_courante(), compe_);
  EXPECT_EQ(classe_competition(), sym("competition"));
}

TEST_F(Competition, OfficialRulesMode) {
  struct Cas {
    bool commondata, multi;
    Alo* valeur;
    bool attendu;
  } cas[] = {{false, false, sym_vrai(), true},
             {false, false, sym_faux(), false},
             {false, false, nullptr, false},
             {true, false, sym_vrai(), false},
             {false, true, sym_vrai(), false}};
  for (const Cas& c : cas) {
    Objet* commun = creer_objet();
    // The same value goes on the common data object and on the competition. The common-data row
    // must therefore be refused because of the mode; with the value on one object only, it could
    // pass just because the property was not found.
    put_prop(commun, c.valeur, sym("modeFIE"));
    setqq(sym("mes_CommonData"), commun);
    propriete("modeFIE", c.valeur);
    fixer_modes_application(false, c.commondata, c.multi);
    EXPECT_EQ(calculer_mode_FIE(), c.attendu);
    EXPECT_EQ(mode_FIE(), c.attendu);
  }
}

// ---------------------------------------------------------------------------------------
// Change marking

TEST_F(Competition, MarkingModifiedSetsCountersAndStamps) {
  // The stamp is written on the formula as well as on the competition, so a formula has to be
  // bound before marking. The comparison of the two stamps below is one of pointers: both
  // properties must hold the very same value, not merely equal text.
  Objet* formule = creer_objet();
  setqq(sym("ma_formule"), formule);
  // The competition starts with no counters. The first marking creates numSave, numSaveCopie and
  // NoDerModif at 1 and gives the stamp "1".
  marquer_modifiee();
  EXPECT_EQ(EntToInt(lire("numSave")), 1);
  EXPECT_EQ(EntToInt(lire("numSaveCopie")), 1);
  EXPECT_EQ(EntToInt(lire("NoDerModif")), 1);
  EXPECT_EQ(AloToStr(lire("date_OED")), "1");
  EXPECT_EQ(get_prop(formule, sym("date_OED")), lire("date_OED"));

  // Counters already set stay; every change is numbered and stamped anew.
  propriete("numSave", IntToEnt(4));
  marquer_modifiee();
  EXPECT_EQ(EntToInt(lire("numSave")), 4);
  EXPECT_EQ(EntToInt(lire("NoDerModif")), 2);
  EXPECT_EQ(AloToStr(lire("date_OED")), "2");
  EXPECT_EQ(AloToStr(get_prop(formule, sym("date_OED"))), "2");
}

TEST_F(Competition, SecondaryStationsNeverMarkTheCompetition) {
  // Role 0 is the auxiliary and role 1 the display station. On both, marking must leave the
  // printed form of the competition as it was, and incrementer_NoDerModif answers 0 to say that
  // nothing was numbered.
  for (int role = 0; role < 2; ++role) {
    raz_etat_poste();
    fixer_modes_application(role == 1, false, false);
    fixer_mode_auxiliaire(role == 0);
    const std::string avant = AloToStr(compe_);
    marquer_modifiee();
    EXPECT_EQ(incrementer_NoDerModif(), 0);
    EXPECT_EQ(AloToStr(compe_), avant);
  }
}

TEST_F(Competition, MarkingVariants) {
  // Common-data mode: no copy counter and no stamp.
  Objet* commun = creer_objet();
  setqq(sym("mes_CommonData"), commun);
  fixer_modes_application(false, true, false);
  marquer_modifiee();
  EXPECT_EQ(EntToInt(get_prop(commun, sym("numSave"))), 1);
  EXPECT_EQ(get_prop(commun, sym("numSaveCopie")), nullptr);
  EXPECT_EQ(get_prop(commun, sym("date_OED")), nullptr);
  EXPECT_EQ(EntToInt(get_prop(commun, sym("NoDerModif"))), 1);
  fixer_modes_application(false, false, false);

  // An auxiliary that sends to the web does not stamp.
  fixer_mode_envoi_aux(true);
  stamper_date_OED();
  EXPECT_EQ(lire("date_OED"), nullptr);
  fixer_mode_envoi_aux(false);

  // A finished competition is not marked by the "unless finished" form.
  Objet* formule = creer_objet();
  // The "finished" state is read from the formula's etat property, not from the competition.
  // Changing it from termine to poules is enough for the next call to mark the competition.
  put_prop(formule, sym("termine"), sym("etat"));
  setqq(sym("ma_formule"), formule);
  marquer_modifiee_si_pas_termine();
  EXPECT_EQ(lire("NoDerModif"), nullptr);
  put_prop(formule, sym("poules"), sym("etat"));
  marquer_modifiee_si_pas_termine();
  EXPECT_EQ(EntToInt(lire("NoDerModif")), 1);
}

// ---------------------------------------------------------------------------------------
// Titles

TEST_F(Competition, ShortenedFolder) {
  // Whole folders are replaced by "..." and a folder name is never cut. The path ending in Paris
  // 2024\Epee Dames has 45 characters and comes out with 38: the start grows from C:\Valdore to
  // C:\Valdore\Competitions, and only Paris 2024 disappears. The last row shows that a path with
  // slashes keeps slashes in its shortened form.
  struct Cas {
    const char *chemin, *attendu;
  } cas[] = {
      {"C:\\Valdore\\Competitions\\abc", "C:\\Valdore\\Competitions\\abc"},
      // 31 characters, one backslash: nothing to cut at
      {"C:\\ValdoreCompetitionsFolder123", "C:\\ValdoreCompetitionsFolder123"},
      // the first part grows by one folder while the rest stays short enough
      {"C:\\Valdore\\Competitions\\Paris 2024\\Epee Dames",
       "C:\\Valdore\\Competitions\\...\\Epee Dames"},
      {"C:\\Program Files\\Valdore\\Competitions\\Paris 2024\\Epee Dames",
       "C:\\Program Files\\Valdore\\...\\Epee Dames"},
      // then the last part by one folder
      {"C:\\a\\b\\ccccccccccccccccccccccc\\d\\e", "C:\\a\\b\\...\\d\\e"},
      // too long for either to grow
      {"C:\\Competitions-of-the-season\\Paris-Epee-Dames-Seniors\\final",
       "C:\\Competitions-of-the-season\\...\\final"},
      {"/home/user/Valdore/Competitions/Paris/epee", "/home/user/.../Paris/epee"},
  };
  for (const Cas& c : cas) EXPECT_EQ(raccourcir_dossier(c.chemin), c.attendu) << c.chemin;
}

TEST_F(Competition, LineTitle) {
  // The line title joins the trimmed titre1 and titre3 with " - "; the reduced title takes no part
  // in it. The limit counts characters before the dots: at 10, "Championnat - Paris" gives
  // "Championna" followed by "...", thus 13 characters in all.
  propriete("titre_reduit", StrToChaine("CHPT"));
  propriete("titre1", StrToChaine(" Championnat "));
  propriete("titre3", StrToChaine("Paris"));
  EXPECT_EQ(titre_ligne_competition(compe_, 50), "Championnat - Paris");
  EXPECT_EQ(titre_ligne_competition(compe_, 10), "Championna...");
  // A titre_ligne that only repeats the reduced title, capitals aside, gives an empty line: "chpt"
  // against "CHPT". Any other text, such as "Coupe du monde", replaces the line built from the
  // titles.
  propriete("titre_ligne", StrToChaine("chpt"));
  EXPECT_EQ(titre_ligne_competition(compe_, 50), "");
  propriete("titre_ligne", StrToChaine("Coupe du monde"));
  EXPECT_EQ(titre_ligne_competition(compe_, 50), "Coupe du monde");
}

TEST_F(Competition, WindowAndApplicationTitles) {
  // The same path as in the shortened folder test, so the caption must carry its shortened form.
  // The application title has no folder: it shows the network identifier in brackets and the first
  // title instead.
  fenetre_.dossier = "C:\\Valdore\\Competitions\\Paris 2024\\Epee Dames";
  propriete("titre_reduit", StrToChaine("EDS"));
  propriete("id_reseau", StrToChaine("ab12"));
  propriete("titre1", StrToChaine("Epee dames seniors"));
  maj_titre();
  EXPECT_EQ(fenetre_.legende, "Valdore - EDS - C:\\Valdore\\Competitions\\...\\Epee Dames");
  EXPECT_EQ(fenetre_.titre_application, "EDS (ab12) - Epee dames seniors - Valdore");
  EXPECT_EQ(titre_fenetre("X", false), "X - EDS");
}

// ---------------------------------------------------------------------------------------
// Menus

TEST_F(Competition, OpeningSetsMenusFlagsAndCompetitionSettings) {
  // Each setting feeds an expectation below: the team type enables the teams window, the width of
  // 30 must reach the options as 20, and the international competition selects the nation column.
  // The description attached to the class receives saisie_bloquee.
  propriete("type_compe", sym("par_equipes"));
  propriete("TailleNomsCourts", IntToEnt(30));
  Objet* description = creer_objet();
  put_prop(sym("competition"), description, sym("id_reseau"));
  poules_.internationale = true;

  etat_menus_ouverture();
  ASSERT_EQ(fenetre_.menus.size(), 1u);
  // A reference into the window's list, valid as long as no other state is appended. The last
  // comparison of this group checks that the state sent to the window is also the one kept as
  // current.
  const EtatMenus& m = fenetre_.menus.back();
  EXPECT_EQ(m.nouveau.actif, false);
  EXPECT_EQ(m.fermer.actif, true);
  EXPECT_EQ(m.fenetre_equipes.actif, true);
  EXPECT_EQ(m.oris.actif, true);
  EXPECT_EQ(m.parametres.actif, true);
  EXPECT_EQ(m.fermer_rouvrir.actif, false);
  EXPECT_EQ(m.menu_competition.visible, true);
  EXPECT_EQ(m.menu_competition.actif, true);
  EXPECT_EQ(m.menu_script.actif, false);
  EXPECT_EQ(m.menu_web.visible, true);
  EXPECT_EQ(m, etat_menus_courant());

  EXPECT_TRUE(competition_ouverte());
  EXPECT_FALSE(fermeture_en_cours());
  EXPECT_EQ(lire("type_rep_statut"), sym("DNF"));
  EXPECT_EQ(fenetre_.abandon_coche, false);
  EXPECT_EQ(fenetre_.colonne_html, sym("nation"));
  EXPECT_EQ(option_entiere("TailleNomsCourts"), 20);
  EXPECT_TRUE(fichier_existe(chemin_options()));
  EXPECT_EQ(get_prop(description, sym("saisie_bloquee")), sym_vrai());
  EXPECT_EQ(fenetre_.onglets, 1);
  EXPECT_EQ(fenetre_.compteurs, 1);
  EXPECT_EQ(fenetre_.arbitres, 1);
  // The description hangs on the competition class, which outlives the test and which TearDown
  // does not clean. Left there, it would be seen by the tests that follow.
  del_prop(sym("competition"), sym("id_reseau"), true);
}

TEST_F(Competition, OpeningOnSecondaryStations) {
  // Five settings, then six menu states. Reopening is offered only to an auxiliary or display
  // station working on a file, so not in the udp row. The web menu shows in the row that sends,
  // and the script menu is active on the display station. The last row is a main station in
  // referee test mode: its competition menu is visible but inactive.
  struct Cas {
    bool diapo, aux, udp, envoi, test;
    bool competition_visible, competition_actif, script, web, rouvrir, pistes;
  } cas[] = {
      {true, false, false, false, false, false, false, true, false, true, true},
      {false, true, false, false, false, true, false, false, false, true, true},
      {false, true, true, true, false, true, false, false, true, false, false},
      {false, false, false, false, true, true, false, false, false, false, true},
  };
  for (const Cas& c : cas) {
    raz_etat_poste();
    fixer_modes_application(c.diapo, false, false);
    fixer_mode_auxiliaire(c.aux);
    fixer_ouvert_client_udp(c.udp);
    fixer_mode_envoi_aux(c.envoi);
    // Written for each row, false included, because the reset of the station does not touch the
    // window double.
    fenetre_.test_arbitres = c.test;
    etat_menus_ouverture();
    const EtatMenus& m = etat_menus_courant();
    SCOPED_TRACE(testing::Message() << c.diapo << c.aux << c.udp << c.envoi << c.test);
    EXPECT_EQ(m.menu_competition.visible, c.competition_visible);
    EXPECT_EQ(m.menu_competition.actif, c.competition_actif);
    EXPECT_EQ(m.menu_script.actif, c.script);
    EXPECT_EQ(m.menu_web.visible, c.web);
    EXPECT_EQ(m.fermer_rouvrir.actif, c.rouvrir);
    EXPECT_EQ(m.fenetre_pistes.actif, c.pistes);
    // Computed from the row instead of listed in the table: these two entries belong to the main
    // computer, so either secondary role removes them.
    EXPECT_EQ(m.oris.actif, !(c.diapo || c.aux));
    EXPECT_EQ(m.statuts_abandon_dnf.visible, !(c.diapo || c.aux));
  }
}

TEST_F(Competition, ClosingPutsTheMenusBackAndClearsTheFlag) {
  // Opened first, so that the flag found false after closing was really cleared by the call and
  // not simply never set.
  fixer_competition_ouverte(true);
  etat_menus_fermeture(false, false);
  const EtatMenus& m = etat_menus_courant();
  EXPECT_EQ(m.nouveau.actif, true);
  EXPECT_EQ(m.nouveau.visible, true);
  EXPECT_EQ(m.ouvrir.actif, true);
  EXPECT_EQ(m.fermer.actif, false);
  EXPECT_EQ(m.menu_web.visible, false);
  // An entry of the menu state can be left without a value, which differs from setting it to
  // false. Closing says nothing about the parameters menu, so has_value is tested here and not the
  // value.
  EXPECT_FALSE(m.parametres.actif.has_value());
  EXPECT_FALSE(competition_ouverte());
  EXPECT_EQ(fenetre_.legende, "Valdore");
  EXPECT_EQ(fenetre_.onglets, 1);
  EXPECT_EQ(fenetre_.calculs_longs, 1);

  // With true as first argument the tabs are not refreshed, so their counter stays at 1 from the
  // first closing.
  etat_menus_fermeture(true, false);
  EXPECT_EQ(fenetre_.onglets, 1);
  raz_etat_poste();
  // On a display station closing does not bring back the menus for creating and saving: they are
  // hidden, and the caption has its own wording.
  fixer_modes_application(true, false, false);
  etat_menus_fermeture(false, true);
  EXPECT_EQ(etat_menus_courant().nouveau.visible, false);
  EXPECT_EQ(etat_menus_courant().sauvegarde.visible, false);
  EXPECT_EQ(fenetre_.legende, "DiapoValdore");
}

TEST_F(Competition, StatusWording) {
  choisir_type_statut(sym("abandon"));
  EXPECT_EQ(lire("type_rep_statut"), sym("abandon"));
  EXPECT_EQ(fenetre_.abandon_coche, true);
  EXPECT_EQ(EntToInt(lire("NoDerModif")), 1);
  choisir_type_statut(sym("DNF"));
  // Symbol names are folded to lower case, so sym("DNF") and sym("dnf") are the same symbol and
  // the pointers compare equal.
  EXPECT_EQ(lire("type_rep_statut"), sym("dnf"));
  EXPECT_EQ(fenetre_.abandon_coche, false);
}

// ---------------------------------------------------------------------------------------
// Context and categories files

TEST_F(Competition, ContextChoiceListsOnlyContextFiles) {
  // Five files, three of which may be offered. A file needs both the contexte_ name, in capitals
  // or not, and a contexte form inside: contexte_faux.txt has only the name and autre.txt only the
  // form.
  essai::poser(dossier_ / "contexte_gene.txt",
               "(def contexte federation \"contexte_general\")\r\n");
  essai::poser(dossier_ / "CONTEXTE_FFE.TXT", "(DEF CONTEXTE federation \"ffe\")\r\n");
  essai::poser(dossier_ / "contexte_club.txt", "(def contexte federation \"club\")\r\n");
  essai::poser(dossier_ / "contexte_faux.txt", "(def options vitesse_timer 1)\r\n");
  essai::poser(dossier_ / "autre.txt", "(def contexte federation \"x\")\r\n");

  // Set to -2 so that a dialog which never reported its preselection shows up. Positions are
  // counted from 0 in vu but from 1 in repondre_choix: answer 3 picks elements[2], the general
  // context, while vu is 1 for contexte_club.txt.
  int vu = -2;
  dialogues_.ajouter_reponse(essai::relever_preselection(vu, repondre_choix(3)));
  EXPECT_EQ(choisir_fichier_contexte(dossier_.chemin(), "contexte_club.txt"), "contexte_gene.txt");
  const std::vector<std::string> elements = essai::choix_dernier_dialogue();
  ASSERT_EQ(elements.size(), 3u);
  // The text is split because a hexadecimal escape takes all the hexadecimal digits that follow
  // it. Joined, the d after \xE9 and the a after \xE7 would be read as part of the escapes.
  EXPECT_EQ(elements[0],
            "F\xE9"
            "d. Fran\xE7"
            "aise d'Ravuder");
  EXPECT_EQ(elements[1], "contexte_club.txt");
  EXPECT_EQ(elements[2], texte("Contexte_general"));
  EXPECT_EQ(vu, 1);

  // Default preselection: the option, then the general context.
  dialogues_.ajouter_reponse(essai::relever_preselection(vu));
  EXPECT_EQ(choisir_fichier_contexte(dossier_.chemin(), ""), "");
  EXPECT_EQ(vu, 2);
}

TEST_F(Competition, LoadingAContextAppliesIt) {
  // The controles list of the context names a class, a field and a check. The entry (tireur
  // licence licence_ffe) must put licence_ffe as controle on this description, which therefore has
  // to be in place before loading.
  Objet* desc_licence = creer_objet();
  put_prop(sym("tireur"), desc_licence, sym("licence"));
  essai::poser(dossier_ / "contexte_ffe.txt",
               "(def contexte federation \"ffe\" texte_ligue region "
               "controles ((tireur licence licence_ffe)) info_categorie ((senior 20 39)))\r\n"
               "(def options vitesse_timer 1)\r\n");
  ASSERT_TRUE(charger_contexte(dossier_ / "contexte_ffe.txt", "contexte_ffe.txt", true));
  EXPECT_EQ(AloToTexte(lire("federation")), "ffe");
  EXPECT_EQ(lire("texte_ligue"), sym("region"));
  EXPECT_EQ(get_prop(desc_licence, sym("controle")), sym("licence_ffe"));
  EXPECT_EQ(contexte_courant(), lire("contexte"));
  EXPECT_EQ(option_texte("contexte"), "contexte_ffe.txt");
  EXPECT_EQ(option("vitesse_timer"), nullptr);  // only the context form is evaluated
  EXPECT_EQ(EntToInt(lire("NoDerModif")), 1);

  // Another context does not inherit the keys of the first; the federation already set stays.
  essai::poser(dossier_ / "contexte_gene.txt",
               "(def contexte federation \"contexte_general\")\r\n");
  ASSERT_TRUE(charger_contexte(dossier_ / "contexte_gene.txt", "contexte_gene.txt", true));
  EXPECT_EQ(get_prop(contexte_courant(), sym("controles")), nullptr);
  EXPECT_EQ(get_prop(contexte_courant(), sym("info_categorie")), nullptr);
  EXPECT_EQ(AloToTexte(lire("federation")), "ffe");
  del_prop(sym("tireur"), sym("licence"), true);
}

TEST_F(Competition, GeneralContextGivesNoFederation) {
  essai::poser(dossier_ / "contexte_gene.txt",
               "(def contexte federation \"Contexte_General\")\r\n");
  // The general context is recognised whatever its capitals, and its name is not copied as a
  // federation: the property stays absent.
  ASSERT_TRUE(charger_contexte(dossier_ / "contexte_gene.txt", "contexte_gene.txt", false));
  EXPECT_EQ(lire("federation"), nullptr);
}

TEST_F(Competition, MissingContextFile) {
  propriete("federation", StrToChaine("fis"));
  // The last argument tells whether a user is there to choose again. With true, a missing file is
  // refused and the competition keeps no context. With false, the call succeeds with a built-in
  // context, and the option stays empty, so the absent file is not remembered.
  EXPECT_FALSE(charger_contexte(dossier_ / "contexte_x.txt", "contexte_x.txt", true));
  EXPECT_EQ(lire("contexte"), nullptr);
  EXPECT_NE(essai::message_dernier_dialogue().find("contexte_x.txt"), std::string::npos);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("demande_ignoree")), std::string::npos);

  ASSERT_TRUE(charger_contexte(dossier_ / "contexte_x.txt", "contexte_x.txt", false));
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("contexte_defaut")), std::string::npos);
  Alo* ctx = lire("contexte");
  ASSERT_TRUE(est_objet(ctx));
  EXPECT_EQ(get_prop(ctx, sym("texte_ligue")), sym("etat"));
  EXPECT_EQ(AloToTexte(get_prop(get_prop(ctx, sym("ficnations")), sym("chemin"))), "nations.txt");
  EXPECT_EQ(lire("texte_ligue"), sym("etat"));
  EXPECT_EQ(option_texte("contexte"), "");
}

TEST_F(Competition, CategoriesChoicePreselection) {
  std::string cats = dossier_ / "categories";
  ASSERT_TRUE(creer_dossier(cats));
  essai::poser(cats + "/categories_fie.txt", "(def info_categorie a 1)\r\n");
  essai::poser(cats + "/categories_ffe.txt", "(def info_categorie a 2)\r\n");
  essai::poser(cats + "/categories_ita.txt", "(def info_categorie a 3)\r\n");
  essai::poser(cats + "/categories_x.txt", "; nothing\r\n");
  // The championship or the federation of the context wins over the stored option: with
  // categories_ita.txt stored, "ffe" from either one preselects position 0. An unknown or empty
  // option falls back to fie, position 1. categories_x.txt has no categories form, so it is never
  // in the list.
  struct Cas {
    const char* option;
    const char* championnat;
    const char* federation;
    int preselection;  // in name order: ffe, fie, ita
  } cas[] = {
      {"categories_ita.txt", "", "", 2},    {"categories_ita.txt", "fie", "", 1},
      {"categories_ita.txt", "", "ffe", 0}, {"categories_ita.txt", "ffe", "", 0},
      {"categories_zzz.txt", "", "", 1},    {"", "", "", 1},
  };
  for (const Cas& c : cas) {
    // Options last from one row to the next, so the option is rewritten each time, the empty one
    // included.
    fixer_option_texte("info_categorie", c.option);
    poules_.texte_championnat = c.championnat;
    Objet* ctx = creer_objet();
    put_prop(ctx, StrToChaine(c.federation), sym("federation"));
    propriete("contexte", ctx);
    int vu = -2;
    dialogues_.ajouter_reponse(essai::relever_preselection(vu));
    choisir_fichier_categories(cats);
    const std::vector<std::string> elements = essai::choix_dernier_dialogue();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1], texte("categories_fie"));
    EXPECT_EQ(vu, c.preselection) << c.option << c.championnat << c.federation;
  }
}

TEST_F(Competition, LoadingCategoriesRebuildsTheCategoryType) {
  std::string chemin = dossier_ / "categories_fie.txt";
  essai::poser(chemin,
               "(def info_categorie saison_reference \"2022-2023\" "
               "info_categorie_dates ((cadet \"~1/1/2006\" \"~31/12/2008\") (junior \"~1/1/2003\" "
               "\"~31/12/2005\")) "
               "autre_categorie_dates ((veteran \"~1/1/1900\" \"~31/12/1983\")))\r\n");
  ASSERT_TRUE(charger_categories(chemin, "categories_fie.txt", true));
  // The values of the categorie type come from both lists of the file, the dated categories first
  // and then the others, in the order in which they are written.
  EXPECT_EQ(ListeToTexte(valeurs_enumere(sym("categorie"))), "(cadet junior veteran)");
  EXPECT_EQ(info_categorie_courante(), lire("info_categorie"));
  EXPECT_EQ(option_texte("info_categorie"), "categories_fie.txt");

  // Missing file, not interactive: no category information, the built-in categories back.
  init_symboles();
  ASSERT_TRUE(charger_categories(dossier_ / "absent.txt", "absent.txt", false));
  EXPECT_EQ(lire("info_categorie"), nullptr);
  // The file just loaded gave three categories, so more than three shows that its list is no
  // longer the one in use.
  EXPECT_GT(longueur(valeurs_enumere(sym("categorie"))), 3);
  EXPECT_FALSE(charger_categories(dossier_ / "absent.txt", "absent.txt", true));
}

// ---------------------------------------------------------------------------------------
// Others

TEST_F(Competition, CompetitorsStillInTheCompetition) {
  // A pool round counts once it is under way: in round 2 of 3, en_cours asks for the initial
  // rankings 1 and 2, but constitution only for 1. In the tableaux phase all pool rounds count,
  // and the initial table ranking is added once the tables are under way. A finished competition
  // asks for it only if it had tables, and just once even with two.
  struct Cas {
    const char* phase;
    const char* sous_etat;
    int tour, tours, suites;
    std::vector<std::string> fichiers;
  } cas[] = {
      {"debut", nullptr, 0, 0, 0, {}},
      {"poules", "en_cours", 2, 3, 0, {"claspou_init_1.txt", "claspou_init_2.txt"}},
      {"poules", "constitution", 2, 3, 0, {"claspou_init_1.txt"}},
      {"tableaux", "constitution", 0, 2, 1, {"claspou_init_1.txt", "claspou_init_2.txt"}},
      {"tableaux", "en_cours", 0, 1, 1, {"claspou_init_1.txt", "clastab_initial.txt"}},
      {"termine", "en_cours", 0, 1, 0, {"claspou_init_1.txt"}},
      {"termine", "en_cours", 0, 0, 2, {"clastab_initial.txt"}},
  };
  for (const Cas& c : cas) {
    poules_.demandes.clear();
    poules_.phase = sym(c.phase);
    poules_.sous_etat = c.sous_etat ? sym(c.sous_etat) : nullptr;
    poules_.tour = c.tour;
    poules_.tours = c.tours;
    poules_.suites = c.suites;
    marquer_dans_compe();
    // The reset to -1 comes first in each row, before any ranking is read; done later, it would
    // wipe the marks those rankings give. In the debut phase it is the only request.
    std::vector<std::string> attendu = {"raz tireur dans_compe -1"};
    attendu.insert(attendu.end(), c.fichiers.begin(), c.fichiers.end());
    EXPECT_EQ(poules_.demandes, attendu) << c.phase << " " << (c.sous_etat ? c.sous_etat : "");
  }
}

TEST_F(Competition, CompetitionClassCheckAndAffiliationTypes) {
  Alo* classe = sym("competition");
  Alo* ancien = val_symbole(classe);
  // An extra reference keeps the real class alive while its symbol holds test objects. After the
  // class is put back and the symbol has its own reference again, dereferencer drops this one.
  incr_compte(ancien);
  auto message_de = [] {
    try {
      verifier_classe_competition();
    } catch (const erreur_gene& e) {
      return e.message();
    }
    return std::string();
  };
  setqq(classe, creer_objet());
  EXPECT_NE(message_de().find("sans entites_premieres"), std::string::npos);
  // Each step supplies what the previous message complained about, so that the next check is
  // reached: the first entities, then the tables, then a table list that does contain the first
  // entity. An empty message means that the class is accepted.
  put_prop(classe, liste1(sym("tireur")), sym("entites_premieres"));
  EXPECT_NE(message_de().find("sans tables"), std::string::npos);
  put_prop(classe, liste2(sym("arbitre"), sym("club")), sym("tables"));
  EXPECT_NE(message_de().find("n'est pas dans tables"), std::string::npos);
  EXPECT_NE(message_de().find("tireur"), std::string::npos);
  put_prop(classe, liste2(sym("tireur"), sym("club")), sym("tables"));
  EXPECT_EQ(message_de(), "");
  setqq(classe, ancien);
  dereferencer(ancien);

  Alo* t = sym("tireur_essai");
  Objet* description = creer_objet();
  setqq(t, description);
  // The affiliations list holds field names, while the result must hold their types, read from
  // each field's description. The numbered names, such as club1 for club, make a function that
  // returned the fields themselves fail.
  put_prop(t, liste3(sym("club1"), sym("ligue1"), sym("nation1")), sym("affiliations"));
  for (auto [champ, type] :
       {std::pair{"club1", "club"}, {"ligue1", "ligue"}, {"nation1", "nation"}}) {
    Objet* d = creer_objet();
    put_prop(d, sym(type), sym("type"));
    put_prop(t, d, sym(champ));
  }
  Alo* types = types_affiliations(t);
  EXPECT_EQ(ListeToTexte(types), "(club ligue nation)");
  // The returned list is freed here by its cells only, since its elements are symbols that go on
  // being used elsewhere.
  liberer_cellules(types);
  setqq(t, nullptr);
}

TEST_F(Competition, RegistryValuesLiveInTheUsersSettings) {
  Reglages r(dossier_ / "reglages.txt");
  EXPECT_EQ(lire_registre(r, CLE_REGISTRE_SESSIONS, "derniere_version"), "");
  ASSERT_TRUE(ecrire_registre(r, CLE_REGISTRE_SESSIONS, "derniere_version", "10.25 \\ beta"));
  // A second object opened on the same file proves that the value was written to disk and not just
  // kept in r. The spaces and the backslash must come back unchanged.
  Reglages relu(dossier_ / "reglages.txt");
  EXPECT_EQ(lire_registre(relu, CLE_REGISTRE_SESSIONS, "derniere_version"), "10.25 \\ beta");
  EXPECT_EQ(relu.lire("SOFTWARE/ValdorePr/Sessions/derniere_version", ""), "10.25 \\ beta");
  // A name containing "=" is refused, and the failure is told by the returned value.
  EXPECT_FALSE(ecrire_registre(r, CLE_REGISTRE_SESSIONS, "a=b", "x"));
}

}  // namespace
}  // namespace valdore
