// The formula window through the Qt binding: the page set-up that starts the wizard through
// the pools services, the buttons of the rounds, the resets, the load page and its entries,
// the general parameters' corrections, the document request, the sections, and offscreen
// pictures of the window, of its load page and of the wizard's first question.
#include "entities/windows/entry_form.h"
#include "entities/windows/table_window.h"
#include "platform/code_page.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/formula_files.h"
#include "pools/formula_fixture.h"
#include "pools/windows/formula_window.h"
#include "services/document_services.h"
#include "support/screenshots.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

namespace valdore {
namespace {

using essai::ReponseScriptee;

// Records the document requests; its free-text model is a fresh object each time.
struct DocumentsNotes : ServicesDocuments {
  // The last model handed out, kept so that the test can release it.
  Alo* modele = nullptr;
  Alo* ouvert = nullptr;
  Alo* modele_texte_defaut() override {
    modele = creer_objet();
    return modele;
  }
  // Only the pointer is noted: no document window opens and nothing is released here.
  void document_new(Alo* m) override { ouvert = m; }
};

class FenetreFormuleEssai : public essai::FormuleEssai {
 protected:
  // The order matters: the scripted port is installed before anything can ask a question, and the
  // form is bound and its grids placed before the Qt window is built on it. The last
  // synchronisation brings the widgets in line with the form once it is shown.
  void SetUp() override {
    FormuleEssai::SetUp();
    table("fichier_web");
    installer_interaction(&port_);
    fixer_dossiers_ressources(dossier_ / "r1", dossier_ / "r2");
    // The labels of the series live outside the fixture, so they are emptied for each test.
    for (int i = 1; i <= 3; ++i) fixer_libelle_suite(i, "");
    fenetre_ = std::make_unique<Tficheformule>();
    lier_fenetre_formule(*fenetre_);
    fenetre_->placer_grilles();
    qt_ = std::make_unique<FenetreQt>(*fenetre_);
    fenetre_->montrer();
    qt_->synchroniser();
  }
  // The Qt window goes before the form it was built on. The table hooks are emptied because a test
  // may have put in a lambda that refers to its own locals, and the earlier interaction comes back
  // before port_ is destroyed with the fixture.
  void TearDown() override {
    qt_.reset();
    fenetre_.reset();
    fixer_dossiers_ressources("", "");
    tableaux_pour_formule() = TableauxPourFormule{};
    installer_interaction(port_avant_);
    FormuleEssai::TearDown();
  }
  // A click on the button's widget, as the user makes it.
  void cliquer(const std::string& nom) {
    // The widgets follow the form only when synchronised, so this comes before the button is
    // looked up by its name and its enabled state checked. A failed ASSERT here leaves only this
    // helper: the calling test goes on.
    qt_->synchroniser();
    auto* b = qt_->findChild<QPushButton*>(QString::fromStdString(nom));
    ASSERT_NE(b, nullptr) << nom;
    ASSERT_TRUE(b->isEnabled()) << nom;
    b->click();
    QApplication::processEvents();
  }
  std::string capturer(const std::string& nom) {
    qt_->synchroniser();
    QApplication::processEvents();
    // The qualified name is needed, since this method hides the free function of the same name. An
    // unreadable picture gives a null QImage of width 0, so the width check catches that too.
    const std::string png = essai::capturer(*qt_, nom);
    EXPECT_FALSE(png.empty());
    QImage image(QString::fromStdString(png));
    EXPECT_GE(image.width(), 900) << nom;
    return png;
  }
  // The wizard of a classic formula: kind 1, 30 entrants, one round.
  void assistant_classique() {
    // The replies are used in the order they are queued, so they must follow the order of the
    // wizard's questions and be queued before the call. Tests that start from here have one round
    // of pools and one series of tables.
    port_.ajouter_reponse(ReponseScriptee::choisir(1));
    port_.ajouter_reponse(ReponseScriptee::champs({"30"}));
    port_.ajouter_reponse(ReponseScriptee::champs({"1"}));
    ASSERT_TRUE(services_poules().formule_nombre_tours_poules());
  }

  // Members are destroyed in reverse order, so the folder outlasts the port and the windows
  // declared after it.
  essai::DossierTemporaire dossier_;
  essai::InteractionScriptee port_;
  std::unique_ptr<Tficheformule> fenetre_;
  std::unique_ptr<FenetreQt> qt_;
};

TEST_F(FenetreFormuleEssai, ThePageSetUpRunsTheWizardOnAnEmptyFormulaThroughThePoolsServices) {
  assistant_classique();
  ASSERT_EQ(nb_tours_poules(), 1);
  Alo* t = tour_de_poules_no(1);
  // The 30 entrants in 5 pools make 6 per pool; 24 go through and 6 are left out. Other tests
  // count on this 24.
  EXPECT_EQ(entier(t, "entites_depart"), 30);
  EXPECT_EQ(entier(t, "nombre_poules"), 5);
  EXPECT_EQ(entier(t, "qualifies"), 24);
  EXPECT_EQ(nb_suites_tableaux(), 1);
  // The general parameters form opened after the wizard, and was closed.
  ASSERT_FALSE(dialogues_.montres().empty());
  EXPECT_EQ(dialogues_.dernier().genre, DialogueMontre::Genre::fiche);
  EXPECT_NE(fenetre_->LabelForSuiteTab.legende().find(": 1"), std::string::npos);
  // The count agrees with its noun (the shipped French texts: "24 qualifi\xE9s").
  EXPECT_NE(fenetre_->LabelForPoules.legende().find("24 qualifi\xE9s"), std::string::npos)
      << fenetre_->LabelForPoules.legende();
  EXPECT_FALSE(fenetre_->Label1_suite_tab.legende().empty());
  // The labels on screen follow.
  qt_->synchroniser();
  auto* l = qt_->findChild<QLabel*>("LabelForSuiteTab");
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->text().contains(": 1"));
  capturer("formula_window");

  // A cancelled wizard leaves the page unset.
  vider_formule(true);
  // The formula has just been emptied, so the service starts the wizard again; cancelling its
  // first question makes the service return false.
  port_.ajouter_reponse(ReponseScriptee::annuler());
  EXPECT_FALSE(services_poules().formule_nombre_tours_poules());
}

TEST_F(FenetreFormuleEssai, TheRoundButtonsAddARoundAndRefuseInTheTablesPhase) {
  assistant_classique();
  cliquer("BtnAjoutTourPoules");
  ASSERT_EQ(nb_tours_poules(), 2);
  Alo* t2 = tour_de_poules_no(2);
  // Round 2 starts with the 24 qualified from round 1, again in pools of 6.
  EXPECT_EQ(entier(t2, "entites_depart"), 24);
  EXPECT_EQ(entier(t2, "entites_par_poule"), 6);
  // Pointers are compared here, so both rounds must give the very same value, not merely one that
  // prints alike.
  EXPECT_EQ(get_prop(t2, sym("critere_decal_1")),
            get_prop(tour_de_poules_no(1), sym("critere_decal_1")));

  fixer_etat_formule(sym("tableaux"), sym("constitution"), 3);
  // The button is still enabled in this phase, as cliquer requires; the refusal comes as a message
  // and the count stays at 2.
  cliquer("BtnAjoutTourPoules");
  EXPECT_EQ(nb_tours_poules(), 2);
  EXPECT_EQ(port_.dernier_texte(), texte("non_modifiable_now"));
}

TEST_F(FenetreFormuleEssai, TheGeneralParametersAreCorrectedAfterTheForm) {
  assistant_classique();
  cliquer("BtnAjoutTourPoules");
  struct Cas {
    int qual, clas, qual_attendu, clas_attendu;
  };
  // The formula has two rounds. A value beyond them comes down to 2 (3 and 2 give 2 and 2; 1 and 5
  // give 1 and 2), and a qual above clas comes down to clas (2 and 1 give 1 and 1). Each case
  // needs a correction, so each must end with the message.
  for (const Cas& c : {Cas{3, 2, 2, 2}, Cas{1, 5, 1, 2}, Cas{2, 1, 1, 1}}) {
    put_prop(formule(), IntToEnt(c.qual), sym("qual_fin_poules_sur"));
    put_prop(formule(), IntToEnt(c.clas), sym("clas_fin_poules_sur"));
    port_.effacer();
    // The values were put straight into the formula and no reply is queued for the form: the
    // corrections happen even though the form itself changes nothing.
    cliquer("BtnModifParamGen");
    EXPECT_EQ(entier(formule(), "qual_fin_poules_sur"), c.qual_attendu) << c.qual << " " << c.clas;
    EXPECT_EQ(entier(formule(), "clas_fin_poules_sur"), c.clas_attendu) << c.qual << " " << c.clas;
    EXPECT_NE(port_.dernier_texte().find(majuscules(texte("je_modifie"))), std::string::npos);
  }
}

TEST_F(FenetreFormuleEssai, TheLastRoundByLevelIsRefusedWhileItsPoolsArePlayed) {
  assistant_classique();
  auto choisir_par_niveau = [this] {
    // The reply plays the user's choice while the form is open; the window judges the new value
    // once the form has closed.
    dialogues_.ajouter_reponse(ReponseDialogue::fiche(
        [](Fiche&) { put_prop(formule_courante(), sym("oui"), sym("dernier_tour_par_niveau")); }));
    port_.effacer();
    cliquer("BtnModifParamGen");
  };
  fixer_etat_formule(sym("poules"), sym("en_cours"), 1);
  choisir_par_niveau();
  // The refused choice is put back to "non", not just reported.
  EXPECT_EQ(get_prop(formule(), sym("dernier_tour_par_niveau")), sym("non"));
  EXPECT_NE(port_.texte(0).find(texte("champ_non_modifiable")), std::string::npos)
      << port_.texte(0);

  // The same choice before the competition has started is accepted, and the first message
  // announces the new value.
  fixer_etat_formule(sym("debut"), nullptr, 0);
  choisir_par_niveau();
  EXPECT_EQ(get_prop(formule(), sym("dernier_tour_par_niveau")), sym("oui"));
  EXPECT_EQ(port_.texte(0), texte("dernier_tour_par_niveau") + " : " + texte("oui"));
  // The last round, played by level, qualifies nobody and exempts nobody.
  EXPECT_EQ(entier(tour_de_poules_no(1), "qualifies"), 0);
  EXPECT_EQ(entier(tour_de_poules_no(1), "entites_exemptees"), 0);
}

// A new touch count typed while round 1 is fenced: its pools are recomputed and the user is
// told; in another round the field is locked and nothing is recomputed.
TEST_F(FenetreFormuleEssai, ANewTouchCountDuringRoundOneRecomputesItsPools) {
  assistant_classique();
  auto changer_touches = [this](int n) {
    dialogues_.ajouter_reponse(ReponseDialogue::fiche(
        [n](Fiche&) { put_prop(formule_courante(), IntToEnt(n), sym("nombre_touches_poules")); }));
    // The texts of the previous change are dropped first. Otherwise an old recompute message could
    // still be the last one and spoil the check that none came.
    port_.effacer();
    cliquer("BtnModifParamGen");
  };
  // A known starting count makes the 4 typed below a real change.
  put_prop(formule(), IntToEnt(5), sym("nombre_touches_poules"));
  fixer_etat_formule(sym("poules"), sym("en_cours"), 1);
  changer_touches(4);
  EXPECT_EQ(port_.dernier_texte(), texte_maj("recalcule_poules"));
  // Still round 1, but in its constitution and not under way: the change to 3 must not bring the
  // recompute message.
  fixer_etat_formule(sym("poules"), sym("constitution"), 1);
  changer_touches(3);
  EXPECT_NE(port_.dernier_texte(), texte_maj("recalcule_poules"));
}

TEST_F(FenetreFormuleEssai, TheResetsClearTheTablesPartOrTheWholeFormula) {
  assistant_classique();
  port_.ajouter_reponse(ReponseScriptee::oui());
  // Only the tables part goes: the series fall to 0 and their label empties, while the round of
  // pools stays.
  cliquer("BtnResetFormuTab");
  EXPECT_EQ(nb_suites_tableaux(), 0);
  EXPECT_EQ(nb_tours_poules(), 1);
  EXPECT_EQ(fenetre_->Label1_suite_tab.legende(), "");

  port_.ajouter_reponse(ReponseScriptee::oui());      // clear everything
  // The full reset leads straight into the wizard. Cancelling it leaves the formula empty, which
  // the last check needs.
  port_.ajouter_reponse(ReponseScriptee::annuler());  // the wizard that follows
  cliquer("BtnReset");
  EXPECT_TRUE(formule_vide());
}

TEST_F(FenetreFormuleEssai, TheLoadPageListsTheUsersFilesAndAClickLoadsOne) {
  assistant_classique();
  // With the series made by the wizard this makes two, the number expected after the file is
  // loaded.
  serie("B", {"battus_tableau A4"});
  verifier_formule(nullptr, false);
  // The leading 7 is not shown: the load page lists the bare text, and after loading the label
  // keeps only the space that followed the number.
  fixer_libelle_suite(1, "7 Avec la troisieme place");
  ASSERT_TRUE(ecrire_formule_modele(dossier_formules_perso() + "/avec3.fta"));
  // The text stops inside a list that is never closed, yet the file still gets an entry on the
  // page. Its name sorts before avec3.fta, so it is entry 0 and the good file entry 1.
  essai::ecrire_octets(dossier_formules_perso() + "/abime.fta",
                       ";1 Abime\r\n{[cle 1] [classe suite_tableaux] [nom \r\n");
  // The formula is emptied after the file is written, so any series found later can come only from
  // a load.
  vider_formule(false);
  ASSERT_EQ(nb_suites_tableaux(), 0);

  port_.ajouter_reponse(ReponseScriptee::choisir(3));  // my formulas
  cliquer("BtnChargeSuiteTab");
  ASSERT_EQ(fenetre_->entrees.size(), 2u);
  EXPECT_TRUE(fenetre_->PanelChargerFormule.visible());
  EXPECT_FALSE(fenetre_->PanelToutFormule.visible());
  EXPECT_EQ(fenetre_->entrees[1].etiquettes[1]->legende(), "Avec la troisieme place");
  capturer("formula_load_page");

  // The damaged file is refused and nothing changes.
  cliquer("ImageGo_0");
  EXPECT_EQ(nb_suites_tableaux(), 0);
  EXPECT_NE(port_.dernier_texte().find("abime.fta"), std::string::npos);

  port_.ajouter_reponse(ReponseScriptee::choisir(3));
  cliquer("BtnChargeSuiteTab");
  port_.ajouter_reponse(ReponseScriptee::choisir(1));  // use the file's descriptions
  cliquer("ImageGo_1");
  EXPECT_EQ(nb_suites_tableaux(), 2);
  EXPECT_EQ(fenetre_->Label1_suite_tab.legende(), " Avec la troisieme place");
  EXPECT_FALSE(fenetre_->PanelChargerFormule.visible());
  EXPECT_TRUE(fenetre_->PanelToutFormule.visible());

  // Cancel goes back to the formula.
  port_.ajouter_reponse(ReponseScriptee::oui());  // replace the series
  port_.ajouter_reponse(ReponseScriptee::choisir(3));
  cliquer("BtnChargeSuiteTab");
  cliquer("BtnAnnulerCharger");
  EXPECT_TRUE(fenetre_->PanelToutFormule.visible());
}

TEST_F(FenetreFormuleEssai, TheSaveButtonWritesTheSeriesUnderANameFitForAFile) {
  assistant_classique();
  // The two fields become the first two lines of the file, each after a semicolon, and the two
  // labels of the window.
  port_.ajouter_reponse(ReponseScriptee::champs({"Ma formule", "pour les essais"}));
  dialogues_.ajouter_reponse(
      ReponseDialogue::fichier(dossier_formules_perso() + "/../mon modele*.fta"));
  cliquer("BtnSaveFormule");
  const std::string ecrit = dossier_ / "r1/mon_modele_.fta";
  ASSERT_TRUE(std::filesystem::exists(ecrit));
  // A search with rfind from position 0 can match only at the start, so the result 0 means that
  // the file begins with this text.
  EXPECT_EQ(essai::lire_octets(ecrit).rfind(";Ma formule\r\n;pour les essais\r\n{", 0), 0u);
  EXPECT_EQ(fenetre_->Label1_suite_tab.legende(), "Ma formule");
  EXPECT_EQ(fenetre_->Label2_suite_tab.legende(), "pour les essais");
}

TEST_F(FenetreFormuleEssai, TheDocumentButtonHandsTheFormulaLinesToTheDocumentWindow) {
  assistant_classique();
  DocumentsNotes documents;
  installer_services_documents(&documents);
  cliquer("BtnDocFormule");
  ASSERT_NE(documents.ouvert, nullptr);
  EXPECT_EQ(texte_de(documents.ouvert, "le_sous_titre"), "." + texte_maj("formu_compe"));
  Alo* lignes = get_prop(documents.ouvert, sym("les_entites_a_imp"));
  EXPECT_GT(longueur(lignes), 5);
  Alo* m = documents.modele;
  // DocumentsNotes made the model and its document_new releases nothing, so the test does it, once
  // the lines have been checked.
  liberer(m);
}

TEST_F(FenetreFormuleEssai, TheSectionPicturesCollapseAndExpand) {
  assistant_classique();
  cliquer("ImageReduireTab");
  EXPECT_FALSE(fenetre_->PanelGrilleTableaux.visible());
  cliquer("ImageEtendreTab");
  EXPECT_TRUE(fenetre_->PanelGrilleTableaux.visible());
  // This section shrinks where the tables' grid panel is hidden, so its height is compared with
  // the one before and the flag is read as well.
  const int haut = fenetre_->PanelGeneEtPoules.hauteur();
  cliquer("ImageReduireForPoules");
  EXPECT_LT(fenetre_->PanelGeneEtPoules.hauteur(), haut);
  EXPECT_TRUE(fenetre_->poules_reduites);
  cliquer("ImageEtendreForPoules");
  EXPECT_FALSE(fenetre_->poules_reduites);
  cliquer("ImageReduireSuitesTab");
  EXPECT_TRUE(fenetre_->suites_reduites);
  cliquer("ImageEtendreSuitesTab");
  EXPECT_FALSE(fenetre_->suites_reduites);
}

TEST_F(FenetreFormuleEssai, TheModifyButtonsOpenTheRowWithOnlyTheFieldsOfTheirKind) {
  installer_fiche_saisie();
  assistant_classique();
  // The lock sits on the field's description, which outlives the form. A lock left behind would
  // still hold at the next opening, so it is read both during the form and after it.
  auto verrou = [](const char* classe, const char* champ) {
    return get_prop(description_champ(sym(classe), sym(champ)), sym("saisie_bloquee"));
  };
  // While the form is open the locks of its kind hold; they are put back after.
  std::vector<Alo*> pendant;
  auto relever = [&](std::vector<std::pair<const char*, const char*>> champs) {
    // The reply runs after relever has returned, so it holds its own copies of champs and verrou;
    // pendant belongs to the test and is filled by reference.
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&pendant, champs, verrou](Fiche&) {
      for (const auto& [c, f] : champs) pendant.push_back(verrou(c, f));
    }));
  };
  fiche_table(sym("suite_tableaux"))->grille.selectionner(0, 1);
  relever({{"suite_tableaux", "nom"},
           {"suite_tableaux", "origine1"},
           {"suite_tableaux", "nom_etendu"}});
  cliquer("BtnModifierSuiteTab");
  // The values come in the order given to relever, nil meaning a free field: the name and the
  // origin are locked, the long name can be edited.
  EXPECT_EQ(pendant, (std::vector<Alo*>{sym_vrai(), sym_vrai(), nullptr}));
  EXPECT_EQ(verrou("suite_tableaux", "nom"), nullptr);

  pendant.clear();
  fiche_table(sym("description_tableau"))->grille.selectionner(0, 1);
  relever(
      {{"description_tableau", "nom_etendu"}, {"description_tableau", "destination_vainqueurs"}});
  cliquer("BtnModifieTab");
  EXPECT_EQ(pendant, (std::vector<Alo*>{nullptr, sym_vrai()}));
  EXPECT_EQ(verrou("description_tableau", "destination_vainqueurs"), nullptr);

  pendant.clear();
  // This button first asks which kind of change is wanted. The ranking groups reverse the locks of
  // the plain modification: the long name is now locked and the group is free.
  port_.ajouter_reponse(ReponseScriptee::choisir(2));  // the ranking groups
  relever({{"description_tableau", "nom_etendu"}, {"description_tableau", "groupe_clasmt_battus"}});
  cliquer("BtnModificationForteTab");
  EXPECT_EQ(pendant, (std::vector<Alo*>{sym_vrai(), nullptr}));

  // The strong modification deletes the selected series; the layout and the active tables
  // follow, for those at the end of the pools.
  std::vector<int> actifs;
  // The hook stands in for the tables and notes the number it is called with. It must be called
  // once, with 24, the qualified of the only round.
  tableaux_pour_formule().charger_suites_tableaux = [&actifs](int n) { actifs.push_back(n); };
  port_.ajouter_reponse(ReponseScriptee::choisir(2));
  port_.ajouter_reponse(ReponseScriptee::oui());
  fiche_table(sym("suite_tableaux"))->grille.selectionner(0, 1);
  cliquer("BtnModificationForteSuiteTab");
  EXPECT_EQ(nb_suites_tableaux(), 0);
  EXPECT_NE(fenetre_->LabelForSuiteTab.legende().find(": 0"), std::string::npos);
  EXPECT_EQ(actifs, (std::vector<int>{24}));
  // The hook refers to the local actifs, so it is taken out as soon as the list has been checked.
  tableaux_pour_formule() = TableauxPourFormule{};

  // A round row modified through its table with the gate set, then deleted.
  bool garde = false;
  // The gate is read from inside the form, because it is set only while the row is being edited
  // and is down again after the click.
  dialogues_.ajouter_reponse(
      ReponseDialogue::fiche([&garde](Fiche&) { garde = controle_suites_et_tours(); }));
  fiche_table(sym("tour_de_poules"))->grille.selectionner(0, 1);
  cliquer("BtnModifTourPoules");
  EXPECT_TRUE(garde);
  EXPECT_FALSE(controle_suites_et_tours());
  port_.ajouter_reponse(ReponseScriptee::oui());
  cliquer("BtnSupprTourPoules");
  EXPECT_EQ(nb_tours_poules(), 0);
}

// The wizard's first question in the real dialog window on the offscreen screen.
TEST_F(FenetreFormuleEssai, TheWizardsFirstQuestionOnScreen) {
  // The scripted port would answer the wizard itself, so the earlier interaction is put back to
  // let the question reach a real dialog.
  installer_interaction(port_avant_);
  DialoguesQt qt;
  installer_dialogues(&qt);
  std::string png;
  // The wizard blocks in the dialog's own event loop. The timer is therefore set before the call,
  // fires inside that loop, takes the picture and then clicks Cancel, which lets the call return
  // false.
  QTimer::singleShot(50, [&png] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) {
      ADD_FAILURE() << "no wizard dialog";
      return;
    }
    png = essai::capturer(*d, "formula_wizard_kind");
    if (auto* b = d->findChild<QPushButton*>("BtnCancel")) b->click();
  });
  EXPECT_FALSE(assistant_formule());
  // The scripted dialogs come back before the ASSERT that may end the test, since qt is a local
  // object.
  installer_dialogues(&dialogues_);
  ASSERT_FALSE(png.empty());
  QImage image(QString::fromStdString(png));
  EXPECT_GT(image.height(), 100);
}

}  // namespace
}  // namespace valdore
