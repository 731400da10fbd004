// The piste windows as a person uses them: the piste table's buttons (connect, launch) by
// real clicks, the live window of a piste fed by its apparatus and its score entries typed,
// the end-of-bout button; the piste-and-time window opened as the pools and tables windows
// open it, edited, applied and confirmed by clicks; pictures of the three.
#include "base/console.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "lang/dates.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_schedule.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/windows/piste_table_window.h"
#include "referees_pistes/windows/piste_window.h"
#include "referees_pistes/windows/time_piste_window.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "tables_windows/on_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace valdore {
namespace {

// The text of an edit of the window replaced by typing, as a person does.
void retaper(DialogueFicheQt& d, const Controle& c, const std::string& t) {
  auto* e = qobject_cast<QLineEdit*>(d.widget_de(c));
  ASSERT_NE(e, nullptr) << c.nom();
  e->selectAll();
  essai::taper_touches(e, t);
}

class FenetresPistes : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_services_arbitres_pistes();
    installer_fenetres_pistes();
    inscrits(8);
    ligne_tour(1);
    fixer_etat_formule(sym("poules"), sym("constitution"), 1);
    composer(1, 8);
    installer_interaction(&port_);
    poule_ = get_poule(1, 1, "essai");
    put_prop(poule_, new Chaine("1"), sym("piste_no"));
    put_prop(poule_, StrToAlo("\"~9:00\""), sym("heure"));
  }
  void TearDown() override {
    liberer_fenetres_pistes();
    installer_fabrique_vue_piste(nullptr);
    installer_fenetre_pistes_heures(nullptr);
    installer_dialogues(nullptr);
    PistesEssai::TearDown();
  }
  static void cliquer(FenetreQt& qt, const char* nom) {
    qt.synchroniser();
    auto* b = qt.findChild<QAbstractButton*>(nom);
    ASSERT_NE(b, nullptr) << nom;
    ASSERT_TRUE(b->isEnabled()) << nom;
    b->click();
    QApplication::processEvents();
  }
  // Piste 1 launched on its pool's next bout, and its live window.
  TFichePiste* lancer_piste_1(FichePiste* f) {
    lancer_piste(pistes_[0]);
    EXPECT_TRUE(f->match_en_cours());
    auto* w = dynamic_cast<TFichePiste*>(f->vue());
    if (!w) ADD_FAILURE() << "no piste window";
    return w;
  }
  static std::string capturer(QWidget& w, const std::string& nom) {
    QApplication::processEvents();
    const std::string png = essai::capturer(w, nom);
    EXPECT_FALSE(png.empty()) << nom;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull()) << nom;
    return png;
  }
  Alo* poule_ = nullptr;
  DialoguesQt dialogues_qt_;
};

// The pistes' console on screen: each line in the colour it was written in, a red line
// turning the console red; "Vider" empties it and turns it white, the white button and a click
// in the console turn it white and keep the lines.
TEST_F(FenetresPistes, ThePisteConsoleShowsItsColoursAndGoesWhiteByClicks) {
  TFicheEntites& t = *table_pistes();
  equiper_fiche_table(t, 0, 0);
  t.afficher_tout();
  FenetreQt qt(vue_table(t));
  t.montrer();
  qt.synchroniser();
  CommandesPiste& c = *commandes_piste(t);
  prendre_console_piste_couleurs();
  prendre_console_piste_rouge();
  const Couleur magenta = couleur_rvb(0xFF, 0x00, 0xFF);
  console_piste(0, "plain line");
  console_et_piste(magenta, "conflict line");
  console_et_piste(COULEUR_ROUGE, "### error line");
  ecrire_console_piste_attente(t);
  ASSERT_EQ(c.ConsolePiste.nombre_lignes(), 3u);
  EXPECT_EQ(c.ConsolePiste.couleur_ligne(0), COULEUR_DEFAUT);
  EXPECT_EQ(c.ConsolePiste.couleur_ligne(1), magenta);
  EXPECT_EQ(c.ConsolePiste.couleur_ligne(2), COULEUR_ROUGE);
  qt.synchroniser();
  auto* edit = qobject_cast<QPlainTextEdit*>(qt.widget_de(c.ConsolePiste));
  ASSERT_NE(edit, nullptr);
  auto fond = [&] { return edit->palette().color(QPalette::Base); };
  auto encre = [&](int ligne) {
    QTextCursor k(edit->document()->findBlockByNumber(ligne));
    k.movePosition(QTextCursor::NextCharacter);
    return k.charFormat().foreground().color();
  };
  EXPECT_EQ(fond(), QColor(Qt::red));
  EXPECT_EQ(encre(1), QColor(Qt::magenta));
  EXPECT_EQ(encre(2), QColor(Qt::red));
  capturer(qt, "piste_console_colours");
  // The white button: white, the lines kept.
  cliquer(qt, "SpeedBtnBlanc");
  EXPECT_EQ(fond(), QColor(Qt::white));
  EXPECT_EQ(edit->document()->blockCount(), 3);
  // Red again, then a click in the console.
  console_piste(COULEUR_ROUGE, "### another error");
  ecrire_console_piste_attente(t);
  qt.synchroniser();
  EXPECT_EQ(fond(), QColor(Qt::red));
  const QPoint ici = edit->viewport()->rect().center();
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, ici);
  QApplication::processEvents();
  EXPECT_EQ(fond(), QColor(Qt::white));
  EXPECT_EQ(c.ConsolePiste.nombre_lignes(), 4u);
  // Red again, then "Vider": emptied and white.
  console_piste(COULEUR_ROUGE, "### last error");
  ecrire_console_piste_attente(t);
  qt.synchroniser();
  EXPECT_EQ(fond(), QColor(Qt::red));
  cliquer(qt, "BtnViderConsole");
  EXPECT_EQ(fond(), QColor(Qt::white));
  EXPECT_EQ(c.ConsolePiste.nombre_lignes(), 0u);
  EXPECT_TRUE(edit->toPlainText().isEmpty());
  t.cacher();
}

TEST_F(FenetresPistes, ThePisteTableLaunchesThePistesByItsButtons) {
  TFicheEntites& t = *table_pistes();
  equiper_fiche_table(t, 0, 0);
  t.afficher_tout();
  FenetreQt qt(vue_table(t));
  t.montrer();
  qt.synchroniser();
  // All the pistes, then Launch: marked, then launched by the piste timer.
  commandes_piste(t)->RadioGroupTous.fixer_indice(0);
  vue_table(t).StringGrid1.selectionner(0, 3);
  cliquer(qt, "BtnLancerPistesSelect");
  EXPECT_EQ(get_prop(pistes_[0], sym("a_lancer")), sym("vrai"));
  services_arbitres().tic_pistes();
  EXPECT_EQ(get_prop(pistes_[0], sym("a_lancer")), nullptr);
  FichePiste* f = fiche_de_piste(pistes_[0]);
  ASSERT_TRUE(f->match_en_cours());
  EXPECT_EQ(get_prop_entier(pistes_[0], sym("PoulTab")), 1);
  EXPECT_FALSE(fiche_de_piste(pistes_[1])->match_en_cours());  // no pool on piste 2
  EXPECT_EQ(commandes_piste(t)->RadioGroupTous.indice(), 1);   // back to the selection
  t.afficher_tout();
  capturer(qt, "piste_table");
  t.cacher();
}

TEST_F(FenetresPistes, ALivePisteWindowFedByItsApparatusAndItsScoreEntries) {
  FichePiste* f = fiche_de_piste(pistes_[0]);
  TFichePiste* w = nullptr;
  w = lancer_piste_1(f);
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  bool change = false;
  fixer_lampe_verte(*f, "1", change);
  fixer_carton_jaune_gauche(*f, "1", change);
  fixer_carton_p_droite(*f, "3", change);
  fixer_priorite(*f, "R", change);
  fixer_chrono(*f, "01:23", change);
  fixer_etat_appareil(*f, f->entite, "F", change);
  EXPECT_TRUE(change);
  qt.synchroniser();
  EXPECT_TRUE(qt.widget_de(w->LampeVerte)->isVisible());
  EXPECT_FALSE(qt.widget_de(w->LampeRouge)->isVisible());
  EXPECT_EQ(w->LabelChrono.legende(), "01:23");
  EXPECT_EQ(w->LabelPriorite2.legende(), texte_maj("Droite"));
  EXPECT_EQ(w->PanPCartD.legende(), "2");
  // The operator types the scores into the two entries.
  auto* droite = qobject_cast<QLineEdit*>(qt.widget_de(w->SpinEditDte));
  auto* gauche = qobject_cast<QLineEdit*>(qt.widget_de(w->SpinEditGche));
  ASSERT_TRUE(droite && gauche);
  droite->selectAll();
  essai::taper_touches(droite, "5");
  gauche->selectAll();
  essai::taper_touches(gauche, "3");
  QApplication::processEvents();
  const int s1 = f->inverse ? 3 : 5, s2 = f->inverse ? 5 : 3;
  EXPECT_EQ(nieme_entier(f->liste_match, 2), s1);
  EXPECT_EQ(nieme_entier(f->liste_match, 3), s2);
  capturer(qt, "piste_window_live");
  const int i = f->i, j = f->j;
  // End of bout: the winner confirmed; the pool holds the result, the piste is free.
  cliquer(qt, "BtnFinMatch");
  EXPECT_FALSE(f->match_en_cours());
  Alo* c = cellule_poule(poule_, i - 1, j - 1);
  EXPECT_EQ(AloToTexte(nieme(c, 0)) + AloToTexte(nieme(c, 1)), s1 == 5 ? "v5" : "d3");
  // Next bout by its button while the apparatus is still fencing: asked, refused.
  port_.reponses = {false};
  cliquer(qt, "BtnMatchSuiv");
  EXPECT_FALSE(f->match_en_cours());
  // The apparatus waits: the pool's next bout on this piste.
  fixer_etat_appareil(*f, f->entite, "W", change);
  cliquer(qt, "BtnMatchSuiv");
  EXPECT_TRUE(f->match_en_cours());
  EXPECT_FALSE(f->i == i && f->j == j);
  w->cacher();
}

// An item of the piste window's menu bar chosen by the mouse: the bar's menu, then the
// sub-menu, then the item.
void choisir_menu(FenetreQt& qt, Menu& barre_menu, const std::vector<std::string>& chemin) {
  qt.synchroniser();
  QMenuBar* barre = qt.menuBar();
  ElementMenu* el = barre_menu.trouver(chemin.front());
  ASSERT_NE(el, nullptr) << chemin.front();
  QMenu* menu = nullptr;
  if (chemin.size() == 1) {
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                      barre->actionGeometry(qt.action_de(*el)).center());
    QApplication::processEvents();
    return;
  }
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                    barre->actionGeometry(qt.action_de(*el)).center());
  QApplication::processEvents();
  menu = qt.menu_de(*el);
  ASSERT_NE(menu, nullptr) << chemin.front();
  if (!menu->isVisible())
    menu->popup(barre->mapToGlobal(barre->actionGeometry(qt.action_de(*el)).bottomLeft()));
  QApplication::processEvents();
  ElementMenu* item = el->trouver(chemin[1]);
  ASSERT_NE(item, nullptr) << chemin[1];
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                    menu->actionGeometry(qt.action_de(*item)).center());
  QApplication::processEvents();
}

// The substitution mode an apparatus may use, chosen from the substitutes' menu of a team
// competition; in an individual one the menu is disabled.
TEST_F(FenetresPistes, TheCyranoSubstitutionModeIsChosenFromTheMenu) {
  FichePiste* f = fiche_de_piste(pistes_[0]);
  TFichePiste* w = lancer_piste_1(f);
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  ElementMenu* remplacant = w->MenuPiste.trouver("Remplacant1");
  EXPECT_FALSE(remplacant->actif());
  EXPECT_EQ(remplacant->trouver("PasRemplacementCyrano")->legende(), texte("pas_remplacement"));
  EXPECT_EQ(remplacant->trouver("RemplacementCyranoUneFois")->legende(),
            texte("remplacement_unefois"));
  put_prop(competition_courante(), StrToSym("par_equipes"), StrToSym("type_compe"));
  w->rafraichir();
  ASSERT_TRUE(remplacant->actif());
  EXPECT_TRUE(remplacant->trouver("RemplacementCyranoUneFois")->coche());
  choisir_menu(qt, w->MenuPiste, {"Remplacant1", "PasRemplacementCyrano"});
  EXPECT_EQ(f->remplacement_cyrano, 0);
  EXPECT_TRUE(remplacant->trouver("PasRemplacementCyrano")->coche());
  EXPECT_FALSE(remplacant->trouver("RemplacementCyranoUneFois")->coche());
  choisir_menu(qt, w->MenuPiste, {"Remplacant1", "RemplacementCyranoUneFois"});
  EXPECT_EQ(f->remplacement_cyrano, 1);
  EXPECT_TRUE(remplacant->trouver("RemplacementCyranoUneFois")->coche());
  put_prop(competition_courante(), StrToSym("individuelle"), StrToSym("type_compe"));
  w->cacher();
}

TEST_F(FenetresPistes, TheOtherSideLayoutMirrorsThePanelsAndTheApparatusPanelShowsItsConnection) {
  FichePiste* f = fiche_de_piste(pistes_[0]);
  TFichePiste* w = nullptr;
  w = lancer_piste_1(f);
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  EXPECT_EQ(w->LabelSituationVLD.legende(), texte_maj("SituationVLD"));
  EXPECT_EQ(w->LabelArbiDte.legende(), texte("deLarbitre"));
  // Without an apparatus the apparatus panel is hidden and the screen's mirror follows the
  // situation at the window's bottom.
  EXPECT_FALSE(qt.widget_de(w->PanelAcquiAuto)->isVisible());
  EXPECT_EQ(w->PanelEcranPiste.haut(), w->PanelInfos.haut() + w->PanelInfos.hauteur());
  EXPECT_EQ(w->hauteur(), w->PanelEcranPiste.haut() + w->PanelEcranPiste.hauteur());
  const int droite_x = qt.widget_de(w->PanelTir1)->x(), gauche_x = qt.widget_de(w->PanelTir2)->x();
  ASSERT_GT(droite_x, gauche_x);
  const std::string nom_droite = w->NomDtePiste.legende();
  // The operator seated on the other side mirrors the window: the right fencer's panels go to
  // the left edge, the sides of the competitors stay.
  choisir_menu(qt, w->MenuPiste, {"Inverser1", "InverserLapiste1"});
  qt.synchroniser();
  EXPECT_TRUE(w->piste_inversee());
  EXPECT_TRUE(w->MenuPiste.trouver("InverserLapiste1")->coche());
  EXPECT_EQ(qt.widget_de(w->PanelTir1)->x(), 0);
  EXPECT_EQ(qt.widget_de(w->PanelInfoTir1)->x(), 0);
  EXPECT_GT(qt.widget_de(w->PanelTir2)->x(), qt.widget_de(w->PanelTir1)->x());
  EXPECT_GT(qt.widget_de(w->PanelInfoTir2)->x(), 0);
  EXPECT_EQ(w->NomDtePiste.legende(), nom_droite);
  EXPECT_FALSE(f->inverse);
  capturer(qt, "piste_window_other_side");
  // And back.
  choisir_menu(qt, w->MenuPiste, {"Inverser1", "InverserLapiste1"});
  qt.synchroniser();
  EXPECT_FALSE(w->MenuPiste.trouver("InverserLapiste1")->coche());
  EXPECT_EQ(qt.widget_de(w->PanelTir1)->x(), droite_x);
  // The explanation of the two inversions.
  port_.montres.clear();
  choisir_menu(qt, w->MenuPiste, {"Inverser1", "Explications1"});
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_NE(port_.montres[0].find(texte("inverseExpli2")), std::string::npos);
  // A network apparatus on its second address: the apparatus panel shows the connection and
  // the window grows to hold it; in automatic mode the apparatus labels show the fencers.
  put_prop(pistes_[0], new Chaine("10.0.0.7"), sym("Ip"));
  put_prop(pistes_[0], new Chaine("10.0.0.7"), sym("Ip2"));
  fixer_mode_piste(*f, true);
  qt.synchroniser();
  EXPECT_TRUE(qt.widget_de(w->PanelAcquiAuto)->isVisible());
  EXPECT_EQ(w->LabelConAPP.legende(), texte_maj("connexion") + " : IP : 10.0.0.7 (2e piste)");
  EXPECT_EQ(w->PanelEcranPiste.haut(), w->PanelAcquiAuto.haut() + w->PanelAcquiAuto.hauteur());
  EXPECT_EQ(w->hauteur(), w->PanelEcranPiste.haut() + w->PanelEcranPiste.hauteur());
  EXPECT_EQ(w->NomDteRetourAPP.legende(),
            get_prop_texte(pistes_[0], sym(f->inverse ? "nom2" : "nom1")) + " - " +
                get_prop_texte(pistes_[0], sym(f->inverse ? "nat2" : "nat1")));
  put_prop(pistes_[0], new Chaine("10.0.0.8"), sym("Ip2"));
  f->rafraichir();
  EXPECT_EQ(w->LabelConAPP.legende(), texte_maj("connexion") + " : IP : 10.0.0.7 (1re piste)");
  // A penalty card shows its panel with its label.
  bool change = false;
  fixer_carton_p_gauche(*f, "2", change);
  qt.synchroniser();
  EXPECT_TRUE(qt.widget_de(w->LabelPG)->isVisible());
  EXPECT_FALSE(qt.widget_de(w->LabelPD)->isVisible());
  w->cacher();
}

TEST_F(FenetresPistes, ThePisteAndTimeWindowFillsAndWritesThePools) {
  bool vu = false;
  ASSERT_TRUE(essai::sur_ecran([] { services_arbitres().affecter_pistes_heures_poules(1); },
                               [&](DialogueFicheQt& d) {
                                 TFichePistesHeures& f = fiche_pistes_heures();
                                 EXPECT_FALSE(d.widget_de(f.BtnAppliquer)->isVisible());
                                 essai::cliquer_controle(d, f.BtnModifier);
                                 retaper(d, f.EditPistes, "3");
                                 retaper(d, f.EditHeure1, "10h15");
                                 essai::cliquer_controle(d, f.BtnAppliquer);
                                 d.synchroniser();
                                 ASSERT_EQ(f.ListBoxHP.nombre(), 1);
                                 EXPECT_EQ(f.ListBoxHP.texte(0),
                                           "  1  10:15  " + texte("piste") + " 3");
                                 EXPECT_EQ(f.EditHeure1.saisie(), "10:15");
                                 capturer(d, "piste_and_time_window");
                                 essai::cliquer_controle(d, f.BtnPistesHeuresOK);
                                 vu = true;
                               }));
  EXPECT_TRUE(vu);
  EXPECT_EQ(AloToTexte(get_prop(poule_, sym("piste_no"))), "3");
  EXPECT_EQ(get_prop_texte(competition_, sym("les_pistes")), "3");
}

TEST_F(FenetresPistes, TheManualGridTakesTypedTimesAndRefusesAnHourPastTheDay) {
  ASSERT_TRUE(
      essai::sur_ecran([] { services_arbitres().affecter_pistes_heures_poules(1); },
                       [&](DialogueFicheQt& d) {
                         TFichePistesHeures& f = fiche_pistes_heures();
                         essai::cliquer_controle(d, f.BtnModifier);
                         auto* methode = qobject_cast<QComboBox*>(d.widget_de(f.ComboMethode));
                         ASSERT_NE(methode, nullptr);
                         methode->setCurrentIndex(3);  // manual, for pools
                         emit methode->activated(3);
                         QApplication::processEvents();
                         d.synchroniser();
                         auto* vue = qobject_cast<QAbstractItemView*>(d.widget_de(f.StringGridHP));
                         ASSERT_NE(vue, nullptr);
                         ASSERT_TRUE(vue->isVisible());
                         EXPECT_FALSE(d.widget_de(f.EditPistes)->isVisible());
                         QAbstractItemModel* m = vue->model();
                         // The user types 24:30 as the time of pool 1: no time, reported.
                         EXPECT_TRUE(m->setData(m->index(0, 0), QString("24:30"), Qt::EditRole));
                         EXPECT_TRUE(m->setData(m->index(0, 1), QString("2"), Qt::EditRole));
                         QApplication::processEvents();
                         ASSERT_EQ(f.MemoEreur.nombre_lignes(), 1u);
                         EXPECT_NE(f.MemoEreur.texte().find(texte("heure_incorrecte") + " : 24:30"),
                                   std::string::npos);
                         // 24:00, the end of the day, is a time.
                         EXPECT_TRUE(m->setData(m->index(0, 0), QString("24:00"), Qt::EditRole));
                         QApplication::processEvents();
                         EXPECT_EQ(f.MemoEreur.nombre_lignes(), 0u);
                         EXPECT_EQ(f.ListBoxHP.texte(0), "  1  24:00  " + texte("piste") + " 2");
                         essai::cliquer_controle(d, f.BtnPistesHeuresOK);
                       }));
  EXPECT_EQ(AloToTexte(get_prop(poule_, sym("piste_no"))), "2");
  EXPECT_EQ(moment_hhmm(get_prop(poule_, sym("heure"))), "24:00");
}

}  // namespace
}  // namespace valdore

#include <QComboBox>

namespace valdore {
namespace {

class FenetreHorairesTableau : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_services_arbitres_pistes();
    installer_fenetres_pistes();
    std::vector<Alo*> t = inscrits(16);
    serie("a", 16, 2, "((classement_initial 1 16))");
    groupes("a", 16);
    classement_poules(t);
    ASSERT_TRUE(constituer());
    put_prop(competition_, new Chaine("1 2 3 4 Blue 5 Yellow 6 Green 7 Red 8"),
             StrToSym("noms_pistes"));
  }
  void TearDown() override {
    installer_fabrique_vue_piste(nullptr);
    installer_fenetre_pistes_heures(nullptr);
    installer_dialogues(nullptr);
    PistesEssai::TearDown();
  }
  DialoguesQt dialogues_qt_;
};

TEST_F(FenetreHorairesTableau, TheColourPatternFillsATableAndTheArrowGoesToTheNextTable) {
  Alo* suivant = nullptr;
  ASSERT_TRUE(essai::sur_ecran(
      [&] { suivant = services_arbitres().affecter_pistes_heures_matchs(StrToSym("a16"), false); },
      [&](DialogueFicheQt& d) {
        TFichePistesHeures& f = fiche_pistes_heures();
        EXPECT_TRUE(d.widget_de(f.BtnTabSuiv)->isVisible());
        EXPECT_FALSE(d.widget_de(f.BtnTabPred)->isVisible());
        essai::cliquer_controle(d, f.BtnModifier);
        auto* methode = qobject_cast<QComboBox*>(d.widget_de(f.ComboMethode));
        ASSERT_NE(methode, nullptr);
        methode->setCurrentIndex(3);  // "Blue 5 5 Blue", as the user picks it
        emit methode->activated(3);
        QApplication::processEvents();
        d.synchroniser();
        ASSERT_TRUE(d.widget_de(f.SpeedBtnAppliquerB55B)->isVisible());
        auto* pistes = qobject_cast<QLineEdit*>(d.widget_de(f.EditPistes));
        pistes->selectAll();
        essai::presser_touche(pistes, Qt::Key_Delete);
        essai::cliquer_controle(d, f.SpeedBtnAppliquerB55B);
        EXPECT_EQ(f.EditPistes.saisie(),
                  " Blue 5 5 Blue Yellow 6 6 Yellow Green 7 7 Green Red 8 8 Red ");
        retaper(d, f.EditHeure1, "14:00");
        essai::cliquer_controle(d, f.BtnAppliquer);
        d.synchroniser();
        ASSERT_EQ(f.ListBoxHP.nombre(), 8);
        EXPECT_EQ(f.ListBoxHP.texte(0), "  1  14:00  " + texte("piste") + " Blue");
        EXPECT_EQ(f.ListBoxHP.texte(1), "  2  14:00  " + texte("piste") + " 5");
        EXPECT_EQ(f.ListBoxHP.texte(2), "  3  14:15  " + texte("piste") + " 5");
        essai::cliquer_controle(d, f.BtnPistesHeuresOK);
      }));
  // OK brings the same table back (the tables window opens it again).
  EXPECT_EQ(suivant, StrToSym("a16"));
  Alo* m3 = match_no(get_tableau(StrToSym("a16")), 3);
  EXPECT_EQ(AloToTexte(get_prop(m3, StrToSym("piste_no"))), "5");
  EXPECT_EQ(get_prop_entier(get_prop(get_tableau(StrToSym("a16")), StrToSym("pistes_heures")),
                            StrToSym("MethodeIndex")),
            3);
  // Opened again and viewed: the arrow names the next table of the series.
  ASSERT_TRUE(essai::sur_ecran(
      [&] { suivant = services_arbitres().affecter_pistes_heures_matchs(StrToSym("a16"), false); },
      [&](DialogueFicheQt& d) { essai::cliquer_controle(d, fiche_pistes_heures().BtnTabSuiv); }));
  EXPECT_EQ(suivant, StrToSym("a8"));
}

}  // namespace
}  // namespace valdore
