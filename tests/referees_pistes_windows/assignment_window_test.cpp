// The referee assignment window as a person uses it, on screen: opened through the subsystem's
// seam for the pools of a round, referees added from the menu, the automatic search started
// by its button (its questions answered in their dialogs), the best state taken, a referee
// placed and removed by hand, a report written, and the assignment written into the pools on
// closing. Pictures of the window before and after a search, of the criteria panel and of a
// report's window are written to the test output folder.
#include "base/texts.h"
#include "competition/competition_file.h"
#include "entities/windows/multi_selection.h"
#include "entities/windows/table_window.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/colours_fonts.h"
#include "platform/desktop.h"
#include "platform/os.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/pool_fixture.h"
#include "pools/pool_store.h"
#include "referees_pistes/assignment_fixture.h"
#include "referees_pistes/assignment_reports.h"
#include "referees_pistes/assignment_rows.h"
#include "referees_pistes/assignment_window_seam.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/windows/assignment_window.h"
#include "services/document_services.h"
#include "support/field_typing.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "tables/constitution.h"
#include "tables/piste_queries.h"
#include "tables/table_documents.h"
#include "tables/table_fixture.h"
#include "tables/table_store.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"
#include "ui/typed_edit_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace valdore {
namespace {

// Answers the program's dialogs as they come, one action each, in order.
class Repondeur {
 public:
  using Action = std::function<void(DialogueFicheQt&, TFicheDialogue&)>;
  explicit Repondeur(std::vector<Action> actions) : etat_(std::make_shared<Etat>()) {
    etat_->actions = std::move(actions);
    std::weak_ptr<Etat> faible = etat_;
    etat_->sonder = [faible] {
      auto e = faible.lock();
      if (!e || e->suivante >= e->actions.size()) return;
      auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
      auto* f = d ? dynamic_cast<TFicheDialogue*>(d->fiche()) : nullptr;
      if (f && d != e->dernier.data()) {
        e->dernier = d;
        d->synchroniser();
        QApplication::processEvents();
        if (std::getenv("VALDORE_TRACE_DIALOGUES"))
          std::fprintf(stderr, "dialog %zu/%zu: %s\n", e->suivante, e->actions.size(),
                       (f->legende() + " / " +
                        (f->RadioGroupChoix.elements().empty() ? std::string("-")
                                                               : f->RadioGroupChoix.elements()[0]) +
                        " ok=" + std::to_string(f->btnOk.visible()) + " / " +
                        (f->MemoDial.lignes().empty() ? "" : f->MemoDial.lignes()[0]))
                           .c_str());
        e->actions[e->suivante++](*d, *f);
      }
      QTimer::singleShot(10, qApp, e->sonder);
    };
    QTimer::singleShot(0, qApp, etat_->sonder);
  }
  size_t repondus() const { return etat_->suivante; }

 private:
  struct Etat {
    std::vector<Action> actions;
    size_t suivante = 0;
    QPointer<DialogueFicheQt> dernier;
    std::function<void()> sonder;
  };
  std::shared_ptr<Etat> etat_;
};

Repondeur::Action oui() {
  return [](DialogueFicheQt& d, TFicheDialogue& f) { essai::cliquer_bouton(d, f.btnOUI); };
}
Repondeur::Action ok() {
  return [](DialogueFicheQt& d, TFicheDialogue& f) { essai::cliquer_bouton(d, f.btnOk); };
}

class AffectationEcran : public essai::PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_bureau(&bureau_);
    installer_services_arbitres_pistes();
    installer_fenetre_affectation_arbitres();
    dossiers_competition().competition = dossier_.chemin();
    tour(4);
    etat("poules", "en_cours", 1);
    Alo* nations[6];
    for (int n = 0; n < 6; ++n)
      nations[n] = nation(n + 1, std::string("NAT") + static_cast<char>('A' + n));
    // Four pools at 9:00 on pistes 1 to 4: pool p has fencers of nations p and p + 1.
    for (int p = 1; p <= 4; ++p) {
      Alo* l = nullptr;
      for (int i = 5; i >= 1; --i)
        l = cons(tireur(10 * p + i, "T" + std::to_string(10 * p + i), nations[(p - 1 + i % 2) % 6]),
                 l);
      Alo* x = poule(1, p, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      put_prop(x, nouveau_moment(9, 0), sym("heure"));
      put_prop(x, StrToChaine(std::to_string(p)), sym("piste_no"));
      mettre_poule_cache(1, p, x);
      poules_.push_back(x);
    }
    // Ten present referees, of nations A to F.
    for (int r = 0; r < 10; ++r) {
      Alo* a = entite("arbitre", 100 + r,
                      "[nom \"Arbitre" + std::to_string(r) + "\"] [presence present]");
      put_prop(a, nations[r % 6], sym("nation1"));
      arbitres_.push_back(a);
    }
  }
  void TearDown() override {
    installer_fenetre_affectation(nullptr);
    installer_bureau(nullptr);
    dossiers_competition().competition.clear();
    PoulesEssai::TearDown();
  }
  // Waits for the search, the window's timer continuing it, until it has finished.
  static void finir_recherche(TAffectationArbi& f) {
    for (int i = 0; i < 100 && (f.recherche_en_cours() || !f.BtnAddSolutions.visible()); ++i) {
      f.attendre_recherche();
      f.TimerArbitres.declencher();
      QApplication::processEvents();
    }
  }
  // A table A8 of four bouts at 10:00 between fencers of nations A and B (those of referees 0
  // and 1), in the tables' cache.
  Alo* tableau_a8() {
    Alo* t = creer_objet();
    put_prop(t, StrToSym("A8"), sym("nom"));
    put_prop(t, IntToEnt(8), sym("taille"));
    Alo* matchs = nullptr;
    for (int k = 4; k >= 1; --k) {
      Alo* t1 = tireur(300 + k, "V" + std::to_string(k), get_prop(arbitres_[0], sym("nation1")));
      Alo* t2 = tireur(400 + k, "W" + std::to_string(k), get_prop(arbitres_[1], sym("nation1")));
      matchs = cons(essai::match_a_heure(t1, t2, nullptr, k, 10), matchs);
    }
    put_prop(t, matchs, sym("les_matches"));
    mettre_tableau_en_cache(t);
    return t;
  }
  // The window opened for the four pools (referee 5 already on pool 1, so the opening asks
  // nothing), every present referee added from the menu; after the actions, closed taking
  // the assignment when asked.
  bool ouvrir_poules_avec_tous(
      const std::function<void(DialogueFicheQt&, TAffectationArbi&)>& actions) {
    put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));
    return essai::agir_sur_fenetre<TAffectationArbi>(
        [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
        [&](DialogueFicheQt& d, TAffectationArbi& f) {
          d.action_de(*f.AjoutTous)->trigger();
          QApplication::processEvents();
          actions(d, f);
          Repondeur fin({ok()});
          d.close();
          QApplication::processEvents();
        });
  }
  // The row of the referee grid that shows the referee (0 when none).
  static int ligne_de(TAffectationArbi& f, Alo* entite) {
    for (int r = 1; r < f.StringGridArbi.nb_lignes(); ++r) {
      auto* a = static_cast<ArbitreAffect*>(f.StringGridArbi.objet(0, r));
      if (a && a->entite == entite) return r;
    }
    return 0;
  }
  // The five criteria sub-panels enabled in the colour of buttons (on), or greyed and
  // disabled, as the toolkit shows them.
  static void criteres_actifs(DialogueFicheQt& d, TAffectationArbi& f, bool on) {
    EXPECT_TRUE(f.PanelCriteres.est_montre());
    EXPECT_EQ(d.widget_de(f.PanelCriteres)->isEnabled(), on);
    for (Panneau* p : {&f.PanelTrackNat, &f.PanelTrackGroupes, &f.PanelTrackQuarts,
                       &f.PanelTrackAutres, &f.PanelCheckHoraire}) {
      EXPECT_EQ(p->actif(), on) << p->nom();
      EXPECT_EQ(p->couleur(), on ? couleurs::face_bouton : couleurs::gris) << p->nom();
      EXPECT_EQ(d.widget_de(*p)->isEnabled(), on) << p->nom();
    }
    EXPECT_EQ(f.PanelTrackNat.visible(), on);
    EXPECT_EQ(f.PanelTrackAutres.visible(), on);
    EXPECT_EQ(f.PanelCheckHoraire.visible(), on);
    if (!on)
      EXPECT_FALSE(d.widget_de(*f.barres[0])->isEnabled() &&
                   d.widget_de(*f.barres[0])->isVisible());
  }
  static bool conflit(Alo* arbitre, Alo* p) {
    for (Alo* t = get_prop(p, sym("les_tir_cons")); consp(t); t = cdr(t))
      if (get_prop(car(t), sym("nation1")) == get_prop(arbitre, sym("nation1"))) return true;
    return false;
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  BureauEnregistreur bureau_;
  std::vector<Alo*> poules_, arbitres_;
};

TEST_F(AffectationEcran, TheSearchFillsThePoolsWithoutConflictAndClosingWritesThem) {
  // Pool 1 already has referee 5 (nation F): the window adds the referees standing somewhere.
  put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] {
        essai::agir_sur_fenetre<TAffectArbiChoixTableaux>(
            [] { services_arbitres().affecter_arbitres(true, nullptr); },
            [](DialogueFicheQt& dc, TAffectArbiChoixTableaux& c) {
              EXPECT_EQ(c.EditA.saisie(), "4");
              essai::cliquer_bouton(dc, c.BtnOk);
            });
      },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        ASSERT_EQ(f.contexte().lignes.size(), 4u);
        EXPECT_LE(f.contexte().liste.size(), 1u);
        EXPECT_EQ(f.StringGridMatches.cellule(7, 1), texte_arbitre_court(f.contexte(), 0, 0));
        // Every present referee, from the menu.
        d.action_de(*f.AjoutTous)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(f.contexte().liste.size(), 10u);
        essai::cliquer_bouton(d, f.BtnArbiPlus);
        EXPECT_EQ(f.EditNbArbiParMatch.legende(), "2");
        // The status bar's panels: pools to assign, referees, pistes, hours.
        EXPECT_EQ(f.StatusPanel0.legende(), message_nombre("il_y_a", sym("poule"), 4, nullptr));
        EXPECT_EQ(f.StatusPanel1.legende(), message_nombre("il_y_a", sym("arbitre"), 10, nullptr));
        EXPECT_EQ(f.StatusPanel2.legende(), message_nombre("il_y_a", sym("piste"), 4, nullptr));
        Alo* heures = liste1(StrToChaine(texte_pluriel("heure")));
        EXPECT_EQ(f.StatusPanel3.legende(), message("nombre_de", heures) + " : 1");
        liberer(heures);
        EXPECT_NE(f.StatusPanel0.legende().find('4'), std::string::npos)
            << f.StatusPanel0.legende();
        EXPECT_NE(f.StatusPanel2.legende(), f.StatusPanel0.legende());
        EXPECT_TRUE(f.StatusPanel3.est_montre());
        // Two referees a pool: the group A panel is offered.
        EXPECT_TRUE(f.PanelTrackGroupes.visible());
        criteres_actifs(d, f, true);
        EXPECT_FALSE(essai::capturer(d, "assignment_window_before_search").empty());
        EXPECT_FALSE(
            essai::capturer(*d.widget_de(f.PanelCriteres), "assignment_criteria_panel").empty());
        // The search: its question, then "continue the assignment" (pool 1 has a referee).
        f.fixer_graine(17);
        Repondeur r({oui(), ok()});
        essai::cliquer_bouton(d, f.BtnAffecterArbi1);
        EXPECT_EQ(r.repondus(), 2u);
        EXPECT_TRUE(f.PanelExecution.visible());
        // While the search runs, and while its results wait, the criteria are greyed.
        criteres_actifs(d, f, false);
        finir_recherche(f);
        ASSERT_TRUE(f.BtnAddSolutions.visible());
        criteres_actifs(d, f, false);
        EXPECT_FALSE(essai::capturer(d, "assignment_window_search_results").empty());
        // The best state analysed in detail, in the help window.
        fiche_aide().MemoAide.vider();
        essai::cliquer_bouton(d, *f.BtnsAnalyser[0]);
        std::string analyse;
        for (const std::string& x : fiche_aide().MemoAide.lignes()) analyse += x + "\n";
        EXPECT_NE(analyse.find("***************"), std::string::npos) << analyse;
        fiche_aide().cacher();
        essai::cliquer_bouton(d, f.BtnAddSolutions);
        EXPECT_FALSE(f.PanelExecution.visible());
        criteres_actifs(d, f, true);
        EXPECT_NE(f.LabelRemplissage.legende().find("100%"), std::string::npos)
            << f.LabelRemplissage.legende();
        EXPECT_FALSE(essai::capturer(d, "assignment_window_after_search").empty());
        // Closing: the changed assignment is taken ("PrendreCetteAffect", preselected).
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
  for (Alo* p : poules_) {
    Alo* l = get_prop(p, sym("arbitre"));
    ASSERT_EQ(longueur(l), 2) << AloToTexte(l);
    for (Alo* a = l; consp(a); a = cdr(a)) EXPECT_FALSE(conflit(car(a), p));
    EXPECT_EQ(get_prop(p, sym("arbitreTMP")), nullptr);
  }
}

TEST_F(AffectationEcran, ByHandTheRulesHoldAndUndoGoesBack) {
  put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        d.action_de(*f.AjoutTous)->trigger();
        essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);
        ASSERT_TRUE(f.PrendreArbitreSel.visible());
        // Referee 0 (nation A) on pool 1 (nations A and B) is refused; referee 2 (C) goes.
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[0]));
        f.StringGridMatches.selectionner_par_utilisateur(3, 1);
        Repondeur refus({ok()});
        essai::cliquer_bouton(d, f.PrendreArbitreSel);
        EXPECT_EQ(refus.repondus(), 1u);
        EXPECT_EQ(f.etat_courant().entrees[0].places[1], -1);
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
        essai::cliquer_bouton(d, f.PrendreArbitreSel);
        EXPECT_GE(f.etat_courant().entrees[0].places[1], 0);
        EXPECT_EQ(f.nb_undo(), 1u);
        ASSERT_TRUE(f.Enlever2.visible());
        essai::cliquer_bouton(d, f.Enlever2);
        EXPECT_EQ(f.etat_courant().entrees[0].places[1], -1);
        essai::cliquer_bouton(d, f.BtnUndo);
        EXPECT_GE(f.etat_courant().entrees[0].places[1], 0);
        // A search whose worker cannot start: said, and the window back to editing.
        ASSERT_TRUE(f.BtnAffecterArbi1.visible());
        ASSERT_TRUE(f.BtnAffecterArbi1.actif());
        RechercheAffectation::echec_demarrage_essai() = true;
        Repondeur echec({oui(), ok(), ok()});
        essai::cliquer_bouton(d, f.BtnAffecterArbi1);
        EXPECT_EQ(echec.repondus(), 3u);
        EXPECT_FALSE(f.PanelExecution.visible());
        EXPECT_TRUE(f.StringGridMatches.visible());
        criteres_actifs(d, f, true);
        EXPECT_FALSE(RechercheAffectation::echec_demarrage_essai());
        // A report of the referees of each pool, written and opened.
        d.action_de(*f.Matchesetarbitres1)->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(bureau_.documents().empty());
        std::ifstream in(bureau_.documents().back(), std::ios::binary);
        std::stringstream t;
        t << in.rdbuf();
        EXPECT_NE(t.str().find("Arbitre5"), std::string::npos);
        // Closing without keeping the change.
        Repondeur fin({[](DialogueFicheQt& dd, TFicheDialogue& ff) {
          ff.RadioGroupChoix.fixer_indice(1);
          dd.synchroniser();
          essai::cliquer_bouton(dd, ff.btnOk);
        }});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
  EXPECT_EQ(longueur(get_prop(poules_[0], sym("arbitre"))), 1);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(AffectationEcran, TentativeRefereesAreClearedWhenTheReportCannotBeWritten) {
  ContexteAffect c;
  construire_lignes_poules(c, 1, 1, 4, false);
  ajouter_arbitres_presents(c);
  EtatAffect e = etat_initial(c);
  e.entrees[0].places[0] = 0;
  e.entrees[1].places[0] = 1;
  Repondeur erreur({ok()});
  fixer_defaillance_ecriture(1, true);
  EXPECT_TRUE(rapport_lignes_des_arbitres(c, e, 3, 0).empty());
  fixer_defaillance_ecriture(0);
  for (Alo* p : poules_) {
    EXPECT_EQ(get_prop(p, sym("arbitreTMP")), nullptr);
    EXPECT_EQ(get_prop(p, sym("arbitreVideoTMP")), nullptr);
  }
  EXPECT_FALSE(montrer_arbitres_provisoires());
  // Written, the report names the referees and the tentative keys are gone again.
  const std::string chemin = rapport_lignes_des_arbitres(c, e, 3, 0);
  ASSERT_FALSE(chemin.empty());
  EXPECT_EQ(get_prop(poules_[0], sym("arbitreTMP")), nullptr);
}

TEST_F(AffectationEcran, OpeningForPoolsLeavesTheRefereesZonesAlone) {
  put_prop(arbitres_[3], cons(IntToEnt(2), nullptr), sym("quart"));
  put_prop(arbitres_[4], IntToEnt(1), sym("quart"));
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [](DialogueFicheQt&, TAffectationArbi& f) { EXPECT_EQ(f.contexte().lignes.size(), 4u); });
  ASSERT_TRUE(vu);
  EXPECT_EQ(AloToTexte(get_prop(arbitres_[3], sym("quart"))), "(2)");
  EXPECT_EQ(AloToTexte(get_prop(arbitres_[4], sym("quart"))), "1");
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(AffectationEcran, APeriodLeavesAsideTheRowsOutsideItAndTheDialogAddsReferees) {
  put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));
  put_prop(poules_[1], nouveau_moment(10, 0), sym("heure"));
  put_prop(poules_[2], nouveau_moment(11, 0), sym("heure"));
  put_prop(poules_[3], nullptr, sym("heure"));
  // A pool without an hour: said when the window comes up.
  std::string dit;
  Repondeur sans_heure({[&](DialogueFicheQt& dd, TFicheDialogue& ff) {
    for (const std::string& x : ff.lignes()) dit += x + "\n";
    essai::cliquer_bouton(dd, ff.btnOk);
  }});
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        // The attention comes with the window's first activation (what the binding calls
        // when the window becomes active; the offscreen platform activates no window).
        f.activer_par_utilisateur();
        QApplication::processEvents();
        EXPECT_EQ(sans_heure.repondus(), 1u);
        EXPECT_NE(dit.find(texte_maj("poules_a_traiter") + " : 3"), std::string::npos) << dit;
        EXPECT_NE(dit.find(texte_maj("poules_hors_periode") + " : 1"), std::string::npos) << dit;
        EXPECT_NE(dit.find(texte("arbitre_sans_heure")), std::string::npos) << dit;
        EXPECT_NE(dit.find("\"" + texte("matchHeure") + "\""), std::string::npos) << dit;
        ASSERT_TRUE(f.CheckHoraires.coche());
        ASSERT_EQ(f.contexte().lignes.size(), 4u);
        EXPECT_EQ(f.contexte().lignes[3].etat, hors_periode);  // no hour
        // The period 9:00 to 10:00, typed in its dialog; the information that follows.
        Repondeur r({[](DialogueFicheQt& dd, TFicheDialogue& ff) {
                       ASSERT_NE(ff.editeur1, nullptr);
                       ASSERT_NE(ff.editeur2, nullptr);
                       essai::taper_champ(dd, *ff.editeur1, "09:00");
                       essai::taper_champ(dd, *ff.editeur2, "10:00");
                       essai::cliquer_bouton(dd, ff.btnOk);
                     },
                     ok()});
        d.action_de(*f.IndiquerPeriode)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(r.repondus(), 2u);
        const EtatLigne attendus[4] = {a_affecter, a_affecter, hors_periode, hors_periode};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(f.contexte().lignes[i].etat, attendus[i]) << i;
        EXPECT_EQ(f.LabelDeA.legende(), texte("de") + ": 09:00  " + texte("a") + ": 10:00");
        // Unchecked: every row again, the period forgotten, and the warning said.
        Repondeur avertir({ok()});
        essai::cliquer_bouton(d, f.CheckHoraires);
        EXPECT_EQ(avertir.repondus(), 1u);
        for (const LigneAffect& l : f.contexte().lignes) EXPECT_EQ(l.etat, a_affecter);
        EXPECT_EQ(f.LabelDeA.legende(), "");
        // The available referees: all but referee 5, who stands on the unfinished pool 1.
        d.action_de(*f.SupprTous)->trigger();
        QApplication::processEvents();
        d.action_de(*f.AjoutDispo)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(f.contexte().liste.size(), 9u);
        for (int i : f.contexte().liste)
          EXPECT_NE(f.contexte().arbitres[static_cast<size_t>(i)].entite, arbitres_[5]);
        // The one referee left, chosen in the selection dialog, joins the window's list.
        const size_t avant = f.contexte().liste.size();
        bool choisi = essai::agir_sur_fenetre<TSelectionEntites>(
            [&] { essai::cliquer_bouton(d, f.BtnAjouterDes2); },
            [](DialogueFicheQt& ds, TSelectionEntites& sel) {
              ASSERT_EQ(sel.ListBox1.nombre(), 1);
              sel.ListBox1.fixer_selectionne(0, true);
              ds.synchroniser();
              essai::cliquer_bouton(ds, sel.SpeedButton1);
              essai::cliquer_bouton(ds, sel.BtnOK);
            });
        EXPECT_TRUE(choisi);
        EXPECT_EQ(f.contexte().liste.size(), avant + 1);
        // The referee-list button takes the selected referee out again.
        f.StringGridArbi.selectionner_par_utilisateur(3, 1);
        ASSERT_TRUE(f.BtnSupprUnArbi.est_montre());
        essai::cliquer_bouton(d, f.BtnSupprUnArbi);
        EXPECT_EQ(f.contexte().liste.size(), avant);
        EXPECT_EQ(f.StringGridArbi.nb_lignes(), static_cast<int>(avant) + 1);
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
}

// The window opened for the bouts of one table, as the tables window asks it: the referees
// are added from the menu, one placed by hand, and closing writes it into its bout.
TEST_F(AffectationEcran, ForTheBoutsOfATableTheRefereePlacedByHandIsWrittenIntoItsBout) {
  Alo* t = tableau_a8();
  // Nothing assigned yet: the opening question, answered "add all present referees".
  Repondeur q({ok()});
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { services_arbitres().affecter_arbitres(false, StrToSym("A8")); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        ASSERT_EQ(f.contexte().lignes.size(), 4u);
        EXPECT_FALSE(f.contexte().modes.poules);
        EXPECT_EQ(f.StringGridMatches.nb_lignes(), 5);
        if (f.contexte().liste.empty()) d.action_de(*f.AjoutTous)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(f.contexte().liste.size(), 10u);
        essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);
        // The third referee (nation C) on the first bout (nations A and B).
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
        f.StringGridMatches.selectionner_par_utilisateur(3, 1);
        essai::cliquer_bouton(d, f.PrendreArbitreSel);
        EXPECT_GE(f.etat_courant().entrees[0].places[0], 0);
        // "Print a tableau": the bracket's options see the tentative referee; afterwards the
        // tentative keys are gone.
        ASSERT_TRUE(f.Printatableau1->visible());
        Alo* m1 = car(get_prop(t, sym("les_matches")));
        std::string vu_pendant;
        // The bracket's options are asked with the referees ticked, on the table being
        // assigned (the shared model names no active table yet).
        bool arbitres_coches = false;
        std::string tableau_choisi;
        DialoguesDocumentsTableaux dt;
        dt.options_tableau = [&](Alo* m) {
          vu_pendant = AloToTexte(get_prop(car(get_prop(m1, sym("arbitreTMP"))), sym("nom")));
          arbitres_coches = get_prop(m, sym("arbitre")) == sym("vrai");
          tableau_choisi = AloToTexte(get_prop(m, sym("de")));
          return false;
        };
        installer_dialogues_documents_tableaux(dt);
        struct DocumentsLa : ServicesDocuments {
          bool disponible() const override { return true; }
        } documents;
        installer_services_documents(&documents);
        d.action_de(*f.Printatableau1)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(arbitres_coches);
        EXPECT_EQ(tableau_choisi, AloToTexte(StrToSym("A8")));
        installer_services_documents(nullptr);
        installer_dialogues_documents_tableaux(DialoguesDocumentsTableaux{});
        EXPECT_EQ(vu_pendant, "Arbitre2");
        EXPECT_EQ(get_prop(m1, sym("arbitreTMP")), nullptr);
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
  Alo* m1 = car(get_prop(t, sym("les_matches")));
  ASSERT_EQ(longueur(get_prop(m1, sym("arbitre"))), 1);
  EXPECT_EQ(get_prop(car(get_prop(m1, sym("arbitre"))), sym("nation1")),
            get_prop(arbitres_[2], sym("nation1")));
  vider_objets_tableaux();
}

}  // namespace
}  // namespace valdore

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTest>

#include "competition/current_competition.h"
#include "pools/round_redo.h"
#include "support/search_answers.h"
#include "ui/help_window.h"

namespace valdore {
namespace {

// The criteria bars are track bars: a bar moved by the user's keys is read again and the
// assignment re-evaluated; a level bar at its maximum forbids (its value in red).
TEST_F(AffectationEcran, TheCriteriaTrackBarsMovedByKeysChangeTheEvaluation) {
  // Referee 0 (nation A) stands on pool 1 (nations A and B): a level-1 conflict.
  put_prop(poules_[0], cons(arbitres_[0], nullptr), sym("arbitre"));
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        auto* nat1 = qobject_cast<QSlider*>(d.widget_de(*f.barres[0]));
        ASSERT_NE(nat1, nullptr);
        EXPECT_EQ(nat1->maximum(), 8);
        EXPECT_EQ(nat1->value(), 8);
        EXPECT_EQ(f.valeurs[0]->couleur(), 0x0000FF);  // red
        EXPECT_TRUE(f.BtnSupprConflit.visible());
        const int avant = f.etat_courant().qualite;
        nat1->setFocus();
        QTest::keyClick(nat1, Qt::Key_Left);
        EXPECT_EQ(f.contexte().barres.nat1, 7);
        EXPECT_EQ(f.valeurs[0]->legende(), "7");
        EXPECT_EQ(f.valeurs[0]->couleur(), 0x000080);  // maroon
        QTest::keyClick(nat1, Qt::Key_Home);
        EXPECT_EQ(f.contexte().barres.nat1, 0);
        // Level 1 no longer in use: no conflict, the quality is the fill alone.
        EXPECT_FALSE(f.BtnSupprConflit.visible());
        EXPECT_GT(f.etat_courant().qualite, avant);
        auto* assez = qobject_cast<QSlider*>(d.widget_de(*f.barres[6]));
        ASSERT_NE(assez, nullptr);
        EXPECT_EQ(assez->maximum(), 6);
        assez->setFocus();
        QTest::keyClick(assez, Qt::Key_End);
        EXPECT_EQ(f.contexte().barres.assez, 6);
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
}

// Groups A/B: the buttons and the keys A and B on the referee grid set the selected referee's
// group; the order list then offers the order by group, and the other orders re-sort the grid.
TEST_F(AffectationEcran, GroupsAreSetByButtonsAndKeysAndTheOrderListSortsTheReferees) {
  bool vu = ouvrir_poules_avec_tous([&](DialogueFicheQt& d, TAffectationArbi& f) {
    // The hidden items of the previous table stay hidden.
    EXPECT_FALSE(f.AjoutTabPred->visible());
    EXPECT_FALSE(f.TransferPred->visible());
    auto* combo = qobject_cast<QComboBox*>(d.widget_de(f.ComboOrdre));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(f.ordre_arbitres(), "ordre_structure");  // the last item at opening
    EXPECT_FALSE(f.PanelGroupe.visible());
    essai::cliquer_bouton(d, f.BtnArbiPlus);
    // The mode's caption is a label ending 10 pixels left of its button, which says no.
    EXPECT_EQ(f.LabelGpeOuPas.legende(), texte_maj("utiliser_groupesAB"));
    EXPECT_TRUE(d.widget_de(f.LabelGpeOuPas)->isVisible());
    EXPECT_EQ(d.widget_de(f.LabelGpeOuPas)->geometry().right() + 1 + 10,
              d.widget_de(f.BtnChgeModeGroupes)->x());
    EXPECT_EQ(f.BtnChgeModeGroupes.legende(), texte_maj("non"));
    essai::cliquer_bouton(d, f.BtnChgeModeGroupes);
    ASSERT_TRUE(f.PanelGroupe.visible());
    EXPECT_EQ(f.BtnChgeModeGroupes.legende(), texte_maj("oui"));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(f.ordre_arbitres(), "ordre_groupes");
    EXPECT_EQ(get_prop(competition_courante(), sym("avecGroupes")), sym("vrai"));
    // The key A on the grid, then the button B on another referee.
    const int r7 = ligne_de(f, arbitres_[7]);
    f.StringGridArbi.selectionner_par_utilisateur(3, r7);
    QWidget* grille = d.widget_de(f.StringGridArbi);
    grille->setFocus();
    essai::presser_touche(grille, Qt::Key_A, "a");
    EXPECT_EQ(get_prop_texte(arbitres_[7], sym("groupe")), "A");
    EXPECT_NE(f.StatusPanel1.legende().find(": 1A"), std::string::npos) << f.StatusPanel1.legende();
    f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[3]));
    essai::cliquer_bouton(d, f.BtnGpeB);
    EXPECT_EQ(get_prop_texte(arbitres_[3], sym("groupe")), "B");
    // By group: A first, then B, then the others.
    EXPECT_EQ(ligne_de(f, arbitres_[7]), 1);
    EXPECT_EQ(ligne_de(f, arbitres_[3]), 2);
    EXPECT_EQ(f.StringGridArbi.cellule(1, 1), "A");
    f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[3]));
    essai::cliquer_bouton(d, f.BtnGpe0);
    EXPECT_EQ(get_prop(arbitres_[3], sym("groupe")), nullptr);
    // The alphabetical order, chosen in the list.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(f.ordre_arbitres(), "ordre_alpha");
    for (int r = 0; r < 10; ++r)
      EXPECT_EQ(ligne_de(f, arbitres_[static_cast<size_t>(r)]), r + 1) << r;
    // All groups cleared, after the question.
    Repondeur oui_effacer({oui()});
    essai::cliquer_bouton(d, f.BtnSuppGroupes);
    EXPECT_EQ(get_prop(arbitres_[7], sym("groupe")), nullptr);
  });
  ASSERT_TRUE(vu);
  put_prop(competition_courante(), nullptr, sym("avecGroupes"));
}

// "Ajouter un arbitre": the search dialog comes again after each choice, until cancelled.
TEST_F(AffectationEcran, AddingOneRefereeAtATimeRepeatsTheSearchUntilCancelled) {
  put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        const size_t avant = f.contexte().liste.size();
        // Each answer queues the next one before it is given, so that it waits for the next dialog.
        Alo* premier = arbitres_[8];
        Alo* second = arbitres_[9];
        QTimer::singleShot(0, qApp, [premier, second] {
          QTimer::singleShot(0, qApp, [second] {
            essai::repondre_recherche(nullptr);
            essai::choisir_dans_recherche_montree(second);
          });
          essai::choisir_dans_recherche_montree(premier);
        });
        d.action_de(*f.AjoutUn)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(f.contexte().liste.size(), avant + 2);
        EXPECT_NE(ligne_de(f, arbitres_[8]), 0);
        EXPECT_NE(ligne_de(f, arbitres_[9]), 0);
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
}

// Every change can be undone, ten at most; the analysis button shows the detailed analysis
// in the help window.
TEST_F(AffectationEcran, ElevenChangesLeaveTenToUndoAndTheAnalysisGoesToTheHelpWindow) {
  put_prop(poules_[0], cons(arbitres_[0], nullptr), sym("arbitre"));  // a conflict
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        d.action_de(*f.AjoutTous)->trigger();
        QApplication::processEvents();
        essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);
        ASSERT_NE(ligne_de(f, arbitres_[2]), 0);
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
        f.StringGridMatches.selectionner_par_utilisateur(
            3, 4);  // pool 4 (nations D and E), referee 2 is C
        for (int i = 0; i < 11; ++i)
          essai::cliquer_bouton(d, i % 2 == 0 ? f.PrendreArbitreSel : f.Enlever1);
        EXPECT_EQ(f.nb_undo(), 10u);
        for (int i = 0; i < 10; ++i) essai::cliquer_bouton(d, f.BtnUndo);
        EXPECT_EQ(f.nb_undo(), 0u);
        EXPECT_FALSE(f.BtnUndo.visible());
        // Referee 2 still stands on pool 4: taken off its first pool from the referee grid.
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
        ASSERT_TRUE(f.BtnsDelMatchArbi[0]->visible());
        EXPECT_FALSE(f.BtnsDelMatchArbi[1]->visible());
        essai::cliquer_bouton(d, *f.BtnsDelMatchArbi[0]);
        EXPECT_EQ(f.etat_courant().entrees[3].places[0], -1);
        EXPECT_EQ(f.nb_undo(), 1u);
        EXPECT_FALSE(f.BtnsDelMatchArbi[0]->visible());
        essai::cliquer_bouton(d, f.BtnUndo);
        // The detailed analysis: the role counts, the conflict of pool 1, the summary (level 1
        // forbidding; the bars keep their positions from one opening to the next).
        auto* nat1 = qobject_cast<QSlider*>(d.widget_de(*f.barres[0]));
        ASSERT_NE(nat1, nullptr);
        nat1->setFocus();
        QTest::keyClick(nat1, Qt::Key_End);
        essai::cliquer_bouton(d, f.BtnAnalyser);
        const std::vector<std::string> l = fiche_aide().MemoAide.lignes();
        std::string tout;
        for (const std::string& x : l) tout += x + "\n";
        EXPECT_NE(tout.find(texte_maj("poules_a_traiter") + " : 4"), std::string::npos) << tout;
        EXPECT_NE(tout.find(texte_cle(f.contexte().lignes[0]) + " > "), std::string::npos) << tout;
        EXPECT_NE(tout.find("***************"), std::string::npos) << tout;
        fiche_aide().cacher();
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
}

// In the official-rules mode the directing team authorises manual assignment, once an
// opening.
TEST_F(AffectationEcran, ManualAssignmentNeedsTheDirectoratesAuthorisationInTheOfficialRulesMode) {
  const SuitesChangementCours avant = suites_changement_cours();
  SuitesChangementCours s2 = avant;
  std::vector<std::string> demandes;
  std::vector<bool> reponses = {false, true};
  s2.autorisation_action_DT = [&](const std::string& h, const std::string& titre,
                                  const std::string& motif) {
    demandes.push_back(h + "|" + titre + "|" + motif);
    const bool r = reponses.front();
    reponses.erase(reponses.begin());
    return r;
  };
  installer_suites_changement_cours(s2);
  fixer_mode_FIE(true);
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);
        EXPECT_FALSE(f.PrendreArbitreSel.visible());  // refused
        essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);
        EXPECT_TRUE(f.PrendreArbitreSel.visible());
        essai::cliquer_bouton(d, f.BtnSansAffecteManuelle);
        essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);  // no second question
        EXPECT_TRUE(f.PrendreArbitreSel.visible());
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  fixer_mode_FIE(false);
  installer_suites_changement_cours(avant);
  ASSERT_TRUE(vu);
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[0], "### Affectation manuelle des arbitres des tableaux|" +
                             texte_maj("Autorisation_action") + "|" + texte_maj("Objet") + ": " +
                             texte_pluriel("arbitre") + " : " + texte("affectation_manu"));
}

// Quarter mode for the one table: the zone of the selected referee by the digit keys and the
// zone buttons, its neutrality said in the status bar, and a smaller division chosen in its
// dialog clears the zones beyond it.
TEST_F(AffectationEcran, ZonesOfTheOneTableAreSetByDigitKeysAndButtons) {
  Alo* t = tableau_a8();
  // Bout 4 already has referee 9: the opening asks nothing.
  put_prop(nieme(get_prop(t, sym("les_matches")), 3), cons(arbitres_[9], nullptr), sym("arbitre"));
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { services_arbitres().affecter_arbitres(false, StrToSym("A8")); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        d.action_de(*f.AjoutTous)->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(f.PanelQuart.visible());
        // The mode's caption is a label ending 6 pixels left of its button.
        EXPECT_EQ(f.LabelQuartOuPas.legende(), texte_maj("par_quart") + "...");
        EXPECT_TRUE(d.widget_de(f.LabelQuartOuPas)->isVisible());
        EXPECT_EQ(d.widget_de(f.LabelQuartOuPas)->geometry().right() + 1 + 6,
                  d.widget_de(f.BtnChgeModeQuarts)->x());
        EXPECT_EQ(f.BtnChgeModeQuarts.legende(), texte_maj("non"));
        essai::cliquer_bouton(d, f.BtnChgeModeQuarts);
        ASSERT_EQ(f.contexte().modes.division, 4);
        EXPECT_EQ(f.BtnChgeModeQuarts.legende(), texte_maj("oui"));
        ASSERT_TRUE(f.PanelQuart.visible());
        EXPECT_TRUE(f.BoutonsZone[4]->visible());
        EXPECT_FALSE(f.BoutonsZone[5]->visible());
        EXPECT_EQ(f.ordre_arbitres(), "ordre_quarts");
        EXPECT_EQ(get_prop_entier(t, sym("ParZone")), 4);
        QWidget* grille = d.widget_de(f.StringGridArbi);
        // Referee 7 (nation B): zone 3 by its key; 5 is beyond the division and changes nothing.
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[7]));
        grille->setFocus();
        essai::presser_touche(grille, Qt::Key_3, "3");
        EXPECT_EQ(AloToTexte(get_prop(arbitres_[7], sym("quart"))), "(3)");
        essai::presser_touche(grille, Qt::Key_5, "5");
        EXPECT_EQ(AloToTexte(get_prop(arbitres_[7], sym("quart"))), "(3)");
        EXPECT_EQ(f.StringGridArbi.cellule(0, f.StringGridArbi.ligne()), "3");
        // Nation B meets the fencers of every bout: not neutral on its zone.
        EXPECT_NE(f.StatusPanel4.legende().find("#3"), std::string::npos)
            << f.StatusPanel4.legende();
        // Referee 2 (nation C): zone 2 by its button; neutral, nothing said.
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
        essai::cliquer_bouton(d, *f.BoutonsZone[2]);
        EXPECT_EQ(AloToTexte(get_prop(arbitres_[2], sym("quart"))), "(2)");
        EXPECT_EQ(f.StatusPanel4.legende(), "");
        // Halves: the zone 3 beyond them is cleared, zone 2 stays.
        Repondeur moitie({[](DialogueFicheQt& dd, TFicheDialogue& ff) {
          ff.RadioGroupChoix.fixer_indice(0);
          dd.synchroniser();
          essai::cliquer_bouton(dd, ff.btnOk);
        }});
        essai::cliquer_bouton(d, f.BtnChoixQuart);
        EXPECT_EQ(moitie.repondus(), 1u);
        EXPECT_EQ(f.contexte().modes.division, 2);
        EXPECT_EQ(get_prop(arbitres_[7], sym("quart")), nullptr);
        EXPECT_EQ(AloToTexte(get_prop(arbitres_[2], sym("quart"))), "(2)");
        EXPECT_FALSE(f.BoutonsZone[3]->visible());
        // The key 0 clears the selected referee's zone.
        f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
        grille->setFocus();
        essai::presser_touche(grille, Qt::Key_0, "0");
        EXPECT_EQ(get_prop(arbitres_[2], sym("quart")), nullptr);
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
  vider_objets_tableaux();
}

// Four-nation mode: kept as the competition stores it, guessed when unset from referees with
// several nations in an international competition; the mode button gives the level bars the
// defaults of the new mode.
TEST_F(AffectationEcran, FourNationModeFollowsTheCompetitionAndItsButtonResetsTheLevelBars) {
  put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));
  put_prop(arbitres_[4], get_prop(arbitres_[1], sym("nation1")), sym("nation2"));
  put_prop(competition_courante(), sym("international"), sym("domaine_compe"));
  put_prop(competition_courante(), IntToEnt(0), sym("mode4nations"));
  auto ouvrir = [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); };
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      ouvrir, [&](DialogueFicheQt& d, TAffectationArbi& f) {
        EXPECT_FALSE(f.contexte().modes.quatre_nations);
        EXPECT_FALSE(f.barres[3]->visible());
        auto* nat2 = qobject_cast<QSlider*>(d.widget_de(*f.barres[1]));
        ASSERT_NE(nat2, nullptr);
        nat2->setFocus();
        QTest::keyClick(nat2, Qt::Key_Right);
        EXPECT_EQ(f.contexte().barres.nat2, 1);
        essai::cliquer_bouton(d, f.BtnChgeMode4Nat);
        EXPECT_TRUE(f.contexte().modes.quatre_nations);
        EXPECT_TRUE(f.barres[3]->visible());
        EXPECT_EQ(f.barres[1]->position(), 8);
        EXPECT_EQ(f.barres[3]->position(), 8);
        essai::cliquer_bouton(d, f.BtnChgeMode4Nat);
        EXPECT_EQ(get_prop_entier(competition_courante(), sym("mode4nations")), 0);
        const int attendu[3] = {8, 0, 0};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.barres[i]->position(), attendu[i]) << i;
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
  // Unset: referee 4 holds two nations in an international competition.
  put_prop(competition_courante(), nullptr, sym("mode4nations"));
  vu = essai::agir_sur_fenetre<TAffectationArbi>(ouvrir,
                                                 [&](DialogueFicheQt& d, TAffectationArbi& f) {
                                                   EXPECT_TRUE(f.contexte().modes.quatre_nations);
                                                   Repondeur fin({ok()});
                                                   d.close();
                                                   QApplication::processEvents();
                                                 });
  ASSERT_TRUE(vu);
  EXPECT_EQ(get_prop_entier(competition_courante(), sym("mode4nations")), 1);
}

// Picking two ranked states of the search takes both into the solutions list and opens their
// browsing; one of them is then taken back for editing.
TEST_F(AffectationEcran, TwoPickedStatesAreBrowsedAndOneIsTakenBackForEditing) {
  bool vu = ouvrir_poules_avec_tous([&](DialogueFicheQt& d, TAffectationArbi& f) {
    f.fixer_graine(5);
    Repondeur r({oui(), ok()});
    essai::cliquer_bouton(d, f.BtnAffecterArbi1);
    finir_recherche(f);
    ASSERT_TRUE(f.BtnAddSolutions.visible());
    EXPECT_EQ(f.BtnAddSolutions.legende(), texte_maj("prendre_solution"));
    auto* case1 = qobject_cast<QCheckBox*>(d.widget_de(*f.CheckBoxes[1]));
    ASSERT_NE(case1, nullptr);
    case1->click();
    QApplication::processEvents();
    if (!f.CheckBoxes[1]->coche()) GTEST_SKIP() << "the search ranked a single state";
    EXPECT_EQ(f.BtnAddSolutions.legende(), texte_maj("add_liste_solutions"));
    essai::cliquer_bouton(d, f.BtnAddSolutions);
    ASSERT_EQ(f.solutions().size(), 2u);
    ASSERT_TRUE(f.PanelParcours.visible());
    EXPECT_EQ(f.LabelIndiceSol.legende(), "1/2");
    essai::cliquer_bouton(d, f.btn_suiv);
    EXPECT_EQ(f.LabelIndiceSol.legende(), "2/2");
    essai::cliquer_bouton(d, f.BtnEditSolution);
    EXPECT_FALSE(f.PanelParcours.visible());
    EXPECT_EQ(f.etat_courant().entrees, f.solutions()[1].entrees);
  });
  ASSERT_TRUE(vu);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// Nothing assigned yet: on the window's first activation, "add referees" opens the
// multi-selection dialog, whose referee joins the window's list.
TEST_F(AffectationEcran, TheFirstActivationOffersTheSelectionDialog) {
  tableau_a8();
  bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
      [] { fiche_affectation_arbitres().ouvrir_tableaux({StrToSym("A8")}); },
      [&](DialogueFicheQt& d, TAffectationArbi& f) {
        ASSERT_TRUE(f.contexte().liste.empty());
        Repondeur premier_choix({[](DialogueFicheQt& dd, TFicheDialogue& ff) {
          ff.RadioGroupChoix.fixer_indice(0);
          dd.synchroniser();
          essai::cliquer_bouton(dd, ff.btnOk);
        }});
        bool choisi = essai::agir_sur_fenetre<TSelectionEntites>(
            [&] { f.activer_par_utilisateur(); },
            [](DialogueFicheQt& ds, TSelectionEntites& sel) {
              ASSERT_GE(sel.ListBox1.nombre(), 1);
              sel.ListBox1.fixer_selectionne(0, true);
              ds.synchroniser();
              essai::cliquer_bouton(ds, sel.SpeedButton1);
              essai::cliquer_bouton(ds, sel.BtnOK);
            });
        EXPECT_TRUE(choisi);
        EXPECT_EQ(premier_choix.repondus(), 1u);
        EXPECT_EQ(f.contexte().liste.size(), 1u);
        Repondeur fin({ok()});
        d.close();
        QApplication::processEvents();
      });
  ASSERT_TRUE(vu);
  vider_objets_tableaux();
}

// The three undo buttons and the three redo buttons all undo and redo the same last change.
TEST_F(AffectationEcran, EachOfTheThreeUndoAndRedoButtonsUndoesAndRedoesTheLastChange) {
  bool vu = ouvrir_poules_avec_tous([&](DialogueFicheQt& d, TAffectationArbi& f) {
    BoutonCommande* defaire[3] = {&f.BtnUndo, &f.BtnUndo2, &f.BtnUndo3};
    BoutonCommande* refaire[3] = {&f.BtnRedo, &f.BtnRedo2, &f.BtnRedo3};
    essai::cliquer_bouton(d, f.BtnAvecAffecteManuelle);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      // Referee 2 (nation C) onto pool 4 (nations D and E).
      f.StringGridArbi.selectionner_par_utilisateur(3, ligne_de(f, arbitres_[2]));
      f.StringGridMatches.selectionner_par_utilisateur(3, 4);
      essai::cliquer_bouton(d, f.PrendreArbitreSel);
      const int place = f.etat_courant().entrees[3].places[0];
      ASSERT_GE(place, 0);
      for (int b = 0; b < 3; ++b) {
        EXPECT_TRUE(d.widget_de(*defaire[b])->isVisible()) << b;
        EXPECT_FALSE(d.widget_de(*refaire[b])->isVisible()) << b;
        EXPECT_EQ(defaire[b]->indice(), "Undo last action");
      }
      essai::cliquer_bouton(d, *defaire[k]);
      EXPECT_EQ(f.etat_courant().entrees[3].places[0], -1);
      for (int b = 0; b < 3; ++b) EXPECT_TRUE(d.widget_de(*refaire[b])->isVisible()) << b;
      essai::cliquer_bouton(d, *refaire[k]);
      EXPECT_EQ(f.etat_courant().entrees[3].places[0], place);
      // Back to nothing on pool 4 for the next button, the undo list emptied.
      essai::cliquer_bouton(d, f.Enlever1);
      while (f.nb_undo() > 0) essai::cliquer_bouton(d, f.BtnUndo);
      ASSERT_EQ(f.etat_courant().entrees[3].places[0], -1);
    }
  });
  ASSERT_TRUE(vu);
}

// On the first activation of the run the window takes the main window's left, top and
// height, 40 pixels narrower; later openings leave it where the user put it.
TEST_F(AffectationEcran, TheFirstActivationOfTheRunTakesTheMainWindowsPlace) {
  int largeur_principale = 1100;
  pages_principales().limites = [&](int& g, int& h, int& l, int& ht) {
    g = 30;
    h = 20;
    l = largeur_principale;
    ht = 700;
  };
  put_prop(poules_[0], cons(arbitres_[5], nullptr), sym("arbitre"));  // nothing asked
  for (int fois = 0; fois < 2; ++fois) {
    bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
        [] { fiche_affectation_arbitres().ouvrir_poules(1, 1, 4); },
        [&](DialogueFicheQt& d, TAffectationArbi& f) {
          f.activer_par_utilisateur();
          QApplication::processEvents();
          EXPECT_EQ(f.gauche(), 30);
          EXPECT_EQ(f.haut(), 20);
          EXPECT_EQ(f.largeur(), 1100 - 40);
          EXPECT_EQ(d.width(), 1100 - 40);
          EXPECT_EQ(f.hauteur(), 700);
          largeur_principale = 900;
          Repondeur fin({ok()});
          d.close();
          QApplication::processEvents();
        });
    ASSERT_TRUE(vu);
  }
  pages_principales().limites = nullptr;
}

// Tables a8 and b8 start at 10:00 on the same day: opening the assignment for a8 offers b8 too.
class AffectationTableauxEcran : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_bureau(&bureau_);
    installer_services_arbitres_pistes();
    installer_fenetre_affectation_arbitres();
    const std::vector<Alo*> t = tireurs(16);
    serie("a", 8, 2, "((classement_initial 1 8))");
    serie("b", 8, 2, "((classement_initial 9 16))");
    classement_poules(t);
    ASSERT_TRUE(constituer());
    for (const char* nom : {"a8", "b8"})
      for (int n = 1; n <= 4; ++n)
        put_prop(match_no(get_tableau(StrToSym(nom)), n), nouveau_moment(10, 0), sym("heure"));
    // From here the dialog window answers the questions, not the tables' scripted port.
    installer_interaction_fenetre();
  }
  void TearDown() override {
    installer_fenetre_affectation(nullptr);
    installer_bureau(nullptr);
    CompetitionEssai::TearDown();
    installer_interaction_fenetre();
  }
  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  BureauEnregistreur bureau_;
};

TEST_F(AffectationTableauxEcran, TheOtherTablesStartingAtTheSameHourAreOfferedWithTheTable) {
  struct Cas {
    bool oui;
    size_t lignes;
  };
  for (const Cas& c : {Cas{true, 8}, Cas{false, 4}}) {
    SCOPED_TRACE(c.oui);
    std::string question;
    Repondeur r({[&](DialogueFicheQt& d, TFicheDialogue& f) {
                   question = essai::message_dernier_dialogue();
                   essai::cliquer_bouton(d, c.oui ? f.btnOUI : f.btnNON);
                 },
                 ok()});
    size_t lignes = 0;
    bool vu = essai::agir_sur_fenetre<TAffectationArbi>(
        [] { services_arbitres().affecter_arbitres(false, StrToSym("a8")); },
        [&](DialogueFicheQt& d, TAffectationArbi& f) {
          lignes = f.contexte().lignes.size();
          Repondeur fin({ok()});
          d.close();
          QApplication::processEvents();
        });
    ASSERT_TRUE(vu);
    EXPECT_EQ(lignes, c.lignes);
    Alo* args = liste2(IntToEnt(2), heure_debut_tableau(StrToSym("a8")));
    EXPECT_NE(question.find(message("pour_n_tab", args)), std::string::npos) << question;
    liberer_cellules(args);
  }
}

}  // namespace
}  // namespace valdore
