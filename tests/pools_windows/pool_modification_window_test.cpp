// The manual modification window on screen, driven by clicks and keys on its Qt widgets: a
// pool with a result loaded after the red warning, a fencer moved to the reserve and back,
// a typed order checked and stored, the window closed; a wrong typed order kept for
// correction; the window grabbed offscreen with its orders panel.
#include "base/texts.h"
#include "entities/windows/search_dialog.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/pool_modification.h"
#include "pools/pool_store.h"
#include "pools/ranking_store.h"
#include "pools/round_fixture.h"
#include "pools/windows/pool_modification_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

void cliquer(FenetreQt& f, const Controle& c) {
  QApplication::processEvents();
  auto* b = qobject_cast<QAbstractButton*>(f.widget_de(c));
  ASSERT_NE(b, nullptr) << c.nom();
  ASSERT_TRUE(b->isEnabled()) << c.nom();
  b->click();
  QApplication::processEvents();
}
void taper(FenetreQt& f, const Controle& c, const std::string& t) {
  auto* w = qobject_cast<QLineEdit*>(f.widget_de(c));
  ASSERT_NE(w, nullptr) << c.nom();
  w->setFocus();
  QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(t.c_str()));
  QApplication::sendEvent(w, &k);
  QApplication::processEvents();
}

class FenetreModification : public TourEssai {
 protected:
  void SetUp() override {
    TourEssai::SetUp();
    put_prop(competition_courante(), StrToSym("oui"), StrToSym("handisport"));
    put_prop(formule_courante(), StrToSym("oui"), StrToSym("poules_dedoublables"));
    t_ = tireurs(8);
    ligne_tour(2, 2, 0, 8);
    p1_ = poule_de(1, 1, {t_[0], t_[3], t_[4], t_[7]});
    poule_de(1, 2, {t_[1], t_[2], t_[5], t_[6]});
    bout(p1_, 0, 1, 3);
    put_prop(competition_courante(), StrToAlo("(1 2)"), StrToSym("poules_a_saisir"));
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
    installer_fenetre_modification_poules();
  }
  void TearDown() override { TourEssai::TearDown(); }
  // The next question answered by a click on its button (btnOUI, btnNON); its text kept.
  void repondre(const char* bouton) {
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([this, bouton](Fiche& f) {
      FenetreQt q(f);
      q.synchroniser();
      QApplication::processEvents();
      auto* b = q.findChild<QPushButton*>(bouton);
      ASSERT_NE(b, nullptr) << bouton;
      std::string lignes;
      if (auto* d = dynamic_cast<TFicheDialogue*>(&f))
        for (const std::string& l : d->lignes()) lignes += l + "|";
      questions_.push_back(lignes);
      b->click();
      QApplication::processEvents();
    }));
  }
  std::vector<Alo*> t_;
  Alo* p1_ = nullptr;
  std::vector<std::string> questions_;
  GardeServices garde_;
};

TEST_F(FenetreModification, APoolIsLoadedChangedWithATypedOrderAndStored) {
  std::string png;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    auto& m = dynamic_cast<TFichModPoule&>(f);
    FenetreQt fenetre(m);
    fenetre.synchroniser();
    QApplication::processEvents();
    EXPECT_EQ(phase(), "poules constitution 1");
    EXPECT_TRUE(modification_poules_ouverte());
    EXPECT_TRUE(m.CheckDedoubler.visible());
    EXPECT_FALSE(m.BtnSortir.actif());
    // A wrong number: told, nothing loaded.
    taper(fenetre, m.EditNumero, "9");
    cliquer(fenetre, m.btnOK);
    EXPECT_EQ(m.numero, 0);
    m.EditNumero.fixer_saisie("");
    // Pool 1 has a result: the red warning, even though it is still to enter.
    taper(fenetre, m.EditNumero, "1");
    repondre("btnOUI");
    cliquer(fenetre, m.btnOK);
    ASSERT_EQ(m.numero, 1);
    EXPECT_EQ(m.ListBox1.nombre(), 4);
    EXPECT_EQ(m.btnOK.legende(), texte_maj("fermer_poule"));
    // The second fencer to the reserve and back: he ends the sheet.
    m.ListBox1.cliquer_par_utilisateur(1);
    cliquer(fenetre, m.BtnSortir);
    EXPECT_EQ(m.ListBox2.nombre(), 1);
    m.ListBox2.cliquer_par_utilisateur(0);
    cliquer(fenetre, m.BtnEntrer);
    EXPECT_EQ(m.ListBox1.objet(3), t_[3]);
    // A wheelchair competition's pool shows its order, the fencers kept in their order; the
    // order cleared and typed again.
    EXPECT_TRUE(m.CheckChoixODM.coche());
    EXPECT_TRUE(m.PanelBasModifPoule.visible());
    EXPECT_EQ(m.RadioGroupReordonne.indice(), 1);
    EXPECT_FALSE(m.EditODM1.saisie().empty());
    cliquer(fenetre, m.BtnClear);
    EXPECT_EQ(m.EditODM1.saisie(), "");
    taper(fenetre, m.EditODM1, "1-2 3-4 1-3 2-4 1-4 2-3");
    fenetre.synchroniser();
    QApplication::processEvents();
    png = capturer(fenetre, "pool_modification_window");
    cliquer(fenetre, m.btnOK);
    EXPECT_EQ(m.numero, 0);
    cliquer(fenetre, m.btnfermer);
  }));
  ASSERT_TRUE(modifier_poules());
  EXPECT_FALSE(png.empty());
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_NE(questions_[0].find(texte("poule_saisie")), std::string::npos) << questions_[0];
  EXPECT_FALSE(modification_poules_ouverte());
  EXPECT_EQ(phase(), "poules en_cours 1");
  Alo* p = poule_en_cache(1, 1);
  ASSERT_NE(p, p1_);
  EXPECT_EQ(AloToTexte(get_prop(p, StrToSym("ordre_des_matches"))), "(1 2 3 4 1 3 2 4 1 4 2 3)");
  EXPECT_EQ(nieme(get_prop(p, StrToSym("les_tir_feuille")), 3), t_[3]);
  EXPECT_EQ(AloToTexte(get_prop(competition_courante(), StrToSym("poules_a_saisir"))), "(1 2)");
}

TEST_F(FenetreModification, AFencerInNoPoolIsFoundByTheEntitySearchAndAdded) {
  Alo* hors = tireurs(9)[8];  // a ninth fencer, in no pool
  Alo* l = nullptr;
  for (int k = 7; k >= 0; --k)
    l = cons(liste3(StrToSym("q"), IntToEnt(k + 1), t_[static_cast<size_t>(k)]), l);
  enregistrer_classement("claspou_init_1.txt", 1, l);
  bool propose = false;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    auto& m = dynamic_cast<TFichModPoule&>(f);
    FenetreQt fenetre(m);
    fenetre.synchroniser();
    taper(fenetre, m.EditNumero, "2");
    repondre("btnOUI");  // the pool is still to enter
    cliquer(fenetre, m.btnOK);
    ASSERT_EQ(m.numero, 2);
    // The entity search offers the fencers in no pool; the ninth is chosen.
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& r) {
      auto& c = dynamic_cast<TchercheEnt&>(r);
      for (int i = 0; i < c.ListBox1.nombre(); ++i)
        if (c.ListBox1.objet(i) == hors) {
          c.ListBox1.fixer_indice(i);
          propose = true;
        }
      c.ButtonOK.cliquer();
    }));
    cliquer(fenetre, m.btnajout);
    EXPECT_EQ(m.ListBox1.nombre(), 5);
    EXPECT_EQ(m.ListBox1.objet(4), hors);
    cliquer(fenetre, m.btnOK);
    cliquer(fenetre, m.btnfermer);
  }));
  ASSERT_TRUE(modifier_poules());
  EXPECT_TRUE(propose);
  EXPECT_EQ(longueur(get_fic_clas("claspou_init_1.txt")), 9);
  EXPECT_EQ(nieme(get_prop(poule_en_cache(1, 2), StrToSym("les_tir_feuille")), 4), hors);
}

TEST_F(FenetreModification, AWrongTypedOrderIsKeptForCorrection) {
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    auto& m = dynamic_cast<TFichModPoule&>(f);
    FenetreQt fenetre(m);
    fenetre.synchroniser();
    taper(fenetre, m.EditNumero, "2");
    repondre("btnOUI");  // the mild question: no result in pool 2
    cliquer(fenetre, m.btnOK);
    ASSERT_EQ(m.numero, 2);
    cliquer(fenetre, m.BtnClear);
    taper(fenetre, m.EditODM1, "1-2 3-4 1-3 2-4 1-4");
    repondre("btnOUI");  // correct it
    cliquer(fenetre, m.btnOK);
    EXPECT_EQ(m.numero, 2);
    repondre("btnNON");  // no: stored with an order chosen automatically
    cliquer(fenetre, m.btnOK);
    EXPECT_EQ(m.numero, 0);
    cliquer(fenetre, m.btnfermer);
  }));
  modifier_poules();
  ASSERT_EQ(questions_.size(), 3u);
  EXPECT_EQ(questions_[0].find(texte("poule_saisie")), std::string::npos) << questions_[0];
  EXPECT_NE(questions_[1].find(texte("corriger_odm_incorrect")), std::string::npos)
      << questions_[1];
  EXPECT_EQ(poule_en_cache(1, 1), p1_);
}

// Orders loaded from files (one with "/" splits the pool, one without does not), saved, and
// the split pool stored with its two typed orders.
TEST_F(FenetreModification, OrderFilesSplitThePoolOverTwoPistes) {
  DossierTemporaire d;
  const std::string deux = d.chemin() + "/deux.txt", un = d.chemin() + "/un.txt",
                    sortie = d.chemin() + "/sortie.txt";
  ASSERT_TRUE(ecrire_fichier_ordre(deux, "1-2 1-3 1-4", "3-4 2-4 2-3", true));
  ASSERT_TRUE(ecrire_fichier_ordre(un, "1-2 3-4 1-3 2-4 1-4 2-3", "", false));
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
    auto& m = dynamic_cast<TFichModPoule&>(f);
    FenetreQt fenetre(m);
    fenetre.synchroniser();
    taper(fenetre, m.EditNumero, "2");
    repondre("btnOUI");
    cliquer(fenetre, m.btnOK);
    ASSERT_EQ(m.numero, 2);
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(un));
    cliquer(fenetre, m.BtnCharger);
    EXPECT_FALSE(m.CheckDedoubler.coche());
    EXPECT_EQ(m.EditODM1.saisie(), "1-2 3-4 1-3 2-4 1-4 2-3");
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(deux));
    cliquer(fenetre, m.BtnCharger);
    EXPECT_TRUE(m.CheckDedoubler.coche());
    EXPECT_TRUE(m.EditODM2.visible());
    EXPECT_EQ(m.EditODM2.saisie(), "3-4 2-4 2-3");
    EXPECT_EQ(m.LabelODM1.legende(), texte_maj("ordre_matches") + " - " + texte("piste") + " A");
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(sortie));
    cliquer(fenetre, m.BtnSave);
    cliquer(fenetre, m.btnOK);
    EXPECT_EQ(m.numero, 0);
    cliquer(fenetre, m.btnfermer);
  }));
  ASSERT_TRUE(modifier_poules());
  std::string a, b;
  ASSERT_TRUE(lire_fichier_ordre(sortie, a, b));
  EXPECT_EQ(b, "3-4 2-4 2-3");
  EXPECT_EQ(AloToTexte(get_prop(poule_en_cache(1, 2), StrToSym("ordre_des_matches"))),
            "((1 2 1 3 1 4) (3 4 2 4 2 3))");
}

}  // namespace
}  // namespace valdore::essai
