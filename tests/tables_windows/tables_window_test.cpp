// The tables window as a person uses it, by real clicks sent through the toolkit to the Qt
// widgets of the binding: a competition of 50 fencers run from the constitution of its
// table of 64 to its final from the window alone (the proposed action, the edit icon of
// every match on the bracket images, the adjust button), with the same tables and final
// ranking as the same competition run through code; the window following a result stored
// elsewhere; the lock of a match; the quick search and its highlights, repainting only the
// boxes whose outline changes; the table choice; and pictures of an A64 bracket, a zoomed
// A512, the highlights of a search and the table choice dialog.
#include "base/file_helpers.h"
#include "base/run_log.h"
#include "competition/action_history.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/round_redo.h"
#include "services/apparatus_link.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "support/document_stand_ins.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"
#include "tables/bout_results.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/received_results.h"
#include "tables/table_fixture.h"
#include "tables/table_progress.h"
#include "tables/table_services.h"
#include "tables/table_store.h"
#include "tables/windows/table_choice.h"
#include "tables/windows/tables_window.h"
#include "tables_windows/on_screen.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>

namespace valdore {
namespace {

// The hooks of the tests, telling the tables window of each change as the program's do.
class CrochetsFenetre : public essai::CrochetsEssai {
 public:
  void signaler_modification(Alo* nom, int n) override {
    CrochetsEssai::signaler_modification(nom, n);
    services_tableaux().tableaux_signaler_modification(nom, n);
  }
};

class FenetreTableaux : public essai::CompetitionEssai {
 protected:
  void SetUp() override {
    CompetitionEssai::SetUp();
    crochets_fenetre_.dossier = dossier_.chemin();
    installer_crochets_tableaux(&crochets_fenetre_);
    installer_fenetre_tableaux();
    fixer_competition_ouverte(true);
    // The bout entry stands in for the entry window: the better seed wins 15 to 7.
    installer_saisie_match([this](Alo*, bool, const std::string& code) {
      ++saisies_;
      // The entry by code (no code given) asks for it; a test types none.
      if (!code.empty()) stocker(code);
    });
  }
  void TearDown() override {
    fenetre_tableaux().raz_affichage();
    fenetre_tableaux().EditCherche.fixer_saisie("");
    fixer_competition_ouverte(false);
    CompetitionEssai::TearDown();
  }

  static void stocker(const std::string& code) {
    EtatSaisie s;
    s.sorte = StrToSym("match");
    s.match = decode_match_et_verifie(code, StrToSym("match"));
    ASSERT_TRUE(s.match.valide) << code;
    Alo* l = s.match.liste;
    const bool premier = nieme_entier(l, M_RANG1) < nieme_entier(l, M_RANG2);
    s.score1 = premier ? "15" : "7";
    s.score2 = premier ? "7" : "15";
    EXPECT_TRUE(memoriser_match(s)) << code;
  }

  // A competition of n fencers ranked after the pools into the series A from `grand`.
  std::vector<Alo*> preparer(int n, int grand) {
    std::vector<Alo*> t = tireurs(n);
    serie("a", grand, 2, "((classement_initial 1 " + std::to_string(grand) + "))");
    groupes("a", grand);
    // The display names of the tables, as a formula gives them.
    for (int n = grand; n >= 2; n /= 2)
      put_prop(description("a" + std::to_string(n)), StrToChaine("tableau de " + std::to_string(n)),
               StrToSym("nom_etendu"));
    classement_poules(t);
    return t;
  }

  // The state of every active table: competitors, results and winner of each match.
  static std::string etat_tableaux() {
    std::string r;
    for (Alo* nom : tableaux_actifs()) {
      Alo* t = get_tableau(nom);
      r += AloToTexte(nom) + " " + AloToTexte(get_prop(t, StrToSym("etat"))) + ":";
      for (Alo* c = matches_tableau(t); consp(c); c = cdr(c)) {
        Alo* lm = liste_match(car(c));
        r += " " + AloToTexte(nieme(lm, 0)) + "/" + AloToTexte(nieme(lm, 1)) + "=" +
             AloToTexte(nieme(lm, 2)) + "/" + AloToTexte(nieme(lm, 3)) + ">" +
             AloToTexte(nieme(lm, 4));
      }
      r += "\n";
    }
    return r;
  }
  // The same, read again from the table files.
  static std::string etat_fichiers() {
    EXPECT_TRUE(sauver_tableaux_modifies());
    vider_cache_tableaux();
    initialisation_donnees_tableaux("ouvrir");
    return etat_tableaux();
  }

  // The window on screen.
  void montrer(FenetreQt& fen) {
    TFicheTableaux& f = fenetre_tableaux();
    f.fixer_taille(1200, 800);
    f.montrer();
    fen.synchroniser();
    QApplication::processEvents();
  }
  // A table of 16 constituted and under way, the window on screen with its images.
  void seize_sur_ecran(FenetreQt& fen) {
    preparer(16, 16);
    port_.reponses.push_back(true);
    ASSERT_TRUE(constituer());
    actualiser_etat();
    TFicheTableaux& f = fenetre_tableaux();
    montrer(fen);
    f.lancer_tableaux(false);
    f.redessiner(0, true);
    montrer(fen);
  }
  // A real click on a button of the window.
  static void cliquer(FenetreQt& fen, const Bouton& b) {
    fen.synchroniser();
    auto* w = qobject_cast<QPushButton*>(fen.widget_de(b));
    ASSERT_NE(w, nullptr) << b.nom();
    ASSERT_TRUE(w->isVisible()) << b.nom();
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
  }
  // A real click on an icon of a series image, at the middle of its zone.
  static void cliquer_icone(FenetreQt& fen, int suite, const ZoneIcone& z) {
    fen.synchroniser();
    const TFicheTableaux::Serie& s = *fenetre_tableaux().series()[suite - 1];
    const int x = z.gauche + z.largeur / 2, y = z.haut + z.hauteur / 2;
    const int b = y / HAUTEUR_BANDE;
    QWidget* w = fen.widget_de(*s.bandes[b]);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y - b * HAUTEUR_BANDE));
    QApplication::processEvents();
  }
  // The first icon of a kind on the images (series number and zone), or none; a_jouer: only
  // on a match without a winner.
  static std::pair<int, const ZoneIcone*> icone(const std::string& genre,
                                                const std::string& argument = "",
                                                bool a_jouer = false) {
    const auto& series = fenetre_tableaux().series();
    for (size_t i = 0; i < series.size(); ++i)
      for (const ZoneIcone& z : series[i]->image.icones) {
        if (z.genre != genre || (!argument.empty() && z.argument != argument)) continue;
        if (a_jouer) {
          const CodeMatch d = decode_code_match(z.argument);
          if (nieme(liste_match(match_no(get_tableau(d.tableau), d.numero)), M_VAINQUEUR)) continue;
        }
        return {static_cast<int>(i) + 1, &z};
      }
    return {0, nullptr};
  }
  // What the main timer does every second while the tables are fenced.
  static void tic() {
    actualiser_etat();
    fenetre_tableaux().maj_affiche_tableaux();
  }

  CrochetsFenetre crochets_fenetre_;
  int saisies_ = 0;
};

TEST_F(FenetreTableaux, ACompetitionIsRunFromTheWindowAloneAsThroughCode) {
  // Through code first: the constitution, every match by its code, the final ranking.
  preparer(50, 64);
  port_.reponses.push_back(true);
  ASSERT_TRUE(constituer());
  jouer_tout([](Alo*, Alo*) -> std::pair<std::string, std::string> { return {"15", "7"}; });
  ASSERT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
  const std::string par_code = etat_fichiers();
  const std::map<std::string, std::string> classement_code = rangs(classement_stocke("clas_gene"));
  ASSERT_FALSE(classement_code.empty());

  // The same competition again, from the window.
  for (Alo* nom : tableaux_actifs())
    std::remove(chemin_fichier_tableau(nom, dossier_.chemin()).c_str());
  vider_cache_tableaux();
  // Back to the end of the pools.
  fixer_etat_formule(StrToSym("tableaux"), StrToSym("constitution"), nb_tours_poules() + 1);
  put_prop(competition_, nullptr, StrToSym("tableaux_en_cours"));
  put_prop(competition_, nullptr, StrToSym("tableaux_a_faire"));
  stocker_classement("clas_gene", 0, nullptr);
  creer_tableaux_vides();
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  montrer(fen);
  f.lancer_tableaux(false);
  f.redessiner(3, true);
  // Before the constitution the surface is hidden and the constitution is proposed.
  EXPECT_FALSE(f.PanelFixe.visible());
  ASSERT_TRUE(f.BtnActionProposee.visible());
  port_.reponses.push_back(true);
  cliquer(fen, f.BtnActionProposee);
  ASSERT_TRUE(get_tableau(StrToSym("a64")));
  // The new table's bracket is drawn at once, without a refresh.
  ASSERT_TRUE(f.PanelFixe.visible());
  ASSERT_EQ(f.series().size(), 1u);
  ASSERT_TRUE(f.series()[0]->dessinee);
  // The A64 on screen.
  fen.synchroniser();
  QApplication::processEvents();
  {
    QWidget* bande = fen.widget_de(*f.series()[0]->bandes.at(0));
    ASSERT_NE(bande, nullptr);
    EXPECT_TRUE(bande->isVisible());
    const QImage vue = bande->grab().toImage();
    bool dessin = false;
    for (int y = 0; y < vue.height() && !dessin; y += 3)
      for (int x = 0; x < vue.width() && !dessin; x += 3)
        dessin = vue.pixel(x, y) != vue.pixel(0, 0);
    EXPECT_TRUE(dessin) << "the bracket is blank";
  }
  EXPECT_FALSE(essai::capturer(fen, "tables_window_a64").empty());

  // Every match entered by a click on its edit icon; the adjust button brings the next table.
  int clics = 0;
  for (int garde = 0; garde < 200 && get_prop(formule_, StrToSym("etat")) != StrToSym("termine");
       ++garde) {
    auto [suite, z] = icone("edit", "", true);
    if (!z) {
      cliquer(fen, f.BitBtnAjuster);
      std::tie(suite, z) = icone("edit", "", true);
      if (!z) break;
    }
    const std::string code = z->argument;
    cliquer_icone(fen, suite, *z);
    EXPECT_EQ(f.match_suivi(), code);
    ++clics;
    tic();
  }
  EXPECT_EQ(clics, 63 - 14);  // 14 byes in the table of 64
  EXPECT_EQ(saisies_, clics);
  ASSERT_EQ(get_prop(formule_, StrToSym("etat")), StrToSym("termine"));
  EXPECT_EQ(rangs(classement_stocke("clas_gene")), classement_code);
  // Once finished, the proposed action is the composite document; without the documents
  // layer, a click says that it is not available.
  f.redessiner(3, true);
  montrer(fen);
  ASSERT_TRUE(f.BtnActionProposee.visible());
  EXPECT_EQ(f.BtnActionProposee.legende(), texte_maj("document_global"));
  port_.montres.clear();
  cliquer(fen, f.BtnActionProposee);
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("partie_pas_encore_disponible"));
  EXPECT_EQ(etat_fichiers(), par_code);
}

TEST_F(FenetreTableaux, TheWindowFollowsAResultStoredElsewhereAndLocksAMatch) {
  preparer(16, 16);
  port_.reponses.push_back(true);
  ASSERT_TRUE(constituer());
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  montrer(fen);
  f.redessiner(3, true);
  ASSERT_EQ(f.series().size(), 1u);
  const ImageSuite& image = f.series()[0]->image;
  const std::string code = code_match(StrToSym("a16"), 1);
  const ZoneMatch* z = image.zone_de(code);
  ASSERT_NE(z, nullptr);
  auto couleur_boite = [&](const std::string& c) {
    const ZoneMatch* zm = f.series()[0]->image.zone_de(c);
    for (const TraceDessin& t : f.series()[0]->image.traces)
      if (t.genre == TraceDessin::Genre::remplissage && t.rect.gauche == zm->gauche &&
          t.rect.haut == zm->haut && t.rect.largeur() == zm->largeur)
        return t.brosse;
    return COULEUR_DEFAUT;
  };
  EXPECT_EQ(couleur_boite(code), couleur_rvb(255, 255, 255));
  // A result stored by another station's path: the series waits for the next tick, which
  // draws it green and follows the match.
  stocker(code);
  EXPECT_EQ(f.series_en_attente(), std::vector<int>{1});
  EXPECT_EQ(f.match_suivi(), code);
  tic();
  EXPECT_TRUE(f.series_en_attente().empty());
  EXPECT_EQ(couleur_boite(code), couleur_rvb(144, 233, 135));
  EXPECT_EQ(f.surlignes().at(code), COULEUR_SUIVI);
  // A result received from another station: the same follow.
  const std::string code2 = code_match(StrToSym("a16"), 2);
  Alo* l2 = liste_match(match_no(get_tableau(StrToSym("a16")), 2));
  Alo* recu = creer_objet();
  incr_compte(recu);
  const std::pair<const char*, std::string> attributs[] = {
      {"ip", "127.0.0.9"},
      {"port", "50100"},
      {"poultab", "a16"},
      {"numero", "2"},
      {"tireur1", AloToTexte(get_prop(nieme(l2, M_TIREUR1), sym_cle()))},
      {"tireur2", AloToTexte(get_prop(nieme(l2, M_TIREUR2), sym_cle()))},
      {"score1", "15"},
      {"score2", "3"},
      {"statutmatch", "1"}};
  for (const auto& [k, v] : attributs) put_prop(recu, StrToChaine(v), StrToSym(k));
  EXPECT_TRUE(XML_to_tableau_(recu, nullptr).applique);
  liberer(recu);
  EXPECT_EQ(f.series_en_attente(), std::vector<int>{1});
  EXPECT_EQ(f.match_suivi(), code2);
  tic();
  EXPECT_EQ(couleur_boite(code2), couleur_rvb(144, 233, 135));
  // The lock icon: verified (third choice), the box turns aqua, the competition is not
  // put back when it was finished.
  auto [suite, verrou] = icone("bloque", code);
  ASSERT_NE(verrou, nullptr);
  port_.choix_faits.push_back(3);
  cliquer_icone(fen, suite, *verrou);
  EXPECT_EQ(get_prop_entier(match_no(get_tableau(StrToSym("a16")), 1), StrToSym("bloque")), 2);
  EXPECT_EQ(couleur_boite(code), couleur_rvb(0, 255, 255));
  // Moins on the left with a single table shown changes nothing.
  EXPECT_EQ(changer_fenetre({0, 1, 3}, "moins", "gauche"), (FenetreSuite{0, 1, 3}));
  EXPECT_EQ(changer_fenetre({1, 1, 2}, "plus", "gauche"), (FenetreSuite{0, 2, 2}));
  EXPECT_EQ(changer_fenetre({0, 2, 2}, "moins", "droite"), (FenetreSuite{0, 1, 3}));
}

TEST_F(FenetreTableaux, TheQuickSearchOutlinesTheHitsAndRepaintsOnlyTheBoxesThatChange) {
  preparer(64, 64);
  port_.reponses.push_back(true);
  ASSERT_TRUE(constituer());
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  montrer(fen);
  f.redessiner(0, true);
  fen.synchroniser();
  auto* champ = qobject_cast<QLineEdit*>(fen.widget_de(f.EditCherche));
  ASSERT_NE(champ, nullptr);
  // Two characters find nothing; the third starts the search (the fencers T001 ... T064).
  champ->setFocus();
  essai::taper_touches(champ, "T0");
  EXPECT_TRUE(f.recherche().occurrences.empty());
  EXPECT_TRUE(f.surlignes().empty());
  essai::taper_touches(champ, "0");
  ASSERT_GE(f.recherche().occurrences.size(), 2u);
  EXPECT_EQ(f.recherche().personne, nullptr);
  EXPECT_TRUE(f.BtnAvant.visible());
  const std::string premier = *f.recherche().code_courant();
  EXPECT_EQ(f.surlignes().at(premier), COULEUR_COURANT);
  // One fencer: one hit, his name in LabelQui.
  essai::taper_touches(champ, "1");
  ASSERT_EQ(f.recherche().occurrences.size(), 1u);
  EXPECT_NE(f.recherche().personne, nullptr);
  EXPECT_FALSE(f.LabelQui.legende().empty());
  EXPECT_FALSE(f.BtnAvant.visible());
  // A keystroke that changes one outline repaints only the band of that box, never every
  // image.
  champ->clear();
  QApplication::processEvents();
  essai::taper_touches(champ, "T00");
  const long long avant = f.repeints();
  const std::string courant = *f.recherche().code_courant();
  cliquer(fen, f.BtnAvant);
  EXPECT_NE(*f.recherche().code_courant(), courant);
  EXPECT_LE(f.repeints() - avant, 2);
  EXPECT_EQ(f.surlignes().at(courant), COULEUR_OCCURRENCE);
  // The last hit stays the last.
  for (int i = 0; i < 20; ++i) f.BtnAvantClick();
  const int dernier = f.recherche().courant;
  f.BtnAvantClick();
  EXPECT_EQ(f.recherche().courant, dernier);
  EXPECT_EQ(dernier, static_cast<int>(f.recherche().occurrences.size()) - 1);
  fen.synchroniser();
  EXPECT_FALSE(essai::capturer(fen, "tables_window_search_highlights").empty());
  // The pure diff of the outlines.
  const std::map<std::string, Couleur> a = {{"A1", 1}, {"A2", 2}}, b = {{"A2", 3}, {"A3", 1}};
  EXPECT_EQ(surlignages_changes(a, b), (std::vector<std::string>{"A1", "A2", "A3"}));
}

TEST_F(FenetreTableaux, AZoomedA512IsDrawnInBandsWithinTheToolkitsLimits) {
  preparer(512, 512);
  port_.reponses.push_back(true);
  ASSERT_TRUE(constituer());
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  montrer(fen);
  f.redessiner(0, true);
  for (int i = 0; i < 8; ++i) f.changer_taille_police(true);
  EXPECT_EQ(f.police_fenetre().taille, 28);
  f.redessiner(0, true);
  const TFicheTableaux::Serie& s = *f.series()[0];
  EXPECT_GT(s.image.hauteur, 32767);
  EXPECT_GE(s.image.nb_bandes(), s.image.hauteur / HAUTEUR_BANDE);
  for (const auto& b : s.bandes)
    if (b->visible()) EXPECT_LE(b->hauteur(), HAUTEUR_BANDE);
  // Stepping to the next hit repaints the bands of the two boxes whose outline changes,
  // not the whole image.
  fen.synchroniser();
  auto* champ = qobject_cast<QLineEdit*>(fen.widget_de(f.EditCherche));
  ASSERT_NE(champ, nullptr);
  champ->setFocus();
  essai::taper_touches(champ, "T05");
  ASSERT_GE(f.recherche().occurrences.size(), 2u);
  const long long avant = f.repeints();
  cliquer(fen, f.BtnAvant);
  EXPECT_LE(f.repeints() - avant, 2);
  EXPECT_LT(f.repeints() - avant, s.image.nb_bandes());
  fen.synchroniser();
  EXPECT_FALSE(essai::capturer(fen, "tables_window_a512_zoomed").empty());
  // Dragging the surface moves it, never past its edges.
  f.BtnUpTo.sur_clic();
  ASSERT_EQ(f.PanelMobile.haut(), 0);
  f.souris_bas_surface(300, 300);
  f.souris_deplacee(200, 100);
  EXPECT_EQ(f.PanelMobile.haut(), -200);
  f.souris_deplacee(400, 800);
  EXPECT_EQ(f.PanelMobile.haut(), 0);
  f.souris_haut();
  f.souris_deplacee(300, 0);
  EXPECT_EQ(f.PanelMobile.haut(), 0);
}

TEST_F(FenetreTableaux, TheTableChoiceOffersTheActiveTablesAndARangeEndsInTheChosenSeries) {
  preparer(16, 16);
  port_.reponses.push_back(true);
  ASSERT_TRUE(constituer());
  // A single table: the second offered.
  port_.choix_faits.push_back(2);
  ChoixTableaux c = choisir_tableaux(false, false, 1, 1024, 1, false);
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(memes_noms(c.tableau, tableaux_actifs()[1]));
  // A range: from the first, to the third after it.
  port_.choix_faits.push_back(1);
  port_.choix_faits.push_back(3);
  c = choisir_tableaux(true, false, 10, 1024, 1, false);
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(memes_noms(c.fin, tableaux_de_la_suite(c.tableau)[2]));
  // Nothing to offer.
  port_.montres.clear();
  c = choisir_tableaux(false, false, 1, 1, 1, false);
  EXPECT_FALSE(c.ok);
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("pasTableau"));
  // The choice dialog on screen.
  Interaction* avant = &interaction();
  installer_interaction_fenetre();
  DialoguesQt dialogues;
  installer_dialogues(&dialogues);
  bool vu =
      essai::sur_ecran([] { choisir_tableaux(false, false, 1, 1024, 1, false); },
                       [](DialogueFicheQt& d) {
                         EXPECT_FALSE(essai::capturer(d, "tables_window_table_choice").empty());
                       });
  installer_dialogues(nullptr);
  installer_interaction(avant);
  EXPECT_TRUE(vu);
}

TEST_F(FenetreTableaux, TheRefereeResetAsksTheDirectorateUnderTheOfficialRulesAndKeepsTheAnswer) {
  std::vector<Alo*> t = preparer(8, 8);
  port_.reponses.push_back(true);
  ASSERT_TRUE(constituer());
  Alo* a8 = get_tableau(StrToSym("a8"));
  for (Alo* m = matches_tableau(a8); consp(m); m = cdr(m))
    put_prop(car(m), liste1(t[7]), StrToSym("arbitre"));
  SuitesChangementCours avant = suites_changement_cours();
  SuitesChangementCours s = avant;
  bool accorde = false;
  std::vector<std::string> demandes;
  s.autorisation_dt_requise = [] { return true; };
  s.autorisation_action_DT = [&](const std::string& h, const std::string&, const std::string&) {
    demandes.push_back(h);
    return accorde;
  };
  installer_suites_changement_cours(s);
  ContexteLogs& logs = contexte_logs();
  auto dossier_avant = logs.dossier_competition;
  const std::string d = dossier_.chemin();
  logs.dossier_competition = [d] { return d; };
  auto historique = [&] { return essai::lire(joindre_chemin(d, NOM_HISTORIQUE)); };
  // Refused: nothing changes, the refusal is in the history.
  port_.reponses.push_back(true);
  EXPECT_FALSE(raz_arbitres(nullptr));
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_TRUE(get_prop(match_no(a8, 1), StrToSym("arbitre")));
  EXPECT_NE(historique().find(texte("autorisation_refusee")), std::string::npos);
  EXPECT_EQ(historique().find(texte("autorisation_accordee")), std::string::npos);
  // Granted: the referees go, the grant is in the history.
  accorde = true;
  port_.reponses.push_back(true);
  EXPECT_TRUE(raz_arbitres(nullptr));
  EXPECT_FALSE(get_prop(match_no(a8, 1), StrToSym("arbitre")));
  EXPECT_NE(historique().find(texte("autorisation_accordee")), std::string::npos);
  logs.dossier_competition = dossier_avant;
  installer_suites_changement_cours(avant);
}

// Every button of the window and every item of its pop-up menus, clicked through the
// toolkit, does something a person sees: a pop-up menu, a message, a dialog, the help, an
// entry, or a change of the surface.
TEST_F(FenetreTableaux, EveryButtonAndMenuItemOfTheWindowDoesSomething) {
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  seize_sur_ecran(fen);
  struct Vue {
    size_t montres;
    int saisies;
    bool aide;
    std::string etat;
    QImage image;
  };
  auto vue = [&] {
    QApplication::processEvents();
    fen.synchroniser();
    return Vue{port_.montres.size(), saisies_, fiche_aide().visible(),
               std::to_string(f.PanelMobile.gauche()) + "," + std::to_string(f.PanelMobile.haut()) +
                   "," + std::to_string(f.police_fenetre().taille) + f.police_fenetre().famille +
                   "," + std::to_string(f.niveau_affiliation()) + "," +
                   std::to_string(f.repeints()),
               fen.grab().toImage()};
  };
  auto effet = [](const Vue& a, const Vue& b) {
    return a.montres != b.montres || a.saisies != b.saisies || a.aide != b.aide ||
           a.etat != b.etat || a.image != b.image;
  };
  std::vector<std::string> essayes, inertes;
  auto fermer_popups = [] {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
  };
  // The items of a pop-up menu, each from the menu opened again by the button (a redraw
  // makes the binding's menus again).
  std::function<void(const std::string&, const std::function<QMenu*()>&)> items;
  items = [&](const std::string& chemin, const std::function<QMenu*()>& ouvrir) {
    fermer_popups();
    QMenu* q = ouvrir();
    const int n = q ? static_cast<int>(q->actions().size()) : 0;
    for (int i = 0; i < n; ++i) {
      fermer_popups();
      QMenu* q2 = ouvrir();
      if (!q2 || i >= q2->actions().size()) continue;
      QAction* a = q2->actions()[i];
      if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
      const std::string nom = chemin + "/" + a->text().toStdString();
      if (a->menu()) {
        items(nom, [ouvrir, i]() -> QMenu* {
          QMenu* p = ouvrir();
          return p && i < p->actions().size() ? p->actions()[i]->menu() : nullptr;
        });
        continue;
      }
      const Vue avant = vue();
      a->trigger();
      QApplication::processEvents();
      fermer_popups();
      essayes.push_back(nom);
      if (!effet(avant, vue())) inertes.push_back(nom);
      fiche_aide().cacher();
      f.lancer_tableaux(false);
      f.redessiner(0, true);
    }
  };
  std::vector<Bouton*> boutons;
  std::function<void(Conteneur&)> chercher = [&](Conteneur& c) {
    for (Controle* e : c.enfants()) {
      if (!e->visible()) continue;
      if (auto* b = dynamic_cast<Bouton*>(e)) boutons.push_back(b);
      if (auto* k = dynamic_cast<Conteneur*>(e)) chercher(*k);
    }
  };
  chercher(f.PanelToutTableaux);
  ASSERT_GT(boutons.size(), 25u);
  for (Bouton* b : boutons) {
    if (b == &f.BtnActionProposee) continue;  // the constitution, tried by the run
    // A surface larger than the window, scrolled to its middle, so that every scroll moves it.
    f.redessiner(0, true);
    f.PanelMobile.fixer_taille(3000, 3000);
    f.PanelMobile.fixer_position(-1000, -1000);
    montrer(fen);
    port_.choix_faits.push_back(2);
    // The font button opens the font dialog, offered the window font; Courier New 12 is chosen.
    DialoguesEnregistres polices;
    const Vue avant = vue();
    auto* w = qobject_cast<QPushButton*>(fen.widget_de(*b));
    if (!w || !w->isVisible() || !w->isEnabled()) continue;
    if (b == &f.BtnPolice) {
      polices.ajouter_reponse(ReponseDialogue::police(Police{"Courier New", 12}));
      installer_dialogues(&polices);
    }
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
    if (b == &f.BtnPolice) {
      installer_dialogues(nullptr);
      ASSERT_EQ(polices.montres().size(), 1u);
      EXPECT_EQ(polices.dernier().police.famille, "Arial");
      EXPECT_EQ(f.police_fenetre().famille, "Courier New");
      EXPECT_EQ(f.police_fenetre().taille, 12);
    }
    QMenu* q = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    essayes.push_back(b->nom());
    if (!q && !effet(avant, vue())) inertes.push_back(b->nom());
    if (q)
      items(b->nom(), [this, &fen, b]() -> QMenu* {
        montrer(fen);
        if (auto* w2 = qobject_cast<QPushButton*>(fen.widget_de(*b)))
          QTest::mouseClick(w2, Qt::LeftButton);
        QApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
      });
    fermer_popups();
    fiche_aide().cacher();
    port_.choix_faits.clear();
  }
  std::string liste;
  for (const std::string& e : inertes) liste += "  " + e + "\n";
  EXPECT_GT(essayes.size(), 60u);
  EXPECT_TRUE(inertes.empty()) << "controls that do nothing:\n" << liste;
}

TEST_F(FenetreTableaux, TheModelSubmenusListTheModelFilesAndAFileMakesItsDocument) {
  essai::DocumentsParModeles docs;
  installer_services_documents(&docs);
  struct Remettre {
    ~Remettre() { installer_services_documents(nullptr); }
  } remettre;
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  seize_sur_ecran(fen);
  for (int fois = 0; fois < 2; ++fois) {
    cliquer(fen, f.BtnDocuments);
    essai::cliquer_sous_menu(qobject_cast<QMenu*>(QApplication::activePopupWidget()),
                             texte_maj("classement"), "tableau_ranking_a.txt");
  }
  // Every model submenu listed again each time the menu opens, once.
  EXPECT_EQ(docs.types,
            (std::vector<std::string>{"tableau", "tableau_ranking", "match_sheets", "time_piste",
                                      "team_sheets", "team_sheets", "tableau", "tableau_ranking",
                                      "match_sheets", "time_piste", "team_sheets", "team_sheets"}));
  EXPECT_EQ(f.PopupMenuDocuments.trouver("MenuClasmt2")->nombre(), 3u);
  // The file's model loaded by its type, then the list options of the ranking on it.
  EXPECT_EQ(docs.options, (std::vector<std::string>{"tableau_ranking tableau_ranking_a.txt",
                                                    "tableau_ranking tableau_ranking_a.txt"}));
}

// The live-video addresses of the pistes: used or not, ticked accordingly; editing them needs
// their entity table.
TEST_F(FenetreTableaux, TheLiveVideoItemsActivateDeactivateAndEdit) {
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  seize_sur_ecran(fen);
  auto video = [&](const std::string& item) {
    cliquer(fen, f.BtnPistesArbi);
    essai::cliquer_sous_menu(qobject_cast<QMenu*>(QApplication::activePopupWidget()),
                             "URL video live", item);
  };
  ElementMenu& menu = *f.PopupMenuPistes.trouver("URLvideolive1");
  // Without the table of the addresses: the warning, nothing changed.
  video(texte_maj("ActiverToutCourt"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), "ERROR: missing classe: URL_live_video");
  EXPECT_EQ(get_prop(competition_, StrToSym("avec_URL_live_video")), nullptr);
  table("URL_live_video");
  video(texte_maj("ActiverToutCourt"));
  EXPECT_EQ(get_prop(competition_, StrToSym("avec_URL_live_video")), sym_vrai());
  EXPECT_TRUE(menu.trouver("Activer1")->coche());
  EXPECT_FALSE(menu.trouver("Dsactiver1")->coche());
  video(texte_maj("Desactiver"));
  EXPECT_EQ(get_prop(competition_, StrToSym("avec_URL_live_video")), nullptr);
  EXPECT_FALSE(menu.trouver("Activer1")->coche());
  EXPECT_TRUE(menu.trouver("Dsactiver1")->coche());
  // Editing, with piste names: the table is shown, modally.
  put_prop(competition_, StrToChaine("1 2"), StrToSym("noms_pistes"));
  DialoguesEnregistres fiches;
  installer_dialogues(&fiches);
  port_.montres.clear();
  video(texte_maj("modifier"));
  installer_dialogues(nullptr);
  EXPECT_TRUE(port_.montres.empty());
  bool montree = false;
  for (const DialogueMontre& d : fiches.montres())
    if (d.genre == DialogueMontre::Genre::fiche) montree = true;
  EXPECT_TRUE(montree);
}

// The ORIS output as the web layer's settings have it.
class WebOris : public ServicesWeb {
 public:
  bool actif = false;
  bool oris_actif() override { return actif; }
};

// The ORIS button of the main computer is enabled exactly while an ORIS output is active (the
// set-up and the main timer's refresh read the settings again); its menu offers the three
// ORIS commands of the tables, which say that the ORIS output is not there. An auxiliary
// station has no ORIS button.
TEST_F(FenetreTableaux, TheOrisButtonFollowsTheOrisOutputAndItsMenuOffersTheOrisCommands) {
  WebOris web;
  installer_services_web(&web);
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  seize_sur_ecran(fen);
  QWidget* oris = fen.widget_de(f.BtnORIS);
  ASSERT_NE(oris, nullptr);
  EXPECT_TRUE(oris->isVisible());
  EXPECT_FALSE(oris->isEnabled());
  EXPECT_EQ(qobject_cast<QPushButton*>(oris)->text(), "ORIS");
  web.actif = true;
  tic();
  fen.synchroniser();
  EXPECT_TRUE(oris->isEnabled());
  cliquer(fen, f.BtnORIS);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList legendes;
  for (QAction* a : menu->actions()) legendes << a->text().remove('&');
  EXPECT_EQ(legendes, QStringList({"Send the Start List ORIS of a tableau",
                                   "Send results of a tableau", "Send results of a match"}));
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  QApplication::processEvents();
  for (const char* n :
       {"SendtheStartListORISofatableau1", "EnvoyerResultatsUnTableau1", "Sendresultsofamatch1"}) {
    port_.montres.clear();
    fen.action_de(*f.PopupMenuORIS.trouver(n))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(port_.montres.size(), 1u) << n;
    EXPECT_EQ(port_.montres[0], texte("oris_pas_disponible")) << n;
  }
  web.actif = false;
  tic();
  fen.synchroniser();
  EXPECT_FALSE(oris->isEnabled());
  web.actif = true;
  f.lancer_tableaux(false);
  fen.synchroniser();
  EXPECT_TRUE(oris->isEnabled());
  fixer_mode_auxiliaire(true);
  f.lancer_tableaux(false);
  fen.synchroniser();
  EXPECT_FALSE(oris->isVisible());
  // The main computer's set-up again, for the tests that follow.
  fixer_mode_auxiliaire(false);
  f.lancer_tableaux(false);
  f.cacher();
}

// On an auxiliary station the label of the results waiting for the main computer's
// acknowledgement stands where the main computer's progress button stands, empty after the
// set-up; it shows the text the piste window's counts step hands it while results go by
// datagram and hides while they go by file deposit. The main computer never shows it.
TEST_F(FenetreTableaux, AnAuxiliaryShowsItsResultsWaitingForAcknowledgementInPlaceOfProgress) {
  TFicheTableaux& f = fenetre_tableaux();
  FenetreQt fen(f);
  seize_sur_ecran(fen);
  const std::string attente = texte("termine_sans_AR") + ": 4";
  afficher_sans_accuse_ailleurs(true, attente);
  fen.synchroniser();
  auto* label = qobject_cast<QLabel*>(fen.widget_de(f.LabelSansAR));
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isVisible());
  QWidget* progres = fen.widget_de(f.BtnDeroulement);
  EXPECT_TRUE(progres->isVisible());

  fixer_mode_auxiliaire(true);
  f.lancer_tableaux(false);
  fen.synchroniser();
  EXPECT_FALSE(progres->isVisible());
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->parentWidget(), progres->parentWidget());
  EXPECT_LT(std::abs(label->y() - progres->y()), progres->height());
  afficher_sans_accuse_ailleurs(true, attente);
  fen.synchroniser();
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), QString::fromLatin1(attente.c_str()));
  // Level with the row of buttons, it covers none of them and stays inside the window.
  for (QPushButton* b : label->parentWidget()->findChildren<QPushButton*>())
    if (b->isVisible())
      EXPECT_FALSE(b->geometry().intersects(label->geometry())) << b->text().toStdString();
  EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
  EXPECT_FALSE(essai::capturer(fen, "tables_window_results_without_acknowledgement").empty());
  afficher_sans_accuse_ailleurs(false, "");
  fen.synchroniser();
  EXPECT_FALSE(label->isVisible());
  // The main computer's set-up again, for the tests that follow.
  fixer_mode_auxiliaire(false);
  f.lancer_tableaux(false);
  f.cacher();
}

TEST_F(FenetreTableaux, TheSmallServicesOfTheTablesUnit) {
  std::vector<Alo*> t = tireurs(5);
  Alo* membres = nullptr;
  for (size_t i = t.size(); i-- > 0;) membres = cons(t[i], membres);
  struct Cas {
    int position;
    const char* relais;
    int index;  // -1: nobody
  };
  const Cas cas[] = {{1, "312132123", 2}, {3, "312132123", 1}, {2, "1R3", 3},
                     {2, "1f3", 4},       {4, "123", -1},      {1, "x", -1}};
  for (const Cas& c : cas)
    EXPECT_EQ(tireur_du_relais(membres, c.position, c.relais),
              c.index < 0 ? nullptr : t[static_cast<size_t>(c.index)])
        << c.relais << " " << c.position;
  liberer_cellules(membres);
  Alo* rangee = StrToAlo("{[max_min (16 8)]}");
  for (int n : {8, 12, 16}) EXPECT_TRUE(dans_max_min(rangee, n)) << n;
  for (int n : {7, 17}) EXPECT_FALSE(dans_max_min(rangee, n)) << n;
  EXPECT_TRUE(dans_max_min(StrToAlo("{[nom x]}"), 3));
}

}  // namespace
}  // namespace valdore
