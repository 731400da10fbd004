// The entity table window as the container of its class: header and rows, accessors and
// lookups (with their indexes kept right across changes of the grid), the display of
// cells, the insertion of a row, and the lifetime of entities when tables are emptied.
#include "entities/entity_fixture.h"
#include "entities/field_values.h"
#include "entities/windows/table_view.h"
#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "services/pool_services.h"

namespace valdore {
namespace {

class TableEntites : public essai::TablesEssai {};

TEST_F(TableEntites, TheHeaderHoldsTheDisplayedFieldsAndTheClassLeadsToItsWindow) {
  TFicheEntites& t = table("club");
  EXPECT_EQ(fiche_table(sym("club")), &t);
  EXPECT_EQ(t.nb_lignes(), 1);
  const int n = longueur(t.champs_affiches);
  ASSERT_GT(n, 0);
  EXPECT_EQ(vue_table(t).StringGrid1.nb_colonnes(), n);
  for (int c = 0; c < n; ++c) EXPECT_EQ(t.champ_colonne(c), nieme(t.champs_affiches, c));
  EXPECT_EQ(t.champ_colonne(0), sym_nom());
  EXPECT_EQ(t.cle_ordre, sym("ordre_alpha"));
  EXPECT_EQ(t.prochaine_cle, 1);
  t.fermer();
  EXPECT_EQ(fiche_table(sym("club")), nullptr);
  EXPECT_FALSE(est_objet(val_symbole(sym("club"))));  // the description is detached
}

TEST_F(TableEntites, AnEmptyTableAndAMissingTableAnswerNothing) {
  TFicheEntites& t = table("tireur");
  for (Alo* classe : {static_cast<Alo*>(sym("tireur")), static_cast<Alo*>(sym("equipe"))}) {
    EXPECT_EQ(nb_entites(classe), 0);
    EXPECT_EQ(liste_entites(classe), nullptr);
    EXPECT_EQ(entite_ligne(classe, 1), nullptr);
    Alo* e = sym("x");
    EXPECT_EQ(ligne_par_nom(classe, "DUPONT", e), 0);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(cles_table(classe), nullptr);
    EXPECT_EQ(nb_avec_champ(classe, sym_nom()), 0);
  }
  EXPECT_EQ(t.entite(0), nullptr);
  Alo* e = nullptr;
  int ligne = 5;
  ligne_de_cle(&t, IntToEnt(0), e, ligne);
  EXPECT_EQ(ligne, -1);
}

TEST_F(TableEntites, InsertionGivesKeysAuxiliaryKeysAndBibsOnlyWhereNoneWasGiven) {
  put_prop(competition_, IntToEnt(1001), sym("prem_dossard"));
  TFicheEntites& t = table("tireur");
  t.inserer_ligne(entite("tireur", "[nom \"A\"]"));
  t.inserer_ligne(entite("tireur", "[nom \"B\"] [cle 99999]"));
  t.inserer_ligne(entite("tireur", "[nom \"C\"] [cle 100000]"));
  t.inserer_ligne(entite("tireur", "[nom \"D\"] [dossard 77]"));
  ASSERT_EQ(t.nb_lignes(), 5);
  EXPECT_EQ(vue_table(t).StringGrid1.lignes_fixes(), 1);
  EXPECT_EQ(vue_table(t).StringGrid1.ligne(), 4);  // the new row is current
  Alo* c = t.entite(3);
  EXPECT_EQ(EntToInt(get_prop(c, sym_cle())), 3);
  EXPECT_EQ(EntToInt(get_prop(c, sym("cle_aux"))), 100000);
  EXPECT_EQ(get_prop(t.entite(2), sym("cle_aux")), nullptr);
  EXPECT_EQ(EntToInt(get_prop(c, sym("dossard"))), 1003);  // prem_dossard + key - 1
  // A bib given with the entity (an imported file) stays.
  EXPECT_EQ(EntToInt(get_prop(t.entite(4), sym("dossard"))), 77);
  EXPECT_EQ(get_prop(c, sym_classe()), sym("tireur"));
  // Every cell of a row holds its entity; the stamp asks for a save.
  for (int col = 0; col < vue_table(t).StringGrid1.nb_colonnes(); ++col)
    EXPECT_EQ(vue_table(t).StringGrid1.objet(col, 3), c);
  EXPECT_TRUE(get_prop(c, sym("date_OED")));
  EXPECT_TRUE(a_sauvegarde_differee(&t));
  // Without prem_dossard, the convention: men's epee starts at 2001.
  put_prop(competition_, nullptr, sym("prem_dossard"));
  t.inserer_ligne(entite("tireur", "[nom \"E\"]"));
  EXPECT_EQ(EntToInt(get_prop(t.entite(5), sym("dossard"))), 2005);
}

TEST_F(TableEntites, AnAuxiliaryStationNumbersItsOwnEntitiesFrom100000) {
  fixer_mode_auxiliaire(true);
  EXPECT_EQ(table("club").prochaine_cle, PREMIERE_CLE_AUXILIAIRE);
  EXPECT_EQ(table("arbitre").prochaine_cle, 1);
}

TEST_F(TableEntites, LookupsAnswerAsAScanFromTheTop) {
  TFicheEntites& t = table("tireur");
  for (const char* n :
       {"[nom \"Dupont\"] [prenom \"A\"] [licence \"L1\"]", "[nom \"MARTIN\"] [licence \"L1\"]",
        "[nom \"dupont\"] [prenom \"B\"] [licence \"L2\"]"})
    t.inserer_ligne(entite("tireur", n));
  Alo* e = nullptr;
  EXPECT_EQ(ligne_par_nom(sym("tireur"), "DUPONT", e), 1);  // the upper one, case ignored
  EXPECT_EQ(e, t.entite(1));
  EXPECT_EQ(entite_par_champ(sym("tireur"), sym("licence"), "L1"), t.entite(2));  // the lower one
  EXPECT_EQ(entite_par_champ(sym("tireur"), sym("licence"), "l1"), nullptr);      // exactly
  EXPECT_EQ(entite_par_nom(sym("tireur"), StrToChaine("martin"), e), 2);

  // trouver_entite: an entity of the class even outside the grid, a key, nothing for 0.
  Alo* dehors = entite("tireur", "[nom \"X\"]");
  EXPECT_EQ(trouver_entite(&t, dehors), dehors);
  EXPECT_EQ(trouver_entite(&t, IntToEnt(3)), t.entite(3));
  EXPECT_EQ(trouver_entite(&t, IntToEnt(0)), nullptr);
  EXPECT_EQ(trouver_entite(&t, StrToChaine("3")), nullptr);  // strict equality
  liberer(dehors);
  int ligne = 0;
  Alo* cle = nullptr;
  ligne_de_cle_objet(&t, t.entite(2), e, ligne, cle);
  EXPECT_EQ(ligne, 2);
  EXPECT_EQ(cle, IntToEnt(2));
}

TEST_F(TableEntites, LookupsFollowTheGridWhenOtherCodeMovesRowsOrChangesNamesAndKeys) {
  TFicheEntites& t = table("club");
  for (const char* n : {"A", "B", "C", "D"})
    t.inserer_ligne(entite("club", std::string("[nom \"") + n + "\"]"));
  Alo* e = nullptr;
  ASSERT_EQ(ligne_par_nom(sym("club"), "c", e), 3);
  ASSERT_EQ(trouver_entite(&t, IntToEnt(3)), t.entite(3));
  // Sorting rows (as the order menu does) moves them under the indexes.
  vue_table(t).StringGrid1.ordonner_lignes(1, {3, 2, 1, 0});
  EXPECT_EQ(ligne_par_nom(sym("club"), "c", e), 2);
  Alo* d = nullptr;
  int ligne = 0;
  ligne_de_cle(&t, IntToEnt(4), d, ligne);
  EXPECT_EQ(ligne, 1);
  // Deleting a row through the grid.
  Alo* enlevee = t.entite(1);
  vue_table(t).StringGrid1.supprimer_ligne(1);
  t.lacher_entite(enlevee);
  EXPECT_EQ(ligne_par_nom(sym("club"), "c", e), 1);
  EXPECT_EQ(trouver_entite(&t, IntToEnt(4)), nullptr);
  // A name changed and its row redisplayed; a key changed through the table.
  put_prop(t.entite(1), StrToChaine("Z"), sym_nom());
  t.afficher_ligne(1);
  EXPECT_EQ(ligne_par_nom(sym("club"), "C", e), 0);
  EXPECT_EQ(ligne_par_nom(sym("club"), "z", e), 1);
  fixer_cle_entite(t, t.entite(2), 40);
  EXPECT_EQ(trouver_entite(&t, IntToEnt(40)), t.entite(2));
  EXPECT_EQ(trouver_entite(&t, IntToEnt(2)), nullptr);
  // A key written behind the table's back is never answered for the wrong row.
  put_prop(t.entite(3), IntToEnt(41), sym_cle());
  EXPECT_EQ(trouver_entite(&t, IntToEnt(1)), nullptr);
}

TEST_F(TableEntites, CellsShowDisplayTexts) {
  TFicheEntites& t = table("arbitre");
  t.inserer_ligne(entite("arbitre", "[nom \"Dupont\"] [pass \"   \"] [presence absent]"));
  t.inserer_ligne(entite("arbitre", "[nom \"Durand\"] [pass \"secret\"] [groupe \"b\"]"));
  auto cellule = [&](int ligne, const char* champ) {
    for (int c = 0; c < vue_table(t).StringGrid1.nb_colonnes(); ++c)
      if (t.champ_colonne(c) == sym(champ)) return vue_table(t).StringGrid1.cellule(c, ligne);
    return std::string("?no column?");
  };
  EXPECT_EQ(cellule(1, "nom"), "DUPONT");  // style majuscule
  EXPECT_EQ(cellule(1, "pass"), "   ");    // blanks are shown as they are
  EXPECT_EQ(cellule(2, "pass"), "********");
  EXPECT_EQ(cellule(1, "presence"), "absent");  // the text of an enumerated value
  EXPECT_EQ(cellule(2, "groupe"), "B");
  EXPECT_TRUE(arbitres_ont_groupes());
  // The texts are never read back: changing one changes nothing.
  vue_table(t).StringGrid1.fixer_cellule(0, 2, "AUTRE");
  EXPECT_EQ(AloToTexte(get_prop(t.entite(2), sym_nom())), "Durand");
  t.afficher_tout();
  EXPECT_EQ(vue_table(t).StringGrid1.cellule(0, 2), "DURAND");
}

// The whole table written at once (as an opening does) shows every cell as a row written
// alone does, the computed columns (a rule of the field's description) among them.
TEST_F(TableEntites, TheWholeTableShowsWhatEachRowShowsComputedColumnsToo) {
  TFicheEntites& t = table("tireur");
  t.inserer_ligne(entite("tireur", "[nom \"Martin\"] [prenom \"Luc\"] [date_nais ~3/4/2001]"));
  t.inserer_ligne(entite("tireur", "[nom \"Petit\"] [prenom \"Eve\"] [presence present]"));
  int calculees = 0;
  std::vector<std::string> avant;
  for (int l = 1; l <= 2; ++l)
    for (int c = 0; c < vue_table(t).StringGrid1.nb_colonnes(); ++c) {
      if (l == 1 && t.champ_colonne(c) && regle_du_champ(sym("tireur"), t.champ_colonne(c)))
        ++calculees;
      avant.push_back(vue_table(t).StringGrid1.cellule(c, l));
      vue_table(t).StringGrid1.fixer_cellule(c, l, "?");
    }
  ASSERT_GT(calculees, 0) << "no computed column in the fencers' table";
  t.afficher_tout();
  size_t i = 0;
  for (int l = 1; l <= 2; ++l)
    for (int c = 0; c < vue_table(t).StringGrid1.nb_colonnes(); ++c, ++i)
      EXPECT_EQ(vue_table(t).StringGrid1.cellule(c, l), avant[i]) << l << " " << c;
}

TEST_F(TableEntites, ListsCountsAndDistinctValues) {
  TFicheEntites& t = table("tireur");
  for (const char* n :
       {"[nom \"A\"] [presence present] [sexe masculin] [coach \"X\"]",
        "[nom \"B\"] [sexe feminin] [presence absent] [coach \"Y\"]",
        "[nom \"C\"] [presence present] [sexe feminin] [coach \"X\"] [status abandon]",
        "[nom \"D\"] [presence present] [sexe masculin]"})
    t.inserer_ligne(entite("tireur", n));
  Alo* presents = entites_presentes(sym("tireur"));
  EXPECT_EQ(longueur(presents), 3);
  EXPECT_EQ(nieme(presents, 1), t.entite(3));
  liberer_cellules(presents);
  EXPECT_EQ(nb_presents_par_sexe(), std::make_pair(2, 1));
  EXPECT_EQ(nb_avec_champ(sym("tireur"), sym("coach")), 3);
  // Each text once, ordered by the row of its last occurrence.
  Alo* v = valeurs_distinctes_champ(sym("tireur"), sym("coach"));
  EXPECT_EQ(ListeToStr(v), "( y x _)");
  liberer_cellules(v);
  // Keys ascending, whatever the order of the rows.
  vue_table(t).StringGrid1.ordonner_lignes(1, {2, 0, 3, 1});
  Alo* cles = cles_table(sym("tireur"));
  EXPECT_EQ(ListeToStr(cles), "( 1 2 3 4)");
  liberer_cellules(cles);
  // The status that ends participation, as the pools layer tells it.
  struct Statuts : ServicesPoules {
    bool est_hors_combat(Alo* s) override { return s == StrToSym("abandon"); }
  } statuts;
  installer_services_poules(&statuts);
  EXPECT_EQ(nb_statut_fin(sym("tireur")), 1);
  installer_services_poules(nullptr);
}

TEST_F(TableEntites, MultiCompetitionBasesSelectTheCompetitorsOfOneCompetition) {
  TFicheEntites& t = table("tireur");
  t.inserer_ligne(entite("tireur", "[nom \"A\"] [idcompetition \"EPEE-H\"]"));
  t.inserer_ligne(entite("tireur", "[nom \"B\"] [idcompetition \"sabre\"] [presence absent]"));
  t.inserer_ligne(entite("tireur", "[nom \"C\"] [idcompetition \"epee-h\"]"));
  auto compter = [](Alo* l) {
    const int n = longueur(l);
    liberer_cellules(l);
    return n;
  };
  EXPECT_EQ(compter(entites_de_competition(sym("tireur"), "epee-h")), 3);  // not in mode_multi
  fixer_modes_application(false, false, true);
  EXPECT_EQ(compter(entites_de_competition(sym("tireur"), "Epee-H")), 2);
  EXPECT_EQ(compter(entites_de_competition(sym("tireur"), "TOUS")), 3);
  EXPECT_EQ(compter(entites_de_competition(sym("tireur"), "")), 3);
  EXPECT_EQ(compter(presents_de_competition(sym("tireur"), "sabre")), 0);
  fixer_modes_application(false, false, false);
}

TEST_F(TableEntites, EmptiedTablesNeverLeaveDanglingAffiliations) {
  TFicheEntites& nations = table("nation");
  TFicheEntites& clubs = table("club");
  TFicheEntites& tireurs = table("tireur");
  nations.inserer_ligne(entite("nation", "[nom \"FRA\"]"));
  clubs.inserer_ligne(entite("club", "[nom \"PARIS\"]"));
  put_prop(clubs.entite(1), nations.entite(1), sym("nation1"));
  tireurs.inserer_ligne(entite("tireur", "[nom \"A\"]"));
  Alo* club = clubs.entite(1);
  put_prop(tireurs.entite(1), club, sym("club1"));
  put_prop(tireurs.entite(1), nations.entite(1), sym("nation1"));
  Alo* liste = liste_entites(sym("tireur"));

  // The affiliation tables go first: what the fencer points to stays alive.
  nations.vider();
  clubs.vider();
  EXPECT_EQ(nb_entites(sym("club")), 0);
  EXPECT_EQ(AloToTexte(get_prop(get_prop(car(liste), sym("club1")), sym("nation1"))), "FRA");
  tireurs.vider();
  // Still held by the list.
  EXPECT_EQ(AloToTexte(car(liste)), "A");
  liberer(liste);  // the last holder: the fencer, its club and nation are freed now
}

TEST_F(TableEntites, TablesDestroyedAffiliationsFirstFreeEveryEntity) {
  const auto avant = compteur(Genre::objet);
  charger_competition(essai::dossier_competition_essai());
  ASSERT_GT(compteur(Genre::objet).crees, avant.crees);
  // Nations, leagues and clubs go before the fencers and referees that point to them.
  while (!tables_.empty()) tables_.erase(tables_.begin());
  const auto apres = compteur(Genre::objet);
  EXPECT_EQ(apres.crees - avant.crees, apres.liberes - avant.liberes);
}

TEST_F(TableEntites, PendingSaveCountersAreReportedToTheSaving) {
  struct Sauvegardes : ServicesPoules {
    std::vector<std::pair<int, std::string>> echecs, faites;
    void signaler_echec_sauvegarde(int n, const std::string& f, int, const std::string&) override {
      echecs.emplace_back(n, f);
    }
    void signaler_sauvegarde_faite(int n, const std::string& f) override {
      faites.emplace_back(n, f);
    }
  } s;
  installer_services_poules(&s);
  TFicheEntites& t = table("club");
  EXPECT_FALSE(a_sauvegarde_differee(&t));
  noter_sauvegarde_differee(&t, "club.txt", "locked");
  noter_sauvegarde_differee(&t, "club.txt", "locked");
  EXPECT_EQ(s.echecs.back(), std::make_pair(2, std::string("club.txt")));
  fin_sauvegarde_differee(&t, "club.txt");
  EXPECT_EQ(s.faites.back(), std::make_pair(2, std::string("club.txt")));
  EXPECT_FALSE(a_sauvegarde_differee(&t));
  compter_sauvegarde_differee(&t);
  EXPECT_TRUE(compteur_sauvegarde_positif(&t));
  effacer_sauvegarde_differee(&t);
  EXPECT_FALSE(compteur_sauvegarde_positif(&t));
  installer_services_poules(nullptr);
}

}  // namespace
}  // namespace valdore
