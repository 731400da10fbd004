// The option dialogs of the pool documents as a person uses them: the pool-sheets dialog
// reached from the pools window's item, the range of pools typed into its field (a range past
// the last pool printing up to the last, one that holds no pool printing nothing), OK clicked;
// the pools dialog's options stored on close, its ranking box, cancel; pictures of both.
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/pool_documents.h"
#include "pools/pool_fixture.h"
#include "pools/pool_store.h"
#include "pools/windows/pool_document_options.h"
#include "services/document_services.h"
#include "support/document_stand_ins.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"

#include <QCheckBox>
#include <QLineEdit>

#include <string>
#include <vector>

namespace valdore {
namespace {

// Drives the two option dialogs of the pool documents and checks the documents they lead to. The
// fixture sets up a round of six pools of five fencers and installs docs_ as the document service,
// which counts the documents opened and keeps the last one. Each test opens a dialog by its menu
// item's name, types or clicks in it, then reads docs_ after it has closed. Stored options are
// read from a symbol's value instead.
class OptionsDocumentsPoules : public essai::PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_dialogues_documents_poules_fenetres();
    installer_services_documents(&docs_);
    tour(6);
    etat("poules", "en_cours", 1);
    for (int p = 1; p <= 6; ++p) {
      Alo* l = nullptr;
      for (int i = 5; i >= 1; --i)
        l = cons(tireur(10 * p + i, "T" + std::to_string(10 * p + i)), l);
      Alo* x = poule(1, p, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      mettre_poule_cache(1, p, x);
    }
  }
  void TearDown() override {
    // Symbol values do not belong to the fixture object, so they are cleared here; otherwise the
    // options stored by one test could show up in the next.
    for (const char* m : {"feuille_poule", "modele_poule_resu", "modele_poule_const"})
      setqq(sym(m), nullptr);
    PoulesEssai::TearDown();
  }
  static void cocher(DialogueFicheQt& d, const Controle& c) {
    auto* k = qobject_cast<QCheckBox*>(d.widget_de(c));
    ASSERT_NE(k, nullptr);
    // click() toggles the box and emits clicked as a mouse click does, which setChecked would not;
    // a ticked box therefore becomes unticked.
    k->click();
    QApplication::processEvents();
  }
  static std::vector<int> numeros(Alo* l) {
    std::vector<int> r;
    // The walk stops at the first value that is not a list cell, so an empty list gives an empty
    // vector.
    for (Alo* c = l; consp(c); c = cdr(c)) r.push_back(EntToInt(car(c)));
    return r;
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  essai::DocumentsRecus docs_;
};

TEST_F(OptionsDocumentsPoules, TheRangeTypedForPoolSheetsIsKeptWithinTheRound) {
  struct Cas {
    const char* texte;
    std::vector<int> poules;  // empty: no document
  };
  // The round has pools 1 to 6: 1-99999999 is cut at 6, and an underscore separates as a dash
  // does. 5-2 runs backwards and 8-9 starts past the last pool, so neither holds a pool.
  for (const Cas& c : {Cas{"1-99999999", {1, 2, 3, 4, 5, 6}}, Cas{"2_4", {2, 3, 4}}, Cas{"3", {3}},
                       Cas{"5-2", {}}, Cas{"8-9", {}}}) {
    // All cases share one fixture, so the count restarts for each and must end at 0 or 1.
    docs_.ouverts = 0;
    ASSERT_TRUE(essai::agir_sur_fenetre<TLireFeuillePoulesFiche>(
        [&] { EXPECT_TRUE(commande_document_poules("MenuFeuillesPoulesADefinir")); },
        [&](DialogueFicheQt& d, TLireFeuillePoulesFiche& f) {
          EXPECT_TRUE(f.EditPoules.visible());
          // The field proposes the whole round on each opening, whatever range the previous case
          // typed.
          EXPECT_EQ(f.EditPoules.saisie(), "1-6");
          essai::taper_champ(d, f.EditPoules, c.texte);
          if (std::string(c.texte) == "1-99999999")
            EXPECT_FALSE(essai::capturer(d, "pool_sheets_options").empty());
          essai::cliquer_bouton(d, f.BtnOK);
        }))
        << c.texte;
    // dernier is not reset between cases, so after an empty range it could still be the previous
    // case's document; only the count is checked.
    if (c.poules.empty()) {
      EXPECT_EQ(docs_.ouverts, 0) << c.texte;
      continue;
    }
    ASSERT_EQ(docs_.ouverts, 1) << c.texte;
    EXPECT_EQ(get_prop(docs_.dernier, sym("type")), sym("poule_sheets"));
    EXPECT_EQ(numeros(get_prop(docs_.dernier, sym("les_entites_a_imp"))), c.poules) << c.texte;
  }
}

TEST_F(OptionsDocumentsPoules, ThePoolsDialogStoresItsOptionsOnCloseAndMakesTheDocumentOnOk) {
  ASSERT_TRUE(essai::agir_sur_fenetre<TLirePouClasFiche>(
      [&] { commande_document_poules("PouleEtClasADefinir"); },
      [&](DialogueFicheQt& d, TLirePouClasFiche& f) {
        // This item opens the dialog with the box disabled and unticked, while PoulesConstituees1
        // below opens it ticked.
        EXPECT_FALSE(f.CheckBoxConstituees.actif());
        EXPECT_FALSE(f.CheckBoxConstituees.coche());
        EXPECT_FALSE(f.PanelBas.visible()) << "the pages panel belongs to display stations";
        EXPECT_TRUE(f.CheckBoxArbitres.coche());
        EXPECT_EQ(f.EditPoules.saisie(), "1-6");
        // The box starts ticked, so this one click is what makes arbitre false in the document.
        cocher(d, f.CheckBoxArbitres);
        essai::taper_champ(d, f.EditPoules, "2-99999");
        EXPECT_FALSE(essai::capturer(d, "pools_document_options").empty());
        essai::cliquer_bouton(d, f.BtnOK);
      }));
  ASSERT_EQ(docs_.ouverts, 1);
  Alo* m = docs_.dernier;
  EXPECT_EQ(get_prop(m, sym("type")), sym("poule"));
  EXPECT_EQ(get_prop_entier(m, sym("de")), 2);
  // The typed 99999 is brought down to the last pool, 6, in the document.
  EXPECT_EQ(get_prop_entier(m, sym("a")), 6);
  EXPECT_EQ(get_prop(m, sym("arbitre")), sym_faux());
  EXPECT_EQ(get_prop_entier(m, sym("nbPoulesPage")), 100);
  EXPECT_EQ(get_prop_entier(m, sym("lignes")), 0);
  EXPECT_EQ(get_prop(m, sym("champs")), sym("champs_info_pou"));
  // The whole round is stored as up to 1000; cancel keeps the options shown, no document.
  ASSERT_TRUE(essai::agir_sur_fenetre<TLirePouClasFiche>(
      [&] { commande_document_poules("PoulesConstituees1"); },
      [&](DialogueFicheQt& d, TLirePouClasFiche& f) {
        EXPECT_TRUE(f.CheckBoxConstituees.coche());
        essai::taper_champ(d, f.EditPoules, "1-6");
        essai::cliquer_bouton(d, f.BtnAnnuler);
      }));
  // The count is not reset after the first dialog, so staying at 1 means that cancel opened
  // nothing.
  EXPECT_EQ(docs_.ouverts, 1);
  // Cancel leaves no new document to look at, so the options are read from the symbol that holds
  // them.
  Alo* c = val_symbole(sym("modele_poule_const"));
  EXPECT_EQ(get_prop_entier(c, sym("de")), 1);
  EXPECT_EQ(get_prop_entier(c, sym("a")), 1000);
}

}  // namespace
}  // namespace valdore
