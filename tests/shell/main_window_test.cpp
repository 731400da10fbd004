// The main window as a new user meets it: start-up into an empty user folder, the home page
// with its lists and clicks, the tab strip with a competition open, the banner, and the
// console panel's commands.
#include "base/console.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "competition/station_state.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/row_operations.h"
#include "entities/table_files.h"
#include "entities/windows/table_view.h"
#include "entities/windows/table_window.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/error_hook.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/settings.h"
#include "services/network_services.h"
#include "shell/auxiliary_reload.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/web_open.h"
#include "support/screenshots.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "user_folders.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <filesystem>

namespace valdore {
namespace {

// A competition folder with its header line.
std::string poser_competition(const std::string& dossier, const std::string& nom,
                              const std::string& date, const std::string& arme,
                              const std::string& titre, bool sauvegarde = false) {
  const std::string rep = joindre_chemin(dossier, nom);
  creer_dossier(rep);
  const std::string fichier = joindre_chemin(rep, "competition.vdw");
  essai::poser(fichier, ";|compe=" + nom + "|encoding=iso-8859-1|date=" + date + "|arme=" + arme +
                            "|sexe=masculin|type_compe=individuelle|titre=" + titre +
                            " /|etat=debut|\r\n(def ma_competition\r\n)  \r\n\r\n");
  if (sauvegarde) essai::poser(joindre_chemin(rep, "BACKUP.txt"), "");
  return fichier;
}

class Accueil : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_dialogues(&dialogues);
    fixer_option("CheminDerCompe", nullptr);
    fixer_option_texte("textes_valdore", "");
    dossiers = essai::dossiers_dans(d);
    demarrage = demarrer_programme(false, dossiers);
    installer_services_entites();
  }
  void TearDown() override {
    raz_etat_poste();
    fixer_option("CheminDerCompe", nullptr);
    fixer_option("bienvenue_reduit_4", nullptr);
    installer_gestionnaire_erreurs(nullptr);
    installer_dialogues(nullptr);
  }
  // n competitions put in the competitions folder, then the main window started and its home
  // page listing that folder.
  PageAccueil& lister_competitions_du_dossier(TFicheAppli& f, int n) {
    for (int i = 0; i < n; ++i)
      poser_competition(dossiers.competitions, "c" + std::to_string(1000 + i), "1/1/2022", "epee",
                        "C" + std::to_string(i));
    init_appli(f, dossiers, demarrage);
    PageAccueil& p = f.page_accueil();
    p.choisir_source(SourceCompe::compe_du_repertoire);
    p.afficher_accueil();
    return p;
  }
  // The centre of the first zone with that tag (and entry).
  static std::pair<int, int> centre(const PageAccueil& p, const std::string& tag, int entree = -1) {
    for (const ZoneClic& z : p.zones())
      if (z.tag == tag && (entree < 0 || z.entree == entree))
        return {static_cast<int>((z.rect.gauche + z.rect.droite) / 2),
                static_cast<int>((z.rect.haut + z.rect.bas) / 2) - p.defilement()};
    ADD_FAILURE() << "no zone " << tag;
    return {-1, -1};
  }
  // An individual competition, its folder the test data's copy in the temporary folder.
  std::string competition_individuelle_de_donnees() {
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* compe = creer_objet();
    put_prop(compe, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), compe);
    const std::string dossier = d / "compe";
    std::filesystem::copy(std::string(VALDORE_TEST_DATA_DIR) + "/shell/data/competition", dossier);
    return dossier;
  }
  DialoguesEnregistres dialogues;
  essai::DossierTemporaire d;
  DossiersAppli dossiers;
  ResultatDemarrage demarrage;
};

TEST_F(Accueil, StartsAsANewUserAndShowsTheHomePage) {
  ASSERT_TRUE(demarrage.trouve);
  EXPECT_EQ(nom_de(demarrage.fichier_textes), "textes_fra.txt");
  TFicheAppli f(false);
  FenetreQt fen(f);
  init_appli(f, dossiers, demarrage);
  f.montrer();
  // The folders of a new user are made, the options written, the timer runs at speed 5.
  EXPECT_TRUE(dossier_existe(dossiers.competitions));
  EXPECT_TRUE(dossier_existe(dossiers.drapeaux));
  EXPECT_TRUE(fichier_existe(dossiers.ressources1 + "/options.opt"));
  EXPECT_TRUE(f.minuterie().minuterie().actif());
  EXPECT_EQ(f.minuterie().intervalle(), 20);
  EXPECT_EQ(f.minuterie().periode_svg, 15);
  // The pools' provisional ranking has its job among the timer's.
  EXPECT_TRUE(f.minuterie().contient("FaireClasPoulesEnCours"));
  // Only the home tab shows; its page is the drawn home page.
  EXPECT_EQ(f.donnee_courante(), "accueil");
  for (const auto& o : f.onglets())
    EXPECT_EQ(TFicheAppli::onglet_montre(*o), o->donnee == "accueil") << o->donnee;
  EXPECT_TRUE(f.onglet("accueil")->page.visible());
  // The tabs of the phases are captioned in the plural, as the entity tabs are.
  for (const auto& [donnee, legende] :
       std::vector<std::pair<const char*, const char*>>{{"accueil", "Accueil"},
                                                        {"tireur", "Tireurs"},
                                                        {"formule", "Formule"},
                                                        {"poules", "Poules"},
                                                        {"tableaux", "Tableaux"},
                                                        {"piste", "Pistes"}})
    EXPECT_EQ(f.onglet(donnee)->panneau.legende(), legende) << donnee;
  EXPECT_EQ(f.Label1Bandeau.legende(), "Valdore 10.25.2C - 08/11/2022");
  EXPECT_NE(f.Label2Bandeau.legende().find(texte("ordinateur") + ": "), std::string::npos);
  bool bienvenue = false;
  for (const ElementPage& e : f.page_accueil().elements())
    bienvenue |= e.texte == "Bienvenue dans Valdore";
  EXPECT_TRUE(bienvenue);
  for (const auto& e : f.MainMenu1.elements())
    if (e->visible()) {
      EXPECT_NE(e->legende_sans_accelerateur().front(), '?') << e->legende();
    }
  const std::string png = essai::capturer(fen, "valdore_home_page");
  EXPECT_FALSE(png.empty());
  // A click on the open picture, on screen, asks for the open dialog through its hook.
  int dialogues = 0;
  f.ouvrir_dialogue = [&] { ++dialogues; };
  const auto [x, y] = centre(f.page_accueil(), "ouvrir");
  QWidget* image = fen.widget_de(f.page_accueil().ImageAccueil0);
  ASSERT_NE(image, nullptr);
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(x, y), image->mapToGlobal(QPointF(x, y)),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(image, &clic);
  EXPECT_EQ(dialogues, 1);
  // A click on a tab of the strip reaches the tab.
  QWidget* onglet = fen.widget_de(f.onglet("accueil")->panneau);
  ASSERT_NE(onglet, nullptr);
  QMouseEvent clic_onglet(QEvent::MouseButtonPress, QPointF(5, 5),
                          onglet->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
  QApplication::sendEvent(onglet, &clic_onglet);
  EXPECT_EQ(f.donnee_courante(), "accueil");
  // Quitting closes the window.
  f.Quitter1->cliquer();
  EXPECT_FALSE(f.visible());
}

TEST_F(Accueil, DisplayStationStartsOnTheSameCode) {
  demarrer_programme(true, dossiers);
  TFicheAppli f(true);
  FenetreQt fen(f);
  init_appli(f, dossiers, demarrage);
  f.montrer();
  EXPECT_EQ(f.legende(), "DiapoValdore");
  EXPECT_EQ(f.PanelEtat.couleur(), couleurs::rouge);
  // A display station offers the web and the client-server sources, not the recent list.
  std::vector<std::string> sources;
  for (const ZoneClic& z : f.page_accueil().zones())
    if (z.tag == "source_compe") sources.push_back(z.donnee);
  EXPECT_EQ(sources,
            (std::vector<std::string>{"internet", "client_serveur", "compe_du_repertoire"}));
  EXPECT_FALSE(essai::capturer(fen, "diapovaldore_home_page").empty());
  fixer_modes_application(false, false, false);
}

TEST_F(Accueil, ListsRecentAndFolderCompetitionsSortsThemAndOpensTheClickedOne) {
  const std::string a =
      poser_competition(dossiers.competitions, "bordeaux", "12/3/2022", "epee", "Bordeaux");
  const std::string b =
      poser_competition(dossiers.competitions, "paris", "5/6/2023", "fleuret", "Paris");
  const std::string c =
      poser_competition(dossiers.competitions, "lyon", "1/1/2021", "sabre", "Lyon");
  poser_competition(dossiers.competitions, "casse", "1/1/2021", "sabre", "Casse");
  essai::poser(dossiers.competitions + "/casse/ERROR.txt", "");
  // The recent list holds folders or files; a missing one is skipped but counted.
  fixer_option("CheminDerCompe",
               liste3(StrToChaine(dossier_de(a)), StrToChaine(dossiers.competitions + "/absente"),
                      StrToChaine(b)));
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  PageAccueil& p = f.page_accueil();
  ASSERT_EQ(p.entrees().size(), 2u);
  EXPECT_EQ(p.entrees()[0].chemin, a);
  EXPECT_EQ(p.entrees()[0].numero, 1);
  EXPECT_EQ(p.entrees()[1].numero, 3);
  EXPECT_EQ(p.entrees()[1].arme, "fleuret");
  std::string ouvert;
  p.ouvrir_fichier = [&](const std::string& chemin) { ouvert = chemin; };
  auto [x, y] = centre(p, "ouvrir", 1);
  p.ImageBoutonMouseDown(x, y);
  EXPECT_EQ(ouvert, b);

  // The folder source lists the competitions folder (without the damaged one).
  for (const ZoneClic& z : p.zones())
    if (z.tag == "source_compe" && z.donnee == "compe_du_repertoire") {
      p.ImageBoutonMouseDown(static_cast<int>(z.rect.gauche) + 1,
                             static_cast<int>(z.rect.haut) + 1 - p.defilement());
      break;
    }
  ASSERT_EQ(p.source(), SourceCompe::compe_du_repertoire);
  ASSERT_EQ(p.entrees().size(), 3u);
  {
    FenetreQt fen(f);
    f.montrer();
    EXPECT_FALSE(essai::capturer(fen, "valdore_home_folder_list").empty());
  }
  // By date, newest first; then the weapon order turns at each click on the same key.
  p.choisir_tri("date");
  EXPECT_EQ(p.entrees()[0].chemin, b);
  EXPECT_EQ(p.entrees()[2].chemin, c);
  auto armes = [&] {
    std::vector<std::string> r;
    for (const auto& e : p.entrees()) r.push_back(e.arme);
    return r;
  };
  p.choisir_tri("arme");
  EXPECT_EQ(armes(), (std::vector<std::string>{"fleuret", "epee", "sabre"}));
  p.choisir_tri("arme");
  EXPECT_EQ(armes(), (std::vector<std::string>{"epee", "sabre", "fleuret"}));
  p.choisir_tri("arme");
  EXPECT_EQ(armes(), (std::vector<std::string>{"sabre", "fleuret", "epee"}));
  // A click on the border pixel hits; one outside every picture does nothing.
  const ZoneClic& z = p.zones().front();
  EXPECT_EQ(p.zone_en(z.rect.droite, z.rect.bas), &z);
  EXPECT_EQ(p.zone_en(PageAccueil::LARGEUR - 2, 1), nullptr);
}

TEST_F(Accueil, ABackupFolderShowsItsStampAndAnEmptyFolderGoesBackToTheLists) {
  const std::string bak = dossiers.competitions + "/paris-BAK";
  poser_competition(bak, "paris-0312_143005", "12/3/2022", "epee", "Paris", true);
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  PageAccueil& p = f.page_accueil();
  p.afficher_accueil(bak);
  ASSERT_EQ(p.entrees().size(), 1u);
  // "BAK 14:30:05 12/03" in bold, then the folder.
  const ElementPage* bak_gras = nullptr;
  for (const ElementPage& e : p.elements())
    if (e.texte == "BAK 14:30:05 12/03") bak_gras = &e;
  ASSERT_NE(bak_gras, nullptr);
  EXPECT_TRUE(bak_gras->police.gras);
  // A folder without competitions: back to the normal lists, with the information.
  p.afficher_accueil(dossiers.competitions + "/vide");
  EXPECT_TRUE(p.dossier_liste().empty());
  EXPECT_EQ(essai::message_dernier_dialogue(), texte("pas_svg_compe"));
}

// The competitions announced by other computers, as the network layer would give them.
class ReseauAnnonces : public ServicesReseau {
 public:
  Alo* liste = nullptr;
  int demandes = 0;
  Alo* competitions_annoncees() override { return liste; }
  void demander_competitions() override { ++demandes; }
  static Alo* annonce(const std::string& ordi, const std::string& ip, int port,
                      const std::string& id) {
    Alo* o = creer_objet();
    put_prop(o, StrToChaine(ordi), StrToSym("ordinateur"));
    put_prop(o, StrToChaine(ip), StrToSym("Ip"));
    put_prop(o, IntToEnt(port), StrToSym("port"));
    put_prop(o, StrToChaine(id), StrToSym("id_reseau"));
    put_prop(o, StrToSym("individuelle"), StrToSym("type_compe"));
    return o;
  }
};

TEST_F(Accueil, AnnouncedCompetitionsAreCheckedBeforeTheyAreListed) {
  ReseauAnnonces reseau;
  const std::pair<std::string, std::string> mauvaises[] = {{"poste\x01", "10.0.0.2"},
                                                           {"poste", "10.0.0.300"},
                                                           {"poste", "10.0.0.2; rm -rf"},
                                                           {"../../etc", "10.0.0.2"}};
  Alo* l = nullptr;
  for (const auto& [ordi, ip] : mauvaises)
    l = cons(ReseauAnnonces::annonce(ordi, ip, 50100, "ok1"), l);
  l = cons(ReseauAnnonces::annonce("poste", "10.0.0.2", 0, "ok1"), l);
  l = cons(ReseauAnnonces::annonce("poste", "10.0.0.2", 50100, "../x"), l);
  Alo* longue = ReseauAnnonces::annonce("poste", "10.0.0.2", 50100, "ok1");
  put_prop(longue, StrToChaine(std::string(201, 'x')), StrToSym("etat"));
  l = cons(longue, l);
  // A main computer in its round of pools says so in a state line of more than 40 characters.
  Alo* en_poules = ReseauAnnonces::annonce("TABLE-2", "192.168.1.20", 50101, "paris23");
  put_prop(en_poules,
           StrToChaine("Poules - Affectation(pistes heures) - Saisie des poules - Tour 1"),
           StrToSym("etat"));
  l = cons(en_poules, l);
  reseau.liste = l;
  installer_services_reseau(&reseau);
  TFicheAppli f(false);
  init_appli(f, dossiers, demarrage);
  PageAccueil& p = f.page_accueil();
  ASSERT_EQ(p.entrees().size(), 1u);
  EXPECT_EQ(p.entrees()[0].ordinateur, "TABLE-2");
  EXPECT_EQ(p.entrees()[0].etat,
            "Poules - Affectation(pistes heures) - Saisie des poules - Tour 1");
  EXPECT_EQ(p.entrees()[0].port, 50101);
  EntreeCompetition ouverte;
  p.ouvrir_client_udp = [&](const EntreeCompetition& e) { ouverte = e; };
  const auto [x, y] = centre(p, "ouvrir", 0);
  p.ImageBoutonMouseDown(x, y);
  EXPECT_EQ(ouverte.ip, "192.168.1.20");
  installer_services_reseau(nullptr);
  liberer(l);
}

TEST_F(Accueil, HundredsOfCompetitionsDrawOnlyWhatIsVisibleWithTheSameClickTargets) {
  TFicheAppli f(false);
  PageAccueil& p = lister_competitions_du_dossier(f, 300);
  ASSERT_EQ(p.entrees().size(), 300u);
  EXPECT_GT(p.hauteur_page(), 300 * 40);
  // On screen, the scroll bar moves the page.
  {
    FenetreQt fen(f);
    f.montrer();
    fen.synchroniser();
    auto* barre = dynamic_cast<QScrollBar*>(fen.widget_de(p.ScrollBoxPageAccueil));
    ASSERT_NE(barre, nullptr);
    EXPECT_EQ(barre->maximum(), p.ScrollBoxPageAccueil.maximum());
    barre->setValue(1000);
    EXPECT_EQ(p.defilement(), 1000);
    p.fixer_defilement(0);
    EXPECT_EQ(barre->value(), 0);
  }
  p.ImageAccueil0.fixer_taille(860, 600);
  CanevasEnregistreur c(860, 600);
  p.peindre(c);
  EXPECT_LT(p.elements_peints(), 200u);
  EXPECT_LT(p.elements_peints() * 10, p.elements().size());
  // Scrolled to the bottom, the last entry is hit where it is drawn.
  p.fixer_defilement(p.hauteur_page());
  std::string ouvert;
  p.ouvrir_fichier = [&](const std::string& chemin) { ouvert = chemin; };
  const auto [x, y] = centre(p, "ouvrir", 299);
  ASSERT_GE(y, 0);
  ASSERT_LT(y, 600);
  p.ImageBoutonMouseDown(x, y);
  EXPECT_EQ(ouvert, p.entrees()[299].chemin);
}

// In a window narrower than the page, a bar across shows and scrolls the page; what it brings
// into view is clicked where it is drawn. Resizing the window sets both bars again.
TEST_F(Accueil, ANarrowWindowScrollsThePageAcrossAndResizingSetsBothBars) {
  TFicheAppli f(false);
  PageAccueil& p = lister_competitions_du_dossier(f, 40);
  FenetreQt fen(f);
  f.fixer_taille(1200, 760);
  f.montrer();
  fen.synchroniser();
  EXPECT_FALSE(p.ScrollBoxPageAccueilH.visible());
  EXPECT_EQ(p.decalage(), 0);
  const int bas_large = p.ScrollBoxPageAccueil.maximum();
  EXPECT_EQ(bas_large, p.hauteur_page() - p.ImageAccueil0.hauteur());

  f.fixer_taille(600, 500);
  fen.synchroniser();
  ASSERT_TRUE(p.ScrollBoxPageAccueilH.visible());
  ASSERT_LT(p.ImageAccueil0.largeur(), PageAccueil::LARGEUR);
  EXPECT_EQ(p.ScrollBoxPageAccueilH.maximum(), PageAccueil::LARGEUR - p.ImageAccueil0.largeur());
  // The bar down follows the shorter picture (the bar across takes its height from it).
  EXPECT_EQ(p.ScrollBoxPageAccueil.maximum(), p.hauteur_page() - p.ImageAccueil0.hauteur());
  EXPECT_GT(p.ScrollBoxPageAccueil.maximum(), bas_large);
  EXPECT_EQ(p.ImageAccueil0.hauteur() + p.ScrollBoxPageAccueilH.hauteur(),
            f.onglet("accueil")->page.hauteur());
  auto* barre = qobject_cast<QScrollBar*>(fen.widget_de(p.ScrollBoxPageAccueilH));
  ASSERT_NE(barre, nullptr);
  EXPECT_EQ(barre->orientation(), Qt::Horizontal);
  EXPECT_TRUE(barre->isVisible());
  EXPECT_EQ(barre->maximum(), p.ScrollBoxPageAccueilH.maximum());

  // The first entry's ">" lies beyond the right edge; scrolled across, it is clicked where it
  // is drawn.
  std::string ouvert;
  p.ouvrir_fichier = [&](const std::string& chemin) { ouvert = chemin; };
  const ZoneClic* zone = nullptr;
  for (const ZoneClic& z : p.zones())
    if (z.tag == "ouvrir" && z.entree == 0) zone = &z;
  ASSERT_NE(zone, nullptr);
  ASSERT_GT(zone->rect.gauche, p.ImageAccueil0.largeur());
  barre->setValue(barre->maximum());
  EXPECT_EQ(p.decalage(), p.ScrollBoxPageAccueilH.maximum());
  const double x = (zone->rect.gauche + zone->rect.droite) / 2 - p.decalage();
  const double y = (zone->rect.haut + zone->rect.bas) / 2 - p.defilement();
  // Drawn there: a picture's frame around the point.
  CanevasEnregistreur c(p.ImageAccueil0.largeur(), p.ImageAccueil0.hauteur());
  p.peindre(c);
  bool dessine = false;
  for (const TraceDessin& t : c.traces())
    dessine |= t.genre == TraceDessin::Genre::rectangle && t.rect.gauche <= x &&
               x <= t.rect.droite && t.rect.haut <= y && y <= t.rect.bas;
  EXPECT_TRUE(dessine);
  ASSERT_GT(x, 0);
  ASSERT_LT(x, p.ImageAccueil0.largeur());
  QWidget* image = fen.widget_de(p.ImageAccueil0);
  ASSERT_NE(image, nullptr);
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(x, y), image->mapToGlobal(QPointF(x, y)),
                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(image, &clic);
  EXPECT_EQ(ouvert, p.entrees()[0].chemin);

  // Wide again: the bar across goes and the page shows from its left edge.
  f.fixer_taille(1200, 760);
  fen.synchroniser();
  EXPECT_FALSE(p.ScrollBoxPageAccueilH.visible());
  EXPECT_FALSE(barre->isVisible());
  EXPECT_EQ(p.decalage(), 0);
  EXPECT_EQ(p.ScrollBoxPageAccueil.maximum(), bas_large);
}

TEST_F(Accueil, TheTableWindowsGetTheMainWindowsPagesAndStatusLabels) {
  {
    TFicheAppli f(false);
    PagesPrincipales& p = pages_principales();
    ASSERT_TRUE(p.page && p.montrer_onglet && p.etiquettes_etat && p.limites && p.libelle_tireurs);
    EXPECT_EQ(p.page(StrToSym("tireur")), &f.onglet("tireur")->page);
    EXPECT_EQ(p.page(StrToSym("competition")), nullptr);
    p.etiquettes_etat("premier", "second");
    EXPECT_EQ(f.consoles().StatusLabel0.legende(), "premier");
    EXPECT_EQ(f.consoles().StatusLabel1.legende(), "second");
    p.montrer_onglet(StrToSym("club"), true);
    EXPECT_EQ(f.donnee_courante(), "club");
    int g = 0, h = 0, l = 0, ht = 0;
    p.limites(g, h, l, ht);
    EXPECT_EQ(l, f.largeur());
    p.libelle_tireurs("Tireuses");
    EXPECT_EQ(f.MenuTireurs->legende(), "Tireuses");
  }
  // The window gone, the tables no longer reach it.
  EXPECT_FALSE(pages_principales().page);
}

TEST_F(Accueil, TabsFollowTheOpenCompetitionAndTheFencersTabShowsItsTable) {
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  Alo* compe = creer_objet();
  put_prop(compe, StrToSym("epee"), StrToSym("arme"));
  put_prop(compe, StrToSym("masculin"), StrToSym("sexe"));
  put_prop(compe, StrToSym("individuelle"), StrToSym("type_compe"));
  put_prop(compe, StrToChaine("Circuit national"), StrToSym("titre1"));
  put_prop(compe, StrToChaine("CN Epee"), StrToSym("titre_reduit"));
  put_prop(compe, StrToChaine("cn2022"), StrToSym("id_reseau"));
  setqq(StrToSym("ma_competition"), compe);
  TFicheAppli f(false);
  FenetreQt fen(f);
  init_appli(f, dossiers, demarrage);
  auto tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
  std::vector<std::unique_ptr<TFicheEntites>> autres;
  for (const char* c : {"nation", "ligue", "club"}) {
    autres.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
    charger(autres.back().get(), std::string(VALDORE_TEST_DATA_DIR) + "/shell/data/competition");
  }
  charger(tireurs.get(), std::string(VALDORE_TEST_DATA_DIR) + "/shell/data/competition");
  for (auto& t : autres) remplacer_cles(t.get());
  remplacer_cles(tireurs.get());
  etat_menus_ouverture();
  f.maj_badeau();
  EXPECT_TRUE(TFicheAppli::onglet_montre(*f.onglet("tireur")));
  EXPECT_FALSE(TFicheAppli::onglet_montre(*f.onglet("equipe")));
  EXPECT_FALSE(TFicheAppli::onglet_montre(*f.onglet("club")));
  EXPECT_TRUE(TFicheAppli::onglet_montre(*f.onglet("arbitre")));
  EXPECT_FALSE(TFicheAppli::onglet_montre(*f.onglet("poules")));  // no round of pools
  // A hidden tab does nothing when clicked; the fencers' tab docks the table.
  f.onglet("club")->panneau.cliquer();
  EXPECT_EQ(f.donnee_courante(), "accueil");
  f.onglet("tireur")->panneau.cliquer();
  EXPECT_EQ(f.donnee_courante(), "tireur");
  EXPECT_EQ(vue_table(*tireurs).PanelToutEntites.parent(), &f.onglet("tireur")->page);
  EXPECT_TRUE(f.onglet("tireur")->page.visible());
  EXPECT_FALSE(f.onglet("accueil")->page.visible());
  EXPECT_NE(f.Label1Bandeau.legende().find("CN Epee"), std::string::npos);
  EXPECT_NE(f.Label1Bandeau.legende().find("cn2022"), std::string::npos);
  EXPECT_TRUE(f.ImageArme.visible());
  EXPECT_EQ(f.ImageArme.legende(), "E");
  f.montrer();
  fen.synchroniser();
  EXPECT_FALSE(essai::capturer(fen, "valdore_fencers_tab").empty());
  // The home tab with the competition open shows its title band.
  f.onglet("accueil")->panneau.cliquer();
  bool titre = false;
  for (const ElementPage& e : f.page_accueil().elements()) titre |= e.texte == "Circuit national";
  EXPECT_TRUE(titre);
  EXPECT_FALSE(essai::capturer(fen, "valdore_home_open").empty());

  // A narrow strip shrinks the captions; a wide one never goes above 10 points.
  f.fixer_taille(200, 600);
  f.PanelOngletsResize();
  EXPECT_EQ(f.PanelOnglets.largeur(), 200);
  EXPECT_LT(f.onglet("tireur")->panneau.police().taille, 10);
  f.fixer_taille(3000, 600);
  f.PanelOngletsResize();
  EXPECT_EQ(f.onglet("tireur")->panneau.police().taille, 10);

  // Closing the competition while its fencers show: only the home page stays.
  f.onglet("tireur")->panneau.cliquer();
  tireurs->fermer();
  for (auto& t : autres) t->fermer();
  tireurs.reset();
  autres.clear();
  etat_menus_fermeture(false, false);
  EXPECT_EQ(f.donnee_courante(), "accueil");
  for (const auto& o : f.onglets())
    EXPECT_EQ(o->page.visible(), o->donnee == "accueil") << o->donnee;
  setqq(StrToSym("ma_competition"), nullptr);
}

TEST_F(Accueil, ConsoleCommandsTracesAndTheTopLevelHandler) {
  HorlogeManuelle h;
  installer_horloge(&h);
  {
    TFicheAppli f(false);
    PanneauConsoles& c = f.consoles();
    // Trace switches: twice leaves the list as it was.
    const std::string avant = liste_traces();
    f.TraceOpenCompe->cliquer();
    EXPECT_TRUE(f.TraceOpenCompe->coche());
    EXPECT_NE(liste_traces().find("|opencompe|"), std::string::npos);
    f.TraceOpenCompe->cliquer();
    EXPECT_FALSE(f.TraceOpenCompe->coche());
    EXPECT_EQ(liste_traces(), avant);
    // The pause ends by itself after 30 s, at the next flush.
    c.montrer();
    c.BtnStopConsole.cliquer();
    EXPECT_EQ(c.BtnStopConsole.legende(), "Start");
    console("pendant la pause");
    c.vider_console_attente();
    EXPECT_EQ(c.ConsoleGen.nombre_lignes(), 0u);
    h.avancer(31000);
    c.vider_console_attente();
    EXPECT_EQ(c.BtnStopConsole.legende(), "Stop 30s");
    ASSERT_GE(c.ConsoleGen.nombre_lignes(), 1u);
    EXPECT_TRUE(c.PanelConsoles.visible());
    // The white button: level 0 and white, the lines kept.
    erreur_console("ERROR essai");
    appliquer_couleur_console();
    EXPECT_GE(niveau_console_courant(), NIVEAU_FUCHSIA);
    const size_t lignes = c.ConsoleGen.nombre_lignes();
    c.SpeedBtnBlanc.cliquer();
    EXPECT_EQ(niveau_console_courant(), NIVEAU_BLANC);
    EXPECT_EQ(c.ConsoleGen.couleur(), couleurs::blanc);
    EXPECT_EQ(c.ConsoleGen.nombre_lignes(), lignes);
    // The splitter refuses 20 pixels and keeps the console below two thirds of the window.
    EXPECT_FALSE(c.SplitterPpalCanResize(20, 600).has_value());
    EXPECT_EQ(c.SplitterPpalCanResize(500, 600).value(), 400);
    // Two console files in the same minute: without and with "_1".
    const std::string a = c.ecrire_console_fichier(d / "log", f.ligne_version());
    const std::string b = c.ecrire_console_fichier(d / "log", f.ligne_version());
    EXPECT_EQ(nom_de(a), "Console20221108_10-00.log");
    EXPECT_EQ(nom_de(b), "Console20221108_10-00_1.log");
    EXPECT_EQ(essai::lire(a).rfind("Console - Valdore 10.25.2C - 08/11/2022 - ", 0), 0u);
    // An error no window caught is traced and the program goes on.
    installer_erreur_niveau_haut([&f] { return f.ligne_etat(true); });
    const size_t n = lignes_console().size();
    proteger("", [] { throw std::runtime_error("job en panne"); });
    bool vu = false;
    const auto l = lignes_console();
    for (size_t i = n; i < l.size(); ++i)
      vu |= l[i].find("ERROR TOP LEVEL IN Application - job en panne") != std::string::npos;
    EXPECT_TRUE(vu);
  }
  installer_horloge(nullptr);
}

TEST_F(Accueil, AnAuxiliaryKeepsItsRowsWhenTheTableFileIsHalfWritten) {
  const std::string dossier = competition_individuelle_de_donnees();
  {
    std::vector<std::unique_ptr<TFicheEntites>> tables;
    for (const char* c : {"nation", "ligue", "club", "tireur"}) {
      tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
      charger(tables.back().get(), dossier);
    }
    for (auto& t : tables) remplacer_cles(t.get());
    TFicheEntites& tireurs = *tables.back();
    const int lignes = tireurs.nb_lignes();
    const std::string complet = essai::lire(dossier + "/tireur.txt");
    // Cut in the middle of a record, as a reader may meet it on a shared disk.
    essai::poser(dossier + "/tireur.txt", complet.substr(0, complet.size() / 2));
    EXPECT_FALSE(recharger_table_classe("tireur", dossier));
    EXPECT_EQ(tireurs.nb_lignes(), lignes);
    EXPECT_EQ(get_prop_texte(tireurs.entite(1), StrToSym("nom")), "DUPONT");
    // Written whole without its first record: the rows follow the file.
    essai::poser(dossier + "/tireur.txt", complet.substr(complet.find('\n') + 1));
    EXPECT_TRUE(recharger_table_classe("tireur", dossier));
    EXPECT_EQ(tireurs.nb_lignes(), lignes - 1);
    for (auto& t : tables) t->fermer();
  }
  // A main file cut before the end of its last form is not evaluated.
  essai::poser(dossier + "/competition.vdw",
               ";|compe=x|\r\n(def ma_competition\r\n [titre_reduit \"NOUVEAU\"]\r\n");
  EXPECT_FALSE(recharger_fichier_competition(dossier + "/competition.vdw"));
  EXPECT_EQ(get_prop(val_symbole(StrToSym("ma_competition")), StrToSym("titre_reduit")), nullptr);
  setqq(StrToSym("ma_competition"), nullptr);
}

// What an auxiliary station does when the main computer's state file says the fencers
// changed: the table is read again over its rows, so that the objects held elsewhere stay.
TEST_F(Accueil, AfterAReceptionTheAuxiliaryReadsTheChangedTablesAgainOverItsRows) {
  const std::string dossier = competition_individuelle_de_donnees();
  fixer_mode_auxiliaire(true);
  installer_rechargements_auxiliaire([dossier] { return dossier; });
  // Only the tables are looked at here (earlier tests' windows are gone).
  suivi_auxiliaire().progression_poules = nullptr;
  suivi_auxiliaire().progression_tableaux = nullptr;
  suivi_auxiliaire().etat_recu = nullptr;
  std::vector<std::unique_ptr<TFicheEntites>> tables;
  for (const char* c : {"nation", "ligue", "club", "arbitre", "tireur"}) {
    tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
    charger(tables.back().get(), dossier);
    fixer_no_der_modif(c, 4);
  }
  for (auto& t : tables) remplacer_cles(t.get());
  TFicheEntites& tireurs = *tables.back();
  const int lignes = tireurs.nb_lignes();
  ASSERT_GE(lignes, 4);
  auto nom = [](Alo* e) { return get_prop_texte(e, StrToSym("nom")); };
  Alo* martin = tireurs.entite(2);
  Alo* courante = tireurs.entite(3);
  ASSERT_EQ(nom(martin), "MARTIN");
  selectionner_ligne(tireurs, 3);
  // The main computer removed the first fencer, renamed the second and added one.
  std::string fichier = essai::lire(dossier + "/tireur.txt");
  fichier = fichier.substr(fichier.find('\n') + 1);
  fichier.replace(fichier.find("\"MARTIN\""), 8, "\"MARTINEZ\"");
  fichier += "{[cle 40] [classe tireur] [nom \"NOUVEAU\"] [prenom \"Paul\"] [club1 1]} \r\n";
  essai::poser(dossier + "/tireur.txt", fichier);
  const std::string etat = dossier + "/etat_competition.txt";
  essai::poser(etat,
               "(poules en_cours 1)\r\n(0 0)\r\n(9 0 4 4 4 4)\r\nPOULES\r\n+-+-+\r\nTABLEAUX\r\n");
  LectureEtat r = lire_etat_pour_aux(dossier);
  EXPECT_EQ(r.tables_rechargees, (std::vector<std::string>{"tireur"}));
  EXPECT_EQ(no_der_modif("tireur"), 9);
  EXPECT_EQ(no_der_modif("arbitre"), 4);
  ASSERT_EQ(tireurs.nb_lignes(), lignes);
  std::vector<std::string> noms;
  for (int l = 1; l < tireurs.nb_lignes(); ++l) {
    noms.push_back(nom(tireurs.entite(l)));
    EXPECT_EQ(get_prop(tireurs.entite(l), StrToSym("justecharge")), nullptr) << l;
  }
  EXPECT_EQ(std::count(noms.begin(), noms.end(), "DUPONT"), 0);
  EXPECT_EQ(std::count(noms.begin(), noms.end(), "NOUVEAU"), 1);
  // The same object, with the file's fields, its club an object again; the current row kept.
  EXPECT_EQ(indice_entite(tireurs, martin) > 0 ? nom(martin) : "", "MARTINEZ");
  EXPECT_TRUE(est_objet(get_prop(martin, StrToSym("club1"))));
  EXPECT_EQ(tireurs.entite(tireurs.grille.ligne()), courante);
  const std::vector<std::string> cellules = tireurs.grille.ligne(indice_entite(tireurs, martin));
  EXPECT_NE(std::find(cellules.begin(), cellules.end(), "MARTINEZ"), cellules.end());
  // A file cut midway, or gone: every row stays and the number is not taken, so that the
  // next reading tries again.
  essai::poser(etat,
               "(poules en_cours 1)\r\n(0 0)\r\n(10 0 4 4 4 4)\r\nPOULES\r\n+-+-+\r\nTABLEAUX\r\n");
  for (bool coupe : {true, false}) {
    if (coupe)
      essai::poser(dossier + "/tireur.txt", fichier.substr(0, fichier.size() / 2));
    else
      supprimer_fichier(dossier + "/tireur.txt");
    r = lire_etat_pour_aux(dossier);
    EXPECT_TRUE(r.tables_rechargees.empty()) << coupe;
    EXPECT_EQ(no_der_modif("tireur"), 9) << coupe;
    EXPECT_EQ(tireurs.nb_lignes(), lignes) << coupe;
    EXPECT_EQ(tireurs.entite(tireurs.grille.ligne()), courante) << coupe;
  }
  for (auto& t : tables) t->fermer();
  suivi_auxiliaire() = SuiviAuxiliaire{};
  setqq(StrToSym("ma_competition"), nullptr);
}

TEST_F(Accueil, TheWebSourceShowsTheDaysEventsAndOpensACompetitionOfTheService) {
  Reglages reglages(d / "reglages.txt");
  reglages.ecrire("Web/adresse_service", "https://service.example");
  std::vector<std::string> demandes;
  std::string reponse =
      "{[date \"2022-11-08\"] [dates_avant (\"2022-11-01\" \"2022-11-02\" \"2022-11-03\" "
      "\"2022-11-04\" \"2022-11-05\")]"
      " [dates_apres (\"2022-11-09\" \"2022-11-10\" \"2022-11-11\" \"2022-11-12\" \"2022-11-13\")]"
      " [event ({[idgroupe \"G2\"] [pays \"ita\"] [titre \"Coppa\"]} {[idgroupe \"G1\"] [pays "
      "\"fra\"] [titre \"Circuit\"]})]"
      " [compe ({[IdBrivo \"C12\"] [event \"G1\"] [pays \"fra\"] [ville \"Paris\"] [titre \"Epee "
      "H\"] [date \"2022-11-08\"] [arme \"epee\"]}"
      " {[IdBrivo \"C3\"] [event \"G1\"] [titre \"Fleuret D\"] [date \"2022-11-09\"]})]}";
  transport_web().get_direct = [&](const std::string& url) {
    demandes.push_back(url);
    return reponse;
  };
  HorlogeManuelle h;
  installer_horloge(&h);
  {
    TFicheAppli f(false);
    init_appli(f, dossiers, demarrage);
    PageAccueil& p = f.page_accueil();
    p.reglages = &reglages;
    p.choisir_source(SourceCompe::internet);
    p.afficher_accueil();
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0],
              "https://service.example/prog/"
              "brivo_get_event_and_compeV2.php?Date=2022-11-08&Test=0&win=1&encoding=iso-8859-1");
    // Five days before, the day and one day after: seven in all.
    std::vector<std::string> jours;
    for (const ZoneClic& z : p.zones())
      if (z.tag == "jour_web") jours.push_back(z.donnee);
    EXPECT_EQ(jours,
              (std::vector<std::string>{"2022-11-01", "2022-11-02", "2022-11-03", "2022-11-04",
                                        "2022-11-05", "2022-11-08", "2022-11-09"}));
    bool tete = false;
    for (const ElementPage& e : p.elements())
      tete |= e.texte == "8 novembre 2022 : 2 tournois, 1 comp\xE9tition";
    EXPECT_TRUE(tete);
    // The events sorted by country; expanding one shows its competitions by number.
    const ZoneClic* voir = nullptr;
    for (const ZoneClic& z : p.zones())
      if (z.tag == "voir_compes_ce_tournoi" && z.donnee == "G1") voir = &z;
    ASSERT_NE(voir, nullptr);
    p.ImageBoutonMouseDown(static_cast<int>(voir->rect.gauche) + 2,
                           static_cast<int>(voir->rect.haut) + 2 - p.defilement());
    std::vector<std::string> ids;
    for (const ZoneClic& z : p.zones())
      if (z.tag == "ouvrir_internet" && (ids.empty() || ids.back() != z.donnee))
        ids.push_back(z.donnee);
    EXPECT_EQ(ids, (std::vector<std::string>{"C3", "C12"}));
    std::string ouvert;
    p.ouvrir_internet = [&](const std::string& id) { ouvert = id; };
    for (const ZoneClic& z : p.zones())
      if (z.tag == "ouvrir_internet" && z.donnee == "C12") {
        p.ImageBoutonMouseDown(static_cast<int>(z.rect.gauche) + 1,
                               static_cast<int>(z.rect.haut) + 1 - p.defilement());
        break;
      }
    EXPECT_EQ(ouvert, "C12");
    // The ways to open from the web and the encodings come as popups.
    for (const ZoneClic& z : p.zones())
      if (z.tag == "menuOpenWeb") {
        p.ImageBoutonMouseDown(static_cast<int>(z.rect.gauche) + 1,
                               static_cast<int>(z.rect.haut) + 1 - p.defilement());
        break;
      }
    EXPECT_EQ(p.MenuOpenWeb.popups_demandes(), 1);
    ASSERT_EQ(p.MenuOpenWeb.nombre(), 4u);
    EXPECT_EQ(p.MenuOpenWeb.element(2).legende(), "Open a competition as model creator");
    p.choisir_jour_web("2022-11-09");
    p.MenuOpenWeb.element(0).cliquer();  // today's competitions
    EXPECT_EQ(p.jour_web(), "2022-11-08");
    EXPECT_EQ(demandes.size(), 2u);  // the day fetched again
    for (const ZoneClic& z : p.zones())
      if (z.tag == "encoding") {
        p.ImageBoutonMouseDown(static_cast<int>(z.rect.gauche) + 1,
                               static_cast<int>(z.rect.haut) + 1 - p.defilement());
        break;
      }
    EXPECT_EQ(p.MenuEncodage.popups_demandes(), 1);
    EXPECT_GT(p.MenuEncodage.nombre(), 1u);
    // A refused answer: the attention, and an empty section.
    reponse = "false|no";
    p.afficher_accueil();
    EXPECT_EQ(p.reponse_web(), nullptr);
    EXPECT_EQ(essai::message_dernier_dialogue(), texte("erreur"));
  }
  installer_horloge(nullptr);
  transport_web() = TransportWeb{};
}

}  // namespace
}  // namespace valdore
