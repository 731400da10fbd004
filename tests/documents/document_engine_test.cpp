// The document engine on real models: opening a fencer list (selection, order, count in the
// subtitle, columns), pagination and the page moves, the header and footer texts, the exact
// page count, the text document's pages, and the document seam that the table windows call.
#include "base/text_helpers.h"
#include "document_fixture.h"
#include "documents/document_engine.h"

#include <algorithm>

namespace valdore {
namespace {

using essai::DocumentsEssai;

bool contient_texte(const CanevasEnregistreur& c, const std::string& morceau) {
  for (const std::string& t : c.textes())
    if (t.find(morceau) != std::string::npos) return true;
  return false;
}

class ListeEssai : public DocumentsEssai {
 protected:
  void ouvrir(int n, const char* ordre = "ordre_alpha") {
    tireurs(n);
    services_documents().document_new(modele_liste(StrToSym("tireur"), ordre));
  }
};

TEST_F(ListeEssai, AFencerListOpensSortedWithItsCountInTheSubtitleAndPaginates) {
  ouvrir(120);
  MoteurDocument& m = moteur();
  EXPECT_EQ(m.typedoc, "list");
  ASSERT_EQ(m.colonnes.size(), 5u);
  EXPECT_EQ(m.colonnes[1].champ, StrToSym("nomprenom"));
  EXPECT_NE(m.sous_titre_doc.find(" - 120 "), std::string::npos) << m.sous_titre_doc;
  EXPECT_EQ(m.sous_titre_doc.back(), ')');
  EXPECT_GE(m.nbpages, 2);
  // The rows are in alphabetical order.
  std::vector<std::string> noms;
  for (Alo* c = m.les_entites_a_imp; consp(c); c = cdr(c))
    noms.push_back(get_prop_texte(car(c), StrToSym("nom")));
  EXPECT_TRUE(std::is_sorted(noms.begin(), noms.end()));
  // The page shown: the header lines, the page number and the footer with the date.
  const CanevasEnregistreur& p = m.page_montree();
  EXPECT_TRUE(contient_texte(p, "Challenge de Valdore"));
  EXPECT_TRUE(contient_texte(p, texte("page") + " 1/" + std::to_string(m.nbpages)));
  EXPECT_TRUE(contient_texte(p, "2026-03-14 09:30"));
  EXPECT_EQ(m.texte_no_page(), "1/" + std::to_string(m.nbpages));
}

TEST_F(ListeEssai, NavigationMovesPageByPageAndTheCountIsExact) {
  ouvrir(400);
  MoteurDocument& m = moteur();
  const int n = m.nbpages;
  ASSERT_GE(n, 8);
  m.precedente();
  EXPECT_EQ(m.page_affichee, 1);
  m.suivante();
  EXPECT_EQ(m.page_affichee, 2);
  m.derniere();
  EXPECT_EQ(m.page_affichee, n);
  EXPECT_EQ(m.suite_liste, nullptr);
  // Every row was placed exactly once over the pages: the last page is page n of n, never
  // beyond ("page 11/10").
  EXPECT_TRUE(contient_texte(m.page_montree(),
                             texte("page") + " " + std::to_string(n) + "/" + std::to_string(n)));
  m.suivante();
  EXPECT_EQ(m.page_affichee, n);
  m.premiere();
  EXPECT_EQ(m.page_affichee, 1);
  // A jump replays the pages before it and shows the same page as the steps did.
  m.page_a_imp = 4;
  m.montrer_page(false);
  const std::vector<std::string> saut = m.page_montree().textes();
  m.premiere();
  for (int i = 0; i < 3; ++i) m.suivante();
  EXPECT_EQ(m.page_montree().textes(), saut);
  // Laid out again on page 3, the page that holds the row that began page 3 is shown.
  m.page_a_imp = 3;
  m.montrer_page(false);
  m.reinitialise_et_meme_page();
  EXPECT_EQ(m.page_affichee, 3);
}

TEST_F(ListeEssai, TheSameDocumentLaidOutTwiceGivesTheSamePages) {
  // A long list whose parameter record holds its rows: the first document is freed with its
  // rows and parameters, then the same list is made and laid out again. Nothing of the first
  // may reach the second (a row list let go twice loses the rows of the next one).
  tireurs(300);
  auto une_fois = [&] {
    Alo* lignes = nullptr;
    for (int i = 0; i < 6; ++i) lignes = nconc(lignes, liste_entites(StrToSym("tireur")));
    Alo* p = creer_objet();
    incr_compte(p);
    put_prop(p, lignes, StrToSym("les_entites_a_imp"));
    Alo* modele = creer_objet();
    incr_compte(modele);
    put_prop(modele, StrToSym("list"), StrToSym("type"));
    put_prop(modele, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(modele, StrToSym("champs_doc"), StrToSym("champs"));
    put_prop(modele, StrToAlo("(marge_gche nomprenom club1 presence marge_dte)"),
             StrToSym("champs_info_select"));
    MoteurDocument& m = moteur();
    m.document(modele, p);
    std::vector<std::string> textes = m.page_montree().textes();
    m.derniere();
    for (const std::string& t : m.page_montree().textes()) textes.push_back(t);
    const std::pair<int, int> r{m.nbpages, longueur(m.les_entites_a_imp)};
    m.liberer_donnees();
    dereferencer(modele);
    dereferencer(p);
    return std::make_pair(r, textes);
  };
  const auto premier = une_fois();
  EXPECT_EQ(premier.first.second, 1800);
  const auto second = une_fois();
  EXPECT_EQ(second.first, premier.first);
  EXPECT_EQ(second.second, premier.second);
}

TEST_F(ListeEssai, EveryPageDrawnFromTheIndexOfPageStartsIsThePageTheStepsDraw) {
  // The pages met one by one from the first, against each page drawn alone (its start read
  // from the index the count kept), in any order, and on a fresh layout after the last page.
  ouvrir(500);
  MoteurDocument& m = moteur();
  const int n = m.nbpages;
  ASSERT_GE(n, 10);
  std::vector<std::vector<std::string>> pas;
  pas.push_back(m.page_montree().textes());
  while (m.suite_liste) {
    m.suivante();
    pas.push_back(m.page_montree().textes());
  }
  ASSERT_EQ(static_cast<int>(pas.size()), n);
  for (int page : {n, 1, n / 2, 3, n - 1, 2, n}) {
    m.page_a_imp = page;
    m.montrer_page(false);
    EXPECT_EQ(m.page_affichee, page);
    EXPECT_EQ(m.page_montree().textes(), pas[static_cast<size_t>(page - 1)]) << "page " << page;
  }
  m.premiere();
  EXPECT_EQ(m.page_montree().textes(), pas[0]);
  m.derniere();
  EXPECT_EQ(m.page_affichee, n);
  EXPECT_EQ(m.suite_liste, nullptr);
  EXPECT_EQ(m.page_montree().textes(), pas.back());
  m.precedente();
  EXPECT_EQ(m.page_montree().textes(), pas[static_cast<size_t>(n - 2)]);
  // Laid out again with the page kept: the same page, drawn from the new count.
  m.reinitialise_et_meme_page();
  EXPECT_EQ(m.page_affichee, n - 1);
  EXPECT_EQ(m.page_montree().textes(), pas[static_cast<size_t>(n - 2)]);
}

TEST_F(ListeEssai, APrintJobOnTheScreensPageSizeDrawsTheScreensPagesAndTheScreenKeepsItsPage) {
  // The job reuses the screen's count: each sheet is the page the screen shows, and after a
  // PDF the window still shows the page it showed.
  ouvrir(300);
  MoteurDocument& m = moteur();
  const int n = m.nbpages;
  ASSERT_GE(n, 5);
  std::vector<std::vector<std::string>> ecran;
  for (int p = 1; p <= n; ++p) {
    m.page_a_imp = p;
    m.montrer_page(false);
    ecran.push_back(m.page_montree().textes());
  }
  SurfaceEnregistree feuilles(21.0, 29.7);
  m.imprimer_pages(feuilles, 1, -1);
  ASSERT_EQ(static_cast<int>(feuilles.pages().size()), n);
  for (int p = 0; p < n; ++p)
    EXPECT_EQ(feuilles.pages()[static_cast<size_t>(p)]->textes(), ecran[static_cast<size_t>(p)])
        << p + 1;
  m.reinitialise();
  m.page_a_imp = 3;
  m.montrer_page(false);
  ASSERT_TRUE(m.ecrire_pdf("document.pdf"));
  EXPECT_EQ(m.page_affichee, 3);
  EXPECT_EQ(m.nbpages, n);
  EXPECT_EQ(m.page_montree().textes(), ecran[2]);
}

TEST_F(ListeEssai, TheLastPageIsCountedExactlyWhenTheFirstPageHoldsFewerRows) {
  // Extra rules under the first rows make the first page hold fewer rows than the others:
  // a count made from the rows of one page would announce pages that do not exist.
  std::vector<Alo*> t = tireurs(200);
  Alo* modele = modele_liste(StrToSym("tireur"));
  services_documents().document_new(modele);
  MoteurDocument& m = moteur();
  for (int i = 0; i < 20; ++i)
    put_prop(nieme(m.les_entites_a_imp, i), IntToEnt(6), StrToSym("barre"));
  m.reinitialise();
  int pages = 1;
  while (m.suite_liste) {
    m.suivante();
    ++pages;
  }
  EXPECT_EQ(pages, m.nbpages);
  EXPECT_TRUE(contient_texte(
      m.page_montree(), texte("page") + " " + std::to_string(pages) + "/" + std::to_string(pages)));
  for (Alo* e : t) put_prop(e, nullptr, StrToSym("barre"));
}

TEST_F(ListeEssai, ThePresentSelectionKeepsOnlyPresentRowsAndGivesTheFormCode) {
  std::vector<Alo*> t = tireurs(10);
  for (int i = 0; i < 4; ++i)
    put_prop(t[static_cast<size_t>(i)], StrToSym("absent"), StrToSym("presence"));
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToSym("present"), StrToSym("selection_select"));
  services_documents().document_new(modele);
  EXPECT_EQ(longueur(moteur().les_entites_a_imp), 6);
  EXPECT_EQ(moteur().fe_fie, "FE_FIE_0001");
  EXPECT_NE(moteur().sous_titre_doc.find(" - 6 "), std::string::npos) << moteur().sous_titre_doc;
  // The model keeps no rows once opened.
  EXPECT_EQ(get_prop(modele, StrToSym("les_entites_a_imp")), nullptr);
}

TEST_F(ListeEssai, VersionsAndLegendsGoIntoTheHeaderAndFooter) {
  tireurs(5);
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToChaine("Liste des tireurs"), StrToSym("le_sous_titre"));
  put_prop(modele, IntToEnt(2), StrToSym("NoVersion"));
  put_prop(modele, nouveau_decimal(46095.5), StrToSym("DateVersion"));
  put_prop(modele, StrToChaine("Premiere ligne\rSeconde ligne"), StrToSym("legende"));
  services_documents().document_new(modele);
  const CanevasEnregistreur& p = moteur().page_montree();
  EXPECT_TRUE(contient_texte(p, texte("correction") + " - "));
  EXPECT_TRUE(contient_texte(p, "Seconde ligne"));
  EXPECT_TRUE(contient_texte(p, "Liste des tireurs"));
}

TEST_F(DocumentsEssai, ATextDocumentWhoseHeaderLeavesNoRoomStillAdvances) {
  Alo* lignes = nullptr;
  for (int i = 0; i < 30; ++i) lignes = add(lignes, StrToChaine("Ligne " + std::to_string(i)));
  Alo* modele = services_documents().modele_texte_defaut();
  put_prop(modele, lignes, StrToSym("les_entites_a_imp"));
  MoteurDocument& m = moteur();
  // A page so short that the header and footer take it all.
  m.hauteur_page = 2.0;
  m.metriques_imprimante = true;
  services_documents().document_new(modele);
  EXPECT_EQ(m.nbpages, 30);
  m.derniere();
  EXPECT_EQ(m.page_affichee, 30);
}

TEST_F(DocumentsEssai, ATextParagraphThatDoesNotFitMovesWholeOrSplits) {
  // Two paragraphs: 40 lines then 7; the page holds about 50 lines.
  Alo* lignes = nullptr;
  for (int i = 0; i < 40; ++i) lignes = add(lignes, StrToChaine("a" + std::to_string(i)));
  lignes = add(lignes, StrToChaine(""));
  for (int i = 0; i < 7; ++i) lignes = add(lignes, StrToChaine("b" + std::to_string(i)));
  lignes = add(lignes, StrToSym("saut_page"));
  lignes = add(lignes, StrToChaine("c"));
  Alo* modele = services_documents().modele_texte_defaut();
  put_prop(modele, lignes, StrToSym("les_entites_a_imp"));
  services_documents().document_new(modele);
  MoteurDocument& m = moteur();
  EXPECT_EQ(m.nbpages, 2);
  EXPECT_TRUE(contient_texte(m.page_montree(), "b6"));
  m.suivante();
  EXPECT_TRUE(contient_texte(m.page_montree(), "c"));
}

TEST_F(DocumentsEssai, AHelpTextIsWrappedToThePageWidth) {
  MesureurLargeurs m;
  const Police p;
  const int largeur = static_cast<int>(m.largeur(p, "un deux trois")) + 1;
  Alo* lignes = StrToAlo("(\"un deux trois quatre\" \"cinq -six\" \"\" \"sept\")");
  incr_compte(lignes);
  Alo* r = decouper_texte(lignes, largeur, m, p);
  EXPECT_EQ(AloToStr(r), "(un deux trois quatre cinq -six  sept)") << AloToStr(r);
  std::vector<std::string> t;
  for (Alo* c = r; consp(c); c = cdr(c)) t.push_back(AloToTexte(car(c)));
  EXPECT_EQ(t, (std::vector<std::string>{"un deux trois", "quatre cinq", "-six", "", "sept"}));
  liberer(r);
  dereferencer(lignes);
}

TEST_F(ListeEssai, ACompositeJobPrintsItsDocumentsOnFromPageToPage) {
  tireurs(120);
  ImpressionEnregistree impression;
  installer_service_impression(&impression);
  MoteurDocument& m = moteur();
  ASSERT_TRUE(m.dialogue_impression_composite());
  SurfaceEnregistree* job = impression.derniere;
  m.debut_impression();
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  const int premier = m.nbpages;
  services_documents().document_new(modele_liste(StrToSym("club")));
  ASSERT_EQ(static_cast<int>(job->pages().size()), premier + 1);
  // The footers number the sheets of the whole job.
  for (size_t i = 0; i < job->pages().size(); ++i)
    EXPECT_TRUE(
        contient_texte(*job->pages()[i], " - " + texte("page") + " " + std::to_string(i + 1)))
        << i;
  EXPECT_EQ(m.compteur_pages, premier + 2);
  EXPECT_TRUE(m.fin_impression());
  EXPECT_FALSE(m.impression_composite);
  impression.confirmer = false;
  EXPECT_FALSE(m.dialogue_impression_composite());
  installer_service_impression(nullptr);
}

TEST_F(DocumentsEssai, ATeamListShowsItsPresentMembersUnderEachTeam) {
  dictionnaire_integre(SorteCompetition::par_equipes)->installer();
  put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
  TFicheEntites& equipes = table("equipe");
  TFicheEntites& tireurs = table("tireur");
  for (int e = 1; e <= 2; ++e) {
    Alo* equipe = StrToAlo("{[nom \"EQUIPE " + std::to_string(e) + "\"] [presence present]}");
    put_prop(equipe, StrToSym("equipe"), sym_classe());
    put_prop(equipe, IntToEnt(e), sym_cle());
    equipes.inserer_ligne(equipe);
    for (int i = 1; i <= 3; ++i) {
      Alo* t = StrToAlo("{[nom \"MB" + std::to_string(e) + std::to_string(i) +
                        "\"] [prenom \"Ana\"] [sexe masculin] [presence " +
                        (i == 3 ? "absent" : "present") + "]}");
      put_prop(t, StrToSym("tireur"), sym_classe());
      put_prop(t, IntToEnt(10 * e + i), sym_cle());
      put_prop(t, equipe, StrToSym("equipe"));
      tireurs.inserer_ligne(t);
    }
  }
  Alo* modele = modele_liste(StrToSym("equipe"));
  put_prop(modele, StrToAlo("(marge_gche nom presence marge_dte)"), StrToSym("champs_info_select"));
  services_documents().document_new(modele);
  const CanevasEnregistreur& p = moteur().page_montree();
  EXPECT_TRUE(contient_texte(p, "EQUIPE 2"));
  EXPECT_TRUE(contient_texte(p, "MB21"));
  EXPECT_FALSE(contient_texte(p, "MB23"));
  // A member's name cut to the column ends with an ellipsis, which shows that it was cut.
  for (const std::string& t : p.textes())
    if (t.rfind("    MB", 0) == 0) {
      EXPECT_TRUE(t.find("Ana") != std::string::npos || t.back() == '\x85') << t;
    }
  // The members' lines lie under their team's, before the next team.
  EXPECT_LT(p.trouver_texte("EQUIPE 1")->rect.haut, p.trouver_texte("EQUIPE 2")->rect.haut);
  for (const TraceDessin& t : p.traces()) {
    if (t.texte.find("MB1") != std::string::npos) {
      EXPECT_LT(t.rect.haut, p.trouver_texte("EQUIPE 2")->rect.haut);
    }
  }
}

TEST_F(DocumentsEssai, ATableShownZoneByZoneMovesWithinItsZones) {
  Alo* modele = garder(
      StrToAlo("{[type tableau] [uneZone vrai] [taille 64] [NombreMatches 8] [NumeroPage 3]}"));
  services_documents().document_new(modele);
  MoteurDocument& m = moteur();
  EXPECT_EQ(m.texte_no_page(), "3");
  m.suivante();
  EXPECT_EQ(get_prop_entier(modele, StrToSym("NumeroPage")), 4);
  m.suivante();
  EXPECT_EQ(get_prop_entier(modele, StrToSym("NumeroPage")), 4);
  m.precedente();
  EXPECT_EQ(get_prop_entier(modele, StrToSym("NumeroPage")), 3);
  // The bracket rows of a page: a power of two, never above twice the bouts of a zone.
  EXPECT_EQ(get_prop_entier(modele, StrToSym("taille_page")), 16);
}

TEST_F(DocumentsEssai, RefereeActivityCountersColumnsAndStatistics) {
  Alo* cpt = StrToAlo("{[appeal 4] [appeal_tir 1] [vref_change 2]}");
  setqq(StrToSym("compteurs_appels"), cpt);
  EXPECT_EQ(texte_compte_pourcent(cpt, "appeal_tir", 4), "1  (25%)");
  EXPECT_EQ(texte_compte_pourcent(cpt, "appeal_tir", 300), "1");
  EXPECT_EQ(titre_colonne_tableau("@t64"), "T64");
  EXPECT_EQ(titre_colonne_tableau("@t2"), "Finals");
  EXPECT_EQ(titre_colonne_tableau("@t8"), "QF");
  TFicheEntites& arbitres = table("arbitre");
  Alo* a = StrToAlo("{[nom \"ARBITRE\"] [prenom \"Un\"]}");
  put_prop(a, StrToSym("arbitre"), sym_classe());
  arbitres.inserer_ligne(a);
  Alo* modele =
      garder(StrToAlo("{[type referee_activity3] [classedebase arbitre] [champs champs_doc]}"));
  put_prop(modele, StrToAlo("(marge_gche nomprenom marge_dte)"), StrToSym("champs_info_select"));
  put_prop(modele, liste_entites(StrToSym("arbitre")), StrToSym("les_entites_a_imp"));
  services_documents().document_new(modele);
  EXPECT_TRUE(contient_texte(moteur().page_montree(), "Number of video appeals: 4"));
  EXPECT_TRUE(
      contient_texte(moteur().page_montree(), "Number of \"video referee disagrees\": 2  (50%)"));
  setqq(StrToSym("compteurs_appels"), nullptr);
}

TEST_F(DocumentsEssai, AnEmptyListHasNoPagesButShowsItsHeader) {
  table("tireur");
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  EXPECT_EQ(moteur().nbpages, 0);
  EXPECT_TRUE(contient_texte(moteur().page_montree(), "Challenge de Valdore"));
}

TEST_F(ListeEssai, ColumnWidthsAreFittedAndStoredForTheClass) {
  ouvrir(30);
  MoteurDocument& m = moteur();
  // The club column is fitted to its widest club; the margin columns keep their own.
  const int club = m.largeur_necessaire(StrToSym("club1"));
  EXPECT_EQ(m.colonnes[2].largeur, std::max(club, m.cmtopix(0.5)));
  Alo* tailles = get_prop(StrToSym("formats_tireur"), StrToSym("champs_doc_taille"));
  EXPECT_EQ(nieme_entier(tailles, 2), m.colonnes[2].largeur);
  // A width narrowed by hand is reported through the adjust button.
  std::vector<ColonneDocument> grille = m.colonnes;
  grille[2].largeur = 10;
  m.ajustement = 0;
  m.colonnes_changees(grille);
  EXPECT_EQ(m.etat_ajuster, 2);
  EXPECT_NE(m.indice_ajuster.find(majuscule_initiale(texte("col_etroite"))), std::string::npos);
}

TEST_F(DocumentsEssai, RankAndMarkColumnsTakeTheirOwnWidths) {
  Alo* modele = modele_classement("poule_ranking", "(marge_gche rang nomprenom groupeg marge_dte)",
                                  classes(tireurs(12)), "Classement provisoire");
  services_documents().document_new(modele);
  MoteurDocument& m = moteur();
  m.ajuster_force = true;
  m.montrer_page(false);
  const int p = m.cmtopix(0.2);
  EXPECT_EQ(m.colonnes[1].largeur, p + static_cast<int>(m.mesures.largeur(m.police, "999")) + 2);
  EXPECT_GE(m.colonnes[3].largeur, static_cast<int>(m.mesures.largeur(m.police, "\xE9liminated")));
}

TEST_F(DocumentsEssai, OnADisplayStationTheTimetableHasBandsAndTheListItsColours) {
  fixer_modes_application(true, false, false);
  moteur().init();
  std::vector<Alo*> t = tireurs(6);
  put_prop(t[0], StrToSym("absent"), StrToSym("presence"));
  Alo* modele = modele_liste(StrToSym("tireur"));
  // Without adjustment, the page format's font stays as it is.
  moteur().dernier_ajustement = 0;
  services_documents().document_new(modele);
  MoteurDocument& m = moteur();
  // White on navy, margins of 0.2 cm, 22 points.
  EXPECT_EQ(m.couleur_fond, couleurs::marine);
  EXPECT_DOUBLE_EQ(m.marge_haute, 0.2);
  EXPECT_EQ(m.police.taille, 22);
  EXPECT_TRUE(contient_texte(m.page_montree(), "Powered by Valdore"));
  Alo* horaire = modele_liste(StrToSym("tireur"));
  put_prop(horaire, StrToSym("time_piste"), StrToSym("type"));
  services_documents().document_new(horaire);
  int bandes = 0;
  for (const TraceDessin& d : m.page_montree().traces())
    if (d.genre == TraceDessin::Genre::remplissage && d.brosse == static_cast<Couleur>(0xCA6500))
      ++bandes;
  EXPECT_EQ(bandes, 3);
  fixer_modes_application(false, false, false);
  m.init();
}

TEST_F(DocumentsEssai, ADisplayScreenFitsTheFontToThePageInTheAdjustingModesOnly) {
  fixer_modes_application(true, false, false);
  MoteurDocument& m = moteur();
  m.init();
  tireurs(60);
  const char* etroite = "(marge_gche nomprenom marge_dte)";
  const char* large = "(marge_gche nomprenom club1 presence nomprenom club1 presence marge_dte)";
  auto ouvrir = [&](int mode, const char* colonnes) {
    m.dernier_ajustement = mode;
    // The columns and widths of the model, not those the class kept from the last one.
    for (const char* c : {"champs_doc_select", "champs_doc_taille", "champs_doc_format"})
      put_prop(StrToSym("formats_tireur"), nullptr, StrToSym(c));
    Alo* modele = modele_liste(StrToSym("tireur"));
    put_prop(modele, StrToAlo(colonnes), StrToSym("champs_info_select"));
    services_documents().document_new(modele);
  };
  // No adjustment: the format's 22 points and the page count that goes with them.
  ouvrir(0, etroite);
  EXPECT_EQ(m.police.taille, 22);
  const int pages_22 = m.nbpages;
  // Per screen: a narrow list grows to the largest font, and its pages hold fewer rows; a
  // wide one shrinks until it fits across.
  ouvrir(1, etroite);
  EXPECT_EQ(m.police.taille, 32);
  EXPECT_LE(m.depassement_largeur, 0);
  EXPECT_GT(m.nbpages, pages_22);
  ouvrir(1, large);
  EXPECT_LT(m.police.taille, 22);
  EXPECT_GE(m.police.taille, 8);
  EXPECT_LE(m.depassement_largeur, 0) << m.largeur_totale << " " << m.largeur_image();
  const int par_ecran = static_cast<int>(m.police.taille);
  // For the whole document: one size from the widest page, which then fits.
  ouvrir(2, large);
  EXPECT_LE(m.depassement_largeur, 0) << m.largeur_totale << " " << m.largeur_image();
  EXPECT_GE(m.police.taille, 8);
  EXPECT_LE(m.police.taille, par_ecran + 2);
  // Every page is drawn in that one size.
  const double globale = m.police.taille;
  for (int page = 2; page <= m.nbpages; ++page) {
    m.suivante();
    EXPECT_EQ(m.police.taille, globale) << page;
  }
  fixer_modes_application(false, false, false);
  m.dernier_ajustement = 1;
  m.init();
}

TEST_F(DocumentsEssai, AFittedFontIsKeptInThePageFormatAndTheSubtitlesFollowIt) {
  fixer_modes_application(true, false, false);
  MoteurDocument& m = moteur();
  m.init();
  tireurs(60);
  Symbole* formats = StrToSym("formats_tireur");
  for (const char* c : {"champs_doc_select", "champs_doc_taille", "champs_doc_format"})
    put_prop(formats, nullptr, StrToSym(c));
  m.dernier_ajustement = 1;
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToAlo("(marge_gche nomprenom marge_dte)"), StrToSym("champs_info_select"));
  services_documents().document_new(modele);
  ASSERT_EQ(m.police.taille, 32);
  // 32 points: subtitles at eight tenths.
  EXPECT_EQ(m.taille_sous_titre, 25);
  for (Alo* format : {get_prop(formats, StrToSym("champs_doc_format")),
                      get_prop(modele, StrToSym("champs_info_format"))}) {
    ASSERT_NE(format, nullptr);
    const FormatPage f = lire_format_page(format, true, "list", 1.0, 1.0);
    EXPECT_EQ(f.police.taille, 32);
    EXPECT_EQ(f.taille_sous_titre, 25);
  }
  // Opened again without fitting, the document starts from the fitted font.
  m.dernier_ajustement = 0;
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  EXPECT_EQ(m.police.taille, 32);
  fixer_modes_application(false, false, false);
  m.dernier_ajustement = 1;
  m.init();
}

TEST_F(ListeEssai, PrintingGoesThroughThePrintServiceAndItsErrorsReachTheUser) {
  ouvrir(120);
  ImpressionEnregistree impression;
  installer_service_impression(&impression);
  MoteurDocument& m = moteur();
  const int n = m.nbpages;
  EXPECT_TRUE(m.imprimer());
  ASSERT_NE(impression.derniere, nullptr);
  impression.erreur_imprimante = "no printer";
  EXPECT_FALSE(m.imprimer());
  EXPECT_EQ(m.nbpages, n);
  EXPECT_EQ(m.page_affichee, 1);
  installer_service_impression(nullptr);
}

}  // namespace
}  // namespace valdore
