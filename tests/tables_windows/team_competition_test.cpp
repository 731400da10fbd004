// A team competition of 16 teams run through its windows to the general ranking: before each
// round the who-starts dialog (ticked by real clicks) draws the low relay ranks of the
// round's matches; each match gets its order sheet from those ranks, then its relay scores
// typed key by key in the detailed team entry window (the first match with a substitution
// through its button), then its final score; the general match objects follow every step.
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/service_guard.h"
#include "tables/bout_results.h"
#include "tables/constitution.h"
#include "tables/general_matches.h"
#include "tables/match_codes.h"
#include "tables/scripted_integers.h"
#include "tables/table_fixture.h"
#include "tables/team_entry.h"
#include "tables/team_matches.h"
#include "tables/windows/team_entry_window.h"
#include "tables/windows/who_starts_window.h"
#include "tables_windows/on_screen.h"

#include <QApplication>
#include <QKeyEvent>

#include <map>

namespace valdore {
namespace {

void taper(QWidget* w, const std::string& t) {
  ASSERT_NE(w, nullptr);
  QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(t.c_str()));
  QApplication::sendEvent(w, &k);
}

// The engine's hooks as start-up routes them to the general match objects.
class CrochetsMatchsGen : public essai::CrochetsEssai {
 public:
  void creer_matchs_gen_tableau(Alo* tableau, int) override {
    valdore::creer_matchs_gen_tableau(nullptr, tableau, -1);
  }
  void maj_match_gen(Alo* tableau, int numero) override { maj_match_gen_tableau(tableau, numero); }
};

class CompetitionEquipesEcran : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    crochets_matchs_gen_.dossier = crochets_.dossier;
    installer_crochets_tableaux(&crochets_matchs_gen_);
    installer_interaction(&port_entiers_);
    installer_dialogues(&dialogues_qt_);
    installer_fenetre_qui_commence();
    installer_fenetre_saisie_rencontre();
    vider_matchs_gen();
  }
  void TearDown() override {
    vider_matchs_gen();
    CompetitionEssai::TearDown();
  }
  essai::GardeServices garde_;
  CrochetsMatchsGen crochets_matchs_gen_;
  essai::PortEntiers port_entiers_;
  DialoguesQt dialogues_qt_;
};

TEST_F(CompetitionEquipesEcran,
       SixteenTeamsRunThroughWhoStartsAndTheDetailedEntryToTheGeneralRanking) {
  put_prop(competition_, sym("par_equipes"), sym("type_compe"));
  std::vector<Alo*> membres = tireurs(64);
  std::vector<Alo*> equipes;
  TFicheEntites& te = table("equipe");
  std::map<Alo*, std::vector<Alo*>> composition;
  for (int i = 1; i <= 16; ++i) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "E%02d", i);
    Alo* e = StrToAlo(std::string("{[nom \"") + nom + "\"]}");
    put_prop(e, sym("equipe"), sym_classe());
    put_prop(e, IntToEnt(100 + i), sym_cle());
    te.inserer_ligne(e);
    equipes.push_back(e);
    for (int k = 0; k < 4; ++k) {
      Alo* m = membres[static_cast<size_t>((i - 1) * 4 + k)];
      put_prop(m, e, sym("equipe"));
      composition[e].push_back(m);
    }
  }
  serie("a", 16, 2, "((classement_initial 1 16))");
  groupes("a", 16);
  classement_poules(equipes);
  ASSERT_TRUE(constituer());

  int dialogues = 0, saisies = 0;
  bool remplacement_fait = false;
  const int rencontres = pour_chaque_match_a_jouer([&](Alo* nom, Alo* tab, Alo* m, int n) {
    // The round's first match: who starts and the low ranks, from the dialog.
    if (!get_prop(tab, sym("d_abord"))) {
      port_entiers_.choix_faits = {1};  // drawn
      ASSERT_TRUE(essai::sur_ecran([] { montrer_qui_commence(); },
                                   [&](DialogueFicheQt& d) {
                                     TFicheQuiCommence& f = fiche_qui_commence();
                                     bool trouve = false;
                                     for (size_t i = 0; i < f.cases.size(); ++i)
                                       if (f.tableaux[i].nom == nom) {
                                         trouve = true;
                                         EXPECT_TRUE(
                                             f.cases[i]->coche());  // the round's table is ready
                                       } else if (f.cases[i]->coche()) {
                                         essai::cliquer_controle(d, *f.cases[i]);
                                       }
                                     EXPECT_TRUE(trouve);
                                     essai::cliquer_controle(d, f.btnOK);
                                   }));
      ++dialogues;
      ASSERT_NE(get_prop(tab, sym("d_abord")), nullptr);
    }
    Alo* l = liste_match(m);
    ASSERT_NE(get_prop(m, sym("avant")), nullptr) << code_match(nom, n);
    // The order sheet: the team told to take the low ranks types 1 2 3.
    const bool premier_bas = get_prop_entier(m, sym("avant")) == 0;
    FeuilleRencontre f;
    f.match = m;
    f.tableau = tab;
    f.nom_tableau = nom;
    f.numero = n;
    for (int e = 0; e < 2; ++e) {
      const std::vector<Alo*>& mb = composition[nieme(l, e)];
      const bool bas = (e == 0) == premier_bas;
      const char* rangs_bas[] = {"1", "2", "3", "R"};
      const char* rangs_haut[] = {"4", "5", "6", "R"};
      for (int i = 0; i < 8; ++i) {
        f.rangs[e].push_back(i < 4 ? (bas ? rangs_bas : rangs_haut)[i] : "");
        f.tireurs[e].push_back(i < 4 ? mb[static_cast<size_t>(i)] : nullptr);
      }
    }
    ASSERT_TRUE(valider_feuille_rencontre(f));
    // The relay scores typed in the detailed entry: the better seed leads every relay.
    const bool premier = nieme_entier(l, M_RANG1) < nieme_entier(l, M_RANG2);
    bool change = false;
    ASSERT_TRUE(essai::sur_ecran(
        [&] {
          change = saisir_rencontre(code_match(nom, n), nom_phase_tableau(nom), false, n, m, 0, nom,
                                    sym("match"));
        },
        [&](DialogueFicheQt& d) {
          TSaisRencontre& w = fiche_saisie_rencontre();
          // Side 0 (match-list position 0) is the right column.
          for (int k = 0; k < 9; ++k) {
            taper(d.widget_de(*w.lignes[k].score_droite),
                  std::to_string((premier ? 5 : 4) * (k + 1)));
            taper(d.widget_de(*w.lignes[k].score_gauche),
                  std::to_string((premier ? 4 : 5) * (k + 1)));
          }
          if (!remplacement_fait) {
            port_entiers_.entiers = {4};
            essai::cliquer_controle(d, w.BtnRemplDte);
            EXPECT_EQ(w.RempD.legende(), "4");
          }
        }));
    ++saisies;
    EXPECT_TRUE(change);
    if (!remplacement_fait) {
      remplacement_fait = true;
      EXPECT_EQ(AloToStr(get_prop(m, sym("remplacement"))), "(4)");
      EXPECT_EQ(AloToStr(get_prop(match_gen_tableau(nom, n), sym("remplacement"))), "(4)");
    }
    EXPECT_EQ(nieme_entier(nieme(get_prop(m, sym("scores")), 0), 8), premier ? 45 : 36);
    // The final score: the last running scores.
    EtatSaisie e;
    e.sorte = sym("match");
    e.match = decode_match_et_verifie(code_match(nom, n), sym("match"));
    e.score1 = premier ? "45" : "36";
    e.score2 = premier ? "36" : "45";
    ASSERT_TRUE(memoriser_match(e));
    EXPECT_EQ(get_prop_entier(match_gen_tableau(nom, n), sym("statutMatch")), premier ? 1 : 2);
  });
  EXPECT_EQ(rencontres, 15);
  EXPECT_EQ(saisies, 15);
  EXPECT_EQ(dialogues, 4);  // A16, A8, A4, A2
  EXPECT_EQ(get_prop(formule_, sym("etat")), sym("termine"));
  std::map<std::string, std::string> r = rangs(classement_stocke("clas_gene"));
  EXPECT_EQ(r["E01"], "1t");
  EXPECT_EQ(r["E02"], "2t");
  EXPECT_EQ(r["E16"], "16t");
  // Every match mirrored, decided, in the change text of the table matches.
  std::string texte;
  int64_t haut = 0;
  ASSERT_TRUE(liste_matchs_gen_modifies(false, 0, texte, haut));
  EXPECT_NE(texte.find("[poultab a2]"), std::string::npos);
  EXPECT_EQ(nombre_matchs_gen(), 15u);
}

}  // namespace
}  // namespace valdore
