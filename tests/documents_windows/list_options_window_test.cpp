// The list-options dialog as a person uses it: the tables ranking from the tables window's
// Doc menu (its kinds, the message key typed with blanks stored as a symbol, the grid written,
// Cancel leaving the choices on the model), a fencers' list (the selection that concerns the
// fencers chosen for "tous", the order changed then cancelled, a list losing its message key),
// the rounds of a pool ranking by kind and state, and the ranking-messages dialog (written
// back on the main station, read only on an auxiliary station).
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/list_options.h"
#include "documents/windows/list_options_window.h"
#include "documents_windows/tables_doc_menu.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_reader.h"
#include "platform/qt/qt_dialogs.h"
#include "support/document_stand_ins.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/constitution.h"
#include "tables/table_fixture.h"
#include "tables/windows/tables_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace valdore {
namespace {

// The documents layer kept as models handed over; the list options are the dialog.
class DocumentsOptions : public essai::DocumentsRecus {
 public:
  bool lire_info_liste(Alo* m) override { return fiche_info_liste().lire_info_liste(m); }
};

void cliquer(DialogueFicheQt& d, const Controle& c) { essai::cliquer_bouton_ou_case(d, c); }

std::vector<std::string> valeurs(const std::vector<ChoixListe>& l) {
  std::vector<std::string> r;
  for (const ChoixListe& c : l) r.push_back(AloToTexte(c.valeur));
  return r;
}

class OptionsListeEssai : public essai::DocumentsTableauxEssai {
 protected:
  void SetUp() override {
    DocumentsTableauxEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_services_documents(&docs_);
    installer_fenetre_tableaux();
    fixer_competition_ouverte(true);
  }
  void TearDown() override {
    fenetre_tableaux().raz_affichage();
    fenetre_tableaux().cacher();
    installer_services_documents(nullptr);
    installer_dialogues(nullptr);
    fixer_competition_ouverte(false);
    setqq(sym("modele_clas_tableau"), nullptr);
    DocumentsTableauxEssai::TearDown();
  }
  // The Doc menu's item of the tables window; `actions` run on the dialog it opens.
  bool par_menu(const std::string& legende,
                const std::function<void(DialogueFicheQt&, TFicheInfoListe&)>& actions) {
    FenetreQt fen(fenetre_tableaux());
    QAction* item = action(menu_doc(fen), legende);
    EXPECT_NE(item, nullptr) << legende;
    if (!item) return false;
    const bool montre = essai::agir_sur_fenetre<TFicheInfoListe>([&] { item->trigger(); }, actions);
    fermer_menus();
    return montre;
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_;
  DocumentsOptions docs_;
};

TEST_F(OptionsListeEssai, TheTablesRankingKindAndMessageKeyAreWrittenOnTheModel) {
  table_de_64();
  ASSERT_TRUE(
      par_menu(texte_maj("classement") + "...", [&](DialogueFicheQt& d, TFicheInfoListe& f) {
        EXPECT_EQ(valeurs(f.sortes), (std::vector<std::string>{"i", "t"}));
        EXPECT_EQ(f.ComboSorte.indice(), 1);
        EXPECT_TRUE(f.PanelMessage.visible());
        EXPECT_FALSE(f.ComboOrdre.visible()) << "orders are for lists only";
        essai::choisir_element(d, f.ComboSorte, 0);
        essai::choisir_element(d, f.ComboGrille, 2);
        essai::taper_champ(d, f.EditCle, "  Top Huit ");
        cliquer(d, f.CheckSousTitre);
        EXPECT_FALSE(essai::capturer(d, "list_options").empty());
        cliquer(d, f.BtnOK);
      }));
  ASSERT_EQ(docs_.ouverts, 1);
  Alo* m = val_symbole(sym("modele_clas_tableau"));
  EXPECT_EQ(get_prop(m, sym("typeClas")), sym("i"));
  EXPECT_EQ(get_prop(m, sym("grille")), sym("cadre"));
  EXPECT_EQ(get_prop(m, sym("message_clas")), StrToSym("Top Huit"));
  EXPECT_EQ(get_prop(m, sym("sous_titre_coche")), sym("faux"));
  // Cancel: nothing opened, the kind chosen stays on the model (the menu asks for kind T).
  ASSERT_TRUE(
      par_menu(texte_maj("classement") + "...", [&](DialogueFicheQt& d, TFicheInfoListe& f) {
        EXPECT_EQ(f.ComboSorte.indice(), 1);
        EXPECT_EQ(f.EditCle.saisie(), AloToTexte(StrToSym("Top Huit"))) << "the model's key";
        essai::choisir_element(d, f.ComboSorte, 0);
        essai::taper_champ(d, f.EditCle, "   ");
        cliquer(d, f.BtnAnnuler);
      }));
  EXPECT_EQ(docs_.ouverts, 1);
  EXPECT_EQ(get_prop(m, sym("typeClas")), sym("i"));
  EXPECT_EQ(get_prop(m, sym("message_clas")), nullptr) << "a blank key is removed";
}

TEST_F(OptionsListeEssai, AFencersListOffersItsSelectionsAndOrders) {
  tireurs(5);
  Alo* m = garder(
      StrToAlo("{[type list] [classeDeBase tireur] [selection_select tous] [message_clas cle]}"));
  std::vector<std::string> ordres;
  bool ok = true;
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheInfoListe>(
      [&] { ok = fiche_info_liste().lire_info_liste(m); },
      [&](DialogueFicheQt& d, TFicheInfoListe& f) {
        EXPECT_EQ(AloToTexte(f.sortes[static_cast<size_t>(f.ComboSorte.indice())].valeur),
                  "tireur");
        EXPECT_FALSE(f.PanelMessage.visible());
        ASSERT_FALSE(f.selections.empty());
        const std::vector<std::string> v = valeurs(f.selections);
        if (std::find(v.begin(), v.end(), "concerne_tir") != v.end())
          EXPECT_EQ(v[static_cast<size_t>(f.ComboSelection.indice())], "concerne_tir");
        ordres = valeurs(f.ordres);
        ASSERT_GE(ordres.size(), 2u);
        essai::choisir_element(d, f.ComboOrdre, 1);
        cliquer(d, f.BtnAnnuler);
      }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(AloToTexte(get_prop(m, sym("ordre_select"))), ordres[1])
      << "Cancel keeps the order chosen";
  EXPECT_EQ(get_prop(m, sym("grille")), sym("grille")) << "a model without a grid gets one";
  EXPECT_EQ(get_prop(m, sym("message_clas")), nullptr) << "a list has no ranking messages";
}

TEST_F(OptionsListeEssai, ThePoolRankingRoundDependsOnTheKindAndTheState) {
  for (int i = 0; i < 2; ++i) ligne_formule("tour_de_poules", garder(creer_objet()));
  put_prop(formule_, sym("poules"), sym("etat"));
  put_prop(formule_, IntToEnt(2), sym("nutour"));
  struct Cas {
    const char* etape;
    const char* sorte;
    int tour;
    size_t offerts;
  } cas[] = {
      {"en_cours", "t", 1, 0},      // the pools of round 2 fenced, ranking T: round 1, no choice
      {"en_cours", "i", 2, 2},      // kind I: round 2, rounds 1 and 2 offered
      {"constitution", "i", 1, 0},  // round 2 being composed
      {"en_cours", "p", 2, 0},      // kind P: no choice
  };
  for (const Cas& c : cas) {
    put_prop(formule_, sym(c.etape), sym("etatTour"));
    Alo* m = garder(StrToAlo(std::string("{[type poule_ranking] [typeClas ") + c.sorte + "]}"));
    std::vector<int> tours;
    EXPECT_EQ(tour_classement_poules(m, tours), c.tour) << c.etape << " " << c.sorte;
    EXPECT_EQ(get_prop_entier(m, sym("tour")), c.tour);
    EXPECT_EQ(tours.size(), c.offerts) << c.etape << " " << c.sorte;
  }
  Alo* m = garder(StrToAlo("{[type general_ranking] [typeClas k]}"));
  for (auto [saisi, decalage] : {std::pair{"12", 11}, {"0", 0}, {"abc", 0}}) {
    fixer_premier_rang(m, saisi);
    EXPECT_EQ(get_prop_entier(m, sym("decalage")), decalage) << saisi;
  }
}

TEST_F(OptionsListeEssai, TheRankingMessagesAreWrittenBackExceptOnAnAuxiliaryStation) {
  put_prop(competition_, StrToAlo("(\"A:1-8:finale\")"), sym("message_clas"));
  ASSERT_TRUE(essai::agir_sur_fenetre<TFicheInfoComp>(
      [] { fiche_info_comp().editer_messages_clas(); },
      [&](DialogueFicheQt& d, TFicheInfoComp& f) {
        EXPECT_EQ(f.Memo1.lignes(), (std::vector<std::string>{"A:1-8:finale"}));
        auto* e = qobject_cast<QPlainTextEdit*>(d.widget_de(f.Memo1));
        ASSERT_NE(e, nullptr);
        e->setPlainText("A:1-8:finale\n\n  B:9-16:petite finale  ");
        QApplication::processEvents();
        cliquer(d, f.BtnFermer);
      }));
  std::vector<std::string> lignes;
  for (Alo* c = get_prop(competition_, sym("message_clas")); consp(c); c = cdr(c))
    lignes.push_back(AloToTexte(car(c)));
  EXPECT_EQ(lignes, (std::vector<std::string>{"A:1-8:finale", "B:9-16:petite finale"}));
  fixer_mode_auxiliaire(true);
  ASSERT_TRUE(
      essai::agir_sur_fenetre<TFicheInfoComp>([] { fiche_info_comp().editer_messages_clas(); },
                                              [&](DialogueFicheQt& d, TFicheInfoComp& f) {
                                                EXPECT_TRUE(f.Memo1.lecture_seule());
                                                cliquer(d, f.BtnFermer);
                                              }));
  fixer_mode_auxiliaire(false);
  EXPECT_EQ(longueur(get_prop(competition_, sym("message_clas"))), 2);
}

}  // namespace
}  // namespace valdore
