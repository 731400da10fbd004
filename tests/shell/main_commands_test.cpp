// The main window's commands of the competition settings, encodings, folders, official-rules
// mode, official result files, statistics and application parameters, each reached through
// its menu item and, for its windows, by real clicks and keys through the toolkit.
#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "documents/model_files.h"
#include "documents/windows/settings_window.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/entry_statistics.h"
#include "entities/windows/table_window.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "network/network_services.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "pools/pool_pages.h"
#include "services/document_services.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "shell/application_parameters.h"
#include "shell/engine_hooks.h"
#include "shell/html_commands.h"
#include "shell/main_commands.h"
#include "shell/main_window.h"
#include "shell/official_rules_commands.h"
#include "shell/startup.h"
#include "shell/web_open.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"
#include "ui/typed_edit_fields.h"
#include "user_folders.h"
#include "web/windows/about_box.h"
#include "web/windows/ftp_window.h"
#include "web/windows/oris_window.h"
#include "web/windows/publication_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <tuple>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// The user before the modal forms: each is shown in its window and the next gesture acts on
// it; a form without gesture is answered by its default (OK for a message).
class Utilisateur : public DialoguesEnregistres {
 public:
  using Geste = std::function<void(Fiche&, FenetreQt&)>;
  std::deque<Geste> gestes;
  std::vector<std::string> messages;
  int montrer_fiche(Fiche& f) override {
    FenetreQt w(f);
    f.montrer();
    w.synchroniser();
    QApplication::processEvents();
    if (auto* d = dynamic_cast<TFicheDialogue*>(&f)) {
      std::string t;
      for (const std::string& l : d->lignes()) t += l + "\n";
      messages.push_back(t);
    }
    if (gestes.empty()) {
      f.cacher();
      return dynamic_cast<TFicheDialogue*>(&f) ? resultats::ok : resultats::annuler;
    }
    Geste g = std::move(gestes.front());
    gestes.pop_front();
    g(f, w);
    QApplication::processEvents();
    const int r = f.resultat_modal();
    f.cacher();
    return r == resultats::aucun ? resultats::annuler : r;
  }
};

QPushButton* bouton_qt(FenetreQt& w, const Controle& c) {
  return qobject_cast<QPushButton*>(w.widget_de(c));
}

class Commandes : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_dialogues(&u_);
    fixer_option("CheminDerCompe", nullptr);
    fixer_option_texte("textes_valdore", "");
    dossiers_ = essai::dossiers_dans(d_);
    demarrage_ = demarrer_programme(false, dossiers_);
    installer_services_entites();
    installer_fenetres_qt();
    installer_popups_qt();
    creer_fenetre(false);
  }
  // The main window of the program (diapo: of a display station), on screen.
  void creer_fenetre(bool diapo) {
    fen_.reset();
    f_ = std::make_unique<TFicheAppli>(diapo);
    fen_ = std::make_unique<FenetreQt>(*f_);
    init_appli(*f_, dossiers_, demarrage_);
    // Wide enough for every menu of the bar with a table's tab shown (the phase's tab shows
    // once a competition opens).
    f_->fixer_taille(1440, 760);
    f_->montrer();
    fen_->synchroniser();
  }
  void TearDown() override {
    // A test's stand-in publisher is gone with the test body; closing must not reach it (the
    // closing tells the web services).
    installer_services_web(nullptr);
    if (competition_ouverte()) fermer_compe(false, false, false);
    fen_.reset();
    f_.reset();
    raz_etat_poste();
    setqq(StrToSym("ma_competition"), nullptr);
    fixer_option("CheminDerCompe", nullptr);
    installer_service_fenetres(nullptr);
    installer_service_popups(nullptr);
    installer_dialogues(nullptr);
    QApplication::processEvents();
  }
  // A competition with the shell's test tables, opened.
  void ouvrir() {
    const std::string dossier = dossiers_.competitions + "/Coupe";
    fs::create_directories(dossier);
    essai::poser(dossier + "/competition.vdw",
                 "(def ma_competition\r\n titre_reduit \"Coupe\"\r\n type_compe individuelle\r\n "
                 "arme epee\r\n"
                 " sexe masculin\r\n id_reseau \"coupe01\"\r\n date ~12/4/2026\r\n)  \r\n\r\n");
    for (const char* t : {"nation", "ligue", "club", "tireur", "arbitre"})
      fs::copy_file(std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition/" + t + ".txt",
                    dossier + "/" + t + ".txt");
    u_.gestes.clear();
    ASSERT_TRUE(valdore::ouvrir_ceci(dossier + "/competition.vdw", false, false, false));
  }
  // A menu item chosen through its action in the binding.
  void choisir(const char* nom) {
    ElementMenu* e = f_->element_menu(nom);
    ASSERT_NE(e, nullptr) << nom;
    fen_->synchroniser();
    QAction* a = fen_->action_de(*e);
    ASSERT_NE(a, nullptr) << nom;
    ASSERT_TRUE(a->isEnabled()) << nom;
    a->trigger();
    QApplication::processEvents();
  }
  std::string historique() {
    return lire_fichier(joindre_chemin(repertoire_competition(), "rapport.log")).value_or("");
  }
  // The window the binding made for a form shown (not modal).
  static QWidget* fenetre_de(const Fiche& f) { return fenetre_de_service(f); }
  // A menu of the bar opened by a click; cliquer_menu then clicks its item.
  QMenu* ouvrir_menu(ElementMenu& barre_menu) {
    QMenuBar* barre = fen_->menuBar();
    fen_->synchroniser();
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                      barre->actionGeometry(fen_->action_de(barre_menu)).center());
    QApplication::processEvents();
    fen_->synchroniser();
    return fen_->menu_de(barre_menu);
  }
  // The item of a menu on screen clicked; its action, nullptr (and a failure) when it is
  // not there to be clicked.
  QAction* cliquer_element(QMenu* menu, const char* nom) {
    ElementMenu* e = f_->element_menu(nom);
    QAction* a = e ? fen_->action_de(*e) : nullptr;
    if (!menu || !a || !a->isEnabled() || !a->isVisible()) {
      ADD_FAILURE() << nom << " cannot be clicked";
      return nullptr;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    QApplication::processEvents();
    return a;
  }
  // The encoding submenu of the File menu opened by clicks; nullptr when it is not there.
  QMenu* ouvrir_codages() {
    QMenu* fichier = ouvrir_menu(*f_->Fichier1);
    ElementMenu* codages = f_->element_menu("Encodage1");
    if (!fichier || !codages) return nullptr;
    QAction* a = fen_->action_de(*codages);
    QTest::mouseClick(fichier, Qt::LeftButton, Qt::NoModifier, fichier->actionGeometry(a).center());
    QApplication::processEvents();
    QMenu* sous = fen_->menu_de(*codages);
    if (sous && !sous->isVisible())
      sous->popup(fichier->mapToGlobal(fichier->actionGeometry(a).topRight()));
    QApplication::processEvents();
    return sous;
  }
  void cliquer_menu(ElementMenu& barre_menu, const char* nom) {
    cliquer_element(ouvrir_menu(barre_menu), nom);
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
  }

  essai::GardeServices garde_;
  Utilisateur u_;
  essai::DossierTemporaire d_;
  DossiersAppli dossiers_;
  ResultatDemarrage demarrage_;
  std::unique_ptr<TFicheAppli> f_;
  std::unique_ptr<FenetreQt> fen_;
};

// The integer dialog answered: its field emptied, the digits typed, OK clicked.
Utilisateur::Geste saisir_entier(const char* chiffres) {
  return [chiffres](Fiche& f, FenetreQt& w) {
    auto& d = dynamic_cast<TFicheDialogue&>(f);
    ASSERT_NE(d.editeur1, nullptr);
    QWidget* champ = w.widget_de(static_cast<ZoneSaisie&>(*d.editeur1));
    ASSERT_NE(champ, nullptr);
    QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(champ, chiffres);
    QApplication::processEvents();
    QTest::mouseClick(bouton_qt(w, d.btnOk), Qt::LeftButton);
  };
}

// ---- the directing team's authorisation ----

// Types a motivation into the memo (checking OK is disabled before), then clicks the button.
Utilisateur::Geste motiver(const std::string& texte, const char* bouton, bool* ok_grise_avant,
                           const char* capture = nullptr) {
  return [=](Fiche& f, FenetreQt& w) {
    auto& m = dynamic_cast<TFicheLireMemo&>(f);
    QPushButton* ok = bouton_qt(w, m.BtnOk);
    ASSERT_NE(ok, nullptr);
    if (ok_grise_avant) *ok_grise_avant = !ok->isEnabled();
    QWidget* memo = w.widget_de(m.Memo1);
    ASSERT_NE(memo, nullptr);
    QTest::mouseClick(memo, Qt::LeftButton);
    for (char c : texte) {
      if (c == '\n')
        QTest::keyClick(memo, Qt::Key_Return);
      else
        QTest::keyClicks(memo, QString(QChar(c)));
    }
    QApplication::processEvents();
    w.synchroniser();
    if (capture) essai::capturer(w, capture);
    QTest::mouseClick(bouton_qt(w, std::string(bouton) == "BtnOk" ? static_cast<Controle&>(m.BtnOk)
                                                                  : m.BtnAnnuler),
                      Qt::LeftButton);
  };
}

TEST_F(Commandes, TheAuthorisationNeedsAMotivationAndEveryAnswerIsInTheHistory) {
  ouvrir();
  Alo* lignes = liste1(StrToChaine("Objet: refaire les poules"));
  // An empty motivation: OK stays disabled, a click on it does nothing; then cancelled.
  bool grise = false;
  u_.gestes = {[&](Fiche& f, FenetreQt& w) {
    auto& m = dynamic_cast<TFicheLireMemo&>(f);
    QPushButton* ok = bouton_qt(w, m.BtnOk);
    ASSERT_NE(ok, nullptr);
    grise = !ok->isEnabled();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(f.resultat_modal(), resultats::aucun) << "OK accepted an empty motivation";
    QTest::mouseClick(bouton_qt(w, m.BtnAnnuler), Qt::LeftButton);
  }};
  EXPECT_FALSE(autorisation_action_DT("=== essai vide", "Autorisation", lignes));
  EXPECT_TRUE(grise);
  EXPECT_NE(historique().find("=== essai vide"), std::string::npos)
      << "a refusal is not in the history";
  EXPECT_NE(historique().find(texte("autorisation_refusee")), std::string::npos);
  // Blanks only: still disabled.
  bool grise_blancs = false;
  u_.gestes = {[&](Fiche& f, FenetreQt& w) {
    motiver("   ", "BtnAnnuler", nullptr)(f, w);
    grise_blancs = !bouton_qt(w, dynamic_cast<TFicheLireMemo&>(f).BtnOk)->isEnabled();
  }};
  EXPECT_FALSE(autorisation_action_DT("=== essai blancs", "Autorisation", lignes));
  EXPECT_TRUE(grise_blancs);
  // Two lines typed: OK enabled, the history gets both reasons.
  bool grise_avant = false;
  u_.gestes = {motiver("arbitre absent\npiste en panne", "BtnOk", &grise_avant,
                       "official_rules_authorisation")};
  EXPECT_TRUE(autorisation_action_DT("=== essai motive", texte_maj("Autorisation_action"), lignes));
  EXPECT_TRUE(grise_avant);
  const std::string h = historique();
  EXPECT_NE(h.find("=== essai motive"), std::string::npos) << h;
  EXPECT_NE(h.find("  car : arbitre absent"), std::string::npos) << h;
  EXPECT_NE(h.find("  car : piste en panne"), std::string::npos) << h;
  liberer(lignes);
  // The printed form: the motivation lines under their heading, then the signature line.
  Alo* l = liste1(StrToChaine("Objet: x"));
  const std::vector<std::string> form = lignes_formulaire_autorisation(l, "un\r\ndeux");
  liberer(l);
  ASSERT_EQ(form.size(), 8u);
  EXPECT_EQ(form[4], "un");
  EXPECT_EQ(form[5], "deux");
  EXPECT_EQ(form[6], "");
  EXPECT_EQ(form[7], texte_maj("signaturePtDT"));
}

TEST_F(Commandes, EnteringTheOfficialModeAsksNothingAndLeavingItNeedsTheAuthorisation) {
  ouvrir();
  ASSERT_FALSE(mode_FIE());
  choisir("ChangerModeFIE1");
  EXPECT_TRUE(mode_FIE());
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("modeFIE")), sym_vrai());
  EXPECT_NE(historique().find("+++ Passage en mode FIE"), std::string::npos);
  EXPECT_EQ(f_->ChangerModeFIE1->legende_sans_accelerateur(), texte_maj("quitterModeFIE"));
  EXPECT_FALSE(hors_mode_FIE());
  // Cancelled: the mode stays on.
  u_.gestes = {motiver("", "BtnAnnuler", nullptr)};
  choisir("ChangerModeFIE1");
  EXPECT_TRUE(mode_FIE());
  u_.gestes = {motiver("fin des essais", "BtnOk", nullptr)};
  choisir("ChangerModeFIE1");
  EXPECT_FALSE(mode_FIE());
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("modeFIE")), nullptr);
  EXPECT_NE(historique().find("### ABANDON du mode FIE"), std::string::npos);
  // The history viewer shows it.
  choisir("Historique1");
  EXPECT_NE(fiche_aide().MemoAide.texte().find("### ABANDON du mode FIE"), std::string::npos);
}

TEST_F(Commandes, TheDirectingTeamListIsEditedAndAnEmptiedMemoRemovesIt) {
  ouvrir();
  u_.gestes = {motiver("M. Dupont\nMme Rossi", "BtnOk", nullptr)};
  choisir("MenuDT");
  Alo* dt = get_prop(competition_courante(), StrToSym("dt"));
  ASSERT_EQ(longueur(dt), 2);
  EXPECT_EQ(AloToTexte(car(dt)), "M. Dupont");
  u_.gestes = {[](Fiche& f, FenetreQt& w) {
    auto& m = dynamic_cast<TFicheLireMemo&>(f);
    auto* e = qobject_cast<QPlainTextEdit*>(w.widget_de(m.Memo1));
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::mouseClick(bouton_qt(w, m.BtnAnnuler), Qt::LeftButton);
  }};
  choisir("MenuDT");
  EXPECT_EQ(longueur(get_prop(competition_courante(), StrToSym("dt"))), 2)
      << "cancel changed the list";
  u_.gestes = {[](Fiche& f, FenetreQt& w) {
    auto& m = dynamic_cast<TFicheLireMemo&>(f);
    auto* e = qobject_cast<QPlainTextEdit*>(w.widget_de(m.Memo1));
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::mouseClick(bouton_qt(w, m.BtnOk), Qt::LeftButton);
  }};
  choisir("MenuDT");
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("dt")), nullptr);
}

// ---- application parameters and the pick-one-line dialog ----

TEST_F(Commandes, TheParametersWindowChangesOnlyWhatTheUserClicks) {
  f_->minuterie().regler_vitesse_timer(2);
  u_.gestes = {[&](Fiche& f, FenetreQt& w) {
    auto& p = dynamic_cast<TFicheParamApp&>(f);
    // Opening changed nothing.
    EXPECT_EQ(f_->minuterie().vitesse(), 2);
    EXPECT_EQ(p.RadioVitesse.indice(), 1);
    essai::capturer(w, "application_parameters");
    QList<QRadioButton*> r = w.widget_de(p.RadioVitesse)->findChildren<QRadioButton*>();
    ASSERT_EQ(r.size(), 5);
    QTest::mouseClick(r[3], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(bouton_qt(w, p.BtnFermer), Qt::LeftButton);
  }};
  choisir("Applicationparameters1");
  EXPECT_EQ(f_->minuterie().vitesse(), 4);
  EXPECT_EQ(vitesse_timer_option(), 4);
  f_->minuterie().regler_vitesse_timer(2);
}

TEST_F(Commandes, ThePickOneLineDialogAlignsCodesAndGivesTheLineChosen) {
  EXPECT_EQ(ligne_choix("  A1 >> Premier modele "),
            std::string("A1") + std::string(28, ' ') + "  Premier modele");
  EXPECT_EQ(ligne_choix("  sans fleche  "), "sans fleche");
  u_.gestes = {[](Fiche& f, FenetreQt& w) {
    auto& c = dynamic_cast<TFicheChoixListBox&>(f);
    ASSERT_EQ(c.ListBoxChoix.nombre(), 2);
    EXPECT_EQ(c.ListBoxChoix.texte(0).find("Premier"), c.ListBoxChoix.texte(1).find("Second"));
    c.ListBoxChoix.cliquer_par_utilisateur(1);
    QTest::mouseClick(bouton_qt(w, c.btnOk), Qt::LeftButton);
  }};
  EXPECT_EQ(choisir_dans_liste("Modeles", "A1>>Premier\rB22>>Second"), 2);
  u_.gestes = {[](Fiche& f, FenetreQt& w) {
    QTest::mouseClick(bouton_qt(w, dynamic_cast<TFicheChoixListBox&>(f).BtnCancel), Qt::LeftButton);
  }};
  EXPECT_EQ(choisir_dans_liste("Modeles", "A1>>Premier\rB22>>Second"), 0);
  u_.gestes = {[](Fiche& f, FenetreQt& w) {
    QTest::mouseClick(bouton_qt(w, dynamic_cast<TFicheChoixListBox&>(f).btnOk), Qt::LeftButton);
  }};
  EXPECT_EQ(choisir_dans_liste("Modeles", ""), 0);
}

// ---- encodings ----

TEST_F(Commandes, TheEncodingMenuMovesToTheChosenCodePageAndMarksIt) {
  const std::pair<const char*, int> locales[] = {
      {"ru_RU.CP1251", 204}, {"ja_JP.UTF-8", 128}, {"zh_TW.UTF-8", 136}, {"zh_CN.GB2312", 134},
      {"fr_FR.UTF-8", 0},    {"C.UTF-8", -1},      {"POSIX", -1},        {"", -1}};
  for (const auto& [l, n] : locales) EXPECT_EQ(detecter_codage_defaut(l), n) << l;
  ouvrir();
  QMenu* sous = ouvrir_codages();
  ASSERT_NE(sous, nullptr);
  EXPECT_FALSE(essai::capturer(*sous, "encoding_menu").empty());
  QAction* cyrillique = fen_->action_de(*f_->element_menu("CyrillicWindows1251"));
  ASSERT_NE(cyrillique, nullptr);
  QTest::mouseClick(sous, Qt::LeftButton, Qt::NoModifier,
                    sous->actionGeometry(cyrillique).center());
  QApplication::processEvents();
  EXPECT_EQ(charset_courant(), 204);
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("encoding")), "windows-1251");
  EXPECT_TRUE(f_->element_menu("CyrillicWindows1251")->coche());
  EXPECT_FALSE(f_->element_menu("DefaultEncoding1")->coche());
  choisir("DefaultEncoding1");
  EXPECT_EQ(charset_courant(), 1);
  EXPECT_TRUE(f_->element_menu("DefaultEncoding1")->coche());
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

// Every code page of the encoding table has its item, numbered as the table numbers it: the
// Vietnamese page (163) is there, chosen and marked.
TEST_F(Commandes, TheVietnameseEncodingItemIsThereWithTheTablesNumber) {
  ouvrir();
  ElementMenu* codages = f_->element_menu("Encodage1");
  ASSERT_NE(codages, nullptr);
  size_t items = 0;
  for (const auto& e : codages->elements())
    if (!e->est_separateur()) ++items;
  EXPECT_EQ(items, codages_connus().size());
  ElementMenu* vietnamien = f_->element_menu("VietnameseencodingWindows1258");
  ASSERT_NE(vietnamien, nullptr);
  EXPECT_NE(vietnamien->legende().find("windows-1258"), std::string::npos);
  cliquer_element(ouvrir_codages(), "VietnameseencodingWindows1258");
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  QApplication::processEvents();
  EXPECT_EQ(charset_courant(), 163);
  EXPECT_EQ(nom_codage(), "windows-1258");
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("encoding")), "windows-1258");
  EXPECT_TRUE(vietnamien->coche());
  EXPECT_FALSE(f_->element_menu("DefaultEncoding1")->coche());
  choisir("DefaultEncoding1");
}

// The HTML menu chooses the encoding of the pages, automatic or Korean, with its mark; the
// help menu's recent manuals open a PDF of the language's folder with the desktop viewer.
TEST_F(Commandes, TheHtmlEncodingAndRecentManualsItems) {
  struct Remettre {
    ~Remettre() {
      fixer_codage_force("");
      installer_bureau(nullptr);
    }
  } remettre;
  ouvrir();
  cliquer_menu(*f_->HTML1, "KoreanHTMLencoding1");
  EXPECT_EQ(codage_force(), "euc-kr");
  EXPECT_EQ(codage_courant(), "euc-kr");
  ouvrir_menu(*f_->HTML1);
  EXPECT_TRUE(f_->element_menu("KoreanHTMLencoding1")->coche());
  EXPECT_FALSE(f_->element_menu("AutomaticHTMLencoding1")->coche());
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  cliquer_menu(*f_->HTML1, "AutomaticHTMLencoding1");
  EXPECT_EQ(codage_force(), "");
  EXPECT_TRUE(f_->element_menu("AutomaticHTMLencoding1")->coche());
  EXPECT_FALSE(f_->element_menu("KoreanHTMLencoding1")->coche());

  BureauEnregistreur bureau_essai;
  installer_bureau(&bureau_essai);
  DialoguesEnregistres fichiers;
  installer_dialogues(&fichiers);
  const std::string manuels =
      joindre_chemin(joindre_chemin(dossier_ressources_table(1), "Manuels"), "fr");
  fichiers.ajouter_reponse(ReponseDialogue::fichier(joindre_chemin(manuels, "Guide.PDF")));
  cliquer_menu(*f_->Aide1, "ManuelsRecentsFR1");
  ASSERT_EQ(fichiers.montres().size(), 1u);
  EXPECT_EQ(fichiers.dernier().demande_fichier.titre,
            "Ouvrir un manuel r\xE9"
            "cent en fran\xE7"
            "ais");
  EXPECT_EQ(fichiers.dernier().demande_fichier.dossier_initial, manuels);
  EXPECT_EQ(bureau_essai.documents(),
            std::vector<std::string>{joindre_chemin(manuels, "Guide.PDF")});
  // Another kind of file is not opened; the English item looks in its own folder.
  fichiers.ajouter_reponse(ReponseDialogue::fichier("/tmp/notes.txt"));
  cliquer_menu(*f_->Aide1, "ManuelsRecentsEN1");
  EXPECT_EQ(fichiers.dernier().demande_fichier.titre, "Open a recent manual in English");
  EXPECT_EQ(fichiers.dernier().demande_fichier.dossier_initial,
            joindre_chemin(joindre_chemin(dossier_ressources_table(1), "Manuels"), "en"));
  EXPECT_EQ(bureau_essai.documents().size(), 1u);
  installer_dialogues(&u_);
}

// ---- official result files ----

// The general ranking of the tables engine fails: the writing stops on an error.
class ClassementEnPanne : public ServicesTableaux {
 public:
  Alo* clasmt_gene(Alo*) override {
    drapeau_pendant = export_xml();
    erreur("clasmt_gene: en panne pour l'essai");
  }
  bool drapeau_pendant = false;
};

TEST_F(Commandes, TheXmlFlagAndThePresetPathComeBackAfterAnError) {
  ouvrir();
  ClassementEnPanne panne;
  ServicesTableaux* avant = services_tableaux_courants();
  installer_services_tableaux(&panne);
  put_prop(competition_courante(), StrToChaine(d_ / "Chrono/resultat.xml"),
           StrToSym("path_swisstiming"));
  fs::create_directories(d_ / "Chrono");
  ASSERT_FALSE(export_xml());
  choisir("Automatic1");
  EXPECT_TRUE(panne.drapeau_pendant) << "the XML-writing flag was not on while writing";
  EXPECT_FALSE(export_xml()) << "the XML-writing flag stayed on after the error";
  EXPECT_TRUE(cible_xml_officiel().empty()) << "the preset target path stayed after the error";
  EXPECT_EQ(get_prop_texte(competition_courante(), StrToSym("path_swisstiming")),
            d_ / "Chrono/resultat-2.xml");
  ASSERT_FALSE(u_.messages.empty());
  EXPECT_NE(u_.messages.back().find("ERROR"), std::string::npos);
  installer_services_tableaux(avant);
  // On an auxiliary station nothing is written.
  fixer_mode_auxiliaire(true);
  EXPECT_EQ(ecrire_xml_officiel(true), -1);
  fixer_mode_auxiliaire(false);
}

TEST(CheminChronometrage, NextNumberRaisesTheTrailingNumberOrAsks) {
  const std::pair<const char*, const char*> cas[] = {
      {"C:\\res\\final.xml", "C:\\res\\final-2.xml"},
      {"C:\\res\\final-2.xml", "C:\\res\\final-3.xml"},
      {"C:\\res\\t9.XML", "C:\\res\\t10.xml"},
      {"C:\\res\\f1234567.xml", ""},
      {"final.xml", ""},
      {"C:\\res\\final.txt", ""},
      {"", ""}};
  for (const auto& [p, suivant] : cas) EXPECT_EQ(chemin_suivant_chronometrage(p), suivant) << p;
  EXPECT_EQ(id_reseau_saisi(" Coupe De 2026 "), "coupede2");
}

// ---- statistics and folders ----

TEST_F(Commandes, TheStatisticsAndTheOutOfCombatReportAreShown) {
  ouvrir();
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  ASSERT_NE(t, nullptr);
  bool vu = false;
  u_.gestes = {[&](Fiche& f, FenetreQt& w) {
    vu = f.nom() == "fiche_imp";
    w.synchroniser();
    QApplication::processEvents();
    EXPECT_FALSE(essai::capturer(w, "entry_statistics").empty());
  }};
  choisir("statsFIE1");
  EXPECT_TRUE(vu) << "the entry statistics document is not shown";
  // Before any round: the abandon statistics say the list is empty.
  u_.messages.clear();
  choisir("statsabandon1");
  ASSERT_FALSE(u_.messages.empty());
  EXPECT_NE(u_.messages.back().find(texte_maj("liste_vide")), std::string::npos);
  // The report itself, with a medical abandonment and an exclusion.
  put_prop(t->entite(1), StrToSym("abandon"), StrToSym("status"));
  put_prop(t->entite(1), StrToSym("oui"), StrToSym("medical"));
  put_prop(t->entite(2), StrToSym("exclusion"), StrToSym("status"));
  verifier_statuts(*t);
  EXPECT_NE(fiche_aide().MemoAide.texte().find("(MED)"), std::string::npos);
  if (QWidget* w = fenetre_de(fiche_aide())) {
    QApplication::processEvents();
    EXPECT_FALSE(essai::capturer(*w, "out_of_combat_report").empty());
  }
}

TEST_F(Commandes, TheFolderInformationShowsTheProgramAndCompetitionFolders) {
  std::string t = texte_informations_dossiers();
  EXPECT_NE(t.find("Ressources2: "), std::string::npos);
  EXPECT_EQ(t.find(texte_maj("rep_compe")), std::string::npos) << "no competition is open";
  ouvrir();
  choisir("InfoRep1");
  t = fiche_aide().MemoAide.texte();
  EXPECT_NE(t.find(texte_maj("rep_compe")), std::string::npos) << t;
  // The backup folder made at the opening, by its absolute path.
  const std::string svg = get_prop_texte(competition_courante(), StrToSym("RepertoireSVG"));
  if (svg.empty())
    EXPECT_NE(t.find("***  " + texte("no_backup") + " (1)  ***"), std::string::npos) << t;
  else
    EXPECT_NE(t.find(chemin_absolu_competitions(svg)), std::string::npos) << t;
}

// ---- model files: the general ranking and the scripts ----

// The documents services with a script check that finds errors, counting the runs.
class ScriptsEnErreur : public ServicesDocuments {
 public:
  bool disponible() const override { return true; }
  bool modeles_disponibles() const override { return true; }
  Alo* charger_fichier_modele(const std::string& dossier, const std::string& fichier) override {
    return valdore::charger_fichier_modele(dossier, fichier);
  }
  bool verifier_script(Alo*) override { return false; }
  void executer_script() override { ++executions; }
  bool scripts_disponibles() const override { return executable; }
  int executions = 0;
  bool executable = true;
};

class CommandesModeles : public Commandes {
 protected:
  void SetUp() override {
    Commandes::SetUp();
    fixer_racine_modeles(d_ / "modeles");
  }
  void TearDown() override {
    fixer_racine_modeles(std::string());
    Commandes::TearDown();
  }
  void poser_modele(const std::string& relatif, const std::string& contenu) {
    const fs::path chemin = fs::path(d_ / "modeles") / relatif;
    fs::create_directories(chemin.parent_path());
    essai::poser(chemin.string(), contenu);
  }
  // Opens a menu of the bar and, through its item, the sub-menu; clicks the sub-menu's item.
  void cliquer_sous_menu(ElementMenu& barre_menu, const char* sous, const char* nom) {
    QMenu* menu = ouvrir_menu(barre_menu);
    QAction* a = cliquer_element(menu, sous);
    ASSERT_NE(a, nullptr);
    ElementMenu* e = f_->element_menu(sous);
    QMenu* q = fen_->menu_de(*e);
    ASSERT_NE(q, nullptr);
    if (!q->isVisible()) q->popup(menu->mapToGlobal(menu->actionGeometry(a).topRight()));
    QApplication::processEvents();
    // The sub-menu lists its items again as it opens.
    fen_->synchroniser();
    q = fen_->menu_de(*e);
    ASSERT_NE(q, nullptr);
    if (!q->isVisible()) q->popup(menu->mapToGlobal(menu->actionGeometry(a).topRight()));
    QApplication::processEvents();
    ElementMenu* cible = f_->element_menu(nom);
    ASSERT_NE(cible, nullptr) << nom;
    QAction* c = fen_->action_de(*cible);
    ASSERT_NE(c, nullptr) << nom;
    QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(c).center());
    QApplication::processEvents();
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
  }
};

// The model items are listed in name order when the Documents menu opens. In the test
// competition (before the pools) the current list is empty: the ranking document says so.
TEST_F(CommandesModeles, AGeneralRankingModelFileOfTheMenuGivesItsRanking) {
  poser_modele("general_ranking/en_lice.txt",
               "{[type general_ranking] [typeClas \"L\"] [diaporama vrai]}");
  poser_modele("general_ranking/autre.txt", "{[type list]}");
  ouvrir();
  auto dernier = [this] { return u_.messages.empty() ? std::string() : u_.messages.back(); };
  // The slide-show model: its ranking at once, no list dialog.
  u_.messages.clear();
  cliquer_sous_menu(*f_->Documents1, "MenuClasGene1", "MenuClasGene1_modele2");
  ASSERT_EQ(u_.messages.size(), 1u);
  EXPECT_NE(dernier().find(texte("liste_vide")), std::string::npos) << dernier();
  EXPECT_EQ(f_->element_menu("MenuClasGene1_modele2")->legende(), "en_lice.txt");
  // A model of another type is refused.
  cliquer_sous_menu(*f_->Documents1, "MenuClasGene1", "MenuClasGene1_modele1");
  EXPECT_NE(dernier().find(texte("mauvais_modele")), std::string::npos) << dernier();
  // "selon ce modèle": the model chosen in the open dialog.
  u_.messages.clear();
  u_.ajouter_reponse(ReponseDialogue::fichier(d_ / "modeles/general_ranking/en_lice.txt"));
  choisir("SelonCemodeleClasmt");
  EXPECT_EQ(u_.montres().back().genre, DialogueMontre::Genre::fichier);
  EXPECT_NE(dernier().find(texte("liste_vide")), std::string::npos) << dernier();
  // Cancelled: nothing.
  u_.messages.clear();
  u_.ajouter_reponse(ReponseDialogue::annuler());
  choisir("SelonCemodeleClasmt");
  EXPECT_TRUE(u_.messages.empty());
}

TEST_F(CommandesModeles, AScriptOfTheMenuIsCheckedThenMadeCurrentAndRun) {
  poser_modele("scripts/matin.txt", "{[type script] [nom matin]}");
  poser_modele("scripts/soir.txt", "{[type script] [nom soir]}");
  EXPECT_EQ(fichiers_scripts(), (std::vector<std::string>{"matin.txt", "soir.txt"}));
  ouvrir();
  ScriptsEnErreur docs;
  ServicesDocuments* avant = services_documents_courants();
  installer_services_documents(&docs);
  struct Remettre {
    ServicesDocuments* s;
    ~Remettre() { installer_services_documents(s); }
  } remettre{avant};
  // The question answered by a click on its button.
  auto repondre = [this](bool oui) {
    u_.gestes.push_back([oui](Fiche& f, FenetreQt& w) {
      auto& d = dynamic_cast<TFicheDialogue&>(f);
      QTest::mouseClick(bouton_qt(w, oui ? d.btnOUI : d.btnNON), Qt::LeftButton);
    });
  };
  // Scripts that nothing would run: the user is told, no script is loaded.
  docs.executable = false;
  u_.messages.clear();
  cliquer_sous_menu(*f_->Documents1, "MenuScript", "MenuScript_2");
  ASSERT_EQ(u_.messages.size(), 1u);
  EXPECT_NE(u_.messages.back().find(texte("partie_pas_encore_disponible")), std::string::npos);
  EXPECT_EQ(script_courant(), nullptr);
  docs.executable = true;
  // The check finds errors: "no" keeps no script, "yes" makes it current and runs it.
  repondre(false);
  cliquer_sous_menu(*f_->Documents1, "MenuScript", "MenuScript_2");
  EXPECT_EQ(script_courant(), nullptr);
  EXPECT_EQ(docs.executions, 0);
  u_.messages.clear();
  repondre(true);
  cliquer_sous_menu(*f_->Documents1, "MenuScript", "MenuScript_2");
  ASSERT_NE(script_courant(), nullptr);
  EXPECT_EQ(get_prop_texte(script_courant(), StrToSym("nom")), "soir");
  EXPECT_EQ(docs.executions, 1);
  ASSERT_FALSE(u_.messages.empty());
  EXPECT_NE(u_.messages.back().find("Il y a des erreurs, on continue ?"), std::string::npos);
  // Another script replaces it.
  repondre(true);
  cliquer_sous_menu(*f_->Documents1, "MenuScript", "MenuScript_1");
  EXPECT_EQ(get_prop_texte(script_courant(), StrToSym("nom")), "matin");
  EXPECT_EQ(docs.executions, 2);
}

// ---- display colours, default font, banners ----

TEST_F(Commandes, TheDisplayColoursComeFromTheColourDialogAndCanBeRemoved) {
  ouvrir();
  Alo* c = competition_courante();
  const std::tuple<const char*, const char*, const char*, Couleur> cas[] = {
      {"couleurecran1", "supprcouleurecran1", "couleurecrandiapo", 0x800000},
      {"couleurpolice1", "supprcouleurpolice1", "couleurpolicediapo", 0xFFFFFF}};
  for (const auto& [item, suppr, cle, defaut] : cas) {
    // Cancelled: nothing stored.
    u_.ajouter_reponse(ReponseDialogue::annuler());
    choisir(item);
    EXPECT_EQ(u_.dernier().genre, DialogueMontre::Genre::couleur) << item;
    EXPECT_EQ(u_.dernier().couleur, defaut) << item << ": the default colour is offered";
    EXPECT_EQ(get_prop(c, StrToSym(cle)), nullptr) << item;
    const int32_t modif = get_prop_entier(c, StrToSym("NoDerModif"));
    u_.ajouter_reponse(ReponseDialogue::couleur(couleur_rvb(10, 20, 30)));
    choisir(item);
    EXPECT_EQ(get_prop_entier(c, StrToSym(cle)), couleur_rvb(10, 20, 30)) << item;
    EXPECT_GT(get_prop_entier(c, StrToSym("NoDerModif")), modif)
        << item << ": the competition is marked modified";
    // The next dialog starts from the stored colour.
    u_.ajouter_reponse(ReponseDialogue::annuler());
    choisir(item);
    EXPECT_EQ(u_.dernier().couleur, couleur_rvb(10, 20, 30)) << item;
    choisir(suppr);
    EXPECT_EQ(get_prop(c, StrToSym(cle)), nullptr) << suppr;
  }
}

TEST_F(Commandes, TheDefaultFontIsStoredInTheOptionsAndTheBannersObjectIsMade) {
  ouvrir();
  fixer_option("PoliceDefaut", nullptr);
  Police p{"Times New Roman", 13};
  u_.ajouter_reponse(ReponseDialogue::police(p));
  choisir("PoliceDefaut1");
  Alo* o = option("PoliceDefaut");
  ASSERT_TRUE(consp(o));
  EXPECT_EQ(AloToTexte(car(o)), "Times New Roman");
  EXPECT_EQ(EntToInt(car(cdr(o))), 13);
  // The next dialog starts from it; cancelling keeps it.
  u_.ajouter_reponse(ReponseDialogue::annuler());
  choisir("PoliceDefaut1");
  EXPECT_EQ(u_.dernier().police.famille, "Times New Roman");
  EXPECT_EQ(AloToTexte(car(option("PoliceDefaut"))), "Times New Roman");
  fixer_option("PoliceDefaut", nullptr);
  // The default banners: an object made under the documents' key, then edited.
  Alo* c = competition_courante();
  const std::string cle = services_documents().cle_bannieres_defaut();
  ASSERT_EQ(get_prop(c, StrToSym(cle.c_str())), nullptr);
  u_.messages.clear();
  choisir("BannieresParDefaut1");
  Alo* b = get_prop(c, StrToSym(cle.c_str()));
  EXPECT_TRUE(est_objet(b));
  // The settings window is the documents layer's: while it is not there the user is told.
  if (!services_documents().reglages_disponibles()) {
    ASSERT_FALSE(u_.messages.empty());
    EXPECT_NE(u_.messages.back().find(texte("partie_pas_encore_disponible")), std::string::npos);
  }
  choisir("BannieresParDefaut1");
  EXPECT_EQ(get_prop(c, StrToSym(cle.c_str())), b) << "the existing object is edited again";
  // The settings window edits the object, without its print panel.
  if (services_documents().reglages_disponibles()) {
    TFicheReglageDoc& r = fenetre_reglages();
    EXPECT_TRUE(r.visible());
    EXPECT_EQ(r.modele(), b);
    EXPECT_FALSE(r.avec_impression());
    r.fermer();
  }
  while (QWidget* w = QApplication::activeWindow()) {
    if (w == fen_.get()) break;
    w->hide();
  }
}

// ---- HTML files and publishing ----

// Web publishing's page writers as the menus reach them: each call recorded, the page
// written to the path in the local mode and given as text in the web mode.
class PagesEnregistrees : public ServicesWeb {
 public:
  std::vector<std::string> appels;
  std::string dossier_web;
  bool file_pleine = false;
  bool disponible() const override { return true; }
  bool pages_html_disponibles() const override { return true; }
  bool ftp_actif() override { return true; }
  std::string repertoire_web() override { return dossier_web; }
  bool trop_de_fichiers_en_attente(const std::string&) override { return file_pleine; }
  void publier_fichiers(const std::vector<std::string>& chemins) override {
    for (const std::string& c : chemins)
      appels.push_back("publier " + fs::path(c).filename().string());
  }
  bool enregistrer_page_publiee(const std::string& fichier, int numero,
                                const std::string& titre) override {
    appels.push_back("page " + std::to_string(numero) + " " + fichier + " " + titre);
    return true;
  }
  void publier_menu_html() override { appels.push_back("menu"); }
  void montrer_fiche_ftp() override { appels.push_back("fiche ftp"); }
  void montrer_fiche_oris() override { appels.push_back("fiche oris"); }
  void montrer_fiche_http(bool) override { appels.push_back("fiche http"); }
  bool oris_actif() override { return true; }
  bool envoi_auto_oris() override { return envoi_auto; }
  void fixer_envoi_auto_oris(bool actif) override { envoi_auto = actif; }
  bool envoi_auto = false;
  bool liste_en_html(Alo* classe, const std::string& chemin, bool web, std::string& titre,
                     std::string& texte) override {
    return page("liste " + AloToTexte(classe), chemin, web, titre, texte);
  }
  bool classement_general_en_html(const std::string& chemin, int premier, bool web,
                                  std::string& titre, std::string& texte) override {
    return page("clas " + std::to_string(premier), chemin, web, titre, texte);
  }
  bool entete_html(bool ecrire, const std::string& chemin, const std::string& h1,
                   std::string& texte, bool web, const std::vector<std::string>& lignes,
                   const std::string& h3) override {
    std::string titre;
    return page("entete " + h1 + " | " + h3, ecrire && !web ? chemin : "", web, titre, texte);
  }

 private:
  bool page(const std::string& appel, const std::string& chemin, bool web, std::string& titre,
            std::string& texte) {
    appels.push_back(appel + (web ? " web" : " local"));
    titre = "Titre";
    if (web)
      texte = "<html>" + appel + "</html>";
    else if (!chemin.empty())
      essai::poser(chemin, "<html>" + appel + "</html>");
    return true;
  }
};

// The main window's HTML output switches are those of the pools and tables windows: a choice
// made in one shows in the others, and the pages follow it.
TEST_F(Commandes, TheHtmlOutputSwitchesAreOneForEveryWindow) {
  ouvrir();
  cliquer_menu(*f_->HTML1, "HTMLFaireFichier1");
  EXPECT_TRUE(options_html().en_fichier);
  EXPECT_FALSE(documents_vers_imprimante());
  // The pools window's "faire un document" item sets the shared switch.
  options_html().en_fichier = false;
  ouvrir_menu(*f_->HTML1);
  EXPECT_TRUE(f_->element_menu("HTMLFaireDocument1")->coche());
  EXPECT_FALSE(f_->element_menu("HTMLFaireFichier1")->coche());
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  const bool langue = options_html().langue_documents;
  cliquer_menu(*f_->HTML1, "HTMLLangueDoc1");
  EXPECT_EQ(options_html().langue_documents, !langue);
  options_html().langue_documents = langue;
  ouvrir_menu(*f_->HTML1);
  EXPECT_EQ(f_->element_menu("HTMLLangueDoc1")->coche(), langue);
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  QApplication::processEvents();
}

TEST_F(Commandes, TheHtmlFilesOfTheMenuGoToTheAuxiliaryFolderOrTheChosenFile) {
  ouvrir();
  // The page writers not there: the user is told, nothing is written.
  ServicesWeb sans_pages;
  installer_services_web(&sans_pages);
  u_.messages.clear();
  cliquer_menu(*f_->HTML1, "HTMLTireurs1");
  ASSERT_FALSE(u_.messages.empty());
  EXPECT_NE(u_.messages.back().find(texte("partie_pas_encore_disponible")), std::string::npos);
  PagesEnregistrees web;
  installer_services_web(&web);
  BureauEnregistreur bureau_essai;
  installer_bureau(&bureau_essai);
  struct Remettre {
    ~Remettre() { installer_bureau(nullptr); }
  } remettre;
  // Documents to the printer: the file in the auxiliary folder, opened.
  const std::string aux = dossiers_competition().auxiliaire;
  cliquer_menu(*f_->HTML1, "HTMLTireurs1");
  cliquer_menu(*f_->HTML1, "HTMLClasGene1");
  EXPECT_EQ(web.appels, (std::vector<std::string>{"liste tireur local", "clas 1 local"}));
  EXPECT_TRUE(fichier_existe(joindre_chemin(aux, "tireur.htm")));
  ASSERT_EQ(bureau_essai.documents().size(), 2u);
  EXPECT_EQ(bureau_essai.documents()[1], joindre_chemin(aux, "ClasGeneral.htm"));
  // The shifted ranking asks its first rank: 5 typed.
  web.appels.clear();
  u_.messages.clear();
  u_.gestes.push_back(saisir_entier("5"));
  cliquer_menu(*f_->HTML1, "HTMLClasGeneDecale1");
  Chaine rang(texte("rang"));
  ASSERT_FALSE(u_.messages.empty());
  EXPECT_NE(u_.messages.front().find(message("premier_doit_etre", &rang)), std::string::npos)
      << u_.messages.front();
  EXPECT_EQ(web.appels, (std::vector<std::string>{"clas 5 local"}));
  // Documents to files: the file chosen, titled by the page; an existing file is kept when
  // the user refuses to write over it, and a chosen file is not opened.
  cliquer_menu(*f_->HTML1, "HTMLFaireFichier1");
  EXPECT_FALSE(documents_vers_imprimante());
  web.appels.clear();
  const std::string choisi = d_ / "formule_choisie.htm";
  u_.ajouter_reponse(ReponseDialogue::fichier(choisi));
  cliquer_menu(*f_->HTML1, "HTMLFormule1");
  EXPECT_EQ(u_.dernier().genre, DialogueMontre::Genre::fichier);
  std::string titre = texte("fichier_HTML") + ", " + texte("Formule");
  titre[0] = majuscule_car(titre[0]);
  EXPECT_EQ(u_.dernier().titre, titre);
  ASSERT_EQ(web.appels.size(), 1u);
  EXPECT_EQ(web.appels[0].rfind("entete Coupe | " + texte_maj("formu_compe"), 0), 0u)
      << web.appels[0];
  EXPECT_TRUE(fichier_existe(choisi));
  u_.ajouter_reponse(ReponseDialogue::fichier(choisi));
  u_.gestes.push_back([](Fiche& f, FenetreQt& w) {
    QTest::mouseClick(bouton_qt(w, dynamic_cast<TFicheDialogue&>(f).btnNON), Qt::LeftButton);
  });
  cliquer_menu(*f_->HTML1, "HTMLFormule1");
  EXPECT_EQ(web.appels.size(), 1u) << "nothing written over the file";
  EXPECT_EQ(bureau_essai.documents().size(), 3u);
  cliquer_menu(*f_->HTML1, "HTMLFaireDocument1");
}

TEST_F(Commandes, ThePublishingCommandsWriteRecordAndPublishTheirPages) {
  ouvrir();
  // The Kabcom list belongs to the tables: before them the user is told so.
  u_.messages.clear();
  cliquer_menu(*f_->Fichier1, "FichierKabcom1");
  ASSERT_EQ(u_.messages.size(), 1u);
  EXPECT_NE(u_.messages.back().find(texte("pas_encore_tab")), std::string::npos);
  // The windows of web publishing: the publication, FTP and ORIS windows shown, nothing told.
  u_.messages.clear();
  cliquer_menu(*f_->MenuWeb, "ParametresHTTP1");
  EXPECT_TRUE(u_.messages.empty());
  EXPECT_TRUE(fenetre_http_programme().visible());
  fenetre_http_programme().fermer();
  const std::pair<ElementMenu*, const char*> fenetres[] = {{f_->MenuWeb, "parametresFTP1"},
                                                           {f_->MenuWeb, "ParametresHTTP1"},
                                                           {f_->MenuORIS, "ORISpanel1"}};
  for (const auto& [menu, nom] : fenetres) {
    if (std::string(nom) == "ParametresHTTP1") continue;
    u_.messages.clear();
    cliquer_menu(*menu, nom);
    EXPECT_TRUE(u_.messages.empty()) << nom;
  }
  EXPECT_TRUE(fenetre_ftp_programme().visible());
  EXPECT_TRUE(fenetre_oris_programme().visible());
  fenetre_ftp_programme().cacher();
  fenetre_oris_programme().cacher();
  PagesEnregistrees web;
  web.dossier_web = d_ / "web";
  fs::create_directories(web.dossier_web);
  installer_services_web(&web);
  for (const auto& [menu, nom] : fenetres) cliquer_menu(*menu, nom);
  EXPECT_EQ(web.appels, (std::vector<std::string>{"fiche ftp", "fiche http", "fiche oris"}));
  web.appels.clear();
  // The ORIS output's automatic sending: switched, checked and captioned.
  ElementMenu* envoi = f_->element_menu("Automaticsendingofresult1");
  for (bool attendu : {true, false}) {
    cliquer_menu(*f_->MenuORIS, "Automaticsendingofresult1");
    EXPECT_EQ(web.envoi_auto, attendu);
    EXPECT_EQ(envoi->coche(), attendu);
    EXPECT_EQ(envoi->legende(),
              std::string("Automatic sending of result: ") + (attendu ? "YES" : "NO"));
  }
  put_prop(competition_courante(), sym_vrai(), StrToSym("ModifWeb_clasfin"));
  cliquer_menu(*f_->MenuWeb, "FairelesTireursWeb1");
  cliquer_menu(*f_->MenuWeb, "FairelaFormuleWeb1");
  cliquer_menu(*f_->MenuWeb, "FaireleclassementgnralWeb1");
  const std::string formule = "entete Coupe | " + texte_maj("formu_compe") + " web";
  EXPECT_EQ(web.appels, (std::vector<std::string>{
                            "liste tireur web", "page 2 tireurs.htm Titre", "publier tireurs.htm",
                            "menu", formule, "page 8 formule.htm " + texte_maj("formule"),
                            "publier formule.htm", "menu", "clas 1 web",
                            "page 3000 clasfinal.htm Titre", "publier clasfinal.htm", "menu"}));
  for (const char* f : {"tireurs.htm", "formule.htm", "clasfinal.htm"})
    EXPECT_TRUE(fichier_existe(joindre_chemin(web.dossier_web, f))) << f;
  EXPECT_EQ(get_prop(competition_courante(), StrToSym("ModifWeb_clasfin")), nullptr);
  // The teams' page belongs to team events.
  fen_->synchroniser();
  EXPECT_FALSE(fen_->action_de(*f_->element_menu("PublierEquipes1"))->isEnabled());
  // 20 requests waiting: nothing written, the navigation menu alone rebuilt.
  web.appels.clear();
  web.file_pleine = true;
  cliquer_menu(*f_->MenuWeb, "FairelesTireursWeb1");
  EXPECT_EQ(web.appels, (std::vector<std::string>{"menu"}));
  web.appels.clear();
  EXPECT_FALSE(publier_clas_gene());
  EXPECT_TRUE(web.appels.empty());
  // No web files folder: nothing.
  web.file_pleine = false;
  web.dossier_web.clear();
  EXPECT_FALSE(publier_formule());
  EXPECT_TRUE(web.appels.empty());
}

// ---- developer commands ----

// Web publishing and the station network as the developer's items reach them.
class MesuresEnregistrees : public ServicesWeb {
 public:
  bool disponible() const override { return true; }
  void journaliser_temps_reponse() override { appels.push_back("histogramme"); }
  void mesurer_temps_reponse(bool actif) override {
    appels.push_back(actif ? "mesure oui" : "mesure non");
  }
  std::vector<std::string> appels;
};
class LectureUdpEnPanne : public ServicesReseau {
 public:
  bool disponible() const override { return true; }
  void faire_erreur_lecture_udp() override { ++erreurs; }
  int erreurs = 0;
};

// The main window of a display station.
class CommandesDiapo : public Commandes {
 protected:
  void SetUp() override {
    Commandes::SetUp();
    creer_fenetre(true);
  }
  void TearDown() override {
    services_station_programme().decouverte().fixer_code_session("");
    Commandes::TearDown();
  }
};

TEST_F(CommandesDiapo, TheSessionCodeTypedInTheNetworkMenuGoesIntoTheSelectorsAnswers) {
  u_.gestes.push_back(saisir_entier("SALLE-B"));
  cliquer_menu(*f_->Communication1, "SessioncodeforValdoreSwitch1");
  EXPECT_EQ(services_station_programme().decouverte().code_session(), "SALLE-B");
}

TEST_F(CommandesModeles, TheDeveloperItemsSetThisRunsWaitsAndSwitchesAndShowTheirValues) {
  fixer_mode_developpement(true);
  f_->Dvpt1->fixer_visible(true);
  struct Remettre {
    ~Remettre() {
      fixer_mode_developpement(false);
      fixer_delai_lecture_web_s(0);
      delai_charge_serveur_s() = 0;
      fixer_copie_traces_aide(false);
      services_station_programme().fixer_delai_udp_s(5);
    }
  } remettre;
  auto legende = [this](const char* nom) { return f_->element_menu(nom)->legende(); };
  auto console_a = [](const std::string& ligne) {
    for (const std::string& l : lignes_console())
      if (l.find(ligne) != std::string::npos) return true;
    return false;
  };
  // Opening the menu shows the values.
  ouvrir_menu(*f_->Dvpt1);
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  EXPECT_EQ(legende("MenuTimeOutUDP"), "Temps maxi requetes UDP : 5s");
  EXPECT_EQ(legende("MenuTimeOutHTTP"), "Max time HTTP/Brivo requests: 20s");
  EXPECT_EQ(legende("Delaichargeserveur1"), "D\xE9lai de simulation de charge du serveur Web : 0s");
  // 0 for the UDP wait is refused and said; the HTTP wait and the load delay are taken.
  u_.gestes.push_back(saisir_entier("0"));
  cliquer_menu(*f_->Dvpt1, "MenuTimeOutUDP");
  EXPECT_TRUE(console_a("error timeoutUDP"));
  // A positive one becomes the wait of the data service and of the auxiliary's requests.
  u_.gestes.push_back(saisir_entier("9"));
  cliquer_menu(*f_->Dvpt1, "MenuTimeOutUDP");
  EXPECT_TRUE(console_a("timeoutUDP=9"));
  EXPECT_EQ(services_station_programme().service_donnees().delai_s, 9);
  EXPECT_EQ(services_station_programme().client_donnees().delai_s, 9);
  u_.gestes.push_back(saisir_entier("7"));
  cliquer_menu(*f_->Dvpt1, "MenuTimeOutHTTP");
  u_.gestes.push_back(saisir_entier("61"));
  cliquer_menu(*f_->Dvpt1, "MenuTimeOutHTTP");
  u_.gestes.push_back(saisir_entier("3"));
  cliquer_menu(*f_->Dvpt1, "Delaichargeserveur1");
  EXPECT_EQ(delai_charge_serveur_s(), 3);
  ouvrir_menu(*f_->Dvpt1);
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  EXPECT_EQ(legende("MenuTimeOutUDP"), "Temps maxi requetes UDP : 9s");
  EXPECT_EQ(legende("MenuTimeOutHTTP"), "Max time HTTP/Brivo requests: 7s") << "61 is beyond 60";
  EXPECT_EQ(legende("Delaichargeserveur1"), "D\xE9lai de simulation de charge du serveur Web : 3s");
  // The web items reach the web services (the response times go to the help window, no
  // message); the network's simulated read error is reached.
  u_.messages.clear();
  cliquer_menu(*f_->Dvpt1, "VoirlestempsHTTP1");
  EXPECT_TRUE(u_.messages.empty());
  MesuresEnregistrees web;
  installer_services_web(&web);
  LectureUdpEnPanne reseau;
  installer_services_reseau(&reseau);
  cliquer_menu(*f_->Dvpt1, "VoirlestempsHTTP1");
  cliquer_menu(*f_->Dvpt1, "Mesurertempsdereponseserveur1");
  EXPECT_TRUE(f_->element_menu("Mesurertempsdereponseserveur1")->coche());
  cliquer_menu(*f_->Dvpt1, "Mesurertempsdereponseserveur1");
  EXPECT_FALSE(f_->element_menu("Mesurertempsdereponseserveur1")->coche());
  EXPECT_EQ(web.appels, (std::vector<std::string>{"histogramme", "mesure oui", "mesure non"}));
  cliquer_menu(*f_->Dvpt1, "FaireErreurReadUDP1");
  EXPECT_EQ(reseau.erreurs, 1);
  cliquer_menu(*f_->Dvpt1, "Fairewarning1");
  EXPECT_TRUE(console_a("warn pour test"));
  // The counters of the value model back to 0.
  const int64_t avant = compteur(Genre::objet).crees + compteur(Genre::liste).crees;
  ASSERT_GT(avant, 10);
  cliquer_sous_menu(*f_->Dvpt1, "Debug1", "RAZ");
  EXPECT_LT(compteur(Genre::objet).crees + compteur(Genre::liste).crees, avant);
  // The trace menu: the separate window's item shows in development mode, its switch shows
  // the help and trace window.
  f_->Showdebugmessages1->fixer_coche(true);
  cliquer_sous_menu(*f_->Dvpt1, "MenuTrace", "Tracerdansfenetreesparee1");
  ElementMenu* separee = f_->element_menu("Tracerdansfenetreesparee1");
  EXPECT_TRUE(separee->visible());
  EXPECT_FALSE(f_->Showdebugmessages1->coche());
  EXPECT_TRUE(separee->coche());
  EXPECT_TRUE(fiche_aide().visible());
  fiche_aide().cacher();
}

// Pools and rankings written for a pool service standing in: each write is the safe write
// of a competition file, and says whether a set held it back.
class PoulesTenues : public ServicesPoules {
 public:
  std::string dossier;
  std::vector<bool> tenues;  // the file was not yet under its name when written
  bool ecrire(const char* nom) {
    const std::string chemin = joindre_chemin(dossier, nom);
    const bool ok = ecrire_fichier_sur(chemin, "nouveau\r\n");
    tenues.push_back(lire_fichier(chemin).value_or("") != "nouveau\r\n");
    return ok;
  }
  bool sauver_poules() override { return ecrire("pouleT1P1.txt"); }
  bool sauver_classements() override { return ecrire("claspou_init_1.txt"); }
};

TEST_F(Commandes, ReleasingThePoolsForAFormulaChangeSavesThemWithTheMainFileAsOneSet) {
  ouvrir();
  essai::GardeServices garde;
  PoulesTenues poules;
  poules.dossier = repertoire_competition();
  installer_services_poules(&poules);
  marquer_modifiee();
  liberer_matchs();
  // Held back until the main file was written with them, then all renamed together.
  // (the main file's own save writes its pieces again: each time inside the set).
  ASSERT_GE(poules.tenues.size(), 2u);
  for (size_t i = 0; i < poules.tenues.size(); ++i) EXPECT_TRUE(poules.tenues[i]) << i;
  for (const char* f : {"pouleT1P1.txt", "claspou_init_1.txt"})
    EXPECT_EQ(lire_fichier(joindre_chemin(poules.dossier, f)).value_or(""), "nouveau\r\n") << f;
  EXPECT_EQ(ecritures_en_attente(), 0);
  EXPECT_FALSE(fichier_existe(joindre_chemin(poules.dossier, FICHIER_JOURNAL_ENSEMBLE)));
}

// ---- the FTP, ORIS and about windows of the web and ORIS menus ----

TEST_F(Commandes, TheFtpOrisAndAboutWindowsOpenFromTheirMenuItems) {
  ouvrir();
  cliquer_menu(*f_->MenuWeb, "parametresFTP1");
  TFicheFTP& ftp = fenetre_ftp_programme();
  EXPECT_EQ(ftp.legende(), texte_maj("parametresFTP"));
  EXPECT_EQ(ftp.LabelPasseEnClair.legende(), texte_maj("ftp_passe_en_clair"));
  ftp.cacher();
  cliquer_menu(*f_->MenuORIS, "ORISpanel1");
  EXPECT_EQ(fenetre_oris_programme().legende(), "ORIS Parameters");
  fenetre_oris_programme().cacher();
  cliquer_menu(*f_->Aide1, "Apropos1");
  TFicheInfoWeb& a_propos = fenetre_a_propos_programme();
  EXPECT_TRUE(a_propos.visible());
  EXPECT_EQ(a_propos.legende(), texte_maj("apropos"));
  a_propos.cacher();
  // Without the address of the maker's site, its item says so rather than opening nothing.
  cliquer_menu(*f_->Aide1, "SitewebdValdore1");
  EXPECT_EQ(essai::message_dernier_dialogue(), texte_maj("adresse_site_absente"));
}

}  // namespace
}  // namespace valdore
