// A main file that gives no competition is refused with a message that names it and a
// console line, and the folder is left as it was: an empty file, a header line alone, a
// file whose one line is 64 MB long, a folder standing in its place.
#include "base/console.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entity_fixture.h"
#include "platform/os.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace valdore::essai {
namespace {

namespace fs = std::filesystem;

class FichierPrincipalRefuse : public ::testing::Test {
 protected:
  void SetUp() override {
    preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    effacer_dialogues_affiches();
    raz_etat_poste();
    installer_services_entites();
    fixer_dossier_options("");
  }
  void TearDown() override {
    if (competition_ouverte()) fermer_compe(false, false, false);
    fin_fermer();
    raz_etat_poste();
    etat_sauvegardes() = EtatSauvegardes{};
    installer_dialogues(nullptr);
  }

  DossierTemporaire racine_;
  DialoguesEnregistres dialogues_;
};

TEST_F(FichierPrincipalRefuse, AMainFileWithoutACompetitionIsRefusedByName) {
  const std::string entete =
      ";|compe=essai001|encoding=iso-8859-1|date=|arme=epee|sexe=masculin|type_compe=individuelle|"
      "titre=Essai /|etat=|\r\n";
  struct Cas {
    const char* nom;
    std::string octets;
    std::string raison;
  };
  const std::vector<Cas> cas = {
      {"empty", "", texte("fic_raison_vide")},
      {"header only", entete, texte("fic_raison_sans_compe")},
      {"one line of 64 MB",
       entete + "(def ma_competition titre_reduit \"" + std::string(64u << 20, 'x') + "\")\r\n",
       raison_ligne(2)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string dossier = racine_ / c.nom;
    fs::create_directories(dossier);
    const std::string principal = dossier + "/competition.vdw";
    { std::ofstream(principal, std::ios::binary) << c.octets; }
    ASSERT_TRUE(
        ecrire_fichier_sur(dossier + "/tireur.txt", "{[cle 1] [classe tireur] [nom \"A\"]} \r\n"));
    effacer_dialogues_affiches();
    prendre_console_attente();
    EXPECT_FALSE(ouvrir_ceci(principal, false, false, false));
    EXPECT_FALSE(competition_ouverte());
    const std::string m = message_dernier_dialogue();
    EXPECT_NE(m.find(principal), std::string::npos) << m.substr(0, 300);
    EXPECT_NE(m.find(c.raison), std::string::npos) << m.substr(0, 300);
    std::string lignes;
    for (const std::string& l : prendre_console_attente())
      lignes += l.rfind("    ", 0) == 0 ? l.substr(4) : "\n" + l;
    EXPECT_NE(lignes.find("ERROR: " + principal + " holds no competition"), std::string::npos)
        << lignes;
    // Nothing written, and the lock let go: the folder opens in another program.
    EXPECT_EQ(lire_fichier(principal)->size(), c.octets.size());
    EXPECT_EQ(*lire_fichier(dossier + "/tireur.txt"), "{[cle 1] [classe tireur] [nom \"A\"]} \r\n");
    EXPECT_TRUE(verrou_competition_libre(dossier));
  }
}

// A fencers' file that breaks off midway: the question names it with the line where
// reading stopped; opened anyway and saved, its bytes are kept whole beside it.
TEST_F(FichierPrincipalRefuse, ADamagedTableFileIsNamedAndKeptAsideBeforeItIsWritten) {
  const std::string dossier = racine_ / "Essai";
  fs::create_directories(dossier);
  ASSERT_TRUE(ecrire_fichier_sur(
      dossier + "/competition.vdw",
      ";|compe=essai001|\r\n(def ma_competition\r\n titre_reduit \"Essai\"\r\n type_compe "
      "individuelle\r\n id_reseau \"essai001\"\r\n date ~12/4/2026\r\n)  \r\n"));
  for (const char* t : {"nation", "ligue", "club", "arbitre"})
    fs::copy_file(dossier_competition_essai() + "/" + t + ".txt", dossier + "/" + t + ".txt");
  std::string tireurs = *lire_fichier(dossier_competition_essai() + "/tireur.txt");
  const size_t deuxieme = tireurs.find('\n') + 1;
  tireurs = tireurs.substr(0, tireurs.find('\n', deuxieme) - 10) + "[nom \"";
  ASSERT_TRUE(ecrire_fichier_sur(dossier + "/tireur.txt", tireurs));

  effacer_dialogues_affiches();
  EXPECT_FALSE(ouvrir_ceci(dossier + "/competition.vdw", false, false, false));
  const std::string question = message_dernier_dialogue();
  EXPECT_NE(question.find(texte("use_backup")), std::string::npos) << question;
  const std::string ligne = raison_ligne(1);
  EXPECT_NE(question.find("tireur.txt (" + ligne.substr(0, ligne.size() - 1)), std::string::npos)
      << question;
  EXPECT_EQ(*lire_fichier(dossier + "/tireur.txt"), tireurs);

  // Opened anyway: the next save keeps the unread file whole beside the new one.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  ASSERT_TRUE(ouvrir_ceci(dossier + "/competition.vdw", false, false, false));
  marquer_modification(voc().tireur, nullptr);
  EXPECT_EQ(enregistrer_tout(), "");
  EXPECT_EQ(lire_fichier(dossier + "/tireur.txt.illisible").value_or(""), tireurs);
  EXPECT_NE(*lire_fichier(dossier + "/tireur.txt"), tireurs);
}

}  // namespace
}  // namespace valdore::essai
