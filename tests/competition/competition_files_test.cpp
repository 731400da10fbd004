// The competition's pool and table files written from the memory file they hold, with the
// save counters handed to the pools services.
#include "base/console.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "services/pool_services.h"
#include "support/value_balance.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace valdore {
namespace {

// Records what saving tells the pools layer.
class PoolsEnregistreurs : public ServicesPoules {
 public:
  // The starting values are ones that a real call would not leave: -1 for the numbers and "?" for
  // the text. A test can then tell a reported 0 or an empty text from a call that never came.
  int appels = 0;
  bool succes = false;
  int ancien_num_save = -1, copie = -1, ancien_num_copie = -1;
  std::string texte = "?", nom;
  std::string contenu_au_moment;  // the object as it was when saved
  void fixer_compteurs_sauvegarde(Alo* objet, bool s, int a, const std::string& t, int c,
                                  const std::string& n, int ac) override {
    ++appels;
    succes = s;
    ancien_num_save = a;
    texte = t;
    copie = c;
    nom = n;
    ancien_num_copie = ac;
    // Printed to text during the call, so that changes made to the object after the report do not
    // show in what was recorded.
    contenu_au_moment = AloToStrOpt("R", objet);
  }
};

// Each test gets its own temporary folder, which is deleted with everything in it when the fixture
// goes.
class FichiersCompetition : public TestValeurs {
 protected:
  QTemporaryDir dossier;

  std::string chemin(const std::string& nom) { return dossier.path().toStdString() + "/" + nom; }
  std::string dir() { return dossier.path().toStdString(); }
  // Reads in binary mode, so the "\r\n" line ends reach the comparison as they are on disk. A file
  // that cannot be opened gives an empty string, not a failure.
  std::string contenu(const std::string& nom) {
    std::ifstream in(chemin(nom), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(FichiersCompetition, SavingPoolsAndTables) {
  Alo* poule = StrToAlo("{[nutour 1] [numero 3] [scores ((v 5) (d 2))]}");
  std::string nom;
  // The path written comes back through the last argument, built from the pool's own numbers:
  // nutour 1 and numero 3 give pouleT1P3.txt.
  ASSERT_TRUE(sauver_poule_ou_tableau(true, poule, dir(), nom));
  EXPECT_EQ(nom, chemin("pouleT1P3.txt"));
  const std::string premier = contenu("pouleT1P3.txt");
  // The object had no preparation property, so the "[preparation 0]" line is the work of the save
  // itself.
  EXPECT_EQ(premier,
            "{[nutour 1]\r\n [numero 3]\r\n [scores ((v 5) (d 2))]\r\n [preparation 0]\r\n} \r\n");
  Alo* relu = lire_fichier_alo(nom);
  EXPECT_EQ(get_prop_entier(relu, StrToSym("numero")), 3);
  liberer(relu);

  // Without preparation set to 1 the same lines are written again, even after a change.
  put_prop(poule, IntToEnt(9), StrToSym("numero"));
  // The file name follows the changed property and becomes P9, while the content is still that of
  // the first save, "[numero 3]" included. The name comes from the object, the lines from the
  // memory file.
  ASSERT_TRUE(sauver_poule_ou_tableau(true, poule, dir(), nom));
  EXPECT_EQ(nom, chemin("pouleT1P9.txt"));
  EXPECT_EQ(contenu("pouleT1P9.txt"), premier);
  // With preparation at 1 the lines are built again from the object, so numero 9 reaches the file.
  // The save then puts preparation back to 0, and the next change needs the mark set again.
  put_prop(poule, IntToEnt(1), StrToSym("preparation"));
  ASSERT_TRUE(sauver_poule_ou_tableau(true, poule, dir(), nom));
  EXPECT_NE(contenu("pouleT1P9.txt").find("[numero 9]"), std::string::npos);
  EXPECT_EQ(get_prop_entier(poule, StrToSym("preparation")), 0);

  // A table is named after its nom, in upper case; a name that would leave the folder is
  // refused.
  Alo* tableau = StrToAlo("{[nom a32] [les_matches ()]}");
  ASSERT_TRUE(sauver_poule_ou_tableau(false, tableau, dir(), nom));
  EXPECT_EQ(nom, chemin("tableauA32.txt"));
  EXPECT_TRUE(std::filesystem::exists(nom));
  Alo* mechant = StrToAlo("{[nom \"/../../x\"]}");
  EXPECT_FALSE(sauver_poule_ou_tableau(false, mechant, dir(), nom));
  // A value that is no object, here the integer 4, is refused with false like the bad name.
  EXPECT_FALSE(sauver_poule_ou_tableau(false, IntToEnt(4), dir(), nom));

  // The three objects are put in one list and handed over together. The call takes the variable by
  // reference and leaves it null.
  Alo* liste = cons(poule, cons(tableau, cons(mechant, nullptr)));
  liberer_fichiers_memoire(liste);
  EXPECT_EQ(liste, nullptr);
}

TEST_F(FichiersCompetition, SaveAndReportTheCounters) {
  PoolsEnregistreurs pools;
  installer_services_poules(&pools);
  // The two counters start at different values, 5 and 2, so a report that swapped the old numbers
  // would be noticed.
  Alo* poule = StrToAlo("{[nutour 2] [numero 1] [numSave 5] [numSaveCopie 2] [ModifWeb (1 2)]}");
  Alo* modif = get_prop(poule, StrToSym("ModifWeb"));
  sauver_et_diffuser(true, poule, dir(), 0);
  // The recorder is a local of this test, so it is taken out of the global service before anything
  // else can call it. Its recorded fields stay readable afterwards.
  installer_services_poules(nullptr);
  EXPECT_EQ(pools.appels, 1);
  EXPECT_TRUE(pools.succes);
  EXPECT_EQ(pools.ancien_num_save, 5);
  EXPECT_EQ(pools.ancien_num_copie, 2);
  EXPECT_EQ(pools.copie, 0);
  EXPECT_EQ(pools.texte, "");
  EXPECT_EQ(pools.nom, chemin("pouleT2P1.txt"));
  // The file holds 0 for both counters and no ModifWeb; ModifWeb is back afterwards.
  const std::string fichier = contenu("pouleT2P1.txt");
  // Property names are written in lower case, so numSave has to be looked for as numsave.
  EXPECT_NE(fichier.find("[numsave 0]"), std::string::npos) << fichier;
  EXPECT_NE(fichier.find("[numsavecopie 0]"), std::string::npos) << fichier;
  EXPECT_EQ(fichier.find("modifweb"), std::string::npos) << fichier;
  // Compares the pointers: the same list is put back on the object, not an equal copy.
  EXPECT_EQ(get_prop(poule, StrToSym("ModifWeb")), modif);
  EXPECT_EQ(AloToStr(modif), "(1 2)");

  // A failed save is reported as such.
  PoolsEnregistreurs echec;
  installer_services_poules(&echec);
  // The folder was never created, so the file cannot be written. The pools layer is still called
  // once, with failure, and the final 1 arrives as its copy argument.
  sauver_et_diffuser(true, poule, chemin("missing_folder"), 1);
  installer_services_poules(nullptr);
  EXPECT_EQ(echec.appels, 1);
  EXPECT_FALSE(echec.succes);
  EXPECT_EQ(echec.copie, 1);

  // Nothing on an auxiliary station.
  PoolsEnregistreurs aux;
  installer_services_poules(&aux);
  // The mode is global to the program and is set back right after the call, or later tests would
  // run as an auxiliary station.
  fixer_mode_auxiliaire(true);
  sauver_et_diffuser(true, poule, dir(), 0);
  fixer_mode_auxiliaire(false);
  installer_services_poules(nullptr);
  EXPECT_EQ(aux.appels, 0);

  // Removes only the memory file property from the pool. The object itself stays valid and has to
  // be freed separately.
  liberer_fichier_memoire(poule);
  EXPECT_EQ(get_prop(poule, StrToSym("MemoryFile")), nullptr);
  liberer(poule);
}

class RecordingPools : public ServicesPoules {
 public:
  // Echoes its argument, so the description shows exactly which name was handed over:
  // tableauA32.txt arrives here as a32, in lower case.
  std::string nom_phase_tableau(Alo* t) override { return "Phase of " + AloToStr(t); }
};

TEST_F(FichiersCompetition, DescriptionOfDataFileNames) {
  charger_fichier_textes(table_principale(), dossier_textes_ressources() + "/textes_fra.txt", false,
                         SorteTextes::principale);
  installer_fichiers_competition();
  EXPECT_EQ(description_fichier("/x/etat.txt"), "");
  EXPECT_EQ(description_fichier("tableauA32.txt"), "");  // no tables layer yet
  RecordingPools pools;
  installer_services_poules(&pools);
  // Both separators are understood, so a Windows path and a Unix path to the same file give the
  // same description.
  EXPECT_EQ(description_fichier("C:\\compe\\tableauA32.txt"), "Phase of a32");
  EXPECT_EQ(description_fichier("/compe/tableauA32.txt"), "Phase of a32");
  installer_services_poules(nullptr);
  // Only the presence of a description is checked with the French texts; the exact wording is
  // compared below in English.
  EXPECT_NE(description_fichier("/c/pouleT1P3.txt"), "");
  EXPECT_NE(description_fichier("/c/claspou_init_2.txt"), "");
  EXPECT_NE(description_fichier("/c/claspou_fin_2.txt"), "");
  EXPECT_NE(description_fichier("/c/clas_fin_poules.txt"), "");
  EXPECT_NE(description_fichier("/c/clastab_initial.txt"), "");
  // With the English texts.
  ASSERT_TRUE(charger_fichier_textes(table_principale(),
                                     dossier_textes_ressources() + "/textes_eng.txt", false,
                                     SorteTextes::principale));
  // The name gives the round first and the pool second, T1P3, while the sentence puts the pool
  // first.
  EXPECT_EQ(description_fichier("/c/pouleT1P3.txt"), "Pool 3 - round 1");
  EXPECT_EQ(description_fichier("/c/claspou_init_2.txt"), "Initial ranking of round 2");
  // A round number of two digits is read whole.
  EXPECT_EQ(description_fichier("/c/claspou_fin_12.txt"), "Ranking of round 12");
  EXPECT_EQ(description_fichier("/c/clas_fin_poules.txt"), "Ranking after the pools");
  EXPECT_EQ(description_fichier("/c/clastab_initial.txt"), "Initial ranking of the tables");
  // The texts and the installed description function are global, so both are cleared for the tests
  // that follow.
  liberer_textes(table_principale());
  installer_description_fichiers(nullptr);
}

}  // namespace
}  // namespace valdore
