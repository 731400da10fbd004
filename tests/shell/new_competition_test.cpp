// Creating a competition: by hand and from an official XML file of the federation (its
// entities imported into the tables), the refused document types, the safe folder name;
// every real federation file imported into a new competition that saves, closes and
// reopens with the same entities; the open competition closed first; the parameters form;
// the creation from the web service's data; the common base of the common-data
// application.
#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "entities/competition_storage.h"
#include "entities/entity_import.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/reserve.h"
#include "entities/table_files.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/table_window.h"
#include "formats/xml_reader.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/qt/qt_form.h"
#include "platform/settings.h"
#include "services/network_services.h"
#include "services/web_services.h"
#include "shell/new_competition.h"
#include "shell/web_open.h"
#include "support/language_setup.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"
#include "ui/typed_edit_fields.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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
    if (competition_ouverte() && !repertoire_competition().empty())
      fermer_compe(false, false, false);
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
    repondre_(ReponseDialogue::fichier(
        REELS + "ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML"));
    ok();   // the folder name
    oui();  // federation licences taken as national licences (fencers)
    oui();  // the same for the referees
    return creer_competition(dossier);
  }
  // Closes the created competition and opens its tables again from the folder.
  void rouvrir(const std::string& dossier, bool equipes) {
    fermer_competition_creee();
    charger_dictionnaire_competition(
        equipes ? SorteCompetition::par_equipes : SorteCompetition::individuelle, "");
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
  EXPECT_EQ(nom_dossier_competition("Champ. de France (\xC9p\xE9"
                                    "e) 2024"),
            "Champ.deFrance(pe)2024");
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
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE "
               "BaseCompetitionIndividuelle>\r\n"
               "<BaseCompetitionIndividuelle ID=\"7\" Arme=\"F\" Sexe=\"H\" Categorie=\"S\" "
               "TitreCourt=\"../../../tmp/x\" IdentifiantReseau=\"a/b\\c:d\" "
               "LiveURL=\"http://example.invalid/x\" "
               "VideoURL=\"file:///etc/passwd\" URLorganisateur=\"javascript:alert(1)\">\r\n"
               "<Tireurs><Tireur ID=\"1\" Nom=\"A\" "
               "Nation=\"FRA\"/></Tireurs>\r\n</BaseCompetitionIndividuelle>\r\n");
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

// "New" with a competition open closes it first, as the Close command does; a close that
// does not happen leaves it open and creates nothing.
TEST_F(Creation, NewClosesTheOpenCompetitionFirst) {
  std::string dossier;
  ASSERT_TRUE(creer_depuis_xml_individuel(dossier));
  ASSERT_TRUE(ouvrir_competition_creee(dossier));
  ASSERT_TRUE(competition_ouverte());
  // The saving went wrong earlier: closing ends the program instead, and nothing is asked.
  fixer_option_texte("SVG_sur_probleme", "1");
  dialogues_.effacer();
  NouvellecomptitionClick();
  EXPECT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier);
  EXPECT_TRUE(dialogues_.montres().empty());
  fixer_option_texte("SVG_sur_probleme", "");
  // A change not yet saved is saved by the close, then the kind of competition is asked.
  Alo* t = nullptr;
  ligne_par_nom(StrToSym("tireur"), "HARENDARCZYK", t);
  TFicheEntites* tireurs = fiche_table(StrToSym("tireur"));
  Alo* premier = tireurs->entite(1);
  put_prop(premier, StrToChaine("Changed"), StrToSym("prenom"));
  marquer_modification(StrToSym("tireur"), premier);
  const std::string nom = get_prop_texte(premier, sym_nom());
  repondre_(ReponseDialogue::annuler());
  NouvellecomptitionClick();
  EXPECT_FALSE(competition_ouverte());
  EXPECT_FALSE(competition_courante());
  EXPECT_EQ(essai::choix_dernier_dialogue().size(), 4u);
  rouvrir(dossier, false);
  Alo* relu = nullptr;
  ligne_par_nom(StrToSym("tireur"), nom, relu);
  ASSERT_TRUE(relu);
  EXPECT_EQ(get_prop_texte(relu, StrToSym("prenom")), "Changed");
  fermer_competition_creee();
  // With nothing open, "New" goes through: the new competition is open in its folder, with
  // its action history begun.
  services_creation().editer_competition = [](Alo* c, bool) {
    put_prop(c, StrToChaine("Hiver"), StrToSym("titre_reduit"));
    return true;
  };
  choisir(1);
  ok();
  NouvellecomptitionClick();
  ASSERT_TRUE(competition_ouverte());
  const std::string nouveau = repertoire_competition();
  EXPECT_EQ(std::filesystem::path(nouveau).filename().string(), "Hiver");
  EXPECT_TRUE(std::filesystem::exists(nouveau + "/rapport.log"));
  const auto l = lignes_console();
  EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const std::string& x) {
    return x.find("========= new competition : Hiver") != std::string::npos;
  }));
}

// One field of the parameters form set to an enumerated value, as the user chooses it.
void choisir_valeur(TFicheSaisie& f, const char* champ, const char* valeur) {
  Alo* d = description_champ(classe_competition(), StrToSym(champ));
  Alo* entree = chercher_valeur_enumere(StrToSym(valeur), get_prop(d, StrToSym("enumere")));
  ASSERT_TRUE(entree) << valeur;
  const std::string t = texte_atome(caddr(entree));
  Controle* k = f.controle_de(StrToSym(champ));
  if (auto* cb = dynamic_cast<ListeDeroulante*>(k)) {
    for (size_t i = 0; i < cb->elements().size(); ++i)
      if (cb->elements()[i] == t) cb->fixer_indice(static_cast<int>(i));
  } else if (auto* ed = dynamic_cast<Tedit1*>(k)) {
    ed->fixer_saisie(t);
  } else {
    ADD_FAILURE() << champ;
  }
}

// The parameters form is the entry form of the competition class: continue button,
// identifier read-only for an official championship, a change of domain swaps the
// affiliation column of the sheets, a championship the categories are not for offers the
// categories choice, and cancelling it cancels the creation.
TEST_F(Creation, TheParametersFormIsTheEntryFormOfTheCompetition) {
  services_creation().editer_competition = nullptr;
  std::string dossier;
  choisir(3);
  repondre_(ReponseDialogue::fichier(REELS +
                                     "ffe-entrylist-individual-declared-iso8859-1-ascii-crlf.XML"));
  bool vu = false;
  repondre_(ReponseDialogue::fiche([&](Fiche& fiche) {
    auto& f = dynamic_cast<TFicheSaisie&>(fiche);
    vu = true;
    EXPECT_EQ(f.legende(), texte("parametres"));
    EXPECT_EQ(f.btnfermer.legende(), texte("suite"));
    EXPECT_EQ(f.gauche(), 50);
    EXPECT_EQ(f.haut(), 80);
    EXPECT_FALSE(f.panfiches.visible());
    Tedit1* titre = f.edit_de(StrToSym("titre_reduit"));
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->saisie(), "EJ-in");
    titre->fixer_saisie("Lutetia 2024");
    Tedit1* id = f.edit_de(StrToSym("id_reseau"));
    ASSERT_NE(id, nullptr);
    EXPECT_FALSE(id->lecture_seule());  // not an official championship
    choisir_valeur(f, "domaine_compe", "national");
    Tedit1* championnat = f.edit_de(StrToSym("championnat"));
    ASSERT_NE(championnat, nullptr);
    championnat->fixer_saisie("ffe");
    FenetreQt fenetre(f);
    f.montrer();
    QApplication::processEvents();
    EXPECT_FALSE(essai::capturer(fenetre, "new_competition_parameters").empty());
    f.btnfermer.cliquer();
  }));
  repondre_(repondre(resultats::non));  // the categories: kept
  ok();                                 // the folder
  oui();
  oui();
  ASSERT_TRUE(creer_competition(dossier));
  EXPECT_TRUE(vu);
  Alo* c = competition_courante();
  EXPECT_EQ(get_prop_texte(c, StrToSym("titre_reduit")), "Lutetia 2024");
  EXPECT_EQ(std::filesystem::path(dossier).filename().string(), "Lutetia2024");
  EXPECT_EQ(get_prop(c, StrToSym("domaine_compe")), StrToSym("national"));
  for (const char* r : {"champs_info_pou_select", "champs_feuilles_match_select"}) {
    Alo* l = get_prop(StrToSym("tireur"), StrToSym(r));
    EXPECT_TRUE(memq(StrToSym("club1"), l)) << r;
    EXPECT_FALSE(memq(StrToSym("nation1"), l)) << r;
  }
  bool question = false;
  for (const auto& d : dialogues_affiches())
    for (const std::string& l : d.lignes)
      question |= l.find(texte("cat_pas_pour_championnat") + " (FFE)") != std::string::npos;
  EXPECT_TRUE(question);
  fermer_competition_creee();

  // Closing the form otherwise than by its button cancels the creation.
  dialogues_.effacer();
  effacer_dialogues_affiches();
  choisir(1);
  repondre_(ReponseDialogue::fiche([](Fiche& f) { f.fixer_resultat_modal(resultats::annuler); }));
  EXPECT_FALSE(creer_competition(dossier));
  EXPECT_FALSE(competition_courante());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("creation_annulee"));
}

// A file of an official championship (FIE) with an identifier: the FIE categories are
// loaded, the official-rules mode is on and the network identifier cannot be typed.
TEST_F(Creation, AnOfficialChampionshipTakesItsCategoriesAndLocksTheIdentifier) {
  essai::DossierTemporaire source, schemas;
  std::filesystem::create_directories(schemas / "categories");
  essai::poser(schemas / "categories/categories_fie.txt",
               "(def info_categorie saison_reference \"2023-2024\" "
               "info_categorie_dates ((cadet \"~1/1/2007\" \"~31/12/2009\") (junior \"~1/1/2004\" "
               "\"~31/12/2006\")))\r\n");
  services_creation().dossier_schemas = [&] { return schemas.chemin(); };
  essai::poser(
      source / "fie.xml",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE "
      "BaseCompetitionIndividuelle>\r\n"
      "<BaseCompetitionIndividuelle ID=\"77\" Championnat=\"FIE\" Arme=\"S\" Sexe=\"F\" "
      "Categorie=\"J\" "
      "TitreCourt=\"SFJ\">\r\n<Tireurs><Tireur ID=\"1\" Nom=\"A\" Nation=\"ITA\"/></Tireurs>\r\n"
      "</BaseCompetitionIndividuelle>\r\n");
  services_creation().editer_competition = nullptr;
  choisir(3);
  repondre_(ReponseDialogue::fichier(source / "fie.xml"));
  bool bloque = false;
  repondre_(ReponseDialogue::fiche([&](Fiche& fiche) {
    auto& f = dynamic_cast<TFicheSaisie&>(fiche);
    bloque = f.edit_de(StrToSym("id_reseau"))->lecture_seule();
    f.btnfermer.cliquer();
  }));
  ok();
  std::string dossier;
  ASSERT_TRUE(creer_competition(dossier));
  EXPECT_TRUE(bloque);
  EXPECT_EQ(option_texte("info_categorie"), "categories_fie.txt");
  EXPECT_EQ(ListeToTexte(valeurs_enumere(StrToSym("categorie"))), "(cadet junior)");
  Alo* c = competition_courante();
  EXPECT_EQ(get_prop(c, StrToSym("modeFIE")), sym_vrai());
  EXPECT_EQ(get_prop(c, StrToSym("saisie_id_bloquee")), sym_vrai());
  // The categories are those of the championship: no question about them.
  for (const auto& d : dialogues_affiches())
    for (const std::string& l : d.lignes)
      EXPECT_EQ(l.find(texte("cat_pas_pour_championnat")), std::string::npos);
  fixer_option_texte("info_categorie", "");
}

TEST_F(Creation, TheAffiliationColumnFollowsTheDomain) {
  charger_dictionnaire_competition(SorteCompetition::individuelle, "");
  Alo* c = creer_objet();
  setqq(StrToSym("ma_competition"), c);
  Symbole* r = StrToSym("champs_info_pou_select");
  Alo* avant = copylist(get_prop(StrToSym("tireur"), r));
  echanger_affiliation_liste("champs_info_pou_select", StrToSym("regional"));
  Alo* l = get_prop(StrToSym("tireur"), r);
  EXPECT_EQ(longueur(l), longueur(avant));
  EXPECT_EQ(position(StrToSym("club1"), l), position(StrToSym("nation1"), avant));
  echanger_affiliation_liste("champs_info_pou_select", StrToSym("regional"));  // nothing more to do
  EXPECT_EQ(position(StrToSym("club1"), l), position(StrToSym("nation1"), avant));
  echanger_affiliation_liste("champs_info_pou_select", StrToSym("international"));
  EXPECT_TRUE(egal_alo(get_prop(StrToSym("tireur"), r), avant));
  liberer(avant);
}

// What the web service of the test answers, and what the program asked of it.
struct ServiceWebEssai : ServicesWeb {
  int marques = 0;
  int fiches_http = 0;
  void marquer_tout_a_envoyer(bool) override { ++marques; }
  void montrer_fiche_http(bool) override { ++fiches_http; }
};
struct ReseauEssai : ServicesReseau {
  std::vector<bool> inits;
  bool reussir = true;
  bool init_classes_udp(bool client_web) override {
    inits.push_back(client_web);
    return reussir;
  }
};

// From the web service: the connection dialog, the kind and encoding of the answer, the
// identifier remembered, the data exchange of a web client, the whole competition written
// into its folder and stamped to be sent again; neither the password nor the full address
// reaches the console.
TEST_F(Creation, FromTheWebServiceData) {
  Reglages reglages(dossier_ / "reglages.txt");
  services_creation().reglages = [&]() -> Reglages& { return reglages; };
  std::string id_web;
  services_creation().retenir_id_web = [&](const std::string& id) { id_web = id; };
  ServiceWebEssai web;
  ReseauEssai reseau;
  installer_services_web(&web);
  installer_services_reseau(&reseau);
  std::vector<std::string> demandes;
  transport_web().get_direct = [&](const std::string& url) {
    demandes.push_back(url);
    return std::string("true|C12|par_equipes|windows-1250");
  };
  transport_web().empreinte = [](const std::string& p) {
    return "digest" + std::to_string(p.size());
  };
  std::string dossier;
  // No service address set for this installation: nothing is sent, nothing created.
  choisir(4);
  EXPECT_FALSE(creer_competition(dossier));
  EXPECT_TRUE(demandes.empty());
  EXPECT_FALSE(competition_courante());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("donnees_web_indisponibles"));
  reglages.ecrire("Web/adresse_service", "http://127.0.0.1:9");
  // Cancelling the connection dialog creates nothing.
  choisir(4);
  repondre_(ReponseDialogue::annuler());
  EXPECT_FALSE(creer_competition(dossier));
  EXPECT_TRUE(demandes.empty());

  const size_t lignes = lignes_console().size();
  fixer_mode_developpement(true);
  choisir(4);
  repondre_(repondre_champs({"C12", "pa55word"}));
  ok();  // the folder
  bool du_web = false;
  ASSERT_TRUE(creer_competition(dossier, du_web));
  fixer_mode_developpement(false);
  EXPECT_TRUE(du_web);
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0],
            "http://127.0.0.1:9/prog/brivo_connexionV3.php?IdCompe=C12&Pass=digest8&delai=0");
  EXPECT_EQ(id_web, "C12");
  EXPECT_TRUE(est_par_equipes());
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("encoding")), "windows-1250");
  EXPECT_EQ(nom_codage(), "windows-1250");
  EXPECT_EQ(reseau.inits, std::vector<bool>{true});
  EXPECT_EQ(web.marques, 1);
  EXPECT_TRUE(std::filesystem::exists(dossier + nom_fichier_principal()));
  EXPECT_TRUE(std::filesystem::exists(dossier + "/equipe.txt"));
  EXPECT_EQ(essai::lire(dossier + "/etat.txt"), dossier + "\r\n");
  const auto l = lignes_console();
  for (size_t i = lignes; i < l.size(); ++i) {
    EXPECT_EQ(l[i].find("pa55word"), std::string::npos) << l[i];
    EXPECT_EQ(l[i].find("IdCompe="), std::string::npos) << l[i];
  }
  fermer_competition_creee();

  // The data exchange refused: the creation is cancelled and says so.
  reseau.reussir = false;
  choisir(4);
  repondre_(repondre_champs({"C12", "pa55word"}));
  EXPECT_FALSE(creer_competition(dossier));
  EXPECT_FALSE(competition_courante());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("creation_annulee"));

  transport_web() = TransportWeb{};
  installer_services_web(nullptr);
  installer_services_reseau(nullptr);
}

// The same over the HTTP transport, against a local stand-in of the web service: the
// answer's blanks are dropped, a refusal asks again, and a service that cannot be reached
// answers "false, ERROR|" and creates nothing.
TEST_F(Creation, FromTheWebServiceOverTheHttpTransport) {
  essai::ServeurEssai serveur(std::string(VALDORE_TEST_DATA_DIR) +
                              "/shell/data/web_service_stand_in.py");
  ASSERT_TRUE(serveur.pret()) << "the stand-in web service did not start";
  Reglages reglages(dossier_ / "reglages.txt");
  reglages.ecrire("Web/adresse_service", serveur.adresse());
  services_creation().reglages = [&]() -> Reglages& { return reglages; };
  transport_web() = TransportWeb{};
  transport_web().empreinte = [](const std::string& p) {
    return "digest" + std::to_string(p.size());
  };
  std::string dossier;
  choisir(4);
  repondre_(repondre_champs({"C12", "pa55word"}));
  ok();
  ASSERT_TRUE(creer_competition(dossier));
  EXPECT_TRUE(est_par_equipes());
  EXPECT_EQ(nom_codage(), "windows-1250");
  EXPECT_EQ(http_get(serveur.adresse("/last")).corps,
            "/prog/brivo_connexionV3.php?IdCompe=C12&Pass=digest8&delai=0");
  EXPECT_FALSE(transport_web().get_direct);  // the transport as it was before
  fermer_competition_creee();

  choisir(4);
  repondre_(repondre_champs({"C13", "pa55word"}));
  repondre_(repondre(resultats::ok));  // the service's refusal
  repondre_(ReponseDialogue::annuler());
  EXPECT_FALSE(creer_competition(dossier));
  EXPECT_FALSE(competition_courante());
  EXPECT_EQ(http_get(serveur.adresse("/last")).corps,
            "/prog/brivo_connexionV3.php?IdCompe=C13&Pass=digest8&delai=0");

  EXPECT_EQ(get_direct_http(serveur.adresse("/absent"), 5).rfind("false, ERROR|", 0), 0u);
  EXPECT_EQ(get_direct_http("file:///etc/passwd", 5).rfind("false, ERROR|", 0), 0u);
  transport_web() = TransportWeb{};
}

// The common-data application creates its common base from its own schema file.
TEST_F(Creation, TheCommonBaseOfTheCommonDataApplication) {
  fixer_modes_application(false, true, false);
  essai::DossierTemporaire schemas;
  services_creation().dossier_schemas = [&] { return schemas.chemin(); };
  std::string dossier;
  // No schema file: nothing is created.
  EXPECT_FALSE(creer_common_data(dossier));
  EXPECT_FALSE(competition_courante());
  std::filesystem::copy_file(std::string(VALDORE_TEST_DATA_DIR) + "/shell/data/SchemaCommon.ptt",
                             schemas / "SchemaCommon.ptt");
  services_creation().editer_competition = [](Alo* c, bool suite) {
    EXPECT_TRUE(suite);
    put_prop(c, StrToChaine("Arbitres 2024"), StrToSym("titre_reduit"));
    return true;
  };
  ok();
  ASSERT_TRUE(creer_common_data(dossier));
  Alo* c = competition_courante();
  ASSERT_TRUE(c);
  EXPECT_EQ(c, val_symbole(StrToSym("mes_CommonData")));
  EXPECT_EQ(get_prop_texte(c, StrToSym("id_reseau")).size(), 8u);
  EXPECT_FALSE(get_prop_texte(c, StrToSym("version")).empty());
  EXPECT_EQ(std::filesystem::path(dossier).filename().string(), "Arbitres2024");
  EXPECT_TRUE(std::filesystem::exists(dossier + "/CommonData.vdw"));
  EXPECT_TRUE(std::filesystem::exists(dossier + "/arbitre.txt"));
  EXPECT_FALSE(std::filesystem::exists(dossier + "/tireur.txt"));
  EXPECT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier);
  ASSERT_TRUE(fermer_compe(true, false, false));
  EXPECT_FALSE(competition_ouverte());
  // Cancelled in its form: nothing stays open.
  services_creation().editer_competition = [](Alo*, bool) { return false; };
  EXPECT_FALSE(creer_common_data(dossier));
  EXPECT_FALSE(competition_courante());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("creation_annulee"));
  fixer_modes_application(false, false, false);
}

}  // namespace
}  // namespace valdore
