// The page header's formula notes (tables by level on a bracket, the last round by level or
// the ranking by rank in the pool on a pool ranking) and the competition that a model names on
// a multi-competition base, put into the list's subtitle.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "pools/formula.h"
#include "sheet_fixture.h"

namespace valdore {
namespace {

using essai::FeuillesEssai;

class NotesEssai : public FeuillesEssai {
 protected:
  void TearDown() override {
    fixer_modes_application(false, false, false);
    FeuillesEssai::TearDown();
  }
  // The top of the first text holding the piece on the page shown; -1 when there is none.
  double haut_de(const std::string& morceau) {
    for (const TraceDessin& t : moteur().page_montree().traces())
      if (t.texte.find(morceau) != std::string::npos) return t.rect.haut;
    return -1;
  }
  Alo* ouvrir_classement_poules() {
    Alo* m = modele_classement("poule_ranking", "(marge_gche rang nomprenom marge_dte)",
                               classes(tireurs(6)), "Classement des poules");
    put_prop(m, IntToEnt(1), StrToSym("tour"));
    services_documents().document_new(m);
    return m;
  }
};

TEST_F(NotesEssai, APoolRankingNotesTheLastRoundByLevelOrTheRankingByRankInThePool) {
  Alo* tour = tour_de_poules_no(1);
  ASSERT_NE(tour, nullptr);
  const std::string par_niveau = texte_dernier_tour_par_niveau();
  const std::string rang_poule = texte("clas_special");
  ASSERT_FALSE(par_niveau.empty());
  ASSERT_FALSE(rang_poule.empty());
  // Without either option: no note, the subtitle right under the title lines.
  ouvrir_classement_poules();
  EXPECT_EQ(haut_de(par_niveau), -1);
  EXPECT_EQ(haut_de(rang_poule), -1);
  const double sous_titre_seul = haut_de("Classement des poules");
  ASSERT_GT(sous_titre_seul, 0);
  // Ranking by rank in the pool: its note, and the subtitle moves down under it.
  put_prop(tour, StrToSym("rangPoule"), StrToSym("classement_special"));
  ouvrir_classement_poules();
  EXPECT_GT(haut_de(rang_poule), 0);
  EXPECT_GT(haut_de("Classement des poules"), haut_de(rang_poule));
  EXPECT_GT(haut_de("Classement des poules"), sous_titre_seul);
  // The last round by level wins over it.
  put_prop(formule_, StrToSym("oui"), StrToSym("dernier_tour_par_niveau"));
  ouvrir_classement_poules();
  EXPECT_GT(haut_de(par_niveau), 0);
  EXPECT_EQ(haut_de(rang_poule), -1);
  // A list is no pool ranking: no note.
  tireurs(3);
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  EXPECT_EQ(haut_de(par_niveau), -1);
  put_prop(tour, nullptr, StrToSym("classement_special"));
  put_prop(formule_, nullptr, StrToSym("dernier_tour_par_niveau"));
}

TEST_F(NotesEssai, ABracketNotesTablesByLevelOnPaperOnly) {
  Alo* modele = garder(
      StrToAlo("{[type tableau] [uneZone vrai] [taille 64] [NombreMatches 8] [NumeroPage 1]}"));
  services_documents().document_new(modele);
  put_prop(formule_, IntToEnt(8), StrToSym("tableaux_par_niveau"));
  put_prop(formule_, IntToEnt(3), StrToSym("nb_tab_niveaux"));
  const std::string note = texte_tableaux_par_niveau();
  ASSERT_FALSE(note.empty());
  EXPECT_EQ(haut_de(note), -1);
  services_documents().document_new(modele);
  EXPECT_GT(haut_de(note), 0);
  fixer_modes_application(true, false, false);
  services_documents().document_new(modele);
  EXPECT_EQ(haut_de(note), -1);
  put_prop(formule_, nullptr, StrToSym("tableaux_par_niveau"));
  put_prop(formule_, nullptr, StrToSym("nb_tab_niveaux"));
}

TEST_F(NotesEssai, OnAMultiCompetitionBaseTheModelsCompetitionComesBeforeTheSelection) {
  tireurs(4);
  struct Cas {
    bool multi;
    const char* competition;  // the model's value under the competition class; null: none
    const char* attendu;      // in the subtitle; null: no competition text at all
  };
  const Cas cas[] = {
      {true, "\"Coupe d'hiver\"", " (COUPE D'HIVER, "},
      {true, "tous", nullptr},
      {true, nullptr, nullptr},
      {false, "\"Coupe d'hiver\"", nullptr},
  };
  for (const Cas& c : cas) {
    fixer_modes_application(false, false, c.multi);
    Alo* m = modele_liste(StrToSym("tireur"));
    if (c.competition) put_prop(m, StrToAlo(c.competition), classe_competition());
    services_documents().document_new(m);
    const std::string& st = moteur().sous_titre_doc;
    if (c.attendu)
      EXPECT_NE(st.find(c.attendu), std::string::npos) << st;
    else
      EXPECT_EQ(st.find("COUPE D'HIVER"), std::string::npos) << st;
    EXPECT_EQ(st.find("TOUS"), std::string::npos) << st;
  }
}

}  // namespace
}  // namespace valdore
