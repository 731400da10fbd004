// The two-list dialog: line texts, moves that keep the order, N at random, and the dialog as
// the user drives it.
#include "entities/entity_fixture.h"
#include "entities/windows/multi_selection.h"
#include "platform/random_source.h"
#include "ui/typed_edit_fields.h"

namespace valdore {
namespace {

// Five fencers with the same first name and nation, so that their lines differ by the name alone.
class SelectionMultiple : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    t_ = &table("tireur");
    Alo* fra = entite("nation", "[nom \"FRA\"]");
    nations_.push_back(fra);
    // The order is deliberately not alphabetical: a list in grid order reads E, A, D, B, C and
    // cannot be confused with a sorted one.
    for (const char* n : {"E", "A", "D", "B", "C"}) {
      Alo* e = entite("tireur", std::string("[nom \"") + n + "\"] [prenom \"Jo\"]");
      put_prop(e, fra, StrToSym("nation1"));
      ajouterEntite(t_, e, false);
    }
  }
  void TearDown() override { essai::TablesEssai::TearDown(); }
  TFicheEntites* t_ = nullptr;
  std::vector<Alo*> nations_;
};

TEST_F(SelectionMultiple, LineTextsByDisplayMode) {
  Alo* a = par_nom(*t_, "A");
  LargeursLignes l = largeurs_lignes({a});
  // Mode 1 puts the nation after the name, mode 0 leaves it out, and nation1 given as the field
  // puts it in front.
  EXPECT_EQ(texte_ligne_selection(a, 1, nullptr, false, l), "A Jo - FRA");
  EXPECT_EQ(texte_ligne_selection(a, 0, StrToSym("nation1"), false, l), "FRA A Jo");
  EXPECT_EQ(texte_ligne_selection(a, 0, nullptr, false, l), "A Jo");
  put_prop(a, StrToChaine("G1"), StrToSym("groupe"));
  EXPECT_EQ(texte_ligne_selection(a, 1, nullptr, false, l),
            "A Jo - FRA - " + texte("groupe") + " G1");
  // With the last flag set, the nation leads even though no field is given, and the group just
  // added does not appear.
  EXPECT_EQ(texte_ligne_selection(a, 0, nullptr, true, l), "FRA A Jo");
}

TEST(DeplacerLignes, NonAdjacentLinesKeepTheirOrderAtTheEnd) {
  BoiteListe g("g"), d("d");
  g.fixer_multi_selection(true);
  d.fixer_multi_selection(true);
  for (const char* t : {"1", "2", "3", "4", "5"}) g.ajouter(t);
  d.ajouter("x");
  g.fixer_selectionne(0, true);
  g.fixer_selectionne(2, true);
  g.fixer_selectionne(4, true);
  EXPECT_EQ(deplacer_lignes(g, d, true), 3);
  ASSERT_EQ(d.nombre(), 4);
  EXPECT_EQ(d.texte(1) + d.texte(2) + d.texte(3), "135");
  // The moved lines arrive selected, while the "x" that was already there is not.
  EXPECT_TRUE(d.selectionne(1) && d.selectionne(3) && !d.selectionne(0));
  EXPECT_EQ(g.texte(0) + g.texte(1), "24");
  // One line moved by the button: the source selects the line now at its place.
  g.fixer_selectionne(0, true);
  deplacer_lignes(g, d, true);
  EXPECT_EQ(g.texte(0), "4");
  EXPECT_TRUE(g.selectionne(0));
}

TEST(NAuHasard, NLargerThanTheListTakesEveryone) {
  std::vector<Alo*> v;
  for (int i = 1; i <= 5; ++i) v.push_back(IntToEnt(i));
  SourceHasard::commune().semer(7);
  EXPECT_EQ(n_au_hasard(v, 9).size(), 5u);
  const auto trois = n_au_hasard(v, 3);
  EXPECT_EQ(trois.size(), 3u);
  SourceHasard::commune().semer(7);
  // The same sequence of calls is replayed after seeding, including the first draw of 9, because
  // the draw of 3 was made after it.
  n_au_hasard(v, 9);
  EXPECT_EQ(n_au_hasard(v, 3), trois);  // reproducible from the seed
  // Least active first; ties in any order.
  const auto moins = n_moins_actifs(v, {5, 1, 3, 1, 9}, 2);
  ASSERT_EQ(moins.size(), 2u);
  EXPECT_TRUE((moins[0] == v[1] && moins[1] == v[3]) || (moins[0] == v[3] && moins[1] == v[1]));
}

TEST_F(SelectionMultiple, TheDialogReturnsTheRightListOrNothing) {
  Alo* deja = liste1(par_nom(*t_, "C"));
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TSelectionEntites&>(f);
    EXPECT_EQ(d.ListBox1.nombre(), 4);       // C already chosen
    EXPECT_EQ(d.ListBox1.texte(0), "E Jo");  // the table's rows in grid order
    EXPECT_TRUE(d.BtnOK.actif());
    // The left list reads E, A, D, B, so 3 is B and 1 is A. They are selected in reverse, yet the
    // result is C, A, B: lines already chosen come first, then the moved ones in list order.
    d.ListBox1.fixer_selectionne(3, true);  // B
    d.ListBox1.fixer_selectionne(1, true);  // A
    d.SpeedButton1.cliquer();
    d.BtnOK.cliquer();
  }));
  Alo* r = selectionner_entites("T", StrToSym("tireur"), nullptr, 0, false, nullptr, false, deja,
                                nullptr);
  ASSERT_EQ(longueur(r), 3);
  EXPECT_EQ(AloToTexte(nieme(r, 0)), "C");
  EXPECT_EQ(AloToTexte(nieme(r, 1)), "A");
  EXPECT_EQ(AloToTexte(nieme(r, 2)), "B");
  // The caller releases the returned list; the entities in it still belong to the table.
  liberer_cellules(r);
  // Cancel gives nil even with lines on the right; an empty right list disables OK.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TSelectionEntites&>(f);
    EXPECT_FALSE(d.BtnOK.actif());
    EXPECT_FALSE(d.BtnPrendre.actif());
    // Nobody is chosen beforehand this time, so C is back and the left list has five lines. Asking
    // for 9 selects those five without an error.
    d.EditNombre->fixer_saisie("9");
    d.ButtonNAuHasard.cliquer();
    // The random button only selects on the left; the lines change sides with the click that
    // follows.
    EXPECT_EQ(d.ListBox1.nb_selectionnes(), 5);
    d.SpeedButton1.cliquer();
    EXPECT_EQ(d.ListBox2.nombre(), 5);
    d.BtnAnnuler.cliquer();
  }));
  EXPECT_EQ(selectionner_entites("T", StrToSym("tireur"), nullptr, 0, false, nullptr, false,
                                 nullptr, nullptr),
            nullptr);
  liberer_cellules(deja);
}

}  // namespace
}  // namespace valdore
