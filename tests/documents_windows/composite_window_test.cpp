// The composite document ("Document global") as a person uses it: opened by the tables
// window's proposed action once the competition is finished, its rows (the pools rows of a
// round of pools, the two table parts of a series of 64), the parts chosen by clicks, the
// job written as PDF whose pages carry running numbers across the parts (pdfinfo, pdftotext),
// the page count told, the choices remembered until the competition is closed; a picture of
// the window. The parts' documents are stand-ins that open text documents of known length.
#include "base/errors.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/composite_document.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "documents/pdf_check.h"
#include "documents/windows/composite_window.h"
#include "documents/windows/document_window.h"
#include "documents_windows/tables_doc_menu.h"
#include "lang/lists.h"
#include "platform/clock.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_printing.h"
#include "pools/formula.h"
#include "services/document_services.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/constitution.h"
#include "tables/table_fixture.h"
#include "tables/windows/tables_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>

#include <filesystem>

namespace valdore {
namespace {

// The Qt dialogs, the file dialog answered with a chosen path.
class DialoguesFichierChoisi : public DialoguesQt {
 public:
  std::string chemin;
  std::optional<std::string> fichier(const DemandeFichier&) override { return chemin; }
};

void cliquer(DialogueFicheQt& d, const Controle& c) { essai::cliquer_bouton_ou_case(d, c); }

class DocumentGlobalEssai : public essai::DocumentsTableauxEssai {
 protected:
  void SetUp() override {
    DocumentsTableauxEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_documents();
    moteur_documents().init();
    installer_fenetre_documents();
    installer_fenetre_document_global();
    installer_fenetre_tableaux();
    installer_service_impression(&impression_qt());
    fixer_competition_ouverte(true);
    installer_horloge(&horloge_);
    ActionsDocumentGlobal a;
    a.statistiques = [this] { texte_de(lignes_statistiques_, "statistiques"); };
    a.formule = [this] { texte_de(lignes_formule_, "formule"); };
    a.tableaux = [this](Alo* m) {
      zones_.push_back(AloToTexte(get_prop(m, StrToSym("liste_tab_a_imp"))));
      texte_de(20, "tableaux");
    };
    installer_actions_document_global(std::move(a));
  }
  void TearDown() override {
    document_global().raz();
    installer_actions_document_global({});
    // The dialogs back to the documents layer's own defaults for the other tests.
    if (ServicesDocumentsReels* s = services_documents_reels()) {
      s->fenetre_document_global = nullptr;
      s->dialogue_info_liste = nullptr;
      s->dialogue_feuilles_match = nullptr;
    }
    fenetre_tableaux().raz_affichage();
    fenetre_tableaux().cacher();
    moteur_documents().liberer_donnees();
    services_documents().liberer_modeles();
    installer_service_impression(nullptr);
    installer_dialogues(nullptr);
    fixer_competition_ouverte(false);
    installer_horloge(nullptr);
    DocumentsTableauxEssai::TearDown();
  }
  // A text document of n lines (the part's own), its page count noted.
  void texte_de(int n, const std::string& partie) {
    std::vector<Alo*> l;
    // One paragraph a line, so that the lines run onto the next pages.
    for (int i = 1; i <= n; ++i) {
      l.push_back(StrToChaine(partie + " " + std::to_string(i)));
      l.push_back(StrToChaine(""));
    }
    Alo* d = nouvelle_demande_document(false, partie, TListToListe(l), false);
    services_documents().document_new(d);
    pages_.push_back(moteur_documents().nbpages);
  }
  // The tables window's proposed action clicked; `actions` run on the composite window.
  bool par_action_proposee(const std::function<void(DialogueFicheQt&, TFicheDocGlobal&)>& actions) {
    TFicheTableaux& f = fenetre_tableaux();
    FenetreQt fen(f);
    f.fixer_taille(1200, 800);
    f.montrer();
    f.lancer_tableaux(false);
    // Finished (the tables' own progress would read the state back from the matches).
    put_prop(formule_, StrToSym("termine"), StrToSym("etat"));
    f.redessiner(3, true);
    fen.synchroniser();
    EXPECT_TRUE(f.BtnActionProposee.visible());
    EXPECT_EQ(f.BtnActionProposee.legende(), texte_maj("document_global"));
    return essai::agir_sur_fenetre<TFicheDocGlobal>(
        [&] { essai::cliquer_bouton(fen, f.BtnActionProposee); }, actions);
  }
  essai::GardeServices garde_;
  DialoguesFichierChoisi dialogues_;
  HorlogeManuelle horloge_{DateHeure{2026, 3, 14, 9, 30, 0, 0}};
  int lignes_statistiques_ = 120, lignes_formule_ = 60;
  std::vector<int> pages_;
  std::vector<std::string> zones_;
};

TEST_F(DocumentGlobalEssai, ThePartsChosenPrintAsOnePdfWithRunningPageNumbers) {
  table_de_64();
  const std::string pdf = essai::dossier_sortie() + "/composite_document.pdf";
  std::filesystem::remove(pdf);
  dialogues_.chemin = pdf;
  ASSERT_TRUE(par_action_proposee([&](DialogueFicheQt& d, TFicheDocGlobal& f) {
    EXPECT_TRUE(document_global().en_cours) << "the producers skip their interactive steps";
    EXPECT_TRUE(services_documents().document_global_en_cours());
    // The round of pools: its rows. The series of 64 in two parts, each with its button.
    EXPECT_TRUE(f.CheckBoxPoules.visible());
    EXPECT_TRUE(f.BtnClasFinPoules.visible());
    ASSERT_EQ(document_global().nb_parties_tableaux, 2);
    EXPECT_TRUE(f.CheckParties[1]->visible());
    EXPECT_FALSE(f.CheckParties[2]->visible());
    EXPECT_EQ(f.CheckParties[0]->legende(), "Tableau de 64");
    EXPECT_EQ(f.CheckParties[1]->legende(), "Tableau de 8");
    EXPECT_EQ(f.BtnParties[1]->legende(), "Tableau de 8");
    EXPECT_FALSE(f.RadioTab1.visible()) << "no multi-table rows: the series in parts";
    // A national competition: clubs first, the competitors by seeding.
    EXPECT_EQ(f.ComboBoxAffil.indice(), 2);
    EXPECT_EQ(f.ComboBoxOrdreEntite.indice(), 1);
    EXPECT_FALSE(essai::capturer(d, "composite_document_choice").empty());
    // The statistics, the formula and the second table part only.
    for (const Controle* c : std::initializer_list<const Controle*>{
             &f.CheckBoxAffil, &f.CheckBoxEntite, &f.CheckBoxPoules, &f.CheckBoxClasPoules,
             &f.CheckBoxClasFinPoules, &f.CheckClasFinal, &f.CheckArbitres,
             f.CheckParties[0].get()})
      cliquer(d, *c);
    cliquer(d, f.BtnPDF);
  }));
  EXPECT_FALSE(document_global().en_cours);
  EXPECT_FALSE(moteur_documents().impression_composite);
  ASSERT_EQ(pages_.size(), 3u);
  EXPECT_GE(pages_[0], 2) << "the numbers must run across a part of several pages: " << pages_[0]
                          << " " << pages_[1] << " " << pages_[2];
  EXPECT_EQ(zones_, (std::vector<std::string>{"(((a8 a2)))"}));
  const int total = pages_[0] + pages_[1] + pages_[2];
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), std::to_string(total) + " " + texte_selon_nombre("page", total));
  const std::string info = essai::sortie_commande("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           " + std::to_string(total) + "\n"), std::string::npos)
      << info;
  // Each sheet's footer ends with the job's running number.
  for (int p = 1; p <= total; ++p) {
    const std::string t = essai::sortie_commande("pdftotext -f " + std::to_string(p) + " -l " +
                                                 std::to_string(p) + " '" + pdf + "' -");
    EXPECT_NE(t.find("- " + texte("page") + " " + std::to_string(p) + "\n"), std::string::npos)
        << "sheet " << p << ":\n"
        << t;
  }
}

TEST_F(DocumentGlobalEssai, TheTablePartsComeFromTheMultiTableRowsMarkedGlobal) {
  table_de_64();
  auto rangee = [&](const char* serie, const char* nom, const char* tables) {
    ligne_formule("multi_affichage",
                  garder(StrToAlo(std::string("{[serie ") + serie + "] [nom_etendu \"" + nom +
                                  "\"] [liste_tab_a_imp " + tables + "]}")));
  };
  rangee("a", "Huitiemes", "(((a16 a2)))");
  rangee("global", "Tout", "(((a64 a2)))");
  rangee("global", "Fin", "(((a4 a2)))");
  ASSERT_TRUE(par_action_proposee([&](DialogueFicheQt& d, TFicheDocGlobal& f) {
    ASSERT_TRUE(f.RadioTab1.visible());
    EXPECT_TRUE(f.RadioTab1.coche());
    ASSERT_EQ(document_global().nb_parties_tableaux, 2);
    EXPECT_EQ(f.CheckParties[0]->legende(), "Tout");
    EXPECT_EQ(f.CheckParties[1]->legende(), "Fin");
    EXPECT_EQ(AloToTexte(get_prop(document_global().modele_partie(2), StrToSym("liste_tab_a_imp"))),
              "(((a4 a2)))");
    // All tables: the series in parts again; the part's button shows it alone.
    cliquer(d, f.RadioTab2);
    ASSERT_EQ(document_global().nb_parties_tableaux, 2);
    EXPECT_EQ(f.CheckParties[0]->legende(), "Tableau de 64");
    // Shown alone: the document window opens on the part's document, without its own print
    // button while the composite document's window is open.
    EXPECT_TRUE(essai::agir_sur_fenetre<Tfiche_imp>(
        [&] { cliquer(d, *f.BtnParties[1]); },
        [](DialogueFicheQt&, Tfiche_imp& w) { EXPECT_FALSE(w.BtnImprimer.actif()); }));
    EXPECT_EQ(zones_, (std::vector<std::string>{"(((a8 a2)))"}));
    cliquer(d, f.BtnAnnuler);
  }));
  EXPECT_TRUE(port_.montres.empty() ||
              port_.montres.back().find(texte("page")) == std::string::npos)
      << "Cancel prints nothing";
}

TEST_F(DocumentGlobalEssai, TheChoicesAreKeptUntilTheCompetitionIsClosed) {
  table_de_64();
  ASSERT_TRUE(par_action_proposee([&](DialogueFicheQt& d, TFicheDocGlobal& f) {
    EXPECT_EQ(f.ComboBoxAffil.indice(), 2);
    essai::choisir_element(d, f.ComboBoxAffil, 1);
    cliquer(d, f.CheckFormule);
    cliquer(d, f.BtnAnnuler);
  }));
  ASSERT_TRUE(par_action_proposee([&](DialogueFicheQt&, TFicheDocGlobal& f) {
    EXPECT_EQ(f.ComboBoxAffil.indice(), 1) << "leagues stay chosen";
    EXPECT_FALSE(f.CheckFormule.coche());
  }));
  // The competition closed: the first choices again.
  services_documents().liberer_modeles();
  EXPECT_FALSE(document_global().deja_affichee);
  ASSERT_TRUE(par_action_proposee(
      [&](DialogueFicheQt&, TFicheDocGlobal& f) { EXPECT_EQ(f.ComboBoxAffil.indice(), 2); }));
}

TEST_F(DocumentGlobalEssai, AFailingPartEndsTheJobWithAnErrorAndNoPageCount) {
  table_de_64();
  const std::string pdf = essai::dossier_sortie() + "/composite_document_error.pdf";
  std::filesystem::remove(pdf);
  dialogues_.chemin = pdf;
  actions_document_global().formule = [] { erreur("formula unreadable"); };
  ASSERT_TRUE(par_action_proposee([&](DialogueFicheQt& d, TFicheDocGlobal& f) {
    if (!f.CheckFormule.coche()) cliquer(d, f.CheckFormule);
    cliquer(d, f.BtnPDF);
  }));
  EXPECT_FALSE(moteur_documents().impression_composite);
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("erreur"));
}

}  // namespace
}  // namespace valdore
