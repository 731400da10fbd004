// Model files and the model part of the document menus, and the built-in default models.
#include "base/texts.h"
#include "competition/options.h"
#include "document_fixture.h"
#include "documents/default_models.h"
#include "documents/model_files.h"
#include "documents/windows/model_file_menus.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace valdore {
namespace {

using essai::DocumentsEssai;

// Redirects the model root to a temporary folder and records dialogues, so a test writes its own
// model files with fichier() and queues the user's answers in dialogues_ before calling the
// chooser.
class ModelesEssai : public DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_menus_modeles();
    installer_dialogues(&dialogues_);
    fixer_racine_modeles(dossier_.chemin());
    // The remembered sub-folder outlives a single test, so it is cleared both here and in
    // TearDown. A leftover "finales" would change which models the next test's menu lists.
    sous_dossier_modele("tableau").clear();
  }
  void TearDown() override {
    fixer_racine_modeles(std::string());
    sous_dossier_modele("tableau").clear();
    // dialogues_ is a member of the fixture, so the installed pointer must be withdrawn before the
    // fixture is destroyed.
    installer_dialogues(nullptr);
    DocumentsEssai::TearDown();
  }
  // Parent folders are made first because std::ofstream does not create them. The unnamed stream
  // closes at the end of its statement, so the content is written out before a loader opens the
  // file.
  void fichier(const std::string& relatif, const std::string& contenu) {
    const std::filesystem::path p = std::filesystem::path(dossier_.chemin()) / relatif;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << contenu;
  }
  // Searches every dialogue recorded since the last effacer_dialogues_affiches(), so a loop over
  // cases must clear the record before each one.
  static bool mauvais_modele_montre() {
    for (size_t i = 0; i < dialogues_affiches().size(); ++i)
      if (essai::message_dialogue(i).find(texte("mauvais_modele")) != std::string::npos)
        return true;
    return false;
  }
  DialoguesEnregistres dialogues_;
  essai::DossierTemporaire dossier_;
};

TEST_F(ModelesEssai, AModelIsLoadedOnlyIntoTheFolderOfItsType) {
  fichier("tableau/grand.txt", "{[type tableau] [taille 64]}");
  // The type is a quoted string in mixed case here and a symbol in the file above; both must match
  // the folder "tableau".
  fichier("tableau/casse.txt", "{[type \"TaBleau\"]}");
  fichier("tableau/poule.txt", "{[type poule]}");
  // A plain list has no type to compare and must give the same result, 2, as a model of another
  // type.
  fichier("tableau/liste.txt", "(1 2 3)");
  struct Cas {
    const char* nom;
    // 0: loaded; 1: no such file; 2: the file was read but is not a model of the folder's type.
    int resultat;
  };
  for (const Cas& c : {Cas{"grand.txt", 0}, Cas{"casse.txt", 0}, Cas{"poule.txt", 2},
                       Cas{"liste.txt", 2}, Cas{"absent.txt", 1}}) {
    SCOPED_TRACE(c.nom);
    effacer_dialogues_affiches();
    // No case expects -1, so a loader that leaves r unset fails the comparison.
    int r = -1;
    Alo* m = charger_modele("tableau", c.nom, true, r);
    EXPECT_EQ(r, c.resultat);
    EXPECT_EQ(m != nullptr, c.resultat == 0);
    EXPECT_EQ(mauvais_modele_montre(), c.resultat != 0);
    if (m) {
      EXPECT_EQ(get_prop_texte(m, StrToSym("modele")), c.nom);
      liberer(m);
    }
  }
  // The script loader reads without a type check and says nothing.
  fichier("scripts/regles.txt", "(show list a.txt)");
  // The last case above left a dialogue; without this the check for an empty record would fail.
  effacer_dialogues_affiches();
  Alo* s = charger_fichier_modele("scripts", "regles.txt");
  EXPECT_EQ(AloToStr(s), "(show list a.txt)");
  liberer(s);
  EXPECT_EQ(charger_fichier_modele("scripts", "absent.txt"), nullptr);
  EXPECT_TRUE(dialogues_affiches().empty());
}

TEST_F(ModelesEssai, TheChooserRemembersTheSubFolderAndTheMenuListsItsModels) {
  fichier("tableau/finales/grand.txt", "{[type tableau]}");
  // The upper-case name and extension check two things: .TXT is listed like .txt, and B sorts
  // between a and grand, where plain byte order would put it first.
  fichier("tableau/finales/B.TXT", "{[type tableau]}");
  fichier("tableau/finales/a.txt", "{[type tableau]}");
  fichier("tableau/finales/notes.doc", "x");
  fichier("tableau/racine.txt", "{[type tableau]}");
  fichier("ailleurs/autre.txt", "{[type tableau]}");
  ServicesDocuments& s = services_documents();
  // Chosen in a sub-folder: its bare name, and the sub-folder is remembered.
  dialogues_.ajouter_reponse(
      ReponseDialogue::fichier(dossier_.chemin() + "/tableau/finales/grand.txt"));
  Alo* m = s.choisir_modele(StrToSym("tableau"), std::string());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(get_prop_texte(m, StrToSym("modele")), "grand.txt");
  liberer(m);
  EXPECT_EQ(dialogues_.dernier().demande_fichier.dossier_initial, dossier_.chemin() + "/tableau");
  EXPECT_EQ(sous_dossier_modele("tableau"), "finales");
  // The menu: fixed items, then a separator and the models of the sub-folder in text order.
  Fiche fenetre("FicheTableaux");
  ElementMenu menu("MenuTableau", "");
  menu.ajouter("MenuInvisible", "");
  menu.ajouter("SelonModele", "selon modele");
  // This separator and the item after it stand for an earlier update. maj_menu_modeles must
  // replace both, so "vieux.txt" is absent from the expected captions.
  menu.ajouter_separateur("ancien");
  menu.ajouter("ancien_modele", "vieux.txt");
  std::string clique;
  // The caption is read at click time, from element 0. The clicked model item must therefore have
  // copied its own caption there before this handler runs.
  menu.element(0).sur_clic = [&] { clique = menu.element(0).legende(); };
  s.maj_menu_modeles(fenetre, menu, StrToSym("tableau"), std::string());
  std::vector<std::string> legendes;
  for (const auto& e : menu.elements()) legendes.push_back(e->legende());
  EXPECT_EQ(legendes, (std::vector<std::string>{"", "selon modele", "-", "finales\\a.txt",
                                                "finales\\B.TXT", "finales\\grand.txt"}));
  // A model item runs the first item's handler with its own caption, and loads its file.
  menu.element(5).cliquer();
  EXPECT_EQ(clique, "finales\\grand.txt");
  // The & is a menu's shortcut mark. It must be dropped before the caption serves as a path, and
  // the backslash must still lead to the file in finales.
  menu.element(5).fixer_legende("&finales\\grand.txt");
  Alo* par_menu = s.charger_modele_menu(menu.element(5), StrToSym("tableau"));
  ASSERT_NE(par_menu, nullptr);
  // Loaded from the menu, the model keeps its sub-folder in "modele"; from the chooser above it
  // was the bare "grand.txt".
  EXPECT_EQ(get_prop_texte(par_menu, StrToSym("modele")), "finales\\grand.txt");
  liberer(par_menu);
  // A model chosen outside the type folder is loaded and clears the sub-folder; an empty
  // folder leaves only the fixed items.
  dialogues_.ajouter_reponse(ReponseDialogue::fichier(dossier_.chemin() + "/ailleurs/autre.txt"));
  Alo* dehors = s.choisir_modele(StrToSym("tableau"), std::string());
  ASSERT_NE(dehors, nullptr);
  liberer(dehors);
  EXPECT_EQ(sous_dossier_modele("tableau"), "");
  // No "poule" folder was created, so the separator goes along with the three models: six items
  // become two.
  s.maj_menu_modeles(fenetre, menu, StrToSym("poule"), std::string());
  EXPECT_EQ(menu.nombre(), 2u);
  // Cancelled: nothing.
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  EXPECT_EQ(s.choisir_modele(StrToSym("tableau"), std::string()), nullptr);
}

TEST_F(DocumentsEssai, DefaultModelsFollowTheCompetitionAndTheStation) {
  // Times New Roman 10 without PoliceDefaut; the club column in a national competition.
  vider_modeles_defaut();
  Alo* alpha = modele_entites_alpha_defaut();
  EXPECT_EQ(AloToStr(get_prop(alpha, StrToSym("champs_info_select"))),
            "(marge_gche serie nomprenom club1 drapeau)");
  Alo* format = get_prop(alpha, StrToSym("champs_info_format"));
  // nieme counts from 0: 0, 100, then the font name as a single element, although it prints as
  // three words, then the size at index 3.
  EXPECT_EQ(AloToTexte(nieme(format, 2)), "Times New Roman");
  EXPECT_EQ(AloToStr(format), "(0 100 Times New Roman 10 0 0 16777215 10 10 10 10 10)");
  EXPECT_EQ(get_prop(alpha, StrToSym("classeDeBase")), StrToSym("tireur"));
  EXPECT_EQ(get_prop_entier(alpha, StrToSym("tempo")), 6);
  // The cache keeps what callers put into the object until it is cleared.
  put_prop(alpha, IntToEnt(7), StrToSym("marque"));
  EXPECT_EQ(get_prop_entier(modele_entites_alpha_defaut(), StrToSym("marque")), 7);
  EXPECT_EQ(get_prop(modele_texte_placement(), StrToSym("placement_equipes")), sym_vrai());
  EXPECT_EQ(get_prop(modele_texte_defaut(), StrToSym("placement_equipes")), nullptr);
  // A team competition: nom and equipe.
  vider_modeles_defaut();
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  Alo* poules = modele_poules_defaut();
  EXPECT_EQ(car(cdr(get_prop(poules, StrToSym("champs_info_select")))), StrToSym("nom"));
  EXPECT_EQ(get_prop(poules, StrToSym("classeDeBase")), StrToSym("equipe"));
  put_prop(competition_, StrToSym("individuelle"), StrToSym("type_compe"));
  // A display station: Arial 16, tables keep their sizes.
  vider_modeles_defaut();
  fixer_modes_application(true, false, false);
  EXPECT_EQ(AloToStr(nieme(get_prop(modele_nations_defaut(), StrToSym("champs_info_format")), 2)),
            "Arial");
  EXPECT_EQ(nieme_entier(get_prop(modele_nations_defaut(), StrToSym("champs_info_format")), 3), 16);
  // Six columns give the narrow model and four, below, the wide one. Each call makes a new object
  // that the caller frees, unlike the cached default models.
  Alo* etroit = modele_table_nouveau(6);
  EXPECT_EQ(AloToStr(get_prop(etroit, StrToSym("champs_info_format"))),
            "(0 90 Arial 8 0 0 16777215 10 10 10 10 10)");
  EXPECT_EQ(get_prop_texte(etroit, StrToSym("nomorg")), "modele_tableaux_etroit_str");
  liberer(etroit);
  Alo* large = modele_table_nouveau(4);
  EXPECT_EQ(get_prop_texte(large, StrToSym("nomorg")), "modele_tableaux_str");
  liberer(large);
  // The modes and the cache are shared by the whole process; without both resets a later test
  // could be handed the Arial models.
  fixer_modes_application(false, false, false);
  vider_modeles_defaut();
}

TEST(ColonnesTableaux, TheColumnsOfTableZones) {
  struct Cas {
    const char* zones;
    int colonnes;
  };
  // "a64 a8" covers 64, 32, 16 and 8, so 4 columns; the reversed pair gives 0. In the last case
  // the first zone has 4 + 5 = 9 and the second 4: the widest zone counts, not the sum of 13.
  for (const Cas& c :
       {Cas{"()", 0}, Cas{"(((a64 a8)))", 4}, Cas{"(((a128 a4)))", 6}, Cas{"(((a8 a64)))", 0},
        Cas{"(((a512 a2)))", 8}, Cas{"(((a64 a8 b32 b2)) ((a16 a2)))", 9}}) {
    Alo* z = StrToAlo(c.zones);
    EXPECT_EQ(nb_colonnes_tableaux(z), c.colonnes) << c.zones;
    liberer(z);
  }
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(DocumentsEssai, TheTablesWindowGetsItsTableModelsThroughTheDocumentServices) {
  ServicesDocuments& s = services_documents();
  Symbole* large = StrToSym("modele_tableau");
  Symbole* etroit = StrToSym("modele_multi_tableau_etroit");
  // modele_tableau_defaut fills only a symbol without a model, so both are emptied first.
  setqq(large, nullptr);
  setqq(etroit, nullptr);
  s.modele_tableau_defaut(large, 2);
  Alo* zones = StrToAlo("(((a128 a4)))");
  // a128 to a4 makes 6 columns, enough for the narrow model.
  s.modele_tableau_defaut(etroit, s.nb_colonnes_tableaux(zones));
  liberer(zones);
  EXPECT_EQ(get_prop_texte(val_symbole(large), StrToSym("nomorg")), "modele_tableaux_str");
  EXPECT_EQ(get_prop_texte(val_symbole(etroit), StrToSym("nomorg")), "modele_tableaux_etroit_str");
  // The symbol itself is passed here, not its value as above, and the property must still be
  // found.
  EXPECT_EQ(get_prop(large, StrToSym("classeDeBase")), StrToSym("tireur"));
  // A symbol that has a model keeps it.
  Alo* avant = val_symbole(large);
  // Six columns would call for the narrow model, so an overwrite would show as a changed pointer.
  s.modele_tableau_defaut(large, 6);
  EXPECT_EQ(val_symbole(large), avant);
  // Two calls must return the same pointer: the default model is kept, not rebuilt.
  EXPECT_EQ(s.modele_defaut("poules"), s.modele_defaut("poules"));
  EXPECT_EQ(get_prop_texte(s.modele_defaut("clas_gene"), StrToSym("type")), "general_ranking");
  EXPECT_EQ(s.modele_defaut("inconnu"), nullptr);
  setqq(large, nullptr);
  setqq(etroit, nullptr);
}

}  // namespace
}  // namespace valdore
