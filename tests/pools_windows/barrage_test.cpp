// The barrage at a cut: the good status up to the cut, the dialog of the tied entities and
// what the user's moves give, taking all the tied entities, cancels.
#include "pools/pool_fixture.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_store.h"
#include "pools/ranking_rows.h"
#include "pools/round_closing.h"
#include "pools/windows/barrage_form.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <map>

namespace valdore::essai {
namespace {

using R = ReponseScriptee;

class Barrage : public PoulesEssai {
 protected:
  void SetUp() override {
    PoulesEssai::SetUp();
    installer_interaction(&port_scripte());
    installer_fiche_barrage();
  }
  void TearDown() override {
    liberer(lignes_);
    PoulesEssai::TearDown();
  }
  // Rows (status, rank, entity) of fencers A, B, C ...; rank 0 leaves the rank nil.
  void lignes(std::initializer_list<std::pair<const char*, int>> rangees) {
    Alo* l = nullptr;
    int k = 0;
    for (auto [statut, rang] : rangees) {
      ++k;
      Alo* e = tireur(k, std::string(1, static_cast<char>('A' + k - 1)));
      put_prop(e, IntToEnt(k), StrToSym("serie"));
      l = cons(liste3(StrToSym(statut), rang ? IntToEnt(rang) : nullptr, e), l);
    }
    lignes_ = nreverse(l);
  }
  // Status, rank and name of each row, blank-separated.
  std::string etat_lignes() const {
    std::string t;
    for (Alo* c = lignes_; consp(c); c = cdr(c))
      t += (t.empty() ? "" : " ") + AloToTexte(nieme(car(c), COL_STATUT)) +
           AloToTexte(nieme(car(c), COL_RANG)) +
           get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom());
    return t;
  }
  int barrage_poule(int coupe, bool& ok, bool tous = false) {
    return traiter_barrage(tous, false, lignes_, ok, StrToSym("e"), StrToSym("q"), "pas_qual_poule",
                           "qual_poule", texte("bar_dans_poule"), coupe);
  }
  // The user moves the first n entities of the left list out, then presses OK.
  static ReponseDialogue sortir(int n, std::string* libelle = nullptr) {
    return ReponseDialogue::fiche([n, libelle](Fiche& f) {
      auto& b = dynamic_cast<TFicheBarrage&>(f);
      if (libelle)
        *libelle = b.Label3.legende() + "|" + b.Label2.legende() + "|" +
                   std::to_string(b.ListBox1.nombre());
      for (int i = 0; i < n; ++i) {
        b.ListBox1.fixer_indice(0);
        b.BtnOUT.cliquer();
      }
      b.btnok.cliquer();
    });
  }
  Alo* lignes_ = nullptr;
  GardeServices garde_;
};

TEST_F(Barrage, WithoutATieNothingIsAsked) {
  lignes({{"e", 1}, {"e", 2}, {"e", 3}, {"e", 4}});
  bool ok = false;
  EXPECT_EQ(barrage_poule(3, ok), 3);
  EXPECT_TRUE(ok);
  EXPECT_EQ(etat_lignes(), "q1A q2B q3C e4D");
  EXPECT_TRUE(dialogues_.montres().empty());
  EXPECT_TRUE(port_scripte().posees().empty());
}

TEST_F(Barrage, CutZeroChangesNoStatusAndStillSorts) {
  lignes({{"e", 2}, {"e", 1}});
  bool ok = false;
  EXPECT_EQ(barrage_poule(0, ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(etat_lignes(), "e1B e2A");
}

TEST_F(Barrage, AWithdrawnRowTakesNoPlace) {
  lignes({{"e", 1}, {"a", 0}, {"e", 2}, {"e", 3}});
  bool ok = false;
  EXPECT_EQ(barrage_poule(2, ok), 2);
  EXPECT_EQ(etat_lignes(), "q1A q2C e3D aB");
  EXPECT_TRUE(dialogues_.montres().empty());
}

TEST_F(Barrage, TwoTiedForOnePlace) {
  lignes({{"e", 1}, {"e", 2}, {"e", 2}, {"e", 4}});
  std::string vu;
  dialogues_.ajouter_reponse(sortir(1, &vu));
  bool ok = false;
  EXPECT_EQ(barrage_poule(2, ok), 2);
  ASSERT_TRUE(ok);
  // The dialog asks to keep 1 of the 2 tied; 1 loses the place.
  EXPECT_EQ(vu, message("conserve_tireurs", IntToEnt(1)) + "|" +
                    message("pas_qual_poule", IntToEnt(1)) + "|2");
  EXPECT_EQ(port_scripte().texte(0), texte("bar_dans_poule"));
  // B was first in the left list (alphabetical) and moved out: C keeps the place.
  EXPECT_EQ(etat_lignes(), "q1A q2C e3B e4D");
}

TEST_F(Barrage, ThreeTiedForTwoPlaces) {
  lignes({{"e", 1}, {"e", 1}, {"e", 1}, {"e", 4}});
  std::string vu;
  dialogues_.ajouter_reponse(sortir(1, &vu));
  bool ok = false;
  EXPECT_EQ(barrage_poule(2, ok), 2);
  ASSERT_TRUE(ok);
  EXPECT_EQ(vu.substr(vu.rfind('|')), "|3");
  EXPECT_EQ(etat_lignes(), "q1B q1C e3A e4D");
}

TEST_F(Barrage, TheWrongNumberKeptIsRefusedAndCancelGivesNotOk) {
  lignes({{"e", 1}, {"e", 2}, {"e", 2}});
  // OK with both kept: refused, the dialog stays; the user then cancels.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& b = dynamic_cast<TFicheBarrage&>(f);
    b.btnok.cliquer();
    EXPECT_EQ(b.resultat_modal(), 0);
    b.btnCancel.cliquer();
  }));
  bool ok = true;
  barrage_poule(2, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(port_scripte().dernier_texte(),
            texte("il_faut") + " : " + message("qual_poule", IntToEnt(1)));
  // The lists are left empty for the next opening.
  EXPECT_EQ(fiche_barrage().ListBox1.nombre(), 0);
}

TEST_F(Barrage, TakingAllTheTied) {
  etat("poules", "en_cours", 1);
  lignes({{"e", 1}, {"e", 2}, {"e", 2}});
  port_scripte().ajouter_reponse(R::oui());
  bool ok = false;
  EXPECT_EQ(barrage_poule(2, ok, true), 3);
  EXPECT_TRUE(ok);
  EXPECT_EQ(etat_lignes(), "q1A q2B q2C");
  EXPECT_NE(port_scripte().texte(0).find(texte("prend_tous_les_tir") + " (2 -> 3) ?"),
            std::string::npos);
  // Declined, the dialog lets another number be kept: both tied kept gives 3 places.
  liberer(lignes_);
  lignes({{"e", 1}, {"e", 2}, {"e", 2}});
  port_scripte().ajouter_reponse(R::non());
  dialogues_.ajouter_reponse(sortir(0));
  EXPECT_EQ(barrage_poule(2, ok, true), 3);
  EXPECT_TRUE(ok);
}

// At the exemption cut of a table's constitution (the formula in the tables) taking all the
// tied is offered too; once the competition is finished it is not.
TEST_F(Barrage, TakingAllTheTiedAtATablesExemptionCut) {
  etat("tableaux", "constitution", 2);
  lignes({{"q", 1}, {"q", 1}, {"q", 3}});
  port_scripte().ajouter_reponse(R::oui());
  bool ok = false;
  EXPECT_EQ(traiter_barrage(true, true, lignes_, ok, StrToSym("q"), StrToSym("x"), "non_exemptes",
                            "exempte", "legende", 1),
            2);
  EXPECT_TRUE(ok);
  EXPECT_EQ(etat_lignes(), "x1A x1B q3C");
  EXPECT_EQ(port_scripte().texte(0), "legende\r" + texte("prend_tous_les_tir") + " (1 -> 2) ?");
  liberer(lignes_);
  etat("termine", nullptr, 2);
  lignes({{"q", 1}, {"q", 1}, {"q", 3}});
  port_scripte().effacer();
  dialogues_.ajouter_reponse(sortir(1));
  EXPECT_EQ(traiter_barrage(true, true, lignes_, ok, StrToSym("q"), StrToSym("x"), "non_exemptes",
                            "exempte", "legende", 1),
            1);
  EXPECT_EQ(port_scripte().texte(0), "legende");  // the caption, then the dialog: no question
}

// A pool whose second place is shared by three once every result is in: with the barrages
// of the program installed, the dialog settles it; cancelled, the pool stays incomplete.
TEST_F(Barrage, APoolTieAtItsCutOpensTheDialog) {
  installer_barrages();
  Alo* r = tour(1);
  put_prop(r, IntToEnt(2), StrToSym("qualifies_par_poule"));
  std::vector<Alo*> t;
  for (int k = 1; k <= 4; ++k)
    t.push_back(tireur(k, std::string(1, static_cast<char>('A' + k - 1))));
  Alo* l = nullptr;
  for (auto it = t.rbegin(); it != t.rend(); ++it) l = cons(*it, l);
  Alo* p = poule(1, 1, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  mettre_poule_cache(1, 1, p);
  Alo* feuille = get_prop(p, StrToSym("les_tir_feuille"));
  auto place = [&](Alo* e) {
    int i = 0;
    for (Alo* c = feuille; consp(c); c = cdr(c), ++i)
      if (car(c) == e) return i;
    return -1;
  };
  // A beats everybody; B beats C, C beats D, D beats B, all 5 to 2.
  auto bout = [&](Alo* gagnant, Alo* perdant) {
    Alo* rg = nieme(grille_poule(p), place(gagnant));
    Alo* rp = nieme(grille_poule(p), place(perdant));
    set_nieme(rg, place(perdant), liste2(StrToSym("v"), IntToEnt(5)));
    set_nieme(rp, place(gagnant), liste2(StrToSym("d"), IntToEnt(2)));
  };
  for (int k = 1; k < 4; ++k) bout(t[0], t[static_cast<size_t>(k)]);
  bout(t[1], t[2]);
  bout(t[2], t[3]);
  bout(t[3], t[1]);
  EXPECT_FALSE(maj_complete_poule(p, r, 1));
  EXPECT_EQ(dialogues_.montres().size(), 1u);
  // Kept: C; B and D lose the place.
  dialogues_.ajouter_reponse(ReponseDialogue::fiche([](Fiche& f) {
    auto& b = dynamic_cast<TFicheBarrage&>(f);
    b.ListBox1.fixer_indice(0);
    b.BtnOUT.cliquer();
    b.ListBox1.fixer_indice(1);
    b.BtnOUT.cliquer();
    b.btnok.cliquer();
  }));
  EXPECT_TRUE(maj_complete_poule(p, r, 1));
  std::map<std::string, std::string> statuts;
  for (Alo* c = get_prop(p, StrToSym("scores")); consp(c); c = cdr(c))
    statuts[get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom())] =
        AloToTexte(nieme(car(c), COL_STATUT));
  EXPECT_EQ(statuts,
            (std::map<std::string, std::string>{{"A", "q"}, {"B", "e"}, {"C", "q"}, {"D", "e"}}));
}

}  // namespace
}  // namespace valdore::essai
