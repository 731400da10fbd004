// The formula model and the phase state: the phase triple and fixer_etat_formule by station,
// the lookups of rounds, series and tables on a laid-out formula (with the active tables of
// the tables engine), table names, numbers and the texts of the formula.
#include "base/text_helpers.h"
#include "competition/current_competition.h"
#include "lang/messages.h"
#include "pools/formula.h"
#include "pools/formula_fixture.h"
#include "services/table_services.h"

namespace valdore {
namespace {

// Each test begins on the new formula made by FormuleEssai::SetUp, with the console queue emptied
// and the state-change mark taken, so the lines and marks a test finds are those it caused itself.
class ModeleFormule : public essai::FormuleEssai {
 protected:
  void TearDown() override { FormuleEssai::TearDown(); }
};

// The tables engine's active tables, as a test sets them.
struct TableauxActifs : ServicesTableaux {
  // Held through one reference count of its own; null until fixer is first called.
  Alo* actifs = nullptr;
  ~TableauxActifs() override { dereferencer(actifs); }
  // Gives up the count on the former list before taking one on the new, so a pointer got earlier
  // from tableaux_actifs must not be used after this call.
  void fixer(const std::string& texte) {
    dereferencer(actifs);
    actifs = StrToAlo(texte);
    incr_compte(actifs);
  }
  // Lends the list without adding a count, so the caller must not release it.
  Alo* tableaux_actifs() override { return actifs; }
};

TEST_F(ModeleFormule, ThePhaseIsReadWithItsDefaultsAndChangedOnlyWhenItDiffers) {
  Alo* phase = nullptr;
  Alo* etape = nullptr;
  // Starts at -1 so that the 0 expected below can only come from etat_formule writing it.
  int tour = -1;
  // put_prop takes the value before the key; here null clears the phase.
  put_prop(formule(), nullptr, sym("etat"));
  etat_formule(phase, etape, tour);
  EXPECT_EQ(phase, sym("debut"));
  EXPECT_EQ(etape, nullptr);
  EXPECT_EQ(tour, 0);
  // The default belongs to etat_formule alone: etat_courant gives back the stored null, not debut.
  EXPECT_EQ(etat_courant(), nullptr);
  EXPECT_EQ(tour_courant(), 0);

  const int avant = get_prop_entier(competition_, sym("NoDerModif"));
  EXPECT_TRUE(fixer_etat_formule(sym("poules"), sym("constitution"), 1));
  // Phase, step and round change together but count as one modification.
  EXPECT_EQ(get_prop_entier(competition_, sym("NoDerModif")), avant + 1);
  // Reading the mark also clears it, which is what lets the later check prove that a repeated call
  // sets no new one.
  EXPECT_TRUE(prendre_changement_etat());
  EXPECT_TRUE(en_phase_poules());
  EXPECT_EQ(tour_courant(), 1);
  // the same values again: nothing written, nothing marked
  EXPECT_FALSE(fixer_etat_formule(sym("poules"), sym("constitution"), 1));
  EXPECT_EQ(get_prop_entier(competition_, sym("NoDerModif")), avant + 1);
  EXPECT_FALSE(prendre_changement_etat());
  // an auxiliary station follows the main computer: nothing stored
  fixer_mode_auxiliaire(true);
  // The result is true even though nothing is stored, so on an auxiliary station it does not tell
  // whether the formula changed.
  EXPECT_TRUE(fixer_etat_formule(sym("tableaux"), sym("en_cours"), 3));
  EXPECT_EQ(etat_courant(), sym("poules"));
  fixer_mode_auxiliaire(false);

  // a missing step in the pools is logged
  put_prop(formule(), nullptr, sym("etatTour"));
  // The phase is still poules, since the auxiliary call stored nothing, and a null step is an
  // anomaly in that phase.
  etat_formule(phase, etape, tour);
  // The whole queue is searched because the earlier steps may have left lines of their own.
  bool vu = false;
  for (const std::string& l : lignes_console())
    vu = vu || l.find("### etatTour=nil") != std::string::npos;
  EXPECT_TRUE(vu);
}

TEST_F(ModeleFormule, ANewFormulaStartsAtTheBeginningWithTheDictionaryDefaults) {
  Alo* f = formule();
  EXPECT_EQ(get_prop(f, sym("etat")), sym("debut"));
  EXPECT_EQ(get_prop_entier(f, sym("nombre_entites")), 100);
  EXPECT_EQ(get_prop(f, sym("entree_progressive")), sym("non"));
  // a refresh of the formula marks the competition modified
  const int avant = get_prop_entier(competition_, sym("NoDerModif"));
  rafraichir_formule();
  // Only a rise is required here, not exactly one modification as for a phase change.
  EXPECT_GT(get_prop_entier(competition_, sym("NoDerModif")), avant);
}

TEST_F(ModeleFormule, RoundsAreReachedByNumber) {
  EXPECT_TRUE(formule_vide());
  EXPECT_EQ(nb_entites_fin_poules(), 100);  // the formula's entrants without rounds
  EXPECT_EQ(nb_classes_fin(), 1);
  Alo* t1 = ligne("tour_de_poules", "[numero 1] [nombre_poules 7] [entites_fin 32]");
  Alo* t2 = ligne("tour_de_poules", "[numero 2] [nombre_poules 4] [entites_fin 16]");
  EXPECT_FALSE(formule_vide());
  EXPECT_EQ(nb_tours_poules(), 2);
  // Rounds are numbered from 1; 0 and the number after the last both give null.
  EXPECT_EQ(tour_de_poules_no(0), nullptr);
  EXPECT_EQ(tour_de_poules_no(1), t1);
  EXPECT_EQ(tour_de_poules_no(2), t2);
  EXPECT_EQ(tour_de_poules_no(3), nullptr);
  EXPECT_EQ(nb_poules_tour(1), 7);
  // The last round decides: 16 from round 2, not 32 from round 1.
  EXPECT_EQ(nb_entites_fin_poules(), 16);
  EXPECT_EQ(nb_classes_fin(), 16);  // no series: the last round's end count

  put_prop(formule(), sym("oui"), sym("dernier_tour_par_niveau"));
  // The property sits on the formula but applies to its last round only, here number 2.
  EXPECT_FALSE(est_dernier_tour_par_niveau(1));
  EXPECT_TRUE(est_dernier_tour_par_niveau(2));
  EXPECT_FALSE(dernier_tour_par_niveau_courant());  // debut with two rounds
  fixer_etat_formule(sym("poules"), sym("en_cours"), 2);
  EXPECT_TRUE(dernier_tour_par_niveau_courant());
  fixer_etat_formule(sym("tableaux"), sym("constitution"), 3);
  // The stored round is 3 but the formula has two, so the answer falls back to 2. The by-level
  // question is still false, the phase being tableaux.
  EXPECT_EQ(tour_ou_dernier(), 2);
  EXPECT_FALSE(dernier_tour_par_niveau_courant());
}

TEST_F(ModeleFormule, NumbersAndTableNames) {
  // Zero and negative numbers give 1 and 0 without being powers of two, while 1 is one. Other
  // values round up: 33 gives 64, whose exponent is 6.
  struct {
    int n, p2sup, log2;
    bool puissance;
  } cas[] = {{-3, 1, 0, false},  {0, 1, 0, false},  {1, 1, 0, true},    {2, 2, 1, true},
             {33, 64, 6, false}, {64, 64, 6, true}, {65, 128, 7, false}};
  for (auto c : cas) {
    EXPECT_EQ(puissance2_superieure(c.n), c.p2sup) << c.n;
    EXPECT_EQ(log2_superieur(c.n), c.log2) << c.n;
    EXPECT_EQ(est_puissance2(c.n), c.puissance) << c.n;
  }
  EXPECT_EQ(puissance2(5), 32);

  EXPECT_EQ(nom_tableau(sym("a"), 32), sym("a32"));
  Alo* suite = nullptr;
  int taille = -1;
  // The letter is lowered and the digits become the size, so A32 and a32 name the same table.
  decomposer_nom_tableau(sym("A32"), suite, taille);
  EXPECT_EQ(suite, sym("a"));
  EXPECT_EQ(taille, 32);
  // A name without digits is a bare series: size 0 replaces the 32 left by the call before.
  decomposer_nom_tableau(sym("a"), suite, taille);
  EXPECT_EQ(suite, sym("a"));
  EXPECT_EQ(taille, 0);
  // A null name still writes both outputs, so no earlier value survives.
  decomposer_nom_tableau(nullptr, suite, taille);
  EXPECT_EQ(suite, nullptr);
  EXPECT_EQ(taille, 0);
  EXPECT_EQ(suite_du_nom_tableau(sym("b16")), sym("b"));
}

TEST_F(ModeleFormule, SeriesAndTablesOfALaidOutFormula) {
  Alo* a = serie("a", {"classement_initial 1-64"});
  Alo* b = serie("b", {"battus_tableau a4"});
  put_prop(b, sym("progression_naturelle"), sym("critere_constitution"));
  // The 32 losers of a64 open c at c32. With 4 qualified, c stops at c8, whose four winners are
  // kept, and never reaches c2.
  Alo* c = serie("c", {"battus_tableau a64"}, 4, 2);
  // The lookups below rely on what this check lays out from the series rows, so the test stops
  // here if it fails.
  ASSERT_TRUE(verifier_formule(nullptr, false));

  EXPECT_EQ(nb_suites_tableaux(), 3);
  EXPECT_EQ(suite_tableaux_de(sym("b")), b);
  EXPECT_EQ(suite_tableaux_de(sym("z")), nullptr);
  EXPECT_EQ(ligne_suite_tableaux(sym("c")), 3);
  EXPECT_EQ(ligne_suite_tableaux(sym("z")), -1);
  // Three series less b, the one with natural progression.
  EXPECT_EQ(nb_suites_non_naturelles(), 2);
  EXPECT_EQ(description_tableau_de(sym("A32")), tab("a32"));
  EXPECT_EQ(description_tableau_de(sym("a128")), nullptr);

  EXPECT_EQ(tableau_suivant(sym("a32")), sym("a16"));
  EXPECT_EQ(tableau_suivant(sym("a2")), nullptr);
  EXPECT_EQ(dernier_tableau_de_suite(sym("a")), sym("a2"));
  // Any table name of the series will do in place of its letter, and the answer follows the
  // qualified count: c8, not c2.
  EXPECT_EQ(dernier_tableau_de_suite(sym("c32")), sym("c8"));
  EXPECT_TRUE(est_dernier_tableau(sym("c8")));
  EXPECT_FALSE(est_dernier_tableau(sym("c16")));

  int exemptes = -1, vainqueurs = -1;
  exemptes_et_qualifies_tableau(sym("a32"), exemptes, vainqueurs);
  EXPECT_EQ(exemptes, 0);
  EXPECT_EQ(vainqueurs, 16);
  // The 2 is the series' entites_exemptees; the four winners are half of the table of 8.
  exemptes_et_qualifies_tableau(sym("c8"), exemptes, vainqueurs);
  EXPECT_EQ(exemptes, 2);
  EXPECT_EQ(vainqueurs, 4);
  exemptes_et_qualifies_tableau(sym("a2"), exemptes, vainqueurs);
  EXPECT_EQ(vainqueurs, 1);

  EXPECT_EQ(premier_tableau_des_battus(sym("a4")), sym("b2"));  // b has natural progression
  // c does take the losers of a64, but it has no natural progression, so no table is named.
  EXPECT_EQ(premier_tableau_des_battus(sym("a64")), nullptr);
  EXPECT_TRUE(suite_naturelle(sym("b2")));
  EXPECT_FALSE(suite_naturelle(sym("a2")));

  // The sign gives the order, negative when the first table comes before. The magnitude is 1
  // within a series and 2 between series, where the letter outweighs the size: a32 comes before
  // b64.
  EXPECT_EQ(comparer_tableaux(sym("a64"), sym("a32")), -1);
  EXPECT_EQ(comparer_tableaux(sym("a32"), sym("a64")), 1);
  EXPECT_EQ(comparer_tableaux(sym("a32"), sym("b64")), -2);
  EXPECT_EQ(comparer_tableaux(sym("b2"), sym("a32")), 2);
  EXPECT_EQ(comparer_tableaux(sym("a32"), sym("A32")), 0);

  EXPECT_EQ(nom_phase_tableau(sym("a2")), majuscule_initiale(texte("finale")));
  // A description row is accepted as well as a table name.
  EXPECT_EQ(nom_phase_tableau(tab("a64")), "Tableau de 64");
  EXPECT_EQ(nom_phase_tableau(nullptr), "");
  (void)a;
}

// A formula read from its files before any check has no nomSy yet: its letter is its nom.
TEST_F(ModeleFormule, SeriesAreFoundByTheirLetterBeforeAnyCheck) {
  Alo* a = ligne("suite_tableaux", "[nom A] [LesTableaux (a8 a4 a2)]");
  // The stored letter is a capital A, yet the lower-case symbol finds it.
  EXPECT_EQ(suite_tableaux_de(sym("a")), a);
  EXPECT_EQ(tableau_suivant(sym("a8")), sym("a4"));
  EXPECT_EQ(ligne_suite_tableaux(sym("a")), 1);
}

TEST_F(ModeleFormule, ActiveTablesComeFromTheTablesEngine) {
  serie("a", {"classement_initial 1-48"});
  ASSERT_TRUE(verifier_formule(nullptr, false));
  TableauxActifs actifs;
  installer_services_tableaux(&actifs);
  actifs.fixer("(a32 a16 a8 a4 a2)");  // 48 entrants: the table of 64 is not fenced
  EXPECT_EQ(premier_tableau_actif_de_suite(sym("a")), sym("a32"));
  EXPECT_EQ(premier_tableau_actif_de_suite(sym("a8")), sym("a32"));
  EXPECT_TRUE(est_premier_tableau_actif(sym("a32")));
  EXPECT_FALSE(est_premier_tableau_actif(sym("a64")));
  // The table asked about need not be active itself: a64 is not fenced, and the next active one is
  // a32.
  EXPECT_EQ(tableau_suivant_actif(sym("a64")), sym("a32"));
  EXPECT_EQ(tableau_suivant_actif(sym("a2")), nullptr);
  EXPECT_EQ(tableau_actif_precedent(sym("a16")), sym("a32"));
  EXPECT_EQ(tableau_actif_precedent(sym("a32")), nullptr);
  // Nothing active comes before a64, so an inactive table gives null here as the first active one
  // does.
  EXPECT_EQ(tableau_actif_precedent(sym("a64")), nullptr);

  // the number ranked at the end: the winners of the last active table of group 1
  Alo* l = StrToAlo("(a32 a16 a8 a4 a2)");
  // nb_classes_fin is fed from this property of the competition, set apart from the list the
  // installed services return.
  put_prop(competition_, l, sym("tableauxActifs"));
  // The last table is a2, which has a single winner.
  EXPECT_EQ(nb_classes_fin(), 1);

  // tables by level: "Phase k" counted from the first active table, at most the levels
  put_prop(formule(), IntToEnt(4), sym("tableaux_par_niveau"));
  EXPECT_TRUE(avec_tableaux_par_niveau());
  EXPECT_EQ(nb_niveaux_tableaux(), 2);
  EXPECT_EQ(nom_phase_tableau(sym("a32")), texte_maj("phase") + " 1");
  EXPECT_EQ(nom_phase_tableau(sym("a16")), texte_maj("phase") + " 2");
  // Only two levels exist, so a8, third from the first active table, falls outside them and gets
  // number 0.
  EXPECT_EQ(nom_phase_tableau(sym("a8")), texte_maj("phase") + " 0");
  EXPECT_EQ(texte_tableaux_par_niveau(), message("tableaux_par_niveau", IntToEnt(4)));
  put_prop(formule(), nullptr, sym("tableaux_par_niveau"));
  // Without the property the count is 100, not 0, so it cannot serve as a test for tables by
  // level.
  EXPECT_EQ(nb_niveaux_tableaux(), 100);
  // The installed services are a local object, so they are withdrawn before it goes out of scope
  // and leaves a dangling pointer.
  installer_services_tableaux(nullptr);
}

TEST_F(ModeleFormule, TextsOfTheFormula) {
  Alo* t = ligne("tour_de_poules", "[numero 1] [nombre_poules 4] [entites_dans_poules 23]");
  Alo* trois_de_six = StrToAlo("(3 6)");
  Alo* un_de_cinq = StrToAlo("(1 5)");
  // 23 fencers in 4 pools make three pools of 6 and one of 5, since 18 + 5 = 23.
  EXPECT_EQ(texte_repartition_poules(t), message("x_poule", IntToEnt(4)) + " (" +
                                             message("x_poule_de", trois_de_six) + ", " +
                                             message("x_poule_de", un_de_cinq) + ")");
  liberer(trois_de_six);
  liberer(un_de_cinq);
  EXPECT_EQ(texte_repartition_poules(t), "4 poules (3 poules de 6, 1 poule de 5)");
  put_prop(t, IntToEnt(24), sym("entites_dans_poules"));
  // 24 divides evenly by 4, so the text shortens to a single size with no brackets.
  EXPECT_EQ(texte_repartition_poules(t), "4 poules de 6");
  put_prop(t, IntToEnt(0), sym("nombre_poules"));
  // With no pools there is nothing to share out, and the text is empty.
  EXPECT_EQ(texte_repartition_poules(t), "");

  EXPECT_EQ(texte_decalage(t), "");
  put_prop(t, sym("club"), sym("critere_decal_1"));
  put_prop(t, sym("nation"), sym("critere_decal_3"));
  // Criterion 2 is left unset between 1 and 3: the gap is skipped and does not end the list.
  EXPECT_EQ(texte_decalage(t), texte_maj("decalage_par") + " : " + texte_pluriel("club") + ", " +
                                   texte_pluriel("nation"));
  put_prop(t, IntToEnt(3), sym("limite_decal"));
  EXPECT_EQ(texte_decalage(t), texte_maj("decalage_par") + " : " + texte_pluriel("club") + ", " +
                                   texte_pluriel("nation") + ", " +
                                   message("limite_a", IntToEnt(3)));

  EXPECT_EQ(texte_il_y_a(20, 20, 0), message_nombre("il_y_a", sym("tireur"), 20, nullptr));
  // The 24 at the start are the 20 present plus the 4 exempted. Accented letters are single
  // Latin-1 bytes, written as escapes.
  EXPECT_EQ(texte_il_y_a(20, 24, 4), "il y a 20 tireurs (24 au d\xE9part, il y a 4 exempt\xE9s)");
  EXPECT_EQ(texte_il_y_a(1, 1, 0), "il y a 1 tireur");

  put_prop(competition_, StrToChaine(" FIE "), sym("championnat"));
  // Blanks around the stored name are dropped and its case lowered before it is compared.
  EXPECT_EQ(championnat(), "fie");
  EXPECT_TRUE(championnat_fie());
  EXPECT_TRUE(compe_internationale());
  put_prop(competition_, StrToChaine("ffe"), sym("championnat"));
  EXPECT_FALSE(compe_internationale());
  put_prop(competition_, sym("international"), sym("domaine_compe"));
  // The domain alone is enough: the championship is still ffe, which was not international just
  // above.
  EXPECT_TRUE(compe_internationale());

  EXPECT_EQ(AloToStr(tables_formule()),
            "(tour_de_poules suite_tableaux description_tableau multi_affichage)");
  // Both calls return the same list object, so a caller must not free or alter it.
  EXPECT_EQ(tables_formule(), tables_formule());
}

}  // namespace
}  // namespace valdore
