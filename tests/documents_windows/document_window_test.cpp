// The document window through the Qt binding: a document opened through the documents
// services shows modally on its first page, the page buttons move it (clicked as the user
// clicks them), a column dragged in the grid lays it out again on the same page, the PDF
// button writes the file chosen in the save dialog, the header editor stores what is typed
// and steps the styles; the table windows' document request reaches a real document; and
// offscreen pictures of the window on a list and on a ranking and of the header editor.
#include "base/character_sets.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "documents/display_models.h"
#include "documents/document_fixture.h"
#include "documents/model_files.h"
#include "documents/windows/column_chooser.h"
#include "documents/windows/document_window.h"
#include "documents/windows/header_editor.h"
#include "documents_windows/button_click.h"
#include "entities/windows/table_window.h"
#include "lang/value_reader.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_printing.h"
#include "services/web_services.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace valdore {
namespace {

class FenetreDocumentEssai : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_dialogues(&dialogues_);
    installer_fenetre_documents();
  }
  void TearDown() override {
    installer_dialogues(nullptr);
    installer_service_impression(nullptr);
    DocumentsEssai::TearDown();
  }
  // Opens the model; the user's actions run while the window is shown modally.
  void ouvrir(Alo* modele, std::function<void(Tfiche_imp&, FenetreQt&)> actions) {
    bool vu = false;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
      auto& fenetre = dynamic_cast<Tfiche_imp&>(f);
      FenetreQt qt(fenetre);
      qt.resize(860, 1000);
      qt.show();
      qt.synchroniser();
      QApplication::processEvents();
      actions(fenetre, qt);
      vu = true;
    }));
    services_documents().document_new(modele);
    EXPECT_TRUE(vu);
  }
  static void cliquer(FenetreQt& qt, const char* nom) { essai::cliquer_bouton_nomme(qt, nom); }
  static std::string capturer(FenetreQt& qt, const std::string& nom, int largeur_min = 800) {
    qt.synchroniser();
    QApplication::processEvents();
    const std::string png = essai::capturer(qt, nom);
    EXPECT_FALSE(png.empty());
    QImage i(QString::fromStdString(png));
    EXPECT_GE(i.width(), largeur_min);
    return png;
  }
  DialoguesEnregistres dialogues_;
};

TEST_F(FenetreDocumentEssai, TheWindowShowsTheListAndItsButtonsMovePageByPage) {
  tireurs(200);
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp& f, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    const std::string n = std::to_string(m.nbpages);
    ASSERT_GE(m.nbpages, 3);
    EXPECT_EQ(f.PanelNoPage.legende(), "1/" + n);
    EXPECT_EQ(f.GrilleAffi.nb_colonnes(), 5);
    capturer(qt, "document_window_list");
    cliquer(qt, "BtnPageSuiv");
    EXPECT_EQ(f.PanelNoPage.legende(), "2/" + n);
    cliquer(qt, "BtnDerPage");
    EXPECT_EQ(f.PanelNoPage.legende(), n + "/" + n);
    cliquer(qt, "BtnPagePred");
    EXPECT_EQ(m.page_affichee, m.nbpages - 1);
    cliquer(qt, "BtnPremPage");
    EXPECT_EQ(f.PanelNoPage.legende(), "1/" + n);
    // A column dragged wider by the user: laid out again on the same page.
    cliquer(qt, "BtnPageSuiv");
    f.GrilleAffi.fixer_largeur_colonne_par_utilisateur(2, 200);
    EXPECT_EQ(m.page_affichee, 2);
    EXPECT_EQ(m.colonnes[2].largeur, 200 * 100 / m.zoom());
  });
  // Closed, the window lets go of the rows.
  EXPECT_EQ(moteur().les_entites_a_imp, nullptr);
}

TEST_F(FenetreDocumentEssai, ThePdfButtonWritesTheFileChosenInTheSaveDialog) {
  installer_service_impression(&impression_qt());
  tireurs(60);
  const std::string pdf = essai::dossier_sortie() + "/window_list.pdf";
  std::filesystem::remove(pdf);
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp&, FenetreQt& qt) {
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(pdf));
    cliquer(qt, "BtnPdf");
  });
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(FenetreDocumentEssai, TheFontButtonLaysTheDocumentOutAgainInTheChosenFont) {
  tireurs(200);
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp& f, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    const int pages = m.nbpages;
    cliquer(qt, "BtnPageSuiv");
    put_prop(m.modele, sym_vrai(), StrToSym("cPoliceDefaut"));
    Police grande = m.police;
    grande.famille = "Arial";
    grande.taille = 16;
    dialogues_.ajouter_reponse(ReponseDialogue::police(grande));
    cliquer(qt, "BtnPolice");
    EXPECT_EQ(dialogues_.dernier().police.taille, 10);  // the page's font was offered
    EXPECT_EQ(m.police.famille, "Arial");
    EXPECT_EQ(m.police.taille, 16);
    // Laid out again from page 1, on more pages; the model's default font key dropped and
    // the font kept in its page format.
    EXPECT_EQ(f.PanelNoPage.legende().substr(0, 2), "1/");
    EXPECT_GT(m.nbpages, pages);
    EXPECT_EQ(get_prop(m.modele, StrToSym("cPoliceDefaut")), nullptr);
    EXPECT_NE(AloToTexte(get_prop(m.modele, StrToSym("champs_info_format"))).find("Arial"),
              std::string::npos);
    // Cancelled: nothing changes.
    dialogues_.ajouter_reponse(ReponseDialogue::annuler());
    cliquer(qt, "BtnPolice");
    EXPECT_EQ(m.police.taille, 16);
  });
}

TEST_F(FenetreDocumentEssai, TheSaveModelButtonWritesTheDocumentAsItStandsAsAModelFile) {
  essai::DossierTemporaire racine;
  fixer_racine_modeles(racine.chemin());
  tireurs(40);
  const std::string dossier = racine / "list";
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp& f, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    EXPECT_TRUE(f.BtnSaveModel.actif());
    f.GrilleAffi.fixer_largeur_colonne_par_utilisateur(1, 180);
    const int largeur = m.colonnes[1].largeur;
    // The adjustment question cancelled: nothing asked further, nothing written.
    dialogues_.ajouter_reponse(repondre(resultats::annuler));
    cliquer(qt, "BtnSaveModel");
    EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dossier));
    // Automatic adjustment chosen, then the name typed without its extension.
    dialogues_.ajouter_reponse(repondre_choix(3));
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(dossier + "/gala"));
    cliquer(qt, "BtnSaveModel");
    EXPECT_EQ(essai::choix_dialogue(0).size(), 3u);
    EXPECT_EQ(dialogues_.dernier().demande_fichier.dossier_initial, dossier);
    Alo* lu = garder(charger_fichier_alo(dossier + "/gala.txt", false));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(get_prop(lu, StrToSym("type")), StrToSym("list"));
    EXPECT_EQ(get_prop(lu, StrToSym("classeDeBase")), StrToSym("tireur"));
    EXPECT_EQ(get_prop_entier(lu, StrToSym("ajustement")), 2);
    EXPECT_EQ(get_prop_texte(lu, StrToSym("modele")), "gala.txt");
    EXPECT_EQ(nieme_entier(get_prop(lu, StrToSym("champs_info_taille")), 1), largeur);
    EXPECT_EQ(longueur(get_prop(lu, StrToSym("champs_info_select"))), 5);
    EXPECT_EQ(get_prop_entier(lu, StrToSym("tempo")), m.tempo);
    EXPECT_NE(f.legende().find("gala.txt"), std::string::npos) << f.legende();
    // The next save proposes the same file; overwriting refused: the file stays as it was.
    const std::string avant = essai::lire(dossier + "/gala.txt");
    f.GrilleAffi.fixer_largeur_colonne_par_utilisateur(1, 120);
    dialogues_.ajouter_reponse(repondre_choix(1));
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(dossier + "/gala.txt"));
    dialogues_.ajouter_reponse(repondre(resultats::non));
    cliquer(qt, "BtnSaveModel");
    EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
    EXPECT_EQ(essai::lire(dossier + "/gala.txt"), avant);
    // A file that cannot be written (its folder is a file): the failure is shown, the model
    // keeps its name and the caption still names gala.txt.
    const std::string legende = f.legende();
    effacer_dialogues_affiches();
    dialogues_.ajouter_reponse(repondre_choix(1));
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(dossier + "/gala.txt/autre.txt"));
    dialogues_.ajouter_reponse(repondre(resultats::ok));
    cliquer(qt, "BtnSaveModel");
    EXPECT_EQ(get_prop_texte(m.modele, StrToSym("modele")), "gala.txt");
    EXPECT_EQ(f.legende(), legende);
    bool montre = false;
    for (size_t i = 0; i < dialogues_affiches().size(); ++i)
      montre = montre || essai::message_dialogue(i).find("autre.txt") != std::string::npos;
    EXPECT_TRUE(montre);
  });
  // The file is a model of the type: the model menus and loader read it back.
  int resultat = -1;
  Alo* charge = garder(charger_modele("list", "gala.txt", false, resultat));
  EXPECT_EQ(resultat, 0);
  EXPECT_NE(charge, nullptr);
  fixer_racine_modeles(std::string());
  // The run's adjustment chosen above, back to its default.
  moteur().dernier_ajustement = 1;
}

// The web connection of a model creator: the service's address and the broadcast session.
struct WebCreateur : ServicesWeb {
  std::string adresse, session;
  std::string adresse_service_web() override { return adresse; }
  bool connecte_diffusion() override { return !session.empty(); }
  std::string session_diffusion() override { return session; }
  std::string id_systeme_diffusion() override { return "Salle d'armes"; }
};

// Whether a dialog shown since the last clearing said that text.
bool dialogue_montre(const std::string& texte) {
  for (size_t i = 0; i < dialogues_affiches().size(); ++i)
    if (essai::message_dialogue(i).find(texte) != std::string::npos) return true;
  return false;
}

TEST_F(FenetreDocumentEssai, AModelCreatorUploadsTheModelWithTheSessionOverHttps) {
  essai::ServeurEssai serveur(
      std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/http_stand_in.py", 2);
  ASSERT_TRUE(serveur.pret());
  const std::string autorites =
      std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/http_stand_in_cert.pem";
  options_envoi_modele().autorites = autorites;
  OptionsHttp lecture;
  lecture.autorites = autorites;
  WebCreateur web;
  web.session = "S-42";
  installer_services_web(&web);
  fixer_mode_createur_modeles(true);
  essai::DossierTemporaire racine;
  fixer_racine_modeles(racine.chemin());
  tireurs(10);
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp& f, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    web.adresse = serveur.adresse_tls("localhost", "/model/insert");
    effacer_dialogues_affiches();
    // A name of three letters is refused and asked again; the typed name keeps only its
    // letters, digits, "-" and "_"; the service's "insert" is told; nothing saved here.
    dialogues_.ajouter_reponse(repondre_choix(1));
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    dialogues_.ajouter_reponse(repondre_champs({"a-b", "Gala 'final'"}));
    dialogues_.ajouter_reponse(repondre(resultats::ok));
    dialogues_.ajouter_reponse(repondre_champs({"my model!", "Gala 'final'"}));
    dialogues_.ajouter_reponse(repondre(resultats::ok));
    dialogues_.ajouter_reponse(repondre(resultats::non));
    cliquer(qt, "BtnSaveModel");
    EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
    EXPECT_TRUE(dialogue_montre("Saving on " + web.adresse));
    EXPECT_TRUE(dialogue_montre("Needs at least 4 characters"));
    EXPECT_TRUE(dialogue_montre("New model stored"));
    const std::string requete = http_get(serveur.adresse_tls("localhost", "/last"), lecture).corps;
    EXPECT_EQ(requete.rfind("POST /model/insert/prog/disp_save_model.php\n", 0), 0u) << requete;
    EXPECT_NE(requete.find("\nAuthorization: Bearer S-42\n"), std::string::npos) << requete;
    // The fields the service expects, in its order, single quotes doubled.
    const std::string corps = requete.substr(requete.find("\n\n") + 2);
    EXPECT_EQ(
        corps.rfind(
            "System=Salle%20d%27%27armes&Name=mymodel&Title=Gala%20%27%27final%27%27&Content=", 0),
        0u)
        << corps;
    EXPECT_NE(corps.find("&encoding=" + encoder_url(nom_codage())), std::string::npos);
    EXPECT_NE(corps.find("Content=%7B"), std::string::npos);
    EXPECT_EQ(get_prop_texte(m.modele, StrToSym("nom")), "mymodel");
    EXPECT_EQ(get_prop_texte(m.modele, StrToSym("titre")), "Gala 'final'");
    EXPECT_NE(f.legende().find(" | web: mymodel"), std::string::npos) << f.legende();
    EXPECT_TRUE(std::filesystem::is_empty(racine / "list"));

    // Over plain HTTP on a named port the session stays home; a refusal of the service is
    // shown and the name asked again; the local save then takes the web name.
    web.adresse = serveur.adresse("/model/false");
    effacer_dialogues_affiches();
    dialogues_.ajouter_reponse(repondre_choix(1));
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    dialogues_.ajouter_reponse(repondre_champs({"mymodel", "Gala"}));
    dialogues_.ajouter_reponse(repondre(resultats::ok));
    dialogues_.ajouter_reponse(repondre(resultats::annuler));
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    dialogues_.ajouter_reponse(ReponseDialogue::fichier(racine / "list/mymodel.txt"));
    cliquer(qt, "BtnSaveModel");
    EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
    EXPECT_TRUE(dialogue_montre("ERROR false, refused by the service"));
    EXPECT_EQ(dialogues_.dernier().demande_fichier.nom_initial, "mymodel.txt");
    const std::string clair = http_get(serveur.adresse("/last")).corps;
    EXPECT_EQ(clair.rfind("POST /model/false/prog/disp_save_model.php\n", 0), 0u) << clair;
    EXPECT_EQ(clair.find("Authorization"), std::string::npos) << clair;
    Alo* lu = garder(charger_fichier_alo(racine / "list/mymodel.txt", false));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(get_prop_texte(lu, StrToSym("nom")), "mymodel");
  });
  fixer_racine_modeles(std::string());
  fixer_mode_createur_modeles(false);
  installer_services_web(nullptr);
  options_envoi_modele() = OptionsHttp();
}

TEST_F(FenetreDocumentEssai, ARankingInTheWindow) {
  Alo* modele = modele_classement("general_ranking", "(marge_gche rang nomprenom club1 marge_dte)",
                                  classes(tireurs(30)), "Classement general");
  put_prop(modele, StrToSym("traits_hz"), StrToSym("grille"));
  ouvrir(modele, [&](Tfiche_imp& f, FenetreQt& qt) {
    EXPECT_EQ(f.PanelNoPage.legende(), "1/1");
    EXPECT_NE(moteur().page_montree().trouver_texte("1"), nullptr);
    capturer(qt, "document_window_ranking");
  });
}

TEST_F(FenetreDocumentEssai, TheHeaderEditorStoresWhatIsTypedAndStepsTheStyles) {
  tireurs(5);
  Alo* modele = modele_liste(StrToSym("tireur"));
  ouvrir(modele, [&](Tfiche_imp&, FenetreQt& qt) {
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& f) {
      auto& e = dynamic_cast<TFicheEditEntete&>(f);
      FenetreQt qe(e);
      qe.show();
      qe.synchroniser();
      e.Edit2.modifier_par_utilisateur("Tableau #e final", 16);
      e.Edit3.modifier_par_utilisateur("Poules du matin", 15);
      e.Edit3.entrer_par_utilisateur();
      cliquer(qe, "SpeedBtnPlus");
      cliquer(qe, "SpeedBtnGras");
      cliquer(qe, "SpeedBtnGauche");
      capturer(qe, "header_editor", 600);
      cliquer(qe, "BtnOk");
    }));
    cliquer(qt, "BtnEntete");
  });
  EXPECT_EQ(get_prop(modele, StrToSym("titre_modele")), sym_vrai());
  EXPECT_EQ(get_prop_texte(modele, StrToSym("titre2")), "#e");
  EXPECT_EQ(get_prop_texte(modele, StrToSym("titre3")), "Poules du matin");
  EXPECT_EQ(get_prop_texte(modele, StrToSym("style3")), "++B");
}

TEST_F(FenetreDocumentEssai, TheLanguageButtonSwitchesABilingualDocument) {
  charger_fichier_textes(table_documents(), dossier_textes_ressources() + "/textes_eng.txt", false,
                         SorteTextes::documents);
  EtatLangues avant = etat_langues();
  etat_langues().code_principal = "fra";
  etat_langues().code_documents = "eng";
  tireurs(8);
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp& f, FenetreQt& qt) {
    EXPECT_TRUE(f.BtnLangue.visible());
    EXPECT_NE(moteur().sous_titre_doc.find(texte("ordre_alpha")), std::string::npos);
    cliquer(qt, "BtnLangue");
    EXPECT_NE(moteur().sous_titre_doc.find("alphabetical order"), std::string::npos)
        << moteur().sous_titre_doc;
    EXPECT_EQ(f.BtnLangue.indice(), "Language: Eng");
    cliquer(qt, "BtnLangue");
    EXPECT_EQ(moteur().sous_titre_doc.find("alphabetical order"), std::string::npos);
  });
  // The program's own texts stay in the main language.
  EXPECT_NE(texte("ordre_alpha"), "alphabetical order");
  etat_langues() = avant;
  table_documents() = ListeTextes();
}

TEST_F(FenetreDocumentEssai, TheTableWindowsDocumentRequestOpensARealDocument) {
  tireurs(12);
  TFicheEntites* t = fiche_table(StrToSym("tireur"));
  ASSERT_NE(t, nullptr);
  Symbole* modele = StrToSym("info_list_tireur");
  put_prop(modele, StrToSym("list"), StrToSym("type"));
  put_prop(modele, StrToSym("tireur"), StrToSym("classeDeBase"));
  bool vu = false;
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche&) {
    vu = true;
    EXPECT_EQ(longueur(moteur().les_entites_a_imp), 12);
    EXPECT_GE(moteur().nbpages, 1);
  }));
  DocumentADefinirClick(*t);
  EXPECT_TRUE(vu);
  services_documents().liberer_modeles();
  for (const char* c : {"type", "classedebase", "les_entites_a_imp", "champs", "le_sous_titre",
                        "ordre", "selection", "NoVersion", "DateVersion", "fe_fie"})
    put_prop(modele, nullptr, StrToSym(c));
}

// The hint a button shows on screen, in the program's code page.
std::string indice_montre(FenetreQt& qt, const char* nom) {
  qt.synchroniser();
  auto* w = qt.findChild<QWidget*>(nom);
  EXPECT_NE(w, nullptr) << nom;
  return w ? w->toolTip().toLatin1().toStdString() : std::string();
}

TEST_F(FenetreDocumentEssai, TheToolBarHintsNameTheirKeysAndItsButtonsFollowTheStation) {
  tireurs(20);
  ouvrir(modele_liste(StrToSym("tireur")), [&](Tfiche_imp& f, FenetreQt& qt) {
    const struct {
      const char* bouton;
      const char* cle;
      const char* raccourci;
    } cas[] = {
        {"BtnReglage", "reglages", " - Ctrl+A"},
        {"BtnImprimer", "imprimer", " - Ctrl+P"},
        {"BtnRubriques", "rub_a_imp", " - Ctrl+R"},
        {"BtnPolice", "police", " - Ctrl+F"},
        {"BtnPolicePlus", "plus_police", " - Ctrl+G"},
        {"BtnPoliceMoins", "moins_police", " - Ctrl+H"},
        {"BtnInterlignePlus", "plus_interligne", " - Ctrl+I"},
        {"BtnInterligneMoins", "moins_interligne", " - Ctrl+J"},
        {"BtnPageSuiv", "page_suivante", ""},
        {"BtnSaveModel", "enregister_modele", ""},
        {"BtnAide", "aide", ""},
    };
    for (const auto& c : cas)
      EXPECT_EQ(indice_montre(qt, c.bouton), texte_maj(c.cle) + c.raccourci) << c.bouton;
    // Outside a display station: printing, no period or slide-show buttons.
    EXPECT_TRUE(f.BtnImprimer.visible());
    EXPECT_TRUE(f.BtnAide.visible());
    for (const Controle* c : {&f.BtnChrono, &f.BtnPause, &f.BtnGrandDiaporama, &f.BtnPetiteFenetre})
      EXPECT_FALSE(c->visible()) << c->nom();
    EXPECT_EQ(f.BtnRubriques.legende(), "x?");
  });
}

TEST_F(FenetreDocumentEssai, TheColumnChooserListsTheChosenColumnsFirstAndItsMarksMakeTheColumns) {
  tireurs(20);
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, sym_faux(), StrToSym("fixe"));
  ouvrir(modele, [&](Tfiche_imp& f, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    const std::vector<std::string> avant = {"marge_gche", "nomprenom", "club1", "presence",
                                            "marge_dte"};
    bool vu = false;
    std::string coche;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& fiche) {
      auto& c = dynamic_cast<TFichereglages&>(fiche);
      FenetreQt qc(c);
      qc.show();
      qc.synchroniser();
      vu = true;
      // The chosen columns first, checked and in their order, then the others unchecked.
      ASSERT_GT(c.cases.size(), avant.size());
      for (size_t i = 0; i < c.cases.size(); ++i)
        EXPECT_EQ(c.cases[i]->coche(), i < avant.size()) << i;
      EXPECT_FALSE(c.cases[2]->legende().empty());
      coche = m.rubriques_a_choisir()[5].champ->nom;
      // The user clears "presence" and checks the first field not chosen yet.
      essai::cliquer_bouton_nomme(qc, "CheckRubrique3");
      essai::cliquer_bouton_nomme(qc, "CheckRubrique5");
      capturer(qc, "column_chooser", 200);
      essai::cliquer_bouton_nomme(qc, "BtnFermer");
    }));
    cliquer(qt, "BtnRubriques");
    ASSERT_TRUE(vu);
    std::vector<std::string> apres;
    for (const ColonneDocument& c : m.colonnes) apres.push_back(c.champ->nom);
    ASSERT_EQ(apres.size(), avant.size());
    EXPECT_EQ(apres[2], "club1");
    EXPECT_EQ(apres[3], "marge_dte");
    EXPECT_EQ(apres[4], coche) << "the field checked goes after the chosen ones";
    EXPECT_EQ(f.GrilleAffi.nb_colonnes(), 5);
    // A model whose columns are not fixed keeps the new choice.
    Alo* gardees = get_prop(modele, StrToSym("champs_info_select"));
    EXPECT_EQ(longueur(gardees), 5);
    EXPECT_EQ(AloToTexte(nieme(gardees, 3)), "marge_dte");
    // Ctrl+R opens it too; Escape closes it and the columns stay.
    bool encore = false;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& fiche) {
      FenetreQt qc(fiche);
      qc.show();
      qc.synchroniser();
      encore = true;
      QTest::keyClick(&qc, Qt::Key_Escape);
      QApplication::processEvents();
    }));
    QTest::keyClick(&qt, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(encore);
    EXPECT_EQ(m.colonnes.size(), 5u);
    EXPECT_EQ(m.colonnes[3].champ->nom, "marge_dte");
    // A double click on the column titles opens it as well.
    bool titres = false;
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& fiche) {
      titres = dynamic_cast<TFichereglages*>(&fiche) != nullptr;
      fiche.fixer_resultat_modal(resultats::ok);
    }));
    auto* grille = qobject_cast<QTableView*>(qt.widget_de(f.GrilleAffi));
    ASSERT_NE(grille, nullptr);
    qt.synchroniser();
    QHeaderView* entetes = grille->horizontalHeader();
    QTest::mouseDClick(entetes->viewport(), Qt::LeftButton, {},
                       QPoint(entetes->sectionViewportPosition(1) + 5, entetes->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(titres);
  });
}

TEST_F(FenetreDocumentEssai, TheActivityColumnsOfARefereesActivityDocumentShowAsDashesAndStay) {
  tireurs(5);
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, sym_faux(), StrToSym("fixe"));
  ouvrir(modele, [&](Tfiche_imp&, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    // Two activity columns among the chosen ones, as the referees' activity lays them out.
    Alo* choisis = copylist(get_prop(m.formats_classe, m.cle_champs_select));
    choisis = add(choisis, StrToSym("@1"));
    choisis = add(choisis, StrToSym("@2"));
    put_prop(m.formats_classe, choisis, m.cle_champs_select);
    m.typedoc = "referee_activity2";
    dialogues_.ajouter_reponse(ReponseDialogue::fiche([&](Fiche& fiche) {
      auto& c = dynamic_cast<TFichereglages&>(fiche);
      FenetreQt qc(c);
      qc.show();
      qc.synchroniser();
      std::vector<int> tirets;
      for (size_t i = 0; i < c.cases.size(); ++i)
        if (c.cases[i]->legende() == "--") tirets.push_back(static_cast<int>(i));
      ASSERT_EQ(tirets.size(), 2u);
      // The user clears one of them: it stays a column all the same.
      essai::cliquer_bouton_nomme(qc, ("CheckRubrique" + std::to_string(tirets[0])).c_str());
      essai::cliquer_bouton_nomme(qc, "BtnFermer");
    }));
    cliquer(qt, "BtnRubriques");
    std::string gardees;
    for (Alo* c = get_prop(m.formats_classe, m.cle_champs_select); consp(c); c = cdr(c))
      gardees += AloToTexte(car(c)) + " ";
    EXPECT_NE(gardees.find("@1 @2 "), std::string::npos) << gardees;
  });
}

TEST_F(FenetreDocumentEssai, AClassOfMoreThanAHundredFieldsIsToldAndKeepsItsColumns) {
  tireurs(10);
  Alo* modele = modele_liste(StrToSym("tireur"));
  Alo* champs = nullptr;
  for (int i = 0; i <= 100; ++i) champs = add(champs, StrToSym("champ_" + std::to_string(i)));
  Alo* classe = StrToSym("tireur");
  put_prop(classe, champs, StrToSym("champs_essai_rubriques"));
  put_prop(modele, StrToSym("champs_essai_rubriques"), StrToSym("champs"));
  ouvrir(modele, [&](Tfiche_imp&, FenetreQt& qt) {
    MoteurDocument& m = moteur();
    const size_t colonnes = m.colonnes.size();
    const size_t montres = dialogues_affiches().size();
    cliquer(qt, "BtnRubriques");
    ASSERT_GT(dialogues_affiches().size(), montres);
    EXPECT_EQ(essai::message_dernier_dialogue(), texte("trop_de_rubriques"));
    EXPECT_EQ(m.colonnes.size(), colonnes);
  });
  put_prop(classe, nullptr, StrToSym("champs_essai_rubriques"));
}

}  // namespace
}  // namespace valdore
