// The table windows: which commands a class and a station role show (a table of cases, no
// screen), the columns and captions a new window gets, its status bar, and docking into a
// page of the main window and back.
#include "competition/current_competition.h"
#include "entities/document_versions.h"
#include "entities/entity_fixture.h"
#include "entities/row_operations.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "services/document_services.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"

namespace valdore {
namespace {

// Builds the class half of a case with only the name and the presence flag set; the cases switch
// on further flags by hand. Presence defaults to true, so the club and web file cases must pass
// false.
ClassePourCommandes classe_(const char* nom, bool presence = true) {
  ClassePourCommandes c;
  c.classe = nom;
  c.affiche_presence = presence;
  return c;
}

// The three booleans are positional and easy to swap: display station, auxiliary, sending to
// another station. All three false is what the cases call the main station.
RoleStation role(bool diapo, bool aux, bool envoi) {
  RoleStation r;
  r.diapo = diapo;
  r.auxiliaire = aux;
  r.envoi_aux = envoi;
  return r;
}

// One row of the table of cases. The expected list names just the commands the case is about; any
// other command returned for that class and role goes unchecked, so a new command needs its own
// entries here.
struct Cas {
  const char* description;
  ClassePourCommandes classe;
  RoleStation role;
  std::vector<std::pair<const char*, bool>> attendu;
};

TEST(VisibiliteCommandes, FollowsTheClassAndTheStationRole) {
  ClassePourCommandes equipes = classe_("equipe");
  equipes.par_equipes = true;
  ClassePourCommandes sans_nav = classe_("tireur");
  sans_nav.sans_navigation = true;
  // Copied after sans_navigation was set, so this case carries both flags. It shows that
  // avec_saisie_suppression brings back BtnSaisir, which sans_navigation alone hides.
  ClassePourCommandes sans_nav_avec_saisie = sans_nav;
  sans_nav_avec_saisie.avec_saisie_suppression = true;
  ClassePourCommandes traitement = classe_("tireur");
  traitement.sans_traitement = true;
  ClassePourCommandes base = classe_("tireur");
  base.de_base = true;
  base.par_equipes = true;
  const std::vector<Cas> cas = {
      {"main station, fencers",
       classe_("tireur"),
       role(false, false, false),
       {{"BtnSaisir", true},
        {"BtnModif", true},
        {"BtnSuppr", true},
        {"BtnReserve", true},
        {"btnpresent", true},
        {"TousPresents1", true},
        {"BtnFichier", true},
        {"BtnEquipe", false},
        {"BtnPasswd", false},
        {"supprimerlesabsents1", true},
        {"LicenceFIELicence1", true}}},
      {"auxiliary, fencers: entry yes, deletion no",
       classe_("tireur"),
       role(false, true, false),
       {{"BtnSaisir", true},
        {"BtnModif", true},
        {"BtnSuppr", false},
        {"BtnReserve", false},
        {"btnpresent", true},
        {"TousPresents1", false},
        {"BtnFichier", false},
        {"supprimerlesabsents1", false},
        {"LicenceFIELicence1", false},
        {"genererpass1", false}}},
      {"auxiliary, clubs: no entry at all",
       classe_("club", false),
       role(false, true, false),
       {{"BtnSaisir", false},
        {"BtnModif", false},
        {"BtnEdition", false},
        {"BtnSuppr", false},
        {"btnpresent", false},
        {"RechercheDoublons", true}}},
      {"sending to another station: no entry",
       classe_("tireur"),
       role(false, false, true),
       {{"BtnSaisir", false}, {"BtnModif", false}, {"btnpresent", false}, {"BtnSuppr", true}}},
      {"display station",
       classe_("arbitre"),
       role(true, false, false),
       {{"BtnSaisir", false},
        {"BtnAide", false},
        {"BtnDocument", true},
        {"BtnPasswd", false},
        {"btnpresent", false},
        {"BtnFichier", false},
        {"BtnActualiser", false}}},
      {"team event, teams",
       equipes,
       role(false, false, false),
       {{"BtnEquipe", true},
        {"BtnPasswd", true},
        {"FicheEquipe1", true},
        {"mettre1", true},
        {"Attribution1", false}}},
      {"web files",
       classe_("fichier_web", false),
       role(false, false, false),
       {{"BtnEdition", false},
        {"BtnOrdreAlpha", false},
        {"BtnListeTableaux", true},
        {"Enregmodle1", true},
        {"BtnActualiser", false}}},
      {"without navigation",
       sans_nav,
       role(false, false, false),
       {{"BtnSaisir", false},
        {"BtnOrdre", false},
        {"BtnDocument", false},
        {"chercher1", false},
        {"BtnSuppr", true}}},
      {"without navigation, entry and deletion allowed",
       sans_nav_avec_saisie,
       role(false, false, false),
       {{"BtnSaisir", true}, {"PanelBtnEntites", true}}},
      {"without processing",
       traitement,
       role(false, false, false),
       {{"BtnFichier", false},
        {"BtnEdition", false},
        {"BtnOrdre", false},
        {"BtnAide", false},
        {"BtnSuppr", true},
        {"BtnReserve", true}}},
      {"base table of a team event",
       base,
       role(false, false, false),
       {{"agglomrer1", false}, {"Rangauxnonclasss1", true}, {"BtnEquipe", true}}},
      {"never shown",
       classe_("tireur"),
       role(false, false, false),
       {{"Classementdesnationsdelarserve1", false}, {"CheckBoxDoNotSend", false}}},
  };
  // The name is looked up with count before at, because at throws on an unknown key. A missing
  // name ends the whole test at that case, while a wrong visibility is reported and the remaining
  // commands and cases are still checked.
  for (const Cas& c : cas) {
    const auto v = visibilite_commandes(c.classe, c.role);
    for (const auto& [nom, visible] : c.attendu) {
      ASSERT_TRUE(v.count(nom)) << c.description << ": " << nom;
      EXPECT_EQ(v.at(nom), visible) << c.description << ": " << nom;
    }
  }
}

// Fixture for tests that need real table windows. It owns the tables made through creer and clears
// the hooks into the main window after each test.
class FenetresTables : public essai::TablesEssai {
 protected:
  // The tables are deleted before the base fixture is torn down. The page hooks are then replaced
  // by empty ones, because the lambdas put there by the tests capture locals of the test body by
  // reference and must not be called by a later test.
  void TearDown() override {
    for (TFicheEntites* t : creees_) delete t;
    creees_.clear();
    pages_principales() = PagesPrincipales{};
    essai::TablesEssai::TearDown();
  }
  // The two numbers are top, then left: 10 and 20 come back as haut 10 and gauche 20. The fixture
  // keeps ownership, so a test must not delete the table it gets.
  TFicheEntites& creer(const char* classe) {
    creees_.push_back(creer_fiche_table(StrToSym(classe), 10, 20));
    return *creees_.back();
  }
  std::vector<TFicheEntites*> creees_;
};

TEST_F(FenetresTables, ANewWindowHasItsColumnsCaptionsAndControls) {
  // Widths completed from the number of characters: 20 gives 160 and 240, 2 gives 30 and 45,
  // none gives 10, 80 and 120.
  Alo* nom = description_champ(StrToSym("tireur"), StrToSym("nom"));
  put_prop(nom, IntToEnt(20), StrToSym("taillecar"));
  // put_prop takes the object, the value, then the property name, whereas get_prop takes the
  // object and the name. A null value blanks the width, and this has to happen before creer, since
  // making the table is what fills in the blanks.
  put_prop(nom, nullptr, StrToSym("taille"));
  put_prop(nom, nullptr, StrToSym("taille_doc"));
  Alo* sexe = description_champ(StrToSym("tireur"), StrToSym("sexe"));
  put_prop(sexe, IntToEnt(2), StrToSym("taillecar"));
  put_prop(sexe, nullptr, StrToSym("taille"));
  put_prop(sexe, nullptr, StrToSym("taille_doc"));
  Alo* prenom = description_champ(StrToSym("tireur"), StrToSym("prenom"));
  put_prop(prenom, nullptr, StrToSym("taillecar"));
  put_prop(prenom, nullptr, StrToSym("taille"));
  put_prop(prenom, nullptr, StrToSym("taille_doc"));
  TFicheEntites& t = creer("tireur");
  // The figures fit 8 per character, and one and a half times that for the document: 20 characters
  // give 160 and 240. For 2 characters the plain product would be 16, yet 30 and 45 are expected,
  // so very short fields do not follow the product.
  EXPECT_EQ(EntToInt(get_prop(nom, StrToSym("taille"))), 160);
  EXPECT_EQ(EntToInt(get_prop(nom, StrToSym("taille_doc"))), 240);
  EXPECT_EQ(EntToInt(get_prop(sexe, StrToSym("taille"))), 30);
  EXPECT_EQ(EntToInt(get_prop(sexe, StrToSym("taille_doc"))), 45);
  EXPECT_EQ(EntToInt(get_prop(prenom, StrToSym("taillecar"))), 10);
  EXPECT_EQ(EntToInt(get_prop(prenom, StrToSym("taille"))), 80);
  EXPECT_EQ(EntToInt(get_prop(prenom, StrToSym("taille_doc"))), 120);
  int col_nom = -1;
  // The column is searched by its field rather than assumed. If the field is not shown, col_nom
  // stays -1 and the assertion below stops the test before that value is used as a column number.
  for (int c = 0; c < vue_table(t).StringGrid1.nb_colonnes(); ++c)
    if (t.champ_colonne(c) == StrToSym("nom")) col_nom = c;
  ASSERT_GE(col_nom, 0);
  EXPECT_EQ(vue_table(t).StringGrid1.largeur_colonne(col_nom), 160);
  CommandesTable* c = commandes_de(t);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BtnSaisir.legende(), texte_maj("saisir"));
  EXPECT_TRUE(c->BtnSaisir.visible());
  EXPECT_FALSE(c->BtnEquipe.visible());
  EXPECT_EQ(t.gauche(), 20);
  EXPECT_EQ(t.haut(), 10);
  // The buttons and the order menu reach their handlers.
  ASSERT_NE(c->element("alpha"), nullptr);
  ASSERT_NE(c->element("chercher1"), nullptr);
  EXPECT_EQ(c->element("chercher1")->raccourci(), "Ctrl+F");
}

TEST_F(FenetresTables, TheStatusBarCountsRowsAndPresentOnes) {
  TFicheEntites& t = creer("tireur");
  ajouterEntite(&t, entite("tireur", "[nom \"A\"] [presence present]"), false);
  ajouterEntite(&t, entite("tireur", "[nom \"B\"] [presence absent]"), false);
  ajouterEntite(&t, entite("tireur", "[nom \"C\"] [presence present]"), false);
  t.detachee = true;
  // One call to combien refreshes everything checked below: both status texts, the row count
  // stored on the class symbol under nombre, and nb_presents. Of the rows A, B and C, only A and C
  // are present, hence 3 and 2.
  t.combien();
  CommandesTable& c = *commandes_de(t);
  EXPECT_NE(c.StatusPanel0.legende().find('3'), std::string::npos) << c.StatusPanel0.legende();
  // The space is part of the comparison: a count such as 20 also begins with 2 but would not
  // match.
  EXPECT_EQ(c.StatusPanel1.legende().substr(0, 2), "2 ") << c.StatusPanel1.legende();
  EXPECT_EQ(EntToInt(get_prop(StrToSym("tireur"), StrToSym("nombre"))), 3);
  EXPECT_EQ(t.nb_presents, 2);
  // Attached, the main window's labels get the texts.
  std::string premier, second;
  // The hook is installed only now, after the detached call. The two strings it fills are
  // therefore still empty until combien runs with the table attached.
  pages_principales().etiquettes_etat = [&](const std::string& a, const std::string& b) {
    premier = a;
    second = b;
  };
  t.detachee = false;
  t.combien();
  EXPECT_EQ(premier, c.StatusPanel0.legende());
  EXPECT_EQ(second, c.StatusPanel1.legende());
}

TEST_F(FenetresTables, TheLettersAAndPTypedInTheGridMarkTheRow) {
  TFicheEntites& t = creer("tireur");
  ajouterEntite(&t, entite("tireur", "[nom \"A\"] [presence present]"), false);
  Alo* a = t.entite(1);
  // The letters act on the selected row, so row 1, which holds the first entity, is selected
  // first. One letter is typed in lower case and the other in upper case, and both are expected to
  // work.
  vue_table(t).StringGrid1.selectionner_par_utilisateur(0, 1);
  vue_table(t).StringGrid1.taper_par_utilisateur('a');
  EXPECT_EQ(get_prop(a, StrToSym("presence")), StrToSym("absent"));
  vue_table(t).StringGrid1.taper_par_utilisateur('P');
  EXPECT_EQ(get_prop(a, StrToSym("presence")), StrToSym("present"));
  // Opened as a client sending data to the web: the letters do nothing.
  put_prop(competition_, sym_vrai(), StrToSym("client_serveur_oblige"));
  // The row was left present by the step above, so a letter that was still handled would turn it
  // to absent. Typing P here would prove nothing.
  vue_table(t).StringGrid1.taper_par_utilisateur('a');
  EXPECT_EQ(get_prop(a, StrToSym("presence")), StrToSym("present"));
}

TEST_F(FenetresTables, DetachingKeepsTheGridShareAndAttachingPutsItBack) {
  Panneau page("PanelPageTireurs");
  page.fixer_taille(800, 600);
  Symbole* onglet = nullptr;
  // Only the fencer class has a page here; the null answer for other classes means that they have
  // no place in the main window.
  pages_principales().page = [&](Symbole* c) { return c == StrToSym("tireur") ? &page : nullptr; };
  pages_principales().montrer_onglet = [&](Symbole* c, bool) { onglet = c; };
  TFicheEntites& t = creer("tireur");
  afficher_table(StrToSym("tireur"));
  EXPECT_TRUE(contenu_dans_page(t));
  // Docking moves the panel holding the table's controls, not the window itself: PanelToutEntites
  // changes parent to the page.
  EXPECT_EQ(vue_table(t).PanelToutEntites.parent(), &page);
  EXPECT_EQ(onglet, StrToSym("tireur"));
  CommandesTable& c = *commandes_de(t);
  EXPECT_TRUE(c.BtnDetacher.visible());
  EXPECT_FALSE(c.BtnRattacher.visible());
  // The same command works as a toggle. The first call takes the content out of the page and shows
  // the table in its own window, the second puts it back, and the third takes it out again.
  DetacherRattacher(t);
  EXPECT_FALSE(contenu_dans_page(t));
  EXPECT_TRUE(t.visible());
  EXPECT_TRUE(c.BtnRattacher.visible());
  EXPECT_EQ(t.nb_affichages_detaches, 1);
  DetacherRattacher(t);
  EXPECT_TRUE(contenu_dans_page(t));
  // The main window's tab attaches a detached table again.
  DetacherRattacher(t);
  ASSERT_TRUE(t.detachee);
  afficher_table_rattachee(StrToSym("tireur"));
  EXPECT_FALSE(t.detachee);
  EXPECT_TRUE(contenu_dans_page(t));
  // Only detachings are counted. The toggle ran three times, out, in and out, which makes 2; the
  // attaching done by afficher_table_rattachee adds nothing.
  EXPECT_EQ(t.nb_affichages_detaches, 2);
}

// A table made and prepared without its window keeps the window's state as plain data; the
// window made later takes it over (and shows itself when the table was shown), and from then
// on the table's state is the window's. The window goes before the controls it shows.
TEST_F(FenetresTables, TheWindowMadeLaterTakesOverTheTablesStateAndGoesBeforeItsControls) {
  // Records each window reported as shown, in order, so the test can tell a table merely marked
  // visible from a window that really appeared.
  struct Montrees : ServiceFenetres {
    std::vector<Fiche*> fiches;
    void fiche_montree(Fiche& f) override { fiches.push_back(&f); }
  } montrees;
  installer_service_fenetres(&montrees);
  // Held by the test itself instead of being made with creer, because the test ends the table's
  // life with reset; the fixture would delete it a second time.
  auto t = std::make_unique<TFicheEntites>(StrToSym("tireur"));
  preparer_fiche_table(*t, 10, 20);
  const std::string legende = t->legende();
  EXPECT_FALSE(legende.empty());
  EXPECT_FALSE(t->visible());
  t->montrer();
  EXPECT_TRUE(t->visible());
  EXPECT_TRUE(montrees.fiches.empty());  // no window yet

  // The first call to vue_table makes the window, and later calls return the same one. The table
  // is already marked visible at this point, so making the window also shows it, which gives the
  // single entry checked in fiches.
  VueTable& v = vue_table(*t);
  EXPECT_EQ(&vue_table(*t), &v);  // made once
  EXPECT_EQ(&t->vue(), static_cast<TFicheEntites::Vue*>(&v));
  EXPECT_EQ(v.legende(), legende);
  EXPECT_EQ(v.gauche(), 20);
  EXPECT_EQ(v.haut(), 10);
  EXPECT_EQ(v.largeur(), 900);
  EXPECT_EQ(v.hauteur(), 500);
  EXPECT_TRUE(v.visible());
  EXPECT_EQ(montrees.fiches, std::vector<Fiche*>{&v});
  // The grid shows the table's own data object, compared here by address, so there is no second
  // copy of the cells to keep in step.
  EXPECT_EQ(&v.StringGrid1.donnees(), &t->grille);
  EXPECT_EQ(v.PanelToutEntites.parent(), &v);

  t->fixer_legende("Autre");
  t->fixer_position(30, 40);
  t->cacher();
  EXPECT_EQ(v.legende(), "Autre");
  EXPECT_EQ(v.gauche(), 30);
  EXPECT_EQ(v.haut(), 40);
  EXPECT_FALSE(v.visible());
  t->montrer();
  // Two showings in all: the one when the window was made and this one. Hiding the table in
  // between is not reported to the service.
  EXPECT_EQ(montrees.fiches.size(), 2u);

  // Equipped afterwards, the controls go into that window; the table's end destroys the
  // window, then its controls (run under the sanitizers).
  equiper_fiche_table(*t, 10, 20);
  CommandesTable* c = commandes_de(*t);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(&vue_table(*t), &v);
  EXPECT_EQ(c->StatusBarEntite.parent(), &v);
  EXPECT_EQ(v.PanelToutEntites.trouver("BtnSaisir"), &c->BtnSaisir);
  // The table goes while the recording service is still installed. The service is a local of this
  // test, so it must be uninstalled before the test returns.
  t.reset();
  installer_service_fenetres(nullptr);
}

TEST_F(FenetresTables, AMissingContextFileIsToldOncePerTableCreation) {
  Alo* contexte = StrToAlo("{[fichiers ({[type tireur] [chemin \"licencies_absents.txt\"]})]}");
  put_prop(competition_, contexte, StrToSym("contexte"));
  // Neither folder exists, so the lookup fails in both, and one message for the file is expected
  // rather than one per folder.
  fixer_dossiers_ressources("/nonexistent/r1", "/nonexistent/r2");
  effacer_dialogues_affiches();
  creer("tireur");
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_fic") + " : licencies_absents.txt");
  creer("club");  // no description for clubs: nothing said
  EXPECT_EQ(dialogues_affiches().size(), 1u);
  fixer_dossiers_ressources("", "");
}

TEST_F(FenetresTables, AContextFileIsReadByTheColumnReaderFromTheSecondResourceFolder) {
  essai::DossierTemporaire premier, second;
  // The file is placed only in the second folder. The first one exists but does not hold it, so
  // the search has to go on past a valid folder.
  essai::poser(second / "clubs_ctx.csv", "01001023;PARIS UC\r\n01002099;RENNES\r\n");
  Alo* contexte =
      StrToAlo("{[fichiers ({[type club] [chemin \"clubs_ctx.csv\"] [info_champs (code nom)]})]}");
  put_prop(competition_, contexte, StrToSym("contexte"));
  fixer_dossiers_ressources(premier.chemin(), second.chemin());
  effacer_dialogues_affiches();
  TFicheEntites& t = creer("club");
  EXPECT_TRUE(dialogues_affiches().empty());
  ASSERT_EQ(longueur(t.liste_contexte), 2);
  // The reader gives the lines last first.
  EXPECT_EQ(get_prop_texte(car(t.liste_contexte), StrToSym("nom")), "RENNES");
  EXPECT_EQ(get_prop_texte(car(cdr(t.liste_contexte)), StrToSym("code")), "01001023");
  fixer_dossiers_ressources("", "");
}

TEST_F(FenetresTables, TheGenderOfTheFencerTableFollowsTheCompetition) {
  // The competition's gender is set before the table is made, because it is at creation that the
  // class symbol receives it as its genre.
  put_prop(competition_, sym_feminin(), sym_sexe());
  TFicheEntites& t = creer("tireur");
  EXPECT_EQ(get_prop(StrToSym("tireur"), StrToSym("genre")), sym_feminin());
  EXPECT_FALSE(t.legende().empty());
}

// What the document window was handed, and the model dialogs' answers.
class DocumentsNotes : public ServicesDocuments {
 public:
  bool disponible() const override { return true; }
  bool modeles_disponibles() const override { return true; }
  // Keeps bare pointers without owning them. The tests compare them or read through them, so a
  // model must stay alive for as long as it is examined.
  void document_new(Alo* m) override { modeles.push_back(m); }
  bool lire_info_liste(Alo*) override {
    ++dialogues;
    return accepter;
  }
  Alo* choisir_modele(Alo*, const std::string&) override { return choisi; }
  // Emptied before it is filled, so that opening the menu again does not add the same item twice.
  void maj_menu_modeles(Fiche&, ElementMenu& e, Alo*, const std::string&) override {
    e.vider();
    e.ajouter("modele1", "Liste simple");
  }
  Alo* charger_modele_menu(ElementMenu& e, Alo*) override {
    charges.push_back(e.legende());
    return choisi;
  }
  std::vector<Alo*> modeles;
  std::vector<std::string> charges;
  int dialogues = 0;
  bool accepter = true;
  Alo* choisi = nullptr;
};

class DocumentsTables : public FenetresTables {
 protected:
  // Installed after the base set-up. docs_ is a member of the fixture, so it outlives the test
  // body and is still there when TearDown deletes the tables.
  void SetUp() override {
    FenetresTables::SetUp();
    installer_services_documents(&docs_);
  }
  void TearDown() override {
    // Done here rather than at the end of the test, so the official rules mode is switched off
    // even when a failed assertion leaves the test early.
    fixer_mode_FIE(false);
    FenetresTables::TearDown();
  }
  DocumentsNotes docs_;
};

TEST_F(DocumentsTables, ThePrintedListModelIsPreparedForTheDocumentWindow) {
  TFicheEntites& t = creer("tireur");
  ajouterEntite(&t, entite("tireur", "[nom \"A\"] [presence present]"), false);
  DocumentADefinirClick(t);
  ASSERT_EQ(docs_.modeles.size(), 1u);
  Alo* m = docs_.modeles[0];
  // The model is the symbol info_list_tireur itself, not a fresh object. Properties set on it stay
  // until they are changed, which is why ordre_select is cleared again further down.
  EXPECT_EQ(m, StrToSym("info_list_tireur"));
  EXPECT_EQ(get_prop(m, StrToSym("type")), StrToSym("list"));
  EXPECT_EQ(get_prop(m, StrToSym("classeDeBase")), StrToSym("tireur"));
  EXPECT_EQ(AloToTexte(get_prop(m, StrToSym("champs"))), "champs_doc");
  EXPECT_EQ(get_prop(m, StrToSym("ordre")), StrToSym("ordres_doc"));
  EXPECT_EQ(get_prop(m, StrToSym("selection")), StrToSym("selections_doc"));
  EXPECT_EQ(AloToTexte(get_prop(m, StrToSym("le_sous_titre"))), "");
  EXPECT_EQ(EntToInt(get_prop(m, StrToSym("NoVersion"))), 0);
  EXPECT_EQ(AloToTexte(get_prop(m, StrToSym("fe_fie"))), "");
  EXPECT_EQ(longueur(get_prop(m, StrToSym("les_entites_a_imp"))), 1);
  // Ordered by entry rank: the rank field list.
  put_prop(m, StrToSym("ordre_serie"), StrToSym("ordre_select"));
  preparer_document_table(t, m);
  EXPECT_EQ(AloToTexte(get_prop(m, StrToSym("champs"))), "champs_doc_rang");
  put_prop(m, nullptr, StrToSym("ordre_select"));
  // A refused list dialog makes no document.
  docs_.accepter = false;
  DocumentADefinirClick(t);
  EXPECT_EQ(docs_.modeles.size(), 2u);
}

TEST_F(DocumentsTables, InOfficialRulesModeTheListHasItsSubtitleAndVersion) {
  TFicheEntites& t = creer("tireur");
  fixer_mode_FIE(true);
  // The version dialog: pass to the next version.
  installer_dialogue_version(
      [](const std::string&, const std::string&, const std::string&, const VersionDocument& v) {
        // The answer is the version number to use. The list starts at 0, so the dialog returns 1,
        // which is then expected both on the model and on the competition, under NoVersion
        // followed by the class name.
        return std::optional<int>(v.numero + 1);
      });
  DocumentADefinirClick(t);
  ASSERT_EQ(docs_.modeles.size(), 1u);
  Alo* m = docs_.modeles[0];
  EXPECT_EQ(EntToInt(get_prop(m, StrToSym("NoVersion"))), 1);
  EXPECT_NE(get_prop(m, StrToSym("DateVersion")), nullptr);
  EXPECT_EQ(EntToInt(get_prop(competition_, StrToSym("NoVersiontireur"))), 1);
  const std::string st = AloToTexte(get_prop(m, StrToSym("le_sous_titre")));
  EXPECT_FALSE(st.empty());
  EXPECT_NE(st.find(libelle_classe(StrToSym("tireur"), "+")), std::string::npos) << st;
}

TEST_F(DocumentsTables, TheDocumentMenuOpensModelsOfTypeList) {
  TFicheEntites& t = creer("tireur");
  CommandesTable& c = *commandes_de(t);
  Alo* modele = StrToAlo("{[classeDeBase tireur]}");
  docs_.choisi = modele;
  // Clicking the parent entry is what fills its submenu, through maj_menu_modeles. The item
  // modele1 can be looked up only afterwards.
  c.element("DocAModele")->cliquer();
  ElementMenu* item = c.element("DocAModele")->trouver("modele1");
  ASSERT_NE(item, nullptr);
  item->cliquer();
  EXPECT_EQ(docs_.charges, std::vector<std::string>{"Liste simple"});
  ASSERT_EQ(docs_.modeles.size(), 1u);
  EXPECT_EQ(docs_.dialogues, 1);
  // A slide show goes to the document without the list dialog; no model, nothing.
  put_prop(modele, sym_vrai(), StrToSym("diaporama"));
  c.element("MenuSelonCeModele")->cliquer();
  EXPECT_EQ(docs_.modeles.size(), 2u);
  EXPECT_EQ(docs_.dialogues, 1);
  docs_.choisi = nullptr;
  c.element("MenuSelonCeModele")->cliquer();
  EXPECT_EQ(docs_.modeles.size(), 2u);
  // The test made this model, so it frees it. The pointers left in docs_.modeles must not be
  // followed after this line.
  liberer(modele);
}

TEST_F(FenetresTables, ATeamEventGetsTheDefaultPlacementOfFencersWhenShown) {
  creer("tireur");
  afficher_table(StrToSym("tireur"));
  EXPECT_EQ(get_prop(competition_, StrToSym("placementTireurs")), nullptr);  // individual
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  ASSERT_TRUE(est_par_equipes());
  afficher_table(StrToSym("tireur"));
  EXPECT_EQ(get_prop(competition_, StrToSym("placementTireurs")), StrToSym("droitier_a_droite"));
  // A value already chosen must survive: showing the table fills in the default only where the
  // competition has none.
  put_prop(competition_, StrToSym("premier_droite"), StrToSym("placementTireurs"));
  afficher_table(StrToSym("tireur"));
  EXPECT_EQ(get_prop(competition_, StrToSym("placementTireurs")), StrToSym("premier_droite"));
}

TEST_F(FenetresTables, DraggingAColumnOrWideningItIsKeptByTheClass) {
  TFicheEntites& t = creer("tireur");
  ajouterEntite(&t, entite("tireur", "[nom \"A\"] [prenom \"Jean\"]"), false);
  GrilleTexte& g = vue_table(t).StringGrid1;
  // The test drags column 1 onto column 2, so at least columns 0 to 2 must exist.
  ASSERT_GE(g.nb_colonnes(), 3);
  Symbole* a = t.champ_colonne(1);
  Symbole* b = t.champ_colonne(2);
  const std::string texte_a = g.cellule(1, 1);
  // The dragged field takes position 2 and its neighbour slides back to 1. Cell texts move with
  // their field, and both new positions are written as no_col in the field descriptions of the
  // class.
  g.deplacer_colonne_par_utilisateur(1, 2);
  EXPECT_EQ(t.champ_colonne(2), a);
  EXPECT_EQ(t.champ_colonne(1), b);
  EXPECT_EQ(g.cellule(2, 1), texte_a);
  EXPECT_EQ(EntToInt(get_prop(description_champ(StrToSym("tireur"), a), StrToSym("no_col"))), 2);
  EXPECT_EQ(EntToInt(get_prop(description_champ(StrToSym("tireur"), b), StrToSym("no_col"))), 1);
  // After the drag, column 2 shows the field that began in column 1. The width 211 must therefore
  // be stored under that field and not under the one that first stood there.
  g.fixer_largeur_colonne_par_utilisateur(2, 211);
  EXPECT_EQ(EntToInt(get_prop(description_champ(StrToSym("tireur"), a), StrToSym("taille"))), 211);
}

TEST_F(FenetresTables, ThePasswordAndFileMenusReachTheirCommands) {
  TFicheEntites& t = creer("arbitre");
  Alo* a = ajouterEntite(&t, entite("arbitre", "[nom \"ARBITRE\"] [licence_fie \"123\"]"), false);
  CommandesTable& c = *commandes_de(t);
  EXPECT_TRUE(c.BtnPasswd.visible());
  c.BtnPasswd.cliquer();
  EXPECT_EQ(c.PopupMenuPasswd.popups_demandes(), 1);
  // The command asks for confirmation, so the answer is queued before the click. Each of the two
  // commands gets its own answer.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  c.element("genererpass1")->cliquer();
  EXPECT_EQ(AloToTexte(get_prop(a, StrToSym("pass"))).size(), 6u);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  c.element("LicenceFIELicence1")->cliquer();
  EXPECT_EQ(AloToTexte(get_prop(a, StrToSym("licence"))), "123");
}

TEST(ArbitreVideo, TheRefereeAtTheIndexOrTheFirstCandidateWithTheirMarks) {
  Alo* a = creer_objet();
  Alo* b = creer_objet();
  Alo* c = creer_objet();
  // The first entity is in two lists. At the end the list cells are therefore freed separately
  // from the entities, and each entity is freed once.
  Alo* deux = liste2(a, b);
  Alo* un = liste1(a);
  Alo* candidats = liste1(c);
  Symbole* video = StrToSym("arbitreVideo");
  Symbole* arbitre = StrToSym("arbitre");
  // Writes the two marks as two characters, referee first and video referee second: A- is a
  // referee without the video mark, -V the reverse.
  auto marques = [&](Alo* e) {
    return std::string(get_prop(e, arbitre) ? "A" : "-") + (get_prop(e, video) ? "V" : "-");
  };
  struct Cas {
    Alo* arbitres;
    Alo* candidats;
    int index;
    Alo* attendu;
    const char* marques;  // of the answer
  } cas[] = {
      {deux, candidats, 0, a, "A-"},  // the referee of the bout
      {deux, candidats, 1, b, "--"},  // a second referee: not the bout's referee
      {un, candidats, 1, c, "-V"},    // the next place after the last: the first candidate
      {un, candidats, 2, nullptr, ""},    {nullptr, candidats, 0, c, "-V"},
      {nullptr, nullptr, 0, nullptr, ""},
  };
  for (const Cas& k : cas) {
    // Both marks are set on all three entities before each case, so the function must clear the
    // marks that do not apply; one that only set marks would fail. It also keeps one case from
    // influencing the next.
    for (Alo* e : {a, b, c}) {
      put_prop(e, sym_vrai(), video);
      put_prop(e, sym_vrai(), arbitre);
    }
    // With one referee, index 0 would be that referee, index 1 equals the length of the list and
    // gives the first candidate, and index 2 lies beyond it and gives null. A null list counts as
    // length 0, so index 0 already goes to the candidates.
    Alo* r = arbitre_video_de(k.arbitres, k.candidats, k.index);
    EXPECT_EQ(r, k.attendu) << k.index;
    // A null answer has no marks to read. Only the marks of the returned entity are compared, not
    // those of the two others.
    if (r) EXPECT_EQ(marques(r), k.marques) << k.index;
  }
  liberer_cellules(deux);
  liberer_cellules(un);
  liberer_cellules(candidats);
  for (Alo* e : {a, b, c}) liberer(e);
}

}  // namespace
}  // namespace valdore
