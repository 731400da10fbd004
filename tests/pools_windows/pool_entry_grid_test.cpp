// The pool entry grid as a person uses it: opened through the model's seam, shown modally by
// the Qt dialogs service, the pool number typed in its field and the results typed into the
// grid with real key events: a whole pool of 7 typed from the keyboard gives the same pool
// file and ranking as the same results stored through code; the scoring rules of a pool
// bout to 5 (and a pool to 15); the French digit row; a withdrawal; a locked pool; the
// pistes-and-referees mode; pictures of both modes. Also the entry letters of each shipped
// language.
#include "base/texts.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/pool_fixture.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/windows/pool_entry_grid.h"
#include "services/web_services.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace valdore {
namespace {

void taper(QWidget* w, const std::string& t) { essai::taper_touches(w, t); }
void touche(QWidget* w, int cle, const QString& texte = QString()) {
  essai::presser_touche(w, cle, texte);
}
void cliquer(DialogueFicheQt& d, const Controle& bouton) { essai::cliquer_bouton(d, bouton); }

// The file without its modification stamp line (the stamps count every change).
std::string sans_tampon(std::string t) {
  const size_t i = t.find(" [date_oed ");
  if (i != std::string::npos) t.erase(i, t.find('\n', i) + 1 - i);
  return t;
}

std::string lire(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

class GrilleSaisieEcran : public essai::PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_interaction(&essai::port_scripte());
    essai::port_scripte().effacer();
    installer_fenetre_saisie_poule();
    put_prop(formule_, IntToEnt(5), sym("nombre_touches_poules"));
    tour(1);
    etat("poules", "en_cours", 1);
    Alo* l = nullptr;
    for (int i = 7; i >= 1; --i) {
      Alo* t = tireur(i, "TIREUR" + std::to_string(i));
      t_.insert(t_.begin(), t);
      l = cons(t, l);
    }
    p_ = poule(1, 1, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(1, 1, p_);
  }
  void TearDown() override {
    installer_interaction(nullptr);
    PoulesEssai::TearDown();
  }

  // Opens the grid through the seam and acts on it once on screen; closed afterwards.
  bool ouvrir(bool resultats, int preset,
              const std::function<void(DialogueFicheQt&, TFsaisiePou&)>& actions) {
    return essai::agir_sur_fenetre<TFsaisiePou>([&] { ouvrir_saisie_poule(resultats, 0, preset); },
                                                actions);
  }

  QWidget* grille(DialogueFicheQt& d, TFsaisiePou& f) { return d.widget_de(f.StringGrid1); }
  void charger(DialogueFicheQt& d, TFsaisiePou& f, int n) {
    taper(d.widget_de(*f.EditNoPoule), std::to_string(n));
    touche(d.widget_de(*f.EditNoPoule), Qt::Key_Return, "\r");
  }
  // The cell at (column, row) of the grid chosen with the mouse.
  void choisir(DialogueFicheQt& d, TFsaisiePou& f, int col, int ligne) {
    auto* v = qobject_cast<QTableView*>(grille(d, f));
    ASSERT_NE(v, nullptr);
    const QModelIndex i = v->model()->index(ligne - 1, col - 1);
    QRect r = v->visualRect(i);
    QMouseEvent appui(QEvent::MouseButtonPress, r.center(), v->viewport()->mapToGlobal(r.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &appui);
    QMouseEvent relache(QEvent::MouseButtonRelease, r.center(),
                        v->viewport()->mapToGlobal(r.center()), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &relache);
    QApplication::processEvents();
    ASSERT_EQ(f.StringGrid1.colonne(), col);
    ASSERT_EQ(f.StringGrid1.ligne(), ligne);
  }
  std::string cell(int i, int j) {
    Alo* c = cellule_poule(p_, i - 1, j - 1);
    return AloToTexte(car(c)) + AloToTexte(nieme(c, 1));
  }

  // The keys of the whole pool of 7, row by row from the cell (2, 1): the higher place wins
  // the bouts of rows above the diagonal by a score of the pair, with a victory at equal
  // score (W4 against 4) and a victory under the limit (W4 against 2) among them.
  static std::string resultat(int i, int j) {
    const int haut = std::min(i, j), bas = std::max(i, j);
    const bool gagne = i == haut;
    if ((haut + bas) % 5 == 0) return gagne ? "W4" : "4";  // V4-4 after the priority minute
    if ((haut + bas) % 5 == 1) return gagne ? "W4" : "2";
    return gagne ? "V" : std::to_string((haut * bas) % 5);
  }

  essai::GardeServices garde_;
  DialoguesQt dialogues_qt_;
  std::vector<Alo*> t_;
  Alo* p_ = nullptr;
};

// The web layer's live records, as the storing hands them over.
class WebEnregistre : public ServicesWeb {
 public:
  std::vector<std::string> lignes;
  void envoyer_match_live(Alo* e) override {
    auto t = [e](const char* k) { return AloToTexte(get_prop(e, StrToSym(k))); };
    lignes.push_back(t("poule") + " " + t("numero") + " " + t("tireur1") + "-" + t("tireur2") +
                     " " + t("resultat1") + "/" + t("resultat2") + " " + t("vainqueur"));
  }
};

TEST_F(GrilleSaisieEcran, AWholePoolTypedFromTheKeyboardEqualsTheSameResultsStoredThroughCode) {
  WebEnregistre web;
  installer_services_web(&web);
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    EXPECT_FALSE(f.StringGrid1.visible());
    EXPECT_EQ(f.BtnOkSaisPoule.legende(), texte_maj("charger"));
    // A wrong number is refused.
    charger(d, f, 9);
    EXPECT_FALSE(f.chargee());
    EXPECT_NE(essai::port_scripte().dernier_texte().find(texte("pas_bon_no_pou")),
              std::string::npos);
    f.EditNoPoule->fixer_saisie("");
    charger(d, f, 1);
    ASSERT_TRUE(f.chargee());
    EXPECT_TRUE(f.StringGrid1.visible());
    EXPECT_EQ(f.StringGrid1.nb_lignes(), 8);
    EXPECT_EQ(f.StringGrid1.cellule(0, 1), "1  " + nom_prenom_texte(t_[0]));
    EXPECT_EQ(f.StringGrid1.colonne(), 2);
    EXPECT_EQ(f.StringGrid1.ligne(), 1);
    QWidget* g = grille(d, f);
    for (int i = 1; i <= 7; ++i)
      for (int j = 1; j <= 7; ++j) {
        if (i == j) continue;
        ASSERT_EQ(f.StringGrid1.colonne(), j) << i << "," << j;
        ASSERT_EQ(f.StringGrid1.ligne(), i);
        taper(g, resultat(i, j));
      }
    EXPECT_FALSE(essai::capturer(d, "pool_entry_grid_results").empty());
    // Enter stores the pool and waits for the next number.
    touche(g, Qt::Key_Return, "\r");
    EXPECT_FALSE(f.chargee());
    EXPECT_FALSE(f.StringGrid1.visible());
  }));
  installer_services_web(nullptr);
  // Each of the 21 bouts went live once the pool was stored, the pool's number and bout
  // number, fencers, scores and winner with it.
  ASSERT_EQ(web.lignes.size(), 21u);
  EXPECT_EQ(web.lignes[0], "1 121 " + AloToTexte(t_[0]) + "-" + AloToTexte(t_[1]) + " 5/" +
                               std::to_string((1 * 2) % 5) + " " + AloToTexte(t_[0]));
  EXPECT_EQ(get_prop(p_, sym("complete")), sym_vrai());
  EXPECT_EQ(cell(1, 2), "v5");
  EXPECT_EQ(cell(1, 4), "w4");  // 1 + 4: equal touches, victory after the priority minute
  EXPECT_EQ(cell(4, 1), "d4");
  essai::DossierTemporaire clavier;
  ASSERT_TRUE(verifier_sauvegarde_poules(clavier.chemin()));
  const std::string fichier_clavier = lire(clavier / "pouleT1P1.txt");
  const std::string scores_clavier = AloToTexte(get_prop(p_, sym("scores")));
  ASSERT_FALSE(fichier_clavier.empty());

  // The same results stored through code into the same pool made afresh.
  vider_poules();
  Alo* l = nullptr;
  for (auto it = t_.rbegin(); it != t_.rend(); ++it) l = cons(*it, l);
  p_ = poule(1, 1, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  mettre_poule_cache(1, 1, p_);
  grille_poule(p_);
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 7; ++j) {
      if (i == j) continue;
      const std::string r = resultat(i, j);
      Alo* c = cellule_poule(p_, i - 1, j - 1);
      Alo* sy = r == "V" ? sym("v") : r[0] == 'W' ? sym("w") : sym("d");
      const int sc = r == "V" ? 5 : std::stoi(r[0] == 'W' ? r.substr(1) : r);
      set_nieme_so(c, 0, sy);
      set_nieme_so(c, 1, IntToEnt(sc));
    }
  marquer_modifie(p_, "saisie_poule");
  EXPECT_TRUE(maj_complete_poule(p_, tour_de_poules_no(1), 1));
  essai::DossierTemporaire code;
  ASSERT_TRUE(verifier_sauvegarde_poules(code.chemin()));
  EXPECT_EQ(sans_tampon(lire(code / "pouleT1P1.txt")), sans_tampon(fichier_clavier));
  EXPECT_EQ(AloToTexte(get_prop(p_, sym("scores"))), scores_clavier);
}

TEST_F(GrilleSaisieEcran, ThePoolBoutRulesHoldThroughTheGridKeys) {
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    charger(d, f, 1);
    ASSERT_TRUE(f.chargee());
    QWidget* g = grille(d, f);
    // 3 in an empty cell: a defeat of 3, the cell moves on; V in the symmetric cell: 5.
    choisir(d, f, 2, 1);
    taper(g, "3");
    EXPECT_EQ(cell(1, 2), "d3");
    EXPECT_EQ(f.StringGrid1.colonne(), 3);
    choisir(d, f, 1, 2);
    taper(g, "v");
    EXPECT_EQ(cell(2, 1), "v5");
    EXPECT_EQ(cell(1, 2), "d3");
    // A score above 5 is capped at the limit.
    choisir(d, f, 4, 3);
    taper(g, "w");
    EXPECT_EQ(cell(3, 4), "w0");
    taper(g, "9");
    EXPECT_EQ(cell(3, 4), "w5");
    // W4 against 4: accepted (victory at equal score).
    choisir(d, f, 6, 5);
    taper(g, "w4");
    choisir(d, f, 5, 6);
    taper(g, "4");
    choisir(d, f, 7, 1);
    EXPECT_EQ(cell(5, 6), "w4");
    EXPECT_EQ(cell(6, 5), "d4");
    // W3 against a defeat of 4: leaving the pair clears the other cell.
    choisir(d, f, 7, 5);
    taper(g, "w3");
    choisir(d, f, 5, 7);
    taper(g, "4");
    choisir(d, f, 2, 3);
    EXPECT_EQ(cell(5, 7), "");
    EXPECT_EQ(cell(7, 5), "d4");
    bool vu = false;
    for (const auto& q : essai::port_scripte().posees())
      vu = vu || q.texte.find(texte("vic_inf_defaite")) != std::string::npos;
    EXPECT_TRUE(vu);
    // Backspace and Delete clear; clearing a victory turns its defeat into a pending score.
    choisir(d, f, 1, 2);
    touche(g, Qt::Key_Backspace);
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(1, 2), "c3");
    choisir(d, f, 4, 3);
    touche(g, Qt::Key_Delete);
    EXPECT_EQ(cell(3, 4), "");
    // Nothing happens on the diagonal.
    choisir(d, f, 3, 3);
    taper(g, "v");
    EXPECT_EQ(cell(3, 3), "***");
  }));
}

TEST_F(GrilleSaisieEcran, TheFrenchDigitRowGivesItsDigitsInAPoolOfFifteen) {
  put_prop(formule_, IntToEnt(15), sym("nombre_touches_poules"));
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    charger(d, f, 1);
    ASSERT_TRUE(f.chargee());
    QWidget* g = grille(d, f);
    // & é: 1 then 2, a defeat of 12, then on to the next cell.
    choisir(d, f, 2, 1);
    taper(g, "&\xE9");
    EXPECT_EQ(cell(1, 2), "d12");
    EXPECT_EQ(f.StringGrid1.colonne(), 3);
    // ç: 9, waiting for a second digit; à after it: 90 capped at 15.
    taper(g, "\xE7");
    EXPECT_EQ(cell(1, 3), "d9");
    EXPECT_EQ(f.StringGrid1.colonne(), 3);
    taper(g, "\xE0");
    EXPECT_EQ(cell(1, 3), "d15");
    // è: 7, then _ : 8, 78 capped at 15.
    taper(g, "\xE8_");
    EXPECT_EQ(cell(1, 4), "d15");
  }));
}

TEST_F(GrilleSaisieEcran, AnAbandonWithdrawsTheRowAndAResultInItBringsTheFencerBack) {
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    charger(d, f, 1);
    ASSERT_TRUE(f.chargee());
    QWidget* g = grille(d, f);
    choisir(d, f, 1, 3);
    // The status dialog: technical abandon (second item).
    essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::choisir(2));
    taper(g, std::string(1, f.lettres().abandon));
    for (int k = 1; k <= 7; ++k) {
      if (k == 3) continue;
      EXPECT_EQ(cell(3, k), "a") << k;
      EXPECT_EQ(cell(k, 3), "xx") << k;
    }
    EXPECT_EQ(f.StringGrid1.cellule(1, 3), std::string(1, f.lettres().abandon));
    EXPECT_EQ(f.StringGrid1.cellule(3, 1), "X");
    // A result typed in that row undoes the withdrawal.
    choisir(d, f, 2, 3);
    taper(g, "v");
    EXPECT_EQ(cell(3, 2), "v5");
    EXPECT_EQ(cell(1, 3), "");
    EXPECT_EQ(cell(3, 1), "");
  }));
}

TEST_F(GrilleSaisieEcran, ALockedCompletePoolIsRefusedOnTheMainComputerUnlessUnlocked) {
  put_prop(p_, IntToEnt(100), sym("plein"));
  put_prop(p_, IntToEnt(1), sym("bloque"));
  essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::non());
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    charger(d, f, 1);
    EXPECT_FALSE(f.chargee());
    EXPECT_NE(essai::port_scripte().dernier_texte().find(texte_maj("poule_bloquee")),
              std::string::npos);
    // Asked again, the user unlocks it.
    essai::port_scripte().ajouter_reponse(essai::ReponseScriptee::oui());
    f.EditNoPoule->fixer_saisie("");
    charger(d, f, 1);
    EXPECT_TRUE(f.chargee());
  }));
  EXPECT_EQ(get_prop_entier(p_, sym("bloque")), 0);
  // An auxiliary station is refused with the same text and may not unlock it.
  put_prop(p_, IntToEnt(1), sym("bloque"));
  put_prop(p_, IntToEnt(100), sym("plein"));
  fixer_mode_auxiliaire(true);
  essai::port_scripte().effacer();
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    charger(d, f, 1);
    EXPECT_FALSE(f.chargee());
  }));
  ASSERT_EQ(essai::port_scripte().posees().size(), 1u);
  EXPECT_EQ(essai::port_scripte().derniere().genre, essai::QuestionPosee::Genre::message);
  EXPECT_EQ(essai::port_scripte().dernier_texte(), texte_maj("poule_bloquee"));
  EXPECT_EQ(get_prop_entier(p_, sym("bloque")), 1);
  fixer_mode_auxiliaire(false);
}

TEST_F(GrilleSaisieEcran, ThePistesModeRecordsPisteTimeAndProposesTheNextPool) {
  tour(2);
  put_prop(tour_de_poules_no(1), IntToEnt(2), sym("nombre_poules"));
  ASSERT_TRUE(ouvrir(false, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    charger(d, f, 1);
    ASSERT_TRUE(f.chargee());
    EXPECT_FALSE(f.StringGrid1.visible());
    EXPECT_TRUE(f.EditHeure->a_le_focus());
    taper(d.widget_de(*f.EditHeure), "9:30");
    taper(d.widget_de(*f.EditPiste), "Rouge");
    EXPECT_FALSE(essai::capturer(d, "pool_entry_grid_pistes").empty());
    cliquer(d, f.BtnOkSaisPoule);
    EXPECT_FALSE(f.chargee());
    EXPECT_EQ(f.EditNoPoule->saisie(), "2");
  }));
  EXPECT_EQ(get_prop_texte(p_, sym("piste_no")), "Rouge");
  EXPECT_EQ(get_prop_texte(p_, sym("heure")), "9:30");
}

// What a view repainted: the union of the regions of its paint events since the last clear.
class PeinturesVue : public QObject {
 public:
  explicit PeinturesVue(QWidget* w) : w_(w) { w->installEventFilter(this); }
  ~PeinturesVue() override {
    if (w_) w_->removeEventFilter(this);
  }
  QRegion peint;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) peint += static_cast<QPaintEvent*>(e)->region();
    return QObject::eventFilter(o, e);
  }

 private:
  QPointer<QWidget> w_;
};

// Keys as a person types them: to the widget that has the keyboard, whichever it is.
void taper_au_clavier(const std::string& t) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no widget has the keyboard";
  taper(w, t);
}
void touche_au_clavier(int cle, const QString& texte = QString()) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no widget has the keyboard";
  touche(w, cle, texte);
}

// Every pool of the window, chosen by its number or preset, takes the keys at once, and each
// typed result shows in its cell (repainted on screen) with the grid's cursor moved on,
// without a click: in both pools of one opening and again when the window opens on a pool.
TEST_F(GrilleSaisieEcran, EveryPoolTakesTheKeysAtOnceAndShowsWhatIsTyped) {
  put_prop(tour_de_poules_no(1), IntToEnt(2), sym("nombre_poules"));
  Alo* l = nullptr;
  for (int i = 12; i >= 8; --i) l = cons(tireur(i, "TIREUR" + std::to_string(i)), l);
  Alo* p2 = poule(1, 2, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  mettre_poule_cache(1, 2, p2);
  // The keys of one pool, typed to the widget that has the keyboard: each cell repaints.
  auto saisir = [&](DialogueFicheQt& d, TFsaisiePou& f, int numero) {
    auto* v = qobject_cast<QTableView*>(grille(d, f));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(f.chargee()) << numero;
    EXPECT_EQ(QApplication::focusWidget(), v)
        << "pool " << numero << ": the grid has not the keyboard";
    PeinturesVue peintures(v->viewport());
    for (const char* k : {"3", "v", "w4"}) {
      const int col = f.StringGrid1.colonne(), ligne = f.StringGrid1.ligne();
      const QRect cellule = v->visualRect(v->model()->index(ligne - 1, col - 1));
      ASSERT_FALSE(cellule.isEmpty());
      QApplication::processEvents();
      peintures.peint = QRegion();
      taper_au_clavier(k);
      QApplication::processEvents();
      EXPECT_EQ(v->model()->data(v->model()->index(ligne - 1, col - 1)).toString().toStdString(),
                f.StringGrid1.cellule(col, ligne));
      EXPECT_TRUE(peintures.peint.intersects(cellule))
          << "pool " << numero << ", key " << k << ": cell (" << col << ", " << ligne
          << ") not repainted";
      // The view's cursor is where the grid's is.
      const QModelIndex courant = v->currentIndex();
      EXPECT_EQ(courant.column() + 1, f.StringGrid1.colonne())
          << "pool " << numero << ", key " << k;
      EXPECT_EQ(courant.row() + 1, f.StringGrid1.ligne()) << "pool " << numero << ", key " << k;
    }
    EXPECT_EQ(AloToTexte(car(cellule_poule(f.poule(), 0, 1))), "d");
    EXPECT_EQ(AloToTexte(car(cellule_poule(f.poule(), 0, 2))), "v");
  };
  ASSERT_TRUE(ouvrir(true, 0, [&](DialogueFicheQt& d, TFsaisiePou& f) {
    for (int n : {1, 2}) {
      taper_au_clavier(std::to_string(n));
      touche_au_clavier(Qt::Key_Return, "\r");
      saisir(d, f, n);
      // Enter stores the pool; the number field has the keyboard again.
      touche_au_clavier(Qt::Key_Return, "\r");
      EXPECT_FALSE(f.chargee());
      EXPECT_EQ(QApplication::focusWidget(), d.widget_de(*f.EditNoPoule));
    }
  }));
  EXPECT_EQ(AloToTexte(car(cellule_poule(p_, 0, 1))), "d");
  EXPECT_EQ(AloToTexte(car(cellule_poule(p2, 0, 1))), "d");
  // Opened again on pool 2 (as the board's edit icon opens it): the grid has the keyboard.
  grille_poule(p2);
  for (int k = 1; k < 5; ++k) {
    Alo* c = cellule_poule(p2, 0, k);
    set_nieme_so(c, 0, nullptr);
    set_nieme_so(c, 1, nullptr);
  }
  for (int k = 1; k < 5; ++k) {
    Alo* c = cellule_poule(p2, k, 0);
    set_nieme_so(c, 0, nullptr);
    set_nieme_so(c, 1, nullptr);
  }
  ASSERT_TRUE(ouvrir(true, 2, [&](DialogueFicheQt& d, TFsaisiePou& f) { saisir(d, f, 2); }));
}

TEST(LettresSaisiePoules, EachShippedLanguageCanTypeEveryStatus) {
  struct Cas {
    const char* langue;
    std::vector<std::string> mots;  // victory, defeat, abandon, exclusion, forfeit
    std::string lettres;            // V D A E F in that order
  };
  const std::vector<Cas> cas = {
      {"fra",
       {"victoire",
        "d\xE9"
        "faite",
        "abandon", "exclusion", "forfait"},
       "VDAEF"},
      // English: "withdrawn" would take W, the key of a victory with a typed score.
      {"eng", {"victory", "defeat", "retired", "excluded", "withdrawn"}, "VDREI"},
      // Two words that begin alike: the later one takes its next free letter.
      {"clash", {"victoire", "defaite", "abandon", "exclusion", "exclu"}, "VDAEX"},
      {"vide", {"", "", "", "", ""}, "VDAEF"},
  };
  for (const Cas& c : cas) {
    const LettresGrille l = lettres_de_mots(c.mots[0], c.mots[1], c.mots[2], c.mots[3], c.mots[4]);
    EXPECT_EQ(std::string({l.victoire, l.defaite, l.abandon, l.exclusion, l.forfait}), c.lettres)
        << c.langue;
  }
  // The digit row before the upper-casing: à é è ç stay digits.
  EXPECT_EQ(touche_saisie('\xE0'), '0');
  EXPECT_EQ(touche_saisie('\xE9'), '2');
  EXPECT_EQ(touche_saisie('\xE8'), '7');
  EXPECT_EQ(touche_saisie('\xE7'), '9');
  EXPECT_EQ(touche_saisie('v'), 'V');
  EXPECT_EQ(touche_saisie('\xEA'), '\xEA');
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST_F(GrilleSaisieEcran, TouchesChangedFromFiveToFourAdjustTheVictories) {
  Alo* c12 = cellule_poule(p_, 0, 1);
  Alo* c21 = cellule_poule(p_, 1, 0);
  Alo* c13 = cellule_poule(p_, 0, 2);
  Alo* c31 = cellule_poule(p_, 2, 0);
  set_nieme_so(c12, 0, sym("w"));
  set_nieme_so(c12, 1, IntToEnt(5));
  set_nieme_so(c21, 0, sym("d"));
  set_nieme_so(c21, 1, IntToEnt(4));
  set_nieme_so(c13, 0, sym("v"));
  set_nieme_so(c13, 1, IntToEnt(5));
  set_nieme_so(c31, 0, sym("d"));
  set_nieme_so(c31, 1, IntToEnt(2));
  adapter_touches_tour(1, 4);
  EXPECT_EQ(cell(1, 2), "v4");  // a w 5 becomes v 4
  EXPECT_EQ(cell(2, 1), "d4");  // a d 4 stays
  EXPECT_EQ(cell(1, 3), "v4");
  EXPECT_EQ(cell(3, 1), "d2");
}

}  // namespace
}  // namespace valdore
