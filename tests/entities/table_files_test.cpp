// Table files: the hand-written competition folder loads, resolves and saves back byte for
// byte; loading rules (same key twice, foreign and unrecognised objects, keys, placeholders,
// series labels), writing rules, the failures that must not lose a table, and the merge of
// entities received from other stations.
#include "base/console.h"
#include "base/errors.h"
#include "entities/entity_fixture.h"
#include "entities/windows/table_view.h"
#include "formats/xml_reader.h"
#include "services/pool_services.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <filesystem>

namespace valdore {
namespace {

namespace fs = std::filesystem;
using essai::ecrire_octets;
using essai::lire_octets;

const char* const TABLES[] = {"nation", "ligue", "club", "tireur", "arbitre"};

class FichiersTables : public essai::TablesEssai {
 protected:
  // A table loaded from a file written with the given lines (each ending CR LF).
  TFicheEntites& table_depuis(const char* classe, const std::string& contenu,
                              int* resultat = nullptr) {
    const std::string f = dossier_ / (std::string(classe) + ".txt");
    ecrire_octets(f, contenu);
    TFicheEntites& t = table(classe);
    const int r = charger2(&t, f, false, true);
    if (resultat) *resultat = r;
    return t;
  }
  essai::DossierTemporaire dossier_;
};

// The formula window's series labels as the pools layer would keep them.
struct PoulesLibelles : ServicesPoules {
  std::string libelles[4];
  Alo* etat = nullptr;
  bool lever = false;
  std::string libelle_suite(int n) override {
    if (lever) throw erreur_gene("label unavailable");
    return libelles[n];
  }
  void fixer_libelle_suite(int n, const std::string& l) override { libelles[n] = l; }
  Alo* etat_courant() override { return etat; }
};

TEST_F(FichiersTables, TheHandWrittenFolderLoadsResolvesAndSavesBackByteForByte) {
  charger_competition(essai::dossier_competition_essai());
  EXPECT_EQ(nb_entites(StrToSym("tireur")), 6);
  EXPECT_EQ(nb_entites(StrToSym("club")), 5);
  EXPECT_EQ(rapport_chargement().tables_echouees, 0);

  // Keys became objects of the other tables.
  TFicheEntites& tireurs = *fiche_table(StrToSym("tireur"));
  Alo* dupont = par_nom(tireurs, "dupont");
  ASSERT_NE(dupont, nullptr);
  Alo* club = get_prop(dupont, StrToSym("club1"));
  ASSERT_TRUE(est_objet(club));
  EXPECT_EQ(AloToTexte(club), "PARIS UC");
  EXPECT_EQ(AloToTexte(get_prop(get_prop(club, StrToSym("ligue1")), StrToSym("nation1"))), "FRA");
  EXPECT_EQ(tireurs.prochaine_cle, 8);  // keys 1 to 5 and 7
  // The grid shows the display texts.
  EXPECT_EQ(vue_table(tireurs).StringGrid1.cellule(0, 1), "DUPONT");

  for (const char* c : TABLES)
    ASSERT_TRUE(enregistrerTable(fiche_table(StrToSym(c)), dossier_.chemin())) << c;
  for (const char* c : TABLES) {
    const std::string nom = std::string(c) + ".txt";
    EXPECT_EQ(lire_octets(dossier_ / nom),
              lire_octets(essai::dossier_competition_essai() + "/" + nom))
        << nom;
  }
}

TEST_F(FichiersTables, LoadingMergesRepeatedKeysAndSkipsOrCountsWhatIsNoEntityOfTheClass) {
  int r = 0;
  TFicheEntites& t = table_depuis("tireur",
                                  "{[cle 5] [classe tireur] [nom \"A\"] [prenom \"Un\"]} \r\n"
                                  "{[cle 9] [classe club] [nom \"UN CLUB\"]} \r\n"
                                  "42\r\n"
                                  "\"une ligne de texte\"\r\n"
                                  "{[classe tireur] [nom \"SANS CLE\"]} \r\n"
                                  "{[cle 12] [classe tireur] [nom \"B\"]} \r\n"
                                  "{[cle 5] [classe tireur] [nom \"A2\"] [coach \"X\"]} \r\n"
                                  "\r\n",
                                  &r);
  EXPECT_EQ(r, 2);
  ASSERT_EQ(t.nb_lignes(), 3);
  // The second line of key 5 updated the displayed fields of the first: a field it lacks is
  // cleared, a new one is taken.
  EXPECT_EQ(AloToTexte(get_prop(t.entite(1), sym_nom())), "A2");
  EXPECT_EQ(get_prop(t.entite(1), StrToSym("prenom")), nullptr);
  EXPECT_EQ(AloToTexte(get_prop(t.entite(1), StrToSym("coach"))), "X");
  EXPECT_EQ(t.prochaine_cle, 13);
  // The club object is ignored without a count; the number, the text and the object without
  // a key are counted once, in one warning.
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  ASSERT_FALSE(dialogues_affiches()[0].lignes.empty());
  EXPECT_EQ(dialogues_affiches()[0].lignes[0], "3 OVNI(s) dans tireur");
}

TEST_F(FichiersTables, AppendingKeepsTheRowsAndMarksWhatWasLoaded) {
  TFicheEntites& t = table_depuis("club", "{[cle 1] [classe club] [nom \"A\"]} \r\n\r\n");
  Alo* a = t.entite(1);
  const std::string f = dossier_ / "plus.txt";
  ecrire_octets(
      f, "{[cle 1] [classe club] [nom \"A BIS\"]} \r\n{[cle 4] [classe club] [nom \"B\"]} \r\n");
  EXPECT_EQ(charger2(&t, f, true, false), 2);
  EXPECT_EQ(t.entite(1), a);
  EXPECT_EQ(AloToTexte(get_prop(a, sym_nom())), "A BIS");
  EXPECT_EQ(get_prop(a, StrToSym("justecharge")), sym_vrai());
  EXPECT_EQ(get_prop(t.entite(2), StrToSym("justecharge")), sym_vrai());
}

TEST_F(FichiersTables, AFileCutOffInItsLastLineCountsAsAFailedTable) {
  int r = 0;
  TFicheEntites& t = table_depuis("tireur",
                                  "{[cle 1] [classe tireur] [nom \"A\"]} \r\n"
                                  "{[cle 2] [classe tireur] [nom \"B\"]} \r\n"
                                  "{[cle 3] [classe tireur] [nom \"C",
                                  &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(t.nb_lignes(), 3);  // the rows read so far stay
  EXPECT_EQ(rapport_chargement().tables_echouees, 1);
  EXPECT_EQ(rapport_chargement().texte_tables_echouees, " tireur");
}

TEST_F(FichiersTables, MissingFilesAreCountedByKindOfTable) {
  PoulesLibelles poules;
  installer_services_poules(&poules);
  TFicheEntites& clubs = table("club");
  EXPECT_EQ(charger(&clubs, dossier_.chemin()), 0);
  // Formula tables count only once the formula has left its start.
  poules.etat = StrToSym("debut");
  charger(&table("tour_de_poules"), dossier_.chemin());
  poules.etat = StrToSym("poules");
  charger(&table("suite_tableaux"), dossier_.chemin());
  // Other tables count nothing.
  charger(&table("assistant"), dossier_.chemin());
  installer_services_poules(nullptr);
  EXPECT_EQ(rapport_chargement().tables_echouees, 1);
  EXPECT_EQ(rapport_chargement().texte_tables_echouees, " club");
  EXPECT_EQ(rapport_chargement().tables_formule_echouees, 1);
}

TEST_F(FichiersTables, SeriesLabelsAreReadFromAndWrittenAsDescriptionLines) {
  PoulesLibelles poules;
  installer_services_poules(&poules);
  table_depuis("suite_tableaux",
               ";1;Tableau principal\r\n"
               "{[cle 1] [classe suite_tableaux] [nom A]} \r\n"
               ";;3;Places 5-8\r\n\r\n");
  EXPECT_EQ(poules.libelles[1], "Tableau principal");
  EXPECT_EQ(poules.libelles[2], "");  // a line that is no description line
  EXPECT_EQ(poules.libelles[3], "Places 5-8");

  poules.libelles[2] = "";
  poules.libelles[3] = "Places 9-16";
  const std::string f = dossier_ / "suite.txt";
  ASSERT_TRUE(ecrire_fichier_table(fiche_table(StrToSym("suite_tableaux")), {}, f, true, 1));
  installer_services_poules(nullptr);
  EXPECT_EQ(
      lire_octets(f),
      ";Tableau principal\r\n;Places 9-16\r\n{[cle 1] [classe suite_tableaux] [nom a]} \r\n\r\n");
}

TEST_F(FichiersTables, AnEmptyTableWritesOneLineBreak) {
  const std::string f = dossier_ / "club.txt";
  ASSERT_TRUE(enregistrerTable(&table("club"), dossier_.chemin()));
  EXPECT_EQ(lire_octets(f), "\r\n");
}

TEST_F(FichiersTables, AFailedWriteLeavesTheOldFileWhole) {
  charger_competition(essai::dossier_competition_essai());
  // A failure while the text is built: nothing reaches the disk.
  PoulesLibelles poules;
  poules.lever = true;
  installer_services_poules(&poules);
  TFicheEntites& suites = table("suite_tableaux");
  ajouterEntite(&suites, entite("suite_tableaux", "[nom A]"), false);
  const std::string f = dossier_ / "suite_tableaux.txt";
  ecrire_octets(f, ";old\r\n{[cle 1] [classe suite_tableaux] [nom old]} \r\n\r\n");
  EXPECT_FALSE(enregistrerTable(&suites, dossier_.chemin()));
  installer_services_poules(nullptr);
  EXPECT_EQ(lire_octets(f), ";old\r\n{[cle 1] [classe suite_tableaux] [nom old]} \r\n\r\n");

  // A failure on the disk: the target cannot be replaced; what stood there stays, and no
  // temporary file is left beside it.
  fs::create_directory(dossier_ / "tireur.txt");
  ecrire_octets(dossier_ / "tireur.txt/garde", "x");
  EXPECT_FALSE(enregistrerTable(fiche_table(StrToSym("tireur")), dossier_.chemin()));
  EXPECT_EQ(lire_octets(dossier_ / "tireur.txt/garde"), "x");
  int fichiers = 0;
  for (auto& e : fs::directory_iterator(dossier_.chemin())) {
    (void)e;
    ++fichiers;
  }
  EXPECT_EQ(fichiers, 2);  // suite_tableaux.txt and the folder
}

TEST_F(FichiersTables, SecondaryStationsWriteNoTable) {
  TFicheEntites& t = table("club");
  ajouterEntite(&t, entite("club", "[nom \"A\"]"), false);
  const std::string f = dossier_ / "club.txt";
  ecrire_octets(f, "ancien");
  fixer_mode_auxiliaire(true);
  EXPECT_FALSE(enregistrerTable(&t, dossier_.chemin()));
  fixer_mode_auxiliaire(false);
  fixer_modes_application(true, false, false);
  EXPECT_FALSE(enregistrerTable(&t, dossier_.chemin()));
  fixer_modes_application(false, false, false);
  EXPECT_EQ(lire_octets(f), "ancien");
}

TEST_F(FichiersTables, LinesOfSeveralTablesWithTheDateFilterAndFieldSelection) {
  TFicheEntites& t = table("club");
  Alo* a = entite("club", "[nom \"A\"] [date_OED \"3\"] [effectif 4]");
  Alo* b = entite("club", "[nom \"B\"] [date_OED \"9\"]");
  t.ajouter_ligne_chargee(a);
  t.ajouter_ligne_chargee(b);
  std::string texte;
  int nb = 0, erreurs = 0;
  int64_t plus_grand = 0;
  // Mode 0: only what changed after the date limit; the greatest stamp is reported.
  ASSERT_TRUE(ecrire_lignes_table(&t, 5, false, nb, plus_grand, texte, erreurs, 0));
  EXPECT_EQ(nb, 2);
  EXPECT_EQ(plus_grand, 9);
  EXPECT_EQ(texte, "{[nom \"B\"] [classe club]} ");  // tous_les_champs only: no date_OED
  // A row that holds no entity of the class is an error and is skipped.
  texte.clear();
  ecrire_entite_table(&t, StrToSym("x"), 0, plus_grand, texte, erreurs, 1, StrToSym("tous"));
  EXPECT_EQ(erreurs, 1);
  EXPECT_EQ(texte, "");

  // Two tables into one file.
  TFicheEntites& n = table("nation");
  n.ajouter_ligne_chargee(entite("nation", "[cle 1] [nom \"FRA\"]"));
  const std::string f = dossier_ / "deux.txt";
  ASSERT_TRUE(ecrire_fichier_table(&n, {&t}, f, true, 1));
  EXPECT_EQ(lire_octets(f),
            "{[cle 1] [nom \"FRA\"] [classe nation]} \r\n"
            "{[nom \"A\"] [date_oed \"3\"] [effectif 4] [classe club]} \r\n"
            "{[nom \"B\"] [date_oed \"9\"] [classe club]} \r\n\r\n");
}

TEST_F(FichiersTables, KeysWithoutEntityBecomePlaceholdersAndAreReported) {
  table_depuis("nation", "{[cle 1] [classe nation] [nom \"FRA\"]} \r\n\r\n");
  TFicheEntites& tireurs =
      table_depuis("tireur",
                   "{[cle 1] [classe tireur] [nom \"A\"] [nation1 7]} \r\n"
                   "{[cle 2] [classe tireur] [nom \"B\"] [nation1 7]} \r\n"
                   "{[cle 3] [classe tireur] [nom \"C\"] [nation1 1]} \r\n\r\n");
  TFicheEntites& nations = *fiche_table(StrToSym("nation"));
  fixer_mode_accumulation(true);
  remplacer_cles(&tireurs);
  fixer_mode_accumulation(false);
  Alo* n7 = get_prop(tireurs.entite(1), StrToSym("nation1"));
  ASSERT_TRUE(est_objet(n7));
  EXPECT_EQ(get_prop(tireurs.entite(2), StrToSym("nation1")), n7);  // made once
  EXPECT_EQ(AloToTexte(n7), "@XXX7");
  EXPECT_EQ(EntToInt(get_prop(n7, sym_cle())), 7);
  EXPECT_EQ(nations.nb_lignes(), 3);
  EXPECT_GE(nations.prochaine_cle, 8);
  EXPECT_EQ(trouver_entite(&nations, IntToEnt(7)), n7);
  EXPECT_EQ(AloToTexte(get_prop(tireurs.entite(3), StrToSym("nation1"))), "FRA");
  EXPECT_EQ(rapport_chargement().entites_perdues, 1);
  EXPECT_EQ(rapport_chargement().classes_perdues, "nation");

  // Resolving again finds objects where keys were expected; outside accumulation it is
  // logged.
  vider_lignes_console();
  remplacer_cles(&tireurs);
  bool trouve = false;
  for (const std::string& l : lignes_console())
    trouve = trouve || l.find("ERROR: 3 objects instead of keys in nation") != std::string::npos;
  EXPECT_TRUE(trouve);
  EXPECT_EQ(get_prop(tireurs.entite(1), StrToSym("nation1")), n7);
}

TEST_F(FichiersTables, ListsOfKeysResolve) {
  TFicheEntites& clubs = table_depuis("club",
                                      "{[cle 1] [classe club] [nom \"A\"]} \r\n"
                                      "{[cle 2] [classe club] [nom \"B\"]} \r\n\r\n");
  Alo* l = StrToAlo("(2 x 9 1)");
  remplacer_numeros_par_objets(l, StrToSym("club"));
  EXPECT_EQ(nieme(l, 0), clubs.entite(2));
  EXPECT_EQ(nieme(l, 1), StrToSym("x"));
  EXPECT_EQ(nieme(l, 2), nullptr);  // nothing is created
  EXPECT_EQ(nieme(l, 3), clubs.entite(1));
  liberer(l);

  Alo* triplets = StrToAlo("((1 a 2) (2 b) (3 c 5))");
  resoudre_cles_liste(triplets, StrToSym("club"));
  EXPECT_EQ(caddr(nieme(triplets, 0)), clubs.entite(2));
  EXPECT_EQ(longueur(nieme(triplets, 1)), 2);
  EXPECT_EQ(AloToTexte(caddr(nieme(triplets, 2))), "@XXX5");
  liberer(triplets);
}

// The network side as the main computer sees it: what was queued, and the stamps.
struct ReseauEnregistre : ServicesReseau {
  std::vector<std::string> envoyes;
  void envoyer_resultat_au_principal(const std::string& t) override { envoyes.push_back(t); }
};

std::string objet_xml(const std::string& texte_objet) {
  Alo* o = StrToAlo(texte_objet);
  std::string t;
  objetToXML(o, t);
  liberer(o);
  return "<Tireur " + t + " />";
}

TEST_F(FichiersTables, AnEntityResentByAnAuxiliaryStationIsMergedNotInsertedTwice) {
  TFicheEntites& t = table("tireur");
  ajouterEntite(&t, entite("tireur", "[nom \"LOCAL\"]"), false);
  const std::string envoi =
      objet_xml("{[cle 100000] [classe tireur] [nom \"NOUVEAU\"] [date_OED \"77\"] [intrus 1]}");
  mettre_a_jour_entite_recue(StrToSym("tireur"), envoi, "AUX1");
  ASSERT_EQ(t.nb_lignes(), 3);
  Alo* recu = t.entite(2);
  EXPECT_EQ(EntToInt(get_prop(recu, sym_cle())), 2);
  EXPECT_EQ(EntToInt(get_prop(recu, StrToSym("cle_aux"))), 100000);
  // Only the fields of the class entered the table.
  EXPECT_EQ(get_prop(recu, StrToSym("intrus")), nullptr);

  // The same entity sent again, changed: merged into its row.
  mettre_a_jour_entite_recue(
      StrToSym("tireur"),
      objet_xml("{[cle 100000] [classe tireur] [nom \"NOUVEAU\"] [prenom \"Paul\"]}"), "AUX1");
  ASSERT_EQ(t.nb_lignes(), 3);
  EXPECT_EQ(AloToTexte(get_prop(recu, StrToSym("prenom"))), "Paul");
  // Another auxiliary numbers from 100000 too: its entity is another one.
  mettre_a_jour_entite_recue(StrToSym("tireur"),
                             objet_xml("{[cle 100000] [classe tireur] [nom \"AUTRE\"]}"), "AUX2");
  ASSERT_EQ(t.nb_lignes(), 4);
  // A key of the main computer designates its own entity.
  mettre_a_jour_entite_recue(
      StrToSym("tireur"), objet_xml("{[cle 1] [classe tireur] [nom \"LOCAL\"] [prenom \"Ana\"]}"));
  ASSERT_EQ(t.nb_lignes(), 4);
  // (The table is sorted again after each entity received: find LOCAL by its name.)
  EXPECT_EQ(AloToTexte(get_prop(par_nom(t, "LOCAL"), StrToSym("prenom"))), "Ana");
  // Garbage is refused without touching the table.
  mettre_a_jour_entite_recue(StrToSym("tireur"), "<Tireur objet=\"{[cle \" />");
  EXPECT_EQ(t.nb_lignes(), 4);
}

TEST_F(FichiersTables, ReceivedAndLocalValuesCompareThroughKeys) {
  TFicheEntites& clubs = table_depuis("club", "{[cle 3] [classe club] [nom \"A\"]} \r\n\r\n");
  Alo* club = clubs.entite(1);
  Alo* recu = entite("tireur", "[club1 3] [nom \"X\"]");
  Alo* local = entite("tireur", "[nom \"X\"]");
  put_prop(local, club, StrToSym("club1"));
  EXPECT_TRUE(memes_valeurs(StrToSym("club"), IntToEnt(3), club));
  EXPECT_FALSE(memes_valeurs(StrToSym("club"), IntToEnt(4), club));
  EXPECT_FALSE(copier_champ_si_different(StrToSym("club"), recu, StrToSym("club1"), local));
  put_prop(recu, IntToEnt(9), StrToSym("club1"));
  EXPECT_TRUE(copier_champ_si_different(StrToSym("club"), recu, StrToSym("club1"), local));
  EXPECT_EQ(get_prop(local, StrToSym("club1")), IntToEnt(9));
  liberer(recu);
  liberer(local);
}

}  // namespace
}  // namespace valdore
