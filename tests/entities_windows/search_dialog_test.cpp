// The entity search dialog: the filter (starts with, contains, exact, phonetic), the limit of
// lines, the ranking, and the dialog as the user drives it, presence mode included.
#include "entities/entity_fixture.h"
#include "entities/windows/search_dialog.h"

namespace valdore {
namespace {

// Fixture that keeps one table of five fencers, the list of candidates taken from it and a search
// engine already prepared on that list, so that a test can either query the engine directly or
// open the dialog on the same candidates.
class Recherche : public essai::TablesEssai {
 protected:
  void SetUp() override {
    essai::TablesEssai::SetUp();
    t_ = &table("tireur");
    // The names go in unsorted, so the alphabetical results expected below cannot come from
    // insertion order. Each fencer starts absent, which lets the presence test count from zero.
    for (const char* n : {"MARTIN", "BARRE", "ARNAUD", "PHILIPPE", "DUPONT"})
      ajouterEntite(t_, entite("tireur", std::string("[nom \"") + n + "\"] [presence absent]"),
                    false);
    candidats_ = liste_entites(StrToSym("tireur"));
    r_.preparer(candidats_, StrToSym("tireur"));
  }
  void TearDown() override {
    // Releases the cells of the list alone: the entities in it were added to the table and are not
    // the list's to free.
    liberer_cellules(candidats_);
    r_.preparer(nullptr, nullptr);
    essai::TablesEssai::TearDown();
  }
  // Each name is followed by a blank, so one string comparison checks which entities match, their
  // number and their order; no match gives "".
  std::string trouves(const std::string& saisi, bool contenant, bool approchee) {
    ReglagesRecherche g;
    g.contenant = contenant;
    g.approchee = approchee;
    std::string s;
    for (Alo* e : r_.filtrer(saisi, g).entites) s += AloToTexte(e) + " ";
    return s;
  }
  TFicheEntites* t_ = nullptr;
  Alo* candidats_ = nullptr;
  RechercheEntites r_;
};

TEST_F(Recherche, StartsWithContainsAndPhonetic) {
  // The typed case does not matter: "ar" lies inside all three names, but only ARNAUD begins with
  // it.
  EXPECT_EQ(trouves("ar", true, false), "ARNAUD BARRE MARTIN ");
  EXPECT_EQ(trouves("ar", false, false), "ARNAUD ");
  EXPECT_EQ(trouves("", false, false), "ARNAUD BARRE DUPONT MARTIN PHILIPPE ");
  EXPECT_EQ(trouves("", true, false), "ARNAUD BARRE DUPONT MARTIN PHILIPPE ");
  // PHILIPPE does not begin with "filipe", so only the phonetic comparison can find it, as the
  // next check confirms.
  EXPECT_EQ(trouves("filipe", false, true), "PHILIPPE ");
  EXPECT_EQ(trouves("filipe", false, false), "");
}

TEST(RechercheLimite, MoreThanTwoThousandMatchesLeaveTheListEmpty) {
  essai::preparer_langage_et_textes();
  Alo* l = nullptr;
  for (int i = 0; i < 2001; ++i) {
    // Gives ABX0 once, then ABY1 to ABY2000: "ab" matches all 2001 names and "aby" exactly 2000,
    // one on each side of the limit.
    Alo* e = StrToAlo("{[nom \"AB" + std::string(i == 0 ? "X" : "Y") + std::to_string(i) + "\"]}");
    l = add(l, e);
  }
  RechercheEntites r;
  r.preparer(l, StrToSym("tireur"));
  ReglagesRecherche g;
  auto res = r.filtrer("ab", g);
  // Past the limit the count is still the true one; only the list is left empty.
  EXPECT_EQ(res.nombre, 2001);
  EXPECT_TRUE(res.entites.empty());
  res = r.filtrer("aby", g);
  EXPECT_EQ(res.nombre, 2000);
  EXPECT_EQ(res.entites.size(), 2000u);
  // The engine lets go of the list before its entities are freed.
  r.preparer(nullptr, nullptr);
  liberer(l);
}

TEST_F(Recherche, TheDialogReturnsTheChosenEntityAndKeepsItsChoices) {
  // The answer is queued first, because the lambda runs while chercher_entite has the dialog open.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TchercheEnt&>(f);
    EXPECT_TRUE(d.ButtonOK.visible());
    EXPECT_FALSE(d.BtnPresent.visible());
    d.RadioGroup1.choisir_par_utilisateur(1);  // contains
    d.Edit1.taper_texte("ar");
    EXPECT_EQ(d.ListBox1.nombre(), 3);
    // One step down from the first line, ARNAUD, reaches BARRE, the entity returned below.
    d.fleche(1);
    d.ButtonOK.cliquer();
  }));
  Alo* e = chercher_entite("", StrToSym("tireur"), candidats_);
  EXPECT_EQ(AloToTexte(e), "BARRE");
  // Next opening: contains still chosen, the typed text empty; cancel gives nil.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TchercheEnt&>(f);
    EXPECT_EQ(d.RadioGroup1.indice(), 1);
    EXPECT_TRUE(d.Edit1.saisie().empty());
    d.ButtonAnnuler.cliquer();
  }));
  EXPECT_EQ(chercher_entite("", StrToSym("tireur"), candidats_), nullptr);
  // No candidates: "liste_vide", OK gives nil.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TchercheEnt&>(f);
    EXPECT_EQ(d.StatusPanel0.legende(), texte("liste_vide"));
    d.ButtonOK.cliquer();
  }));
  EXPECT_EQ(chercher_entite("", StrToSym("tireur"), nullptr), nullptr);
  // The choice outlives each opening, so it is put back to the first item for later tests.
  fiche_recherche().RadioGroup1.fixer_indice(0);
}

TEST_F(Recherche, ThePresenceDeskMarksWithoutClosing) {
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& d = dynamic_cast<TchercheEnt&>(f);
    EXPECT_FALSE(d.ButtonOK.visible());
    EXPECT_TRUE(d.BtnPresent.visible());
    d.Edit1.taper_texte("dup");
    const std::string avant = d.ListBox1.texte(0);
    // The button and the two double clicks make three toggles from absent, ending at present.
    d.BtnPresent.cliquer();
    EXPECT_EQ(d.resultat_modal(), 0);  // still open
    d.ListBox1DblClick();              // toggles back to absent
    d.ListBox1DblClick();              // and present again
    EXPECT_EQ(d.resultat_modal(), 0);
    d.ButtonAnnuler.cliquer();
  }));
  // Cancelling returns nil but does not undo the marks already made.
  EXPECT_EQ(chercher_entite("presence", StrToSym("tireur"), candidats_), nullptr);
  Alo* dupont = par_nom(*t_, "DUPONT");
  EXPECT_EQ(get_prop(dupont, StrToSym("presence")), StrToSym("present"));
  // A count of one shows that going back to absent also took the fencer off the total.
  EXPECT_EQ(t_->nb_presents, 1);
}

}  // namespace
}  // namespace valdore
