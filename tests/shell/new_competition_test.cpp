// Creating a competition: by hand and from an official XML file of the federation (its
// entities imported into the tables), the refused document types, the safe folder name;
// and every real federation file imported into a new competition that saves, closes and
// reopens with the same entities.
#include "shell/new_competition.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "base/character_sets.h"
#include "base/errors.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/competition_storage.h"
#include "entities/entity_import.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/reserve.h"
#include "entities/table_files.h"
#include "entities/table_windows.h"
#include "formats/xml_reader.h"
#include "lang/objects.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/language_setup.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

namespace valdore {
namespace {

const std::string REELS = std::string(VALDORE_TEST_DATA_DIR) + "/formats/data/interchange/";

class Creation : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::preparer_langage_et_textes();
    installer_dialogues(&dialogues_);
    effacer_dialogues_affiches();
    raz_etat_poste();
    fixer_alphabet_latin(true);
    installer_services_entites();
    services_creation().editer_competition = [](Alo*, bool) { return true; };
    services_creation().dossier_competitions = [this] { return dossier_.chemin(); };
  }
  void TearDown() override {
    if (competition_ouverte() && !repertoire_competition().empty()) fermer_compe(false, false, false);
    fin_fermer();
    fermer_competition_creee();
    services_creation() = ServicesCreation{};
    installer_dialogues(nullptr);
    installer_chercher_entite_par_cle(nullptr);
    installer_calcul_code_ligue(nullptr);
    fixer_codage_choisi(CHARSET_DEFAUT, "", "Default encoding");
    vider_encodages_xml();
    raz_etat_poste();
  }
  void repondre_(ReponseDialogue r) { dialogues_.ajouter_reponse(std::move(r)); }
  // The choice of the kind of competition, the file when asked, then the folder name.
  void choisir(int numero) { repondre_(repondre_choix(numero)); }
  void oui() { repondre_(repondre(resultats::oui)); }
  void ok() { repondre_(repondre(resultats::ok)); }

  // What the tables hold, to compare before and after reopening: per class, the display
  // texts of the entities with their affiliations.
  std::map<std::string, std::multiset<std::string>> contenu() {
    std::map<std::string, std::multiset<std::string>> r;
    for (auto& t : fenetres_tables())
      for (int l = 1; l < t->nb_lignes(); ++l) {
        Alo* e = t->entite(l);
        std::string s = get_prop_texte(e, sym_nom()) + "|" + get_prop_texte(e, StrToSym("prenom"));
        for (const char* a : {"club1", "ligue1", "nation1", "equipe", "serie", "points", "licence"})
          s += "|" + AloToTexte(get_prop(e, StrToSym(a)));
        r[t->classe_table->nom].insert(s);
      }
    return r;
  }
  // The competition created from the federation's individual entry list, its dialogs answered.
  bool creer_depuis_xml_individuel(std::string& dossier) {
    choisir(3);
    repondre_(ReponseDialogue::fichier(REELS + "ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML"));
    ok();   // the folder name
    oui();  // federation licences taken as national licences (fencers)
    oui();  // the same for the referees
    return creer_competition(dossier);
  }
  // Closes the created competition and opens its tables again from the folder.
  void rouvrir(const std::string& dossier, bool equipes) {
    fermer_competition_creee();
    charger_dictionnaire_competition(equipes ? SorteCompetition::par_equipes : SorteCompetition::individuelle, "");
    Alo* c = creer_objet();
    put_prop(c, StrToSym(equipes ? "par_equipes" : "individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), c);
    creer_les_tables();
    for (auto& t : fenetres_tables()) charger(t.get(), dossier);
    for (auto& t : fenetres_tables()) remplacer_cles(t.get());
  }

  DialoguesEnregistres dialogues_;
  essai::DossierTemporaire dossier_;
};

TEST(NomDossier, OnlySafeCharactersAndNeverTheParent) {
  EXPECT_EQ(nom_dossier_competition("Champ. de France (\xC9p\xE9" "e) 2024"), "Champ.deFrance(pe)2024");
  EXPECT_EQ(nom_dossier_competition("../../etc/passwd"), "etcpasswd");
  EXPECT_EQ(nom_dossier_competition(".."), "competition");
  EXPECT_EQ(nom_dossier_competition(".cache"), "cache");
  EXPECT_EQ(nom_dossier_competition("C:\\Windows"), "CWindows");
  EXPECT_EQ(nom_dossier_competition(""), "competition");
  EXPECT_EQ(nom_dossier_competition(std::string(100, 'a')).size(), 64u);
  init_atomes();
  const std::string id = id_reseau_hasard();
  EXPECT_EQ(id.size(), 8u);
  for (char c : id) EXPECT_TRUE(c >= 'a' && c <= 'z');
}

TEST_F(Creation, ByHandMakesTheFolderAndTheEmptyTables) {
  // The choice dialog on screen before it is answered.
  repondre_(ReponseDialogue::fiche([](Fiche& f) {
    FenetreQt fenetre(f);
    f.montrer();
    QApplication::processEvents();
    EXPECT_FALSE(essai::capturer(fenetre, "new_competition_choice").empty());
    repondre_choix(2).action(f);
  }));
  services_creation().editer_competition = [](Alo* c, bool) {
    put_prop(c, StrToChaine("Coupe ../../d'Hiver"), StrToSym("titre_reduit"));
    return true;
  };
  ok();  // the folder name as proposed
  std::string dossier;
  ASSERT_TRUE(creer_competition(dossier));
  EXPECT_EQ(std::filesystem::path(dossier).filename().string(), "Coupe....dHiver");
  EXPECT_EQ(std::filesystem::path(dossier).parent_path().string(), dossier_.chemin());
  EXPECT_TRUE(est_par_equipes());
  EXPECT_TRUE(std::filesystem::exists(dossier + "/tireur.txt"));
  EXPECT_TRUE(std::filesystem::exists(dossier + "/equipe.txt"));
  EXPECT_EQ(essai::lire(dossier + "/droit.txt"), "canread=1\r\n");
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("id_reseau")).size(), 8u);
  EXPECT_TRUE(get_prop(competition_courante(), StrToSym("date")));
  EXPECT_EQ(get_prop(val_symbole(StrToSym("ma_formule")), StrToSym("etat")), StrToSym("debut"));
}

TEST_F(Creation, TheNewFolderOpensLikeAnyOtherWithItsTableWindows) {
  std::string dossier;
  ASSERT_TRUE(creer_depuis_xml_individuel(dossier));
  // The main file is the folder code's own.
  ASSERT_TRUE(std::filesystem::exists(dossier + nom_fichier_principal()));
  const auto avant = contenu();
  ASSERT_TRUE(ouvrir_competition_creee(dossier));
  EXPECT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier);
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("titre_reduit")), "EJ-in");
  EXPECT_EQ(contenu(), avant);
  ASSERT_FALSE(fenetres_tables().empty());
  for (auto& t : fenetres_tables()) EXPECT_NE(commandes_de(*t), nullptr) << t->classe_table->nom;
  ASSERT_TRUE(fermer_compe(true, false, false));
  EXPECT_FALSE(competition_ouverte());
}

TEST_F(Creation, FromAnOfficialXmlFileWithItsEntities) {
  std::string dossier;
  ASSERT_TRUE(creer_depuis_xml_individuel(dossier));
  Alo* c = competition_courante();
  EXPECT_EQ(get_prop_texte(c, StrToSym("titre_reduit")), "EJ-in");
  EXPECT_EQ(std::filesystem::path(dossier).filename().string(), "EJ-in");
  EXPECT_EQ(get_prop(c, StrToSym("arme")), StrToSym("epee"));
  EXPECT_EQ(get_prop(c, sym_sexe()), sym_feminin());
  EXPECT_EQ(get_prop_texte(c, StrToSym("titre_ligne")), "Challenge Lutetia");
  EXPECT_EQ(get_prop_texte(c, StrToSym("id")), "61");
  EXPECT_EQ(nb_entites(StrToSym("tireur")), 188);
  EXPECT_EQ(nb_entites(StrToSym("arbitre")), 56);
  EXPECT_EQ(nb_entites(StrToSym("nation")), 1);
  EXPECT_GE(nb_entites(StrToSym("club")), 89);
  for (auto& t : fenetres_tables()) EXPECT_EQ(t->liste_reserve, nullptr) << t->classe_table->nom;
  const auto avant = contenu();
  rouvrir(dossier, false);
  EXPECT_EQ(contenu(), avant);
}

TEST_F(Creation, FromAnOfficialTeamFile) {
  choisir(3);
  repondre_(ReponseDialogue::fichier(REELS + "ffe-entrylist-team-declared-iso8859-1-ascii.XML"));
  ok();
  oui();
  std::string dossier;
  ASSERT_TRUE(creer_competition(dossier));
  EXPECT_TRUE(est_par_equipes());
  EXPECT_EQ(nb_entites(StrToSym("tireur")), 94);
  EXPECT_EQ(nb_entites(StrToSym("equipe")), 24);
  Alo* t = nullptr;
  ligne_par_nom(StrToSym("tireur"), "HARENDARCZYK", t);
  ASSERT_TRUE(t);
  EXPECT_EQ(AloToTexte(get_prop(t, StrToSym("equipe"))), "AULNAY CE 1");
  const auto avant = contenu();
  rouvrir(dossier, true);
  EXPECT_EQ(contenu(), avant);
}

// The names and addresses of a file are outside input: the folder stays under the
// competitions folder with a safe name, the identifier becomes a file name, and no address
// of the file is opened.
TEST_F(Creation, NamesAndAddressesOfTheFileAreOutsideInput) {
  BureauEnregistreur bureau;
  installer_bureau(&bureau);
  essai::DossierTemporaire source;
  essai::poser(source / "piege.xml",
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE BaseCompetitionIndividuelle>\r\n"
               "<BaseCompetitionIndividuelle ID=\"7\" Arme=\"F\" Sexe=\"H\" Categorie=\"S\" "
               "TitreCourt=\"../../../tmp/x\" IdentifiantReseau=\"a/b\\c:d\" LiveURL=\"http://example.invalid/x\" "
               "VideoURL=\"file:///etc/passwd\" URLorganisateur=\"javascript:alert(1)\">\r\n"
               "<Tireurs><Tireur ID=\"1\" Nom=\"A\" Nation=\"FRA\"/></Tireurs>\r\n</BaseCompetitionIndividuelle>\r\n");
  choisir(3);
  repondre_(ReponseDialogue::fichier(source / "piege.xml"));
  ok();
  std::string dossier;
  ASSERT_TRUE(creer_competition(dossier));
  EXPECT_EQ(std::filesystem::path(dossier).parent_path().string(), dossier_.chemin());
  EXPECT_EQ(std::filesystem::path(dossier).filename().string(), "tmpx");
  Alo* c = competition_courante();
  EXPECT_EQ(get_prop_texte(c, StrToSym("id_reseau")), "abcd");
  EXPECT_EQ(get_prop_texte(c, StrToSym("LiveURL")), "http://example.invalid/x");
  EXPECT_EQ(get_prop(c, StrToSym("arme")), StrToSym("fleuret"));
  EXPECT_EQ(get_prop(c, sym_sexe()), sym_masculin());
  EXPECT_TRUE(bureau.documents().empty());
  EXPECT_TRUE(bureau.processus().empty());
  installer_bureau(nullptr);
}

TEST_F(Creation, OtherDocumentTypesAreRefused) {
  choisir(3);
  repondre_(ReponseDialogue::fichier(REELS + "fencingtime-style-fixture-no_dob.xml"));
  repondre_(repondre(resultats::ok));
  repondre_(repondre_choix(1));  // the encoding choice of the UTF-8 file
  std::string dossier;
  try {
    creer_competition(dossier);
    ADD_FAILURE() << "accepted";
  } catch (const erreur_gene& e) {
    EXPECT_NE(std::string(e.what()).find("BaseCompetitionIndividuelle"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("BaseCompetitionParEquipes"), std::string::npos);
  }
  EXPECT_FALSE(competition_courante());
  EXPECT_TRUE(dossier.empty());
  // Cancelling the first choice creates nothing.
  repondre_(ReponseDialogue::annuler());
  EXPECT_FALSE(creer_competition(dossier));
  EXPECT_FALSE(competition_courante());
}

// Every real federation file imports completely into a new competition, which saves,
// closes and reopens with the same entities.
TEST_F(Creation, EveryRealFileImportsSavesAndReopens) {
  struct Cas {
    const char* fichier;
    bool equipes, utf8, licences;
    int tireurs;
  };
  const Cas cas[] = {
      {"ffe-entrylist-EHBEN-iso8859-1-oneline.xml", false, false, true, 28},
      {"ffe-entrylist-FHBEN-iso8859-1-oneline.xml", false, false, true, 44},
      {"ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML", false, false, true, 188},
      {"ffe-entrylist-team-declared-iso8859-1-ascii.XML", true, false, true, 94},
      {"fencingtime-style-fixture-combined_v0v1.xml", false, true, false, 6},
      {"fencingtime-style-fixture-no_dob.xml", false, true, false, 3},
      {"fencingtime-style-fixture-single_category.xml", false, true, false, 5},
      {"ffe-ranking-CLS_EDM-crlf.FFF", false, false, false, 22},
      {"ffe-ranking-CLS_EHS-crlf.FFF", false, false, false, 278},
      {"ffe-ranking-CLS_SHM-crlf.FFF", false, false, false, 37},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    fermer_competition_creee();
    choisir(c.equipes ? 2 : 1);
    ok();
    std::string dossier;
    ASSERT_TRUE(creer_competition(dossier));
    if (c.utf8) {
      repondre_(repondre(resultats::ok));
      repondre_(repondre_choix(1));
    }
    if (c.licences) oui();
    importer_fichier(StrToSym("tireur"), REELS + c.fichier);
    importer_reserve_tous(fiche_table(StrToSym("tireur")), false);
    EXPECT_EQ(nb_entites(StrToSym("tireur")), c.tireurs);
    for (auto& t : fenetres_tables()) ASSERT_TRUE(enregistrerTable(t.get(), dossier));
    const auto avant = contenu();
    rouvrir(dossier, c.equipes);
    EXPECT_EQ(contenu(), avant);
    EXPECT_EQ(nb_entites(StrToSym("tireur")), c.tireurs);
  }
}

}  // namespace
}  // namespace valdore
