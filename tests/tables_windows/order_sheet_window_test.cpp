// The order sheet of team matches as a person uses it: opened through the model's seam the
// way the tables window and the pools window open it, shown modally by the Qt dialogs
// service, and driven by real key events and button clicks on its widgets: the code typed
// and loaded, the ranks typed with Enter moving from field to field, the sheet validated;
// the locking, the refusals, the blank sheet, who starts in a mixed event, a team pool
// match, and a picture of the loaded sheet.
#include "base/console.h"
#include "competition/current_competition.h"
#include "entities/windows/search_dialog.h"
#include "lang/messages.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "tables/match_codes.h"
#include "tables/table_fixture.h"
#include "tables/team_matches.h"
#include "tables/windows/order_sheet_window.h"
#include "tables_windows/on_screen.h"
#include "ui/help_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace valdore {
namespace {

// ---- real events on the shown sheet ----

void taper(QWidget* w, const std::string& t) {
  ASSERT_NE(w, nullptr);
  QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(t.c_str()));
  QApplication::sendEvent(w, &k);
}
void entree(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(w, &k);
  QApplication::processEvents();
}

class FeuilleRencontreEcran : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    dictionnaire_integre(SorteCompetition::par_equipes)->installer();
    TFicheEntites& equipes = table("equipe");
    for (const char* nom : {"FRANCE", "ITALIE"}) {
      Alo* e = StrToAlo(std::string("{[nom \"") + nom + "\"] [presence present]}");
      put_prop(e, sym("equipe"), sym_classe());
      equipes.inserer_ligne(e);
      equipes_.push_back(e);
    }
    serie("a", 8, 2, "((classement_initial 1 8))");
    initialisation_donnees_tableaux("essai");
    a8_ = get_tableau(sym("a8"));
    put_prop(description("a8"), StrToChaine("tableau de 8"), sym("nom_etendu"));
    Alo* l = liste_match(match_no(a8_, 1));
    poser(l, 0, equipes_[0]);
    poser(l, 1, equipes_[1]);
  }
  void TearDown() override {
    fiche_rencontre().feuille = FeuilleRencontre{};
    TableauxEssai::TearDown();
  }

  // The fencers of both teams (FRANCE first), alphabetical within each team and sex.
  void membres(const std::vector<std::pair<std::string, const char*>>& france,
               const std::vector<std::pair<std::string, const char*>>& italie) {
    TFicheEntites& t = table("tireur");
    int cle = 1;
    for (int e = 0; e < 2; ++e)
      for (const auto& [nom, sexe] : e == 0 ? france : italie) {
        Alo* f = StrToAlo("{[nom \"" + nom + "\"] [prenom \"Luc\"] [presence present] [sexe " +
                          sexe + "]}");
        put_prop(f, sym("tireur"), sym_classe());
        put_prop(f, IntToEnt(cle++), sym_cle());
        put_prop(f, equipes_[static_cast<size_t>(e)], sym("equipe"));
        t.inserer_ligne(f);
        tireurs_[e].push_back(f);
      }
  }
  void equipes_ordinaires() {
    membres({{"ADAM", "masculin"},
             {"BLANC", "masculin"},
             {"CARON", "masculin"},
             {"DUBOIS", "masculin"}},
            {{"ROSSI", "masculin"}, {"RUSSO", "masculin"}, {"VERDI", "masculin"}});
  }

  // Opens the sheet as the model's seam does once start-up installed it (for the tables
  // window, kind match, or the pools window, matchPoule) and acts on it once it is on
  // screen; the sheet is closed by its window afterwards when the actions left it open.
  // False when no sheet came on screen.
  bool ouvrir(const char* sorte, const std::string& code,
              const std::function<void(DialogueFicheQt&, TRencontre&)>& actions) {
    return essai::sur_ecran([&] { fiche_rencontre().saisir(sym(sorte), code); },
                            [&](DialogueFicheQt& d) { actions(d, fiche_rencontre()); });
  }

  QWidget* champ(DialogueFicheQt& d, int equipe, int ligne) {
    return d.widget_de(*fiche_rencontre().lignes[equipe][ligne].rang);
  }
  // Types the ranks in the first rows of both teams, each but the last followed by Enter.
  void taper_rangs(DialogueFicheQt& d, const std::vector<std::string> rangs[2],
                   int lignes_par_equipe[2]) {
    for (int e = 0; e < 2; ++e)
      for (int r = 0; r < lignes_par_equipe[e]; ++r) {
        QWidget* w = champ(d, e, r);
        taper(w, rangs[e][static_cast<size_t>(r)]);
        if (e == 0 || r + 1 < lignes_par_equipe[e]) entree(w);
      }
  }

  Alo* match1() { return match_no(a8_, 1); }
  std::string ordre(int cote) {
    return AloToTexte(nieme(get_prop(match1(), sym("ordre_des_matches")), cote));
  }
  Alo* composition(int cote) { return nieme(get_prop(match1(), sym("tireur")), cote); }

  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  std::vector<Alo*> equipes_;
  std::vector<Alo*> tireurs_[2];
  Alo* a8_ = nullptr;
};

TEST_F(FeuilleRencontreEcran, TheOperatorLoadsAMatchTypesBothTeamsAndTheOrderIsStored) {
  equipes_ordinaires();
  put_prop(match1(), IntToEnt(0), sym("avant"));
  const bool montre = ouvrir("match", "", [&](DialogueFicheQt& d, TRencontre& f) {
    // Unlocked: the code field is white, editable and focused; the search button shows.
    EXPECT_EQ(f.legende(), texte_maj("sais_ordre_equipe"));
    EXPECT_FALSE(d.windowTitle().isEmpty());
    EXPECT_FALSE(f.verrouillee());
    EXPECT_EQ(f.BtnOk.legende(), texte_maj("charger"));
    EXPECT_TRUE(f.BtnChercher.visible());
    EXPECT_FALSE(f.PanelEquipe1Gauche.visible());
    EXPECT_TRUE(f.EditCode->a_le_focus());
    EXPECT_EQ(f.EditCode->gauche(), f.Label1.droite() + 5);
    EXPECT_EQ(f.EditCode->haut(), f.Label1.haut() - 3);
    // Help: the sheet's help section, or the message that there is none.
    essai::cliquer_controle(d, f.BtnAide);
    EXPECT_TRUE(fiche_aide().visible() ||
                (!port_.montres.empty() &&
                 port_.montres.back().find("aide_feuille_rencontre") != std::string::npos));
    fiche_aide().cacher();
    // The code typed and loaded by Enter (the default button).
    QWidget* code = d.widget_de(*f.EditCode);
    taper(code, "c1");
    entree(code);
    ASSERT_TRUE(f.verrouillee());
    EXPECT_TRUE(f.EditCode->lecture_seule());
    EXPECT_EQ(f.EditCode->couleur(), couleurs::argent);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(code)->isReadOnly());
    EXPECT_FALSE(f.BtnChercher.visible());
    EXPECT_EQ(f.BtnOk.legende(), texte_maj("ok"));
    EXPECT_TRUE(f.PanelEquipe1Gauche.visible());
    EXPECT_TRUE(f.PanelEquipe2Gauche.visible());
    EXPECT_FALSE(f.PanelEquipe1Droite.visible());
    EXPECT_EQ(f.Label2.legende(), "Tableau de 8");
    EXPECT_FALSE(f.Label2.legende().empty());
    EXPECT_EQ(qobject_cast<QLineEdit*>(code)->palette().color(QPalette::Base),
              QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(f.LabelEquipe1Gauche.legende(), texte_maj("Equipe") + " : FRANCE");
    EXPECT_EQ(f.Label3.legende(), texte_maj("mettre_rang123") + " (FRANCE)");
    EXPECT_EQ(f.Label4.legende(), texte_maj("mettre_rang456") + " (ITALIE)");
    // Four rows for FRANCE, three for ITALIE, the others hidden; the focus in the first.
    EXPECT_EQ(f.lignes[0][0].nom->legende(), nom_prenom_texte(tireurs_[0][0]));
    EXPECT_TRUE(f.lignes[0][3].rang->visible());
    EXPECT_FALSE(f.lignes[0][4].rang->visible());
    EXPECT_FALSE(f.lignes[1][3].rang->visible());
    EXPECT_TRUE(f.lignes[0][0].rang->a_le_focus());
    // Enter moves from field to field, from the last of FRANCE to the first of ITALIE.
    taper(champ(d, 0, 0), "1");
    entree(champ(d, 0, 0));
    EXPECT_TRUE(f.lignes[0][1].rang->a_le_focus());
    EXPECT_EQ(QApplication::focusWidget(), champ(d, 0, 1));
    EXPECT_TRUE(f.verrouillee());
    for (auto [r, t] : std::vector<std::pair<int, const char*>>{{1, "3"}, {2, "2"}, {3, "r"}}) {
      taper(champ(d, 0, r), t);
      entree(champ(d, 0, r));
    }
    EXPECT_TRUE(f.lignes[1][0].rang->a_le_focus());
    taper(champ(d, 1, 0), "5");
    entree(champ(d, 1, 0));
    taper(champ(d, 1, 1), "4");
    entree(champ(d, 1, 1));
    taper(champ(d, 1, 2), "6");
    EXPECT_FALSE(essai::capturer(d, "order_sheet_table_match").empty());
    // Enter in the last field presses OK: the sheet is stored and waits for the next code.
    entree(champ(d, 1, 2));
    EXPECT_FALSE(f.verrouillee());
    EXPECT_EQ(f.BtnOk.legende(), texte_maj("charger"));
    EXPECT_TRUE(f.EditCode->saisie().empty());
    EXPECT_TRUE(d.isVisible());
  });
  ASSERT_TRUE(montre);
  EXPECT_EQ(ordre(0), "312132123");
  EXPECT_EQ(ordre(1), "654645465");
  // Ranks folded to indexes: 1 ADAM, 3 BLANC, 2 CARON, the substitute DUBOIS.
  EXPECT_EQ(nieme(composition(0), 0), tireurs_[0][0]);
  EXPECT_EQ(nieme(composition(0), 1), tireurs_[0][2]);
  EXPECT_EQ(nieme(composition(0), 2), tireurs_[0][1]);
  EXPECT_EQ(nieme(composition(0), 3), tireurs_[0][3]);
  EXPECT_EQ(nieme(composition(1), 0), tireurs_[1][1]);
  EXPECT_EQ(nieme(composition(1), 1), tireurs_[1][0]);
  EXPECT_GT(crochets_.changements, 0);
}

TEST_F(FeuilleRencontreEcran, OpenedForOneCodeItLoadsAtOnceShowsTheStoredRanksAndClosesWhenStored) {
  equipes_ordinaires();
  // A first sheet: FRANCE on the low ranks.
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt& d, TRencontre& f) {
    ASSERT_TRUE(f.verrouillee());
    EXPECT_TRUE(f.lignes[0][0].rang->a_le_focus());
    std::vector<std::string> rangs[2] = {{"1", "2", "3"}, {"4", "5", "6"}};
    int n[2] = {3, 3};
    taper_rangs(d, rangs, n);
    essai::cliquer_controle(d, f.BtnOk);
    EXPECT_FALSE(d.isVisible());  // opened for one code: closed once stored
  }));
  ASSERT_EQ(ordre(0), "312132123");
  // Opened again on the same code: the stored ranks are shown; FRANCE moved to the high ranks.
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt& d, TRencontre& f) {
    EXPECT_EQ(f.lignes[0][0].rang->saisie(), "1");
    EXPECT_EQ(f.lignes[0][2].rang->saisie(), "3");
    EXPECT_EQ(f.lignes[0][3].rang->saisie(), "");
    EXPECT_EQ(f.lignes[1][1].rang->saisie(), "5");
    EXPECT_EQ(qobject_cast<QLineEdit*>(champ(d, 1, 1))->text().toStdString(), "5");
    for (int e = 0; e < 2; ++e)
      for (int r = 0; r < 3; ++r) {
        QLineEdit* w = qobject_cast<QLineEdit*>(champ(d, e, r));
        w->selectAll();
        QApplication::processEvents();
        taper(w, std::to_string(e == 0 ? 4 + r : 1 + r));
      }
    essai::cliquer_controle(d, f.BtnOk);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(ordre(0), "654645465");
  EXPECT_EQ(ordre(1), "312132123");
  EXPECT_EQ(nieme(composition(1), 0), tireurs_[1][0]);
}

TEST_F(FeuilleRencontreEcran, WrongRanksOrARefusedCodeKeepTheSheetAsItWasAndStoreNothing) {
  equipes_ordinaires();
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TRencontre& f) {
    // A code of no match: the operator is told and the sheet stays unlocked.
    taper(d.widget_de(*f.EditCode), "C9");
    essai::cliquer_controle(d, f.BtnOk);
    EXPECT_FALSE(f.verrouillee());
    EXPECT_TRUE(f.EditCode->a_le_focus());
    EXPECT_FALSE(port_.montres.empty());
    f.EditCode->fixer_saisie("");
    taper(d.widget_de(*f.EditCode), "C1");
    essai::cliquer_controle(d, f.BtnOk);
    ASSERT_TRUE(f.verrouillee());
    struct Cas {
      std::vector<std::string> france, italie;
      const char* faute;
    } cas[] = {{{"1", "2", "4"}, {"4", "5", "6"}, "melange_rang"},
               {{"1", "2", ""}, {"4", "5", "6"}, "rangs_manquants"},
               {{"1", "1", "2"}, {"4", "5", "6"}, "rang_duplique"},
               {{"1", "2", "3"}, {"3", "1", "2"}, "rang_duplique"},
               {{"1", "2", "9"}, {"4", "5", "6"}, "rang_incorrect"}};
    for (const Cas& c : cas) {
      prendre_console_attente();
      for (int e = 0; e < 2; ++e)
        for (int r = 0; r < 3; ++r) {
          QLineEdit* w = qobject_cast<QLineEdit*>(champ(d, e, r));
          w->selectAll();
          QApplication::processEvents();
          f.lignes[e][r].rang->fixer_saisie("");
          const std::string& t = (e == 0 ? c.france : c.italie)[static_cast<size_t>(r)];
          if (!t.empty()) taper(w, t);
        }
      essai::cliquer_controle(d, f.BtnOk);
      EXPECT_TRUE(f.verrouillee()) << c.faute;
      EXPECT_EQ(f.lignes[0][0].rang->saisie(), c.france[0]) << c.faute;
      std::string lignes;
      for (const std::string& l : prendre_console_attente()) lignes += l + "\n";
      EXPECT_NE(lignes.find(texte(c.faute)), std::string::npos) << c.faute << "\n" << lignes;
    }
  }));
  EXPECT_EQ(get_prop(match1(), sym("ordre_des_matches")), nullptr);
  EXPECT_EQ(composition(0), nullptr);
}

TEST_F(FeuilleRencontreEcran, TwoBlankTeamsAreAcceptedAndStoreNothing) {
  equipes_ordinaires();
  put_prop(match1(), liste1(IntToEnt(3)), sym("remplacement"));
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt& d, TRencontre& f) {
    ASSERT_TRUE(f.verrouillee());
    essai::cliquer_controle(d, f.BtnOk);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(get_prop(match1(), sym("ordre_des_matches")), nullptr);
  EXPECT_EQ(composition(0), nullptr);
  EXPECT_EQ(composition(1), nullptr);
  EXPECT_EQ(nieme_entier(get_prop(match1(), sym("remplacement")), 0), 3);
}

TEST_F(FeuilleRencontreEcran, AMixedEventAsksWhoStartsAndLaysTheGirlsOnTheRight) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  membres(
      {{"ALBA", "masculin"}, {"BRUN", "masculin"}, {"CLAIRE", "feminin"}, {"DIANE", "feminin"}},
      {{"MARCO", "masculin"}, {"PAOLO", "masculin"}, {"GIULIA", "feminin"}, {"SARA", "feminin"}});
  port_.choix_faits.push_back(1);  // girls start
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TRencontre& f) {
    taper(d.widget_de(*f.EditCode), "C1");
    essai::cliquer_controle(d, f.BtnOk);
    ASSERT_TRUE(f.verrouillee());
    EXPECT_EQ(f.qui_commence, sym("feminin"));
    EXPECT_TRUE(f.PanelEquipe1Droite.visible());
    EXPECT_TRUE(f.PanelEquipe2Droite.visible());
    // Layout: each panel half the width; each team half the height below Panel4.
    EXPECT_EQ(f.PanelEquipe1Gauche.largeur(), f.largeur() / 2);
    EXPECT_EQ(f.PanelEquipe1Droite.gauche(), f.largeur() / 2);
    EXPECT_EQ(f.PanelEquipe1Gauche.haut(), f.Panel4.bas());
    EXPECT_EQ(f.PanelEquipe2Gauche.haut(), f.Panel4.bas() + (f.hauteur() - f.Panel4.bas()) / 2);
    EXPECT_EQ(f.LabelEquipe1Droite.legende(),
              texte_maj("Equipe") + " : FRANCE (" + texte("filles") + ")");
    EXPECT_EQ(f.Label3.legende(), texte_maj("mettre_rang1234") + " ()");
    // Boys on rows 0 and 1, girls from row 4.
    EXPECT_EQ(f.lignes[0][4].tireur, tireurs_[0][2]);
    EXPECT_FALSE(f.lignes[0][2].rang->visible());
    // Enter goes from the last boy to the first girl.
    taper(champ(d, 0, 0), "1");
    entree(champ(d, 0, 0));
    taper(champ(d, 0, 1), "2");
    entree(champ(d, 0, 1));
    EXPECT_TRUE(f.lignes[0][4].rang->a_le_focus());
    for (auto [e, r, t] : std::vector<std::tuple<int, int, const char*>>{
             {0, 4, "3"}, {0, 5, "4"}, {1, 0, "5"}, {1, 1, "6"}, {1, 4, "7"}, {1, 5, "8"}})
      taper(champ(d, e, r), t);
    EXPECT_FALSE(essai::capturer(d, "order_sheet_mixed_match").empty());
    essai::cliquer_controle(d, f.BtnOk);
    EXPECT_FALSE(f.verrouillee());
  }));
  EXPECT_EQ(get_prop(a8_, sym("d_abord")), sym("feminin"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_NE(port_.montres.back().find(texte("filles_commencent")), std::string::npos);
  EXPECT_EQ(ordre(0), "32413142");
  EXPECT_EQ(ordre(1), "75868576");
  EXPECT_EQ(nieme(composition(0), 2), tireurs_[0][2]);  // rank 3: the first girl
  // A second load of the table asks nothing more.
  port_.montres.clear();
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt&, TRencontre& f) {
    EXPECT_EQ(f.qui_commence, sym("feminin"));
  }));
  EXPECT_TRUE(port_.montres.empty());
}

TEST_F(FeuilleRencontreEcran, TheModelReachesTheInstalledSheetExceptInAMixedWeaponEvent) {
  equipes_ordinaires();
  std::vector<std::pair<std::string, std::string>> ouvertures;
  saisir_ordre_rencontre(sym("match"), "C1");  // nothing installed: nothing happens
  installer_saisie_ordre_rencontre([&](Alo* sorte, const std::string& code) {
    ouvertures.emplace_back(AloToTexte(sorte), code);
  });
  saisir_ordre_rencontre(sym("matchPoule"), "");
  saisir_ordre_rencontre(sym("match"), "C1");
  EXPECT_EQ(ouvertures, (std::vector<std::pair<std::string, std::string>>{{"matchpoule", ""},
                                                                          {"match", "C1"}}));
  put_prop(competition_, sym("mixte"), sym("sexe"));
  put_prop(competition_, sym("mixte"), sym("arme"));
  saisir_ordre_rencontre(sym("match"), "C1");
  EXPECT_EQ(ouvertures.size(), 2u);
  installer_saisie_ordre_rencontre(nullptr);
  // The sheet itself refuses to open there too.
  EXPECT_FALSE(ouvrir("match", "C1", [](DialogueFicheQt&, TRencontre&) {}));
}

// A round of one pool of the two teams whose order of bouts names place 1 before place 2.
class FeuilleRencontrePoule : public FeuilleRencontreEcran {
 protected:
  struct Ordre : essai::ServicesPoulesEssai {
    Alo* ordre_pour_lettre(Alo*, char) override { return liste2(IntToEnt(1), IntToEnt(2)); }
  };
  void SetUp() override {
    FeuilleRencontreEcran::SetUp();
    installer_services_poules(&ordre_bouts_);
    poule_ = garder(creer_objet());
    put_prop(poule_, liste2(equipes_[0], equipes_[1]), sym("les_tir_feuille"));
    put_prop(poule_, IntToEnt(4), sym("piste_no"));
    put_prop(poule_,
             liste2(liste2(liste1(sym("***")), liste2(nullptr, nullptr)),
                    liste2(liste2(nullptr, nullptr), liste1(sym("***")))),
             sym("grille"));
    put_prop(formule_, sym("poules"), sym("etat"));
    put_prop(formule_, IntToEnt(1), sym("nutour"));
    tour_ = ligne_formule("tour_de_poules", garder(creer_objet()));
    PortPoulesSaisie port;
    port.get_poule = [this](int, int n, const std::string&) { return n == 1 ? poule_ : nullptr; };
    port.grille_poule = [this](Alo*) { return get_prop(poule_, StrToSym("grille")); };
    port.nb_poules_courant = [] { return 1; };
    port.marquer_modifie = [this](Alo*, const std::string&) { ++marques_; };
    installer_port_poules_saisie(port);
  }
  void TearDown() override {
    installer_services_poules(&poules_);
    FeuilleRencontreEcran::TearDown();
  }
  Alo* rencontre() { return element_grille(grille_plus(poule_), 1, 0); }
  Ordre ordre_bouts_;
  Alo* poule_ = nullptr;
  Alo* tour_ = nullptr;
  int marques_ = 0;
};

TEST_F(FeuilleRencontrePoule, ATeamPoolMatchIsStoredWithThePlaceNamedFirst) {
  equipes_ordinaires();
  ASSERT_TRUE(ouvrir("matchPoule", "", [&](DialogueFicheQt& d, TRencontre& f) {
    taper(d.widget_de(*f.EditCode), "121");
    essai::cliquer_controle(d, f.BtnOk);
    ASSERT_TRUE(f.verrouillee());
    EXPECT_EQ(f.Label2.legende(), message("poule_no", IntToEnt(1)));
    EXPECT_EQ(f.feuille.numero, 112);
    EXPECT_EQ(f.lignes[0][0].tireur, tireurs_[0][0]);  // FRANCE, place 1, named first
    std::vector<std::string> rangs[2] = {{"1", "2", "3"}, {"4", "5", "6"}};
    int n[2] = {3, 3};
    taper_rangs(d, rangs, n);
    essai::cliquer_controle(d, f.BtnOk);
    EXPECT_FALSE(f.verrouillee());
  }));
  Alo* m = rencontre();
  EXPECT_EQ(get_prop(m, sym("piste_no")), IntToEnt(4));
  // Element 0 belongs to the higher place (ITALIE, place 2), which took the high ranks.
  EXPECT_EQ(AloToTexte(nieme(get_prop(m, sym("ordre_des_matches")), 0)), "654645465");
  EXPECT_EQ(car(nieme(get_prop(m, sym("tireur")), 1)), tireurs_[0][0]);
  EXPECT_EQ(marques_, 1);
}

TEST_F(FeuilleRencontrePoule, AMixedTeamPoolTakesWhoStartsFromTheRound) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  membres(
      {{"ALBA", "masculin"}, {"BRUN", "masculin"}, {"CLAIRE", "feminin"}, {"DIANE", "feminin"}},
      {{"MARCO", "masculin"}, {"PAOLO", "masculin"}, {"GIULIA", "feminin"}, {"SARA", "feminin"}});
  port_.choix_faits.push_back(2);  // boys start in this round
  ASSERT_TRUE(ouvrir("matchPoule", "121", [&](DialogueFicheQt&, TRencontre& f) {
    ASSERT_TRUE(f.verrouillee());
    EXPECT_EQ(f.qui_commence, sym("masculin"));
  }));
  EXPECT_EQ(get_prop(tour_, sym("d_abord")), sym("masculin"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("garcons_commencent"));
  // The round keeps it: the next match asks nothing.
  port_.montres.clear();
  ASSERT_TRUE(ouvrir("matchPoule", "121", [&](DialogueFicheQt&, TRencontre& f) {
    EXPECT_EQ(f.qui_commence, sym("masculin"));
  }));
  EXPECT_TRUE(port_.montres.empty());
}

TEST_F(FeuilleRencontreEcran, TheSearchFindsThePendingMatchOfTheChosenTeam) {
  equipes_ordinaires();
  put_prop(competition_, liste1(sym("a8")), sym("tableaux_en_cours"));
  std::string titre;
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TRencontre& f) {
    // The search dialog comes over the sheet; ITALIE is typed and chosen.
    QTimer::singleShot(0, qApp, [&] {
      auto* r = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
      ASSERT_NE(r, nullptr);
      auto* c = dynamic_cast<TchercheEnt*>(r->fiche());
      ASSERT_NE(c, nullptr);
      titre = c->legende();
      taper(r->widget_de(c->Edit1), "ITA");
      ASSERT_EQ(c->ListBox1.nombre(), 1);
      c->ListBox1.fixer_indice(0);
      qobject_cast<QPushButton*>(r->widget_de(c->ButtonOK))->click();
    });
    essai::cliquer_controle(d, f.BtnChercher);
    ASSERT_TRUE(f.verrouillee());
    EXPECT_EQ(f.EditCode->saisie(), "C1");
    EXPECT_EQ(f.lignes[1][0].tireur, tireurs_[1][0]);
  }));
  EXPECT_FALSE(titre.empty());
  // No match in progress: the operator is told and nothing loads.
  put_prop(competition_, nullptr, sym("tableaux_en_cours"));
  ASSERT_TRUE(ouvrir("match", "", [&](DialogueFicheQt& d, TRencontre& f) {
    essai::cliquer_controle(d, f.BtnChercher);
    EXPECT_FALSE(f.verrouillee());
  }));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("pas_match_en_cours"));
}

TEST_F(FeuilleRencontreEcran, AnAuxiliaryStationHoldsTheTableWhileTheSheetShowsIt) {
  equipes_ordinaires();
  const int16_t avant = a8_->compte;
  fixer_mode_auxiliaire(true);
  ASSERT_TRUE(ouvrir("match", "C1", [&](DialogueFicheQt&, TRencontre& f) {
    ASSERT_TRUE(f.verrouillee());
    EXPECT_EQ(a8_->compte, avant + 1);
  }));
  // Closed without validating: released, and nothing stored.
  EXPECT_EQ(a8_->compte, avant);
  EXPECT_EQ(get_prop(match1(), sym("ordre_des_matches")), nullptr);
  fixer_mode_auxiliaire(false);
}

}  // namespace
}  // namespace valdore
