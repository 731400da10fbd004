// The bracket document of a 50-fencer competition as a person makes it from the tables
// window: the Doc button, the bracket item, the bracket options dialog confirmed, then the
// document window's PDF button; the file is sound for qpdf, of the document's pages, and its
// first page is the reviewed picture. Clicks go through the toolkit to the Qt widgets.
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "documents/pdf_check.h"
#include "documents/windows/document_window.h"
#include "documents_windows/button_click.h"
#include "documents_windows/tables_doc_menu.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_printing.h"
#include "support/service_guard.h"
#include "tables/constitution.h"
#include "tables/table_documents.h"
#include "tables/table_fixture.h"
#include "tables/windows/table_document_options.h"
#include "tables/windows/tables_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace valdore {
namespace {

// Drives the tables window's Doc menu through real Qt widgets up to a PDF file on disk, once by
// the bracket item and once by a formula's multi-table row. SetUp installs the services and a
// clock that stays at one moment, and TearDown takes them out again. Each test queues its dialog
// answers first, then triggers the menu action; the queued lambdas run while the windows they
// answer for are open and click their buttons. What they note in local variables is checked once
// the action has returned.
class DocumentsFenetreTableaux : public essai::DocumentsTableauxEssai {
 protected:
  void SetUp() override {
    DocumentsTableauxEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_documents();
    moteur_documents().init();
    moteur_documents().dernier_ajustement = 1;
    installer_fenetre_documents();
    installer_dialogues_documents_tableaux_fenetres();
    installer_service_impression(&impression_qt());
    installer_fenetre_tableaux();
    fixer_competition_ouverte(true);
    installer_horloge(&horloge_);
    oublier_colonnes();
  }
  void TearDown() override {
    fenetre_tableaux().raz_affichage();
    fenetre_tableaux().cacher();
    moteur_documents().liberer_donnees();
    services_documents().liberer_modeles();
    installer_service_impression(nullptr);
    // The dialogs, like the clock below, are installed by address and are members of this fixture,
    // so they must be uninstalled before it is destroyed.
    installer_dialogues(nullptr);
    fixer_competition_ouverte(false);
    installer_horloge(nullptr);
    oublier_colonnes();
    // Symbols outlive the fixture; a value left on them would carry this test's objects into the
    // next one.
    for (const char* m : {"modele_tableau", "rencontre"}) setqq(StrToSym(m), nullptr);
    DocumentsTableauxEssai::TearDown();
  }
  // This run's columns, widths and page format of the bracket documents.
  static void oublier_colonnes() {
    // The settings hang on a global symbol, hence the clearing both before and after a test. The
    // null is the value, the last argument the property's name.
    for (const char* c : {"champs_tab_select", "champs_tab_taille", "champs_tab_format"})
      put_prop(StrToSym("formats_tireur"), nullptr, StrToSym(c));
  }
  static void cliquer(FenetreQt& qt, const char* nom) { essai::cliquer_bouton_nomme(qt, nom); }
  essai::GardeServices garde_;
  DialoguesEnregistres dialogues_;
  // The footer's date and time, the same on every run.
  HorlogeManuelle horloge_{DateHeure{2026, 3, 14, 9, 30, 0, 0}};
};

TEST_F(DocumentsFenetreTableaux, TheBracketFromTheDocMenuIsWrittenAsASoundPdf) {
  table_de_64();
  FenetreQt fen(fenetre_tableaux());
  const std::string pdf = essai::dossier_sortie() + "/tables_window_bracket.pdf";
  // Removes an earlier run's file, so that finding one later proves this run wrote it; a missing
  // file is no error here.
  std::filesystem::remove(pdf);
  int pages = 0;
  // Set only inside the lambdas, so a window that never opens fails the test instead of passing
  // unnoticed.
  bool options = false, document = false;
  // The bracket options dialog: confirmed as it opens (the table of 64 to its final).
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    // The reference cast throws if another window comes up at this point, which pins the order of
    // the two answers: options first, then the document.
    auto& o = dynamic_cast<TChoixTableauFiche&>(f);
    options = true;
    FenetreQt qo(o);
    qo.show();
    cliquer(qo, "Button1");
  }));
  // The document window: its PDF button, the file chosen in the save dialog.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    auto& w = dynamic_cast<Tfiche_imp&>(f);
    document = true;
    FenetreQt qw(w);
    qw.resize(860, 1000);
    qw.show();
    EXPECT_EQ(moteur_documents().typedoc, "tableau");
    // Read while the document is still laid out; the finished file is checked against this count.
    pages = moteur_documents().nbpages;
    // Queued before the click, because the click itself opens the save dialog and needs its answer
    // waiting.
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(pdf));
    cliquer(qw, "BtnPdf");
  }));
  QMenu* m = menu_doc(fen);
  ASSERT_NE(m, nullptr);
  QAction* a = action(m, texte_maj("tableau") + "...");
  ASSERT_NE(a, nullptr);
  a->trigger();
  QApplication::processEvents();
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  EXPECT_TRUE(options);
  ASSERT_TRUE(document);
  ASSERT_GE(pages, 2);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  essai::verifier_fichier_pdf(pdf, "tables_window_bracket", pages);
}

TEST_F(DocumentsFenetreTableaux,
       TheFormulasMultiTableRowsAreOfferedByTheDocMenuAndMakeTheirDocument) {
  table_de_64();
  // Builds a row as text and reads it into an object; a null max_min leaves that property out. The
  // third call below gives {[serie a] [nom_etendu "Petits tableaux"] [liste_tab_a_imp (((a8 a2)))]
  // [max_min (16 8)]}.
  auto rangee = [&](const char* serie, const char* nom, const char* tables, const char* max_min) {
    Alo* r = garder(StrToAlo(std::string("{[serie ") + serie + "] [nom_etendu \"" + nom +
                             "\"] [liste_tab_a_imp " + tables + "]" +
                             (max_min ? std::string(" [max_min ") + max_min + "]" : "") + "}"));
    ligne_formule("multi_affichage", r);
  };
  rangee("a", "Huitiemes et suite", "(((a16 a2)))", nullptr);
  rangee("global", "Tout le tableau", "(((a64 a2)))", nullptr);
  rangee("a", "Petits tableaux", "(((a8 a2)))", "(16 8)");  // not for 50 fencers
  FenetreQt fen(fenetre_tableaux());
  const std::string pdf = essai::dossier_sortie() + "/tables_window_multi.pdf";
  std::filesystem::remove(pdf);
  Alo* liste = nullptr;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    FenetreQt qw(f);
    qw.show();
    EXPECT_EQ(moteur_documents().typedoc, "tableau");
    // A copy, so the check after the window has closed does not depend on the model's lifetime;
    // the test frees it itself.
    liste = copytree(get_prop(moteur_documents().modele, StrToSym("liste_tab_a_imp")));
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(pdf));
    cliquer(qw, "BtnPdf");
  }));
  QMenu* m = menu_doc(fen);
  QAction* plusieurs = action(m, texte_maj("ces_tableaux"));
  ASSERT_NE(plusieurs, nullptr);
  ASSERT_NE(plusieurs->menu(), nullptr);
  EXPECT_TRUE(plusieurs->isEnabled());
  std::vector<std::string> offerts;
  for (QAction* a : plusieurs->menu()->actions())
    offerts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  // The global row comes first although it was added second, then a separator and the row of
  // series a. The (16 8) row is absent, 50 being outside those bounds.
  EXPECT_EQ(offerts, (std::vector<std::string>{"Tout le tableau", "-", "Huitiemes et suite"}));
  action(plusieurs->menu(), "Huitiemes et suite")->trigger();
  QApplication::processEvents();
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  // Both answers, the document window and the save dialog, were used: this path asks for no
  // options dialog.
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  // The chosen row's own list, not the global row's (((a64 a2))), reached the document's model.
  EXPECT_EQ(AloToTexte(liste), "(((a16 a2)))");
  liberer(liste);
  const std::string qpdf = essai::sortie_commande("qpdf --check '" + pdf + "'");
  EXPECT_NE(qpdf.find("No syntax or stream encoding errors"), std::string::npos) << qpdf;
}

}  // namespace
}  // namespace valdore
