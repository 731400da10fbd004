// A competition folder written by the tests opened, edited, saved, closed and opened again
// through the opening, saving and closing operations: the lock held while it is open, the
// load report and its question, the counters that decide what is written, the retries and
// the guards, the permanent copy, and the closing that never loses unsaved changes.
#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "entity_fixture.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/file_lock.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "services/pool_services.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace valdore::essai {
namespace {

namespace fs = std::filesystem;

const char* const MAIN_FILE =
    ";|compe=essai001|encoding=iso-8859-1|date=|arme=epee|sexe=masculin|type_compe=individuelle|"
    "titre=Essai /|etat=|\r\n"
    "(def ma_competition\r\n"
    " titre_reduit \"Essai\"\r\n"
    " type_compe individuelle\r\n"
    " arme epee\r\n"
    " sexe masculin\r\n"
    " id_reseau \"essai001\"\r\n"
    " date ~12/4/2026\r\n"
    ")  \r\n\r\n";

class DossierCompetition : public ::testing::Test {
 protected:
  void SetUp() override {
    preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    effacer_dialogues_affiches();
    raz_etat_poste();
    services_reseau().raz_date_OED();
    installer_services_entites();
    // The opened tables get their windows' controls, as start-up has it.
    installer_vues_tables_fenetres();
    fixer_dossier_options("");
    dossier_ = racine_ / "Essai";
    fs::create_directories(dossier_);
    poser(dossier_ + "/competition.vdw", MAIN_FILE);
    for (const char* t : {"nation", "ligue", "club", "tireur", "arbitre"})
      fs::copy_file(dossier_competition_essai() + "/" + t + ".txt", dossier_ + "/" + t + ".txt");
  }

  void TearDown() override {
    fixer_defaillance_ecriture(0);
    if (competition_ouverte()) fermer_compe(false, false, false);
    fin_fermer();
    // Closing keeps the auxiliary folder, which save dialogs start from: the next tests'
    // dialogs would make it again in this test's removed folder.
    dossiers_competition().auxiliaire.clear();
    setqq(StrToSym("ma_competition"), nullptr);
    raz_etat_poste();
    etat_sauvegardes() = EtatSauvegardes{};
    installer_vues_tables(VuesTables{});
    installer_dialogues(nullptr);
  }

  std::string principal() const { return dossier_ + "/competition.vdw"; }

  bool ouvrir() { return ouvrir_ceci(principal(), false, false, false); }

  // The fencer of that name in the open competition.
  static Alo* tireur(const std::string& nom) {
    Alo* e = nullptr;
    ligne_par_nom(voc().tireur, nom, e);
    return e;
  }

  // Changes a fencer's first name as the table's editing does (stamp and pending counts).
  static void changer_prenom(const std::string& nom, const std::string& prenom) {
    Alo* e = tireur(nom);
    ASSERT_NE(e, nullptr);
    put_prop(e, StrToChaine(prenom), StrToSym("prenom"));
    marquer_modification(voc().tireur, e);
  }

  static fs::file_time_type date_de(const std::string& chemin) {
    return fs::last_write_time(chemin);
  }

  DossierTemporaire racine_;
  std::string dossier_;
  DialoguesEnregistres dialogues_;
};

TEST_F(DossierCompetition, OpensEditsSavesClosesAndReopensUnchanged) {
  ASSERT_TRUE(ouvrir());
  EXPECT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier_);
  EXPECT_EQ(nb_entites(voc().tireur), 6);
  EXPECT_EQ(nb_entites(voc().club), 5);
  // The references are entities once every table is loaded.
  Alo* dupont = tireur("DUPONT");
  ASSERT_NE(dupont, nullptr);
  EXPECT_TRUE(est_objet(get_prop(dupont, StrToSym("club1"))));
  // The lock is held: no other program can take it.
  EXPECT_TRUE(verrou_competition_tenu());
  EXPECT_FALSE(verrou_competition_libre(dossier_));
  // The backup folder was made beside the competition, and the recent list has it first.
  EXPECT_TRUE(dossier_existe(dossier_ + "-BAK"));
  ASSERT_FALSE(AloToTexte(car(option("CheminDerCompe"))).empty());

  changer_prenom("DUPONT", "Jean-Pierre");
  ASSERT_TRUE(sauver_ce_qui_a_change());
  EXPECT_EQ(get_prop_entier(competition_courante(), StrToSym("numSave")), 0);
  EXPECT_NE(lire(dossier_ + "/tireur.txt").find("\"Jean-Pierre\""), std::string::npos);
  ASSERT_TRUE(fermer_compe(true, false, false));
  EXPECT_FALSE(competition_ouverte());
  EXPECT_TRUE(verrou_competition_libre(dossier_));
  EXPECT_EQ(fiche_table(voc().tireur), nullptr);

  const std::string tireurs = lire(dossier_ + "/tireur.txt");
  const std::string principal_ecrit = lire(principal());
  EXPECT_EQ(principal_ecrit.rfind(";|compe=essai001|", 0), 0u);

  ASSERT_TRUE(ouvrir());
  EXPECT_EQ(get_prop_texte(tireur("DUPONT"), StrToSym("prenom")), "Jean-Pierre");
  EXPECT_EQ(nb_entites(voc().tireur), 6);
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("titre_reduit")), "Essai");
  ASSERT_TRUE(fermer_compe(true, false, false));
  // Nothing changed: the tables read the same.
  EXPECT_EQ(lire(dossier_ + "/tireur.txt"), tireurs);
}

TEST_F(DossierCompetition, EachOpenedTableShowsEveryRowAsItsOwnDisplayWritesIt) {
  // The grids are written once, after the rows are read: every cell holds what the row's own
  // display writes, the references shown as the entities they became.
  ASSERT_TRUE(ouvrir());
  for (Symbole* classe : {voc().tireur, voc().club}) {
    TFicheEntites* t = fiche_table(classe);
    ASSERT_NE(t, nullptr);
    GrilleTexte& g = vue_table(*t).StringGrid1;
    ASSERT_EQ(g.nb_lignes(), nb_entites(classe) + 1);
    std::vector<std::vector<std::string>> lues;
    for (int r = 1; r < g.nb_lignes(); ++r) lues.push_back(g.ligne(r));
    t->afficher_tout();
    for (int r = 1; r < g.nb_lignes(); ++r)
      EXPECT_EQ(g.ligne(r), lues[static_cast<size_t>(r - 1)]) << classe->nom << r;
  }
  bool vu = false;
  GrilleTexte& g = vue_table(*fiche_table(voc().tireur)).StringGrid1;
  for (int r = 1; r < g.nb_lignes(); ++r)
    for (const std::string& c : g.ligne(r)) vu = vu || c == "DUPONT";
  EXPECT_TRUE(vu);
  ASSERT_TRUE(fermer_compe(true, false, false));
}

TEST_F(DossierCompetition, TheOpenedTablesHaveTheirButtonsMenusAndPicture) {
  ASSERT_TRUE(ouvrir());
  for (const auto& t : fenetres_tables())
    EXPECT_NE(commandes_de(*t), nullptr) << t->classe_table->nom;
  TFicheEntites* tireurs = fiche_table(voc().tireur);
  ASSERT_NE(tireurs, nullptr);
  CommandesTable* c = commandes_de(*tireurs);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->BtnSaisir.visible());
  EXPECT_TRUE(c->BtnReserve.visible());
  EXPECT_FALSE(c->BtnSaisir.legende().empty());
  // The reserve, team and field-tool menus brought their handlers; the plain items stay.
  for (const char* n :
       {"Charger1", "importer1", "importercertains", "importertous1", "NoSerieReserve1",
        "Attribution1", "mettre1", "agglomrer1", "chercher1", "supprimerlesabsents1"}) {
    ElementMenu* e = c->element(n);
    ASSERT_NE(e, nullptr) << n;
    EXPECT_TRUE(static_cast<bool>(e->sur_clic)) << n;
  }
  EXPECT_EQ(c->element("importerun1"), nullptr);
  // The nations ranking of the reserve stays hidden, as the table's visibility says.
  EXPECT_FALSE(c->element("Classementdesnationsdelarserve1")->visible());
  // The reserve menu's "importer un" on an empty reserve says so.
  effacer_dialogues_affiches();
  c->element("importer1")->cliquer();
  EXPECT_FALSE(dialogues_affiches().empty());

  tireurs->detachee = true;
  tireurs->fixer_taille(1000, 560);
  afficher_table(voc().tireur);
  FenetreQt fenetre(vue_table(*tireurs));
  tireurs->montrer();
  QApplication::processEvents();
  const std::string png = essai::capturer(fenetre, "opened_competition_fencers");
  ASSERT_FALSE(png.empty());
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  tireurs->cacher();
}

TEST_F(DossierCompetition, SavingWritesOnlyTheTablesThatChanged) {
  ASSERT_TRUE(ouvrir());
  ASSERT_TRUE(sauver_ce_qui_a_change());
  const auto clubs = date_de(dossier_ + "/club.txt");
  const auto nations = date_de(dossier_ + "/nation.txt");
  changer_prenom("MARTIN", "Francis");
  ASSERT_TRUE(sauver_ce_qui_a_change());
  EXPECT_EQ(date_de(dossier_ + "/club.txt"), clubs);
  EXPECT_EQ(date_de(dossier_ + "/nation.txt"), nations);
  EXPECT_NE(lire(dossier_ + "/tireur.txt").find("\"Francis\""), std::string::npos);
  EXPECT_EQ(fiche_table(voc().tireur)->nb_sauvegardes_differees, 0);
}

TEST_F(DossierCompetition, ASecondMainStationIsRefusedWhileTheFirstHoldsTheFolder) {
  // Another program holds the lock (the same operating-system lock, taken apart).
  VerrouFichier autre;
  ASSERT_TRUE(autre.prendre(dossier_ + "/etat.txt", "autre\r\n"));
  EXPECT_FALSE(ouvrir());
  EXPECT_FALSE(competition_ouverte());
  EXPECT_NE(message_dernier_dialogue().find(texte("deja_ouverte")), std::string::npos);
  EXPECT_FALSE(verrou_competition_tenu());
  // Once it lets go, the folder opens.
  autre.liberer();
  EXPECT_TRUE(ouvrir());
}

TEST_F(DossierCompetition, ASecondProgramCannotOpenTheFolderWhileTheFirstHoldsIt) {
  // The second program: a process started before the first opens the folder, which tries
  // the whole opening when told to and answers whether it opened.
  int aller[2], retour[2];
  ASSERT_EQ(::pipe(aller), 0);
  ASSERT_EQ(::pipe(retour), 0);
  const pid_t second = ::fork();
  if (second == 0) {
    char c = 0;
    if (::read(aller[0], &c, 1) != 1) ::_exit(2);
    const char r = ouvrir() ? 'o' : (verrou_competition_libre(dossier_) ? 'l' : 'r');
    (void)!::write(retour[1], &r, 1);
    ::_exit(0);
  }
  ASSERT_TRUE(ouvrir());
  (void)!::write(aller[1], "x", 1);
  char r = 0;
  EXPECT_EQ(::read(retour[0], &r, 1), 1);
  ::waitpid(second, nullptr, 0);
  for (int fd : {aller[0], aller[1], retour[0], retour[1]}) ::close(fd);
  // Refused, and the lock was still held by this program.
  EXPECT_EQ(r, 'r');
  EXPECT_TRUE(competition_ouverte());
  EXPECT_TRUE(verrou_competition_tenu());
}

TEST_F(DossierCompetition, AnErrorInTheLockStepMeansNoLockAndNoOpening) {
  // "etat.txt" is a folder: the lock cannot be taken at all.
  fs::create_directory(dossier_ + "/etat.txt");
  EXPECT_FALSE(ouvrir());
  EXPECT_FALSE(competition_ouverte());
  EXPECT_TRUE(repertoire_competition().empty());
}

TEST_F(DossierCompetition, AMainFileThatDoesNotReadOrPassTheCheckLeavesNothingOpen) {
  const std::string cas[] = {
      // A form broken off.
      "(def ma_competition\r\n titre_reduit \"Essai\r\n",
      // A multi-competition base.
      std::string(MAIN_FILE).replace(std::string(MAIN_FILE).find(")  "), 3, " multi vrai\r\n)  "),
  };
  for (const std::string& contenu : cas) {
    poser(principal(), contenu);
    EXPECT_FALSE(ouvrir()) << contenu;
    EXPECT_FALSE(competition_ouverte());
    EXPECT_TRUE(verrou_competition_libre(dossier_));
    EXPECT_TRUE(repertoire_competition().empty());
    EXPECT_EQ(fiche_table(voc().tireur), nullptr);
  }
}

TEST_F(DossierCompetition, AnAuxiliaryStationOpensWithoutTakingTheLock) {
  fixer_mode_auxiliaire(true);
  dialogues_.ajouter_reponse(repondre(resultats::oui));  // dangerous by file
  dialogues_.ajouter_reponse(repondre(resultats::oui));  // no main computer
  ASSERT_TRUE(ouvrir());
  EXPECT_FALSE(verrou_competition_tenu());
  EXPECT_TRUE(verrou_competition_libre(dossier_));
  // An auxiliary station never writes the competition.
  EXPECT_EQ(ecrire_fichier_competition(dossier_).erreur, "lecture_seule");
}

TEST_F(DossierCompetition, ForbiddenByFileAnAuxiliaryStationDoesNotOpen) {
  poser(dossier_ + "/droit.txt", "canread=0\r\n");
  fixer_mode_auxiliaire(true);
  EXPECT_FALSE(ouvrir());
  EXPECT_NE(message_dernier_dialogue().find(texte_maj("interditparfichier1")), std::string::npos);
}

TEST_F(DossierCompetition, TooManyLostEntitiesAsksForABackupAndNoClosesTheOpening) {
  // Five fencers whose club does not exist.
  std::string t = lire(dossier_ + "/tireur.txt");
  for (int i = 0; i < 5; ++i)
    t += "{[cle " + std::to_string(20 + i) + "] [classe tireur] [nom \"PERDU" + std::to_string(i) +
         "\"] [club1 " + std::to_string(90 + i) + "]} \r\n";
  poser(dossier_ + "/tireur.txt", t);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_FALSE(ouvrir());
  EXPECT_FALSE(competition_ouverte());
  EXPECT_TRUE(verrou_competition_libre(dossier_));
  bool demande = false;
  for (size_t i = 0; i < dialogues_affiches().size(); ++i)
    if (message_dialogue(i).find(texte("use_backup")) != std::string::npos) demande = true;
  EXPECT_TRUE(demande);
  // With the answer yes, it opens.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_TRUE(ouvrir());
}

TEST_F(DossierCompetition, AFolderMarkedAsACopyAsksAndLosesItsMark) {
  poser(dossier_ + "/copie.txt", "\"/ailleurs/Essai\"\r\n");
  dialogues_.ajouter_reponse(repondre_choix(2));  // do not open
  EXPECT_FALSE(ouvrir());
  EXPECT_TRUE(fichier_existe(dossier_ + "/copie.txt"));
  dialogues_.ajouter_reponse(repondre_choix(1));  // open it
  EXPECT_TRUE(ouvrir());
  EXPECT_FALSE(fichier_existe(dossier_ + "/copie.txt"));
}

TEST_F(DossierCompetition, ABackupFolderOpenedNeverWritesOverTheLiveCopy) {
  // The live competition copies into a folder whose mark names it.
  const std::string copie = racine_ / "Copie";
  fs::create_directory(copie);
  poser(copie + "/copie.txt", "\"" + racine_.chemin() + "/Vivante\"\r\n");
  // This folder is an old backup of it: its main file still names the copy, copying on.
  std::string m = MAIN_FILE;
  m.insert(m.find(")  "), " chemincopie \"" + copie + "\"\r\n copieactive vrai\r\n");
  poser(principal(), m);
  ASSERT_TRUE(ouvrir());
  EXPECT_FALSE(dossiers_competition().copie_active);
  changer_prenom("DUPONT", "Autre");
  ASSERT_TRUE(sauver_ce_qui_a_change());
  EXPECT_FALSE(fichier_existe(copie + "/tireur.txt"));
  EXPECT_FALSE(fichier_existe(copie + "/competition.vdw"));
}

TEST_F(DossierCompetition, WhileCopyingEverySaveAlsoWritesTheCopy) {
  ASSERT_TRUE(ouvrir());
  const std::string copie = racine_ / "Copie";
  fs::create_directory(copie);
  std::string cible;
  dossiers_competition().copie = copie;
  ASSERT_TRUE(enregistrer_copie_sauvegarde("reprisecopie", "", true, cible));
  ASSERT_TRUE(dossiers_competition().copie_active);
  changer_prenom("ROSSI", "Mario");
  marquer_modifiee();
  ASSERT_TRUE(sauver_ce_qui_a_change());
  EXPECT_NE(lire(copie + "/tireur.txt").find("\"Mario\""), std::string::npos);
  const std::string principal_copie = lire(copie + "/competition.vdw");
  EXPECT_NE(principal_copie.find(" copiede \"" + dossier_ + "\""), std::string::npos);
  EXPECT_EQ(principal_copie.find(" chemincopie "), std::string::npos);
  // The competition's own file keeps its copy folder.
  EXPECT_NE(lire(principal()).find(" chemincopie \"" + copie + "\""), std::string::npos);
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("CopieDe")), nullptr);
}

TEST_F(DossierCompetition, AWriteThatFailsLeavesNoTornFileAndIsReported) {
  ASSERT_TRUE(ouvrir());
  ASSERT_TRUE(sauver_ce_qui_a_change());
  const std::string avant = lire(dossier_ + "/tireur.txt");
  const std::string principal_avant = lire(principal());
  for (int n = 1; n <= 2; ++n) {
    changer_prenom("DUPONT", "Essai" + std::to_string(n));
    // The n-th write fails, and its retry too.
    fixer_defaillance_ecriture(n);
    sauver_ce_qui_a_change();
    fixer_defaillance_ecriture(0);
    // Every file is whole: either the old one or the new one.
    const std::string t = lire(dossier_ + "/tireur.txt");
    EXPECT_TRUE(t == avant || t.find("\"Essai" + std::to_string(n) + "\"") != std::string::npos);
    EXPECT_FALSE(t.empty());
    const std::string p = lire(principal());
    EXPECT_TRUE(p.rfind(";|compe=essai001|", 0) == 0 && p.find(")  ") != std::string::npos);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(dossier_))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
  // The failure stays pending (reported) and the next save completes it.
  fixer_defaillance_ecriture(1);
  changer_prenom("DUPONT", "Final");
  EXPECT_FALSE(sauver_ce_qui_a_change());
  EXPECT_GT(fiche_table(voc().tireur)->nb_sauvegardes_differees, 0);
  EXPECT_TRUE(sauver_ce_qui_a_change());
  EXPECT_NE(lire(dossier_ + "/tireur.txt").find("\"Final\""), std::string::npos);
}

// Reports a failed save by trying another save at once, as a timer tick running while the
// failure's dialog is shown would.
class RapportQuiResauve : public ServicesPoules {
 public:
  void signaler_echec_sauvegarde(int, const std::string&, int, const std::string&) override {
    seconde_ = enregistrer_tables();
  }
  bool seconde_ = true;
};

TEST_F(DossierCompetition, ASaveUnderWayRefusesASecondOneWithTheCollisionLine) {
  ASSERT_TRUE(ouvrir());
  RapportQuiResauve rapport;
  installer_services_poules(&rapport);
  changer_prenom("DUPONT", "Collision");
  vider_lignes_console();
  fixer_defaillance_ecriture(1);
  EXPECT_FALSE(enregistrer_tables());
  installer_services_poules(nullptr);
  EXPECT_FALSE(rapport.seconde_);
  bool collision = false;
  for (const std::string& l : lignes_console())
    if (l.find("Collision in table saving, will be done later") != std::string::npos)
      collision = true;
  EXPECT_TRUE(collision);
  // The guard is down again: the next save writes the table.
  EXPECT_TRUE(enregistrer_tables());
  EXPECT_NE(lire(dossier_ + "/tireur.txt").find("\"Collision\""), std::string::npos);
}

TEST_F(DossierCompetition, ClosingWhenSavingAndTheEmergencyBackupFailKeepsEverythingOpen) {
  ASSERT_TRUE(ouvrir());
  changer_prenom("DUPONT", "Important");
  // The disk is full: neither the save nor the emergency backup can write anything.
  fixer_defaillance_ecriture(1, true);
  EXPECT_FALSE(fermer_compe(true, false, false));
  EXPECT_TRUE(competition_ouverte());
  // The closing flag is down again: the timed saves go on trying.
  EXPECT_FALSE(fermeture_en_cours());
  ASSERT_NE(fiche_table(voc().tireur), nullptr);
  EXPECT_EQ(get_prop_texte(tireur("DUPONT"), StrToSym("prenom")), "Important");
  EXPECT_TRUE(verrou_competition_tenu());
  EXPECT_FALSE(peut_quitter("Valdore"));  // (asked: the default answer is no)
  // Once the disk has room again, closing saves and releases.
  fixer_defaillance_ecriture(0);
  ASSERT_TRUE(fermer_compe(true, false, false));
  EXPECT_NE(lire(dossier_ + "/tireur.txt").find("\"Important\""), std::string::npos);
}

// The main window's share, recorded.
class FenetreEnregistree : public FenetreStockage {
 public:
  void terminer_programme() override { ++terminaisons; }
  int terminaisons = 0;
};

TEST_F(DossierCompetition, WhenSavingFailsAtClosingAnEmergencyBackupIsMadeFromMemory) {
  FenetreEnregistree fenetre;
  installer_fenetre_stockage(&fenetre);
  ASSERT_TRUE(ouvrir());
  changer_prenom("DUPONT", "Urgence");
  // The fencers' file cannot be replaced any more: the save fails, twice.
  fs::remove(dossier_ + "/tireur.txt");
  fs::create_directory(dossier_ + "/tireur.txt");
  EXPECT_TRUE(fermer_compe(true, false, false));
  installer_fenetre_stockage(nullptr);
  EXPECT_EQ(fenetre.terminaisons, 1);
  const std::string secours = option_texte("SVG_sur_probleme");
  ASSERT_FALSE(secours.empty());
  EXPECT_EQ(secours.rfind(dossier_ + "-BAK/Essai-", 0), 0u);
  EXPECT_NE(lire(secours + "/tireur.txt").find("\"Urgence\""), std::string::npos);
  EXPECT_EQ(lire_marque(secours, FICHIER_BACKUP).value_or(""), dossier_);
  EXPECT_TRUE(verrou_competition_libre(dossier_));
  fixer_option("SVG_sur_probleme", nullptr);
}

TEST_F(DossierCompetition, QuittingRefusesWhenTheCloseFailsAndWhenAskingRaises) {
  ASSERT_TRUE(ouvrir());
  // The user says no: the program stays.
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_FALSE(peut_quitter("Valdore (essai)"));
  EXPECT_NE(message_dernier_dialogue().find(texte_maj("justequitter") + " Valdore"),
            std::string::npos);
  // A question that raises: refused, logged, still open.
  struct PortQuiLeve : InteractionConsole {
    bool question(SorteQuestion, const std::string&, bool) override {
      throw erreur_gene("dialog failed");
    }
  } port;
  installer_interaction(&port);
  vider_lignes_console();
  EXPECT_FALSE(peut_quitter("Valdore"));
  installer_interaction_fenetre();
  EXPECT_TRUE(competition_ouverte());
  bool journalise = false;
  for (const std::string& l : lignes_console())
    if (l.find("ERROR while quitting") != std::string::npos) journalise = true;
  EXPECT_TRUE(journalise);
  // Yes closes and allows.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_TRUE(peut_quitter("Valdore"));
  EXPECT_TRUE(verrou_competition_libre(dossier_));
}

TEST_F(DossierCompetition, WebDeletionsNotYetSentSurviveClosingAndOpening) {
  ASSERT_TRUE(ouvrir());
  ajouter_prop_liste(voc().tireur, IntToEnt(5), StrToSym("cles_supprimees"));
  ajouter_prop_liste(voc().tireur, IntToEnt(6), StrToSym("cles_supprimees"));
  marquer_modifiee();
  ASSERT_TRUE(fermer_compe(true, false, false));
  ASSERT_TRUE(ouvrir());
  Alo* cles = get_prop(voc().tireur, StrToSym("cles_supprimees"));
  ASSERT_TRUE(consp(cles));
  EXPECT_EQ(EntToInt(car(cles)), 5);
  EXPECT_EQ(EntToInt(cadr(cles)), 6);
}

TEST_F(DossierCompetition, TheWholeCompetitionIsWrittenFromMemoryIntoANewFolder) {
  ASSERT_TRUE(ouvrir());
  changer_prenom("DUPONT", "EnMemoire");  // not saved: only in memory
  std::string cible = racine_ / "Nouvelle";
  fs::create_directory(cible);
  ASSERT_TRUE(enregistrer_copie_sauvegarde("enregistrer", "", false, cible));
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("titre_reduit")), "Nouvelle");
  EXPECT_NE(lire(cible + "/tireur.txt").find("\"EnMemoire\""), std::string::npos);
  EXPECT_TRUE(fichier_existe(cible + "/club.txt"));
  EXPECT_NE(lire(cible + "/competition.vdw").find("titre_reduit \"Nouvelle\""), std::string::npos);
  EXPECT_TRUE(dossier_existe(cible + "/atirer"));
  EXPECT_TRUE(dossier_existe(cible + "/Resultats"));
  EXPECT_FALSE(fichier_existe(cible + "/BACKUP.txt"));
  EXPECT_FALSE(fichier_existe(cible + "/copie.txt"));
}

TEST_F(DossierCompetition, BackingUpCopiesTheFilesButNeverTheLock) {
  ASSERT_TRUE(ouvrir());
  poser(dossier_ + "/etat_competition.txt", "x");
  ASSERT_TRUE(sauvegarder_maintenant("sauvegarde"));
  std::vector<std::string> sauvegardes = lister_dossiers(dossier_ + "-BAK");
  ASSERT_EQ(sauvegardes.size(), 1u);
  const std::string b = dossier_ + "-BAK/" + sauvegardes[0];
  EXPECT_EQ(sauvegardes[0].rfind("Essai-", 0), 0u);
  EXPECT_TRUE(fichier_existe(b + "/tireur.txt"));
  EXPECT_TRUE(fichier_existe(b + "/competition.vdw"));
  EXPECT_TRUE(fichier_existe(b + "/etat_competition.txt"));
  EXPECT_FALSE(fichier_existe(b + "/etat.txt"));
  EXPECT_EQ(lire_marque(b, FICHIER_BACKUP).value_or(""), dossier_);
  // The backup opened as a competition loses its mark.
  ASSERT_TRUE(fermer_compe(true, false, false));
  ASSERT_TRUE(ouvrir_ceci(b + "/competition.vdw", false, false, false));
  EXPECT_FALSE(fichier_existe(b + "/BACKUP.txt"));
}

}  // namespace
}  // namespace valdore::essai
